/*
 * Holds quick messages and product details in memory, keyed by receiver id, until they are
 * removed.
 */
#include "features/chat/domain/services/quick_message_store.h"

namespace porlu::features::chat {

// Created on the first call and shared by all callers.
QuickMessageStore &QuickMessageStore::instance()
{
    static QuickMessageStore store;
    return store;
}

// A second call for the same receiver replaces the earlier list.
void QuickMessageStore::setQuickMessages(qint64 receiverId, QStringList messages)
{
    m_messages.insert(receiverId, std::move(messages));
}

// Returns a copy and leaves the entry in place.
std::optional<QStringList> QuickMessageStore::getQuickMessages(qint64 receiverId) const
{
    const auto found = m_messages.constFind(receiverId);
    if (found == m_messages.constEnd())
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
    if (found == m_products.constEnd())
        return std::nullopt;
    return *found;
}

// Clears both maps; an id without entries is ignored.
void QuickMessageStore::removeQuickMessages(qint64 receiverId)
{
    m_messages.remove(receiverId);
    m_products.remove(receiverId);
}

} // namespace porlu::features::chat
