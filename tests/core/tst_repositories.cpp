/*
 * Drives the repository classes over real HTTP against a fake marketplace server living in the
 * same process. A test registers canned replies by method and path, asks its own
 * RepositoriesFixture for a repository, and runs the returned coroutine to its end with run() or,
 * where a failure is the point, with runTask(). It then checks the decoded value and often the
 * request the server recorded last, read back through lastQuery() and lastBody(). Because those
 * look at the latest request alone, they have to be read before the next call goes out. The
 * closing pair, failuresPassThrough_data() and failuresPassThrough(), sends one call per
 * repository into a refusal and into a broken body.
 */
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/data/repositories/admin_reports_repository.h"
#include "core/data/repositories/admin_storefront_home_repository.h"
#include "core/data/repositories/betting_repository.h"
#include "core/data/repositories/customer_issue_repository.h"
#include "core/data/repositories/knowledge_repository.h"
#include "core/data/repositories/product_repository.h"
#include "core/data/repositories/storefront_home_repository.h"
#include "core/data/repositories/wallet_repository.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api/admin_exchange_rate_range_api.h"
#include "porlu/api/api/admin_storefront_homes_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/knowledge_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/promo_codes_api.h"
#include "porlu/api/api/storefront_home_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include <nlohmann/json.hpp>

#include <QTest>
#include <QUrlQuery>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
namespace api = porlu::api;

namespace {

// Every endpoint class the repositories use, over one client of the fake server.
struct RepositoriesFixture {
    // Declaration order matters here: members are initialised from top to bottom, so the server
    // exists before the client asks it for baseUrl(), and the client exists before the endpoint
    // classes receive it. Destruction runs in reverse, with the server going last.
    FakeMarketplaceServer server;
    api::ApiClient client{server.baseUrl()};
    api::StorefrontHomeApi storefrontHomeApi{client};
    api::AdminStorefrontHomesApi adminStorefrontHomesApi{client};
    api::AuthApi authApi{client};
    api::DefaultApi defaultApi{client};
    api::KnowledgeApi knowledgeApi{client};
    api::BettingMarketsApi bettingMarketsApi{client};
    api::BettingApi bettingApi{client};
    api::PromoCodesApi promoCodesApi{client};
    api::ProductsApi productsApi{client};
    api::AdminExchangeRateRangeApi adminExchangeRateRangeApi{client};

    // Each call builds a new repository owned by the caller, while the endpoint object it works on
    // stays in the fixture. A repository must therefore not be used after its fixture is gone.
    std::unique_ptr<StorefrontHomeRepository> storefrontHome()
    {
        return StorefrontHomeRepository::create(storefrontHomeApi);
    }
    std::unique_ptr<AdminStorefrontHomeRepository> adminStorefrontHome()
    {
        return AdminStorefrontHomeRepository::create(adminStorefrontHomesApi);
    }
    std::unique_ptr<WalletRepository> wallet() { return WalletRepository::create(authApi, defaultApi); }
    std::unique_ptr<CustomerIssueRepository> customerIssues() { return CustomerIssueRepository::create(defaultApi); }
    std::unique_ptr<AdminReportsRepository> adminReports() { return AdminReportsRepository::create(defaultApi); }
    std::unique_ptr<KnowledgeRepository> knowledge() { return KnowledgeRepository::create(knowledgeApi); }
    std::unique_ptr<BettingRepository> betting() { return BettingRepository::create(bettingMarketsApi, bettingApi); }
    std::unique_ptr<AdminPromoCodeRepository> promoCodes() { return AdminPromoCodeRepository::create(promoCodesApi); }
    std::unique_ptr<ProductRepository> products() { return ProductRepository::create(productsApi); }
    std::unique_ptr<AdminExchangeRateRangeRepository> exchangeRateRanges()
    {
        return AdminExchangeRateRangeRepository::create(adminExchangeRateRangeApi);
    }

    // Holds the raw query of the latest request, still percent-encoded; QUrlQuery splits it into
    // items, and how far a value is decoded is chosen at queryItemValue().
    QUrlQuery lastQuery() const { return QUrlQuery(QString::fromUtf8(server.lastRequest().query)); }
    // Call it after a request that carried JSON: parse() throws on an empty body. The ordered
    // variant keeps the keys in the order they were sent.
    nlohmann::ordered_json lastBody() const
    {
        return nlohmann::ordered_json::parse(server.lastRequest().body.toStdString());
    }
};

// Gives back the plain value so that a test can compare it in one expression. A failed call ends
// the whole test program through qFatal, not just the current test, so a call that is expected to
// fail goes to runTask() directly.
template<class T>
T run(QCoro::Task<T> task)
{
    auto outcome = porlu::test::runTask(std::move(task));
    if (!outcome.ok())
        qFatal("repository call failed: %s", qPrintable(outcome.errorText()));
    // The outcome is local, so its value is moved out instead of copied.
    return std::move(*outcome.value);
}

// Awaits the task and drops its value, which brings calls with different result types to the one
// type Task<void>. There is no catch, so an exception from the repository passes on to whoever
// awaits the result. The task is a by-value parameter and thus lives in the coroutine frame for as
// long as it is awaited.
template<class T>
QCoro::Task<void> repositoriesDiscard(QCoro::Task<T> task)
{
    co_await task;
}

// One full record used in two shapes: spliced into the content array of a search reply and sent
// alone as the reply for the caller's own code.
const QByteArray kPromoCode =
    R"({"code":"SAVE10","name":"Save","status":"APPROVED","applicantId":4,"totalRegisteredUsers":0,)"
    R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})";

} // namespace

// Qt Test runs the private slots as tests and calls a slot named x_data first to get the rows for
// x. Each test body, and so each row, makes its own fixture, which keeps replies and recorded
// requests from leaking between them.
class TestRepositories : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storefrontHome()
    {
        RepositoriesFixture f;
        auto repository = f.storefrontHome();
        // The field names differ by direction: the draft is sent as "html" but comes back as
        // "draftHtml", so both sides are checked.
        f.server.onJson("PUT", "/stores/my-storefront-home/draft", R"({"sellerId":3,"draftHtml":"<p>x</p>"})");
        const auto saved = run(repository->saveDraft(u"<p>x</p>"_qs));
        QVERIFY(saved);
        QCOMPARE(saved->draftHtml, std::optional<QString>(u"<p>x</p>"_qs));
        QCOMPARE(f.lastBody()["html"].get<std::string>(), std::string("<p>x</p>"));

        // A 200 with no body at all stands for a seller without a home; the repository reports it
        // as nullopt and not as a parsing failure.
        f.server.on("GET", "/stores/my-storefront-home", CannedReply{200, QByteArray()});
        QCOMPARE(run(repository->getMyHome()), std::nullopt);

        f.server.onJson("GET", "/storefront/home/42", R"({"sellerId":42})");
        QVERIFY(run(repository->getPublished(42)));
        QCOMPARE(f.server.lastRequest().path, QByteArray("/storefront/home/42"));

        f.server.onJson("POST", "/stores/my-storefront-home/submit-review", R"({"sellerId":3})");
        QVERIFY(run(repository->submitReview()));
    }

    void adminStorefrontHome()
    {
        RepositoriesFixture f;
        auto repository = f.adminStorefrontHome();
        f.server.on("GET", "/admin/storefront-homes/reviewing", CannedReply{200, QByteArray()});
        QVERIFY(run(repository->listReviewing()).isEmpty());
        // Registering the same method and path again replaces the earlier reply, so the same call
        // goes from an empty list to two entries.
        f.server.onJson("GET", "/admin/storefront-homes/reviewing", R"([{"sellerId":1},{"sellerId":2}])");
        QCOMPARE(run(repository->listReviewing()).size(), 2);
        f.server.onJson("POST", "/admin/storefront-homes/7/reject", R"({"sellerId":7})");
        QVERIFY(run(repository->reject(7, u"tidy up"_qs)));
        // The note given to reject() travels in the JSON body under "reviewNote"; compare
        // dismissReport(), whose note goes into the query.
        QCOMPARE(f.lastBody()["reviewNote"].get<std::string>(), std::string("tidy up"));
    }

    // An integer 12 must read as 12.0 just as 12.5 reads as 12.5. A record without a balance and
    // an empty reply both give no value, which is different from a balance of 0; the 0.0 in those
    // two rows is filler that is not compared.
    void walletBalance_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasBalance");
        QTest::addColumn<double>("balance");
        QTest::newRow("decimal") << QByteArray(R"({"id":1,"balance":12.5})") << true << 12.5;
        QTest::newRow("integer") << QByteArray(R"({"id":1,"balance":12})") << true << 12.0;
        QTest::newRow("no balance") << QByteArray(R"({"id":1})") << false << 0.0;
        QTest::newRow("no body") << QByteArray() << false << 0.0;
    }
    void walletBalance()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, hasBalance);
        QFETCH(double, balance);
        RepositoriesFixture f;
        f.server.on("GET", "/auth/me", CannedReply{200, body});
        const std::optional<double> result = run(f.wallet()->getBalance());
        QCOMPARE(result.has_value(), hasBalance);
        // An empty optional must not be dereferenced, so the number is compared only in rows that
        // expect one.
        if (hasBalance)
            QCOMPARE(*result, balance);
    }

    void walletDeposits()
    {
        RepositoriesFixture f;
        auto repository = f.wallet();
        // A 204 without body or content type means that no deposit is pending, which is a normal
        // answer and not an error.
        f.server.on("GET", "/recharge/pending", CannedReply{204, QByteArray(), QByteArray()});
        QCOMPARE(run(repository->getPendingRecharge()), std::nullopt);
        // The cancel reads only the status: a record in a state the client does not know yet still succeeds.
        f.server.onJson(
            "POST", "/recharge/r%201/cancel",
            R"({"id":"r 1","userId":3,"amount":10,"currency":"USDT","status":"CANCELLED","protocolEnum":"TRC20",)"
            R"("expireTime":"2026-01-01T00:00:00Z"})");
        // runTask() is enough because the outcome alone counts here, not a value. The id "r 1"
        // holds a space on purpose: it has to arrive as the single path segment r%201.
        QVERIFY(porlu::test::runTask(repository->cancelRecharge(u"r 1"_qs)).ok());
        QCOMPARE(f.server.lastRequest().path, QByteArray("/recharge/r%201/cancel"));
        QVERIFY(!f.server.lastRequest().hasQuery); // no remark
        // The same route now refuses. The server's own message has to come through in the error
        // text, since that is what can tell a user why the cancel failed.
        f.server.on("POST", "/recharge/r%201/cancel",
                    CannedReply{400, R"({"code":"NOT_FOUND","message":"No pending deposit"})", "application/json"});
        const auto refused = porlu::test::runTask(repository->cancelRecharge(u"r 1"_qs));
        QVERIFY(!refused.ok());
        QVERIFY(refused.errorText().contains(u"No pending deposit"_qs));
    }

    void customerIssues()
    {
        RepositoriesFixture f;
        auto repository = f.customerIssues();
        f.server.onJson("POST", "/customer-issues/I-9/reply", R"({"id":"I-9"})");
        api::ReplyIssueParam reply;
        reply.reply = u"thanks"_qs;
        QVERIFY(run(repository->replyIssue(u"I-9"_qs, reply)));
        QCOMPARE(f.lastBody()["reply"].get<std::string>(), std::string("thanks"));
        // The search reply is a page object, and the repository hands back the page itself, unlike
        // listByStatus() or getActiveMarkets(), which hand back just the list from its content.
        f.server.onJson("POST", "/customer-issues/search", R"({"content":[{"id":"a"},{"id":"b"}]})");
        const auto page = run(repository->searchIssues(api::IssueSearchParam()));
        QVERIFY(page);
        QCOMPARE(page->content.size(), 2);
    }

    void adminReports()
    {
        RepositoriesFixture f;
        auto repository = f.adminReports();
        f.server.onJson(
            "GET", "/admin/reports",
            R"({"content":[{"id":1,"productId":2,"reporterId":3,"reasonCategory":"SCAM","status":"PENDING"}],"totalElements":1})");
        // The arguments are page, size and status. Page 0 is checked below as well, because a zero
        // that was taken for "not set" would drop out of the query.
        const auto reports = run(repository->listByStatus(0, 50, u"PENDING"_qs));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(f.lastQuery().queryItemValue(u"status"_qs), u"PENDING"_qs);
        QCOMPARE(f.lastQuery().queryItemValue(u"page"_qs), u"0"_qs);
        QCOMPARE(f.lastQuery().queryItemValue(u"size"_qs), u"50"_qs);
        // An empty reply becomes an empty list, so callers need no separate case for it.
        f.server.on("GET", "/admin/reports", CannedReply{200, QByteArray()});
        QVERIFY(run(repository->listByStatus(0, 50, u"PENDING"_qs)).isEmpty());
        f.server.onJson("POST", "/admin/reports/4/dismiss",
                        R"({"id":4,"productId":2,"reporterId":3,"reasonCategory":"SCAM","status":"RESOLVED"})");
        QVERIFY(run(repository->dismissReport(4, u"fine"_qs)));
        QCOMPARE(f.lastQuery().queryItemValue(u"adminNote"_qs), u"fine"_qs);
        // Compares addresses, not contents: the repository must expose the very endpoint object it
        // was created with, not a copy.
        QCOMPARE(&repository->defaultApi(), &f.defaultApi);
    }

    // No keyword and an empty keyword both have to choose the plain list; a keyword with text goes
    // to the search path. The third row uses non-ASCII text so that the encoding of the query is
    // tested too.
    void knowledgeListsOrSearches_data()
    {
        QTest::addColumn<QString>("keyword"); // "-" for none
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("none") << u"-"_qs << QByteArray("/admin/knowledge");
        QTest::newRow("empty") << QString() << QByteArray("/admin/knowledge");
        QTest::newRow("keyword") << u"退款"_qs << QByteArray("/admin/knowledge/search");
    }
    void knowledgeListsOrSearches()
    {
        QFETCH(QString, keyword);
        QFETCH(QByteArray, path);
        RepositoriesFixture f;
        const QByteArray envelope = R"({"success":true,"data":[{"id":"k1","title":"Refunds"}]})";
        // Both routes return the same envelope, so the entries cannot show which one was called.
        // The recorded path decides that.
        f.server.onJson("GET", "/admin/knowledge", envelope);
        f.server.onJson("GET", "/admin/knowledge/search", envelope);
        // The column type is QString, which has no value for "absent", so "-" is turned into
        // nullopt here while an empty string stays a present but empty keyword.
        const std::optional<QString> word = keyword == u"-" ? std::nullopt : std::optional<QString>(keyword);
        const auto entries = run(f.knowledge()->listKnowledge(word));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.constFirst().title, std::optional<QString>(u"Refunds"_qs));
        QCOMPARE(f.server.lastRequest().path, path);
        // FullyDecoded undoes the percent-encoding of the UTF-8 bytes, which makes the value
        // comparable with the original keyword.
        if (path.endsWith("search"))
            QCOMPARE(f.lastQuery().queryItemValue(u"q"_qs, QUrl::FullyDecoded), keyword);
    }

    // The envelope is unwrapped without reading `success`; what is missing becomes empty or 0.
    void knowledgeEnvelopes_data()
    {
        // The entries column belongs to the list call and count to the counting call. For example,
        // the row "data" expects 2 entries from the list and, from a separate reply without data,
        // a count of 0.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("entries");
        QTest::addColumn<qint64>("count");
        QTest::newRow("data") << QByteArray(R"({"success":true,"data":[{"id":"a"},{"id":"b"}]})") << 2 << qint64(0);
        QTest::newRow("refusal still unwrapped")
            << QByteArray(R"({"success":false,"data":[{"id":"a"}]})") << 1 << qint64(0);
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 0 << qint64(0);
        QTest::newRow("null data") << QByteArray(R"({"success":true,"data":null})") << 0 << qint64(0);
        QTest::newRow("no body") << QByteArray() << 0 << qint64(0);
        QTest::newRow("count") << QByteArray(R"({"success":true,"data":7})") << 0 << qint64(7);
    }
    void knowledgeEnvelopes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, entries);
        QFETCH(qint64, count);
        RepositoriesFixture f;
        auto repository = f.knowledge();
        // In the "count" row data is the number 7 and not a list, so the list call is left out for
        // it.
        if (count == 0) {
            f.server.on("GET", "/admin/knowledge/pending", CannedReply{200, body});
            QCOMPARE(run(repository->listPending(u"PENDING"_qs)).size(), entries);
            QCOMPARE(f.lastQuery().queryItemValue(u"status"_qs), u"PENDING"_qs);
        }
        // Rows made for the list give the counting call "{}" instead of their own body; the
        // missing data must then read as 0.
        f.server.on("GET", "/admin/knowledge/pending/count", CannedReply{200, count ? body : QByteArray("{}")});
        QCOMPARE(run(repository->countPending()), count);
    }

    void betting()
    {
        RepositoriesFixture f;
        auto repository = f.betting();
        f.server.onJson(
            "GET", "/markets/active",
            R"({"content":[{"id":1,"title":"Rain?","type":"BINARY","status":"OPEN","creatorId":5,"options":[]}]})");
        const auto markets = run(repository->getActiveMarkets(0, 50));
        QCOMPARE(markets.size(), 1);
        QCOMPARE(markets.constFirst().title, u"Rain?"_qs);
        QCOMPARE(f.lastQuery().queryItemValue(u"size"_qs), u"50"_qs);
        // Routes are matched without the query: this one registration answers both getMyBets()
        // calls below, with and without a status.
        f.server.on("GET", "/bets/my", CannedReply{200, QByteArray()});
        QVERIFY(run(repository->getMyBets(0, 100, std::nullopt)).isEmpty());
        // Without a status the item has to be absent altogether, not sent empty, which a server
        // could take for a filter.
        QVERIFY(!f.lastQuery().hasQueryItem(u"status"_qs));
        QCOMPARE(f.lastQuery().queryItemValue(u"size"_qs), u"100"_qs);
        QVERIFY(run(repository->getMyBets(0, 100, u"WON"_qs)).isEmpty());
        QCOMPARE(f.lastQuery().queryItemValue(u"status"_qs), u"WON"_qs);
    }

    void promoCodes()
    {
        RepositoriesFixture f;
        auto repository = f.promoCodes();
        f.server.onJson("GET", "/promo-codes/search", R"({"content":[)" + kPromoCode + "]}");
        // The record comes back as APPROVED although PENDING was asked for, and it is still
        // expected in the result: the filter is the server's work, and the repository does not
        // sift the reply again.
        const auto codes = run(repository->searchPromoCodes(u"PENDING"_qs));
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.constFirst().code, u"SAVE10"_qs);
        // The whole query is decoded and searched as text, so the checks for "page" and "100" do
        // not depend on how the paging values are packed into items.
        const QString query = QUrl::fromPercentEncoding(f.server.lastRequest().query);
        QVERIFY2(query.contains(u"status=PENDING"_qs), qPrintable(query));
        QVERIFY2(query.contains(u"page"_qs) && query.contains(u"100"_qs), qPrintable(query));
        f.server.on("DELETE", "/promo-codes/SAVE10", CannedReply{200, QByteArray()});
        // The reply has no body, and the delete must still succeed; the method is then checked
        // because the path alone would not show that a delete was sent.
        VERIFY_TASK(repository->deletePromoCode(u"SAVE10"_qs));
        QCOMPARE(f.server.lastRequest().method, QByteArray("DELETE"));
        f.server.onJson("GET", "/promo-codes/my-promo-code", kPromoCode);
        QCOMPARE(run(repository->getMyPromoCode())->name, u"Save"_qs);
    }

    void hotKeywords()
    {
        RepositoriesFixture f;
        // Five entries leave two suggestions. "Phone" stays; "phone " is the same word once
        // trimmed and compared without case; an empty sampleQuery falls back to the keyword
        // "Case"; the blank keyword and the empty object have no text and drop out.
        f.server.onJson("GET", "/products/hot-keywords",
                        R"([{"sampleQuery":"Phone"},{"sampleQuery":"phone "},{"sampleQuery":"","keyword":"Case"},)"
                        R"({"keyword":"  "},{}])");
        const auto suggestions = run(f.products()->listHotKeywords());
        QCOMPARE(suggestions.size(), 2);
        // The outer parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE(suggestions.at(0), (ProductHotKeywordSuggestion{u"Phone"_qs, u"Phone"_qs}));
        QCOMPARE(suggestions.at(1), (ProductHotKeywordSuggestion{u"Case"_qs, u"Case"_qs}));
        // The caller passes no limit, so the 10 in the query is the repository's default.
        QCOMPARE(f.lastQuery().queryItemValue(u"limit"_qs), u"10"_qs);
        f.server.on("GET", "/products/hot-keywords", CannedReply{200, QByteArray()});
        QVERIFY(run(f.products()->listHotKeywords()).isEmpty());
    }

    void exchangeRateRanges()
    {
        RepositoriesFixture f;
        auto repository = f.exchangeRateRanges();
        // Reading the ranges is a POST, so the reply must be registered under that method for the
        // call to find it.
        f.server.onJson("POST", "/admin/exchange-rate-range/all", R"([{"id":1,"currency":"TWD","minRate":30.1}])");
        const auto ranges = run(repository->getAllRanges());
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges.constFirst().currency, std::optional<QString>(u"TWD"_qs));
        f.server.on("POST", "/admin/exchange-rate-range/all", CannedReply{200, QByteArray()});
        QVERIFY(run(repository->getAllRanges()).isEmpty());
    }

    // Repositories catch nothing: a refusal and a malformed body reach the caller.
    void failuresPassThrough_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The first number of each tuple selects the call in the switch of failuresPassThrough(),
        // so a route and its case have to change together. Ten routes with two rows each make
        // twenty rows.
        const QList<std::tuple<int, QByteArray, QByteArray>> routes{{0, "GET", "/stores/my-storefront-home"},
                                                                    {1, "GET", "/admin/storefront-homes/reviewing"},
                                                                    {2, "GET", "/auth/me"},
                                                                    {3, "GET", "/customer-issues/I-1"},
                                                                    {4, "GET", "/admin/reports"},
                                                                    {5, "GET", "/admin/knowledge/count"},
                                                                    {6, "GET", "/markets/active"},
                                                                    {7, "GET", "/promo-codes/search"},
                                                                    {8, "GET", "/products/hot-keywords"},
                                                                    {9, "POST", "/admin/exchange-rate-range/all"}};
        for (const auto &[operation, method, path] : routes) {
            // Row names come from the path, which is different for each route. The first row is a
            // refusal with a well-formed body; the second is a 200 whose JSON breaks off inside a
            // key, so the status looks fine and the decoding has to fail.
            QTest::addRow("%s refused", path.constData()) << operation << method << path << 403 << QByteArray("{}");
            QTest::addRow("%s malformed", path.constData()) << operation << method << path << 200 << QByteArray("{\"x");
        }
    }
    void failuresPassThrough()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        RepositoriesFixture f;
        f.server.on(method, path, CannedReply{status, body});
        // The lambda is called on the spot and has no co_await of its own: it is a plain function
        // that returns the task made by repositoriesDiscard(). Operation 9 falls to the default
        // case.
        QCoro::Task<void> call = [&]() -> QCoro::Task<void> {
            switch (operation) {
            case 0: return repositoriesDiscard(f.storefrontHome()->getMyHome());
            case 1: return repositoriesDiscard(f.adminStorefrontHome()->listReviewing());
            case 2: return repositoriesDiscard(f.wallet()->getBalance());
            case 3: return repositoriesDiscard(f.customerIssues()->getIssue(u"I-1"_qs));
            case 4: return repositoriesDiscard(f.adminReports()->listByStatus(0, 50, u"PENDING"_qs));
            case 5: return repositoriesDiscard(f.knowledge()->countKnowledge());
            case 6: return repositoriesDiscard(f.betting()->getActiveMarkets(0, 50));
            case 7: return repositoriesDiscard(f.promoCodes()->searchPromoCodes(std::nullopt));
            case 8: return repositoriesDiscard(f.products()->listHotKeywords());
            default: return repositoriesDiscard(f.exchangeRateRanges()->getAllRanges());
            }
        }();
        const auto outcome = porlu::test::runTask(std::move(call));
        // Checked before failed() so that a call that hangs is reported differently from one that
        // swallowed its error.
        QVERIFY(outcome.finished);
        QVERIFY2(outcome.failed(), "the failure was swallowed");
        // Only a refusal carries an HTTP status, and it must arrive as an ApiException with that
        // same 403. For the malformed rows any failure will do, whatever its type.
        if (status != 200) {
            QVERIFY(outcome.failedWith<api::ApiException>());
            QCOMPARE(outcome.errorAs<api::ApiException>()->code(), status);
        }
        // Exactly one request: a failure must not lead to a silent second try.
        QCOMPARE(f.server.requests().size(), 1);
    }
};

// Builds a main() around QCoreApplication, so the tests need no display. The generated moc code is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRepositories)
#include "tst_repositories.moc"
