/*
 * Runs a checkout from the chosen cart lines to the placed orders. The constructor builds the
 * fixed frame, picks a delivery option per line and starts the digital product lookups; the first
 * plan is asked for once the page is shown. State lives in members keyed by line or product, and a
 * change to it is followed by render(), which brings the sections and the bar into line. A new
 * delivery choice throws away the plan and previews and asks for a plan again. Placing an order
 * checks readiness, loads previews and a fresh plan, stops on blocking messages and then submits.
 * Code that resumes after an await must allow for the page being gone.
 */
#include "features/checkout/presentation/pages/checkout_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/cart/domain/cart_summary_helpers.h"
#include "core/checkout/domain/checkout_error_message.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/navigation/unified_tab_type.h"
#include "core/product/domain/shipping_options_converter.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/cart_checkout_state_body.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/widgets/outcome_unclear_dialog.h"
#include "features/checkout/presentation/pages/checkout/checkout_bottom_bar.h"
#include "features/checkout/presentation/pages/checkout/checkout_order_summary.h"
#include "features/checkout/presentation/pages/checkout/checkout_product_item.h"
#include "features/checkout/presentation/pages/checkout/digital_terms_section.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace porlu::features::checkout {

namespace {

// The bar counts units, as the cart does: two of one product are two items.
int itemQuantity(const QList<CheckoutItem> &items)
{
    // Adding in 64 bits and capping at the end keeps large quantities from overflowing int. A
    // missing or negative quantity adds nothing: quantities 2, -1 and none give 2.
    qint64 units = 0;
    for (const CheckoutItem &line : items)
        units += std::max<qint64>(0, line.item.quantity.value_or(0));
    return int(std::min<qint64>(units, std::numeric_limits<int>::max()));
}

constexpr int kMaxContentWidth = 980;
// The inside of every card of the page, as the other pages of the program have it.
constexpr QMargins kCardPadding(16, 16, 16, 16);

core::Logger &checkoutLog()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(u"CheckoutPage"_qs);
    return logger;
}

// One product as the lookup of digital products sees it: a failure or no content is no product.
QCoro::Task<std::optional<api::Product>> fetchProduct(api::ProductsApi *products, qint64 id)
{
    // The result wraps an optional, so a call that succeeded without a body passes the check below
    // and is returned as an empty optional.
    auto product = co_await core::attempt(products->getProductById(id));
    if (!product) {
        checkoutLog().fine(u"Product lookup failed for "_qs + QString::number(id) + u": "_qs
                           + product.describeForLog());
        co_return std::nullopt;
    }
    co_return *product;
}

// Placed orders take their lines out of the server cart: the badge follows the account's new count.
void refreshCartBadge(core::IAuthService *auth)
{
    // Takes the service and not the page, because it is also called when the page is already gone.
    // A null service skips the refresh.
    if (auth)
        core::startDetached(auth->refreshUserInfo(), u"CheckoutPage.refreshCartBadge"_qs);
}

// Both parameters are taken by value, so they live in the coroutine and do not depend on the
// caller, which is usually the page being replaced. The weak pointer covers a router destroyed in
// the meantime.
QCoro::Task<> replaceStack(QPointer<core::AppRouter> router, QList<core::PageRouteInfo> routes)
{
    if (router)
        co_await router->replaceAll(std::move(routes));
}

// A plan group needs an explicit yes.
bool planGroupReady(const api::Group &group)
{
    // When canCheckout is given it decides alone: false there outweighs a true canSubmit. With
    // both missing the group is not ready.
    return group.canCheckout ? *group.canCheckout : group.canSubmit.value_or(false);
}

QString trimmedOr(const std::optional<QString> &text, const QString &fallback)
{
    // The text comes back trimmed, but the fallback is returned as it was passed.
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

QString selectedSkuOf(const api::CartItemResponse &item, qint64 productId)
{
    // A line without a SKU is sent with its product id as text, 42 becoming "42". The plan and the
    // single order both take the SKU from here, so they name the same one for a line.
    return item.sku ? *item.sku : QString::number(productId);
}

QLabel *boldTitle(const QString &text, QWidget *context)
{
    QLabel *label =
        core::makePlainLabel(text, core::themeTextStyle(context, core::TextStyle::titleMedium, QFont::Bold), context);
    label->setWordWrap(true);
    return label;
}

// The lines of one group travel together: the group offers only the delivery services every line of it is sent
// by, so the server's check of each line accepts what the buyer picks. A line without offers limits nothing.
core::ShippingOptionsMap commonShippingOptions(const QList<CheckoutItem> &items)
{
    // Two views of the same offers: first stays as the first line with offers gave it, common is
    // the copy that shrinks. With lines offering {a, b}, nothing and {b, c}, common goes from {a,
    // b} to {b}.
    core::ShippingOptionsMap first;
    std::optional<api::Json> common;
    for (const CheckoutItem &line : items) {
        const core::ShippingOptionsMap offered =
            core::ShippingOptionsConverter::convertShippingOptionsToMap(line.item.shippingOptions);
        if (!offered)
            continue;
        if (!common) {
            first = offered;
            common = *offered;
            continue;
        }
        // Just the service keys are compared; the details kept are those of the first line with
        // offers. erase returns the next entry, so the iterator is advanced by hand only for an
        // entry that stays.
        for (auto service = common->begin(); service != common->end();) {
            if (offered->contains(service.key()))
                ++service;
            else
                service = common->erase(service);
        }
    }
    // With no offers at all this returns the null map, and an intersection that removed nothing
    // returns the first line's map without a copy. Lines with no service in common give an empty
    // map, which is not the same as null.
    if (!common || *common == *first)
        return first;
    return std::make_shared<const api::Json>(std::move(*common));
}

} // namespace

QString checkoutShippingCardKey(const QString &groupId)
{
    // Hashing turns any group id into plain digits for the object name. The seed is fixed at 0,
    // apart from the random one that QHash uses in each process.
    return u"checkoutShippingInfo_"_qs + QString::number(qHash(groupId, 0));
}

QString CheckoutPage::ShippingGroup::displaySellerName() const
{
    // Names are trimmed before the test, so a blank name counts as missing and the search goes on:
    // the group's own name, then the first line that has one, then the generic store label.
    const QString own = sellerName.value_or(QString()).trimmed();
    if (!own.isEmpty())
        return own;
    for (const CheckoutItem &line : items) {
        const QString name = line.item.sellerName.value_or(QString()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return l10n::catalogue().checkoutSameStore();
}

CheckoutPage::CheckoutPage(core::AppRouter &router, CheckoutPageServices services, QList<api::CartItemResponse> items,
                           QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_items(withCheckoutIdentities(items))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"checkoutPage"_qs);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    QToolButton *back = core::makeBackButton(this, l.checkoutBackToCart(), [this] { closePage(); }, this);
    back->setObjectName(u"checkoutBackButton"_qs);
    m_layout->addWidget(
        core::AppBarBase::build(this, core::AppBarOptions{.titles = l.checkoutTitle(), .leading = back}));

    // With no lines, the scroll area, the spinner and the bar are not created. render() depends on
    // this branch: it returns at once while m_items is empty and so does not touch them.
    if (m_items.isEmpty()) {
        m_body = buildEmptyState();
        m_layout->addWidget(m_body, 1);
        return;
    }
    // The content and the bar must both exist before the first render(), which writes to them
    // without a null check.
    m_body = buildContent();
    m_layout->addWidget(m_body, 1);
    m_bar = new CheckoutBottomBar([this] { core::startDetached(placeOrder(), u"CheckoutPage.placeOrder"_qs); }, this);
    m_layout->addWidget(m_bar);

    // Options are chosen before the render below, so the first selectors already start from a
    // chosen option. initializeShipping fills the maps and does not render by itself.
    if (!m_shippingInitialized) {
        m_shippingInitialized = true;
        initializeShipping();
    }
    m_digitalLoad.launch(fetchDigitalProducts(), u"CheckoutPage.digitalProducts"_qs);
    render();
}

CheckoutPage::~CheckoutPage() = default;

QList<api::CartItemResponse> CheckoutPage::decodeRouteItems(const QList<api::Json> &items)
{
    // An entry that cannot be decoded is logged with its position and skipped, and the others keep
    // their order. If none can be decoded the list is empty, and a page built from it shows the
    // empty state.
    QList<api::CartItemResponse> decoded;
    for (qsizetype i = 0; i < items.size(); ++i) {
        std::optional<api::CartItemResponse> item = api::CartItemResponse::fromJson(items[i]);
        if (item)
            decoded.append(std::move(*item));
        else
            checkoutLog().warning(u"Checkout line "_qs + QString::number(i) + u" is not a cart line; left out"_qs);
    }
    return decoded;
}

void CheckoutPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, so the flag limits this to the first
    // plan. An empty checkout has nothing to plan.
    if (m_firstPlanStarted || m_items.isEmpty())
        return;
    // After the first frame.
    QTimer::singleShot(0, this, &CheckoutPage::startFirstPlan);
}

void CheckoutPage::startFirstPlan()
{
    // Two show events before the timer fires would queue two calls; the second one ends here.
    if (m_firstPlanStarted)
        return;
    m_firstPlanStarted = true;
    m_plan.launch(refreshCheckoutPlan(), u"CheckoutPage.plan"_qs);
}

void CheckoutPage::closePage()
{
    // With nothing below this page on the stack, the buyer is taken to the home page. The
    // replacement runs detached because it removes this page.
    if (m_router.canPop()) {
        m_router.pop();
        return;
    }
    QList<core::PageRouteInfo> home;
    home.append(core::UserHomeRoute());
    core::startDetached(replaceStack(QPointer<core::AppRouter>(&m_router), std::move(home)), u"CheckoutPage.close"_qs);
}

QList<core::ShippingSelector *> CheckoutPage::shippingSelectors() const
{
    QList<core::ShippingSelector *> shown;
    // The cards own the selectors and the list holds weak pointers, so one that has been destroyed
    // is passed over.
    for (const QPointer<core::ShippingSelector> &selector : m_selectors) {
        if (selector)
            shown.append(selector);
    }
    return shown;
}

// ---- digital products

QCoro::Task<> CheckoutPage::fetchDigitalProducts()
{
    // Two lines of one product, say in two SKUs, need one lookup. The ids keep the order in which
    // the products first appear.
    QList<qint64> ids;
    for (const CheckoutItem &line : m_items) {
        if (line.item.productId && !ids.contains(*line.item.productId))
            ids.append(*line.item.productId);
    }
    // Every lookup starts before the first is awaited, so they run together.
    std::vector<QCoro::Task<std::optional<api::Product>>> lookups;
    lookups.reserve(std::size_t(ids.size()));
    for (const qint64 id : ids)
        lookups.push_back(fetchProduct(&m_services.products, id));
    QList<api::Product> found;
    // Results are awaited in the order of the ids, not of their arrival, so the digital products
    // are listed in checkout order however fast each answer comes.
    for (auto &lookup : lookups) {
        std::optional<api::Product> product = co_await m_digitalLoad.guard(std::move(lookup));
        if (product && product->productType == api::ProductProductTypeEnum::DIGITAL_SERVICE)
            found.append(std::move(*product));
    }
    // The members are filled after the last lookup, with no await in between, so a render sees
    // either none of the digital products or all that were found. Every field starts with an empty
    // answer stored under its key.
    for (const api::Product &product : found) {
        if (!m_digitalProducts.contains(product.id))
            m_digitalOrder.append(product.id);
        m_digitalProducts.insert(product.id, product);
        const QList<BuyerInfoFieldSpec> fields = BuyerInfoFieldSpec::parseSchema(product.buyerInfoRequiredJson);
        m_buyerInfoSpecs.insert(product.id, fields);
        for (const BuyerInfoFieldSpec &field : fields)
            m_buyerInfoAnswers.insert(buyerInfoAnswerKey(product.id, field.key), QString());
    }
    m_digitalLookupsDone = true;
    // Clearing the flag makes the render below build the terms card from the products just stored;
    // renderDigitalTerms would otherwise return at once.
    m_termsShown = false;
    render();
}

// ---- delivery options

void CheckoutPage::initializeShipping()
{
    const auto &l = l10n::catalogue();
    for (const CheckoutItem &line : m_items) {
        const QList<api::ShippingAddressOption> options =
            core::ShippingOptionsConverter::getAllAvailableShippingOptionsFromShippingOptions(line.item.shippingOptions,
                                                                                              l);
        if (options.isEmpty())
            continue;
        std::optional<api::ShippingAddressOption> chosen;
        // The first pass wants a default option that is available and has an address; the second
        // takes the first available one with an address. Given A without address, B with address 5
        // and C, the default, with address 9, the line gets C; without C it gets B.
        for (const api::ShippingAddressOption &option : options) {
            if (option.isDefault.value_or(false) && option.isAvailable.value_or(false) && option.addressId) {
                chosen = option;
                break;
            }
        }
        if (!chosen) {
            for (const api::ShippingAddressOption &option : options) {
                if (option.isAvailable.value_or(false) && option.addressId) {
                    chosen = option;
                    break;
                }
            }
        }
        // A line with no usable option is left as it is: without an entry on the first run, with
        // its former choice when the offers were loaded again.
        if (!chosen)
            continue;
        const QString key = checkoutItemKey(line);
        m_selectedShippingOptions.insert(key, *chosen);
        // An option without a recipient name is stored as the option alone. addressIdOf copes with
        // that by falling back to the option's own address id.
        if (chosen->recipientName)
            m_selectedAddresses.insert(key, *chosen);
    }
}

void CheckoutPage::onShippingGroupChanged(const ShippingGroup &group, const api::ShippingAddressOption &option)
{
    // A group of lines without products keeps no choice; asking again would only repeat the selector's choice.
    if (std::none_of(group.items.begin(), group.items.end(),
                     [](const CheckoutItem &line) { return line.item.productId.has_value(); }))
        return;
    // All lines of the group get the same option, because the address and the fee are later looked
    // up per line and must agree within a group.
    for (const CheckoutItem &line : group.items) {
        if (!line.item.productId)
            continue;
        m_selectedAddresses.insert(checkoutItemKey(line), option);
        m_selectedShippingOptions.insert(checkoutItemKey(line), option);
    }
    // The previews, the plan, its total and the covered products all belong to the old option, so
    // they go together. Until the new plan arrives displayTotal works from the local amounts,
    // which is what the render below shows.
    m_itemPreviews.clear();
    m_checkoutPlan.reset();
    m_previewPlanTotal = core::DecimalAmount();
    m_previewCoveredProductIds.clear();
    render();
    m_plan.launch(refreshCheckoutPlan(), u"CheckoutPage.plan"_qs);
}

void CheckoutPage::onAddressAdded()
{
    m_offersLoad.launch(reloadDeliveryOffers(), u"CheckoutPage.reloadDeliveryOffers"_qs);
}

QCoro::Task<> CheckoutPage::reloadDeliveryOffers()
{
    // Counts as placing: the sections give way to the loading view, and placeOrder returns at once
    // while the flag is set.
    setPlacing(true);
    // The lines carry the offers they came with; the new address is only in the server's offers now.
    QList<qint64> productIds;
    for (const CheckoutItem &line : std::as_const(m_items)) {
        if (line.item.productId && !productIds.contains(*line.item.productId))
            productIds.append(*line.item.productId);
    }
    bool failed = false;
    QHash<qint64, api::ShippingOptions> offers;
    // The products are asked for one after the other. A failed lookup does not stop the rest; it
    // is remembered, and one message is shown at the end.
    for (const qint64 id : std::as_const(productIds)) {
        auto product = co_await m_offersLoad.guard(core::attempt(m_services.products.getProductById(id)));
        if (!product || !*product)
            failed = true;
        else if ((*product)->shippingOptions)
            offers.insert(id, *(*product)->shippingOptions);
    }
    // New offers go to each line of the product. A product that could not be loaded, or came
    // without offers, leaves its lines with the ones they had.
    for (CheckoutItem &line : m_items) {
        if (line.item.productId && offers.contains(*line.item.productId))
            line.item.shippingOptions = offers.value(*line.item.productId);
    }
    // A failure while choosing is caught here so that the loading view is still taken down below.
    // On success the choice is made anew, so a default among the new offers replaces what was
    // selected.
    try {
        initializeShipping();
    } catch (const std::exception &error) {
        core::ErrorDisplayHelper::showError(this, error, l10n::catalogue().checkoutRefreshDeliveryOptionsFailed());
    }
    setPlacing(false);
    if (failed)
        core::AppToast::error(this, l10n::catalogue().checkoutRefreshDeliveryOptionsFailed());
    // The plan and previews were worked out for the former offers and choices, so they are dropped
    // as after a change of option, and a new plan is requested.
    m_itemPreviews.clear();
    m_checkoutPlan.reset();
    m_previewPlanTotal = core::DecimalAmount();
    m_previewCoveredProductIds.clear();
    render();
    m_plan.launch(refreshCheckoutPlan(), u"CheckoutPage.plan"_qs);
}

// ---- plan

QCoro::Task<> CheckoutPage::refreshCheckoutPlan()
{
    m_plan.restart();
    // Set and rendered before the request goes out: while the flag is on, the readiness issues
    // include the loading message, which also keeps placeOrder from starting.
    m_isLoadingPlan = true;
    m_planError.reset();
    render();
    // A newer request (another option, or the pre-payment check) overtakes this one.
    auto plan = co_await m_plan.guard(core::attempt(loadCheckoutPlan()));
    // Success still wraps an optional. An answer without a body leaves no plan and no error, and
    // the readiness check then reports that the plan is not loaded.
    if (plan) {
        m_checkoutPlan = *plan;
    } else {
        m_checkoutPlan.reset();
        m_planError =
            core::ErrorDisplayHelper::getErrorMessage(plan.failure(), l10n::catalogue().checkoutPlanLoadFailed());
    }
    m_isLoadingPlan = false;
    // Counts answers that were applied, failures included.
    ++m_appliedPlans;
    render();
}

QCoro::Task<std::optional<api::CartCheckoutPlanResponse>> CheckoutPage::loadCheckoutPlan()
{
    api::CartCheckoutPlanParam param = buildCartCheckoutPlanParam();
    co_return co_await m_services.orders.cartCheckoutPlan(std::move(param));
}

api::CartCheckoutPlanParam CheckoutPage::buildCartCheckoutPlanParam() const
{
    api::CartCheckoutPlanParam param;
    // The plan as a whole takes one address, that of the first product line that has one.
    param.addressId = firstSelectedAddressId();
    for (const CheckoutItem &line : m_items) {
        // The server needs both ids to find a cart line, so a line lacking either is left out of
        // the plan request and not sent half filled.
        if (!line.item.id || !line.item.productId)
            continue;
        const qint64 productId = *line.item.productId;
        api::CartCheckoutItemParam item;
        item.cartItemId = *line.item.id;
        item.productId = productId;
        item.quantity = line.item.quantity;
        item.selectedSku = selectedSkuOf(line.item, productId);
        item.buyerProvidedInfoJson = buyerProvidedInfoJsonForProduct(productId);
        // The agreements are sent with digital products alone; for other products both values stay
        // unset, which differs from sending false.
        if (m_digitalProducts.contains(productId)) {
            item.acceptedDataResidency = m_acceptedDataResidency;
            item.acceptedNoRefundAfterProof = m_acceptedNoRefundAfterProof;
        }
        param.items.append(std::move(item));
    }
    return param;
}

std::optional<qint64> CheckoutPage::addressIdOf(const CheckoutItem &line) const
{
    // The chosen address is asked first, then the chosen option. An entry without an address id
    // does not end the search, so the result is empty only if neither map has one.
    const QString key = checkoutItemKey(line);
    const auto address = m_selectedAddresses.constFind(key);
    if (address != m_selectedAddresses.constEnd() && address->addressId)
        return address->addressId;
    const auto option = m_selectedShippingOptions.constFind(key);
    if (option != m_selectedShippingOptions.constEnd() && option->addressId)
        return option->addressId;
    return std::nullopt;
}

std::optional<qint64> CheckoutPage::firstSelectedAddressId() const
{
    for (const CheckoutItem &line : m_items) {
        if (!line.item.productId)
            continue;
        if (const std::optional<qint64> id = addressIdOf(line))
            return id;
    }
    return std::nullopt;
}

std::optional<QString> CheckoutPage::buyerProvidedInfoJsonForProduct(qint64 productId) const
{
    // A product with fields sends its own answers as JSON; any other sends the shared free text.
    // value() gives an empty list for an unknown id, so a product that is not digital also takes
    // the second way. If product 7 has fields and product 8 has none, 7 sends its answers and 8
    // the trimmed text, or nothing when that is blank.
    const QList<BuyerInfoFieldSpec> fields = m_buyerInfoSpecs.value(productId);
    if (!fields.isEmpty())
        return DigitalTermsSection::serializeBuyerInfo(productId, fields, m_buyerInfoAnswers);
    const QString text = m_buyerInfoJson.trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

CartCheckoutDigitalItems CheckoutPage::digitalItemsOf(const QList<qint64> &productIds) const
{
    CartCheckoutDigitalItems digital;
    for (const qint64 id : productIds) {
        // Products that are not digital are skipped, so the map may be smaller than the list of
        // ids, or empty.
        if (m_digitalProducts.contains(id))
            digital.insert(id, CartCheckoutDigitalItemData{buyerProvidedInfoJsonForProduct(id), m_acceptedDataResidency,
                                                           m_acceptedNoRefundAfterProof});
    }
    return digital;
}

// ---- groups

QList<CheckoutItem> CheckoutPage::itemsForPlanGroup(const api::Group &group) const
{
    // A match on either id is enough, so a line whose cart id the plan left out is still found by
    // its product. The result follows the order of m_items, not of the plan, and that order
    // decides which line comes first in the group.
    QSet<qint64> cartItemIds;
    QSet<qint64> productIds;
    for (const api::Item &item : group.items) {
        if (item.cartItemId)
            cartItemIds.insert(*item.cartItemId);
        if (item.productId)
            productIds.insert(*item.productId);
    }
    QList<CheckoutItem> matched;
    for (const CheckoutItem &line : m_items) {
        if ((line.item.id && cartItemIds.contains(*line.item.id))
            || (line.item.productId && productIds.contains(*line.item.productId)))
            matched.append(line);
    }
    return matched;
}

QList<CheckoutPage::ShippingGroup> CheckoutPage::buildShippingSelectionGroupsFromPlan(
    const api::CartCheckoutPlanResponse &plan) const
{
    QList<ShippingGroup> groups;
    for (const api::Group &group : plan.groups) {
        QList<CheckoutItem> matched = itemsForPlanGroup(group);
        if (matched.isEmpty())
            continue;
        ShippingGroup made;
        // The substitute id counts the groups kept so far, so the first kept group without an id
        // is "plan_0". buildCheckoutOrderGroupViews skips the same groups and counts alike, so
        // both give a group the same id.
        made.id = group.groupId ? *group.groupId : u"plan_"_qs + QString::number(groups.size());
        made.items = std::move(matched);
        made.sellerName = group.sellerName;
        made.planned = group;
        groups.append(std::move(made));
    }
    return groups;
}

QList<CheckoutPage::ShippingGroup> CheckoutPage::buildShippingSelectionGroups() const
{
    // The plan decides the grouping when at least one of its groups matches a line. With no plan,
    // or with groups that match nothing, each line becomes a group of its own and can still be
    // given a delivery option.
    if (m_checkoutPlan && !m_checkoutPlan->groups.isEmpty()) {
        QList<ShippingGroup> fromPlan = buildShippingSelectionGroupsFromPlan(*m_checkoutPlan);
        if (!fromPlan.isEmpty())
            return fromPlan;
    }
    QList<ShippingGroup> groups;
    for (const CheckoutItem &line : m_items) {
        ShippingGroup single;
        const std::optional<qint64> id = line.item.id ? line.item.id : line.item.productId;
        single.id = u"single_"_qs + (id ? QString::number(*id) : QString());
        single.items = {line};
        single.sellerName = line.item.sellerName;
        groups.append(std::move(single));
    }
    return groups;
}

QList<CheckoutOrderGroupView> CheckoutPage::buildCheckoutOrderGroupViews() const
{
    QList<CheckoutOrderGroupView> views;
    if (m_checkoutPlan) {
        for (const api::Group &group : m_checkoutPlan->groups) {
            QList<CheckoutItem> matched = itemsForPlanGroup(group);
            if (matched.isEmpty())
                continue;
            CheckoutOrderGroupView view;
            view.id = group.groupId ? *group.groupId : u"plan_"_qs + QString::number(views.size());
            // Merged takes the server's yes and at least two lines found here; a mergeable group
            // with one matching line is shown as a single order. The size is read before matched
            // is moved into the view.
            view.isMerged = group.canMerge.value_or(false) && matched.size() > 1;
            view.items = std::move(matched);
            view.sellerName = group.sellerName;
            views.append(std::move(view));
        }
    }
    if (!views.isEmpty())
        return views;
    for (const CheckoutItem &line : m_items) {
        CheckoutOrderGroupView view;
        const std::optional<qint64> id = line.item.id ? line.item.id : line.item.productId;
        view.id = u"single_"_qs + (id ? QString::number(*id) : QString());
        view.items = {line};
        view.sellerName = line.item.sellerName;
        views.append(std::move(view));
    }
    return views;
}

QList<CartCheckoutGroup> CheckoutPage::buildSubmittableCartCheckoutGroupsFromPlan(
    const std::optional<api::CartCheckoutPlanResponse> &plan) const
{
    QList<CartCheckoutGroup> groups;
    if (!plan)
        return groups;
    for (const api::Group &group : plan->groups) {
        // A group is submitted per seller, so one without a seller id cannot be sent and is passed
        // over like one that is not ready. Both the previews and the submission take their groups
        // from here, so what was checked is what gets ordered.
        if (!group.sellerId || !planGroupReady(group))
            continue;
        const QList<CheckoutItem> matched = itemsForPlanGroup(group);
        if (matched.isEmpty())
            continue;
        groups.append(CartCheckoutGroup(*group.sellerId, group.addressId, checkoutItemRecords(matched)));
    }
    return groups;
}

// ---- previews

api::OrderSumbitParam CheckoutPage::buildOrderSubmitParam(const CheckoutItem &line,
                                                          std::optional<qint64> addressId) const
{
    // The caller must be ready for this exception: the previews let it end the whole check, while
    // the submission line by line catches it and goes on with the next line.
    if (!line.item.productId || !line.item.quantity)
        throw CheckoutItemParamException("a checkout line needs its product and quantity");
    const qint64 productId = *line.item.productId;
    api::OrderSumbitParam param;
    param.productId = productId;
    param.quantity = line.item.quantity;
    param.selectedSku = selectedSkuOf(line.item, productId);
    param.cartItemId = line.item.id;
    // The address is the caller's to look up and check; an empty one is passed on as it is.
    param.addressId = addressId;
    param.buyerProvidedInfoJson = buyerProvidedInfoJsonForProduct(productId);
    param.acceptedDataResidency = m_acceptedDataResidency;
    param.acceptedNoRefundAfterProof = m_acceptedNoRefundAfterProof;
    return param;
}

api::CartCheckoutParam CheckoutPage::buildCartCheckoutParam(const CartCheckoutGroup &group) const
{
    return group.toParam(digitalItemsOf(group.productIds()));
}

QCoro::Task<api::CheckoutPreflightResponse> CheckoutPage::checkoutPreviewSafely(api::OrderSumbitParam param)
{
    // The API object is bound before the await and no member is read after it, so resuming does
    // not touch the page. An empty answer becomes an exception, and callers can rely on having a
    // preview.
    api::MemberOrdersApi &orders = m_services.orders;
    std::optional<api::CheckoutPreflightResponse> preview = co_await orders.checkoutPreview(std::move(param));
    if (!preview)
        throw core::CheckoutUserFacingException(l10n::catalogue().checkoutPreviewNoContent());
    co_return *preview;
}

QCoro::Task<api::CartCheckoutPreflightResponse> CheckoutPage::cartCheckoutPreviewSafely(api::CartCheckoutParam param)
{
    api::MemberOrdersApi &orders = m_services.orders;
    std::optional<api::CartCheckoutPreflightResponse> preview = co_await orders.cartCheckoutPreview(std::move(param));
    if (!preview)
        throw core::CheckoutUserFacingException(l10n::catalogue().checkoutMergedPreviewNoContent());
    co_return *preview;
}

QCoro::Task<std::optional<CheckoutPage::PreviewBundle>> CheckoutPage::loadCheckoutPreviews()
{
    // An empty result means that the page is gone; failures leave as exceptions. Results are
    // gathered in the bundle and not in the members, so a check that fails halfway leaves the page
    // with its former previews and plan.
    QPointer<CheckoutPage> self(this);
    const auto &l = l10n::catalogue();
    PreviewBundle bundle;
    // A copy, because m_items could change while a request is out and the loop must not run over a
    // changing list.
    const QList<CheckoutItem> lines = m_items;
    for (const CheckoutItem &line : lines) {
        const std::optional<qint64> addressId = addressIdOf(line);
        // One line without an address ends the check before anything is submitted.
        if (!addressId)
            throw core::CheckoutUserFacingException(l.checkoutProductInvalidDeliveryAddress(titleOf(line)));
        api::CheckoutPreflightResponse preview = co_await checkoutPreviewSafely(buildOrderSubmitParam(line, addressId));
        if (!self)
            co_return std::nullopt;
        bundle.previews.insert(checkoutItemKey(line), std::move(preview));
    }
    // The plan of the check is the newest: an option change's request still out no longer applies.
    m_plan.restart();
    // Noted before the request, to tell afterwards whether another plan request has started since.
    // If one has, the loading flag belongs to that request and must not be cleared here.
    const quint64 generation = m_plan.generation();
    bundle.plan = co_await loadCheckoutPlan();
    if (!self)
        co_return std::nullopt;
    if (m_plan.isCurrent(generation))
        m_isLoadingPlan = false;
    // Uses the plan just loaded and not m_checkoutPlan, which still holds the older one until
    // placeOrder takes over the bundle.
    const QList<CartCheckoutGroup> groups = buildSubmittableCartCheckoutGroupsFromPlan(bundle.plan);
    bundle.planTotal = bundle.plan ? core::DecimalAmount::from(bundle.plan->totalAmountUsdt) : core::DecimalAmount();
    for (const CartCheckoutGroup &group : groups) {
        api::CartCheckoutPreflightResponse preview = co_await cartCheckoutPreviewSafely(buildCartCheckoutParam(group));
        if (!self)
            co_return std::nullopt;
        bundle.cartPreviews.append(std::move(preview));
        // The plan's total already includes these products; displayTotal uses the set so as not to
        // add their lines a second time.
        for (const qint64 id : group.productIds())
            bundle.coveredProductIds.insert(id);
    }
    co_return bundle;
}

// ---- totals

core::DecimalAmount CheckoutPage::subtotal() const
{
    return core::cartItemsTotal(checkoutItemRecords(m_items));
}

core::DecimalAmount CheckoutPage::orderTotal() const
{
    return subtotal() + shippingFee();
}

core::DecimalAmount CheckoutPage::shippingFee() const
{
    // Added per group and not per line, since lines that ship together pay once: two groups with
    // fees 5 and 3 give 8, however many lines they have.
    core::DecimalAmount fee;
    for (const core::OrderMoneyGroup &group : shippingGroupMoney())
        fee += group.shippingFee;
    return fee;
}

QList<core::OrderMoneyGroup> CheckoutPage::shippingGroupMoney() const
{
    QList<core::OrderMoneyGroup> money;
    for (const ShippingGroup &group : buildShippingSelectionGroups()) {
        core::OrderMoneyGroup local;
        local.id = group.id;
        for (const CheckoutItem &line : group.items)
            local.lines += core::cartItemSubtotal(line.item);
        // The group ships once, with the option its first line holds for all of them.
        const CheckoutItem &primary = group.primaryItem();
        if (primary.item.productId) {
            const auto chosen = m_selectedShippingOptions.constFind(checkoutItemKey(primary));
            if (chosen != m_selectedShippingOptions.constEnd())
                local.shippingFee = core::DecimalAmount::from(chosen->shippingFee);
        }
        money.append(group.planned ? core::orderMoneyGroup(*group.planned, local) : local);
    }
    return money;
}

core::OrderMoney CheckoutPage::money() const
{
    // The summary and the bar both take their total from this object, so they show the same
    // figure.
    core::OrderMoney money;
    money.groups = shippingGroupMoney();
    money.serverTotal = displayTotal();
    return money;
}

core::DecimalAmount CheckoutPage::localItemTotal(const CheckoutItem &line) const
{
    // Adds the fee of the line's own option, so summing this over lines that ship together counts
    // their fee once per line. orderTotal avoids that by working per group.
    core::DecimalAmount total = core::cartItemSubtotal(line.item);
    const auto option = m_selectedShippingOptions.constFind(checkoutItemKey(line));
    if (option != m_selectedShippingOptions.constEnd())
        total += core::DecimalAmount::from(option->shippingFee);
    return total;
}

core::DecimalAmount CheckoutPage::previewAmount(const CheckoutItem &line) const
{
    const auto preview = m_itemPreviews.constFind(checkoutItemKey(line));
    // The server's amount for the line is used when the preview has one; a preview without pricing
    // or without that amount falls back to the local sum.
    if (preview != m_itemPreviews.constEnd() && preview->pricing && preview->pricing->orderAmountUsdt)
        return core::DecimalAmount::from(*preview->pricing->orderAmountUsdt);
    return localItemTotal(line);
}

core::DecimalAmount CheckoutPage::displayTotal() const
{
    // The plan's total wins over everything worked out below.
    if (m_checkoutPlan && m_checkoutPlan->totalAmountUsdt)
        return core::DecimalAmount::from(*m_checkoutPlan->totalAmountUsdt);
    if (m_previewCoveredProductIds.isEmpty()) {
        // The preview sum is used only when there is a preview for every line. With two previews
        // for three lines it would mix checked and estimated amounts, so the local total is shown.
        if (m_itemPreviews.size() != m_items.size())
            return orderTotal();
        core::DecimalAmount sum;
        for (const CheckoutItem &line : m_items)
            sum += previewAmount(line);
        return sum;
    }
    // The plan total already pays for the covered products, so only the other lines are added: a
    // plan total of 35 and one uncovered line of 12 give 47. A line without a product id cannot be
    // covered and is added too.
    core::DecimalAmount sum = m_previewPlanTotal;
    for (const CheckoutItem &line : m_items) {
        if (!line.item.productId || !m_previewCoveredProductIds.contains(*line.item.productId))
            sum += previewAmount(line);
    }
    return sum;
}

// ---- readiness and placing the order

QString CheckoutPage::titleOf(const CheckoutItem &line) const
{
    return line.item.productTitle ? *line.item.productTitle : l10n::catalogue().unknownProduct();
}

// The order of the issues matters: the bar gets the whole list, but placeOrder shows the buyer
// just the first. The plan comes before the lines, and the lines before the digital terms.
QStringList CheckoutPage::collectCheckoutReadinessIssues() const
{
    const auto &l = l10n::catalogue();
    QStringList issues;
    if (m_isLoadingPlan)
        issues << l.checkoutPlanLoadingTryAgain();
    else if (!m_checkoutPlan)
        issues << m_planError.value_or(l.checkoutPlanNotLoadedTryAgain());
    for (const CheckoutItem &line : m_items) {
        const QString title = titleOf(line);
        if (!line.item.productId) {
            issues << l.checkoutProductMissingInformation(title);
            continue;
        }
        const QString key = checkoutItemKey(line);
        const auto option = m_selectedShippingOptions.constFind(key);
        // The continue keeps a line to one message: without an option there is no point in also
        // complaining about its address.
        if (option == m_selectedShippingOptions.constEnd()) {
            issues << l.checkoutProductNoDeliveryMethodSelected(title);
            continue;
        }
        // An option was chosen but carries no address. The option's own remark, when it has one,
        // explains this better than the general text.
        if (!addressIdOf(line))
            issues << title + u' ' + (option->remark ? *option->remark : l.checkoutNoAddressMatchesDeliveryCountry());
    }
    if (!m_digitalProducts.isEmpty()) {
        if (!m_acceptedDataResidency)
            issues << l.checkoutAgreeDataResidencyRequired();
        if (!m_acceptedNoRefundAfterProof)
            issues << l.checkoutAgreeNoRefundAfterProofRequired();
        // Goes by m_digitalOrder because a QHash has no fixed order, and the first issue shown
        // should not change from one run to the next.
        for (const qint64 productId : m_digitalOrder) {
            const api::Product product = m_digitalProducts.value(productId);
            for (const BuyerInfoFieldSpec &field : m_buyerInfoSpecs.value(productId)) {
                // The answer is trimmed before the test, as it is when it is serialized, so a
                // required field holding just spaces counts as unanswered.
                if (field.required
                    && m_buyerInfoAnswers.value(buyerInfoAnswerKey(productId, field.key)).trimmed().isEmpty())
                    issues << l.checkoutDigitalProductRequiresField(
                        product.title.isEmpty() ? l.product() : product.title, field.label);
            }
        }
    }
    return issues;
}

QString CheckoutPage::cartItemStoreKey(const api::CartItemResponse &item)
{
    // The first thing known about the seller decides, ids before names. The prefix keeps the kinds
    // apart: store 5 and seller 5 give "store:5" and "seller:5", which are different keys.
    if (item.storeId)
        return u"store:"_qs + QString::number(*item.storeId);
    if (item.sellerId)
        return u"seller:"_qs + QString::number(*item.sellerId);
    if (const QString name = item.storeName.value_or(QString()).trimmed(); !name.isEmpty())
        return u"storeName:"_qs + name;
    if (const QString name = item.sellerName.value_or(QString()).trimmed(); !name.isEmpty())
        return u"sellerName:"_qs + name;
    if (item.id)
        return u"item:"_qs + QString::number(*item.id);
    if (item.productId)
        return u"item:"_qs + QString::number(*item.productId);
    return u"item:"_qs + QString::number(quintptr(&item));
}

bool CheckoutPage::checkoutItemsBelongToSingleStore() const
{
    QSet<QString> keys;
    for (const CheckoutItem &line : m_items)
        keys.insert(line.item.id || line.item.productId || line.item.storeId || line.item.sellerId
                            || !line.item.storeName.value_or(QString()).trimmed().isEmpty()
                            || !line.item.sellerName.value_or(QString()).trimmed().isEmpty()
                        ? cartItemStoreKey(line.item)
                        : u"item:"_qs + QString::number(line.identity));
    return keys.size() <= 1;
}

QStringList CheckoutPage::collectCheckoutPlanBlockingMessages(const std::optional<api::CartCheckoutPlanResponse> &plan)
{
    const auto &l = l10n::catalogue();
    QStringList messages;
    if (!plan)
        return messages;
    for (const api::Group &group : plan->groups) {
        // Reasons on a group that is ready are passed over. A group that is not ready always
        // yields a message, a general one if the server gave no reason, so it cannot slip through
        // the check in placeOrder.
        if (planGroupReady(group))
            continue;
        if (!group.blockingReasons.isEmpty())
            messages << group.blockingReasons;
        else
            messages << l.checkoutSameStoreOrderCannotSubmitYet(group.sellerName.value_or(l.checkoutSameStore()));
    }
    for (const api::UnmergeableItem &item : plan->unmergeableItems) {
        // A reason known to the program comes first, then the server's own text. An item with
        // neither adds nothing and so does not block the payment.
        const QString reason =
            knownUnmergeableReason(item, l).value_or(item.reasonMessage.value_or(QString()).trimmed());
        if (!reason.isEmpty())
            messages << reason;
    }
    return messages;
}

QStringList CheckoutPage::collectCartPreviewBlockingMessages(const QList<api::CartCheckoutPreflightResponse> &previews)
{
    QStringList messages;
    for (const api::CartCheckoutPreflightResponse &preview : previews) {
        // A preview blocks only on an explicit no.
        const bool blocks = preview.canCheckout ? !*preview.canCheckout : preview.canSubmit == false;
        // Comparing an optional with false holds only when it contains false, so a preview with
        // both flags missing does not block. planGroupReady treats missing flags the other way
        // round.
        if (!blocks)
            continue;
        if (!preview.blockingReasons.isEmpty())
            messages << preview.blockingReasons;
        else
            messages << l10n::catalogue().checkoutMergedOrderCannotSubmitYet();
    }
    return messages;
}

api::CartCheckoutSubmitParam CheckoutPage::buildCartCheckoutSubmitParam(const QList<CartCheckoutGroup> &groups) const
{
    QSet<qint64> sellers;
    QList<qint64> productIds;
    for (const CartCheckoutGroup &group : groups) {
        sellers.insert(group.sellerId());
        productIds += group.productIds();
    }
    // placeOrder has already compared the stores of the cart lines; this compares the sellers the
    // plan named. The exception is raised before any request is sent, and placeOrder turns it into
    // a failure message.
    if (sellers.size() > 1)
        throw core::CheckoutUserFacingException(l10n::catalogue().checkoutSingleStoreOnly());
    return cartCheckoutSubmitParamForGroups(groups, firstSelectedAddressId(), digitalItemsOf(productIds));
}

QStringList CheckoutPage::cartCheckoutSuccessMessages(const api::CartCheckoutSubmitResponse &response)
{
    const auto &l = l10n::catalogue();
    QStringList labels;
    for (const api::SubmittedOrder &order : response.orders) {
        // The parts are joined with spaces, and a missing one leaves no gap: seller "Shop" with
        // order 77 and no item count gives "Shop #77".
        QStringList parts{trimmedOr(order.sellerName, l.checkoutOrderLabel())};
        if (const QString id = order.orderId.value_or(QString()).trimmed(); !id.isEmpty())
            parts << u'#' + id;
        if (order.itemCount)
            parts << l.checkoutOrderItemsCount(*order.itemCount);
        labels << parts.join(u' ');
    }
    return labels;
}

QString CheckoutPage::checkoutSuccessMessage(const QStringList &labels)
{
    const auto &l = l10n::catalogue();
    // At most three orders are named and the rest are counted: five labels give the first three
    // and "more" for 2.
    const QString joined = labels.mid(0, 3).join(u", "_qs);
    const QString more = labels.size() > 3 ? l.checkoutAndMore(labels.size() - 3) : QString();
    if (labels.size() == 1)
        return l.checkoutOrderCreatedMessage(joined);
    return l.checkoutOrdersCreatedMessage(labels.size(), joined, more);
}

void CheckoutPage::setPlacing(bool placing)
{
    // Rendering is part of the change: it swaps the sections and the loading view and tells the
    // bar.
    m_isPlacingOrder = placing;
    render();
}

QCoro::Task<> CheckoutPage::placeOrder()
{
    QPointer<CheckoutPage> self(this);
    const auto &l = l10n::catalogue();
    // A second press while an order is being placed ends here. The flag is set further down with
    // no await in between, so two presses cannot both get past this point.
    if (m_isPlacingOrder)
        co_return;
    if (!checkoutItemsBelongToSingleStore()) {
        core::AppToast::error(this, l.checkoutSingleStoreOnly());
        co_return;
    }
    // The checks up to the loading view need no request, so a problem the page already knows of
    // costs the buyer no waiting.
    if (const QStringList issues = collectCheckoutReadinessIssues(); !issues.isEmpty()) {
        core::AppToast::error(this, issues.first());
        co_return;
    }
    for (const CheckoutItem &line : m_items) {
        if (!m_selectedShippingOptions.contains(checkoutItemKey(line))) {
            core::AppToast::error(this, l.checkoutSelectDeliveryForProduct(titleOf(line)));
            co_return;
        }
        if (!addressIdOf(line)) {
            core::AppToast::error(this, l.checkoutProductInvalidDeliveryAddress(titleOf(line)));
            co_return;
        }
    }
    setPlacing(true);

    // The page may be closed during this await, so self is tested before any member is touched.
    auto loaded = co_await core::attempt(loadCheckoutPreviews());
    if (!self)
        co_return;
    if (!loaded) {
        core::AppToast::error(this, core::checkoutErrorMessage(loaded.failure(), l.checkoutPreviewFailed()));
        setPlacing(false);
        co_return;
    }
    // An empty bundle also means that the page is gone, so there is no flag to reset and no
    // message to show.
    if (!*loaded)
        co_return;
    PreviewBundle bundle = std::move(**loaded);
    // Taken over even if the check turns out to block: the sections built afterwards then show the
    // amounts and warnings the server has just given.
    m_itemPreviews = bundle.previews;
    m_checkoutPlan = bundle.plan;
    m_previewPlanTotal = bundle.planTotal;
    m_previewCoveredProductIds = bundle.coveredProductIds;

    QStringList blocking = collectCheckoutPreflightBlockingMessages(m_items, l, bundle.previews);
    blocking += collectCartPreviewBlockingMessages(bundle.cartPreviews);
    blocking += collectCheckoutPlanBlockingMessages(bundle.plan);
    // The checks overlap (a group's preview and the plan judge one order): each message once.
    blocking.removeDuplicates();
    if (!blocking.isEmpty()) {
        // Ends the placing state before the dialog opens, so the buyer sees the order behind it
        // and can change it.
        setPlacing(false);
        showCheckoutPreviewBlockDialog(blocking);
        co_return;
    }

    // Still placing: the page stays behind the loading view until the submission is answered.
    core::IAuthService *auth = m_services.auth;
    // Both lists can fill up only when lines are submitted one by one. The plan goes out as a
    // single request, which ends in either successes or failures.
    QStringList successes;
    QStringList failures;
    bool gone = false;
    // A submission the server may have carried out although it answered with a failure.
    bool unclear = false;
    try {
        if (m_checkoutPlan) {
            const QList<CartCheckoutGroup> groups = buildSubmittableCartCheckoutGroupsFromPlan(m_checkoutPlan);
            if (groups.isEmpty()) {
                failures << l.checkoutBackendPlanNoSubmittableOrders();
            } else {
                std::optional<api::CartCheckoutSubmitParam> param;
                // A failure here means that nothing was sent, so it is reported as a plain failure
                // and the outcome stays clear.
                try {
                    param = buildCartCheckoutSubmitParam(groups);
                } catch (const std::exception &error) {
                    failures << core::checkoutErrorMessage(error, l.checkoutSubmitOrderFailed());
                }
                if (param) {
                    auto submitted = co_await core::attempt(m_services.orders.cartCheckoutSubmit(std::move(*param)));
                    gone = !self;
                    // The order may have been created although the page is gone, so the badge is
                    // still refreshed. auth was copied to a local earlier because the member can
                    // no longer be read.
                    if (gone) {
                        refreshCartBadge(auth);
                        co_return;
                    }
                    if (!submitted) {
                        unclear = core::moneyRequestUnclear(submitted.failure());
                        failures << core::checkoutErrorMessage(submitted.failure(), l.checkoutSubmitOrderFailed());
                    } else if (!*submitted || (*submitted)->success == false) {
                        // An answer without a body said nothing about the order it took.
                        unclear = !*submitted;
                        // A success flag that is missing is not taken as a refusal; an explicit
                        // false is.
                        failures << l.checkoutBackendInvalidCheckoutResult();
                    } else if (!(*submitted)->orders.isEmpty()) {
                        successes = cartCheckoutSuccessMessages(**submitted);
                    } else {
                        failures << l.checkoutBackendNoCreatedOrders();
                    }
                }
            }
        } else {
            // Without a plan each line becomes an order of its own, and a failure on one does not
            // keep the others from being sent. The copy keeps the loop steady across the awaits.
            const QList<CheckoutItem> lines = m_items;
            for (const CheckoutItem &line : lines) {
                const QString title = titleOf(line);
                const std::optional<qint64> addressId = addressIdOf(line);
                if (!addressId) {
                    failures << l.checkoutProductInvalidDeliveryAddress(title);
                    continue;
                }
                std::optional<api::OrderSumbitParam> param;
                try {
                    param = buildOrderSubmitParam(line, addressId);
                } catch (const std::exception &error) {
                    failures << title + u": "_qs + core::checkoutErrorMessage(error, l.checkoutSubmitOrderFailed());
                    continue;
                }
                auto placed = co_await core::attempt(m_services.orders.submitOrder(std::move(*param)));
                // Leaving the page stops the remaining lines from being submitted. The break leads
                // to the badge refresh below, since earlier lines may have been ordered.
                if (!self) {
                    gone = true;
                    break;
                }
                if (placed) {
                    successes << title;
                } else {
                    // Once one submission is unclear it stays so; a later clear answer must not
                    // reset it.
                    unclear = unclear || core::moneyRequestUnclear(placed.failure());
                    failures << title + u": "_qs
                                    + core::checkoutErrorMessage(placed.failure(), l.checkoutSubmitOrderFailed());
                }
            }
        }
        if (gone || !self) {
            refreshCartBadge(auth);
            co_return;
        }
        // An unclear submission may have taken lines out of the cart as well, so the badge is
        // refreshed for it too.
        if (!successes.isEmpty() || unclear)
            refreshCartBadge(auth);
        if (unclear) {
            // Whatever else was created, one submission's fate is open: the buyer checks the orders before paying
            // again, and the page shows the cart as the server now has it, without the lines it bought.
            if (!successes.isEmpty())
                core::AppToast::warning(
                    this, l.checkoutPartialOrdersCreated(successes.size(), failures.size(), failures.join(u'\n')));
            // The sections come back first, then the reload starts without being awaited, so the
            // dialog opens at once and does not wait for the new plan.
            setPlacing(false);
            m_plan.launch(reloadAfterUnclearSubmit(), u"CheckoutPage.planAfterUnclearSubmit"_qs);
            showOutcomeUnclearDialog();
            co_return;
        }
        if (!successes.isEmpty() && failures.isEmpty()) {
            core::AppToast::success(this, checkoutSuccessMessage(successes));
        } else if (successes.isEmpty()) {
            core::AppToast::error(this, l.checkoutOrderCreateFailed(failures.join(u'\n')));
        } else {
            core::AppToast::warning(
                this, l.checkoutPartialOrdersCreated(successes.size(), failures.size(), failures.join(u'\n')));
        }
        // One created order is enough to leave for the orders tab, even if others failed; the
        // warning above has named those.
        if (!successes.isEmpty()) {
            QList<core::PageRouteInfo> home;
            home.append(core::UserHomeRoute(core::UnifiedTabType::orders));
            core::startDetached(replaceStack(QPointer<core::AppRouter>(&m_router), std::move(home)),
                                u"CheckoutPage.toOrders"_qs);
            // Cleared without a render, so the loading view stays up until the orders tab replaces
            // the page and the old sections do not flash up in between.
            m_isPlacingOrder = false;
            co_return;
        }
    } catch (const std::exception &error) {
        if (self)
            core::AppToast::error(this, core::checkoutErrorMessage(error, l.checkoutPaymentFailed()));
    }
    // Reached when no order was created or something was thrown: the buyer gets the page back and
    // can try again.
    if (self)
        setPlacing(false);
}

void CheckoutPage::showOutcomeUnclearDialog()
{
    // The callback holds a weak pointer to the router and nothing of the page, so it does not
    // depend on the page when the buyer answers.
    QPointer<core::AppRouter> router(&m_router);
    core::showOutcomeUnclearDialog(this, core::orderOutcomeUnclearTexts(), [router] {
        QList<core::PageRouteInfo> home;
        home.append(core::UserHomeRoute(core::UnifiedTabType::orders));
        core::startDetached(replaceStack(router, std::move(home)), u"CheckoutPage.toOrdersAfterUnclearSubmit"_qs);
    });
}

QCoro::Task<> CheckoutPage::reloadAfterUnclearSubmit()
{
    // The order is fixed: the lines to drop are read from the plan that this refresh brings.
    co_await refreshCheckoutPlan();
    dropLinesNoLongerInCart();
}

void CheckoutPage::dropLinesNoLongerInCart()
{
    // Without a plan nothing is known about the server's cart, so all lines stay.
    if (!m_checkoutPlan)
        return;
    QSet<qint64> gone;
    for (const api::UnmergeableItem &item : m_checkoutPlan->unmergeableItems) {
        // Other reason codes mean that a line cannot be merged, not that it is gone, so those
        // lines are kept.
        if (item.cartItemId && item.reasonCode.value_or(QString()).trimmed() == u"CART_ITEM_NOT_FOUND")
            gone.insert(*item.cartItemId);
    }
    const qsizetype before = m_items.size();
    // A line without a cart id cannot be matched with the server's answer and stays.
    m_items.removeIf([&gone](const CheckoutItem &line) { return line.item.id && gone.contains(*line.item.id); });
    if (m_items.size() == before)
        return;
    // Collected from the lines that remain: a digital product is forgotten only when its last line
    // is gone. The order list and the product map are trimmed by the same set, so they keep naming
    // the same products.
    QSet<qint64> productIds;
    for (const CheckoutItem &line : std::as_const(m_items)) {
        if (line.item.productId)
            productIds.insert(*line.item.productId);
    }
    m_digitalOrder.removeIf([&productIds](qint64 id) { return !productIds.contains(id); });
    for (auto it = m_digitalProducts.begin(); it != m_digitalProducts.end();)
        it = productIds.contains(it.key()) ? std::next(it) : m_digitalProducts.erase(it);
    if (!m_items.isEmpty()) {
        render();
        return;
    }
    // Nothing of the checkout is left to pay: the page says so, with no pay button.
    m_layout->removeWidget(m_body);
    // Hidden at once because deleteLater leaves the widget in place until control returns to the
    // event loop, and it would overlap the new body.
    m_body->hide();
    m_body->deleteLater();
    m_bar->hide();
    m_bar->deleteLater();
    // No later render reaches the null bar, since render() returns first when m_items is empty.
    m_bar = nullptr;
    m_body = buildEmptyState();
    m_layout->addWidget(m_body, 1);
}

void CheckoutPage::showCheckoutPreviewBlockDialog(const QStringList &messages)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"checkoutPrePaymentCheckFailed"_qs);
    // open() returns at once, so no one here waits to delete the dialog; it deletes itself when it
    // is closed, including through accept().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.checkoutPrePaymentCheckFailed());
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(boldTitle(l.checkoutPrePaymentCheckFailed(), dialog));
    // The messages scroll because their number is open while the dialog has a modest starting
    // size; the button stays outside and in view.
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(u"checkoutPrePaymentCheckMessages"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *lines = new QVBoxLayout(list);
    lines->setContentsMargins(0, 0, 0, 0);
    for (const QString &message : messages) {
        QLabel *line = core::makePlainLabel(u"• "_qs + message, core::UIText::bodyMedium(dialog), list);
        line->setObjectName(u"checkoutPrePaymentCheckMessage"_qs);
        line->setWordWrap(true);
        lines->addWidget(line);
    }
    lines->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    QPushButton *gotIt = core::makeTextButton(l.gotIt(), dialog);
    gotIt->setObjectName(u"checkoutPrePaymentCheckGotIt"_qs);
    gotIt->setAccessibleName(l.checkoutClosePrePaymentCheckResult());
    connect(gotIt, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(gotIt, 0, Qt::AlignRight);
    dialog->resize(420, 320);
    dialog->open();
}

// ---- the screen

QWidget *CheckoutPage::buildEmptyState()
{
    const auto &l = l10n::catalogue();
    QPushButton *back = core::makeFilledButton(l.checkoutBackToCart(), this, core::kitBackIconName());
    back->setObjectName(u"checkoutEmptyBackButton"_qs);
    connect(back, &QPushButton::clicked, this, &CheckoutPage::closePage);
    auto *panel = new core::FrontstageStatePanel(u"shopping_cart_checkout"_qs, l.checkoutEmptyTitle(),
                                                 l.checkoutEmptyDescription(), std::nullopt, nullptr, {back}, this);
    panel->setObjectName(u"checkoutEmptyStatePanel"_qs);
    return new core::CartCheckoutStateBody(panel);
}

QWidget *CheckoutPage::buildContent()
{
    const auto &l = l10n::catalogue();
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The spinner and the scroll area share the body, and render() shows one of the two. The
    // spinner starts hidden because nothing is being placed yet.
    m_loading = new core::ProgressSpinner(36, 4, body);
    m_loading->setObjectName(u"checkoutLoadingIndicator"_qs);
    m_loading->hide();
    bodyLayout->addWidget(m_loading, 1, Qt::AlignCenter);

    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(u"checkoutScrollView"_qs);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget(content);
    column->setMaximumWidth(kMaxContentWidth);
    // The column takes nearly all the width until it reaches its maximum; after that the two equal
    // stretches split the rest and centre it. With 1368 pixels inside the margins the column gets
    // 980 and each side about 194.
    outer->addStretch(1);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);

    auto *products = new QWidget;
    auto *productsLayout = new QVBoxLayout(products);
    productsLayout->setContentsMargins(0, 0, 0, 0);
    productsLayout->setSpacing(8);
    productsLayout->addWidget(boldTitle(l.checkoutProductListTitle(), products));
    for (const CheckoutItem &line : m_items)
        productsLayout->addWidget(new CheckoutProductItem(line.item, products));
    auto *productCard = new core::FrontstageCard(products, column);
    productCard->setObjectName(u"checkoutProductList"_qs);
    productCard->setPadding(kCardPadding);
    columnLayout->addWidget(productCard);

    // Three empty layouts hold the places of the delivery cards, the terms and the summary. Cards
    // are taken out and added again later, and each stays in its place whatever order they are
    // built in.
    m_shippingLayout = new QVBoxLayout;
    m_shippingLayout->setSpacing(12);
    columnLayout->addLayout(m_shippingLayout);
    m_termsLayout = new QVBoxLayout;
    columnLayout->addLayout(m_termsLayout);
    m_summaryLayout = new QVBoxLayout;
    columnLayout->addLayout(m_summaryLayout);
    columnLayout->addStretch(1);
    m_scroll->setWidget(content);
    bodyLayout->addWidget(m_scroll, 1);
    return body;
}

core::ShippingSelector::Inputs CheckoutPage::selectorInputs(const ShippingGroup &group)
{
    core::ShippingSelector::Inputs inputs;
    // The first line speaks for the group; onShippingGroupChanged writes the same option to all
    // its lines that have a product.
    const QString key = checkoutItemKey(group.primaryItem());
    if (const auto chosen = m_selectedShippingOptions.constFind(key); chosen != m_selectedShippingOptions.constEnd())
        inputs.selectedOption = *chosen;
    // A new map object every time, so a group without a choice gets the selector's first option.
    inputs.shippingOptionsMap = commonShippingOptions(group.items);
    QPointer<CheckoutPage> self(this);
    // The group is captured by value because the list it comes from is local to the render and
    // gone by the time the buyer picks. self covers a selector that outlives the page.
    inputs.onOptionSelected = [self, group](const api::ShippingAddressOption &option) {
        if (self)
            self->onShippingGroupChanged(group, option);
    };
    inputs.onAddressAdded = [self] {
        if (self)
            self->onAddressAdded();
    };
    return inputs;
}

QWidget *CheckoutPage::buildShippingCard(const ShippingGroup &group, core::ShippingSelector **selector)
{
    const auto &l = l10n::catalogue();
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QString title =
        group.isShared() ? l.checkoutSharedShippingTitle(group.displaySellerName(), group.items.size())
                         : l.checkoutProductShippingTitle(group.primaryItem().item.productTitle.value_or(l.product()));
    QLabel *titleLabel = boldTitle(title, inner);
    titleLabel->setObjectName(u"checkoutShippingTitle"_qs);
    layout->addWidget(titleLabel);
    if (group.isShared()) {
        QStringList titles;
        for (const CheckoutItem &line : group.items)
            titles << titleOf(line);
        QLabel *names = core::makePlainLabel(titles.join(u", "_qs),
                                             core::themeTextStyle(inner, core::TextStyle::bodySmall, std::nullopt,
                                                                  core::kitScheme(inner).onSurfaceVariant),
                                             inner);
        names->setObjectName(u"checkoutSharedShippingItems"_qs);
        names->setWordWrap(true);
        // Caps the names at two lines of text with two pixels to spare, so a large group does not
        // push its selector far down.
        names->setMaximumHeight(names->fontMetrics().lineSpacing() * 2 + 2);
        layout->addWidget(names);
    }
    *selector = new core::ShippingSelector(m_router, selectorInputs(group), inner);
    layout->addWidget(*selector);
    auto *card = new core::FrontstageCard(inner);
    card->setObjectName(checkoutShippingCardKey(group.id));
    card->setPadding(kCardPadding);
    return card;
}

void CheckoutPage::renderShippingCards()
{
    const QList<ShippingGroup> groups = buildShippingSelectionGroups();
    QStringList ids;
    for (const ShippingGroup &group : groups) {
        // The signature joins the group id and the keys of its lines, so a group that keeps its id
        // but gains or loses a line counts as changed.
        QString signature = group.id;
        for (const CheckoutItem &line : group.items)
            signature += u'|' + checkoutItemKey(line);
        ids << signature;
    }
    // Keeping the cards matters because render() also runs on each edit of the digital terms:
    // building them anew would throw away whatever a selector holds at that moment.
    if (ids == m_shownGroupIds && m_selectors.size() == groups.size()) {
        // The same cards: each selector gets its inputs anew.
        for (qsizetype i = 0; i < groups.size(); ++i) {
            if (m_selectors[i])
                m_selectors[i]->setInputs(selectorInputs(groups[i]));
        }
        return;
    }
    // Cards are deleted later and not on the spot, because this can run from inside a selector's
    // own callback, through onShippingGroupChanged and render(). Taking the parent away removes
    // the card from the layout at once.
    for (QWidget *card : std::as_const(m_shippingCards)) {
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
    }
    m_shippingCards.clear();
    m_selectors.clear();
    m_shownGroupIds = ids;
    for (const ShippingGroup &group : groups) {
        core::ShippingSelector *selector = nullptr;
        QWidget *card = buildShippingCard(group, &selector);
        m_shippingLayout->addWidget(card);
        m_shippingCards.append(card);
        m_selectors.append(selector);
    }
}

void CheckoutPage::renderDigitalTerms()
{
    // Built again only when the digital products change, so typing keeps its field.
    if (m_termsShown)
        return;
    // Set before the test for digital items, so a checkout without any is settled too and later
    // renders return early.
    m_termsShown = true;
    if (m_termsCard) {
        m_termsCard->hide();
        m_termsCard->setParent(nullptr);
        m_termsCard->deleteLater();
        m_termsCard = nullptr;
    }
    if (!hasDigitalItems())
        return;
    DigitalTermsSectionData section;
    for (const qint64 id : m_digitalOrder)
        section.digitalProducts.append(m_digitalProducts.value(id));
    // The section gets copies of the answers and agreements, and the callbacks below write each
    // edit back to the members. A card built again therefore starts from what was last typed.
    section.buyerInfoSpecs = m_buyerInfoSpecs;
    section.buyerInfoAnswers = m_buyerInfoAnswers;
    section.buyerInfoJson = m_buyerInfoJson;
    section.acceptedDataResidency = m_acceptedDataResidency;
    section.acceptedNoRefundAfterProof = m_acceptedNoRefundAfterProof;
    QPointer<CheckoutPage> self(this);
    section.onDataResidencyChanged = [self](bool accepted) {
        if (self) {
            self->m_acceptedDataResidency = accepted;
            // Rendering refreshes the readiness issues in the bar. It leaves the terms card alone,
            // as m_termsShown is still set, so the control being used is not replaced under the
            // buyer's hand.
            self->render();
        }
    };
    section.onNoRefundAfterProofChanged = [self](bool accepted) {
        if (self) {
            self->m_acceptedNoRefundAfterProof = accepted;
            self->render();
        }
    };
    section.onBuyerInfoAnswerChanged = [self](const QString &answerKey, const QString &text) {
        if (self) {
            self->m_buyerInfoAnswers.insert(answerKey, text);
            self->render();
        }
    };
    section.onBuyerInfoJsonChanged = [self](const QString &text) {
        if (self) {
            self->m_buyerInfoJson = text;
            self->render();
        }
    };
    auto *card = new core::FrontstageCard(new DigitalTermsSection(std::move(section)));
    card->setObjectName(u"checkoutDigitalTerms"_qs);
    card->setPadding(kCardPadding);
    m_termsCard = card;
    m_termsLayout->addWidget(card);
}

void CheckoutPage::renderSummary()
{
    const auto &l = l10n::catalogue();
    // Unlike the delivery cards, the summary is built afresh on each render outside placing, since
    // its groups, amounts and previews can all have changed.
    if (m_summary) {
        m_summary->hide();
        m_summary->setParent(nullptr);
        m_summary->deleteLater();
    }
    CheckoutOrderSummaryData section;
    section.items = m_items;
    section.groups = buildCheckoutOrderGroupViews();
    if (m_checkoutPlan) {
        // Without a plan these two stay at their defaults, while the groups above fall back to one
        // per line.
        section.unmergeableItems = m_checkoutPlan->unmergeableItems;
        section.totalOrderCount = m_checkoutPlan->totalOrderCount;
    }
    // Taken from money() and not added up from the groups here, so that it matches the bar.
    section.total = money().total();
    section.previews = m_itemPreviews;
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boldTitle(l.checkoutOrderSummaryTitle(), inner));
    layout->addWidget(new CheckoutOrderSummary(std::move(section), inner));
    auto *card = new core::FrontstageCard(inner);
    card->setObjectName(u"checkoutOrderSummary"_qs);
    card->setPadding(kCardPadding);
    m_summary = card;
    m_summaryLayout->addWidget(card);
}

// The one place that brings the widgets into line with the members; code that changes state calls
// it afterwards. It may be called often, because the delivery cards and the terms are kept when
// nothing about them changed.
void CheckoutPage::render()
{
    if (m_items.isEmpty())
        return;
    m_loading->setVisible(m_isPlacingOrder);
    m_scroll->setVisible(!m_isPlacingOrder);
    // The sections are hidden behind the loading view while an order is placed; they are built again when it
    // ends.
    if (!m_isPlacingOrder) {
        renderShippingCards();
        renderDigitalTerms();
        renderSummary();
    }
    // The bar is updated during placing as well, as it has to show its loading state then. Total
    // and fee come from one object, worked out after the sections, so they belong together.
    const core::OrderMoney shown = money();
    m_bar->setData(CheckoutBottomBarData{
        .total = shown.total(),
        .shippingFee = shown.shippingFee(),
        .isLoading = m_isPlacingOrder,
        .itemCount = itemQuantity(m_items),
        .readinessIssues = collectCheckoutReadinessIssues(),
    });
}

} // namespace porlu::features::checkout

#include "moc_checkout_page.cpp"
