// The demand pool, seeded from demands.json. Buyers: POST /demands, /demands/my/search (own and joined
// requests, newest first), /demands/open/search (the open requests of everybody, by HOT, NEWEST, ENDING_SOON
// or HAS_OFFERS), GET /demands/open/{id}, GET /demands/{id}, POST .../join, .../cancel-interest,
// .../missing-requirements and .../offers/{offerId}/select (the request is matched). Sellers (role "SELLER"):
// the open requests with their own offers, a new offer (waiting for review), a revision, the reported missing
// requirements. Administrators: every request, its status, a linked product and the review of each offer.
// A change the request's status does not allow is 400.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The full vocabulary of a request's status: the seed and adminDemandStatus refuse other words.
// The lists below pick groups out of it, so a new status has to be placed in them and in
// buyerFacingOf as well.
const QStringList kDemandStatuses{
    u"OPEN"_qs,     u"SOURCING"_qs,  u"HAS_OFFERS"_qs,         u"BUYER_DECISION_PENDING"_qs, u"BUYER_SELECTED_OFFER"_qs,
    u"MATCHED"_qs,  u"COMPLETED"_qs, u"CLOSED_BY_PLATFORM"_qs, u"CLOSED_EXPIRED"_qs,         u"CLOSED_MERGED"_qs,
    u"CANCELLED"_qs};
// While a request has one of these statuses it is shown to everybody, can be joined, takes new
// offers and has its offers reviewed. selectDemandOffer accepts BUYER_SELECTED_OFFER in addition.
const QStringList kOpenDemandStatuses{u"OPEN"_qs, u"SOURCING"_qs, u"HAS_OFFERS"_qs, u"BUYER_DECISION_PENDING"_qs};
// adminDemandStatus lets nothing leave these. CLOSED_BY_PLATFORM is not among them because it can
// be reopened, so cancelDemandInterest and adminLinkProduct, which must stop there too, test for
// it separately.
const QStringList kFinalDemandStatuses{u"COMPLETED"_qs, u"CLOSED_EXPIRED"_qs, u"CLOSED_MERGED"_qs, u"CANCELLED"_qs};
const QStringList kOfferStatuses{u"SUBMITTED"_qs,         u"UNDER_REVIEW"_qs,   u"VISIBLE_TO_BUYER"_qs,
                                 u"RECOMMENDED"_qs,       u"BUYER_SELECTED"_qs, u"REJECTED_BY_BUYER"_qs,
                                 u"NEEDS_REVISION"_qs,    u"SELLER_REVISED"_qs, u"REJECTED_BY_ADMIN"_qs,
                                 u"EXPIRED"_qs,           u"CANCELLED"_qs,      u"CONVERTED_TO_PRODUCT"_qs,
                                 u"CONVERTED_TO_ORDER"_qs};
// The offers a buyer gets to see, select or name in a missing requirement. SUBMITTED and
// SELLER_REVISED are absent, so a new offer stays hidden until it is released, and a released one
// disappears again when its seller revises it.
const QStringList kVisibleOfferStatuses{u"VISIBLE_TO_BUYER"_qs, u"RECOMMENDED"_qs, u"BUYER_SELECTED"_qs,
                                        u"CONVERTED_TO_PRODUCT"_qs, u"CONVERTED_TO_ORDER"_qs};
// The part of the offer statuses that adminReviewOffer may set; the others come from the actions
// of buyers and sellers, from a linked product or from the seed.
const QStringList kReviewStatuses{u"UNDER_REVIEW"_qs, u"VISIBLE_TO_BUYER"_qs, u"RECOMMENDED"_qs, u"NEEDS_REVISION"_qs,
                                  u"REJECTED_BY_ADMIN"_qs};
// Offers that have been chosen or converted: sellerReviseOffer and adminReviewOffer refuse to
// touch them, so what the buyer selected keeps its price and terms.
const QStringList kSettledOfferStatuses{u"BUYER_SELECTED"_qs, u"CONVERTED_TO_PRODUCT"_qs, u"CONVERTED_TO_ORDER"_qs};
const QStringList kRequirementTypes{u"PRICE_TOO_HIGH"_qs,
                                    u"DELIVERY_TOO_SLOW"_qs,
                                    u"WRONG_VERSION"_qs,
                                    u"WRONG_SIZE"_qs,
                                    u"WRONG_COLOR"_qs,
                                    u"MISSING_WARRANTY"_qs,
                                    u"MISSING_COMPATIBILITY"_qs,
                                    u"MISSING_PROOF"_qs,
                                    u"QUALITY_TOO_LOW"_qs,
                                    u"NOT_MATCHING_USE_CASE"_qs,
                                    u"OTHER"_qs};
const QStringList kSeverities{u"LOW"_qs, u"MEDIUM"_qs, u"HIGH"_qs, u"BLOCKING"_qs};
const QStringList kDemandCategories{u"ELECTRONICS"_qs,
                                    u"MOBILE"_qs,
                                    u"CLOTHING"_qs,
                                    u"SHOES"_qs,
                                    u"BAGS"_qs,
                                    u"BEAUTY"_qs,
                                    u"HEALTH"_qs,
                                    u"FOOD"_qs,
                                    u"HOME"_qs,
                                    u"FURNITURE"_qs,
                                    u"BABY"_qs,
                                    u"TOYS"_qs,
                                    u"PET_SUPPLIES"_qs,
                                    u"SPORTS"_qs,
                                    u"OUTDOOR"_qs,
                                    u"AUTOMOTIVE"_qs,
                                    u"BOOKS"_qs,
                                    u"SECOND_HAND"_qs,
                                    u"DIGITAL_SERVICE"_qs,
                                    u"CREATOR_SUBSCRIPTION"_qs,
                                    u"OTHER"_qs};
// Shared by the budgets of buyers and the prices and shipping fees of sellers. The words are
// compared exactly, so "usd" is refused.
const QStringList kDemandCurrencies{u"USDT"_qs, u"USD"_qs, u"TWD"_qs, u"THB"_qs, u"CNY"_qs, u"JPY"_qs,
                                    u"EUR"_qs,  u"GBP"_qs, u"KRW"_qs, u"SGD"_qs, u"HKD"_qs, u"AUD"_qs};

HttpReply demandRefused(const QString &message)
{
    return errorReply(400, "BAD_REQUEST", message);
}

HttpReply demandNotFound()
{
    return errorReply(404, "NOT_FOUND", QStringLiteral("No such request"));
}

// Worked out for each view and not stored, so it cannot drift from the status. Several statuses
// share one word: HAS_OFFERS and BUYER_SELECTED_OFFER both read OFFERS_READY. A status without a
// case here is shown unchanged.
QString buyerFacingOf(const QString &status)
{
    if (status == u"OPEN")
        return u"REQUEST_RECEIVED"_qs;
    if (status == u"SOURCING")
        return u"SEARCHING"_qs;
    if (status == u"HAS_OFFERS" || status == u"BUYER_SELECTED_OFFER")
        return u"OFFERS_READY"_qs;
    if (status == u"BUYER_DECISION_PENDING")
        return u"BUYER_DECISION_NEEDED"_qs;
    if (status == u"MATCHED")
        return u"PRODUCT_AVAILABLE"_qs;
    if (status == u"CLOSED_EXPIRED")
        return u"EXPIRED"_qs;
    if (status == u"CLOSED_BY_PLATFORM" || status == u"CLOSED_MERGED")
        return u"CLOSED"_qs;
    return status; // COMPLETED, CANCELLED
}

// A money member: a JSON number or a numeric text; none when absent or null; `bad` when anything else.
std::optional<double> demandAmount(const Json &body, const char *key, bool *bad)
{
    // `bad` is set to true on a fault and not reset otherwise, so a caller can read a whole row of
    // fields with one flag, starting at false, and test it once at the end.
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (found->is_number())
        return found->get<double>();
    if (found->is_string()) {
        bool ok = false;
        const double value = QString::fromStdString(found->get<std::string>()).toDouble(&ok);
        if (ok)
            return value;
    }
    *bad = true;
    return std::nullopt;
}

// A text member that must be a text or absent.
std::optional<QString> demandText(const Json &body, const char *key, bool *bad)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        *bad = true;
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

// A vocabulary member: absent, or one of `words`.
std::optional<QString> demandWord(const Json &body, const char *key, const QStringList &words, bool *bad)
{
    const std::optional<QString> text = demandText(body, key, bad);
    // An absent member passes as none without setting `bad`; a caller that requires the word has
    // to test for none itself.
    if (text && !words.contains(*text)) {
        *bad = true;
        return std::nullopt;
    }
    return text;
}

// An interest that was cancelled stays in the list with another status and does not count. This
// check decides whether somebody other than the asking buyer may see the request among their own.
bool activeInterestOf(const Json &demand, qint64 userId)
{
    for (const Json &interest : demand.value("interests", Json::array()))
        if (integerOf(interest, "userId") == userId && textOf(interest, "status") == u"ACTIVE")
            return true;
    return false;
}

qint64 interestCountOf(const Json &demand)
{
    // Starts at 1, so a request with two active interests and one cancelled counts 3, and a new
    // one counts 1.
    qint64 count = 1; // the buyer who asked
    for (const Json &interest : demand.value("interests", Json::array()))
        if (textOf(interest, "status") == u"ACTIVE")
            ++count;
    return count;
}

bool visibleOffer(const Json &offer)
{
    return kVisibleOfferStatuses.contains(textOf(offer, "status"));
}

// Cuts one page out of a list that is already filtered and sorted. Page and size are pulled into
// range instead of refused: page 0 becomes 1 and size 500 becomes 100. The totals describe the
// whole list, so they are filled in even for a page past the end, whose content is empty.
Json demandPageOf(const QList<Json> &items, const Json &body)
{
    const qint64 page = std::max<qint64>(1, integerOf(body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(body, "size").value_or(20), 1, 100);
    Json content = Json::array();
    // Page 2 of size 20 in a list of 45 takes the indexes 20 to 39, page 3 takes 40 to 44.
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(items.size(), page * size); ++i)
        content.push_back(items[i]);
    Json result = Json::object();
    result["totalElements"] = items.size();
    // Rounds up: 45 items of size 20 give 3 pages and an empty list gives 0.
    result["totalPages"] = (qint64(items.size()) + size - 1) / size;
    result["size"] = size;
    result["content"] = content;
    // The request counts pages from 1, the reply from 0.
    result["number"] = page - 1;
    result["numberOfElements"] = content.size();
    result["first"] = page == 1;
    result["last"] = page * size >= items.size();
    result["empty"] = content.empty();
    return result;
}

bool demandMatchesKeyword(const Json &demand, const QString &keyword)
{
    // An empty keyword matches everything; otherwise one of the three members has to contain it,
    // whatever the case of its letters.
    if (keyword.isEmpty())
        return true;
    for (const char *key : {"title", "description", "sourceSearchKeyword"})
        if (textOf(demand, key).contains(keyword, Qt::CaseInsensitive))
            return true;
    return false;
}

// Sorts pointers, so the records are not copied; they point into m_demands and must be used before
// that array grows. The times are compared as texts, which orders them by time as long as they
// share one format and zone. Requests with equal times keep their order.
QList<const Json *> newestDemandsFirst(QList<const Json *> demands)
{
    std::stable_sort(demands.begin(), demands.end(),
                     [](const Json *a, const Json *b) { return textOf(*a, "createdAt") > textOf(*b, "createdAt"); });
    return demands;
}

} // namespace

// Checks the requests one by one and moves the id counters past what the file uses, so records
// made later do not repeat a seeded id. The accounts have to be loaded before, because the buyers
// and sellers are looked up with account().
bool SandboxMarketplace::loadDemandSeed(QString *error)
{
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/demands.json"), error);
    if (!seed)
        return false;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("demands.json: ") + why;
        return false;
    };
    m_demands = Json::array();
    for (const Json &demand : *seed) {
        // The optionals are chained: an entry that is no object has no id, one without an id gets
        // no buyerId, and so the single test of buyerId below covers all three faults.
        const std::optional<qint64> id = demand.is_object() ? integerOf(demand, "id") : std::nullopt;
        const std::optional<qint64> buyerId = id ? integerOf(demand, "buyerId") : std::nullopt;
        if (!buyerId || !account(*buyerId) || !kDemandStatuses.contains(textOf(demand, "status")))
            return fail(QStringLiteral("a request without id, a buyer's buyerId or a status"));
        for (const Json &offer : demand.value("offers", Json::array())) {
            const std::optional<qint64> sellerId = integerOf(offer, "sellerId");
            if (!integerOf(offer, "id") || !sellerId || !account(*sellerId)
                || !kOfferStatuses.contains(textOf(offer, "status")))
                return fail(QStringLiteral("an offer without id, a seller's sellerId or a status"));
            // Seeded offers 3, 7 and 5 leave the counter at 8 if it was lower. Offer ids are
            // counted across the requests, not anew in each one.
            m_nextDemandOfferId = std::max(m_nextDemandOfferId, *integerOf(offer, "id") + 1);
        }
        // Missing requirements and history entries draw their ids from one counter, so both lists
        // have to be looked through.
        for (const char *list : {"missingRequirements", "history"})
            for (const Json &entry : demand.value(list, Json::array()))
                m_nextDemandRecordId = std::max(m_nextDemandRecordId, integerOf(entry, "id").value_or(0) + 1);
        m_nextDemandId = std::max(m_nextDemandId, *id + 1);
        m_demands.push_back(demand);
    }
    return true;
}

// Returns the stored record, so writes through the pointer change it, or nullptr for an unknown
// id. createDemand appends to the same array, which can move the records, so the pointer should
// not be kept beyond one request.
Json *SandboxMarketplace::findDemand(qint64 id)
{
    for (Json &demand : m_demands)
        if (integerOf(demand, "id") == id)
            return &demand;
    return nullptr;
}

// The record as one side sees it: the buyer ('b') the released offers, a seller ('s') only its own, an
// administrator ('a') all of them.
Json SandboxMarketplace::demandView(const Json &demand, qint64 viewerId, char side) const
{
    // Starts from a full copy and takes members away, so a new member of the record shows up on
    // every side unless it is erased here. The list below goes for administrators and the buyer
    // too.
    Json view = demand;
    for (const char *own : {"buyerId", "interests", "quantity", "budgetAmount", "budgetCurrency"})
        view.erase(own);
    Json offers = Json::array();
    qint64 visible = 0;
    for (const Json &offer : demand.value("offers", Json::array())) {
        // Counted before the filter by side. With a SUBMITTED offer of seller 1 and a RECOMMENDED
        // one of seller 2, seller 1 gets just the first offer, yet reads offerCount 2 and
        // visibleOfferCount 1, like the other sides.
        if (visibleOffer(offer))
            ++visible;
        const bool shown = side == 'a' || (side == 'b' && visibleOffer(offer))
                           || (side == 's' && integerOf(offer, "sellerId") == viewerId);
        if (!shown)
            continue;
        Json copy = offer;
        if (side == 'b')
            copy.erase("adminNote");
        offers.push_back(copy);
    }
    view["offers"] = offers;
    view["offerCount"] = demand.value("offers", Json::array()).size();
    view["visibleOfferCount"] = visible;
    view["interestCount"] = interestCountOf(demand);
    view["buyerFacingStatus"] = buyerFacingOf(textOf(demand, "status")).toStdString();
    // Seeded requests may lack these lists; the client gets an empty one instead of no member.
    if (!view.contains("missingRequirements"))
        view["missingRequirements"] = Json::array();
    if (!view.contains("history"))
        view["history"] = Json::array();
    return view;
}

// The view for people who need not have anything to do with the request. Unlike demandView it
// starts empty and takes over named members, so a new member of the record stays out until it is
// listed here. The offers themselves are not included, just figures about the visible ones, and
// more of these with `detail`.
Json SandboxMarketplace::publicDemandView(const Json &demand, qint64 viewerId, bool detail) const
{
    Json view = Json::object();
    for (const char *key : {"id", "demandNo", "title", "sourceSearchKeyword", "sourceType", "category", "productType",
                            "status", "expectedFirstResponseAt", "nextUpdateAt", "expiresAt", "createdAt", "updatedAt"})
        view[key] = demand.contains(key) ? demand[key] : Json();
    if (detail)
        view["description"] = demand.contains("description") ? demand["description"] : Json();
    view["buyerFacingStatus"] = buyerFacingOf(textOf(demand, "status")).toStdString();
    view["interestCount"] = interestCountOf(demand);
    // The callers pass 0 as viewerId for a visitor who is not signed in. The asking buyer counts
    // as interested too, though there is no entry in "interests" for that.
    const bool mine = integerOf(demand, "buyerId") == viewerId || activeInterestOf(demand, viewerId);
    view["viewerInterestStatus"] = mine ? Json("ACTIVE") : Json();
    qint64 visible = 0;
    qint64 recommended = 0;
    std::optional<double> lowest;
    std::string currency;
    std::string fastest;
    for (const Json &offer : demand.value("offers", Json::array())) {
        if (!visibleOffer(offer))
            continue;
        ++visible;
        // Either sign is enough, and an offer with both still counts once.
        if (textOf(offer, "status") == u"RECOMMENDED" || !textOf(offer, "recommendationLabel").isEmpty())
            ++recommended;
        // An offer without a numeric total is taken at its bare price: a total of 110 beside an
        // offer with just a price of 95 gives 95 as the lowest.
        const double total = offer.contains("totalEstimatedAmount") && offer["totalEstimatedAmount"].is_number()
                                 ? offer["totalEstimatedAmount"].get<double>()
                                 : numberOf(offer, "priceAmount");
        if (!lowest || total < *lowest) {
            lowest = total;
            currency = textOf(offer, "priceCurrency").toStdString();
        }
        if (fastest.empty())
            fastest = textOf(offer, "estimatedDeliveryTime").toStdString();
    }
    view["visibleOfferCount"] = visible;
    if (detail) {
        // Null, not 0, when no offer is visible, so the client can tell "no offer yet" from an
        // amount.
        view["lowestVisibleOfferTotalAmount"] = lowest ? Json(*lowest) : Json();
        view["lowestVisibleOfferCurrency"] = lowest ? Json(currency) : Json();
        view["fastestDeliveryText"] = fastest.empty() ? Json() : Json(fastest);
        view["recommendedVisibleOfferCount"] = recommended;
    }
    return view;
}

// Writes the history entry and then moves the request to the new status. The old status is read
// from the record, so a caller must not set the status itself beforehand, or the entry would show
// the new one twice. It can add members to the request, so pointers to its offers are not to be
// used after the call.
void SandboxMarketplace::recordDemandHistory(Json &demand, const QString &status, const QString &byType, qint64 byId,
                                             const QString &internalNote, const QString &buyerMessage)
{
    Json entry = Json::object();
    entry["id"] = m_nextDemandRecordId++;
    entry["demandId"] = demand["id"];
    entry["oldStatus"] = demand.value("status", Json());
    entry["newStatus"] = status.toStdString();
    // Empty texts are stored as null, so the callers pass QString() for a note or message they do
    // not have.
    entry["buyerMessage"] = buyerMessage.isEmpty() ? Json() : Json(buyerMessage.toStdString());
    entry["internalNote"] = internalNote.isEmpty() ? Json() : Json(internalNote.toStdString());
    entry["changedByType"] = byType.toStdString();
    entry["changedById"] = byId;
    entry["createdAt"] = isoTime(now());
    if (!demand.contains("history") || !demand["history"].is_array())
        demand["history"] = Json::array();
    demand["history"].push_back(entry);
    demand["status"] = status.toStdString();
    demand["lastStatusChangedAt"] = isoTime(now());
    demand["updatedAt"] = isoTime(now());
}

HttpReply SandboxMarketplace::createDemand(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    bool bad = false;
    // The fields are read in one go with the shared flag; a fault in one of them refuses the
    // request before an id is drawn or anything is stored.
    const std::optional<QString> title = demandText(*body, "title", &bad);
    const std::optional<QString> description = demandText(*body, "description", &bad);
    const std::optional<QString> keyword = demandText(*body, "sourceSearchKeyword", &bad);
    const std::optional<QString> category = demandWord(*body, "category", kDemandCategories, &bad);
    const std::optional<QString> currency = demandWord(*body, "budgetCurrency", kDemandCurrencies, &bad);
    const std::optional<double> budget = demandAmount(*body, "budgetAmount", &bad);
    if (bad)
        return demandRefused(QStringLiteral("A field of the request has the wrong type or value"));
    if (!title || title->trimmed().isEmpty())
        return demandRefused(QStringLiteral("A request needs a title"));
    // Drawn after the last check, so a refused request leaves no gap in the numbers.
    const qint64 id = m_nextDemandId++;
    Json demand = Json::object();
    demand["id"] = id;
    // Padded to six digits: id 42 becomes DM000042. A longer id is not cut.
    demand["demandNo"] = QStringLiteral("DM%1").arg(id, 6, 10, QLatin1Char('0')).toStdString();
    demand["buyerId"] = buyer->id;
    demand["title"] = title->trimmed().toStdString();
    demand["description"] = description ? Json(description->toStdString()) : Json();
    demand["sourceSearchKeyword"] = keyword ? Json(keyword->toStdString()) : Json();
    // Taken over as sent when it is a non-empty text, without a vocabulary check, as is
    // productType below.
    demand["sourceType"] = textOf(*body, "sourceType").isEmpty() ? Json("MANUAL_BUYER_REQUEST") : (*body)["sourceType"];
    demand["category"] = category ? Json(category->toStdString()) : Json();
    demand["productType"] = textOf(*body, "productType").isEmpty() ? Json("PHYSICAL") : (*body)["productType"];
    demand["budgetAmount"] = budget ? Json(*budget) : Json();
    demand["budgetCurrency"] = currency ? Json(currency->toStdString()) : Json();
    // A missing quantity, 0 and a negative number all become 1.
    demand["quantity"] = std::max<qint64>(1, integerOf(*body, "quantity").value_or(1));
    demand["expectedFirstResponseAt"] = isoTime(now() + 2 * 3600);
    demand["createdAt"] = isoTime(now());
    demand["offers"] = Json::array();
    demand["missingRequirements"] = Json::array();
    demand["interests"] = Json::array();
    // Null at first, so that the entry recordDemandHistory writes for OPEN has null as its old
    // status. That call also sets updatedAt, which is therefore not set here.
    demand["status"] = Json();
    recordDemandHistory(demand, u"OPEN"_qs, u"BUYER"_qs, buyer->id, QString(), QString());
    m_demands.push_back(demand);
    Q_EMIT logLine(QStringLiteral("  request %1 \"%2\" posted by %3").arg(id).arg(title->trimmed(), buyer->username));
    return jsonReply(demandView(demand, buyer->id, 'b'));
}

HttpReply SandboxMarketplace::myDemands(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Holds the requests the buyer asked for and the ones joined with an active interest; one the
    // buyer has left drops out. The pointers stay valid because nothing is added to m_demands
    // before the page is built.
    QList<const Json *> own;
    for (const Json &demand : m_demands)
        if (integerOf(demand, "buyerId") == buyer->id || activeInterestOf(demand, buyer->id))
            own.append(&demand);
    QList<Json> items;
    for (const Json *demand : newestDemandsFirst(own))
        items.append(demandView(*demand, buyer->id, 'b'));
    return jsonReply(demandPageOf(items, *body));
}

// Open to visitors without an account; a session just adds their own interest to the items. The
// filter and the sort run over the whole pool before the page is cut, so the totals count what
// matches and not the pool.
HttpReply SandboxMarketplace::searchOpenDemands(const HttpRequest &request)
{
    const Account *viewer = signedInAccount(request);
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString keyword = textOf(*body, "keyword").trimmed();
    const QString sortBy = textOf(*body, "sortBy");
    QList<Json> items;
    // Sorted by time before the other orders are applied. The sorts below are stable, so requests
    // with equal counts stay newest first, and NEWEST needs no sort of its own.
    for (const Json *demand : newestDemandsFirst([this] {
             QList<const Json *> all;
             for (const Json &d : m_demands)
                 all.append(&d);
             return all;
         }()))
        if (kOpenDemandStatuses.contains(textOf(*demand, "status")) && demandMatchesKeyword(*demand, keyword))
            items.append(publicDemandView(*demand, viewer ? viewer->id : 0, false));
    const auto byCount = [](const char *key) {
        return [key](const Json &a, const Json &b) { return integerOf(a, key) > integerOf(b, key); };
    };
    // HOT is also the order when the body names none.
    if (sortBy == u"HOT" || sortBy.isEmpty())
        std::stable_sort(items.begin(), items.end(), byCount("interestCount"));
    else if (sortBy == u"HAS_OFFERS")
        std::stable_sort(items.begin(), items.end(), byCount("visibleOfferCount"));
    else if (sortBy == u"ENDING_SOON")
        std::stable_sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
            const QString x = textOf(a, "expiresAt");
            const QString y = textOf(b, "expiresAt");
            // Requests without an end go last: a missing x is never before anything, and a present
            // x is before a missing y. For two missing ones it is false both ways, as the sort
            // requires of equal items.
            return !x.isEmpty() && (y.isEmpty() || x < y);
        });
    else if (sortBy != u"NEWEST")
        return demandRefused(QStringLiteral("sortBy is one of HOT, NEWEST, ENDING_SOON and HAS_OFFERS"));
    return jsonReply(demandPageOf(items, *body));
}

HttpReply SandboxMarketplace::openDemandDetail(const HttpRequest &request)
{
    const Account *viewer = signedInAccount(request);
    const std::optional<qint64> id = idSegment(request, 2);
    const Json *demand = id ? findDemand(*id) : nullptr;
    // A request that is no longer open is answered like an unknown one here, even to the buyer who
    // asked; buyerDemandDetail still shows it to that buyer.
    if (!demand || !kOpenDemandStatuses.contains(textOf(*demand, "status")))
        return demandNotFound();
    return jsonReply(publicDemandView(*demand, viewer ? viewer->id : 0, true));
}

HttpReply SandboxMarketplace::buyerDemandDetail(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    const Json *demand = id ? findDemand(*id) : nullptr;
    // Another buyer's request is as unknown as a missing one.
    if (!demand || (integerOf(*demand, "buyerId") != buyer->id && !activeInterestOf(*demand, buyer->id)))
        return demandNotFound();
    return jsonReply(demandView(*demand, buyer->id, 'b'));
}

HttpReply SandboxMarketplace::joinDemand(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 1);
    Json *demand = id ? findDemand(*id) : nullptr;
    // The checks go from the request to the person to the fields, and nothing is written until
    // they have passed, so a refused join leaves an earlier interest as it was.
    if (!demand)
        return demandNotFound();
    if (!kOpenDemandStatuses.contains(textOf(*demand, "status")))
        return demandRefused(QStringLiteral("Only an open request can be joined"));
    if (integerOf(*demand, "buyerId") == buyer->id)
        return demandRefused(QStringLiteral("This is your own request"));
    bool bad = false;
    const std::optional<double> budget = demandAmount(*body, "budgetAmount", &bad);
    demandWord(*body, "budgetCurrency", kDemandCurrencies, &bad);
    const std::optional<QString> note = demandText(*body, "buyerNote", &bad);
    if (bad)
        return demandRefused(QStringLiteral("A field of the join has the wrong type or value"));
    Json interest = Json::object();
    interest["userId"] = buyer->id;
    interest["status"] = "ACTIVE";
    interest["quantity"] = std::max<qint64>(1, integerOf(*body, "quantity").value_or(1));
    interest["budgetAmount"] = budget ? Json(*budget) : Json();
    interest["buyerNote"] = note ? Json(note->toStdString()) : Json();
    Json &interests = (*demand)["interests"];
    // A seeded request may have no interests; the access above then creates a null member, which
    // has to become an array before it is searched and appended to.
    if (!interests.is_array())
        interests = Json::array();
    // One entry for each buyer: joining again replaces the old entry with the new quantity, budget
    // and note, and makes a cancelled one active again. A second join therefore leaves the count
    // at 2 and does not raise it to 3.
    const auto found = std::find_if(interests.begin(), interests.end(),
                                    [buyer](const Json &entry) { return integerOf(entry, "userId") == buyer->id; });
    if (found != interests.end())
        *found = interest;
    else
        interests.push_back(interest);
    Q_EMIT logLine(QStringLiteral("  request %1 joined by %2 (%3 interested)")
                       .arg(*id)
                       .arg(buyer->username)
                       .arg(interestCountOf(*demand)));
    return jsonReply(demandView(*demand, buyer->id, 'b'));
}

// Does two different things by who asks. For the buyer who made the request it cancels the request
// as a whole, with a history entry; for a buyer who joined it ends just that interest and the
// request goes on.
HttpReply SandboxMarketplace::cancelDemandInterest(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    Json *demand = id ? findDemand(*id) : nullptr;
    if (!demand)
        return demandNotFound();
    if (integerOf(*demand, "buyerId") == buyer->id) {
        const QString status = textOf(*demand, "status");
        // CANCELLED is among the final statuses, so cancelling a second time is refused and adds
        // no second history entry.
        if (status == u"MATCHED" || kFinalDemandStatuses.contains(status) || status == u"CLOSED_BY_PLATFORM")
            return demandRefused(QStringLiteral("A request in status %1 cannot be cancelled").arg(status));
        recordDemandHistory(*demand, u"CANCELLED"_qs, u"BUYER"_qs, buyer->id, QString(),
                            QStringLiteral("Cancelled by the buyer"));
        Q_EMIT logLine(QStringLiteral("  request %1 cancelled by %2").arg(*id).arg(buyer->username));
        return jsonReply(demandView(*demand, buyer->id, 'b'));
    }
    // A buyer who never joined and one who has already left get the same answer as for an unknown
    // request.
    if (!activeInterestOf(*demand, buyer->id))
        return demandNotFound();
    // The entry is kept and marked, not removed. From then on activeInterestOf is false for this
    // buyer, so the request leaves their list, and joinDemand finds the entry again if they
    // return.
    for (Json &interest : (*demand)["interests"])
        if (integerOf(interest, "userId") == buyer->id)
            interest["status"] = "CANCELLED";
    Q_EMIT logLine(QStringLiteral("  %1 left request %2").arg(buyer->username).arg(*id));
    return jsonReply(demandView(*demand, buyer->id, 'b'));
}

HttpReply SandboxMarketplace::addDemandMissingRequirement(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 1);
    Json *demand = id ? findDemand(*id) : nullptr;
    if (!demand || (integerOf(*demand, "buyerId") != buyer->id && !activeInterestOf(*demand, buyer->id)))
        return demandNotFound();
    bool bad = false;
    const std::optional<QString> type = demandWord(*body, "missingRequirementType", kRequirementTypes, &bad);
    const std::optional<QString> severity = demandWord(*body, "severity", kSeverities, &bad);
    const std::optional<QString> text = demandText(*body, "missingRequirementText", &bad);
    // The type is the one required field: a missing severity becomes MEDIUM below, and a missing
    // text is stored as null.
    if (bad || !type)
        return demandRefused(QStringLiteral("missingRequirementType is one of the requirement types"));
    const std::optional<qint64> offerId = integerOf(*body, "offerId");
    // Without an offerId the requirement is about the request in general.
    if (offerId) {
        const Json &offers = (*demand)["offers"];
        // An offer that is not visible to buyers is refused like an unknown one. A request without
        // offers fails too, since none_of is true for an empty list.
        if (std::none_of(offers.begin(), offers.end(),
                         [&](const Json &offer) { return integerOf(offer, "id") == offerId && visibleOffer(offer); }))
            return demandRefused(QStringLiteral("offerId names no offer of this request"));
    }
    Json requirement = Json::object();
    // From the counter that the history entries use, so an id is not repeated between the two
    // lists.
    requirement["id"] = m_nextDemandRecordId++;
    requirement["demandId"] = *id;
    requirement["offerId"] = offerId ? Json(*offerId) : Json();
    requirement["buyerId"] = buyer->id;
    requirement["missingRequirementType"] = type->toStdString();
    requirement["missingRequirementText"] = text ? Json(text->toStdString()) : Json();
    requirement["severity"] = severity.value_or(u"MEDIUM"_qs).toStdString();
    requirement["appliesToAllOffers"] = body->value("appliesToAllOffers", false) == true;
    requirement["createdAt"] = isoTime(now());
    (*demand)["missingRequirements"].push_back(requirement);
    (*demand)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  request %1: %2 reported missing by %3").arg(*id).arg(*type, buyer->username));
    return jsonReply(requirement);
}

HttpReply SandboxMarketplace::selectDemandOffer(const HttpRequest &request)
{
    const Account *buyer = signedInAccount(request);
    if (!buyer)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    const std::optional<qint64> offerId = idSegment(request, 3);
    Json *demand = id ? findDemand(*id) : nullptr;
    // Just the buyer who asked may select; one who joined gets the answer for an unknown request,
    // though buyerDemandDetail shows it to them.
    if (!demand || !offerId || integerOf(*demand, "buyerId") != buyer->id)
        return demandNotFound();
    Json *chosen = nullptr;
    for (Json &offer : (*demand)["offers"])
        if (integerOf(offer, "id") == offerId && visibleOffer(offer))
            chosen = &offer;
    // An offer waiting for review or rejected ends up here as well, because the loop skips what is
    // not visible to buyers.
    if (!chosen)
        return demandNotFound();
    const QString status = textOf(*demand, "status");
    // Once the request is MATCHED a second selection is refused, so the selected offer cannot be
    // swapped through here.
    if (!kOpenDemandStatuses.contains(status) && status != u"BUYER_SELECTED_OFFER")
        return demandRefused(QStringLiteral("An offer cannot be selected for a request in status %1").arg(status));
    (*chosen)["status"] = "BUYER_SELECTED";
    (*chosen)["updatedAt"] = isoTime(now());
    // Copied before the request grows: new members may move its offers.
    const Json answer = *chosen;
    (*demand)["selectedOfferId"] = *offerId;
    // Moves the request straight to MATCHED. It comes after the last write through `chosen`, which
    // may point nowhere once the history has been added. For offer 12 the buyer's message reads
    // "Offer #12 selected".
    recordDemandHistory(*demand, u"MATCHED"_qs, u"BUYER"_qs, buyer->id, QString(),
                        QStringLiteral("Offer #%1 selected").arg(*offerId));
    Q_EMIT logLine(
        QStringLiteral("  request %1: offer %2 selected by %3, matched").arg(*id).arg(*offerId).arg(buyer->username));
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::sellerSearchDemands(const HttpRequest &request)
{
    const Account *seller = signedInAccount(request);
    if (!seller)
        return unauthorized();
    if (seller->role != u"SELLER")
        return errorReply(403, "FORBIDDEN", QStringLiteral("Only sellers make offers"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString keyword = textOf(*body, "keyword").trimmed();
    QList<const Json *> open;
    // Sellers get open requests alone, including ones they have made no offer for; the 's' view
    // then reduces the offers to the seller's own.
    for (const Json &demand : m_demands)
        if (kOpenDemandStatuses.contains(textOf(demand, "status")) && demandMatchesKeyword(demand, keyword))
            open.append(&demand);
    QList<Json> items;
    for (const Json *demand : newestDemandsFirst(open))
        items.append(demandView(*demand, seller->id, 's'));
    return jsonReply(demandPageOf(items, *body));
}

namespace {

// The offer fields a seller sends; `error` says what is wrong.
std::optional<Json> sellerOfferFields(const Json &body, QString *error)
{
    // Shared by a new offer and a revision, so both are held to the same rules. Nothing is stored
    // here: the caller gets either a complete set of fields or none, with the message for the
    // reply in `error`.
    bool bad = false;
    const std::optional<QString> title = demandText(body, "candidateProductTitle", &bad);
    const std::optional<double> price = demandAmount(body, "priceAmount", &bad);
    const std::optional<double> shipping = demandAmount(body, "shippingFeeAmount", &bad);
    Json fields = Json::object();
    for (const char *key :
         {"candidateProductDescription", "candidateProductImageUrl", "sourceUrl", "estimatedDeliveryTime",
          "warrantyText", "returnPolicyText", "sellerNote", "supplierRef", "offerExpiresAt"}) {
        const std::optional<QString> text = demandText(body, key, &bad);
        // A text that was not sent is put in as null instead of being left out. For a revision
        // this means that it clears the old value.
        fields[key] = text ? Json(text->toStdString()) : Json();
    }
    const std::optional<QString> currency = demandWord(body, "priceCurrency", kDemandCurrencies, &bad);
    const std::optional<QString> shippingCurrency = demandWord(body, "shippingFeeCurrency", kDemandCurrencies, &bad);
    // The two short vocabularies below are written in place because no other check uses them. A
    // word outside them is refused, while a missing one becomes UNKNOWN.
    const std::optional<QString> stock = demandWord(
        body, "stockStatus",
        {u"IN_STOCK"_qs, u"LOW_STOCK"_qs, u"PREORDER"_qs, u"NEED_CONFIRMATION"_qs, u"OUT_OF_STOCK"_qs, u"UNKNOWN"_qs},
        &bad);
    const std::optional<QString> condition =
        demandWord(body, "conditionType", {u"NEW"_qs, u"USED"_qs, u"REFURBISHED"_qs, u"UNKNOWN"_qs}, &bad);
    // Tested before the title and the price: a price of the wrong type also comes back as none and
    // would otherwise be reported as missing.
    if (bad) {
        *error = QStringLiteral("A field of the offer has the wrong type or value");
        return std::nullopt;
    }
    if (!title || title->trimmed().isEmpty()) {
        *error = QStringLiteral("An offer needs a candidate product title");
        return std::nullopt;
    }
    // A price of 0 is refused like a missing or a negative one.
    if (!price || *price <= 0) {
        *error = QStringLiteral("An offer needs a price above 0");
        return std::nullopt;
    }
    fields["candidateProductTitle"] = title->trimmed().toStdString();
    fields["priceAmount"] = *price;
    fields["priceCurrency"] = currency.value_or(u"USDT"_qs).toStdString();
    fields["shippingFeeAmount"] = shipping ? Json(*shipping) : Json();
    fields["shippingFeeCurrency"] = shippingCurrency ? Json(shippingCurrency->toStdString()) : Json();
    // A price of 100 with shipping of 8.5 gives 108.5. Without a shipping fee the total is the
    // price, while shippingFeeAmount stays null, so "not stated" can be told from free shipping.
    // publicDemandView compares offers by this total.
    fields["totalEstimatedAmount"] = *price + shipping.value_or(0);
    fields["stockStatus"] = stock.value_or(u"UNKNOWN"_qs).toStdString();
    fields["conditionType"] = condition.value_or(u"UNKNOWN"_qs).toStdString();
    return fields;
}

} // namespace

// Adds the offer as SUBMITTED, which buyers do not see. The request keeps its status for now: it
// moves to HAS_OFFERS when adminReviewOffer releases an offer.
HttpReply SandboxMarketplace::sellerSubmitOffer(const HttpRequest &request)
{
    const Account *seller = signedInAccount(request);
    if (!seller)
        return unauthorized();
    if (seller->role != u"SELLER")
        return errorReply(403, "FORBIDDEN", QStringLiteral("Only sellers make offers"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 2);
    Json *demand = id ? findDemand(*id) : nullptr;
    if (!demand)
        return demandNotFound();
    if (!kOpenDemandStatuses.contains(textOf(*demand, "status")))
        return demandRefused(QStringLiteral("The request is not open for offers"));
    QString error;
    // The fields are checked before an offer id is drawn, so a refused offer uses none up. The
    // record is put together apart from the request and then copied in, which lets the reply use
    // it after the list has grown.
    std::optional<Json> offer = sellerOfferFields(*body, &error);
    if (!offer)
        return demandRefused(error);
    (*offer)["id"] = m_nextDemandOfferId++;
    (*offer)["demandId"] = *id;
    (*offer)["sellerId"] = seller->id;
    (*offer)["status"] = "SUBMITTED";
    (*offer)["createdAt"] = isoTime(now());
    (*offer)["updatedAt"] = isoTime(now());
    (*demand)["offers"].push_back(*offer);
    (*demand)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  request %1: offer %2 submitted by %3, waiting for review")
                       .arg(*id)
                       .arg(integerOf(*offer, "id").value_or(0))
                       .arg(seller->username));
    return jsonReply(*offer);
}

HttpReply SandboxMarketplace::sellerReviseOffer(const HttpRequest &request)
{
    const Account *seller = signedInAccount(request);
    if (!seller)
        return unauthorized();
    if (seller->role != u"SELLER")
        return errorReply(403, "FORBIDDEN", QStringLiteral("Only sellers make offers"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 2);
    const std::optional<qint64> offerId = idSegment(request, 4);
    Json *demand = id ? findDemand(*id) : nullptr;
    Json *offer = nullptr;
    // With no such request or no readable offer id the search is skipped and `offer` stays null,
    // so one answer covers these cases as well.
    if (demand && offerId)
        for (Json &entry : (*demand)["offers"])
            if (integerOf(entry, "id") == offerId && integerOf(entry, "sellerId") == seller->id)
                offer = &entry;
    // Another seller's offer is as unknown as a missing one.
    if (!offer)
        return demandNotFound();
    // After a selection or conversion the seller can no longer change what was agreed. Other
    // statuses pass, REJECTED_BY_ADMIN among them, so a rejected offer can be handed in again.
    if (kSettledOfferStatuses.contains(textOf(*offer, "status")))
        return demandRefused(QStringLiteral("An offer in status %1 cannot be revised").arg(textOf(*offer, "status")));
    QString error;
    const std::optional<Json> fields = sellerOfferFields(*body, &error);
    if (!fields)
        return demandRefused(error);
    // Replaces the whole set of seller fields, so a revision has to send them all again: one left
    // out becomes null or its default. Members the seller does not send, such as the id, createdAt
    // and the administrator's notes, stay. The new status hides the offer from buyers until the
    // next review.
    for (auto it = fields->begin(); it != fields->end(); ++it)
        (*offer)[it.key()] = it.value();
    (*offer)["status"] = "SELLER_REVISED";
    (*offer)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  request %1: offer %2 revised by %3").arg(*id).arg(*offerId).arg(seller->username));
    return jsonReply(*offer);
}

HttpReply SandboxMarketplace::sellerMissingRequirements(const HttpRequest &request)
{
    const Account *seller = signedInAccount(request);
    if (!seller)
        return unauthorized();
    if (seller->role != u"SELLER")
        return errorReply(403, "FORBIDDEN", QStringLiteral("Only sellers make offers"));
    const std::optional<qint64> id = idSegment(request, 2);
    const Json *demand = id ? findDemand(*id) : nullptr;
    if (!demand)
        return demandNotFound();
    // Open to a seller without an offer for this request and in whatever status it is; a request
    // without reports gives an empty list.
    return jsonReply(demand->value("missingRequirements", Json::array()));
}

HttpReply SandboxMarketplace::adminSearchDemands(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString keyword = textOf(*body, "keyword").trimmed();
    const QString status = textOf(*body, "status");
    QList<const Json *> found;
    // The status has to match exactly. An unknown word is not refused but gives an empty page, and
    // an empty one lets requests of any status through.
    for (const Json &demand : m_demands)
        if (demandMatchesKeyword(demand, keyword) && (status.isEmpty() || textOf(demand, "status") == status))
            found.append(&demand);
    QList<Json> items;
    for (const Json *demand : newestDemandsFirst(found))
        items.append(demandView(*demand, 0, 'a'));
    return jsonReply(demandPageOf(items, *body));
}

HttpReply SandboxMarketplace::adminDemandDetail(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    const Json *demand = id ? findDemand(*id) : nullptr;
    return demand ? jsonReply(demandView(*demand, 0, 'a')) : demandNotFound();
}

HttpReply SandboxMarketplace::adminMissingRequirements(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    const Json *demand = id ? findDemand(*id) : nullptr;
    return demand ? jsonReply(demand->value("missingRequirements", Json::array())) : demandNotFound();
}

HttpReply SandboxMarketplace::adminDemandStatus(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 2);
    Json *demand = id ? findDemand(*id) : nullptr;
    if (!demand)
        return demandNotFound();
    bool bad = false;
    const std::optional<QString> target = demandWord(*body, "status", kDemandStatuses, &bad);
    const std::optional<QString> internalNote = demandText(*body, "internalNote", &bad);
    const std::optional<QString> buyerMessage = demandText(*body, "buyerMessage", &bad);
    const std::optional<QString> closedReason = demandText(*body, "closedReason", &bad);
    if (bad || !target)
        return demandRefused(QStringLiteral("status is one of the request statuses"));
    // Kept as a copy, because recordDemandHistory overwrites the status and the log line below
    // still needs the old one.
    const QString current = textOf(*demand, "status");
    // Final statuses stay; a matched request only completes or closes; a closed one only reopens.
    const bool allowed = !kFinalDemandStatuses.contains(current) && *target != current
                         && (current != u"MATCHED" || *target == u"COMPLETED" || *target == u"CLOSED_BY_PLATFORM")
                         && (current != u"CLOSED_BY_PLATFORM" || *target == u"OPEN");
    // By these rules MATCHED to OPEN is refused and MATCHED to COMPLETED passes;
    // CLOSED_BY_PLATFORM to OPEN passes and to SOURCING is refused; COMPLETED changes to nothing.
    // Setting the present status again is refused too, so the history has no entry without a
    // change.
    if (!allowed)
        return demandRefused(QStringLiteral("A request in status %1 cannot change to %2").arg(current, *target));
    recordDemandHistory(*demand, *target, u"ADMIN"_qs, admin ? admin->id : 0, internalNote.value_or(QString()),
                        buyerMessage.value_or(QString()));
    // Matches the three statuses that begin with CLOSED; CANCELLED and COMPLETED are not among
    // them and get no closing time. The other branch also clears the time and reason of an earlier
    // closing when a request is reopened.
    if (target->startsWith(u"CLOSED")) {
        (*demand)["closedAt"] = isoTime(now());
        (*demand)["closedReason"] = closedReason ? Json(closedReason->toStdString()) : Json();
    } else {
        (*demand)["closedAt"] = Json();
        (*demand)["closedReason"] = Json();
    }
    // A member that is missing or no text is passed over without a refusal, and the stored time
    // stays.
    for (const char *key : {"expiresAt", "expectedFirstResponseAt", "nextUpdateAt"})
        if (body->contains(key) && (*body)[key].is_string())
            (*demand)[key] = (*body)[key];
    Q_EMIT logLine(QStringLiteral("  request %1: %2 -> %3 by the administrator").arg(*id).arg(current, *target));
    return jsonReply(demandView(*demand, 0, 'a'));
}

HttpReply SandboxMarketplace::adminLinkProduct(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 2);
    Json *demand = id ? findDemand(*id) : nullptr;
    if (!demand)
        return demandNotFound();
    const std::optional<qint64> productId = integerOf(*body, "productId");
    if (!productId)
        return demandRefused(QStringLiteral("productId is a whole number"));
    if (!findProduct(*productId))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No product %1").arg(*productId));
    const QString current = textOf(*demand, "status");
    // MATCHED is not excluded, so a product can be linked after the buyer has selected an offer,
    // or another one in place of the first.
    if (kFinalDemandStatuses.contains(current) || current == u"CLOSED_BY_PLATFORM")
        return demandRefused(QStringLiteral("A product cannot be linked to a request in status %1").arg(current));
    const std::optional<qint64> offerId = integerOf(*body, "offerId");
    // Naming the offer is optional. The search comes before the first write, so a wrong offerId
    // leaves the request unchanged.
    if (offerId) {
        Json *offer = nullptr;
        for (Json &entry : (*demand)["offers"])
            if (integerOf(entry, "id") == offerId)
                offer = &entry;
        if (!offer)
            return demandRefused(QStringLiteral("offerId names no offer of this request"));
        (*offer)["status"] = "CONVERTED_TO_PRODUCT";
        (*offer)["convertedProductId"] = *productId;
    }
    (*demand)["matchedProductId"] = *productId;
    const std::optional<QString> message =
        textOf(*body, "buyerMessage").isEmpty() ? std::nullopt : std::optional<QString>(textOf(*body, "buyerMessage"));
    // The product number goes into the internal note, for instance "Product #12 linked"; the
    // buyer's message is what the administrator wrote, or null. The offer was changed before this
    // call, as its place in the request may move here.
    recordDemandHistory(*demand, u"MATCHED"_qs, u"ADMIN"_qs, admin ? admin->id : 0,
                        QStringLiteral("Product #%1 linked").arg(*productId), message.value_or(QString()));
    Q_EMIT logLine(QStringLiteral("  request %1: product %2 linked by the administrator").arg(*id).arg(*productId));
    return jsonReply(demandView(*demand, 0, 'a'));
}

HttpReply SandboxMarketplace::adminReviewOffer(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> id = idSegment(request, 2);
    const std::optional<qint64> offerId = idSegment(request, 4);
    Json *demand = id ? findDemand(*id) : nullptr;
    Json *offer = nullptr;
    if (demand && offerId)
        for (Json &entry : (*demand)["offers"])
            if (integerOf(entry, "id") == offerId)
                offer = &entry;
    if (!offer)
        return demandNotFound();
    bool bad = false;
    const std::optional<QString> target = demandWord(*body, "status", kOfferStatuses, &bad);
    const std::optional<QString> adminNote = demandText(*body, "adminNote", &bad);
    const std::optional<QString> buyerNote = demandText(*body, "buyerFacingNote", &bad);
    const std::optional<QString> label = demandText(*body, "recommendationLabel", &bad);
    // Two checks in one: the word has to be an offer status at all, and one that a review may set.
    // BUYER_SELECTED passes the first and fails the second.
    if (bad || !target || !kReviewStatuses.contains(*target))
        return demandRefused(QStringLiteral("A review sets one of UNDER_REVIEW, VISIBLE_TO_BUYER, RECOMMENDED, "
                                            "NEEDS_REVISION and REJECTED_BY_ADMIN"));
    const QString current = textOf(*offer, "status");
    // Offers that were chosen or converted keep their status even if the request is still open.
    if (kSettledOfferStatuses.contains(current))
        return demandRefused(QStringLiteral("An offer in status %1 cannot be reviewed").arg(current));
    if (!kOpenDemandStatuses.contains(textOf(*demand, "status")))
        return demandRefused(
            QStringLiteral("The offers of a request in status %1 are settled").arg(textOf(*demand, "status")));
    (*offer)["status"] = target->toStdString();
    // Notes and label are changed just when sent, so a review that sets nothing but the status
    // keeps the earlier ones. This differs from a seller's revision, which replaces its fields as
    // a whole.
    if (adminNote)
        (*offer)["adminNote"] = adminNote->toStdString();
    if (buyerNote)
        (*offer)["buyerFacingNote"] = buyerNote->toStdString();
    if (label)
        (*offer)["recommendationLabel"] = label->toStdString();
    // A score from which no whole number can be read is passed over, and the stored one stays.
    for (const char *key : {"riskScore", "recommendationScore"})
        if (const std::optional<qint64> score = integerOf(*body, key))
            (*offer)[key] = *score;
    (*offer)["updatedAt"] = isoTime(now());
    const Json answer = *offer; // the request's history below may move its offers
    const QString demandStatus = textOf(*demand, "status");
    // The first released offer moves the request from OPEN or SOURCING to HAS_OFFERS and tells the
    // buyer so in the history. In HAS_OFFERS or BUYER_DECISION_PENDING the status stays, so a
    // second release adds no entry and does not set the request back.
    if ((*target == u"VISIBLE_TO_BUYER" || *target == u"RECOMMENDED")
        && (demandStatus == u"OPEN" || demandStatus == u"SOURCING")) {
        Reply refusal;
        const Account *admin = adminAccount(request, &refusal);
        recordDemandHistory(*demand, u"HAS_OFFERS"_qs, u"ADMIN"_qs, admin ? admin->id : 0, QString(),
                            QStringLiteral("A candidate offer is ready"));
    }
    Q_EMIT logLine(
        QStringLiteral("  request %1: offer %2 %3 by the administrator").arg(*id).arg(*offerId).arg(*target));
    return jsonReply(answer);
}

} // namespace porlu::sandbox
