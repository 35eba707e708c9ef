#include "core/ui_kit/kit_theme.h"

#include <QApplication>
#include <QCache>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <QtMath>
#include <qdrawutil.h>

#include <cmath>
#include <vector>

namespace porlu::core {

bool kitIsDark(const QWidget *widget)
{
    // A style sheet background of a widget's own (a transparent button) becomes its window colour; the theme
    // shows in the nearest opaque one above it.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QColor window = w->palette().color(QPalette::Window);
        if (window.alpha() == 255)
            return window.lightnessF() < 0.5;
    }
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

const AppThemeData &kitTheme(const QWidget *widget)
{
    static const AppThemeData light = AppTheme::lightTheme();
    static const AppThemeData dark = AppTheme::darkTheme();
    return kitIsDark(widget) ? dark : light;
}

QColor withOpacity(QColor colour, qreal opacity)
{
    colour.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return colour;
}

QColor blendOver(const QColor &base, const QColor &over)
{
    const qreal a = over.alphaF();
    return QColor::fromRgbF(static_cast<float>(base.redF() * (1 - a) + over.redF() * a),
                            static_cast<float>(base.greenF() * (1 - a) + over.greenF() * a),
                            static_cast<float>(base.blueF() * (1 - a) + over.blueF() * a), base.alphaF());
}

namespace {
qreal relativeLuminance(const QColor &colour)
{
    const auto channel = [](float value) {
        const qreal c = value;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}
} // namespace

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableInk(const QColor &background, const QColor &preferred)
{
    if (contrastRatio(preferred, background) >= kMinimumTextContrast)
        return preferred;
    const QColor white(Qt::white);
    const QColor ink = QColor::fromRgba(0xFF1A1A1A);
    return contrastRatio(white, background) >= contrastRatio(ink, background) ? white : ink;
}

std::pair<QColor, QColor> kitButtonTone(const QWidget *button, const AppColorScheme &scheme)
{
    if (!button)
        return {};
    const QColor own = button->property("tone").value<QColor>();
    if (own.isValid())
        return {own, QColor(Qt::white)};
    const QVariant role = button->property("toneRole");
    if (!role.isValid())
        return {};
    switch (role.toInt()) {
    case 1: return {scheme.error, scheme.onError};
    case 2: return {scheme.tertiary, scheme.onTertiary};
    case 3: return {scheme.secondaryContainer, scheme.onSecondaryContainer};
    default: return {scheme.primary, scheme.onPrimary};
    }
}

QString cssColor(const QColor &colour)
{
    return u"rgba(%1, %2, %3, %4)"_qs.arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

bool kitIconExists(const QString &name)
{
    return QFile::exists(materialIconPath(name));
}

QString kitBackIconName()
{
    return u"arrow_back"_qs;
}

namespace {

// Lists build the same few icons for every row: each tinted size is kept. The SVG is drawn once per size,
// whatever the colour: a new theme tints every icon in view anew, and only the tint is new. Both go with the
// application, before the GUI their pixmaps belong to.
struct KitIconCache {
    QCache<QString, QPixmap> tinted{512};
    QCache<QString, QPixmap> shapes{256};
};

KitIconCache &kitIconCache()
{
    static KitIconCache *cache = [] {
        qAddPostRoutine([] {
            kitIconCache().tinted.clear();
            kitIconCache().shapes.clear();
        });
        return new KitIconCache;
    }();
    return *cache;
}

// The frames and shadows drawn once and stretched, kept as the icons are and gone with them.
struct FrameCache {
    QCache<QString, QPixmap> frames{64};
    QCache<QString, QPixmap> shadows{64};
};

FrameCache &frameCache()
{
    static FrameCache *cache = [] {
        qAddPostRoutine([] {
            frameCache().frames.clear();
            frameCache().shadows.clear();
        });
        return new FrameCache;
    }();
    return *cache;
}

} // namespace

QPixmap kitIconPixmap(const QString &name, const QColor &colour, int size, qreal devicePixelRatio)
{
    const int px = qMax(1, qRound(size * devicePixelRatio));
    QCache<QString, QPixmap> &drawn = kitIconCache().tinted;
    const QString key = u"%1 %2 %3 @%4"_qs.arg(name).arg(colour.rgba()).arg(px).arg(devicePixelRatio);
    if (const QPixmap *kept = drawn.object(key))
        return *kept;
    QCache<QString, QPixmap> &shapes = kitIconCache().shapes;
    const QString shapeKey = u"%1 %2"_qs.arg(name).arg(px);
    QPixmap pixmap;
    if (const QPixmap *shape = shapes.object(shapeKey)) {
        // Shared until the tint below paints it, which detaches it from the kept shape.
        pixmap = *shape;
    } else {
        // A label made before its icon is chosen asks for no name: there is no file to load. The symbol is parsed
        // once a run, whatever the size.
        pixmap = name.isEmpty() ? QPixmap() : materialIcon(name).pixmap(QSize(px, px));
        if (pixmap.isNull()) {
            pixmap = QPixmap(px, px);
            pixmap.fill(Qt::transparent);
        }
        shapes.insert(shapeKey, new QPixmap(pixmap));
    }
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    drawn.insert(key, new QPixmap(pixmap));
    return pixmap;
}

QIcon kitIcon(const QString &name, const QColor &colour, int size)
{
    QIcon icon;
    icon.addPixmap(kitIconPixmap(name, colour, size, 1.0));
    icon.addPixmap(kitIconPixmap(name, colour, size, 2.0));
    icon.addPixmap(kitIconPixmap(name, withOpacity(colour, colour.alphaF() * 0.72), size, 1.0), QIcon::Disabled);
    return icon;
}

namespace {

// A large frame drawn from a small one of the same look, kept: its corners and sides as they are, its middle a plain
// fill. Smoothing the whole outline of a card at each paint costs more than all the rest the card draws; along a
// straight side every row (or column) of the outline is the same, so the small frame's stretched sides are the
// large one's pixel for pixel. Only where the frame sits on the pixel grid as the small one does: whole sizes, the
// painter moved by whole pixels, nothing that blends a frame drawn at once otherwise than its parts.
bool paintFrameFromSlices(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &border,
                          qreal borderWidth)
{
    if (!fill.isValid())
        return false;
    const bool filled = fill.alpha() > 0;
    const bool bordered = border.isValid() && border.alpha() > 0 && borderWidth > 0;
    if (!filled && !bordered)
        return true;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx())
        || device.dy() != std::floor(device.dy()) || painter.opacity() < 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || rect.width() != std::floor(rect.width())
        || rect.height() != std::floor(rect.height()) || radius < 0)
        return false;
    // How far in from each side the outline curves or the border reaches.
    const int edge = qCeil(radius + borderWidth) + 2;
    const int sliced = 2 * edge + 4;
    const QRect covered = rect.toAlignedRect();
    // A side too short to stretch is drawn whole (a pill's height); a frame short both ways is drawn directly.
    const bool stretchX = covered.width() >= 2 * sliced;
    const bool stretchY = covered.height() >= 2 * sliced;
    if (!stretchX && !stretchY)
        return false;
    const QPointF offset = rect.topLeft() - QPointF(covered.topLeft());
    const QSizeF smallFrame(stretchX ? sliced : rect.width(), stretchY ? sliced : rect.height());
    const QSize small(stretchX ? sliced + covered.width() - qRound(rect.width()) : covered.width(),
                      stretchY ? sliced + covered.height() - qRound(rect.height()) : covered.height());
    const QString key = u"%1 %2 r%3 %4 %5 w%6 +%7,%8"_qs.arg(small.width())
                            .arg(small.height())
                            .arg(radius)
                            .arg(fill.rgba())
                            .arg(bordered ? border.rgba() : 0u)
                            .arg(bordered ? borderWidth : 0)
                            .arg(offset.x())
                            .arg(offset.y());
    QCache<QString, QPixmap> &cache = frameCache().frames;
    QPixmap *pixmap = cache.object(key);
    if (!pixmap) {
        pixmap = new QPixmap(small);
        pixmap->fill(Qt::transparent);
        QPainter framePainter(pixmap);
        framePainter.setRenderHint(QPainter::Antialiasing);
        framePainter.setBrush(fill);
        framePainter.setPen(bordered ? QPen(border, borderWidth) : QPen(Qt::NoPen));
        const qreal inset = bordered ? borderWidth / 2 : 0;
        framePainter.drawRoundedRect(QRectF(offset, smallFrame).adjusted(inset, inset, -inset, -inset), radius, radius);
        framePainter.end();
        cache.insert(key, pixmap);
    }
    // The pieces along one axis: where each starts in the small frame and how wide it is there and in the frame.
    struct Piece {
        int from = 0;
        int length = 0;
        int at = 0;
        int span = 0;
        bool middle = false;
    };
    const auto pieces = [edge](bool stretch, int start, int whole, int smallWhole) {
        std::vector<Piece> out;
        if (!stretch) {
            out.push_back({0, smallWhole, start, whole, false});
            return out;
        }
        const int far = smallWhole - edge;
        out.push_back({0, edge, start, edge, false});
        out.push_back({edge, 1, start + edge, whole - edge - far, true});
        out.push_back({edge, far, start + whole - far, far, false});
        return out;
    };
    const std::vector<Piece> columns = pieces(stretchX, covered.x(), covered.width(), small.width());
    const std::vector<Piece> rows = pieces(stretchY, covered.y(), covered.height(), small.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Piece &row : rows) {
        for (const Piece &column : columns) {
            const QRect target(column.at, row.at, column.span, row.span);
            if (row.middle && column.middle) {
                // Inside the outline and the border: the fill alone.
                if (filled)
                    painter.fillRect(target, fill);
                continue;
            }
            painter.drawPixmap(target, *pixmap, QRect(column.from, row.from, column.length, row.length));
        }
    }
    painter.restore();
    return true;
}

} // namespace

namespace {

void paintRoundedFrameOnce(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
                           const QColor &border, qreal borderWidth, const QColor &shadow, qreal shadowDy,
                           qreal shadowBlur)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadow.isValid() && shadow.alpha() > 0 && shadowBlur > 0) {
        // The soft shadow is drawn once per size and kept: cards repaint often (skeletons, hover). Along a
        // straight edge the shadow does not change, so a large frame takes a small one and stretches its middle:
        // a tall board or list would otherwise blur a picture of its whole height whenever it grows.
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const qreal margin = shadowBlur;
        const qreal corner = radius + margin;
        const qreal sliced = 2 * corner + 4;
        const QSizeF drawn(qMin(rect.width(), sliced), qMin(rect.height(), sliced));
        const QString key = u"%1x%2 r%3 %4 dy%5 b%6 @%7"_qs.arg(drawn.width())
                                .arg(drawn.height())
                                .arg(radius)
                                .arg(shadow.rgba())
                                .arg(shadowDy)
                                .arg(shadowBlur)
                                .arg(dpr);
        QCache<QString, QPixmap> &cache = frameCache().shadows;
        QPixmap *pixmap = cache.object(key);
        if (!pixmap) {
            pixmap = new QPixmap(
                QSize(qCeil((drawn.width() + 2 * margin) * dpr), qCeil((drawn.height() + 2 * margin) * dpr)));
            pixmap->setDevicePixelRatio(dpr);
            pixmap->fill(Qt::transparent);
            QPainter shadowPainter(pixmap);
            shadowPainter.setRenderHint(QPainter::Antialiasing);
            shadowPainter.setPen(Qt::NoPen);
            // A blur approximated by concentric rings whose alphas add up to the shadow's.
            const int steps = qMax(1, qRound(shadowBlur / 2));
            QColor ring = shadow;
            ring.setAlphaF(static_cast<float>(shadow.alphaF() / steps * 1.6));
            const QRectF base(QPointF(margin, margin), drawn);
            for (int i = steps; i >= 1; --i) {
                const qreal grow = shadowBlur / 2.0 * i / steps;
                shadowPainter.setBrush(ring);
                shadowPainter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
            }
            shadowPainter.end();
            cache.insert(key, pixmap);
        }
        const QRectF target = rect.adjusted(-margin, -margin + shadowDy, margin, margin + shadowDy);
        if (drawn == rect.size()) {
            painter.drawPixmap(target.topLeft(), *pixmap);
        } else {
            const int edge = qCeil(corner);
            // An opaque fill hides the shadow's middle: only its rim is drawn (a pixel inside the frame's edge,
            // where the fill's smoothed edge lets it through).
            const bool opaque = fill.isValid() && fill.alpha() == 255;
            if (opaque) {
                const QRect frame = rect.toAlignedRect();
                const int r = qCeil(radius);
                QRegion rim(target.toAlignedRect());
                rim -= QRegion(frame.adjusted(1, r + 1, -1, -r - 1));
                rim -= QRegion(frame.adjusted(r + 1, 1, -r - 1, -1));
                painter.save();
                painter.setClipRegion(rim, Qt::IntersectClip);
            }
            qDrawBorderPixmap(&painter, target.toAlignedRect(), QMargins(edge, edge, edge, edge), *pixmap);
            if (opaque)
                painter.restore();
        }
    }
    const bool bordered = borderWidth > 0 && border.isValid();
    if (!paintFrameFromSlices(painter, rect, radius, fill, bordered ? border : QColor(), bordered ? borderWidth : 0)) {
        const qreal inset = borderWidth / 2;
        painter.setBrush(fill);
        if (bordered)
            painter.setPen(QPen(border, borderWidth));
        else
            painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
    painter.restore();
}

} // namespace

void paintInBands(QPainter &painter, const QRectF &area, const std::function<void()> &paint)
{
    // Rows of the device a band covers: under Qt's 96, with room for the spans a row of a shape's edge adds.
    constexpr int kBandRows = 64;
    const QTransform device = painter.deviceTransform();
    const auto whole = [](qreal value) { return value == std::floor(value); };
    // Only where a band of whole units is a band of whole device rows (a translation by whole pixels, a whole
    // scale): elsewhere the bands' edges would be smoothed or shared by two bands.
    const bool onGrid = device.type() <= QTransform::TxScale && device.m11() >= 1 && device.m22() >= 1
                        && whole(device.m11()) && whole(device.m22()) && whole(device.dx()) && whole(device.dy());
    if (!onGrid || area.height() * device.m22() < 96) {
        paint();
        return;
    }
    const int band = qMax(1, kBandRows / int(device.m22()));
    const int left = qFloor(area.left()) - 1;
    const int width = qCeil(area.right()) + 1 - left;
    const int bottom = qCeil(area.bottom());
    for (int top = qFloor(area.top()); top < bottom; top += band) {
        painter.save();
        painter.setClipRect(QRect(left, top, width, band), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

void paintRoundedFrame(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &border,
                       qreal borderWidth, const QColor &shadow, qreal shadowDy, qreal shadowBlur)
{
    const qreal margin = shadow.isValid() && shadow.alpha() > 0 && shadowBlur > 0 ? shadowBlur + qAbs(shadowDy) : 0;
    paintInBands(painter, rect.adjusted(-margin, -margin, margin, margin), [&] {
        paintRoundedFrameOnce(painter, rect, radius, fill, border, borderWidth, shadow, shadowDy, shadowBlur);
    });
}

} // namespace porlu::core
