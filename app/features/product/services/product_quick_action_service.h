#pragma once

#include "core/product/domain/product_sku_helper.h"
#include "core/services/product/product_quick_actions.h"

#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace porlu::api {
class DefaultApi;
}
namespace porlu::core {
class IAuthService;
class IGuestCartService;
class UserPreferences;
} // namespace porlu::core
namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::product {

// Why a quick add was refused before anything was sent; the message is one of three fixed texts.
class ProductQuickActionException : public std::runtime_error
{
public:
    static constexpr QStringView kOutOfStock = u"Product is out of stock";
    static constexpr QStringView kSelectSkuFirst = u"Select product specifications first";
    static constexpr QStringView kInvalidSku = u"Invalid product specification";

    explicit ProductQuickActionException(QStringView message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Adds one unit of a product to the cart from a product card: the server cart when a token is stored,
// the guest cart on the device otherwise; and turns cart failures into the buyer's texts. Callers make
// their own over the services the area's registration gives them.
class ProductQuickActionService
{
public:
    struct Services {
        api::DefaultApi *cartApi = nullptr;
        core::UserPreferences *preferences = nullptr;
        core::IAuthService *auth = nullptr;
        // Looked up at a guest's add, so a signed-in buyer never creates the guest cart; null: there is none.
        std::function<core::IGuestCartService *()> guestCart;
    };

    explicit ProductQuickActionService(Services services);

    // Not a creator subscription, and in stock or allowed to go below it.
    static bool canQuickPurchase(const api::Product &product);
    QCoro::Task<bool> hasAuthToken() const;
    // The server's cart line, or none (a guest's add, or an empty answer). Refusals raise
    // ProductQuickActionException; failures of the server, the guest cart or the preferences pass unchanged.
    QCoro::Task<std::optional<api::CartItemResponse>> addOneToCart(
        api::Product product, std::optional<core::ProductSelection> selection = std::nullopt) const;

    // The buyer's text for a failure of a quick add; the first matching rule wins.
    static QString messageForError(const std::exception_ptr &error, const l10n::AppLocalizations &l);
    static QString localizedQuickActionException(const QString &message, const l10n::AppLocalizations &l);

private:
    static QString skuStringFor(const api::Product &product, const std::optional<core::ProductSelection> &selection);
    static QCoro::Task<bool> tokenStored(core::UserPreferences *preferences);

    Services m_services;
};

// The quick add as pages reach it. The services are asked for at each add, so a page that never adds needs no
// cart endpoint, and a missing one fails that add.
class ProductQuickActions final : public core::IProductQuickActions
{
public:
    explicit ProductQuickActions(std::function<ProductQuickActionService::Services()> services);

    bool canQuickPurchase(const api::Product &product) const override;
    QCoro::Task<std::optional<api::CartItemResponse>> addOneToCart(
        api::Product product, std::optional<core::ProductSelection> selection) const override;
    QString messageForError(const std::exception_ptr &error, const l10n::AppLocalizations &l) const override;

private:
    std::function<ProductQuickActionService::Services()> m_services;
};

} // namespace porlu::features::product
