/*
 * Settles one id per process: the cached value first, then the stored one, then one built from
 * platform, host name and processor count and written to the store. The private steps report
 * trouble by throwing, and getDeviceId turns such a failure into a time-based id. Whatever it
 * settles on stays cached until the process ends.
 */
#include "core/services/device_id_service.h"

#include "core/async/attempt.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QThread>

#include <stdexcept>

namespace porlu::core {

namespace {
Q_LOGGING_CATEGORY(lcDeviceId, "DeviceIdService")

constexpr int kMaxIdLength = 50;
} // namespace

QString SystemDeviceInfoReader::currentPlatform()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

DeviceInfo SystemDeviceInfoReader::read() const
{
    return {currentPlatform(), QSysInfo::machineHostName(), QThread::idealThreadCount()};
}

DeviceIdService::DeviceIdService(IKeyValueStore &store, std::unique_ptr<IDeviceInfoReader> reader)
    : m_store(store)
    , m_reader(std::move(reader))
{}

DeviceIdService &DeviceIdService::instance()
{
    // The service holds a reference to the store, so the store is declared first: statics are
    // destroyed in reverse order, which lets it outlive the service.
    static SettingsKeyValueStore store;
    static DeviceIdService service(store, std::make_unique<SystemDeviceInfoReader>());
    return service;
}

QString DeviceIdService::formatDeviceId(const DeviceInfo &info)
{
    // Platform "linux", name "my_pc.lan" and 8 processors give "linux-my_pc.lan-8", which the loop
    // turns into "linux-my-pc-lan-8".
    QString id = info.platform + u'-' + info.computerName + u'-' + QString::number(info.logicalProcessors);
    for (QChar &c : id) {
        const char16_t u = c.unicode();
        const bool allowed =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-';
        if (!allowed)
            c = u'-';
    }
    // The cut takes the end: after "linux-" only 44 characters of a long host name fit, and the
    // processor count is lost.
    return id.left(kMaxIdLength);
}

QString DeviceIdService::fallbackId()
{
    return QStringLiteral("fallback-") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QString DeviceIdService::generateDeviceId() const
{
    const IDeviceInfoReader *reader = m_reader.get();
    const Outcome<QString> id = attemptNow([reader] {
        if (!reader)
            throw std::runtime_error("no device information reader");
        return formatDeviceId(reader->read());
    });
    if (id)
        return *id;
    // A fallback made here is returned like a derived id, so readOrStoreId stores it, unlike the
    // one getDeviceId makes.
    qCWarning(lcDeviceId).noquote() << QStringLiteral("Failed to generate device ID: ") + id.describeForLog();
    return fallbackId();
}

QCoro::Task<QString> DeviceIdService::readOrStoreId()
{
    // An empty stored value counts as none and is overwritten.
    const std::optional<QString> stored = m_store.getString(kDeviceIdKey);
    if (stored && !stored->isEmpty())
        co_return QString(*stored);
    QString id = generateDeviceId();
    if (!co_await m_store.setString(kDeviceIdKey, id))
        throw std::runtime_error("the preference store did not keep \"device_id\"");
    co_return id;
}

QCoro::Task<QString> DeviceIdService::getDeviceId()
{
    if (m_cachedId)
        co_return QString(*m_cachedId);

    // Callers that overlap here can each end up with a failure and so with a different time-based
    // id; the check after the wait makes them share the one cached first.
    const Outcome<QString> settled = co_await attempt(readOrStoreId());

    // A concurrent caller may have settled the id while this one waited on the store.
    if (m_cachedId)
        co_return QString(*m_cachedId);

    QString id;
    if (settled) {
        id = *settled;
    } else {
        // Nothing is stored, so the next start of the program tries again.
        qCCritical(lcDeviceId).noquote() << QStringLiteral("Failed to get device ID: ") + settled.describeForLog();
        id = fallbackId();
    }
    m_cachedId = id;
    co_return QString(id);
}

} // namespace porlu::core
