// The sandbox's member administration: the search over the seeded and created accounts, creation, edits, status
// changes, a reset password accepted at sign-in (and the old one refused), the e-mailed code path, and every other
// account refused.
#include "sandbox_test_support.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Keeps the order of the rows, which the sorting and paging tests compare. An answer without
// "content" gives an empty list.
QStringList memberNames(const Json &page)
{
    QStringList names;
    if (page.contains("content"))
        for (const Json &row : page["content"])
            names.append(QString::fromStdString(row["username"].get<std::string>()));
    return names;
}

// Going through Json escapes quotes and backslashes, so a password can hold such characters
// without breaking the body.
QByteArray signInBody(const QByteArray &username, const QString &password)
{
    Json body = Json::object();
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    return QByteArray::fromStdString(body.dump());
}

} // namespace

// The helpers stand before the private slots so that Qt Test doesn't take them for tests. They
// pass failures on as values, and the checks stay in the tests.
class SandboxAdminMembersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;

    // Sends a request with the administrator's token. The body may be left out, as for GET, DELETE
    // and the status change, which carries its value in the query.
    SandboxAnswer admin(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        return m_session.call(method, path, body, m_admin);
    }
    // A refused search comes back as one entry such as "status 403" and not as an empty list. The
    // filter test has a row that expects no names, which would otherwise pass on an error; the
    // text also shows the status when a comparison fails.
    QStringList search(const QByteArray &body)
    {
        const SandboxAnswer answer = admin("POST", u"/api/admin/members/search"_qs, body);
        return answer.status == 200 ? memberNames(answer.json()) : QStringList{u"status %1"_qs.arg(answer.status)};
    }
    // Signs in without keeping the session, as a probe of which password an account has at the
    // moment: 200 for the right one, 401 for a replaced one.
    int signInStatus(const QByteArray &username, const QString &password)
    {
        return m_session.call("POST", u"/api/auth/login"_qs, signInBody(username, password)).status;
    }

private Q_SLOTS:
    // Runs before each data row as well as before each plain test, so an account that one case
    // renames or deletes is back for the next. No clock is passed here, so checks on dates must
    // not assume a particular day.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // Qt Test pairs this table with the function of the same name without "_data". Five paths with
    // two callers make ten rows; the caller's name in front keeps the row names apart.
    void onlyAnAdministratorReachesTheMembers_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QStringList paths{
            u"/api/admin/members/search"_qs, u"/api/admin/members/create-user"_qs, u"/api/admin/members/1007/update"_qs,
            u"/api/admin/members/1007/status?newStatus=BANNED"_qs, u"/api/admin/members/1007/reset-password"_qs};
        for (const QString &path : paths) {
            QTest::newRow(qPrintable(u"buyer "_qs + path)) << QByteArray("buyer") << path << 403;
            QTest::newRow(qPrintable(u"nobody "_qs + path)) << QByteArray() << path << 401;
        }
    }
    void onlyAnAdministratorReachesTheMembers()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, path);
        QFETCH(int, status);
        // An empty account means no sign-in and an empty token, which is the 401 case.
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        // One body serves all five paths, each finding its fields in it. Had the reset got
        // through, the old password would fail below; had the update got through, the member would
        // be named x and the keyword would no longer give seller4.
        const QByteArray body = R"({"newPassword":"Refused-123!","username":"x","email":"x@example.com"})";
        QCOMPARE(m_session.call("POST", path, body, token).status, status);
        // Nothing changed.
        QCOMPARE(signInStatus("seller4", porlu::test::kSandboxTestPassword), 200);
        QCOMPARE(search(R"({"keyword":"seller4"})"), QStringList{u"seller4"_qs});
    }

    void theSearchFiltersAndSorts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        // The seven seeded accounts in the order of their ids, from buyer at 1001 to seller4 at
        // 1007. Another seeded account would change this list and the page expected below.
        const QStringList all{u"buyer"_qs,   u"seller"_qs,  u"rider"_qs,  u"admin"_qs,
                              u"seller2"_qs, u"seller3"_qs, u"seller4"_qs};
        QStringList reversed = all;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("all by id") << QByteArray(R"({"page":1,"size":10,"sortBy":"id","sortDirection":"ASC"})") << all;
        // Neither page nor size is given, so the defaults have to start at the first page and hold
        // at least seven rows.
        QTest::newRow("descending") << QByteArray(R"({"sortBy":"id","sortDirection":"DESC"})") << reversed;
        // Part of a name is enough for a match; the next row shows the same keyword field matching
        // an id.
        QTest::newRow("keyword by name") << QByteArray(R"({"keyword":"buy"})") << QStringList{u"buyer"_qs};
        QTest::newRow("keyword by id") << QByteArray(R"({"keyword":"1003"})") << QStringList{u"rider"_qs};
        // Pages count from 1, so page 2 of size 3 holds the fourth to sixth accounts. No sorting
        // is asked for, which fixes ascending ids as the default.
        QTest::newRow("page 2 of 3") << QByteArray(R"({"page":2,"size":3})")
                                     << QStringList{u"admin"_qs, u"seller2"_qs, u"seller3"_qs};
        QTest::newRow("status") << QByteArray(R"({"status":"BANNED"})") << QStringList();
    }
    void theSearchFiltersAndSorts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QCOMPARE(search(body), names);
    }

    void aRecordCarriesWhatTheListShows()
    {
        // The total of 1 makes sure that the first row is the buyer's and not another account that
        // matches the keyword.
        const Json page = admin("POST", u"/api/admin/members/search"_qs, R"({"keyword":"buyer"})").json();
        QCOMPARE(page["totalElements"].get<qint64>(), 1);
        const Json &member = page["content"][0];
        QCOMPARE(member["id"].get<qint64>(), 1001);
        QCOMPARE(member["role"].get<std::string>(), std::string("USER"));
        QCOMPARE(member["status"].get<std::string>(), std::string("ACTIVE"));
        QVERIFY(member["createdAt"].is_string());
        QVERIFY(member["updatedAt"].is_string());
        // The key itself must be absent; an empty or masked password would fail here too.
        QVERIFY(!member.contains("password"));
    }

    void aResetPasswordIsTakenAtSignIn()
    {
        const QString fresh = u"Fresh-Pass-42!"_qs;
        Json body = Json::object();
        // The id is sent as text and repeats the one in the path.
        body["memberId"] = "1007";
        body["newPassword"] = fresh.toStdString();
        QCOMPARE(
            admin("POST", u"/api/admin/members/1007/reset-password"_qs, QByteArray::fromStdString(body.dump())).status,
            200);
        QCOMPARE(signInStatus("seller4", fresh), 200);
        // Both sign-ins are needed: the first shows that the new password works, this one that it
        // replaced the old one and wasn't added beside it.
        QCOMPARE(signInStatus("seller4", porlu::test::kSandboxTestPassword), 401);
        // A short one is refused and changes nothing.
        QCOMPARE(admin("POST", u"/api/admin/members/1007/reset-password"_qs, R"({"newPassword":"short"})").status, 400);
        // Still the password of the first reset, so the refused one neither took effect nor undid
        // it.
        QCOMPARE(signInStatus("seller4", fresh), 200);
    }

    void createEditStatusAndDelete()
    {
        const QByteArray create =
            R"({"username":"newbie","password":"Newbie-Pass-1","email":"newbie@example.com","role":"USER","remark":"r"})";
        QCOMPARE(admin("POST", u"/api/admin/members/create-user"_qs, create).status, 200);
        // The same body again is a conflict with the account just made, hence 409 and not 400.
        QCOMPARE(admin("POST", u"/api/admin/members/create-user"_qs, create).status, 409);
        // A created account can sign in at once, with no activation in between.
        QCOMPARE(signInStatus("newbie", u"Newbie-Pass-1"_qs), 200);
        // The sandbox assigns the id, so the test looks it up by name and builds the later paths
        // from it.
        const Json page = admin("POST", u"/api/admin/members/search"_qs, R"({"keyword":"newbie"})").json();
        const qint64 id = page["content"][0]["id"].get<qint64>();
        const QString base = u"/api/admin/members/%1"_qs.arg(id);
        QCOMPARE(admin("POST", base + u"/update"_qs,
                       R"({"username":"newbie2","email":"n2@example.com","phone":"0912","status":"SUSPENDED"})")
                     .status,
                 200);
        // Found under its new name and its new status, so the single update changed both.
        QCOMPARE(search(R"({"status":"SUSPENDED"})"), QStringList{u"newbie2"_qs});
        // Deleting is a change of status and not a removal: the member is still found when the
        // search asks for DELETED.
        QCOMPARE(admin("POST", base + u"/status?newStatus=DELETED"_qs).status, 200);
        QCOMPARE(search(R"({"status":"DELETED"})"), QStringList{u"newbie2"_qs});
        // An unknown status for an existing member is 400, while a valid status for an unknown
        // member is 404.
        QCOMPARE(admin("POST", base + u"/status?newStatus=GONE"_qs).status, 400);
        QCOMPARE(admin("POST", u"/api/admin/members/99999/status?newStatus=BANNED"_qs).status, 404);
    }

    void theCodePathTakesOnlyAFreshCode()
    {
        QString code;
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [&code](const QString &line) {
                    if (line.contains(u"seller4@example.com: "_qs))
                        code = line.section(u": "_qs, -1).trimmed();
                });
        const QString path = u"/api/auth/reset-password-with-code?email=seller4@example.com&code="_qs;
        // Tried before any code was requested, so no guess can succeed at this point.
        QCOMPARE(m_session.call("POST", path + u"000000"_qs).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/auth/forgot-password?email=seller4@example.com"_qs).status, 200);
        // Also catches the case where no log line arrived, which leaves the code empty.
        QCOMPARE(code.size(), 6);
        QCOMPARE(m_session.call("POST", path + code).status, 200);
        // One use only.
        QCOMPARE(m_session.call("POST", path + code).status, 400);
    }

    // Reviews: every review for an administrator, pages from 1, each filter narrowing; a buyer is refused.
    void theReviewSearchFilters_data()
    {
        // The ids are listed in the order expected from the server. That is newest first and not
        // by number, as review 5 follows 101.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("newest first, page 1") << QByteArray(R"({"page":1,"size":3})") << QList<qint64>{105, 104, 103};
        // Goes on where page 1 stopped: with three to a page, these are the fourth to sixth newest
        // reviews.
        QTest::newRow("page 2") << QByteArray(R"({"page":2,"size":3})") << QList<qint64>{102, 101, 5};
        // Filters given together must all hold for a review to be listed.
        QTest::newRow("reviewer and rating")
            << QByteArray(R"({"reviewerId":1001,"minRating":2,"maxRating":4})") << QList<qint64>{104, 102, 101, 7};
        QTest::newRow("reviewee, not replied")
            << QByteArray(R"({"reviewedUserId":1006,"isReplied":false})") << QList<qint64>{104, 101};
        QTest::newRow("order") << QByteArray(R"({"orderId":"SO19103"})") << QList<qint64>{103};
        // These are fixed dates, so the seeded reviews must keep theirs whatever the day of the
        // run.
        QTest::newRow("date range") << QByteArray(
            R"({"startDate":"2026-12-01T00:00:00Z","endDate":"2026-12-07T00:00:00Z"})")
                                    << QList<qint64>{104, 103};
    }
    void theReviewSearchFilters()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<qint64>, ids);
        const SandboxAnswer answer = admin("POST", u"/api/reviews/search"_qs, body);
        QCOMPARE(answer.status, 200);
        const Json page = answer.json();
        QList<qint64> found;
        for (const Json &row : page["content"])
            found.append(row["id"].get<qint64>());
        // Lists and not sets are compared, so a wrong order fails as well as a wrong selection.
        QCOMPARE(found, ids);
    }

    void aDeletedReviewLeavesSearchAndStatistics()
    {
        const Json before = admin("GET", u"/api/reviews/statistics"_qs).json();
        const qint64 total = before["totalReviews"].get<qint64>();
        QCOMPARE(total, 12);
        // Each review counts as either replied or unreplied, so the two figures add up to the
        // total of 12.
        QCOMPARE(before["repliedReviews"].get<qint64>() + before["unrepliedReviews"].get<qint64>(), total);
        // A buyer may neither delete nor read the statistics.
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("DELETE", u"/api/reviews/105"_qs, {}, buyer).status, 403);
        QCOMPARE(m_session.call("GET", u"/api/reviews/statistics"_qs, {}, buyer).status, 403);
        // The 200 also proves that the buyer's attempt left the review in place; the repeat on the
        // next line finds nothing and gets 404.
        QCOMPARE(admin("DELETE", u"/api/reviews/105"_qs).status, 200);
        QCOMPARE(admin("DELETE", u"/api/reviews/105"_qs).status, 404);
        // The statistics follow the deletion at once: 12 before, 11 now.
        QCOMPARE(admin("GET", u"/api/reviews/statistics"_qs).json()["totalReviews"].get<qint64>(), total - 1);
        const Json page = admin("POST", u"/api/reviews/search"_qs, R"({"orderId":"SO19105"})").json();
        QCOMPARE(page["totalElements"].get<qint64>(), 0);
    }
};

// The moc output included below holds the meta-object code through which Qt Test finds the slots.
QTEST_MAIN(SandboxAdminMembersTest)
#include "tst_sandbox_admin_members.moc"
