// The sandbox's knowledge base and auto-reply rules for the administrators: the paths refused to the buyer and
// to nobody signed in, a reply that keeps its answer as a new entry, an entry added, found and deleted, the
// waiting questions by status, the rules paged by priority, created, edited with their hits kept, switched,
// deleted and their hit counts reset.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"

#include <QSignalSpy>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Qt Test runs init and cleanup around each test function and each data row, so a test may change
// entries, questions and rules freely. The tests that compare counts read the starting value first
// and check the difference, so they don't depend on how many records the sandbox begins with.
class SandboxAdminOperationsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Sign-in results passed as the last argument of call to choose who is asking. Leaving that
    // argument out is how a test asks as nobody.
    QString m_admin;
    QString m_buyer;

    // Reads a string member without failing when it is absent: a missing key, a null and a number
    // all come back as an empty string. Where presence matters, the caller checks isEmpty itself.
    static QString text(const Json &value, const char *key)
    {
        const auto found = value.find(key);
        return found != value.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                          : QString();
    }
    // Asks as the administrator for an endpoint whose data member is a bare number. The status
    // isn't checked here, so use it with the count paths and not with the ones that answer with a
    // list.
    qint64 count(const QString &path)
    {
        const Json answer = m_session.call("GET", path, {}, m_admin).json();
        return answer.at("data").get<qint64>();
    }

private Q_SLOTS:
    // The failing check returns from init at once, so no sign-in is tried against a sandbox that
    // didn't start, and Qt Test then skips the test itself.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        m_buyer = m_session.signIn("buyer");
        QVERIFY(!m_admin.isEmpty() && !m_buyer.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // The paths with an id use 1 without looking it up, because the refusal has to come whether or
    // not such a record exists. The knowledge path appears twice since reading and adding are
    // separate operations.
    void theAdminPathsAreRefusedToTheBuyer_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("knowledge") << QByteArray("GET") << u"/api/admin/knowledge"_qs;
        QTest::newRow("add") << QByteArray("POST") << u"/api/admin/knowledge"_qs;
        QTest::newRow("pending") << QByteArray("GET") << u"/api/admin/knowledge/pending"_qs;
        QTest::newRow("resolve") << QByteArray("POST") << u"/api/admin/knowledge/pending/1/resolve"_qs;
        QTest::newRow("rules") << QByteArray("POST") << u"/api/admin/auto-reply/configs/search"_qs;
        QTest::newRow("toggle") << QByteArray("PUT") << u"/api/admin/auto-reply/configs/1/toggle?enabled=false"_qs;
        QTest::newRow("reset") << QByteArray("POST") << u"/api/admin/auto-reply/stats/reset"_qs;
    }
    void theAdminPathsAreRefusedToTheBuyer()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // A signed-in buyer gets 403 and a caller with no session gets 401. The body is an empty
        // object, which carries no title or content for the add row, so the role has to be judged
        // before the fields.
        QCOMPARE(m_session.call(method, path, "{}", m_buyer).status, 403);
        QCOMPARE(m_session.call(method, path, "{}").status, 401);
    }

    void aReplyKeptInTheKnowledgeBaseAddsAnEntry()
    {
        // The spy records only signals sent after it is built, so it has to exist before the first
        // request whose log line should count.
        QSignalSpy log(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine);
        const qint64 entries = count(u"/api/admin/knowledge/count"_qs);
        const qint64 waiting = count(u"/api/admin/knowledge/pending/count"_qs);
        const Json open = m_session.call("GET", u"/api/admin/knowledge/pending?status=PENDING"_qs, {}, m_admin).json();
        // The filtered list and the separate count must agree. The size is cast because QCOMPARE
        // needs the same type on both sides.
        QCOMPARE(qint64(open.at("data").size()), waiting);
        const qint64 id = open.at("data").at(0).at("id").get<qint64>();
        // Kept before the reply is sent, since the new entry is expected to take the question's
        // text as its title.
        const QString question = text(open.at("data").at(0), "question");
        const QString path = u"/api/admin/knowledge/pending/%1/resolve"_qs.arg(id);
        // An answer of two spaces counts as empty. The refusal must leave the question open,
        // because the next request replies to the same id and expects 200.
        QCOMPARE(m_session.call("POST", path, R"({"answer":"  ","addToKnowledge":true})", m_admin).status, 400);
        const SandboxAnswer resolved =
            m_session.call("POST", path, R"({"answer":"三天內會更新","addToKnowledge":true})", m_admin);
        QCOMPARE(resolved.status, 200);
        const Json record = resolved.json().at("data");
        QCOMPARE(text(record, "status"), u"RESOLVED"_qs);
        QCOMPARE(text(record, "adminAnswer"), u"三天內會更新"_qs);
        QVERIFY(!text(record, "knowledgeId").isEmpty());
        // Both counts were taken before the refused attempt as well, so exactly one more entry and
        // one fewer waiting question also shows that the refusal changed nothing.
        QCOMPARE(count(u"/api/admin/knowledge/count"_qs), entries + 1);
        QCOMPARE(count(u"/api/admin/knowledge/pending/count"_qs), waiting - 1);
        const Json listed = m_session.call("GET", u"/api/admin/knowledge"_qs, {}, m_admin).json().at("data");
        // The list is expected to end with the newest entry, so back() is the one just made from
        // the question and its answer.
        QCOMPARE(text(listed.back(), "title"), question);
        QCOMPARE(text(listed.back(), "content"), u"三天內會更新"_qs);
        // Answered once: a second reply or an ignore is refused.
        QCOMPARE(m_session.call("POST", path, R"({"answer":"again"})", m_admin).status, 400);
        // Dropping the last 7 characters removes "resolve" and keeps the slash before it, so the
        // path for question 4 would become /api/admin/knowledge/pending/4/ignore.
        QCOMPARE(m_session.call("POST", path.chopped(7) + u"ignore"_qs, {}, m_admin).status, 400);
        QVERIFY(log.count() > 0);
    }

    void aReplyWithoutKeepingAddsNothingAndAnIgnoreClosesTheQuestion()
    {
        const qint64 entries = count(u"/api/admin/knowledge/count"_qs);
        const Json open = m_session.call("GET", u"/api/admin/knowledge/pending?status=PENDING"_qs, {}, m_admin).json();
        // Two different waiting questions are needed, one to answer and one to ignore, so the
        // sandbox must start with at least two of them.
        const qint64 first = open.at("data").at(0).at("id").get<qint64>();
        const qint64 second = open.at("data").at(1).at("id").get<qint64>();
        QCOMPARE(m_session
                     .call("POST", u"/api/admin/knowledge/pending/%1/resolve"_qs.arg(first),
                           R"({"answer":"可以","addToKnowledge":false})", m_admin)
                     .status,
                 200);
        // With addToKnowledge false the question is still answered with 200, but the number of
        // entries stays as it was.
        QCOMPARE(count(u"/api/admin/knowledge/count"_qs), entries);
        QCOMPARE(m_session.call("POST", u"/api/admin/knowledge/pending/%1/ignore"_qs.arg(second), {}, m_admin).status,
                 200);
        const Json ignored =
            m_session.call("GET", u"/api/admin/knowledge/pending?status=IGNORED"_qs, {}, m_admin).json();
        bool found = false;
        // The whole list is scanned for the id, so the test holds wherever the question lands
        // among others already ignored.
        for (const Json &question : ignored.at("data"))
            found = found || question.at("id").get<qint64>() == second;
        QVERIFY(found);
        // An id that doesn't exist gives 404, unlike a question that exists but is already closed,
        // which gives 400.
        QCOMPARE(m_session.call("POST", u"/api/admin/knowledge/pending/999/ignore"_qs, {}, m_admin).status, 404);
    }

    void anEntryIsAddedFoundAndDeleted()
    {
        // A title alone isn't enough: content of a single space is refused as blank.
        QCOMPARE(m_session.call("POST", u"/api/admin/knowledge"_qs, R"({"title":"t","content":" "})", m_admin).status,
                 400);
        const SandboxAnswer added = m_session.call(
            "POST", u"/api/admin/knowledge"_qs, R"({"title":"營業時間","content":"全天開放","source":null})", m_admin);
        QCOMPARE(added.status, 200);
        QVERIFY(added.json().at("success").get<bool>());
        // Here data is the new entry's id itself, as a string, and not an object holding it.
        const QString id = text(added.json(), "data");
        QVERIFY(!id.isEmpty());
        // The query is the UTF-8 percent-encoding of the first two characters of the content added
        // above. The title doesn't contain them, so a hit proves that the search looks at the
        // content.
        const Json found = m_session.call("GET", u"/api/admin/knowledge/search?q=%E5%85%A8%E5%A4%A9"_qs, {}, m_admin)
                               .json()
                               .at("data");
        // Exactly one hit also requires that no entry the sandbox starts with contains the same
        // two characters.
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(text(found.at(0), "id"), id);
        // A source sent as null must come back as null and not as an empty string.
        QVERIFY(found.at(0).at("source").is_null());
        QCOMPARE(m_session.call("DELETE", u"/api/admin/knowledge/"_qs + id, {}, m_admin).status, 200);
        QCOMPARE(m_session.call("DELETE", u"/api/admin/knowledge/"_qs + id, {}, m_admin).status, 404);
        // A search that finds nothing still answers with an empty list in data.
        QCOMPARE(m_session.call("GET", u"/api/admin/knowledge/search?q=%E5%85%A8%E5%A4%A9"_qs, {}, m_admin)
                     .json()
                     .at("data")
                     .size(),
                 size_t(0));
    }

    void theRulesComeInPagesOfTheirPriority()
    {
        const Json first =
            m_session.call("POST", u"/api/admin/auto-reply/configs/search"_qs, R"({"page":0,"size":20})", m_admin)
                .json();
        // More than 20 rules in exactly two pages of 20 means a total between 21 and 40, which the
        // page sizes below depend on.
        QVERIFY(first.at("totalElements").get<qint64>() > 20);
        QCOMPARE(first.at("totalPages").get<qint64>(), 2);
        QCOMPARE(first.at("content").size(), size_t(20));
        QCOMPARE(first.at("number").get<qint64>(), 0);
        // Each rule is compared with the one before it, so the loop starts at 1. Equal priorities
        // may stand side by side; only a rise is wrong.
        for (size_t at = 1; at < first.at("content").size(); ++at)
            QVERIFY(first.at("content").at(at - 1).at("priority").get<qint64>()
                    >= first.at("content").at(at).at("priority").get<qint64>());
        const Json second =
            m_session.call("POST", u"/api/admin/auto-reply/configs/search"_qs, R"({"page":1,"size":20})", m_admin)
                .json();
        // The second page holds what the first left over: with 27 rules it would have 7.
        QCOMPARE(qint64(second.at("content").size()), first.at("totalElements").get<qint64>() - 20);
        QVERIFY(second.at("last").get<bool>());
        QCOMPARE(m_session.call("POST", u"/api/admin/auto-reply/configs/search"_qs, R"({"page":-1})", m_admin).status,
                 400);
    }

    void aRuleIsCreatedEditedSwitchedAndDeleted()
    {
        // The body carries an id of 0 and 99 hits, both of which the server must replace: the rule
        // gets its own positive id and starts at 0 hits. The negative priority is a valid value
        // and is kept.
        const SandboxAnswer created = m_session.call(
            "POST", u"/api/admin/auto-reply/configs"_qs,
            R"({"id":0,"name":"n","description":null,"keyword":"退貨","replyContent":"r","priority":-5,"enabled":true,
                "hitCount":99,"lastHitTime":null,"createdAt":"2026-01-01T00:00:00.000Z","updatedAt":"2026-01-01T00:00:00.000Z"})",
            m_admin);
        QCOMPARE(created.status, 200);
        const qint64 id = created.json().at("id").get<qint64>();
        QVERIFY(id > 0);
        QCOMPARE(created.json().at("hitCount").get<qint64>(), 0);
        QCOMPARE(created.json().at("priority").get<qint64>(), -5);
        const QString path = u"/api/admin/auto-reply/configs/%1"_qs.arg(id);
        // The id in the path decides which rule is edited, so the 1 in the body is ignored. The
        // body's createdAt of 2020 is ignored too, and the creation time stays the one given when
        // the rule was made.
        const SandboxAnswer edited = m_session.call(
            "PUT", path,
            R"({"id":1,"name":"n2","description":"d","keyword":"k","replyContent":"r2","priority":3,"enabled":false,
                "hitCount":0,"lastHitTime":null,"createdAt":"2020-01-01T00:00:00.000Z","updatedAt":"2026-01-01T00:00:00.000Z"})",
            m_admin);
        QCOMPARE(edited.status, 200);
        QCOMPARE(edited.json().at("id").get<qint64>(), id);
        QCOMPARE(text(edited.json(), "name"), u"n2"_qs);
        QCOMPARE(text(edited.json(), "createdAt"), text(created.json(), "createdAt"));
        QCOMPARE(edited.json().at("enabled").get<bool>(), false);
        // The edit left the rule disabled, so this switch has a visible effect. The query names
        // the wanted state, and a value such as "maybe" is refused instead of being read as false.
        const SandboxAnswer on = m_session.call("PUT", path + u"/toggle?enabled=true"_qs, {}, m_admin);
        QCOMPARE(on.status, 200);
        QCOMPARE(on.json().at("enabled").get<bool>(), true);
        QCOMPARE(m_session.call("PUT", path + u"/toggle?enabled=maybe"_qs, {}, m_admin).status, 400);
        const SandboxAnswer removed = m_session.call("DELETE", path, {}, m_admin);
        QCOMPARE(removed.status, 200);
        // Deleting answers with the removed rule, and the same id gives 404 from then on.
        QCOMPARE(removed.json().at("id").get<qint64>(), id);
        QCOMPARE(m_session.call("PUT", path + u"/toggle?enabled=true"_qs, {}, m_admin).status, 404);
    }

    void aResetClearsEveryHitCount()
    {
        const Json before = m_session.call("GET", u"/api/admin/auto-reply/stats"_qs, {}, m_admin).json();
        // Some hits must exist beforehand, or the zero after the reset would prove nothing.
        QVERIFY(before.at("totalHitCount").get<qint64>() > 0);
        QCOMPARE(before.at("totalConfigs").get<qint64>(),
                 before.at("enabledConfigs").get<qint64>() + before.at("disabledConfigs").get<qint64>());
        const SandboxAnswer reset = m_session.call("POST", u"/api/admin/auto-reply/stats/reset"_qs, {}, m_admin);
        QCOMPARE(reset.status, 200);
        // resetCount is the number of rules reset, not the number of hits cleared, and it takes in
        // the disabled rules as well.
        QCOMPARE(reset.json().at("resetCount").get<qint64>(), before.at("totalConfigs").get<qint64>());
        const Json after = m_session.call("GET", u"/api/admin/auto-reply/stats"_qs, {}, m_admin).json();
        QCOMPARE(after.at("totalHitCount").get<qint64>(), 0);
        // A page of 100 is meant to hold all the rules at once, so the loop also reaches those
        // beyond the first 20.
        const Json rules =
            m_session.call("POST", u"/api/admin/auto-reply/configs/search"_qs, R"({"page":0,"size":100})", m_admin)
                .json();
        for (const Json &rule : rules.at("content"))
            QVERIFY(rule.at("lastHitTime").is_null());
    }
};

QTEST_MAIN(SandboxAdminOperationsTest)
#include "tst_sandbox_admin_operations.moc"
