// The administrators' orders, disputes and customer issues: POST /admin/orders/search (every member's orders,
// newest first, paged from 1) and GET /admin/orders/{orderId} (the order with its delivery, dispute and the
// actions open to an administrator); GET /admin/disputes/statistics, POST /admin/disputes/search (paged from
// 0), GET /admin/disputes/{disputeId} and POST /admin/disputes/{disputeId}/judge (settles the dispute and its
// order), over the disputes of the orders and those of admin_disputes.json; GET /customer-issues/{issueId},
// POST /customer-issues/{issueId}/reply (administrators only) and /close, with the issues of
// admin_customer_issues.json beside those of support.json.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The largest page size an administrator's search hands out; adminSearchOrders and
// adminSearchDisputes clamp to it, so a body asking for 500 rows gets 100.
constexpr qint64 kAdminOrdersMaxPage = 100;

// The text of one segment of the API path ("/admin/orders/SO1": segment 2 is "SO1").
QString adminPathSegment(const HttpRequest &request, qsizetype index)
{
    // The prefix is cut off before splitting, so the index counts from the first segment after it.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    // Decoding comes after the split, so an encoded slash (%2F) inside an id adds no segment. An
    // index past the end gives a null text, which the callers simply look up like any other id.
    return index < segments.size() ? QString::fromUtf8(QByteArray::fromPercentEncoding(segments[index])) : QString();
}

// The record's time in whole seconds since the epoch, milliseconds dropped. Empty when the text is
// empty or is no ISO time, which adminInRange counts as outside a requested range.
std::optional<qint64> adminSecondsOf(const Json &object, const char *key)
{
    const QString text = textOf(object, key);
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? std::optional<qint64>(time.toSecsSinceEpoch()) : std::nullopt;
}

// A body's optional text member; `wrong` set when it is there and no text.
std::optional<QString> adminBodyText(const Json &body, const char *key, bool *wrong)
{
    // A missing member and an explicit null mean the same: not given, and not wrong. The flag is
    // only ever raised here, never cleared, so a caller can run one flag through several members
    // and test it once at the end.
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        *wrong = true;
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

// The integer twin of adminBodyText, with the same contract for absent, null and `wrong`. The test
// is on the JSON type and not on the value: 2 passes, while 2.0 and "2" raise the flag.
std::optional<qint64> adminBodyInteger(const Json &body, const char *key, bool *wrong)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number_integer()) {
        *wrong = true;
        return std::nullopt;
    }
    return found->get<qint64>();
}

// Whether the record's time under `key` lies between the body's startDate and endDate, both ends
// included and compared in whole seconds. A bound left out does not limit. Once a readable bound
// is given, a record without a readable time is left out. A bound that cannot be read raises
// `wrong` but does not drop the record, so callers must test the flag after their loop and before
// they use the rows.
bool adminInRange(const Json &record, const char *key, const Json &body, bool *wrong)
{
    const std::optional<QString> startText = adminBodyText(body, "startDate", wrong);
    const std::optional<QString> endText = adminBodyText(body, "endDate", wrong);
    const std::optional<qint64> at = adminSecondsOf(record, key);
    if (startText) {
        const QDateTime start = QDateTime::fromString(*startText, Qt::ISODateWithMs);
        if (!start.isValid())
            *wrong = true;
        else if (!at || *at < start.toSecsSinceEpoch())
            return false;
    }
    // A date sent without a time reads as midnight at its start, so an endDate of 2024-05-01 keeps
    // records up to that midnight and not those of the day itself.
    if (endText) {
        const QDateTime end = QDateTime::fromString(*endText, Qt::ISODateWithMs);
        if (!end.isValid())
            *wrong = true;
        else if (!at || *at > end.toSecsSinceEpoch())
            return false;
    }
    return true;
}

// Copies one page of the rows into the paged answer. `firstPage` is the number the caller gives
// its first page (1 for orders, 0 for disputes), and "number" goes back in that same counting.
// With 25 rows, size 10 and page 3 counted from 1, the offset is 20, rows 20 to 24 are copied and
// totalPages is (25 + 9) / 10 = 3. The size must be at least 1, since it is a divisor; both
// callers clamp it.
Json adminPageOf(const QList<const Json *> &rows, qint64 page, qint64 size, qint64 firstPage)
{
    Json content = Json::array();
    // A page far past the end is empty (and its offset never overflows).
    const qint64 from = page - firstPage > rows.size() ? rows.size() : (page - firstPage) * size;
    // The end is capped at the row count, so the last page may be short, and an offset beyond the
    // rows runs the loop zero times.
    for (qint64 at = from; at < std::min<qint64>(rows.size(), from + size); ++at)
        content.push_back(*rows[at]);
    Json result = Json::object();
    result["content"] = content;
    result["totalElements"] = rows.size();
    // Rounds up without floating point: 20 rows of 10 make 2 pages, 21 make 3, and no rows make 0.
    result["totalPages"] = (rows.size() + size - 1) / size;
    result["size"] = size;
    result["number"] = page;
    result["numberOfElements"] = content.size();
    return result;
}

HttpReply adminRefused(const QString &details)
{
    return errorReply(400, "BAD_REQUEST", details);
}

// One entry of availableActions or blockedActions. The reason members are left out entirely when
// null, so an available action carries just its code and label.
Json adminAction(const char *code, const char *label, const char *reasonCode = nullptr,
                 const char *reasonMessage = nullptr)
{
    Json action = {{"code", code}, {"label", label}};
    if (reasonCode)
        action["reasonCode"] = reasonCode;
    if (reasonMessage)
        action["reasonMessage"] = reasonMessage;
    return action;
}

// Decides whether ADMIN_CANCEL_ORDER is offered or blocked. REFUNDED and DISPUTE_RESOLVED are the
// two states adminJudgeDispute leaves an order in, so a judged order counts as finished.
// Cancellations are matched by prefix, which takes in whatever follows CANCELLED_.
bool adminOrderFinished(const QString &status)
{
    return status.startsWith(u"CANCELLED_") || status == u"REFUNDED" || status == u"COMPLETED_FINAL"
           || status == u"DISPUTE_RESOLVED";
}

} // namespace

// Reads both seed files and checks each entry against data already in memory: a dispute must name
// an order of m_orders and an issue a known account. Orders and accounts therefore have to be
// loaded first. The first bad entry stops the load with false; entries stored before it stay, so a
// failed load leaves partial data behind.
bool SandboxMarketplace::loadAdminOrdersSeed(QString *error)
{
    QString reason;
    const std::optional<Json> disputes =
        readSeedFile(m_options.seedDir + QStringLiteral("/admin_disputes.json"), &reason);
    // The second file is read only when the first one was, so `reason` still describes the first
    // failure.
    const std::optional<Json> issues =
        disputes ? readSeedFile(m_options.seedDir + QStringLiteral("/admin_customer_issues.json"), &reason)
                 : std::nullopt;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!disputes || !issues)
        return fail(reason);
    for (const Json &dispute : *disputes) {
        const QString orderId = dispute.is_object() ? textOf(dispute, "orderId") : QString();
        const bool known = std::any_of(m_orders.begin(), m_orders.end(),
                                       [&orderId](const Json &order) { return textOf(order, "id") == orderId; });
        if (orderId.isEmpty() || !known || textOf(dispute, "id").isEmpty())
            return fail(QStringLiteral("a dispute of admin_disputes.json names no seeded order"));
        // The seed names the order a dispute belongs to; the record itself has no such member.
        Json record = dispute;
        record.erase("orderId");
        // Disputes are keyed by order id, which allows one per order; a second seed entry for the
        // same order replaces the first.
        m_disputes[orderId] = std::move(record);
    }
    for (const Json &issue : *issues) {
        const std::optional<qint64> userId = issue.is_object() ? integerOf(issue, "userId") : std::nullopt;
        if (!userId || !account(*userId) || textOf(issue, "id").isEmpty())
            return fail(QStringLiteral("a customer issue of admin_customer_issues.json names no account"));
        // Keeps the next number above the seeded ones. Two leading characters are skipped and the
        // last four digits count: digits 10042 give 42, so the next number is at least 43. An id
        // with no number after its first two characters yields 0 and so asks for 1 at the least.
        m_nextIssueNumber = std::max(m_nextIssueNumber, textOf(issue, "id").mid(2).toLongLong() % 10000 + 1);
        m_customerIssues.push_back(issue);
    }
    return true;
}

// ---- orders ---------------------------------------------------------------------------------------------

HttpReply SandboxMarketplace::adminSearchOrders(const HttpRequest &request)
{
    // Filters m_orders by the members the body gives, builds the view of each match, sorts and
    // cuts out one page. Wrongly typed members are gathered in `wrong` and refused together after
    // the loop, since the dates are first read inside it by adminInRange.
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    bool wrong = false;
    // A page below 1 is lifted to 1 and a size is clamped, not refused; a value that is no integer
    // falls back to the default here but still ends in a refusal through `wrong`.
    const qint64 page = std::max<qint64>(1, adminBodyInteger(*body, "page", &wrong).value_or(1));
    const qint64 size =
        std::clamp<qint64>(adminBodyInteger(*body, "size", &wrong).value_or(10), 1, kAdminOrdersMaxPage);
    const std::optional<QString> orderId = adminBodyText(*body, "orderId", &wrong);
    const std::optional<qint64> buyerId = adminBodyInteger(*body, "buyerId", &wrong);
    const std::optional<qint64> sellerId = adminBodyInteger(*body, "sellerId", &wrong);
    const QString dateType = adminBodyText(*body, "searchDateType", &wrong).value_or(QStringLiteral("CREATED_TIME"));
    QStringList statuses;
    if (const auto found = body->find("status"); found != body->end() && !found->is_null()) {
        if (!found->is_array())
            wrong = true;
        else
            for (const Json &status : *found) {
                if (!status.is_string())
                    wrong = true;
                else
                    statuses.append(QString::fromStdString(status.get<std::string>()));
            }
    }
    // Chooses which time the date range is applied to; a value other than UPDATED_TIME means the
    // creation time. The sorting below uses createdAt in both cases.
    const char *timeKey = dateType == u"UPDATED_TIME" ? "updatedAt" : "createdAt";
    QList<Json> views;
    for (const Json &order : m_orders) {
        // The id matches on any part and in any case, so "so1" finds SO1 as well as SO12. An id of
        // blanks does not filter.
        if (orderId && !orderId->trimmed().isEmpty()
            && !textOf(order, "id").contains(orderId->trimmed(), Qt::CaseInsensitive))
            continue;
        // Both sides are optionals, so an order without the id in question differs from a
        // requested one and is skipped.
        if ((buyerId && integerOf(order, "buyerId") != buyerId)
            || (sellerId && integerOf(order, "sellerId") != sellerId))
            continue;
        // An empty status list means no filter, not an empty result.
        if (!statuses.isEmpty() && !statuses.contains(textOf(order, "status")))
            continue;
        if (!adminInRange(order, timeKey, *body, &wrong))
            continue;
        views.append(orderView(order));
    }
    if (wrong)
        return adminRefused(QStringLiteral("page, size, buyerId and sellerId are integers, the dates ISO-8601 texts and"
                                           " status a list of texts"));
    // The times are compared as texts, which gives the order in time as long as they share one
    // format and offset. Being stable, the sort leaves orders of the same time in the order of
    // m_orders.
    std::stable_sort(views.begin(), views.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "createdAt") > textOf(b, "createdAt"); });
    // The pointers are taken only after the sort and once the list has stopped growing; either
    // would leave them pointing at the wrong view or at freed memory.
    QList<const Json *> rows;
    for (const Json &view : views)
        rows.append(&view);
    return jsonReply(adminPageOf(rows, page, size, 1));
}

// Puts together what is known of one order: its view, delivery, dispute and return record, each of
// the last three only when there is one. Then it sorts the actions by the order's and the
// dispute's status. Cancelling and judging each land in exactly one of the two lists; the delivery
// update is listed when available and otherwise not mentioned.
HttpReply SandboxMarketplace::adminOrderDetail(const HttpRequest &request)
{
    const QString id = adminPathSegment(request, 2);
    const auto found =
        std::find_if(m_orders.begin(), m_orders.end(), [&id](const Json &order) { return textOf(order, "id") == id; });
    if (found == m_orders.end())
        return errorReply(404, "ORDER_NOT_FOUND", QStringLiteral("訂單不存在"));
    const Json &order = *found;
    Json result = Json::object();
    result["order"] = orderView(order);
    // The items are repeated beside the order, taken from the view so that both places show the
    // same; a view without items gives an empty list.
    result["orderItems"] = result["order"].value("orderItems", Json::array());
    if (const auto delivery = m_deliveryDetails.find(id); delivery != m_deliveryDetails.end())
        result["deliveryDetail"] = delivery->second;
    const auto dispute = m_disputes.find(id);
    if (dispute != m_disputes.end())
        result["dispute"] = dispute->second;
    // Adds "returnRecord" to the result when the order has one, the member adminDisputeDetail
    // looks for under that name.
    attachReturnRecord(result, id);
    const QString status = textOf(order, "status");
    Json available = Json::array();
    Json blocked = Json::array();
    if (adminOrderFinished(status)) {
        blocked.push_back(adminAction("ADMIN_CANCEL_ORDER", "", "ORDER_FINISHED", "The order is already settled"));
    } else {
        available.push_back(adminAction("ADMIN_CANCEL_ORDER", ""));
    }
    // Uses the same PENDING test as adminJudgeDispute, so judging is offered just when that call
    // would not turn the dispute away as settled. The blocked reason covers both an order without
    // a dispute and one whose dispute is already judged.
    if (dispute != m_disputes.end() && textOf(dispute->second, "status") == u"PENDING") {
        available.push_back(adminAction("ADMIN_JUDGE_DISPUTE", ""));
        result["nextStep"] = Json{{"message", "Judge the buyer's dispute"}};
    } else {
        blocked.push_back(adminAction("ADMIN_JUDGE_DISPUTE", "", "NO_PENDING_DISPUTE"));
    }
    if (status.startsWith(u"DELIVERY_"))
        available.push_back(adminAction("UPDATE_DELIVERY_ORDER", ""));
    result["availableActions"] = available;
    result["blockedActions"] = blocked;
    return jsonReply(result);
}

// ---- disputes -------------------------------------------------------------------------------------------

Json *SandboxMarketplace::adminDisputeById(const QString &disputeId, QString *orderId)
{
    // The disputes are keyed by order, so finding one by its own id takes a walk through all of
    // them. `orderId` is written only on a match. The pointer leads into m_disputes itself: what
    // adminJudgeDispute writes through it is stored at once.
    for (auto &[order, dispute] : m_disputes) {
        if (textOf(dispute, "id") == disputeId) {
            *orderId = order;
            return &dispute;
        }
    }
    return nullptr;
}

// Counts the disputes created within the optional range, in total and by status; every counted
// dispute adds one to both, so the statuses sum up to the total.
HttpReply SandboxMarketplace::adminDisputeStatistics(const HttpRequest &request)
{
    // The query's dates are put into an object shaped like a search body, so that adminInRange
    // serves this GET as it does the searches.
    Json range = Json::object();
    if (const std::optional<QString> start = queryValue(request, "startDate"))
        range["startDate"] = start->toStdString();
    if (const std::optional<QString> end = queryValue(request, "endDate"))
        range["endDate"] = end->toStdString();
    bool wrong = false;
    qint64 total = 0;
    Json byStatus = Json::object();
    for (const auto &[orderId, dispute] : m_disputes) {
        if (!adminInRange(dispute, "createdAt", range, &wrong))
            continue;
        ++total;
        const std::string status = textOf(dispute, "status").toStdString();
        // A status met for the first time starts from 0; a status without disputes in the range
        // does not appear in the answer.
        byStatus[status] = byStatus.value(status, qint64(0)) + 1;
    }
    if (wrong)
        return adminRefused(QStringLiteral("startDate and endDate are ISO-8601 times"));
    return jsonReply(Json{{"totalDisputes", total}, {"disputesByStatus", byStatus}});
}

// Works like adminSearchOrders but counts pages from 0 and matches one status exactly instead of a
// list. The rows point straight into m_disputes, as a dispute is sent as it is stored and needs no
// view.
HttpReply SandboxMarketplace::adminSearchDisputes(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    bool wrong = false;
    const qint64 page = std::max<qint64>(0, adminBodyInteger(*body, "page", &wrong).value_or(0));
    const qint64 size =
        std::clamp<qint64>(adminBodyInteger(*body, "size", &wrong).value_or(10), 1, kAdminOrdersMaxPage);
    const std::optional<QString> status = adminBodyText(*body, "status", &wrong);
    const std::optional<qint64> buyerId = adminBodyInteger(*body, "buyerId", &wrong);
    const std::optional<qint64> sellerId = adminBodyInteger(*body, "sellerId", &wrong);
    QList<const Json *> rows;
    for (const auto &[orderId, dispute] : m_disputes) {
        if (status && textOf(dispute, "status") != *status)
            continue;
        if ((buyerId && integerOf(dispute, "buyerId") != buyerId)
            || (sellerId && integerOf(dispute, "sellerId") != sellerId))
            continue;
        if (!adminInRange(dispute, "createdAt", *body, &wrong))
            continue;
        rows.append(&dispute);
    }
    // Must come after the loop, because adminInRange reports an unreadable date through the same
    // flag.
    if (wrong)
        return adminRefused(QStringLiteral("page, size and the ids are integers, status and the dates texts"));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Json *a, const Json *b) { return textOf(*a, "createdAt") > textOf(*b, "createdAt"); });
    return jsonReply(adminPageOf(rows, page, size, 0));
}

// Answers with the dispute, its order as the order view shows it, and the return record, the
// latter two only when they exist.
HttpReply SandboxMarketplace::adminDisputeDetail(const HttpRequest &request)
{
    QString orderId;
    const Json *dispute = adminDisputeById(adminPathSegment(request, 2), &orderId);
    if (!dispute)
        return errorReply(404, "DISPUTE_NOT_FOUND", QStringLiteral("爭議不存在"));
    Json result = Json::object();
    result["dispute"] = *dispute;
    for (const Json &order : m_orders) {
        if (textOf(order, "id") != orderId)
            continue;
        result["order"] = orderView(order);
        // An administrator sees who the buyer is.
        if (const Account *buyer = account(integerOf(order, "buyerId").value_or(0));
            buyer && !result["order"].contains("buyerUsername"))
            result["order"]["buyerUsername"] = buyer->username.toStdString();
    }
    // attachReturnRecord writes its result as "returnRecord", while this answer calls it
    // "orderReturnRecord"; the scratch object is there to rename it.
    Json record = Json::object();
    attachReturnRecord(record, orderId);
    if (record.contains("returnRecord"))
        result["orderReturnRecord"] = record["returnRecord"];
    return jsonReply(result);
}

// Settles a pending dispute and its order together. SELLER_FAULT refunds the whole order,
// PARTIAL_FAULT the given amount, and BUYER_FAULT rejects the dispute with no refund. All checks
// come before the first write, so a refused request leaves dispute and order as they were; new
// checks belong above that point too.
HttpReply SandboxMarketplace::adminJudgeDispute(const HttpRequest &request)
{
    QString orderId;
    Json *dispute = adminDisputeById(adminPathSegment(request, 2), &orderId);
    if (!dispute)
        return errorReply(404, "DISPUTE_NOT_FOUND", QStringLiteral("爭議不存在"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Makes judging a one-time step: every verdict below moves the status away from PENDING, so
    // repeating the request cannot refund a second time.
    if (textOf(*dispute, "status") != u"PENDING")
        return errorReply(400, "DISPUTE_STATUS_INVALID", QStringLiteral("The dispute is already settled"));
    bool wrong = false;
    const QString fault = adminBodyText(*body, "faultType", &wrong).value_or(QString());
    const std::optional<QString> comment = adminBodyText(*body, "comment", &wrong);
    std::optional<double> amount;
    // The amount must be a number whenever it is sent, even for a verdict that does not use it.
    if (const auto found = body->find("partialRefundAmount"); found != body->end() && !found->is_null()) {
        if (!found->is_number())
            wrong = true;
        else
            amount = found->get<double>();
    }
    if (wrong || (fault != u"SELLER_FAULT" && fault != u"BUYER_FAULT" && fault != u"PARTIAL_FAULT"))
        return adminRefused(QStringLiteral("faultType is SELLER_FAULT, BUYER_FAULT or PARTIAL_FAULT"));
    Json *order = nullptr;
    for (Json &candidate : m_orders) {
        if (textOf(candidate, "id") == orderId)
            order = &candidate;
    }
    // Without an order the limit is 0, and as a partial amount must be above 0, a partial verdict
    // is then always refused.
    const double orderAmount = order ? numberOf(*order, "orderAmount") : 0;
    // For an order of 500, amounts of 0.5 and 500 pass while 0 and 500.5 are refused. A missing
    // amount is refused as well.
    if (fault == u"PARTIAL_FAULT" && (!amount || !std::isfinite(*amount) || *amount <= 0 || *amount > orderAmount))
        return adminRefused(QStringLiteral("A partial refund needs an amount above 0 and at most the order's amount"));
    // One timestamp for the dispute and the order, so their updatedAt agree. A dispute without a
    // version counts as version 1 and becomes 2.
    const std::string at = isoTime(now());
    (*dispute)["updatedAt"] = at;
    (*dispute)["resolvedAt"] = at;
    (*dispute)["version"] = integerOf(*dispute, "version").value_or(1) + 1;
    if (comment)
        (*dispute)["adminComment"] = comment->toStdString();
    if (fault == u"BUYER_FAULT") {
        (*dispute)["status"] = "REJECTED";
        (*dispute)["outcome"] = "REJECTED";
    } else {
        (*dispute)["status"] = "COMPLETED";
        (*dispute)["outcome"] = fault == u"SELLER_FAULT" ? "FULL_REFUND" : "PARTIAL_REFUND";
    }
    // A full or partial verdict changes the order before refundOrderAmount is called with it, so
    // the status is already the new one at that point.
    if (order) {
        (*order)["updatedAt"] = at;
        if (fault == u"SELLER_FAULT") {
            (*order)["status"] = "REFUNDED";
            refundOrderAmount(*order, orderAmount, QStringLiteral("Refund of order %1 by a dispute").arg(orderId));
        } else {
            (*order)["status"] = "DISPUTE_RESOLVED";
            // DISPUTE_RESOLVED is shared by partial and buyer's fault; an amount sent along with
            // BUYER_FAULT is ignored here.
            if (amount && fault == u"PARTIAL_FAULT")
                refundOrderAmount(*order, *amount,
                                  QStringLiteral("Partial refund of order %1 by a dispute").arg(orderId));
        }
    }
    Q_EMIT logLine(QStringLiteral("  dispute %1 judged %2; order %3 now %4")
                       .arg(textOf(*dispute, "id"), fault, orderId, order ? textOf(*order, "status") : QString()));
    return jsonReply(*dispute);
}

// ---- customer issues ------------------------------------------------------------------------------------

Json *SandboxMarketplace::visibleCustomerIssue(const Account &viewer, const QString &issueId)
{
    // Finds an issue for someone allowed to see it: its owner or an administrator. An unknown id
    // and another member's issue both give null, so callers answer the same 404 and do not tell
    // that the issue exists. The pointer leads into m_customerIssues, and the reply and close
    // calls edit the issue through it.
    for (Json &issue : m_customerIssues) {
        if (textOf(issue, "id") != issueId)
            continue;
        if (viewer.role == u"ADMIN" || integerOf(issue, "userId") == viewer.id)
            return &issue;
        return nullptr;
    }
    return nullptr;
}

// Shows one issue to its owner or an administrator. The id is segment 1 here, not 2, as these
// paths have no "admin" in front.
HttpReply SandboxMarketplace::customerIssueDetail(const HttpRequest &request)
{
    const Account *viewer = signedInAccount(request);
    if (!viewer)
        return unauthorized();
    const Json *issue = visibleCustomerIssue(*viewer, adminPathSegment(request, 1));
    if (!issue)
        return errorReply(404, "ISSUE_NOT_FOUND", QStringLiteral("問題不存在"));
    return jsonReply(*issue);
}

// Stores an administrator's answer. The role is checked before the issue is looked up, so other
// members get 403 whether or not the id exists. An issue already REPLIED can be answered again,
// which overwrites the earlier reply; only CLOSED stops it.
HttpReply SandboxMarketplace::replyCustomerIssue(const HttpRequest &request)
{
    const Account *viewer = signedInAccount(request);
    if (!viewer)
        return unauthorized();
    if (viewer->role != u"ADMIN")
        return errorReply(403, "FORBIDDEN", QStringLiteral("Only an administrator may answer an issue"));
    Json *issue = visibleCustomerIssue(*viewer, adminPathSegment(request, 1));
    if (!issue)
        return errorReply(404, "ISSUE_NOT_FOUND", QStringLiteral("問題不存在"));
    const std::optional<Json> body = objectBody(request);
    bool wrong = false;
    // A missing body leaves the reply empty too, so one test below covers an unreadable body, a
    // wrong type and an absent or empty text.
    const std::optional<QString> reply = body ? adminBodyText(*body, "reply", &wrong) : std::nullopt;
    if (!body || wrong || !reply || reply->isEmpty())
        return adminRefused(QStringLiteral("A reply needs its text"));
    if (textOf(*issue, "status") == u"CLOSED")
        return errorReply(400, "ISSUE_CLOSED", QStringLiteral("The issue is closed"));
    const std::string at = isoTime(now());
    (*issue)["reply"] = reply->toStdString();
    (*issue)["status"] = "REPLIED";
    (*issue)["operatorId"] = viewer->id;
    (*issue)["operatorName"] = viewer->username.toStdString();
    (*issue)["processedAt"] = at;
    (*issue)["updatedAt"] = at;
    Q_EMIT logLine(QStringLiteral("  issue %1 answered by %2").arg(textOf(*issue, "id"), viewer->username));
    return jsonReply(*issue);
}

// Closes an issue for its owner or an administrator; no body is read. An existing reply is kept,
// and from here on replyCustomerIssue refuses the issue. Closing a closed issue succeeds and
// renews its updatedAt.
HttpReply SandboxMarketplace::closeCustomerIssue(const HttpRequest &request)
{
    const Account *viewer = signedInAccount(request);
    if (!viewer)
        return unauthorized();
    Json *issue = visibleCustomerIssue(*viewer, adminPathSegment(request, 1));
    if (!issue)
        return errorReply(404, "ISSUE_NOT_FOUND", QStringLiteral("問題不存在"));
    const std::string at = isoTime(now());
    (*issue)["status"] = "CLOSED";
    (*issue)["updatedAt"] = at;
    // A member closing their own issue is no operator, so the operator who answered it earlier
    // stays on record.
    if (viewer->role == u"ADMIN") {
        (*issue)["operatorId"] = viewer->id;
        (*issue)["operatorName"] = viewer->username.toStdString();
    }
    Q_EMIT logLine(QStringLiteral("  issue %1 closed by %2").arg(textOf(*issue, "id"), viewer->username));
    return jsonReply(*issue);
}

} // namespace porlu::sandbox
