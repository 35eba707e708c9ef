/*
 * Keeps the session tokens, account record, theme, language and remembered sign-in behind one
 * object, over a plain store and a protected one. Tokens, theme flags and badge counts also live
 * in members and are answered from there; the other values are read from their store on each call.
 * Setters start a write, await it and return what the store reported. Four members make up the
 * unread total, and setUserInfo(), clearUserInfo() and setSessionUnreadTotal() must keep them in
 * step, or live messages are counted twice.
 */
#include "core/services/user_preferences.h"

#include "core/async/attempt.h"

#include "porlu/api/json_parse.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <limits>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// Awaited calls are started in a statement of their own and awaited by name, so no argument
// temporary has to live across a suspension point (g++ 12's coroutine support is fragile there).

namespace porlu::core {

namespace {

Q_LOGGING_CATEGORY(lcPrefs, "UserPreferences")

// The three writes of a remembered sign-in; true when every one was kept.
QCoro::Task<bool> writeCredentials(IKeyValueStore &store, ISecureStore &secureStore, QString username, QString password)
{
    // The strings are parameters by value because they must live in the coroutine frame across the
    // awaits; both stores have to outlive it. A write that reports false does not stop the next
    // one, but an exception does. The flag goes last, so an earlier exception leaves it as it was.
    auto nameWrite = store.setString(UserPreferences::kUsernameKey.toString(), username);
    const bool nameKept = co_await nameWrite;
    auto passwordWrite = secureStore.write(UserPreferences::kPasswordKey.toString(), password);
    const bool passwordKept = co_await passwordWrite;
    auto flagWrite = store.setBool(UserPreferences::kRememberMeKey.toString(), true);
    const bool flagKept = co_await flagWrite;
    co_return nameKept &&passwordKept &&flagKept;
}

// Text form of a JSON value: a string's own text, anything else as JSON.
QString textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A count of the account record; absent, null or not an integer counts as 0.
int countOf(const Json &record, const char *name)
{
    const auto it = record.find(name);
    if (it == record.end() || !it->is_number_integer())
        return 0;
    // Non-negative numbers are parsed as unsigned, so they are capped in that type before
    // narrowing: 3000000000 becomes 2147483647 instead of wrapping to a negative count.
    if (it->is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), std::numeric_limits<int>::max()));
    const auto value = it->get<std::int64_t>();
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// The tokens arrive already read, since the protected store has to be awaited and a constructor
// cannot do that. A missing theme flag means not dark and following the system. The badge counts
// are not taken from the stored record: they stay 0 until setUserInfo() or a count setter runs.
UserPreferences::UserPreferences(IKeyValueStore &store, ISecureStore &secureStore, std::optional<QString> authToken,
                                 std::optional<QString> refreshToken, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_secureStore(secureStore)
    , m_authToken(std::move(authToken))
    , m_refreshToken(std::move(refreshToken))
    , m_isDarkMode(store.getBool(kDarkModeKey.toString()).value_or(false))
    , m_isSystemTheme(store.getBool(kSystemThemeKey.toString()).value_or(true))
{}

// ---- tokens and user id -------------------------------------------------------------------------

QCoro::Task<bool> UserPreferences::setToken(QString token)
{
    // Compared before the member is overwritten. An unset token differs from every text, so a
    // first token counts as new; the same token again is written without a signal.
    const bool isNew = m_authToken != token;
    m_authToken = token;
    auto write = m_secureStore.write(kAuthTokenKey.toString(), token);
    // Sent before the write's result is awaited: a slot calling getTokenSync() already sees the
    // new token, and a write refused later does not take the signal back.
    if (isNew && !token.isEmpty())
        Q_EMIT tokenStored(token);
    co_return co_await write;
}

QCoro::Task<std::optional<QString>> UserPreferences::getToken()
{
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
    co_return getTokenSync();
}

std::optional<QString> UserPreferences::getTokenSync() const
{
    return m_authToken;
}

QCoro::Task<bool> UserPreferences::setRefreshToken(QString token)
{
    m_refreshToken = token;
    auto write = m_secureStore.write(kRefreshTokenKey.toString(), token);
    co_return co_await write;
}

QCoro::Task<std::optional<QString>> UserPreferences::getRefreshToken()
{
    // The temporary makes a copy; a co_return of the member itself could move its text out.
    co_return std::optional<QString>(m_refreshToken);
}

QCoro::Task<bool> UserPreferences::clearToken()
{
    // Both copies go at once, so nobody reads a refresh token without its access token meanwhile.
    m_authToken.reset();
    m_refreshToken.reset();
    // The second removal runs even when the first reports false; only an exception stops it. The
    // result is true when both succeeded.
    auto authRemoval = m_secureStore.remove(kAuthTokenKey.toString());
    const bool authRemoved = co_await authRemoval;
    auto refreshRemoval = clearRefreshToken();
    const bool refreshRemoved = co_await refreshRemoval;
    co_return authRemoved &&refreshRemoved;
}

QCoro::Task<bool> UserPreferences::clearRefreshToken()
{
    m_refreshToken.reset();
    auto removal = m_secureStore.remove(kRefreshTokenKey.toString());
    co_return co_await removal;
}

QCoro::Task<bool> UserPreferences::setUserId(qint64 id)
{
    auto write = m_store.setInt(kUserIdKey.toString(), id);
    co_return co_await write;
}

QCoro::Task<std::optional<qint64>> UserPreferences::getUserId()
{
    co_return m_store.getInt(kUserIdKey.toString());
}

QCoro::Task<bool> UserPreferences::clearUserId()
{
    auto removal = m_store.remove(kUserIdKey.toString());
    co_return co_await removal;
}

// ---- cached account record ----------------------------------------------------------------------

QCoro::Task<bool> UserPreferences::setUserInfo(nlohmann::ordered_json info)
{
    if (!info.is_object()) {
        qCWarning(lcPrefs) << "Failed to save user info: the record is not a JSON object";
        co_return false;
    }
    // This text serves for the comparison and the write. Keys keep their given order, so equal
    // values in another order count as a different record. Invalid UTF-8 is replaced rather than
    // thrown on.
    const QString text = QString::fromStdString(info.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Every profile answer comes here, and each write syncs the file to disk on this thread: the same
    // record again is not written.
    if (m_store.getString(kUserInfoKey.toString()) == std::optional<QString>(text)) {
        // The counts are taken even though nothing is written: after a start the members are 0
        // while the store may already hold this very record, and the badges would otherwise stay
        // empty.
        m_cartItemCount = countOf(info, "cartItemCount");
        takeAccountUnreadCount(countOf(info, "unreadMessageCount"));
        Q_EMIT changed();
        co_return true;
    }
    auto write = m_store.setString(kUserInfoKey.toString(), text);
    const Outcome<bool> kept = co_await attempt(std::move(write));
    if (!kept) {
        qCWarning(lcPrefs).noquote() << "Failed to save user info:" << kept.describeForLog();
        kept.rethrowIfFailed();
    }
    // A refused write leaves the badges as they were, like a failed one.
    if (!*kept) {
        qCWarning(lcPrefs) << "Failed to save user info: the store refused the write";
        co_return false;
    }
    m_cartItemCount = countOf(info, "cartItemCount");
    takeAccountUnreadCount(countOf(info, "unreadMessageCount"));
    Q_EMIT changed();
    co_return true;
}

// Gives a JSON object or nothing, so callers can look up fields without checking the type. Absent,
// unreadable and non-object records all end as nullopt.
std::optional<nlohmann::ordered_json> UserPreferences::getUserInfoSync(bool logMissing) const
{
    const auto text = m_store.getString(kUserInfoKey.toString());
    if (!text) {
        if (logMissing)
            qCWarning(lcPrefs) << "No user info is stored";
        return std::nullopt;
    }
    try {
        Json record = api::parseJson(*text);
        if (!record.is_object()) {
            qCWarning(lcPrefs) << "Failed to get user info: the stored record is not a JSON object";
            return std::nullopt;
        }
        return record;
    } catch (const std::exception &e) {
        qCWarning(lcPrefs) << "Failed to get user info:" << logTextOf(e);
        return std::nullopt;
    }
}

QCoro::Task<std::optional<nlohmann::ordered_json>> UserPreferences::getUserInfo()
{
    co_return getUserInfoSync(true);
}

QCoro::Task<bool> UserPreferences::clearUserInfo()
{
    auto removal = m_store.remove(kUserInfoKey.toString());
    const bool removed = co_await removal;
    // Reset whatever the removal reported, unless it threw. The settled flag has to fall with the
    // numbers, so that the next total is built again from the account figure plus live messages.
    m_cartItemCount = 0;
    m_accountUnreadCount = 0;
    m_sessionUnreadTotal = 0;
    m_liveInAccount = 0;
    m_sessionsSettled = false;
    Q_EMIT changed();
    co_return removed;
}

QCoro::Task<QString> UserPreferences::getCurrentUserRole()
{
    try {
        auto reading = getUserInfo();
        const auto record = co_await reading;
        if (record) {
            // The first of the two names with a non-null value wins: a null userRole beside a role
            // of admin gives ADMIN. A missing record or an exception ends in USER.
            for (const char *name : {"userRole", "role"}) {
                const auto it = record->find(name);
                if (it != record->end() && !it->is_null())
                    co_return textOf(*it).toUpper();
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcPrefs) << "獲取用戶角色失敗:" << logTextOf(e);
    }
    co_return u"USER"_s;
}

// Merges a role into the stored record without touching the counts or emitting changed(). Failures
// are logged and do not reach the caller.
QCoro::Task<void> UserPreferences::setUserRoleFallback(QString role)
{
    if (role.isEmpty())
        co_return;
    try {
        // A stored object takes the place of this empty one, so its other fields survive. Text
        // that does not parse as an object is replaced by a record with the two role fields alone.
        Json record = Json::object();
        const auto text = m_store.getString(kUserInfoKey.toString());
        if (text && !text->isEmpty()) {
            std::optional<Json> stored = api::tryParseJson(*text);
            if (stored && stored->is_object())
                record = std::move(*stored);
        }
        const std::string upper = role.toUpper().toStdString();
        record["userRole"] = upper;
        record["role"] = upper;
        const std::string json = record.dump(-1, ' ', false, Json::error_handler_t::replace);
        auto write = m_store.setString(kUserInfoKey.toString(), QString::fromStdString(json));
        if (!co_await write)
            qCWarning(lcPrefs) << "Failed to store the role fallback: the store refused the write";
    } catch (const std::exception &e) {
        qCWarning(lcPrefs) << "Failed to store the role fallback:" << logTextOf(e);
    }
}

// ---- home page ----------------------------------------------------------------------------------

QCoro::Task<bool> UserPreferences::saveDefaultHomePage(QString page)
{
    auto write = m_store.setString(kDefaultHomePageKey.toString(), page);
    co_return co_await write;
}

QCoro::Task<std::optional<QString>> UserPreferences::getDefaultHomePage()
{
    co_return m_store.getString(kDefaultHomePageKey.toString());
}

QCoro::Task<bool> UserPreferences::clearDefaultHomePage()
{
    auto removal = m_store.remove(kDefaultHomePageKey.toString());
    co_return co_await removal;
}

// ---- theme --------------------------------------------------------------------------------------

QCoro::Task<bool> UserPreferences::setDarkMode(bool value)
{
    // Readers see the new flag while the write is still on its way.
    m_isDarkMode = value;
    auto write = m_store.setBool(kDarkModeKey.toString(), value);
    // changed() follows even a refused write, because the flag in memory has already moved; an
    // exception here skips the signal.
    const bool kept = co_await write;
    Q_EMIT changed();
    co_return kept;
}

QCoro::Task<bool> UserPreferences::getDarkMode()
{
    co_return m_isDarkMode;
}

QCoro::Task<bool> UserPreferences::setSystemTheme(bool value)
{
    // Unlike the dark flag, this one moves only after the store kept it; until then, and after a
    // refusal, readers get the old value.
    auto write = m_store.setBool(kSystemThemeKey.toString(), value);
    const bool kept = co_await write;
    if (kept) {
        m_isSystemTheme = value;
        Q_EMIT changed();
    }
    co_return kept;
}

QCoro::Task<bool> UserPreferences::getSystemTheme()
{
    co_return m_isSystemTheme;
}

void UserPreferences::reloadThemeFlags()
{
    // The resulting mode is compared, not the flags: while the system theme is on, a change of the
    // dark flag alone gives System before and after and sends nothing.
    const ThemeMode before = themeModeCalculated();
    m_isDarkMode = m_store.getBool(kDarkModeKey.toString()).value_or(false);
    m_isSystemTheme = m_store.getBool(kSystemThemeKey.toString()).value_or(true);
    if (themeModeCalculated() != before)
        Q_EMIT changed();
}

ThemeMode UserPreferences::themeModeCalculated() const
{
    if (m_isSystemTheme)
        return ThemeMode::System;
    return m_isDarkMode ? ThemeMode::Dark : ThemeMode::Light;
}

// ---- language -----------------------------------------------------------------------------------

QCoro::Task<QString> UserPreferences::getLanguage()
{
    co_return getLanguageSync();
}

QString UserPreferences::getLanguageSync() const
{
    return m_store.getString(kLanguageKey.toString()).value_or(kDefaultLanguage.toString());
}

QCoro::Task<bool> UserPreferences::setLanguage(QString code)
{
    auto write = m_store.setString(kLanguageKey.toString(), code);
    const bool kept = co_await write;
    Q_EMIT changed();
    co_return kept;
}

// ---- remembered sign-in -------------------------------------------------------------------------

QString UserPreferences::maskEmail(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return u"***"_s;
    return address.left(at) + u"@***"_s;
}

// An empty value is refused and leaves the earlier one stored. isEmail affects the log text alone:
// the address is written whole. A value that reads back differently is logged, but the result
// stays true.
QCoro::Task<bool> UserPreferences::saveRemembered(QString key, QString value, bool isEmail)
{
    const auto shown = [isEmail](const QString &text) { return isEmail ? maskEmail(text) : text; };
    if (value.isEmpty()) {
        qCWarning(lcPrefs).noquote() << "Not storing an empty" << key;
        co_return false;
    }
    auto write = m_store.setString(key, value);
    const Outcome<bool> kept = co_await attempt(std::move(write));
    if (!kept) {
        qCWarning(lcPrefs).noquote() << "Failed to store" << key << ':' << kept.describeForLog();
        kept.rethrowIfFailed();
    }
    if (*kept) {
        const auto found = m_store.getString(key);
        if (found != value)
            qCWarning(lcPrefs).noquote() << "Stored" << key << "reads back as"
                                         << (found ? shown(*found) : u"nothing"_s);
    } else {
        qCWarning(lcPrefs).noquote() << "The store refused to keep" << key;
    }
    co_return *kept;
}

std::optional<QString> UserPreferences::readRemembered(const QString &key) const
{
    try {
        const auto stored = m_store.getString(key);
        if (!stored || stored->isEmpty())
            return stored;
        // The length test keeps a lone quote mark from counting as both the opening and the
        // closing one. Seven stored characters, alice inside quotes, come back as the five of
        // alice; the store is not rewritten.
        if (stored->size() >= 2 && stored->startsWith(u'"') && stored->endsWith(u'"')) {
            // An older form kept the name JSON-encoded.
            const std::optional<Json> decoded = api::tryParseJson(*stored);
            if (decoded && decoded->is_string())
                return QString::fromStdString(decoded->get<std::string>());
            qCWarning(lcPrefs).noquote() << "Stored" << key << "looks quoted but is no JSON text; kept as it is";
        }
        return stored;
    } catch (const std::exception &e) {
        qCWarning(lcPrefs).noquote() << "Failed to read" << key << ':' << logTextOf(e);
        return std::nullopt;
    }
}

QCoro::Task<bool> UserPreferences::saveLastUsername(QString name)
{
    auto save = saveRemembered(kLastUsernameKey.toString(), std::move(name), false);
    co_return co_await save;
}

QCoro::Task<std::optional<QString>> UserPreferences::getLastUsername()
{
    co_return readRemembered(kLastUsernameKey.toString());
}

QCoro::Task<bool> UserPreferences::saveEmail(QString address)
{
    auto save = saveRemembered(kSavedEmailKey.toString(), std::move(address), true);
    co_return co_await save;
}

QCoro::Task<std::optional<QString>> UserPreferences::getSavedEmail()
{
    co_return readRemembered(kSavedEmailKey.toString());
}

QCoro::Task<bool> UserPreferences::saveCredentials(QString username, QString password)
{
    // Run as one task, so an exception from any of the three writes is logged here once and then
    // rethrown. After a false result, the writes that were kept stay stored.
    auto writes = writeCredentials(m_store, m_secureStore, std::move(username), std::move(password));
    const Outcome<bool> allKept = co_await attempt(std::move(writes));
    if (!allKept) {
        qCWarning(lcPrefs).noquote() << "保存用戶憑證失敗:" << allKept.describeForLog();
        allKept.rethrowIfFailed();
    }
    co_return *allKept;
}

std::optional<QString> UserPreferences::getSavedUsername() const
{
    return m_store.getString(kUsernameKey.toString());
}

QCoro::Task<std::optional<QString>> UserPreferences::getSavedPassword()
{
    auto reading = m_secureStore.read(kPasswordKey.toString());
    co_return co_await reading;
}

bool UserPreferences::getRememberMeStatus() const
{
    return m_store.getBool(kRememberMeKey.toString()).value_or(false);
}

// ---- other --------------------------------------------------------------------------------------

QCoro::Task<bool> UserPreferences::isWebPushEnabled()
{
    co_return m_store.getBool(kWebPushEnabledKey.toString()).value_or(true);
}

void UserPreferences::updateCartItemCount(int count)
{
    // Negative counts are taken as 0, so with 0 shown a count of -2 sends no signal.
    const int value = std::max(count, 0);
    if (value == m_cartItemCount)
        return;
    m_cartItemCount = value;
    Q_EMIT changed();
}

void UserPreferences::setSessionUnreadTotal(int total, bool settled)
{
    const int before = totalUnreadCount();
    m_sessionUnreadTotal = total;
    m_sessionsSettled = settled;
    // The part held by the account figure cannot exceed the live messages: with 2 held and a new
    // total of 1, it becomes 1. Once settled, the account figure is out of the sum and nothing is
    // held.
    m_liveInAccount = settled ? 0 : std::clamp(m_liveInAccount, 0, std::max(0, total));
    if (totalUnreadCount() != before)
        Q_EMIT changed();
}

void UserPreferences::takeAccountUnreadCount(int count)
{
    if (!m_sessionsSettled) {
        // The account was read after those live messages came: as many as its figure rose by are in it.
        const int rise = std::max(0, count - m_accountUnreadCount);
        // Live messages not yet matched to the account figure. With a figure of 5 and 3 live ones
        // the total is 8; a new figure of 7 rose by 2, so 2 are held and the total stays 7 + 1 =
        // 8. A fall in the figure matches none.
        const int live = std::max(0, m_sessionUnreadTotal - m_liveInAccount);
        m_liveInAccount += std::min(rise, live);
    }
    // Stored while settled too, so the figure is current if the sessions become unsettled again.
    m_accountUnreadCount = count;
}

} // namespace porlu::core
