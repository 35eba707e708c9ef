/*
 * Ties the order routes to factories that build their pages and registers the orders tab for the
 * home shell. Registration builds no page: a factory runs later, takes the services its page needs
 * from the locator at that moment and gives the new widget the caller's parent. Services taken
 * with get go into the page as references, those taken with tryGet as pointers that may be null.
 * Route arguments carry only an identifier, which the page uses to load its own data. A sign-out
 * hook also empties the refund detail cache between users.
 */
#include "features/orders/orders_feature.h"

#include "features/orders/presentation/dispute_request_page.h"
#include "features/orders/presentation/order_rating_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/orders/presentation/refund_detail_page.h"
#include "features/orders/presentation/refund_request_page.h"
#include "features/orders/presentation/return_shipping_page.h"
#include "features/orders/presentation/seller_refund_review_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/di/service_locator.h"
#include "core/navigation/home_tab_pages.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/logistics_tracking.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_text_field.h"

#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/reviews_api.h"

namespace porlu::features::orders {

using namespace core;

// The factories keep a reference to the locator, so it must outlive the page registry and any page
// built through it. Since services are looked up only when a page is built, the APIs need not be
// registered yet when this runs, but they must be before the first of these routes opens.
void registerOrders(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<OrdersTabRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The event service is the one optional dependency here: without it the page gets a null
        // pointer and is still built, while the orders and auth services are plain references.
        return new OrdersTabPage(router,
                                 OrdersTabPageServices{
                                     .orders = locator.get<api::MemberOrdersApi>(),
                                     .auth = locator.get<IAuthService>(),
                                     .events = locator.tryGet<SseService>(),
                                 },
                                 parent);
    });
    // The second tab of every buyer home shell.
    if (!locator.isRegistered<IOrdersTabPage>()) {
        // The singleton is the builder, not the page: its inner lambda makes a new OrdersTabPage
        // each time it is run, with the parent it is given. The check above leaves an earlier
        // registration of the interface in place, so a replacement must be registered before this
        // function runs.
        locator.registerLazySingleton<IOrdersTabPage>([&locator] {
            return std::make_unique<HomeTabPageBuilder<IOrdersTabPage>>([&locator](AppRouter &router, QWidget *parent) {
                return new OrdersTabPage(router,
                                         OrdersTabPageServices{
                                             .orders = locator.get<api::MemberOrdersApi>(),
                                             .auth = locator.get<IAuthService>(),
                                             .events = locator.tryGet<SseService>(),
                                         },
                                         parent);
            });
        });
    }
    pages.registerPage<UserOrderDetailRoute>(
        [&locator](const UserOrderDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The page gets its services as references, so the order, dispute and tracking
            // services must live as long as the page does.
            return new UserOrderDetailPage(router,
                                           UserOrderDetailPageServices{
                                               .orders = locator.get<api::MemberOrdersApi>(),
                                               .disputes = locator.get<api::MemberDisputesApi>(),
                                               .tracking = locator.get<LogisticsTrackingService>(),
                                           },
                                           args.orderId, parent);
        });
    // The return and refund detail, the rating and the seller's return review.
    pages.registerPage<RefundDetailRoute>(
        [&locator](const RefundDetailRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new RefundDetailPage(router, locator.get<api::MemberOrdersApi>(), args.orderId, parent);
        });
    pages.registerPage<OrderRatingRoute>(
        [&locator](const OrderRatingRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The rating page reads the order and its product as well as sending the review, hence
            // three APIs. Its route names the order's identifier id, where the other routes here
            // use orderId.
            return new OrderRatingPage(router,
                                       OrderRatingPageServices{
                                           .orders = locator.get<api::MemberOrdersApi>(),
                                           .reviews = locator.get<api::ReviewsApi>(),
                                           .products = locator.get<api::ProductsApi>(),
                                       },
                                       args.id, parent);
        });
    pages.registerPage<SellerRefundReviewRoute>(
        [&locator](const SellerRefundReviewRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The seller's review works on the same member orders API as the buyer's pages.
            return new SellerRefundReviewPage(router, locator.get<api::MemberOrdersApi>(), args.orderId, parent);
        });
    // A refund detail handed over but never opened must not reach the next user.
    setSignOutCleanUp(u"RefundDetailCache"_qs, [] { RefundDetailCache::clearAll(); });
    // The buyer's after-sales forms: the return request, the return shipment and the dispute.
    pages.registerPage<RefundRequestRoute>(
        [&locator](const RefundRequestRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The picker may be null, while uploads are required. The same holds for the dispute
            // form below, which takes the same pair.
            return new RefundRequestPage(router,
                                         RefundRequestPageServices{
                                             .orders = locator.get<api::MemberOrdersApi>(),
                                             .uploads = locator.get<FileUploadService>(),
                                             .picker = locator.tryGet<IImageFilePicker>(),
                                         },
                                         args.orderId, parent);
        });
    pages.registerPage<ReturnShippingRoute>([&locator](const ReturnShippingRouteArgs &args, AppRouter &router,
                                                       QWidget *parent) -> QWidget * {
        return new ReturnShippingPage(router, ReturnShippingPageServices{.orders = locator.get<api::MemberOrdersApi>()},
                                      args.orderId, parent);
    });
    pages.registerPage<DisputeRequestRoute>(
        [&locator](const DisputeRequestRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // This form writes through the disputes API alone; the order is known to it only by
            // the identifier from the route.
            return new DisputeRequestPage(router,
                                          DisputeRequestPageServices{
                                              .disputes = locator.get<api::MemberDisputesApi>(),
                                              .uploads = locator.get<FileUploadService>(),
                                              .picker = locator.tryGet<IImageFilePicker>(),
                                          },
                                          args.orderId, parent);
        });
}

} // namespace porlu::features::orders
