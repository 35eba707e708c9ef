#pragma once

#include "features/wallet/presentation/pages/wallet_sub_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/recharge.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;

namespace porlu::core {
class AppTextField;
class KitClock;
class WalletRepository;
} // namespace porlu::core

namespace porlu::features::wallet {

// A USDT deposit over TRC20: the balance, and either the pending deposit (its address as text and QR code,
// the expiry countdown and its cancel) or the form for a new one with the quick amounts. A refusal for
// want of a free receiving wallet offers the server's suggested amounts.
class DepositPage : public WalletSubPage
{
    Q_OBJECT

public:
    static inline const QString kNetworkLabel = QStringLiteral("TRON (TRC20)");
    static const QList<int> &quickAmounts(); // 10, 50, 100, 500, 1000

    DepositPage(std::unique_ptr<core::WalletRepository> repository, core::KitClock &clock, std::function<void()> onBack,
                QWidget *parent = nullptr);
    ~DepositPage() override;

    const std::optional<api::Recharge> &pendingRecharge() const { return m_pendingRecharge; }
    QString countdownText() const { return m_countdownText; }
    bool isCountdownRunning() const;
    bool isCreating() const { return m_isCreating; }

    // The "Create Deposit" button: checks the typed amount, then creates.
    void createDeposit();
    // Where the dialog after a creation whose outcome is open sends the user to check; none: no such button.
    void setHistoryOpener(std::function<void()> open) { m_openHistory = std::move(open); }

protected:
    QWidget *buildPlaceholder() override;
    void buildContent(QVBoxLayout *column) override;
    QCoro::Task<> reload() override { return loadData(); }

private:
    QCoro::Task<> loadData();
    QCoro::Task<> loadBalance();
    QCoro::Task<> loadPendingRecharge();
    QCoro::Task<> depositWithAmount(double amount);
    QCoro::Task<> openSuggestedAmounts(QString message, QList<double> amounts);
    QCoro::Task<> reloadAfterUnclearCreate();
    void retryWithAmount(double amount);
    QCoro::Task<> cancelRecharge();
    void startCountdown();
    void updateCountdown();
    void showCountdown();
    void setAmountText(const QString &text);
    QWidget *buildBalanceCard();
    QWidget *buildPendingCard(const api::Recharge &recharge);
    QWidget *buildForm();

    std::unique_ptr<core::WalletRepository> m_walletRepository;
    WalletCountdownTimer *m_countdownTimer;
    QString m_amountText;
    bool m_isCreating = false;
    std::optional<double> m_balance;
    std::optional<api::Recharge> m_pendingRecharge;
    QString m_countdownText;
    std::optional<QList<double>> m_suggestedAmounts;
    std::function<void()> m_openHistory;
    QPointer<core::AppTextField> m_amountField;
    QPointer<QLabel> m_countdownLabel;
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::wallet
