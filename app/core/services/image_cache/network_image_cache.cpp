/*
 * Delivers pictures by address from decoded images in memory, then from files on disk, then from
 * the network, filling the faster layers on the way back. load answers from memory or joins a
 * running load of the same key; otherwise loadUncached tries the disk store and then fetchShared,
 * which merges downloads of one address. Decoding and re-encoding run on a worker pool, while the
 * maps, the list of recent images and the store are used by the coroutines themselves without
 * locks. Records of running work are removed before their waiters are woken, so a failure is not
 * remembered and the next caller tries again.
 */
#include "core/services/image_cache/network_image_cache.h"

#include "core/async/completer.h"
#include "core/services/image_cache/own_file_session.h"
#include "porlu/api/reply_wait.h"
#include "porlu/api/worker_pool.h"

#include <QCoroFuture>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace porlu::core {

// ---- disk store ----

DiskImageStore::DiskImageStore(QString cacheKey, qint64 stalePeriodSecs, int maxObjects, QString baseDirectory)
    : m_cacheKey(std::move(cacheKey))
    , m_stalePeriodSecs(stalePeriodSecs)
    , m_maxObjects(maxObjects)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    if (baseDirectory.isEmpty())
        baseDirectory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The cache key names a folder of its own, so trimming or clearing one store leaves stores
    // with other keys alone.
    m_directory = QDir(baseDirectory).filePath(m_cacheKey);
}

// The hash gives a name of fixed length with no characters from the address. The suffix says
// nothing about the picture format; it is what listing and trimming select by.
QString DiskImageStore::fileNameFor(const QString &url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex()) + u".img"_qs;
}

QString DiskImageStore::pathFor(const QString &url) const
{
    return QDir(m_directory).filePath(fileNameFor(url));
}

std::optional<QByteArray> DiskImageStore::read(const QString &url) const
{
    const QString path = pathFor(url);
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Age is measured from the modification time that write sets by the same clock. With a period
    // of 60, a file 59 seconds old is served and one 60 seconds old is not. A stale file stays on
    // disk until it is overwritten or trimmed.
    if (info.lastModified().toUTC().secsTo(m_clock()) >= m_stalePeriodSecs)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool DiskImageStore::write(const QString &url, const QByteArray &bytes)
{
    if (!QDir().mkpath(m_directory))
        return false;
    // Written beside and renamed into place, so a reader never sees half a picture; not synced to the disk
    // (as QSaveFile would): a lost cache file is fetched again, and a sync per picture stalls the feed.
    const QString path = pathFor(url);
    // The name ends in .part, so an unfinished file does not match *.img and is neither counted
    // nor trimmed.
    const QString part = path + u".part"_qs;
    {
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            file.remove();
            return false;
        }
        // Set after the flush, since writing buffered data later would replace this time with the
        // system's. The block then closes the file before it is renamed.
        file.setFileTime(m_clock(), QFileDevice::FileModificationTime);
    }
    // QFile::rename refuses to replace an existing file. A reader arriving between the two steps
    // finds nothing and treats it as a miss.
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return false;
    }
    trim(fileNameFor(url));
    return true;
}

int DiskImageStore::fileCount() const
{
    return static_cast<int>(QDir(m_directory).entryList({u"*.img"_qs}, QDir::Files).size());
}

// Keeps the newest files up to the limit. The folder is listed again every so many writes, in case another
// instance of the program writes to it too.
void DiskImageStore::trim(const QString &written)
{
    constexpr int kWritesBetweenListings = 64;
    // The list runs from oldest to newest. It is rebuilt on the first write and on every 64th one
    // after a listing; the file just written is then already in it and is not appended.
    if (!m_byAge || ++m_writesSinceListing >= kWritesBetweenListings) {
        m_byAge.emplace();
        m_writesSinceListing = 0;
        const QFileInfoList files = QDir(m_directory).entryInfoList({u"*.img"_qs}, QDir::Files, QDir::Time);
        for (auto it = files.crbegin(); it != files.crend(); ++it) // newest first in the listing
            m_byAge->append(it->fileName());
    } else {
        // Removing the name first moves a rewritten file to the end instead of counting it twice.
        // With a limit of 2 and [a, b], writing a gives [b, a], and writing c then deletes b.
        // Reading a file does not change its place.
        m_byAge->removeOne(written);
        m_byAge->append(written);
    }
    const QDir folder(m_directory);
    while (m_byAge->size() > m_maxObjects)
        QFile::remove(folder.filePath(m_byAge->takeFirst()));
}

void DiskImageStore::clear()
{
    QDir(m_directory).removeRecursively();
    // The names listed no longer exist; dropping them makes the next write list the folder afresh.
    m_byAge.reset();
}

namespace {

// Decoding a picture, and scaling and encoding it for the disk, take milliseconds each: a page of cards doing
// that on the UI thread misses frames. The work runs on the pool and the coroutine resumes with its result.
template<typename Work>
QFuture<std::invoke_result_t<Work>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // QPromise can only be moved, so holding it through a shared pointer lets the pool's task stay
    // copyable.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    api::workerPool().start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// A null image means the bytes could not be decoded. The stored bytes stay empty when there is no
// disk store.
struct Fetched {
    QImage image;
    QByteArray stored;
};

// Plain functions, not lambdas inside the coroutines: g++ 12 mishandles temporaries in a co_await expression.
QFuture<QImage> decodeOnWorker(QByteArray bytes, int decodeWidth)
{
    // The bytes are captured by value, so the work does not depend on the caller's frame;
    // QByteArray shares its data, so this is no deep copy.
    return onWorker([bytes, decodeWidth] { return NetworkImageCache::decode(bytes, decodeWidth); });
}

// The picture for memory and, unless diskWidth is negative, the bytes for the disk store.
QFuture<Fetched> prepareOnWorker(QByteArray bytes, int decodeWidth, int diskWidth)
{
    return onWorker([bytes, decodeWidth, diskWidth] {
        Fetched out;
        // The full decode both proves that the bytes are a picture and serves as the source for
        // scaling.
        const QImage full = NetworkImageCache::decode(bytes, 0);
        if (full.isNull())
            return out;
        if (diskWidth >= 0) {
            out.stored = bytes;
            // A width of 0 keeps the original bytes, and so does a picture that is already narrow
            // enough. A picture 2000 wide with disk width 800 and decode width 400 is stored at
            // 800 and returned at 400.
            if (diskWidth > 0 && full.width() > diskWidth) {
                out.stored.clear();
                QBuffer buffer(&out.stored);
                buffer.open(QIODevice::WriteOnly);
                // PNG is used where there is an alpha channel, because JPEG would lose the
                // transparency.
                full.scaledToWidth(diskWidth, Qt::SmoothTransformation)
                    .save(&buffer, full.hasAlphaChannel() ? "PNG" : "JPEG", 90);
            }
        }
        out.image =
            (decodeWidth > 0 && full.width() > decodeWidth) ? NetworkImageCache::decode(bytes, decodeWidth) : full;
        return out;
    });
}

} // namespace

// ---- memory cache and loader ----

struct NetworkImageCache::Pending {
    // Either bytes or failure is set before done completes, so a waiter that finds no failure can
    // read the bytes.
    std::optional<QByteArray> bytes;
    std::optional<LogText> failure;
    Completer<bool> done;
};

struct NetworkImageCache::Decoding {
    QImage image;
    std::optional<LogText> failure;
    Completer<bool> done;
};

// Never deleted, so the network manager is not torn down during static destruction, when the
// application object may already be gone.
NetworkImageCache &NetworkImageCache::instance()
{
    static NetworkImageCache *cache = new NetworkImageCache; // lives for the process
    return *cache;
}

NetworkImageCache::NetworkImageCache(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{}

NetworkImageCache::~NetworkImageCache() = default;

// Also serves as the eviction step: insert calls it with the current limits. Images leave from the
// back, least recently used first, until both limits hold. Zero entries turns the memory cache
// off.
void NetworkImageCache::setMemoryLimits(int maxEntries, qint64 maxBytes)
{
    m_maxEntries = qMax(0, maxEntries);
    m_maxBytes = qMax<qint64>(0, maxBytes);
    while (!m_lru.empty() && (static_cast<int>(m_lru.size()) > m_maxEntries || m_bytes > m_maxBytes)) {
        // Cost and key are read from the entry, so both must be used before pop_back destroys it.
        m_bytes -= m_lru.back().cost;
        m_index.erase(m_lru.back().key);
        m_lru.pop_back();
    }
}

// Loads still running are not stopped and insert their picture when they finish.
void NetworkImageCache::clearMemory()
{
    m_lru.clear();
    m_index.clear();
    m_bytes = 0;
}

// The same address at widths 200 and 400 makes two entries, since each holds a differently scaled
// image.
QString NetworkImageCache::memoryKey(const QString &url, int decodeWidth)
{
    return QString::number(decodeWidth) + u"|"_qs + url;
}

void NetworkImageCache::insert(const QString &key, const QImage &image)
{
    const qint64 cost = image.sizeInBytes();
    // An older image under this key is taken out together with its cost, which keeps m_bytes equal
    // to the sum of the entries.
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_bytes -= it->second->cost;
        m_lru.erase(it->second);
        m_index.erase(it);
    }
    // An image larger than the whole budget is not kept; adding it would push out everything else
    // and then itself.
    if (cost > m_maxBytes || m_maxEntries == 0)
        return;
    m_lru.push_front(Entry{key, image, cost});
    m_index[key] = m_lru.begin();
    m_bytes += cost;
    setMemoryLimits(m_maxEntries, m_maxBytes);
}

std::optional<QImage> NetworkImageCache::peek(const QString &url, int decodeWidth)
{
    const auto it = m_index.find(memoryKey(url, decodeWidth));
    if (it == m_index.end())
        return std::nullopt;
    // Marks the image as most recently used. splice moves the node without invalidating iterators,
    // so the index needs no update.
    m_lru.splice(m_lru.begin(), m_lru, it->second);
    return it->second->image;
}

// Scales while reading and never enlarges. A 1600 by 900 picture at width 400 becomes 400 by 225;
// a 4000 by 1 strip would round to height 0 and is held at 1. Unreadable bytes give a null image,
// which callers must test for.
QImage NetworkImageCache::decode(const QByteArray &bytes, int decodeWidth)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (decodeWidth > 0 && size.isValid() && size.width() > decodeWidth) {
        const int height = qMax(1, qRound(size.height() * (decodeWidth / static_cast<double>(size.width()))));
        reader.setScaledSize(QSize(decodeWidth, height));
    }
    return reader.read();
}

QCoro::Task<QByteArray> NetworkImageCache::download(QString url, QMap<QByteArray, QByteArray> headers)
{
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != u"http"_qs && address.scheme() != u"https"_qs))
        throw ImageLoadError(u"Not an image address: "_qs + url);
    QNetworkRequest request(address);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // Images never carry credentials, whatever the caller passes.
        if (it.key().compare("Authorization", Qt::CaseInsensitive) == 0
            || it.key().compare("Cookie", Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(it.key(), it.value());
    }
    // Save the program's own file host, which gets the session for a file that is not public, and follows it
    // nowhere else.
    const std::optional<QByteArray> session = OwnFileSession::authorizationFor(address);
    if (session)
        request.setRawHeader("Authorization", *session);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, session ? QNetworkRequest::SameOriginRedirectPolicy
                                                                           : QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    ++m_networkRequests;
    api::LaterOwned<QNetworkReply> reply(m_network->get(request));
    QNetworkReply *raw = reply.get();
    // Counts bytes as they arrive, so the cap also holds when the server declares no length. The
    // abort ends the wait below with an error on the reply.
    connect(raw, &QNetworkReply::downloadProgress, raw, [raw](qint64 received, qint64) {
        if (received > kMaxDownloadBytes)
            raw->abort();
    });
    if (co_await api::waitForReply(raw) == api::ReplyEnd::gone) {
        reply.release();
        throw ImageLoadError(u"Image request aborted: "_qs + url);
    }
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status alone is not enough: a transfer aborted midway can still carry the 200 of its
    // headers.
    if (raw->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        throw ImageLoadError(u"Image request failed (%1): %2"_qs.arg(status).arg(raw->errorString()));
    QByteArray bytes = raw->readAll();
    co_return bytes;
}

// Shared by address alone, so loads at widths 200 and 400 use one download. The headers sent are
// those of the caller that started it.
QCoro::Task<QByteArray> NetworkImageCache::fetchShared(QString url, QMap<QByteArray, QByteArray> headers)
{
    std::shared_ptr<Pending> pending = m_pending.value(url);
    if (pending) {
        // Someone else is fetching this address: share that answer.
        co_await pending->done.value();
    } else {
        pending = std::make_shared<Pending>();
        m_pending.insert(url, pending);
        // The failure is recorded instead of escaping at once; otherwise the entry would stay in
        // the map and its waiters would never be woken.
        try {
            QByteArray bytes = co_await download(url, headers);
            pending->bytes = bytes;
        } catch (const std::exception &error) {
            pending->failure = logTextOf(error);
        }
        // Removed before the waiters are woken, so one that asks again starts a new fetch instead
        // of joining a finished one.
        m_pending.remove(url);
        pending->done.complete(true);
    }
    if (pending->failure)
        throw ImageLoadError(*pending->failure);
    QByteArray result = *pending->bytes;
    co_return result;
}

// Callers with the same address and decode width share one run; whoever joins gets the result of
// the first caller's headers, disk width and store.
QCoro::Task<QImage> NetworkImageCache::load(QString url, QMap<QByteArray, QByteArray> headers, int decodeWidth,
                                            int diskWidth, DiskImageStore *store)
{
    const QString key = memoryKey(url, decodeWidth);
    if (auto cached = peek(url, decodeWidth)) {
        ++m_memoryHits;
        QImage image = *cached;
        co_return image;
    }
    // The download is shared only until its bytes arrive; decoding and storing them take longer under load, and a
    // card scrolled back into view meanwhile would otherwise find neither the picture nor a request and ask again.
    std::shared_ptr<Decoding> running = m_decoding.value(key);
    if (running) {
        co_await running->done.value();
    } else {
        running = std::make_shared<Decoding>();
        m_decoding.insert(key, running);
        try {
            running->image = co_await loadUncached(url, headers, decodeWidth, diskWidth, store);
        } catch (const std::exception &error) {
            running->failure = logTextOf(error);
        }
        m_decoding.remove(key);
        running->done.complete(true);
    }
    if (running->failure)
        throw ImageLoadError(*running->failure);
    QImage image = running->image;
    co_return image;
}

// The store is used again after the awaits, so it must outlive the load. Files are kept by address
// only: if one was stored 800 wide, a later request for 1200 gets the 800 wide picture while that
// file is fresh.
QCoro::Task<QImage> NetworkImageCache::loadUncached(QString url, QMap<QByteArray, QByteArray> headers, int decodeWidth,
                                                    int diskWidth, DiskImageStore *store)
{
    const QString key = memoryKey(url, decodeWidth);
    if (store) {
        if (std::optional<QByteArray> bytes = store->read(url)) {
            QFuture<QImage> decoding = decodeOnWorker(*bytes, decodeWidth);
            QImage image = co_await decoding;
            // A damaged file is not an error: the load goes on to the network, and the new bytes
            // replace it.
            if (!image.isNull()) {
                ++m_diskHits;
                insert(key, image);
                co_return image;
            }
        }
    }
    QByteArray bytes = co_await fetchShared(url, headers);
    // Without a store, -1 asks for no disk bytes. With one, a negative width is raised to 0, which
    // keeps the original bytes.
    QFuture<Fetched> preparing = prepareOnWorker(bytes, decodeWidth, store ? std::max(diskWidth, 0) : -1);
    Fetched fetched = co_await preparing;
    // Tested before the store is written, so an error page sent with status 200 does not end up on
    // disk as a picture.
    if (fetched.image.isNull())
        throw ImageLoadError(u"Not an image: "_qs + url);
    // The result is ignored because a failed write only costs another download later.
    if (store)
        store->write(url, fetched.stored);
    QImage image = std::move(fetched.image);
    insert(key, image);
    co_return image;
}

} // namespace porlu::core
