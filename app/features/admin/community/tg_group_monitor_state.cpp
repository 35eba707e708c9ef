/*
 * Loads and holds the data behind the group monitor: the filtered group list, the routing
 * diagnosis, the open group's detail, its settings edits and the AI preview and simulation. Each
 * request is a coroutine that raises a busy flag, emits a signal, awaits the API, stores the
 * answer or an error text, lowers the flag and emits again. Detail loads go through m_detailLoad,
 * which a newer load restarts to drop the older one; the other requests go through m_scope and are
 * refused while one of their kind runs. The open group can change during an await, so answers
 * about one group are checked against the group open by then.
 */
#include "features/admin/community/tg_group_monitor_state.h"

#include "features/admin/community/group_monitor_views.h"
#include "features/admin/framework/admin_list_load.h"

#include "core/async/attempt.h"

#include "porlu/api/api/telegram_api.h"
#include "porlu/api/model/group_detail_dto.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace porlu::features::admin {

// Starts no request; data arrives only after a call such as loadGroups or loadRoutingStatus.
TGGroupMonitorState::TGGroupMonitorState(api::TelegramApi &telegram, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_telegram(telegram)
    , m_now(std::move(now))
{}

TGGroupMonitorState::~TGGroupMonitorState() = default;

QDateTime TGGroupMonitorState::now() const
{
    // The test comes first because calling an empty std::function throws.
    return m_now ? m_now() : QDateTime::currentDateTime();
}

// ---- the list ---------------------------------------------------------------------------------------------

QStringList TGGroupMonitorState::groupTypes() const
{
    // Reads the full list and not the filtered one, so choosing a type does not remove the other
    // types from the choice.
    return monitoredGroupTypes(m_groups);
}

bool TGGroupMonitorState::isFiltered() const
{
    // An unset type and "All" both mean no type filter, and a search of spaces alone does not
    // count. With the text "  " and no type this is false; with the text "  " and any type but
    // "All" it is true.
    return !m_searchText.trimmed().isEmpty() || m_groupType.value_or(u"All"_qs) != u"All";
}

void TGGroupMonitorState::applyFilters()
{
    // The filtered list is derived, so this must run after each change to the groups, the text or
    // the type. It emits nothing; the signal is left to the caller.
    m_filteredGroups = filterMonitoredGroups(m_groups, m_searchText, m_groupType);
}

void TGGroupMonitorState::setSearchText(const QString &text)
{
    // Stored as typed, spaces included; isFiltered trims its own copy.
    m_searchText = text;
    applyFilters();
    Q_EMIT groupsChanged();
}

void TGGroupMonitorState::setGroupType(const QString &type)
{
    m_groupType = type;
    applyFilters();
    Q_EMIT groupsChanged();
}

void TGGroupMonitorState::clearFilters()
{
    m_searchText.clear();
    m_groupType = u"All"_qs;
    applyFilters();
    Q_EMIT groupsChanged();
}

void TGGroupMonitorState::loadGroups()
{
    // One list request at a time: a tick or a press while one runs waits for the next chance.
    if (m_loadingGroups)
        return;
    m_scope.launch(runLoadGroups(), u"TGGroupMonitorState.loadGroups"_qs);
}

QCoro::Task<> TGGroupMonitorState::runLoadGroups()
{
    // Checked again beside the line that raises the flag, since loadGroups tests it before the
    // coroutine has raised it.
    if (m_loadingGroups)
        co_return;
    m_loadingGroups = true;
    m_groupsError.reset();
    Q_EMIT groupsChanged();
    auto reply = co_await m_scope.guard(core::attempt(m_telegram.getGroups()));
    if (reply) {
        // A successful answer without a body becomes an empty list. An open group is then not
        // listed and gets closed below.
        QList<api::MonitoredGroupDTO> groups = reply->value_or(QList<api::MonitoredGroupDTO>());
        // Sorted before it is stored, so applyFilters works from the ordered list.
        sortGroupsByActivity(groups);
        m_groups = std::move(groups);
        m_groupsUpdatedAt = now();
        applyFilters();
        if (m_selectedGroup) {
            const qint64 openId = m_selectedGroup->groupId;
            const bool listed = std::any_of(m_groups.begin(), m_groups.end(),
                                            [openId](const auto &group) { return group.groupId == openId; });
            if (listed) {
                // The weak pointer lives in the coroutine's frame, so it can still be tested after
                // this object is gone, when reading a member would be invalid.
                const std::weak_ptr<bool> alive = m_alive;
                try {
                    // The list's busy flag stays up until the detail has ended too, so loadGroups
                    // calls in that time do nothing.
                    co_await runOpenSelected();
                } catch (const core::Cancelled &) {
                    // A newer detail load took over; the list's own load still ends here, if this still lives.
                    if (alive.expired())
                        co_return;
                }
            } else {
                closeGroup();
            }
        }
    } else {
        // A failure leaves the previous groups, their update time and the open group in place,
        // with the error text beside them.
        m_groupsError = u"Failed to load group list. Please try again later."_qs;
    }
    m_loadingGroups = false;
    Q_EMIT groupsChanged();
    Q_EMIT changed();
}

// ---- the routing diagnosis ----------------------------------------------------------------------------------

void TGGroupMonitorState::loadRoutingStatus()
{
    if (m_loadingRouting)
        return;
    m_scope.launch(runLoadRouting(), u"TGGroupMonitorState.loadRoutingStatus"_qs);
}

QCoro::Task<> TGGroupMonitorState::runLoadRouting()
{
    if (m_loadingRouting)
        co_return;
    m_loadingRouting = true;
    m_routingError.reset();
    Q_EMIT routingChanged();
    auto reply = co_await m_scope.guard(core::attempt(m_telegram.getRoutingStatus()));
    if (reply) {
        m_routingStatus = *reply;
        m_routingUpdatedAt = now();
    } else {
        // The last status and its time are kept, so an earlier diagnosis can still be read after a
        // failed reload.
        m_routingError = u"Routing 診斷載入失敗，請確認管理員權限或稍後重試。"_qs;
    }
    m_loadingRouting = false;
    Q_EMIT routingChanged();
}

// ---- the open group -----------------------------------------------------------------------------------------

QStringList TGGroupMonitorState::messageTypes() const
{
    return groupMessageTypes(m_messages);
}

void TGGroupMonitorState::selectGroup(const api::MonitoredGroupDTO &group)
{
    // Set before the launch, because runOpenSelected reads the selection and ends at once without
    // one.
    m_selectedGroup = group;
    m_scope.launch(runOpenSelected(), u"TGGroupMonitorState.selectGroup"_qs);
    Q_EMIT changed();
}

// Runs the full opening again for the current selection, so the AI results and the settings error
// are cleared too, which reloadDetail does not do. With no group open it has no effect.
void TGGroupMonitorState::reopenGroup()
{
    m_scope.launch(runOpenSelected(), u"TGGroupMonitorState.reopenGroup"_qs);
}

void TGGroupMonitorState::closeGroup()
{
    m_selectedGroup.reset();
    // The closed group's answer no longer has a view to fill.
    m_detailLoad.restart();
    // The dropped load never reaches its own line that lowers this flag, so it is lowered here;
    // otherwise the detail would appear to load forever.
    m_loadingDetail = false;
    Q_EMIT changed();
}

void TGGroupMonitorState::reloadDetail()
{
    m_scope.launch(runLoadDetail(), u"TGGroupMonitorState.reloadDetail"_qs);
}

void TGGroupMonitorState::setActiveUserLimit(int limit)
{
    // Kept even when no group is open: the reload then ends at once, and the next group opened
    // uses the new limit.
    m_activeUserLimit = limit;
    reloadDetail();
}

void TGGroupMonitorState::setMessageLimit(int limit)
{
    m_messageLimit = limit;
    reloadDetail();
}

// The open group is a separate copy, so the list entry and the selection are both updated. An id
// that is not in the list adds nothing, the order is not sorted again, and the signal is left to
// the caller.
void TGGroupMonitorState::replaceGroup(const api::MonitoredGroupDTO &group)
{
    for (api::MonitoredGroupDTO &listed : m_groups) {
        if (listed.groupId == group.groupId)
            listed = group;
    }
    // The edited group may match the filter differently now, and the filtered list would otherwise
    // still hold its old data.
    applyFilters();
    if (isOpen(group.groupId))
        m_selectedGroup = group;
}

QCoro::Task<> TGGroupMonitorState::runOpenSelected()
{
    if (!m_selectedGroup)
        co_return;
    m_activityError.reset();
    m_activeUsersError.reset();
    m_messagesError.reset();
    clearAiResults();
    m_settingsError.reset();
    // Comes after the old results are cleared and before the detail is requested. It is also
    // emitted when a list load reopens a group that was open already, so a listener must not take
    // it as a change of group.
    Q_EMIT groupOpened();
    co_await runLoadDetail();
}

QCoro::Task<> TGGroupMonitorState::runLoadDetail()
{
    if (!m_selectedGroup)
        co_return;
    // A newer load of the open group (a limit changed, a refresh, another group) drops this one.
    m_detailLoad.restart();
    // Kept in the coroutine's frame, because after the await the selection may be another group or
    // none.
    const qint64 groupId = m_selectedGroup->groupId;
    const qint64 userLimit = m_activeUserLimit;
    const qint64 messageLimit = m_messageLimit;
    // Raised after the restart: the load dropped there no longer lowers the flag, so from here on
    // it belongs to this load.
    m_loadingDetail = true;
    m_activityError.reset();
    m_activeUsersError.reset();
    m_messagesError.reset();
    Q_EMIT changed();
    auto reply =
        co_await m_detailLoad.guard(core::attempt(m_telegram.getGroupDetail(groupId, userLimit, messageLimit)));
    // Lowered before the check on the open group, so both ways out leave it down.
    m_loadingDetail = false;
    if (!isOpen(groupId)) {
        Q_EMIT changed();
        co_return;
    }
    if (reply) {
        const std::optional<api::GroupDetailDTO> &detail = *reply;
        // An answer without a body is still a success: no statistics, empty lists, fresh update
        // times and no error.
        m_activityStats = detail ? std::optional(detail->activity) : std::nullopt;
        m_activeUsers = detail ? detail->activeUsers : QList<api::GroupActiveUserDTO>();
        m_messages = detail ? detail->messages : QList<api::GroupMessageDTO>();
        // Read once, so the activity and the messages carry exactly the same time.
        const QDateTime at = now();
        m_activityUpdatedAt = at;
        m_messagesUpdatedAt = at;
        // A filter on a type that no longer occurs would hide every message. If the filter is
        // "photo" and the new messages are all "text", it falls back to "All".
        if (!messageTypes().contains(m_messageTypeFilter))
            m_messageTypeFilter = u"All"_qs;
    } else {
        // Unlike a failed list load, this clears the old data. One request feeds all three
        // sections, so each gets its own error text.
        m_activityStats.reset();
        m_activeUsers.clear();
        m_messages.clear();
        m_activityError = u"活躍度資料載入失敗"_qs;
        m_activeUsersError = u"活躍用戶資料載入失敗"_qs;
        m_messagesError = u"最近訊息資料載入失敗"_qs;
    }
    Q_EMIT changed();
}

// ---- the settings ------------------------------------------------------------------------------------------

QCoro::Task<GroupSettingsResult> TGGroupMonitorState::saveSettings(api::GroupEditRequest request)
{
    return runEdit(std::move(request), &m_savingSettings, u"儲存設定失敗: "_qs);
}

QCoro::Task<GroupSettingsResult> TGGroupMonitorState::setAiEnabled(bool on)
{
    api::GroupEditRequest request;
    // Only the switch is set; the remaining fields stay unset, so unsaved drafts are not sent with
    // it.
    request.aiChatEnabled = on;
    return runEdit(std::move(request), &m_updatingAiEnabled, u"更新 AI 啟用狀態失敗: "_qs);
}

// The request and the prefix are taken by value because the coroutine still needs them after it
// suspends, when a caller's temporaries may be gone. The busy pointer must point to a field of
// this object, which tells the two kinds of edit apart.
QCoro::Task<GroupSettingsResult> TGGroupMonitorState::runEdit(api::GroupEditRequest request, bool *busy,
                                                              QString failurePrefix)
{
    GroupSettingsResult result;
    // With no group open, or the same kind of edit still running, nothing is sent and the caller
    // gets the default result back.
    if (!m_selectedGroup || *busy)
        co_return result;
    result.groupId = m_selectedGroup->groupId;
    *busy = true;
    m_settingsError.reset();
    Q_EMIT settingsChanged();
    auto reply = co_await m_scope.guard(core::attempt(m_telegram.editGroup(result.groupId, std::move(request))));
    *busy = false;
    if (reply) {
        result.kind = GroupSettingsResult::Kind::saved;
        // The answer belongs to the group it was sent for; another group open by now keeps its own view.
        if (reply->has_value()) {
            // Without a group in the answer the result still says saved, but the list and the open
            // group keep their old values until something reloads them.
            result.group = **reply;
            replaceGroup(**reply);
        }
    } else {
        // The caller learns of the failure even if the group was closed meanwhile; the error text
        // is set only while that group is open.
        result.kind = GroupSettingsResult::Kind::failed;
        // The server's reason follows the card's own words.
        if (isOpen(result.groupId))
            m_settingsError = adminFailureText(failurePrefix, reply.failure());
    }
    Q_EMIT settingsChanged();
    co_return result;
}

// ---- the AI reply preview and simulation ------------------------------------------------------------------

api::GroupAiSimulationRequest TGGroupMonitorState::simulationRequest(const QString &trigger, int contextLimit,
                                                                     bool previewOnly)
{
    // Optional fields are set only when they carry something. The trigger "  hi " with limit 5 as
    // a preview gives "hi", 5 and previewOnly true; a trigger of spaces with limit 5 as a
    // simulation gives the limit alone.
    api::GroupAiSimulationRequest request;
    const QString trimmed = trigger.trimmed();
    if (!trimmed.isEmpty())
        request.triggerText = trimmed;
    request.contextLimit = contextLimit;
    if (previewOnly)
        request.previewOnly = true;
    return request;
}

// Leaves the two busy flags alone, since a request still running lowers its own. It emits nothing.
void TGGroupMonitorState::clearAiResults()
{
    m_promptPreview.reset();
    m_simulationResult.reset();
    m_promptPreviewError.reset();
    m_simulationError.reset();
}

void TGGroupMonitorState::previewPrompt(const QString &trigger, int contextLimit)
{
    m_scope.launch(runPreviewPrompt(trigger, contextLimit), u"TGGroupMonitorState.previewPrompt"_qs);
}

void TGGroupMonitorState::simulate(const QString &trigger, int contextLimit)
{
    m_scope.launch(runSimulate(trigger, contextLimit), u"TGGroupMonitorState.simulate"_qs);
}

// The trigger is taken by value, as the launching method's reference may not outlive the first
// suspension.
QCoro::Task<> TGGroupMonitorState::runPreviewPrompt(QString trigger, int contextLimit)
{
    // A second preview is ignored while one runs. Simulations have their own flag, so a preview
    // and a simulation can run together.
    if (!m_selectedGroup || m_loadingPromptPreview)
        co_return;
    const qint64 groupId = m_selectedGroup->groupId;
    m_loadingPromptPreview = true;
    m_promptPreviewError.reset();
    Q_EMIT aiResultsChanged();
    auto reply = co_await m_scope.guard(
        core::attempt(m_telegram.simulateGroupMessage(groupId, simulationRequest(trigger, contextLimit, true))));
    m_loadingPromptPreview = false;
    if (isOpen(groupId)) {
        // A failure sets the error but keeps an earlier preview; only a successful answer without
        // a body removes it.
        if (!reply)
            m_promptPreviewError = u"載入 Prompt 預覽失敗"_qs;
        else if (reply->has_value())
            m_promptPreview = (*reply)->promptPreview;
        else
            m_promptPreview.reset();
    }
    Q_EMIT aiResultsChanged();
}

QCoro::Task<> TGGroupMonitorState::runSimulate(QString trigger, int contextLimit)
{
    if (!m_selectedGroup || m_simulating)
        co_return;
    const qint64 groupId = m_selectedGroup->groupId;
    m_simulating = true;
    m_simulationError.reset();
    Q_EMIT aiResultsChanged();
    auto reply = co_await m_scope.guard(
        core::attempt(m_telegram.simulateGroupMessage(groupId, simulationRequest(trigger, contextLimit, false))));
    // Lowered whichever group is open now, or a change of group during the request would block
    // later simulations.
    m_simulating = false;
    if (isOpen(groupId)) {
        if (!reply) {
            m_simulationError = u"模擬 AI 訊息失敗"_qs;
        } else {
            m_simulationResult = *reply;
            // A simulation's answer carries a prompt preview as well, which replaces the current
            // one. An answer without a body empties the result and leaves the preview as it was.
            if (m_simulationResult)
                m_promptPreview = m_simulationResult->promptPreview;
        }
    }
    Q_EMIT aiResultsChanged();
}

} // namespace porlu::features::admin

#include "moc_tg_group_monitor_state.cpp"
