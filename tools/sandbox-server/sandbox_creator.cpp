// Creator subscriptions in the sandbox: the seeded creator products with their published contents, the
// viewer's access, subscribing paid from the wallet, and one content in full. Wallets and subscriptions live
// in memory and start from creator.json at every start.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

constexpr qint64 kDaySecs = 24 * 3600;

// Free contents are readable by everyone; the others only while subscribed.
bool isFree(const Json &content)
{
    const auto free = content.find("free");
    return free != content.end() && free->is_boolean() && free->get<bool>();
}

// A content as the server answers it: the body and the media address only where the viewer may read.
Json contentAnswer(const Json &seed, bool readable)
{
    Json answer = Json::object();
    for (const char *key : {"id", "productId", "title", "summary", "contentType"}) {
        if (seed.contains(key))
            answer[key] = seed[key];
    }
    answer["creatorUserId"] = seed.value("creatorUserId", Json());
    if (readable) {
        for (const char *key : {"body", "mediaUrl"}) {
            if (seed.contains(key))
                answer[key] = seed[key];
        }
    }
    answer["status"] = "PUBLISHED";
    answer["accessible"] = readable;
    for (const char *key : {"publishedAt", "createdAt", "updatedAt"})
        answer[key] = seed.value("publishedAt", Json());
    return answer;
}

} // namespace

bool SandboxMarketplace::loadCreatorSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/creator.json"), &reason);
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed)
        return fail(reason);
    m_creatorWallets.clear();
    m_creatorSubscriptions.clear();
    m_creatorContents = Json::array();
    // Each entry is a wallet, or a creator product with its published contents.
    for (const Json &entry : *seed) {
        const QString kind = entry.is_object() ? textOf(entry, "kind") : QString();
        if (kind == u"wallet") {
            const std::optional<qint64> user = integerOf(entry, "userId");
            if (!user)
                return fail(QStringLiteral("a creator wallet without userId"));
            m_creatorWallets[*user] = numberOf(entry, "balanceUsdt");
            continue;
        }
        const auto product = kind == u"product" ? entry.find("product") : entry.end();
        if (product == entry.end() || !product->is_object() || !integerOf(*product, "id"))
            return fail(QStringLiteral("a creator entry that is neither a wallet nor a product with an id"));
        for (const Json &url : product->value("imageUrls", Json::array())) {
            if (url.is_string() && url.get<std::string>().starts_with("/images/"))
                m_imageCaptions.insert(QString::fromStdString(url.get<std::string>()), textOf(*product, "title"));
        }
        m_products.push_back(*product);
        for (Json content : entry.value("contents", Json::array())) {
            if (!content.is_object() || !integerOf(content, "id"))
                return fail(QStringLiteral("a creator content without id"));
            content["productId"] = *integerOf(*product, "id");
            content["creatorUserId"] = integerOf(*product, "sellerId").value_or(0);
            m_creatorContents.push_back(std::move(content));
        }
    }
    return true;
}

const SandboxMarketplace::Account *SandboxMarketplace::creatorViewer(const HttpRequest &request) const
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || claims->kind != u"access" || !sessionLive(*claims))
        return nullptr;
    return account(claims->userId);
}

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
    const double price = product->contains("priceUsdt") ? numberOf(*product, "priceUsdt") : numberOf(*product, "price");
    double &balance = m_creatorWallets[viewer->id];
    if (balance + 1e-9 < price) {
        return errorReply(400, "INSUFFICIENT_BALANCE",
                          QStringLiteral("Insufficient wallet balance: %1 USDT available, %2 USDT needed")
                              .arg(balance, 0, 'f', 2)
                              .arg(price, 0, 'f', 2));
    }
    balance -= price;
    const qint64 days = std::max<qint64>(1, integerOf(*product, "subscriptionDurationDays").value_or(30));
    // A renewal adds its days after the running period; a new or lapsed one starts now.
    qint64 &until = m_creatorSubscriptions[{viewer->id, *productId}];
    const bool renewal = until > now();
    const qint64 from = renewal ? until : now();
    until = from + days * kDaySecs;
    Q_EMIT logLine(QStringLiteral("  user %1 subscribed to %2; wallet %3 USDT")
                       .arg(viewer->id)
                       .arg(*productId)
                       .arg(balance, 0, 'f', 2));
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
    bool ok = false;
    const qint64 productId = productText ? productText->toLongLong(&ok) : 0;
    if (!ok)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The product id must be a whole number"));
    const Account *viewer = creatorViewer(request);
    const bool subscribed = viewer && hasCreatorAccess(viewer->id, productId);
    const std::optional<QString> pageable = queryValue(request, "pageable");
    const qint64 page = std::max<qint64>(
        0, pageable ? recordTextField(*pageable, QStringLiteral("page")).value_or(u"0"_qs).toLongLong() : 0);
    qint64 size = pageable ? recordTextField(*pageable, QStringLiteral("size")).value_or(u"20"_qs).toLongLong() : 20;
    size = std::clamp<qint64>(size, 1, 100);
    Json matches = Json::array();
    for (const Json &content : m_creatorContents) {
        if (integerOf(content, "productId") == productId)
            matches.push_back(contentAnswer(content, subscribed || isFree(content)));
    }
    const qint64 total = qint64(matches.size());
    Json pageContent = Json::array();
    for (qint64 i = page * size; i < std::min(total, (page + 1) * size); ++i)
        pageContent.push_back(matches[size_t(i)]);
    Json answer = Json::object();
    answer["totalElements"] = total;
    answer["totalPages"] = (total + size - 1) / size;
    answer["size"] = size;
    answer["content"] = pageContent;
    answer["number"] = page;
    answer["numberOfElements"] = qint64(pageContent.size());
    answer["first"] = page == 0;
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
        if (integerOf(content, "id") != id)
            continue;
        const Account *viewer = creatorViewer(request);
        const qint64 productId = integerOf(content, "productId").value_or(0);
        if (!isFree(content) && !(viewer && hasCreatorAccess(viewer->id, productId)))
            return errorReply(403, "SUBSCRIPTION_REQUIRED", QStringLiteral("Subscribe to read this content"));
        return jsonReply(contentAnswer(content, true));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Content %1 does not exist").arg(*id));
}

} // namespace porlu::sandbox
