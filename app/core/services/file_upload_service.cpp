/*
 * Checks a file's size, extension and leading bytes, sets the access token and sends the file
 * through the upload API, singly or in a batch. The methods for products, stores, avatars and chat
 * fix some of the settings and all lead to uploadFile, which goes on to uploadDesktopFile and
 * checkedUpload. checkedUpload returns expected refusals as error results and throws for other
 * trouble; uploadDesktopFile catches what is thrown, logs it and returns an error result with code
 * -1. In-memory sources are first written to a temporary directory, because the API takes a path.
 */
#include "core/services/file_upload_service.h"

#include "core/async/attempt.h"

#include "app_localizations.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <exception>
#include <stdexcept>

namespace porlu::core {

namespace {

// The failures of the token check; their text form is "Exception: " and the message, which the
// "上传异常: " result carries on.
class UploadTokenException : public std::runtime_error
{
public:
    explicit UploadTokenException(const QString &message)
        : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString())
    {}
};

// Gives the lower-case text after the last dot: "Photo.JPG" gives "jpg" and "a.tar.gz" gives "gz".
// A name without a dot comes back whole, and one that ends in a dot gives an empty text.
QString extensionOf(const QString &fileName)
{
    const QString lower = fileName.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    return dot < 0 ? lower : lower.mid(dot + 1);
}

bool startsWith(const QByteArray &content, std::initializer_list<unsigned char> signature)
{
    // The length test keeps at() in range when the content is shorter than the signature.
    if (content.size() < qsizetype(signature.size()))
        return false;
    qsizetype i = 0;
    // char may be signed, so the content is compared as unsigned; otherwise a byte of 0x89 could
    // read as a negative number and never equal the signature's 137.
    for (const unsigned char byte : signature)
        if (static_cast<unsigned char>(content.at(i++)) != byte)
            return false;
    return true;
}

// Shared by the document and archive checks: docx and xlsx files are ZIP packages, so the
// signature cannot tell them from an archive and the extension decides.
bool isZip(const QByteArray &content)
{
    return startsWith(content, {0x50, 0x4B, 0x03, 0x04});
}

// A name that is safe as the last segment of a path in a directory of our own: the in-memory name comes
// from outside (an image address), so it must not climb out of that directory or be unwritable.
QString diskSafeName(const QString &name)
{
    // Each forbidden character becomes an underscore, so "a/b:c.png" gives "a_b_c.png" with no
    // separator left. A name made only of dots, such as "..", loses them all below and becomes
    // "upload".
    QString safe;
    for (const QChar c : name) {
        const bool forbidden = c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c);
        safe += forbidden ? QChar(u'_') : c;
    }
    safe = safe.trimmed();
    while (safe.endsWith(u'.'))
        safe.chop(1);
    if (safe.isEmpty())
        safe = QStringLiteral("upload");
    return safe.left(200);
}

// Accepts ASCII digits with an optional leading sign: "42" and "-7" pass, while "", "-", " 42" and
// "4.2" do not. The test by character is needed because toLongLong alone ignores surrounding
// blanks.
bool readsAsInteger(const QString &text, qint64 *value)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && text.size() > 1 && (c == u'-' || c == u'+')))
            return false;
    }
    // Digits can still overflow: 9223372036854775808 is one above the largest qint64 and leaves ok
    // false. The value is then 0, so the caller must go by the returned flag.
    bool ok = false;
    *value = text.toLongLong(&ok, 10);
    return ok;
}

} // namespace

// ---- UploadSource ------------------------------------------------------------------------------------

UploadSource UploadSource::fromPath(QString path)
{
    UploadSource source;
    source.m_kind = Kind::LocalFile;
    source.m_path = std::move(path);
    return source;
}

UploadSource UploadSource::fromUrl(const QUrl &url)
{
    // A local URL becomes a path source; any other gives a default-constructed source with neither
    // path nor bytes set.
    if (url.isLocalFile())
        return fromPath(url.toLocalFile());
    return {};
}

UploadSource UploadSource::fromBytes(QString fileName, QByteArray bytes)
{
    UploadSource source;
    source.m_kind = Kind::Memory;
    source.m_fileName = std::move(fileName);
    source.m_bytes = std::move(bytes);
    return source;
}

// ---- FileUploadService -------------------------------------------------------------------------------

FileUploadService::FileUploadService(api::FileUploadApi &api, UserPreferences &preferences)
    : m_api(api)
    , m_preferences(preferences)
    , m_logger(LoggerConfig::getLogger(QStringLiteral("FileUploadService")))
{}

std::optional<FileUploadResult> FileUploadService::validateFileSize(qint64 size)
{
    // A size equal to the limit passes. An empty optional means the size is accepted, so callers
    // return early only when it holds a result.
    if (size > kMaxFileSize)
        return FileUploadResult::error(413, QStringLiteral("FILE_TOO_LARGE: File size cannot exceed 10MB"));
    return std::nullopt;
}

bool FileUploadService::isValidImageFile(const QString &fileName, const QByteArray &content)
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
    // The extension and the leading bytes must each be on their list, but they are not compared
    // with each other: any listed signature goes with any listed extension.
    if (!extensions.contains(extensionOf(fileName)) || content.size() < 8)
        return false;
    if (startsWith(content, {0x89, 0x50, 0x4E, 0x47}) || startsWith(content, {0xFF, 0xD8, 0xFF})
        || startsWith(content, {0x47, 0x49, 0x46, 0x38}))
        return true;
    // The mark fills bytes 8 to 11, so this test needs 12 bytes where the general minimum is 8.
    return content.size() >= 12 && startsWith(content, {0x52, 0x49, 0x46, 0x46}) && content.mid(8, 4) == "WEBP";
}

bool FileUploadService::isValidDocumentFile(const QString &fileName, const QByteArray &content)
{
    static const QStringList extensions{QStringLiteral("pdf"), QStringLiteral("doc"),  QStringLiteral("docx"),
                                        QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("txt"),
                                        QStringLiteral("rtf")};
    if (!extensions.contains(extensionOf(fileName)) || content.size() < 8)
        return false;
    if (startsWith(content, {0x25, 0x50, 0x44, 0x46}) || isZip(content))
        return true;
    // Plain text has no signature, so one printable ASCII byte among the first 100 is enough here;
    // shorter content is scanned to its end.
    const qsizetype scanned = qMin<qsizetype>(content.size(), 100);
    for (qsizetype i = 0; i < scanned; ++i) {
        const auto byte = static_cast<unsigned char>(content.at(i));
        if (byte >= 32 && byte <= 126)
            return true;
    }
    return false;
}

bool FileUploadService::isValidArchiveFile(const QString &fileName, const QByteArray &content)
{
    static const QStringList extensions{QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("7z"),
                                        QStringLiteral("tar"), QStringLiteral("gz")};
    if (!extensions.contains(extensionOf(fileName)) || content.size() < 8)
        return false;
    return isZip(content) || startsWith(content, {0x52, 0x61, 0x72, 0x21})
           || startsWith(content, {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C});
}

bool FileUploadService::isValidFile(const QString &fileName, const QByteArray &content,
                                    const std::optional<QString> &fileType)
{
    // An absent fileType equals none of the three names, so it reaches the last return, as an
    // unknown name does; there it is enough that one of the checks passes.
    if (fileType == u"image")
        return isValidImageFile(fileName, content);
    if (fileType == u"document")
        return isValidDocumentFile(fileName, content);
    if (fileType == u"archive")
        return isValidArchiveFile(fileName, content);
    return isValidImageFile(fileName, content) || isValidDocumentFile(fileName, content)
           || isValidArchiveFile(fileName, content);
}

QCoro::Task<void> FileUploadService::setupAuthHeaders()
{
    // The token is read again for each upload, so one that has changed since the last upload is
    // picked up. The three refusals share one exception type, by which uploadDesktopFile chooses
    // the session-expired message.
    const std::optional<QString> token = co_await m_preferences.getToken();
    if (!token)
        throw UploadTokenException(u"Authentication expired. Please sign in again"_qs);
    if (token->isEmpty())
        throw UploadTokenException(u"Invalid authentication token. Please sign in again"_qs);
    if (!token->startsWith(u"eyJ"_qs))
        throw UploadTokenException(u"Invalid authentication token format. Please sign in again"_qs);
    m_api.setAccessToken(*token);
}

void FileUploadService::logResult(const FileUploadResult &result) const
{
    // The result carries no secret: ids, names, the public address and the server's message.
    m_logger.info(u"文件上传结果: "_qs + result.toString());
}

QCoro::Task<FileUploadResult> FileUploadService::checkedUpload(UploadRequest request, UploadSource file)
{
    QString fileName;
    QByteArray content;
    QString uploadPath;
    // Declared out here because the directory is deleted with this object: inside the block that
    // fills it, the staged file would be gone before the API could read it. It is optional because
    // constructing a QTemporaryDir already creates a directory, which a local file does not need.
    std::optional<QTemporaryDir> stagingDir;

    if (file.kind() == UploadSource::Kind::LocalFile) {
        const QFileInfo info(file.path());
        // A missing path and a directory both end as 404.
        if (!info.exists() || !info.isFile())
            co_return FileUploadResult::error(404, u"文件不存在"_qs);
        const qint64 length = info.size();
        if (length == 0)
            co_return FileUploadResult::error(400, u"文件大小为0"_qs);
        // The size comes from the file information, so a file over the limit is refused before its
        // bytes are read into memory.
        if (auto refused = validateFileSize(length)) {
            FileUploadResult result = *refused;
            co_return result;
        }
        QFile reader(file.path());
        if (!reader.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                (u"Cannot open file '"_qs + file.path() + u"': "_qs + reader.errorString()).toStdString());
        // These bytes serve the type check only; the API gets the original path, so a local file
        // is not staged.
        content = reader.readAll();
        fileName = api::FileUploadApi::uploadFileName(file.path());
        uploadPath = file.path();
    } else {
        content = file.bytes();
        if (content.isEmpty())
            co_return FileUploadResult::error(400, u"文件大小为0"_qs);
        if (auto refused = validateFileSize(content.size())) {
            FileUploadResult result = *refused;
            co_return result;
        }
        fileName = api::FileUploadApi::uploadFileName(file.fileName());
    }

    // The type is checked before the token, so an unsuitable file gets its own error even when the
    // user is signed out.
    if (!isValidFile(fileName, content, request.fileType))
        co_return FileUploadResult::error(400, u"檔案型別驗證失敗"_qs);

    // This has to finish before the API call, since it hands the token to m_api. When it throws,
    // nothing has been staged or sent.
    co_await setupAuthHeaders();

    if (file.kind() == UploadSource::Kind::Memory) {
        // The upload endpoint streams from disk, so the bytes are staged in a directory of our own that
        // goes away with this upload.
        stagingDir.emplace();
        if (!stagingDir->isValid())
            throw std::runtime_error(
                (u"Cannot create a temporary directory: "_qs + stagingDir->errorString()).toStdString());
        // Only the staged file takes the cleaned name; the type check above has already used the
        // name as it was.
        uploadPath = stagingDir->filePath(diskSafeName(fileName));
        QFile writer(uploadPath);
        if (!writer.open(QIODevice::WriteOnly) || writer.write(content) != content.size())
            throw std::runtime_error((u"Cannot write the temporary file: "_qs + writer.errorString()).toStdString());
        // Closing flushes the buffered bytes, so the file is complete before the API is given its
        // path.
        writer.close();
    }

    api::UploadFileArgs args;
    args.file = uploadPath;
    args.businessType = request.businessType;
    args.businessId = request.businessId;
    args.description = request.description;
    args.tags = request.tags;
    args.isPublic = request.isPublic;
    FileUploadResult result = co_await m_api.uploadFile(std::move(args));
    logResult(result);
    co_return result;
}

QCoro::Task<FileUploadResult> FileUploadService::uploadDesktopFile(UploadRequest request, UploadSource file)
{
    // A refusal that checkedUpload returns arrives as a value and keeps its own code, 404 for
    // example. Only a thrown failure goes on to the log and code -1.
    Outcome<FileUploadResult> result = co_await attempt(checkedUpload(std::move(request), std::move(file)));
    if (result)
        co_return std::move(*result);
    const LogText text = result.describeForLog();
    m_logger.warning(u"桌面文件上传异常: "_qs + text);
    // The result's message is for the user: the program's own words, the failure's text stays in the log.
    const bool signedOut = result.failureAs<UploadTokenException>() != nullptr;
    co_return FileUploadResult::error(-1, signedOut ? l10n::catalogue().authSessionExpiredMessage()
                                                    : l10n::catalogue().fileUploadFailed());
}

QCoro::Task<FileUploadResult> FileUploadService::uploadFile(std::optional<QString> businessId, QString businessType,
                                                            std::optional<QString> description, UploadSource file,
                                                            bool isPublic, std::optional<QString> tags,
                                                            std::optional<QString> fileType)
{
    // This has to be caught here: checkedUpload treats every kind other than LocalFile as memory
    // and would report such a source as an empty file.
    if (file.kind() == UploadSource::Kind::None)
        co_return FileUploadResult::error(400, u"不支持的文件类型，需要 File 对象"_qs);
    UploadRequest request;
    request.businessId = std::move(businessId);
    request.businessType = std::move(businessType);
    request.description = std::move(description);
    request.isPublic = isPublic;
    request.tags = std::move(tags);
    request.fileType = std::move(fileType);
    FileUploadResult result = co_await uploadDesktopFile(std::move(request), std::move(file));
    co_return result;
}

QCoro::Task<BatchUploadResult> FileUploadService::uploadFiles(std::optional<QString> businessId, QString businessType,
                                                              QList<UploadSource> files, BatchUploadOptions options)
{
    BatchUploadResult batch;
    m_logger.info(u"开始批量上传 "_qs + QString::number(files.size()) + u" 个文件"_qs);
    // The list is a by-value parameter held in the coroutine's frame, so the reference stays valid
    // across the wait. Files go one after another, and a failed one does not stop the rest. The
    // ids and options are copied, not moved, because the next file needs them again.
    for (const UploadSource &file : files) {
        FileUploadResult result = co_await uploadFile(businessId, businessType, options.description, file,
                                                      options.isPublic, options.tags, options.fileType);
        if (!result.isSuccess) {
            m_logger.warning(u"文件上传失败: "_qs + result.errorMessage);
            ++batch.failureCount;
        } else {
            if (result.presignedUrl && !result.presignedUrl->isEmpty())
                batch.urls.append(*result.presignedUrl);
            qint64 id = 0;
            // The address and the id are each added only when usable, so urls and fileIds can be
            // shorter than successCount and their positions need not match. Two uploads with ids
            // "12" and "abc" give a successCount of 2 but only 12 in fileIds.
            if (readsAsInteger(result.fileId, &id))
                batch.fileIds.append(id);
            ++batch.successCount;
        }
        // The move comes last because the steps above still read the result. Failures are appended
        // too, so results has one entry per file, in input order.
        batch.results.append(std::move(result));
    }
    co_return batch;
}

QCoro::Task<BatchUploadResult> FileUploadService::uploadProductImages(std::optional<QString> description,
                                                                      QList<UploadSource> files,
                                                                      std::optional<QString> productId)
{
    BatchUploadOptions options;
    options.description = std::move(description);
    options.tags = u"product,image"_qs;
    options.isPublic = true;
    // Limits the whole batch to the image check; a file that fails it gets a 400 result while the
    // others still go up.
    options.fileType = u"image"_qs;
    BatchUploadResult batch = co_await uploadFiles(std::move(productId), u"product"_qs, std::move(files), options);
    co_return batch;
}

QCoro::Task<BatchUploadResult> FileUploadService::uploadStoreImages(std::optional<QString> description,
                                                                    QList<UploadSource> files,
                                                                    std::optional<QString> tags)
{
    BatchUploadOptions options;
    options.description = std::move(description);
    options.tags = std::move(tags);
    options.isPublic = true;
    options.fileType = u"image"_qs;
    // Store images are sent without a business id, and their tags come from the caller, where
    // uploadProductImages fixes them.
    BatchUploadResult batch = co_await uploadFiles(std::nullopt, u"store"_qs, std::move(files), options);
    co_return batch;
}

QCoro::Task<FileUploadResult> FileUploadService::uploadUserAvatar(std::optional<QString> description, UploadSource file,
                                                                  std::optional<QString> userId)
{
    FileUploadResult result = co_await uploadFile(std::move(userId), u"user"_qs, std::move(description),
                                                  std::move(file), true, u"user,avatar,profile"_qs, u"image"_qs);
    co_return result;
}

QCoro::Task<FileUploadResult> FileUploadService::uploadChatFile(std::optional<QString> businessId,
                                                                std::optional<QString> description, UploadSource file)
{
    // With no file type given, isValidFile accepts an image, a document or an archive here.
    FileUploadResult result = co_await uploadFile(std::move(businessId), u"chat"_qs, std::move(description),
                                                  std::move(file), true, u"chat,image"_qs, std::nullopt);
    co_return result;
}

} // namespace porlu::core
