/*
 * Draws a picture from its name: a SHA-1 digest of the name sets the hue and the size and place of
 * four circles, so one name always gets the same background at a given size. A caption, if there
 * is one, goes on a darkened band whose rectangle is worked out by a function of its own, so
 * others can ask where the text sits. Nothing is kept between calls; the finished image is
 * returned as PNG bytes.
 */
#include "sandbox_images.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace porlu::sandbox {

QByteArray drawSeedImage(const QString &name, const QString &caption, int width, int height)
{
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    // Plain char may be signed; without the cast, bytes above 127 would give negative hues, radii
    // and positions.
    const auto byte = [&digest](int i) { return static_cast<unsigned char>(digest.at(i)); };
    // Two bytes form a number up to 65535, brought into 0 to 359: 0x12 and 0x34 give 4660 % 360 =
    // 340.
    const int hue = (byte(0) << 8 | byte(1)) % 360;

    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0, QColor::fromHsl(hue, 150, 200));
    background.setColorAt(1, QColor::fromHsl((hue + 40) % 360, 160, 150));
    painter.fillRect(image.rect(), background);

    // A few soft circles placed by the digest.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // From 10 to 34 percent of the shorter side: for 600 by 600 and a byte of 30, 600 * (10 +
        // 5) / 100 = 90 pixels.
        const int radius = std::min(width, height) * (10 + byte(2 + i) % 25) / 100;
        const int x = width * byte(6 + i) / 255;
        const int y = height * byte(10 + i) / 255;
        painter.setBrush(QColor::fromHsl((hue + 180 + 20 * i) % 360, 120, 230, 110));
        painter.drawEllipse(QPoint(x, y), radius, radius);
    }

    if (!caption.isEmpty()) {
        const QRect band = seedCaptionBand(width, height);
        const QRect room = band.adjusted(width / 20, 0, -width / 20, 0);
        // One line: smaller until the caption fits the band's width, and cut with an ellipsis below a third of
        // the band's height.
        QFont font;
        font.setBold(true);
        // A picture 400 high has a band of 100, so the text starts at 60 pixels and shrinks no
        // further than 33.
        const int smallest = std::max(10, band.height() / 3);
        int pixels = std::max(smallest, band.height() * 3 / 5);
        font.setPixelSize(pixels);
        while (pixels > smallest && QFontMetrics(font).horizontalAdvance(caption) > room.width())
            font.setPixelSize(--pixels);
        painter.setFont(font);
        painter.fillRect(band, QColor(0, 0, 0, 90));
        painter.setPen(Qt::white);
        painter.setClipRect(room);
        painter.drawText(room, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(caption, Qt::ElideRight, room.width()));
        painter.setClipping(false);
    }
    // Painting has to be finished before the image is saved.
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QRect seedCaptionBand(int width, int height)
{
    // A height of 400 gives a band 100 high that starts at 150.
    const int bandHeight = height / 4;
    return QRect(0, (height - bandHeight) / 2, width, bandHeight);
}

} // namespace porlu::sandbox
