#pragma once

#include "features/store/presentation/widgets/seller_post_card.h"

#include "porlu/api/model/post_response.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace porlu::api {
class DefaultApi;
}
namespace porlu::core {
class RefreshIndicator;
}

namespace porlu::features::store {

// A store's posts, newest first, ten a page with a "load more" button, pull-to-refresh, an optimistic like
// and unlike, and a sheet with a post's text. It loads its first page as soon as it is made.
class SellerPostsList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;

    // The two further options of the store pages are both off: they change nothing here.
    SellerPostsList(qint64 sellerId, api::DefaultApi &api, bool showHeader = false, bool embedded = false,
                    QWidget *parent = nullptr);

    qint64 sellerId() const { return m_sellerId; }
    // The skeleton while the first page loads, the posts, the empty panel, or the failure of the first page
    // with its retry.
    const core::PageLoad &load() const { return m_load; }
    const QList<api::PostResponse> &posts() const { return m_posts; }
    bool isLoading() const { return m_isLoading; }
    bool hasMore() const { return m_hasMore; }
    int nextPage() const { return m_page; }
    QList<SellerPostCard *> cards() const { return m_cards; }
    bool isLikePending(qint64 postId) const { return m_likePending.contains(postId); }
    QPushButton *loadMoreButton() const { return m_loadMore; }
    QPushButton *retryButton() const { return m_retry; }
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }

    // The store as its page shows it now: its posts carry the name and logo they were published under, and
    // show these instead once set. Another store's post (by its id) keeps its own.
    void setStoreIdentity(std::optional<qint64> storeId, std::optional<QString> name, std::optional<QString> logoUrl);

    QCoro::Task<> loadPosts(bool refresh = false);
    QCoro::Task<> onRefresh();
    void onLoadMore();
    QCoro::Task<> toggleLike(api::PostResponse post);
    void openPostDetail(const api::PostResponse &post);
    SellerPost convertToSellerPost(const api::PostResponse &post) const;
    bool isLiked(const api::PostResponse &post) const;

private:
    void render();
    void renderCards();
    void refreshCard(qint64 postId);
    SellerPostCard *makeCard(const api::PostResponse &post);
    void updateLoadMore();
    QWidget *shell(QWidget *child);

    qint64 m_sellerId;
    api::DefaultApi &m_defaultApi;
    std::optional<qint64> m_storeId;
    std::optional<QString> m_storeName;
    std::optional<QString> m_storeLogo;
    QList<api::PostResponse> m_posts;
    bool m_isLoading = false;
    std::optional<QString> m_failure; // why the first page did not come, while no post is shown
    bool m_hasMore = true;
    int m_page = 1;
    QHash<qint64, bool> m_likedOverrides;
    QHash<qint64, qint64> m_likeCountOverrides;
    QSet<qint64> m_likePending;

    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
    core::RefreshIndicator *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<SellerPostCard *> m_cards;
    QWidget *m_loadMoreShell = nullptr;
    QPushButton *m_loadMore = nullptr;
    QPushButton *m_retry = nullptr;
};

} // namespace porlu::features::store
