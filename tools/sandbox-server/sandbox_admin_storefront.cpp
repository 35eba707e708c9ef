// The administrators' storefront governance: the storefront homes waiting for review (approved ones are
// published, rejected ones go back to draft, disabled ones leave the public answer), and the items of the
// buyers' product-list carousel, one item at a time. The carousel starts as the one the seeded accounts carry
// ("marketplaceUi" in accounts.json) with the placements of admin_marketplace_ui.json; "/auth/me" then hands
// every account what the administrators left enabled and in its time window, their buyer preview.
#include "sandbox_marketplace.h"
#include "sandbox_storefront_rules.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/wire_values.h"

#include <QDebug>
#include <QUrl>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Works on a copy, so "live" goes missing from the answer only. adminReviewStorefrontHome keeps
// that member up to date in the stored record, and both review answers pass through here so that
// it stays internal.
Json storefrontReviewView(const Json &record)
{
    Json view = record;
    view.erase("live");
    return view;
}

// Reads an optional text. A missing member, a value that is not a string and a text of nothing but
// spaces all give no value, so callers have one case to test. For example "  home  " gives "home",
// while "   " and the number 5 give none.
std::optional<QString> carouselText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Strict parsing makes a malformed address invalid instead of quietly repairing it. With needsPath
// set, a bare host without a trailing slash is refused because its path is empty. The upsert asks
// for a path on external links but not on images.
bool carouselWebAddress(const QString &text, bool needsPath)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty()
           && (!needsPath || url.path().startsWith(u'/'));
}

// A date the request gives (an ISO-8601 text or null), as the wire writes it back; false for anything else.
bool carouselDate(const Json &body, const char *key, Json *value)
{
    const auto found = body.find(key);
    // Missing and null both mean that the window is open on this side. That is a success with a
    // null value, so callers must tell it from a refusal by the returned flag, not by the value.
    if (found == body.end() || found->is_null()) {
        *value = nullptr;
        return true;
    }
    if (!found->is_string())
        return false;
    // The text is parsed and written again in UTC, so times sent with different offsets are stored
    // in one form.
    const std::optional<api::WireDateTime> parsed =
        api::WireDateTime::parse(QString::fromStdString(found->get<std::string>()));
    if (!parsed)
        return false;
    *value = parsed->toUtc().toIso8601String().toStdString();
    return true;
}

// Turns a stored date into whole seconds since the epoch, the unit carouselVisibleNow compares
// with now(). Null and unreadable texts give 0, which that method takes as "no limit". Fractions
// are dropped: 1500 ms becomes 1.
qint64 carouselSeconds(const Json &value)
{
    if (!value.is_string())
        return 0;
    const std::optional<api::WireDateTime> parsed =
        api::WireDateTime::parse(QString::fromStdString(value.get<std::string>()));
    return parsed ? parsed->millisecondsSinceEpoch() / 1000 : 0;
}

} // namespace

// ---- storefront homes in review ----------------------------------------------------------------------------

HttpReply SandboxMarketplace::adminReviewingStorefrontHomes(const HttpRequest &)
{
    // Comes before the first use of m_storefrontHomes, here and in adminReviewStorefrontHome.
    loadStorefrontHomes();
    Json answer = Json::array();
    for (const auto &[sellerId, record] : m_storefrontHomes) {
        if (record.value("status", std::string()) == "REVIEWING")
            answer.push_back(storefrontReviewView(record));
    }
    return jsonReply(answer);
}

// Handles all the review decisions, told apart by the last path segment: "disable" and "approve"
// have their own branches and any other segment sends the home back to draft. Each refusal returns
// before the first write to the record, so a refused request leaves the home as it was.
HttpReply SandboxMarketplace::adminReviewStorefrontHome(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const std::optional<qint64> sellerId = idSegment(request, 2);
    const QList<QByteArray> segments = segmentsOf(request.path);
    const QByteArray action = segments.isEmpty() ? QByteArray() : segments.last();
    if (!sellerId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The seller id must be a whole number"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    loadStorefrontHomes();
    const auto found = m_storefrontHomes.find(*sellerId);
    if (found == m_storefrontHomes.end())
        return errorReply(404, "NOT_FOUND", QStringLiteral("Seller %1 has no storefront home").arg(*sellerId));
    // A reference into m_storefrontHomes, so the assignments below change the stored home itself.
    Json &record = found->second;
    const std::string status = record.value("status", std::string());
    // Disabling is open to two states, REVIEWING and PUBLISHED. A home in DRAFT, or one already
    // DISABLED, is answered with 409.
    if (action == "disable") {
        if (status != "REVIEWING" && status != "PUBLISHED")
            return errorReply(409, "NOT_REVIEWABLE",
                              QStringLiteral("Only a home in review or a published home can be disabled"));
        record["status"] = "DISABLED";
        // "live" is kept apart from the status, so it has to be cleared together with it.
        record["live"] = false;
    } else {
        // Approving and sending back both need a home in REVIEWING, so a second decision on the
        // same submission gets 409 instead of overwriting the first.
        if (status != "REVIEWING")
            return errorReply(409, "NOT_REVIEWING", QStringLiteral("The storefront home is not waiting for review"));
        if (action == "approve") {
            const std::string draft = record.value("draftHtml", std::string());
            // With no draft text the version published earlier is approved again. A record with an
            // empty draftHtml and a filled publishedHtml is therefore checked and republished with
            // the latter.
            const std::string approved = draft.empty() ? record.value("publishedHtml", std::string()) : draft;
            // What was submitted before the rules held, or around them, is not published either.
            const QStringList breaches = storefrontHomeRuleBreaches(QString::fromStdString(approved));
            if (!breaches.isEmpty())
                return errorReply(400, "STOREFRONT_HOME_RULES", breaches.join(QStringLiteral("; ")));
            record["publishedHtml"] = approved;
            record["status"] = "PUBLISHED";
            record["publishedAt"] = isoTime(now());
            // The home can be PUBLISHED without being live: HTML of nothing but white space passes
            // to the published state here, but leaves "live" false.
            record["live"] = !QString::fromStdString(record["publishedHtml"].get<std::string>()).trimmed().isEmpty();
        } else {
            // Back to draft; a version published before stays public.
            record["status"] = "DRAFT";
        }
    }
    // The note belongs to the latest decision. When it is missing or blank, null is stored, so the
    // note of an earlier review does not linger.
    const std::optional<QString> note = carouselText(*body, "reviewNote");
    record["reviewNote"] = note ? Json(note->toStdString()) : Json(nullptr);
    record["reviewedBy"] = admin->id;
    record["reviewedAt"] = isoTime(now());
    record["updatedAt"] = isoTime(now());
    return jsonReply(storefrontReviewView(record));
}

// ---- the product list's carousel ---------------------------------------------------------------------------

const Json &SandboxMarketplace::carouselPlacements()
{
    // Loads on first use and answers from memory afterwards. Besides the placements it fills
    // m_carouselSettings, so code that reads the settings must call this first.
    if (m_carouselLoaded)
        return m_carouselPlacements;
    // Set before any reading, so the seeds are read once even if the JSON file turns out to be
    // unreadable. Loading again would also append every placement a second time.
    m_carouselLoaded = true;
    m_carouselSettings = Json::object();
    // One counter runs over both sources. If the account's carousel has two usable items they get
    // 1 and 2, and the first usable placement of the file gets 3.
    qint64 nextId = 1;
    const std::string created = isoTime(now());
    // The carousel the seeded accounts carry, as placements.
    for (const auto &entry : m_accounts) {
        const Json &user = entry.second.user;
        const auto ui = user.find("marketplaceUi");
        // Accounts without a carousel are passed over until one has it.
        if (ui == user.end() || !ui->is_object() || !ui->contains("productListCarousel"))
            continue;
        const Json &carousel = (*ui)["productListCarousel"];
        if (!carousel.is_object())
            continue;
        m_carouselSettings = carousel;
        // The settings keep everything but the items, such as "enabled". The items live on as
        // placements, and buyerCarouselPreview builds a fresh list from them.
        m_carouselSettings.erase("items");
        for (const Json &item : carousel.value("items", Json::array())) {
            // An item without an id would have no placement key, and the key is what the status
            // and upsert requests find a placement by.
            if (!item.is_object() || textOf(item, "id").isEmpty())
                continue;
            Json placement = Json::object();
            placement["id"] = nextId++;
            // The buyers' "id" becomes the placement key, while the placement's own "id" is the
            // number counted here. buyerCarouselPreview maps the key back to "id".
            placement["placementKey"] = item["id"];
            placement["surface"] = "PRODUCT_LIST";
            placement["placementType"] = item.value("type", Json("ACTIVITY_ENTRY"));
            placement["status"] = "ENABLED";
            // Members the item lacks are stored as null, so the administrators' answer has the
            // same members for each of these placements.
            for (const char *key : {"title", "subtitle", "imageUrl", "actionType", "actionValue", "priority"})
                placement[key] = item.value(key, Json(nullptr));
            // Null on both ends means no time window: these items are visible as long as they are
            // ENABLED.
            placement["startsAt"] = nullptr;
            placement["endsAt"] = nullptr;
            placement["metadataJson"] = nullptr;
            placement["createdAt"] = created;
            placement["updatedAt"] = created;
            m_carouselPlacements.push_back(std::move(placement));
        }
        // The first account with a carousel supplies it. Going on would append the items of
        // further accounts as more placements.
        break;
    }
    QString reason;
    const std::optional<Json> extra =
        readSeedObject(m_options.seedDir + QStringLiteral("/admin_marketplace_ui.json"), &reason);
    // A missing or broken file is only logged. The carousel then consists of the accounts' items
    // alone, and the requests still work.
    if (!extra)
        qWarning().noquote() << "admin_marketplace_ui.json is not read:" << reason;
    if (extra) {
        // Taken by value because the members below are set on the copy before it is stored.
        for (Json placement : extra->value("placements", Json::array())) {
            if (!placement.is_object() || textOf(placement, "placementKey").isEmpty())
                continue;
            // Number, surface and times are set here whatever the file says, so an id written in
            // the file cannot collide with one given out above.
            placement["id"] = nextId++;
            placement["surface"] = "PRODUCT_LIST";
            placement["createdAt"] = created;
            placement["updatedAt"] = created;
            m_carouselPlacements.push_back(std::move(placement));
        }
    }
    return m_carouselPlacements;
}

// Decides whether buyers see a placement at this moment. The start is included and the end is not:
// with a window from 100 to 200 it shows at 100 and at 199, but no longer at 200. A limit of 0,
// which is what carouselSeconds gives for null, does not restrict.
bool SandboxMarketplace::carouselVisibleNow(const Json &placement) const
{
    if (placement.value("status", std::string()) != "ENABLED")
        return false;
    const qint64 at = now();
    const qint64 starts = carouselSeconds(placement.value("startsAt", Json(nullptr)));
    const qint64 ends = carouselSeconds(placement.value("endsAt", Json(nullptr)));
    return (starts == 0 || starts <= at) && (ends == 0 || at < ends);
}

// Builds what buyers get from the placements and settings as they stand now. Nothing is cached, so
// a status change or a passing time window shows in the next call.
Json SandboxMarketplace::buyerCarouselPreview()
{
    std::vector<Json> visible;
    // This call also fills m_carouselSettings on first use, which the code further down relies on.
    for (const Json &placement : carouselPlacements()) {
        if (carouselVisibleNow(placement))
            visible.push_back(placement);
    }
    // Lower numbers come first and a missing priority counts as 0. The sort is stable, so equal
    // priorities keep their stored order: 5, none, 5 becomes none, then the two fives as they
    // were.
    std::stable_sort(visible.begin(), visible.end(), [](const Json &a, const Json &b) {
        return integerOf(a, "priority").value_or(0) < integerOf(b, "priority").value_or(0);
    });
    Json items = Json::array();
    for (const Json &placement : visible) {
        Json item = Json::object();
        // Each placement has a key, since the loader skips those without one and the upsert
        // demands it. The other administrative members (number, status, window, metadata) are not
        // copied.
        item["id"] = placement["placementKey"];
        item["type"] = placement.value("placementType", Json("ACTIVITY_ENTRY"));
        for (const char *key : {"title", "subtitle", "imageUrl", "actionType", "actionValue", "priority"})
            item[key] = placement.value(key, Json(nullptr));
        items.push_back(std::move(item));
    }
    // A copy, so the items added below do not end up in m_carouselSettings.
    Json carousel = m_carouselSettings.is_object() ? m_carouselSettings : Json::object();
    // A carousel whose settings do not mention the switch counts as switched on, the same default
    // as in carouselAdminAnswer.
    if (!carousel.contains("enabled"))
        carousel["enabled"] = true;
    carousel["items"] = std::move(items);
    Json preview = Json::object();
    preview["productListCarousel"] = std::move(carousel);
    return preview;
}

// The shared answer of the listing and of both changes, so a client gets the whole new state after
// each change. It lists disabled and expired placements too, next to the preview that leaves them
// out.
HttpReply SandboxMarketplace::carouselAdminAnswer()
{
    Json answer = Json::object();
    Json items = Json::array();
    // By value, because visibleNow depends on the clock and must not be stored with the placement.
    for (Json placement : carouselPlacements()) {
        placement["visibleNow"] = carouselVisibleNow(placement);
        items.push_back(std::move(placement));
    }
    // Read after the loop, whose carouselPlacements() call has made the settings an object even on
    // the very first request.
    answer["enabled"] = m_carouselSettings.value("enabled", true);
    answer["items"] = std::move(items);
    answer["buyerPreview"] = buyerCarouselPreview();
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::adminProductListCarousel(const HttpRequest &)
{
    return carouselAdminAnswer();
}

HttpReply SandboxMarketplace::adminCarouselItemStatus(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<QString> key = carouselText(*body, "placementKey");
    const QString status = textOf(*body, "status");
    if (!key || (status != u"ENABLED" && status != u"DISABLED"))
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("placementKey and a status ENABLED or DISABLED are needed"));
    // Called for its loading alone. It returns a const reference, so the loop goes over the member
    // itself to be able to write.
    carouselPlacements();
    for (Json &placement : m_carouselPlacements) {
        if (textOf(placement, "placementKey") == *key) {
            placement["status"] = status.toStdString();
            placement["updatedAt"] = isoTime(now());
            return carouselAdminAnswer();
        }
    }
    // An unknown key is refused here, whereas adminUpsertCarouselItem creates a placement for it.
    return errorReply(404, "NOT_FOUND", QStringLiteral("No carousel item %1").arg(*key));
}

// Creates or overwrites one placement, found by its key. The whole body is checked before anything
// is stored, so a refusal changes no placement. An update replaces all the editable members: what
// the body leaves out becomes null or its default instead of keeping the old value.
HttpReply SandboxMarketplace::adminUpsertCarouselItem(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const auto refuse = [](const QString &why) { return errorReply(400, "BAD_REQUEST", why); };
    const std::optional<QString> key = carouselText(*body, "placementKey");
    const std::optional<QString> title = carouselText(*body, "title");
    if (!key || !title)
        return refuse(QStringLiteral("placementKey and title are needed"));
    const QString status = textOf(*body, "status");
    // The default applies to a missing or null type only. A type that is given has to be one of
    // the two known values below.
    const QString type = body->contains("placementType") && !(*body)["placementType"].is_null()
                             ? textOf(*body, "placementType")
                             : QStringLiteral("ACTIVITY_ENTRY");
    const QString actionType = textOf(*body, "actionType");
    if ((status != u"ENABLED" && status != u"DISABLED") || (type != u"ACTIVITY_ENTRY" && type != u"APP_INSTALL")
        || !QStringList{u"NONE"_qs, u"INTERNAL_PATH"_qs, u"EXTERNAL_URL"_qs}.contains(actionType))
        return refuse(QStringLiteral("status, placementType or actionType is not a known value"));
    const std::optional<QString> actionValue = carouselText(*body, "actionValue");
    // "/sale" passes, "sale" does not. Two leading slashes are refused as well, because a browser
    // reads them as the address of another host and not as a path on this one.
    if (actionType == u"INTERNAL_PATH"
        && (!actionValue || !actionValue->startsWith(u'/') || actionValue->startsWith(u"//")))
        return refuse(QStringLiteral("An internal path starts with one /"));
    if (actionType == u"EXTERNAL_URL" && (!actionValue || !carouselWebAddress(*actionValue, true)))
        return refuse(QStringLiteral("An external address is an http or https URL"));
    // A blank image address counts as no image and is stored as null. Only a text that is there
    // has to be a web address.
    const std::optional<QString> imageUrl = carouselText(*body, "imageUrl");
    if (imageUrl && !carouselWebAddress(*imageUrl, false))
        return refuse(QStringLiteral("The image address is an http or https URL"));
    // Required, with both limits allowed: 0 and 100000 pass, -1 and 100001 do not.
    const std::optional<qint64> priority = integerOf(*body, "priority");
    if (!priority || *priority < 0 || *priority > 100000)
        return refuse(QStringLiteral("The priority is a whole number from 0 to 100000"));
    // The metadata stays a text. It is parsed only to prove that it is JSON, and the parsed value
    // is thrown away.
    const std::optional<QString> metadata = carouselText(*body, "metadataJson");
    if (metadata && !api::tryParseJson(metadata->toUtf8()))
        return refuse(QStringLiteral("metadataJson is not JSON"));
    // Both dates are read into locals first, so a bad endsAt cannot leave a new startsAt behind in
    // the placement.
    Json startsAt;
    Json endsAt;
    if (!carouselDate(*body, "startsAt", &startsAt) || !carouselDate(*body, "endsAt", &endsAt))
        return refuse(QStringLiteral("startsAt and endsAt are ISO-8601 date-times"));
    carouselPlacements();
    Json *placement = nullptr;
    // A new number is one above the highest in use: with 1, 2 and 5 stored it is 6, and with none
    // it is 1.
    qint64 nextId = 1;
    // The loop does not stop at a match, since the highest number has to be looked for in all
    // placements.
    for (Json &candidate : m_carouselPlacements) {
        nextId = std::max(nextId, integerOf(candidate, "id").value_or(0) + 1);
        if (textOf(candidate, "placementKey") == *key)
            placement = &candidate;
    }
    // A new banner is asked for with create=true: a key another banner holds is refused, never written over.
    if (placement && queryValue(request, "create").value_or(QString()) == u"true") {
        Q_EMIT logLine(QStringLiteral("  carousel item %1 exists; a new one with its key is refused").arg(*key));
        return errorReply(409, "PLACEMENT_KEY_TAKEN",
                          QStringLiteral("Another banner has the placement key %1; choose another key").arg(*key));
    }
    // A new placement gets its number, key, surface and creation time here and nowhere else, so an
    // update leaves those four alone.
    if (!placement) {
        Json fresh = Json::object();
        fresh["id"] = nextId;
        fresh["placementKey"] = key->toStdString();
        fresh["surface"] = "PRODUCT_LIST";
        fresh["createdAt"] = isoTime(now());
        m_carouselPlacements.push_back(std::move(fresh));
        // The address is taken after push_back, because growing the list can move its elements.
        placement = &m_carouselPlacements.back();
    }
    // Optional texts are written as null, not skipped, so an update without a subtitle clears the
    // old one. For the action NONE a value that was sent is dropped too.
    const auto textOrNull = [](const std::optional<QString> &text) {
        return text ? Json(text->toStdString()) : Json(nullptr);
    };
    (*placement)["status"] = status.toStdString();
    (*placement)["placementType"] = type.toStdString();
    (*placement)["title"] = title->toStdString();
    (*placement)["subtitle"] = textOrNull(carouselText(*body, "subtitle"));
    (*placement)["imageUrl"] = textOrNull(imageUrl);
    (*placement)["actionType"] = actionType.toStdString();
    (*placement)["actionValue"] = actionType == u"NONE" ? Json(nullptr) : textOrNull(actionValue);
    (*placement)["priority"] = *priority;
    (*placement)["startsAt"] = startsAt;
    (*placement)["endsAt"] = endsAt;
    (*placement)["metadataJson"] = textOrNull(metadata);
    (*placement)["updatedAt"] = isoTime(now());
    return carouselAdminAnswer();
}

} // namespace porlu::sandbox
