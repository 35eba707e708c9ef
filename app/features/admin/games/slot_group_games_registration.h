#pragma once

#include <functional>

namespace porlu::api {
class SlotApi;
class TGApi;
class DefaultApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminTabRegistry;

// The endpoint objects of the game tabs, taken when a page is built.
struct SlotGroupGamesApis {
    std::function<const api::SlotApi &()> slot;
    std::function<const api::TGApi &()> tg;
    std::function<const api::DefaultApi &()> wallet;
};

// The console's slot game and Telegram group game tabs; none has a route of its own.
void registerSlotGroupGamesTabs(SlotGroupGamesApis apis, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
