// The administrators' products and product reports: search over every product, an update that changes the
// product everyone sees, and the reports worked through by status (seeded from admin_product_reports.json).
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/wire_values.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Turns a wire time into whole seconds, the unit that adminReportStats compares with now(). Text
// that does not parse gives no value, and each caller decides what that means: no bound, no match,
// or a default.
std::optional<qint64> sandboxInstant(const QString &text)
{
    const std::optional<api::WireDateTime> parsed = api::WireDateTime::parse(text);
    if (!parsed)
        return std::nullopt;
    return parsed->millisecondsSinceEpoch() / 1000;
}

// The statuses a report may have, built once on first use and shared by reference.
// loadAdminReportSeed and adminListReports both check against this list, so a new status has to be
// added here before it can be seeded or filtered by; adminReportStats names its statuses
// separately.
const QStringList &sandboxReportStatuses()
{
    static const QStringList statuses{u"PENDING"_qs, u"REVIEWING"_qs, u"RESOLVED"_qs, u"DISMISSED"_qs};
    return statuses;
}

} // namespace

// Fills m_productReports from the seed. Every report needs an id, a productId and a known status,
// which the calls below rely on to find and filter reports. The first bad entry ends the load with
// false.
bool SandboxMarketplace::loadAdminReportSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed =
        readSeedFile(m_options.seedDir + QStringLiteral("/admin_product_reports.json"), &reason);
    if (!seed || !seed->is_array()) {
        // `error` may be null. A file that was read but holds no list gets its own message;
        // otherwise the reader's reason is passed on.
        if (error)
            *error = seed ? QStringLiteral("admin_product_reports.json is not a list") : reason;
        return false;
    }
    // Starts from an empty list, so loading again replaces the reports instead of doubling them.
    m_productReports = Json::array();
    for (const Json &report : *seed) {
        if (!report.is_object() || !integerOf(report, "id") || !integerOf(report, "productId")
            || !sandboxReportStatuses().contains(textOf(report, "status"))) {
            if (error)
                *error = QStringLiteral("a product report without id, productId or a known status");
            return false;
        }
        m_productReports.push_back(report);
    }
    return true;
}

// Filters m_products by exact status and category and by creation time, then sorts and cuts out a
// page. The request counts pages from 1 while the answer's "number" counts from 0, so asking for
// page 1 returns number 0.
HttpReply SandboxMarketplace::adminSearchProducts(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 200);
    const QString status = textOf(*body, "status");
    const QString category = textOf(*body, "category");
    // A date that is absent or does not parse sets no bound, unlike in adminSearchOrders, which
    // refuses an unreadable one.
    const std::optional<qint64> from = sandboxInstant(textOf(*body, "startDate"));
    const std::optional<qint64> to = sandboxInstant(textOf(*body, "endDate"));
    QList<const Json *> matches;
    for (const Json &product : m_products) {
        if (!status.isEmpty() && textOf(product, "status") != status)
            continue;
        if (!category.isEmpty() && textOf(product, "category") != category)
            continue;
        const std::optional<qint64> created = sandboxInstant(textOf(product, "createdAt"));
        // Both bounds are inclusive. With either one set, a product without a readable creation
        // time is left out.
        if ((from && (!created || *created < *from)) || (to && (!created || *created > *to)))
            continue;
        matches.append(&product);
    }
    // Newest first, as the marketplace lists them.
    std::stable_sort(matches.begin(), matches.end(), [](const Json *a, const Json *b) {
        // Compares parsed times, not texts, so differing offsets still sort properly. A product
        // without a readable time counts as 0 and goes behind those dated after 1970.
        return sandboxInstant(textOf(*a, "createdAt")).value_or(0)
               > sandboxInstant(textOf(*b, "createdAt")).value_or(0);
    });
    Json content = Json::array();
    // With 25 matches and size 10, page 2 covers indexes 10 to 19 and page 3 the remaining 20 to
    // 24. withOrigin runs only for the rows that are sent.
    for (qsizetype at = (page - 1) * size; at < matches.size() && at < page * size; ++at)
        content.push_back(withOrigin(*matches[at]));
    Json answer{{"content", content},
                {"totalElements", matches.size()},
                {"totalPages", (matches.size() + size - 1) / size},
                {"size", size},
                {"number", page - 1},
                {"numberOfElements", content.size()}};
    return jsonReply(answer);
}

// Changes the members the body names and leaves the others. Name, price, stock and status are
// checked and refused with 400 when wrong; the remaining members are skipped silently when their
// type does not fit. The edits reach m_products in a single assignment at the end, so an early
// return is possible anywhere before it.
HttpReply SandboxMarketplace::adminUpdateProduct(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 2);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The product id must be a whole number"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json *stored = nullptr;
    for (Json &candidate : m_products) {
        if (integerOf(candidate, "id") == id)
            stored = &candidate;
    }
    if (!stored)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No product of that id"));
    // Written into a copy: a refused request changes nothing.
    Json product = *stored;
    const auto name = body->find("name");
    if (name != body->end() && !name->is_null()) {
        if (!name->is_string() || QString::fromStdString(name->get<std::string>()).trimmed().isEmpty())
            return errorReply(400, "BAD_REQUEST", QStringLiteral("A product needs a title"));
        // The request calls it "name", the stored product "title". Trimming serves only the test
        // for a blank name; the text is stored as sent.
        product["title"] = *name;
    }
    const auto price = body->find("price");
    if (price != body->end() && !price->is_null()) {
        // A price of 0 is accepted. Null leaves the price unchanged, as it does for name and
        // stock.
        if (!price->is_number() || price->get<double>() < 0)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("The price cannot be negative"));
        product["price"] = *price;
    }
    const auto stock = body->find("stock");
    if (stock != body->end() && !stock->is_null()) {
        // Goes by the JSON type, so 3 is accepted and 3.0 is refused.
        if (!stock->is_number_integer() || stock->get<qint64>() < 0)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("The stock must be a whole number of 0 or more"));
        product["stock"] = *stock;
    }
    const QString status = textOf(*body, "status");
    // DELETED is a status like the others here: the product stays in m_products and can still be
    // found by id.
    if (!status.isEmpty()) {
        if (!QStringList{u"ON_SALE"_qs, u"OFF_SALE"_qs, u"PENDING_REVIEW"_qs, u"DELETED"_qs}.contains(status))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown status %1").arg(status));
        product["status"] = status.toStdString();
    }
    // The texts, numbers and lists an administrator edits, taken as sent.
    for (const char *key : {"description", "currency", "category", "brand", "dailyShippingDeadline",
                            "shippingDescription", "purchaseUrl"}) {
        const auto value = body->find(key);
        // Here null is stored and so clears the member, in contrast to name, price and stock
        // above, where null means no change.
        if (value != body->end() && (value->is_string() || value->is_null()))
            product[key] = *value;
    }
    for (const char *key : {"shippingPreparationHours", "freeShippingThreshold", "pickupLongitude", "pickupLatitude"}) {
        const auto value = body->find(key);
        if (value != body->end() && (value->is_number() || value->is_null()))
            product[key] = *value;
    }
    for (const char *key : {"skus", "pickupServiceTypes"}) {
        const auto value = body->find(key);
        // The sent list replaces the stored one as a whole, with no merging, and null is ignored.
        // A caller changing one sku has to send all of them.
        if (value != body->end() && value->is_array())
            product[key] = *value;
    }
    const auto fees = body->find("pickupServiceTypeFees");
    if (fees != body->end() && fees->is_object())
        product["pickupServiceTypeFees"] = *fees;
    // Set on every accepted request, even when the body changed nothing else.
    product["updatedAt"] = isoTime(now());
    *stored = product;
    Q_EMIT logLine(QStringLiteral("  admin updated product %1: %2").arg(*id).arg(textOf(product, "title")));
    return jsonReply(withOrigin(product));
}

// Counts the reports by status, those created in the last periodDays, and the open ones older than
// slaThresholdHours. The status counts cover all reports, not just those of the period.
HttpReply SandboxMarketplace::adminReportStats(const HttpRequest &request)
{
    const qint64 periodDays = queryValue(request, "periodDays").value_or(u"30"_qs).toLongLong();
    const qint64 slaHours = queryValue(request, "slaThresholdHours").value_or(u"48"_qs).toLongLong();
    // Text that is no number converts to 0, so this test refuses it along with zero and negative
    // values.
    if (periodDays <= 0 || slaHours <= 0)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("periodDays and slaThresholdHours must be above 0"));
    // Taken once, so every report is measured against the same moment.
    const qint64 current = now();
    qint64 inPeriod = 0;
    qint64 breaches = 0;
    QHash<QString, qint64> counts;
    for (const Json &report : m_productReports) {
        const QString status = textOf(report, "status");
        ++counts[status];
        // A report without a readable time counts as created right now: it falls in the period and
        // is never a breach.
        const qint64 created = sandboxInstant(textOf(report, "createdAt")).value_or(current);
        if (current - created <= periodDays * 86400)
            ++inPeriod;
        // Only open reports can breach, and only past the limit: with 48 hours that is 172800
        // seconds, so an age of exactly 172800 is still in time and 172801 is not. The period
        // above, in contrast, includes its limit.
        if ((status == u"PENDING" || status == u"REVIEWING") && current - created > slaHours * 3600)
            ++breaches;
    }
    return jsonReply(Json{{"periodDays", periodDays},
                          {"newReportsInPeriod", inPeriod},
                          {"pendingCount", counts.value(u"PENDING"_qs)},
                          {"reviewingCount", counts.value(u"REVIEWING"_qs)},
                          {"resolvedCount", counts.value(u"RESOLVED"_qs)},
                          {"dismissedCount", counts.value(u"DISMISSED"_qs)},
                          {"slaBreachCount", breaches},
                          {"slaThresholdHours", slaHours}});
}

// Lists the reports in stored order, optionally of one status, with pages counted from 0. A page
// or size out of range is refused here, where adminSearchProducts would clamp it.
HttpReply SandboxMarketplace::adminListReports(const HttpRequest &request)
{
    const QString status = queryValue(request, "status").value_or(QString());
    if (!status.isEmpty() && !sandboxReportStatuses().contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown report status %1").arg(status));
    bool pageOk = true;
    bool sizeOk = true;
    // A missing value takes the default text and so converts cleanly; the flags catch texts such
    // as "5x", which would otherwise pass as 0.
    const qint64 page = queryValue(request, "page").value_or(u"0"_qs).toLongLong(&pageOk);
    const qint64 size = queryValue(request, "size").value_or(u"20"_qs).toLongLong(&sizeOk);
    if (!pageOk || !sizeOk || page < 0 || size <= 0 || size > 200)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page from 0 and size from 1 to 200"));
    QList<const Json *> matches;
    for (const Json &report : m_productReports) {
        if (status.isEmpty() || textOf(report, "status") == status)
            matches.append(&report);
    }
    Json content = Json::array();
    // Page 1 of size 20 covers indexes 20 to 39. A page behind the last one gives empty content
    // with the totals still filled in.
    for (qsizetype at = page * size; at < matches.size() && at < (page + 1) * size; ++at)
        content.push_back(*matches[at]);
    return jsonReply(Json{{"content", content},
                          {"totalElements", matches.size()},
                          {"totalPages", (matches.size() + size - 1) / size},
                          {"size", size},
                          {"number", page},
                          {"numberOfElements", content.size()}});
}

// Resolving reads actionTaken and an optional adminNote from the body; the rest is shared with
// dismissing.
HttpReply SandboxMarketplace::adminResolveReport(const HttpRequest &request)
{
    return closeProductReport(request, true);
}

// Dismissing needs no body: its optional adminNote comes from the query.
HttpReply SandboxMarketplace::adminDismissReport(const HttpRequest &request)
{
    return closeProductReport(request, false);
}

// The shared end of a report: finds the administrator and the report, checks that it is still
// open, then stamps status, administrator and time. Every refusal comes before the first write, so
// a refused call leaves the report as it was. The action taken is only noted on the report;
// neither the product nor the seller is changed here.
HttpReply SandboxMarketplace::closeProductReport(const HttpRequest &request, bool resolve)
{
    Reply refusal;
    // On null, adminAccount has put the answer to send into `refusal`.
    const Account *admin = adminAccount(request, &refusal);
    if (!admin)
        return refusal;
    const std::optional<qint64> id = idSegment(request, 2);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The report id must be a whole number"));
    Json *report = nullptr;
    for (Json &candidate : m_productReports) {
        if (integerOf(candidate, "id") == id)
            report = &candidate;
    }
    if (!report)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No report of that id"));
    const QString status = textOf(*report, "status");
    // Closing is final: a report that is RESOLVED or DISMISSED gets 409, so a second administrator
    // cannot overwrite the first one's decision.
    if (status != u"PENDING" && status != u"REVIEWING")
        return errorReply(409, "CONFLICT", QStringLiteral("Report %1 is already %2").arg(*id).arg(status));
    std::optional<QString> note;
    if (resolve) {
        const std::optional<Json> body = objectBody(request);
        if (!body)
            return badBody();
        const QString action = textOf(*body, "actionTaken");
        // The action must be one of these, so resolving without a measure has to say NONE.
        if (!QStringList{u"NONE"_qs, u"WARNED_SELLER"_qs, u"PRODUCT_HIDDEN"_qs, u"PRODUCT_REMOVED"_qs,
                         u"SELLER_SUSPENDED"_qs}
                 .contains(action))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown action %1").arg(action));
        (*report)["actionTaken"] = action.toStdString();
        if (!textOf(*body, "adminNote").isEmpty())
            note = textOf(*body, "adminNote");
    } else {
        note = queryValue(request, "adminNote");
    }
    (*report)["status"] = resolve ? "RESOLVED" : "DISMISSED";
    (*report)["adminId"] = admin->id;
    (*report)["resolvedAt"] = isoTime(now());
    // A blank note is not written, which leaves an adminNote already on the report in place.
    if (note && !note->trimmed().isEmpty())
        (*report)["adminNote"] = note->trimmed().toStdString();
    Q_EMIT logLine(QStringLiteral("  admin %1 %2 report %3")
                       .arg(admin->id)
                       .arg(resolve ? u"resolved"_qs : u"dismissed"_qs)
                       .arg(*id));
    return jsonReply(*report);
}

} // namespace porlu::sandbox
