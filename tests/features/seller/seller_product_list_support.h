/*
 * Builds search answers for a seller's products and opens the product management page on them. A
 * test brings up `tools` with initialise() and start(), registers a sellerProductPage() body for
 * kStoreSearch, then calls openSettled(). The page takes its APIs and router from the locator that
 * start() fills, so it can't be opened earlier. Its searches end up in the fake server's record,
 * which searches() reads back and the waits rely on.
 */
#pragma once

// The seller's product list against the fake server: products in the wire format, their search pages, and the
// page built over the program's services signed in as the seller.
#include "seller_tools_test_support.h"
#include "test_patience.h"

#include "features/seller/presentation/products/seller_product_management_page.h"

#include "core/router/app_router.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/json.h"

#include <memory>
#include <string>

namespace porlu::test {

inline const QByteArray kStoreSearch = "/stores/products/search";

// One of the seller's products as the server sends it; `images` picture addresses, ids from 1.
inline api::Json sellerProductWire(qint64 id, const char *status = "ON_SALE", qint64 stock = 5, int images = 1,
                                   const char *category = "HOME", const std::string &title = {})
{
    // Product 7 with two images gets /images/products/7-1.png and /images/products/7-2.png; with
    // `images` at 0 the list stays an empty array.
    api::Json urls = api::Json::array();
    for (int i = 0; i < images; ++i)
        urls.push_back("/images/products/" + std::to_string(id) + "-" + std::to_string(i + 1) + ".png");
    return api::Json{
        {"id", id},
        {"title", title.empty() ? "Product " + std::to_string(id) : title},
        {"description", "A product of the store"},
        {"price", 120.5},
        {"currency", "TWD"},
        {"stock", stock},
        {"category", category},
        {"sellerId", 42},
        {"status", status},
        {"salesCount", 3},
        {"reviewCount", 2},
        {"viewCount", 40},
        {"reportCount", 0},
        {"rating", 4.25},
        {"imageUrls", urls},
        {"enablePlatformDelivery", true},
        {"productType", "PHYSICAL"},
        {"minStock", 1},
        {"skus", api::Json::array({"SKU-" + std::to_string(id)})},
        {"pickupServiceTypes", api::Json::array({"HOME_DELIVERY", "SEVEN_ELEVEN"})},
        {"pickupServiceTypeFees", api::Json{{"HOME_DELIVERY", 80}, {"SEVEN_ELEVEN", 60}}},
        {"pickupAddress", "No. 1, Taipei"},
        {"pickupLongitude", 121.5},
        {"pickupLatitude", 25.03},
        {"pickupTimeStart", "10:00"},
        {"pickupTimeEnd", "17:00"},
        {"brand", "Tinwood"},
        {"shippingPreparationHours", 12},
        {"dailyShippingDeadline", "15:00"},
        {"shippingDescription", "Ships next day"},
        {"supportsScheduledShipping", true},
        {"shippingDateRange", 5},
        {"freeShippingThreshold", 999},
        {"purchaseUrl", "https://shop.example/p"},
        {"tags", "home,coffee"},
    };
}

inline QList<api::Json> sellerProductsWire(int count, qint64 first = 1)
{
    // Ids run on from `first`: a count of 3 from 10 gives 10, 11 and 12. Ranges for several pages
    // must not overlap, or products repeat an id.
    QList<api::Json> list;
    for (int i = 0; i < count; ++i)
        list << sellerProductWire(first + i);
    return list;
}

inline QByteArray sellerProductPage(const QList<api::Json> &products)
{
    // numberOfElements follows the list, but the page number is 0 whichever page was asked for. An
    // empty list gives a valid page with no content.
    api::Json content = api::Json::array();
    for (const api::Json &product : products)
        content.push_back(product);
    return QByteArray::fromStdString(
        api::Json{{"content", content}, {"numberOfElements", products.size()}, {"number", 0}}.dump());
}

class SellerProductListHarness
{
public:
    SellerToolsHarness tools;
    core::ManualKitClock clock;
    // Declared last so that it is destroyed first: the page holds the address of `clock` and uses
    // services of `tools`.
    std::unique_ptr<features::seller::SellerProductManagementPage> page;

    core::AppRouter &router() { return tools.locator().get<core::AppRouter>(); }
    QList<RecordedRequest> searches() const { return tools.requests(kStoreSearch); }

    features::seller::SellerProductManagementPage *open(int width = 1200, core::SseService *events = nullptr)
    {
        // On a second call the new page is built before the old one is destroyed, so both exist
        // for a moment.
        page = std::make_unique<features::seller::SellerProductManagementPage>(
            features::seller::SellerProductManagementServices{
                .stores = tools.locator().get<api::StoresApi>(),
                .products = tools.locator().get<api::ProductsApi>(),
                .router = router(),
                .events = events,
                .clock = &clock,
            });
        page->resize(width, 900);
        page->show();
        return QTest::qWaitForWindowExposed(page.get()) ? page.get() : nullptr;
    }

    bool idle() const
    {
        // Waits for the controller rather than reading it once; without a page the condition can't
        // hold.
        return porlu::test::waitFor(
            [this] { return page && !page->controller().isLoading() && !page->controller().isLoadingMore(); });
    }

    // Opened, its first page asked for and answered, and the list drawn.
    bool openSettled(int width = 1200, core::SseService *events = nullptr)
    {
        // The search is awaited first because a controller that has not asked yet also counts as
        // idle. The count must be exactly 1, so the server's record has to be empty beforehand, as
        // start() leaves it.
        return open(width, events) && porlu::test::waitFor([this] { return searches().size() == 1; }) && idle()
               && porlu::test::waitFor([this] { return page->shown().state() != core::LoadState::loading; });
    }
};

} // namespace porlu::test
