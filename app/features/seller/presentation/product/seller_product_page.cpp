/*
 * Runs the page on which a seller adds or edits a product, from the first values through image
 * upload to saving and closing. In edit mode loadProduct() fetches the product and fills the form;
 * when adding, m_formData starts as a default record. The form reports its changes to
 * formChanged(), which makes them the record that saveProduct() checks and submits. refresh()
 * derives the visible view and the submit bar from the page's flags, so it has to follow a change
 * to them. Loading runs through m_load, uploading and saving through m_actions, and m_isLoading
 * marks both loading and saving.
 */
#include "features/seller/presentation/product/seller_product_page.h"

#include "features/seller/domain/seller_category_defaults.h"
#include "features/seller/domain/seller_product_shipping.h"
#include "features/seller/presentation/product/seller_product_validation.h"
#include "features/seller/presentation/product_form/product_form_controllers.h"
#include "features/seller/services/product_image_messages.h"
#include "features/seller/services/seller_product_image_uploader.h"
#include "features/seller/services/seller_product_submitter.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/services/file_upload_service.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/products_api.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::seller {

using namespace core;

namespace {

// Fifteen significant digits keep binary rounding noise out of the field and drop trailing zeros:
// 12.50 shows as "12.5", and 0.1 + 0.2 as "0.3" instead of "0.30000000000000004".
QString sellerProductNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

// What a record's value shows in the form's field.
std::optional<QString> sellerProductWholeText(const std::optional<qint64> &value)
{
    // An absent value stays absent instead of becoming "0", so the update can tell "no value" from
    // a real zero.
    return value ? std::optional<QString>(QString::number(*value)) : std::nullopt;
}

// The form's shipping switches and fees for the services a record offers; services it leaves out are off.
void putSellerProductServices(const api::ProductCreateParam &record, ProductFormUpdate &update)
{
    // Walks the form's own keys, not the record's, so that each switch gets an explicit true or
    // false. With only one service in the record, its key is set to true and the others to false;
    // walking the record would leave the others as they were.
    for (const QString &key : sellerProductShippingServiceKeys()) {
        bool offered = false;
        for (const api::ProductCreateParamPickupServiceTypesEnum type : record.pickupServiceTypes)
            offered = offered || type.wireText() == key;
        update.shippingServiceEnabled.insert(key, offered);
        // A fee is copied whenever the record has one, also for a service that is off. Without one
        // the key is left out, so no fee of zero is made up.
        if (const api::Number *fee = record.pickupServiceTypeFees.find(key))
            update.shippingServiceFees.insert(key, fee->toDouble());
    }
}

} // namespace

SellerProductPage::SellerProductPage(SellerProductPageServices services, std::optional<QString> productId,
                                     QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_productId(std::move(productId))
    , m_logger(LoggerConfig::getLogger(u"ProductEdit"_qs))
{
    setObjectName(u"sellerProductPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = makePlainLabel(QString(), UIText::headingSmall(this));
    m_title->setObjectName(u"sellerProductPageTitle"_qs);
    // The bar's handler keeps no claim on the router, so it holds a QPointer and does nothing once
    // the router is gone.
    QPointer<AppRouter> router(&m_services.router);
    AppBarOptions bar;
    bar.titleWidget = m_title;
    bar.canPop = m_services.router.canPop();
    // Back discards what was typed and closes without a result.
    bar.onBack = [router] {
        if (router)
            router->pop();
    };
    column->addWidget(AppBarBase::build(this, std::move(bar)));

    m_skeleton = new SellerProductFormSkeleton(this);
    column->addWidget(m_skeleton, 1);
    m_failureView = new QWidget(this);
    m_failureView->setObjectName(u"sellerProductLoadFailure"_qs);
    new QVBoxLayout(m_failureView);
    m_failureView->hide();
    column->addWidget(m_failureView, 1);
    m_content = new QWidget(this);
    m_content->setObjectName(u"sellerProductPageContent"_qs);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_body = new SellerProductFormBody(
        m_services.form, isEditMode(), [this] { quickFill(); }, m_content);
    content->addWidget(m_body, 1);
    m_submitBar = new SellerProductSubmitBar([this] { save(); }, m_content);
    content->addWidget(m_submitBar);
    column->addWidget(m_content, 1);

    ProductForm *productForm = m_body->form();
    // The picked files in this report are ignored here because onImageChanged delivers them to
    // imageChanged(), which starts the upload.
    connect(productForm, &ProductForm::onChanged, this,
            [this](const api::ProductCreateParam &record, const std::optional<PickedImageFiles> &,
                   const DeletedImageUrls &deleted) { formChanged(record, deleted); });
    connect(productForm, &ProductForm::onImageChanged, this,
            [this](const std::optional<PickedImageFiles> &files) { imageChanged(files); });
    connect(productForm, &ProductForm::categoryChosen, this,
            [this](api::ProductCategoryEnum category) { categoryChosen(category); });
    // Only an edit records the choice. It stays unset until the seller touches the switch, so the
    // submission can tell "left alone" from "set to off".
    connect(productForm, &ProductForm::onSaleChanged, this, [this](bool onSale) {
        if (isEditMode())
            m_chosenOnSale = onSale;
    });
    // An update carries none of these fields: editing them would be lost behind the success toast.
    productForm->setCreateOnlyFieldsReadOnly(isEditMode());

    // A clock passed in the services drives the closing delay; without one the system clock does.
    m_closeTimer = (m_services.clock ? m_services.clock : &KitClock::system())->createTimer(this);
    connect(m_closeTimer, &KitTimer::timeout, this, [this] { closeAfterSave(); });
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            [this] { retranslate(); });

    // Has to come before retranslate(), whose refresh() tells the submit bar whether there is a
    // record to save.
    if (!isEditMode())
        m_formData = defaultSellerProductRecord(l10n::catalogue());
    retranslate();
    // Comes last because a QCoro task starts running as soon as it is called: loadProduct()
    // already touches the skeleton, the body and the submit bar before launch() receives the task.
    if (isEditMode())
        m_load.launch(loadProduct(), u"SellerProductPage.loadProduct"_qs);
    else
        m_load.show(LoadState::content);
}

SellerProductPage::~SellerProductPage() = default;

QSet<QString> SellerProductPage::deletedImageUrls() const
{
    return m_deletedImageUrls ? *m_deletedImageUrls : QSet<QString>();
}

// Also gives the page its first texts, called from the constructor. It ends in refresh() because
// the submit bar receives its button text only through the state set there.
void SellerProductPage::retranslate()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    m_pageTitle = isEditMode() ? l.editProduct() : l.addProduct();
    m_submitButtonText = isEditMode() ? l.productSave() : l.addProduct();
    m_title->setText(m_pageTitle);
    m_body->retranslate();
    refresh();
}

void SellerProductPage::refresh()
{
    // The skeleton shows only while no product is held yet. A reload with a product in hand keeps
    // the form visible, and if it fails the form stays too, since m_product is still set; the
    // failure view needs a finished load, no product and a stored failure text. When adding, both
    // are false and the content shows at once.
    const bool skeleton = isEditMode() && m_isLoading && !m_product;
    const bool failed = isEditMode() && !m_isLoading && !m_product && m_loadFailure.has_value();
    m_skeleton->setVisible(skeleton);
    m_failureView->setVisible(failed);
    m_content->setVisible(!skeleton && !failed);
    m_body->setUploadingImages(m_isUploadingImages);
    // isSubmitting follows m_isLoading, so the bar is busy during a load as well as during a save.
    m_submitBar->setState(SellerProductSubmitBar::State{
        .hasFormData = m_formData.has_value(),
        .canSave = !isEditMode() || m_product.has_value(),
        .isSubmitting = m_isLoading,
        .isUploadingImages = m_isUploadingImages,
        .submitText = m_submitButtonText,
    });
}

void SellerProductPage::reload()
{
    if (isEditMode())
        m_load.launch(loadProduct(), u"SellerProductPage.reload"_qs);
}

// Rebuilds the failure view and stores the text that refresh() tests. It does not show the view
// itself: the caller has to clear m_isLoading and call refresh() afterwards.
void SellerProductPage::showLoadFailure(const QString &title, const QString &text)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    m_loadFailure = text;
    QLayout *layout = m_failureView->layout();
    // takeAt() hands over the layout item but not its widget, so both are disposed of separately.
    // The widget goes through deleteLater() because the retry button inside it may be the one
    // being clicked: with an id that is not a number, reload() comes back here before its clicked
    // signal has returned. Hiding it keeps the old panel from showing until then.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    QPushButton *retry = makeFilledButton(l.retry(), this, u"refresh"_qs);
    retry->setObjectName(u"sellerProductRetryButton"_qs);
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    auto *panel = new FrontstageStatePanel(u"error_outline"_qs, title, text, kitScheme(this).error, nullptr, {retry},
                                           m_failureView);
    panel->setObjectName(u"sellerProductLoadFailurePanel"_qs);
    layout->addWidget(panel);
}

// Ends in one of three ways: the product fills the form, an empty answer shows "not found", or a
// failure is logged and shown with a retry. Earlier data is kept until a new product arrives.
QCoro::Task<> SellerProductPage::loadProduct()
{
    m_load.begin();
    m_isLoading = true;
    m_loadFailure.reset();
    refresh();
    const l10n::AppLocalizations &l = l10n::catalogue();
    bool isNumber = false;
    const qint64 id = m_productId.value_or(QString()).toLongLong(&isNumber);
    // Collects a bad id and a failed request in one place, so both take the same path below. An id
    // such as "12a" fails the conversion and sends no request.
    std::exception_ptr failure;
    if (!isNumber) {
        failure = std::make_exception_ptr(std::invalid_argument("The product id is not a number"));
    } else {
        // attempt() turns an exception into a result to test, so the code below still runs and
        // clears m_isLoading. That code uses the page's members directly, which relies on the
        // guard() around the wait.
        auto answer = co_await m_load.guard(attempt(m_services.products.getProductById(id)));
        if (!answer) {
            failure = answer.failure();
        } else if (!*answer) {
            AppToast::error(this, l.productDataEmpty());
            showLoadFailure(l.failedToLoadProduct(), l.productDataEmpty());
            m_load.show(LoadState::notFound);
        } else {
            m_product = **answer;
            m_formData = sellerProductRecordFromProduct(*m_product);
            // Addresses uploaded on this page are dropped once the loaded product brings images of
            // its own; a product without images leaves them in place for the next save.
            if (!m_product->imageUrls.isEmpty())
                m_uploadedImageUrls.clear();
            // A sale choice made before this load belonged to the earlier state, so it must not be
            // sent with the fresh product.
            m_chosenOnSale.reset();
            form()->setInitialProduct(m_product);
            m_load.show(LoadState::content);
        }
    }
    if (failure) {
        m_logger.warning(u"Failed to load the product"_qs, describeFailureForLog(failure));
        // The toast's retry action can be pressed after the page has closed, so it checks a
        // QPointer instead of using this.
        QPointer<SellerProductPage> self(this);
        const QString text = ErrorDisplayHelper::getErrorMessage(failure, l.loadProductFailed(l.pleaseTryAgainLater()));
        // The page keeps saying it once the toast has gone.
        showLoadFailure(l.failedToLoadProduct(), text);
        AppToast::error(this, text, ToastAction{.label = l.retry(), .onPressed = [self] {
                                                    if (self)
                                                        self->reload();
                                                }});
        m_load.show(LoadState::error);
    }
    // Reached by all three outcomes. The failure view becomes visible only here, because refresh()
    // does not show it while m_isLoading is set.
    m_isLoading = false;
    refresh();
}

void SellerProductPage::formChanged(const api::ProductCreateParam &record, const DeletedImageUrls &deletedImageUrls)
{
    // The form reports the whole product after every change, the category among it: what it reports is what
    // it shows, so it is what is saved.
    m_formData = record;
    m_deletedImageUrls = deletedImageUrls;
    refresh();
}

// Puts the defaults of the chosen category into the form, when adding only, so that an existing
// product keeps its own values. The new values go through the form instead of straight into
// m_formData; otherwise the fields and the record would differ.
void SellerProductPage::categoryChosen(api::ProductCategoryEnum category)
{
    if (isEditMode() || !m_formData)
        return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    const api::ProductCreateParam next = applyCategoryDefaultsToRecord(*m_formData, category, l);
    ProductFormUpdate update;
    update.tags = next.tags;
    // A creator subscription gets no shipping values, only tags and a duration, and the duration
    // only if its field is blank. A typed "7" therefore stays, while an empty field becomes the
    // record's duration, or "30" when the record has none.
    if (category != api::ProductCategoryEnum::CREATOR_SUBSCRIPTION) {
        update.shippingPreparationHours = sellerProductWholeText(next.shippingPreparationHours);
        update.estimatedDeliveryDays = sellerProductWholeText(next.estimatedDeliveryDays);
        if (next.freeShippingThreshold)
            update.freeShippingThreshold = sellerProductNumberText(next.freeShippingThreshold->toDouble());
        update.shippingDescription = next.shippingDescription;
        putSellerProductServices(next, update);
    } else if (form()->controllers().subscriptionDurationDaysController().text().trimmed().isEmpty()) {
        update.subscriptionDurationDays = QString::number(next.subscriptionDurationDays.value_or(30));
    }
    // The form shows the defaults and reports them at once; that report becomes the record.
    form()->applyValues(update);
    AppToast::info(this, l.sellerProductCategoryDefaultsUpdated(getCategoryDisplayName(category, l)),
                   AppToast::dismissAction(this, l.gotIt()));
}

// Completes the core fields when adding a product. Only values that differ from the held record go
// into the update, so a title that quickFillSellerProductRecord() left alone is not written again.
void SellerProductPage::quickFill()
{
    if (isEditMode())
        return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (!m_formData)
        m_formData = defaultSellerProductRecord(l);
    // Refers into m_formData, which formChanged() replaces when the form reports the values
    // applied below. It must not be read after applyValues(); next is a copy of its own and stays
    // valid.
    const api::ProductCreateParam &held = *m_formData;
    const api::ProductCreateParam next = quickFillSellerProductRecord(held, l);
    ProductFormUpdate update;
    if (next.title != held.title)
        update.title = next.title;
    if (next.description != held.description)
        update.description = next.description;
    if (!(next.price == held.price))
        update.price = sellerProductNumberText(next.price.toDouble());
    if (next.stock != held.stock)
        update.stock = QString::number(next.stock);
    if (next.tags != held.tags)
        update.tags = next.tags;
    form()->applyValues(update);
    AppToast::success(this, l.sellerProductCoreFieldsAutoFilled(), AppToast::dismissAction(this, l.gotIt()));
}

void SellerProductPage::imageChanged(const std::optional<PickedImageFiles> &files)
{
    // Neither a missing list nor an empty one starts an upload, so clearing the selection ends
    // here.
    if (files && !files->isEmpty())
        m_actions.launch(uploadPickedImages(*files), u"SellerProductPage.uploadPickedImages"_qs);
}

// Uploads images as soon as they are picked, before any save. The files are taken by value so that
// the coroutine frame holds them across the wait.
QCoro::Task<> SellerProductPage::uploadPickedImages(PickedImageFiles files)
{
    // One upload runs at a time. A pick made meanwhile starts none of its own; saveProduct()
    // passes the form's selected images to the submitter as well.
    if (m_isUploadingImages)
        co_return;
    m_isUploadingImages = true;
    refresh();
    const l10n::AppLocalizations &l = l10n::catalogue();
    SellerProductImageUploader uploader(m_services.uploads, m_productId);
    auto result = co_await m_actions.guard(attempt(uploader.uploadNewWebImages(files, m_uploadedFileIds)));
    if (!result) {
        m_logger.warning(u"Immediate image upload failed"_qs, result.describeForLog());
        ErrorDisplayHelper::showErrorMessage(
            this, ProductImageMessages::userMessageFor(result.failure(), u"Image upload failed"_qs, &l));
    } else if (result->hasUploaded && !result->uploadedUrls.isEmpty()) {
        // Addresses and ids accumulate over several picks: two images and then three leave five
        // addresses for the save, and the next upload is given the ids gathered so far.
        m_uploadedImageUrls.append(result->uploadedUrls);
        m_uploadedFileIds.unite(result->uploadedFileIds);
        AppToast::success(this, l.sellerProductImagesUploadSuccess(result->uploadedUrls.size()));
    } else if (result->hasUploaded) {
        m_logger.warning(u"The image upload returned no addresses"_qs);
        AppToast::error(this, l.imageUploadFailedRetry());
    }
    // Must be reached on failure too, since saveProduct() refuses to run while the flag is set.
    // When nothing was uploaded and nothing failed, no branch above applies and the upload ends
    // without a toast.
    m_isUploadingImages = false;
    refresh();
}

void SellerProductPage::save()
{
    m_actions.launch(saveProduct(), u"SellerProductPage.save"_qs);
}

// Picks the most specific text first. The empty fallback passed for the image message serves as
// the sign that the failure is not about images; a real fallback there would hide the two cases
// below.
QString SellerProductPage::saveErrorText(const std::exception_ptr &failure, bool isEditMode,
                                         const l10n::AppLocalizations &l10n)
{
    const QString imageText = ProductImageMessages::userMessageFor(failure, QString(), &l10n);
    if (!imageText.isEmpty())
        return imageText;
    // The server may have saved it: said so, and the form keeps what was typed (a reload would drop it).
    if (writeMayHaveBeenDone(failure))
        return describeWriteFailure(failure, isEditMode ? l10n.productUpdateFailed() : l10n.productAddFailed());
    return ErrorDisplayHelper::getErrorMessage(failure,
                                               isEditMode ? l10n.productUpdateFailed() : l10n.productAddFailed());
}

QCoro::Task<> SellerProductPage::saveProduct()
{
    // m_isLoading stays set from the start of a save until closeAfterSave(), so a second press
    // while sending, or while the success toast shows, does not submit the product twice. A
    // running upload also blocks saving, because its addresses are not in m_uploadedImageUrls yet.
    if (!m_formData || m_isLoading || m_isUploadingImages || (isEditMode() && !m_product))
        co_return;
    ProductFormControllers &texts = form()->controllers();
    const SellerProductPickupTexts pickup{
        .longitude = texts.pickupLongitudeController().text(),
        .latitude = texts.pickupLatitudeController().text(),
    };
    // The checks get a copy they may change, so a refusal leaves m_formData as the form last
    // reported it.
    api::ProductCreateParam record = *m_formData;
    const QString typedPrice = texts.priceController().text();
    const bool valid = isEditMode() ? validateForEdit(record, this, pickup, typedPrice)
                                    : validateForCreate(record, this, pickup, typedPrice);
    if (!valid)
        co_return;
    // The checks may have set values to zero or filled the SKUs: that is what is saved.
    m_formData = record;
    m_isLoading = true;
    refresh();

    const l10n::AppLocalizations &l = l10n::catalogue();
    SellerProductSubmitter submitter(m_services.products, SellerProductImageUploader(m_services.uploads, m_productId),
                                     l);
    // A snapshot taken before the wait: the form can still report changes while the request runs,
    // and those must not alter what is being sent.
    SellerProductSubmission submission;
    submission.deletedImageUrls = deletedImageUrls();
    submission.record = record;
    submission.isEditMode = isEditMode();
    submission.loadedProduct = m_product;
    submission.productId = m_productId;
    submission.uploadedImageUrls = m_uploadedImageUrls;
    submission.pickedImagePaths = form()->selectedImages();
    submission.chosenOnSale = m_chosenOnSale;
    auto saved = co_await m_actions.guard(attempt(submitter.submit(std::move(submission))));
    // The page stays open with its input, and clearing m_isLoading lets the seller press save
    // again.
    if (!saved) {
        m_logger.severe(isEditMode() ? u"Failed to update the product"_qs : u"Failed to add the product"_qs,
                        saved.describeForLog());
        // An image message when the failure names one, else the server's words or the mode's own text.
        ErrorDisplayHelper::showErrorMessage(this, saveErrorText(saved.failure(), isEditMode(), l));
        m_isLoading = false;
        refresh();
        co_return;
    }
    AppToast::success(this, isEditMode() ? l.productUpdateSuccess() : l.productAddSuccess());
    // The bar stays busy while the toast shows; the page then closes.
    m_closeTimer->start(kCloseDelayMs);
}

// Stopping the timer first makes the closing run once, even if the timer repeats. The busy state
// is cleared before the canPop() test, so that a page with nothing to return to stays usable.
void SellerProductPage::closeAfterSave()
{
    m_closeTimer->stop();
    m_isLoading = false;
    refresh();
    if (!m_services.router.canPop()) {
        m_logger.warning(u"The product page cannot be closed: nothing to return to"_qs);
        return;
    }
    // Popping ends this page: nothing of it is touched after.
    m_services.router.pop(QVariant(true));
}

// Hosts the form page without margins and owns it as its Qt parent, so both are destroyed
// together.
SellerProductRoutePage::SellerProductRoutePage(SellerProductPageServices services, std::optional<QString> productId,
                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerProductRoutePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_page = new SellerProductPage(std::move(services), std::move(productId), this);
    column->addWidget(m_page);
}

} // namespace porlu::features::seller

#include "moc_seller_product_page.cpp"
