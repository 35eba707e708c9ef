#pragma once

#include "core/async/attempt.h"
#include "core/utils/logger_config.h"

#include <QCoroTask>

#include <QString>

#include <utility>

namespace porlu::features::orders {

// Sends a form's write and logs its failure, also when the form closed meanwhile: the caller awaits this
// through its own scope, so only the log outlives the form.
template<typename T>
QCoro::Task<core::Outcome<T>> loggedWrite(QCoro::Task<T> write, core::Logger &log, QString failureLog)
{
    auto outcome = co_await core::attempt(std::move(write));
    if (!outcome)
        log.severe(failureLog, outcome.describeForLog());
    co_return outcome;
}

} // namespace porlu::features::orders
