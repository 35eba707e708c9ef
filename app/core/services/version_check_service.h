#pragma once

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace porlu::core {

class IKeyValueStore;
class Logger;

// The running program's version and build number, read once from the platform.
struct PackageInfo {
    QString version;
    QString buildNumber;
};

class AppVersionService
{
public:
    static AppVersionService &instance();

    // Loads the package information once; a failure is logged and leaves the service uninitialised, so a
    // later call tries again. Never raises.
    QCoro::Task<void> initialize();
    bool isInitialized() const { return m_info.has_value(); }

    // "1.0.0" and "1" (with a warning) before a successful initialize().
    QString getVersion() const;
    QString getBuildNumber() const;
    QString getVersionWithPrefix() const;

    // The platform reader by default: the application's version ("1.2.3" or "1.2.3+45", the part after
    // "+" being the build number; "1" without one). Tests substitute their own and reset the service.
    void setPackageInfoReader(std::function<PackageInfo()> reader);
    void reset();

    static PackageInfo readPlatformPackageInfo();

    AppVersionService(const AppVersionService &) = delete;
    AppVersionService &operator=(const AppVersionService &) = delete;

private:
    AppVersionService();

    Logger &m_logger;
    std::function<PackageInfo()> m_reader;
    std::optional<PackageInfo> m_info;
};

struct VersionInfo {
    QString version;
    QString buildNumber;
    QString downloadUrl;
    QString releaseNotes;
    bool isForceUpdate = false;
    QString minRequiredVersion;
    QString appName;
    QString packageName;
    QString buildTime;
    QString commitHash;
    QStringList lastCommitMessage;

    nlohmann::ordered_json toJson() const;
    friend bool operator==(const VersionInfo &, const VersionInfo &) = default;
};

struct VersionCheckResult {
    bool hasUpdate = false;
    std::optional<VersionInfo> versionInfo; // only with an update
    std::optional<QString> errorMessage;    // only when the check failed
};

struct ParsedVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
};

class VersionFormatException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The update banner's value: the version waiting to be installed, or none.
class PendingUpdateNotifier : public QObject
{
    Q_OBJECT

public:
    const std::optional<VersionInfo> &value() const { return m_value; }
    void setValue(std::optional<VersionInfo> value);

Q_SIGNALS:
    void changed();

private:
    std::optional<VersionInfo> m_value;
};

// Asks the configured code repository's tags whether a newer release than the running one exists, at
// most once in 5 minutes (the throttle lives in the preference store, so it holds across instances and
// restarts). The profile page creates one per check.
class VersionService
{
public:
    static constexpr qint64 kCheckIntervalMs = 300000;
    // The Qt resource of the download configuration.
    static inline const QString kDownloadConfigAsset = QStringLiteral(":/config/windows_download.json");

    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    // The store outlives the service; without one nothing is read or kept (the throttle does not hold).
    // Without a clock the system clock.
    explicit VersionService(IKeyValueStore *store, Clock clock = {}, QString downloadConfigPath = kDownloadConfigAsset);
    ~VersionService();
    VersionService(const VersionService &) = delete;
    VersionService &operator=(const VersionService &) = delete;

    static PendingUpdateNotifier &pendingUpdateNotifier();

    // Never raises: failures come back as the result's errorMessage.
    QCoro::Task<VersionCheckResult> checkForUpdates();

    QString getCurrentVersionFromAppVersionService() const;
    bool compareVersions(const QString &current, const QString &latest) const;
    // Raises VersionFormatException for fewer than three parts.
    static ParsedVersion parseVersion(const QString &version);
    QCoro::Task<QString> getWindowsDownloadUrl();
    void forceRefreshPage() const;

    // "version" and "time": the texts stored under "last_auto_update_version" and "last_auto_update_time".
    QCoro::Task<QMap<QString, std::optional<QString>>> getLastAutoUpdateInfo();

private:
    IKeyValueStore &store() const;
    QCoro::Task<VersionCheckResult> fetchAndCompare(QString currentVersion);

    Logger &m_logger;
    IKeyValueStore *m_store;
    Clock m_clock;
    QString m_downloadConfigPath;
    std::optional<QString> m_windowsDownloadUrl;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace porlu::core
