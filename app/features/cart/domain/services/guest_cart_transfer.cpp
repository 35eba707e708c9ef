/*
 * Sends the lines kept on the device to the account's cart, one request at a time, and remembers
 * the ids of those the server accepted. Only these are then deleted from the device, in a single
 * change. Failures of the cart calls are logged rather than passed on, so the caller learns just
 * how many lines moved.
 */
#include "features/cart/domain/services/guest_cart_transfer.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "features/cart/domain/services/guest_cart_service.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/model/cart_item_create_param.h"

#include <QSet>

namespace porlu::features::cart {

using namespace core;

GuestCartTransfer::GuestCartTransfer(GuestCartService &guestCart, api::DefaultApi &cartApi,
                                     UserPreferences &preferences, IAuthService *auth)
    : m_guestCart(guestCart)
    , m_cartApi(cartApi)
    , m_preferences(preferences)
    , m_auth(auth)
{}

QCoro::Task<int> GuestCartTransfer::moveToAccountCart()
{
    Logger &log = LoggerConfig::getLogger(u"GuestCartTransfer"_qs);
    const std::optional<QString> token = m_preferences.getTokenSync();
    if (!token || token->trimmed().isEmpty())
        co_return 0;
    auto items = co_await attempt(m_guestCart.getItems());
    if (!items) {
        log.warning(u"Cannot read the guest cart: "_qs + items.describeForLog());
        co_return 0;
    }
    QSet<qint64> moved;
    for (const api::CartItemResponse &item : std::as_const(*items)) {
        // The later removal goes by id, so a line without one could not be taken off the device
        // once the server had it; it is not sent at all.
        if (!item.productId || !item.id || item.quantity.value_or(0) <= 0)
            continue;
        api::CartItemCreateParam param;
        param.productId = *item.productId;
        param.quantity = *item.quantity;
        param.sku = item.sku;
        const auto added = co_await attempt(m_cartApi.addToCart(std::move(param)));
        if (added)
            moved.insert(*item.id);
        else
            log.warning(u"A guest cart line stays on the device: "_qs + added.describeForLog());
    }
    if (moved.isEmpty())
        co_return 0;
    // Once after the loop, because each removal rewrites the whole stored list. With three lines
    // of which the second is refused, `moved` holds two ids and the result is 2.
    const auto removed = co_await attempt(m_guestCart.removeItems(moved));
    if (!removed)
        log.warning(u"Cannot remove the moved lines from the guest cart: "_qs + removed.describeForLog());
    // The account's own count comes with its refreshed record.
    if (m_auth)
        co_await attempt(m_auth->refreshUserInfo());
    co_return int(moved.size());
}

} // namespace porlu::features::cart
