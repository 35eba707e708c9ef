#pragma once

#include "core/async/coroutine_scope.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/page_load.h"
#include "features/product/presentation/pages/product_detail/product_action_panels.h"
#include "features/product/presentation/state/product_detail_state.h"
#include "features/product/presentation/widgets/product_bottom_action_bar.h"

#include "porlu/api/model/creator_content_response.h"
#include "porlu/api/model/creator_subscription_access_response.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class CreatorContentControllerApi;
class CreatorSubscriptionControllerApi;
class DefaultApi;
class ProductBoardApi;
class ProductsApi;
} // namespace porlu::api
namespace porlu::core {
class AddToCartAnimation;
class AppRouter;
class FavoriteService;
class IAuthService;
class IProductRecommendationService;
class ITokenManager;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::product {

class ProductBoardSection;
class ProductImagesWidget;

struct UserProductDetailPageServices {
    api::ProductsApi &products;
    core::UserPreferences &preferences;
    core::FavoriteService &favorites;
    core::IProductRecommendationService &recommendations; // the "you may also like" row
    core::ITokenManager *tokens = nullptr;                // none: the stored token decides
    core::KitServices kit;                                // the cart and share buttons' services
    // The buying actions and the creator extras; a missing one fails its action with a clear error.
    api::DefaultApi *cartApi = nullptr;
    core::IAuthService *auth = nullptr;
    api::CreatorSubscriptionControllerApi *creatorSubscriptions = nullptr;
    api::CreatorContentControllerApi *creatorContents = nullptr;
    // The board's endpoint class, asked for when the board is first shown.
    std::function<api::ProductBoardApi *()> boardApi;
};

// "/products/:productId": one product for a buyer or a guest. It loads after its first paint into a record
// of its own; shows the loading, failure, not-found or product screen, the latter narrow below a window
// width of 900 and wide (at most 1180, gallery and summary 6 : 5) from it; keeps the favourite on the
// device; and asks for the discussion board and the recommendations only once they come within 480 pixels
// of the window.
class UserProductDetailPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 900;
    static constexpr int kMaxWidth = 1180;
    static constexpr int kLookAhead = 480;
    static constexpr int kRecommendationLimit = 8;

    UserProductDetailPage(core::AppRouter &router, qint64 productId, std::optional<bool> isFromSellerManagement,
                          UserProductDetailPageServices services, QWidget *parent = nullptr);
    ~UserProductDetailPage() override;

    qint64 productId() const { return m_productId; }
    bool isFromSellerManagement() const { return m_isFromSellerManagement; }
    ProductDetailNotifier &notifier() const { return *m_notifier; }
    const ProductDetailState &state() const { return m_notifier->state(); }

    // What the screens show, for the layouts and their tests.
    QWidget *currentScreen() const { return m_screen; }
    QScrollArea *scrollArea() const { return m_scroll; }
    bool usesWideLayout() const { return m_wideShown; }
    ProductImagesWidget *gallery() const { return m_gallery; }
    QToolButton *favoriteButton() const { return m_favoriteButton; }
    QWidget *cartButton() const { return m_cartButtonKey; }
    core::AddToCartAnimation *addToCartAnimation() const { return m_addToCartAnimationKey; }
    QWidget *boardAnchor() const;
    ProductBoardSection *boardSection() const;
    QWidget *recommendationAnchor() const { return m_recommendationAnchorKey; }
    QWidget *recommendationSection() const;
    bool boardSectionRequested() const { return m_boardSectionRequested; }
    bool recommendationsRequested() const { return m_recommendationsRequested; }
    const QList<api::Product> &recommendedProducts() const { return m_recommendedProducts; }
    // How many loads have ended (applied or failed), favourite state included.
    int finishedLoads() const { return m_finishedLoads; }
    // Loading, the product (content), error, or notFound when the server has no such product.
    const core::PageLoad &load() const { return m_load; }

    QCoro::Task<> loadProduct();
    QCoro::Task<> loadFavoriteState(api::Product product);
    QCoro::Task<> toggleFavorite();
    QCoro::Task<bool> ensureProductActionAuth(QString actionLabel, std::optional<api::Product> product);
    QCoro::Task<std::optional<QString>> getValidActionToken();
    void maybeRequestDeferredSections();
    bool isSectionNearViewport(const QWidget *section) const;
    QCoro::Task<> loadDetailRecommendations(qint64 productId);
    void openRecommendedProduct(const api::Product &product);
    void handleBackNavigation();
    static QString formatPrice(const api::Number &amount);

    // The buying actions: one unit to the cart, buy now through the purchase overlay, contact, edit.
    QCoro::Task<> handleAddToCart();
    QCoro::Task<> addToCart(core::ProductSelection selection);
    void triggerAddToCartAnimation();
    QCoro::Task<> handleBuy();
    void showPurchaseConfirmDialog();
    QWidget *buildPurchaseOverlayContent(const api::Product &product, const core::ProductSelection &selection);
    QCoro::Task<> proceedToPurchase(int quantity, core::ProductSelection selection);
    QCoro::Task<> handleContact();
    void handleEdit();
    core::BottomSheetOverlay *purchaseOverlay() const { return m_purchaseOverlayEntry; }

    // A creator subscription's access, its published contents, subscribing and one content's dialog.
    QCoro::Task<> loadCreatorSubscriptionExtras(api::Product product);
    QCoro::Task<> handleCreatorSubscribe();
    QCoro::Task<> openCreatorContentDetail(api::CreatorContentResponse content);
    // "yMMMd" then "Hm" in the catalogue's locale, on the Gregorian calendar.
    static QString formatDate(const api::WireDateTime &value);
    const std::optional<api::CreatorSubscriptionAccessResponse> &creatorAccess() const { return m_creatorAccess; }
    const QList<api::CreatorContentResponse> &creatorContents() const { return m_creatorContents; }
    bool isLoadingCreatorContents() const { return m_isLoadingCreatorContents; }
    const std::optional<QString> &creatorContentError() const { return m_creatorContentError; }
    bool isSubscribing() const { return m_isSubscribing; }
    bool canContactSeller() const;
    ProductBottomActionBar *bottomActionBar() const { return m_bottomBar; }
    DesktopProductActionPanel *desktopActionPanel() const { return m_desktopPanel; }
    CreatorContentPreviewSection *creatorContentSection() const { return m_creatorSection; }
    bool usesDesktopDetailLayout() const;

Q_SIGNALS:
    // A load ended (applied or failed); for tests and the deferred sections.
    void productLoadFinished();
    // A creator extras load applied its answer or its failure.
    void creatorExtrasFinished();
    // A content's dialog is shown (for tests: it waits until it closes).
    void creatorContentDialogShown(QWidget *dialog);
    void recommendationsShown();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void showScreen(QWidget *screen);
    QWidget *buildLoadingScreen();
    QWidget *buildErrorScreen();
    QWidget *buildProductNotFoundScreen();
    QWidget *buildProductDetailScreen(const api::Product &product);
    QWidget *buildMobileProductDetailScreen(const api::Product &product);
    QWidget *buildDesktopProductDetailScreen(const api::Product &product);
    QWidget *buildImageSection(const api::Product &product);
    QWidget *buildImageActionButton(const QString &icon, const QString &key, const QString &label, QColor colour);
    QWidget *buildBackButton();
    QWidget *buildCreatorContentSection(const api::Product &product);
    QWidget *buildBottomActionBar(const api::Product &product);
    QWidget *buildDesktopActionPanel(const api::Product &product);
    QWidget *buildMobileInlineActionPanel();
    ProductActionInputs actionInputs(const api::Product &product);
    void updateActionViews();
    void updateCreatorViews();
    QCoro::Task<> confirmPurchase(int quantity, core::ProductSelection selection);
    QWidget *makeScrollArea(QWidget *content, const QString &key);
    QWidget *makeSentinel();
    QWidget *placeBoard(bool wide, const api::Product &product);
    void showRecommendations();
    void onStateChanged();
    void updateFavoriteButton();
    void scheduleDeferredCheck();

    core::AppRouter &m_router;
    qint64 m_productId;
    bool m_isFromSellerManagement;
    UserProductDetailPageServices m_services;
    std::shared_ptr<ProductDetailNotifier> m_notifier;

    std::optional<qint64> m_currentUserId;
    std::optional<qint64> m_recommendationProductId;
    bool m_isLoadingRecommendations = false;
    QList<api::Product> m_recommendedProducts;
    bool m_boardSectionRequested = false;
    bool m_recommendationsRequested = false;
    // The product with its favourite state; the creator extras load on their own.
    core::PageLoad m_load;
    core::CoroutineScope m_creatorLoad;
    // The page's own steps (actions, recommendations) end with it.
    core::CoroutineScope m_actions;
    bool m_loadScheduled = false;
    int m_finishedLoads = 0;

    QVBoxLayout *m_layout;
    QWidget *m_screen = nullptr;
    QScrollArea *m_scroll = nullptr;
    bool m_wideShown = false;
    ProductImagesWidget *m_gallery = nullptr;
    QToolButton *m_favoriteButton = nullptr;
    QPointer<QWidget> m_cartButtonKey;
    QPointer<core::AddToCartAnimation> m_addToCartAnimationKey;
    QPointer<QWidget> m_mobileBoardKey;
    QPointer<QWidget> m_desktopBoardKey;
    // One board a layout, kept while the page lives so its state survives rebuilds.
    QPointer<ProductBoardSection> m_mobileBoard;
    QPointer<ProductBoardSection> m_desktopBoard;
    QPointer<QWidget> m_recommendationAnchorKey;
    QPointer<QWidget> m_recommendationSlot;
    QPointer<QWidget> m_watchedWindow;
    std::optional<bool> m_shownFavorite;

    std::optional<api::CreatorSubscriptionAccessResponse> m_creatorAccess;
    QList<api::CreatorContentResponse> m_creatorContents;
    bool m_isLoadingCreatorContents = false;
    std::optional<QString> m_creatorContentError;
    bool m_isSubscribing = false;
    // After a subscription whose outcome is open, the button stays busy until the access is read again.
    bool m_subscribeAwaitsAccess = false;
    QPointer<core::BottomSheetOverlay> m_purchaseOverlayEntry;
    QPointer<ProductBottomActionBar> m_bottomBar;
    QPointer<DesktopProductActionPanel> m_desktopPanel;
    QPointer<CreatorContentPreviewSection> m_creatorSection;
};

} // namespace porlu::features::product
