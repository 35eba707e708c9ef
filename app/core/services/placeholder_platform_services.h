#pragma once

#include <QCoroTask>

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace porlu::api {
class WalletConnectApi;
}

namespace porlu::core {

// Passkeys, Web3 wallets and home-screen installs need a web browser. The desktop client keeps their
// interfaces so the sign-in and download pages work unchanged, and answers with fixed, typed refusals.

enum class PasskeyAuthErrorKind {
    unsupported
};
QString passkeyAuthErrorKindText(PasskeyAuthErrorKind kind); // "PasskeyAuthErrorKind.unsupported"

class PasskeyAuthException : public std::exception
{
public:
    PasskeyAuthException(PasskeyAuthErrorKind kind, QString message);
    PasskeyAuthErrorKind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // "PasskeyAuthException(PasskeyAuthErrorKind.<kind>): <message>"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    PasskeyAuthErrorKind m_kind;
    QString m_message;
    std::string m_what;
};

enum class WalletConnectErrorKind {
    unsupportedPlatform
};
QString walletConnectErrorKindText(WalletConnectErrorKind kind); // "WalletConnectErrorKind.unsupportedPlatform"

class WalletConnectException : public std::exception
{
public:
    WalletConnectException(WalletConnectErrorKind kind, QString message);
    WalletConnectErrorKind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // "WalletConnectException(WalletConnectErrorKind.<kind>): <message>"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    WalletConnectErrorKind m_kind;
    QString m_message;
    std::string m_what;
};

// The passkey ceremonies. The authentication service fetches the options from the server first and
// hands them here; the answer is the credential to send back.
class PasskeyAuthService
{
public:
    virtual ~PasskeyAuthService() = default;
    virtual QCoro::Task<nlohmann::ordered_json> registerPasskey(nlohmann::ordered_json creationOptions) = 0;
    virtual QCoro::Task<nlohmann::ordered_json> authenticate(nlohmann::ordered_json requestOptions) = 0;
};

class WalletConnectService
{
public:
    virtual ~WalletConnectService() = default;
    // Whether a wallet is at hand to sign with.
    virtual bool isAvailable() const = 0;
};

// The desktop placeholders: every passkey ceremony fails with `unsupported`; no wallet is offered.
std::unique_ptr<PasskeyAuthService> createPasskeyAuthService();
std::unique_ptr<WalletConnectService> createWalletConnectService();

// The wallet sign-in's exchange with a browser wallet and the server, and the readers of its answer.
class WalletLoginHandshake
{
public:
    WalletLoginHandshake(WalletConnectService &walletConnectService, api::WalletConnectApi *walletConnectApi);

    // Fails at once with `unsupportedPlatform`; nothing is sent to the server.
    QCoro::Task<nlohmann::ordered_json> run();

    // The value under `key` when it is text.
    static std::optional<QString> readString(const nlohmann::ordered_json &map, const std::string &key);
    // "userId": an integer as is, another number truncated toward zero, a text of an integer parsed.
    static std::optional<std::int64_t> readInt(const nlohmann::ordered_json &map);
    // "userInfo" as a new map when it is one.
    static std::optional<nlohmann::ordered_json> readMap(const nlohmann::ordered_json &map);

private:
    WalletConnectService &m_walletConnectService;
    api::WalletConnectApi *m_walletConnectApi;
};

// Installing the client as a home-screen web app: nothing to do outside a browser.
class PwaInstallService
{
public:
    static PwaInstallService &instance();

    // Callers call this only while `isInitialized()` is false.
    QCoro::Task<void> initialize();
    bool isInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

} // namespace porlu::core
