/*
 * Shows a row of category chips that scrolls sideways and reports which one is tapped. The
 * constructor builds a self-painted pill per category inside a scroll area with hidden bars, with
 * colours and checked state taken from the selection it is given. A tap does not alter that
 * selection; it only calls the callback. One event filter on the viewport, the row and the pills
 * turns sideways wheel turns and left-button drags into scroll positions. Press, move and release
 * work together through the tracking flags and the scroll value noted at the press, which is how a
 * drag is told from a tap.
 */
#include "features/product/presentation/pages/product_list/product_list_shortcuts_section.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace porlu::features::product {

using namespace core;

namespace {

// Also the height of the scroll area, so the strip fits its chips exactly and has nothing to
// scroll vertically.
constexpr int kPillHeight = 34;
constexpr int kPillMinWidth = 54;
constexpr int kPillPadding = 12;
constexpr int kChipGap = 8;

using ShortLabel = QString (l10n::AppLocalizations::*)() const;

// Gives the catalogue method and not its text, so the text is read from the catalogue when the
// label is asked for. A value outside the list gives nullopt, and the caller falls back to the
// display name.
std::optional<ShortLabel> shortLabelOf(ProductCategoryEnum value)
{
    using L = l10n::AppLocalizations;
    switch (value.value()) {
    case ProductCategoryEnum::ELECTRONICS: return &L::productCategoryShortElectronics;
    case ProductCategoryEnum::MOBILE: return &L::productCategoryShortMobile;
    case ProductCategoryEnum::CLOTHING: return &L::productCategoryShortClothing;
    case ProductCategoryEnum::SHOES: return &L::productCategoryShortShoes;
    case ProductCategoryEnum::BAGS: return &L::productCategoryShortBags;
    case ProductCategoryEnum::BEAUTY: return &L::productCategoryShortBeauty;
    case ProductCategoryEnum::HEALTH: return &L::productCategoryShortHealth;
    case ProductCategoryEnum::FOOD: return &L::productCategoryShortFood;
    case ProductCategoryEnum::HOME: return &L::productCategoryShortHome;
    case ProductCategoryEnum::FURNITURE: return &L::productCategoryShortFurniture;
    case ProductCategoryEnum::BABY: return &L::productCategoryShortBaby;
    case ProductCategoryEnum::TOYS: return &L::productCategoryShortToys;
    case ProductCategoryEnum::PET_SUPPLIES: return &L::productCategoryShortPets;
    case ProductCategoryEnum::SPORTS: return &L::productCategoryShortSports;
    case ProductCategoryEnum::OUTDOOR: return &L::productCategoryShortOutdoor;
    case ProductCategoryEnum::AUTOMOTIVE: return &L::productCategoryShortAutomotive;
    case ProductCategoryEnum::BOOKS: return &L::productCategoryShortBooks;
    case ProductCategoryEnum::SECOND_HAND: return &L::productCategoryShortSecondHand;
    case ProductCategoryEnum::CREATOR_SUBSCRIPTION: return &L::productCategoryShortSubscription;
    case ProductCategoryEnum::OTHER: return &L::productCategoryShortOther;
    default: return std::nullopt;
    }
}

TextStyleSpec pillTextStyle(const QWidget *context, const QColor &colour)
{
    return themeTextStyle(context, TextStyle::labelMedium, 700, colour);
}

} // namespace

QString productListShortcutLabel(const ProductCategory &category)
{
    if (!category.enumValue)
        return category.displayName;
    // The operator .* applies the method pointer to the catalogue, and the star after it unwraps
    // the optional.
    if (const std::optional<ShortLabel> label = shortLabelOf(*category.enumValue))
        return (l10n::catalogue().**label)();
    return category.displayName;
}

bool productListShortcutSelected(const ProductCategory &category, const std::optional<QString> &selected)
{
    // With nothing selected, the category without an enum value is the lit one; once there is a
    // selection, the names alone decide.
    if (!category.enumValue && !selected)
        return true;
    return selected && *selected == category.name;
}

ShortcutPillColors ProductListShortcutPill::colorsFor(const QWidget *context, bool selected)
{
    const AppColorScheme &scheme = kitScheme(context);
    if (selected)
        return {withOpacity(scheme.primary, 0.22), scheme.primary, withOpacity(scheme.primary, 0.62)};
    // A colour the scheme leaves unset is an invalid QColor, so each one has a plainer scheme
    // colour to fall back on.
    const QColor container = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
    const QColor label = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    const QColor outline = scheme.outline.isValid() ? scheme.outline : scheme.onSurface;
    return {withOpacity(container, 0.18), label, withOpacity(outline, 0.30)};
}

ProductListShortcutPill::ProductListShortcutPill(const QString &label, bool selected, QWidget *parent)
    : QPushButton(label, parent)
    , m_selected(selected)
{
    // Worked out once and kept in m_colours, so painting does no theme lookup and the pill keeps
    // the colours it was built with.
    const ShortcutPillColors colours = colorsFor(parent ? parent : this, selected);
    applyTextStyle(this, pillTextStyle(parent ? parent : this, colours.label));
    setCursor(Qt::PointingHandCursor);
    // A checkable button toggles itself on every click; the section's click handler sets it back.
    setCheckable(true);
    setChecked(selected);
    setAutoDefault(false);
    setFixedHeight(kPillHeight);
    // The row can neither squeeze nor stretch a pill, so too many of them overflow the strip and
    // make it scroll.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_colours = colours;
}

void ProductListShortcutPill::paintEvent(QPaintEvent *)
{
    // Drawn here: nine chips with a style sheet each cost a style object and a polish apiece on every build.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the middle of the 1 px border on pixel centres, so the line stays
    // sharp and inside the widget.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, m_colours.fill, m_colours.border, 1);
    painter.setPen(m_colours.label);
    painter.setFont(font());
    painter.drawText(rect().adjusted(kPillPadding, 0, -kPillPadding, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

QSize ProductListShortcutPill::sizeHint() const
{
    // The whole label on one line: a long one widens the chip.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // A text 20 px wide needs 20 + 24 + 2 = 46, so the minimum of 54 applies; one of 60 px gives
    // 86.
    return QSize(qMax(kPillMinWidth, textWidth + 2 * kPillPadding + 2), kPillHeight);
}

ProductListShortcutsSection::ProductListShortcutsSection(
    QList<ProductCategory> categories, std::optional<QString> selectedCategory,
    std::function<void(const ProductCategory &)> onCategorySelected, QWidget *parent)
    : QWidget(parent)
    , m_categories(std::move(categories))
    , m_onCategorySelected(std::move(onCategorySelected))
{
    setObjectName(QStringLiteral("productListShortcutsSection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("productCategoryShortcutChips"));
    outer->addWidget(box);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 8, 12, 8);

    auto *scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("productCategoryShortcutScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The bars are hidden but still exist: the event filter scrolls by setting the horizontal
    // bar's value.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kPillHeight);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    boxLayout->addWidget(scroll);

    // Made without a parent, because setWidget below hands it to the scroll area.
    auto *line = new QWidget;
    line->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ProductCategory &category : std::as_const(m_categories)) {
        const QString label = productListShortcutLabel(category);
        auto *pill = new ProductListShortcutPill(label, productListShortcutSelected(category, selectedCategory), line);
        // chipFor finds a chip by this name, so the prefix must be the same in both places.
        pill->setObjectName(QStringLiteral("productCategoryChip_") + category.name);
        pill->setAccessibleName(l10n::catalogue().productListCategorySemantic(label));
        // The handler captures a copy, so it does not depend on the list entry.
        const ProductCategory tapped = category;
        connect(pill, &QPushButton::clicked, this, [this, tapped, pill] {
            // The chip shows the feed's selection, not its own toggling.
            pill->setChecked(pill->isSelectedChip());
            // Called last, so the handler touches neither the pill nor the section after the host
            // has reacted.
            if (m_onCategorySelected)
                m_onCategorySelected(tapped);
        });
        row->addWidget(pill);
        row->addSpacing(kChipGap);
    }
    // Takes up the spare width, so a few chips stay at the left.
    row->addStretch(1);
    scroll->setWidget(line);
    // Repeated after setWidget because that call switches the widget's background filling on.
    line->setAutoFillBackground(false); // the feed shows through
    // Set before the filters are installed, because eventFilter uses it without a null test.
    m_strip = scroll;
    scroll->viewport()->installEventFilter(this);
    line->installEventFilter(this);
    // A press on a chip is delivered to the chip first, so a drag that starts there is seen only
    // with a filter on the chip itself.
    for (ProductListShortcutPill *pill : line->findChildren<ProductListShortcutPill *>())
        pill->installEventFilter(this);
}

bool ProductListShortcutsSection::eventFilter(QObject *watched, QEvent *event)
{
    QScrollBar *bar = m_strip->horizontalScrollBar();
    switch (event->type()) {
    case QEvent::Wheel: {
        // Wheel events reach the viewport from the chips; a plain vertical turn is left to the feed.
        if (watched != m_strip->viewport())
            break;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint angle = wheel->angleDelta();
        const QPoint pixels = wheel->pixelDelta();
        int delta = 0;
        // Sideways movement counts directly, a vertical turn only with Shift. Pixel deltas are
        // preferred; otherwise a wheel notch of 120 moves three single steps, so a step of 20
        // gives 120 * 20 * 3 / 120 = 60.
        if (angle.x() != 0 || pixels.x() != 0)
            delta = pixels.x() != 0 ? pixels.x() : angle.x() * bar->singleStep() * 3 / 120;
        else if (wheel->modifiers() & Qt::ShiftModifier)
            delta = pixels.y() != 0 ? pixels.y() : angle.y() * bar->singleStep() * 3 / 120;
        // With no sideways movement, or with all chips in view, the event is passed on, so the
        // feed can still scroll.
        if (delta == 0 || bar->maximum() == 0)
            break;
        // A positive delta moves the content to the right, which means a smaller bar value;
        // setValue keeps the result within the bar's range.
        bar->setValue(bar->value() - delta);
        // Taken here: the feed around does not scroll as well.
        wheel->accept();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_tracking = true;
            m_dragging = false;
            // Global coordinates, because the chip under the pointer moves with the strip and its
            // local ones would shift during the drag.
            m_pressAt = mouse->globalPosition();
            m_pressValue = bar->value();
        }
        // Not consumed: the chip needs the press to be able to click when the drag never starts.
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_tracking || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPointF moved = mouse->globalPosition() - m_pressAt;
        // Only horizontal distance starts a drag, so small jitters remain a tap. Once dragging,
        // this test is skipped and the strip can follow the pointer back to where it was pressed.
        if (!m_dragging && std::abs(moved.x()) < QApplication::startDragDistance())
            break;
        if (!m_dragging) {
            m_dragging = true;
            // A drag is not a tap: the chip under the press lets go without clicking.
            if (auto *chip = qobject_cast<QAbstractButton *>(watched))
                chip->setDown(false);
        }
        // Measured from the press and not from the last move, so rounding does not add up: pressed
        // at value 100 and dragged 30 px to the left, the bar goes to 130.
        bar->setValue(m_pressValue - int(std::lround(moved.x())));
        // Consumed, so the chip does not see the move and go down again under the pointer.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Read before the reset, which has to happen after a tap as well as after a drag.
        const bool dragged = m_dragging;
        m_tracking = false;
        m_dragging = false;
        if (dragged) {
            if (auto *chip = qobject_cast<QAbstractButton *>(watched))
                chip->setDown(false);
            // The chip never gets this release, so a drag ends without a click; after a tap the
            // release goes through and the chip clicks.
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

ProductListShortcutPill *ProductListShortcutsSection::chipFor(const QString &categoryName) const
{
    // Null when no chip carries that name.
    return findChild<ProductListShortcutPill *>(QStringLiteral("productCategoryChip_") + categoryName);
}

} // namespace porlu::features::product

#include "moc_product_list_shortcuts_section.cpp"
