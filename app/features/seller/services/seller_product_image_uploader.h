#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace porlu::core {
class FileUploadService;
class Logger;
struct BatchUploadResult;
} // namespace porlu::core

namespace porlu::features::seller {

// One file the seller picked: its name, size in bytes, extension (what follows the last "." of the name) and
// either its local path or its bytes.
struct PickedImageFile {
    QString name;
    qint64 size = 0;
    QString extension;
    std::optional<QString> path;
    std::optional<QByteArray> bytes;

    // The record of a local file, read from the file system.
    static PickedImageFile fromPath(const QString &path);
    friend bool operator==(const PickedImageFile &, const PickedImageFile &) = default;
};

struct SellerProductImageUploadResult {
    QStringList uploadedUrls; // in the upload service's order
};

struct SellerProductImmediateUploadResult {
    QStringList uploadedUrls;
    QSet<QString> uploadedFileIds; // the identities of the picked files sent in this run
    bool hasUploaded = false;
};

// A failure of an image upload, worded for the seller.
class ProductImageUploadError : public std::runtime_error
{
public:
    explicit ProductImageUploadError(const QString &userMessage);
    QString userMessage() const { return QString::fromUtf8(what()); }
};

// Uploads a product's images through the upload service for one operation of a page, and turns a batch in which
// nothing succeeded into the seller's message. A batch with one success counts as done: the failed files are
// dropped without a word.
class SellerProductImageUploader
{
public:
    SellerProductImageUploader(core::FileUploadService &uploads, std::optional<QString> productId);

    // "<name>_<size>_<extension>": how the page knows a picked file it already sent.
    static QString generateFileId(const PickedImageFile &file);

    // The entries of a form record that name existing local files, in one batch; an entry that is no absolute
    // local path (a remote address among them) is skipped and never read. Nothing to send: no addresses.
    // Throws ProductImageUploadError.
    QCoro::Task<SellerProductImageUploadResult> uploadImages(QStringList imageEntries);
    // The picked files whose identity is not yet known, in one batch.
    QCoro::Task<SellerProductImmediateUploadResult> uploadNewWebImages(QList<PickedImageFile> files,
                                                                       QSet<QString> alreadyUploadedIds);
    // Throws ProductImageUploadError.
    QCoro::Task<SellerProductImageUploadResult> uploadMultipleWebImages(QList<PickedImageFile> files);

private:
    [[noreturn]] void throwUploadFailure(const core::BatchUploadResult &batch, const QString &fallback) const;

    core::FileUploadService &m_uploads;
    std::optional<QString> m_productId;
    core::Logger &m_logger;
};

} // namespace porlu::features::seller
