/*
 * Turns a product JSON file into a working list that can be searched, edited, repriced and sent to
 * the shop in batches. The list, its lower-cased search texts and the original prices all go by
 * position, so they change together. refresh() pushes the page's fields into toolbar, cards and
 * drawer, while recomputeFilter() gives the table its rows; after a change to the list both run in
 * the same turn, since the table keeps a raw pointer to it. Long work runs as coroutines, and each
 * await in the page's coroutines goes through the guard of the scope that launched it.
 */
#include "features/product_import/presentation/workbench/product_import_pc_page.h"

#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/pc_helpers.h"
#include "features/product_import/domain/product_import_json.h"
#include "features/product_import/domain/template_storage.h"
#include "features/product_import/presentation/import_result_card.h"
#include "features/product_import/presentation/product_edit_dialog.h"
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"
#include "features/product_import/presentation/templates/template_editor_page.h"
#include "features/product_import/presentation/templates/template_question_dialog.h"
#include "features/product_import/presentation/templates/template_test_dialog.h"
#include "features/product_import/presentation/workbench/pc_dialogs.h"
#include "features/product_import/presentation/workbench/pc_file_loader.h"
#include "features/product_import/presentation/workbench/pc_import_views.h"
#include "features/product_import/presentation/workbench/pc_product_table.h"

#include "core/async/attempt.h"
#include "core/async/next_turn.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/services/version_check_service.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/responsive_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;

namespace {

const core::Logger &pcImportLog()
{
    return core::LoggerConfig::getLogger(QStringLiteral("ProductImportPC"));
}

// The button comes back without a parent, and the caller hands it to the app bar. The context
// widget is used only to look up colours.
core::PaintedToolButton *pcBarButton(const QString &icon, const QString &tooltip, const QString &accessible,
                                     const QString &name, QWidget *context)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *button = new core::PaintedToolButton;
    button->setObjectName(name);
    button->setIcon(core::kitIcon(icon, scheme.onSurface, 22));
    button->setIconSize(QSize(22, 22));
    button->setBox(QColor(), QColor(), -1);
    button->setHoverFill(core::withOpacity(scheme.onSurface, 0.08));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(accessible);
    return button;
}

// How long one turn of the window thread may spend on a new list's search texts.
constexpr qint64 kPcIndexSliceMs = 8;
// Between the template button and the window's right edge.
constexpr int kTemplateButtonEdgeGap = 12;

// Owns its batch by value, because the request runs on after the caller has returned. The API
// object is held by plain pointer and must outlive the import.
QCoro::Task<std::optional<QList<api::Product>>> pcCreateBatch(const api::ProductsApi *products,
                                                              QList<ProductCreateParam> batch)
{
    auto created = co_await products->batchCreateProducts(std::move(batch));
    co_return created;
}

} // namespace

// The general import-failed sentence is handed along as the text to fall back on.
QString ProductImportPCPage::importFailureText(const std::exception_ptr &error)
{
    return importFailureWords(error, l10n::catalogue().productImportFailed());
}

ProductImportPCPage::ProductImportPCPage(ProductImportPcServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_selectedConverter(kBuiltInConverterId)
{
    setObjectName(u"productImportPcPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order of the two pages is relied on elsewhere: index 0 is the notice for narrow windows
    // and index 1 the workbench.
    m_modes = new QStackedWidget(this);
    m_modes->addWidget(buildNarrowNotice());
    m_modes->addWidget(buildWorkbench());
    column->addWidget(m_modes);
    // Has to follow buildWorkbench(), which creates the toolbar, labels and stacks that refresh()
    // writes to. There is no list yet, so the table needs no rows.
    refresh();
    // Neither load holds up the page: the template list and the version label appear when their
    // coroutine calls refresh().
    m_templateLoad.launch(loadTemplates(), u"ProductImportPCPage.templates"_qs);
    m_actions.launch(loadVersionInfo(), u"ProductImportPCPage.version"_qs);
}

ProductImportPCPage::~ProductImportPCPage()
{
    // The drawer slides out after the page is gone: it must no longer reach the page.
    if (m_drawer) {
        // Replaces the callbacks set in refreshDrawer(), which capture this.
        m_drawer->setInputs(PcTemplateSelectorDrawer::Inputs());
        m_drawer->closeDrawer();
    }
}

// Fixed input for the template test dialog, so a template can be tried without loading a file. The
// two images differ in format to exercise both values.
Json ProductImportPCPage::templateTestSample()
{
    Json images = Json::array();
    images.push_back(Json{{"url", "https://placehold.co/600x600/png/image1.jpg"}, {"format", "product"}});
    images.push_back(Json{{"url", "https://placehold.co/600x600/png/image2.jpg"}, {"format", "product-webp"}});
    Json sample = Json::object();
    sample["name"] = "Sample product name";
    sample["englishName"] = "Sample Product Name";
    sample["description"] = "<p>This is a sample product description</p>";
    sample["basePrice"] = Json{{"value", 29.99}, {"currency", "USD"}};
    sample["images"] = images;
    sample["code"] = "SAMPLE-001";
    sample["brand"] = "Sample brand";
    return sample;
}

QWidget *ProductImportPCPage::buildNarrowNotice()
{
    const auto &l = l10n::catalogue();
    auto *notice = new QWidget;
    notice->setObjectName(u"pcDesktopOnlyNotice"_qs);
    auto *column = new QVBoxLayout(notice);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The lambda holds a guarded pointer, so pressing back after the router has been destroyed
    // does nothing.
    QPointer<core::AppRouter> router(m_services.router);
    core::AppBarOptions bar;
    bar.titles = l.sellerProductBulkImport();
    bar.canPop = true;
    bar.onBack = [router] {
        if (router)
            router->pop();
    };
    column->addWidget(core::AppBarBase::build(this, std::move(bar)));
    auto *panel = new core::FrontstageStatePanel(u"desktop_windows"_qs, l.productImportPcOnlyTitle(),
                                                 l.productImportPcOnlyDescription());
    panel->setObjectName(u"pcDesktopOnlyPanel"_qs);
    column->addWidget(new core::SellerStateBody(panel, core::kSellerNarrowStateWidth), 1);
    return notice;
}

// Builds the page's second mode and stores the widgets that refresh() later updates. Parts read
// their state from refresh(), so little is filled in here.
QWidget *ProductImportPCPage::buildWorkbench()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *workbench = new QWidget;
    workbench->setObjectName(u"pcWorkbench"_qs);
    auto *column = new QVBoxLayout(workbench);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPointer<core::AppRouter> router(m_services.router);
    core::PaintedToolButton *back =
        pcBarButton(core::kitBackIconName(), l.cartBackSemantics(), l.previousPage(), u"pcImportBackButton"_qs, this);
    connect(back, &QToolButton::clicked, this, [router] {
        if (router)
            router->pop();
    });
    m_version = core::makePlainLabel(QString(), core::UIText::bodySmall(this));
    m_version->setObjectName(u"pcImportVersionText"_qs);
    core::setTextColour(m_version, scheme.onSurfaceVariant);
    m_version->setContentsMargins(0, 0, 8, 0);
    // Stays hidden until loadVersionInfo() has produced a text; refresh() decides its visibility
    // from then on.
    m_version->hide();
    core::PaintedToolButton *ai = pcBarButton(u"auto_awesome"_qs, l.aiProductImportMcpOpenSetupTooltip(),
                                              l.aiProductImportMcpOpenSetupTooltip(), u"pcImportAiButton"_qs, this);
    connect(ai, &QToolButton::clicked, this, [router] {
        if (router)
            core::openRoute(*router, core::AiProductImportSetupRoute(), u"ProductImportPCPage.ai"_qs);
    });
    // The local pointer and m_templateButton are the same object; the local one keeps the derived
    // type that setBox() and setHoverFill() need.
    auto *templateButton = new core::PaintedToolButton;
    m_templateButton = templateButton;
    m_templateButton->setObjectName(u"pcImportTemplateButton"_qs);
    m_templateButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    templateButton->setBox(QColor(), scheme.outlineVariant, 8);
    templateButton->setHoverFill(core::withOpacity(scheme.onSurface, 0.08));
    m_templateButton->setMinimumHeight(36);
    m_templateButton->setCursor(Qt::PointingHandCursor);
    m_templateButton->setToolTip(core::plainToolTip(l.productImportOpenTemplateSelector()));
    m_templateButton->setAccessibleName(l.productImportOpenTemplateSelector());
    connect(m_templateButton, &QToolButton::clicked, this, [this] { openTemplateDrawer(); });
    // The outlined button keeps off the window's edge, as the icon buttons' own padding does.
    auto *templateHolder = new QWidget;
    templateHolder->setObjectName(u"pcImportTemplateButtonHolder"_qs);
    auto *templateRow = new QHBoxLayout(templateHolder);
    templateRow->setContentsMargins(4, 0, kTemplateButtonEdgeGap, 0);
    templateRow->addWidget(m_templateButton);
    QWidget *bar = core::AppBarBase::build(this, core::AppBarOptions{
                                                     .titles = l.productImportPcTitle(),
                                                     .leading = back,
                                                     .actions = {m_version, ai, templateHolder},
                                                 });
    bar->setObjectName(u"pcImportAppBar"_qs);
    column->addWidget(bar);

    PcImportToolbar::Actions toolbarActions;
    toolbarActions.selectFile = [this] { selectFile(); };
    // Lower-cased once here because the stored search texts are lower-cased too. Only the filter
    // is recomputed, so the toolbar is not given new inputs at each key press.
    toolbarActions.searchChanged = [this](const QString &text) {
        m_searchText = text.toLower();
        recomputeFilter();
    };
    // Unlike typing, clearing starts outside the text field, so refresh() is needed to pass the
    // empty text back to the toolbar.
    toolbarActions.clearSearch = [this] {
        m_searchText.clear();
        refresh();
        recomputeFilter();
    };
    // An empty optional means that no category is filtered out.
    toolbarActions.categoryChanged = [this](std::optional<api::ProductCategoryEnum> category) {
        m_categoryFilter = category;
        recomputeFilter();
    };
    toolbarActions.import = [this] { importProducts(); };
    m_toolbar = new PcImportToolbar(std::move(toolbarActions), this);
    column->addWidget(m_toolbar);

    // Index 0 is the empty state and index 1 the table, an order refresh() relies on when it picks
    // one by whether a list exists.
    m_content = new QStackedWidget(workbench);
    m_emptyState = new PcImportEmptyState([this] { selectFile(); }, [this] { showImportHelpDialog(this); }, this);
    m_content->addWidget(m_emptyState);
    PcProductTable::Actions tableActions;
    tableActions.preview = [this](const ProductCreateParam &product, int position) {
        showProductPreview(product, position);
    };
    tableActions.edit = [this](const ProductCreateParam &product, int position) { showProductEdit(product, position); };
    tableActions.remove = [this](int position) { deleteProduct(position); };
    m_table = new PcProductTable(std::move(tableActions), this);
    m_content->addWidget(m_table);
    column->addWidget(m_content, 1);

    // Lies below the stack and not inside it, so a result card can be shown with either the table
    // or the empty state.
    auto *resultHolder = new QWidget(workbench);
    m_resultSlot = new QVBoxLayout(resultHolder);
    m_resultSlot->setContentsMargins(16, 8, 16, 0);
    column->addWidget(resultHolder);
    return workbench;
}

bool ProductImportPCPage::showsDesktopOnlyNotice() const
{
    return m_modes->currentIndex() == 0;
}

// Switches between notice and workbench by the current width. Both stay alive, so a loaded list
// survives narrowing and widening the window.
void ProductImportPCPage::followWindowWidth()
{
    const int mode = core::ResponsiveHelper::isDesktop(this) ? 1 : 0;
    if (m_modes->currentIndex() != mode)
        m_modes->setCurrentIndex(mode);
}

void ProductImportPCPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWindowWidth();
}

void ProductImportPCPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWindowWidth();
}

// Three cases: the built-in converter shows a fixed name, a chosen template shows its own, and a
// converter id without a template shows the text for nothing selected.
void ProductImportPCPage::updateTemplateButton()
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    const bool builtIn = m_selectedConverter == kBuiltInConverterId;
    const QString name =
        builtIn ? u"Costco"_qs
                : (m_selectedTemplate ? m_selectedTemplate->name : l10n::catalogue().productImportNoTemplateSelected());
    m_templateButton->setIcon(core::kitIcon(builtIn ? u"store"_qs : u"auto_awesome"_qs, scheme.primary, 18));
    m_templateButton->setText(name + u" \u25BE"_qs);
}

// Makes the visible parts match the page's fields and can be called after any change to them. It
// does not touch the table's rows; that is left to recomputeFilter().
void ProductImportPCPage::refresh()
{
    followWindowWidth();
    updateTemplateButton();
    m_version->setVisible(m_versionText.has_value());
    if (m_versionText) {
        const QString text = l10n::catalogue().versionLabel(*m_versionText);
        m_version->setText(text);
        m_version->setToolTip(core::plainToolTip(text));
    }
    PcImportToolbar::Inputs inputs;
    inputs.loading = m_loading;
    inputs.importing = m_importing;
    inputs.fileName = m_fileName;
    inputs.searchText = m_searchText;
    inputs.categoryFilter = m_categoryFilter;
    // Without a list the count keeps its default, which is a different case from a loaded list
    // with no products in it.
    if (m_products)
        inputs.productCount = int(m_products->size());
    inputs.progress = m_progress;
    inputs.current = m_current;
    inputs.total = m_total;
    m_toolbar->setInputs(inputs);
    m_emptyState->setLoading(m_loading);
    m_content->setCurrentIndex(m_products ? 1 : 0);

    // The card is deleted immediately and rebuilt on each refresh. Its dismiss callback therefore
    // queues refresh(), as a direct call would destroy the card while its click is still being
    // handled.
    if (m_resultCard)
        delete m_resultCard.data();
    if (m_importResult) {
        auto *card = new ImportResultCard(*m_importResult, [this] {
            m_importResult.reset();
            // Not from inside the card's own click.
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
        });
        m_resultCard = card;
        m_resultSlot->addWidget(card);
    }
    refreshDrawer();
}

// The table receives the address of the list held in m_products, so this has to run again whenever
// that list is replaced, dropped or changes length. Without a list it passes null and no rows.
void ProductImportPCPage::recomputeFilter()
{
    Filtered shown = filtered();
    m_table->setProducts(m_products ? &*m_products : nullptr, std::move(shown.indices), std::move(shown.positions));
}

// A product must pass both tests: the search text occurs in its title or description, and its
// category matches. With titles "red mug" and "blue cup" and the search "mug", only index 0
// remains, provided the second description lacks the word.
ProductImportPCPage::Filtered ProductImportPCPage::filtered() const
{
    Filtered shown;
    if (!m_products)
        return shown;
    // Worked out once before the loop, since categories are compared by their wire text.
    const QString filterWire = m_categoryFilter ? m_categoryFilter->wireText() : QString();
    for (int i = 0; i < m_products->size(); ++i) {
        // The search lists are read with the product's index, so all three lists must have the
        // same length.
        if (!m_searchText.isEmpty() && !m_searchTitles.at(i).contains(m_searchText)
            && !m_searchDescriptions.at(i).contains(m_searchText))
            continue;
        if (m_categoryFilter && m_products->at(i).category.wireText() != filterWire)
            continue;
        shown.indices.append(i);
        // Each row is numbered and acted on at its own place, also among equal products.
        shown.positions.append(i);
    }
    return shown;
}

// Returns copies in list order. m_products is dereferenced only for indices that filtered() found,
// so an absent list yields an empty result.
QList<ProductCreateParam> ProductImportPCPage::getFilteredProducts() const
{
    QList<ProductCreateParam> products;
    for (const int index : filtered().indices)
        products.append(m_products->at(index));
    return products;
}

// The one place that replaces the list together with its search texts. It leaves m_products set
// even when given an empty list, so callers that want no list at all reset it afterwards.
void ProductImportPCPage::storeProducts(QList<ProductCreateParam> products, QStringList titles,
                                        QStringList descriptions)
{
    m_products = std::move(products);
    m_searchTitles = std::move(titles);
    m_searchDescriptions = std::move(descriptions);
}

// Forgets the file but keeps the search text, category filter and chosen converter. Original
// prices go too, as their keys are positions in the dropped list.
void ProductImportPCPage::clearWorkingList()
{
    storeProducts({}, {}, {});
    // Needed after storeProducts(), which leaves an empty but present list; refresh() would then
    // show the table instead of the empty state.
    m_products.reset();
    m_fileName.reset();
    m_originalPrices.clear();
    m_leftOut.clear();
}

// An open drawer is returned as it is. One that is already closing does not count, so a new drawer
// is opened beside it.
PcTemplateSelectorDrawer *ProductImportPCPage::openTemplateDrawer()
{
    if (m_drawer && !m_drawer->isClosing())
        return m_drawer;
    PcTemplateSelectorDrawer::Inputs inputs;
    m_drawer = PcTemplateSelectorDrawer::open(this, inputs);
    // The new drawer starts with empty inputs. Were the old key kept, refreshDrawer() could find
    // it unchanged, return early and leave the drawer blank.
    m_drawerShape.clear();
    refreshDrawer();
    return m_drawer;
}

// Exchange rate and profit margin are deliberately absent from the key, so typing them does not
// count as a change; their callbacks store the text, and the next rebuild passes it back in.
void ProductImportPCPage::refreshDrawer()
{
    if (!m_drawer || m_drawer->isClosing())
        return;
    // Built again only when what it lists changes: typing in its fields must not rebuild them.
    QStringList shape{m_selectedConverter, m_sourceCurrency, m_products && !m_products->isEmpty() ? u"1"_qs : u"0"_qs};
    for (const Template &value : std::as_const(m_templates))
        shape << value.id << value.name << value.description;
    // Joined with a control character so neighbouring fields cannot run together: "ab" and "c"
    // give another key than "a" and "bc".
    const QString key = shape.join(u'\x1f');
    if (key == m_drawerShape)
        return;
    m_drawerShape = key;
    PcTemplateSelectorDrawer::Inputs in;
    in.selectedConverter = m_selectedConverter;
    in.templates = m_templates;
    in.exchangeRate = m_exchangeRate;
    in.profitMargin = m_profitMargin;
    in.exchangeRateEdited = [this](const QString &text) { m_exchangeRate = text; };
    in.profitMarginEdited = [this](const QString &text) { m_profitMargin = text; };
    in.sourceCurrency = m_sourceCurrency;
    in.hasProducts = m_products && !m_products->isEmpty();
    in.useBuiltInConverter = [this] { useBuiltInConverter(); };
    in.useTemplate = [this](const Template &value) { useTemplate(value); };
    in.newTemplate = [this] { showTemplateEditor(); };
    in.edit = [this](const Template &value) { editTemplate(value); };
    in.test = [this](const Template &value) { testTemplate(value); };
    in.exportTemplate = [this](const Template &value) { exportTemplate(value); };
    in.remove = [this](const Template &value) { deleteTemplate(value); };
    in.convertToUsdt = [this] { convertToUSDT(); };
    m_drawer->setInputs(std::move(in));
}

// m_loading is set as soon as the coroutine begins and cleared at each of its ends, so a second
// click meanwhile is ignored.
void ProductImportPCPage::selectFile()
{
    if (m_loading)
        return;
    m_fileLoad.launch(runSelectFile(), u"ProductImportPCPage.selectFile"_qs);
}

// Drops the old list, lets the user pick a file, parses it, prepares search texts in slices and
// only then publishes the result to the page's fields.
QCoro::Task<> ProductImportPCPage::runSelectFile()
{
    m_loading = true;
    // The old list goes before the picker opens, so a failed or empty outcome leaves the page on
    // its empty state.
    storeProducts({}, {}, {});
    m_products.reset();
    m_originalPrices.clear();
    m_leftOut.clear();
    refresh();
    // Takes the table's pointer to the dropped list away before the first await gives control back
    // to the event loop.
    recomputeFilter();
    auto loaded = co_await m_fileLoad.guard(core::attempt(pickAndParseJsonFile(
        m_services.picker, this, m_sourceCurrency, l10n::catalogue(), m_selectedTemplate, m_selectedConverter)));
    if (!loaded) {
        pcImportLog().severe(u"File selection or parsing failed: "_qs + loaded.describeForLog());
        m_loading = false;
        m_products.reset();
        refresh();
        core::ErrorDisplayHelper::showErrorMessage(
            this, l10n::catalogue().productImportFileParseFailed(describeProductImportJsonError(loaded.failure())));
        co_return;
    }
    // No failure but no result either: the loading state ends without a message.
    if (!*loaded) {
        m_loading = false;
        refresh();
        co_return;
    }
    // The first star unwraps the attempt, the second the optional inside it. The reference points
    // into loaded, a local of this coroutine, and so stays valid across the awaits below.
    PcFileLoadResult &result = **loaded;
    if (!result.logs.isEmpty())
        showTemplateLogsDialog(this, result.logs);
    // A long list is prepared over turns of its own, so the window keeps painting.
    co_await m_fileLoad.guard(core::nextTurn());
    // Runs before the list is published, so the table and the import see products that already
    // carry the shipping settings.
    applyShippingSettingsToProducts(result.products, importShippingCompanies());
    const int count = int(result.products.size());
    // The search texts of a long list are made over several turns.
    QStringList titles;
    QStringList descriptions;
    titles.reserve(count);
    descriptions.reserve(count);
    QElapsedTimer slice;
    slice.start();
    for (const ProductCreateParam &product : std::as_const(result.products)) {
        titles.append(product.title.toLower());
        descriptions.append(product.description.toLower());
        // Once a turn has spent 8 ms here the rest waits for the next one: 20 ms of work is spread
        // over about three turns. The clock restarts after the wait, so time spent elsewhere is
        // not charged to the new slice.
        if (slice.elapsed() >= kPcIndexSliceMs) {
            co_await m_fileLoad.guard(core::nextTurn());
            slice.restart();
        }
    }
    // The new file's data reaches the page only from here on, when the search texts are complete
    // and match the products one to one.
    m_fileName = result.fileName;
    m_sourceCurrency = result.sourceCurrency;
    m_originalPrices = result.originalPrices;
    m_leftOut = std::move(result.leftOut);
    storeProducts(std::move(result.products), std::move(titles), std::move(descriptions));
    co_await m_fileLoad.guard(core::nextTurn());
    m_loading = false;
    pcImportLog().info(u"Successfully parsed %1 products"_qs.arg(count));
    refresh();
    // Until this call the table has no rows and a null list, although m_products is already
    // filled.
    recomputeFilter();
    // m_leftOut is kept after the warning, because runImport() adds these entries to its result.
    if (!m_leftOut.isEmpty())
        core::AppToast::warning(this, l10n::catalogue().productImportEntriesLeftOut(m_leftOut.size()));
}

void ProductImportPCPage::importProducts()
{
    if (!m_products || m_products->isEmpty() || m_importing)
        return;
    // The coroutine gets its own copy of the list, so edits or deletions made during the import do
    // not change what is sent.
    m_import.launch(runImport(*m_products), u"ProductImportPCPage.import"_qs);
}

// Sends the list in batches and reports through the page's progress fields. The creator captures
// just the API pointer, and the progress callback checks that the page still exists.
QCoro::Task<> ProductImportPCPage::runImport(QList<ProductCreateParam> list)
{
    // Set before the first await, so importProducts() refuses a second start while this one runs.
    m_importing = true;
    m_progress = 0;
    m_current = 0;
    m_total = int(list.size());
    refresh();
    const api::ProductsApi *products = m_services.products;
    QPointer<ProductImportPCPage> self(this);
    ProductBatchCreator create = [products](QList<ProductCreateParam> batch) {
        return pcCreateBatch(products, std::move(batch));
    };
    // Named before the await: g++ 12 may destroy a temporary made inside a co_await twice.
    auto progress = [self](int handedOver, int total) {
        if (!self)
            return;
        self->m_current = handedOver;
        // For 50 of 200 products handed over this is 0.25; a total of zero gives 0 instead of
        // dividing by it.
        self->m_progress = total > 0 ? double(handedOver) / total : 0;
        self->refresh();
    };
    auto outcome = co_await m_import.guard(
        core::attempt(batchImportProducts(std::move(list), std::move(create), std::move(progress))));
    // Cleared ahead of the failure check, so the page can import again whichever way the run
    // ended.
    m_importing = false;
    if (!outcome) {
        pcImportLog().severe(u"Import failed: "_qs + outcome.describeForLog());
        refresh();
        core::ErrorDisplayHelper::showErrorMessage(this, importFailureText(outcome.failure()));
        co_return;
    }
    m_progress = 0;
    m_current = 0;
    m_total = 0;
    // Adds the entries left out when the file was read, and the failure count tested below is
    // taken from this combined result.
    m_importResult = withEntriesLeftOut(*outcome, m_leftOut);
    refresh();
    const auto &l = l10n::catalogue();
    if (m_importResult->failedCount > 0)
        core::AppToast::warning(
            this, l.productImportPartialResult(m_importResult->successCount, m_importResult->failedCount));
    else
        core::AppToast::success(this, l.productImportSuccessCount(m_importResult->successCount));
}

// Reprices the list in place from the texts typed in the drawer. A returned text is the reason for
// refusing: it is shown and nothing is refreshed. No text means the conversion went through.
void ProductImportPCPage::convertToUSDT()
{
    if (!m_products || m_products->isEmpty())
        return;
    if (const std::optional<QString> refused =
            convertProductsToUSDT(*m_products, m_exchangeRate, m_originalPrices, m_profitMargin)) {
        core::AppToast::error(this, *refused);
        return;
    }
    refresh();
    recomputeFilter();
    core::AppToast::success(this, l10n::catalogue().productImportConvertedToUsdt(m_products->size()));
}

// Removes one product by its position in the whole list, whatever the filter shows, and closes the
// gap in everything stored by position.
void ProductImportPCPage::deleteProduct(int position)
{
    if (!m_products || position < 0 || position >= m_products->size())
        return;
    m_products->removeAt(position);
    m_searchTitles.removeAt(position);
    m_searchDescriptions.removeAt(position);
    // Keys above the removed position move down by one and its own entry is dropped: deleting 2
    // turns keys 1, 2 and 5 into 1 and 4. Without this, prices would belong to the wrong products.
    OriginalPrices moved;
    for (auto it = m_originalPrices.cbegin(); it != m_originalPrices.cend(); ++it) {
        if (it.key() < position)
            moved.insert(it.key(), it.value());
        else if (it.key() > position)
            moved.insert(it.key() - 1, it.value());
    }
    m_originalPrices = moved;
    refresh();
    recomputeFilter();
}

// Opens the edit dialog for one product. The dialog can outlast the page or the list, so its save
// callback checks both before it writes the product back.
void ProductImportPCPage::showProductEdit(const ProductCreateParam &product, int position)
{
    QPointer<ProductImportPCPage> self(this);
    showProductEditDialog(
        this, m_exchangeRate, m_profitMargin, buildPcImagePreviewBuilder(this), position,
        [self](int at, const ProductCreateParam &saved, std::optional<OriginalPriceInfo> price) {
            if (!self)
                return;
            if (price)
                self->m_originalPrices.insert(at, *price);
            if (self->m_products && at >= 0 && at < self->m_products->size()) {
                (*self->m_products)[at] = saved;
                // The search texts are renewed with the product; otherwise the filter would go on
                // matching the old title and description. An edited product may drop out of the
                // current filter at once.
                self->m_searchTitles[at] = saved.title.toLower();
                self->m_searchDescriptions[at] = saved.description.toLower();
                self->refresh();
                self->recomputeFilter();
            }
        },
        m_originalPrices, product);
}

// The preview can lead on to editing: its callback passes the shown product and position to
// showProductEdit(). The view factory is optional, and null is passed when it is not set.
void ProductImportPCPage::showProductPreview(const ProductCreateParam &product, int position)
{
    QPointer<ProductImportPCPage> self(this);
    core::IProductDetailViews *views = m_services.productViews ? m_services.productViews() : nullptr;
    m_actions.launch(showPcProductPreview(
                         this, views, m_exchangeRate, position,
                         [self](ProductCreateParam shown, int at) {
                             if (self)
                                 self->showProductEdit(shown, at);
                         },
                         m_originalPrices, product),
                     u"ProductImportPCPage.preview"_qs);
}

// The list was parsed with the converter chosen before, so switching discards it and the file has
// to be selected again.
void ProductImportPCPage::useBuiltInConverter()
{
    m_selectedConverter = kBuiltInConverterId;
    m_selectedTemplate.reset();
    clearWorkingList();
    refresh();
    recomputeFilter();
}

void ProductImportPCPage::useTemplate(const Template &value)
{
    // Both fields are copied from value before refresh(), which may replace the inputs of the
    // drawer the call came from.
    m_selectedConverter = value.id;
    m_selectedTemplate = value;
    clearWorkingList();
    refresh();
    recomputeFilter();
}

// Without a store there is nothing to load. A failure is only logged and leaves the previous
// template list in place.
QCoro::Task<> ProductImportPCPage::loadTemplates()
{
    if (!m_services.store)
        co_return;
    auto loaded = co_await m_templateLoad.guard(core::attempt(TemplateStorage(*m_services.store).loadAllTemplates()));
    if (!loaded) {
        pcImportLog().warning(u"Failed to load template list: "_qs + loaded.describeForLog());
        co_return;
    }
    m_templates = *loaded;
    refresh();
}

void ProductImportPCPage::showTemplateEditor()
{
    m_actions.launch(runTemplateEditor(std::nullopt), u"ProductImportPCPage.newTemplate"_qs);
}

void ProductImportPCPage::editTemplate(const Template &value)
{
    m_actions.launch(runTemplateEditor(value), u"ProductImportPCPage.editTemplate"_qs);
}

// Serves both creating and editing; an empty argument means a new template. After a save it
// reloads the stored list and brings the selection up to date.
QCoro::Task<> ProductImportPCPage::runTemplateEditor(std::optional<Template> editing)
{
    if (!m_services.router || !m_services.store)
        co_return;
    const bool creating = !editing.has_value();
    // Read before editing is moved into the editor, because the id is still needed after the await
    // to tell whether the edited template is the selected one.
    const QString editedId = editing ? editing->id : QString();
    if (m_drawer)
        m_drawer->closeDrawer();
    auto saved = co_await m_actions.guard(
        core::attempt(TemplateEditorPage::open(*m_services.router, *m_services.store, std::move(editing))));
    if (!saved) {
        core::ErrorDisplayHelper::showError(this, saved.failure());
        co_return;
    }
    // The editor ended without a saved template, so list and selection stay as they are.
    if (!*saved)
        co_return;
    const Template result = **saved;
    const auto &l = l10n::catalogue();
    core::AppToast::success(this, creating ? l.productImportTemplateSaved(result.name)
                                           : l.productImportTemplateUpdated(result.name));
    auto loaded = co_await m_actions.guard(core::attempt(TemplateStorage(*m_services.store).loadAllTemplates()));
    if (loaded)
        m_templates = *loaded;
    else
        pcImportLog().warning(u"Failed to load template list: "_qs + loaded.describeForLog());
    // Prefers the template as it was read back from storage. If the reload failed or lacks the id,
    // the callers fall back on the result the editor returned.
    const auto firstWithId = [this](const QString &id) -> std::optional<Template> {
        for (const Template &candidate : std::as_const(m_templates)) {
            if (candidate.id == id)
                return candidate;
        }
        return std::nullopt;
    };
    // A new template becomes the selected one straight away. An edited one only replaces the
    // selected copy if it was in use; otherwise the selection is left alone.
    if (creating) {
        m_selectedConverter = result.id;
        m_selectedTemplate = firstWithId(result.id).value_or(result);
    } else if (m_selectedConverter == editedId) {
        m_selectedTemplate = firstWithId(result.id).value_or(result);
    }
    refresh();
}

void ProductImportPCPage::testTemplate(const Template &value)
{
    TemplateTestDialog::open(this, value, templateTestSample(), m_exchangeRate, m_profitMargin);
}

void ProductImportPCPage::exportTemplate(const Template &value)
{
    m_actions.launch(runExportTemplate(value), u"ProductImportPCPage.exportTemplate"_qs);
}

// Exports by id, so the text comes from storage and not from the copy passed in, and ends up on
// the clipboard rather than in a file.
QCoro::Task<> ProductImportPCPage::runExportTemplate(Template value)
{
    if (!m_services.store)
        co_return;
    auto text = co_await m_actions.guard(core::attempt(TemplateStorage(*m_services.store).exportTemplate(value.id)));
    const auto &l = l10n::catalogue();
    if (!text) {
        pcImportLog().severe(u"Template export failed: "_qs + text.describeForLog());
        core::ErrorDisplayHelper::showError(this, text.failure(), l.productImportTemplateExportFailed());
        co_return;
    }
    QGuiApplication::clipboard()->setText(*text);
    core::AppToast::success(this, l.productImportTemplateExported());
}

void ProductImportPCPage::deleteTemplate(const Template &value)
{
    m_actions.launch(runDeleteTemplate(value), u"ProductImportPCPage.deleteTemplate"_qs);
}

// Holds its own copy of the template, as the question stays open after the caller's reference may
// have gone. Nothing is removed until the user confirms.
QCoro::Task<> ProductImportPCPage::runDeleteTemplate(Template value)
{
    if (!m_services.store)
        co_return;
    const auto &l = l10n::catalogue();
    TemplateQuestion question;
    question.objectName = u"pcDeleteTemplateDialog"_qs;
    question.title = l.productImportConfirmDeleteTemplateTitle();
    question.message = l.productImportConfirmDeleteTemplateMessage(value.name);
    question.confirmText = l.delete_();
    question.cancelAccessibleName = l.productImportCancelDeleteTemplate();
    question.confirmAccessibleName = l.productImportConfirmDeleteTemplate(value.name);
    question.confirmInErrorColour = true;
    const bool confirmed = co_await m_actions.guard(askTemplateQuestion(this, question));
    if (!confirmed)
        co_return;
    auto removed = co_await m_actions.guard(core::attempt(TemplateStorage(*m_services.store).deleteTemplate(value.id)));
    if (!removed) {
        pcImportLog().severe(u"Template delete failed: "_qs + removed.describeForLog());
        core::ErrorDisplayHelper::showError(this, removed.failure(), l.productImportTemplateDeleteFailed());
        co_return;
    }
    core::AppToast::success(this, l.productImportTemplateDeleted(value.name));
    // A deleted template cannot remain the converter, so the selection returns to the built-in
    // one. This comes before refresh(), which writes the name on the template button.
    if (m_selectedConverter == value.id) {
        m_selectedConverter = kBuiltInConverterId;
        m_selectedTemplate.reset();
    }
    refresh();
    // m_templates still contains the deleted entry at this point; the reload replaces it and
    // refreshes the drawer again.
    m_templateLoad.launch(loadTemplates(), u"ProductImportPCPage.templates"_qs);
}

// Success is judged by isInitialized() after the await, not by a return value. If it fails, the
// label simply stays hidden.
QCoro::Task<> ProductImportPCPage::loadVersionInfo()
{
    core::AppVersionService &version = core::AppVersionService::instance();
    co_await m_actions.guard(version.initialize());
    if (!version.isInitialized()) {
        pcImportLog().warning(u"Failed to load app version: "_qs + u"not initialised"_qs);
        co_return;
    }
    // Joins version and build number with a plus sign, so v1.4.0 with build 57 reads v1.4.0+57.
    m_versionText = version.getVersionWithPrefix() + u'+' + version.getBuildNumber();
    refresh();
}

// A thin wrapper for the router that hands the services on and lets the page fill it without
// margins.
ProductImportPCRoutePage::ProductImportPCRoutePage(ProductImportPcServices services, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productImportPcRoutePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_page = new ProductImportPCPage(std::move(services), this);
    column->addWidget(m_page);
}

} // namespace porlu::features::product_import

#include "moc_product_import_pc_page.cpp"
