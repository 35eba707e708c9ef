#pragma once

#include "features/seller/services/seller_product_image_uploader.h"

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"
#include "porlu/api/model/product_update_param.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {
class Logger;
}

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// What one save of the product page sends.
struct SellerProductSubmission {
    QSet<QString> deletedImageUrls; // the product's own images the seller removed
    api::ProductCreateParam record;
    bool isEditMode = false;
    std::optional<api::Product> loadedProduct;
    std::optional<QString> productId;
    QStringList uploadedImageUrls; // already uploaded when they were picked
    // The local files the seller picked in this form; only these are ever read and uploaded, whatever else the
    // record's images name.
    QStringList pickedImagePaths;
    // The publishing switch when the seller moved it; none keeps the loaded status.
    std::optional<bool> chosenOnSale;
};

// A create answer without a product.
class SellerProductSaveError : public std::runtime_error
{
public:
    explicit SellerProductSaveError(const QString &message);
};

// Saves one product: works out the final images (uploading the picked files when nothing was uploaded yet),
// then sends the create or the update. Made for one save; it keeps nothing.
class SellerProductSubmitter
{
public:
    SellerProductSubmitter(api::ProductsApi &products, SellerProductImageUploader uploader,
                           const l10n::AppLocalizations &l10n);

    // Fails with the failure of the step that failed: the request's ApiException, the upload's
    // ProductImageUploadError, std::logic_error for an edit without a product id, SellerProductSaveError for
    // a create answered with nothing.
    QCoro::Task<> submit(SellerProductSubmission submission);

    // The loaded images that are shown and kept, in their order (none being processed, none removed), then the
    // uploaded addresses.
    static api::TextSet keptAndUploadedImages(const SellerProductSubmission &submission,
                                              const QStringList &uploadedUrls);
    // The picked files the record still lists, in the record's order.
    static QStringList pickedFilesToUpload(const SellerProductSubmission &submission);
    static api::ProductCreateParam createParam(const api::ProductCreateParam &record, const api::TextSet &imageUrls);
    static api::ProductUpdateParam updateParam(const SellerProductSubmission &submission, const QString &productId,
                                               const api::TextSet &imageUrls);

private:
    QCoro::Task<api::TextSet> finalImageUrls(const SellerProductSubmission &submission);

    api::ProductsApi &m_products;
    SellerProductImageUploader m_uploader;
    const l10n::AppLocalizations &m_l10n;
    core::Logger &m_logger;
};

} // namespace porlu::features::seller
