#pragma once

#include <QString>
#include <QStringList>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::chat {

// The prepared texts screens leave for a new conversation, in the order of their chips.
class QuickMessages
{
public:
    // A buyer's general questions about a product.
    static QStringList generalQuickMessages(const l10n::AppLocalizations &l);
    // A buyer writing to the seller about an order.
    static QStringList getOrderQuickMessages(const l10n::AppLocalizations &l, const QString &orderNumber);
    // A seller writing to the buyer about an order.
    static QStringList getSellerOrderQuickMessages(const l10n::AppLocalizations &l, const QString &orderNumber);
};

} // namespace porlu::features::chat
