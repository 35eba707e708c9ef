/*
 * Declares the admin console's widget for watching Telegram groups and editing how the bot replies
 * in them, with the services it takes and the drafts it edits. Loaded data (groups, routing,
 * detail, preview, simulation) lives in TGGroupMonitorState, while the page keeps what belongs to
 * the view: drafts, sort order, context limits, the timer and the widgets. Data goes from the
 * state through the refresh methods into widgets built once. Edits gather in the drafts until
 * groupSettingsRequest turns them into one request.
 */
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
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace porlu::api {
class TelegramApi;
}

namespace porlu::core {
class KitClock;
class KitTimer;
class LazyListView;
} // namespace porlu::core

namespace porlu::features::admin {

// A forward declaration is enough because the page handles the state by pointer and reference;
// code that calls members on what state() returns must include the state's own header.
class TGGroupMonitorState;

struct GroupMonitorServices {
    // The state takes the API by reference, so this pointer must be set before a state is made
    // from it, although its default is null.
    api::TelegramApi *telegram = nullptr;
    core::KitClock *clock = nullptr;     // none: the system clock (the auto refresh's timer)
    std::function<QDateTime()> now = {}; // none: the computer's local time (the age and health texts)
};

// The reply settings as the AI tab holds them, saved or not.
struct GroupAiDrafts {
    // An empty optional means that no value is held, which is different from a value of zero or an
    // empty text.
    std::optional<QString> replyMode;
    std::optional<qint64> messageCountThreshold;
    std::optional<qint64> minIntervalMinutes;
    std::optional<QString> personality;
    // A plain string, so a prompt that was never entered and one that was cleared look the same
    // here.
    QString customPrompt;
};
// The whole set of reply settings a save sends: thresholds only with ACTIVE, the trimmed prompt only with
// CUSTOM; the AI switch, purpose and moderation unset.
api::GroupEditRequest groupSettingsRequest(const GroupAiDrafts &drafts);

// The console's page of the Telegram groups the bot monitors: the list with its routing diagnosis, and one
// group's detail (activity, active users, messages, AI reply settings) in its place while a group is open.
class TGGroupMonitorPage : public QWidget
{
    Q_OBJECT

public:
    // In milliseconds: 30000 is 30 seconds between ticks, or two ticks a minute.
    static constexpr int kAutoRefreshMs = 30000;
    // These are tab positions and start at 1; position 0 has no constant here. Moving a tab means
    // changing its number too.
    static constexpr int kActiveUsersTab = 1;
    static constexpr int kMessagesTab = 2;
    static constexpr int kAiTab = 3;

    explicit TGGroupMonitorPage(GroupMonitorServices services, QWidget *parent = nullptr);
    ~TGGroupMonitorPage() override;

    QString pageTitle() const;
    // Dereferences m_state without a test, so it may be called only once the constructor has set
    // the pointer.
    TGGroupMonitorState &state() const { return *m_state; }
    // The page has no group list of its own, and the state replaces its list when a load succeeds.
    // Copy a group that must outlast a reload instead of keeping a reference or iterator into the
    // list.
    const QList<api::MonitoredGroupDTO> &groups() const;
    const QList<api::MonitoredGroupDTO> &filteredGroups() const;
    const std::optional<api::MonitoredGroupDTO> &selectedGroup() const;
    const std::optional<api::TelegramGroupRoutingStatusDTO> &routingStatus() const;
    const QList<api::GroupMessageDTO> &messages() const;
    // Holds ints and no message data, so the values mean something only beside the message list
    // they were made for; a detail load replaces that list.
    const QList<int> &visibleMessages() const { return m_visibleMessages; }
    const std::optional<api::GroupAiPromptPreviewDTO> &promptPreview() const;
    const std::optional<api::GroupAiSimulationResponseDTO> &simulationResult() const;
    const GroupAiDrafts &drafts() const { return m_drafts; }
    // Kept apart from drafts() because the switch is sent in a request of its own, while the
    // drafts wait for a save.
    bool aiEnabledDraft() const { return m_aiEnabledDraft; }
    bool isLoadingGroups() const;
    bool isLoadingRouting() const;
    bool isLoadingDetail() const;
    bool isBusy() const;
    bool autoRefreshEnabled() const { return m_autoRefreshEnabled; }
    // Tells whether a timer object exists, which is a separate fact from autoRefreshEnabled():
    // that one returns the stored flag.
    bool hasAutoRefreshTimer() const { return m_autoRefreshTimer != nullptr; }
    int currentTab() const;
    QStringList groupTypes() const;
    QStringList messageTypes() const;
    QList<api::GroupActiveUserDTO> sortedActiveUsers() const;
    bool canSaveGroupConfig() const;
    std::optional<QString> customPromptValidationText() const;

    // In the state, a list load that succeeds with a group open also reloads that group's detail,
    // or closes the group if the new list lacks its id.
    void loadGroups();
    void loadRoutingStatus();
    void selectGroup(const api::MonitoredGroupDTO &group);
    void closeGroup();
    void setAutoRefresh(bool on);
    void reloadDetail();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The state's saveSettings is awaitable and returns the id of the group the request was sent
    // for. Another group may be open by the time it ends, so compare that id before touching the
    // drafts.
    QCoro::Task<> runSaveGroupConfig();
    // The state sends the switch alone and guards it with a different busy flag from the settings
    // save, so the two requests may overlap.
    QCoro::Task<> runUpdateAiEnabled(bool value);
    // A tick that comes while the state is still loading the list starts no second request,
    // because the state's loadGroups returns early.
    void autoRefreshTick();
    void clearGroupFilters();
    void syncAiConfigFromGroup(const api::MonitoredGroupDTO &group);
    // The AI tab's part of opening a group: the drafts from the group, its results and failures gone.
    void resetAiForOpenedGroup();
    void resetAiDraftsFromSelectedGroup();
    void copyToClipboard(const QString &text, const QString &notice);
    void showNotice(const QString &text);
    void showMessageDetailDialog(const api::GroupMessageDTO &message);
    QString triggerText() const;
    // Takes an id because a group's DTO can be replaced after an edit while its id still names the
    // same group.
    bool isOpen(qint64 groupId) const;
    QDateTime now() const;

    // The views: built once, refreshed from the fields.
    void buildListView();
    void buildDetailView();
    QWidget *buildQueryBar();
    QWidget *buildActiveUsersTab();
    QWidget *buildMessagesTab();
    QWidget *buildAiTab();
    QWidget *buildAiToggleCard();
    QWidget *buildAiConfigCard();
    QWidget *buildAiSimulationCard();
    // Needs the views to be built first, as the widget pointers below are null until then.
    void refreshAll();
    void refreshList();
    void refreshQueryBar();
    void refreshGroupRows();
    void refreshRouting();
    void refreshHeader();
    void refreshActivity();
    void refreshActiveUsers();
    void refreshMessages();
    void refreshMessageRows();
    void refreshAi();
    void refreshAiResults();
    QWidget *buildGroupRow(const api::MonitoredGroupDTO &group);
    QWidget *buildRoutingGroupSection(const QString &key, const QString &title, const QString &description,
                                      const QList<api::MonitoredGroupDTO> &groups, const QString &emptyText,
                                      bool emphasised);
    QWidget *buildRoutingGroupCard(const api::MonitoredGroupDTO &group);
    QWidget *buildRoutingCodeChips(const QString &key, const QString &title, const QStringList &codes, QColor colour);
    QWidget *buildUserRow(int index);
    // Takes a position, where buildGroupRow takes the group itself, so the position must still be
    // valid when the row is built.
    QWidget *buildMessageRow(int index);
    QWidget *buildPromptPreviewCard(const api::GroupAiPromptPreviewDTO &preview);
    QWidget *buildSimulationResultCard(const api::GroupAiSimulationResponseDTO &result);
    void followWidth();

    GroupMonitorServices m_services;
    // Unlike the other pointers here it has no default value, so the constructor must set it.
    // m_services is declared before it and is therefore already initialised at that point,
    // whatever the order in the initialiser list.
    core::KitClock *m_clock;

    // The list, the routing diagnosis and the open group's detail.
    TGGroupMonitorState *m_state = nullptr;
    bool m_autoRefreshEnabled = false;
    core::KitTimer *m_autoRefreshTimer = nullptr;

    // The open group's detail as shown.
    QList<int> m_visibleMessages;
    // A copy of the users, so it stays valid when a detail load replaces the state's list.
    QList<api::GroupActiveUserDTO> m_shownUsers;
    bool m_sortActiveUsersDescending = true;

    // The AI settings, preview and simulation.
    bool m_aiEnabledDraft = false;
    GroupAiDrafts m_drafts;
    // Preview and simulation each have a limit, both starting at 5, so changing one leaves the
    // other alone. The state stores neither and takes the limit with each call.
    int m_previewContextLimit = 5;
    int m_simulationContextLimit = 5;

    // Widgets.
    QStackedWidget *m_views = nullptr;
    QWidget *m_listView = nullptr;
    QWidget *m_detailView = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QVBoxLayout *m_detailColumn = nullptr;
    QVBoxLayout *m_summaryHost = nullptr;
    QVBoxLayout *m_routingHost = nullptr;
    QVBoxLayout *m_metricsHost = nullptr;
    QVBoxLayout *m_groupRowsHost = nullptr;
    QLabel *m_groupCount = nullptr;
    QLineEdit *m_groupSearch = nullptr;
    QAbstractButton *m_groupSearchClear = nullptr;
    QComboBox *m_groupType = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_autoRefreshChip = nullptr;
    QVBoxLayout *m_listAgeHost = nullptr;
    QLabel *m_detailTitle = nullptr;
    QLabel *m_detailSubtitle = nullptr;
    QPushButton *m_detailRefresh = nullptr;
    QVBoxLayout *m_detailChipsHost = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    QVBoxLayout *m_activityHost = nullptr;
    QVBoxLayout *m_usersHost = nullptr;
    QWidget *m_messagesToolbar = nullptr;
    QVBoxLayout *m_messagesStateHost = nullptr;
    QComboBox *m_messageLimitField = nullptr;
    QComboBox *m_messageTypeField = nullptr;
    QLineEdit *m_messageSearch = nullptr;
    core::LazyListView *m_messageList = nullptr;
    QLabel *m_messagesEmpty = nullptr;
    QCheckBox *m_aiSwitch = nullptr;
    QVBoxLayout *m_aiStatusHost = nullptr;
    QButtonGroup *m_replyModeGroup = nullptr;
    QButtonGroup *m_personalityGroup = nullptr;
    QLabel *m_modeDescription = nullptr;
    QLabel *m_personalityDescription = nullptr;
    QWidget *m_activeSection = nullptr;
    QLineEdit *m_thresholdField = nullptr;
    QLineEdit *m_intervalField = nullptr;
    QWidget *m_customSection = nullptr;
    QPlainTextEdit *m_manualPromptField = nullptr;
    QLabel *m_customPromptProblem = nullptr;
    QPushButton *m_clearPromptButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_aiConfigErrorLabel = nullptr;
    QComboBox *m_previewLimitField = nullptr;
    QComboBox *m_simulationLimitField = nullptr;
    QLineEdit *m_triggerField = nullptr;
    QPushButton *m_clearTriggerButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_simulateButton = nullptr;
    QVBoxLayout *m_aiChipsHost = nullptr;
    QLabel *m_previewErrorLabel = nullptr;
    QLabel *m_simulationErrorLabel = nullptr;
    QVBoxLayout *m_aiResultsHost = nullptr;
    bool m_syncing = false;

    // Declared last so that it is destroyed first: the scope goes while the drafts and the other
    // fields its coroutines may use still exist. Add new fields above it.
    core::CoroutineScope m_scope;
};

} // namespace porlu::features::admin
