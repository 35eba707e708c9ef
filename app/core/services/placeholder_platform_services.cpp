/*
 * Answers passkey, wallet and web-app install requests on a platform that has no browser for them.
 * The factories hand out stubs: the passkey stub throws a typed exception, and the wallet stub
 * reports that it is unavailable. WalletLoginHandshake::run refuses in the same way, while its
 * static readers do real work, taking single fields out of a JSON answer and giving no value when
 * the type does not fit. PwaInstallService only records that it was initialized.
 */
#include "core/services/placeholder_platform_services.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace porlu::core {

namespace {
Q_LOGGING_CATEGORY(lcPwaInstall, "PwaInstallService")

const QString kPasskeyUnsupported = QStringLiteral("Passkey is only supported in a compatible browser.");
const QString kWalletUnsupported = QStringLiteral("Web3 wallet login is only available in a web browser.");

class StubPasskeyAuthService final : public PasskeyAuthService
{
public:
    QCoro::Task<nlohmann::ordered_json> registerPasskey(nlohmann::ordered_json) override
    {
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the caller
        // when the task is awaited, not at the call itself.
        throw PasskeyAuthException(PasskeyAuthErrorKind::unsupported, kPasskeyUnsupported);
        // Never reached, but a co_return in the body is what makes this function a coroutine;
        // without it the throw would leave the call directly.
        co_return nlohmann::ordered_json();
    }

    QCoro::Task<nlohmann::ordered_json> authenticate(nlohmann::ordered_json) override
    {
        throw PasskeyAuthException(PasskeyAuthErrorKind::unsupported, kPasskeyUnsupported);
        co_return nlohmann::ordered_json();
    }
};

class StubWalletConnectService final : public WalletConnectService
{
public:
    bool isAvailable() const override { return false; }
};
} // namespace

QString passkeyAuthErrorKindText(PasskeyAuthErrorKind kind)
{
    switch (kind) {
    case PasskeyAuthErrorKind::unsupported: return QStringLiteral("PasskeyAuthErrorKind.unsupported");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return QStringLiteral("PasskeyAuthErrorKind.unknown");
}

// m_what is built by toString(), which reads the kind and the message, so both must be declared
// before it in the class. Storing the text lets what() return a pointer that stays valid as long
// as the exception does.
PasskeyAuthException::PasskeyAuthException(PasskeyAuthErrorKind kind, QString message)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_what(toString().toStdString())
{}

QString PasskeyAuthException::toString() const
{
    return QStringLiteral("PasskeyAuthException(") + passkeyAuthErrorKindText(m_kind) + QStringLiteral("): ")
           + m_message;
}

QString walletConnectErrorKindText(WalletConnectErrorKind kind)
{
    switch (kind) {
    case WalletConnectErrorKind::unsupportedPlatform:
        return QStringLiteral("WalletConnectErrorKind.unsupportedPlatform");
    }
    return QStringLiteral("WalletConnectErrorKind.unknown");
}

// Depends on the same member order as PasskeyAuthException: m_what comes last because toString()
// reads the other two.
WalletConnectException::WalletConnectException(WalletConnectErrorKind kind, QString message)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_what(toString().toStdString())
{}

QString WalletConnectException::toString() const
{
    return QStringLiteral("WalletConnectException(") + walletConnectErrorKindText(m_kind) + QStringLiteral("): ")
           + m_message;
}

// Each call makes a new object that the caller owns.
std::unique_ptr<PasskeyAuthService> createPasskeyAuthService()
{
    return std::make_unique<StubPasskeyAuthService>();
}

std::unique_ptr<WalletConnectService> createWalletConnectService()
{
    return std::make_unique<StubWalletConnectService>();
}

// Keeps a reference and a plain pointer without taking ownership, so the wallet service must
// outlive this object.
WalletLoginHandshake::WalletLoginHandshake(WalletConnectService &walletConnectService,
                                           api::WalletConnectApi *walletConnectApi)
    : m_walletConnectService(walletConnectService)
    , m_walletConnectApi(walletConnectApi)
{}

QCoro::Task<nlohmann::ordered_json> WalletLoginHandshake::run()
{
    // Uses neither the wallet service nor the API; as with the passkey stub, the refusal appears
    // when the task is awaited.
    throw WalletConnectException(WalletConnectErrorKind::unsupportedPlatform, kWalletUnsupported);
    co_return nlohmann::ordered_json();
}

// Nothing is converted: a number under the key gives no value, while an empty text is returned as
// an empty string.
std::optional<QString> WalletLoginHandshake::readString(const nlohmann::ordered_json &map, const std::string &key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<std::int64_t> WalletLoginHandshake::readInt(const nlohmann::ordered_json &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find("userId");
    if (it == map.end())
        return std::nullopt;
    // Must come before the is_number_integer check, which is also true for unsigned numbers.
    // Otherwise 9223372036854775808, one above the largest id, would be read as a signed value and
    // come out wrong.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt; // beyond the range of an id
        return std::int64_t(value);
    }
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float()) {
        // Truncated before the range check: 42.9 gives 42 and -42.9 gives -42. The upper bound is
        // exclusive because the largest 64-bit integer has no exact double, whereas the next
        // value, 2^63, does.
        const double value = std::trunc(it->get<double>());
        // NaN, infinities and values beyond 64 bits have no integer form.
        if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (it->is_string()) {
        bool ok = false;
        // Reads the whole trimmed text as decimal: " 42 " gives 42, while "42.5", an empty text or
        // a number beyond 64 bits clears ok.
        const qlonglong value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? std::optional<std::int64_t>(value) : std::nullopt;
    }
    // Booleans, null, arrays and objects end up here.
    return std::nullopt;
}

// An empty object still counts as a map; null or another type gives no value.
std::optional<nlohmann::ordered_json> WalletLoginHandshake::readMap(const nlohmann::ordered_json &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find("userInfo");
    if (it == map.end() || !it->is_object())
        return std::nullopt;
    return nlohmann::ordered_json(*it); // JSON keys are text already: a copy is the new map
}

// Created on the first call and shared by later ones, so the initialized flag lasts for the life
// of the process.
PwaInstallService &PwaInstallService::instance()
{
    static PwaInstallService service;
    return service;
}

QCoro::Task<void> PwaInstallService::initialize()
{
    qCInfo(lcPwaInstall) << "[PWA] Non-web platform: PWA install service skipped";
    // Set without checking its earlier value, so a repeated call would only log the line again.
    m_initialized = true;
    co_return;
}

} // namespace porlu::core
