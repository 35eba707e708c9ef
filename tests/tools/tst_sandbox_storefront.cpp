// The sandbox's public storefront homes and the buyer's creator subscriptions over loopback HTTP, as the
// client's records read them: one seed store published, one not; the subscriptions of the signed-in buyer.
#include "sandbox_test_support.h"

#include "features/store/domain/storefront_home_block_parser.h"
#include "features/store/domain/storefront_home_template_policy.h"

#include "porlu/api/model/creator_subscription_response.h"
#include "porlu/api/model/public_storefront_home_response.h"

#include "localizations_scope.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

class SandboxStorefrontTest : public QObject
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

    void aPublishedHomeIsPublicAndOthersAreNot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("published") << u"/api/storefront/home/1002"_qs << 200;
        QTest::newRow("a draft only") << u"/api/storefront/home/1005"_qs << 404;
        QTest::newRow("no home at all") << u"/api/storefront/home/1006"_qs << 404;
        QTest::newRow("not a seller id") << u"/api/storefront/home/abc"_qs << 400;
    }
    void aPublishedHomeIsPublicAndOthersAreNot()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        // A guest asks: no token.
        const SandboxAnswer answer = m_session.call("GET", path);
        QCOMPARE(answer.status, status);
        if (status != 200) {
            QVERIFY(!answer.code().isEmpty());
            return;
        }
        const auto home = porlu::api::PublicStorefrontHomeResponse::fromJson(answer.json());
        QVERIFY(home);
        QCOMPARE(home->sellerId, std::optional<qint64>(1002));
        QVERIFY(home->html && home->html->contains(u"Mumu Select"_qs));
    }

    // The seeded home is one a seller could save: it passes the policy, and it holds a platform block and a
    // custom-card block whose template has both purchase buttons.
    void thePublishedHomePassesThePolicyWithBothKindsOfBlock()
    {
        using namespace porlu::features::store;
        const SandboxAnswer answer = m_session.call("GET", u"/api/storefront/home/1002"_qs);
        QCOMPARE(answer.status, 200);
        const auto home = porlu::api::PublicStorefrontHomeResponse::fromJson(answer.json());
        QVERIFY(home && home->html);
        const StorefrontHomeTemplateValidation check =
            StorefrontHomeTemplatePolicy::validate(*home->html, porlu::l10n::catalogue());
        QVERIFY2(check.isValid(), qPrintable(check.message()));
        QList<ProductListSegment> blocks;
        for (const StorefrontHomeSegment &segment : StorefrontHomeBlockParser::parse(*home->html)) {
            if (const auto *block = std::get_if<ProductListSegment>(&segment))
                blocks << *block;
        }
        QCOMPARE(blocks.size(), qsizetype(2));
        QCOMPARE(blocks[0].limit, 6);
        QVERIFY(!blocks[0].cardTemplate);
        QVERIFY(blocks[1].cardTemplate);
        const ProductCardActionConfig card = StorefrontProductCardActionParser::parse(*blocks[1].cardTemplate);
        QCOMPARE(card.actions.size(), qsizetype(2));
        QCOMPARE(card.actions[0].type, StorefrontActionType::openProduct);
        QCOMPARE(card.actions[1].type, StorefrontActionType::addToCart);
    }

    void theBuyerListsOnlyTheirOwnSubscriptions()
    {
        QCOMPARE(m_session.call("GET", u"/api/creator-subscriptions/me"_qs).status, 401);

        const SandboxAnswer answer =
            m_session.call("GET", u"/api/creator-subscriptions/me"_qs, {}, m_session.signIn("buyer"));
        QCOMPARE(answer.status, 200);
        const QList<porlu::api::CreatorSubscriptionResponse> list =
            porlu::api::CreatorSubscriptionResponse::listFromJson(answer.json());
        QCOMPARE(list.size(), qsizetype(2));
        QCOMPARE(list[0].active, std::optional<bool>(true));
        QCOMPARE(list[0].paidAmountUsdt->toString(), u"12.5"_qs);
        QVERIFY(list[0].validUntil && list[0].productId);
        QCOMPARE(list[1].status->wireText(), u"EXPIRED"_qs);
        // A paid amount the seed writes as text reads as that number.
        QCOMPARE(list[1].paidAmountUsdt->toString(), u"8.0"_qs);

        const SandboxAnswer seller =
            m_session.call("GET", u"/api/creator-subscriptions/me"_qs, {}, m_session.signIn("seller"));
        QCOMPARE(seller.status, 200);
        QVERIFY(seller.json().is_array() && seller.json().empty());
    }
};

QTEST_MAIN(SandboxStorefrontTest)
#include "tst_sandbox_storefront.moc"
