/*
 * Shows administrators a searchable list of products with figures, a sortable table and cards, and
 * lets them inspect, edit, delete or change the status of one product at a time. The query bar
 * writes its choices into filter members; loadData turns them into a search request and replaces
 * m_products with the page it gets back. Cards, figures and sorted rows are all derived from that
 * list. Row actions run as coroutines started through m_actions, while list loads go through
 * m_load. A successful change is not patched into the row: the list is loaded again with the
 * current filters.
 */
#include "features/admin/commerce/admin_product_management_page.h"

#include "features/admin/commerce/admin_product_form.h"
#include "features/admin/commerce/update_confirmation_dialog.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/api/admin_products_api.h"
#include "porlu/api/api/products_api.h"

#include "localizations_scope.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::Product;
using api::ProductStatusEnum;

namespace {

// Ties a column index to the field name used for sorting. The indices must follow the label order
// in columns(), and each name needs a branch in productValue(). The actions column, index 5, has
// no entry because it cannot be sorted.
const SortHelper::ColumnFields &productColumnFields()
{
    // Static because the function returns a reference, which must outlive the call.
    static const SortHelper::ColumnFields fields{
        {0, u"title"_qs}, {1, u"price"_qs}, {2, u"seller"_qs}, {3, u"status"_qs}, {4, u"inventory"_qs},
    };
    return fields;
}

// Stock and sales joined by a slash: 12 in stock with 3 sold reads "12/3". The table, the card and
// productValue() share it, so they agree on the text.
QString inventoryText(const Product &product)
{
    return QString::number(product.stock) + u'/' + QString::number(product.salesCount);
}

// Judges the theme by the window colour the palette really uses. Lightness runs from 0 to 255, so
// a window of #121212, lightness 18, counts as dark and a white one, 255, does not.
bool isDarkTheme(const QWidget *widget)
{
    return widget->palette().color(QPalette::Window).lightness() < 128;
}

// The button shows only an icon, so the label is passed on as its accessible name. The icon is
// tinted from the parent's scheme once, when the button is made.
QToolButton *productRowButton(const QString &icon, const QString &tooltip, const QString &label,
                              const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(core::kitIcon(icon, core::kitScheme(parent).onSurface, 20));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Radio entries that close the dialog with the chosen status; none when dismissed.
QCoro::Task<std::optional<ProductStatusEnum>> askProductStatus(QWidget *context, ProductStatusEnum current)
{
    const auto &l = l10n::catalogue();
    // The dialog deletes itself on closing, so nothing after the await may touch it.
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"productStatusDialog"_qs);
    dialog->setMinimumWidth(280);
    dialog->setWindowTitle(l.changeProductStatus());
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(core::makePlainLabel(l.changeProductStatus(), core::UIText::headingSmall(dialog), dialog));
    // Shared ownership keeps the choice alive after the dialog is gone: the click handlers write
    // it, and the coroutine reads it at the end. It stays empty when the dialog is dismissed.
    auto chosen = std::make_shared<std::optional<ProductStatusEnum>>();
    for (const auto &[status, label] : ProductStatusConfig::statusLabels()) {
        auto *entry = new QRadioButton(label, dialog);
        entry->setObjectName(u"productStatusChoice_"_qs + status.wireText());
        // Preselecting does not close the dialog, because setChecked() does not emit clicked.
        // Clicking the preselected entry does, and returns the current status, which
        // runStatusChange() then ignores.
        entry->setChecked(status == current);
        column->addWidget(entry);
        // A plain copy, since lambdas could not capture a structured binding before C++20.
        const ProductStatusEnum value = status;
        QObject::connect(entry, &QRadioButton::clicked, dialog, [dialog, chosen, value] {
            *chosen = value;
            dialog->accept();
        });
    }
    core::Completer<bool> closed;
    // Two ways to end the wait: finished covers an ordinary close, destroyed covers a dialog torn
    // down with its parent, which would otherwise leave the coroutine suspended. An ordinary close
    // triggers both in turn. The completed value is not read; only the choice counts.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) mutable { closed.complete(true); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once and runs no nested event loop, unlike exec(); the await below does
    // the waiting.
    dialog->open();
    co_await closed.value();
    co_return *chosen;
}

} // namespace

// Works on the wire code instead of the enum, so a code outside the four known ones still gets a
// usable look. QColor built from an RGB number ignores the alpha byte, so these six-digit values
// are opaque.
StatusConfig StatusConfig::getStatusConfig(const QString &statusCode)
{
    const QString label = ProductStatusConfig::getStatusText(statusCode);
    if (statusCode == u"ON_SALE")
        return {u"check_circle_outline"_qs, QColor(0xE8F5E9), QColor(0x81C784), QColor(0x2E7D32), label};
    if (statusCode == u"OFF_SALE")
        return {u"pause_circle_outline"_qs, QColor(0xFFF3E0), QColor(0xFFB74D), QColor(0xE65100), label};
    if (statusCode == u"PENDING_REVIEW")
        return {u"hourglass_empty"_qs, QColor(0xE3F2FD), QColor(0x64B5F6), QColor(0x0277BD), label};
    if (statusCode == u"DELETED")
        return {u"delete_outline"_qs, QColor(0xEFEBE9), QColor(0xA1887F), QColor(0x3E2723), label};
    // Any other code gets neutral greys and a question mark, with its text taken straight from the
    // catalogue.
    return {u"help_outline"_qs, QColor(0xF5F5F5), QColor(0x9E9E9E), QColor(0x424242),
            l10n::catalogue().transactionUnknown()};
}

// The look is settled once from the code given here. A changed status needs a new chip, which the
// rows get when the list is rebuilt.
ProductStatusChip::ProductStatusChip(const QString &statusCode, QWidget *parent)
    : QWidget(parent)
    , m_config(StatusConfig::getStatusConfig(statusCode))
{
    setObjectName(u"productStatusChip"_qs);
    // Maximum makes the size hint the upper limit, so the chip hugs its text and does not stretch
    // across a wide cell.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    row->addWidget(new core::IconLabel(m_config.icon, 16, m_config.foreground, this));
    core::TextStyleSpec style = core::UIText::bodySmall(this);
    style.size = 12;
    style.weight = 600;
    style.colour = m_config.foreground;
    QLabel *label = core::makePlainLabel(m_config.label, style, this);
    label->setObjectName(u"productStatusChipLabel"_qs);
    row->addWidget(label);
}

void ProductStatusChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The outline is drawn centred on the path, so the path is pulled in by half the 1.5 pen
    // width. On a chip 100 wide it runs from 0.75 to 99.25 and the stroke fills 0 to 100 without
    // being clipped. Where the path is lower than 32, Qt caps the radius at half the height, which
    // gives fully round ends.
    path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
    painter.fillPath(path, m_config.background);
    painter.setPen(QPen(m_config.border, 1.5));
    painter.drawPath(path);
}

// Places the chip beside a small edit button. The widget changes nothing itself; it hands its
// product to the callback, and the page decides what happens.
ProductStatusWithEdit::ProductStatusWithEdit(const Product &product, std::function<void(const Product &)> onEdit,
                                             QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new ProductStatusChip(product.status.wireText(), this));
    const QString tooltip = l10n::catalogue().adminProductChangeStatusTooltip();
    QToolButton *edit =
        productRowButton(u"edit"_qs, tooltip, tooltip, u"productStatusEditButton_%1"_qs.arg(product.id), this);
    edit->setIconSize(QSize(18, 18));
    row->addWidget(edit);
    row->addStretch(1);
    // The product is captured by value, because the list it came from may be replaced while this
    // row still exists. An empty callback is allowed and makes the click do nothing.
    QObject::connect(edit, &QToolButton::clicked, this, [onEdit = std::move(onEdit), product] {
        if (onEdit)
            onEdit(product);
    });
}

// Only the day is shown: a value of 5 March 2024, 14:20 becomes "2024-03-05", and a missing value
// becomes a dash.
QString ProductCard::formatDate(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    return value->date().toString(u"yyyy-MM-dd"_qs);
}

// Lays out one product as a header of image, title, price and status chip, above a two-column grid
// of facts. It is a snapshot of the product passed in and has no actions of its own.
ProductCard::ProductCard(const Product &product, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"adminProductCard_%1"_qs.arg(product.id));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    // Only the first picture is used. The emptiness check must come before first(), which is
    // invalid on an empty list.
    const std::optional<QString> image =
        product.imageUrls.isEmpty() ? std::nullopt : std::optional<QString>(product.imageUrls.items().first());
    top->addWidget(new core::ProductThumbnailImage(image, 60, u"image"_qs, this));
    auto *titles = new QVBoxLayout;
    QLabel *title = core::makePlainLabel(product.title, core::UIText::headingSmall(this), this);
    title->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(core::makePlainLabel(formatAdminProductPrice(product), core::UIText::bodyMedium(this), this));
    top->addLayout(titles, 1);
    top->addWidget(new ProductStatusChip(product.status.wireText(), this), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(16);
    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(8);
    facts->setVerticalSpacing(8);
    core::TextStyleSpec labelStyle = core::UIText::bodyMedium(this);
    QColor muted = core::kitScheme(this).onSurfaceVariant;
    // 179 of 255 is about 70 percent opacity, which sets the labels back from their values.
    muted.setAlpha(179);
    labelStyle.colour = muted;
    const QList<std::pair<QString, QString>> rows{
        {l.category(), ProductStatusConfig::getCategoryText(product.category.wireText())},
        {l.adminProductColumnSeller(), QString::number(product.sellerId)},
        {l.adminProductColumnInventorySales(), inventoryText(product)},
        {l.createdAt(), formatDate(product.createdAt)},
        {l.lastUpdated(), formatDate(product.updatedAt)},
        {l.description(), product.description},
    };
    int at = 0;
    // Each pair takes one grid row. The label column is fixed at 80 and wraps; the value column
    // takes the remaining width through the stretch set below, so long descriptions wrap too.
    for (const auto &[label, value] : rows) {
        QLabel *name = core::makePlainLabel(label, labelStyle, this);
        name->setFixedWidth(80);
        name->setWordWrap(true);
        QLabel *shown = core::makePlainLabel(value, core::UIText::bodyMedium(this), this);
        shown->setWordWrap(true);
        facts->addWidget(name, at, 0, Qt::AlignTop);
        facts->addWidget(shown, at, 1);
        ++at;
    }
    facts->setColumnStretch(1, 1);
    column->addLayout(facts);
}

// The state parameter is moved into the base class first, so m_load must take it from
// sharedPageState() and not from the emptied parameter. m_stats reads the clock out of m_services,
// which therefore has to be declared ahead of it, as members are initialised in declaration order.
AdminProductManagementPage::AdminProductManagementPage(AdminProductPageServices services, QWidget *parent,
                                                       std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<Product>(parent, std::move(state))
    , m_services(std::move(services))
    , m_stats(m_services.clock)
    , m_load(this, sharedPageState(), l10n::catalogue().adminProductListLoadFailed(QString()))
{
    setObjectName(u"adminProductManagementPage"_qs);
    // Every carrier key gets its tick and its fee field once, here. Each edit reuses and refills
    // them, so later code can rely on both maps holding the same keys.
    for (const QString &key : adminCarrierKeys()) {
        m_carrierFlags.insert(key, false);
        m_carrierFees.insert(key, std::make_shared<FormTextController>());
    }
}

AdminProductManagementPage::~AdminProductManagementPage() = default;

QString AdminProductManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageProducts();
}

// Counts both figures in one pass over m_products and keeps them, so asking for the second costs
// no further pass. The kept values hold until m_stats is cleared, which must happen whenever
// m_products changes.
std::optional<qint64> AdminProductManagementPage::calculateStats(StatType type)
{
    const QString key = type == StatType::newProducts ? u"newProducts"_qs : u"onSaleProducts"_qs;
    if (const std::optional<qint64> kept = m_stats.count(key))
        return kept;
    // The injected clock wins when there is one, so "today" can be controlled from outside;
    // otherwise the system time is used.
    const QDateTime now = m_services.clock ? m_services.clock() : QDateTime::currentDateTime();
    const QDate today = now.toLocalTime().date();
    qint64 newToday = 0;
    qint64 onSale = 0;
    for (const Product &product : std::as_const(m_products)) {
        if (product.status == ProductStatusEnum::ON_SALE)
            ++onSale;
        // A product without a creation date is not counted as new.
        if (product.createdAt && product.createdAt->date() == today)
            ++newToday;
    }
    // Both counts are stored whichever was asked for. With three products, two on sale and one
    // created today, this keeps newProducts 1 and onSaleProducts 2.
    m_stats.store({{u"newProducts"_qs, newToday}, {u"onSaleProducts"_qs, onSale}});
    return type == StatType::newProducts ? newToday : onSale;
}

// Creates the cards without a figure and keeps pointers to them, so that later loads can update
// the numbers in place.
QList<QWidget *> AdminProductManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = isDarkTheme(this);
    using Style = AdminStatCard::Style;
    m_totalCard = new AdminStatCard(Style::compact, u"inventory"_qs, l.totalProducts(), QString(), QColor(0x2196F3),
                                    dark, parent);
    m_totalCard->setObjectName(u"adminProductTotalCard"_qs);
    m_newCard = new AdminStatCard(Style::compact, u"add_shopping_cart"_qs, l.adminProductTodayNew(), QString(),
                                  QColor(0x4CAF50), dark, parent);
    m_newCard->setObjectName(u"adminProductNewTodayCard"_qs);
    m_onSaleCard = new AdminStatCard(Style::compact, u"shopping_cart"_qs, l.adminProductStatsOnSale(), QString(),
                                     QColor(0xFF9800), dark, parent);
    m_onSaleCard->setObjectName(u"adminProductOnSaleCard"_qs);
    // Never squeezed to their icons: wide enough for a title and a figure, narrow enough for two in a phone's grid.
    for (AdminStatCard *card : {m_totalCard.data(), m_newCard.data(), m_onSaleCard.data()})
        card->setMinimumWidth(160);
    // Fills in what is already loaded, so cards built after a load do not wait for the next one.
    refreshCards();
    return {m_totalCard, m_newCard, m_onSaleCard};
}

// Each card is checked first, because a load can finish while the cards do not exist.
void AdminProductManagementPage::refreshCards()
{
    if (m_totalCard)
        m_totalCard->setValue(QString::number(m_products.size()));
    if (m_newCard)
        m_newCard->setValue(QString::number(calculateStats(StatType::newProducts).value_or(0)));
    if (m_onSaleCard)
        m_onSaleCard->setValue(QString::number(calculateStats(StatType::onSaleProducts).value_or(0)));
}

QList<QWidget *> AdminProductManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *draft = core::makeOutlinedButton(l.adminProductAiDraft(), parent, u"auto_awesome"_qs);
    draft->setObjectName(u"adminProductAiDraftButton"_qs);
    draft->setAccessibleName(l.adminProductActionAiDraftSemantics());
    connect(draft, &QPushButton::clicked, this, &AdminProductManagementPage::openAiDraft);
    QPushButton *reports = core::makeOutlinedButton(l.adminProductReportManagement(), parent, u"flag_outlined"_qs);
    reports->setObjectName(u"adminProductReportsButton"_qs);
    reports->setAccessibleName(l.adminProductActionReportsSemantics());
    connect(reports, &QPushButton::clicked, this, &AdminProductManagementPage::openReports);
    return {draft, reports};
}

// Builds the three filter fields from the stored filters, so a newly built bar shows the choices
// already made. Their callbacks only store a choice; the request starts from the bar's search or
// clear action.
QList<QWidget *> AdminProductManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QueryDateRangeSettings range;
    range.label = l.createdAt();
    range.hintText = l.selectDateRangeHint();
    range.dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs;
    range.startDate = m_startDate;
    range.endDate = m_endDate;
    range.onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); };
    m_dateField = QueryFieldBuilder::buildDateRangeField(range);
    m_dateField->setObjectName(u"adminProductDateField"_qs);

    QueryStatusSettings<QString> status;
    status.label = l.productStatus2();
    status.hint = l.selectProductStatus();
    // The wire code is the stored value and the label is only for display, so the filter can go
    // into the search request without translating it back.
    for (const auto &[code, label] : ProductStatusConfig::statusLabels())
        status.options.append({code.wireText(), label});
    status.value = m_statusFilter;
    status.onChanged = [this](const QString &code) { setStatusFilter(code); };
    m_statusField = QueryFieldBuilder::buildStatusField(status);
    m_statusField->setObjectName(u"adminProductStatusField"_qs);

    QueryDropdownSettings<QString> category;
    category.label = l.productCategory();
    category.hintText = l.selectProductCategory();
    for (const ProductCategoryConfig &option : productCategoryOptions())
        category.items.append({option.value, option.label});
    category.value = m_categoryFilter;
    category.onChanged = [this](const QString &code) { setCategoryFilter(code); };
    m_categoryField = QueryFieldBuilder::buildDropdownField(category);
    m_categoryField->setObjectName(u"adminProductCategoryField"_qs);

    auto *bar = new QueryFormBar(
        {m_dateField, m_statusField, m_categoryField}, [this] { onSearch(); }, [this] { onClear(); }, {}, false,
        parent);
    bar->setObjectName(u"adminProductQueryBar"_qs);
    return {bar};
}

// Pushes the stored filters back into the fields, skipping any field that does not exist yet. The
// date field is rebuilt from complete settings, so its label, hint and callback have to be
// supplied again.
void AdminProductManagementPage::showFilters()
{
    if (m_dateField) {
        QueryDateRangeSettings range;
        range.label = l10n::catalogue().createdAt();
        range.hintText = l10n::catalogue().selectDateRangeHint();
        range.startDate = m_startDate;
        range.endDate = m_endDate;
        range.onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); };
        m_dateField->rebuild(range);
    }
    // An invalid QVariant stands for "no choice" and empties the field.
    if (m_statusField)
        m_statusField->setValue(m_statusFilter ? QVariant(*m_statusFilter) : QVariant());
    if (m_categoryField)
        m_categoryField->setValue(m_categoryFilter ? QVariant(*m_categoryFilter) : QVariant());
}

void AdminProductManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_startDate = start;
    m_endDate = end;
    showFilters();
}

// Storing the code starts no search. Any later load that reads currentFilters(), including a
// refresh or the reload after an edit, will apply it.
void AdminProductManagementPage::setStatusFilter(const QString &status)
{
    m_statusFilter = status;
}

void AdminProductManagementPage::setCategoryFilter(const QString &category)
{
    m_categoryFilter = category;
}

void AdminProductManagementPage::onSearch()
{
    // The page has to be reset before loading, since loadData() reads it from the page state.
    // Otherwise a search made from page 5 would ask for page 5 of a result that may have only one.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(loadData(currentFilters()), u"AdminProductManagementPage.search"_qs);
}

// Clears the members first, then redraws the fields from them, then searches. Searching earlier
// would send the old filters.
void AdminProductManagementPage::onClear()
{
    m_startDate.reset();
    m_endDate.reset();
    m_statusFilter.reset();
    m_categoryFilter.reset();
    showFilters();
    onSearch();
}

// Leaves out filters that are not set, so a missing key means "do not restrict". loadData() relies
// on this for the dates, where it tests for the key.
QVariantMap AdminProductManagementPage::currentFilters() const
{
    QVariantMap filters;
    if (m_startDate)
        filters.insert(u"startDate"_qs, *m_startDate);
    if (m_endDate)
        filters.insert(u"endDate"_qs, *m_endDate);
    if (m_statusFilter)
        filters.insert(u"status"_qs, *m_statusFilter);
    if (m_categoryFilter)
        filters.insert(u"category"_qs, *m_categoryFilter);
    return filters;
}

QCoro::Task<> AdminProductManagementPage::onRefresh()
{
    return loadData(currentFilters());
}

// Takes the filters by value so that they live in the coroutine's frame across the await. The page
// number and size are not passed in but read from the page state, so callers set those before
// starting.
QCoro::Task<> AdminProductManagementPage::loadData(QVariantMap filters)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    api::ProductSeachParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    if (filters.contains(u"startDate"_qs))
        param.startDate = api::WireDateTime::fromQDateTime(filters.value(u"startDate"_qs).toDateTime());
    if (filters.contains(u"endDate"_qs))
        param.endDate = api::WireDateTime::fromQDateTime(filters.value(u"endDate"_qs).toDateTime());
    param.status = api::ProductSeachParamStatusEnum::fromWireText(filters.value(u"status"_qs).toString());
    // "跑腿服務" and "全部" name no category of the search: both search every category.
    const QString category = filters.value(u"category"_qs).toString();
    if (!category.isEmpty())
        param.category = api::ProductSeachParamCategoryEnum::fromWireText(category);
    // The catch-all value stands for a code the enum does not know and is no real filter.
    // Resetting the optional drops the restriction: "ON_SALE" stays as a status filter, while an
    // unrecognised code searches every status.
    if (param.category && *param.category == api::ProductSeachParamCategoryEnum::unknown_default_open_api)
        param.category.reset();
    if (param.status && *param.status == api::ProductSeachParamStatusEnum::unknown_default_open_api)
        param.status.reset();
    auto reply = co_await m_load.await(m_services.adminApi.searchProducts1(std::move(param)));
    // Without a reply the previous rows, figures and total stay as they were.
    if (!reply)
        co_return;
    const std::optional<api::PageProduct> &page = *reply;
    // A reply without a page counts as an empty result and clears the list.
    m_products = page ? page->content : QList<Product>();
    // The kept counts must go before the cards are refreshed, or calculateStats() would return the
    // figures of the previous list.
    m_stats.clear();
    refreshCards();
    refreshView();
    // Only the total is passed here; page and size are handed over as "no value". A missing total
    // counts as 0.
    pageState().updatePagination(std::nullopt, std::nullopt, page ? int(page->totalElements.value_or(0)) : 0);
}

// Builds five sortable columns whose position doubles as their sort index, then the actions
// column. Reordering the labels means reordering productColumnFields() and buildDataRowCells() as
// well.
QList<AdminDataTableColumn> AdminProductManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    const QStringList labels{l.adminProductColumnProductName(), l.price(), l.adminProductColumnSeller(), l.status(),
                             l.adminProductColumnInventorySales()};
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < labels.size(); ++at) {
        AdminDataTableColumn column;
        column.label = labels[at];
        column.sortable = true;
        column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        column.columnIndex = at;
        column.sortAscending = pageState().sortAscending();
        column.fieldKey = productColumnFields().value(at);
        // A click on a header sends no request. It records the index and direction in the page
        // state, and the refreshed view gets its rows in the new order from dataList().
        column.onSort = [this](int index, bool ascending) {
            SortHelper::updateSort(
                ascending, index, [this] { refreshView(); }, pageState());
        };
        columns.append(column);
    }
    // Left without a field key or sort handler, since buttons have no value to order by.
    AdminDataTableColumn actions;
    actions.label = l.actions();
    actions.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    columns.append(actions);
    return columns;
}

// Supplies the text a column is sorted by. The status sorts by its displayed label, not its code,
// and the price is given without the currency that the cell shows. An unknown field gives an empty
// text.
QString AdminProductManagementPage::productValue(const QString &field, const Product &product) const
{
    if (field == u"title")
        return product.title;
    if (field == u"price")
        return product.price.toString();
    if (field == u"seller")
        return QString::number(product.sellerId);
    if (field == u"status")
        return ProductStatusConfig::getStatusText(product.status);
    if (field == u"inventory")
        return inventoryText(product);
    return QString();
}

// Sorts the loaded page only and leaves m_products in the order the server sent, so the sort can
// be changed without loading again.
QList<Product> AdminProductManagementPage::dataList() const
{
    return SortHelper::sortData(
        productColumnFields(), m_products,
        [this](const QString &field, const Product &product) { return productValue(field, product); }, pageState());
}

// The "all" entry comes first, followed by the status labels in menu order.
QStringList AdminProductManagementPage::statusList() const
{
    QStringList statuses{l10n::catalogue().all()};
    for (const auto &[status, label] : ProductStatusConfig::statusLabels())
        statuses.append(label);
    return statuses;
}

// One cell per column, in the order of columns(). The widget cells are factories that receive
// their parent later, so they hold their own copy of the product and do not refer into m_products.
QList<AdminCell> AdminProductManagementPage::buildDataRowCells(const Product &product)
{
    return {
        AdminCell::plain(product.title),
        AdminCell::plain(formatAdminProductPrice(product)),
        AdminCell::plain(QString::number(product.sellerId)),
        AdminCell::widget([this, product](QWidget *parent) -> QWidget * {
            return new ProductStatusWithEdit(
                product, [this](const Product &chosen) { handleStatusChange(chosen); }, parent);
        }),
        AdminCell::plain(inventoryText(product)),
        AdminCell::widget([this, product](QWidget *parent) { return buildActionButtons(product, parent); }),
    };
}

QWidget *AdminProductManagementPage::buildCard(const Product &product, QWidget *parent)
{
    return new ProductCard(product, parent);
}

// The buttons belong to the box, so they go when the row goes. Each click acts on the product as
// it was when the row was built, and the product id in the object names tells the rows' buttons
// apart.
QWidget *AdminProductManagementPage::buildActionButtons(const Product &product, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QToolButton *details = productRowButton(u"info_outline"_qs, l.details(), l.adminProductViewDetailsSemantics(),
                                            u"adminProductDetailsButton_%1"_qs.arg(product.id), box);
    QToolButton *edit = productRowButton(u"edit"_qs, l.edit(), l.adminProductEditSemantics(),
                                         u"adminProductEditButton_%1"_qs.arg(product.id), box);
    QToolButton *remove = productRowButton(u"delete"_qs, l.deleteProduct(), l.adminProductDeleteSemantics(),
                                           u"adminProductDeleteButton_%1"_qs.arg(product.id), box);
    row->addWidget(details);
    row->addWidget(edit);
    row->addWidget(remove);
    row->addStretch(1);
    connect(details, &QToolButton::clicked, this, [this, product] { showProductDetails(product); });
    connect(edit, &QToolButton::clicked, this, [this, product] { showProductFormDialog(product); });
    connect(remove, &QToolButton::clicked, this, [this, product] { handleDelete(product); });
    return box;
}

// Messages are dropped while the page is hidden, for example when a request ends after the
// administrator has moved to another page.
void AdminProductManagementPage::showSnackBar(const QString &message, bool isError)
{
    if (!isVisible())
        return;
    if (isError)
        core::AppToast::error(this, message);
    else
        core::AppToast::success(this, message);
}

void AdminProductManagementPage::showProductDetails(const Product &product)
{
    m_actions.launch(runDetails(product), u"AdminProductManagementPage.details"_qs);
}

// Shows the buyer's preview with administrator buttons, waits for it to close, and then opens the
// edit form if that was asked for. The product is taken by value, because a reference could dangle
// once the coroutine is suspended.
QCoro::Task<> AdminProductManagementPage::runDetails(Product product)
{
    const auto &l = l10n::catalogue();
    QPushButton *close = core::makeTextButton(l.adminClose(), this);
    close->setObjectName(u"adminProductDetailsCloseButton"_qs);
    close->setAccessibleName(l.adminProductCloseDetailsSemantics());
    QPushButton *edit = core::makeFilledButton(l.edit(), this, u"edit"_qs);
    edit->setObjectName(u"adminProductDetailsEditButton"_qs);
    edit->setAccessibleName(l.adminProductEditFromDetailsSemantics());
    // Shared so that the flag can still be read after the dialog and its buttons have been
    // deleted.
    auto editRequested = std::make_shared<bool>(false);
    // The button is created before the dialog exists, so its window is looked up at click time.
    // The cast makes the click harmless if the button is not inside a dialog.
    connect(close, &QPushButton::clicked, close, [close] {
        if (auto *dialog = qobject_cast<QDialog *>(close->window()))
            dialog->reject();
    });
    connect(edit, &QPushButton::clicked, edit, [edit, editRequested] {
        *editRequested = true;
        if (auto *dialog = qobject_cast<QDialog *>(edit->window()))
            dialog->reject();
    });
    const QString title = l.adminProductDetailsTitle(product.title);
    const QList<QWidget *> buttons{close, edit};
    QPointer<core::ProductPreviewDialog> dialog =
        new core::ProductPreviewDialog(product, title, buttons, m_services.productViews, nullptr, {}, this);
    showAsListed(dialog, product);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // Fits the dialog to a low window: at a window height of 720 it becomes 600 by 720. From 800
    // upwards the dialog keeps its own size.
    if (window()->height() < 800)
        dialog->resize(600, window()->height());
    core::Completer<bool> closed;
    // As with the status dialog, destruction also ends the wait, so the coroutine is not left
    // hanging if the dialog goes without finishing.
    connect(dialog.data(), &QDialog::finished, dialog.data(), [closed]() mutable { closed.complete(true); });
    connect(dialog.data(), &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    // The qualified name bypasses any show() that the preview dialog declares itself.
    dialog->QDialog::show();
    co_await m_actions.guard(closed.value());
    // The form opens only after the preview has closed, so the two do not lie on top of each
    // other.
    if (*editRequested)
        showProductFormDialog(product);
}

// Adjusts the finished preview from outside, finding its labels by object name. If a name or the
// row layout there changes, the step concerned is skipped without an error and the buyer's text
// stays.
void AdminProductManagementPage::showAsListed(QDialog *dialog, const Product &product)
{
    // The buyer's view converts the price to USDT and names the stock; the administrator reads the listing's own
    // price and its sale status, as the row beside it shows them.
    if (auto *price = dialog->findChild<QLabel *>(u"productInfoPrice"_qs))
        price->setText(formatAdminProductPrice(product));
    QLabel *stock = dialog->findChild<QLabel *>(u"productInfoStatusChip"_qs);
    auto *row = stock && stock->parentWidget() ? qobject_cast<QHBoxLayout *>(stock->parentWidget()->layout()) : nullptr;
    if (!row)
        return;
    auto *status = new ProductStatusChip(product.status.wireText(), stock->parentWidget());
    status->setObjectName(u"adminProductDetailsStatus"_qs);
    // The new chip takes the stock label's place: with the label at index 2, the chip goes in at 2
    // and the label moves to 3. The label is then hidden, not deleted, so any pointer the dialog
    // holds to it stays valid.
    row->insertWidget(row->indexOf(stock), status);
    stock->hide();
}

void AdminProductManagementPage::showProductFormDialog(const Product &product)
{
    m_actions.launch(runEdit(product), u"AdminProductManagementPage.edit"_qs);
}

QCoro::Task<> AdminProductManagementPage::runEdit(Product product)
{
    // The carrier maps are shared by every edit, so they are reset for this product before the
    // form configuration is built from them. Otherwise the form would open with the previous
    // product's carriers.
    applyProductShippingInitialData(m_carrierFlags, m_carrierFees, product);
    const FormConfig config = buildAdminProductFormConfig(l10n::catalogue(), product, m_carrierFlags, m_carrierFees);
    FormDialogSettings settings;
    settings.context = this;
    settings.title = l10n::catalogue().adminProductEditTitle(product.title);
    settings.fields = config.fields;
    settings.initialValues = config.initialValues;
    // Runs on each submission and calls a member coroutine that takes its arguments by value, so
    // the running task does not depend on this lambda staying alive.
    settings.onSubmit = [this, product](FormStateData entered) { return submitEdit(std::move(entered), product); };
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

// Builds the update from the entries, asks for confirmation and then sends it, so nothing reaches
// the server unconfirmed. FormStayOpen is the signal to the form to remain open with its entries;
// it is thrown on a cancelled confirmation and on a failed request.
QCoro::Task<> AdminProductManagementPage::submitEdit(FormStateData entered, Product product)
{
    const auto &l = l10n::catalogue();
    const ProductUpdateBuildResult built = buildAdminProductUpdateParam(
        [&l](const QString &failure) { return l.adminProductDataValidationFailed(failure); }, entered, product,
        l.adminProductRequiredFieldsMissing());
    if (!built.param) {
        showSnackBar(built.error.value_or(u"Data validation failed"_qs), true);
        co_return;
    }
    // getStatusText() is overloaded, so its bare name would be ambiguous here; the lambda settles
    // on the version that takes the optional enum.
    const ProductStatusText statusText = [](std::optional<ProductStatusEnum> status) {
        return ProductStatusConfig::getStatusText(status);
    };
    const bool confirmed =
        co_await showUpdateConfirmationDialog(this, m_services.productViews, *built.param, statusText, product);
    // Cancelled: back to the form with what was typed.
    if (!confirmed)
        throw FormStayOpen();
    api::ProductUpdateParam sent = *built.param;
    const core::Outcome<std::optional<Product>> outcome =
        co_await core::attempt(m_services.adminApi.updateProductByAdmin(product.id, std::move(sent)));
    if (!outcome) {
        showSnackBar(l.adminProductUpdateFailedWithError(outcome.describe(l10n::catalogue().pleaseTryAgainLater())),
                     true);
        throw FormStayOpen();
    }
    showSnackBar(l.adminProductUpdateSuccess());
    // Launched and not awaited, so the form can close without waiting for the list.
    m_load.launch(onRefresh(), u"AdminProductManagementPage.reloadAfterEdit"_qs);
}

void AdminProductManagementPage::handleDelete(const Product &product)
{
    m_actions.launch(runDelete(product), u"AdminProductManagementPage.delete"_qs);
}

// Asks first, then deletes, showing the loading state only for the request and not while the
// question is open.
QCoro::Task<> AdminProductManagementPage::runDelete(Product product)
{
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings;
    settings.context = this;
    settings.title = l.confirmDeleteProduct();
    settings.message = l.adminProductDeleteConfirmMessage(product.title);
    settings.confirmText = l.confirm();
    settings.cancelText = l.cancel();
    settings.destructive = true;
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    pageState().setLoading(true);
    const core::Outcome<std::optional<api::ApiResponseString>> outcome =
        co_await m_actions.guard(core::attempt(m_services.productsApi.deleteProduct(product.id)));
    if (outcome) {
        showSnackBar(l.adminProductDeleted());
        m_load.launch(loadData(currentFilters()), u"AdminProductManagementPage.reloadAfterDelete"_qs);
    } else {
        showSnackBar(l.adminProductDeleteFailed(outcome.describe(l10n::catalogue().pleaseTryAgainLater())), true);
    }
    // On success the reload launched above is responsible for the loading state, so it is left on
    // while a load is running. After a failure no reload was started, and unless some other load
    // is under way the state has to be switched off here.
    if (!m_load.isRunning())
        pageState().setLoading(false);
}

void AdminProductManagementPage::handleStatusChange(const Product &product)
{
    m_actions.launch(runStatusChange(product), u"AdminProductManagementPage.status"_qs);
}

// Sends nothing when the dialog was dismissed or the current status was picked again.
QCoro::Task<> AdminProductManagementPage::runStatusChange(Product product)
{
    const std::optional<ProductStatusEnum> chosen = co_await m_actions.guard(askProductStatus(this, product.status));
    if (!chosen || *chosen == product.status)
        co_return;
    co_await updateProductStatus(product, *chosen);
}

// Sends a full update in which only the status differs. The row keeps its old status until the
// reload brings the new one, so a failure leaves nothing to undo.
QCoro::Task<> AdminProductManagementPage::updateProductStatus(Product product, ProductStatusEnum status)
{
    const auto &l = l10n::catalogue();
    api::ProductUpdateParam param = buildAdminProductStatusUpdateParam(status, product);
    const core::Outcome<std::optional<Product>> outcome =
        co_await m_actions.guard(core::attempt(m_services.adminApi.updateProductByAdmin(product.id, std::move(param))));
    if (!outcome) {
        showSnackBar(l.adminProductStatusUpdateFailed(outcome.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        co_return;
    }
    showSnackBar(l.adminProductStatusUpdated(ProductStatusConfig::getStatusText(status)));
    m_load.launch(loadData(currentFilters()), u"AdminProductManagementPage.reloadAfterStatus"_qs);
}

void AdminProductManagementPage::openAiDraft()
{
    m_actions.launch(runAiDraft(), u"AdminProductManagementPage.aiDraft"_qs);
}

// The draft dialog reports through the page's own showSnackBar(), so its messages look like the
// others and are likewise dropped while the page is hidden.
QCoro::Task<> AdminProductManagementPage::runAiDraft()
{
    // Named before the await, as every argument of an awaited call here.
    AdminMessage message = [this](const QString &text, bool isError) { showSnackBar(text, isError); };
    co_await m_actions.guard(showAiDraftDialog(this, m_services.draftGenerator, std::move(message)));
}

void AdminProductManagementPage::openReports()
{
    core::openRoute(m_services.router, core::AdminReportsRoute(), u"AdminProductManagementPage.reports"_qs);
}

} // namespace porlu::features::admin

#include "moc_admin_product_management_page.cpp"
