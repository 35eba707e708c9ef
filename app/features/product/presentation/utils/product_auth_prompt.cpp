/*
 * Shows the sign-in toast for product actions and decides whether a failure calls for it. A
 * failure is judged by its API status code first, then by its text, so errors that carry only a
 * message are recognised too.
 */
#include "features/product/presentation/utils/product_auth_prompt.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api_exception.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace porlu::features::product {

namespace {

constexpr int kPromptMs = 6000;

core::AppRouter *nearestRouter(QWidget *context)
{
    // The walk starts at the context itself, so a router view passed directly is found; without
    // one in the parent chain the result is null.
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<core::RouterView *>(widget))
            return &view->router();
    }
    return nullptr;
}

} // namespace

void showProductAuthRequiredToast(QWidget *context, const QString &actionLabel, core::AppRouter *router)
{
    if (!context)
        return;
    const auto &l = l10n::catalogue();
    // The toast can outlast the router, so the action holds a QPointer. With the router gone, or
    // none found, the toast still shows but tapping login does nothing.
    QPointer<core::AppRouter> target(router ? router : nearestRouter(context));
    core::ToastAction login{l.login(), [target] {
                                if (target)
                                    core::openRoute(*target, core::LoginRoute(), u"productAuthPrompt.login"_qs);
                            }};
    core::AppToast::show(context, l.productAuthRequiredForAction(actionLabel), core::ToastKind::info, kPromptMs,
                         std::move(login));
}

bool isProductAuthRequiredError(const LogText &errorText)
{
    static const QStringList markers{u"尚未登入"_qs,   u"請先登入"_qs,      u"未登入"_qs,
                                     u"登入已過期"_qs, u"not logged in"_qs, u"unauthorized"_qs};
    // A status code stands alone: the 403 inside "product 14030" is no refusal.
    static const QRegularExpression status(u"(?<![0-9])40[13](?![0-9])"_qs);
    // The text is lowered once, so every marker in the list must be written in lower case to
    // match.
    const LogText lower = errorText.toLower();
    for (const QString &marker : markers) {
        if (lower.contains(marker))
            return true;
    }
    return lower.match(status).hasMatch();
}

bool isProductAuthRequiredError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        // Rethrowing is how the type behind an exception_ptr is reached. The catch-all keeps other
        // types from escaping, so they go on to the text check.
        std::rethrow_exception(error);
    } catch (const api::ApiException &e) {
        // Other codes do not settle it: a status 500 whose text says "unauthorized" still counts
        // through the check below.
        if (e.code() == 401 || e.code() == 403)
            return true;
    } catch (...) {
    }
    return isProductAuthRequiredError(core::failureTextWithoutTrace(error));
}

} // namespace porlu::features::product
