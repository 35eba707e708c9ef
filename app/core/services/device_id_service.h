#pragma once

#include "core/services/key_value_store.h"

#include <QCoroTask>

#include <QString>

#include <memory>
#include <optional>

namespace porlu::core {

// What the id of this installation is derived from.
struct DeviceInfo {
    QString platform; // "windows", "linux", "macos", ... — the platform the program runs on
    QString computerName;
    int logicalProcessors = 0;
};

// Reads the platform's device information; may throw when the platform refuses.
class IDeviceInfoReader
{
public:
    virtual ~IDeviceInfoReader() = default;
    virtual DeviceInfo read() const = 0;
};

// The real reader: host name and logical processor count of this machine.
class SystemDeviceInfoReader final : public IDeviceInfoReader
{
public:
    DeviceInfo read() const override;
    // "windows" only on Windows; the running system's kernel family elsewhere.
    static QString currentPlatform();
};

// A stable id of this installation, used by the live-event connection to keep one stream per device.
// Kept under "device_id" in the plain store; derived from the machine, so a cleared store gives it back.
class DeviceIdService
{
public:
    static inline const QString kDeviceIdKey = QStringLiteral("device_id");

    // The store outlives the service.
    DeviceIdService(IKeyValueStore &store, std::unique_ptr<IDeviceInfoReader> reader);

    // An instance over a store of its own, for the live-event registration when the locator has none.
    static DeviceIdService &instance();

    // Never fails: a store that cannot be read or written gives a fallback id for this process only.
    QCoro::Task<QString> getDeviceId();

    // platform + "-" + name + "-" + processors, reduced to [A-Za-z0-9-] and cut to 50 characters.
    static QString formatDeviceId(const DeviceInfo &info);

private:
    // The stored id, else a new one that is stored; raises when the store fails or does not keep it.
    QCoro::Task<QString> readOrStoreId();
    QString generateDeviceId() const;
    static QString fallbackId();

    IKeyValueStore &m_store;
    std::unique_ptr<IDeviceInfoReader> m_reader;
    std::optional<QString> m_cachedId;
};

} // namespace porlu::core
