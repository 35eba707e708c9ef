#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/maintenance_status_response.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

namespace porlu::api {
class AdminSystemConfigApi;
} // namespace porlu::api

namespace porlu::features::admin {

// What the maintenance page knows and does apart from its widgets: the status the server last gave, whether it
// is being read, which entrance waits for its switch, and what a switch does with the server's answer.
class MaintenanceControlState : public QObject
{
    Q_OBJECT

public:
    enum class Entrance {
        seller,
        delivery,
    };

    explicit MaintenanceControlState(const api::AdminSystemConfigApi &api, QObject *parent = nullptr);
    ~MaintenanceControlState() override;

    // The entrance's switch as the user knows it ("賣家入口維護開關").
    static QString switchTitle(Entrance entrance);

    const std::optional<api::MaintenanceStatusResponse> &status() const { return m_status; }
    bool isLoading() const { return m_loading; }
    bool isBusy(Entrance entrance) const;
    // Whether the entrance counts as in maintenance now: only a flag that is true.
    bool inMaintenance(Entrance entrance) const;
    // Why the last load failed, in words; none after one that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }

    // Reads the status; of overlapping loads only the newest applies its answer. A failure keeps the status.
    QCoro::Task<> load();
    void reload();

    // Sends the entrance's new position (the page has asked for a confirmation); the answer is the new status,
    // an empty one none. Says how it went through switchEnded(). Refused while the entrance waits for one: false,
    // nothing sent.
    QCoro::Task<bool> setMaintenance(Entrance entrance, bool on);

Q_SIGNALS:
    // The status, the loading flag or a busy flag changed.
    void changed();
    // A load failed; loadError() says why.
    void loadFailed();
    // What the user is told of a switch: that it is on or off, or why it failed.
    void switchEnded(const QString &message, bool done);

private:
    bool &busyFlag(Entrance entrance) { return entrance == Entrance::seller ? m_sellerBusy : m_deliveryBusy; }

    const api::AdminSystemConfigApi &m_api;
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
    bool m_loading = false;
    std::optional<api::MaintenanceStatusResponse> m_status;
    std::optional<QString> m_loadError;
    bool m_sellerBusy = false;
    bool m_deliveryBusy = false;
};

} // namespace porlu::features::admin
