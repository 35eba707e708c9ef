#pragma once

#include <functional>

namespace porlu::core {

// A page whose first look waits on a short answer (the sign-in page: the methods the server offers; the feed: its
// recommendations). Shown after a sign-out, or in place of a page that is gone, the router view keeps the window as
// it was until the page is ready, a short while at most, so that the page is first painted as it stays rather than
// waiting and laid out again a moment later.
class ReadyPage
{
public:
    virtual ~ReadyPage() = default;
    virtual bool isReady() const = 0;
    // `ready` runs once, when the page becomes ready; never when it already is.
    virtual void whenReady(std::function<void()> ready) = 0;
};

} // namespace porlu::core
