#pragma once

#include <QCoroTask>

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::core {

// The platform's protected key-value store, for the session tokens and the remembered password.
// Every operation waits for the platform; writes and removals report whether they were kept, and a
// read that the platform refuses gives no value. Values never reach a log line.
class ISecureStore
{
public:
    virtual ~ISecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// QtKeychain: the Windows Credential Manager, the Secret Service on Linux, from a module of its own
// (secret_service_module.h) loaded by the first job that asks the platform; without the module the
// platform counts as not answering. When no secret service answers, the store switches to memory for
// the rest of this run, so a session still works until the program ends; nothing is ever written to a
// plain file instead. Keys listed in `keysNeverKeptInMemory` (the remembered password) are then not
// kept at all.
class KeychainSecureStore final : public ISecureStore
{
public:
    explicit KeychainSecureStore(QString serviceName, QSet<QString> keysNeverKeptInMemory = {});
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // True once the platform failed to answer and entries are kept in memory.
    bool isMemoryOnly() const;

    struct State;

private:
    // Shared with running operations, so one that outlives the store still touches live memory.
    std::shared_ptr<State> m_state;
};

// Test twin: an in-memory map that records the keys written and can refuse writes.
class MemorySecureStore final : public ISecureStore
{
public:
    MemorySecureStore() = default;
    explicit MemorySecureStore(const QHash<QString, QString> &initialValues)
        : m_values(initialValues)
    {}

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    void setRefuseWrites(bool refuse) { m_refuseWrites = refuse; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    std::optional<QString> value(const QString &key) const;
    // Every key written or removed, in order.
    QStringList writeLog() const { return m_writeLog; }

private:
    QHash<QString, QString> m_values;
    QStringList m_writeLog;
    bool m_refuseWrites = false;
};

} // namespace porlu::core
