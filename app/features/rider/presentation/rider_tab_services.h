#pragma once

namespace porlu::api {
class DeliveryApi;
}

namespace porlu::core {
class AppRouter;
class SseService;
} // namespace porlu::core

namespace porlu::features::rider {

// What each rider tab is built with; each makes its own delivery service over the endpoints.
struct RiderTabServices {
    api::DeliveryApi &delivery;
    core::SseService *events = nullptr; // none: the tab follows no live events
    core::AppRouter &router;
};

} // namespace porlu::features::rider
