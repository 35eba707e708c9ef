#pragma once

#include "core/ui_kit/page_load.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class AppRouter;
class Logger;
} // namespace porlu::core

namespace porlu::features::orders {

// Where the buyer's return and refund stands ("/orders/:orderId/refund"): the processing steps, the
// product, the amounts, the return's reason, photos and the seller's reply, the return shipment and the
// one next action. It opens on the order detail's hand-over when there is one, else asks the server.
class RefundDetailPage : public QWidget
{
    Q_OBJECT

public:
    // How a processing step is drawn.
    enum class StepLook {
        marked,
        unmarked,
        rejected,
    };

    static constexpr int kMaxContentWidth = 980;
    static constexpr int kLabelWidth = 100;

    RefundDetailPage(core::AppRouter &router, api::MemberOrdersApi &orders, QString orderId, QWidget *parent = nullptr);

    const QString &orderId() const { return m_orderId; }
    core::LoadState shown() const { return m_load.state(); }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::OrderQueryResult> &queryResult() const { return m_result; }

    // "$", the amount as the wire sent it, " USDT".
    static QString moneyText(const api::Number &amount);
    // The status line of the product card.
    static QString getStatusText(std::optional<api::OrderStatusEnum> status);
    // Which of the six steps a status marks (not cumulative).
    static QList<bool> markedSteps(std::optional<api::OrderStatusEnum> status);

    // Never fails; ends when its outcome is shown, or when a newer load or the page's end dropped it.
    QCoro::Task<> fetchOrder();
    void updateReturnShipping();
    void showImagePreview(const QString &url);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    QWidget *buildContent();
    QWidget *buildProcessStatusCard();
    QWidget *buildStatusStep(const QString &text, StepLook look);
    QWidget *buildProductInfoCard();
    QWidget *buildRefundAmountCard();
    QWidget *buildRefundReasonCard();
    QWidget *buildEvidenceImages();
    QWidget *buildReturnShippingInfoCard();
    QWidget *buildDetailRow(const QString &label, const QString &value, bool isHighlight = false);
    QWidget *buildActionButtons();
    QWidget *buildErrorPanel();
    QWidget *buildSkeleton();
    QCoro::Task<> runPush(int target);

    const api::Order *order() const;
    const api::OrderReturnRecord *returnRecord() const;

    core::AppRouter &m_router;
    api::MemberOrdersApi &m_orders;
    QString m_orderId;
    core::Logger &m_log;
    std::optional<api::OrderQueryResult> m_result;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_started = false;
    core::PageLoad m_load;
    QWidget *m_body = nullptr;
};

} // namespace porlu::features::orders
