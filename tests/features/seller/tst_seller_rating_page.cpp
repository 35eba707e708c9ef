// The seller's reviews against the fake server: the one search and its body, the statistics over small sets,
// the seven local chips, the review cards (an anonymous one among them) built as they scroll into view and
// their times as received, the reply dialog and the reply request as the server receives it, and the failure
// views and toasts.
#include "seller_tools_test_support.h"

#include "features/seller/presentation/rating/seller_rating_page.h"
#include "features/seller/presentation/rating/seller_rating_views.h"

#include "api_barrier.h"

#include "core/async/detached_task.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/reviews_api.h"
#include "porlu/api/json.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::CannedReply;

namespace {

// Each path serves twice: to register the fake server's replies and to look up the requests it
// recorded, so both uses must keep the same spelling.
const QByteArray kSellerRatingPageSearch = "/reviews/search";
const QByteArray kReply = "/reviews/batch-reply";

// Filled by position, so the field order matters to every braced list below. Only id, reviewer and
// rating lack a default: {2, 7, 4} is review 2 by user 7 with 4 stars, the comment "Nice", no
// reply, a named buyer and the fixed time.
struct ReviewWire {
    qint64 id;
    qint64 reviewer;
    int rating;
    // std::nullopt sends no comment key at all, which differs from sending an empty text.
    std::optional<QString> comment = QStringLiteral("Nice");
    std::optional<QString> reply = std::nullopt;
    bool anonymous = false;
    QString createdAt = QStringLiteral("2026-01-12T09:07:00Z");
};

// isReplied is derived from whether a reply is set, so the flag and the reply text cannot
// disagree. The order id is built from the review id, as "SO3" for review 3.
Json reviewJson(const ReviewWire &r)
{
    Json review = {{"id", r.id},
                   {"reviewerId", r.reviewer},
                   {"reviewedUserId", 42},
                   {"productId", 5001},
                   {"orderId", "SO" + std::to_string(r.id)},
                   {"rating", r.rating},
                   {"isAnonymous", r.anonymous},
                   {"isReplied", r.reply.has_value()},
                   {"createdAt", r.createdAt.toStdString()},
                   {"updatedAt", r.createdAt.toStdString()}};
    // The key is left out for an absent comment rather than sent as null; the reply below works
    // the same way.
    if (r.comment)
        review["comment"] = r.comment->toStdString();
    if (r.reply)
        review["sellerReply"] = r.reply->toStdString();
    return review;
}

// Wraps the reviews as the one and only page: totalElements is the list's own size, and size and
// number repeat the 100 and 0 that the client asks for.
QByteArray reviewPage(const QList<ReviewWire> &reviews)
{
    // Started as an array so that an empty list still goes out as [].
    Json content = Json::array();
    for (const ReviewWire &review : reviews)
        content.push_back(reviewJson(review));
    const Json page = {{"content", content}, {"totalElements", reviews.size()}, {"size", 100}, {"number", 0}};
    return QByteArray::fromStdString(porlu::api::dumpJson(page));
}

// Rated 5, 4 and 4, the first replied; 2 unreplied and anonymous; 1 with a reply.
const QList<ReviewWire> kFive = {
    {1, 42, 5, u"Great"_qs, u"Thanks"_qs}, {2, 7, 4}, {3, 8, 4, std::nullopt}, {4, 9, 2, u"Meh"_qs, {}, true},
    {5, 10, 1, u"Broken"_qs, u"Sorry"_qs},
};

// Every value of a query key, decoded as the client encodes them: a blank is "+".
QStringList formValues(const QByteArray &query, const QByteArray &name)
{
    QStringList values;
    // Pairs are taken in order and repeated keys each add a value, so a comparison with a
    // one-element list also proves that the key was sent once.
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0 || QByteArray::fromPercentEncoding(pair.left(equals)) != name)
            continue;
        // Cut at the first equals sign only, so a value may hold further ones.
        QByteArray value = pair.mid(equals + 1);
        // The plus signs must be replaced before the percent decoding. "you+%2B+soon" becomes "you
        // %2B soon" and then "you + soon"; the other way round, the typed plus would turn into a
        // blank as well.
        value.replace('+', ' ');
        values << QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return values;
}

// Keeps the order of the list, so comparing the result checks the order of the reviews as well as
// their presence.
QList<qint64> sellerRatingPageIdsOf(const QList<porlu::api::Review> &reviews)
{
    QList<qint64> ids;
    for (const auto &review : reviews)
        ids << review.id;
    return ids;
}

} // namespace

// The harness is started and stopped around each test, and each test opens its own page. A test
// registers the server's replies first and opens the page afterwards, because the page sends its
// search without being told to.
class SellerRatingPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Declared after the harness, so it is destroyed before it.
    std::unique_ptr<SellerRatingPage> m_page;

    // The height decides how many rows of the lazy list get built. Tests that need the cards of
    // all five reviews pass 2400, and the scrolling test passes 700 so that most cards stay
    // unbuilt.
    SellerRatingPage *openPage(int height = 900)
    {
        m_page = std::make_unique<SellerRatingPage>(
            SellerRatingPageServices{.reviews = m_h.locator().get<porlu::api::ReviewsApi>()}, std::function<void()>());
        m_page->resize(900, height);
        m_page->show();
        // A window that never appears gives null, which the caller's QVERIFY turns into a failure.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Waits for the end of loading, not for success: it is true after a failed load too, so tests
    // that care about the outcome check the load state afterwards.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading(); });
    }

    // Every figure names its value label the same, so the label is searched for inside the named
    // figure and not in the whole page.
    QString figure(const QString &name) const
    {
        return porlu::test::shownText(m_page->findChild<QWidget *>(name), u"sellerRatingFigureValue"_qs);
    }

    // Reads the rows from 5 stars down to 1. A missing row leaves an empty text in its place, so
    // the list always has five entries and a comparison points at the row that is absent.
    QStringList distribution() const
    {
        QStringList rows;
        for (int star = 5; star >= 1; --star) {
            QWidget *row = m_page->findChild<QWidget *>(u"sellerRatingDistributionRow_%1"_qs.arg(star));
            rows << (row ? porlu::test::shownText(row, u"sellerRatingDistributionCount"_qs) : QString());
        }
        return rows;
    }

    // Same order as distribution(). A missing bar counts as -1, which no expected share between 0
    // and 1 can match.
    QList<double> barValues() const
    {
        QList<double> values;
        for (int star = 5; star >= 1; --star) {
            QWidget *row = m_page->findChild<QWidget *>(u"sellerRatingDistributionRow_%1"_qs.arg(star));
            auto *bar = row ? row->findChild<RatingDistributionBar *>() : nullptr;
            values << (bar ? bar->value() : -1);
        }
        return values;
    }

    // Null when the card is not in the widget tree, either because the chip filters the review out
    // or because its row has not been scrolled into view.
    SellerReviewCard *reviewCard(qint64 id) const
    {
        return m_page->findChild<SellerReviewCard *>(u"sellerReviewCard_%1"_qs.arg(id));
    }

    // The value is the filter's own key, so "star4" finds sellerRatingFilter_star4. The button is
    // looked up on every call, so a caller gets the one that exists at that moment.
    QPushButton *chip(const QString &value) const
    {
        return m_page->findChild<QPushButton *>(u"sellerRatingFilter_"_qs + value);
    }

    // Clicks the card's reply button and waits for the dialog. Null when the card is not built,
    // when it has no reply button, as with the answered review 1, or when no dialog appears in
    // time.
    SellerReplyDialog *openReplyFor(qint64 id)
    {
        SellerReviewCard *card = reviewCard(id);
        auto *button = card ? card->findChild<QPushButton *>(u"sellerReviewReplyButton"_qs) : nullptr;
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        SellerReplyDialog *dialog = nullptr;
        // The polled condition stores what it finds, so the pointer returned is the very one that
        // ended the wait.
        return porlu::test::waitFor([&] { return (dialog = m_page->findChild<SellerReplyDialog *>()) != nullptr; })
                   ? dialog
                   : nullptr;
    }

    // Sets the whole text at once instead of sending key presses, so line breaks and Chinese
    // characters arrive exactly as given.
    static void type(SellerReplyDialog *dialog, const QString &text)
    {
        dialog->field()->textEdit()->setPlainText(text);
    }

    // Once a reply is sent the dialog goes away, so tests search the page for it again instead of
    // using their old pointer.
    static void confirm(SellerReplyDialog *dialog)
    {
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"sellerReplyDialogConfirmButton"_qs), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    // Qt Test runs this before every test function and again for every data row, so recorded
    // requests can be counted from zero in each row.
    void init() { QVERIFY(m_h.start()); }

    // Also runs after a failed check, which leaves a test function at once; that is why the time
    // zone is put back here and not at the end of the test that changes it. The page goes first,
    // since it works with the reviews service taken from the harness.
    void cleanup()
    {
        m_page.reset();
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_h.stop();
    }

    void oneSearchOfTheFirstHundred()
    {
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        QVERIFY(openPage());
        QVERIFY(settled());
        const auto searches = m_h.requests(kSellerRatingPageSearch);
        // Exactly one request: opening the page must not search twice.
        QCOMPARE(searches.size(), 1);
        const Json body = porlu::api::parseJson(searches.first().body.toStdString());
        QVERIFY(body.is_object());
        // The type is checked before the value, so a number sent as text would fail here.
        QVERIFY(body["page"].is_number_integer() && body["page"].get<int>() == 0);
        QVERIFY(body["size"].is_number_integer() && body["size"].get<int>() == 100);
        const QStringList others = {u"startDate"_qs,     u"endDate"_qs,   u"keyword"_qs,    u"sortBy"_qs,
                                    u"sortDirection"_qs, u"orderId"_qs,   u"reviewerId"_qs, u"reviewedUserId"_qs,
                                    u"productId"_qs,     u"minRating"_qs, u"maxRating"_qs,  u"isAnonymous"_qs,
                                    u"isReplied"_qs};
        // The unused criteria must be present and null, not left out. Presence is checked first,
        // because indexing a const Json object by a key it lacks is not allowed.
        for (const QString &key : others) {
            QVERIFY2(body.contains(key.toStdString()), qPrintable(key));
            QVERIFY2(body[key.toStdString()].is_null(), qPrintable(key));
        }
        // The page, the size and the 13 null keys make 15, so an additional key would fail the
        // test.
        QCOMPARE(body.size(), std::size_t(15));
        QCOMPARE(m_page->load().state(), LoadState::content);
        QCOMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{1, 2, 3, 4, 5}));
    }

    // Each row gives the ratings and the texts expected from them. Shares are taken of all loaded
    // reviews, so for 5, 4 and 4 the average is 13 / 3, shown as 4.3, and the two fours are 2 / 3,
    // shown as 66.7%.
    void statisticsOverSmallSets_data()
    {
        QTest::addColumn<QList<int>>("ratings");
        QTest::addColumn<int>("replied"); // the first n carry a seller reply
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("rows"); // 5 stars down to 1
        QTest::addColumn<QList<double>>("bars");
        // With no reviews the reply rate has no decimal, "0%", while the distribution rows keep
        // theirs, "0 (0.0%)".
        QTest::newRow("none at all") << QList<int>{} << 0 << u"0"_qs << u"0.0"_qs << u"0%"_qs
                                     << QStringList(5, u"0 (0.0%)"_qs) << QList<double>(5, 0.0);
        QTest::newRow("5, 4 and 4, one replied")
            << QList<int>{5, 4, 4} << 1 << u"3"_qs << u"4.3"_qs << u"33.3%"_qs
            << QStringList{u"1 (33.3%)"_qs, u"2 (66.7%)"_qs, u"0 (0.0%)"_qs, u"0 (0.0%)"_qs, u"0 (0.0%)"_qs}
            << QList<double>{1.0 / 3, 2.0 / 3, 0, 0, 0};
        QTest::newRow("two of three replied")
            << QList<int>{1, 2, 3} << 2 << u"3"_qs << u"2.0"_qs << u"66.7%"_qs
            << QStringList{u"0 (0.0%)"_qs, u"0 (0.0%)"_qs, u"1 (33.3%)"_qs, u"1 (33.3%)"_qs, u"1 (33.3%)"_qs}
            << QList<double>{0, 0, 1.0 / 3, 1.0 / 3, 1.0 / 3};
        // The 0 and the 7 still count in the total and the average: (5 + 0 + 7 + 4) / 4 is 4.0.
        // They belong to no star row, so the rows add up to only 50%, each valid rating being 1 of
        // 4.
        QTest::newRow("a rating outside one to five")
            << QList<int>{5, 0, 7, 4} << 4 << u"4"_qs << u"4.0"_qs << u"100.0%"_qs
            << QStringList{u"1 (25.0%)"_qs, u"1 (25.0%)"_qs, u"0 (0.0%)"_qs, u"0 (0.0%)"_qs, u"0 (0.0%)"_qs}
            << QList<double>{0.25, 0.25, 0, 0, 0};
    }
    void statisticsOverSmallSets()
    {
        QFETCH(QList<int>, ratings);
        QFETCH(int, replied);
        QFETCH(QString, total);
        QFETCH(QString, average);
        QFETCH(QString, rate);
        QFETCH(QStringList, rows);
        QFETCH(QList<double>, bars);
        QList<ReviewWire> reviews;
        // Ids count from 1, and the replied reviews are the first ones: with replied at 2, the
        // reviews at index 0 and 1 carry "r".
        for (int i = 0; i < ratings.size(); ++i)
            reviews.append(
                {i + 1, 100 + i, ratings[i], u"c"_qs, i < replied ? std::optional<QString>(u"r"_qs) : std::nullopt});
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(reviews));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(figure(u"sellerRatingTotal"_qs), total);
        QCOMPARE(figure(u"sellerRatingAverage"_qs), average);
        QCOMPARE(figure(u"sellerRatingReplyRate"_qs), rate);
        QCOMPARE(distribution(), rows);
        const QList<double> shown = barValues();
        // Thirds have no exact binary form, so the bars are compared within a small tolerance.
        // barValues() always gives five entries, so the index stays in range.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(qAbs(shown[i] - bars[i]) < 1e-9, qPrintable(QString::number(i)));
        // A rating outside 1..5 is under no star chip.
        for (int star = 1; star <= 5; ++star) {
            // Calls the filter function directly rather than clicking five chips. std::count gives
            // the expected number from the same ratings, cast because QCOMPARE wants equal types.
            const auto kept = filterRatingReviews(m_page->allReviews(), u"star%1"_qs.arg(star));
            QCOMPARE(kept.size(), qsizetype(std::count(ratings.begin(), ratings.end(), star)));
        }
        if (ratings.isEmpty())
            QVERIFY(m_page->findChild<QWidget *>(u"sellerRatingEmpty"_qs));
    }

    // An answer can be empty in two ways: a page with no content under 200, or no body at all
    // under 204. Both must act alike.
    void anEmptyAnswerKeepsThePreviousFigures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("an empty page") << reviewPage({}) << 200;
        QTest::newRow("no content") << QByteArray() << 204;
    }
    // Loads three reviews first and then an empty answer. Total and average stay at 3 and 4.3, but
    // the reply rate follows the loaded list and falls from one in three to 0.0%, and the list
    // shows its empty view.
    void anEmptyAnswerKeepsThePreviousFigures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_h.server.onJson("POST", kSellerRatingPageSearch,
                          reviewPage({{1, 7, 5}, {2, 8, 4}, {3, 9, 4, u"x"_qs, u"y"_qs}}));
        QVERIFY(openPage());
        QVERIFY(settled());
        const RatingStats before = m_page->stats();
        m_h.server.on("POST", kSellerRatingPageSearch, CannedReply{status, body});
        // The reload must end well: an empty answer is not a failure.
        QVERIFY(porlu::test::runTask(m_page->loadReviews()).ok());
        QCOMPARE(m_page->stats(), before);
        QCOMPARE(figure(u"sellerRatingTotal"_qs), u"3"_qs);
        QCOMPARE(figure(u"sellerRatingAverage"_qs), u"4.3"_qs);
        // Of none loaded, none carries a reply.
        QCOMPARE(figure(u"sellerRatingReplyRate"_qs), u"0.0%"_qs);
        QVERIFY(m_page->allReviews().isEmpty());
        QVERIFY(m_page->findChild<QWidget *>(u"sellerRatingEmpty"_qs));
        QCOMPARE(m_page->load().state(), LoadState::content);
    }

    void chipsNarrowTheListLocally_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("all") << u"all"_qs << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("5 stars") << u"star5"_qs << QList<qint64>{1};
        QTest::newRow("4 stars") << u"star4"_qs << QList<qint64>{2, 3};
        QTest::newRow("3 stars: none") << u"star3"_qs << QList<qint64>{};
        QTest::newRow("2 stars") << u"star2"_qs << QList<qint64>{4};
        QTest::newRow("1 star") << u"star1"_qs << QList<qint64>{5};
        QTest::newRow("unreplied") << u"unreplied"_qs << QList<qint64>{2, 3, 4};
    }
    // The chips work on reviews already loaded, so the test checks the chosen reviews, the state
    // of every chip and the cards built, and at the end that no second search was sent.
    void chipsNarrowTheListLocally()
    {
        QFETCH(QString, value);
        QFETCH(QList<qint64>, ids);
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        const auto &l = porlu::test::catalog();
        const QStringList labels = {l.ratingAll(),   l.rating5Star(), l.rating4Star(),    l.rating3Star(),
                                    l.rating2Star(), l.rating1Star(), l.ratingUnreplied()};
        QStringList shownLabels;
        for (const RatingFilterOption &option : m_page->filterOptions())
            shownLabels << chip(option.value)->text();
        // Compared as whole lists, so the order of the chips is checked along with their labels.
        QCOMPARE(shownLabels, labels);
        QVERIFY(chip(u"all"_qs)->isChecked());
        // "all" is selected from the start, so its row needs no click.
        if (value != u"all") {
            QTest::mouseClick(chip(value), Qt::LeftButton);
            QTRY_COMPARE(m_page->selectedFilter(), value);
        }
        QCOMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), ids);
        QTRY_VERIFY(chip(value) && chip(value)->isChecked());
        // Exactly one chip may be checked: the chosen one is on and every other is off.
        for (const RatingFilterOption &option : m_page->filterOptions())
            QCOMPARE(chip(option.value)->isChecked(), option.value == value);
        // Polled, because the cards may follow the new filter a little later. Once the number is
        // right, finding a card for every expected id proves there is no stray one.
        QTRY_COMPARE(m_page->findChildren<SellerReviewCard *>().size(), ids.size());
        for (qint64 id : std::as_const(ids))
            QVERIFY(reviewCard(id));
        QCOMPARE(m_page->findChild<QWidget *>(u"sellerRatingEmpty"_qs) != nullptr, ids.isEmpty());
        // Crossed before counting, so that a search already on its way would be counted too.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests(kSellerRatingPageSearch).size(), 1);
    }

    // The filter has to be applied again to the new reviews: the chip stays, but review 3 drops
    // out of "unreplied" once it has a reply, while star4 still shows it.
    void theSelectedChipStaysAcrossAReload()
    {
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        QTest::mouseClick(chip(u"unreplied"_qs), Qt::LeftButton);
        QTRY_COMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{2, 3, 4}));
        // Review 3 is answered elsewhere; the reload keeps the chip and what it keeps.
        QList<ReviewWire> later = kFive;
        // Index 2 holds review 3. The list is a copy, so kFive keeps its unanswered version for
        // the other tests.
        later[2].reply = u"Answered"_qs;
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(later));
        QVERIFY(porlu::test::runTask(m_page->loadReviews()).ok());
        QCOMPARE(m_page->selectedFilter(), u"unreplied"_qs);
        QVERIFY(chip(u"unreplied"_qs)->isChecked());
        QCOMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{2, 4}));
        QCOMPARE(sellerRatingPageIdsOf(m_page->allReviews()), (QList<qint64>{1, 2, 3, 4, 5}));
        QTest::mouseClick(chip(u"star4"_qs), Qt::LeftButton);
        QTRY_COMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{2, 3}));
        QTest::mouseClick(chip(u"unreplied"_qs), Qt::LeftButton);
        QTRY_COMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{2, 4}));
    }

    void deselectingTheSelectedChipChangesNothing()
    {
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        QVERIFY(openPage());
        QVERIFY(settled());
        QTest::mouseClick(chip(u"star4"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_page->selectedFilter(), u"star4"_qs);
        // The chip must be seen as checked before the second click; otherwise that click might be
        // the one that selects it, and the test would prove nothing.
        QTRY_VERIFY(chip(u"star4"_qs)->isChecked());
        QTest::mouseClick(chip(u"star4"_qs), Qt::LeftButton);
        // A plain checkable button would be switched off by this second click. Here the chip, the
        // filter and the list must all stay as they were.
        QVERIFY(chip(u"star4"_qs)->isChecked());
        QCOMPARE(m_page->selectedFilter(), u"star4"_qs);
        QCOMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{2, 3}));
    }

    // Ampersand and plus have a meaning of their own in a query, so they show whether the text is
    // encoded. Blanks alone count as a reply and go out untrimmed, and the last row covers a line
    // break and characters outside ASCII.
    void aReplyGoesOutForThatReviewWithTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("words and signs") << u"Thanks & see you + soon"_qs;
        QTest::newRow("blanks only") << u"   "_qs;
        QTest::newRow("two lines") << u"謝謝\nThank you"_qs;
    }
    void aReplyGoesOutForThatReviewWithTheTextAsTyped()
    {
        QFETCH(QString, typed);
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        m_h.server.onJson("POST", kReply, "");
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        SellerReplyDialog *dialog = openReplyFor(3);
        QVERIFY(dialog);
        // Review 3 has no comment, so the dialog has none to quote.
        QCOMPARE(porlu::test::shownText(dialog, u"sellerReplyDialogReview"_qs), QString());
        type(dialog, typed);
        confirm(dialog);
        QTRY_COMPARE(m_h.requests(kReply).size(), 1);
        const porlu::test::RecordedRequest request = m_h.requests(kReply).first();
        QCOMPARE(request.method, QByteArray("POST"));
        // The reply travels wholly in the query string of the POST, with nothing in the body.
        QVERIFY(request.body.isEmpty());
        QCOMPARE(formValues(request.query, "reviewIds"), QStringList{u"3"_qs});
        QCOMPARE(formValues(request.query, "replyContent"), QStringList{typed});
        // The second search is the reload that follows a successful reply.
        QTRY_COMPARE(m_h.requests(kSellerRatingPageSearch).size(), 2);
        QTRY_COMPARE(porlu::test::toastShown(m_page.get()), porlu::test::catalog().sellerRatingReplySent());
        QTRY_VERIFY(!m_page->findChild<SellerReplyDialog *>());
    }

    // Only a truly empty text is refused; blanks are sent, as the test above shows. Confirming
    // sends nothing, shows no toast and leaves the dialog open until it is cancelled.
    void confirmingAnEmptyReplyKeepsTheDialogOpen()
    {
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        SellerReplyDialog *dialog = openReplyFor(2);
        QVERIFY(dialog);
        QCOMPARE(porlu::test::shownText(dialog, u"sellerReplyDialogReview"_qs),
                 porlu::test::catalog().sellerRatingReviewContent(u"Nice"_qs));
        confirm(dialog);
        // Without the barrier the check below could pass simply because a request had not arrived
        // yet.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.requests(kReply).isEmpty());
        QVERIFY(dialog->isVisible());
        QCOMPARE(porlu::test::toastShown(m_page.get()), QString());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"sellerReplyDialogCancelButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(!m_page->findChild<SellerReplyDialog *>());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.requests(kReply).isEmpty());
    }

    // A JSON body with a message shows that message; a body that is not JSON falls back to the
    // catalog's text.
    void aFailedReplyShowsItsToastWithoutAReload_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the server's message") << QByteArray(R"({"message":"Reply too long"})") << u"Reply too long"_qs;
        QTest::newRow("no message") << QByteArray("oops") << porlu::test::catalog().sellerRatingReplyFailed();
    }
    void aFailedReplyShowsItsToastWithoutAReload()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        m_h.server.on("POST", kReply, CannedReply{500, body});
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        SellerReplyDialog *dialog = openReplyFor(2);
        QVERIFY(dialog);
        type(dialog, u"Thanks"_qs);
        confirm(dialog);
        // Errors are collected by the harness's presenter, unlike the success toast, which is read
        // from the page. Comparing the whole list also rules out a second error.
        QTRY_COMPARE(m_h.presenter.errors, QStringList{toast});
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests(kSellerRatingPageSearch).size(), 1);
        // The dialog goes away on failure as well, so the typed text is not offered again.
        QVERIFY(!m_page->findChild<SellerReplyDialog *>());
        QCOMPARE(sellerRatingPageIdsOf(m_page->shownReviews()), (QList<qint64>{1, 2, 3, 4, 5}));
    }

    void aReviewCardShowsItsReviewer()
    {
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        const auto &l = porlu::test::catalog();
        SellerReviewCard *named = reviewCard(1);
        QVERIFY(named);
        // For user 42 the avatar is named "4", while the reviewer line gives the id in full.
        QCOMPARE(named->findChild<QWidget *>(u"sellerReviewAvatar"_qs)->accessibleName(), u"4"_qs);
        QCOMPARE(porlu::test::shownText(named, u"sellerReviewReviewer"_qs), u"User 42"_qs);
        QCOMPARE(porlu::test::shownText(named, u"sellerReviewComment"_qs), u"Great"_qs);
        QCOMPARE(porlu::test::shownText(named, u"sellerReviewReply"_qs), u"Thanks"_qs);
        // An answered review offers no reply button, which is also why openReplyFor() cannot be
        // used on it.
        QVERIFY(!named->findChild<QPushButton *>(u"sellerReviewReplyButton"_qs));
        // Stars are numbered from 0, so a rating of 5 fills 0 to 4. For the rating of 4 further
        // down, star 3 is the last filled one and star 4 is only an outline.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(named->findChild<IconLabel *>(u"sellerReviewStar_%1"_qs.arg(i))->iconName(), u"star"_qs);

        SellerReviewCard *plain = reviewCard(2);
        auto *reply = plain->findChild<QPushButton *>(u"sellerReviewReplyButton"_qs);
        QVERIFY(reply);
        QCOMPARE(reply->text(), l.ratingReply());
        QCOMPARE(reply->accessibleName(), u"Reply to user 7 review"_qs);
        QVERIFY(!plain->findChild<QWidget *>(u"sellerReviewReplyBox"_qs));
        QCOMPARE(plain->findChild<IconLabel *>(u"sellerReviewStar_3"_qs)->iconName(), u"star"_qs);
        QCOMPARE(plain->findChild<IconLabel *>(u"sellerReviewStar_4"_qs)->iconName(), u"star_border"_qs);
        // Without a comment the text is empty.
        QCOMPARE(porlu::test::shownText(reviewCard(3), u"sellerReviewComment"_qs), QString());

        // An anonymous buyer's id shows nowhere.
        SellerReviewCard *anonymous = reviewCard(4);
        QCOMPARE(porlu::test::shownText(anonymous, u"sellerReviewReviewer"_qs), l.anonymousReview());
        QCOMPARE(anonymous->findChild<QWidget *>(u"sellerReviewAvatar"_qs)->accessibleName(), QString());
        // A named buyer's button carries the user id in its accessible name, so for an anonymous
        // one it must fall back to the dialog's title; reviewer 9 would otherwise be read out by a
        // screen reader.
        auto *anonymousReply = anonymous->findChild<QPushButton *>(u"sellerReviewReplyButton"_qs);
        QCOMPARE(anonymousReply->accessibleName(), l.sellerRatingReplyDialogTitle());
        QVERIFY(!anonymousReply->accessibleName().contains(u"9"_qs));
        // Goes through every label on the card, so the id would be found in an unexpected place
        // too.
        for (const QLabel *label : anonymous->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(u"User 9"_qs), qPrintable(label->text()));
    }

    // The two offsets lie on either side of UTC, so a conversion in either direction would show.
    // With UTC+8 applied, 09:07 would read 17:07; with UTC-5 it would read 04:07.
    void timesShowAsReceived_data()
    {
        QTest::addColumn<int>("offsetHours");
        QTest::newRow("UTC+8") << 8;
        QTest::newRow("UTC-5") << -5;
    }
    void timesShowAsReceived()
    {
        QFETCH(int, offsetHours);
        // QTimeZone takes its offset in seconds, so 8 hours are 28800. It is set before the page
        // opens, so the cards are built with it in force.
        DateTimeFormatter::setTimeZone(QTimeZone(offsetHours * 3600));
        m_h.server.onJson("POST", kSellerRatingPageSearch,
                          reviewPage({{1, 42, 5, u"a"_qs, {}, false, u"2024-03-05T09:07:00Z"_qs},
                                      {2, 43, 4, u"b"_qs, {}, false, u"2024-12-31T23:59:59.900Z"_qs}}));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(porlu::test::shownText(reviewCard(1), u"sellerReviewTime"_qs), u"2024-03-05 09:07"_qs);
        // The seconds are cut off, not rounded: 23:59:59.900 rounded up would move the review into
        // the next year.
        QCOMPARE(porlu::test::shownText(reviewCard(2), u"sellerReviewTime"_qs), u"2024-12-31 23:59"_qs);
    }

    void cardsAreBuiltAsTheyScrollIntoView()
    {
        QList<ReviewWire> many;
        // Ratings run 2, 3, 4, 5, 1 and start over, so each star gets 20 of the 100 reviews.
        for (int i = 1; i <= 100; ++i)
            many.append({i, 1000 + i, 1 + i % 5});
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(many));
        QVERIFY(openPage(700));
        QVERIFY(settled());
        QCOMPARE(figure(u"sellerRatingTotal"_qs), u"100"_qs);
        LazyListView *list = m_page->list();
        // The 100 cards share the list with two other rows, which makes 102. Rows count from 0, so
        // the last card, review 100, is row 101.
        QCOMPARE(list->rowCount(), 102);
        // A loose limit: how many rows are live depends on their heights, and the test only needs
        // it to be far below 102.
        QVERIFY2(list->liveRowCount() < 40, qPrintable(QString::number(list->liveRowCount())));
        QVERIFY(!reviewCard(100));
        list->scrollToRow(101);
        QTRY_VERIFY(reviewCard(100));
    }

    void aFailedLoadShowsTheFailureViewAndRetries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // When the server sends both, the details win over the message. A body that is not JSON
        // gives the catalog's title, which then stands in both the title and the message.
        QTest::newRow("the server's details")
            << QByteArray(R"({"message":"Bad","details":"Store is closed"})") << u"Store is closed"_qs;
        QTest::newRow("no message") << QByteArray("down") << porlu::test::catalog().sellerRatingLoadFailedTitle();
    }
    void aFailedLoadShowsTheFailureViewAndRetries()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_h.server.on("POST", kSellerRatingPageSearch, CannedReply{500, body});
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->load().state(), LoadState::error);
        QWidget *failure = m_page->findChild<QWidget *>(u"sellerRatingFailure"_qs);
        QVERIFY(failure && failure->isVisible());
        QCOMPARE(porlu::test::shownText(failure, u"frontstageStatePanelTitle"_qs),
                 porlu::test::catalog().sellerRatingLoadFailedTitle());
        QCOMPARE(porlu::test::shownText(failure, u"frontstageStatePanelMessage"_qs), message);
        QVERIFY(m_page->allReviews().isEmpty());
        // The good answer must be in place before the retry is clicked, or the retry would fail
        // like the first load.
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        auto *retry = failure->findChild<QPushButton *>(u"sellerRatingRetryButton"_qs);
        QCOMPARE(retry->accessibleName(), porlu::test::catalog().walletRetry());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(m_page->load().state(), LoadState::content);
        QCOMPARE(m_page->allReviews().size(), 5);
    }

    // Two loads overlap and the older one is answered last. Its single review, number 9, must not
    // replace the five that the newer load has already shown.
    void anOvertakenLoadNeverShows()
    {
        CannedReply held{200, reviewPage({{9, 7, 1}})};
        held.held = true;
        m_h.server.enqueue("POST", kSellerRatingPageSearch, held);
        m_h.server.enqueue("POST", kSellerRatingPageSearch, CannedReply{200, reviewPage(kFive)});
        QVERIFY(openPage());
        // The first search must have taken the held reply before the second goes out, since queued
        // replies are handed out in order.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Started without waiting for it, so the test can watch both searches while the first is
        // still unanswered.
        startDetached(m_page->loadReviews(), u"test reload"_qs);
        QTRY_COMPARE(m_h.requests(kSellerRatingPageSearch).size(), 2);
        // The page counts as loaded once the newer search is answered, even though the older one
        // is still open.
        QVERIFY(settled());
        QCOMPARE(m_page->allReviews().size(), 5);
        m_h.server.releaseHeldReplies();
        // Gives the late answer time to arrive, so the checks below run after it had its chance to
        // do harm.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(sellerRatingPageIdsOf(m_page->allReviews()), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(m_page->stats().totalReviews, qint64(5));
    }

    // The page is destroyed while its search is unanswered. The answer then finds no page, and the
    // task that waited for it must end without an uncaught error.
    void closedWhileLoadingTakesTheAnswerQuietly()
    {
        int reported = 0;
        // Counts the errors that detached tasks leave uncaught, which would otherwise not fail the
        // test.
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        CannedReply held{200, reviewPage(kFive)};
        held.held = true;
        m_h.server.on("POST", kSellerRatingPageSearch, held);
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(m_page->load().state(), LoadState::loading);
        // While the first load runs, the page shows its skeleton; this also proves that it is
        // closed in the middle of loading.
        QVERIFY(m_page->findChild<SellerRatingSkeleton *>());
        m_page.reset();
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        setUncaughtErrorHandler({});
        QCOMPARE(reported, 0);
    }

    // As above, but with the reply request unanswered. A successful reply normally starts a
    // reload, so the test also checks that none is sent once the page is gone.
    void closedWhileTheReplyIsHeldTakesTheAnswerQuietly()
    {
        int reported = 0;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        m_h.server.onJson("POST", kSellerRatingPageSearch, reviewPage(kFive));
        CannedReply held{200, {}};
        held.held = true;
        m_h.server.on("POST", kReply, held);
        QVERIFY(openPage(2400));
        QVERIFY(settled());
        SellerReplyDialog *dialog = openReplyFor(2);
        QVERIFY(dialog);
        type(dialog, u"Thanks"_qs);
        confirm(dialog);
        // The request must have reached the server before the page is destroyed, or there would be
        // no answer left to come in late.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_page.reset();
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests(kSellerRatingPageSearch).size(), 1);
        setUncaughtErrorHandler({});
        QCOMPARE(reported, 0);
    }
};

// Supplies main() with an application object and runs the private slots. The .moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SellerRatingPageTest)
#include "tst_seller_rating_page.moc"
