#pragma once

#include <QWidget>

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::home {

// A tab of an account (orders, wallet, profile) seen by a guest: what it needs and the sign-in, which opens
// over the home and comes back to it.
class GuestSignInTab : public QWidget
{
    Q_OBJECT

public:
    explicit GuestSignInTab(core::AppRouter &router, QWidget *parent = nullptr);
};

} // namespace porlu::features::home
