/*
 * Connects the wallet's pages to the service locator and the page registry. registerWallet stores
 * factories only: services are looked up when a page or a lazy singleton is built, not at
 * registration. The buyer's wallet is offered as a home tab through the locator, while the other
 * pages are registered under their routes. The buyer's and the seller's wallet share one
 * transactions provider, which is emptied on sign-out. Callbacks that lead back or to the history
 * hold the router weakly, as they may run after it is gone.
 */
#include "features/wallet/wallet_feature.h"

#include "features/wallet/presentation/pages/deposit_page.h"
#include "features/wallet/presentation/pages/seller_wallet_page.h"
#include "features/wallet/presentation/pages/stake_page.h"
#include "features/wallet/presentation/pages/transactions/transaction_detail_page.h"
#include "features/wallet/presentation/pages/transactions/transaction_history_page.h"
#include "features/wallet/presentation/pages/wallet_page.h"
#include "features/wallet/presentation/pages/withdraw_page.h"
#include "features/wallet/presentation/providers/wallet_transactions_provider.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/auth/current_user_provider.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/data/repositories/wallet_repository.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/staking_api.h"

#include "porlu/api/api/default_api.h"

namespace porlu::features::wallet {

using namespace core;

namespace {

// get is used for what the page cannot do without, tryGet for the profile refresher and the live
// events, which may not be registered.
WalletPage *makeWalletPage(ServiceLocator &locator, AppRouter &router, QWidget *parent)
{
    return new WalletPage(router,
                          WalletPageServices{
                              .user = locator.get<CurrentUserProvider>(),
                              .transactions = locator.get<WalletTransactionsProvider>(),
                              .profile = locator.tryGet<IProfileRefresher>(),
                              .events = locator.tryGet<SseService>(),
                          },
                          parent);
}

// A coroutine, because replacePath has to be awaited; the plain back callback of the history page
// starts it through startDetached.
QCoro::Task<> walletGoHome(AppRouter &router)
{
    co_await router.replacePath(u"/home"_qs);
}

// The transaction history, where the user checks an action whose outcome is open.
std::function<void()> walletHistoryOpener(AppRouter &router)
{
    // QPointer turns null when the router is destroyed, so a late call of the returned function
    // does nothing instead of reaching a dead object.
    QPointer<AppRouter> target(&router);
    return [target] {
        if (target)
            openRoute(*target, TransactionHistoryRoute(), u"Wallet.historyAfterUnclear"_qs);
    };
}

} // namespace

// The factories and the clean-up keep a reference to the locator, so it must outlive the
// registry's use of them and any later sign-out.
void registerWallet(ServiceLocator &locator, PageRegistry &pages)
{
    // A provider registered earlier stays in place, and a repeated call does not register a second
    // one.
    if (!locator.isRegistered<WalletTransactionsProvider>()) {
        locator.registerLazySingleton<WalletTransactionsProvider>([&locator] {
            return std::make_unique<WalletTransactionsProvider>(locator.get<api::DefaultApi>(),
                                                                locator.get<AuthState>());
        });
    }
    // The transactions of one user must not reach the next one on this device.
    setSignOutCleanUp(u"walletTransactionsProvider"_qs, [&locator] {
        // Asking first matters: get would build the lazy provider at sign-out merely to empty it.
        if (locator.isCreated<WalletTransactionsProvider>())
            locator.get<WalletTransactionsProvider>().dropAll();
    });
    // The wallet tab of every buyer home shell.
    if (!locator.isRegistered<IWalletTabPage>()) {
        // The singleton is the builder, not the page. The inner function makes a new WalletPage
        // each time it is called, for the router and parent it is given.
        locator.registerLazySingleton<IWalletTabPage>([&locator] {
            return std::make_unique<HomeTabPageBuilder<IWalletTabPage>>(
                [&locator](AppRouter &router, QWidget *parent) -> QWidget * {
                    return makeWalletPage(locator, router, parent);
                });
        });
    }
    // Takes the same four services as makeWalletPage, so a change to what a wallet page needs
    // usually has to be made in both places.
    pages.registerPage<SellerWalletRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new SellerWalletPage(router,
                                    SellerWalletPageServices{
                                        .user = locator.get<CurrentUserProvider>(),
                                        .transactions = locator.get<WalletTransactionsProvider>(),
                                        .profile = locator.tryGet<IProfileRefresher>(),
                                        .events = locator.tryGet<SseService>(),
                                    },
                                    parent);
    });
    pages.registerPage<DepositRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        QPointer<AppRouter> back(&router);
        // Each opening has a repository of its own.
        auto *page = new DepositPage(
            WalletRepository::create(locator.get<api::AuthApi>(), locator.get<api::DefaultApi>()), KitClock::system(),
            [back] {
                if (back)
                    back->pop();
            },
            parent);
        // Set after construction, before the page is handed out, so that the page can offer the
        // history from the start.
        page->setHistoryOpener(walletHistoryOpener(router));
        return page;
    });
    pages.registerPage<WithdrawRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        QPointer<AppRouter> back(&router);
        // Unlike the deposit page, this one is given the API objects and the router directly,
        // besides the guarded way back.
        return new WithdrawPage(
            locator.get<api::DefaultApi>(), locator.get<api::AuthApi>(), router,
            [back] {
                if (back)
                    back->pop();
            },
            parent);
    });
    pages.registerPage<StakeFormRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        QPointer<AppRouter> back(&router);
        // The profile refresher is again optional, while staking and the auth service must be
        // registered by the time the form opens.
        auto *page = new StakeFormPage(
            StakeServices{locator.get<api::StakingApi>(), locator.get<IAuthService>(),
                          locator.tryGet<IProfileRefresher>()},
            KitClock::system(),
            [back] {
                if (back)
                    back->pop();
            },
            parent);
        page->setHistoryOpener(walletHistoryOpener(router));
        return page;
    });
    pages.registerPage<TransactionHistoryRoute>(
        [&locator](const RouteData &data, AppRouter &router, QWidget *parent) -> QWidget * {
            QPointer<AppRouter> back(&router);
            // Without a "type" in the address the value is an invalid QVariant and the page gets
            // nullopt. With type=deposit it gets "deposit"; a type that is present but empty stays
            // an empty string, which is not the same as nullopt.
            const QVariant type = data.route.queryParams().value(u"type"_qs);
            return new TransactionHistoryPage(
                locator.get<api::DefaultApi>(), router,
                type.isValid() ? std::optional<QString>(type.toString()) : std::nullopt,
                [back] {
                    // The router is checked before canPop, and both are evaluated when the user
                    // goes back, not when the page is built, so the choice follows the navigation
                    // stack of that moment.
                    if (!back)
                        return;
                    // Opened alone (by its address), back leads home.
                    if (back->canPop())
                        back->pop();
                    else
                        startDetached(walletGoHome(*back), u"TransactionHistoryPage.home"_qs);
                },
                parent);
        });
    // This factory receives the route's arguments already typed, and only the id goes to the page,
    // which is given no way-back callback and has the router instead.
    pages.registerPage<TransactionDetailRoute>(
        [&locator](const TransactionDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new TransactionDetailPage(locator.get<api::DefaultApi>(), router, args.id, parent);
        });
}

} // namespace porlu::features::wallet
