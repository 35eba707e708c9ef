#include "features/checkout/checkout_feature.h"

namespace porlu::features::checkout {

void registerCheckout(core::ServiceLocator &, core::PageRegistry &) {}

} // namespace porlu::features::checkout
