#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

// The product a prepared conversation is about.
struct QuickMessageProductInfo {
    qint64 productId = 0;
    QString productName;

    bool operator==(const QuickMessageProductInfo &) const = default;
};

// The prepared texts (and a product) that order and product screens leave for the next new conversation with
// a user, keyed by that user's id, until the new-chat page takes them. One per process, in memory only: never
// written to disk; the chat area clears it when the signed-in user changes, so the next account is never offered
// the previous one's questions. No operation fails; an unknown user reads as none.
class QuickMessageStore
{
public:
    static QuickMessageStore &instance();

    QuickMessageStore(const QuickMessageStore &) = delete;
    QuickMessageStore &operator=(const QuickMessageStore &) = delete;

    // Replaces any earlier list for that user.
    void setQuickMessages(qint64 receiverId, QStringList messages);
    std::optional<QStringList> getQuickMessages(qint64 receiverId) const;
    // Replaces any earlier product for that user.
    void setProductInfo(qint64 receiverId, qint64 productId, QString productName);
    std::optional<QuickMessageProductInfo> getProductInfo(qint64 receiverId) const;
    // Removes both the list and the product of that user.
    void removeQuickMessages(qint64 receiverId);
    // Forgets every list and product.
    void clear();

private:
    QuickMessageStore() = default;

    QHash<qint64, QStringList> m_messages;
    QHash<qint64, QuickMessageProductInfo> m_products;
};

// The prepared lists, in the order of their chips.
class QuickMessages
{
public:
    // A buyer's general questions about a product.
    static QStringList generalQuickMessages(const l10n::AppLocalizations &l10n);
    // A buyer writing to the seller about an order.
    static QStringList getOrderQuickMessages(const l10n::AppLocalizations &l10n, const QString &orderId);
    // A seller writing to the buyer about an order.
    static QStringList getSellerOrderQuickMessages(const l10n::AppLocalizations &l10n, const QString &orderId);
};

} // namespace porlu::core
