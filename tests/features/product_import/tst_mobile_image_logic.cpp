// The narrow import's picture re-hosting against two fake servers, the marketplace and an outside picture
// host: one fetch and one upload per distinct address, what is left alone, failures that keep the address, a
// stalled host, the memory limit (also for an answer that never ends), the upload's file names and sizes.
#include "features/product_import/services/mobile_image_logic.h"

#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "log_capture.h"
#include "porlu/api/api_client.h"
#include "porlu/api/file_upload_api.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace porlu::features::product_import;
using namespace porlu::core;
using porlu::api::ProductCreateParam;
using porlu::http::HttpReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// Handed to UserPreferences in init() as the seller's token.
// sharedAddressIsFetchedAndUploadedOnce() then checks that the upload to the marketplace carries
// an Authorization header and that the requests to the picture host carry none.
const QString kImageToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI3In0.c2ln");

// Begins with the eight-byte PNG signature and is padded with 'p', so the length is exact although
// nothing behind the signature decodes as a picture. Size 300 gives 8 + 292 bytes; for sizes below
// 8 the padding is clamped to zero and left(size) cuts the signature itself, so size 5 gives five
// bytes.
QByteArray mobileImageLogicPngBytes(qsizetype size)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += QByteArray(std::max<qsizetype>(0, size - bytes.size()), 'p');
    return bytes.left(size);
}

// The body is exactly `size` bytes long, which is the number the tests later expect from
// imageMemorySize().
HttpReply mobileImageLogicImageReply(qsizetype size)
{
    HttpReply reply{200, mobileImageLogicPngBytes(size)};
    reply.contentType = "image/png";
    return reply;
}

// The id goes into fileUrl. Since init() queues ids 1 to 5, the number in a product's rewritten
// address tells which upload, in order of arrival, it came from: 2.png belongs to the second one.
HttpReply uploadedReply(int id)
{
    const QByteArray url = "https://files.market.example/uploads/" + QByteArray::number(id) + ".png";
    return HttpReply{200, R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"x.png",)"
                          R"("objectName":")"
                              + QByteArray::number(id) + R"(","fileSize":9,"fileUrl":")" + url
                              + R"(","contentType":"image/png","businessType":"product","isPublic":true}})"};
}

// Addresses go in untrimmed and in the given order, empty ones included. The tests compare items()
// as an ordered list, so they also notice when a rewritten address changes its place.
ProductCreateParam mobileImageLogicProductWith(const QStringList &images)
{
    ProductCreateParam product;
    product.title = u"p"_qs;
    for (const QString &image : images)
        product.imageUrls.insert(image);
    return product;
}

// The file name of each multipart upload, in order.
QStringList uploadedFileNames(const FakeMarketplaceServer &server)
{
    QStringList names;
    static const QRegularExpression filename(u"filename=\"([^\"]*)\""_qs);
    for (const auto &request : server.requests()) {
        if (request.path != "/files/upload")
            continue;
        // The whole multipart body is searched as text and the first filename="..." counts, so the
        // picture bytes behind the part's header do not disturb the match.
        const auto match = filename.match(QString::fromUtf8(request.body));
        // An upload without a file name adds an empty string, which keeps the list as long as the
        // number of uploads and the positions in step with them.
        names.append(match.hasMatch() ? match.captured(1) : QString());
    }
    return names;
}

// Compares the path exactly and counts requests whatever their answer was, so a fetch that ended
// in 404 is included.
int mobileImageLogicRequestsTo(const FakeMarketplaceServer &server, const QByteArray &path)
{
    int count = 0;
    for (const auto &request : server.requests())
        count += request.path == path ? 1 : 0;
    return count;
}

// A host that sends the head and a first part of a picture, then never finishes.
class EndlessImageHost : public QTcpServer
{
public:
    explicit EndlessImageHost(qsizetype firstPart)
        : m_firstPart(firstPart)
    {
        // No port is given, so the system picks a free one; url() reads it back through
        // serverPort() and has to be called after this constructor.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                m_sockets.append(socket);
                // The socket is also the context object, so the connection goes away together with
                // the socket and the lambda cannot run on a deleted one.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    // There is no Content-Length and the socket is never closed. In HTTP such a
                    // body lasts until the connection ends, so the client keeps waiting for more
                    // after the first part.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n");
                    socket->write(mobileImageLogicPngBytes(m_firstPart));
                });
            }
        });
    }
    QString url(const QString &path) const { return u"http://127.0.0.1:%1%2"_qs.arg(serverPort()).arg(path); }

private:
    qsizetype m_firstPart;
    QList<QTcpSocket *> m_sockets;
};

} // namespace

// Each test gets two fresh servers: m_market answers the uploads and m_host serves the outside
// pictures. Keeping them apart lets a test count fetches and uploads separately and see which of
// them got the token. The objects in between hold references to one another, so init() builds them
// from the client upwards and cleanup() takes them down the other way round.
class MobileImageLogicTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_market;
    std::unique_ptr<FakeMarketplaceServer> m_host;
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::FileUploadApi> m_uploadApi;
    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<MemorySecureStore> m_secure;
    std::unique_ptr<UserPreferences> m_preferences;
    std::unique_ptr<FileUploadService> m_uploads;

    QString hostUrl(const QString &path) const { return m_host->baseUrl() + path; }

    // Both limits can be lowered per test: `limit` is in bytes and `timeoutMs` applies to a single
    // picture's transfer, not to the run. The logic gets a plain pointer to m_uploads, so it must
    // be gone before cleanup(); as a local of the test it is.
    std::unique_ptr<MobileImageLogic> makeLogic(qint64 limit = kImageMemoryLimit, int timeoutMs = 5000)
    {
        return std::make_unique<MobileImageLogic>(m_uploads.get(), limit, timeoutMs);
    }

    // Runs the download to its end and tells whether the task as a whole went through. A picture
    // that fails or does not fit still gives true, so tests read single outcomes from
    // imageMemory(), the log or `reports`. `timeoutMs` bounds the whole run, unlike the
    // per-picture limit of makeLogic().
    static bool download(MobileImageLogic &logic, const QList<ProductCreateParam> &products,
                         QList<ImageDownloadProgress> *reports = nullptr, int timeoutMs = 5000)
    {
        return runTask(logic.downloadAllImages(products,
                                               [reports](ImageDownloadProgress progress) {
                                                   if (reports)
                                                       reports->append(progress);
                                               }),
                       timeoutMs)
            .ok();
    }

    // The list is shared because the upload rewrites the addresses inside it; the test reads the
    // result from the same pointer afterwards. No progress callback is given.
    static bool upload(MobileImageLogic &logic, const std::shared_ptr<QList<ProductCreateParam>> &products)
    {
        return runTask(logic.uploadExternalImages(products, {}), 10000).ok();
    }

private Q_SLOTS:
    void initTestCase() { LoggerConfig::configure(); }

    void init()
    {
        m_market = std::make_unique<FakeMarketplaceServer>();
        m_host = std::make_unique<FakeMarketplaceServer>();
        m_client = std::make_unique<porlu::api::ApiClient>(m_market->baseUrl());
        m_uploadApi = std::make_unique<porlu::api::FileUploadApi>(*m_client);
        m_store = std::make_unique<MemoryKeyValueStore>();
        m_secure = std::make_unique<MemorySecureStore>();
        // The token comes in through the preferences, which FileUploadService receives below; the
        // ApiClient is built without it.
        m_preferences = std::make_unique<UserPreferences>(*m_store, *m_secure, kImageToken, std::nullopt);
        m_uploads = std::make_unique<FileUploadService>(*m_uploadApi, *m_preferences);
        // Replies are queued, not fixed, so successive uploads get different addresses. Five are
        // enough here, as no test uploads more than two pictures.
        for (int id = 1; id <= 5; ++id)
            m_market->enqueue("POST", "/files/upload", uploadedReply(id));
    }

    void cleanup()
    {
        // Answers still held back by a stalled or stopped test are let go before anything that may
        // wait for them is destroyed. After that the order is the reverse of init(): the service
        // before the preferences and the API it refers to, the client after the API, the servers
        // last.
        m_host->releaseHeldReplies();
        m_uploads.reset();
        m_preferences.reset();
        m_secure.reset();
        m_store.reset();
        m_uploadApi.reset();
        m_client.reset();
        m_host.reset();
        m_market.reset();
    }

    void sharedAddressIsFetchedAndUploadedOnce()
    {
        m_host->on("GET", "/img/a.png", mobileImageLogicImageReply(300));
        const QString a = hostUrl(u"/img/a.png"_qs);
        const QString caps = u"HTTPS://"_qs + m_host->baseUrl().mid(7) + u"/img/caps.png"_qs;
        // Five entries, but one picture to fetch: the second product's copy of `a` differs only by
        // blanks around it, and the path, the empty string and the upper-case address are left
        // alone.
        auto products = std::make_shared<QList<ProductCreateParam>>(QList<ProductCreateParam>{
            mobileImageLogicProductWith({a}),
            mobileImageLogicProductWith({u"  "_qs + a + u" "_qs, u"/images/products/1.png"_qs, QString(), caps}),
        });
        auto logic = makeLogic();
        QList<ImageDownloadProgress> reports;
        QVERIFY(download(*logic, *products, &reports));
        QCOMPARE(mobileImageLogicRequestsTo(*m_host, "/img/a.png"), 1);
        QCOMPARE(m_host->requests().size(), 1);
        QCOMPARE(logic->imageMemorySize(), qint64(300));
        // One report at the start with current 0, one for the single picture and one at the end
        // with isDownloading false. With n pictures to fetch this would be n + 2.
        QCOMPARE(reports.size(), 3);
        QVERIFY(reports.first().isDownloading && reports.first().total == 1 && reports.first().current == 0);
        QCOMPARE(reports.at(1).currentUrl, std::optional<QString>(a));
        QVERIFY(!reports.last().isDownloading);

        QVERIFY(upload(*logic, products));
        // The held picture went up; nothing was fetched again.
        QCOMPARE(m_host->requests().size(), 1);
        QCOMPARE(mobileImageLogicRequestsTo(*m_market, "/files/upload"), 1);
        const QString uploaded = u"https://files.market.example/uploads/1.png"_qs;
        // Both copies of the address are replaced by the one uploaded address, the padded one too,
        // and the other entries keep their places.
        QCOMPARE(products->at(0).imageUrls.items(), QStringList{uploaded});
        QCOMPARE(products->at(1).imageUrls.items(),
                 (QStringList{uploaded, u"/images/products/1.png"_qs, QString(), caps}));
        // Only the marketplace's upload carries the seller's token.
        for (const auto &request : m_host->requests()) {
            QVERIFY(request.header("Authorization").isEmpty());
            QVERIFY(request.header("Cookie").isEmpty());
        }
        QVERIFY(!m_market->lastRequest().header("Authorization").isEmpty());
    }

    // A path without a host and an ftp address both count as nothing to do. The run then gives no
    // report at all, not even a start and an end, and neither server is contacted.
    void listWithoutOutsidePicturesLeavesEverything()
    {
        auto logic = makeLogic();
        QList<ImageDownloadProgress> reports;
        auto products = std::make_shared<QList<ProductCreateParam>>(
            QList<ProductCreateParam>{mobileImageLogicProductWith({u"/images/a.png"_qs, u"ftp://x/y.png"_qs})});
        QVERIFY(download(*logic, *products, &reports));
        QVERIFY(reports.isEmpty());
        QVERIFY(upload(*logic, products));
        QCOMPARE(products->at(0).imageUrls.items(), (QStringList{u"/images/a.png"_qs, u"ftp://x/y.png"_qs}));
        QCOMPARE(m_market->requests().size(), 0);
        QCOMPARE(m_host->requests().size(), 0);
    }

    void failedPictureKeepsItsTrimmedAddress()
    {
        porlu::test::LogCapture log;
        m_host->on("GET", "/img/missing.png", HttpReply{404, "{}"});
        m_host->on("GET", "/img/ok.png", mobileImageLogicImageReply(64));
        const QString missing = hostUrl(u"/img/missing.png"_qs);
        const QString ok = hostUrl(u"/img/ok.png"_qs);
        // The leading blank is in the list on purpose: the expected result holds the address
        // without it, so even a picture that could not be re-hosted is written back trimmed.
        auto products = std::make_shared<QList<ProductCreateParam>>(
            QList<ProductCreateParam>{mobileImageLogicProductWith({u" "_qs + missing, ok})});
        auto logic = makeLogic();
        QVERIFY(download(*logic, *products));
        QVERIFY(log.contains(u"下載圖片失敗，狀態碼: 404"_qs));
        QVERIFY(log.contains(u"[1/2] 無法下載: "_qs + missing));
        // The memory is keyed by the trimmed address and has no entry for a failure. That missing
        // entry is why the upload below tries the address once more.
        QCOMPARE(logic->imageMemory().keys(), QStringList{ok});
        QVERIFY(upload(*logic, products));
        // Fetched once more at upload time, failed again, kept.
        QCOMPARE(mobileImageLogicRequestsTo(*m_host, "/img/missing.png"), 2);
        // The failed picture never reaches the marketplace, so the first queued reply, 1.png, goes
        // to the second address.
        QCOMPARE(products->at(0).imageUrls.items(),
                 (QStringList{missing, u"https://files.market.example/uploads/1.png"_qs}));
    }

    void stalledHostFailsAfterTheTimeoutAndTheRunGoesOn()
    {
        HttpReply stalled = mobileImageLogicImageReply(10);
        // The server accepts the request but keeps the answer back until cleanup(), so nothing but
        // the 300 ms transfer limit can end this fetch. The second picture must still arrive
        // within the 5 seconds that download() allows.
        stalled.held = true;
        m_host->on("GET", "/img/slow.png", stalled);
        m_host->on("GET", "/img/ok.png", mobileImageLogicImageReply(32));
        auto logic = makeLogic(kImageMemoryLimit, 300);
        const QList<ProductCreateParam> products{
            mobileImageLogicProductWith({hostUrl(u"/img/slow.png"_qs), hostUrl(u"/img/ok.png"_qs)})};
        QVERIFY(download(*logic, products));
        QCOMPARE(logic->imageMemory().keys(), QStringList{hostUrl(u"/img/ok.png"_qs)});
        QCOMPARE(logic->imageMemorySize(), qint64(32));
    }

    // Checks the request's attributes without any network first, then follows a real redirect.
    // Manual for the cookie and authentication attributes means that Qt neither sends nor stores
    // cookies and does not reuse cached credentials for a picture host.
    void picturesAreFetchedWithoutCredentialsOrUnsafeRedirects()
    {
        const QNetworkRequest request = MobileImageLogic::imageRequest(QUrl(u"https://cdn.example/a.png"_qs), 1234);
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::NoLessSafeRedirectPolicy));
        QCOMPARE(request.attribute(QNetworkRequest::CookieLoadControlAttribute).toInt(), int(QNetworkRequest::Manual));
        QCOMPARE(request.attribute(QNetworkRequest::CookieSaveControlAttribute).toInt(), int(QNetworkRequest::Manual));
        QCOMPARE(request.attribute(QNetworkRequest::AuthenticationReuseAttribute).toInt(),
                 int(QNetworkRequest::Manual));
        QCOMPARE(request.transferTimeout(), 1234);
        QVERIFY(request.rawHeaderList().isEmpty());

        // A redirect that stays as safe is followed.
        HttpReply moved{302, {}};
        moved.contentType = {};
        // Both addresses are plain http on the same host, so NoLessSafeRedirectPolicy lets the
        // redirect pass; it would refuse one from https to http. The 40 bytes checked below can
        // come only from the second address.
        moved.headers.append({QByteArray("Location"), hostUrl(u"/img/final.png"_qs).toUtf8()});
        m_host->on("GET", "/img/moved.png", moved);
        m_host->on("GET", "/img/final.png", mobileImageLogicImageReply(40));
        auto logic = makeLogic();
        auto fetched = runTask(logic->downloadImage(hostUrl(u"/img/moved.png"_qs), 1000));
        QVERIFY(fetched.ok());
        QCOMPARE(fetched.value->outcome, ImageFetch::Outcome::fetched);
        QCOMPARE(fetched.value->bytes.size(), 40);
    }

    void admission_data()
    {
        QTest::addColumn<QList<int>>("units");
        QTest::addColumn<QList<bool>>("kept");
        QTest::addColumn<int>("heldUnits");
        // A picture that does not fit is skipped without ending the run: 300 + 250 = 550 is over
        // 500, so the second is left out, and 300 + 100 = 400 still fits.
        QTest::newRow("a smaller one still fits") << QList<int>{300, 250, 100} << QList<bool>{true, false, true} << 400;
        // The limit itself is allowed: 300 + 200 = 500 is kept, while the next row's 501 is not.
        QTest::newRow("exactly at the limit") << QList<int>{300, 200} << QList<bool>{true, true} << 500;
        QTest::newRow("one unit beyond it") << QList<int>{300, 201} << QList<bool>{true, false} << 300;
    }

    void admission()
    {
        QFETCH(QList<int>, units);
        QFETCH(QList<bool>, kept);
        QFETCH(int, heldUnits);
        constexpr int kUnit = 1024; // the limit of 500 MiB scaled down to 500 KiB
        QStringList urls;
        for (int i = 0; i < units.size(); ++i) {
            const QByteArray path = "/img/" + QByteArray::number(i) + ".png";
            m_host->on("GET", path, mobileImageLogicImageReply(qsizetype(units.at(i)) * kUnit));
            urls.append(hostUrl(QString::fromLatin1(path)));
        }
        porlu::test::LogCapture log;
        auto logic = makeLogic(500 * kUnit);
        QVERIFY(download(*logic, {mobileImageLogicProductWith(urls)}));
        for (int i = 0; i < units.size(); ++i)
            QCOMPARE(logic->imageMemory().contains(urls.at(i)), kept.at(i));
        QCOMPARE(logic->imageMemorySize(), qint64(heldUnits) * kUnit);
        // The log line must appear exactly when at least one picture was left out, so the rows in
        // which all fit also check that there is no false warning.
        QCOMPARE(log.contains(u"圖片內存將超過限制，跳過"_qs), kept.contains(false));
    }

    void oversizedAnswerIsCutOffWhileItArrives()
    {
        // 4096 bytes against a limit of 1000: the first part alone is too much, so the decision
        // can fall while the answer is still open. Nothing of it may count, which leaves the small
        // picture's 100 bytes.
        EndlessImageHost endless(4096);
        m_host->on("GET", "/img/small.png", mobileImageLogicImageReply(100));
        porlu::test::LogCapture log;
        // A long transfer limit: only the cut-off can end the endless answer in time.
        auto logic = makeLogic(1000, 60000);
        const QString huge = endless.url(u"/huge.png"_qs);
        QVERIFY(download(*logic, {mobileImageLogicProductWith({huge, hostUrl(u"/img/small.png"_qs)})}));
        QVERIFY(log.contains(u"[1/2] 圖片內存將超過限制，跳過: "_qs + huge));
        QCOMPARE(logic->imageMemory().keys(), QStringList{hostUrl(u"/img/small.png"_qs)});
        QCOMPARE(logic->imageMemorySize(), qint64(100));
    }

    void uploadCarriesTheFileNames()
    {
        m_host->on("GET", "/shop/shoe.png", mobileImageLogicImageReply(50));
        // `bare` is the server's address without a path, which the client requests as "/".
        m_host->on("GET", "/", mobileImageLogicImageReply(60));
        const QString shoe = hostUrl(u"/shop/shoe.png?size=large&v=2"_qs);
        const QString bare = m_host->baseUrl();
        // `shoe` stands in both products but is uploaded once, as the first address met. `bare`
        // comes second and gets 2.png, although it is listed before `shoe` in its own product.
        auto products = std::make_shared<QList<ProductCreateParam>>(
            QList<ProductCreateParam>{mobileImageLogicProductWith({shoe}), mobileImageLogicProductWith({bare, shoe})});
        auto logic = makeLogic();
        // The generated name contains the time in milliseconds, so the test takes the clock before
        // and after the upload and expects the number to lie between the two, ends included.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(upload(*logic, products));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const QStringList names = uploadedFileNames(*m_market);
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(0), u"shoe.png"_qs);
        static const QRegularExpression generated(u"^image_(\\d+)\\.jpg$"_qs);
        const auto match = generated.match(names.at(1));
        QVERIFY2(match.hasMatch(), qPrintable(names.at(1)));
        QVERIFY(match.captured(1).toLongLong() >= before && match.captured(1).toLongLong() <= after);
        QCOMPARE(products->at(0).imageUrls.items(), QStringList{u"https://files.market.example/uploads/1.png"_qs});
        QCOMPARE(products->at(1).imageUrls.items(), (QStringList{u"https://files.market.example/uploads/2.png"_qs,
                                                                 u"https://files.market.example/uploads/1.png"_qs}));
        // Fetched at upload time: not kept in the memory.
        QCOMPARE(logic->imageMemorySize(), qint64(0));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected"); // "*.ext" for a generated name
        QTest::newRow("segment after a query") << u"https://a.example/x/shoe.png?w=1"_qs << u"shoe.png"_qs;
        QTest::newRow("no path") << u"https://a.example"_qs << u"*.jpg"_qs;
        QTest::newRow("trailing slash") << u"https://a.example/dir/"_qs << u"*.jpg"_qs;
        // Without a usable last segment the extension is looked for in the whole address, host and
        // query included: ".png" inside the host name is enough. With no match it is ".jpg".
        QTest::newRow("png in the address") << u"https://img.png.example"_qs << u"*.png"_qs;
        QTest::newRow("webp in the address") << u"https://cdn.example/?f=.webp"_qs << u"*.webp"_qs;
        // The segment is cut out before decoding, so %2F does not split the name; the decoded
        // slash then becomes an underscore.
        QTest::newRow("encoded slash stays a name") << u"https://a.example/x/a%2Fb.png"_qs << u"a_b.png"_qs;
    }

    void fileNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        const QString name = MobileImageLogic::getImageFileName(url);
        if (expected.startsWith(u'*')) {
            QVERIFY2(name.startsWith(u"image_"_qs) && name.endsWith(expected.mid(1)), qPrintable(name));
            // Cuts out the digits between "image_" and the extension. `expected` is one longer
            // than the extension because of the '*', hence the + 1: for "*.jpg" it takes size - 6
            // - 4 characters.
            QVERIFY(name.mid(6, name.size() - 6 - expected.size() + 1).toLongLong() > 0);
        } else {
            QCOMPARE(name, expected);
        }
    }

    void formatBytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_qs;
        QTest::newRow("1024") << qint64(1024) << u"1.00 KB"_qs;
        // The unit is chosen before rounding: one byte under a mebibyte is still shown in KB, as
        // 1023.999 rounded to 1024.00.
        QTest::newRow("1048575") << qint64(1048575) << u"1024.00 KB"_qs;
        QTest::newRow("1048576") << qint64(1048576) << u"1.00 MB"_qs;
    }

    void formatBytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(MobileImageLogic::formatBytes(bytes), text);
    }

    void stoppedRunStoresNothingMore()
    {
        HttpReply held = mobileImageLogicImageReply(10);
        held.held = true;
        m_host->on("GET", "/img/first.png", held);
        m_host->on("GET", "/img/second.png", mobileImageLogicImageReply(20));
        auto logic = makeLogic();
        QList<ImageDownloadProgress> reports;
        auto task = logic->downloadAllImages(
            {mobileImageLogicProductWith({hostUrl(u"/img/first.png"_qs), hostUrl(u"/img/second.png"_qs)})},
            [&reports](ImageDownloadProgress p) { reports.append(p); });
        // The task is already running before runTask() gets it, so the first picture's request can
        // be waited for here. Stopping earlier would not test a transfer under way.
        QVERIFY(m_host->waitForHeldReplies(1));
        logic->stopDownloads();
        // The first answer is still held at this point, so the task has to come to its end without
        // it; the second picture is never asked for.
        QVERIFY(runTask(std::move(task)).ok());
        QCOMPARE(logic->imageMemorySize(), qint64(0));
        QCOMPARE(mobileImageLogicRequestsTo(*m_host, "/img/second.png"), 0);
        QCOMPARE(reports.size(), 2); // the start and the first picture, nothing after the stop
    }
};

// The test class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included here,
// behind the class.
QTEST_MAIN(MobileImageLogicTest)
#include "tst_mobile_image_logic.moc"
