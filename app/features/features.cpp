#include "features/features.h"

namespace porlu::features {

void registerFeatures(core::ServiceLocator &locator, core::PageRegistry &pages)
{
    (void)locator;
    (void)pages;
}

} // namespace porlu::features
