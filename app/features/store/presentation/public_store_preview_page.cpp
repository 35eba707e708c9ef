/*
 * Shows one seller's store to a visitor: a skeleton first, then either an error with a retry
 * button or the loaded page with header, sign-in card, products and posts. The request waits for
 * the first show event, because the product page size depends on the window width; the store is
 * fetched first and its products after it. render() swaps the whole view according to m_loading,
 * m_errorText and m_store, while renderProducts() swaps the product section alone, according to
 * m_shownPage and m_productLoading. Later resizes can reload the products with a new page size or
 * lay out the same products in another number of columns.
 */
#include "features/store/presentation/public_store_preview_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/responsive_helper.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/collapsing_app_bar.h"
#include "features/store/presentation/widgets/public_store_preview_skeleton.h"
#include "features/store/presentation/widgets/seller_posts_list.h"
#include "features/store/presentation/widgets/store_product_grid.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/api/stores_api.h"

#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include <stdexcept>

namespace porlu::features::store {

namespace {

// Side of the avatar in pixels, shared by the disc and the cover image so that the image covers
// the disc exactly.
constexpr int kAvatarSize = 60;
// Stands in for a missing name both in the header and in the text given to the share button.
const QString kStoreNameUnavailable = u"Store name unavailable"_qs;
const QString kLoadFailedDefault = u"Failed to load store data"_qs;

// Router and route are taken by value so that the coroutine owns them while it is suspended and
// needs nothing of the page, which the replacement may remove. The QPointer turns null if the
// router is destroyed first, and then nothing happens.
QCoro::Task<> replaceRoute(QPointer<core::AppRouter> router, core::PageRouteInfo route)
{
    if (router)
        co_await router->replace(std::move(route));
}

// The primary colour at 30 % and 10 % from top to bottom over the surface.
class PreviewHeaderBackground final : public QWidget
{
public:
    explicit PreviewHeaderBackground(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(u"publicStoreHeaderBackground"_qs);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The surface goes down first because both gradient stops are translucent. For a colour
        // channel of 100 in the primary and 200 in the surface, the top comes out at 0.3 * 100 +
        // 0.7 * 200 = 170 and the bottom at 0.1 * 100 + 0.9 * 200 = 190. The scheme is read at
        // each paint, so a repaint picks up changed colours.
        QPainter painter(this);
        const core::AppColorScheme &scheme = core::kitScheme(this);
        painter.fillRect(rect(), scheme.surface);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, core::withOpacity(scheme.primary, 0.3));
        gradient.setColorAt(1, core::withOpacity(scheme.primary, 0.1));
        painter.fillRect(rect(), gradient);
    }
};

// The surface-coloured disc of the preview's avatar.
class SurfaceDisc final : public QWidget
{
public:
    explicit SurfaceDisc(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kAvatarSize, kAvatarSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen no outline is drawn, and the ellipse in the fixed square is a plain
        // circle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(core::kitScheme(this).surface);
        painter.drawEllipse(rect());
    }
};

} // namespace

// Builds only the skeleton, since m_loading starts as true; no request leaves before the first
// showEvent(). The router and the APIs behind the services are kept by reference and must outlive
// the page.
PublicStorePreviewPage::PublicStorePreviewPage(core::AppRouter &router, qint64 sellerId,
                                               PublicStorePreviewPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_sellerId(sellerId)
    , m_services(std::move(services))
    , m_log(core::LoggerConfig::getLogger(u"PublicStorePreviewPage"_qs))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"publicStorePreviewPage"_qs);
    setProperty("class", u"page"_qs);
    // A plain child widget does not paint its palette's Window colour by itself; this makes Qt
    // fill the page with the colour set below. The colour is taken once, at construction.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::kitTheme(this).scaffoldBackground);
    setPalette(palette);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    render();
}

PublicStorePreviewPage::~PublicStorePreviewPage() = default;

// The first show starts the first load; a later show only checks whether the window width now asks
// for another page size.
void PublicStorePreviewPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWindowWidth();
}

void PublicStorePreviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes before the first show are ignored: the page may not be in its final window yet, and
    // its width would give the wrong page size for the first request.
    if (m_firstLoadStarted)
        followWindowWidth();
}

// Only observes the resize and passes the event on. Comparing the column counts is what ends the
// cycle: new products can change the height of the content box and cause another resize, but with
// the same count nothing is rebuilt.
bool PublicStorePreviewPage::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's columns follow the width of the content column.
    if (watched == m_contentBox && event->type() == QEvent::Resize && m_productsHolder
        && productColumns() != m_productColumns)
        renderProducts();
    return QWidget::eventFilter(watched, event);
}

// Keeps m_pageSize in step with the window and decides what to load. The first call starts the
// whole load; later calls reload the products, and only when the size really changed.
void PublicStorePreviewPage::followWindowWidth()
{
    const int size = storeProductPageSize(core::ResponsiveHelper::windowWidth(this));
    if (!m_firstLoadStarted) {
        // Set before the launch, because loadProducts() reads m_pageSize once the store has
        // arrived.
        m_pageSize = size;
        m_firstLoadStarted = true;
        m_load.launch(loadStoreData(), u"PublicStorePreviewPage.loadStoreData"_qs);
        return;
    }
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    // While the store is still loading, storing the new size is enough: loadProducts() runs after
    // the store's answer and reads it then.
    if (m_store)
        m_productLoad.launch(loadProducts(), u"PublicStorePreviewPage.loadProducts"_qs);
}

// Fetches the store and then its products; used for the first load and for the retry button. A
// failed request and an answer without a store both end in the error view.
QCoro::Task<> PublicStorePreviewPage::loadStoreData()
{
    m_load.begin();
    m_loading = true;
    // The old error has to go before the next outcome, since render() prefers an error to a store
    // once loading is over.
    m_errorText.reset();
    render();

    // The call captures the API pointer and the id rather than the page, so the request itself
    // does not reach through this widget.
    api::StoresApi *stores = &m_services.stores;
    const qint64 sellerId = m_sellerId;
    using Answer = std::optional<api::StoreResponseDTO>;
    // An authorization failure is only reported here: a visitor is never signed out by a preview.
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<Answer>()> call = [stores, sellerId] { return stores->getStoreBySellerId(sellerId); };
    auto answer = co_await m_load.guard(core::attempt(core::ApiWrapper::wrap<Answer>(std::move(call), false)));
    // A successful answer may still hold no store. Turning it into a failure sends both cases
    // through the one error branch below and guarantees that the double dereference further down
    // finds a value.
    if (answer && !*answer)
        answer = core::Outcome<Answer>::failed(std::make_exception_ptr(std::runtime_error("No store data returned")));
    if (!answer) {
        m_log.severe(u"Failed to load store data"_qs, answer.describeForLog());
        // The default text is the fallback handed to the helper that turns the failure into a
        // message.
        m_errorText = core::ErrorDisplayHelper::getErrorMessage(answer.failure(), kLoadFailedDefault);
        m_loading = false;
        render();
        co_return;
    }
    m_store = **answer;
    m_loading = false;
    // The loaded view must exist before the products are requested, because renderProducts() does
    // nothing without m_productsHolder.
    render();
    // A QCoro task runs at once up to its first suspension, so the product skeleton replaces the
    // empty product section built by render() before control returns to the event loop.
    co_await loadProducts();
}

// Loads the first page of the seller's products and redraws only the product section. It is
// reached from loadStoreData() and again whenever the page size changes, so two runs can overlap.
QCoro::Task<> PublicStorePreviewPage::loadProducts()
{
    m_productLoad.begin(core::LoadState::loading);
    m_productLoading = true;
    // With products from an earlier load the grid stays; without them this puts up the
    // placeholders.
    renderProducts();

    api::ProductSeachParam param;
    param.page = 0;
    // The size is copied into the parameters here, so a resize during the request does not alter
    // it but starts a request of its own.
    param.size = m_pageSize;
    param.sellerId = m_sellerId;
    api::ProductsApi *products = &m_services.products;
    using Answer = std::optional<api::PageProduct>;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<Answer>()> call = [products, param] { return products->searchProducts(param); };
    // A reload started later (another page size) has the last word.
    const auto answer =
        co_await m_productLoad.guard(core::attempt(core::ApiWrapper::wrap<Answer>(std::move(call), false)));
    if (!answer) {
        m_log.warning(u"Failed to load products"_qs, answer.describeForLog());
        // m_shownPage is left alone on failure, so a reload that fails keeps the products already
        // on screen.
        m_productLoading = false;
        renderProducts();
        m_productLoad.show(core::LoadState::error);
        co_return;
    }
    // The outer dereference gives the optional answer, the inner one the page. An answer without a
    // page clears the earlier products, unlike a failure.
    m_shownPage = *answer ? std::optional<api::PageProduct>(storePageCopy(**answer, (*answer)->content)) : std::nullopt;
    m_productLoading = false;
    // Drawn before the state is announced, so that the widgets already match the state when it is
    // shown.
    renderProducts();
    m_productLoad.show(m_shownPage && !m_shownPage->content.isEmpty() ? core::LoadState::content
                                                                      : core::LoadState::empty);
}

void PublicStorePreviewPage::navigateToProduct(qint64 productId)
{
    core::openRoute(m_router, core::UserProductDetailRoute(productId), u"PublicStorePreviewPage.navigateToProduct"_qs);
}

void PublicStorePreviewPage::navigateToLogin()
{
    core::openRoute(m_router, core::LoginRoute(), u"PublicStorePreviewPage.navigateToLogin"_qs);
}

// Leaves the application's own routes and opens the external registration; when no auth service
// was supplied it finishes without doing anything.
QCoro::Task<> PublicStorePreviewPage::navigateToRegister()
{
    if (m_services.auth)
        co_await m_services.auth->openExternalRegister();
}

// Replaces the page's only view. Hiding removes the old one from the layout's calculation at once,
// but its deletion waits for the event loop: a click on the retry button leads here, and deleting
// the view directly would destroy the button while it is still emitting its signal.
void PublicStorePreviewPage::showView(QWidget *view)
{
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    m_layout->addWidget(m_view);
}

// The parts of the view that goes; the next view sets those it has.
void PublicStorePreviewPage::resetParts()
{
    // These pointers lead into the view about to be deleted and would dangle if kept. The null
    // m_productsHolder also makes renderProducts() a no-op while the skeleton or the error is
    // shown, and the null m_productsContent keeps it from deleting a section of the former view.
    m_scroll = nullptr;
    m_back = nullptr;
    m_share = nullptr;
    m_avatar = nullptr;
    m_name = nullptr;
    m_rating = nullptr;
    m_reviews = nullptr;
    m_signInCard = nullptr;
    m_login = nullptr;
    m_register = nullptr;
    m_contentBox = nullptr;
    m_productsHolder = nullptr;
    m_productsContent = nullptr;
    m_productColumns = 0;
    m_posts = nullptr;
}

// Chooses the view from the state: loading comes first, then the error, then the store. Change the
// state members before calling it.
void PublicStorePreviewPage::render()
{
    if (m_loading) {
        // A load started while the skeleton is already up keeps that skeleton instead of building
        // a new one.
        if (!qobject_cast<PublicStorePreviewSkeleton *>(m_view)) {
            resetParts();
            showView(new PublicStorePreviewSkeleton(this));
        }
        m_load.show(core::LoadState::loading);
        return;
    }
    // Neither an error nor a store gives nothing to build, so the current view stays.
    if (!m_errorText && !m_store)
        return;
    // Must precede the builders, which fill these members for the new view; the other way round
    // the fresh pointers would be cleared.
    resetParts();
    showView(m_errorText ? buildErrorBody() : buildLoaded());
    m_load.show(m_errorText ? core::LoadState::error : core::LoadState::content);
}

// Requires m_errorText to be set, since it is dereferenced without a check; render() calls it only
// in that case.
QWidget *PublicStorePreviewPage::buildErrorBody()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *body = new QWidget(this);
    body->setObjectName(u"publicStorePreviewErrorState"_qs);
    auto *layout = new QVBoxLayout(body);
    auto *retry = core::makeTextButton(l.retry(), body, u"refresh"_qs);
    retry->setObjectName(u"publicStorePreviewRetryButton"_qs);
    retry->setIconSize(QSize(16, 16));
    retry->setAccessibleName(l.reloadStoreData());
    connect(retry, &QPushButton::clicked, this,
            [this] { m_load.launch(loadStoreData(), u"PublicStorePreviewPage.loadStoreData"_qs); });
    // The server's explanation when its error body carries one; server texts are shown as plain text.
    auto *panel = new core::FrontstageStatePanel(u"error_outline"_qs, l.storeLoadFailedTitle(), *m_errorText,
                                                 scheme.error, nullptr, {retry}, body);
    layout->addWidget(panel, 0, Qt::AlignCenter);
    return body;
}

// Returns the header without a parent, for the app bar to take, and sets m_avatar, m_name,
// m_rating and m_reviews on the way.
QWidget *PublicStorePreviewPage::buildHeader(const api::StoreResponseDTO &store)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *background = new PreviewHeaderBackground;
    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(20, 0, 20, 20);
    // The stretch takes the spare height, so the row of avatar and texts sits at the bottom edge
    // however tall the header is.
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);

    auto *disc = new SurfaceDisc(background);
    disc->setObjectName(u"publicStoreAvatar"_qs);
    auto *discLayout = new QVBoxLayout(disc);
    discLayout->setContentsMargins(0, 0, 0, 0);
    // The cover, not the logo, stands for the store here.
    if (store.coverImageUrl && !store.coverImageUrl->isEmpty()) {
        core::CachedNetworkImage::Options options;
        options.url = store.coverImageUrl;
        options.width = kAvatarSize;
        options.height = kAvatarSize;
        options.circular = true;
        auto *fallback = new core::IconLabel(u"store"_qs, 30, scheme.primary);
        auto *image = new core::CachedNetworkImage(options, nullptr, fallback, disc);
        image->setObjectName(u"publicStoreAvatarImage"_qs);
        image->setFixedSize(kAvatarSize, kAvatarSize);
        discLayout->addWidget(image);
    } else {
        auto *icon = new core::IconLabel(u"store"_qs, 30, scheme.primary, disc);
        icon->setObjectName(u"publicStoreAvatarIcon"_qs);
        discLayout->addWidget(icon, 0, Qt::AlignCenter);
    }
    m_avatar = disc;
    row->addWidget(disc);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_name = core::makePlainLabel(store.name.value_or(kStoreNameUnavailable),
                                  core::themeTextStyle(this, core::TextStyle::titleLarge, 700), background);
    m_name->setObjectName(u"publicStoreName"_qs);
    // An ignored horizontal size lets the label shrink below its text, so a long name cannot force
    // a minimum width on the header.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_name);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(4);
    ratingRow->addWidget(new core::IconLabel(u"star_rounded"_qs, 16, QColor::fromRgb(0xFBBF24), background));
    // One decimal, always with a point: 4.67 becomes "4.7", and a store without a rating shows
    // "0.0".
    m_rating = core::makePlainLabel(QString::number(store.rating.value_or(0.0), 'f', 1),
                                    core::themeTextStyle(this, core::TextStyle::bodyMedium, 600), background);
    m_rating->setObjectName(u"publicStoreRating"_qs);
    ratingRow->addWidget(m_rating);
    ratingRow->addSpacing(8);
    m_reviews = core::makePlainLabel(
        l.storeRatingReviewCount(store.ratingCount.value_or(0)),
        core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), background);
    m_reviews->setObjectName(u"publicStoreReviewCount"_qs);
    ratingRow->addWidget(m_reviews);
    ratingRow->addStretch(1);
    texts->addLayout(ratingRow);
    row->addLayout(texts, 1);
    column->addLayout(row);
    return background;
}

// Sets m_login and m_register and hands the finished body to the card, which gets the given
// parent.
QWidget *PublicStorePreviewPage::buildSignInCard(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new core::IconLabel(u"lock"_qs, 32, scheme.onPrimaryContainer, body), 0, Qt::AlignHCenter);
    auto *title = core::makePlainLabel(
        l.storeSignInPromptTitle(),
        core::themeTextStyle(this, core::TextStyle::titleMedium, 700, scheme.onPrimaryContainer), body);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *text = core::makePlainLabel(
        l.storeSignInPromptDescription(),
        core::themeTextStyle(this, core::TextStyle::bodyMedium, std::nullopt, scheme.onPrimaryContainer), body);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_login = core::makeOutlinedButton(l.login(), body);
    m_login->setObjectName(u"publicStoreLoginButton"_qs);
    m_login->setAccessibleName(l.login());
    connect(m_login, &QPushButton::clicked, this, &PublicStorePreviewPage::navigateToLogin);
    m_register = core::makeFilledButton(l.register_(), body);
    m_register->setObjectName(u"publicStoreRegisterButton"_qs);
    m_register->setAccessibleName(l.register_());
    // navigateToRegister() is a coroutine, so the click starts it detached instead of waiting for
    // it; the login button calls a plain method directly.
    connect(m_register, &QPushButton::clicked, this,
            [this] { core::startDetached(navigateToRegister(), u"PublicStorePreviewPage.navigateToRegister"_qs); });
    buttons->addWidget(m_login, 1);
    buttons->addWidget(m_register, 1);
    column->addLayout(buttons);
    auto *card = new core::FrontstageCard(body, parent);
    card->setObjectName(u"publicStoreSignInCard"_qs);
    card->setPadding(QMargins(20, 20, 20, 20));
    card->setBackgroundColor(scheme.primaryContainer);
    card->setBorderColor(core::withOpacity(scheme.primary, 0.2));
    return card;
}

// Builds the scrolling page from m_store, which must be set. The parts are created from top to
// bottom, and the product section is filled last, when its holder and content box exist.
QWidget *PublicStorePreviewPage::buildLoaded()
{
    const auto &l = l10n::catalogue();
    const api::StoreResponseDTO &store = *m_store;
    m_back = makeAppBarIconButton(core::kitBackIconName(), l.previousPage(), u"publicStoreBackButton"_qs, this);
    // Goes back when there is a route to go back to. A visitor who entered through a link may have
    // none, and then the home route replaces the preview rather than being put on top of it.
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
        else
            core::startDetached(replaceRoute(QPointer<core::AppRouter>(&m_router), core::UserHomeRoute()),
                                u"PublicStorePreviewPage.back"_qs);
    });
    m_share = new core::StoreShareButton(store.name.value_or(kStoreNameUnavailable), store.rating, store.ratingCount,
                                         m_sellerId, m_services.kit, this);
    m_share->setObjectName(u"publicStoreShareButton"_qs);
    auto *bar = new CollapsingAppBar(buildHeader(store), m_back, {m_share});
    auto *scroll = new CollapsingHeaderScrollArea(bar, this);
    scroll->setObjectName(u"publicStorePreviewScroll"_qs);
    m_scroll = scroll;

    m_contentBox = new QWidget;
    m_contentBox->setObjectName(u"publicStorePreviewContent"_qs);
    m_contentBox->setMaximumWidth(kMaxContentWidth);
    // Reports the box's own resizes to eventFilter(), since the columns depend on its width and
    // not on the window's.
    m_contentBox->installEventFilter(this);
    auto *column = new QVBoxLayout(m_contentBox);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    m_signInCard = buildSignInCard(m_contentBox);
    column->addWidget(m_signInCard);
    column->addSpacing(24);
    // An empty layout that holds the products' place between the card and the posts, so
    // renderProducts() can exchange the section without touching its neighbours.
    m_productsHolder = new QVBoxLayout;
    m_productsHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_productsHolder);
    column->addSpacing(32);
    auto *postsTitle = core::makePlainLabel(
        l.sellerPostsTitle(), core::themeTextStyle(this, core::TextStyle::titleMedium, 700), m_contentBox);
    postsTitle->setObjectName(u"publicStorePostsTitle"_qs);
    column->addWidget(postsTitle);
    column->addSpacing(16);
    auto *postsBox = new QWidget(m_contentBox);
    postsBox->setObjectName(u"publicStorePostsBox"_qs);
    // The fixed height keeps the posts from lengthening the page, whatever their number.
    postsBox->setFixedHeight(kPostsHeight);
    auto *postsLayout = new QVBoxLayout(postsBox);
    postsLayout->setContentsMargins(0, 0, 0, 0);
    m_posts = new SellerPostsList(m_sellerId, m_services.posts, false, false, postsBox);
    postsLayout->addWidget(m_posts);
    column->addWidget(postsBox);

    auto *centre = new QHBoxLayout;
    // The box has the only stretch factor and takes the whole width up to its maximum; the spacers
    // share the rest. In a row of 1200 px the box gets 920 and each side 140.
    centre->addStretch(0);
    centre->addWidget(m_contentBox, 1);
    centre->addStretch(0);
    scroll->column()->addLayout(centre);
    // The box has not been laid out yet, so the column count may be provisional; its first resize
    // passes through eventFilter() and corrects it.
    renderProducts();
    return scroll;
}

int PublicStorePreviewPage::productColumns() const
{
    // Takes off the content box's left and right margins of 16 px each: a box at its full 920 px
    // leaves 888 px for the grid. Without a box the width counts as 0.
    const int available = m_contentBox ? m_contentBox->width() - 32 : 0;
    return storeProductGridColumns(available);
}

// Rebuilds the product section from the current state: existing products first, then placeholders
// while loading, otherwise the empty panel. Call it after every change of m_shownPage or
// m_productLoading.
void PublicStorePreviewPage::renderProducts()
{
    if (!m_productsHolder)
        return;
    if (m_productsContent) {
        // The old section leaves the layout at once but is deleted later, as this can run inside a
        // resize event of its parent.
        m_productsContent->hide();
        m_productsContent->deleteLater();
    }
    const auto &l = l10n::catalogue();
    // Remembered so that eventFilter() can tell whether a new width needs a rebuild at all.
    m_productColumns = productColumns();
    auto *section = new QWidget(m_contentBox);
    section->setObjectName(u"publicStoreProducts"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A reload keeps the grid until its answer is there.
    if (m_shownPage && !m_shownPage->content.isEmpty()) {
        auto *title = core::makePlainLabel(l.storeProductsTitle(),
                                           core::themeTextStyle(this, core::TextStyle::titleMedium, 700), section);
        title->setObjectName(u"publicStoreProductsTitle"_qs);
        column->addWidget(title);
        column->addSpacing(16);
        QList<core::UIProductCardData> cards;
        for (const api::Product &product : m_shownPage->content) {
            // The id is copied because the click comes long after the loop, when m_shownPage may
            // have been replaced.
            const qint64 id = product.id;
            cards.append(storeProductCardData(product, [this, id] { navigateToProduct(id); }));
        }
        column->addWidget(makeStoreProductGrid(cards, m_productColumns, section));
    } else if (m_productLoading) {
        // Eight placeholders make two full rows at four columns; six make two rows at three
        // columns or three rows at two.
        column->addWidget(makeStoreProductGridSkeleton(m_productColumns >= 4 ? 8 : 6, m_productColumns, section));
    } else {
        auto *panel = new core::FrontstageStatePanel(u"inventory_2_outlined"_qs, l.productNoResults(),
                                                     l.storeNoPublicProducts(), std::nullopt, nullptr, {}, section);
        panel->setObjectName(u"publicStoreNoProducts"_qs);
        column->addWidget(panel);
    }
    m_productsContent = section;
    m_productsHolder->addWidget(section);
}

} // namespace porlu::features::store

#include "moc_public_store_preview_page.cpp"
