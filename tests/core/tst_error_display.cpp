/*
 * Checks how a failure turns into the words of a toast: an API error body is parsed, a text is
 * picked from its details, its message or the caller's default, and the result reaches a presenter
 * with a display time. The presenter and the clock are installed once into the helper's static
 * state, so init() has to empty the recordings and the repeat filter before each test. A message
 * handler is swapped in around each test to collect warnings, which lets the tests tell a silent
 * fallback from a logged one.
 */
#include "core/utils/api_error_parser.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>
#include <QtTest>

#include <stdexcept>

using namespace porlu::core;
using porlu::api::ApiException;

namespace {

// At file scope because a Qt message handler is a plain function pointer and cannot carry a
// reference to the test object.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Forwards nothing to the previous handler, so while a test runs debug and info lines are dropped
// and warnings show up only in g_warnings.
void captureHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings.append(text);
}

// Errors and successes go into the same list with a flag, so comparing one list checks their kind
// and also the order in which they came.
struct Toast {
    QString text;
    int durationMs;
    bool success;
    // Memberwise equality is what lets QCOMPARE compare whole lists of toasts.
    friend bool operator==(const Toast &, const Toast &) = default;
};

// Stands in for the real display: it stores the text and duration it is handed, so the tests need
// no window.
class RecordingPresenter : public IErrorPresenter
{
public:
    QList<Toast> toasts;
    void showError(QString text, int durationMs) override { toasts.append({text, durationMs, false}); }
    void showSuccess(QString text, int durationMs) override { toasts.append({text, durationMs, true}); }
    // Kept apart from toasts so that a test can prove a notice did not arrive as an error or a
    // success.
    QList<std::pair<QString, int>> notices;
    void showInfo(QString text, int durationMs) override { notices.append({text, durationMs}); }
};

// The status is fixed at 400, so tests that build their error here differ only in the body.
ApiException businessError(const QString &body)
{
    return ApiException(400, body);
}

} // namespace

class TestErrorDisplay : public QObject
{
    Q_OBJECT

private:
    // Handed to the helper by address and used by every test, which is why init() clears its lists
    // rather than making a new one.
    RecordingPresenter m_presenter;
    // The helper's time in milliseconds. Tests move it by hand, so crossing the two-second repeat
    // window takes no real waiting.
    qint64 m_now = 0;
    // A live page for the calls that need one; a bare QObject is enough.
    QObject m_page;

private Q_SLOTS:
    void initTestCase()
    {
        LoggerConfig::configure();
        ErrorDisplayHelper::setPresenter(&m_presenter);
        // The lambda reads m_now at each call, so a test changes the helper's time just by
        // assigning the member.
        ErrorDisplayHelper::setClock([this] { return m_now; });
    }

    // Runs before each test and each data row. The repeat filter outlives a test and the clock
    // goes back to the same value, so without clearRecentMessages() a text shown by one row could
    // be dropped as a repeat in the next.
    void init()
    {
        m_presenter.toasts.clear();
        m_presenter.notices.clear();
        ErrorDisplayHelper::clearRecentMessages();
        m_now = 1'000'000;
        g_warnings.clear();
        g_previousHandler = qInstallMessageHandler(captureHandler);
    }

    // Puts back the handler that init() saved. The two must stay paired, or captureHandler would
    // save itself as the previous handler at the next init().
    void cleanup() { qInstallMessageHandler(g_previousHandler); }

    // The rows fix the order of preference: details, then message, then the caller's default. A
    // null details counts as absent, so {"message":"m","details":null} gives "m".
    void messageChoice_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("defaultMessage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("details wins")
            << R"({"code":"BUSINESS_ERROR","message":"庫存不足","details":"商品 A 只剩 1 件"})"
            << "操作失敗"
            << "商品 A 只剩 1 件";
        QTest::newRow("message without details") << R"({"code":"BUSINESS_ERROR","message":"庫存不足"})"
                                                 << "操作失敗"
                                                 << "庫存不足";
        QTest::newRow("null details") << R"({"code":"X","message":"m","details":null})"
                                      << "操作失敗"
                                      << "m";
        QTest::newRow("neither") << R"({"code":"BUSINESS_ERROR"})"
                                 << "操作失敗"
                                 << "操作失敗";
        QTest::newRow("caller's default") << R"({"code":"BUSINESS_ERROR"})"
                                          << "下單失敗"
                                          << "下單失敗";
        // Details that are not a string are turned into text rather than skipped: 42 becomes "42",
        // and the object in the next row becomes {field: name}, without JSON's quotes.
        QTest::newRow("numeric details") << R"({"details":42})"
                                         << "操作失敗"
                                         << "42";
        QTest::newRow("nested details") << R"({"details":{"field":"name"}})"
                                        << "操作失敗"
                                        << "{field: name}";
        // The inner braces are part of a JSON string. The outermost pair still encloses the whole
        // body, so the message comes through unchanged.
        QTest::newRow("braces inside text") << R"({"message":"use {id} here"})"
                                            << "操作失敗"
                                            << "use {id} here";
    }

    void messageChoice()
    {
        QFETCH(QString, body);
        QFETCH(QString, defaultMessage);
        QFETCH(QString, expected);
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(businessError(body), defaultMessage), expected);
    }

    // A numeric code is kept as text, 1001 becoming "1001", and does not count as a business
    // error; the code "BUSINESS_ERROR" does.
    void parsedFields()
    {
        const auto response = ApiErrorParser::parse(businessError(R"({"code":1001,"message":"bad","details":"d"})"));
        QVERIFY(response);
        QCOMPARE(response->code, QStringLiteral("1001"));
        QCOMPARE(response->message, QStringLiteral("bad"));
        QCOMPARE(response->details, QStringLiteral("d"));
        QVERIFY(!response->isBusinessError());
        QVERIFY(ApiErrorParser::parse(businessError(R"({"code":"BUSINESS_ERROR"})"))->isBusinessError());
    }

    // Missing details do not make the parse fail: a response is still returned, with exactly one
    // warning that lists the keys the body did have.
    void missingDetailsWarnsWithKeys()
    {
        QVERIFY(ApiErrorParser::parse(businessError(R"({"code":"C","message":"m"})")));
        QCOMPARE(g_warnings.size(), 1);
        QVERIFY(g_warnings[0].contains(QStringLiteral("無法提取 details 字段")));
        QVERIFY(g_warnings[0].contains(QStringLiteral("可用字段: code, message")));
    }

    // The responses are built by hand, without parse(), to test the choice alone. Both codes lead
    // to the message "m"; only a response with neither details nor message falls back to "d".
    void codeDoesNotChangeChoice()
    {
        const ApiErrorResponse business{QStringLiteral("BUSINESS_ERROR"), QStringLiteral("m"), std::nullopt};
        const ApiErrorResponse other{QStringLiteral("E42"), QStringLiteral("m"), std::nullopt};
        QCOMPARE(ApiErrorParser::formatErrorMessage(business, QStringLiteral("d")), QStringLiteral("m"));
        QCOMPARE(ApiErrorParser::formatErrorMessage(other, QStringLiteral("d")), QStringLiteral("m"));
        QCOMPARE(ApiErrorParser::formatErrorMessage(ApiErrorResponse{}, QStringLiteral("d")), QStringLiteral("d"));
    }

    // Errors that carry no API body are an ordinary case, so they give the standard default and
    // must leave the warning list empty.
    void plainErrorsGiveDefaultWithoutWarning()
    {
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(std::runtime_error("Operation timed out")),
                 QStringLiteral("操作失敗"));
        // Even a JSON-looking text is not read unless it comes from ApiException.
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(std::runtime_error(R"({"details":"x"})")),
                 QStringLiteral("操作失敗"));
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(std::make_exception_ptr(42)), QStringLiteral("操作失敗"));
        // A null pointer has to be recognised before any rethrow, because std::rethrow_exception
        // has undefined behaviour for null.
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(std::exception_ptr()), QStringLiteral("操作失敗"));
        QCOMPARE(g_warnings, QStringList());
    }

    void unreadableBodiesGiveDefaultAndWarning_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("warning");
        QTest::newRow("html page") << "<html><body>502 Bad Gateway</body></html>"
                                   << "無法找到 JSON 部分";
        // The indexes count from the start of the exception's text form. "ApiException 502: "
        // takes 18 characters, so the closing brace is at 18 and the opening one, seven further
        // on, at 25. With the end before the start there is nothing to cut out.
        QTest::newRow("brace order") << "} then {"
                                     << "startIndex: 25, lastIndex: 18";
        // Here a pair of braces is found, so the failure comes one step later, when {oops} is
        // parsed as JSON.
        QTest::newRow("broken json") << "<p>{oops}</p>"
                                     << "JSON 解析失敗";
        // The candidate runs from the first opening brace to the last closing one. It therefore
        // takes in " and }" after the valid object, and the details are not rescued from the
        // broken whole. Two objects in a row fail for the same reason.
        QTest::newRow("trailing brace") << R"({"details":"x"} and })"
                                        << "JSON 解析失敗";
        QTest::newRow("two objects") << R"({"details":"x"} {"code":"y"})"
                                     << "JSON 解析失敗";
        QTest::newRow("empty body") << ""
                                    << "startIndex: -1, lastIndex: -1";
    }

    void unreadableBodiesGiveDefaultAndWarning()
    {
        QFETCH(QString, body);
        QFETCH(QString, warning);
        const ApiException error(502, body);
        QVERIFY(!ApiErrorParser::parse(error));
        // Counted before getErrorMessage() is called, so the number belongs to the single parse()
        // above.
        QCOMPARE(g_warnings.size(), 1);
        QVERIFY2(g_warnings[0].contains(warning), qPrintable(g_warnings[0]));
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(error, QStringLiteral("載入失敗")), QStringLiteral("載入失敗"));
    }

    void errorWithInnerAndStackTrace()
    {
        // The text form then carries an inner failure and a trace after the body; the trace may hold braces.
        const auto error =
            ApiException::withInner(500, QStringLiteral(R"({"details":"d"})"),
                                    std::make_exception_ptr(std::runtime_error("io")), QStringLiteral("#0 lambda{}"));
        // The last closing brace is now the one in "lambda{}", so the stretch from the body's
        // opening brace to it is not JSON and "d" is not found. The default is the expected answer
        // here.
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(error), QStringLiteral("操作失敗"));
    }

    // A match needs the ApiException text, a readable JSON part and the exact code. Each failing
    // row takes away one of these.
    void passkeyNotFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("match") << R"(ApiException 404: {"code":"PASSKEY_CREDENTIAL_NOT_FOUND"})" << true;
        QTest::newRow("other code") << R"(ApiException 404: {"code":"NOT_FOUND"})" << false;
        QTest::newRow("no code") << R"(ApiException 404: {"message":"x"})" << false;
        QTest::newRow("not api") << R"(Error {"code":"PASSKEY_CREDENTIAL_NOT_FOUND"})" << false;
        QTest::newRow("unparsable") << "ApiException 404: PASSKEY_CREDENTIAL_NOT_FOUND" << false;
    }

    void passkeyNotFound()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(ApiErrorParser::isErrorType(text), expected);
        // A std::runtime_error with the same text gives the same answer, so this check goes by the
        // text, whereas getErrorMessage() reads a body only from a real ApiException.
        QCOMPARE(ApiErrorParser::isErrorType(std::runtime_error(text.toStdString())), expected);
    }

    void showsDetailsAsErrorToast()
    {
        ErrorDisplayHelper::showError(&m_page, businessError(R"({"details":"地址不完整"})"));
        QCOMPARE(m_presenter.toasts, (QList<Toast>{{QStringLiteral("地址不完整"), 4000, false}}));
    }

    // A refused redirect is told as such, in the user's language, whichever form of the failure is shown.
    void refusedRedirectIsToldAsARedirect()
    {
        // The redirect is only the inner failure. The outer 400 has a plain sentence without JSON,
        // which by itself would lead to the default text.
        const auto inner =
            std::make_exception_ptr(porlu::api::RedirectRefused(307, QStringLiteral("http://127.0.0.2:9/api/auth/me")));
        const porlu::api::ApiException failure = porlu::api::ApiException::withInner(
            400, QStringLiteral("HTTP connection failed: GET /auth/me"), inner, QString());
        // Taken from the catalogue rather than written out, so the test holds for whichever
        // language is active.
        const QString expected = porlu::l10n::catalogue().serverAnsweredWithRedirect();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(std::make_exception_ptr(failure)), expected);
        QCOMPARE(ErrorDisplayHelper::getErrorMessage(failure), expected);
        ErrorDisplayHelper::showError(&m_page, std::make_exception_ptr(failure));
        QCOMPARE(m_presenter.toasts, (QList<Toast>{{expected, 4000, false}}));
    }

    // The first toast appears at 0 s, the repeat at 1.5 s is dropped, and those at 2.5 s and 5 s
    // appear. Had the dropped repeat renewed the time, the one at 2.5 s would be only 1 s old and
    // dropped too.
    void repeatWithinTwoSecondsDropped()
    {
        const auto error = businessError(R"({"message":"網路忙碌"})");
        ErrorDisplayHelper::showError(&m_page, error);
        m_now += 1500;
        ErrorDisplayHelper::showError(&m_page, error);
        QCOMPARE(m_presenter.toasts.size(), 1);
        m_now += 1000; // 2.5 s after the first; the dropped repeat did not renew the time
        ErrorDisplayHelper::showError(&m_page, error);
        QCOMPARE(m_presenter.toasts.size(), 2);
        m_now += 2500;
        ErrorDisplayHelper::showError(&m_page, error);
        QCOMPARE(m_presenter.toasts.size(), 3);
    }

    // The clock stands still, so all three calls fall inside the repeat window. The same text
    // passes as error and as success, which shows that the kind is part of the key.
    void repeatKeyedByColourAndText()
    {
        ErrorDisplayHelper::showErrorMessage(&m_page, QStringLiteral("已儲存"));
        ErrorDisplayHelper::showSuccessMessage(&m_page, QStringLiteral("已儲存"));
        ErrorDisplayHelper::showErrorMessage(&m_page, QStringLiteral("另一則"));
        QCOMPARE(m_presenter.toasts, (QList<Toast>{{QStringLiteral("已儲存"), 4000, false},
                                                   {QStringLiteral("已儲存"), 4000, true},
                                                   {QStringLiteral("另一則"), 4000, false}}));
    }

    // A notice is shown as information: never as an error or a success, repeats dropped like theirs.
    void aNoticeIsShownAsInformation()
    {
        ErrorDisplayHelper::showInfoMessage(&m_page, QStringLiteral("尚未開放"));
        ErrorDisplayHelper::showInfoMessage(&m_page, QStringLiteral("尚未開放"));
        ErrorDisplayHelper::showSuccessMessage(&m_page, QStringLiteral("尚未開放"));
        ErrorDisplayHelper::showInfoMessage(&m_page, QStringLiteral("第一行\n第二行"));
        // A null page shows nothing, so this text must be missing from the list below.
        ErrorDisplayHelper::showInfoMessage(nullptr, QStringLiteral("無頁面"));
        QCOMPARE(m_presenter.notices, (QList<std::pair<QString, int>>{{QStringLiteral("尚未開放"), 4000},
                                                                      {QStringLiteral("第一行\n第二行"), 6000}}));
        QCOMPARE(m_presenter.toasts, (QList<Toast>{{QStringLiteral("尚未開放"), 4000, true}}));
        // Past the two-second window the first text is accepted again, making it the third notice.
        m_now += 2500;
        ErrorDisplayHelper::showInfoMessage(&m_page, QStringLiteral("尚未開放"));
        QCOMPARE(m_presenter.notices.size(), 3);
    }

    // A text with a line feed stays for 6000 ms instead of 4000. The line feed itself counts, even
    // when nothing follows it.
    void displayTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("one line") << "付款失敗" << 4000;
        QTest::newRow("two lines") << "付款失敗\n請稍後再試" << 6000;
        QTest::newRow("trailing line feed") << "付款失敗\n" << 6000;
    }

    void displayTime()
    {
        QFETCH(QString, text);
        QFETCH(int, durationMs);
        ErrorDisplayHelper::showSuccessMessage(&m_page, text);
        QCOMPARE(m_presenter.toasts.size(), 1);
        QCOMPARE(m_presenter.toasts[0].durationMs, durationMs);
    }

    void unmountedContextShowsNothing()
    {
        auto *page = new QObject;
        // QPointer becomes null when its object is destroyed, so the calls below receive an empty
        // page and not a dangling address.
        QPointer<QObject> guard(page);
        delete page;
        ErrorDisplayHelper::showError(guard, std::runtime_error("x"));
        ErrorDisplayHelper::showErrorMessage(guard, QStringLiteral("x"));
        ErrorDisplayHelper::showSuccessMessage(guard, QStringLiteral("x"));
        QVERIFY(m_presenter.toasts.isEmpty());
        // Nothing was recorded for the repeat filter either.
        ErrorDisplayHelper::showErrorMessage(&m_page, QStringLiteral("x"));
        // Same kind and text as the suppressed call, with the clock unmoved: had that call been
        // recorded, this one would be dropped as a repeat.
        QCOMPARE(m_presenter.toasts.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestErrorDisplay)
#include "tst_error_display.moc"
