#pragma once

#include <QCoroTask>

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace porlu::core {

// The device's plain preference store. Reads answer at once from an in-memory copy loaded when the
// store is opened; writes and removals are asynchronous and report whether they were kept.
//
// Every value is kept as text (booleans as "true"/"false", numbers in decimal, string lists as a
// JSON array), so the INI file stays readable and a value means the same after a restart as before
// it. A typed read of a value of another shape gives no value rather than failing.
class IKeyValueStore
{
public:
    virtual ~IKeyValueStore() = default;

    virtual bool containsKey(const QString &key) const = 0;
    virtual QStringList keys() const = 0;

    virtual std::optional<QString> getString(const QString &key) const = 0;
    virtual std::optional<bool> getBool(const QString &key) const = 0;
    virtual std::optional<qint64> getInt(const QString &key) const = 0;
    virtual std::optional<double> getDouble(const QString &key) const = 0;
    virtual std::optional<QStringList> getStringList(const QString &key) const = 0;

    virtual QCoro::Task<bool> setString(QString key, QString value) = 0;
    virtual QCoro::Task<bool> setBool(QString key, bool value) = 0;
    virtual QCoro::Task<bool> setInt(QString key, qint64 value) = 0;
    virtual QCoro::Task<bool> setDouble(QString key, double value) = 0;
    virtual QCoro::Task<bool> setStringList(QString key, QStringList value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
    virtual QCoro::Task<bool> clear() = 0;
};

// The shared in-memory copy and the text encoding; subclasses only decide how a change is kept.
class CachedKeyValueStore : public IKeyValueStore
{
public:
    bool containsKey(const QString &key) const override;
    QStringList keys() const override;

    std::optional<QString> getString(const QString &key) const override;
    std::optional<bool> getBool(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<double> getDouble(const QString &key) const override;
    std::optional<QStringList> getStringList(const QString &key) const override;

    QCoro::Task<bool> setString(QString key, QString value) override;
    QCoro::Task<bool> setBool(QString key, bool value) override;
    QCoro::Task<bool> setInt(QString key, qint64 value) override;
    QCoro::Task<bool> setDouble(QString key, double value) override;
    QCoro::Task<bool> setStringList(QString key, QStringList value) override;
    QCoro::Task<bool> remove(QString key) override;
    QCoro::Task<bool> clear() override;

protected:
    // Keeps one change (no value: removal); the in-memory copy follows only a change that was kept.
    virtual bool persist(const QString &key, const std::optional<QString> &text) = 0;
    virtual bool persistClear() = 0;

    QHash<QString, QString> m_values;

private:
    bool put(const QString &key, const std::optional<QString> &text);
};

// The preference store of the installed program: an INI file through QSettings.
class SettingsKeyValueStore final : public CachedKeyValueStore
{
public:
    // Opens (or creates on the first write) the INI file and loads its entries.
    explicit SettingsKeyValueStore(const QString &filePath = defaultFilePath());

    // "preferences.ini" in the application's config location.
    static QString defaultFilePath();
    QString filePath() const;

protected:
    bool persist(const QString &key, const std::optional<QString> &text) override;
    bool persistClear() override;

private:
    bool apply(const std::function<void(QSettings &)> &change);
    // Makes the folder and the file owner-only before a write; narrowExisting narrows what is there.
    void keepPrivate() const;
    void narrowExisting() const;

    QString m_filePath;
};

// Test twin: keeps everything in memory, records the keys written and can refuse or fail writes.
class MemoryKeyValueStore final : public CachedKeyValueStore
{
public:
    enum class WriteOutcome {
        Kept,
        Refused,
        Throws
    };

    MemoryKeyValueStore() = default;
    explicit MemoryKeyValueStore(const QHash<QString, QString> &initialValues);

    // Applies to every later write, removal and clear; `onlyKey` narrows it to one key.
    void setWriteOutcome(WriteOutcome outcome, const QString &onlyKey = {});

    // Every key written or removed, in order (a clear records "*").
    QStringList writeLog() const { return m_writeLog; }

protected:
    bool persist(const QString &key, const std::optional<QString> &text) override;
    bool persistClear() override;

private:
    bool outcomeFor(const QString &key);

    WriteOutcome m_outcome = WriteOutcome::Kept;
    QString m_outcomeKey;
    QStringList m_writeLog;
};

} // namespace porlu::core
