/*
 * Declares a page that keeps its whole state in members rather than in its widgets, so the content
 * can be rebuilt at any time. The base class calls for the placeholder, the content or a reload
 * through the overrides, while submit() starts the one path that moves money.
 */
#pragma once

#include "features/wallet/presentation/pages/wallet_sub_page.h"
#include "features/wallet/presentation/pages/withdraw/withdraw_views.h"

#include "core/async/coroutine_scope.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/model/wallet_safety_summary_response.h"
#include "porlu/api/model/withdraw.h"

#include <QPointer>
#include <QStringList>

#include <optional>

namespace porlu::api {
class AuthApi;
class DefaultApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class AppTextField;
} // namespace porlu::core

namespace porlu::features::wallet {

// A USDT withdrawal to a TRC20 or ERC20 address after a confirmation; while the server reports one under
// way, only that one is shown.
class WithdrawPage : public WalletSubPage
{
    Q_OBJECT

public:
    static QList<WithdrawNetwork> networks();
    static const QStringList &quickAmounts(); // "100", "500", "1000", "5000", "10000"

    WithdrawPage(api::DefaultApi &api, api::AuthApi &authApi, core::AppRouter &router, std::function<void()> onBack,
                 QWidget *parent = nullptr);

    const std::optional<api::Withdraw> &pendingWithdraw() const { return m_pendingWithdraw; }
    QString selectedNetwork() const { return m_selectedNetwork; }
    // The "Confirm Withdraw" button.
    void submit();

protected:
    QWidget *buildPlaceholder() override;
    void buildContent(QVBoxLayout *column) override;
    QCoro::Task<> reload() override { return loadData(); }

private:
    QCoro::Task<> loadData();
    QCoro::Task<> loadWalletBalance();
    QCoro::Task<> loadPendingWithdraw();
    QCoro::Task<> handleWithdraw();
    QString currencyLabel() const;

    // Held by reference, not owned: the three must outlive the page.
    api::DefaultApi &m_api;
    api::AuthApi &m_authApi;
    core::AppRouter &m_router;
    std::function<void()> m_close;
    // As typed, spaces included; trimmed only when submitted.
    QString m_amountText;
    QString m_addressText;
    // Becomes null by itself when a rebuild deletes the field.
    QPointer<core::AppTextField> m_addressField;
    // Has to be an id from networks().
    QString m_selectedNetwork = QStringLiteral("USDT-TRC20");
    std::optional<double> m_walletBalance;
    std::optional<core::DecimalAmount> m_availableBalance; // exact, for the check before the confirmation
    std::optional<api::WalletSafetySummaryResponse> m_safetySummary;
    std::optional<api::Withdraw> m_pendingWithdraw;
    // The scopes come last, so they are destroyed first, while the members their coroutines use
    // still exist.
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::wallet
