/*
 * Shows the cart, the device's own for a guest and the server's otherwise, and carries out
 * selection, quantity changes, removals and checkout. A load replaces `m_items` and `m_groups`
 * together, and `render` derives what is on screen from them and from the flag members. Changes
 * show their result first, then wait for the store or the server, and put back a kept copy on
 * failure. They do so only while the generation of `m_lines` is still the one they started with,
 * as a load restarts it. Coroutines that may outlive the page work on copies of the services and
 * check a guarded pointer before touching members.
 */
#include "features/cart/presentation/pages/cart_page.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/cart/domain/cart_summary_helpers.h"
#include "core/checkout/domain/order_money.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/product/cart_sign_in_prompt.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/cart_checkout_state_body.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/cart/presentation/cart_checkout_precheck.h"
#include "features/cart/presentation/cart_grouping_helpers.h"
#include "features/cart/presentation/widgets/cart_group_row.h"
#include "features/cart/presentation/widgets/cart_loading_placeholder.h"
#include "features/cart/presentation/widgets/cart_selection_bar.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::cart {

using core::LoadState;

namespace {

constexpr int kMaxListWidth = 920;

// Out of the tree at once; deleted once the handler that got here returns.
void retire(QWidget *widget)
{
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

core::Logger &cartLog()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(u"CartPage"_qs);
    return logger;
}

// What one load found: the guest cart with its count, or the server cart.
struct CartSnapshot {
    QList<api::CartItemResponse> items;
    QList<api::CartGroupBySeller> groups;
    std::optional<int> guestCount;
};

// The flat list that selection and totals work on, in the order of the groups.
QList<api::CartItemResponse> itemsOf(const QList<api::CartGroupBySeller> &groups)
{
    QList<api::CartItemResponse> items;
    for (const api::CartGroupBySeller &group : groups)
        items.append(group.items);
    return items;
}

// Guest lines priced in another currency take their listing's USDT price, as the server's cart would
// charge it; a listing that cannot be read, or names none, leaves its lines as they were.
QCoro::Task<QList<api::CartItemResponse>> guestItemsInUsdt(CartPageServices services)
{
    // Only the reading of a listing is wrapped in `attempt`. A failure of the guest cart itself,
    // here or when the prices are applied, passes on and ends the load as an error.
    QList<api::CartItemResponse> items = co_await services.guestCart.getItems();
    const QList<qint64> unpriced = GuestCartService::productsPricedOutsideUsdt(items);
    if (unpriced.isEmpty() || !services.products)
        co_return items;
    QHash<qint64, api::Number> prices;
    for (const qint64 productId : unpriced) {
        auto product = co_await core::attempt(services.products->getProductById(productId));
        if (!product) {
            cartLog().warning(u"[CartPage] no USDT price for guest line of product "_qs + QString::number(productId)
                              + u": "_qs + product.describeForLog());
            continue;
        }
        if (*product && (*product)->priceUsdt)
            prices.insert(productId, *(*product)->priceUsdt);
    }
    if (prices.isEmpty())
        co_return items;
    // Gives the lines as they are stored after the change, so the page shows what the device keeps
    // and not a calculation of its own.
    co_return co_await services.guestCart.applyUsdtPrices(std::move(prices));
}

// Reads the cart without touching the page, which may be gone when it ends.
QCoro::Task<CartSnapshot> fetchCart(CartPageServices services, bool guest)
{
    const auto &l = l10n::catalogue();
    CartSnapshot snapshot;
    if (guest) {
        snapshot.items = co_await guestItemsInUsdt(services);
        snapshot.guestCount = co_await services.guestCart.getItemCount();
        snapshot.groups = cartGroupsFromItems(snapshot.items, l.cartUnnamedStore());
        co_return snapshot;
    }
    // The server's groups are kept as they come, because they can carry store checkout warnings
    // that groups built here do not have. The flat list is derived from them.
    snapshot.groups = (co_await services.cartApi.getCartGroupedBySeller()).value_or(QList<api::CartGroupBySeller>());
    snapshot.items = itemsOf(snapshot.groups);
    if (snapshot.items.isEmpty()) {
        const std::optional<api::PageCartItemResponse> page = co_await services.cartApi.getUserCart();
        // The second request is made only when the groups hold no lines at all. If it does find
        // some, the groups are built on this side from the plain lines.
        if (page && !page->content.isEmpty()) {
            cartLog().warning(u"[CartPage] grouped cart was empty; using getUserCart fallback with "_qs
                              + QString::number(page->content.size()) + u" items"_qs);
            snapshot.items = page->content;
            snapshot.groups = cartGroupsFromItems(snapshot.items, l.cartUnnamedStore());
        }
    }
    co_return snapshot;
}

QCoro::Task<> refreshBadge(core::IAuthService *auth)
{
    auto refreshed = co_await core::attempt(auth->refreshUserInfo());
    if (!refreshed)
        cartLog().warning(u"Failed to refresh cart badge count after cart update: "_qs + refreshed.describeForLog());
}

// The badge follows the server cart; without a sign-in service there is none to refresh.
void startBadgeRefresh(core::IAuthService *auth)
{
    // Detached, so the change that asked for it neither waits for the badge nor fails with it.
    if (auth)
        core::startDetached(refreshBadge(auth), u"CartPage.refreshBadge"_qs);
}

// The badge after a kept guest change; a count that cannot be read leaves the badge as it was.
QCoro::Task<> recountGuestBadge(GuestCartService &cart, core::UserPreferences &preferences)
{
    auto count = co_await core::attempt(cart.getItemCount());
    if (count)
        preferences.updateCartItemCount(*count);
    else
        cartLog().warning(u"Failed to count the guest cart: "_qs + count.describeForLog());
}

QCoro::Task<> replaceWithHome(QPointer<core::AppRouter> router)
{
    QList<core::PageRouteInfo> home;
    home.append(core::UserHomeRoute());
    // The task runs on its own after the page has let go of it, so the router is held by a guarded
    // pointer and tested just before use.
    if (router)
        co_await router->replaceAll(std::move(home));
}

// Removes the lines one after the other; the first failure stops the rest. `deleted` collects the lines the
// server took.
QCoro::Task<> removeFromServer(api::DefaultApi &cartApi, QList<qint64> ids, std::shared_ptr<QSet<qint64>> deleted)
{
    // `ids` is a copy of its own, as the loop goes on across suspensions. The result is collected
    // in a shared set because an exception leaves no return value: the caller can still look up
    // how far the loop came.
    for (const qint64 id : ids) {
        co_await cartApi.removeFromCart(id);
        deleted->insert(id);
    }
}

QList<api::CartItemResponse> without(const QList<api::CartItemResponse> &items, const QSet<qint64> &ids)
{
    QList<api::CartItemResponse> kept;
    kept.reserve(items.size());
    for (const api::CartItemResponse &item : items) {
        // A line without an id cannot be named by a removal, so it stays.
        if (!item.id || !ids.contains(*item.id))
            kept.append(item);
    }
    return kept;
}

QToolButton *barButton(const QString &icon, const QString &tooltip, const QString &label, const QString &objectName,
                       QWidget *context)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *button = new QToolButton(context);
    button->setObjectName(objectName);
    button->setIcon(core::kitIcon(icon, scheme.onSurface, 22));
    button->setIconSize(QSize(22, 22));
    // `render` compares this name with the wanted one and sets a new icon only when they differ.
    button->setProperty("iconName", icon);
    button->setAutoRaise(true);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Builds the frame only; no cart is read here, as the first load starts from `showEvent`. `render`
// comes last because it uses the layout, the selection button and the skeleton timer, which must
// exist by then.
CartPage::CartPage(core::AppRouter &router, CartPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"testCartPage"_qs);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_back = barButton(core::kitBackIconName(), l.back(), l.cartBackSemantics(), u"cartBackButton"_qs, this);
    connect(m_back, &QToolButton::clicked, this, &CartPage::closePage);
    m_selectionButton = barButton(u"checklist"_qs, l.cartOpenSelectionMode(), l.cartOpenSelectionMode(),
                                  u"cartSelectionModeButton"_qs, this);
    connect(m_selectionButton, &QToolButton::clicked, this, &CartPage::toggleSelectionMode);
    m_layout->addWidget(core::AppBarBase::build(
        this, core::AppBarOptions{.titles = l.cart(), .leading = m_back, .actions = {m_selectionButton}}));

    m_skeletonDelay = new QTimer(this);
    m_skeletonDelay->setSingleShot(true);
    m_skeletonDelay->setInterval(kSkeletonDelayMs);
    connect(m_skeletonDelay, &QTimer::timeout, this, &CartPage::showSkeleton);

    if (m_services.foreground)
        connect(m_services.foreground, &core::AppForegroundNotifier::returnedToForeground, this,
                &CartPage::onReturnedToForeground);
    render();
}

CartPage::~CartPage() = default;

void CartPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstLoadStarted) {
        // Back on top after a page over it (a checkout, whose order may have taken lines): the lines as the
        // server now has them. The window coming back from the system is no return.
        if (!event->spontaneous())
            m_load.launch(loadCartItems(true), u"CartPage.returned"_qs);
        return;
    }
    // After the first frame.
    QTimer::singleShot(0, this, &CartPage::startFirstLoad);
}

void CartPage::startFirstLoad()
{
    // The flag is set here and not when the timer is queued, so a page shown, hidden and shown
    // again within one turn can queue this twice; the second call ends here.
    if (m_firstLoadStarted)
        return;
    m_firstLoadStarted = true;
    m_load.launch(loadCartItems(true), u"CartPage.firstLoad"_qs);
}

void CartPage::onReturnedToForeground()
{
    m_load.launch(loadCartItems(true), u"CartPage.resumed"_qs);
}

void CartPage::closePage()
{
    // Without a page beneath this one there is nothing to return to, so the home page takes the
    // place of the whole stack.
    if (m_router.canPop())
        m_router.pop();
    else
        core::startDetached(replaceWithHome(QPointer<core::AppRouter>(&m_router)), u"CartPage.close"_qs);
}

// ---- loading

QCoro::Task<bool> CartPage::hasAuthToken()
{
    const std::optional<QString> token = co_await m_services.preferences.getToken();
    // A blank token counts as none, so the page then works on the guest cart.
    co_return token && !token->trimmed().isEmpty();
}

// Puts the loads in a row through `m_runningLoad`, which holds the completer of the one under way.
// Say A runs while B and C wait for it: B goes on first and stores its own completer, then C finds
// that one in the loop condition and waits again. This holds because nothing suspends between
// leaving the loop and storing the new completer, so keep it that way.
QCoro::Task<> CartPage::loadCartItems(bool refresh)
{
    // Loads never overlap: wait until no load runs (another waiting one may go first).
    while (m_runningLoad) {
        // A copy, since the member may be reset or replaced while this load waits on it.
        const core::Completer<bool> running = *m_runningLoad;
        const bool failed = co_await m_load.guard(running.value());
        if (failed)
            cartLog().fine(u"previous loadCartItems future failed"_qs);
    }
    core::Completer<bool> mine;
    m_runningLoad = mine;
    bool failed = true;
    try {
        failed = co_await runLoad(refresh);
    } catch (...) {
        // The loads waiting behind this one go on (or end with the page); a closed page is not touched.
        if (!core::isCancellation(std::current_exception())) {
            m_runningLoad.reset();
            ++m_finishedLoads;
        }
        // The waiting loads have to be released on this path too, or they would wait for good.
        // `mine` is local, so this works even when the page must not be touched.
        mine.complete(true);
        throw;
    }
    // Cleared before the completer is completed: a waiting load that goes on at once must find no
    // load running, not the one that has just ended.
    m_runningLoad.reset();
    ++m_finishedLoads;
    mine.complete(failed);
}

// Gives true when the load failed and its error has been put on the page. False means that the
// lines are in, or that a call without `refresh` found nothing to do.
QCoro::Task<bool> CartPage::runLoad(bool refresh)
{
    const auto &l = l10n::catalogue();
    if (refresh) {
        // A refresh starts from nothing: lines and ticks go, so the `render` below falls back to
        // the loading body. Restarting `m_lines` makes the copies held by changes still under way
        // outdated, so a late failure does not bring the old lines back.
        m_hasMore = true;
        m_items.clear();
        m_groups.clear();
        m_selected.clear();
        m_selectAll = false;
        m_loading = false;
        m_lines.restart();
    } else if (m_loading || !m_hasMore) {
        // A successful load clears `m_hasMore`, so a later call without `refresh` ends here.
        co_return false;
    }
    m_loading = true;
    m_loadError.reset();
    render();

    const CartPageServices services = m_services;
    auto token = co_await m_load.guard(core::attempt(hasAuthToken()));
    std::optional<core::Outcome<CartSnapshot>> snapshot;
    if (token) {
        // The changes and the checkout go by this answer of the latest load and do not look at the
        // token again, so they stay on the cart whose lines are shown.
        m_guest = !*token;
        snapshot = co_await m_load.guard(core::attempt(fetchCart(services, m_guest)));
    }
    // `snapshot` is filled whenever the token could be read, which is why it may be opened without
    // a test here. Past the failure branch both results are good, and `**snapshot` first opens the
    // optional and then the outcome.
    const std::exception_ptr failure = !token ? token.failure() : (*snapshot ? nullptr : snapshot->failure());
    if (failure) {
        m_loadError = core::ErrorDisplayHelper::getErrorMessage(failure, l.cartLoadFailed());
        m_loading = false;
        // A failed load counts as ended too; otherwise `render` would keep the loading body and
        // the error would not appear.
        m_firstLoadEnded = true;
        render();
        co_return true;
    }
    CartSnapshot &found = **snapshot;
    // Only a guest load brings a count. For a signed-in buyer the badge is left as it is.
    if (found.guestCount)
        m_services.preferences.updateCartItemCount(*found.guestCount);
    m_items = std::move(found.items);
    m_groups = std::move(found.groups);
    m_hasMore = false;
    m_loading = false;
    m_firstLoadEnded = true;
    // The second restart of a refresh. A change begun while the answer was under way took its copy
    // before these lines arrived, and that copy must not replace them.
    m_lines.restart();
    render();
    co_return false;
}

// Sets the flat list and rebuilds the groups from it, so the two stay in step; the grouping has to
// read `items` before they are moved. `m_lines` is not restarted here, so a change that shows its
// result through this method can still undo it.
void CartPage::applyCartItems(QList<api::CartItemResponse> items)
{
    m_groups = cartGroupsFromItems(items, l10n::catalogue().cartUnnamedStore());
    m_items = std::move(items);
    m_hasMore = false;
}

// ---- store keys, titles and warnings

QString CartPage::cartItemStoreKey(const api::CartItemResponse &item)
{
    // The same order as the grouping key uses, but the ends differ. Grouping puts lines without
    // store or seller into one group, while here each stands for itself: ids 3 and 4 give "item:3"
    // and "item:4" and so count as two stores.
    if (item.storeId)
        return u"store:"_qs + QString::number(*item.storeId);
    if (item.sellerId)
        return u"seller:"_qs + QString::number(*item.sellerId);
    if (item.storeName && !item.storeName->trimmed().isEmpty())
        return u"storeName:"_qs + item.storeName->trimmed();
    if (item.sellerName && !item.sellerName->trimmed().isEmpty())
        return u"sellerName:"_qs + item.sellerName->trimmed();
    if (item.id)
        return u"item:"_qs + QString::number(*item.id);
    if (item.productId)
        return u"item:"_qs + QString::number(*item.productId);
    // Such a line never shares a store with another one.
    return u"item:"_qs + QString::number(reinterpret_cast<quintptr>(&item));
}

// True for an empty list as well, since only a second distinct key makes it false.
bool CartPage::itemsBelongToSingleStore(const QList<api::CartItemResponse> &items)
{
    QSet<QString> keys;
    for (const api::CartItemResponse &item : items) {
        keys.insert(cartItemStoreKey(item));
        if (keys.size() > 1)
            return false;
    }
    return true;
}

QString CartPage::cartGroupTitle(const api::CartGroupBySeller &group)
{
    if (group.storeName && !group.storeName->trimmed().isEmpty())
        return group.storeName->trimmed();
    if (group.sellerName && !group.sellerName->trimmed().isEmpty())
        return group.sellerName->trimmed();
    return l10n::catalogue().cartUnnamedStore();
}

std::optional<QString> CartPage::groupCheckoutWarning(const api::CartGroupBySeller &group)
{
    // The server's own text wins over the general sentence. A missing `storeCanCheckout` raises no
    // warning; it has to be false outright.
    if (group.storeCheckoutWarning && !group.storeCheckoutWarning->trimmed().isEmpty())
        return group.storeCheckoutWarning->trimmed();
    if (group.storeCanCheckout == false)
        return l10n::catalogue().cartStoreCannotCheckout();
    return std::nullopt;
}

std::optional<QString> CartPage::firstGroupCheckoutWarning(const QList<api::CartItemResponse> &items) const
{
    // Lines are matched to groups by id because the caller may pass only some lines of a group.
    // One of them is enough for the group's warning to count, and groups are asked in display
    // order.
    QSet<qint64> ids;
    for (const api::CartItemResponse &item : items) {
        if (item.id)
            ids.insert(*item.id);
    }
    if (ids.isEmpty())
        return std::nullopt;
    for (const api::CartGroupBySeller &group : m_groups) {
        const bool holds = std::any_of(group.items.begin(), group.items.end(),
                                       [&ids](const api::CartItemResponse &i) { return i.id && ids.contains(*i.id); });
        if (!holds)
            continue;
        if (const std::optional<QString> warning = groupCheckoutWarning(group))
            return cartGroupTitle(group) + QChar(0xFF1A) + *warning;
    }
    return std::nullopt;
}

std::optional<QString> CartPage::selectedItemsCrossStoreWarning() const
{
    if (m_selected.isEmpty() || itemsBelongToSingleStore(selectedCartItems()))
        return std::nullopt;
    return l10n::catalogue().cartSingleStoreOnly();
}

QString CartPage::groupKey(const api::CartGroupBySeller &group)
{
    if (group.storeId)
        return QString::number(*group.storeId);
    if (group.sellerId)
        return QString::number(*group.sellerId);
    return u"unknown"_qs;
}

QList<api::CartItemResponse> CartPage::selectedCartItems() const
{
    QList<api::CartItemResponse> selected;
    // Walks the cart and not the ticks, so the result is in cart order whatever the order of
    // ticking, and a ticked id that is no longer in the cart drops out.
    for (const api::CartItemResponse &item : m_items) {
        if (item.id && m_selected.contains(*item.id))
            selected.append(item);
    }
    return selected;
}

core::DecimalAmount CartPage::selectedTotalAmount() const
{
    return core::cartItemsTotal(selectedCartItems());
}

QString CartPage::currency() const
{
    return m_items.isEmpty() ? u"USDT"_qs : core::cartItemCurrency(m_items.first());
}

// ---- selection

void CartPage::recomputeSelectAll()
{
    // Comparing counts is enough as long as `m_selected` holds no id twice, which the toggles
    // ensure by testing before they append.
    m_selectAll = m_selected.size() == m_items.size();
}

void CartPage::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    // Leaving the mode drops the ticks, so opening it again starts with nothing chosen.
    if (!m_selectionMode) {
        m_selected.clear();
        m_selectAll = false;
    }
    render();
}

void CartPage::toggleItemSelection(qint64 itemId)
{
    if (m_selected.contains(itemId))
        m_selected.removeAll(itemId);
    else
        m_selected.append(itemId);
    recomputeSelectAll();
    render();
}

void CartPage::toggleGroupSelection(const api::CartGroupBySeller &group)
{
    QList<qint64> ids;
    for (const api::CartItemResponse &item : group.items) {
        if (item.id)
            ids.append(*item.id);
    }
    if (ids.isEmpty())
        return;
    // Decided once before the loop, because the loop changes `m_selected`. A fully ticked group is
    // cleared and any other is completed: of ids 1, 2 and 3 with only 2 ticked, 1 and 3 are added.
    const bool all = std::all_of(ids.begin(), ids.end(), [this](qint64 id) { return m_selected.contains(id); });
    for (const qint64 id : ids) {
        if (all)
            m_selected.removeAll(id);
        else if (!m_selected.contains(id))
            m_selected.append(id);
    }
    recomputeSelectAll();
    render();
}

void CartPage::toggleSelectAll()
{
    m_selectAll = !m_selectAll;
    // Cleared in both directions: switching on rebuilds the ticks from the current lines, so they
    // end up in cart order.
    m_selected.clear();
    if (m_selectAll) {
        for (const api::CartItemResponse &item : m_items) {
            if (item.id && !m_selected.contains(*item.id))
                m_selected.append(*item.id);
        }
    }
    render();
}

// ---- checkout

void CartPage::checkoutItems(const QList<api::CartItemResponse> &items)
{
    const auto &l = l10n::catalogue();
    // The checks go from the whole list to the single line, and the first that fails shows its
    // toast and ends the attempt. Sign-in comes after them, so a guest hears about lines that
    // block the checkout before being asked for an account.
    if (!itemsBelongToSingleStore(items)) {
        core::AppToast::warning(this, l.cartSingleStoreOnly());
        render();
        return;
    }
    if (const std::optional<QString> warning = firstGroupCheckoutWarning(items)) {
        core::AppToast::warning(this, *warning);
        render();
        return;
    }
    const CartCheckoutPrecheckResult precheck = cartCheckoutPrecheck(items, l);
    if (!precheck.canCheckout()) {
        core::AppToast::warning(this, precheck.firstMessageText(l));
        render();
        return;
    }
    if (m_guest) {
        if (m_services.signInPrompt)
            m_services.signInPrompt->showSignInPrompt(this, l.productCheckout());
        else
            core::AppToast::warning(this, l.productAuthRequiredForAction(l.productCheckout()));
        return;
    }
    // The route carries the lines as the wire has them, in the given order.
    QList<api::Json> wire;
    wire.reserve(items.size());
    for (const api::CartItemResponse &item : items)
        wire.append(item.toJson());
    core::openRoute(m_router, core::CheckoutRoute(std::move(wire)), u"CartPage.checkout"_qs);
}

void CartPage::checkoutSelectedItems()
{
    checkoutItems(selectedCartItems());
}

// ---- changes

void CartPage::refreshCartBadgeCount()
{
    startBadgeRefresh(m_services.auth);
}

QCoro::Task<> CartPage::handleQuantityChange(qint64 itemId, qint64 quantity)
{
    // `updateQuantity` returns without a word while another quantity change runs. That return
    // would read as success below and show the wrong toast, so the same test is made here first.
    if (m_updating)
        co_return;
    const auto &l = l10n::catalogue();
    // The change itself runs to its end; only its toast goes with the page.
    auto changed = co_await m_actions.guard(core::attempt(updateQuantity(itemId, quantity)));
    if (changed)
        core::AppToast::success(this, l.cartQuantityUpdated());
    else
        core::ErrorDisplayHelper::showError(this, changed.failure(), l.cartUpdateFailed());
}

// Shows the new quantity at once, then has it stored on the device or sent to the server. The page
// may be destroyed while this waits, so what is needed afterwards is copied up front: `self` tells
// whether the page still lives, `services` work without it, and `generation` tells whether the
// lines are still those this change started from.
QCoro::Task<> CartPage::updateQuantity(qint64 itemId, qint64 quantity)
{
    if (m_updating)
        co_return;
    QPointer<CartPage> self(this);
    const CartPageServices services = m_services;
    const quint64 generation = m_lines.generation();
    // Qt lists share their data until one of them is written to, so keeping both costs little and
    // the copies do not follow later changes.
    const QList<api::CartItemResponse> keptItems = m_items;
    const QList<api::CartGroupBySeller> keptGroups = m_groups;
    m_updating = true;
    QList<api::CartItemResponse> shown = m_items;
    for (api::CartItemResponse &item : shown) {
        if (item.id == itemId)
            item = core::cartItemWithQuantity(item, quantity);
    }
    applyCartItems(std::move(shown));
    render();

    std::exception_ptr failure;
    // Nothing has been waited for up to this line, so the member can still be read directly.
    if (m_guest) {
        auto updated = co_await core::attempt(services.guestCart.updateQuantity(itemId, quantity));
        if (updated) {
            // Uses the copied services only, so the badge follows the stored change even when the
            // page is gone.
            co_await recountGuestBadge(services.guestCart, services.preferences);
            // The stored lines replace the ones shown in advance, as the guest cart may have kept
            // something else: a quantity of 0 is raised to 1 there.
            if (self)
                applyCartItems(std::move(*updated));
        } else {
            failure = updated.failure();
        }
    } else {
        api::CartItemUpdateParam param;
        param.quantity = quantity;
        auto sent = co_await core::attempt(services.cartApi.updateCartItem(itemId, param));
        if (sent)
            startBadgeRefresh(services.auth);
        else
            failure = sent.failure();
    }
    if (self) {
        // A load that replaced the lines meanwhile wins over the copy kept here.
        if (failure && m_lines.isCurrent(generation)) {
            m_items = keptItems;
            m_groups = keptGroups;
        }
        // Cleared whichever way the change ended, as the flag blocks further quantity changes. The
        // `render` after it hands the new state to the cards.
        m_updating = false;
        render();
    }
    // Thrown again only once the page is back in order, for the handler above to turn into a
    // toast.
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> CartPage::handleRemoveItem(qint64 itemId)
{
    // As with the quantity, the silent return inside `removeItem` would otherwise be shown as a
    // success.
    if (m_removing)
        co_return;
    const auto &l = l10n::catalogue();
    // The change itself runs to its end; only its toast goes with the page.
    auto removed = co_await m_actions.guard(core::attempt(removeItem(itemId)));
    if (removed)
        core::AppToast::success(this, l.cartItemRemoved());
    else
        core::ErrorDisplayHelper::showError(this, removed.failure(), l.cartDeleteFailed());
}

// Follows the same course as `updateQuantity`, but also has the ticks to keep in step: the removed
// id leaves the selection together with its line, and on failure both come back.
QCoro::Task<> CartPage::removeItem(qint64 itemId)
{
    if (m_removing)
        co_return;
    QPointer<CartPage> self(this);
    const CartPageServices services = m_services;
    const quint64 generation = m_lines.generation();
    const QList<api::CartItemResponse> keptItems = m_items;
    const QList<api::CartGroupBySeller> keptGroups = m_groups;
    const QList<qint64> keptSelection = m_selected;
    const bool keptSelectAll = m_selectAll;

    m_removing = true;
    m_selected.removeAll(itemId);
    // Worked out while the line is still in `m_items`, hence the minus one: of 4 lines with the
    // other 3 ticked, 3 equals 4 - 1 and "select all" is on. The second condition turns it off
    // when the only line goes, where 0 would equal 0.
    m_selectAll = m_selected.size() == m_items.size() - 1 && m_items.size() > 1;
    applyCartItems(without(m_items, {itemId}));
    render();

    std::exception_ptr failure;
    if (m_guest) {
        auto remaining = co_await core::attempt(services.guestCart.removeItem(itemId));
        if (remaining) {
            co_await recountGuestBadge(services.guestCart, services.preferences);
            if (self)
                applyCartItems(std::move(*remaining));
        } else {
            failure = remaining.failure();
        }
    } else {
        auto sent = co_await core::attempt(services.cartApi.removeFromCart(itemId));
        if (sent)
            startBadgeRefresh(services.auth);
        else
            failure = sent.failure();
    }
    if (self) {
        if (failure && m_lines.isCurrent(generation)) {
            m_items = keptItems;
            m_groups = keptGroups;
            m_selected = keptSelection;
            m_selectAll = keptSelectAll;
        }
        m_removing = false;
        render();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> CartPage::handleRemoveSelectedItems()
{
    // Tested here as well because the same return in `removeSelectedItems` would end in a success
    // toast.
    if (m_selected.isEmpty())
        co_return;
    const auto &l = l10n::catalogue();
    // The change itself runs to its end; only its toast goes with the page.
    auto removed = co_await m_actions.guard(core::attempt(removeSelectedItems()));
    if (removed)
        core::AppToast::success(this, l.cartSelectedItemsRemoved());
    else
        core::ErrorDisplayHelper::showError(this, removed.failure(), l.cartDeleteFailed());
}

// On the device the ticked lines go in one stored change, on the server in one request each, so
// only the server's case can end half done. `deleted` records how far it came; for a guest it
// stays empty, and a failure then restores everything.
QCoro::Task<> CartPage::removeSelectedItems()
{
    if (m_selected.isEmpty())
        co_return;
    QPointer<CartPage> self(this);
    const CartPageServices services = m_services;
    const quint64 generation = m_lines.generation();
    const QList<qint64> ids = m_selected;
    const QList<api::CartItemResponse> keptItems = m_items;
    const QList<api::CartGroupBySeller> keptGroups = m_groups;
    const bool keptSelectionMode = m_selectionMode;
    const QList<qint64> keptSelection = m_selected;
    const bool keptSelectAll = m_selectAll;

    m_removing = true;
    m_selectionMode = false;
    m_selected.clear();
    m_selectAll = false;
    // The set serves the lookups, while `ids` keeps the order of the selection for the server's
    // requests.
    const QSet<qint64> idSet(ids.begin(), ids.end());
    applyCartItems(without(m_items, idSet));
    render();

    std::exception_ptr failure;
    auto deleted = std::make_shared<QSet<qint64>>();
    if (m_guest) {
        auto remaining = co_await core::attempt(services.guestCart.removeItems(idSet));
        if (remaining) {
            co_await recountGuestBadge(services.guestCart, services.preferences);
            if (self)
                applyCartItems(std::move(*remaining));
        } else {
            failure = remaining.failure();
        }
    } else {
        auto sent = co_await core::attempt(removeFromServer(services.cartApi, ids, deleted));
        if (!sent)
            failure = sent.failure();
        // The server cart changed also when a later line failed.
        if (sent || !deleted->isEmpty())
            startBadgeRefresh(services.auth);
    }
    if (self) {
        if (failure && m_lines.isCurrent(generation)) {
            // The lines the server already took stay gone; the rest comes back as it was.
            QList<qint64> selection;
            for (const qint64 id : keptSelection) {
                if (!deleted->contains(id))
                    selection.append(id);
            }
            m_selectionMode = keptSelectionMode;
            if (deleted->isEmpty()) {
                m_items = keptItems;
                m_groups = keptGroups;
                m_selected = keptSelection;
                m_selectAll = keptSelectAll;
            } else {
                // Starts from the kept copy, because `m_items` has already lost all the ticked
                // lines, including those that must return.
                applyCartItems(without(keptItems, *deleted));
                m_selected = selection;
                // Counted against the lines that are left: if all 3 lines were ticked and 1 is
                // gone, 2 of 2 still means all.
                m_selectAll = !m_items.isEmpty() && m_selected.size() == m_items.size();
            }
        }
        m_removing = false;
        render();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// ---- drawing

void CartPage::render()
{
    // Brings the widgets in line with the members and may be called at any time after they
    // changed. The body is replaced only when its kind or the error text differs; otherwise the
    // list already there is refreshed in place.
    const auto &l = l10n::catalogue();
    const bool hasItems = !m_items.isEmpty();
    m_selectionButton->setVisible(hasItems);
    const QString selectionLabel = m_selectionMode ? l.cartCloseSelectionMode() : l.cartOpenSelectionMode();
    const QString selectionIcon = m_selectionMode ? u"close"_qs : u"checklist"_qs;
    if (m_selectionButton->property("iconName").toString() != selectionIcon) {
        m_selectionButton->setIcon(core::kitIcon(selectionIcon, core::kitScheme(this).onSurface, 22));
        m_selectionButton->setProperty("iconName", selectionIcon);
    }
    m_selectionButton->setToolTip(core::plainToolTip(selectionLabel));
    m_selectionButton->setAccessibleName(selectionLabel);

    // Lines at hand win over the other states: while there are any, neither a running load nor an
    // error takes the list away.
    LoadState shown = LoadState::content;
    // Loading until the first load ends: the page never shows an empty cart it has not read yet.
    if ((m_loading || !m_firstLoadEnded) && !hasItems)
        shown = LoadState::loading;
    else if (m_loadError && !hasItems)
        shown = LoadState::error;
    else if (!hasItems)
        shown = LoadState::empty;
    // An error with a new text needs a new panel although the state is the same. `m_loadError` can
    // be opened here because the error state is chosen only when it holds a value.
    if (shown != m_builtBody || (shown == LoadState::error && m_shownError != *m_loadError))
        showBody(shown);
    m_load.show(shown);
    // After `showBody`, which builds the empty list that this fills.
    if (shown == LoadState::content)
        renderList();
    renderSelectionBar();
}

void CartPage::showBody(LoadState shown)
{
    // The waiting time belongs to the body being replaced; only a new loading frame starts it
    // again.
    m_skeletonDelay->stop();
    // What the user sees now: the body a pending one replaces, else the current one; a pending body never shown
    // goes at once.
    QWidget *seen = m_leaving ? m_leaving.data() : m_body;
    // Both being set means that a list was built but not yet revealed, so the user still sees
    // `m_leaving`.
    if (m_leaving && m_body)
        retire(m_body);
    m_leaving = nullptr;
    m_body = nullptr;
    // The lines are built on this turn and shown on the next, with the old body in place until then: building
    // them and laying them out are two short stretches rather than one long one.
    const bool revealLater = shown == LoadState::content && seen && isVisible();
    if (seen && revealLater)
        m_leaving = seen;
    else if (seen)
        retire(seen);
    // All of these live in the body being left. They are cleared before the new one is built, so
    // `renderList` cannot pick up a row or card that goes with the old body.
    m_refresh = nullptr;
    m_list = nullptr;
    m_rowsHost = nullptr;
    m_rowsLayout = nullptr;
    m_footerHolder = nullptr;
    m_footer = nullptr;
    m_rows.clear();
    m_cards.clear();
    m_builtBody = shown;
    switch (shown) {
    case LoadState::loading:
        // The bare frame first; the skeleton only once the answer is slow.
        m_body = new QWidget;
        m_body->setObjectName(u"cartLoadingFrame"_qs);
        m_skeletonDelay->start();
        break;
    case LoadState::error:
    case LoadState::notFound:
        m_shownError = m_loadError.value_or(QString());
        m_body = buildErrorPanel();
        break;
    case LoadState::empty: m_body = buildEmptyPanel(); break;
    case LoadState::content: m_body = buildList(); break;
    }
    if (revealLater) {
        m_body->hide();
        // Index 1 is the place right below the app bar. The old body is pushed one further and
        // stays visible there, while the new one takes no room as long as it is hidden.
        m_layout->insertWidget(1, m_body, 1);
        QTimer::singleShot(0, this, &CartPage::revealBody);
        return;
    }
    m_layout->insertWidget(1, m_body, 1);
    m_body->show();
}

void CartPage::revealBody()
{
    // Another `showBody` may have run before this turn came. It has then dealt with the old body
    // itself and cleared `m_leaving`, so nothing is left to reveal.
    if (!m_leaving || !m_body)
        return;
    retire(m_leaving);
    m_leaving = nullptr;
    m_body->show();
}

void CartPage::showSkeleton()
{
    // `m_builtBody` stays at loading when the skeleton replaces the bare frame, so later calls of
    // `render` see no change of state and leave the skeleton in place until the load ends.
    if (m_builtBody != LoadState::loading || !m_body)
        return;
    auto *skeleton = new CartLoadingPlaceholder;
    retire(m_body);
    m_body = skeleton;
    m_layout->insertWidget(1, m_body, 1);
    m_body->show();
}

QWidget *CartPage::buildErrorPanel()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPushButton *retry = core::makeFilledButton(l.retry(), this, u"refresh"_qs);
    retry->setObjectName(u"cartErrorRetryButton"_qs);
    connect(retry, &QPushButton::clicked, this, [this] { m_load.launch(loadCartItems(true), u"CartPage.retry"_qs); });
    const QString message = m_loadError.value_or(l.cartLoadFailedDescription());
    // An empty message is treated like a missing one, so the panel does not appear without a
    // description.
    auto *panel = new core::FrontstageStatePanel(u"error_outline"_qs, l.cartLoadFailed(),
                                                 message.isEmpty() ? l.cartLoadFailedDescription() : message,
                                                 scheme.error, nullptr, {retry}, this);
    panel->setObjectName(u"cartErrorStatePanel"_qs);
    return new core::CartCheckoutStateBody(panel);
}

QWidget *CartPage::buildEmptyPanel()
{
    const auto &l = l10n::catalogue();
    QPushButton *shop = core::makeFilledButton(l.goShopping(), this, u"shopping_bag"_qs);
    shop->setObjectName(u"cartEmptyGoShoppingButton"_qs);
    // Leads back to the page the buyer came from, or to home if there is none.
    connect(shop, &QPushButton::clicked, this, &CartPage::closePage);
    auto *panel = new core::FrontstageStatePanel(u"shopping_cart"_qs, l.cartEmpty(), l.cartEmptyDescription(),
                                                 std::nullopt, nullptr, {shop}, this);
    panel->setObjectName(u"cartEmptyStatePanel"_qs);
    return new core::CartCheckoutStateBody(panel);
}

QWidget *CartPage::buildList()
{
    m_list = new QScrollArea;
    m_list->setObjectName(u"cartItemsList"_qs);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"cartItemsListContent"_qs);
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget(content);
    column->setObjectName(u"cartItemsColumn"_qs);
    column->setMaximumWidth(kMaxListWidth);
    // The factor 100 gives the column nearly the whole width until it reaches its maximum; beyond
    // that the two side stretches share the rest and centre it. With 1320 pixels between the
    // margins, the column gets 920 and each side 200.
    outer->addStretch(1);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsHost = new QWidget(column);
    m_rowsHost->setObjectName(u"cartItemsRows"_qs);
    auto *hostLayout = new QVBoxLayout(m_rowsHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(12);
    // The rows have a layout apart from the footer's, so `renderList` can place them by index
    // without counting the footer, and hiding `m_rowsHost` takes both off the screen together.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(12);
    hostLayout->addLayout(m_rowsLayout);
    m_footerHolder = new QVBoxLayout;
    m_footerHolder->setContentsMargins(0, 8, 0, 8);
    hostLayout->addLayout(m_footerHolder);
    columnLayout->addWidget(m_rowsHost);
    columnLayout->addStretch(1);
    m_list->setWidget(content);
    m_refresh = new core::RefreshIndicator(m_list, [this] { return loadCartItems(true); });
    m_refresh->setObjectName(u"cartRefreshIndicator"_qs);
    return m_refresh;
}

void CartPage::renderList()
{
    // Rows and footer are made anew on each call, but a card whose line and warning are unchanged
    // is taken over into its new row. That is why the new rows are built first and the old ones
    // retired last.
    const auto &l = l10n::catalogue();
    QWidget *column = m_rowsHost;
    // A row shown inside a visible list lays the whole list out again, so fifty rows shown one by one cost
    // fifty layouts of everything above them; hidden, the list is laid out once when it shows again.
    QPointer<QWidget> focused =
        column->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    // Showing lays a widget out even under a hidden parent: a list not shown yet is left alone.
    const bool shownNow = column->isVisible();
    if (shownNow)
        column->hide();
    const QList<CartGroupRow *> oldRows = m_rows;
    // The cards of the last call, by line id. What is reused leaves this hash; the member is
    // cleared explicitly because a moved-from container has no promised content.
    QHash<qint64, CartItemCard *> previous = std::move(m_cards);
    m_cards.clear();
    m_rows.clear();
    const QSet<qint64> selected(m_selected.begin(), m_selected.end());
    // The place of the next new row. The old rows are still in the layout and are pushed behind
    // the new ones until they are retired below.
    int index = 0;
    for (const api::CartGroupBySeller &group : m_groups) {
        QList<CartItemCard *> cards;
        int selectedInGroup = 0;
        int withId = 0;
        for (const api::CartItemResponse &item : group.items) {
            const bool isSelected = item.id && selected.contains(*item.id);
            if (item.id) {
                ++withId;
                selectedInGroup += isSelected ? 1 : 0;
            }
            std::optional<QString> warning;
            if (const std::optional<CartCheckoutPrecheckIssue> issue = cartItemCheckoutIssue(item, l))
                warning = issue->message();
            const CartItemCardFlags flags{m_selectionMode, isSelected, m_updating, m_removing};
            CartItemCard *card = nullptr;
            if (item.id) {
                const auto found = previous.find(*item.id);
                if (found != previous.end() && found.value()->shows(item, warning)) {
                    card = found.value();
                    // Taken out once used, so a second line with the same id gets a card of its
                    // own instead of the same widget twice. The flags are set separately because a
                    // tick or a running change needs no new card.
                    previous.erase(found);
                    card->setFlags(flags);
                }
            }
            if (!card) {
                const std::optional<qint64> id = item.id;
                CartItemCardActions actions;
                // A line without an id gets a card without actions, since each change names its
                // line by id. The callbacks hold the number itself: `item` refers into `m_groups`,
                // which may have been replaced by the time of a click.
                if (id) {
                    const qint64 itemId = *id;
                    actions.onSelectionToggle = [this, itemId] { toggleItemSelection(itemId); };
                    actions.onQuantityChanged = [this, itemId](qint64 quantity) {
                        m_actions.launch(handleQuantityChange(itemId, quantity), u"CartPage.quantity"_qs);
                    };
                    actions.onRemove = [this, itemId] {
                        m_actions.launch(handleRemoveItem(itemId), u"CartPage.remove"_qs);
                    };
                }
                card = new CartItemCard(item, flags, warning, std::move(actions));
            }
            if (item.id && !m_cards.contains(*item.id))
                m_cards.insert(*item.id, card);
            cards.append(card);
        }
        CartGroupRowContent content;
        content.key = groupKey(group);
        content.title = cartGroupTitle(group);
        content.quantity = core::cartItemsQuantity(group.items);
        content.checkoutWarning = groupCheckoutWarning(group);
        content.subtotal =
            core::PurchaseMoneyFormatter::amount(core::cartGroupSubtotal(group), core::cartGroupCurrency(group));
        content.hasItems = !group.items.isEmpty();
        content.isSelectionMode = m_selectionMode;
        // Compared with the lines that have an id, as only these can be ticked: in a group of 3
        // with one lacking an id, 2 ticked lines show as checked. Zero is tested first, so a group
        // without any id, 0 of 0, shows as unchecked.
        content.selection = selectedInGroup == 0        ? Qt::Unchecked
                            : selectedInGroup == withId ? Qt::Checked
                                                        : Qt::PartiallyChecked;
        // A click may come after `m_groups` has been replaced, so the row's callbacks own copies
        // of the group and its lines.
        const api::CartGroupBySeller copy = group;
        auto *row = new CartGroupRow(
            std::move(content), cards, [this, copy] { toggleGroupSelection(copy); },
            [this, items = group.items] { checkoutItems(items); }, column);
        // Shown with the list, not one by one.
        m_rowsLayout->insertWidget(index++, row);
        m_rows.append(row);
    }
    // Only now, when the reused cards have been handed to their new rows; the cards left in an old
    // row go with it.
    for (CartGroupRow *row : oldRows)
        retire(row);
    if (m_footer)
        retire(m_footer);
    m_footer = buildFooter();
    m_footerHolder->addWidget(m_footer);
    if (shownNow)
        column->show();
    // Hiding the list took the focus from the widget that had it. A retired widget still exists
    // here, as its deletion waits for the event loop, so the pointer alone does not tell; only one
    // that is visible again gets the focus back.
    if (focused && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

QWidget *CartPage::buildFooter()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *footer = new QWidget(m_rowsHost);
    footer->setObjectName(u"cartListFooter"_qs);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    if (!m_hasMore) {
        auto *end = core::makePlainLabel(
            l.cartEndOfList(),
            core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), footer);
        end->setObjectName(u"cartEndOfListText"_qs);
        row->addWidget(end);
    } else if (m_loading) {
        row->addWidget(new core::ProgressSpinner(18, 2, footer));
        auto *loading = core::makePlainLabel(
            l.cartLoadingMoreItems(),
            core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), footer);
        loading->setObjectName(u"cartLoadingMoreText"_qs);
        row->addWidget(loading);
    } else {
        QPushButton *more = core::makeOutlinedButton(l.orderLoadMore(), footer, u"expand_more"_qs);
        more->setObjectName(u"cartLoadMoreButton"_qs);
        connect(more, &QPushButton::clicked, this,
                [this] { m_load.launch(loadCartItems(false), u"CartPage.loadMore"_qs); });
        row->addWidget(more);
    }
    row->addStretch(1);
    return footer;
}

void CartPage::renderSelectionBar()
{
    const bool shown = m_selectionMode && !m_items.isEmpty();
    if (shown && !m_bar) {
        // Built when first needed: most visits never open selection mode.
        m_bar = new CartSelectionBar(
            [this] { toggleSelectAll(); },
            [this] { m_actions.launch(handleRemoveSelectedItems(), u"CartPage.removeSelected"_qs); },
            [this] { checkoutSelectedItems(); }, this);
        m_layout->addWidget(m_bar);
    }
    if (m_bar)
        m_bar->setVisible(shown);
    // A hidden bar keeps its last state, which does no harm because the `render` that shows it
    // again also fills it anew.
    if (!shown)
        return;
    const auto &l = l10n::catalogue();
    const QList<api::CartItemResponse> selected = selectedCartItems();
    CartSelectionBarState state;
    state.selectAll = m_selectAll;
    state.selectedCount = static_cast<int>(m_selected.size());
    state.selectedQuantity = core::cartItemsQuantity(selected);
    state.selectedTotal = core::PurchaseMoneyFormatter::amount(core::cartSelectionMoney(selected).lines(), currency());
    state.guidance = core::cartCheckoutGuidance(l, state.selectedCount);
    // This warning and the check below are hints while lines are being ticked; they do not block
    // anything here. `checkoutItems` makes the same checks again when the buyer goes on.
    state.crossStoreWarning = selectedItemsCrossStoreWarning();
    if (!m_selected.isEmpty()) {
        const CartCheckoutPrecheckResult precheck = cartCheckoutPrecheck(selected, l);
        if (!precheck.canCheckout())
            state.precheckText = l.cartCheckoutIssuesAttention(precheck.issues().size(), precheck.firstMessageText(l));
    }
    m_bar->setState(state);
}

} // namespace porlu::features::cart

#include "moc_cart_page.cpp"
