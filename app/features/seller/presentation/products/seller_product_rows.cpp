/*
 * Builds the widgets of a seller's product list: a full row on one line, a plainer row for
 * selecting products, and the skeletons shown while the first page loads. Both rows read the
 * product once in the constructor, lay their widgets out in a body, wrap that in a FrontstageCard
 * and pass clicks on to the callbacks they were given. Neither row keeps the product, so changed
 * data calls for a new row. Later only the width changes things: the list row hides chips that do
 * not fit, and the loading list swaps between wide and compact skeletons.
 */
#include "features/seller/presentation/products/seller_product_rows.h"

#include "features/seller/domain/seller_product_list_rules.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// Used twice: as the padding of the list row's frame, and in fitToWidth, which adds its left and
// right sides, 12 + 8 = 20, to the width of the line. If the two differed, chips would leave at
// the wrong width.
constexpr QMargins kListRowPadding(12, 10, 8, 10);

// A pill of a colour's faint tint with an optional icon; gives the label.
QLabel *sellerRowChip(const QString &icon, const QString &text, QColor colour, const QString &name,
                      const QWidget *context, QBoxLayout *into)
{
    auto *chip = new RoundedPanel(withOpacity(colour, 0.12), QColor(), 12);
    chip->setObjectName(name);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(4);
    // The next-step chip passes an empty icon and holds its text alone.
    if (!icon.isEmpty())
        row->addWidget(new IconLabel(icon, 14, colour, chip));
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::labelSmall, 700, colour), chip);
    // Pill and label have separate names: sellerProductRowNextChip is the pill,
    // sellerProductRowNextChipText the label inside it.
    label->setObjectName(name + u"Text"_qs);
    row->addWidget(label);
    // A chip keeps its whole text; the title column gives way on a narrow row instead.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The chip is appended here, so the place of the call decides its place in the row. The caller
    // gets the label back and reaches the chip itself through parentWidget(), as fitToWidth does.
    into->addWidget(chip, 0, Qt::AlignVCenter);
    return label;
}

// The button is made without a parent and gets one when it is added to a row's layout. The context
// is read only for the theme's hover colour.
QToolButton *sellerRowIconButton(const QString &icon, QColor colour, const QString &tooltip, const QString &name,
                                 const QWidget *context)
{
    auto *button = new PaintedToolButton;
    button->setObjectName(name);
    button->setIcon(kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setBox(QColor(), QColor(), -1);
    button->setHoverFill(withOpacity(kitScheme(context).onSurface, 0.08));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    // Qt shows a tooltip that looks like markup as rich text, and the callers put the product
    // title into it, so the text goes through plainToolTip. The accessible name takes the text
    // unchanged.
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    return button;
}

// A width of 0 leaves the width to the layout: (0, 14, 4) fills its column at 14 high, while (80,
// 12, 4) stays 80 wide. The height is fixed in both cases.
QWidget *sellerSkeletonBlock(qreal width, qreal height, qreal radius)
{
    auto *block = new SkeletonLoading(width, height, radius);
    if (width > 0)
        block->setFixedWidth(qRound(width));
    block->setFixedHeight(qRound(height));
    return block;
}

// The object name matters beyond styling: placeholders() finds these cards by the ending
// "Skeleton", so a new kind of skeleton needs that ending to be listed.
FrontstageCard *sellerSkeletonCard(QWidget *body, const QString &name)
{
    auto *card = new FrontstageCard(body);
    card->setObjectName(name);
    card->setPadding(QMargins(12, 12, 12, 12));
    return card;
}

// The image block takes its height from ProductCard::kImageHeight and follows a change there. The
// other sizes are numbers of its own and have to be adjusted by hand when the card changes.
QWidget *sellerProductCardSkeleton()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *image = new SkeletonLoading(0, ProductCard::kImageHeight, 8);
    image->setFixedHeight(ProductCard::kImageHeight);
    // This layout sits on the image block itself, so the two small blocks are drawn on top of it,
    // pushed to the two upper corners by the stretch between them.
    auto *overlay = new QHBoxLayout(image);
    overlay->setContentsMargins(8, 8, 8, 8);
    overlay->addWidget(sellerSkeletonBlock(64, 22, 11), 0, Qt::AlignTop);
    overlay->addStretch(1);
    overlay->addWidget(sellerSkeletonBlock(32, 32, 8), 0, Qt::AlignTop);
    column->addWidget(image);
    column->addWidget(sellerSkeletonBlock(0, 16, 4));
    column->addWidget(sellerSkeletonBlock(96, 18, 4));
    // The layout has no widget yet, so its blocks have no parent until addLayout() joins it to the
    // column and hands them to body.
    auto *pills = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        pills->addWidget(sellerSkeletonBlock(64, 16, 8));
    pills->addStretch(1);
    column->addLayout(pills);
    auto *hint = new RoundedPanel(withOpacity(kitScheme(body).primary, 0.08), QColor(), 8);
    hint->setFixedHeight(28);
    column->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sellerSkeletonBlock(0, 36, 8), 1);
    buttons->addWidget(sellerSkeletonBlock(0, 36, 8), 1);
    column->addLayout(buttons);
    return sellerSkeletonCard(body, u"sellerProductCardSkeleton"_qs);
}

// Follows the order of SellerProductListRow: checkbox, two lines of text, two metrics, two chips
// and three buttons, which are round because their radius of 16 is half of 32. The texts have the
// only stretch and take the spare width.
QWidget *sellerProductRowSkeleton()
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(sellerSkeletonBlock(20, 20, 4));
    auto *texts = new QVBoxLayout;
    texts->addWidget(sellerSkeletonBlock(0, 14, 4));
    texts->addWidget(sellerSkeletonBlock(80, 12, 4));
    row->addLayout(texts, 3);
    row->addWidget(sellerSkeletonBlock(72, 32, 6));
    row->addWidget(sellerSkeletonBlock(72, 32, 6));
    row->addWidget(sellerSkeletonBlock(72, 24, 12));
    row->addWidget(sellerSkeletonBlock(72, 24, 12));
    for (int i = 0; i < 3; ++i)
        row->addWidget(sellerSkeletonBlock(32, 32, 16));
    return sellerSkeletonCard(body, u"sellerProductRowSkeleton"_qs);
}

// The shape for narrow lists: three small pills under the texts replace the metrics and chips, and
// one round block replaces the three buttons. Beside the texts that leaves 20 + 32 = 52 of fixed
// width, against 20 + 4 x 72 + 3 x 32 = 404 in the wide row, spacing aside.
QWidget *sellerProductCompactRowSkeleton()
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(sellerSkeletonBlock(20, 20, 4), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(sellerSkeletonBlock(0, 14, 4));
    texts->addWidget(sellerSkeletonBlock(80, 12, 4));
    auto *pills = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        pills->addWidget(sellerSkeletonBlock(56, 14, 7));
    pills->addStretch(1);
    texts->addLayout(pills);
    row->addLayout(texts, 1);
    row->addWidget(sellerSkeletonBlock(32, 32, 16));
    return sellerSkeletonCard(body, u"sellerProductCompactRowSkeleton"_qs);
}

} // namespace

// The minimum width of 72 counts in the minimum of the line that fitToWidth measures, so changing
// it also moves the widths at which the chips of a list row disappear.
RowMetric::RowMetric(const QString &icon, const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
{
    const AppColorScheme &scheme = kitScheme(this);
    setMinimumWidth(72);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 16, scheme.onSurfaceVariant, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *caption =
        makePlainLabel(label, themeTextStyle(this, TextStyle::labelSmall, std::nullopt, scheme.onSurfaceVariant), this);
    caption->setObjectName(u"rowMetricLabel"_qs);
    texts->addWidget(caption);
    QLabel *number = makePlainLabel(value, themeTextStyle(this, TextStyle::bodyMedium, 700), this);
    number->setObjectName(u"rowMetricValue"_qs);
    texts->addWidget(number);
    row->addLayout(texts);
}

// The widgets appear in the order they are added to the row, and the two chips add themselves
// inside sellerRowChip. The callbacks are moved into m_actions first, because the connections
// below look them up there at the time of a click; an empty callback is skipped.
SellerProductListRow::SellerProductListRow(const api::Product &product, bool isSelected,
                                           SellerProductItemActions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QColor tertiary = sellerProductTertiary(this);
    const bool onSale = isSellerProductOnSale(product);
    setObjectName(u"sellerProductListRow_"_qs + QString::number(product.id));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    // Kept so that fitToWidth can ask this layout for the width the line needs.
    m_line = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_checkbox = new QCheckBox(body);
    m_checkbox->setObjectName(u"sellerProductRowCheckbox"_qs);
    // Set before toggled is connected, so the starting state is not reported as a change by the
    // user.
    m_checkbox->setChecked(isSelected);
    m_checkbox->setAccessibleName(l.sellerProductSelectProduct(product.title));
    connect(m_checkbox, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_actions.onSelectionChanged)
            m_actions.onSelectionChanged(checked);
    });
    row->addWidget(m_checkbox);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(product.title, 1, body);
    title->setObjectName(u"sellerProductRowTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleSmall, 600));
    texts->addWidget(title);
    QLabel *price = makePlainLabel(sellerProductPriceText(product),
                                   themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.primary), body);
    price->setObjectName(u"sellerProductRowPrice"_qs);
    // The title may be elided, but the price stays whole: the text column cannot get narrower than
    // this.
    price->setMinimumWidth(price->sizeHint().width());
    texts->addWidget(price);
    row->addLayout(texts, 3);

    auto *stock = new RowMetric(u"inventory"_qs, l.stock(), QString::number(product.stock), body);
    stock->setObjectName(u"sellerProductRowStock"_qs);
    row->addWidget(stock);
    auto *sales = new RowMetric(u"trending_up"_qs, l.sales(), QString::number(product.salesCount), body);
    sales->setObjectName(u"sellerProductRowSales"_qs);
    row->addWidget(sales);

    // The chip shows the present state, while the toggle button below shows what a click does. A
    // product on sale has a check mark here and "pause" on the button; one off sale has "pause"
    // here and "publish" on the button.
    m_status =
        sellerRowChip(onSale ? u"check_circle"_qs : u"pause"_qs, onSale ? l.productOnSale() : l.sellerProductOffSale(),
                      onSale ? scheme.primary : tertiary, u"sellerProductRowStatusChip"_qs, this, row);
    QString nextText;
    QColor nextColour;
    // Each case sets both the text and the colour. There is no default, so a step added to the
    // enum without a case here would give a chip with no text and no valid colour.
    switch (sellerProductNextStep(product)) {
    case SellerProductNextStep::addImages:
        nextText = l.sellerProductNextAddImages();
        nextColour = tertiary;
        break;
    case SellerProductNextStep::restock:
        nextText = l.sellerProductNextRestock();
        nextColour = scheme.error;
        break;
    case SellerProductNextStep::healthy:
        nextText = l.sellerDashboardTrackAction();
        nextColour = scheme.primary;
        break;
    case SellerProductNextStep::republish:
        nextText = l.onSale();
        nextColour = tertiary;
        break;
    }
    m_next = sellerRowChip(QString(), nextText, nextColour, u"sellerProductRowNextChip"_qs, this, row);

    m_edit = sellerRowIconButton(u"edit"_qs, scheme.primary, l.sellerProductEditProduct(product.title),
                                 u"sellerProductRowEditButton"_qs, this);
    m_toggle = sellerRowIconButton(onSale ? u"pause"_qs : u"publish"_qs, onSale ? tertiary : scheme.primary,
                                   onSale ? l.sellerProductOffSaleProduct(product.title)
                                          : l.sellerProductOnSaleProduct(product.title),
                                   u"sellerProductRowToggleButton"_qs, this);
    m_more = sellerRowIconButton(u"more_vert"_qs, scheme.onSurfaceVariant, l.sellerProductMoreActions(product.title),
                                 u"sellerProductRowMoreButton"_qs, this);
    // Takes a pointer to a member of SellerProductItemActions, so one lambda serves the three
    // buttons and the callback is read from m_actions at the click. It fits only callbacks without
    // arguments; onSelectionChanged takes a bool and is connected by itself above.
    const auto hook = [this](QToolButton *button, std::function<void()> SellerProductItemActions::*callback) {
        connect(button, &QToolButton::clicked, this, [this, callback] {
            if (m_actions.*callback)
                (m_actions.*callback)();
        });
    };
    hook(m_edit, &SellerProductItemActions::onEdit);
    hook(m_toggle, &SellerProductItemActions::onToggleStatus);
    hook(m_more, &SellerProductItemActions::onMoreOptions);
    for (QToolButton *button : {m_edit, m_toggle, m_more})
        row->addWidget(button);

    m_frame = new FrontstageCard(body, this);
    m_frame->setObjectName(u"sellerProductRowFrame"_qs);
    m_frame->setPadding(kListRowPadding);
    m_frame->setSelected(isSelected);
    m_frame->setSemanticLabel(l.viewProduct(product.title));
    m_frame->setOnTap([this] {
        if (m_actions.onTap)
            m_actions.onTap();
    });
    outer->addWidget(m_frame);
}

void SellerProductListRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWidth(event->size().width());
}

// Works out the width with both chips shown, then drops them one by one until the line fits. Say
// the full line needs 700, the next-step chip 80, the status chip 90 and the spacing is 8. At a
// width of 620 the first chip goes, which leaves 700 - 88 = 612, and the status chip stays. At 600
// it goes too, which leaves 514. Nothing else is hidden below that.
void SellerProductListRow::fitToWidth(int width)
{
    // The chips step aside in this order; the toggle button's icon still tells the status.
    QWidget *chips[] = {m_next->parentWidget(), m_status->parentWidget()};
    // A Qt layout leaves hidden widgets out of its minimum size, so this sum covers only the chips
    // now shown.
    int needed = m_line->minimumSize().width() + kListRowPadding.left() + kListRowPadding.right();
    // Hidden chips are added back so the sum does not depend on the last resize. Without this, the
    // line of the example would measure 612 at a width of 620 with one chip hidden, and that chip
    // would come back although 700 is needed.
    for (QWidget *chip : chips) {
        if (chip->isHidden())
            needed += chip->sizeHint().width() + m_line->spacing();
    }
    // The sum shrinks only when a chip is hidden, so the second chip is tested against what
    // remains. If the first one fits, the second does as well.
    for (QWidget *chip : chips) {
        const bool fits = needed <= width;
        chip->setVisible(fits);
        if (!fits)
            needed -= chip->sizeHint().width() + m_line->spacing();
    }
}

// Checkbox and frame both report through the one callback, which may be empty. The status, stock
// and sales are plain texts here, not chips and metrics, and the title may take two lines where
// the list row allows one.
SellerProductBulkRow::SellerProductBulkRow(const api::Product &product, bool isSelected,
                                           std::function<void(bool)> onSelectionChanged, QWidget *parent)
    : QWidget(parent)
    , m_onSelectionChanged(std::move(onSelectionChanged))
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const bool onSale = isSellerProductOnSale(product);
    setObjectName(u"sellerProductBulkRow_"_qs + QString::number(product.id));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_checkbox = new QCheckBox(body);
    m_checkbox->setObjectName(u"sellerProductBulkCheckbox"_qs);
    // Done before the connection, so building a selected row does not call the callback.
    m_checkbox->setChecked(isSelected);
    m_checkbox->setAccessibleName(l.sellerProductSelectProduct(product.title));
    connect(m_checkbox, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_onSelectionChanged)
            m_onSelectionChanged(checked);
    });
    row->addWidget(m_checkbox, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new ElidedLabel(product.title, 2, body);
    title->setObjectName(u"sellerProductBulkTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleSmall, 600));
    texts->addWidget(title);
    QLabel *price = makePlainLabel(sellerProductPriceText(product),
                                   themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.primary), body);
    price->setObjectName(u"sellerProductBulkPrice"_qs);
    texts->addWidget(price);
    // The facts need a widget of their own to carry the FlowLayout, with gaps of 12 and 2.
    auto *facts = new QWidget(body);
    auto *flow = new FlowLayout(facts, 12, 2, false);
    flow->setContentsMargins(0, 0, 0, 0);
    m_status = makePlainLabel(
        onSale ? l.productOnSale() : l.sellerProductOffSale(),
        themeTextStyle(this, TextStyle::bodySmall, 700, onSale ? scheme.primary : sellerProductTertiary(this)), facts);
    m_status->setObjectName(u"sellerProductBulkStatus"_qs);
    flow->addWidget(m_status);
    const TextStyleSpec muted = themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant);
    QLabel *stock = makePlainLabel(l.sellerProductStockLabel(product.stock), muted, facts);
    stock->setObjectName(u"sellerProductBulkStock"_qs);
    flow->addWidget(stock);
    QLabel *sales = makePlainLabel(l.sellerProductSales(product.salesCount), muted, facts);
    sales->setObjectName(u"sellerProductBulkSales"_qs);
    flow->addWidget(sales);
    texts->addWidget(facts);
    row->addLayout(texts, 1);

    m_frame = new FrontstageCard(body, this);
    m_frame->setObjectName(u"sellerProductBulkFrame"_qs);
    m_frame->setPadding(QMargins(12, 10, 12, 10));
    m_frame->setSelected(isSelected);
    m_frame->setSemanticLabel(l.sellerProductSelectProduct(product.title));
    // The selection is captured as it was at construction: a row built unselected reports true on
    // a tap. The tap calls the callback directly and leaves the checkbox as it is, so its toggled
    // signal does not report a second time.
    m_frame->setOnTap([this, isSelected] {
        if (m_onSelectionChanged)
            m_onSelectionChanged(!isSelected);
    });
    outer->addWidget(m_frame);
}

// Starts with the wide shape, as the real width is not known before the first resize. The outer
// layout has to exist before rebuild, which adds the column to it.
SellerProductLoadingList::SellerProductLoadingList(SellerProductViewMode viewMode, QWidget *parent)
    : QWidget(parent)
    , m_viewMode(viewMode)
{
    setObjectName(u"sellerProductLoadingList"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild(false);
}

// Looks only at direct children of the column, so blocks inside a skeleton are not listed.
QList<QWidget *> SellerProductLoadingList::placeholders() const
{
    QList<QWidget *> shown;
    if (!m_column)
        return shown;
    for (QWidget *child : m_column->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->objectName().endsWith(u"Skeleton"))
            shown.append(child);
    }
    return shown;
}

// Replaces the whole column, as the wide and compact skeletons share no widgets. In cards mode
// compact has no effect on what is built.
void SellerProductLoadingList::rebuild(bool compact)
{
    // m_built lets the first call through: the constructor asks for false, which m_compact already
    // holds, and would otherwise build nothing. Later it saves a rebuild on each resize that stays
    // on the same side of the limit.
    if (m_built && compact == m_compact)
        return;
    m_built = true;
    m_compact = compact;
    // Takes the old skeletons along as children and also removes the column from the outer layout.
    // On the first call the pointer is null and nothing happens.
    delete m_column;
    m_column = new QWidget(this);
    m_column->setObjectName(u"sellerProductLoadingColumn"_qs);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(frontstageListPadding(this, 8));
    column->setSpacing(12);
    const int count = m_viewMode == SellerProductViewMode::cards ? kCardPlaceholders : kRowPlaceholders;
    for (int i = 0; i < count; ++i) {
        QWidget *placeholder = m_viewMode == SellerProductViewMode::cards
                                   ? sellerProductCardSkeleton()
                                   : (compact ? sellerProductCompactRowSkeleton() : sellerProductRowSkeleton());
        placeholder->setParent(m_column);
        column->addWidget(placeholder);
    }
    column->addStretch(1);
    layout()->addWidget(m_column);
    // Taller than the space given: cut at the bottom, never scrolled.
    clipToGivenHeight(m_column);
}

void SellerProductLoadingList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the list has two shapes: 899 gives compact rows, 900 the wide ones. Cards keep the
    // column from the constructor, so isCompact() stays false for them.
    if (m_viewMode == SellerProductViewMode::list)
        rebuild(event->size().width() < kCompactBelow);
}

} // namespace porlu::features::seller

#include "moc_seller_product_rows.cpp"
