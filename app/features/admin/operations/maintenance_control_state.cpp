/*
 * Reads and sets the maintenance flags of two entrances through the admin API and keeps the
 * server's last answer for a page to draw from. Loading and switching follow one pattern: raise a
 * flag, emit changed(), await the wrapped call, lower the flag, then store the answer or report
 * the failure. Both write the same status but run in separate scopes, so restarting a load leaves
 * a running switch alone. Flags are lowered before the closing signals, because listeners read the
 * state back through the getters.
 */
#include "features/admin/operations/maintenance_control_state.h"

#include "features/admin/framework/admin_list_load.h"

#include "core/async/attempt.h"
#include "core/error/unified_403_handler.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/admin_system_config_api.h"
#include "porlu/api/model/maintenance_toggle_request.h"

#include <functional>

namespace porlu::features::admin {

using api::MaintenanceStatusResponse;
using Entrance = MaintenanceControlState::Entrance;

namespace {

core::Logger &maintenanceStateLogger()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(u"MaintenanceControlPage"_qs);
    return logger;
}

using MaintenanceStateCall = std::function<QCoro::Task<std::optional<MaintenanceStatusResponse>>()>;

} // namespace

MaintenanceControlState::MaintenanceControlState(const api::AdminSystemConfigApi &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{}

MaintenanceControlState::~MaintenanceControlState() = default;

QString MaintenanceControlState::switchTitle(Entrance entrance)
{
    return entrance == Entrance::seller ? u"賣家入口維護開關"_qs : u"外送員入口維護開關"_qs;
}

bool MaintenanceControlState::isBusy(Entrance entrance) const
{
    return entrance == Entrance::seller ? m_sellerBusy : m_deliveryBusy;
}

bool MaintenanceControlState::inMaintenance(Entrance entrance) const
{
    if (!m_status)
        return false;
    // The flag is itself optional, apart from the status being optional. A status with seller true
    // and delivery left out gives true for the seller and false for delivery.
    const std::optional<bool> &flag =
        entrance == Entrance::seller ? m_status->sellerMaintenance : m_status->deliveryMaintenance;
    return flag.value_or(false);
}

void MaintenanceControlState::reload()
{
    m_load.launch(load(), u"MaintenanceControlPage.loadStatus"_qs);
}

QCoro::Task<> MaintenanceControlState::load()
{
    // Of overlapping loads only the newest applies its answer.
    m_load.restart();
    m_loading = true;
    Q_EMIT changed();
    MaintenanceStateCall call = [api = &m_api] { return api->getMaintenanceStatus(); };
    QCoro::Task<std::optional<MaintenanceStatusResponse>> wrapped = core::ApiWrapper::wrap(std::move(call));
    auto outcome = co_await m_load.guard(core::attempt(std::move(wrapped)));
    m_loading = false;
    if (outcome) {
        // A call can succeed with an empty answer, and that clears the status, after which both
        // entrances read as not in maintenance.
        m_status = std::move(*outcome);
        m_loadError.reset();
    } else {
        maintenanceStateLogger().severe(u"Failed to load maintenance status: "_qs + outcome.describeForLog());
        // Stored before loadFailed() goes out, since its listeners look up the reason in
        // loadError().
        m_loadError = adminFailureText(u"獲取維護狀態失敗: "_qs, outcome.failure());
        Q_EMIT loadFailed();
    }
    Q_EMIT changed();
}

QCoro::Task<bool> MaintenanceControlState::setMaintenance(Entrance entrance, bool on)
{
    if (isBusy(entrance))
        co_return false;
    const bool seller = entrance == Entrance::seller;
    // Raised before the first suspension, so a second request for this entrance during the call is
    // turned away by the check above. The other entrance has its own flag and can be switched
    // meanwhile.
    busyFlag(entrance) = true;
    Q_EMIT changed();
    api::MaintenanceToggleRequest request;
    request.enabled = on;
    MaintenanceStateCall call;
    if (seller)
        call = [api = &m_api, request] { return api->setSellerMaintenance(request); };
    else
        call = [api = &m_api, request] { return api->setDeliveryMaintenance(request); };
    QCoro::Task<std::optional<MaintenanceStatusResponse>> wrapped = core::ApiWrapper::wrap(std::move(call));
    auto outcome = co_await m_actions.guard(core::attempt(std::move(wrapped)));
    busyFlag(entrance) = false;
    if (outcome) {
        // The answer holds the flags of both entrances, so switching one also refreshes what is
        // known of the other.
        m_status = std::move(*outcome);
        Q_EMIT changed();
        Q_EMIT switchEnded(switchTitle(entrance) + (on ? u"已開啟"_qs : u"已關閉"_qs), true);
        co_return true;
    }
    maintenanceStateLogger().severe(
        (seller ? u"Failed to toggle seller maintenance: "_qs : u"Failed to toggle delivery maintenance: "_qs)
        + outcome.describeForLog());
    // The status is untouched here, so a redraw from it shows the position held before the
    // request.
    Q_EMIT changed();
    Q_EMIT switchEnded(adminFailureText(seller ? u"更新賣家入口維護開關失敗: "_qs : u"更新外送員入口維護開關失敗: "_qs,
                                        outcome.failure()),
                       false);
    co_return false;
}

} // namespace porlu::features::admin

#include "moc_maintenance_control_state.cpp"
