/*
 * Builds the card for one post of a seller: author row, optional title, content, pictures, tags
 * and a row of action buttons. The constructor moves the post and the callbacks into members, runs
 * the build methods from top to bottom and hands the finished body to the base card. Button clicks
 * go straight to the callbacks, and the click handlers themselves change nothing on the card. The
 * picture grid has its own geometry: it works out the cell size from its width and corrects its
 * height when resized.
 */
#include "features/store/presentation/widgets/seller_post_card.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::store {

namespace {

constexpr int kCellGap = 4;
constexpr int kSingleImageHeight = 200;

// The fill uses the palette's Window colour, which PostImageGrid sets after the call; without
// autoFillBackground that colour would not be painted.
QWidget *loadingCell()
{
    auto *box = new QWidget;
    box->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new core::ProgressSpinner(20, 2, box), 0, Qt::AlignCenter);
    return box;
}

QWidget *failedCell(QColor colour)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new core::IconLabel(u"error_outline"_qs, 24, colour, box), 0, Qt::AlignCenter);
    return box;
}

// Darkens the last cell and names the images beyond it.
class MoreImagesShade final : public QWidget
{
public:
    MoreImagesShade(int hidden, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(u"sellerPostMoreImages"_qs);
        // Mouse events go through to the cell below, as if the shade were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label = core::makeTextLabel(u"+"_qs + QString::number(hidden), this);
        label->setObjectName(u"sellerPostMoreImagesText"_qs);
        core::setFontLook(label, 20, 700);
        core::setTextColour(label, QColor(Qt::white));
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    QLabel *label;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Black at 138 of 255, about 54 percent, so the picture still shows behind the white text.
        painter.fillRect(rect(), QColor(0, 0, 0, 138));
    }
};

// One picture full width and 200 high, or square cells in two or three columns.
class PostImageGrid final : public QWidget
{
public:
    // The card builds a grid only when there is at least one URL. Cells are children of the grid,
    // in the order of the URLs; m_cells only refers to them.
    PostImageGrid(const QStringList &urls, QWidget *parent)
        : QWidget(parent)
        , m_count(static_cast<int>(urls.size()))
        , m_columns(SellerPostCard::imageGridColumns(m_count))
    {
        setObjectName(u"sellerPostImageGrid"_qs);
        const core::AppColorScheme &scheme = core::kitScheme(this);
        // URLs past kMaxImageCells get no cell and no image widget; they only count towards the
        // shade's number.
        const int shown = std::min(m_count, SellerPostCard::kMaxImageCells);
        for (int i = 0; i < shown; ++i) {
            core::CachedNetworkImage::Options options;
            options.url = urls.at(i);
            options.fit = core::ImageFit::cover;
            options.borderRadius = 8;
            QWidget *placeholder = loadingCell();
            QPalette palette = placeholder->palette();
            palette.setColor(QPalette::Window, scheme.surfaceContainerHighest);
            placeholder->setPalette(palette);
            auto *cell = new core::CachedNetworkImage(options, placeholder, failedCell(scheme.onSurfaceVariant), this);
            cell->setObjectName(u"sellerPostImageCell"_qs);
            m_cells.append(cell);
        }
        // With three images over the limit the shade reads +3; the picture under it is not
        // counted. As a child of the last cell it is deleted with that cell.
        if (m_count > SellerPostCard::kMaxImageCells)
            m_shade = new MoreImagesShade(m_count - SellerPostCard::kMaxImageCells, m_cells.last());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (m_count == 1)
            return kSingleImageHeight;
        // Rounds up: four cells in three columns give (4 + 2) / 3 = 2 rows. At a width of 308 a
        // cell is (308 - 8) / 3 = 100, so the height is 2 * 100 + 4 = 204.
        const int rows = (static_cast<int>(m_cells.size()) + m_columns - 1) / m_columns;
        const int cell = cellSize(width);
        return rows * cell + std::max(0, rows - 1) * kCellGap;
    }
    QSize sizeHint() const override { return QSize(width(), heightForWidth(std::max(width(), 1))); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // A single picture fills the whole widget, takes its height from heightForWidth and has no
        // shade to place.
        if (m_count == 1) {
            m_cells.first()->setGeometry(rect());
            return;
        }
        const int cell = cellSize(width());
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setGeometry((i % m_columns) * (cell + kCellGap), (i / m_columns) * (cell + kCellGap), cell,
                                    cell);
        // These are coordinates of the last cell, not of the grid, since the shade is its child.
        if (m_shade)
            m_shade->setGeometry(0, 0, cell, cell);
        // The layout may have used a height computed for an earlier width, so it is corrected
        // here. Setting it can send another resize event, but at the same width the wanted height
        // is already met and the comparison stops the cycle.
        const int wanted = heightForWidth(width());
        if (height() != wanted)
            setFixedHeight(wanted);
    }

private:
    // Whole pixels only: 310 wide in three columns gives 302 / 3 = 100 and leaves 2 unused at the
    // end of the row. The lower bound prevents a negative size when the width is smaller than the
    // gaps.
    int cellSize(int width) const { return std::max(0, (width - kCellGap * (m_columns - 1)) / m_columns); }

    // Must stay declared ahead of m_columns: members are initialised in declaration order, and
    // m_columns is computed from m_count.
    int m_count;
    int m_columns;
    QList<core::CachedNetworkImage *> m_cells;
    QWidget *m_shade = nullptr;
};

} // namespace

// The base starts without a child because the body is built from m_post and m_actions, which exist
// only after it. The parameters have been moved from, so the code below must read the members.
SellerPostCard::SellerPostCard(SellerPost post, bool isLiked, Actions actions, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_post(std::move(post))
    , m_isLiked(isLiked)
    , m_actions(std::move(actions))
{
    setObjectName(u"sellerPostCard"_qs);
    setMargin(QMargins(0, 0, 0, 12));
    setPadding(QMargins(16, 16, 16, 8));
    const auto &l = l10n::catalogue();
    setSemanticLabel(l.sellerPostViewSemantics(m_post.title.isEmpty() ? m_post.content : m_post.title));
    setOnTap(m_actions.onTap);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    if (!m_post.title.isEmpty()) {
        auto *title = new core::ElidedLabel(m_post.title, 2, body);
        title->setObjectName(u"sellerPostTitle"_qs);
        core::applyTextStyle(title, core::UIText::headingSmall(this));
        // Read back after applyTextStyle, so that bold is added to the styled font; in the other
        // order the style could replace it.
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        column->addWidget(title);
    }
    auto *content = new core::ElidedLabel(m_post.content, 3, body);
    content->setObjectName(u"sellerPostContent"_qs);
    core::applyTextStyle(content, core::UIText::bodyMedium(this));
    column->addWidget(content);
    if (!m_post.imageUrls.isEmpty())
        column->addWidget(buildImageGrid());
    if (!m_post.tags.isEmpty())
        column->addWidget(buildTags());
    column->addWidget(buildActions());
    setChild(body);
}

int SellerPostCard::imageGridColumns(int imageCount)
{
    // Two pictures stand side by side; four give a row of three and one below. One picture also
    // yields 3, but the grid handles that case before it uses the columns.
    return imageCount == 2 ? 2 : 3;
}

QString SellerPostCard::formatTime(const api::WireDateTime &time)
{
    // The card calls this once, while building its header, so the shown text does not advance by
    // itself.
    return core::DateTimeFormatter::formatRelative(time, l10n::catalogue().localeName());
}

QWidget *SellerPostCard::buildHeader()
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *avatar = new core::AvatarImageWidget(m_post.authorAvatarUrl, 40, header);
    avatar->setObjectName(u"sellerPostAvatar"_qs);
    row->addWidget(avatar);
    auto *names = new QWidget(header);
    auto *column = new QVBoxLayout(names);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *author = core::makePlainLabel(m_post.authorName, core::UIText::bodyMedium(this), names);
    author->setObjectName(u"sellerPostAuthor"_qs);
    QFont bold = author->font();
    bold.setBold(true);
    author->setFont(bold);
    column->addWidget(author);
    core::TextStyleSpec muted = core::UIText::bodySmall(this);
    muted.colour = scheme.onSurfaceVariant;
    auto *time = core::makePlainLabel(formatTime(m_post.createdAt), muted, names);
    time->setObjectName(u"sellerPostTime"_qs);
    column->addWidget(time);
    row->addWidget(names, 1);
    if (m_post.isPinned) {
        auto *chip = new QWidget(header);
        chip->setObjectName(u"sellerPostPinned"_qs);
        // The selector names this one object, so the fill and corners do not pass to the icon and
        // label inside. It must match the object name set above.
        chip->setStyleSheet(u"#sellerPostPinned { background: %1; border-radius: 10px; }"_qs.arg(
            core::cssColor(core::withOpacity(scheme.primary, 0.12))));
        auto *chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(8, 2, 8, 2);
        chipRow->setSpacing(4);
        chipRow->addWidget(new core::IconLabel(u"push_pin"_qs, 14, scheme.primary, chip));
        auto *text = core::makeTextLabel(l10n::catalogue().sellerPinned(), chip);
        core::setTextColour(text, scheme.primary);
        chipRow->addWidget(text);
        row->addWidget(chip, 0, Qt::AlignTop);
    }
    return header;
}

QWidget *SellerPostCard::buildImageGrid()
{
    return new PostImageGrid(m_post.imageUrls, this);
}

QWidget *SellerPostCard::buildTags()
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *tags = new QWidget(this);
    tags->setObjectName(u"sellerPostTags"_qs);
    auto *flow = new core::FlowLayout(tags, 6, 6, false);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &tag : std::as_const(m_post.tags)) {
        auto *chip = core::makeTextLabel(tags);
        chip->setObjectName(u"sellerPostTag"_qs);
        // Set before the text, so markup typed into a tag shows as its characters.
        chip->setTextFormat(Qt::PlainText);
        chip->setText(u"#"_qs + tag);
        chip->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; }"_qs.arg(
            core::cssColor(scheme.primary), core::cssColor(core::withOpacity(scheme.primary, 0.1))));
        flow->addWidget(chip);
    }
    return tags;
}

QWidget *SellerPostCard::buildActions()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *actions = new QWidget(this);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The accessible label names what a click would do, so a liked post offers to unlike. The
    // count is written in plain digits: 12000 stays 12000, without separators. The optional is
    // spelled out because QColor and nullopt have no common type for the conditional.
    m_like = buildActionButton(m_isLiked ? u"favorite"_qs : u"favorite_border"_qs, QString::number(m_post.likeCount),
                               m_isLiked ? l.unlikePost() : l.likePost(), m_actions.onLike,
                               m_isLiked ? std::optional<QColor>(scheme.error) : std::nullopt);
    m_like->setObjectName(u"sellerPostLike"_qs);
    m_like->setProperty("liked", m_isLiked);
    row->addWidget(m_like);
    m_comment = buildActionButton(u"mode_comment_outlined"_qs, QString::number(m_post.commentCount),
                                  l.viewPostComments(), m_actions.onComment);
    m_comment->setObjectName(u"sellerPostComment"_qs);
    row->addWidget(m_comment);
    m_share = buildActionButton(u"share"_qs, l.sellerShare(), l.sharePost(), m_actions.onShare);
    m_share->setObjectName(u"sellerPostShare"_qs);
    row->addWidget(m_share);
    row->addStretch(1);
    row->addWidget(new core::IconLabel(u"visibility_outlined"_qs, 16, scheme.onSurfaceVariant, actions));
    core::TextStyleSpec muted = core::UIText::bodySmall(this);
    muted.colour = scheme.onSurfaceVariant;
    auto *views = core::makePlainLabel(QString::number(m_post.viewCount), muted, actions);
    views->setObjectName(u"sellerPostViews"_qs);
    row->addWidget(views);
    return actions;
}

QToolButton *SellerPostCard::buildActionButton(const QString &icon, const QString &label, const QString &semanticLabel,
                                               std::function<void()> action, std::optional<QColor> color)
{
    // Without a given colour the button is muted; icon and text share the result.
    const QColor colour = color.value_or(core::kitScheme(this).onSurfaceVariant);
    auto *button = new QToolButton(this);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(core::kitIcon(icon, colour, 18));
    button->setIconSize(QSize(18, 18));
    button->setProperty("iconName", icon);
    button->setText(label);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // One accessible node: the button under its label, which says what it does.
    button->setAccessibleName(semanticLabel);
    button->setToolTip(core::plainToolTip(semanticLabel));
    const core::TextStyleSpec small = core::UIText::bodySmall(this);
    button->setStyleSheet(u"QToolButton { color: %1; font-size: %2px; padding: 4px 6px; border: none; }"_qs.arg(
        core::cssColor(colour), QString::number(small.size)));
    // The callback is copied into the lambda, so it outlives the argument. Calling an empty
    // std::function would throw, hence the test: a button without a callback is still shown, and
    // its click does nothing. With the card as context, the connection ends when the card is
    // destroyed.
    connect(button, &QToolButton::clicked, this, [action] {
        if (action)
            action();
    });
    return button;
}

} // namespace porlu::features::store

#include "moc_seller_post_card.cpp"
