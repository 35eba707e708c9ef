#pragma once

#include "core/async/completer.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/ui_kit/kit_services.h"

#include "porlu/api/json.h"
#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

namespace porlu::core {
class IKeyValueStore;
}

namespace porlu::features::cart {

// The preference store did not keep a change of the guest cart; what was stored before stays.
class GuestCartStorageException : public std::runtime_error
{
public:
    GuestCartStorageException();
};

// The cart of a buyer who is not signed in, kept on this device in the preference store as one JSON text
// per line. Lines are cart records like the server's, with negative ids so they never meet a server line.
// Nothing is held in memory: every operation starts from what is stored, so a second instance or a restart
// sees the same cart. Changes run one after another in the order they were started (each reads, changes
// and writes the whole list); reads may run at any time. A change the store does not keep fails with
// GuestCartStorageException, and a failure of the store itself passes to the caller unchanged.
class GuestCartService final : public core::IGuestCartService
{
public:
    static constexpr QStringView kStorageKey = u"guest_cart_items_v1";

    explicit GuestCartService(core::IKeyValueStore &store);

    // One more unit of the product with the chosen specifications: the line of the same product and SKU
    // text grows by one, else a new line is appended. Gives the lines after the change.
    QCoro::Task<QList<api::CartItemResponse>> addProduct(api::Product product,
                                                         std::optional<core::ProductSelection> selection);
    // The same for the kit's callers, which need only the completion.
    QCoro::Task<> addProduct(api::Product product, QMap<QString, QString> selection) override;
    // The first line with that id gets the quantity (at least 1); an unknown id writes nothing.
    QCoro::Task<QList<api::CartItemResponse>> updateQuantity(qint64 itemId, qint64 quantity);
    QCoro::Task<QList<api::CartItemResponse>> removeItem(qint64 itemId);
    QCoro::Task<QList<api::CartItemResponse>> removeItems(QSet<qint64> itemIds);
    // The stored lines in cart order; a stored text that does not read as a line is left out.
    QCoro::Task<QList<api::CartItemResponse>> getItems() const;
    // The sum of the quantities, a line without one counting 0.
    QCoro::Task<int> getItemCount() override;

    // The products whose lines are priced in another currency than USDT, which the cart can neither total
    // nor check out; each once, in cart order.
    static QList<qint64> productsPricedOutsideUsdt(const QList<api::CartItemResponse> &items);
    // Those lines take the listing's USDT price (by product id), as the server's cart charges it; other
    // lines stay. Writes only when a line changed. Gives the lines after the change.
    QCoro::Task<QList<api::CartItemResponse>> applyUsdtPrices(QHash<qint64, api::Number> prices);

private:
    // The place of one change in the queue: it waits for the change before it and, when it ends in any
    // way, lets the next one go.
    class ChangeTurn
    {
    public:
        explicit ChangeTurn(GuestCartService &service);
        ~ChangeTurn();
        ChangeTurn(const ChangeTurn &) = delete;
        ChangeTurn &operator=(const ChangeTurn &) = delete;
        QCoro::Task<bool> ready() const { return m_previous.value(); }

    private:
        core::Completer<bool> m_previous;
        core::Completer<bool> m_mine;
    };

    QList<api::CartItemResponse> readItems() const;
    QCoro::Task<> saveItems(QList<api::CartItemResponse> items);
    static api::Json encodeItem(const api::CartItemResponse &item);
    static std::optional<api::CartItemResponse> decodeItem(const QString &text);
    static api::OrderedMap<QString> stringMap(const api::Json &value);
    static api::CartItemResponse cartItemFromProduct(const api::Product &product,
                                                     const std::optional<core::ProductSelection> &selection,
                                                     const QString &sku);
    static api::CartItemResponse copyCartItem(const api::CartItemResponse &item, qint64 quantity);
    static bool pricedOutsideUsdt(const api::CartItemResponse &item);
    static void takeUsdtPrice(api::CartItemResponse &item, const api::Number &price);
    static qint64 guestItemId(qint64 productId, const QString &sku);
    static QString skuStringFor(const api::Product &product, const std::optional<core::ProductSelection> &selection);

    core::IKeyValueStore &m_store;
    core::Completer<bool> m_lastChange; // completed when the latest change has ended
};

} // namespace porlu::features::cart
