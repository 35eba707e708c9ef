// The network image cache against the fake server, the object-storage headers, favourites and the
// product-list cache.
#include "core/services/favorite_service.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/services/image_cache/oracle_image_service.h"
#include "core/services/image_cache/own_file_session.h"
#include "core/services/image_cache/product_image_cache_service.h"
#include "core/services/key_value_store.h"
#include "core/services/product_list_cache.h"
#include "porlu/api/worker_pool.h"
#include "porlu/config/service_settings.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <utility>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

namespace {
// Builds a real PNG in memory, so the cache's own decoder has something to work on. The tests tell
// pictures apart by their size; the single colour only keeps them small.
QByteArray pngOf(int width, int height, QColor colour = Qt::blue)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

CannedReply imageReply(const QByteArray &bytes)
{
    CannedReply reply;
    reply.body = bytes;
    reply.contentType = "image/png";
    return reply;
}

// The address and the headers are taken by value because a coroutine keeps its parameters in its
// own frame, where they last across the wait. The cache and the store are plain pointers, so the
// caller has to keep both alive until the task has ended.
QCoro::Task<QImage> loadOnce(NetworkImageCache *cache, QString url, QMap<QByteArray, QByteArray> headers, int decode,
                             int disk, DiskImageStore *store)
{
    QImage image = co_await cache->load(url, headers, decode, disk, store);
    co_return image;
}

QCoro::Task<QList<QImage>> loadTwiceAtOnce(NetworkImageCache *cache, QString url, DiskImageStore *store)
{
    // Both loads are called before the first co_await. A QCoro task starts running when it is
    // called, so the second load begins while the first is still under way; waiting in between
    // would run them one after the other and test only the memory cache.
    QCoro::Task<QImage> first = cache->load(url, {}, 0, 0, store);
    QCoro::Task<QImage> second = cache->load(url, {}, 0, 0, store);
    QImage a = co_await first;
    QImage b = co_await second;
    QList<QImage> both{a, b};
    co_return both;
}

// Takes loads that are already running, so a test can decide what happens between the two starts.
// Tasks can be moved but not copied, hence the std::move here and at the call.
QCoro::Task<QList<QImage>> bothOf(QCoro::Task<QImage> first, QCoro::Task<QImage> second)
{
    QImage a = co_await std::move(first);
    QImage b = co_await std::move(second);
    QList<QImage> both{a, b};
    co_return both;
}

// Every worker of the program's pool busy until release() (or 20 s, which counts as outwaited): a decode queued
// meanwhile waits. Shared with the workers, so one still waking from its wait never meets a semaphore that has gone.
class HeldWorkers
{
public:
    // Starts one job for each thread the pool may use, and each waits for a permit from a
    // semaphore that starts with none. With four threads, four jobs hold them all until release()
    // hands out four permits. This counts on the pool being idle at the start; otherwise some of
    // the jobs would queue.
    HeldWorkers()
        : m_count(porlu::api::workerPool().maxThreadCount())
    {
        for (int i = 0; i < m_count; ++i) {
            porlu::api::workerPool().start([held = m_held, outwaited = m_outwaited] {
                if (!held->tryAcquire(1, 20000))
                    *outwaited = true;
            });
        }
    }
    // A failed check returns from the test early. Releasing here keeps the workers from staying
    // blocked until their wait of 20 seconds runs out.
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    void release()
    {
        // The exchange lets only the first call hand out permits, so the destructor adds nothing
        // after a test has already released the workers itself.
        if (!std::exchange(m_released, true))
            m_held->release(m_count);
    }
    bool outwaited() const { return *m_outwaited; }

private:
    int m_count;
    bool m_released = false;
    // Created by its initialiser before the constructor's body runs, so the jobs started there
    // copy a pointer that is already set. The flag below is atomic because the workers write it
    // while the test's thread reads it.
    std::shared_ptr<QSemaphore> m_held = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<bool>> m_outwaited = std::make_shared<std::atomic<bool>>(false);
};

porlu::api::Product uiImageCacheProduct(qint64 id, const QString &title)
{
    porlu::api::Product p;
    p.id = id;
    p.title = title;
    return p;
}
} // namespace

class TstUiImageCache : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with this object. Each test uses a path of
    // its own inside it, and the preset rows one for each row, so no test finds another's files.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void repeatedAddressFromMemoryThenDisk()
    {
        FakeMarketplaceServer server;
        server.on("GET", "/img/a.png", imageReply(pngOf(50, 40)));
        NetworkImageCache cache;
        // The arguments are the store's name, the age in seconds after which an entry is stale
        // (604800 is seven days), the largest number of files and the folder.
        DiskImageStore store(u"products"_qs, 604800, 220, m_dir.filePath(u"t1"_qs));
        const QString url = server.baseUrl() + u"/img/a.png"_qs;
        // The same address is loaded three times and has to come from a different place each time:
        // first the server, then memory, then the disk once memory has been cleared. The hit
        // counters tell the last two apart.
        auto first = porlu::test::runTask(loadOnce(&cache, url, {}, 0, 0, &store));
        QVERIFY(first.ok());
        QCOMPARE(first.value->size(), QSize(50, 40));
        QCOMPARE(server.requests().size(), 1);
        auto second = porlu::test::runTask(loadOnce(&cache, url, {}, 0, 0, &store));
        QVERIFY(second.ok());
        QCOMPARE(cache.memoryHitCount(), 1);
        cache.clearMemory(); // as after a restart
        auto third = porlu::test::runTask(loadOnce(&cache, url, {}, 0, 0, &store));
        QVERIFY(third.ok());
        QCOMPARE(third.value->size(), QSize(50, 40));
        QCOMPARE(cache.diskHitCount(), 1);
        QCOMPARE(server.requests().size(), 1); // never asked again
        // The file is named by the address's hash, nothing of the address shows in it.
        const QStringList files = QDir(store.directory()).entryList(QDir::Files);
        // Comparing the whole listing with a one-item list also shows that a single load leaves
        // exactly one file in the folder.
        QCOMPARE(files, QStringList{DiskImageStore::fileNameFor(url)});
        QVERIFY(QRegularExpression(u"^[0-9a-f]{64}\\.img$"_qs).match(files.first()).hasMatch());
    }

    void concurrentLoadsShareOneRequest()
    {
        FakeMarketplaceServer server;
        CannedReply reply = imageReply(pngOf(10, 10));
        // The delay keeps the first request open while the second load starts. There is no disk
        // store either, so a stored file cannot be what saves the second request.
        reply.headDelayMs = 50;
        server.on("GET", "/img/b.png", reply);
        NetworkImageCache cache;
        auto outcome = porlu::test::runTask(loadTwiceAtOnce(&cache, server.baseUrl() + u"/img/b.png"_qs, nullptr));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->size(), 2);
        QCOMPARE(server.requests().size(), 1);
    }

    // A card scrolled back into view while the first load's picture is still being decoded takes that load's
    // picture: the download has ended, but the address must not be asked for again.
    void aLoadWhileTheFirstStillDecodesSharesIt()
    {
        FakeMarketplaceServer server;
        server.on("GET", "/img/c.png", imageReply(pngOf(30, 20)));
        NetworkImageCache cache;
        const QString url = server.baseUrl() + u"/img/c.png"_qs;
        // Declared after the server and the cache, so it is destroyed before them: if a check
        // fails, the workers are let go while both still exist. It has to come before the load, or
        // a free worker could finish the decode too early.
        HeldWorkers workers;
        QCoro::Task<QImage> first = cache.load(url, {}, 0, 0, nullptr);
        QTRY_COMPARE(server.requests().size(), 1);
        QTest::qWait(100); // the answer reaches the first load, which then waits for a worker to decode it
        QCoro::Task<QImage> second = cache.load(url, {}, 0, 0, nullptr);
        // The workers must be free before the tasks are waited for. While they are held no decode
        // can run, and the wait below could not end until the jobs gave up by themselves.
        workers.release();
        auto outcome = porlu::test::runTask(bothOf(std::move(first), std::move(second)));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->at(0).size(), QSize(30, 20));
        QCOMPARE(outcome.value->at(1).size(), QSize(30, 20));
        // Counted on both sides: the server has seen one request, and the cache's own counter also
        // says that it sent only one.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(cache.networkRequestCount(), 1);
    }

    void aFramePaintedWhileEveryWorkerDecodesIsNotHeldUp()
    {
        // Qt's raster engine hands the pieces of a large fill to QThreadPool's global instance and waits for
        // them; the decodes run on the program's own workers, so a frame painted while all of them are busy is
        // not held up, and a decode waits for a worker.
        FakeMarketplaceServer server;
        server.on("GET", "/img/d.png", imageReply(pngOf(40, 30)));
        NetworkImageCache cache;
        HeldWorkers workers;
        QCoro::Task<QImage> load = cache.load(server.baseUrl() + u"/img/d.png"_qs, {}, 0, 0, nullptr);
        QTRY_COMPARE(server.requests().size(), 1);
        QTest::qWait(100); // the answer arrives and its decode waits for a worker

        QImage frame(1200, 1200, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 90, 200, 120));
        painter.drawRoundedRect(QRectF(10.5, 10.5, 1170, 1170), 40, 40);
        painter.end();
        // If painting had needed one of the held workers, it could have gone on only after a job
        // gave up after 20 seconds. The flag would then be set, so this check shows that the frame
        // did not wait for them.
        QVERIFY(!workers.outwaited());
        // Worked through for each channel: red 20 * 120/255 + 255 * 135/255 is about 144, green
        // with 90 about 177, blue with 200 about 229. The margin of 2 allows for rounding in the
        // premultiplied format.
        const QColor centre = frame.pixelColor(600, 600); // the colour at 120/255 over white
        QVERIFY2(qAbs(centre.red() - 144) <= 2 && qAbs(centre.green() - 177) <= 2 && qAbs(centre.blue() - 229) <= 2,
                 qPrintable(centre.name()));
        // The load is still unfinished after the painting, so its decode was waiting the whole
        // time and the frame really was painted with every worker held.
        QVERIFY(!load.isReady());

        workers.release();
        auto outcome = porlu::test::runTask(std::move(load));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->size(), QSize(40, 30));
    }

    void widthsOfThePresets_data()
    {
        QTest::addColumn<int>("decodeWidth");
        QTest::addColumn<int>("diskWidth");
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<int>("storedWidth");
        QTest::newRow("thumbnail") << 360 << 720 << 360 << 720;
        QTest::newRow("grid") << 640 << 960 << 640 << 960;
        // A width of 0 means no scaling, for the decoded picture and for the stored file alike, so
        // both keep the 1200 of the source.
        QTest::newRow("preview") << 0 << 0 << 1200 << 1200;
    }
    void widthsOfThePresets()
    {
        QFETCH(int, decodeWidth);
        QFETCH(int, diskWidth);
        QFETCH(int, shownWidth);
        QFETCH(int, storedWidth);
        FakeMarketplaceServer server;
        server.on("GET", "/big.png", imageReply(pngOf(1200, 600)));
        NetworkImageCache cache;
        DiskImageStore store(u"w"_qs, 604800, 220, m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())));
        const QString url = server.baseUrl() + u"/big.png"_qs;
        auto outcome = porlu::test::runTask(loadOnce(&cache, url, {}, decodeWidth, diskWidth, &store));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->width(), shownWidth);
        // The source is 1200 by 600, so the height has to stay half the width: the thumbnail comes
        // out at 360 by 180, scaled and not cropped.
        QCOMPARE(outcome.value->height(), shownWidth / 2);
        // The file's bytes are decoded with width 0, which leaves them at the size they were
        // stored in. The width seen here is therefore that of the file and not of the picture that
        // was shown.
        const QImage stored = NetworkImageCache::decode(*store.read(url), 0);
        QCOMPARE(stored.width(), storedWidth);
    }

    void staleEntriesAndObjectLimit()
    {
        FakeMarketplaceServer server;
        for (int i = 0; i < 5; ++i)
            server.on("GET", QByteArray("/p") + QByteArray::number(i), imageReply(pngOf(4, 4)));
        NetworkImageCache cache;
        DiskImageStore store(u"limits"_qs, 604800, 3, m_dir.filePath(u"limits"_qs));
        QDateTime now = QDateTime::currentDateTimeUtc();
        // The store reads the test's variable through a reference, so changing now moves its time.
        // The variable has to stay alive as long as the store may ask for it.
        store.setClock([&now] { return now; });
        for (int i = 0; i < 5; ++i) {
            // Ten seconds between the loads give each file its own age, so it is clear which is
            // the oldest. With a limit of three, /p0 and /p1 have to go and /p2 to /p4 stay.
            now = now.addSecs(10);
            QVERIFY(
                porlu::test::runTask(loadOnce(&cache, server.baseUrl() + u"/p%1"_qs.arg(i), {}, 0, 0, &store)).ok());
        }
        QCOMPARE(store.fileCount(), 3);
        QVERIFY(!store.read(server.baseUrl() + u"/p0"_qs));
        QVERIFY(store.read(server.baseUrl() + u"/p4"_qs));
        // Moves on by exactly the stale period since /p4 was stored. The entry must already be
        // refused at that age, so the limit itself counts as too old.
        now = now.addSecs(604800);
        QVERIFY(!store.read(server.baseUrl() + u"/p4"_qs)); // 7 days old: fetched again
        // Memory still holds /p4 and would answer without looking at the disk. Clearing it, and
        // the list of requests, makes the single request below proof that the stale file led to a
        // new download.
        cache.clearMemory();
        server.clearRequests();
        QVERIFY(porlu::test::runTask(loadOnce(&cache, server.baseUrl() + u"/p4"_qs, {}, 0, 0, &store)).ok());
        QCOMPARE(server.requests().size(), 1);
    }

    void failuresRaise_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("{}");
        // The status is 200 but the body cannot be decoded as a picture. That has to end in the
        // same ImageLoadError as a 404, not in a null image that looks like a success.
        QTest::newRow("not an image") << 200 << QByteArray("<html>nope</html>");
    }
    void failuresRaise()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        FakeMarketplaceServer server;
        CannedReply reply;
        reply.status = status;
        reply.body = body;
        server.on("GET", "/x", reply);
        NetworkImageCache cache;
        auto outcome = porlu::test::runTask(loadOnce(&cache, server.baseUrl() + u"/x"_qs, {}, 0, 0, nullptr));
        QVERIFY(outcome.failedWith<ImageLoadError>());
        // An address that is not on the network fails with the same error type as a bad answer, so
        // a caller has one kind of failure to handle.
        auto bad = porlu::test::runTask(loadOnce(&cache, u"file:///etc/passwd"_qs, {}, 0, 0, nullptr));
        QVERIFY(bad.failedWith<ImageLoadError>());
    }

    void memoryLimits()
    {
        NetworkImageCache cache;
        // This sets the limits of the shared instance(), not of the local cache above, which gets
        // its own small limits further down. 83886080 bytes are 80 * 1024 * 1024.
        ProductImageCacheService::configureMemoryCache();
        QCOMPARE(NetworkImageCache::instance().maxEntries(), 160);
        QCOMPARE(NetworkImageCache::instance().maxBytes(), qint64(83886080));
        // Two entries or 1 MiB. An 8 by 8 picture takes only a few hundred bytes, so the entry
        // count is the limit that is reached: the third load pushes out /m0, the oldest.
        cache.setMemoryLimits(2, 1 << 20);
        FakeMarketplaceServer server;
        for (int i = 0; i < 3; ++i)
            server.on("GET", QByteArray("/m") + QByteArray::number(i), imageReply(pngOf(8, 8)));
        for (int i = 0; i < 3; ++i)
            QVERIFY(
                porlu::test::runTask(loadOnce(&cache, server.baseUrl() + u"/m%1"_qs.arg(i), {}, 0, 0, nullptr)).ok());
        QCOMPARE(cache.memoryEntryCount(), 2);
        QVERIFY(!cache.peek(server.baseUrl() + u"/m0"_qs, 0));
        QVERIFY(cache.peek(server.baseUrl() + u"/m2"_qs, 0));
        QCOMPARE(ProductImageCacheService::cacheManager().cacheKey(), u"porluProductImages"_qs);
        QCOMPARE(ProductImageCacheService::cacheManager().maxObjects(), 220);
        QCOMPARE(ProductImageCacheService::cacheManager().stalePeriodSecs(), qint64(604800));
    }

    void headers_data()
    {
        QTest::addColumn<bool>("objectStorage");
        QTest::addColumn<int>("count");
        QTest::newRow("outside object storage") << false << 4;
        QTest::newRow("object storage") << true << 9;
    }
    void headers()
    {
        QFETCH(bool, objectStorage);
        QFETCH(int, count);
        FakeMarketplaceServer server;
        server.on("GET", "/o.png", imageReply(pngOf(4, 4)));
        porlu::config::ServiceSettings::setObjectStorageHost(objectStorage ? u"127.0.0.1"_qs
                                                                           : u"objectstorage.example"_qs);
        const QString url = server.baseUrl() + u"/o.png"_qs;
        QMap<QByteArray, QByteArray> headers = OracleImageService::instance().getImageHeaders(url);
        QCOMPARE(headers.size(), count);
        QCOMPARE(headers.value("Accept-Language"), QByteArray("zh-TW,zh;q=0.9,en-US;q=0.8,en;q=0.7"));
        headers.insert("Authorization", "Bearer secret-token"); // a careless caller
        NetworkImageCache cache;
        QVERIFY(porlu::test::runTask(loadOnce(&cache, url, headers, 0, 0, nullptr)).ok());
        const auto request = server.lastRequest();
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                            "Chrome/140.0.0.0 Safari/537.36"));
        QCOMPARE(request.hasHeader("Sec-Fetch-Site"), objectStorage);
        if (objectStorage) {
            QVERIFY(request.header("Referer").endsWith("/"));
            // The two headers have to agree: Referer is the Origin with a slash after it. Both are
            // read from the request as it arrived, so this covers what was sent and not only what
            // was prepared.
            QCOMPARE(request.header("Referer"), request.header("Origin") + "/");
        }
        porlu::config::ServiceSettings::setObjectStorageHost(std::nullopt);
    }

    // The session goes with an address on the program's own file-serving prefix while signed in, and never
    // elsewhere: not off the prefix on the same host, not out of it by "..", not to another port; a caller's
    // own Authorization is never sent.
    void theSessionGoesToTheOwnFileHostOnly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("otherPort");
        QTest::addColumn<bool>("carries");
        QTest::newRow("a stored file on the prefix") << u"/api/files/a1b2.png"_qs << true << false << true;
        QTest::newRow("a stored file in a folder") << u"/api/files/order/SO1/a.png"_qs << true << false << true;
        QTest::newRow("signed out") << u"/api/files/a1b2.png"_qs << false << false << false;
        QTest::newRow("the same host off the prefix") << u"/images/uploads/a1b2.png"_qs << true << false << false;
        QTest::newRow("out of the prefix by ..") << u"/api/files/../auth/me.png"_qs << true << false << false;
        // The same way out of the prefix as in the row above, but with the dots percent-encoded.
        // Comparing only the start of the written path would take it for an address inside the
        // prefix.
        QTest::newRow("out of the prefix by an encoded ..")
            << u"/api/files/%2e%2e/auth/me.png"_qs << true << false << false;
        QTest::newRow("the prefix's path on another port") << u"/api/files/a1b2.png"_qs << true << true << false;
    }
    void theSessionGoesToTheOwnFileHostOnly()
    {
        QFETCH(QString, path);
        QFETCH(bool, signedIn);
        QFETCH(bool, otherPort);
        QFETCH(bool, carries);
        FakeMarketplaceServer own;
        FakeMarketplaceServer other;
        for (FakeMarketplaceServer *server : {&own, &other}) {
            // Both servers serve the same paths, including the one that the ".." rows lead to, so
            // whether the session is sent cannot be explained by a difference between the servers.
            for (const char *served : {"/api/files/a1b2.png", "/api/files/order/SO1/a.png",
                                            "/images/uploads/a1b2.png", "/api/auth/me.png"})
                server->on("GET", served, imageReply(pngOf(4, 4)));
        }
        porlu::config::ServiceSettings::setFileServingUrl(own.baseUrl() + u"/api/files/"_qs);
        // The source is a function that gives the token or nullopt when signed out. It copies
        // signedIn, so it does not depend on the test's variable.
        OwnFileSession::setTokenSource(
            [signedIn] { return signedIn ? std::optional<QString>(u"session-token"_qs) : std::nullopt; });
        // The token source and the file address are static settings that would carry over into the
        // next row or test. The guard resets both even when a check fails and returns early.
        const auto reset = qScopeGuard([] {
            OwnFileSession::setTokenSource({});
            porlu::config::ServiceSettings::setFileServingUrl(std::nullopt);
        });
        FakeMarketplaceServer &asked = otherPort ? other : own;
        NetworkImageCache cache;
        // Each row sends the caller's own header along. Where the session goes with the request,
        // it has to replace this value; everywhere else the header has to be gone altogether.
        const QMap<QByteArray, QByteArray> headers{{"Authorization", "Bearer a-caller's-token"}};
        // Whatever its answer (an address out of the prefix has none here): what was asked is what counts.
        porlu::test::runTask(loadOnce(&cache, asked.baseUrl() + path, headers, 0, 0, nullptr));
        QCOMPARE(asked.requests().size(), 1);
        const auto request = asked.lastRequest();
        QCOMPARE(request.header("Authorization"), carries ? QByteArray("Bearer session-token") : QByteArray());
    }

    // Favourites
    void favouritesEdgeCases()
    {
        // The stored value is a JSON list of strings, each meant to hold one product as JSON. The
        // first is not JSON at all, yet the count below is 2: it counts stored entries, not those
        // that can be read.
        MemoryKeyValueStore store(QHash<QString, QString>{
            {u"user_favorites"_qs, u"[\"not json\", \"{\\\"id\\\": 3, \\\"title\\\": 5}\"]"_qs}});
        FavoriteService service(store);
        QCOMPARE(*porlu::test::runTask(service.getFavoriteCount()).value, 2);
        QCOMPARE(*porlu::test::runTask(service.isFavorite(1)).value, false);
        QVERIFY(*porlu::test::runTask(service.addFavorite(uiImageCacheProduct(1, u"Tea"_qs))).value);
        const QStringList written = store.writeLog();
        QVERIFY(*porlu::test::runTask(service.addFavorite(uiImageCacheProduct(1, u"Tea"_qs))).value);
        QCOMPARE(store.writeLog(), written); // already there: nothing written
        QCOMPARE(*porlu::test::runTask(service.isFavorite(1)).value, true);
        QCOMPARE(*porlu::test::runTask(service.getFavoriteCount()).value, 3);
        const QList<porlu::api::Product> favourites = *porlu::test::runTask(service.getFavorites()).value;
        QVERIFY(!favourites.isEmpty());
        QCOMPARE(favourites.last().id, qint64(1));
        // Removing an id that is not in the list still reports success, and the entries that
        // cannot be read are left where they are.
        QVERIFY(*porlu::test::runTask(service.removeFavorite(99)).value);
        QCOMPARE(*porlu::test::runTask(service.getFavoriteCount()).value, 3); // undecodable kept
        QVERIFY(*porlu::test::runTask(service.removeFavorite(1)).value);
        QCOMPARE(*porlu::test::runTask(service.isFavorite(1)).value, false);
        QVERIFY(*porlu::test::runTask(service.clearAllFavorites()).value);
        // Clearing takes the key out of the store instead of writing an empty list under it. A
        // missing key then reads as no favourites.
        QVERIFY(!store.containsKey(u"user_favorites"_qs));
        QCOMPARE(*porlu::test::runTask(service.getFavoriteCount()).value, 0);
        QVERIFY(porlu::test::runTask(service.getFavorites()).value->isEmpty());
    }

    void favouriteWriteFailureIsReported()
    {
        MemoryKeyValueStore store;
        store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Throws);
        FavoriteService service(store);
        QCOMPARE(*porlu::test::runTask(service.addFavorite(uiImageCacheProduct(5, u"x"_qs))).value, false);
        QCOMPARE(*porlu::test::runTask(service.clearAllFavorites()).value, false);
        store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused);
        // No entry with id 5 was stored, since the add above failed, yet the answer has to be
        // false: the refused write decides it, not whether an entry was found. A write that throws
        // and one that is refused look the same to the caller.
        QCOMPARE(*porlu::test::runTask(service.removeFavorite(5)).value, false);
    }

    void favouritesSurviveARestart()
    {
        const QString path = m_dir.filePath(u"prefs.ini"_qs);
        {
            // The inner block destroys this service and store before a second pair opens the same
            // file, so the favourite found below can only have come from the file. Its title goes
            // beyond ASCII, which also tests the encoding on the way out and back.
            SettingsKeyValueStore store(path);
            FavoriteService service(store);
            QVERIFY(*porlu::test::runTask(service.addFavorite(uiImageCacheProduct(42, u"泰式奶茶 🍵"_qs))).value);
        }
        SettingsKeyValueStore store(path);
        FavoriteService service(store);
        QVERIFY(*porlu::test::runTask(service.isFavorite(42)).value);
        const auto favourites = *porlu::test::runTask(service.getFavorites()).value;
        QCOMPARE(favourites.size(), 1);
        QCOMPARE(favourites.first().title, u"泰式奶茶 🍵"_qs);
    }

    // Product-list cache
    void listCacheValidity_data()
    {
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<bool>("hit");
        QTest::newRow("4:59") << 299000 << true;
        // 300000 ms is exactly five minutes and already a miss, so an entry is valid only while
        // its age is below that; one second less is still a hit.
        QTest::newRow("5:00") << 300000 << false;
    }
    void listCacheValidity()
    {
        QFETCH(int, ageMs);
        QFETCH(bool, hit);
        ProductListCacheService cache;
        QDateTime now = QDateTime::currentDateTime();
        // The cache asks this function for the time and gets the current value of now, so adding
        // to the variable ages the entry without any waiting.
        cache.setClock([&now] { return now; });
        ProductListCacheKey key;
        key.keyword = u"tea"_qs;
        key.pageSize = 20;
        QVERIFY(!cache.getCachedProductList(key));
        porlu::api::PageProduct page;
        page.content.append(uiImageCacheProduct(1, u"a"_qs));
        cache.setCachedProductList(page, key);
        now = now.addMSecs(ageMs);
        QCOMPARE(cache.getCachedProductList(key).has_value(), hit);
        QVERIFY(cache.hasEntry()); // an expired entry stays stored
        cache.clearCache();
        QVERIFY(!cache.getCachedProductList(key));
    }

    void listCacheKeys()
    {
        ProductListCacheService cache;
        ProductListCacheKey key;
        key.lat = 25.03;
        key.pageSize = 20;
        // Stores an empty page. It still has to be found under its key, so a search without
        // results is remembered like any other.
        cache.setCachedProductList({}, key);
        // Each copy differs from the stored key in one field only, so a miss can be due to nothing
        // but that field. Even a change of latitude from 25.03 to 25.04 makes it another key.
        ProductListCacheKey otherSize = key;
        otherSize.pageSize = 40;
        ProductListCacheKey otherLat = key;
        otherLat.lat = 25.04;
        QVERIFY(cache.getCachedProductList(key));
        QVERIFY(!cache.getCachedProductList(otherSize));
        QVERIFY(!cache.getCachedProductList(otherLat));
        QVERIFY(key.hashCode() != otherSize.hashCode());
        // Fields that were not set are written as null, so the text tells an unset filter from one
        // that is set. The latitude appears as 25.03, without the extra digits a double can show.
        QCOMPARE(key.toString(),
                 u"ProductListCacheKey(keyword: null, category: null, inStock: null, lat: 25.03, lng: null, "
                 "productType: null, sourceRegion: null, sourcePlatform: null, pageSize: 20)"_qs);
    }
};

QTEST_MAIN(TstUiImageCache)
#include "tst_ui_image_cache.moc"
