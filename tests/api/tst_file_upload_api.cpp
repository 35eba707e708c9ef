/*
 * Runs the upload client against a fake marketplace server and checks both sides of the exchange:
 * the bytes that were sent and the FileUploadResult that comes back. init() builds a fresh
 * temporary photo, server, client and uploader, and a test registers its canned reply before it
 * calls upload(), since the reply has to be in place when the request arrives. upload() runs the
 * coroutine to its end, and parseForm() then splits the recorded body so that fields, file names
 * and content can be compared. The later tests leave the network aside and check how the response
 * records are decoded, written as JSON, hashed and printed.
 */
#include "porlu/api/file_upload_api.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace porlu::api;
using porlu::test::apiClientOf;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::RecordedRequest;

namespace porlu::api {
// Readable QCOMPARE failures.
char *toString(const FileUploadResult &result)
{
    // QCOMPARE releases the returned text with delete[], so the job goes to QTest::toString, which
    // allocates such a copy. The overload lives in the namespace of FileUploadResult because it is
    // found there by argument-dependent lookup.
    return QTest::toString(result.toString());
}
} // namespace porlu::api

// The data tables carry whole results in their expected column, and addColumn and QFETCH work
// through Qt's metatype system. The macro has to stand outside every namespace and name the type
// in full.
Q_DECLARE_METATYPE(porlu::api::FileUploadResult)

namespace {

// Upper limit in milliseconds for one upload task, handed to runTask.
constexpr int kTimeoutMs = 30000;
// Twelve bytes. The size in a result therefore tells its source: 12 comes from the local file, 999
// from the reply in kFullData.
const QByteArray kLocalContent = "hello upload";

// One part of a multipart body, holding its headers in the order they arrived and its undecoded
// content. It keeps copies, so it stays usable after the request is gone.
struct FormEntry {
    porlu::test::HeaderList headers;
    QByteArray body;

    // Compares names without regard to case and returns the first match. A missing header gives an
    // empty array, which compares equal to a header that is present but empty.
    QByteArray header(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    QByteArray dispositionParam(const char *param) const
    {
        // The parameter must follow the start of the text or a semicolon, otherwise a search for
        // name could match the tail of filename. With form-data; name="file"; filename="photo.jpg"
        // the two lookups give file and photo.jpg. The value ends at the next double quote, so an
        // unescaped quote in a file name would show up as a shortened name.
        const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(param)));
        // Goes through QString so that the pattern runs on characters, then back to UTF-8 so that
        // callers can compare bytes. Without a match, captured(1) is empty and so is the result.
        return re.match(QString::fromUtf8(header("Content-Disposition"))).captured(1).toUtf8();
    }
    QByteArray name() const { return dispositionParam("name"); }
    QByteArray filename() const { return dispositionParam("filename"); }
};

// The form as a server splits it; nothing when the framing is broken.
std::optional<QList<FormEntry>> parseForm(const RecordedRequest &request)
{
    const QByteArray contentType = request.header("Content-Type");
    if (!contentType.startsWith("multipart/form-data;"))
        return std::nullopt;
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    // Nine is the length of "boundary=".
    QByteArray boundary = contentType.mid(at + 9);
    // A boundary may be quoted or bare. For "abc" in quotes the closing quote is at index 4, so
    // mid(1, 3) yields abc; a bare value runs to the next semicolon or to the end of the header.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    else if (boundary.contains(';'))
        boundary.truncate(boundary.indexOf(';'));
    // In the body the boundary is preceded by two dashes that the Content-Type header does not
    // show.
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = request.body;
    // The first delimiter must be the very first bytes of the body, so text ahead of it counts as
    // broken framing. An empty boundary is refused too, since every body beginning with two dashes
    // would match it.
    if (boundary.isEmpty() || !body.startsWith(delimiter))
        return std::nullopt;

    QList<FormEntry> entries;
    qsizetype pos = delimiter.size();
    // Here pos always points just past a delimiter. A line break there announces another part,
    // while anything else ends the loop and is judged by the check after it.
    while (body.mid(pos, 2) == "\r\n") {
        pos += 2;
        // The line break in front of a delimiter belongs to the delimiter and not to the content.
        // Searching for both together keeps line breaks that are part of the content and drops
        // just that last one.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        // A blank line found beyond the next delimiter belongs to a later part, which means that
        // this part has no complete header block.
        if (next < 0 || headEnd < 0 || headEnd > next)
            return std::nullopt;
        FormEntry entry;
        // Splitting at the line feed leaves a carriage return at the end of a line, which
        // trimmed() removes.
        for (const QByteArray &line : body.mid(pos, headEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            // Rejects a line without a colon (-1) as well as one with nothing before it (0).
            if (colon <= 0)
                return std::nullopt;
            entry.headers.append({trimmed.left(colon), trimmed.mid(colon + 1).trimmed()});
        }
        // Skips the four bytes of the blank line. For an empty field the delimiter follows at
        // once, so next equals headEnd + 4 and the length is 0, which gives an empty body rather
        // than an error.
        entry.body = body.mid(headEnd + 4, next - headEnd - 4);
        entries.append(entry);
        // Two bytes for the line break plus the delimiter itself, which puts pos back just past a
        // delimiter for the loop test.
        pos = next + 2 + delimiter.size();
    }
    // The last delimiter must be followed by exactly two dashes and a line break, and then the
    // body must end. A body that was cut off or has extra bytes at the end fails here.
    if (body.mid(pos) != "--\r\n")
        return std::nullopt;
    return entries;
}

// Keeps the order and any duplicates, so one comparison with the expected list also catches a
// field that is sent twice or out of place.
QByteArrayList namesOf(const QList<FormEntry> &entries)
{
    QByteArrayList names;
    for (const auto &entry : entries)
        names.append(entry.name());
    return names;
}

// Counts matches without regard to case, so Authorization sent next to authorization gives 2
// instead of passing as one header.
int headerCount(const RecordedRequest &request, QByteArrayView name)
{
    int n = 0;
    for (const auto &header : request.headers)
        n += header.first.compare(name, Qt::CaseInsensitive) == 0;
    return n;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure. The file closes when it goes out of scope, so the uploader
    // opens it after the content has been written out.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A complete successful reply whose values differ from the local file on purpose of comparison:
// server.jpg against photo.jpg and 999 against 12 bytes. The time carries an offset of eight
// hours, so 16:30 must come out as 08:30 UTC. The raw string pieces join into one line of JSON.
const char *kFullData =
    R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"server.jpg",)"
    R"("objectName":"uploads/2024/abc.jpg","fileSize":999,"fileUrl":"https://cdn.test/abc.jpg?sig=1",)"
    R"("contentType":"image/jpeg","businessType":"product","uploaderId":7,"uploaderName":"ann",)"
    R"("uploadTime":"2024-05-01T16:30:00+08:00","fileExtension":"jpg","isPublic":true}})";

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a test from the slot of
// the same name ending in _data. init() and cleanup() surround every data row, not just every test
// function, so rows share no server, client or recorded requests.
class TestFileUploadApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void hasValidToken_data();
    void hasValidToken();
    void withoutTokenNothingIsSent_data();
    void withoutTokenNothingIsSent();
    void formFields_data();
    void formFields();
    void headers_data();
    void headers();
    void largeFileArrivesByteExact();
    void okEnvelope_data();
    void okEnvelope();
    void otherStatuses_data();
    void otherStatuses();
    void unreadableFile_data();
    void unreadableFile();
    void refusedConnection();
    void headerInjectionIsRefused();
    void droppedConnection();
    void anUploaderGoneBeforeItStartsSendsNothing();
    void uploadFileName_data();
    void uploadFileName();
    void sentFileName_data();
    void sentFileName();

    void strictDecodeRejectsWrongTypes_data();
    void strictDecodeRejectsWrongTypes();
    void decodeLeniencies();
    void toJsonWritesEveryKey();
    void recordsRoundTrip();
    void textForms();

private:
    FileUploadResult upload(UploadFileArgs args);

    // Declared from the bottom layer up: directory, server, client, uploader. Members are
    // destroyed in reverse, so the uploader goes before the client it was built on even if
    // cleanup() did not run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeMarketplaceServer> m_fake;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<FileUploadApi> m_api;
    // Path of the small file that init() writes into m_dir; it is valid until cleanup() removes
    // the directory.
    QString m_photo;
};

// A new server for every row means that request counts start at zero, which the tests comparing
// requests().size() depend on.
void TestFileUploadApi::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_photo = m_dir->filePath(QStringLiteral("photo.jpg"));
    QVERIFY(writeFile(m_photo, kLocalContent));
    m_fake = std::make_unique<FakeMarketplaceServer>();
    QVERIFY(m_fake->isListening());
    m_client = apiClientOf(*m_fake);
    m_api = std::make_unique<FileUploadApi>(*m_client);
    // Tests that need an uploader without a token build their own instead of using m_api.
    m_api->setAccessToken(QStringLiteral("tok-123"));
}

// Releases the objects in the reverse order of their creation, so the uploader and client are gone
// before the server they talk to.
void TestFileUploadApi::cleanup()
{
    m_api.reset();
    m_client.reset();
    m_fake.reset();
    m_dir.reset();
}

// Turns a task that timed out or threw into a result with code -999, a code that no test expects.
// The caller's comparison then fails and prints the reason, and there is no empty value to
// dereference.
FileUploadResult TestFileUploadApi::upload(UploadFileArgs args)
{
    auto outcome = porlu::test::runTask(m_api->uploadFile(std::move(args)), kTimeoutMs);
    if (!outcome.finished || !outcome.value)
        return FileUploadResult::error(-999, QStringLiteral("task did not finish: ") + outcome.errorText());
    return *outcome.value;
}

void TestFileUploadApi::hasValidToken_data()
{
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<bool>("valid");
    QTest::newRow("none") << std::optional<QString>() << false;
    // An empty token is still stored, so accessToken() returns an empty string and not nullopt,
    // yet it does not count as valid.
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    // The token is not trimmed: a single space is enough to count as valid.
    QTest::newRow("blank counts") << std::optional<QString>(QStringLiteral(" ")) << true;
    QTest::newRow("token") << std::optional<QString>(QStringLiteral("abc")) << true;
}

void TestFileUploadApi::hasValidToken()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(bool, valid);
    // A separate uploader, because init() has already given m_api a token and the first check
    // needs one that has none.
    FileUploadApi api(*m_client);
    QCOMPARE(api.accessToken(), std::optional<QString>());
    if (token)
        api.setAccessToken(*token);
    QCOMPARE(api.accessToken(), token);
    QCOMPARE(api.hasValidToken(), valid);
}

void TestFileUploadApi::withoutTokenNothingIsSent_data()
{
    QTest::addColumn<bool>("setEmpty");
    QTest::newRow("no token") << false;
    QTest::newRow("empty token") << true;
}

void TestFileUploadApi::withoutTokenNothingIsSent()
{
    QFETCH(bool, setEmpty);
    // The server would answer with success, so the expected 401 can only come from the check made
    // before sending.
    m_fake->onJson("POST", "/api/files/upload", kFullData);
    FileUploadApi api(*m_client);
    if (setEmpty)
        api.setAccessToken(QString());
    auto outcome = porlu::test::runTask(api.uploadFile({.file = m_photo, .businessType = QStringLiteral("product")}));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value,
             FileUploadResult::error(401, QStringLiteral("Authentication required: No valid access token provided")));
    // Waits a moment instead of looking at the count at once, so a request that is sent late would
    // still be noticed.
    QVERIFY(!m_fake->waitForRequests(1, 300));
}

// The names and values columns run in parallel and leave out the file part, which the test adds to
// the names itself.
void TestFileUploadApi::formFields_data()
{
    QTest::addColumn<std::optional<QString>>("businessId");
    QTest::addColumn<std::optional<QString>>("description");
    QTest::addColumn<std::optional<QString>>("tags");
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("values");

    QTest::newRow("every text") << std::optional<QString>(QStringLiteral("42"))
                                << std::optional<QString>(QStringLiteral("Front view"))
                                << std::optional<QString>(QStringLiteral("a,b")) << true
                                << QByteArrayList{"businessType", "businessId", "description", "tags", "isPublic"}
                                << QByteArrayList{"product", "42", "Front view", "a,b", "true"};
    // An optional text that is not set produces no part at all, whereas isPublic is sent as the
    // word false.
    QTest::newRow("required only") << std::optional<QString>() << std::optional<QString>() << std::optional<QString>()
                                   << false << QByteArrayList{"businessType", "isPublic"}
                                   << QByteArrayList{"product", "false"};
    // An optional that holds an empty string is different from one that is not set: its part is
    // sent with an empty body.
    QTest::newRow("empty texts are sent")
        << std::optional<QString>(QString()) << std::optional<QString>() << std::optional<QString>(QString()) << false
        << QByteArrayList{"businessType", "businessId", "tags", "isPublic"}
        << QByteArrayList{"product", "", "", "false"};
    QTest::newRow("non-ASCII text") << std::optional<QString>()
                                    << std::optional<QString>(QStringLiteral("Größe 10 – 台北"))
                                    << std::optional<QString>() << false
                                    << QByteArrayList{"businessType", "description", "isPublic"}
                                    << QByteArrayList{"product", QStringLiteral("Größe 10 – 台北").toUtf8(), "false"};
}

void TestFileUploadApi::formFields()
{
    QFETCH(std::optional<QString>, businessId);
    QFETCH(std::optional<QString>, description);
    QFETCH(std::optional<QString>, tags);
    QFETCH(bool, isPublic);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, values);
    m_fake->onJson("POST", "/api/files/upload", kFullData);

    const FileUploadResult result = upload({.file = m_photo,
                                            .businessType = QStringLiteral("product"),
                                            .businessId = businessId,
                                            .description = description,
                                            .tags = tags,
                                            .isPublic = isPublic});
    QVERIFY2(result.isSuccess, qPrintable(result.toString()));
    QCOMPARE(m_fake->requests().size(), 1);

    const RecordedRequest request = m_fake->lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/api/files/upload"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-123"));
    QVERIFY2(request.header("Content-Type").contains("boundary="), request.header("Content-Type").constData());
    // The announced length has to match the bytes received, framing included.
    QCOMPARE(request.header("Content-Length").toLongLong(), qint64(request.body.size()));

    const auto entries = parseForm(request);
    QVERIFY2(entries, request.body.constData());
    // The file must be the last part, after the texts in their fixed order. The loop below relies
    // on this, because index i then means the same field in entries and in values.
    QCOMPARE(namesOf(*entries), names + QByteArrayList{"file"});
    for (qsizetype i = 0; i < values.size(); ++i) {
        QCOMPARE(entries->at(i).body, values[i]);
        QCOMPARE(entries->at(i).filename(), QByteArray());
        // Both decodings agree only while every byte is below 128. The ö in Größe takes two bytes
        // in UTF-8, which Latin-1 reads as two characters, so the strings differ and the part must
        // declare its charset. Plain ASCII parts must carry no Content-Type.
        const bool ascii = QString::fromUtf8(values[i]) == QString::fromLatin1(values[i]);
        QCOMPARE(entries->at(i).header("Content-Type"), ascii ? QByteArray() : QByteArray("text/plain; charset=utf-8"));
    }
    const FormEntry &file = entries->last();
    QCOMPARE(file.filename(), QByteArray("photo.jpg"));
    // The type is the generic one even though the name ends in .jpg; it is not derived from the
    // extension.
    QCOMPARE(file.header("Content-Type"), QByteArray("application/octet-stream"));
    QCOMPARE(file.body, kLocalContent);
}

// Each row adds one default header to the client and states which Authorization value must reach
// the server.
void TestFileUploadApi::headers_data()
{
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QByteArray>("authorization");

    QTest::newRow("own bearer") << QStringLiteral("X-Client") << QStringLiteral("desktop")
                                << QByteArray("Bearer tok-123");
    // A default Authorization header takes the place of the uploader's own token, so tok-123 is
    // not sent. The next row shows that a lower-case name has the same effect.
    QTest::newRow("default Authorization wins")
        << QStringLiteral("Authorization") << QStringLiteral("Bearer shared") << QByteArray("Bearer shared");
    QTest::newRow("any case replaces") << QStringLiteral("authorization") << QStringLiteral("Bearer shared")
                                       << QByteArray("Bearer shared");
    // A default content type must not replace the multipart one, because the server could not
    // split the body without the boundary.
    QTest::newRow("default Content-Type left out")
        << QStringLiteral("Content-Type") << QStringLiteral("application/json") << QByteArray("Bearer tok-123");
}

void TestFileUploadApi::headers()
{
    QFETCH(QString, defaultName);
    QFETCH(QString, defaultValue);
    QFETCH(QByteArray, authorization);
    m_fake->onJson("POST", "/api/files/upload", kFullData);
    // Added after m_api was built, so defaults have to be picked up at sending time and not at
    // construction.
    m_client->addDefaultHeader(defaultName, defaultValue);

    const FileUploadResult result = upload({.file = m_photo, .businessType = QStringLiteral("product")});
    QVERIFY2(result.isSuccess, qPrintable(result.toString()));
    const RecordedRequest request = m_fake->lastRequest();
    // A replaced header must not be sent beside the original, which a check of the value alone
    // could miss.
    QCOMPARE(headerCount(request, "Authorization"), 1);
    QCOMPARE(request.header("Authorization"), authorization);
    QCOMPARE(headerCount(request, "Content-Type"), 1);
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    // Content-Type and Authorization have rules of their own, checked above. Of the present rows
    // just the X-Client one gets here, and it shows that other defaults are passed on unchanged.
    if (defaultName.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) != 0
        && defaultName.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
        QCOMPARE(request.header(defaultName.toUtf8()), defaultValue.toUtf8());
    QVERIFY(parseForm(request));
}

void TestFileUploadApi::largeFileArrivesByteExact()
{
    QByteArray content(10 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(20240501);
    // Fills 32-bit words: 10485760 / 4 = 2621440 with no remainder, so no uninitialised byte is
    // left at the end of the buffer.
    random.fillRange(reinterpret_cast<quint32 *>(content.data()), content.size() / 4);
    QCOMPARE(content.size(), 10485760);
    const QString path = m_dir->filePath(QStringLiteral("big.bin"));
    QVERIFY(writeFile(path, content));
    // The reply names neither a file name nor a size, so the expected big.bin and 10485760 must
    // come from the local file.
    m_fake->onJson("POST", "/api/files/upload", R"({"success":true,"data":{"objectName":"big"}})");

    const FileUploadResult result = upload({.file = path, .businessType = QStringLiteral("product")});
    QCOMPARE(result, FileUploadResult::success(QStringLiteral("big"), QStringLiteral("big.bin"), 10485760));
    const auto entries = parseForm(m_fake->lastRequest());
    QVERIFY(entries);
    // businessType, isPublic and the file.
    QCOMPARE(entries->size(), 3);
    QCOMPARE(entries->last().body.size(), content.size());
    // The size is compared first, so a truncated body can be told from an altered one. QVERIFY
    // keeps the random content out of the failure message.
    QVERIFY(entries->last().body == content);
}

void TestFileUploadApi::okEnvelope_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<FileUploadResult>("expected");
    const QString name = QStringLiteral("photo.jpg");
    const qint64 size = kLocalContent.size();
    const QByteArray json = "application/json";
    const QString invalid = QStringLiteral("Upload failed: Invalid response format");
    // Expected result when a 200 body cannot be decoded as an envelope: the whole text becomes the
    // file id, and name and size come from the local file.
    const auto raw = [&](const char *text) { return FileUploadResult::success(QString::fromUtf8(text), name, size); };

    // The server's values win over the local ones. objectName becomes the file id, fileUrl the
    // presigned URL, and 16:30 at +08:00 the same moment in UTC, 08:30.
    QTest::newRow("success with data") << QByteArray(kFullData) << json
                                       << FileUploadResult::success(
                                              QStringLiteral("uploads/2024/abc.jpg"), QStringLiteral("server.jpg"), 999,
                                              QStringLiteral("https://cdn.test/abc.jpg?sig=1"),
                                              QStringLiteral("product"), QStringLiteral("image/jpeg"),
                                              WireDateTime::fromFields(2024, 5, 1, 8, 30, 0, 0, 0, true), true);
    // A fileSize of null is treated like a missing one, so the size is the local 12 and not 0.
    QTest::newRow("name and size fall back to the local file")
        << QByteArray(R"({"success":true,"data":{"objectName":"o","fileSize":null}})") << json
        << FileUploadResult::success(QStringLiteral("o"), name, size);
    QTest::newRow("no objectName gives an empty id")
        << QByteArray(R"({"success":true,"data":{}})") << json << FileUploadResult::success(QString(), name, size);
    // A time that is text but cannot be parsed is dropped and the upload still succeeds. A time of
    // the wrong JSON type is a decoding error instead, as strictDecodeRejectsWrongTypes shows.
    QTest::newRow("unparsable uploadTime is no value")
        << QByteArray(R"({"success":true,"data":{"objectName":"o","uploadTime":"yesterday"}})") << json
        << FileUploadResult::success(QStringLiteral("o"), name, size);
    // The code arrives as text and becomes the number 413; text that is not a number, such as E413
    // in the next row, becomes 500.
    QTest::newRow("refused with code") << QByteArray(R"({"success":false,"code":"413","message":"File too large"})")
                                       << json << FileUploadResult::error(413, QStringLiteral("File too large"));
    QTest::newRow("non-numeric code") << QByteArray(R"({"success":false,"code":"E413","message":"File too large"})")
                                      << json << FileUploadResult::error(500, QStringLiteral("File too large"));
    QTest::newRow("no message") << QByteArray(R"({"success":false,"code":"400"})") << json
                                << FileUploadResult::error(400, invalid);
    // A success flag is not enough without a data object. The result is an error with code 500,
    // and the server's message, here stored, becomes the error text.
    QTest::newRow("success without data") << QByteArray(R"({"success":true,"message":"stored"})") << json
                                          << FileUploadResult::error(500, QStringLiteral("stored"));
    QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":"x"})") << json
                                        << FileUploadResult::error(500, invalid);
    // Valid JSON that is not an object is an error, unlike text that is not JSON at all, which the
    // next row accepts as a file id.
    QTest::newRow("not an object") << QByteArray("[1,2]") << json << FileUploadResult::error(500, invalid);
    QTest::newRow("plain text") << QByteArray("uploads/abc.jpg") << QByteArray("text/plain") << raw("uploads/abc.jpg");
    QTest::newRow("code as a number") << QByteArray(R"({"success":false,"code":413,"message":"x"})") << json
                                      << raw(R"({"success":false,"code":413,"message":"x"})");
    // A number written with a fraction is not accepted as an integer, so decoding the envelope
    // fails and the body is taken as plain text.
    QTest::newRow("fileSize 3.0") << QByteArray(R"({"success":true,"data":{"objectName":"o","fileSize":3.0}})") << json
                                  << raw(R"({"success":true,"data":{"objectName":"o","fileSize":3.0}})");
}

void TestFileUploadApi::okEnvelope()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(FileUploadResult, expected);
    m_fake->on("POST", "/api/files/upload",
               CannedReply{.status = 200, .body = body, .contentType = contentType, .headers = {}});
    QCOMPARE(upload({.file = m_photo, .businessType = QStringLiteral("product")}), expected);
}

void TestFileUploadApi::otherStatuses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<porlu::test::HeaderList>("replyHeaders");
    QTest::addColumn<FileUploadResult>("expected");
    // Both 401 rows expect this fixed text: the body's own message, expired, is not passed on, and
    // a WWW-Authenticate header changes nothing.
    const auto expired =
        FileUploadResult::error(401, QStringLiteral("Authentication failed: Invalid or expired token"));

    QTest::newRow("401") << 401 << QByteArray(R"({"message":"expired"})") << porlu::test::HeaderList() << expired;
    QTest::newRow("401 with a challenge")
        << 401 << QByteArray(R"({"message":"expired"})")
        << porlu::test::HeaderList{{"WWW-Authenticate", R"(Bearer error="invalid_token")"}} << expired;
    QTest::newRow("403") << 403 << QByteArray("Forbidden by policy") << porlu::test::HeaderList()
                         << FileUploadResult::error(403, QStringLiteral("Forbidden by policy"));
    // Just status 200 is read as an envelope. Here the body is a valid success reply, but it ends
    // up unparsed as the error message.
    QTest::newRow("201 is not 200") << 201 << QByteArray(kFullData) << porlu::test::HeaderList()
                                    << FileUploadResult::error(201, QString::fromUtf8(kFullData));
    QTest::newRow("500 empty") << 500 << QByteArray() << porlu::test::HeaderList()
                               << FileUploadResult::error(500, QString());
    QTest::newRow("redirect is not followed")
        << 307 << QByteArray("moved") << porlu::test::HeaderList{{"Location", "/api/files/elsewhere"}}
        << FileUploadResult::error(307, QStringLiteral("moved"));
}

void TestFileUploadApi::otherStatuses()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(porlu::test::HeaderList, replyHeaders);
    QFETCH(FileUploadResult, expected);
    m_fake->on("POST", "/api/files/upload",
               CannedReply{.status = status, .body = body, .contentType = "text/plain", .headers = replyHeaders});
    // The redirect target would answer with success, so following it would change the result as
    // well as the request count checked below.
    m_fake->onJson("POST", "/api/files/elsewhere", kFullData);
    QCOMPARE(upload({.file = m_photo, .businessType = QStringLiteral("product")}), expected);
    QCOMPARE(m_fake->requests().size(), 1);
}

void TestFileUploadApi::unreadableFile_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing") << QStringLiteral("missing.jpg");
    QTest::newRow("directory") << QStringLiteral(".");
    QTest::newRow("empty path") << QString();
}

void TestFileUploadApi::unreadableFile()
{
    QFETCH(QString, relativePath);
    m_fake->onJson("POST", "/api/files/upload", kFullData);
    // filePath() with an empty name would yield the directory itself, so the empty row passes a
    // truly empty path to the uploader.
    const QString path = relativePath.isEmpty() ? QString() : m_dir->filePath(relativePath);
    const FileUploadResult result = upload({.file = path, .businessType = QStringLiteral("product")});
    QCOMPARE(result.isSuccess, false);
    // Failures without an HTTP status use -1, which keeps them apart from codes that come from a
    // reply.
    QCOMPARE(result.errorCode, -1);
    // Compares the beginning up to the quote that closes the path and leaves the rest of the
    // message open.
    QVERIFY2(result.errorMessage.startsWith(QLatin1String("Upload failed: Cannot retrieve length of file, path = '")
                                            + path + QLatin1Char('\'')),
             qPrintable(result.errorMessage));
    QVERIFY(!m_fake->waitForRequests(1, 200));
}

void TestFileUploadApi::refusedConnection()
{
    // Needs a port where nobody listens, so this test builds its own client; m_client points at a
    // server that does answer.
    const quint16 port = FakeMarketplaceServer::unusedPort();
    QVERIFY(port != 0);
    ApiClient client(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    FileUploadApi api(client);
    api.setAccessToken(QStringLiteral("tok-123"));
    auto outcome =
        porlu::test::runTask(api.uploadFile({.file = m_photo, .businessType = QStringLiteral("product")}), kTimeoutMs);
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, FileUploadResult::error(-1, QStringLiteral("Upload failed: Connection refused")));
}

void TestFileUploadApi::anUploaderGoneBeforeItStartsSendsNothing()
{
    // An upload starts on the next turn of the event loop; an uploader destroyed before then leaves it nothing
    // to read: it fails as given up, and nothing reaches the server.
    auto api = std::make_unique<FileUploadApi>(*m_client);
    api->setAccessToken(QStringLiteral("tok-123"));
    auto pending = api->uploadFile({.file = m_photo, .businessType = QStringLiteral("product")});
    // uploadFile() has returned its task, but the event loop has not turned since. It first runs
    // inside runTask, when the uploader no longer exists, so the order of these two steps is what
    // the test is about.
    api.reset();
    auto outcome = porlu::test::runTask(std::move(pending), kTimeoutMs);
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, FileUploadResult::error(-1, QStringLiteral("Upload failed: request aborted")));
    QCOMPARE(m_fake->requests().size(), 0);
}

void TestFileUploadApi::droppedConnection()
{
    // The reply is set to 200, but the connection closes without a proper answer, so the result
    // must be the transport error and not a success with an empty body.
    m_fake->on(
        "POST", "/api/files/upload",
        CannedReply{
            .status = 200, .body = {}, .contentType = {}, .headers = {}, .headDelayMs = 0, .closeAbruptly = true});
    QCOMPARE(upload({.file = m_photo, .businessType = QStringLiteral("product")}),
             FileUploadResult::error(-1, QStringLiteral("Upload failed: Connection closed")));
}

void TestFileUploadApi::headerInjectionIsRefused()
{
    m_fake->onJson("POST", "/api/files/upload", kFullData);
    // Sent as it stands, the line break would end the Authorization line and make X-Injected a
    // header of its own.
    m_api->setAccessToken(QStringLiteral("secret\r\nX-Injected: 1"));
    const FileUploadResult result = upload({.file = m_photo, .businessType = QStringLiteral("product")});
    QCOMPARE(result, FileUploadResult::error(
                         -1, QStringLiteral("Upload failed: Invalid HTTP header field value for \"Authorization\"")));
    // The message names the rejected header but must not repeat its value, since the token would
    // otherwise end up wherever errors are shown or logged.
    QVERIFY(!result.toString().contains(QLatin1String("secret")));
    QVERIFY(!m_fake->waitForRequests(1, 200));
}

void TestFileUploadApi::uploadFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("absolute") << QStringLiteral("/home/ann/pics/photo.jpg") << QStringLiteral("photo.jpg");
    QTest::newRow("bare name") << QStringLiteral("photo.jpg") << QStringLiteral("photo.jpg");
    // Only the forward slash separates directories. Without one the whole path is the name, and
    // with mixed separators the name is what follows the last slash, backslashes included.
    QTest::newRow("windows path is whole")
        << QStringLiteral("C:\\dir\\photo.jpg") << QStringLiteral("C:\\dir\\photo.jpg");
    QTest::newRow("mixed separators") << QStringLiteral("C:\\dir/sub\\photo.jpg") << QStringLiteral("sub\\photo.jpg");
    // Nothing follows the last slash, so the name is empty and dir is not used in its place.
    QTest::newRow("trailing slash") << QStringLiteral("dir/") << QString();
}

void TestFileUploadApi::uploadFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileUploadApi::uploadFileName(path), name);
}

void TestFileUploadApi::sentFileName_data()
{
    QTest::addColumn<QString>("localName");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QByteArray>("filename");
    // Backslashes are ordinary characters in Linux file names.
    QTest::newRow("windows path without a slash")
        << QStringLiteral("C:\\dir\\photo.jpg") << true << QByteArray("C:\\dir\\photo.jpg");
    QTest::newRow("after the last slash")
        << QStringLiteral("C:\\dir\\photo.jpg") << false << QByteArray("C:\\dir\\photo.jpg");
    // Quotes are sent as %22. A bare one would end the parameter early, and dispositionParam would
    // then return just the word say and a space.
    QTest::newRow("quote cannot end the value")
        << QStringLiteral("say \"hi\".txt") << false << QByteArray("say %22hi%22.txt");
    QTest::newRow("UTF-8 name") << QStringLiteral("照片.jpg") << false << QStringLiteral("照片.jpg").toUtf8();
}

void TestFileUploadApi::sentFileName()
{
    QFETCH(QString, localName);
    QFETCH(bool, relative);
    QFETCH(QByteArray, filename);
    QVERIFY(writeFile(m_dir->filePath(localName), kLocalContent));
    m_fake->onJson("POST", "/api/files/upload", R"({"success":true,"data":{"objectName":"o"}})");

    const QString previous = QDir::currentPath();
    // Lets the bare local name resolve inside the temporary directory, so the path given to the
    // uploader has no slash in it.
    if (relative)
        QVERIFY(QDir::setCurrent(m_dir->path()));
    const FileUploadResult result =
        upload({.file = relative ? localName : m_dir->filePath(localName), .businessType = QStringLiteral("product")});
    // The working directory belongs to the whole process. It is restored before the comparisons
    // because a failing QCOMPARE returns at once and would leave later tests in a directory that
    // has been removed.
    QDir::setCurrent(previous);

    // The result keeps the name as it is on disk, quotes included, while the escaped form appears
    // just in the request.
    QCOMPARE(result, FileUploadResult::success(QStringLiteral("o"), FileUploadApi::uploadFileName(localName),
                                               kLocalContent.size()));
    const auto entries = parseForm(m_fake->lastRequest());
    QVERIFY(entries);
    QCOMPARE(entries->last().filename(), filename);
    QCOMPARE(entries->last().body, kLocalContent);
}

// The envelope column selects the record to decode: the outer reply when true, the file data
// inside it when false.
void TestFileUploadApi::strictDecodeRejectsWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("envelope");
    // The form of the number matters and not its value: 3.0 is refused although it equals a whole
    // number.
    QTest::newRow("integer given as 3.0") << QByteArray(R"({"fileSize":3.0})") << false;
    QTest::newRow("integer given as text") << QByteArray(R"({"uploaderId":"7"})") << false;
    QTest::newRow("text given as number") << QByteArray(R"({"objectName":5})") << false;
    QTest::newRow("boolean given as text") << QByteArray(R"({"isPublic":"true"})") << false;
    QTest::newRow("date-time given as number") << QByteArray(R"({"uploadTime":1714552200000})") << false;
    QTest::newRow("code given as number") << QByteArray(R"({"code":413})") << true;
    QTest::newRow("success given as text") << QByteArray(R"({"success":"true"})") << true;
    QTest::newRow("message given as list") << QByteArray(R"({"message":["a"]})") << true;
    // A wrong type inside the nested object is not swallowed; the error comes out of decoding the
    // envelope.
    QTest::newRow("inside data") << QByteArray(R"({"data":{"fileUrl":false}})") << true;
}

void TestFileUploadApi::strictDecodeRejectsWrongTypes()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, envelope);
    const Json value = parseJson(std::string_view(json.constData(), size_t(json.size())));
    if (envelope)
        QVERIFY_THROWS_EXCEPTION(TypeError, ApiResponseFileUploadResponse::fromJson(value));
    else
        QVERIFY_THROWS_EXCEPTION(TypeError, FileUploadResponse::fromJson(value));
}

void TestFileUploadApi::decodeLeniencies()
{
    // A value that is not an object gives nullopt, whereas an object with a wrongly typed field
    // throws TypeError.
    QCOMPARE(FileUploadResponse::fromJson(Json::array()), std::nullopt);
    QCOMPARE(ApiResponseFileUploadResponse::fromJson(Json("x")), std::nullopt);
    const auto nulls =
        FileUploadResponse::fromJson(parseJson(std::string_view(R"({"fileSize":null,"isPublic":null})")));
    QVERIFY(nulls);
    QCOMPARE(*nulls, FileUploadResponse());
    // data that is not an object is treated as missing, and the rest of the envelope is kept. This
    // is milder than a wrong type inside a data object, which throws.
    const auto envelope =
        ApiResponseFileUploadResponse::fromJson(parseJson(std::string_view(R"({"success":true,"data":7})")));
    QVERIFY(envelope);
    QCOMPARE(envelope->success, std::optional<bool>(true));
    QCOMPARE(envelope->data.has_value(), false);
    const auto time =
        FileUploadResponse::fromJson(parseJson(std::string_view(R"({"uploadTime":"2024-05-01T08:30:00Z"})")));
    QVERIFY(time);
    QCOMPARE(time->uploadTime, std::optional(WireDateTime::fromFields(2024, 5, 1, 8, 30, 0, 0, 0, true)));
}

void TestFileUploadApi::toJsonWritesEveryKey()
{
    // Fields that are not set are written as null and not left out. The comparison is on text, so
    // it also fixes the order of the keys.
    QCOMPARE(dumpJson(FileUploadResponse().toJson()),
             std::string(R"({"originalFileName":null,"objectName":null,"fileSize":null,"fileUrl":null,)"
                         R"("contentType":null,"businessType":null,"uploaderId":null,"uploaderName":null,)"
                         R"("uploadTime":null,"fileExtension":null,"isPublic":null})"));
    FileUploadResponse data;
    data.fileSize = 12;
    // Given with an offset of eight hours and written back below in UTC with milliseconds, so the
    // original offset does not survive.
    data.uploadTime = *WireDateTime::parse(u"2024-05-01T16:30:00+08:00");
    data.isPublic = false;
    ApiResponseFileUploadResponse envelope;
    envelope.code = QStringLiteral("200");
    envelope.data = data;
    QCOMPARE(dumpJson(envelope.toJson()),
             std::string(R"({"success":null,"message":null,"code":"200","data":{"originalFileName":null,)"
                         R"("objectName":null,"fileSize":12,"fileUrl":null,"contentType":null,"businessType":null,)"
                         R"("uploaderId":null,"uploaderName":null,"uploadTime":"2024-05-01T08:30:00.000Z",)"
                         R"("fileExtension":null,"isPublic":false}})"));
}

void TestFileUploadApi::recordsRoundTrip()
{
    const auto envelope = ApiResponseFileUploadResponse::fromJson(parseJson(std::string_view(kFullData)));
    QVERIFY(envelope && envelope->data);
    QCOMPARE(envelope->data->uploaderId, std::optional<qint64>(7));
    QCOMPARE(envelope->data->fileExtension, std::optional<QString>(QStringLiteral("jpg")));
    // Encoding changes the text of the time from +08:00 to UTC, yet the decoded records must still
    // be equal and have the same hash.
    const auto again = ApiResponseFileUploadResponse::fromJson(envelope->toJson());
    QVERIFY(again);
    QCOMPARE(*again, *envelope);
    QCOMPARE(again->hashCode(), envelope->hashCode());
    // Changes a copy in one field of the nested data. Equality and hash must both notice it, so
    // neither may stop at the outer fields.
    ApiResponseFileUploadResponse changed = *envelope;
    changed.data->uploaderName = QStringLiteral("bob");
    QVERIFY(!(changed == *envelope));
    QVERIFY(changed.hashCode() != envelope->hashCode());
}

void TestFileUploadApi::textForms()
{
    FileUploadResponse data;
    data.objectName = QStringLiteral("o");
    data.fileSize = 12;
    data.uploadTime = WireDateTime::fromFields(2024, 5, 1, 8, 30, 0, 0, 0, true);
    data.isPublic = true;
    // In this form the date and time are separated by a space, where the JSON form uses the letter
    // T.
    QCOMPARE(data.toString(),
             QStringLiteral("FileUploadResponse[originalFileName=null, objectName=o, fileSize=12, fileUrl=null, "
                            "contentType=null, businessType=null, uploaderId=null, uploaderName=null, "
                            "uploadTime=2024-05-01 08:30:00.000Z, fileExtension=null, isPublic=true]"));
    ApiResponseFileUploadResponse envelope;
    envelope.success = false;
    envelope.code = QStringLiteral("413");
    QCOMPARE(envelope.toString(),
             QStringLiteral("ApiResponseFileUploadResponse[success=false, message=null, code=413, data=null]"));

    QCOMPARE(FileUploadResult::error(413, QStringLiteral("File too large")).toString(),
             QStringLiteral("FileUploadResult.error(errorCode: 413, errorMessage: File too large)"));
    QCOMPARE(FileUploadResult::success(QStringLiteral("id-1"), QStringLiteral("a.jpg"), 12).toString(),
             QStringLiteral("FileUploadResult.success(fileId: id-1, fileName: a.jpg, fileSize: 12, uploadPath: null, "
                            "presignedUrl: null, businessType: null, businessId: null, contentType: null, "
                            "uploadTime: null, description: null, tags: null, isPublic: null, status: null)"));
    // Even with every argument used here, uploadPath, businessId, description, tags and status
    // stay null, since this call supplies no value for them.
    QCOMPARE(
        FileUploadResult::success(QStringLiteral("id-1"), QStringLiteral("a.jpg"), 12, QStringLiteral("https://u"),
                                  QStringLiteral("product"), QStringLiteral("image/jpeg"),
                                  WireDateTime::fromFields(2024, 5, 1, 8, 30, 0, 0, 0, true), false)
            .toString(),
        QStringLiteral("FileUploadResult.success(fileId: id-1, fileName: a.jpg, fileSize: 12, uploadPath: null, "
                       "presignedUrl: https://u, businessType: product, businessId: null, contentType: image/jpeg, "
                       "uploadTime: 2024-05-01 08:30:00.000Z, description: null, tags: null, isPublic: false, "
                       "status: null)"));
}

// Starts a QCoreApplication without the GUI, which supplies the event loop the uploads run on. The
// moc output is included after it because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestFileUploadApi)
#include "tst_file_upload_api.moc"
