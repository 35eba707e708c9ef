#include "core/services/secure_store.h"

#include <QFileInfo>

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QLoggingCategory>

#include <chrono>

using namespace std::chrono_literals;

namespace porlu::core {

namespace {

Q_LOGGING_CATEGORY(lcSecureStore, "SecureStore")

// Long enough for the user to unlock a keyring when asked, short enough not to hang a session.
constexpr auto kJobTimeout = 30s;

enum class JobResult {
    Done,
    NotFound,
    Refused,
    NoService
};

struct JobOutcome {
    JobResult result = JobResult::NoService;
    QString text;
};

JobResult classify(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return JobResult::Done;
    case QKeychain::EntryNotFound: return JobResult::NotFound;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::CouldNotDeleteEntry: return JobResult::Refused;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError: break;
    }
    return JobResult::NoService;
}

// Runs one job to its end. The job has no parent and no auto-delete, so nothing but this function
// destroys it while it is awaited; one that outlives the timeout deletes itself when it ends.
QCoro::Task<JobOutcome> runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never a plain file
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, kJobTimeout);
    if (!finished) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        co_return JobOutcome{JobResult::NoService, {}};
    }
    JobOutcome outcome{classify(job->error()), {}};
    if (outcome.result != JobResult::Done && outcome.result != JobResult::NotFound)
        qCWarning(lcSecureStore).noquote() << "protected store:" << job->errorString();
    if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(job); reading && outcome.result == JobResult::Done)
        outcome.text = reading->textData();
    job->deleteLater();
    co_return outcome;
}

} // namespace

struct KeychainSecureStore::State {
    QString serviceName;
    QSet<QString> keysNeverKeptInMemory;
    bool memoryOnly = false;
    QHash<QString, QString> memory;

    void switchToMemory()
    {
        if (!memoryOnly)
            qCWarning(lcSecureStore) << "no secret service answers; secrets are kept in memory for this run only";
        memoryOnly = true;
    }
};

namespace {

QCoro::Task<std::optional<QString>> readEntry(std::shared_ptr<KeychainSecureStore::State> state, QString key)
{
    if (!state->memoryOnly) {
        auto *job = new QKeychain::ReadPasswordJob(state->serviceName);
        job->setKey(key);
        const JobOutcome outcome = co_await runJob(job);
        switch (outcome.result) {
        case JobResult::Done: co_return outcome.text;
        case JobResult::NotFound:
        case JobResult::Refused: co_return std::nullopt;
        case JobResult::NoService: state->switchToMemory(); break;
        }
    }
    const auto it = state->memory.constFind(key);
    co_return it == state->memory.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<bool> writeEntry(std::shared_ptr<KeychainSecureStore::State> state, QString key, QString value)
{
    if (!state->memoryOnly) {
        auto *job = new QKeychain::WritePasswordJob(state->serviceName);
        job->setKey(key);
        job->setTextData(value);
        const JobOutcome outcome = co_await runJob(job);
        if (outcome.result != JobResult::NoService)
            co_return outcome.result == JobResult::Done;
        state->switchToMemory();
    }
    if (state->keysNeverKeptInMemory.contains(key)) {
        state->memory.remove(key);
        co_return false;
    }
    state->memory.insert(key, value);
    co_return true;
}

QCoro::Task<bool> removeEntry(std::shared_ptr<KeychainSecureStore::State> state, QString key)
{
    if (!state->memoryOnly) {
        auto *job = new QKeychain::DeletePasswordJob(state->serviceName);
        job->setKey(key);
        const JobOutcome outcome = co_await runJob(job);
        if (outcome.result != JobResult::NoService)
            co_return outcome.result == JobResult::Done || outcome.result == JobResult::NotFound;
        state->switchToMemory();
    }
    state->memory.remove(key);
    co_return true;
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName, QSet<QString> keysNeverKeptInMemory)
    : m_state(std::make_shared<State>())
{
    m_state->serviceName = std::move(serviceName);
    m_state->keysNeverKeptInMemory = std::move(keysNeverKeptInMemory);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Every secret service on Linux sits behind the session bus. Without one, asking would only make
    // D-Bus spawn a bus launcher at start-up to learn the same.
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtimeDir.isEmpty() || !QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))))
        m_state->switchToMemory();
#endif
}

KeychainSecureStore::~KeychainSecureStore() = default;

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    return readEntry(m_state, std::move(key));
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value)
{
    return writeEntry(m_state, std::move(key), std::move(value));
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    return removeEntry(m_state, std::move(key));
}

bool KeychainSecureStore::isMemoryOnly() const
{
    return m_state->memoryOnly;
}

// ---- the test twin ------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    co_return value(key);
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value)
{
    m_writeLog.append(key);
    if (m_refuseWrites)
        co_return false;
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key)
{
    m_writeLog.append(key);
    if (m_refuseWrites)
        co_return false;
    m_values.remove(key);
    co_return true;
}

std::optional<QString> MemorySecureStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
}

} // namespace porlu::core
