/*
 * Loads, removes and clears the favourites through the favourites service and shows the result.
 * Each of the three is a coroutine that waits for the service, updates m_favorites and, when
 * loading, m_loading and m_hasMore, then calls render(). That method picks the view and sets the
 * row count, and the list calls buildRow() back for rows that read the same members. A change to
 * m_favorites therefore needs a render() before control returns to the event loop, or the row
 * count no longer fits. The first load starts in the constructor, while the app bar waits for the
 * first show.
 */
#include "features/product/presentation/pages/favorites_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/favorite_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/favorites/favorite_list_item.h"

#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product {

namespace {

// A row of the list: its content centred and at most 920 wide.
QWidget *centred(QWidget *content)
{
    // The row takes ownership of the content through its layout. Beyond the maximum the layout
    // splits the spare width evenly: in a row 1120 wide the content gets 920, with 100 free on
    // each side.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setMaximumWidth(FavoritesPage::kMaxContentWidth);
    layout->addWidget(content, 1);
    return row;
}

} // namespace

FavoritesPage::FavoritesPage(core::AppRouter &router, FavoritesPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_log(core::LoggerConfig::getLogger(u"FavoritesPage"_qs))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"favoritesPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Made here and not with the app bar, because render() sets its visibility during the first
    // load, before showEvent() has built the bar.
    m_clear = new QToolButton(this);
    m_clear->setObjectName(u"favoritesClearButton"_qs);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(core::kitIcon(u"delete_outline"_qs, core::kitScheme(this).onSurface, 24));
    m_clear->setIconSize(QSize(24, 24));
    m_clear->setToolTip(core::plainToolTip(l.clearFavorites()));
    m_clear->setAccessibleName(l.clearFavorites());
    m_clear->hide();
    connect(m_clear, &QToolButton::clicked, this, &FavoritesPage::showClearAllDialog);
    // The list and its row builder must be in place before the launch at the end: a QCoro task
    // runs at once up to its first wait, so render() already uses them inside the constructor.
    m_list = new core::LazyListView;
    m_list->setObjectName(u"favoritesList"_qs);
    m_list->setPadding(QMargins(16, 16, 16, 16));
    m_list->setRowBuilder([this](int row) { return buildRow(row); });
    m_refresh = new core::RefreshIndicator(
        m_list, [this] { return loadFavorites(true); }, this);
    column->addWidget(m_refresh, 1);

    // The load shows the skeleton first.
    m_load.launch(loadFavorites(), u"FavoritesPage.loadFavorites"_qs);
}

void FavoritesPage::showEvent(QShowEvent *event)
{
    // Runs on every show, but the bar is built once: a set m_bar ends the later calls. canPop is
    // read at that first show for the button, and again at the press, since the stack may have
    // changed in between.
    QWidget::showEvent(event);
    // The page is on the router's stack only once it shows, so the back button is decided here.
    if (m_bar)
        return;
    QPointer<core::AppRouter> routerRef(&m_router);
    core::AppBarOptions bar;
    bar.titles = l10n::catalogue().myFavorites();
    bar.actions = {m_clear};
    bar.canPop = m_router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    m_bar = core::AppBarBase::build(this, std::move(bar));
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_bar);
    // Set again now that the button sits in the bar: its visibility follows the list as it stands
    // at this moment, whether or not the first load has finished.
    m_clear->setVisible(!m_favorites.isEmpty());
}

QCoro::Task<> FavoritesPage::loadFavorites(bool refresh)
{
    // Setting m_hasMore lets a refresh pass the test below even after a complete load. Clearing
    // the list first makes render() choose the skeleton, and no wait lies between the two, so no
    // row is built from the emptied list.
    if (refresh) {
        m_hasMore = true;
        m_favorites.clear();
    }
    // One load at a time: a pull during a running load returns here and leaves the result to that
    // load. A plain call after a successful load also ends here.
    if (!m_hasMore || m_loading)
        co_return;
    m_load.begin();
    m_loading = true;
    render();
    core::FavoriteService *service = &m_services.favorites;
    auto loaded = co_await m_load.guard(core::attempt(service->getFavorites()));
    if (!loaded) {
        // Reset before render(), which would otherwise choose the skeleton again. m_hasMore stays
        // true, so a plain loadFavorites() may try once more.
        m_loading = false;
        render();
        m_log.severe(u"Failed to load favorites"_qs, loaded.describeForLog());
        core::ErrorDisplayHelper::showError(this, loaded.failure(), l10n::catalogue().loadFavoritesFailed());
        co_return;
    }
    if (refresh)
        m_favorites = std::move(*loaded);
    else
        m_favorites.append(std::move(*loaded));
    // The service hands over the whole list in one answer, so nothing is left to fetch until a
    // refresh sets the flag again.
    m_hasMore = false;
    m_loading = false;
    render();
}

QCoro::Task<> FavoritesPage::removeFromFavorites(api::Product product)
{
    // The product comes by value, so the coroutine keeps its own copy while it waits, whatever
    // happens to the row it was pressed in.
    QPointer<FavoritesPage> self(this);
    const qint64 id = product.id;
    core::FavoriteService *service = &m_services.favorites;
    auto removed = co_await core::attempt(service->removeFavorite(id));
    const auto &l = l10n::catalogue();
    if (!removed) {
        m_log.severe(u"Failed to remove from favorites"_qs, removed.describeForLog());
        if (self)
            core::ErrorDisplayHelper::showError(self, removed.failure(), l.removeFromFavoritesFailed());
        co_return;
    }
    if (!self)
        co_return;
    // The call went through but answered false. As with a failed call, the list stays as it was
    // and only a message appears.
    if (!*removed) {
        core::AppToast::error(this, l.removeFromFavoritesFailed());
        co_return;
    }
    // Drops every entry with this id: from ids 5, 7, 5 removing 5 leaves 7, and the row count
    // falls from 4 to 2. When nothing is left, render() turns to the empty view and hides the bin.
    m_favorites.removeIf([id](const api::Product &p) { return p.id == id; });
    render();
    core::AppToast::success(this, l.removedFromFavorites());
}

void FavoritesPage::showClearAllDialog()
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"clearFavoritesDialog"_qs);
    // open() returns at once, so the answer arrives through the buttons' signals and the dialog
    // deletes itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.clearFavorites());
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto *heading = core::makePlainLabel(l.clearFavorites(), core::UIText::headingSmall(this), dialog);
    heading->setObjectName(u"clearFavoritesDialogTitle"_qs);
    column->addWidget(heading);
    auto *text = core::makePlainLabel(l.clearFavoritesConfirm(), core::UIText::bodyMedium(this), dialog);
    text->setObjectName(u"clearFavoritesDialogMessage"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"clearFavoritesCancelButton"_qs);
    cancel->setAccessibleName(cancel->text());
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirm = core::makeTextButton(l.confirm(), dialog);
    confirm->setObjectName(u"clearFavoritesConfirmButton"_qs);
    confirm->setAccessibleName(confirm->text());
    core::setButtonInk(confirm, core::kitScheme(this).error);
    // The dialog closes first, then the clearing runs in the page's m_actions, so it does not
    // depend on the dialog's life.
    connect(confirm, &QPushButton::clicked, this, [this, dialog] {
        dialog->accept();
        m_actions.launch(clearAll(), u"FavoritesPage.clearAll"_qs);
    });
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    dialog->open();
}

QCoro::Task<> FavoritesPage::clearAll()
{
    core::FavoriteService *service = &m_services.favorites;
    const bool cleared = co_await m_actions.guard(service->clearAllFavorites());
    const auto &l = l10n::catalogue();
    if (!cleared) {
        core::AppToast::error(this, l.clearAllFavoritesFailed());
        co_return;
    }
    // The shown list is emptied only after the service has reported success; on false it keeps its
    // rows.
    m_favorites.clear();
    render();
    core::AppToast::success(this, l.clearAllFavoritesSuccess());
}

void FavoritesPage::openProduct(qint64 productId)
{
    core::openRoute(m_router, core::UserProductDetailRoute(productId), u"FavoritesPage.openProduct"_qs);
}

// The loading view needs an empty list: while favourites are held, the content view stays. Three
// favourites give 4 rows, the last being the end marker; none give 1 row, either the skeleton or
// the empty view.
void FavoritesPage::render()
{
    using core::LoadState;
    LoadState shown = LoadState::content;
    if (m_favorites.isEmpty())
        shown = m_loading ? LoadState::loading : LoadState::empty;
    m_clear->setVisible(!m_favorites.isEmpty());
    // Shown before the rows are built: they are built for what is shown.
    m_load.show(shown);
    // The list's rows are the favourites and the end marker; the other views are one row each.
    m_list->setRowCount(shown == LoadState::content ? static_cast<int>(m_favorites.size()) + 1 : 1);
}

QWidget *FavoritesPage::buildRow(int row)
{
    // Reads the state that render() showed last. Row numbers mean favourites only in the content
    // view, where the first row past the list is the end marker.
    if (m_load.state() == core::LoadState::loading)
        return centred(new FavoriteListSkeleton(kSkeletonItems));
    if (m_load.state() == core::LoadState::empty)
        return buildEmptyState();
    if (row < m_favorites.size())
        return centred(buildFavoriteItem(m_favorites.at(row)));
    auto *end = new core::FrontstageListEndState(m_hasMore, m_loading, kMaxContentWidth);
    end->setObjectName(u"favoritesListEnd"_qs);
    return centred(end);
}

QWidget *FavoritesPage::buildFavoriteItem(const api::Product &product)
{
    // The product is a reference into m_favorites, which may change while the row lives, so the
    // callbacks hold copies.
    const qint64 id = product.id;
    return new FavoriteListItem(
        product, favoriteStoreName(product, m_favorites), [this, id] { openProduct(id); },
        [this, product] {
            // Queued: the removal rebuilds the rows, the pressed button among them.
            QMetaObject::invokeMethod(
                this,
                [this, product] { core::startDetached(removeFromFavorites(product), u"FavoritesPage.remove"_qs); },
                Qt::QueuedConnection);
        });
}

QWidget *FavoritesPage::buildEmptyState()
{
    const auto &l = l10n::catalogue();
    QPointer<core::AppRouter> routerRef(&m_router);
    auto *empty = new core::EmptyState(
        u"favorite_border"_qs, l.noFavoriteProducts(), l.clickHeartIconToFavorite(),
        [routerRef] {
            if (routerRef && routerRef->canPop())
                routerRef->pop();
        },
        l.goShopping());
    empty->setObjectName(u"favoritesEmptyState"_qs);
    // The 32 is the list's top and bottom padding of 16 each. A viewport 600 high gives 568, and
    // one lower than 32 gives 0 instead of a negative height. The height is measured when the row
    // is built.
    auto *holder = centred(empty);
    // It fills what the list shows, less the list's padding.
    holder->setMinimumHeight(qMax(0, m_list->viewport()->height() - 32));
    return holder;
}

} // namespace porlu::features::product

#include "moc_favorites_page.cpp"
