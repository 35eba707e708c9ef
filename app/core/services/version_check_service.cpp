/*
 * Holds the running application's version and finds out whether the release repository has a newer
 * tag. AppVersionService::initialize() has to run first, or the check compares against 1.0.0.
 * checkForUpdates() reads version and clock, skips the work if the stored time of the last check
 * is recent, saves the new time and then lets fetchAndCompare() download the tags, sort them
 * newest first and compare the first with the running version. Failures of the request come back
 * as an errorMessage in the result, not as exceptions.
 */
#include "core/services/version_check_service.h"

#include "core/async/attempt.h"
#include "core/services/key_value_store.h"
#include "core/utils/logger_config.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/reply_wait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <exception>

namespace porlu::core {

namespace {

const QString kLastCheckTimeKey = QStringLiteral("last_check_time");

// A failure of the request or of reading its answer; the check reports it as "網絡連接錯誤".
class TagFetchFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Missing and non-text values both give an empty text, so getWindowsDownloadUrl() treats them
// alike and goes on to its fallback.
QString jsonText(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> tagName(const nlohmann::ordered_json &tag)
{
    if (!tag.is_object())
        return std::nullopt;
    const auto it = tag.find("name");
    if (it == tag.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The tag's commit "sha" as text (a non-text value in its JSON form), or empty.
QString commitSha(const nlohmann::ordered_json &tag)
{
    if (!tag.is_object())
        return {};
    const auto commit = tag.find("commit");
    if (commit == tag.end() || !commit->is_object())
        return {};
    const auto sha = commit->find("sha");
    if (sha == commit->end() || sha->is_null())
        return {};
    return sha->is_string() ? QString::fromStdString(sha->get<std::string>()) : QString::fromStdString(sha->dump());
}

// Gives -1, 0 or 1, with the first differing part deciding. Parts are compared as numbers, so
// 1.10.0 is greater than 1.9.5.
int compareParsed(const ParsedVersion &a, const ParsedVersion &b)
{
    if (a.major != b.major)
        return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor)
        return a.minor < b.minor ? -1 : 1;
    if (a.patch != b.patch)
        return a.patch < b.patch ? -1 : 1;
    return 0;
}

// Whether tag a sorts before tag b: the greater version first, texts compared where a name does not parse.
bool newerFirst(const nlohmann::ordered_json &a, const nlohmann::ordered_json &b)
{
    // A tag without a name counts as version 0.0.0 and so sorts behind the tags with a higher
    // version.
    QString nameA = tagName(a).value_or(QStringLiteral("v0.0.0"));
    QString nameB = tagName(b).value_or(QStringLiteral("v0.0.0"));
    // Takes out each lower-case v, not just a leading one. These copies serve the ordering alone;
    // fetchAndCompare() reads the chosen tag's name afresh. If either name has fewer than three
    // dotted parts, the pair is compared as text: nightly sorts before 1.2.0.
    nameA.remove(u'v');
    nameB.remove(u'v');
    try {
        return compareParsed(VersionService::parseVersion(nameA), VersionService::parseVersion(nameB)) > 0;
    } catch (const VersionFormatException &) {
        return nameA.compare(nameB) > 0;
    }
}

qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// ---- AppVersionService -------------------------------------------------------------------------------

AppVersionService::AppVersionService()
    : m_logger(LoggerConfig::getLogger(QStringLiteral("AppVersionService")))
    , m_reader(&readPlatformPackageInfo)
{}

AppVersionService &AppVersionService::instance()
{
    static AppVersionService service;
    return service;
}

// Splits at the first plus sign: 1.4.2+37 gives version 1.4.2 and build 37, while 1.4.2 and 1.4.2+
// both give build 1. An empty version throws, which initialize() turns into a log entry.
PackageInfo AppVersionService::readPlatformPackageInfo()
{
    const QString text = QCoreApplication::applicationVersion().trimmed();
    if (text.isEmpty())
        throw std::runtime_error("The application has no version");
    const qsizetype plus = text.indexOf(u'+');
    if (plus < 0)
        return {text, QStringLiteral("1")};
    const QString build = text.mid(plus + 1).trimmed();
    return {text.left(plus), build.isEmpty() ? QStringLiteral("1") : build};
}

QCoro::Task<void> AppVersionService::initialize()
{
    // Information once read is kept, and further calls do nothing until reset(). A failed read
    // leaves m_info empty, so the getters give their defaults and a later call tries again.
    if (m_info)
        co_return;
    const Outcome<PackageInfo> info = attemptNow(m_reader);
    if (!info) {
        m_logger.severe(u"Failed to initialize app version service: "_qs + info.describeForLog());
        co_return;
    }
    m_info = *info;
    m_logger.info(u"App version service initialized: "_qs + info->version);
}

QString AppVersionService::getVersion() const
{
    if (!m_info) {
        m_logger.warning(QStringLiteral("App version service not initialized, returning default version"));
        return QStringLiteral("1.0.0");
    }
    return m_info->version;
}

QString AppVersionService::getBuildNumber() const
{
    if (!m_info) {
        m_logger.warning(QStringLiteral("App version service not initialized, returning default build number"));
        return QStringLiteral("1");
    }
    return m_info->buildNumber;
}

QString AppVersionService::getVersionWithPrefix() const
{
    return QStringLiteral("v") + getVersion();
}

// An empty function restores the platform reader. Information already read stays in use, so a new
// reader takes effect only after reset() and another initialize().
void AppVersionService::setPackageInfoReader(std::function<PackageInfo()> reader)
{
    m_reader = reader ? std::move(reader) : std::function<PackageInfo()>(&readPlatformPackageInfo);
}

void AppVersionService::reset()
{
    m_info.reset();
}

// ---- VersionInfo, notifier ---------------------------------------------------------------------------

nlohmann::ordered_json VersionInfo::toJson() const
{
    // Made an array explicitly, so that a version without commit messages gives an empty list; a
    // default JSON value would stay null.
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const QString &line : lastCommitMessage)
        messages.push_back(line.toStdString());
    return nlohmann::ordered_json{{"version", version.toStdString()},
                                  {"buildNumber", buildNumber.toStdString()},
                                  {"downloadUrl", downloadUrl.toStdString()},
                                  {"releaseNotes", releaseNotes.toStdString()},
                                  {"isForceUpdate", isForceUpdate},
                                  {"minRequiredVersion", minRequiredVersion.toStdString()},
                                  {"appName", appName.toStdString()},
                                  {"packageName", packageName.toStdString()},
                                  {"buildTime", buildTime.toStdString()},
                                  {"commitHash", commitHash.toStdString()},
                                  {"lastCommitMessage", messages}};
}

void PendingUpdateNotifier::setValue(std::optional<VersionInfo> value)
{
    // An equal value sends no signal. Otherwise the value is stored before changed() goes out, so
    // that slots read the new one.
    if (value == m_value)
        return;
    m_value = std::move(value);
    Q_EMIT changed();
}

// ---- VersionService ----------------------------------------------------------------------------------

VersionService::VersionService(IKeyValueStore *store, Clock clock, QString downloadConfigPath)
    : m_logger(LoggerConfig::getLogger(QStringLiteral("VersionService")))
    , m_store(store)
    , m_clock(clock ? std::move(clock) : Clock(&systemClock))
    , m_downloadConfigPath(std::move(downloadConfigPath))
    , m_network(std::make_unique<QNetworkAccessManager>())
{}

VersionService::~VersionService() = default;

PendingUpdateNotifier &VersionService::pendingUpdateNotifier()
{
    static PendingUpdateNotifier notifier;
    return notifier;
}

// Throws when the service was built without a store. The callers here run it inside attemptNow(),
// which turns that into a logged failure.
IKeyValueStore &VersionService::store() const
{
    if (m_store)
        return *m_store;
    throw std::runtime_error("No preference store is registered");
}

// Does not throw for a failing or uninitialized version service, but answers 1.0.0.
// isInitialized() is asked first because getVersion() would log a warning and give a default of
// its own.
QString VersionService::getCurrentVersionFromAppVersionService() const
{
    const Outcome<std::optional<QString>> version = attemptNow([]() -> std::optional<QString> {
        const AppVersionService &service = AppVersionService::instance();
        if (service.isInitialized())
            return service.getVersion();
        return std::nullopt;
    });
    if (!version)
        m_logger.warning(QStringLiteral("Failed to get version from AppVersionService: ") + version.describeForLog());
    else if (*version)
        return **version;
    return QStringLiteral("1.0.0");
}

// Drops surrounding blanks, one leading v or V and everything from the plus sign on: v1.4.2+37
// gives 1, 4, 2. Fewer than three parts throw, and parts after the third are ignored. A part that
// is no whole number or overflows reads as 0, so 1.4.2-beta gives 1, 4, 0.
ParsedVersion VersionService::parseVersion(const QString &version)
{
    QString text = version.trimmed();
    if (text.startsWith(u'v') || text.startsWith(u'V'))
        text.remove(0, 1);
    const qsizetype plus = text.indexOf(u'+');
    if (plus >= 0)
        text.truncate(plus);
    const QStringList parts = text.split(u'.');
    if (parts.size() < 3)
        throw VersionFormatException(
            (QStringLiteral("Invalid version format: ") + version + QStringLiteral(" (expected X.Y.Z)")).toStdString());
    const auto number = [](const QString &part) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok, 10);
        return ok ? value : 0;
    };
    return {number(parts.at(0)), number(parts.at(1)), number(parts.at(2))};
}

// True only if latest is strictly greater. Build numbers play no part: 1.4.2+5 and 1.4.2+9 are
// equal. A version that cannot be parsed is logged and counts as no update.
bool VersionService::compareVersions(const QString &current, const QString &latest) const
{
    try {
        return compareParsed(parseVersion(latest), parseVersion(current)) > 0;
    } catch (const std::exception &e) {
        m_logger.warning(QStringLiteral("Error comparing versions: ") + logTextOf(e));
        return false;
    }
}

QCoro::Task<QString> VersionService::getWindowsDownloadUrl()
{
    // The first answer, configured or fallback, is kept for the life of this object, so a
    // configuration file changed later is not read again.
    if (m_windowsDownloadUrl) {
        // A local copy is returned because co_return may move from what it is given, which would
        // empty the cached address.
        QString cached = *m_windowsDownloadUrl;
        co_return cached;
    }
    const QString path = m_downloadConfigPath;
    const Outcome<QString> configured = attemptNow([&path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error((u"Cannot read "_qs + path + u": "_qs + file.errorString()).toStdString());
        const QByteArray bytes = file.readAll();
        const auto json = api::parseJson(bytes);
        if (!json.is_object())
            throw std::runtime_error("The download configuration is not a JSON object");
        return jsonText(json, "windows_download_url").trimmed();
    });
    if (!configured) {
        m_logger.warning(u"Failed to load Windows download URL from config: "_qs + configured.describeForLog());
    } else if (!configured->isEmpty()) {
        m_windowsDownloadUrl = *configured;
        QString url = *configured;
        co_return url;
    }
    // Reached when the file cannot be read, is no JSON object or holds no address; only the first
    // case and the second are logged.
    QString fallback = config::AppSettings::webSiteUrl();
    m_windowsDownloadUrl = fallback;
    co_return fallback;
}

void VersionService::forceRefreshPage() const
{
    m_logger.info(QStringLiteral("Force refresh page called on non-web platform (no-op)"));
}

// Ends in three ways. It throws TagFetchFailure for unusable settings, a request without an HTTP
// answer or a body that is not JSON; it returns an errorMessage for a status other than 200 or an
// empty tag list; otherwise it returns the comparison.
QCoro::Task<VersionCheckResult> VersionService::fetchAndCompare(QString currentVersion)
{
    const QString repository = config::ServiceSettings::releaseRepository();
    const qsizetype slash = repository.indexOf(u'/');
    // Requires exactly one slash with text on both sides: owner/name passes, while /name, owner/
    // and a/b/c are turned away.
    if (slash <= 0 || slash == repository.size() - 1 || repository.indexOf(u'/', slash + 1) >= 0)
        throw TagFetchFailure("The release repository setting is not owner/name");
    // Each half is encoded by itself, so the slash between them stays a separator while a blank or
    // question mark in a name cannot change the address.
    const QString path = u"/repos/"_qs + QString::fromLatin1(QUrl::toPercentEncoding(repository.left(slash))) + u"/"_qs
                         + QString::fromLatin1(QUrl::toPercentEncoding(repository.mid(slash + 1))) + u"/tags"_qs;
    const QUrl url = QUrl::fromEncoded((config::ServiceSettings::codeHostApiUrl() + path).toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        throw TagFetchFailure("The code host's address is not an http or https address");

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/vnd.github.v3+json");
    request.setRawHeader("User-Agent", "PorluMarket-App");
    request.setRawHeader("Cache-Control", "no-cache");
    // A silent code host must not keep the profile page's check pending for ever.
    request.setTransferTimeout(30000);
    api::LaterOwned<QNetworkReply> reply(m_network->get(request));
    if (co_await api::waitForReply(reply.get()) == api::ReplyEnd::gone) {
        // The wrapper gives up its pointer before the throw, so its destructor does not touch a
        // reply that is already gone.
        reply.release();
        throw TagFetchFailure("The tags request was aborted");
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer arrived, as after a failed name lookup or a timeout, and the
    // reply's own error text is the reason to report.
    if (!status.isValid())
        throw TagFetchFailure(reply->errorString().toStdString());
    if (status.toInt() != 200) {
        m_logger.warning(u"Failed to fetch tags: "_qs + QString::number(status.toInt()));
        VersionCheckResult failed;
        failed.errorMessage = u"無法連接到 GitHub API"_qs;
        co_return failed;
    }

    const QByteArray body = reply->readAll();
    const auto parsed = api::tryParseJson(body);
    if (!parsed)
        throw TagFetchFailure("The tags answer is not JSON");
    const auto &json = *parsed;
    // JSON that is not an array leaves this list empty and is reported like a repository without
    // tags.
    std::vector<nlohmann::ordered_json> tags;
    if (json.is_array())
        tags.assign(json.begin(), json.end());
    if (tags.empty()) {
        m_logger.warning(u"No tags found in repository"_qs);
        VersionCheckResult failed;
        failed.errorMessage = u"未找到版本標籤"_qs;
        co_return failed;
    }

    // Insertion sort: the mixed numeric and text order need not be a strict weak order, which std::sort
    // requires; the list is one page of tags.
    for (size_t i = 1; i < tags.size(); ++i)
        for (size_t j = i; j > 0 && newerFirst(tags[j], tags[j - 1]); --j)
            std::swap(tags[j], tags[j - 1]);

    // After the sort the front tag is the newest. Without a name it counts as 1.0.0, and its
    // leading v is dropped for display.
    QString latest = tagName(tags.front()).value_or(u"v1.0.0"_qs);
    if (latest.startsWith(u'v'))
        latest.remove(0, 1);

    VersionCheckResult result;
    if (!compareVersions(currentVersion, latest))
        co_return result;

    VersionInfo info;
    info.version = latest;
    info.buildNumber = u"1"_qs;
    info.downloadUrl = co_await getWindowsDownloadUrl();
    info.releaseNotes = u"版本 "_qs + latest + u" 更新"_qs;
    info.isForceUpdate = true;
    info.minRequiredVersion = u"1.0.0"_qs;
    info.appName = u"Porlu Market"_qs;
    info.packageName = u"com.porlu.market"_qs;
    info.commitHash = commitSha(tags.front());
    result.hasUpdate = true;
    result.versionInfo = info;
    co_return result;
}

QCoro::Task<VersionCheckResult> VersionService::checkForUpdates()
{
    struct Start {
        QString current;
        qint64 now = 0;
    };
    // Both reads run inside attemptNow() because the clock can be supplied from outside and may
    // throw; nothing is stored or requested if one fails.
    const Outcome<Start> start = attemptNow([this] {
        return Start{getCurrentVersionFromAppVersionService(), m_clock()};
    });
    if (!start) {
        m_logger.severe(u"Error checking for updates: "_qs + start.describeForLog());
        VersionCheckResult failed;
        m_logger.warning(u"版本檢查失敗: "_qs + start.describeForLog());
        failed.errorMessage = u"版本檢查失敗"_qs;
        co_return failed;
    }
    const qint64 now = start->now;

    const Outcome<qint64> lastCheck = attemptNow([this] { return store().getInt(kLastCheckTimeKey).value_or(0); });
    if (!lastCheck) {
        m_logger.warning(u"Failed to check last check time: "_qs + lastCheck.describeForLog());
    } else {
        // A clock set back (elapsed below 0) does not block checks.
        const qint64 elapsed = now - *lastCheck;
        // A stored time below 1 means no earlier check. Taking the interval as the 5 minutes named
        // in the log, 300000 ms: with a last check at 1000000, a call at 1200000 is skipped and
        // one at 1300000 goes ahead. A skipped check looks like no update to the caller.
        if (*lastCheck >= 1 && elapsed >= 0 && elapsed < kCheckIntervalMs) {
            m_logger.info(u"Version check skipped: checked less than 5 minutes ago"_qs);
            co_return VersionCheckResult{};
        }
    }

    // The write is awaited here rather than in a coroutine of its own: QCoro 0.8 leaks the frame of a
    // void task that awaits an already finished task and so ends before its caller awaits it.
    if (!m_store) {
        m_logger.warning(u"Failed to save check time: No preference store is registered"_qs);
    } else {
        // Saved before the request goes out, so a request that fails starts the interval as well
        // and is not repeated at once. A failed or refused write is logged, and the check goes on.
        const Outcome<bool> saved = co_await attempt(m_store->setInt(kLastCheckTimeKey, now));
        if (!saved)
            m_logger.warning(u"Failed to save check time: "_qs + saved.describeForLog());
        else if (!*saved)
            m_logger.warning(u"Failed to save check time: the preference store did not keep the value"_qs);
    }

    // Exceptions from the fetch become the general connection error below; results that already
    // carry their own errorMessage pass through unchanged.
    Outcome<VersionCheckResult> fetched = co_await attempt(fetchAndCompare(start->current));
    if (fetched)
        co_return std::move(*fetched);
    m_logger.warning(u"Error fetching tags: "_qs + fetched.describeForLog());
    VersionCheckResult failed;
    failed.errorMessage = u"網絡連接錯誤"_qs;
    co_return failed;
}

QCoro::Task<QMap<QString, std::optional<QString>>> VersionService::getLastAutoUpdateInfo()
{
    // Both keys are present from the start, so callers find them even when nothing was stored or
    // the read failed.
    QMap<QString, std::optional<QString>> info{{u"version"_qs, std::nullopt}, {u"time"_qs, std::nullopt}};
    const Outcome<void> read = attemptNow([this, &info] {
        const IKeyValueStore &preferences = store();
        info[u"version"_qs] = preferences.getString(u"last_auto_update_version"_qs);
        info[u"time"_qs] = preferences.getString(u"last_auto_update_time"_qs);
    });
    if (!read) {
        m_logger.warning(u"Failed to get auto-update info: "_qs + read.describeForLog());
        // The version may have been read before the time failed; clearing both keeps half an
        // answer from going out.
        info[u"version"_qs] = std::nullopt;
        info[u"time"_qs] = std::nullopt;
    }
    co_return info;
}

} // namespace porlu::core
