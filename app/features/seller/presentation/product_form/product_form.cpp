/*
 * Holds the state of the seller's product form and turns it into the record the host saves. Texts
 * live in the controllers, while choices such as currency, category and services live in members.
 * An edit changes that state first, then refreshSections pushes it into the section widgets and
 * notifyParent builds a fresh record and emits it. Bulk loads raise m_quiet so that the text
 * listeners do not report half-filled records. Images follow the same path, with the picked files,
 * the deleted addresses and the product's own list kept apart until the record is built.
 */
#include "features/seller/presentation/product_form/product_form.h"

#include "features/seller/domain/seller_product_form_defaults.h"
#include "features/seller/domain/seller_product_form_params.h"
#include "features/seller/domain/seller_product_shipping.h"
#include "features/seller/presentation/product_form/basic_info_section.h"
#include "features/seller/presentation/product_form/image_section.h"
#include "features/seller/presentation/product_form/inventory_section.h"
#include "features/seller/presentation/product_form/platform_delivery_section.h"
#include "features/seller/presentation/product_form/product_form_parts.h"
#include "features/seller/presentation/product_form/product_form_section_shell.h"
#include "features/seller/presentation/product_form/shipment_section.h"
#include "features/seller/presentation/product_form/shipping_section.h"
#include "features/seller/services/product_image_messages.h"

#include "core/async/attempt.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

using Company = api::OrderShippingCompanyEnum;

// Starting fees: the HOME_DELIVERY key gets the first and every other service key the second,
// until a product or the seller gives another fee.
constexpr double kHomeDeliveryFee = 100.0;
constexpr double kStoreFee = 60.0;

// Writes the pickup coordinates. They bypass the money formatter, which would cut them to the
// decimals of a currency.
QString productFormRealText(double value)
{
    return api::Number(value).toString();
}

} // namespace

// The order matters: the service maps are seeded, the saved defaults read, the state filled, the
// widgets built from that state, and the text listeners added last, so that nothing set during
// construction is reported as an edit.
ProductForm::ProductForm(ProductFormServices services, std::optional<api::Product> initialProduct, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_initialProduct(std::move(initialProduct))
    , m_homeDeliveryCompanies({Company::BLACK_CAT, Company::HCT, Company::KERRY, Company::SF_EXPRESS,
                               Company::PLATFORM_DELIVERY, Company::TAIWAN_HOME_DELIVERY,
                               Company::HOME_DELIVERY_EXPRESS})
    , m_logger(LoggerConfig::getLogger(u"ProductForm"_qs))
{
    setObjectName(u"sellerProductForm"_qs);
    // Every known key gets an entry, even when it is off, because applyValues accepts only keys
    // that are already in these maps.
    for (const QString &key : sellerProductShippingServiceKeys()) {
        m_shippingServiceEnabled.insert(key, false);
        m_shippingServiceFees.insert(key, key == u"HOME_DELIVERY" ? kHomeDeliveryFee : kStoreFee);
    }
    // The store answers from memory; a failed read leaves the built-in values.
    auto saved = attemptNow([this] { return loadSellerProductFormPreferences(m_services.preferences); });
    if (saved)
        m_savedDefaults = *saved;
    else
        m_logger.warning(u"Failed to read the saved product defaults"_qs, saved.describeForLog());

    ++m_quiet;
    initializeForm();
    --m_quiet;
    buildSections();
    // Needed right after building: the images, the threshold's decimals and the visibility of the
    // shipping block are set there and not by the constructors of the sections.
    refreshSections();
    m_controllers.addFormListeners(this, [this] { notifyParent(); });
}

// The listeners call back into the form, so they are taken off while all its members are still
// alive.
ProductForm::~ProductForm()
{
    m_controllers.removeFormListeners();
}

// Fills every text for a product that does not exist yet. Price and stock always start at 100;
// where a saved default is looked up, the built-in value counts only if the entry is missing, so
// an entry saved as an empty text stays empty.
void ProductForm::setNewProductTexts()
{
    ProductFormControllers &c = m_controllers;
    const auto saved = [this](const QString &entry, const QString &builtIn) {
        return m_savedDefaults.value(entry, builtIn);
    };
    c.titleController().clear();
    c.descriptionController().clear();
    c.priceController().setText(u"100"_qs);
    c.stockController().setText(u"100"_qs);
    c.pickupAddressController().setText(saved(u"defaultPickupAddress"_qs, QString::fromUtf16(kNoDefaultPickupAddress)));
    c.pickupTimeStartController().setText(saved(u"defaultPickupTimeStart"_qs, u"09:00"_qs));
    c.pickupTimeEndController().setText(saved(u"defaultPickupTimeEnd"_qs, u"18:00"_qs));
    c.pickupLongitudeController().clear();
    c.pickupLatitudeController().clear();
    c.brandController().setText(saved(u"defaultBrand"_qs, QString()));
    c.minStockController().setText(saved(u"defaultMinStock"_qs, u"5"_qs));
    c.tagsController().setText(saved(u"defaultTags"_qs, u"New,Hot"_qs));
    c.purchaseUrlController().clear();
    c.shippingPreparationHoursController().setText(saved(u"defaultShippingPreparationHours"_qs, u"24"_qs));
    c.dailyShippingDeadlineController().setText(saved(u"defaultDailyShippingDeadline"_qs, u"18:00"_qs));
    c.shippingDescriptionController().clear();
    c.estimatedDeliveryDaysController().setText(saved(u"defaultEstimatedDeliveryDays"_qs, u"3"_qs));
    c.freeShippingThresholdController().setText(saved(u"defaultFreeShippingThreshold"_qs, u"1000"_qs));
    c.stockAlertThresholdController().setText(saved(u"defaultStockAlertThreshold"_qs, u"10"_qs));
    c.skusController().clear();
    c.sourceRegionController().clear();
    c.sourcePlatformController().clear();
    c.serviceLeadTimeHoursController().clear();
    c.maxConcurrentOrdersController().clear();
    c.dataResidencyNoticeController().clear();
    c.subscriptionDurationDaysController().setText(u"30"_qs);
    c.subscriptionAccessNoteController().clear();
}

// Sets the new-product state and then, if there is a product, lets loadExistingProduct write over
// it.
void ProductForm::initializeForm()
{
    setNewProductTexts();
    bool isInteger = false;
    // A saved category that is not a whole number falls back to 1: "7" gives 7, "abc" fails the
    // conversion and gives 1, and a missing entry reads as "1".
    const int category = m_savedDefaults.value(u"defaultCategory"_qs, u"1"_qs).toInt(&isInteger);
    m_selectedCategoryId = isInteger ? category : 1;
    if (!m_initialProduct) {
        // A new product starts with these two services on, at 100 and 60.
        m_shippingServiceEnabled.insert(u"HOME_DELIVERY"_qs, true);
        m_shippingServiceEnabled.insert(u"SEVEN_ELEVEN"_qs, true);
        m_shippingServiceFees.insert(u"HOME_DELIVERY"_qs, kHomeDeliveryFee);
        m_shippingServiceFees.insert(u"SEVEN_ELEVEN"_qs, kStoreFee);
    } else {
        loadExistingProduct();
    }
}

// Copies the product into the texts and members. It is used both at construction, when no section
// exists yet, and when the host swaps the product later, so it touches m_basicInfo only if it is
// there and leaves the other widgets to refreshSections.
void ProductForm::loadExistingProduct()
{
    const api::Product &p = *m_initialProduct;
    ProductFormControllers &c = m_controllers;
    const auto saved = [this](const QString &entry, const QString &builtIn) {
        return m_savedDefaults.value(entry, builtIn);
    };
    c.titleController().setText(p.title);
    c.descriptionController().setText(p.description);
    // The price as its currency is written: an imported 41.903225806451616 USDT reads 41.90.
    const std::optional<QString> priceCurrency =
        p.currency ? std::optional<QString>(p.currency->wireText()) : std::nullopt;
    c.priceController().setText(PurchaseMoneyFormatter::value(p.price, priceCurrency));
    c.stockController().setText(QString::number(p.stock));
    // Missing pickup values become empty texts, not the saved defaults, so a product without a
    // pickup place does not seem to have one.
    c.pickupAddressController().setText(p.pickupAddress.value_or(QString()));
    c.pickupTimeStartController().setText(p.pickupTimeStart.value_or(QString()));
    c.pickupTimeEndController().setText(p.pickupTimeEnd.value_or(QString()));
    c.pickupLongitudeController().setText(p.pickupLongitude ? productFormRealText(*p.pickupLongitude) : QString());
    c.pickupLatitudeController().setText(p.pickupLatitude ? productFormRealText(*p.pickupLatitude) : QString());
    // Here a missing value takes the saved default, but a brand that is present and empty stays
    // empty, since value_or looks only at presence.
    c.brandController().setText(p.brand.value_or(saved(u"defaultBrand"_qs, QString())));
    c.minStockController().setText(QString::number(p.minStock));
    c.tagsController().setText(p.tags.value_or(saved(u"defaultTags"_qs, u"New,Hot"_qs)));
    c.purchaseUrlController().setText(p.purchaseUrl.value_or(QString()));
    c.shippingPreparationHoursController().setText(p.shippingPreparationHours
                                                       ? QString::number(*p.shippingPreparationHours)
                                                       : saved(u"defaultShippingPreparationHours"_qs, u"24"_qs));
    c.dailyShippingDeadlineController().setText(
        p.dailyShippingDeadline.value_or(saved(u"defaultDailyShippingDeadline"_qs, u"18:00"_qs)));
    c.shippingDescriptionController().setText(p.shippingDescription.value_or(QString()));
    c.estimatedDeliveryDaysController().setText(p.estimatedDeliveryDays
                                                    ? QString::number(*p.estimatedDeliveryDays)
                                                    : saved(u"defaultEstimatedDeliveryDays"_qs, u"3"_qs));
    // Formatted in the product's currency like the price, but only if the product has a threshold;
    // the saved default goes in as it was written.
    c.freeShippingThresholdController().setText(
        p.freeShippingThreshold ? PurchaseMoneyFormatter::value(*p.freeShippingThreshold, priceCurrency)
                                : saved(u"defaultFreeShippingThreshold"_qs, u"1000"_qs));
    c.stockAlertThresholdController().setText(p.stockAlertThreshold
                                                  ? QString::number(*p.stockAlertThreshold)
                                                  : saved(u"defaultStockAlertThreshold"_qs, u"10"_qs));
    if (!p.skus.isEmpty())
        c.skusController().setText(p.skus.items().join(u", "_qs));
    c.sourceRegionController().setText(p.sourceRegion.value_or(QString()));
    c.sourcePlatformController().setText(p.sourcePlatform.value_or(QString()));
    c.serviceLeadTimeHoursController().setText(p.serviceLeadTimeHours ? QString::number(*p.serviceLeadTimeHours)
                                                                      : QString());
    c.maxConcurrentOrdersController().setText(p.maxConcurrentOrders ? QString::number(*p.maxConcurrentOrders)
                                                                    : QString());
    c.dataResidencyNoticeController().setText(p.dataResidencyNotice.value_or(QString()));
    c.subscriptionDurationDaysController().setText(
        p.subscriptionDurationDays ? QString::number(*p.subscriptionDurationDays) : u"30"_qs);
    c.subscriptionAccessNoteController().setText(p.subscriptionAccessNote.value_or(QString()));

    // USDT stands when the product names no currency or one that fromWireText does not know. It is
    // set first so that the currency of a product shown earlier cannot remain.
    m_selectedCurrency = Currency::USDT;
    if (p.currency) {
        if (const std::optional<Currency> currency = Currency::fromWireText(p.currency->wireText()))
            m_selectedCurrency = *currency;
    }
    m_selectedCategoryId = categoryIdFromEnum(p.category);
    // Any status other than ON_SALE reads as not on sale.
    m_isOnSale = p.status == api::ProductStatusEnum::ON_SALE;
    m_allowNegativeStock = p.allowNegativeStock.value_or(false);
    m_isPlatformShipping = p.enablePlatformDelivery;

    // Everything is switched off and put back to the starting fees before the product's own
    // services are read; otherwise the services of a product shown earlier would stay on. For a
    // product with HOME_DELIVERY at 80 and SEVEN_ELEVEN without a fee, the result is home delivery
    // on at 80, SEVEN_ELEVEN on at 60 and the rest off.
    for (const QString &key : sellerProductShippingServiceKeys()) {
        m_shippingServiceEnabled.insert(key, false);
        m_shippingServiceFees.insert(key, key == u"HOME_DELIVERY" ? kHomeDeliveryFee : kStoreFee);
    }
    for (const api::ProductPickupServiceTypesEnum type : p.pickupServiceTypes) {
        const QString key = type.wireText();
        // Skipping unknown types keeps the maps to the keys the form knows.
        if (!sellerProductShippingServiceKeys().contains(key))
            continue;
        m_shippingServiceEnabled.insert(key, true);
        if (const api::Number *fee = p.pickupServiceTypeFees.find(key))
            m_shippingServiceFees.insert(key, fee->toDouble());
    }

    // Once the host has had a turn to listen.
    QTimer::singleShot(0, this, [this] { notifyParent(); });

    // The report queued above runs only when control is back in the event loop, so it also carries
    // the product type and buyer fields set from here on. A type that is neither of the two named
    // ones counts as physical.
    if (p.productType == api::ProductProductTypeEnum::DIGITAL_SERVICE)
        m_productType = ProductType::DIGITAL_SERVICE;
    else if (p.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION)
        m_productType = ProductType::CREATOR_SUBSCRIPTION;
    else
        m_productType = ProductType::PHYSICAL;

    // The sections drop the rows of the old fields before the fields themselves go.
    SellerBuyerInfoFields previous = std::move(m_controllers.buyerInfoFields());
    // The old fields stay alive in the local above until this method returns, which is after the
    // section has been given the new list. During construction m_basicInfo is still null, and
    // buildSections hands the list over instead.
    m_controllers.buyerInfoFields() = parseSellerBuyerInfoFields(p.buyerInfoRequiredJson);
    if (m_basicInfo)
        m_basicInfo->setBuyerInfoFields(m_controllers.buyerInfoFields());
}

// Only the ids are compared. The same id with changed contents is ignored, so a host that passes
// its product again does not wipe what the seller has typed; going from no product to no product
// does nothing either.
void ProductForm::setInitialProduct(std::optional<api::Product> product)
{
    const std::optional<qint64> previousId =
        m_initialProduct ? std::optional<qint64>(m_initialProduct->id) : std::nullopt;
    const std::optional<qint64> nextId = product ? std::optional<qint64>(product->id) : std::nullopt;
    if (previousId == nextId)
        return;
    m_initialProduct = std::move(product);
    // The listeners are active by now, and each setText would otherwise send out a record that
    // mixes the old product with the new one.
    ++m_quiet;
    if (m_initialProduct)
        loadExistingProduct();
    else
        initializeForm();
    --m_quiet;
    refreshSections();
}

// Creates the sections from the current members, so the state must be filled before this runs. The
// callbacks do not change widgets themselves: they write to the form, and the refresh brings the
// sections in line.
void ProductForm::buildSections()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    ProductFormControllers &c = m_controllers;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The picker waits for the seller, so its coroutine is handed to m_actions to run, while the
    // two removals finish within the call.
    m_imageSection = new ImageSection(
        ImageSection::Callbacks{
            .onPickImages = [this] { m_actions.launch(pickImages(), u"ProductForm.pickImages"_qs); },
            .onRemoveNewImage = [this](int index, bool fromBrowserList) { removeImage(index, fromBrowserList); },
            .onRemoveExistingImage = [this](const QString &url) { removeExistingImage(url); },
        },
        kMaxImages);
    column->addWidget(new ProductFormSectionShell(u"sellerProductImagesSection"_qs, l.productImagesSectionTitle(),
                                                  ProductImageMessages::localizedSectionDescription(l), u"image"_qs,
                                                  m_imageSection));

    // The members of this struct are the controllers themselves and not copies of their texts, so
    // what is typed in a section is at once what currentRecord reads.
    BasicInfoSectionTexts basicTexts{
        .title = c.titleController(),
        .price = c.priceController(),
        .stock = c.stockController(),
        .description = c.descriptionController(),
        .brand = c.brandController(),
        .skus = c.skusController(),
        .tags = c.tagsController(),
        .purchaseUrl = c.purchaseUrlController(),
        .productType =
            ProductTypeSectionTexts{
                .sourceRegion = c.sourceRegionController(),
                .sourcePlatform = c.sourcePlatformController(),
                .serviceLeadTimeHours = c.serviceLeadTimeHoursController(),
                .maxConcurrentOrders = c.maxConcurrentOrdersController(),
                .dataResidencyNotice = c.dataResidencyNoticeController(),
                .subscriptionDurationDays = c.subscriptionDurationDaysController(),
                .subscriptionAccessNote = c.subscriptionAccessNoteController(),
            },
    };
    m_basicInfo = new BasicInfoSection(
        basicTexts,
        BasicInfoSection::State{.currency = m_selectedCurrency,
                                .categoryId = m_selectedCategoryId,
                                .onSale = m_isOnSale,
                                .productType = m_productType},
        sellerProductFormCategoryOptions(l), c.buyerInfoFields(),
        BasicInfoSection::Callbacks{
            .onProductTypeChanged = [this](ProductType type) { productTypePicked(type); },
            .onAddBuyerInfoField = [this] { addBuyerInfoField(); },
            .onRemoveBuyerInfoField = [this](int index) { removeBuyerInfoField(index); },
            .onBuyerInfoFieldRequiredChanged = [this](SellerBuyerInfoField *field,
                                                      bool required) { buyerInfoRequiredChanged(field, required); },
            .onFieldChanged = [this] { notifyParent(); },
            .onCurrencyChanged = [this](Currency currency) { currencyPicked(currency); },
            .onCategoryChanged = [this](int id) { categoryPicked(id); },
            .onStatusChanged =
                [this](bool onSale) {
                    // The record built by currentRecord has no on-sale value, so the status goes
                    // out through its own signal and not through notifyParent.
                    m_isOnSale = onSale;
                    refreshSections();
                    Q_EMIT onSaleChanged(onSale);
                },
        },
        this);
    column->addWidget(m_basicInfo);

    // One parent for the three delivery sections, so that refreshSections can hide them together.
    m_shippingBlock = new QWidget(this);
    m_shippingBlock->setObjectName(u"sellerProductShippingBlock"_qs);
    auto *shipping = new QVBoxLayout(m_shippingBlock);
    shipping->setContentsMargins(0, 0, 0, 0);
    shipping->setSpacing(16);
    m_shipment =
        new ShipmentSection(c.shippingPreparationHoursController(), c.dailyShippingDeadlineController(),
                            c.shippingDescriptionController(), c.estimatedDeliveryDaysController(), m_shippingBlock);
    shipping->addWidget(m_shipment);
    // Opening or closing the card is only remembered, for the next refresh to set again. It is not
    // part of the record, so nothing is reported.
    m_shipping =
        new ShippingSection(m_shippingServiceEnabled, m_shippingServiceFees, m_shippingSettingsExpanded,
                            c.freeShippingThresholdController(),
                            ShippingSection::Callbacks{
                                .onExpansionChanged = [this](bool expanded) { m_shippingSettingsExpanded = expanded; },
                                .onServiceToggled = [this](const QString &key, bool on) { serviceToggled(key, on); },
                                .onFeeChanged = [this](const QString &key, double fee) { feeChanged(key, fee); },
                            },
                            m_shippingBlock);
    shipping->addWidget(m_shipping);
    m_platformDelivery = new PlatformDeliverySection(
        m_isPlatformShipping,
        PlatformDeliveryTexts{
            .pickupAddress = c.pickupAddressController(),
            .pickupLongitude = c.pickupLongitudeController(),
            .pickupLatitude = c.pickupLatitudeController(),
            .pickupTimeStart = c.pickupTimeStartController(),
            .pickupTimeEnd = c.pickupTimeEndController(),
        },
        PlatformDeliveryMapServices{
            .positions = m_services.positions,
            .forwardGeocoder = m_services.forwardGeocoder,
            .reverseGeocoder = m_services.reverseGeocoder,
            .tileUrlTemplate = m_services.tileUrlTemplate,
            .tileCacheDirectory = m_services.tileCacheDirectory,
        },
        [this](bool enabled) { platformDeliverySwitched(enabled); }, m_shippingBlock);
    shipping->addWidget(m_platformDelivery);
    column->addWidget(m_shippingBlock);

    m_inventory = new InventorySection(c.minStockController(), c.stockAlertThresholdController(), m_allowNegativeStock,
                                       [this](bool allowed) {
                                           m_allowNegativeStock = allowed;
                                           refreshSections();
                                           notifyParent();
                                       });
    column->addWidget(m_inventory);
    // A host that gives the form more height than it needs gets the room below the last section.
    column->addStretch(1);
}

// Pushes the whole state into the widgets, in that direction only. A change must be in the members
// before this is called, or the widget the seller has just used is set back to the old value.
void ProductForm::refreshSections()
{
    // Until buildSections has made the widgets there is nothing to update.
    if (!m_basicInfo)
        return;
    m_imageSection->setImages(m_initialProduct ? std::optional<QStringList>(m_initialProduct->imageUrls.items())
                                               : std::nullopt,
                              *m_deletedImageUrls, m_selectedImages);
    m_basicInfo->setState(BasicInfoSection::State{.currency = m_selectedCurrency,
                                                  .categoryId = m_selectedCategoryId,
                                                  .onSale = m_isOnSale,
                                                  .productType = m_productType});
    m_basicInfo->setBuyerInfoFields(m_controllers.buyerInfoFields());
    m_shipping->setServices(m_shippingServiceEnabled, m_shippingServiceFees);
    m_shipping->setExpanded(m_shippingSettingsExpanded);
    // The decimals of the free shipping threshold depend on the chosen currency, so each change of
    // currency has to pass through here.
    m_shipping->setThresholdDecimals(PurchaseMoneyFormatter::decimalsOf(m_selectedCurrency.wireText()));
    m_platformDelivery->setPlatformDeliveryEnabled(m_isPlatformShipping);
    m_inventory->setNegativeStockAllowed(m_allowNegativeStock);
    // Hiding the block does not empty it: currentRecord still reads the shipment texts, the
    // threshold and the service choices.
    m_shippingBlock->setVisible(m_productType != ProductType::CREATOR_SUBSCRIPTION);
}

// Gathers the state into one value object and has it turned into the create parameters. Numbers
// are handed over as typed, except for the two coordinates, which are parsed here. Nothing in the
// form changes, so it can be called at any time.
api::ProductCreateParam ProductForm::currentRecord()
{
    ProductFormControllers &c = m_controllers;
    // The switches and fees are kept by service key. They become companies with their fees here,
    // and further down the companies and fees become the service types of the record.
    const SellerProductShippingServices shipping =
        processSellerProductShippingServices(m_homeDeliveryCompanies, m_shippingServiceEnabled, m_shippingServiceFees);
    SellerProductFormValues v;
    v.title = c.titleController().text();
    v.description = c.descriptionController().text();
    v.price = c.priceController().text();
    v.stock = c.stockController().text();
    // With delivery off the pickup values keep their initial state. This check is needed because
    // applyCategoryId and applyProductType turn delivery off without clearing the pickup texts,
    // which would otherwise end up in the record.
    if (m_isPlatformShipping) {
        v.pickupAddress = c.pickupAddressController().text();
        v.pickupTimeStart = c.pickupTimeStartController().text();
        v.pickupTimeEnd = c.pickupTimeEndController().text();
        v.pickupLongitude = parsePickupCoordinate(c.pickupLongitudeController().text(), kFallbackPickupLongitude);
        v.pickupLatitude = parsePickupCoordinate(c.pickupLatitudeController().text(), kFallbackPickupLatitude);
    }
    v.brand = c.brandController().text();
    v.minStock = c.minStockController().text();
    v.tags = c.tagsController().text();
    v.purchaseUrl = c.purchaseUrlController().text();
    v.shippingPreparationHours = c.shippingPreparationHoursController().text();
    v.dailyShippingDeadline = c.dailyShippingDeadlineController().text();
    v.shippingDescription = c.shippingDescriptionController().text();
    v.estimatedDeliveryDays = c.estimatedDeliveryDaysController().text();
    v.freeShippingThreshold = c.freeShippingThresholdController().text();
    v.stockAlertThreshold = c.stockAlertThresholdController().text();
    v.skus = c.skusController().text();
    v.sourceRegion = c.sourceRegionController().text();
    v.sourcePlatform = c.sourcePlatformController().text();
    v.serviceLeadTimeHours = c.serviceLeadTimeHoursController().text();
    v.maxConcurrentOrders = c.maxConcurrentOrdersController().text();
    v.dataResidencyNotice = c.dataResidencyNoticeController().text();
    v.subscriptionDurationDays = c.subscriptionDurationDaysController().text();
    v.subscriptionAccessNote = c.subscriptionAccessNoteController().text();
    v.buyerInfoRequiredJson = serializeSellerBuyerInfoFields(m_controllers.buyerInfoFields());
    v.category = categoryEnumFromId(m_selectedCategoryId);
    v.currency = m_selectedCurrency;
    v.productType = m_productType;
    v.allowNegativeStock = m_allowNegativeStock;
    v.enablePlatformDelivery = m_isPlatformShipping;
    v.pickupServiceTypes = convertShippingCompaniesToServiceTypes(shipping.companies);
    v.pickupServiceTypeFees = convertShippingFeesToServiceTypeFees(shipping.feesByCompany, shipping.companies);
    // Takes the same three inputs as the image section gets in refreshSections, so the record and
    // the screen start from the same images.
    v.imageUrls = buildProductFormImageUrls(
        *m_deletedImageUrls,
        m_initialProduct ? std::optional<QStringList>(m_initialProduct->imageUrls.items()) : std::nullopt,
        m_selectedImages);
    return buildSellerProductCreateParam(v);
}

// An empty list goes out as no value, so the host has one case for "no files" and not two.
std::optional<PickedImageFiles> ProductForm::webImageFilesForHost() const
{
    if (m_webImageFiles.isEmpty())
        return std::nullopt;
    return m_webImageFiles;
}

// The single way out for the record. While m_quiet is above zero nothing is sent; it is a counter
// and not a flag, so that nested quiet stretches end only with the outermost one.
void ProductForm::notifyParent()
{
    if (m_quiet > 0)
        return;
    auto record = attemptNow([this] { return currentRecord(); });
    // A record that cannot be built is logged and not emitted, so the host keeps the last one it
    // received.
    if (!record) {
        m_logger.severe(u"Failed to update parent form data: "_qs + record.describeForLog());
        return;
    }
    // The set of deleted addresses is passed on only if it has entries. It is the form's own
    // shared set and not a copy, so later removals and restores show in what the host holds.
    Q_EMIT onChanged(*record, webImageFilesForHost(),
                     m_deletedImageUrls->isEmpty() ? DeletedImageUrls() : m_deletedImageUrls);
}

// Keeps the rule that the subscription category and the subscription type go together. Picking
// that category sets the type and turns platform delivery off; leaving it turns the type back to
// physical. A digital service keeps its type when the seller moves between other categories.
// Delivery is not turned on again.
void ProductForm::applyCategoryId(int id)
{
    m_selectedCategoryId = id;
    if (categoryEnumFromId(id) == Category::CREATOR_SUBSCRIPTION) {
        m_productType = ProductType::CREATOR_SUBSCRIPTION;
        m_isPlatformShipping = false;
    } else if (m_productType == ProductType::CREATOR_SUBSCRIPTION) {
        m_productType = ProductType::PHYSICAL;
    }
}

// The same rule from the other side: the subscription type forces its category, and any other type
// moves a subscription category to 1 but leaves the rest alone. Both methods write the members
// directly, so neither calls the other.
void ProductForm::applyProductType(ProductType type)
{
    m_productType = type;
    if (type == ProductType::CREATOR_SUBSCRIPTION) {
        m_selectedCategoryId = kCreatorSubscriptionCategoryId;
        m_isPlatformShipping = false;
    } else if (categoryEnumFromId(m_selectedCategoryId) == Category::CREATOR_SUBSCRIPTION) {
        m_selectedCategoryId = 1;
    }
}

// Applies a partial update from outside. Only values that are present count: a missing title
// leaves the text alone, while a present but empty one clears it. However many values change, the
// sections are refreshed once at the end.
void ProductForm::applyValues(const ProductFormUpdate &values)
{
    ProductFormControllers &c = m_controllers;
    const auto put = [](TextController &text, const std::optional<QString> &value) {
        if (value)
            text.setText(*value);
    };
    // Covers the text writes only; the assignments after it do not trigger listeners. It must be
    // lowered again before the report at the end, which would be swallowed otherwise.
    ++m_quiet;
    put(c.titleController(), values.title);
    put(c.descriptionController(), values.description);
    put(c.priceController(), values.price);
    put(c.stockController(), values.stock);
    put(c.brandController(), values.brand);
    put(c.minStockController(), values.minStock);
    put(c.tagsController(), values.tags);
    put(c.purchaseUrlController(), values.purchaseUrl);
    put(c.skusController(), values.skus);
    put(c.shippingPreparationHoursController(), values.shippingPreparationHours);
    put(c.dailyShippingDeadlineController(), values.dailyShippingDeadline);
    put(c.shippingDescriptionController(), values.shippingDescription);
    put(c.estimatedDeliveryDaysController(), values.estimatedDeliveryDays);
    put(c.freeShippingThresholdController(), values.freeShippingThreshold);
    put(c.stockAlertThresholdController(), values.stockAlertThreshold);
    put(c.pickupAddressController(), values.pickupAddress);
    put(c.pickupTimeStartController(), values.pickupTimeStart);
    put(c.pickupTimeEndController(), values.pickupTimeEnd);
    put(c.pickupLongitudeController(), values.pickupLongitude);
    put(c.pickupLatitudeController(), values.pickupLatitude);
    put(c.sourceRegionController(), values.sourceRegion);
    put(c.sourcePlatformController(), values.sourcePlatform);
    put(c.serviceLeadTimeHoursController(), values.serviceLeadTimeHours);
    put(c.maxConcurrentOrdersController(), values.maxConcurrentOrders);
    put(c.dataResidencyNoticeController(), values.dataResidencyNotice);
    put(c.subscriptionDurationDaysController(), values.subscriptionDurationDays);
    put(c.subscriptionAccessNoteController(), values.subscriptionAccessNote);
    --m_quiet;
    // The order decides conflicts. The type comes after the category, so an update with the
    // subscription category and the PHYSICAL type ends as physical in category 1. Platform
    // delivery comes after both, so a value given for it is not lost to the false that either of
    // them may set.
    if (values.category)
        applyCategoryId(categoryIdFromEnum(*values.category));
    if (values.productType)
        applyProductType(*values.productType);
    if (values.currency)
        m_selectedCurrency = *values.currency;
    if (values.platformDelivery)
        m_isPlatformShipping = *values.platformDelivery;
    if (values.allowNegativeStock)
        m_allowNegativeStock = *values.allowNegativeStock;
    // Inserting would add a key that is not there yet, so unknown service keys are dropped by the
    // check.
    for (const auto &[key, on] : values.shippingServiceEnabled) {
        if (m_shippingServiceEnabled.contains(key))
            m_shippingServiceEnabled.insert(key, on);
    }
    for (const auto &[key, fee] : values.shippingServiceFees) {
        if (m_shippingServiceFees.contains(key))
            m_shippingServiceFees.insert(key, fee);
    }
    refreshSections();
    notifyParent();
}

// The member is set before the texts are cleared. Each clearing may send a record at once, and
// with delivery already off that record carries no half-emptied pickup place. Turning delivery on
// again does not bring the texts back.
void ProductForm::platformDeliverySwitched(bool enabled)
{
    m_isPlatformShipping = enabled;
    if (!enabled) {
        // Each text that empties is an edit of its own, reported as such.
        m_controllers.pickupAddressController().clear();
        m_controllers.pickupTimeStartController().clear();
        m_controllers.pickupTimeEndController().clear();
        m_controllers.pickupLongitudeController().clear();
        m_controllers.pickupLatitudeController().clear();
    }
    refreshSections();
    notifyParent();
}

// Stores the key without a check, as the section was given its services from the same maps. The
// fee stays when a service is turned off, so turning it on again shows the old amount.
void ProductForm::serviceToggled(const QString &serviceKey, bool enabled)
{
    m_shippingServiceEnabled.insert(serviceKey, enabled);
    refreshSections();
    notifyParent();
}

void ProductForm::feeChanged(const QString &serviceKey, double fee)
{
    m_shippingServiceFees.insert(serviceKey, fee);
    refreshSections();
    notifyParent();
}

// Runs for the seller's own choice; applyValues changes the category through applyCategoryId and
// does not come by here.
void ProductForm::categoryPicked(int id)
{
    applyCategoryId(id);
    refreshSections();
    notifyParent();
    // Sent after the record, so the host already has the new category when it hears of the choice.
    // For an existing product only the record goes out.
    if (!m_initialProduct)
        Q_EMIT categoryChosen(categoryEnumFromId(id));
}

// Changes the unit and not the amount: a price text of 100 still reads 100 in the new currency.
void ProductForm::currencyPicked(Currency currency)
{
    m_selectedCurrency = currency;
    refreshSections();
    notifyParent();
}

void ProductForm::productTypePicked(ProductType type)
{
    applyProductType(type);
    refreshSections();
    notifyParent();
}

// Each field sits behind its own pointer, so its address stays the same when the list grows. The
// callback for the required mark relies on that address.
void ProductForm::addBuyerInfoField()
{
    m_controllers.buyerInfoFields().push_back(std::make_unique<SellerBuyerInfoField>());
    refreshSections();
    notifyParent();
}

void ProductForm::removeBuyerInfoField(int index)
{
    SellerBuyerInfoFields &fields = m_controllers.buyerInfoFields();
    if (index < 0 || index >= static_cast<int>(fields.size()))
        return;
    // The row goes before the field and its texts do.
    std::unique_ptr<SellerBuyerInfoField> removed = std::move(fields[static_cast<size_t>(index)]);
    // After the move the slot holds a null pointer, so it has to leave the list before the refresh
    // and the record walk over it.
    fields.erase(fields.begin() + index);
    refreshSections();
    notifyParent();
}

// The pointer is compared with the fields in the list and used only after a match. One that
// belongs to a field already removed is therefore never followed; the call simply does nothing.
void ProductForm::buyerInfoRequiredChanged(SellerBuyerInfoField *field, bool required)
{
    for (const auto &candidate : m_controllers.buyerInfoFields()) {
        if (candidate.get() == field) {
            field->setRequired(required);
            refreshSections();
            notifyParent();
            return;
        }
    }
}

// Locks or frees the fields by searching the form's children for their object names. The names
// must match those set in the sections: a renamed field is not found and stays editable without
// any message.
void ProductForm::setCreateOnlyFieldsReadOnly(bool readOnly)
{
    m_createOnlyReadOnly = readOnly;
    for (const QString &name : {u"sellerProductMinStockField"_qs, u"sellerProductTagsField"_qs,
                                u"sellerProductDeliveryDaysField"_qs, u"sellerProductStockAlertField"_qs}) {
        if (auto *field = findChild<AppTextField *>(name)) {
            if (field->lineEdit())
                field->lineEdit()->setReadOnly(readOnly);
        }
    }
    // The switch is disabled where the text fields become read-only, so their texts can still be
    // selected and copied.
    if (m_inventory && m_inventory->negativeStockSwitch())
        m_inventory->negativeStockSwitch()->switchControl()->setEnabled(!readOnly);
}

// Counts what will be left after a save: the product's images that are neither pending nor marked
// as deleted, plus the picked ones. With 5 addresses, 1 pending, 1 deleted and 2 new files the
// result is 3 + 2 = 5.
int ProductForm::currentImageCount() const
{
    int count = 0;
    if (m_initialProduct) {
        for (const QString &url : m_initialProduct->imageUrls) {
            if (!isPendingProductImageAddress(url) && !m_deletedImageUrls->contains(url))
                ++count;
        }
    }
    return count + static_cast<int>(m_selectedImages.size());
}

void ProductForm::showImageLimitMessage()
{
    AppToast::warning(this, ProductImageMessages::localizedImageLimitSnackBar(l10n::catalogue()));
}

// Lets the seller choose images and takes as many as still fit. It is suspended while the picker
// is open, and the form stays usable meanwhile, so anything read before the wait may have changed
// after it.
QCoro::Task<> ProductForm::pickImages()
{
    // A second tap while the picker is open ends here instead of opening another one.
    if (m_picking)
        co_return;
    if (kMaxImages - currentImageCount() <= 0) {
        showImageLimitMessage();
        co_return;
    }
    m_picking = true;
    // Closing the form ends this wait for good: nothing of the form is touched after it.
    const std::optional<QStringList> picked =
        co_await m_actions.guard(DirectImagePicker::pickImages(this, true, m_services.imagePicker));
    // Reset before the result is looked at, because a cancelled pick returns just below and would
    // otherwise block every later one.
    m_picking = false;
    if (!picked || picked->isEmpty())
        co_return;
    // Counted again: the seller may have restored an image while the picker was open.
    const int room = std::max(0, kMaxImages - currentImageCount());
    // The lower bound of zero matters: mid with a length of -1 returns the whole list, so a form
    // that is one image over the limit would take every file. With room for 2 and 5 files picked,
    // the first 2 are kept and the limit message appears.
    const QStringList taken = picked->mid(0, room);
    m_selectedImages.append(taken);
    m_webImageFiles.clear();
    refreshSections();
    if (taken.size() < picked->size())
        showImageLimitMessage();
    Q_EMIT onImageChanged(webImageFilesForHost());
    // The record carries the picked files, so a save right after the pick uploads them.
    notifyParent();
}

// The index counts within one of two separate lists, and the flag says which. An index outside
// that list returns without a refresh or a signal.
void ProductForm::removeImage(int index, bool fromBrowserList)
{
    if (fromBrowserList) {
        if (index < 0 || index >= m_webImageFiles.size())
            return;
        m_webImageFiles.removeAt(index);
    } else {
        if (index < 0 || index >= m_selectedImages.size())
            return;
        m_selectedImages.removeAt(index);
    }
    refreshSections();
    Q_EMIT onImageChanged(webImageFilesForHost());
    // A removed file must not be uploaded by a save that follows.
    notifyParent();
}

// Only marks the address as deleted; the product's own list is left as it is. The count, the image
// section and the record each take the set into account, which is why taking the address out again
// is enough to restore the image.
void ProductForm::removeExistingImage(const QString &url)
{
    m_deletedImageUrls->insert(url);
    Q_EMIT onImageChanged(std::nullopt);
    notifyParent();
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPointer<ProductForm> self(this);
    // The message can be pressed after the form has closed. The action therefore holds the shared
    // set and its own copy of the address, and reaches the form only through the guarded pointer.
    DeletedImageUrls deleted = m_deletedImageUrls;
    AppToast::warning(this, l.imageRemoved(),
                      ToastAction{
                          .label = l.restore(),
                          .onPressed =
                              [self, deleted, url] {
                                  // The address leaves the set even if the form is gone; only the
                                  // refresh needs the form.
                                  deleted->remove(url);
                                  if (self)
                                      self->refreshSections();
                              },
                      });
    refreshSections();
}

} // namespace porlu::features::seller

#include "moc_product_form.cpp"
