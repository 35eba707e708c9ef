#pragma once

#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "porlu/api/model/product_board_post_response.h"
#include "porlu/api/model/product_board_reply_response.h"
#include "porlu/api/wire_values.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QTextDocument;
class QToolButton;
class QVariantAnimation;

namespace porlu::features::product {

// The board's texts of times, names and badges.
QString formatTime(const std::optional<api::WireDateTime> &value);
QString authorName(const std::optional<QString> &name);
QString badgeLabel(const std::optional<api::ProductBoardPostResponseAuthorBadgeEnum> &badge);
QString badgeLabel(const std::optional<api::ProductBoardReplyResponseAuthorBadgeEnum> &badge);

// A multi-line plain-text field that grows with its text between a least and a most number of lines; a
// positive limit refuses every character past it, typed or pasted.
class BoardTextEditor : public core::PlainTextEditor
{
    Q_OBJECT

public:
    BoardTextEditor(QTextDocument *document, const QString &hint, int minLines, int maxLines, int maxLength,
                    QWidget *parent = nullptr);
    int maxLength() const { return m_maxLength; }
    // The height that shows the text's lines (within the least and the most) inside the styled frame.
    int fittedHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void enforceLimit();
    void fitHeight();

    int m_minLines;
    int m_maxLines;
    int m_maxLength;
    bool m_trimming = false;
};

// A fully rounded label on a light primary tint.
class BadgeChip : public core::PlainLabel
{
    Q_OBJECT

public:
    explicit BadgeChip(const QString &label, QWidget *parent = nullptr);
};

// A centred panel of the posts area: icon, title, optional message and optional outlined button.
class BoardInlineState : public QFrame
{
    Q_OBJECT

public:
    BoardInlineState(const QString &icon, const QString &title, const std::optional<QString> &message,
                     const std::optional<QString> &actionLabel, std::function<void()> onAction,
                     QWidget *parent = nullptr);
    QPushButton *actionButton() const { return m_action; }

private:
    QPushButton *m_action = nullptr;
};

// One sort choice: a rounded pill whose fill changes colour over 200 ms.
class BoardSortPill : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 200;

    BoardSortPill(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    bool isSelectedPill() const { return m_selected; }
    void setSelectedPill(bool selected);
    QColor fillColor() const { return m_fill; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor targetFill() const;

    bool m_selected;
    QColor m_fill;
    QVariantAnimation *m_animation;
};

// "最新" and "熱門".
class BoardSortControls : public QWidget
{
    Q_OBJECT

public:
    BoardSortControls(const QString &sort, std::function<void(const QString &)> onSortChanged,
                      QWidget *parent = nullptr);
    void setSort(const QString &sort);
    BoardSortPill *latestPill() const { return m_latest; }
    BoardSortPill *hotPill() const { return m_hot; }

private:
    BoardSortPill *m_latest;
    BoardSortPill *m_hot;
};

// The board's title with its icon, the sort pills and the refresh button: one row from 520 wide, else two
// lines with the pills in a scrolling strip under the title.
class BoardSectionHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOneRowFrom = 520;

    BoardSectionHeader(const QString &sort, std::function<void(const QString &)> onSortChanged,
                       QWidget *parent = nullptr);
    void setSort(const QString &sort);
    // None disables the refresh button.
    void setOnRefresh(std::function<void()> onRefresh);
    bool isOneRow() const { return width() >= kOneRowFrom; }
    BoardSortControls *sortControls() const { return m_sort; }
    QToolButton *refreshButton() const { return m_refresh; }
    QScrollArea *sortStrip() const { return m_strip; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int titleHeight(int width) const;
    void arrange(int width);

    QWidget *m_icon;
    QWidget *m_title;
    BoardSortControls *m_sort;
    QToolButton *m_refresh;
    QScrollArea *m_strip;
    std::function<void()> m_onRefresh;
};

// One reply under an open post.
class ReplyTile : public QWidget
{
    Q_OBJECT

public:
    ReplyTile(const api::ProductBoardReplyResponse &reply, std::function<void()> onLike, std::function<void()> onReport,
              QWidget *parent = nullptr);
    QPushButton *likeButton() const { return m_like; }
    QToolButton *reportButton() const { return m_report; }

private:
    QPushButton *m_like;
    QToolButton *m_report;
};

// The reply editor with its "回覆" button.
class ReplyComposer : public QWidget
{
    Q_OBJECT

public:
    ReplyComposer(QTextDocument *controller, bool submitting, std::function<void()> onSubmit,
                  QWidget *parent = nullptr);
    BoardTextEditor *editor() const { return m_editor; }
    QPushButton *submitButton() const { return m_submit; }

private:
    BoardTextEditor *m_editor;
    QPushButton *m_submit;
};

// What a post card is built from; a card is rebuilt only when this changes.
struct PostCardModel {
    api::ProductBoardPostResponse post;
    bool expanded = false;
    bool loadingReplies = false;
    QList<api::ProductBoardReplyResponse> replies;
    QTextDocument *replyController = nullptr; // none for a post without an id
    bool canReply = false;
    bool submittingReply = false;
    bool operator==(const PostCardModel &) const = default;
};

struct PostCardCallbacks {
    std::function<void()> onLike;
    std::function<void()> onReport; // none: the flag is disabled
    std::function<void()> onToggleReplies;
    std::function<void()> onSubmitReply; // none: no composer
    std::function<void(const api::ProductBoardReplyResponse &)> onLikeReply;
    std::function<void(const api::ProductBoardReplyResponse &)> onReportReply;
};

// One post: author line, body, like and replies buttons, and, when open, its replies and the reply composer.
class PostCard : public QFrame
{
    Q_OBJECT

public:
    PostCard(PostCardModel model, PostCardCallbacks callbacks, QWidget *parent = nullptr);
    const PostCardModel &model() const { return m_model; }
    QPushButton *likeButton() const { return m_like; }
    QPushButton *repliesButton() const { return m_replies; }
    QToolButton *reportButton() const { return m_report; }
    QList<ReplyTile *> replyTiles() const { return m_tiles; }
    ReplyComposer *composer() const { return m_composer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PostCardModel m_model;
    QPushButton *m_like = nullptr;
    QPushButton *m_replies = nullptr;
    QToolButton *m_report = nullptr;
    QList<ReplyTile *> m_tiles;
    ReplyComposer *m_composer = nullptr;
};

} // namespace porlu::features::product
