/*
 * Shows the imported products as a lazily built list of cards and reports clicks on a card's
 * buttons to the owner as list positions. setProducts stores the shared list and gives the list
 * view its row count; the row builder reads that same list when a row is needed. A card takes its
 * texts from the product once, while it is built, so a later change of the data has to come
 * through setProducts to be seen. Wheel turns the list cannot use are passed on to the scroll area
 * around it.
 */
#include "features/product_import/presentation/narrow/mobile_preview_section.h"

#include "features/product_import/domain/import_helpers.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace porlu::features::product_import {

namespace {

// The button has an icon and no text, so the tooltip text doubles as its accessible name. Qt
// renders tooltip text that looks like HTML, and this text can hold a product title, hence
// plainToolTip for the tooltip while the name takes the text as it is.
QToolButton *previewRowButton(const QString &icon, QColor colour, const QString &tooltip, const QString &name,
                              QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(core::kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    return button;
}

// QLabel guesses the format of its text by default; a fixed plain format shows angle brackets in
// imported text literally.
QLabel *previewPlainLabel(const QString &text, const core::TextStyleSpec &style, QWidget *parent)
{
    QLabel *label = core::makePlainLabel(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Trimming only decides whether the title counts as blank; a title that has text is returned with
// its spaces. Positions start at 0, so a blank title at position 0 gives "#1", the number in the
// row's circle.
QString MobileProductItem::displayName(const api::ProductCreateParam &product, int position)
{
    return product.title.trimmed().isEmpty() ? u"#"_qs + QString::number(position + 1) : product.title;
}

// The product is read only during construction and no reference to it is kept. The position is
// zero-based and goes into the object name unchanged, while the visible number is one higher.
MobileProductItem::MobileProductItem(const api::ProductCreateParam &product, int position, Actions actions,
                                     QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
{
    setObjectName(u"mobileProductItem_%1"_qs.arg(position));
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    setMargin(QMargins(0, 0, 0, 8));
    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(12);

    // A corner radius of 20 on a 40 by 40 panel makes it a full circle.
    auto *circle = new core::RoundedPanel(scheme.primaryContainer, QColor(), 20, content);
    circle->setFixedSize(40, 40);
    auto *circleLayout = new QVBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *number = previewPlainLabel(
        QString::number(position + 1),
        core::themeTextStyle(content, core::TextStyle::bodyMedium, QFont::Bold, scheme.onPrimaryContainer), circle);
    number->setObjectName(u"mobileProductNumber"_qs);
    number->setAlignment(Qt::AlignCenter);
    circleLayout->addWidget(number);
    row->addWidget(circle, 0, Qt::AlignVCenter);

    auto *texts = new QWidget(content);
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new core::ElidedLabel(product.title, 1, texts);
    title->setObjectName(u"mobileProductTitle"_qs);
    core::applyTextStyle(title, core::themeTextStyle(content, core::TextStyle::bodyMedium, QFont::DemiBold));
    column->addWidget(title);
    column->addSpacing(4);
    QLabel *price = previewPlainLabel(
        productPriceText(product),
        core::themeTextStyle(content, core::TextStyle::bodyMedium, QFont::Bold, scheme.primary), texts);
    price->setObjectName(u"mobileProductPrice"_qs);
    column->addWidget(price);
    column->addSpacing(2);
    QLabel *category = previewPlainLabel(
        importCategoryName(product.category.wireText()),
        core::themeTextStyle(content, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), texts);
    category->setObjectName(u"mobileProductCategory"_qs);
    column->addWidget(category);
    row->addWidget(texts, 1);

    // The buttons name the product through displayName, so their tooltips still tell rows apart
    // when the title is blank.
    const QString name = displayName(product, position);
    m_preview = previewRowButton(u"preview"_qs, scheme.onSurfaceVariant, l.productImportPreviewProduct(name),
                                 u"mobileProductPreviewButton"_qs, content);
    m_edit = previewRowButton(u"edit"_qs, scheme.onSurfaceVariant, l.sellerProductEditProduct(name),
                              u"mobileProductEditButton"_qs, content);
    m_delete = previewRowButton(u"delete"_qs, scheme.error, l.sellerProductDeleteProduct(name),
                                u"mobileProductDeleteButton"_qs, content);
    // Each callback is moved out of the by-value actions into its own lambda, so actions is spent
    // after the three connects. An empty callback makes its button do nothing.
    connect(m_preview, &QToolButton::clicked, this, [run = std::move(actions.preview)] {
        if (run)
            run();
    });
    connect(m_edit, &QToolButton::clicked, this, [run = std::move(actions.edit)] {
        if (run)
            run();
    });
    connect(m_delete, &QToolButton::clicked, this, [run = std::move(actions.remove)] {
        if (run)
            run();
    });
    row->addWidget(m_preview);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    setChild(content);
}

MobilePreviewSection::MobilePreviewSection(Actions actions, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"mobilePreviewSection"_qs);
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    setMargin(QMargins(0, 0, 0, 8));
    setPadding(QMargins(16, 16, 16, 16));
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new core::IconLabel(u"preview"_qs, 22, scheme.primary, content));
    m_title =
        previewPlainLabel(QString(), core::themeTextStyle(content, core::TextStyle::bodyLarge, QFont::Bold), content);
    m_title->setObjectName(u"mobilePreviewTitle"_qs);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    m_list = new core::LazyListView(content);
    m_list->setObjectName(u"mobilePreviewList"_qs);
    m_list->setFixedHeight(kListHeight);
    m_list->setOverscan(200);
    m_list->setFrameShape(QFrame::NoFrame);
    // Runs when the list needs a row and reads m_products at that moment, not as it was at
    // construction. Without a list, or for a row outside it, it answers null. The callbacks
    // capture the row's number rather than its product, so after a deletion shifts the positions
    // the rows have to be built again.
    m_list->setRowBuilder([this](int row) -> QWidget * {
        if (!m_products || row < 0 || row >= m_products->size())
            return nullptr;
        MobileProductItem::Actions bound;
        bound.preview = [this, row] {
            if (m_actions.preview)
                m_actions.preview(row);
        };
        bound.edit = [this, row] {
            if (m_actions.edit)
                m_actions.edit(row);
        };
        bound.remove = [this, row] {
            if (m_actions.remove) {
                // Not from inside the row's own click: the deletion rebuilds the rows.
                const auto remove = m_actions.remove;
                // The callback is copied into the queued call, and `this` as its context makes Qt
                // drop the call if the section is destroyed first.
                QMetaObject::invokeMethod(
                    this, [remove, row] { remove(row); }, Qt::QueuedConnection);
            }
        };
        return new MobileProductItem(m_products->at(row), row, std::move(bound));
    });
    column->addWidget(m_list);
    // A scroll area receives its wheel events on the viewport, so the filter sits there and not on
    // the list itself. eventFilter uses m_list, which is set by now.
    m_list->viewport()->installEventFilter(this);
    setChild(content);
}

// Returning false lets the list handle the event as usual; returning true ends it here, so that
// one turn does not move both the list and the page.
bool MobilePreviewSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport() || event->type() != QEvent::Wheel)
        return core::FrontstageCard::eventFilter(watched, event);
    // A turn the list cannot follow (a short list, or one at its edge) scrolls the page around it instead, so
    // the pointer resting on the list never stalls the page.
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // The vertical angle is preferred, and the pixel distance is used when the angle is 0. Only
    // the sign matters below: positive scrolls towards the top.
    const int turn = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->pixelDelta().y();
    const QScrollBar *own = m_list->verticalScrollBar();
    // With a range of 0 to 400 and the value at 0, a turn of +120 cannot move the list and goes to
    // the page, while -120 can. A list that fits has equal ends, so neither direction moves it.
    const bool listMoves = (turn > 0 && own->value() > own->minimum()) || (turn < 0 && own->value() < own->maximum());
    if (turn == 0 || listMoves)
        return false;
    // The search starts above this section, so it finds the nearest scroll area around it and not
    // the section's own list. With none around, the list keeps the event.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *outer = qobject_cast<QAbstractScrollArea *>(up)) {
            QCoreApplication::sendEvent(outer->verticalScrollBar(), event);
            return true;
        }
    }
    return false;
}

// A null list counts as 0 products.
void MobilePreviewSection::setProducts(std::shared_ptr<const QList<api::ProductCreateParam>> products)
{
    // Compared before the move below replaces m_products. The same pointer does not mean unchanged
    // content: the page writes edits into the list in place, so that case resets the rows even
    // though the count is the same.
    const bool sameList = products == m_products;
    m_products = std::move(products);
    const int count = m_products ? int(m_products->size()) : 0;
    m_title->setText(l10n::catalogue().productImportPreviewCount(count));
    if (sameList)
        m_list->resetRows(count);
    else
        m_list->setRowCount(count);
}

// Null when the list holds no live row for the position, for instance because it has not been
// scrolled into view.
MobileProductItem *MobilePreviewSection::rowAt(int position) const
{
    return qobject_cast<MobileProductItem *>(m_list->liveRow(position));
}

} // namespace porlu::features::product_import

#include "moc_mobile_preview_section.cpp"
