/*
 * Shows one store's posts as a scrolling column of cards and keeps it in step with page loads and
 * likes. loadPosts fetches a page into m_posts and sets the loading, failure and end-of-list
 * fields; render() then derives one of four views from them and holds it in m_view. A like goes
 * round that path: toggleLike writes overrides keyed by post id and redraws just the cards of that
 * post. Once rendered, m_cards runs parallel to m_posts by index, and the pointers into a view are
 * null while another view is up.
 */
#include "features/store/presentation/widgets/seller_posts_list.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/default_api.h"

#include "localizations_scope.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::store {

namespace {

constexpr int kShellMaxWidth = 920;
constexpr int kEmptyMaxWidth = 520;
constexpr qreal kDetailSheetFraction = 0.7;

// A placeholder shaped like a post card: avatar and two lines, title and text lines, an image block and two
// action chips.
QWidget *postCardSkeleton()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *header = new QWidget(body);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new core::SkeletonLoading(40, 40, 20));
    auto *names = new QWidget(header);
    auto *lines = new QVBoxLayout(names);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    lines->addWidget(new core::SkeletonLoading(120, 12, 4));
    lines->addWidget(new core::SkeletonLoading(72, 10, 4));
    row->addWidget(names, 1);
    column->addWidget(header);
    column->addWidget(new core::SkeletonLoading(220, 16, 4));
    column->addWidget(new core::SkeletonLoading(core::kInfinite, 12, 4));
    column->addWidget(new core::SkeletonLoading(core::kInfinite, 140, 8));
    auto *chips = new QWidget(body);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(new core::SkeletonLoading(56, 20, 10));
    chipRow->addWidget(new core::SkeletonLoading(56, 20, 10));
    chipRow->addStretch(1);
    column->addWidget(chips);
    auto *card = new core::FrontstageCard(body);
    // The list column has a spacing of 0, so this bottom margin makes the gap between one skeleton
    // and the next.
    card->setMargin(QMargins(0, 0, 0, 12));
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// The post's title and text in a sheet; images, tags and counts stay on the card.
QWidget *postDetailPanel(const api::PostResponse &post, QWidget *context)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *panel = new QFrame;
    panel->setObjectName(u"sellerPostDetailSheet"_qs);
    // The selector names this one frame, so the rounded top corners are not inherited by the
    // labels and the scroll area inside it.
    panel->setStyleSheet(u"#sellerPostDetailSheet { background: %1; border-top-left-radius: 16px; "
                         "border-top-right-radius: 16px; }"_qs.arg(core::cssColor(scheme.surface)));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 8, 0, 0);
    auto *handle = new QWidget(panel);
    handle->setObjectName(u"sellerPostDetailHandle"_qs);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(u"background: %1; border-radius: 2px;"_qs.arg(core::cssColor(scheme.outlineVariant)));
    outer->addWidget(handle, 0, Qt::AlignHCenter);
    auto *scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets the two labels wrap and leaves only
    // vertical scrolling.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(12);
    auto *title = core::makePlainLabel(post.title.value_or(QString()),
                                       core::themeTextStyle(context, core::TextStyle::titleLarge), content);
    title->setObjectName(u"sellerPostDetailTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *text = core::makePlainLabel(post.content.value_or(QString()),
                                      core::themeTextStyle(context, core::TextStyle::bodyMedium), content);
    text->setObjectName(u"sellerPostDetailContent"_qs);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    panel->setMinimumHeight(240);
    return panel;
}

// The panel arrives without a parent, so when the list is already gone nothing else would free it
// and it is deleted here. The QPointer is what makes that case visible: it turns null once the
// widget is destroyed.
QCoro::Task<> showSheet(QPointer<QWidget> context, QWidget *panel)
{
    if (!context) {
        delete panel;
        co_return;
    }
    co_await core::BottomSheetOverlay::open(context, panel, kDetailSheetFraction);
}

} // namespace

SellerPostsList::SellerPostsList(qint64 sellerId, api::DefaultApi &api, bool, bool, QWidget *parent)
    : QWidget(parent)
    , m_sellerId(sellerId)
    , m_defaultApi(api)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"sellerPostsList"_qs);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // m_layout must exist before this call, because render() adds its view to it. The task started
    // on the next line runs up to its first wait at once, so the skeleton replaces this first view
    // before the constructor returns.
    render();
    m_load.launch(loadPosts(), u"SellerPostsList.loadPosts"_qs);
}

// Centres the child and caps its width: in a shell 1000 wide the child gets 920 and the two
// stretches share the other 80. The layout also makes the shell the child's parent, and
// renderCards and refreshCard rely on this when they reach a card's shell through parentWidget().
QWidget *SellerPostsList::shell(QWidget *child)
{
    auto *box = new QWidget;
    box->setObjectName(u"sellerPostsContentShell"_qs);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(0);
    child->setMaximumWidth(kShellMaxWidth);
    row->addWidget(child, 1, Qt::AlignTop);
    row->addStretch(0);
    return box;
}

// Fetches the page numbered m_page and appends it; with refresh it starts over at page 1. The list
// is emptied before the request goes out, so a refresh that fails ends in the error view and not
// with the earlier posts.
QCoro::Task<> SellerPostsList::loadPosts(bool refresh)
{
    // The first load, the retry, the pull and the button all come through here. Letting one run at
    // a time keeps two calls from asking for the same m_page and appending its posts twice.
    if (m_isLoading)
        co_return;
    m_load.begin();
    if (refresh) {
        m_page = 1;
        m_hasMore = true;
        m_posts.clear();
        render();
    }
    if (!m_hasMore)
        co_return;
    m_isLoading = true;
    m_failure.reset();
    // With no posts held this brings up the skeleton; with posts it leaves the cards alone and
    // turns the button into a spinner.
    render();

    api::PostSearchParam param;
    param.page = m_page;
    param.size = kPageSize;
    param.sortDirection = u"desc"_qs;
    const auto answer = co_await m_load.guard(core::attempt(m_defaultApi.getStorePosts(m_sellerId, param)));
    if (answer) {
        const std::optional<api::PagePostResponse> &page = *answer;
        // A missing "last" flag counts as "there may be more", and an empty or absent page then
        // ends the list. With 20 posts and no flag, pages 1 and 2 move m_page to 3, page 3 comes
        // back empty, and m_hasMore turns false with m_page still at 3.
        m_hasMore = !(page && page->last.value_or(false));
        if (page && !page->content.isEmpty()) {
            if (refresh)
                m_posts.clear();
            m_posts.append(page->content);
            ++m_page;
        } else {
            m_hasMore = false;
        }
    } else if (m_posts.isEmpty()) {
        // No posts to keep: the page says it failed, not that the store has none.
        m_failure =
            core::ErrorDisplayHelper::getErrorMessage(answer.failure(), l10n::catalogue().pleaseTryAgainLater());
    } else {
        // The posts already loaded stay on screen. m_page and m_hasMore have not moved, so the
        // next press of the button asks for the same page again.
        core::ErrorDisplayHelper::showError(this, answer.failure(), l10n::catalogue().sellerPostsLoadFailed());
    }
    // This must come before render(): with the flag still set an empty list would stay on the
    // skeleton, and the button would stay disabled.
    m_isLoading = false;
    render();
}

QCoro::Task<> SellerPostsList::onRefresh()
{
    co_await loadPosts(true);
}

void SellerPostsList::onLoadMore()
{
    m_load.launch(loadPosts(), u"SellerPostsList.onLoadMore"_qs);
}

// An override left by toggleLike outranks the flag that came with the post, since m_posts itself
// is not changed by a like. A post without an id cannot have an override, and a missing flag
// counts as not liked.
bool SellerPostsList::isLiked(const api::PostResponse &post) const
{
    if (post.id && m_likedOverrides.contains(*post.id))
        return m_likedOverrides.value(*post.id);
    return post.isLikedByCurrentUser.value_or(false);
}

void SellerPostsList::setStoreIdentity(std::optional<qint64> storeId, std::optional<QString> name,
                                       std::optional<QString> logoUrl)
{
    m_storeId = storeId;
    m_storeName = std::move(name);
    m_storeLogo = std::move(logoUrl);
    if (!m_posts.isEmpty())
        renderCards();
}

// The name is taken from the first of these that is there: the identity given to setStoreIdentity,
// the post's store name, its author name, then a fixed text. The identity is skipped when it is
// blank.
SellerPost SellerPostsList::convertToSellerPost(const api::PostResponse &post) const
{
    const auto &l = l10n::catalogue();
    SellerPost shown;
    shown.authorName = post.storeName.value_or(post.authorName.value_or(l.sellerPostsSellerNameUnavailable()));
    shown.authorAvatarUrl = post.storeLogo ? post.storeLogo : post.authorAvatar;
    // The store's name and logo of today, not those of the day the post went out.
    const bool ours = !m_storeId || !post.storeId || *post.storeId == *m_storeId;
    if (ours && m_storeName && !m_storeName->trimmed().isEmpty())
        shown.authorName = *m_storeName;
    if (ours && m_storeLogo && !m_storeLogo->trimmed().isEmpty())
        shown.authorAvatarUrl = m_storeLogo;
    shown.title = post.title.value_or(QString());
    shown.content = post.content.value_or(QString());
    shown.imageUrls = post.imageUrls.items();
    shown.tags = post.tags;
    shown.likeCount = post.id && m_likeCountOverrides.contains(*post.id) ? m_likeCountOverrides.value(*post.id)
                                                                         : post.likeCount.value_or(0);
    shown.commentCount = post.commentCount.value_or(0);
    shown.viewCount = post.viewCount.value_or(0);
    shown.isPinned = post.isTop.value_or(false);
    // The creation time wins over the publishing time; a post that has neither is dated to the
    // moment of this call.
    if (post.createdAt)
        shown.createdAt = *post.createdAt;
    else if (post.publishTime)
        shown.createdAt = *post.publishTime;
    else
        shown.createdAt = api::WireDateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
    return shown;
}

// The post is taken by value because the coroutine outlives the card whose tap started it: the
// first refreshCard below already replaces that card.
QCoro::Task<> SellerPostsList::toggleLike(api::PostResponse post)
{
    // An id stays in m_likePending until its answer is in, so a second tap meanwhile does nothing.
    // Otherwise the two requests could overlap and a rollback could restore a state that is no
    // longer the last one.
    if (!post.id || m_likePending.contains(*post.id))
        co_return;
    const qint64 id = *post.id;
    const bool liked = isLiked(post);
    // The count starts from the override where there is one, so repeated taps add up correctly. A
    // post that came with 5 likes shows 6 after a like; the next tap starts from 6 and goes back
    // to 5, although the post still says 5 throughout.
    const qint64 count =
        m_likeCountOverrides.contains(id) ? m_likeCountOverrides.value(id) : post.likeCount.value_or(0);
    // Shown at once; taken back if the server refuses.
    m_likePending.insert(id);
    m_likedOverrides.insert(id, !liked);
    m_likeCountOverrides.insert(id, liked ? count - 1 : count + 1);
    refreshCard(id);

    core::OutcomeFailure failed;
    if (liked) {
        const auto sent = co_await m_actions.guard(core::attempt(m_defaultApi.unlikePost(id)));
        failed = sent;
    } else {
        const auto sent = co_await m_actions.guard(core::attempt(m_defaultApi.likePost1(id)));
        failed = sent;
    }
    if (failed.failure()) {
        // Puts back the values read before the request. They are written as overrides too, not
        // removed, so an earlier successful like of the same post is kept.
        m_likedOverrides.insert(id, liked);
        m_likeCountOverrides.insert(id, count);
        core::ErrorDisplayHelper::showError(this, failed.failure(), l10n::catalogue().operationFailed());
    }
    m_likePending.remove(id);
    refreshCard(id);
}

void SellerPostsList::openPostDetail(const api::PostResponse &post)
{
    core::startDetached(showSheet(QPointer<QWidget>(this), postDetailPanel(post, this)),
                        u"SellerPostsList.openPostDetail"_qs);
}

// The handlers hold their own copy of the post, so they stay valid when m_posts is cleared or
// grows. What has changed since through a like is read from the overrides, both here and in
// toggleLike.
SellerPostCard *SellerPostsList::makeCard(const api::PostResponse &post)
{
    SellerPostCard::Actions actions;
    actions.onTap = [this, post] { openPostDetail(post); };
    actions.onComment = [this, post] { openPostDetail(post); };
    actions.onLike = [this, post] { m_actions.launch(toggleLike(post), u"SellerPostsList.toggleLike"_qs); };
    actions.onShare = [this] { core::AppToast::info(this, l10n::catalogue().sellerPostsSharePending()); };
    return new SellerPostCard(convertToSellerPost(post), isLiked(post), std::move(actions));
}

void SellerPostsList::render()
{
    using core::LoadState;
    // The order of the tests matters. Held posts win over a running load, so fetching page 2 keeps
    // the ten cards in view; loading wins over a failure, and the empty panel is left for a
    // finished load that brought nothing.
    const LoadState wanted = !m_posts.isEmpty() ? LoadState::content
                             : m_isLoading      ? LoadState::loading
                             : m_failure        ? LoadState::error
                                                : LoadState::empty;
    // An unchanged state keeps its view, and with it the scroll position. A repeated failure still
    // gets a new panel with its own message, because loadPosts passes through the loading state in
    // between.
    if (wanted == m_load.state() && m_view) {
        if (wanted == LoadState::content)
            renderCards();
        return;
    }
    if (m_view) {
        m_view->hide();
        // Deletion has to wait for the event loop, because this can run inside a click on the
        // retry button that sits in this very view.
        m_view->deleteLater();
    }
    // These all point into the view being dropped. The states that do not set them again leave
    // them null, and renderCards and updateLoadMore take a null m_column as "no list to fill".
    m_view = nullptr;
    m_refresh = nullptr;
    m_scroll = nullptr;
    m_column = nullptr;
    m_cards.clear();
    m_loadMoreShell = nullptr;
    m_loadMore = nullptr;
    m_retry = nullptr;
    m_load.show(wanted);

    const auto &l = l10n::catalogue();
    if (wanted == LoadState::error) {
        auto *body = new QWidget(this);
        body->setObjectName(u"sellerPostsError"_qs);
        auto *layout = new QVBoxLayout(body);
        m_retry = core::makeFilledButton(l.retry(), this, u"refresh"_qs);
        m_retry->setObjectName(u"sellerPostsRetry"_qs);
        // The error view appears only while no posts are held, so the retry starts from page 1.
        connect(m_retry, &QPushButton::clicked, this,
                [this] { m_load.launch(loadPosts(true), u"SellerPostsList.retry"_qs); });
        auto *panel = new core::FrontstageStatePanel(u"error_outline"_qs, l.sellerPostsLoadFailed(), *m_failure,
                                                     core::kitScheme(this).error, nullptr, {m_retry}, body);
        panel->setMaximumWidth(kEmptyMaxWidth);
        layout->addWidget(panel, 0, Qt::AlignCenter);
        m_view = body;
        m_layout->addWidget(m_view);
        return;
    }
    if (wanted == LoadState::empty) {
        // Centred and at most 520 wide, as the seller pages' state bodies are; no pull-to-refresh here.
        auto *body = new QWidget(this);
        body->setObjectName(u"sellerPostsEmpty"_qs);
        auto *layout = new QVBoxLayout(body);
        auto *panel = new core::FrontstageStatePanel(u"article_outlined"_qs, l.sellerPostsEmptyTitle(),
                                                     l.sellerPostsEmptyDescription(), std::nullopt, nullptr, {}, body);
        panel->setMaximumWidth(kEmptyMaxWidth);
        layout->addWidget(panel, 0, Qt::AlignCenter);
        m_view = body;
        m_layout->addWidget(m_view);
        return;
    }

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(core::frontstageListPadding(this));
    column->setSpacing(0);
    if (wanted == LoadState::loading) {
        scroll->setObjectName(u"sellerPostsSkeleton"_qs);
        for (int i = 0; i < 4; ++i)
            column->addWidget(shell(postCardSkeleton()));
        column->addStretch(1);
        scroll->setWidget(content);
        scroll->setParent(this);
        m_view = scroll;
        m_layout->addWidget(m_view);
        return;
    }
    scroll->setObjectName(u"sellerPostsScroll"_qs);
    column->addStretch(1);
    scroll->setWidget(content);
    m_scroll = scroll;
    m_column = column;
    // Only the content view is wrapped for pull-to-refresh; refreshIndicator() returns null in the
    // other three states.
    m_refresh = new core::RefreshIndicator(
        scroll, [this] { return onRefresh(); }, this);
    m_view = m_refresh;
    m_layout->addWidget(m_view);
    renderCards();
}

// Compares counts only and, when they differ, rebuilds the whole column: going from 10 to 20 posts
// makes 20 new cards, not 10. A like leaves the count as it is and is drawn by refreshCard.
void SellerPostsList::renderCards()
{
    if (!m_column)
        return;
    if (m_cards.size() != m_posts.size()) {
        for (SellerPostCard *card : std::as_const(m_cards)) {
            QWidget *box = card->parentWidget();
            // A shell waiting for deletion still has its place in the layout. Hiding it now keeps
            // old and new cards from showing together until it is gone.
            box->hide();
            box->deleteLater();
        }
        m_cards.clear();
        if (m_loadMoreShell) {
            m_loadMoreShell->hide();
            m_loadMoreShell->deleteLater();
            m_loadMoreShell = nullptr;
            m_loadMore = nullptr;
        }
        // Cards first, then the button, above the closing stretch.
        for (const api::PostResponse &post : std::as_const(m_posts)) {
            SellerPostCard *card = makeCard(post);
            m_column->insertWidget(m_column->count() - 1, shell(card));
            m_cards.append(card);
        }
    }
    updateLoadMore();
}

// Swaps the card inside its shell, so its place in the column is kept. The loop does not stop at
// the first match: a post that arrived on two pages has two cards, and both are redrawn. Posts
// without an id never match.
void SellerPostsList::refreshCard(qint64 postId)
{
    for (qsizetype i = 0; i < m_posts.size() && i < m_cards.size(); ++i) {
        if (m_posts.at(i).id != postId)
            continue;
        SellerPostCard *old = m_cards.at(i);
        QWidget *box = old->parentWidget();
        SellerPostCard *card = makeCard(m_posts.at(i));
        // The new card does not pass through shell(), so it needs the same width cap set here.
        card->setMaximumWidth(kShellMaxWidth);
        // The layout hands back the old card's item, which is ours to delete.
        delete box->layout()->replaceWidget(old, card);
        old->hide();
        // The tap that led here may still be running in the old card's handler, so the card must
        // not be deleted on the spot.
        old->deleteLater();
        m_cards[i] = card;
    }
}

// Brings the button in line with m_hasMore and m_isLoading. m_loadMoreShell and m_loadMore are set
// and cleared as a pair, so testing one of them is enough to know whether the button exists.
void SellerPostsList::updateLoadMore()
{
    if (!m_column)
        return;
    if (!m_hasMore) {
        if (m_loadMoreShell) {
            m_loadMoreShell->hide();
            m_loadMoreShell->deleteLater();
        }
        m_loadMoreShell = nullptr;
        m_loadMore = nullptr;
        return;
    }
    if (!m_loadMore) {
        m_loadMore = core::makeFilledButton(QString(), this);
        m_loadMore->setObjectName(u"sellerPostsLoadMore"_qs);
        m_loadMore->setMinimumSize(140, 40);
        auto *inner = new QHBoxLayout(m_loadMore);
        inner->setContentsMargins(0, 0, 0, 0);
        auto *spinner = new core::ProgressSpinner(18, 2, m_loadMore);
        spinner->setObjectName(u"sellerPostsLoadMoreSpinner"_qs);
        inner->addWidget(spinner, 0, Qt::AlignCenter);
        connect(m_loadMore, &QPushButton::clicked, this, &SellerPostsList::onLoadMore);
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 4, 0, 12);
        row->addWidget(m_loadMore, 0, Qt::AlignCenter);
        m_loadMoreShell = shell(box);
        // The last item of the column is the stretch, so this index puts the button after the
        // cards and before the stretch.
        m_column->insertWidget(m_column->count() - 1, m_loadMoreShell);
    }
    m_loadMore->setEnabled(!m_isLoading);
    // The text is emptied while loading because the spinner lies in the middle of the button,
    // where the text would be.
    m_loadMore->setText(m_isLoading ? QString() : l10n::catalogue().sellerPostsLoadMore());
    m_loadMore->findChild<core::ProgressSpinner *>()->setVisible(m_isLoading);
}

} // namespace porlu::features::store

#include "moc_seller_posts_list.cpp"
