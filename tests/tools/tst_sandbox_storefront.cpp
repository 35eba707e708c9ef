// The sandbox's storefront homes and the buyer's creator subscriptions over loopback HTTP, as the client's
// records read them: one seed store published, one not; each seller's own record, its draft, preview,
// submission and disabling; the subscriptions of the signed-in buyer.
#include "sandbox_test_support.h"

#include "features/store/domain/storefront_home_block_parser.h"
#include "features/store/domain/storefront_home_template_policy.h"

#include "porlu/api/model/creator_subscription_response.h"
#include "porlu/api/model/public_storefront_home_response.h"
#include "porlu/api/model/storefront_home_response.h"

#include "localizations_scope.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Qt Test calls init and cleanup around each test function, and around each row of a data-driven
// one, so every row works on a session started for it. That matters because several tests change
// the seller records: they save drafts, submit one and disable the published home.
class SandboxStorefrontTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

private Q_SLOTS:
    void init()
    {
        // start reports its reason through the string, which QVERIFY2 prints. When init fails, Qt
        // Test skips the test function itself, so no test runs against a session that did not
        // start.
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }
    // Runs after a failed test too, since a failing QVERIFY or QCOMPARE only returns from the test
    // function.
    void cleanup() { m_session.stop(); }

    // Seller 1005 has a home that was never published and seller 1006 has none; both rows expect
    // 404, so the status does not tell a guest which of the two it is. Only an id that is not a
    // number is a bad request, 400.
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
            // A refusal must carry an error code besides its status. The return then ends the row,
            // because the rest reads a home that only the 200 row has.
            QVERIFY(!answer.code().isEmpty());
            return;
        }
        const auto home = porlu::api::PublicStorefrontHomeResponse::fromJson(answer.json());
        // QVERIFY leaves the function when it fails, so the lines that dereference home are
        // reached only with a parsed answer.
        QVERIFY(home);
        // QCOMPARE wants the same type on both sides, so the expected id is wrapped in an
        // optional. A missing sellerId then fails the comparison instead of being dereferenced.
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
        // On failure the policy's own message is printed, which says what in the seeded text broke
        // a rule.
        QVERIFY2(check.isValid(), qPrintable(check.message()));
        QList<ProductListSegment> blocks;
        for (const StorefrontHomeSegment &segment : StorefrontHomeBlockParser::parse(*home->html)) {
            // The segments are a variant of kinds; get_if gives null for any other kind, which is
            // passed over. The block is copied because the pointer leads into the loop's segment,
            // and the copy has to outlive the loop. Blocks stay in page order, which the indexes
            // below rely on.
            if (const auto *block = std::get_if<ProductListSegment>(&segment))
                blocks << *block;
        }
        // Comes before the indexing: with fewer than two blocks the test ends here rather than
        // reading past the list.
        QCOMPARE(blocks.size(), qsizetype(2));
        QCOMPARE(blocks[0].limit, 6);
        QVERIFY(!blocks[0].cardTemplate);
        QVERIFY(blocks[1].cardTemplate);
        const ProductCardActionConfig card = StorefrontProductCardActionParser::parse(*blocks[1].cardTemplate);
        // The order of the actions is checked as well as their number: opening the product comes
        // first, adding to the cart second.
        QCOMPARE(card.actions.size(), qsizetype(2));
        QCOMPARE(card.actions[0].type, StorefrontActionType::openProduct);
        QCOMPARE(card.actions[1].type, StorefrontActionType::addToCart);
    }

    // Each seller reads only its own record; other roles have none.
    void eachSellerSeesOnlyItsOwnHome()
    {
        using porlu::api::StorefrontHomeResponse;
        using Status = porlu::api::StorefrontHomeResponseStatusEnum;
        // No token at all is 401, while a valid sign-in with a role that has no storefront is 403.
        QCOMPARE(m_session.call("GET", u"/api/stores/my-storefront-home"_qs).status, 401);
        QCOMPARE(m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, m_session.signIn("buyer")).status,
                 403);

        const SandboxAnswer first =
            m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, m_session.signIn("seller"));
        QCOMPARE(first.status, 200);
        const auto published = StorefrontHomeResponse::fromJson(first.json());
        QVERIFY(published);
        QCOMPARE(published->sellerId, std::optional<qint64>(1002));
        QCOMPARE(published->status, std::optional<Status>(Status::PUBLISHED));
        QVERIFY(published->publishedHtml && published->publishedHtml->contains(u"Mumu Select"_qs));
        QVERIFY(published->reviewNote && !published->reviewNote->isEmpty());
        // Asked of the raw JSON, so it looks at the key itself and not at what fromJson made of
        // the answer.
        QVERIFY(!first.json().contains("live"));

        const SandboxAnswer second =
            m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, m_session.signIn("seller2"));
        const auto draft = StorefrontHomeResponse::fromJson(second.json());
        QVERIFY(draft);
        QCOMPARE(draft->sellerId, std::optional<qint64>(1005));
        QCOMPARE(draft->status, std::optional<Status>(Status::DRAFT));
        QVERIFY(draft->draftHtml && draft->draftHtml->contains(u"Retro Lens"_qs));
        // A home that was never published has no published text in its record, rather than a copy
        // of its draft.
        QVERIFY(!draft->publishedHtml);

        const SandboxAnswer none =
            m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, m_session.signIn("seller3"));
        const auto empty = StorefrontHomeResponse::fromJson(none.json());
        QVERIFY(empty);
        QCOMPARE(empty->sellerId, std::optional<qint64>(1006));
        // A seller without a home still gets a readable record with its own id and the status
        // EMPTY, not an error, so the client can tell "nothing yet" from a failed request.
        QCOMPARE(empty->status, std::optional<Status>(Status::EMPTY));
        QVERIFY(!empty->draftHtml && !empty->publishedHtml);
    }

    // A saved draft is what the preview answers; a submission moves it to review; another seller's record
    // stays as it was; a body without a text is refused.
    void aSavedDraftShowsInThePreviewAndASubmissionGoesToReview()
    {
        using porlu::api::StorefrontHomeResponse;
        using Status = porlu::api::StorefrontHomeResponseStatusEnum;
        // seller3 starts with the EMPTY record of seller 1006, which is why the submission on the
        // next line has nothing to send to review and is refused with 400.
        const QString token = m_session.signIn("seller3");
        QCOMPARE(m_session.call("POST", u"/api/stores/my-storefront-home/submit-review"_qs, {}, token).status, 400);
        // The key is there but its value is a number, so this checks the type of the text and not
        // only its presence.
        QCOMPARE(m_session.call("PUT", u"/api/stores/my-storefront-home/draft"_qs, R"({"html":7})", token).status, 400);
        // A home longer than the program lets a seller write is refused, saying the limit; nothing is kept.
        const std::string tooLong = "<porlu-product-list></porlu-product-list>" + std::string(500000, 'x');
        // The text is 500041 characters long: 41 for the empty product list and 500000 for the
        // filler, so it is over the limit by the length of the markup. It does hold a product
        // list, so a missing one cannot be the reason for the refusal.
        const SandboxAnswer refused = m_session.call("PUT", u"/api/stores/my-storefront-home/draft"_qs,
                                                     QByteArray::fromStdString(Json{{"html", tooLong}}.dump()), token);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.code(), u"HTML_TOO_LONG"_qs);
        // value falls back to an empty string when there is no message; the search then finds
        // nothing and the whole answer is printed.
        QVERIFY2(refused.json().value("message", std::string()).find("At most 500000 characters") != std::string::npos,
                 refused.json().dump().c_str());
        // Reads the record again after the refusal: draftHtml has to be absent still, which shows
        // that the text was checked before anything was stored.
        QVERIFY(!StorefrontHomeResponse::fromJson(
                     m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, token).json())
                     ->draftHtml);
        const std::string html = "<h1>Lamps</h1><porlu-product-list limit='4'></porlu-product-list>";
        // In Json's brace form a pair that starts with a string becomes an object member, so this
        // is {"html": "..."}; dump does the escaping.
        const QByteArray body = QByteArray::fromStdString(Json{{"html", html}}.dump());
        const SandboxAnswer saved = m_session.call("PUT", u"/api/stores/my-storefront-home/draft"_qs, body, token);
        QCOMPARE(saved.status, 200);
        const auto record = StorefrontHomeResponse::fromJson(saved.json());
        QVERIFY(record);
        QCOMPARE(record->status, std::optional<Status>(Status::DRAFT));
        const QString expected = QString::fromStdString(html);
        // Compares the whole text, single quotes included: the server must store the draft as sent
        // and not rewrite the markup.
        QCOMPARE(record->draftHtml, std::optional<QString>(expected));

        const auto preview = StorefrontHomeResponse::fromJson(
            m_session.call("GET", u"/api/stores/my-storefront-home/preview"_qs, {}, token).json());
        QVERIFY(preview);
        QCOMPARE(preview->draftHtml, std::optional<QString>(expected));
        QCOMPARE(preview->sellerId, std::optional<qint64>(1006));

        const SandboxAnswer submitted =
            m_session.call("POST", u"/api/stores/my-storefront-home/submit-review"_qs, {}, token);
        QCOMPARE(submitted.status, 200);
        QCOMPARE(StorefrontHomeResponse::fromJson(submitted.json())->status, std::optional<Status>(Status::REVIEWING));
        // Asked again with a separate GET, because the answer to the submission alone would not
        // show that the new status was kept.
        QCOMPARE(StorefrontHomeResponse::fromJson(
                     m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, token).json())
                     ->status,
                 std::optional<Status>(Status::REVIEWING));
        // Under review is not public, and nothing was published.
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1006"_qs).status, 404);
        // The other seller's draft is untouched.
        const auto other = StorefrontHomeResponse::fromJson(
            m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, m_session.signIn("seller2")).json());
        QVERIFY(other && other->draftHtml && other->draftHtml->contains(u"Retro Lens"_qs));
        QCOMPARE(other->status, std::optional<Status>(Status::DRAFT));
    }

    // A published home with a new draft stays public until it is disabled; then it is not public any more, and
    // only a published home can be disabled.
    void aDisabledHomeIsNoLongerPublic()
    {
        using porlu::api::StorefrontHomeResponse;
        using Status = porlu::api::StorefrontHomeResponseStatusEnum;
        const QString token = m_session.signIn("seller");
        QCOMPARE(m_session
                     .call("PUT", u"/api/stores/my-storefront-home/draft"_qs,
                           R"({"html":"<porlu-product-list></porlu-product-list>"})", token)
                     .status,
                 200);
        // Saving a draft must not take down or replace the publication, so the public address
        // still answers after the PUT above.
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1002"_qs).status, 200);
        const SandboxAnswer disabled = m_session.call("POST", u"/api/stores/my-storefront-home/disable"_qs, {}, token);
        QCOMPARE(disabled.status, 200);
        QCOMPARE(StorefrontHomeResponse::fromJson(disabled.json())->status, std::optional<Status>(Status::DISABLED));
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1002"_qs).status, 404);
        // The first call left the home DISABLED, so a second one conflicts with its state and gets
        // 409. The call after it, for seller2, reaches the same 409 from a home that was only ever
        // a draft.
        QCOMPARE(m_session.call("POST", u"/api/stores/my-storefront-home/disable"_qs, {}, token).status, 409);
        QCOMPARE(m_session.call("POST", u"/api/stores/my-storefront-home/disable"_qs, {}, m_session.signIn("seller2"))
                     .status,
                 409);
    }

    // The seed gives the buyer two subscriptions, the active one first and the expired one second;
    // the checks go by that order.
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
        // The amounts are compared as text, so their digits count too: 12.5 here, and 8.0 below
        // with its trailing zero kept.
        QCOMPARE(list[0].paidAmountUsdt->toString(), u"12.5"_qs);
        QVERIFY(list[0].validUntil && list[0].productId);
        QCOMPARE(list[1].status->wireText(), u"EXPIRED"_qs);
        // A paid amount the seed writes as text reads as that number.
        QCOMPARE(list[1].paidAmountUsdt->toString(), u"8.0"_qs);

        const SandboxAnswer seller =
            m_session.call("GET", u"/api/creator-subscriptions/me"_qs, {}, m_session.signIn("seller"));
        QCOMPARE(seller.status, 200);
        // Having no subscriptions is a 200 with an empty list, not a refusal by role. is_array is
        // asked as well because empty() is also true of a null JSON value.
        QVERIFY(seller.json().is_array() && seller.json().empty());
    }
};

// Defines main, so this file builds a test program of its own. The moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SandboxStorefrontTest)
#include "tst_sandbox_storefront.moc"
