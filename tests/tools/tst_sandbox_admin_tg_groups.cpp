// The sandbox's Telegram group monitor: the paths refused to the buyer, the seeded groups with their times, the
// routing diagnosis from the groups' purposes, a detail cut to its limits, saved settings read back by the list
// and the simulation, and a preview that carries no reply while a simulation does.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxSession;

namespace {

const QString kGroups = u"/api/admin/telegram-monitor/groups"_qs;
// Tests append /detail, /edit or /ai-simulate to this path, so it carries no trailing slash.
const QString kTaipei = u"/api/admin/telegram-monitor/groups/-1001100000002"_qs;

// A missing key, a null and a value that is not text all come back as an empty string, so one
// isEmpty() check covers all three and a comparison with expected text simply fails.
QString textAt(const Json &value, const char *key)
{
    const auto found = value.find(key);
    return found != value.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The result points into the list passed in, so the list must be held in a variable for as long as
// the group is used. An id that is not listed gives nullptr.
const Json *groupIn(const Json &list, qint64 id)
{
    for (const Json &group : list) {
        // The default is a qint64 because its type decides the type read: an id such as
        // -1001100000002 does not fit in 32 bits.
        if (group.value("groupId", qint64(0)) == id)
            return &group;
    }
    return nullptr;
}

} // namespace

// Each test talks to the sandbox through m_session with the two tokens taken in init().
// Expectations about messages, limits and settings centre on group -1001100000002, so a change to
// that group in the seed can break several tests at once.
class SandboxTgGroupsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;
    QString m_buyer;

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so each one starts the
    // session and signs in again; a token is not carried from one test to the next.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        m_buyer = m_session.signIn("buyer");
        QVERIFY(!m_admin.isEmpty() && !m_buyer.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // The rows mix reads with the two writes, and the detail row has a well-formed query, so its
    // refusal can only come from the account.
    void theBuyerIsRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("groups") << QByteArray("GET") << kGroups;
        QTest::newRow("routing") << QByteArray("GET") << u"/api/admin/telegram-monitor/routing-status"_qs;
        QTest::newRow("detail") << QByteArray("GET") << kTaipei + u"/detail?userLimit=20&messageLimit=100"_qs;
        QTest::newRow("edit") << QByteArray("POST") << kTaipei + u"/edit"_qs;
        QTest::newRow("simulate") << QByteArray("POST") << kTaipei + u"/ai-simulate"_qs;
    }
    void theBuyerIsRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // A signed-in account without the right gets 403, while a call with no token at all gets
        // 401.
        QCOMPARE(m_session.call(method, path, "{}", m_buyer).status, 403);
        QCOMPARE(m_session.call(method, path, "{}").status, 401);
    }

    void theSeededGroupsCarryTheirTimesAndTheDiagnosisFollowsThem()
    {
        const Json groups = m_session.call("GET", kGroups, {}, m_admin).json();
        QVERIFY(groups.is_array());
        QVERIFY(groups.size() >= 5);
        QSet<QString> types;
        for (const Json &group : groups) {
            types.insert(textAt(group, "groupType"));
            QVERIFY(!textAt(group, "firstSeenAt").isEmpty());
        }
        QVERIFY(types.size() >= 3);
        // A group without messages has no last message time.
        QVERIFY(groupIn(groups, -1001100000005)->at("lastMessageAt").is_null());
        QVERIFY(!textAt(*groupIn(groups, -1001100000002), "lastMessageAt").isEmpty());

        const Json status = m_session.call("GET", u"/api/admin/telegram-monitor/routing-status"_qs, {}, m_admin).json();
        QCOMPARE(status["telegramChannelGroupId"].get<qint64>(), -1001100000001LL);
        QCOMPARE(status["notificationTarget"]["groupId"].get<qint64>(), -1001100000001LL);
        QCOMPARE(status["healthy"].get<bool>(), true);
        QCOMPARE(status["operationsNotificationGroups"].size(), size_t(1));
        QCOMPARE(status["publicCommunityGroups"].size(), size_t(1));
        QVERIFY(status["checksPassed"].size() >= 2);
        QVERIFY(!textAt(status, "checkedAt").isEmpty());
    }

    // The exact sizes need a seed with at least three messages and two active users in this group;
    // with fewer, the limits would not be what cuts the lists.
    void theDetailIsCutToItsLimits()
    {
        const Json detail =
            m_session.call("GET", kTaipei + u"/detail?userLimit=2&messageLimit=3"_qs, {}, m_admin).json();
        QCOMPARE(detail["messages"].size(), size_t(3));
        QCOMPARE(detail["activeUsers"].size(), size_t(2));
        QVERIFY(detail["activeUsers"][0]["messageCount"].get<qint64>()
                >= detail["activeUsers"][1]["messageCount"].get<qint64>());
        QCOMPARE(detail["activity"]["groupId"].get<qint64>(), -1001100000002LL);
        QVERIFY(detail["activity"]["messagesPerHour"].get<qint64>() >= 3);
        // Newest first.
        QVERIFY(textAt(detail["messages"][0], "sentAt") >= textAt(detail["messages"][1], "sentAt"));
        // A limit that is not a number is a bad request, whereas well-formed limits on a group
        // that does not exist give 404.
        QCOMPARE(m_session.call("GET", kTaipei + u"/detail?userLimit=x&messageLimit=3"_qs, {}, m_admin).status, 400);
        QCOMPARE(
            m_session
                .call("GET", u"/api/admin/telegram-monitor/groups/-1/detail?userLimit=1&messageLimit=1"_qs, {}, m_admin)
                .status,
            404);
    }

    void savedSettingsAreReadBack()
    {
        // Three settings are sent as null and the save is still accepted. The prompt is padded
        // with spaces on purpose: it must come back trimmed, and under another key,
        // aiManualPromptText.
        const QByteArray save = R"({"aiChatEnabled":null,"groupPurpose":null,"moderationEnabled":null,
            "replyMode":"ACTIVE","messageCountThreshold":15,"minIntervalMinutes":10,"personality":"CUSTOM",
            "customPrompt":"  Be brief.  "})";
        const auto answer = m_session.call("POST", kTaipei + u"/edit"_qs, save, m_admin);
        QCOMPARE(answer.status, 200);
        QCOMPARE(textAt(answer.json(), "replyMode"), u"ACTIVE"_qs);
        const Json groups = m_session.call("GET", kGroups, {}, m_admin).json();
        const Json &group = *groupIn(groups, -1001100000002);
        QCOMPARE(textAt(group, "personality"), u"CUSTOM"_qs);
        QCOMPARE(textAt(group, "aiManualPromptText"), u"Be brief."_qs);
        QCOMPARE(group["messageCountThreshold"].get<qint64>(), 15);
        // The request never names this flag; it is expected to follow from saving the custom
        // personality and prompt.
        QCOMPARE(group["aiManualPromptEnabled"].get<bool>(), true);
        // The switch alone leaves the rest as saved.
        QCOMPARE(m_session.call("POST", kTaipei + u"/edit"_qs, R"({"aiChatEnabled":false})", m_admin).status, 200);
        const Json after = m_session.call("GET", kGroups, {}, m_admin).json();
        QCOMPARE(groupIn(after, -1001100000002)->at("aiChatEnabled").get<bool>(), false);
        QCOMPARE(textAt(*groupIn(after, -1001100000002), "replyMode"), u"ACTIVE"_qs);
        // The simulation's system prompt is the saved custom one.
        const Json simulated =
            m_session.call("POST", kTaipei + u"/ai-simulate"_qs, R"({"contextLimit":3,"previewOnly":true})", m_admin)
                .json();
        QCOMPARE(textAt(simulated["promptPreview"], "systemPrompt"), u"Be brief."_qs);
        // An unknown mode and a threshold of zero are both refused with 400, so the smallest
        // threshold must be above zero.
        QCOMPARE(m_session.call("POST", kTaipei + u"/edit"_qs, R"({"replyMode":"LOUD"})", m_admin).status, 400);
        QCOMPARE(m_session.call("POST", kTaipei + u"/edit"_qs, R"({"messageCountThreshold":0})", m_admin).status, 400);
    }

    // Both calls send the same trigger text and differ in previewOnly and contextLimit. With
    // previewOnly left out a reply is generated, and the prompt preview comes back either way.
    void aPreviewCarriesNoReplyAndASimulationDoes()
    {
        const Json preview = m_session
                                 .call("POST", kTaipei + u"/ai-simulate"_qs,
                                       R"({"triggerText":"運費？","contextLimit":3,"previewOnly":true})", m_admin)
                                 .json();
        QVERIFY(preview["generatedMessage"].is_null());
        // The number of context messages follows contextLimit: 3 gives three here and 1 gives one
        // in the second call.
        QCOMPARE(preview["promptPreview"]["contextMessages"].size(), size_t(3));
        QCOMPARE(textAt(preview["promptPreview"], "triggerMessage"), u"運費？"_qs);
        // The trigger must be worked into the prompt itself, not just echoed in its own field.
        QVERIFY(textAt(preview["promptPreview"], "finalUserPrompt").contains(u"運費？"_qs));
        const Json reply =
            m_session
                .call("POST", kTaipei + u"/ai-simulate"_qs, R"({"triggerText":"運費？","contextLimit":1})", m_admin)
                .json();
        QVERIFY(textAt(reply, "generatedMessage").contains(u"運費？"_qs));
        QCOMPARE(reply["promptPreview"]["contextMessages"].size(), size_t(1));
        // A limit of zero is refused; it does not mean a prompt without context.
        QCOMPARE(m_session.call("POST", kTaipei + u"/ai-simulate"_qs, R"({"contextLimit":0})", m_admin).status, 400);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class is complete.
QTEST_MAIN(SandboxTgGroupsTest)
#include "tst_sandbox_admin_tg_groups.moc"
