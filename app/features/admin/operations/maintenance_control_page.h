#pragma once

#include "features/admin/operations/maintenance_control_state.h"
#include "features/admin/operations/operations_switch.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/maintenance_status_response.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace porlu::core {
class IconLabel;
class ProgressSpinner;
class RoundedPanel;
} // namespace porlu::core

namespace porlu::features::admin {

// The maintenance switches of the seller and rider entrances, read from and set on the server. A switch shows
// what the server last said; moving it asks for a confirmation and sends the new position.
class MaintenanceControlPage : public QWidget
{
    Q_OBJECT

public:
    using Entrance = MaintenanceControlState::Entrance;

    explicit MaintenanceControlPage(const api::AdminSystemConfigApi &api, QWidget *parent = nullptr);
    ~MaintenanceControlPage() override;

    const std::optional<api::MaintenanceStatusResponse> &status() const { return m_state.status(); }
    bool isLoading() const { return m_state.isLoading(); }
    bool isBusy(Entrance entrance) const { return m_state.isBusy(entrance); }
    // Whether the entrance counts as in maintenance now: only a flag that is true.
    bool inMaintenance(Entrance entrance) const { return m_state.inMaintenance(entrance); }
    OperationsSwitch *switchOf(Entrance entrance) const;

    void reload() { m_state.reload(); }
    // Asks for a confirmation of the new position, then sends it.
    void requestSwitch(Entrance entrance, bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct EntranceViews {
        OperationsSwitch *toggle = nullptr;
        core::ProgressSpinner *spinner = nullptr;
        core::RoundedPanel *notice = nullptr;
        core::IconLabel *noticeIcon = nullptr;
        QLabel *noticeText = nullptr;
    };

    QCoro::Task<> confirmSwitch(Entrance entrance, bool on);
    QWidget *buildStatusCard(QWidget *parent);
    QWidget *buildEntranceCard(Entrance entrance, QWidget *parent);
    void render();

    MaintenanceControlState m_state;
    core::CoroutineScope m_actions;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_column = nullptr;
    QLabel *m_noStatus = nullptr;
    QWidget *m_statusRows = nullptr;
    QHash<int, QPair<core::RoundedPanel *, QLabel *>> m_statusViews;
    EntranceViews m_seller;
    EntranceViews m_delivery;
};

} // namespace porlu::features::admin
