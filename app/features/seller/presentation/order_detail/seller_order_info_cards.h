#pragma once

#include "core/order/domain/order_item_summary.h"
#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace porlu::features::seller {

// The frame the seller's order detail cards share: the heading (a title, or a row in its place), 16 of
// space, then the rows.
class SellerOrderDetailCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    SellerOrderDetailCard(const QString &objectName, std::optional<QString> title, QWidget *titleRow,
                          QWidget *parent = nullptr);

protected:
    QVBoxLayout *rows() const { return m_rows; }
    // A label-and-value row of the card.
    QWidget *addInfoRow(const QString &label, const QString &value, bool isTotal = false);

private:
    QVBoxLayout *m_rows;
};

// The products of the order, each with its picture, amount and quantity; while the order waits for
// shipment, the one product's purchase link.
class SellerOrderProductInfoCard : public SellerOrderDetailCard
{
    Q_OBJECT

public:
    SellerOrderProductInfoCard(const api::Order &order, std::function<void(const QString &)> onOpenPurchaseUrl,
                               QWidget *parent = nullptr);

    // The purchase address of the order's only line; none for several lines or without a product.
    static std::optional<QString> purchaseUrlOf(const api::Order &order);
    // Null where no line shows it.
    QPushButton *purchaseLinkButton() const { return m_purchaseLink; }

private:
    QWidget *productRow(const core::OrderItemSummaryLine &line, const std::optional<QString> &purchaseUrl,
                        const api::Order &order);

    std::function<void(const QString &)> m_onOpenPurchaseUrl;
    QPushButton *m_purchaseLink = nullptr;
};

// Where the goods are collected and where the buyer receives them, with the delivery's status.
class SellerOrderDeliveryInfoCard : public SellerOrderDetailCard
{
    Q_OBJECT

public:
    SellerOrderDeliveryInfoCard(const api::Order &order, const api::DeliveryDetail &deliveryDetail,
                                QWidget *parent = nullptr);

    // Whether the record names anything of the buyer's end of the journey.
    static bool hasBuyerDestination(const api::DeliveryDetail &deliveryDetail);
};

// The order number, which the seller can copy, and the buyer's note.
class SellerOrderInfoCard : public SellerOrderDetailCard
{
    Q_OBJECT

public:
    SellerOrderInfoCard(const api::Order &order, std::function<void(const QString &text, const QString &label)> onCopy,
                        QWidget *parent = nullptr);
};

// Who bought, and a button to write to them.
class SellerOrderBuyerInfoCard : public SellerOrderDetailCard
{
    Q_OBJECT

public:
    SellerOrderBuyerInfoCard(const api::Order &order, std::function<void(const api::Order &)> onContactBuyer,
                             QWidget *parent = nullptr);

    // The name, else the user name, else "Buyer ID" and the id.
    static QString displayName(const api::Order &order);
    QPushButton *contactButton() const { return m_contact; }

private:
    QPushButton *m_contact = nullptr;
};

// The money: the items, the shipping fee when there is one, and the order's total.
class SellerOrderSummaryCard : public SellerOrderDetailCard
{
    Q_OBJECT

public:
    explicit SellerOrderSummaryCard(const api::Order &order, QWidget *parent = nullptr);
};

} // namespace porlu::features::seller
