/*
 * Turns a store's home page text into a column of widgets: the text is parsed into segments, HTML
 * segments become previews, and product list segments become blocks that search the seller's
 * products. The renderer parses again only when the text changes, and on a rebuild it hands the
 * existing blocks new settings before making more. Each block shows one view at a time, a
 * skeleton, an error, an empty panel or a grid, and buildState() picks it from m_loading, m_error
 * and m_products. Searches and quick adds are coroutines that change those members or m_adding and
 * then call buildState() again.
 */
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include "core/async/attempt.h"
#include "core/error/unified_403_handler.h"
#include "core/product/domain/product_price_helper.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/product/product_quick_actions.h"
#include "core/services/product/store_purchase_views.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/storefront_html_preview.h"
#include "features/store/domain/storefront_home_text_scan.h"
#include "features/store/presentation/widgets/store_product_grid.h"

#include "porlu/api/api/products_api.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace porlu::features::store {

namespace {

const QColor kBlockInk(0x17202A);
const QColor kBlockMutedInk(0x62706F);
const QColor kBlockPrimary(0x1D7A63);
constexpr int kBlockPadding = 24;
constexpr int kGridGap = 12;

QString escapeTemplateValue(QString value)
{
    // The ampersand has to go first, because the later replacements add ampersands of their own.
    // In this order "<" becomes "&lt;"; with the ampersand last it would end as "&amp;lt;".
    value.replace(u'&', u"&amp;"_qs);
    value.replace(u'<', u"&lt;"_qs);
    value.replace(u'>', u"&gt;"_qs);
    value.replace(u'"', u"&quot;"_qs);
    value.replace(u'\'', u"&#39;"_qs);
    return value;
}

bool isCreatorSubscriptionProduct(const api::Product &product)
{
    return product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION;
}

// The custom cards in equal columns with 12-pixel gaps, each cell as tall as its width over the card ratio.
class StorefrontCustomCardGrid : public QWidget
{
public:
    // At least one column is kept, since the row count, cell width and placement all divide by
    // m_columns.
    StorefrontCustomCardGrid(QList<QWidget *> cells, int columns, qreal availableWidth, QWidget *parent)
        : QWidget(parent)
        , m_cells(std::move(cells))
        , m_columns(std::max(columns, 1))
        , m_availableWidth(availableWidth)
    {
        setObjectName(u"storefrontCustomCardGrid"_qs);
        // The cells arrive without a parent. Adopting them here makes the grid their owner, so
        // they are deleted along with it.
        for (QWidget *cell : m_cells)
            cell->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // With 3 cells in 2 columns at width 300, and 300 available as well, a cell is (300 - 12) / 2
    // = 144 wide and 144 / 0.46 = 313.04 tall. Two rows and one gap make 638.09, rounded up to 639
    // so the last row is not cut.
    int heightForWidth(int width) const override
    {
        if (m_cells.isEmpty())
            return 0;
        const qreal cell = cellWidth(width);
        // Division rounded up, so a partly filled last row counts: 5 cells in 2 columns give (5 +
        // 1) / 2 = 3 rows.
        const qsizetype rows = (m_cells.size() + m_columns - 1) / m_columns;
        const qreal height = StorefrontProductListBlock::customCellHeight(cell, m_availableWidth);
        return static_cast<int>(std::ceil(rows * height + (rows - 1) * kGridGap));
    }
    QSize sizeHint() const override { return QSize(width(), heightForWidth(std::max(width(), 1))); }
    // The available width picks the card ratio, so it can change the cell heights while the grid's
    // own width stays the same. No resize event need follow in that case, which is why the cells
    // are placed here directly.
    void setAvailableWidth(qreal width)
    {
        m_availableWidth = width;
        updateGeometry();
        place();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Clamped at zero, because a grid narrower than its gaps would otherwise give cells a negative
    // width.
    qreal cellWidth(int width) const { return std::max<qreal>(0, (width - (m_columns - 1) * kGridGap)) / m_columns; }
    void place()
    {
        const qreal cell = cellWidth(width());
        const qreal height = StorefrontProductListBlock::customCellHeight(cell, m_availableWidth);
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const qsizetype row = i / m_columns;
            const qsizetype column = i % m_columns;
            // Positions are computed in fractions and rounded outwards only at the end, so
            // rounding errors do not add up across columns or rows.
            m_cells[i]->setGeometry(
                QRectF(column * (cell + kGridGap), row * (height + kGridGap), cell, height).toAlignedRect());
        }
    }

    QList<QWidget *> m_cells;
    int m_columns;
    qreal m_availableWidth;
};

// Quick add goes through the product area's service, which outlives the block.
QCoro::Task<std::optional<api::CartItemResponse>> storefrontAddThrough(const core::IProductQuickActions *actions,
                                                                       api::Product product,
                                                                       std::optional<core::ProductSelection> selection)
{
    // Both arguments are parameters taken by value, so they live in the coroutine's frame and stay
    // valid while the add is suspended.
    co_return co_await actions->addOneToCart(std::move(product), std::move(selection));
}

} // namespace

// Placeholders must match exactly: "{{product.title}}" with the title "A & B" becomes "A &amp;amp;
// B" in the HTML source, while a form with inner spaces or an unknown name stays as written. A
// product without an image or rating fills its placeholder with nothing.
QString renderProductTemplate(const QString &cardTemplate, const api::Product &product)
{
    const QList<std::pair<QString, QString>> values{
        {u"product.id"_qs, QString::number(product.id)},
        {u"product.title"_qs, product.title},
        {u"product.imageUrl"_qs, product.imageUrls.isEmpty() ? QString() : product.imageUrls.items().first()},
        {u"product.priceUsdt"_qs, QString::number(core::ProductPriceHelper::getUsdtPriceAsDouble(product), 'f', 2)},
        {u"product.viewCount"_qs, QString::number(product.viewCount)},
        {u"product.stock"_qs, QString::number(product.stock)},
        {u"product.salesCount"_qs, QString::number(product.salesCount)},
        {u"product.rating"_qs, product.rating ? QString::number(product.rating->toDouble(), 'f', 1) : QString()},
    };
    QString html = cardTemplate;
    // One after another over the whole text: a value may bring in a later placeholder.
    for (const auto &[key, value] : values)
        html.replace(u"{{"_qs + key + u"}}"_qs, escapeTemplateValue(value));
    return html;
}

// ---- StorefrontActionButton

StorefrontActionButton::StorefrontActionButton(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    const auto &l = l10n::catalogue();
    const bool add = m_options.type == StorefrontActionType::addToCart;
    if (!add)
        m_icon = u"open_in_new"_qs;
    else if (m_options.isAdding)
        m_icon.clear();
    else if (m_options.isCreatorSubscription)
        m_icon = u"workspace_premium"_qs;
    else if (m_options.requiresSkuSelection)
        m_icon = u"tune"_qs;
    else
        m_icon = u"add_shopping_cart"_qs;
    // A label made only of spaces counts as missing and is replaced by one that suits the action,
    // so the button does not end up without text.
    m_label = textscan::trimSpaces(m_options.label);
    if (m_label.isEmpty()) {
        if (!add)
            m_label = l.viewProductAction();
        else if (m_options.isCreatorSubscription)
            m_label = l.creatorSubscriptionSubscribe();
        else if (m_options.requiresSkuSelection)
            m_label = l.quickAddSelectSkuFirst();
        else
            m_label = l.addToCart();
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = core::makeFilledButton(m_label, this, m_icon);
    m_button->setObjectName(add ? u"storefrontAddToCartAction"_qs : u"storefrontOpenProductAction"_qs);
    m_button->setAccessibleName(m_label);
    m_button->setToolTip(core::plainToolTip(m_label));
    m_button->setFixedHeight(42);
    // The width hint is ignored so that a long label cannot widen a narrow card. The tooltip and
    // accessible name carry the label in full.
    m_button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A subscription's button opens the product instead of adding it, so it stays enabled. For the
    // rest, the ring sits 13 pixels down, which centres its 16 pixels in the button's 42.
    if (add && m_options.isAdding && !m_options.isCreatorSubscription) {
        m_button->setEnabled(false);
        auto *ring = new core::ProgressSpinner(16, 2, m_button);
        ring->setObjectName(u"storefrontActionProgress"_qs);
        ring->setColor(m_button->palette().color(QPalette::ButtonText));
        ring->move(12, 13);
    }
    connect(m_button, &QPushButton::clicked, this, &StorefrontActionButton::press);
    row->addWidget(m_button);
    setFixedHeight(42);
}

// At most one callback runs per click. A subscription opens its product even from an add button,
// and a click during an add is dropped. An empty onAddToCart means the product cannot be quickly
// bought, and the unavailable callback answers instead.
void StorefrontActionButton::press()
{
    if (m_options.type == StorefrontActionType::openProduct || m_options.isCreatorSubscription) {
        if (m_options.onOpenProduct)
            m_options.onOpenProduct();
        return;
    }
    if (m_options.isAdding)
        return;
    if (m_options.onAddToCart)
        m_options.onAddToCart();
    else if (m_options.onQuickAddUnavailable)
        m_options.onQuickAddUnavailable();
}

// ---- CustomStorefrontProductCard

CustomStorefrontProductCard::CustomStorefrontProductCard(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(u"customStorefrontProductCard"_qs);
    setCursor(Qt::PointingHandCursor);
    const auto &l = l10n::catalogue();
    ProductCardActionConfig config = StorefrontProductCardActionParser::parse(m_options.html);
    // A template that names no action still gets both standard buttons, so the card can always be
    // opened or added from.
    if (config.actions.isEmpty()) {
        config.actions = {{StorefrontActionType::openProduct, l.viewProductAction()},
                          {StorefrontActionType::addToCart, l.addToCart()}};
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_preview = new core::StorefrontHtmlPreview(config.html, 260, false, this);
    column->addWidget(m_preview, 1);
    for (const ActionCardSegment &action : config.actions) {
        StorefrontActionButton::Options button;
        button.type = action.type;
        // For a subscription the subscribe label replaces whatever add label the template gave.
        button.label = action.type == StorefrontActionType::addToCart && m_options.isCreatorSubscription
                           ? l.creatorSubscriptionSubscribe()
                           : action.label;
        button.onOpenProduct = m_options.onOpenProduct;
        button.isCreatorSubscription = m_options.isCreatorSubscription;
        button.onAddToCart = m_options.onAddToCart;
        button.onQuickAddUnavailable = m_options.onQuickAddUnavailable;
        button.isAdding = m_options.isAdding;
        button.requiresSkuSelection = m_options.requiresSkuSelection;
        auto *widget = new StorefrontActionButton(std::move(button), this);
        m_buttons << widget;
        column->addWidget(widget);
    }
}

// The release has to fall inside the card, so dragging out before letting go cancels the click.
void CustomStorefrontProductCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_options.onOpenProduct)
        m_options.onOpenProduct();
    QWidget::mouseReleaseEvent(event);
}

// ---- StorefrontProductListBlock

StorefrontProductListBlock::StorefrontProductListBlock(std::optional<qint64> sellerId, ProductListSegment settings,
                                                       StorefrontHomeRendererServices services, QWidget *parent)
    : QWidget(parent)
    , m_sellerId(sellerId)
    , m_settings(std::move(settings))
    , m_services(std::move(services))
{
    setObjectName(u"storefrontProductListBlock"_qs);
    setAutoFillBackground(true);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(kBlockPadding, kBlockPadding, kBlockPadding, kBlockPadding);
    m_content = new QWidget(this);
    m_content->setObjectName(u"storefrontProductListContent"_qs);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(8);
    // The stretches on both sides share the room left once the content reaches its maximum width,
    // which keeps it centred.
    outer->addStretch(0);
    outer->addWidget(m_content, 1);
    outer->addStretch(0);
    // This stretch stays last, because the title, description and state view are inserted before
    // it at positions 0, 1 and 2.
    m_contentLayout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The header has to exist before the first search: loadProducts() calls buildState(), which
    // inserts its view at position 2, below the title and description.
    buildHeader();
    loadProducts();
}

// Each limit belongs to the larger count: 720 gives 3 columns and 1024 gives 4, while 719 still
// gives 2.
int StorefrontProductListBlock::columnsFor(qreal availableWidth)
{
    if (availableWidth >= 1024)
        return 4;
    if (availableWidth >= 720)
        return 3;
    return 2;
}

// The ratio is width over height. Above 640 available pixels a cell 156 wide is 156 / 0.78 = 200
// tall; at 640 or less a cell 138 wide is 138 / 0.46 = 300 tall.
qreal StorefrontProductListBlock::customCellHeight(qreal cellWidth, qreal availableWidth)
{
    return availableWidth > 640 ? cellWidth / 0.78 : cellWidth / 0.46;
}

// The padding on both sides is taken off before columns are chosen: a block 760 wide leaves 760 -
// 48 = 712 and so gets 2 columns, not 3. A block without a width yet uses the configured maximum.
qreal StorefrontProductListBlock::availableGridWidth() const
{
    const qreal room = width() > 0 ? width() - 2 * kBlockPadding : m_settings.maxContentWidth;
    return std::max<qreal>(0, std::min(room, m_settings.maxContentWidth));
}

void StorefrontProductListBlock::apply(std::optional<qint64> sellerId, const ProductListSegment &settings)
{
    // Compared before the members are overwritten, or no difference would ever be found. A new
    // title, colour or width redraws the products already held, without another request.
    const bool search = sellerId != m_sellerId || settings.limit != m_settings.limit
                        || settings.cardTemplate != m_settings.cardTemplate;
    m_sellerId = sellerId;
    m_settings = settings;
    buildHeader();
    if (search)
        loadProducts();
    else
        buildState();
}

// Runs at construction and on each apply(). The first call creates the two labels and later ones
// restyle them, so their layout positions never change.
void StorefrontProductListBlock::buildHeader()
{
    const bool ownBackground = m_settings.sectionBackground.has_value();
    QPalette palette = this->palette();
    if (!ownBackground) {
        // The block's own light palette, whatever the app's theme.
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::WindowText, kBlockInk);
        palette.setColor(QPalette::Text, kBlockInk);
        palette.setColor(QPalette::PlaceholderText, kBlockMutedInk);
        palette.setColor(QPalette::Button, kBlockPrimary);
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Highlight, kBlockPrimary);
    } else {
        palette.setColor(QPalette::Window, *m_settings.sectionBackground);
    }
    setPalette(palette);

    // An explicit title colour wins. Without one, the white block uses its dark ink and a block
    // with its own background uses the theme's title colour, with the ink as a fallback should
    // that be invalid.
    QColor titleColour;
    if (m_settings.titleColor)
        titleColour = *m_settings.titleColor;
    else if (!ownBackground)
        titleColour = kBlockInk;
    else
        titleColour = core::ThemeHelper::themeOf(this).textStyle(core::TextStyle::titleLarge).colour;
    if (!titleColour.isValid())
        titleColour = kBlockInk;
    // The description follows the title's colour, except on an own background without a title
    // colour, where it takes the muted ink. Either way it is drawn at 68 percent opacity.
    QColor descriptionColour = ownBackground && !m_settings.titleColor ? kBlockMutedInk : titleColour;
    descriptionColour.setAlphaF(0.68f);

    m_content->setMaximumWidth(static_cast<int>(m_settings.maxContentWidth));
    core::TextStyleSpec titleStyle = core::themeTextStyle(this, core::TextStyle::titleLarge, 900, titleColour);
    if (!m_title) {
        m_title = core::makePlainLabel(m_settings.title, titleStyle, m_content);
        m_title->setObjectName(u"storefrontProductListTitle"_qs);
        m_title->setWordWrap(true);
        m_contentLayout->insertWidget(0, m_title);
    } else {
        m_title->setText(m_settings.title);
        core::applyTextStyle(m_title, titleStyle);
    }
    const QString description = m_settings.description ? textscan::trimSpaces(*m_settings.description) : QString();
    core::TextStyleSpec descriptionStyle =
        core::themeTextStyle(this, core::TextStyle::bodyMedium, std::nullopt, descriptionColour);
    descriptionStyle.lineHeight = 1.5;
    if (!m_description) {
        m_description = core::makePlainLabel(description, descriptionStyle, m_content);
        m_description->setObjectName(u"storefrontProductListDescription"_qs);
        m_description->setWordWrap(true);
        m_contentLayout->insertWidget(1, m_description);
    } else {
        m_description->setText(description);
        core::applyTextStyle(m_description, descriptionStyle);
    }
    // A blank description is hidden rather than removed, so it takes no room and the state view's
    // position 2 remains right.
    m_description->setVisible(!description.isEmpty());
}

void StorefrontProductListBlock::loadProducts()
{
    // A newer search drops the answer of any older one still under way.
    m_search.restart();
    // Without a seller or an API there is nothing to ask for, and the block shows its empty panel
    // rather than an error.
    if (!m_sellerId || !m_services.products) {
        m_products.clear();
        m_loading = false;
        m_error.reset();
        buildState();
        return;
    }
    // Set before buildState(), which then puts up the skeleton while the request is still to be
    // sent.
    m_loading = true;
    m_error.reset();
    buildState();
    // The seller and limit are passed by value, so a later apply() cannot change the terms of a
    // search already running.
    m_search.launch(search(m_services.products, *m_sellerId, m_settings.limit),
                    u"StorefrontProductListBlock.loadProducts"_qs);
}

QCoro::Task<> StorefrontProductListBlock::search(api::ProductsApi *products, qint64 sellerId, int limit)
{
    api::ProductSeachParam param;
    // Only the first page is requested, so the limit from the settings is also the most the block
    // asks to show.
    param.page = 0;
    param.size = limit;
    param.sellerId = sellerId;
    using Answer = std::optional<api::PageProduct>;
    // A rejected authorization is only reported: a storefront never signs anybody out.
    std::function<QCoro::Task<Answer>()> call = [products, param] { return products->searchProducts(param); };
    // A failure comes back as a value instead of an exception, which lets the code below clear the
    // loading flag and redraw in both cases.
    auto answer = co_await m_search.guard(core::attempt(core::ApiWrapper::wrap<Answer>(std::move(call), false)));
    if (answer) {
        // Two levels are tested: the outcome says whether the call succeeded, the optional inside
        // whether a page came with it. Success without a page counts as no products.
        m_products = *answer ? (*answer)->content : QList<api::Product>{};
    } else {
        m_products.clear();
        m_error = l10n::catalogue().storefrontHomeProductsLoadFailed();
    }
    // Has to be cleared before buildState(), which checks it first and would otherwise show the
    // skeleton again.
    m_loading = false;
    buildState();
}

void StorefrontProductListBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new column count needs new cards. Otherwise a custom grid is only told the width, which
    // matters because its card ratio switches at 640, where the column count does not change.
    if (columnsFor(availableGridWidth()) != m_columns)
        buildState();
    else if (auto *grid = dynamic_cast<StorefrontCustomCardGrid *>(m_state))
        grid->setAvailableWidth(availableGridWidth());
    fitState();
    // Measured once more after the pending events have run. With the block as context, the call is
    // dropped if the block is deleted first.
    QTimer::singleShot(0, this, &StorefrontProductListBlock::fitState);
}

// Replaces the whole view below the header. Loading is tested before the error and the error
// before the products, so leftover products do not show during a new search. The column count is
// stored for resizeEvent() to compare with.
void StorefrontProductListBlock::buildState()
{
    const auto &l = l10n::catalogue();
    m_columns = columnsFor(availableGridWidth());
    QWidget *next = nullptr;
    if (m_loading) {
        // The placeholder count fills whole rows: 6 make three rows of 2 or two rows of 3, and 8
        // make two rows of 4.
        next = makeStoreProductGridSkeleton(m_columns < 4 ? 6 : 8, m_columns, m_content);
        next->setObjectName(u"storefrontProductListSkeleton"_qs);
    } else if (m_error) {
        auto *reload = core::makeFilledButton(l.reload(), m_content, u"refresh_rounded"_qs);
        reload->setObjectName(u"storefrontProductListReloadButton"_qs);
        reload->setAccessibleName(l.reload());
        connect(reload, &QPushButton::clicked, this, [this] { loadProducts(); });
        auto *panel = new core::FrontstageStatePanel(u"error_outline"_qs, l.storefrontHomeProductsLoadFailed(),
                                                     *m_error, std::nullopt, nullptr, {reload}, m_content);
        panel->setObjectName(u"storefrontProductListError"_qs);
        next = panel;
    } else if (m_products.isEmpty()) {
        auto *panel =
            new core::FrontstageStatePanel(u"inventory_2"_qs, l.productNoResults(), l.storefrontHomeNoPublicProducts(),
                                           std::nullopt, nullptr, {}, m_content);
        panel->setObjectName(u"storefrontProductListEmpty"_qs);
        next = panel;
    } else {
        next = buildGrid();
    }
    // Deletion waits for the event loop, so the old view is hidden and taken out of the layout
    // now. Otherwise it would share the space with its successor until then.
    if (m_state) {
        // The old view may be the sender of the click that got here.
        m_state->hide();
        m_contentLayout->removeWidget(m_state);
        m_state->deleteLater();
    }
    m_state = next;
    m_contentLayout->insertWidget(2, m_state);
    fitState();
    // The cards' heights settle once they are polished.
    QTimer::singleShot(0, this, &StorefrontProductListBlock::fitState);
}

// Turns the view's height for its current width into a minimum height, so the layout gives a grid
// all its rows. Setting it only when it differs keeps a resize from setting off another one
// without end.
void StorefrontProductListBlock::fitState()
{
    if (!m_state || !m_state->hasHeightForWidth())
        return;
    const int width = m_content->width() > 0 ? m_content->width() : static_cast<int>(availableGridWidth());
    if (width <= 0)
        return;
    const int height = m_state->heightForWidth(width);
    if (height > 0 && m_state->minimumHeight() != height)
        m_state->setMinimumHeight(height);
}

// Stock 0 is enough when negative stock is allowed; otherwise at least 1 is needed. A subscription
// is never added this way, whatever its stock.
bool StorefrontProductListBlock::canQuickPurchase(const api::Product &product) const
{
    return !isCreatorSubscriptionProduct(product) && (product.allowNegativeStock.value_or(false) || product.stock >= 1);
}

QWidget *StorefrontProductListBlock::buildGrid()
{
    // A template of only spaces counts as none and leads to the standard product cards.
    const bool custom = m_settings.cardTemplate && !textscan::trimSpaces(*m_settings.cardTemplate).isEmpty();
    if (custom) {
        QList<QWidget *> cells;
        for (const api::Product &product : std::as_const(m_products)) {
            const qint64 id = product.id;
            CustomStorefrontProductCard::Options card;
            card.html = renderProductTemplate(*m_settings.cardTemplate, product);
            card.isCreatorSubscription = isCreatorSubscriptionProduct(product);
            // The id is captured by value, so the click still works after a later search has
            // replaced m_products.
            card.onOpenProduct = [this, id] { openProduct(id); };
            // Left empty when the product cannot be bought quickly.
            // StorefrontActionButton::press() takes that as the sign to report it as unavailable.
            if (canQuickPurchase(product))
                card.onAddToCart = [this, product] { quickAdd(product); };
            card.onQuickAddUnavailable = [this] { showQuickAddUnavailable(); };
            // The busy state is read from m_adding and not kept in the card, so it survives each
            // rebuild of the grid.
            card.isAdding = m_adding.contains(id);
            card.requiresSkuSelection = core::ProductSkuHelper::requiresSelection(product);
            auto *cell = new CustomStorefrontProductCard(std::move(card));
            cell->setProperty("productId", id);
            cells << cell;
        }
        return new StorefrontCustomCardGrid(std::move(cells), m_columns, availableGridWidth(), m_content);
    }
    QList<core::UIProductCardData> cards;
    for (const api::Product &product : std::as_const(m_products)) {
        const qint64 id = product.id;
        core::UIProductCardData card = storeProductCardData(product, [this, id] { openProduct(id); });
        card.salesCount = product.salesCount;
        const bool quick = canQuickPurchase(product);
        if (quick)
            card.onQuickAdd = [this, product] { quickAdd(product); };
        card.onQuickAddUnavailable = [this] { showQuickAddUnavailable(); };
        card.quickAddButtonKey = u"storefrontQuickAdd_"_qs + QString::number(id);
        card.isQuickAdding = m_adding.contains(id);
        card.canQuickAdd = quick;
        card.requiresSkuSelection = core::ProductSkuHelper::requiresSelection(product);
        cards << card;
    }
    return makeStoreProductGrid(cards, m_columns, m_content);
}

void StorefrontProductListBlock::openProduct(qint64 productId)
{
    // Without a router the click has no effect.
    if (m_services.router)
        core::openRoute(*m_services.router, core::UserProductDetailRoute(productId),
                        u"StorefrontProductListBlock.openProduct"_qs);
}

void StorefrontProductListBlock::quickAdd(const api::Product &product)
{
    // Launched through m_actions and not m_search, so restarting the search does not touch an add
    // under way.
    m_actions.launch(handleQuickAddToCart(product), u"StorefrontProductListBlock.handleQuickAddToCart"_qs);
}

// The product is taken by value on purpose: buildState() below replaces the cards, and with them
// the click handler that held the original.
QCoro::Task<> StorefrontProductListBlock::handleQuickAddToCart(api::Product product)
{
    const qint64 id = product.id;
    // The id is in the set while an add for this product is running, and a further click then ends
    // here.
    if (m_adding.contains(id))
        co_return;
    std::optional<core::ProductSelection> selection;
    if (core::ProductSkuHelper::requiresSelection(product)) {
        if (!m_services.purchaseViews) {
            core::AppToast::warning(this, l10n::catalogue().quickAddSelectSkuFirst());
            co_return;
        }
        // An empty selection means none was chosen. The add stops quietly, before anything has
        // been marked as busy.
        selection = co_await m_actions.guard(m_services.purchaseViews->chooseSpecification(this, product));
        if (!selection)
            co_return;
    }
    const core::IProductQuickActions *actions = m_services.quickActions ? m_services.quickActions() : nullptr;
    // The service applies its own rule on top of canQuickPurchase(), which decided only whether
    // the card offered the add.
    if (actions && !actions->canQuickPurchase(product)) {
        showQuickAddUnavailable();
        co_return;
    }
    // Marked only after the early returns above, since none of them would clear it and the button
    // would stay busy. The rebuild then shows the card as adding.
    m_adding.insert(id);
    buildState();
    // Starts out as a failure, so that a missing service takes the same path below as an add that
    // went wrong.
    core::Outcome<std::optional<api::CartItemResponse>> added =
        core::Outcome<std::optional<api::CartItemResponse>>::failed(
            std::make_exception_ptr(std::runtime_error("The quick add is not available")));
    if (actions)
        added = co_await m_actions.guard(core::attempt(storefrontAddThrough(actions, product, std::move(selection))));
    const auto &l = l10n::catalogue();
    if (added) {
        core::AppToast::success(this, l.quickAddSuccess());
    } else {
        // Where purchase views exist they decide what counts as a sign-in failure and show the
        // prompt. Without them only a 403 counts, and a toast takes the prompt's place. Other
        // failures are shown as an error.
        const bool signIn = m_services.purchaseViews ? m_services.purchaseViews->isSignInFailure(added.failure())
                                                     : core::Unified403Handler::is403Error(added.failure());
        if (signIn && m_services.purchaseViews)
            m_services.purchaseViews->showSignInPrompt(this, l.addToCart());
        else if (signIn)
            core::AppToast::warning(this, l.productAuthRequiredForAction(l.addToCart()));
        else
            core::AppToast::error(this, actions ? actions->messageForError(added.failure(), l)
                                                : l.quickAddToCartFailed(
                                                    core::describeFailure(added.failure(), l.pleaseTryAgainLater())));
    }
    // Reached after success and failure alike, because attempt() returned the failure as a value.
    // The rebuild makes the button usable again.
    m_adding.remove(id);
    buildState();
}

void StorefrontProductListBlock::showQuickAddUnavailable()
{
    core::AppToast::warning(this, l10n::catalogue().quickAddOutOfStock());
}

// ---- StorefrontHomePlatformRenderer

StorefrontHomePlatformRenderer::StorefrontHomePlatformRenderer(QString html, qreal minHeight,
                                                               std::optional<qint64> sellerId, bool scrollable,
                                                               StorefrontHomeRendererServices services, QWidget *parent)
    : QWidget(parent)
    , m_html(std::move(html))
    , m_minHeight(minHeight)
    , m_sellerId(sellerId)
    , m_scrollable(scrollable)
    , m_services(std::move(services))
{
    setObjectName(u"storefrontHomePlatformRenderer"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The white page, whatever the theme.
    m_page = new QWidget;
    m_page->setObjectName(u"storefrontHomePage"_qs);
    m_page->setAutoFillBackground(true);
    QPalette palette = m_page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, kBlockInk);
    palette.setColor(QPalette::Text, kBlockInk);
    m_page->setPalette(palette);
    m_column = new QVBoxLayout(m_page);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_scrollable) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(u"storefrontHomeScroll"_qs);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Makes the page follow the width of the view, which it needs because the horizontal
        // scroll bar is turned off.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view's height bounds the page, which fills at least that.
        m_scroll->setWidget(m_page);
        outer->addWidget(m_scroll);
    } else {
        // The minimum height applies only without scrolling. Infinity and NaN are ruled out first,
        // as converting them to int is undefined.
        if (std::isfinite(m_minHeight) && m_minHeight > 0)
            m_page->setMinimumHeight(static_cast<int>(m_minHeight));
        outer->addWidget(m_page);
    }
    // The segments are kept, so a rebuild for another seller can use them without parsing the text
    // again.
    m_segments = StorefrontHomeBlockParser::parse(m_html);
    ++m_parseCount;
    rebuild();
}

void StorefrontHomePlatformRenderer::setInputs(QString html, std::optional<qint64> sellerId)
{
    // Compared before the new text is moved into m_html. A changed text is parsed and rebuilt, a
    // changed seller only rebuilt, and equal inputs leave the widgets alone.
    const bool textChanged = html != m_html;
    if (!textChanged && sellerId == m_sellerId)
        return;
    m_html = std::move(html);
    m_sellerId = sellerId;
    if (textChanged) {
        m_segments = StorefrontHomeBlockParser::parse(m_html);
        ++m_parseCount;
    }
    rebuild();
}

QList<core::StorefrontHtmlPreview *> StorefrontHomePlatformRenderer::htmlPreviews() const
{
    QList<core::StorefrontHtmlPreview *> previews;
    for (const auto &preview : m_previews) {
        // Entries whose widget no longer exists are null and are left out, so the result may be
        // shorter than m_previews.
        if (preview)
            previews << preview.data();
    }
    return previews;
}

QLabel *StorefrontHomePlatformRenderer::sourceText() const
{
    const QList<core::StorefrontHtmlPreview *> previews = htmlPreviews();
    return previews.isEmpty() ? nullptr : previews.first()->sourceText();
}

// Wide or narrow is judged by the whole window, so a renderer in a slim column of a wide window
// still uses the wide preview heights.
int StorefrontHomePlatformRenderer::windowWidth() const
{
    const QWidget *top = window();
    return top ? top->width() : width();
}

// Previews are made anew each time, while product blocks are reused in order so that they can keep
// their products. With three old blocks and two list segments, the first two are given new
// settings and the third is removed.
void StorefrontHomePlatformRenderer::rebuild()
{
    QList<StorefrontProductListBlock *> oldBlocks = m_blocks;
    m_blocks.clear();
    // Deleting a layout item leaves its widget alive, which is what allows the blocks to be added
    // again below.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item;
    }
    for (const auto &preview : std::as_const(m_previews)) {
        if (preview)
            preview->deleteLater();
    }
    m_previews.clear();
    m_previewSegments.clear();
    const bool wide = windowWidth() > 640;
    for (const StorefrontHomeSegment &segment : std::as_const(m_segments)) {
        if (const auto *html = std::get_if<HtmlSegment>(&segment)) {
            // A blank segment is skipped before either list grows, so m_previews and
            // m_previewSegments keep matching indexes.
            if (textscan::trimSpaces(html->html).isEmpty())
                continue;
            auto *preview = new core::StorefrontHtmlPreview(
                html->html, wide ? html->previewHeight : html->mobilePreviewHeight, html->frameless, m_page);
            m_previews << preview;
            m_previewSegments << *html;
            m_column->addWidget(preview);
        } else {
            const auto &list = std::get<ProductListSegment>(segment);
            StorefrontProductListBlock *block = nullptr;
            if (!oldBlocks.isEmpty()) {
                block = oldBlocks.takeFirst();
                // Searches again only if the seller, limit or card template differs; otherwise the
                // block redraws what it has.
                block->apply(m_sellerId, list);
            } else {
                block = new StorefrontProductListBlock(m_sellerId, list, m_services, m_page);
            }
            m_blocks << block;
            m_column->addWidget(block);
        }
    }
    // Takes up the spare height at the bottom, so a short page keeps its segments together at the
    // top.
    m_column->addStretch(1);
    for (StorefrontProductListBlock *gone : std::as_const(oldBlocks)) {
        // Hidden at once, because the block remains a child of the page until the event loop
        // deletes it.
        gone->hide();
        gone->deleteLater();
    }
}

// Adjusts the existing previews when the window crosses 640 pixels, without a rebuild. Each index
// names a preview and its segment; at exactly 640 the mobile height applies.
void StorefrontHomePlatformRenderer::applyPreviewHeights()
{
    const bool wide = windowWidth() > 640;
    for (qsizetype i = 0; i < m_previews.size(); ++i) {
        if (m_previews[i]) {
            const HtmlSegment &segment = m_previewSegments[i];
            m_previews[i]->setMinHeight(wide ? segment.previewHeight : segment.mobilePreviewHeight);
        }
    }
}

void StorefrontHomePlatformRenderer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyPreviewHeights();
}

void StorefrontHomePlatformRenderer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The renderer may have been built before it was placed in its window, so the width read then
    // could be wrong. On show the real window is known.
    applyPreviewHeights();
}

} // namespace porlu::features::store

#include "moc_storefront_home_platform_renderer.cpp"
