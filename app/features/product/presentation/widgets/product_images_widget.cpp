/*
 * Shows a product's images as an auto-turning carousel with a thumbnail rail, and opens them in a
 * full-window zoomable preview. rebuild() turns the address list into pages and thumbnails, or
 * into a placeholder when the list is empty, and place() positions them by hand. Page changes
 * travel outwards through the index callback; the rail highlight moves only when the host answers
 * with setCurrentIndex(). Auto-play is recomputed from visibility, hover and press state whenever
 * one of them changes. The preview works on its own copy of the addresses and deletes itself when
 * closed.
 */
#include "features/product/presentation/widgets/product_images_widget.h"

#include "core/ui_kit/carousel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QEnterEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace porlu::features::product {

using namespace core;

bool isFetchableImageUrl(const QString &url)
{
    const QUrl parsed(url.trimmed());
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

namespace {

// The constructor and setProduct() both read the list through here, so the comparison in
// setProduct() is between lists taken the same way.
QStringList imageListOf(const api::Product &product)
{
    return product.imageUrls.items();
}

// A picture of the gallery, or the view it shows when the address may not be fetched.
QWidget *productPicture(const QString &url, ProductCachedImageSize size, QWidget *errorView, qreal radius,
                        QWidget *parent)
{
    // A refused address never reaches ProductCachedImage: the error view itself becomes the
    // picture. Either way the caller hands errorView over and must not use it for anything else.
    if (!isFetchableImageUrl(url)) {
        errorView->setParent(parent);
        return errorView;
    }
    return new ProductCachedImage(url, 0, 0, ImageFit::contain, size, errorView, radius, nullptr, parent);
}

// A page of the carousel: white, rounded, clipping its image; a tap anywhere opens the preview.
class GalleryPage : public QWidget
{
public:
    GalleryPage(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        // The rounded corners leave pixels unpainted, so the page must not claim to be opaque;
        // what lies behind has to be drawn first.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAccessibleName(l10n::catalogue().viewProductImage());
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Only the white backing is painted here. Its radius of 8 matches the one buildProductImage()
    // gives the picture, so change both together.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, Qt::white);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that took the press, even if the pointer has since
        // left it, so the position is checked: a press dragged off the page is not a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// ---- thumbnail ----

ProductImageThumbnail::ProductImageThumbnail(const QString &url, int index, QWidget *parent)
    : QAbstractButton(parent)
    , m_change(new QVariantAnimation(this))
{
    // The index is zero-based in the object name, while the accessible name counts from 1.
    setObjectName(u"productImageThumbnail_%1"_qs.arg(index));
    setFixedSize(kSize, kSize);
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(l10n::catalogue().viewProductImage() + u" "_qs + QString::number(index + 1));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The picture gives its fallback its whole area: the icon is centred in a box that fills it.
    auto *fallback = new QWidget;
    auto *centre = new QVBoxLayout(fallback);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(new IconLabel(u"image_not_supported"_qs, 20, kitScheme(this).onSurfaceVariant, fallback), 0,
                      Qt::AlignCenter);
    QWidget *picture = productPicture(url, ProductCachedImageSize::thumbnail, fallback, 6, this);
    // The picture covers nearly the whole button, so it lets the mouse through and clicks land on
    // the button itself.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
    m_change->setDuration(kBorderMs);
    // Each animation step stores the highlight and repaints; paintEvent() derives both the border
    // width and its colour from that one value.
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_highlight = value.toReal();
        update();
    });
}

// Starts from the highlight as it stands, so a change in the middle of an animation turns back
// smoothly: stopped at 0.4 on the way up, it fades from 0.4 to 0. An unchanged state returns
// early, which lets callers set it on every thumbnail.
void ProductImageThumbnail::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    setAccessibleDescription(current ? u"selected"_qs : QString());
    m_change->stop();
    m_change->setStartValue(m_highlight);
    m_change->setEndValue(current ? 1.0 : 0.0);
    // A hidden thumbnail jumps straight to its end value, so a newly built rail appears with its
    // highlight already in place.
    if (isVisible()) {
        m_change->start();
    } else {
        m_highlight = current ? 1.0 : 0.0;
        update();
    }
}

void ProductImageThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    // The width runs from 1 to 2 with the highlight. The frame is inset by half of it, 0.75 at a
    // highlight of 0.5, so a stroke centred on the edge is not cut off by the widget's bounds.
    const qreal width = 1 + m_highlight;
    // From the faint plain border to the full primary one, alpha included: blending over the faint colour
    // would keep its faintness and hide the current frame.
    const QColor plain = withOpacity(scheme.outline, 0.22);
    const QColor primary = scheme.primary;
    const auto mix = [this](float from, float to) { return from + (to - from) * static_cast<float>(m_highlight); };
    const QColor border = QColor::fromRgbF(mix(plain.redF(), primary.redF()), mix(plain.greenF(), primary.greenF()),
                                           mix(plain.blueF(), primary.blueF()), mix(plain.alphaF(), primary.alphaF()));
    paintRoundedFrame(painter, QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, Qt::white,
                      border, width);
}

// ---- gallery ----

ProductImagesWidget::ProductImagesWidget(const api::Product &product, int currentIndex,
                                         std::function<void(int)> onIndexChanged, QWidget *parent)
    : QWidget(parent)
    , m_urls(imageListOf(product))
    , m_currentIndex(currentIndex)
    , m_onIndexChanged(std::move(onIndexChanged))
{
    setObjectName(u"productImagesWidget"_qs);
    // The height depends on the width, and a layout asks for heightForWidth() only if the size
    // policy says so.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

// 68 % of the width, held between 300 and 460: a width of 500 gives 340, 400 would give 272 and
// becomes 300, 700 would give 476 and becomes 460.
int ProductImagesWidget::carouselHeightFor(int width)
{
    return std::clamp(static_cast<int>(std::lround(width * kHeightFactor)), kMinHeight, kMaxHeight);
}

// Only the addresses are compared, so a product that differs in other fields keeps its pages and
// the page being viewed.
void ProductImagesWidget::setProduct(const api::Product &product)
{
    const QStringList urls = imageListOf(product);
    if (urls == m_urls)
        return;
    m_urls = urls;
    rebuild();
}

// Runs at construction and whenever the addresses change. The placeholder and rail are thrown away
// each time; the carousel is kept while there are images, so its signal connection and event
// filter are set up once per carousel.
void ProductImagesWidget::rebuild()
{
    delete m_placeholder;
    m_placeholder = nullptr;
    delete m_rail;
    m_rail = nullptr;
    // The thumbnails died with the rail that owned them, so their pointers must go before anything
    // walks the list.
    m_thumbs.clear();
    if (m_urls.isEmpty()) {
        delete m_carousel;
        m_carousel = nullptr;
        m_placeholder = buildNoImagePlaceholder(this);
        // A child added to a parent that is already visible stays hidden until shown explicitly;
        // the carousel and the rail need the same.
        m_placeholder->show();
        updateGeometry();
        place();
        return;
    }
    if (!m_carousel) {
        m_carousel = new Carousel(this);
        m_carousel->setObjectName(u"productImageCarousel"_qs);
        m_carousel->setPageDuration(kTurnMs);
        // Lets eventFilter() see presses on the carousel and hold auto-play meanwhile.
        m_carousel->installEventFilter(this);
        // Reports the page to the host only; the rail highlight waits for the host to call
        // setCurrentIndex().
        connect(m_carousel, &Carousel::currentChanged, this, [this](int index) {
            if (m_onIndexChanged)
                m_onIndexChanged(index);
        });
        m_carousel->show();
    }
    QList<QWidget *> pages;
    for (int i = 0; i < m_urls.size(); ++i)
        pages.append(buildProductImage(i));
    m_carousel->setPages(pages);
    m_carousel->goTo(0, false);
    buildThumbnailRail();
    updateAutoPlay();
    // The wanted height may have changed, for example by the rail's 74 when going from one image
    // to two. place() still runs directly, because no resize event comes if the size stays the
    // same.
    updateGeometry();
    place();
}

QWidget *ProductImagesWidget::buildProductImage(int index)
{
    // The page keeps its own index, so a tap opens the preview at the image it shows.
    auto *page = new GalleryPage([this, index] { openImagePreview(index); });
    page->setObjectName(u"productImagePage_%1"_qs.arg(index));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *picture =
        productPicture(m_urls[index], ProductCachedImageSize::detail, buildNoImagePlaceholder(nullptr), 8, page);
    // Leaves the mouse to the page, whose release handler opens the preview.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
    return page;
}

// Serves both as the gallery's only content when there are no images and, without a parent, as the
// error view of a carousel page. Colours are therefore looked up from the gallery and not from the
// box.
QWidget *ProductImagesWidget::buildNoImagePlaceholder(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"productNoImagePlaceholder"_qs);
    // A plain QWidget does not paint its palette's window colour as a child unless told to fill
    // its background.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surfaceContainerHighest);
    box->setPalette(palette);
    auto *layout = new QVBoxLayout(box);
    layout->setAlignment(Qt::AlignCenter);
    const QColor muted = kitScheme(this).onSurfaceVariant;
    auto *icon = new IconLabel(u"image_not_supported"_qs, 64, muted, box);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *text = makePlainLabel(l10n::catalogue().noImage(), UIText::bodyMedium(this), box);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

// With fewer than two images there is nothing to choose between and m_rail stays null, which
// place() checks for.
void ProductImagesWidget::buildThumbnailRail()
{
    if (m_urls.size() < 2)
        return;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"productThumbnailRail"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps its own size instead of being squeezed into the viewport, so a long rail can
    // scroll: five thumbnails need 5 × 58 + 4 × 8 = 322.
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kThumbGap);
    for (int i = 0; i < m_urls.size(); ++i) {
        auto *thumb = new ProductImageThumbnail(m_urls[i], i, strip);
        thumb->setCurrent(i == m_currentIndex);
        connect(thumb, &QAbstractButton::clicked, this, [this, i] { thumbnailTapped(i); });
        row->addWidget(thumb);
        m_thumbs.append(thumb);
    }
    // The scroll area will not size the strip, so it takes its size from the filled row before
    // being handed over. setWidget() then makes the scroll area its owner.
    strip->adjustSize();
    scroll->setWidget(strip);
    m_rail = scroll;
    m_railStrip = strip;
    m_rail->show();
}

void ProductImagesWidget::thumbnailTapped(int index)
{
    // The host hears of the tap first; the carousel's own report follows when it arrives.
    if (m_onIndexChanged)
        m_onIndexChanged(index);
    if (m_carousel) {
        m_carousel->goTo(index, true);
        // A manual page turn waits out a full interval before the next automatic one.
        updateAutoPlay();
    }
}

// Moves the highlight and nothing else. Because the carousel is not turned from here, a host may
// call this from the index callback without starting a loop. An index outside the rail leaves no
// thumbnail highlighted.
void ProductImagesWidget::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    for (int i = 0; i < m_thumbs.size(); ++i)
        m_thumbs[i]->setCurrent(i == index);
}

bool ProductImagesWidget::isAutoPlaying() const
{
    return m_carousel && m_carousel->autoPlayInterval() > 0;
}

// The one place that starts auto-play: it needs two or more images, a visible gallery, and neither
// hover nor press. The rebuild in the constructor finds the gallery not yet visible, so the first
// start comes from showEvent().
void ProductImagesWidget::updateAutoPlay()
{
    if (!m_carousel)
        return;
    const bool play = m_urls.size() >= 2 && isVisible() && !m_hovered && !m_pressed;
    // Re-setting the interval restarts the wait, so a manual turn is followed by a full interval.
    m_carousel->setAutoPlayInterval(0);
    if (play)
        m_carousel->setAutoPlayInterval(kAutoPlayMs);
}

// Must agree with place(): the carousel height plus, from two images, a gap of 16 and a rail of
// 58. A width of 500 gives 340 + 74 = 414. The placeholder is 300 high at any width.
int ProductImagesWidget::heightForWidth(int width) const
{
    if (m_urls.isEmpty())
        return kPlaceholderHeight;
    return carouselHeightFor(width) + (m_urls.size() >= 2 ? kRailGap + ProductImageThumbnail::kSize : 0);
}

QSize ProductImagesWidget::sizeHint() const
{
    // Assumes at least 400, so a gallery not yet laid out does not base its hint on a tiny width.
    const int width = std::max(this->width(), 400);
    return QSize(width, heightForWidth(width));
}

// No layout manages these children, so this must run after each change of size or content.
void ProductImagesWidget::place()
{
    const int w = width();
    if (m_placeholder)
        m_placeholder->setGeometry(0, 0, w, kPlaceholderHeight);
    if (!m_carousel)
        return;
    const int h = carouselHeightFor(w);
    m_carousel->setGeometry(0, 0, w, h);
    if (m_rail)
        m_rail->setGeometry(0, h + kRailGap, w, ProductImageThumbnail::kSize);
}

void ProductImagesWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ProductImagesWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateAutoPlay();
}

void ProductImagesWidget::hideEvent(QHideEvent *event)
{
    // Stops the carousel directly instead of through updateAutoPlay(), so the result does not hang
    // on what isVisible() says during hiding.
    QWidget::hideEvent(event);
    // No timer runs for a gallery nobody sees.
    if (m_carousel)
        m_carousel->setAutoPlayInterval(0);
}

// Moving on to a child such as a thumbnail does not count as leaving, so the pause lasts while the
// pointer is anywhere over the gallery.
void ProductImagesWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    updateAutoPlay();
}

void ProductImagesWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    updateAutoPlay();
}

// Only watches: the base class returns false, so the carousel still receives the press and
// release.
bool ProductImagesWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_carousel) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            updateAutoPlay();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
            updateAutoPlay();
        }
    }
    return QWidget::eventFilter(watched, event);
}

ProductImagePreviewPage *ProductImagesWidget::openImagePreview(int index)
{
    if (m_urls.isEmpty() || !window())
        return nullptr;
    // Parented to the window so it can cover everything in it, not just the gallery. The page
    // deletes itself on close or Escape, so callers must not hold the returned pointer beyond
    // that.
    auto *preview = new ProductImagePreviewPage(m_urls, index, window());
    preview->show();
    preview->raise();
    // Without the focus, Escape and the arrow keys would not reach the preview.
    preview->setFocus();
    return preview;
}

// ---- zoomable view ----

ZoomableImageView::ZoomableImageView(const QString &url, QWidget *parent)
    : QGraphicsView(parent)
{
    setObjectName(u"productPreviewZoomView"_qs);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(u"background: transparent"_qs);
    // Zooming keeps the point under the mouse in place.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::ScrollHandDrag);
    auto *scene = new QGraphicsScene(this);
    auto *broken = new IconLabel(u"broken_image_outlined"_qs, 64, kitScheme(this).error);
    broken->setAlignment(Qt::AlignCenter);
    broken->setAttribute(Qt::WA_TranslucentBackground);
    // Built without a parent because a scene only accepts top-level widgets; addWidget() then
    // gives it to the scene's proxy.
    m_content = productPicture(url, ProductCachedImageSize::preview, broken, 0, nullptr);
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    scene->addWidget(m_content);
    setScene(scene);
}

// The zoom is absolute, not a step on top of the last one, and is held between 0.75 and 4.
void ZoomableImageView::setZoom(qreal zoom)
{
    m_zoom = std::clamp(zoom, kMinScale, kMaxScale);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    // A drag on an enlarged image pans it; otherwise it turns the pager's page.
    if (auto *pager = qobject_cast<Carousel *>(parentWidget())) {
        // Mouse events of a scroll area arrive at its viewport and keys at the view, so the
        // pager's filter goes on or off both. Removing it first covers both directions: above 1.0
        // it stays off, at 1.0 or below it goes back on.
        for (QObject *target : {static_cast<QObject *>(this), static_cast<QObject *>(viewport())}) {
            target->removeEventFilter(pager);
            if (m_zoom <= 1.0)
                target->installEventFilter(pager);
        }
    }
}

void ZoomableImageView::wheelEvent(QWheelEvent *event)
{
    // One notch of a usual wheel is 120 and scales by 1.2, so three notches from 1.0 give 1.728;
    // finer devices send parts of a notch and zoom in proportion.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        setZoom(m_zoom * std::pow(1.2, steps));
    // Accepted even without a vertical step, so the wheel neither scrolls the view nor passes to
    // what lies behind.
    event->accept();
}

void ZoomableImageView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitContent();
}

// Content and scene are exactly as large as the viewport, so at zoom 1 there is nothing to pan,
// and at zoom 2 one further viewport in each direction. The zoom itself survives a resize.
void ZoomableImageView::fitContent()
{
    m_content->resize(viewport()->size());
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));
    centerOn(scene()->sceneRect().center());
}

// ---- preview ----

ProductImagePreviewPage::ProductImagePreviewPage(QStringList imageUrls, int initialIndex, QWidget *window)
    : QWidget(window)
    , m_urls(std::move(imageUrls))
    , m_currentIndex(std::clamp(initialIndex, 0, std::max(0, int(m_urls.size()) - 1)))
{
    // The upper bound of the index clamp is never below 0, so an empty list gives 0, and index 9
    // of five images gives 4. The clamp reads m_urls, which must stay declared before
    // m_currentIndex because the argument has been moved from.
    setObjectName(u"productImagePreviewPage"_qs);
    setFocusPolicy(Qt::StrongFocus);
    m_pager = new Carousel(this);
    m_pager->setObjectName(u"productImagePreviewPager"_qs);
    QList<QWidget *> pages;
    for (const QString &url : std::as_const(m_urls)) {
        auto *view = new ZoomableImageView(url);
        m_views.append(view);
        pages.append(view);
    }
    m_pager->setPages(pages);
    // Done before connecting, so the opening jump does not run the handler.
    m_pager->goTo(m_currentIndex, false);
    connect(m_pager, &Carousel::currentChanged, this, [this](int index) {
        m_currentIndex = index;
        if (m_counter)
            m_counter->setText(counterText());
    });

    const AppColorScheme &scheme = kitScheme(this);
    // Created after the pager, as is the counter, so both stack above the images.
    m_close = new QToolButton(this);
    m_close->setObjectName(u"productImagePreviewClose"_qs);
    m_close->setIcon(kitIcon(u"close"_qs, scheme.onSecondaryContainer, 24));
    m_close->setIconSize(QSize(24, 24));
    m_close->setFixedSize(40, 40);
    m_close->setToolTip(core::plainToolTip(l10n::catalogue().close()));
    m_close->setAccessibleName(l10n::catalogue().closeImagePreview());
    m_close->setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: 20px; }"_qs.arg(
        cssColor(scheme.secondaryContainer)));
    // Deferred, because the button belongs to the page and is still handling its click.
    connect(m_close, &QToolButton::clicked, this, &QObject::deleteLater);

    if (m_urls.size() >= 2) {
        m_counter = core::makeTextLabel(counterText(), this);
        m_counter->setObjectName(u"productImagePreviewCounter"_qs);
        m_counter->setAlignment(Qt::AlignCenter);
        m_counter->setStyleSheet(
            u"QLabel { background: %1; color: %2; border-radius: 14px; padding: 4px 12px; }"_qs.arg(
                cssColor(withOpacity(scheme.inverseSurface, 0.7)), cssColor(scheme.onInverseSurface)));
    }

    // A child is not resized along with its parent, so the page watches the window and follows it
    // through eventFilter().
    window->installEventFilter(this);
    relayout();
    auto *fade = new QGraphicsOpacityEffect(this);
    // Starts transparent so the page does not flash at full strength before the first animation
    // step.
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The effect goes once faded in, so the zoom views draw directly afterwards.
    connect(animation, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Counts from 1: index 0 of five images reads "1/5".
QString ProductImagePreviewPage::counterText() const
{
    return u"%1/%2"_qs.arg(m_currentIndex + 1).arg(m_urls.size());
}

void ProductImagePreviewPage::relayout()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    m_pager->setGeometry(rect());
    m_close->move(8, 8);
    if (m_counter) {
        // The label must take its text's size before its width can be used for centring.
        m_counter->adjustSize();
        m_counter->move((width() - m_counter->width()) / 2, 14);
    }
}

// The two layers add up: with alphas of 0.9 and 0.96, 0.1 × 0.04 = 0.004 of the background shows
// through. Black stands in when the theme has no scrim colour.
void ProductImagePreviewPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor scrim = kitScheme(this).scrim.isValid() ? kitScheme(this).scrim : QColor(Qt::black);
    painter.fillRect(rect(), withOpacity(scrim, kBarrierOpacity));
    painter.fillRect(rect(), withOpacity(scrim, kBackgroundOpacity));
}

// Left and Right step from m_currentIndex, which the pager's signal keeps up to date. Other keys
// go to the base class, which leaves them to the parent.
void ProductImagePreviewPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        deleteLater();
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        m_pager->goTo(m_currentIndex + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ProductImagePreviewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::features::product

#include "moc_product_images_widget.cpp"
