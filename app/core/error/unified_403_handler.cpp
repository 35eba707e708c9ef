/*
 * Recognises authentication failures and ends the session once: sign out, then lead the user to
 * the login page. ApiWrapper logs a failure and passes a recognised one to Unified403Handler,
 * which shows either a dialog or the login page with a message. UserIdentityMismatchHandler uses
 * the same sign-out and navigation steps under a guard of its own. The services come from
 * configure, which must run first, and the guards are file-wide flags that hold across co_await.
 */
#include "core/error/unified_403_handler.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

// g_handling403 covers one running pass, whereas g_sessionEnded outlasts it and is cleared only by
// sessionStarted or configure. Neither is atomic, so the handlers belong on one thread.
bool g_handling403 = false;
bool g_sessionEnded = false;
bool g_handlingMismatch = false;

Logger &log403()
{
    static Logger &logger = LoggerConfig::getLogger(u"Unified403Handler"_qs);
    return logger;
}

AuthFailureServices &configured()
{
    static AuthFailureServices services;
    return services;
}

// The markers after "401" and "403", in their order; the Latin ones lower case.
const QStringList &textMarkers()
{
    static const QStringList markers = {
        u"forbidden"_qs,
        u"unauthorized"_qs,
        u"unauthenticated"_qs,
        u"access denied"_qs,
        u"權限不足"_qs,
        u"未授權"_qs,
        u"未登入"_qs,
        u"禁止訪問"_qs,
        u"未登入或 登入已過期"_qs,
        u"未登入或登入已過期"_qs,
        u"登入已過期"_qs,
        u"token expired"_qs,
        u"not signed in"_qs,
        u"session has expired"_qs,
        u"session expired"_qs,
        u"sign in again"_qs,
        u"authentication failed"_qs,
    };
    return markers;
}

// A coroutine, so that a sign-out that cannot even start fails through its task.
QCoro::Task<> signOut()
{
    const auto &auth = configured().auth;
    if (!auth)
        throw std::logic_error("No sign-out service is configured");
    co_await auth().logout();
}

// The router that showed it.
QCoro::Task<QObject *> showLoginPage()
{
    const auto &findRouter = configured().router;
    if (!findRouter)
        throw std::logic_error("No router is configured");
    // The router is used again after the await, so it must live until replaceAll has finished.
    AppRouter &router = findRouter();
    QList<PageRouteInfo> stack;
    // The login route becomes the whole stack, leaving no page of the ended session to go back to.
    stack << LoginRoute();
    co_await router.replaceAll(std::move(stack));
    co_return &router;
}

// Escape and the close button do nothing: the button is the only way out.
class TokenExpiredDialog final : public QDialog
{
public:
    using QDialog::QDialog;
    void reject() override {}
};

} // namespace

bool Unified403Handler::is403Text(const QString &text)
{
    // Matches 401 or 403 only when no digit touches it: "HTTP 403" and "code=401," match, "4010"
    // and "14030" don't. Letters may touch it, and what the number refers to isn't examined.
    static const QRegularExpression status(u"(?<![0-9])40[13](?![0-9])"_qs);
    const QString lower = text.toLower();
    if (status.match(lower).hasMatch())
        return true;
    for (const QString &marker : textMarkers()) {
        if (lower.contains(marker))
            return true;
    }
    return false;
}

bool Unified403Handler::is403Error(const std::exception_ptr &error)
{
    if (!error)
        return false;
    // The typed code decides first. An ApiException with another code, or a different exception
    // type, can still match through its log text below.
    const auto *refusal = failureAs<api::ApiException>(error);
    if (refusal && (refusal->code() == 401 || refusal->code() == 403))
        return true;
    return is403Text(describeFailureForLog(error).rawLogText());
}

bool Unified403Handler::isHandling()
{
    return g_handling403;
}

bool Unified403Handler::hasEndedSession()
{
    return g_sessionEnded;
}

// Call this after each successful sign-in; while the flag is set, handle403Error returns without
// doing anything.
void Unified403Handler::sessionStarted()
{
    g_sessionEnded = false;
}

void Unified403Handler::configure(AuthFailureServices services)
{
    configured() = std::move(services);
    g_sessionEnded = false;
}

// showUserMessage governs only the dialog. With false, or without a visible widget, the user lands
// on the login page and still gets the expiry message there.
QCoro::Task<> Unified403Handler::handle403Error(QPointer<QWidget> context, bool showUserMessage)
{
    if (g_handling403) {
        log403().info(u"Handling auth error, skipping duplicate handling"_qs);
        co_return;
    }
    // The other paths that meet the same ended session right after: one sign-out, one navigation, one message.
    if (g_sessionEnded) {
        log403().info(u"The session was already ended, skipping duplicate handling"_qs);
        co_return;
    }
    // Set before the first co_await, so a second failure that arrives during the sign-out is
    // skipped, even one caused by the sign-out request itself.
    g_handling403 = true;
    const bool hadContext = !context.isNull();
    log403().warning(u"Detected authentication error, preparing to navigate to login page"_qs);
    // A failed sign-out comes back as a value, so the function still reaches the line that clears
    // g_handling403; a throw here would leave later failures blocked.
    const auto signedOut = co_await attempt(signOut());
    if (!signedOut) {
        log403().severe(u"Exception occurred while handling auth error: "_qs + signedOut.describeForLog());
    } else {
        log403().info(u"Local authentication information cleared"_qs);
        // Set only after a successful sign-out, so after a failed one the next 403 tries again. It
        // comes before the navigation, because the session is over even if the login page can't be
        // shown.
        g_sessionEnded = true;
        // Checked again after the wait: the QPointer turns null if the widget was deleted during
        // the sign-out, and a hidden widget is no place for a dialog.
        if (hadContext && showUserMessage && context && context->isVisible()) {
            // Returns while the dialog is still open, so g_handling403 is cleared before the user
            // answers. From then on g_sessionEnded is what prevents a second dialog. Navigation
            // waits for the button.
            showTokenExpiredDialog(context);
        } else {
            // The user did not choose to leave: the sign-in page says why they are there.
            if (QObject *router = co_await navigateToLogin())
                ErrorDisplayHelper::showInfoMessage(router, l10n::catalogue().authSessionExpiredMessage());
        }
    }
    g_handling403 = false;
}

QCoro::Task<> Unified403Handler::goToLogin()
{
    co_await navigateToLogin();
}

// A failed navigation is logged and becomes null, so callers test the pointer instead of catching.
QCoro::Task<QObject *> Unified403Handler::navigateToLogin()
{
    const auto shown = co_await attempt(showLoginPage());
    if (shown) {
        log403().info(u"使用AppRouter成功跳轉到登入頁面"_qs);
        co_return *shown;
    }
    log403().severe(u"無法使用AppRouter導航: "_qs + shown.describeForLog());
    log403().warning(u"導航器不可用，無法跳轉到登入頁面"_qs);
    co_return nullptr;
}

void Unified403Handler::showTokenExpiredDialog(QWidget *context)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // context must not be null here. The dialog's parent is the top-level window, so it doesn't
    // vanish when the widget that met the error is deleted.
    auto *dialog = new TokenExpiredDialog(context->window());
    dialog->setObjectName(u"tokenExpiredDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // No way out but the button.
    dialog->setWindowFlags((dialog->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(dialog);
    auto *titleRow = new QHBoxLayout;
    auto *icon = core::makeTextLabel(dialog);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    setTextColour(icon, QColor::fromString(u"orange"));
    titleRow->addWidget(icon);
    titleRow->addSpacing(8);
    auto *title = core::makeTextLabel(l.authSessionExpiredTitle(), dialog);
    title->setObjectName(u"tokenExpiredTitle"_qs);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    auto *body = core::makeTextLabel(l.authSessionExpiredMessage(), dialog);
    body->setObjectName(u"tokenExpiredMessage"_qs);
    body->setWordWrap(true);
    core::setFontLook(body, 16);
    layout->addWidget(body);
    auto *button = new QPushButton(l.authRelogin(), dialog);
    button->setObjectName(u"tokenExpiredReloginButton"_qs);
    button->setFlat(true);
    core::setFontLook(button, 16, 700);
    layout->addWidget(button, 0, Qt::AlignRight);

    // accept still closes the dialog, since only reject is overridden. A slot can't await, so the
    // navigation runs detached; it uses nothing of the dialog, which WA_DeleteOnClose deletes.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog] {
        dialog->accept();
        startDetached(goToLogin(), u"sign-in after session expiry"_qs);
    });
    // open returns at once, unlike exec, so no nested event loop runs inside the calling
    // coroutine.
    dialog->open();
}

// The ids are only logged; the caller has already found that they differ. This path neither reads
// nor sets g_sessionEnded, so the 403 guards don't hold it back.
QCoro::Task<> UserIdentityMismatchHandler::handleIdentityMismatch(QString cachedUserId, QString tokenUserId)
{
    static Logger &logger = LoggerConfig::getLogger(u"UserIdentityMismatchHandler"_qs);
    if (g_handlingMismatch) {
        logger.info(u"Handling identity mismatch, skipping duplicate handling"_qs);
        co_return;
    }
    g_handlingMismatch = true;
    logger.warning(u"Detected user identity mismatch"_qs);
    logger.warning(u"Cached user ID: "_qs + cachedUserId);
    logger.warning(u"Token user ID: "_qs + tokenUserId);
    const auto signedOut = co_await attempt(signOut());
    if (!signedOut) {
        logger.severe(u"Exception occurred while handling identity mismatch: "_qs + signedOut.describeForLog());
    } else {
        logger.info(u"Local authentication information cleared due to identity mismatch"_qs);
        // Tried only after a successful sign-out; otherwise the current page stays.
        const auto shown = co_await attempt(showLoginPage());
        if (shown) {
            logger.info(u"Successfully navigated to login page"_qs);
        } else {
            logger.severe(u"Failed to navigate with AppRouter: "_qs + shown.describeForLog());
            logger.warning(u"Navigator not available, cannot navigate to login page"_qs);
        }
    }
    g_handlingMismatch = false;
}

// Logs every failure and returns normally instead of rethrowing, so the caller still has to pass
// the failure on. With no widget to give, a recognised failure takes the login-page branch, and
// the caller resumes once that has finished or was skipped as a duplicate.
QCoro::Task<> ApiWrapper::handleFailure(std::exception_ptr failure, bool handleForbidden)
{
    static Logger &logger = LoggerConfig::getLogger(u"ApiWrapper"_qs);
    logger.severe(u"API call failed: "_qs + describeFailureForLog(failure));
    if (handleForbidden && Unified403Handler::is403Error(failure))
        co_await Unified403Handler::handle403Error(nullptr, false);
}

} // namespace porlu::core
