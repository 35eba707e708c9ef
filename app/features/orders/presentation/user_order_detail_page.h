#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"

#include <QCoroTask>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

class QBoxLayout;
class QScrollArea;

namespace porlu::api {
class MemberDisputesApi;
class MemberOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class LogisticsTrackingService;
class Logger;
class PageRouteInfo;
} // namespace porlu::core

namespace porlu::features::orders {

class OrderActionsCard;

struct UserOrderDetailPageServices {
    api::MemberOrdersApi &orders;
    api::MemberDisputesApi &disputes;
    core::LogisticsTrackingService &tracking;
};

// One of the buyer's own orders ("/orders/:orderId"): the next step and the actions the server (or the
// status) allows, the progress, the items and the parties. It loads on opening, on a pull and after each
// of its own actions that changed the order; it subscribes to no events.
class UserOrderDetailPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideFrom = 960;
    static constexpr int kMaxContentWidth = 1180;

    UserOrderDetailPage(core::AppRouter &router, UserOrderDetailPageServices services, QString orderId,
                        QWidget *parent = nullptr);

    const QString &orderId() const { return m_orderId; }
    core::LoadState shown() const { return m_load.state(); }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::Order> &order() const { return m_order; }
    const std::optional<api::OrderQueryResult> &queryResult() const { return m_result; }
    OrderActionsCard *actionsCard() const { return m_actionsCard; }
    // Whether the main and side card groups stand side by side, and the width they share.
    bool detailGroupsSideBySide() const { return m_sideBySide; }
    int availableContentWidth() const;

    // Never fails; ends when its outcome is shown, or when a newer load or the page's end dropped it.
    QCoro::Task<> fetchOrder();

    void confirmReceive();
    void confirmDeliveryProof();
    void rejectDeliveryProof();
    void startAiProofValidation();
    void cancelOrder();
    void cancelDigitalOrder();
    void requestReturn();
    void updateReturnShipping();
    void viewRefundDetail();
    void viewPartialRefundOffer();
    void createDispute();
    void rateOrder();
    void openSellerChat();
    void openHelpCenter();
    void openShippingTracking(std::optional<api::OrderShippingCompanyEnum> carrier, QString trackingNumber);
    void copyToClipboard(const QString &text, const QString &label);
    bool shouldShowConfirmReceiveButton() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    QWidget *buildOrderPage();
    QWidget *buildDisputeAndAddressSection(const std::optional<api::DeliveryDetail> &deliveryDetail);
    QWidget *buildShippingSection(const api::Order &order);
    void arrangeGroups();
    void showOrderToast(const QString &message, core::ToastKind kind = core::ToastKind::info);
    void showNavError(const std::exception_ptr &error);

    QCoro::Task<> runConfirmReceive(std::optional<QString> verifyCode);
    QCoro::Task<> runSimpleAction(int action, std::optional<QString> reason);
    QCoro::Task<> runAiProofValidation(qint64 proofId);
    QCoro::Task<> runRefundOfferAnswer(bool accepted);
    QCoro::Task<> runCreateDispute();
    QCoro::Task<> runRateOrder();
    QCoro::Task<> runPush(core::PageRouteInfo route, QString failureLog);
    QCoro::Task<> runHelpCenter();
    QCoro::Task<> runShippingTracking(std::optional<api::OrderShippingCompanyEnum> carrier, QString trackingNumber);

    core::AppRouter &m_router;
    UserOrderDetailPageServices m_services;
    QString m_orderId;
    core::Logger &m_log;
    std::optional<api::Order> m_order;
    std::optional<api::OrderQueryResult> m_result;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_started = false;

    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QBoxLayout *m_groups = nullptr;
    OrderActionsCard *m_actionsCard = nullptr;
    bool m_sideBySide = false;
};

} // namespace porlu::features::orders
