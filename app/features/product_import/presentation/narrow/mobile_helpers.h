#pragma once

#include "features/product_import/domain/import_helpers.h"

#include <QString>

class QWidget;

namespace porlu::features::product_import {

// The narrow page's note of a product's source price: nothing for a product in USDT or without one.
QWidget *buildExchangeRateHint(QWidget *context, const QString &currencyWire, int position,
                               const OriginalPrices &prices);

} // namespace porlu::features::product_import
