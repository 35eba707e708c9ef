#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/group_active_user_dto.h"
#include "porlu/api/model/group_activity_stats_dto.h"
#include "porlu/api/model/group_ai_prompt_preview_dto.h"
#include "porlu/api/model/group_ai_simulation_request.h"
#include "porlu/api/model/group_ai_simulation_response_dto.h"
#include "porlu/api/model/group_edit_request.h"
#include "porlu/api/model/group_message_dto.h"
#include "porlu/api/model/monitored_group_dto.h"
#include "porlu/api/model/telegram_group_routing_status_dto.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class TelegramApi;
} // namespace porlu::api

namespace porlu::features::admin {

// How a settings change ended: refused (nothing sent), saved with the group the server returned, or failed
// (settingsError() says why when the group is still open).
struct GroupSettingsResult {
    enum class Kind {
        refused,
        saved,
        failed
    };
    Kind kind = Kind::refused;
    qint64 groupId = 0;
    std::optional<api::MonitoredGroupDTO> group;
};

// What the group monitor page knows and loads apart from its widgets: the monitored groups and their filter,
// the routing diagnosis, the open group and its detail (activity, active users, messages), and the AI reply
// settings change, preview and simulation for the open group.
class TGGroupMonitorState : public QObject
{
    Q_OBJECT

public:
    // `now` gives the times the answers are stamped with; none: the computer's local time.
    explicit TGGroupMonitorState(api::TelegramApi &telegram, std::function<QDateTime()> now = {},
                                 QObject *parent = nullptr);
    ~TGGroupMonitorState() override;

    QDateTime now() const;

    // The list and its filter.
    const QList<api::MonitoredGroupDTO> &groups() const { return m_groups; }
    const QList<api::MonitoredGroupDTO> &filteredGroups() const { return m_filteredGroups; }
    QStringList groupTypes() const;
    const QString &searchText() const { return m_searchText; }
    // None until a type is chosen; "All" lists every type.
    const std::optional<QString> &groupType() const { return m_groupType; }
    bool isFiltered() const;
    void setSearchText(const QString &text);
    void setGroupType(const QString &type);
    void clearFilters();
    const std::optional<QString> &groupsError() const { return m_groupsError; }
    const std::optional<QDateTime> &groupsUpdatedAt() const { return m_groupsUpdatedAt; }
    bool isLoadingGroups() const { return m_loadingGroups; }

    // The routing diagnosis.
    const std::optional<api::TelegramGroupRoutingStatusDTO> &routingStatus() const { return m_routingStatus; }
    const std::optional<QString> &routingError() const { return m_routingError; }
    const std::optional<QDateTime> &routingUpdatedAt() const { return m_routingUpdatedAt; }
    bool isLoadingRouting() const { return m_loadingRouting; }

    // The open group and its detail.
    const std::optional<api::MonitoredGroupDTO> &selectedGroup() const { return m_selectedGroup; }
    bool isOpen(qint64 groupId) const { return m_selectedGroup && m_selectedGroup->groupId == groupId; }
    const std::optional<api::GroupActivityStatsDTO> &activityStats() const { return m_activityStats; }
    const QList<api::GroupActiveUserDTO> &activeUsers() const { return m_activeUsers; }
    const QList<api::GroupMessageDTO> &messages() const { return m_messages; }
    QStringList messageTypes() const;
    const std::optional<QString> &activityError() const { return m_activityError; }
    const std::optional<QString> &activeUsersError() const { return m_activeUsersError; }
    const std::optional<QString> &messagesError() const { return m_messagesError; }
    const std::optional<QDateTime> &activityUpdatedAt() const { return m_activityUpdatedAt; }
    const std::optional<QDateTime> &messagesUpdatedAt() const { return m_messagesUpdatedAt; }
    bool isLoadingDetail() const { return m_loadingDetail; }
    int activeUserLimit() const { return m_activeUserLimit; }
    int messageLimit() const { return m_messageLimit; }
    const QString &messageTypeFilter() const { return m_messageTypeFilter; }
    void setMessageTypeFilter(const QString &type) { m_messageTypeFilter = type; }
    bool isBusy() const
    {
        return m_loadingGroups || m_loadingRouting || m_loadingDetail || m_loadingPromptPreview || m_simulating
               || m_savingSettings || m_updatingAiEnabled;
    }

    // The open group's settings: each change is refused with none open or while the same kind runs. A saved
    // group replaces its list entry (and the open group when it is the one); a failure is told in words.
    bool isSavingSettings() const { return m_savingSettings; }
    bool isUpdatingAiEnabled() const { return m_updatingAiEnabled; }
    const std::optional<QString> &settingsError() const { return m_settingsError; }
    void clearSettingsError() { m_settingsError.reset(); }
    QCoro::Task<GroupSettingsResult> saveSettings(api::GroupEditRequest request);
    QCoro::Task<GroupSettingsResult> setAiEnabled(bool on);

    // The AI reply preview and simulation of the open group, and why the last one failed.
    const std::optional<api::GroupAiPromptPreviewDTO> &promptPreview() const { return m_promptPreview; }
    const std::optional<api::GroupAiSimulationResponseDTO> &simulationResult() const { return m_simulationResult; }
    const std::optional<QString> &promptPreviewError() const { return m_promptPreviewError; }
    const std::optional<QString> &simulationError() const { return m_simulationError; }
    bool isLoadingPromptPreview() const { return m_loadingPromptPreview; }
    bool isSimulating() const { return m_simulating; }
    // The trigger (trimmed, none when blank) and the count; previewOnly set only for a preview.
    static api::GroupAiSimulationRequest simulationRequest(const QString &trigger, int contextLimit, bool previewOnly);
    // Each asks for the open group; refused (nothing sent) with none open or while the same kind runs. An
    // answer for a group no longer open is dropped.
    void previewPrompt(const QString &trigger, int contextLimit);
    void simulate(const QString &trigger, int contextLimit);
    // Forgets the preview, the simulation and their failures.
    void clearAiResults();

    // One list load at a time: a call while one runs is dropped. An open group still listed has its detail
    // read again; one no longer listed is closed.
    void loadGroups();
    void loadRoutingStatus();
    // Opens `group` and reads its detail; a newer opening or detail load drops an older answer.
    void selectGroup(const api::MonitoredGroupDTO &group);
    // Opens the open group again: its settings are taken afresh and its detail read.
    void reopenGroup();
    void closeGroup();
    // Reads the open group's detail again, with the limits below.
    void reloadDetail();
    void setActiveUserLimit(int limit);
    void setMessageLimit(int limit);
    // A group as the server returned it after an edit: its list entry, and the open group when it is the one.
    void replaceGroup(const api::MonitoredGroupDTO &group);

    QCoro::Task<> runLoadGroups();
    QCoro::Task<> runLoadRouting();
    QCoro::Task<> runLoadDetail();
    QCoro::Task<> runPreviewPrompt(QString trigger, int contextLimit);
    QCoro::Task<> runSimulate(QString trigger, int contextLimit);

Q_SIGNALS:
    // The list, its filter, its loading or its failure changed.
    void groupsChanged();
    void routingChanged();
    // A group was opened (or opened again): its settings are to be taken from selectedGroup().
    void groupOpened();
    // The open group, its detail, or anything above changed.
    void changed();
    // The preview, the simulation, their running or their failures changed.
    void aiResultsChanged();
    // A settings change began or ended.
    void settingsChanged();

private:
    QCoro::Task<> runOpenSelected();
    QCoro::Task<GroupSettingsResult> runEdit(api::GroupEditRequest request, bool *busy, QString failurePrefix);
    void applyFilters();

    api::TelegramApi &m_telegram;
    std::function<QDateTime()> m_now;

    QList<api::MonitoredGroupDTO> m_groups;
    QList<api::MonitoredGroupDTO> m_filteredGroups;
    QString m_searchText;
    std::optional<QString> m_groupType;
    std::optional<QString> m_groupsError;
    std::optional<QDateTime> m_groupsUpdatedAt;
    bool m_loadingGroups = false;

    std::optional<api::TelegramGroupRoutingStatusDTO> m_routingStatus;
    std::optional<QString> m_routingError;
    std::optional<QDateTime> m_routingUpdatedAt;
    bool m_loadingRouting = false;

    std::optional<api::MonitoredGroupDTO> m_selectedGroup;
    std::optional<api::GroupActivityStatsDTO> m_activityStats;
    QList<api::GroupActiveUserDTO> m_activeUsers;
    QList<api::GroupMessageDTO> m_messages;
    std::optional<QString> m_activityError;
    std::optional<QString> m_activeUsersError;
    std::optional<QString> m_messagesError;
    std::optional<QDateTime> m_activityUpdatedAt;
    std::optional<QDateTime> m_messagesUpdatedAt;
    bool m_loadingDetail = false;
    int m_activeUserLimit = 20;
    int m_messageLimit = 100;
    QString m_messageTypeFilter = u"All"_qs;

    std::optional<api::GroupAiPromptPreviewDTO> m_promptPreview;
    std::optional<api::GroupAiSimulationResponseDTO> m_simulationResult;
    std::optional<QString> m_promptPreviewError;
    std::optional<QString> m_simulationError;
    bool m_loadingPromptPreview = false;
    bool m_simulating = false;

    bool m_savingSettings = false;
    bool m_updatingAiEnabled = false;
    std::optional<QString> m_settingsError;

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    core::CoroutineScope m_scope;
    // The open group's detail load: a newer one drops the older at its await.
    core::CoroutineScope m_detailLoad;
};

} // namespace porlu::features::admin
