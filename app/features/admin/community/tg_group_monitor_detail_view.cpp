// The group monitor's detail view: the header, the activity, active users and messages tabs, and the AI reply
// settings with their preview and simulation.
#include "features/admin/community/group_monitor_views.h"
#include "features/admin/community/tg_group_monitor_page.h"
#include "features/admin/community/tg_group_monitor_state.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using core::kitScheme;

namespace {

// Makes a new line for each place that needs one, since a widget can sit in only one layout. It
// has no parent until a layout takes it.
QFrame *detailDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    core::setOutlineRule(line);
    return line;
}

// Adds an empty, marginless slot inside a fixed column. The refresh methods clear and refill such
// a slot, so the widgets around it keep their place and order.
QVBoxLayout *detailHost(QVBoxLayout *parentLayout, int stretch = 0)
{
    auto *host = new QVBoxLayout;
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    parentLayout->addLayout(host, stretch);
    return host;
}

// Stores each number as item data as well as text. The change handlers read the data back as an
// int, and detailShowLimit finds the row by it, so neither has to parse the shown text.
QComboBox *detailLimitField(const QList<int> &values, const QString &name, const QString &label)
{
    auto *field = new QComboBox;
    field->setObjectName(name);
    field->setToolTip(core::plainToolTip(label));
    field->setAccessibleName(label);
    for (int value : values)
        field->addItem(QString::number(value), value);
    return field;
}

// Selects the row whose data equals `value`, without signals, so that showing the state is not
// taken for a choice. With 20, 50 and 100 in the list, 50 selects row 1; a value outside the list
// gives findData's -1 and leaves the box with no selection.
void detailShowLimit(QComboBox *field, int value)
{
    const QSignalBlocker blocker(field);
    field->setCurrentIndex(field->findData(value));
}

QLabel *detailHeading(const QString &text, int size = 15, int weight = QFont::Bold)
{
    return makeMonitorLabel(text, size, weight);
}

// An empty optional compares unequal to each code, so an unset mode falls through to the last
// return, as does a code not listed here.
QString replyModeLabel(const std::optional<QString> &mode)
{
    if (mode == u"ACTIVE"_qs)
        return u"主動"_qs;
    if (mode == u"PASSIVE"_qs)
        return u"被動"_qs;
    if (mode == u"DISABLED"_qs)
        return u"停用"_qs;
    return u"未設定"_qs;
}

// Falls back in the same way as replyModeLabel: unset and unlisted personalities both read as 未設定.
QString personalityLabel(const std::optional<QString> &personality)
{
    if (personality == u"FRIENDLY"_qs)
        return u"友善"_qs;
    if (personality == u"PROFESSIONAL"_qs)
        return u"專業"_qs;
    if (personality == u"HUMOROUS"_qs)
        return u"幽默"_qs;
    if (personality == u"CUSTOM"_qs)
        return u"自訂"_qs;
    return u"未設定"_qs;
}

// The position of a code is also the id of its button in the reply mode row: id 2 is ACTIVE.
// buildAiConfigCard passes labels and icons in this same order and refreshAi turns a code back
// into an id, so reordering here means reordering those lists too. Position 0 is also what
// refreshAi falls back to for an unlisted code.
const QStringList &replyModeCodes()
{
    static const QStringList codes{u"DISABLED"_qs, u"PASSIVE"_qs, u"ACTIVE"_qs};
    return codes;
}

// Positions double as button ids here as well, so id 3 is CUSTOM, and the label list in
// buildAiConfigCard must keep the same order.
const QStringList &personalityCodes()
{
    static const QStringList codes{u"FRIENDLY"_qs, u"PROFESSIONAL"_qs, u"HUMOROUS"_qs, u"CUSTOM"_qs};
    return codes;
}

} // namespace

// The index follows the order in which buildDetailView adds the tabs: 0 activity, 1 active users,
// 2 messages, 3 AI.
int TGGroupMonitorPage::currentTab() const
{
    return m_tabs->currentIndex();
}

QStringList TGGroupMonitorPage::messageTypes() const
{
    return m_state->messageTypes();
}

// Sorts a copy, so the state keeps its own order. The stable sort leaves users with equal counts
// in that order whichever way the sort runs: with A 5, B 9 and C 5, descending gives B, A, C and
// ascending gives A, C, B.
QList<api::GroupActiveUserDTO> TGGroupMonitorPage::sortedActiveUsers() const
{
    QList<api::GroupActiveUserDTO> users = m_state->activeUsers();
    const bool descending = m_sortActiveUsersDescending;
    std::stable_sort(users.begin(), users.end(), [descending](const auto &a, const auto &b) {
        return descending ? a.messageCount > b.messageCount : a.messageCount < b.messageCount;
    });
    return users;
}

// Trimming makes a trigger of nothing but spaces count as empty, both for the clear button and for
// what preview and simulate are given.
QString TGGroupMonitorPage::triggerText() const
{
    return m_triggerField->text().trimmed();
}

// Gives the problem text, or nullopt when there is none. Only the CUSTOM personality needs a
// prompt, and one made of whitespace counts as missing. canSaveGroupConfig and refreshAi both ask
// here, so the save button and the message under the editor agree.
std::optional<QString> TGGroupMonitorPage::customPromptValidationText() const
{
    if (m_drafts.personality == u"CUSTOM"_qs && m_manualPromptField->toPlainText().trimmed().isEmpty())
        return u"選擇自訂個性時，請輸入 Custom Prompt 內容"_qs;
    return std::nullopt;
}

// Decides whether the save button is enabled, in refreshAi. It must be asked again after a change
// to the personality, the prompt or the saving state, as nothing here notifies the button.
bool TGGroupMonitorPage::canSaveGroupConfig() const
{
    if (m_state->isSavingSettings())
        return false;
    return !customPromptValidationText().has_value();
}

// ---- opening, closing and loading a group ------------------------------------------------------------------

void TGGroupMonitorPage::selectGroup(const api::MonitoredGroupDTO &group)
{
    m_state->selectGroup(group);
}

void TGGroupMonitorPage::closeGroup()
{
    m_state->closeGroup();
}

void TGGroupMonitorPage::reloadDetail()
{
    m_state->reloadDetail();
}

// Rewrites the drafts and fields from the open group and stops there: unlike
// resetAiDraftsFromSelectedGroup, it keeps the trigger text and the AI results and does not
// refresh the view itself.
void TGGroupMonitorPage::resetAiForOpenedGroup()
{
    if (!m_state->selectedGroup())
        return;
    syncAiConfigFromGroup(*m_state->selectedGroup());
}

// ---- the AI settings -----------------------------------------------------------------------------------------

void TGGroupMonitorPage::syncAiConfigFromGroup(const api::MonitoredGroupDTO &group)
{
    // Copies the group's settings into the drafts and then into the fields. An unset mode or
    // personality stays nullopt in the draft instead of becoming a default, so saving does not
    // mistake "never chosen" for a choice.
    m_aiEnabledDraft = group.aiChatEnabled;
    m_drafts.replyMode = group.replyMode ? std::optional(group.replyMode->wireText()) : std::nullopt;
    m_drafts.messageCountThreshold = group.messageCountThreshold;
    m_drafts.minIntervalMinutes = group.minIntervalMinutes;
    m_drafts.personality = group.personality ? std::optional(group.personality->wireText()) : std::nullopt;
    // Setting text in code fires textChanged just as typing does. The flag mutes those handlers,
    // which would otherwise write back into the drafts and run refreshAi while the fields are
    // still half filled.
    m_syncing = true;
    m_manualPromptField->setPlainText(group.aiManualPromptText.value_or(QString()));
    // The editor's handler is muted, so the draft has to be set by hand. It is read back from the
    // editor, not taken from the group, so that it equals what toPlainText gives for the same
    // unedited text later.
    m_drafts.customPrompt = m_manualPromptField->toPlainText();
    // An unset number shows as an empty field, while a stored 0 shows as "0", so the two stay
    // distinguishable on screen.
    m_thresholdField->setText(group.messageCountThreshold ? QString::number(*group.messageCountThreshold) : QString());
    m_intervalField->setText(group.minIntervalMinutes ? QString::number(*group.minIntervalMinutes) : QString());
    m_syncing = false;
}

// Throws away unsaved edits: settings go back to the group as the state holds it, and the trigger,
// the AI results and the settings error are cleared. With no group open it does nothing.
void TGGroupMonitorPage::resetAiDraftsFromSelectedGroup()
{
    if (!m_state->selectedGroup())
        return;
    syncAiConfigFromGroup(*m_state->selectedGroup());
    // syncAiConfigFromGroup has already lowered the flag, so it is raised again for the trigger
    // field. Otherwise clear() would run refreshAi before the old results and error are gone;
    // refreshAll below does the redraw once.
    m_syncing = true;
    m_triggerField->clear();
    m_syncing = false;
    m_state->clearAiResults();
    m_state->clearSettingsError();
    refreshAll();
}

QCoro::Task<> TGGroupMonitorPage::runSaveGroupConfig()
{
    // A second click during a running save ends here, before a request is built.
    if (!m_state->selectedGroup() || m_state->isSavingSettings())
        co_return;
    // The request is built from the drafts before the coroutine suspends, so it carries the
    // settings as they stood at the click. What is typed while the save runs is not part of it.
    const GroupSettingsResult result = co_await m_scope.guard(m_state->saveSettings(groupSettingsRequest(m_drafts)));
    // A refused result changes nothing on the page: no notice, no resync and no refresh.
    if (result.kind == GroupSettingsResult::Kind::refused)
        co_return;
    if (result.kind == GroupSettingsResult::Kind::saved) {
        // The drafts follow the saved group; on a failure they stay as edited.
        if (result.group && isOpen(result.group->groupId))
            syncAiConfigFromGroup(*result.group);
        // Shown even if another group has been opened during the wait, because the save itself
        // went through. Only the resync above is tied to the group still being open, as it would
        // otherwise overwrite the other group's drafts.
        showNotice(l10n::catalogue().settingsSaved());
    }
    refreshAll();
}

QCoro::Task<> TGGroupMonitorPage::runUpdateAiEnabled(bool value)
{
    if (!m_state->selectedGroup() || m_state->isUpdatingAiEnabled())
        co_return;
    // Both values are taken before the wait. By the time the answer arrives, the selected group
    // and the draft may belong to a different group.
    const qint64 groupId = m_state->selectedGroup()->groupId;
    const bool previous = m_aiEnabledDraft;
    // The new value is shown at once and taken back on failure. Turning the chat on, for example,
    // makes the header chip read 開 straight away, and a failed change brings it back to 關.
    m_aiEnabledDraft = value;
    // The change is started here and awaited further down. Holding the task in a variable leaves
    // room to redraw the header in between; awaiting it directly would show the new value only
    // after the answer.
    QCoro::Task<GroupSettingsResult> change = m_state->setAiEnabled(value);
    refreshHeader();
    const GroupSettingsResult result = co_await m_scope.guard(std::move(change));
    if (result.kind == GroupSettingsResult::Kind::saved) {
        if (result.group && isOpen(result.group->groupId))
            syncAiConfigFromGroup(*result.group);
        showNotice(value ? u"Group AI chat enabled"_qs : u"Group AI chat disabled"_qs);
    } else if (result.kind == GroupSettingsResult::Kind::failed && isOpen(groupId)) {
        // Restores the old value only while the same group is open, since the draft otherwise
        // already describes another group.
        m_aiEnabledDraft = previous;
    }
    refreshAll();
}

// ---- the detail view ----------------------------------------------------------------------------------------

void TGGroupMonitorPage::buildDetailView()
{
    // Builds the fixed parts of the view once. Titles, chips and tab contents start empty and are
    // filled by the refresh methods, which therefore must not run before this has created their
    // widgets and hosts. m_views has to exist already, as the finished view is added to it at the
    // end.
    const auto &l = l10n::catalogue();
    const auto &scheme = kitScheme(this);
    m_detailView = new QWidget;
    m_detailView->setObjectName(u"groupMonitorDetailView"_qs);
    m_detailColumn = new QVBoxLayout(m_detailView);
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(u"groupDetailHeader"_qs);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(8, 8, 8, 0);
    auto *top = new QHBoxLayout;
    auto *back = new QToolButton;
    back->setObjectName(u"groupDetailBackButton"_qs);
    back->setIcon(core::kitIcon(core::kitBackIconName(), scheme.onSurface, 22));
    back->setToolTip(core::plainToolTip(l.backToGroupList()));
    back->setAccessibleName(l.backToGroupList());
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &TGGroupMonitorPage::closeGroup);
    top->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_detailTitle = makeMonitorLabel(QString(), 16, QFont::Bold, QColor(), false);
    m_detailTitle->setObjectName(u"groupDetailTitle"_qs);
    // With the Ignored policy the title's text width does not count towards the layout, so a long
    // group name cannot force the whole page wider.
    m_detailTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_detailTitle);
    m_detailSubtitle = makeMonitorLabel(QString(), 12, QFont::Normal, scheme.onSurfaceVariant, false);
    m_detailSubtitle->setObjectName(u"groupDetailSubtitle"_qs);
    titles->addWidget(m_detailSubtitle);
    top->addLayout(titles, 1);
    auto *refresh = new QPushButton;
    refresh->setObjectName(u"groupDetailRefreshButton"_qs);
    refresh->setIcon(core::kitIcon(u"refresh"_qs, scheme.primary, 20));
    refresh->setToolTip(core::plainToolTip(l.refreshCurrentGroup()));
    refresh->setAccessibleName(l.refreshCurrentGroup());
    refresh->setFlat(true);
    m_detailRefresh = refresh;
    connect(refresh, &QPushButton::clicked, this, [this] { m_state->reopenGroup(); });
    top->addWidget(refresh);
    headerColumn->addLayout(top);
    m_detailChipsHost = detailHost(headerColumn);
    // The tab order must match the order in which pages are added to m_tabPages below, because the
    // index is passed on unchanged. Index 2, for instance, is 最近訊息 here and buildMessagesTab's
    // page there.
    m_tabs = new QTabBar;
    m_tabs->setObjectName(u"groupDetailTabs"_qs);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    for (const QString &tab : {u"概覽"_qs, u"活躍用戶"_qs, u"最近訊息"_qs, u"AI 管理"_qs})
        m_tabs->addTab(tab);
    headerColumn->addWidget(m_tabs);
    column->addWidget(header);
    column->addWidget(detailDivider());

    m_tabPages = new QStackedWidget;
    auto *activity = new QScrollArea;
    activity->setObjectName(u"groupActivityTab"_qs);
    activity->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which lets the flow of cards wrap instead of
    // scrolling sideways.
    activity->setWidgetResizable(true);
    auto *activityContent = new QWidget;
    auto *activityColumn = new QVBoxLayout(activityContent);
    activityColumn->setContentsMargins(12, 12, 12, 12);
    m_activityHost = detailHost(activityColumn);
    // Takes up the spare height, so the cards stay at the top when there are few of them.
    activityColumn->addStretch(1);
    activity->setWidget(activityContent);
    m_tabPages->addWidget(activity);
    m_tabPages->addWidget(buildActiveUsersTab());
    m_tabPages->addWidget(buildMessagesTab());
    m_tabPages->addWidget(buildAiTab());
    // Connected after the tabs and pages are in place. QTabBar already announces index 0 when its
    // first tab is added, but nothing is lost: the stack shows its first page from the start, so
    // both begin at 0.
    connect(m_tabs, &QTabBar::currentChanged, m_tabPages, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_tabPages, 1);

    QWidget *section = makeSectionCard(card, this, 0);
    section->setObjectName(u"groupDetailCard"_qs);
    m_detailColumn->addWidget(section, 1);
    m_views->addWidget(m_detailView);
}

void TGGroupMonitorPage::refreshHeader()
{
    // With no group selected the header keeps its last contents, and the dereference below is
    // never reached.
    if (!m_state->selectedGroup())
        return;
    const api::MonitoredGroupDTO &group = *m_state->selectedGroup();
    m_detailTitle->setText(monitoredGroupTitle(group));
    m_detailSubtitle->setText(u"ID "_qs + QString::number(group.groupId) + u"  類型 "_qs
                              + (group.groupType.isEmpty() ? u"-"_qs : group.groupType));
    m_detailRefresh->setEnabled(!isLoadingDetail());
    // The chips are made afresh on each call, so the old ones must be cleared first or they would
    // pile up in the host.
    clearMonitorLayout(m_detailChipsHost);
    auto *chips = new QWidget;
    auto *flow = new core::FlowLayout(chips, 8, 8, false);
    flow->setContentsMargins(0, 6, 0, 6);
    // The AI, mode and personality chips read the drafts, not the saved group, so they follow
    // edits before a save. That is why the segment handlers call refreshHeader as well as
    // refreshAi.
    flow->addWidget(makeInfoChip(u"AI"_qs, m_aiEnabledDraft ? u"開"_qs : u"關"_qs, this, u"groupDetailChipAi"_qs));
    flow->addWidget(makeInfoChip(u"模式"_qs, replyModeLabel(m_drafts.replyMode), this, u"groupDetailChipMode"_qs));
    flow->addWidget(
        makeInfoChip(u"個性"_qs, personalityLabel(m_drafts.personality), this, u"groupDetailChipPersonality"_qs));
    // The age is worked out as text at this moment. It does not tick by itself and moves on only
    // when the header is refreshed.
    flow->addWidget(makeInfoChip(u"概覽"_qs, relativeTimeText(m_state->activityUpdatedAt(), now()), this,
                                 u"groupDetailChipActivityAge"_qs));
    flow->addWidget(makeInfoChip(u"訊息"_qs, relativeTimeText(m_state->messagesUpdatedAt(), now()), this,
                                 u"groupDetailChipMessagesAge"_qs));
    m_detailChipsHost->addWidget(chips);
}

void TGGroupMonitorPage::refreshActivity()
{
    clearMonitorLayout(m_activityHost);
    // A non-null result is a loading, error or empty view that takes the place of the content. A
    // null result means there is something to show and the method goes on.
    if (QWidget *state =
            makeMonitorStateView(m_state->isLoadingDetail(), m_state->activityError(), !m_state->activityStats(),
                                 l10n::catalogue().noActivityData(), u"groupActivity"_qs)) {
        m_activityHost->addWidget(state);
        return;
    }
    auto *refreshRow = new QHBoxLayout;
    refreshRow->addStretch(1);
    QPushButton *refresh = core::makeTextButton(l10n::catalogue().refreshOverview(), this, u"refresh"_qs);
    refresh->setObjectName(u"groupActivityRefreshButton"_qs);
    // The refresh buttons of the activity, users and messages tabs all lead to reloadDetail, so
    // pressing one is not limited to its own tab.
    connect(refresh, &QPushButton::clicked, this, &TGGroupMonitorPage::reloadDetail);
    refreshRow->addWidget(refresh);
    m_activityHost->addLayout(refreshRow);
    auto *cards = new QWidget;
    auto *flow = new core::FlowLayout(cards, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    // Relies on the check above, which passes "no stats" as the empty case and returns with a
    // state view. Moving this line ahead of it would dereference an empty optional.
    const api::GroupActivityStatsDTO &stats = *m_state->activityStats();
    const QList<std::pair<QString, QString>> values{
        {u"群組 ID"_qs, QString::number(stats.groupId)},
        {u"1 分鐘訊息"_qs, QString::number(stats.messagesPerMinute)},
        {u"1 小時訊息"_qs, QString::number(stats.messagesPerHour)},
        {u"1 小時活躍"_qs, QString::number(stats.recentActiveUsers)},
        {u"最近訊息"_qs, fmtDateTime(stats.lastMessageTime)},
    };
    // Object names come from the position in the list, groupActivityCard_0 to groupActivityCard_4,
    // so inserting a value in the middle renames the cards after it.
    for (int i = 0; i < values.size(); ++i)
        flow->addWidget(makeActivityStatCard(values.at(i).first, values.at(i).second, this,
                                             u"groupActivityCard_"_qs + QString::number(i)));
    m_activityHost->addWidget(cards);
}

// Only the shell is made here. refreshActiveUsers builds the toolbar and the list inside
// m_usersHost on each refresh.
QWidget *TGGroupMonitorPage::buildActiveUsersTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(u"groupUsersTab"_qs);
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    m_usersHost = detailHost(column, 1);
    return tab;
}

void TGGroupMonitorPage::refreshActiveUsers()
{
    const auto &l = l10n::catalogue();
    clearMonitorLayout(m_usersHost);
    // Emptiness is passed as false on purpose, since it is tested further down, after the toolbar
    // has been added. Loading and errors replace the whole tab, but an empty list keeps the limit,
    // refresh and sort controls.
    if (QWidget *state = makeMonitorStateView(m_state->isLoadingDetail(), m_state->activeUsersError(), false, QString(),
                                              u"groupUsers"_qs)) {
        m_usersHost->addWidget(state, 1);
        return;
    }
    QComboBox *limit = detailLimitField({20, 50, 100}, u"groupUsersLimit"_qs, l.records());
    detailShowLimit(limit, m_state->activeUserLimit());
    // `activated` fires for a user's choice and not for detailShowLimit, so showing the current
    // limit does not set it again. The box is rebuilt on each refresh; Qt drops the connection
    // together with the old box.
    connect(limit, &QComboBox::activated, this,
            [this, limit](int index) { m_state->setActiveUserLimit(limit->itemData(index).toInt()); });
    QPushButton *refresh = core::makeTextButton(l.refreshActiveUsers(), this, u"refresh"_qs);
    refresh->setObjectName(u"groupUsersRefreshButton"_qs);
    connect(refresh, &QPushButton::clicked, this, &TGGroupMonitorPage::reloadDetail);
    QPushButton *sort =
        core::makeTextButton(m_sortActiveUsersDescending ? u"發言數高到低"_qs : u"發言數低到高"_qs, this,
                             m_sortActiveUsersDescending ? u"arrow_downward"_qs : u"arrow_upward"_qs);
    sort->setObjectName(u"groupUsersSortButton"_qs);
    // Flips the direction and rebuilds the tab from the users already loaded. The rebuild also
    // gives the button its new text and arrow, so nothing is asked of the server.
    connect(sort, &QPushButton::clicked, this, [this] {
        m_sortActiveUsersDescending = !m_sortActiveUsersDescending;
        refreshActiveUsers();
    });
    m_usersHost->addWidget(
        makeTabToolbar({makeMonitorLabel(l.records(), 13, QFont::Normal, QColor(), false), limit, refresh, sort}));
    m_usersHost->addWidget(detailDivider());
    // Keeps the sorted list in a member because rows are built from it by index. It must be
    // replaced before the new list is given its row count, and must stay unchanged while that list
    // is shown.
    m_shownUsers = sortedActiveUsers();
    if (QWidget *state =
            makeMonitorStateView(false, std::nullopt, m_shownUsers.isEmpty(), l.noActiveUserData(), u"groupUsers"_qs)) {
        m_usersHost->addWidget(state, 1);
        return;
    }
    auto *list = new core::LazyListView;
    list->setObjectName(u"groupUsersList"_qs);
    list->setRowBuilder([this](int row) { return buildUserRow(row); });
    list->setRowCount(int(m_shownUsers.size()));
    m_usersHost->addWidget(list, 1);
}

// Builds the row for one position in m_shownUsers. `index` must lie within that list, as `at` does
// not accept other values.
QWidget *TGGroupMonitorPage::buildUserRow(int index)
{
    const auto &scheme = kitScheme(this);
    // The total covers the shown users only, so a share is relative to the loaded list and changes
    // with the limit. With counts of 30, 10 and 10 the total is 50 and the shares read 60.0%,
    // 20.0% and 20.0%.
    qint64 total = 0;
    for (const api::GroupActiveUserDTO &user : m_shownUsers)
        total += user.messageCount;
    const api::GroupActiveUserDTO &user = m_shownUsers.at(index);
    // The test avoids dividing by zero when all counts are 0, and the conversion avoids integer
    // division, where 30 / 50 would give 0.
    const double share = total > 0 ? double(user.messageCount) / double(total) * 100.0 : 0.0;
    const QString id = QString::number(user.userId);
    auto *row = new QWidget;
    row->setObjectName(u"groupUserRow_"_qs + QString::number(index));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    // A corner radius of 14 on a 28 by 28 panel makes it a circle; the two numbers have to change
    // together.
    auto *rank = new core::RoundedPanel(scheme.primaryContainer, Qt::transparent, 14);
    rank->setFixedSize(28, 28);
    auto *rankLayout = new QHBoxLayout(rank);
    rankLayout->setContentsMargins(0, 0, 0, 0);
    // The rank is the position in the current sort order. Sorted ascending, number 1 is therefore
    // the user with the fewest messages.
    QLabel *rankText = makeMonitorLabel(QString::number(index + 1), 12, QFont::Bold, scheme.onPrimaryContainer, false);
    rankText->setAlignment(Qt::AlignCenter);
    rankLayout->addWidget(rankText);
    line->addWidget(rank);
    auto *texts = new QVBoxLayout;
    QLabel *title = makeMonitorLabel(u"用戶 ID: "_qs + id, 14, QFont::Normal);
    title->setObjectName(u"groupUserTitle_"_qs + QString::number(index));
    texts->addWidget(title);
    QLabel *shareText = makeMonitorLabel(u"佔比 "_qs + QString::number(share, 'f', 1) + u"%"_qs, 12, QFont::Normal,
                                         scheme.onSurfaceVariant);
    shareText->setObjectName(u"groupUserShare_"_qs + QString::number(index));
    texts->addWidget(shareText);
    line->addLayout(texts, 1);
    line->addWidget(makeMonitorLabel(QString::number(user.messageCount) + u" 則"_qs, 14, QFont::Bold, QColor(), false));
    auto *copy = new QToolButton;
    // Named after the user id, not the row index as the row's other widgets are, so the name stays
    // with the user when the sort order changes.
    copy->setObjectName(u"groupUserCopy_"_qs + id);
    copy->setIcon(core::kitIcon(u"content_copy"_qs, scheme.onSurfaceVariant, 18));
    copy->setToolTip(core::plainToolTip(l10n::catalogue().copyUserid()));
    copy->setAccessibleName(l10n::catalogue().copyUserid());
    copy->setAutoRaise(true);
    connect(copy, &QToolButton::clicked, this, [this, id] { copyToClipboard(id, u"已複製 userId: "_qs + id); });
    line->addWidget(copy);
    return row;
}

// Unlike the users tab, the toolbar and list are built once and kept. The search field is among
// them, so its text, cursor and focus survive a refresh. List, empty label and state host share
// one column, and the refresh methods decide which of them shows.
QWidget *TGGroupMonitorPage::buildMessagesTab()
{
    const auto &l = l10n::catalogue();
    auto *tab = new QWidget;
    tab->setObjectName(u"groupMessagesTab"_qs);
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_messageLimitField = detailLimitField({50, 100, 300}, u"groupMessagesLimit"_qs, l.records());
    connect(m_messageLimitField, &QComboBox::activated, this,
            [this](int index) { m_state->setMessageLimit(m_messageLimitField->itemData(index).toInt()); });
    m_messageTypeField = new QComboBox;
    m_messageTypeField->setObjectName(u"groupMessagesType"_qs);
    m_messageTypeField->setToolTip(core::plainToolTip(l.messageType()));
    m_messageTypeField->setAccessibleName(l.messageType());
    m_messageTypeField->setFixedWidth(170);
    // The filter is the item's visible text, so the entries have to be the message types exactly
    // as the state lists them. Only the rows are redone, as the filter works on messages already
    // loaded.
    connect(m_messageTypeField, &QComboBox::activated, this, [this](int index) {
        m_state->setMessageTypeFilter(m_messageTypeField->itemText(index));
        refreshMessageRows();
    });
    m_messageSearch = new QLineEdit;
    m_messageSearch->setObjectName(u"groupMessagesSearch"_qs);
    m_messageSearch->setPlaceholderText(l.searchMessagesUserId());
    m_messageSearch->setAccessibleName(l.searchMessagesUserId());
    m_messageSearch->setFixedWidth(220);
    connect(m_messageSearch, &QLineEdit::textChanged, this, &TGGroupMonitorPage::refreshMessageRows);
    QPushButton *refresh = core::makeTextButton(l.refreshMessages(), this, u"refresh"_qs);
    refresh->setObjectName(u"groupMessagesRefreshButton"_qs);
    connect(refresh, &QPushButton::clicked, this, &TGGroupMonitorPage::reloadDetail);
    auto *toolbarBox = new QWidget;
    auto *toolbarColumn = new QVBoxLayout(toolbarBox);
    toolbarColumn->setContentsMargins(0, 0, 0, 0);
    toolbarColumn->setSpacing(0);
    toolbarColumn->addWidget(makeTabToolbar({makeMonitorLabel(l.records(), 13, QFont::Normal, QColor(), false),
                                             m_messageLimitField, m_messageTypeField, m_messageSearch, refresh}));
    toolbarColumn->addWidget(detailDivider());
    // Toolbar and divider share one box, so refreshMessages can hide both with a single call while
    // loading or after an error.
    m_messagesToolbar = toolbarBox;
    column->addWidget(m_messagesToolbar);
    m_messageList = new core::LazyListView;
    m_messageList->setObjectName(u"groupMessagesList"_qs);
    m_messageList->setRowBuilder([this](int row) { return buildMessageRow(row); });
    column->addWidget(m_messageList, 1);
    m_messagesEmpty = makeMonitorLabel(l.noRecentMessageData(), 14, QFont::Normal);
    m_messagesEmpty->setObjectName(u"groupMessagesEmpty"_qs);
    m_messagesEmpty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_messagesEmpty, 1);
    m_messagesStateHost = detailHost(column, 1);
    return tab;
}

void TGGroupMonitorPage::refreshMessages()
{
    // Brings the whole tab in line with the state: either the toolbar with rows or the empty
    // label, or a loading or error view alone. Called after a load; typing in the search field
    // goes straight to refreshMessageRows.
    clearMonitorLayout(m_messagesStateHost);
    const bool loading = m_state->isLoadingDetail();
    const std::optional<QString> &error = m_state->messagesError();
    const bool content = !loading && !error;
    m_messagesToolbar->setVisible(content);
    if (QWidget *state = makeMonitorStateView(loading, error, false, QString(), u"groupMessages"_qs))
        m_messagesStateHost->addWidget(state, 1);
    detailShowLimit(m_messageLimitField, m_state->messageLimit());
    {
        // The entries are replaced completely, and the clearing and refilling would otherwise
        // announce selections nobody made.
        const QSignalBlocker blocker(m_messageTypeField);
        const QStringList types = messageTypes();
        m_messageTypeField->clear();
        m_messageTypeField->addItems(types);
        // If the current filter is not among the new types, indexOf gives -1 and the box shows no
        // selection.
        m_messageTypeField->setCurrentIndex(int(types.indexOf(m_state->messageTypeFilter())));
    }
    // The list and the empty label must be hidden here, since refreshMessageRows would not touch
    // them in this state and they would stay visible beside the loading or error view.
    if (!content) {
        m_messageList->hide();
        m_messagesEmpty->hide();
        return;
    }
    refreshMessageRows();
}

void TGGroupMonitorPage::refreshMessageRows()
{
    // On the loaded messages only: a keystroke never asks the server.
    m_visibleMessages = filterGroupMessages(m_state->messages(), m_state->messageTypeFilter(), m_messageSearch->text());
    // The positions above are renewed even when nothing may be shown, so they never lag behind the
    // loaded messages. The widgets are left as they are, because refreshMessages has hidden them.
    if (m_state->isLoadingDetail() || m_state->messagesError())
        return;
    m_messageList->setVisible(!m_visibleMessages.isEmpty());
    m_messagesEmpty->setVisible(m_visibleMessages.isEmpty());
    // Set after m_visibleMessages has been replaced, since the row builder looks positions up
    // there. Exactly one of the list and the empty label is visible at this point.
    m_messageList->setRowCount(int(m_visibleMessages.size()));
}

// m_visibleMessages holds positions in the state's message list, not messages. If 1 and 4 match
// the filter, it holds [1, 4] and row 1 shows message 4. The positions fit only the list they were
// computed from, so refreshMessageRows has to run when the messages change.
QWidget *TGGroupMonitorPage::buildMessageRow(int index)
{
    const auto &scheme = kitScheme(this);
    // Copied instead of referenced, because the click handler below keeps the message and may run
    // after the state has loaded a new list.
    const api::GroupMessageDTO message = m_state->messages().at(m_visibleMessages.at(index));
    auto *row = new QWidget;
    row->setObjectName(u"groupMessageRow_"_qs + QString::number(index));
    auto *outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The whole row is one flat button with a layout inside. The text labels let mouse events
    // through, so a click on them opens the message; the copy button does not, and so handles its
    // own clicks.
    auto *tap = new QPushButton;
    tap->setObjectName(u"groupMessageOpen_"_qs + QString::number(index));
    tap->setFlat(true);
    tap->setStyleSheet(u"QPushButton { text-align: left; border: none; padding: 0; }"_qs);
    auto *line = new QHBoxLayout(tap);
    line->setContentsMargins(12, 6, 12, 6);
    line->addWidget(makeTintedChip(message.messageType, messageTypeColor(message.messageType), this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    // A missing text and an empty one are treated alike, and both show the placeholder.
    const QString text = message.messageText.value_or(QString());
    auto *title = new core::ElidedLabel(text.isEmpty() ? u"(無文字內容)"_qs : text, 2);
    title->setObjectName(u"groupMessageText_"_qs + QString::number(index));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    QLabel *subtitle = makeMonitorLabel(fmtDateTime(message.sentAt) + u"  userId: "_qs
                                            + (message.userId ? QString::number(*message.userId) : u"-"_qs)
                                            + u"  type: "_qs + message.messageType,
                                        12, QFont::Normal, scheme.onSurfaceVariant);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    const QString telegramId = message.telegramMessageId ? QString::number(*message.telegramMessageId) : u"-"_qs;
    QLabel *idText = makeMonitorLabel(u"#"_qs + telegramId, 12, QFont::Normal, scheme.onSurfaceVariant, false);
    idText->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(idText);
    auto *copy = new QToolButton;
    copy->setObjectName(u"groupMessageCopy_"_qs + QString::number(index));
    copy->setIcon(core::kitIcon(u"content_copy"_qs, scheme.onSurfaceVariant, 18));
    copy->setToolTip(core::plainToolTip(l10n::catalogue().copyMessageId()));
    copy->setAccessibleName(l10n::catalogue().copyMessageId());
    copy->setAutoRaise(true);
    // Without an id the text is just "-", so copying is switched off instead of putting a dash on
    // the clipboard.
    copy->setEnabled(message.telegramMessageId.has_value());
    connect(copy, &QToolButton::clicked, this,
            [this, telegramId] { copyToClipboard(telegramId, u"已複製訊息 ID: "_qs + telegramId); });
    line->addWidget(copy);
    connect(tap, &QPushButton::clicked, this, [this, message] { showMessageDetailDialog(message); });
    outer->addWidget(tap);
    outer->addWidget(detailDivider());
    // A push button takes its size hint from its own text and icon, which are empty here, not from
    // a layout placed on it. Without this minimum the row would be too low for its contents. It is
    // read last, after the children have been added.
    tap->setMinimumHeight(line->sizeHint().height());
    return row;
}

void TGGroupMonitorPage::showMessageDetailDialog(const api::GroupMessageDTO &message)
{
    // A new dialog is made for each click. Its parent is the page, so without WA_DeleteOnClose
    // closed dialogs would collect there until the page goes.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"groupMessageDetailDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l10n::catalogue().messageDetails());
    // From 650 pixels the text area is fixed at 520 with side margins of 40. Below that the dialog
    // takes the window's width less 32: a 400 pixel window gives 368, and one of 200 would give
    // 168, which is raised to 200.
    const bool wide = window()->width() >= 650;
    auto *column = new QVBoxLayout(dialog);
    const int side = wide ? 40 : 16;
    column->setContentsMargins(side, 24, side, 24);
    column->addWidget(detailHeading(l10n::catalogue().messageDetails(), 16));
    const QString text = message.messageText.value_or(QString());
    QLabel *body = makeMonitorLabel(text.isEmpty() ? u"(無文字內容)"_qs : text, 14, QFont::Normal);
    body->setObjectName(u"groupMessageDetailText"_qs);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    if (wide)
        scroll->setFixedWidth(520);
    else
        dialog->setFixedWidth(std::max(200, window()->width() - 32));
    scroll->setMinimumHeight(120);
    column->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = core::makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"groupMessageDetailClose"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // open() shows the dialog modally and returns at once. The text has been copied into the label
    // by then, so `message` need not outlive this call.
    dialog->open();
}

// ---- the AI tab ---------------------------------------------------------------------------------------------

QWidget *TGGroupMonitorPage::buildAiTab()
{
    // Puts the three cards in a scrolling column with a host for results underneath. refreshAi
    // reaches into widgets of all three cards, so it may run only after this method has built
    // them.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"groupAiTab"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(12, 12, 12, 12);
    auto *columnBox = new QWidget;
    columnBox->setMaximumWidth(960);
    auto *column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildAiToggleCard());
    column->addWidget(buildAiConfigCard());
    column->addWidget(buildAiSimulationCard());
    m_aiResultsHost = new QVBoxLayout;
    m_aiResultsHost->setSpacing(12);
    column->addLayout(m_aiResultsHost);
    column->addStretch(1);
    // The alignment keeps the column centred at the top; on a wide window it stops at its 960
    // pixel maximum instead of stretching.
    centre->addWidget(columnBox, 1, Qt::AlignHCenter | Qt::AlignTop);
    scroll->setWidget(content);
    return scroll;
}

QWidget *TGGroupMonitorPage::buildAiToggleCard()
{
    const auto &l = l10n::catalogue();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(detailHeading(u"AI 聊天"_qs), 1);
    m_aiStatusHost = new QVBoxLayout;
    top->addLayout(m_aiStatusHost);
    column->addLayout(top);
    auto *switchRow = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(makeMonitorLabel(l.enableGroupAiChat(), 14, QFont::Normal));
    texts->addWidget(
        makeMonitorLabel(l.whetherAiJoinsThisGroups(), 12, QFont::Normal, kitScheme(this).onSurfaceVariant));
    switchRow->addLayout(texts, 1);
    m_aiSwitch = new QCheckBox;
    m_aiSwitch->setObjectName(u"aiChatSwitch"_qs);
    m_aiSwitch->setAccessibleName(l.enableGroupAiChat());
    // `clicked` reports the user's action only. With `toggled`, the setChecked call in refreshAi
    // would start another update each time the draft was shown or rolled back.
    connect(m_aiSwitch, &QCheckBox::clicked, this, [this](bool checked) {
        m_scope.launch(runUpdateAiEnabled(checked), u"TGGroupMonitorPage.updateAiEnabled"_qs);
    });
    switchRow->addWidget(m_aiSwitch);
    column->addLayout(switchRow);
    QWidget *card = makeSectionCard(inner, this);
    card->setObjectName(u"aiToggleCard"_qs);
    return card;
}

QWidget *TGGroupMonitorPage::buildAiConfigCard()
{
    const auto &l = l10n::catalogue();
    const auto &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(detailHeading(u"回覆模式"_qs));
    // Builds one row of exclusive buttons from parallel lists. Labels and icons need at least as
    // many entries as codes, because they are read with `at(i)`; that is why the personality row
    // passes four empty icons. The button id is `i`, and the object name is the prefix plus the
    // code, such as aiReplyMode_ACTIVE.
    auto segmentRow = [this](QButtonGroup *group, const QStringList &codes, const QStringList &labels,
                             const QStringList &icons, const QString &prefix) {
        auto *row = new QWidget;
        auto *flow = new core::FlowLayout(row, 0, 4, false);
        flow->setContentsMargins(0, 0, 0, 0);
        group->setExclusive(true);
        QList<QPushButton *> segments;
        for (int i = 0; i < codes.size(); ++i) {
            auto *segment = core::makeOutlinedButton(labels.at(i), this, icons.at(i));
            segment->setObjectName(prefix + codes.at(i));
            segment->setCheckable(true);
            core::setButtonSegment(segment);
            group->addButton(segment, i);
            flow->addWidget(segment);
            segments.append(segment);
        }
        // One height for the row: a label in another script (a Chinese one beside Latin ones) has a taller font
        // and stood a few pixels out of line.
        int height = 0;
        for (QPushButton *segment : std::as_const(segments)) {
            // Polishing applies the final style and font first, as the size hint could otherwise
            // be measured with the wrong one. Two passes are needed since the largest height is
            // known only after the last button: hints of 32, 32 and 36 make all three 36.
            segment->ensurePolished();
            height = qMax(height, segment->sizeHint().height());
        }
        for (QPushButton *segment : std::as_const(segments))
            segment->setFixedHeight(height);
        return row;
    };
    m_replyModeGroup = new QButtonGroup(this);
    column->addWidget(segmentRow(m_replyModeGroup, replyModeCodes(), {u"停用"_qs, l.passive(), l.active()},
                                 {u"block"_qs, u"reply"_qs, u"chat"_qs}, u"aiReplyMode_"_qs));
    // idClicked comes from user clicks and not from setChecked, so refreshAi can select a segment
    // without ending up here again.
    connect(m_replyModeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_drafts.replyMode = replyModeCodes().at(id);
        refreshAi();
        refreshHeader();
    });
    m_modeDescription = makeMonitorLabel(QString(), 13, QFont::Normal, scheme.onSurfaceVariant);
    m_modeDescription->setObjectName(u"aiModeDescription"_qs);
    column->addWidget(m_modeDescription);

    // refreshAi shows this section for the ACTIVE mode only. Hiding it does not clear the two
    // numbers, which stay in the drafts and return when the mode is chosen again.
    m_activeSection = new QWidget;
    m_activeSection->setObjectName(u"aiActiveSection"_qs);
    auto *activeColumn = new QVBoxLayout(m_activeSection);
    activeColumn->setContentsMargins(0, 4, 0, 0);
    activeColumn->addWidget(detailDivider());
    activeColumn->addWidget(detailHeading(u"主動模式設定"_qs, 14, QFont::DemiBold));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    // Returns the box and the field inside it: the box goes into the layout, while the field is
    // kept in a member for reading and filling.
    const auto numberField = [](const QString &name, const QString &label, const QString &hint, const QString &suffix) {
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(makeMonitorLabel(label, 12, QFont::Normal));
        auto *row = new QHBoxLayout;
        auto *field = new QLineEdit;
        field->setObjectName(name);
        field->setPlaceholderText(hint);
        field->setAccessibleName(label);
        // This only suggests a digit keyboard to input methods and does not stop other characters,
        // so the text still has to be read through readGroupDraftInteger.
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        row->addWidget(field, 1);
        row->addWidget(makeMonitorLabel(suffix, 13, QFont::Normal, QColor(), false));
        boxColumn->addLayout(row);
        return std::pair{box, field};
    };
    auto [thresholdBox, thresholdField] =
        numberField(u"aiThresholdField"_qs, l.accumulatedMessages(), l.speakAfterHowManyMessages(), u"則"_qs);
    auto [intervalBox, intervalField] =
        numberField(u"aiIntervalField"_qs, l.minInterval(), l.minIntervalBetweenReplies(), u"分鐘"_qs);
    m_thresholdField = thresholdField;
    m_intervalField = intervalField;
    // User edits go directly into the draft. During a sync the draft has already been set from the
    // group, so the handler stays out of it. No refresh follows, since nothing else on the page
    // shows this number.
    connect(m_thresholdField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_syncing)
            m_drafts.messageCountThreshold = readGroupDraftInteger(text);
    });
    connect(m_intervalField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_syncing)
            m_drafts.minIntervalMinutes = readGroupDraftInteger(text);
    });
    fields->addWidget(thresholdBox, 1);
    fields->addWidget(intervalBox, 1);
    activeColumn->addLayout(fields);
    column->addWidget(m_activeSection);

    column->addWidget(detailDivider());
    column->addWidget(detailHeading(u"AI 個性"_qs));
    m_personalityGroup = new QButtonGroup(this);
    column->addWidget(segmentRow(m_personalityGroup, personalityCodes(),
                                 {l.friendly(), l.aiPersonalityProfessional(), l.humor(), l.custom()},
                                 {QString(), QString(), QString(), QString()}, u"aiPersonality_"_qs));
    // The personality decides whether the prompt editor shows and whether saving is possible, and
    // it also appears in a header chip, so both parts are refreshed.
    connect(m_personalityGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_drafts.personality = personalityCodes().at(id);
        refreshAi();
        refreshHeader();
    });
    m_personalityDescription = makeMonitorLabel(QString(), 13, QFont::Normal, scheme.onSurfaceVariant);
    m_personalityDescription->setObjectName(u"aiPersonalityDescription"_qs);
    column->addWidget(m_personalityDescription);

    m_customSection = new QWidget;
    auto *customColumn = new QVBoxLayout(m_customSection);
    customColumn->setContentsMargins(0, 4, 0, 0);
    customColumn->addWidget(makeMonitorLabel(u"Custom Prompt"_qs, 12, QFont::Normal));
    m_manualPromptField = new core::PlainTextEditor;
    m_manualPromptField->setObjectName(u"aiManualPromptTextfield"_qs);
    m_manualPromptField->setPlaceholderText(l.enterCustomSystemPrompt());
    m_manualPromptField->setAccessibleName(u"Custom Prompt"_qs);
    // The editor grows between about four and eight lines of its own font, plus 12 pixels. With a
    // line spacing of 20 that is 92 to 172 pixels.
    const int lineHeight = m_manualPromptField->fontMetrics().lineSpacing();
    m_manualPromptField->setMinimumHeight(lineHeight * 4 + 12);
    m_manualPromptField->setMaximumHeight(lineHeight * 8 + 12);
    // Each edit runs refreshAi, because the problem text, the clear button and the save button
    // depend on whether the prompt is blank.
    connect(m_manualPromptField, &QPlainTextEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_drafts.customPrompt = m_manualPromptField->toPlainText();
        refreshAi();
    });
    customColumn->addWidget(m_manualPromptField);
    m_customPromptProblem = makeMonitorLabel(QString(), 12, QFont::Normal, scheme.error);
    m_customPromptProblem->setObjectName(u"aiCustomPromptProblem"_qs);
    customColumn->addWidget(m_customPromptProblem);
    column->addWidget(m_customSection);

    auto *buttons = new QWidget;
    auto *buttonsFlow = new core::FlowLayout(buttons, 8, 8, false);
    buttonsFlow->setContentsMargins(0, 4, 0, 0);
    m_clearPromptButton = core::makeTextButton(l.clearPrompt(), this, u"clear"_qs);
    m_clearPromptButton->setObjectName(u"aiClearPromptButton"_qs);
    // Clearing passes through the editor's textChanged handler, which empties the draft and runs
    // refreshAi. As the CUSTOM personality needs a prompt, saving is then blocked until something
    // is typed.
    connect(m_clearPromptButton, &QPushButton::clicked, this, [this] { m_manualPromptField->clear(); });
    buttonsFlow->addWidget(m_clearPromptButton);
    QPushButton *reset = core::makeOutlinedButton(l.restore2(), this, u"history"_qs);
    reset->setObjectName(u"aiResetButton"_qs);
    connect(reset, &QPushButton::clicked, this, &TGGroupMonitorPage::resetAiDraftsFromSelectedGroup);
    buttonsFlow->addWidget(reset);
    m_saveButton = core::makeFilledButton(l.saveSettings(), this, u"save"_qs);
    m_saveButton->setObjectName(u"aiSaveConfigButton"_qs);
    // The save is a coroutine, so the click only launches it in m_scope and returns.
    // runSaveGroupConfig itself turns away a second start.
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { m_scope.launch(runSaveGroupConfig(), u"TGGroupMonitorPage.saveGroupConfig"_qs); });
    buttonsFlow->addWidget(m_saveButton);
    column->addWidget(buttons);
    m_aiConfigErrorLabel = makeMonitorLabel(QString(), 13, QFont::Normal, MonitorColours::red());
    m_aiConfigErrorLabel->setObjectName(u"aiConfigError"_qs);
    column->addWidget(m_aiConfigErrorLabel);
    QWidget *card = makeSectionCard(inner, this);
    card->setObjectName(u"aiConfigCard"_qs);
    return card;
}

// Builds the inputs and actions for trying out the AI. The two limits and the trigger are inputs
// for preview and simulation only; they are not in m_drafts and are not saved with the group's
// settings.
QWidget *TGGroupMonitorPage::buildAiSimulationCard()
{
    const auto &l = l10n::catalogue();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(detailHeading(u"預覽與模擬"_qs));
    auto *fields = new QWidget;
    auto *fieldsFlow = new core::FlowLayout(fields, 8, 8, false);
    fieldsFlow->setContentsMargins(0, 0, 0, 0);
    m_previewLimitField = detailLimitField({3, 5, 10, 20}, u"aiPreviewLimit"_qs, l.previewCount());
    m_previewLimitField->setFixedWidth(180);
    // The chosen limit is kept on the page and read when the preview button is pressed, so
    // changing it starts nothing. The simulation limit works the same way.
    connect(m_previewLimitField, &QComboBox::activated, this,
            [this](int index) { m_previewContextLimit = m_previewLimitField->itemData(index).toInt(); });
    m_simulationLimitField = detailLimitField({1, 3, 5}, u"aiSimulationLimit"_qs, l.simulationCount());
    m_simulationLimitField->setFixedWidth(180);
    connect(m_simulationLimitField, &QComboBox::activated, this,
            [this](int index) { m_simulationContextLimit = m_simulationLimitField->itemData(index).toInt(); });
    m_triggerField = new QLineEdit;
    m_triggerField->setObjectName(u"aiTriggerTextfield"_qs);
    m_triggerField->setPlaceholderText(l.optionalLeaveBlankForBackend());
    m_triggerField->setToolTip(core::plainToolTip(l.triggerMessageManually()));
    m_triggerField->setAccessibleName(l.triggerMessageManually());
    m_triggerField->setFixedWidth(320);
    // The clear button depends on whether there is a trigger text, hence the refresh on each edit.
    // resetAiDraftsFromSelectedGroup mutes it with m_syncing while clearing the field.
    connect(m_triggerField, &QLineEdit::textChanged, this, [this] {
        if (!m_syncing)
            refreshAi();
    });
    const auto labelled = [](const QString &label, QWidget *field) {
        auto *box = new QWidget;
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(2);
        boxColumn->addWidget(makeMonitorLabel(label, 12, QFont::Normal, QColor(), false));
        boxColumn->addWidget(field);
        return box;
    };
    fieldsFlow->addWidget(labelled(l.previewCount(), m_previewLimitField));
    fieldsFlow->addWidget(labelled(l.simulationCount(), m_simulationLimitField));
    fieldsFlow->addWidget(labelled(l.triggerMessageManually(), m_triggerField));
    column->addWidget(fields);

    auto *actions = new QWidget;
    auto *actionsFlow = new core::FlowLayout(actions, 8, 8, false);
    actionsFlow->setContentsMargins(0, 0, 0, 0);
    m_clearTriggerButton = core::makeOutlinedButton(u"清除"_qs, this, u"clear"_qs);
    m_clearTriggerButton->setObjectName(u"aiClearTriggerButton"_qs);
    connect(m_clearTriggerButton, &QPushButton::clicked, this, [this] { m_triggerField->clear(); });
    actionsFlow->addWidget(m_clearTriggerButton);
    m_previewButton = core::makeFilledButton(l.previewPrompt(), this, u"visibility"_qs);
    m_previewButton->setObjectName(u"aiPreviewButton"_qs);
    // Trigger and limit are read at the moment of the click. A blank trigger is not held back
    // here; it is passed on as an empty string.
    connect(m_previewButton, &QPushButton::clicked, this,
            [this] { m_state->previewPrompt(triggerText(), m_previewContextLimit); });
    actionsFlow->addWidget(m_previewButton);
    m_simulateButton = core::makeFilledButton(l.simulateReply(), this, u"smart_toy"_qs);
    m_simulateButton->setObjectName(u"aiSimulateButton"_qs);
    connect(m_simulateButton, &QPushButton::clicked, this,
            [this] { m_state->simulate(triggerText(), m_simulationContextLimit); });
    actionsFlow->addWidget(m_simulateButton);
    // The chips have a host of their own among the buttons, so refreshAi can replace them without
    // rebuilding the buttons or changing their order.
    auto *chips = new QWidget;
    m_aiChipsHost = new QVBoxLayout(chips);
    m_aiChipsHost->setContentsMargins(0, 0, 0, 0);
    actionsFlow->addWidget(chips);
    column->addWidget(actions);
    m_previewErrorLabel = makeMonitorLabel(QString(), 13, QFont::Normal, MonitorColours::red());
    m_previewErrorLabel->setObjectName(u"aiPreviewError"_qs);
    column->addWidget(m_previewErrorLabel);
    m_simulationErrorLabel = makeMonitorLabel(QString(), 13, QFont::Normal, MonitorColours::red());
    m_simulationErrorLabel->setObjectName(u"aiSimulationError"_qs);
    column->addWidget(m_simulationErrorLabel);
    QWidget *card = makeSectionCard(inner, this);
    card->setObjectName(u"aiSimulationCard"_qs);
    return card;
}

void TGGroupMonitorPage::refreshAi()
{
    // Brings the three cards in line with the drafts and the state. It writes to labels, buttons
    // and selections but never to the text fields, and this must stay so: it runs on keystrokes,
    // and setting the text there would move the cursor.
    clearMonitorLayout(m_aiStatusHost);
    m_aiStatusHost->addWidget(
        makeInfoChip(u"狀態"_qs, m_aiEnabledDraft ? u"啟用"_qs : u"停用"_qs, this, u"aiStatusChip"_qs));
    m_aiSwitch->setChecked(m_aiEnabledDraft);
    // Disabled while a change is under way, so the user cannot start a second one before the first
    // has been answered.
    m_aiSwitch->setEnabled(!m_state->isUpdatingAiEnabled());

    // An unset mode lights the DISABLED segment, but the draft stays nullopt and the header chip
    // still reads 未設定. A code missing from the list gives -1 and also falls back to segment 0;
    // ACTIVE gives 2.
    const QString mode = m_drafts.replyMode.value_or(u"DISABLED"_qs);
    const qsizetype modeIndex = replyModeCodes().indexOf(mode);
    if (QAbstractButton *segment = m_replyModeGroup->button(int(modeIndex < 0 ? 0 : modeIndex)))
        segment->setChecked(true);
    m_modeDescription->setText(modeDescription(m_drafts.replyMode));
    m_activeSection->setVisible(m_drafts.replyMode == u"ACTIVE"_qs);
    // Treated like the mode: an unset or unlisted personality lights FRIENDLY, at position 0,
    // without changing the draft.
    const QString personality = m_drafts.personality.value_or(u"FRIENDLY"_qs);
    const qsizetype personalityIndex = personalityCodes().indexOf(personality);
    if (QAbstractButton *segment = m_personalityGroup->button(int(personalityIndex < 0 ? 0 : personalityIndex)))
        segment->setChecked(true);
    m_personalityDescription->setText(personalityDescription(m_drafts.personality));
    const bool custom = m_drafts.personality == u"CUSTOM"_qs;
    m_customSection->setVisible(custom);
    const std::optional<QString> problem = customPromptValidationText();
    m_customPromptProblem->setText(problem.value_or(QString()));
    // Hidden when there is no problem, so the empty label leaves no gap in the column. The error
    // labels below follow the same pattern.
    m_customPromptProblem->setVisible(problem.has_value());
    // Offered only when there is something to clear. A prompt of spaces counts as blank here, just
    // as it does in the validation.
    m_clearPromptButton->setVisible(custom && !m_manualPromptField->toPlainText().trimmed().isEmpty());
    m_saveButton->setEnabled(canSaveGroupConfig());
    m_aiConfigErrorLabel->setText(m_state->settingsError().value_or(QString()));
    m_aiConfigErrorLabel->setVisible(m_state->settingsError().has_value());

    m_clearTriggerButton->setEnabled(!triggerText().isEmpty());
    // Preview and simulation are blocked separately: a running preview does not keep the user from
    // starting a simulation.
    m_previewButton->setEnabled(!m_state->isLoadingPromptPreview());
    m_simulateButton->setEnabled(!m_state->isSimulating());
    detailShowLimit(m_previewLimitField, m_previewContextLimit);
    detailShowLimit(m_simulationLimitField, m_simulationContextLimit);
    clearMonitorLayout(m_aiChipsHost);
    auto *chipsRow = new QHBoxLayout;
    chipsRow->setSpacing(8);
    // The chip tells whether a result exists, not whether it matches the current inputs, so
    // editing the trigger does not change it.
    chipsRow->addWidget(
        makeInfoChip(u"預覽"_qs, m_state->promptPreview() ? u"已更新"_qs : u"未產生"_qs, this, u"aiPreviewChip"_qs));
    chipsRow->addWidget(makeInfoChip(u"模擬"_qs, m_state->simulationResult() ? u"已更新"_qs : u"未產生"_qs, this,
                                     u"aiSimulationChip"_qs));
    m_aiChipsHost->addLayout(chipsRow);
    m_previewErrorLabel->setText(m_state->promptPreviewError().value_or(QString()));
    m_previewErrorLabel->setVisible(m_state->promptPreviewError().has_value());
    m_simulationErrorLabel->setText(m_state->simulationError().value_or(QString()));
    m_simulationErrorLabel->setVisible(m_state->simulationError().has_value());
}

void TGGroupMonitorPage::refreshAiResults()
{
    // Kept apart from refreshAi, which runs on each keystroke, so that typing does not rebuild the
    // result cards. Either card can be present without the other, with the preview first.
    clearMonitorLayout(m_aiResultsHost);
    if (m_state->promptPreview())
        m_aiResultsHost->addWidget(buildPromptPreviewCard(*m_state->promptPreview()));
    if (m_state->simulationResult())
        m_aiResultsHost->addWidget(buildSimulationResultCard(*m_state->simulationResult()));
}

QWidget *TGGroupMonitorPage::buildPromptPreviewCard(const api::GroupAiPromptPreviewDTO &preview)
{
    const auto &l = l10n::catalogue();
    // Given to the text blocks so that their copying goes through copyToClipboard, with the text
    // and the notice.
    const auto copy = [this](const QString &text, const QString &notice) { copyToClipboard(text, notice); };
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(detailHeading(u"Prompt 預覽結果"_qs, 16, QFont::DemiBold), 1);
    QPushButton *copyFinal = core::makeTextButton(l.copyFinalPrompt(), this, u"content_copy"_qs);
    copyFinal->setObjectName(u"aiCopyFinalPromptButton"_qs);
    // The handler keeps its own copy of the prompt, because `preview` refers to an object in the
    // state that may be replaced or cleared before the click.
    const QString finalPrompt = preview.finalUserPrompt;
    connect(copyFinal, &QPushButton::clicked, this,
            [this, finalPrompt] { copyToClipboard(finalPrompt, u"已複製 Final User Prompt"_qs); });
    top->addWidget(copyFinal);
    column->addLayout(top);
    column->addWidget(makeKeyValueTile(u"群組 ID"_qs, QString::number(preview.groupId), this, u"aiPreviewGroupId"_qs));
    column->addWidget(makeKeyValueTile(u"手動 Prompt"_qs, preview.manualPromptEnabled ? u"啟用"_qs : u"停用"_qs, this));
    column->addWidget(makeKeyValueTile(u"生成目標"_qs, preview.goal, this, u"aiPreviewGoal"_qs));
    column->addWidget(makeTextBlock(u"System Prompt"_qs, preview.systemPrompt, copy, this, u"aiPreviewSystem"_qs));
    // The trimmed text only decides whether the placeholder is shown. A trigger with content
    // appears untrimmed, with its own spacing.
    const QString trigger = preview.triggerMessage.value_or(QString()).trimmed();
    column->addWidget(makeTextBlock(u"Trigger Message"_qs,
                                    trigger.isEmpty() ? u"(無)"_qs : preview.triggerMessage.value_or(QString()), copy,
                                    this, u"aiPreviewTrigger"_qs));
    column->addWidget(
        makeTextBlock(u"Final User Prompt"_qs, preview.finalUserPrompt, copy, this, u"aiPreviewFinal"_qs));
    column->addWidget(detailHeading(u"Context Messages"_qs, 14, QFont::DemiBold));
    if (preview.contextMessages.isEmpty()) {
        QLabel *none = makeMonitorLabel(l.noContextMessagesYet(), 13, QFont::Normal);
        none->setObjectName(u"aiPreviewNoContext"_qs);
        column->addWidget(none);
    }
    for (int i = 0; i < preview.contextMessages.size(); ++i) {
        // Counted from 1 for the visible number, the object names and the copy notice, while the
        // list is read from 0: the first message is aiPreviewContext_1.
        const QString number = QString::number(i + 1);
        const QString message = preview.contextMessages.at(i);
        auto *row = new QHBoxLayout;
        QLabel *index = makeMonitorLabel(number + u"."_qs, 13, QFont::Normal, QColor(), false);
        // A fixed width for the numbers makes the messages start at the same left edge, whether
        // the number has one digit or two.
        index->setFixedWidth(28);
        row->addWidget(index, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        QLabel *text = makeMonitorLabel(message, 13, QFont::Normal);
        text->setObjectName(u"aiPreviewContext_"_qs + number);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(text);
        QPushButton *copyOne = core::makeTextButton(u"複製"_qs, this, u"content_copy"_qs);
        copyOne->setObjectName(u"aiPreviewContextCopy_"_qs + number);
        connect(copyOne, &QPushButton::clicked, this,
                [this, message, number] { copyToClipboard(message, u"已複製第 "_qs + number + u" 則上下文訊息"_qs); });
        texts->addWidget(copyOne, 0, Qt::AlignRight);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    QWidget *card = makeSectionCard(inner, this);
    card->setObjectName(u"aiPromptPreviewCard"_qs);
    return card;
}

QWidget *TGGroupMonitorPage::buildSimulationResultCard(const api::GroupAiSimulationResponseDTO &result)
{
    const auto copy = [this](const QString &text, const QString &notice) { copyToClipboard(text, notice); };
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(detailHeading(u"AI 模擬結果"_qs, 16, QFont::DemiBold), 1);
    // A missing, empty or whitespace-only reply counts as no text: the placeholder is shown and
    // the copy button in the header is left out. Otherwise the reply is shown and copied
    // untrimmed, and the handler holds its own copy of it.
    const QString generated = result.generatedMessage.value_or(QString());
    const bool hasText = !generated.trimmed().isEmpty();
    if (hasText) {
        QPushButton *copyResult = core::makeTextButton(l10n::catalogue().copyResult(), this, u"content_copy"_qs);
        copyResult->setObjectName(u"aiCopyResultButton"_qs);
        connect(copyResult, &QPushButton::clicked, this,
                [this, generated] { copyToClipboard(generated, u"已複製 AI 模擬結果"_qs); });
        top->addWidget(copyResult);
    }
    column->addLayout(top);
    column->addWidget(makeKeyValueTile(u"群組 ID"_qs, QString::number(result.groupId), this));
    column->addWidget(makeTextBlock(u"Generated Message"_qs, hasText ? generated : u"(後端未返回生成內容)"_qs, copy,
                                    this, u"aiGenerated"_qs));
    QWidget *card = makeSectionCard(inner, this);
    card->setObjectName(u"aiSimulationResultCard"_qs);
    return card;
}

} // namespace porlu::features::admin
