/*
 * Lists deposit orders as a table or as cards and lets an administrator complete or cancel the
 * pending ones. The base class holds the query form, paging and loading; this code supplies texts,
 * columns, counts and the search call, and loadOrders fills m_rows, from which the table and the
 * statistics are derived. An action runs from a button through startComplete or startCancel into a
 * dialog, whose confirm handler sends the request and then starts a reload. Loads go through
 * m_load and the dialogs and write requests through m_actions.
 */
#include "features/admin/finance/recharge_management_page.h"

#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/finance/money_flow_hash_dialog.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"

#include "core/async/attempt.h"
#include "core/async/failure_words.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/default_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace porlu::features::admin {

using api::Recharge;
using api::RechargeStatusEnum;

namespace {

// These keys tie the cards in statistics() to the counts in statValue(). A key missing from the
// counts is not an error: keptStat answers 0 for it, so both places must use the same constants.
const QString kRechargeTotalKey = u"totalAmount"_qs;
const QString kRechargePendingKey = u"pendingCount"_qs;
const QString kRechargeCompletedKey = u"completedCount"_qs;
const QString kRechargeFailedKey = u"failedCount"_qs;
const QString kRechargeExpiredKey = u"expiredCount"_qs;

// The five statuses the page names, in the filter's order.
const QList<RechargeStatusEnum> &namedRechargeStatuses()
{
    // Both the status list and the query form's options are made from this list, so an entry added
    // or moved here changes both.
    static const QList<RechargeStatusEnum> statuses{RechargeStatusEnum::PENDING, RechargeStatusEnum::COMPLETED,
                                                    RechargeStatusEnum::EXPIRED, RechargeStatusEnum::FAILED_};
    return statuses;
}

// Gives SortHelper the text of one field. The names must match those in dataList's column map,
// since an unknown name yields an empty text for each row and the column would have nothing to
// sort by. Status gives its displayed name, not its wire text.
QString rechargeFieldText(const QString &field, const Recharge &row)
{
    if (field == u"id")
        return row.id;
    if (field == u"userId")
        return QString::number(row.userId);
    if (field == u"amount")
        return moneyFlowAmountText(row.amount);
    if (field == u"currency")
        return row.currency;
    if (field == u"status")
        return RechargeManagementPage::statusText(row.status);
    if (field == u"protocol")
        return row.protocolEnum.wireText();
    return QString();
}

QString rechargeAmountLine(const Recharge &row)
{
    return moneyFlowMoneyWithCode(row.amount, row.currency);
}

} // namespace

// The name passed to the base becomes the prefix of its load names, as in
// "RechargeManagementPage.search" and "RechargeManagementPage.clear".
RechargeManagementPage::RechargeManagementPage(const api::DefaultApi &api, QWidget *parent,
                                               std::shared_ptr<AdminPageState> state)
    : MoneyOrderPage(api, parent, std::move(state), u"RechargeManagementPage"_qs)
{
    setObjectName(u"rechargeManagementPage"_qs);
}

RechargeManagementPage::~RechargeManagementPage() = default;

QString RechargeManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageRecharges();
}

// Used by the table, the cards, the detail dialog and the filter options, so a status reads the
// same in each. A value outside the four cases gets the "unknown" text.
QString RechargeManagementPage::statusText(RechargeStatusEnum status)
{
    const auto &l = l10n::catalogue();
    switch (status.value()) {
    case RechargeStatusEnum::PENDING: return l.depositStatusPending();
    case RechargeStatusEnum::COMPLETED: return l.completedOrdersCount();
    case RechargeStatusEnum::EXPIRED: return l.depositExpiredStatus();
    case RechargeStatusEnum::FAILED_: return l.depositStatusFailed();
    default: return l.transactionUnknown();
    }
}

// Expired has no case of its own and shares grey with unknown values.
QColor RechargeManagementPage::statusColor(RechargeStatusEnum status)
{
    switch (status.value()) {
    case RechargeStatusEnum::PENDING: return MoneyFlowColors::orange();
    case RechargeStatusEnum::COMPLETED: return MoneyFlowColors::green();
    case RechargeStatusEnum::FAILED_: return MoneyFlowColors::red();
    default: return MoneyFlowColors::grey();
    }
}

// Decides for the table and the cards alike whether the complete and cancel buttons are built;
// other rows offer details only.
bool RechargeManagementPage::isActionable(RechargeStatusEnum status)
{
    return status == RechargeStatusEnum::PENDING;
}

QStringList RechargeManagementPage::statusList() const
{
    // The entry for all statuses comes first, followed by the displayed names, not wire texts.
    QStringList list{AdminPageState::allStatuses()};
    for (const RechargeStatusEnum status : namedRechargeStatuses())
        list.append(statusText(status));
    return list;
}

// One pass over the rows fills all five values, so asking for the other keys while the counts are
// fresh costs no further pass. The counts cover the loaded page only, not every order on the
// server. loadOrders clears them after replacing m_rows, so new rows are counted at once.
qint64 RechargeManagementPage::statValue(const QString &key)
{
    return keptStat(key, [this] {
        qint64 total = 0;
        qint64 pending = 0;
        qint64 completed = 0;
        qint64 failed = 0;
        qint64 expired = 0;
        for (const Recharge &row : std::as_const(m_rows)) {
            // Each amount becomes a whole number before it is added, so the sum is made of per-row
            // integers and not converted at the end.
            total += moneyFlowWholeUnits(row.amount);
            // A comparison adds 1 or 0. Two pending rows and one completed row give pending 2,
            // completed 1, failed 0 and expired 0; a row with any other status counts in the total
            // amount alone.
            pending += row.status == RechargeStatusEnum::PENDING;
            completed += row.status == RechargeStatusEnum::COMPLETED;
            failed += row.status == RechargeStatusEnum::FAILED_;
            expired += row.status == RechargeStatusEnum::EXPIRED;
        }
        return QHash<QString, qint64>{{kRechargeTotalKey, total},
                                      {kRechargePendingKey, pending},
                                      {kRechargeCompletedKey, completed},
                                      {kRechargeFailedKey, failed},
                                      {kRechargeExpiredKey, expired}};
    });
}

// refreshStatistics matches cards to these entries by position, so the order and number must stay
// the same from one call to the next.
QList<MoneyOrderStat> RechargeManagementPage::statistics() const
{
    const auto &l = l10n::catalogue();
    return {
        {u"attach_money"_qs, u"總金額"_qs, kRechargeTotalKey, MoneyFlowColors::blue()},
        {u"pending"_qs, u"待處理"_qs, kRechargePendingKey, MoneyFlowColors::orange()},
        {u"check_circle"_qs, u"已完成"_qs, kRechargeCompletedKey, MoneyFlowColors::green()},
        {u"cancel"_qs, l.failed(), kRechargeFailedKey, MoneyFlowColors::red()},
        {u"access_time"_qs, u"已過期"_qs, kRechargeExpiredKey, MoneyFlowColors::grey()},
    };
}

// The prefix gives widget names such as "rechargeQueryId" and "rechargeStat_pendingCount".
MoneyOrderQueryTexts RechargeManagementPage::queryTexts() const
{
    const auto &l = l10n::catalogue();
    QList<std::pair<QString, QString>> statuses;
    // The wire text is the option's value because the base form reads the choice back with
    // fromWireText; the translated name is only shown.
    for (const RechargeStatusEnum status : namedRechargeStatuses())
        statuses.append({status.wireText(), statusText(status)});
    return {.prefix = u"recharge"_qs,
            .idLabel = l.rechargeId(),
            .idHint = l.enterRechargeId(),
            .userLabel = u"用戶ID"_qs,
            .userHint = u"請輸入用戶ID"_qs,
            .rangeLabel = l.rechargeTime(),
            .rangeHint = u"請選擇日期區間"_qs,
            .statusLabel = l.rechargeStatus(),
            .statusHint = l.selectRechargeStatus(),
            .statuses = statuses,
            .addressLabel = u"儲值地址"_qs,
            .addressHint = l.enterRechargeAddress(),
            .hashLabel = u"交易Hash"_qs,
            .hashHint = u"請輸入交易Hash"_qs};
}

// A column's position is its identity: the labels here, the field map in dataList and the cells in
// buildDataRowCells must keep the same order. Inserting a column in one place only would sort or
// show the wrong field.
QList<AdminDataTableColumn> RechargeManagementPage::columns()
{
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    const QStringList labels{u"儲值ID"_qs, u"用戶ID"_qs, u"金額"_qs, u"貨幣"_qs, u"狀態"_qs, u"協議"_qs};
    for (const QString &label : labels)
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    columns[0].width = 140;
    // The seventh column, index 6, holds buttons; it gets no sorter and has no entry in dataList's
    // map.
    columns.append({.label = u"操作"_qs, .width = 140});
    return columns;
}

// Sorts just the loaded page, using the column and direction kept in pageState. m_rows keeps the
// server's order, so a new sort starts from that and not from the last sorted result.
QList<Recharge> RechargeManagementPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},       {1, u"userId"_qs}, {2, u"amount"_qs},
                                                 {3, u"currency"_qs}, {4, u"status"_qs}, {5, u"protocol"_qs}};
    return SortHelper::sortData(fields, m_rows, &rechargeFieldText, pageState());
}

// Returns seven cells, one for each column. The button cell keeps its own copy of the row, because
// its widget is built later, when m_rows may have been replaced.
QList<AdminCell> RechargeManagementPage::buildDataRowCells(const Recharge &row)
{
    return {AdminCell::plain(row.id),
            AdminCell::plain(QString::number(row.userId)),
            AdminCell::plain(moneyFlowMoneyText(row.amount, row.currency)),
            AdminCell::plain(row.currency),
            AdminCell::chip(statusText(row.status), statusColor(row.status)),
            AdminCell::plain(row.protocolEnum.wireText()),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

// The click handlers capture the row by value, so a button still acts on the order it was drawn
// for after a reload has replaced m_rows. Object names end in the order's id, which tells the
// rows' widgets apart.
QWidget *RechargeManagementPage::buildActionButtons(const Recharge &row, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"rechargeActions_"_qs + row.id);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    QToolButton *detail = makeMoneyFlowIconButton(u"rechargeDetail_"_qs + row.id, u"info_outline"_qs,
                                                  MoneyFlowColors::blue(), u"查看詳情"_qs, u"查看儲值詳情"_qs, box);
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    if (isActionable(row.status)) {
        QToolButton *complete =
            makeMoneyFlowIconButton(u"rechargeComplete_"_qs + row.id, u"check_circle"_qs, MoneyFlowColors::green(),
                                    u"標記完成"_qs, u"標記儲值完成"_qs, box);
        connect(complete, &QToolButton::clicked, this, [this, row] { startComplete(row); });
        line->addWidget(complete);
        QToolButton *cancel = makeMoneyFlowIconButton(u"rechargeCancel_"_qs + row.id, u"cancel"_qs,
                                                      MoneyFlowColors::red(), u"取消儲值"_qs, u"取消儲值"_qs, box);
        connect(cancel, &QToolButton::clicked, this, [this, row] { startCancel(row); });
        line->addWidget(cancel);
    }
    // The stretch takes the spare width, keeping the buttons together at the start of the cell
    // whether there are one or three.
    line->addStretch(1);
    return box;
}

// Card counterpart of a table row, with the same actions and the same isActionable condition. The
// buttons are created with the card's parent before the card itself exists, then passed to it
// through card.buttons.
QWidget *RechargeManagementPage::buildCard(const Recharge &row, QWidget *parent)
{
    MoneyFlowCardSettings card{
        .objectName = u"rechargeCard_"_qs + row.id,
        .id = row.id,
        .statusColor = statusColor(row.status),
        .title = u"儲值ID: "_qs + row.id,
        .subtitle = u"用戶ID: "_qs + QString::number(row.userId),
        .lines = {{u"金額: "_qs, rechargeAmountLine(row)}},
        .chipAfterLine = 0,
        .chipText = u"狀態: "_qs + statusText(row.status),
    };
    card.lines.append({u"協議: "_qs, row.protocolEnum.wireText()});
    // A missing address leaves an empty value beside its label, while a missing hash or remark
    // drops the whole line.
    card.lines.append({u"儲值地址: "_qs, row.receiveAddress.value_or(QString())});
    if (row.txHash)
        card.lines.append({u"交易Hash: "_qs, *row.txHash});
    if (row.remark)
        card.lines.append({u"備註: "_qs, *row.remark});
    QPushButton *detail = makeMoneyFlowCardButton(u"rechargeCardDetail_"_qs + row.id, u"info_outline"_qs, u"詳情"_qs,
                                                  std::nullopt, u"查看儲值詳情"_qs, parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    card.buttons.append(detail);
    if (isActionable(row.status)) {
        QPushButton *complete =
            makeMoneyFlowCardButton(u"rechargeCardComplete_"_qs + row.id, u"check_circle"_qs, u"完成"_qs,
                                    MoneyFlowColors::green(), u"標記儲值完成"_qs, parent);
        connect(complete, &QPushButton::clicked, this, [this, row] { startComplete(row); });
        card.buttons.append(complete);
        QPushButton *cancel = makeMoneyFlowCardButton(u"rechargeCardCancel_"_qs + row.id, u"cancel"_qs, u"取消"_qs,
                                                      MoneyFlowColors::red(), u"取消儲值"_qs, parent);
        connect(cancel, &QPushButton::clicked, this, [this, row] { startCancel(row); });
        card.buttons.append(cancel);
    }
    return makeMoneyFlowCard(card, parent);
}

// The member pointers tell the shared builder which fields of this request take the form's order
// id and address: rechargeId and receiveAddress. Without filters only page and size are set.
api::RechargeSearchParam RechargeManagementPage::searchParam(bool withFilters) const
{
    return orderSearchParam(withFilters, &api::RechargeSearchParam::rechargeId,
                            &api::RechargeSearchParam::receiveAddress);
}

// The search is passed as a lambda so that loadOrders can open its load ticket before the request
// starts. The parameters are therefore also read at that moment, with the page number then
// current.
QCoro::Task<> RechargeManagementPage::load(bool withFilters)
{
    return loadOrders([this, withFilters] { return m_api.searchRecharges(searchParam(withFilters)); },
                      u"Failed to load recharge orders"_qs);
}

// Shows the row as it was last loaded and asks the server for nothing.
void RechargeManagementPage::showDetail(const Recharge &row)
{
    QList<MoneyFlowLine> lines{{u"儲值ID: "_qs, row.id},
                               {u"用戶ID: "_qs, QString::number(row.userId)},
                               {u"金額: "_qs, rechargeAmountLine(row)},
                               {u"狀態: "_qs, statusText(row.status)},
                               {u"協議: "_qs, row.protocolEnum.wireText()},
                               {u"儲值地址: "_qs, row.receiveAddress.value_or(QString())}};
    if (row.txHash)
        lines.append({u"交易Hash: "_qs, *row.txHash});
    if (row.remark)
        lines.append({u"備註: "_qs, *row.remark});
    showMoneyFlowDetail(this, u"rechargeDetailDialog"_qs, l10n::catalogue().rechargeDetails(), lines, u"關閉"_qs,
                        u"關閉儲值詳情視窗"_qs);
}

// The coroutine is handed to m_actions, and the click handler returns while the dialog is still
// open.
void RechargeManagementPage::startComplete(const Recharge &row)
{
    m_actions.launch(complete(row), u"RechargeManagementPage.complete"_qs);
}

void RechargeManagementPage::startCancel(const Recharge &row)
{
    m_actions.launch(cancel(row), u"RechargeManagementPage.cancel"_qs);
}

// The row is taken by value: the coroutine outlives the call that started it, and a reference
// could dangle once the dialog is awaited.
QCoro::Task<> RechargeManagementPage::complete(Recharge row)
{
    const auto &l = l10n::catalogue();
    // Only the id is captured for sending; the rest of the row serves the dialog's text. The hash
    // the dialog returns is not used below, since sendComplete has already sent it by then.
    MoneyFlowHashSettings settings{
        .context = this,
        .title = l.markRechargeComplete(),
        .lines = {{u"儲值ID: "_qs, row.id}, {u"金額: "_qs, rechargeAmountLine(row)}},
        .label = u"交易哈希 (TxHash)"_qs,
        .hint = u"請輸入交易哈希"_qs,
        .cancelText = u"取消"_qs,
        .cancelAccessible = u"取消完成儲值操作"_qs,
        .confirmText = u"確認"_qs,
        .confirmAccessible = u"確認完成儲值"_qs,
        .onConfirm = [this, id = row.id](QString hash) { return sendComplete(id, std::move(hash)); },
    };
    // The dialog stays open until the server took the hash: a refusal keeps what was typed.
    co_await m_actions.guard(showMoneyFlowHashDialog(std::move(settings)));
}

QCoro::Task<> RechargeManagementPage::sendComplete(QString id, QString hash)
{
    // Set now; the reload it starts clears it when its answer is in, a failure when the ticket goes.
    const AdminListLoad::Ticket ticket = m_load.begin();
    // core::attempt hands a failure back as a value, which lets the code below tell a lost answer
    // from a plain refusal before anything is thrown.
    const core::Outcome<std::optional<Recharge>> outcome =
        co_await m_actions.guard(core::attempt(m_api.completeRecharge(id, hash)));
    // This test must come before the general one: an uncertain result also counts as a failure and
    // would otherwise be thrown as a refusal, keeping the dialog open for a repeat.
    if (!outcome && core::writeMayHaveBeenDone(outcome.failure())) {
        // The server may have carried it out: the dialog closes and the list shows the row as the server has it,
        // so a second confirm does not meet a request already done.
        core::ErrorDisplayHelper::showErrorMessage(this, core::describeWriteFailure(outcome.failure(), QString()));
        m_load.launch(load(false), u"RechargeManagementPage.reloadAfterLostAnswer"_qs);
        co_return;
    }
    // Reached only when the write is not thought to have happened. Throwing FormRefusal carries
    // the reason to the dialog, and no reload is started.
    if (!outcome)
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to mark as completed"_qs));
    core::ErrorDisplayHelper::showSuccessMessage(this, u"儲值已標記為完成"_qs);
    // The reload asks for the current page by page and size alone. What is typed in the query form
    // stays there and is applied again by the next Search.
    m_load.launch(load(false), u"RechargeManagementPage.reload"_qs);
}

QCoro::Task<> RechargeManagementPage::cancel(Recharge row)
{
    const auto &l = l10n::catalogue();
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sequence inside the id is
    // not taken for a placeholder.
    AdminReasonSettings settings{
        .context = this,
        .title = u"取消儲值"_qs,
        .message = u"儲值ID: %1\n金額: %2"_qs.arg(row.id, rechargeAmountLine(row)),
        .label = l.cancelReason(),
        .hint = l.enterCancelReason(),
        .required = true,
        .trimmed = true,
        .requiredMessage = u"請輸入取消原因"_qs,
        .confirmText = u"確認"_qs,
        .cancelText = u"取消"_qs,
        .destructive = true,
        .onConfirm = [this, id = row.id](QString reason) { return sendCancel(id, std::move(reason)); },
    };
    // A reason of blanks cannot be confirmed; the dialog stays open until the server took the reason, so a
    // refusal keeps what was typed.
    co_await m_actions.guard(
        showMoneyFlowReasonDialog(std::move(settings), u"取消取消儲值操作"_qs, u"確認取消儲值"_qs));
}

// Follows the same three outcomes as sendComplete, but reports through a bool: success and an
// uncertain write both return true, and a refusal leaves by exception, so false is never returned.
QCoro::Task<bool> RechargeManagementPage::sendCancel(QString id, QString reason)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Trimmed here too, so the request does not depend on the dialog's own trimming: "  wrong
    // amount " is sent as "wrong amount". The optional always holds a value, even if the text were
    // empty.
    const std::optional<QString> remark = reason.trimmed();
    const core::Outcome<std::optional<Recharge>> outcome =
        co_await m_actions.guard(core::attempt(m_api.cancelRecharge(id, remark)));
    if (!outcome && core::writeMayHaveBeenDone(outcome.failure())) {
        // The server may have carried it out: the dialog closes and the list shows the row as the server has it,
        // so a second confirm does not meet a request already done.
        core::ErrorDisplayHelper::showErrorMessage(this, core::describeWriteFailure(outcome.failure(), QString()));
        m_load.launch(load(false), u"RechargeManagementPage.reloadAfterLostAnswer"_qs);
        co_return true;
    }
    // As with completing, a refusal leaves the rows as they are and only passes its message on.
    if (!outcome)
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to cancel recharge"_qs));
    core::ErrorDisplayHelper::showSuccessMessage(this, u"儲值已取消"_qs);
    m_load.launch(load(false), u"RechargeManagementPage.reload"_qs);
    co_return true;
}

} // namespace porlu::features::admin

#include "moc_recharge_management_page.cpp"
