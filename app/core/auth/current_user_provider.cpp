#include "core/auth/current_user_provider.h"

#include "core/auth/auth_errors.h"
#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/error/unified_403_handler.h"

#include <QPointer>

namespace porlu::core {

CurrentUserProvider::CurrentUserProvider(ServiceLocator &locator, QObject *parent)
    : QObject(parent)
    , m_locator(locator)
{
}

QCoro::Task<> CurrentUserProvider::refresh()
{
    const quint64 generation = ++m_generation;
    QPointer<CurrentUserProvider> self(this);
    m_status = Status::Loading;
    Q_EMIT changed();
    std::optional<api::UserInfo> user;
    std::exception_ptr failure;
    try {
        user = co_await m_locator.get<IAuthService>().getProfile(false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure && Unified403Handler::is403Error(failure)) {
        co_await Unified403Handler::handle403Error(nullptr, false);
        if (!self || generation != m_generation)
            co_return;
        failure = nullptr;
        user.reset();
    }
    if (failure) {
        m_status = Status::Error;
        m_error = authErrorText(failure);
        m_value.reset();
    } else {
        m_status = Status::Data;
        m_error.clear();
        m_value = user;
    }
    Q_EMIT changed();
}

CurrentUserProvider &currentUserProvider()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<CurrentUserProvider>())
        locator.registerLazySingleton<CurrentUserProvider>(
            [&locator] { return std::make_unique<CurrentUserProvider>(locator); });
    return locator.get<CurrentUserProvider>();
}

} // namespace porlu::core
