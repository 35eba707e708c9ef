// What a user reads of a failure: every kind of failure the REST client raises, made over loopback against the
// fake server where it can be, reads as words in each of the four languages, never as program text.
#include "core/async/attempt.h"
#include "core/async/failure_words.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/errors.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace porlu;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// What gives a text away as the program's own: an exception's name or prefix, a status pattern, a JSON brace,
// a stack frame.
const QRegularExpression &programText()
{
    static const QRegularExpression pattern(
        u"Exception|ApiException \\d+|[{}]|(^|\\n)\\s*#\\d+\\s{2,}\\S|\\bat 0x[0-9a-fA-F]+|Socket|I/O operation"_qs);
    return pattern;
}

const QString kFailureWordsFallback = u"<the page's own text>"_qs;

} // namespace

class FailureWordsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;

    // The failure of one GET to `path` of the fake server (or of a closed port when `unreachable`).
    std::exception_ptr failureOf(const QByteArray &path, bool unreachable = false)
    {
        std::unique_ptr<api::ApiClient> client =
            unreachable ? std::make_unique<api::ApiClient>(
                u"http://127.0.0.1:%1/api"_qs.arg(FakeMarketplaceServer::unusedPort()))
                        : porlu::test::apiClientOf(*m_server);
        const auto out = runTask(api::endpoint::expectNoResult(
            client->invokeAPI(QString::fromLatin1(path).mid(4), u"GET"_qs, {}, std::nullopt, {}, {}, std::nullopt)));
        return out.error;
    }

    // The failure as the kind names it.
    std::exception_ptr make(const QString &kind)
    {
        if (kind == u"details")
            m_server->on("GET", "/api/x",
                         CannedReply{.status = 500,
                                     .body = R"({"code":"STORE_CLOSED","message":"m","details":"The store is closed"})",
                                     .headers = {{"Content-Type", "application/json"}}});
        else if (kind == u"message")
            m_server->on("GET", "/api/x",
                         CannedReply{.status = 400,
                                     .body = R"({"code":"BUSINESS_ERROR","message":"Amount too small"})",
                                     .headers = {{"Content-Type", "application/json"}}});
        else if (kind == u"neither")
            m_server->on("GET", "/api/x",
                         CannedReply{.status = 500,
                                     .body = R"({"code":"INTERNAL","details":null})",
                                     .headers = {{"Content-Type", "application/json"}}});
        else if (kind == u"details not text")
            m_server->on("GET", "/api/x",
                         CannedReply{.status = 422,
                                     .body = R"({"details":{"field":"price"},"message":["bad"]})",
                                     .headers = {{"Content-Type", "application/json"}}});
        else if (kind == u"a page, not JSON")
            m_server->on("GET", "/api/x",
                         CannedReply{.status = 502,
                                     .body = "<html><body>502 Bad Gateway</body></html>",
                                     .headers = {{"Content-Type", "text/html"}}});
        else if (kind == u"closed after sending")
            m_server->on("GET", "/api/x", CannedReply{.closeAbruptly = true});
        else if (kind == u"refused redirect") {
            m_other = std::make_unique<FakeMarketplaceServer>(u"127.0.0.2"_qs);
            m_server->on("GET", "/api/x",
                         CannedReply{.status = 307,
                                     .body = {},
                                     .headers = {{"Location", m_other->url(u"/api/x"_qs).toEncoded()}}});
        }
        if (kind == u"unreadable answer") {
            api::ApiClient client(m_server->baseUrl());
            return core::attemptNow([&client] { return client.deserialize(u"{\"id\": "_qs, u"int"_qs); }).failure();
        }
        if (kind == u"unreachable")
            return failureOf("/api/x", true);
        if (kind == u"timeout") {
            // A real timeout needs a server that never answers and a client with a deadline; this is its form.
            const auto inner = std::make_exception_ptr(
                api::TransportException(api::TransportException::Kind::Socket, u"Operation timed out"_qs, true));
            return std::make_exception_ptr(api::ApiException::withInner(400, u"Socket operation failed: GET /x"_qs,
                                                                        inner, api::captureStackTrace()));
        }
        return failureOf("/api/x");
    }

    std::unique_ptr<FakeMarketplaceServer> m_other;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeMarketplaceServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup()
    {
        m_other.reset();
        m_server.reset();
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void everyKindReadsAsWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        // The server's own words, or "" when the text is the catalogue's (named by `catalogueText`).
        QTest::addColumn<QString>("serverWords");
        QTest::addColumn<QString>("catalogueText");
        const QStringList locales{u"en"_qs, u"th"_qs, u"zh"_qs, u"zh_TW"_qs};
        struct Row {
            const char *kind;
            const char *serverWords;
            const char *catalogueText;
        };
        const Row rows[] = {
            {"details", "The store is closed", ""},
            {"message", "Amount too small", ""},
            {"neither", "", "fallback"},
            {"details not text", "", "fallback"},
            {"a page, not JSON", "", "fallback"},
            {"unreadable answer", "", "fallback"},
            {"unreachable", "", "unreachable"},
            {"timeout", "", "timed out"},
            {"closed after sending", "", "connection lost"},
            {"refused redirect", "", "redirect"},
        };
        for (const Row &row : rows)
            for (const QString &locale : locales)
                QTest::addRow("%s, %s", row.kind, qPrintable(locale))
                    << QString::fromUtf8(row.kind) << locale << QString::fromUtf8(row.serverWords)
                    << QString::fromUtf8(row.catalogueText);
    }

    void everyKindReadsAsWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        QFETCH(QString, serverWords);
        QFETCH(QString, catalogueText);
        l10n::LocalizationsScope::instance().setLocale(locale);
        const std::exception_ptr failure = make(kind);
        QVERIFY2(failure, "the step did not fail");
        // The program's own text is there, for the log.
        QVERIFY(!core::describeFailureForLog(failure).isEmpty());

        const auto &l = l10n::catalogue();
        QString expected = serverWords;
        if (catalogueText == u"fallback")
            expected = kFailureWordsFallback;
        else if (catalogueText == u"unreachable")
            expected = l.failureServerUnreachable();
        else if (catalogueText == u"timed out")
            expected = l.failureServerTimedOut();
        else if (catalogueText == u"connection lost")
            expected = l.failureConnectionLost();
        else if (catalogueText == u"redirect")
            expected = l.serverAnsweredWithRedirect();
        QVERIFY(!expected.isEmpty());

        const QString words = core::describeFailure(failure, kFailureWordsFallback);
        QCOMPARE(words, expected);
        const QRegularExpressionMatch raw = programText().match(words);
        QVERIFY2(!raw.hasMatch(), qPrintable(words));
        // The attempt's result gives the same words.
        const core::Outcome<int> outcome = core::Outcome<int>::failed(failure);
        QCOMPARE(outcome.describe(kFailureWordsFallback), expected);
        // So does the toast helper, but for its own default where the server gave no words.
        if (catalogueText != u"fallback")
            QCOMPARE(core::ErrorDisplayHelper::getErrorMessage(failure, kFailureWordsFallback), expected);
        // A catalogue text is the language's own, not the English one in every language.
        if (!catalogueText.isEmpty() && catalogueText != u"fallback" && locale != u"en") {
            l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
            QVERIFY2(core::describeFailure(failure, kFailureWordsFallback) != words, qPrintable(words));
        }
    }

    // A failed server's `message` that only names its fault ("Internal error", in English whatever the
    // language): the page's own words show instead, in the toast helper as in describe; its `details`, other
    // words of its own and a refusal's message are for the user.
    void serverFailureMessageIsNotShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown"); // empty: the page's own text
        QTest::newRow("500 message") << 500 << QByteArray(R"({"code":"INTERNAL_ERROR","message":"Internal error"})")
                                     << QString();
        QTest::newRow("503 message") << 503 << QByteArray(R"({"message":"Service Unavailable"})") << QString();
        QTest::newRow("500 status phrase") << 500 << QByteArray(R"({"message":"Internal Server Error."})") << QString();
        QTest::newRow("500, the server's words")
            << 500 << QByteArray(R"({"message":"The store is busy"})") << u"The store is busy"_qs;
        QTest::newRow("500 details") << 500
                                     << QByteArray(R"({"message":"Internal error","details":"The store is closed"})")
                                     << u"The store is closed"_qs;
        QTest::newRow("400 message") << 400 << QByteArray(R"({"code":"BUSINESS_ERROR","message":"Amount too small"})")
                                     << u"Amount too small"_qs;
    }
    void serverFailureMessageIsNotShown()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        const QString expected = shown.isEmpty() ? kFailureWordsFallback : shown;
        m_server->on("GET", "/api/x",
                     CannedReply{.status = status, .body = body, .headers = {{"Content-Type", "application/json"}}});
        const std::exception_ptr failure = failureOf("/api/x");
        QVERIFY(failure);
        QCOMPARE(core::describeFailure(failure, kFailureWordsFallback), expected);
        QCOMPARE(core::ErrorDisplayHelper::getErrorMessage(failure, kFailureWordsFallback), expected);
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            QCOMPARE(core::ErrorDisplayHelper::getErrorMessage(e, kFailureWordsFallback), expected);
        }
    }

    // A write that left and got no answer may have been carried out and says so; "could not reach the server" only
    // where nothing was sent; a server's answer keeps its words. Decided from the failure's fields, not its text.
    void aWriteThatMayHaveBeenDoneSaysSo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("mayHaveBeenDone");
        QTest::addColumn<QString>("catalogueText");
        QTest::newRow("nothing sent") << u"unreachable"_qs << false << u"unreachable"_qs;
        QTest::newRow("closed after sending") << u"closed after sending"_qs << true << u"may have been done"_qs;
        QTest::newRow("no answer in time") << u"timeout"_qs << true << u"timed out"_qs;
        QTest::newRow("the server's answer") << u"message"_qs << false << QString();
        QTest::newRow("refused redirect") << u"refused redirect"_qs << false << u"redirect"_qs;
    }
    void aWriteThatMayHaveBeenDoneSaysSo()
    {
        QFETCH(QString, kind);
        QFETCH(bool, mayHaveBeenDone);
        QFETCH(QString, catalogueText);
        const std::exception_ptr failure = make(kind);
        QVERIFY(failure);
        QCOMPARE(core::writeMayHaveBeenDone(failure), mayHaveBeenDone);
        const auto &l = l10n::catalogue();
        QString expected = u"Amount too small"_qs;
        if (catalogueText == u"unreachable")
            expected = l.failureServerUnreachable();
        else if (catalogueText == u"may have been done")
            expected = l.failureWriteMayHaveBeenDone();
        else if (catalogueText == u"timed out")
            expected = l.failureServerTimedOut();
        else if (catalogueText == u"redirect")
            expected = l.serverAnsweredWithRedirect();
        QCOMPARE(core::describeWriteFailure(failure, kFailureWordsFallback), expected);
    }

    void noFailureGivesTheFallback()
    {
        QCOMPARE(core::describeFailure(nullptr, kFailureWordsFallback), kFailureWordsFallback);
        QCOMPARE(core::describeFailureForLog(nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(FailureWordsTest)
#include "tst_failure_words.moc"
