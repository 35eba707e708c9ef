/*
 * Shows bets as table rows or cards under a query form with a market id and a status. The fields
 * only write into the form held by m_state; onSearch() and onClear() start a load there, and its
 * rowsLoaded signal redraws the view from dataList(). The table header, the table cells and the
 * card each spell out the same bet fields, so a new field has to be added in all three places.
 */
#include "features/admin/games/betting_records_management_page.h"

#include "features/admin/games/market_cells.h"

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/routes.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace porlu::features::admin {

using api::BetResponse;
using api::BetResponseStatusEnum;

// `state` has been moved into the base by the time m_state is built, so the pager state has to
// come from sharedPageState(); both then work on the same pager. `this` is passed as the widget
// for failure toasts, not as a QObject parent, since m_state is a member.
BettingRecordsManagementPage::BettingRecordsManagementPage(const api::BettingApi &api, QWidget *parent,
                                                           std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<BetResponse>(parent, std::move(state))
    , m_state(api, sharedPageState(), this)
{
    setObjectName(u"bettingRecordsManagementPage"_qs);
    // A failed load has shown its toast; the rows stay.
    connect(&m_state, &BettingRecordsState::rowsLoaded, this, [this] { refreshView(); });
}

BettingRecordsManagementPage::~BettingRecordsManagementPage() = default;

QString BettingRecordsManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageBettingRecords();
}

QStringList BettingRecordsManagementPage::statusList() const
{
    return {u"全部"_qs, u"待結算"_qs, u"已結算"_qs};
}

QString BettingRecordsManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    return marketsWireTime(value);
}

std::pair<QString, QColor> BettingRecordsManagementPage::statusLook(BetResponseStatusEnum status)
{
    switch (status.value()) {
    case BetResponseStatusEnum::ACTIVE: return {u"待結算"_qs, MoneyFlowColors::orange()};
    case BetResponseStatusEnum::WON: return {u"已贏"_qs, MoneyFlowColors::green()};
    case BetResponseStatusEnum::LOST: return {u"已輸"_qs, MoneyFlowColors::red()};
    case BetResponseStatusEnum::REFUNDED: return {u"已退款"_qs, MoneyFlowColors::blue()};
    // A status without its own case still shows, as its wire text in grey.
    default: return {status.wireText(), MoneyFlowColors::grey()};
    }
}

QList<std::pair<QString, QString>> BettingRecordsManagementPage::statusChoices()
{
    const auto &l = l10n::catalogue();
    // The empty value stands for all bets. The form itself keeps no status in that case, so
    // queryFormBar() converts between the two in both directions.
    return {{QString(), u"全部"_qs},
            {u"ACTIVE"_qs, l.txt6e11c15483()},
            {u"WON"_qs, l.bettingStatusWon()},
            {u"LOST"_qs, l.bettingStatusLost()},
            {u"REFUNDED"_qs, u"已退款"_qs}};
}

QString BettingRecordsManagementPage::twoDecimals(const std::optional<api::Number> &value)
{
    // A zero is a value and reads "0.00"; only an absent number becomes "-". 1.5 reads "1.50".
    return value ? AdminNumberText::fixed(*value, 2) : u"-"_qs;
}

QList<QWidget *> BettingRecordsManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // The field is filled from the parsed id, not from the text once typed: after " 007 " a
    // rebuilt bar shows "7", and after "12a" it is empty.
    std::optional<QString> typedId;
    if (m_state.form().marketId)
        typedId = QString::number(*m_state.form().marketId);
    // Every edit stores its parsed id, so text that is not a number removes the market filter, and
    // the next search asks for the administrator's own bets.
    auto *market = QueryFieldBuilder::buildTextField(
        {.label = l.txt5bb8721142(),
         .value = typedId,
         .onChanged = [this](const QString &text) { m_state.form().marketId = BettingRecordsState::marketIdOf(text); },
         .hint = l.txtc4bb8ca2f6(),
         .keyboardType = core::KeyboardType::number,
         .onSubmitted = [this] { onSearch(); }},
        parent);
    market->setObjectName(u"betQueryMarketId"_qs);
    auto *status = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = l.txt4fb713233f(),
         .value = m_state.form().status.value_or(QString()),
         .items =
             [] {
                 QList<QueryMenuItem<QString>> items;
                 for (const auto &[value, text] : statusChoices())
                     items.append({value, text});
                 return items;
             }(),
         .onChanged =
             [this](const QString &value) {
                 // Storing the empty value as none keeps it from being sent as a status filter.
                 // The choice loads nothing by itself; it counts from the next load on.
                 m_state.form().status = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
             }},
        parent);
    status->setObjectName(u"betQueryStatus"_qs);
    auto *bar = new QueryFormBar(
        {market, status}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"betQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> BettingRecordsManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // The order must match buildDataRowCells(): ten columns for ten cells, with the user second
    // and the status chip ninth. A column added or moved here alone would put values under the
    // wrong heading.
    const QList<std::pair<QString, int>> specs{
        {l.txtb29656ca72(), 80}, {u"用戶"_qs, 100},       {l.txt1265551c4b(), 180}, {l.txt062cae7f11(), 110},
        {l.txt5c4b23611b(), 90}, {l.txt0023f0450d(), 70}, {l.txt4d353ca0c7(), 100}, {l.txta119581790(), 100},
        {u"狀態"_qs, 90},        {l.txt35572a2b1d(), 160}};
    QList<AdminDataTableColumn> columns;
    for (const auto &[label, width] : specs)
        columns.append({.label = label, .width = width});
    return columns;
}

QList<BetResponse> BettingRecordsManagementPage::dataList() const
{
    // The returned list shares its data with m_state until one side changes, so the copy is cheap
    // and a later load does not alter it.
    return m_state.rows();
}

QList<AdminCell> BettingRecordsManagementPage::buildDataRowCells(const BetResponse &row)
{
    // The chip's builder captures the row by value, so it does not depend on the `row` reference
    // once this method has returned.
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::plain(marketsOrDash(row.username)),
            AdminCell::plain(marketsOrDash(row.marketTitle)),
            AdminCell::plain(marketsOrDash(row.optionDescription)),
            // A bet is a sum in USDT: shown as every sum is, "10.00 USDT", never a bare "10".
            AdminCell::plain(core::PurchaseMoneyFormatter::amount(row.betAmount)),
            AdminCell::plain(twoDecimals(row.oddsAtBet)),
            AdminCell::plain(twoDecimals(row.potentialPayout)),
            AdminCell::plain(twoDecimals(row.actualPayout)),
            AdminCell::widget([row](QWidget *parent) { return marketsChip(statusLook(row.status), parent); }),
            AdminCell::plain(marketsWireTime(row.createdAt))};
}

QWidget *BettingRecordsManagementPage::buildActionButtons(const BetResponse &, QWidget *parent)
{
    // Bets have no actions here, but the caller still gets a widget to place, not null.
    return new QWidget(parent);
}

QWidget *BettingRecordsManagementPage::buildCard(const BetResponse &row, QWidget *parent)
{
    const auto look = statusLook(row.status);
    // The id goes into the title and the status into the chip, so neither has a line of its own.
    // Chip text and colour come from the same statusLook() result and cannot disagree.
    MoneyFlowCardSettings card{
        .objectName = u"betCard_"_qs + QString::number(row.id),
        .id = QString::number(row.id),
        .statusColor = look.second,
        .title = u"投注 #"_qs + QString::number(row.id),
        .lines = {{u"用戶: "_qs, marketsOrDash(row.username)},
                  {u"市場: "_qs, marketsOrDash(row.marketTitle)},
                  {u"Option: "_qs, marketsOrDash(row.optionDescription)},
                  {u"投注金額: "_qs, core::PurchaseMoneyFormatter::amount(row.betAmount)},
                  {u"賠率: "_qs, twoDecimals(row.oddsAtBet)},
                  {u"潛在獎金: "_qs, twoDecimals(row.potentialPayout)},
                  {u"實際獎金: "_qs, twoDecimals(row.actualPayout)},
                  {u"投注時間: "_qs, marketsWireTime(row.createdAt)}},
        .chipAfterLine = 0,
        .chipText = look.first,
    };
    return makeMoneyFlowCard(card, parent);
}

QCoro::Task<> BettingRecordsManagementPage::onRefresh()
{
    // Keeps the pager's current page, unlike onSearch(), which returns to the first one.
    return m_state.load();
}

void BettingRecordsManagementPage::onSearch()
{
    m_state.search();
}

void BettingRecordsManagementPage::onClear()
{
    // The form must be emptied before the other two steps: queryFormBar() takes its field values
    // from it, and the search builds its request from it. With both filters gone, the search asks
    // for the first page of the administrator's own bets in any status.
    m_state.clearForm();
    refreshView();
    onSearch();
}

} // namespace porlu::features::admin

#include "moc_betting_records_management_page.cpp"
