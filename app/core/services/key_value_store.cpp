#include "core/services/key_value_store.h"

#include "porlu/api/json_parse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <functional>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace porlu::core {

// ---- the in-memory copy -------------------------------------------------------------------------

bool CachedKeyValueStore::containsKey(const QString &key) const
{
    return m_values.contains(key);
}

QStringList CachedKeyValueStore::keys() const
{
    QStringList all = m_values.keys();
    all.sort();
    return all;
}

std::optional<QString> CachedKeyValueStore::getString(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

std::optional<bool> CachedKeyValueStore::getBool(const QString &key) const
{
    const auto text = getString(key);
    if (text == u"true"_s)
        return true;
    if (text == u"false"_s)
        return false;
    return std::nullopt;
}

std::optional<qint64> CachedKeyValueStore::getInt(const QString &key) const
{
    const auto text = getString(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> CachedKeyValueStore::getDouble(const QString &key) const
{
    const auto text = getString(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QStringList> CachedKeyValueStore::getStringList(const QString &key) const
{
    const auto text = getString(key);
    if (!text)
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    if (!api::jsonDepthWithinLimit(utf8))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    if (!document.isArray())
        return std::nullopt;
    QStringList list;
    for (const auto &item : document.array()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

bool CachedKeyValueStore::put(const QString &key, const std::optional<QString> &text)
{
    if (key.isEmpty())
        return false;
    if (!persist(key, text))
        return false;
    if (text)
        m_values.insert(key, *text);
    else
        m_values.remove(key);
    return true;
}

QCoro::Task<bool> CachedKeyValueStore::setString(QString key, QString value)
{
    co_return put(key, value);
}

QCoro::Task<bool> CachedKeyValueStore::setBool(QString key, bool value)
{
    co_return put(key, value ? u"true"_s : u"false"_s);
}

QCoro::Task<bool> CachedKeyValueStore::setInt(QString key, qint64 value)
{
    co_return put(key, QString::number(value));
}

QCoro::Task<bool> CachedKeyValueStore::setDouble(QString key, double value)
{
    // Shortest text that reads back as the same double.
    co_return put(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QCoro::Task<bool> CachedKeyValueStore::setStringList(QString key, QStringList value)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    co_return put(key, QString::fromUtf8(json));
}

QCoro::Task<bool> CachedKeyValueStore::remove(QString key)
{
    co_return put(key, std::nullopt);
}

QCoro::Task<bool> CachedKeyValueStore::clear()
{
    if (!persistClear())
        co_return false;
    m_values.clear();
    co_return true;
}

// ---- the INI file -------------------------------------------------------------------------------

SettingsKeyValueStore::SettingsKeyValueStore(const QString &filePath)
    : m_filePath(filePath)
{
    // A file and folder left wider by an older version (or a hand copy) are narrowed before anything is read,
    // not only at the next write, which may never come.
    narrowExisting();
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QStringList stored = settings.allKeys();
    for (const QString &key : stored) {
        const QVariant value = settings.value(key);
        // A hand-edited "a, b" comes back as a list; keep it as the text the file shows.
        if (value.metaType().id() == QMetaType::QStringList)
            m_values.insert(key, value.toStringList().join(u", "_s));
        else if (value.canConvert<QString>())
            m_values.insert(key, value.toString());
    }
}

QString SettingsKeyValueStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(u"preferences.ini"_s);
}

QString SettingsKeyValueStore::filePath() const
{
    return m_filePath;
}

namespace {

constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                 | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                 | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

// The file holds the profile record (e-mail address, balance): only its owner reads it. It is 0600 in a folder
// of 0700: made so before the first write, narrowed when the store is opened, and the file again after each
// write, since the file replacing it takes the old one's mode.
void SettingsKeyValueStore::narrowExisting() const
{
    const QFileInfo file(m_filePath);
    const QFileInfo folder(file.absolutePath());
    // The store's own folder only: never the home folder or the root, should a file be kept there.
    if (folder.isDir() && !folder.isRoot() && folder.absoluteFilePath() != QDir::homePath()
        && (folder.permissions() & kOthersBits))
        QFile::setPermissions(folder.absoluteFilePath(), kOwnerReadWrite | QFileDevice::ExeOwner);
    if (file.isFile() && (file.permissions() & (kOthersBits | QFileDevice::ExeOwner)))
        QFile::setPermissions(m_filePath, kOwnerReadWrite);
}

void SettingsKeyValueStore::keepPrivate() const
{
    const QFileInfo file(m_filePath);
    const QString folder = file.absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, kOwnerReadWrite | QFileDevice::ExeOwner);
    if (!file.exists()) {
        QFile created(m_filePath);
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerReadWrite))
            created.close();
    }
    narrowExisting();
}

bool SettingsKeyValueStore::apply(const std::function<void(QSettings &)> &change)
{
    keepPrivate();
    // A QSettings instance keeps the first error it met for its whole life and would write a
    // refused change later with another one, so every change gets an instance of its own.
    QSettings settings(m_filePath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false; // a file we cannot read is not overwritten
    change(settings);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsKeyValueStore::persist(const QString &key, const std::optional<QString> &text)
{
    return apply([&key, &text](QSettings &settings) {
        if (text)
            settings.setValue(key, *text);
        else
            settings.remove(key);
    });
}

bool SettingsKeyValueStore::persistClear()
{
    return apply([](QSettings &settings) { settings.clear(); });
}

// ---- the test twin ------------------------------------------------------------------------------

MemoryKeyValueStore::MemoryKeyValueStore(const QHash<QString, QString> &initialValues)
{
    m_values = initialValues;
}

void MemoryKeyValueStore::setWriteOutcome(WriteOutcome outcome, const QString &onlyKey)
{
    m_outcome = outcome;
    m_outcomeKey = onlyKey;
}

bool MemoryKeyValueStore::outcomeFor(const QString &key)
{
    m_writeLog.append(key);
    if (!m_outcomeKey.isEmpty() && key != m_outcomeKey)
        return true;
    switch (m_outcome) {
    case WriteOutcome::Kept: return true;
    case WriteOutcome::Refused: return false;
    case WriteOutcome::Throws: throw std::runtime_error("preference store failure");
    }
    return false;
}

bool MemoryKeyValueStore::persist(const QString &key, const std::optional<QString> &)
{
    return outcomeFor(key);
}

bool MemoryKeyValueStore::persistClear()
{
    return outcomeFor(u"*"_s);
}

} // namespace porlu::core
