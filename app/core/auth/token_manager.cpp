/*
 * Keeps the access and refresh token in step across the preference store, the refresh service and
 * the Authorization header of the API clients. Setting and clearing touch the stores first and the
 * headers last; a store failure is logged and thrown on, while a header failure is just logged.
 * Reading checks the stored token against the stored user id, then offers it to the refresh
 * service, and a changed token is written back to the store and the headers.
 */
#include "core/auth/token_manager.h"

#include "core/async/attempt.h"
#include "core/error/unified_403_handler.h"
#include "core/services/jwt_token_service.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/errors.h"

namespace porlu::core {

namespace {

const QString kTokenAuthorizationHeader = QStringLiteral("Authorization");

// Accepts the text only if the whole of it is a base-10 number that fits 64 bits: "42" gives 42,
// while "42a" and an overflowing number give null. The null keeps a failure apart from a real 0,
// since toLongLong returns 0 for both.
std::optional<qint64> parseDecimal(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

TokenManager::TokenManager(ApiClientWalk apiClients, UserPreferences &preferences, TokenRefreshService &refreshService,
                           api::AuthApi &authApi)
    : m_apiClients(std::move(apiClients))
    , m_preferences(preferences)
    , m_refreshService(refreshService)
    , m_authApi(authApi)
    , m_log(LoggerConfig::getLogger(u"TokenManager"_qs))
{}

QCoro::Task<> TokenManager::setTokens(QString accessToken, std::optional<QString> refreshToken)
{
    m_log.info(u"🔑 Setting Token"_qs);
    // Storing comes first: if it throws, the error leaves through the rethrow below and the
    // clients keep the header they had.
    const auto stored = co_await attempt(storeTokens(accessToken, refreshToken));
    if (!stored) {
        m_log.severe(u"❌ Token設定失敗: "_qs + stored.describeForLog());
        stored.rethrowIfFailed();
    }
    setAllApiClientHeaders(accessToken);
    m_log.info(u"✅ Token設定到所有API客戶端"_qs);
    m_log.info(u"🎉 Token設定完成"_qs);
}

QCoro::Task<> TokenManager::storeTokens(QString accessToken, std::optional<QString> refreshToken)
{
    co_await m_preferences.setToken(accessToken);
    // Null leaves the stored refresh token and the refresh service as they were; just the access
    // token is replaced.
    if (refreshToken)
        co_await m_preferences.setRefreshToken(*refreshToken);
    m_log.info(u"✅ Token pair saved to the preference store (refresh token "_qs
               + (refreshToken ? u"present"_qs : u"absent"_qs) + u")"_qs);
    if (refreshToken) {
        co_await m_refreshService.setTokens(accessToken, *refreshToken);
        m_log.info(u"✅ Token set to Token refresh service"_qs);
    }
}

QCoro::Task<> TokenManager::clearTokens()
{
    m_log.info(u"🧹 清除Token"_qs);
    const auto removed = co_await attempt(removeTokens());
    if (!removed) {
        m_log.severe(u"❌ Token清除失敗: "_qs + removed.describeForLog());
        removed.rethrowIfFailed();
    }
    clearAllApiClientHeaders();
    m_log.info(u"✅ 所有API客戶端中的Authorization頭已清除"_qs);
    m_log.info(u"🎉 Token清除完成"_qs);
}

QCoro::Task<> TokenManager::removeTokens()
{
    // The steps run in this order and the first throw skips the rest; clearTokens then logs it and
    // leaves the headers in place.
    co_await m_preferences.clearToken();
    co_await m_preferences.clearRefreshToken();
    m_log.info(u"✅ Token pair removed from the preference store"_qs);
    co_await m_refreshService.clearTokens();
    m_log.info(u"✅ Token刷新服務中的Token已清除"_qs);
}

// Failures are caught on two levels. One client's failure goes to the second callback and the walk
// carries on; anything else that throws, such as the AuthApi step, ends in attemptNow and is
// logged. setTokens therefore still succeeds when a header could not be installed.
void TokenManager::setAllApiClientHeaders(const QString &token)
{
    const auto set = attemptNow([this, &token] {
        const QString value = u"Bearer "_qs + token;
        m_authApi.apiClient.addDefaultHeader(kTokenAuthorizationHeader, value);
        m_log.info(u"✅ AuthApi 認證頭已設定"_qs);
        Logger &log = m_log;
        m_apiClients(
            [&log, value](api::ApiClient &client, const QString &typeName) {
                client.addDefaultHeader(kTokenAuthorizationHeader, value);
                log.info(u"✅ "_qs + typeName + u" 認證頭已設定"_qs);
            },
            [&log](const QString &typeName, const std::exception_ptr &failure) {
                log.warning(u"⚠️ 設定 "_qs + typeName + u" 認證頭時出現問題: "_qs
                            + describeFailureForLog(failure));
            });
    });
    if (!set)
        m_log.warning(u"⚠️ 設定API客戶端認證頭時出現問題: "_qs + set.describeForLog());
}

void TokenManager::clearAllApiClientHeaders()
{
    const auto cleared = attemptNow([this] {
        m_authApi.apiClient.defaultHeaderMap().remove(kTokenAuthorizationHeader);
        m_log.info(u"✅ AuthApi 認證頭已清除"_qs);
        Logger &log = m_log;
        m_apiClients(
            [&log](api::ApiClient &client, const QString &typeName) {
                client.defaultHeaderMap().remove(kTokenAuthorizationHeader);
                log.info(u"✅ "_qs + typeName + u" 認證頭已清除"_qs);
            },
            [&log](const QString &typeName, const std::exception_ptr &failure) {
                log.warning(u"⚠️ 清除 "_qs + typeName + u" 認證頭時出現問題: "_qs
                            + describeFailureForLog(failure));
            });
    });
    if (!cleared)
        m_log.warning(u"⚠️ 清除API客戶端認證頭時出現問題: "_qs + cleared.describeForLog());
}

// Null stands both for no usable token and for an error inside the check; the error shows up just
// in the log.
QCoro::Task<std::optional<QString>> TokenManager::getValidToken()
{
    auto token = co_await attempt(checkedValidToken());
    if (token)
        co_return std::move(*token);
    m_log.severe(u"❌ 獲取有效Token失敗: "_qs + token.describeForLog());
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenManager::checkedValidToken()
{
    const std::optional<QString> token = co_await m_preferences.getToken();
    if (!token) {
        m_log.info(u"📭 未找到Token"_qs);
        co_return std::nullopt;
    }
    m_log.info(u"🔍 檢查Token有效性"_qs);
    const std::optional<qint64> storedId = co_await m_preferences.getUserId();
    // Without a stored user id there is nothing to compare, so the token goes straight to the
    // refresh step.
    if (storedId) {
        const std::optional<QString> tokenId = JwtTokenService::getUserIdFromToken(*token);
        if (!tokenId) {
            m_log.warning(u"⚠️ Token 中未找到使用者ID，跳過身份驗證"_qs);
            const QString unchanged = *token;
            co_return unchanged;
        }
        const QString stored = QString::number(*storedId);
        const bool same = co_await compareUserIds(stored, *tokenId);
        if (!same) {
            m_log.warning(u"⚠️ Token 用戶身份不匹配，清除緩存"_qs);
            m_log.warning(u"緩存用戶ID: "_qs + stored);
            m_log.warning(u"Token 用戶ID: "_qs + *tokenId);
            // Clearing comes before the handler, so the mismatched token is already out of the
            // stores when the handler runs. A handler failure is logged and does not alter the
            // result, which is null either way.
            co_await clearTokens();
            const auto handled =
                co_await attempt(UserIdentityMismatchHandler::handleIdentityMismatch(stored, *tokenId));
            if (!handled)
                m_log.severe(u"處理用戶身份不匹配時出錯: "_qs + handled.describeForLog());
            co_return std::nullopt;
        }
        m_log.info(u"✅ Token 用戶身份驗證通過"_qs);
    }
    const std::optional<QString> checked = co_await m_refreshService.checkAndRefreshTokenIfNeeded(*token);
    if (!checked) {
        m_log.warning(u"⚠️ Token刷新失敗"_qs);
        co_return std::nullopt;
    }
    // An unchanged text means no refresh took place. Only a new token has to be stored and put on
    // the clients.
    if (*checked == *token) {
        m_log.info(u"✅ Token仍然有效"_qs);
    } else {
        m_log.info(u"✅ Token已刷新"_qs);
        co_await m_preferences.setToken(*checked);
        setAllApiClientHeaders(*checked);
    }
    const QString result = *checked;
    co_return result;
}

// Tells whether a non-empty token is stored; expiry and user are not looked at here, unlike in
// getValidToken. A failed read counts as no token.
QCoro::Task<bool> TokenManager::hasToken()
{
    const auto token = co_await attempt(m_preferences.getToken());
    if (!token) {
        m_log.warning(u"⚠️ 檢查Token存在時出錯: "_qs + token.describeForLog());
        co_return false;
    }
    const bool present = *token && !(*token)->isEmpty();
    m_log.info(u"📊 Token存在檢查: "_qs + (present ? u"存在"_qs : u"不存在"_qs));
    co_return present;
}

// Ids are compared as text first, then as numbers: "42" matches "42" at once, "042" matches "42"
// through the value 42, and "42" differs from "43". A stored id that is not a number matches only
// as identical text.
QCoro::Task<bool> TokenManager::compareUserIds(QString storedUserId, QString tokenUserId)
{
    if (storedUserId == tokenUserId)
        co_return true;
    const std::optional<qint64> stored = parseDecimal(storedUserId);
    if (!stored)
        co_return false;
    const std::optional<qint64> fromToken = parseDecimal(tokenUserId);
    if (fromToken)
        co_return *stored == *fromToken;
    // The token names the user by user name: a plain password sign-in.
    bool confirmed = false;
    const auto read = co_await attempt(m_preferences.getUserInfo());
    if (!read)
        m_log.warning(u"⚠️ 透過使用者資訊驗證使用者身份時出錯: "_qs + read.describeForLog());
    const std::optional<nlohmann::ordered_json> info = read ? *read : std::nullopt;
    if (info && info->is_object() && info->contains("username") && (*info)["username"].is_string())
        confirmed = QString::fromStdString((*info)["username"].get<std::string>()) == tokenUserId;
    if (confirmed)
        m_log.info(u"ℹ️ 使用者身份驗證：快取的使用者ID ("_qs + storedUserId
                   + u") 與 Token 使用者名稱一致"_qs);
    else
        m_log.info(u"ℹ️ 使用者身份驗證：快取的使用者ID是數字 ("_qs + storedUserId
                   + u")，視為匹配（普通登入場景）"_qs);
    co_return true;
}

} // namespace porlu::core
