/*
 * Shows a product's message board: a composer, the paged posts as cards with their replies, and
 * likes and reports. Members such as m_posts, m_repliesByPost and m_pendingActions are the one
 * source of truth; a user action changes them and calls applyState, which brings the widgets into
 * line and reuses those whose content has not changed. Network work runs in coroutines under three
 * holders, m_load for pages, m_replies for reply lists and m_actions for what the user sends, so a
 * change of product can drop the first two while a sent action still finishes. The first load
 * waits for a showing with shouldLoad set, or for an explicit request.
 */
#include "features/product/presentation/widgets/product_board_section.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/product_board_api.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::product {

using namespace core;

namespace {

// The column of one appended page of cards. The layout above asks it for its height at more than one width in
// a pass; a plain box layout keeps one width and would measure every card's text again each time.
class PageColumn : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override { return cached(m_heights, width, false); }
    int minimumHeightForWidth(int width) const override { return cached(m_minimumHeights, width, true); }
    void invalidate() override
    {
        // Qt invalidates the layout when a child's size hint changes. Without clearing here, a
        // card whose text changed would keep its former height.
        m_heights.clear();
        m_minimumHeights.clear();
        QVBoxLayout::invalidate();
    }

private:
    // Returns the remembered height or measures once. The base class is named in the calls because
    // a plain virtual call would come straight back here.
    int cached(QHash<int, int> &cache, int width, bool minimum) const
    {
        const auto found = cache.constFind(width);
        if (found != cache.constEnd())
            return *found;
        const int height = minimum ? QVBoxLayout::minimumHeightForWidth(width) : QVBoxLayout::heightForWidth(width);
        // Dragging a window edge asks for many widths. The check runs before the insert, so the
        // cache holds at most 9 entries: the tenth width empties it and starts again with one.
        if (cache.size() > 8)
            cache.clear();
        cache.insert(width, height);
        return height;
    }

    // Mutable because Qt's height queries are const. Ordinary and minimum heights differ for the
    // same width, so each has its own table.
    mutable QHash<int, int> m_heights;
    mutable QHash<int, int> m_minimumHeights;
};

Logger &log()
{
    return LoggerConfig::getLogger(u"ProductBoardSection"_qs);
}

// A QPlainTextEdit accepts only a document with this layout class. The document belongs to owner
// and not to an editor, so the typed text outlives the editor showing it.
QTextDocument *makeController(QObject *owner)
{
    auto *document = new QTextDocument(owner);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    return document;
}

// The prefixes keep the kinds of action apart in the one set m_pendingActions: post 7 gives
// "like-post-7" and reply 7 gives "like-reply-7", which may run side by side.
QString likePostKey(qint64 id)
{
    return u"like-post-"_qs + QString::number(id);
}

QString likeReplyKey(qint64 id)
{
    return u"like-reply-"_qs + QString::number(id);
}

// Takes the id of the post being answered, so each post can have one reply on its way at a time.
QString replyKey(qint64 id)
{
    return u"reply-"_qs + QString::number(id);
}

api::ProductBoardSearchParam searchParam(int page, int size, const QString &sort)
{
    api::ProductBoardSearchParam param;
    param.page = page;
    param.size = size;
    param.sort = sort;
    return param;
}

// Awaits a load that a newer one may overtake: the action waiting on it goes on either way.
QCoro::Task<> settled(QCoro::Task<> load)
{
    try {
        co_await std::move(load);
    } catch (const Cancelled &) {
    }
}

// Lays the spinner over the button by hand, as no layout manages it: 12 from the left and centred,
// so a 40 high button puts it at y = 12. The button owns it.
QWidget *placeSpinner(QPushButton *button, const QString &name)
{
    auto *spinner = new ProgressSpinner(16, 2, button);
    spinner->setObjectName(name);
    spinner->move(12, (button->sizeHint().height() - 16) / 2);
    spinner->show();
    return spinner;
}

} // namespace

// Builds the fixed frame once: header, composer box and posts area. The final applyState fills it
// and touches all of these widgets, so it has to stay last.
ProductBoardSection::ProductBoardSection(AppRouter &router, ApiProvider api, Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_apiProvider(std::move(api))
    , m_inputs(inputs)
    , m_composerController(makeController(this))
{
    setObjectName(u"productBoardSectionView"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header stores a plain callback that no Qt connection cuts when the board is destroyed,
    // hence the guarded pointer. The same pattern serves the other callbacks below.
    QPointer<ProductBoardSection> self(this);
    m_header = new BoardSectionHeader(m_sort, [self](const QString &sort) {
        if (self)
            self->changeSort(sort);
    });
    column->addWidget(m_header);
    column->addSpacing(16);
    m_composerBox = new QWidget;
    auto *composerLayout = new QVBoxLayout(m_composerBox);
    composerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_composerBox);
    column->addSpacing(16);
    m_postsArea = new QWidget;
    m_postsArea->setObjectName(u"boardPostsArea"_qs);
    m_postsLayout = new QVBoxLayout(m_postsArea);
    m_postsLayout->setContentsMargins(0, 0, 0, 0);
    m_postsLayout->setSpacing(0);
    m_list = new QWidget;
    m_list->setObjectName(u"boardPostList"_qs);
    auto *listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    // Nested inside the list's own column, so a card added here gets m_list as its parent widget.
    // holderLayout relies on that.
    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(8);
    listColumn->addLayout(m_cardsLayout);
    m_loadMore = makeOutlinedButton(u"載入更多留言"_qs, this);
    m_loadMore->setObjectName(u"boardLoadMoreButton"_qs);
    connect(m_loadMore, &QPushButton::clicked, this,
            [this] { m_load.launch(loadPosts(false), u"ProductBoardSection.loadMore"_qs); });
    listColumn->addWidget(m_loadMore, 0, Qt::AlignHCenter);
    m_postsLayout->addWidget(m_list);
    m_list->hide();
    column->addWidget(m_postsArea);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"productBoardCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
    applyState();
}

ProductBoardSection::~ProductBoardSection() = default;

// Fetching the endpoint is put off to the first showing, so a board that is neither shown nor
// asked to act never calls the provider.
void ProductBoardSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_api) {
        m_api = m_apiProvider ? m_apiProvider() : nullptr;
        if (m_inputs.shouldLoad)
            requestInitialLoad();
    }
}

api::ProductBoardApi *ProductBoardSection::api()
{
    // A board asked to act before its first showing takes the endpoint class then.
    if (!m_api && m_apiProvider)
        m_api = m_apiProvider();
    return m_api;
}

void ProductBoardSection::setInputs(Inputs inputs)
{
    // m_inputs is replaced before anything is launched, because loadPosts reads the product id
    // from it. Another product drops all post state; for the same product only shouldLoad going
    // from false to true starts a load.
    const Inputs old = m_inputs;
    m_inputs = inputs;
    // Before its first showing the board only keeps the inputs; the showing applies shouldLoad.
    if (old.productId != inputs.productId) {
        clearPostState();
        if (inputs.shouldLoad && m_api)
            requestInitialLoad();
    } else if (!old.shouldLoad && inputs.shouldLoad && m_api) {
        requestInitialLoad();
    }
    // Also needed when only the login changed: the composer is then rebuilt, and cards differ
    // through canReply.
    applyState();
}

// ---- loading ----

void ProductBoardSection::requestInitialLoad()
{
    // Lets showings, input changes and the panel's button all ask freely; just the first request
    // counts until clearPostState lowers the flag.
    if (m_initialLoadRequested)
        return;
    m_initialLoadRequested = true;
    m_load.launch(loadPosts(true), u"ProductBoardSection.requestInitialLoad"_qs);
}

void ProductBoardSection::refreshPosts()
{
    // A refresh replaces the posts alone. Expanded posts, replies already fetched and reply drafts
    // stay until clearPostState.
    if (m_initialLoadRequested)
        m_load.launch(loadPosts(true), u"ProductBoardSection.refreshPosts"_qs);
    else
        requestInitialLoad();
}

void ProductBoardSection::changeSort(const QString &sort)
{
    if (sort == m_sort)
        return;
    // The sort is stored first because the load reads it. On a board still waiting to load,
    // choosing a sort starts the first load.
    m_sort = sort;
    applyState();
    refreshPosts();
}

// Loads page 1 on reset, otherwise the page after the last one received. A reset overtakes a load
// in flight, while a further page gives way: it returns at once when another is running or the
// last page is already in.
QCoro::Task<> ProductBoardSection::loadPosts(bool reset)
{
    if (reset) {
        m_initialLoadRequested = true;
        m_loading = true;
        m_errorMessage.reset();
        m_page = 1;
        // Held true until the answer arrives, so no further page can be requested beside a page-1
        // load.
        m_isLastPage = true;
        m_load.begin();
        applyState();
    } else {
        if (m_loadingMore || m_isLastPage)
            co_return;
        m_loadingMore = true;
        applyState();
    }
    // m_page moves on only with a successful answer: with page 2 loaded this asks for 3, and a
    // failure leaves it at 2.
    const int page = reset ? 1 : m_page + 1;
    const qint64 productId = m_inputs.productId;
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    // Dropped at the await when the board is gone, or a newer page-1 load or another product took over.
    auto answer = co_await m_load.guard(attempt(endpoint->posts(productId, searchParam(page, kPageSize, m_sort))));
    if (!answer) {
        log().warning(u"Board posts failed to load: "_qs + answer.describeForLog());
        // Applies to a further page too: the error panel then takes the place of the list, the
        // posts are kept in memory, and the retry starts again from page 1.
        m_errorMessage = u"留言載入失敗"_qs;
        m_loading = false;
        m_loadingMore = false;
        applyState();
        co_return;
    }
    QList<Post> items;
    std::optional<bool> last;
    if (*answer) {
        items = (*answer)->content;
        last = (*answer)->last;
    }
    if (reset)
        m_posts = items;
    else
        m_posts.append(items);
    m_page = page;
    // Without a flag from the server, a page that is not full counts as the last. If kPageSize
    // were 20, 20 items would offer another page and 19 would not; an answer without a body has 0
    // items and ends the list.
    m_isLastPage = last.value_or(items.size() < kPageSize);
    m_loading = false;
    m_loadingMore = false;
    applyState();
}

// Forgets everything tied to the shown product. The composer's draft and m_pendingActions are left
// alone, since actions already sent run to their end and remove their own keys.
void ProductBoardSection::clearPostState()
{
    m_posts.clear();
    m_page = 1;
    m_isLastPage = true;
    // The flags are lowered here by hand: a load dropped by the restarts below stops at its await
    // and never reaches the lines that would lower them.
    m_loading = false;
    m_loadingMore = false;
    m_initialLoadRequested = false;
    m_errorMessage.reset();
    m_expandedPostIds.clear();
    m_loadingReplies.clear();
    m_repliesByPost.clear();
    for (QTextDocument *controller : std::as_const(m_replyControllers))
        controller->deleteLater();
    m_replyControllers.clear();
    // Answers still on their way belong to the former product. After the restarts they are dropped
    // at the guards and cannot fill the lists just cleared.
    m_load.scope().restart();
    m_replies.restart();
}

// ---- replies ----

void ProductBoardSection::toggleReplies(const Post &post)
{
    // Opens or closes a post's replies. A post without an id has nothing to key the state by, so
    // it is ignored.
    if (!post.id)
        return;
    const qint64 id = *post.id;
    if (m_expandedPostIds.contains(id)) {
        m_expandedPostIds.remove(id);
        applyState();
        return;
    }
    m_expandedPostIds.insert(id);
    applyState();
    // Fetched on opening and then kept. A failure stores nothing, so closing and opening the post
    // tries again, while an empty answer is stored and not asked for again.
    if (!m_repliesByPost.contains(id))
        m_replies.launch(loadReplies(id), u"ProductBoardSection.loadReplies"_qs);
}

// Fetches a single page of the latest replies. The loading flag is kept per post, so several
// opened posts can load at once.
QCoro::Task<> ProductBoardSection::loadReplies(qint64 postId)
{
    m_loadingReplies[postId] = true;
    applyState();
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    auto answer =
        co_await m_replies.guard(attempt(endpoint->replies(postId, searchParam(1, kReplyPageSize, u"latest"_qs))));
    if (!answer) {
        log().warning(u"Board replies failed to load: "_qs + answer.describeForLog());
        m_loadingReplies[postId] = false;
        applyState();
        AppToast::error(this, u"回覆載入失敗"_qs);
        co_return;
    }
    m_repliesByPost[postId] = *answer ? (*answer)->content : QList<Reply>();
    m_loadingReplies[postId] = false;
    applyState();
}

// Returns the post's reply draft, creating it on first use. The board owns it, so text being typed
// survives syncCards replacing the card around it.
QTextDocument *ProductBoardSection::replyControllerFor(qint64 postId)
{
    auto found = m_replyControllers.constFind(postId);
    if (found != m_replyControllers.constEnd())
        return *found;
    QTextDocument *controller = makeController(this);
    m_replyControllers.insert(postId, controller);
    return controller;
}

// ---- likes ----

QCoro::Task<> ProductBoardSection::likePost(Post post)
{
    // Checks the login before the id, so a signed-out viewer is sent to the login page in either
    // case. The post is taken by value because a coroutine outlives the caller's arguments.
    if (!ensureLoggedIn() || !post.id)
        co_return;
    const qint64 id = *post.id;
    const QString key = likePostKey(id);
    if (m_pendingActions.contains(key))
        co_return;
    // This key only stops a second click from sending the like twice; cardModel does not read it,
    // so the card looks the same meanwhile.
    m_pendingActions.insert(key);
    applyState();
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    auto answer = co_await m_actions.guard(attempt(endpoint->likePost(id)));
    if (!answer) {
        log().warning(u"Liking a board post failed: "_qs + answer.describeForLog());
        AppToast::error(this, u"按讚失敗"_qs);
    } else if (*answer) {
        // The server's copy replaces the post whole, which brings the new like count with
        // everything else. An answer without a body leaves the post as it is.
        const Post updated = **answer;
        replacePost(id, [updated](const Post &) { return updated; });
    }
    m_pendingActions.remove(key);
    applyState();
}

// The same course as likePost, with the post id added because replies are stored under their post.
QCoro::Task<> ProductBoardSection::likeReply(qint64 postId, Reply reply)
{
    if (!ensureLoggedIn() || !reply.id)
        co_return;
    const qint64 id = *reply.id;
    const QString key = likeReplyKey(id);
    if (m_pendingActions.contains(key))
        co_return;
    m_pendingActions.insert(key);
    applyState();
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    auto answer = co_await m_actions.guard(attempt(endpoint->likeReply(id)));
    if (!answer) {
        log().warning(u"Liking a board reply failed: "_qs + answer.describeForLog());
        AppToast::error(this, u"按讚失敗"_qs);
    } else if (*answer) {
        replaceReply(postId, id, **answer);
    }
    m_pendingActions.remove(key);
    applyState();
}

// Swaps the posts with this id for what change returns and redraws. A post without an id never
// matches, and if the id is no longer in the list nothing is altered, as after a change of
// product.
void ProductBoardSection::replacePost(qint64 postId, const std::function<Post(const Post &)> &change)
{
    QList<Post> next;
    next.reserve(m_posts.size());
    for (const Post &post : std::as_const(m_posts))
        next.append(post.id == postId ? change(post) : post);
    m_posts = next;
    applyState();
}

void ProductBoardSection::replaceReply(qint64 postId, qint64 replyId, const Reply &reply)
{
    // The post's replies may have been cleared while the request ran; a late answer must not
    // create a list holding one reply.
    auto found = m_repliesByPost.find(postId);
    if (found == m_repliesByPost.end())
        return;
    QList<Reply> next;
    next.reserve(found->size());
    for (const Reply &item : std::as_const(*found))
        next.append(item.id == replyId ? reply : item);
    *found = next;
    applyState();
}

// ---- posting ----

QCoro::Task<> ProductBoardSection::createPost()
{
    if (!ensureLoggedIn())
        co_return;
    // The text is copied before the first await, so later typing does not alter the request. Text
    // of blanks alone becomes empty and is refused.
    const QString text = m_composerController->toPlainText().trimmed();
    if (text.isEmpty()) {
        AppToast::warning(this, u"請先輸入留言內容"_qs);
        co_return;
    }
    m_posting = true;
    applyState();
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    api::ProductBoardPostCreateRequest request;
    request.body = text;
    auto answer = co_await m_actions.guard(attempt(endpoint->createPost1(m_inputs.productId, request)));
    if (!answer) {
        log().warning(u"Sending a board post failed: "_qs + answer.describeForLog());
        AppToast::error(this, u"留言送出失敗"_qs);
    } else {
        // Cleared only on success: a failed send leaves the text in place for another try.
        m_composerController->clear();
        if (*answer) {
            m_initialLoadRequested = true;
            m_loading = false;
            m_posts.prepend(**answer);
            applyState();
        } else {
            // With no post in the answer to prepend, page 1 is read again. Through settled a newer
            // load may overtake this one without ending createPost, which still has to show the
            // toast and lower m_posting.
            co_await m_actions.guard(settled(loadPosts(true)));
        }
        AppToast::success(this, u"留言已送出"_qs);
    }
    m_posting = false;
    applyState();
}

QCoro::Task<> ProductBoardSection::createReply(qint64 postId)
{
    if (!ensureLoggedIn())
        co_return;
    QTextDocument *controller = replyControllerFor(postId);
    const QString text = controller->toPlainText().trimmed();
    if (text.isEmpty()) {
        AppToast::warning(this, u"請先輸入回覆內容"_qs);
        co_return;
    }
    // Only one reply per post may be on its way. cardModel reads this key as submittingReply.
    const QString key = replyKey(postId);
    if (m_pendingActions.contains(key))
        co_return;
    m_pendingActions.insert(key);
    applyState();
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    api::ProductBoardReplyCreateRequest request;
    request.body = text;
    // The reply is written even if the product changes meanwhile; only its answer is not shown then.
    const quint64 product = m_replies.generation();
    auto answer = co_await m_actions.guard(attempt(endpoint->createReply(postId, request)));
    if (!answer) {
        log().warning(u"Sending a board reply failed: "_qs + answer.describeForLog());
        AppToast::error(this, u"回覆送出失敗"_qs);
    } else {
        // A change of product meanwhile released the editor.
        if (QTextDocument *current = m_replyControllers.value(postId))
            current->clear();
        if (*answer && m_replies.isCurrent(product)) {
            const Reply created = **answer;
            // The reply is stored before replacePost, whose applyState builds the card from both
            // the list and the post, so the reply and its count appear together.
            QList<Reply> list = m_repliesByPost.value(postId);
            list.append(created);
            m_repliesByPost.insert(postId, list);
            replacePost(postId, [created](const Post &post) {
                Post copy = post;
                // A missing count is taken as 0, so the first reply gives 1.
                copy.replyCount = post.replyCount.value_or(0) + 1;
                copy.lastReplyAt = created.createdAt;
                return copy;
            });
        }
        AppToast::success(this, u"已回覆"_qs);
    }
    m_pendingActions.remove(key);
    applyState();
}

// ---- reports ----

QCoro::Task<> ProductBoardSection::reportPost(qint64 postId)
{
    // The login is checked before the dialog opens, so nobody fills in a report that could not be
    // sent.
    if (!ensureLoggedIn())
        co_return;
    const std::optional<BoardReportPayload> payload = co_await m_actions.guard(showReportDialog());
    // The dialog was closed without sending, so no request is made and no message appears.
    if (!payload)
        co_return;
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    api::ProductBoardReportCreateRequest request;
    request.reason = payload->reason;
    request.description = payload->description;
    auto answer = co_await m_actions.guard(attempt(endpoint->reportPost(postId, request)));
    if (answer) {
        AppToast::success(this, u"已送出檢舉"_qs);
    } else {
        log().warning(u"Reporting a board post failed: "_qs + answer.describeForLog());
        AppToast::error(this, u"檢舉送出失敗"_qs);
    }
}

QCoro::Task<> ProductBoardSection::reportReply(qint64 replyId)
{
    if (!ensureLoggedIn())
        co_return;
    // Shares the dialog with reportPost; the two differ only in the endpoint and the id they send.
    const std::optional<BoardReportPayload> payload = co_await m_actions.guard(showReportDialog());
    if (!payload)
        co_return;
    api::ProductBoardApi *endpoint = api();
    if (!endpoint)
        co_return;
    api::ProductBoardReportCreateRequest request;
    request.reason = payload->reason;
    request.description = payload->description;
    auto answer = co_await m_actions.guard(attempt(endpoint->reportReply(replyId, request)));
    if (answer) {
        AppToast::success(this, u"已送出檢舉"_qs);
    } else {
        log().warning(u"Reporting a board reply failed: "_qs + answer.describeForLog());
        AppToast::error(this, u"檢舉送出失敗"_qs);
    }
}

// Shows the dialog without blocking and suspends until it yields a payload or nothing. The dialog
// deletes itself on closing, so its fields are read in the click handler and not after the await.
QCoro::Task<std::optional<BoardReportPayload>> ProductBoardSection::showReportDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"boardReportDialog"_qs);
    dialog->setWindowTitle(u"檢舉內容"_qs);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(makePlainLabel(u"檢舉內容"_qs, themeTextStyle(dialog, TextStyle::titleLarge, 800)));
    auto *form = new QFormLayout;
    auto *reason = new QComboBox;
    reason->setObjectName(u"boardReportReason"_qs);
    // The second text is the code sent as the report's reason; only the first is shown to the
    // viewer.
    reason->addItem(u"其他"_qs, u"OTHER"_qs);
    reason->addItem(u"垃圾訊息"_qs, u"SPAM"_qs);
    reason->addItem(u"不當內容"_qs, u"ABUSE"_qs);
    reason->setCurrentIndex(0);
    form->addRow(u"原因"_qs, reason);
    auto *note = new BoardTextEditor(nullptr, u"可選填"_qs, 2, 4, 0);
    note->setObjectName(u"boardReportNote"_qs);
    form->addRow(u"補充說明"_qs, note);
    column->addLayout(form);
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *cancel = makeTextButton(u"取消"_qs, dialog);
    cancel->setObjectName(u"boardReportCancel"_qs);
    QPushButton *send = makeFilledButton(u"送出"_qs, dialog);
    send->setObjectName(u"boardReportSend"_qs);
    row->addWidget(cancel);
    row->addWidget(send);
    column->addLayout(row);

    // Copied into each handler below, and every copy has to complete the same result that the last
    // line awaits.
    Completer<std::optional<BoardReportPayload>> result;
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(send, &QPushButton::clicked, dialog, [dialog, reason, note, result]() mutable {
        // The order matters: accept() emits finished, which completes with no result, so the
        // payload must be in place first.
        result.complete(BoardReportPayload{reason->currentData().toString(), note->toPlainText().trimmed()});
        dialog->accept();
    });
    // Any other way of closing gives no result.
    connect(dialog, &QDialog::finished, dialog, [result](int) mutable { result.complete(std::nullopt); });
    // Covers a dialog deleted without being closed, for instance together with the board, its
    // parent.
    connect(dialog, &QObject::destroyed, [result]() mutable { result.complete(std::nullopt); });
    // open() returns at once, unlike exec(), so no nested event loop runs. The signal is emitted
    // while the dialog is open and before the wait begins.
    dialog->open();
    Q_EMIT reportDialogOpened(dialog);
    co_return co_await result.value();
}

// More than a test: when nobody is signed in it also opens the login page. The caller must stop on
// false, and the action is not resumed after the login.
bool ProductBoardSection::ensureLoggedIn()
{
    if (m_inputs.viewerLoggedIn)
        return true;
    openRoute(m_router, LoginRoute(), u"ProductBoardSection.ensureLoggedIn"_qs);
    return false;
}

// ---- views ----

void ProductBoardSection::applyState()
{
    // The one way from state to widgets, to be called after every change of a member that is
    // displayed. It may be called often, since each step compares with what is already shown
    // before rebuilding.
    m_header->setSort(m_sort);
    // During a page-1 load the header holds no refresh action. Choosing another sort remains
    // possible and overtakes the load.
    if (m_loading) {
        m_header->setOnRefresh({});
    } else {
        QPointer<ProductBoardSection> self(this);
        m_header->setOnRefresh([self] {
            if (self)
                self->refreshPosts();
        });
    }
    buildComposer();
    buildPosts();
    Q_EMIT stateChanged();
}

// Brings the composer in line with the login: an editor with a send button, or a prompt with a
// login button. A rebuild does not lose the draft, which lives in m_composerController.
QWidget *ProductBoardSection::buildComposer()
{
    const bool signedIn = m_inputs.viewerLoggedIn;
    // Posting only changes the button: a new composer would lose its place and its height for a moment.
    if (m_composerSignedIn == signedIn) {
        updateComposerBusy();
        return m_composerBox;
    }
    m_composerSignedIn = signedIn;
    // The new button has no icon or state yet. An unset value differs from both true and false, so
    // updateComposerBusy cannot skip it.
    m_composerPosting.reset();
    QLayout *layout = m_composerBox->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that does not delete its widget, which
        // is why the widget is scheduled separately above.
        delete item;
    }
    // These pointed into the panel just retired. In the signed-out form the first three stay null,
    // and updateComposerBusy takes that as nothing to do.
    m_composerEditor = nullptr;
    m_postButton = nullptr;
    m_postSpinner = nullptr;
    m_signInButton = nullptr;
    const AppColorScheme &scheme = kitScheme(this);
    auto *panel = new QFrame;
    panel->setObjectName(u"boardComposer"_qs);
    QPointer<ProductBoardSection> self(this);
    if (signedIn) {
        panel->setStyleSheet(u"QFrame#boardComposer { border: 1px solid %1; border-radius: 8px; }"_qs.arg(
            cssColor(withOpacity(scheme.outline, 0.25))));
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        m_composerEditor =
            new BoardTextEditor(m_composerController, u"留下商品問題或使用心得..."_qs, 2, 4, kMaxPostLength);
        m_composerEditor->setObjectName(u"boardComposerEditor"_qs);
        column->addWidget(m_composerEditor);
        m_postButton = makeFilledButton(u"發留言"_qs, this);
        m_postButton->setObjectName(u"boardPostButton"_qs);
        m_postButton->setIconSize(QSize(18, 18));
        m_postSpinner = placeSpinner(m_postButton, u"boardPosting"_qs);
        connect(m_postButton, &QPushButton::clicked, this, [self] {
            if (self)
                self->m_actions.launch(self->createPost(), u"ProductBoardSection.createPost"_qs);
        });
        column->addWidget(m_postButton, 0, Qt::AlignRight);
        updateComposerBusy();
    } else {
        panel->setStyleSheet(
            u"QFrame#boardComposer { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
                cssColor(withOpacity(scheme.primary, 0.08)), cssColor(withOpacity(scheme.outline, 0.25))));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(12, 10, 8, 10);
        row->setSpacing(10);
        row->addWidget(new IconLabel(u"login"_qs, 20, scheme.primary));
        QLabel *text = makePlainLabel(u"登入後可以留言、回覆與按讚。"_qs, themeTextStyle(this, TextStyle::bodyMedium));
        text->setObjectName(u"boardSignInPrompt"_qs);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        m_signInButton = makeTextButton(u"登入"_qs, this);
        m_signInButton->setObjectName(u"boardSignInButton"_qs);
        connect(m_signInButton, &QPushButton::clicked, this, [self] {
            if (self)
                self->ensureLoggedIn();
        });
        row->addWidget(m_signInButton);
    }
    layout->addWidget(panel);
    return m_composerBox;
}

// Switches the send button between ready and sending, and does nothing when it already shows the
// wanted state.
void ProductBoardSection::updateComposerBusy()
{
    if (!m_postButton || m_composerPosting == m_posting)
        return;
    m_composerPosting = m_posting;
    // A disabled button passes the keys on to the next control, and the page scrolls to wherever that is: the
    // field just above keeps them, and the page keeps its place.
    if (m_posting && m_postButton->hasFocus() && m_composerEditor)
        m_composerEditor->setFocus(Qt::OtherFocusReason);
    m_postButton->setEnabled(!m_posting);
    if (m_posting) {
        // The leading blanks in the text keep room for the spinner, which lies over the button
        // where the icon was.
        m_postButton->setIcon(QIcon());
        m_postButton->setText(u"      發留言"_qs);
    } else {
        m_postButton->setIcon(kitIcon(u"send"_qs, kitScheme(this).onPrimary, 18));
        m_postButton->setText(u"發留言"_qs);
    }
    // Placed now that the button has its styled size.
    m_postSpinner->move(12, (std::max(m_postButton->height(), m_postButton->sizeHint().height()) - 16) / 2);
    m_postSpinner->setVisible(m_posting);
}

// Replaces the panel standing in for the list and takes over the new one. With null it only
// removes the old panel; showing the list again is left to the caller.
void ProductBoardSection::showPanel(QWidget *panel)
{
    if (m_panel) {
        m_postsLayout->removeWidget(m_panel);
        m_panel->hide();
        // Deleted later because the click being handled may come from this very panel: its retry
        // button starts a load, which calls applyState and ends up here.
        m_panel->deleteLater();
    }
    m_panel = panel;
    if (panel) {
        m_list->hide();
        m_postsLayout->addWidget(panel);
        panel->show();
    }
}

// Decides between the cards and one of four panels. The order of the tests is the rule: not yet
// requested comes before loading, loading before an error, and an error before empty, so a retry
// shows the spinner and posts kept from before do not hide a failure.
void ProductBoardSection::buildPosts()
{
    QPointer<ProductBoardSection> self(this);
    QString kind;
    if (!m_initialLoadRequested)
        kind = u"deferred"_qs;
    else if (m_loading)
        kind = u"loading"_qs;
    else if (m_errorMessage)
        kind = u"error"_qs;
    else if (m_posts.isEmpty())
        kind = u"empty"_qs;
    // A blank kind means there are posts to show. The deferred state has no LoadState of its own
    // here and is reported as loading.
    if (kind.isEmpty())
        m_load.show(LoadState::content);
    else if (kind == u"error")
        m_load.show(LoadState::error);
    else if (kind == u"empty")
        m_load.show(LoadState::empty);
    else
        m_load.show(LoadState::loading);
    if (kind.isEmpty()) {
        if (m_panel)
            showPanel(nullptr);
        // Forgotten so that the next panel is built afresh, whatever its kind.
        m_panelKind.clear();
        syncCards();
        m_list->show();
        return;
    }
    // applyState runs for many unrelated changes; keeping the panel lets its spinner turn on
    // without starting over.
    if (kind == m_panelKind && m_panel)
        return;
    m_panelKind = kind;
    QWidget *panel = nullptr;
    if (kind == u"deferred") {
        panel =
            new BoardInlineState(u"forum_outlined"_qs, u"留言稍後載入"_qs,
                                 u"滑到這裡或需要查看時再載入留言，避免拖慢商品詳情首屏。"_qs, u"載入留言"_qs, [self] {
                                     if (self)
                                         self->requestInitialLoad();
                                 });
        panel->setObjectName(u"boardDeferredPanel"_qs);
    } else if (kind == u"loading") {
        panel = new QWidget;
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 24, 0, 24);
        row->addWidget(new ProgressSpinner(32, 3), 0, Qt::AlignCenter);
        panel->setObjectName(u"boardLoadingPanel"_qs);
    } else if (kind == u"error") {
        panel = new BoardInlineState(u"error_outline"_qs, *m_errorMessage, std::nullopt, u"重試"_qs, [self] {
            if (self)
                self->m_load.launch(self->loadPosts(true), u"ProductBoardSection.retry"_qs);
        });
        panel->setObjectName(u"boardErrorPanel"_qs);
    } else {
        panel = new BoardInlineState(u"forum_outlined"_qs, u"目前還沒有留言"_qs,
                                     u"成為第一個留下商品問題或使用心得的人。"_qs, std::nullopt, {});
        panel->setObjectName(u"boardEmptyPanel"_qs);
    }
    showPanel(panel);
}

// Collects everything a card displays. syncCards compares these models to decide on a rebuild, so
// state that a card shows must be part of the model, or a change to it would leave the old card
// standing.
PostCardModel ProductBoardSection::cardModel(const Post &post)
{
    PostCardModel model;
    model.post = post;
    model.canReply = m_inputs.viewerLoggedIn;
    if (post.id) {
        const qint64 id = *post.id;
        model.expanded = m_expandedPostIds.contains(id);
        model.loadingReplies = m_loadingReplies.value(id, false);
        model.replies = m_repliesByPost.value(id);
        model.replyController = replyControllerFor(id);
        model.submittingReply = m_pendingActions.contains(replyKey(id));
    }
    return model;
}

// Gives a card its actions. They run on the board, so replacing the card does not end them, and
// the captured post stays current because a changed post gets a new card. Without an id, reporting
// and replying are left unset.
PostCardCallbacks ProductBoardSection::cardCallbacks(const Post &post)
{
    QPointer<ProductBoardSection> self(this);
    PostCardCallbacks callbacks;
    callbacks.onLike = [self, post] {
        if (self)
            self->m_actions.launch(self->likePost(post), u"ProductBoardSection.likePost"_qs);
    };
    callbacks.onToggleReplies = [self, post] {
        if (self)
            self->toggleReplies(post);
    };
    if (post.id) {
        const qint64 id = *post.id;
        callbacks.onReport = [self, id] {
            if (self)
                self->m_actions.launch(self->reportPost(id), u"ProductBoardSection.reportPost"_qs);
        };
        callbacks.onSubmitReply = [self, id] {
            if (self)
                self->m_actions.launch(self->createReply(id), u"ProductBoardSection.createReply"_qs);
        };
    }
    const std::optional<qint64> postId = post.id;
    callbacks.onLikeReply = [self, postId](const Reply &reply) {
        if (self && postId)
            self->m_actions.launch(self->likeReply(*postId, reply), u"ProductBoardSection.likeReply"_qs);
    };
    callbacks.onReportReply = [self](const Reply &reply) {
        if (self && reply.id)
            self->m_actions.launch(self->reportReply(*reply.id), u"ProductBoardSection.reportReply"_qs);
    };
    return callbacks;
}

// Matches the cards to m_posts with as few new ones as possible. Shown 5, 7 and wanted 5, 7, 9
// builds only 9 and appends it. Wanted 9, 5, 7, as after sending a post, takes the second branch,
// where 5 and 7 are moved and 9 is built.
void ProductBoardSection::syncCards()
{
    QList<PostCardModel> wanted;
    wanted.reserve(m_posts.size());
    for (const Post &post : std::as_const(m_posts))
        wanted.append(cardModel(post));
    // A card may be the sender of the click being handled: it goes after the event.
    auto retire = [](PostCard *card) {
        card->hide();
        card->deleteLater();
    };
    auto build = [this](const PostCardModel &model) {
        ++m_builtCards;
        return new PostCard(model, cardCallbacks(model.post));
    };
    // Cards already shown in the same order (an appended page, a changed post) are kept or rebuilt in place.
    bool samePrefix = m_cards.size() <= wanted.size();
    for (qsizetype i = 0; samePrefix && i < m_cards.size(); ++i) {
        // A card without an id cannot be recognised again, so it sends the whole list through the
        // other branch.
        const std::optional<qint64> &shownId = m_cards[i]->model().post.id;
        samePrefix = shownId && shownId == wanted[i].post.id;
    }
    if (samePrefix) {
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            if (m_cards[i]->model() == wanted[i])
                continue;
            PostCard *card = build(wanted[i]);
            // The card may sit in the list's column or in an appended page. The new one goes in
            // before the old is taken out, while indexOf can still find the place.
            QBoxLayout *holder = holderLayout(m_cards[i]);
            holder->insertWidget(holder->indexOf(m_cards[i]), card);
            holder->removeWidget(m_cards[i]);
            retire(m_cards[i]);
            m_cards[i] = card;
        }
        if (m_cards.size() < wanted.size()) {
            // The new cards are laid out in a holder that is shown once: a card shown on its own in the shown
            // column lays out the whole column again, once per card.
            auto *page = new QWidget;
            auto *pageColumn = new PageColumn(page);
            pageColumn->setContentsMargins(0, 0, 0, 0);
            pageColumn->setSpacing(8);
            for (qsizetype i = m_cards.size(); i < wanted.size(); ++i) {
                PostCard *card = build(wanted[i]);
                pageColumn->addWidget(card);
                m_cards.append(card);
            }
            m_cardsLayout->addWidget(page);
            m_pages.append(page);
        }
    } else {
        // Another order: cards of unchanged posts are reused, the rest built anew.
        QHash<qint64, PostCard *> byId;
        for (PostCard *card : std::as_const(m_cards)) {
            // Every card leaves its layout first, so adding them back one by one produces the
            // wanted order.
            holderLayout(card)->removeWidget(card);
            const std::optional<qint64> &id = card->model().post.id;
            // A second card with the same id is retired, since the table holds one per id; its
            // post gets a new card below.
            if (id && !byId.contains(*id))
                byId.insert(*id, card);
            else
                retire(card);
        }
        QList<PostCard *> next;
        for (const PostCardModel &model : std::as_const(wanted)) {
            PostCard *card = nullptr;
            if (model.post.id) {
                // Taking the card out of the table, null if there is none, leaves behind just
                // those whose posts are gone; they are retired after the loop.
                PostCard *old = byId.take(*model.post.id);
                if (old && old->model() == model)
                    card = old;
                else if (old)
                    retire(old);
            }
            if (!card)
                card = build(model);
            m_cardsLayout->addWidget(card);
            // A card moved out of a page changes its parent, and Qt hides a widget on that.
            card->show();
            next.append(card);
        }
        for (PostCard *left : std::as_const(byId))
            retire(left);
        m_cards = next;
        // The pages go last: by now the reused cards have m_list as their parent, so deleting a
        // page takes only retired cards with it.
        for (QWidget *page : std::as_const(m_pages)) {
            m_cardsLayout->removeWidget(page);
            page->hide();
            page->deleteLater();
        }
        m_pages.clear();
    }
    m_loadMore->setVisible(!m_isLastPage);
    // The button is touched only when the busy state changes, so other redraws neither restart the
    // spinner nor add another one.
    if (m_loadMoreBusy != m_loadingMore) {
        m_loadMoreBusy = m_loadingMore;
        m_loadMore->setEnabled(!m_loadingMore);
        if (auto *old = m_loadMore->findChild<ProgressSpinner *>())
            old->deleteLater();
        if (m_loadingMore) {
            m_loadMore->setIcon(QIcon());
            m_loadMore->setText(u"      載入更多留言"_qs);
            placeSpinner(m_loadMore, u"boardLoadingMore"_qs);
        } else {
            m_loadMore->setText(u"載入更多留言"_qs);
            m_loadMore->setIcon(kitIcon(u"expand_more"_qs, kitScheme(this).primary, 18));
        }
    }
}

// A card directly under m_list belongs to m_cardsLayout, not to the list's outer column that
// m_list->layout() would return. Otherwise its parent is an appended page with a layout of its
// own.
QBoxLayout *ProductBoardSection::holderLayout(PostCard *card) const
{
    if (card->parentWidget() == m_list)
        return m_cardsLayout;
    return qobject_cast<QBoxLayout *>(card->parentWidget()->layout());
}

// The cards of the last syncCards, which remain while a panel covers the list.
QList<PostCard *> ProductBoardSection::postCards() const
{
    return m_cards;
}

PostCard *ProductBoardSection::cardFor(qint64 postId) const
{
    // Returns the first match, or null when the post has no card; cards without an id never match.
    for (PostCard *card : m_cards) {
        if (card->model().post.id == postId)
            return card;
    }
    return nullptr;
}

} // namespace porlu::features::product

#include "moc_product_board_section.cpp"
