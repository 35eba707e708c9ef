// The sandbox's admin products and product reports: the search's filters and 1-based paging, an update the buyer's
// product request then shows, an administrator's deletion, the report statistics, the lists by status from page 0,
// resolve and dismiss, and the buyer refused.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"

#include <QTest>
#include <QUrlQuery>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Parses the raw body whatever the status was, so callers whose result depends on success compare
// the status as well.
Json answerJson(const SandboxAnswer &answer)
{
    return porlu::api::parseJson(answer.body);
}

} // namespace

// Drives the sandbox through real requests: init() starts a session and signs the administrator
// in, a test sends its calls through m_session, and cleanup() stops the session. Qt Test runs that
// pair around each test function and each data row, so a product deleted or a report closed in one
// test must not be counted on in another.
class SandboxAdminProductsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // What signIn("admin") returned for the running session. It goes along as the last argument of
    // administrator calls and is renewed by init().
    QString m_admin;

    // Returns the whole answer instead of the parsed page, so that a caller can check the status
    // before it reads the JSON.
    SandboxAnswer search(const Json &body)
    {
        return m_session.call("POST", u"/api/admin/products/search"_qs, QByteArray::fromStdString(body.dump()),
                              m_admin);
    }

private Q_SLOTS:
    void init()
    {
        // QVERIFY2 prints the text that start() left in error. When a check in init() fails, Qt
        // Test skips the test function, so no test runs without an administrator signed in.
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void theSearchFiltersAndPages_data()
    {
        // The column names and types must match the QFETCH calls in the test below. Key and value
        // name the field that the returned products must carry; the last row leaves both empty
        // because it filters nothing.
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("status") << QByteArray(R"({"status":"OFF_SALE"})") << u"status"_qs << u"OFF_SALE"_qs;
        QTest::newRow("category") << QByteArray(R"({"category":"ELECTRONICS"})") << u"category"_qs << u"ELECTRONICS"_qs;
        QTest::newRow("none") << QByteArray("{}") << QString() << QString();
    }
    void theSearchFiltersAndPages()
    {
        QFETCH(QByteArray, filter);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The filter row is the base of the body and paging is added to it, so
        // {"status":"OFF_SALE"} is sent with page 1 and size 5 beside the status.
        Json body = porlu::api::parseJson(filter);
        body["page"] = 1;
        body["size"] = 5;
        const SandboxAnswer first = search(body);
        QCOMPARE(first.status, 200);
        const Json page1 = answerJson(first);
        const qint64 total = page1["totalElements"].get<qint64>();
        // Without a match the loop below would check nothing and still pass, so a filter has to
        // find at least one product.
        QVERIFY(total > 0);
        // An upper bound, not an equality, since a filter may match fewer than five products.
        QVERIFY(page1["content"].size() <= 5);
        for (const Json &product : page1["content"]) {
            if (!key.isEmpty())
                QCOMPARE(QString::fromStdString(product[key.toStdString()].get<std::string>()), value);
        }
        // A second page exists only when more than five products match: with 6 matches page 2
        // holds one, with 5 it would be empty and have no first entry to compare.
        if (total > 5) {
            body["page"] = 2;
            const Json page2 = answerJson(search(body));
            QVERIFY(page2["content"].size() > 0);
            // The first ids must differ, which fails if the page number is ignored and the same
            // slice comes back twice.
            QVERIFY(page2["content"][0]["id"] != page1["content"][0]["id"]);
        }
    }

    void aDateRangeKeepsTheProductsCreatedWithinIt()
    {
        // Both bounds lie in January 2026, so comparing the "2026-01" prefix of createdAt is
        // enough and no date has to be parsed.
        const Json page = answerJson(search(Json{
            {"page", 1}, {"size", 50}, {"startDate", "2026-01-01T00:00:00Z"}, {"endDate", "2026-01-31T23:59:59Z"}}));
        QVERIFY(page["totalElements"].get<qint64>() > 0);
        for (const Json &product : page["content"])
            QVERIFY(QString::fromStdString(product["createdAt"].get<std::string>()).startsWith(u"2026-01"_qs));
    }

    void anUpdateIsWhatTheBuyerThenSees()
    {
        // The product id stands in the body as well as in the path. The name written here comes
        // back as "title" in the product request below.
        const Json update{{"id", "5001"},
                          {"name", "Pour-over kettle 600ml"},
                          {"price", 920},
                          {"currency", "TWD"},
                          {"stock", 7},
                          {"description", "Updated by the administrator"},
                          {"category", "HOME"},
                          {"status", "ON_SALE"},
                          {"skus", Json::array({"600ml"})}};
        const SandboxAnswer answer = m_session.call("POST", u"/api/admin/products/5001/update"_qs,
                                                    QByteArray::fromStdString(update.dump()), m_admin);
        QCOMPARE(answer.status, 200);
        const QString buyer = m_session.signIn("buyer");
        const Json seen = answerJson(m_session.call("GET", u"/api/products/5001"_qs, {}, buyer));
        QCOMPARE(QString::fromStdString(seen["title"].get<std::string>()), u"Pour-over kettle 600ml"_qs);
        QCOMPARE(seen["price"].get<double>(), 920.0);
        QCOMPARE(seen["stock"].get<qint64>(), 7);
        // The body is the one just accepted from the administrator, so the 403 comes from the
        // account and not from the content.
        const SandboxAnswer refused = m_session.call("POST", u"/api/admin/products/5001/update"_qs,
                                                     QByteArray::fromStdString(update.dump()), buyer);
        QCOMPARE(refused.status, 403);
        // The administrator sends this one, so the 400 is about the body with its price of -3 and
        // not about rights.
        const SandboxAnswer bad =
            m_session.call("POST", u"/api/admin/products/5001/update"_qs, R"({"id":"5001","price":-3})", m_admin);
        QCOMPARE(bad.status, 400);
    }

    void anAdministratorDeletesAnyProduct()
    {
        // Deletion keeps the record: the product can still be requested afterwards, here without
        // signing in, and carries the status DELETED.
        QCOMPARE(m_session.call("DELETE", u"/api/products/5002"_qs, {}, m_admin).status, 200);
        const Json seen = answerJson(m_session.call("GET", u"/api/products/5002"_qs));
        QCOMPARE(QString::fromStdString(seen["status"].get<std::string>()), u"DELETED"_qs);
        // Another product is used, so that the deletion above has no part in the refusal.
        QCOMPARE(m_session.call("DELETE", u"/api/products/5003"_qs, {}, m_session.signIn("buyer")).status, 403);
    }

    void reportsAreListedCountedAndClosed()
    {
        const Json stats = answerJson(
            m_session.call("GET", u"/api/admin/reports/stats?periodDays=30&slaThresholdHours=48"_qs, {}, m_admin));
        const qint64 pending = stats["pendingCount"].get<qint64>();
        // The test closes two reports, one by resolving and one by dismissing, so it needs at
        // least two pending ones.
        QVERIFY(pending >= 2);
        QCOMPARE(stats["periodDays"].get<qint64>(), 30);
        const Json list =
            answerJson(m_session.call("GET", u"/api/admin/reports?status=PENDING&page=0&size=50"_qs, {}, m_admin));
        // The statistics and the list must agree. This holds while no more than 50 reports are
        // pending, because one page of 50 is read.
        QCOMPARE(qint64(list["content"].size()), pending);
        // Both ids are taken before anything is closed, since a closed report leaves the PENDING
        // list and shifts the positions.
        const qint64 first = list["content"][0]["id"].get<qint64>();
        const qint64 second = list["content"][1]["id"].get<qint64>();
        const SandboxAnswer resolved =
            m_session.call("POST", u"/api/admin/reports/%1/resolve"_qs.arg(first),
                           R"({"actionTaken":"PRODUCT_REMOVED","adminNote":"Counterfeit"})", m_admin);
        QCOMPARE(resolved.status, 200);
        QCOMPARE(QString::fromStdString(answerJson(resolved)["status"].get<std::string>()), u"RESOLVED"_qs);
        // Dismissing takes its note from the query instead of a JSON body, and each plus sign
        // there is read as a space: "Not+a+fake" comes back as "Not a fake".
        const SandboxAnswer dismissed =
            m_session.call("POST", u"/api/admin/reports/%1/dismiss?adminNote=Not+a+fake"_qs.arg(second), {}, m_admin);
        QCOMPARE(dismissed.status, 200);
        QCOMPARE(QString::fromStdString(answerJson(dismissed)["adminNote"].get<std::string>()), u"Not a fake"_qs);
        // The report is already dismissed, so a second attempt conflicts with its state and is
        // answered 409.
        QCOMPARE(m_session.call("POST", u"/api/admin/reports/%1/dismiss"_qs.arg(second), {}, m_admin).status, 409);
        const Json after =
            answerJson(m_session.call("GET", u"/api/admin/reports?status=PENDING&page=0&size=50"_qs, {}, m_admin));
        // Resolving and dismissing both take a report off the pending list: 2 pending at the start
        // leave 0, 5 leave 3.
        QCOMPARE(qint64(after["content"].size()), pending - 2);
        const Json statsAfter = answerJson(m_session.call("GET", u"/api/admin/reports/stats"_qs, {}, m_admin));
        QCOMPARE(statsAfter["pendingCount"].get<qint64>(), pending - 2);
        QCOMPARE(
            m_session.call("GET", u"/api/admin/reports?status=PENDING&page=0&size=50"_qs, {}, m_session.signIn("buyer"))
                .status,
            403);
        // A status outside the known ones is an error, not an empty list.
        QCOMPARE(m_session.call("GET", u"/api/admin/reports?status=LOST&page=0&size=50"_qs, {}, m_admin).status, 400);
    }
};

// Defines main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(SandboxAdminProductsTest)
#include "tst_sandbox_admin_products.moc"
