/*
 * Drives FileUploadService end to end against a loopback server and checks both what the caller
 * gets back and what arrived on the wire. A test builds a fixture, writes or wraps some bytes as
 * an UploadSource, runs the upload coroutine to its end and then reads the server's recorded
 * requests. Where the service must refuse by itself, the proof is that no request was recorded;
 * where it sends, the recorded body is split into its form parts again. Only the signature table
 * needs no server, since it calls a static check directly.
 */
#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api_client.h"
#include "porlu/api/file_upload_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace porlu::core;
using porlu::api::FileUploadApi;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::RecordedRequest;

namespace {

// Has the three dot-separated segments of a JWT, and uploads carrying it reach the server; the
// two-segment "abc.def" in tokenChecks is refused before sending. The same text is expected back
// in the Authorization header.
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI3In0.c2ln");

// Yields exactly `size` bytes that begin like a JPEG: 16 gives the 4 signature bytes and 12 of
// filler. Below 4 the padding is clamped to zero and the final cut shortens the signature itself,
// so 2 gives just its first two bytes.
QByteArray jpegBytes(qsizetype size)
{
    // The explicit length keeps the byte count independent of any terminator search.
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    bytes += QByteArray(qMax<qsizetype>(0, size - bytes.size()), 'x');
    return bytes.left(size);
}

// Builds the reply that the service reads as an accepted upload: `objectName` comes back as the
// result's fileId and `fileUrl` as its presignedUrl. Both are pasted into the JSON unescaped, so
// an argument with a quote or a backslash would break the envelope.
QByteArray okEnvelope(const QByteArray &objectName, const QByteArray &fileUrl)
{
    // The name "server.jpg" differs from the names the tests send, so a result carrying it must
    // have taken it from the reply and not from the source.
    return R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"server.jpg","objectName":")"
           + objectName + R"(","fileSize":99,"fileUrl":")" + fileUrl
           + R"(","contentType":"image/jpeg","businessType":"product","isPublic":true}})";
}

// Header values are held without the header's name and trimmed; one that the part did not carry
// stays empty. The body is byte-exact.
struct Part {
    QByteArray disposition;
    QByteArray contentType;
    QByteArray body;
};

// The parts of a multipart/form-data body, in order.
QList<Part> multipartParts(const RecordedRequest &request)
{
    // Without a boundary there is nothing to split on, so the result is an empty list and not a
    // failure. Callers that then use at() or constLast() rely on parts being there.
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return {};
    // 9 is the length of "boundary=". A quoted value is cut at its closing quote; an unquoted one
    // is taken to the end of the header, so it has to be the last parameter.
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    QList<Part> parts;
    // At the top of the loop `from` points at the leading "--" of a delimiter, and the last line
    // of the body restores that. Each round consumes one part.
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        // Two dashes straight after the delimiter mark the closing one, which ends the body and
        // opens no part.
        if (request.body.mid(from, 2) == "--")
            break;
        from += 2; // CRLF after the delimiter
        // The CRLF before a delimiter belongs to the delimiter, not to the content. Searching for
        // it together with the delimiter keeps two stray bytes out of the part's body, which the
        // byte-for-byte comparisons depend on. A part with no delimiter after it is dropped, while
        // those before it are still returned.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray raw = request.body.mid(from, next - from);
        // The first blank line ends the part's headers; later ones are content, so binary data
        // holding the same four bytes is not cut.
        const qsizetype split = raw.indexOf("\r\n\r\n");
        Part part;
        // Splitting on LF leaves a CR at the end of a line, which trimmed() removes. Header names
        // are matched in lower case, but the value is taken from the original line; 20 and 13 are
        // the lengths of the two names with their colons.
        for (const QByteArray &line : raw.left(split).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:"))
                part.disposition = trimmed.mid(20).trimmed();
            else if (trimmed.toLower().startsWith("content-type:"))
                part.contentType = trimmed.mid(13).trimmed();
        }
        part.body = raw.mid(split + 4);
        parts.append(part);
        // Skips just the CRLF, so that `from` stands on the delimiter again as the loop expects.
        from = next + 2;
    }
    return parts;
}

// Takes the first `name="`, which works because name precedes filename, whose own text also
// contains that pattern. For `form-data; name="file"` the match is at 11, the value starts at 17
// and the closing quote is at 21, giving 21 - 11 - 6 = 4 characters.
QByteArray fieldName(const Part &part)
{
    const qsizetype at = part.disposition.indexOf("name=\"");
    return part.disposition.mid(at + 6, part.disposition.indexOf('"', at + 6) - at - 6);
}

// The service over the fake server, an in-memory preference store and a stored token.
struct FileUploadServiceFixture {
    // The declaration order matters: the client is built from the server's URL and the API from
    // the client, so the server has to exist first. Destruction runs the other way, taking the
    // service down before the preferences and the API it was built on.
    FakeMarketplaceServer server;
    porlu::api::ApiClient client{server.baseUrl()};
    FileUploadApi uploadApi{client};
    MemoryKeyValueStore store;
    MemorySecureStore secureStore;
    std::unique_ptr<UserPreferences> preferences;
    std::unique_ptr<FileUploadService> service;
    QTemporaryDir dir;

    // By default a usable token is stored; std::nullopt stands for a user with none, which differs
    // from a stored empty string. A success reply is set for the upload path, so a test that wants
    // another answer has to clear it first.
    explicit FileUploadServiceFixture(std::optional<QString> token = kToken)
    {
        preferences = std::make_unique<UserPreferences>(store, secureStore, token, std::nullopt);
        service = std::make_unique<FileUploadService>(uploadApi, *preferences);
        server.onJson("POST", "/files/upload", okEnvelope("42", "https://cdn.example/42.jpg"));
    }

    // Creates the file in the fixture's temporary directory, which goes away with the fixture. The
    // name must be one the file system accepts. Leaving the function closes the file, so its bytes
    // are flushed before an upload opens the path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // A short write counts as a failure too. The run stops here because a missing or truncated
        // file would otherwise look like a refusal by the service.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }

    // Runs one upload to completion with fixed form fields; multipartRequestAsReceived expects
    // these very values, so changing one here means changing it there.
    FileUploadResult upload(UploadSource source, std::optional<QString> fileType = std::nullopt)
    {
        auto outcome = porlu::test::runTask(service->uploadFile(u"7"_qs, u"product"_qs, u"desc"_qs, std::move(source),
                                                                true, u"a,b"_qs, std::move(fileType)));
        // The service is expected to report its failures inside the result, so a task that ends
        // without one is fatal. QVERIFY cannot be used here: it returns without a value, and this
        // function has to return one.
        if (!outcome.ok())
            qFatal("uploadFile did not complete");
        return *outcome.value;
    }
};

} // namespace

// Qt Test calls a `_data` slot first and then runs the slot of the same name once per row. Tests
// that upload build their own fixture inside the function, so recorded requests start at zero for
// each row and the counts can be compared exactly.
class TestFileUploadService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeBoundary_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sent");
        // 10 * 1024 * 1024 = 10485760 is still accepted, so the limit is inclusive. The sizes are
        // written out and not taken from kMaxFileSize, so a change of that constant makes these
        // rows fail.
        QTest::newRow("exactly 10 MiB") << qint64(10485760) << true;
        QTest::newRow("one byte more") << qint64(10485761) << false;
    }
    void sizeBoundary()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sent);
        FileUploadServiceFixture f;
        const FileUploadResult result = f.upload(UploadSource::fromPath(f.write(u"big.jpg"_qs, jpegBytes(size))));
        QCOMPARE(result.isSuccess, sent);
        QCOMPARE(f.server.requests().size(), sent ? 1 : 0);
        if (!sent) {
            QCOMPARE(result.errorCode, 413);
            QCOMPARE(result.errorMessage, u"FILE_TOO_LARGE: File size cannot exceed 10MB"_qs);
        } else {
            // The file is the last form part. Comparing its length shows that the largest
            // permitted file arrives whole.
            QCOMPARE(multipartParts(f.server.lastRequest()).constLast().body.size(), size);
        }
    }

    // The limit must hold for bytes in memory as well as for a file on disk. The static check
    // reports "no objection" as std::nullopt, here exactly at the limit.
    void sizeBoundaryInMemory()
    {
        FileUploadServiceFixture f;
        const FileUploadResult result =
            f.upload(UploadSource::fromBytes(u"big.jpg"_qs, jpegBytes(FileUploadService::kMaxFileSize + 1)));
        QCOMPARE(result.errorCode, 413);
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(FileUploadService::validateFileSize(FileUploadService::kMaxFileSize), std::nullopt);
    }

    // The rows pin down that content decides more than the name does: a JPEG called .png passes,
    // and so do PNG bytes called .bmp, while real BMP bytes do not. The type then narrows what is
    // accepted: the same PDF bytes pass without a type and fail as an image.
    void signatures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fileType"); // "" for none
        QTest::addColumn<bool>("valid");
        const QByteArray png("\x89PNG\r\n\x1a\n", 8);
        const QByteArray jpeg = jpegBytes(16);
        QTest::newRow("png") << u"a.png"_qs << png << u"image"_qs << true;
        QTest::newRow("jpeg named .png") << u"photo.png"_qs << jpeg << u"image"_qs << true;
        QTest::newRow("upper-case extension") << u"PHOTO.JPG"_qs << jpeg << u"image"_qs << true;
        // Contents with zero bytes need the explicit length; without it QByteArray would stop at
        // the first one and the row would test a shorter file.
        QTest::newRow("gif") << u"a.gif"_qs << QByteArray("GIF89a\0\0", 8) << u"image"_qs << true;
        QTest::newRow("webp") << u"a.webp"_qs << QByteArray("RIFF\0\0\0\0WEBP", 12) << u"image"_qs << true;
        QTest::newRow("riff without webp")
            << u"a.webp"_qs << QByteArray("RIFF\0\0\0\0WAVE", 12) << u"image"_qs << false;
        // The WEBP mark occupies bytes 8 to 11, so 12 bytes are the least that can show it. With
        // 11 the check has to refuse and must not read past the end.
        QTest::newRow("webp cut at 11 bytes")
            << u"a.webp"_qs << QByteArray("RIFF\0\0\0\0WEB", 11) << u"image"_qs << false;
        QTest::newRow("bmp") << u"a.bmp"_qs << QByteArray("BM\0\0\0\0\0\0\0\0", 10) << u"image"_qs << false;
        QTest::newRow("bmp holding png bytes") << u"a.bmp"_qs << png << u"image"_qs << true;
        // One byte short of the PNG signature, which is 8 bytes long.
        QTest::newRow("seven bytes") << u"a.png"_qs << png.left(7) << u"image"_qs << false;
        QTest::newRow("image type refuses pdf") << u"a.pdf"_qs << QByteArray("%PDF-1.7") << u"image"_qs << false;
        QTest::newRow("pdf without type") << u"a.pdf"_qs << QByteArray("%PDF-1.7") << QString() << true;
        QTest::newRow("docx") << u"a.docx"_qs << QByteArray("PK\x03\x04\0\0\0\0", 8) << u"document"_qs << true;
        // One printable byte among 8 is enough, but 4 after 100 control bytes in the next row are
        // not, so the mere presence of printable text does not make a file pass.
        QTest::newRow("txt printable") << u"a.txt"_qs << QByteArray(7, '\x01') + "A" << u"document"_qs << true;
        QTest::newRow("txt without printable")
            << u"a.txt"_qs << QByteArray(100, '\x01') + "AAAA" << u"document"_qs << false;
        QTest::newRow("txt high bytes") << u"a.txt"_qs << QByteArray(20, '\xC8') << u"document"_qs << false;
        QTest::newRow("zip") << u"a.zip"_qs << QByteArray("PK\x03\x04\0\0\0\0", 8) << u"archive"_qs << true;
        QTest::newRow("rar") << u"a.rar"_qs << QByteArray("Rar!\x1a\x07\0\0", 8) << u"archive"_qs << true;
        QTest::newRow("7z") << u"a.7z"_qs << QByteArray("7z\xBC\xAF\x27\x1C\0\0", 8) << u"archive"_qs << true;
        QTest::newRow("gz") << u"a.gz"_qs << QByteArray("\x1F\x8B\x08\0\0\0\0\0", 8) << u"archive"_qs << false;
        QTest::newRow("tar") << u"a.tar"_qs << QByteArray("ustar\0\0\0\0", 9) << QString() << false;
        // The zip signature stands at offset 4 here. It must not count, since a signature is only
        // meaningful at the start of the file.
        QTest::newRow("unknown extension") << u"a.exe"_qs << QByteArray("MZ\x90\0PK\x03\x04", 8) << QString() << false;
        QTest::newRow("name without dot") << u"jpg"_qs << jpeg << u"image"_qs << true;
    }
    void signatures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, fileType);
        QFETCH(bool, valid);
        // The table's empty string stands for "no type given", which the check takes as
        // std::nullopt.
        const std::optional<QString> type = fileType.isEmpty() ? std::nullopt : std::optional<QString>(fileType);
        QCOMPARE(FileUploadService::isValidFile(name, content, type), valid);
    }

    void refusedLocallyWithoutRequest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("bmp") << u"a.bmp"_qs << QByteArray("BM\0\0\0\0\0\0\0\0", 10) << 400 << u"檔案型別驗證失敗"_qs;
        // These 7 bytes do start with the JPEG signature, so it is the length alone that gets them
        // refused.
        QTest::newRow("under 8 bytes") << u"a.jpg"_qs << jpegBytes(7) << 400 << u"檔案型別驗證失敗"_qs;
        // An empty file would fail the signature check as well. Expecting the message about size
        // zero fixes the order: emptiness is tested first.
        QTest::newRow("empty") << u"a.bmp"_qs << QByteArray() << 400 << u"文件大小为0"_qs;
    }
    void refusedLocallyWithoutRequest()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        QFETCH(QString, message);
        FileUploadServiceFixture f;
        const FileUploadResult result = f.upload(UploadSource::fromPath(f.write(name, content)), u"image"_qs);
        QVERIFY(!result.isSuccess);
        QCOMPARE(result.errorCode, code);
        QCOMPARE(result.errorMessage, message);
        QVERIFY(f.server.requests().isEmpty());
    }

    // A path that leads nowhere is reported as 404, whereas a source that is no file at all, a URL
    // or a default-constructed one, gives 400. None of them may cause a request.
    void missingFileAndNonFile()
    {
        FileUploadServiceFixture f;
        FileUploadResult result = f.upload(UploadSource::fromPath(f.dir.filePath(u"gone.jpg"_qs)));
        QCOMPARE(result.errorCode, 404);
        QCOMPARE(result.errorMessage, u"文件不存在"_qs);
        result = f.upload(UploadSource::fromUrl(QUrl(u"https://example.com/a.jpg"_qs)));
        QCOMPARE(result.errorCode, 400);
        QCOMPARE(result.errorMessage, u"不支持的文件类型，需要 File 对象"_qs);
        result = f.upload(UploadSource());
        QCOMPARE(result.errorCode, 400);
        QVERIFY(f.server.requests().isEmpty());
    }

    void tokenChecks_data()
    {
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reason");
        // `hasToken` separates no stored token from a stored empty one, which the QString column
        // alone could not express.
        QTest::newRow("none") << false << QString() << u"Authentication expired. Please sign in again"_qs;
        QTest::newRow("empty") << true << QString() << u"Invalid authentication token. Please sign in again"_qs;
        QTest::newRow("not a JWT") << true << u"abc.def"_qs
                                   << u"Invalid authentication token format. Please sign in again"_qs;
    }
    void tokenChecks()
    {
        QFETCH(bool, hasToken);
        QFETCH(QString, token);
        QFETCH(QString, reason);
        FileUploadServiceFixture f(hasToken ? std::optional<QString>(token) : std::nullopt);
        const FileUploadResult result = f.upload(UploadSource::fromPath(f.write(u"a.jpg"_qs, jpegBytes(64))));
        // All three token faults share the code -1 and one catalogue text, so a caller cannot tell
        // them apart from the result.
        QCOMPARE(result.errorCode, -1);
        // The reason is the log's; the result says in words that the session is over.
        QCOMPARE(result.errorMessage, porlu::l10n::catalogue().authSessionExpiredMessage());
        QVERIFY(!result.errorMessage.contains(reason));
        QVERIFY(f.server.requests().isEmpty());
    }

    void multipartRequestAsReceived()
    {
        FileUploadServiceFixture f;
        const QByteArray bytes = jpegBytes(300);
        const FileUploadResult result = f.upload(UploadSource::fromPath(f.write(u"shoe.jpg"_qs, bytes)), u"image"_qs);
        QVERIFY2(result.isSuccess, qPrintable(result.toString()));
        QCOMPARE(result.fileId, u"42"_qs);
        QCOMPARE(result.fileName, u"server.jpg"_qs);
        QCOMPARE(result.presignedUrl, std::optional<QString>(u"https://cdn.example/42.jpg"_qs));

        const RecordedRequest request = f.server.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/files/upload"));
        QCOMPARE(request.header("Authorization"), "Bearer " + kToken.toLatin1());
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
        const QList<Part> parts = multipartParts(request);
        QList<QByteArray> names;
        for (const Part &part : parts)
            names.append(fieldName(part));
        // The order is checked along with the names, and the indexes used below rely on it: tags
        // are part 3 and the file is part 5.
        QCOMPARE(names, (QList<QByteArray>{"businessType", "businessId", "description", "tags", "isPublic", "file"}));
        QCOMPARE(parts.at(0).body, QByteArray("product"));
        QCOMPARE(parts.at(1).body, QByteArray("7"));
        QCOMPARE(parts.at(3).body, QByteArray("a,b"));
        QCOMPARE(parts.at(4).body, QByteArray("true"));
        QCOMPARE(parts.at(5).disposition, QByteArray(R"(form-data; name="file"; filename="shoe.jpg")"));
        // The file part is sent with the generic type even though its content is a JPEG and the
        // upload was given the type "image".
        QCOMPARE(parts.at(5).contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts.at(5).body, bytes);
        // The token stays installed for later uploads.
        QCOMPARE(f.uploadApi.accessToken(), std::optional<QString>(kToken));
    }

    // A raw quote would end the filename parameter early and a raw CRLF would end the header line,
    // letting the rest of the name pass as further header text. The three characters therefore
    // arrive as %22, %0D and %0A.
    void fileNameIsEscapedInContentDisposition()
    {
        FileUploadServiceFixture f;
        const QString name = u"a\"b\r\nc.jpg"_qs;
        const FileUploadResult result = f.upload(UploadSource::fromPath(f.write(name, jpegBytes(64))));
        QVERIFY2(result.isSuccess, qPrintable(result.toString()));
        const QList<Part> parts = multipartParts(f.server.lastRequest());
        QCOMPARE(parts.constLast().disposition, QByteArray(R"(form-data; name="file"; filename="a%22b%0D%0Ac.jpg")"));
    }

    // Names of in-memory sources are reduced before sending: only what follows the last slash is
    // kept, and a colon or a backslash becomes an underscore. The backslash is thus replaced and
    // not treated as a path separator, so `a:b\c.png` keeps its leading part.
    void uploadFromMemory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("sentName");
        QTest::newRow("plain") << u"shoe.png"_qs << QByteArray("shoe.png");
        QTest::newRow("path segments dropped") << u"../../etc/shoe.png"_qs << QByteArray("shoe.png");
        QTest::newRow("unsafe characters replaced") << u"a:b\\c.png"_qs << QByteArray("a_b_c.png");
    }
    void uploadFromMemory()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, sentName);
        FileUploadServiceFixture f;
        const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'p');
        auto outcome = porlu::test::runTask(f.service->uploadProductImages(
            u"Product images (batch import)"_qs, {UploadSource::fromBytes(name, bytes)}, std::nullopt));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->successCount, 1);
        QCOMPARE(outcome.value->urls, QStringList{u"https://cdn.example/42.jpg"_qs});
        const QList<Part> parts = multipartParts(f.server.lastRequest());
        QList<QByteArray> names;
        for (const Part &part : parts)
            names.append(fieldName(part));
        // No product id: no businessId part.
        QCOMPARE(names, (QList<QByteArray>{"businessType", "description", "tags", "isPublic", "file"}));
        // With no businessId part the later parts move up by one, so tags are at index 2 here and
        // at 3 in multipartRequestAsReceived.
        QCOMPARE(parts.at(2).body, QByteArray("product,image"));
        QCOMPARE(parts.constLast().disposition, "form-data; name=\"file\"; filename=\"" + sentName + "\"");
        QCOMPARE(parts.constLast().body, bytes);
    }

    // Whatever goes wrong on the way, the result never reads as a success.
    void failedUploadIsNeverSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("403") << 403 << QByteArray("forbidden") << false << 403 << u"forbidden"_qs;
        // The body is a complete success envelope, yet only the status counts: 201 is reported as
        // a failure with the raw body as its message.
        QTest::newRow("201 is no acceptance")
            << 201 << okEnvelope("1", "u") << false << 201 << QString::fromUtf8(okEnvelope("1", "u"));
        // For 401 the message is a fixed text; the body is not shown, unlike in the 403 and 500
        // rows.
        QTest::newRow("401") << 401 << QByteArray("{}") << false << 401
                             << u"Authentication failed: Invalid or expired token"_qs;
        QTest::newRow("500") << 500 << QByteArray("boom") << false << 500 << u"boom"_qs;
        // Inside a 200 reply the envelope's own code, sent as text, becomes the error code: "413"
        // gives 413. "E1" in the next row is not a number, so it falls back to 500, and with no
        // message the general text is used.
        QTest::newRow("envelope refusal") << 200 << QByteArray(R"({"success":false,"code":"413","message":"too big"})")
                                          << false << 413 << u"too big"_qs;
        QTest::newRow("refusal with text code") << 200 << QByteArray(R"({"success":false,"code":"E1"})") << false << 500
                                                << u"Upload failed: Invalid response format"_qs;
        QTest::newRow("success without data")
            << 200 << QByteArray(R"({"success":true})") << false << 500 << u"Upload failed: Invalid response format"_qs;
        QTest::newRow("connection dropped") << 200 << QByteArray() << true << -1 << QString();
    }
    void failedUploadIsNeverSuccess()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(int, code);
        QFETCH(QString, message);
        FileUploadServiceFixture f;
        // Removes the success reply set by the fixture's constructor, leaving this row's reply as
        // the one for the path.
        f.server.clearReplies();
        CannedReply reply;
        reply.status = status;
        reply.body = body;
        reply.closeAbruptly = drop;
        f.server.on("POST", "/files/upload", reply);
        const FileUploadResult result = f.upload(UploadSource::fromPath(f.write(u"a.jpg"_qs, jpegBytes(64))));
        QVERIFY(!result.isSuccess);
        QCOMPARE(result.errorCode, code);
        // After a dropped connection the rest of the message is the transport's wording, so only
        // the prefix is compared and the row's empty message goes unused.
        if (drop)
            QVERIFY2(result.errorMessage.startsWith(u"Upload failed: "_qs), qPrintable(result.errorMessage));
        else
            QCOMPARE(result.errorMessage, message);
    }

    void batchGoesOnPastAFailure()
    {
        FileUploadServiceFixture f;
        f.server.clearReplies();
        // Two replies suffice for three files, because the bmp in the middle is refused locally
        // and takes none. The third file therefore gets the second reply.
        f.server.enqueue("POST", "/files/upload", {200, okEnvelope("101", "https://cdn.example/1.jpg")});
        f.server.enqueue("POST", "/files/upload", {200, okEnvelope("abc", "https://cdn.example/3.jpg")});
        const QList<UploadSource> files{
            UploadSource::fromPath(f.write(u"1.jpg"_qs, jpegBytes(64))),
            UploadSource::fromPath(f.write(u"2.bmp"_qs, QByteArray("BM\0\0\0\0\0\0\0\0", 10))),
            UploadSource::fromPath(f.write(u"3.jpg"_qs, jpegBytes(64)))};
        BatchUploadOptions options;
        options.fileType = u"image"_qs;
        auto outcome = porlu::test::runTask(f.service->uploadFiles(u"9"_qs, u"dispute"_qs, files, options));
        QVERIFY(outcome.ok());
        const BatchUploadResult &batch = *outcome.value;
        // Results line up with the sources by position, with the refused file keeping its slot.
        QCOMPARE(batch.results.size(), 3);
        QVERIFY(batch.results.at(0).isSuccess);
        QVERIFY(!batch.results.at(1).isSuccess);
        QVERIFY(batch.results.at(2).isSuccess);
        QCOMPARE(batch.successCount, 2);
        QCOMPARE(batch.failureCount, 1);
        QCOMPARE(batch.urls, (QStringList{u"https://cdn.example/1.jpg"_qs, u"https://cdn.example/3.jpg"_qs}));
        // The object name "abc" is not a number, so it adds no id, although that upload counts as
        // a success and its URL is listed. The lists of ids and URLs can thus differ in length and
        // must not be paired by index.
        QCOMPARE(batch.fileIds, QList<qint64>{101});
        QCOMPARE(f.server.requests().size(), 2);
    }

    void emptyBatch()
    {
        FileUploadServiceFixture f;
        auto outcome = porlu::test::runTask(f.service->uploadFiles(std::nullopt, u"x"_qs, {}));
        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->results.isEmpty());
        // Guards the case of nothing to do: the batch completes normally with no results and
        // nothing counted.
        QCOMPARE(outcome.value->successCount + outcome.value->failureCount, 0);
    }

    // A chat upload is not limited to images, so the PDF goes through. Its tags still read
    // "chat,image", whatever the file's kind.
    void chatUploadOfPdfPasses()
    {
        FileUploadServiceFixture f;
        auto outcome = porlu::test::runTask(f.service->uploadChatFile(
            u"55"_qs, u"chat"_qs, UploadSource::fromPath(f.write(u"doc.pdf"_qs, QByteArray("%PDF-1.7 body")))));
        QVERIFY(outcome.ok());
        QVERIFY2(outcome.value->isSuccess, qPrintable(outcome.value->toString()));
        const QList<Part> parts = multipartParts(f.server.lastRequest());
        QCOMPARE(parts.at(0).body, QByteArray("chat"));
        QCOMPARE(parts.at(3).body, QByteArray("chat,image"));
    }

    // The same PDF bytes that pass as a chat file are refused as an avatar, with the text used for
    // a failed signature check. The task itself still completes: a refusal is a result, not an
    // exception.
    void avatarRefusesADocument()
    {
        FileUploadServiceFixture f;
        auto outcome = porlu::test::runTask(f.service->uploadUserAvatar(
            std::nullopt, UploadSource::fromPath(f.write(u"doc.pdf"_qs, QByteArray("%PDF-1.7 body"))), u"3"_qs));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->errorMessage, u"檔案型別驗證失敗"_qs);
        QVERIFY(f.server.requests().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which gives the loopback traffic its event loop without
// needing a display. The include after it is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestFileUploadService)
#include "tst_file_upload_service.moc"
