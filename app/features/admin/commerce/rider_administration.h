#pragma once

namespace porlu::api {
class AdminDeliveryApi;
} // namespace porlu::api

namespace porlu::features::admin {

// What the riders page and the errand service page share.

struct AdminDeliveryServices {
    api::AdminDeliveryApi &delivery;
};

} // namespace porlu::features::admin
