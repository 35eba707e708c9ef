#pragma once

namespace porlu::core {

class ServiceLocator;

// Lets the sign-in services drive the event stream and the app-wide services through their own small
// interfaces; registered once both sides are in the locator.
void registerSessionAdapters(ServiceLocator &locator);

} // namespace porlu::core
