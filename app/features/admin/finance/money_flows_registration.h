#pragma once

#include <functional>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// The console's money-flow tabs: the members' balance changes (with the manual adjustment), their withdrawal
// and their deposit orders; the withdrawals also open alone on their own route. `api` gives the endpoint object
// when a page is built.
void registerMoneyFlowsTabs(std::function<const api::DefaultApi &()> api, core::PageRegistry &pages,
                            AdminTabRegistry &tabs);

} // namespace porlu::features::admin
