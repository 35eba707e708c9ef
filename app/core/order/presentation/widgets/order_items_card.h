#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_item.h"
#include "porlu/api/model/product.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace porlu::core {
class FrontstageCard;
class ProductThumbnailImage;
} // namespace porlu::core

namespace porlu::core {

// One line of the order items card. Unlike the order-line summaries, item lines carry no SKU and an
// older order's line comes from the live product only.
struct OrderLineData {
    QString title; // never empty
    std::optional<QString> imageUrl;
    std::optional<QString> sku;
    qint64 quantity = 0;
    DecimalAmount amountUsdt;

    friend bool operator==(const OrderLineData &, const OrderLineData &) = default;
};

// The card's lines: the detail's items when there are any, else the order's, else one line of the
// order's own product fields.
QList<OrderLineData> orderLines(const api::Order &order, const std::optional<QList<api::OrderItem>> &items,
                                const std::optional<api::Product> &product);

// The order items card: one tile per line, then the quantity, the shipping fee and the order's total.
// With a store name, a row naming the store heads the lines.
FrontstageCard *buildOrderItems(const api::Order &order, QWidget *context,
                                const std::optional<QList<api::OrderItem>> &items = std::nullopt,
                                const std::optional<api::Product> &product = std::nullopt,
                                const std::optional<QString> &storeName = std::nullopt);

// One line of the card; below 420 of the width it is given it stacks a 76 thumbnail over the texts,
// from 420 it sets an 88 thumbnail beside them.
class OrderLineTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 420;
    static constexpr int kNarrowThumbnail = 76;
    static constexpr int kWideThumbnail = 88;

    OrderLineTile(OrderLineData line, QWidget *parent = nullptr);
    bool isWide() const { return m_wide; }
    ProductThumbnailImage *thumbnail() const { return m_thumbnail; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool wide);

    OrderLineData m_line;
    QBoxLayout *m_layout;
    ProductThumbnailImage *m_thumbnail = nullptr;
    QWidget *m_texts;
    bool m_wide = false;
    bool m_arranged = false;
};

} // namespace porlu::core
