#pragma once

#include <QCoroTask>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class ApiClient;
}

namespace porlu::core {

class IKeyValueStore;
class ISecureStore;
class ServiceLocator;

// Where the preference store and the protected store come from: the installed program's by default,
// in-memory twins in tests.
struct LocatorStores {
    std::function<std::unique_ptr<IKeyValueStore>()> openPreferenceStore;
    std::function<std::unique_ptr<ISecureStore>()> openSecureStore;
    // Runs once the stores and the preference facade are registered, before everything else: tests put
    // their twins in here, and a registration that exists is never replaced.
    std::function<void(ServiceLocator &)> registerFirst;

    static LocatorStores installed();
};

// Fills the locator once at start-up. Eager: the stores, the preference facade, the purge of an expired
// session token. Everything else is built on first use. A second call changes nothing already there.
// Failures of the stores or of the purge propagate.
QCoro::Task<> setupLocator(ServiceLocator &locator, LocatorStores stores = LocatorStores::installed());

// The bearer installation an endpoint class gets when it is first built: the token stored now (the
// start-up token only while no preference facade is registered), when it is still valid.
std::optional<QString> currentValidAuthToken(ServiceLocator &locator, const std::optional<QString> &startupToken);
void applyCurrentAuthHeader(ServiceLocator &locator, api::ApiClient &client, const QString &typeName,
                            const std::optional<QString> &startupToken);

} // namespace porlu::core
