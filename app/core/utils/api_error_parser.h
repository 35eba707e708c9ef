#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>
#include <optional>

namespace porlu::core {

// The server's JSON error body, read back out of an error's text form.
struct ApiErrorResponse {
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<QString> details;

    bool isBusinessError() const { return code == QStringLiteral("BUSINESS_ERROR"); }
    friend bool operator==(const ApiErrorResponse &, const ApiErrorResponse &) = default;
};

// Reads the JSON body that ApiException carries in its text form ("ApiException <status>: <body>").
// Nothing here throws: a text without a usable body gives no response.
class ApiErrorParser
{
public:
    static std::optional<ApiErrorResponse> parse(const QString &errorText);
    static std::optional<ApiErrorResponse> parse(const LogText &errorText) { return parse(errorText.rawLogText()); }
    static std::optional<ApiErrorResponse> parse(const std::exception &error);
    static std::optional<ApiErrorResponse> parse(const std::exception_ptr &error);

    // details, else message, else the default; the code does not change the choice.
    static QString formatErrorMessage(const ApiErrorResponse &response, const QString &defaultText);
    // Whether a failed server's (5xx) `message` names its own fault rather than speaking to a user: a bare
    // status phrase ("Internal error", "Internal Server Error", "Service Unavailable").
    static bool isServerFaultMessage(const ApiErrorResponse &response, int status);

    // True when the server answered that the passkey is unknown.
    static bool isErrorType(const QString &errorText);
    static bool isErrorType(const std::exception &error);
    static bool isErrorType(const std::exception_ptr &error);
};

} // namespace porlu::core
