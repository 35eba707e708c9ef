/*
 * Turns each seller action on the order detail into one chain: check that the page is still there,
 * open a dialog, wait for its answer, call the API, run the page's reload hook and report with a
 * toast or error message. The public operations only copy the object into a static coroutine,
 * which from then on works on that copy. All of them share the page's hooks and ask mounted()
 * again after a wait before they touch the page. Copying a value and opening a purchase link run
 * straight through, and the buyer chat and refund review go through the router.
 */
#include "features/seller/presentation/order_detail/seller_order_detail_actions.h"

#include "features/seller/domain/seller_order_shipment_helper.h"
#include "features/seller/presentation/order_detail/delivery_proof_dialog.h"
#include "features/seller/presentation/order_detail/dispute_reply_dialog.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/url_launcher.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"
#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/model/dispute_reply_param.h"
#include "porlu/api/model/order_cancel_param.h"

#include <QClipboard>
#include <QGuiApplication>

namespace porlu::features::seller {

using namespace core;

namespace {

// The hook is taken by value so the callable lives in this coroutine's own frame for as long as
// the reload runs, even when the task was detached and the caller has already finished. An empty
// hook makes this a task that does nothing.
QCoro::Task<> startSellerDetailReload(std::function<QCoro::Task<>()> reload)
{
    if (reload)
        co_await reload();
}

} // namespace

// The services struct holds references, so copying it copies no service: the APIs, the launcher
// and the router must outlive every operation still running. Only picker may be null.
SellerOrderDetailActions::SellerOrderDetailActions(QPointer<QWidget> context, SellerOrderDetailActionServices services,
                                                   SellerOrderDetailPageHooks hooks)
    : m_context(std::move(context))
    , m_services(services)
    , m_hooks(std::move(hooks))
    , m_log(&LoggerConfig::getLogger(u"SellerOrderDetailActions"_qs))
{}

// The widget must still exist and, if the page supplied isMounted, that hook must agree. With a
// live widget and no hook the answer is true; with a destroyed widget it is false and the hook is
// not called.
bool SellerOrderDetailActions::mounted() const
{
    return m_context && (!m_hooks.isMounted || m_hooks.isMounted());
}

// Does nothing once the page has gone, so an operation may call setLoading(false) at its end
// without checking first.
void SellerOrderDetailActions::setLoading(bool loading) const
{
    if (mounted() && m_hooks.setLoading)
        m_hooks.setLoading(loading);
}

// Not a coroutine itself: a member coroutine would keep only the `this` pointer across its waits.
// The static function receives `*this` by value, so its frame owns the context pointer and hooks
// even if this object dies at the first wait. The operations below follow the same pattern.
QCoro::Task<> SellerOrderDetailActions::shipOrder(api::Order order) const
{
    return runShipOrder(*this, std::move(order));
}

QCoro::Task<> SellerOrderDetailActions::cancelOrder(api::Order order) const
{
    return runCancelOrder(*this, std::move(order));
}

QCoro::Task<> SellerOrderDetailActions::submitDeliveryProof(api::Order order) const
{
    return runSubmitDeliveryProof(*this, std::move(order));
}

QCoro::Task<> SellerOrderDetailActions::replyDispute(api::Order order) const
{
    return runReplyDispute(*this, std::move(order));
}

QCoro::Task<> SellerOrderDetailActions::reviewReturn(api::Order order) const
{
    return runReviewReturn(*this, std::move(order));
}

QCoro::Task<> SellerOrderDetailActions::confirmReturnReceived(api::Order order) const
{
    return runConfirmReturnReceived(*this, std::move(order));
}

QCoro::Task<> SellerOrderDetailActions::runConfirmReturnReceived(SellerOrderDetailActions actions, api::Order order)
{
    if (!actions.mounted())
        co_return;
    // The dialog deletes itself when closed, so this pointer must not be used after the wait. The
    // answer reaches this function only as the value that `read` copies out.
    SellerConfirmDialog *dialog = buildSellerConfirmReturnReceivedDialog(actions.m_context);
    // Built before the wait: a lambda in the awaiting expression is freed twice by this compiler.
    std::function<std::optional<bool>()> read = [dialog] { return dialog->answer(); };
    const std::optional<bool> answer = co_await awaitSellerDialog<bool>(dialog, std::move(read));
    // The order of the tests matters: `*answer` may be read only once the optional is known to
    // hold a value. Closing without a button counts the same as Cancel, so only an explicit true
    // sends the request.
    if (!answer || !*answer || !actions.mounted())
        co_return;
    // Set only now, so the page does not show loading while the question is open. Both outcomes
    // below fall through to the matching setLoading(false).
    actions.setLoading(true);
    const Outcome<void> confirmed = co_await attempt(actions.m_services.orders.confirmReturnReceived(order.id));
    if (confirmed) {
        // Awaited before the toast, so success is announced after the reload has ended. The page
        // may go away during that wait, hence the new mounted() check.
        co_await startSellerDetailReload(actions.m_hooks.reload);
        if (actions.mounted())
            AppToast::success(actions.m_context, l10n::catalogue().sellerOrderReturnReceivedSuccess());
    } else {
        // The failure is logged whether or not the page is left; only the message to the seller
        // depends on it.
        actions.m_log->severe(u"Failed to confirm return received"_qs, confirmed.describeForLog());
        if (actions.mounted())
            ErrorDisplayHelper::showError(actions.m_context, confirmed.failure(),
                                          l10n::catalogue().sellerOrderConfirmReturnReceivedFailed());
    }
    actions.setLoading(false);
}

QCoro::Task<> SellerOrderDetailActions::runReplyDispute(SellerOrderDetailActions actions, api::Order order)
{
    if (!actions.mounted())
        co_return;
    // Copied out before the dialog opens, so the reply goes to the dispute the page held at that
    // moment, even if the page's detail changes while the seller is writing. It stays empty if the
    // hook, the result or its dispute is missing.
    std::optional<api::Dispute> dispute;
    if (actions.m_hooks.getOrderResult) {
        if (const std::optional<api::OrderQueryResult> result = actions.m_hooks.getOrderResult())
            dispute = result->dispute;
    }
    // The order's id stands in only as an argument of the dialog. The reply request further down
    // uses `dispute->id` alone.
    auto *dialog = new DisputeReplyDialog(actions.m_context, order.id, dispute ? dispute->id : order.id,
                                          actions.m_services.uploads, actions.m_services.picker);
    std::function<std::optional<DisputeReplyResult>()> read = [dialog] { return dialog->submitted(); };
    const std::optional<DisputeReplyResult> reply =
        co_await awaitSellerDialog<DisputeReplyResult>(dialog, std::move(read));
    if (!reply || !actions.mounted())
        co_return;
    actions.setLoading(true);
    if (!dispute) {
        // Without the dispute's record there is nothing to answer: say so rather than report a reply that was
        // never sent.
        actions.m_log->severe(u"Failed to reply to dispute"_qs, u"the order detail carries no dispute record"_qs);
        co_await startSellerDetailReload(actions.m_hooks.reload);
        if (actions.mounted())
            ErrorDisplayHelper::showErrorMessage(actions.m_context,
                                                 l10n::catalogue().sellerOrderDisputeResponseSubmitFailed());
        // This branch leaves early and never reaches the setLoading(false) at the end, so it has
        // to clear the loading state itself.
        actions.setLoading(false);
        co_return;
    }
    api::DisputeReplyParam param;
    param.reply = reply->reply;
    param.sellerImageUrls = reply->imageUrls;
    // Dereferencing `dispute` is valid here because the branch above has already returned for an
    // empty one. `param` is moved from and must not be read afterwards.
    const auto sent = co_await attempt(actions.m_services.disputes.replyDispute(dispute->id, std::move(param)));
    if (sent) {
        co_await startSellerDetailReload(actions.m_hooks.reload);
        if (actions.mounted())
            AppToast::success(actions.m_context, l10n::catalogue().sellerOrderDisputeResponseSubmitted());
    } else {
        actions.m_log->severe(u"Failed to reply to dispute"_qs, sent.describeForLog());
        if (actions.mounted())
            ErrorDisplayHelper::showError(actions.m_context, sent.failure(),
                                          l10n::catalogue().sellerOrderDisputeResponseSubmitFailed());
    }
    actions.setLoading(false);
}

QCoro::Task<> SellerOrderDetailActions::runCancelOrder(SellerOrderDetailActions actions, api::Order order)
{
    if (!actions.mounted())
        co_return;
    SellerConfirmDialog *dialog = buildSellerCancelOrderConfirmDialog(actions.m_context);
    std::function<std::optional<bool>()> read = [dialog] { return dialog->answer(); };
    const std::optional<bool> answer = co_await awaitSellerDialog<bool>(dialog, std::move(read));
    // A dismissed dialog, a Cancel and a page that has gone all end here, before any loading state
    // is set or request built.
    if (!answer || !*answer || !actions.mounted())
        co_return;
    actions.setLoading(true);
    api::OrderCancelParam request;
    request.orderId = order.id;
    // In the language shown when the seller confirmed.
    request.reason = l10n::catalogue().sellerCancelOrder();
    const auto cancelled = co_await attempt(actions.m_services.orders.cancelOrder(std::move(request)));
    if (cancelled) {
        co_await startSellerDetailReload(actions.m_hooks.reload);
        if (actions.mounted())
            AppToast::success(actions.m_context, l10n::catalogue().orderCancelSuccess());
    } else if (actions.mounted()) {
        // The catalogue is fetched again after the waits instead of being held across them, so the
        // text follows the language in use when the message appears.
        const l10n::AppLocalizations &texts = l10n::catalogue();
        ErrorDisplayHelper::showError(actions.m_context, cancelled.failure(),
                                      texts.cancelOrderFailed(texts.tryAgainLater()));
    }
    actions.setLoading(false);
}

// Unlike its siblings this operation never sets the loading state, so its early returns have
// nothing to clear.
QCoro::Task<> SellerOrderDetailActions::runSubmitDeliveryProof(SellerOrderDetailActions actions, api::Order order)
{
    if (!actions.mounted())
        co_return;
    auto *dialog = new DeliveryProofDialog(actions.m_context);
    std::function<std::optional<api::DeliveryProofSubmitParam>()> read = [dialog] { return dialog->submitted(); };
    const std::optional<api::DeliveryProofSubmitParam> proof =
        co_await awaitSellerDialog<api::DeliveryProofSubmitParam>(dialog, std::move(read));
    if (!proof || !actions.mounted())
        co_return;
    const auto submitted = co_await attempt(actions.m_services.orders.submitDeliveryProof(order.id, *proof));
    if (!submitted) {
        actions.m_log->severe(u"提交交付證明失敗"_qs, submitted.describeForLog());
        if (actions.mounted())
            ErrorDisplayHelper::showError(actions.m_context, submitted.failure(),
                                          l10n::catalogue().sellerOrderSubmitDeliveryProofFailed());
        co_return;
    }
    // If the page has gone the proof stays submitted, but there is neither a toast nor a reload.
    if (!actions.mounted())
        co_return;
    // The toast comes first here: the reload then runs under it.
    AppToast::success(actions.m_context, l10n::catalogue().deliveryProofSubmitted());
    co_await startSellerDetailReload(actions.m_hooks.reload);
}

QCoro::Task<> SellerOrderDetailActions::runReviewReturn(SellerOrderDetailActions actions, api::Order order)
{
    if (!actions.mounted())
        co_return;
    QPointer<AppRouter> router(&actions.m_services.router);
    if (!router)
        co_return;
    // The wait lasts until the pushed review route yields its result, so the seller may spend any
    // length of time there and the page must be checked again afterwards.
    const auto closed = co_await attempt(router->push<SellerRefundReviewRoute>(SellerRefundReviewRouteArgs(order.id)));
    if (!closed) {
        actions.m_log->severe(u"Failed to navigate to refund review page: "_qs + closed.describeForLog());
        if (actions.mounted())
            ErrorDisplayHelper::showError(actions.m_context, closed.failure(), l10n::catalogue().navigationFailed());
        co_return;
    }
    // Only a review that decided something changes the order.
    const QVariant &result = *closed;
    // The type is tested as well as the value because QVariant converts freely: an int 1 would
    // also give toBool() true. Only a real bool true reloads; false or an empty QVariant leaves
    // the page as it is. The reload is detached, so this operation ends without waiting for it.
    if (result.typeId() == QMetaType::Bool && result.toBool() && actions.mounted())
        startDetached(startSellerDetailReload(actions.m_hooks.reload), u"SellerOrderDetailActions.reviewReturn"_qs);
}

QCoro::Task<> SellerOrderDetailActions::runShipOrder(SellerOrderDetailActions actions, api::Order order)
{
    if (!actions.mounted())
        co_return;
    auto *dialog = new SellerDetailShipDialog(actions.m_context, order);
    std::function<std::optional<ShipOrderParams>()> read = [dialog] { return dialog->confirmed(); };
    const std::optional<ShipOrderParams> params = co_await awaitSellerDialog<ShipOrderParams>(dialog, std::move(read));
    if (!params || !actions.mounted())
        co_return;
    actions.setLoading(true);
    // A local of the coroutine, so it stays alive across the wait below and can still show the
    // message afterwards.
    SellerOrderShipmentHelper helper(actions.m_services.orders, actions.m_context);
    // A copy of its own for the callback to capture, so `onSuccess` does not depend on this frame
    // or on `actions`.
    std::function<QCoro::Task<>()> reload = actions.m_hooks.reload;
    // The page reloads alongside the toast.
    std::function<void()> onSuccess = [reload] {
        startDetached(startSellerDetailReload(reload), u"SellerOrderDetailActions.shipOrder"_qs);
    };
    const ShipOrderResult result = co_await helper.shipOrder(*params, std::move(onSuccess));
    // No setLoading(false) is needed on this path, since it would do nothing for a page that is
    // not mounted.
    if (!actions.mounted())
        co_return;
    actions.setLoading(false);
    // Both messages are optional: a result without the one that matches its outcome clears the
    // loading state and shows nothing.
    if (result.success && result.successMessage)
        helper.showSuccessMessage(*result.successMessage);
    else if (!result.success && result.errorMessage)
        helper.showErrorMessage(*result.errorMessage);
}

// The quick messages are stored before the navigation starts, under the same buyer id the chat is
// opened with, so they are in place when it appears. Only that id goes into the detached task, so
// `order` need not outlive this call.
void SellerOrderDetailActions::contactBuyer(const api::Order &order) const
{
    QuickMessageStore::instance().setQuickMessages(
        order.buyerId, QuickMessages::getSellerOrderQuickMessages(l10n::catalogue(), order.id));
    startDetached(runContactBuyer(*this, order.buyerId), u"SellerOrderDetailActions.contactBuyer"_qs);
}

QCoro::Task<> SellerOrderDetailActions::runContactBuyer(SellerOrderDetailActions actions, qint64 buyerId)
{
    QPointer<AppRouter> router(&actions.m_services.router);
    if (!router)
        co_return;
    const auto opened = co_await attempt(router->push(NewChatRoute(QString::number(buyerId))));
    if (opened)
        co_return;
    // Reached only when the chat did not open. The quick messages stored by contactBuyer() are not
    // taken back here.
    actions.m_log->severe(u"Failed to contact buyer: "_qs + opened.describeForLog());
    if (actions.mounted())
        ErrorDisplayHelper::showError(actions.m_context, opened.failure(), l10n::catalogue().unableToContactBuyer());
}

// `text` is what goes to the clipboard; `label` only names it in the toast. The copy is made even
// if the page is no longer shown, and only the toast is left out.
void SellerOrderDetailActions::copyToClipboard(const QString &text, const QString &label) const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        m_log->warning(u"複製到剪貼板失敗: "_qs + u"no clipboard"_qs);
        if (mounted()) {
            const l10n::AppLocalizations &texts = l10n::catalogue();
            ErrorDisplayHelper::showErrorMessage(m_context, texts.copyFailed(texts.tryAgainLater()));
        }
        return;
    }
    clipboard->setText(text);
    if (mounted())
        AppToast::success(m_context, l10n::catalogue().copiedLabelToClipboard(label));
}

std::optional<QUrl> SellerOrderDetailActions::openableWebAddress(const QString &address)
{
    // Blanks around the address are dropped first. Strict parsing then rejects malformed input
    // instead of repairing it, so an unescaped space in the middle of the address gives an invalid
    // URL and no result.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // All three conditions are needed. A bare host name such as "shop.example" parses as a
    // relative URL with an empty scheme and is refused, a "file" or "mailto" address fails on its
    // scheme, and "https:page" fails for want of a host.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void SellerOrderDetailActions::openPurchaseUrl(const QString &address) const
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // The address is product data from outside: only a web page is handed on, never a file or another
    // program's scheme.
    const std::optional<QUrl> url = openableWebAddress(address);
    // The optional is tested first, so the launcher is asked only about an address that passed the
    // filter. A refused address and one the launcher cannot handle give the same warning, with the
    // address as it was received.
    if (!url || !m_services.launcher.canLaunch(*url)) {
        if (mounted())
            AppToast::warning(m_context, l10n.unableToOpenLink(address));
        return;
    }
    if (!m_services.launcher.launch(*url)) {
        m_log->warning(u"打開購買連結失敗："_qs + url->toString());
        if (mounted())
            ErrorDisplayHelper::showErrorMessage(m_context, l10n.unableToOpenLink(address));
    }
}

// Builds a new dialog for each question, because the frame deletes itself on closing. The caller
// should neither keep the pointer for reuse nor delete it.
SellerConfirmDialog *buildSellerConfirmReturnReceivedDialog(QWidget *context)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    return new SellerConfirmDialog(
        context, u"sellerConfirmReturnReceivedDialog"_qs, l10n.sellerOrderConfirmReturnReceived(),
        l10n.sellerOrderConfirmReturnReceivedMessage(), SellerConfirmDialog::ConfirmLook::filledButton);
}

} // namespace porlu::features::seller
