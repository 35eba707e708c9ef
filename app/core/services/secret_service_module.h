#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>

namespace porlu::core {

// What one job of the platform's protected store ended with.
struct SecretServiceReply {
    enum class Result {
        Done,
        NotFound,
        Refused,
        NoService
    };
    Result result = Result::NoService;
    // The value read, for a read that was done.
    QString text;
};

// The platform's protected store (QtKeychain over the session bus) as a module of its own, loaded on the first
// job: QtKeychain and its libraries stay out of the program's start. Called on the event loop's thread only.
class ISecretServiceModule
{
public:
    enum class Operation {
        Read,
        Write,
        Remove
    };

    virtual ~ISecretServiceModule() = default;
    // Starts one job on `service`'s entry `key` (`value` is written by a write); `done` runs once, on the event
    // loop's thread, when the job has ended or given up waiting for the platform.
    virtual void run(Operation operation, const QString &service, const QString &key, const QString &value,
                     std::function<void(SecretServiceReply)> done) = 0;
};

} // namespace porlu::core

// The module's file and interface id: a module that does not name the id is not loaded.
#define PORLU_SECRET_SERVICE_MODULE_FILE "porlu-secret-service.so"
#define PORLU_SECRET_SERVICE_MODULE_IID "com.porlumarket.client.SecretServiceModule/1"
Q_DECLARE_INTERFACE(porlu::core::ISecretServiceModule, PORLU_SECRET_SERVICE_MODULE_IID)
