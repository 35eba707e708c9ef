/*
 * Passes a failure recognised as a 403 to the shared handler and waits for it, so true means the
 * handling has finished.
 */
#include "features/wallet/presentation/utils/wallet_auth_error_handler.h"

#include "core/error/unified_403_handler.h"

namespace porlu::features::wallet {

QCoro::Task<bool> handleWalletAuthError(std::exception_ptr failure)
{
    if (!core::Unified403Handler::is403Error(failure))
        co_return false;
    co_await core::Unified403Handler::handle403Error(nullptr, false);
    co_return true;
}

} // namespace porlu::features::wallet
