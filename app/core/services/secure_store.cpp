/*
 * Stores secrets through the platform's protected store and falls back to process memory when that
 * store does not answer. Each operation sends a job to the lazily loaded module and looks at the
 * result: an answer, even a refusal, is final, whereas NoService switches the store to memory and
 * finishes the same call there. The switch is one-way and holds for later calls on that store. The
 * second store class works on a plain map and can be told to refuse writes.
 */
#include "core/services/secure_store.h"

#include "core/async/completer.h"
#include "core/services/program_module.h"
#include "core/services/secret_service_module.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace porlu::core {

namespace {

Q_LOGGING_CATEGORY(lcSecureStore, "SecureStore")

using JobResult = SecretServiceReply::Result;

// The one module of the process, loaded by the first job that reaches the platform.
ProgramModule &secretServiceModule()
{
    static ProgramModule module(QStringLiteral(PORLU_SECRET_SERVICE_MODULE_FILE),
                                QStringLiteral(PORLU_SECRET_SERVICE_MODULE_IID));
    return module;
}

// Runs one job to its end; without the module the platform counts as not answering.
QCoro::Task<SecretServiceReply> runJob(ISecretServiceModule::Operation operation, QString service, QString key,
                                       QString value = {})
{
    ProgramModule &module = secretServiceModule();
    // Read before instance(), which marks the module as tried; this way only the first job logs
    // the load failure.
    const bool first = !module.wasTried();
    auto *store = qobject_cast<ISecretServiceModule *>(module.instance());
    if (!store) {
        if (first)
            qCWarning(lcSecureStore).noquote()
                << "the protected store's module could not be loaded:" << module.failure();
        co_return SecretServiceReply{JobResult::NoService, {}};
    }
    // The callback keeps its own copy of the completer, and this coroutine waits until the
    // callback has delivered the reply.
    Completer<SecretServiceReply> reply;
    store->run(operation, service, key, value,
               [reply](SecretServiceReply outcome) mutable { reply.complete(std::move(outcome)); });
    co_return co_await reply.value();
}

} // namespace

// Shared with the running operations: each holds its own pointer, so the store object may be
// destroyed while a job is still waiting.
struct KeychainSecureStore::State {
    QString serviceName;
    QSet<QString> keysNeverKeptInMemory;
    bool memoryOnly = false;
    // Filled only by writes made after the switch; values written to the platform earlier are not
    // copied here, so a read after the switch does not find them.
    QHash<QString, QString> memory;

    void switchToMemory()
    {
        // Several jobs in flight can each end with NoService; only the first one logs the warning.
        if (!memoryOnly)
            qCWarning(lcSecureStore) << "no secret service answers; secrets are kept in memory for this run only";
        memoryOnly = true;
    }
};

namespace {

QCoro::Task<std::optional<QString>> readEntry(std::shared_ptr<KeychainSecureStore::State> state, QString key)
{
    if (!state->memoryOnly) {
        const SecretServiceReply outcome =
            co_await runJob(ISecretServiceModule::Operation::Read, state->serviceName, key);
        switch (outcome.result) {
        case JobResult::Done: co_return outcome.text;
        // A refusal looks the same to the caller as a missing entry and does not switch to memory.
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
        const SecretServiceReply outcome =
            co_await runJob(ISecretServiceModule::Operation::Write, state->serviceName, key, value);
        // A refused write returns false and is not kept in memory instead.
        if (outcome.result != JobResult::NoService)
            co_return outcome.result == JobResult::Done;
        state->switchToMemory();
    }
    // For these keys false tells the caller that nothing was stored, rather than letting a value
    // pass as saved that would be lost when the program ends.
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
        const SecretServiceReply outcome =
            co_await runJob(ISecretServiceModule::Operation::Remove, state->serviceName, key);
        // An entry that was not there counts as removed, the same as in memory below, where
        // removing an unknown key returns true.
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
    // Either sign of a bus is enough to keep using the platform: a non-empty address, or an
    // existing socket path, such as /run/user/1000/bus when XDG_RUNTIME_DIR is /run/user/1000.
    // With neither, the store begins in memory and no job is sent.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtimeDir.isEmpty() || !QFileInfo::exists(runtimeDir + QStringLiteral("/bus"))))
        m_state->switchToMemory();
#endif
}

KeychainSecureStore::~KeychainSecureStore() = default;

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    // Not a coroutine itself: it passes on a copy of the state pointer, so the returned task does
    // not depend on this object.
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
    // Logged before the refusal check, so refused attempts appear too; remove() logs its keys in
    // the same list.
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
