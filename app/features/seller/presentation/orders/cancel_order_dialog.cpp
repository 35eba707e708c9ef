/*
 * Asks the seller to confirm a cancellation and then carries it out. showCancelOrderDialog opens
 * the dialog without blocking and starts a detached coroutine that waits for it to close. The two
 * are joined by a completer: a confirmed dialog completes it with a reason, any other ending
 * completes it with none. Only with a reason is the cancel request sent, followed by a toast and
 * the caller's refresh, as long as the page is still there.
 */
#include "features/seller/presentation/orders/cancel_order_dialog.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/order/domain/order_item_summary.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"
#include "porlu/api/api/member_orders_api.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

// Fills the frame's body with the message, the order summary and the consequences, then closes the
// construction with finishFrame.
SellerCancelOrderDialog::SellerCancelOrderDialog(QWidget *context, const api::Order &order, const QString &orderId)
    : SellerOrderDialogFrame(context, u"sellerCancelOrderDialog"_qs, l10n::catalogue().confirmCancel())
{
    const l10n::AppLocalizations &texts = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);

    QLabel *message = makePlainLabel(texts.confirmCancelMessage(), UIText::bodyMedium(context), this);
    message->setObjectName(u"sellerCancelOrderDialogMessage"_qs);
    message->setWordWrap(true);
    body()->addWidget(message);

    body()->addWidget(sellerOrderSummaryBox(
        {
            {texts.order(), orderId},
            {texts.buyer(), sellerOrderBuyerText(order)},
            {texts.orderItems(), orderItemsSummary(order, texts)},
            {texts.amount(), PurchaseMoneyFormatter::amount(order.orderAmount)},
        },
        context, u"sellerCancelOrderSummary"_qs));

    // The box uses the theme's error colours, faded for fill and border, so it stands out from the
    // neutral summary above it.
    body()->addWidget(
        sellerOrderNoticeBox(texts.sellerCancelConfirmBeforeTitle(),
                             {texts.sellerCancelConsequenceOrderClosed(), texts.sellerCancelConsequenceRefundFlow(),
                              texts.sellerCancelConsequenceReasonRecorded()},
                             SellerNoticeBoxLook{
                                 .fill = withOpacity(scheme.errorContainer, 0.55),
                                 .border = withOpacity(scheme.error, 0.3),
                                 .titleColour = scheme.error,
                                 .iconColour = scheme.error,
                                 .textColour = scheme.onSurface,
                                 .icon = u"warning_amber_outlined"_qs,
                             },
                             context, u"sellerCancelConsequences"_qs));

    // The button is created with the page as its parent; finishFrame moves it into the dialog and
    // connects it.
    QPushButton *confirmButton = makeFilledButton(texts.dialogConfirm(), context);
    setButtonTone(confirmButton, ButtonTone::error);
    // Has to come last: it appends the tick box below what the body already holds and measures the
    // body to choose the height of the scrolling area.
    finishFrame(texts.sellerCancelOrderAcknowledge(), confirmButton);
}

void SellerCancelOrderDialog::confirm()
{
    // The reason must be stored before accept(), because accept() emits finished and the handler
    // connected there reads confirmedReason() at once. The other way round, a confirmation would
    // look like a dismissal.
    m_reason = l10n::catalogue().sellerCancelOrder();
    accept();
}

namespace {

// Runs once the dialog is open; the page that opened it may close at any await.
QCoro::Task<> cancelAfterConfirmation(Completer<std::optional<QString>> closed, QPointer<QWidget> page,
                                      api::MemberOrdersApi *orders, QString orderId,
                                      std::function<QCoro::Task<>()> onRefresh)
{
    // Resumes once the dialog has closed. The parameters are taken by value since the function
    // that started this coroutine returned long before; the orders API is only a pointer and must
    // stay alive until the request has ended.
    const std::optional<QString> reason = co_await closed.value();
    // No reason means the dialog was dismissed or taken down. If the page is gone, the request is
    // not sent even though it was confirmed.
    if (!reason || !page)
        co_return;
    api::OrderCancelParam request;
    request.orderId = orderId;
    request.reason = *reason;
    // attempt turns a failed request into a value that can be tested, so the failure is handled
    // here and does not leave the coroutine as an exception.
    auto cancelled = co_await attempt(orders->cancelOrder(std::move(request)));
    if (!cancelled) {
        // Logged before the page is checked, so a failure is recorded even when nobody is left to
        // see the toast.
        LoggerConfig::getLogger(u"CancelOrderDialog"_qs)
            .severe(u"showCancelOrderDialog: Error cancelling order: "_qs + cancelled.describeForLog());
        // The page may have closed during the request, so the earlier check no longer holds; the
        // QPointer is null if it has.
        if (page) {
            const l10n::AppLocalizations &texts = l10n::catalogue();
            AppToast::error(page, ErrorDisplayHelper::getErrorMessage(cancelled.failure(),
                                                                      texts.cancelOrderFailed(texts.tryAgainLater())));
        }
        co_return;
    }
    if (!page)
        co_return;
    AppToast::success(page, l10n::catalogue().orderCancelSuccess());
    // The refresh comes last and nothing touches the page after it, so no further check is needed
    // when it resumes.
    if (onRefresh)
        co_await onRefresh();
}

} // namespace

SellerCancelOrderDialog *showCancelOrderDialog(QWidget *context, std::function<QCoro::Task<>()> onRefresh,
                                               const api::Order &order, const QString &orderId,
                                               api::MemberOrdersApi &orders)
{
    // The dialog deletes itself on closing, so the returned pointer is good only until then.
    auto *dialog = new SellerCancelOrderDialog(context, order, orderId);
    // Completes when the dialog closes, also when its page takes it down first; only a confirmation carries
    // a reason.
    Completer<std::optional<QString>> closed;
    // The reason is read inside the signal, while the dialog still exists. finished is emitted for
    // accept and reject alike, and a rejected dialog simply has no reason.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed, dialog]() mutable { closed.complete(dialog->confirmedReason()); });
    // By the time destroyed is emitted only the QObject part of the dialog is left, so the handler
    // completes with none and does not ask the dialog for a reason.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::optional<QString>()); });
    // The coroutine holds the page through a QPointer, which turns null when the page is
    // destroyed.
    startDetached(cancelAfterConfirmation(closed, QPointer<QWidget>(context), &orders, orderId, std::move(onRefresh)),
                  u"showCancelOrderDialog"_qs);
    // show() does not wait as exec() would; the dialog is still modal because the frame sets that.
    dialog->show();
    return dialog;
}

} // namespace porlu::features::seller

#include "moc_cancel_order_dialog.cpp"
