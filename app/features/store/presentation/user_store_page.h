#pragma once

#include "core/async/coroutine_scope.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/ui_kit/kit_services.h"

#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class DefaultApi;
class ProductsApi;
class StoresApi;
} // namespace porlu::api
namespace porlu::core {
class AppRouter;
class IProductQuickActions;
class IStorePurchaseViews;
class ITokenManager;
class StoreShareButton;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::store {

class CollapsingHeaderScrollArea;
class SellerPostsList;
class SliverTabDelegate;
class StoreCategoriesTab;
class StoreFlexibleSpace;
class StoreProductsTab;
class StoreStatsCard;
class UserStoreSkeleton;
class UserStoreViewModel;

struct UserStorePageServices {
    api::StoresApi &stores;
    api::ProductsApi &products;
    api::DefaultApi &posts;
    core::UserPreferences &preferences;
    core::ITokenManager *tokens = nullptr;              // none: the stored token decides
    core::IStorePurchaseViews *purchaseViews = nullptr; // none: no SKU picker sheet, plain sign-in toasts
    core::KitServices kit;                              // the share button's services
    // The cards' quick add, asked for at the first add; empty: every quick add fails with its error.
    std::function<const core::IProductQuickActions *()> quickActions;
};

// What the SKU picker sheet of a quick add gives back: always one unit, and a copy of the choice.
struct QuickAddSkuSelection {
    int quantity = 1;
    core::ProductSelection selectedSku;
};

// "/store/:sellerId": one seller's store for a buyer: the collapsing header with cover, logo, name and
// status, the figures card, and the products, categories and posts tabs; contact needs a sign-in. Back
// leads where the store was opened from ("from": "seller" or "product"), and the program's back action is
// intercepted for those origins and for one's own store.
class UserStorePage : public QWidget
{
    Q_OBJECT

public:
    // `stackEntryId`: the router entry that shows the page, whose back action the page may intercept.
    UserStorePage(core::AppRouter &router, qint64 sellerId, std::optional<QString> origin,
                  UserStorePageServices services, std::optional<quint64> stackEntryId = std::nullopt,
                  QWidget *parent = nullptr);
    ~UserStorePage() override;

    qint64 sellerId() const { return m_sellerId; }
    const std::optional<QString> &origin() const { return m_origin; }
    UserStoreViewModel &viewModel() const { return *m_vm; }
    // Whether the program's back action runs the page's own back rules instead of a plain pop.
    bool interceptsBack() const;
    // Whether the seller workspace lies below this page: the own store leads back there only from inside it.
    bool openedFromSellerWorkspace() const;
    const QSet<qint64> &quickAddingIds() const { return m_quickAddingProductIds; }

    QWidget *currentView() const { return m_view; }
    UserStoreSkeleton *skeleton() const;
    QWidget *errorPanel() const;
    CollapsingHeaderScrollArea *scrollArea() const { return m_scroll; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *contactButton() const { return m_contact; }
    core::StoreShareButton *shareButton() const { return m_share; }
    StoreFlexibleSpace *flexibleSpace() const { return m_flexible; }
    StoreStatsCard *statsCard() const { return m_stats; }
    QTabBar *tabBar() const { return m_tabBar; }
    StoreProductsTab *productsTab() const { return m_productsTab; }
    StoreCategoriesTab *categoriesTab() const { return m_categoriesTab; }
    SellerPostsList *postsList() const { return m_posts; }

    QCoro::Task<> handleBackNavigation();
    QCoro::Task<> contactSeller();
    // True when a token is at hand; otherwise shows the sign-in prompt naming the action.
    QCoro::Task<bool> ensureStoreActionAuth(QString actionLabel);
    QCoro::Task<std::optional<QString>> getValidActionToken();
    void navigateToProduct(qint64 productId);
    QCoro::Task<> handleQuickAddToCart(api::Product product);
    QCoro::Task<> quickAddToCart(api::Product product, std::optional<core::ProductSelection> selectedSku = {});
    QCoro::Task<std::optional<QuickAddSkuSelection>> showQuickAddSkuSheet(api::Product product);
    void showQuickAddUnavailable();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followWindowWidth();
    void onStoreStateChanged();
    void onProductsChanged();
    void onIdentityChanged();
    void onCategorySelected();
    void showView(QWidget *view);
    void resetParts();
    QWidget *buildLoaded();
    QWidget *buildErrorPanel();
    QWidget *buildTabs();
    void ensurePostsList();
    void showTab(int index);
    void onBodyRoomChanged(int height);
    void updateProductsTab();
    void updateBackInterception();
    void showSignInPrompt(const QString &actionLabel);
    const core::IProductQuickActions *quickActions() const;

    core::AppRouter &m_router;
    qint64 m_sellerId;
    std::optional<QString> m_origin;
    UserStorePageServices m_services;
    std::optional<quint64> m_stackEntryId;
    UserStoreViewModel *m_vm;
    QSet<qint64> m_quickAddingProductIds;
    // Quick adds and the contact check end with the page.
    core::CoroutineScope m_actions;
    bool m_interceptsBack = false;

    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
    CollapsingHeaderScrollArea *m_scroll = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_contact = nullptr;
    core::StoreShareButton *m_share = nullptr;
    StoreFlexibleSpace *m_flexible = nullptr;
    StoreStatsCard *m_stats = nullptr;
    QTabBar *m_tabBar = nullptr;
    SliverTabDelegate *m_tabHeader = nullptr;
    QWidget *m_tabs = nullptr;
    StoreProductsTab *m_productsTab = nullptr;
    StoreCategoriesTab *m_categoriesTab = nullptr;
    QWidget *m_postsHolder = nullptr;
    SellerPostsList *m_posts = nullptr;
};

} // namespace porlu::features::store
