/*
 * Builds lists of ready-made chat texts from the localized catalogue it is given. The strings are
 * resolved at the call, so a list already handed out does not follow a later language change.
 */
#include "features/chat/domain/constants/quick_messages.h"

#include "app_localizations.h"

namespace porlu::features::chat {

// The order of the entries is the order on screen, so moving one here moves its chip.
QStringList QuickMessages::generalQuickMessages(const l10n::AppLocalizations &l)
{
    return {l.quickMessageGeneralGreeting(), l.quickMessageProductAvailable(), l.quickMessageCanNegotiate(),
            l.quickMessageWhenShip(), l.quickMessageMoreProductImages()};
}

// The order number goes into each text, so the list fits one order only.
QStringList QuickMessages::getOrderQuickMessages(const l10n::AppLocalizations &l, const QString &orderNumber)
{
    return {l.quickMessageOrderConsultation(orderNumber), l.quickMessageOrderShippingTime(orderNumber),
            l.quickMessageOrderAddressChange(orderNumber), l.quickMessageOrderProductQuestion(orderNumber),
            l.quickMessageOrderRefundRequest(orderNumber)};
}

// The seller's counterpart has seven entries against the buyer's five, so the two lists cannot be
// paired by index.
QStringList QuickMessages::getSellerOrderQuickMessages(const l10n::AppLocalizations &l, const QString &orderNumber)
{
    return {l.quickMessageSellerOrderReply(orderNumber),
            l.quickMessageSellerOrderShipped(orderNumber),
            l.quickMessageSellerOrderAddressConfirmed(orderNumber),
            l.quickMessageSellerOrderShipTomorrow(orderNumber),
            l.quickMessageSellerOrderStockReady(orderNumber),
            l.quickMessageSellerOrderRefundProcessed(orderNumber),
            l.quickMessageSellerOrderNeedMoreInfo(orderNumber)};
}

} // namespace porlu::features::chat
