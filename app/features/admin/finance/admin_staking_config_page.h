#pragma once

#include "core/ui_kit/page_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/next_interest_estimate_dto.h"
#include "porlu/api/model/staking.h"
#include "porlu/api/model/staking_config_dto.h"

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class AdminStakingApi;
} // namespace porlu::api

namespace porlu::core {
class AppTextField;
class Logger;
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

    // The fields' checks, in their order; numbers are read with the admin numeric reader ("NaN" is none).
    static std::optional<QString> rateProblem(const QString &typed);
    static std::optional<QString> minimumProblem(const QString &typed);
    // "5.50%" for a fractional rate, "5%" for a whole one, "0%" for none.
    static QString rateText(const std::optional<api::Number> &rate);
    // "0.00" for none, else "#,##0.00".
    static QString currencyText(const std::optional<api::Number> &value);
    // "未知" for none, else local "yyyy-MM-dd HH:mm:ss".
    static QString dateText(const std::optional<api::WireDateTime> &value);

    // Loads the terms and the estimate at once, neither waiting for the other.
    void reload();
    void reloadEstimate();
    // The update button: checks both fields, then sends them.
    void submit();

    const std::optional<api::StakingConfigDTO> &config() const { return m_config; }
    const std::optional<api::NextInterestEstimateDTO> &estimate() const { return m_estimate; }
    bool isBusy() const { return m_busy; }
    bool isEstimateLoading() const { return m_estimateLoading; }
    core::AppTextField *rateField() const { return m_rate; }
    core::AppTextField *minimumField() const { return m_minimum; }
    QPushButton *updateButton() const { return m_update; }
    AdminPageBase *frame() const { return m_frame; }
    // The label and value texts of the estimate and configuration cards, as shown.
    QStringList estimateTexts() const;
    QStringList configTexts() const;

private:
    QCoro::Task<> loadConfig();
    QCoro::Task<> loadEstimate();
    QCoro::Task<> update(api::Number rate, api::Number minimum);
    void setBusy(bool busy);
    void fillFields();
    void showEstimate();
    void showConfig();

    const api::AdminStakingApi &m_api;
    const core::Logger &m_log;
    core::PageLoad m_configLoad;
    core::PageLoad m_estimateLoad;
    core::CoroutineScope m_actions;
    std::optional<api::StakingConfigDTO> m_config;
    std::optional<api::NextInterestEstimateDTO> m_estimate;
    bool m_busy = false;
    bool m_estimateLoading = false;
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
