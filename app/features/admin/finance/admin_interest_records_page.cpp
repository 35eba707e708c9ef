/*
 * Shows interest payouts as a table or as cards, with a query bar, two statistics and a detail
 * dialog. A search sets the first page and launches load(), which takes the form and the paging
 * values, asks the staking API for one server page and puts the records into m_state. The view
 * then redraws from m_state through dataList(), and the statistics cards get new texts. Sorting
 * happens here, on the rows held, and is not part of the request. A failed load leaves rows and
 * statistics as they were.
 */
#include "features/admin/finance/admin_interest_records_page.h"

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

#include "porlu/api/api/admin_staking_api.h"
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

// Gives SortHelper the text of one field of a row, by the names that dataList() maps to column
// numbers. A missing id, user id or staking id gives an empty key, while a missing amount gives
// 0.00.
QString interestFieldText(const QString &field, const InterestRecord &row)
{
    if (field == u"id")
        return row.id.value_or(QString());
    if (field == u"userId")
        return row.userId ? QString::number(*row.userId) : QString();
    if (field == u"stakingId")
        return row.stakingId.value_or(QString());
    if (field == u"amount")
        return AdminInterestRecordsPage::amountText(row.amount);
    if (field == u"currency")
        return u"USDT"_qs;
    return QString();
}

// Shared by the table, the cards, the dialog and formatDate(), so that a missing date reads the
// same in all of them.
QString interestDateText(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"未知"_qs;
    return walletsWireDateText(value, kStakeDateTimeFormat);
}

} // namespace

// state is handed to the base with std::move, so m_load has to take the page state from
// sharedPageState(); the parameter cannot be relied on after the move.
AdminInterestRecordsPage::AdminInterestRecordsPage(const api::AdminStakingApi &api, QWidget *parent,
                                                   std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<InterestRecord>(parent, std::move(state))
    , m_api(api)
    , m_load(this, sharedPageState(), u"加載收益發放記錄失敗: "_qs)
{
    setObjectName(u"adminInterestRecordsPage"_qs);
}

AdminInterestRecordsPage::~AdminInterestRecordsPage() = default;

QString AdminInterestRecordsPage::pageTitle() const
{
    return l10n::catalogue().adminPageInterestRecords();
}

QStringList AdminInterestRecordsPage::statusList() const
{
    // A single entry that stands for everything, as the search carries no status to filter by.
    return {u"全部"_qs};
}

QString AdminInterestRecordsPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    return interestDateText(value);
}

QString AdminInterestRecordsPage::amountText(const std::optional<api::Number> &value)
{
    return AdminInterestRecordsState::amountText(value);
}

api::InterestRecordSearchParam AdminInterestRecordsPage::searchParam() const
{
    return m_state.searchParam();
}

QStringList AdminInterestRecordsPage::statisticTexts() const
{
    return m_state.statisticTexts();
}

QList<QWidget *> AdminInterestRecordsPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // The order must follow statisticTexts(), which gives the total first and the count second.
    const QList<WalletsStatSpec> specs{
        {u"attach_money"_qs, l.txtb4df44eb7b(), u"total"_qs, MoneyFlowColors::blue()},
        {u"list"_qs, l.txte385c4b492(), u"count"_qs, MoneyFlowColors::green()},
    };
    // m_cards goes along so that load() can later put new texts into the cards. Its entries are
    // QPointers and turn null when a card is deleted.
    return walletsStatCards(specs, statisticTexts(), u"interestStat_"_qs, m_cards, parent);
}

QList<QWidget *> AdminInterestRecordsPage::queryFormBar(QWidget *parent)
{
    // The fields start from the form and write edits straight back to it. Nothing is sent while
    // typing; the next load reads the form through searchParam(), and a bar built again shows what
    // was entered before.
    auto *user =
        QueryFieldBuilder::buildTextField({.label = u"用戶ID"_qs,
                                           .value = m_state.form().userId,
                                           .onChanged = [this](const QString &text) { m_state.form().userId = text; },
                                           .hint = u"請輸入用戶ID"_qs},
                                          parent);
    user->setObjectName(u"interestQueryUserId"_qs);
    auto *staking = QueryFieldBuilder::buildTextField(
        {.label = u"質押ID"_qs,
         .value = m_state.form().stakingId,
         .onChanged = [this](const QString &text) { m_state.form().stakingId = text; },
         .hint = u"請輸入質押ID"_qs},
        parent);
    staking->setObjectName(u"interestQueryStakingId"_qs);
    auto *range = QueryFieldBuilder::buildDateRangeField(
        QueryDateRangeSettings{
            .label = l10n::catalogue().txtdb0b434e56(),
            .startDate = m_state.form().startDate,
            .endDate = m_state.form().endDate,
            .onChanged =
                [this](const QDateTime &start, const QDateTime &end) {
                    // Both ends are stored in one go, so a search cannot pair a new start with an
                    // old end.
                    m_state.form().startDate = start;
                    m_state.form().endDate = end;
                },
            .hintText = u"請選擇日期區間"_qs,
            .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs,
        },
        parent);
    range->setObjectName(u"interestQueryRange"_qs);
    auto *bar = new QueryFormBar(
        {user, staking, range}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"interestQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> AdminInterestRecordsPage::columns()
{
    // One sorter serves all sortable columns, since the column number comes in as an argument. It
    // asks for a redraw and starts no load.
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    // The order of the labels is a contract: column n here is field n in dataList() and cell n in
    // buildDataRowCells(). The amount is the fourth label, so it is column 3 in both. Moving a
    // label means changing all three places.
    for (const QString &label :
         {u"記錄ID"_qs, u"用戶ID"_qs, u"質押ID"_qs, u"收益金額"_qs, u"貨幣"_qs, u"結算日期"_qs, u"發放時間"_qs})
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    // The buttons have no value to order by, so this column gets no sorter.
    columns.append({.label = u"操作"_qs});
    return columns;
}

QList<InterestRecord> AdminInterestRecordsPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},       {1, u"userId"_qs},   {2, u"stakingId"_qs},
                                                 {3, u"amount"_qs},   {4, u"currency"_qs}, {5, u"distributionDate"_qs},
                                                 {6, u"createdAt"_qs}};
    // Orders the rows of the current server page only; a record on another page is not drawn into
    // it.
    return SortHelper::sortData(fields, m_state.rows(), &interestFieldText, pageState());
}

QList<AdminCell> AdminInterestRecordsPage::buildDataRowCells(const InterestRecord &row)
{
    // Seven data cells and the action cell, in the order of columns(). The last one is a factory
    // that is called with its parent, so the lambda keeps its own copy of the row.
    return {AdminCell::plain(row.id.value_or(QString())),
            AdminCell::plain(row.userId ? QString::number(*row.userId) : QString()),
            AdminCell::plain(row.stakingId.value_or(QString())),
            AdminCell::plain(amountText(row.amount)),
            AdminCell::plain(u"USDT"_qs),
            AdminCell::plain(interestDateText(row.distributionDate)),
            AdminCell::plain(interestDateText(row.createdAt)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *AdminInterestRecordsPage::buildActionButtons(const InterestRecord &row, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    QToolButton *detail =
        makeMoneyFlowIconButton(u"interestDetail_"_qs + row.id.value_or(QString()), u"info_outline"_qs,
                                MoneyFlowColors::blue(), u"查看詳情"_qs, u"查看詳情"_qs, box);
    // The row is captured by value, because a successful load replaces the rows while the button
    // may still be on screen, and a reference could then dangle.
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

QWidget *AdminInterestRecordsPage::buildCard(const InterestRecord &row, QWidget *parent)
{
    // The amount carries its unit here, because the card has no currency line of its own as the
    // dialog does.
    MoneyFlowCardSettings card{
        .objectName = u"interestCard_"_qs + row.id.value_or(QString()),
        .id = row.id.value_or(QString()),
        .statusColor = MoneyFlowColors::blue(),
        .title = u"記錄ID: "_qs + row.id.value_or(QString()),
        .subtitle = u"用戶ID: "_qs + (row.userId ? QString::number(*row.userId) : QString()),
        .lines = {{u"質押ID: "_qs, row.stakingId.value_or(QString())},
                  {u"收益金額: "_qs, amountText(row.amount) + u" USDT"_qs},
                  {u"結算日期: "_qs, interestDateText(row.distributionDate)},
                  {u"創建時間: "_qs, interestDateText(row.createdAt)}},
    };
    // This line is left out when there is no value. The lines above stay in that case, with an
    // empty text, 0.00 or the text for an unknown date.
    if (row.username)
        card.lines.append({u"備註: "_qs, *row.username});
    QPushButton *detail =
        makeMoneyFlowCardButton(u"interestCardDetail_"_qs + row.id.value_or(QString()), u"info_outline"_qs, u"詳情"_qs,
                                MoneyFlowColors::blue(), u"詳情"_qs, parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    // The button has to be in the settings before makeMoneyFlowCard() is given them.
    card.buttons.append(detail);
    return makeMoneyFlowCard(card, parent);
}

void AdminInterestRecordsPage::showDetail(const InterestRecord &row)
{
    // Filled from the row passed in, with no request to the server, so the dialog shows the values
    // the list had when the button was made.
    QList<MoneyFlowLine> lines{{u"記錄ID: "_qs, row.id.value_or(QString())},
                               {u"用戶ID: "_qs, row.userId ? QString::number(*row.userId) : QString()},
                               {u"質押ID: "_qs, row.stakingId.value_or(QString())},
                               {u"收益金額: "_qs, amountText(row.amount)},
                               {u"貨幣: "_qs, u"USDT"_qs},
                               {u"結算日期: "_qs, interestDateText(row.distributionDate)},
                               {u"創建時間: "_qs, interestDateText(row.createdAt)}};
    if (row.username)
        lines.append({u"備註: "_qs, *row.username});
    showMoneyFlowDetail(this, u"interestDetailDialog"_qs, l10n::catalogue().txtc8a37e7218(), lines, u"關閉"_qs,
                        u"關閉"_qs);
}

QCoro::Task<> AdminInterestRecordsPage::onRefresh()
{
    // The task goes to the caller, who decides how to wait for it; onSearch() launches load()
    // itself.
    return load();
}

QCoro::Task<> AdminInterestRecordsPage::load()
{
    // Taken before the await and kept as a named local, so it lives until the coroutine ends, on
    // the early return as well.
    const AdminListLoad::Ticket ticket = m_load.begin();
    // The lambda below gets this pointer and copies of the values, not the page, so the call does
    // not reach into the widget. The API object itself must outlive the request.
    const api::AdminStakingApi *api = &m_api;
    // Form and paging are read once, here. What the user changes while the request is under way
    // counts for the next load.
    const api::InterestRecordSearchParam param = searchParam();
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    // Named before the await: a temporary made inside it would be destroyed twice.
    std::function<QCoro::Task<std::optional<api::PageInterestRecordDTO>>()> call = [api, param, page, size] {
        return api->getInterestRecords(param, page, size);
    };
    QCoro::Task<std::optional<api::PageInterestRecordDTO>> wrapped =
        core::ApiWrapper::wrap<std::optional<api::PageInterestRecordDTO>>(std::move(call));
    auto reply = co_await m_load.await(std::move(wrapped));
    if (!reply)
        co_return; // the failure is shown; the rows stay
    // reply has two layers: the outer one tells whether the load came through, the inner one
    // whether there was a body. An answer without a body empties the list and sets the total to 0.
    m_state.showRecords(*reply ? (*reply)->content : QList<api::InterestRecordDTO>());
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    // The total has 64 bits and the page state is given an int. 3000000000 becomes 2147483647 and
    // a negative total becomes 0, where a bare cast would change the value.
    pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    // Must follow showRecords(), because dataList() takes the rows from m_state.
    refreshView();
    walletsShowStatValues(m_cards, statisticTexts());
}

void AdminInterestRecordsPage::onSearch()
{
    // Must precede load(), which reads currentPage() as soon as it is called. A search started
    // from page 5 could otherwise ask for a page that the narrower result does not have.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"AdminInterestRecordsPage.search"_qs);
}

void AdminInterestRecordsPage::onClear()
{
    // Emptied before the search starts, so that searchParam() leaves out every filter and the load
    // asks for all records.
    m_state.clearForm();
    refreshView();
    onSearch();
}

} // namespace porlu::features::admin

#include "moc_admin_interest_records_page.cpp"
