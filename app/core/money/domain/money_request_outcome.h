#pragma once

#include <exception>

namespace porlu::core {

// What a failed request that moves money (an order, a withdrawal, a deposit, a stake, a subscription) tells
// of what the server did with it.
enum class MoneyRequestOutcome {
    // The server answered with its own refusal (a 4xx status): nothing was carried out.
    refused,
    // The connection was never made, so nothing was sent: safe to try again.
    notSent,
    // The request may have reached the server and been carried out: a server error (5xx), a connection
    // dropped or timed out after the request left, or an answer that cannot be read.
    unclear,
};

// The outcome of a request that failed with the failure given; a missing failure counts as unclear, since
// nothing says what became of the request.
MoneyRequestOutcome moneyRequestOutcome(const std::exception_ptr &failure);

inline bool moneyRequestUnclear(const std::exception_ptr &failure)
{
    return moneyRequestOutcome(failure) == MoneyRequestOutcome::unclear;
}

} // namespace porlu::core
