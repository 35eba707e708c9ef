/*
 * Shows the statistics dashboard: a query bar above a body that is a skeleton, a notice or the
 * cards and charts. The bar's buttons change the date range held in the page, and a load reads
 * that range, sends two requests and stores both responses or an error. The body is then built
 * anew from this stored state, which also happens when a resize crosses a width limit. The query
 * bar has to be built before the body, because it is always item 0 of the column. Changing the
 * range alone requests nothing.
 */
#include "features/admin/dashboard/statistics_page.h"

#include "features/admin/dashboard/stat_day_picker.h"
#include "features/admin/dashboard/statistics_loading_skeleton.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/shell/admin_tab_navigation.h"

#include "core/async/attempt.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::admin {

using namespace core;

namespace {

const QColor kStatBlue(0x21, 0x96, 0xF3);
const QColor kStatGreen(0x4C, 0xAF, 0x50);
const QColor kStatOrange(0xFF, 0x98, 0x00);
const QColor kStatTeal(0x00, 0x96, 0x88);
const QColor kStatRed(0xF4, 0x43, 0x36);
const QColor kStatGrey(0x9E, 0x9E, 0x9E);
const QColor kStatBlueGrey(0x60, 0x7D, 0x8B);
// The first day the calendar offers. It bounds the picker only; the initial range and the quick
// ranges are not checked against it.
const QDate kStatEarliestDay(2024, 1, 1);

// A missing count shows as "-", which keeps it apart from a real 0.
QString statisticsCount(std::optional<qint64> value)
{
    return value ? AdminNumberText::grouped(DecimalAmount(*value)) : u"-"_qs;
}

QString statisticsDay(const QDateTime &value)
{
    return value.toString(u"yyyy-MM-dd"_qs);
}

QPushButton *statisticsButton(QPushButton *button, const QString &name)
{
    button->setObjectName(name);
    return button;
}

} // namespace

// Compares two counts by their plain difference, not by a percentage: 150 today after 120
// yesterday gives "+30" in green with an upward arrow. Only the plus sign is added here; a
// negative difference is passed on with its own sign. If either day is missing there is no
// comparison, which is not the same as two equal days.
StatTrend statisticsTrend(std::optional<qint64> today, std::optional<qint64> yesterday)
{
    if (!today || !yesterday)
        return StatTrend{l10n::catalogue().noComparisonData(), kStatGrey, u"remove"_qs};
    const qint64 difference = *today - *yesterday;
    if (difference > 0)
        return StatTrend{u"+"_qs + AdminNumberText::grouped(DecimalAmount(difference)), kStatGreen, u"arrow_upward"_qs};
    if (difference < 0)
        return StatTrend{AdminNumberText::grouped(DecimalAmount(difference)), kStatRed, u"arrow_downward"_qs};
    return StatTrend{l10n::catalogue().flat(), kStatBlueGrey, u"drag_handle"_qs};
}

// The rate is in percent, not a fraction. Both limits belong to the normal range: 85 and 98 are
// green, 98.01 is orange and 84.99 is red.
QColor statisticsRtpColour(std::optional<double> rate)
{
    if (!rate)
        return kStatGrey;
    if (*rate >= 85 && *rate <= 98)
        return kStatGreen;
    if (*rate > 98)
        return kStatOrange;
    return kStatRed; // below 85, and a rate that is not a number
}

// The rate is already in percent and is not scaled: 96.5 gives "96.50%". A missing, infinite or
// NaN rate gives "-".
QString statisticsPercentText(std::optional<double> rate)
{
    if (!rate || !std::isfinite(*rate))
        return u"-"_qs;
    return QString::number(*rate, 'f', 2) + u'%';
}

StatisticsPage::StatisticsPage(StatisticsPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_load(LoadState::empty)
{
    setObjectName(u"statisticsPage"_qs);
    // The initial range ends at the present moment and starts 30 times 24 hours earlier, so it
    // begins in the middle of a day, unlike the quick ranges, which cover whole days.
    m_end = now();
    m_start = m_end.addSecs(-30 * 24 * 3600);

    auto *body = new QWidget(this);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *frame = new AdminPageLayout(body, l10n::catalogue().dataOverview(), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // Created once and owned by the page rather than by the query bar, so that the typed text
    // outlives every rebuild of the bar.
    m_gameId = new QLineEdit(this);
    m_gameId->setObjectName(u"statisticsGameIdField"_qs);
    m_gameId->setPlaceholderText(l10n::catalogue().leaveBlankForAll());
    m_gameId->setAccessibleName(l10n::catalogue().gameIdSlotOverviewOnly());
    m_gameId->setToolTip(core::plainToolTip(l10n::catalogue().gameIdSlotOverviewOnly()));
    m_gameId->hide();

    // The order matters: buildQueryBar replaces whatever is item 0 of the column, so the body may
    // only be added after the bar.
    buildQueryBar();
    rebuildBody();
}

// The page's single source of time: the clock from the services when one is set, else the system
// clock. Ranges, the picker's last day and the update time all follow it.
QDateTime StatisticsPage::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

// The order of the checks decides what is seen. Responses of an earlier load are kept during a new
// one and after a failure, so loading and error have to be asked first. One response out of two is
// enough for the content.
StatisticsPage::BodyState StatisticsPage::bodyState() const
{
    if (m_loading)
        return BodyState::loading;
    if (m_error)
        return BodyState::error;
    if (!m_registration && !m_slot)
        return BodyState::empty;
    return BodyState::shown;
}

// A page can be shown many times, but only the first show starts a load; later ones keep what is
// there. The timer has the page as its context, so it does not fire once the page is destroyed.
void StatisticsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The first load after the first frame.
    QTimer::singleShot(0, this, [this] { startLoad(); });
}

// A rebuild discards the bar and the body with their scroll positions, so it happens only when the
// width crosses one of the two limits, not at every pixel. The new body is made from the stored
// responses, without a request.
void StatisticsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < kCompactWidth;
    const bool wide = width() >= kWideWidth;
    if (compact == m_compact && wide == m_wide)
        return;
    m_compact = compact;
    m_wide = wide;
    buildQueryBar();
    rebuildBody();
}

// QCoro runs a task at once up to its first suspension, so the loading state is set and the
// skeleton built by the time launch receives the task.
void StatisticsPage::startLoad()
{
    m_load.launch(loadDashboard(), u"StatisticsPage.loadDashboard"_qs);
}

// Loads both overviews as one unit. Either both responses are replaced and the update time is set,
// or an error is stored and the earlier responses and their time stay untouched.
QCoro::Task<> StatisticsPage::loadDashboard()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    m_error.reset();
    updateQueryTexts();
    rebuildBody();
    // Blank or whitespace-only text means no game filter. The ID goes to the slot request only;
    // the registration overview does not depend on it.
    const QString gameText = m_gameId->text().trimmed();
    const std::optional<QString> gameId = gameText.isEmpty() ? std::nullopt : std::optional<QString>(gameText);
    const api::WireDateTime start = api::WireDateTime::fromQDateTime(m_start);
    const api::WireDateTime end = api::WireDateTime::fromQDateTime(m_end);
    // Both requests are under way before either is awaited.
    QCoro::Task<Outcome<std::optional<api::RegistrationOverviewResponse>>> registrationTask =
        attempt(m_services.traffic.getRegistrationOverview(start, end));
    QCoro::Task<Outcome<std::optional<api::SlotOverviewResponse>>> slotTask =
        attempt(m_services.traffic.getSlotOverview(start, end, gameId));
    Outcome<std::optional<api::RegistrationOverviewResponse>> registration =
        co_await m_load.guard(std::move(registrationTask));
    Outcome<std::optional<api::SlotOverviewResponse>> slot = co_await m_load.guard(std::move(slotTask));
    // Has to be cleared before the rebuild below, since bodyState reports loading ahead of
    // everything else and the skeleton would stay.
    m_loading = false;
    // These test whether the requests succeeded, not whether they brought data: a successful
    // outcome may still hold an empty optional. When both are empty the result is the empty state,
    // not an error.
    if (registration && slot) {
        m_registration = *registration;
        m_slot = *slot;
        m_lastUpdatedAt = now();
        m_load.show(!m_registration && !m_slot ? LoadState::empty : LoadState::content);
    } else {
        m_error = u"Failed to load data overview. Check your network connection or try again later."_qs;
        // When both requests fail, the registration failure is the one reported.
        const std::exception_ptr failure = registration ? slot.failure() : registration.failure();
        ErrorDisplayHelper::showError(this, failure, u"Failed to load data overview"_qs);
        m_load.show(LoadState::error);
    }
    updateQueryTexts();
    rebuildBody();
}

// Whole days, today included: 7 on 10 June gives 4 June 00:00:00 to 10 June 23:59:59, and 1 gives
// today alone. Only the range and the button texts change; the data follow with the next load.
void StatisticsPage::applyQuickRange(int days)
{
    const QDate today = now().date();
    m_start = QDateTime(today, QTime(0, 0)).addSecs(-qint64(days - 1) * 24 * 3600);
    m_end = QDateTime(today, QTime(23, 59, 59));
    updateQueryTexts();
}

// Sets one end of the range to the picked day and leaves the other as it is. A cancelled picker
// changes nothing.
QCoro::Task<> StatisticsPage::pickDate(bool start)
{
    // Lives in the coroutine's frame, so the reference below stays valid while the dialog is
    // awaited.
    CalendarDayPicker calendar;
    IStatDayPicker &picker = m_services.dayPicker ? *m_services.dayPicker : calendar;
    // The calendar reaches one day past today.
    const QDate latest = now().addSecs(24 * 3600).date();
    const QDate current = start ? m_start.date() : m_end.date();
    const std::optional<QDate> day = co_await m_actions.guard(picker.pickDay(this, current, kStatEarliestDay, latest));
    if (!day)
        co_return;
    // The start takes the first second of its day and the end the last one, so that both picked
    // days are covered completely.
    if (start)
        m_start = QDateTime(*day, QTime(0, 0));
    else
        m_end = QDateTime(*day, QTime(23, 59, 59));
    updateQueryTexts();
}

// Builds the bar for the current width class and swaps it for the previous one. The buttons are
// new each time and partly without text, so updateQueryTexts has to run at the end to restore
// texts, loading state and the filter's visibility.
void StatisticsPage::buildQueryBar()
{
    // Takes the field out of the old bar before that bar is deleted below; as its child it would
    // be destroyed with it.
    m_gameId->setParent(this);
    m_gameId->hide();
    m_queryCard = new StatCardFrame(this);
    m_queryCard->setObjectName(u"statisticsQueryBar"_qs);
    auto *card = new QVBoxLayout(m_queryCard);
    const int inner = m_wide ? 16 : 12;
    card->setContentsMargins(inner, inner, inner, inner);
    card->setSpacing(0);
    const auto &l = l10n::catalogue();

    m_startButton =
        statisticsButton(makeOutlinedButton(QString(), m_queryCard, u"calendar_today"_qs), u"statisticsStartButton"_qs);
    m_endButton =
        statisticsButton(makeOutlinedButton(QString(), m_queryCard, u"calendar_today"_qs), u"statisticsEndButton"_qs);
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickDate(true), u"StatisticsPage.pickDate"_qs); });
    connect(m_endButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickDate(false), u"StatisticsPage.pickDate"_qs); });
    QList<QPushButton *> quick;
    for (const auto &[label, days] : {std::pair{u"今天"_qs, 1}, std::pair{u"7天"_qs, 7}, std::pair{u"30天"_qs, 30}}) {
        QPushButton *button =
            statisticsButton(makeOutlinedButton(label, m_queryCard), u"statisticsQuickRange_%1"_qs.arg(days));
        // A plain copy for the lambda to hold, as the binding belongs to the loop.
        const int chosen = days;
        connect(button, &QPushButton::clicked, this, [this, chosen] { applyQuickRange(chosen); });
        quick.append(button);
    }
    m_refreshButton = statisticsButton(makeFilledButton(l.refreshDashboard(), m_queryCard, u"refresh"_qs),
                                       u"statisticsRefreshButton"_qs);
    connect(m_refreshButton, &QPushButton::clicked, this, [this] { startLoad(); });
    // Sits inside the refresh button at a fixed place, where the icon is otherwise drawn;
    // updateQueryTexts shows one or the other.
    m_spinner = new ProgressSpinner(16, 2, m_refreshButton);
    m_spinner->setObjectName(u"statisticsRefreshSpinner"_qs);
    m_spinner->move(12, 10);
    m_spinner->hide();
    m_advancedToggle = statisticsButton(makeTextButton(QString(), m_queryCard), u"statisticsAdvancedToggle"_qs);
    connect(m_advancedToggle, &QPushButton::clicked, this, [this] {
        m_showAdvanced = !m_showAdvanced;
        updateQueryTexts();
    });

    if (!m_compact) {
        auto *rowHolder = new QWidget(m_queryCard);
        auto *row = new FlowLayout(rowHolder, 10, 10, false);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_startButton);
        row->addWidget(m_endButton);
        // The quick buttons share one holder, so the flow layout moves them to the next line
        // together instead of splitting them.
        auto *quickHolder = new QWidget(rowHolder);
        auto *quickRow = new QHBoxLayout(quickHolder);
        quickRow->setContentsMargins(0, 0, 0, 0);
        quickRow->setSpacing(8);
        for (QPushButton *button : quick)
            quickRow->addWidget(button);
        row->addWidget(quickHolder);
        row->addWidget(m_refreshButton);
        row->addWidget(m_advancedToggle);
        card->addWidget(rowHolder);
        m_gameId->setParent(m_queryCard);
        m_gameId->setFixedWidth(260);
        card->addSpacing(10);
        card->addWidget(m_gameId, 0, Qt::AlignLeft);
    } else {
        card->addWidget(m_startButton);
        card->addSpacing(8);
        card->addWidget(m_endButton);
        card->addSpacing(8);
        auto *quickScroll = new QScrollArea(m_queryCard);
        quickScroll->setFrameShape(QFrame::NoFrame);
        quickScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        quickScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto *quickHolder = new QWidget(quickScroll);
        auto *quickRow = new QHBoxLayout(quickHolder);
        quickRow->setContentsMargins(0, 0, 0, 0);
        quickRow->setSpacing(6);
        for (QPushButton *button : quick) {
            button->setParent(quickHolder);
            quickRow->addWidget(button);
        }
        quickRow->addStretch(1);
        quickScroll->setWidget(quickHolder);
        quickScroll->setWidgetResizable(true);
        // The card shows through: a scroll area fills itself and its widget with the window colour.
        quickScroll->viewport()->setAutoFillBackground(false);
        quickHolder->setAutoFillBackground(false);
        // Measured after the buttons are in the row, since the height comes from their size hints.
        // The row scrolls sideways only, so its height has to be fixed to fit.
        quickScroll->setFixedHeight(quickHolder->sizeHint().height() + 4);
        card->addWidget(quickScroll);
        card->addSpacing(8);
        card->addWidget(m_refreshButton);
        card->addSpacing(6);
        card->addWidget(m_advancedToggle, 0, Qt::AlignLeft);
        m_gameId->setParent(m_queryCard);
        // The field is the same object in both forms, and the fixed width of 260 set in the other
        // branch pins its minimum and maximum. Both have to be released for it to stretch here.
        m_gameId->setMinimumWidth(0);
        m_gameId->setMaximumWidth(QWIDGETSIZE_MAX);
        card->addSpacing(6);
        card->addWidget(m_gameId);
    }
    auto *margin = new QWidget(this);
    margin->setObjectName(u"statisticsQueryMargin"_qs);
    auto *marginLayout = new QVBoxLayout(margin);
    marginLayout->setContentsMargins(16, m_wide ? 20 : 14, 16, 12);
    // The margin holder owns the card: replacing it replaces both.
    if (m_column->count() > 0) {
        QLayoutItem *old = m_column->takeAt(0);
        delete old->widget();
        delete old;
    }
    m_queryCard->setParent(margin);
    marginLayout->addWidget(m_queryCard);
    m_column->insertWidget(0, margin);
    // From here on the member points to the margin holder, not to the card frame it was given at
    // the top.
    m_queryCard = margin;
    updateQueryTexts();
}

// Brings the bar in line with the range, the loading flag and the filter toggle. It writes to the
// buttons directly, so a bar must exist, and it has to be called after any of these values
// changes.
void StatisticsPage::updateQueryTexts()
{
    const auto &l = l10n::catalogue();
    m_startButton->setText(u"起始 "_qs + statisticsDay(m_start));
    m_endButton->setText(u"結束 "_qs + statisticsDay(m_end));
    m_refreshButton->setEnabled(!m_loading);
    m_spinner->setVisible(m_loading);
    m_refreshButton->setIcon(m_loading ? QIcon() : kitIcon(u"refresh"_qs, palette().buttonText().color(), 18));
    // The leading blanks make room for the spinner, which lies over the button's left side while
    // loading.
    m_refreshButton->setText(m_loading ? u"     "_qs + l.refreshDashboard() : l.refreshDashboard());
    m_advancedToggle->setText(m_showAdvanced ? u"收起進階篩選"_qs : u"進階篩選"_qs);
    m_advancedToggle->setIcon(kitIcon(m_showAdvanced ? u"expand_less"_qs : u"tune"_qs, kitScheme(this).primary, 18));
    // Also undoes the hiding in buildQueryBar, so an opened filter stays open after a resize.
    m_gameId->setVisible(m_showAdvanced);
}

// Replaces the body with one for the current state; nothing in it is updated in place.
void StatisticsPage::rebuildBody()
{
    if (m_body) {
        m_column->removeWidget(m_body);
        // Deletion is deferred because the call can come from a button inside this very body:
        // retry starts a load, which gets here before the click handler has returned. Hiding it
        // keeps the old body from showing beside the new one until then.
        m_body->deleteLater();
        m_body->hide();
    }
    const auto &l = l10n::catalogue();
    switch (bodyState()) {
    case BodyState::loading: m_body = buildStatisticsLoadingSkeleton(m_compact, m_wide, this); break;
    case BodyState::error:
    case BodyState::empty: {
        // The error and empty notices share one layout. m_error is read only in the error case,
        // where bodyState has found it set.
        const bool error = bodyState() == BodyState::error;
        m_body = new QWidget(this);
        m_body->setObjectName(error ? u"statisticsError"_qs : u"statisticsEmpty"_qs);
        auto *column = new QVBoxLayout(m_body);
        column->addStretch(1);
        const QColor tone = error ? kitScheme(this).error : kitScheme(this).onSurfaceVariant;
        column->addWidget(new IconLabel(error ? u"cloud_off"_qs : u"inbox"_qs, 40, tone, m_body), 0, Qt::AlignHCenter);
        column->addSpacing(error ? 12 : 10);
        auto *text = core::makeTextLabel(error ? *m_error : l.noOverviewData(), m_body);
        text->setObjectName(error ? u"statisticsErrorText"_qs : u"statisticsEmptyText"_qs);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        applyTextStyle(text, UIText::bodyMedium(this));
        if (error)
            setTextColour(text, tone);
        column->addWidget(text);
        column->addSpacing(error ? 12 : 10);
        QPushButton *again = makeOutlinedButton(error ? u"重試"_qs : u"重新載入"_qs, m_body, u"refresh"_qs);
        again->setObjectName(error ? u"statisticsRetryButton"_qs : u"statisticsReloadButton"_qs);
        connect(again, &QPushButton::clicked, this, [this] { startLoad(); });
        column->addWidget(again, 0, Qt::AlignHCenter);
        column->addStretch(1);
        break;
    }
    case BodyState::shown: m_body = buildDashboardContent(this); break;
    }
    // The body gets all the height the query bar leaves.
    m_column->addWidget(m_body, 1);
}

// Builds the scrollable dashboard from the stored responses. One of the two may be missing, so
// every access has a fallback: a missing number becomes "-" or "no comparison", a missing trend an
// empty list.
QWidget *StatisticsPage::buildDashboardContent(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"statisticsContent"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    const int across = m_wide ? 24 : 16;
    column->setContentsMargins(across, 12, across, 24);
    column->setSpacing(0);
    column->addWidget(buildDashboardHeader(content));
    column->addSpacing(12);
    column->addWidget(buildKpiSection(content));
    column->addSpacing(10);

    auto *chips = new QWidget(content);
    auto *chipRow = new FlowLayout(chips, 8, 8, false);
    chipRow->setContentsMargins(0, 0, 0, 0);
    auto *registrationTrend =
        new StatTrendChip(l.dailyRegRatio(),
                          statisticsTrend(m_registration ? m_registration->todayRegistrations : std::nullopt,
                                          m_registration ? m_registration->yesterdayRegistrations : std::nullopt),
                          chips);
    registrationTrend->setObjectName(u"statisticsRegistrationTrend"_qs);
    auto *slotTrend = new StatTrendChip(
        l.slotRoundDailyRatio(),
        statisticsTrend(m_slot ? m_slot->todayRounds : std::nullopt, m_slot ? m_slot->yesterdayRounds : std::nullopt),
        chips);
    slotTrend->setObjectName(u"statisticsSlotTrend"_qs);
    // The text is fixed; it has to agree with the limits in statisticsRtpColour.
    auto *rtpRange = new StatInfoChip(l.rtpNormalRange(), u"85% - 98%"_qs, chips);
    rtpRange->setObjectName(u"statisticsRtpRange"_qs);
    chipRow->addWidget(registrationTrend);
    chipRow->addWidget(slotTrend);
    chipRow->addWidget(rtpRange);
    column->addWidget(chips);

    const QString range = u"統計區間 "_qs + statisticsDay(m_start) + u" ~ "_qs + statisticsDay(m_end);
    const int chartHeight = m_compact ? 210 : 240;
    // An empty list is valid input for the chart, which then shows its "No trend data" text. The
    // bar chart below is treated alike.
    const QList<api::DailyStatDto> registrations =
        m_registration ? m_registration->dailyTrend : QList<api::DailyStatDto>();
    auto *registrationCard = new StatChartCard(
        l.dailyRegistrationTrendOverview(), range + u"，單位: 人數"_qs, chartHeight,
        new StatLineChart(toLineSpotsFromDaily(registrations), statDailyLabels(registrations), u"人"_qs), content);
    registrationCard->setObjectName(u"statisticsRegistrationChart"_qs);
    column->addSpacing(20);
    column->addWidget(registrationCard);
    const QList<api::SlotDailyStatDto> rounds = m_slot ? m_slot->dailyTrend : QList<api::SlotDailyStatDto>();
    auto *slotCard =
        new StatChartCard(l.dailySlotRoundTrendOverview(), range + u"，單位: 局數"_qs, chartHeight,
                          new StatBarChart(toSlotDailyRoundValues(rounds), statDailyLabels(rounds), u"局"_qs), content);
    slotCard->setObjectName(u"statisticsSlotChart"_qs);
    column->addSpacing(16);
    column->addWidget(slotCard);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// The title, the two buttons leading to the detailed analyses and the time of the last successful
// load. A failed load does not change that time.
QWidget *StatisticsPage::buildDashboardHeader(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *header = new QWidget(parent);
    header->setObjectName(u"statisticsHeader"_qs);
    auto *title = core::makeTextLabel(u"儀表板定位: 監控平台健康與趨勢"_qs, header);
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleMedium, QFont::DemiBold));
    QPushButton *registration = makeOutlinedButton(l.registrationDeepAnalysis(), header, u"analytics"_qs);
    registration->setObjectName(u"statisticsRegistrationAnalysisButton"_qs);
    // The analysis opens through a request to the tab navigation; the page itself hands over
    // neither its range nor its game ID.
    connect(registration, &QPushButton::clicked, this,
            [] { AdminTabNavigation::request(AdminNavType::registrationTrafficAnalysis); });
    QPushButton *slot = makeFilledButton(l.slotDeepAnalysis(), header, u"insights"_qs);
    slot->setObjectName(u"statisticsSlotAnalysisButton"_qs);
    connect(slot, &QPushButton::clicked, this, [] { AdminTabNavigation::request(AdminNavType::slotRevenue); });
    auto *updated = core::makeTextLabel(
        u"最後更新: "_qs + (m_lastUpdatedAt ? m_lastUpdatedAt->toString(u"yyyy-MM-dd HH:mm:ss"_qs) : u"-"_qs), header);
    updated->setObjectName(u"statisticsLastUpdated"_qs);
    applyTextStyle(updated, UIText::bodySmall(this));
    // The narrow form stacks everything in a column and leaves out the tooltips; otherwise the
    // parts flow and wrap.
    if (m_compact) {
        auto *column = new QVBoxLayout(header);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(title);
        column->addSpacing(8);
        column->addWidget(registration);
        column->addSpacing(6);
        column->addWidget(slot);
        column->addSpacing(6);
        column->addWidget(updated);
    } else {
        registration->setToolTip(core::plainToolTip(l.viewDetailedChannelPromoCode()));
        slot->setToolTip(core::plainToolTip(l.viewOddsVersionRtpVariance()));
        auto *row = new FlowLayout(header, 8, 8, false);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(title);
        row->addWidget(registration);
        row->addWidget(slot);
        row->addWidget(updated);
    }
    return header;
}

QWidget *StatisticsPage::buildKpiSection(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(this);
    // One card's content with its value already formatted. The key only completes the object name,
    // as in "statisticsKpi_totalRounds".
    struct Kpi {
        const char *key;
        QString icon;
        QString title;
        QString value;
        QColor colour;
    };
    // Read once, so that the card's text and its colour come from the same rate.
    const std::optional<double> rtp = m_slot ? m_slot->actualRtp : std::nullopt;
    const QList<Kpi> kpis = {
        {"totalRegistrations", u"people_alt"_qs, l.periodTotalRegistrations(),
         statisticsCount(m_registration ? m_registration->totalRegistrations : std::nullopt), kStatBlue},
        {"todayRegistrations", u"today"_qs, l.todaysRegistrations(),
         statisticsCount(m_registration ? m_registration->todayRegistrations : std::nullopt), kStatGreen},
        {"yesterdayRegistrations", u"history"_qs, l.yesterdayRegistrations(),
         statisticsCount(m_registration ? m_registration->yesterdayRegistrations : std::nullopt), kStatOrange},
        {"totalRounds", u"casino"_qs, l.slotTotalRounds(), statisticsCount(m_slot ? m_slot->totalRounds : std::nullopt),
         kStatTeal},
        {"grossRevenue", u"trending_up"_qs, l.slotPlatformProfit(),
         m_slot && m_slot->grossRevenue ? AdminNumberText::grouped(*m_slot->grossRevenue) : u"-"_qs, kStatRed},
        {"actualRtp", u"percent"_qs, l.slotActualRtp(), statisticsPercentText(rtp), statisticsRtpColour(rtp)},
    };
    auto *section = new QWidget(parent);
    section->setObjectName(u"statisticsKpis"_qs);
    // The earlier cards go away with the body they stood on, so the list starts afresh with the
    // new section.
    m_kpiCards.clear();
    // Held as the base type, so that one loop fills either the column or the flow layout.
    QLayout *layout = nullptr;
    if (m_compact) {
        auto *column = new QVBoxLayout(section);
        column->setSpacing(8);
        layout = column;
    } else {
        layout = new FlowLayout(section, 12, 12, false);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Kpi &kpi : kpis) {
        auto *card =
            new AdminStatCard(AdminStatCard::Style::compact, kpi.icon, kpi.title, kpi.value, kpi.colour, dark, section);
        card->setObjectName(u"statisticsKpi_"_qs + QString::fromLatin1(kpi.key));
        if (m_compact) {
            // Stretched across the narrow window.
            card->setMinimumWidth(0);
            // Lifts any width limit the card has set for itself, which would keep it from filling
            // the column; its vertical policy is kept.
            card->setMaximumWidth(QWIDGETSIZE_MAX);
            card->setSizePolicy(QSizePolicy::Expanding, card->sizePolicy().verticalPolicy());
        }
        layout->addWidget(card);
        m_kpiCards.append(card);
    }
    return section;
}

} // namespace porlu::features::admin

#include "moc_statistics_page.cpp"
