#pragma once

#include "core/services/call/call_manager.h"
#include "core/utils/logger_config.h"

#include <QCoroTask>

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace porlu::features::call {

// A call operation that failed: its name, the failure raised inside it, and the message its caller chose
// for the user.
class CallException
    : public std::runtime_error
    , public core::CallFailureMessage
{
public:
    CallException(QString operation, std::exception_ptr error, QString message);

    const QString &operation() const { return m_operation; }
    const std::exception_ptr &error() const { return m_error; }
    const QString &message() const { return m_message; }
    // The server's own message when the failure carries one, else the caller's message.
    QString friendlyMessage() const override;
    QString toString() const { return QString::fromUtf8(what()); }

private:
    QString m_operation;
    std::exception_ptr m_error;
    QString m_message;
};

// The wrappers every call operation runs in: one log line at the start and at the end, and any failure
// handed on as a CallException.
class CallErrorHandler
{
public:
    template<class T>
    static QCoro::Task<T> handleCallOperation(QCoro::Task<T> operation, QString name, QString userMessage)
    {
        logger().info(QStringLiteral("Starting call operation: ") + name);
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(operation);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                logger().info(QStringLiteral("Call operation completed successfully: ") + name);
                co_return;
            }
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await std::move(operation));
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                logger().info(QStringLiteral("Call operation completed successfully: ") + name);
                co_return std::move(*value);
            }
        }
        throw failed(QStringLiteral("Call operation failed: "), name, failure, userMessage);
    }

    template<class F>
    static auto handleSyncOperation(F &&operation, const QString &name, const QString &userMessage)
        -> decltype(operation())
    {
        logger().info(QStringLiteral("Starting sync call operation: ") + name);
        try {
            if constexpr (std::is_void_v<decltype(operation())>) {
                operation();
                logger().info(QStringLiteral("Sync call operation completed successfully: ") + name);
            } else {
                auto value = operation();
                logger().info(QStringLiteral("Sync call operation completed successfully: ") + name);
                return value;
            }
        } catch (...) {
            throw failed(QStringLiteral("Sync call operation failed: "), name, std::current_exception(), userMessage);
        }
    }

    // The "message" of the first flat JSON object in a REST failure's text; looked for through nested
    // call failures too. Never throws.
    static std::optional<QString> extractBackendMessage(const std::exception_ptr &error);

private:
    static core::Logger &logger();
    static CallException failed(const QString &prefix, const QString &name, std::exception_ptr error,
                                const QString &userMessage);
};

} // namespace porlu::features::call
