#pragma once

#include "porlu/api/log_text.h"
#include "porlu/api/model/account_recovery_advisory.h"
#include "porlu/api/model/passkey_security_summary_response.h"
#include "porlu/api/model/user_info.h"

#include <QString>

#include <exception>
#include <optional>

namespace porlu::core {

// What every sign-in operation gives.
struct LoginResponse {
    QString token;
    QString userRole = QStringLiteral("USER");
    QString userId; // decimal; may be empty
    std::optional<api::UserInfoDefaultHomePageEnum> defaultHomePage;
    std::optional<api::AccountRecoveryAdvisory> recoveryAdvisory;
    std::optional<api::PasskeySecuritySummaryResponse> passkeySecuritySummary;
};

// The never-raising outcome of a UnifiedAuthManager call.
struct AuthResult {
    bool isSuccess = false;
    std::optional<LoginResponse> response;
    std::optional<LogText> errorMessage; // the program's own text, for the log and the failure it becomes
    std::exception_ptr error;            // the failure behind errorMessage, when there was one

    static AuthResult success(LoginResponse response)
    {
        return AuthResult{true, std::move(response), std::nullopt, {}};
    }
    static AuthResult failure(LogText message, std::exception_ptr error = {})
    {
        return AuthResult{false, std::nullopt, std::move(message), std::move(error)};
    }
    static AuthResult codeSent() { return AuthResult{true, std::nullopt, std::nullopt, {}}; }
};

} // namespace porlu::core
