// The sandbox's creator subscriptions over loopback HTTP, as the client's records read them: a seeded
// creator product, its published contents (free ones readable by all, the others locked), the viewer's
// access, subscribing paid from the wallet (refused for a plan the wallet cannot pay) and a renewal.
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

const QString kContents =
    u"/api/creator-contents?productId=5901&pageable=Pageable%5Bpage%3D0%2C+size%3D20%2C+sort%3D%5B%5D%5D"_qs;

} // namespace

class SandboxCreatorTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }
    void cleanup() { m_session.stop(); }

    void theCreatorProductReads()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/products/5901"_qs);
        QCOMPARE(answer.status, 200);
        const auto product = porlu::api::Product::fromJson(answer.json());
        QVERIFY(product);
        QCOMPARE(product->productType, porlu::api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION);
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
        const SandboxAnswer before =
            m_session.call("GET", u"/api/creator-subscriptions/products/5901/access"_qs, {}, token);
        QCOMPARE(before.status, 200);
        const auto access = porlu::api::CreatorSubscriptionAccessResponse::fromJson(before.json());
        QVERIFY(access);
        QCOMPARE(access->hasAccess, std::optional<bool>(false));
        QCOMPARE(access->buyerId, std::optional<qint64>(1001));

        const SandboxAnswer subscribed =
            m_session.call("POST", u"/api/creator-subscriptions/products/5901/subscribe"_qs, {}, token);
        QCOMPARE(subscribed.status, 200);
        const auto subscription = porlu::api::CreatorSubscriptionResponse::fromJson(subscribed.json());
        QVERIFY(subscription && subscription->validUntil);
        const auto after = porlu::api::CreatorSubscriptionAccessResponse::fromJson(
            m_session.call("GET", u"/api/creator-subscriptions/products/5901/access"_qs, {}, token).json());
        QCOMPARE(after->hasAccess, std::optional<bool>(true));
        QCOMPARE(after->validUntil, subscription->validUntil);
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
        QCOMPARE(renewed->validUntil->millisecondsSinceEpoch() - subscription->validUntil->millisecondsSinceEpoch(),
                 qint64(30) * 24 * 3600 * 1000);
    }

    void aPlanTheWalletCannotPayIsRefused()
    {
        const QString token = m_session.signIn("buyer");
        const SandboxAnswer refused =
            m_session.call("POST", u"/api/creator-subscriptions/products/5902/subscribe"_qs, {}, token);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.code(), u"INSUFFICIENT_BALANCE"_qs);
        QVERIFY(QString::fromUtf8(refused.body).contains(u"Insufficient wallet balance"_qs));
        const auto access = porlu::api::CreatorSubscriptionAccessResponse::fromJson(
            m_session.call("GET", u"/api/creator-subscriptions/products/5902/access"_qs, {}, token).json());
        QCOMPARE(access->hasAccess, std::optional<bool>(false));
        // Not a creator product, or no sign-in.
        QCOMPARE(m_session.call("POST", u"/api/creator-subscriptions/products/5001/subscribe"_qs, {}, token).status,
                 404);
        QCOMPARE(m_session.call("POST", u"/api/creator-subscriptions/products/5901/subscribe"_qs).status, 401);
    }
};

QTEST_GUILESS_MAIN(SandboxCreatorTest)
#include "tst_sandbox_creator.moc"
