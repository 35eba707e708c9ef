/*
 * Shows one product by id and carries out what a viewer can do with it: favourite, add to cart,
 * buy, contact the seller, edit, or subscribe to a creator. The shared state lives in the
 * notifier: screenChanged replaces the whole screen through build(), while changed patches the
 * gallery, heart and action buttons in place. The first show event starts loadProduct(), and the
 * board and the recommendations are requested later, once their anchors come near the window.
 * Waiting work is split between m_load for the product, m_creatorLoad for creator extras and
 * m_actions for the rest.
 */
#include "features/product/presentation/pages/user_product_detail_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/product/domain/product_price_helper.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/favorite_service.h"
#include "core/services/product_recommendations.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_recommendation_section.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/locale_date_format.h"
#include "core/utils/logger_config.h"
#include "core/widgets/outcome_unclear_dialog.h"
#include "features/product/presentation/pages/product_detail/product_action_panels.h"
#include "features/product/presentation/pages/product_detail/product_detail_sections.h"
#include "features/product/presentation/utils/product_auth_prompt.h"
#include "features/product/presentation/widgets/product_board_section.h"
#include "features/product/presentation/widgets/product_bottom_action_bar.h"
#include "features/product/presentation/widgets/product_images_widget.h"
#include "features/product/presentation/widgets/progressive_shipping_info_widget.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"
#include "features/product/services/product_quick_action_service.h"

#include "porlu/api/api/creator_content_controller_api.h"
#include "porlu/api/api/creator_subscription_controller_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"

#include "localizations_scope.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::product {

using namespace core;

namespace {

Logger &log()
{
    return LoggerConfig::getLogger(u"UserProductDetailPage"_qs);
}

// Takes the router as a QPointer by value, because the detached coroutine does not depend on the
// page that started it. A router already gone makes this a no-op.
QCoro::Task<> backToProducts(QPointer<AppRouter> router)
{
    if (router)
        co_await DetailBackNavigation::toBuyerProducts(*router);
}

QCoro::Task<> backToSellerProducts(QPointer<AppRouter> router)
{
    if (router)
        co_await DetailBackNavigation::toSellerProducts(*router);
}

// The gallery with the overlay row laid over its top edge; as tall as the gallery.
class ImageSection : public QWidget
{
public:
    // Both widgets become children of the section, so they are deleted with it. No layout manages
    // them; resizeEvent() places them. raise() keeps the row above the gallery, so its buttons are
    // drawn on top and receive the clicks.
    ImageSection(ProductImagesWidget *gallery, QWidget *row, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_gallery(gallery)
        , m_row(row)
    {
        setObjectName(u"productImageSection"_qs);
        gallery->setParent(this);
        row->setParent(this);
        row->raise();
        // Works with hasHeightForWidth() and heightForWidth() below: the surrounding layout first
        // settles the width and then asks the gallery which height belongs to it.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_gallery->heightForWidth(width); }
    QSize sizeHint() const override { return m_gallery->sizeHint(); }
    QSize minimumSizeHint() const override { return QSize(0, ProductImagesWidget::kMinHeight); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The gallery fills the section and the row is a strip 44 high, set in by 12 at the left,
        // top and right. A section 400 wide gives a row 376 wide; below a width of 24, max() keeps
        // the row at 0 instead of a negative width.
        m_gallery->setGeometry(rect());
        m_row->setGeometry(12, 12, std::max(0, width() - 24), 44);
    }

private:
    ProductImagesWidget *m_gallery;
    QWidget *m_row;
};

// A scroll area whose content keeps at most a width, centred.
QWidget *centred(QWidget *content, int maxWidth)
{
    // The frame is a plain widget: the desktop layout passes it on to makeScrollArea(), the
    // loading screen uses it as it is. The content has stretch 1 and the sides 0, so it takes the
    // width first and the sides share what is left beyond maxWidth. With maxWidth 1000 and a frame
    // of 1200, each side gets 100.
    auto *frame = new QWidget;
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    content->setMaximumWidth(maxWidth);
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    return frame;
}

// An empty named box whose column is filled by others: placeBoard() adds a board and
// showRecommendations() a section. It is returned without a parent, and the layout it is added to
// takes care of that.
QWidget *slot(const QString &key)
{
    auto *box = new QWidget;
    box->setObjectName(key);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    return box;
}

} // namespace

// No request leaves from here. The constructor only connects the notifier and draws its initial
// state; loading waits for showEvent(). An unset isFromSellerManagement counts as false, so Back
// then leads to the buyer's list.
UserProductDetailPage::UserProductDetailPage(AppRouter &router, qint64 productId,
                                             std::optional<bool> isFromSellerManagement,
                                             UserProductDetailPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_productId(productId)
    , m_isFromSellerManagement(isFromSellerManagement.value_or(false))
    , m_services(std::move(services))
    , m_notifier(makeProductDetailNotifier())
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"userProductDetailPage"_qs);
    // A child widget does not paint its palette's Window colour by itself, so the surface colour
    // set below shows only with auto-fill on.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The two signals differ in cost. A rebuild creates a new scroll area, which starts at the top
    // again; onStateChanged() updates the widgets already on screen and leaves the scroll position
    // alone.
    connect(m_notifier.get(), &ProductDetailNotifier::screenChanged, this, &UserProductDetailPage::build);
    connect(m_notifier.get(), &ProductDetailNotifier::changed, this, &UserProductDetailPage::onStateChanged);
    build();
}

// The sheet is created with window(), not with this page, so it has to be dismissed here
// explicitly.
UserProductDetailPage::~UserProductDetailPage()
{
    // The purchase overlay belongs to the page and goes with it.
    if (m_purchaseOverlayEntry)
        m_purchaseOverlayEntry->dismiss();
}

// Handed as the price formatter to the shipping widget and the desktop information grid, so both
// write amounts in the same way.
QString UserProductDetailPage::formatPrice(const api::Number &amount)
{
    return formatProductPrice(amount);
}

void UserProductDetailPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page can be placed in its window after construction, or moved to another one later. The
    // resize filter therefore follows the window found at each show and is taken off the previous
    // one first.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    // A page gets a show event each time it becomes visible again. The flag lets the first one
    // alone start the load; later loads come from the retry button.
    if (!m_loadScheduled) {
        m_loadScheduled = true;
        // After the first paint: the loading screen is on screen before the request goes out.
        QTimer::singleShot(0, this, [this] { m_load.launch(loadProduct(), u"UserProductDetailPage.loadProduct"_qs); });
    }
}

bool UserProductDetailPage::eventFilter(QObject *watched, QEvent *event)
{
    // The layout is rebuilt only when a resize crosses kWideFrom, and only while a product is
    // shown, since the other screens do not depend on the width. With the wide layout up,
    // shrinking the window does nothing until its width falls below kWideFrom; that one resize
    // builds the mobile layout and flips m_wideShown.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        const ProductDetailState &s = state();
        if (!s.isLoading && !s.error && s.product && usesDesktopDetailLayout() != m_wideShown)
            build();
    }
    // The event is only observed: passing it to the base class lets the window handle its own
    // resize as usual.
    return QWidget::eventFilter(watched, event);
}

bool UserProductDetailPage::usesDesktopDetailLayout() const
{
    // Measured on the top-level window rather than on the page, so it agrees with the widget whose
    // resizes eventFilter() watches. Exactly kWideFrom already counts as wide.
    const QWidget *w = window();
    return (w ? w->width() : width()) >= kWideFrom;
}

// ---- loading ----

QCoro::Task<> UserProductDetailPage::loadProduct()
{
    m_load.begin(core::LoadState::loading);
    m_notifier->setLoading();
    // A reload starts the deferred sections over: both flags drop so that they are requested
    // again, and the old list is emptied so that a new screen cannot show it. Clearing the product
    // id also lets loadDetailRecommendations() start while an earlier request is still running.
    m_boardSectionRequested = false;
    m_recommendationsRequested = false;
    m_recommendationProductId.reset();
    m_recommendedProducts.clear();

    // attempt() turns a failure into a value that can be tested, so an unreadable user id counts
    // as no user and does not stop the product from loading.
    auto userId = co_await m_load.guard(attempt(m_services.preferences.getUserId()));
    // Set before setProduct() below, because actionInputs() reads it once through
    // canContactSeller() when the detail screen is built.
    m_currentUserId = userId ? *userId : std::nullopt;
    // Only the latest of overlapping loads applies its answer.
    auto reply = co_await m_load.guard(attempt(m_services.products.getProductById(m_productId)));
    // There are two kinds of negative answer. A failed request ends here, on the error screen with
    // its retry button; a request that succeeded with an empty optional ends in the next branch as
    // notFound.
    if (!reply) {
        log().severe(u"Failed to load product: "_qs + reply.describeForLog());
        m_notifier->setError(l10n::catalogue().loadProductInfoFailed());
        m_load.show(core::LoadState::error);
        // The counter and the signal go together on each way out of a completed load: error, not
        // found and content. A listener therefore hears of failures too, and must look at the
        // state to tell them apart.
        ++m_finishedLoads;
        Q_EMIT productLoadFinished();
        co_return;
    }
    if (!*reply) {
        m_notifier->setError(u"Product does not exist"_qs);
        m_load.show(core::LoadState::notFound);
        ++m_finishedLoads;
        Q_EMIT productLoadFinished();
        co_return;
    }
    const api::Product product = **reply;
    // The product goes to the notifier before the favourite is looked up, so showing the details
    // does not wait for that answer. The load counts as content only after the favourite state is
    // known.
    m_notifier->setProduct(product);
    co_await m_load.guard(loadFavoriteState(product));
    // Launched, not awaited: the creator extras run under their own owner and announce their end
    // through creatorExtrasFinished, so productLoadFinished can come first.
    if (isCreatorProduct(product))
        m_creatorLoad.launch(loadCreatorSubscriptionExtras(product), u"UserProductDetailPage.creatorExtras"_qs);
    scheduleDeferredCheck();
    m_load.show(core::LoadState::content);
    ++m_finishedLoads;
    Q_EMIT productLoadFinished();
}

void UserProductDetailPage::scheduleDeferredCheck()
{
    // After the next frame, so sections already on screen load without a scroll.
    QTimer::singleShot(0, this, [this] {
        // The check reads widget positions, so the pending layout requests are delivered first.
        // Without this, sections of a freshly built screen could still report their unplaced
        // geometry, seem to lie near the top and be requested too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        maybeRequestDeferredSections();
    });
}

QCoro::Task<std::optional<QString>> UserProductDetailPage::getValidActionToken()
{
    // The token service is preferred when there is one, otherwise the stored token is read. A
    // failure on either road becomes nullopt, so callers see just a token or none. They still have
    // to reject a blank one, as both callers do by trimming.
    if (m_services.tokens) {
        const auto token = co_await attempt(m_services.tokens->getValidToken());
        co_return token ? *token : std::nullopt;
    }
    const auto token = co_await attempt(m_services.preferences.getToken());
    co_return token ? *token : std::nullopt;
}

QCoro::Task<> UserProductDetailPage::loadFavoriteState(api::Product product)
{
    // viewerLoggedIn has three values. False means a guest, who has no favourite, so nothing is
    // asked; true goes straight to the favourite service; unset lets the token decide, and a blank
    // or absent token again counts as a guest.
    if (product.viewerLoggedIn == false) {
        m_notifier->setFavorite(false);
        co_return;
    }
    if (product.viewerLoggedIn != true) {
        const std::optional<QString> token = co_await m_load.guard(getValidActionToken());
        if (!token || token->trimmed().isEmpty()) {
            m_notifier->setFavorite(false);
            co_return;
        }
    }
    const bool favourite = co_await m_load.guard(m_services.favorites.isFavorite(product.id));
    m_notifier->setFavorite(favourite);
}

QCoro::Task<bool> UserProductDetailPage::ensureProductActionAuth(QString actionLabel,
                                                                 std::optional<api::Product> product)
{
    // What the server said about the viewer goes first, in both directions, and the token is asked
    // only when the product or its flag is unset. A false result comes with the sign-in toast
    // already shown, so a caller simply stops without a message of its own.
    if (product && product->viewerLoggedIn == false) {
        showProductAuthRequiredToast(this, actionLabel, &m_router);
        co_return false;
    }
    if (product && product->viewerLoggedIn == true)
        co_return true;
    const std::optional<QString> token = co_await m_actions.guard(getValidActionToken());
    if (token && !token->trimmed().isEmpty())
        co_return true;
    showProductAuthRequiredToast(this, actionLabel, &m_router);
    co_return false;
}

QCoro::Task<> UserProductDetailPage::toggleFavorite()
{
    // A copy, not a reference, because the state can change during the awaits below. The choice of
    // call and the final value then rest on the same start: a product that was a favourite goes
    // through removeFavorite() and ends as setFavorite(false).
    const ProductDetailState before = state();
    if (!before.product)
        co_return;
    const bool allowed =
        co_await m_actions.guard(ensureProductActionAuth(l10n::catalogue().favorite(), before.product));
    if (!allowed)
        co_return;
    const bool stored = before.isFavorite
                            ? co_await m_actions.guard(m_services.favorites.removeFavorite(before.product->id))
                            : co_await m_actions.guard(m_services.favorites.addFavorite(*before.product));
    // A write the store refused leaves the heart as it was: it never shows a favourite not kept.
    if (!stored) {
        log().severe(u"Failed to toggle favorite: the favourites were not stored"_qs);
        AppToast::error(this, l10n::catalogue().operationFailed());
        co_return;
    }
    m_notifier->setFavorite(!before.isFavorite);
}

// ---- deferred sections ----

QWidget *UserProductDetailPage::boardAnchor() const
{
    return m_wideShown ? m_desktopBoardKey.data() : m_mobileBoardKey.data();
}

// The board that belongs to the layout now shown; null until placeBoard() has made one for that
// layout.
ProductBoardSection *UserProductDetailPage::boardSection() const
{
    return m_wideShown ? m_desktopBoard.data() : m_mobileBoard.data();
}

// Each layout has a board of its own, created the first time that layout is built and reused
// afterwards, so a rebuild keeps the board object. The board is moved into a new box each time;
// showScreen() keeps it from being deleted with an old screen.
QWidget *UserProductDetailPage::placeBoard(bool wide, const api::Product &product)
{
    QWidget *box = slot(u"productBoardSection"_qs);
    // Keeps the box from collapsing to nothing while the board has no content, so it still has a
    // place in the column as the anchor for the viewport check.
    box->setMinimumHeight(1);
    QPointer<ProductBoardSection> &board = wide ? m_desktopBoard : m_mobileBoard;
    // The last input tells the board whether it was already requested. After a switch from mobile
    // to desktop it is true if the mobile board had come into view, so the other board need not
    // wait for a scroll.
    const ProductBoardSection::Inputs inputs{product.id, product.viewerLoggedIn == true, m_boardSectionRequested};
    if (!board)
        board = new ProductBoardSection(m_router, m_services.boardApi, inputs);
    else
        board->setInputs(inputs);
    box->layout()->addWidget(board);
    // showScreen() hides a board when it takes it out of an old screen, and an explicitly hidden
    // widget stays hidden under a new parent. Without this call a reused board would not appear.
    board->show();
    return box;
}

QWidget *UserProductDetailPage::recommendationSection() const
{
    // Looks the section up in the slot instead of keeping a pointer, since showRecommendations()
    // deletes and recreates it. Null when there is no slot or the list was empty.
    return m_recommendationSlot ? m_recommendationSlot->findChild<ProductRecommendationSection *>() : nullptr;
}

bool UserProductDetailPage::isSectionNearViewport(const QWidget *section) const
{
    // An invisible section never counts, so a page hidden behind another one requests nothing.
    if (!section || !section->isVisible() || !section->window())
        return false;
    const QWidget *w = section->window();
    const int top = section->mapTo(w, QPoint(0, 0)).y();
    // The window's height is widened by kLookAhead on both sides. In a window 800 high, a section
    // whose top lies at 800 + kLookAhead still counts and one pixel lower does not; upwards it
    // counts until its bottom edge is more than kLookAhead above the window's top.
    return top <= w->height() + kLookAhead && top + section->height() >= -kLookAhead;
}

// Runs after a screen is built, after a load and on each scroll step, so it must be cheap and
// repeatable. The two flags make each section's request happen once per product load.
void UserProductDetailPage::maybeRequestDeferredSections()
{
    const ProductDetailState &s = state();
    if (!s.product || s.isLoading || s.error)
        return;
    // Both anchors can be tested without asking for the layout: building one layout clears the
    // other's key, and a null section is never near.
    const bool boardWanted = !m_boardSectionRequested
                             && (isSectionNearViewport(m_mobileBoardKey) || isSectionNearViewport(m_desktopBoardKey));
    const bool recommendationsWanted = !m_recommendationsRequested && isSectionNearViewport(m_recommendationAnchorKey);
    if (boardWanted) {
        // Kept on the page as well as passed to the board, because placeBoard() reads the flag
        // when a later rebuild fills the other layout's board.
        m_boardSectionRequested = true;
        if (ProductBoardSection *board = boardSection())
            board->setInputs({s.product->id, s.product->viewerLoggedIn == true, true});
    }
    if (recommendationsWanted) {
        // Set before the request starts: scrolling goes on while it runs, and each step comes back
        // to this method.
        m_recommendationsRequested = true;
        startDetached(loadDetailRecommendations(s.product->id), u"UserProductDetailPage.recommendations"_qs);
    }
}

QCoro::Task<> UserProductDetailPage::loadDetailRecommendations(qint64 productId)
{
    // A second call for the same product is dropped while the first is running. After
    // loadProduct() has reset the id the comparison fails, so a reload gets a request of its own.
    if (m_isLoadingRecommendations && m_recommendationProductId == productId)
        co_return;
    m_recommendationProductId = productId;
    m_isLoadingRecommendations = true;
    const QString scene = QStringLiteral("DETAIL");
    QSet<qint64> excluded;
    // The product on the page must not be recommended next to itself.
    excluded.insert(productId);
    // A page closed meanwhile, or a newer load, drops the answer.
    auto result = co_await m_actions.guard(
        attempt(m_services.recommendations.listRecommendations(scene, kRecommendationLimit, excluded)));
    m_isLoadingRecommendations = false;
    if (m_recommendationProductId != productId)
        co_return;
    // A failure is not shown to the viewer: it is logged at a low level and treated like an empty
    // list, which leaves the slot empty.
    if (!result) {
        log().fine(u"Failed to load product detail recommendations: "_qs + result.describeForLog());
        m_recommendedProducts.clear();
    } else {
        m_recommendedProducts = result->products;
    }
    showRecommendations();
}

void UserProductDetailPage::showRecommendations()
{
    // Called when an answer arrives and at the end of each layout build, so a rebuilt screen shows
    // the loaded list again without a new request. An answer can also arrive while the loading or
    // error screen is up, and then there may be no slot to fill.
    if (!m_recommendationSlot)
        return;
    QLayout *layout = m_recommendationSlot->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleting a layout item does not delete the widget it holds, so both need their own
        // delete.
        delete item->widget();
        delete item;
    }
    // With nothing to recommend the slot stays bare, so no heading appears above an empty section.
    if (m_recommendedProducts.isEmpty())
        return;
    const QString key =
        m_wideShown ? u"productDetailDesktopRecommendationSection"_qs : u"productDetailRecommendationSection"_qs;
    // The click handler is stored in a widget, so it holds the page weakly and does nothing once
    // the page is gone.
    QPointer<UserProductDetailPage> self(this);
    auto *section = new ProductRecommendationSection(
        u"相關推薦"_qs, u"你可能也會想看"_qs, m_recommendedProducts,
        [self](const api::Product &product) {
            if (self)
                self->openRecommendedProduct(product);
        },
        key, [](const api::Product &product) { return core::ProductPriceHelper::getUsdtPrice(product); });
    section->setObjectName(key);
    layout->addWidget(section);
    Q_EMIT recommendationsShown();
}

void UserProductDetailPage::openRecommendedProduct(const api::Product &product)
{
    openRoute(m_router, UserProductDetailRoute(product.id), u"UserProductDetailPage.openRecommendedProduct"_qs);
}

// The coroutine receives the router and not the page, because replacing the navigation can destroy
// the page while the coroutine is still running.
void UserProductDetailPage::handleBackNavigation()
{
    // Back replaces the navigation with the list the page belongs to, rather than popping it.
    if (m_isFromSellerManagement)
        startDetached(backToSellerProducts(QPointer<AppRouter>(&m_router)), u"UserProductDetailPage.back"_qs);
    else
        startDetached(backToProducts(QPointer<AppRouter>(&m_router)), u"UserProductDetailPage.back"_qs);
}

// ---- screens ----

void UserProductDetailPage::onStateChanged()
{
    // The gallery's callback writes the index to the notifier, and this sends it back to the
    // gallery. The state thus holds the index that buildImageSection() starts from, and a change
    // of layout stays on the same picture.
    const ProductDetailState &s = state();
    if (m_gallery)
        m_gallery->setCurrentIndex(s.currentImageIndex);
    updateFavoriteButton();
    updateActionViews();
}

void UserProductDetailPage::updateFavoriteButton()
{
    if (!m_favoriteButton)
        return;
    const bool favourite = state().isFavorite;
    // The changed signal also arrives for matters other than the favourite, so the icon is redrawn
    // only when the value differs from the one shown. buildProductDetailScreen() resets
    // m_shownFavorite, which forces the first update of a new button.
    if (m_shownFavorite == favourite)
        return;
    m_shownFavorite = favourite;
    const AppColorScheme &scheme = kitScheme(this);
    m_favoriteButton->setIcon(
        kitIcon(favourite ? u"favorite"_qs : u"favorite_border"_qs, favourite ? scheme.error : scheme.onSurface, 22));
    // The icon alone tells a screen reader nothing about the state, so it is repeated as text.
    m_favoriteButton->setAccessibleDescription(favourite ? u"selected"_qs : QString());
}

// The order of the tests is a ranking: loading wins over an error, and an error over a product. A
// state that holds both an error and a product shows the error screen.
void UserProductDetailPage::build()
{
    const ProductDetailState &s = state();
    if (s.isLoading)
        showScreen(buildLoadingScreen());
    else if (s.error)
        showScreen(buildErrorScreen());
    else if (!s.product)
        showScreen(buildProductNotFoundScreen());
    else
        showScreen(buildProductDetailScreen(*s.product));
}

void UserProductDetailPage::showScreen(QWidget *screen)
{
    // The boards outlive the screens they sit in.
    for (ProductBoardSection *board : {m_mobileBoard.data(), m_desktopBoard.data()}) {
        // A board left in the old screen would be deleted with it. The new screen is already built
        // when this runs, so its board has moved there and fails the test; what is caught is the
        // board of the layout being left. Going from mobile to desktop, the mobile board is hidden
        // and parked under the page.
        if (board && m_screen && m_screen->isAncestorOf(board)) {
            board->hide();
            board->setParent(this);
        }
    }
    if (m_screen) {
        m_layout->removeWidget(m_screen);
        // Deletion waits for the event loop, so the old screen is taken out of the layout and
        // hidden at once; otherwise both could be seen together for a moment.
        m_screen->hide();
        // Not a plain delete: a rebuild can start from a signal of a widget inside this very
        // screen, such as a click on the retry button, and that widget must survive until its
        // handler returns.
        m_screen->deleteLater();
    }
    m_screen = screen;
    m_layout->addWidget(screen);
    screen->show();
    // The same condition under which build() picks the detail screen. The new sections may be in
    // view without a scroll, so they need a check of their own.
    if (state().product && !state().isLoading && !state().error)
        scheduleDeferredCheck();
}

QWidget *UserProductDetailPage::makeScrollArea(QWidget *content, const QString &key)
{
    // The scroll area takes ownership of the content through setWidget() and fits its width to the
    // viewport, so the page scrolls vertically only.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(key);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Each scroll step asks again whether a deferred section has come near. Once both flags are
    // set, the geometry tests are skipped.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeRequestDeferredSections(); });
    m_scroll = scroll;
    return scroll;
}

QWidget *UserProductDetailPage::makeSentinel()
{
    // The recommendation slot is empty until an answer arrives, so this line one pixel high,
    // placed just before it, provides the position that maybeRequestDeferredSections() watches.
    auto *sentinel = new QWidget;
    sentinel->setObjectName(u"productRecommendationAnchor"_qs);
    sentinel->setFixedHeight(1);
    m_recommendationAnchorKey = sentinel;
    return sentinel;
}

QWidget *UserProductDetailPage::buildLoadingScreen()
{
    // These point into the screen about to be replaced, which lives on until its deferred
    // deletion. Clearing them keeps onStateChanged() from updating widgets that are no longer
    // shown; the other screens without a gallery do the same.
    m_gallery = nullptr;
    m_favoriteButton = nullptr;
    m_scroll = nullptr;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *image = new SkeletonLoading(kInfinite, 0, 8);
    image->setObjectName(u"productLoadingImage"_qs);
    image->setMinimumHeight(300);
    column->addWidget(image);
    column->addWidget(new SkeletonLoading(kInfinite, 24, 6));
    // The right margin of 160 makes this bar shorter than the one above, like the last line of a
    // text.
    column->addWidget(new SkeletonLoading(kInfinite, 18, 6, QMargins(0, 0, 160, 0)));
    column->addWidget(new SkeletonLoading(140, 28, 6));
    QWidget *card = wrapInCard(inner, 16);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(card);
    layout->addStretch();
    QWidget *screen = centred(content, kMaxWidth);
    screen->setObjectName(u"productLoadingScreen"_qs);
    return screen;
}

QWidget *UserProductDetailPage::buildErrorScreen()
{
    m_gallery = nullptr;
    m_favoriteButton = nullptr;
    m_scroll = nullptr;
    const auto &l = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l.retry(), this, u"refresh"_qs);
    retry->setObjectName(u"productRetryButton"_qs);
    // Retry runs the whole loadProduct() again, under the same owner as the first load, so the
    // deferred sections are reset as well.
    connect(retry, &QPushButton::clicked, this,
            [this] { m_load.launch(loadProduct(), u"UserProductDetailPage.retry"_qs); });
    auto *panel =
        new FrontstageStatePanel(u"shopping_bag_outlined"_qs, l.loadFailed(), state().error.value_or(l.loadFailed()),
                                 kitScheme(this).error, nullptr, {retry});
    panel->setObjectName(u"productErrorScreen"_qs);
    return panel;
}

QWidget *UserProductDetailPage::buildProductNotFoundScreen()
{
    m_gallery = nullptr;
    m_favoriteButton = nullptr;
    m_scroll = nullptr;
    const auto &l = l10n::catalogue();
    // The server has answered that there is no such product, so the way offered is back to the
    // list rather than another attempt.
    QPushButton *back = makeFilledButton(l.backToProductList(), this, kitBackIconName());
    back->setObjectName(u"productNotFoundBackButton"_qs);
    connect(back, &QPushButton::clicked, this, [this] { handleBackNavigation(); });
    auto *panel = new FrontstageStatePanel(u"search_off"_qs, l.productNotExist(), l.productNotFoundDescription(),
                                           kitScheme(this).onSurfaceVariant, nullptr, {back});
    panel->setObjectName(u"productNotFoundScreen"_qs);
    return panel;
}

QWidget *UserProductDetailPage::buildProductDetailScreen(const api::Product &product)
{
    // The new screen has a new heart button, so the remembered value no longer describes what is
    // drawn. updateFavoriteButton() at the end then sets the icon even if the favourite has not
    // changed.
    m_shownFavorite.reset();
    // Has to be settled before the layout is built, since showRecommendations() reads it to choose
    // the section's key, and eventFilter() later compares against it.
    m_wideShown = usesDesktopDetailLayout();
    QWidget *body = m_wideShown ? buildDesktopProductDetailScreen(product) : buildMobileProductDetailScreen(product);
    QWidget *scaffold = body;
    // On the narrow layout the action bar sits below the scroll area and stays in view while the
    // content scrolls. The desktop layout carries its actions in the right column instead.
    if (!m_wideShown) {
        scaffold = new QWidget;
        auto *column = new QVBoxLayout(scaffold);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(body, 1);
        column->addWidget(buildBottomActionBar(product));
    }
    // Created after the body, because buildImageSection() sets m_cartButtonKey to the new cart
    // button, where the animation is to end.
    auto *animation = new AddToCartAnimation(scaffold, m_cartButtonKey);
    animation->setObjectName(u"productAddToCartAnimation"_qs);
    m_addToCartAnimationKey = animation;
    updateFavoriteButton();
    return animation;
}

QWidget *UserProductDetailPage::buildMobileProductDetailScreen(const api::Product &product)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    column->addWidget(buildImageSection(product));
    column->addSpacing(24);
    column->addWidget(new ProductSummaryPanel(product));
    column->addSpacing(16);
    column->addWidget(buildMobileInlineActionPanel());
    // A creator product shows its contents where another product shows its shipping details, so
    // the two sections never appear together here.
    if (isCreatorProduct(product)) {
        column->addWidget(buildCreatorContentSection(product));
        column->addSpacing(16);
    } else {
        column->addWidget(new ProgressiveShippingInfoWidget(product, &UserProductDetailPage::formatPrice));
    }
    column->addWidget(makeProductSellerInfoSlot(product, &m_router));
    column->addSpacing(16);
    column->addWidget(new ProductDescriptionAndSpecsSection(product));
    column->addSpacing(16);
    QWidget *board = placeBoard(false, product);
    // Just the anchor of the layout being built stays set; the other is cleared so that the
    // viewport check cannot take a box in the outgoing screen for a visible one.
    m_mobileBoardKey = board;
    m_desktopBoardKey.clear();
    column->addWidget(board);
    column->addWidget(makeSentinel());
    auto *recommendations = slot(u"productRecommendationSlot"_qs);
    // The slot must be replaced before showRecommendations() runs below; otherwise the loaded list
    // would go into the old screen's slot.
    m_recommendationSlot = recommendations;
    column->addWidget(recommendations);
    column->addStretch();
    QWidget *scroll = makeScrollArea(content, u"userProductDetailMobileLayout"_qs);
    showRecommendations();
    return scroll;
}

QWidget *UserProductDetailPage::buildDesktopProductDetailScreen(const api::Product &product)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(24);
    // Gallery and summary share the width 6 to 5: of 1100 left after the spacing, the gallery gets
    // 600 and the summary 500, as long as their size limits allow it. The top alignment keeps the
    // gallery at its own height when the right column is taller.
    top->addWidget(buildImageSection(product), 6, Qt::AlignTop);
    auto *right = new QWidget;
    right->setObjectName(u"productDesktopSummaryColumn"_qs);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(16);
    rightColumn->addWidget(new ProductSummaryPanel(product));
    rightColumn->addWidget(buildDesktopActionPanel(product));
    rightColumn->addStretch();
    top->addWidget(right, 5);
    column->addLayout(top);
    column->addSpacing(24);
    column->addWidget(new DesktopProductInformationGrid(product, &UserProductDetailPage::formatPrice, &m_router));
    if (isCreatorProduct(product)) {
        column->addSpacing(24);
        column->addWidget(buildCreatorContentSection(product));
    }
    column->addSpacing(24);
    QWidget *board = placeBoard(true, product);
    m_desktopBoardKey = board;
    m_mobileBoardKey.clear();
    column->addWidget(board);
    column->addWidget(makeSentinel());
    auto *recommendations = slot(u"productRecommendationSlot"_qs);
    m_recommendationSlot = recommendations;
    column->addWidget(recommendations);
    column->addStretch();
    // The centring frame, not the content, goes into the scroll area, so on a wide window the
    // margins beside the content scroll along with it.
    QWidget *frame = centred(content, kMaxWidth);
    frame->setObjectName(u"userProductDetailDesktopContent"_qs);
    QWidget *scroll = makeScrollArea(frame, u"userProductDetailDesktopLayout"_qs);
    showRecommendations();
    return scroll;
}

QWidget *UserProductDetailPage::buildCreatorContentSection(const api::Product &product)
{
    // For other products an empty widget is returned instead of null, so the result can be added
    // to a layout without a check.
    if (!isCreatorProduct(product))
        return new QWidget;
    // Created with empty inputs, then filled by updateCreatorViews(), which writes to
    // m_creatorSection. Initial and later contents thus come from the same code.
    m_creatorSection = new CreatorContentPreviewSection(CreatorContentPreviewSection::Inputs{});
    updateCreatorViews();
    return m_creatorSection;
}

QWidget *UserProductDetailPage::buildImageActionButton(const QString &icon, const QString &key, const QString &label,
                                                       QColor colour)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *button = new QToolButton;
    button->setObjectName(key);
    // An invalid colour, such as the QColor() both callers pass, stands for the theme's onSurface.
    button->setIcon(kitIcon(icon, colour.isValid() ? colour : scheme.onSurface, 22));
    button->setIconSize(QSize(22, 22));
    button->setMinimumSize(40, 40);
    button->setToolTip(core::plainToolTip(label));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.surface, 0.92))));
    return button;
}

QWidget *UserProductDetailPage::buildBackButton()
{
    QWidget *back = buildImageActionButton(kitBackIconName(), u"userProductDetailBackButton"_qs,
                                           l10n::catalogue().back(), QColor());
    // The cast holds because buildImageActionButton() creates a QToolButton in every case.
    connect(static_cast<QToolButton *>(back), &QToolButton::clicked, this, [this] { handleBackNavigation(); });
    return back;
}

QWidget *UserProductDetailPage::buildImageSection(const api::Product &product)
{
    const AppColorScheme &scheme = kitScheme(this);
    // The gallery's callback needs the notifier and not the page, so it holds just that, weakly.
    QPointer<ProductDetailNotifier> notifier(m_notifier.get());
    m_gallery = new ProductImagesWidget(product, state().currentImageIndex, [notifier](int index) {
        if (notifier)
            notifier->setCurrentImageIndex(index);
    });
    auto *row = new QWidget;
    row->setObjectName(u"productImageActions"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(buildBackButton());
    layout->addStretch();
    // Starts with the outline icon whatever the state says; buildProductDetailScreen() corrects it
    // through updateFavoriteButton() once the layout is complete.
    m_favoriteButton = static_cast<QToolButton *>(
        buildImageActionButton(u"favorite_border"_qs, u"favoriteButton"_qs, l10n::catalogue().favorite(), QColor()));
    connect(m_favoriteButton, &QToolButton::clicked, this,
            [this] { startDetached(toggleFavorite(), u"UserProductDetailPage.toggleFavorite"_qs); });
    layout->addWidget(m_favoriteButton);
    auto *cart = new CartButton(m_services.preferences, m_services.kit, 24, scheme.onSurface);
    cart->setObjectName(u"productDetailCartButton"_qs);
    // The backing goes on the button itself, as on its neighbours; the badge keeps its own colours.
    cart->button()->setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.surface, 0.92))));
    cart->button()->setMinimumSize(40, 40);
    m_cartButtonKey = cart;
    layout->addWidget(cart);
    ShareButton::Options share;
    share.type = ShareType::product;
    share.title = state().product ? state().product->title : l10n::catalogue().product();
    share.id = product.id;
    auto *shareButton = new ShareButton(share, m_services.kit);
    shareButton->setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.surface, 0.92))));
    shareButton->setMinimumSize(40, 40);
    layout->addWidget(shareButton);
    return new ImageSection(m_gallery, row);
}

// ---- the action views ----

namespace {

// Text for the log: a selection of Size to M and Colour to Red gives {Colour: Red, Size: M} if the
// entries are kept in key order, and an empty selection gives {}.
QString selectionText(const core::ProductSelection &selection)
{
    QStringList entries;
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        entries << it.key() + u": "_qs + it.value();
    return u"{"_qs + entries.join(u", "_qs) + u"}"_qs;
}

// Also for the log: SKUs a and b give [a, b], and a product without SKUs gives [].
QString skuListText(const api::Product &product)
{
    return u"["_qs + QStringList(product.skus.begin(), product.skus.end()).join(u", "_qs) + u"]"_qs;
}

// Where one unit goes: the server cart with a stored token, else the guest cart on the device.
struct CartRoad {
    // The pointers are borrowed, not owned. cartApi may be null and guestCart may be empty or
    // return null, which sendToCart() reports as an error when it needs them; preferences is used
    // without a check and must be set.
    api::DefaultApi *cartApi = nullptr;
    UserPreferences *preferences = nullptr;
    std::function<IGuestCartService *()> guestCart;
};

// True when the unit went to the server cart. The guest count is set here, whatever becomes of the page.
QCoro::Task<bool> sendToCart(CartRoad road, api::Product product, QString sku, core::ProductSelection selection)
{
    // The token picks the road. A blank one counts as none, so a token of two spaces leads to the
    // guest cart. The function works on its parameters and not on the page, and its exceptions
    // reach addToCart() as a failed outcome through attempt().
    const std::optional<QString> token = co_await road.preferences->getToken();
    if (token && !token->trimmed().isEmpty()) {
        if (!road.cartApi)
            throw std::runtime_error("The cart is not available");
        // The server cart receives the product id with the SKU text, while the guest cart below
        // receives the whole product with the selection.
        api::CartItemCreateParam param;
        param.productId = product.id;
        param.quantity = 1;
        param.sku = sku;
        co_await road.cartApi->addToCart(std::move(param));
        co_return true;
    }
    IGuestCartService *guest = road.guestCart ? road.guestCart() : nullptr;
    if (!guest)
        throw std::runtime_error("The guest cart is not available");
    co_await guest->addProduct(std::move(product), std::move(selection));
    // The number is read back from the guest cart after the add instead of being raised by one
    // here, so the badge shows what the cart itself reports.
    const int count = co_await guest->getItemCount();
    road.preferences->updateCartItemCount(count);
    co_return false;
}

// The subscription refusals that mean the wallet is short, by the server's words.
bool isInsufficientWallet(const LogText &failure)
{
    // One word anywhere in the text is enough, in any letter case: "Insufficient funds" matches
    // through its first word. The answer chooses between the deposit hint and the general error,
    // and it is asked after unclear payments have been sorted out.
    const LogText lower = failure.toLower();
    for (QStringView word : {u"insufficient", u"wallet", u"balance", u"餘額", u"余额"}) {
        if (lower.contains(word))
            return true;
    }
    return false;
}

// A null API becomes an exception inside the coroutine, so the caller's attempt() treats it like a
// failed request and needs no branch of its own. The three helpers below follow the same pattern.
QCoro::Task<std::optional<api::CreatorSubscriptionAccessResponse>> accessOf(
    api::CreatorSubscriptionControllerApi *subscriptions, qint64 productId)
{
    if (!subscriptions)
        throw std::runtime_error("The creator subscriptions are not available");
    co_return co_await subscriptions->getAccess(productId);
}

QCoro::Task<std::optional<api::PageCreatorContentResponse>> publishedOf(api::CreatorContentControllerApi *contents,
                                                                        qint64 productId, api::Pageable pageable)
{
    if (!contents)
        throw std::runtime_error("The creator contents are not available");
    co_return co_await contents->listPublished(productId, std::move(pageable));
}

QCoro::Task<std::optional<api::CreatorSubscriptionResponse>> subscribeTo(
    api::CreatorSubscriptionControllerApi *subscriptions, qint64 productId)
{
    if (!subscriptions)
        throw std::runtime_error("The creator subscriptions are not available");
    co_return co_await subscriptions->subscribe1(productId);
}

QCoro::Task<std::optional<api::CreatorContentResponse>> detailOf(api::CreatorContentControllerApi *contents,
                                                                 qint64 contentId)
{
    if (!contents)
        throw std::runtime_error("The creator contents are not available");
    co_return co_await contents->getDetail(contentId);
}

} // namespace

bool UserProductDetailPage::canContactSeller() const
{
    const ProductDetailState &s = state();
    // False only when the viewer is known to be the seller. With sellerId 7, user 7 gives false,
    // while user 8 and an unknown user give true. handleContact() compares again with a freshly
    // read id.
    return !s.product || !m_currentUserId || *m_currentUserId != s.product->sellerId;
}

ProductActionInputs UserProductDetailPage::actionInputs(const api::Product &product)
{
    // The callbacks are stored in the action widgets, so each one holds the page weakly and checks
    // it before use.
    QPointer<UserProductDetailPage> self(this);
    ProductActionInputs inputs;
    inputs.product = product;
    inputs.isFromSellerManagement = m_isFromSellerManagement;
    // The busy and access values are a snapshot for the first drawing, and updateActionViews()
    // refreshes them later through setBusy(). canContactSeller has no such update and stays as it
    // is until the next rebuild.
    inputs.isAddingToCart = state().isAddingToCart;
    inputs.isSubscribing = m_isSubscribing;
    // Access that has not been loaded, or whose flag is unset, counts as no access.
    inputs.hasCreatorAccess = m_creatorAccess && m_creatorAccess->hasAccess == true;
    inputs.canContactSeller = canContactSeller();
    inputs.onAddToCart = [self] {
        if (self)
            startDetached(self->handleAddToCart(), u"UserProductDetailPage.handleAddToCart"_qs);
    };
    inputs.onBuyNow = [self] {
        if (self)
            startDetached(self->handleBuy(), u"UserProductDetailPage.handleBuy"_qs);
    };
    inputs.onSubscribe = [self] {
        if (self)
            startDetached(self->handleCreatorSubscribe(), u"UserProductDetailPage.handleCreatorSubscribe"_qs);
    };
    inputs.onContactSeller = [self] {
        if (self)
            startDetached(self->handleContact(), u"UserProductDetailPage.handleContact"_qs);
    };
    inputs.onEditProduct = [self] {
        if (self)
            self->handleEdit();
    };
    return inputs;
}

QWidget *UserProductDetailPage::buildBottomActionBar(const api::Product &product)
{
    auto *bar = new ProductBottomActionBar(actionInputs(product));
    m_bottomBar = bar;
    // One of the two action views exists per layout. Clearing the other pointer keeps
    // updateActionViews() away from the screen being replaced.
    m_desktopPanel.clear();
    return bar;
}

QWidget *UserProductDetailPage::buildDesktopActionPanel(const api::Product &product)
{
    auto *panel = new DesktopProductActionPanel(actionInputs(product));
    m_desktopPanel = panel;
    m_bottomBar.clear();
    return panel;
}

QWidget *UserProductDetailPage::buildMobileInlineActionPanel()
{
    QPointer<UserProductDetailPage> self(this);
    return new MobileProductInlineActionPanel(m_isFromSellerManagement, [self] {
        if (self)
            self->handleEdit();
    });
}

void UserProductDetailPage::updateActionViews()
{
    // Changes the existing buttons instead of rebuilding them. m_isSubscribing and m_creatorAccess
    // are fields of the page and not of the notifier, so code that changes them has to call this
    // itself, directly or through updateCreatorViews().
    const bool adding = state().isAddingToCart;
    const bool access = m_creatorAccess && m_creatorAccess->hasAccess == true;
    if (m_bottomBar)
        m_bottomBar->setBusy(adding, m_isSubscribing, access);
    if (m_desktopPanel)
        m_desktopPanel->setBusy(adding, m_isSubscribing, access);
}

void UserProductDetailPage::updateCreatorViews()
{
    // Done before the section is checked, because access also changes the action buttons, which
    // exist even where there is no creator section.
    updateActionViews();
    if (!m_creatorSection)
        return;
    QPointer<UserProductDetailPage> self(this);
    // A copy, since the refresh handler keeps it: a later refresh asks for the product that was
    // current when the inputs were set.
    const std::optional<api::Product> product = state().product;
    CreatorContentPreviewSection::Inputs inputs;
    inputs.contents = m_creatorContents;
    inputs.isLoading = m_isLoadingCreatorContents;
    inputs.errorText = m_creatorContentError;
    inputs.hasAccess = m_creatorAccess && m_creatorAccess->hasAccess == true;
    inputs.onRefresh = [self, product] {
        if (self && product)
            startDetached(self->loadCreatorSubscriptionExtras(*product), u"UserProductDetailPage.creatorRefresh"_qs);
    };
    inputs.onOpen = [self](const api::CreatorContentResponse &content) {
        if (self)
            startDetached(self->openCreatorContentDetail(content), u"UserProductDetailPage.creatorContent"_qs);
    };
    m_creatorSection->setInputs(std::move(inputs));
}

// ---- add to cart ----

QCoro::Task<> UserProductDetailPage::handleAddToCart()
{
    if (!state().product) {
        ErrorDisplayHelper::showErrorMessage(this, l10n::catalogue().productDataIncomplete());
        co_return;
    }
    // The product page always adds the first SKU and never asks for a choice.
    co_await addToCart(core::ProductSkuHelper::defaultSelection(*state().product));
}

QCoro::Task<> UserProductDetailPage::addToCart(core::ProductSelection selection)
{
    if (!state().product)
        co_return;
    // Copied because the add is awaited below and the notifier's state may have changed by then.
    const api::Product product = *state().product;
    const auto &l = l10n::catalogue();
    // From here on each way out that is still on the page has to switch this off again: the
    // invalid SKU branch does so, and so does the last line.
    m_notifier->setAddingToCart(true);
    if (!product.skus.isEmpty() && selection.isEmpty())
        selection = core::ProductSkuHelper::defaultSelection(product);
    // Only the first chosen value is compared with the list. For a product with SKUs S and M, a
    // selection whose value is L stops here, before any request. A product without SKUs passes as
    // long as the selection is empty.
    if (!selection.isEmpty() && !product.skus.contains(selection.first())) {
        log().warning(u"Selected SKU is not in product SKU list: selected="_qs + selection.first() + u", available="_qs
                      + skuListText(product));
        ErrorDisplayHelper::showErrorMessage(this, l.quickAddInvalidSku());
        m_notifier->setAddingToCart(false);
        co_return;
    }
    QString sku = core::ProductSkuHelper::selectedOrDefaultSku(product, selection);
    // A product without SKUs still needs a text to send, so its id takes that place: product 42
    // goes to the cart with SKU "42".
    if (sku.isEmpty()) {
        log().severe(u"SKU string is empty; using product ID as fallback"_qs);
        sku = QString::number(product.id);
    }
    log().info(u"SKU processing: selectedSku="_qs + selectionText(selection) + u", productSkus="_qs
               + skuListText(product) + u", finalSkuString="_qs + sku);
    log().info(u"Sending cart request: productId="_qs + QString::number(product.id) + u", quantity=1, sku="_qs + sku);
    // Everything the request needs is gathered here, so sendToCart() does not reach back into the
    // page while it runs.
    CartRoad road{m_services.cartApi, &m_services.preferences, m_services.kit.guestCart};
    // The page's state is its own: an add that ends after the page closed touches nothing of it.
    const Outcome<bool> sent = co_await m_actions.guard(attempt(sendToCart(std::move(road), product, sku, selection)));
    if (sent) {
        if (*sent) {
            // The server road returns no count, so the local one is raised by the single unit
            // sent: 3 becomes 4. On the guest road sendToCart() has already stored the count, and
            // adding one here would count the unit twice.
            m_services.preferences.updateCartItemCount(m_services.preferences.cartItemCount() + 1);
            if (m_services.auth)
                startDetached(m_services.auth->refreshUserInfo(), u"UserProductDetailPage.refreshUserInfo"_qs);
        }
        triggerAddToCartAnimation();
        ErrorDisplayHelper::showSuccessMessage(this, l.quickAddSuccess());
    } else {
        log().severe(u"Failed to add to cart: "_qs + sent.describeForLog());
        // A refusal for lack of sign-in gets the toast that is also used before an action, and
        // other failures get a message derived from the error.
        if (isProductAuthRequiredError(sent.failure()))
            showProductAuthRequiredToast(this, u"add to cart"_qs, &m_router);
        else
            ErrorDisplayHelper::showErrorMessage(this, ProductQuickActionService::messageForError(sent.failure(), l));
    }
    m_notifier->setAddingToCart(false);
}

void UserProductDetailPage::triggerAddToCartAnimation()
{
    // The kit's flight draws the cart badge from the wrapped screen's centre into the cart button.
    if (m_addToCartAnimationKey)
        m_addToCartAnimationKey->triggerAnimation();
}

// ---- buy now ----

QCoro::Task<> UserProductDetailPage::handleBuy()
{
    const std::optional<api::Product> product = state().product;
    if (!product) {
        ErrorDisplayHelper::showErrorMessage(this, l10n::catalogue().productDataIncomplete());
        co_return;
    }
    // A viewer known to be a guest goes straight to the login page. If the flag is unset,
    // ensureProductActionAuth() decides by the token and shows a toast instead.
    if (product->viewerLoggedIn == false) {
        openRoute(m_router, LoginRoute(), u"UserProductDetailPage.login"_qs);
        co_return;
    }
    const bool allowed = co_await m_actions.guard(ensureProductActionAuth(l10n::catalogue().buy(), product));
    if (!allowed)
        co_return;
    showPurchaseConfirmDialog();
}

void UserProductDetailPage::showPurchaseConfirmDialog()
{
    if (!state().product)
        return;
    const api::Product product = *state().product;
    const core::ProductSelection selection = core::ProductSkuHelper::defaultSelection(product);
    if (!selection.isEmpty())
        log().info(u"Auto-selected first SKU: "_qs + selectionText(selection));
    // At most one sheet is up: a second call dismisses the earlier one before opening its own.
    if (m_purchaseOverlayEntry)
        m_purchaseOverlayEntry->dismiss();
    BottomSheetStyle style;
    style.scrimOpacity = 0.1;
    auto *overlay = new BottomSheetOverlay(window(), buildPurchaseOverlayContent(product, selection), 0.8, style);
    overlay->setObjectName(u"productPurchaseOverlay"_qs);
    overlay->show();
    overlay->raise();
    // Moves the keyboard to the sheet, so that keys no longer go to the widget on the page that
    // had the focus.
    overlay->setFocus();
    m_purchaseOverlayEntry = overlay;
}

QWidget *UserProductDetailPage::buildPurchaseOverlayContent(const api::Product &product,
                                                            const core::ProductSelection &selection)
{
    // The sheet is hosted by the window and not by the page, so its confirm handler has to check
    // that the page still exists.
    QPointer<UserProductDetailPage> self(this);
    const auto onConfirm = [self](int quantity, core::ProductSelection chosen) {
        if (self)
            startDetached(self->confirmPurchase(quantity, std::move(chosen)), u"UserProductDetailPage.confirm"_qs);
    };
    return new PurchaseConfirmPopup(product, false, onConfirm, selection, true, true);
}

QCoro::Task<> UserProductDetailPage::confirmPurchase(int quantity, core::ProductSelection selection)
{
    // The sheet is closed whichever way this ends, also when the viewer turned out not to be
    // signed in. Clearing the pointer afterwards means that neither the destructor nor the next
    // sheet dismisses it again.
    co_await m_actions.guard(proceedToPurchase(quantity, std::move(selection)));
    if (m_purchaseOverlayEntry)
        m_purchaseOverlayEntry->dismiss();
    m_purchaseOverlayEntry.clear();
}

QCoro::Task<> UserProductDetailPage::proceedToPurchase(int quantity, core::ProductSelection selection)
{
    const std::optional<api::Product> product = state().product;
    if (!product)
        co_return;
    // Checked again although handleBuy() did so before opening the sheet: any amount of time can
    // pass until the viewer confirms, and the token may be gone by then.
    const bool allowed = co_await m_actions.guard(ensureProductActionAuth(u"buy"_qs, product));
    if (!allowed)
        co_return;
    // Not awaited: the push ends only when the confirmation page closes.
    openRoute(m_router, ProductPurchaseConfirmRoute(product->toJson(), std::move(selection), quantity),
              u"UserProductDetailPage.proceedToPurchase"_qs);
}

// ---- contact, edit ----

QCoro::Task<> UserProductDetailPage::handleContact()
{
    const auto &l = l10n::catalogue();
    const std::optional<api::Product> product = state().product;
    if (!product) {
        ErrorDisplayHelper::showErrorMessage(this, l.unableToGetSellerInfo());
        co_return;
    }
    const bool allowed = co_await m_actions.guard(ensureProductActionAuth(l.contactSeller(), product));
    if (!allowed)
        co_return;
    // Read anew instead of using m_currentUserId, which dates from the last product load. A failed
    // read does not stop the contact; it just skips the comparison with the seller.
    const auto userId = co_await m_actions.guard(attempt(m_services.preferences.getUserId()));
    if (userId && *userId && **userId == product->sellerId) {
        ErrorDisplayHelper::showErrorMessage(this, l.cannotChatWithSelf());
        co_return;
    }
    // The store is filled under the seller's id before the route opens, so the entries are there
    // when the chat starts. A product without a title leaves no product info. attemptNow() turns
    // an exception into a result, so the route is not opened after a failure.
    const auto prepared = attemptNow([&product, &l] {
        QuickMessageStore &store = QuickMessageStore::instance();
        store.setQuickMessages(product->sellerId, QuickMessages::generalQuickMessages(l));
        if (!product->title.isEmpty())
            store.setProductInfo(product->sellerId, product->id, product->title);
        return true;
    });
    if (!prepared) {
        ErrorDisplayHelper::showError(this, prepared.failure(), u"Unable to contact seller"_qs);
        co_return;
    }
    openRoute(m_router, NewChatRoute(QString::number(product->sellerId)), u"UserProductDetailPage.handleContact"_qs);
}

void UserProductDetailPage::handleEdit()
{
    // A reference is enough here, unlike in the coroutines: nothing is awaited, so the state
    // cannot change in between.
    const std::optional<api::Product> &product = state().product;
    if (!product) {
        ErrorDisplayHelper::showErrorMessage(this, l10n::catalogue().unableToGetProductId());
        return;
    }
    openRoute(m_router, SellerProductRoute(QString::number(product->id)), u"UserProductDetailPage.handleEdit"_qs);
}

// ---- creator subscription ----

QString UserProductDetailPage::formatDate(const api::WireDateTime &value)
{
    // The skeletons name the parts and the locale orders them: day, short month and year first,
    // then hours and minutes on the 24-hour clock.
    return formatDateSkeleton(value, u"yMMMd") + u' ' + formatDateSkeleton(value, u"Hm");
}

QCoro::Task<> UserProductDetailPage::loadCreatorSubscriptionExtras(api::Product product)
{
    if (!isCreatorProduct(product))
        co_return;
    // Of overlapping loads only the latest applies its answer and ends the loading state.
    m_creatorLoad.restart();
    // The earlier access and contents stay in place while the new ones load; just the error is
    // cleared.
    m_isLoadingCreatorContents = true;
    m_creatorContentError.reset();
    updateCreatorViews();
    // Asks for the first page alone, so the section gets at most 20 contents.
    api::Pageable pageable;
    pageable.page = 0;
    pageable.size = 20;
    // Both requests leave before either is awaited.
    auto accessTask = attempt(accessOf(m_services.creatorSubscriptions, product.id));
    auto contentsTask = attempt(publishedOf(m_services.creatorContents, product.id, pageable));
    const auto access = co_await m_creatorLoad.guard(std::move(accessTask));
    const auto page = co_await m_creatorLoad.guard(std::move(contentsTask));
    // The contents request decides whether anything is applied. If it fails, the access answer is
    // set aside too, the earlier values remain and the error text is set. If it succeeds without a
    // page, the list becomes empty.
    if (page) {
        // A failed access request counts as no answer.
        m_creatorAccess = access ? *access : std::nullopt;
        m_creatorContents = *page ? (*page)->content : QList<api::CreatorContentResponse>();
    } else {
        m_creatorContentError = l10n::catalogue().creatorContentLoadFailed();
        log().warning(u"Failed to load creator subscription extras: "_qs + page.describeForLog());
    }
    m_isLoadingCreatorContents = false;
    // handleCreatorSubscribe() leaves the busy state to this load after an unclear payment. It
    // ends here, before the update below, so the button changes in the same step as the rest of
    // the section.
    if (m_subscribeAwaitsAccess) {
        m_subscribeAwaitsAccess = false;
        m_isSubscribing = false;
    }
    updateCreatorViews();
    Q_EMIT creatorExtrasFinished();
}

QCoro::Task<> UserProductDetailPage::handleCreatorSubscribe()
{
    const auto &l = l10n::catalogue();
    const std::optional<api::Product> product = state().product;
    if (!product) {
        ErrorDisplayHelper::showErrorMessage(this, l.productDataIncomplete());
        co_return;
    }
    // As in handleBuy(), a known guest is sent to the login page at once instead of getting a
    // toast.
    if (product->viewerLoggedIn == false) {
        openRoute(m_router, LoginRoute(), u"UserProductDetailPage.login"_qs);
        co_return;
    }
    const bool allowed = co_await m_actions.guard(ensureProductActionAuth(l.creatorSubscriptionSubscribe(), product));
    if (!allowed)
        co_return;
    // Set only after the sign-in check, so a viewer who is turned away does not see the button go
    // busy.
    m_isSubscribing = true;
    updateActionViews();
    const auto answer = co_await m_actions.guard(attempt(subscribeTo(m_services.creatorSubscriptions, product->id)));
    if (answer) {
        // Access is granted locally from the answer, so the button changes without waiting for
        // another request. The reload launched below then fetches the contents and the server's
        // own view of the access.
        api::CreatorSubscriptionAccessResponse access;
        access.productId = product->id;
        access.hasAccess = true;
        access.validUntil = *answer ? (*answer)->validUntil : std::nullopt;
        m_creatorAccess = access;
        AppToast::success(this, access.validUntil ? l.creatorSubscriptionOpenedUntil(formatDate(*access.validUntil))
                                                  : l.creatorSubscriptionOpened());
        m_creatorLoad.launch(loadCreatorSubscriptionExtras(*product), u"UserProductDetailPage.creatorExtras"_qs);
    } else if (moneyRequestUnclear(answer.failure())) {
        // The wallet may have been charged: the viewer checks the history, and the button waits for the access
        // as the server now has it instead of standing ready to pay again.
        QPointer<AppRouter> router(&m_router);
        // This branch comes before the wallet test on purpose: a failure whose outcome is unknown
        // may mention the wallet in its text, and it must not be answered with a hint to deposit
        // and try again.
        showOutcomeUnclearDialog(this, walletOutcomeUnclearTexts(), [router] {
            if (router)
                openRoute(*router, TransactionHistoryRoute(), u"UserProductDetailPage.historyAfterUnclear"_qs);
        });
        // Set before the launch, because the load reads it when it finishes. m_isSubscribing stays
        // true past the return below, and the load clears both.
        m_subscribeAwaitsAccess = true;
        m_creatorLoad.launch(loadCreatorSubscriptionExtras(*product), u"UserProductDetailPage.accessAfterUnclear"_qs);
        co_return;
    } else if (isInsufficientWallet(answer.describeForLog())) {
        // The toast's action can be pressed after the page has closed, so it holds the router
        // weakly and nothing of the page.
        QPointer<AppRouter> router(&m_router);
        AppToast::warning(this, l.creatorSubscriptionInsufficientWallet(),
                          ToastAction{l.creatorDepositAction(), [router] {
                                          if (router)
                                              openRoute(*router, DepositRoute(), u"UserProductDetailPage.deposit"_qs);
                                      }});
    } else {
        ErrorDisplayHelper::showError(this, answer.failure(), l.creatorSubscriptionFailed());
    }
    // Reached after success, a short wallet and other failures. The unclear payment has returned
    // earlier and keeps the button busy.
    m_isSubscribing = false;
    updateActionViews();
}

QCoro::Task<> UserProductDetailPage::openCreatorContentDetail(api::CreatorContentResponse content)
{
    // Without an id there is nothing to ask the server for, so a click on such an entry has no
    // effect.
    if (!content.id)
        co_return;
    const auto &l = l10n::catalogue();
    const auto detail = co_await m_actions.guard(attempt(detailOf(m_services.creatorContents, *content.id)));
    // A failed request is answered with the toast for locked content, whatever the cause. A
    // request that succeeds without a content ends silently just below.
    if (!detail) {
        AppToast::warning(this, l.creatorContentLockedToast());
        co_return;
    }
    if (!*detail)
        co_return;
    // Refers into detail, which lives in the coroutine's frame; nothing is awaited after this, so
    // the reference holds until the labels have their texts.
    const api::CreatorContentResponse &shown = **detail;
    const AppColorScheme &scheme = kitScheme(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"creatorContentDialog"_qs);
    // The dialog is deleted when it closes, or with the page as its parent if that goes first.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Blank counts as absent: a title of spaces alone falls back to the general dialog title.
    // Summary, body and media address are trimmed in the same way.
    const QString title = shown.title.value_or(QString()).trimmed();
    dialog->setWindowTitle(title.isEmpty() ? l.creatorContentDialogTitle() : title);
    auto *column = new QVBoxLayout(dialog);
    QLabel *heading = makePlainLabel(dialog->windowTitle(), themeTextStyle(this, TextStyle::titleLarge, 700), dialog);
    heading->setObjectName(u"creatorContentDialogTitle"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *texts = new QVBoxLayout(body);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    const QString summary = shown.summary.value_or(QString()).trimmed();
    if (!summary.isEmpty()) {
        QLabel *label =
            makePlainLabel(summary, themeTextStyle(this, TextStyle::bodyMedium, 600, scheme.onSurfaceVariant), body);
        label->setObjectName(u"creatorContentDialogSummary"_qs);
        label->setWordWrap(true);
        texts->addWidget(label);
        texts->addSpacing(16);
    }
    // A content can arrive without its body; the dialog then says that it is locked instead of
    // leaving the space empty.
    const QString text = shown.body.value_or(QString()).trimmed();
    QLabel *bodyLabel = makePlainLabel(text.isEmpty() ? l.creatorContentLockedBody() : text,
                                       themeTextStyle(this, TextStyle::bodyMedium), body);
    bodyLabel->setObjectName(u"creatorContentDialogBody"_qs);
    bodyLabel->setWordWrap(true);
    texts->addWidget(bodyLabel);
    const QString media = shown.mediaUrl.value_or(QString()).trimmed();
    if (!media.isEmpty()) {
        texts->addSpacing(16);
        // Shown to copy, never opened.
        QLabel *address =
            makePlainLabel(media, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.primary), body);
        address->setObjectName(u"creatorContentDialogMedia"_qs);
        address->setWordWrap(true);
        address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        address->setOpenExternalLinks(false);
        texts->addWidget(address);
    }
    texts->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *close = makeTextButton(l.close(), dialog);
    close->setObjectName(u"creatorContentDialogClose"_qs);
    // The reject role makes the button box emit rejected, which the connection below turns into
    // QDialog::reject(), and that closes the dialog.
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->resize(520, 480);
    // open() makes the dialog modal to its window and returns at once, unlike exec(). The
    // coroutine can therefore finish, and the signal goes out while the dialog is on screen.
    dialog->open();
    Q_EMIT creatorContentDialogShown(dialog);
}

} // namespace porlu::features::product

#include "moc_user_product_detail_page.cpp"
