#pragma once

#include "core/async/coroutine_scope.h"
#include "core/checkout/domain/order_money.h"
#include "core/utils/decimal_amount.h"
#include "core/widgets/shipping_selector.h"
#include "features/checkout/domain/cart_checkout_groups.h"
#include "features/checkout/domain/checkout_item_key.h"
#include "features/checkout/domain/checkout_preflight_blocking_messages.h"
#include "features/checkout/presentation/pages/checkout/buyer_info_field_spec.h"
#include "features/checkout/presentation/pages/checkout/checkout_order_group_view.h"

#include "porlu/api/model/cart_checkout_plan_param.h"
#include "porlu/api/model/cart_checkout_plan_response.h"
#include "porlu/api/model/cart_checkout_preflight_response.h"
#include "porlu/api/model/cart_checkout_submit_param.h"
#include "porlu/api/model/cart_checkout_submit_response.h"
#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/order_sumbit_param.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/shipping_address_option.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace porlu::api {
class MemberOrdersApi;
class ProductsApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class FrontstageCard;
class IAuthService;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::checkout {

class CheckoutBottomBar;
class DigitalTermsSection;

struct CheckoutPageServices {
    api::MemberOrdersApi &orders;
    api::ProductsApi &products;
    // Re-reads the account after an order, whose count the cart badge shows; none: no badge to refresh.
    core::IAuthService *auth = nullptr;
};

// The key of a shipping group's card: "checkoutShippingInfo_" and a hash of the group's id.
QString checkoutShippingCardKey(const QString &groupId);

// "/checkout": one store's cart lines. It asks the server for a checkout plan, offers a delivery choice per
// shipping group, collects the digital-service terms and says what still blocks payment. "Confirm payment"
// previews every line and every group the plan can submit, shows the server's blocking reasons in one dialog,
// or submits one cart checkout (one order per line when the plan came back empty) and leaves for the orders
// tab of the buyer home.
class CheckoutPage : public QWidget
{
    Q_OBJECT

public:
    // The lines that share one delivery choice.
    struct ShippingGroup {
        QString id;
        QList<CheckoutItem> items;
        std::optional<QString> sellerName;
        // The plan's group it was made from; none before a plan.
        std::optional<api::Group> planned;
        const CheckoutItem &primaryItem() const { return items.first(); }
        bool isShared() const { return items.size() > 1; }
        QString displaySellerName() const;
    };

    // What one pre-payment check found.
    struct PreviewBundle {
        CheckoutPreviews previews;
        std::optional<api::CartCheckoutPlanResponse> plan;
        QList<api::CartCheckoutPreflightResponse> cartPreviews;
        core::DecimalAmount planTotal;
        QSet<qint64> coveredProductIds;
    };

    CheckoutPage(core::AppRouter &router, CheckoutPageServices services, QList<api::CartItemResponse> items,
                 QWidget *parent = nullptr);
    ~CheckoutPage() override;

    // The lines as the route handed them over, each line that did not decode left out.
    static QList<api::CartItemResponse> decodeRouteItems(const QList<api::Json> &items);

    // State, for the page's sections and tests.
    const QList<CheckoutItem> &items() const { return m_items; }
    bool isPlacingOrder() const { return m_isPlacingOrder; }
    bool isLoadingPlan() const { return m_isLoadingPlan; }
    const std::optional<api::CartCheckoutPlanResponse> &checkoutPlan() const { return m_checkoutPlan; }
    const std::optional<QString> &planError() const { return m_planError; }
    const CheckoutPreviews &itemPreviews() const { return m_itemPreviews; }
    const QHash<QString, api::ShippingAddressOption> &selectedShippingOptions() const
    {
        return m_selectedShippingOptions;
    }
    const QHash<qint64, api::Product> &digitalProducts() const { return m_digitalProducts; }
    bool digitalLookupsDone() const { return m_digitalLookupsDone; }
    // What the order costs as the summary and the bottom bar show it: one shipping fee per shipping group.
    core::OrderMoney money() const;
    core::DecimalAmount shippingFee() const;
    // How many plan answers (or failures) the page has taken in.
    int appliedPlanCount() const { return m_appliedPlans; }
    CheckoutBottomBar *bottomBar() const { return m_bar; }
    QList<core::ShippingSelector *> shippingSelectors() const;

    core::DecimalAmount subtotal() const;
    core::DecimalAmount orderTotal() const;
    QList<core::OrderMoneyGroup> shippingGroupMoney() const;
    core::DecimalAmount displayTotal() const;
    bool hasDigitalItems() const { return !m_digitalProducts.isEmpty(); }
    QStringList collectCheckoutReadinessIssues() const;
    QList<ShippingGroup> buildShippingSelectionGroups() const;
    QList<CheckoutOrderGroupView> buildCheckoutOrderGroupViews() const;

    QCoro::Task<> placeOrder();
    void onShippingGroupChanged(const ShippingGroup &group, const api::ShippingAddressOption &option);

    static QString cartItemStoreKey(const api::CartItemResponse &item);
    static QStringList collectCheckoutPlanBlockingMessages(const std::optional<api::CartCheckoutPlanResponse> &plan);
    static QStringList collectCartPreviewBlockingMessages(const QList<api::CartCheckoutPreflightResponse> &previews);
    static QStringList cartCheckoutSuccessMessages(const api::CartCheckoutSubmitResponse &response);
    static QString checkoutSuccessMessage(const QStringList &labels);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> fetchDigitalProducts();
    QCoro::Task<> refreshCheckoutPlan();
    QCoro::Task<std::optional<api::CartCheckoutPlanResponse>> loadCheckoutPlan();
    // None when the page went away on the way.
    QCoro::Task<std::optional<PreviewBundle>> loadCheckoutPreviews();
    QCoro::Task<api::CheckoutPreflightResponse> checkoutPreviewSafely(api::OrderSumbitParam param);
    QCoro::Task<api::CartCheckoutPreflightResponse> cartCheckoutPreviewSafely(api::CartCheckoutParam param);

    api::CartCheckoutPlanParam buildCartCheckoutPlanParam() const;
    std::optional<qint64> firstSelectedAddressId() const;
    std::optional<qint64> addressIdOf(const CheckoutItem &line) const;
    std::optional<QString> buyerProvidedInfoJsonForProduct(qint64 productId) const;
    CartCheckoutDigitalItems digitalItemsOf(const QList<qint64> &productIds) const;
    QList<ShippingGroup> buildShippingSelectionGroupsFromPlan(const api::CartCheckoutPlanResponse &plan) const;
    QList<CheckoutItem> itemsForPlanGroup(const api::Group &group) const;
    QList<CartCheckoutGroup> buildSubmittableCartCheckoutGroupsFromPlan(
        const std::optional<api::CartCheckoutPlanResponse> &plan) const;
    api::OrderSumbitParam buildOrderSubmitParam(const CheckoutItem &line, std::optional<qint64> addressId) const;
    api::CartCheckoutParam buildCartCheckoutParam(const CartCheckoutGroup &group) const;
    api::CartCheckoutSubmitParam buildCartCheckoutSubmitParam(const QList<CartCheckoutGroup> &groups) const;
    bool checkoutItemsBelongToSingleStore() const;
    core::DecimalAmount localItemTotal(const CheckoutItem &line) const;
    core::DecimalAmount previewAmount(const CheckoutItem &line) const;
    QString titleOf(const CheckoutItem &line) const;

    void initializeShipping();
    void onAddressAdded();
    // The lines' delivery offers as the server has them now (a new address among them), then the choice and
    // the plan again.
    QCoro::Task<> reloadDeliveryOffers();
    void showCheckoutPreviewBlockDialog(const QStringList &messages);
    // After a submission the server may have carried out: says the order may have been placed and offers the
    // orders.
    void showOutcomeUnclearDialog();
    // The plan as the server has it after such a submission, and the page without the lines it bought.
    QCoro::Task<> reloadAfterUnclearSubmit();
    void dropLinesNoLongerInCart();
    void startFirstPlan();
    void closePage();
    void setPlacing(bool placing);

    void render();
    QWidget *buildEmptyState();
    QWidget *buildContent();
    void renderShippingCards();
    QWidget *buildShippingCard(const ShippingGroup &group, core::ShippingSelector **selector);
    core::ShippingSelector::Inputs selectorInputs(const ShippingGroup &group);
    void renderDigitalTerms();
    void renderSummary();

    core::AppRouter &m_router;
    CheckoutPageServices m_services;
    QList<CheckoutItem> m_items;

    bool m_isPlacingOrder = false;
    CheckoutPreviews m_itemPreviews;
    std::optional<api::CartCheckoutPlanResponse> m_checkoutPlan;
    bool m_isLoadingPlan = false;
    std::optional<QString> m_planError;
    core::DecimalAmount m_previewPlanTotal;
    QSet<qint64> m_previewCoveredProductIds;
    bool m_shippingInitialized = false;
    QHash<QString, api::ShippingAddressOption> m_selectedShippingOptions;
    QHash<QString, api::ShippingAddressOption> m_selectedAddresses;
    QHash<qint64, api::Product> m_digitalProducts;
    QList<qint64> m_digitalOrder; // the digital products in the order they were added
    QHash<qint64, QList<BuyerInfoFieldSpec>> m_buyerInfoSpecs;
    QHash<QString, QString> m_buyerInfoAnswers; // under buyerInfoAnswerKey
    QString m_buyerInfoJson;
    bool m_acceptedDataResidency = false;
    bool m_acceptedNoRefundAfterProof = false;

    // Only the newest plan request applies its answer.
    core::CoroutineScope m_plan;
    // The digital products' lookups, which end with the page.
    core::CoroutineScope m_digitalLoad;
    // The delivery offers read again after an address was added.
    core::CoroutineScope m_offersLoad;
    int m_appliedPlans = 0;
    bool m_firstPlanStarted = false;
    bool m_digitalLookupsDone = false;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    core::ProgressSpinner *m_loading = nullptr;
    QVBoxLayout *m_shippingLayout = nullptr;
    QVBoxLayout *m_termsLayout = nullptr;
    QVBoxLayout *m_summaryLayout = nullptr;
    QWidget *m_termsCard = nullptr;
    QWidget *m_summary = nullptr;
    QStringList m_shownGroupIds;
    QList<QWidget *> m_shippingCards;
    QList<QPointer<core::ShippingSelector>> m_selectors;
    bool m_termsShown = false;
    CheckoutBottomBar *m_bar = nullptr;
};

} // namespace porlu::features::checkout
