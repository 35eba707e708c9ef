#include "core/auth/current_user_provider.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/error/unified_403_handler.h"

#include <QPointer>

namespace porlu::core {

CurrentUserProvider::CurrentUserProvider(IAuthService &auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    QPointer<CurrentUserProvider> self(this);
    setSignOutCleanUp(QStringLiteral("CurrentUserProvider"), [self] {
        if (self)
            self->forget();
    });
}

QCoro::Task<> CurrentUserProvider::refresh()
{
    return compute(false);
}

QCoro::Task<> CurrentUserProvider::compute(bool fromServer)
{
    m_load.restart();
    m_started = true;
    m_computing = true;
    m_readAgain = false; // this read starts after every change announced so far
    m_status = Status::Loading;
    const quint64 epoch = m_epoch;
    Q_EMIT changed();
    const auto profile = co_await m_load.guard(attempt(m_auth.getProfile(fromServer)));
    std::exception_ptr failure = profile.failure();
    std::optional<api::UserInfo> user = profile ? *profile : std::nullopt;
    if (failure && Unified403Handler::is403Error(failure)) {
        co_await m_load.guard(Unified403Handler::handle403Error(nullptr, false));
        failure = nullptr;
        user.reset();
    }
    // Forgotten meanwhile (a sign-out), or refused for a session already ended: nothing read for that session is
    // kept, its failure neither, so the next session's pages ask the server rather than show its outcome.
    if (epoch != m_epoch || (!profile && Unified403Handler::hasEndedSession())) {
        if (epoch == m_epoch) {
            m_settled = false;
            m_failed = false;
            m_value.reset();
            m_error = LogText();
            m_status = Status::Loading;
        }
        m_computing = false;
        m_started = false;
        Q_EMIT changed();
        co_return;
    }
    m_computing = false;
    m_settled = true;
    m_failed = static_cast<bool>(failure);
    if (failure) {
        m_status = Status::Error;
        m_error = describeFailureForLog(failure);
        m_value.reset();
    } else {
        m_status = Status::Data;
        m_error = LogText();
        m_value = user;
    }
    Q_EMIT changed();
    // Changes announced while this read ran may be newer than its answer: one more read covers them all.
    // From the server: the read just ended filled the cache with what may be older than those changes.
    if (m_readAgain && m_started) {
        m_readAgain = false;
        m_load.launch(compute(true), QStringLiteral("CurrentUserProvider.refresh"));
    }
}

void CurrentUserProvider::watch()
{
    // A failed read is not what a page opened later shows (the server may be back, the user signed in
    // again): it asks once more.
    if (m_started && !hasFailed())
        return;
    invalidate();
}

void CurrentUserProvider::invalidate()
{
    m_started = true;
    m_load.launch(refresh(), QStringLiteral("CurrentUserProvider.refresh"));
}

void CurrentUserProvider::invalidateCoalesced()
{
    if (m_computing) {
        // A flood of changes (live wallet events on several open pages) makes one more read, not one each.
        m_started = true;
        m_readAgain = true;
        return;
    }
    invalidate();
}

void CurrentUserProvider::forget()
{
    ++m_epoch;
    m_readAgain = false;
    m_started = false;
    m_settled = false;
    m_failed = false;
    m_value.reset();
    m_error = LogText();
    m_status = Status::Loading;
    Q_EMIT changed();
}

} // namespace porlu::core
