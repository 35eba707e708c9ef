#include "features/admin/finance/withdraw_management_page.h"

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

using api::Withdraw;
using api::WithdrawStatusEnum;

namespace {

const QString kWithdrawTotalKey = u"totalAmount"_qs;
const QString kWithdrawPendingKey = u"pendingCount"_qs;
const QString kWithdrawCompletedKey = u"completedCount"_qs;
const QString kWithdrawRejectedKey = u"rejectedCount"_qs;

// The five statuses the page names, in the filter's order.
const QList<WithdrawStatusEnum> &namedWithdrawStatuses()
{
    static const QList<WithdrawStatusEnum> statuses{WithdrawStatusEnum::PENDING, WithdrawStatusEnum::PROCESSING,
                                                    WithdrawStatusEnum::COMPLETED, WithdrawStatusEnum::CANCELLED,
                                                    WithdrawStatusEnum::FAILED_};
    return statuses;
}

QString withdrawFieldText(const QString &field, const Withdraw &row)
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
        return WithdrawManagementPage::statusText(row.status);
    if (field == u"protocol")
        return row.protocolEnum.wireText();
    if (field == u"toAddress")
        return row.toAddress;
    return QString();
}

QString withdrawAmountLine(const Withdraw &row)
{
    return moneyFlowMoneyWithCode(row.amount, row.currency);
}

} // namespace

WithdrawManagementPage::WithdrawManagementPage(const api::DefaultApi &api, QWidget *parent,
                                               std::shared_ptr<AdminPageState> state)
    : MoneyOrderPage(api, parent, std::move(state), u"WithdrawManagementPage"_qs)
{
    setObjectName(u"withdrawManagementPage"_qs);
}

WithdrawManagementPage::~WithdrawManagementPage() = default;

QString WithdrawManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageWithdraws();
}

QString WithdrawManagementPage::statusText(WithdrawStatusEnum status)
{
    const auto &l = l10n::catalogue();
    switch (status.value()) {
    case WithdrawStatusEnum::PENDING: return l.depositStatusPending();
    case WithdrawStatusEnum::PROCESSING: return l.withdrawStatusProcessing();
    case WithdrawStatusEnum::COMPLETED: return l.completedOrdersCount();
    case WithdrawStatusEnum::CANCELLED: return l.cancelledStatus();
    // The administrator's reject ends a withdrawal as FAILED: it reads as the card that counts it.
    case WithdrawStatusEnum::FAILED_:
    case WithdrawStatusEnum::REJECTED: return l.rejected();
    default: return u"Unknown"_qs;
    }
}

QColor WithdrawManagementPage::statusColor(WithdrawStatusEnum status)
{
    switch (status.value()) {
    case WithdrawStatusEnum::PENDING: return MoneyFlowColors::orange();
    case WithdrawStatusEnum::PROCESSING: return MoneyFlowColors::blue();
    case WithdrawStatusEnum::COMPLETED: return MoneyFlowColors::green();
    case WithdrawStatusEnum::FAILED_:
    case WithdrawStatusEnum::REJECTED: return MoneyFlowColors::darkRed();
    default: return MoneyFlowColors::grey();
    }
}

bool WithdrawManagementPage::isActionable(WithdrawStatusEnum status)
{
    return status == WithdrawStatusEnum::PENDING || status == WithdrawStatusEnum::PROCESSING;
}

QStringList WithdrawManagementPage::statusList() const
{
    QStringList list{AdminPageState::allStatuses()};
    for (const WithdrawStatusEnum status : namedWithdrawStatuses())
        list.append(statusText(status));
    return list;
}

QString WithdrawManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    // As received: the server's own zone, no conversion.
    if (!value)
        return u"N/A"_qs;
    return value->toQDateTime().toString(kDateFormat.toString());
}

qint64 WithdrawManagementPage::statValue(const QString &key)
{
    return keptStat(key, [this] {
        qint64 total = 0;
        qint64 pending = 0;
        qint64 completed = 0;
        qint64 failed = 0;
        for (const Withdraw &row : std::as_const(m_rows)) {
            total += moneyFlowWholeUnits(row.amount);
            pending += row.status == WithdrawStatusEnum::PENDING;
            completed += row.status == WithdrawStatusEnum::COMPLETED;
            failed += row.status == WithdrawStatusEnum::FAILED_ || row.status == WithdrawStatusEnum::REJECTED;
        }
        return QHash<QString, qint64>{{kWithdrawTotalKey, total},
                                      {kWithdrawPendingKey, pending},
                                      {kWithdrawCompletedKey, completed},
                                      {kWithdrawRejectedKey, failed}};
    });
}

QList<MoneyOrderStat> WithdrawManagementPage::statistics() const
{
    const auto &l = l10n::catalogue();
    return {
        {u"attach_money"_qs, l.totalAmount(), kWithdrawTotalKey, MoneyFlowColors::blue()},
        {u"pending"_qs, l.depositStatusPending(), kWithdrawPendingKey, MoneyFlowColors::orange()},
        {u"check_circle"_qs, l.finished(), kWithdrawCompletedKey, MoneyFlowColors::green()},
        {u"block"_qs, l.rejected(), kWithdrawRejectedKey, MoneyFlowColors::darkRed()},
    };
}

MoneyOrderQueryTexts WithdrawManagementPage::queryTexts() const
{
    const auto &l = l10n::catalogue();
    QList<std::pair<QString, QString>> statuses;
    for (const WithdrawStatusEnum status : namedWithdrawStatuses())
        statuses.append({status.wireText(), statusText(status)});
    return {.prefix = u"withdraw"_qs,
            .idLabel = l.withdrawId(),
            .idHint = l.enterWithdrawalId(),
            .userLabel = l.userId(),
            .userHint = l.enterUserId(),
            .rangeLabel = l.withdrawalTime(),
            .rangeHint = l.selectDateRangeHint(),
            .statusLabel = l.withdrawalStatus(),
            .statusHint = l.selectWithdrawalStatus(),
            .statuses = statuses,
            .addressLabel = l.withdrawAddressLabel(),
            .addressHint = l.withdrawEnterAddress(),
            .hashLabel = l.tradeHash(),
            .hashHint = l.enterTradeHash()};
}

QList<AdminDataTableColumn> WithdrawManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    const QStringList labels{l.withdrawId(), l.userId(), u"金額"_qs,    u"貨幣"_qs,
                             l.status(),     u"協議"_qs, u"提款地址"_qs};
    for (const QString &label : labels)
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    // Room for the three buttons; the address is cut here and shown whole in the card and the details.
    columns.append({.label = l.actions(), .width = 110});
    return columns;
}

QList<Withdraw> WithdrawManagementPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},       {1, u"userId"_qs}, {2, u"amount"_qs},
                                                 {3, u"currency"_qs}, {4, u"status"_qs}, {5, u"protocol"_qs},
                                                 {6, u"toAddress"_qs}};
    return SortHelper::sortData(fields, m_rows, &withdrawFieldText, pageState());
}

QList<AdminCell> WithdrawManagementPage::buildDataRowCells(const Withdraw &row)
{
    return {AdminCell::plain(row.id),
            AdminCell::plain(QString::number(row.userId)),
            AdminCell::plain(moneyFlowMoneyText(row.amount, row.currency)),
            AdminCell::plain(row.currency),
            AdminCell::chip(statusText(row.status), statusColor(row.status)),
            AdminCell::plain(row.protocolEnum.wireText()),
            AdminCell::plain(row.toAddress),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *WithdrawManagementPage::buildActionButtons(const Withdraw &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    box->setObjectName(u"withdrawActions_"_qs + row.id);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    QToolButton *detail = makeMoneyFlowIconButton(u"withdrawDetail_"_qs + row.id, u"info_outline"_qs,
                                                  MoneyFlowColors::blue(), l.viewDetails(), u"查看提款詳情"_qs, box);
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    if (isActionable(row.status)) {
        QToolButton *complete =
            makeMoneyFlowIconButton(u"withdrawComplete_"_qs + row.id, u"check_circle"_qs, MoneyFlowColors::green(),
                                    l.markComplete(), u"標記提款完成"_qs, box);
        connect(complete, &QToolButton::clicked, this, [this, row] { startComplete(row); });
        line->addWidget(complete);
        QToolButton *reject =
            makeMoneyFlowIconButton(u"withdrawReject_"_qs + row.id, u"block"_qs, MoneyFlowColors::orange(),
                                    l.rejectWithdrawal(), u"拒絕提款申請"_qs, box);
        connect(reject, &QToolButton::clicked, this, [this, row] { startReject(row); });
        line->addWidget(reject);
    }
    line->addStretch(1);
    return box;
}

QWidget *WithdrawManagementPage::buildCard(const Withdraw &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    MoneyFlowCardSettings card{
        .objectName = u"withdrawCard_"_qs + row.id,
        .id = row.id,
        .statusColor = statusColor(row.status),
        .title = u"提款ID: "_qs + row.id,
        .subtitle = u"用戶ID: "_qs + QString::number(row.userId),
        .lines = {{u"金額: "_qs, withdrawAmountLine(row)}, {u"手續費: "_qs, moneyFlowMoneyText(row.fee, row.currency)}},
        .chipAfterLine = 1,
        .chipText = u"狀態: "_qs + statusText(row.status),
    };
    card.lines.append({u"協議: "_qs, row.protocolEnum.wireText()});
    card.lines.append({u"提款地址: "_qs, row.toAddress});
    if (row.txHash)
        card.lines.append({u"交易Hash: "_qs, *row.txHash});
    if (row.remark)
        card.lines.append({u"備註: "_qs, *row.remark});
    QPushButton *detail = makeMoneyFlowCardButton(u"withdrawCardDetail_"_qs + row.id, u"info_outline"_qs, l.details(),
                                                  std::nullopt, u"查看提款詳情"_qs, parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    card.buttons.append(detail);
    if (isActionable(row.status)) {
        QPushButton *complete =
            makeMoneyFlowCardButton(u"withdrawCardComplete_"_qs + row.id, u"check_circle"_qs, l.completed2(),
                                    MoneyFlowColors::green(), u"標記提款完成"_qs, parent);
        connect(complete, &QPushButton::clicked, this, [this, row] { startComplete(row); });
        card.buttons.append(complete);
        QPushButton *reject = makeMoneyFlowCardButton(u"withdrawCardReject_"_qs + row.id, u"block"_qs, l.rejectAction(),
                                                      MoneyFlowColors::orange(), u"拒絕提款申請"_qs, parent);
        connect(reject, &QPushButton::clicked, this, [this, row] { startReject(row); });
        card.buttons.append(reject);
    }
    return makeMoneyFlowCard(card, parent);
}

api::WithdrawSearchParam WithdrawManagementPage::searchParam(bool withFilters) const
{
    return orderSearchParam(withFilters, &api::WithdrawSearchParam::withdrawId, &api::WithdrawSearchParam::toAddress);
}

QCoro::Task<> WithdrawManagementPage::load(bool withFilters)
{
    return loadOrders([this, withFilters] { return m_api.searchWithdraws(searchParam(withFilters)); },
                      u"Failed to load withdrawal orders"_qs);
}

void WithdrawManagementPage::showDetail(const Withdraw &row)
{
    const auto &l = l10n::catalogue();
    QList<MoneyFlowLine> lines{{u"提款ID: "_qs, row.id},
                               {u"用戶ID: "_qs, QString::number(row.userId)},
                               {u"金額: "_qs, withdrawAmountLine(row)},
                               {u"手續費: "_qs, moneyFlowMoneyText(row.fee, row.currency)},
                               {u"狀態: "_qs, statusText(row.status)},
                               {u"協議: "_qs, row.protocolEnum.wireText()},
                               {u"提款地址: "_qs, row.toAddress}};
    if (row.txHash)
        lines.append({u"交易Hash: "_qs, *row.txHash});
    lines.append({u"創建時間: "_qs, formatDate(row.createdAt)});
    lines.append({u"更新時間: "_qs, formatDate(row.updatedAt)});
    if (row.remark)
        lines.append({u"備註: "_qs, *row.remark});
    showMoneyFlowDetail(this, u"withdrawDetailDialog"_qs, l.withdrawalDetails(), lines, l.close(),
                        u"關閉提款詳情視窗"_qs);
}

void WithdrawManagementPage::startComplete(const Withdraw &row)
{
    m_actions.launch(complete(row), u"WithdrawManagementPage.complete"_qs);
}

void WithdrawManagementPage::startReject(const Withdraw &row)
{
    m_actions.launch(reject(row), u"WithdrawManagementPage.reject"_qs);
}

QCoro::Task<> WithdrawManagementPage::complete(Withdraw row)
{
    const auto &l = l10n::catalogue();
    MoneyFlowHashSettings settings{
        .context = this,
        .title = l.markWithdrawalComplete(),
        .lines = {{u"提款ID: "_qs, row.id}, {u"金額: "_qs, withdrawAmountLine(row)}},
        .label = l.transactionHashTxhash(),
        .hint = l.enterTransactionHash(),
        .cancelText = l.cancel(),
        .cancelAccessible = u"取消完成提款操作"_qs,
        .confirmText = l.withdrawConfirm(),
        .confirmAccessible = u"確認完成提款"_qs,
        .onConfirm = [this, id = row.id](QString hash) { return sendComplete(id, std::move(hash)); },
    };
    // The dialog stays open until the server took the hash: a refusal keeps what was typed.
    co_await m_actions.guard(showMoneyFlowHashDialog(std::move(settings)));
}

QCoro::Task<> WithdrawManagementPage::sendComplete(QString id, QString hash)
{
    // Set now; the reload it starts clears it when its answer is in, a failure when the ticket goes.
    const AdminListLoad::Ticket ticket = m_load.begin();
    const core::Outcome<std::optional<Withdraw>> outcome =
        co_await m_actions.guard(core::attempt(m_api.completeWithdraw(id, hash)));
    if (!outcome && core::writeMayHaveBeenDone(outcome.failure())) {
        // The server may have carried it out: the dialog closes and the list shows the row as the server has it,
        // so a second confirm does not meet a request already done.
        core::ErrorDisplayHelper::showErrorMessage(this, core::describeWriteFailure(outcome.failure(), QString()));
        m_load.launch(load(false), u"WithdrawManagementPage.reloadAfterLostAnswer"_qs);
        co_return;
    }
    if (!outcome)
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to mark as completed"_qs));
    core::ErrorDisplayHelper::showSuccessMessage(this, u"提款已標記為完成"_qs);
    m_load.launch(load(false), u"WithdrawManagementPage.reload"_qs);
}

QCoro::Task<> WithdrawManagementPage::reject(Withdraw row)
{
    const auto &l = l10n::catalogue();
    AdminReasonSettings settings{
        .context = this,
        .title = l.rejectWithdrawalRequest(),
        .message = u"提款ID: %1\n用戶ID: %2\n金額: %3\n提款地址: %4\n\n%5"_qs.arg(
            row.id, QString::number(row.userId), withdrawAmountLine(row), row.toAddress, l.reasonWillBeSent()),
        .label = l.rejectReason(),
        .hint = l.pleaseEnterRejectionReasonRequired(),
        .required = true,
        .trimmed = true,
        .requiredMessage = u"請輸入拒絕原因"_qs,
        .confirmText = l.confirmReject2(),
        .cancelText = l.cancel(),
        .destructive = true,
        .onConfirm = [this, id = row.id](QString reason) { return sendReject(id, std::move(reason)); },
    };
    // The dialog stays open until the server took the reason: a refusal keeps what was typed.
    co_await m_actions.guard(
        showMoneyFlowReasonDialog(std::move(settings), u"取消拒絕提款操作"_qs, u"確認拒絕提款"_qs));
}

QCoro::Task<bool> WithdrawManagementPage::sendReject(QString id, QString reason)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    const QString remark = reason.trimmed();
    const core::Outcome<std::optional<Withdraw>> outcome =
        co_await m_actions.guard(core::attempt(m_api.failWithdraw(id, remark)));
    if (!outcome && core::writeMayHaveBeenDone(outcome.failure())) {
        // The server may have carried it out: the dialog closes and the list shows the row as the server has it,
        // so a second confirm does not meet a request already done.
        core::ErrorDisplayHelper::showErrorMessage(this, core::describeWriteFailure(outcome.failure(), QString()));
        m_load.launch(load(false), u"WithdrawManagementPage.reloadAfterLostAnswer"_qs);
        co_return true;
    }
    if (!outcome)
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to reject withdrawal"_qs));
    core::ErrorDisplayHelper::showSuccessMessage(this, u"提款申請已拒絕"_qs);
    m_load.launch(load(false), u"WithdrawManagementPage.reload"_qs);
    co_return true;
}

} // namespace porlu::features::admin

#include "moc_withdraw_management_page.cpp"
