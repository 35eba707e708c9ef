#pragma once

#include "porlu/api/model/cart_group_by_seller.h"
#include "porlu/api/model/cart_item_response.h"

#include <QList>
#include <QString>

namespace porlu::features::cart {

// The lines grouped by store, else seller, else store name, else seller name; lines with none of these
// form one group titled `fallbackTitle`. Groups come in the order their first line does, lines keep their
// order, and every subtotal and total of a group is the total of its lines. A group built here carries no
// store checkout warning.
QList<api::CartGroupBySeller> cartGroupsFromItems(const QList<api::CartItemResponse> &items,
                                                  const QString &fallbackTitle);

} // namespace porlu::features::cart
