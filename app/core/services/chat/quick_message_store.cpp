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
    const auto found = m_messages.constFind(receiverId);
    if (found == m_messages.cend())
        return std::nullopt;
    return *found;
}

void QuickMessageStore::removeQuickMessages(qint64 receiverId)
{
    m_messages.remove(receiverId);
}

QStringList QuickMessages::getOrderQuickMessages(const l10n::AppLocalizations &l10n, const QString &orderId)
{
    return {
        l10n.quickMessageOrderConsultation(orderId),  l10n.quickMessageOrderShippingTime(orderId),
        l10n.quickMessageOrderAddressChange(orderId), l10n.quickMessageOrderProductQuestion(orderId),
        l10n.quickMessageOrderRefundRequest(orderId),
    };
}

} // namespace porlu::core
