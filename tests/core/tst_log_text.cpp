// A failure's own text is LogText: the logger takes it, and nothing a user reads can be made of it. The
// static assertions are the fixture that must not compile: were LogText to turn into a QString, a label's
// text, a toast or a panel could be built from an exception's text again, and this test would not build.
#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/log_text.h"

#include <QLabel>
#include <QTest>

#include <stdexcept>
#include <type_traits>

using namespace porlu;
using porlu::core::LogLevel;

namespace {

// No QString, implicit or explicit, from the program's own text.
static_assert(!std::is_convertible_v<LogText, QString>);
static_assert(!std::is_constructible_v<QString, LogText>);
static_assert(!std::is_assignable_v<QString &, LogText>);
static_assert(std::is_invocable_v<decltype(&QLabel::setText), QLabel *, const QString &>);
// Nor a label's text, a tooltip or a toast.
static_assert(!std::is_invocable_v<decltype(&QLabel::setText), QLabel *, const LogText &>);
static_assert(!std::is_invocable_v<decltype(&QWidget::setToolTip), QWidget *, const LogText &>);
static_assert(!std::is_invocable_v<decltype(&core::AppToast::error), QWidget *, const LogText &,
                                   std::optional<core::ToastAction>>);
static_assert(std::is_invocable_v<decltype(&core::AppToast::error), QWidget *, const QString &,
                                  std::optional<core::ToastAction>>);
// Plain text joins a log line as it is.
static_assert(std::is_convertible_v<QString, LogText>);
static_assert(std::is_same_v<decltype(QString() + LogText()), LogText>);
static_assert(std::is_same_v<decltype(LogText() + QString()), LogText>);
// What gives a failure's own text gives LogText.
static_assert(std::is_same_v<decltype(std::declval<core::OutcomeFailure>().describeForLog()), LogText>);
static_assert(std::is_same_v<decltype(core::describeFailureForLog(std::exception_ptr())), LogText>);
static_assert(std::is_same_v<decltype(api::describeFailureForLog(std::exception_ptr())), LogText>);
static_assert(std::is_same_v<decltype(std::declval<api::ApiException>().message()), LogText>);
static_assert(std::is_same_v<decltype(std::declval<api::ApiException>().toString()), LogText>);
static_assert(std::is_same_v<decltype(std::declval<api::FormatException>().message()), LogText>);
static_assert(std::is_same_v<decltype(std::declval<api::ProgrammingError>().message()), LogText>);
static_assert(std::is_same_v<decltype(std::declval<core::AuthException>().message()), LogText>);
static_assert(std::is_same_v<decltype(logTextOf(std::declval<const std::exception &>())), LogText>);

} // namespace

class TestLogText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The logger writes the text as it is into the in-app ring.
    void theLoggerTakesIt()
    {
        core::PwaLogUploadService ring;
        core::LoggerConfig::configure();
        core::LoggerConfig::setLogRing(&ring);
        const auto failure = std::make_exception_ptr(api::ApiException(400, u"{\"message\":\"nope\"}"_qs));
        core::LoggerConfig::getLogger(u"LogTextTest"_qs)
            .warning(u"Sending failed: "_qs + core::describeFailureForLog(failure));
        core::LoggerConfig::setLogRing(nullptr);
        QCOMPARE(ring.count(), 1);
        QVERIFY2(ring.lines().constFirst().contains(u"Sending failed: ApiException 400: {\"message\":\"nope\"}"_qs),
                 qPrintable(ring.lines().constFirst()));
    }

    // Readers look for a code in it without taking its text out.
    void readersFindACode()
    {
        const LogText text = logTextOf(std::runtime_error("ApiException 403: Forbidden"));
        QVERIFY(text.contains(u"403"));
        QVERIFY(text.toLower().contains(u"forbidden"));
        static const QRegularExpression status(u"(?<![0-9])40[13](?![0-9])"_qs);
        QVERIFY(text.match(status).hasMatch());
        QCOMPARE(LogText(u"a %1 b"_qs).arg(text), LogText(u"a ApiException 403: Forbidden b"_qs));
    }
};

QTEST_MAIN(TestLogText)
#include "tst_log_text.moc"
