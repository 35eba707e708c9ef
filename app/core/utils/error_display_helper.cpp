/*
 * Turns a caught failure into words for the user and hands them to the registered presenter as a
 * toast. The getErrorMessage() overloads choose the words, and the show methods pass the text to
 * showToast(), which drops repeats and picks the duration and kind. Presenter, clock and the times
 * of recent toasts sit in one process-wide State that has no lock, so calls belong on one thread.
 */
#include "core/utils/error_display_helper.h"

#include "core/async/attempt.h"
#include "core/async/failure_words.h"
#include "core/utils/api_error_parser.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include <QElapsedTimer>
#include <QHash>

namespace porlu::core {

namespace {

struct State {
    IErrorPresenter *presenter = nullptr;
    std::function<qint64()> clock;
    QHash<QString, qint64> recent; // key -> when that toast was last shown
};

State &state()
{
    // Built on first use, so a call made while other statics are still being initialised finds it
    // ready.
    static State s;
    return s;
}

// A monotonic clock: a wall-clock step backwards must not silence a text for the length of the step.
qint64 nowMs()
{
    if (state().clock)
        return state().clock();
    // Starts with the first reading; the zero point does not matter because only differences are
    // compared.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// A failed server's `message` that names its own fault ("Internal error") is words for no user; its `details`
// are still meant for one.
QString messageFor(std::optional<ApiErrorResponse> response, const api::ApiException *refusal,
                   const QString &defaultMessage)
{
    // `response` is this function's own copy, so the reset touches nobody else's. Without a
    // refusal there is no code to judge the message by, and it stays.
    if (response && refusal && ApiErrorParser::isServerFaultMessage(*response, refusal->code()))
        response->message.reset();
    return response ? ApiErrorParser::formatErrorMessage(*response, defaultMessage) : defaultMessage;
}

} // namespace

QString ErrorDisplayHelper::getErrorMessage(const std::exception &error, const QString &defaultMessage)
{
    // The order decides the wording: a refused redirect has its own sentence, a wrapped cause is
    // described in place of its wrapper, then comes a transport failure, and what is left is
    // parsed as a server's answer.
    if (const auto *redirect = dynamic_cast<const api::RedirectRefused *>(&error); redirect)
        return l10n::catalogue().serverAnsweredWithRedirect();
    if (const auto *apiError = dynamic_cast<const api::ApiException *>(&error); apiError && apiError->hasInner())
        return describeFailure(apiError->innerException(), defaultMessage);
    if (const auto *transport = dynamic_cast<const api::TransportException *>(&error); transport)
        return describeTransportFailure(*transport);
    return messageFor(ApiErrorParser::parse(error), dynamic_cast<const api::ApiException *>(&error), defaultMessage);
}

QString ErrorDisplayHelper::getErrorMessage(const std::exception_ptr &error, const QString &defaultMessage)
{
    if (api::isRedirectRefusal(error) || isUnansweredFailure(error))
        return describeFailure(error, defaultMessage);
    return messageFor(ApiErrorParser::parse(error), failureAs<api::ApiException>(error), defaultMessage);
}

void ErrorDisplayHelper::showError(const QObject *context, const std::exception &error, const QString &defaultMessage)
{
    // showToast() checks this too; asking here saves working out a text for a page that is gone.
    if (!context)
        return;
    showToast(context, getErrorMessage(error, defaultMessage), kErrorColor);
}

void ErrorDisplayHelper::showError(const QObject *context, const std::exception_ptr &error,
                                   const QString &defaultMessage)
{
    if (!context)
        return;
    showToast(context, getErrorMessage(error, defaultMessage), kErrorColor);
}

void ErrorDisplayHelper::showErrorMessage(const QObject *context, const QString &text)
{
    showToast(context, text, kErrorColor);
}

void ErrorDisplayHelper::showSuccessMessage(const QObject *context, const QString &text)
{
    showToast(context, text, kSuccessColor);
}

void ErrorDisplayHelper::showInfoMessage(const QObject *context, const QString &text)
{
    showToast(context, text, kInfoColor);
}

void ErrorDisplayHelper::setPresenter(IErrorPresenter *presenter)
{
    state().presenter = presenter;
}

void ErrorDisplayHelper::setClock(std::function<qint64()> clock)
{
    // Times already in `recent` were read from the previous clock; clearRecentMessages() drops
    // them if the new one counts from elsewhere.
    state().clock = std::move(clock);
}

void ErrorDisplayHelper::clearRecentMessages()
{
    state().recent.clear();
}

bool ErrorDisplayHelper::isDuplicate(const QString &key)
{
    const qint64 now = nowMs();
    auto &recent = state().recent;
    const auto previous = recent.constFind(key);
    const bool seen = previous != recent.constEnd();
    // Copied out now because removeIf() may erase the entry `previous` points to.
    const qint64 previousAt = seen ? previous.value() : 0;
    // Pruning on each call keeps the table from growing with every text ever shown. For a toast
    // shown at 1000 ms, a repeat at 2999 is dropped, while one at 3000 is shown and its time
    // stored.
    recent.removeIf([now](const QHash<QString, qint64>::iterator &it) { return now - it.value() > kRepeatWindowMs; });
    // The stored time is not renewed by a repeat, so a text repeated without pause still shows every 2 s.
    if (seen && now - previousAt < kRepeatWindowMs)
        return true;
    recent.insert(key, now);
    return false;
}

void ErrorDisplayHelper::showToast(const QObject *context, const QString &text, QRgb color)
{
    IErrorPresenter *presenter = state().presenter;
    if (!context || !presenter)
        return;
    // Asked after the checks above because isDuplicate() also records the text as shown: a toast
    // nobody could show must not silence the next one. With the colour in the key, the same text
    // can still appear as an error and as a success.
    if (isDuplicate(QString::number(color) + QStringLiteral("::") + text))
        return;
    const int durationMs = text.contains(QLatin1Char('\n')) ? kMultiLineDurationMs : kDurationMs;
    if (color == kSuccessColor)
        presenter->showSuccess(text, durationMs);
    else if (color == kInfoColor)
        presenter->showInfo(text, durationMs);
    else
        presenter->showError(text, durationMs);
}

} // namespace porlu::core
