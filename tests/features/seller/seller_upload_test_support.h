/*
 * Wires the real upload service to a fake server and takes apart the multipart requests it sends.
 * A test registers a storedPicture() answer, makes a file with picture(), uploads it through
 * `uploads`, then finds the request with to() and reads its parts with multipartFields().
 */
#pragma once

// The upload service of a signed-in seller against the fake marketplace server over loopback, picture files to
// pick, and readers of what reached the server.
#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"

#include "fake_marketplace_server.h"

#include "porlu/api/api_client.h"
#include "porlu/api/file_upload_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

namespace porlu::test {

inline const QString kSellerUploadToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiJ9.c2ln");

// The storage's answer for an accepted picture at `url`.
inline CannedReply storedPicture(const QByteArray &url)
{
    // The address goes into the JSON text unescaped, so `url` must hold no quote or backslash.
    CannedReply reply;
    reply.body = R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"a.png","objectName":"9",)"
                 R"("fileSize":99,"fileUrl":")"
                 + url + R"(","contentType":"image/png","businessType":"product","isPublic":true}})";
    return reply;
}

// The named text parts of a multipart body, and the file part's file name under "filename".
inline QMap<QByteArray, QByteArray> multipartFields(const RecordedRequest &request)
{
    QMap<QByteArray, QByteArray> fields;
    const QByteArray contentType = request.header("Content-Type");
    QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
    // The header may carry the boundary in quotes, while the body uses it bare.
    boundary.replace("\"", "");
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype next = request.body.indexOf(delimiter, from + delimiter.size());
        // The closing delimiter starts with the same bytes as the others, so it ends the last part
        // and the search after it finds nothing.
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(from + delimiter.size(), next - from - delimiter.size());
        // Takes the first match, so name must come before filename in the part's header: the text
        // name=" also occurs inside filename=".
        const qsizetype nameAt = part.indexOf("name=\"");
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (nameAt >= 0 && split >= 0) {
            const QByteArray name = part.mid(nameAt + 6, part.indexOf('"', nameAt + 6) - nameAt - 6);
            // For the file only its name is kept. Other values start after the 4-byte blank line
            // and lose the CRLF before the next delimiter; a repeated name keeps its last value.
            if (name == "file")
                fields.insert("filename", part.mid(part.indexOf("filename=\"") + 10).split('"').first());
            else
                fields.insert(name, part.mid(split + 4).chopped(2));
        }
        from = next;
    }
    return fields;
}

// Members are built in this order: the client reads the server's address once, and the upload API
// needs the client.
struct SellerUploadRig {
    FakeMarketplaceServer server;
    api::ApiClient client{server.baseUrl()};
    api::FileUploadApi uploadApi{client};
    core::MemoryKeyValueStore store;
    core::MemorySecureStore secureStore;
    std::unique_ptr<core::UserPreferences> preferences;
    std::unique_ptr<core::FileUploadService> uploads;
    QTemporaryDir dir;

    SellerUploadRig()
    {
        preferences = std::make_unique<core::UserPreferences>(store, secureStore, kSellerUploadToken, std::nullopt);
        uploads = std::make_unique<core::FileUploadService>(uploadApi, *preferences);
    }

    // A picture file: a PNG signature and then zeros, `size` bytes in all.
    QString picture(const QString &name, qint64 size = 2048) const
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
        // The default 2048 gives 8 signature bytes and 2040 zeros. A size below 8 still gives the
        // 8 signature bytes.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        file.write(bytes);
        return path;
    }

    QList<RecordedRequest> to(const QByteArray &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
};

} // namespace porlu::test
