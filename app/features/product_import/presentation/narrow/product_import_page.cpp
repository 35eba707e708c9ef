/*
 * Runs the narrow import flow: pick a JSON file, convert it to products, fetch their pictures into
 * memory, let the user reprice, edit or delete them, then upload pictures and create the products
 * in batches. The state lives in the page's fields; refresh hands it to the cards and refreshList
 * to the preview rows. File loading, picture download, import and preview run as coroutines, each
 * with its own launcher. The product list is a shared pointer whose identity matters: edits write
 * into it, deletions replace it, and an import holds the one it started with.
 */
#include "features/product_import/presentation/narrow/product_import_page.h"

#include "features/product_import/domain/product_import_json.h"
#include "features/product_import/presentation/import_result_card.h"
#include "features/product_import/presentation/narrow/mobile_helpers.h"
#include "features/product_import/presentation/narrow/mobile_import_logic.h"
#include "features/product_import/presentation/narrow/mobile_import_panels.h"
#include "features/product_import/presentation/narrow/mobile_preview_section.h"
#include "features/product_import/presentation/product_edit_dialog.h"
#include "features/product_import/presentation/workbench/pc_dialogs.h"
#include "features/product_import/presentation/workbench/pc_file_loader.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product_import {

using api::ProductCreateParam;

namespace {

constexpr int kNarrowImportColumnWidth = 980;

const core::Logger &narrowImportLog()
{
    return core::LoggerConfig::getLogger(QStringLiteral("ProductImport"));
}

// A file already picked, handed to the shared loader as if the picker gave it.
class AlreadyPickedFile final : public IProductFilePicker
{
public:
    explicit AlreadyPickedFile(PickedProductFile file)
        : m_file(std::move(file))
    {}
    // Opens no dialog, so the parent widget is ignored. The answer is a copy, which leaves the
    // stored file intact for another call.
    QCoro::Task<std::optional<PickedProductFile>> pickJsonFile(QWidget *) override
    {
        std::optional<PickedProductFile> file = m_file;
        co_return file;
    }

private:
    PickedProductFile m_file;
};

// A picture the page holds in memory, drawn to cover its box; a broken-image box when it cannot be drawn.
class HeldImageView : public QWidget
{
public:
    // The bytes are decoded once, here. Bytes that QImage cannot read give a null image, and then
    // a child panel with an icon fills the widget and paintEvent draws nothing.
    HeldImageView(const QByteArray &bytes, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_image(QImage::fromData(bytes))
    {
        setObjectName(u"mobileHeldImagePreview"_qs);
        if (m_image.isNull()) {
            const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
            auto *broken = new core::RoundedPanel(scheme.surfaceContainerHighest, QColor(), 6, this);
            broken->setObjectName(u"mobileHeldImageBroken"_qs);
            auto *layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(broken);
            auto *inner = new QVBoxLayout(broken);
            inner->addWidget(new core::IconLabel(u"broken_image"_qs, 20, scheme.onSurfaceVariant), 0, Qt::AlignCenter);
        }
    }
    bool holdsPicture() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull() || width() <= 0 || height() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 6, 6);
        painter.setClipPath(clip);
        // Expanding while keeping the ratio makes the picture at least as large as the box in both
        // directions, and the offsets centre it. A 200 by 100 picture in a 50 by 50 box scales to
        // 100 by 50 and is drawn from x = (50 - 100) / 2 = -25, so 25 pixels fall outside on each
        // side and the clip cuts them off.
        const QSize scaled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// An entry of the column, with its gaps: hidden with its entry.
QWidget *narrowColumnEntry(QWidget *entry, int gapBefore, int gapAfter, QWidget *parent)
{
    auto *slot = new QWidget(parent);
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, gapBefore, 0, gapAfter);
    layout->setSpacing(0);
    if (entry)
        layout->addWidget(entry);
    return slot;
}

QString narrowPreviewPrice(const api::Number &amount)
{
    return formatImportPrice(amount.toDouble());
}

} // namespace

// m_images is built from m_services, so m_services has to be declared before it in the class:
// members are initialised in declaration order, whatever the order written here.
ProductImportPage::ProductImportPage(ProductImportServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_images(std::make_unique<MobileImageLogic>(m_services.uploads, m_services.imageMemoryLimit,
                                                  m_services.imageTransferTimeoutMs))
{
    setObjectName(u"productImportPage"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *ai = new core::PaintedToolButton;
    ai->setObjectName(u"mobileImportAiButton"_qs);
    ai->setIcon(core::kitIcon(u"auto_awesome"_qs, scheme.onSurface, 22));
    ai->setIconSize(QSize(22, 22));
    ai->setBox(QColor(), QColor(), -1);
    ai->setHoverFill(core::withOpacity(scheme.onSurface, 0.08));
    ai->setFixedSize(40, 40);
    ai->setCursor(Qt::PointingHandCursor);
    ai->setToolTip(core::plainToolTip(l.aiProductImportMcpOpenSetupTooltip()));
    ai->setAccessibleName(l.aiProductImportMcpOpenSetupTooltip());
    connect(ai, &QToolButton::clicked, this, [this] { openAiSetup(); });
    // A weak pointer, because the app bar's callback keeps it and may run when the router is
    // already gone; the back button then does nothing.
    QPointer<core::AppRouter> router(m_services.router);
    core::AppBarOptions bar;
    bar.titles = l.sellerProductBulkImport();
    bar.canPop = true;
    bar.onBack = [router] {
        if (router)
            router->pop();
    };
    bar.actions = {ai};
    QWidget *appBar = core::AppBarBase::build(this, std::move(bar));
    appBar->setObjectName(u"mobileImportAppBar"_qs);
    column->addWidget(appBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"mobileImportScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"mobileImportContent"_qs);
    auto *centred = new QHBoxLayout(content);
    centred->setContentsMargins(core::frontstageListPadding(this));
    centred->setSpacing(0);
    centred->addStretch(0);
    m_column = buildColumn();
    m_column->setParent(content);
    centred->addWidget(m_column, 1);
    centred->addStretch(0);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    // Needs every card and slot that buildColumn creates, so it comes last. It also hides the
    // slots that have nothing to show yet.
    refresh();
}

ProductImportPage::~ProductImportPage()
{
    // Hidden while its parts still live: a window's close on the way out reaches them.
    hide();
}

// Builds the entries in their order on screen. Entries that come and go have their slot kept in a
// field for refresh to show or hide; the others stay visible.
QWidget *ProductImportPage::buildColumn()
{
    const auto &l = l10n::catalogue();
    auto *holder = new QWidget;
    holder->setObjectName(u"mobileImportColumn"_qs);
    holder->setMaximumWidth(kNarrowImportColumnWidth);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(narrowColumnEntry(new MobileInfoCard, 0, 8, holder));
    QPushButton *ai = core::makeOutlinedButton(l.aiProductImportMcpOpenSetup(), this, u"auto_awesome"_qs);
    ai->setObjectName(u"mobileImportAiSetupButton"_qs);
    connect(ai, &QPushButton::clicked, this, [this] { openAiSetup(); });
    auto *aiRow = new QWidget(holder);
    auto *aiLayout = new QHBoxLayout(aiRow);
    aiLayout->setContentsMargins(0, 0, 0, 0);
    aiLayout->addWidget(ai);
    aiLayout->addStretch(1);
    column->addWidget(narrowColumnEntry(aiRow, 0, 24, holder));

    m_templateSelector = new MobileTemplateSelector([this](const QString &id) { chooseTemplate(id); }, holder);
    column->addWidget(narrowColumnEntry(m_templateSelector, 0, 24, holder));

    MobilePriceSettings::Actions price;
    // Stored without a refresh, since the field already shows what was typed. The text is read
    // later, when prices are converted or a dialog opens.
    price.exchangeRateEdited = [this](const QString &text) { m_exchangeRate = text; };
    price.profitMarginEdited = [this](const QString &text) { m_profitMargin = text; };
    price.convert = [this] { handleConvertToUSDT(); };
    m_priceSettings = new MobilePriceSettings(std::move(price), holder);
    column->addWidget(narrowColumnEntry(m_priceSettings, 0, 24, holder));

    m_fileSelector = new MobileFileSelector([this] { selectFile(); }, [this] { clearFile(); }, holder);
    column->addWidget(narrowColumnEntry(m_fileSelector, 0, 24, holder));

    MobilePreviewSection::Actions rows;
    rows.preview = [this](int position) { showProductPreview(position); };
    rows.edit = [this](int position) { showProductEdit(position); };
    rows.remove = [this](int position) { deleteProduct(position); };
    m_preview = new MobilePreviewSection(std::move(rows), holder);
    m_previewSlot = narrowColumnEntry(m_preview, 0, 24, holder);
    column->addWidget(m_previewSlot);

    m_importButton = new MobileImportButton([this] { importProducts(); }, holder);
    m_importSlot = narrowColumnEntry(m_importButton, 0, 0, holder);
    column->addWidget(m_importSlot);

    m_downloadCard = new DownloadProgressCard(holder);
    m_downloadSlot = narrowColumnEntry(m_downloadCard, 24, 0, holder);
    column->addWidget(m_downloadSlot);
    m_importCard = new ImportProgressCard(holder);
    m_importCardSlot = narrowColumnEntry(m_importCard, 24, 0, holder);
    column->addWidget(m_importCardSlot);
    // Starts empty; refresh puts a new result card into this layout after each finished import.
    // The cast succeeds because narrowColumnEntry gives its slots a QVBoxLayout.
    m_resultSlot = narrowColumnEntry(nullptr, 24, 0, holder);
    m_resultLayout = qobject_cast<QVBoxLayout *>(m_resultSlot->layout());
    column->addWidget(m_resultSlot);
    m_errorCard = new MobileErrorMessage(holder);
    m_errorSlot = narrowColumnEntry(m_errorCard, 24, 0, holder);
    column->addWidget(m_errorSlot);
    column->addStretch(1);
    return holder;
}

// Brings the cards in line with the fields and can be called at any time after construction. It
// does not rebuild the preview rows for a changed list, which keeps the frequent progress reports
// cheap; code that changes the products calls refreshList as well.
void ProductImportPage::refresh()
{
    m_templateSelector->setSelected(m_selectedTemplate);
    MobilePriceSettings::Inputs price;
    price.productCount = m_products ? int(m_products->size()) : 0;
    price.sourceCurrency = m_sourceCurrency;
    price.imageMemorySize = m_images->imageMemorySize();
    price.isDownloading = m_downloading;
    price.hasOriginalPrices = !m_originalPrices.isEmpty();
    price.exchangeRate = m_exchangeRate;
    price.profitMargin = m_profitMargin;
    price.formatSize = &MobileImageLogic::formatBytes;
    m_priceSettings->setInputs(price);
    m_fileSelector->setInputs(m_loading, m_fileName);

    // Empties the preview when the products are gone but rows remain, so that no row outlives its
    // data.
    if (!m_products && m_preview->list()->rowCount() > 0)
        m_preview->setProducts(nullptr);
    m_previewSlot->setVisible(m_products != nullptr);
    m_importSlot->setVisible(m_products && !m_importing);
    if (m_products) {
        m_importButton->setProductCount(int(m_products->size()));
        // Compares pointers, not contents: the list that was last imported successfully cannot be
        // sent again, while a newly loaded list, or the new one a deletion makes, enables the
        // button.
        m_importButton->button()->setEnabled(m_products != m_importedList);
    }

    m_downloadSlot->setVisible(m_downloading);
    if (m_downloading)
        m_downloadCard->setInputs(m_downloadTotal, m_downloadCurrent, m_currentDownloadUrl, m_images->imageMemorySize(),
                                  &MobileImageLogic::formatBytes);
    m_importCardSlot->setVisible(m_importing);
    if (m_importing) {
        ImportProgressCard::Inputs progress;
        progress.uploadingImages = m_uploadingImages;
        progress.imageTotal = m_imageTotal;
        progress.imageCurrent = m_imageCurrent;
        progress.currentImageUrl = m_currentImageUrl;
        progress.productTotal = m_productTotal;
        progress.productsSent = m_productsSent;
        progress.batchTotal = m_batchTotal;
        progress.currentBatch = m_currentBatch;
        m_importCard->setInputs(progress);
    }

    // The card is rebuilt only for a new generation or when there is no result, so an ordinary
    // refresh leaves a shown result card in place. The old card is deleted before another is
    // added, so the slot holds one at most.
    if (m_shownResultGeneration != m_resultGeneration || !m_importResult) {
        m_shownResultGeneration = m_resultGeneration;
        if (m_resultCard)
            delete m_resultCard.data();
        if (m_importResult) {
            m_resultCard = new ImportResultCard(*m_importResult, {}, m_resultSlot);
            m_resultLayout->addWidget(m_resultCard);
        }
    }
    m_resultSlot->setVisible(m_importResult.has_value());
    m_errorSlot->setVisible(m_error.has_value());
    m_errorCard->setMessage(m_error.value_or(QString()));
}

// Passes the list even if the pointer is unchanged, which is how the rows learn of an edit made in
// place.
void ProductImportPage::refreshList()
{
    m_preview->setProducts(m_products);
}

void ProductImportPage::resetDownloadProgress()
{
    m_downloading = false;
    m_downloadTotal = 0;
    m_downloadCurrent = 0;
    m_currentDownloadUrl.reset();
}

// Shared by the app bar's button and the outlined one in the column; does nothing without a
// router.
void ProductImportPage::openAiSetup()
{
    if (m_services.router)
        core::openRoute(*m_services.router, core::AiProductImportSetupRoute(), u"ProductImportPage.aiSetup"_qs);
}

// The loaded products came from a conversion, so a choice of template drops them with everything
// tied to them: the file name, the original prices and the entries left out. An error or result on
// show stays.
void ProductImportPage::chooseTemplate(const QString &templateId)
{
    m_selectedTemplate = templateId;
    m_products.reset();
    m_fileName.reset();
    m_originalPrices.clear();
    m_leftOut.clear();
    refreshList();
    refresh();
}

// Goes further than chooseTemplate in also removing the error and the last import's result, but
// leaves the chosen template alone.
void ProductImportPage::clearFile()
{
    m_fileName.reset();
    m_products.reset();
    m_error.reset();
    m_importResult.reset();
    m_originalPrices.clear();
    m_leftOut.clear();
    refreshList();
    refresh();
}

// One load at a time: runSelectFile sets m_loading before its first wait and clears it on the
// paths that end the load.
void ProductImportPage::selectFile()
{
    if (m_loading)
        return;
    m_fileLoad.launch(runSelectFile(), u"ProductImportPage.selectFile"_qs);
}

// Loads a file in two steps, first the picker and then the parser, so the file's name and the
// loading state can be shown while parsing runs. Both steps go through core::attempt, which turns
// a failure into a value to test.
QCoro::Task<> ProductImportPage::runSelectFile()
{
    const auto &l = l10n::catalogue();
    m_loading = true;
    m_error.reset();
    m_products.reset();
    m_importResult.reset();
    m_originalPrices.clear();
    m_leftOut.clear();
    refreshList();
    refresh();
    std::optional<PickedProductFile> picked;
    // A failed picker is only logged, and then ends like a cancelled one: picked stays empty and
    // the load stops without an error card.
    if (m_services.picker) {
        auto answer = co_await m_fileLoad.guard(core::attempt(m_services.picker->pickJsonFile(this)));
        if (answer)
            picked = *answer;
        else
            narrowImportLog().warning(u"File picker failed: "_qs + answer.describeForLog());
    }
    if (!picked) {
        m_loading = false;
        refresh();
        co_return;
    }
    // A download of the earlier file would fill the new file's memory with the earlier file's pictures.
    m_images->stopDownloads();
    m_images->clearImageMemory();
    m_fileName = picked->name;
    m_products.reset();
    m_originalPrices.clear();
    // Hides the download card at once instead of waiting for a report from the stopped download.
    resetDownloadProgress();
    refresh();

    // A local of the coroutine, so it lives across the wait below and the pointer handed to the
    // loader stays valid.
    AlreadyPickedFile file(*picked);
    auto loaded = co_await m_fileLoad.guard(
        core::attempt(pickAndParseJsonFile(&file, this, m_sourceCurrency, l, std::nullopt, kBuiltInConverterId)));
    // Two different failures: an empty `loaded` means the task failed and carries the error, while
    // an empty `*loaded` means it ended without a result and gets the general read message. The
    // user sees the described reason; the log gets the technical one.
    if (!loaded || !*loaded) {
        const QString reason =
            loaded ? l.productImportReadFilePathFailed() : describeProductImportJsonError(loaded.failure());
        narrowImportLog().severe(u"File selection or parsing failed: "_qs
                                 + (loaded ? reason : loaded.describeForLog()));
        m_loading = false;
        m_error = l.productImportFileParseFailed(reason);
        m_products.reset();
        refresh();
        co_return;
    }
    // A reference into `loaded`; the moves below take its parts, so result.products must not be
    // read after the list is made.
    PcFileLoadResult &result = **loaded;
    m_sourceCurrency = result.sourceCurrency;
    m_originalPrices = result.originalPrices;
    m_leftOut = std::move(result.leftOut);
    // Applied while the products are still local, before the page shares the list with the preview
    // and the import.
    MobileImportLogic::applyShippingSettingsToProducts(result.products, importShippingCompanies());
    const int count = int(result.products.size());
    // The count is taken first because the move empties the source. A file without products is
    // stored as null, not as an empty list, so the preview and the import button stay hidden.
    m_products = count > 0 ? std::make_shared<QList<ProductCreateParam>>(std::move(result.products)) : nullptr;
    m_loading = false;
    m_error.reset();
    narrowImportLog().info(u"Successfully parsed %1 products"_qs.arg(count));
    refreshList();
    refresh();
    if (!m_leftOut.isEmpty())
        core::AppToast::warning(this, l.productImportEntriesLeftOut(m_leftOut.size()));
    // Last, since it reads m_products; with a null list it does nothing.
    startDownloadAllImages();
}

void ProductImportPage::startDownloadAllImages()
{
    if (!m_products)
        return;
    // The coroutine receives its own copy of the products, so edits and deletions made while
    // pictures arrive do not disturb it.
    m_download.launch(runDownloadAll(*m_products), u"ProductImportPage.downloadImages"_qs);
}

QCoro::Task<> ProductImportPage::runDownloadAll(QList<ProductCreateParam> products)
{
    QPointer<ProductImportPage> self(this);
    // Named, not temporaries of the awaiting expression: g++ 12 destroys those twice.
    std::function<void(ImageDownloadProgress)> onProgress = [self](ImageDownloadProgress progress) {
        if (!self)
            return;
        self->m_downloading = progress.isDownloading;
        self->m_downloadTotal = progress.total;
        self->m_downloadCurrent = progress.current;
        self->m_currentDownloadUrl = progress.currentUrl;
        self->refresh();
    };
    co_await m_download.guard(m_images->downloadAllImages(std::move(products), std::move(onProgress)));
}

void ProductImportPage::handleConvertToUSDT()
{
    if (!m_products)
        return;
    // The callback calls both refreshes: the rows show prices, and the price card depends on the
    // original prices and the currency.
    MobileImportLogic::convertAllToUSDT(
        this, m_exchangeRate,
        [this] {
            refreshList();
            refresh();
        },
        m_originalPrices, *m_products, m_profitMargin);
}

void ProductImportPage::showProductPreview(int position)
{
    if (!m_products || position < 0 || position >= m_products->size())
        return;
    // The product is copied into the coroutine, so the dialog keeps showing it even if the list is
    // replaced meanwhile.
    m_actions.launch(runPreview(position, m_products->at(position)), u"ProductImportPage.preview"_qs);
}

QCoro::Task<> ProductImportPage::runPreview(int position, ProductCreateParam product)
{
    const auto &l = l10n::catalogue();
    const api::Product shown = convertToProductForPreview(m_exchangeRate, position, m_originalPrices, product);
    QWidget *hint = buildExchangeRateHint(this, product.currency.wireText(), position, m_originalPrices);
    QPushButton *close = core::makeTextButton(l.adminClose(), this);
    close->setObjectName(u"mobilePreviewCloseButton"_qs);
    QPushButton *edit = core::makeFilledButton(l.edit(), this, u"edit"_qs);
    edit->setObjectName(u"mobilePreviewEditButton"_qs);
    // Both buttons close the dialog with reject, so its outcome cannot tell them apart; this flag
    // can. It is shared because the button's lambda and this coroutine both hold it.
    auto editRequested = std::make_shared<bool>(false);
    connect(close, &QPushButton::clicked, close, [close] {
        // The buttons are created with the page as parent, so the dialog is looked up at the
        // click, when the button sits in it. The cast does nothing if the window is not a dialog.
        if (auto *dialog = qobject_cast<QDialog *>(close->window()))
            dialog->reject();
    });
    connect(edit, &QPushButton::clicked, edit, [edit, editRequested] {
        *editRequested = true;
        if (auto *dialog = qobject_cast<QDialog *>(edit->window()))
            dialog->reject();
    });
    core::IProductDetailViews *views = m_services.productViews ? m_services.productViews() : nullptr;
    const QList<QWidget *> actions{close, edit};
    const core::ProductPreviewDialog::PriceFormatter format = narrowPreviewPrice;
    const QString title = l.productImportPreviewTitle(position + 1);
    co_await m_actions.guard(core::ProductPreviewDialog::show(this, views, actions, shown, title, hint, format));
    // The editor opens only after the preview has ended, so the two dialogs never stack.
    // showProductEdit checks the position again, as the list may have changed during the wait.
    if (*editRequested)
        showProductEdit(position);
}

void ProductImportPage::showProductEdit(int position)
{
    if (!m_products || position < 0 || position >= m_products->size())
        return;
    QPointer<ProductImportPage> self(this);
    const ImportImageViewBuilder network = buildPcImagePreviewBuilder(this);
    // Prefers a picture already held in memory and falls back to the network builder. The lookup
    // trims the URL, so spaces around it in the product do not cause a miss.
    ImportImageViewBuilder pictures = [self, network](const QString &url) -> QWidget * {
        if (self) {
            const auto held = self->m_images->imageMemory().constFind(url.trimmed());
            if (held != self->m_images->imageMemory().cend())
                return new HeldImageView(*held, self);
        }
        return network(url);
    };
    showProductEditDialog(
        this, m_exchangeRate, m_profitMargin, std::move(pictures), position,
        [self](int at, const ProductCreateParam &saved, std::optional<OriginalPriceInfo> price) {
            if (!self)
                return;
            if (price)
                self->m_originalPrices.insert(at, *price);
            // Checked again at saving time, because the list may have been dropped or shortened
            // since the dialog opened.
            if (self->m_products && at >= 0 && at < self->m_products->size()) {
                // In place: an import under way sends the edit with its batch.
                (*self->m_products)[at] = saved;
                // The pointer is unchanged by the edit, so the rows have to be told explicitly.
                self->refreshList();
                self->refresh();
            }
        },
        m_originalPrices, m_products->at(position));
}

void ProductImportPage::deleteProduct(int position)
{
    if (!m_products)
        return;
    // Original prices are keyed by position, so removing a product affects the map as well as the
    // list. The helper returns both, and they are stored together to stay in step.
    auto [prices, remaining] = MobileImportLogic::deleteProductAt(position, m_originalPrices, *m_products);
    m_originalPrices = prices;
    if (remaining) {
        // A new list: an import under way keeps the one it started with.
        m_products = std::make_shared<QList<ProductCreateParam>>(std::move(*remaining));
    } else {
        // No list came back, so there is nothing left to show; the held pictures are released with
        // it.
        m_products.reset();
        m_images->clearImageMemory();
    }
    refreshList();
    refresh();
}

// Ignores the call without products, during an import, or for the list last imported successfully.
// The third check matches the disabled button in refresh, and holds for callers other than the
// button too.
void ProductImportPage::importProducts()
{
    if (!m_products || m_importing || m_products == m_importedList)
        return;
    m_import.launch(runImport(m_products), u"ProductImportPage.import"_qs);
}

// Holds its own share of the list, so clearing the file or deleting a product does not take it
// away. Pictures are uploaded first, then the products go out in batches; each failure ends in
// failImport.
QCoro::Task<> ProductImportPage::runImport(ImportProductList list)
{
    const auto &l = l10n::catalogue();
    // Set before the first wait, so a second call to importProducts is turned away and refresh
    // swaps the import button for the progress card.
    m_importing = true;
    m_uploadingImages = true;
    m_error.reset();
    m_importResult.reset();
    refresh();
    QPointer<ProductImportPage> self(this);
    std::function<void(ImageUploadProgress)> onImages = [self](ImageUploadProgress p) {
        if (!self)
            return;
        self->m_imageTotal = p.total;
        self->m_imageCurrent = p.current;
        self->m_currentImageUrl = p.currentUrl;
        self->refresh();
    };
    auto uploaded = co_await m_import.guard(core::attempt(m_images->uploadExternalImages(list, std::move(onImages))));
    if (!uploaded) {
        failImport(uploaded.failure());
        co_return;
    }
    m_uploadingImages = false;
    m_imageTotal = 0;
    m_imageCurrent = 0;
    m_currentImageUrl.reset();
    m_productTotal = int(list->size());
    m_productsSent = 0;
    m_currentBatch = 0;
    // Division rounded up, so a last, partly filled batch counts. With a batch size of 10, 21
    // products would give (21 + 9) / 10 = 3 batches, and 20 would give 29 / 10 = 2.
    m_batchTotal = (m_productTotal + kImportBatchSize - 1) / kImportBatchSize;
    // The rows are redrawn only if the page still shows the list being imported; after a deletion
    // or another file they belong to a different one.
    if (list == m_products)
        refreshList();
    refresh();
    // A missing client takes the same path as any other failure, so the progress state and the
    // held pictures are cleaned up in one place.
    if (!m_services.products) {
        failImport(std::make_exception_ptr(std::logic_error("no endpoint client to create products")));
        co_return;
    }
    // `end` is where the batch ends in the list, so it serves directly as the number of products
    // sent.
    std::function<void(int, int, int)> onBatch = [self](int batch, int, int end) {
        if (!self)
            return;
        self->m_currentBatch = batch;
        self->m_productsSent = end;
        self->refresh();
    };
    // A read-only view of the same list, not a copy of its products.
    std::shared_ptr<const QList<ProductCreateParam>> sending = list;
    auto outcome = co_await m_import.guard(
        core::attempt(batchImportProducts(*m_services.products, std::move(sending), std::move(onBatch))));
    if (!outcome) {
        failImport(outcome.failure());
        co_return;
    }
    m_importing = false;
    // Keeping the shared pointer, not just an address, also keeps the list alive, so no later list
    // can be created at the same address and be mistaken for this one.
    m_importedList = list;
    m_importResult = withEntriesLeftOut(*outcome, m_leftOut);
    // Tells refresh that this is a new result, so it builds a card for it.
    ++m_resultGeneration;
    m_productTotal = 0;
    m_productsSent = 0;
    m_batchTotal = 0;
    m_currentBatch = 0;
    // The size is logged before the clear, which would otherwise leave nothing to report.
    narrowImportLog().info(u"Import completed; clearing image memory. Memory before clear: "_qs
                           + MobileImageLogic::formatBytes(m_images->imageMemorySize()));
    m_images->clearImageMemory();
    narrowImportLog().info(u"Image memory cleared"_qs);
    refresh();
    // Any failed product turns the message into a warning with both counts. The failures are those
    // in the stored result, after withEntriesLeftOut has combined the outcome with m_leftOut.
    if (m_importResult->failedCount > 0)
        core::AppToast::warning(
            this, l.productImportPartialResult(m_importResult->successCount, m_importResult->failedCount));
    else
        core::AppToast::success(this, l.productImportSuccessCount(m_importResult->successCount));
}

// The common end of a failed import. It leaves m_products and m_importedList alone, so the
// products stay on the page and the import button comes back for another try. The log gets the
// technical description; the card gets a readable one, with a general text as fallback.
void ProductImportPage::failImport(const std::exception_ptr &failure)
{
    narrowImportLog().severe(u"Import failed: "_qs + core::describeFailureForLog(failure));
    m_importing = false;
    m_uploadingImages = false;
    m_error = l10n::catalogue().productImportImportFailed(
        core::describeFailure(failure, l10n::catalogue().pleaseTryAgainLater()));
    m_productTotal = 0;
    m_productsSent = 0;
    m_batchTotal = 0;
    m_currentBatch = 0;
    narrowImportLog().info(u"Import failed; clearing image memory. Memory before clear: "_qs
                           + MobileImageLogic::formatBytes(m_images->imageMemorySize()));
    m_images->clearImageMemory();
    narrowImportLog().info(u"Image memory cleared"_qs);
    refresh();
}

// A thin shell for the route: the page fills it without margins and receives the services.
ProductImportRoutePage::ProductImportRoutePage(ProductImportServices services, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productImportRoutePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_page = new ProductImportPage(std::move(services), this);
    column->addWidget(m_page);
}

} // namespace porlu::features::product_import

#include "moc_product_import_page.cpp"
