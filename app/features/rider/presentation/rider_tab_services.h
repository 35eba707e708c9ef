#pragma once

#include <memory>

namespace porlu::api {
class DeliveryApi;
}

namespace porlu::core {
class AppRouter;
class SseService;
} // namespace porlu::core

namespace porlu::features::rider {

class RiderWorkState;

// What each rider tab is built with; each makes its own delivery service over the endpoints.
struct RiderTabServices {
    api::DeliveryApi &delivery;
    core::SseService *events = nullptr; // none: the tab follows no live events
    core::AppRouter &router;
    // The workspace's one order-taking state; none: the tab keeps its own.
    std::shared_ptr<RiderWorkState> workState = {};
};

} // namespace porlu::features::rider
