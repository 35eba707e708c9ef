#pragma once

#include "porlu/api/model/user_address.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

namespace porlu::features::address {

// The owner's list, shared and never changed once made: a new list is a new object, and the same object keeps
// its grouping.
using UserAddressList = std::shared_ptr<const QList<api::UserAddress>>;

// The body of the address book: the addresses in five collapsible sections, one per delivery provider, each card
// with a menu to set it as default, edit, copy or delete it, and an add button at the end of an open section. It
// calls no server; every action goes back to the owner.
class UnifiedAddressManagementSelector : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const api::UserAddress &)> onEdit;
        std::function<void(const api::UserAddress &)> onDelete;
        std::function<void(const api::UserAddress &)> onSetDefault;
        std::function<void(const QString &providerKey)> onAddAddress;
    };

    UnifiedAddressManagementSelector(UserAddressList addresses, Actions actions, QWidget *parent = nullptr);
    ~UnifiedAddressManagementSelector() override;

    // "homeDelivery", "sevenEleven", "familyMart", "hilife", "okMart".
    static const QStringList &providerKeys();
    // The provider guessed from the store name alone.
    static QString getAddressServiceProvider(const api::UserAddress &address);
    // Name, phone, store name and full address, each trimmed, the empty ones left out, one a line.
    static QString formatAddressForClipboard(const api::UserAddress &address);

    // Another list object regroups; the open sections stay open.
    void setAddresses(UserAddressList addresses);
    const QMap<QString, QList<api::UserAddress>> &groupedAddresses() const { return m_grouped; }
    int groupingCount() const { return m_groupings; }

    bool isExpanded(const QString &providerKey) const { return m_expanded.contains(providerKey); }
    void toggle(const QString &providerKey);
    QToolButton *sectionHeader(const QString &providerKey) const;
    QWidget *sectionBody(const QString &providerKey) const;
    // The cards of an open section, in order.
    QList<QWidget *> cards(const QString &providerKey) const;
    // The menu of a card, built as it opens.
    QMenu *menuFor(QWidget *card);
    QPropertyAnimation *fadeIn() const { return m_fade; }

private:
    struct Section {
        QToolButton *header = nullptr;
        QWidget *body = nullptr;
        QWidget *arrow = nullptr;
        QWidget *badge = nullptr;
    };

    void regroup();
    void buildSections();
    void fillBody(const QString &key);
    QWidget *buildCard(const api::UserAddress &address, QWidget *parent);
    void copyAddress(const api::UserAddress &address);

    UserAddressList m_addresses;
    Actions m_actions;
    QMap<QString, QList<api::UserAddress>> m_grouped;
    const QList<api::UserAddress> *m_groupedFrom = nullptr;
    int m_groupings = 0;
    QSet<QString> m_expanded;
    QMap<QString, Section> m_sections;
    QVBoxLayout *m_column = nullptr;
    QPropertyAnimation *m_fade = nullptr;
};

} // namespace porlu::features::address
