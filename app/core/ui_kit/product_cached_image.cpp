/*
 * Shows pictures from the network, decoded to about the size they take on screen, with a
 * placeholder or an error view in their stead. In CachedNetworkImage, setImageUrl drops the
 * running load, then waits for a size or goes to startLoad, which takes a copy from the memory
 * cache or launches loadInto. A result comes back through the turn budget and ends in setState,
 * which switches the child views and repaints; the generation of m_load tells whether it still
 * counts. The product and avatar widgets add options, fallbacks and a shape.
 */
#include "core/ui_kit/product_cached_image.h"

#include "core/async/attempt.h"
#include "core/async/turn_budget.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/services/image_cache/oracle_image_service.h"
#include "core/services/image_cache/product_image_cache_service.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>
#include <utility>

namespace porlu::core {

QString productCachedImageSizeText(ProductCachedImageSize size)
{
    switch (size) {
    case ProductCachedImageSize::thumbnail: return u"ProductCachedImageSize.thumbnail"_qs;
    case ProductCachedImageSize::grid: return u"ProductCachedImageSize.grid"_qs;
    case ProductCachedImageSize::card: return u"ProductCachedImageSize.card"_qs;
    case ProductCachedImageSize::detail: return u"ProductCachedImageSize.detail"_qs;
    case ProductCachedImageSize::preview: return u"ProductCachedImageSize.preview"_qs;
    }
    return QString();
}

// An upper bound, not the width used: wantedDecodeWidth goes below it for a small box. 0 stands
// for no preset, and the picture is then decoded as it is.
int decodeWidthOf(ProductCachedImageSize size)
{
    switch (size) {
    case ProductCachedImageSize::thumbnail: return 360;
    case ProductCachedImageSize::grid: return 640;
    case ProductCachedImageSize::card: return 840;
    case ProductCachedImageSize::detail: return 1800;
    case ProductCachedImageSize::preview: return 0;
    }
    return 0;
}

// Each preset is wider than the decode width of the same size (720 against 360, 2400 against
// 1800), and preview is 0 in both; keep that order when changing one.
int diskWidthOf(ProductCachedImageSize size)
{
    switch (size) {
    case ProductCachedImageSize::thumbnail: return 720;
    case ProductCachedImageSize::grid: return 960;
    case ProductCachedImageSize::card: return 1440;
    case ProductCachedImageSize::detail: return 2400;
    case ProductCachedImageSize::preview: return 0;
    }
    return 0;
}

namespace {
// A side that is zero, negative or infinite is left free and expands with the layout. A width of
// 200 with an infinite height gives a widget 200 wide that takes what height it gets.
void applySize(QWidget *widget, qreal width, qreal height)
{
    const bool w = width > 0 && std::isfinite(width);
    const bool h = height > 0 && std::isfinite(height);
    if (w)
        widget->setFixedWidth(qRound(width));
    if (h)
        widget->setFixedHeight(qRound(height));
    widget->setSizePolicy(w ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                          h ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

// A circle wins over a radius; in a box that is not square it becomes an ellipse.
QPainterPath clipPath(const QRectF &rect, qreal radius, bool circular)
{
    QPainterPath path;
    if (circular)
        path.addEllipse(rect);
    else if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}
} // namespace

CachedNetworkImage::CachedNetworkImage(Options options, QWidget *placeholder, QWidget *errorView, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_placeholder(placeholder)
    , m_errorView(errorView)
    , m_onError(m_options.onError)
{
    applySize(this, m_options.width, m_options.height);
    // Both views become children, whoever made them, and stay hidden until setState picks one.
    // Either may be null.
    for (QWidget *child : {m_placeholder, m_errorView}) {
        if (child) {
            child->setParent(this);
            child->hide();
        }
    }
    // Comes last because it may reach setState at once, which shows and places the children. The
    // stateChanged emitted from here has no listener yet, so whoever builds the widget has to read
    // state() for the first state.
    setImageUrl(m_options.url);
}

void CachedNetworkImage::setImageUrl(const std::optional<QString> &url)
{
    // A missing address and an empty one end alike: the state is failed, but m_onError is not
    // called, since no load was tried.
    const QString address = url ? (m_options.trimUrl ? url->trimmed() : *url) : QString();
    m_load.restart(); // a picture still loading for the old address is dropped
    m_waitingUrl.clear();
    if (address.isEmpty()) {
        m_image = QImage();
        m_shownUrl.clear();
        setObjectName(QString());
        setState(State::failed);
        return;
    }
    setObjectName(u"productCachedImage_"_qs + address);
    // Until a widget has been given a size, size() is only Qt's default and says nothing of the
    // box, so an empty size is passed instead.
    const int wanted = wantedDecodeWidth(testAttribute(Qt::WA_Resized) ? size() : QSize());
    if (wanted == 0) {
        // A picture that fills its parent loads once it has been given a size: decoded at the preset's width, a
        // grid's tile would hold several times the pixels it shows.
        m_waitingUrl = address;
        // A picture already on screen stays there, with its state, while the new address waits.
        if (m_image.isNull())
            setState(State::loading);
        return;
    }
    m_decodeWidth = wanted;
    startLoad(address);
}

// Answers -1 for a picture decoded as it is, 0 while the box is not known yet, otherwise the width
// to decode at. A 100 by 150 box at a pixel ratio of 1.25 needs 188 pixels, rounded up to 192; a
// 300 by 300 box at ratio 2 needs 600, rounded to 640, and a preset of 360 holds it at 360.
int CachedNetworkImage::wantedDecodeWidth(QSize given) const
{
    const int preset = m_options.decodeWidth;
    // A picture without a preset width (a full-size preview) is decoded as it is.
    if (preset <= 0)
        return -1;
    const auto fixed = [](qreal side) { return side > 0 && std::isfinite(side); };
    QSizeF shown;
    // Only two fixed sides settle the box in advance; with one side free, the size given by the
    // layout is used.
    if (fixed(m_options.width) && fixed(m_options.height))
        shown = QSizeF(m_options.width, m_options.height);
    else if (given.width() > 0 && given.height() > 0)
        shown = QSizeF(given);
    else
        return 0;
    // The longer side covers the box whatever the picture's shape; in steps, so that tiles a few pixels apart
    // share one decoded copy and a small resize decodes nothing again.
    constexpr int kStep = 64;
    const int pixels = qCeil(qMax(shown.width(), shown.height()) * devicePixelRatioF());
    // The upper bound is raised to one step for a smaller preset, as qBound needs its minimum not
    // to exceed its maximum.
    return qBound(kStep, (pixels + kStep - 1) / kStep * kStep, qMax(preset, kStep));
}

void CachedNetworkImage::startLoad(const QString &address)
{
    // The -1 of a picture without a preset becomes 0. loadInto does the same, so that the look
    // into the cache and the load ask for the same width.
    const int decodeWidth = qMax(m_decodeWidth, 0);
    if (auto cached = NetworkImageCache::instance().peek(address, decodeWidth)) {
        m_image = *cached;
        m_shownUrl = address;
        setState(State::loaded);
        return;
    }
    // The old picture stays on screen until the new one is ready.
    if (m_image.isNull())
        setState(State::loading);
    m_load.launch(loadInto(address), u"CachedNetworkImage.load"_qs);
}

// Takes the address by value: the coroutine outlives the call that started it, and a reference
// could dangle after the await.
QCoro::Task<> CachedNetworkImage::loadInto(QString url)
{
    const QMap<QByteArray, QByteArray> headers = m_options.objectStorageHeaders
                                                     ? OracleImageService::instance().getImageHeaders(url)
                                                     : QMap<QByteArray, QByteArray>();
    DiskImageStore *store = m_options.store ? m_options.store : &ProductImageCacheService::defaultCacheManager();
    // Through attempt(): a failure, too, is dropped once the image is gone or shows another address.
    auto loaded = co_await m_load.guard(
        attempt(NetworkImageCache::instance().load(url, headers, qMax(m_decodeWidth, 0), m_options.diskWidth, store)));
    if (!loaded) {
        // Only a failed picture load turns into the error view; a failure of another kind is
        // rethrown out of the coroutine.
        if (!loaded.failureAs<ImageLoadError>())
            loaded.rethrowIfFailed();
        // Shown as the error view; nothing is reported.
        m_image = QImage();
        m_shownUrl.clear();
        setState(State::failed);
        // Called after the state is set, so the callback already finds the widget failed.
        if (m_onError)
            m_onError();
        co_return;
    }
    // Pictures of a new page arrive together: each is shown within the turn's budget, the rest a turn later.
    const quint64 generation = m_load.generation();
    TurnBudget::instance().post(this, [this, image = std::move(*loaded), url, generation]() mutable {
        if (!m_load.isCurrent(generation))
            return; // another address came meanwhile
        m_image = std::move(image);
        m_shownUrl = url;
        setState(State::loaded);
    });
}

void CachedNetworkImage::setErrorViewMaker(std::function<QWidget *()> make)
{
    m_makeErrorView = std::move(make);
    // A failure may have come before the maker was set: setting the same state again builds and
    // shows the view now.
    if (m_state == State::failed || m_state == State::empty)
        setState(m_state);
}

// Emits stateChanged even when the state is the same as before, for instance when one loaded
// picture replaces another, so listeners must bear repeats.
void CachedNetworkImage::setState(State state)
{
    m_state = state;
    // The error view is made on the first failure and then kept, so a picture that loads never
    // costs one. A maker that returns null is asked again next time.
    if (!m_errorView && m_makeErrorView && (state == State::failed || state == State::empty)) {
        m_errorView = m_makeErrorView();
        if (m_errorView)
            m_errorView->setParent(this);
    }
    if (m_placeholder)
        m_placeholder->setVisible(state == State::loading);
    if (m_errorView)
        m_errorView->setVisible(state == State::failed || state == State::empty);
    placeChildren();
    update();
    Q_EMIT stateChanged();
}

void CachedNetworkImage::placeChildren()
{
    for (QWidget *child : {m_placeholder, m_errorView}) {
        if (!child)
            continue;
        child->setGeometry(rect());
        // The children are widgets of their own, which the clip in paintEvent does not reach; the
        // mask gives them the same outline.
        if (m_options.circular || m_options.borderRadius > 0)
            child->setMask(QRegion(
                clipPath(QRectF(rect()), m_options.borderRadius, m_options.circular).toFillPolygon().toPolygon()));
    }
}

void CachedNetworkImage::resizeEvent(QResizeEvent *event)
{
    placeChildren();
    QWidget::resizeEvent(event);
    const int wanted = wantedDecodeWidth(event->size());
    // Leaves out a picture without a preset, which does not depend on the size, and a box that
    // still has an empty side.
    if (wanted <= 0)
        return;
    if (!m_waitingUrl.isEmpty()) {
        m_decodeWidth = wanted;
        // The waiting address is emptied as it is handed over, so the next resize does not start
        // the same load again.
        startLoad(std::exchange(m_waitingUrl, QString()));
        return;
    }
    // Grown past what was decoded: the sharper copy replaces the shown one once it is ready.
    const QString shown = m_shownUrl;
    // Only growth loads again: a picture decoded at 192 is fetched anew when the box wants 256,
    // and stays as it is when the box wants 128. The new width is noted before the load, so
    // further resizes within the same step do not restart it.
    if (wanted > m_decodeWidth && m_decodeWidth > 0 && !shown.isEmpty() && m_state == State::loaded) {
        m_decodeWidth = wanted;
        m_load.restart();
        startLoad(shown);
    }
}

void CachedNetworkImage::paintEvent(QPaintEvent *)
{
    // While a new address loads, the old picture is still painted; only a failure hides it.
    if (m_image.isNull() || m_state == State::failed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    painter.setClipPath(clipPath(box, m_options.borderRadius, m_options.circular));
    // A 200 by 100 picture in a 100 by 100 box is drawn at its full 200 by 100 for cover, starting
    // at x = -50 so that the clip cuts 50 from each side. With contain it is drawn 100 by 50,
    // leaving 25 free above and below, and fill stretches it to the box.
    QSizeF drawn = m_image.size();
    switch (m_options.fit) {
    case ImageFit::cover: drawn.scale(box.size(), Qt::KeepAspectRatioByExpanding); break;
    case ImageFit::contain: drawn.scale(box.size(), Qt::KeepAspectRatio); break;
    case ImageFit::fill: drawn = box.size(); break;
    }
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter.drawImage(target, m_image);
}

QString ProductCachedImage::trimmed(const std::optional<QString> &url)
{
    return url ? url->trimmed() : QString();
}

static CachedNetworkImage::Options productOptions(const std::optional<QString> &url, qreal width, qreal height,
                                                  ImageFit fit, ProductCachedImageSize size, qreal radius)
{
    CachedNetworkImage::Options options;
    options.url = url;
    options.width = width;
    options.height = height;
    options.fit = fit;
    options.decodeWidth = decodeWidthOf(size);
    options.diskWidth = diskWidthOf(size);
    options.store = &ProductImageCacheService::cacheManager();
    options.borderRadius = radius;
    return options;
}

class ProductImageLoadingPlaceholder : public AppImageLoadingPlaceholder
{
public:
    ProductImageLoadingPlaceholder(qreal width, qreal height, QWidget *parent)
        : AppImageLoadingPlaceholder(width, height, 0, u"image_outlined"_qs, 24, parent)
    {
        setObjectName(u"productImageLoadingPlaceholder"_qs);
    }
};

// The default placeholder gets two infinite sides, because placeChildren stretches it over the
// picture and rounds it there.
ProductCachedImage::ProductCachedImage(const std::optional<QString> &imageUrl, qreal width, qreal height, ImageFit fit,
                                       ProductCachedImageSize size, QWidget *errorView, qreal borderRadius,
                                       QWidget *placeholder, QWidget *parent)
    : CachedNetworkImage(productOptions(imageUrl, width, height, fit, size, borderRadius),
                         placeholder ? placeholder : new ProductImageLoadingPlaceholder(kInfinite, kInfinite, nullptr),
                         errorView, parent)
{}

ProductThumbnailImage::ProductThumbnailImage(const std::optional<QString> &imageUrl, int size,
                                             const QString &fallbackIcon, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productThumbnailImage"_qs);
    setFixedSize(size, size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Just one of m_image and m_fallback is set. With an address the fallback goes in as the
    // picture's error view; without one it is the whole content and nothing is loaded.
    if (hasImage(imageUrl)) {
        m_image = new ProductCachedImage(imageUrl, size, size, ImageFit::contain, ProductCachedImageSize::thumbnail,
                                         makeFallback(fallbackIcon, size), 8, nullptr, this);
        layout->addWidget(m_image);
    } else {
        m_fallback = makeFallback(fallbackIcon, size);
        layout->addWidget(m_fallback);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size, size), 8, 8);
    // The mask cuts the child widgets too, so a square fallback still gets rounded corners.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool ProductThumbnailImage::hasImage(const std::optional<QString> &url)
{
    return url && !url->trimmed().isEmpty();
}

// False while a picture is still loading: the fallback counts only without an address or after a
// failure.
bool ProductThumbnailImage::showsFallback() const
{
    return m_fallback || (m_image && m_image->state() == CachedNetworkImage::State::failed);
}

QWidget *ProductThumbnailImage::makeFallback(const QString &icon, int size)
{
    // The box has no parent yet, so the scheme is looked up from this widget's parent.
    const AppColorScheme &scheme = kitScheme(parentWidget());
    auto *box = new QWidget;
    box->setObjectName(u"productThumbnailFallback"_qs);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, scheme.surfaceContainerHighest);
    box->setPalette(palette);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconLabel(icon, qRound(size * 0.38), scheme.onSurfaceVariant, box), 0, Qt::AlignCenter);
    return box;
}

// The white shows wherever the contained picture leaves the square free or is transparent, in
// either theme.
void ProductThumbnailImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

QWidget *AvatarImageWidget::personFallback(QWidget *context, int size, qreal iconShare, const QString &icon)
{
    auto *box = new QWidget;
    box->setObjectName(u"avatarFallback"_qs);
    box->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // At least one pixel, as a small size could round to 0. The icon starts without a colour and
    // gets it from the theme callback below.
    auto *person = new IconLabel(icon, qMax(1, qRound(size * iconShare)), QColor(), box);
    layout->addWidget(person, 0, Qt::AlignCenter);
    // Its own window colour is the old theme's until this runs: the theme is read above it.
    followTheme(box, [box, person, context = QPointer<QWidget>(context)] {
        // The box has no parent until a layout takes it, so the context stands in until then. It
        // is held weakly because the callback may run after the context is gone.
        const bool dark = kitIsDark(box->parentWidget() ? box->parentWidget() : context.data());
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(dark ? 0x2A2A2A : 0xF5F5F5));
        box->setPalette(palette);
        person->setIcon(person->iconName(), QColor::fromRgb(dark ? 0x757575 : 0x9E9E9E));
    });
    return box;
}

AvatarImageWidget::AvatarImageWidget(const std::optional<QString> &imageUrl, int size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"avatarImageWidget"_qs);
    setFixedSize(size, size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (imageUrl && !imageUrl->isEmpty()) {
        CachedNetworkImage::Options options;
        options.url = *imageUrl;
        options.width = size;
        options.height = size;
        options.fit = ImageFit::cover;
        // The address is used as written: no object storage headers are asked for, and with
        // trimUrl off no spaces are cut.
        options.objectStorageHeaders = false;
        options.circular = true;
        options.trimUrl = false;
        // A radius of half the size makes the placeholder round like the picture.
        auto *loading =
            new AppImageLoadingPlaceholder(size, size, size / 2.0, u"person_outline"_qs, qRound(size * 0.4));
        m_image = new CachedNetworkImage(options, loading, personFallback(parent, size, 0.4), this);
        layout->addWidget(m_image);
    } else {
        m_fallback = personFallback(parent, size, 0.4);
        layout->addWidget(m_fallback);
    }
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, size, size));
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool AvatarImageWidget::showsFallback() const
{
    return m_fallback || (m_image && m_image->state() == CachedNetworkImage::State::failed);
}

} // namespace porlu::core
