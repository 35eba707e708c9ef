#pragma once

#include "porlu/api/model/product.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QList>
#include <QWidget>

class QToolButton;

namespace porlu::core {
class AppRouter;
class FavoriteService;
class LazyListView;
class Logger;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::product {

struct FavoritesPageServices {
    core::FavoriteService &favorites; // the device's favourites
};

// "/favorites": the favourite products kept on this device, in the order they were added. A product opens
// its page, the heart removes it at once, the app bar's bin clears them all after a confirmation, and a pull
// reads the stored list again. The stored list is read once per load; rows are built as they come into view.
class FavoritesPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 920;
    static constexpr int kSkeletonItems = 6;

    FavoritesPage(core::AppRouter &router, FavoritesPageServices services, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    const QList<api::Product> &favorites() const { return m_favorites; }
    // The skeleton (loading), empty or the list (content); its history holds every view the body took.
    const core::PageLoad &load() const { return m_load; }

    QToolButton *clearButton() const { return m_clear; }
    core::LazyListView *list() const { return m_list; }
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }

    QCoro::Task<> loadFavorites(bool refresh = false);
    QCoro::Task<> removeFromFavorites(api::Product product);
    void showClearAllDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    QWidget *buildRow(int row);
    QWidget *buildFavoriteItem(const api::Product &product);
    QWidget *buildEmptyState();
    QCoro::Task<> clearAll();
    void openProduct(qint64 productId);

    core::AppRouter &m_router;
    FavoritesPageServices m_services;
    core::Logger &m_log;

    bool m_loading = false;
    bool m_hasMore = true;
    QList<api::Product> m_favorites;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;

    QWidget *m_bar = nullptr;
    QToolButton *m_clear = nullptr;
    core::LazyListView *m_list = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
};

} // namespace porlu::features::product
