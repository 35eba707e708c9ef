// The sandbox's answers to the administrators' orders, disputes and customer issues: the order search's
// filters and pages from 1, one order in full, the dispute search's pages from 0 and its statistics, a
// judgement settling the dispute and its order, and the customer issues' owner rule.
#include "sandbox_test_support.h"

#include <QSignalSpy>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Turns a JSON value into the bytes that call takes as a request body.
QByteArray sandboxAdminOrdersBody(const Json &json)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(json));
}

// Collects the row ids in the order the server sent them. A page without content gives an empty
// list, and a row without an id gives an empty string, so the list's size still equals the number
// of rows.
QStringList sandboxAdminOrdersIdsOf(const Json &page)
{
    QStringList ids;
    for (const Json &row : page.value("content", Json::array()))
        ids.append(QString::fromStdString(row.value("id", std::string())));
    return ids;
}

} // namespace

// Many checks here name exact records and totals, such as 46 orders and 3 disputes, so they hold
// only while init brings back the same starting data for each test and each data row. Changing
// that data means updating these numbers.
class SandboxAdminOrdersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_admin;

    // Sends a request as the administrator. A null value, which is the default, becomes an empty
    // body, so the same helper serves plain GET requests and actions like closing an issue.
    // Requests by the buyer go through m_session.call directly.
    SandboxAnswer admin(const QByteArray &method, const QString &path, const Json &json = Json())
    {
        return m_session.call(method, path, json.is_null() ? QByteArray() : sandboxAdminOrdersBody(json), m_admin);
    }

private Q_SLOTS:
    // Only the administrator is signed in here; the two tests that also need the buyer sign that
    // account in themselves.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    // The column named first holds an id that must be somewhere on the returned page, not
    // necessarily in its first row. Where a filter matches many orders the size is 50, so that the
    // expected id can't fall on a later page.
    void theOrderSearchFiltersAndPagesFromOne_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("first");
        QTest::newRow("everything") << QByteArray(R"({"page":1,"size":5})") << 46 << u"SO20261"_qs;
        // The lower-case number must find the upper-case id, so the match ignores case.
        QTest::newRow("by number") << QByteArray(R"({"page":1,"size":5,"orderId":"so20290"})") << 1 << u"SO20290"_qs;
        // The order search takes its statuses as a list, unlike the dispute search further down,
        // which takes a single text.
        QTest::newRow("by status list") << QByteArray(R"({"page":1,"size":5,"status":["DISPUTE_OPENED"]})") << 3
                                        << u"SO20320"_qs;
        QTest::newRow("by seller") << QByteArray(R"({"page":1,"size":50,"sellerId":1005})") << 15 << u"SO20262"_qs;
        QTest::newRow("created in a range")
            << QByteArray(R"({"page":1,"size":50,"searchDateType":"CREATED_TIME","startDate":"2026-01-27T00:00:00Z",)"
                          R"("endDate":"2026-01-27T23:59:59Z"})")
            << 2 << u"SO20289"_qs;
    }
    void theOrderSearchFiltersAndPagesFromOne()
    {
        QFETCH(QByteArray, filter);
        QFETCH(int, total);
        QFETCH(QString, first);
        const SandboxAnswer answer = m_session.call("POST", u"/api/admin/orders/search"_qs, filter, m_admin);
        QCOMPARE(answer.status, 200);
        const Json page = answer.json();
        // The fallback of -1 can't be a real total or page number, so a missing field fails the
        // comparison instead of passing by chance.
        QCOMPARE(page.value("totalElements", -1), total);
        QVERIFY(!sandboxAdminOrdersIdsOf(page).isEmpty());
        QCOMPARE(sandboxAdminOrdersIdsOf(page).contains(first), true);
        QCOMPARE(page.value("number", -1), 1);
    }

    // With 46 orders, pages 1 and 2 of 10 rows are both full. No id may appear on both, which
    // would happen if the page number were ignored or the order of rows changed between requests.
    void theSecondOrderPageFollowsTheFirst()
    {
        const QStringList first =
            sandboxAdminOrdersIdsOf(admin("POST", u"/api/admin/orders/search"_qs, {{"page", 1}, {"size", 10}}).json());
        const QStringList second =
            sandboxAdminOrdersIdsOf(admin("POST", u"/api/admin/orders/search"_qs, {{"page", 2}, {"size", 10}}).json());
        QCOMPARE(first.size(), 10);
        QCOMPARE(second.size(), 10);
        for (const QString &id : second)
            QVERIFY(!first.contains(id));
        // The buyer's id sent as text instead of a number is refused, not converted.
        QCOMPARE(admin("POST", u"/api/admin/orders/search"_qs, {{"buyerId", "7"}}).status, 400);
    }

    void oneOrderInFullCarriesItsActions()
    {
        const SandboxAnswer answer = admin("GET", u"/api/admin/orders/SO20320"_qs);
        QCOMPARE(answer.status, 200);
        const Json result = answer.json();
        QCOMPARE(result["order"].value("id", std::string()), "SO20320");
        QCOMPARE(result["dispute"].value("status", std::string()), "PENDING");
        // The action codes are gathered first because only the presence of one matters, not its
        // position. Judging must be offered while the dispute is still PENDING.
        QStringList available;
        for (const Json &action : result["availableActions"])
            available.append(QString::fromStdString(action.value("code", std::string())));
        QVERIFY(available.contains(u"ADMIN_JUDGE_DISPUTE"_qs));
        QCOMPARE(admin("GET", u"/api/admin/orders/NOPE"_qs).status, 404);
    }

    // A listed dispute is addressed by its order's id, the same text the order detail and the seller's reply use:
    // the list shows no id its order's title does not.
    void aListedDisputeCarriesItsOrdersId()
    {
        const Json page = admin("POST", u"/api/admin/disputes/search"_qs, {{"page", 0}, {"size", 10}}).json();
        const QStringList ids = sandboxAdminOrdersIdsOf(page);
        // Fixing the number of rows first keeps the loop below from passing on an empty list.
        QCOMPARE(ids.size(), 3);
        for (const QString &id : ids) {
            const SandboxAnswer order = admin("GET", u"/api/admin/orders/"_qs + id);
            // The id is used as the failure message, so a failing run names the dispute whose
            // order couldn't be opened.
            QVERIFY2(order.status == 200, qPrintable(id));
            QCOMPARE(QString::fromStdString(order.json()["order"].value("id", std::string())), id);
            QCOMPARE(QString::fromStdString(order.json()["dispute"].value("id", std::string())), id);
        }
    }

    // Three disputes in pages of two give 2 rows on page 0 and 1 row on page 1. The total stays 3
    // on the first page, since it counts the matches and not the rows sent.
    void disputesPageFromZeroAndCountByStatus()
    {
        const Json page = admin("POST", u"/api/admin/disputes/search"_qs, {{"page", 0}, {"size", 2}}).json();
        QCOMPARE(page.value("totalElements", -1), 3);
        QCOMPARE(sandboxAdminOrdersIdsOf(page).size(), 2);
        QCOMPARE(page.value("number", -1), 0);
        const Json rest = admin("POST", u"/api/admin/disputes/search"_qs, {{"page", 1}, {"size", 2}}).json();
        QCOMPARE(sandboxAdminOrdersIdsOf(rest).size(), 1);
        const Json pending =
            admin("POST", u"/api/admin/disputes/search"_qs, {{"page", 0}, {"size", 10}, {"status", "PENDING"}}).json();
        QCOMPARE(sandboxAdminOrdersIdsOf(pending), QStringList{u"SO20320"_qs});
        // The three statuses, one dispute each, add up to the total of 3.
        const Json stats = admin("GET", u"/api/admin/disputes/statistics"_qs).json();
        QCOMPARE(stats.value("totalDisputes", -1), 3);
        QCOMPARE(stats["disputesByStatus"].value("PENDING", -1), 1);
        QCOMPARE(stats["disputesByStatus"].value("COMPLETED", -1), 1);
        QCOMPARE(stats["disputesByStatus"].value("REJECTED", -1), 1);
        // The colons of the time are percent-encoded in the query. With a start date and no end
        // date, one of the three disputes falls before 9 January and 2 remain.
        const Json january =
            admin("GET", u"/api/admin/disputes/statistics?startDate=2026-01-09T00%3A00%3A00Z"_qs).json();
        QCOMPARE(january.value("totalDisputes", -1), 2);
    }

    // Each row judges the same dispute, so each needs it open again at the start. The accepted
    // rows show that a dispute's status and its order's status move separately: a partial refund
    // ends as COMPLETED like a full one, but its order becomes DISPUTE_RESOLVED and not REFUNDED.
    // The refused rows expect both statuses unchanged.
    void aJudgementSettlesTheDisputeAndItsOrder_data()
    {
        QTest::addColumn<QByteArray>("decision");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("disputeStatus");
        QTest::addColumn<QString>("orderStatus");
        QTest::newRow("seller at fault") << QByteArray(R"({"faultType":"SELLER_FAULT","comment":"torn bag"})") << 200
                                         << u"COMPLETED"_qs << u"REFUNDED"_qs;
        QTest::newRow("buyer at fault") << QByteArray(R"({"faultType":"BUYER_FAULT"})") << 200 << u"REJECTED"_qs
                                        << u"DISPUTE_RESOLVED"_qs;
        // An amount of 5 is within the order's value and is accepted, while 21 in a later row is
        // above it and is refused. Leaving the amount out of a partial judgement is refused as
        // well.
        QTest::newRow("partial") << QByteArray(R"({"faultType":"PARTIAL_FAULT","partialRefundAmount":5})") << 200
                                 << u"COMPLETED"_qs << u"DISPUTE_RESOLVED"_qs;
        QTest::newRow("partial without amount")
            << QByteArray(R"({"faultType":"PARTIAL_FAULT"})") << 400 << u"PENDING"_qs << u"DISPUTE_OPENED"_qs;
        QTest::newRow("partial above the order")
            << QByteArray(R"({"faultType":"PARTIAL_FAULT","partialRefundAmount":21})") << 400 << u"PENDING"_qs
            << u"DISPUTE_OPENED"_qs;
        QTest::newRow("no fault type") << QByteArray(R"({"comment":"?"})") << 400 << u"PENDING"_qs
                                       << u"DISPUTE_OPENED"_qs;
    }
    void aJudgementSettlesTheDisputeAndItsOrder()
    {
        QFETCH(QByteArray, decision);
        QFETCH(int, status);
        QFETCH(QString, disputeStatus);
        QFETCH(QString, orderStatus);
        // Has to be connected before the judgement is sent, or its log line would be missed.
        QSignalSpy log(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine);
        const SandboxAnswer answer = m_session.call("POST", u"/api/admin/disputes/SO20320/judge"_qs, decision, m_admin);
        QCOMPARE(answer.status, status);
        // The result is read back through the dispute and then through the order, so both views
        // must show the same order status.
        const Json detail = admin("GET", u"/api/admin/disputes/SO20320"_qs).json();
        QCOMPARE(QString::fromStdString(detail["dispute"].value("status", std::string())), disputeStatus);
        QCOMPARE(QString::fromStdString(detail["order"].value("status", std::string())), orderStatus);
        QCOMPARE(detail["order"].value("buyerUsername", std::string()), "buyer");
        const Json order = admin("GET", u"/api/admin/orders/SO20320"_qs).json();
        QCOMPARE(QString::fromStdString(order["order"].value("status", std::string())), orderStatus);
        bool logged = false;
        // Each recorded signal is a list of its arguments, and the first is the text of the line.
        // Other lines may be logged too, so all of them are searched.
        for (const QList<QVariant> &line : log)
            logged = logged || line.value(0).toString().contains(u"dispute SO20320 judged"_qs);
        // Works both ways: an accepted judgement must be logged, and a refused one must not be.
        QCOMPARE(logged, status == 200);
        // A settled dispute can't be judged again, even with the same decision. The refused rows
        // skip this, as their dispute is still open.
        if (status == 200)
            QCOMPARE(m_session.call("POST", u"/api/admin/disputes/SO20320/judge"_qs, decision, m_admin).status, 400);
    }

    // The same search gives the administrator all 6 issues and the buyer only 3, with no filter in
    // the body, so the limit comes from who is signed in.
    void issuesFollowTheOwnerRule()
    {
        const QString buyer = m_session.signIn("buyer");
        const Json everyone = admin("POST", u"/api/customer-issues/search"_qs, {{"page", 1}, {"size", 50}}).json();
        QCOMPARE(everyone.value("totalElements", -1), 6);
        const Json own = m_session
                             .call("POST", u"/api/customer-issues/search"_qs,
                                   sandboxAdminOrdersBody({{"page", 1}, {"size", 50}}), buyer)
                             .json();
        QCOMPARE(own.value("totalElements", -1), 3);
        const Json named = admin("POST", u"/api/customer-issues/search"_qs,
                                 {{"page", 1}, {"username", "seller"}, {"status", "PENDING"}})
                               .json();
        // The lists are compared as a whole, so the order counts too: CI20260005 must come before
        // CI20260004.
        QCOMPARE(sandboxAdminOrdersIdsOf(named), (QStringList{u"CI20260005"_qs, u"CI20260004"_qs}));
        QCOMPARE(named.value("number", -1), 1);
        // Someone else's issue is answered with 404 and not 403, so the buyer isn't told that it
        // exists. The buyer's own issue opens normally.
        QCOMPARE(m_session.call("GET", u"/api/customer-issues/CI20260004"_qs, {}, buyer).status, 404);
        QCOMPARE(m_session.call("GET", u"/api/customer-issues/CI20260002"_qs, {}, buyer).status, 200);
        // Owning an issue lets the buyer read it but not reply to it: here the answer is 403,
        // because the issue is already visible to them.
        QCOMPARE(m_session
                     .call("POST", u"/api/customer-issues/CI20260002/reply"_qs,
                           sandboxAdminOrdersBody({{"reply", "x"}}), buyer)
                     .status,
                 403);

        // An empty reply is refused and leaves the issue open for the real reply that follows.
        QCOMPARE(admin("POST", u"/api/customer-issues/CI20260004/reply"_qs, {{"reply", ""}}).status, 400);
        const SandboxAnswer replied =
            admin("POST", u"/api/customer-issues/CI20260004/reply"_qs, {{"reply", "Collected"}});
        QCOMPARE(replied.status, 200);
        QCOMPARE(replied.json().value("status", std::string()), "REPLIED");
        // The request names no operator, so the name has to come from the session that sent the
        // reply.
        QCOMPARE(replied.json().value("operatorName", std::string()), "admin");
        // A size of 50 covers all 6 issues, so the id is absent because its status changed and not
        // because it is on another page.
        const Json pending =
            admin("POST", u"/api/customer-issues/search"_qs, {{"page", 1}, {"size", 50}, {"status", "PENDING"}}).json();
        QVERIFY(!sandboxAdminOrdersIdsOf(pending).contains(u"CI20260004"_qs));
        // A replied issue can still be closed, but once closed it takes no further reply.
        QCOMPARE(admin("POST", u"/api/customer-issues/CI20260004/close"_qs).json().value("status", std::string()),
                 "CLOSED");
        QCOMPARE(admin("POST", u"/api/customer-issues/CI20260004/reply"_qs, {{"reply", "again"}}).status, 400);
    }

    void theBuyerIsRefusedOnAdminPaths_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("order search") << QByteArray("POST") << u"/api/admin/orders/search"_qs;
        QTest::newRow("order") << QByteArray("GET") << u"/api/admin/orders/SO20320"_qs;
        QTest::newRow("statistics") << QByteArray("GET") << u"/api/admin/disputes/statistics"_qs;
        QTest::newRow("judge") << QByteArray("POST") << u"/api/admin/disputes/SO20320/judge"_qs;
    }
    void theBuyerIsRefusedOnAdminPaths()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        const QString buyer = m_session.signIn("buyer");
        // The body is a judgement that would be accepted from an administrator, so on the judge
        // row the 403 can only come from the caller's role.
        QCOMPARE(m_session.call(method, path, R"({"faultType":"SELLER_FAULT"})", buyer).status, 403);
        // A refusal must also have no effect, so the administrator reads the dispute back and
        // finds it still PENDING. This matters for the judge row; the other rows only repeat the
        // check.
        QCOMPARE(admin("GET", u"/api/admin/disputes/SO20320"_qs).json()["dispute"].value("status", std::string()),
                 "PENDING");
    }
};

QTEST_MAIN(SandboxAdminOrdersTest)
#include "tst_sandbox_admin_orders.moc"
