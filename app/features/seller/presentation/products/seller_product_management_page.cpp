/*
 * Runs the seller's product list screen. Tabs and a delayed search set the filter on a
 * ProductManagementController, whose changed signal updates the command bar at once and the list
 * one event loop turn later. refreshList() then picks a loading, error, empty or content view, and
 * the item widgets call back into the page, which starts coroutines through m_actions. Live server
 * events are gathered into shared reloads and wait while the page is hidden or a product page is
 * open for editing. The selection is a set of ids kept apart from the loaded products.
 */
#include "features/seller/presentation/products/seller_product_management_page.h"

#include "features/seller/domain/seller_product_list_rules.h"
#include "features/seller/presentation/products/product_card.h"
#include "features/seller/presentation/products/product_options_sheet.h"

#include "core/async/attempt.h"
#include "core/async/next_turn.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "core/utils/responsive_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kProductListContentWidth = 920;
constexpr int kProductCardMinWidth = 260;
constexpr int kProductCardColumnsMax = 4;
const QString kCreatorContentsTooltip = QStringLiteral("創作者內容管理");

// `content` centred in its row, at most as wide as the seller's lists.
QWidget *productListShell(QWidget *content)
{
    auto *row = new QWidget;
    row->setObjectName(content->objectName() + u"Shell"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    // No alignment flag is given below: a box layout centres an item whose maximum width is
    // smaller than its cell, while a flag would shrink the item to its size hint.
    content->setMaximumWidth(kProductListContentWidth);
    layout->addWidget(content, 1);
    return row;
}

// n cards need n * 260 plus n - 1 gaps of 12, within the width less 32 for the margins; adding one
// gap to both sides turns that into a plain division. Two columns start at 564, as (564 - 20) /
// 272 is 2, and three at 836. A width of 200 gives 0, raised to 1, and 1500 gives 5, cut to 4.
int productCardColumnsFor(int width)
{
    return qBound(1, (width - 32 + 12) / (kProductCardMinWidth + 12), kProductCardColumnsMax);
}

// The order has to follow sellerProductTabs(), because selectTab() uses the same index to find the
// filter. An index above 3 gets the text of the deleted tab.
QString productListTabText(int index)
{
    const auto &l = l10n::catalogue();
    switch (index) {
    case 0: return l.all();
    case 1: return l.onSale();
    case 2: return l.offSale();
    case 3: return l.soldOut();
    default: return l.deleted();
    }
}

} // namespace

// The constructor subscribes to each type listed here, and showLiveEventNotice() has a branch for
// each. A type added here without a branch there would reload the list but show no notice.
const QStringList &SellerProductManagementPage::productEventTypes()
{
    static const QStringList types = {
        u"PRODUCT_CREATED"_qs, u"PRODUCT_UPDATED"_qs,       u"PRODUCT_STATUS_CHANGED"_qs,
        u"PRODUCT_DELETED"_qs, u"PRODUCT_IMAGE_UPDATED"_qs, u"PRODUCT_STOCK_CHANGED"_qs,
    };
    return types;
}

// The order of the steps matters. The controller and the timers come first, since
// buildCommandSection() ends in refreshCommandBar(), which reads the controller, and the tab bar
// exists only after buildAppBar(). No products are asked for here; the first load waits until the
// page is shown.
SellerProductManagementPage::SellerProductManagementPage(SellerProductManagementServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_logger(LoggerConfig::getLogger(u"SellerProductManagementPage"_qs))
    , m_shown(LoadState::loading)
{
    setObjectName(u"sellerProductManagementPage"_qs);
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(surface);
    m_controller = new ProductManagementController(m_services.stores, m_services.products, this);
    // Sends the reload after a change of the seller's own through the same path as the live
    // reloads, so that the two can share one request.
    m_controller->setReloadAfterChange([this] { return reloadAfterOwnChange(); });
    KitClock &clock = m_services.clock ? *m_services.clock : KitClock::system();
    m_searchDebounce = clock.createTimer(this);
    connect(m_searchDebounce, &KitTimer::timeout, this, &SellerProductManagementPage::searchPaused);
    // This timer has no handler. It only marks a span of time, and requestNextPage() asks whether
    // it is still running.
    m_retryGate = clock.createTimer(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());
    column->addWidget(buildCommandSection());
    m_content = new QWidget;
    m_content->setObjectName(u"sellerProductListArea"_qs);
    auto *area = new QVBoxLayout(m_content);
    area->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content, 1);

    // The bar is cheap to update and follows at once. The list waits for the next turn, so that
    // several signals in a row lead to one pass over it.
    connect(m_controller, &ProductManagementController::changed, this, [this] {
        refreshCommandBar();
        scheduleRefresh();
    });
    // Connected only after the tabs were added: a QTabBar reports its first tab as the new current
    // one, which would otherwise set a filter during construction.
    connect(m_tabBar, &QTabBar::currentChanged, this, &SellerProductManagementPage::selectTab);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &SellerProductManagementPage::retranslate);

    // The ended session's list asks nothing more: no search, page, retry or live reload goes out without a
    // token.
    onSessionEnded(this, [this] {
        m_searchDebounce->stop();
        m_retryGate->stop();
        m_subscriptions.clear();
        m_actions.restart();
        m_controller->stop();
    });
    // Without an event service the page still works, but the list then changes only through the
    // seller's own actions and reloads.
    if (m_services.events) {
        for (const QString &type : productEventTypes()) {
            // The handler receives only the payload, so it carries its own copy of the type.
            m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
                [this, type](const api::Json &payload) { eventArrived(type, payload); }, {}, this));
        }
    }
    // Fills in the tab texts and the search placeholder, which the build methods left empty.
    retranslate();
    showView(new SellerProductLoadingList(m_viewMode), LoadState::loading);
}

// Ends the event handlers and the pending search first, so that neither calls into the page while
// it is being taken down.
SellerProductManagementPage::~SellerProductManagementPage()
{
    m_subscriptions.clear();
    m_searchDebounce->stop();
}

// Makes an icon button without a parent; the caller gives it one by placing it in a layout. The
// object returned is a PaintedToolButton, which refreshCommandBar() counts on when it casts.
QToolButton *SellerProductManagementPage::iconButton(const QString &icon, const QString &tooltip, const QString &name)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *button = new PaintedToolButton;
    button->setObjectName(name);
    // A QIcon cannot be asked for its symbol's name. refreshCommandBar() reads this property to
    // draw the same symbol in another colour.
    button->setProperty("iconName", icon);
    button->setIcon(kitIcon(icon, scheme.onSurface, 22));
    button->setIconSize(QSize(22, 22));
    button->setBox(QColor(), QColor(), -1);
    button->setHoverFill(withOpacity(scheme.onSurface, 0.08));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    return button;
}

// Creates m_tabBar along with the bar, so this has to run before anything touches the tabs. The
// left margin of 4 and two buttons of 40 take 84 of the 88 pixels given as leadingWidth.
QWidget *SellerProductManagementPage::buildAppBar()
{
    const auto &l = l10n::catalogue();
    auto *leading = new QWidget;
    auto *row = new QHBoxLayout(leading);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(0);
    QToolButton *creator =
        iconButton(u"video_library"_qs, kCreatorContentsTooltip, u"sellerProductCreatorContentsButton"_qs);
    connect(creator, &QToolButton::clicked, this, [this] {
        openRoute(m_services.router, u"/seller/creator-contents"_qs, u"SellerProductManagementPage.creatorContents"_qs);
    });
    QToolButton *ai =
        iconButton(u"auto_awesome"_qs, l.aiProductImportMcpOpenSetupTooltip(), u"sellerProductAiImportButton"_qs);
    connect(ai, &QToolButton::clicked, this, [this] {
        openRoute(m_services.router, AiProductImportSetupRoute(), u"SellerProductManagementPage.aiImport"_qs);
    });
    row->addWidget(creator);
    row->addWidget(ai);

    QToolButton *add = iconButton(u"add"_qs, l.addProduct(), u"sellerProductAddButton"_qs);
    connect(add, &QToolButton::clicked, this, &SellerProductManagementPage::createProduct);
    QToolButton *reload = iconButton(u"refresh"_qs, l.reload(), u"sellerProductReloadButton"_qs);
    connect(reload, &QToolButton::clicked, this, [this] { startLoad(true, u"SellerProductManagementPage.reload"_qs); });

    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"sellerProductTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    // Only the number of tabs is fixed here. retranslate() sets their texts, now and after each
    // change of language.
    for (int i = 0; i < kSellerProductTabCount; ++i)
        m_tabBar->addTab(QString());
    QWidget *bar = AppBarBase::build(this, AppBarOptions{
                                               .titles = l.productManagement(),
                                               .leading = leading,
                                               .leadingWidth = 88,
                                               .actions = {add, reload},
                                               .bottom = m_tabBar,
                                           });
    bar->setObjectName(u"sellerProductAppBar"_qs);
    return bar;
}

// Builds the wide and the narrow bar together, and arrangeCommandBar() shows one of them. The
// search box and the view switch exist once and move between the bars, so typed text survives a
// change of width. The bulk buttons exist once per bar, and refreshCommandBar() keeps both sets in
// step.
QWidget *SellerProductManagementPage::buildCommandSection()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    m_commandSection = new QWidget;
    m_commandSection->setObjectName(u"sellerProductCommandSection"_qs);
    auto *stack = new QVBoxLayout(m_commandSection);
    stack->setContentsMargins(16, 10, 16, 6);
    stack->setSpacing(0);

    // The search field, moved between the two bars.
    m_searchBox = new RoundedPanel(scheme.surfaceContainerHigh, scheme.outlineVariant, 12);
    m_searchBox->setObjectName(u"sellerProductSearchBox"_qs);
    auto *searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(12, 0, 4, 0);
    searchRow->setSpacing(6);
    searchRow->addWidget(new IconLabel(u"search"_qs, 20, scheme.onSurfaceVariant, m_searchBox));
    m_search = new QLineEdit(m_searchBox);
    m_search->setObjectName(u"sellerProductSearchField"_qs);
    m_search->setFrame(false);
    searchRow->addWidget(m_search, 1);
    m_clearSearch = iconButton(u"close"_qs, l.clearSearch(), u"sellerProductClearSearchButton"_qs);
    m_clearSearch->setAccessibleName(l.sellerProductClearSearch());
    m_clearSearch->setFixedSize(34, 34);
    searchRow->addWidget(m_clearSearch);
    // textEdited comes only from typing, not from changes made in code, so the clear() in
    // clearSearch() does not start the search delay.
    connect(m_search, &QLineEdit::textEdited, this, &SellerProductManagementPage::searchTextEdited);
    connect(m_clearSearch, &QToolButton::clicked, this, &SellerProductManagementPage::clearSearch);

    m_viewSwitch = new RoundedPanel(QColor(), scheme.outline, 10);
    m_viewSwitch->setObjectName(u"sellerProductViewSwitch"_qs);
    auto *segments = new QHBoxLayout(m_viewSwitch);
    segments->setContentsMargins(2, 2, 2, 2);
    segments->setSpacing(2);
    m_cardsButton = iconButton(u"grid_view"_qs, l.sellerProductCardView(), u"sellerProductCardViewButton"_qs);
    m_listButton = iconButton(u"view_list"_qs, l.sellerProductListView(), u"sellerProductListViewButton"_qs);
    for (QToolButton *segment : {m_cardsButton, m_listButton}) {
        // A click flips the checked state of the button itself. setViewMode() then sets both
        // buttons from m_viewMode, so a second click on the active one cannot leave both
        // unchecked.
        segment->setCheckable(true);
        segment->setFixedSize(38, 36);
        segments->addWidget(segment);
    }
    connect(m_cardsButton, &QToolButton::clicked, this, [this] { setViewMode(SellerProductViewMode::cards); });
    connect(m_listButton, &QToolButton::clicked, this, [this] { setViewMode(SellerProductViewMode::list); });

    // The wide bar: one wrapping row.
    m_wideBar = new QWidget(m_commandSection);
    m_wideBar->setObjectName(u"sellerProductWideBar"_qs);
    auto *wide = new FlowLayout(m_wideBar, 8, 8, false);
    wide->setContentsMargins(0, 0, 0, 0);
    m_importButton = makeOutlinedButton(l.sellerProductBulkImport(), this, u"upload_file"_qs);
    m_importButton->setObjectName(u"sellerProductImportButton"_qs);
    connect(m_importButton, &QPushButton::clicked, this, &SellerProductManagementPage::openImport);
    m_selectVisibleButton = makeOutlinedButton(QString(), this, u"check_box_outline_blank"_qs);
    m_selectVisibleButton->setObjectName(u"sellerProductSelectVisibleButton"_qs);
    connect(m_selectVisibleButton, &QPushButton::clicked, this, &SellerProductManagementPage::toggleVisibleSelection);
    m_bulkOnButton = makeFilledButton(l.sellerProductBulkOnSale(), this, u"publish"_qs);
    m_bulkOnButton->setObjectName(u"sellerProductBulkOnSaleButton"_qs);
    m_bulkOffButton = makeOutlinedButton(l.sellerProductBulkOffSale(), this, u"pause"_qs);
    m_bulkOffButton->setObjectName(u"sellerProductBulkOffSaleButton"_qs);
    m_clearButton = makeTextButton(l.clear(), this);
    m_clearButton->setObjectName(u"sellerProductClearSelectionButton"_qs);
    // Shared by the four bulk buttons. Their handlers hold it by value, since this local is gone
    // when the method returns.
    const auto bulk = [this](api::ProductUpdateParamStatusEnum target) {
        m_actions.launch(bulkUpdateStatus(target), u"SellerProductManagementPage.bulkUpdateStatus"_qs);
    };
    connect(m_bulkOnButton, &QPushButton::clicked, this, [bulk] { bulk(api::ProductUpdateParamStatusEnum::ON_SALE); });
    connect(m_bulkOffButton, &QPushButton::clicked, this,
            [bulk] { bulk(api::ProductUpdateParamStatusEnum::OFF_SALE); });
    connect(m_clearButton, &QPushButton::clicked, this, &SellerProductManagementPage::clearSelection);
    for (QPushButton *button : {m_importButton, m_selectVisibleButton, m_bulkOnButton, m_bulkOffButton, m_clearButton})
        setButtonPadding(button, QMargins(14, 9, 14, 9));

    // The narrow bar: bulk tools, or the search and the tools row.
    m_narrowBar = new QWidget(m_commandSection);
    m_narrowBar->setObjectName(u"sellerProductNarrowBar"_qs);
    auto *narrow = new QVBoxLayout(m_narrowBar);
    narrow->setContentsMargins(0, 0, 0, 0);
    narrow->setSpacing(8);
    m_bulkTools = new QWidget(m_narrowBar);
    m_bulkTools->setObjectName(u"sellerProductBulkTools"_qs);
    auto *bulkColumn = new QVBoxLayout(m_bulkTools);
    bulkColumn->setContentsMargins(0, 0, 0, 0);
    auto *bulkHead = new QHBoxLayout;
    m_bulkCount = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleSmall, 700), m_bulkTools);
    m_bulkCount->setObjectName(u"sellerProductBulkCount"_qs);
    bulkHead->addWidget(m_bulkCount, 1);
    m_bulkCancel = makeTextButton(l.cancel(), this, u"close"_qs);
    m_bulkCancel->setObjectName(u"sellerProductBulkCancelButton"_qs);
    // The mode is left before clearSelection() runs, so the refresh that clearSelection() sets off
    // already sees both changes.
    connect(m_bulkCancel, &QPushButton::clicked, this, [this] {
        m_bulkMode = false;
        clearSelection();
    });
    bulkHead->addWidget(m_bulkCancel);
    bulkColumn->addLayout(bulkHead);
    auto *bulkActions = new QHBoxLayout;
    m_narrowOnSale = makeFilledButton(l.onSale(), this, u"publish"_qs);
    m_narrowOnSale->setObjectName(u"sellerProductNarrowOnSaleButton"_qs);
    m_narrowOffSale = makeOutlinedButton(l.offSale(), this, u"pause"_qs);
    m_narrowOffSale->setObjectName(u"sellerProductNarrowOffSaleButton"_qs);
    connect(m_narrowOnSale, &QPushButton::clicked, this, [bulk] { bulk(api::ProductUpdateParamStatusEnum::ON_SALE); });
    connect(m_narrowOffSale, &QPushButton::clicked, this,
            [bulk] { bulk(api::ProductUpdateParamStatusEnum::OFF_SALE); });
    m_narrowSelectVisible = iconButton(u"check_box_outline_blank"_qs, l.sellerProductSelectVisibleProducts(),
                                       u"sellerProductNarrowSelectVisibleButton"_qs);
    connect(m_narrowSelectVisible, &QToolButton::clicked, this, &SellerProductManagementPage::toggleVisibleSelection);
    bulkActions->addWidget(m_narrowOnSale, 1);
    bulkActions->addWidget(m_narrowOffSale, 1);
    bulkActions->addWidget(m_narrowSelectVisible);
    bulkColumn->addLayout(bulkActions);
    narrow->addWidget(m_bulkTools);

    m_narrowSearchRow = new QWidget(m_narrowBar);
    m_narrowSearchRow->setObjectName(u"sellerProductNarrowSearchRow"_qs);
    auto *narrowSearch = new QVBoxLayout(m_narrowSearchRow);
    narrowSearch->setContentsMargins(0, 0, 0, 0);
    narrow->addWidget(m_narrowSearchRow);
    m_narrowTools = new QWidget(m_narrowBar);
    m_narrowTools->setObjectName(u"sellerProductNarrowTools"_qs);
    auto *tools = new QHBoxLayout(m_narrowTools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    tools->addStretch(1);
    m_searchToggle = iconButton(u"search"_qs, l.searchProductName(), u"sellerProductSearchToggleButton"_qs);
    m_searchToggle->setCheckable(true);
    // The field counts as shown under the same conditions as in refreshCommandBar(). While it
    // holds a text such as "tea", a click only drops m_searchExpanded, and the field stays until
    // the text and the keyword are gone. The bar is refreshed before the focus is set, so that the
    // row is visible by then.
    connect(m_searchToggle, &QToolButton::clicked, this, [this] {
        const bool fieldShown =
            m_searchExpanded || !m_search->text().isEmpty() || !m_controller->searchQuery().isEmpty();
        m_searchExpanded = !fieldShown;
        refreshCommandBar();
        if (m_searchExpanded)
            m_search->setFocus();
    });
    m_narrowImport = iconButton(u"upload_file"_qs, l.sellerProductBulkImport(), u"sellerProductNarrowImportButton"_qs);
    connect(m_narrowImport, &QToolButton::clicked, this, &SellerProductManagementPage::openImport);
    m_bulkManageButton = makeOutlinedButton(l.sellerProductBulkManage(), this, u"checklist"_qs);
    m_bulkManageButton->setObjectName(u"sellerProductBulkManageButton"_qs);
    setButtonPadding(m_bulkManageButton, QMargins(12, 8, 12, 8));
    // A selection made earlier is kept. The list needs a refresh too, because on a narrow window
    // the mode swaps the items for bulk rows.
    connect(m_bulkManageButton, &QPushButton::clicked, this, [this] {
        m_bulkMode = true;
        refreshCommandBar();
        scheduleRefresh();
    });
    tools->addWidget(m_searchToggle);
    tools->addWidget(m_narrowImport);
    tools->addWidget(m_bulkManageButton);
    narrow->addWidget(m_narrowTools);

    stack->addWidget(m_wideBar);
    stack->addWidget(m_narrowBar);
    m_wideShown = false; // arranged for real on the first pass
    arrangeCommandBar();
    return m_commandSection;
}

bool SellerProductManagementPage::showsWideBar() const
{
    return m_wideShown;
}

// Chooses the bar for the present width and moves the search box and the view switch into it. It
// runs on each resize and show, and returns early as long as the width stays on the same side of
// kWideBarWidth.
void SellerProductManagementPage::arrangeCommandBar()
{
    const int given = m_commandSection->width() > 0 ? m_commandSection->width() : width();
    const bool wide = given >= kWideBarWidth;
    // On the first call the search box has no parent yet, so the method goes on even when the
    // width is narrow and m_wideShown is already false.
    if (wide == m_wideShown && m_searchBox->parent())
        return;
    m_wideShown = wide;
    // The wide branch empties this layout and fills it again. Deleting an item taken from a layout
    // frees only the layout's record; the widget itself stays.
    auto *wideLayout = static_cast<FlowLayout *>(m_wideBar->layout());
    if (wide) {
        // The flow keeps its order: the search, the switch, then the buttons.
        while (wideLayout->count() > 0)
            delete wideLayout->takeAt(0);
        m_searchBox->setParent(m_wideBar);
        m_searchBox->setFixedSize(320, 46);
        m_viewSwitch->setParent(m_wideBar);
        for (QWidget *widget :
             std::initializer_list<QWidget *>{m_searchBox, m_viewSwitch, m_importButton, m_selectVisibleButton,
                                              m_bulkOnButton, m_bulkOffButton, m_clearButton})
            wideLayout->addWidget(widget);
    } else {
        m_searchBox->setParent(m_narrowSearchRow);
        // The wide bar's setFixedSize() pinned both the minimum and the maximum width at 320. Both
        // have to be released here, or the field could not fill the narrow row.
        m_searchBox->setMinimumWidth(0);
        m_searchBox->setMaximumWidth(QWIDGETSIZE_MAX);
        m_searchBox->setFixedHeight(44);
        m_narrowSearchRow->layout()->addWidget(m_searchBox);
        m_viewSwitch->setParent(m_narrowTools);
        // Index 0 puts the switch before the stretch, so it stands on the left and the other tools
        // on the right.
        static_cast<QHBoxLayout *>(m_narrowTools->layout())->insertWidget(0, m_viewSwitch);
    }
    // setParent() hides a widget, so both need an explicit show() after the move.
    m_searchBox->show();
    m_viewSwitch->show();
    m_wideBar->setVisible(wide);
    m_narrowBar->setVisible(!wide);
    refreshCommandBar();
}

// Works out the state of both bars from the controller, the selection and the page's flags. It
// sends nothing and changes none of these, so it can follow each change without side effects on
// the data.
void SellerProductManagementPage::refreshCommandBar()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // Counts only selected products that are loaded. An id whose product is no longer in the list
    // neither enables the bulk buttons nor adds to the count.
    const QList<api::Product> selected = selectedProducts();
    const bool anySelected = !selected.isEmpty();
    const bool loaded = !m_controller->products().isEmpty();
    // The typed text and the controller's keyword differ during the search delay. After the field
    // is emptied by hand the old keyword still filters the list, so the clear button stays until
    // that has gone too.
    const bool hasText = !m_search->text().isEmpty() || !m_controller->searchQuery().isEmpty();
    m_clearSearch->setVisible(hasText);
    m_cardsButton->setChecked(m_viewMode == SellerProductViewMode::cards);
    m_listButton->setChecked(m_viewMode == SellerProductViewMode::list);
    for (QToolButton *segment : {m_cardsButton, m_listButton}) {
        const bool on = segment->isChecked();
        static_cast<PaintedToolButton *>(segment)->setBox(on ? scheme.secondaryContainer : QColor(), QColor(), 8);
        segment->setIcon(kitIcon(segment->property("iconName").toString(),
                                 on ? scheme.onSecondaryContainer : scheme.onSurfaceVariant, 22));
    }

    // Once something is selected the label turns into the count, but the click keeps its meaning:
    // with a part selected it still selects the rest.
    m_selectVisibleButton->setText(anySelected ? l.cartSelectedQuantity(selected.size())
                                               : l.sellerProductSelectVisibleProducts());
    m_selectVisibleButton->setIcon(
        kitIcon(anySelected ? u"check_box"_qs : u"check_box_outline_blank"_qs, scheme.primary, 18));
    m_selectVisibleButton->setEnabled(loaded);
    // While a bulk change runs, its buttons are off in both bars, although the selection is still
    // there.
    m_bulkOnButton->setEnabled(anySelected && !m_bulkRunning);
    m_bulkOffButton->setEnabled(anySelected && !m_bulkRunning);
    m_clearButton->setVisible(anySelected);

    const bool bulkTools = m_bulkMode;
    m_bulkTools->setVisible(bulkTools);
    m_bulkCount->setText(l.cartSelectedQuantity(selected.size()));
    m_narrowOnSale->setEnabled(anySelected && !m_bulkRunning);
    m_narrowOffSale->setEnabled(anySelected && !m_bulkRunning);
    m_narrowSelectVisible->setEnabled(loaded);
    m_narrowSelectVisible->setIcon(
        kitIcon(anySelected ? u"check_box"_qs : u"check_box_outline_blank"_qs, scheme.onSurface, 22));
    const bool fieldShown = m_searchExpanded || hasText;
    // In bulk mode the bulk tools take the place of both the search row and the tools row.
    m_narrowSearchRow->setVisible(!bulkTools && fieldShown);
    m_narrowTools->setVisible(!bulkTools);
    m_searchToggle->setChecked(fieldShown);
    m_bulkManageButton->setEnabled(loaded);
}

void SellerProductManagementPage::retranslate()
{
    for (int i = 0; i < m_tabBar->count(); ++i)
        m_tabBar->setTabText(i, productListTabText(i));
    m_search->setPlaceholderText(l10n::catalogue().searchProductName());
    refreshCommandBar();
    // Makes refreshList() see a different kind of item and build the product list from scratch, so
    // that its texts are read in the new language.
    m_itemKind = ItemKind::none;
    scheduleRefresh();
}

void SellerProductManagementPage::setViewMode(SellerProductViewMode mode)
{
    m_viewMode = mode;
    refreshCommandBar();
    scheduleRefresh();
}

// Calls within one turn end in a single refreshList(). The delay also lets the handler of a card
// or row return before the widget it belongs to is replaced.
void SellerProductManagementPage::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so that a request made during it schedules another pass
        // instead of being swallowed.
        m_refreshPending = false;
        refreshList();
    });
}

// Puts a new view in place of the present one and forgets all that belonged to the old one.
// Callers that have a list, a grid or an item kind to remember must set it after this call.
void SellerProductManagementPage::showView(QWidget *view, LoadState state)
{
    if (m_view) {
        // Out of the tree at once; deleted once the handlers that may still run on it returned.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    m_list = nullptr;
    m_grid = nullptr;
    m_itemKind = ItemKind::none;
    m_nearEnd = false;
    m_view = view;
    view->setParent(m_content);
    m_content->layout()->addWidget(view);
    view->show();
    m_shown.show(state);
}

// Makes the view match the controller's state. The order of the checks decides: loading wins even
// if products are still held, then an empty list shows either the error or the empty note, and
// only then come the products. An error with products at hand gets no panel here; the end of the
// list deals with it.
void SellerProductManagementPage::refreshList()
{
    const ProductManagementController &controller = *m_controller;
    const QList<api::Product> &products = controller.products();
    if (controller.isLoading()) {
        auto *loading = qobject_cast<SellerProductLoadingList *>(m_view.data());
        // A loading view that already has the right layout stays, so repeated signals do not
        // rebuild it. A change of view mode during the load does swap it.
        if (m_shown.state() != LoadState::loading || !loading || loading->viewMode() != m_viewMode)
            showView(new SellerProductLoadingList(m_viewMode), LoadState::loading);
        return;
    }
    if (products.isEmpty()) {
        if (controller.errorMessage()) {
            showView(new ProductErrorState(*controller.errorMessage(),
                                           [this] { startLoad(true, u"SellerProductManagementPage.retry"_qs); }),
                     LoadState::error);
        } else {
            showView(new ProductEmptyState([this] { createProduct(); }, [this] { openImport(); },
                                           controller.selectedStatus()),
                     LoadState::empty);
        }
        return;
    }
    ItemKind kind = ItemKind::cards;
    // Bulk rows are for narrow windows only. On a wide one bulk mode keeps the chosen cards or
    // rows.
    if (m_bulkMode && ResponsiveHelper::windowWidth(this) < kWideBarWidth)
        kind = ItemKind::bulkRows;
    else if (m_viewMode == SellerProductViewMode::list)
        kind = ItemKind::rows;
    if (m_shown.state() != LoadState::content || kind != m_itemKind || !m_list) {
        // The item builders read these two copies and not the controller, so they have to be
        // filled before buildContent().
        m_shownProducts = products;
        m_shownSelection = m_selectedProductIds;
        buildContent();
        // Set only now, because showView() inside buildContent() has just put the kind back to
        // none.
        m_itemKind = kind;
        return;
    }
    // The same list: a page appended keeps the rows before it, anything else builds the rows in sight anew.
    const qsizetype before = m_shownProducts.size();
    // With 10 products shown and 20 now, the first 10 equal, only the rows from 10 on are renewed.
    // If the status of the fourth changed, the comparison fails and all are. A different selection
    // also counts as a change, since the items draw their own check marks.
    bool appended = products.size() >= before && m_shownSelection == m_selectedProductIds;
    for (qsizetype i = 0; appended && i < before; ++i)
        appended = products.at(i) == m_shownProducts.at(i);
    m_shownProducts = products;
    m_shownSelection = m_selectedProductIds;
    const int count = static_cast<int>(products.size());
    if (m_grid) {
        m_grid->updateItems(count, appended);
    } else if (appended) {
        // The one extra row is the end of the list. With 10 products it was row 10, which is why
        // the renewal starts at the old product count: that row now shows the eleventh product or
        // the end again.
        m_list->resetRowsFrom(count + 1, static_cast<int>(before));
    } else {
        m_list->resetRows(count + 1);
    }
}

// Builds the scrolling list or the card grid with its pull to refresh and puts it into the page.
// It repeats the choice of refreshList() for the items, as m_itemKind is not set yet when it runs.
void SellerProductManagementPage::buildContent()
{
    const int count = static_cast<int>(m_shownProducts.size());
    const bool cards = !(m_bulkMode && ResponsiveHelper::windowWidth(this) < kWideBarWidth)
                       && m_viewMode == SellerProductViewMode::cards;
    LazyListView *list = nullptr;
    VirtualMasonryGrid *grid = nullptr;
    if (cards) {
        const QMargins padding = frontstageListPadding(this, 16, 8);
        grid = new VirtualMasonryGrid(productCardColumnsFor(width()), QMarginsF(padding));
        grid->setObjectName(u"sellerProductCardGrid"_qs);
        // The grid scrolls through a list of its own, so the scroll signal and the refresh
        // indicator below work the same way for cards and rows.
        list = grid->view();
        list->setObjectName(u"sellerProductCardList"_qs);
        grid->setFooter([this] { return buildEnd(); });
        grid->setItems(count, [this](int index, qreal) { return buildItem(index); });
    } else {
        list = new LazyListView;
        list->setObjectName(u"sellerProductRowList"_qs);
        list->setPadding(frontstageListPadding(this, 16, 8));
        list->setRowBuilder([this](int row) -> QWidget * {
            // Row numbers run one past the products: with 10 of them rows 0 to 9 are products and
            // row 10 is the end.
            if (row >= static_cast<int>(m_shownProducts.size()))
                return buildEnd();
            return productListShell(buildItem(row));
        });
    }
    connect(list, &LazyListView::scrolled, this, &SellerProductManagementPage::onListScrolled);
    auto *refresh = new RefreshIndicator(list, [this] { return pullRefresh(); });
    refresh->setObjectName(u"sellerProductRefresh"_qs);
    if (grid) {
        // The grid keeps laying out its list from inside the pull-to-refresh.
        grid->setParent(refresh);
        grid->hide();
    }
    showView(refresh, LoadState::content);
    // Set after showView(), which clears both pointers.
    m_list = list;
    m_grid = grid;
    if (!grid)
        list->setRowCount(count + 1);
}

// Builds the widget for one product from m_shownProducts. The handlers for opening and editing
// keep only the id, while the status and options handlers keep a copy of the product as it was
// when the item was built.
QWidget *SellerProductManagementPage::buildItem(int index)
{
    // An index outside the list gets an empty widget, so the lookup below stays within its bounds.
    if (index < 0 || index >= m_shownProducts.size())
        return new QWidget;
    const api::Product &product = m_shownProducts.at(index);
    const qint64 id = product.id;
    const bool selected = m_selectedProductIds.contains(id);
    // The handlers live in item widgets, and the weak pointer turns null with the page, so a late
    // call does nothing.
    QPointer<SellerProductManagementPage> self(this);
    const auto onSelection = [self, id](bool on) {
        if (self)
            self->setProductSelected(id, on);
    };
    // The second half of the test is needed while buildContent() runs, when m_itemKind may not
    // name the bulk rows yet.
    if (m_itemKind == ItemKind::bulkRows || (m_bulkMode && ResponsiveHelper::windowWidth(this) < kWideBarWidth)) {
        return new SellerProductBulkRow(product, selected, onSelection);
    }
    SellerProductItemActions actions{
        .onTap =
            [self, id] {
                if (self)
                    self->openProduct(id);
            },
        .onEdit =
            [self, id] {
                if (self)
                    self->m_actions.launch(self->editProduct(id), u"SellerProductManagementPage.edit"_qs);
            },
        .onToggleStatus =
            [self, product] {
                if (self)
                    self->m_actions.launch(self->toggleStatus(product), u"SellerProductManagementPage.toggle"_qs);
            },
        .onMoreOptions =
            [self, product] {
                if (self)
                    self->m_actions.launch(self->openOptions(product), u"SellerProductManagementPage.options"_qs);
            },
        .onSelectionChanged = onSelection,
    };
    if (m_viewMode == SellerProductViewMode::list)
        return new SellerProductListRow(product, selected, std::move(actions));
    return new ProductCard(product, std::move(actions), !m_selectedProductIds.isEmpty(), selected);
}

// Builds the last row and, by being built, asks for the next page. A first page too short to fill
// the window thus goes on loading although nobody scrolls. After a failed page the other branch is
// taken, which keeps the row from asking again and again by itself.
QWidget *SellerProductManagementPage::buildEnd()
{
    const ProductManagementController &controller = *m_controller;
    QWidget *end = nullptr;
    if (controller.hasMore() && !controller.isLoadingMore() && !controller.products().isEmpty() && !m_nextPageFailed) {
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 12, 0, 12);
        row->addWidget(new ProgressSpinner(24, 2.5, holder), 0, Qt::AlignCenter);
        end = holder;
        // The end row may be built several times before the timer runs, and the flag keeps that to
        // one request.
        if (!m_endRequestPending) {
            m_endRequestPending = true;
            // Once this pass is drawn, and only if it still holds then.
            QTimer::singleShot(0, this, [this] {
                m_endRequestPending = false;
                requestNextPage(false);
            });
        }
    } else {
        end = new FrontstageListEndState(controller.hasMore(), controller.isLoadingMore());
    }
    end->setObjectName(u"sellerProductListEnd"_qs);
    return end;
}

// Asks for the next page when the distance left below is small enough. Near the end each scroll
// step asks again; requestNextPage() turns down what is not due.
void SellerProductManagementPage::onListScrolled(int offset, int maxOffset)
{
    const bool nearEnd = maxOffset - offset <= kLoadMoreDistance;
    const bool moved = nearEnd != m_nearEnd || nearEnd;
    m_nearEnd = nearEnd;
    if (nearEnd && moved)
        requestNextPage(true);
}

// The one gate for further pages: it lets nothing out without a first page, at the end of the list
// or while another load runs. bySeller is true for scrolling and false when the end row asks by
// itself.
void SellerProductManagementPage::requestNextPage(bool bySeller)
{
    const ProductManagementController &controller = *m_controller;
    if (controller.products().isEmpty() || !controller.hasMore() || controller.isLoadingMore()
        || controller.isLoading())
        return;
    if (m_nextPageFailed) {
        // After a failure only the seller asks again, and not more often than once a second.
        if (!bySeller || m_retryGate->isActive())
            return;
        // Cleared before the load, so the end row can show its spinner again and go on by itself
        // if this attempt succeeds.
        m_nextPageFailed = false;
    }
    m_actions.launch(loadNextPage(), u"SellerProductManagementPage.loadNextPage"_qs);
}

QCoro::Task<> SellerProductManagementPage::loadNextPage()
{
    co_await m_actions.guard(m_controller->loadProducts());
    // A load reports failure through errorMessage and not by raising. Products at hand tell a
    // failed further page from a failed first one, which has its own panel, and a running load
    // means that a refresh has taken over in the meantime.
    if (m_controller->errorMessage() && !m_controller->products().isEmpty() && !m_controller->isLoading()) {
        m_nextPageFailed = true;
        m_retryGate->start(kNextPageRetryMs);
        // The products are the same, so this pass renews little more than the end row, which now
        // leaves out the spinner.
        scheduleRefresh();
    }
}

// Starts a load without waiting for it. A refresh also forgets a failed page, after which the end
// row may ask for pages by itself again.
void SellerProductManagementPage::startLoad(bool refresh, const QString &context)
{
    if (refresh) {
        if (m_nextPageFailed && m_retryGate->isActive())
            m_logger.fine(u"Reload after a failed page"_qs);
        m_nextPageFailed = false;
    }
    m_actions.launch(m_controller->loadProducts(refresh), context);
}

// Returns the task instead of launching it, so that the refresh indicator can wait for the load to
// end.
QCoro::Task<> SellerProductManagementPage::pullRefresh()
{
    m_nextPageFailed = false;
    co_await m_actions.guard(m_controller->loadProducts(true));
}

// Fits the page size to the window and decides whether that calls for a load. The size is set
// first, so the very first request already uses it. Later only a different size reloads the list;
// a resize that leaves the size as it was costs no request.
void SellerProductManagementPage::followWindowWidth()
{
    const int size = sellerProductPageSizeFor(ResponsiveHelper::windowWidth(this));
    const bool changed = size != m_controller->pageSize();
    if (changed)
        m_controller->updatePageSize(size);
    if (!m_initialized) {
        // A page that is built but not shown asks for nothing. showEvent() comes back here when it
        // appears.
        if (!isVisible())
            return;
        m_initialized = true;
        startLoad(false, u"SellerProductManagementPage.firstLoad"_qs);
    } else if (changed) {
        startLoad(true, u"SellerProductManagementPage.widthClass"_qs);
    }
}

void SellerProductManagementPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeCommandBar();
    // The grid was built for the width of that moment, so its number of columns has to follow each
    // resize.
    if (m_grid)
        m_grid->setCrossAxisCount(productCardColumnsFor(width()));
    // In bulk mode the kind of item depends on the window's width, so a resize may have to swap
    // bulk rows for cards or rows, or the other way round.
    if (m_itemKind == ItemKind::bulkRows || (m_bulkMode && m_itemKind != ItemKind::none))
        scheduleRefresh();
    // Before the first show a resize loads nothing; the first load is left to showEvent().
    if (m_initialized)
        followWindowWidth();
}

void SellerProductManagementPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    arrangeCommandBar();
    // The first show starts the first load. A later one catches up with events that came while the
    // page was hidden, unless a product page is still open for editing: editProduct() or
    // openNewProduct() starts that reload once it returns.
    if (!m_initialized)
        followWindowWidth();
    else if (m_liveReloadWhenShown && !m_editing)
        startLiveReload();
}

void SellerProductManagementPage::searchTextEdited()
{
    refreshCommandBar();
    // Each edit starts the wait anew, so a search goes out only after a pause in typing.
    m_searchDebounce->start(kSearchDebounceMs);
}

// Reads the field when the wait is over, so only the last state of the text reaches the
// controller, which reloads from the first page.
void SellerProductManagementPage::searchPaused()
{
    // As typed: the keyword goes out untrimmed.
    m_controller->setSearchQuery(m_search->text());
}

void SellerProductManagementPage::clearSearch()
{
    // A wait still running would end after the clearing and search a second time, with the field
    // already empty.
    m_searchDebounce->stop();
    m_search->clear();
    m_controller->setSearchQuery(QString());
    // Comes last because the clear button also depends on the controller's keyword, which has just
    // been emptied.
    refreshCommandBar();
}

// QTabBar reports -1 when it has no current tab, so the index is checked before the lookup. The
// selection is left alone: ids not in the new list do not count until their products are loaded
// again.
void SellerProductManagementPage::selectTab(int index)
{
    if (index < 0 || index >= kSellerProductTabCount)
        return;
    const SellerProductTab &tab = sellerProductTabs().at(static_cast<std::size_t>(index));
    // A tab without a status passes nullopt, which lists products of every status.
    m_controller->setStatus(tab.status ? std::optional(tab.status->toString()) : std::nullopt);
}

// Sorts a live event in a fixed order: ignored before the first load, only announced if it echoes
// an own change, kept for later while the page is hidden or an edit is open, left to the reload of
// a running change, or else reloaded for. A reload already under way skips the two waiting cases,
// as the event can join it.
void SellerProductManagementPage::eventArrived(const QString &type, const api::Json &payload)
{
    // A list not loaded yet loads the products as they are by then.
    if (!m_initialized)
        return;
    // The echo of a change made here, before or after its answer: the reload after the change reads it, so
    // the event only says what it says; the list is not read a second time for it.
    if (m_controller->absorbEcho(type, payload)) {
        showLiveEventNotice(type);
        return;
    }
    // reloadForLiveEvents() watches this flag to see whether a burst is still going on. The types
    // are kept without repeats, so five stock events and one update lead to two notices.
    m_liveEventSinceTurn = true;
    if (!m_liveEventTypes.contains(type))
        m_liveEventTypes.append(type);
    // Out of sight (under the product page, behind another tab) the events wait for the list to show: an
    // edit's own events and its return then reload it once.
    if ((!isVisible() || m_editing) && !m_liveReloading) {
        m_liveReloadWhenShown = true;
        return;
    }
    // The echo of a change made here: the reload after the change reads it.
    if (m_controller->isChanging() && !m_liveReloading) {
        m_liveReloadAfterChange = true;
        return;
    }
    startLiveReload();
}

// The controller runs this after a successful change of the seller's own. With no reload under way
// it waits for a full one; otherwise it leaves the reading to the reload already running and
// returns at once.
QCoro::Task<> SellerProductManagementPage::reloadAfterOwnChange()
{
    m_liveReloadAfterChange = false;
    if (m_liveReloading) {
        // A reload still waiting reads the change too; one already sent brings one more after it.
        if (!m_liveReloadWaiting)
            m_liveReloadAgain = true;
        co_return;
    }
    // reloadForLiveEvents() clears this flag but does not set it, so both of its callers have to
    // do so first. It keeps two reload loops from running side by side.
    m_liveReloading = true;
    co_await reloadForLiveEvents();
}

// The counterpart of reloadAfterOwnChange() for events: the same joining rule, but the reload is
// launched and nobody waits for it.
void SellerProductManagementPage::startLiveReload()
{
    m_liveReloadWhenShown = false;
    if (m_liveReloading) {
        // While the reload still waits for the burst to end, the change joins it; else one more comes after.
        if (!m_liveReloadWaiting)
            m_liveReloadAgain = true;
        return;
    }
    m_liveReloading = true;
    m_actions.launch(reloadForLiveEvents(), u"SellerProductManagementPage.event"_qs);
}

// Waits for a burst of events to end, shows one notice per type, reloads the first page and starts
// over if something arrived during the load. However many requests come in during one load, they
// add one more round.
QCoro::Task<> SellerProductManagementPage::reloadForLiveEvents()
{
    QPointer<SellerProductManagementPage> self(this);
    try {
        do {
            // Cleared at the start of the round, so that a request from here on is noticed at its
            // end.
            m_liveReloadAgain = false;
            // The rest of a burst joins this reload: it waits while events keep arriving turn after turn.
            int turns = 0;
            m_liveReloadWaiting = true;
            do {
                // Cleared before giving up the turn, so that only events of that turn set it
                // again. With events in the first two turns and none in the third, the loop runs
                // three times and then loads. The limit keeps a steady stream of events from
                // putting the reload off for good.
                m_liveEventSinceTurn = false;
                co_await m_actions.guard(nextTurn());
            } while (m_liveEventSinceTurn && ++turns < kLiveBurstTurns);
            m_liveReloadWaiting = false;
            // Takes the types out and leaves an empty list, so events that arrive during the load
            // are announced in the next round and not twice.
            const QStringList types = std::exchange(m_liveEventTypes, QStringList());
            for (const QString &type : types)
                showLiveEventNotice(type);
            m_nextPageFailed = false;
            // attempt() holds a failure back long enough to clear m_liveReloading. With the flag
            // left set, later events would wait for a reload that has already ended.
            auto loaded = co_await m_actions.guard(attempt(m_controller->loadProducts(true)));
            if (!loaded) {
                m_liveReloading = false;
                loaded.rethrowIfFailed();
            }
        } while (m_liveReloadAgain);
    } catch (const Cancelled &) {
        // The page is gone.
    }
    // After a cancellation the page may no longer exist, so its members are touched only if the
    // weak pointer still holds.
    if (self) {
        m_liveReloading = false;
        m_liveReloadWaiting = false;
    }
}

// Shows one toast for the type. A type without a branch shows nothing.
void SellerProductManagementPage::showLiveEventNotice(const QString &type)
{
    const auto &l = l10n::catalogue();
    if (type == u"PRODUCT_CREATED")
        AppToast::success(this, l.sellerProductNotificationCreated());
    else if (type == u"PRODUCT_UPDATED")
        AppToast::success(this, l.sellerProductNotificationUpdated());
    else if (type == u"PRODUCT_STATUS_CHANGED")
        AppToast::success(this, l.sellerProductNotificationStatusChanged());
    else if (type == u"PRODUCT_DELETED")
        AppToast::info(this, l.sellerProductNotificationDeleted());
    else if (type == u"PRODUCT_IMAGE_UPDATED")
        AppToast::success(this, l.sellerProductNotificationImageUpdated());
    else if (type == u"PRODUCT_STOCK_CHANGED")
        AppToast::info(this, l.sellerProductNotificationStockChanged());
}

// Returns copies in list order and leaves out ids whose products are not loaded, so the selection
// may hold more ids than this returns.
QList<api::Product> SellerProductManagementPage::selectedProducts() const
{
    QList<api::Product> selected;
    for (const api::Product &product : m_controller->products()) {
        if (m_selectedProductIds.contains(product.id))
            selected.append(product);
    }
    return selected;
}

std::optional<api::Product> SellerProductManagementPage::productOf(qint64 id) const
{
    for (const api::Product &product : m_controller->products()) {
        if (product.id == id)
            return product;
    }
    return std::nullopt;
}

// Selects all loaded products, or deselects them if every one was selected already: with 2 of 10
// selected a click selects the 10, and a second click clears them. Products scrolled out of sight
// count as well, while ids that are not loaded stay untouched.
void SellerProductManagementPage::toggleVisibleSelection()
{
    const QList<api::Product> &products = m_controller->products();
    if (products.isEmpty())
        return;
    bool all = true;
    for (const api::Product &product : products)
        all = all && m_selectedProductIds.contains(product.id);
    for (const api::Product &product : products) {
        if (all)
            m_selectedProductIds.remove(product.id);
        else
            m_selectedProductIds.insert(product.id);
    }
    refreshCommandBar();
    scheduleRefresh();
}

void SellerProductManagementPage::clearSelection()
{
    m_selectedProductIds.clear();
    refreshCommandBar();
    scheduleRefresh();
}

// Called from an item's own handler. scheduleRefresh() puts off the rebuilding, so the item is
// still there when that handler returns.
void SellerProductManagementPage::setProductSelected(qint64 id, bool selected)
{
    if (selected)
        m_selectedProductIds.insert(id);
    else
        m_selectedProductIds.remove(id);
    refreshCommandBar();
    scheduleRefresh();
}

// Changes the selected products one after another and reports once at the end. The flag and the
// disabled buttons keep a second run from starting in between.
QCoro::Task<> SellerProductManagementPage::bulkUpdateStatus(api::ProductUpdateParamStatusEnum target)
{
    // A copy is needed, because each successful change reloads the list and so replaces the
    // controller's products while the loop runs.
    const QList<api::Product> selected = selectedProducts();
    if (selected.isEmpty() || m_bulkRunning)
        co_return;
    const auto &l = l10n::catalogue();
    const QString label = target == api::ProductUpdateParamStatusEnum::ON_SALE ? l.onSale() : l.offSale();
    m_bulkRunning = true;
    refreshCommandBar();
    bool failed = false;
    for (const api::Product &product : selected) {
        if (product.status.wireText() == target.wireText())
            continue;
        // One at a time: each change and its reload end before the next goes out.
        const bool done = co_await m_actions.guard(m_controller->setProductStatus(product, target));
        // One failure does not end the run; the remaining products are still tried.
        failed = failed || !done;
    }
    m_bulkRunning = false;
    // The selection and bulk mode end here whether or not all changes went through.
    m_selectedProductIds.clear();
    m_bulkMode = false;
    refreshCommandBar();
    scheduleRefresh();
    if (failed)
        AppToast::error(this, u"Batch "_qs + label + u" failed"_qs);
    else
        AppToast::success(this, l.sellerProductBulkStatusUpdated(label, selected.size()));
}

// Reports only a failure. On success the live event for the change brings the notice, by way of
// eventArrived(). The controller's message is preferred, with a fixed text for the case that it
// has none.
QCoro::Task<> SellerProductManagementPage::toggleStatus(api::Product product)
{
    const bool done = co_await m_actions.guard(m_controller->toggleProductStatus(std::move(product)));
    if (!done)
        AppToast::error(this, m_controller->errorMessage().value_or(QStringLiteral("Failed to update product status")));
}

QCoro::Task<> SellerProductManagementPage::copyProduct(api::Product product)
{
    const bool done = co_await m_actions.guard(m_controller->copyProduct(std::move(product)));
    if (!done)
        AppToast::error(this, m_controller->errorMessage().value_or(QStringLiteral("Failed to copy product")));
}

// Opens the product page and waits for it to close. While m_editing is set, live events are noted
// but do not reload the list.
QCoro::Task<> SellerProductManagementPage::editProduct(qint64 id)
{
    m_editing = true;
    // attempt() turns a failure to open the page into a result, so that m_editing is cleared in
    // that case too. With it left set, live events would go on waiting.
    auto result = co_await m_actions.guard(attempt(m_services.router.push(SellerProductRoute(QString::number(id)))));
    m_editing = false;
    if (!result)
        m_logger.warning(u"Opening the product page failed"_qs, result.describeForLog());
    // One reload for the save and the events it set off, with their notices.
    if (m_liveReloadWhenShown || (result && result->toBool()))
        startLiveReload();
}

// Shows the sheet, waits for the choice and carries it out. The product is passed by value, since
// the list may be reloaded while the sheet is open.
QCoro::Task<> SellerProductManagementPage::openOptions(api::Product product)
{
    // Each option closes the sheet with its name; the page acts once the sheet is gone.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // The callbacks have to exist before the sheet does, so they share a holder that is filled
    // once it is built. Its weak pointer turns null with the sheet, and a tap after that finds no
    // overlay and does nothing.
    const auto choose = [holder](const QString &choice) {
        return [holder, choice] {
            if (BottomSheetOverlay *overlay = *holder ? BottomSheetOverlay::of(*holder) : nullptr)
                overlay->finish(choice);
        };
    };
    auto *sheet = new ProductOptionsSheet(ProductOptionsSheet::Callbacks{
        .onEdit = choose(u"edit"_qs),
        .onCopy = choose(u"copy"_qs),
        .onDelete = choose(u"delete"_qs),
        .onClose =
            [holder] {
                if (BottomSheetOverlay *overlay = *holder ? BottomSheetOverlay::of(*holder) : nullptr)
                    overlay->dismiss();
            },
    });
    *holder = sheet;
    const std::optional<QVariant> choice = co_await m_actions.guard(BottomSheetOverlay::open(this, sheet, 0.8));
    // Closing the sheet without choosing an option gives no value, and nothing is done.
    if (!choice)
        co_return;
    const QString chosen = choice->toString();
    if (chosen == u"edit")
        co_await editProduct(product.id);
    else if (chosen == u"copy")
        co_await copyProduct(std::move(product));
    else if (chosen == u"delete")
        m_controller->showDeleteConfirmation(product, this);
}

void SellerProductManagementPage::openProduct(qint64 id)
{
    openRoute(m_services.router, UserProductDetailRoute(id, true), u"SellerProductManagementPage.openProduct"_qs);
}

// The slot for the add button and the empty note. A signal cannot wait for a coroutine, so the
// work is launched here and done in openNewProduct().
void SellerProductManagementPage::createProduct()
{
    m_actions.launch(openNewProduct(), u"SellerProductManagementPage.create"_qs);
}

QCoro::Task<> SellerProductManagementPage::openNewProduct()
{
    // As an edit: the new product's events wait for the page's return, which reloads the list once for both.
    m_editing = true;
    auto result = co_await m_actions.guard(attempt(m_services.router.push(SellerProductRoute())));
    m_editing = false;
    if (!result)
        m_logger.warning(u"Opening the product page failed"_qs, result.describeForLog());
    // A product page that closes with a false result reloads nothing, unless events were held back
    // in the meantime.
    if (m_liveReloadWhenShown || (result && result->toBool()))
        startLiveReload();
}

void SellerProductManagementPage::openImport()
{
    if (ResponsiveHelper::isDesktop(this))
        openRoute(m_services.router, ProductImportPCRoute(), u"SellerProductManagementPage.import"_qs);
    else
        openRoute(m_services.router, ProductImportRoute(), u"SellerProductManagementPage.import"_qs);
}

} // namespace porlu::features::seller

#include "moc_seller_product_management_page.cpp"
