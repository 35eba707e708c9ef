// Creator subscriptions in the sandbox: the seeded creator products with their published contents, the
// viewer's access, subscribing paid from the wallet, and one content in full; and the seller's side, where a
// seller lists their own contents in every status, adds and edits them for their own creator products, and
// publishes and archives them. Wallets, subscriptions and contents live in memory and start from creator.json
// at every start.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Subscription ends are kept in seconds, so a duration in days is multiplied by this: 30 days
// become 2,592,000 seconds.
constexpr qint64 kDaySecs = 24 * 3600;

// The longest text a content field takes, in UTF-16 units.
constexpr qsizetype kCreatorTitleLimit = 200;
constexpr qsizetype kCreatorSummaryLimit = 1000;
constexpr qsizetype kCreatorBodyLimit = 50000;
constexpr qsizetype kCreatorMediaUrlLimit = 2048;

// The comparison is exact, so "published" in lower case is refused. The seed loader rejects a
// content that fails this test, and the filters below rely on these spellings.
bool isCreatorStatus(const QString &status)
{
    return status == u"DRAFT" || status == u"PUBLISHED" || status == u"ARCHIVED";
}

bool isPublishedContent(const Json &content)
{
    return textOf(content, "status") == u"PUBLISHED";
}

// Free contents are readable by everyone; the others only while subscribed.
bool isFree(const Json &content)
{
    // A missing field, or one that is not a JSON boolean, counts as not free. The text "true"
    // therefore still leaves the content behind the subscription.
    const auto free = content.find("free");
    return free != content.end() && free->is_boolean() && free->get<bool>();
}

// A content as the server answers it: the body and the media address only where the viewer may read.
Json contentAnswer(const Json &seed, bool readable)
{
    // The caller decides on readability and passes in published contents only. That is why the
    // status further down is a constant and not read from the seed.
    Json answer = Json::object();
    for (const char *key : {"id", "productId", "title", "summary", "contentType"}) {
        if (seed.contains(key))
            answer[key] = seed[key];
    }
    answer["creatorUserId"] = seed.value("creatorUserId", Json());
    // Without access the two keys are left out altogether instead of being sent as null. The title
    // and summary stay, so a listing can still show what a subscription would open.
    if (readable) {
        for (const char *key : {"body", "mediaUrl"}) {
            if (seed.contains(key))
                answer[key] = seed[key];
        }
    }
    answer["status"] = "PUBLISHED";
    answer["accessible"] = readable;
    // Seed contents may carry just a publication time; creation and update times then fall back to
    // it, and to null if that is missing too.
    for (const char *key : {"publishedAt", "createdAt", "updatedAt"})
        answer[key] = seed.contains(key) ? seed[key] : seed.value("publishedAt", Json());
    return answer;
}

// A content as its creator reads it: every field, in whatever status it is.
Json ownerContentAnswer(const Json &content)
{
    // In contrast to contentAnswer, each key is present here, with null for what is not set, and
    // the real status is sent. The "free" flag is not part of this answer.
    Json answer = Json::object();
    for (const char *key :
         {"id", "creatorUserId", "productId", "title", "summary", "contentType", "body", "mediaUrl", "status"})
        answer[key] = content.value(key, Json());
    answer["accessible"] = true;
    for (const char *key : {"publishedAt", "createdAt", "updatedAt"})
        answer[key] = content.value(key, Json());
    return answer;
}

} // namespace

// Entries of kind "contents" look their product up with findProduct, so the catalogue must be
// loaded before this runs. Returns false at the first bad entry, with the reason in error.
bool SandboxMarketplace::loadCreatorSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/creator.json"), &reason);
    // The error pointer may be null, in which case the reason is dropped and false is still
    // returned.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed)
        return fail(reason);
    // The reset comes after the seed was read, so an unreadable file leaves the earlier
    // subscriptions and contents as they were.
    m_creatorSubscriptions.clear();
    m_creatorContents = Json::array();
    m_nextCreatorContentId = 1;
    // A content is published unless the seed says otherwise; it belongs to the seller of its product.
    const auto addContents = [this](const Json &product, const Json &contents) {
        // Each content is taken as a copy because the seed is const and the status, product and
        // owner are written into it before it is stored.
        for (Json content : contents) {
            if (!content.is_object() || !integerOf(content, "id"))
                return false;
            // The default applies to a missing status only. One that is present has to pass
            // isCreatorStatus, or the whole load fails.
            const QString status = content.contains("status") ? textOf(content, "status") : u"PUBLISHED"_qs;
            if (!isCreatorStatus(status))
                return false;
            content["status"] = status.toStdString();
            content["productId"] = *integerOf(product, "id");
            // The owner is always taken from the product and overwrites what the content itself
            // may say. Ownership checks compare against this field; a product without a seller
            // gives owner 0.
            content["creatorUserId"] = integerOf(product, "sellerId").value_or(0);
            // Keeps the counter above the highest seeded id, whatever their order: ids 3, 12 and 7
            // leave it at 13, so a content created later cannot collide with a seeded one.
            m_nextCreatorContentId = std::max(m_nextCreatorContentId, *integerOf(content, "id") + 1);
            m_creatorContents.push_back(std::move(content));
        }
        return true;
    };
    // Each entry is a wallet, a creator product with its published contents, or the contents of a creator
    // product of the catalogue.
    for (const Json &entry : *seed) {
        // An entry that is not an object gets an empty kind. It matches neither branch and is
        // refused by the check below, without find being called on it.
        const QString kind = entry.is_object() ? textOf(entry, "kind") : QString();
        if (kind == u"contents") {
            const std::optional<qint64> productId = integerOf(entry, "productId");
            const Json *product = productId ? findProduct(*productId) : nullptr;
            // Contents may be attached only to a product that is sold as a creator subscription,
            // the same condition that the access and subscribe requests test.
            if (!product || textOf(*product, "productType") != u"CREATOR_SUBSCRIPTION")
                return fail(QStringLiteral("creator contents of no creator product of the catalogue"));
            if (!addContents(*product, entry.value("contents", Json::array())))
                return fail(QStringLiteral("a creator content without id or with an unknown status"));
            continue;
        }
        // The end iterator stands for "no product here", so a wrong kind and a missing product
        // field are refused by the same test.
        const auto product = kind == u"product" ? entry.find("product") : entry.end();
        if (product == entry.end() || !product->is_object() || !integerOf(*product, "id"))
            return fail(QStringLiteral("a creator entry that is neither a wallet nor a product with an id"));
        // Image paths under /images/ are registered with the product title as their caption. Other
        // addresses are skipped, and a product without images adds nothing.
        for (const Json &url : product->value("imageUrls", Json::array())) {
            if (url.is_string() && url.get<std::string>().starts_with("/images/"))
                m_imageCaptions.insert(QString::fromStdString(url.get<std::string>()), textOf(*product, "title"));
        }
        m_products.push_back(*product);
        if (!addContents(*product, entry.value("contents", Json::array())))
            return fail(QStringLiteral("a creator content without id or with an unknown status"));
    }
    return true;
}

// Null means the request is not signed in: no bearer token, a token of another kind than "access",
// or a session that is no longer live. Seller and buyer requests turn null into an unauthorized
// reply, while the public reads go on as an anonymous visitor.
const SandboxMarketplace::Account *SandboxMarketplace::creatorViewer(const HttpRequest &request) const
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || claims->kind != u"access" || !sessionLive(*claims))
        return nullptr;
    return account(claims->userId);
}

// Access is judged by time alone: a lapsed period stays in the map and simply stops counting. The
// comparison is strict, so access is gone in the very second the period ends.
bool SandboxMarketplace::hasCreatorAccess(qint64 userId, qint64 productId) const
{
    const auto found = m_creatorSubscriptions.find({userId, productId});
    return found != m_creatorSubscriptions.end() && found->second > now();
}

HttpReply SandboxMarketplace::creatorAccess(const HttpRequest &request)
{
    const Account *viewer = creatorViewer(request);
    if (!viewer)
        return unauthorized();
    const std::optional<qint64> productId = idSegment(request, 2);
    const Json *product = productId ? findProduct(*productId) : nullptr;
    if (!product || textOf(*product, "productType") != u"CREATOR_SUBSCRIPTION")
        return errorReply(404, "NOT_FOUND", QStringLiteral("No creator subscription product %1").arg(*productId));
    Json answer = Json::object();
    answer["productId"] = *productId;
    answer["buyerId"] = viewer->id;
    answer["hasAccess"] = hasCreatorAccess(viewer->id, *productId);
    // The end time is looked up apart from hasAccess so that a lapsed subscriber still sees when
    // the period ended. A viewer who never subscribed gets null.
    const auto found = m_creatorSubscriptions.find({viewer->id, *productId});
    answer["validUntil"] = found != m_creatorSubscriptions.end() ? Json(isoTime(found->second)) : Json();
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::subscribeCreator(const HttpRequest &request)
{
    const Account *viewer = creatorViewer(request);
    if (!viewer)
        return unauthorized();
    const std::optional<qint64> productId = idSegment(request, 2);
    const Json *product = productId ? findProduct(*productId) : nullptr;
    if (!product || textOf(*product, "productType") != u"CREATOR_SUBSCRIPTION")
        return errorReply(404, "NOT_FOUND", QStringLiteral("No creator subscription product"));
    // "priceUsdt" wins over "price" when the product has both. The chosen amount is used for the
    // balance check, the debit and the answer alike.
    const double price = product->contains("priceUsdt") ? numberOf(*product, "priceUsdt") : numberOf(*product, "price");
    const double balance = walletBalance(viewer->id);
    // The small tolerance absorbs binary rounding: a balance that sums up to 9.999999999999998
    // still buys a product priced at 10.
    if (balance + 1e-9 < price) {
        return errorReply(400, "INSUFFICIENT_BALANCE",
                          QStringLiteral("Insufficient wallet balance: %1 USDT available, %2 USDT needed")
                              .arg(balance, 0, 'f', 2)
                              .arg(price, 0, 'f', 2));
    }
    // The wallet is charged only after the product and balance checks have passed, so a refused
    // request costs nothing.
    debitWallet(viewer->id, price, QStringLiteral("Creator subscription %1").arg(*productId));
    // A product without a duration runs 30 days, and a duration of zero or less is raised to one
    // day, so a paid subscription always moves the end forward.
    const qint64 days = std::max<qint64>(1, integerOf(*product, "subscriptionDurationDays").value_or(30));
    // A renewal adds its days after the running period; a new or lapsed one starts now.
    qint64 &until = m_creatorSubscriptions[{viewer->id, *productId}];
    const bool renewal = until > now();
    // The old end has to be copied before it is overwritten, since it is also the validFrom of the
    // answer. With 5 days left and a 30-day product, the new period starts in 5 days and ends in
    // 35.
    const qint64 from = renewal ? until : now();
    until = from + days * kDaySecs;
    Q_EMIT logLine(QStringLiteral("  user %1 subscribed to %2; wallet %3 USDT")
                       .arg(viewer->id)
                       .arg(*productId)
                       .arg(walletBalance(viewer->id), 0, 'f', 2));
    Json answer = Json::object();
    answer["buyerId"] = viewer->id;
    answer["creatorUserId"] = integerOf(*product, "sellerId").value_or(0);
    answer["productId"] = *productId;
    answer["status"] = "ACTIVE";
    answer["validFrom"] = isoTime(from);
    answer["validUntil"] = isoTime(until);
    answer["active"] = true;
    answer["paidAmountUsdt"] = price;
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::publishedCreatorContents(const HttpRequest &request)
{
    const std::optional<QString> productText = queryValue(request, "productId");
    // Stays false when the parameter is missing, because the conversion is then never run. Missing
    // and unreadable ids thus share one refusal.
    bool ok = false;
    const qint64 productId = productText ? productText->toLongLong(&ok) : 0;
    if (!ok)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The product id must be a whole number"));
    // No token is needed here. An anonymous visitor gets the same list as a viewer without a
    // subscription, with the text of free contents only.
    const Account *viewer = creatorViewer(request);
    const bool subscribed = viewer && hasCreatorAccess(viewer->id, productId);
    const std::optional<QString> pageable = queryValue(request, "pageable");
    // Page numbers start at 0. Text that is not a number converts to 0, and a negative page is
    // raised to 0.
    const qint64 page = std::max<qint64>(
        0, pageable ? recordTextField(*pageable, QStringLiteral("page")).value_or(u"0"_qs).toLongLong() : 0);
    qint64 size = pageable ? recordTextField(*pageable, QStringLiteral("size")).value_or(u"20"_qs).toLongLong() : 20;
    // The lower bound keeps the page count below from dividing by zero. A requested size of 0
    // becomes 1, and 500 becomes 100.
    size = std::clamp<qint64>(size, 1, 100);
    Json matches = Json::array();
    for (const Json &content : m_creatorContents) {
        // A content without a product id yields an empty optional, which equals no number, so it
        // never matches.
        if (integerOf(content, "productId") == productId && isPublishedContent(content))
            matches.push_back(contentAnswer(content, subscribed || isFree(content)));
    }
    const qint64 total = qint64(matches.size());
    Json pageContent = Json::array();
    // With 45 matches and size 20, page 1 takes indexes 20 to 39 and page 2 takes 40 to 44. A page
    // past the end runs no round and gives an empty list.
    for (qint64 i = page * size; i < std::min(total, (page + 1) * size); ++i)
        pageContent.push_back(matches[size_t(i)]);
    Json answer = Json::object();
    answer["totalElements"] = total;
    // Rounds up: 45 matches at size 20 give 64 / 20 = 3 pages, and no matches give 19 / 20 = 0.
    answer["totalPages"] = (total + size - 1) / size;
    answer["size"] = size;
    answer["content"] = pageContent;
    answer["number"] = page;
    answer["numberOfElements"] = qint64(pageContent.size());
    answer["first"] = page == 0;
    // True as well for an empty result and for a page past the end, so a client that pages until
    // "last" will stop.
    answer["last"] = (page + 1) * size >= total;
    answer["empty"] = pageContent.empty();
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::creatorContentDetail(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The content id must be a whole number"));
    for (const Json &content : m_creatorContents) {
        // A draft or an archived content is its seller's alone.
        if (integerOf(content, "id") != id || !isPublishedContent(content))
            continue;
        // The viewer is looked up only once the content is found. A missing token is no error of
        // its own: free contents open without one, and others answer 403 just as for a signed-in
        // viewer without a subscription.
        const Account *viewer = creatorViewer(request);
        const qint64 productId = integerOf(content, "productId").value_or(0);
        if (!isFree(content) && !(viewer && hasCreatorAccess(viewer->id, productId)))
            return errorReply(403, "SUBSCRIPTION_REQUIRED", QStringLiteral("Subscribe to read this content"));
        return jsonReply(contentAnswer(content, true));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Content %1 does not exist").arg(*id));
}

HttpReply SandboxMarketplace::sellerCreatorContents(const HttpRequest &request)
{
    const Account *seller = creatorViewer(request);
    if (!seller)
        return unauthorized();
    Json answer = Json::array();
    for (const Json &content : m_creatorContents) {
        // Selects by the owner stored on the content, so the seller's contents across all their
        // products come in one list.
        if (integerOf(content, "creatorUserId") == seller->id)
            answer.push_back(ownerContentAnswer(content));
    }
    // The newest first.
    std::stable_sort(answer.begin(), answer.end(), [](const Json &a, const Json &b) {
        // New ids are handed out in rising order, so the higher id is the later content. A content
        // without an id would sort last.
        return integerOf(a, "id").value_or(0) > integerOf(b, "id").value_or(0);
    });
    return jsonReply(answer);
}

std::optional<HttpReply> SandboxMarketplace::applyCreatorContentRequest(const Account &seller, const Json &body,
                                                                        Json &content)
{
    // Shared by create and update. An empty result means the request was accepted and written into
    // content; otherwise the reply is the refusal to send. All checks come before the first write
    // to content, and id, status, "free", createdAt and publishedAt are left to the caller.
    const auto product = body.find("productId");
    if (product == body.end() || !product->is_number_integer())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("productId must be a whole number"));
    const qint64 productId = product->get<qint64>();
    const Json *found = findProduct(productId);
    if (!found)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Product %1 does not exist").arg(productId));
    // A product without a sellerId gives an empty optional, which differs from every id, so it is
    // refused as not owned.
    if (integerOf(*found, "sellerId") != seller.id)
        return errorReply(403, "FORBIDDEN", QStringLiteral("Product %1 is not one of your products").arg(productId));
    if (textOf(*found, "productType") != u"CREATOR_SUBSCRIPTION")
        return errorReply(400, "NOT_CREATOR_SUBSCRIPTION",
                          QStringLiteral("Product %1 is not a creator subscription").arg(productId));
    struct TextField {
        const char *key;
        qsizetype limit;
    };
    Json texts = Json::object();
    for (const TextField field : {TextField{"title", kCreatorTitleLimit}, TextField{"summary", kCreatorSummaryLimit},
                                  TextField{"body", kCreatorBodyLimit}, TextField{"mediaUrl", kCreatorMediaUrlLimit}}) {
        // A field left out is treated like null. Since all four are written further down, an
        // update replaces the whole set: sending no summary clears the stored one.
        const Json value = body.value(field.key, Json());
        if (!value.is_null() && !value.is_string())
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be a text").arg(QLatin1String(field.key)));
        // The text is converted from UTF-8 first because the limit counts UTF-16 units, not bytes.
        // A title of 200 "é" passes although it takes 400 bytes, while 200 emoji of two units each
        // are refused.
        if (value.is_string() && QString::fromStdString(value.get<std::string>()).size() > field.limit) {
            return errorReply(
                400, "TOO_LONG",
                QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(field.key)).arg(field.limit));
        }
        texts[field.key] = value;
    }
    const Json type = body.value("contentType", Json());
    const QString typeText = type.is_string() ? QString::fromStdString(type.get<std::string>()) : QString();
    // A type that is neither null nor a string leaves typeText empty, which matches none of the
    // four names and is refused here. Null or missing passes and becomes ARTICLE below.
    if (!type.is_null() && typeText != u"ARTICLE" && typeText != u"VIDEO" && typeText != u"FILE" && typeText != u"LINK")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("contentType must be ARTICLE, VIDEO, FILE or LINK"));
    // The product may differ from the one stored so far, so an edit can move a content to another
    // creator product of the same seller.
    content["productId"] = productId;
    content["creatorUserId"] = seller.id;
    for (const auto &[key, value] : texts.items())
        content[key] = value;
    content["contentType"] = type.is_null() ? std::string("ARTICLE") : typeText.toStdString();
    content["updatedAt"] = isoTime(now());
    return std::nullopt;
}

// Someone else's content and an unknown id both give null, so callers answer 404 for either. The
// pointer leads into m_creatorContents and must not be kept across an insertion, which may move
// the elements.
Json *SandboxMarketplace::ownCreatorContent(const Account &seller, qint64 id)
{
    for (Json &content : m_creatorContents) {
        if (integerOf(content, "id") == id && integerOf(content, "creatorUserId") == seller.id)
            return &content;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::createSellerCreatorContent(const HttpRequest &request)
{
    const Account *seller = creatorViewer(request);
    if (!seller)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json content = Json::object();
    // The id is only tentative here. The counter advances after the request is accepted, so a
    // refused one uses up no number.
    content["id"] = m_nextCreatorContentId;
    if (const std::optional<HttpReply> refused = applyCreatorContentRequest(*seller, *body, content))
        return *refused;
    ++m_nextCreatorContentId;
    content["status"] = "DRAFT";
    // The request fields do not include this flag, so a content created here needs a subscription
    // once it is published.
    content["free"] = false;
    // Copied from the time that applyCreatorContentRequest just set, so both are equal for a
    // content that was never edited.
    content["createdAt"] = content["updatedAt"];
    // The null marks a content that was never published; moveSellerCreatorContent tests for it
    // before setting the time.
    content["publishedAt"] = nullptr;
    m_creatorContents.push_back(content);
    Q_EMIT logLine(QStringLiteral("  seller %1 added creator content %2 to product %3")
                       .arg(seller->id)
                       .arg(*integerOf(content, "id"))
                       .arg(*integerOf(content, "productId")));
    return jsonReply(ownerContentAnswer(content));
}

HttpReply SandboxMarketplace::updateSellerCreatorContent(const HttpRequest &request)
{
    const Account *seller = creatorViewer(request);
    if (!seller)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 2);
    Json *content = id ? ownCreatorContent(*seller, *id) : nullptr;
    if (!content)
        return errorReply(404, "NOT_FOUND", QStringLiteral("You have no creator content of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Written into a copy: a refused request changes nothing.
    Json changed = *content;
    // The copy carries the status and publication time along, so editing a published content keeps
    // it published and readers get the new text at once.
    if (const std::optional<HttpReply> refused = applyCreatorContentRequest(*seller, *body, changed))
        return *refused;
    *content = std::move(changed);
    return jsonReply(ownerContentAnswer(*content));
}

HttpReply SandboxMarketplace::publishSellerCreatorContent(const HttpRequest &request)
{
    return moveSellerCreatorContent(request, "PUBLISHED");
}

HttpReply SandboxMarketplace::archiveSellerCreatorContent(const HttpRequest &request)
{
    // Archiving takes the content out of the public list and detail for subscribers too, since
    // both filter on PUBLISHED before they look at access.
    return moveSellerCreatorContent(request, "ARCHIVED");
}

// A draft or an archived content can be published, a draft or a published one archived.
HttpReply SandboxMarketplace::moveSellerCreatorContent(const HttpRequest &request, const char *status)
{
    const Account *seller = creatorViewer(request);
    if (!seller)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 2);
    Json *content = id ? ownCreatorContent(*seller, *id) : nullptr;
    if (!content)
        return errorReply(404, "NOT_FOUND", QStringLiteral("You have no creator content of that id"));
    const QString target = QLatin1String(status);
    // Repeating a move is a conflict: a second publish in a row gets 409 and leaves updatedAt
    // alone. With PUBLISHED and ARCHIVED as the two targets, no move leads back to DRAFT.
    if (textOf(*content, "status") == target) {
        return errorReply(409, "INVALID_STATUS",
                          QStringLiteral("Content %1 is already %2").arg(*id).arg(target.toLower()));
    }
    (*content)["status"] = status;
    (*content)["updatedAt"] = isoTime(now());
    // The first publication stays its publication time.
    if (target == u"PUBLISHED" && content->value("publishedAt", Json()).is_null())
        (*content)["publishedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  seller %1 set creator content %2 to %3").arg(seller->id).arg(*id).arg(target));
    return jsonReply(ownerContentAnswer(*content));
}

} // namespace porlu::sandbox
