#pragma once

#include "porlu/api/model/product_create_param.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// The pickup coordinates as the form holds them, typed or written by the map: the record carries them already
// read, with a made-up point where a text is no number.
struct SellerProductPickupTexts {
    QString longitude;
    QString latitude;
};

// What a check before saving found: whether saving goes on, the warning that stops it, and the note on
// fields it changed.
struct SellerProductCheckResult {
    bool passed = false;
    std::optional<QString> warning;
    std::optional<QString> adjusted;
};

// A new product: every missing item collected into one warning (title, description, price, subscription days,
// then, with platform delivery on, the pickup address and times); when none is missing, negative minimum
// stock, free-shipping threshold, stock alert, preparation hours and delivery days are set to zero in the
// record and named in the note. The stock is not checked.
//
// The record carries the price already read, as 0 where the text was no number; given the text as typed, a
// price that is not an amount of money in the record's currency is named as such (validateProductPrice) in
// place of the price of 0 or less.
SellerProductCheckResult checkSellerProductForCreate(api::ProductCreateParam &record,
                                                     const l10n::AppLocalizations &l10n,
                                                     const std::optional<SellerProductPickupTexts> &pickup = {},
                                                     const std::optional<QString> &typedPrice = std::nullopt);

// An edited product: the first failing check alone (title, price, stock, the optional numbers, the deadline,
// subscription days or the delivery services, then the pickup checks); when all pass, an empty SKU set becomes
// {"default"}. The description is not checked. The typed price as for a new product.
SellerProductCheckResult checkSellerProductForEdit(api::ProductCreateParam &record, const l10n::AppLocalizations &l10n,
                                                   const std::optional<SellerProductPickupTexts> &pickup = {},
                                                   const std::optional<QString> &typedPrice = std::nullopt);

// The pickup checks while platform delivery is on, in order: the address (empty or the new product's
// placeholder counts as none; coordinates that are no numbers count as no address either), the start and the
// end time (required, HH:MM). Nothing while platform delivery is off.
QStringList sellerProductPickupProblems(const api::ProductCreateParam &record, const l10n::AppLocalizations &l10n,
                                        const std::optional<SellerProductPickupTexts> &pickup);

} // namespace porlu::features::seller
