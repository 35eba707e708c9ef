/*
 * Loads the staking terms and the next interest estimate, holds the edited form text, and sends
 * that form back as new terms. The terms and the estimate each load through a PageLoad of their
 * own, while a save runs in m_actions. Terms from a load and from a save both pass through
 * applyConfig, which stores them and refills the form. The signals carry no data: a listener reads
 * the state through the getters, so values are set before a signal goes out. The static helpers
 * check typed text and format values without touching any state.
 */
#include "features/admin/finance/admin_staking_config_state.h"

#include "features/admin/finance/wallet_display.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"

#include "core/async/attempt.h"
#include "core/error/unified_403_handler.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/admin_staking_api.h"

#include <functional>

namespace porlu::features::admin {

namespace {

// T is the whole reply type, here an optional DTO, so a call can succeed and still bring nothing.
template<class T>
QCoro::Task<T> stakingConfigWrapped(std::function<QCoro::Task<T>()> call)
{
    return core::ApiWrapper::wrap<T>(std::move(call));
}

} // namespace

AdminStakingConfigState::AdminStakingConfigState(const api::AdminStakingApi &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_log(core::LoggerConfig::getLogger(u"AdminStakingConfigPage"_qs))
{}

AdminStakingConfigState::~AdminStakingConfigState() = default;

std::optional<QString> AdminStakingConfigState::rateProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return u"請輸入質押利率"_qs;
    const std::optional<core::DecimalAmount> rate = readAdminDecimal(typed);
    if (!rate)
        return u"請輸入有效的數值"_qs;
    // Both ends are allowed: 0 and 100 pass, while -0.5 and 100.01 are refused.
    if (rate->isNegative() || rate->compare(core::DecimalAmount(100)) > 0)
        return u"利率必須在 0-100 之間"_qs;
    return std::nullopt;
}

std::optional<QString> AdminStakingConfigState::minimumProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return u"請輸入最低質押金額"_qs;
    const std::optional<core::DecimalAmount> minimum = readAdminDecimal(typed);
    if (!minimum)
        return u"請輸入有效的數值"_qs;
    // Zero is refused here, although a rate of zero is accepted.
    if (!minimum->isPositive())
        return u"金額必須大於 0"_qs;
    return std::nullopt;
}

QString AdminStakingConfigState::rateText(const std::optional<api::Number> &rate)
{
    if (!rate)
        return u"0%"_qs;
    if (rate->isInteger())
        return QString::number(rate->toInt()) + u"%"_qs;
    return AdminNumberText::fixed(*rate, 2) + u"%"_qs;
}

QString AdminStakingConfigState::currencyText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    return walletsGroupedFixed(core::DecimalAmount::from(*value), 2);
}

QString AdminStakingConfigState::dateText(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"未知"_qs;
    return value->toQDateTime().toLocalTime().toString(kStakeDateTimeFormat);
}

// Checks only that both texts read as numbers. A rate of 150 still gives a body, so rateProblem
// and minimumProblem have to be asked before a save.
std::optional<api::StakingConfigUpdateParam> AdminStakingConfigState::updateParam() const
{
    const std::optional<core::DecimalAmount> rate = readAdminDecimal(m_form.rate);
    const std::optional<core::DecimalAmount> minimum = readAdminDecimal(m_form.minimum);
    if (!rate || !minimum)
        return std::nullopt;
    api::StakingConfigUpdateParam param;
    param.annualInterestRate = rate->toNumber();
    param.minStakingAmount = minimum->toNumber();
    return param;
}

void AdminStakingConfigState::reload()
{
    // A QCoro task runs at once up to its first suspension, so the busy state is already announced
    // when the estimate load starts.
    m_configLoad.launch(loadConfig(), u"AdminStakingConfigPage.loadConfig"_qs);
    reloadEstimate();
}

void AdminStakingConfigState::reloadEstimate()
{
    m_estimateLoad.launch(loadEstimate(), u"AdminStakingConfigPage.loadEstimate"_qs);
}

void AdminStakingConfigState::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT busyChanged();
}

// An answer without terms clears m_config but keeps the form, and configChanged is still emitted.
// Terms that lack one value empty that field. The form gets the bare number, not rateText with its
// "%", because updateParam has to read it back.
void AdminStakingConfigState::applyConfig(const std::optional<api::StakingConfigDTO> &config)
{
    m_config = config;
    // No terms leave what was typed.
    if (m_config) {
        m_form.rate = m_config->annualInterestRate ? m_config->annualInterestRate->toString() : QString();
        m_form.minimum = m_config->minStakingAmount ? m_config->minStakingAmount->toString() : QString();
    }
    Q_EMIT configChanged();
}

QCoro::Task<> AdminStakingConfigState::loadConfig()
{
    m_configLoad.begin();
    setBusy(true);
    // The request captures the API pointer alone, not this, so running it does not go through the
    // state object. The API must outlive the request.
    const api::AdminStakingApi *api = &m_api;
    std::function<QCoro::Task<std::optional<api::StakingConfigDTO>>()> call = [api] { return api->getConfig(); };
    auto reply = co_await m_configLoad.guard(
        core::attempt(stakingConfigWrapped<std::optional<api::StakingConfigDTO>>(std::move(call))));
    // A failure arrives here as a value, so both outcomes go on to clear the busy flag below.
    if (reply) {
        m_configError.reset();
        applyConfig(*reply);
    } else {
        m_log.severe(u"Failed to load staking config: "_qs + reply.describeForLog());
        // Set before the signal, since listeners read configError() from it. Terms loaded earlier
        // stay in place.
        m_configError = adminFailureText(u"獲取質押配置失敗: "_qs, reply.failure());
        Q_EMIT configLoadFailed();
    }
    // Cleared last, so isBusy() is still true while the signals above are handled.
    setBusy(false);
}

QCoro::Task<> AdminStakingConfigState::loadEstimate()
{
    m_estimateLoad.begin();
    // The estimate has its own flag, so refreshing it leaves isBusy() as it was.
    m_estimateLoading = true;
    Q_EMIT estimateChanged();
    const api::AdminStakingApi *api = &m_api;
    std::function<QCoro::Task<std::optional<api::NextInterestEstimateDTO>>()> call = [api] {
        return api->getNextInterestEstimate();
    };
    auto reply = co_await m_estimateLoad.guard(
        core::attempt(stakingConfigWrapped<std::optional<api::NextInterestEstimateDTO>>(std::move(call))));
    if (reply) {
        m_estimateError.reset();
        m_estimate = *reply;
    } else {
        m_log.severe(u"Failed to load next interest estimate: "_qs + reply.describeForLog());
        m_estimateError = adminFailureText(u"獲取預估收益失敗: "_qs, reply.failure());
        Q_EMIT estimateLoadFailed();
    }
    m_estimateLoading = false;
    Q_EMIT estimateChanged();
}

QCoro::Task<StakingConfigResult> AdminStakingConfigState::save()
{
    const std::optional<api::StakingConfigUpdateParam> param = updateParam();
    // Returns before setBusy, so an unreadable form sends nothing and emits no busyChanged.
    if (!param)
        co_return StakingConfigResult{.message = u"請輸入有效的數值"_qs};
    setBusy(true);
    const api::AdminStakingApi *api = &m_api;
    // The body is copied into the call, so typing during the save does not change what is sent.
    std::function<QCoro::Task<std::optional<api::StakingConfigDTO>>()> call = [api, body = *param] {
        return api->updateStakingConfig(body);
    };
    auto reply = co_await m_actions.guard(
        core::attempt(stakingConfigWrapped<std::optional<api::StakingConfigDTO>>(std::move(call))));
    StakingConfigResult result;
    if (reply) {
        applyConfig(*reply);
        result = {.done = true, .message = u"質押配置更新成功"_qs};
        // Launched separately: the save's result does not wait for the new estimate, and a failed
        // estimate does not turn the save into a failure.
        reloadEstimate();
    } else {
        m_log.severe(u"Failed to update staking config: "_qs + reply.describeForLog());
        // A failed save is told only through the result, whose done stays false. The form keeps
        // the typed values and configError() is untouched.
        result.message = adminFailureText(u"更新質押配置失敗: "_qs, reply.failure());
    }
    setBusy(false);
    co_return result;
}

} // namespace porlu::features::admin

#include "moc_admin_staking_config_state.cpp"
