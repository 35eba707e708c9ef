/*
 * Desktop implementations of the services the kit's widgets call: sharing through the clipboard,
 * opening routes and showing toasts. The error presenter has no widget of its own to show on, so
 * it looks for a window at each message and drops the message when there is none.
 */
#include "core/ui_kit/kit_services.h"

#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace porlu::core {

QCoro::Task<> ClipboardShareSheet::share(QString text, QWidget *context)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    AppToast::success(context, l10n::catalogue().depositCopiedToClipboard()); // "Copied to clipboard"
    // Nothing is awaited; this makes the function a coroutine, as its Task return type needs.
    co_return;
}

void KitServices::openRoute(PageRouteInfo route) const
{
    if (AppRouter *appRouter = use(router)) {
        // Built before the call below, because the route is moved from there and its name could no
        // longer be relied on.
        const QString context = u"kitPushRoute "_qs + route.routeName();
        core::openRoute(*appRouter, std::move(route), context);
    }
}

QCoro::Task<bool> DesktopTelegramContext::isInTelegram()
{
    co_return false;
}

static QWidget *activeWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // No window of the program is active while another program has the focus, so the first visible
    // top-level widget takes the toast.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

void AppToastErrorPresenter::showError(QString text, int durationMs)
{
    if (QWidget *window = activeWindow())
        AppToast::show(window, text, ToastKind::error, durationMs);
}

void AppToastErrorPresenter::showSuccess(QString text, int durationMs)
{
    if (QWidget *window = activeWindow())
        AppToast::show(window, text, ToastKind::success, durationMs);
}

void AppToastErrorPresenter::showInfo(QString text, int durationMs)
{
    if (QWidget *window = activeWindow())
        AppToast::show(window, text, ToastKind::info, durationMs);
}

} // namespace porlu::core
