/*
 * Builds the profile shown for the signed-in account and keeps it as a watched value that loads on
 * demand. The fetch merges the account service, the cached account map, the key-value store and a
 * seller's store rating into one ProfileData, with defaults where a source has no answer. The
 * provider runs that fetch for its watchers: the first one starts it, the last one to go discards
 * the result, and an invalidation starts over. Each change of status or value is followed by
 * changed(), so listeners read the fields after the signal. The two update methods edit the loaded
 * copy only.
 */
#include "features/profile/presentation/state/profile_data.h"

#include "core/async/attempt.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/stores_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCoroSignal>

namespace porlu::features::profile {

using namespace core;

namespace {

Logger &profileDataLogger()
{
    static Logger &instance = LoggerConfig::getLogger(u"ProfileData"_qs);
    return instance;
}

// A member as text: strings as they are, other values in their JSON form; none when absent or null.
std::optional<QString> textMember(const api::Json &record, const char *name)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(name);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A number 42 becomes "42" and true becomes "true". Strings are handled before this because
    // dump() would put quotes round them.
    return QString::fromStdString(it->dump());
}

// A member that is present but null counts as missing, while an empty string counts as there.
bool hasMember(const std::optional<api::Json> &record, const char *name)
{
    if (!record || !record->is_object())
        return false;
    const auto it = record->find(name);
    return it != record->end() && !it->is_null();
}

// The text "true" or the number 1 does not count; only a JSON true sets the flag.
bool isExactlyTrue(const std::optional<api::Json> &record, const char *name)
{
    if (!record || !record->is_object())
        return false;
    const auto it = record->find(name);
    return it != record->end() && it->is_boolean() && it->get<bool>();
}

} // namespace

ProfileData ProfileData::empty(const QString &placeholderAvatarUrl)
{
    ProfileData data;
    data.userId.clear();
    data.avatarUrl = placeholderAvatarUrl;
    return data;
}

// An absent outer optional keeps the field. For the home page a present outer optional with an
// empty inner one clears it, so "leave it" and "set it to none" stay apart.
ProfileData ProfileData::copyWith(std::optional<QString> avatar,
                                  std::optional<std::optional<api::UserInfoDefaultHomePageEnum>> homePage) const
{
    ProfileData copy = *this;
    if (avatar)
        copy.avatarUrl = *avatar;
    if (homePage)
        copy.defaultHomePage = *homePage;
    return copy;
}

ProfileDataNotifier::ProfileDataNotifier(IAuthService &auth, UserPreferences &preferences, IKeyValueStore &store,
                                         QString placeholderAvatarUrl, const api::StoresApi *stores)
    : m_auth(auth)
    , m_preferences(preferences)
    , m_store(store)
    , m_placeholderAvatarUrl(std::move(placeholderAvatarUrl))
    , m_stores(stores)
{}

QCoro::Task<ProfileData> ProfileDataNotifier::fetchProfileData()
{
    const std::optional<QString> role = m_store.getString(u"role"_qs);
    const std::optional<QString> memberLevel = m_store.getString(u"member_level"_qs);
    const std::optional<double> creditScore = m_store.getDouble(u"credit_score"_qs);

    profileDataLogger().info(u"Loading profile (forceRefresh=false)"_qs);
    std::optional<api::Json> record;
    const auto account = co_await attempt(m_auth.getProfile(false));
    // A failed call and a successful one without an account both lead to the cached map, but only
    // the failure is logged.
    if (account && *account) {
        record = (*account)->toJson();
    } else {
        if (!account)
            profileDataLogger().warning(u"getProfile failed, falling back to local: "_qs + account.describeForLog());
        record = co_await m_preferences.getUserInfo();
    }

    ProfileData data;
    data.hasStore = hasMember(record, "storeName");
    data.isDeliveryer = hasMember(record, "displayDeliveryerName");
    data.sellerMaintenance = isExactlyTrue(record, "sellerMaintenance");
    data.deliveryMaintenance = isExactlyTrue(record, "deliveryMaintenance");

    const auto again = co_await attempt(m_auth.getProfile(false));
    if (again && *again)
        data.defaultHomePage = (*again)->defaultHomePage;
    else if (!again)
        profileDataLogger().fine(u"getProfile defaultHomePage lookup failed"_qs);
    // The home page is taken from the account first, then from the stored text, then BUYER. A
    // stored text that does not parse is logged and also ends as BUYER, so the field is set from
    // here on.
    if (!data.defaultHomePage) {
        const std::optional<QString> stored = co_await m_preferences.getDefaultHomePage();
        if (stored) {
            data.defaultHomePage = api::UserInfoDefaultHomePageEnum::fromWireText(*stored);
            if (!data.defaultHomePage) {
                profileDataLogger().fine(u"defaultHomePage enum parse failed for \""_qs + *stored + u'"');
                data.defaultHomePage = api::UserInfoDefaultHomePageEnum::BUYER;
            }
        }
    }
    if (!data.defaultHomePage)
        data.defaultHomePage = api::UserInfoDefaultHomePageEnum::BUYER;

    data.role = role.value_or(u"user"_qs);
    data.memberLevel = memberLevel.value_or(u"General Member"_qs);
    data.creditScore = creditScore.value_or(5.0);
    // A seller's star is the store's rating as the server gives it, the figure of the store and review pages,
    // not a number of the device's own.
    if (data.hasStore && m_stores) {
        // A rating replaces the stored score. A store without one leaves the score as it is, and a
        // failed call does the same with a warning, so the profile still loads.
        const auto store = co_await attempt(m_stores->getMyStore());
        if (store && *store && (*store)->rating)
            data.creditScore = *(*store)->rating;
        else if (!store)
            profileDataLogger().warning(u"getMyStore failed, the rating stays the stored one: "_qs
                                        + store.describeForLog());
    }
    const std::optional<QString> username = record ? textMember(*record, "username") : std::nullopt;
    data.username = username && !username->isEmpty() ? *username : u"Username"_qs;
    std::optional<QString> avatar = record ? textMember(*record, "avatar") : std::nullopt;
    if (!avatar)
        avatar = m_store.getString(u"avatar_url"_qs);
    data.avatarUrl = avatar.value_or(m_placeholderAvatarUrl);
    const std::optional<qint64> userId = co_await m_preferences.getUserId();
    data.userId = userId ? QString::number(*userId) : u"ID: 888888"_qs;
    data.userInfoJson = record;
    co_return data;
}

// The notifier gets a copy of the URL because the same parameter is moved afterwards. Members are
// initialised in the order the class declares them, so m_notifier must stay declared before
// m_placeholderAvatarUrl.
ProfileDataProvider::ProfileDataProvider(IAuthService &auth, UserPreferences &preferences, IKeyValueStore &store,
                                         QString placeholderAvatarUrl, const api::StoresApi *stores, QObject *parent)
    : QObject(parent)
    , m_notifier(auth, preferences, store, placeholderAvatarUrl, stores)
    , m_placeholderAvatarUrl(std::move(placeholderAvatarUrl))
{}

void ProfileDataProvider::watch(QObject *watcher)
{
    // A second watch() by the same object is ignored, so the count equals the number of entries in
    // the list and one unwatch() is enough.
    if (!watcher || m_watcherObjects.contains(watcher))
        return;
    m_watcherObjects.append(watcher);
    ++m_watchers;
    connect(watcher, &QObject::destroyed, this, [this, watcher] { unwatch(watcher); });
    if (m_watchers == 1)
        startLoad();
}

void ProfileDataProvider::unwatch(QObject *watcher)
{
    const qsizetype index = m_watcherObjects.indexOf(watcher);
    if (index < 0) {
        // A destroyed watcher's pointer is already null in the list.
        const qsizetype gone = m_watcherObjects.indexOf(nullptr);
        if (gone < 0)
            return;
        // Null entries are all alike, so it does not matter which one goes as long as each
        // destroyed watcher removes one.
        m_watcherObjects.removeAt(gone);
    } else {
        // Without this an object that stops watching and later watches again would be connected
        // twice.
        disconnect(watcher, &QObject::destroyed, this, nullptr);
        m_watcherObjects.removeAt(index);
    }
    // The count drops before discard() emits changed(), so an updateAvatar() woken by that signal
    // already sees that nobody watches and gives up.
    if (--m_watchers == 0)
        discard();
}

void ProfileDataProvider::invalidate()
{
    if (m_watchers > 0)
        startLoad();
    else
        discard();
}

void ProfileDataProvider::discard()
{
    m_load.restart();
    m_status = Status::Loading;
    m_value.reset();
    m_error.clear();
    Q_EMIT changed();
}

void ProfileDataProvider::startLoad()
{
    m_load.restart();
    m_status = Status::Loading;
    m_value.reset();
    m_error.clear();
    // Listeners hear of Loading before the run is launched, so a run that finishes at once still
    // reports its result second.
    Q_EMIT changed();
    m_load.launch(runLoad(), u"ProfileDataProvider.load"_qs);
}

QCoro::Task<> ProfileDataProvider::runLoad()
{
    // The preference reads inside the fetch are not wrapped one by one; this attempt() turns their
    // failure into the Error status.
    auto loaded = co_await m_load.guard(attempt(m_notifier.fetchProfileData()));
    if (loaded) {
        m_status = Status::Data;
        m_value = std::move(*loaded);
    } else {
        m_status = Status::Error;
        m_error = loaded.describe(l10n::catalogue().loadFailed());
    }
    Q_EMIT changed();
}

void ProfileDataProvider::updateDefaultHomePage(api::UserInfoDefaultHomePageEnum page)
{
    if (m_status != Status::Data || !m_value)
        return;
    m_value = m_value->copyWith(std::nullopt, page);
    Q_EMIT changed();
}

QCoro::Task<> ProfileDataProvider::nextChange()
{
    co_await qCoro(this, &ProfileDataProvider::changed);
}

QCoro::Task<> ProfileDataProvider::updateAvatar(QString url)
{
    // The avatar waits for a running load, whose result would otherwise overwrite it. Every
    // changed() wakes the loop to test again, and it ends when the load is done or the last
    // watcher has gone; in that second case the status is still Loading and nothing is written.
    while (m_status == Status::Loading && m_watchers > 0)
        co_await m_actions.guard(nextChange());
    if (m_status != Status::Data || !m_value)
        co_return;
    m_value = m_value->copyWith(url);
    Q_EMIT changed();
}

} // namespace porlu::features::profile

#include "moc_profile_data.cpp"
