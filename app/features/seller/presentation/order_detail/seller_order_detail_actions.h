#pragma once

#include "features/seller/presentation/order_detail/seller_order_detail_dialogs.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::api {
class MemberDisputesApi;
class MemberOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class FileUploadService;
class IImageFilePicker;
class IUrlLauncher;
class Logger;
} // namespace porlu::core

namespace porlu::features::seller {

struct SellerOrderDetailActionServices {
    api::MemberOrdersApi &orders;
    api::MemberDisputesApi &disputes;
    core::FileUploadService &uploads;
    core::IImageFilePicker *picker = nullptr; // none: the desktop file dialog
    core::IUrlLauncher &launcher;
    core::AppRouter &router;
};

// What the page gives the operations: its current detail, its reload, its loading state and whether it is
// still shown. Every one of them may be called after the page has gone.
struct SellerOrderDetailPageHooks {
    std::function<std::optional<api::OrderQueryResult>()> getOrderResult;
    std::function<QCoro::Task<>()> reload;
    std::function<void(bool)> setLoading;
    std::function<bool()> isMounted;
};

// Everything the seller does from the order detail: ship, cancel, prove a delivery, answer a dispute,
// review a return, confirm a returned item, write to the buyer, copy a value and open a purchase link.
// Each operation asks with its dialog, sends the request, reloads the page and says how it went. Made afresh
// whenever the page needs one, it keeps nothing of its own; each operation runs on a copy of it, so it may
// outlive the instance it was started from. None raises; after every wait an operation touches the page only
// while the page is shown.
class SellerOrderDetailActions
{
public:
    SellerOrderDetailActions(QPointer<QWidget> context, SellerOrderDetailActionServices services,
                             SellerOrderDetailPageHooks hooks);

    QCoro::Task<> shipOrder(api::Order order) const;
    QCoro::Task<> cancelOrder(api::Order order) const;
    QCoro::Task<> submitDeliveryProof(api::Order order) const;
    QCoro::Task<> replyDispute(api::Order order) const;
    QCoro::Task<> reviewReturn(api::Order order) const;
    QCoro::Task<> confirmReturnReceived(api::Order order) const;
    // Leaves the prepared replies about this order for the buyer's chat and opens it; returns at once.
    void contactBuyer(const api::Order &order) const;
    void copyToClipboard(const QString &text, const QString &label) const;
    // Opens only a web address (http or https) through the launcher; anything else is refused with a toast.
    void openPurchaseUrl(const QString &address) const;
    // The web address a purchase link may open, or none.
    static std::optional<QUrl> openableWebAddress(const QString &address);

private:
    static QCoro::Task<> runShipOrder(SellerOrderDetailActions actions, api::Order order);
    static QCoro::Task<> runCancelOrder(SellerOrderDetailActions actions, api::Order order);
    static QCoro::Task<> runSubmitDeliveryProof(SellerOrderDetailActions actions, api::Order order);
    static QCoro::Task<> runReplyDispute(SellerOrderDetailActions actions, api::Order order);
    static QCoro::Task<> runReviewReturn(SellerOrderDetailActions actions, api::Order order);
    static QCoro::Task<> runConfirmReturnReceived(SellerOrderDetailActions actions, api::Order order);
    static QCoro::Task<> runContactBuyer(SellerOrderDetailActions actions, qint64 buyerId);

    bool mounted() const;
    void setLoading(bool loading) const;

    QPointer<QWidget> m_context;
    SellerOrderDetailActionServices m_services;
    SellerOrderDetailPageHooks m_hooks;
    core::Logger *m_log;
};

// The question before confirming that the returned item arrived: Cancel answers false, Confirm true.
SellerConfirmDialog *buildSellerConfirmReturnReceivedDialog(QWidget *context);

} // namespace porlu::features::seller
