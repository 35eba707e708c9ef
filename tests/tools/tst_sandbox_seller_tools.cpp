// The sandbox's seller tools over loopback HTTP: marking one or all of one's own notifications read and
// deleting one, each change pushing NOTIFICATION, another account's notices untouched; the store's analytics
// as the program decodes them, computed from the seed's orders and products; the search of the reviews of
// the seller's products, a buyer's new review among them; and a stored reply.
#include "sandbox_test_support.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/model/page_notification_response_dto.h"
#include "porlu/api/model/page_review.h"
#include "porlu/api/model/store_analytics_dto.h"
#include "test_paths.h"

#include <QFile>
#include <QHash>
#include <QTest>

#include <cmath>
#include <limits>
#include <tuple>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// A file that can't be opened and one that doesn't parse both give a null Json. Looping over null
// runs zero times, so a caller has to check that it counted something before it trusts its sums.
Json readToolsSeed(const char *name)
{
    QFile file((porlu::test::sandboxSeedDir() + u'/') + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return porlu::api::tryParseJson(file.readAll()).value_or(Json());
}

// Keeps the page's order, so comparing the result with a list of ids checks the sorting as well as
// the filtering.
QList<qint64> reviewIds(const porlu::api::PageReview &page)
{
    QList<qint64> ids;
    for (const auto &review : page.content)
        ids << review.id;
    return ids;
}

} // namespace

// Every test function, and every row of a data-driven one, gets its own started session from
// init(), so a test may mark, delete, cancel or reply without putting anything back. The expected
// ids and counts are those of the seed.
class SandboxSellerToolsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The three tokens belong to the running session and are fetched again before each test. In
    // the checks below the seller is user 1002 and the second seller user 1005.
    QString m_seller;
    QString m_seller2;
    QString m_buyer;
    // The marketplace's log lines since the current test began; noticeEvents() counts the pushed
    // events in it.
    QStringList m_log;

    // Pages count from 1 here, while the review search counts from 0. A refused request and an
    // undecodable answer both come back as an empty list, so a test that depends on the content
    // should compare the size too.
    QList<porlu::api::NotificationResponseDTO> notices(const QString &token)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/notifications/list?page=1&size=10"_qs, {}, token);
        if (answer.status != 200)
            return {};
        const auto page = porlu::api::PageNotificationResponseDTO::fromJson(answer.json());
        return page ? page->content : QList<porlu::api::NotificationResponseDTO>();
    }

    // Looks through the one page of ten that notices() fetches. An empty result means the notice
    // is not on it or the request failed; a record without an id matches nothing.
    std::optional<porlu::api::NotificationResponseDTO> notice(const QString &token, qint64 id)
    {
        for (const auto &record : notices(token)) {
            if (record.id == id)
                return record;
        }
        return std::nullopt;
    }

    // Counts by substring over the whole test so far, so the numbers add up from call to call. The
    // space after the id closes it: without it, user 1002 would also match a line for user 10021.
    int noticeEvents(qint64 userId) const
    {
        return int(m_log.filter(u"event NOTIFICATION for user %1 "_qs.arg(userId)).size());
    }

    // Takes the raw body so that each test can leave out or set the filters it needs. Any status
    // but 200 gives nothing, so an empty page and a refusal stay distinguishable.
    std::optional<porlu::api::PageReview> searchReviews(const QString &token, const QByteArray &body)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/reviews/search"_qs, body, token);
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::PageReview::fromJson(answer.json());
    }

    std::optional<porlu::api::StoreAnalyticsDTO> analytics(const QString &token)
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/stores/analytics"_qs, {}, token);
        if (answer.status != 200)
            return std::nullopt;
        return porlu::api::StoreAnalyticsDTO::fromJson(answer.json());
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        // A failed check in init() makes Qt Test skip the test function, so no test runs against a
        // session that did not start.
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_log.clear();
        // Connected again before every test. The exact event counts below rely on one live
        // connection: if an earlier test's marketplace still sent its lines here, each would be
        // logged twice.
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [this](const QString &line) { m_log << line; });
        m_seller = m_session.signIn("seller");
        m_seller2 = m_session.signIn("seller2");
        m_buyer = m_session.signIn("buyer");
        // An empty token is what the tests pass to make an unsigned call, so a failed sign-in
        // would otherwise show up later as puzzling 401 answers.
        QVERIFY(!m_seller.isEmpty() && !m_seller2.isEmpty() && !m_buyer.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void theSeededSellerHasReadAndUnreadNotices()
    {
        const auto list = notices(m_seller);
        QCOMPARE(list.size(), 8);
        // The welcome notice first, then the seeded ones, newest first.
        QCOMPARE(list.first().type, porlu::api::NotificationResponseDTOTypeEnum::SYSTEM);
        QCOMPARE(list.first().isRead, std::optional(false));
        QList<qint64> ids;
        // Starts at 1 to skip the welcome notice, whose id is not pinned down here. A missing id
        // becomes 0, which is not among the expected ones. As the list runs newest first, 9001 is
        // the newest seeded notice.
        for (qsizetype i = 1; i < list.size(); ++i)
            ids << list[i].id.value_or(0);
        QCOMPARE(ids, (QList<qint64>{9001, 9002, 9003, 9004, 9005, 9006, 9007}));
        QCOMPARE(notices(m_seller2).size(), 2);
        // The buyer's welcome and its four seeded notices of the message centre.
        QCOMPARE(notices(m_buyer).size(), 5);
    }

    void markingOnesOwnNoticeRead()
    {
        // The starting state is checked first, so that the later true can be put down to the call.
        QCOMPARE(notice(m_seller, 9001)->isRead, std::optional(false));
        const SandboxAnswer marked = m_session.call("POST", u"/api/notifications/9001/read"_qs, {}, m_seller);
        QCOMPARE(marked.status, 200);
        const auto read = notice(m_seller, 9001);
        QCOMPARE(read->isRead, std::optional(true));
        QCOMPARE(read->status, porlu::api::NotificationResponseDTOStatusEnum::READ);
        QVERIFY(read->readAt);
        QCOMPARE(noticeEvents(1002), 1);
        // Marking it again is no error, and still tells the account's streams.
        QCOMPARE(m_session.call("POST", u"/api/notifications/9001/read"_qs, {}, m_seller).status, 200);
        QCOMPARE(noticeEvents(1002), 2);
    }

    // Both routes aim at notice 9101, which belongs to the second seller, and go through the same
    // checks.
    void anotherAccountsNoticesStayAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("mark") << QByteArray("POST") << u"/api/notifications/9101/read"_qs;
        QTest::newRow("delete") << QByteArray("DELETE") << u"/api/notifications/9101"_qs;
    }
    void anotherAccountsNoticesStayAsTheyAre()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        const SandboxAnswer refused = m_session.call(method, path, {}, m_seller);
        // The answer is 404 rather than 403, the same status as for a notice that has been
        // deleted.
        QCOMPARE(refused.status, 404);
        QCOMPARE(refused.code(), u"NOTIFICATION_NOT_FOUND"_qs);
        const auto untouched = notice(m_seller2, 9101);
        QVERIFY(untouched);
        QCOMPARE(untouched->isRead, std::optional(false));
        // The owner's streams must stay silent too, as a refused call changes nothing there.
        QCOMPARE(noticeEvents(1005), 0);
        QCOMPARE(m_session.call(method, path, {}, {}).status, 401);
    }

    void markingAllReadTouchesOnlyOnesOwn()
    {
        QCOMPARE(m_session.call("POST", u"/api/notifications/read-all"_qs, {}, m_seller).status, 200);
        for (const auto &record : notices(m_seller))
            QCOMPARE(record.isRead, std::optional(true));
        QCOMPARE(notice(m_seller2, 9101)->isRead, std::optional(false));
        // One event covers the whole call, however many notices it marked.
        QCOMPARE(noticeEvents(1002), 1);
        QCOMPARE(m_session.call("POST", u"/api/notifications/read-all"_qs, {}, {}).status, 401);
    }

    void deletingOnesOwnNotice()
    {
        QCOMPARE(m_session.call("DELETE", u"/api/notifications/9002"_qs, {}, m_seller).status, 200);
        QVERIFY(!notice(m_seller, 9002));
        QCOMPARE(notices(m_seller).size(), 7);
        // Counted before the two refused calls that follow: a second delete finds nothing and
        // gives 404, and an id that is not a number gives 400.
        QCOMPARE(noticeEvents(1002), 1);
        QCOMPARE(m_session.call("DELETE", u"/api/notifications/9002"_qs, {}, m_seller).status, 404);
        QCOMPARE(m_session.call("DELETE", u"/api/notifications/abc"_qs, {}, m_seller).status, 400);
    }

    void theAnalyticsDecodeAsTheProgramsRecord()
    {
        const auto record = analytics(m_seller);
        // The three groups are optional, and everything below dereferences them, so this has to
        // come first.
        QVERIFY(record && record->salesStats && record->productStats && record->customerStats);
        // What the seed gives the seller: sales over the orders neither cancelled nor refunded.
        const Json orders = readToolsSeed("orders.json");
        // The expected figures are worked out from the seed rather than written down, so they
        // follow the seed's orders when those change.
        double sales = 0;
        qint64 counted = 0;
        QHash<qint64, int> perBuyer;
        for (const Json &order : orders) {
            const std::string status = order.value("status", std::string());
            // The prefix takes in every status that begins with CANCELLED, not just the bare word.
            // An order without a sellerId reads as 0 and is skipped.
            if (order.value("sellerId", 0) != 1002 || status.starts_with("CANCELLED") || status == "REFUNDED")
                continue;
            ++counted;
            sales += order.value("orderAmount", 0.0);
            // A buyer seen for the first time starts at 0 in the hash, so this counts orders per
            // buyer.
            ++perBuyer[order.value("buyerId", qint64(0))];
        }
        // Fails when the seed could not be read, and keeps the division by counted below from
        // dividing by zero.
        QVERIFY(counted > 0);
        QCOMPARE(record->salesStats->totalOrders, std::optional(counted));
        // Sums of doubles are compared within half a hundredth, which leaves room for rounding to
        // two decimals.
        QVERIFY(std::abs(*record->salesStats->totalSales - sales) < 0.005);
        QVERIFY(std::abs(*record->salesStats->averageOrderValue - sales / double(counted)) < 0.005);
        QCOMPARE(record->salesStats->totalSalesByCurrency.size(), qsizetype(1));
        qint64 products = 0;
        qint64 active = 0;
        for (const Json &product : readToolsSeed("products.json")) {
            // A deleted product is no longer one of the store's.
            if (product.value("sellerId", 0) != 1002 || product.value("status", std::string()) == "DELETED")
                continue;
            ++products;
            if (product.value("status", std::string()) == "ON_SALE")
                ++active;
        }
        QCOMPARE(record->productStats->totalProducts, std::optional(products));
        QCOMPARE(record->productStats->activeProducts, std::optional(active));
        // Inactive means every remaining status but ON_SALE; deleted products were already left
        // out of both counts.
        QCOMPARE(record->productStats->inactiveProducts, std::optional(products - active));
        QVERIFY(*record->productStats->averageRating > 0 && *record->productStats->averageRating <= 5);
        qint64 once = 0;
        qint64 again = 0;
        // The conditional yields one of the two counters itself, which is then incremented. Buyers
        // with 1, 3 and 1 orders would give once = 2 and again = 1.
        for (int count : std::as_const(perBuyer))
            ++(count > 1 ? again : once);
        QCOMPARE(record->customerStats->newCustomers, std::optional(once));
        QCOMPARE(record->customerStats->returningCustomers, std::optional(again));
        // Divided by the number of distinct buyers, unlike the average order value, which divides
        // by orders.
        QVERIFY(std::abs(*record->customerStats->averageCustomerValue - sales / double(perBuyer.size())) < 0.005);
    }

    // The products that sold most over the same orders, ranked by units: the page shows them
    // rather than "No product data".
    void theAnalyticsRankTheProductsThatSold()
    {
        const Json record = m_session.call("GET", u"/api/stores/analytics"_qs, {}, m_seller).json();
        // The record is const, and operator[] on a const Json must not be given a missing key,
        // hence the contains() check before it.
        QVERIFY(record.contains("topProducts") && record["topProducts"].is_array());
        const Json &ranked = record["topProducts"];
        QVERIFY(!ranked.empty());
        QVERIFY(ranked.size() <= 5);
        // Starting from the largest value lets the first entry pass. Equal neighbours are allowed:
        // units of 5, 5, 2 pass, while 2, 5 fails at the second entry.
        qint64 previous = std::numeric_limits<qint64>::max();
        double revenue = 0;
        for (const Json &entry : ranked) {
            QVERIFY(entry["name"].is_string() && !entry["name"].get<std::string>().empty());
            const qint64 units = entry["sales"].get<qint64>();
            QVERIFY(units > 0 && units <= previous);
            previous = units;
            QVERIFY(entry["revenue"].get<double>() > 0);
            revenue += entry["revenue"].get<double>();
        }
        // Takings of some of the orders the sales count, never more.
        QVERIFY(revenue <= record["salesStats"]["totalSales"].get<double>() + 0.005);
    }

    void aCancelledOrderLeavesTheSales()
    {
        // The baseline comes from the same endpoint, so the test pins down the change alone: one
        // order fewer and 3.2 less in sales, the amount of order SO20261.
        const auto before = analytics(m_seller);
        QVERIFY(before);
        QCOMPARE(
            m_session.call("POST", u"/api/orders/cancel"_qs, R"({"orderId":"SO20261","reason":"r"})", m_buyer).status,
            200);
        const auto after = analytics(m_seller);
        QVERIFY(after);
        QCOMPARE(*after->salesStats->totalOrders, *before->salesStats->totalOrders - 1);
        QVERIFY(std::abs(*after->salesStats->totalSales - (*before->salesStats->totalSales - 3.2)) < 0.005);
    }

    void onlyASellerHasAnalytics()
    {
        // A signed-in account that is not a seller gets 403; a call without a token gets 401.
        QCOMPARE(m_session.call("GET", u"/api/stores/analytics"_qs, {}, m_buyer).status, 403);
        QCOMPARE(m_session.call("GET", u"/api/stores/analytics"_qs, {}, {}).status, 401);
        const auto other = analytics(m_seller2);
        QVERIFY(other && other->productStats);
        // Each seller's own catalogue.
        QVERIFY(other->productStats->totalProducts != analytics(m_seller)->productStats->totalProducts);
    }

    void theSearchFindsTheSellersReviews_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<qint64>>("ids");
        // A null filter counts as no filter: this body finds all five of the seller's reviews.
        const QByteArray all = R"({"page":0,"size":100,"keyword":null,"isReplied":null})";
        // The order is by age and not by id, which is why 4 comes after 2.
        QTest::newRow("the seller's, newest first") << QByteArray("seller") << all << QList<qint64>{5, 3, 2, 4, 1};
        QTest::newRow("another seller's") << QByteArray("seller2") << all << QList<qint64>{7, 6};
        // A buyer's search is still answered with 200 and an empty page, as the test requires a
        // decoded page in every row.
        QTest::newRow("a buyer is reviewed by none") << QByteArray("buyer") << all << QList<qint64>{};
        QTest::newRow("unreplied") << QByteArray("seller") << QByteArray(R"({"page":0,"size":100,"isReplied":false})")
                                   << QList<qint64>{5, 3, 2};
        QTest::newRow("four stars and up")
            << QByteArray("seller") << QByteArray(R"({"page":0,"size":100,"minRating":4})") << QList<qint64>{2, 4, 1};
        // Pages count from 0, so page 1 of size 2 skips 5 and 3 and returns 2 and 4.
        QTest::newRow("a second page of two")
            << QByteArray("seller") << QByteArray(R"({"page":1,"size":2})") << QList<qint64>{2, 4};
    }
    void theSearchFindsTheSellersReviews()
    {
        QFETCH(QByteArray, account);
        QFETCH(QByteArray, body);
        QFETCH(QList<qint64>, ids);
        const auto page = searchReviews(m_session.signIn(account), body);
        QVERIFY(page);
        QCOMPARE(reviewIds(*page), ids);
    }

    void aBadSearchIsRefused()
    {
        // A value of the wrong type is refused like a body that is not JSON at all; the last call
        // has a valid body and fails for want of a token.
        QCOMPARE(m_session.call("POST", u"/api/reviews/search"_qs, R"({"page":"first"})", m_seller).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/reviews/search"_qs, "not json", m_seller).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/reviews/search"_qs, "{}", {}).status, 401);
    }

    void aBuyersNewReviewJoinsTheSellers()
    {
        const SandboxAnswer created =
            m_session.call("POST", u"/api/reviews/create"_qs,
                           R"({"orderId":"SO20279","rating":3,"comment":"Fine","isAnonymous":true})", m_buyer);
        QCOMPARE(created.status, 200);
        const auto review = porlu::api::Review::fromJson(created.json());
        QVERIFY(review);
        // The seed's reviews of both sellers go up to id 7, so a larger id shows that a new record
        // was made.
        QVERIFY(review->id > 7);
        const auto page = searchReviews(m_seller, R"({"page":0,"size":100})");
        QVERIFY(page);
        // Newest first puts the new review at the top, and the seller's total goes from 5 to 6.
        QCOMPARE(page->content.first().id, review->id);
        QVERIFY(page->content.first().isAnonymous);
        QCOMPARE(page->totalElements, std::optional<qint64>(6));
    }

    // A seller has one rating: the store page, the seller's own store record and the reviews page read the
    // same reviews, before and after a new one.
    void aSellerHasOneRating()
    {
        // Reads all three sources afresh on each call, so it can run before and after the new
        // review. Missing figures become -1, while the average worked out here falls back to 0, so
        // a missing rating can't pass as equal. The average is right as long as all reviews fit
        // into the one page of 100, since the sum comes from the page and the count from the
        // total.
        const auto figures = [this] {
            const Json store = m_session.call("GET", u"/api/stores/1002"_qs).json();
            const Json mine = m_session.call("GET", u"/api/stores/my-store"_qs, {}, m_seller).json();
            const auto page = searchReviews(m_seller, R"({"page":0,"size":100})");
            double sum = 0;
            for (const auto &review : page ? page->content : QList<porlu::api::Review>())
                sum += double(review.rating);
            const qint64 count = page ? page->totalElements.value_or(-1) : -1;
            return std::tuple{store.value("rating", -1.0),
                              store.value("ratingCount", qint64(-1)),
                              mine.value("rating", -1.0),
                              mine.value("ratingCount", qint64(-1)),
                              count > 0 ? std::round(sum / double(count) * 100) / 100 : 0.0,
                              count};
        };
        const auto [storeRating, storeCount, myRating, myCount, reviewsRating, reviewsCount] = figures();
        QCOMPARE(reviewsCount, qint64(5));
        // Five reviews averaging 3.8 make 19 stars in all.
        QCOMPARE(reviewsRating, 3.8);
        QCOMPARE(storeRating, reviewsRating);
        QCOMPARE(storeCount, reviewsCount);
        QCOMPARE(myRating, reviewsRating);
        QCOMPARE(myCount, reviewsCount);

        QCOMPARE(m_session
                     .call("POST", u"/api/reviews/create"_qs,
                           R"({"orderId":"SO20279","rating":1,"comment":"Late","isAnonymous":false})", m_buyer)
                     .status,
                 200);
        const auto [storeAfter, storeCountAfter, myAfter, myCountAfter, reviewsAfter, reviewsCountAfter] = figures();
        QCOMPARE(reviewsCountAfter, qint64(6));
        // The one-star review makes it 20 stars over 6 reviews, 3.333..., which rounds to 3.33.
        QCOMPARE(reviewsAfter, 3.33);
        QCOMPARE(storeAfter, reviewsAfter);
        QCOMPARE(storeCountAfter, reviewsCountAfter);
        QCOMPARE(myAfter, reviewsAfter);
        QCOMPARE(myCountAfter, reviewsCountAfter);
    }

    void aReplyIsStored()
    {
        // The id parameter is repeated once per review. In the text, + stands for a space, %26 for
        // & and %21 for !; a bare & would end the parameter and cut the reply short.
        const QString path = u"/api/reviews/batch-reply?reviewIds=2&reviewIds=5&replyContent=Thanks+%26+welcome%21"_qs;
        QCOMPARE(m_session.call("POST", path, {}, m_seller).status, 200);
        const auto page = searchReviews(m_seller, R"({"page":0,"size":100})");
        QVERIFY(page);
        for (const auto &review : page->content) {
            if (review.id != 2 && review.id != 5)
                continue;
            QCOMPARE(review.sellerReply, std::optional<QString>(u"Thanks & welcome!"_qs));
            QVERIFY(review.isReplied);
            QVERIFY(review.repliedAt);
            QCOMPARE(review.repliedBy, std::optional<qint64>(1002));
        }
        // Of the unreplied 5, 3 and 2, just 3 is left, which shows that both replies were stored
        // and that no other review got one.
        const auto unreplied = searchReviews(m_seller, R"({"page":0,"size":100,"isReplied":false})");
        QCOMPARE(reviewIds(*unreplied), QList<qint64>{3});
    }

    void aReplyToAnotherSellersReviewStoresNothing()
    {
        // Review 2 is the seller's own and 7 is the other seller's. One foreign id refuses the
        // whole batch, so review 2 must still be unreplied afterwards.
        const SandboxAnswer refused = m_session.call(
            "POST", u"/api/reviews/batch-reply?reviewIds=2&reviewIds=7&replyContent=Mine"_qs, {}, m_seller);
        QCOMPARE(refused.status, 404);
        QCOMPARE(refused.code(), u"REVIEW_NOT_FOUND"_qs);
        const auto page = searchReviews(m_seller, R"({"page":0,"size":100,"isReplied":false})");
        QCOMPARE(reviewIds(*page), (QList<qint64>{5, 3, 2}));
        // The ids and the text are both required: leaving out either one gives 400.
        QCOMPARE(m_session.call("POST", u"/api/reviews/batch-reply?reviewIds=2"_qs, {}, m_seller).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/reviews/batch-reply?replyContent=x"_qs, {}, m_seller).status, 400);
        QCOMPARE(m_session.call("POST", u"/api/reviews/batch-reply?reviewIds=2&replyContent=x"_qs, {}, {}).status, 401);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in this .cpp, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(SandboxSellerToolsTest)
#include "tst_sandbox_seller_tools.moc"
