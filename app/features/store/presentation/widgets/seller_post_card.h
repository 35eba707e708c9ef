#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/wire_values.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QToolButton;

namespace porlu::features::store {

// What a post card shows of a store post.
struct SellerPost {
    QString authorName;
    std::optional<QString> authorAvatarUrl;
    QString title;
    QString content;
    QStringList imageUrls;
    QStringList tags;
    qint64 likeCount = 0;
    qint64 commentCount = 0;
    qint64 viewCount = 0;
    bool isPinned = false;
    api::WireDateTime createdAt;
};

// One store post: author and time, title and text, images, tags, and the like, comment, share and view row.
class SellerPostCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    // At most nine image cells; the ninth shows how many images are left over.
    static constexpr int kMaxImageCells = 9;

    struct Actions {
        std::function<void()> onTap;
        std::function<void()> onLike;
        std::function<void()> onComment;
        std::function<void()> onShare;
    };

    SellerPostCard(SellerPost post, bool isLiked, Actions actions, QWidget *parent = nullptr);

    const SellerPost &post() const { return m_post; }
    bool isLiked() const { return m_isLiked; }
    QToolButton *likeButton() const { return m_like; }
    QToolButton *commentButton() const { return m_comment; }
    QToolButton *shareButton() const { return m_share; }

    // The relative time of the current locale: "Just now", minutes, hours, "Yesterday", days, then the date.
    static QString formatTime(const api::WireDateTime &time);
    // Columns of the image grid: 2 for exactly two images, else 3.
    static int imageGridColumns(int imageCount);

private:
    QWidget *buildHeader();
    QWidget *buildTags();
    QWidget *buildImageGrid();
    QWidget *buildActions();
    QToolButton *buildActionButton(const QString &icon, const QString &label, const QString &semanticLabel,
                                   std::function<void()> action, std::optional<QColor> color = std::nullopt);

    SellerPost m_post;
    bool m_isLiked;
    Actions m_actions;
    QToolButton *m_like = nullptr;
    QToolButton *m_comment = nullptr;
    QToolButton *m_share = nullptr;
};

} // namespace porlu::features::store
