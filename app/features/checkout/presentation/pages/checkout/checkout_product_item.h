#pragma once

#include "porlu/api/model/cart_item_response.h"

#include <QWidget>

namespace porlu::features::checkout {

// One line of the checkout's product list: the picture, the title, the quantity, the chosen
// specification and the line's subtotal.
class CheckoutProductItem : public QWidget
{
    Q_OBJECT

public:
    explicit CheckoutProductItem(const api::CartItemResponse &item, QWidget *parent = nullptr);
};

} // namespace porlu::features::checkout
