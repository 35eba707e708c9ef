/*
 * Turns what the seller chose into upload sources and sends them to the upload service as one
 * batch for the product. Paths from a form record are checked against the disk first, while picked
 * files are checked against the identities of earlier uploads. A batch without a success, or an
 * exception on the way, is logged and leaves as one ProductImageUploadError. Its text comes from
 * ProductImageMessages, so the service's own wording goes to the log.
 */
#include "features/seller/services/seller_product_image_uploader.h"

#include "features/seller/services/product_image_messages.h"

#include "core/services/file_upload_service.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"

#include <QDir>
#include <QFileInfo>

namespace porlu::features::seller {

using core::UploadSource;

namespace {

const QString kProductImageDescription = u"Product image"_qs;

// The path wins when a file has both a path and bytes. A file with neither still becomes an entry,
// a default-made source, so the list keeps one source per file.
UploadSource uploadSourceOf(const PickedImageFile &file)
{
    if (file.path)
        return UploadSource::fromPath(*file.path);
    if (file.bytes)
        return UploadSource::fromBytes(file.name, *file.bytes);
    return UploadSource();
}

} // namespace

PickedImageFile PickedImageFile::fromPath(const QString &path)
{
    const QFileInfo info(path);
    PickedImageFile file;
    file.name = info.fileName();
    file.size = info.size();
    // The last dot decides: "a.tar.gz" gives "gz", while "photo" and "photo." both give an empty
    // extension.
    const qsizetype dot = file.name.lastIndexOf(u'.');
    file.extension = dot >= 0 ? file.name.mid(dot + 1) : QString();
    file.path = path;
    return file;
}

// toStdString writes UTF-8 and userMessage() reads UTF-8 back; the two must stay a pair or
// non-Latin messages break.
ProductImageUploadError::ProductImageUploadError(const QString &userMessage)
    : std::runtime_error(userMessage.toStdString())
{}

SellerProductImageUploader::SellerProductImageUploader(core::FileUploadService &uploads,
                                                       std::optional<QString> productId)
    : m_uploads(uploads)
    , m_productId(std::move(productId))
    , m_logger(core::LoggerConfig::getLogger(u"ProductImage"_qs))
{}

// "photo.jpg" of 2048 bytes gives "photo.jpg_2048_jpg". The path and the content play no part in
// it.
QString SellerProductImageUploader::generateFileId(const PickedImageFile &file)
{
    return file.name + u'_' + QString::number(file.size) + u'_' + file.extension;
}

void SellerProductImageUploader::throwUploadFailure(const core::BatchUploadResult &batch, const QString &fallback) const
{
    QStringList reasons;
    for (const core::FileUploadResult &result : batch.results) {
        if (!result.errorMessage.trimmed().isEmpty())
            reasons.append(result.errorMessage);
    }
    // With no reason left the message lookup gets no text to search. The log line below still
    // carries the raw reasons.
    const QString joined = reasons.join(u"；"_qs).trimmed();
    const QString message = ProductImageMessages::userMessageFor(
        joined.isEmpty() ? std::nullopt : std::optional<QString>(joined), fallback);
    m_logger.warning(fallback + u": "_qs + joined);
    throw ProductImageUploadError(message);
}

// The list is taken by value so that the coroutine owns it.
QCoro::Task<SellerProductImageUploadResult> SellerProductImageUploader::uploadImages(QStringList imageEntries)
{
    std::exception_ptr failure;
    try {
        QList<UploadSource> files;
        for (const QString &entry : std::as_const(imageEntries)) {
            // Both tests must hold: a remote address fails the first, a folder or a vanished file
            // the second.
            if (QDir::isAbsolutePath(entry) && QFileInfo(entry).isFile()) {
                files.append(UploadSource::fromPath(entry));
            } else {
                m_logger.warning(u"Skipped an image that is no local file: "_qs + entry);
            }
        }
        if (files.isEmpty())
            co_return SellerProductImageUploadResult{};
        const core::BatchUploadResult batch =
            co_await m_uploads.uploadProductImages(kProductImageDescription, files, m_productId);
        // One success in a batch of three is enough to go on. The throw happens inside the try, so
        // the handler below catches it and the message is worded a second time.
        if (batch.successCount < 1)
            throwUploadFailure(batch, u"Desktop product image upload failed"_qs);
        co_return SellerProductImageUploadResult{batch.urls};
    } catch (...) {
        failure = std::current_exception();
    }
    m_logger.warning(u"Product image upload failed"_qs, api::describeFailureForLog(failure));
    throw ProductImageUploadError(ProductImageMessages::userMessageFor(failure, u"Image upload failed"_qs));
}

QCoro::Task<SellerProductImageUploadResult> SellerProductImageUploader::uploadMultipleWebImages(
    QList<PickedImageFile> files)
{
    std::exception_ptr failure;
    try {
        QList<UploadSource> sources;
        for (const PickedImageFile &file : std::as_const(files))
            sources.append(uploadSourceOf(file));
        const core::BatchUploadResult batch =
            co_await m_uploads.uploadProductImages(kProductImageDescription, sources, m_productId);
        if (batch.successCount < 1)
            throwUploadFailure(batch, u"Web product image upload failed"_qs);
        co_return SellerProductImageUploadResult{batch.urls};
    } catch (...) {
        failure = std::current_exception();
    }
    m_logger.warning(u"Product image upload failed"_qs, api::describeFailureForLog(failure));
    throw ProductImageUploadError(ProductImageMessages::userMessageFor(failure, u"Image upload failed"_qs));
}

// Files are compared with earlier uploads only. When all of them are known, no request is made and
// hasUploaded stays false.
QCoro::Task<SellerProductImmediateUploadResult> SellerProductImageUploader::uploadNewWebImages(
    QList<PickedImageFile> files, QSet<QString> alreadyUploadedIds)
{
    QList<PickedImageFile> taken;
    QSet<QString> takenIds;
    for (const PickedImageFile &file : std::as_const(files)) {
        const QString id = generateFileId(file);
        if (alreadyUploadedIds.contains(id))
            continue;
        taken.append(file);
        takenIds.insert(id);
    }
    if (taken.isEmpty())
        co_return SellerProductImmediateUploadResult{};
    SellerProductImageUploadResult uploaded = co_await uploadMultipleWebImages(taken);
    // The identities cover each file sent, whether or not its own upload succeeded. If the upload
    // throws, none are returned, so the caller still sees these files as new.
    co_return SellerProductImmediateUploadResult{uploaded.uploadedUrls, takenIds, true};
}

} // namespace porlu::features::seller
