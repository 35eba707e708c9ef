#pragma once

#include "features/wallet/presentation/pages/wallet_sub_page.h"
#include "features/wallet/presentation/state/stake_state.h"

#include "core/async/coroutine_scope.h"

#include <QPointer>

class QLabel;

namespace porlu::core {
class AppTextField;
class KitClock;
} // namespace porlu::core

namespace porlu::features::wallet {

// A flexible stake of USDT: the balance, then either the running stake with its details, its countdown and
// its release, or the form for a new one.
class StakeFormPage : public WalletSubPage
{
    Q_OBJECT

public:
    StakeFormPage(StakeServices services, core::KitClock &clock, std::function<void()> onBack,
                  QWidget *parent = nullptr);
    ~StakeFormPage() override;

    StakeNotifier &notifier() const { return *m_notifier; }
    QString countdownText() const { return m_countdownText; }
    bool isCountdownRunning() const;
    // The two buttons.
    void stakeAmount();
    void cancelStakingAsked();
    // Where the dialog after a stake whose outcome is open sends the user to check; none: no such button.
    void setHistoryOpener(std::function<void()> open) { m_openHistory = std::move(open); }

    static QString statusText(const api::StakingStatusEnum &status);
    static QColor statusColor(const api::StakingStatusEnum &status, const QWidget *context);

protected:
    QWidget *buildPlaceholder() override;
    void buildContent(QVBoxLayout *column) override;
    QCoro::Task<> reload() override;

private:
    void onStateChanged(const StakeState &previous, const StakeState &current);
    QCoro::Task<> runStake(double amount);
    QCoro::Task<> runCancelStaking();
    QCoro::Task<> reloadAfterEnd();
    void startCountdown(const api::Staking &staking);
    void updateCountdown();
    void showCountdown();
    QWidget *buildBalanceCard();
    QWidget *buildStakeCard(const api::Staking &staking);
    QWidget *buildStakingInfo(const api::Staking &staking);
    QWidget *buildForm();
    QWidget *buildNotice(const QString &text);

    StakeNotifier *m_notifier;
    WalletCountdownTimer *m_countdownTimer;
    std::optional<api::Staking> m_countdownStake;
    QString m_amountText;
    QString m_countdownText;
    std::function<void()> m_openHistory;
    QPointer<core::AppTextField> m_amountField;
    QPointer<QLabel> m_countdownLabel;
    QPointer<QWidget> m_countdownBox;
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::wallet
