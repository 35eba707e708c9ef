#include "core/money/domain/money_request_outcome.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

namespace porlu::core {

MoneyRequestOutcome moneyRequestOutcome(const std::exception_ptr &failure)
{
    if (!failure)
        return MoneyRequestOutcome::unclear;
    if (api::requestNeverSent(failure))
        return MoneyRequestOutcome::notSent;
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &error) {
        // The client reports a failed connection as a 400 with the transport failure inside: that is no answer.
        if (error.code() >= 400 && error.code() < 500 && !error.hasInner())
            return MoneyRequestOutcome::refused;
        return MoneyRequestOutcome::unclear;
    } catch (...) {
        return MoneyRequestOutcome::unclear;
    }
}

} // namespace porlu::core
