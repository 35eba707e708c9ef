// The sandbox's creator subscriptions over loopback HTTP, as the client's records read them: a seeded
// creator product, its published contents (free ones readable by all, the others locked), the viewer's
// access, subscribing paid from the wallet (refused for a plan the wallet cannot pay) and a renewal; and the
// seller's side: the seller's own contents in every status, adding, editing, publishing and archiving them,
// what the buyers see of each status, and the requests refused (another seller's product or content, a
// product that is no creator subscription, malformed fields).
#include "sandbox_test_support.h"

#include "porlu/api/model/creator_content_response.h"
#include "porlu/api/model/creator_subscription_access_response.h"
#include "porlu/api/model/creator_subscription_response.h"
#include "porlu/api/model/page_creator_content_response.h"
#include "porlu/api/model/product.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Decoded, the pageable parameter reads "Pageable[page=0, size=20, sort=[]]": the first page of up
// to 20 contents, with no sort asked for. The tests below therefore rely on the order the sandbox
// itself gives.
const QString kContents =
    u"/api/creator-contents?productId=5901&pageable=Pageable%5Bpage%3D0%2C+size%3D20%2C+sort%3D%5B%5D%5D"_qs;
const QString kSellerContents = u"/api/seller/creator-contents"_qs;
// The same page request for product 5903, which belongs to the seller the tests sign in as. It is
// called without a token here, so it shows what a guest sees.
const QString kPublicSellerContents =
    u"/api/creator-contents?productId=5903&pageable=Pageable%5Bpage%3D0%2C+size%3D20%2C+sort%3D%5B%5D%5D"_qs;

// A content without an id becomes -1 instead of being dropped, so the list keeps its length and a
// comparison with the expected ids fails visibly.
QList<qint64> contentIds(const QList<porlu::api::CreatorContentResponse> &contents)
{
    QList<qint64> ids;
    for (const auto &content : contents)
        ids << content.id.value_or(-1);
    return ids;
}

// Builds a valid request body and then lays the given fields over it, so a test names only what
// differs. An empty argument gives the defaults unchanged. A nullptr value does not remove its
// key: it sends JSON null, which is how the tests clear a field or leave the product out.
QByteArray upsertBody(const Json &fields)
{
    Json body = {{"productId", 5903},        {"title", "Grinding for espresso"},    {"summary", "Finer than you think"},
                 {"contentType", "ARTICLE"}, {"body", "Start at 2.5 on the dial."}, {"mediaUrl", nullptr}};
    for (const auto &[key, value] : fields.items())
        body[key] = value;
    return QByteArray::fromStdString(body.dump());
}

} // namespace

// Each test function, and each row of a data-driven one, gets its own started session through
// init() and cleanup(). The tests depend on the seeded contents being back each time: one archives
// content 821 and a later one expects it to be a draft.
class SandboxCreatorTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

    // Declared outside the slots, so Qt Test does not run it as a test. A refused request and a
    // body that is no array both give an empty list, the same as a seller with no contents; a
    // caller that must tell them apart has to look at the answer itself.
    QList<porlu::api::CreatorContentResponse> sellerContents(const QString &token)
    {
        const SandboxAnswer answer = m_session.call("GET", kSellerContents, {}, token);
        if (answer.status != 200 || !answer.json().is_array())
            return {};
        return porlu::api::CreatorContentResponse::listFromJson(answer.json());
    }

    // Sends no token, so it lists what a guest gets. An answer that does not parse as a page gives
    // {-1}, which differs both from an empty page and from any list of ids expected here.
    QList<qint64> publicIds()
    {
        const auto page =
            porlu::api::PageCreatorContentResponse::fromJson(m_session.call("GET", kPublicSellerContents).json());
        return page ? contentIds(page->content) : QList<qint64>{-1};
    }

private Q_SLOTS:
    // A failure here keeps the test function from running, and the message from start() is what
    // the log shows.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }
    void cleanup() { m_session.stop(); }

    void theSellersOwnContentsInEveryStatus()
    {
        // Without a token the seller's list is refused outright; it does not come back as an empty
        // list.
        QCOMPARE(m_session.call("GET", kSellerContents).status, 401);
        const QString token = m_session.signIn("seller");
        QVERIFY(!token.isEmpty());
        const QList<porlu::api::CreatorContentResponse> own = sellerContents(token);
        // The newest first; none of another creator's.
        QCOMPARE(contentIds(own), (QList<qint64>{823, 822, 821}));
        // QCOMPARE leaves the function when it fails, so these indexes are reached only once the
        // list is known to hold three contents.
        QCOMPARE(own[0].status, porlu::api::CreatorContentResponseStatusEnum::ARCHIVED);
        QCOMPARE(own[1].status, porlu::api::CreatorContentResponseStatusEnum::PUBLISHED);
        QCOMPARE(own[2].status, porlu::api::CreatorContentResponseStatusEnum::DRAFT);
        // The owner has access whatever the status: the draft and the archived content read as
        // accessible too.
        for (const auto &content : own) {
            QCOMPARE(content.productId, std::optional<qint64>(5903));
            QCOMPARE(content.creatorUserId, std::optional<qint64>(1002));
            QCOMPARE(content.accessible, std::optional<bool>(true));
            QVERIFY(content.title && content.contentType && content.createdAt && content.updatedAt);
        }
        // The draft shows its text to its owner and has no publication time yet. Archiving does
        // not erase that time, so the archived content still carries one.
        QVERIFY(own[2].body && !own[2].publishedAt);
        QVERIFY(own[1].publishedAt && own[0].publishedAt);
        // An account with no creator product has none.
        const QString buyer = m_session.signIn("buyer");
        // The raw answer is compared, not the result of sellerContents(), because that helper
        // would turn a refusal into an empty list as well.
        const SandboxAnswer none = m_session.call("GET", kSellerContents, {}, buyer);
        QCOMPARE(none.status, 200);
        QCOMPARE(QString::fromUtf8(none.body), u"[]"_qs);
    }

    void buyersSeeOnlyThePublishedContents()
    {
        QCOMPARE(publicIds(), (QList<qint64>{822}));
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/822"_qs).status, 200);
        // To a guest a draft or an archived content looks as if it did not exist. This differs
        // from a published but locked content such as 802, which answers 403.
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/821"_qs).status, 404);
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/823"_qs).status, 404);
        const auto product = porlu::api::Product::fromJson(m_session.call("GET", u"/api/products/5903"_qs).json());
        QVERIFY(product);
        QCOMPARE(product->sellerId, qint64(1002));
        QCOMPARE(product->productType, porlu::api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION);
    }

    // Walks one new content through its statuses: draft, published, archived, published again. The
    // steps build on one another within the same session, so their order matters.
    void aSellerWritesPublishesAndArchivesAContent()
    {
        const QString token = m_session.signIn("seller");
        const SandboxAnswer created = m_session.call("POST", kSellerContents, upsertBody({}), token);
        QCOMPARE(created.status, 200);
        const auto content = porlu::api::CreatorContentResponse::fromJson(created.json());
        QVERIFY(content && content->id);
        const qint64 id = *content->id;
        // One past 823, the highest id among the seller's seeded contents; this holds only while
        // nothing else has been added in the session.
        QCOMPARE(id, qint64(824));
        QCOMPARE(content->status, porlu::api::CreatorContentResponseStatusEnum::DRAFT);
        QCOMPARE(content->title, std::optional<QString>(u"Grinding for espresso"_qs));
        // The null sent by upsertBody() comes back as an absent value, not as an empty text.
        QCOMPARE(content->mediaUrl, std::optional<QString>());
        QVERIFY(!content->publishedAt);
        // The new content heads the seller's list. value(0) gives 0 on an empty list where an
        // index would assert, so a failed request shows up as a mismatch with 824.
        QCOMPARE(contentIds(sellerContents(token)).value(0), id);
        QCOMPARE(publicIds(), (QList<qint64>{822}));
        const QString path = kSellerContents + u'/' + QString::number(id);

        const auto published = porlu::api::CreatorContentResponse::fromJson(
            m_session.call("POST", path + u"/publish"_qs, {}, token).json());
        QVERIFY(published && published->publishedAt);
        QCOMPARE(published->status, porlu::api::CreatorContentResponseStatusEnum::PUBLISHED);
        // The buyers' list puts the new content after 822, while the seller's list puts it first.
        // The parentheses keep the preprocessor from splitting the macro argument at the comma
        // inside the braces.
        QCOMPARE(publicIds(), (QList<qint64>{822, id}));
        // Locked for a guest: not a free content.
        const auto page =
            porlu::api::PageCreatorContentResponse::fromJson(m_session.call("GET", kPublicSellerContents).json());
        QCOMPARE(page->content[1].accessible, std::optional<bool>(false));
        QVERIFY(!page->content[1].body);
        // Publishing is not repeatable: a content already published gives a conflict, not a second
        // success. Archiving behaves the same way further down.
        const SandboxAnswer twice = m_session.call("POST", path + u"/publish"_qs, {}, token);
        QCOMPARE(twice.status, 409);
        QCOMPARE(twice.code(), u"INVALID_STATUS"_qs);

        const auto archived = porlu::api::CreatorContentResponse::fromJson(
            m_session.call("POST", path + u"/archive"_qs, {}, token).json());
        QCOMPARE(archived->status, porlu::api::CreatorContentResponseStatusEnum::ARCHIVED);
        // Archiving takes the content out of the buyers' list at once and leaves 822 alone.
        QCOMPARE(publicIds(), (QList<qint64>{822}));
        QCOMPARE(m_session.call("POST", path + u"/archive"_qs, {}, token).status, 409);
        // Published again, it keeps its first publication time.
        const auto again = porlu::api::CreatorContentResponse::fromJson(
            m_session.call("POST", path + u"/publish"_qs, {}, token).json());
        QCOMPARE(again->status, porlu::api::CreatorContentResponseStatusEnum::PUBLISHED);
        QCOMPARE(again->publishedAt, published->publishedAt);
        // A draft can be archived too.
        QCOMPARE(m_session.call("POST", kSellerContents + u"/821/archive"_qs, {}, token).status, 200);
    }

    void aSellerEditsAContent()
    {
        const QString token = m_session.signIn("seller");
        // An edit is a POST to the content's own path with a whole body. A null summary clears the
        // stored one, so a client must send back the fields it wants to keep.
        const SandboxAnswer edited = m_session.call(
            "POST", kSellerContents + u"/821"_qs,
            upsertBody({{"title", "First crack, revised"}, {"summary", nullptr}, {"contentType", nullptr}}), token);
        QCOMPARE(edited.status, 200);
        const auto content = porlu::api::CreatorContentResponse::fromJson(edited.json());
        QVERIFY(content);
        QCOMPARE(content->id, std::optional<qint64>(821));
        QCOMPARE(content->title, std::optional<QString>(u"First crack, revised"_qs));
        QCOMPARE(content->summary, std::optional<QString>());
        // No type reads as an article.
        QCOMPARE(content->contentType, porlu::api::CreatorContentResponseContentTypeEnum::ARTICLE);
        // Editing leaves the status alone; a draft becomes public only through the publish
        // request.
        QCOMPARE(content->status, porlu::api::CreatorContentResponseStatusEnum::DRAFT);
        // Read again from the list to show that the edit was stored. Content 821 keeps its last
        // place, index 2 after 823 and 822, so an edit does not move it to the front.
        QCOMPARE(sellerContents(token).value(2).title, std::optional<QString>(u"First crack, revised"_qs));
    }

    // Each row is one POST by the signed-in seller with the status and error code it must get. The
    // column names and types have to match the QFETCH lines of the test below.
    void requestsTheSandboxRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString add = kSellerContents;
        const QString edit = kSellerContents + u"/821"_qs;
        QTest::newRow("another seller's product") << add << upsertBody({{"productId", 5901}}) << 403 << u"FORBIDDEN"_qs;
        // The path names the seller's own content 821, yet the product in the body is checked as
        // well, so an edit cannot move a content to another seller's product.
        QTest::newRow("another seller's product, in an edit")
            << edit << upsertBody({{"productId", 5902}}) << 403 << u"FORBIDDEN"_qs;
        // Product 5001 exists but is of another type, which gives 400 with its own code; an
        // unknown product gives 404 instead.
        QTest::newRow("no creator subscription")
            << add << upsertBody({{"productId", 5001}}) << 400 << u"NOT_CREATOR_SUBSCRIPTION"_qs;
        QTest::newRow("no such product") << add << upsertBody({{"productId", 999999}}) << 404 << u"NOT_FOUND"_qs;
        QTest::newRow("no product") << add << upsertBody({{"productId", nullptr}}) << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("the product as a text")
            << add << upsertBody({{"productId", "5903"}}) << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("a title that is a number") << edit << upsertBody({{"title", 7}}) << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("an unknown type") << add << upsertBody({{"contentType", "PODCAST"}}) << 400 << u"BAD_REQUEST"_qs;
        // The title has 201 characters. It has its own code, TOO_LONG, where a title of the wrong
        // type gives BAD_REQUEST.
        QTest::newRow("a title too long")
            << edit << upsertBody({{"title", std::string(201, 'a')}}) << 400 << u"TOO_LONG"_qs;
        // The text breaks off after the colon and cannot be parsed. The empty code means that only
        // the status is compared for this row.
        QTest::newRow("not JSON") << add << QByteArray("{\"productId\":") << 400 << QString();
        // Another seller's content answers 404, the same as an id that does not exist, whereas
        // another seller's product answers 403.
        QTest::newRow("another seller's content")
            << kSellerContents + u"/801"_qs << upsertBody({}) << 404 << u"NOT_FOUND"_qs;
        QTest::newRow("publishing another seller's content")
            << kSellerContents + u"/801/publish"_qs << QByteArray() << 404 << u"NOT_FOUND"_qs;
        QTest::newRow("archiving no content")
            << kSellerContents + u"/99999/archive"_qs << QByteArray() << 404 << u"NOT_FOUND"_qs;
    }
    void requestsTheSandboxRefuses()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QString token = m_session.signIn("seller");
        // Taken before the request, so the later comparison covers the fields of the contents and
        // not just their ids.
        const QList<porlu::api::CreatorContentResponse> before = sellerContents(token);
        const SandboxAnswer refused = m_session.call("POST", path, body, token);
        QCOMPARE(refused.status, status);
        if (!code.isEmpty())
            QCOMPARE(refused.code(), code);
        // Nothing changed, for the seller or for another creator.
        QVERIFY(sellerContents(token) == before);
        QCOMPARE(publicIds(), (QList<qint64>{822}));
        // Content 801 belongs to another creator and is the target of two rows; as a free content
        // it must still open for a guest.
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/801"_qs).status, 200);
        // Without a sign-in, nothing is asked of the seller's contents.
        QCOMPARE(m_session.call("POST", path, body).status, 401);
    }

    void theCreatorProductReads()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5901"_qs);
        QCOMPARE(answer.status, 200);
        const auto product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QCOMPARE(product->productType, porlu::api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION);
        // This is the period that the renewal test below counts on.
        QCOMPARE(product->subscriptionDurationDays, std::optional<qint64>(30));
    }

    void contentsAreLockedUntilSubscribed()
    {
        const SandboxAnswer guest = m_session.call("GET", kContents);
        QCOMPARE(guest.status, 200);
        const auto page = porlu::api::PageCreatorContentResponse::fromJson(guest.json());
        QVERIFY(page);
        QCOMPARE(page->content.size(), 3);
        QCOMPARE(page->content[0].accessible, std::optional<bool>(true));
        QVERIFY(page->content[0].body);
        // A locked content is still listed, with its type, so that a buyer can see what the
        // subscription offers; only its text and media address are held back.
        QCOMPARE(page->content[1].accessible, std::optional<bool>(false));
        QVERIFY(!page->content[1].body && !page->content[1].mediaUrl);
        QCOMPARE(page->content[1].contentType, porlu::api::CreatorContentResponseContentTypeEnum::FILE);
        // A free content opens for everyone, a locked one is refused.
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/801"_qs).status, 200);
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/802"_qs).status, 403);
        QCOMPARE(m_session.call("GET", u"/api/creator-contents/999"_qs).status, 404);
        // A guest has no access record.
        QCOMPARE(m_session.call("GET", u"/api/creator-subscriptions/products/5901/access"_qs).status, 401);
    }

    void subscribingOpensTheContents()
    {
        const QString token = m_session.signIn("buyer");
        QVERIFY(!token.isEmpty());
        // A signed-in buyer without a subscription gets a normal answer with hasAccess false, not
        // a 404; a guest is the one refused.
        const SandboxAnswer before =
            m_session.call("GET", u"/api/creator-subscriptions/products/5901/access"_qs, {}, token);
        QCOMPARE(before.status, 200);
        const auto access = porlu::api::CreatorSubscriptionAccessResponse::fromJson(before.json());
        QVERIFY(access);
        QCOMPARE(access->hasAccess, std::optional<bool>(false));
        QCOMPARE(access->buyerId, std::optional<qint64>(1001));

        // The request has no body: the product comes from the path and the buyer from the token.
        const SandboxAnswer subscribed =
            m_session.call("POST", u"/api/creator-subscriptions/products/5901/subscribe"_qs, {}, token);
        QCOMPARE(subscribed.status, 200);
        const auto subscription = porlu::api::CreatorSubscriptionResponse::fromJson(subscribed.json());
        QVERIFY(subscription && subscription->validUntil);
        const auto after = porlu::api::CreatorSubscriptionAccessResponse::fromJson(
            m_session.call("GET", u"/api/creator-subscriptions/products/5901/access"_qs, {}, token).json());
        QCOMPARE(after->hasAccess, std::optional<bool>(true));
        QCOMPARE(after->validUntil, subscription->validUntil);
        // The same content answered 403 to a guest in the test above; the token of a subscribed
        // buyer now opens it, media address included.
        const SandboxAnswer locked = m_session.call("GET", u"/api/creator-contents/802"_qs, {}, token);
        QCOMPARE(locked.status, 200);
        const auto content = porlu::api::CreatorContentResponse::fromJson(locked.json());
        QVERIFY(content && content->mediaUrl);
        const auto page =
            porlu::api::PageCreatorContentResponse::fromJson(m_session.call("GET", kContents, {}, token).json());
        QCOMPARE(page->content[1].accessible, std::optional<bool>(true));

        // A renewal runs on after the paid period.
        const auto renewed = porlu::api::CreatorSubscriptionResponse::fromJson(
            m_session.call("POST", u"/api/creator-subscriptions/products/5901/subscribe"_qs, {}, token).json());
        QVERIFY(renewed && renewed->validUntil);
        // The new end lies exactly 30 days after the old one, 2,592,000,000 ms. Counted from the
        // moment of the request, the two ends would differ only by the short time between the
        // calls. That number does not fit in 32 bits, so the first factor is made qint64 and the
        // whole product is computed in 64 bits.
        QCOMPARE(renewed->validUntil->millisecondsSinceEpoch() - subscription->validUntil->millisecondsSinceEpoch(),
                 qint64(30) * 24 * 3600 * 1000);
    }

    // The same buyer can pay for product 5901 twice in the test above, so it is the price of 5902
    // that the wallet does not cover.
    void aPlanTheWalletCannotPayIsRefused()
    {
        const QString token = m_session.signIn("buyer");
        const SandboxAnswer refused =
            m_session.call("POST", u"/api/creator-subscriptions/products/5902/subscribe"_qs, {}, token);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.code(), u"INSUFFICIENT_BALANCE"_qs);
        QVERIFY(QString::fromUtf8(refused.body).contains(u"Insufficient wallet balance"_qs));
        // The refusal must leave no subscription behind, so the access is read again after it.
        const auto access = porlu::api::CreatorSubscriptionAccessResponse::fromJson(
            m_session.call("GET", u"/api/creator-subscriptions/products/5902/access"_qs, {}, token).json());
        QCOMPARE(access->hasAccess, std::optional<bool>(false));
        // Not a creator product, or no sign-in.
        QCOMPARE(m_session.call("POST", u"/api/creator-subscriptions/products/5001/subscribe"_qs, {}, token).status,
                 404);
        QCOMPARE(m_session.call("POST", u"/api/creator-subscriptions/products/5901/subscribe"_qs).status, 401);
    }
};

// Runs the slots without a GUI application, so no display is needed. The moc file included after
// it is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SandboxCreatorTest)
#include "tst_sandbox_creator.moc"
