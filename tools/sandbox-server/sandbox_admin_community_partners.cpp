// The community partner programme: the administrators keep the partners (one Telegram group each), review the
// owners' applications, send invitations and record estimates of a group's potential; every signed-in account
// reads its own standing, applications, groups, commission summary and ledger, and opens and applies to an
// invitation once. Seeded from admin_community_partners.json.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/wire_values.h"

#include <QUrl>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The statuses a stored partner may have. The seed loader and the status change both check against
// this list, and partnerStandingOf treats everything but ACTIVE as stopped.
const QStringList &partnerStatuses()
{
    static const QStringList statuses{u"ACTIVE"_qs, u"PAUSED"_qs, u"DISABLED"_qs};
    return statuses;
}

// Finds an entry in whichever partner list is passed in, or returns nullptr. The pointer leads
// into that list, and a push_back on the same list may move its entries, so do not hold the
// pointer across one. Adding to a different list does no harm.
Json *partnerEntryById(Json &list, qint64 id)
{
    for (Json &entry : list) {
        if (integerOf(entry, "id") == id)
            return &entry;
    }
    return nullptr;
}

// Gives one more than the highest id: ids 3, 7 and 5 give 8, and an empty list gives 1. An entry
// without an id counts as 0. Call it before the new entry is pushed.
qint64 nextPartnerEntryId(const Json &list)
{
    qint64 next = 1;
    for (const Json &entry : list)
        next = std::max(next, integerOf(entry, "id").value_or(0) + 1);
    return next;
}

// A text of the body, trimmed; JSON null when it is absent or blank.
Json partnerBodyText(const Json &body, const char *key)
{
    const QString text = textOf(body, key).trimmed();
    return text.isEmpty() ? Json() : Json(text.toStdString());
}

// Whether the body's value is absent, null or a number within the bounds.
bool partnerNumberWithin(const Json &body, const char *key, double low, double high, bool required)
{
    const auto found = body.find(key);
    // With required set, absent and null are refused as well. That is what lets callers read the
    // value with at() afterwards, which would throw on a missing key.
    if (found == body.end() || found->is_null())
        return !required;
    // Both bounds are included, and a number sent as text, such as "5", is refused.
    return found->is_number() && found->get<double>() >= low && found->get<double>() <= high;
}

// Copies the entries that pass the status and the optional predicate, in their stored order. A
// missing or empty status means no status filter, and an unknown one gives an empty list instead
// of an error. Changes to the result do not reach the stored entries.
Json partnerFiltered(const Json &list, const std::optional<QString> &status,
                     const std::function<bool(const Json &)> &keep = {})
{
    Json out = Json::array();
    for (const Json &entry : list) {
        if (status && !status->isEmpty() && textOf(entry, "status") != *status)
            continue;
        if (keep && !keep(entry))
            continue;
        out.push_back(entry);
    }
    return out;
}

// An invitation as the lists show it: the link is answered only once, when it is created.
Json partnerInvitationView(Json invitation)
{
    // The parameter is a copy, so the stored invitation is untouched. Erasing a key that is not
    // there does nothing.
    invitation.erase("inviteLink");
    return invitation;
}

} // namespace

// Sorts the seed's records into five lists by kind, then checks the partners, then moves the
// invitation tokens into their own map. A false return can leave part of the records in the lists.
bool SandboxMarketplace::loadCommunityPartnerSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed =
        readSeedFile(m_options.seedDir + QStringLiteral("/admin_community_partners.json"), &reason);
    if (!seed) {
        if (error)
            *error = reason;
        return false;
    }
    // One list of records, each naming its kind.
    for (Json record : *seed) {
        // A record that is not an object gets an empty kind and so ends in the last branch, which
        // refuses the seed.
        const QString kind = record.is_object() ? textOf(record, "kind") : QString();
        if (record.is_object())
            record.erase("kind");
        if (kind == u"partner")
            m_communityPartners.push_back(record);
        else if (kind == u"application")
            m_partnerApplications.push_back(record);
        else if (kind == u"invitation")
            m_partnerInvitations.push_back(record);
        else if (kind == u"evaluation")
            m_partnerEvaluations.push_back(record);
        else if (kind == u"ledger")
            m_partnerLedgers.push_back(record);
        else {
            if (error)
                *error = QStringLiteral("admin_community_partners.json holds a record of no known kind");
            return false;
        }
    }
    for (const Json &partner : m_communityPartners) {
        // Later code counts on these fields: adminUpsertPartner finds partners by telegramGroupId
        // and dereferences their id without testing it.
        if (!integerOf(partner, "id") || !integerOf(partner, "telegramGroupId")
            || !partnerStatuses().contains(textOf(partner, "status"))) {
            if (error)
                *error = QStringLiteral("a community partner without id, telegramGroupId or a known status");
            return false;
        }
    }
    // Seeded invitations carry their tokens apart from what the lists answer.
    for (Json &invitation : m_partnerInvitations) {
        // The map leads from a token to an invitation id, and partnerInvitationByToken reads it.
        // The token is then erased from the record so that no list answers it. A token whose
        // invitation has no id is not entered.
        const QString token = textOf(invitation, "token");
        if (!token.isEmpty() && integerOf(invitation, "id"))
            m_partnerInviteTokens.insert(token, *integerOf(invitation, "id"));
        invitation.erase("token");
    }
    return true;
}

// Sums up one account's place in the programme from the partners it owns and the applications it
// made. The first that holds wins: an active partner, a pending application, a stopped partner,
// nothing. An account with one PAUSED group and a pending application therefore reads
// PENDING_REVIEW, while partner is still true and partnerCount is 1.
Json SandboxMarketplace::partnerStandingOf(qint64 userId) const
{
    qint64 active = 0;
    qint64 stopped = 0;
    for (const Json &partner : m_communityPartners) {
        if (integerOf(partner, "ownerUserId") != userId)
            continue;
        if (textOf(partner, "status") == u"ACTIVE")
            ++active;
        else
            ++stopped;
    }
    bool pending = false;
    for (const Json &application : m_partnerApplications)
        pending =
            pending
            || (integerOf(application, "applicantUserId") == userId && textOf(application, "status") == u"PENDING");
    Json standing{{"telegramLinked", true}, {"partner", active + stopped > 0}, {"partnerCount", active + stopped}};
    if (active > 0) {
        standing["partnerStatus"] = "ACTIVE";
        standing["requiredAction"] = "NONE";
        standing["reasonCode"] = "PARTNER_ACTIVE";
    } else if (pending) {
        standing["partnerStatus"] = "PENDING_REVIEW";
        standing["requiredAction"] = "WAIT_REVIEW";
        standing["reasonCode"] = "PARTNER_PENDING_REVIEW";
    } else if (stopped > 0) {
        standing["partnerStatus"] = "SUSPENDED";
        standing["requiredAction"] = "CONTACT_ADMIN";
        standing["reasonCode"] = "PARTNER_DISABLED";
    } else {
        standing["partnerStatus"] = "NOT_PARTNER";
        standing["requiredAction"] = "CONTACT_ADMIN";
        standing["reasonCode"] = "NO_PARTNER_RECORD";
    }
    return standing;
}

HttpReply SandboxMarketplace::adminListPartners(const HttpRequest &)
{
    return jsonReply(m_communityPartners);
}

// Creates or updates the partner of one Telegram group; the group id is the key, so saving the
// same group twice changes one record. An update overwrites the editable fields in full: a title,
// name or note missing from the body becomes null. The status, id and ownerUserId of an existing
// partner are kept.
HttpReply SandboxMarketplace::adminUpsertPartner(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> groupId = integerOf(*body, "telegramGroupId");
    if (!groupId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A partner needs its telegramGroupId"));
    // The rate is required and the delay optional. Both are checked before the lookup, so a
    // refused request does not leave a new, half-filled partner behind.
    if (!partnerNumberWithin(*body, "commissionRate", 0, 100, true)
        || !partnerNumberWithin(*body, "settlementDelayDays", 0, 365, false))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The commission rate or the delay is out of range"));
    Json *stored = nullptr;
    for (Json &partner : m_communityPartners) {
        if (integerOf(partner, "telegramGroupId") == groupId)
            stored = &partner;
    }
    if (!stored) {
        // Only what an update must not touch is set here. The fields shared by both cases are
        // filled in below.
        m_communityPartners.push_back(Json{{"id", nextPartnerEntryId(m_communityPartners)},
                                           {"partnerType", "TELEGRAM_GROUP_OWNER"},
                                           {"telegramGroupId", *groupId},
                                           {"commissionBaseType", "ORDER_AMOUNT"},
                                           {"status", "ACTIVE"},
                                           {"createdAt", isoTime(now())}});
        // The pointer is taken after the push because growing the array may move its entries.
        stored = &m_communityPartners.back();
    }
    Json &partner = *stored;
    partner["telegramGroupTitle"] = partnerBodyText(*body, "telegramGroupTitle");
    partner["displayName"] = partnerBodyText(*body, "displayName");
    partner["notes"] = partnerBodyText(*body, "notes");
    partner["commissionRate"] = body->at("commissionRate");
    // This is not the field that ties a partner to an account. The account's own views match on
    // ownerUserId, which adminApprovePartnerApplication sets.
    const auto owner = body->find("telegramOwnerUserId");
    partner["telegramOwnerUserId"] = owner != body->end() ? *owner : Json();
    const auto delay = body->find("settlementDelayDays");
    // Absent and null both give 7 days, also on an update, so a client that leaves the delay out
    // resets it. An explicit 0 is kept.
    partner["settlementDelayDays"] = delay != body->end() && !delay->is_null() ? *delay : Json(7);
    // The currency is normalised but not checked against a list: " usdt" becomes "USDT", and a
    // blank text gives "USDT" too.
    const QString currency = textOf(*body, "settlementCurrency").trimmed().toUpper();
    partner["settlementCurrency"] = currency.isEmpty() ? Json("USDT") : Json(currency.toStdString());
    partner["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  admin saved community partner %1").arg(*integerOf(partner, "id")));
    return jsonReply(partner);
}

// Sets the status from the query, not from a body, and allows a change from any status to any
// other. The owner's standing is worked out on each request, so it follows at once. A malformed id
// and an unknown one both give a 404.
HttpReply SandboxMarketplace::adminPartnerStatus(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    Json *partner = id ? partnerEntryById(m_communityPartners, *id) : nullptr;
    if (!partner)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No community partner of that id"));
    const QString status = queryValue(request, "status").value_or(QString());
    if (!partnerStatuses().contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The status must be ACTIVE, PAUSED or DISABLED"));
    (*partner)["status"] = status.toStdString();
    (*partner)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  admin set community partner %1 to %2").arg(*id).arg(status));
    return jsonReply(*partner);
}

HttpReply SandboxMarketplace::adminListPartnerApplications(const HttpRequest &request)
{
    return jsonReply(partnerFiltered(m_partnerApplications, queryValue(request, "status")));
}

// Turns a pending application into an active partner and links the two by partnerId. If the group
// already has a partner, that record is reused: it goes to the applicant and becomes ACTIVE again,
// even if it was paused or disabled. All checks come before the first write, so a refusal changes
// neither record.
HttpReply SandboxMarketplace::adminApprovePartnerApplication(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    Json *application = id ? partnerEntryById(m_partnerApplications, *id) : nullptr;
    if (!application)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No application of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    if (textOf(*application, "status") != u"PENDING")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Only a pending application can be approved"));
    if (!partnerNumberWithin(*body, "commissionRate", 0, 100, true)
        || !partnerNumberWithin(*body, "settlementDelayDays", 0, 365, false))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The commission rate or the delay is out of range"));
    const qint64 groupId = integerOf(*application, "telegramGroupId").value_or(0);
    Json *partner = nullptr;
    for (Json &candidate : m_communityPartners) {
        if (integerOf(candidate, "telegramGroupId") == groupId)
            partner = &candidate;
    }
    if (!partner) {
        // The new entry goes into another list than the application, so the application pointer
        // stays valid. No status is set here because the common part below sets it for new and
        // reused partners alike.
        m_communityPartners.push_back(Json{{"id", nextPartnerEntryId(m_communityPartners)},
                                           {"partnerType", "TELEGRAM_GROUP_OWNER"},
                                           {"telegramGroupId", groupId},
                                           {"commissionBaseType", "ORDER_AMOUNT"},
                                           {"createdAt", isoTime(now())}});
        partner = &m_communityPartners.back();
    }
    // The administrator's text wins; a blank or missing one falls back to what the applicant
    // wrote.
    const Json title = partnerBodyText(*body, "telegramGroupTitle");
    const Json name = partnerBodyText(*body, "displayName");
    (*partner)["telegramGroupTitle"] = title.is_null() ? (*application)["telegramGroupTitle"] : title;
    (*partner)["displayName"] = name.is_null() ? (*application)["displayName"] : name;
    (*partner)["ownerUserId"] = (*application)["applicantUserId"];
    (*partner)["commissionRate"] = body->at("commissionRate");
    const auto delay = body->find("settlementDelayDays");
    (*partner)["settlementDelayDays"] = delay != body->end() && !delay->is_null() ? *delay : Json(7);
    const QString currency = textOf(*body, "settlementCurrency").trimmed().toUpper();
    (*partner)["settlementCurrency"] = currency.isEmpty() ? Json("USDT") : Json(currency.toStdString());
    (*partner)["status"] = "ACTIVE";
    (*partner)["updatedAt"] = isoTime(now());
    (*application)["status"] = "APPROVED";
    (*application)["reviewNotes"] = partnerBodyText(*body, "reviewNotes");
    (*application)["reviewedAt"] = isoTime(now());
    (*application)["partnerId"] = (*partner)["id"];
    Q_EMIT logLine(QStringLiteral("  admin approved partner application %1").arg(*id));
    return jsonReply(*application);
}

// Closes a pending application without touching any partner. The notes are trimmed before the
// test, so a reason made of spaces is refused.
HttpReply SandboxMarketplace::adminRejectPartnerApplication(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    Json *application = id ? partnerEntryById(m_partnerApplications, *id) : nullptr;
    if (!application)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No application of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    if (textOf(*application, "status") != u"PENDING")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Only a pending application can be rejected"));
    const Json reason = partnerBodyText(*body, "reviewNotes");
    if (reason.is_null())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A rejection needs its reason"));
    (*application)["status"] = "REJECTED";
    (*application)["reviewNotes"] = reason;
    (*application)["reviewedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  admin rejected partner application %1").arg(*id));
    return jsonReply(*application);
}

// Filters on the stored status and passes each match through partnerInvitationView, so no link
// appears in the list.
HttpReply SandboxMarketplace::adminListPartnerInvitations(const HttpRequest &request)
{
    Json out = Json::array();
    for (const Json &invitation : partnerFiltered(m_partnerInvitations, queryValue(request, "status")))
        out.push_back(partnerInvitationView(invitation));
    return jsonReply(out);
}

// Stores an invitation and answers it once with its link. The token lives only in the map from
// token to id, so the link cannot be rebuilt from the stored record.
HttpReply SandboxMarketplace::adminCreatePartnerInvitation(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> groupId = integerOf(*body, "telegramGroupId");
    if (!groupId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An invitation needs its telegramGroupId"));
    if (!partnerNumberWithin(*body, "expiresInDays", 1, 365, false))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An invitation lasts 1 to 365 days"));
    // now() counts seconds, so days are turned into seconds: the default of 30 days adds
    // 2,592,000.
    const qint64 days = integerOf(*body, "expiresInDays").value_or(30);
    const QString token = randomHex(16);
    const qint64 id = nextPartnerEntryId(m_partnerInvitations);
    const auto owner = body->find("expectedOwnerTelegramUserId");
    Json invitation{{"id", id},
                    {"telegramGroupId", *groupId},
                    {"telegramGroupTitle", partnerBodyText(*body, "telegramGroupTitle")},
                    {"expectedOwnerTelegramUserId", owner != body->end() ? *owner : Json()},
                    {"expectedOwnerUsername", partnerBodyText(*body, "expectedOwnerUsername")},
                    {"displayName", partnerBodyText(*body, "displayName")},
                    {"notes", partnerBodyText(*body, "notes")},
                    {"status", "SENT"},
                    {"expiresAt", isoTime(now() + days * 86400)},
                    {"createdAt", isoTime(now())}};
    // The order matters: the record is stored first and the link is added to the local copy
    // afterwards. Swapping the two steps would keep the link in the stored record.
    m_partnerInvitations.push_back(invitation);
    m_partnerInviteTokens.insert(token, id);
    // The text "partner_invite_" belongs to the link only. The map is keyed by the bare token, and
    // that is what partnerInvitationByToken looks up.
    invitation["inviteLink"] = (origin() + u"/tg/group/admin?invite=partner_invite_"_qs + token).toStdString();
    // The link is a secret of its invitation: the log names the invitation only.
    Q_EMIT logLine(QStringLiteral("  admin created partner invitation %1").arg(id));
    return jsonReply(invitation);
}

// Works on SENT and OPENED invitations; APPLIED, CANCELLED and EXPIRED ones are refused. The token
// stays in the map, so the link still finds the invitation, but applyPartnerInvitation then
// answers 409.
HttpReply SandboxMarketplace::adminCancelPartnerInvitation(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    Json *invitation = id ? partnerEntryById(m_partnerInvitations, *id) : nullptr;
    if (!invitation)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No invitation of that id"));
    const QString status = textOf(*invitation, "status");
    if (status != u"SENT" && status != u"OPENED")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Only an open invitation can be cancelled"));
    (*invitation)["status"] = "CANCELLED";
    (*invitation)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  admin cancelled partner invitation %1").arg(*id));
    return jsonReply(partnerInvitationView(*invitation));
}

HttpReply SandboxMarketplace::adminListGroupEvaluations(const HttpRequest &)
{
    // The latest 20, newest first.
    Json out = Json::array();
    for (auto at = m_partnerEvaluations.rbegin(); at != m_partnerEvaluations.rend() && out.size() < 20; ++at)
        out.push_back(*at);
    return jsonReply(out);
}

// Estimates a group's monthly yield and stores the estimate. With 1000 members and the defaults,
// the risk factor is 1 - 60 / 300 = 0.8, buyers are 1000 * 0.03 * 0.2 * 0.25 * 0.8 = 1.2, orders
// 1.08, turnover 27 and commission 1.35, which gives TEST_SMALL.
HttpReply SandboxMarketplace::adminEvaluateGroup(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> groupId = integerOf(*body, "telegramGroupId");
    if (!groupId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An estimate needs its telegramGroupId"));
    // These are percentages and each may be left out. The bound of 100 on the three risk scores
    // also keeps the risk factor between 0 and 1.
    for (const char *key :
         {"topicMatchScore", "ownerTrustScore", "spamRiskScore", "fakeMemberRiskScore", "mismatchRiskScore",
          "commissionRate", "clickRate", "registrationRate", "firstOrderRate", "completionRate"}) {
        if (!partnerNumberWithin(*body, key, 0, 100, false))
            return errorReply(400, "BAD_REQUEST",
                              QStringLiteral("%1 must be between 0 and 100").arg(QLatin1String(key)));
    }
    // Null passes the range check above and takes the fallback here, just as an absent key does.
    const auto value = [&body](const char *key, double fallback) {
        const auto found = body->find(key);
        return found != body->end() && found->is_number() ? found->get<double>() : fallback;
    };
    // A plain funnel: members who click, register and order, discounted by the risks.
    const double members = value("memberCount", 0);
    // This is the share that remains after the risks, not the risk itself. Three scores of 0 give
    // 1 and change nothing; three scores of 100 give 0, which brings the commission to 0 and the
    // recommendation to REJECT.
    const double risk =
        1 - (value("spamRiskScore", 20) + value("fakeMemberRiskScore", 20) + value("mismatchRiskScore", 20)) / 300;
    const double buyers = members * value("clickRate", 3) / 100 * value("registrationRate", 20) / 100
                          * value("firstOrderRate", 25) / 100 * risk;
    const double orders = buyers * value("completionRate", 90) / 100;
    const double gmv = orders * value("expectedAov", 25);
    const double commission = gmv * value("commissionRate", 5) / 100;
    // Rounding to two decimals applies to the stored figures only. Each step of the funnel and the
    // recommendation use the unrounded numbers, so a commission of 0.004 is stored as 0 but still
    // reads TEST_SMALL.
    const auto rounded = [](double number) { return std::round(number * 100) / 100; };
    const char *recommendation = commission >= 100  ? "SCALE"
                                 : commission >= 20 ? "NEGOTIATE"
                                 : commission > 0   ? "TEST_SMALL"
                                                    : "REJECT";
    // The estimate starts as a copy of the request, so the inputs are kept beside the results. The
    // assignments below come later and replace any key of the same name that the client sent, the
    // id included.
    Json evaluation = *body;
    evaluation["id"] = nextPartnerEntryId(m_partnerEvaluations);
    evaluation["expectedBuyers30d"] = rounded(buyers);
    evaluation["expectedOrders30d"] = rounded(orders);
    evaluation["expectedGmv30d"] = rounded(gmv);
    evaluation["expectedCommission30d"] = rounded(commission);
    // Turned round again: a factor of 0.8 is stored as a discount of 0.2.
    evaluation["riskDiscount"] = rounded(1 - risk);
    // Confidence depends on the member count alone: 1000 is HIGH, 999 and 100 are MEDIUM, and 99
    // is LOW.
    evaluation["confidenceLevel"] = members >= 1000 ? "HIGH" : members >= 100 ? "MEDIUM" : "LOW";
    evaluation["recommendation"] = recommendation;
    evaluation["evaluatedAt"] = isoTime(now());
    evaluation["createdAt"] = isoTime(now());
    m_partnerEvaluations.push_back(evaluation);
    Q_EMIT logLine(QStringLiteral("  admin evaluated group %1").arg(*groupId));
    return jsonReply(evaluation);
}

// Answers the partners whose ownerUserId is the signed-in account. A valid token is not enough;
// its account must still be found. Partners that have no ownerUserId match nobody.
HttpReply SandboxMarketplace::myPartnerGroups(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const qint64 me = claims->userId;
    return jsonReply(partnerFiltered(m_communityPartners, std::nullopt,
                                     [me](const Json &partner) { return integerOf(partner, "ownerUserId") == me; }));
}

// Works in two passes: first the ids of the account's own partners, then the ledger entries that
// carry one of those ids. Ledger entries name a partner and not a user, so the first pass is
// needed.
HttpReply SandboxMarketplace::myPartnerSummary(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    QList<qint64> mine;
    QString currency;
    for (const Json &partner : m_communityPartners) {
        if (integerOf(partner, "ownerUserId") == claims->userId) {
            mine.append(integerOf(partner, "id").value_or(0));
            // The first own partner that names a currency sets it for the summary. It stays null
            // when none does.
            if (currency.isEmpty())
                currency = textOf(partner, "settlementCurrency");
        }
    }
    double pending = 0, payable = 0, paid = 0;
    qint64 count = 0, pendingCount = 0, payableCount = 0, paidCount = 0;
    for (const Json &entry : m_partnerLedgers) {
        if (!mine.contains(integerOf(entry, "partnerId").value_or(0)))
            continue;
        // Counted before the status is looked at, so ledgerCount can be larger than the pending,
        // payable and paid counts together.
        ++count;
        const QString status = textOf(entry, "status");
        const double amount = numberOf(entry, "commissionAmount");
        if (status == u"PENDING") {
            pending += amount;
            ++pendingCount;
        } else if (status == u"PAYABLE") {
            payable += amount;
            ++payableCount;
        } else if (status == u"PAID") {
            paid += amount;
            ++paidCount;
        }
    }
    // The statuses list holds this one overall standing, not one status per partner. An account
    // without any partner can thus show PENDING_REVIEW here.
    const Json standing = partnerStandingOf(claims->userId);
    return jsonReply(Json{{"telegramLinked", true},
                          {"partner", !mine.isEmpty()},
                          {"partnerCount", mine.size()},
                          {"ledgerCount", count},
                          {"pendingLedgerCount", pendingCount},
                          {"payableLedgerCount", payableCount},
                          {"paidLedgerCount", paidCount},
                          {"pendingCommissionAmount", std::round(pending * 100) / 100},
                          {"payableCommissionAmount", std::round(payable * 100) / 100},
                          {"paidCommissionAmount", std::round(paid * 100) / 100},
                          {"settlementCurrency", currency.isEmpty() ? Json() : Json(currency.toStdString())},
                          {"statuses", Json::array({standing["partnerStatus"]})}});
}

// Answers one page of the ledger entries of the account's own partners. The status filter runs
// before the paging, so the totals describe the filtered entries.
HttpReply SandboxMarketplace::myPartnerLedgers(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    bool ok = true;
    const qint64 page = queryValue(request, "page").value_or(u"0"_qs).toLongLong(&ok);
    bool sizeOk = true;
    const qint64 size = queryValue(request, "size").value_or(u"20"_qs).toLongLong(&sizeOk);
    // A size outside 1 to 100 is refused, not lowered. The lower bound also keeps the page count
    // below from dividing by zero.
    if (!ok || !sizeOk || page < 0 || size < 1 || size > 100)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page from 0 and size from 1 to 100"));
    QList<qint64> mine;
    for (const Json &partner : m_communityPartners) {
        if (integerOf(partner, "ownerUserId") == claims->userId)
            mine.append(integerOf(partner, "id").value_or(0));
    }
    const Json matches = partnerFiltered(m_partnerLedgers, queryValue(request, "status"), [&mine](const Json &entry) {
        return mine.contains(integerOf(entry, "partnerId").value_or(0));
    });
    Json content = Json::array();
    // With 45 matches and size 20, page 2 holds indexes 40 to 44. A page past the end gives an
    // empty content, not an error.
    for (qint64 at = page * size; at < qint64(matches.size()) && at < (page + 1) * size; ++at)
        content.push_back(matches[size_t(at)]);
    const qint64 total = qint64(matches.size());
    // Rounds up: 45 entries of size 20 make (45 + 19) / 20 = 3 pages. Without entries there are 0
    // pages, and page 0 is then both first and last.
    const qint64 pages = (total + size - 1) / size;
    return jsonReply(Json{{"content", content},
                          {"number", page},
                          {"size", size},
                          {"totalElements", total},
                          {"totalPages", pages},
                          {"numberOfElements", content.size()},
                          {"first", page == 0},
                          {"last", page + 1 >= pages},
                          {"empty", content.empty()}});
}

HttpReply SandboxMarketplace::myPartnerApplications(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const qint64 me = claims->userId;
    return jsonReply(partnerFiltered(m_partnerApplications, queryValue(request, "status"),
                                     [me](const Json &entry) { return integerOf(entry, "applicantUserId") == me; }));
}

// Files an application without an invitation. The applicant's id and name come from the signed-in
// account and not from the body, so nobody can apply in another's name. It stays PENDING until an
// administrator reviews it or the applicant cancels it.
HttpReply SandboxMarketplace::submitMyPartnerApplication(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    const Account *me = claims ? account(claims->userId) : nullptr;
    if (!me)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> groupId = integerOf(*body, "telegramGroupId");
    if (!groupId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An application needs its telegramGroupId"));
    Json application{{"id", nextPartnerEntryId(m_partnerApplications)},
                     {"telegramGroupId", *groupId},
                     {"telegramGroupTitle", partnerBodyText(*body, "telegramGroupTitle")},
                     {"displayName", partnerBodyText(*body, "displayName")},
                     {"applicantNotes", partnerBodyText(*body, "applicantNotes")},
                     {"applicantUserId", me->id},
                     {"applicantTelegramUsername", me->username.toStdString()},
                     {"status", "PENDING"},
                     {"createdAt", isoTime(now())}};
    m_partnerApplications.push_back(application);
    Q_EMIT logLine(QStringLiteral("  %1 applied with group %2").arg(me->username).arg(*groupId));
    return jsonReply(application);
}

HttpReply SandboxMarketplace::cancelMyPartnerApplication(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 3);
    Json *application = id ? partnerEntryById(m_partnerApplications, *id) : nullptr;
    // Another account's application is as unknown as a missing one.
    if (!application || integerOf(*application, "applicantUserId") != claims->userId)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No application of that id"));
    // Once approved, an application has a partner behind it, and cancelling would not undo that.
    // Reviewed and already cancelled ones are refused alike.
    if (textOf(*application, "status") != u"PENDING")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Only a pending application can be cancelled"));
    (*application)["status"] = "CANCELLED";
    (*application)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  partner application %1 cancelled").arg(*id));
    return jsonReply(*application);
}

// Finds the invitation that an open or apply request names in its path. A path of another shape,
// an unknown token and an id without an invitation all give nullptr, which both callers answer
// with the same 404.
Json *SandboxMarketplace::partnerInvitationByToken(const HttpRequest &request)
{
    // The API prefix is cut off first, so the positions count from the route itself: exactly four
    // segments, the third being the token.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    if (segments.size() != 4)
        return nullptr;
    const QString token = QUrl::fromPercentEncoding(segments[2]);
    const auto found = m_partnerInviteTokens.constFind(token);
    if (found == m_partnerInviteTokens.constEnd())
        return nullptr;
    return partnerEntryById(m_partnerInvitations, *found);
}

// Records who followed the link first. Opening an invitation that is OPENED already leaves
// openedAt and openedByUserId as they were. The reply goes through partnerInvitationView, so it
// does not contain the link.
HttpReply SandboxMarketplace::openPartnerInvitation(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    Json *invitation = partnerInvitationByToken(request);
    if (!invitation)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No invitation for that link"));
    const QString status = textOf(*invitation, "status");
    // The expiry is stored as text and has to be parsed back. It comes in milliseconds while now()
    // counts seconds, hence the division by 1000.
    const std::optional<api::WireDateTime> expires = api::WireDateTime::parse(textOf(*invitation, "expiresAt"));
    if ((status == u"SENT" || status == u"OPENED") && expires && expires->millisecondsSinceEpoch() / 1000 < now())
        (*invitation)["status"] = "EXPIRED";
    if (status == u"SENT") {
        (*invitation)["status"] = "OPENED";
        (*invitation)["openedAt"] = isoTime(now());
        (*invitation)["openedByUserId"] = claims->userId;
    }
    Q_EMIT logLine(QStringLiteral("  partner invitation %1 opened").arg(*integerOf(*invitation, "id")));
    return jsonReply(partnerInvitationView(*invitation));
}

// Turns an invitation into a pending application and marks the invitation APPLIED, so a second
// attempt gets a 409. The invitation need not have been opened before; SENT is enough. The
// application then goes through the same review as one filed directly.
HttpReply SandboxMarketplace::applyPartnerInvitation(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    const Account *me = claims ? account(claims->userId) : nullptr;
    if (!me)
        return unauthorized();
    Json *invitation = partnerInvitationByToken(request);
    if (!invitation)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No invitation for that link"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString status = textOf(*invitation, "status");
    // An invitation is applied with once.
    if (status != u"SENT" && status != u"OPENED")
        return errorReply(409, "CONFLICT", QStringLiteral("This invitation can no longer be applied to"));
    // Texts left blank by the applicant are taken from the invitation.
    const Json title = partnerBodyText(*body, "telegramGroupTitle");
    const Json name = partnerBodyText(*body, "displayName");
    // The dereference holds because partnerInvitationByToken found this entry by its id.
    const qint64 invitationId = *integerOf(*invitation, "id");
    // The group comes from the invitation, not from the body, so an applicant cannot use the link
    // for a different group.
    Json application{{"id", nextPartnerEntryId(m_partnerApplications)},
                     {"telegramGroupId", (*invitation)["telegramGroupId"]},
                     {"telegramGroupTitle", title.is_null() ? (*invitation)["telegramGroupTitle"] : title},
                     {"displayName", name.is_null() ? (*invitation)["displayName"] : name},
                     {"applicantNotes", partnerBodyText(*body, "applicantNotes")},
                     {"applicantUserId", me->id},
                     {"applicantTelegramUsername", me->username.toStdString()},
                     {"status", "PENDING"},
                     {"createdAt", isoTime(now())}};
    // This grows the applications, not the invitations, so the invitation pointer is still valid
    // for the writes that follow.
    m_partnerApplications.push_back(application);
    (*invitation)["status"] = "APPLIED";
    (*invitation)["applicationId"] = application["id"];
    (*invitation)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  partner invitation %1 applied").arg(invitationId));
    return jsonReply(application);
}

} // namespace porlu::sandbox
