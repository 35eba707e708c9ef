// The protected store's module: QtKeychain's jobs behind the interface the store loads it by.
#include "core/services/secret_service_module.h"

#include <qt6keychain/keychain.h>

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <memory>
#include <utility>

namespace porlu::core {

namespace {

Q_LOGGING_CATEGORY(lcSecureStore, "SecureStore")

// Long enough for the user to unlock a keyring when asked, short enough not to hang a session.
constexpr int kJobTimeoutMs = 30000;

SecretServiceReply::Result classify(QKeychain::Error error)
{
    using Result = SecretServiceReply::Result;
    switch (error) {
    case QKeychain::NoError: return Result::Done;
    case QKeychain::EntryNotFound: return Result::NotFound;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::CouldNotDeleteEntry: return Result::Refused;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError: break;
    }
    return Result::NoService;
}

QKeychain::Job *makeJob(ISecretServiceModule::Operation operation, const QString &service, const QString &key,
                        const QString &value)
{
    QKeychain::Job *job = nullptr;
    switch (operation) {
    case ISecretServiceModule::Operation::Read: job = new QKeychain::ReadPasswordJob(service); break;
    case ISecretServiceModule::Operation::Write: {
        auto *writing = new QKeychain::WritePasswordJob(service);
        writing->setTextData(value);
        job = writing;
        break;
    }
    case ISecretServiceModule::Operation::Remove: job = new QKeychain::DeletePasswordJob(service); break;
    }
    job->setKey(key);
    return job;
}

} // namespace

class KeychainSecretServiceModule final
    : public QObject
    , public ISecretServiceModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PORLU_SECRET_SERVICE_MODULE_IID)
    Q_INTERFACES(porlu::core::ISecretServiceModule)

public:
    // The job has no parent and no auto-delete: it deletes itself when it ends, also after its answer was
    // given up on.
    void run(Operation operation, const QString &service, const QString &key, const QString &value,
             std::function<void(SecretServiceReply)> done) override
    {
        QKeychain::Job *job = makeJob(operation, service, key, value);
        job->setAutoDelete(false);
        job->setInsecureFallback(false); // never a plain file
        auto pending = std::make_shared<std::function<void(SecretServiceReply)>>(std::move(done));
        auto *timeout = new QTimer(job);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, job, [pending] {
            if (auto reply = std::exchange(*pending, nullptr))
                reply(SecretServiceReply{SecretServiceReply::Result::NoService, {}});
        });
        connect(job, &QKeychain::Job::finished, job, [job, pending] {
            SecretServiceReply outcome{classify(job->error()), {}};
            if (outcome.result != SecretServiceReply::Result::Done
                && outcome.result != SecretServiceReply::Result::NotFound)
                qCWarning(lcSecureStore).noquote() << "protected store:" << job->errorString();
            if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(job);
                reading && outcome.result == SecretServiceReply::Result::Done)
                outcome.text = reading->textData();
            job->deleteLater();
            if (auto reply = std::exchange(*pending, nullptr))
                reply(std::move(outcome));
        });
        timeout->start(kJobTimeoutMs);
        job->start();
    }
};

} // namespace porlu::core

#include "keychain_secret_service_module.moc"
