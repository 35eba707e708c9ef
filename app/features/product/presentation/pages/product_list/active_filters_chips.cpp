/*
 * Shows the active filters as removable chips, where a click on a close icon answers with a new
 * filter set instead of changing the current one. ActiveFiltersChips reads its filters once, while
 * it is built, and makes at most two chips inside a rounded box. The chips know nothing about
 * filters: each runs the callback it was given, which builds a reduced copy through a static
 * helper and passes it to m_onFiltersChanged. Nothing here updates the chips afterwards, so
 * showing the new filters takes a new widget.
 */
#include "features/product/presentation/pages/product_list/active_filters_chips.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace porlu::features::product {

using namespace core;

namespace {

// A bordered, rounded box around the chips.
class ChipWrapBox final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const AppColorScheme &scheme = kitScheme(this);
        paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12,
                          withOpacity(scheme.surfaceContainerLow, 0.6), scheme.outlineVariant, 1);
    }
};

} // namespace

// The theme is looked up through the parent when there is one. Text and icon colours are fixed
// here, whereas the outline colour is read again at each paint.
ActiveFilterChip::ActiveFilterChip(const QString &label, const QString &value, const QString &icon,
                                   QColor backgroundColor, std::function<void()> onDeleted, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(value)
    , m_background(backgroundColor)
{
    const QWidget *context = parent ? parent : this;
    const AppColorScheme &scheme = kitScheme(context);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    row->addWidget(new IconLabel(icon, 16, scheme.onSurface, this));
    auto *name = makePlainLabel(label + QStringLiteral(": "),
                                themeTextStyle(context, TextStyle::labelMedium, std::nullopt, scheme.onSurface), this);
    name->setObjectName(QStringLiteral("activeFilterChipLabel"));
    row->addWidget(name);
    // The value can be a code from outside: plain text, cut rather than widening the chip.
    auto *shown =
        makePlainLabel(QString(), themeTextStyle(context, TextStyle::labelMedium, 700, scheme.onSurface), this);
    shown->setObjectName(QStringLiteral("activeFilterChipValue"));
    // The cut is measured with the label's own font, so the text style must be set before this. A
    // value 300 pixels wide is shortened to fit 180 and ends in an ellipsis, while the tool tip
    // and the accessible name keep it whole.
    shown->setText(QFontMetrics(shown->font()).elidedText(value, Qt::ElideRight, kMaxValueWidth));
    shown->setMaximumWidth(kMaxValueWidth);
    shown->setToolTip(core::plainToolTip(value));
    row->addWidget(shown);
    m_delete = new PaintedToolButton(this);
    m_delete->setObjectName(QStringLiteral("activeFilterChipDelete"));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setIcon(kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 16));
    m_delete->setIconSize(QSize(16, 16));
    m_delete->setFixedSize(24, 24);
    m_delete->setAccessibleName(l10n::catalogue().delete_());
    // An empty callback is allowed and makes the click do nothing.
    connect(m_delete, &QToolButton::clicked, this, [onDeleted = std::move(onDeleted)] {
        if (onDeleted)
            onDeleted();
    });
    row->addWidget(m_delete);
    setAccessibleName(label + QStringLiteral(": ") + value);
}

void ActiveFilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Moving the edges in by half a pixel keeps the 1 wide outline inside the widget: on a chip
    // 100 wide the centre of the stroke runs from 0.5 to 99.5.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, m_background,
                      withOpacity(kitScheme(this).outline, 0.3), 1);
}

SearchFiltersPtr ActiveFiltersChips::withoutInStock(const SearchFilters &filters)
{
    // sourcePlatform is copied, so that filter survives the removal of the in-stock one. A field
    // not named here falls back to its default, so a new filter must be added to both helpers to
    // be kept.
    return std::make_shared<const SearchFilters>(SearchFilters{
        .keyword = filters.keyword,
        .category = filters.category,
        .productType = filters.productType,
        .sourceRegion = filters.sourceRegion,
        .sourcePlatform = filters.sourcePlatform,
    });
}

SearchFiltersPtr ActiveFiltersChips::withoutSourcePlatform(const SearchFilters &filters)
{
    return std::make_shared<const SearchFilters>(SearchFilters{
        .keyword = filters.keyword,
        .category = filters.category,
        .inStock = filters.inStock,
        .productType = filters.productType,
        .sourceRegion = filters.sourceRegion,
    });
}

ActiveFiltersChips::ActiveFiltersChips(SearchFiltersPtr filters, std::function<void(SearchFiltersPtr)> onFiltersChanged,
                                       QWidget *parent)
    : QWidget(parent)
    , m_filters(std::move(filters))
    , m_onFiltersChanged(std::move(onFiltersChanged))
{
    setObjectName(QStringLiteral("activeFiltersChips"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A null filter set counts as no filter. An inStock of false gets no chip, while a platform
    // counts as soon as it has a value, even an empty text.
    const bool inStock = m_filters && m_filters->inStock == true;
    const bool platform = m_filters && m_filters->sourcePlatform.has_value();
    if (!inStock && !platform)
        return;
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    auto *box = new ChipWrapBox(this);
    box->setObjectName(QStringLiteral("activeFiltersChipWrap"));
    outer->addWidget(box);
    auto *flow = new FlowLayout(box, 8, 8, false);
    flow->setContentsMargins(8, 8, 8, 8);
    // Each callback holds its own reference to the filter set, which is not null here because one
    // of the two flags is true.
    const SearchFiltersPtr current = m_filters;
    if (inStock) {
        auto *chip = new ActiveFilterChip(
            l10n.stock(), l10n.inStock(), QStringLiteral("inventory_2_outlined"), scheme.primaryContainer,
            [this, current] {
                if (m_onFiltersChanged)
                    m_onFiltersChanged(withoutInStock(*current));
            },
            box);
        chip->setObjectName(QStringLiteral("activeFilterInStockChip"));
        flow->addWidget(chip);
    }
    if (platform) {
        auto *chip = new ActiveFilterChip(
            l10n.productListSource(), *m_filters->sourcePlatform, QStringLiteral("public"), scheme.tertiaryContainer,
            [this, current] {
                if (m_onFiltersChanged)
                    m_onFiltersChanged(withoutSourcePlatform(*current));
            },
            box);
        chip->setObjectName(QStringLiteral("activeFilterSourcePlatformChip"));
        flow->addWidget(chip);
    }
}

} // namespace porlu::features::product

#include "moc_active_filters_chips.cpp"
