#pragma once

namespace porlu::core {

class ServiceLocator;

// Lets the sign-in services drive the event stream and the app-wide services through their own small
// interfaces, and the event handlers refresh the user's record through the sign-in service; registered
// once both sides are in the locator.
void registerSessionAdapters(ServiceLocator &locator);

} // namespace porlu::core
