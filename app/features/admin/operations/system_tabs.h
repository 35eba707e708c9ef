#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/job_type_info.h"
#include "porlu/api/model/maintenance_status_response.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QSlider;
class QStackedLayout;

namespace porlu::api {
class AdminSystemConfigApi;
class DefaultApi;
} // namespace porlu::api

namespace porlu::core {
class IconLabel;
class ProgressSpinner;
class RoundedPanel;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

// A painted on/off switch. It never moves by itself: a press only reports the position asked for, and the
// owner sets the position it should show.
class OperationsSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit OperationsSwitch(QWidget *parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on);
    QSize sizeHint() const override;

Q_SIGNALS:
    void switchRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = false;
};

// The scheduler's job types, each of which an administrator may run at once after a confirmation.
class SchedulerManagementPage : public BaseManagementPage<api::JobTypeInfo>
{
    Q_OBJECT

public:
    explicit SchedulerManagementPage(const api::DefaultApi &api, QWidget *parent = nullptr,
                                     std::shared_ptr<AdminPageState> state = nullptr);
    ~SchedulerManagementPage() override;

    QString pageTitle() const override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;

    QList<api::JobTypeInfo> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::JobTypeInfo &row) override;
    QWidget *buildCard(const api::JobTypeInfo &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::JobTypeInfo &row, QWidget *parent) override;

    // The name, else the description, else the code.
    static QString jobLabel(const api::JobTypeInfo &job);
    // Asks for confirmation, then runs the job; nothing for a job without a code.
    void startRun(const api::JobTypeInfo &job);
    const QList<api::JobTypeInfo> &jobTypes() const { return m_jobTypes; }
    const QSet<QString> &runningJobs() const { return m_runningJobs; }

private:
    friend struct SchedulerRunMark;
    QCoro::Task<> loadData();
    QCoro::Task<> executeJob(api::JobTypeInfo job);
    QWidget *buildRunButton(const api::JobTypeInfo &job, QWidget *parent);
    void finishRun(const QString &code);

    const api::DefaultApi &m_api;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::JobTypeInfo> m_jobTypes;
    QSet<QString> m_runningJobs;
};

// The maintenance switches of the seller and rider entrances, read from and set on the server. A switch shows
// what the server last said; moving it asks for a confirmation and sends the new position.
class MaintenanceControlPage : public QWidget
{
    Q_OBJECT

public:
    enum class Entrance {
        seller,
        delivery,
    };

    explicit MaintenanceControlPage(const api::AdminSystemConfigApi &api, QWidget *parent = nullptr);
    ~MaintenanceControlPage() override;

    const std::optional<api::MaintenanceStatusResponse> &status() const { return m_status; }
    bool isLoading() const { return m_loading; }
    bool isBusy(Entrance entrance) const;
    // Whether the entrance counts as in maintenance now: only a flag that is true.
    bool inMaintenance(Entrance entrance) const;
    OperationsSwitch *switchOf(Entrance entrance) const;

    void reload();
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

    QCoro::Task<> loadStatus();
    QCoro::Task<> confirmSwitch(Entrance entrance, bool on);
    QCoro::Task<> toggleMaintenance(Entrance entrance, bool on);
    QWidget *buildStatusCard(QWidget *parent);
    QWidget *buildEntranceCard(Entrance entrance, QWidget *parent);
    void render();

    const api::AdminSystemConfigApi &m_api;
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
    bool m_loading = false;
    std::optional<api::MaintenanceStatusResponse> m_status;
    bool m_sellerBusy = false;
    bool m_deliveryBusy = false;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_column = nullptr;
    QLabel *m_noStatus = nullptr;
    QWidget *m_statusRows = nullptr;
    QHash<int, QPair<core::RoundedPanel *, QLabel *>> m_statusViews;
    EntranceViews m_seller;
    EntranceViews m_delivery;
};

// A form of platform settings that lives on its page only: nothing is loaded, saved or sent, and neither the
// program's theme nor its language follows it.
class SystemConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit SystemConfigPage(QWidget *parent = nullptr);
    ~SystemConfigPage() override;

    QVariant setting(const QString &key) const { return m_settings.value(key); }
    static QString themeName(const QString &value);
    static QString languageName(const QString &value);
    // A number row's text: whole or with one decimal, then a blank and the unit when there is one.
    static QString numberText(double value, bool whole, const QString &unit);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct NumberSpec {
        QString key;
        QString icon;
        QString label;
        double minimum;
        double maximum;
        double step;
        QString unit;
        bool whole = false;
    };

    QWidget *buildSection(const QString &name, const QString &title, QWidget *parent);
    void addSwitchSetting(QWidget *section, const QString &key, const QString &icon, const QString &label);
    void addDropdownSetting(QWidget *section, const QString &key, const QString &icon, const QString &label,
                            const QStringList &choices, std::function<QString(const QString &)> name);
    void addNumberSetting(QWidget *section, const NumberSpec &spec);

    QHash<QString, QVariant> m_settings;
    QWidget *m_form = nullptr;
};

struct SystemTabServices {
    const api::DefaultApi &scheduler;
    const api::AdminSystemConfigApi &systemConfig;
};

// The console's scheduler, maintenance switch and settings form tabs.
void registerSystemTabs(std::function<SystemTabServices()> services, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
