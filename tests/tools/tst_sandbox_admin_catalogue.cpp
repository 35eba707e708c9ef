// The sandbox's catalogue governance for the administrators: the suggestions by status and product, an applied
// suggestion changing the product everyone sees, an override carrying its own category, the low-confidence
// refusal, the proposals with and without the test records, review and implemented, the dry run changing
// nothing, an approved storefront home published, a carousel change seen in the buyer's "/auth/me", and the
// buyer refused.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"

#include <algorithm>

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

Json catalogueJson(const SandboxAnswer &answer)
{
    return porlu::api::parseJson(answer.body);
}

// Keeps the order of the answer, so comparing the result with a fixed list checks the sorting as
// well as the selection.
QList<qint64> catalogueIds(const Json &list)
{
    QList<qint64> ids;
    for (const Json &item : list)
        ids.append(item["id"].get<qint64>());
    return ids;
}

} // namespace

// The tests change products, proposals, homes and banners, so init starts a newly seeded sandbox
// for each of them and for each data row. The fixed ids and counts hold only because of that.
class SandboxAdminCatalogueTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The administrator's token from init. Tests that also act as a buyer or seller keep that
    // token in a local variable and pass it explicitly.
    QString m_admin;

    // Reads the product from the general product path and not from the taxonomy answers, so it
    // shows whether a decision reached the product itself. A missing category reads as an empty
    // string and fails the comparison.
    QString productCategory(qint64 id)
    {
        const Json product = catalogueJson(m_session.call("GET", u"/api/products/%1"_qs.arg(id), {}, m_admin));
        return QString::fromStdString(product.value("category", std::string()));
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        QVERIFY(!m_admin.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void suggestionsFilterByStatusAndProduct_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("ids");
        // 303 is absent here but present without a filter, so it is the one seeded suggestion
        // already past PENDING.
        QTest::newRow("pending") << u"?statusName=PENDING&limit=50"_qs << QList<qint64>{302, 301};
        QTest::newRow("all") << QString() << QList<qint64>{303, 302, 301};
        QTest::newRow("product") << u"?productId=5141"_qs << QList<qint64>{301};
        // The limit cuts after sorting: of 303, 302 and 301 the highest id remains.
        QTest::newRow("limit") << u"?limit=1"_qs << QList<qint64>{303};
    }
    void suggestionsFilterByStatusAndProduct()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, ids);
        const SandboxAnswer answer =
            m_session.call("GET", u"/api/admin/product-taxonomy/classification-suggestions"_qs + query, {}, m_admin);
        QCOMPARE(answer.status, 200);
        QCOMPARE(catalogueIds(catalogueJson(answer)), ids);
    }

    void anAppliedSuggestionChangesTheProduct()
    {
        // The category before the change is pinned down first, so that HOME further down can only
        // come from applying the suggestion.
        QCOMPARE(productCategory(5141), u"ELECTRONICS"_qs);
        // The category in the body is null, so the new one is taken from suggestion 301 itself.
        const SandboxAnswer applied =
            m_session.call("POST", u"/api/admin/product-taxonomy/classification-suggestions/301/apply"_qs,
                           R"({"reviewerNotes":"ok","overrideReason":null,"category":null,"productType":null,)"
                           R"("tags":[],"sourceRegion":null,"sourcePlatform":null})",
                           m_admin);
        QCOMPARE(applied.status, 200);
        QVERIFY(catalogueJson(applied)["status"] == Json("APPLIED"));
        QCOMPARE(productCategory(5141), u"HOME"_qs);
        // Reviewed once only.
        QCOMPARE(
            m_session
                .call("POST", u"/api/admin/product-taxonomy/classification-suggestions/301/ignore"_qs, "{}", m_admin)
                .status,
            409);
    }

    // All three calls aim at suggestion 302. The two refusals must leave it undecided, or the
    // valid override at the end would no longer be accepted.
    void anOverrideCarriesItsOwnCategoryAndALowConfidenceIsNotApplied()
    {
        // The body is empty and the path is the one that worked for 301; 302 is refused because of
        // its low confidence.
        QCOMPARE(
            m_session
                .call("POST", u"/api/admin/product-taxonomy/classification-suggestions/302/apply"_qs, "{}", m_admin)
                .status,
            400);
        // This body has a lower-case category and no reason. The accepted one below writes the
        // category in capitals and gives an overrideReason.
        QCOMPARE(m_session
                     .call("POST", u"/api/admin/product-taxonomy/classification-suggestions/302/override"_qs,
                           R"({"category":"electronics"})", m_admin)
                     .status,
                 400);
        const SandboxAnswer overridden =
            m_session.call("POST", u"/api/admin/product-taxonomy/classification-suggestions/302/override"_qs,
                           R"({"category":"OUTDOOR","overrideReason":"Used on hikes","tags":["tripod"]})", m_admin);
        QCOMPARE(overridden.status, 200);
        QVERIFY(catalogueJson(overridden)["status"] == Json("OVERRIDDEN"));
        // 5161 is the product behind suggestion 302. It starts as MOBILE, and OUTDOOR is the
        // category sent with the override, not one the suggestion proposed.
        QCOMPARE(productCategory(5161), u"OUTDOOR"_qs);
    }

    void proposalsHideTestRecordsUnlessAsked_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<qint64>>("ids");
        // Without a status filter the test record 43 is left out, while 42 and 41 are listed
        // whatever their status.
        QTest::newRow("hidden") << u"?includeTestRecords=false"_qs << 200 << QList<qint64>{42, 41};
        // Two things differ from the row above: 43 appears because test records are asked for, and
        // 42 drops out because it is not pending.
        QTest::newRow("shown") << u"?includeTestRecords=true&statusName=PENDING"_qs << 200 << QList<qint64>{43, 41};
        // The parameter has no default: leaving it out is an error, not the same as false. The id
        // list of this row is not compared.
        QTest::newRow("missing") << QString() << 400 << QList<qint64>{};
    }
    void proposalsHideTestRecordsUnlessAsked()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QList<qint64>, ids);
        const SandboxAnswer answer =
            m_session.call("GET", u"/api/admin/product-taxonomy/proposals"_qs + query, {}, m_admin);
        QCOMPARE(answer.status, status);
        // Only a 200 carries a list of proposals; the body of a refusal has no ids to collect.
        if (status == 200)
            QCOMPARE(catalogueIds(catalogueJson(answer)), ids);
    }

    // Proposal 41 goes through its states in order: approved first, then implemented. Each refused
    // call in between must leave the state alone, or the next valid call would fail.
    void proposalsAreReviewedAndImplemented()
    {
        const QString review = u"/api/admin/product-taxonomy/proposals/41/review"_qs;
        // Notes of blanks only count as missing, and a rejection needs them. The approval that
        // follows passes with null notes.
        QCOMPARE(m_session.call("POST", review, R"({"decision":"REJECTED","reviewerNotes":"  "})", m_admin).status,
                 400);
        QCOMPARE(m_session.call("POST", review, R"({"decision":"APPROVED","reviewerNotes":null})", m_admin).status,
                 200);
        const QString implemented = u"/api/admin/product-taxonomy/proposals/41/implemented"_qs;
        // Marking as implemented needs notes too; the empty text is refused and "PR 12" is taken.
        QCOMPARE(m_session.call("POST", implemented, R"({"implementationNotes":""})", m_admin).status, 400);
        const SandboxAnswer done = m_session.call("POST", implemented, R"({"implementationNotes":"PR 12"})", m_admin);
        QCOMPARE(done.status, 200);
        QVERIFY(catalogueJson(done)["status"] == Json("IMPLEMENTED"));
    }

    void theDryRunCountsAndChangesNothing()
    {
        const SandboxAnswer answer =
            m_session.call("POST", u"/api/admin/product-taxonomy/proposals/dry-run"_qs,
                           R"({"productIds":[5141,5161],"currentCategory":null,"currentProductType":null,)"
                           R"("status":null,"keyword":null,"proposedCategory":"HOME","proposedProductType":null,)"
                           R"("proposedTags":null,"limit":20})",
                           m_admin);
        QCOMPARE(answer.status, 200);
        const Json result = catalogueJson(answer);
        QVERIFY(result["dryRun"] == Json(true));
        // The two product ids in the request are the only filter that is set, so the count is 2,
        // and with a limit of 20 both also appear as samples.
        QCOMPARE(result["affectedProductCount"].get<qint64>(), qint64(2));
        QCOMPARE(int(result["samples"].size()), 2);
        QVERIFY(result["samples"][0]["proposedCategory"] == Json("HOME"));
        // The sample proposed HOME, yet the stored product is still MOBILE, so the run only
        // calculated.
        QCOMPARE(productCategory(5161), u"MOBILE"_qs);
    }

    void promoCodesAreReviewedInBatchesAndDeleted()
    {
        // The whole page request travels as one encoded parameter that decodes to
        // "Pageable[page=0, size=100, sort=[]]". The separate status parameter is what narrows the
        // result to one code.
        const Json pending = catalogueJson(m_session.call(
            "GET",
            u"/api/promo-codes/search?pageable=Pageable%5Bpage%3D0%2C+size%3D100%2C+sort%3D%5B%5D%5D&status=PENDING"_qs,
            {}, m_admin));
        QCOMPARE(int(pending["content"].size()), 1);
        QVERIFY(pending["content"][0]["code"] == Json("RETROLENS"));
        const SandboxAnswer reviewed = m_session.call("POST", u"/api/promo-codes/RETROLENS/review"_qs,
                                                      R"({"status":"APPROVED","reviewRemark":null})", m_admin);
        QCOMPARE(reviewed.status, 200);
        QVERIFY(catalogueJson(reviewed)["status"] == Json("APPROVED"));
        // A batch is judged code by code: the unknown NOPE is counted as a failure and does not
        // stop MUMU2026 from being disabled.
        const Json batch =
            catalogueJson(m_session.call("POST", u"/api/promo-codes/batch-review"_qs,
                                         R"({"codes":["MUMU2026","NOPE"],"status":"DISABLED"})", m_admin));
        QCOMPARE(batch["successCount"].get<qint64>(), qint64(1));
        QCOMPARE(batch["failureCount"].get<qint64>(), qint64(1));
        QCOMPARE(m_session.call("DELETE", u"/api/promo-codes/MUMU2026"_qs, {}, m_admin).status, 200);
        // The first delete removed the code for good, so the same call now finds nothing.
        QCOMPARE(m_session.call("DELETE", u"/api/promo-codes/MUMU2026"_qs, {}, m_admin).status, 404);
        // These paths lie outside "/api/admin/", so the administrators' check on that prefix does
        // not cover them and the buyer's refusal is tested here separately. RETROLENS still
        // exists, which rules out a 404.
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("GET", u"/api/promo-codes/search"_qs, {}, buyer).status, 403);
        QCOMPARE(
            m_session.call("POST", u"/api/promo-codes/RETROLENS/review"_qs, R"({"status":"PENDING"})", buyer).status,
            403);
    }

    // ---- storefront homes in review and the product list's carousel ----

    void anApprovedHomeIsPublished()
    {
        // No token is passed: the storefront path answers anyone, and a home that is not published
        // looks like one that does not exist.
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1007"_qs).status, 404);
        const Json reviewing =
            catalogueJson(m_session.call("GET", u"/api/admin/storefront-homes/reviewing"_qs, {}, m_admin));
        // The size is checked first because the next line reads entry 0 of the list.
        QCOMPARE(reviewing.size(), std::size_t(1));
        QCOMPARE(reviewing[0]["sellerId"].get<qint64>(), 1007);
        // The seeded submission holds a script and a local file: it is not published, and stays in review.
        const SandboxAnswer refused = m_session.call("POST", u"/api/admin/storefront-homes/1007/approve"_qs,
                                                     R"({"reviewNote":"approved"})", m_admin);
        QCOMPARE(refused.status, 400);
        // The code tells this refusal, made by the content rules, from a 400 for a malformed
        // request.
        QCOMPARE(refused.code(), u"STOREFRONT_HOME_RULES"_qs);
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1007"_qs).status, 404);
        QCOMPARE(catalogueJson(m_session.call("GET", u"/api/admin/storefront-homes/reviewing"_qs, {}, m_admin)).size(),
                 std::size_t(1));
        // The seller mends it and submits it again.
        const QString seller = m_session.signIn("seller4");
        // The attribute uses single quotes so that the markup can sit inside a JSON string without
        // further escaping.
        const QByteArray mended = "{\"html\":\"<section><h1>Kettle & Co.</h1></section>"
                                  "<porlu-product-list limit='4'></porlu-product-list>\"}";
        // Two steps in this order: saving replaces the draft, and submitting hands that draft to
        // the administrators.
        QCOMPARE(m_session.call("PUT", u"/api/stores/my-storefront-home/draft"_qs, mended, seller).status, 200);
        QCOMPARE(m_session.call("POST", u"/api/stores/my-storefront-home/submit-review"_qs, {}, seller).status, 200);
        // The draft is read back from the review list and not taken from the text sent, because
        // the later comparison is between what the administrator saw and what is published.
        const std::string draft = catalogueJson(m_session.call("GET", u"/api/admin/storefront-homes/reviewing"_qs, {},
                                                               m_admin))[0]["draftHtml"]
                                      .get<std::string>();
        QVERIFY(draft.find("<script") == std::string::npos);
        const SandboxAnswer approved = m_session.call("POST", u"/api/admin/storefront-homes/1007/approve"_qs,
                                                      R"({"reviewNote":"approved"})", m_admin);
        QCOMPARE(approved.status, 200);
        QVERIFY(catalogueJson(approved)["status"] == Json("PUBLISHED"));
        const SandboxAnswer published = m_session.call("GET", u"/api/storefront/home/1007"_qs);
        QCOMPARE(published.status, 200);
        // Approval publishes exactly the reviewed draft, character for character.
        QVERIFY(catalogueJson(published)["html"].get<std::string>() == draft);
        QVERIFY(catalogueJson(m_session.call("GET", u"/api/admin/storefront-homes/reviewing"_qs, {}, m_admin)).empty());
        // Decided once: a second approval or a rejection of a published home is refused.
        QCOMPARE(m_session.call("POST", u"/api/admin/storefront-homes/1007/reject"_qs, "{}", m_admin).status, 409);
        // Disabling is still open to a published home, unlike rejecting it, and brings the public
        // path back to 404.
        QCOMPARE(m_session.call("POST", u"/api/admin/storefront-homes/1007/disable"_qs, "{}", m_admin).status, 200);
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1007"_qs).status, 404);
        // No home belongs to 4242, so the answer is 404 and not the conflict a decided home gives.
        QCOMPARE(m_session.call("POST", u"/api/admin/storefront-homes/4242/approve"_qs, "{}", m_admin).status, 404);
    }

    void aCarouselChangeReachesTheBuyer()
    {
        // Signing in is left to the caller, so the same token serves before and after each change
        // and shows that a change arrives without a new sign-in. The order of the ids is kept for
        // the check on the first banner.
        const auto buyerItems = [this](const QString &token) {
            QStringList ids;
            const Json me = catalogueJson(m_session.call("GET", u"/api/auth/me"_qs, {}, token));
            for (const Json &item : me["marketplaceUi"]["productListCarousel"]["items"])
                ids.append(QString::fromStdString(item["id"].get<std::string>()));
            return ids;
        };
        const QString buyer = m_session.signIn("buyer");
        const QStringList before = buyerItems(buyer);
        QVERIFY(before.contains(u"community"_qs));
        const Json carousel =
            catalogueJson(m_session.call("GET", u"/api/admin/marketplace-ui/product-list-carousel"_qs, {}, m_admin));
        // The administrator's preview is counted against what the buyer was really handed, not
        // against a fixed number, so a different seed does not break the check.
        QCOMPARE(carousel["buyerPreview"]["productListCarousel"]["items"].size(), std::size_t(before.size()));
        // The seeded placements the buyer does not see yet are the administrator's to switch on.
        QVERIFY(std::any_of(carousel["items"].begin(), carousel["items"].end(), [](const Json &item) {
            // The value calls fall back to an empty string, so an item lacking a key simply does
            // not match.
            return item.value("placementKey", std::string()) == "winter-market"
                   && item.value("status", std::string()) == "DISABLED";
        }));
        const SandboxAnswer switched =
            m_session.call("PATCH", u"/api/admin/marketplace-ui/product-list-carousel/items/status"_qs,
                           R"({"placementKey":"community","status":"DISABLED"})", m_admin);
        QCOMPARE(switched.status, 200);
        QVERIFY(!buyerItems(buyer).contains(u"community"_qs));
        // The banner must show at once and in front: its start lies before the sandbox's clock,
        // which is taken from the current time, it has no end, and priority 0 puts it first.
        const SandboxAnswer saved = m_session.call(
            "PUT", u"/api/admin/marketplace-ui/product-list-carousel/items"_qs,
            R"({"placementKey":"new-arrivals","status":"ENABLED","placementType":"ACTIVITY_ENTRY","title":"New",)"
            R"("subtitle":null,"imageUrl":null,"actionType":"INTERNAL_PATH","actionValue":"/products","priority":0,)"
            R"("startsAt":"2020-01-01T00:00:00.000Z","endsAt":null,"metadataJson":null})",
            m_admin);
        QCOMPARE(saved.status, 200);
        QCOMPARE(buyerItems(buyer).first(), u"new-arrivals"_qs);
        // Refused: a path of two slashes, a bad priority, metadata that is no JSON.
        const QByteArray twoSlashes(2, '/');
        // The first body is joined from pieces to place the two slashes in front of the path. The
        // priority of 100001 is refused, whereas 0 was taken above.
        const QList<QByteArray> refused{
            "{\"placementKey\":\"x\",\"status\":\"ENABLED\",\"title\":\"X\",\"actionType\":\"INTERNAL_PATH\","
            "\"actionValue\":\""
                + twoSlashes + "a\",\"priority\":1}",
            R"({"placementKey":"x","status":"ENABLED","title":"X","actionType":"NONE","priority":100001})",
            R"({"placementKey":"x","status":"ENABLED","title":"X","actionType":"NONE","priority":1,"metadataJson":"not json"})"};
        for (const QByteArray &body : refused) {
            const SandboxAnswer answer =
                m_session.call("PUT", u"/api/admin/marketplace-ui/product-list-carousel/items"_qs, body, m_admin);
            QCOMPARE(answer.status, 400);
        }
        // Switching the status never creates a banner: an unknown key gives 404, while the PUT
        // above made a new one.
        QCOMPARE(m_session
                     .call("PATCH", u"/api/admin/marketplace-ui/product-list-carousel/items/status"_qs,
                           R"({"placementKey":"nothing","status":"ENABLED"})", m_admin)
                     .status,
                 404);
        QCOMPARE(m_session.call("GET", u"/api/admin/marketplace-ui/product-list-carousel"_qs, {}, buyer).status, 403);
        QCOMPARE(m_session.call("GET", u"/api/admin/storefront-homes/reviewing"_qs, {}, buyer).status, 403);
    }

    // The buyer preview the banner page counts is what every account browsing as a buyer is handed, the seeded
    // buyer's and those of accounts whose seed carries no carousel alike, before and after a banner is switched.
    void everyAccountIsHandedTheBuyerPreview_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("the buyer") << u"buyer"_qs;
        QTest::newRow("a seller switched to buying") << u"seller"_qs;
        QTest::newRow("a rider") << u"rider"_qs;
    }
    void everyAccountIsHandedTheBuyerPreview()
    {
        QFETCH(QString, account);
        // Two tokens are in play: this one fetches what the account is handed, and the
        // administrator's fetches the preview it is compared with.
        const QString token = m_session.signIn(account.toLatin1());
        QVERIFY(!token.isEmpty());
        const auto ids = [](const Json &items) {
            QStringList found;
            for (const Json &item : items)
                found.append(QString::fromStdString(item.value("id", std::string())));
            return found;
        };
        // Asks again on every call, as the preview helper does, so the second comparison sees the
        // state after the switch.
        const auto handed = [&] {
            const Json me = catalogueJson(m_session.call("GET", u"/api/auth/me"_qs, {}, token));
            return ids(me["marketplaceUi"]["productListCarousel"]["items"]);
        };
        const auto preview = [&] {
            const Json carousel = catalogueJson(
                m_session.call("GET", u"/api/admin/marketplace-ui/product-list-carousel"_qs, {}, m_admin));
            return ids(carousel["buyerPreview"]["productListCarousel"]["items"]);
        };
        // Without this, two empty lists would compare as equal and the test would pass while
        // showing nothing.
        QVERIFY(!preview().isEmpty());
        QCOMPARE(handed(), preview());
        const SandboxAnswer switched =
            m_session.call("PATCH", u"/api/admin/marketplace-ui/product-list-carousel/items/status"_qs,
                           R"({"placementKey":"community","status":"DISABLED"})", m_admin);
        QCOMPARE(switched.status, 200);
        // Proves that the preview itself changed, so the comparison below is not a repeat of the
        // first one.
        QVERIFY(!preview().contains(u"community"_qs));
        QCOMPARE(handed(), preview());
    }

    // A new banner with a key another banner holds is refused in words and leaves that banner as it was; an
    // edit (no create flag) writes its own banner; a new key is created.
    void aNewBannerDoesNotTakeAnotherBannersKey()
    {
        // Returns a copy of the item, which outlives the answer it was read from, or null when no
        // banner has the key; the object check on the first result relies on that.
        const auto placement = [this](const std::string &key) {
            const Json carousel = catalogueJson(
                m_session.call("GET", u"/api/admin/marketplace-ui/product-list-carousel"_qs, {}, m_admin));
            for (const Json &item : carousel["items"]) {
                if (item.value("placementKey", std::string()) == key)
                    return item;
            }
            return Json();
        };
        const Json before = placement("community");
        QVERIFY(before.is_object());
        const QString path = u"/api/admin/marketplace-ui/product-list-carousel/items"_qs;
        // Starts from a QByteArray so that plus joins the texts. Key and title are inserted as
        // they are, so they must not contain quotes or backslashes.
        const auto body = [](const char *key, const char *title) {
            return QByteArray("{\"placementKey\":\"") + key
                   + "\",\"status\":\"ENABLED\",\"placementType\":\"APP_INSTALL\",\"title\":\"" + title
                   + "\",\"actionType\":\"NONE\",\"priority\":3}";
        };
        // The create flag alone turns this into a conflict; the same path without it is accepted
        // for the same key further down.
        const SandboxAnswer taken =
            m_session.call("PUT", path + u"?create=true"_qs, body("community", "Mine"), m_admin);
        QCOMPARE(taken.status, 409);
        QCOMPARE(taken.code(), u"PLACEMENT_KEY_TAKEN"_qs);
        QVERIFY(QString::fromStdString(taken.json().value("message", std::string())).contains(u"community"_qs));
        // The whole record is compared, so neither the title "Mine" nor the priority of 3 from the
        // refused body may have slipped in.
        QVERIFY(placement("community") == before);

        QCOMPARE(m_session.call("PUT", path + u"?create=true"_qs, body("spring-fair", "Spring"), m_admin).status, 200);
        QCOMPARE(placement("spring-fair").value("title", std::string()), std::string("Spring"));
        QVERIFY(placement("community") == before);
        const SandboxAnswer edited = m_session.call("PUT", path, body("community", "Edited"), m_admin);
        QCOMPARE(edited.status, 200);
        QCOMPARE(placement("community").value("title", std::string()), std::string("Edited"));
        // The id stays the same, so the edit changed the existing banner and did not replace it
        // with a new one.
        QVERIFY(placement("community")["id"] == before["id"]);
    }

    // Covers a read and a write. Suggestion 301 exists and is pending, so the 403 on applying it
    // is due to the account and not to the state of the suggestion.
    void theBuyerIsRefused()
    {
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(m_session.call("GET", u"/api/admin/product-taxonomy/classification-suggestions"_qs, {}, buyer).status,
                 403);
        QCOMPARE(
            m_session.call("POST", u"/api/admin/product-taxonomy/classification-suggestions/301/apply"_qs, "{}", buyer)
                .status,
            403);
    }
};

QTEST_MAIN(SandboxAdminCatalogueTest)
#include "tst_sandbox_admin_catalogue.moc"
