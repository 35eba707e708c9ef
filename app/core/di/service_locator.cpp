/*
 * Builds registered objects on first request and tears them down in reverse order. `resolve`
 * serves the typed getters with an untyped pointer, and a slot's `building` flag exposes a factory
 * that asks for its own type again.
 */
#include "core/di/service_locator.h"

namespace porlu::core {

ServiceLocator &ServiceLocator::instance()
{
    static ServiceLocator locator;
    return locator;
}

void *ServiceLocator::resolve(std::type_index key, const char *typeName)
{
    const auto it = m_slots.find(key);
    if (it == m_slots.end())
        throw ServiceNotRegistered(typeName);
    Slot &slot = it->second;
    if (!slot.object) {
        // If A's factory gets B and B's gets A, the second request for A finds the flag set and
        // throws instead of recursing forever.
        if (slot.building)
            throw std::logic_error(std::string("Circular dependency while building ") + typeName);
        slot.building = true;
        try {
            std::shared_ptr<void> object = slot.factory();
            // The factory may have registered more types; look the slot up again.
            Slot &again = m_slots.at(key);
            again.building = false;
            again.object = object;
            m_created.push_back(std::move(object));
        } catch (...) {
            // Clearing the flag lets a later get run the factory again rather than report a
            // circular dependency.
            m_slots.at(key).building = false;
            throw;
        }
    }
    return m_slots.at(key).object.get();
}

void ServiceLocator::reset()
{
    // The slots let go first, so `m_created` decides the order; otherwise objects would live on
    // until the map was cleared, in key order.
    for (auto &entry : m_slots)
        entry.second.object.reset();
    while (!m_created.empty())
        m_created.pop_back();
    m_slots.clear();
}

} // namespace porlu::core
