/*
 * Draws a list of products as fixed-height rows and turns clicks on a row's three painted buttons
 * into callbacks. The table widget hands the model a pointer to the caller's whole list plus two
 * parallel lists, the index each row shows and the position each row reports. The delegate reads
 * products through the model while painting, and that painting is what starts a thumbnail load; an
 * arrived or failed load emits dataChanged so the cell is drawn again. Painting, clicks, tooltips
 * and actionRect() share one geometry function, so they agree on where a button is. The caller's
 * list must stay alive and unmoved between calls of setProducts().
 */
#include "features/product_import/presentation/workbench/pc_product_table.h"

#include "features/product_import/domain/import_helpers.h"

#include "core/async/attempt.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/services/image_cache/oracle_image_service.h"
#include "core/services/image_cache/product_image_cache_service.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/line_breaks.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>

namespace porlu::features::product_import {

using api::ProductCreateParam;

namespace {

// The 100-pixel image box leaves 8 pixels above and below it in a 116-pixel row, so the two values
// have to change together.
constexpr int kPcRowHeight = 116;
constexpr int kPcImageBox = 100;
constexpr int kPcActionSize = 40;
// Half of this gap is taken off each side of a cell, and the header's style sheet repeats that
// half as its 12-pixel padding.
constexpr int kPcColumnGap = 24;
// Twice the width of the image box, so a thumbnail keeps its detail on a screen with a pixel ratio
// of 2.
constexpr int kPcThumbnailDecodeWidth = 200;

QString pcCategoryName(const ProductCreateParam &product)
{
    return importCategoryName(previewCategoryOf(product.category).wireText());
}

// The trimmed address is also the key of the model's thumbnail, request and failure records, so
// every lookup has to go through this function. It is empty when the product has no images.
QString pcFirstImage(const ProductCreateParam &product)
{
    return product.imageUrls.isEmpty() ? QString() : product.imageUrls.items().first().trimmed();
}

// The three buttons of a row's actions cell, in order, inside the cell's rectangle.
std::array<QRect, 3> pcActionRects(const QRect &cell)
{
    // In a cell at x 0 the buttons start at 12, 60 and 108, which is half the gap and then steps
    // of 40 plus 8. In a 116-pixel row they begin 38 pixels down.
    std::array<QRect, 3> rects;
    const int top = cell.top() + (cell.height() - kPcActionSize) / 2;
    for (int i = 0; i < 3; ++i)
        rects[i] = QRect(cell.left() + kPcColumnGap / 2 + i * (kPcActionSize + 8), top, kPcActionSize, kPcActionSize);
    return rects;
}

// The numbers follow the order of PcProductTable::Action and of the icons in paint(); changing one
// order means changing all three.
QString pcActionText(int action, const QString &title)
{
    const auto &l = l10n::catalogue();
    switch (action) {
    case 0: return l.productImportPreviewProduct(title);
    case 1: return l.sellerProductEditProduct(title);
    default: return l.sellerProductDeleteProduct(title);
    }
}

// Paints the buttons instead of creating widgets for them, so hit testing and tooltips are worked
// out by hand from the same rectangles. The context widget is where paint() gets its colours.
class PcProductRowDelegate : public QStyledItemDelegate
{
public:
    PcProductRowDelegate(PcProductTable *table, QWidget *context)
        : QStyledItemDelegate(table)
        , m_table(table)
        , m_context(context)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const core::AppColorScheme &scheme = core::kitScheme(m_context);
        // The cast holds only while the view shows PcProductTableModel directly; a proxy model in
        // between would break it here and in helpEvent().
        const auto *model = static_cast<const PcProductTableModel *>(index.model());
        // Text and image keep 12 pixels from each side, whereas the hover fill, the bottom line
        // and the button rectangles start from the full option.rect.
        const QRect cell = option.rect.adjusted(kPcColumnGap / 2, 0, -kPcColumnGap / 2, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, core::withOpacity(scheme.onSurface, 0.04));
        // QRect::bottom() is the last pixel row inside the cell, so this one-pixel line does not
        // spill into the next row.
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                          scheme.outlineVariant);
        const ProductCreateParam &product = model->productAt(index.row());
        QFont font = option.font;
        switch (index.column()) {
        case PcProductTableModel::imageColumn: {
            const QRect box(cell.left(), cell.top() + (cell.height() - kPcImageBox) / 2, kPcImageBox, kPcImageBox);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(box), 8, 8);
            painter->fillPath(clip, scheme.surfaceContainerHighest);
            // thumbnail() comes before the state is read because it may fill the cache or start
            // the load, and the state should reflect that.
            const QImage image = model->thumbnail(index.row());
            const QString state = model->data(index, PcProductTableModel::kThumbnailStateRole).toString();
            if (!image.isNull()) {
                // The picture fills the box and loses its overhang: 400x200 scales to 200x100, is
                // centred, and the rounded clip cuts 50 pixels from either side.
                const QSize scaled = image.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
                const QRect target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                                   scaled.width(), scaled.height());
                painter->setClipPath(clip);
                painter->drawImage(target, image);
                painter->setClipping(false);
            } else if (state == u"loading") {
                QPen pen(scheme.primary, 2);
                painter->setPen(pen);
                // Qt counts arc angles in sixteenths of a degree, with negative spans running
                // clockwise. This is three quarters of a circle from twelve o'clock, the same at
                // every paint.
                painter->drawArc(QRect(box.center().x() - 12, box.center().y() - 12, 24, 24), 90 * 16, -270 * 16);
            } else {
                // Reached with no address, after a failed load, and also when a loaded image turns
                // out to be null.
                const QPixmap icon = core::kitIconPixmap(u"image_not_supported"_qs, scheme.onSurfaceVariant, 32,
                                                         painter->device()->devicePixelRatioF());
                painter->drawPixmap(QRect(box.center().x() - 16, box.center().y() - 16, 32, 32), icon);
            }
            break;
        }
        case PcProductTableModel::titleColumn: {
            painter->setPen(scheme.onSurface);
            const QStringList lines = elidedLines(product.title, font, cell.width(), 2);
            const QFontMetrics metrics(font);
            // Centres the block by the number of lines actually returned, so a one-line title sits
            // in the middle of the row as well.
            int y = cell.top() + (cell.height() - int(lines.size()) * metrics.lineSpacing()) / 2;
            painter->setFont(font);
            for (const QString &line : lines) {
                painter->drawText(QRect(cell.left(), y, cell.width(), metrics.lineSpacing()),
                                  Qt::AlignLeft | Qt::AlignVCenter, line);
                y += metrics.lineSpacing();
            }
            break;
        }
        case PcProductTableModel::actionsColumn: {
            const auto rects = pcActionRects(option.rect);
            const std::array<QString, 3> icons{u"visibility"_qs, u"edit"_qs, u"delete"_qs};
            for (int i = 0; i < 3; ++i) {
                const QColor colour = i == 2 ? scheme.error : scheme.onSurfaceVariant;
                const QRect &r = rects[size_t(i)];
                const QPixmap icon =
                    core::kitIconPixmap(icons[size_t(i)], colour, 20, painter->device()->devicePixelRatioF());
                painter->drawPixmap(QRect(r.center().x() - 9, r.center().y() - 9, 20, 20), icon);
            }
            break;
        }
        // Serial, price and category share this branch; their text comes from the model's
        // DisplayRole, and the price differs just in weight and colour.
        default: {
            const bool price = index.column() == PcProductTableModel::priceColumn;
            if (price) {
                font.setWeight(QFont::DemiBold);
                painter->setPen(scheme.primary);
            } else {
                painter->setPen(scheme.onSurface);
            }
            painter->setFont(font);
            const QString text = index.data(Qt::DisplayRole).toString();
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(text, Qt::ElideRight, cell.width()));
            break;
        }
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kPcRowHeight);
    }

    // Acts on the release of the left button, not the press. Returning false leaves the event to
    // the view.
    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (index.column() != PcProductTableModel::actionsColumn || event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const auto rects = pcActionRects(option.rect);
        for (int i = 0; i < 3; ++i) {
            // The mouse position and option.rect are both in viewport coordinates, so they compare
            // without mapping.
            if (rects[size_t(i)].contains(mouse->position().toPoint())) {
                // The callback may reset the model, for instance by deleting this product, so
                // index must not be used after this call.
                m_table->trigger(index.row(), PcProductTable::Action(i));
                return true;
            }
        }
        return false;
    }

    // Each button has a tooltip naming the product. Between the buttons any open tooltip is hidden
    // and the event still counts as handled; other columns use the base class, which shows the
    // model's ToolTipRole.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (index.column() == PcProductTableModel::actionsColumn && event->type() == QEvent::ToolTip) {
            const auto *model = static_cast<const PcProductTableModel *>(index.model());
            const auto rects = pcActionRects(option.rect);
            for (int i = 0; i < 3; ++i) {
                if (rects[size_t(i)].contains(event->pos())) {
                    QToolTip::showText(event->globalPos(),
                                       core::plainToolTip(pcActionText(i, model->productAt(index.row()).title)), view);
                    return true;
                }
            }
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    static QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines)
    {
        // Thai titles wrap between their words (the kit's breaks), not inside a compound; the last line shown,
        // or one a single word overfills, is cut with an ellipsis.
        const QFontMetrics metrics(font);
        // With two lines allowed, the first wrapped line is kept as it is and the second is
        // rebuilt from everything left in the title, so the ellipsis stands for the whole
        // remainder. A title that fits on one line is returned unchanged.
        QStringList lines;
        qsizetype from = 0;
        for (const QString &line : core::wrapLines(text, metrics, width, core::LongWords::overflow, maxLines)) {
            // Finds the wrapped line's place in the original text; searching from the end of the
            // previous line keeps a repeated word from matching too early.
            const qsizetype at = text.indexOf(line, from);
            if (lines.size() == maxLines - 1 || metrics.horizontalAdvance(line) > width) {
                // simplified() turns line breaks and runs of spaces in the remainder into single
                // spaces, as it is drawn on one line.
                lines.append(metrics.elidedText(text.mid(at).simplified(), Qt::ElideRight, width));
                break;
            }
            lines.append(line);
            from = at + line.size();
        }
        return lines;
    }

    PcProductTable *m_table;
    QWidget *m_context;
};

} // namespace

PcProductTableModel::PcProductTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

// shown and positions must have the same length, because data() checks a row against m_shown alone
// before reading m_positions. Thumbnail records are keyed by address and not cleared, so pictures
// survive a change of filter.
void PcProductTableModel::setRows(const QList<ProductCreateParam> *whole, QList<int> shown, QList<int> positions)
{
    beginResetModel();
    m_whole = whole;
    m_shown = std::move(shown);
    m_positions = std::move(positions);
    endResetModel();
}

// The table is flat: a valid parent has no children, as Qt's table models require.
int PcProductTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int PcProductTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnTotal);
}

QVariant PcProductTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const ProductCreateParam &product = productAt(index.row());
    // This role gives the zero-based position, while the serial column shows it plus one, so
    // position 0 reads as 1.
    if (role == kPositionRole)
        return m_positions.at(index.row());
    if (role == kThumbnailStateRole) {
        const QString url = pcFirstImage(product);
        if (url.isEmpty())
            return u"none"_qs;
        if (m_thumbnails.contains(url))
            return u"loaded"_qs;
        // An address that has neither arrived nor failed counts as loading, even if no row showing
        // it has been drawn yet.
        return m_failed.contains(url) ? u"failed"_qs : u"loading"_qs;
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case serialColumn: return QString::number(m_positions.at(index.row()) + 1);
        case titleColumn: return product.title;
        case priceColumn: return productPriceText(product);
        case categoryColumn: return pcCategoryName(product);
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        if (index.column() == titleColumn)
            return core::plainToolTip(product.title);
        if (index.column() == imageColumn && !pcFirstImage(product).isEmpty())
            return core::plainToolTip(l10n::catalogue().imagePreview());
    }
    return {};
}

QVariant PcProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const auto &l = l10n::catalogue();
    switch (section) {
    case serialColumn: return l.productImportSerialColumn();
    case imageColumn: return l.image();
    case titleColumn: return l.productImportColumnProductTitle();
    case priceColumn: return l.price();
    case categoryColumn: return l.category();
    case actionsColumn: return l.actions();
    default: return {};
    }
}

// Called from paint(), hence const with mutable caches. A stored picture is returned at once;
// otherwise the first call for an address tries the cache's peek() and then starts a load, and
// later calls return a null image until it arrives.
QImage PcProductTableModel::thumbnail(int row) const
{
    const QString url = pcFirstImage(productAt(row));
    if (url.isEmpty())
        return {};
    const auto found = m_thumbnails.constFind(url);
    if (found != m_thumbnails.cend())
        return *found;
    if (!m_requested.contains(url)) {
        // Recorded before the load starts, so repaints in the meantime do not ask again. Entries
        // are never removed, which means a failed address is not retried by this model.
        m_requested.insert(url);
        if (std::optional<QImage> cached = core::NetworkImageCache::instance().peek(url, kPcThumbnailDecodeWidth)) {
            m_thumbnails.insert(url, *cached);
            return *cached;
        }
        m_loads.launch(const_cast<PcProductTableModel *>(this)->loadThumbnail(url), u"PcProductTable.thumbnail"_qs);
    }
    return {};
}

// The address is taken by value because the coroutine outlives the call that started it.
QCoro::Task<> PcProductTableModel::loadThumbnail(QString url)
{
    const auto headers = core::OracleImageService::instance().getImageHeaders(url);
    auto loaded = co_await m_loads.guard(core::attempt(
        core::NetworkImageCache::instance().load(url, headers, kPcThumbnailDecodeWidth, kPcThumbnailDecodeWidth,
                                                 &core::ProductImageCacheService::cacheManager())));
    if (loaded)
        m_thumbnails.insert(url, *loaded);
    else
        m_failed.insert(url);
    // Runs after a failure too, so the cell swaps its loading arc for the missing-image icon.
    thumbnailArrived(url);
}

void PcProductTableModel::thumbnailArrived(const QString &url)
{
    // Several rows can share an address, so the scan does not stop at the first match. If the
    // filter has hidden them all, nothing is emitted and the picture waits in m_thumbnails.
    for (int row = 0; row < m_shown.size(); ++row) {
        if (pcFirstImage(productAt(row)) == url)
            Q_EMIT dataChanged(index(row, imageColumn), index(row, imageColumn));
    }
}

PcProductTable::PcProductTable(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"pcProductTable"_qs);
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);
    m_header = core::makePlainLabel(QString(), core::themeTextStyle(parent, core::TextStyle::titleMedium, 700), this);
    m_header->setObjectName(u"pcProductTableHeader"_qs);
    column->addWidget(m_header);
    m_model = new PcProductTableModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(u"pcProductTableView"_qs);
    // The model goes in before the header is set up, because the per-column calls below need its
    // sections to exist.
    m_view->setModel(m_model);
    // setItemDelegate() does not take ownership; the delegate is a child of this table through its
    // constructor.
    m_view->setItemDelegate(new PcProductRowDelegate(this, parent ? parent : this));
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(false);
    // Makes the view receive mouse moves with no button held, which the hover fill in paint()
    // relies on.
    m_view->setMouseTracking(true);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setVisible(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kPcRowHeight);
    QHeaderView *header = m_view->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(60);
    // The call without a section applies to all columns, so it has to precede the one that lets
    // the title column take up the spare width.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(PcProductTableModel::titleColumn, QHeaderView::Stretch);
    // Each width is the room for content plus the 24-pixel gap that paint() takes off again, so
    // the serial column is 84 wide with 60 for its text.
    header->resizeSection(PcProductTableModel::serialColumn, 60 + kPcColumnGap);
    header->resizeSection(PcProductTableModel::imageColumn, 120 + kPcColumnGap);
    header->resizeSection(PcProductTableModel::priceColumn, 140 + kPcColumnGap);
    header->resizeSection(PcProductTableModel::categoryColumn, 140 + kPcColumnGap);
    header->resizeSection(PcProductTableModel::actionsColumn, 220 + kPcColumnGap);
    m_view->setStyleSheet(u"QTableView { background: %1; border: none; color: %2; }"
                          "QHeaderView::section { background: %1; color: %3; border: none; border-bottom: 1px solid %4;"
                          " padding: 8px 12px; font-weight: 600; }"_qs.arg(
                              core::cssColor(scheme.surface), core::cssColor(scheme.onSurface),
                              core::cssColor(scheme.onSurfaceVariant), core::cssColor(scheme.outlineVariant)));
    column->addWidget(m_view, 1);
}

void PcProductTable::setProducts(const QList<ProductCreateParam> *whole, QList<int> shown, QList<int> positions)
{
    // The count is read before shown is moved into the model on the next line. A null list counts
    // as zero products.
    m_header->setText(l10n::catalogue().productImportPreviewHeader(shown.size(), whole ? whole->size() : 0));
    m_model->setRows(whole, std::move(shown), std::move(positions));
}

QString PcProductTable::headerText() const
{
    return m_header->text();
}

// visualRect() answers in viewport coordinates, the same ones the delegate paints in. A row that
// does not exist gives an invalid index and so rectangles based on an empty cell.
QRect PcProductTable::actionRect(int row, Action action) const
{
    const QRect cell = m_view->visualRect(m_model->index(row, PcProductTableModel::actionsColumn));
    return pcActionRects(cell)[size_t(action)];
}

// Also callable from outside the delegate, so the row is checked first. A callback that was not
// set is skipped.
void PcProductTable::trigger(int row, Action action)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, since the callback may edit or delete entries in the list that productAt() refers
    // to.
    const ProductCreateParam product = m_model->productAt(row);
    // Callbacks get the position, not the row: if a filter shows products 4 and 7, row 1 reports
    // 7.
    const int position = m_model->positionAt(row);
    switch (action) {
    case Action::preview:
        if (m_actions.preview)
            m_actions.preview(product, position);
        break;
    case Action::edit:
        if (m_actions.edit)
            m_actions.edit(product, position);
        break;
    case Action::remove:
        if (m_actions.remove)
            m_actions.remove(position);
        break;
    }
}

} // namespace porlu::features::product_import

#include "moc_pc_product_table.cpp"
