#include "features/features.h"

#include "features/auth/auth_feature.h"

namespace porlu::features {

void registerFeatures(core::ServiceLocator &locator, core::PageRegistry &pages)
{
    auth::registerAuth(locator, pages);
}

} // namespace porlu::features
