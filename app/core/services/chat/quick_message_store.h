#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

// Prepared texts that order and product screens leave for the next new chat with a user, keyed by that
// user's id. Kept in memory only.
class QuickMessageStore
{
public:
    static QuickMessageStore &instance();

    // Replaces the texts stored for the user.
    void setQuickMessages(qint64 receiverId, QStringList messages);
    std::optional<QStringList> getQuickMessages(qint64 receiverId) const;
    void removeQuickMessages(qint64 receiverId);

private:
    QuickMessageStore() = default;
    QHash<qint64, QStringList> m_messages;
};

// The prepared lists, in the order of their chips.
class QuickMessages
{
public:
    // A buyer writing to the seller about an order.
    static QStringList getOrderQuickMessages(const l10n::AppLocalizations &l10n, const QString &orderId);
};

} // namespace porlu::core
