#pragma once

#include "features/seller/presentation/product_form/product_form_controllers.h"
#include "features/seller/services/seller_product_image_uploader.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"

#include <QCoroTask>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace porlu::core {
class IForwardGeocoder;
class IImageFilePicker;
class IKeyValueStore;
class IPositionSource;
class IReverseGeocoder;
class Logger;
} // namespace porlu::core

namespace porlu::features::seller {

class BasicInfoSection;
class ImageSection;
class InventorySection;
class PlatformDeliverySection;
class ShipmentSection;
class ShippingSection;

// The addresses of the product's existing images that the seller removed: one set, shared by the form and its
// host, so that a restored image reaches the host without a new report.
using DeletedImageUrls = std::shared_ptr<QSet<QString>>;
using PickedImageFiles = QList<PickedImageFile>;

// What the product form uses; all of it outlives the form.
struct ProductFormServices {
    core::IKeyValueStore &preferences; // the seller's saved product defaults are read from it
    core::IPositionSource &positions;
    core::IForwardGeocoder &forwardGeocoder;
    core::IReverseGeocoder &reverseGeocoder;
    core::IImageFilePicker *imagePicker = nullptr; // null: the desktop file dialog
    QString tileUrlTemplate;
    QString tileCacheDirectory; // empty: the map's own place
};

// Values the host shows in the form's fields (a category's defaults, a quick fill); what is left out stays as
// it is.
struct ProductFormUpdate {
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> price;
    std::optional<QString> stock;
    std::optional<QString> brand;
    std::optional<QString> minStock;
    std::optional<QString> tags;
    std::optional<QString> purchaseUrl;
    std::optional<QString> skus;
    std::optional<QString> shippingPreparationHours;
    std::optional<QString> dailyShippingDeadline;
    std::optional<QString> shippingDescription;
    std::optional<QString> estimatedDeliveryDays;
    std::optional<QString> freeShippingThreshold;
    std::optional<QString> stockAlertThreshold;
    std::optional<QString> pickupAddress;
    std::optional<QString> pickupTimeStart;
    std::optional<QString> pickupTimeEnd;
    std::optional<QString> pickupLongitude;
    std::optional<QString> pickupLatitude;
    std::optional<QString> sourceRegion;
    std::optional<QString> sourcePlatform;
    std::optional<QString> serviceLeadTimeHours;
    std::optional<QString> maxConcurrentOrders;
    std::optional<QString> dataResidencyNotice;
    std::optional<QString> subscriptionDurationDays;
    std::optional<QString> subscriptionAccessNote;
    // A category or a product type is applied as the seller's own choice would be, with their coupling.
    std::optional<api::ProductCategoryEnum> category;
    std::optional<api::ProductCreateParamProductTypeEnum> productType;
    std::optional<api::ProductCreateParamCurrencyEnum> currency;
    std::optional<bool> platformDelivery;
    std::optional<bool> allowNegativeStock;
    // Per service key ("HOME_DELIVERY" ... "OK_MART"); keys left out keep their values.
    api::OrderedMap<bool> shippingServiceEnabled;
    api::OrderedMap<double> shippingServiceFees;
};

// The sectioned form of a seller's product, empty with the seller's saved defaults or filled from the product
// being edited. It owns every editable value, and after each change it reports the whole product as one
// ProductCreateParam, synchronously (`onChanged`); it saves nothing itself. A change updates the widgets it
// concerns; no section is built again.
class ProductForm : public QWidget
{
    Q_OBJECT

public:
    using Category = api::ProductCategoryEnum;
    using Currency = api::ProductCreateParamCurrencyEnum;
    using ProductType = api::ProductCreateParamProductTypeEnum;

    static constexpr int kMaxImages = 5;

    ProductForm(ProductFormServices services, std::optional<api::Product> initialProduct, QWidget *parent = nullptr);
    ~ProductForm() override;

    // Another product (by id), or none where there was one, fills the form again; the same id changes nothing.
    void setInitialProduct(std::optional<api::Product> product);
    const std::optional<api::Product> &initialProduct() const { return m_initialProduct; }

    // The record of the form as it stands (what the next report would carry).
    api::ProductCreateParam currentRecord();
    // Writes the values into the fields and reports once.
    void applyValues(const ProductFormUpdate &values);

    // The removed existing images; the same set the reports carry.
    const DeletedImageUrls &deletedImageUrls() const { return m_deletedImageUrls; }
    // The local files the seller picked in this form, in pick order: the entries of the record's `imageUrls`
    // that are files to upload, as opposed to the product's own addresses.
    const QStringList &selectedImages() const { return m_selectedImages; }
    bool isSelectedImage(const QString &imageEntry) const { return m_selectedImages.contains(imageEntry); }
    // The publishing switch, which the record does not carry.
    bool isOnSale() const { return m_isOnSale; }
    // The fields only a new product's record carries (minimum stock, tags, delivery days, stock alert, negative
    // stock) shown but not editable: an update would not save them.
    void setCreateOnlyFieldsReadOnly(bool readOnly);
    bool createOnlyFieldsReadOnly() const { return m_createOnlyReadOnly; }

    // The form's state, as the sections show it.
    int selectedCategoryId() const { return m_selectedCategoryId; }
    Currency selectedCurrency() const { return m_selectedCurrency; }
    ProductType productType() const { return m_productType; }
    bool isPlatformShipping() const { return m_isPlatformShipping; }
    bool allowNegativeStock() const { return m_allowNegativeStock; }
    bool shippingSettingsExpanded() const { return m_shippingSettingsExpanded; }
    const api::OrderedMap<bool> &shippingServiceEnabled() const { return m_shippingServiceEnabled; }
    const api::OrderedMap<double> &shippingServiceFees() const { return m_shippingServiceFees; }
    const api::OrderedMap<QString> &savedDefaults() const { return m_savedDefaults; }
    // Kept existing images (not pending, not removed) and the picked files.
    int currentImageCount() const;
    ProductFormControllers &controllers() { return m_controllers; }

    ImageSection *imageSection() const { return m_imageSection; }
    BasicInfoSection *basicInfoSection() const { return m_basicInfo; }
    ShipmentSection *shipmentSection() const { return m_shipment; }
    ShippingSection *shippingSection() const { return m_shipping; }
    PlatformDeliverySection *platformDeliverySection() const { return m_platformDelivery; }
    InventorySection *inventorySection() const { return m_inventory; }

Q_SIGNALS:
    // After every change, and once after the first turn of the event loop for an existing product. The files
    // picked in a browser are none on the desktop; the removed images are none while the set is empty.
    void onChanged(const porlu::api::ProductCreateParam &record,
                   const std::optional<porlu::features::seller::PickedImageFiles> &webImageFiles,
                   const porlu::features::seller::DeletedImageUrls &deletedImageUrls);
    // After images were picked or removed.
    void onImageChanged(const std::optional<porlu::features::seller::PickedImageFiles> &webImageFiles);
    // The seller chose a category for a new product (after that change's report).
    void categoryChosen(porlu::api::ProductCategoryEnum category);
    // The seller moved the publishing switch.
    void onSaleChanged(bool onSale);

private:
    void buildSections();
    void initializeForm();
    void loadExistingProduct();
    void setNewProductTexts();
    void applyCategoryId(int id);
    void applyProductType(ProductType type);
    void refreshSections();
    void notifyParent();
    void updateShippingVisibility();
    std::optional<PickedImageFiles> webImageFilesForHost() const;

    // Section events.
    void platformDeliverySwitched(bool enabled);
    void serviceToggled(const QString &serviceKey, bool enabled);
    void feeChanged(const QString &serviceKey, double fee);
    void categoryPicked(int id);
    void currencyPicked(Currency currency);
    void productTypePicked(ProductType type);
    void addBuyerInfoField();
    void removeBuyerInfoField(int index);
    void buyerInfoRequiredChanged(SellerBuyerInfoField *field, bool required);
    QCoro::Task<> pickImages();
    void removeImage(int index, bool fromBrowserList);
    void removeExistingImage(const QString &url);
    void showImageLimitMessage();

    ProductFormServices m_services;
    std::optional<api::Product> m_initialProduct;
    ProductFormControllers m_controllers;
    bool m_isPlatformShipping = false;
    QStringList m_selectedImages;
    PickedImageFiles m_webImageFiles;
    DeletedImageUrls m_deletedImageUrls = std::make_shared<QSet<QString>>();
    bool m_isOnSale = true;
    int m_selectedCategoryId = 1;
    Currency m_selectedCurrency = Currency::USDT;
    bool m_allowNegativeStock = false;
    ProductType m_productType = ProductType::PHYSICAL;
    bool m_shippingSettingsExpanded = false;
    api::OrderedMap<bool> m_shippingServiceEnabled;
    api::OrderedMap<double> m_shippingServiceFees;
    const QList<api::OrderShippingCompanyEnum> m_homeDeliveryCompanies;
    api::OrderedMap<QString> m_savedDefaults;
    core::Logger &m_logger;
    // While above zero, edits are not reported one by one (a fill from the product or the host's values).
    int m_quiet = 0;
    bool m_picking = false;
    bool m_createOnlyReadOnly = false;

    ImageSection *m_imageSection = nullptr;
    BasicInfoSection *m_basicInfo = nullptr;
    QWidget *m_shippingBlock = nullptr;
    ShipmentSection *m_shipment = nullptr;
    ShippingSection *m_shipping = nullptr;
    PlatformDeliverySection *m_platformDelivery = nullptr;
    InventorySection *m_inventory = nullptr;

    // The image picker's wait ends with the form.
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::seller

Q_DECLARE_METATYPE(porlu::features::seller::PickedImageFiles)
Q_DECLARE_METATYPE(std::optional<porlu::features::seller::PickedImageFiles>)
Q_DECLARE_METATYPE(porlu::features::seller::DeletedImageUrls)
Q_DECLARE_METATYPE(porlu::api::ProductCreateParam)
