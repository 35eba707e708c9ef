/*
 * Shows whether the seller and the delivery entrance are in maintenance and lets an administrator
 * switch each one after a confirmation. The state object m_state is the single source: its changed
 * signal leads to render(), which redraws the status card and both entrance cards from it. A press
 * on a switch travels through requestSwitch() and confirmSwitch() to m_state.setMaintenance(), and
 * the outcome returns by signal as a toast. The constructor has to build all cards before the
 * first render(), which uses their widgets without null checks.
 */
#include "features/admin/operations/maintenance_control_page.h"

#include "features/admin/operations/operations_switch.h"
#include "features/admin/operations/system_page_widgets.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_layout.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using core::IconLabel;
using core::RoundedPanel;

namespace {

// Green stands for normal running and orange for maintenance. The two dark tones serve the notice
// text on the light theme, where it lies on a pale tint of the same hue.
const QColor kSystemGreen(0x4C, 0xAF, 0x50);
const QColor kSystemOrange(0xFF, 0x98, 0x00);
const QColor kSystemDarkOrange(0xE6, 0x51, 0x00);
const QColor kSystemDarkGreen(0x2E, 0x7D, 0x32);

// A card header: an icon in a colour and a bold title.
QWidget *systemCardHeader(const QString &icon, QColor colour, const QString &title, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *line = new QHBoxLayout(header);
    // The default margins would indent the header against the other rows of the card.
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconLabel(icon, 24, colour, header));
    line->addWidget(systemBoldText(title, 16, header), 1);
    return header;
}

// The wording of one entrance. The notices describe the present state, while the titles and
// messages are the question asked before a change: the "on" pair before switching on, the "off"
// pair before switching off. The name is not shown; it ends the object names, as in
// "maintenanceSwitch_seller".
struct MaintenanceTexts {
    QString description;
    QString switchLabel;
    QString onNotice;
    QString offNotice;
    QString onTitle;
    QString onMessage;
    QString offTitle;
    QString offMessage;
    QString statusLabel;
    QString icon;
    QString name;
};

// The texts are built on the first call and live until the program ends, so a reference to them
// stays valid even in a coroutine that is suspended for long. Anything but seller gets the
// delivery texts, so a further entrance needs its own branch here and in the other places that
// choose between the two.
const MaintenanceTexts &maintenanceTextsOf(MaintenanceControlPage::Entrance entrance)
{
    static const MaintenanceTexts seller{
        .description = u"控制賣家入口的維護模式。開啟後，賣家將無法訪問系統。"_qs,
        .switchLabel = u"賣家入口維護模式"_qs,
        .onNotice = u"賣家入口目前處於維護模式，賣家無法訪問系統"_qs,
        .offNotice = u"賣家入口目前正常執行，賣家可以正常訪問系統"_qs,
        .onTitle = u"開啟賣家入口維護模式"_qs,
        .onMessage = u"確定要開啟賣家入口維護模式嗎？開啟後賣家將無法訪問系統。"_qs,
        .offTitle = u"關閉賣家入口維護模式"_qs,
        .offMessage = u"確定要關閉賣家入口維護模式嗎？關閉後賣家將可以正常訪問系統。"_qs,
        .statusLabel = u"賣家入口"_qs,
        .icon = u"store"_qs,
        .name = u"seller"_qs,
    };
    static const MaintenanceTexts delivery{
        .description = u"控制外送員入口的維護模式。開啟後，外送員將無法訪問系統。"_qs,
        .switchLabel = u"外送員入口維護模式"_qs,
        .onNotice = u"外送員入口目前處於維護模式，外送員無法訪問系統"_qs,
        .offNotice = u"外送員入口目前正常執行，外送員可以正常訪問系統"_qs,
        .onTitle = u"開啟外送員入口維護模式"_qs,
        .onMessage = u"確定要開啟外送員入口維護模式嗎？開啟後外送員將無法訪問系統。"_qs,
        .offTitle = u"關閉外送員入口維護模式"_qs,
        .offMessage = u"確定要關閉外送員入口維護模式嗎？關閉後外送員將可以正常訪問系統。"_qs,
        .statusLabel = u"外送員入口"_qs,
        .icon = u"delivery_dining"_qs,
        .name = u"delivery"_qs,
    };
    return entrance == MaintenanceControlPage::Entrance::seller ? seller : delivery;
}

} // namespace

MaintenanceControlPage::MaintenanceControlPage(const api::AdminSystemConfigApi &api, QWidget *parent)
    : QWidget(parent)
    , m_state(api)
{
    setObjectName(u"maintenanceControlPage"_qs);
    // Connected before reload() at the end of the constructor, so nothing the first load announces
    // is missed.
    connect(&m_state, &MaintenanceControlState::changed, this, [this] { render(); });
    // The error is dereferenced without a test: the state must hold one whenever it emits
    // loadFailed.
    connect(&m_state, &MaintenanceControlState::loadFailed, this,
            [this] { core::AppToast::error(this, *m_state.loadError()); });
    connect(&m_state, &MaintenanceControlState::switchEnded, this, [this](const QString &message, bool done) {
        if (done)
            core::AppToast::success(this, message);
        else
            core::AppToast::error(this, message);
    });
    auto *body = new QWidget(this);
    // The order of adding matters: the waiting page becomes index 0 and the scrolled content index
    // 1, and render() selects them by these numbers.
    m_stack = new QStackedLayout(body);

    auto *waiting = new QWidget(body);
    auto *centre = new QVBoxLayout(waiting);
    auto *spinner = new core::ProgressSpinner(36, 4, waiting);
    spinner->setObjectName(u"maintenanceLoading"_qs);
    // Equal stretches above and below keep the spinner in the middle of the height.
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
    // Takes up the spare height, so the cards stay at the top instead of spreading apart.
    column->addStretch(1);
    m_stack->addWidget(systemScroller(m_column, body));

    auto *refresh = new QToolButton(this);
    refresh->setObjectName(u"maintenanceRefresh"_qs);
    refresh->setIcon(core::kitIcon(u"refresh"_qs, palette().windowText().color(), 22));
    refresh->setToolTip(core::plainToolTip(u"刷新"_qs));
    // The button has only an icon, so a screen reader needs a name, and this one says more than
    // the short tooltip.
    refresh->setAccessibleName(u"刷新維護狀態"_qs);
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] { reload(); });

    auto *frame = new AdminPageBase(l10n::catalogue().maintenanceSwitchControl(), body, {refresh}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Gives the widgets a defined look before any data arrives. Without it the state labels would
    // be empty and each card would show its switch and its spinner together.
    render();
    reload();
}

MaintenanceControlPage::~MaintenanceControlPage() = default;

// Not null once the page is constructed, since the constructor builds both entrance cards.
OperationsSwitch *MaintenanceControlPage::switchOf(Entrance entrance) const
{
    return entrance == Entrance::seller ? m_seller.toggle : m_delivery.toggle;
}

void MaintenanceControlPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Goes by the width of the whole window, not of this page, which may be only a part of it.
    systemFollowWidth(m_column, window()->width());
}

QWidget *MaintenanceControlPage::buildStatusCard(QWidget *parent)
{
    QVBoxLayout *column = nullptr;
    // The card's layout comes back through the pointer, so this call has to precede every use of
    // column.
    RoundedPanel *card = systemCard(u"maintenanceStatusCard"_qs, parent, &column, 20);
    column->addWidget(systemCardHeader(u"info_outline"_qs, core::kitScheme(parent).primary, u"當前維護狀態"_qs, card));
    // This line and the rows below exclude each other: render() shows the rows when a status is
    // known and this text otherwise.
    m_noStatus = systemText(u"暫無狀態數據"_qs, core::UIText::bodyMedium(card), card,
                            core::UIColors::getTextSecondaryColor(card));
    m_noStatus->setObjectName(u"maintenanceNoStatus"_qs);
    column->addWidget(m_noStatus);
    // The rows sit in a widget of their own because a bare layout cannot be hidden; one
    // setVisible() call then covers both.
    m_statusRows = new QWidget(card);
    auto *rows = new QVBoxLayout(m_statusRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    for (const Entrance entrance : {Entrance::seller, Entrance::delivery}) {
        const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
        auto *line = new QHBoxLayout();
        line->setSpacing(8);
        // With sides of 12 and a corner radius of 6, half the side, the panel appears as a round
        // dot.
        auto *dot = new RoundedPanel(kSystemGreen, QColor(), 6, m_statusRows);
        dot->setFixedSize(12, 12);
        auto *label = systemText(texts.statusLabel, core::UIText::bodyMedium(m_statusRows), m_statusRows);
        // A fixed width lines up the state texts of both rows, although the labels differ in
        // length.
        label->setFixedWidth(100);
        auto *state = systemText(QString(), core::UIText::bodyMedium(m_statusRows), m_statusRows);
        state->setObjectName(u"maintenanceState_"_qs + texts.name);
        line->addWidget(dot, 0, Qt::AlignVCenter);
        line->addWidget(label);
        line->addWidget(state, 1);
        rows->addLayout(line);
        // render() looks the widgets up by the same integer key. A missing key would give it a
        // default entry without widgets, so each entrance it loops over must be inserted here.
        m_statusViews.insert(int(entrance), {dot, state});
    }
    column->addWidget(m_statusRows);
    return card;
}

QWidget *MaintenanceControlPage::buildEntranceCard(Entrance entrance, QWidget *parent)
{
    const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
    // A reference, so that the assignments below fill the page's own member. A copy would leave
    // m_seller or m_delivery without widgets for render() and switchOf().
    EntranceViews &views = entrance == Entrance::seller ? m_seller : m_delivery;
    QVBoxLayout *column = nullptr;
    RoundedPanel *card = systemCard(u"maintenanceCard_"_qs + texts.name, parent, &column, 20);
    column->addWidget(systemCardHeader(texts.icon, core::kitScheme(parent).primary,
                                       MaintenanceControlState::switchTitle(entrance), card));
    QLabel *description = systemText(texts.description, core::UIText::bodyMedium(card), card,
                                     core::UIColors::getTextSecondaryColor(card));
    description->setWordWrap(true);
    column->addWidget(description);

    auto *line = new QHBoxLayout();
    line->addWidget(systemText(u"維護模式"_qs, core::UIText::bodyLarge(card), card), 1);
    views.toggle = new OperationsSwitch(card);
    views.toggle->setObjectName(u"maintenanceSwitch_"_qs + texts.name);
    views.toggle->setAccessibleName(texts.switchLabel);
    // The entrance is captured by value, as the parameter is gone when the switch is pressed. The
    // press only asks for a change; nothing is decided here.
    connect(views.toggle, &OperationsSwitch::switchRequested, this,
            [this, entrance](bool on) { requestSwitch(entrance, on); });
    views.spinner = new core::ProgressSpinner(20, 2, card);
    views.spinner->setObjectName(u"maintenanceBusy_"_qs + texts.name);
    // The switch and the spinner share one place in the row: render() shows exactly one of them,
    // depending on whether the entrance is busy.
    line->addWidget(views.toggle);
    line->addWidget(views.spinner);
    column->addLayout(line);

    // Created without colours, because render() sets fill and border from the state before the
    // page is first seen.
    views.notice = new RoundedPanel(QColor(), QColor(), 8, card);
    views.notice->setObjectName(u"maintenanceNotice_"_qs + texts.name);
    auto *notice = new QHBoxLayout(views.notice);
    notice->setContentsMargins(12, 10, 12, 10);
    notice->setSpacing(8);
    views.noticeIcon = new IconLabel(u"check_circle_outline"_qs, 20, kSystemGreen, views.notice);
    views.noticeText = systemText(QString(), core::UIText::bodyMedium(views.notice), views.notice);
    views.noticeText->setObjectName(u"maintenanceNoticeText_"_qs + texts.name);
    views.noticeText->setWordWrap(true);
    // Top alignment keeps the icon beside the first line when the notice wraps.
    notice->addWidget(views.noticeIcon, 0, Qt::AlignTop);
    notice->addWidget(views.noticeText, 1);
    column->addWidget(views.notice);
    return card;
}

// Redraws everything from the state and keeps nothing from the previous call, so it can run after
// any change, in any order and repeatedly.
void MaintenanceControlPage::render()
{
    const bool known = status().has_value();
    // The spinner page is for a load with nothing to show yet. Loading with a known status gives
    // 1, so a refresh leaves the old status on screen; a first load that failed also gives 1, with
    // the no-status line visible.
    m_stack->setCurrentIndex(isLoading() && !known ? 0 : 1);
    m_noStatus->setVisible(!known);
    m_statusRows->setVisible(known);
    for (const Entrance entrance : {Entrance::seller, Entrance::delivery}) {
        const bool on = inMaintenance(entrance);
        const MaintenanceTexts &texts = maintenanceTextsOf(entrance);
        const auto [dot, state] = m_statusViews.value(int(entrance));
        dot->setColours(on ? kSystemOrange : kSystemGreen, QColor());
        state->setText(on ? u"維護中"_qs : u"正常"_qs);
        // Their own colours, set with the state: a palette of their own outlives a theme switch.
        core::setTextColour(state, on ? kSystemOrange : kSystemGreen);

        EntranceViews &views = entrance == Entrance::seller ? m_seller : m_delivery;
        const bool busy = isBusy(entrance);
        // Set on each redraw, so the switch follows the state and not the last press, for example
        // after a change that was refused.
        views.toggle->setOn(on);
        views.toggle->setVisible(!busy);
        views.spinner->setVisible(busy);
        const QColor tone = on ? kSystemOrange : kSystemGreen;
        // One tone serves both: an entrance in maintenance gets an orange fill at a tenth of full
        // opacity and an orange border at three tenths.
        views.notice->setColours(core::withOpacity(tone, 0.1), core::withOpacity(tone, 0.3));
        views.noticeIcon->setIcon(on ? u"warning_amber"_qs : u"check_circle_outline"_qs, tone);
        views.noticeText->setText(on ? texts.onNotice : texts.offNotice);
        // The dark tones of the light theme would sink into the dark theme's cards.
        const bool dark = core::kitIsDark(this);
        // Four cases: in maintenance the text is light orange on the dark theme and dark orange on
        // the light one; in normal running it is light green or dark green.
        const QColor noticeTone = on ? (dark ? QColor(0xFF, 0xB7, 0x4D) : kSystemDarkOrange)
                                     : (dark ? QColor(0x81, 0xC7, 0x84) : kSystemDarkGreen);
        core::setTextColour(views.noticeText, noticeTone);
    }
}

void MaintenanceControlPage::requestSwitch(Entrance entrance, bool on)
{
    // A change for this entrance is still running, so the request is dropped before a dialog
    // opens. The other entrance is not affected, as busy is asked per entrance.
    if (isBusy(entrance))
        return;
    m_actions.launch(confirmSwitch(entrance, on), u"MaintenanceControlPage.toggle"_qs);
}

// Both parameters are plain values kept in the coroutine's frame, so they outlast the signal that
// started it while the dialog waits for an answer.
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
    // Started but not awaited yet: a QCoro task runs at once up to its first suspension, which
    // creates the dialog. Awaiting it right here would resume only after the answer, too late to
    // label the buttons.
    QCoro::Task<bool> asked = showAdminConfirmDialog(std::move(confirm));
    // The dialog is open by now: its buttons get the labels a screen reader reads.
    const QList<AdminConfirmDialog *> dialogs =
        findChildren<AdminConfirmDialog *>(u"adminConfirmDialog"_qs, Qt::FindDirectChildrenOnly);
    // If no dialog is found, only the labels are skipped and the question still runs. The last
    // child is the one added most recently, which matters if more than one is open.
    if (!dialogs.isEmpty()) {
        dialogs.last()->cancelButton()->setAccessibleName(u"取消維護模式變更"_qs);
        dialogs.last()->confirmButton()->setAccessibleName(u"確認維護模式變更"_qs);
    }
    // The task can only be moved, not copied, so asked must not be used after this line.
    const bool yes = co_await m_actions.guard(std::move(asked));
    // A declined question ends here, before the state has been asked for anything.
    if (!yes)
        co_return;
    // Refused by the state when the entrance got busy meanwhile; what it says comes through its signal.
    co_await m_actions.guard(m_state.setMaintenance(entrance, on));
}

} // namespace porlu::features::admin

#include "moc_maintenance_control_page.cpp"
