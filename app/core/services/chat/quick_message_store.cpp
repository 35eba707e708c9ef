/*
 * Keeps two independent hashes keyed by receiver id, one of prepared texts and one of products,
 * and builds the localized lists that screens can put into it. Setters move their argument in and
 * getters hand out copies, so later changes to the store do not touch a reader's result. Reading
 * does not consume an entry: it stays until it is replaced, removed for that receiver, or cleared
 * for all.
 */
#include "core/services/chat/quick_message_store.h"

#include "app_localizations.h"

namespace porlu::core {

QuickMessageStore &QuickMessageStore::instance()
{
    static QuickMessageStore store;
    return store;
}

void QuickMessageStore::setQuickMessages(qint64 receiverId, QStringList messages)
{
    m_messages.insert(receiverId, std::move(messages));
}

std::optional<QStringList> QuickMessageStore::getQuickMessages(qint64 receiverId) const
{
    // value() would give an empty list both for an unknown receiver and for a stored empty list;
    // the iterator keeps the two cases apart.
    const auto found = m_messages.constFind(receiverId);
    if (found == m_messages.cend())
        return std::nullopt;
    return *found;
}

void QuickMessageStore::setProductInfo(qint64 receiverId, qint64 productId, QString productName)
{
    m_products.insert(receiverId, QuickMessageProductInfo{productId, std::move(productName)});
}

std::optional<QuickMessageProductInfo> QuickMessageStore::getProductInfo(qint64 receiverId) const
{
    const auto found = m_products.constFind(receiverId);
    if (found == m_products.cend())
        return std::nullopt;
    return *found;
}

void QuickMessageStore::removeQuickMessages(qint64 receiverId)
{
    // A receiver may have only one of the two entries; QHash::remove does nothing for an absent
    // key.
    m_messages.remove(receiverId);
    m_products.remove(receiverId);
}

// The texts are resolved at the call, so a list already stored does not follow a later change of
// language.
QStringList QuickMessages::generalQuickMessages(const l10n::AppLocalizations &l10n)
{
    return {l10n.quickMessageGeneralGreeting(), l10n.quickMessageProductAvailable(), l10n.quickMessageCanNegotiate(),
            l10n.quickMessageWhenShip(), l10n.quickMessageMoreProductImages()};
}

QStringList QuickMessages::getOrderQuickMessages(const l10n::AppLocalizations &l10n, const QString &orderId)
{
    return {
        l10n.quickMessageOrderConsultation(orderId),  l10n.quickMessageOrderShippingTime(orderId),
        l10n.quickMessageOrderAddressChange(orderId), l10n.quickMessageOrderProductQuestion(orderId),
        l10n.quickMessageOrderRefundRequest(orderId),
    };
}

QStringList QuickMessages::getSellerOrderQuickMessages(const l10n::AppLocalizations &l10n, const QString &orderId)
{
    return {l10n.quickMessageSellerOrderReply(orderId),
            l10n.quickMessageSellerOrderShipped(orderId),
            l10n.quickMessageSellerOrderAddressConfirmed(orderId),
            l10n.quickMessageSellerOrderShipTomorrow(orderId),
            l10n.quickMessageSellerOrderStockReady(orderId),
            l10n.quickMessageSellerOrderRefundProcessed(orderId),
            l10n.quickMessageSellerOrderNeedMoreInfo(orderId)};
}

void QuickMessageStore::clear()
{
    m_messages.clear();
    m_products.clear();
}

} // namespace porlu::core
