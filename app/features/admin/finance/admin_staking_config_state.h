#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/next_interest_estimate_dto.h"
#include "porlu/api/model/staking.h"
#include "porlu/api/model/staking_config_dto.h"
#include "porlu/api/model/staking_config_update_param.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

namespace porlu::api {
class AdminStakingApi;
} // namespace porlu::api

namespace porlu::core {
class Logger;
} // namespace porlu::core

namespace porlu::features::admin {

// The update form's values as typed.
struct StakingConfigForm {
    QString rate;
    QString minimum;
};

// How a save ended and what the user is told.
struct StakingConfigResult {
    bool done = false;
    QString message;
};

// What the staking terms page knows and does apart from its widgets: the terms and the estimate loaded, the
// update form and the body it sends, whether a load or save is running, and what the server's answers lead to.
class AdminStakingConfigState : public QObject
{
    Q_OBJECT

public:
    explicit AdminStakingConfigState(const api::AdminStakingApi &api, QObject *parent = nullptr);
    ~AdminStakingConfigState() override;

    // The fields' checks, in their order; numbers are read with the admin numeric reader ("NaN" is none).
    static std::optional<QString> rateProblem(const QString &typed);
    static std::optional<QString> minimumProblem(const QString &typed);
    // "5.50%" for a fractional rate, "5%" for a whole one, "0%" for none.
    static QString rateText(const std::optional<api::Number> &rate);
    // "0.00" for none, else "#,##0.00".
    static QString currencyText(const std::optional<api::Number> &value);
    // "未知" for none, else local "yyyy-MM-dd HH:mm:ss".
    static QString dateText(const std::optional<api::WireDateTime> &value);

    const std::optional<api::StakingConfigDTO> &config() const { return m_config; }
    const std::optional<api::NextInterestEstimateDTO> &estimate() const { return m_estimate; }
    bool isBusy() const { return m_busy; }
    bool isEstimateLoading() const { return m_estimateLoading; }
    StakingConfigForm &form() { return m_form; }
    const StakingConfigForm &form() const { return m_form; }
    // The body of the save as it would be sent now; none while either value does not read as a number.
    std::optional<api::StakingConfigUpdateParam> updateParam() const;
    // Why the last load of the terms, or of the estimate, failed, in words; none after one that succeeded.
    const std::optional<QString> &configError() const { return m_configError; }
    const std::optional<QString> &estimateError() const { return m_estimateError; }

    // Only the newest load of each applies its answer. The terms loaded fill the form.
    QCoro::Task<> loadConfig();
    QCoro::Task<> loadEstimate();
    // Loads the terms and the estimate at once, neither waiting for the other.
    void reload();
    void reloadEstimate();
    // Sends the form; the terms the server answers fill it again and the estimate is read anew.
    QCoro::Task<StakingConfigResult> save();

Q_SIGNALS:
    void busyChanged();
    // A load or a save applied terms (perhaps none); the form holds them.
    void configChanged();
    // A load of the terms failed; configError() says why.
    void configLoadFailed();
    // An estimate load began or ended.
    void estimateChanged();
    // A load of the estimate failed; estimateError() says why.
    void estimateLoadFailed();

private:
    void setBusy(bool busy);
    void applyConfig(const std::optional<api::StakingConfigDTO> &config);

    const api::AdminStakingApi &m_api;
    const core::Logger &m_log;
    core::PageLoad m_configLoad;
    core::PageLoad m_estimateLoad;
    core::CoroutineScope m_actions;
    std::optional<api::StakingConfigDTO> m_config;
    std::optional<api::NextInterestEstimateDTO> m_estimate;
    StakingConfigForm m_form;
    std::optional<QString> m_configError;
    std::optional<QString> m_estimateError;
    bool m_busy = false;
    bool m_estimateLoading = false;
};

} // namespace porlu::features::admin
