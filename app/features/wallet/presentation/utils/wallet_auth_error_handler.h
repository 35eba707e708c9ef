#pragma once

#include <QCoroTask>

#include <exception>

namespace porlu::features::wallet {

// Hands an authorization or expired-session failure to the sign-out funnel without a message and answers
// true once that is done; any other failure is left to the caller (false), and nothing happens.
QCoro::Task<bool> handleWalletAuthError(std::exception_ptr failure);

} // namespace porlu::features::wallet
