#pragma once

#include "porlu/api/file_upload_api.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace porlu::core {

class Logger;
class UserPreferences;

using api::FileUploadResult;

// What a screen hands the upload service: a file of the local file system, or bytes it holds in memory
// under a file name (images the product import re-hosts). Anything else (a remote address, a default
// value) is refused with code 400.
class UploadSource
{
public:
    enum class Kind {
        None,
        LocalFile,
        Memory
    };

    UploadSource() = default;
    static UploadSource fromPath(QString path);
    // A local file address gives a local file; any other address is not a file the service can read.
    static UploadSource fromUrl(const QUrl &url);
    static UploadSource fromBytes(QString fileName, QByteArray bytes);

    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }         // LocalFile
    const QString &fileName() const { return m_fileName; } // Memory
    const QByteArray &bytes() const { return m_bytes; }    // Memory

private:
    Kind m_kind = Kind::None;
    QString m_path;
    QString m_fileName;
    QByteArray m_bytes;
};

struct BatchUploadResult {
    QList<FileUploadResult> results; // one per input, in input order
    QStringList urls;                // non-empty presignedUrl of each success, in input order
    QList<qint64> fileIds;           // fileId of each success that reads as a decimal integer
    int successCount = 0;
    int failureCount = 0;
};

// The named options of a batch upload.
struct BatchUploadOptions {
    std::optional<QString> description{};
    std::optional<QString> tags{};
    bool isPublic = true;
    std::optional<QString> fileType{}; // "image", "document", "archive", or none for any of them
};

// The one service through which screens send files to the server. Every file is checked here first
// (exists, not empty, at most 10 MiB, first bytes fit its extension), then the stored access token is
// installed on the upload endpoint class and the file goes out as a multipart upload. No operation
// raises: every failure comes back as a failed FileUploadResult.
class FileUploadService
{
public:
    static constexpr qint64 kMaxFileSize = 10 * 1024 * 1024;

    // The endpoint class and the preferences (which hold the access token) outlive the service.
    FileUploadService(api::FileUploadApi &api, UserPreferences &preferences);

    QCoro::Task<FileUploadResult> uploadFile(std::optional<QString> businessId, QString businessType,
                                             std::optional<QString> description, UploadSource file, bool isPublic,
                                             std::optional<QString> tags, std::optional<QString> fileType = {});
    QCoro::Task<BatchUploadResult> uploadFiles(std::optional<QString> businessId, QString businessType,
                                               QList<UploadSource> files, BatchUploadOptions options = {});

    QCoro::Task<BatchUploadResult> uploadProductImages(std::optional<QString> description, QList<UploadSource> files,
                                                       std::optional<QString> productId = {});
    QCoro::Task<BatchUploadResult> uploadStoreImages(std::optional<QString> description, QList<UploadSource> files,
                                                     std::optional<QString> tags);
    QCoro::Task<FileUploadResult> uploadUserAvatar(std::optional<QString> description, UploadSource file,
                                                   std::optional<QString> userId);
    QCoro::Task<FileUploadResult> uploadChatFile(std::optional<QString> businessId, std::optional<QString> description,
                                                 UploadSource file);

    // No value when the size is allowed, else the 413 result.
    static std::optional<FileUploadResult> validateFileSize(qint64 size);

    static bool isValidFile(const QString &fileName, const QByteArray &content, const std::optional<QString> &fileType);
    static bool isValidImageFile(const QString &fileName, const QByteArray &content);
    static bool isValidDocumentFile(const QString &fileName, const QByteArray &content);
    static bool isValidArchiveFile(const QString &fileName, const QByteArray &content);

    FileUploadService(const FileUploadService &) = delete;
    FileUploadService &operator=(const FileUploadService &) = delete;

private:
    struct UploadRequest {
        std::optional<QString> businessId;
        QString businessType;
        std::optional<QString> description;
        bool isPublic = false;
        std::optional<QString> tags;
        std::optional<QString> fileType;
    };

    QCoro::Task<FileUploadResult> uploadDesktopFile(UploadRequest request, UploadSource file);
    QCoro::Task<FileUploadResult> checkedUpload(UploadRequest request, UploadSource file);
    QCoro::Task<void> setupAuthHeaders();
    void logResult(const FileUploadResult &result) const;

    api::FileUploadApi &m_api;
    UserPreferences &m_preferences;
    Logger &m_logger;
};

} // namespace porlu::core
