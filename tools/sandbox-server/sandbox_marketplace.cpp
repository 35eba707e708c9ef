/*
 * Serves the marketplace's HTTP API on this machine from JSON seed files held in memory. A request
 * enters at handle, which parks it while answers are held; otherwise answer looks for a repeat,
 * has route pick the method, then logs the outcome and may record it. Sign-ins create sessions,
 * and both tokens and event streams last no longer than their session. Events go to a user's open
 * streams or wait in a queue until one opens. loadSeed has to succeed before the data can be
 * relied on, and listen has to run before origin gives a usable address.
 */
#include "sandbox_marketplace.h"

#include "sandbox_images.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Counted per user. pushEvent drops the oldest events beyond it, so a user who stays away long
// comes back to the latest 50.
constexpr int kMaxQueuedEvents = 50;
// Ten minutes. sendEmailCode also tells the client this number as remainingSeconds.
constexpr qint64 kEmailCodeLifetimeSecs = 600;
// A larger limit in a request is cut down to this, not refused.
constexpr qint64 kMaxHotKeywords = 50;

// A request in the log: method and path only, as queries and bodies can carry addresses, codes and passwords.
// An invitation's token is a secret of its link: the log shows where it stood, not what it was.
QString shownRequest(const HttpRequest &request)
{
    // Has to agree with the invitation paths in route's table: if those move, tokens would show up
    // in the log again.
    static const QByteArray invitationPrefix = kApiPrefix + "/community-partners/invitations/";
    QByteArray shownPath = request.path;
    if (shownPath.startsWith(invitationPrefix)) {
        // The token ends at the next slash: "invitations/abc123/open" is shown as
        // "invitations/{token}/open". Without a further slash everything after the prefix is
        // replaced.
        const qsizetype end = shownPath.indexOf('/', invitationPrefix.size());
        shownPath = invitationPrefix + "{token}" + (end < 0 ? QByteArray() : shownPath.mid(end));
    }
    return QString::fromLatin1(request.method + ' ' + shownPath);
}

} // namespace

// Sets up the server's callback and the signal connections; no request is served until listen is
// called. The HTTP server calls handle for its answers, so this object has to stay alive as long
// as the server does.
SandboxMarketplace::SandboxMarketplace(SandboxOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_http([this](const HttpRequest &request) { return handle(request); })
{
    // An event stream counts as a user's from streamOpened to streamClosed; these two keep
    // m_streams in step with the server's connections.
    connect(&m_http, &http::HttpServer::streamOpened, this, &SandboxMarketplace::streamOpened);
    connect(&m_http, &http::HttpServer::streamClosed, this, &SandboxMarketplace::streamClosed);
    // The timer is connected here but started in listen, and only with a positive interval.
    connect(&m_heartbeat, &QTimer::timeout, this, &SandboxMarketplace::heartbeat);
    // The line goes through shownRequest like the others, so an abandoned invitation request does
    // not reveal its token.
    connect(&m_http, &http::HttpServer::heldRequestAbandoned, this, [this](const HttpRequest &request) {
        Q_EMIT logLine(shownRequest(request) + QStringLiteral(" given up by its client"));
    });
    // One firing ends one hold. holdAnswers starts it, and answerAgain stops it when the hold is
    // ended early by a control.
    m_holdEnds.setSingleShot(true);
    connect(&m_holdEnds, &QTimer::timeout, this, &SandboxMarketplace::answerAgain);
}

SandboxMarketplace::~SandboxMarketplace() = default;

// Replaces the marketplace's data with what the seed files say. The four basic files are read
// before anything is cleared, so if one of them cannot be read the data in memory stays as it was.
// A fault found later leaves the data partly replaced, and false then means it should not be
// served.
bool SandboxMarketplace::loadSeed(QString *error)
{
    QString ignored;
    // Lets the checks below write a reason without asking each time whether the caller wanted one.
    QString &reason = error ? *error : ignored;
    const auto accounts = readSeedFile(m_options.seedDir + QStringLiteral("/accounts.json"), &reason);
    const auto stores =
        accounts ? readSeedFile(m_options.seedDir + QStringLiteral("/stores.json"), &reason) : std::nullopt;
    const auto products =
        stores ? readSeedFile(m_options.seedDir + QStringLiteral("/products.json"), &reason) : std::nullopt;
    const auto posts =
        products ? readSeedFile(m_options.seedDir + QStringLiteral("/posts.json"), &reason) : std::nullopt;
    // Each file is read only if the one before it succeeded, so testing the last covers all four,
    // and the reason is that of the first failure.
    if (!posts)
        return false;

    m_accounts.clear();
    m_startedAt = now();
    for (const Json &user : *accounts) {
        Account account;
        // Whether the entry is an object is tested before its members are read, so a stray number
        // or text in the list ends in the reason below.
        const std::optional<qint64> id = user.is_object() ? integerOf(user, "id") : std::nullopt;
        account.username = user.is_object() ? textOf(user, "username") : QString();
        if (!id || account.username.isEmpty()) {
            reason = QStringLiteral("an account without id or username");
            return false;
        }
        account.id = *id;
        account.email = textOf(user, "email");
        account.role = textOf(user, "role");
        // The whole seeded record is kept beside the fields picked out of it, as currentUser and
        // loginResult hand the record to the client.
        account.user = user;
        // If an id occurs twice, the later account takes the place of the earlier.
        m_accounts[account.id] = std::move(account);
    }

    // Filled from the stores and products below. image() answers only for paths in this table, so
    // it serves as the list of known pictures as well as their captions.
    m_imageCaptions.clear();
    m_stores = Json::array();
    for (const Json &store : *stores) {
        if (!store.is_object())
            continue;
        // An entry that is no object is passed over, but a store without sellerId fails the load:
        // that id is how storeBySellerId and storePosts find a store.
        if (!integerOf(store, "sellerId")) {
            reason = QStringLiteral("a store without sellerId");
            return false;
        }
        m_stores.push_back(store);
        const QString name = textOf(store, "name");
        // Logo and cover both carry the store's name. Addresses that do not start with /images/
        // are left out, as this server does not draw them.
        for (const char *key : {"logoUrl", "coverImageUrl"}) {
            const QString url = textOf(store, key);
            if (url.startsWith(u"/images/"))
                m_imageCaptions.insert(url, name);
        }
    }
    m_products = Json::array();
    for (const Json &product : *products) {
        if (!product.is_object() || !integerOf(product, "id")) {
            reason = QStringLiteral("a product without id");
            return false;
        }
        const auto urls = product.find("imageUrls");
        // A product without a list of pictures is accepted; it merely adds no captions.
        if (urls != product.end() && urls->is_array()) {
            for (const Json &url : *urls) {
                if (url.is_string() && url.get<std::string>().starts_with("/images/"))
                    m_imageCaptions.insert(QString::fromStdString(url.get<std::string>()), textOf(product, "title"));
            }
        }
        // What a listing costs in the currency orders are paid in.
        if (!product.contains("priceUsdt")) {
            // The two derived members go on a copy, since the seed being walked is const. A
            // product that states its own priceUsdt is taken over unchanged.
            Json priced = product;
            priced["priceUsdt"] = unitPriceUsdt(product);
            // Trimmed and upper-cased first, so " twd" in a seed is looked up as "TWD".
            priced["exchangeRate"] = unitsPerUsdt(textOf(product, "currency").trimmed().toUpper());
            m_products.push_back(std::move(priced));
        } else {
            m_products.push_back(product);
        }
    }
    m_posts = Json::array();
    // Likes given while the server runs are kept apart from the seed's likeCount; storePosts adds
    // the two together.
    m_postLikes.clear();
    for (const Json &post : *posts) {
        // The id is needed for likes and the sellerId to find a store's posts, so a post without
        // either fails the load.
        if (!post.is_object() || !integerOf(post, "id") || !integerOf(post, "sellerId")) {
            reason = QStringLiteral("a post without id or sellerId");
            return false;
        }
        m_posts.push_back(post);
    }

    // Every cart starts empty.
    m_carts.clear();
    m_nextCartItemId = 1;
    // The count sits in the user record that currentUser sends out, so it has to be reset together
    // with the carts.
    for (auto &[id, account] : m_accounts)
        account.user["cartItemCount"] = 0;

    // Every account starts with one unread welcome notice; notifications.json adds the seeded ones after it.
    m_notifications.clear();
    // Counts on across the accounts and does not restart for each one, so no two welcome notices
    // share an id.
    qint64 notificationId = 1;
    // Taken once, so the welcome notices all bear the same time.
    const std::string created = isoTime(now());
    for (const auto &[id, account] : m_accounts) {
        Json notice = Json::object();
        notice["id"] = notificationId++;
        notice["userId"] = id;
        notice["title"] = "歡迎來到 Porlu Market";
        notice["content"] = "This is the sandbox marketplace: everything here is made up and resets at every start.";
        notice["type"] = "SYSTEM";
        notice["status"] = "UNREAD";
        notice["isRead"] = false;
        notice["isSystemNotification"] = true;
        notice["isUrgent"] = false;
        notice["createdAt"] = created;
        m_notifications[id] = Json::array({notice});
    }
    // The orders name addresses of their buyers' address books.
    const bool loaded =
        loadOrderSeed(error) && loadCreatorSeed(error) && loadReturnSeed(error) && loadSellerToolsSeed(error)
        && loadPromoCodeSeed(error) && loadWalletSeed(error) && loadWalletFundsSeed(error) && loadChatSeed(error)
        && loadMyStoreSeed(error) && loadDeliverySeed(error) && loadHelpSeed(error) && loadMarketsSeed(error)
        && loadAdminOrdersSeed(error) && loadDemandSeed(error) && loadAdminTrafficSeed(error)
        && loadAdminMoneyFlowsSeed(error) && loadAdminReportSeed(error) && loadAdminWalletsMarketsSeed(error)
        && loadAdminGamesSeed(error) && loadAdminRidersSeed(error) && loadAdminCatalogueSeed(error)
        && loadCommunityPartnerSeed(error) && loadAdminReviewSeed(error) && loadAdminSystemSeed(error)
        && loadAdminOperationsSeed(error) && loadAdminTgGroupsSeed(error) && loadAdminFilesSeed(error);
    // The loaders run in the order written and stop at the first that fails, so error holds that
    // loader's reason. One that needs another's data has to stand after it.
    if (!loaded)
        return false;
    // Left until all loaders have succeeded, so the ratings start from the complete data.
    for (const Json &store : std::as_const(m_stores))
        refreshSellerRating(integerOf(store, "sellerId").value_or(0));
    return true;
}

// Binds to the loopback address, so other machines cannot connect. When the port cannot be taken,
// false comes back and the heartbeat is not started.
bool SandboxMarketplace::listen(quint16 port)
{
    if (!m_http.listen(QHostAddress::LocalHost, port))
        return false;
    // An interval of zero or less switches heartbeats off.
    if (m_options.heartbeatIntervalMs > 0)
        m_heartbeat.start(m_options.heartbeatIntervalMs);
    return true;
}

quint16 SandboxMarketplace::port() const
{
    return m_http.serverPort();
}

QString SandboxMarketplace::origin() const
{
    // The same loopback address that listen binds to. Picture and file addresses are built on
    // this, so it is of use only once the port is known.
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QStringList SandboxMarketplace::accountNames() const
{
    QStringList names;
    for (const auto &entry : m_accounts)
        names << entry.second.username;
    return names;
}

// Decides between answering now and holding. An empty prefix holds every path, because any path
// starts with an empty text. A held request goes through answer later, so it is logged twice: once
// as held and once with its status.
HttpReply SandboxMarketplace::handle(const HttpRequest &request)
{
    if (m_holdingAnswers && request.path.startsWith(m_heldPrefix)) {
        Q_EMIT logLine(shownRequest(request) + QStringLiteral(" held"));
        HttpReply held;
        held.held = true;
        // The request is copied, as it has to outlive this call. The answer is made at release and
        // not now, so it reflects the data of that moment: a token that ran out during the hold is
        // refused.
        held.makeOnRelease = [this, request] { return answer(request); };
        return held;
    }
    return answer(request);
}

// Turns one request into one reply. A repeat gets the stored first answer without its action being
// carried out again; anything else goes through route. In both cases the outcome is logged, and
// recorded if a path for the record is set.
HttpReply SandboxMarketplace::answer(const HttpRequest &request)
{
    const QString line = shownRequest(request);
    // A request the client marked with a key it sent before is a repeat of one action: it gets the first answer.
    const std::optional<TokenClaims> caller = bearer(request);
    // Callers without a valid access token all share the number 0, so their repeats are looked up
    // together.
    const qint64 callerId = caller ? caller->userId : 0;
    if (auto first = m_repeatedRequests.answerFor(callerId, request, now())) {
        Q_EMIT logLine(line + QStringLiteral(" -> %1 (a repeat: the first answer)").arg(first->status));
        // A repeat is recorded like any other exchange, with the first answer as its response.
        if (!m_options.exchangeLogPath.isEmpty())
            recordExchange(request, *first);
        return *std::move(first);
    }
    HttpReply reply;
    // A method that throws, for instance on reading a JSON member of the wrong type, costs the
    // client a 500 and leaves the server running. The exception's text goes to the log alone.
    try {
        reply = route(request, request.path);
        Q_EMIT logLine(line + QStringLiteral(" -> %1").arg(reply.status));
    } catch (const std::exception &e) {
        Q_EMIT logLine(line + QStringLiteral(" -> 500 (%1)").arg(QString::fromUtf8(e.what())));
        reply = errorReply(500, "INTERNAL_ERROR", QStringLiteral("The sandbox could not answer this request"));
    } catch (...) {
        Q_EMIT logLine(line + QStringLiteral(" -> 500"));
        reply = errorReply(500, "INTERNAL_ERROR", QStringLiteral("The sandbox could not answer this request"));
    }
    // Comes after the handlers above, so a 500 made there is passed on here as well.
    m_repeatedRequests.remember(callerId, request, reply, now());
    if (!m_options.exchangeLogPath.isEmpty())
        recordExchange(request, reply);
    return reply;
}

// Appends one exchange to the record as a single line of JSON. The file is opened and closed for
// each exchange, so it can be moved away between two of them. If writing fails, a log line says so
// and the client's answer is not affected.
void SandboxMarketplace::recordExchange(const HttpRequest &request, const HttpReply &reply)
{
    // The event stream (and its refusals) is no REST call: it stays open for as long as the client listens.
    static const QByteArray streamPrefix = kApiPrefix + "/sse/";
    // Nor is a file fetched by its address under "/files/" (a file record's picture): the API's operations there
    // are the searches, uploads, clean-ups and deletions.
    static const QByteArray filesPrefix = kApiPrefix + "/files/";
    // Requests outside the API prefix, such as pictures and map tiles, are left out too. The
    // stream's prefix is tested beside holdOpen because a refused stream is an ordinary reply that
    // is not held open.
    if (reply.holdOpen || !request.path.startsWith(kApiPrefix + '/') || request.path.startsWith(streamPrefix)
        || (request.method == "GET" && request.path.startsWith(filesPrefix)))
        return;
    Json exchange = Json::object();
    exchange["method"] = request.method.toStdString();
    exchange["path"] = request.path.toStdString();
    exchange["query"] = request.query.toStdString();
    // Notes whether the header was there, not what it held.
    exchange["authorization"] = request.hasHeader("Authorization");
    exchange["requestContentType"] = request.header("Content-Type").toStdString();
    // The way through QString replaces bytes that are not valid UTF-8, as in an uploaded picture,
    // because JSON text has to be UTF-8. Such a body cannot be recovered from the record.
    exchange["requestBody"] = QString::fromUtf8(request.body).toStdString();
    exchange["status"] = reply.status;
    exchange["responseContentType"] = reply.contentType.toStdString();
    exchange["responseBody"] = QString::fromUtf8(reply.body).toStdString();
    // The record holds passwords and tokens: it is its owner's alone, whatever mode a file there had before, and
    // a link put in its place is not followed to write somewhere else.
    const QByteArray path = QFile::encodeName(m_options.exchangeLogPath);
    // The mode given here counts only when the file is created; fchmod below sets it on a file
    // that already existed. O_APPEND puts each write at the end, and O_CLOEXEC keeps the
    // descriptor from programs started by this one.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    struct stat status {};
    // Checked on the open descriptor and not by path, so what was checked is what gets written.
    // Anything but a regular file is turned down, and nothing is written unless the mode could be
    // set.
    bool written =
        fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    if (written) {
        const QByteArray line = QByteArray::fromStdString(api::dumpJson(exchange)) + '\n';
        // A write may take fewer bytes than offered, so the loop goes on from what is done. One
        // interrupted by a signal is tried again; zero bytes or any other error ends the loop and
        // counts as not written.
        for (qsizetype done = 0; written && done < line.size();) {
            const ssize_t n = ::write(fd, line.constData() + done, std::size_t(line.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += n > 0 ? n : 0;
        }
    }
    // Reached after a failed check too, so an opened descriptor is always closed.
    if (fd >= 0)
        ::close(fd);
    if (!written)
        Q_EMIT logLine(QStringLiteral("could not record the exchange in %1").arg(m_options.exchangeLogPath));
}

// Finds the method for a path. Addresses outside the API come first, then the administrators'
// paths and stored files, then the table, and last the two endpoints that do not fit the table.
// The first match answers, so a new entry must not be hidden by one of the tests above it.
HttpReply SandboxMarketplace::route(const HttpRequest &request, const QByteArray &fullPath)
{
    // Decided here for good: a picture path asked for with another method than GET gets a 404 and
    // does not go on to the tests below.
    if (fullPath.startsWith("/images/")) {
        if (request.method != "GET")
            return errorReply(404, "NOT_FOUND", QStringLiteral("No such image"));
        // Uploaded pictures are looked up by their own method, because image() knows only the
        // seeded ones.
        return fullPath.startsWith("/images/uploads/") ? uploadedImage(request, fullPath) : image(fullPath);
    }
    if (fullPath.startsWith("/tiles/") && request.method == "GET")
        return mapTile(fullPath);
    if (fullPath.startsWith("/files/chat/") && request.method == "GET")
        return chatFile(fullPath);
    if (fullPath == "/oauth2/google/authorize" && request.method == "GET")
        return googleConsentPage(request);
    if (fullPath == "/oauth2/google/consent" && request.method == "GET")
        return googleConsentAnswer(request);
    // From here on the prefix is cut off, so the tests and the table below name paths without it.
    if (!fullPath.startsWith(kApiPrefix + '/'))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such endpoint"));
    const QByteArray path = fullPath.mid(kApiPrefix.size());
    const QByteArray &method = request.method;
    // Taken for any method, so a row starting with "/admin/" in the table below would never be
    // reached.
    if (path.startsWith("/admin/"))
        return routeAdmin(request, path);
    // A stored file by its object name, which may hold slashes.
    if (method == "GET" && path.startsWith("/files/"))
        return storedFile(request, path.mid(static_cast<qsizetype>(sizeof("/files/") - 1)));

    using Handler = HttpReply (SandboxMarketplace::*)(const HttpRequest &);
    // A table endpoint needs a method of this one signature and a row. The path is either literal
    // or has "{...}" segments; the name in the braces is for the reader, as methods take their ids
    // from the request by position.
    struct Route {
        const char *method;
        const char *path;
        Handler handler;
    };
    // Built once and shared by all requests. Among rows with "{...}" the first that fits answers,
    // so order matters between two that fit the same path. A GET row under "/files/" would have no
    // effect, as those requests are answered above.
    static const Route routes[] = {
        {"POST", "/auth/login", &SandboxMarketplace::login},
        {"POST", "/auth/email-login/send-code", &SandboxMarketplace::sendEmailCode},
        {"POST", "/auth/email-login/verify", &SandboxMarketplace::verifyEmailCode},
        {"POST", "/auth/refresh-token", &SandboxMarketplace::refreshToken},
        {"POST", "/auth/logout", &SandboxMarketplace::logout},
        {"GET", "/auth/me", &SandboxMarketplace::currentUser},
        {"GET", "/notifications/list", &SandboxMarketplace::notifications},
        {"POST", "/products/search", &SandboxMarketplace::searchProducts},
        {"GET", "/products/hot-keywords", &SandboxMarketplace::hotKeywords},
        {"POST", "/cart/add", &SandboxMarketplace::addToCart},
        {"GET", "/cart/grouped-by-seller", &SandboxMarketplace::cartGroupedBySeller},
        {"GET", "/cart", &SandboxMarketplace::cartPage},
        {"PUT", "/cart/{id}", &SandboxMarketplace::updateCartItem},
        {"DELETE", "/cart/{id}", &SandboxMarketplace::removeCartItem},
        {"GET", "/stores/{sellerId}", &SandboxMarketplace::storeBySellerId},
        {"GET", "/posts/store/{storeId}", &SandboxMarketplace::storePosts},
        {"POST", "/posts/{id}/like", &SandboxMarketplace::likePost},
        {"POST", "/posts/{id}/unlike", &SandboxMarketplace::unlikePost},
        {"POST", "/auth/update-profile", &SandboxMarketplace::updateProfile},
        {"POST", "/files/upload", &SandboxMarketplace::uploadFile},
        {"POST", "/orders/buyer/search", &SandboxMarketplace::searchBuyerOrders},
        {"POST", "/orders/cancel", &SandboxMarketplace::cancelOrder},
        {"POST", "/orders/{orderId}/cancel-digital", &SandboxMarketplace::cancelDigitalOrder},
        {"POST", "/orders/{orderId}/delivery-proof/confirm", &SandboxMarketplace::confirmDeliveryProof},
        {"POST", "/orders/{orderId}/delivery-proof/reject", &SandboxMarketplace::rejectDeliveryProof},
        {"POST", "/orders/{orderId}/proofs/{proofId}/ai-validate", &SandboxMarketplace::aiValidateProof},
        {"POST", "/auth/reset-password", &SandboxMarketplace::resetPasswordByLink},
        {"POST", "/auth/bind-oauth", &SandboxMarketplace::signInRoadNotOffered},
        {"POST", "/auth/telegram-bot/generate-login-token", &SandboxMarketplace::signInRoadNotOffered},
        {"POST", "/auth/telegram-bot/verify-code", &SandboxMarketplace::signInRoadNotOffered},
        {"POST", "/auth/oauth2/authorize/google", &SandboxMarketplace::authorizeGoogle},
        {"POST", "/auth/oauth2/token/by-token-id", &SandboxMarketplace::tokenByGoogleTokenId},
        {"POST", "/auth/passkey/signup/options", &SandboxMarketplace::signInRoadNotOffered},
        {"POST", "/auth/passkey/login/options", &SandboxMarketplace::signInRoadNotOffered},
        {"POST", "/client-logs", &SandboxMarketplace::receiveClientLogs},
        {"POST", "/orders/confirm", &SandboxMarketplace::confirmBuyerOrder},
        {"POST", "/orders/ship/logistics", &SandboxMarketplace::shipOrderLogistics},
        {"POST", "/orders/ship/platform", &SandboxMarketplace::shipOrderPlatform},
        {"GET", "/orders/buyer/{orderId}", &SandboxMarketplace::buyerOrderDetail},
        {"POST", "/orders/{orderId}/refund-offer/respond", &SandboxMarketplace::respondBuyerRefundOffer},
        {"POST", "/disputes/buyer/search", &SandboxMarketplace::searchBuyerDisputes},
        {"GET", "/products/recommendations", &SandboxMarketplace::listRecommendations},
        {"GET", "/auth/bindings", &SandboxMarketplace::loginBindings},
        {"POST", "/auth/forgot-password", &SandboxMarketplace::sendBindingCode},
        {"POST", "/auth/bind-email", &SandboxMarketplace::bindEmail},
        {"POST", "/auth/email-verification/resend", &SandboxMarketplace::resendVerification},
        {"POST", "/auth/email-verification/verify", &SandboxMarketplace::verifyEmail},
        {"DELETE", "/auth/unbind-oauth/{provider}", &SandboxMarketplace::unbindOAuth},
        {"POST", "/auth/change-password", &SandboxMarketplace::changePassword},
        {"POST", "/delivery/register", &SandboxMarketplace::registerRider},
        {"POST", "/tovin/deployment/apps", &SandboxMarketplace::publishedApps},
        // The administrators' stored files and app versions.
        {"POST", "/files/records/search", &SandboxMarketplace::adminSearchFileRecords},
        {"POST", "/files/auto-clean", &SandboxMarketplace::adminAutoCleanFiles},
        {"DELETE", "/files/{objectName}", &SandboxMarketplace::adminDeleteFileRecord},
        {"DELETE", "/tovin/deployment/versions/{versionId}", &SandboxMarketplace::adminDeleteAppVersion},
        {"POST", "/products/create", &SandboxMarketplace::createSellerProduct},
        {"POST", "/products/update", &SandboxMarketplace::updateSellerProduct},
        {"POST", "/products/batch-create", &SandboxMarketplace::batchCreateSellerProducts},
        {"POST", "/stores/products/search", &SandboxMarketplace::searchMyStoreProducts},
        {"DELETE", "/products/{id}", &SandboxMarketplace::deleteSellerProduct},
        {"GET", "/products/{id}", &SandboxMarketplace::productById},
        {"GET", "/creator-subscriptions/products/{productId}/access", &SandboxMarketplace::creatorAccess},
        {"POST", "/creator-subscriptions/products/{productId}/subscribe", &SandboxMarketplace::subscribeCreator},
        {"GET", "/creator-contents", &SandboxMarketplace::publishedCreatorContents},
        {"GET", "/creator-contents/{contentId}", &SandboxMarketplace::creatorContentDetail},
        {"GET", "/seller/creator-contents", &SandboxMarketplace::sellerCreatorContents},
        {"POST", "/seller/creator-contents", &SandboxMarketplace::createSellerCreatorContent},
        {"POST", "/seller/creator-contents/{contentId}", &SandboxMarketplace::updateSellerCreatorContent},
        {"POST", "/seller/creator-contents/{contentId}/publish", &SandboxMarketplace::publishSellerCreatorContent},
        {"POST", "/seller/creator-contents/{contentId}/archive", &SandboxMarketplace::archiveSellerCreatorContent},
        {"GET", "/products/{id}/board/posts", &SandboxMarketplace::boardPosts},
        {"POST", "/products/{id}/board/posts", &SandboxMarketplace::createBoardPost},
        {"GET", "/product-board/posts/{id}/replies", &SandboxMarketplace::boardReplies},
        {"POST", "/product-board/posts/{id}/replies", &SandboxMarketplace::createBoardReply},
        {"POST", "/product-board/posts/{id}/like", &SandboxMarketplace::likeBoardPost},
        {"POST", "/product-board/replies/{id}/like", &SandboxMarketplace::likeBoardReply},
        {"POST", "/product-board/posts/{id}/report", &SandboxMarketplace::reportBoardPost},
        {"POST", "/product-board/replies/{id}/report", &SandboxMarketplace::reportBoardReply},
        {"GET", "/storefront/home/{sellerId}", &SandboxMarketplace::publishedStorefrontHome},
        {"GET", "/stores/my-storefront-home", &SandboxMarketplace::myStorefrontHome},
        {"PUT", "/stores/my-storefront-home/draft", &SandboxMarketplace::saveStorefrontHomeDraft},
        {"GET", "/stores/my-storefront-home/preview", &SandboxMarketplace::previewStorefrontHome},
        {"POST", "/stores/my-storefront-home/submit-review", &SandboxMarketplace::submitStorefrontHomeReview},
        {"POST", "/stores/my-storefront-home/disable", &SandboxMarketplace::disableStorefrontHome},
        {"GET", "/creator-subscriptions/me", &SandboxMarketplace::myCreatorSubscriptions},
        {"POST", "/orders/cart-checkout/plan", &SandboxMarketplace::cartCheckoutPlan},
        {"POST", "/orders/cart-checkout/preview", &SandboxMarketplace::cartCheckoutPreview},
        {"POST", "/orders/cart-checkout/submit", &SandboxMarketplace::cartCheckoutSubmit},
        {"POST", "/orders/checkout-preview", &SandboxMarketplace::checkoutPreview},
        {"POST", "/orders", &SandboxMarketplace::submitOrder},
        {"GET", "/user-addresses/list", &SandboxMarketplace::listUserAddresses},
        {"POST", "/user-addresses/create", &SandboxMarketplace::createUserAddress},
        {"POST", "/user-addresses/update", &SandboxMarketplace::updateUserAddress},
        {"POST", "/user-addresses/{addressId}/set-default", &SandboxMarketplace::setDefaultUserAddress},
        {"DELETE", "/user-addresses/{addressId}", &SandboxMarketplace::deleteUserAddress},
        {"POST", "/pickup-stores/search", &SandboxMarketplace::searchPickupStores},
        {"POST", "/pickup-stores/sync/seven-eleven", &SandboxMarketplace::syncSevenEleven},
        {"POST", "/pickup-stores/sync/seven-eleven/city", &SandboxMarketplace::syncSevenElevenCity},
        {"POST", "/pickup-stores/check-sync", &SandboxMarketplace::checkPickupSync},
        {"POST", "/orders/{orderId}/return", &SandboxMarketplace::requestOrderReturn},
        {"POST", "/orders/{orderId}/return/shipping", &SandboxMarketplace::updateOrderReturnShipping},
        {"POST", "/disputes", &SandboxMarketplace::createBuyerDispute},
        {"GET", "/orders/seller/stats", &SandboxMarketplace::sellerOrderStats},
        {"POST", "/orders/seller/search", &SandboxMarketplace::searchSellerOrders},
        {"POST", "/orders/seller/{orderId}", &SandboxMarketplace::sellerOrderDetail},
        {"POST", "/orders/{orderId}/return/process", &SandboxMarketplace::processReturn},
        {"POST", "/reviews/create", &SandboxMarketplace::createReview},
        {"POST", "/notifications/read-all", &SandboxMarketplace::markAllNotificationsRead},
        {"POST", "/notifications/{notificationId}/read", &SandboxMarketplace::markNotificationRead},
        {"DELETE", "/notifications/{notificationId}", &SandboxMarketplace::deleteNotification},
        {"GET", "/stores/analytics", &SandboxMarketplace::storeAnalytics},
        {"POST", "/reviews/search", &SandboxMarketplace::searchSellerReviews},
        {"POST", "/reviews/batch-reply", &SandboxMarketplace::batchReplyReviews},
        {"GET", "/reviews/statistics", &SandboxMarketplace::adminReviewStatistics},
        {"DELETE", "/reviews/{id}", &SandboxMarketplace::adminDeleteReview},
        {"POST", "/orders/{orderId}/delivery-proof/submit", &SandboxMarketplace::submitDeliveryProof},
        {"POST", "/disputes/{disputeId}/reply", &SandboxMarketplace::replyDispute},
        {"POST", "/orders/{orderId}/return/confirm-received", &SandboxMarketplace::confirmReturnReceived},
        {"POST", "/stores/create", &SandboxMarketplace::createMyStore},
        {"GET", "/stores/my-store", &SandboxMarketplace::myStore},
        {"POST", "/stores/update", &SandboxMarketplace::updateMyStore},
        {"GET", "/promo-codes/my-promo-code", &SandboxMarketplace::myPromoCode},
        {"PUT", "/promo-codes/my-promo-code", &SandboxMarketplace::updateMyPromoCode},
        {"POST", "/promo-codes/apply", &SandboxMarketplace::applyPromoCode},
        // The administrators' review of promo codes (each answer checks the administrator itself).
        {"GET", "/promo-codes/search", &SandboxMarketplace::adminSearchPromoCodes},
        {"POST", "/promo-codes/batch-review", &SandboxMarketplace::adminBatchReviewPromoCodes},
        {"POST", "/promo-codes/{code}/review", &SandboxMarketplace::adminReviewPromoCode},
        {"DELETE", "/promo-codes/{code}", &SandboxMarketplace::adminDeletePromoCode},
        {"POST", "/demands", &SandboxMarketplace::createDemand},
        {"POST", "/demands/my/search", &SandboxMarketplace::myDemands},
        {"POST", "/demands/open/search", &SandboxMarketplace::searchOpenDemands},
        {"GET", "/demands/open/{demandId}", &SandboxMarketplace::openDemandDetail},
        {"GET", "/demands/{demandId}", &SandboxMarketplace::buyerDemandDetail},
        {"POST", "/demands/{demandId}/join", &SandboxMarketplace::joinDemand},
        {"POST", "/demands/{demandId}/cancel-interest", &SandboxMarketplace::cancelDemandInterest},
        {"POST", "/demands/{demandId}/missing-requirements", &SandboxMarketplace::addDemandMissingRequirement},
        {"POST", "/demands/{demandId}/offers/{offerId}/select", &SandboxMarketplace::selectDemandOffer},
        {"POST", "/seller/demands/open/search", &SandboxMarketplace::sellerSearchDemands},
        {"POST", "/seller/demands/{demandId}/offers", &SandboxMarketplace::sellerSubmitOffer},
        {"POST", "/seller/demands/{demandId}/offers/{offerId}/revision", &SandboxMarketplace::sellerReviseOffer},
        {"GET", "/seller/demands/{demandId}/missing-requirements", &SandboxMarketplace::sellerMissingRequirements},
        {"POST", "/customer-issues/search", &SandboxMarketplace::searchCustomerIssues},
        {"POST", "/customer-issues", &SandboxMarketplace::createCustomerIssue},
        {"GET", "/customer-issues/{issueId}", &SandboxMarketplace::customerIssueDetail},
        {"POST", "/customer-issues/{issueId}/reply", &SandboxMarketplace::replyCustomerIssue},
        {"POST", "/customer-issues/{issueId}/close", &SandboxMarketplace::closeCustomerIssue},
        {"GET", "/mcp/user/connector/config", &SandboxMarketplace::connectorConfig},
        {"GET", "/mcp/user/connector/readiness", &SandboxMarketplace::connectorReadiness},
        {"GET", "/mcp/user/connector/grants", &SandboxMarketplace::connectorGrants},
        {"DELETE", "/mcp/user/connector/grants/{grantId}", &SandboxMarketplace::revokeConnectorGrant},
        {"POST", "/transactions/list", &SandboxMarketplace::listTransactions},
        {"GET", "/transactions/{id}", &SandboxMarketplace::transactionById},
        {"GET", "/markets/active", &SandboxMarketplace::activeMarkets},
        {"GET", "/markets/{id}", &SandboxMarketplace::marketDetail},
        {"POST", "/bets", &SandboxMarketplace::placeBet},
        {"GET", "/bets/my", &SandboxMarketplace::myBets},
        {"GET", "/slot/rtp", &SandboxMarketplace::slotOddsTable},
        // The administrators' slot paytables.
        {"GET", "/slot/paytable/{gameId}", &SandboxMarketplace::adminSlotPaytable},
        {"POST", "/slot/paytable/{gameId}", &SandboxMarketplace::adminSaveSlotPaytable},
        {"GET", "/slot/revenue", &SandboxMarketplace::adminSlotRevenue},
        {"GET", "/slot/revenue/by-version", &SandboxMarketplace::adminSlotRevenueByVersion},
        {"POST", "/tg-game/activity/search", &SandboxMarketplace::adminSearchTgActivities},
        {"POST", "/tg-game/activity", &SandboxMarketplace::adminCreateTgActivity},
        {"PUT", "/tg-game/activity/{id}", &SandboxMarketplace::adminUpdateTgActivity},
        {"PATCH", "/tg-game/activity/{id}/finish", &SandboxMarketplace::adminFinishTgActivity},
        {"GET", "/tg-game/activity/{id}/stat", &SandboxMarketplace::adminTgActivityStat},
        {"GET", "/tg-game/rounds", &SandboxMarketplace::adminTgPlayerRounds},
        {"GET", "/tg-game/paytable", &SandboxMarketplace::adminTgPaytable},
        {"PUT", "/tg-game/paytable/batch", &SandboxMarketplace::adminBatchUpdateTgPaytable},
        {"GET", "/recharge/pending", &SandboxMarketplace::pendingRecharge},
        {"POST", "/recharge", &SandboxMarketplace::createRecharge},
        {"POST", "/recharge/{rechargeId}/cancel", &SandboxMarketplace::cancelRecharge},
        {"POST", "/withdraws", &SandboxMarketplace::createWithdraw},
        {"GET", "/withdraws/ongoing", &SandboxMarketplace::ongoingWithdraw},
        // A member's new password by the e-mailed code (sandbox_admin_members.cpp).
        {"POST", "/auth/reset-password-with-code", &SandboxMarketplace::resetPasswordWithCode},
        // The administrators' money flows.
        {"POST", "/withdraws/search", &SandboxMarketplace::adminSearchWithdraws},
        {"POST", "/withdraws/{withdrawId}/complete", &SandboxMarketplace::adminCompleteWithdraw},
        {"POST", "/withdraws/{withdrawId}/fail", &SandboxMarketplace::adminFailWithdraw},
        {"POST", "/recharge/search", &SandboxMarketplace::adminSearchRecharges},
        {"POST", "/recharge/{rechargeId}/complete", &SandboxMarketplace::adminCompleteRecharge},
        {"POST", "/transactions/admin/search", &SandboxMarketplace::adminSearchTransactions},
        {"POST", "/transactions/admin/manual-adjust", &SandboxMarketplace::adminManualAdjust},
        // The administrators' cold wallets and prediction markets.
        {"GET", "/cold-wallet", &SandboxMarketplace::adminColdWallets},
        {"POST", "/cold-wallet", &SandboxMarketplace::adminCreateColdWallet},
        {"DELETE", "/cold-wallet/{id}", &SandboxMarketplace::adminDeleteColdWallet},
        {"POST", "/cold-wallet/{id}/release", &SandboxMarketplace::adminReleaseColdWallet},
        {"POST", "/markets/search", &SandboxMarketplace::adminSearchMarkets},
        {"PUT", "/markets/{id}/close", &SandboxMarketplace::adminCloseMarket},
        {"POST", "/markets/{id}/resolve", &SandboxMarketplace::adminResolveMarket},
        {"POST", "/markets/{id}/cancel", &SandboxMarketplace::adminCancelMarket},
        {"GET", "/bets/market/{marketId}", &SandboxMarketplace::adminMarketBets},
        {"POST", "/staking/apply", &SandboxMarketplace::applyStaking},
        {"GET", "/staking/active", &SandboxMarketplace::activeStakings},
        {"POST", "/staking/unfreeze", &SandboxMarketplace::unfreezeStaking},
        {"POST", "/staking/search", &SandboxMarketplace::adminSearchStakings},
        {"POST", "/webrtc/offer", &SandboxMarketplace::postCallOffer},
        {"POST", "/webrtc/answer", &SandboxMarketplace::postCallAnswer},
        {"POST", "/webrtc/ice-candidate", &SandboxMarketplace::postCallIceCandidate},
        {"POST", "/webrtc/hangup", &SandboxMarketplace::postCallHangup},
        {"GET", "/chat/sessions", &SandboxMarketplace::listChatSessions},
        {"PUT", "/chat/sessions/{sessionId}/pin", &SandboxMarketplace::toggleChatPin},
        {"DELETE", "/chat/sessions/{sessionId}/messages", &SandboxMarketplace::clearChatMessages},
        {"DELETE", "/chat/sessions/{sessionId}", &SandboxMarketplace::deleteChatSession},
        {"POST", "/chat/messages", &SandboxMarketplace::sendChatMessage},
        {"GET", "/delivery/status", &SandboxMarketplace::riderStatus},
        {"POST", "/delivery/update/status", &SandboxMarketplace::updateRiderWorkingStatus},
        {"GET", "/delivery/available-orders", &SandboxMarketplace::availableDeliveryOrders},
        {"POST", "/delivery/accept", &SandboxMarketplace::acceptDeliveryOrder},
        {"GET", "/delivery/stats", &SandboxMarketplace::riderStats},
        {"POST", "/delivery/history", &SandboxMarketplace::riderDeliveryHistory},
        {"POST", "/delivery/update/order", &SandboxMarketplace::updateRiderDeliveryOrder},
        {"POST", "/orders/deliveryer/{orderId}", &SandboxMarketplace::riderOrderDetail},
        {"GET", "/chat/sessions/receiver/{receiverId}", &SandboxMarketplace::chatSessionWithReceiver},
        {"POST", "/chat/sessions/messages", &SandboxMarketplace::chatSessionMessages},
        {"PUT", "/chat/sessions/{sessionId}/read", &SandboxMarketplace::markChatSessionRead},
        {"PUT", "/chat/messages/{messageId}", &SandboxMarketplace::updateChatMessage},
        {"DELETE", "/chat/messages/{messageId}", &SandboxMarketplace::deleteChatMessage},
        {"POST", "/chat/typing/start", &SandboxMarketplace::startChatTyping},
        {"POST", "/chat/typing/stop", &SandboxMarketplace::stopChatTyping},
        // A group owner's side of the community partner programme.
        {"GET", "/community-partners/me", &SandboxMarketplace::myPartnerGroups},
        {"GET", "/community-partners/me/summary", &SandboxMarketplace::myPartnerSummary},
        {"GET", "/community-partners/me/ledgers", &SandboxMarketplace::myPartnerLedgers},
        {"GET", "/community-partners/me/applications", &SandboxMarketplace::myPartnerApplications},
        {"POST", "/community-partners/me/applications", &SandboxMarketplace::submitMyPartnerApplication},
        {"POST", "/community-partners/me/applications/{applicationId}/cancel",
         &SandboxMarketplace::cancelMyPartnerApplication},
        {"POST", "/community-partners/invitations/{token}/open", &SandboxMarketplace::openPartnerInvitation},
        {"POST", "/community-partners/invitations/{token}/apply", &SandboxMarketplace::applyPartnerInvitation},
    };
    for (const Route &entry : routes) {
        // The method has to fit as well, so "/cart/{id}" can stand in the table twice, for PUT and
        // for DELETE.
        if (path == entry.path && method == entry.method)
            return (this->*entry.handler)(request);
    }
    // Fixed paths first, so that one such as "/stores/my-store" never falls to a "{...}" segment.
    for (const Route &entry : routes) {
        if (method == entry.method && matchesPattern(entry.path, path))
            return (this->*entry.handler)(request);
    }
    // Stands outside the table because loginMethods takes no request. connectStream below does so
    // because it takes the client id as a second argument.
    if (path == "/auth/login-methods" && method == "GET")
        return loginMethods();
    static const QByteArray streamPrefix = "/sse/connect/";
    if (path.startsWith(streamPrefix) && method == "GET")
        return connectStream(request, path.mid(streamPrefix.size()));
    // Also the answer when the path exists but not with this method.
    return errorReply(404, "NOT_FOUND",
                      QStringLiteral("No endpoint %1 %2").arg(QString::fromLatin1(method), QString::fromLatin1(path)));
}

// Tells the client which outside providers it can offer. It asks for no token and gives the same
// answer to all.
HttpReply SandboxMarketplace::loginMethods()
{
    // The password and e-mail code roads, and Google's through the sandbox's stand-in for the provider; the
    // other external ones need the real services.
    Json google = Json::object();
    google["type"] = "GOOGLE_OAUTH2";
    google["name"] = "Google";
    google["available"] = true;
    Json body = Json::object();
    body["success"] = true;
    body["message"] = "OK";
    body["data"] = Json::array({google});
    return jsonReply(body);
}

// Gives back a ready 429 when the key has used up its wrong attempts, and nothing when the caller
// may go on. It does not count the attempt: callers ask here first, call noteWrongAttempt when the
// secret was wrong and remove the key when it was right.
std::optional<HttpReply> SandboxMarketplace::attemptsExhausted(const QString &key)
{
    const qint64 windowStart = now() - kAttemptWindowSecs;
    const auto found = m_wrongAttempts.find(key);
    if (found == m_wrongAttempts.end())
        return std::nullopt;
    // The window slides: attempts drop out one by one, and one made exactly kAttemptWindowSecs ago
    // no longer counts.
    found->removeIf([windowStart](qint64 at) { return at <= windowStart; });
    // A key whose attempts have all aged out is removed, so the table does not keep empty lists.
    if (found->isEmpty()) {
        m_wrongAttempts.erase(found);
        return std::nullopt;
    }
    if (found->size() < kMaxWrongAttempts)
        return std::nullopt;
    // Times are appended as they happen, so the first is the oldest, and the refusal ends when it
    // leaves the window. If it was made 40 seconds ago, the wait is the window less 40. At least 1
    // is sent, so the client is never told to wait zero seconds.
    const qint64 retryAfter = std::max<qint64>(1, found->first() + kAttemptWindowSecs - now());
    Q_EMIT logLine(QStringLiteral("  too many wrong attempts; refused for %1 s").arg(retryAfter));
    HttpReply reply = errorReply(429, "TOO_MANY_ATTEMPTS",
                                 QStringLiteral("Too many wrong attempts. Try again in %1 seconds").arg(retryAfter));
    // The same number as in the message, in the standard header that clients read.
    reply.headers.append({QByteArray("Retry-After"), QByteArray::number(retryAfter)});
    return reply;
}

void SandboxMarketplace::noteWrongAttempt(const QString &key)
{
    // Names made up by the thousand must not grow the table without end: what left the window goes first.
    if (m_wrongAttempts.size() >= 4096) {
        // The newest attempt decides: once that is outside the window, the key could not refuse
        // anyone. Entries with a recent attempt stay, so cleaning up does not lift a refusal
        // early.
        const qint64 windowStart = now() - kAttemptWindowSecs;
        m_wrongAttempts.removeIf([windowStart](const auto &entry) { return entry.value().last() <= windowStart; });
    }
    // A key seen for the first time gets an empty list here.
    m_wrongAttempts[key].append(now());
}

// Built from the id, so signing in by username or by e-mail counts against the same limit. Account
// 7 gives "account:#7".
QString SandboxMarketplace::accountAttemptKey(qint64 accountId)
{
    return QStringLiteral("account:#%1").arg(accountId);
}

// Trimmed and lower-cased, so " Bob" and "bob" share one count. The "name:" in front keeps it
// apart from the account keys whatever name is typed.
QString SandboxMarketplace::unknownNameAttemptKey(const QString &name)
{
    return QStringLiteral("name:") + name.trimmed().toLower();
}

// The purpose is part of the key, so wrong codes given on one road do not use up the attempts of
// another.
QString SandboxMarketplace::codeAttemptKey(const QString &purpose, const QString &email)
{
    return QStringLiteral("code:") + purpose + u':' + email.trimmed().toLower();
}

// Checks and records in one go: when nothing comes back, this moment has been noted as a sending.
// Call it once per code, after the address was checked and just before sending.
std::optional<HttpReply> SandboxMarketplace::codeSendingThrottled(const QString &road, const QString &email)
{
    const qint64 at = now();
    // Only entries whose waiting time is over are dropped, so a large table does not let anyone
    // ask again sooner.
    if (m_codesSentAt.size() >= 4096)
        m_codesSentAt.removeIf([at](const auto &entry) { return entry.value() + kCodeResendSecs <= at; });
    const QString key = road + u':' + email.trimmed().toLower();
    const auto sent = m_codesSentAt.constFind(key);
    // A refusal leaves the noted time as it is, so asking again and again does not lengthen the
    // wait. If the code went out 10 seconds ago, the client is told kCodeResendSecs less 10.
    if (sent != m_codesSentAt.cend() && *sent + kCodeResendSecs > at) {
        const qint64 retryAfter = std::max<qint64>(1, *sent + kCodeResendSecs - at);
        Q_EMIT logLine(QStringLiteral("  a code was sent there just now; refused for %1 s").arg(retryAfter));
        HttpReply reply = errorReply(
            429, "TOO_MANY_REQUESTS",
            QStringLiteral("A code was sent to this address just now. Try again in %1 seconds").arg(retryAfter));
        reply.headers.append({QByteArray("Retry-After"), QByteArray::number(retryAfter)});
        return reply;
    }
    // Noted before the caller knows whether the address has an account, which is what makes
    // unknown addresses wait just like known ones.
    m_codesSentAt.insert(key, at);
    return std::nullopt;
}

// True for a code that is right, unexpired and not used before. The code is removed on success, on
// expiry and after too many wrong tries, so a caller that gets true must finish its action: the
// same code will not pass again. The table is a parameter, so each kind of code can have its own.
bool SandboxMarketplace::takePendingCode(QHash<QString, PendingCode> &codes, const QString &email, const QString &code)
{
    // Has to be formed as the sender formed it; sendEmailCode trims and lower-cases the address
    // too.
    const QString key = email.trimmed().toLower();
    const auto pending = codes.find(key);
    if (pending == codes.end())
        return false;
    // The last second is excluded: a code made at 1000 with 600 seconds to live works up to 1599
    // and is removed at 1600.
    if (pending->expiresAt <= now()) {
        codes.erase(pending);
        return false;
    }
    if (!sameSecret(code, pending->code)) {
        // Counted before comparing, so the try that reaches kMaxCodeTries removes the code itself,
        // and even the right code fails after that.
        if (++pending->wrongTries >= kMaxCodeTries) {
            codes.erase(pending);
            Q_EMIT logLine(QStringLiteral("  too many wrong tries; the code for %1 is thrown away").arg(key));
        }
        return false;
    }
    codes.erase(pending); // one use only
    return true;
}

// Signs an account in by username or e-mail and password. The attempt limit is asked before the
// password is looked at, so during a refusal even the right password gets the 429.
HttpReply SandboxMarketplace::login(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString name = textOf(*body, "username").trimmed();
    const QString email = textOf(*body, "email").trimmed();
    const QString password = textOf(*body, "password");
    if ((name.isEmpty() && email.isEmpty()) || password.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A username or e-mail and a password are needed"));
    const Account *found = nullptr;
    // If both a username and an e-mail are given they are alternatives: the first account that
    // fits either is taken. Both ignore case.
    for (const auto &entry : m_accounts) {
        const Account &candidate = entry.second;
        if ((!name.isEmpty() && candidate.username.compare(name, Qt::CaseInsensitive) == 0)
            || (!email.isEmpty() && candidate.email.compare(email, Qt::CaseInsensitive) == 0)) {
            found = &candidate;
            break;
        }
    }
    // Counted per account whichever name reaches it; an unknown name is counted as given, the same way, so the
    // limit does not tell which names have accounts, and under a key of its own, so that no name ("#1007")
    // reaches an account's.
    const QString attemptKey = found ? accountAttemptKey(found->id) : unknownNameAttemptKey(name.isEmpty() ? email : name);
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return *refused;
    // An unknown name and a wrong password share this branch and its answer, so the client cannot
    // tell them apart. Testing found first also keeps the null pointer from being used.
    if (!found || !sameSecret(password, passwordOf(found->id))) {
        noteWrongAttempt(attemptKey);
        Q_EMIT logLine(QStringLiteral("  sign-in refused"));
        return errorReply(401, "INVALID_CREDENTIALS", QStringLiteral("Invalid username or password"));
    }
    // A successful sign-in clears the count, so earlier typing errors do not add to later ones.
    m_wrongAttempts.remove(attemptKey);
    return signedIn(*found);
}

// Makes a sign-in code for an address and writes it to the log, where verifyEmailCode's caller can
// pick it up. Whether the address has an account shows in the log alone, not in the answer.
HttpReply SandboxMarketplace::sendEmailCode(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Lower-cased here because the address becomes the key of m_emailCodes, which takePendingCode
    // looks up in lower case.
    const QString email = textOf(*body, "email").trimmed().toLower();
    if (email.isEmpty() || !email.contains(u'@'))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An e-mail address is needed"));
    // Throttled for every address alike, so the refusal does not tell which have accounts either.
    if (std::optional<HttpReply> throttled = codeSendingThrottled(QStringLiteral("sign-in"), email))
        return *throttled;
    const bool known = std::any_of(m_accounts.begin(), m_accounts.end(), [&email](const auto &entry) {
        return entry.second.email.compare(email, Qt::CaseInsensitive) == 0;
    });
    if (known) {
        // Drawn from 0 to 999999 and padded to six digits, so 42 becomes "000042". It is kept as
        // text, so the leading zeros have to be typed too.
        const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
        // Replaces a code still pending for this address, and the count of wrong tries starts
        // again at 0.
        m_emailCodes.insert(email, {code, now() + kEmailCodeLifetimeSecs, 0});
        // The sandbox sends no mail: its log is the mailbox.
        Q_EMIT logLine(QStringLiteral("  e-mail sign-in code for %1: %2").arg(email, code));
    } else {
        Q_EMIT logLine(QStringLiteral("  no account has that e-mail address; no code made"));
    }
    // The same answer either way, so the road does not tell which addresses have accounts.
    Json answer = Json::object();
    answer["success"] = true;
    answer["message"] = "Verification code sent";
    answer["remainingSeconds"] = kEmailCodeLifetimeSecs;
    return jsonReply(answer);
}

// Exchanges an e-mailed code for a sign-in. Wrong tries are limited twice: takePendingCode counts
// them for the code, and the attempt key counts them for the address, so asking for a new code
// does not reset the second count.
HttpReply SandboxMarketplace::verifyEmailCode(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString email = textOf(*body, "email").trimmed().toLower();
    const QString code = textOf(*body, "verificationCode").trimmed();
    if (email.isEmpty() || code.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An e-mail address and a code are needed"));
    const QString attemptKey = codeAttemptKey(QStringLiteral("sign-in"), email);
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return *refused;
    // Covers a wrong, an expired and a missing code alike, and each of them counts as a wrong
    // attempt.
    if (!takePendingCode(m_emailCodes, email, code)) {
        noteWrongAttempt(attemptKey);
        return errorReply(401, "INVALID_CODE", QStringLiteral("Invalid or expired verification code"));
    }
    m_wrongAttempts.remove(attemptKey);
    // The pending code knows only the address, so the account is looked up now.
    for (const auto &entry : m_accounts) {
        if (entry.second.email.compare(email, Qt::CaseInsensitive) == 0)
            return signedIn(entry.second);
    }
    // Reached when no account has the address any more, for example after it was changed while the
    // code was pending. The answer is the same as for a wrong code.
    return errorReply(401, "INVALID_CODE", QStringLiteral("Invalid or expired verification code"));
}

// Gives a new token pair for a live session. It reads the header itself because bearer() accepts
// access tokens only, and this needs the refresh token.
HttpReply SandboxMarketplace::refreshToken(const HttpRequest &request)
{
    QByteArray token = request.header("Authorization").trimmed();
    // The word in front is optional here: a header holding just the token is taken too, unlike in
    // bearer().
    if (token.startsWith("Bearer "))
        token = token.mid(7).trimmed();
    const std::optional<TokenClaims> claims = m_signer.verify(QString::fromLatin1(token), now());
    // The kind is tested so that an access token cannot be used to renew itself. A session ended
    // by logout fails here even if its refresh token has time left.
    if (!claims || claims->kind != u"refresh" || !sessionLive(*claims))
        return unauthorized();
    const Account *owner = account(claims->userId);
    if (!owner)
        return unauthorized();
    const qint64 issued = now();
    // Fixed at sign-in and not moved by a refresh: new tokens do not make the session last longer.
    const qint64 ends = m_sessions.value(claims->session).endsAt;
    // The access token may not outlast the session. With a lifetime of 900, a session ending at
    // 5000 and a refresh at 4900, it ends at 5000 and not at 5800.
    TokenClaims access{owner->id,       owner->role,
                       claims->session, QStringLiteral("access"),
                       issued,          std::min(ends, issued + m_options.accessTokenLifetimeSecs)};
    // The same claims but for kind and end, so both tokens belong to one session.
    TokenClaims renewal = access;
    renewal.kind = QStringLiteral("refresh");
    renewal.expiresAt = ends;
    return jsonReply(loginResult(*owner, access, renewal, "Token refreshed"));
}

// Ends the session the token belongs to; other sign-ins of the same account go on.
HttpReply SandboxMarketplace::logout(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims)
        return unauthorized();
    // This is what ends both tokens, as sessionLive looks for the session whenever one is
    // presented.
    m_sessions.remove(claims->session);
    // The session's streams end with it, as its token no longer opens anything.
    QList<int> ending;
    // The ids are gathered first and closed in a second loop, because closing a stream can lead to
    // streamClosed, which erases from m_streams.
    for (const auto &[id, owner] : m_streams) {
        if (owner.second == claims->session)
            ending << id;
    }
    for (int id : std::as_const(ending))
        m_http.closeStream(id);
    Json body = Json::object();
    body["success"] = true;
    body["message"] = "Signed out";
    return jsonReply(body);
}

// Sends the caller's own record, completed with what changes while the server runs. The additions
// go on a copy, so the stored account does not pick them up.
HttpReply SandboxMarketplace::currentUser(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    // A valid token is not enough: the account it names has to exist as well.
    const Account *owner = claims ? account(claims->userId) : nullptr;
    if (!owner)
        return unauthorized();
    Json user = withOrigin(owner->user);
    // The carousel as the administrators left it, the marketplace's one for every account: the buyer preview
    // the administrators see is what each account browsing as a buyer is handed.
    user["marketplaceUi"] = buyerCarouselPreview();
    user["queryTime"] = isoTime(now());
    user["tgPartnerSummary"] = partnerStandingOf(owner->id);
    // The entrances' maintenance switches as the administrators last set them.
    user.update(maintenanceStatusRecord());
    return jsonReply(user);
}

// Sends the first notices of the caller's list, in stored order. Only the size is read from the
// query.
HttpReply SandboxMarketplace::notifications(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const QUrlQuery query(QString::fromLatin1(request.query));
    bool ok = false;
    // A missing or unreadable size converts to 0 and would be raised to 1; ok tells that case
    // apart, and 20 is used in its place below.
    const qint64 size = std::clamp<qint64>(query.queryItemValue(QStringLiteral("size")).toLongLong(&ok), 1, 100);
    const Json &all = m_notifications[claims->userId];
    Json page = Json::object();
    Json content = Json::array();
    for (std::size_t i = 0; i < all.size() && static_cast<qint64>(i) < (ok ? size : 20); ++i)
        content.push_back(all[i]);
    page["content"] = content;
    page["totalElements"] = all.size();
    page["totalPages"] = all.empty() ? 0 : 1;
    page["size"] = ok ? size : 20;
    page["number"] = 0;
    page["first"] = true;
    page["last"] = true;
    page["numberOfElements"] = content.size();
    page["empty"] = content.empty();
    return jsonReply(page);
}

// Open to callers who are not signed in. The products are filtered by all conditions sent, sorted,
// and cut to one page; addresses and the viewer's state are filled in for that page alone.
HttpReply SandboxMarketplace::searchProducts(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const Json &param = *body;
    // Pages count from 1; anything else asks for the first.
    const qint64 page = std::max<qint64>(1, integerOf(param, "page").value_or(1));
    // A size of 0 or 500 is not refused but becomes 1 or 100; without a size the page holds 20.
    const qint64 size = std::clamp<qint64>(integerOf(param, "size").value_or(20), 1, 100);
    const QString keyword = textOf(param, "keyword").trimmed();
    const QString category = textOf(param, "category");
    // Products not on sale stay hidden unless their status is asked for by name.
    const QString status = textOf(param, "status").isEmpty() ? QStringLiteral("ON_SALE") : textOf(param, "status");
    const std::optional<qint64> sellerId = integerOf(param, "sellerId");
    // Only the JSON value true counts; the text "true" or a number leaves the filter off.
    const bool inStockOnly = param.contains("inStock") && param["inStock"].is_boolean() && param["inStock"].get<bool>();
    // The feed's catalogue links name an outside retailer's offer, and the search page a product type.
    const QString productType = textOf(param, "productType");
    const QString sourceRegion = textOf(param, "sourceRegion");
    const QString sourcePlatform = textOf(param, "sourcePlatform");

    // Pointers, so only the products on the page are copied. They hold because m_products does not
    // change during the search.
    std::vector<const Json *> matches;
    for (const Json &product : m_products) {
        if (textOf(product, "status") != status)
            continue;
        if (!category.isEmpty() && textOf(product, "category") != category)
            continue;
        // A product without a sellerId is unequal to any seller asked for, so it is left out.
        if (sellerId && integerOf(product, "sellerId") != sellerId)
            continue;
        // A product that does not state its stock counts as having none.
        if (inStockOnly && integerOf(product, "stock").value_or(0) <= 0)
            continue;
        if (!productType.isEmpty() && textOf(product, "productType") != productType)
            continue;
        if (!sourceRegion.isEmpty() && textOf(product, "sourceRegion") != sourceRegion)
            continue;
        if (!sourcePlatform.isEmpty() && textOf(product, "sourcePlatform") != sourcePlatform)
            continue;
        // A keyword that is a product's id finds that product too.
        if (!keyword.isEmpty() && keyword != QString::number(integerOf(product, "id").value_or(0))) {
            // The fields are joined with spaces so that the end of one and the start of the next
            // do not read as one word.
            const QString haystack = textOf(product, "title") + u' ' + textOf(product, "description") + u' '
                                     + textOf(product, "tags") + u' ' + textOf(product, "brand");
            if (!haystack.contains(keyword, Qt::CaseInsensitive))
                continue;
        }
        matches.push_back(&product);
    }
    const QString sortBy = textOf(param, "sortBy");
    // Anything but "asc", including nothing, sorts in descending order, so the newest or the
    // greatest comes first by default.
    const bool ascending = textOf(param, "sortDirection").compare(u"asc", Qt::CaseInsensitive) == 0;
    // Each order is turned into a number, so one comparison serves them all. An unknown or missing
    // sortBy falls through to the creation time.
    const auto key = [&sortBy](const Json *product) -> double {
        if (sortBy == u"price")
            return numberOf(*product, "price");
        if (sortBy == u"salesCount")
            return numberOf(*product, "salesCount");
        if (sortBy == u"rating")
            return numberOf(*product, "rating");
        return QDateTime::fromString(textOf(*product, "createdAt"), Qt::ISODate).toSecsSinceEpoch();
    };
    // Stable, so products with equal keys keep their seed order in both directions and pages do
    // not shuffle between requests.
    std::stable_sort(matches.begin(), matches.end(),
                     [&](const Json *a, const Json *b) { return ascending ? key(a) < key(b) : key(a) > key(b); });

    const qint64 total = static_cast<qint64>(matches.size());
    // Rounds up: 41 products at 20 a page make 60 / 20 = 3 pages, and none make 0.
    const qint64 totalPages = (total + size - 1) / size;
    const bool viewerSignedIn = bearer(request).has_value();
    Json content = Json::array();
    // Page 3 of those 41 covers index 40 alone. A page past the end skips the loop and comes back
    // empty.
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i) {
        Json product = withOrigin(*matches[static_cast<std::size_t>(i)]);
        product["viewerLoggedIn"] = viewerSignedIn;
        content.push_back(std::move(product));
    }
    Json result = Json::object();
    // Has to be read before content is moved from in the next step.
    result["numberOfElements"] = content.size();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = size;
    // Asked for from 1 but answered from 0: page 1 comes back as number 0.
    result["number"] = page - 1;
    result["first"] = page == 1;
    // Also true for a page past the end, and for an empty result, where page 1 is compared with 0
    // pages.
    result["last"] = page >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return jsonReply(result);
}

// The seed's most used product tags stand for what people search, most used first (ties in seed order);
// at most 50.
HttpReply SandboxMarketplace::hotKeywords(const HttpRequest &request)
{
    const QUrlQuery query(QString::fromLatin1(request.query));
    bool ok = false;
    const qint64 asked = query.queryItemValue(QStringLiteral("limit")).toLongLong(&ok);
    // The limit is required: a missing one fails the conversion and is refused like 0 or a text.
    if (!ok || asked < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("limit must be a whole number of at least 1"));
    const qint64 limit = std::min(asked, kMaxHotKeywords);
    // The hash has no order of its own, so this list remembers when each keyword was first met;
    // the stable sort below needs that for ties.
    QStringList order;
    QHash<QString, qint64> uses;
    for (const Json &product : m_products) {
        if (textOf(product, "status") != u"ON_SALE")
            continue;
        // Tags are one text with commas: "tea, cup,,tea" counts tea twice and cup once. Case is
        // kept, so "Tea" would be counted apart.
        for (const QString &tag : textOf(product, "tags").split(u',', Qt::SkipEmptyParts)) {
            const QString keyword = tag.trimmed();
            if (keyword.isEmpty())
                continue;
            if (!uses.contains(keyword))
                order << keyword;
            ++uses[keyword];
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&uses](const QString &a, const QString &b) { return uses.value(a) > uses.value(b); });
    Json answer = Json::array();
    // Taken once, so the items all bear the same time.
    const std::string seen = isoTime(now());
    for (qsizetype i = 0; i < order.size() && i < limit; ++i) {
        Json item = Json::object();
        item["keyword"] = order[i].toStdString();
        item["sampleQuery"] = order[i].toStdString();
        item["searchCount"] = uses.value(order[i]);
        item["zeroResultCount"] = 0;
        item["lastSeenAt"] = seen;
        answer.push_back(std::move(item));
    }
    return jsonReply(answer);
}

// In the sandbox a store's id is its seller's id, which is also how the program names it in the paths of
// the store and its posts.
HttpReply SandboxMarketplace::storeBySellerId(const HttpRequest &request)
{
    // Positions count from 0 without the API prefix: in "/stores/2001" the name is 0 and the id is
    // 1.
    const std::optional<qint64> sellerId = idSegment(request, 1);
    if (!sellerId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The seller id must be a whole number"));
    for (const Json &store : m_stores) {
        if (integerOf(store, "sellerId") != sellerId)
            continue;
        // The change is made on a copy: sellerId gives way to id there, while the stored store
        // keeps the sellerId it is found by.
        Json answer = store;
        answer.erase("sellerId");
        answer["id"] = *sellerId;
        return jsonReply(withOrigin(std::move(answer)));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Seller %1 has no store").arg(*sellerId));
}

// Lists a store's published posts, one page at a time. A token is not needed; with one, the answer
// also tells which posts the viewer likes.
HttpReply SandboxMarketplace::storePosts(const HttpRequest &request)
{
    // The id is the third part of "/posts/store/2001", hence 2 and not 1 as for a store or a post.
    const std::optional<qint64> storeId = idSegment(request, 2);
    if (!storeId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The store id must be a whole number"));
    const bool known = std::any_of(m_stores.begin(), m_stores.end(),
                                   [&storeId](const Json &store) { return integerOf(store, "sellerId") == storeId; });
    if (!known)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Store %1 does not exist").arg(*storeId));
    const std::optional<QString> param = queryValue(request, "param");
    // Page, size and direction all arrive inside this one query value and are picked out of it by
    // name, so a value of another form is refused before that is tried.
    if (!param || !param->startsWith(u"PostSearchParam["))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The query value param must be a PostSearchParam"));
    // Pages count from 1; a field left null takes its default.
    const auto number = [&param](const char *name, qint64 fallback) -> std::optional<qint64> {
        const std::optional<QString> text = recordTextField(*param, QString::fromLatin1(name));
        // Three outcomes: an absent or null field takes the default, a whole number is used, and
        // any other text gives nothing, which is refused below.
        if (!text || *text == u"null")
            return fallback;
        bool ok = false;
        const qint64 value = text->toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    };
    const std::optional<qint64> page = number("page", 1);
    const std::optional<qint64> size = number("size", 10);
    // Refused here, where searchProducts would move the value to the nearest bound.
    if (!page || *page < 1 || !size || *size < 1 || *size > 100)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page must be at least 1 and size from 1 to 100"));
    // Only "asc" in lower case turns the order round; otherwise the newest post comes first.
    const bool ascending = recordTextField(*param, QStringLiteral("sortDirection")) == u"asc";

    std::vector<const Json *> matches;
    for (const Json &post : m_posts) {
        // Drafts and other unpublished posts are left out for every viewer, their own seller
        // included.
        if (integerOf(post, "sellerId") == storeId && textOf(post, "status") == u"PUBLISHED")
            matches.push_back(&post);
    }
    // Compared as points in time and not as texts, so times written with different offsets still
    // sort rightly.
    const auto created = [](const Json *post) {
        return QDateTime::fromString(textOf(*post, "createdAt"), Qt::ISODate).toSecsSinceEpoch();
    };
    std::stable_sort(matches.begin(), matches.end(), [&](const Json *a, const Json *b) {
        return ascending ? created(a) < created(b) : created(a) > created(b);
    });

    // Without a valid token this is empty, and isLikedByCurrentUser is false on each post.
    const std::optional<TokenClaims> viewer = bearer(request);
    const qint64 total = static_cast<qint64>(matches.size());
    const qint64 totalPages = (total + *size - 1) / *size;
    Json content = Json::array();
    for (qint64 i = (*page - 1) * *size; i < std::min(total, *page * *size); ++i) {
        const Json &seed = *matches[static_cast<std::size_t>(i)];
        const qint64 id = integerOf(seed, "id").value_or(0);
        // A post nobody liked in this run has no entry, and at() would throw for it, so an empty
        // set stands in.
        const QSet<qint64> likers = m_postLikes.contains(id) ? m_postLikes.at(id) : QSet<qint64>();
        Json post = seed;
        post.erase("sellerId");
        post["storeId"] = *storeId;
        // The seed's count plus the likes of this run: 10 seeded and 2 accounts give 12.
        post["likeCount"] = integerOf(seed, "likeCount").value_or(0) + likers.size();
        post["isLikedByCurrentUser"] = viewer && likers.contains(viewer->userId);
        content.push_back(withOrigin(std::move(post)));
    }
    Json result = Json::object();
    result["numberOfElements"] = content.size();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = *size;
    result["number"] = *page - 1;
    result["first"] = *page == 1;
    result["last"] = *page >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return jsonReply(result);
}

// Notes the caller as a liker of the post. Likes are kept as a set of user ids per post, and
// storePosts takes the count from the set's size.
HttpReply SandboxMarketplace::likePost(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The post id must be a whole number"));
    // Tested before the like is stored, so made-up ids leave no entries in m_postLikes.
    const bool known =
        std::any_of(m_posts.begin(), m_posts.end(), [&id](const Json &post) { return integerOf(post, "id") == id; });
    if (!known)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Post %1 does not exist").arg(*id));
    // Liking twice changes nothing.
    m_postLikes[*id].insert(claims->userId);
    Json body = Json::object();
    body["success"] = true;
    body["message"] = "Post liked";
    body["code"] = "SUCCESS";
    body["data"] = nullptr;
    return jsonReply(body);
}

HttpReply SandboxMarketplace::unlikePost(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The post id must be a whole number"));
    const bool known =
        std::any_of(m_posts.begin(), m_posts.end(), [&id](const Json &post) { return integerOf(post, "id") == id; });
    if (!known)
        return errorReply(404, "NOT_FOUND", QStringLiteral("Post %1 does not exist").arg(*id));
    // Taking back a like that was never given succeeds and changes nothing. The likes counted in
    // the seed belong to no account, so the total does not drop below them.
    if (const auto likers = m_postLikes.find(*id); likers != m_postLikes.end())
        likers->second.remove(claims->userId);
    Json body = Json::object();
    body["success"] = true;
    body["message"] = "Post unliked";
    body["code"] = "SUCCESS";
    body["data"] = nullptr;
    return jsonReply(body);
}

// Decides whether a client may open an event stream. The stream is not registered here: that
// happens in streamOpened, once the server has opened it.
HttpReply SandboxMarketplace::connectStream(const HttpRequest &request, const QByteArray &clientId)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    static const QRegularExpression pattern(QStringLiteral("^user_([0-9]+)_[A-Za-z0-9_-]+$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(clientId));
    if (!match.hasMatch())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The client id is not user_<id>_<device>"));
    // The id inside the client id has to be the token's own: "user_7_phone" passes with a token of
    // user 7 and gets 403 with one of user 8.
    if (match.captured(1).toLongLong() != claims->userId)
        return errorReply(403, "FORBIDDEN", QStringLiteral("The stream belongs to another user"));
    HttpReply reply;
    // Tells the HTTP server to keep the connection open; recordExchange goes by the same mark to
    // leave the stream out.
    reply.holdOpen = true;
    reply.contentType = "text/event-stream";
    return reply;
}

// Draws a seeded picture the first time it is asked for and keeps the bytes, so later requests for
// the same path are not drawn again.
HttpReply SandboxMarketplace::image(const QByteArray &path)
{
    static const QRegularExpression pattern(QStringLiteral("^/images/(products|stores)/[A-Za-z0-9-]+\\.png$"));
    const QString name = QString::fromLatin1(path);
    // Both have to hold: the pattern allows only the two folders and plain names, and the table
    // only pictures the seed mentions. A path in the seed that breaks the pattern therefore gets a
    // 404.
    if (!pattern.match(name).hasMatch() || !m_imageCaptions.contains(name))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such image"));
    auto drawn = m_images.constFind(name);
    if (drawn == m_images.constEnd()) {
        const bool cover = name.endsWith(u"-cover.png");
        const bool logo = name.endsWith(u"-logo.png");
        // The ending of the name picks the size: 1200 by 400 for a cover, 256 by 256 for a logo,
        // and 600 by 600 for anything else.
        const int width = cover ? 1200 : logo ? 256 : 600;
        const int height = cover ? 400 : logo ? 256 : 600;
        drawn = m_images.insert(name, drawSeedImage(name, m_imageCaptions.value(name), width, height));
    }
    HttpReply reply;
    reply.body = *drawn;
    reply.contentType = "image/png";
    // Clients may keep the picture for a day, which also means a changed drawing may not show up
    // there at once.
    reply.headers.append({QByteArray("Cache-Control"), QByteArray("public, max-age=86400")});
    return reply;
}

// The common check of a signed-in request. It gives the token's claims if the header has the
// Bearer form, the signer accepts the token, it is an access token and its session is live. It
// does not look up the account, so callers that need one ask account() as well.
std::optional<TokenClaims> SandboxMarketplace::bearer(const HttpRequest &request) const
{
    const QByteArray header = request.header("Authorization").trimmed();
    // The word and its space have to be written exactly so; the 7 below is their length.
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    std::optional<TokenClaims> claims = m_signer.verify(QString::fromLatin1(header.mid(7).trimmed()), now());
    // Refresh tokens are turned away here, so they serve for refreshToken and nothing else that
    // goes through this check.
    if (!claims || claims->kind != u"access" || !sessionLive(*claims))
        return std::nullopt;
    return claims;
}

// The session has to exist, belong to the token's user and end later than now. Because it is
// looked up each time, removing it takes effect on the next request.
bool SandboxMarketplace::sessionLive(const TokenClaims &claims) const
{
    const auto session = m_sessions.constFind(claims.session);
    return session != m_sessions.constEnd() && session->userId == claims.userId && session->endsAt > now();
}

// Null for an unknown id. The pointer leads into m_accounts, so it must not be kept beyond the
// request: loadSeed empties that map.
const SandboxMarketplace::Account *SandboxMarketplace::account(qint64 id) const
{
    const auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : &it->second;
}

// Last step of a sign-in, called once the caller has proved who they are; it checks nothing
// itself. It opens a session, issues both tokens and tells the account's streams about it.
HttpReply SandboxMarketplace::signedIn(const Account &owner)
{
    // A fresh id for each sign-in, so one account can be signed in on several devices, and logging
    // out on one leaves the others alone.
    const QString session = randomHex(16);
    const qint64 issued = now();
    const qint64 ends = issued + m_options.sessionLifetimeSecs;
    m_sessions.insert(session, {owner.id, ends});
    // Limited to the session's end, in case the options give access tokens a longer life than
    // sessions.
    const TokenClaims access{owner.id, owner.role,
                             session,  QStringLiteral("access"),
                             issued,   std::min(ends, issued + m_options.accessTokenLifetimeSecs)};
    TokenClaims refresh = access;
    refresh.kind = QStringLiteral("refresh");
    refresh.expiresAt = ends;

    const Json result = loginResult(owner, access, refresh, "Login successful");
    Q_EMIT logLine(QStringLiteral("  %1 signed in").arg(owner.username));

    Json event = Json::object();
    event["userId"] = owner.id;
    event["username"] = owner.username.toStdString();
    event["message"] = "New sign-in to your account";
    event["timestamp"] = isoTime(issued);
    // Reaches the streams the account already has open elsewhere. If there are none it is queued,
    // and the new client gets it when it opens its own stream.
    pushEvent(owner.id, QStringLiteral("USER_LOGIN"), std::move(event));
    return jsonReply(result);
}

// The answer of every sign-in road and of a refresh: the token pair, their times and the account.
Json SandboxMarketplace::loginResult(const Account &owner, const TokenClaims &access, const TokenClaims &refresh,
                                     const char *message) const
{
    // The caller has to set kinds and end times beforehand; the claims are signed here as they
    // come.
    Json result = Json::object();
    result["success"] = true;
    result["message"] = message;
    result["token"] = m_signer.issue(access).toStdString();
    result["refreshToken"] = m_signer.issue(refresh).toStdString();
    result["tokenIssuedAt"] = isoTime(access.issuedAt);
    result["tokenExpiration"] = isoTime(access.expiresAt);
    result["refreshTokenExpiration"] = isoTime(refresh.expiresAt);
    result["userId"] = owner.id;
    result["username"] = owner.username.toStdString();
    // Tested first because an absent member of a const object must not be read with brackets.
    // Accounts without a home page get an answer without the member.
    if (owner.user.contains("defaultHomePage"))
        result["defaultHomePage"] = owner.user["defaultHomePage"];
    result["userInfo"] = withOrigin(owner.user);
    return result;
}

// Image and chat file paths of the seed ("/images/...", "/files/...") become addresses on this server, also inside
// JSON texts.
Json SandboxMarketplace::withOrigin(Json value) const
{
    // Works on the copy it was given, so stored data keeps its short paths and stays valid if the
    // port changes.
    const std::string prefix = origin().toStdString();
    // A list of nodes still to visit takes the place of recursion. The pointers stay good because
    // only texts are changed; no object or list gains or loses members on the way.
    std::vector<Json *> pending{&value};
    while (!pending.empty()) {
        Json *node = pending.back();
        pending.pop_back();
        if (node->is_structured()) {
            for (Json &child : *node)
                pending.push_back(&child);
        } else if (node->is_string()) {
            std::string &text = node->get_ref<std::string &>();
            // A text that is a path as a whole simply gets the origin in front: "/images/a.png"
            // becomes the full address.
            if (text.starts_with("/images/") || text.starts_with("/files/")) {
                text.insert(0, prefix);
            } else {
                // Any other text may itself hold JSON, such as a message with a picture in it, so
                // paths are looked for right after a quotation mark. A path in the middle of
                // ordinary prose is left alone.
                for (const char *quoted : {"\"/images/", "\"/files/"}) {
                    // The origin goes in behind the quotation mark. The search resumes at the
                    // slash of the path just handled, past the inserted text, so the loop moves
                    // forward at each hit.
                    for (std::size_t at = text.find(quoted); at != std::string::npos;
                         at = text.find(quoted, at + prefix.size() + 1))
                        text.insert(at + 1, prefix);
                }
            }
        }
    }
    return value;
}

// Sends an event to all open streams of a user, or queues it when there are none. An event sent to
// one stream is not queued for the user's others that open later.
void SandboxMarketplace::pushEvent(qint64 userId, const QString &type, Json data)
{
    data["type"] = type.toStdString();
    // One count for all users, so the numbers a single user sees rise but may have gaps.
    data["eventId"] = m_nextEventId++;
    // Built once, so the streams and the queue all hold the same bytes, event id included.
    const QByteArray frame = http::eventFrame(type.toUtf8(), QByteArray::fromStdString(api::dumpJson(data)));
    const QList<int> streams = streamsOf(userId);
    for (int id : streams)
        m_http.pushToStream(id, frame);
    const bool sent = !streams.isEmpty();
    if (!sent) {
        QList<QueuedEvent> &queue = m_queuedEvents[userId];
        const auto callId = data.find("callId");
        // Only call events are queued with their call id, so that dropQueuedCallEvents can find
        // them; the others get an empty one.
        queue.append({frame, type.startsWith(u"WEBRTC_") && callId != data.end() && callId->is_string()
                                 ? QString::fromStdString(callId->get<std::string>())
                                 : QString()});
        // The oldest go first: the 51st event pushes out the first.
        while (queue.size() > kMaxQueuedEvents)
            queue.removeFirst();
    }
    Q_EMIT logLine(QStringLiteral("  event %1 for user %2 %3")
                       .arg(type)
                       .arg(userId)
                       .arg(sent ? QStringLiteral("sent") : QStringLiteral("queued")));
}

int SandboxMarketplace::openStreamCount() const
{
    return static_cast<int>(m_streams.size());
}

// Registers a stream under its user and session and sends what was waiting. The token is checked
// again because the session may have ended since connectStream allowed the request.
void SandboxMarketplace::streamOpened(int id)
{
    const std::optional<TokenClaims> claims = bearer(m_http.streamRequest(id));
    if (!claims) {
        // Closed before it was registered, so streamClosed finds no entry and logs nothing.
        m_http.closeStream(id);
        return;
    }
    // Has to come before sendQueued, which finds the new stream through m_streams. The session is
    // kept so that logout can close the streams that belong to it.
    m_streams[id] = {claims->userId, claims->session};
    Q_EMIT logLine(QStringLiteral("  event stream %1 open for user %2").arg(id).arg(claims->userId));
    sendQueued(claims->userId);
}

void SandboxMarketplace::streamClosed(int id)
{
    // The server may report the end of a stream that was never registered; then nothing is erased
    // and no line is written.
    if (m_streams.erase(id) > 0)
        Q_EMIT logLine(QStringLiteral("  event stream %1 closed").arg(id));
}

void SandboxMarketplace::sendQueued(qint64 userId)
{
    // The queue is copied out and erased before sending, so a waiting event is sent once, even if
    // another stream opens for the user meanwhile.
    const QList<QueuedEvent> queue = m_queuedEvents.contains(userId) ? m_queuedEvents[userId] : QList<QueuedEvent>();
    m_queuedEvents.erase(userId);
    for (const QueuedEvent &event : queue) {
        // Asked again for each event, because a failed write may have ended a stream after the
        // last one.
        for (int id : streamsOf(userId))
            m_http.pushToStream(id, event.frame);
    }
}

// A user who comes online after a call is over must not ring for it, nor take it for their own.
void SandboxMarketplace::dropQueuedCallEvents(const QString &callId)
{
    // All users' queues are searched, as a call has more than one side. The id must not be empty:
    // events that have nothing to do with calls are queued with an empty one and would be thrown
    // out too.
    for (auto &[userId, queue] : m_queuedEvents)
        queue.removeIf([&callId](const QueuedEvent &event) { return event.callId == callId; });
}

void SandboxMarketplace::heartbeat()
{
    // The ids are copied because m_streams may change during the sending; each is then looked up
    // again, and one that is gone is passed over.
    QList<int> streams;
    for (const auto &stream : m_streams)
        streams << stream.first;
    // A failed write may end a stream while this runs.
    for (int id : std::as_const(streams)) {
        const auto stream = m_streams.find(id);
        if (stream == m_streams.end())
            continue;
        // Each user's frame carries that user's call, so no heartbeat ends a call that is still up.
        Json data = callHeartbeat(stream->second.first);
        data["type"] = "HEARTBEAT";
        data["timestamp"] = isoTime(now());
        // Sent straight to the stream and not through pushEvent, so heartbeats use up no event
        // ids, are never queued and do not fill the log.
        m_http.pushToStream(id, http::eventFrame("HEARTBEAT", QByteArray::fromStdString(api::dumpJson(data))));
    }
}

// A user may have several streams, one for each client that is connected, and gets an empty list
// when none is open.
QList<int> SandboxMarketplace::streamsOf(qint64 userId) const
{
    QList<int> ids;
    for (const auto &[id, owner] : m_streams) {
        if (owner.first == userId)
            ids << id;
    }
    return ids;
}

// Seconds since the epoch, from the clock in the options if one is set. Tokens, sessions, codes
// and attempt windows all go by it, so a test can let them run out without waiting. The heartbeat
// and the end of a hold run on Qt's timers and do not follow that clock.
qint64 SandboxMarketplace::now() const
{
    return m_options.now ? m_options.now() : QDateTime::currentSecsSinceEpoch();
}

} // namespace porlu::sandbox
