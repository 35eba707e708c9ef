#pragma once

#include "core/router/app_router.h"

#include <QObject>

namespace porlu::core {

class Logger;
class UserPreferences;

// Keeps administrators inside the administration console and everybody else out of it, by the stored
// role alone; a role that cannot be read keeps the console shut.
class AdminRouteGuard
    : public QObject
    , public AutoRouteGuard
{
    Q_OBJECT

public:
    static constexpr int kRedirectDelayMs = 50;

    // Without preferences every check fails: the user counts as no administrator.
    explicit AdminRouteGuard(UserPreferences *preferences);

    QCoro::Task<> onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &router) override;

    static bool isAdminRoute(const QString &routeName);
    static bool isSellerRoute(const QString &routeName);
    static const QStringList &adminRouteNames();

private:
    void redirectLater(AppRouter &router, QString path, QString success, QString failure);

    UserPreferences *m_preferences;
    Logger &m_log;
};

} // namespace porlu::core
