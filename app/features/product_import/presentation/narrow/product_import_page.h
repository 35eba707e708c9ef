#pragma once

#include "features/product_import/domain/import_helpers.h"
#include "features/product_import/services/batch_import.h"
#include "features/product_import/services/mobile_image_logic.h"

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <exception>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {
class AppRouter;
class FileUploadService;
class IProductDetailViews;
} // namespace porlu::core

namespace porlu::features::product_import {

class DownloadProgressCard;
class IProductFilePicker;
class ImportProgressCard;
class ImportResultCard;
class MobileErrorMessage;
class MobileFileSelector;
class MobileImportButton;
class MobilePreviewSection;
class MobilePriceSettings;
class MobileTemplateSelector;

struct ProductImportServices {
    const api::ProductsApi *products = nullptr;
    core::FileUploadService *uploads = nullptr;
    IProductFilePicker *picker = nullptr;
    core::AppRouter *router = nullptr;
    // The product page's views for the preview (the product area's); may give null.
    std::function<core::IProductDetailViews *()> productViews;
    qint64 imageMemoryLimit = kImageMemoryLimit;
    int imageTransferTimeoutMs = kImageTransferTimeoutMs;
};

using ImportProductList = std::shared_ptr<QList<api::ProductCreateParam>>;

// The seller's product import on a narrow window, on one scrolling page: guide, template, price settings,
// file, the converted products, and an import that first copies the products' outside pictures into the
// marketplace's file storage and then creates the products in batches. Failures of a file or of the whole
// import show in an error card on the page.
class ProductImportPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductImportPage(ProductImportServices services, QWidget *parent = nullptr);
    ~ProductImportPage() override;

    // What the page holds (tests and the journey read it).
    const ImportProductList &products() const { return m_products; }
    const OriginalPrices &originalPrices() const { return m_originalPrices; }
    const std::optional<ProductImportResult> &importResult() const { return m_importResult; }
    // The entries of the file left out because their price cannot be read; the import counts them as failed.
    const QList<FailedProduct> &leftOutEntries() const { return m_leftOut; }
    const std::optional<QString> &fileName() const { return m_fileName; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<QString> &selectedTemplate() const { return m_selectedTemplate; }
    const QString &sourceCurrency() const { return m_sourceCurrency; }
    bool isLoading() const { return m_loading; }
    bool isImporting() const { return m_importing; }
    bool isUploadingImages() const { return m_uploadingImages; }
    bool isDownloading() const { return m_downloading; }
    int productTotal() const { return m_productTotal; }
    int productsSent() const { return m_productsSent; }
    int batchTotal() const { return m_batchTotal; }
    int currentBatch() const { return m_currentBatch; }
    const MobileImageLogic &images() const { return *m_images; }
    QString exchangeRateText() const { return m_exchangeRate; }
    QString profitMarginText() const { return m_profitMargin; }

    MobileTemplateSelector *templateSelector() const { return m_templateSelector; }
    MobilePriceSettings *priceSettings() const { return m_priceSettings; }
    MobileFileSelector *fileSelector() const { return m_fileSelector; }
    MobilePreviewSection *previewSection() const { return m_preview; }
    MobileImportButton *importButton() const { return m_importButton; }
    DownloadProgressCard *downloadCard() const { return m_downloadCard; }
    ImportProgressCard *importCard() const { return m_importCard; }
    MobileErrorMessage *errorCard() const { return m_errorCard; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The page's actions, as its controls run them.
    void selectFile();
    void clearFile();
    void chooseTemplate(const QString &templateId);
    void handleConvertToUSDT();
    void showProductPreview(int position);
    void showProductEdit(int position);
    void deleteProduct(int position);
    void importProducts();
    void openAiSetup();

private:
    QWidget *buildColumn();
    void refresh();
    // After the working list changed: the preview list reads it again.
    void refreshList();
    void startDownloadAllImages();
    void resetDownloadProgress();
    // Logs the failure's own text and shows the user's words for it.
    void failImport(const std::exception_ptr &failure);
    QCoro::Task<> runSelectFile();
    QCoro::Task<> runDownloadAll(QList<api::ProductCreateParam> products);
    QCoro::Task<> runImport(ImportProductList list);
    QCoro::Task<> runPreview(int position, api::ProductCreateParam product);

    ProductImportServices m_services;
    // Declared before the scopes, so it goes after them: what it still finishes resumes no page code.
    std::unique_ptr<MobileImageLogic> m_images;

    bool m_loading = false;
    bool m_importing = false;
    bool m_uploadingImages = false;
    std::optional<QString> m_fileName;
    std::optional<QString> m_error;
    ImportProductList m_products;
    // The list last imported to the end: pressed again it would create every product a second time.
    ImportProductList m_importedList;
    std::optional<ProductImportResult> m_importResult;
    QList<FailedProduct> m_leftOut;
    int m_imageTotal = 0;
    int m_imageCurrent = 0;
    std::optional<QString> m_currentImageUrl;
    int m_productTotal = 0;
    int m_productsSent = 0;
    int m_batchTotal = 0;
    int m_currentBatch = 0;
    bool m_downloading = false;
    int m_downloadTotal = 0;
    int m_downloadCurrent = 0;
    std::optional<QString> m_currentDownloadUrl;
    std::optional<QString> m_selectedTemplate = QStringLiteral("costco");
    QString m_exchangeRate = QStringLiteral("31.0");
    QString m_profitMargin = QStringLiteral("0.0");
    OriginalPrices m_originalPrices;
    QString m_sourceCurrency = QStringLiteral("TWD");

    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    MobileTemplateSelector *m_templateSelector = nullptr;
    MobilePriceSettings *m_priceSettings = nullptr;
    MobileFileSelector *m_fileSelector = nullptr;
    QWidget *m_previewSlot = nullptr;
    MobilePreviewSection *m_preview = nullptr;
    QWidget *m_importSlot = nullptr;
    MobileImportButton *m_importButton = nullptr;
    QWidget *m_downloadSlot = nullptr;
    DownloadProgressCard *m_downloadCard = nullptr;
    QWidget *m_importCardSlot = nullptr;
    ImportProgressCard *m_importCard = nullptr;
    QWidget *m_resultSlot = nullptr;
    QVBoxLayout *m_resultLayout = nullptr;
    QPointer<ImportResultCard> m_resultCard;
    // The result card is made again only for a new result.
    int m_resultGeneration = 0;
    int m_shownResultGeneration = -1;
    QWidget *m_errorSlot = nullptr;
    MobileErrorMessage *m_errorCard = nullptr;

    core::CoroutineScope m_fileLoad;
    core::CoroutineScope m_download;
    core::CoroutineScope m_import;
    core::CoroutineScope m_actions;
};

// The page of the route "/seller/product/import".
class ProductImportRoutePage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductImportRoutePage(ProductImportServices services, QWidget *parent = nullptr);
    ProductImportPage *page() const { return m_page; }

private:
    ProductImportPage *m_page;
};

} // namespace porlu::features::product_import
