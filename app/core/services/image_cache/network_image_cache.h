#pragma once

#include "porlu/api/log_text.h"

#include <QCoroTask>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

class QNetworkAccessManager;

namespace porlu::core {

// A picture could not be had (bad address, network failure, not an image).
class ImageLoadError : public std::runtime_error
{
public:
    explicit ImageLoadError(const LogText &message)
        : std::runtime_error(message.rawLogText().toStdString())
    {}
};

// Downloaded pictures on disk, one file per address. File names are SHA-256 hashes of the address, never
// derived from its text; entries older than the stale period are fetched again; at most maxObjects files.
class DiskImageStore
{
public:
    DiskImageStore(QString cacheKey, qint64 stalePeriodSecs, int maxObjects, QString baseDirectory = QString());

    const QString &cacheKey() const { return m_cacheKey; }
    qint64 stalePeriodSecs() const { return m_stalePeriodSecs; }
    int maxObjects() const { return m_maxObjects; }
    QString directory() const { return m_directory; }

    static QString fileNameFor(const QString &url);
    // The stored bytes when present and fresh.
    std::optional<QByteArray> read(const QString &url) const;
    bool write(const QString &url, const QByteArray &bytes);
    void clear();
    int fileCount() const;
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    void trim(const QString &written);
    QString pathFor(const QString &url) const;

    QString m_cacheKey;
    qint64 m_stalePeriodSecs;
    int m_maxObjects;
    QString m_directory;
    std::function<QDateTime()> m_clock;
    // The stored files' names, oldest first: read from the folder now and then and kept up to date by the
    // writes in between, so that a write does not list the whole folder (a feed's page writes dozens).
    std::optional<QStringList> m_byAge;
    int m_writesSinceListing = 0;
};

// The program's decoded-image memory cache and image loader: memory first, then the disk store, then one
// network request per address at a time (concurrent loads of one address share it, and a load of one address
// and width shares the one still reading, downloading or decoding it). Image requests carry
// only the headers they are given, never a caller's credentials: the bearer token goes only to the program's
// own file host (OwnFileSession).
class NetworkImageCache : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxEntries = 1000;
    static constexpr qint64 kMaxDownloadBytes = 32 * 1024 * 1024;

    static NetworkImageCache &instance();

    explicit NetworkImageCache(QObject *parent = nullptr);
    ~NetworkImageCache() override;

    void setMemoryLimits(int maxEntries, qint64 maxBytes);
    int maxEntries() const { return m_maxEntries; }
    qint64 maxBytes() const { return m_maxBytes; }
    int memoryEntryCount() const { return static_cast<int>(m_lru.size()); }
    qint64 memoryBytes() const { return m_bytes; }
    void clearMemory();

    // The picture for the address, decoded no wider than decodeWidth (0: full size); stored on disk no wider
    // than diskWidth (0: as downloaded). Throws ImageLoadError.
    QCoro::Task<QImage> load(QString url, QMap<QByteArray, QByteArray> headers, int decodeWidth, int diskWidth,
                             DiskImageStore *store);
    // A decoded picture already in memory, without any waiting.
    std::optional<QImage> peek(const QString &url, int decodeWidth);

    // Counters for tests and benchmarks.
    int networkRequestCount() const { return m_networkRequests; }
    int diskHitCount() const { return m_diskHits; }
    int memoryHitCount() const { return m_memoryHits; }

    static QImage decode(const QByteArray &bytes, int decodeWidth);

private:
    struct Entry {
        QString key;
        QImage image;
        qint64 cost;
    };
    static QString memoryKey(const QString &url, int decodeWidth);
    void insert(const QString &key, const QImage &image);
    QCoro::Task<QByteArray> download(QString url, QMap<QByteArray, QByteArray> headers);
    QCoro::Task<QByteArray> fetchShared(QString url, QMap<QByteArray, QByteArray> headers);
    QCoro::Task<QImage> loadUncached(QString url, QMap<QByteArray, QByteArray> headers, int decodeWidth, int diskWidth,
                                     DiskImageStore *store);

    QNetworkAccessManager *m_network;
    int m_maxEntries = kDefaultMaxEntries;
    qint64 m_maxBytes = 100LL * 1024 * 1024;
    qint64 m_bytes = 0;
    std::list<Entry> m_lru; // front: most recent
    std::unordered_map<QString, std::list<Entry>::iterator> m_index;
    struct Pending;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    struct Decoding;
    QHash<QString, std::shared_ptr<Decoding>> m_decoding; // by memory key
    int m_networkRequests = 0;
    int m_diskHits = 0;
    int m_memoryHits = 0;
};

} // namespace porlu::core
