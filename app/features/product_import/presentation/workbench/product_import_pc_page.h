#pragma once

#include "features/product_import/domain/import_helpers.h"
#include "features/product_import/domain/template.h"
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"
#include "features/product_import/services/batch_import.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/json_fwd.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {
class AppRouter;
class IKeyValueStore;
class IProductDetailViews;
} // namespace porlu::core

namespace porlu::features::product_import {

class IProductFilePicker;
class PcImportEmptyState;
class PcImportToolbar;
class PcProductTable;

struct ProductImportPcServices {
    const api::ProductsApi *products = nullptr;
    core::IKeyValueStore *store = nullptr;
    IProductFilePicker *picker = nullptr;
    core::AppRouter *router = nullptr;
    // The product page's views for the preview (the product area's); may give null.
    std::function<core::IProductDetailViews *()> productViews;
};

// The seller's import workbench on a wide window: pick a product file, convert it with the built-in
// converter or a saved template, review, edit, delete and reprice the products, and create them in
// batches. Below the desktop width it shows only a notice, keeping its state.
class ProductImportPCPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductImportPCPage(ProductImportPcServices services, QWidget *parent = nullptr);
    ~ProductImportPCPage() override;

    // The sample entry the template test runs on.
    static api::Json templateTestSample();
    // The toast of an import that failed as a whole: the server's details or message, else "Import failed"
    // in the program's language.
    static QString importFailureText(const std::exception_ptr &error);

    // What the page holds (tests and the journey read it).
    const std::optional<QList<api::ProductCreateParam>> &products() const { return m_products; }
    const OriginalPrices &originalPrices() const { return m_originalPrices; }
    const std::optional<ProductImportResult> &importResult() const { return m_importResult; }
    // The entries of the file left out because their price cannot be read; the import counts them as failed.
    const QList<FailedProduct> &leftOutEntries() const { return m_leftOut; }
    const QString &selectedConverter() const { return m_selectedConverter; }
    const std::optional<Template> &selectedTemplate() const { return m_selectedTemplate; }
    const QList<Template> &templates() const { return m_templates; }
    const QString &sourceCurrency() const { return m_sourceCurrency; }
    const std::optional<QString> &versionText() const { return m_versionText; }
    bool isLoading() const { return m_loading; }
    bool isImporting() const { return m_importing; }
    bool showsDesktopOnlyNotice() const;
    QString exchangeRateText() const { return m_exchangeRate; }
    QString profitMarginText() const { return m_profitMargin; }
    void setExchangeRateText(const QString &text) { m_exchangeRate = text; }
    void setProfitMarginText(const QString &text) { m_profitMargin = text; }

    // The filtered products and their places in the whole list.
    QList<api::ProductCreateParam> getFilteredProducts() const;

    PcImportToolbar *toolbar() const { return m_toolbar; }
    PcProductTable *table() const { return m_table; }
    PcTemplateSelectorDrawer *drawer() const { return m_drawer; }
    PcTemplateSelectorDrawer *openTemplateDrawer();

    // The page's actions, as its buttons run them.
    void selectFile();
    void importProducts();
    void convertToUSDT();
    void deleteProduct(int position);
    void showProductEdit(const api::ProductCreateParam &product, int position);
    void showProductPreview(const api::ProductCreateParam &product, int position);
    void useBuiltInConverter();
    void useTemplate(const Template &value);
    void showTemplateEditor();
    void editTemplate(const Template &value);
    void testTemplate(const Template &value);
    void exportTemplate(const Template &value);
    void deleteTemplate(const Template &value);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildNarrowNotice();
    QWidget *buildWorkbench();
    void followWindowWidth();
    void refresh();
    void refreshDrawer();
    void updateTemplateButton();
    void clearWorkingList();
    // A new working list with its search texts (titles and descriptions in lower case, in list order).
    void storeProducts(QList<api::ProductCreateParam> products, QStringList titles, QStringList descriptions);
    void recomputeFilter();
    struct Filtered {
        QList<int> indices;
        QList<int> positions;
    };
    Filtered filtered() const;

    QCoro::Task<> runSelectFile();
    QCoro::Task<> runImport(QList<api::ProductCreateParam> list);
    QCoro::Task<> loadTemplates();
    QCoro::Task<> runTemplateEditor(std::optional<Template> editing);
    QCoro::Task<> runExportTemplate(Template value);
    QCoro::Task<> runDeleteTemplate(Template value);
    QCoro::Task<> loadVersionInfo();

    ProductImportPcServices m_services;
    bool m_loading = false;
    bool m_importing = false;
    std::optional<QString> m_fileName;
    std::optional<QList<api::ProductCreateParam>> m_products;
    // For each product, its title and description in lower case for the search.
    QStringList m_searchTitles;
    QStringList m_searchDescriptions;
    std::optional<ProductImportResult> m_importResult;
    QList<FailedProduct> m_leftOut;
    double m_progress = 0;
    int m_current = 0;
    int m_total = 0;
    QString m_selectedConverter;
    QList<Template> m_templates;
    std::optional<Template> m_selectedTemplate;
    QString m_exchangeRate = QStringLiteral("31.0");
    QString m_profitMargin = QStringLiteral("0.0");
    OriginalPrices m_originalPrices;
    QString m_sourceCurrency = QStringLiteral("TWD");
    QString m_searchText;
    std::optional<api::ProductCategoryEnum> m_categoryFilter;
    std::optional<QString> m_versionText;

    QStackedWidget *m_modes = nullptr;
    QLabel *m_version = nullptr;
    QToolButton *m_templateButton = nullptr;
    PcImportToolbar *m_toolbar = nullptr;
    QStackedWidget *m_content = nullptr;
    PcImportEmptyState *m_emptyState = nullptr;
    PcProductTable *m_table = nullptr;
    QVBoxLayout *m_resultSlot = nullptr;
    QPointer<QWidget> m_resultCard;
    QPointer<PcTemplateSelectorDrawer> m_drawer;
    QString m_drawerShape;

    core::CoroutineScope m_fileLoad;
    core::CoroutineScope m_import;
    core::CoroutineScope m_templateLoad;
    core::CoroutineScope m_actions;
};

// The page of the route "/seller/product/import-pc".
class ProductImportPCRoutePage : public QWidget
{
    Q_OBJECT

public:
    explicit ProductImportPCRoutePage(ProductImportPcServices services, QWidget *parent = nullptr);
    ProductImportPCPage *page() const { return m_page; }

private:
    ProductImportPCPage *m_page;
};

} // namespace porlu::features::product_import
