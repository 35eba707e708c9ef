/*
 * Shows registration figures for a chosen period: a query bar on top and, below it, either a
 * spinner, a message or the analysis. Changing the dates or the promo count only edits the pending
 * query; the first show and the query button start loadData(), which fetches the period's overview
 * and today's figures together. The outcome is kept in m_loading, m_error, m_overview and m_today,
 * from which contentState() picks what rebuildContent() draws. Crossing the wide limit rebuilds
 * both parts from that same state, without a new request. The query bar must exist before any of
 * its texts are updated.
 */
#include "features/admin/dashboard/registration_traffic_analysis_page.h"

#include "features/admin/dashboard/stat_day_picker.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/async/attempt.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::admin {

using namespace core;

namespace {

// Used twice on a failed load: as the text left standing in the page and as the message handed to
// the error display.
const QString kTrafficFailure = QStringLiteral("Failed to load registration traffic analysis");
// Lower bound of the date picker only; the quick ranges and the initial range are not checked
// against it.
const QDate kTrafficEarliestDay(2024, 1, 1);

// A missing figure becomes a dash, while a zero is still formatted as a number, so the two stay
// distinguishable.
QString trafficCount(std::optional<qint64> value)
{
    return value ? AdminNumberText::grouped(DecimalAmount(*value)) : u"-"_qs;
}

// The value is taken as already being in percent and is not multiplied: 12.5 gives "12.50%".
// Missing, infinite and NaN values give a dash.
QString trafficPercent(std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return u"-"_qs;
    return QString::number(*value, 'f', 2) + u'%';
}

// Only the date is shown; the time of day that the range also carries does not appear on the
// buttons.
QString trafficDay(const QDateTime &value)
{
    return value.toString(u"yyyy-MM-dd"_qs);
}

// Shared by the table's construction and the promo choice's handler, so that both write the same
// form: 10 gives "推廣碼 Top 10".
QString trafficPromoTitle(int topPromos)
{
    return u"推廣碼 Top "_qs + QString::number(topPromos);
}

} // namespace

// Chooses the hours for the bar chart. Today's own response wins when it has any hourly entries;
// if it is absent or its list is empty, the overview's list is used, and with neither the result
// is an empty list.
QList<api::HourlyStatDto> registrationHourlySource(const std::optional<api::RegistrationOverviewResponse> &overview,
                                                   const std::optional<api::RegistrationOverviewResponse> &today)
{
    if (today && !today->hourlyDistribution.isEmpty())
        return today->hourlyDistribution;
    return overview ? overview->hourlyDistribution : QList<api::HourlyStatDto>();
}

// Builds the page without requesting anything; loading waits for the first show. The range is set
// before the query bar is built, because the bar's buttons print it at once.
RegistrationTrafficAnalysisPage::RegistrationTrafficAnalysisPage(RegistrationTrafficServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_load(LoadState::empty)
{
    setObjectName(u"registrationTrafficPage"_qs);
    m_end = now();
    // Counts back from this very moment, so the initial range starts at the current time of day 30
    // days ago, unlike applyQuickRange(30), which starts at midnight.
    m_start = m_end.addSecs(-30 * 24 * 3600);
    auto *body = new QWidget(this);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *frame = new AdminPageLayout(body, QString(), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    buildQueryBar();
    rebuildContent();
}

// The page reads the time through here, so a clock supplied in the services governs the initial
// range, the quick ranges and the picker's upper bound alike.
QDateTime RegistrationTrafficAnalysisPage::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

// The order of the checks is the rule: a running load hides an earlier result or error, and an
// error hides an overview kept from an earlier successful load. Only `shown` guarantees that
// m_overview holds a value, which buildAnalysis() relies on.
RegistrationTrafficAnalysisPage::ContentState RegistrationTrafficAnalysisPage::contentState() const
{
    if (m_loading)
        return ContentState::loading;
    if (m_error)
        return ContentState::error;
    if (!m_overview)
        return ContentState::empty;
    return ContentState::shown;
}

// Only the first show triggers a load; hiding the page and showing it again keeps what it has.
void RegistrationTrafficAnalysisPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Deferred to the event loop, so the load and its rebuilding of the content run after this
    // show event has been handled. With `this` as context, the call is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { startLoad(); });
}

// Margins are fixed at build time from m_wide, so both parts are rebuilt, but only when the width
// crosses kWideWidth. Other resizes are left to the layouts.
void RegistrationTrafficAnalysisPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideWidth;
    if (wide == m_wide)
        return;
    m_wide = wide;
    buildQueryBar();
    rebuildContent();
}

void RegistrationTrafficAnalysisPage::startLoad()
{
    m_load.launch(loadData(), u"RegistrationTrafficAnalysisPage.loadData"_qs);
}

// Runs one query from start to finish. The state is set and drawn before the requests are made, so
// the spinner and the disabled query button appear first; the content is rebuilt again once both
// answers are in.
QCoro::Task<> RegistrationTrafficAnalysisPage::loadData()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    m_error.reset();
    updateQueryTexts();
    rebuildContent();
    // The range is fixed here for this load. Dates changed while it runs alter the buttons' texts
    // and count for the next query.
    const api::WireDateTime start = api::WireDateTime::fromQDateTime(m_start);
    const api::WireDateTime end = api::WireDateTime::fromQDateTime(m_end);
    // Both calls are under way before either is awaited.
    QCoro::Task<Outcome<std::optional<api::RegistrationOverviewResponse>>> overviewTask =
        attempt(m_services.traffic.getRegistrationOverview(start, end, m_topPromos));
    QCoro::Task<Outcome<std::optional<api::RegistrationOverviewResponse>>> todayTask =
        attempt(m_services.traffic.getTodayRegistrations(m_topPromos));
    // Awaiting one after the other costs no extra time, since both are already running; the total
    // wait is that of the slower call.
    Outcome<std::optional<api::RegistrationOverviewResponse>> overview = co_await m_load.guard(std::move(overviewTask));
    Outcome<std::optional<api::RegistrationOverviewResponse>> today = co_await m_load.guard(std::move(todayTask));
    m_loading = false;
    // Tests whether the calls succeeded, not whether they brought data: a successful answer may
    // still hold no overview, and then the page shows the empty state instead of an error.
    if (overview && today) {
        m_overview = *overview;
        m_today = *today;
        m_load.show(m_overview ? LoadState::content : LoadState::empty);
    } else {
        // Nothing of the call that succeeded is taken: the load failed as a whole.
        m_error = kTrafficFailure;
        // Reports one failure only. If the overview succeeded, the failure must be today's; if
        // both failed, the overview's is the one shown.
        ErrorDisplayHelper::showError(this, overview ? today.failure() : overview.failure(), kTrafficFailure);
        m_load.show(LoadState::error);
    }
    updateQueryTexts();
    rebuildContent();
}

// Sets a range of whole days that ends today and counts today as one of them. With 7 days on 10
// March, 6 days are subtracted from midnight, giving 4 March 00:00 to 10 March 23:59:59; with 1
// day the range is today alone. No query is sent.
void RegistrationTrafficAnalysisPage::applyQuickRange(int days)
{
    const QDate today = now().date();
    m_start = QDateTime(today, QTime(0, 0)).addSecs(-qint64(days - 1) * 24 * 3600);
    m_end = QDateTime(today, QTime(23, 59, 59));
    updateQueryTexts();
}

// Lets the user choose one end of the range, `start` telling which. The other end is left as it
// is, and the new range is used by the next query.
QCoro::Task<> RegistrationTrafficAnalysisPage::pickDate(bool start)
{
    // Lives in the coroutine's frame, so the reference taken below stays valid while the picker is
    // awaited. It serves only when the services bring no picker of their own.
    CalendarDayPicker calendar;
    IStatDayPicker &picker = m_services.dayPicker ? *m_services.dayPicker : calendar;
    // The day after today can still be picked.
    const QDate latest = now().addSecs(24 * 3600).date();
    const QDate current = start ? m_start.date() : m_end.date();
    const std::optional<QDate> day =
        co_await m_actions.guard(picker.pickDay(this, current, kTrafficEarliestDay, latest));
    // No day chosen: the range and the texts stay unchanged.
    if (!day)
        co_return;
    // The chosen day is included whole at either end: a start begins at 00:00:00, an end runs to
    // 23:59:59.
    if (start)
        m_start = QDateTime(*day, QTime(0, 0));
    else
        m_end = QDateTime(*day, QTime(23, 59, 59));
    updateQueryTexts();
}

// Makes the bar anew and puts it at the top of the column. All choices live in members of the
// page, not in the widgets, so a rebuild loses none of them; updateQueryTexts() at the end
// restores texts and the running state.
void RegistrationTrafficAnalysisPage::buildQueryBar()
{
    // The bar is always the column's first item, since it is inserted at 0 and the content is
    // appended. Taking an item out of a layout hands it over without its widget being deleted, so
    // both are deleted here; the button and spinner pointers are stale until reassigned below.
    if (m_column->count() > 0) {
        QLayoutItem *old = m_column->takeAt(0);
        delete old->widget();
        delete old;
    }
    auto *margin = new QWidget(this);
    auto *marginLayout = new QVBoxLayout(margin);
    marginLayout->setContentsMargins(16, m_wide ? 20 : 14, 16, 12);
    auto *card = new StatCardFrame(margin);
    card->setObjectName(u"trafficQueryBar"_qs);
    marginLayout->addWidget(card);
    auto *row = new FlowLayout(card, 10, 10, false);
    const int inner = m_wide ? 16 : 12;
    row->setContentsMargins(inner, inner, inner, inner);

    m_startButton = makeOutlinedButton(QString(), card, u"calendar_today"_qs);
    m_startButton->setObjectName(u"trafficStartButton"_qs);
    m_endButton = makeOutlinedButton(QString(), card, u"calendar_today"_qs);
    m_endButton->setObjectName(u"trafficEndButton"_qs);
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickDate(true), u"RegistrationTrafficAnalysisPage.pickDate"_qs); });
    connect(m_endButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickDate(false), u"RegistrationTrafficAnalysisPage.pickDate"_qs); });
    row->addWidget(m_startButton);
    row->addWidget(m_endButton);

    auto *quick = new QWidget(card);
    auto *quickRow = new QHBoxLayout(quick);
    quickRow->setContentsMargins(0, 0, 0, 0);
    quickRow->setSpacing(8);
    for (const auto &[label, days] : {std::pair{u"今天"_qs, 1}, std::pair{u"7天"_qs, 7}, std::pair{u"30天"_qs, 30}}) {
        QPushButton *button = makeOutlinedButton(label, quick);
        button->setObjectName(u"trafficQuickRange_%1"_qs.arg(days));
        // A plain copy for the handler, which runs long after the loop and its list are gone.
        const int chosen = days;
        connect(button, &QPushButton::clicked, this, [this, chosen] { applyQuickRange(chosen); });
        quickRow->addWidget(button);
    }
    row->addWidget(quick);

    auto *promos = new QWidget(card);
    auto *promoRow = new QHBoxLayout(promos);
    promoRow->setContentsMargins(0, 0, 0, 0);
    promoRow->setSpacing(6);
    auto *promoLabel = core::makeTextLabel(u"Top Promos"_qs, promos);
    applyTextStyle(promoLabel, UIText::bodySmall(this));
    promoRow->addWidget(promoLabel);
    m_topPromosChoice = new QComboBox(promos);
    m_topPromosChoice->setObjectName(u"trafficTopPromos"_qs);
    m_topPromosChoice->setAccessibleName(u"Top Promos"_qs);
    m_topPromosChoice->setFixedWidth(
        140 - promoLabel->sizeHint().width() - 6 > 60 ? 140 - promoLabel->sizeHint().width() - 6 : 80);
    for (int choice : {5, 10, 20, 50})
        m_topPromosChoice->addItem(QString::number(choice), choice);
    // Selected before the handler is connected, so restoring the choice on a rebuild does not
    // count as a change by the user.
    m_topPromosChoice->setCurrentIndex(m_topPromosChoice->findData(m_topPromos));
    connect(m_topPromosChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Qt reports -1 when no entry is current; there is no count to read then.
        if (index < 0)
            return;
        m_topPromos = m_topPromosChoice->itemData(index).toInt();
        // The heading follows the choice at once, while the table's rows change only with the next
        // load. The pointer is null whenever no analysis is on the page.
        if (m_promoTitle)
            m_promoTitle->setText(trafficPromoTitle(m_topPromos));
    });
    promoRow->addWidget(m_topPromosChoice);
    row->addWidget(promos);

    m_queryButton = makeFilledButton(l10n::catalogue().querySearchButton(), card, u"search"_qs);
    m_queryButton->setObjectName(u"trafficQueryButton"_qs);
    connect(m_queryButton, &QPushButton::clicked, this, [this] { startLoad(); });
    // A child of the button rather than part of its layout: it is placed by hand over the spot
    // where the icon otherwise sits.
    m_spinner = new ProgressSpinner(16, 2, m_queryButton);
    m_spinner->setObjectName(u"trafficQuerySpinner"_qs);
    m_spinner->move(12, 10);
    m_spinner->hide();
    row->addWidget(m_queryButton);
    m_column->insertWidget(0, margin);
    updateQueryTexts();
}

// Brings the bar in line with the range and with m_loading; call it after either changes. It uses
// the bar's widgets without checking them, so buildQueryBar() must have run.
void RegistrationTrafficAnalysisPage::updateQueryTexts()
{
    m_startButton->setText(u"起始 "_qs + trafficDay(m_start));
    m_endButton->setText(u"結束 "_qs + trafficDay(m_end));
    const QString label = l10n::catalogue().querySearchButton();
    // Blocks a second query from the button while one is under way.
    m_queryButton->setEnabled(!m_loading);
    m_spinner->setVisible(m_loading);
    m_queryButton->setIcon(m_loading ? QIcon() : kitIcon(u"search"_qs, palette().buttonText().color(), 18));
    // The leading spaces push the label aside to make room for the spinner, which the layout knows
    // nothing of.
    m_queryButton->setText(m_loading ? u"     "_qs + label : label);
}

// Replaces everything below the query bar with a widget fitting the current state. It is built new
// each time, so scroll position and the like do not survive a call.
void RegistrationTrafficAnalysisPage::rebuildContent()
{
    if (m_content) {
        m_column->removeWidget(m_content);
        // The deletion happens later, in the event loop; until then the old widget is still a
        // child of the page and would stay visible without this.
        m_content->hide();
        m_content->deleteLater();
    }
    // The label belongs to the content just discarded. Clearing the pointer keeps the promo
    // choice's handler from writing to it; buildAnalysis() sets it again.
    m_promoTitle = nullptr;
    const ContentState state = contentState();
    if (state == ContentState::shown) {
        m_content = buildAnalysis(this);
    } else {
        m_content = new QWidget(this);
        auto *column = new QVBoxLayout(m_content);
        column->addStretch(1);
        if (state == ContentState::loading) {
            m_content->setObjectName(u"trafficLoading"_qs);
            column->addWidget(new ProgressSpinner(36, 4, m_content), 0, Qt::AlignHCenter);
        } else {
            const bool error = state == ContentState::error;
            m_content->setObjectName(error ? u"trafficError"_qs : u"trafficEmpty"_qs);
            // Dereferencing m_error is valid here because contentState() gives `error` only while
            // it is set.
            auto *text = core::makeTextLabel(error ? *m_error : l10n::catalogue().noData2(), m_content);
            text->setObjectName(error ? u"trafficErrorText"_qs : u"trafficEmptyText"_qs);
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            applyTextStyle(text, UIText::bodyMedium(this));
            if (error)
                setTextColour(text, kitScheme(this).error);
            column->addWidget(text);
        }
        column->addStretch(1);
    }
    // The stretch gives the content all the height the query bar leaves.
    m_column->addWidget(m_content, 1);
}

// Builds the scrolling analysis: figure cards, daily and hourly charts, then the channel and promo
// tables. To be called only in the `shown` state, as m_overview is dereferenced unchecked; m_today
// may be missing.
QWidget *RegistrationTrafficAnalysisPage::buildAnalysis(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const api::RegistrationOverviewResponse &overview = *m_overview;
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"trafficContent"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    const int across = m_wide ? 24 : 16;
    column->setContentsMargins(across, 12, across, 24);
    column->setSpacing(0);

    auto *cards = new QWidget(content);
    cards->setObjectName(u"trafficCards"_qs);
    auto *cardRow = new FlowLayout(cards, 12, 12, false);
    cardRow->setContentsMargins(0, 0, 0, 0);
    const bool dark = kitIsDark(this);
    struct TrafficCard {
        const char *key;
        QString icon;
        QString title;
        std::optional<qint64> value;
        QColor colour;
    };
    // All four figures come from the overview response, including today's; the separate response
    // for today feeds only the hourly chart. The key ends up in the card's object name, such as
    // "trafficCard_total".
    const QList<TrafficCard> figures = {
        {"total", u"people"_qs, l.periodTotalRegistrations(), overview.totalRegistrations, QColor(0x21, 0x96, 0xF3)},
        {"today", u"today"_qs, l.todaysRegistrations(), overview.todayRegistrations, QColor(0x4C, 0xAF, 0x50)},
        {"yesterday", u"history"_qs, l.yesterdayRegistrations(), overview.yesterdayRegistrations,
         QColor(0xFF, 0x98, 0x00)},
        {"lastWeek", u"calendar_view_week"_qs, l.sameDayLastWeek(), overview.lastWeekSameDayRegistrations,
         QColor(0x9C, 0x27, 0xB0)},
    };
    for (const TrafficCard &figure : figures) {
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, figure.icon, figure.title,
                                       trafficCount(figure.value), figure.colour, dark, cards);
        card->setObjectName(u"trafficCard_"_qs + QString::fromLatin1(figure.key));
        cardRow->addWidget(card);
    }
    column->addWidget(cards);

    auto *daily = new StatChartCard(
        l.dailyRegistrationTrend(), QString(), 240,
        new StatLineChart(toLineSpotsFromDaily(overview.dailyTrend), statDailyLabels(overview.dailyTrend), u"人"_qs),
        content);
    daily->setObjectName(u"trafficDailyChart"_qs);
    column->addSpacing(20);
    column->addWidget(daily);

    // One label per hour, "0" to "23", made independently of the data so that the axis texts are
    // the same for every response.
    QList<QString> hours;
    for (int hour = 0; hour < 24; ++hour)
        hours.append(QString::number(hour));
    auto *hourly = new StatChartCard(
        l.todaysHourlyDistribution(), QString(), 240,
        new StatBarChart(toHourlyValues(registrationHourlySource(m_overview, m_today)), hours, u"人"_qs, 3), content);
    hourly->setObjectName(u"trafficHourlyChart"_qs);
    column->addSpacing(16);
    column->addWidget(hourly);

    QList<QStringList> channelRows;
    for (const api::ChannelStatDto &channel : overview.channelBreakdown)
        channelRows.append(
            {channel.method.value_or(u"-"_qs), trafficCount(channel.count), trafficPercent(channel.percentage)});
    column->addSpacing(16);
    // The list {1, 2} names the right-aligned columns, count and share, counted from 0. No pointer
    // is passed for the heading because this title does not change later.
    column->addWidget(buildCardTable({l.channel(), l.registrations(), l.share2()}, {1, 2}, channelRows,
                                     l.channelDistribution(), u"trafficChannelTable"_qs, nullptr, content));
    QList<QStringList> promoRows;
    for (const api::PromoCodeStatDto &promo : overview.topPromoCodes)
        promoRows.append({promo.promoCode.value_or(u"-"_qs), trafficCount(promo.count)});
    column->addSpacing(16);
    // Hands out its heading through m_promoTitle, so a new promo choice can retitle the table
    // without rebuilding the content.
    column->addWidget(buildCardTable({l.promoCode(), l.registrations()}, {1}, promoRows, trafficPromoTitle(m_topPromos),
                                     u"trafficPromoTable"_qs, &m_promoTitle, content));
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

// Builds a titled card holding a read-only table, or a "no data" text when there are no rows.
// Object names derive from `name`: "trafficPromoTable" gives the card "trafficPromoTableCard".
// `titleLabel` may be null; otherwise it receives the heading even when the table is empty.
QWidget *RegistrationTrafficAnalysisPage::buildCardTable(const QStringList &columns, const QList<int> &numericColumns,
                                                         const QList<QStringList> &rows, const QString &title,
                                                         const QString &name, QLabel **titleLabel, QWidget *parent)
{
    auto *card = new StatCardFrame(parent);
    card->setObjectName(name + u"Card"_qs);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *heading = core::makeTextLabel(title, card);
    heading->setObjectName(name + u"Title"_qs);
    heading->setTextFormat(Qt::PlainText);
    applyTextStyle(heading, themeTextStyle(this, TextStyle::titleMedium, QFont::DemiBold));
    QFont font = heading->font();
    font.setPixelSize(16);
    heading->setFont(font);
    column->addWidget(heading);
    if (titleLabel)
        *titleLabel = heading;
    if (rows.isEmpty()) {
        auto *empty = core::makeTextLabel(l10n::catalogue().noData2(), card);
        empty->setObjectName(name + u"Empty"_qs);
        applyTextStyle(empty, UIText::bodyMedium(this));
        column->addWidget(empty);
        return card;
    }
    auto *table = new QTableWidget(int(rows.size()), int(columns.size()), card);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setSortingEnabled(false);
    table->setFocusPolicy(Qt::NoFocus);
    // The table is made tall enough for all its rows, so vertical scrolling is left to the
    // surrounding page.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Columns share the width equally but do not shrink below 120 pixels: three of them need 360,
    // and a narrower table scrolls sideways.
    table->horizontalHeader()->setMinimumSectionSize(120);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            // Texts from the server stay plain text: table items never read markup.
            auto *item = new QTableWidgetItem(rows.at(r).value(c));
            item->setTextAlignment((numericColumns.contains(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    // Must come before the heights are summed, since it changes them.
    table->resizeRowsToContents();
    // Header, both frame edges and every row: a header of 30, a frame of 1 and five rows of 28
    // make 30 + 2 + 140 = 172.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < rows.size(); ++r)
        height += table->rowHeight(r);
    // As high as its rows, and the scroll bar's height more only while the table scrolls sideways.
    table->setFixedHeight(height);
    QScrollBar *sideways = table->horizontalScrollBar();
    // A maximum above 0 means there is something to scroll to. `height` is captured by value, so
    // repeated changes start from the same base and the extra never adds up.
    connect(sideways, &QScrollBar::rangeChanged, table, [table, sideways, height](int, int maximum) {
        table->setFixedHeight(height + (maximum > 0 ? sideways->sizeHint().height() : 0));
    });
    column->addWidget(table);
    return card;
}

} // namespace porlu::features::admin

#include "moc_registration_traffic_analysis_page.cpp"
