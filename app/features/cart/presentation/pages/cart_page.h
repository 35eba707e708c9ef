#pragma once

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"
#include "features/cart/presentation/widgets/cart_item_card.h"

#include "porlu/api/model/cart_group_by_seller.h"
#include "porlu/api/model/cart_item_response.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class DefaultApi;
class ProductsApi;
} // namespace porlu::api
namespace porlu::core {
class AppForegroundNotifier;
class AppRouter;
class DecimalAmount;
class IAuthService;
class ICartSignInPrompt;
class RefreshIndicator;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::cart {

class CartGroupRow;
class CartSelectionBar;
class GuestCartService;

struct CartPageServices {
    api::DefaultApi &cartApi;
    core::UserPreferences &preferences;
    GuestCartService &guestCart;
    core::IAuthService *auth = nullptr;                // none: no badge refresh after a change
    core::AppForegroundNotifier *foreground = nullptr; // none: no reload on a return to the foreground
    core::ICartSignInPrompt *signInPrompt = nullptr;   // none: a plain warning toast
    // Where guest lines priced in another currency find the listing's USDT price; none: they stay so.
    const api::ProductsApi *products = nullptr;
};

// "/cart": the server cart grouped by store when a sign-in token is stored, else the guest cart on this
// device. Quantities change and lines go at once and come back when the change fails; selection mode
// selects lines one by one, per store or all at once, shows the selection's subtotal and what blocks its
// checkout; "Checkout" hands one store's lines to the checkout page.
class CartPage : public QWidget
{
    Q_OBJECT

public:
    CartPage(core::AppRouter &router, CartPageServices services, QWidget *parent = nullptr);
    ~CartPage() override;

    // State, for the page's sections and tests.
    const QList<api::CartItemResponse> &items() const { return m_items; }
    const QList<api::CartGroupBySeller> &groups() const { return m_groups; }
    const QList<qint64> &selectedIds() const { return m_selected; }
    bool isSelectAll() const { return m_selectAll; }
    bool isSelectionMode() const { return m_selectionMode; }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    bool isUpdating() const { return m_updating; }
    bool isRemoving() const { return m_removing; }
    bool isGuest() const { return m_guest; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    // What the page shows: the placeholder (loading), the error, the empty cart or the list (content).
    const core::PageLoad &load() const { return m_load; }
    bool isLoadRunning() const { return m_runningLoad.has_value(); }
    // How many loads have ended, in any way.
    int finishedLoads() const { return m_finishedLoads; }

    // The shown parts.
    QToolButton *backButton() const { return m_back; }
    QToolButton *selectionModeButton() const { return m_selectionButton; }
    QScrollArea *itemsList() const { return m_list; }
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }
    QList<CartGroupRow *> groupRows() const { return m_rows; }
    CartItemCard *card(qint64 itemId) const { return m_cards.value(itemId); }
    // Null until selection mode first opens.
    CartSelectionBar *selectionBar() const { return m_bar; }
    QWidget *listFooter() const { return m_footer; }

    QList<api::CartItemResponse> selectedCartItems() const;
    core::DecimalAmount selectedTotalAmount() const;
    QString currency() const;

    QCoro::Task<> loadCartItems(bool refresh = false);
    void toggleSelectionMode();
    void toggleItemSelection(qint64 itemId);
    void toggleGroupSelection(const api::CartGroupBySeller &group);
    void toggleSelectAll();
    void checkoutItems(const QList<api::CartItemResponse> &items);
    void checkoutSelectedItems();
    QCoro::Task<> handleQuantityChange(qint64 itemId, qint64 quantity);
    QCoro::Task<> handleRemoveItem(qint64 itemId);
    QCoro::Task<> handleRemoveSelectedItems();

    static QString cartItemStoreKey(const api::CartItemResponse &item);
    static bool itemsBelongToSingleStore(const QList<api::CartItemResponse> &items);
    static QString cartGroupTitle(const api::CartGroupBySeller &group);
    static std::optional<QString> groupCheckoutWarning(const api::CartGroupBySeller &group);
    std::optional<QString> firstGroupCheckoutWarning(const QList<api::CartItemResponse> &items) const;
    std::optional<QString> selectedItemsCrossStoreWarning() const;
    // "cartSellerGroup_" and "checkoutSellerGroup_" end with this.
    static QString groupKey(const api::CartGroupBySeller &group);

    // How long a load runs before its skeleton shows: a quicker answer replaces the bare frame directly.
    static constexpr int kSkeletonDelayMs = 180;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Whether the load failed (for whoever waited for it).
    QCoro::Task<bool> runLoad(bool refresh);
    QCoro::Task<bool> hasAuthToken();
    QCoro::Task<> updateQuantity(qint64 itemId, qint64 quantity);
    QCoro::Task<> removeItem(qint64 itemId);
    QCoro::Task<> removeSelectedItems();
    void refreshCartBadgeCount();
    void applyCartItems(QList<api::CartItemResponse> items);
    void startFirstLoad();
    void onReturnedToForeground();
    void closePage();
    void recomputeSelectAll();

    void render();
    void showBody(core::LoadState shown);
    void showSkeleton();
    void revealBody();
    QWidget *buildErrorPanel();
    QWidget *buildEmptyPanel();
    QWidget *buildList();
    void renderList();
    QWidget *buildFooter();
    void renderSelectionBar();

    core::AppRouter &m_router;
    CartPageServices m_services;

    QList<api::CartItemResponse> m_items;
    QList<api::CartGroupBySeller> m_groups;
    QList<qint64> m_selected; // in the order of selection
    bool m_selectAll = false;
    bool m_selectionMode = false;
    bool m_loading = false;
    std::optional<QString> m_loadError;
    bool m_hasMore = true;
    bool m_updating = false;
    bool m_removing = false;
    bool m_guest = false;
    bool m_firstLoadStarted = false;
    bool m_firstLoadEnded = false;
    std::optional<core::Completer<bool>> m_runningLoad;
    // Restarted by every list a load puts in place, so a failed change never puts back an older list. A change
    // runs to its end when the page closes, so it asks isCurrent() instead of awaiting through the scope.
    core::CoroutineScope m_lines;
    // The loads await through it, so a closed page is never touched by a late answer.
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    int m_finishedLoads = 0;

    QVBoxLayout *m_layout = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_selectionButton = nullptr;
    std::optional<core::LoadState> m_builtBody; // none before the first render
    QString m_shownError;
    QWidget *m_body = nullptr;
    // The body the new one replaces, shown until the new one shows a turn later.
    QPointer<QWidget> m_leaving;
    QTimer *m_skeletonDelay = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    QScrollArea *m_list = nullptr;
    // Holds the store rows and the footer; hidden while they are rebuilt so the list is laid out once.
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<CartGroupRow *> m_rows;
    QHash<qint64, CartItemCard *> m_cards;
    QWidget *m_footer = nullptr;
    QVBoxLayout *m_footerHolder = nullptr;
    CartSelectionBar *m_bar = nullptr;
};

} // namespace porlu::features::cart
