#pragma once

// The rider's order detail against the fake server: the wire answers of the rider's order endpoint, a second
// fake server as the tile host, and a position service over a scripted source and a memory store.
#include "fake_position_source.h"
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_order_detail_page.h"

#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/widgets/tile_map_widget.h"
#include "porlu/api/api/member_orders_api.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace porlu::test {

// The rider's order as the order endpoint answers; `extra` adds keys of the result (a leading comma each).
inline QByteArray riderOrderResultJson(const QByteArray &detail, const QByteArray &extra = {})
{
    return R"({"deliveryDetail":)" + detail + extra + "}";
}

// A delivery with both places and a customer.
inline QByteArray placedDeliveryJson(const QByteArray &orderId, const QByteArray &status, const QByteArray &extra = {})
{
    return offerJson(orderId, status,
                     R"(,"pickupAddress":"台北市大安區復興南路一段 219 巷 18 號","pickupLatitude":25.0408,)"
                     R"("pickupLongitude":121.5437,"shippingLatitude":25.0375,"shippingLongitude":121.568,)"
                     R"("receiverName":" 林小安 ","receiverPhone":"0912345678")"
                         + extra);
}

inline QByteArray historyPageJson(const QList<QByteArray> &entries)
{
    QByteArray content = "[";
    for (int i = 0; i < entries.size(); ++i)
        content += (i ? "," : "") + entries[i];
    return R"({"content":)" + content + R"(],"totalElements":)" + QByteArray::number(entries.size())
           + R"(,"totalPages":1,"number":0,"size":100,"empty":)" + (entries.isEmpty() ? "true" : "false") + "}";
}

inline QByteArray tilePngBytes(const QColor &colour)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A tile host: a fake server answering tiles around the places a test names.
class TileHost
{
public:
    FakeMarketplaceServer server;

    bool listen() { return server.listen(); }
    QString urlTemplate() const { return server.baseUrl() + u"/tiles/{z}/{x}/{y}.png"_qs; }

    void serveAround(const core::GeoPosition &position, int zoom, int radius = 4)
    {
        const QPointF world = core::TileMapWidget::project(position, zoom) / core::TileMapWidget::kTileSize;
        CannedReply tile;
        tile.contentType = "image/png";
        tile.headers = {{"Cache-Control", "max-age=3600"}};
        for (int dx = -radius; dx <= radius; ++dx) {
            for (int dy = -radius; dy <= radius; ++dy) {
                const int x = int(world.x()) + dx;
                const int y = int(world.y()) + dy;
                tile.body = tilePngBytes((x + y) % 2 ? QColor(0xE8, 0xE4, 0xDA) : QColor(0xDD, 0xE8, 0xD5));
                server.on("GET",
                          "/tiles/" + QByteArray::number(zoom) + '/' + QByteArray::number(x) + '/'
                              + QByteArray::number(y) + ".png",
                          tile);
            }
        }
    }

    int tileRequests() const { return int(server.requests().size()); }
};

// The position service of a page: a scripted source, no place names and a store of its own.
struct RiderPositions {
    FakePositionSource source;
    core::NoReverseGeocoder geocoder;
    core::MemoryKeyValueStore store;
    core::LocationService service{source, geocoder, store};

    void deny()
    {
        source.permission = core::LocationPermission::Denied;
        source.afterRequest = core::LocationPermission::Denied;
    }
};

} // namespace porlu::test
