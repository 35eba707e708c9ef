/*
 * Fills an account tab with a single panel that explains the need to sign in and has a button
 * opening the login route.
 */
#include "features/home/presentation/guest_sign_in_tab.h"

#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/frontstage_state_panel.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>
#include <QVBoxLayout>

namespace porlu::features::home {

using namespace core;

GuestSignInTab::GuestSignInTab(AppRouter &router, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"guestSignInTab"_qs);
    const auto &l = l10n::catalogue();
    auto *layout = new QVBoxLayout(this);
    // The click may come after the router is destroyed, so the callback holds a guarded pointer
    // and does nothing once it is null.
    QPointer<AppRouter> target(&router);
    auto *panel = new EmptyState(
        u"login"_qs, l.guestSignInTitle(), l.guestSignInMessage(),
        [target] {
            if (target)
                openRoute(*target, LoginRoute(), u"GuestSignInTab"_qs);
        },
        l.login(), {}, std::nullopt, this);
    layout->addWidget(panel);
}

} // namespace porlu::features::home

#include "moc_guest_sign_in_tab.cpp"
