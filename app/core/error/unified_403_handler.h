#pragma once

#include "core/async/attempt.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <stdexcept>

namespace porlu::core {

class AppRouter;
class IAuthService;

// What the authorization-failure funnels use, handed over by the wiring. Each is looked up when a failure
// is handled; one that is missing or cannot be had fails that handling, which is logged.
struct AuthFailureServices {
    std::function<IAuthService &()> auth; // signs the user out
    std::function<AppRouter &()> router;  // goes to the sign-in page
};

// The one funnel of authorization failures: signs the user out, then shows the session-expired dialog on
// the caller's page, or goes straight to the sign-in page and says in words why. One handling per session:
// whichever path meets the ended session first (the event stream, a profile read, a REST call) handles it,
// and the others that follow are quiet until a new session starts.
class Unified403Handler
{
public:
    // Whether the failure reads like an authorization failure: an ApiException with code 401 or 403, or
    // a text (lower-cased) holding one of the markers. "401" and "403" count only as whole numbers, so an
    // order number such as 14030 is no authorization failure.
    static bool is403Error(const std::exception_ptr &error);
    static bool is403Text(const QString &text);

    // Never fails. `context` is the calling page; the dialog is shown only while it is still open.
    static QCoro::Task<> handle403Error(QPointer<QWidget> context = nullptr, bool showUserMessage = true);

    static bool isHandling();
    // Whether the current session was already ended here; a new session (sessionStarted) or configure clears it.
    static bool hasEndedSession();
    // A token was stored by a sign-in or a refresh: a failure from now on belongs to that session.
    static void sessionStarted();

    // The services of this funnel and of the identity-mismatch one; none until the wiring sets them.
    static void configure(AuthFailureServices services);

private:
    // The router that showed the sign-in page; null when none could.
    static QCoro::Task<QObject *> navigateToLogin();
    static QCoro::Task<> goToLogin();
    static void showTokenExpiredDialog(QWidget *context);
};

// The twin funnel for a stored token that belongs to another user than the cached one.
class UserIdentityMismatchHandler
{
public:
    static QCoro::Task<> handleIdentityMismatch(QString cachedUserId, QString tokenUserId);
};

// Runs a REST call and routes its authorization failures into the funnel.
class ApiWrapper
{
public:
    // Logs a failure, hands authorization failures to the funnel (unless told not to), rethrows it.
    template<class T>
    static QCoro::Task<T> wrap(std::function<QCoro::Task<T>()> call, bool handleForbidden = true)
    {
        auto result = co_await attempt(run(std::move(call)));
        if (!result) {
            co_await handleFailure(result.failure(), handleForbidden);
            result.rethrowIfFailed();
        }
        co_return std::move(*result);
    }

    // As wrap, but every failure becomes a plain exception with the message the function gives.
    template<class T>
    static QCoro::Task<T> wrapWithCustomError(std::function<QCoro::Task<T>()> call,
                                              std::function<LogText(const std::exception_ptr &)> message)
    {
        auto result = co_await attempt(run(std::move(call)));
        if (!result) {
            co_await handleFailure(result.failure(), true);
            throw std::runtime_error(message(result.failure()).rawLogText().toStdString());
        }
        co_return std::move(*result);
    }

private:
    // The call's task; a call that throws before it hands one back fails the same way.
    template<class T>
    static QCoro::Task<T> run(std::function<QCoro::Task<T>()> call)
    {
        co_return co_await call();
    }

    static QCoro::Task<> handleFailure(std::exception_ptr failure, bool handleForbidden);
};

} // namespace porlu::core
