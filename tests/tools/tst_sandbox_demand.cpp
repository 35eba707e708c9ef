// The sandbox's demand pool: a buyer's request is listed as the buyer's own and in the public pool, a join
// counts one more interested buyer, a seller's offer waits for review until an administrator releases it, the
// buyer's select matches the request; each side sees only its part, and a change the status does not allow
// is refused with an error record.
#include "sandbox_test_support.h"

#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/demand_offer_response.h"
#include "porlu/api/model/demand_public_detail_response.h"
#include "porlu/api/model/page_demand_detail_response.h"
#include "porlu/api/model/page_demand_public_summary_response.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// The tests name seeded requests by fixed ids and change them: request 4 is joined in one test and
// linked to a product in another. That works because init starts the sandbox anew for each test.
class SandboxDemandTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

    // A null body is sent as no bytes at all; dumping it would send the text "null". Note that the
    // token comes before the body here, the other way round from m_session.call.
    SandboxAnswer call(const QByteArray &method, const QString &path, const QString &token, const Json &body = Json())
    {
        return m_session.call(method, path, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()),
                              token);
    }

    // Keeps the order of the answer, so first() and startsWith() on the result test the sorting.
    // All ids are expected on one page of 30.
    QList<qint64> openIds(const QString &token, const char *sortBy, const QString &keyword = QString())
    {
        Json body{{"page", 1}, {"size", 30}, {"sortBy", sortBy}};
        // Without a keyword the field is left out altogether instead of being sent as an empty
        // text.
        if (!keyword.isEmpty())
            body["keyword"] = keyword.toStdString();
        const SandboxAnswer answer = call("POST", u"/api/demands/open/search"_qs, token, body);
        QList<qint64> ids;
        // value_or returns a page by value, and binding the loop to its content member keeps that
        // page alive until the loop ends. An answer that does not parse gives an empty page.
        for (const auto &wish : porlu::api::PageDemandPublicSummaryResponse::fromJson(answer.json())
                                    .value_or(porlu::api::PageDemandPublicSummaryResponse{})
                                    .content)
            ids << wish.id.value_or(0);
        // An entry without an id would show up as 0 rather than be dropped, so the length of the
        // list still equals the number of entries.
        return ids;
    }

    // Serves the buyer's and the administrator's paths, which answer in the same shape but may
    // show different offers for one request. Any status other than 200 gives an empty result.
    std::optional<porlu::api::DemandDetailResponse> detail(const QString &path, const QString &token)
    {
        const SandboxAnswer answer = call("GET", path, token);
        return answer.status == 200 ? porlu::api::DemandDetailResponse::fromJson(answer.json()) : std::nullopt;
    }

private Q_SLOTS:
    // Starts the sandbox but signs nobody in, because the tests need different accounts; each
    // fetches its tokens itself after the start.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup() { m_session.stop(); }

    // Follows one request from OPEN over HAS_OFFERS to MATCHED, while its offer goes from
    // SUBMITTED over VISIBLE_TO_BUYER to BUYER_SELECTED. The steps depend on each other: the ids
    // come from the earlier answers, and a select before the release is refused.
    void aRequestIsOfferedReleasedSelectedAndMatched()
    {
        const QString buyer = m_session.signIn("buyer");
        const QString seller = m_session.signIn("seller");
        const QString admin = m_session.signIn("admin");
        SandboxAnswer created = call("POST", u"/api/demands"_qs, buyer,
                                     Json{{"title", "Solar lantern"},
                                          {"description", ""},
                                          {"quantity", 1},
                                          {"budgetAmount", 12.5},
                                          {"budgetCurrency", "USDT"}});
        // The empty description is no obstacle; the request is created all the same.
        QCOMPARE(created.status, 200);
        const auto demand = porlu::api::DemandDetailResponse::fromJson(created.json());
        QVERIFY(demand && demand->id);
        const qint64 id = *demand->id;
        QCOMPARE(demand->status->wireText(), u"OPEN"_qs);
        QCOMPARE(demand->buyerFacingStatus->wireText(), u"REQUEST_RECEIVED"_qs);

        const SandboxAnswer mine = call("POST", u"/api/demands/my/search"_qs, buyer, Json{{"page", 1}, {"size", 30}});
        const auto page = porlu::api::PageDemandDetailResponse::fromJson(mine.json());
        QVERIFY(page && !page->content.isEmpty());
        // The request just made leads the buyer's own list, ahead of the seeded ones, and the
        // public pool sorted by NEWEST too.
        QCOMPARE(page->content.first().id, std::optional<qint64>(id));
        QVERIFY(openIds(buyer, "NEWEST").startsWith(id));

        // The seller's offer waits for review: the buyer sees none yet.
        SandboxAnswer offered = call("POST", u"/api/seller/demands/%1/offers"_qs.arg(id), seller,
                                     Json{{"candidateProductTitle", "Lantern 300 lm"},
                                          {"priceAmount", 9.9},
                                          {"priceCurrency", "USDT"},
                                          {"stockStatus", "UNKNOWN"},
                                          {"conditionType", "UNKNOWN"}});
        QCOMPARE(offered.status, 200);
        const auto offer = porlu::api::DemandOfferResponse::fromJson(offered.json());
        QVERIFY(offer && offer->id);
        QCOMPARE(offer->status->wireText(), u"SUBMITTED"_qs);
        // The same request is read along two paths: at this moment the buyer's view holds no offer
        // and the administrator's holds one.
        QVERIFY(detail(u"/api/demands/%1"_qs.arg(id), buyer)->offers.isEmpty());
        QCOMPARE(detail(u"/api/admin/demands/%1"_qs.arg(id), admin)->offers.size(), 1);
        // Selecting it before its release is as unknown as a missing offer.
        QCOMPARE(call("POST", u"/api/demands/%1/offers/%2/select"_qs.arg(id).arg(*offer->id), buyer).status, 404);

        // The release is what makes the offer exist for the buyer. After it the request reads
        // HAS_OFFERS, and the select call that got 404 above is accepted.
        QCOMPARE(call("POST", u"/api/admin/demands/%1/offers/%2/review"_qs.arg(id).arg(*offer->id), admin,
                      Json{{"status", "VISIBLE_TO_BUYER"}})
                     .status,
                 200);
        const auto released = detail(u"/api/demands/%1"_qs.arg(id), buyer);
        QCOMPARE(released->offers.size(), 1);
        QCOMPARE(released->status->wireText(), u"HAS_OFFERS"_qs);

        const SandboxAnswer selected =
            call("POST", u"/api/demands/%1/offers/%2/select"_qs.arg(id).arg(*offer->id), buyer);
        QCOMPARE(selected.status, 200);
        QCOMPARE(porlu::api::DemandOfferResponse::fromJson(selected.json())->status->wireText(), u"BUYER_SELECTED"_qs);
        const auto matched = detail(u"/api/demands/%1"_qs.arg(id), buyer);
        QCOMPARE(matched->status->wireText(), u"MATCHED"_qs);
        // Both sides are optionals, and offer->id was checked to hold a value, so this also proves
        // that selectedOfferId is set.
        QCOMPARE(matched->selectedOfferId, offer->id);
        // A matched request leaves the public pool, though its buyer can still read it by id.
        QVERIFY(!openIds(buyer, "NEWEST").contains(id));
        // A matched request only completes or closes.
        const SandboxAnswer reopened = call("POST", u"/api/admin/demands/%1/status"_qs.arg(id), admin,
                                            Json{{"status", "OPEN"}, {"internalNote", "Admin updated"}});
        QCOMPARE(reopened.status, 400);
        // The default is an empty text, so a missing message fails the check just like an empty
        // one.
        QVERIFY(!reopened.json().value("message", std::string()).empty());
    }

    // Request 4 belongs to someone else and starts with two interested buyers; joining makes it
    // three.
    void aJoinCountsOneMoreBuyer()
    {
        const QString buyer = m_session.signIn("buyer");
        const SandboxAnswer before = call("GET", u"/api/demands/open/4"_qs, buyer);
        const auto wish = porlu::api::DemandPublicDetailResponse::fromJson(before.json());
        QCOMPARE(wish->interestCount, std::optional<qint64>(2));
        // Before the join the viewer's status is absent, not some inactive value; afterwards it is
        // ACTIVE.
        QVERIFY(!wish->viewerInterestStatus);
        QCOMPARE(call("POST", u"/api/demands/4/join"_qs, buyer, Json{{"quantity", 1}}).status, 200);
        const auto after =
            porlu::api::DemandPublicDetailResponse::fromJson(call("GET", u"/api/demands/open/4"_qs, buyer).json());
        QCOMPARE(after->interestCount, std::optional<qint64>(3));
        QCOMPARE(after->viewerInterestStatus, std::optional(u"ACTIVE"_qs));
        // Joined, the request is among the buyer's own.
        QVERIFY(detail(u"/api/demands/4"_qs, buyer).has_value());
        // One's own request is not joined.
        QCOMPARE(call("POST", u"/api/demands/1/join"_qs, buyer, Json{{"quantity", 1}}).status, 400);
    }

    void theOpenPoolSortsAndSearches()
    {
        const QString buyer = m_session.signIn("buyer");
        QCOMPARE(openIds(buyer, "HOT").first(), qint64(2)); // three interested buyers, the most
        QCOMPARE(openIds(buyer, "ENDING_SOON").first(), qint64(5));
        QCOMPARE(openIds(buyer, "HAS_OFFERS").first(), qint64(2));
        // The whole list is compared, so the keyword must find request 4 and nothing else.
        QCOMPARE(openIds(buyer, "NEWEST", u"camera"_qs), QList<qint64>{4});
        QVERIFY(!openIds(buyer, "NEWEST").contains(3)); // matched: no longer open
        // An unknown sort key is refused instead of falling back to a default order. The call is
        // made directly because openIds would not show the status.
        QCOMPARE(call("POST", u"/api/demands/open/search"_qs, buyer, Json{{"page", 1}, {"sortBy", "CHEAPEST"}}).status,
                 400);
    }

    // Two kinds of refusal are kept apart: 404 for a request or an offer the account does not get
    // to see, 403 for a search meant for another role.
    void eachSideSeesItsPart()
    {
        const QString buyer = m_session.signIn("buyer");
        const QString seller = m_session.signIn("seller");
        // The buyer: the released offer only, without the administrator's note.
        const auto own = detail(u"/api/demands/2"_qs, buyer);
        // Request 2 has three offers, one of them released. The buyer gets that one in the list,
        // yet offerCount still says 3 and visibleOfferCount 1, so the length of the list must not
        // be taken for the total.
        QCOMPARE(own->offers.size(), 1);
        QCOMPARE(own->offerCount, std::optional<qint64>(3));
        QCOMPARE(own->visibleOfferCount, std::optional<qint64>(1));
        // Another buyer's request is unknown.
        QCOMPARE(call("GET", u"/api/demands/4"_qs, buyer).status, 404);
        // The seller: its own offers on the open requests.
        const auto page = porlu::api::PageDemandDetailResponse::fromJson(
            call("POST", u"/api/seller/demands/open/search"_qs, seller, Json{{"page", 1}, {"size", 30}}).json());
        // 1002 is the seller signed in above. Offers of other sellers on the same requests, such
        // as 102 on request 2, must not appear in this answer.
        for (const auto &demand : page->content)
            for (const auto &offer : demand.offers)
                QCOMPARE(offer.sellerId, std::optional<qint64>(1002));
        QCOMPARE(call("POST", u"/api/seller/demands/open/search"_qs, buyer, Json{{"page", 1}}).status, 403);
        QCOMPARE(call("POST", u"/api/admin/demands/search"_qs, buyer, Json{{"page", 1}}).status, 403);
        // Another seller's offer cannot be revised.
        QCOMPARE(call("POST", u"/api/seller/demands/2/offers/102/revision"_qs, seller,
                      Json{{"candidateProductTitle", "X"}, {"priceAmount", 5}})
                     .status,
                 404);
    }

    // Works on three seeded requests in turn: 1 is closed and reopened, 4 is linked to a product,
    // and 2 has an offer reviewed.
    void administratorsSteerTheRequest()
    {
        const QString admin = m_session.signIn("admin");
        const QString seller = m_session.signIn("seller");
        QCOMPARE(call("POST", u"/api/admin/demands/1/status"_qs, admin,
                      Json{{"status", "CLOSED_BY_PLATFORM"}, {"closedReason", "Closed by admin"}})
                     .status,
                 200);
        const auto closed = detail(u"/api/admin/demands/1"_qs, admin);
        QCOMPARE(closed->closedReason, std::optional(u"Closed by admin"_qs));
        // The history grows at its end, so the last entry is the latest change.
        QCOMPARE(closed->history.last().newStatus->wireText(), u"CLOSED_BY_PLATFORM"_qs);
        // Closed: no offers, no sourcing, only a reopen.
        QCOMPARE(call("POST", u"/api/seller/demands/1/offers"_qs, seller,
                      Json{{"candidateProductTitle", "Keyboard"}, {"priceAmount", 70}})
                     .status,
                 400);
        // From the closed state SOURCING is refused while OPEN is accepted, so the request has to
        // be reopened first. SHIPPED is refused even when the request is open, as it is no status
        // of a request.
        QCOMPARE(call("POST", u"/api/admin/demands/1/status"_qs, admin, Json{{"status", "SOURCING"}}).status, 400);
        QCOMPARE(call("POST", u"/api/admin/demands/1/status"_qs, admin, Json{{"status", "OPEN"}}).status, 200);
        QCOMPARE(call("POST", u"/api/admin/demands/1/status"_qs, admin, Json{{"status", "SHIPPED"}}).status, 400);

        // The product has to exist: 999999 is answered with 404 and changes nothing, so the link
        // to 5002 right after still succeeds.
        QCOMPARE(call("POST", u"/api/admin/demands/4/link-product"_qs, admin, Json{{"productId", 999999}}).status, 404);
        QCOMPARE(call("POST", u"/api/admin/demands/4/link-product"_qs, admin, Json{{"productId", 5002}}).status, 200);
        const auto linked = detail(u"/api/admin/demands/4"_qs, admin);
        QCOMPARE(linked->matchedProductId, std::optional<qint64>(5002));
        // Linking a product matches the request by itself, without any offer being selected.
        QCOMPARE(linked->status->wireText(), u"MATCHED"_qs);

        QCOMPARE(
            call("POST", u"/api/admin/demands/2/offers/102/review"_qs, admin, Json{{"status", "REJECTED_BY_ADMIN"}})
                .status,
            200);
        // A review does not set BUYER_SELECTED; in the first test that status comes from the
        // buyer's own select call.
        QCOMPARE(call("POST", u"/api/admin/demands/2/offers/102/review"_qs, admin, Json{{"status", "BUYER_SELECTED"}})
                     .status,
                 400);
        const SandboxAnswer missing = call("GET", u"/api/admin/demands/2/missing-requirements"_qs, admin);
        QCOMPARE(missing.status, 200);
        // The seed holds one record for request 2. The next test builds on the same number when it
        // expects two after adding one.
        QCOMPARE(missing.json().size(), size_t(1));
    }

    void aMissingRequirementIsRecorded()
    {
        const QString buyer = m_session.signIn("buyer");
        const SandboxAnswer added = call("POST", u"/api/demands/2/missing-requirements"_qs, buyer,
                                         Json{{"missingRequirementType", "OTHER"}, {"appliesToAllOffers", true}});
        QCOMPARE(added.status, 200);
        // The request named no severity, so MEDIUM is what the sandbox fills in.
        QCOMPARE(added.json().value("severity", std::string()), std::string("MEDIUM"));
        // One seeded record plus the one just added.
        QCOMPARE(detail(u"/api/demands/2"_qs, buyer)->missingRequirements.size(), 2);
        // A type outside the known ones is refused with 400 rather than stored as OTHER.
        QCOMPARE(
            call("POST", u"/api/demands/2/missing-requirements"_qs, buyer, Json{{"missingRequirementType", "UGLY"}})
                .status,
            400);
        // The offer must be one the buyer sees.
        QCOMPARE(call("POST", u"/api/demands/2/missing-requirements"_qs, buyer,
                      Json{{"missingRequirementType", "OTHER"}, {"offerId", 102}})
                     .status,
                 400);
    }
};

// Provides main() and the application object; the include below brings in the moc code for the
// class declared in this source file.
QTEST_MAIN(SandboxDemandTest)
#include "tst_sandbox_demand.moc"
