#pragma once

#include "core/ui_kit/kit_services.h"

#include <QCoroTask>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {
class IAuthService;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::cart {

class GuestCartService;

// Moves the signed-out cart into the account's cart once a sign-in has stored its token: each line goes to
// the server as its product, SKU and quantity, in cart order; a line the server takes leaves the device,
// a refused one stays there for the buyer to see. Nothing is sent without a stored token.
class GuestCartTransfer final : public core::IGuestCartTransfer
{
public:
    GuestCartTransfer(GuestCartService &guestCart, api::DefaultApi &cartApi, core::UserPreferences &preferences,
                      core::IAuthService *auth);

    QCoro::Task<int> moveToAccountCart() override;

private:
    GuestCartService &m_guestCart;
    api::DefaultApi &m_cartApi;
    core::UserPreferences &m_preferences;
    core::IAuthService *m_auth;
};

} // namespace porlu::features::cart
