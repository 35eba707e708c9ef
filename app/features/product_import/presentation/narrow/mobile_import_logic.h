#pragma once

#include "features/product_import/domain/import_helpers.h"
#include "features/product_import/domain/pc_helpers.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace porlu::features::product_import {

// The narrow import page's operations on its working list and source prices.
class MobileImportLogic
{
public:
    // Converts the whole list at the typed rate and margin, then refreshes the page and confirms with a
    // toast over `context`; a rate that is not a positive number is refused with an error toast and nothing
    // changes. An empty list: nothing at all.
    static void convertAllToUSDT(QWidget *context, const QString &exchangeRateText,
                                 const std::function<void()> &refresh, const OriginalPrices &prices,
                                 QList<api::ProductCreateParam> &products, const QString &profitMarginText);

    static void applyShippingSettingsToProducts(QList<api::ProductCreateParam> &products,
                                                const QList<api::OrderShippingCompanyEnum> &companies);

    // The list without the product at `position` and the source prices moved along with their products; no
    // list once the last product is gone. A position outside the list changes nothing.
    static std::pair<OriginalPrices, std::optional<QList<api::ProductCreateParam>>> deleteProductAt(
        int position, const OriginalPrices &prices, const QList<api::ProductCreateParam> &products);
};

// The narrow page's source prices read from the file's text ("TWD" for a price without its currency); the
// first item's currency goes to `onCurrency`. An entry whose price is of the wrong type gets no price and
// goes to `faults`, as on the workbench; the others read on. A file that does not decode gives none.
OriginalPrices parseCostcoOriginalPrices(const QString &fileText, const QList<api::ProductCreateParam> &products,
                                         const std::function<void(const QString &)> &onCurrency,
                                         SourcePriceFaults *faults = nullptr);

} // namespace porlu::features::product_import
