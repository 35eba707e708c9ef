#pragma once

#include "features/admin/finance/money_order_page.h"

#include "porlu/api/model/recharge.h"
#include "porlu/api/model/recharge_search_param.h"

namespace porlu::features::admin {

using RechargeQueryForm = MoneyOrderQueryForm<api::RechargeStatusEnum>;

// The users' deposit orders, one server page at a time: statistics over the page, the query form (applied only by
// Search), the table or the cards, and for a pending deposit its completion with the chain hash or its
// cancellation with a reason. Every change is the server's; the page reloads after it.
class RechargeManagementPage : public MoneyOrderPage<api::Recharge, api::RechargeStatusEnum>
{
    Q_OBJECT

public:
    explicit RechargeManagementPage(const api::DefaultApi &api, QWidget *parent = nullptr,
                                    std::shared_ptr<AdminPageState> state = nullptr);
    ~RechargeManagementPage() override;

    QString pageTitle() const override;
    QList<AdminDataTableColumn> columns() override;
    QStringList statusList() const override;

    QList<api::Recharge> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Recharge &row) override;
    QWidget *buildCard(const api::Recharge &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Recharge &row, QWidget *parent) override;

    // The status's name, or the catalogue's "type pending" text for a status the page has no name for.
    static QString statusText(api::RechargeStatusEnum status);
    static QColor statusColor(api::RechargeStatusEnum status);
    // Whether the administrator may still complete or cancel it.
    static bool isActionable(api::RechargeStatusEnum status);
    // The search parameter of the current page with the form's filters, or with none.
    api::RechargeSearchParam searchParam(bool withFilters) const;

    void showDetail(const api::Recharge &row);
    void startComplete(const api::Recharge &row);
    void startCancel(const api::Recharge &row);

    // The statistic values as the cards show them: the total and the pending, completed, failed and expired counts.
    qint64 statValue(const QString &key) override;

private:
    QList<MoneyOrderStat> statistics() const override;
    MoneyOrderQueryTexts queryTexts() const override;
    QCoro::Task<> load(bool withFilters) override;
    QCoro::Task<> complete(api::Recharge row);
    QCoro::Task<> sendComplete(QString id, QString hash);
    QCoro::Task<bool> sendCancel(QString id, QString reason);
    QCoro::Task<> cancel(api::Recharge row);
};

} // namespace porlu::features::admin
