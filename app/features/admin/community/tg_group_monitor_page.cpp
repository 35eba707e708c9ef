/*
 * Draws an admin page that lists monitored Telegram groups under a routing diagnosis and switches
 * to a detail view once a group is selected. The data lives in a state object; the page holds
 * widgets, the auto-refresh switch and its timer. User actions call the state, the state answers
 * with signals, and the refresh functions clear small host layouts and fill them again from the
 * state's current values. The build functions run once, before the first refresh, because they
 * create the hosts and fields that the refresh functions write into. A shared syncing flag keeps
 * text changes made by code from being taken for typing.
 */
#include "features/admin/community/tg_group_monitor_page.h"

#include "features/admin/community/group_monitor_views.h"
#include "features/admin/community/tg_group_monitor_state.h"
#include "features/admin/framework/admin_page_layout.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using core::kitScheme;

namespace {

// A row the administrator taps: the whole surface runs the action.
class MonitorTapRow : public QFrame
{
public:
    // The action must be callable: the release handler runs it without a test, and an empty
    // std::function would throw there.
    explicit MonitorTapRow(std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Qt sends the release to the widget that took the press, even when the pointer has since
    // moved away. Testing the position against the row's own rectangle lets the user cancel a tap
    // by dragging off the row before letting go.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // Runs a local copy because the action can lead to the list being redrawn, which
            // clears this row together with m_onTap. The copy keeps the callable and whatever it
            // captured alive until the call is over, and the return follows at once so that no
            // member is touched afterwards.
            const auto action = m_onTap;
            action();
            return;
        }
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

// The line has no parent yet; it gets one when the caller adds it to a layout that belongs to a
// widget.
QFrame *monitorDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    core::setOutlineRule(line);
    return line;
}

// Reserves a fixed place in a column. A refresh can empty and refill the returned layout without
// disturbing its neighbours or working out an insert position. Margins and spacing are zero, so
// the contents alone decide how much room it takes.
QVBoxLayout *monitorHost(QVBoxLayout *parentLayout)
{
    auto *host = new QVBoxLayout;
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    parentLayout->addLayout(host);
    return host;
}

} // namespace

// Turns the drafts of the settings form into an edit request that carries just the fields that
// apply. With reply mode ACTIVE, threshold 20, interval 5, personality CUSTOM and prompt "  hi  ",
// the request holds all five, the prompt as "hi". Switch the mode away from ACTIVE and the
// threshold and interval stay out; switch the personality away from CUSTOM and the prompt stays
// out, although the drafts still hold them.
api::GroupEditRequest groupSettingsRequest(const GroupAiDrafts &drafts)
{
    api::GroupEditRequest request;
    if (drafts.replyMode)
        request.replyMode = api::GroupEditRequestReplyModeEnum::fromWireText(*drafts.replyMode);
    // An unset optional compares unequal to any value, so a draft without a reply mode counts as
    // not active and no separate test is needed.
    const bool active = drafts.replyMode == u"ACTIVE"_qs;
    if (active) {
        request.messageCountThreshold = drafts.messageCountThreshold;
        request.minIntervalMinutes = drafts.minIntervalMinutes;
    }
    if (drafts.personality)
        request.personality = api::GroupEditRequestPersonalityEnum::fromWireText(*drafts.personality);
    // A prompt made of spaces alone trims to nothing and leaves the field unset, so the request
    // does not carry an empty prompt.
    const QString prompt = drafts.customPrompt.trimmed();
    if (drafts.personality == u"CUSTOM"_qs && !prompt.isEmpty())
        request.customPrompt = prompt;
    return request;
}

// The telegram service must not be null, since it is dereferenced here. The clock and the state
// are built from m_services, not from the parameter, which has been moved from by then; this
// relies on m_services being declared before both of them in the class. Without a clock in the
// services the system clock is used.
TGGroupMonitorPage::TGGroupMonitorPage(GroupMonitorServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_clock(m_services.clock ? m_services.clock : &core::KitClock::system())
    , m_state(new TGGroupMonitorState(*m_services.telegram, m_services.now, this))
{
    setObjectName(u"tgGroupMonitorPage"_qs);
    // The narrower signals redraw one part of the page, while changed redraws all of it. The slots
    // write into widgets that the build functions below create, so the state must not emit before
    // those have run; that is one reason to start the loads later, from the timer.
    connect(m_state, &TGGroupMonitorState::groupsChanged, this, &TGGroupMonitorPage::refreshList);
    connect(m_state, &TGGroupMonitorState::routingChanged, this, &TGGroupMonitorPage::refreshRouting);
    connect(m_state, &TGGroupMonitorState::groupOpened, this, &TGGroupMonitorPage::resetAiForOpenedGroup);
    connect(m_state, &TGGroupMonitorState::changed, this, &TGGroupMonitorPage::refreshAll);
    connect(m_state, &TGGroupMonitorState::settingsChanged, this, &TGGroupMonitorPage::refreshAi);
    // New AI results touch two places, the settings area and the results area, so both are
    // redrawn.
    connect(m_state, &TGGroupMonitorState::aiResultsChanged, this, [this] {
        refreshAi();
        refreshAiResults();
    });
    m_views = new QStackedWidget;
    m_views->setObjectName(u"groupMonitorViews"_qs);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new AdminPageLayout(m_views, pageTitle(), this));
    // The list view is added to m_views, which therefore has to exist by now. refreshAll comes
    // after both build calls because it fills hosts and labels from the two views.
    buildListView();
    buildDetailView();
    followWidth();
    refreshAll();
    // After the first frame: the list and the diagnosis side by side.
    QTimer::singleShot(0, this, [this] {
        loadGroups();
        loadRoutingStatus();
    });
}

TGGroupMonitorPage::~TGGroupMonitorPage() = default;

QString TGGroupMonitorPage::pageTitle() const
{
    return l10n::catalogue().adminPageTgGroupMonitor();
}

// Uses the clock function from the services when there is one and local system time otherwise. The
// state receives the same function, so with one supplied the page and the state agree on the time,
// for instance when the age of the list is worked out.
QDateTime TGGroupMonitorPage::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

// This getter and those below read straight from m_state; the page keeps no second copy that could
// go stale. The result is a reference, so copy it before doing anything that may change the state.
const QList<api::MonitoredGroupDTO> &TGGroupMonitorPage::groups() const
{
    return m_state->groups();
}

const QList<api::MonitoredGroupDTO> &TGGroupMonitorPage::filteredGroups() const
{
    return m_state->filteredGroups();
}

const std::optional<api::MonitoredGroupDTO> &TGGroupMonitorPage::selectedGroup() const
{
    return m_state->selectedGroup();
}

const std::optional<api::TelegramGroupRoutingStatusDTO> &TGGroupMonitorPage::routingStatus() const
{
    return m_state->routingStatus();
}

const QList<api::GroupMessageDTO> &TGGroupMonitorPage::messages() const
{
    return m_state->messages();
}

const std::optional<api::GroupAiPromptPreviewDTO> &TGGroupMonitorPage::promptPreview() const
{
    return m_state->promptPreview();
}

const std::optional<api::GroupAiSimulationResponseDTO> &TGGroupMonitorPage::simulationResult() const
{
    return m_state->simulationResult();
}

bool TGGroupMonitorPage::isLoadingGroups() const
{
    return m_state->isLoadingGroups();
}

bool TGGroupMonitorPage::isLoadingRouting() const
{
    return m_state->isLoadingRouting();
}

bool TGGroupMonitorPage::isLoadingDetail() const
{
    return m_state->isLoadingDetail();
}

bool TGGroupMonitorPage::isBusy() const
{
    return m_state->isBusy();
}

bool TGGroupMonitorPage::isOpen(qint64 groupId) const
{
    return m_state->isOpen(groupId);
}

QStringList TGGroupMonitorPage::groupTypes() const
{
    return m_state->groupTypes();
}

void TGGroupMonitorPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

// The breakpoint looks at the width of the top-level window, not of the page, so a side bar next
// to the page does not shift it. A window 601 wide gives a top padding of 20, one 600 wide gives
// 14; the other three sides stay at 16.
void TGGroupMonitorPage::followWidth()
{
    // 600 itself is narrow.
    const int top = window()->width() > 600 ? 20 : 14;
    const QMargins padding(16, top, 16, 16);
    // The columns are tested one by one, so this also works while a view has not been built yet.
    if (m_listColumn)
        m_listColumn->setContentsMargins(padding);
    if (m_detailColumn)
        m_detailColumn->setContentsMargins(padding);
}

void TGGroupMonitorPage::showNotice(const QString &text)
{
    core::AppToast::success(this, text);
}

void TGGroupMonitorPage::copyToClipboard(const QString &text, const QString &notice)
{
    QGuiApplication::clipboard()->setText(text);
    showNotice(notice);
}

// ---- loading the list ----------------------------------------------------------------------------------------

void TGGroupMonitorPage::loadGroups()
{
    m_state->loadGroups();
}

// Resets the search text and the other filters in one step. The type box is not touched here:
// refreshQueryBar sets it from the state when the list is redrawn.
void TGGroupMonitorPage::clearGroupFilters()
{
    // Clearing the field emits textChanged. With the flag up that handler does nothing, so the
    // state hears of the reset once, through clearFilters, and not first through setSearchText.
    m_syncing = true;
    m_groupSearch->clear();
    // The flag is a plain bool, not a counter, and refreshQueryBar also raises and lowers it. It
    // is lowered before the state is called so that the two uses do not overlap.
    m_syncing = false;
    m_state->clearFilters();
}

// Can be called repeatedly with the same value: the old timer goes first, so at most one exists,
// and switching on again starts a full new interval.
void TGGroupMonitorPage::setAutoRefresh(bool on)
{
    m_autoRefreshEnabled = on;
    delete m_autoRefreshTimer;
    // The pointer is reset because autoRefreshTick and the next call here both look at it.
    m_autoRefreshTimer = nullptr;
    if (on) {
        // The timer comes from m_clock, so a clock passed in through the services also drives the
        // automatic refresh.
        m_autoRefreshTimer = m_clock->createTimer(this);
        connect(m_autoRefreshTimer, &core::KitTimer::timeout, this, &TGGroupMonitorPage::autoRefreshTick);
        m_autoRefreshTimer->start(kAutoRefreshMs);
    }
    // Writes the stored switch back to the chip, which keeps its checked look and icon right even
    // when the call did not come from a click on it.
    refreshQueryBar();
}

// Starts the next interval before loading, so it counts from this tick and does not depend on how
// the load turns out. The tick asks for the group list and leaves the routing diagnosis as it is.
void TGGroupMonitorPage::autoRefreshTick()
{
    if (m_autoRefreshTimer)
        m_autoRefreshTimer->start(kAutoRefreshMs);
    loadGroups();
}

void TGGroupMonitorPage::loadRoutingStatus()
{
    m_state->loadRoutingStatus();
}

// ---- the list view ------------------------------------------------------------------------------------------

void TGGroupMonitorPage::buildListView()
{
    // The frame built here stays for the life of the page. Its empty hosts are filled by
    // refreshList and refreshRouting, so new data does not rebuild the scroll area.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"groupMonitorListView"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    m_listColumn = new QVBoxLayout(content);
    m_listColumn->setSpacing(12);
    m_summaryHost = monitorHost(m_listColumn);
    m_routingHost = monitorHost(m_listColumn);
    // The query bar is added directly, not through a host that gets cleared. Its search field
    // therefore survives the redraws around it and keeps the typed text, the cursor and the focus
    // while results change.
    m_listColumn->addWidget(buildQueryBar());

    auto *metrics = new QWidget;
    auto *metricsRow = new QHBoxLayout(metrics);
    metricsRow->setContentsMargins(0, 0, 0, 0);
    m_metricsHost = new QVBoxLayout;
    metricsRow->addLayout(m_metricsHost);
    // The stretch takes the spare width, so the metric cards stay together at the left on a wide
    // window.
    metricsRow->addStretch(1);
    auto *metricsScroll = new QScrollArea;
    metricsScroll->setFrameShape(QFrame::NoFrame);
    metricsScroll->setWidgetResizable(true);
    // With a fixed height and no vertical bar, the metrics strip scrolls sideways when the cards
    // are wider than the window.
    metricsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    metricsScroll->setWidget(metrics);
    metricsScroll->setFixedHeight(110);
    m_listColumn->addWidget(metricsScroll);

    auto *panel = new QWidget;
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(makeMonitorLabel(u"Monitored group list"_qs, 15, QFont::DemiBold), 1);
    m_groupCount = makeMonitorLabel(QString(), 13, QFont::Normal, kitScheme(this).onSurfaceVariant, false);
    m_groupCount->setObjectName(u"groupMonitorListCount"_qs);
    header->addWidget(m_groupCount);
    panelColumn->addLayout(header);
    panelColumn->addWidget(monitorDivider());
    m_groupRowsHost = monitorHost(panelColumn);
    QWidget *panelCard = makeSectionCard(panel, this);
    panelCard->setObjectName(u"groupMonitorListPanel"_qs);
    m_listColumn->addWidget(panelCard);
    // Pushes the content to the top when the list is shorter than the view; otherwise the panels
    // would be spread over the spare height.
    m_listColumn->addStretch(1);
    scroll->setWidget(content);
    // refreshList compares nothing by index; it switches the stack by this pointer, so it must be
    // set before the first refresh.
    m_listView = scroll;
    m_views->addWidget(m_listView);
}

// Creates the search field, type box and buttons that refreshQueryBar later reads and updates, so
// it has to run before the first refresh. The returned card has yet to be placed in a layout by
// the caller.
QWidget *TGGroupMonitorPage::buildQueryBar()
{
    const auto &l = l10n::catalogue();
    auto *bar = new QWidget;
    auto *flow = new core::FlowLayout(bar, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);

    auto *searchBox = new QWidget;
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(2);
    m_groupSearch = new QLineEdit;
    m_groupSearch->setObjectName(u"groupMonitorSearchField"_qs);
    m_groupSearch->setPlaceholderText(u"Search"_qs);
    m_groupSearch->setToolTip(core::plainToolTip(l.groupNameId()));
    m_groupSearch->setAccessibleName(l.groupNameId());
    m_groupSearch->addAction(core::kitIcon(u"search"_qs, kitScheme(this).onSurfaceVariant, 18),
                             QLineEdit::LeadingPosition);
    searchRow->addWidget(m_groupSearch, 1);
    auto *clear = new QToolButton;
    clear->setObjectName(u"groupMonitorSearchClear"_qs);
    clear->setIcon(core::kitIcon(u"clear"_qs, kitScheme(this).onSurfaceVariant, 18));
    clear->setToolTip(core::plainToolTip(l.clearKeyword2()));
    clear->setAccessibleName(l.clearKeyword2());
    clear->setAutoRaise(true);
    m_groupSearchClear = clear;
    searchRow->addWidget(clear);
    searchBox->setFixedWidth(240);
    // Text set by code while the flag is up is ignored; typing goes on to the state, which owns
    // the filter.
    connect(m_groupSearch, &QLineEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_state->setSearchText(m_groupSearch->text());
    });
    // This clears without raising m_syncing, so textChanged fires and the state drops the search
    // text as if the user had deleted it. The type filter stays, unlike with the larger clear
    // button below, which goes through clearGroupFilters.
    connect(clear, &QToolButton::clicked, this, [this] { m_groupSearch->clear(); });
    flow->addWidget(searchBox);

    m_groupType = new QComboBox;
    m_groupType->setObjectName(u"groupMonitorTypeField"_qs);
    m_groupType->setToolTip(core::plainToolTip(l.groupType()));
    m_groupType->setAccessibleName(l.groupType());
    m_groupType->setFixedWidth(180);
    // QComboBox emits activated for a choice by the user and not for changes made by code.
    // refreshQueryBar can therefore empty and refill the box without setting a type filter by
    // accident.
    connect(m_groupType, &QComboBox::activated, this,
            [this](int index) { m_state->setGroupType(m_groupType->itemText(index)); });
    flow->addWidget(m_groupType);

    m_refreshButton = core::makeOutlinedButton(l.refresh(), this, u"refresh"_qs);
    m_refreshButton->setObjectName(u"groupMonitorRefreshButton"_qs);
    connect(m_refreshButton, &QPushButton::clicked, this, &TGGroupMonitorPage::loadGroups);
    flow->addWidget(m_refreshButton);

    m_clearButton = core::makeTextButton(l.clear(), this, u"filter_alt_off"_qs);
    m_clearButton->setObjectName(u"groupMonitorClearButton"_qs);
    connect(m_clearButton, &QPushButton::clicked, this, &TGGroupMonitorPage::clearGroupFilters);
    flow->addWidget(m_clearButton);

    m_autoRefreshChip = core::makeOutlinedButton(l.thirtySAutoRefresh(), this, u"sync_problem"_qs);
    m_autoRefreshChip->setObjectName(u"groupMonitorAutoRefreshChip"_qs);
    m_autoRefreshChip->setCheckable(true);
    core::setButtonSegment(m_autoRefreshChip);
    // Listens to clicked and not to toggled, because refreshQueryBar calls setChecked. With
    // toggled, that call could lead back into setAutoRefresh, which ends by refreshing the bar
    // again.
    connect(m_autoRefreshChip, &QPushButton::clicked, this, [this](bool checked) { setAutoRefresh(checked); });
    flow->addWidget(m_autoRefreshChip);

    auto *age = new QWidget;
    m_listAgeHost = new QVBoxLayout(age);
    m_listAgeHost->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(age);
    QWidget *card = makeSectionCard(bar, this);
    card->setObjectName(u"groupMonitorQueryBar"_qs);
    return card;
}

void TGGroupMonitorPage::refreshAll()
{
    refreshList();
    refreshRouting();
    refreshHeader();
    refreshActivity();
    refreshActiveUsers();
    refreshMessages();
    refreshAi();
    refreshAiResults();
}

void TGGroupMonitorPage::refreshList()
{
    // Which view is visible follows from the state alone: a selected group shows the detail view,
    // no selection shows the list. Opening or closing a group has to reach this function for the
    // view to change.
    m_views->setCurrentWidget(m_state->selectedGroup() ? m_detailView : m_listView);
    const QList<api::MonitoredGroupDTO> &filteredGroups = m_state->filteredGroups();
    clearMonitorLayout(m_summaryHost);
    // Shown groups over loaded groups: with a filter that lets 3 of 12 through, the chip reads
    // 3/12.
    const QString summary =
        QString::number(filteredGroups.size()) + u"/"_qs + QString::number(m_state->groups().size());
    auto *summaryRow = new QHBoxLayout;
    summaryRow->addWidget(makeInfoChip(u"Groups"_qs, summary, this, u"groupMonitorSummaryChip"_qs));
    summaryRow->addStretch(1);
    m_summaryHost->addLayout(summaryRow);

    clearMonitorLayout(m_metricsHost);
    // Adds up the groups that pass the filter, so the card changes with the search. Two shown
    // groups with 5 and 7 buffered messages give 12.
    qint64 buffered = 0;
    for (const api::MonitoredGroupDTO &group : filteredGroups)
        buffered += group.bufferedMessageCount;
    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    // The two rates are taken from the state's activity stats and are not summed over the shown
    // groups. They read 0 as long as there are no stats.
    const std::optional<api::GroupActivityStatsDTO> &stats = m_state->activityStats();
    const qint64 perMinute = stats ? stats->messagesPerMinute : 0;
    const qint64 perHour = stats ? stats->messagesPerHour : 0;
    cards->addWidget(makeMetricCard(u"Groups"_qs, QString::number(filteredGroups.size()), u"groups"_qs,
                                    MonitorColours::blue(), this, u"groupMonitorMetricGroups"_qs));
    cards->addWidget(makeMetricCard(u"緩衝訊息"_qs, QString::number(buffered), u"forum_outlined"_qs,
                                    MonitorColours::orange(), this, u"groupMonitorMetricBuffered"_qs));
    cards->addWidget(makeMetricCard(u"每分鐘"_qs, QString::number(perMinute), u"flash_on"_qs, MonitorColours::green(),
                                    this, u"groupMonitorMetricPerMinute"_qs));
    cards->addWidget(makeMetricCard(u"每小時"_qs, QString::number(perHour), u"insights"_qs, MonitorColours::purple(),
                                    this, u"groupMonitorMetricPerHour"_qs));
    m_metricsHost->addLayout(cards);
    refreshQueryBar();
    refreshGroupRows();
}

void TGGroupMonitorPage::refreshQueryBar()
{
    // Marks what follows as a change made by code. The flag is lowered again as soon as the type
    // box has been refilled.
    m_syncing = true;
    const QStringList types = groupTypes();
    // With no type filter set, the box shows All.
    const QString chosen = m_state->groupType().value_or(u"All"_qs);
    QStringList shown = types;
    if (!shown.contains(chosen))
        shown.append(chosen); // a type the last reload no longer lists stays chosen
    m_groupType->clear();
    m_groupType->addItems(shown);
    // The index cannot be -1, because a missing type was appended just above. With the types All
    // and GROUP and CHANNEL chosen, the box lists three entries and selects index 2.
    m_groupType->setCurrentIndex(int(shown.indexOf(chosen)));
    m_syncing = false;
    // The text is trimmed for this test, so a field holding nothing but spaces shows no clear
    // button.
    m_groupSearchClear->setVisible(!m_groupSearch->text().trimmed().isEmpty());
    m_refreshButton->setEnabled(!m_state->isLoadingGroups());
    m_clearButton->setEnabled(m_state->isFiltered());
    m_autoRefreshChip->setChecked(m_autoRefreshEnabled);
    m_autoRefreshChip->setIcon(
        core::kitIcon(m_autoRefreshEnabled ? u"sync"_qs : u"sync_problem"_qs, kitScheme(this).primary, 18));
    // The age is worked out at this moment and does not advance by itself; it moves on when
    // something refreshes the bar again.
    clearMonitorLayout(m_listAgeHost);
    m_listAgeHost->addWidget(makeInfoChip(u"List"_qs, relativeTimeText(m_state->groupsUpdatedAt(), now()), this,
                                          u"groupMonitorListAgeChip"_qs));
}

void TGGroupMonitorPage::refreshGroupRows()
{
    clearMonitorLayout(m_groupRowsHost);
    const QList<api::MonitoredGroupDTO> &filteredGroups = m_state->filteredGroups();
    // Written before the early return below, so the number is also brought up to date when a
    // loading, error or empty view replaces the rows.
    m_groupCount->setText(QString::number(filteredGroups.size()) + u" 筆"_qs);
    // A widget returned here stands in for the rows while loading, after an error or with nothing
    // to list. Null means that the rows are to be drawn.
    if (QWidget *state =
            makeMonitorStateView(m_state->isLoadingGroups(), m_state->groupsError(), filteredGroups.isEmpty(),
                                 l10n::catalogue().noGroupsAvailable(), u"groupMonitorList"_qs)) {
        m_groupRowsHost->addWidget(state);
        return;
    }
    for (int i = 0; i < filteredGroups.size(); ++i) {
        // Dividers go between rows, not around them: three rows get two dividers, none above the
        // first or below the last.
        if (i > 0)
            m_groupRowsHost->addWidget(monitorDivider());
        m_groupRowsHost->addWidget(buildGroupRow(filteredGroups.at(i)));
    }
}

// Builds one row afresh on every redraw. The group's id is part of the object names, which keeps
// the rows and their parts distinguishable in the widget tree.
QWidget *TGGroupMonitorPage::buildGroupRow(const api::MonitoredGroupDTO &group)
{
    const auto &scheme = kitScheme(this);
    const QString id = QString::number(group.groupId);
    // The lambda captures the group by value. The parameter refers to an entry in the state's
    // list, which a reload may replace while the row is still on screen.
    auto *row = new MonitorTapRow([this, group] { selectGroup(group); });
    row->setObjectName(u"groupMonitorRow_"_qs + id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(12);
    auto *badge = new core::IconDisc(u"forum_outlined"_qs, 36, 20, scheme.primaryContainer, scheme.onPrimaryContainer);
    line->addWidget(badge, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *title = new core::ElidedLabel(monitoredGroupTitle(group), 1);
    title->setObjectName(u"groupMonitorRowTitle_"_qs + id);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addWidget(new core::ElidedLabel(u"ID: "_qs + id + u"  類型: "_qs + group.groupType, 1));
    auto *chips = new QWidget;
    auto *chipsFlow = new core::FlowLayout(chips, 8, 4, false);
    chipsFlow->setContentsMargins(0, 0, 0, 0);
    chipsFlow->addWidget(makeMonitorLabel(u"最近: "_qs + fmtDateTime(group.lastMessageAt), 12, QFont::Normal,
                                          scheme.onSurfaceVariant, false));
    // The label is worked out once and used twice, for the dot and for the background of the
    // message count, so the two cannot disagree even if the time crosses a limit while the row is
    // being built.
    const QString health = groupHealthLabel(group, now());
    QWidget *dot = makeStatusDotLabel(health, this);
    dot->setObjectName(u"groupMonitorRowHealth_"_qs + id);
    dot->setAccessibleName(health);
    chipsFlow->addWidget(dot);
    chipsFlow->addWidget(makeBooleanChip(u"AI"_qs, group.aiChatEnabled, this, u"groupMonitorRowAi_"_qs + id));
    chipsFlow->addWidget(makeBooleanChip(l10n::catalogue().manualPrompt(), group.aiManualPromptEnabled, this));
    column->addWidget(chips);
    line->addLayout(column, 1);
    auto *count = core::makeTextLabel(QString::number(group.bufferedMessageCount));
    count->setObjectName(u"groupMonitorRowBuffered_"_qs + id);
    count->setStyleSheet(u"QLabel { color: white; font-weight: 600; background: %1; border-radius: 10px;"
                         " padding: 2px 10px; }"_qs.arg(core::cssColor(groupHealthColour(health))));
    line->addWidget(count, 0, Qt::AlignVCenter);
    return row;
}

// ---- the routing diagnosis ----------------------------------------------------------------------------------

void TGGroupMonitorPage::refreshRouting()
{
    // Discards the whole panel and builds a new one, refresh button included. Status, error and
    // loading are read separately, so an error line can appear together with a status the state
    // still holds.
    clearMonitorLayout(m_routingHost);
    const auto &scheme = kitScheme(this);
    const std::optional<api::TelegramGroupRoutingStatusDTO> &routingStatus = m_state->routingStatus();
    const std::optional<QString> &routingError = m_state->routingError();
    const bool loadingRouting = m_state->isLoadingRouting();
    // Either sign is enough for the error look: healthy being false, or at least one entry in the
    // problem list. Without a status there is no problem to show, and the panel keeps its normal
    // border and icon.
    const bool problem = routingStatus && (routingStatus->healthy == false || !routingStatus->problems.isEmpty());
    auto *box = new core::RoundedPanel(
        Qt::transparent, problem ? core::withOpacity(scheme.error, 0.65) : core::withOpacity(scheme.primary, 0.35), 12);
    box->setObjectName(u"routingStatusPanel"_qs);
    // Stores the verdict as a dynamic Qt property, so it can be read from the widget without
    // comparing colours.
    box->setProperty("problem", problem);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(
        new core::IconLabel(problem ? u"report_problem"_qs : u"hub"_qs, 24, problem ? scheme.error : scheme.primary), 0,
        Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->addWidget(makeMonitorLabel(u"Telegram routing 診斷"_qs, 15, QFont::Bold));
    titles->addWidget(makeMonitorLabel(u"確認 TELEGRAM_CHANNEL_ID 指向營運通知群，不是公開社群。"_qs, 12, QFont::Normal,
                                       scheme.onSurfaceVariant));
    header->addLayout(titles, 1);
    // The starting text means "not checked" and stays when there is neither an error nor a
    // verdict. The error is tested first, so a failed load is reported even if an earlier status
    // says healthy.
    QString healthText = u"未檢查"_qs;
    QColor healthColour = MonitorColours::green();
    if (routingError) {
        healthText = u"載入失敗"_qs;
        healthColour = scheme.error;
    } else if (routingStatus && routingStatus->healthy == true) {
        healthText = u"HEALTHY"_qs;
    } else if (routingStatus && routingStatus->healthy == false) {
        healthText = u"需處理"_qs;
        healthColour = scheme.error;
    }
    header->addWidget(makeTintedChip(healthText, healthColour, this, u"routingHealthChip"_qs), 0, Qt::AlignTop);
    auto *refresh = new QToolButton;
    refresh->setObjectName(u"routingRefreshButton"_qs);
    refresh->setToolTip(core::plainToolTip(u"重新整理"_qs));
    refresh->setAccessibleName(u"重新整理"_qs);
    refresh->setAutoRaise(true);
    refresh->setEnabled(!loadingRouting);
    // While loading, the button is disabled and a spinner, added as its child, takes the place of
    // the icon. Nothing has to undo this: the next redraw makes a new button. The fixed size below
    // keeps the header from shifting between the two looks.
    if (loadingRouting) {
        auto *ring = new core::ProgressSpinner(18, 2, refresh);
        ring->move(3, 3);
    } else {
        refresh->setIcon(core::kitIcon(u"refresh"_qs, scheme.primary, 20));
    }
    refresh->setFixedSize(26, 26);
    connect(refresh, &QToolButton::clicked, this, &TGGroupMonitorPage::loadRoutingStatus);
    header->addWidget(refresh, 0, Qt::AlignTop);
    column->addLayout(header);

    if (routingError) {
        QLabel *error = makeMonitorLabel(*routingError, 13, QFont::Normal, scheme.error);
        error->setObjectName(u"routingStatusError"_qs);
        column->addWidget(error);
    }
    if (routingStatus) {
        const api::TelegramGroupRoutingStatusDTO &status = *routingStatus;
        auto *chips = new QWidget;
        auto *chipsFlow = new core::FlowLayout(chips, 8, 8, false);
        chipsFlow->setContentsMargins(0, 0, 0, 0);
        chipsFlow->addWidget(makeInfoChip(u"TELEGRAM_CHANNEL_ID"_qs, status.telegramChannelId.value_or(u"-"_qs), this,
                                          u"routingChannelChip"_qs));
        const QString resolved =
            status.telegramChannelGroupId ? QString::number(*status.telegramChannelGroupId) : u"-"_qs;
        chipsFlow->addWidget(makeInfoChip(u"解析群 ID"_qs, resolved, this, u"routingResolvedChip"_qs));
        // Prefers the check time given in the status itself, then the time the state recorded for
        // its last routing update. If both are missing the value stays empty and fmtDateTime is
        // handed an empty optional.
        const std::optional<api::WireDateTime> checked =
            status.checkedAt ? status.checkedAt
                             : (m_state->routingUpdatedAt()
                                    ? std::optional(api::WireDateTime::fromQDateTime(*m_state->routingUpdatedAt()))
                                    : std::nullopt);
        chipsFlow->addWidget(makeInfoChip(u"檢查時間"_qs, fmtDateTime(checked), this, u"routingCheckedChip"_qs));
        column->addWidget(chips);
        // The target is a single optional group. Wrapping it in a list of none or one lets it use
        // the same section builder as the two real lists, including the text for the empty case.
        QList<api::MonitoredGroupDTO> target;
        if (status.notificationTarget)
            target.append(*status.notificationTarget);
        column->addWidget(buildRoutingGroupSection(u"target"_qs, u"通知目標"_qs, u"此群組會收到系統營運通知"_qs, target,
                                                   u"尚未找到 TELEGRAM_CHANNEL_ID 對應群組"_qs, true));
        column->addWidget(buildRoutingGroupSection(
            u"operations"_qs, u"營運通知群"_qs, u"應包含 PorluNotify / OPERATIONS_NOTIFICATION"_qs,
            status.operationsNotificationGroups, u"沒有標記為營運通知的群組"_qs, false));
        column->addWidget(
            buildRoutingGroupSection(u"public"_qs, u"公開社群"_qs, u"公開社群不應作為 TELEGRAM_CHANNEL_ID 通知目標"_qs,
                                     status.publicCommunityGroups, u"沒有標記為公開社群的群組"_qs, false));
        if (!status.problems.isEmpty() || !status.warnings.isEmpty() || !status.checksPassed.isEmpty()) {
            // An empty code list yields null, which must not be added to the layout, hence the
            // test at each call. One problem, no warnings and two passed checks give two rows:
            // problems, then passed.
            if (QWidget *row =
                    buildRoutingCodeChips(u"problems"_qs, u"Hard problems"_qs, status.problems, scheme.error))
                column->addWidget(row);
            if (QWidget *row =
                    buildRoutingCodeChips(u"warnings"_qs, u"Warnings"_qs, status.warnings, MonitorColours::orange()))
                column->addWidget(row);
            if (QWidget *row = buildRoutingCodeChips(u"passed"_qs, u"Checks passed"_qs, status.checksPassed,
                                                     MonitorColours::green()))
                column->addWidget(row);
        }
    }
    m_routingHost->addWidget(makeSectionCard(box, this, 0));
}

// Shared by the target, operations and public sections. The key goes into the object names, and
// emphasised picks the stronger tint used for the target.
QWidget *TGGroupMonitorPage::buildRoutingGroupSection(const QString &key, const QString &title,
                                                      const QString &description,
                                                      const QList<api::MonitoredGroupDTO> &groups,
                                                      const QString &emptyText, bool emphasised)
{
    const auto &scheme = kitScheme(this);
    auto *section = new core::RoundedPanel(
        emphasised ? core::withOpacity(scheme.primaryContainer, 0.22)
                   : core::withOpacity(scheme.surfaceContainerHighest, 0.35),
        emphasised ? core::withOpacity(scheme.primary, 0.45) : core::withOpacity(scheme.outline, 0.25), 10);
    section->setObjectName(u"routingSection_"_qs + key);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    column->addWidget(makeMonitorLabel(title, 14, QFont::Bold));
    column->addWidget(makeMonitorLabel(description, 12, QFont::Normal, scheme.onSurfaceVariant));
    // A section without groups stays on the page and says so in the error colour. Returning here
    // avoids adding a card area with nothing in it.
    if (groups.isEmpty()) {
        QLabel *empty = makeMonitorLabel(emptyText, 13, QFont::Normal, scheme.error);
        empty->setObjectName(u"routingSectionEmpty_"_qs + key);
        column->addWidget(empty);
        return section;
    }
    auto *cards = new QWidget;
    auto *flow = new core::FlowLayout(cards, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const api::MonitoredGroupDTO &group : groups)
        flow->addWidget(buildRoutingGroupCard(group));
    column->addWidget(cards);
    return section;
}

// The object names hold the group id alone. A group that is both the target and in another list
// gets two cards with the same names, so look a card up beneath its routingSection_ widget to tell
// them apart.
QWidget *TGGroupMonitorPage::buildRoutingGroupCard(const api::MonitoredGroupDTO &group)
{
    const QString id = QString::number(group.groupId);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel *title = makeMonitorLabel(monitoredGroupTitle(group, true), 14, QFont::Bold);
    title->setObjectName(u"routingGroupCardTitle_"_qs + id);
    column->addWidget(title);
    // Two fixed lines: a wrapping line inside a wrapping row of cards does not tell its height.
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(makeInfoChip(u"ID"_qs, id, this));
    // Known purposes are swapped for their display words. Any other value falls through the chain
    // and appears as its raw wire text, so a purpose added later is still visible here.
    QString purpose = group.groupPurpose.wireText();
    if (purpose == u"OPERATIONS_NOTIFICATION")
        purpose = u"營運通知"_qs;
    else if (purpose == u"PUBLIC_COMMUNITY")
        purpose = u"公開社群"_qs;
    else if (purpose == u"SELLER_COMMUNITY")
        purpose = u"賣家社群"_qs;
    else if (purpose == u"GENERAL")
        purpose = u"一般"_qs;
    first->addWidget(makeInfoChip(u"用途"_qs, purpose, this, u"routingGroupPurpose_"_qs + id));
    first->addStretch(1);
    column->addLayout(first);
    auto *second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(makeBooleanChip(u"Moderation"_qs, group.moderationEnabled, this));
    second->addWidget(makeInfoChip(u"Raid"_qs, group.raidMode.wireText(), this));
    second->addWidget(makeBooleanChip(u"Raid active"_qs, group.raidActive, this));
    second->addStretch(1);
    column->addLayout(second);
    QWidget *card = makeSectionCard(inner, this);
    card->setObjectName(u"routingGroupCard_"_qs + id);
    // At least the cards' common width, wider where its chips need it: at a fixed 340 the last chip was cut.
    card->setMinimumWidth(340);
    // With the Minimum policy the size hint is a lower bound. A card whose chips ask for 380
    // should not be squeezed below that, while one asking for 300 is held at the 340 set above.
    card->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return card;
}

// Returns null when there are no codes, so that no title stands alone; callers must test the
// result before adding it. The colour is the same for all chips of a row and tells the three kinds
// of result apart.
QWidget *TGGroupMonitorPage::buildRoutingCodeChips(const QString &key, const QString &title, const QStringList &codes,
                                                   QColor colour)
{
    if (codes.isEmpty())
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(u"routingCodes_"_qs + key);
    auto *flow = new core::FlowLayout(row, 6, 6, false);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(makeMonitorLabel(title + u":"_qs, 13, QFont::Bold, QColor(), false));
    for (const QString &code : codes)
        flow->addWidget(makeTintedChip(code, colour, this));
    return row;
}

} // namespace porlu::features::admin

#include "moc_tg_group_monitor_page.cpp"
