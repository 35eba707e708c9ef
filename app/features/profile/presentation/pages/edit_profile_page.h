#pragma once

#include "core/ui_kit/page_load.h"
#include "porlu/api/model/login_bindings_response.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class AppTextField;
class AuthService;
} // namespace porlu::core

namespace porlu::features::profile {

// Edits the display name, the phone number and the avatar; shows the account's e-mail address (read-only)
// and whether it can sign in with an e-mail code.
class EditProfilePage : public QWidget
{
    Q_OBJECT

public:
    EditProfilePage(core::AuthService &auth, core::AppRouter &router, QWidget *parent = nullptr);

    QCoro::Task<> loadProfile();
    QCoro::Task<> loadBindings();
    QCoro::Task<> saveProfile();
    QCoro::Task<> selectAvatar();

    bool isLoading() const { return m_isLoading; }
    bool isLoadingBindings() const { return m_isLoadingBindings; }
    const std::optional<QString> &avatarUrl() const { return m_avatarUrl; }
    core::AppTextField *nameField() const { return m_name; }
    core::AppTextField *phoneField() const { return m_phone; }
    QString emailText() const { return m_email; }

private:
    void setLoading(bool loading);
    void renderAvatar();
    void renderEmail();

    core::AuthService &m_auth;
    core::AppRouter &m_router;
    core::AppTextField *m_name = nullptr;
    core::AppTextField *m_phone = nullptr;
    QString m_email;
    std::optional<QString> m_avatarUrl;
    // Whether a profile ever arrived: until then the avatar is unknown and is sent as null.
    bool m_profileKnown = false;
    bool m_isLoading = false;
    std::optional<api::LoginBindingsResponse> m_loginBindings;
    bool m_isLoadingBindings = false;
    QStackedLayout *m_stack = nullptr;
    QPushButton *m_avatarButton = nullptr;
    QPointer<QWidget> m_avatarImage;
    QVBoxLayout *m_emailBox = nullptr;
    QPointer<QWidget> m_emailContent;
    core::PageLoad m_load;               // the profile
    core::CoroutineScope m_bindingsLoad; // the login bindings, loaded beside it
    core::CoroutineScope m_actions;      // saving, choosing an avatar
};

} // namespace porlu::features::profile
