#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "features/orders/presentation/widgets/seller_refund_review/seller_refund_review_dialogs.h"

#include "core/ui_kit/kit_widgets.h"

#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/return_process_param.h"
#include "porlu/api/model/shipping_address_option.h"

#include <QCoroTask>

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class AppRouter;
class Logger;
} // namespace porlu::core

namespace porlu::features::orders {

// The seller decides on a buyer's return request ("/orders/:orderId/refund/review"): the request, the
// product and the amounts, then approval (full refund, partial refund or return to an address, with a reply)
// or rejection with a reason, both as one return-processing request.
class SellerRefundReviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 980;
    static constexpr int kLabelWidth = 100;

    SellerRefundReviewPage(core::AppRouter &router, api::MemberOrdersApi &orders, QString orderId,
                           QWidget *parent = nullptr);

    const QString &orderId() const { return m_orderId; }
    core::LoadState shown() const { return m_load.state(); }
    const std::optional<api::OrderQueryResult> &orderDetail() const { return m_orderDetail; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isApproving() const { return m_isApproving; }
    bool isRejecting() const { return m_isRejecting; }
    const std::optional<api::ReturnProcessParamRefundOptionEnum> &refundOption() const { return m_refundOption; }
    const std::optional<api::ShippingAddressOption> &selectedAddress() const { return m_selectedAddress; }
    const RefundReviewTexts &texts() const { return m_texts; }
    QPushButton *approveButton() const { return m_approve; }
    QPushButton *rejectButton() const { return m_reject; }

    // The approval's request: the reply trimmed or none, the amount only for a partial refund (0 when it
    // does not read as a number), the address's id or 0.
    static api::ReturnProcessParam approvalParam(api::ReturnProcessParamRefundOptionEnum option,
                                                 const QString &sellerReply, const QString &refundAmount,
                                                 const std::optional<api::ShippingAddressOption> &address);

    // Never fails; ends when its outcome is shown, or when a newer load or the page's end dropped it.
    QCoro::Task<> fetchOrder();
    void approveRefund();
    void openRejectDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    QWidget *buildContent();
    QWidget *buildSkeleton();
    QWidget *buildErrorPanel();
    QWidget *applicationCard();
    QWidget *productCard();
    QWidget *refundCard();
    QWidget *actionsCard();
    void refreshButtons();
    QCoro::Task<> runApprove(ApproveRefundChoice choice);
    QCoro::Task<> rejectRefund();

    core::AppRouter &m_router;
    api::MemberOrdersApi &m_orders;
    QString m_orderId;
    core::Logger &m_log;
    std::optional<api::OrderQueryResult> m_orderDetail;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    bool m_isApproving = false;
    bool m_isRejecting = false;
    std::optional<api::ReturnProcessParamRefundOptionEnum> m_refundOption;
    std::optional<api::ShippingAddressOption> m_selectedAddress;
    RefundReviewTexts m_texts;
    bool m_started = false;

    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    QWidget *m_body = nullptr;
    QPointer<QPushButton> m_approve;
    QPointer<QPushButton> m_reject;
    QPointer<core::ProgressSpinner> m_approveSpinner;
    QPointer<core::ProgressSpinner> m_rejectSpinner;
};

} // namespace porlu::features::orders
