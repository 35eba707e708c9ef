/*
 * Saves a product in two steps: settle the final image addresses, then send them with the form
 * record as a create or an update. Images already uploaded when they were picked are used as they
 * are; otherwise the picked files go through the uploader now. The addresses are joined with the
 * loaded product's remaining images. The static builders only compute values from the submission,
 * and the requests are sent in submit.
 */
#include "features/seller/services/seller_product_submitter.h"

#include "features/seller/domain/seller_product_form_params.h"

#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "porlu/api/api/products_api.h"

namespace porlu::features::seller {

namespace {

using UpdateCurrency = api::ProductUpdateParamCurrencyEnum;
using UpdateStatus = api::ProductUpdateParamStatusEnum;
using UpdateServiceType = api::ProductUpdateParamPickupServiceTypesEnum;
using UpdateProductType = api::ProductUpdateParamProductTypeEnum;

// The seller's switch comes first, then the loaded product's status, and on sale when there is
// neither. A loaded status that has no match in the update's enum gives none.
std::optional<UpdateStatus> submittedStatus(const SellerProductSubmission &submission)
{
    if (submission.chosenOnSale)
        return *submission.chosenOnSale ? UpdateStatus::ON_SALE : UpdateStatus::OFF_SALE;
    if (!submission.loadedProduct)
        return UpdateStatus::ON_SALE;
    return UpdateStatus::fromWireText(submission.loadedProduct->status.wireText());
}

} // namespace

SellerProductSaveError::SellerProductSaveError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

// The uploader is moved in and owned here; the API, the texts and the logger are held by reference
// and must outlive a running save.
SellerProductSubmitter::SellerProductSubmitter(api::ProductsApi &products, SellerProductImageUploader uploader,
                                               const l10n::AppLocalizations &l10n)
    : m_products(products)
    , m_uploader(std::move(uploader))
    , m_l10n(l10n)
    , m_logger(core::LoggerConfig::getLogger(u"SellerProductSubmitter"_qs))
{}

// With A, B and C loaded, B still pending, C deleted and D uploaded, the result holds A and D.
// Without a loaded product only the uploaded addresses remain.
api::TextSet SellerProductSubmitter::keptAndUploadedImages(const SellerProductSubmission &submission,
                                                           const QStringList &uploadedUrls)
{
    api::TextSet urls;
    if (submission.loadedProduct) {
        for (const QString &url : submission.loadedProduct->imageUrls) {
            if (!isPendingProductImageAddress(url) && !submission.deletedImageUrls.contains(url))
                urls.insert(url);
        }
    }
    for (const QString &url : uploadedUrls)
        urls.insert(url);
    return urls;
}

// The record decides both order and membership: a record listing B, a server address and A, with
// A, B and C picked, gives B, A. C was picked but is no longer in the record, so it stays behind.
QStringList SellerProductSubmitter::pickedFilesToUpload(const SellerProductSubmission &submission)
{
    QStringList files;
    for (const QString &entry : submission.record.imageUrls) {
        if (submission.pickedImagePaths.contains(entry))
            files.append(entry);
    }
    return files;
}

// The submission is only referenced across the await; submit owns it in its own frame and waits
// for this task, which keeps it alive.
QCoro::Task<api::TextSet> SellerProductSubmitter::finalImageUrls(const SellerProductSubmission &submission)
{
    // Once anything was uploaded at picking time, the picked paths are not looked at, so the same
    // image is not sent twice.
    if (!submission.uploadedImageUrls.isEmpty())
        co_return keptAndUploadedImages(submission, submission.uploadedImageUrls);
    // Only what the seller picked here is read from the disk: an address from the server never chooses a file.
    const SellerProductImageUploadResult uploaded = co_await m_uploader.uploadImages(pickedFilesToUpload(submission));
    // An empty result does not stop the save; the product goes out with its kept images. It also
    // occurs when nothing was picked.
    if (uploaded.uploadedUrls.isEmpty())
        m_logger.warning(u"No new product images were uploaded"_qs);
    co_return keptAndUploadedImages(submission, uploaded.uploadedUrls);
}

// The record is copied whole, then the two scheduling fields are cleared, so a create leaves them
// unset whatever the form held.
api::ProductCreateParam SellerProductSubmitter::createParam(const api::ProductCreateParam &record,
                                                            const api::TextSet &imageUrls)
{
    api::ProductCreateParam param = record;
    param.imageUrls = imageUrls;
    param.supportsScheduledShipping.reset();
    param.shippingDateRange.reset();
    return param;
}

// The update is filled field by field from an empty parameter, so a field added to the record
// reaches an update only when it is also copied here. Enums differ in type between the two
// requests and cross over by their wire text.
api::ProductUpdateParam SellerProductSubmitter::updateParam(const SellerProductSubmission &submission,
                                                            const QString &productId, const api::TextSet &imageUrls)
{
    const api::ProductCreateParam &r = submission.record;
    api::ProductUpdateParam param;
    param.id = productId;
    param.name = r.title;
    param.price = r.price;
    param.stock = r.stock;
    param.description = r.description;
    // A currency the update's enum cannot match becomes USDT.
    param.currency = UpdateCurrency::fromWireText(r.currency.wireText()).value_or(UpdateCurrency::USDT);
    param.category = r.category.wireText();
    param.imageUrls = imageUrls;
    param.pickupAddress = r.pickupAddress;
    param.pickupLongitude = r.pickupLongitude;
    param.pickupLatitude = r.pickupLatitude;
    param.pickupTimeStart = r.pickupTimeStart;
    param.pickupTimeEnd = r.pickupTimeEnd;
    param.enablePlatformDelivery = r.enablePlatformDelivery;
    param.status = submittedStatus(submission);
    param.skus = r.skus;
    param.brand = r.brand;
    param.shippingPreparationHours = r.shippingPreparationHours;
    param.dailyShippingDeadline = r.dailyShippingDeadline;
    param.shippingDescription = r.shippingDescription;
    // A service type without a counterpart in the update's enum is left out; the others keep their
    // order. The fees below are copied unfiltered.
    for (const api::ProductCreateParamPickupServiceTypesEnum type : r.pickupServiceTypes) {
        if (const std::optional<UpdateServiceType> mapped = UpdateServiceType::fromWireText(type.wireText()))
            param.pickupServiceTypes.append(*mapped);
    }
    param.pickupServiceTypeFees = r.pickupServiceTypeFees;
    param.freeShippingThreshold = r.freeShippingThreshold;
    param.purchaseUrl = r.purchaseUrl;
    if (r.productType)
        param.productType = UpdateProductType::fromWireText(r.productType->wireText());
    param.sourceRegion = r.sourceRegion;
    param.sourcePlatform = r.sourcePlatform;
    param.serviceLeadTimeHours = r.serviceLeadTimeHours;
    param.maxConcurrentOrders = r.maxConcurrentOrders;
    param.buyerInfoRequiredJson = r.buyerInfoRequiredJson;
    param.dataResidencyNotice = r.dataResidencyNotice;
    param.subscriptionDurationDays = r.subscriptionDurationDays;
    param.subscriptionAccessNote = r.subscriptionAccessNote;
    return param;
}

// The images come first because both requests carry their addresses. If the upload throws, no
// product request is sent.
QCoro::Task<> SellerProductSubmitter::submit(SellerProductSubmission submission)
{
    const api::TextSet images = co_await finalImageUrls(submission);
    if (submission.isEditMode) {
        // Guards the dereferences of productId below.
        if (!submission.productId)
            throw std::logic_error("Product edit is missing productId");
        co_await m_products.updateProduct(updateParam(submission, *submission.productId, images));
        m_logger.info(u"Product updated: "_qs + *submission.productId);
        co_return;
    }
    const std::optional<api::Product> created =
        co_await m_products.createProduct(createParam(submission.record, images));
    // A request can succeed and still bring no product; that counts as a failed save, told in the
    // seller's language. The update's answer is not examined.
    if (!created)
        throw SellerProductSaveError(m_l10n.productAddFailed());
    m_logger.info(u"Product created: "_qs + QString::number(created->id));
}

} // namespace porlu::features::seller
