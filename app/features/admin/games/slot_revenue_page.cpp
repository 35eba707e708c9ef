/*
 * Shows slot revenue for a date range and an optional game, once as an overview and once split by
 * paytable version, with two versions compared. loadAll starts both queries together and stores
 * rows and errors separately, syncVersionSelection fits the chosen versions to the new rows, and
 * rebuild redraws the page from the stored state. The controls follow one pattern: change a
 * member, then call rebuild. Picking a date changes only the range; new figures come with the next
 * search. Wide pages show tables, narrow ones cards.
 */
#include "features/admin/games/slot_revenue_page.h"

#include "core/async/attempt.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "features/admin/dashboard/stat_day_picker.h"
#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_number_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace porlu::features::admin {

using core::DecimalAmount;

namespace {

// The earliest day offered by the date picker, for both ends of the range.
const QDate kRevenueEarliestDay(2024, 1, 1);
const QColor kRevenueGreen(0x4caf50);
const QColor kRevenueOrange(0xff9800);
const QColor kRevenueRed(0xf44336);
const QColor kRevenueGrey(0x9e9e9e);
const QColor kRevenueBlueGrey(0x607d8b);

const QString kRevenueWinRateHelp = u"贏局數 ÷ 總局數 × 100"_qs;
const QString kRevenueProfitHelp = u"總下注 − 總派彩，正值代表平台獲利"_qs;
const QString kRevenueActualHelp = u"總派彩 ÷ 總下注 × 100，反映玩家實際獲得的回報率"_qs;

QString revenueTwo(double value)
{
    // Rounded on the shown precision so -0.004 never prints as "-0.00".
    const double shown = std::round(value * 100) / 100;
    // A tiny negative value rounds to negative zero. That compares equal to 0, so it is replaced
    // by a plain 0.0 and prints without a minus.
    return QString::number(shown == 0 ? 0.0 : shown, 'f', 2);
}

// Adds only the plus; a negative number already carries its minus. Callers count zero as
// non-negative, so it prints as "+0.00".
QString revenueSigned(const QString &text, bool nonNegative)
{
    return nonNegative ? u"+"_qs + text : text;
}

// Rounds exactly as revenueTwo does, so the colour agrees with the printed text: 0.004 prints as
// 0.00 and gives 0, while -0.006 prints as -0.01 and gives -1.
int revenueSign(double value)
{
    const double shown = std::round(value * 100) / 100;
    return shown > 0 ? 1 : (shown < 0 ? -1 : 0);
}

QString revenueDecimalDelta(const DecimalAmount &delta)
{
    return revenueSigned(AdminNumberText::fixed(delta, 2), !delta.isNegative());
}

// Labels made here show server text such as game IDs, so the format is plain text and markup is
// not interpreted.
QLabel *revenueLabel(const QString &text, QWidget *parent, const QString &style = QString())
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// Zero profit counts as a gain and is green; only a negative amount is red.
QString revenueProfitStyle(const api::Number &profit)
{
    const bool gain = !DecimalAmount::from(profit).isNegative();
    return u"font-weight: bold; color: %1;"_qs.arg((gain ? kRevenueGreen : kRevenueRed).name());
}

QFrame *revenueCardFrame(QWidget *parent, const QString &name)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

// takeWidget gives the old page content back to the caller, which must then delete it. On the
// first call there is no widget, and deleting null does nothing.
void revenueClear(QScrollArea *scroll)
{
    delete scroll->takeWidget();
}

} // namespace

// Lists each paytable version once, highest number first, and skips rows without a version. Rows
// with versions 3, 5, none and 3 give 5, 3. syncVersionSelection relies on this order when it
// picks defaults.
QList<qint64> slotAvailableVersions(const QList<api::SlotRevenueResponse> &rows)
{
    QList<qint64> versions;
    for (const api::SlotRevenueResponse &row : rows) {
        if (row.paytableVersion && !versions.contains(*row.paytableVersion))
            versions.append(*row.paytableVersion);
    }
    std::sort(versions.begin(), versions.end(), std::greater<>());
    return versions;
}

// Adds up all rows of one version, across games, and works out the rates from the sums instead of
// averaging the rows' percentages. Bets of 100 and 300 with payouts of 90 and 300 give 390 ÷ 400 =
// 97.5%, where the average of 90% and 100% would be 95%. No version, or a version without rows,
// gives no result.
std::optional<VersionAggregate> slotAggregateVersion(const QList<api::SlotRevenueResponse> &rows,
                                                     std::optional<qint64> version)
{
    if (!version)
        return std::nullopt;
    VersionAggregate sum;
    sum.version = *version;
    qint64 wins = 0;
    qint64 rounds = 0;
    bool found = false;
    for (const api::SlotRevenueResponse &row : rows) {
        // Both sides are optionals and version is set here, so a row without a version is unequal
        // and is skipped.
        if (row.paytableVersion != version)
            continue;
        found = true;
        sum.totalBet += DecimalAmount::from(row.totalBet);
        sum.totalPayout += DecimalAmount::from(row.totalPayout);
        sum.grossRevenue += DecimalAmount::from(row.grossRevenue);
        wins += row.winRounds;
        rounds += row.totalRounds;
    }
    if (!found)
        return std::nullopt;
    // Without bets or without rounds there is nothing to divide by, and the rate is 0.
    sum.actualRtp = sum.totalBet.isPositive() ? sum.totalPayout.toDouble() / sum.totalBet.toDouble() * 100 : 0.0;
    sum.winRate = rounds > 0 ? double(wins) / double(rounds) * 100 : 0.0;
    return sum;
}

// A missing value prints as "-". A finite amount with scale 0 is printed as it is, without
// decimals, and any other amount gets two.
QString slotRevenueFmt(const std::optional<DecimalAmount> &value)
{
    if (!value)
        return u"-"_qs;
    if (value->isFinite() && value->scale() == 0)
        return value->toString();
    return AdminNumberText::fixed(*value, 2);
}

// Actual minus theoretical return, in percentage points: 96.5 against 95 gives 1.5, so a positive
// result means players got back more than the paytable predicts.
DecimalAmount slotRtpDeviation(const api::SlotRevenueResponse &row)
{
    return DecimalAmount::from(row.actualRtpPct) - DecimalAmount::from(row.theoreticalRtpPct);
}

// The limits themselves still count as normal: 3 and -3 are green, 3.01 is orange and -3.01 is
// red.
QColor slotDeviationColour(const DecimalAmount &deviation)
{
    if (deviation.compare(DecimalAmount(3)) > 0)
        return kRevenueOrange;
    if (deviation.compare(DecimalAmount(-3)) < 0)
        return kRevenueRed;
    return kRevenueGreen;
}

// Expects a sign, not an amount: positive is green, negative is red and zero is grey.
QColor slotDeltaColour(int sign)
{
    return sign > 0 ? kRevenueGreen : (sign < 0 ? kRevenueRed : kRevenueGrey);
}

// Creates the fixed controls, the two tabs and the loading page, then lets rebuild fill in
// everything that depends on state. No query is sent here; the first one waits for showEvent.
SlotRevenuePage::SlotRevenuePage(SlotRevenueServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"slotRevenuePage"_qs);
    m_end = now();
    // 604800 seconds are seven days, so the range starts as the week up to this moment. A picked
    // day replaces these times with the edges of that day.
    m_start = m_end.addSecs(-604800);
    const auto &l = l10n::catalogue();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(revenueLabel(l.adminNavSlotRevenue(), this, u"font-size: 20px; font-weight: bold;"_qs));

    auto *queryCard = revenueCardFrame(this, u"slotRevenueQueryBar"_qs);
    auto *queryColumn = new QVBoxLayout(queryCard);
    auto *rowHost = new QWidget(queryCard);
    auto *row = new core::FlowLayout(rowHost, 12, 12, false);
    row->setContentsMargins(0, 0, 0, 0);
    m_startButton = core::makeOutlinedButton(QString(), rowHost, u"calendar_today"_qs);
    m_startButton->setObjectName(u"slotRevenueStart"_qs);
    m_endButton = core::makeOutlinedButton(QString(), rowHost, u"calendar_today"_qs);
    m_endButton->setObjectName(u"slotRevenueEnd"_qs);
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickDate(true), u"SlotRevenuePage.pickDate"_qs); });
    connect(m_endButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(pickDate(false), u"SlotRevenuePage.pickDate"_qs); });
    m_gameId = new QLineEdit(rowHost);
    m_gameId->setObjectName(u"slotRevenueGameId"_qs);
    m_gameId->setFixedWidth(200);
    m_gameId->setPlaceholderText(l.txtef214e7c84());
    m_gameId->setToolTip(core::plainToolTip(l.txtd96cc6627b()));
    auto *gameHost = new QWidget(rowHost);
    auto *gameColumn = new QVBoxLayout(gameHost);
    gameColumn->setContentsMargins(0, 0, 0, 0);
    gameColumn->setSpacing(2);
    gameColumn->addWidget(revenueLabel(l.txtd96cc6627b(), gameHost, u"font-size: 11px;"_qs));
    m_gameId->setParent(gameHost);
    gameColumn->addWidget(m_gameId);
    m_searchButton = core::makeFilledButton(l.querySearchButton(), rowHost, u"search"_qs);
    m_searchButton->setObjectName(u"slotRevenueSearch"_qs);
    // The spinner is a child of the button but in no layout, so it is placed by hand.
    // buildQueryTexts shows it while a load runs.
    m_searchSpinner = new core::ProgressSpinner(16, 2, m_searchButton);
    m_searchSpinner->move(12, 10);
    m_searchSpinner->hide();
    connect(m_searchButton, &QPushButton::clicked, this,
            [this] { m_actions.launch(loadAll(), u"SlotRevenuePage.load"_qs); });
    // Enter goes through the button's click, which does nothing while the button is disabled, so
    // it cannot start a second search during a load.
    connect(m_gameId, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    for (QWidget *widget : {static_cast<QWidget *>(m_startButton), static_cast<QWidget *>(m_endButton), gameHost,
                            static_cast<QWidget *>(m_searchButton)})
        row->addWidget(widget);
    queryColumn->addWidget(rowHost);

    m_versionRow = new QWidget(queryCard);
    m_versionRow->setObjectName(u"slotRevenueVersionRow"_qs);
    auto *versionLayout = new core::FlowLayout(m_versionRow, 12, 8, false);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->addWidget(revenueLabel(u"版本對比"_qs, m_versionRow, u"font-weight: 600;"_qs));
    m_baseList = new QComboBox(m_versionRow);
    m_baseList->setObjectName(u"slotRevenueBase"_qs);
    m_baseList->setFixedWidth(160);
    m_baseList->setToolTip(core::plainToolTip(l.txtc252c4e9c6()));
    m_targetList = new QComboBox(m_versionRow);
    m_targetList->setObjectName(u"slotRevenueTarget"_qs);
    m_targetList->setFixedWidth(160);
    m_targetList->setToolTip(core::plainToolTip(l.txt58f43eb06e()));
    // Each list stays beside its label when the row wraps.
    for (const auto &[text, list] :
         {std::pair{l.txtc252c4e9c6(), m_baseList}, std::pair{l.txt58f43eb06e(), m_targetList}}) {
        auto *pair = new QWidget(m_versionRow);
        auto *pairRow = new QHBoxLayout(pair);
        pairRow->setContentsMargins(0, 0, 0, 0);
        pairRow->addWidget(revenueLabel(text, pair));
        // The list was created under the version row and moves into the pair here, so label and
        // list wrap as one unit.
        list->setParent(pair);
        pairRow->addWidget(list);
        versionLayout->addWidget(pair);
    }
    m_compareChip = core::makeOutlinedButton(l.txt0d98fa6b2c(), m_versionRow);
    m_compareChip->setObjectName(u"slotRevenueCompareOnly"_qs);
    m_compareChip->setCheckable(true);
    // Set before toggled is connected. Otherwise a checked start state would call rebuild before
    // the stack and the tabs have been created.
    m_compareChip->setChecked(m_compareOnly);
    versionLayout->addWidget(m_compareChip);
    // activated reports a choice made by the user, not a setCurrentIndex from code. m_syncingLists
    // is a second guard for the time in which buildVersionRow refills the list. The item's data
    // holds the version number; its text has a "v" in front.
    connect(m_baseList, &QComboBox::activated, this, [this](int index) {
        if (!m_syncingLists && index >= 0)
            chooseBaseVersion(m_baseList->itemData(index).toLongLong());
    });
    connect(m_targetList, &QComboBox::activated, this, [this](int index) {
        if (!m_syncingLists && index >= 0)
            chooseTargetVersion(m_targetList->itemData(index).toLongLong());
    });
    // rebuild sets the button again from m_compareOnly. The member is updated first, so that later
    // setChecked changes nothing and does not fire this handler again.
    connect(m_compareChip, &QPushButton::toggled, this, [this](bool on) {
        m_compareOnly = on;
        rebuild();
    });
    queryColumn->addWidget(m_versionRow);
    column->addWidget(queryCard);

    // The order of the two pages matters: rebuild selects index 0 for the tabs and index 1 for the
    // spinner.
    m_stack = new QStackedWidget(this);
    m_tabs = new QTabWidget(m_stack);
    m_tabs->setObjectName(u"slotRevenueTabs"_qs);
    m_overviewScroll = new QScrollArea(m_tabs);
    m_overviewScroll->setObjectName(u"slotRevenueOverview"_qs);
    m_byVersionScroll = new QScrollArea(m_tabs);
    m_byVersionScroll->setObjectName(u"slotRevenueByVersion"_qs);
    for (QScrollArea *scroll : {m_overviewScroll, m_byVersionScroll}) {
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
    }
    m_tabs->addTab(m_overviewScroll, u"總覽"_qs);
    m_tabs->addTab(m_byVersionScroll, u"按賠率版本分析"_qs);
    m_stack->addWidget(m_tabs);
    auto *spinnerHost = new QWidget(m_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerHost);
    spinnerLayout->addWidget(new core::ProgressSpinner(36, 4, spinnerHost), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerHost);
    column->addWidget(m_stack, 1);
    rebuild();
}

// A supplied clock replaces the system clock, both for the starting range and for the latest day
// that can be picked.
QDateTime SlotRevenuePage::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTime();
}

// The first showing starts the first query, and m_started keeps later showings from sending
// another. The zero timer lets the show event finish before the load begins.
void SlotRevenuePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] { m_actions.launch(loadAll(), u"SlotRevenuePage.load"_qs); });
}

void SlotRevenuePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 32 is the sum of the left and right page margins of 16 each, so the test uses the width left
    // for the content. A rebuild follows only when the answer changes.
    const bool wide = width() - 32 >= kTableWidth;
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

// Runs both queries for the current range and stores each result on its own, so one tab can show
// rows while the other shows an error. Old errors are cleared and the spinner is shown before the
// first wait.
QCoro::Task<> SlotRevenuePage::loadAll()
{
    const int generation = ++m_loadGeneration;
    m_loading = true;
    m_overviewError.reset();
    m_byVersionError.reset();
    rebuild();
    const QString typed = m_gameId->text().trimmed();
    // A blank field becomes an absent game ID, so no empty string is passed on as a filter.
    const std::optional<QString> gameId = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    // The range is kept in local time for the buttons and the picker and is converted to UTC only
    // for the query.
    const api::WireDateTime start = api::WireDateTime::fromQDateTime(m_start.toUTC());
    const api::WireDateTime end = api::WireDateTime::fromQDateTime(m_end.toUTC());
    // Both calls are under way before either is awaited; one failing does not stop the other.
    QCoro::Task<core::Outcome<std::optional<QList<api::SlotRevenueResponse>>>> overviewTask =
        core::attempt(m_services.slot.getRevenue(start, end, gameId));
    QCoro::Task<core::Outcome<std::optional<QList<api::SlotRevenueResponse>>>> byVersionTask =
        core::attempt(m_services.slot.getRevenueByVersion(start, end, gameId));
    core::Outcome<std::optional<QList<api::SlotRevenueResponse>>> overview =
        co_await m_actions.guard(std::move(overviewTask));
    core::Outcome<std::optional<QList<api::SlotRevenueResponse>>> byVersion =
        co_await m_actions.guard(std::move(byVersionTask));
    // Checked after both waits and before any member is written. The newer search also owns
    // m_loading, so an overtaken one leaves the flag alone.
    if (generation != m_loadGeneration)
        co_return; // a newer search owns the page
    // Three layers are opened here: the outcome, the optional body and the list. A failed call or
    // a missing body leaves an empty list, so rows from an earlier search do not stay under the
    // new range.
    m_overviewRows = overview && *overview ? **overview : QList<api::SlotRevenueResponse>();
    m_byVersionRows = byVersion && *byVersion ? **byVersion : QList<api::SlotRevenueResponse>();
    // Must come after m_byVersionRows is replaced and before rebuild, which reads both chosen
    // versions.
    syncVersionSelection();
    if (!overview)
        m_overviewError = u"載入失敗，請稍後再試"_qs;
    if (!byVersion)
        m_byVersionError = u"載入失敗（部分欄位資料為 null，後端尚未支援）"_qs;
    m_loading = false;
    rebuild();
}

// Lets the user choose one end of the range. Nothing is loaded afterwards; the rebuild just puts
// the new date on its button. Closing the picker without a day leaves the range as it was.
QCoro::Task<> SlotRevenuePage::pickDate(bool start)
{
    // Stands in when no picker was supplied. It lives in the coroutine's frame, so it still exists
    // while the choice is awaited.
    CalendarDayPicker calendar;
    IStatDayPicker &picker = m_services.dayPicker ? *m_services.dayPicker : calendar;
    // The last day offered is tomorrow: on 10 March the picker ends at 11 March.
    const QDate latest = now().addDays(1).date();
    const QDate current = start ? m_start.date() : m_end.date();
    const std::optional<QDate> day =
        co_await m_actions.guard(picker.pickDay(this, current, kRevenueEarliestDay, latest));
    if (!day)
        co_return;
    // A start day begins at 00:00:00 and an end day runs to 23:59:59, so choosing the same day
    // twice covers that whole day.
    if (start)
        m_start = QDateTime(*day, QTime(0, 0));
    else
        m_end = QDateTime(*day, QTime(23, 59, 59));
    rebuild();
}

// Keeps the chosen versions valid for the loaded rows. A choice that still exists is kept;
// otherwise the base becomes the highest version and the target the highest one that differs from
// it. With versions 5, 4, 3 and nothing chosen, the base is 5 and the target 4. If the user then
// makes 4 the base, the target moves to 5.
void SlotRevenuePage::syncVersionSelection()
{
    const QList<qint64> versions = slotAvailableVersions(m_byVersionRows);
    if (versions.isEmpty()) {
        m_baseVersion.reset();
        m_targetVersion.reset();
        return;
    }
    if (!m_baseVersion || !versions.contains(*m_baseVersion))
        m_baseVersion = versions.first();
    // One version cannot be compared with itself. Without a target, buildByVersionTab leaves out
    // the difference cards.
    if (versions.size() == 1) {
        m_targetVersion.reset();
        return;
    }
    if (!m_targetVersion || !versions.contains(*m_targetVersion) || m_targetVersion == m_baseVersion) {
        // The versions are distinct and there are at least two, so this loop finds one that is not
        // the base.
        for (qint64 version : versions) {
            if (version != *m_baseVersion) {
                m_targetVersion = version;
                break;
            }
        }
    }
}

// The new base may equal the current target, so the selection has to be synced before redrawing.
void SlotRevenuePage::chooseBaseVersion(qint64 version)
{
    m_baseVersion = version;
    syncVersionSelection();
    rebuild();
}

// No sync is needed, because buildVersionRow leaves the base out of the target list and the two
// cannot become equal here.
void SlotRevenuePage::chooseTargetVersion(qint64 version)
{
    m_targetVersion = version;
    rebuild();
}

// Returns all rows unless the compare button is on and a version is chosen; then it returns the
// rows of the base and the target in their loaded order.
QList<api::SlotRevenueResponse> SlotRevenuePage::filteredByVersionRows() const
{
    if (!m_compareOnly || (!m_baseVersion && !m_targetVersion))
        return m_byVersionRows;
    QList<api::SlotRevenueResponse> shown;
    for (const api::SlotRevenueResponse &row : m_byVersionRows) {
        // The test for a version comes first because two empty optionals compare equal. Without
        // it, a row with no version would match an unset target.
        if (row.paytableVersion && (row.paytableVersion == m_baseVersion || row.paytableVersion == m_targetVersion))
            shown.append(row);
    }
    return shown;
}

// Redraws the page from the members and changes no query data, so it can follow any state change.
// Both tabs are rebuilt even while the spinner covers them.
void SlotRevenuePage::rebuild()
{
    buildQueryTexts();
    buildVersionRow();
    m_stack->setCurrentIndex(m_loading ? 1 : 0);
    buildOverviewTab();
    buildByVersionTab();
}

void SlotRevenuePage::buildQueryTexts()
{
    m_startButton->setText(u"起始: "_qs + m_start.toString(u"yyyy-MM-dd"_qs));
    m_endButton->setText(u"結束: "_qs + m_end.toString(u"yyyy-MM-dd"_qs));
    m_searchButton->setEnabled(!m_loading);
    m_searchSpinner->setVisible(m_loading);
    // The icon is removed during a load because the spinner takes its place on the button.
    m_searchButton->setIcon(m_loading ? QIcon() : core::kitIcon(u"search"_qs, Qt::white, 18));
}

void SlotRevenuePage::buildVersionRow()
{
    const QList<qint64> versions = slotAvailableVersions(m_byVersionRows);
    m_versionRow->setVisible(!versions.isEmpty());
    // Marks the refill, so that the list handlers ignore any choice reported while the items
    // change.
    m_syncingLists = true;
    m_baseList->clear();
    m_targetList->clear();
    for (qint64 version : versions) {
        const QString text = u"v"_qs + QString::number(version);
        m_baseList->addItem(text, version);
        // The base is left out of the target list, which keeps a version from being compared with
        // itself.
        if (version != m_baseVersion)
            m_targetList->addItem(text, version);
    }
    // Adding items to an empty list makes the first one current, so the stored choice must be set
    // explicitly. -1 shows no selection.
    m_baseList->setCurrentIndex(m_baseVersion ? m_baseList->findData(*m_baseVersion) : -1);
    m_targetList->setCurrentIndex(m_targetVersion ? m_targetList->findData(*m_targetVersion) : -1);
    m_compareChip->setChecked(m_compareOnly);
    m_syncingLists = false;
}

// Adds up the given rows into four totals. On the version tab it receives all loaded rows, so the
// compare button does not change these cards. Only the profit card is highlighted in the primary
// colour.
QWidget *SlotRevenuePage::buildSummaryCards(const QList<api::SlotRevenueResponse> &rows, QWidget *parent) const
{
    const auto &l = l10n::catalogue();
    qint64 rounds = 0;
    DecimalAmount bet;
    DecimalAmount payout;
    DecimalAmount profit;
    for (const api::SlotRevenueResponse &row : rows) {
        rounds += row.totalRounds;
        bet += DecimalAmount::from(row.totalBet);
        payout += DecimalAmount::from(row.totalPayout);
        profit += DecimalAmount::from(row.grossRevenue);
    }
    auto *host = new QWidget(parent);
    auto *flow = new core::FlowLayout(host, 12, 12, false);
    flow->setContentsMargins(0, 0, 0, 0);
    const core::AppColorScheme &scheme = core::kitScheme(this);
    const struct {
        QString label, value, icon;
        bool highlight;
    } cards[] = {{l.txt317b243f09(), QString::number(rounds), u"loop"_qs, false},
                 {l.txt8a173a686d(), slotRevenueFmt(bet), u"payments"_qs, false},
                 {l.txta4be500074(), slotRevenueFmt(payout), u"redeem"_qs, false},
                 {l.txteb9faef291(), slotRevenueFmt(profit), u"trending_up"_qs, true}};
    for (const auto &card : cards) {
        auto *frame = revenueCardFrame(host, u"slotRevenueSummaryCard"_qs);
        frame->setMinimumWidth(180);
        auto *line = new QHBoxLayout(frame);
        const QColor accent = card.highlight ? scheme.primary : scheme.secondary;
        auto *icon = core::makeTextLabel(frame);
        icon->setPixmap(core::kitIconPixmap(card.icon, accent, 28));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->addWidget(revenueLabel(card.label, frame, u"font-size: 12px; color: %1;"_qs.arg(accent.name())));
        auto *value = revenueLabel(card.value, frame,
                                   card.highlight
                                       ? u"font-size: 20px; font-weight: bold; color: %1;"_qs.arg(scheme.primary.name())
                                       : u"font-size: 20px; font-weight: bold;"_qs);
        value->setObjectName(u"slotRevenueSummaryValue"_qs);
        texts->addWidget(value);
        line->addLayout(texts, 1);
        flow->addWidget(frame);
    }
    return host;
}

// Compares two versions as target minus base. A return of 94.20% for the base and 96.50% for the
// target shows "+2.30%", which means percentage points. Green marks a higher target and red a
// lower one for every figure, including the payout.
QWidget *SlotRevenuePage::buildVersionDiffCards(const VersionAggregate &a, const VersionAggregate &b,
                                                QWidget *parent) const
{
    const auto &l = l10n::catalogue();
    auto *host = new QWidget(parent);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(revenueLabel(u"版本差異（v%1 → v%2）"_qs.arg(a.version).arg(b.version), host,
                                   u"font-size: 14px; font-weight: 600;"_qs));
    auto *cardsHost = new QWidget(host);
    auto *flow = new core::FlowLayout(cardsHost, 12, 12, false);
    flow->setContentsMargins(0, 0, 0, 0);
    const double rtpDelta = b.actualRtp - a.actualRtp;
    const double winDelta = b.winRate - a.winRate;
    const DecimalAmount betDelta = b.totalBet - a.totalBet;
    const DecimalAmount payoutDelta = b.totalPayout - a.totalPayout;
    const DecimalAmount profitDelta = b.grossRevenue - a.grossRevenue;
    // Money differences use the exact sign of the decimal amount, while the two rates above go
    // through revenueSign, which rounds first.
    const auto decimalSign = [](const DecimalAmount &d) { return d.isPositive() ? 1 : (d.isNegative() ? -1 : 0); };
    const struct {
        QString label, base, target, delta;
        int sign;
    } cards[] = {
        {l.txt5abda2e0f3(), revenueTwo(a.actualRtp) + u'%', revenueTwo(b.actualRtp) + u'%',
         revenueSigned(revenueTwo(rtpDelta), revenueSign(rtpDelta) >= 0) + u'%', revenueSign(rtpDelta)},
        {l.txte07a58af75(), revenueTwo(a.winRate) + u'%', revenueTwo(b.winRate) + u'%',
         revenueSigned(revenueTwo(winDelta), revenueSign(winDelta) >= 0) + u'%', revenueSign(winDelta)},
        {l.txt3b20f8a458(), slotRevenueFmt(a.totalBet), slotRevenueFmt(b.totalBet), revenueDecimalDelta(betDelta),
         decimalSign(betDelta)},
        {l.txtd050e2cf2f(), slotRevenueFmt(a.totalPayout), slotRevenueFmt(b.totalPayout),
         revenueDecimalDelta(payoutDelta), decimalSign(payoutDelta)},
        {l.txtde93fa996c(), slotRevenueFmt(a.grossRevenue), slotRevenueFmt(b.grossRevenue),
         revenueDecimalDelta(profitDelta), decimalSign(profitDelta)},
    };
    for (const auto &card : cards) {
        auto *frame = revenueCardFrame(cardsHost, u"slotRevenueDeltaCard"_qs);
        frame->setMinimumWidth(210);
        auto *lines = new QVBoxLayout(frame);
        lines->addWidget(revenueLabel(card.label, frame, u"font-size: 12px; font-weight: 600;"_qs));
        lines->addWidget(revenueLabel(u"Base: "_qs + card.base, frame, u"font-size: 12px;"_qs));
        lines->addWidget(revenueLabel(u"Target: "_qs + card.target, frame, u"font-size: 12px;"_qs));
        const QColor colour = slotDeltaColour(card.sign);
        auto *delta =
            revenueLabel(u"Delta: "_qs + card.delta, frame, u"font-weight: bold; color: %1;"_qs.arg(colour.name()));
        delta->setObjectName(u"slotRevenueDelta"_qs);
        delta->setProperty("deltaColour", colour);
        lines->addWidget(delta);
        flow->addWidget(frame);
    }
    column->addWidget(cardsHost);
    return host;
}

// Builds one table for both tabs: eight columns for the overview and eleven with the version, the
// theoretical return and the deviation. The headings and the cells are put together separately, so
// a new column must be added at the same position in both parts.
QWidget *SlotRevenuePage::buildTable(const QList<api::SlotRevenueResponse> &rows, bool byVersion, QWidget *parent) const
{
    const auto &l = l10n::catalogue();
    struct Column {
        QString heading, help;
    };
    QList<Column> columns = {{l.txt0f3769d51d(), {}},
                             {l.txt317b243f09(), {}},
                             {l.txt669a1aecbd(), {}},
                             {u"勝率 %"_qs, kRevenueWinRateHelp},
                             {l.txt8a173a686d(), {}},
                             {l.txta4be500074(), {}},
                             {u"平台毛利"_qs, kRevenueProfitHelp}};
    if (byVersion) {
        // Inserted right after the game ID. The cells below put the version at the same place.
        columns.insert(1, {u"賠率版本"_qs, u"每次透過賠率設定頁儲存後，版本號自動遞增"_qs});
        columns.append({u"理論 RTP %"_qs, u"依賠率表設定計算出的預期玩家回報率"_qs});
    }
    columns.append({u"實際 RTP %"_qs, kRevenueActualHelp});
    if (byVersion)
        columns.append({u"RTP 偏差"_qs, u"實際 RTP − 理論 RTP；±3% 以內為綠色（正常），超出為橙/紅（異常）"_qs});

    auto *table = new QTableWidget(int(rows.size()), int(columns.size()), parent);
    table->setObjectName(byVersion ? u"slotRevenueVersionTable"_qs : u"slotRevenueOverviewTable"_qs);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(36);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int c = 0; c < columns.size(); ++c) {
        // A mark after the heading shows which columns have an explanation in their tooltip.
        auto *header =
            new QTableWidgetItem(columns[c].help.isEmpty() ? columns[c].heading : columns[c].heading + u" ⓘ"_qs);
        header->setToolTip(core::plainToolTip(columns[c].help));
        table->setHorizontalHeaderItem(c, header);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const api::SlotRevenueResponse &row = rows[r];
        // True for rows of the two compared versions. The first test keeps a row without a version
        // from matching an unset choice.
        const bool chosen =
            row.paytableVersion && (row.paytableVersion == m_baseVersion || row.paytableVersion == m_targetVersion);
        // Collected in order first, so a cell's column follows from its place in the list whether
        // or not the version columns are there.
        QList<QTableWidgetItem *> cells;
        cells.append(new QTableWidgetItem(row.gameId));
        if (byVersion) {
            auto *version = new QTableWidgetItem(row.paytableVersion ? QString::number(*row.paytableVersion) : u"-"_qs);
            QFont font = version->font();
            font.setBold(chosen);
            version->setFont(font);
            cells.append(version);
        }
        cells.append(new QTableWidgetItem(QString::number(row.totalRounds)));
        cells.append(new QTableWidgetItem(QString::number(row.winRounds)));
        cells.append(new QTableWidgetItem(slotRevenueFmt(DecimalAmount::from(row.winRatePct))));
        cells.append(new QTableWidgetItem(slotRevenueFmt(DecimalAmount::from(row.totalBet))));
        cells.append(new QTableWidgetItem(slotRevenueFmt(DecimalAmount::from(row.totalPayout))));
        auto *profit = new QTableWidgetItem(slotRevenueFmt(DecimalAmount::from(row.grossRevenue)));
        QFont bold = profit->font();
        bold.setBold(true);
        profit->setFont(bold);
        // As in revenueProfitStyle, zero is green and only a loss is red.
        profit->setForeground(DecimalAmount::from(row.grossRevenue).isNegative() ? kRevenueRed : kRevenueGreen);
        cells.append(profit);
        if (byVersion) {
            // Keeps a missing theoretical return apart from a real 0, so that slotRevenueFmt
            // prints "-" for it.
            const std::optional<DecimalAmount> theoretical =
                row.theoreticalRtpPct ? std::optional<DecimalAmount>(DecimalAmount::from(*row.theoreticalRtpPct))
                                      : std::nullopt;
            cells.append(new QTableWidgetItem(slotRevenueFmt(theoretical)));
        }
        cells.append(new QTableWidgetItem(slotRevenueFmt(DecimalAmount::from(row.actualRtpPct))));
        if (byVersion) {
            const DecimalAmount deviation = slotRtpDeviation(row);
            auto *item = new QTableWidgetItem(
                revenueSigned(AdminNumberText::fixed(deviation, 2), !deviation.isNegative()) + u'%');
            item->setFont(bold);
            item->setForeground(slotDeviationColour(deviation));
            cells.append(item);
        }
        for (int c = 0; c < cells.size(); ++c) {
            if (c > 0)
                cells[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item, so nothing has to be deleted here.
            table->setItem(r, c, cells[c]);
        }
    }
    fitAdminItemTable(table);
    // 36 is the row height set above; five rows give 180 pixels plus the header and 24 extra. With
    // its full height fixed, the table leaves vertical scrolling to the tab's scroll area.
    table->setFixedHeight(36 * int(rows.size()) + table->horizontalHeader()->sizeHint().height() + 24);
    return table;
}

// The narrow counterpart of a table row, with the same figures and colour rules. Overview cards
// end after the actual return; version cards go on with the theoretical return and the deviation.
QWidget *SlotRevenuePage::buildRevenueCard(const api::SlotRevenueResponse &row, bool byVersion, QWidget *parent) const
{
    auto *card = revenueCardFrame(parent, byVersion ? u"slotRevenueVersionCard"_qs : u"slotRevenueCard"_qs);
    auto *lines = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    top->addWidget(revenueLabel(u"遊戲 "_qs + row.gameId, card, u"font-weight: bold;"_qs), 1);
    if (byVersion) {
        const QString version = row.paytableVersion ? QString::number(*row.paytableVersion) : u"-"_qs;
        top->addWidget(revenueLabel(u"版本 "_qs + version, card, u"color: %1;"_qs.arg(kRevenueBlueGrey.name())));
    }
    lines->addLayout(top);
    const auto fmt = [](const api::Number &n) { return slotRevenueFmt(DecimalAmount::from(n)); };
    lines->addWidget(revenueLabel(
        u"總局數: %1  贏局數: %2  勝率: %3%"_qs.arg(row.totalRounds).arg(row.winRounds).arg(fmt(row.winRatePct)),
        card));
    lines->addWidget(revenueLabel(u"總下注: %1  總派彩: %2"_qs.arg(fmt(row.totalBet), fmt(row.totalPayout)), card));
    lines->addWidget(
        revenueLabel(u"平台毛利: "_qs + fmt(row.grossRevenue), card, revenueProfitStyle(row.grossRevenue)));
    if (!byVersion) {
        lines->addWidget(revenueLabel(u"實際 RTP: "_qs + fmt(row.actualRtpPct) + u'%', card));
        return card;
    }
    const std::optional<DecimalAmount> theoretical =
        row.theoreticalRtpPct ? std::optional<DecimalAmount>(DecimalAmount::from(*row.theoreticalRtpPct))
                              : std::nullopt;
    lines->addWidget(
        revenueLabel(u"理論 RTP: %1%  實際 RTP: %2%"_qs.arg(slotRevenueFmt(theoretical), fmt(row.actualRtpPct)), card));
    const DecimalAmount deviation = slotRtpDeviation(row);
    lines->addWidget(revenueLabel(
        u"RTP 偏差: "_qs + revenueSigned(AdminNumberText::fixed(deviation, 2), !deviation.isNegative()) + u'%', card,
        u"font-weight: bold; color: %1;"_qs.arg(slotDeviationColour(deviation).name())));
    return card;
}

// Replaces the tab's whole content. An error or an empty result shows one centred message;
// otherwise the totals come first and then a table or cards, depending on m_wide.
void SlotRevenuePage::buildOverviewTab()
{
    revenueClear(m_overviewScroll);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    // The error text goes before the text for no data, and only an error is coloured red.
    if (m_overviewError || m_overviewRows.isEmpty()) {
        auto *message = revenueLabel(m_overviewError.value_or(l10n::catalogue().txt708c8c250e()), body,
                                     m_overviewError ? u"color: %1;"_qs.arg(kRevenueRed.name()) : QString());
        message->setObjectName(u"slotRevenueOverviewMessage"_qs);
        column->addWidget(message, 1, Qt::AlignCenter);
    } else {
        column->addWidget(buildSummaryCards(m_overviewRows, body));
        if (m_wide) {
            column->addWidget(buildTable(m_overviewRows, false, body));
        } else {
            for (const api::SlotRevenueResponse &row : std::as_const(m_overviewRows))
                column->addWidget(buildRevenueCard(row, false, body));
        }
        column->addStretch(1);
    }
    // The body is handed over once its layout is complete; the scroll area then owns it until
    // revenueClear takes it back.
    m_overviewScroll->setWidget(body);
}

// Built like the overview tab, with the version comparison added between the totals and the rows.
void SlotRevenuePage::buildByVersionTab()
{
    revenueClear(m_byVersionScroll);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    if (m_byVersionError || m_byVersionRows.isEmpty()) {
        auto *message = revenueLabel(m_byVersionError.value_or(l10n::catalogue().txte95e6800a2()), body,
                                     m_byVersionError ? u"color: %1;"_qs.arg(kRevenueRed.name()) : QString());
        message->setObjectName(u"slotRevenueByVersionMessage"_qs);
        column->addWidget(message, 1, Qt::AlignCenter);
        m_byVersionScroll->setWidget(body);
        return;
    }
    column->addWidget(buildSummaryCards(m_byVersionRows, body));
    // Both sums use all loaded rows, not the filtered ones, so the compare button does not change
    // the differences.
    const std::optional<VersionAggregate> base = slotAggregateVersion(m_byVersionRows, m_baseVersion);
    const std::optional<VersionAggregate> target = slotAggregateVersion(m_byVersionRows, m_targetVersion);
    // With only one version, or none, a sum is missing and the comparison is left out.
    if (base && target)
        column->addWidget(buildVersionDiffCards(*base, *target, body));
    column->addWidget(revenueLabel(u"理論 RTP vs 實際 RTP"_qs, body, u"font-size: 14px; font-weight: 600;"_qs));
    const QList<api::SlotRevenueResponse> shown = filteredByVersionRows();
    if (m_wide) {
        column->addWidget(buildTable(shown, true, body));
    } else {
        for (const api::SlotRevenueResponse &row : shown)
            column->addWidget(buildRevenueCard(row, true, body));
    }
    if (m_compareOnly && shown.isEmpty()) {
        auto *none = revenueLabel(l10n::catalogue().txt5bbc1edd22(), body);
        none->setObjectName(u"slotRevenueNoVersionRows"_qs);
        column->addWidget(none, 0, Qt::AlignCenter);
    }
    column->addStretch(1);
    m_byVersionScroll->setWidget(body);
}

} // namespace porlu::features::admin

#include "moc_slot_revenue_page.cpp"
