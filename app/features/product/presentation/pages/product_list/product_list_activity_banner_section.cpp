/*
 * Presents activity entries as tappable banner cards, either as a paged carousel or as a scrolling
 * rail. shownAt alone picks the form from width, layout and entry count; the height calculation,
 * the resize handling and the rebuild all ask it, so they agree. A rebuild deletes the old content
 * and makes the new one from m_entries, while m_currentIndex outlives it and brings the carousel
 * back to its page. Both card kinds share one base class for taps and keys, and a tap travels from
 * the card through a guarded callback to m_onEntryTap.
 */
#include "features/product/presentation/pages/product_list/product_list_activity_banner_section.h"

#include "features/product/presentation/pages/product_list/product_list_asset_picture.h"

#include "core/ui_kit/carousel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kCardRadius = 8;
constexpr QRgb kFallbackBox = 0xFF19151F;

// Moves the accent away from the card's background: brighter on dark, deeper on light. The factor
// 135 scales the colour's HSV value by 1.35, so a value of 100 becomes 135 when lightened and
// about 74 when darkened.
QColor tintOf(const QColor &accent, bool dark)
{
    return dark ? accent.lighter(135) : accent.darker(135);
}

// Two wide, light strokes that rise from below the card's bottom edge past its top toward the right.
void paintActivityBannerBackdrop(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    // The saved state gives the caller its own clip, pen and brush back afterwards. The clip is
    // needed because the strokes start 12 below the rectangle and end 16 to its right and 14 above
    // it.
    painter.save();
    painter.setClipRect(rect);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        QPainterPath curve;
        // The second stroke starts further right and is thinner and fainter. In a rectangle 400
        // wide with its left edge at 0, the strokes start at 120 and 184, with pens 14 and 10
        // wide.
        const qreal startX = rect.left() + rect.width() * (0.30 + 0.16 * i);
        curve.moveTo(startX, rect.bottom() + 12);
        curve.cubicTo(startX + rect.width() * 0.18, rect.bottom() - rect.height() * 0.55,
                      rect.right() - rect.width() * (0.22 - 0.08 * i), rect.top() + rect.height() * 0.25,
                      rect.right() + 16, rect.top() - 14);
        painter.setPen(QPen(withOpacity(colour, i == 0 ? 0.16 : 0.10), 14 - 4 * i, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(curve);
    }
    painter.restore();
}

bool isWebAddress(const QString &address)
{
    // The scheme is compared without regard to letter case, and a host is required as well, so an
    // http address that names no host is refused, as is an empty text.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The dark box with the icon of the entry's kind, for an entry without a picture.
class FallbackVisual : public QWidget
{
public:
    // The id, icon and accent are taken out of the entry here, so painting does not need the entry
    // any more. Entry types without a branch of their own keep the campaign icon.
    FallbackVisual(const ProductListCarouselEntry &entry, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("productActivityBannerFallback_") + entry.id);
        QString icon = QStringLiteral("campaign_rounded");
        if (entry.type == ProductListCarouselEntryType::gameEntry
            || entry.type == ProductListCarouselEntryType::activityEntry)
            icon = QStringLiteral("casino_rounded");
        else if (entry.type == ProductListCarouselEntryType::appInstall)
            icon = QStringLiteral("install_mobile_rounded");
        m_icon = icon;
        m_accent = QColor::fromRgba(entry.accentColor);
        setProperty("iconName", icon);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        painter.fillPath(box, QColor::fromRgba(kFallbackBox));
        // The icon is rendered for the screen's pixel ratio but placed in logical units. In a box
        // of 104 by 66 its top left corner lands at 36, 17.
        const QPixmap pixmap = kitIconPixmap(m_icon, m_accent, 32, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - 32) / 2.0, (height() - 32) / 2.0), pixmap);
    }

private:
    QString m_icon;
    QColor m_accent;
};

// A phone outline with a storefront badge and a plus marker, for when the install picture is missing.
class DrawnInstallVisual : public QWidget
{
public:
    DrawnInstallVisual(QColor accent, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_accent(accent)
    {
        setObjectName(QStringLiteral("productAppInstallDrawing"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, m_accent);
        gradient.setColorAt(1, kitScheme(this).surface);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        painter.fillPath(box, gradient);
        // All shapes hang on this rectangle, which is centred and keeps 8 free above and below. At
        // 104 by 66 the phone spans 38 to 66 across and 8 to 58 down, and the plus marker is
        // centred at 70, 52. Later shapes cover earlier ones, so the drawing order matters.
        const QRectF phone(width() / 2.0 - 14, 8, 28, height() - 16);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(phone, 5, 5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(phone.left() + 7, phone.top() + 16, 14, 12));
        painter.setBrush(m_accent.darker(140));
        painter.drawRect(QRectF(phone.left() + 6, phone.top() + 12, 16, 4));
        painter.setBrush(QColor(0xFF3BD17A));
        const QPointF plus(phone.right() + 4, phone.bottom() - 6);
        painter.drawEllipse(plus, 9, 9);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(plus - QPointF(0, 4), plus + QPointF(0, 4));
        painter.drawLine(plus - QPointF(4, 0), plus + QPointF(4, 0));
    }

private:
    QColor m_accent;
};

// The 104 by 66 picture of a banner, or its fall-back drawing.
QWidget *buildGameVisual(const ProductListCarouselEntry &entry, QWidget *parent)
{
    auto *frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("productActivityBannerVisual_") + entry.id);
    frame->setFixedSize(ProductListActivityBannerSection::kVisualWidth,
                        ProductListActivityBannerSection::kVisualHeight);
    // Mouse events pass through the picture to the card below it, which needs to see both press
    // and release to count a tap.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *stack = new QVBoxLayout(frame);
    stack->setContentsMargins(0, 0, 0, 0);
    const QColor accent = QColor::fromRgba(entry.accentColor);
    QWidget *shown = nullptr;
    constexpr int kPictureWidth = ProductListActivityBannerSection::kPictureDecodeWidth;
    if (entry.type == ProductListCarouselEntryType::appInstall) {
        shown = new ProductListAssetPicture(
            kAppInstallAsset.toString(), kPictureWidth, QStringLiteral("productAppInstallIcon"),
            [accent](QWidget *slot) { return new DrawnInstallVisual(accent, slot); }, frame);
    } else if (entry.type == ProductListCarouselEntryType::gameEntry
               || entry.type == ProductListCarouselEntryType::activityEntry) {
        shown = new ProductListAssetPicture(
            assetForActivityEntry(entry), kPictureWidth, QStringLiteral("productActivityBannerIcon_") + entry.id,
            [&entry](QWidget *slot) { return new FallbackVisual(entry, slot); }, frame);
    } else if (entry.imageUrl && isWebAddress(*entry.imageUrl)) {
        // Only web addresses are asked for: a "file:" or other address never makes the program read it.
        CachedNetworkImage::Options options;
        options.url = *entry.imageUrl;
        options.fit = ImageFit::cover;
        options.decodeWidth = ProductListActivityBannerSection::kPictureDecodeWidth;
        options.diskWidth = ProductListActivityBannerSection::kPictureDecodeWidth;
        options.objectStorageHeaders = false;
        options.borderRadius = kCardRadius;
        // Two separate fall-back widgets are made, because one widget can have only one place in
        // the widget tree.
        auto *image = new CachedNetworkImage(options, new FallbackVisual(entry), new FallbackVisual(entry), frame);
        image->setObjectName(QStringLiteral("productActivityBannerIcon_") + entry.id);
        shown = image;
    }
    // Reached without a picture when the entry is of another type and its image address is missing
    // or is not a web address.
    if (!shown)
        shown = new FallbackVisual(entry, frame);
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(shown);
    return frame;
}

QWidget *buildPwaBadge(const QColor &accent, QWidget *parent)
{
    // Fill, border and text all come from the one accent colour, at 14, 45 and 100 percent of its
    // strength.
    auto *badge = new RoundedPanel(withOpacity(accent, 0.14), withOpacity(accent, 0.45), 8, parent);
    badge->setObjectName(QStringLiteral("productActivityBannerPwaBadge"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(badge);
    row->setContentsMargins(7, 1, 7, 1);
    TextStyleSpec look;
    look.size = 10;
    look.weight = 900;
    look.colour = accent;
    auto *label = makePlainLabel(QStringLiteral("PWA"), look, badge);
    label->setObjectName(QStringLiteral("productActivityBannerPwaBadgeText"));
    row->addWidget(label);
    return badge;
}

// The title line (with the "PWA" badge for an install entry) over the subtitle line, inside the card.
QWidget *buildTexts(const ProductListCarouselEntry &entry, QWidget *context, const QColor &titleColour,
                    const QColor &subtitleColour)
{
    auto *column = new QWidget(context);
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    // This stretch and the one after the subtitle share the spare height, which keeps the two
    // lines centred beside the picture.
    lines->addStretch(1);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *title = new ElidedLabel(displayTitleFor(entry), 1, column);
    title->setObjectName(QStringLiteral("productActivityBannerTitle"));
    applyTextStyle(title, themeTextStyle(context, TextStyle::titleSmall, 800, titleColour));
    // The title takes the spare width of the row, so a long title is the part that gets shortened
    // while the badge keeps its room.
    titleRow->addWidget(title, 1);
    if (entry.type == ProductListCarouselEntryType::appInstall)
        titleRow->addWidget(buildPwaBadge(QColor::fromRgba(entry.accentColor), column));
    lines->addLayout(titleRow);
    auto *subtitle = new ElidedLabel(displaySubtitleFor(entry), 1, column);
    subtitle->setObjectName(QStringLiteral("productActivityBannerSubtitle"));
    applyTextStyle(subtitle, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, subtitleColour));
    lines->addWidget(subtitle);
    lines->addStretch(1);
    return column;
}

// What the two card kinds share: the tap of an actionable entry and its accessibility node.
class BannerCardBase : public QWidget
{
public:
    // The card keeps its own copy of the entry, so it does not depend on the section's list.
    // Focus, cursor and the button property are settled here once, and an entry that is not
    // actionable is skipped by the Tab key.
    BannerCardBase(ProductListCarouselEntry entry, std::function<void()> onTap, QString semanticLabel, QWidget *parent)
        : QWidget(parent)
        , m_entry(std::move(entry))
        , m_onTap(std::move(onTap))
    {
        const bool actionable = m_entry.isActionable();
        setAccessibleName(semanticLabel);
        // Announced as a button only when it reacts.
        setProperty("semanticButton", actionable);
        setFocusPolicy(actionable ? Qt::StrongFocus : Qt::NoFocus);
        setCursor(actionable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    const ProductListCarouselEntry &entry() const { return m_entry; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Remembers whether the press was a left one, for the release to judge. Accepting the
        // event stops it from going on to the parent widget.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap needs a left press and a left release inside the card, so dragging off the card
        // before letting go cancels it. The flag is cleared before the callback runs, so events
        // handled during the callback do not find an old press.
        const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
        m_pressed = false;
        if (tapped && m_entry.isActionable() && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Gives keyboard users the same action as a tap. Other keys, and these three on a card
        // without an action, go to the base class, which lets them travel on to the parent.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            && m_entry.isActionable() && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    ProductListCarouselEntry m_entry;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

class ActivityBannerCard : public BannerCardBase
{
public:
    // The accessible name of an install entry is its display title, while other entries are
    // announced with the localized phrase for starting a game. The dark flag settles the text
    // colours for the life of the card, whereas the background asks for the theme at each paint.
    ActivityBannerCard(const ProductListCarouselEntry &entry, std::function<void()> onTap, bool dark,
                       QWidget *parent = nullptr)
        : BannerCardBase(entry, std::move(onTap),
                         entry.type == ProductListCarouselEntryType::appInstall
                             ? displayTitleFor(entry)
                             : l10n::catalogue().slotGameStartGameWithTitle(entry.title),
                         parent)
    {
        setObjectName(QStringLiteral("productActivityBanner_") + entry.id);
        setFixedHeight(ProductListActivityBannerSection::kCarouselCardHeight);
        auto *row = new QHBoxLayout(this);
        // The side margins keep picture and text clear of the arrow buttons that lie over the
        // carousel: a button starts 10 from the edge and is 42 wide, so it ends at 52, and 56
        // leaves a gap of 4.
        row->setContentsMargins(56, 10, 56, 10);
        row->setSpacing(12);
        row->addWidget(buildGameVisual(entry, this), 0, Qt::AlignVCenter);
        row->addWidget(buildTexts(entry, this, dark ? QColor(Qt::white) : QColor(0xFF1B1B24),
                                  dark ? QColor(0xB3FFFFFF) : QColor(0xFF5B5B6B)),
                       1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = kitIsDark(this);
        const QColor accent = QColor::fromRgba(m_entry.accentColor);
        const QColor tint = tintOf(accent, dark);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, dark ? QColor(0xFF221E2E) : QColor(0xFFFFFFFF));
        gradient.setColorAt(1, dark ? QColor(0xFF141219) : QColor(0xFFF1F3FB));
        paintRoundedFrame(painter, box, kCardRadius, Qt::white, withOpacity(accent, 0.35), 1, withOpacity(accent, 0.18),
                          2, 6);
        QPainterPath clip;
        clip.addRoundedRect(box, kCardRadius, kCardRadius);
        painter.fillPath(clip, gradient);
        // The gradient has just been filled over the frame, covering the inner part of its
        // outline, so the outline is drawn again on top.
        painter.setPen(QPen(withOpacity(accent, 0.35), 1));
        painter.drawPath(clip);
        // Set after the outline, so that the stroke is not cut in half. The rings below depend on
        // this clip: the larger one has a radius of 40 and its centre 18 under the top edge, so it
        // would reach 22 above the card.
        painter.setClipPath(clip);
        paintActivityBannerBackdrop(painter, box, tint);
        // Two glow rings near the top right and a small sparkle near the top left.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(tint, 0.22), 2));
        painter.drawEllipse(QPointF(box.right() - 40, box.top() + 18), 26, 26);
        painter.setPen(QPen(withOpacity(tint, 0.14), 2));
        painter.drawEllipse(QPointF(box.right() - 40, box.top() + 18), 40, 40);
        painter.drawPixmap(QPointF(box.left() + 16, box.top() + 10),
                           kitIconPixmap(QStringLiteral("auto_awesome_rounded"), accent, 14, devicePixelRatioF()));
    }
};

class DesktopActivityBannerCard : public BannerCardBase
{
public:
    // Unlike the carousel card, this one has a fixed width as well, so the rail's length follows
    // from the number of cards, and its accessible name is the display title for every entry type.
    DesktopActivityBannerCard(const ProductListCarouselEntry &entry, std::function<void()> onTap, bool dark,
                              QWidget *parent)
        : BannerCardBase(entry, std::move(onTap), displayTitleFor(entry), parent)
    {
        setObjectName(QStringLiteral("productActivityBannerDesktop_") + entry.id);
        setFixedSize(ProductListActivityBannerSection::kRailCardWidth,
                     ProductListActivityBannerSection::kRailCardHeight);
        const QColor accent = QColor::fromRgba(entry.accentColor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(3, 3, 10, 3);
        row->setSpacing(10);
        row->addWidget(buildGameVisual(entry, this), 0, Qt::AlignVCenter);
        row->addWidget(buildTexts(entry, this, dark ? QColor(Qt::white) : QColor(0xFF1B1B24),
                                  dark ? QColor(0xB3FFFFFF) : QColor(0xFF5B5B6B)),
                       1);
        auto *chevron = new IconLabel(QStringLiteral("chevron_right_rounded"), 20, accent, this);
        // Without this a press on the chevron would land on the icon rather than directly on the
        // card.
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = QColor::fromRgba(m_entry.accentColor);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor base = kitIsDark(this) ? QColor(0xFF1E1E1E) : QColor(0xFFFFFFFF);
        // The theme's base colour is tinted with 8 percent of the accent, which sets the cards
        // apart while the text stays readable on either theme's base.
        paintRoundedFrame(painter, box, kCardRadius, blendOver(base, withOpacity(accent, 0.08)),
                          withOpacity(accent, 0.35), 1);
        QPainterPath clip;
        clip.addRoundedRect(box, kCardRadius, kCardRadius);
        painter.setClipPath(clip);
        paintActivityBannerBackdrop(painter, box, accent);
    }
};

// The rail's horizontal bar, 6 high.
class ThinScrollBar : public QScrollBar
{
public:
    explicit ThinScrollBar(QWidget *parent)
        : QScrollBar(Qt::Horizontal, parent)
    {}
    // The scroll area takes the height of its horizontal bar from this hint; the width stays as
    // the base class has it.
    QSize sizeHint() const override { return QSize(QScrollBar::sizeHint().width(), 6); }
};

// Makes a round-trip button without a position or an action: the caller places it and connects its
// click. Its colours come from the parent's theme at the time it is made.
QToolButton *navButton(const QString &icon, const QString &key, QWidget *parent)
{
    auto *button = new PaintedToolButton(parent);
    button->setObjectName(key);
    button->setFixedSize(42, 42);
    button->setIconSize(QSize(24, 24));
    button->setIcon(kitIcon(icon, kitScheme(parent).onSurface, 24));
    button->setProperty("iconName", icon);
    button->setCursor(Qt::PointingHandCursor);
    button->setBox(withOpacity(kitScheme(parent).surface, 0.86), QColor(), -1);
    return button;
}

} // namespace

// No content is built here, since the form depends on the width. That waits for a resize or for
// setEntries.
ProductListActivityBannerSection::ProductListActivityBannerSection(
    QList<ProductListCarouselEntry> entries, std::function<void(const ProductListCarouselEntry &)> onEntryTap,
    ProductListActivityBannerLayout layout, QWidget *parent)
    : QWidget(parent)
    , m_entries(std::move(entries))
    , m_onEntryTap(std::move(onEntryTap))
    , m_layout(layout)
{
    setObjectName(layout == ProductListActivityBannerLayout::mobileOnly
                      ? QStringLiteral("productActivityBannerSectionMobile")
                      : QStringLiteral("productActivityBannerSectionDesktop"));
    // Vertically fixed, so a surrounding layout holds the section to the height that sizeHint
    // reports for the current width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ProductListActivityBannerSection::Shown ProductListActivityBannerSection::shownAt(
    int offeredWidth, ProductListActivityBannerLayout layout, int entryCount)
{
    if (entryCount <= 0)
        return Shown::nothing;
    const bool wide = offeredWidth >= kWideFrom;
    // Each layout shows only on its own side of kWideFrom, and a width of exactly kWideFrom counts
    // as wide. Two sections with the same entries, one per layout, therefore never both show at
    // the same width.
    if (wide != (layout == ProductListActivityBannerLayout::desktopOnly))
        return Shown::nothing;
    return wide ? Shown::rail : Shown::carousel;
}

int ProductListActivityBannerSection::heightForWidth(int width) const
{
    // The added numbers are the top and bottom margins of the outer layouts in buildCarousel and
    // buildRail, 8 and 2 for the carousel, 4 and 8 for the rail. They have to change together, or
    // the fixed-height box no longer fits the section.
    switch (shownAt(width, m_layout, static_cast<int>(m_entries.size()))) {
    case Shown::nothing: return 0;
    case Shown::carousel: return 8 + kCarouselBoxHeight + 2;
    case Shown::rail: return 4 + kRailBoxHeight + 8;
    }
    return 0;
}

QSize ProductListActivityBannerSection::sizeHint() const
{
    // Based on the width the section has now, so the hint changes with each resize; rebuild calls
    // updateGeometry to have it asked for again.
    return QSize(width(), heightForWidth(width()));
}

void ProductListActivityBannerSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A rebuild happens only when the form changes. Otherwise the content is just stretched, which
    // keeps the current page or the scroll position.
    if (shownAt(width(), m_layout, static_cast<int>(m_entries.size())) != m_shown)
        rebuild();
    else if (m_content)
        m_content->setGeometry(rect()); // the same layout follows the new width
}

void ProductListActivityBannerSection::setEntries(QList<ProductListCarouselEntry> entries)
{
    m_entries = std::move(entries);
    // An index beyond the new list starts again at the first entry: with index 3, a list of three
    // entries gives 0 and a list of four keeps 3. The same test yields 0 for an empty list.
    if (m_currentIndex >= m_entries.size())
        m_currentIndex = 0;
    // Rebuilt even when the form stays the same, because the existing cards hold copies of the old
    // entries.
    rebuild();
}

void ProductListActivityBannerSection::rebuild()
{
    // Deleting the content also deletes the carousel and the dots inside it, so the two pointers
    // to them must be cleared before anything can use them. Deleting a null pointer does nothing,
    // which covers the first build.
    delete m_content;
    m_content = nullptr;
    m_pageController = nullptr;
    m_dots = nullptr;
    m_shown = shownAt(width(), m_layout, static_cast<int>(m_entries.size()));
    switch (m_shown) {
    case Shown::nothing: break;
    case Shown::carousel: m_content = buildCarousel(); break;
    case Shown::rail: m_content = buildRail(); break;
    }
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        // A child made after its parent is already visible stays hidden until it is shown
        // explicitly.
        m_content->show();
    }
    updateGeometry();
}

void ProductListActivityBannerSection::goToEntry(int step)
{
    // There is no page controller while the rail or nothing is shown, so a step then has no
    // effect, nor has it with a single entry.
    if (m_entries.size() <= 1 || !m_pageController)
        return;
    m_pageController->step(step);
}

// Both build inside the section: a part built apart and moved in afterwards is styled twice.
QWidget *ProductListActivityBannerSection::buildCarousel()
{
    auto *outer = new QWidget(this);
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(12, 8, 12, 2);
    auto *box = new QWidget(outer);
    box->setObjectName(QStringLiteral("productActivityBannerRail"));
    box->setFixedHeight(kCarouselBoxHeight);
    outerColumn->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *stack = new QWidget(box);
    stack->setFixedHeight(kCarouselCardHeight);
    auto *stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    m_pageController = new Carousel(stack);
    m_pageController->setObjectName(QStringLiteral("productActivityBannerPageView"));
    QList<QWidget *> cards;
    // The callbacks hold a guarded pointer, which turns null when the section is destroyed, and
    // their own copy of the entry. A tap thus reports the entry its card was built from, whatever
    // m_entries holds by then.
    QPointer<ProductListActivityBannerSection> self(this);
    for (const ProductListCarouselEntry &entry : std::as_const(m_entries)) {
        cards.append(new ActivityBannerCard(
            entry,
            [self, entry] {
                if (self && self->m_onEntryTap)
                    self->m_onEntryTap(entry);
            },
            kitIsDark(this), m_pageController));
    }
    m_pageController->setPages(cards);
    // Returns to the page that was current before the rebuild. The index is in range because
    // setEntries resets one that is too large.
    m_pageController->goTo(m_currentIndex, false);
    stackLayout->addWidget(m_pageController);
    column->addWidget(stack);

    // Arrows and dots make sense only with more than one page. A single entry gets an empty strip
    // of the dots' height instead, so the column is filled in the same way.
    if (m_entries.size() > 1) {
        QToolButton *previous =
            navButton(QStringLiteral("chevron_left_rounded"), QStringLiteral("productActivityBannerPrevButton"), stack);
        QToolButton *next = navButton(QStringLiteral("chevron_right_rounded"),
                                      QStringLiteral("productActivityBannerNextButton"), stack);
        connect(previous, &QToolButton::clicked, this, [this] { goToEntry(-1); });
        connect(next, &QToolButton::clicked, this, [this] { goToEntry(1); });
        // Over the page view: 10 from either side, 42 from the top.
        auto place = [stack, previous, next] {
            previous->move(10, 42);
            // On a stack 400 wide the right button goes to 400 - 10 - 42 = 348. Raising both keeps
            // them above the page view, which shares their parent.
            next->move(stack->width() - 10 - next->width(), 42);
            previous->raise();
            next->raise();
        };
        // Follows the stack's size, since the buttons are in no layout that would move them. It
        // returns false so the stack still handles the resize itself.
        struct Placer : QObject {
            std::function<void()> place;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Resize)
                    place();
                return false;
            }
        };
        auto *placer = new Placer;
        // Owned by the stack, like the buttons it moves, so all of them go away together.
        placer->setParent(stack);
        placer->place = place;
        stack->installEventFilter(placer);
        // The filter reacts only to later resizes, so the first placing is done by hand.
        place();
        m_dots = new CarouselDots(static_cast<int>(m_entries.size()), m_currentIndex,
                                  QStringLiteral("productActivityBannerDot_"), box);
        m_dots->setObjectName(QStringLiteral("productActivityBannerDots"));
        column->addWidget(m_dots);
    } else {
        auto *strip = new QWidget(box);
        strip->setObjectName(QStringLiteral("productActivityBannerDotsPlaceholder"));
        strip->setFixedHeight(CarouselDots::kHeight);
        column->addWidget(strip);
    }
    // Connected after setPages and goTo, so a signal sent while the pages are being set up cannot
    // overwrite the remembered index. m_dots is null when there is a single entry.
    connect(m_pageController, &Carousel::currentChanged, this, [this](int index) {
        m_currentIndex = index;
        if (m_dots)
            m_dots->setCurrent(index);
    });
    return outer;
}

// Leaves the page controller and the dots null, as the rail scrolls freely and has no current
// page. The label column has a fixed width and stays in place while the cards move beside it.
QWidget *ProductListActivityBannerSection::buildRail()
{
    auto *outer = new QWidget(this);
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(16, 4, 16, 8);
    auto *box = new QWidget(outer);
    box->setObjectName(QStringLiteral("productActivityBannerDesktopRail"));
    box->setFixedHeight(kRailBoxHeight);
    outerColumn->addWidget(box);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *label = new QWidget(box);
    label->setFixedWidth(kRailLabelWidth);
    auto *labelColumn = new QVBoxLayout(label);
    labelColumn->setContentsMargins(0, 0, 0, 0);
    labelColumn->setSpacing(4);
    labelColumn->addStretch(1);
    auto *heading = core::makeTextLabel(l10n::catalogue().productListActivityShortcuts(), label);
    heading->setObjectName(QStringLiteral("productActivityBannerDesktopHeading"));
    heading->setTextFormat(Qt::PlainText);
    applyTextStyle(heading, themeTextStyle(this, TextStyle::titleSmall, 800));
    labelColumn->addWidget(heading);
    auto *count =
        core::makeTextLabel(l10n::catalogue().productListActivityEntryCount(static_cast<int>(m_entries.size())), label);
    count->setObjectName(QStringLiteral("productActivityBannerDesktopCount"));
    count->setTextFormat(Qt::PlainText);
    applyTextStyle(count, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).onSurfaceVariant));
    labelColumn->addWidget(count);
    labelColumn->addStretch(1);
    row->addWidget(label);

    auto *scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("productActivityBannerDesktopScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin bar under the cards, in the room the box leaves below them.
    scroll->setHorizontalScrollBar(new ThinScrollBar(scroll));
    // The strip keeps its own width instead of being squeezed into the view, which is what makes
    // it scroll when the cards do not fit.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget(scroll->viewport());
    strip->setAutoFillBackground(false);
    auto *cards = new QHBoxLayout(strip);
    // Half of the height left over goes above the cards and half below, which centres them in the
    // box.
    cards->setContentsMargins(0, (kRailBoxHeight - kRailCardHeight) / 2, 0, (kRailBoxHeight - kRailCardHeight) / 2);
    cards->setSpacing(12);
    QPointer<ProductListActivityBannerSection> self(this);
    for (const ProductListCarouselEntry &entry : std::as_const(m_entries)) {
        cards->addWidget(new DesktopActivityBannerCard(
            entry,
            [self, entry] {
                if (self && self->m_onEntryTap)
                    self->m_onEntryTap(entry);
            },
            kitIsDark(this), strip));
    }
    // Measured after the last card is added, so the strip's width takes in all the cards and the
    // gaps of 12 between them.
    strip->adjustSize();
    scroll->setWidget(strip);
    row->addWidget(scroll, 1);
    return outer;
}

} // namespace porlu::features::product

#include "moc_product_list_activity_banner_section.cpp"
