#pragma once

#include "features/admin/finance/admin_staking_config_state.h"

#include "core/async/coroutine_scope.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace porlu::core {
class AppTextField;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminPageBase;

// The staking terms (annual interest rate and minimum stake) read and changed, and the server's estimate of the
// next interest payout. Saving asks no confirmation.
class AdminStakingConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit AdminStakingConfigPage(const api::AdminStakingApi &api, QWidget *parent = nullptr);
    ~AdminStakingConfigPage() override;

    // Loads the terms and the estimate at once, neither waiting for the other.
    void reload();
    void reloadEstimate();
    // The update button: checks both fields, then sends them.
    void submit();

    const std::optional<api::StakingConfigDTO> &config() const { return m_state.config(); }
    const std::optional<api::NextInterestEstimateDTO> &estimate() const { return m_state.estimate(); }
    bool isBusy() const { return m_state.isBusy(); }
    bool isEstimateLoading() const { return m_state.isEstimateLoading(); }
    core::AppTextField *rateField() const { return m_rate; }
    core::AppTextField *minimumField() const { return m_minimum; }
    QPushButton *updateButton() const { return m_update; }
    AdminPageBase *frame() const { return m_frame; }
    // The label and value texts of the estimate and configuration cards, as shown.
    QStringList estimateTexts() const;
    QStringList configTexts() const;

private:
    QCoro::Task<> update();
    void showBusy();
    void fillFields();
    void showEstimate();
    void showConfig();

    AdminStakingConfigState m_state;
    core::CoroutineScope m_actions;
    AdminPageBase *m_frame = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_estimateRows = nullptr;
    QVBoxLayout *m_configRows = nullptr;
    QWidget *m_estimateRefresh = nullptr;
    QWidget *m_estimateBusy = nullptr;
    core::AppTextField *m_rate = nullptr;
    core::AppTextField *m_minimum = nullptr;
    QPushButton *m_update = nullptr;
};

} // namespace porlu::features::admin
