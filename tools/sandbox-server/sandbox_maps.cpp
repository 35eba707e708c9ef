/*
 * Answers map tile requests with pictures drawn on the spot. The path is matched against one
 * pattern, its numbers are checked against the zoom level, and the tile is drawn and sent as a
 * PNG; any other path gets a 404 in JSON. No state is kept, as a tile depends on its three numbers
 * alone.
 */
#include "sandbox_marketplace.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace porlu::sandbox {

namespace {

// A plain drawn tile: land, a street grid fixed to the world (so neighbouring tiles join up) and the tile's
// numbers, so the demo's map pans over something without an outside tile server.
QByteArray drawTile(int z, int x, int y)
{
    constexpr int kSize = 256;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 6));
    // Runs to 4 inclusive so that lines fall on both edges. Half of an edge line's width is cut
    // off, and the neighbouring tile draws the other half.
    for (int i = 0; i <= 4; ++i) {
        painter.drawLine(i * 64, 0, i * 64, kSize);
        painter.drawLine(0, i * 64, kSize, i * 64);
    }
    painter.setPen(QPen(QColor(0xD6, 0xD0, 0xC4), 1));
    for (int i = 0; i <= 4; ++i) {
        painter.drawLine(i * 64 + 32, 0, i * 64 + 32, kSize);
        painter.drawLine(0, i * 64 + 32, kSize, i * 64 + 32);
    }
    // A green patch on one tile in three along a row or column, so that panning shows movement.
    if ((x + y) % 3 == 0)
        painter.fillRect(QRect(76, 140, 44, 40), QColor(0xC8, 0xE6, 0xC0));
    painter.setPen(QColor(0x9E, 0x9A, 0x92));
    painter.drawText(QRect(0, 0, kSize, 40), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

http::HttpReply noTile()
{
    http::HttpReply reply;
    reply.status = 404;
    reply.body = R"({"success":false,"code":"NOT_FOUND","message":"No such tile"})";
    return reply;
}

} // namespace

http::HttpReply SandboxMarketplace::mapTile(const QByteArray &path)
{
    // The digit limits keep the conversions below from overflowing. Seven digits are enough: zoom
    // 19 ends at 524287.
    static const QRegularExpression pattern(QStringLiteral("^/tiles/(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"));
    const auto match = pattern.match(QString::fromLatin1(path));
    if (!match.hasMatch())
        return noTile();
    const int z = match.captured(1).toInt();
    const qint64 x = match.captured(2).toLongLong();
    const qint64 y = match.captured(3).toLongLong();
    // Zoom z has 2^z tiles each way, so zoom 3 takes 0 to 7. The test for 19 comes first because
    // two digits allow 99, too far to shift a 64-bit number.
    if (z > 19 || x >= (qint64(1) << z) || y >= (qint64(1) << z))
        return noTile();
    http::HttpReply reply;
    reply.body = drawTile(z, int(x), int(y));
    reply.contentType = "image/png";
    reply.headers.append({QByteArray("Cache-Control"), QByteArray("public, max-age=86400")});
    return reply;
}

} // namespace porlu::sandbox
