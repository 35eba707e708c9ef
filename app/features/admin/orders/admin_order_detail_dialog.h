#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"

#include <QCoroTask>
#include <QDialog>

#include <optional>

namespace porlu::api {
class AdminOrdersApi;
}

namespace porlu::features::admin {

class AdminOrderDetailDialog : public QDialog
{
    Q_OBJECT

public:
    AdminOrderDetailDialog(api::AdminOrdersApi &api, QString orderId, QWidget *parent = nullptr);
    ~AdminOrderDetailDialog() override;

    bool isLoading() const { return m_loading; }
    const std::optional<api::OrderQueryResult> &detail() const { return m_detail; }
    // The blocked action's line: the label, "：" and the reason message, else the reason code (in words where the
    // code is a known one).
    static QString blockedActionText(const api::OrderActionState &action);
    static QString blockedReasonWords(const QString &reasonCode);
    static QString actionLabel(const api::OrderActionState &action);
    static QString deliveryStatusText(const std::optional<api::DeliveryDetailStatusEnum> &status);
    void copyToClipboard(const QString &value, const QString &label);

private:
    QCoro::Task<> loadOrderDetails();
    void showContent();
    QWidget *buildOrderInfo(const api::Order &order);
    QWidget *buildActionMetadataInfo(const api::OrderQueryResult &detail);
    QWidget *buildDeliveryInfo(const api::DeliveryDetail &delivery);

    api::AdminOrdersApi &m_api;
    QString m_orderId;
    bool m_loading = true;
    std::optional<api::OrderQueryResult> m_detail;
    QWidget *m_body = nullptr;
    core::CoroutineScope m_load;
};

// Opens the order's detail over `context`; completes when it closes.
QCoro::Task<> showAdminOrderDetailDialog(QWidget *context, api::AdminOrdersApi &api, QString orderId);

} // namespace porlu::features::admin
