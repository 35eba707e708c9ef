/*
 * Shows staking orders as a table or as cards, with five statistic cards, a query form and a
 * details dialog, and never changes an order. The form fields write straight into the form held by
 * m_state; Search goes back to the first page and starts m_state.load(), which reads that form and
 * the shared page state. When the load ends, the state signals back: rowsLoaded redraws the rows
 * and the statistic values, loadFailed shows the stored error text. Table cells, sort keys, cards
 * and the dialog take their texts from the same static formatters, so an order reads alike in each
 * of them.
 */
#include "features/admin/finance/stake_management_page.h"

#include "features/admin/finance/wallet_display.h"

#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/staking_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

namespace {

// A status other than these two gets grey instead of failing, in line with statusText(), which
// still finds a text for it.
QColor stakeStatusColor(api::StakingStatusEnum status)
{
    switch (status.value()) {
    case api::StakingStatusEnum::STAKING: return MoneyFlowColors::green();
    case api::StakingStatusEnum::COMPLETED: return MoneyFlowColors::blue();
    default: return MoneyFlowColors::grey();
    }
}

// A missing, zero or negative reward counts as not positive, so only a real gain is highlighted in
// the table.
bool stakeRewardPositive(const std::optional<api::Number> &value)
{
    return value && core::DecimalAmount::from(*value).isPositive();
}

// The next expected settlement of an order in progress, the unstake completion of any other.
std::optional<api::WireDateTime> stakeStatusTime(const api::Staking &row)
{
    return row.status == api::StakingStatusEnum::STAKING ? row.nextExpectedSettleTime : row.unfreezeCompleteTime;
}

} // namespace

// The base class takes the `state` pointer by move, so the parameter is empty afterwards. m_state
// must therefore get its pointer from sharedPageState(); that way the page and the loader work on
// the same page number, page size and total.
StakeManagementPage::StakeManagementPage(const api::StakingApi &api, core::KitClock &clock, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Staking>(parent, std::move(state))
    , m_state(api, clock, sharedPageState())
{
    setObjectName(u"stakeManagementPage"_qs);
    // The statistic cards are updated separately from the rows, since refreshStatistics() writes
    // new values into cards that already exist.
    connect(&m_state, &StakeManagementState::rowsLoaded, this, [this] {
        refreshView();
        refreshStatistics();
    });
    // The error is dereferenced without a check. This holds because load() stores the text before
    // it emits loadFailed; keep that order.
    connect(&m_state, &StakeManagementState::loadFailed, this,
            [this] { core::ErrorDisplayHelper::showErrorMessage(this, *m_state.loadError()); });
}

StakeManagementPage::~StakeManagementPage() = default;

QString StakeManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageStaking();
}

// The last two entries come from the same catalogue texts as statusText(), so a status has one
// name throughout the page.
QStringList StakeManagementPage::statusList() const
{
    const auto &l = l10n::catalogue();
    return {l.ratingAll(), l.deliveryInProgressTab(), l.completedOrdersCount()};
}

// A status without a name here is shown by the last dot-separated part of its wire text: "A.B"
// gives "B", and a text without a dot is shown whole.
QString StakeManagementPage::statusText(api::StakingStatusEnum status)
{
    const auto &l = l10n::catalogue();
    switch (status.value()) {
    case api::StakingStatusEnum::STAKING: return l.deliveryInProgressTab();
    case api::StakingStatusEnum::COMPLETED: return l.completedOrdersCount();
    default: return status.wireText().section(u'.', -1);
    }
}

// The currency is not part of the result. Callers that need it append it or pass it to the
// catalogue text: 1234.5 becomes "1,234.50" here and "1,234.50 ABC" in the table for a currency
// ABC.
QString StakeManagementPage::amountText(const api::Number &value)
{
    return walletsGroupedFixed(core::DecimalAmount::from(value), 2);
}

// A missing reward and a zero reward look different: none gives "0.00" with two decimals, a
// present zero gives "0.000000" with six.
QString StakeManagementPage::rewardText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    return walletsGroupedFixed(core::DecimalAmount::from(*value), 6);
}

// The missing value is caught here, so callers can pass an optional time without testing it first.
QString StakeManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return l10n::catalogue().unknown();
    return walletsWireDateText(value, kStakeDateTimeFormat);
}

// Needs the cards that statisticsCards() put in m_cards. The values go by position, so the order
// of statisticTexts() and the order of the cards have to stay the same.
void StakeManagementPage::refreshStatistics()
{
    walletsShowStatValues(m_cards, statisticTexts());
}

// The specs stand in the order of statisticTexts(): total, pending, in progress, completed,
// cancelled. Moving one here without moving it there would put a number under the wrong title.
// m_cards goes along so that refreshStatistics() can reach the cards later.
QList<QWidget *> StakeManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QList<WalletsStatSpec> specs{
        {u"attach_money"_qs, l.adminStakeTotalAmount(), u"totalAmount"_qs, MoneyFlowColors::blue()},
        {u"pending"_qs, l.depositStatusPending(), u"pending"_qs, MoneyFlowColors::orange()},
        {u"lock"_qs, l.deliveryInProgressTab(), u"active"_qs, MoneyFlowColors::green()},
        {u"check_circle"_qs, l.completedOrdersCount(), u"completed"_qs, QColor(0x19, 0x76, 0xD2)},
        {u"cancel"_qs, l.cancelledStatus(), u"cancelled"_qs, MoneyFlowColors::red()},
    };
    return walletsStatCards(specs, statisticTexts(), u"stakeStat_"_qs, m_cards, parent);
}

// Each field starts from the value in m_state.form() and writes every change back to it. The form
// is thus the single source: rebuilding the section brings back what was entered, and editing a
// field sends no request by itself.
QList<QWidget *> StakeManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *stake = QueryFieldBuilder::buildTextField(
        {.label = l.stakeId(),
         .value = m_state.form().stakingId,
         .onChanged = [this](const QString &text) { m_state.form().stakingId = text; },
         .hint = l.enterStakingId()},
        parent);
    stake->setObjectName(u"stakeQueryStakingId"_qs);
    auto *user =
        QueryFieldBuilder::buildTextField({.label = l.adminStakeUserId(),
                                           .value = m_state.form().userId,
                                           .onChanged = [this](const QString &text) { m_state.form().userId = text; },
                                           .hint = l.adminStakeUserIdHint()},
                                          parent);
    user->setObjectName(u"stakeQueryUserId"_qs);
    auto *currency =
        QueryFieldBuilder::buildTextField({.label = l.currency(),
                                           .value = m_state.form().currency,
                                           .onChanged = [this](const QString &text) { m_state.form().currency = text; },
                                           .hint = l.enterCurrencyCode()},
                                          parent);
    currency->setObjectName(u"stakeQueryCurrency"_qs);
    auto *range = QueryFieldBuilder::buildDateRangeField(
        QueryDateRangeSettings{
            .label = l.stakeTime(),
            .startDate = m_state.form().startDate,
            .endDate = m_state.form().endDate,
            .onChanged =
                [this](const QDateTime &start, const QDateTime &end) {
                    // Both ends are stored as they were picked; the conversion to UTC happens in
                    // searchParam() when the request is built.
                    m_state.form().startDate = start;
                    m_state.form().endDate = end;
                },
            .hintText = l.adminStakeDateRangeHint(),
            .dateFormat = kStakeDateTimeFormat,
        },
        parent);
    range->setObjectName(u"stakeQueryRange"_qs);
    QList<std::pair<QString, QString>> statuses;
    // The options follow the enum's own list. Each pairs the wire text, which is stored, with the
    // translated name, which is shown, so a value added to the enum appears here without a change.
    for (const api::StakingStatusEnum status : api::StakingStatusEnum::values())
        statuses.append({status.wireText(), statusText(status)});
    // The form keeps the wire text of the chosen status and not its label, because searchParam()
    // turns it back into an enum with fromWireText().
    auto *status = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.status(),
         .value = m_state.form().status,
         .options = statuses,
         .onChanged = [this](const QString &value) { m_state.form().status = value; },
         .hint = l.selectStakingStatus()},
        parent);
    status->setObjectName(u"stakeQueryStatus"_qs);
    auto *bar = new QueryFormBar(
        {stake, user, currency, range, status}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"stakeQueryBar"_qs);
    return {bar};
}

// The order of the labels is a contract with two other methods: the column numbers in dataList()
// and the cells in buildDataRowCells() follow it. A column added or moved here has to be added or
// moved in both.
QList<AdminDataTableColumn> StakeManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // Sorting is local. The column and direction go to SortHelper together with the page state,
    // and the redraw calls for dataList(), which sorts by that same state. No request is sent, so
    // only the rows of the loaded page are reordered.
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    for (const QString &label :
         {l.adminStakeId(), l.adminStakeUserId(), l.adminStakeAmount(), l.status(), l.adminStakeEarnedRewards(),
          l.adminStakeStartTime(), l.adminStakeLastSettleTime(), l.adminStakeStatusTime()})
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    // The ninth column holds buttons, so it has no sort handler and no entry in the field map of
    // dataList().
    columns.append({.label = l.actions()});
    return columns;
}

// Works on the rows of the last successful load and returns the sorted list; the order kept in
// m_state stays as the server sent it.
QList<api::Staking> StakeManagementPage::dataList() const
{
    // The keys are the positions from columns(), counted from 0: a click on the amount header
    // arrives as column 2 and leads to the field "amount".
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},
                                                 {1, u"userId"_qs},
                                                 {2, u"amount"_qs},
                                                 {3, u"status"_qs},
                                                 {4, u"earnedRewards"_qs},
                                                 {5, u"startTime"_qs},
                                                 {6, u"lastSettleTime"_qs},
                                                 {7, u"statusTime"_qs}};
    // Gives each field as the text its cell shows: the amount with its currency, the status by its
    // translated name and not its wire text, and the start time as a date without the hour.
    const auto valueOf = [this](const QString &field, const api::Staking &row) -> QString {
        if (field == u"id")
            return row.id;
        if (field == u"userId")
            return QString::number(row.userId);
        if (field == u"amount")
            return amountText(row.amount) + u" "_qs + row.currency;
        if (field == u"status")
            return statusText(row.status);
        if (field == u"earnedRewards")
            return rewardText(row.earnedRewards);
        if (field == u"startTime")
            return walletsWireDateText(row.startTime, u"yyyy-MM-dd"_qs);
        if (field == u"lastSettleTime")
            return formatDate(row.lastSettleTime);
        // This field is no member of the order. It is chosen by status, exactly as in the cell, so
        // that sorting follows the time that is displayed.
        if (field == u"statusTime")
            return formatDate(stakeStatusTime(row));
        // Reached only for a field name with no branch above; each name in the map has one.
        return QString();
    };
    return SortHelper::sortData(fields, m_state.rows(), valueOf, pageState());
}

// The trailing stretch takes up the spare width, so the chip keeps its own size at the left edge
// instead of growing across the cell.
QWidget *StakeManagementPage::statusChip(const api::Staking &row, const QString &prefix, QWidget *parent) const
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(makeMoneyFlowChip(prefix + statusText(row.status), stakeStatusColor(row.status), box));
    line->addStretch(1);
    return box;
}

// Returns nine cells in the order of columns(). The widget cells are builders that receive their
// parent later, so they capture copies of the row or of texts prepared here; capturing the
// reference `row` would tie them to the caller's object.
QList<AdminCell> StakeManagementPage::buildDataRowCells(const api::Staking &row)
{
    const bool staking = row.status == api::StakingStatusEnum::STAKING;
    const QString statusTime = formatDate(stakeStatusTime(row));
    const QString reward = rewardText(row.earnedRewards);
    const bool rewarded = stakeRewardPositive(row.earnedRewards);
    return {AdminCell::plain(row.id),
            AdminCell::plain(QString::number(row.userId)),
            AdminCell::plain(amountText(row.amount) + u" "_qs + row.currency),
            AdminCell::widget([this, row](QWidget *parent) { return statusChip(row, QString(), parent); }),
            AdminCell::widget([reward, rewarded](QWidget *parent) {
                // A positive reward is green and has the flag set. Otherwise an invalid QColor is
                // passed, which stands for no particular colour.
                return stakeTextLabel(reward, rewarded ? MoneyFlowColors::green() : QColor(), rewarded, parent);
            }),
            AdminCell::plain(walletsWireDateText(row.startTime, u"yyyy-MM-dd"_qs)),
            AdminCell::plain(formatDate(row.lastSettleTime)),
            AdminCell::widget([statusTime, staking](QWidget *parent) {
                // For an order in progress this is the next expected settlement, in blue; for any
                // other it is the unstake completion, in grey.
                return stakeTextLabel(statusTime, staking ? MoneyFlowColors::blue() : QColor(0x75, 0x75, 0x75), staking,
                                      parent);
            }),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

// Used for the last table cell. The order's id is part of the button's object name, which keeps
// the buttons of different rows apart.
QWidget *StakeManagementPage::buildActionButtons(const api::Staking &row, QWidget *parent)
{
    const QString view = l10n::catalogue().adminStakeViewDetails();
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    QToolButton *detail = makeMoneyFlowIconButton(u"stakeDetail_"_qs + row.id, u"info_outline"_qs,
                                                  MoneyFlowColors::blue(), view, view, box);
    // The row is captured by copy, so the button still opens the order it was built for after a
    // reload has replaced the list. With `this` as context, the connection ends with the page.
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

// Builds the card from the same formatters as the table, starting with lines that every order has
// and then adding those that depend on its data.
QWidget *StakeManagementPage::buildCard(const api::Staking &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // The short id is the first character in upper case: "ab12" gives "A", and an empty id gives
    // an empty text.
    MoneyFlowCardSettings card{
        .objectName = u"stakeCard_"_qs + row.id,
        .id = row.id.left(1).toUpper(),
        .statusColor = stakeStatusColor(row.status),
        .title = l.adminStakeId() + u": "_qs + row.id,
        .subtitle = l.adminStakeUserId() + u": "_qs + QString::number(row.userId),
        .lines = {{l.adminStakeAmountValue(amountText(row.amount), row.currency), QString()},
                  {l.adminStakeEarnedRewardsValue(rewardText(row.earnedRewards)), QString()},
                  {l.adminStakeApplyTime(formatDate(row.applyTime)), QString()},
                  {l.adminStakeStartTimeValue(formatDate(row.startTime)), QString()}},
        .chipAfterLine = 0,
        .chipText = l.status() + u": "_qs + statusText(row.status),
    };
    // Optional times get a line only when present; without this test formatDate() would add a line
    // reading "Unknown".
    if (row.lastSettleTime)
        card.lines.append({l.adminStakeLastSettleTimeValue(formatDate(row.lastSettleTime)), QString()});
    // The status decides which times matter. An order in progress can show its next settlement and
    // expected reward; any other can show only its unstake completion. An unstake time on an order
    // in progress is therefore left off the card, though showDetail() lists it.
    if (row.status == api::StakingStatusEnum::STAKING) {
        if (row.nextExpectedSettleTime)
            card.lines.append({l.adminStakeNextSettle(formatDate(row.nextExpectedSettleTime)), QString()});
        if (row.expectedReward)
            card.lines.append({l.adminStakeExpectedReward(rewardText(row.expectedReward)), QString()});
    } else if (row.unfreezeCompleteTime) {
        card.lines.append({l.adminStakeUnfreezeTime(formatDate(row.unfreezeCompleteTime)), QString()});
    }
    // The optional is tested before its text is read, and an empty remark is treated like a
    // missing one.
    if (row.remark && !row.remark->isEmpty())
        card.lines.append({l.adminStakeRemark(*row.remark), QString()});
    QPushButton *detail = makeMoneyFlowCardButton(u"stakeCardDetail_"_qs + row.id, u"info_outline"_qs, l.details(),
                                                  MoneyFlowColors::blue(), l.details(), parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    card.buttons.append(detail);
    return makeMoneyFlowCard(card, parent);
}

// Unlike the card, the dialog does not look at the status: each optional value is listed whenever
// the order carries it. A completed order that still has an expected reward shows it here but not
// on its card.
void StakeManagementPage::showDetail(const api::Staking &row)
{
    const auto &l = l10n::catalogue();
    QStringList texts{l.adminStakeId() + u": "_qs + row.id,
                      l.adminStakeUserId() + u": "_qs + QString::number(row.userId),
                      l.adminStakeAmountValue(amountText(row.amount), row.currency),
                      l.deliveryHistoryOrderStatus(statusText(row.status))};
    // The currency is named only beside a real value; a missing reward uses the text without
    // currency and reads "0.00".
    texts.append(row.earnedRewards ? l.adminStakeEarnedRewardsCurrencyValue(rewardText(row.earnedRewards), row.currency)
                                   : l.adminStakeEarnedRewardsValue(rewardText(row.earnedRewards)));
    if (row.lastSettleReward)
        texts.append(l.adminStakeLastSettleReward(rewardText(row.lastSettleReward)));
    if (row.expectedReward)
        texts.append(l.adminStakeExpectedReward(rewardText(row.expectedReward)));
    texts.append(l.adminStakeApplyTime(formatDate(row.applyTime)));
    texts.append(l.adminStakeStartTimeValue(formatDate(row.startTime)));
    if (row.lastSettleTime)
        texts.append(l.adminStakeLastSettleTimeValue(formatDate(row.lastSettleTime)));
    if (row.nextExpectedSettleTime)
        texts.append(l.adminStakeNextExpectedSettle(formatDate(row.nextExpectedSettleTime)));
    if (row.unfreezeRequestTime)
        texts.append(l.adminStakeUnfreezeRequestTime(formatDate(row.unfreezeRequestTime)));
    if (row.unfreezeCompleteTime)
        texts.append(l.adminStakeUnfreezeCompleteTime(formatDate(row.unfreezeCompleteTime)));
    if (row.endTime)
        texts.append(l.adminStakeEndTimeValue(formatDate(row.endTime)));
    if (row.remark && !row.remark->isEmpty())
        texts.append(l.adminStakeRemark(*row.remark));
    // Each text is already a full "label: value" sentence, so the second part of the line stays
    // empty.
    QList<MoneyFlowLine> lines;
    for (const QString &text : std::as_const(texts))
        lines.append({text, QString()});
    showMoneyFlowDetail(this, u"stakeDetailDialog"_qs, l.adminStakeDetailTitle(), lines, l.close(), l.close());
}

// Hands the load's task to the caller, who can await its end. The current page number is kept, and
// the form is read as it stands, including entries made since the last search.
QCoro::Task<> StakeManagementPage::onRefresh()
{
    return m_state.load();
}

// The page number has to be reset before load() is called, because load() builds its parameters at
// its start. Otherwise a search made from page 5 would ask for page 5 of the new result, which may
// have only one.
void StakeManagementPage::onSearch()
{
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_state.listLoad().launch(m_state.load(), u"StakeManagementPage.search"_qs);
}

// The order matters: fields take their values when they are built, so the form is emptied first
// and the sections rebuilt after it. The search then loads the first page without the old filters.
void StakeManagementPage::onClear()
{
    m_state.clearForm();
    rebuildSections();
    onSearch();
}

} // namespace porlu::features::admin

#include "moc_stake_management_page.cpp"
