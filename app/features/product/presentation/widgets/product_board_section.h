#pragma once

#include "features/product/presentation/widgets/product_board_views.h"

#include "porlu/api/model/product_board_post_response.h"
#include "porlu/api/model/product_board_reply_response.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QDialog;
class QTextDocument;
class QVBoxLayout;

namespace porlu::api {
class ProductBoardApi;
}
namespace porlu::core {
class AppRouter;
}

namespace porlu::features::product {

class BoardTextEditor;

// What the report dialog gives: "OTHER", "SPAM" or "ABUSE" and the trimmed note, possibly empty.
struct BoardReportPayload {
    QString reason;
    QString description;
};

// The product's public discussion board: posts five a page by latest or hot, replies under each post, likes,
// reports and new posts. Nothing is fetched until the host sets shouldLoad or the viewer asks; a signed-out
// viewer is sent to the sign-in page instead of acting.
class ProductBoardSection : public QWidget
{
    Q_OBJECT

public:
    using Post = api::ProductBoardPostResponse;
    using Reply = api::ProductBoardReplyResponse;
    // Gives the one endpoint class; asked once, when the board is first shown.
    using ApiProvider = std::function<api::ProductBoardApi *()>;

    static constexpr int kPageSize = 5;
    static constexpr int kReplyPageSize = 20;
    static constexpr int kMaxPostLength = 500;

    struct Inputs {
        qint64 productId = 0;
        bool viewerLoggedIn = false;
        bool shouldLoad = false;
    };

    ProductBoardSection(core::AppRouter &router, ApiProvider api, Inputs inputs, QWidget *parent = nullptr);
    ~ProductBoardSection() override;

    // The host's rebuild with new inputs.
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }

    // The state, for the views and the tests.
    const QList<Post> &posts() const { return m_posts; }
    const QString &sort() const { return m_sort; }
    int page() const { return m_page; }
    bool initialLoadRequested() const { return m_initialLoadRequested; }
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool isLastPage() const { return m_isLastPage; }
    bool posting() const { return m_posting; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QSet<QString> &pendingActions() const { return m_pendingActions; }
    const QHash<qint64, QList<Reply>> &repliesByPost() const { return m_repliesByPost; }
    const QSet<qint64> &expandedPostIds() const { return m_expandedPostIds; }
    const QHash<qint64, QTextDocument *> &replyControllers() const { return m_replyControllers; }
    QTextDocument *composerController() const { return m_composerController; }
    // The posts' load: loading (also before it was asked for), content, empty or error.
    const core::PageLoad &load() const { return m_load; }

    // The views shown now.
    BoardSectionHeader *header() const { return m_header; }
    BoardTextEditor *composerEditor() const { return m_composerEditor; }
    QPushButton *postButton() const { return m_postButton; }
    QPushButton *signInButton() const { return m_signInButton; }
    QWidget *postsArea() const { return m_postsArea; }
    QList<PostCard *> postCards() const;
    PostCard *cardFor(qint64 postId) const;
    QPushButton *loadMoreButton() const { return m_loadMore; }
    // How many post cards were built since the board was made.
    int builtCardCount() const { return m_builtCards; }

    // Operations.
    void requestInitialLoad();
    void refreshPosts();
    void changeSort(const QString &sort);
    QCoro::Task<> loadPosts(bool reset);
    void clearPostState();
    void toggleReplies(const Post &post);
    QCoro::Task<> loadReplies(qint64 postId);
    QCoro::Task<> likePost(Post post);
    QCoro::Task<> likeReply(qint64 postId, Reply reply);
    void replacePost(qint64 postId, const std::function<Post(const Post &)> &change);
    void replaceReply(qint64 postId, qint64 replyId, const Reply &reply);
    QCoro::Task<> createPost();
    QCoro::Task<> createReply(qint64 postId);
    QCoro::Task<> reportPost(qint64 postId);
    QCoro::Task<> reportReply(qint64 replyId);
    QCoro::Task<std::optional<BoardReportPayload>> showReportDialog();
    bool ensureLoggedIn();
    QTextDocument *replyControllerFor(qint64 postId);

Q_SIGNALS:
    // Every state update, after the views show it.
    void stateChanged();
    // The report dialog is open (for tests: it is modal).
    void reportDialogOpened(QDialog *dialog);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One state update: the views follow the state.
    void applyState();
    QWidget *buildComposer();
    void updateComposerBusy();
    void buildPosts();
    void syncCards();
    QBoxLayout *holderLayout(PostCard *card) const;
    PostCardModel cardModel(const Post &post);
    PostCardCallbacks cardCallbacks(const Post &post);
    void showPanel(QWidget *panel);
    api::ProductBoardApi *api();

    core::AppRouter &m_router;
    ApiProvider m_apiProvider;
    Inputs m_inputs;

    api::ProductBoardApi *m_api = nullptr;
    QTextDocument *m_composerController;
    QHash<qint64, QTextDocument *> m_replyControllers;
    QHash<qint64, QList<Reply>> m_repliesByPost;
    QSet<qint64> m_expandedPostIds;
    QHash<qint64, bool> m_loadingReplies;
    QSet<QString> m_pendingActions;
    QList<Post> m_posts;
    QString m_sort = QStringLiteral("latest");
    int m_page = 1;
    bool m_initialLoadRequested = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    bool m_isLastPage = true;
    bool m_posting = false;
    std::optional<QString> m_errorMessage;

    // The posts: every page-1 load and every change of product drop the answers of older ones.
    core::PageLoad m_load;
    // The replies: a change of product drops the answers for the old product.
    core::CoroutineScope m_replies;
    // Likes, posts, replies and reports: they end with the board.
    core::CoroutineScope m_actions;

    BoardSectionHeader *m_header = nullptr;
    QWidget *m_composerBox = nullptr;
    BoardTextEditor *m_composerEditor = nullptr;
    QPushButton *m_postButton = nullptr;
    QWidget *m_postSpinner = nullptr;
    QPushButton *m_signInButton = nullptr;
    std::optional<bool> m_composerSignedIn;
    std::optional<bool> m_composerPosting;
    QWidget *m_postsArea = nullptr;
    QVBoxLayout *m_postsLayout = nullptr;
    QPointer<QWidget> m_panel;
    QString m_panelKind;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QList<PostCard *> m_cards;
    // The holders of appended pages of cards, in the cards' column.
    QList<QWidget *> m_pages;
    QPushButton *m_loadMore = nullptr;
    std::optional<bool> m_loadMoreBusy;
    int m_builtCards = 0;
};

} // namespace porlu::features::product
