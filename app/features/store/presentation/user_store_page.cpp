/*
 * Shows one seller's store as a skeleton, an error panel or a collapsing page with tabs for
 * products, categories and posts. A view model holds the store and product state; its signals lead
 * to slots here that swap the view or push new state into the existing parts. Pointers to those
 * parts are valid for one view and are reset before the next is built, so slots that can run at
 * other times check them for null. The page can also take over the router's back action, depending
 * on its origin and on whether the store is the user's own. Contacting the seller and quick adds
 * run as coroutines in m_actions, while loads and back navigation are started detached.
 */
#include "features/store/presentation/user_store_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/constants/product_categories.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/product/product_quick_actions.h"
#include "core/services/product/store_purchase_views.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/responsive_helper.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/collapsing_app_bar.h"
#include "features/store/presentation/widgets/seller_posts_list.h"
#include "features/store/presentation/widgets/sliver_tab_delegate.h"
#include "features/store/presentation/widgets/store_categories_tab.h"
#include "features/store/presentation/widgets/store_flexible_space.h"
#include "features/store/presentation/widgets/store_products_tab.h"
#include "features/store/presentation/widgets/store_stats_card.h"
#include "features/store/presentation/widgets/user_store_skeleton.h"

#include "localizations_scope.h"

#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::store {

using core::ProductSelection;

namespace {

constexpr int kErrorPanelMaxWidth = 520;
// Has to match the order of the addTab() calls in buildTabs(), where the posts come third.
constexpr int kPostsTab = 2;

using CartLine = std::optional<api::CartItemResponse>;

// The service is the product area's, kept by its registration; the page may go while the add runs.
QCoro::Task<CartLine> addThrough(const core::IProductQuickActions *actions, api::Product product,
                                 std::optional<core::ProductSelection> selection)
{
    // The product and the selection are taken by value, so they live in this coroutine's frame for
    // as long as the call runs.
    co_return co_await actions->addOneToCart(std::move(product), std::move(selection));
}

// The program's back action while the page intercepts it: the page's own rules, never a plain pop.
QCoro::Task<bool> interceptedBack(QPointer<UserStorePage> page)
{
    // The answer is false in either case, so the router does not pop by itself; the handler
    // started here does the navigation. The guarded pointer covers a page that went before the
    // router asked.
    if (page)
        core::startDetached(page->handleBackNavigation(), u"UserStorePage.handleBackNavigation"_qs);
    co_return false;
}

} // namespace

// Without a stackEntryId the page has no entry to attach a back handler to, and the router's back
// action stays as it is. The view model is built from m_services, not from the parameter, which
// has been moved from by then.
UserStorePage::UserStorePage(core::AppRouter &router, qint64 sellerId, std::optional<QString> origin,
                             UserStorePageServices services, std::optional<quint64> stackEntryId, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_sellerId(sellerId)
    , m_origin(std::move(origin))
    , m_services(std::move(services))
    , m_stackEntryId(stackEntryId)
    , m_vm(new UserStoreViewModel(sellerId, {m_services.stores, m_services.products, m_services.preferences}, this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"userStorePage"_qs);
    setProperty("class", u"page"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::kitTheme(this).scaffoldBackground);
    setPalette(palette);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(m_vm, &UserStoreViewModel::storeStateChanged, this, &UserStorePage::onStoreStateChanged);
    connect(m_vm, &UserStoreViewModel::productsChanged, this, &UserStorePage::onProductsChanged);
    connect(m_vm, &UserStoreViewModel::identityChanged, this, &UserStorePage::onIdentityChanged);
    connect(m_vm, &UserStoreViewModel::categorySelected, this, &UserStorePage::onCategorySelected);
    // At this point the origin may already decide; if the store turns out later to be the user's
    // own, onIdentityChanged() runs this again.
    updateBackInterception();
    // Called directly to put up the first view, without waiting for a signal from the view model.
    onStoreStateChanged();
}

UserStorePage::~UserStorePage() = default;

// The answer can change while the page is open, because isOwnStore() can change;
// updateBackInterception() passes such a change to the router.
bool UserStorePage::interceptsBack() const
{
    return m_origin == u"seller" || m_origin == u"product" || m_vm->isOwnStore();
}

// Also serves as the test of whether the skeleton is the view being shown: it is null for any
// other view and when there is none.
UserStoreSkeleton *UserStorePage::skeleton() const
{
    return qobject_cast<UserStoreSkeleton *>(m_view);
}

// Recognised by its object name, so the name set in buildErrorPanel() has to stay the same as this
// one.
QWidget *UserStorePage::errorPanel() const
{
    return m_view && m_view->objectName() == u"userStoreErrorState" ? m_view : nullptr;
}

void UserStorePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs each time the page is shown, so the view model gets the width even if no resize
    // follows.
    followWindowWidth();
}

void UserStorePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before the page is first shown its window may not have its size yet.
    if (m_vm->firstLoadStarted())
        followWindowWidth();
}

void UserStorePage::followWindowWidth()
{
    // The width of the window, not of this widget, is what the view model is told.
    m_vm->onWindowWidthChanged(core::ResponsiveHelper::windowWidth(this));
}

// Callers run resetParts() first, since the part pointers refer to children of the view that is
// dropped here.
void UserStorePage::showView(QWidget *view)
{
    if (m_view) {
        m_view->hide();
        // Deferred, because a click on the Retry button inside the old view can lead here while
        // the button is still sending its signal.
        m_view->deleteLater();
    }
    m_view = view;
    m_layout->addWidget(m_view);
}

// The parts of the view that goes; the next view sets those it has.
void UserStorePage::resetParts()
{
    // Has to run before the build methods, which fill these pointers in again; run after them it
    // would wipe the new view's parts.
    m_scroll = nullptr;
    m_back = nullptr;
    m_contact = nullptr;
    m_share = nullptr;
    m_flexible = nullptr;
    m_stats = nullptr;
    m_tabBar = nullptr;
    m_tabHeader = nullptr;
    m_tabs = nullptr;
    m_productsTab = nullptr;
    m_categoriesTab = nullptr;
    m_postsHolder = nullptr;
    m_posts = nullptr;
}

void UserStorePage::onStoreStateChanged()
{
    if (m_vm->isLoading()) {
        // Repeated signals during one load keep the skeleton that is already there instead of
        // building a new one each time.
        if (!skeleton()) {
            resetParts();
            showView(new UserStoreSkeleton(this));
        }
        return;
    }
    // Neither loading, failed nor loaded: the current view stays. This also ensures that
    // buildLoaded() has a store to dereference.
    if (!m_vm->hasError() && !m_vm->store())
        return;
    resetParts();
    // An error wins over a store that is still held from before.
    showView(m_vm->hasError() ? buildErrorPanel() : buildLoaded());
}

QWidget *UserStorePage::buildErrorPanel()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *body = new QWidget(this);
    body->setObjectName(u"userStoreErrorState"_qs);
    auto *layout = new QVBoxLayout(body);
    auto *retry = core::makeTextButton(l.retry(), body, u"refresh"_qs);
    retry->setObjectName(u"userStoreRetryButton"_qs);
    retry->setIconSize(QSize(16, 16));
    // The whole load again, identity check included.
    connect(retry, &QPushButton::clicked, this,
            [this] { core::startDetached(m_vm->loadStoreData(), u"UserStorePage.loadStoreData"_qs); });
    auto *panel = new core::FrontstageStatePanel(u"error_outline"_qs, l.storeLoadFailedTitle(),
                                                 l.storeLoadFailedDescription(), scheme.error, nullptr, {retry}, body);
    panel->setMaximumWidth(kErrorPanelMaxWidth);
    layout->addWidget(panel, 0, Qt::AlignCenter);
    return body;
}

// Needs a loaded store, which onStoreStateChanged() has checked before calling.
QWidget *UserStorePage::buildLoaded()
{
    const auto &l = l10n::catalogue();
    const api::StoreResponseDTO &store = *m_vm->store();

    m_back = makeAppBarIconButton(core::kitBackIconName(), l.previousPage(), u"userStoreBackButton"_qs, this);
    // Started detached rather than in m_actions, since going back can destroy this page and
    // m_actions with it.
    connect(m_back, &QToolButton::clicked, this,
            [this] { core::startDetached(handleBackNavigation(), u"UserStorePage.handleBackNavigation"_qs); });
    m_contact = makeAppBarIconButton(u"chat_bubble_outline"_qs, l.contactSeller(), u"userStoreContactButton"_qs, this);
    // Hidden in the user's own store. The identity may become known only after this view is built,
    // and onIdentityChanged() then sets the visibility again.
    m_contact->setVisible(!m_vm->isOwnStore());
    connect(m_contact, &QToolButton::clicked, this,
            [this] { m_actions.launch(contactSeller(), u"UserStorePage.contactSeller"_qs); });
    m_share = new core::StoreShareButton(store.name.value_or(l.unknownStore()), store.rating, store.ratingCount,
                                         m_sellerId, m_services.kit, this);
    m_share->setObjectName(u"userStoreShareButton"_qs);
    m_flexible = new StoreFlexibleSpace(store);
    auto *bar = new CollapsingAppBar(m_flexible, m_back, {m_contact, m_share});

    auto *scroll = new CollapsingHeaderScrollArea(bar, this);
    scroll->setObjectName(u"userStoreScroll"_qs);
    m_scroll = scroll;
    m_stats = new StoreStatsCard(store, m_vm->productCount());
    scroll->column()->addWidget(m_stats);
    // Comes before setPinnedHeader() because buildTabs() is what creates m_tabHeader.
    QWidget *tabs = buildTabs();
    scroll->setPinnedHeader(m_tabHeader);
    scroll->column()->addWidget(tabs);
    scroll->setBody(tabs);
    connect(scroll, &CollapsingHeaderScrollArea::bodyRoomChanged, this, &UserStorePage::onBodyRoomChanged);
    // The signal reports later changes, so the present room is passed on once directly; otherwise
    // the posts holder would keep no fixed height until the first change.
    onBodyRoomChanged(scroll->bodyRoom());
    // The new products tab has no state yet; products that arrived before this view was built are
    // shown through this call.
    updateProductsTab();
    return scroll;
}

QWidget *UserStorePage::buildTabs()
{
    const auto &l = l10n::catalogue();
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"userStoreTabBar"_qs);
    m_tabBar->setExpanding(true);
    m_tabBar->setDrawBase(false);
    // The order of these three tabs gives the indexes that showTab() compares with: products 0,
    // category 1, posts 2.
    m_tabBar->addTab(l.productsLabel());
    m_tabBar->addTab(l.categoryLabel());
    m_tabBar->addTab(l.postsLabel());
    m_tabHeader = new SliverTabDelegate(m_tabBar);

    // Only the shown tab takes room, so the page's one scroll view is as long as that tab.
    m_tabs = new QWidget;
    m_tabs->setObjectName(u"userStoreTabView"_qs);
    auto *tabColumn = new QVBoxLayout(m_tabs);
    tabColumn->setContentsMargins(0, 0, 0, 0);
    tabColumn->setSpacing(0);
    StoreProductsTabCallbacks callbacks;
    callbacks.onSearch = [this](const QString &text) { m_vm->onSearch(text); };
    callbacks.onClearFilters = [this] { m_vm->clearFilters(); };
    callbacks.onSortChanged = [this](const QString &key) { m_vm->onSortChanged(key); };
    callbacks.onOpenProduct = [this](qint64 id) { navigateToProduct(id); };
    // The product comes as a reference, but handleQuickAddToCart() takes it by value, so the
    // coroutine has its own copy once this callback has returned.
    callbacks.onQuickAdd = [this](const api::Product &product) {
        m_actions.launch(handleQuickAddToCart(product), u"UserStorePage.handleQuickAddToCart"_qs);
    };
    callbacks.onQuickAddUnavailable = [this] { showQuickAddUnavailable(); };
    callbacks.onRetry = [this] { core::startDetached(m_vm->loadProducts(), u"UserStorePage retry products"_qs); };
    // quickActions() throws when there is no service. attemptNow() turns that into a failed
    // result, so the tab gets false instead of an exception.
    callbacks.canQuickPurchase = [this](const api::Product &product) {
        const auto actions = core::attemptNow([this] { return quickActions(); });
        return actions && (*actions)->canQuickPurchase(product);
    };
    m_productsTab = new StoreProductsTab(std::move(callbacks));
    tabColumn->addWidget(m_productsTab);
    // Starts from the view model's choice, so a category picked before a reload is still marked in
    // the new view.
    m_categoriesTab = new StoreCategoriesTab(core::ProductCategories::categoryNames(), m_vm->selectedCategory(),
                                             [this](const QString &name) { m_vm->onCategoryChanged(name); });
    tabColumn->addWidget(m_categoriesTab);
    // The posts load the first time their tab is shown.
    m_postsHolder = new QWidget;
    m_postsHolder->setObjectName(u"userStorePostsTab"_qs);
    auto *holder = new QVBoxLayout(m_postsHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    tabColumn->addWidget(m_postsHolder);
    tabColumn->addStretch(1);
    connect(m_tabBar, &QTabBar::currentChanged, this, &UserStorePage::showTab);
    // Adding the first tab already made it current, before the connection above, so the visibility
    // is set once directly. All three tab bodies must exist here because showTab() uses them
    // unchecked.
    showTab(m_tabBar->currentIndex());
    return m_tabs;
}

void UserStorePage::showTab(int index)
{
    m_productsTab->setVisible(index == 0);
    m_categoriesTab->setVisible(index == 1);
    m_postsHolder->setVisible(index == kPostsTab);
    // Switching back and forth calls this again, but ensurePostsList() does nothing once the list
    // exists.
    if (index == kPostsTab)
        ensurePostsList();
}

// With 600 of room the posts holder becomes exactly 600 high, while the products tab is merely
// told the figure and decides for itself.
void UserStorePage::onBodyRoomChanged(int height)
{
    if (m_productsTab)
        m_productsTab->setAvailableHeight(height);
    // The posts list scrolls and refreshes by itself, so it gets the room under the pinned tabs.
    if (m_postsHolder)
        m_postsHolder->setFixedHeight(height);
}

void UserStorePage::ensurePostsList()
{
    // resetParts() clears m_posts together with the view, so a reload of the store leads to a new
    // list the next time the posts are shown.
    if (m_posts || !m_postsHolder)
        return;
    m_posts = new SellerPostsList(m_sellerId, m_services.posts, false, false, m_postsHolder);
    if (const std::optional<api::StoreResponseDTO> &store = m_vm->store())
        m_posts->setStoreIdentity(store->id, store->name, store->logoUrl);
    m_postsHolder->layout()->addWidget(m_posts);
}

void UserStorePage::onProductsChanged()
{
    updateProductsTab();
}

// Gathers the whole state from the view model and hands it over in one piece. It runs after
// product changes, after a view is built, and at the start and end of a quick add.
void UserStorePage::updateProductsTab()
{
    if (m_stats)
        m_stats->setProductCount(m_vm->productCount());
    // While the skeleton or the error panel shows there is no tab to fill; buildLoaded() calls
    // this again once there is one.
    if (!m_productsTab)
        return;
    StoreProductsTabState state;
    state.page = m_vm->shownPage();
    state.loading = m_vm->isProductLoading();
    state.error = m_vm->productError();
    state.selectedCategory = m_vm->selectedCategory();
    state.sortKey = m_vm->sortKey();
    // The ids come from the page, not from the view model, because the running adds are tracked
    // here.
    state.quickAdding = m_quickAddingProductIds;
    m_productsTab->setState(std::move(state));
}

void UserStorePage::onIdentityChanged()
{
    // The identity can become known before the loaded view exists; buildLoaded() then reads it
    // when it creates the button.
    if (m_contact)
        m_contact->setVisible(!m_vm->isOwnStore());
    updateBackInterception();
}

void UserStorePage::onCategorySelected()
{
    if (m_categoriesTab)
        m_categoriesTab->setSelectedCategory(m_vm->selectedCategory());
    // Brings the user to the products of the chosen category. The tab bar's signal runs showTab(),
    // and nothing happens if the products are already shown.
    if (m_tabBar)
        m_tabBar->setCurrentIndex(0);
}

void UserStorePage::updateBackInterception()
{
    const bool intercept = interceptsBack();
    // The router is told only about a change, which m_interceptsBack remembers.
    if (!m_stackEntryId || intercept == m_interceptsBack)
        return;
    m_interceptsBack = intercept;
    if (intercept) {
        // The router keeps the handler, so it holds a guarded pointer rather than this: the page
        // may be gone when the handler is called.
        QPointer<UserStorePage> self(this);
        m_router.setWillPop(*m_stackEntryId, [self] { return interceptedBack(self); });
    } else {
        // An empty handler takes the page's own back rules off the entry again.
        m_router.setWillPop(*m_stackEntryId, {});
    }
}

bool UserStorePage::openedFromSellerWorkspace() const
{
    for (const core::AppRouter::StackEntry &entry : m_router.stack()) {
        // The slash keeps other paths out: "/seller" and "/seller/orders" count, "/sellers" does
        // not. The whole stack is searched, so the workspace may lie several pages down.
        if (entry.data.path == u"/seller" || entry.data.path.startsWith(u"/seller/"))
            return true;
    }
    return false;
}

QCoro::Task<> UserStorePage::handleBackNavigation()
{
    // Navigation can destroy the page while this coroutine waits, so it goes through a local
    // pointer, and no branch reads a member after its wait.
    QPointer<core::AppRouter> router(&m_router);
    // A seller who switched to the buyer's role and visits the own store goes back as a buyer: Back never
    // changes the role the user chose.
    if (m_origin == u"seller" || (m_vm->isOwnStore() && openedFromSellerWorkspace())) {
        co_await router->replacePath(u"/seller"_qs);
        co_return;
    }
    // Reached with an own store as well, if no workspace page is in the stack: opened from a
    // product, it leads back to the buyer's products.
    if (m_origin == u"product") {
        co_await core::DetailBackNavigation::toBuyerProducts(*router);
        co_return;
    }
    if (router->canPop()) {
        router->pop();
        co_return;
    }
    // Nothing lies below this page, for instance when it was opened directly, so Back leads to the
    // user's home instead of doing nothing.
    co_await router->replace(core::UserHomeRoute());
}

// The token service is asked if there is one; the stored preferences are read only without it. A
// failed service does not fall back to them: a failure in either counts as no token.
QCoro::Task<std::optional<QString>> UserStorePage::getValidActionToken()
{
    if (m_services.tokens) {
        const auto token = co_await core::attempt(m_services.tokens->getValidToken());
        co_return token ? *token : std::nullopt;
    }
    const auto token = co_await core::attempt(m_services.preferences.getToken());
    co_return token ? *token : std::nullopt;
}

// True only for a token that is not blank. Otherwise the sign-in prompt is already on its way to
// the user and the caller just stops. The label is taken by value because it is used after the
// wait.
QCoro::Task<bool> UserStorePage::ensureStoreActionAuth(QString actionLabel)
{
    const std::optional<QString> token = co_await m_actions.guard(getValidActionToken());
    if (token && !token->trimmed().isEmpty())
        co_return true;
    showSignInPrompt(actionLabel);
    co_return false;
}

QCoro::Task<> UserStorePage::contactSeller()
{
    const bool allowed = co_await m_actions.guard(ensureStoreActionAuth(l10n::catalogue().contactSeller()));
    if (!allowed)
        co_return;
    core::openRoute(m_router, core::NewChatRoute(QString::number(m_sellerId)), u"UserStorePage.openChat"_qs);
}

void UserStorePage::showSignInPrompt(const QString &actionLabel)
{
    // The purchase views are optional; without them the user gets a warning toast that names the
    // action instead of a prompt.
    if (m_services.purchaseViews)
        m_services.purchaseViews->showSignInPrompt(this, actionLabel);
    else
        core::AppToast::warning(this, l10n::catalogue().productAuthRequiredForAction(actionLabel));
}

void UserStorePage::navigateToProduct(qint64 productId)
{
    core::openRoute(m_router, core::UserProductDetailRoute(productId), u"UserStorePage.navigateToProduct"_qs);
}

const core::IProductQuickActions *UserStorePage::quickActions() const
{
    const core::IProductQuickActions *actions = m_services.quickActions ? m_services.quickActions() : nullptr;
    // Throws instead of returning null, so callers that go through attemptNow() get a failure they
    // can describe, and a returned pointer is never null.
    if (!actions)
        throw std::runtime_error("The quick add is not available");
    return actions;
}

// Products with variants go through the selection sheet first; for others the selection stays
// empty and the add starts at once.
QCoro::Task<> UserStorePage::handleQuickAddToCart(api::Product product)
{
    std::optional<core::ProductSelection> selection;
    if (core::ProductSkuHelper::requiresSelection(product)) {
        const std::optional<QuickAddSkuSelection> chosen = co_await m_actions.guard(showQuickAddSkuSheet(product));
        // No selection means the user closed the sheet or no sheet could be shown. Either way
        // nothing is added and no further message follows.
        if (!chosen)
            co_return;
        selection = chosen->selectedSku;
    }
    co_await quickAddToCart(std::move(product), std::move(selection));
}

QCoro::Task<std::optional<QuickAddSkuSelection>> UserStorePage::showQuickAddSkuSheet(api::Product product)
{
    // Without the purchase views there is nothing to choose with, so the user is told why and the
    // caller sees the same empty result as for a closed sheet.
    if (!m_services.purchaseViews) {
        core::AppToast::warning(this, l10n::catalogue().quickAddSelectSkuFirst());
        co_return std::nullopt;
    }
    const std::optional<core::ProductSelection> chosen =
        co_await m_actions.guard(m_services.purchaseViews->chooseSpecification(this, std::move(product)));
    if (!chosen)
        co_return std::nullopt;
    // The quantity the sheet showed is not used: a quick add is one unit.
    co_return QuickAddSkuSelection{1, *chosen};
}

QCoro::Task<> UserStorePage::quickAddToCart(api::Product product, std::optional<core::ProductSelection> selectedSku)
{
    // Copied now because the product is moved away below, while the id is still needed at the end.
    const qint64 id = product.id;
    // A second tap while the same product is being added is ignored; adds of different products
    // can run side by side.
    if (m_quickAddingProductIds.contains(id))
        co_return;
    auto actions = core::attemptNow([this] { return quickActions(); });
    // A missing service does not stop here: actions is then a failure, and the user hears of it
    // through the error branch below.
    if (actions && !(*actions)->canQuickPurchase(product)) {
        showQuickAddUnavailable();
        co_return;
    }
    m_quickAddingProductIds.insert(id);
    // Pushes the id to the tab before the wait, so the product is marked as being added while the
    // request runs.
    updateProductsTab();

    // Starts out as the failure of the service lookup, so a missing service and a failed request
    // share the handling below; when the lookup worked, the real result replaces it.
    core::Outcome<CartLine> added = core::Outcome<CartLine>::failed(actions.failure());
    if (actions)
        added =
            co_await m_actions.guard(core::attempt(addThrough(*actions, std::move(product), std::move(selectedSku))));
    const auto &l = l10n::catalogue();
    if (added) {
        core::AppToast::success(this, l.quickAddSuccess());
    } else {
        // A failure that signing in can cure leads to the sign-in prompt instead of an error
        // message. The purchase views judge this if present, otherwise the 403 check does.
        const bool signIn = m_services.purchaseViews ? m_services.purchaseViews->isSignInFailure(added.failure())
                                                     : core::Unified403Handler::is403Error(added.failure());
        if (signIn)
            showSignInPrompt(l.addToCart());
        else
            core::AppToast::error(this, actions ? (*actions)->messageForError(added.failure(), l)
                                                : l.quickAddToCartFailed(
                                                    core::describeFailure(added.failure(), l.pleaseTryAgainLater())));
    }
    // Success and failure both come through here. If the id stayed in the set, the check at the
    // top would ignore every later tap on this product.
    m_quickAddingProductIds.remove(id);
    updateProductsTab();
}

// Used by the products tab's callback and by quickAddToCart(), so both refusals read the same.
void UserStorePage::showQuickAddUnavailable()
{
    core::AppToast::warning(this, l10n::catalogue().quickAddOutOfStock());
}

} // namespace porlu::features::store

#include "moc_user_store_page.cpp"
