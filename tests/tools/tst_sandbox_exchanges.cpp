// The sandbox's record of its REST exchanges: one JSON line per answered call under "/api", with what was
// sent and what came back, and nothing of the event stream or the pictures.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"
#include "test_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using porlu::api::Json;
using porlu::http::HttpRequest;
using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

// Builds by hand what a server would parse from the wire, since the tests call handle() directly.
// The target "/api/notifications/list?page=0&size=5" is split into the path before the first '?'
// and the query "page=0&size=5" after it.
HttpRequest request(const QByteArray &method, const QByteArray &target, const QByteArray &body = {},
                    const QByteArray &token = {})
{
    HttpRequest r;
    r.method = method;
    r.target = target;
    const qsizetype question = target.indexOf('?');
    r.path = question < 0 ? target : target.left(question);
    // Set apart from query because a target ending in a bare '?' has a query that is empty.
    r.hasQuery = question >= 0;
    r.query = question < 0 ? QByteArray() : target.mid(question + 1);
    if (!body.isEmpty())
        r.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    // Without a token there is no Authorization header at all, which is what the record's
    // "authorization" flag is checked against.
    if (!token.isEmpty())
        r.headers.append(std::pair<QByteArray, QByteArray>("Authorization", "Bearer " + token));
    r.body = body;
    return r;
}

// A missing key, or a value that is no string, gives "(none)". A check against "" therefore passes
// only if the key is there and holds an empty text.
QString text(const Json &exchange, const char *key)
{
    const auto found = exchange.find(key);
    return found != exchange.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                         : u"(none)"_qs;
}

// A line that does not parse becomes a null value and still counts, so the size checks see it. The
// empty piece after the last newline is skipped, and a file that cannot be opened gives an empty
// list.
QList<Json> linesOf(const QString &path)
{
    QFile file(path);
    QList<Json> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(porlu::api::tryParseJson(line).value_or(Json()));
    }
    return lines;
}

// The file's permission bits.
unsigned modeOf(const QString &path)
{
    // The mask keeps the permission bits and drops the file type. A failed stat gives 0, which
    // equals none of the modes expected below.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? unsigned(status.st_mode & 07777) : 0;
}

} // namespace

// There is no init here: each test builds its own directory and sandbox, so no record is shared
// between tests or data rows.
class TestSandboxExchanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsEachRestExchange()
    {
        QTemporaryDir dir;
        SandboxOptions options;
        options.password = u"exchange-test-pass"_qs;
        options.seedDir = porlu::test::sandboxSeedDir();
        options.heartbeatIntervalMs = 0;
        // The clock is read once and then stands still, so time does not move for the sandbox
        // during this test.
        const qint64 startedAt = QDateTime::currentSecsSinceEpoch();
        options.now = [startedAt] { return startedAt; };
        options.exchangeLogPath = dir.filePath(u"exchanges.jsonl"_qs);
        SandboxMarketplace sandbox(options);
        QString error;
        QVERIFY2(sandbox.loadSeed(&error), qPrintable(error));

        const auto signIn = sandbox.handle(
            request("POST", "/api/auth/login", R"({"username":"buyer","password":"exchange-test-pass"})"));
        QCOMPARE(signIn.status, 200);
        const Json result = porlu::api::tryParseJson(signIn.body).value_or(Json());
        // Accepts the login result either wrapped in "data" or at the top level. Both branches
        // refer into result, so nothing is copied and result must outlive data.
        const Json &data = result.is_object() && result.contains("data") ? result["data"] : result;
        QVERIFY2(data.is_object() && data.contains("token") && data.contains("userId"), signIn.body.constData());
        const QByteArray token = QByteArray::fromStdString(data["token"].get<std::string>());
        const QByteArray userId = QByteArray::number(data["userId"].get<qint64>());

        QCOMPARE(sandbox.handle(request("GET", "/api/notifications/list?page=0&size=5", {}, token)).status, 200);
        QCOMPARE(sandbox.handle(request("GET", "/api/recharge/pending", {}, token)).status, 204);
        // Neither the event stream nor a picture is part of the REST API.
        QVERIFY(sandbox.handle(request("GET", "/api/sse/connect/user_" + userId + "_desk", {}, token)).holdOpen);
        QCOMPARE(sandbox.handle(request("GET", "/images/none.png")).status, 404);

        const QList<Json> lines = linesOf(options.exchangeLogPath);
        // Five requests were handled, but the event stream and the picture leave no line, so the
        // three REST calls remain, in the order they were made.
        QCOMPARE(lines.size(), 3);
        const Json &login = lines[0];
        QCOMPARE(text(login, "method"), QStringLiteral("POST"));
        QCOMPARE(text(login, "path"), QStringLiteral("/api/auth/login"));
        // The default is the opposite of the expected value, here and for the list below, so a
        // missing flag fails the check.
        QCOMPARE(login.value("authorization", true), false);
        QCOMPARE(text(login, "requestContentType"), QStringLiteral("application/json"));
        QCOMPARE(text(login, "requestBody"), QStringLiteral(R"({"username":"buyer","password":"exchange-test-pass"})"));
        QCOMPARE(login.value("status", 0), 200);
        QCOMPARE(text(login, "responseContentType"), QStringLiteral("application/json"));
        QCOMPARE(text(login, "responseBody").toUtf8(), signIn.body);
        const Json &list = lines[1];
        QCOMPARE(text(list, "path"), QStringLiteral("/api/notifications/list"));
        QCOMPARE(text(list, "query"), QStringLiteral("page=0&size=5"));
        QCOMPARE(list.value("authorization", false), true);
        QCOMPARE(text(list, "requestBody"), QStringLiteral(""));
        const Json &pending = lines[2];
        QCOMPARE(pending.value("status", 0), 204);
        // A 204 has no body; its content type and body are recorded as empty texts, not left out.
        QCOMPARE(text(pending, "responseContentType"), QStringLiteral(""));
        QCOMPARE(text(pending, "responseBody"), QStringLiteral(""));
        // The record keeps the demo passwords it was sent: only its owner may read it.
        QVERIFY(!(QFile::permissions(options.exchangeLogPath) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    }

    // A file already there is the record's whatever its mode was: it is made its owner's alone before the first
    // line with a password goes in. A link in its place is not followed.
    void theRecordIsItsOwnersAloneAndNoLinkIsFollowed_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a file readable by all") << false;
        QTest::newRow("a link to another file") << true;
    }

    void theRecordIsItsOwnersAloneAndNoLinkIsFollowed()
    {
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString record = dir.filePath(u"exchanges.jsonl"_qs);
        const QString other = dir.filePath(u"other.txt"_qs);
        // Itself a JSON line with its newline, so linesOf can count it beside the line the sandbox
        // adds.
        const QByteArray before = "{\"kept\":true}\n";
        {
            // The block closes the file, which writes its content out before the sandbox opens the
            // record.
            QFile file(link ? other : record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }
        // Sets the mode outright, because the one a new file gets depends on the process's umask.
        QCOMPARE(::chmod(QFile::encodeName(link ? other : record).constData(), 0644), 0);
        if (link)
            QVERIFY(QFile::link(other, record));

        SandboxOptions options;
        options.password = u"exchange-test-pass"_qs;
        options.seedDir = porlu::test::sandboxSeedDir();
        options.heartbeatIntervalMs = 0;
        options.exchangeLogPath = record;
        SandboxMarketplace sandbox(options);
        QString error;
        QVERIFY2(sandbox.loadSeed(&error), qPrintable(error));
        QStringList log;
        connect(&sandbox, &SandboxMarketplace::logLine, this, [&log](const QString &line) { log << line; });
        // The login is answered with 200 in both rows: a record that cannot be written does not
        // fail the call.
        QCOMPARE(
            sandbox
                .handle(request("POST", "/api/auth/login", R"({"username":"buyer","password":"exchange-test-pass"})"))
                .status,
            200);

        if (link) {
            // The other file is as it was, and the sandbox says the exchange went unrecorded.
            QFile file(other);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            QCOMPARE(modeOf(other), 0644u);
            QVERIFY2(log.filter(u"could not record the exchange"_qs).size() == 1, qPrintable(log.join(u'\n')));
            return;
        }
        // Narrowed from the 0644 set above to reading and writing by the owner.
        QCOMPARE(modeOf(record), 0600u);
        const QList<Json> lines = linesOf(record);
        // The line from before and the login make two, so the record is appended to and not
        // started over.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].value("kept", false), true);
        QCOMPARE(text(lines[1], "path"), QStringLiteral("/api/auth/login"));
        QVERIFY(log.filter(u"could not record"_qs).isEmpty());
    }
};

// A core application is enough here, as nothing needs a window system.
QTEST_GUILESS_MAIN(TestSandboxExchanges)
#include "tst_sandbox_exchanges.moc"
