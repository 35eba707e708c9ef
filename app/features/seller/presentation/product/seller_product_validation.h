#pragma once

#include "features/seller/domain/seller_product_validators.h"

#include "porlu/api/model/product_create_param.h"

#include <optional>

class QWidget;

namespace porlu::features::seller {

// The checks before a new product is saved, with their toasts over `context`: the warning listing what is
// missing, or the note on the fields set to zero (each with its "Got it"). True when saving may go on; the
// record may have been corrected.
bool validateForCreate(api::ProductCreateParam &record, QWidget *context,
                       const std::optional<SellerProductPickupTexts> &pickup = {},
                       const std::optional<QString> &typedPrice = std::nullopt);
// The checks before an edit is saved: the first failing one as a warning. True when saving may go on.
bool validateForEdit(api::ProductCreateParam &record, QWidget *context,
                     const std::optional<SellerProductPickupTexts> &pickup = {},
                     const std::optional<QString> &typedPrice = std::nullopt);

} // namespace porlu::features::seller
