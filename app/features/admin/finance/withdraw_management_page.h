#pragma once

#include "features/admin/finance/money_order_page.h"

#include "porlu/api/model/withdraw.h"
#include "porlu/api/model/withdraw_search_param.h"

namespace porlu::features::admin {

using WithdrawQueryForm = MoneyOrderQueryForm<api::WithdrawStatusEnum>;

// The users' withdrawal orders, one server page at a time: statistics over the page, the query form (applied only
// by Search), the table or the cards, and for a pending or processing withdrawal its completion with the chain
// hash or its rejection with a reason. Every change is the server's; the page reloads after it.
class WithdrawManagementPage : public MoneyOrderPage<api::Withdraw, api::WithdrawStatusEnum>
{
    Q_OBJECT

public:
    explicit WithdrawManagementPage(const api::DefaultApi &api, QWidget *parent = nullptr,
                                    std::shared_ptr<AdminPageState> state = nullptr);
    ~WithdrawManagementPage() override;

    QString pageTitle() const override;
    QList<AdminDataTableColumn> columns() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;

    QList<api::Withdraw> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Withdraw &row) override;
    QWidget *buildCard(const api::Withdraw &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Withdraw &row, QWidget *parent) override;

    // The status's name, or "Unknown" for the statuses the page has no name for.
    static QString statusText(api::WithdrawStatusEnum status);
    static QColor statusColor(api::WithdrawStatusEnum status);
    // Whether the administrator may still complete or reject it.
    static bool isActionable(api::WithdrawStatusEnum status);
    // The search parameter of the current page with the form's filters, or with none.
    api::WithdrawSearchParam searchParam(bool withFilters) const;

    void showDetail(const api::Withdraw &row);
    void startComplete(const api::Withdraw &row);
    void startReject(const api::Withdraw &row);

    // The statistic values as the cards show them: the total and the pending, completed and failed counts.
    qint64 statValue(const QString &key) override;

private:
    QList<MoneyOrderStat> statistics() const override;
    MoneyOrderQueryTexts queryTexts() const override;
    QCoro::Task<> load(bool withFilters) override;
    QCoro::Task<> complete(api::Withdraw row);
    QCoro::Task<> sendComplete(QString id, QString hash);
    QCoro::Task<bool> sendReject(QString id, QString reason);
    QCoro::Task<> reject(api::Withdraw row);
};

} // namespace porlu::features::admin
