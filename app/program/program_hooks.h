#pragma once

#include "program/startup.h"

namespace porlu::core {

// The start-up hooks of the program: the error interceptor, the OAuth2 callback check and its deep
// links, the app-wide services, the pages of the feature areas and the window's lifecycle hooks.
StartupHooks programStartupHooks();

} // namespace porlu::core
