#include "features/product/presentation/pages/product_purchase_confirm_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/async/failure_words.h"
#include "core/auth/auth_interfaces.h"
#include "core/checkout/domain/checkout_error_message.h"
#include "core/checkout/domain/checkout_preview_warning_filter.h"
#include "core/checkout/domain/order_money.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/navigation/unified_tab_type.h"
#include "core/product/domain/product_price_helper.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/listing_price.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/outcome_unclear_dialog.h"
#include "features/product/presentation/widgets/purchase_confirm_sections.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/endpoint_support.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace porlu::features::product {

using core::CheckoutUserFacingException;
using core::DecimalAmount;

namespace {

constexpr int kRemarkMaxLength = 200;
constexpr int kRemarkMaxLines = 3;

core::TextStyleSpec look(qreal size, std::optional<int> weight, QColor colour)
{
    core::TextStyleSpec style;
    style.size = size;
    style.weight = weight;
    style.colour = colour;
    return style;
}

// Whether a preview holds back the order: its canCheckout when given, else a canSubmit of false.
bool previewBlocks(const api::CheckoutPreflightResponse &preview)
{
    if (preview.canCheckout)
        return !*preview.canCheckout;
    return preview.canSubmit.has_value() && !*preview.canSubmit;
}

// Where the in-progress label of the confirm button comes from: the wording of the admin pages in English
// and Thai, of the push settings in Chinese.
QString processingLabel()
{
    const auto &l = l10n::catalogue();
    return l.localeName().startsWith(u"zh"_qs) ? l.pushProcessing() : l.adminProcessing();
}

// Places the order; true when the server answered with the order it took. An answer without a body says
// nothing of the order, which may have been placed all the same.
QCoro::Task<bool> submitBuyNowOrder(api::MemberOrdersApi *orders, api::OrderSumbitParam param)
{
    const api::HttpResponse response = co_await orders->submitOrderWithHttpInfo(std::move(param));
    api::endpoint::throwOnError(response);
    co_return !api::endpoint::hasNoContent(response);
}

QCoro::Task<> openBuyerOrders(QPointer<core::AppRouter> router)
{
    QList<core::PageRouteInfo> home;
    home.append(core::UserHomeRoute(core::UnifiedTabType::orders));
    if (router)
        co_await router->replaceAll(std::move(home));
}

} // namespace

ProductPurchaseConfirmPage::ProductPurchaseConfirmPage(core::AppRouter &router, const api::Json &product,
                                                       QMap<QString, QString> selectedSku, qint64 quantity,
                                                       ProductPurchaseConfirmPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_checkout(this, services.auth, services.preferences)
    , m_logger(core::LoggerConfig::getLogger(u"ProductPurchaseConfirmPage"_qs))
    , m_selectedSku(std::move(selectedSku))
    , m_quantity(quantity)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"productPurchaseConfirmPage"_qs);
    setAttribute(Qt::WA_StyledBackground);
    const core::AppColorScheme &scheme = core::kitScheme(this);
    setStyleSheet(u"#productPurchaseConfirmPage { background: %1; }"_qs.arg(core::cssColor(scheme.surface)));
    // The recipient texts start empty; the profile or the stored choice fills them.
    m_checkout.recipientName.clear();
    m_checkout.recipientPhone.clear();
    m_checkout.deliveryAddress.clear();

    std::optional<QString> decodeError;
    try {
        m_product = api::Product::fromJson(product);
        if (!m_product)
            decodeError = l.unknownError();
    } catch (...) {
        m_logger.severe(u"The product does not decode"_qs, core::describeFailureForLog(std::current_exception()));
        decodeError = l.failedToLoadProduct();
    }

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    QToolButton *back = core::makeBackButton(this, l.back(), [this] { m_router.pop(); }, this);
    back->setObjectName(u"purchaseConfirmBackButton"_qs);
    m_layout->addWidget(
        core::AppBarBase::build(this, core::AppBarOptions{.titles = l.productCheckout(), .leading = back}));

    m_bodies = new QStackedWidget(this);
    m_bodies->setObjectName(u"purchaseConfirmBodies"_qs);
    m_loadingBody = buildPurchaseLoadingCards(m_bodies);
    m_bodies->addWidget(m_loadingBody);
    m_layout->addWidget(m_bodies, 1);

    if (decodeError) {
        m_logger.severe(u"The product of the purchase does not decode"_qs, *decodeError);
        m_isInitialized = true;
        m_errorMessage = decodeError;
        render();
        return;
    }
    render();
    m_actions.launch(initializePage(), u"ProductPurchaseConfirmPage.initializePage"_qs);
}

ProductPurchaseConfirmPage::~ProductPurchaseConfirmPage() = default;

// ---- state ----

QCoro::Task<> ProductPurchaseConfirmPage::initializePage()
{
    co_await m_actions.guard(m_checkout.loadRecipientData(m_product->pickupLatitude, m_product->pickupLongitude));
    if (m_checkout.deliveryAddress.isEmpty())
        m_checkout.deliveryAddress = l10n::catalogue().selectDeliveryAddress();
    // After the frame that shows the loading body.
    QTimer::singleShot(0, this, [this] {
        m_shipping.launch(initializeShippingOptions(false), u"ProductPurchaseConfirmPage.initializeShipping"_qs);
    });
}

QCoro::Task<> ProductPurchaseConfirmPage::initializeShippingOptions(bool forceRefresh)
{
    m_shipping.restart();
    if (!m_shippingService)
        m_shippingService.emplace(m_services.productsApi);
    auto outcome = co_await m_shipping.guard(
        core::attempt(m_shippingService->initializeShippingOptions(*m_product, forceRefresh)));
    if (!outcome) {
        m_logger.severe(u"Failed to initialize shipping options"_qs, outcome.describeForLog());
        const auto &l = l10n::catalogue();
        m_errorMessage = l.operationFailedWithError(
            core::ErrorDisplayHelper::getErrorMessage(outcome.failure(), l.deliveryOptionsInitializeFailed()));
        m_isInitialized = true;
        render();
        co_return;
    }
    updateStateFromShippingResult(*outcome);
}

void ProductPurchaseConfirmPage::updateStateFromShippingResult(const ShippingResult &result)
{
    if (result.productInUse && result.productInUse != m_product) {
        // The server's record after a refresh: its card, price and delivery offers are the ones shown now.
        m_product = result.productInUse;
        m_cachedSubtotal.reset();
        m_cachedShippingOptions.reset();
        rebuildProductCard();
    }
    if (!result.errorMessage) {
        // The option the Buy Now sheet priced the order with, by the one rule both use.
        ShippingResult priced = result;
        if (std::optional<api::ShippingAddressOption> option =
                core::buyNowDeliveryOption(*m_product, l10n::catalogue())) {
            priced.shippingFee = DecimalAmount::from(option->shippingFee);
            priced.selectedOption = std::move(option);
        }
        applyShippingChoice(priced);
    } else {
        m_errorMessage = result.errorMessage;
        m_shippingFee = result.shippingFee;
    }
    m_isInitialized = true;
    render();
    core::startDetached(startBackgroundPreview(), u"ProductPurchaseConfirmPage.preview"_qs);
}

void ProductPurchaseConfirmPage::applyShippingChoice(const ShippingResult &result)
{
    if (result.selectedOption != m_selectedShippingOption) {
        m_checkoutPreview.reset();
        dropRunningPreview();
    }
    m_selectedShippingOption = result.selectedOption;
    m_shippingFee = result.shippingFee;
    if (const auto &option = m_selectedShippingOption) {
        if (option->recipientName)
            m_checkout.recipientName = *option->recipientName;
        if (option->recipientPhone)
            m_checkout.recipientPhone = *option->recipientPhone;
        m_checkout.deliveryAddress = option->fullAddress.value_or(QString());
    } else {
        m_checkout.deliveryAddress = l10n::catalogue().selectDeliveryAddress();
    }
}

void ProductPurchaseConfirmPage::onShippingSelectionChanged(const api::ShippingAddressOption &option)
{
    m_logger.info(u"Shipping selection changed:"_qs);
    m_logger.info(u"  serviceType: "_qs + (option.serviceType ? option.serviceType->wireText() : u"null"_qs));
    m_logger.info(u"  shippingFee: "_qs + (option.shippingFee ? option.shippingFee->toString() : u"null"_qs));
    m_selectedShippingOption = option;
    m_shippingFee = DecimalAmount::from(option.shippingFee);
    m_checkoutPreview.reset();
    dropRunningPreview();
    if (option.recipientName)
        m_checkout.recipientName = *option.recipientName;
    if (option.recipientPhone)
        m_checkout.recipientPhone = *option.recipientPhone;
    if (option.fullAddress)
        m_checkout.deliveryAddress = *option.fullAddress;
    else
        m_checkout.deliveryAddress = l10n::catalogue().selectDeliveryAddress();
    m_logger.info(u"Shipping selection updated, shippingFee: "_qs + m_shippingFee.toString());
    renderContent();
    core::startDetached(startBackgroundPreview(), u"ProductPurchaseConfirmPage.preview"_qs);
}

QCoro::Task<> ProductPurchaseConfirmPage::refreshAddressesAndShipping()
{
    m_isLoading = true;
    clearCachedShippingOptions();
    renderContent();
    const auto &l = l10n::catalogue();
    auto refreshed = co_await m_actions.guard(core::attempt(initializeShippingOptions(true)));
    if (refreshed)
        m_checkout.showSuccess(l.deliveryAddressUpdated());
    else
        m_checkout.showOperationError(refreshed.failure(), l.refreshDeliveryAddress());
    m_isLoading = false;
    renderContent();
}

void ProductPurchaseConfirmPage::clearCachedShippingOptions()
{
    m_cachedShippingOptions.reset();
    m_logger.info(u"Cleared cached shipping option data"_qs);
}

core::ShippingOptionsMap ProductPurchaseConfirmPage::getProductShippingOptions()
{
    if (!m_cachedShippingOptions && m_product) {
        if (!m_shippingService)
            m_shippingService.emplace(m_services.productsApi);
        m_cachedShippingOptions = m_shippingService->convertShippingOptionsToMap(m_product->shippingOptions);
    }
    return m_cachedShippingOptions;
}

void ProductPurchaseConfirmPage::dropRunningPreview()
{
    m_preview.restart();
    m_isPreviewLoading = false;
}

QCoro::Task<> ProductPurchaseConfirmPage::startBackgroundPreview()
{
    co_await refreshCheckoutPreview(false);
}

QCoro::Task<std::optional<api::CheckoutPreflightResponse>> ProductPurchaseConfirmPage::refreshCheckoutPreview(
    bool requireSuccess)
{
    if (!m_selectedShippingOption || !m_selectedShippingOption->addressId)
        co_return std::nullopt;
    // Not awaited through the scope: a purchase goes on with the answer when the page closed meanwhile.
    QPointer<ProductPurchaseConfirmPage> self(this);
    m_preview.restart();
    const quint64 generation = m_preview.generation();
    m_isPreviewLoading = true;
    renderButton();
    api::MemberOrdersApi *orders = &m_services.ordersApi;
    auto outcome = co_await core::attempt(checkoutPreviewSafely(orders, buildOrderParam()));
    if (outcome) {
        if (self && m_preview.isCurrent(generation)) {
            m_checkoutPreview = *outcome;
            m_isPreviewLoading = false;
            renderContent();
        }
        co_return std::move(*outcome);
    }
    if (!self)
        co_return std::nullopt;
    if (m_preview.isCurrent(generation)) {
        m_isPreviewLoading = false;
        renderButton();
    }
    // A check that got no answer is told as such ("took too long"), not as a refused order.
    if (requireSuccess && core::isUnansweredFailure(outcome.failure()))
        std::rethrow_exception(outcome.failure());
    if (requireSuccess)
        throw core::CheckoutUserFacingException(
            core::checkoutErrorMessage(outcome.failure(), l10n::catalogue().checkoutPreviewFailed()));
    m_logger.warning(u"Checkout preview failed: "_qs + outcome.describeForLog());
    co_return std::nullopt;
}

QCoro::Task<api::CheckoutPreflightResponse> ProductPurchaseConfirmPage::checkoutPreviewSafely(
    api::MemberOrdersApi *ordersApi, api::OrderSumbitParam param)
{
    std::optional<api::CheckoutPreflightResponse> response = co_await ordersApi->checkoutPreview(std::move(param));
    if (!response)
        throw core::CheckoutUserFacingException(l10n::catalogue().checkoutPreviewNoContent());
    co_return std::move(*response);
}

QStringList ProductPurchaseConfirmPage::previewBlockingMessages(
    const std::optional<api::CheckoutPreflightResponse> &preview)
{
    QStringList messages;
    if (!preview)
        return messages;
    const auto &l = l10n::catalogue();
    if (previewBlocks(*preview)) {
        if (preview->blockingReasons.isEmpty())
            messages.append(l.checkoutPrePaymentCheckFailed());
        else
            messages.append(preview->blockingReasons);
    }
    if (preview->address && preview->address->deliveryEligible == std::optional<bool>(false)) {
        const std::optional<QString> &message = preview->address->buyerMessage;
        messages.append(message && !message->trimmed().isEmpty() ? *message
                                                                 : l.currentShippingMethodUnsupportedAddress());
    }
    return messages;
}

bool ProductPurchaseConfirmPage::validateCheckoutData()
{
    const auto &l = l10n::catalogue();
    if (!m_selectedShippingOption) {
        m_checkout.showError(l.pleaseSelectShippingMethod());
        return false;
    }
    if (!m_selectedShippingOption->addressId) {
        const std::optional<QString> &remark = m_selectedShippingOption->remark;
        m_checkout.showError(remark && !remark->isEmpty() ? *remark : l.currentShippingMethodUnsupportedAddress());
        return false;
    }
    return m_checkout.validateCheckoutData(QVariant(true));
}

QString ProductPurchaseConfirmPage::getSelectedSkuString() const
{
    return core::ProductSkuHelper::selectedOrDefaultSku(*m_product, m_selectedSku);
}

api::OrderSumbitParam ProductPurchaseConfirmPage::buildOrderParam() const
{
    if (!m_product || !m_selectedShippingOption || !m_selectedShippingOption->addressId)
        throw std::logic_error("No valid delivery address ID");
    api::OrderSumbitParam param;
    param.productId = m_product->id;
    param.quantity = m_quantity;
    param.selectedSku = getSelectedSkuString();
    param.addressId = m_selectedShippingOption->addressId;
    // Sent as typed, blanks and all; an empty field sends no remark rather than one the buyer never wrote.
    const QString remark = m_remark ? m_remark->text() : QString();
    if (!remark.isEmpty())
        param.remark = remark;
    return param;
}

QCoro::Task<> ProductPurchaseConfirmPage::confirmPurchase()
{
    if (m_outcomeUnclear || m_isLoading || m_isPreviewLoading || !validateCheckoutData())
        co_return;
    QPointer<ProductPurchaseConfirmPage> self(this);
    const auto &l = l10n::catalogue();
    // What outlives the page: the order still goes out when the page closes after its preview passed.
    api::MemberOrdersApi *orders = &m_services.ordersApi;
    core::IAuthService *auth = &m_services.auth;
    const core::Logger *log = &m_logger;
    m_isLoading = true;
    renderContent();
    const api::OrderSumbitParam param = buildOrderParam();
    auto preview = co_await core::attempt(refreshCheckoutPreview(true));
    if (!preview) {
        log->severe(u"Order submission failed"_qs, preview.describeForLog());
        if (self) {
            handlePurchaseError(preview.failure());
            m_isLoading = false;
            renderContent();
        }
        co_return;
    }
    // None only when the page closed and the preview failed: nothing passed, nothing is sent.
    if (!*preview)
        co_return;
    if (previewBlocks(**preview)) {
        if (self) {
            const QStringList messages = previewBlockingMessages(*preview);
            m_checkout.showError(messages.isEmpty() ? l.checkoutPrePaymentCheckFailed() : messages.first());
            m_isLoading = false;
            renderContent();
        }
        co_return;
    }
    auto submitted = co_await core::attempt(submitBuyNowOrder(orders, param));
    const bool unclear = submitted ? !*submitted : core::moneyRequestUnclear(submitted.failure());
    if (!submitted)
        log->severe(u"Order submission failed"_qs, submitted.describeForLog());
    if (submitted || unclear) // the server may have taken the product out of the cart: the badge re-reads it
        core::startDetached(auth->refreshUserInfo(), u"ProductPurchaseConfirmPage.refreshCartBadge"_qs);
    if (!self)
        co_return;
    m_isLoading = false;
    if (unclear) {
        handlePurchaseUnclear();
        co_return;
    }
    if (!submitted) {
        handlePurchaseError(submitted.failure());
        renderContent();
        co_return;
    }
    handlePurchaseSuccess();
}

void ProductPurchaseConfirmPage::onConfirmPressed()
{
    if (m_outcomeUnclear) {
        core::startDetached(openBuyerOrders(QPointer<core::AppRouter>(&m_router)),
                            u"ProductPurchaseConfirmPage.toOrders"_qs);
        return;
    }
    core::startDetached(confirmPurchase(), u"ProductPurchaseConfirmPage.confirm"_qs);
}

void ProductPurchaseConfirmPage::handlePurchaseUnclear()
{
    // The same order is not offered again: the button leads to the orders, where the buyer sees whether it was
    // placed, and the product is read again as the server now has it.
    m_outcomeUnclear = true;
    renderContent();
    QPointer<core::AppRouter> router(&m_router);
    core::showOutcomeUnclearDialog(this, core::orderOutcomeUnclearTexts(), [router] {
        core::startDetached(openBuyerOrders(router), u"ProductPurchaseConfirmPage.toOrdersAfterUnclear"_qs);
    });
    m_shipping.launch(initializeShippingOptions(true), u"ProductPurchaseConfirmPage.reloadAfterUnclear"_qs);
}

void ProductPurchaseConfirmPage::handlePurchaseSuccess()
{
    m_checkout.showSuccess(l10n::catalogue().orderSubmittedSuccessfully());
    m_router.pop();
}

void ProductPurchaseConfirmPage::handlePurchaseError(const std::exception_ptr &error)
{
    core::ErrorDisplayHelper::showError(this, error, l10n::catalogue().orderSubmissionFailed());
}

void ProductPurchaseConfirmPage::retry()
{
    m_errorMessage.reset();
    m_isInitialized = false;
    render();
    m_shipping.launch(initializeShippingOptions(true), u"ProductPurchaseConfirmPage.reload"_qs);
}

// ---- amounts ----

DecimalAmount ProductPurchaseConfirmPage::subtotal() const
{
    if (!m_cachedSubtotal)
        m_cachedSubtotal = m_product ? DecimalAmount::from(core::ProductPriceHelper::getUsdtPrice(*m_product))
                                           * DecimalAmount(m_quantity)
                                     : DecimalAmount();
    return *m_cachedSubtotal;
}

core::OrderMoney ProductPurchaseConfirmPage::money() const
{
    if (!m_product)
        return {};
    return core::buyNowMoney(*m_product, m_quantity, m_shippingFee, m_checkoutPreview);
}

DecimalAmount ProductPurchaseConfirmPage::displaySubtotal() const
{
    return money().lines();
}

DecimalAmount ProductPurchaseConfirmPage::displayShippingFee() const
{
    return money().shippingFee();
}

DecimalAmount ProductPurchaseConfirmPage::displayTotal() const
{
    return money().total();
}

QString ProductPurchaseConfirmPage::unitPriceText() const
{
    return m_product ? core::PurchaseMoneyFormatter::value(core::ProductPriceHelper::getUsdtPrice(*m_product))
                     : QString();
}

// ---- view ----

void ProductPurchaseConfirmPage::render()
{
    Body next = Body::content;
    if (!m_isInitialized)
        next = Body::loading;
    else if (m_errorMessage)
        next = Body::error;
    if (next == Body::error) {
        // A new panel for each failure: its message is part of how it is built.
        if (m_errorBody) {
            m_bodies->removeWidget(m_errorBody);
            m_errorBody->deleteLater();
        }
        m_errorBody = buildErrorBody();
        m_bodies->addWidget(m_errorBody);
        m_bodies->setCurrentWidget(m_errorBody);
    } else if (next == Body::loading) {
        m_bodies->setCurrentWidget(m_loadingBody);
    } else {
        if (!m_contentBody) {
            m_contentBody = buildContentBody();
            m_bodies->addWidget(m_contentBody);
        }
        m_bodies->setCurrentWidget(m_contentBody);
    }
    m_body = next;
    renderContent();
}

void ProductPurchaseConfirmPage::renderContent()
{
    if (!m_contentBody)
        return;
    m_scrollOrBusy->setCurrentIndex(m_isLoading ? 1 : 0);
    const core::ShippingOptionsMap map = getProductShippingOptions();
    if (!m_selectorGiven || map != m_givenMap || m_selectedShippingOption != m_givenOption) {
        m_selectorGiven = true;
        m_givenMap = map;
        m_givenOption = m_selectedShippingOption;
        m_selector->setInputs(core::ShippingSelector::Inputs{
            .selectedOption = m_selectedShippingOption,
            .onOptionSelected =
                [this](const api::ShippingAddressOption &option) { onShippingSelectionChanged(option); },
            .onAddressAdded =
                [this] {
                    m_actions.launch(refreshAddressesAndShipping(), u"ProductPurchaseConfirmPage.refreshAddresses"_qs);
                },
            .shippingOptionsMap = map,
        });
    }
    const QList<QString> warnings =
        m_checkoutPreview ? core::visibleCheckoutPreviewWarnings(m_checkoutPreview->warnings) : QList<QString>();
    const bool previewPriced = m_checkoutPreview && m_checkoutPreview->pricing && m_checkoutPreview->pricing->priceUsdt;
    m_summary->setAmounts(displaySubtotal(), displayShippingFee(), displayTotal(), warnings,
                          previewPriced || !m_product ? u"USDT"_qs : core::listingPriceCurrency(*m_product));
    renderButton();
}

void ProductPurchaseConfirmPage::renderButton()
{
    if (!m_confirmButton)
        return;
    const core::AppColorScheme &scheme = core::kitScheme(this);
    const bool busy = m_isLoading || m_isPreviewLoading;
    m_confirmButton->setEnabled(!busy);
    m_buttonSpinner->setVisible(busy);
    if (busy) {
        m_confirmButton->setIcon(QIcon());
        m_confirmButton->setText(processingLabel());
    } else if (m_outcomeUnclear) {
        m_confirmButton->setIcon(core::kitIcon(u"receipt_long"_qs, scheme.onPrimary, 20));
        m_confirmButton->setText(l10n::catalogue().checkoutViewMyOrders());
    } else {
        m_confirmButton->setIcon(core::kitIcon(u"shopping_cart_checkout"_qs, scheme.onPrimary, 20));
        m_confirmButton->setText(l10n::catalogue().confirmPurchaseWithAmount(
            core::PurchaseMoneyFormatter::amount(displayTotal(), u"USDT"_qs)));
    }
    m_confirmButton->setAccessibleName(m_confirmButton->text());
}

QWidget *ProductPurchaseConfirmPage::buildErrorBody()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *body = new QWidget(m_bodies);
    body->setObjectName(u"purchaseConfirmError"_qs);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    QList<QWidget *> actions;
    m_reloadButton = nullptr;
    // A product that does not decode cannot be loaded again from here.
    if (m_product) {
        m_reloadButton = core::makeFilledButton(l.reload(), body, u"refresh"_qs);
        m_reloadButton->setObjectName(u"purchaseConfirmReloadButton"_qs);
        connect(m_reloadButton, &QPushButton::clicked, this, &ProductPurchaseConfirmPage::retry);
        actions.append(m_reloadButton);
    }
    column->addStretch(1);
    column->addWidget(new core::FrontstageStatePanel(u"shopping_bag_outlined"_qs, l.loadFailed(),
                                                     m_errorMessage.value_or(l.unknownError()), scheme.error, nullptr,
                                                     actions, body),
                      0, Qt::AlignCenter);
    column->addStretch(1);
    return body;
}

QWidget *ProductPurchaseConfirmPage::buildBusyBody(QWidget *parent)
{
    auto *busy = new QWidget(parent);
    busy->setObjectName(u"purchaseConfirmBusy"_qs);
    auto *layout = new QVBoxLayout(busy);
    auto *spinner = new core::ProgressSpinner(36, 4, busy);
    spinner->setColor(core::kitScheme(this).primary);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return busy;
}

QWidget *ProductPurchaseConfirmPage::buildContentBody()
{
    auto *body = new QWidget(m_bodies);
    body->setObjectName(u"purchaseConfirmContent"_qs);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scrollOrBusy = new QStackedWidget(body);

    auto *scroll = new QScrollArea(m_scrollOrBusy);
    scroll->setObjectName(u"purchaseConfirmScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *sections = new QWidget(scroll);
    sections->setObjectName(u"purchaseConfirmSections"_qs);
    auto *layout = new QVBoxLayout(sections);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(16);
    m_productCardHolder = new QVBoxLayout;
    m_productCardHolder->setContentsMargins(16, 0, 16, 0);
    layout->addLayout(m_productCardHolder);
    rebuildProductCard();
    m_selector = new core::ShippingSelector(m_router, core::ShippingSelector::Inputs{}, sections);
    layout->addWidget(purchaseSectionCard(m_selector, u"purchaseShippingSection"_qs, sections));
    layout->addWidget(buildRemarkSection(sections));
    m_summary = new PurchaseOrderSummary(sections);
    layout->addWidget(purchaseSectionCard(m_summary, u"purchaseSummarySection"_qs, sections));
    layout->addStretch(1);
    scroll->setWidget(sections);
    m_scrollOrBusy->addWidget(scroll);
    m_scrollOrBusy->addWidget(buildBusyBody(m_scrollOrBusy));
    column->addWidget(m_scrollOrBusy, 1);
    column->addWidget(buildBottomBar(body));
    return body;
}

void ProductPurchaseConfirmPage::rebuildProductCard()
{
    if (!m_productCardHolder || !m_product)
        return;
    if (m_productCard) {
        m_productCardHolder->removeWidget(m_productCard);
        m_productCard->deleteLater();
    }
    const api::Product &product = *m_product;
    std::optional<QString> image;
    if (!product.imageUrls.isEmpty())
        image = *product.imageUrls.begin();
    m_productCard = core::ProductCheckoutComponents::buildProductCard(
        product.title, image, unitPriceText(), u"USDT"_qs, int(m_quantity),
        core::ProductSkuHelper::visibleBuyerSku(product, m_selectedSku), product.brand, this);
    // The card names every price USDT; a listing without a USDT price shows its own currency instead.
    if (auto *price = m_productCard->findChild<QLabel *>(u"checkoutPrice"_qs))
        price->setText(core::listingPriceText(core::ProductPriceHelper::getUsdtPrice(product), product));
    m_productCardHolder->addWidget(m_productCard);
}

QWidget *ProductPurchaseConfirmPage::buildRemarkSection(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new core::IconLabel(u"note_outlined"_qs, 20, scheme.primary, content));
    header->addWidget(core::makePlainLabel(l.orderRemark(), look(16, 600, scheme.onSurface), content));
    QLabel *tag = core::makePlainLabel(l.optional(), look(11, 500, scheme.onSurfaceVariant), content);
    tag->setObjectName(u"purchaseRemarkOptional"_qs);
    tag->setStyleSheet(u"QLabel { background: %1; border-radius: 4px; padding: 2px 6px; }"_qs.arg(
        core::cssColor(scheme.surfaceContainerHighest)));
    header->addWidget(tag);
    header->addStretch(1);
    column->addLayout(header);
    core::AppTextField::Options options;
    options.label = l.orderRemark();
    options.hint = l.orderRemarkHint();
    options.keyboardType = core::KeyboardType::multiline;
    options.maxLines = kRemarkMaxLines;
    options.maxLength = kRemarkMaxLength;
    m_remark = new core::AppTextField(options, content);
    m_remark->setObjectName(u"purchaseRemarkField"_qs);
    // The section's header names the field already.
    if (auto *label = m_remark->findChild<QLabel *>(u"appTextFieldLabel"_qs))
        label->hide();
    column->addWidget(m_remark);
    return purchaseSectionCard(content, u"purchaseRemarkSection"_qs, parent);
}

QWidget *ProductPurchaseConfirmPage::buildBottomBar(QWidget *parent)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"purchaseConfirmBottomBar"_qs);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(u"#purchaseConfirmBottomBar { background: %1; border-top: 1px solid %2; }"_qs.arg(
        core::cssColor(scheme.surface), core::cssColor(core::withOpacity(scheme.shadow, 0.12))));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    m_confirmButton = core::makeFilledButton(QString(), bar);
    m_confirmButton->setObjectName(u"purchaseConfirmButton"_qs);
    m_confirmButton->setMinimumHeight(48);
    auto *inside = new QHBoxLayout(m_confirmButton);
    inside->setContentsMargins(16, 0, 16, 0);
    auto *spinner = new core::ProgressSpinner(18, 2, m_confirmButton);
    spinner->setColor(scheme.onPrimary);
    m_buttonSpinner = spinner;
    inside->addWidget(spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    connect(m_confirmButton, &QPushButton::clicked, this, &ProductPurchaseConfirmPage::onConfirmPressed);
    row->addWidget(m_confirmButton, 1);
    return bar;
}

} // namespace porlu::features::product

#include "moc_product_purchase_confirm_page.cpp"
