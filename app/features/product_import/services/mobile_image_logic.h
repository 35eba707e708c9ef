#pragma once

#include "porlu/api/model/product_create_param.h"

#include <QCoroTask>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkRequest>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QUrl;

namespace porlu::core {
class FileUploadService;
}

namespace porlu::features::product_import {

// What the narrow import page keeps of the pictures it fetched: 500 MiB at most.
inline constexpr qint64 kImageMemoryLimit = 500LL * 1024 * 1024;
// A host that stalls longer than this fails its picture.
inline constexpr int kImageTransferTimeoutMs = 30000;

struct ImageDownloadProgress {
    bool isDownloading = false;
    int total = 0;
    int current = 0;
    std::optional<QString> currentUrl;
};

struct ImageUploadProgress {
    int total = 0;
    int current = 0;
    std::optional<QString> currentUrl;
};

// One fetched picture: its bytes, or why there are none.
struct ImageFetch {
    enum class Outcome {
        fetched,
        failed,
        tooLarge, // the answer grew past the room it was given and was cut off
    };
    Outcome outcome = Outcome::failed;
    QByteArray bytes;
};

// The narrow import page's picture work: it fetches the pictures the products name on other hosts into its
// memory as soon as a file is converted, and before the products are created it uploads each of them to the
// marketplace's file storage and points the products at the uploaded copies. Pictures are fetched by a
// network manager of their own that sends no credentials and no cookies; an answer is read as it arrives and
// dropped once it outgrows the room left for it.
class MobileImageLogic
{
public:
    // `uploads` outlives this object; the limit and the timeout are what tests scale down.
    explicit MobileImageLogic(core::FileUploadService *uploads, qint64 memoryLimit = kImageMemoryLimit,
                              int transferTimeoutMs = kImageTransferTimeoutMs);
    ~MobileImageLogic();
    MobileImageLogic(const MobileImageLogic &) = delete;
    MobileImageLogic &operator=(const MobileImageLogic &) = delete;

    const QHash<QString, QByteArray> &imageMemory() const { return m_memory; }
    qint64 imageMemorySize() const { return m_memorySize; }
    qint64 memoryLimit() const { return m_limit; }
    void clearImageMemory();

    // Ends a running download run at once: it reports nothing more and stores nothing more.
    void stopDownloads();

    // Fetches every distinct outside picture of the list into the memory, one after another; `onProgress`
    // hears the start, each picture and the end. A list without outside pictures leaves the memory alone.
    QCoro::Task<> downloadAllImages(QList<api::ProductCreateParam> products,
                                    std::function<void(ImageDownloadProgress)> onProgress);
    // Uploads every distinct outside picture of the list (from the memory where it is held) and rewrites the
    // products' picture addresses in place; a picture that fails keeps its trimmed address.
    QCoro::Task<> uploadExternalImages(std::shared_ptr<QList<api::ProductCreateParam>> products,
                                       std::function<void(ImageUploadProgress)> onProgress);

    // GET of a picture; the answer is cut off once it holds more than `maxBytes`.
    QCoro::Task<ImageFetch> downloadImage(QString url, qint64 maxBytes);

    // Whether an entry names a picture on another host: "http://" or "https://" after trimming, that case.
    static bool isExternalImageUrl(const QString &entry);
    // The name a picture is uploaded under: the last segment of its path, else "image_", the time in
    // milliseconds and an extension guessed from the address.
    static QString getImageFileName(const QString &url);
    static QString formatBytes(qint64 bytes);
    // The request a picture is fetched with.
    static QNetworkRequest imageRequest(const QUrl &url, int transferTimeoutMs);
    // The distinct outside pictures of a list, trimmed, first seen first.
    static QStringList externalImageUrls(const QList<api::ProductCreateParam> &products);

private:
    // `run` names the download run the fetch belongs to; 0 for the upload's own fetches.
    QCoro::Task<ImageFetch> fetchImage(QString url, qint64 maxBytes, quint64 run);

    core::FileUploadService *m_uploads;
    qint64 m_limit;
    int m_timeoutMs;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<QString, QByteArray> m_memory;
    qint64 m_memorySize = 0;
    quint64 m_downloadRun = 0;
    // False once this object is gone: coroutines still waiting on a reply then end without touching it.
    std::shared_ptr<bool> m_alive;
};

} // namespace porlu::features::product_import
