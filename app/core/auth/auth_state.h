#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace porlu::core {

// Whether a user is signed in, with the user's id, role and access token. Only the unified
// authentication manager writes it; `changed` follows every write.
class AuthState : public QObject
{
    Q_OBJECT

public:
    explicit AuthState(QObject *parent = nullptr);

    bool isAuthenticated() const { return m_isAuthenticated; }
    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QString> &userId() const { return m_userId; }
    const std::optional<QString> &userRole() const { return m_userRole; }

    void login(QString token, QString userId, QString userRole);
    void logout();

Q_SIGNALS:
    void changed();

private:
    bool m_isAuthenticated = false;
    std::optional<QString> m_token;
    std::optional<QString> m_userId;
    std::optional<QString> m_userRole;
};

} // namespace porlu::core
