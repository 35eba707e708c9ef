#pragma once

#include "core/router/page_route_info.h"

#include <memory>

namespace porlu::core {

// A page the router view keeps when its route leaves the stack and shows again when the route comes back,
// instead of building it anew: a role's shell, so that switching roles back and forth costs a page swap. What
// it holds belongs to the account: the view lets go of every kept page as soon as the sign-in page is on the
// stack, and never shows one to the next account.
class KeptPage
{
public:
    virtual ~KeptPage() = default;
    // The route came back with these arguments (null for a route without them): the page shows what a new page
    // of the route would show first.
    virtual void reopen(const RouteData &data, const std::shared_ptr<const RouteArgs> &args) = 0;
    // Once the page has left for good: lets go of one costly part (a built tab), so that the view tears a shell down
    // over several short turns rather than one long one; false when only the frame is left.
    virtual bool dropPart() { return false; }
};

} // namespace porlu::core
