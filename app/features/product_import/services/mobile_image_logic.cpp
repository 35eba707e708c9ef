/*
 * Fetches the external images named by imported products, keeps them in memory within a limit, and
 * uploads them so that the products point to the uploaded copies. downloadAllImages() fills
 * m_memory; uploadExternalImages() takes images from there and fetches the ones that are missing.
 * Both go through fetchImage(), which bounds the size of each answer while it arrives. Every
 * coroutine keeps a copy of m_alive and checks it after a suspension before touching a member,
 * since the object may be gone by then. m_downloadRun marks the current download run, and a run
 * that finds another number there stops.
 */
#include "features/product_import/services/mobile_image_logic.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/services/file_upload_service.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace porlu::features::product_import {

using api::ProductCreateParam;

namespace {

const core::Logger &imageLogicLog()
{
    return core::LoggerConfig::getLogger(QStringLiteral("MobileImageLogic"));
}

// Marks the replies of a download run, which stopDownloads() aborts; the upload's own fetches carry 0.
constexpr char kImageRunProperty[] = "porluImageRun";

// Shared by the signal handlers of one reply and the coroutine waiting for it, so it lives as long
// as any of them needs it.
struct ImageFetchState {
    QByteArray bytes;
    bool tooLarge = false;
};

// Keeps what arrived, and gives up on the answer once it outgrows its room.
void takeImageChunk(QNetworkReply *reply, ImageFetchState &state, qint64 maxBytes)
{
    // An aborted reply is closed and must not be read; once tooLarge is set, further data is of no
    // interest.
    if (state.tooLarge || !reply->isOpen())
        return;
    state.bytes += reply->readAll();
    // Exactly maxBytes is still accepted. The check follows each chunk, so what is held exceeds
    // the room by one chunk at most, and only until it is dropped.
    if (state.bytes.size() > maxBytes) {
        // Set before abort(), which emits finished while it runs; whoever is resumed by that must
        // already find the reason.
        state.tooLarge = true;
        state.bytes = QByteArray();
        reply->abort();
    }
}

QString imageProgressTag(int index, int total)
{
    return QStringLiteral("[%1/%2]").arg(index).arg(total);
}

} // namespace

// m_alive is a shared flag rather than a plain member, so that a coroutine holding a copy can
// still read it after this object is destroyed.
MobileImageLogic::MobileImageLogic(core::FileUploadService *uploads, qint64 memoryLimit, int transferTimeoutMs)
    : m_uploads(uploads)
    , m_limit(memoryLimit)
    , m_timeoutMs(transferTimeoutMs)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_alive(std::make_shared<bool>(true))
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setTransferTimeout(transferTimeoutMs);
}

// The flag is cleared before the aborts because they complete the waiting fetches, which look at
// it when they resume. The replies are found as children of the network manager.
MobileImageLogic::~MobileImageLogic()
{
    *m_alive = false;
    // Every waiting fetch ends now, seeing that this object is gone.
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>())
        reply->abort();
}

// The size is the sum of the held images and must be reset together with them, or the room for
// later downloads would come out too small.
void MobileImageLogic::clearImageMemory()
{
    m_memory.clear();
    m_memorySize = 0;
}

void MobileImageLogic::stopDownloads()
{
    // The number changes before the aborts, so a resumed run already sees that it is no longer
    // current and does not move on to its next image.
    ++m_downloadRun;
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>()) {
        // Replies marked 0 belong to downloadImage(), which the upload uses, and go on
        // undisturbed.
        if (reply->property(kImageRunProperty).toULongLong() != 0)
            reply->abort();
    }
}

bool MobileImageLogic::isExternalImageUrl(const QString &entry)
{
    const QString trimmed = entry.trimmed();
    return trimmed.startsWith(u"http://") || trimmed.startsWith(u"https://");
}

// Gives each address once, trimmed, in the order of first appearance. The trimmed form is the key
// of m_memory and of the upload's replacements, so a lookup with a product's entry has to trim it
// first.
QStringList MobileImageLogic::externalImageUrls(const QList<ProductCreateParam> &products)
{
    QStringList urls;
    for (const ProductCreateParam &product : products) {
        for (const QString &entry : product.imageUrls) {
            if (!isExternalImageUrl(entry))
                continue;
            const QString trimmed = entry.trimmed();
            if (!urls.contains(trimmed))
                urls.append(trimmed);
        }
    }
    return urls;
}

// Takes the last part of the address's path as the name; the query does not belong to the path and
// is left out. When that gives nothing, a name is made from the current time.
QString MobileImageLogic::getImageFileName(const QString &url)
{
    // Strict mode makes a malformed address invalid instead of repairing it, which leads to the
    // made-up name below.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    QString segment;
    if (parsed.isValid()) {
        // The path is split while still encoded, so an encoded slash does not count as a
        // separator. From /shop/a%2Fb.png the last part is a%2Fb.png, decoded to a/b.png and then
        // turned into a_b.png below.
        const QString path = parsed.path(QUrl::FullyEncoded);
        segment = QUrl::fromPercentEncoding(path.section(u'/', -1).toUtf8());
        // A name, never a path.
        for (QChar &c : segment) {
            if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
                c = u'_';
        }
    }
    // A path that is empty or ends in a slash has no last part and falls through.
    if (!segment.trimmed().isEmpty())
        return segment;
    // The ending is searched anywhere in the address, query included, and jpg wins over png and
    // png over webp. An address with none of them gets jpg.
    const QString lower = url.toLower();
    QString extension = QStringLiteral("jpg");
    if (lower.contains(u".jpg") || lower.contains(u".jpeg"))
        extension = QStringLiteral("jpg");
    else if (lower.contains(u".png"))
        extension = QStringLiteral("png");
    else if (lower.contains(u".webp"))
        extension = QStringLiteral("webp");
    return QStringLiteral("image_%1.%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(extension);
}

QString MobileImageLogic::formatBytes(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes >= 1024 * 1024)
        return QString::number(double(bytes) / (1024 * 1024), 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1024, 'f', 2) + QStringLiteral(" KB");
}

QNetworkRequest MobileImageLogic::imageRequest(const QUrl &url, int transferTimeoutMs)
{
    QNetworkRequest request(url);
    // Redirects are followed from http to https but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A chain longer than this ends the request with an error, which counts as a failed fetch.
    request.setMaximumRedirectsAllowed(5);
    // Another host gets nothing of the seller: no cookies, no stored credentials.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(transferTimeoutMs);
    return request;
}

// Run 0 keeps this fetch out of reach of stopDownloads(). The caller gets the bytes; m_memory is
// neither read nor filled here.
QCoro::Task<ImageFetch> MobileImageLogic::downloadImage(QString url, qint64 maxBytes)
{
    return fetchImage(std::move(url), maxBytes, 0);
}

// Resolves to an ImageFetch on every path handled here: fetched with the bytes, tooLarge, or the
// default value when the address, the connection or the status is not acceptable.
QCoro::Task<ImageFetch> MobileImageLogic::fetchImage(QString url, qint64 maxBytes, quint64 run)
{
    // Copied while the object certainly exists; after the co_await, m_alive itself may no longer
    // be there to read.
    const std::shared_ptr<bool> alive = m_alive;
    imageLogicLog().info(QStringLiteral("下載圖片: ") + url);
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme();
    // Checked before any request is made, so only http and https addresses with a host reach the
    // network manager.
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty()) {
        imageLogicLog().warning(QStringLiteral("下載圖片時發生錯誤: ") + QStringLiteral("unsupported address"));
        co_return ImageFetch{};
    }
    QNetworkReply *reply = m_network->get(imageRequest(address, m_timeoutMs));
    // Set before the first suspension, so stopDownloads() can recognise the reply whenever it is
    // called.
    reply->setProperty(kImageRunProperty, run);
    auto state = std::make_shared<ImageFetchState>();
    core::Completer<bool> done;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, state, maxBytes] {
        // A declared length beyond the room ends the answer before its body.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A missing length header is no obstacle: takeImageChunk() then enforces the same bound on
        // what really arrives.
        if (!state->tooLarge && length.isValid() && length.toLongLong() > maxBytes) {
            state->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, state, maxBytes] { takeImageChunk(reply, *state, maxBytes); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [done]() mutable { done.complete(true); });
    // Covers a reply deleted before it finished. Without it the coroutine would wait for a signal
    // that can no longer come.
    QObject::connect(reply, &QObject::destroyed, [done]() mutable { done.complete(false); });
    // Turns null when the reply is deleted, which can still happen between the completion and the
    // moment this coroutine resumes.
    const QPointer<QNetworkReply> watched(reply);
    const bool finished = co_await done.value();
    // The resumption may come turns later, after this object and its replies are gone.
    if (!finished || !*alive || !watched)
        co_return ImageFetch{};
    reply->deleteLater();
    if (state->tooLarge)
        co_return ImageFetch{ImageFetch::Outcome::tooLarge, {}};
    // Collects data that arrived without a further readyRead; it can be what exceeds the bound,
    // hence the second check.
    takeImageChunk(reply, *state, maxBytes);
    if (state->tooLarge)
        co_return ImageFetch{ImageFetch::Outcome::tooLarge, {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the status attribute is missing and reads as 0. An error together
    // with status 200 means the transfer broke off after the header, so the bytes are incomplete
    // and are not used.
    if (status == 0 || (reply->error() != QNetworkReply::NoError && status == 200)) {
        imageLogicLog().warning(QStringLiteral("下載圖片時發生錯誤: ") + reply->errorString());
        co_return ImageFetch{};
    }
    if (status != 200) {
        imageLogicLog().warning(QStringLiteral("下載圖片失敗，狀態碼: %1").arg(status));
        co_return ImageFetch{};
    }
    co_return ImageFetch{ImageFetch::Outcome::fetched, std::move(state->bytes)};
}

// Fetches the addresses one after another. A failed image is counted and skipped, and does not end
// the run.
QCoro::Task<> MobileImageLogic::downloadAllImages(QList<ProductCreateParam> products,
                                                  std::function<void(ImageDownloadProgress)> onProgress)
{
    const std::shared_ptr<bool> alive = m_alive;
    const core::Logger &log = imageLogicLog();
    log.info(QStringLiteral("開始下載所有圖片..."));
    const QStringList urls = externalImageUrls(products);
    // With nothing to fetch, the run number and the images already held stay as they are, and
    // onProgress is not called.
    if (urls.isEmpty()) {
        log.info(QStringLiteral("沒有需要下載的外部圖片"));
        co_return;
    }
    // Taking a new number also retires an earlier run that is still waiting: it sees the
    // difference when it resumes and leaves without a final report.
    const quint64 run = ++m_downloadRun;
    const int total = int(urls.size());
    log.info(QStringLiteral("找到 %1 個外部圖片需要下載").arg(total));
    // Done after the run number changes and before the first fetch, so this run has the whole
    // limit to itself.
    clearImageMemory();
    // The reference is good for the whole run because onProgress is a parameter kept in the
    // coroutine frame.
    const auto report = [&onProgress](ImageDownloadProgress progress) {
        if (onProgress)
            onProgress(std::move(progress));
    };
    report({true, total, 0, std::nullopt});
    int succeeded = 0;
    int failed = 0;
    for (int index = 1; index <= total; ++index) {
        const QString &url = urls.at(index - 1);
        const QString tag = imageProgressTag(index, total);
        report({true, total, index, url});
        // Each image may take only what the earlier ones left: with a limit of 100 MB and 70 MB
        // held, the next may have 30 MB. An image that does not fit is skipped, and a smaller one
        // after it can still be kept.
        const qint64 room = std::max<qint64>(0, m_limit - m_memorySize);
        auto fetched = co_await core::attempt(fetchImage(url, room, run));
        // The flag is tested first, because m_downloadRun is a member and must not be read once
        // the object is gone.
        if (!*alive || run != m_downloadRun)
            co_return;
        if (!fetched) {
            log.warning(LogText(QStringLiteral("%1 下載錯誤: %2, %3").arg(tag, url)).arg(fetched.describeForLog()));
            ++failed;
            continue;
        }
        switch (fetched->outcome) {
        case ImageFetch::Outcome::failed:
            log.warning(QStringLiteral("%1 無法下載: %2").arg(tag, url));
            ++failed;
            break;
        case ImageFetch::Outcome::tooLarge:
            log.warning(QStringLiteral("%1 圖片內存將超過限制，跳過: %2").arg(tag, url));
            ++failed;
            break;
        case ImageFetch::Outcome::fetched: {
            // Read before the bytes are moved away. The addresses are unique and the memory was
            // cleared at the start, so an insert replaces nothing and the sum stays right.
            const qint64 size = fetched->bytes.size();
            m_memory.insert(url, std::move(fetched->bytes));
            m_memorySize += size;
            log.info(
                QStringLiteral("%1 下載成功，大小: %2，總: %3").arg(tag, formatBytes(size), formatBytes(m_memorySize)));
            ++succeeded;
            break;
        }
        }
    }
    log.info(QStringLiteral("圖片下載完成：成功 %1 張，失敗 %2 張").arg(succeeded).arg(failed));
    // The last report carries false and no address, which tells the listener that the run is over.
    report({false, total, 0, std::nullopt});
}

// Uploads one image at a time and changes the products only after the last one. If the object goes
// while a fetch or an upload is awaited, the products keep their entries.
QCoro::Task<> MobileImageLogic::uploadExternalImages(std::shared_ptr<QList<ProductCreateParam>> products,
                                                     std::function<void(ImageUploadProgress)> onProgress)
{
    if (!products)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    const core::Logger &log = imageLogicLog();
    log.info(QStringLiteral("開始上傳外部圖片..."));
    const QStringList urls = externalImageUrls(*products);
    if (urls.isEmpty()) {
        log.info(QStringLiteral("沒有需要上傳的外部圖片"));
        co_return;
    }
    // Each address first stands for itself, so an image that cannot be fetched or uploaded keeps
    // its external address in the products.
    QHash<QString, QString> replacements;
    for (const QString &url : urls)
        replacements.insert(url, url);
    const int total = int(urls.size());
    log.info(QStringLiteral("找到 %1 個外部圖片需要上傳").arg(total));
    const auto report = [&onProgress](ImageUploadProgress progress) {
        if (onProgress)
            onProgress(std::move(progress));
    };
    report({total, 0, std::nullopt});
    const QString description = l10n::catalogue().productImportUploadDescription();
    int succeeded = 0;
    int failed = 0;
    for (int index = 1; index <= total; ++index) {
        const QString &url = urls.at(index - 1);
        const QString tag = imageProgressTag(index, total);
        report({total, index, url});
        QByteArray bytes;
        // An image from an earlier download run is used without another request. Ones that were
        // skipped or failed there are fetched now, under the upload's own size limit rather than
        // the memory limit.
        if (const auto held = m_memory.constFind(url); held != m_memory.cend()) {
            log.info(QStringLiteral("%1 使用已下載的圖片: %2").arg(tag, url));
            bytes = *held;
        } else {
            log.info(QStringLiteral("%1 下載圖片: %2").arg(tag, url));
            // The upload refuses a file beyond its limit, so nothing larger is worth holding.
            auto fetched = co_await core::attempt(downloadImage(url, core::FileUploadService::kMaxFileSize));
            // Checked before the result is looked at, since the following steps use m_uploads and,
            // in the next round, m_memory.
            if (!*alive)
                co_return;
            if (!fetched || fetched->outcome != ImageFetch::Outcome::fetched) {
                log.warning(QStringLiteral("%1 無法下載: %2").arg(tag, url));
                ++failed;
                continue;
            }
            bytes = std::move(fetched->bytes);
        }
        const QString name = getImageFileName(url);
        log.info(QStringLiteral("%1 開始上傳: %2 (URL: %3)").arg(tag, name, url));
        // Without a service each image is counted as failed and the loop goes on, so the final
        // report and the rewriting still take place.
        if (!m_uploads) {
            log.warning(QStringLiteral("%1 處理圖片錯誤: %2, %3").arg(tag, url, QStringLiteral("no upload service")));
            ++failed;
            continue;
        }
        QList<core::UploadSource> files;
        files.append(core::UploadSource::fromBytes(name, std::move(bytes)));
        auto uploaded = co_await core::attempt(m_uploads->uploadProductImages(description, std::move(files)));
        if (!*alive)
            co_return;
        if (!uploaded) {
            log.warning(
                LogText(QStringLiteral("%1 處理圖片錯誤: %2, %3").arg(tag, url)).arg(uploaded.describeForLog()));
            ++failed;
            continue;
        }
        // Both are required, because a count without an address gives nothing to put into the
        // products. Only one file was sent, so the first address is the one for this image.
        if (uploaded->successCount > 0 && !uploaded->urls.isEmpty()) {
            replacements.insert(url, uploaded->urls.first());
            log.info(QStringLiteral("%1 上傳成功: %2 -> %3").arg(tag, url, uploaded->urls.first()));
            ++succeeded;
        } else {
            log.warning(QStringLiteral("%1 上傳失敗: %2").arg(tag, url));
            ++failed;
        }
    }
    report({total, 0, std::nullopt});
    log.info(QStringLiteral("圖片上傳完成：成功 %1 張，失敗 %2 張").arg(succeeded).arg(failed));
    // Works on the products as they are now, not as they were at the start. An entry added in the
    // meantime is missing from the replacements and is kept as written.
    for (ProductCreateParam &product : *products) {
        api::TextSet rewritten;
        for (const QString &entry : product.imageUrls) {
            // Looked up in trimmed form, as the keys were made. An external entry with spaces
            // around it whose upload failed therefore comes back without the spaces.
            const auto mapped = replacements.constFind(entry.trimmed());
            rewritten.insert(mapped != replacements.cend() ? *mapped : entry);
        }
        // Replaced only after the loop, which is still reading the old entries.
        product.imageUrls = rewritten;
    }
}

} // namespace porlu::features::product_import
