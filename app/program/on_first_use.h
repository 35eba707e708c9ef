#pragma once

#include "core/di/service_locator.h"

namespace porlu::core {

// A service of the locator that the composition root hands to a window or page in place of the service
// itself: nothing is built before the first get(), so an area the user has not opened costs nothing at
// start-up, and every holder of one type shares the one object the locator builds.
template<class T>
class OnFirstUse
{
public:
    explicit OnFirstUse(ServiceLocator &locator)
        : m_locator(&locator)
    {}

    bool isAvailable() const { return m_locator->isRegistered<T>(); }
    // Builds it on the first call.
    T &get() const { return m_locator->get<T>(); }
    // What has been built already, else nullptr; never builds it (a stream never opened has nothing to
    // pause or close).
    T *ifBuilt() const { return m_locator->isCreated<T>() ? &m_locator->get<T>() : nullptr; }

private:
    ServiceLocator *m_locator;
};

} // namespace porlu::core
