/*
 * Runs three admin pages: one lists jobs and starts them, one switches two entrances in and out of
 * maintenance, and one edits settings held in memory. On the first two a click opens a
 * confirmation, then a coroutine awaits the API, stores the result in members and redraws the view
 * from them. Marks for running work are set before the call and taken off after it, so the same
 * job or entrance is not called twice at once. Settings rows write straight into m_settings.
 * registerSystemTabs ties the pages to their tabs.
 */
#include "features/admin/operations/system_tabs.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/admin_page_layout.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/admin_support.h"
#include "porlu/api/api/admin_system_config_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/model/maintenance_toggle_request.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedLayout>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace porlu::features::admin {

using api::JobTypeInfo;
using api::MaintenanceStatusResponse;
using core::IconLabel;
using core::RoundedPanel;

namespace {

// Orange stands for maintenance and green for normal running on the maintenance page; their dark
// versions serve the notice text on a light theme. Blue and grey fill the run button when it is
// ready or running, and grey also colours the description on a job card.
const QColor kSystemBlue(0x21, 0x96, 0xF3);
const QColor kSystemGreen(0x4C, 0xAF, 0x50);
const QColor kSystemOrange(0xFF, 0x98, 0x00);
const QColor kSystemDarkOrange(0xE6, 0x51, 0x00);
const QColor kSystemDarkGreen(0x2E, 0x7D, 0x32);
const QColor kSystemGrey(0x9E, 0x9E, 0x9E);

// An absent text and an empty one both come out as a dash, so neither leaves a blank spot in a
// table or card.
QString systemDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : u"-"_qs;
}

QLabel *systemText(const QString &text, const core::TextStyleSpec &style, QWidget *parent, QColor colour = QColor())
{
    QLabel *label = core::makePlainLabel(text, style, parent);
    if (colour.isValid())
        core::setTextColour(label, colour);
    return label;
}

QLabel *systemBoldText(const QString &text, int pixelSize, QWidget *parent)
{
    QLabel *label = systemText(text, core::UIText::bodyLarge(parent), parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// A card of the operations pages: the theme's card colour, a thin border, rounded corners.
RoundedPanel *systemCard(const QString &name, QWidget *parent, QVBoxLayout **column, int margin = 16)
{
    // The caller gets the card as the result and its layout through column, which is written
    // unchecked and so must not be null. The spacing is a starting value: buildCard narrows it to
    // 6 and buildSection widens it to 16.
    auto *card =
        new RoundedPanel(core::UIColors::getCardColor(parent), core::UIColors::getBorderColor(parent), 12, parent);
    card->setObjectName(name);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(margin, margin, margin, margin);
    (*column)->setSpacing(12);
    return card;
}

// A card header: an icon in a colour and a bold title.
QWidget *systemCardHeader(const QString &icon, QColor colour, const QString &title, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconLabel(icon, 24, colour, header));
    line->addWidget(systemBoldText(title, 16, header), 1);
    return header;
}

// The scrolling column of the maintenance page and the settings form: 24 around from 1200 wide, else 16.
QScrollArea *systemScroller(QWidget *content, QWidget *parent)
{
    // setWidget makes the scroll area the owner of content, and QScrollArea wants the content's
    // layout in place by then, so both pages create it first. Without setWidgetResizable the
    // column would keep its own size instead of filling the viewport.
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// The pages pass the width of their window, not of the content, so the step follows the window: at
// 1280 the margins are 24, at 1199 they are 16. The layout has to exist first, or the call does
// nothing.
void systemFollowWidth(QWidget *content, int width)
{
    if (!content || !content->layout())
        return;
    const int margin = width >= 1200 ? 24 : 16;
    content->layout()->setContentsMargins(margin, margin, margin, margin);
}

} // namespace

// ---- OperationsSwitch ----

OperationsSwitch::OperationsSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A click only asks: the signal carries the opposite of the state shown, and m_on stays as it
    // is until the owner calls setOn. A refused confirmation therefore leaves nothing to turn
    // back. QAbstractButton sends clicked for the space key too, and the strong focus policy makes
    // the switch reachable by Tab.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT switchRequested(!m_on); });
}

// Emits no signal, so render can call it on each pass without setting off another request; an
// unchanged value also saves the repaint.
void OperationsSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize OperationsSwitch::sizeHint() const
{
    return {46, 26};
}

void OperationsSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the hinted 46 by 26 the track is 42 by 18 and the knob is 26 - 4 = 22 across, so the knob
    // stands out above and below the track. Its left edge is at 2 when off and at 46 - 22 - 2 = 22
    // when on, which leaves the same gap of 2 on either side.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const QColor on = core::kitScheme(this).primary;
    const QColor off = core::kitIsDark(this) ? QColor(0x61, 0x61, 0x61) : QColor(0xBD, 0xBD, 0xBD);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? core::withOpacity(on, 0.5) : off);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = height() - 4;
    const qreal x = m_on ? width() - knob - 2 : 2;
    painter.setBrush(m_on ? on : QColor(0xFA, 0xFA, 0xFA));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawEllipse(QRectF(x, 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(core::withOpacity(on, 0.6), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0, height() / 2.0);
    }
}

// ---- SchedulerManagementPage ----

// Takes the running mark off its job when the run ends, however it ends; nothing once the page is gone.
struct SchedulerRunMark {
    // A QPointer rather than a plain pointer, because it reads null once the page is destroyed,
    // and the destructor below tests for that.
    QPointer<SchedulerManagementPage> page;
    QString code;
    SchedulerRunMark(SchedulerManagementPage *owner, QString job)
        : page(owner)
        , code(std::move(job))
    {}
    // A copy would call finishRun a second time and could take the mark off while the run goes on.
    SchedulerRunMark(const SchedulerRunMark &) = delete;
    SchedulerRunMark &operator=(const SchedulerRunMark &) = delete;
    ~SchedulerRunMark()
    {
        if (page)
            page->finishRun(code);
    }
};

// state has been passed on to the base by the time m_load is set up, so m_load gets it back
// through sharedPageState(); the parameter itself could be null by then.
SchedulerManagementPage::SchedulerManagementPage(const api::DefaultApi &api, QWidget *parent,
                                                 std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<JobTypeInfo>(parent, std::move(state))
    , m_api(api)
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"schedulerManagementPage"_qs);
}

SchedulerManagementPage::~SchedulerManagementPage() = default;

QString SchedulerManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageScheduler();
}

QStringList SchedulerManagementPage::statusList() const
{
    return {AdminPageState::allStatuses()};
}

// The order must match the cells of buildDataRowCells, which are given by position: code, name,
// description, run button.
QList<AdminDataTableColumn> SchedulerManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    return {{.label = l.taskCode()},
            {.label = l.taskName()},
            {.label = l.taskDescription(), .width = 300},
            {.label = u"操作"_qs, .width = 130}};
}

QList<JobTypeInfo> SchedulerManagementPage::dataList() const
{
    return m_jobTypes;
}

// Picks the text for the confirmation and the success message: the name, else the description,
// else the code. A job with an empty name, the description "Daily totals" and the code "T1" is
// announced as "Daily totals". With none of the three the label is empty.
QString SchedulerManagementPage::jobLabel(const JobTypeInfo &job)
{
    if (job.name && !job.name->isEmpty())
        return *job.name;
    if (job.description && !job.description->isEmpty())
        return *job.description;
    return job.code.value_or(QString());
}

QList<AdminCell> SchedulerManagementPage::buildDataRowCells(const JobTypeInfo &row)
{
    // Computed once and captured by value, since the cell's function builds its widget from a
    // parent it is given later, when row may no longer exist. The label may shorten the text, so
    // the tooltip carries it in full.
    const QString description = systemDash(row.description);
    return {AdminCell::plain(systemDash(row.code)), AdminCell::plain(systemDash(row.name)),
            AdminCell::widget([description](QWidget *parent) -> QWidget * {
                auto *text = new core::ElidedLabel(description, 2, parent);
                text->setToolTip(core::plainToolTip(description));
                return text;
            }),
            AdminCell::widget([this, row](QWidget *parent) { return buildRunButton(row, parent); })};
}

QWidget *SchedulerManagementPage::buildActionButtons(const JobTypeInfo &, QWidget *parent)
{
    // The run button is a cell of its own.
    return new QWidget(parent);
}

// Reads m_runningJobs while building, so a change to that set shows only once refreshView has the
// button built anew. A job without a code does not count as running. The button comes back inside
// a box whose stretch keeps it at the left instead of filling the cell.
QWidget *SchedulerManagementPage::buildRunButton(const JobTypeInfo &job, QWidget *parent)
{
    const bool running = job.code && m_runningJobs.contains(*job.code);
    auto *button = new QPushButton(parent);
    button->setObjectName(u"schedulerRun_"_qs + job.code.value_or(QString()));
    button->setMinimumSize(100, 32);
    button->setCursor(Qt::PointingHandCursor);
    const QColor fill = running ? kSystemGrey : kSystemBlue;
    button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                          "padding: 0 12px; } QPushButton:disabled { color: #EEEEEE; }"_qs.arg(core::cssColor(fill)));
    // A push button measures itself by its own text and icon, not by a layout put inside it, so
    // the running form, made of a spinner and a label, needs its minimum width set by hand.
    if (running) {
        button->setEnabled(false);
        auto *line = new QHBoxLayout(button);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(6);
        auto *spinner = new core::ProgressSpinner(14, 2, button);
        spinner->setColor(Qt::white);
        line->addStretch(1);
        line->addWidget(spinner);
        auto *text = core::makeTextLabel(u"執行中..."_qs, button);
        core::setTextColour(text, Qt::white);
        line->addWidget(text);
        line->addStretch(1);
        button->setMinimumWidth(110);
    } else {
        button->setIcon(core::kitIcon(u"play_arrow"_qs, Qt::white, 16));
        button->setText(u"執行任務"_qs);
        button->setAccessibleName(u"執行任務"_qs);
        connect(button, &QPushButton::clicked, this, [this, job] { startRun(job); });
    }
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    button->setParent(box);
    line->addWidget(button);
    line->addStretch(1);
    return box;
}

// Without a name the card is headed by the code, while jobLabel would try the description first;
// here the description has a line of its own.
QWidget *SchedulerManagementPage::buildCard(const JobTypeInfo &row, QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"schedulerCard_"_qs + row.code.value_or(QString()), parent, &column);
    const QString title = row.name && !row.name->isEmpty() ? *row.name : systemDash(row.code);
    column->setSpacing(6);
    column->addWidget(systemBoldText(title, 16, card));
    QLabel *description = systemText(systemDash(row.description), core::UIText::bodyMedium(card), card, kSystemGrey);
    description->setWordWrap(true);
    column->addWidget(description);
    auto *line = new QHBoxLayout();
    QLabel *code = systemText(u"代碼: "_qs + systemDash(row.code), core::UIText::bodySmall(card), card);
    QFont font = code->font();
    font.setPixelSize(12);
    code->setFont(font);
    line->addWidget(code, 1);
    line->addWidget(buildRunButton(row, card));
    column->addLayout(line);
    return card;
}

QCoro::Task<> SchedulerManagementPage::onRefresh()
{
    return loadData();
}

// Replaces the job list in one step once the reply is known to hold one; after a failure or an
// empty reply m_jobTypes keeps the earlier list.
QCoro::Task<> SchedulerManagementPage::loadData()
{
    // Held as a named local so that it lives until the coroutine ends, across the await and both
    // early returns; a temporary would be gone at the end of this line.
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.awaitQuietly(m_api.getJobTypes());
    // reply has two layers: the outer one is false when the call failed, the inner one when it
    // succeeded without a list. The outer has to be tested first, as *reply has no list to look
    // for after a failure.
    if (reply && !*reply) {
        const std::runtime_error missing("Failed to load job types: No data returned");
        core::ErrorDisplayHelper::showError(this, missing, u"Failed to load task list"_qs);
        co_return;
    }
    if (!reply) {
        core::ErrorDisplayHelper::showError(this, reply.failure(), u"Failed to load task list"_qs);
        co_return;
    }
    m_jobTypes = std::move(**reply);
    // The whole list is one page: the pager counts what it shows.
    pageState().updatePagination(std::nullopt, std::nullopt, int(m_jobTypes.size()));
    refreshView();
}

void SchedulerManagementPage::startRun(const JobTypeInfo &job)
{
    if (!job.code)
        return;
    m_actions.launch(executeJob(job), u"SchedulerManagementPage.executeJob"_qs);
}

// Called from the destructor of SchedulerRunMark, so no exception may leave it. The redraw is what
// turns the spinner back into a button.
void SchedulerManagementPage::finishRun(const QString &code)
{
    m_runningJobs.remove(code);
    refreshView();
}

// Takes the job by value: a coroutine keeps such a parameter for its whole life, while a reference
// could dangle once a reload replaces m_jobTypes or the table is rebuilt.
QCoro::Task<> SchedulerManagementPage::executeJob(JobTypeInfo job)
{
    if (!job.code || m_runningJobs.contains(*job.code))
        co_return;
    const QString code = *job.code;
    const QString label = jobLabel(job);
    AdminConfirmSettings confirm{
        .context = this,
        .title = l10n::catalogue().confirmExecution(),
        .message = u"確定要執行任務「"_qs + label + u"」嗎？"_qs,
        .confirmText = u"確認"_qs,
        .cancelText = u"取消"_qs,
    };
    QCoro::Task<bool> asked = showAdminConfirmDialog(std::move(confirm));
    const bool yes = co_await m_actions.guard(std::move(asked));
    // The set is asked again because the dialog can stay open for any length of time: if two
    // confirmations for one job are accepted, the later one finds the code in m_runningJobs and
    // stops.
    if (!yes || m_runningJobs.contains(code))
        co_return;
    // The order counts: the code goes into the set first so that refreshView draws the spinner,
    // and mark comes next so that each way out below, from an unsupported job to a finished run,
    // takes the code off again.
    m_runningJobs.insert(code);
    refreshView();
    const SchedulerRunMark mark(this, code);

    const std::optional<api::SchedulerJobRequest> request = api::admin::jobRequestFor(job);
    if (!request) {
        const std::runtime_error unsupported((u"不支持的任務類型: "_qs + code).toStdString());
        core::ErrorDisplayHelper::showError(this, unsupported, u"Failed to execute task"_qs);
        co_return;
    }
    // Three outcomes are told apart: no answer is a failed call, an answer without a body is
    // reported as an error too, and a body still has its success flag to check.
    auto answer = co_await m_actions.guard(core::attempt(m_api.executeJob(*request)));
    if (!answer) {
        core::ErrorDisplayHelper::showError(this, answer.failure(), u"Failed to execute task"_qs);
        co_return;
    }
    if (!*answer) {
        const std::runtime_error empty("執行失敗：未返回響應");
        core::ErrorDisplayHelper::showError(this, empty, u"Failed to execute task"_qs);
        co_return;
    }
    // A run the server says failed is no success, whatever its status line said.
    if (const std::optional<bool> &succeeded = (*answer)->success; succeeded && !*succeeded) {
        // Only an explicit false lands here; a missing success flag counts as success. error is
        // preferred when present, and message stands in when it is absent. If the chosen text is
        // missing or empty, the fixed sentence is shown.
        const std::optional<QString> &reason = (*answer)->error ? (*answer)->error : (*answer)->message;
        core::ErrorDisplayHelper::showErrorMessage(this, reason && !reason->isEmpty() ? *reason
                                                                                      : u"Failed to execute task"_qs);
        co_return;
    }
    core::AppToast::success(this, u"任務「"_qs + label + u"」執行成功"_qs);
    // mark is still alive during this reload, so the job stays marked as running until the load
    // has ended.
    co_await loadData();
}

// ---- MaintenanceControlPage ----

namespace {

// One set of wording per entrance, so the page's code is written once and picks a set by entrance.
// failureLog and failureToast are openings to which the error text is added. name ends up in
// object names: "seller" gives maintenanceSwitch_seller and maintenanceBusy_seller.
struct MaintenanceTexts {
    QString cardTitle;
    QString description;
    QString switchLabel;
    QString onNotice;
    QString offNotice;
    QString onTitle;
    QString onMessage;
    QString offTitle;
    QString offMessage;
    QString failureLog;
    QString failureToast;
    QString statusLabel;
    QString icon;
    QString name;
};

// The sets are static, so the reference outlives the call; toggleMaintenance relies on that when
// it reads the texts again after its await.
const MaintenanceTexts &maintenanceTextsOf(MaintenanceControlPage::Entrance entrance)
{
    static const MaintenanceTexts seller{
        .cardTitle = u"賣家入口維護開關"_qs,
        .description = u"控制賣家入口的維護模式。開啟後，賣家將無法訪問系統。"_qs,
        .switchLabel = u"賣家入口維護模式"_qs,
        .onNotice = u"賣家入口目前處於維護模式，賣家無法訪問系統"_qs,
        .offNotice = u"賣家入口目前正常執行，賣家可以正常訪問系統"_qs,
        .onTitle = u"開啟賣家入口維護模式"_qs,
        .onMessage = u"確定要開啟賣家入口維護模式嗎？開啟後賣家將無法訪問系統。"_qs,
        .offTitle = u"關閉賣家入口維護模式"_qs,
        .offMessage = u"確定要關閉賣家入口維護模式嗎？關閉後賣家將可以正常訪問系統。"_qs,
        .failureLog = u"Failed to toggle seller maintenance: "_qs,
        .failureToast = u"更新賣家入口維護開關失敗: "_qs,
        .statusLabel = u"賣家入口"_qs,
        .icon = u"store"_qs,
        .name = u"seller"_qs,
    };
    static const MaintenanceTexts delivery{
        .cardTitle = u"外送員入口維護開關"_qs,
        .description = u"控制外送員入口的維護模式。開啟後，外送員將無法訪問系統。"_qs,
        .switchLabel = u"外送員入口維護模式"_qs,
        .onNotice = u"外送員入口目前處於維護模式，外送員無法訪問系統"_qs,
        .offNotice = u"外送員入口目前正常執行，外送員可以正常訪問系統"_qs,
        .onTitle = u"開啟外送員入口維護模式"_qs,
        .onMessage = u"確定要開啟外送員入口維護模式嗎？開啟後外送員將無法訪問系統。"_qs,
        .offTitle = u"關閉外送員入口維護模式"_qs,
        .offMessage = u"確定要關閉外送員入口維護模式嗎？關閉後外送員將可以正常訪問系統。"_qs,
        .failureLog = u"Failed to toggle delivery maintenance: "_qs,
        .failureToast = u"更新外送員入口維護開關失敗: "_qs,
        .statusLabel = u"外送員入口"_qs,
        .icon = u"delivery_dining"_qs,
        .name = u"delivery"_qs,
    };
    return entrance == MaintenanceControlPage::Entrance::seller ? seller : delivery;
}

core::Logger &maintenanceLogger()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(u"MaintenanceControlPage"_qs);
    return logger;
}

using MaintenanceCall = std::function<QCoro::Task<std::optional<MaintenanceStatusResponse>>()>;

} // namespace

// The cards are built before render runs, as render writes to their widgets without checking for
// null. The order of the two addWidget calls on m_stack is fixed as well: render picks the spinner
// by index 0 and the content by index 1.
MaintenanceControlPage::MaintenanceControlPage(const api::AdminSystemConfigApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    setObjectName(u"maintenanceControlPage"_qs);
    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);

    auto *waiting = new QWidget(body);
    auto *centre = new QVBoxLayout(waiting);
    auto *spinner = new core::ProgressSpinner(36, 4, waiting);
    spinner->setObjectName(u"maintenanceLoading"_qs);
    centre->addStretch(1);
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    centre->addStretch(1);
    m_stack->addWidget(waiting);

    m_column = new QWidget(body);
    m_column->setObjectName(u"maintenanceContent"_qs);
    auto *column = new QVBoxLayout(m_column);
    column->setSpacing(24);
    column->addWidget(buildStatusCard(m_column));
    column->addWidget(buildEntranceCard(Entrance::seller, m_column));
    column->addWidget(buildEntranceCard(Entrance::delivery, m_column));
    column->addStretch(1);
    m_stack->addWidget(systemScroller(m_column, body));

    auto *refresh = new QToolButton(this);
    refresh->setObjectName(u"maintenanceRefresh"_qs);
    refresh->setIcon(core::kitIcon(u"refresh"_qs, palette().windowText().color(), 22));
    refresh->setToolTip(core::plainToolTip(u"刷新"_qs));
    refresh->setAccessibleName(u"刷新維護狀態"_qs);
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { reload(); });

    auto *frame = new AdminPageBase(l10n::catalogue().maintenanceSwitchControl(), body, {refresh}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    render();
    reload();
}

MaintenanceControlPage::~MaintenanceControlPage() = default;

// Each entrance has a flag of its own, so one can be switched while the other waits for its
// answer.
bool MaintenanceControlPage::isBusy(Entrance entrance) const
{
    return entrance == Entrance::seller ? m_sellerBusy : m_deliveryBusy;
}

// False means no status yet, a flag absent from the answer or an entrance in normal running;
// render tells the first case apart by looking at m_status itself.
bool MaintenanceControlPage::inMaintenance(Entrance entrance) const
{
    if (!m_status)
        return false;
    const std::optional<bool> &flag =
        entrance == Entrance::seller ? m_status->sellerMaintenance : m_status->deliveryMaintenance;
    return flag.value_or(false);
}

OperationsSwitch *MaintenanceControlPage::switchOf(Entrance entrance) const
{
    return entrance == Entrance::seller ? m_seller.toggle : m_delivery.toggle;
}

void MaintenanceControlPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column's margins are set here and not in the constructor; Qt delivers a first resize
    // event before the page is shown, so they are in place by then.
    systemFollowWidth(m_column, window()->width());
}

QWidget *MaintenanceControlPage::buildStatusCard(QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"maintenanceStatusCard"_qs, parent, &column, 20);
    column->addWidget(systemCardHeader(u"info_outline"_qs, core::kitScheme(parent).primary, u"當前維護狀態"_qs, card));
    m_noStatus = systemText(u"暫無狀態數據"_qs, core::UIText::bodyMedium(card), card,
                            core::UIColors::getTextSecondaryColor(card));
    m_noStatus->setObjectName(u"maintenanceNoStatus"_qs);
    column->addWidget(m_noStatus);
    m_statusRows = new QWidget(card);
    auto *rows = new QVBoxLayout(m_statusRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    for (const Entrance entrance : {Entrance::seller, Entrance::delivery}) {
        const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
        auto *line = new QHBoxLayout();
        line->setSpacing(8);
        auto *dot = new RoundedPanel(kSystemGreen, QColor(), 6, m_statusRows);
        dot->setFixedSize(12, 12);
        auto *label = systemText(texts.statusLabel, core::UIText::bodyMedium(m_statusRows), m_statusRows);
        label->setFixedWidth(100);
        auto *state = systemText(QString(), core::UIText::bodyMedium(m_statusRows), m_statusRows);
        state->setObjectName(u"maintenanceState_"_qs + texts.name);
        line->addWidget(dot, 0, Qt::AlignVCenter);
        line->addWidget(label);
        line->addWidget(state, 1);
        rows->addLayout(line);
        // Kept under the entrance's number. render reads the pair with value(), which gives null
        // pointers for a missing key, so each entrance render loops over must get its row here.
        m_statusViews.insert(int(entrance), {dot, state});
    }
    column->addWidget(m_statusRows);
    return card;
}

QWidget *MaintenanceControlPage::buildEntranceCard(Entrance entrance, QWidget *parent)
{
    const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
    // A reference, so the widgets made below land in m_seller or m_delivery and not in a copy;
    // render finds them there.
    EntranceViews &views = entrance == Entrance::seller ? m_seller : m_delivery;
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"maintenanceCard_"_qs + texts.name, parent, &column, 20);
    column->addWidget(systemCardHeader(texts.icon, core::kitScheme(parent).primary, texts.cardTitle, card));
    QLabel *description = systemText(texts.description, core::UIText::bodyMedium(card), card,
                                     core::UIColors::getTextSecondaryColor(card));
    description->setWordWrap(true);
    column->addWidget(description);

    auto *line = new QHBoxLayout();
    line->addWidget(systemText(u"維護模式"_qs, core::UIText::bodyLarge(card), card), 1);
    views.toggle = new OperationsSwitch(card);
    views.toggle->setObjectName(u"maintenanceSwitch_"_qs + texts.name);
    views.toggle->setAccessibleName(texts.switchLabel);
    connect(views.toggle, &OperationsSwitch::switchRequested, this,
            [this, entrance](bool on) { requestSwitch(entrance, on); });
    views.spinner = new core::ProgressSpinner(20, 2, card);
    views.spinner->setObjectName(u"maintenanceBusy_"_qs + texts.name);
    line->addWidget(views.toggle);
    line->addWidget(views.spinner);
    column->addLayout(line);

    views.notice = new RoundedPanel(QColor(), QColor(), 8, card);
    views.notice->setObjectName(u"maintenanceNotice_"_qs + texts.name);
    auto *notice = new QHBoxLayout(views.notice);
    notice->setContentsMargins(12, 10, 12, 10);
    notice->setSpacing(8);
    views.noticeIcon = new IconLabel(u"check_circle_outline"_qs, 20, kSystemGreen, views.notice);
    views.noticeText = systemText(QString(), core::UIText::bodyMedium(views.notice), views.notice);
    views.noticeText->setObjectName(u"maintenanceNoticeText_"_qs + texts.name);
    views.noticeText->setWordWrap(true);
    notice->addWidget(views.noticeIcon, 0, Qt::AlignTop);
    notice->addWidget(views.noticeText, 1);
    column->addWidget(views.notice);
    return card;
}

// Redraws the whole page from m_status, m_loading and the busy flags and keeps no state of its
// own, so it is to be called after each change to them.
void MaintenanceControlPage::render()
{
    // The spinner shows just while there is nothing else to show. During a later reload m_status
    // is set and the old state stays visible; after a first load that fails, m_loading is false
    // and the content appears with the text for no status.
    m_stack->setCurrentIndex(m_loading && !m_status ? 0 : 1);
    m_noStatus->setVisible(!m_status);
    m_statusRows->setVisible(m_status.has_value());
    for (const Entrance entrance : {Entrance::seller, Entrance::delivery}) {
        const bool on = inMaintenance(entrance);
        const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
        const auto [dot, state] = m_statusViews.value(int(entrance));
        dot->setColours(on ? kSystemOrange : kSystemGreen, QColor());
        state->setText(on ? u"維護中"_qs : u"正常"_qs);
        // A sheet of their own: these colours change with the state and must outlive a re-polish of the console.
        state->setStyleSheet(u"color: %1;"_qs.arg(core::cssColor(on ? kSystemOrange : kSystemGreen)));

        EntranceViews &views = entrance == Entrance::seller ? m_seller : m_delivery;
        const bool busy = isBusy(entrance);
        // on comes from m_status, not from the last click, so a failed or refused change leaves
        // the switch where it was.
        views.toggle->setOn(on);
        views.toggle->setVisible(!busy);
        views.spinner->setVisible(busy);
        const QColor tone = on ? kSystemOrange : kSystemGreen;
        views.notice->setColours(core::withOpacity(tone, 0.1), core::withOpacity(tone, 0.3));
        views.noticeIcon->setIcon(on ? u"warning_amber"_qs : u"check_circle_outline"_qs, tone);
        views.noticeText->setText(on ? texts.onNotice : texts.offNotice);
        // The dark tones of the light theme would sink into the dark theme's cards.
        const bool dark = core::kitIsDark(this);
        const QColor noticeTone = on ? (dark ? QColor(0xFF, 0xB7, 0x4D) : kSystemDarkOrange)
                                     : (dark ? QColor(0x81, 0xC7, 0x84) : kSystemDarkGreen);
        views.noticeText->setStyleSheet(u"color: %1;"_qs.arg(core::cssColor(noticeTone)));
    }
}

void MaintenanceControlPage::reload()
{
    m_load.launch(loadStatus(), u"MaintenanceControlPage.loadStatus"_qs);
}

QCoro::Task<> MaintenanceControlPage::loadStatus()
{
    // Of overlapping loads only the newest applies its answer.
    m_load.restart();
    m_loading = true;
    render();
    // Passed on as a function that makes the call, not as a call under way, so nothing is sent
    // before the wrapper invokes it. It captures the API's address alone and does not need the
    // page.
    MaintenanceCall call = [api = &m_api] { return api->getMaintenanceStatus(); };
    QCoro::Task<std::optional<MaintenanceStatusResponse>> wrapped = core::ApiWrapper::wrap(std::move(call));
    auto outcome = co_await m_load.guard(core::attempt(std::move(wrapped)));
    // A successful answer without a body empties m_status, and the page goes back to the no-status
    // text. After a failure the earlier status stays and a message appears.
    if (outcome) {
        m_status = std::move(*outcome);
    } else {
        maintenanceLogger().severe(u"Failed to load maintenance status: "_qs + outcome.describeForLog());
        core::AppToast::error(this, adminFailureText(u"獲取維護狀態失敗: "_qs, outcome.failure()));
    }
    // Comes before render: with m_loading still true and no status, the page would stay on the
    // spinner after a failure.
    m_loading = false;
    render();
}

void MaintenanceControlPage::requestSwitch(Entrance entrance, bool on)
{
    if (isBusy(entrance))
        return;
    m_actions.launch(confirmSwitch(entrance, on), u"MaintenanceControlPage.toggle"_qs);
}

QCoro::Task<> MaintenanceControlPage::confirmSwitch(Entrance entrance, bool on)
{
    const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
    AdminConfirmSettings confirm{
        .context = this,
        .title = on ? texts.onTitle : texts.offTitle,
        .message = on ? texts.onMessage : texts.offMessage,
        .confirmText = u"確定"_qs,
        .cancelText = u"取消"_qs,
    };
    // Kept in a variable rather than awaited at once, because the dialog's buttons have to be
    // reached between its opening and the user's answer.
    QCoro::Task<bool> asked = showAdminConfirmDialog(std::move(confirm));
    // The dialog is open by now: its buttons get the labels a screen reader reads.
    const QList<AdminConfirmDialog *> dialogs =
        findChildren<AdminConfirmDialog *>(u"adminConfirmDialog"_qs, Qt::FindDirectChildrenOnly);
    // The search covers the page's direct children, and last() takes the newest if several dialogs
    // are open.
    if (!dialogs.isEmpty()) {
        dialogs.last()->cancelButton()->setAccessibleName(u"取消維護模式變更"_qs);
        dialogs.last()->confirmButton()->setAccessibleName(u"確認維護模式變更"_qs);
    }
    const bool yes = co_await m_actions.guard(std::move(asked));
    // While the dialog was open, another confirmation for the same entrance may have started its
    // call, so the flag is read anew.
    if (!yes || isBusy(entrance))
        co_return;
    co_await toggleMaintenance(entrance, on);
}

QCoro::Task<> MaintenanceControlPage::toggleMaintenance(Entrance entrance, bool on)
{
    const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
    (entrance == Entrance::seller ? m_sellerBusy : m_deliveryBusy) = true;
    // The busy flag is raised just before, so this pass puts the spinner in the switch's place for
    // the length of the call.
    render();
    api::MaintenanceToggleRequest request;
    request.enabled = on;
    MaintenanceCall call;
    if (entrance == Entrance::seller)
        call = [api = &m_api, request] { return api->setSellerMaintenance(request); };
    else
        call = [api = &m_api, request] { return api->setDeliveryMaintenance(request); };
    QCoro::Task<std::optional<MaintenanceStatusResponse>> wrapped = core::ApiWrapper::wrap(std::move(call));
    auto outcome = co_await m_actions.guard(core::attempt(std::move(wrapped)));
    if (outcome) {
        // The answer replaces the whole status, the other entrance's flag included, so no separate
        // reload follows.
        m_status = std::move(*outcome);
        core::AppToast::success(this, texts.cardTitle + (on ? u"已開啟"_qs : u"已關閉"_qs));
    } else {
        maintenanceLogger().severe(texts.failureLog + outcome.describeForLog());
        core::AppToast::error(this, adminFailureText(texts.failureToast, outcome.failure()));
    }
    (entrance == Entrance::seller ? m_sellerBusy : m_deliveryBusy) = false;
    // Both branches come through here with the flag cleared; were it left set, the switch would
    // stay hidden and requestSwitch would turn away each later request.
    render();
}

// ---- SystemConfigPage ----

SystemConfigPage::SystemConfigPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"systemConfigPage"_qs);
    const auto &l = l10n::catalogue();
    // Starting values of the form. The rows below look their value up by key, and a misspelt key
    // would give no error but an empty QVariant, read as false, 0 or an empty text. The map
    // therefore has to be filled before a row is added.
    m_settings = {
        {u"theme"_qs, u"system"_qs},
        {u"language"_qs, u"zh_TW"_qs},
        {u"platformFee"_qs, 0.01},
        {u"minStake"_qs, 50.0},
        {u"maxWithdrawal"_qs, 10000.0},
        {u"maintenanceMode"_qs, false},
        {u"registrationEnabled"_qs, true},
        {u"requireEmailVerification"_qs, true},
        {u"requirePhoneVerification"_qs, false},
        {u"maxLoginAttempts"_qs, 5},
        {u"sessionTimeout"_qs, 30},
        {u"enableEmailNotification"_qs, true},
        {u"enableSMSNotification"_qs, false},
        {u"enablePushNotification"_qs, true},
    };

    m_form = new QWidget(this);
    m_form->setObjectName(u"systemConfigForm"_qs);
    auto *column = new QVBoxLayout(m_form);
    column->setSpacing(24);

    QWidget *basic = buildSection(u"basic"_qs, u"Basic Settings"_qs, m_form);
    addDropdownSetting(basic, u"theme"_qs, u"palette"_qs, u"Theme"_qs, {u"system"_qs, u"light"_qs, u"dark"_qs},
                       &SystemConfigPage::themeName);
    addDropdownSetting(basic, u"language"_qs, u"language"_qs, l.language(), {u"zh_TW"_qs, u"en_US"_qs},
                       &SystemConfigPage::languageName);

    QWidget *fees = buildSection(u"fees"_qs, l.feeSettings(), m_form);
    // The values go by position: key, icon, label, minimum, maximum, step, unit and, at the end,
    // whether the number is whole. minStake has (1000 - 0) / 10 = 100 steps and starts at step 50
    // / 10 = 5.
    addNumberSetting(fees, {u"platformFee"_qs, u"percent"_qs, l.platformFee(), 0, 10, 0.1, u"%"_qs});
    addNumberSetting(fees,
                     {u"minStake"_qs, u"account_balance_wallet"_qs, l.minimumStakeAmount(), 0, 1000, 10, u"USDT"_qs});
    addNumberSetting(
        fees, {u"maxWithdrawal"_qs, u"attach_money"_qs, l.maximumWithdrawalAmount(), 1000, 100000, 1000, u"USDT"_qs});

    QWidget *security = buildSection(u"security"_qs, l.securitySettings(), m_form);
    addSwitchSetting(security, u"maintenanceMode"_qs, u"build"_qs, l.maintenanceMode());
    addSwitchSetting(security, u"registrationEnabled"_qs, u"person_add"_qs, l.allowRegistration());
    addSwitchSetting(security, u"requireEmailVerification"_qs, u"email"_qs, l.requireEmailVerification());
    addSwitchSetting(security, u"requirePhoneVerification"_qs, u"phone"_qs, l.requirePhoneVerification());
    addNumberSetting(security, {u"maxLoginAttempts"_qs, u"lock"_qs, l.maxLoginAttempts(), 1, 10, 1, QString(), true});
    addNumberSetting(security, {u"sessionTimeout"_qs, u"timer"_qs, l.sessionTimeout(), 5, 120, 5, l.minutes(), true});

    QWidget *notices = buildSection(u"notifications"_qs, l.notificationSettings(), m_form);
    addSwitchSetting(notices, u"enableEmailNotification"_qs, u"email"_qs, l.enableEmailNotifications());
    addSwitchSetting(notices, u"enableSMSNotification"_qs, u"message"_qs, l.enableSmsNotifications());
    addSwitchSetting(notices, u"enablePushNotification"_qs, u"notifications"_qs, l.enablePushNotifications());
    column->addStretch(1);

    auto *frame = new AdminPageBase(u"System Configuration"_qs, systemScroller(m_form, this), {}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

SystemConfigPage::~SystemConfigPage() = default;

void SystemConfigPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    systemFollowWidth(m_form, window()->width());
}

// An unknown value comes back as it is, so the row shows something rather than a blank.
QString SystemConfigPage::themeName(const QString &value)
{
    const auto &l = l10n::catalogue();
    if (value == u"system")
        return l.followSystem();
    if (value == u"light")
        return l.light();
    if (value == u"dark")
        return l.dark();
    return value;
}

QString SystemConfigPage::languageName(const QString &value)
{
    if (value == u"zh_TW")
        return l10n::catalogue().traditionalChinese();
    if (value == u"en_US")
        return u"English"_qs;
    return value;
}

// Makes the text beside a slider: 50 with the unit USDT and whole false gives "50.0 USDT", while
// 5, whole and without a unit, gives "5". Whole numbers are rounded, not cut, so 29.6 would read
// 30.
QString SystemConfigPage::numberText(double value, bool whole, const QString &unit)
{
    const QString number = whole ? QString::number(qRound64(value)) : QString::number(value, 'f', 1);
    return unit.isEmpty() ? number : number + u' ' + unit;
}

QWidget *SystemConfigPage::buildSection(const QString &name, const QString &title, QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"systemConfigSection_"_qs + name, parent, &column, 20);
    column->setSpacing(16);
    column->addWidget(systemBoldText(title, 18, card));
    // The parent needs its layout before this call. The add functions likewise find the card's
    // column through layout(), so no pointer to it has to be kept.
    parent->layout()->addWidget(card);
    return card;
}

void SystemConfigPage::addSwitchSetting(QWidget *section, const QString &key, const QString &icon, const QString &label)
{
    auto *row = new QWidget(section);
    row->setObjectName(u"systemConfigRow_"_qs + key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(icon, 22, core::kitScheme(section).primary, row));
    line->addWidget(systemText(label, core::UIText::bodyLarge(row), row), 1);
    auto *toggle = new OperationsSwitch(row);
    toggle->setObjectName(u"systemConfigSwitch_"_qs + key);
    toggle->setAccessibleName(label);
    toggle->setOn(m_settings.value(key).toBool());
    // Unlike on the maintenance page, no confirmation comes first: the value is stored at once,
    // and the switch, which does not flip by itself, is moved to match.
    connect(toggle, &OperationsSwitch::switchRequested, this, [this, key, toggle](bool on) {
        m_settings.insert(key, on);
        toggle->setOn(on);
    });
    line->addWidget(toggle);
    section->layout()->addWidget(row);
}

void SystemConfigPage::addDropdownSetting(QWidget *section, const QString &key, const QString &icon,
                                          const QString &label, const QStringList &choices,
                                          std::function<QString(const QString &)> name)
{
    auto *row = new QWidget(section);
    row->setObjectName(u"systemConfigRow_"_qs + key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(icon, 22, core::kitScheme(section).primary, row), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout();
    column->setSpacing(6);
    column->addWidget(systemText(label, core::UIText::bodyLarge(row), row));
    auto *box = new QComboBox(row);
    box->setObjectName(u"systemConfigChoice_"_qs + key);
    box->setAccessibleName(label);
    box->setStyleSheet(u"QComboBox { border: 1px solid %1; border-radius: 8px; padding: 6px 10px; }"_qs.arg(
        core::cssColor(core::UIColors::getBorderColor(section))));
    // Each entry shows the display name but carries the raw value as its data, so what is stored
    // does not depend on the display language.
    for (const QString &choice : choices)
        box->addItem(name(choice), choice);
    // A stored value that is not among the choices gives -1, which leaves the box without a
    // selection.
    box->setCurrentIndex(int(choices.indexOf(m_settings.value(key).toString())));
    // activated fires for a choice by the user and not for setCurrentIndex, so filling the box
    // does not write to m_settings.
    connect(box, &QComboBox::activated, this,
            [this, key, box](int index) { m_settings.insert(key, box->itemData(index).toString()); });
    column->addWidget(box);
    line->addLayout(column, 1);
    section->layout()->addWidget(row);
}

void SystemConfigPage::addNumberSetting(QWidget *section, const NumberSpec &spec)
{
    auto *row = new QWidget(section);
    row->setObjectName(u"systemConfigRow_"_qs + spec.key);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(spec.icon, 22, core::kitScheme(section).primary, row), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    column->addWidget(systemText(spec.label, core::UIText::bodyLarge(row), row));
    auto *sliderLine = new QHBoxLayout();
    auto *slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(u"systemConfigSlider_"_qs + spec.key);
    slider->setAccessibleName(spec.label);
    // The slider stops only at whole steps: its positions count the steps from the minimum.
    const int divisions = int(std::lround((spec.maximum - spec.minimum) / spec.step));
    // For sessionTimeout there are (120 - 5) / 5 = 23 steps, and the default of 30 stands at (30 -
    // 5) / 5 = 5. lround takes up the small errors of a decimal step such as 0.1, where a plain
    // cut to int could lose a stop.
    slider->setRange(0, divisions);
    // QSlider's own page step is 10, which would jump ten stops on a click beside the handle.
    slider->setPageStep(1);
    const double current = m_settings.value(spec.key).toDouble();
    // The position is set before valueChanged is connected, so the default in m_settings is not
    // written over until the slider moves.
    slider->setValue(int(std::lround((current - spec.minimum) / spec.step)));
    auto *value = systemText(numberText(current, spec.whole, spec.unit), core::UIText::bodyLarge(row), row);
    value->setObjectName(u"systemConfigValue_"_qs + spec.key);
    // 100 wide, or as wide as the form's longest value text: the sliders keep one length while they move.
    const QFontMetrics metrics = value->fontMetrics();
    // Two texts stand for the longest: "100000.0 USDT" for the amounts and "120" with the
    // translated word for minutes. The second varies with the language, so it is measured; 8 is
    // added as slack.
    const int widest = std::max(metrics.horizontalAdvance(numberText(100000, false, u"USDT"_qs)),
                                metrics.horizontalAdvance(numberText(120, true, l10n::catalogue().minutes())));
    value->setFixedWidth(std::max(100, widest + 8));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sliderLine->addWidget(slider, 1);
    sliderLine->addWidget(value);
    column->addLayout(sliderLine);
    line->addLayout(column, 1);
    // spec is captured by value, because the constructor passes it as a temporary. Position 5 of
    // sessionTimeout gives 5 + 5 * 5 = 30. valueChanged also covers keys and the wheel, so storing
    // happens here and not in the handler for dragging.
    connect(slider, &QSlider::valueChanged, this, [this, spec, value](int position) {
        const double moved = spec.minimum + position * spec.step;
        // Whole settings stay int in the map and the others double, like their defaults. int()
        // cuts toward zero, and the 1e-9 keeps a result a hair below a whole number from losing
        // one.
        if (spec.whole)
            m_settings.insert(spec.key, int(moved + 1e-9));
        else
            m_settings.insert(spec.key, moved);
        value->setText(numberText(moved, spec.whole, spec.unit));
    });
    // While dragged the slider shows the number alone beside its handle.
    connect(slider, &QSlider::sliderMoved, this, [spec, slider](int position) {
        const double moved = spec.minimum + position * spec.step;
        QToolTip::showText(QCursor::pos(), core::plainToolTip(numberText(moved, spec.whole, QString())), slider);
    });
    section->layout()->addWidget(row);
}

// ---- registration ----

void registerSystemTabs(std::function<SystemTabServices()> services, AdminTabRegistry &tabs)
{
    // Calls its copy of services when the page is made, so the API is looked up for each new page
    // and not once at registration.
    tabs.registerTab(AdminNavType::scheduler, [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new SchedulerManagementPage(services().scheduler, parent);
    });
    tabs.registerTab(AdminNavType::maintenanceControl,
                     [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
                         return new MaintenanceControlPage(services().systemConfig, parent);
                     });
    tabs.registerTab(AdminNavType::systemConfig, [](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new SystemConfigPage(parent);
    });
}

} // namespace porlu::features::admin
