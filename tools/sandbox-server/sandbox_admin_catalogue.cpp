// The administrators' catalogue governance: the AI classifier's suggestions (apply and override change the
// product's category), taxonomy proposals and the recategorisation dry run, seeded from admin_taxonomy.json.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The closed vocabulary for categories in suggestion overrides and dry runs, read through
// catalogueEnumField. The list is built on the first call and shared by later ones. Matching is
// exact, so "SHOES" passes and "shoes" is refused.
const QStringList &catalogueCategories()
{
    static const QStringList values{u"ELECTRONICS"_qs,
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
    return values;
}

// The vocabulary for product types, used the same way as the categories. DIGITAL_SERVICE and
// CREATOR_SUBSCRIPTION stand in both lists, so a value alone does not tell which of the two fields
// it came from.
const QStringList &catalogueProductTypes()
{
    static const QStringList values{u"PHYSICAL"_qs, u"DIGITAL_SERVICE"_qs, u"CREATOR_SUBSCRIPTION"_qs};
    return values;
}

// A wire value of a vocabulary, null, or absent: anything else refuses the request.
bool catalogueEnumField(const Json &body, const char *key, const QStringList &vocabulary, QString *value)
{
    const auto found = body.find(key);
    // Absent and null both succeed without touching *value. Callers therefore pass in an empty
    // QString and later read "still empty" as "not given".
    if (found == body.end() || found->is_null())
        return true;
    // The type is tested first because get<std::string>() throws on a value of another type. An
    // empty string is not in either vocabulary, so it is refused rather than taken as absent.
    if (!found->is_string() || !vocabulary.contains(QString::fromStdString(found->get<std::string>())))
        return false;
    *value = QString::fromStdString(found->get<std::string>());
    return true;
}

// Reads an optional free text. Absent, non-string and blank values all come back as nullopt, so "
// EU " gives "EU" while "   " and 5 give nothing. Callers that require a text only have to test
// the optional.
std::optional<QString> catalogueTextField(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Replaces both lists with the seed's records, sorting each one by its kind. It stops at the first
// record it refuses, so after a false return the lists may already hold the records before that
// one. The ids checked here are what the action handlers search by.
bool SandboxMarketplace::loadAdminCatalogueSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_taxonomy.json"), &reason);
    if (!seed || !seed->is_array()) {
        // Two failures share this branch: no seed at all, where readSeedFile has given the reason,
        // and a seed that parsed but is not an array. The caller may pass a null error pointer.
        if (error)
            *error = seed ? QStringLiteral("admin_taxonomy.json is not a list") : reason;
        return false;
    }
    m_classificationSuggestions = Json::array();
    m_taxonomyProposals = Json::array();
    // One list of both records, each saying which it is.
    for (Json record : *seed) {
        // A record that is not an object gets an empty kind, which matches neither name and so
        // falls into the refusal below.
        const QString kind = record.is_object() ? textOf(record, "kind") : QString();
        const bool suggestion = kind == u"suggestion";
        if ((!suggestion && kind != u"proposal") || !integerOf(record, "id")
            || (suggestion && !integerOf(record, "productId"))) {
            if (error)
                *error = QStringLiteral("a taxonomy record without kind, id or (for a suggestion) productId");
            return false;
        }
        // The kind only serves to pick the list. It is erased from the loop's own copy so that
        // stored records, which the handlers answer as they are, do not carry it.
        record.erase("kind");
        (suggestion ? m_classificationSuggestions : m_taxonomyProposals).push_back(record);
    }
    return true;
}

// Lists suggestions, optionally narrowed by status and product. The limit counts records that
// passed the filters, not records looked at. An unknown status is not refused; it simply matches
// nothing.
HttpReply SandboxMarketplace::adminListSuggestions(const HttpRequest &request)
{
    const QString status = queryValue(request, "statusName").value_or(QString());
    const std::optional<QString> productText = queryValue(request, "productId");
    const std::optional<QString> limitText = queryValue(request, "limit");
    // The flags start out true because toLongLong only runs when the parameter is present. An
    // absent parameter keeps its default and passes, while a text such as "abc" clears the flag
    // and gives a 400.
    bool productOk = true;
    const qint64 productId = productText ? productText->toLongLong(&productOk) : 0;
    bool limitOk = true;
    const qint64 limit = limitText ? limitText->toLongLong(&limitOk) : 50;
    if (!productOk || !limitOk || limit < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("productId and limit must be whole numbers"));
    Json answer = Json::array();
    // Newest first.
    for (auto it = m_classificationSuggestions.rbegin(); it != m_classificationSuggestions.rend(); ++it) {
        if (!status.isEmpty() && textOf(*it, "status") != status)
            continue;
        // The test is on productText and not on the number, because 0 also stands for "not asked".
        // An explicit productId=0 therefore still filters.
        if (productText && integerOf(*it, "productId") != productId)
            continue;
        // A limit above 200 is lowered silently: limit=500 returns at most 200 records. Checking
        // before the push makes limit=1 return exactly one.
        if (qint64(answer.size()) >= std::min<qint64>(limit, 200))
            break;
        answer.push_back(*it);
    }
    return jsonReply(answer);
}

// Closes one pending suggestion by apply, override or, for any other last path segment, ignore.
// Apply and override also write to the product. Every refusal comes before the first write, so a
// request answered with an error leaves both the suggestion and the product as they were. Keep new
// checks above the writes.
HttpReply SandboxMarketplace::adminSuggestionAction(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    const QList<QByteArray> segments = segmentsOf(request.path);
    const QByteArray action = segments.isEmpty() ? QByteArray() : segments.last();
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The suggestion id must be a whole number"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *suggestion = nullptr;
    for (Json &candidate : m_classificationSuggestions) {
        // Both sides are optionals, and two empty ones would compare equal. The earlier test of id
        // rules that out, so a candidate without an id cannot match.
        if (integerOf(candidate, "id") == id)
            suggestion = &candidate;
    }
    if (!suggestion)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No classification suggestion of that id"));
    // Each action below ends by moving the status away from PENDING, so a suggestion is acted on
    // once. A second apply lands here and gets a 409.
    if (textOf(*suggestion, "status") != u"PENDING")
        return errorReply(409, "CONFLICT", QStringLiteral("The suggestion was reviewed already"));
    QString category;
    QString productType;
    // Both fields are checked whatever the action is. An apply that names an unknown category is
    // refused even though apply does not use the body's category.
    if (!catalogueEnumField(*body, "category", catalogueCategories(), &category)
        || !catalogueEnumField(*body, "productType", catalogueProductTypes(), &productType))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown category or product type"));
    const auto tags = body->find("tags");
    if (tags != body->end() && !tags->is_null() && !tags->is_array())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("tags must be a list"));
    // Only apply is held to the threshold. A confidence of 0.75 passes and 0.74 is refused, while
    // override and ignore work at any confidence.
    if (action == "apply" && numberOf(*suggestion, "confidence") < 0.75)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A low-confidence suggestion must be overridden"));
    const std::optional<QString> notes = catalogueTextField(*body, "reviewerNotes");
    const std::optional<QString> overrideReason = catalogueTextField(*body, "overrideReason");

    if (action == "apply" || action == "override") {
        const qint64 productId = integerOf(*suggestion, "productId").value_or(0);
        Json *product = nullptr;
        for (Json &candidate : m_products) {
            if (integerOf(candidate, "id") == productId)
                product = &candidate;
        }
        if (!product)
            return errorReply(404, "NOT_FOUND", QStringLiteral("The suggestion's product is gone"));
        const bool applying = action == "apply";
        // Apply takes the suggestion's value and disregards the body's; override prefers the body
        // and falls back to the suggestion. With SHOES suggested and BAGS in the body, apply gives
        // SHOES, override gives BAGS, and override without a category gives SHOES.
        const QString newCategory =
            applying || category.isEmpty() ? textOf(*suggestion, "suggestedCategory") : category;
        const QString newType =
            applying || productType.isEmpty() ? textOf(*suggestion, "suggestedProductType") : productType;
        // If neither source names a category, the product keeps the one it has instead of getting
        // an empty text.
        if (!newCategory.isEmpty())
            (*product)["category"] = newCategory.toStdString();
        if (!newType.isEmpty())
            (*product)["productType"] = newType.toStdString();
        // Products hold their tags as one comma-separated text, while the request sends a list.
        // Entries that are not strings are dropped, so ["red", 5, "new"] is stored as "red,new".
        // An absent, null or empty list leaves the product's tags alone.
        if (!applying && tags != body->end() && tags->is_array() && !tags->empty()) {
            QStringList joined;
            for (const Json &tag : *tags) {
                if (tag.is_string())
                    joined << QString::fromStdString(tag.get<std::string>());
            }
            (*product)["tags"] = joined.join(u',').toStdString();
        }
        if (!applying) {
            // A blank text reads as not given, so an override can replace the region or the
            // platform but cannot clear them.
            if (const std::optional<QString> region = catalogueTextField(*body, "sourceRegion"))
                (*product)["sourceRegion"] = region->toStdString();
            if (const std::optional<QString> platform = catalogueTextField(*body, "sourcePlatform"))
                (*product)["sourcePlatform"] = platform->toStdString();
        }
        (*product)["updatedAt"] = isoTime(now());
        Q_EMIT logLine(QStringLiteral("  admin %1 suggestion %2: product %3 is %4")
                           .arg(QString::fromLatin1(action))
                           .arg(*id)
                           .arg(productId)
                           .arg(textOf(*product, "category")));
    } else {
        Q_EMIT logLine(QStringLiteral("  admin ignored suggestion %1").arg(*id));
    }
    (*suggestion)["status"] = action == "apply" ? "APPLIED" : action == "override" ? "OVERRIDDEN" : "IGNORED";
    (*suggestion)["reviewerNotes"] = notes ? Json(notes->toStdString()) : Json();
    // The reason belongs to overrides only. For apply and ignore the key is left as it stands,
    // whereas reviewerNotes is written for all three and becomes null when no notes were sent.
    if (action == "override")
        (*suggestion)["overrideReason"] = overrideReason ? Json(overrideReason->toStdString()) : Json();
    (*suggestion)["reviewedAt"] = isoTime(now());
    (*suggestion)["updatedAt"] = isoTime(now());
    return jsonReply(*suggestion);
}

// Lists proposals newest first, with the same limit rules as the suggestions: 50 by default, at
// most 200, counted after the filters.
HttpReply SandboxMarketplace::adminListProposals(const HttpRequest &request)
{
    const QString status = queryValue(request, "statusName").value_or(QString());
    const std::optional<QString> include = queryValue(request, "includeTestRecords");
    // Unlike the other parameters this one is required, and only the exact texts "true" and
    // "false" are accepted. Leaving it out or sending "1" gives a 400.
    if (!include || (*include != u"true" && *include != u"false"))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("includeTestRecords must be true or false"));
    const std::optional<QString> limitText = queryValue(request, "limit");
    bool limitOk = true;
    const qint64 limit = limitText ? limitText->toLongLong(&limitOk) : 50;
    if (!limitOk || limit < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("limit must be a whole number"));
    Json answer = Json::array();
    for (auto it = m_taxonomyProposals.rbegin(); it != m_taxonomyProposals.rend(); ++it) {
        if (!status.isEmpty() && textOf(*it, "status") != status)
            continue;
        // The prefix of targetCode is the only mark of a test record. Records skipped here do not
        // use up the limit.
        if (*include == u"false" && textOf(*it, "targetCode").startsWith(u"ZADAD_"))
            continue;
        if (qint64(answer.size()) >= std::min<qint64>(limit, 200))
            break;
        answer.push_back(*it);
    }
    return jsonReply(answer);
}

// Moves a proposal along PENDING to APPROVED or REJECTED, and from APPROVED to IMPLEMENTED.
// REJECTED and IMPLEMENTED lead nowhere further. The last path segment picks the step:
// "implemented" is the second one, anything else is a review decision. All refusals come before
// the writes.
HttpReply SandboxMarketplace::adminProposalAction(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    const QList<QByteArray> segments = segmentsOf(request.path);
    const bool implemented = !segments.isEmpty() && segments.last() == "implemented";
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The proposal id must be a whole number"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *proposal = nullptr;
    for (Json &candidate : m_taxonomyProposals) {
        if (integerOf(candidate, "id") == id)
            proposal = &candidate;
    }
    if (!proposal)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No taxonomy proposal of that id"));
    const QString status = textOf(*proposal, "status");
    if (implemented) {
        // The evidence is tested before the status, so a request without notes gets a 400 even
        // when the proposal is not approved yet.
        const std::optional<QString> evidence = catalogueTextField(*body, "implementationNotes");
        if (!evidence)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("Marking implemented requires evidence"));
        if (status != u"APPROVED")
            return errorReply(409, "CONFLICT", QStringLiteral("Only an approved proposal can be implemented"));
        (*proposal)["status"] = "IMPLEMENTED";
        (*proposal)["implementedAt"] = isoTime(now());
        Q_EMIT logLine(QStringLiteral("  admin marked proposal %1 implemented").arg(*id));
    } else {
        const QString decision = textOf(*body, "decision");
        const std::optional<QString> notes = catalogueTextField(*body, "reviewerNotes");
        if (decision != u"APPROVED" && decision != u"REJECTED")
            return errorReply(400, "BAD_REQUEST", QStringLiteral("decision must be APPROVED or REJECTED"));
        // An approval may come without notes, and reviewerNotes is then stored as null. A
        // rejection needs a text that is not blank.
        if (decision == u"REJECTED" && !notes)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("Rejecting a proposal requires a reason"));
        if (status != u"PENDING")
            return errorReply(409, "CONFLICT", QStringLiteral("The proposal was reviewed already"));
        (*proposal)["status"] = decision.toStdString();
        (*proposal)["reviewerNotes"] = notes ? Json(notes->toStdString()) : Json();
        (*proposal)["reviewedAt"] = isoTime(now());
        Q_EMIT logLine(QStringLiteral("  admin %1 proposal %2").arg(decision.toLower()).arg(*id));
    }
    (*proposal)["updatedAt"] = isoTime(now());
    return jsonReply(*proposal);
}

// Shows what a bulk change would touch. The filters are combined, so a product counts only if it
// passes each one that was given. The products are read through a const reference.
HttpReply SandboxMarketplace::adminDryRunRecategorization(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    QString currentCategory;
    QString currentType;
    QString proposedCategory;
    QString proposedType;
    if (!catalogueEnumField(*body, "currentCategory", catalogueCategories(), &currentCategory)
        || !catalogueEnumField(*body, "proposedCategory", catalogueCategories(), &proposedCategory)
        || !catalogueEnumField(*body, "currentProductType", catalogueProductTypes(), &currentType)
        || !catalogueEnumField(*body, "proposedProductType", catalogueProductTypes(), &proposedType))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown category or product type"));
    // Only whole numbers are kept. A list without one, such as ["7"], leaves ids empty, and empty
    // means no filter by id.
    QList<qint64> ids;
    const auto productIds = body->find("productIds");
    if (productIds != body->end() && productIds->is_array()) {
        for (const Json &value : *productIds) {
            if (value.is_number_integer())
                ids.append(value.get<qint64>());
        }
    }
    const QString keyword = catalogueTextField(*body, "keyword").value_or(QString());
    const QString status = textOf(*body, "status");
    // Here the limit is pulled into range instead of refused: absent gives 20, 0 gives 1 and 500
    // gives 100. It bounds the samples only.
    const qint64 limit = std::clamp<qint64>(integerOf(*body, "limit").value_or(20), 1, 100);
    const std::optional<QString> proposedTags = catalogueTextField(*body, "proposedTags");
    Json samples = Json::array();
    qint64 affected = 0;
    // Counted over the products as they stand; nothing is changed.
    for (const Json &product : m_products) {
        if (!ids.isEmpty() && !ids.contains(integerOf(product, "id").value_or(-1)))
            continue;
        if (!currentCategory.isEmpty() && textOf(product, "category") != currentCategory)
            continue;
        if (!currentType.isEmpty() && textOf(product, "productType") != currentType)
            continue;
        if (!status.isEmpty() && textOf(product, "status") != status)
            continue;
        if (!keyword.isEmpty() && !textOf(product, "title").contains(keyword, Qt::CaseInsensitive))
            continue;
        // The count goes on after the samples are full. With 150 matching products and a limit of
        // 20 the answer reports 150 affected and shows 20.
        ++affected;
        if (qint64(samples.size()) < limit) {
            // The product is const, so operator[] needs the key to exist, while value() gives null
            // for a missing one. Only the id is read directly, which means each product must carry
            // one. A proposed value that was not given shows the current value instead.
            samples.push_back(Json{
                {"productId", product["id"]},
                {"title", product.value("title", Json())},
                {"currentCategory", product.value("category", Json())},
                {"currentProductType", product.value("productType", Json())},
                {"currentTags", product.value("tags", Json())},
                {"proposedCategory",
                 proposedCategory.isEmpty() ? product.value("category", Json()) : Json(proposedCategory.toStdString())},
                {"proposedProductType",
                 proposedType.isEmpty() ? product.value("productType", Json()) : Json(proposedType.toStdString())},
                {"proposedTags", proposedTags ? Json(proposedTags->toStdString()) : product.value("tags", Json())},
            });
        }
    }
    Json warnings = Json::array();
    if (proposedCategory.isEmpty() && proposedType.isEmpty() && !proposedTags)
        warnings.push_back("No target category, type or tags: nothing would change");
    if (ids.isEmpty() && keyword.isEmpty() && currentCategory.isEmpty() && currentType.isEmpty())
        warnings.push_back("No filter: every product is counted");
    // The bounds are exclusive: 51 products are HIGH, 50 are MEDIUM, 11 are MEDIUM and 10 are LOW.
    const char *risk = affected > 50 ? "HIGH" : affected > 10 ? "MEDIUM" : "LOW";
    // In this summary a value that was not proposed is null, unlike in the samples, where the
    // product's current value takes its place.
    Json answer{{"dryRun", true},
                {"affectedProductCount", affected},
                {"proposedCategory", proposedCategory.isEmpty() ? Json() : Json(proposedCategory.toStdString())},
                {"proposedProductType", proposedType.isEmpty() ? Json() : Json(proposedType.toStdString())},
                {"proposedTags", proposedTags ? Json(proposedTags->toStdString()) : Json()},
                {"migrationRisk", risk},
                {"samples", samples},
                {"warnings", warnings}};
    Q_EMIT logLine(QStringLiteral("  admin dry run: %1 products").arg(affected));
    return jsonReply(answer);
}

} // namespace porlu::sandbox

namespace porlu::sandbox {

// The administrators' review of the members' promo codes, over the codes the members apply for.
namespace {

// Serves both as the search filter's vocabulary and as the set of statuses a review may assign.
// PENDING is in it, so a review can put a code back to waiting.
const QStringList &promoReviewStatuses()
{
    static const QStringList values{u"PENDING"_qs, u"APPROVED"_qs, u"REJECTED"_qs, u"DISABLED"_qs};
    return values;
}

} // namespace

// Finds the codes of one status, or all of them, and answers one page. adminAccount fills the
// refusal when it returns null, so that reply is passed on unchanged.
HttpReply SandboxMarketplace::adminSearchPromoCodes(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const QString status = queryValue(request, "status").value_or(QString());
    bool pageOk = true;
    bool sizeOk = true;
    // The client writes the paging as one record text ("Pageable[page=0, size=100, sort=[]]").
    const QString pageable = queryValue(request, "pageable").value_or(QString());
    // Page 0 and size 20 apply where the paging text yields no such field. A field that is present
    // but not a number clears its flag and is refused.
    const qint64 page = recordTextField(pageable, u"page"_qs).value_or(u"0"_qs).toLongLong(&pageOk);
    const qint64 size = recordTextField(pageable, u"size"_qs).value_or(u"20"_qs).toLongLong(&sizeOk);
    // Refusing a size below 1 also keeps the division for totalPages from dividing by zero.
    if (!pageOk || !sizeOk || page < 0 || size < 1 || (!status.isEmpty() && !promoReviewStatuses().contains(status)))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page, size or status is not valid"));
    Json matches = Json::array();
    for (const Json &code : m_promoCodes) {
        if (status.isEmpty() || textOf(code, "status") == status)
            matches.push_back(code);
    }
    Json content = Json::array();
    // With 45 matches and size 20, page 1 covers indexes 20 to 39, page 2 covers 40 to 44 and page
    // 3 is empty. The page count rounds up: (45 + 19) / 20 is 3, and no matches give 0.
    for (qint64 at = page * size; at < qint64(matches.size()) && at < (page + 1) * size; ++at)
        content.push_back(matches[size_t(at)]);
    return jsonReply(Json{{"content", content},
                          {"totalElements", matches.size()},
                          {"totalPages", (qint64(matches.size()) + size - 1) / size},
                          {"size", size},
                          {"number", page},
                          {"numberOfElements", content.size()}});
}

// Exact, case-sensitive lookup that returns the first match or nullptr. The pointer leads into
// m_promoCodes, so it must not be kept across an insertion or a deletion there.
Json *SandboxMarketplace::promoCodeByText(const QString &code)
{
    for (Json &candidate : m_promoCodes) {
        if (textOf(candidate, "code") == code)
            return &candidate;
    }
    return nullptr;
}

// Writes one review into the record and returns an empty text on success or the reason for
// refusing. The status is checked before anything is written. The code's present status does not
// matter, so a reviewed code can be reviewed again.
QString SandboxMarketplace::reviewPromoCodeRecord(Json &code, const QString &status, const Json &remark,
                                                  qint64 reviewer)
{
    if (!promoReviewStatuses().contains(status))
        return QStringLiteral("Unknown status");
    code["status"] = status.toStdString();
    // A remark that is missing or not a string becomes null, so a later review without a remark
    // clears the earlier one.
    code["reviewRemark"] = remark.is_string() ? remark : Json();
    code["reviewerId"] = reviewer;
    code["reviewedAt"] = isoTime(now());
    code["updatedAt"] = isoTime(now());
    return QString();
}

HttpReply SandboxMarketplace::adminReviewPromoCode(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const QList<QByteArray> segments = segmentsOf(request.path);
    // The code is the second-last path segment. It is percent-decoded only after the split, so
    // "A%20B" is looked up as "A B".
    const QString text = segments.size() >= 2
                             ? QString::fromUtf8(QByteArray::fromPercentEncoding(segments[segments.size() - 2]))
                             : QString();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *code = promoCodeByText(text);
    if (!code)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No promo code %1").arg(text));
    // The review runs on a copy that replaces the stored record only when no problem came back.
    Json updated = *code;
    const QString problem =
        reviewPromoCodeRecord(updated, textOf(*body, "status"), body->value("reviewRemark", Json()), admin->id);
    if (!problem.isEmpty())
        return errorReply(400, "BAD_REQUEST", problem);
    *code = updated;
    Q_EMIT logLine(QStringLiteral("  admin reviewed promo code %1: %2").arg(text, textOf(updated, "status")));
    return jsonReply(updated);
}

// Applies one status and one remark to many codes. Unknown codes do not stop the batch; they are
// listed as failures while the others are still reviewed. A code named twice is reviewed and
// counted twice.
HttpReply SandboxMarketplace::adminBatchReviewPromoCodes(const HttpRequest &request)
{
    Reply refusal;
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const auto codes = body->find("codes");
    const QString status = textOf(*body, "status");
    // The status is tested once for the whole batch. This is why the result of
    // reviewPromoCodeRecord can be ignored in the loop: its only refusal is an unknown status.
    if (codes == body->end() || !codes->is_array() || !promoReviewStatuses().contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("codes must be a list and status known"));
    Json successes = Json::array();
    Json failures = Json::array();
    for (const Json &value : *codes) {
        const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
        Json *code = promoCodeByText(text);
        if (!code) {
            failures.push_back(Json{{"code", text.toStdString()}, {"reason", "No such promo code"}});
            continue;
        }
        reviewPromoCodeRecord(*code, status, body->value("reviewRemark", Json()), admin->id);
        successes.push_back(text.toStdString());
    }
    Q_EMIT logLine(QStringLiteral("  admin batch-reviewed %1 promo codes: %2").arg(successes.size()).arg(status));
    return jsonReply(Json{{"successCount", successes.size()},
                          {"failureCount", failures.size()},
                          {"successCodes", successes},
                          {"failures", failures}});
}

HttpReply SandboxMarketplace::adminDeletePromoCode(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const QList<QByteArray> segments = segmentsOf(request.path);
    const QString text =
        segments.isEmpty() ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(segments.last()));
    for (auto it = m_promoCodes.begin(); it != m_promoCodes.end(); ++it) {
        if (textOf(*it, "code") == text) {
            // Erasing invalidates the iterator, so the method must leave the loop at once. It
            // removes the first code of that text and answers an empty object.
            m_promoCodes.erase(it);
            Q_EMIT logLine(QStringLiteral("  admin deleted promo code %1").arg(text));
            return jsonReply(Json::object());
        }
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("No promo code %1").arg(text));
}

} // namespace porlu::sandbox
