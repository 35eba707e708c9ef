#pragma once

#include "features/seller/presentation/products/product_management_controller.h"
#include "features/seller/presentation/products/seller_product_rows.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/product.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace porlu::api {
class ProductsApi;
class StoresApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class KitClock;
class KitTimer;
class LazyListView;
class Logger;
class SseService;
class VirtualMasonryGrid;
} // namespace porlu::core

namespace porlu::features::seller {

struct SellerProductManagementServices {
    api::StoresApi &stores;
    api::ProductsApi &products;
    core::AppRouter &router;
    core::SseService *events = nullptr; // none: no live reloads
    core::KitClock *clock = nullptr;    // none: the system clock
};

// The seller's product catalogue, the products tab of the seller workspace: five status tabs over one list,
// the search (500 ms after the last keystroke), cards or rows, selection with bulk publishing, the single
// product's actions, the roads to creation, import, the AI import setup and creator contents, and reloads on
// the live product events. Its state is the controller's; the page holds the view mode, the selection and the
// narrow bar's modes.
class SellerProductManagementPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSearchDebounceMs = 500;
    static constexpr int kWideBarWidth = 600;
    static constexpr int kLoadMoreDistance = 600;
    // After a failed next page, the seller's next scroll, pull or Reload asks again at most this often.
    static constexpr int kNextPageRetryMs = 1000;
    // How many turns of the event loop a burst of live events may go on before its reload goes out anyway.
    static constexpr int kLiveBurstTurns = 50;

    static const QStringList &productEventTypes();

    explicit SellerProductManagementPage(SellerProductManagementServices services, QWidget *parent = nullptr);
    ~SellerProductManagementPage() override;

    ProductManagementController &controller() { return *m_controller; }
    const ProductManagementController &controller() const { return *m_controller; }
    QTabBar *tabBar() const { return m_tabBar; }
    QLineEdit *searchField() const { return m_search; }
    SellerProductViewMode viewMode() const { return m_viewMode; }
    void setViewMode(SellerProductViewMode mode);
    const QSet<qint64> &selectedProductIds() const { return m_selectedProductIds; }
    bool isBulkMode() const { return m_bulkMode; }
    bool isSearchExpanded() const { return m_searchExpanded; }
    bool showsWideBar() const;
    // What the list area shows; its history for tests.
    const core::PageLoad &shown() const { return m_shown; }
    // The scrolling list of products (the card grid's or the rows'), null while none is shown.
    core::LazyListView *listView() const { return m_list; }
    core::VirtualMasonryGrid *cardGrid() const { return m_grid; }
    bool isNextPageHeld() const { return m_nextPageFailed; }

    // Selects every loaded product, or clears them when all are selected.
    void toggleVisibleSelection();
    void clearSelection();
    void setProductSelected(qint64 id, bool selected);
    // Puts the selected products on or off sale one at a time; completes when the run has ended.
    QCoro::Task<> bulkUpdateStatus(api::ProductUpdateParamStatusEnum target);
    // The options sheet of one product; completes when it closed and its action started.
    QCoro::Task<> openOptions(api::Product product);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildCommandSection();
    QToolButton *iconButton(const QString &icon, const QString &tooltip, const QString &name);
    void arrangeCommandBar();
    void refreshCommandBar();
    void refreshList();
    // The list follows the controller from the event loop: a click's own row is never deleted under it.
    void scheduleRefresh();
    void showView(QWidget *view, core::LoadState state);
    void buildContent();
    QWidget *buildItem(int index);
    QWidget *buildEnd();
    void onListScrolled(int offset, int maxOffset);
    void followWindowWidth();
    void searchTextEdited();
    void searchPaused();
    void clearSearch();
    void selectTab(int index);
    void eventArrived(const QString &type, const api::Json &payload);
    // Reloads for the events so far once their burst ends; a reload still waiting takes them, one already sent
    // brings one more after it.
    void startLiveReload();
    // One reload and one notice per kind for a burst of live events (a batch import announces each product);
    // events that arrive while it loads bring one more reload after it.
    QCoro::Task<> reloadForLiveEvents();
    // The reload after a change the seller made here: it also takes the change's own events, those that came
    // while the change was on its way and those of the next turns.
    QCoro::Task<> reloadAfterOwnChange();
    QCoro::Task<> openNewProduct();
    void showLiveEventNotice(const QString &type);
    void startLoad(bool refresh, const QString &context);
    void requestNextPage(bool bySeller);
    QCoro::Task<> loadNextPage();
    QCoro::Task<> toggleStatus(api::Product product);
    QCoro::Task<> copyProduct(api::Product product);
    QCoro::Task<> editProduct(qint64 id);
    QCoro::Task<> pullRefresh();
    void openProduct(qint64 id);
    void createProduct();
    void openImport();
    void retranslate();
    QList<api::Product> selectedProducts() const;
    std::optional<api::Product> productOf(qint64 id) const;

    SellerProductManagementServices m_services;
    core::Logger &m_logger;
    ProductManagementController *m_controller = nullptr;
    SellerProductViewMode m_viewMode = SellerProductViewMode::cards;
    QSet<qint64> m_selectedProductIds;
    bool m_initialized = false;
    bool m_bulkMode = false;
    bool m_searchExpanded = false;
    // A next page failed: only the seller's next scroll, pull or Reload asks again.
    bool m_nextPageFailed = false;
    bool m_bulkRunning = false;
    bool m_refreshPending = false;
    std::vector<core::EventSubscription> m_subscriptions;

    QTabBar *m_tabBar = nullptr;
    QWidget *m_commandSection = nullptr;
    QWidget *m_wideBar = nullptr;
    QWidget *m_narrowBar = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    QWidget *m_viewSwitch = nullptr;
    QToolButton *m_cardsButton = nullptr;
    QToolButton *m_listButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_selectVisibleButton = nullptr;
    QPushButton *m_bulkOnButton = nullptr;
    QPushButton *m_bulkOffButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QWidget *m_narrowSearchRow = nullptr;
    QWidget *m_narrowTools = nullptr;
    QToolButton *m_searchToggle = nullptr;
    QToolButton *m_narrowImport = nullptr;
    QPushButton *m_bulkManageButton = nullptr;
    QWidget *m_bulkTools = nullptr;
    QLabel *m_bulkCount = nullptr;
    QPushButton *m_bulkCancel = nullptr;
    QPushButton *m_narrowOnSale = nullptr;
    QPushButton *m_narrowOffSale = nullptr;
    QToolButton *m_narrowSelectVisible = nullptr;
    bool m_wideShown = true;

    QWidget *m_content = nullptr;
    QPointer<QWidget> m_view;
    core::LazyListView *m_list = nullptr;
    core::VirtualMasonryGrid *m_grid = nullptr;
    // What the shown list was built for: a change of any of these builds it anew.
    enum class ItemKind {
        none,
        cards,
        rows,
        bulkRows,
    };
    ItemKind m_itemKind = ItemKind::none;
    QList<api::Product> m_shownProducts;
    QSet<qint64> m_shownSelection;
    bool m_nearEnd = false;
    bool m_endRequestPending = false;

    core::KitTimer *m_searchDebounce = nullptr;
    core::KitTimer *m_retryGate = nullptr;
    QStringList m_liveEventTypes; // of the burst not yet reloaded for, in their order
    bool m_liveReloading = false;
    bool m_liveReloadAgain = false;
    bool m_liveEventSinceTurn = false;
    bool m_liveReloadWaiting = false;
    // Events that came while the list was out of sight: one reload when it shows again.
    bool m_liveReloadWhenShown = false;
    // Events that came while a change of the seller's own was on its way: its reload takes them.
    bool m_liveReloadAfterChange = false;
    // While a product page opened from here is on top: its return reloads the list.
    bool m_editing = false;
    core::PageLoad m_shown;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::seller
