#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace porlu::core {

class ServiceNotRegistered : public std::logic_error
{
public:
    explicit ServiceNotRegistered(const char *typeName)
        : std::logic_error(std::string("No service is registered as ") + typeName)
    {}
};

// The process-wide registry of services, managers and endpoint classes, keyed by the type they are
// registered as. Registrations are lazy: the factory runs on the first get and the object lives until the
// locator is reset (at the end of the process, or between tests). Objects are destroyed in the reverse
// order of their creation.
class ServiceLocator
{
public:
    static ServiceLocator &instance();

    ServiceLocator() = default;
    ~ServiceLocator() { reset(); }
    ServiceLocator(const ServiceLocator &) = delete;
    ServiceLocator &operator=(const ServiceLocator &) = delete;

    template<class T>
    bool isRegistered() const
    {
        return m_slots.count(std::type_index(typeid(T))) != 0;
    }

    // The locator owns what the factory builds.
    template<class T>
    void registerLazySingleton(std::function<std::unique_ptr<T>()> factory)
    {
        addSlot<T>([factory = std::move(factory)]() -> std::shared_ptr<void> {
            std::unique_ptr<T> object = factory();
            return std::shared_ptr<T>(std::move(object));
        });
    }

    // For objects that live elsewhere (process-wide instances, or another registration seen through an
    // interface): the factory hands out a reference and the locator owns nothing.
    template<class T>
    void registerLazyReference(std::function<T &()> factory)
    {
        addSlot<T>([factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(&factory(), [](T *) {});
        });
    }

    template<class T>
    void registerInstance(T &object)
    {
        registerLazyReference<T>([&object]() -> T & { return object; });
    }

    // Builds the object on first use. Throws ServiceNotRegistered, or whatever the factory throws.
    template<class T>
    T &get()
    {
        return *static_cast<T *>(resolve(std::type_index(typeid(T)), typeid(T).name()));
    }

    // The object when registered (building it if needed), else nullptr.
    template<class T>
    T *tryGet()
    {
        return isRegistered<T>() ? &get<T>() : nullptr;
    }

    // Whether the registration of T has built its object yet.
    template<class T>
    bool isCreated() const
    {
        const auto it = m_slots.find(std::type_index(typeid(T)));
        return it != m_slots.end() && it->second.object != nullptr;
    }

    // Drops every registration and destroys what the locator owns, newest first.
    void reset();

private:
    struct Slot {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> object;
        bool building = false;
    };

    template<class T>
    void addSlot(std::function<std::shared_ptr<void>()> factory)
    {
        const std::type_index key(typeid(T));
        if (m_slots.count(key))
            return; // one registration per type; a second setup changes nothing
        m_slots.emplace(key, Slot{std::move(factory), nullptr, false});
    }

    void *resolve(std::type_index key, const char *typeName);

    std::map<std::type_index, Slot> m_slots;
    std::vector<std::shared_ptr<void>> m_created; // creation order, for teardown
};

} // namespace porlu::core
