#pragma once

#include "core/checkout/domain/order_money.h"
#include "core/ui_kit/checkout_recipient.h"
#include "core/utils/decimal_amount.h"
#include "core/widgets/shipping_selector.h"
#include "features/product/services/shipping_service.h"

#include "porlu/api/json.h"
#include "porlu/api/model/checkout_preflight_response.h"
#include "porlu/api/model/order_sumbit_param.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/shipping_address_option.h"

#include <QCoroTask>

#include "core/async/coroutine_scope.h"
#include <QMap>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace porlu::api {
class MemberOrdersApi;
class ProductsApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class AppTextField;
class IAuthService;
class IKeyValueStore;
class Logger;
} // namespace porlu::core

namespace porlu::features::product {

class PurchaseOrderSummary;

struct ProductPurchaseConfirmPageServices {
    api::MemberOrdersApi &ordersApi;
    api::ProductsApi &productsApi;
    core::IAuthService &auth;
    core::IKeyValueStore &preferences;
};

// "/purchase-confirm": buy now for one product. The buyer picks a delivery option and address, may leave a
// remark, sees the order as the server prices it and places one order; it is sent only after a fresh
// preview that does not block it, and the page then returns to the product.
class ProductPurchaseConfirmPage : public QWidget
{
    Q_OBJECT

public:
    enum class Body {
        loading,
        error,
        content
    };

    // The product as wire JSON; one that does not decode shows the error body with the reason.
    ProductPurchaseConfirmPage(core::AppRouter &router, const api::Json &product, QMap<QString, QString> selectedSku,
                               qint64 quantity, ProductPurchaseConfirmPageServices services, QWidget *parent = nullptr);
    ~ProductPurchaseConfirmPage() override;

    // State, for the page's sections and tests.
    Body body() const { return m_body; }
    bool isInitialized() const { return m_isInitialized; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isLoading() const { return m_isLoading; }
    bool isPreviewLoading() const { return m_isPreviewLoading; }
    const std::optional<api::CheckoutPreflightResponse> &checkoutPreview() const { return m_checkoutPreview; }
    const std::optional<api::ShippingAddressOption> &selectedShippingOption() const { return m_selectedShippingOption; }
    const std::optional<api::Product> &product() const { return m_product; }
    const QString &recipientName() const { return m_checkout.recipientName; }
    const QString &recipientPhone() const { return m_checkout.recipientPhone; }
    const QString &deliveryAddress() const { return m_checkout.deliveryAddress; }

    // The order's money as the summary and the confirm button show it.
    core::OrderMoney money() const;
    core::DecimalAmount displaySubtotal() const;
    core::DecimalAmount displayShippingFee() const;
    core::DecimalAmount displayTotal() const;
    QString unitPriceText() const;

    // The shown parts.
    QPushButton *confirmButton() const { return m_confirmButton; }
    core::ShippingSelector *shippingSelector() const { return m_selector; }
    core::AppTextField *remarkField() const { return m_remark; }
    QPushButton *reloadButton() const { return m_reloadButton; }
    PurchaseOrderSummary *orderSummary() const { return m_summary; }

    // The request body of the preview and of the order; fails without an address id.
    api::OrderSumbitParam buildOrderParam() const;
    QString getSelectedSkuString() const;
    // Why a preview holds back payment, in order; empty for none.
    static QStringList previewBlockingMessages(const std::optional<api::CheckoutPreflightResponse> &preview);

    // The selector's two callbacks.
    void onShippingSelectionChanged(const api::ShippingAddressOption &option);
    QCoro::Task<> refreshAddressesAndShipping();
    // The confirm button.
    QCoro::Task<> confirmPurchase();
    // After an order whose outcome is open the button leads to the buyer's orders instead.
    bool outcomeUnclear() const { return m_outcomeUnclear; }

private:
    QCoro::Task<> initializePage();
    QCoro::Task<> initializeShippingOptions(bool forceRefresh = false);
    void updateStateFromShippingResult(const ShippingResult &result);
    // The chosen option of a result without error, with the recipient texts it carries.
    void applyShippingChoice(const ShippingResult &result);
    void clearCachedShippingOptions();
    core::ShippingOptionsMap getProductShippingOptions();
    QCoro::Task<std::optional<api::CheckoutPreflightResponse>> refreshCheckoutPreview(bool requireSuccess = false);
    QCoro::Task<> startBackgroundPreview();
    static QCoro::Task<api::CheckoutPreflightResponse> checkoutPreviewSafely(api::MemberOrdersApi *ordersApi,
                                                                             api::OrderSumbitParam param);
    bool validateCheckoutData();
    void handlePurchaseSuccess();
    void handlePurchaseError(const std::exception_ptr &error);
    void handlePurchaseUnclear();
    void onConfirmPressed();
    core::DecimalAmount subtotal() const;
    void retry();
    // A new option on screen: whatever preview is still running belongs to the option before.
    void dropRunningPreview();

    void render();
    void renderContent();
    void renderButton();
    QWidget *buildLoadingBody();
    QWidget *buildErrorBody();
    QWidget *buildBusyBody(QWidget *parent);
    QWidget *buildContentBody();
    QWidget *buildRemarkSection(QWidget *parent);
    QWidget *buildBottomBar(QWidget *parent);
    void rebuildProductCard();

    core::AppRouter &m_router;
    ProductPurchaseConfirmPageServices m_services;
    core::CheckoutRecipient m_checkout;
    const core::Logger &m_logger;
    std::optional<ShippingService> m_shippingService;

    std::optional<api::Product> m_product;
    QMap<QString, QString> m_selectedSku;
    qint64 m_quantity;

    bool m_isInitialized = false;
    std::optional<QString> m_errorMessage;
    bool m_isLoading = false;
    bool m_isPreviewLoading = false;
    bool m_outcomeUnclear = false;
    std::optional<api::CheckoutPreflightResponse> m_checkoutPreview;
    std::optional<api::ShippingAddressOption> m_selectedShippingOption;
    core::DecimalAmount m_shippingFee;
    core::ShippingOptionsMap m_cachedShippingOptions;
    mutable std::optional<core::DecimalAmount> m_cachedSubtotal;
    // Only the newest preview and the newest delivery-option load apply their answers.
    // Only the newest preview and the newest shipping load apply; the page's own steps end with it.
    core::CoroutineScope m_preview;
    core::CoroutineScope m_shipping;
    core::CoroutineScope m_actions;

    Body m_body = Body::loading;
    QVBoxLayout *m_layout = nullptr;
    QStackedWidget *m_bodies = nullptr;
    QWidget *m_loadingBody = nullptr;
    QWidget *m_errorBody = nullptr;
    QWidget *m_contentBody = nullptr;
    QPushButton *m_reloadButton = nullptr;
    QStackedWidget *m_scrollOrBusy = nullptr;
    QVBoxLayout *m_productCardHolder = nullptr;
    QWidget *m_productCard = nullptr;
    core::ShippingSelector *m_selector = nullptr;
    core::AppTextField *m_remark = nullptr;
    PurchaseOrderSummary *m_summary = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QWidget *m_buttonSpinner = nullptr;
    // What the selector was last given, so it is given new inputs only when they change.
    core::ShippingOptionsMap m_givenMap;
    std::optional<api::ShippingAddressOption> m_givenOption;
    bool m_selectorGiven = false;
};

} // namespace porlu::features::product
