#pragma once

#include "core/ui_kit/page_load.h"
#include "porlu/api/model/login_bindings_response.h"
#include "porlu/api/model/o_auth_binding_info.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QDialog;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class AuthService;
class IUrlLauncher;
class KitClock;
class OAuth2Service;
class TelegramVerificationCodeDialog;
class UnifiedAuthManager;
} // namespace porlu::core

namespace porlu::features::profile {

struct AccountBindingsServices {
    core::AuthService &auth;
    core::UnifiedAuthManager &unifiedAuth;
    core::OAuth2Service &oauth2;
    core::IUrlLauncher &urlLauncher;
    core::AppRouter &router;
    core::KitClock *clock = nullptr; // none: the system clock
};

// The bindings whose provider is a wallet ("WALLET_CONNECT" or "TRON"), in their order.
QList<api::OAuthBindingInfo> walletOAuthBindingsFrom(const QList<api::OAuthBindingInfo> &bindings);

// The sign-in methods of the account: the e-mail address (bind, verify), Google and the marketplace's
// Telegram bot (bind, unbind) and the wallets the server reports (unbind), under the recovery advisory.
class AccountBindingsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTelegramDialogDelayMs = 500;

    explicit AccountBindingsPage(AccountBindingsServices services, QWidget *parent = nullptr);

    QCoro::Task<> loadBindings();
    QCoro::Task<> loadProfile();
    QCoro::Task<> handleTelegramBotBind();
    QCoro::Task<> handleTelegramBotBindVerificationCode(QString code);
    QDialog *showGoogleOAuth2BindDialog();
    QDialog *showUnbindDialog(const QString &provider);
    core::TelegramVerificationCodeDialog *showTelegramVerificationCodeDialog();

    static QString walletBindingSubtitle(const api::OAuthBindingInfo &binding);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &profileEmail() const { return m_profileEmail; }
    bool hasTelegramLoginToken() const { return m_telegramLoginToken.has_value(); }
    core::TelegramVerificationCodeDialog *telegramDialog() const;

private:
    void rebuild();
    QWidget *buildContent();
    QWidget *buildEmailSection();
    QWidget *buildOAuthSection();
    QWidget *buildWalletSection();
    QWidget *buildSkeleton();
    void reload();

    AccountBindingsServices m_services;
    std::optional<api::LoginBindingsResponse> m_bindings;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_profileEmail;
    std::optional<QString> m_telegramLoginToken;
    QVBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_content;
    QPointer<core::TelegramVerificationCodeDialog> m_telegramDialog;
    core::PageLoad m_load;              // the bindings
    core::CoroutineScope m_profileLoad; // the e-mail of the profile, loaded beside them
    core::CoroutineScope m_actions;     // binding by Telegram
};

} // namespace porlu::features::profile
