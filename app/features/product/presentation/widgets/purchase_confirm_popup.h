#pragma once

#include "core/product/domain/product_sku_helper.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/model/product.h"
#include "porlu/api/model/shipping_address_option.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace porlu::features::product {

// The prices the popup shows for a quantity, exact until they are shown.
struct PurchasePriceSummary {
    core::DecimalAmount unit;
    core::DecimalAmount subtotal;
    core::DecimalAmount shippingFee; // 0 when the product names none
    core::DecimalAmount total;
    bool showsShippingFee = false; // only a fee above 0 has its row
    // Buying now: the delivery method the buy-now page will use, when its fee is not the product's own (the
    // buyer has no address for the method of that fee); none otherwise.
    std::optional<api::ShippingAddressOption> pageMethod;
};

// The panel in which a buyer picks a product's SKU and, where asked, the quantity, sees the price summary and
// confirms: buy now inside the product page's purchase overlay, add to cart inside the quick-add sheets. It
// never closes itself and never calls the server: it hands the quantity and the selection to its host.
class PurchaseConfirmPopup : public QFrame
{
    Q_OBJECT

public:
    // The selection is the host's own copy.
    using ConfirmCallback = std::function<void(int quantity, core::ProductSelection selection)>;

    PurchaseConfirmPopup(api::Product product, bool isAddToCart, ConfirmCallback onConfirm,
                         std::optional<core::ProductSelection> initialSelectedSku = std::nullopt,
                         bool showQuantitySelector = true, bool autoSelectDefaultSku = true, QWidget *parent = nullptr);

    // Buying now, shipping is priced with the option the buy-now page will start with (one money model for
    // both); adding to the cart, with the product's own fee.
    static PurchasePriceSummary priceSummary(const api::Product &product, int quantity, bool buyNow = false);

    const api::Product &product() const { return m_product; }
    bool isAddToCart() const { return m_isAddToCart; }
    int quantity() const { return m_quantity; }
    const core::ProductSelection &selectedSku() const { return m_selectedSku; }
    const QMap<QString, QStringList> &skuSpecifications() const { return m_skuSpecifications; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initializeSkuSpecifications();
    void initializeDefaultSku();
    QString getLocalizedTitle() const;
    QString getLocalizedConfirmButtonText() const;
    QWidget *buildProductInfo();
    QWidget *buildSkuSelection();
    QWidget *buildQuantitySelection();
    QWidget *buildPriceSummary();
    QPushButton *buildConfirmButton();
    QToolButton *makeRoundButton(const QString &icon, const QString &tooltip, const QString &name);
    void selectChip(const QString &specification, const QString &value);
    void changeQuantity(int delta);
    void confirm();
    // Shows the state after a tap: chips, quantity and the summary.
    void refresh();

    api::Product m_product;
    bool m_isAddToCart;
    ConfirmCallback m_onConfirm;
    std::optional<core::ProductSelection> m_initialSelectedSku;
    bool m_showQuantitySelector;
    bool m_autoSelectDefaultSku;

    int m_quantity = 1;
    core::ProductSelection m_selectedSku;
    QMap<QString, QStringList> m_skuSpecifications;

    struct Chip {
        QString specification;
        QString value;
        QPushButton *button;
    };
    QList<Chip> m_chips;
    QToolButton *m_minus = nullptr;
    QLabel *m_quantityLabel = nullptr;
    QLabel *m_subtotal = nullptr;
    QWidget *m_shippingRow = nullptr;
    QLabel *m_shippingFee = nullptr;
    QLabel *m_shippingMethod = nullptr;
    QLabel *m_total = nullptr;
};

} // namespace porlu::features::product
