#pragma once

#include "porlu/api/model/user_info.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {
class AppRouter;
} // namespace porlu::core

namespace porlu::features::profile {

struct RoleContextAction {
    QString id; // also the entry's object name
    QString icon;
    QString title;
    QString subtitle;
    std::function<void(core::AppRouter &)> onTap;
};

struct RoleContextConfig {
    QString icon;
    QString title;
    QList<RoleContextAction> actions;
};

// The shortcuts of the shell's role: the seller's store settings, ratings and demand pool; the rider's
// history and registration; the buyer's favourites, demand pool, addresses and promo codes.
class ProfileRoleContextPanel : public QWidget
{
    Q_OBJECT

public:
    ProfileRoleContextPanel(api::UserInfoDefaultHomePageEnum shellRole, core::AppRouter &router,
                            QWidget *parent = nullptr);

    static RoleContextConfig configForRole(api::UserInfoDefaultHomePageEnum shellRole);
};

} // namespace porlu::features::profile
