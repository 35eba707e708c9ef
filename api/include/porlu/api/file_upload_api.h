#pragma once

// File uploads are a form-data POST the generator does not produce, so the endpoint and its records are
// written by hand here.

#include "porlu/api/api_client.h"
#include "porlu/api/auth.h"
#include "porlu/api/json.h"
#include "porlu/api/wire_values.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace porlu::api {

// The "data" of a successful upload. Unlike the generated records, decoding is strict: a member of the
// wrong JSON type raises TypeError, so a reply of another shape is not mistaken for an empty one.
struct FileUploadResponse {
    std::optional<QString> originalFileName;
    std::optional<QString> objectName;
    std::optional<qint64> fileSize;
    std::optional<QString> fileUrl;
    std::optional<QString> contentType;
    std::optional<QString> businessType;
    std::optional<qint64> uploaderId;
    std::optional<QString> uploaderName;
    std::optional<WireDateTime> uploadTime;
    std::optional<QString> fileExtension;
    std::optional<bool> isPublic;

    // No value for a non-object.
    static std::optional<FileUploadResponse> fromJson(const Json &value);
    Json toJson() const;
    QString toString() const;
    size_t hashCode() const;
    friend bool operator==(const FileUploadResponse &, const FileUploadResponse &) = default;
};

// The server's envelope around FileUploadResponse; decodes as strictly.
struct ApiResponseFileUploadResponse {
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<QString> code;
    std::optional<FileUploadResponse> data;

    static std::optional<ApiResponseFileUploadResponse> fromJson(const Json &value);
    Json toJson() const;
    QString toString() const;
    size_t hashCode() const;
    friend bool operator==(const ApiResponseFileUploadResponse &, const ApiResponseFileUploadResponse &) = default;
};

// The outcome of an upload; uploads report failures here instead of raising.
struct FileUploadResult {
    bool isSuccess = false;
    QString fileId;
    QString fileName;
    qint64 fileSize = 0;
    std::optional<QString> presignedUrl;
    std::optional<QString> businessType;
    std::optional<QString> contentType;
    std::optional<WireDateTime> uploadTime;
    std::optional<bool> isPublic;
    int errorCode = 0;
    QString errorMessage;
    // Callers read these too, but the server's reply never fills them.
    std::optional<QString> uploadPath;
    std::optional<QString> businessId;
    std::optional<QString> description;
    std::optional<QString> tags;
    std::optional<QString> status;

    static FileUploadResult success(QString fileId, QString fileName, qint64 fileSize,
                                    std::optional<QString> presignedUrl = {}, std::optional<QString> businessType = {},
                                    std::optional<QString> contentType = {},
                                    std::optional<WireDateTime> uploadTime = {}, std::optional<bool> isPublic = {});
    static FileUploadResult error(int errorCode, QString errorMessage);

    QString toString() const;
    friend bool operator==(const FileUploadResult &, const FileUploadResult &) = default;
};

struct UploadFileArgs {
    // Every member has an initializer, so designated initializers may leave any of them out.
    QString file{}; // a local path
    QString businessType{};
    std::optional<QString> businessId{};
    std::optional<QString> description{};
    std::optional<QString> tags{};
    bool isPublic = false;
};

// POST /files/upload. Shares the base path and default headers of the ApiClient but sends through a
// network manager of its own, since the shared transport only sends bodies it holds in memory.
class FileUploadApi
{
public:
    explicit FileUploadApi(ApiClient &client = ApiClient::defaultApiClient())
        : apiClient(client)
    {}

    ApiClient &apiClient;

    void setAccessToken(QString token) { m_auth.accessToken = std::move(token); }
    std::optional<QString> accessToken() const { return m_auth.accessToken; }
    bool hasValidToken() const { return m_auth.accessToken && !m_auth.accessToken->isEmpty(); }

    // Never raises: every failure becomes FileUploadResult::error.
    QCoro::Task<FileUploadResult> uploadFile(UploadFileArgs args);

    // The file name sent with the content: the text after the last "/", or the whole path without one.
    static QString uploadFileName(const QString &path);

private:
    HttpBearerAuth m_auth;
    // An upload that resumes after this went away finds it expired.
    ObjectLifetime m_lifetime;
};

} // namespace porlu::api
