/*
 * Moves the session between signed in and signed out, writing all the fields before `changed` goes
 * out, so that a listener reads a complete state.
 */
#include "core/auth/auth_state.h"

namespace porlu::core {

AuthState::AuthState(QObject *parent)
    : QObject(parent)
{}

void AuthState::login(QString token, QString userId, QString userRole)
{
    m_token = std::move(token);
    m_userId = std::move(userId);
    m_userRole = std::move(userRole);
    m_isAuthenticated = true;
    Q_EMIT changed();
}

void AuthState::logout()
{
    m_token.reset();
    m_userId.reset();
    m_userRole.reset();
    m_isAuthenticated = false;
    Q_EMIT changed();
}

} // namespace porlu::core
