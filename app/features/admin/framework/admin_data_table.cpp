/*
 * Shows rows of cells as a scrolling table in which a delegate paints texts and chips, and real
 * widgets exist just for rows in view. Columns are set first, then rows: the rows go into the
 * model, are checked against the columns and measured, and those measures feed a posted width
 * request. That request settles one table width and shares it among the header's sections, after
 * which the scrollbar strip is shown or hidden. The view's hidden horizontal scrollbar holds the
 * scroll position; the strip reads and sets it. Remembered widths are dropped whenever columns,
 * measured texts or the font change.
 */
#include "features/admin/framework/admin_data_table.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAbstractItemView>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace porlu::features::admin {

using namespace core;

namespace {

// Inset on both sides of a cell. Painting, the cut test, the header and the widget placement share
// it, so that a label stands exactly above its column's texts.
constexpr int kTableCellInset = 6;
constexpr int kTableTextPx = 14;
constexpr int kHeaderArrow = 16;

// The left inset of a cell. The first column adds half the outer margin, the same half that
// applyColumnWidths adds to that column's section, so its text keeps the room it was measured for.
int tableEdgeInset(int column, int columns)
{
    int inset = kTableCellInset;
    if (column == 0)
        inset += int(AdminTableWidths::kOuterMargin / 2);
    Q_UNUSED(columns);
    return inset;
}

// A row widget in its cell: as wide as it asks within the cell's insets, left-aligned, vertically centred,
// 2 px clear of the row's edges.
QRect tableWidgetArea(const QWidget &widget, const QRect &cell, int column, int columns)
{
    // In a cell 100 by 48 px outside the first column the area is 88 by 44; a widget asking for 30
    // by 24 then stands 6 px from the left and 12 px from the top.
    const QRect area = cell.adjusted(tableEdgeInset(column, columns), 2, -kTableCellInset, -2);
    // The order of the bounds decides conflicts: the hint is first raised to the minimum sizes,
    // then cut to the maximum and to the cell's area, so a widget is squeezed rather than allowed
    // over its neighbour. The last expandedTo keeps the size from going negative in a cell
    // narrower than its insets.
    const QSize hint = widget.sizeHint().expandedTo(widget.minimumSizeHint()).expandedTo(widget.minimumSize());
    const QSize size = hint.boundedTo(widget.maximumSize()).boundedTo(area.size()).expandedTo(QSize(0, 0));
    return QRect(QPoint(area.left(), area.top() + (area.height() - size.height()) / 2), size);
}

// A chip as painted once: the pill and its text. Statuses repeat down a column, so a screen of chips is mostly
// copies of a few pictures; an antialiased rounded rectangle and a shaped text per cell cost several times a copy.
QPixmap tableChipPicture(const QString &text, const QColor &colour, const QFont &font, int room, qreal pixelRatio)
{
    // The key must name whatever changes the picture, or a chip would be served in another's
    // colour, font or cut. The pixel ratio belongs to it because a picture made for one screen
    // density is wrong on another.
    const QString key =
        u"adminTableChip|%1|%2|%3|%4|%5"_qs.arg(text).arg(colour.rgba()).arg(font.key()).arg(room).arg(pixelRatio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    // Cut only when the text does not fit the cell; the width is read unrounded, so a text that fits is never
    // cut by a pixel's rounding.
    const int advance = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    // A text 50.2 px wide counts as 51: with a room of 51 it is drawn whole in a pill 67 px wide,
    // with a room of 40 it is cut and the pill is 56 px wide.
    const bool fits = advance <= room;
    const QSize size((fits ? advance : room) + 16, 24);
    // Allocated in device pixels and then given the ratio, so the drawing below keeps to logical
    // pixels. At a ratio of 2 a pill of 67 by 24 takes 134 by 48 pixels.
    picture = QPixmap(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    {
        // The painter lives in a block of its own because it has to finish before the pixmap is
        // put in the cache and copied.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colour, 0.15));
        painter.drawRoundedRect(QRect(QPoint(0, 0), size), 12, 12);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(QPoint(0, 0), size).adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         fits ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
    }
    // The cache may evict or refuse the picture; the caller gets its own handle either way, and a
    // later paint simply draws it again.
    QPixmapCache::insert(key, picture);
    return picture;
}

// The one source of the cell and header fonts. Measuring, cut tests and painting all call it, so a
// width worked out in measureContents is the width the paint code needs; a font changed at just
// one of them would bring wrong cuts.
QFont tableCellFont(const QWidget *widget, bool header)
{
    QFont font = widget ? widget->font() : QFont();
    font.setPixelSize(kTableTextPx);
    if (header)
        font.setWeight(QFont::DemiBold);
    return font;
}

// Used by the strip's scroll animation. The third point of the segment is its end, which has to be
// (1, 1) for the curve to arrive at the target.
QEasingCurve tableEaseInOut()
{
    // The usual ease-in-out: a cubic through (0.42, 0) and (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

AdminCell AdminCell::plain(QString text)
{
    AdminCell cell;
    cell.text = std::move(text);
    return cell;
}

AdminCell AdminCell::chip(QString text, QColor color)
{
    AdminCell cell;
    cell.kind = Kind::chip;
    cell.text = std::move(text);
    cell.color = color;
    return cell;
}

// Keeps the factory, not a widget. It is called again each time the row comes back into view, and
// for the first rows also while measuring, so it must build a fresh widget at every call and must
// not rely on being called once.
AdminCell AdminCell::widget(WidgetFactory factory)
{
    AdminCell cell;
    cell.kind = Kind::widget;
    cell.makeWidget = std::move(factory);
    return cell;
}

// Widths of 100 and 200 give 300 plus one column spacing and two outer margins. The qMax keeps an
// empty list from counting a spacing of minus one.
qreal AdminTableWidths::naturalWidth(const QList<AdminDataTableColumn> &columns)
{
    qreal sum = 0;
    for (const AdminDataTableColumn &column : columns)
        sum += column.width.value_or(kDefaultColumnWidth);
    return sum + kColumnSpacing * qreal(qMax<qsizetype>(columns.size() - 1, 0)) + 2 * kOuterMargin;
}

// Takes the wider of a column's own width and its content. A missing entry in contents reads as 0,
// so before anything is measured the result equals that of the other overload.
qreal AdminTableWidths::naturalWidth(const QList<AdminDataTableColumn> &columns, const QList<qreal> &contents)
{
    qreal sum = 0;
    for (qsizetype at = 0; at < columns.size(); ++at)
        sum += qMax(columns[at].width.value_or(kDefaultColumnWidth), contents.value(at, 0));
    return sum + kColumnSpacing * qreal(qMax<qsizetype>(columns.size() - 1, 0)) + 2 * kOuterMargin;
}

// With a viewport of 1000 a natural width of 700 becomes 1000, 1300 stays and 1800 is held to
// 1500. Without a known viewport the width is kept between 800 and 1200.
qreal AdminTableWidths::clampedWidth(qreal natural, qreal viewport)
{
    if (viewport <= 0)
        return std::clamp(natural, 800.0, 1200.0);
    if (natural < viewport)
        return viewport;
    return std::clamp(natural, viewport, 1.5 * viewport);
}

// ---- model

void AdminTableModel::setContent(QStringList labels, std::vector<AdminTableRow> rows)
{
    // The whole content is replaced inside one reset, so indexes taken before it are invalid
    // afterwards. That is why setRows takes the index widgets off first.
    beginResetModel();
    m_labels = std::move(labels);
    m_rows = std::move(rows);
    // Kept parallel to the rows, so that scrolling can ask whether a row has widgets without
    // walking through its cells.
    m_rowHasWidgets.assign(m_rows.size(), false);
    for (size_t at = 0; at < m_rows.size(); ++at) {
        for (const AdminCell &cell : m_rows[at].cells) {
            if (cell.kind == AdminCell::Kind::widget) {
                m_rowHasWidgets[at] = true;
                break;
            }
        }
    }
    endResetModel();
}

// Changes one row without a reset, so its widgets and the scroll position stay. A row out of range
// or already in that state sends no signal.
void AdminTableModel::setRowSelected(int row, bool selected)
{
    if (row < 0 || size_t(row) >= m_rows.size() || m_rows[size_t(row)].selected == selected)
        return;
    m_rows[size_t(row)].selected = selected;
    // The range spans the whole row because the selection tint is painted cell by cell.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {selectedRole});
}

// The pointer leads into the model's own rows and is good only until the next setContent. Null
// marks a position without a cell, which validate relies on to count a row's cells.
const AdminCell *AdminTableModel::cell(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const QList<AdminCell> &cells = m_rows[size_t(row)].cells;
    return column >= 0 && column < cells.size() ? &cells[column] : nullptr;
}

bool AdminTableModel::rowHasWidgets(int row) const
{
    return row >= 0 && size_t(row) < m_rowHasWidgets.size() && m_rowHasWidgets[size_t(row)];
}

int AdminTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// The count comes from the labels and not from the cells, so a row with too few cells yields null
// cells for the rest instead of shifting the columns.
int AdminTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_labels.size());
}

// Roles without a case, the tooltip role among them, return an invalid value; helpEvent takes that
// as leave to show the cell's cut text itself.
QVariant AdminTableModel::data(const QModelIndex &index, int role) const
{
    const AdminCell *found = cell(index.row(), index.column());
    if (!found)
        return {};
    switch (role) {
    // A widget cell gives no text, so nothing is painted or offered as a tooltip beneath its
    // widget.
    case Qt::DisplayRole: return found->kind == AdminCell::Kind::widget ? QVariant() : QVariant(found->text);
    case kindRole: return int(found->kind);
    case colorRole: return found->color;
    case selectedRole: return m_rows[size_t(index.row())].selected;
    default: return {};
    }
}

QVariant AdminTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_labels.size())
        return m_labels[section];
    return {};
}

// ---- delegate

void AdminCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    // The tint goes down first, so that the row line, the text and a cell's widget all lie over
    // it.
    if (index.data(AdminTableModel::selectedRole).toBool())
        painter->fillRect(option.rect, withOpacity(kitScheme(widget).primary, 0.10));
    // The line between rows.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                      withOpacity(kitScheme(widget).outlineVariant, 0.6));
    const auto kind = AdminCell::Kind(index.data(AdminTableModel::kindRole).toInt());
    // A widget cell still gets the tint and the row line above; its content is the index widget
    // that updateRowWidgets puts over it.
    if (kind == AdminCell::Kind::widget)
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    // The inset, the area and the chip's 16 px must stay the same as in isCellTextCut, or tooltips
    // would appear for whole texts and be absent for cut ones.
    const int inset = tableEdgeInset(index.column(), index.model()->columnCount());
    const QRect area = option.rect.adjusted(inset, 0, -kTableCellInset, 0);
    painter->save();
    // A chip picture is 24 px high and at least 16 px wide whatever the cell's size, so the clip
    // keeps it from running into the next cell.
    painter->setClipRect(option.rect);
    const QFont font = tableCellFont(widget, false);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    if (kind == AdminCell::Kind::chip) {
        const QColor colour = index.data(AdminTableModel::colorRole).value<QColor>();
        const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The picture is 24 px high, hence 12 above the centre. Its room leaves out the 8 px of
        // padding on both sides: an area of 88 px leaves 72 for the text.
        painter->drawPixmap(QPoint(area.left(), area.center().y() - 12),
                            tableChipPicture(text, colour, font, qMax(area.width() - 16, 0), pixelRatio));
    } else {
        // One line on its baseline, centred as a vertically centred line would be: the text is shaped once
        // for the cut, once for the drawing, and never laid out as a paragraph.
        painter->setPen(option.palette.color(QPalette::Text));
        // With an area 48 px high from 0, and a font 16 px high with an ascent of 13, the baseline
        // lies at 16 + 13 = 29.
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        painter->drawText(QPoint(area.left(), baseline), metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

// Tells whether paint shortens the text, by repeating its room calculation with the same font.
// Widget cells and empty texts are never cut.
bool AdminCellDelegate::isCellTextCut(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto kind = AdminCell::Kind(index.data(AdminTableModel::kindRole).toInt());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (kind == AdminCell::Kind::widget || text.isEmpty())
        return false;
    const int inset = tableEdgeInset(index.column(), index.model()->columnCount());
    const QRect area = option.rect.adjusted(inset, 0, -kTableCellInset, 0);
    const int room = kind == AdminCell::Kind::chip ? qMax(area.width() - 16, 0) : area.width();
    return int(std::ceil(QFontMetricsF(tableCellFont(option.widget, false)).horizontalAdvance(text))) > room;
}

bool AdminCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // A tooltip supplied by the model wins: then the base class shows it. Otherwise the event ends
    // here whether or not there is something to show.
    if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        if (isCellTextCut(option, index)) {
            // The cell's rectangle is passed along so that the tip goes away once the pointer
            // leaves the cell.
            QToolTip::showText(event->globalPos(), core::plainToolTip(index.data(Qt::DisplayRole).toString()), view,
                               view->visualRect(index));
        } else {
            // Without this the tip of a cut neighbour could remain while the pointer rests on a
            // cell whose text is whole.
            QToolTip::hideText();
        }
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Uses the same placement rule as updateRowWidgets and placeRowWidgets, so a cell's widget does
// not jump when the view lays out its index widgets again.
void AdminCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (editor)
        editor->setGeometry(tableWidgetArea(*editor, option.rect, index.column(), index.model()->columnCount()));
}

// The same size for every cell: widths are set by applyColumnWidths and row heights are fixed, so
// measuring texts here would cost time and change nothing.
QSize AdminCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    return QSize(int(AdminTableWidths::kDefaultColumnWidth), AdminTableWidths::kRowHeight);
}

// ---- header

AdminTableHeader::AdminTableHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Needed for sectionClicked, on which the table's sorting depends.
    setSectionsClickable(true);
    setHighlightSections(false);
    // Sections cannot be dragged; their widths come from applyColumnWidths, which would overwrite
    // a dragged width at the next resize anyway.
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedHeight(int(AdminTableWidths::kHeaderHeight));
    setMinimumSectionSize(8);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label views are plain children of the viewport and not part of a layout. These three
    // signals are what moves them when a section changes its size, its place or its existence.
    connect(this, &QHeaderView::sectionResized, this, &AdminTableHeader::placeLabelViews);
    connect(this, &QHeaderView::geometriesChanged, this, &AdminTableHeader::placeLabelViews);
    connect(this, &QHeaderView::sectionCountChanged, this, &AdminTableHeader::placeLabelViews);
}

// No column means no arrow. The label views are placed again because the arrow takes room from the
// label beside it.
void AdminTableHeader::setSortState(std::optional<int> column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    placeLabelViews();
    viewport()->update();
}

void AdminTableHeader::setLabelViews(const QList<AdminCell::WidgetFactory> &factories)
{
    // The pointers are guarded, so a view already deleted elsewhere reads as null and deleting it
    // does nothing.
    for (const QPointer<QWidget> &view : m_labelViews)
        delete view.data();
    // One slot per column, left null where the column has no factory; labelViewAt reports those as
    // text labels for paintSection to draw.
    m_labelViews.assign(size_t(factories.size()), nullptr);
    for (qsizetype at = 0; at < factories.size(); ++at) {
        if (!factories[at])
            continue;
        QWidget *view = factories[at](viewport());
        if (!view)
            continue;
        // The factory may have given the widget another parent or none. Changing the parent hides
        // a widget, hence the show after it.
        view->setParent(viewport());
        view->show();
        m_labelViews[size_t(at)] = view;
    }
    placeLabelViews();
}

QWidget *AdminTableHeader::labelViewAt(int column) const
{
    return column >= 0 && size_t(column) < m_labelViews.size() ? m_labelViews[size_t(column)].data() : nullptr;
}

// In a section 120 px wide outside the first column the label has 108 px. If the table is sorted
// by that column, 18 of them are kept for the arrow and its gap, leaving 90.
QRect AdminTableHeader::labelArea(const QRect &section, int logicalIndex) const
{
    QRect area = section.adjusted(tableEdgeInset(logicalIndex, count()), 0, -kTableCellInset, 0);
    if (m_sortColumn && *m_sortColumn == logicalIndex)
        area.setRight(area.right() - kHeaderArrow - 2);
    return area;
}

void AdminTableHeader::placeLabelViews()
{
    for (size_t at = 0; at < m_labelViews.size(); ++at) {
        QWidget *view = m_labelViews[at];
        if (!view)
            continue;
        const int column = int(at);
        // New columns reach the header before their rows reach the model, so for a while there can
        // be more views than sections. The surplus stays hidden until the section count changes.
        if (column >= count() || isSectionHidden(column)) {
            view->hide();
            continue;
        }
        const QRect section(sectionViewportPosition(column), 0, sectionSize(column), viewport()->height());
        // Left-aligned and vertically centred in the section, never wider than its label room.
        const QRect area = labelArea(section, column);
        const QSize hint = view->sizeHint();
        // A widget without a layout or size of its own reports a height of -1; the qMax turns that
        // into 0.
        const int height = qMin(qMax(hint.height(), 0), area.height());
        view->setGeometry(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
        view->show();
    }
}

// Paints the whole section itself: background, label and arrow. For a column with a label view the
// label stays empty, so no text shows through behind the widget.
void AdminTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const bool dark = kitIsDark(this);
    painter->fillRect(rect, dark ? QColor(0x42, 0x42, 0x42) : QColor(0xF5, 0xF5, 0xF5));
    const bool hasView = labelViewAt(logicalIndex) != nullptr;
    const QString label =
        model() && !hasView ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const QRect area = labelArea(rect, logicalIndex);
    const bool sorted = m_sortColumn && *m_sortColumn == logicalIndex;
    const QFont font = tableCellFont(this, true);
    painter->save();
    painter->setFont(font);
    painter->setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font);
    // The cut text is kept because its width, not the full label's, decides where the arrow
    // stands.
    const QString shown = metrics.elidedText(label, Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (sorted) {
        const QPixmap arrow = kitIconPixmap(m_sortAscending ? u"arrow_upward"_qs : u"arrow_downward"_qs,
                                            palette().color(QPalette::WindowText), kHeaderArrow, devicePixelRatioF());
        // After the label, or at the label room's end when a view stands there.
        const int x = hasView ? area.right() + 3 : area.left() + metrics.horizontalAdvance(shown) + 2;
        // A label 40 px wide starting at 6 has its arrow at 48. Beside a view, labelArea has moved
        // the right edge in by 18 px; starting 3 px past it, the 16 px arrow ends exactly at the
        // former edge.
        painter->drawPixmap(QRect(x, rect.center().y() - kHeaderArrow / 2, kHeaderArrow, kHeaderArrow), arrow);
    }
    painter->restore();
}

// ---- scrollbar strip

AdminTableScrollbar::AdminTableScrollbar(QTableView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(u"adminTableScrollbar"_qs);
    setFixedHeight(kHeight);
    const auto &l = l10n::catalogue();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->setSpacing(0);
    const auto endButton = [this](const QString &icon, const QString &name, const QString &label) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setFixedSize(kButtonWidth, kHeight);
        button->setAutoRaise(true);
        button->setIcon(kitIcon(icon, palette().color(QPalette::WindowText), 14));
        button->setIconSize(QSize(14, 14));
        button->setAccessibleName(label);
        button->setToolTip(core::plainToolTip(label));
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    m_left = endButton(u"chevron_left"_qs, u"adminTableScrollLeft"_qs, l.adminTableScrollLeft());
    m_right = endButton(u"chevron_right"_qs, u"adminTableScrollRight"_qs, l.adminTableScrollRight());
    m_track = new QWidget(this);
    m_track->setObjectName(u"adminTableScrollTrack"_qs);
    m_track->setAccessibleName(l.adminTableScrollToPosition());
    m_track->setAccessibleDescription(u"button"_qs);
    m_track->setFixedHeight(kHeight);
    m_track->setAttribute(Qt::WA_StyledBackground, false);
    // The track and the thumb are bare widgets: their painting and mouse handling are in
    // eventFilter, and without the filter they would be invisible and dead.
    m_track->installEventFilter(this);
    // A child of the track but not in the layout, as placeThumb sets its position by hand.
    m_thumb = new QWidget(m_track);
    m_thumb->setObjectName(u"adminTableScrollThumb"_qs);
    m_thumb->setAccessibleName(l.adminTableDragHorizontalScrollbar());
    m_thumb->setAccessibleDescription(u"button"_qs);
    m_thumb->setCursor(Qt::SizeHorCursor);
    m_thumb->installEventFilter(this);
    row->addWidget(m_left);
    row->addWidget(m_track, 1);
    row->addWidget(m_right);

    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(tableEaseInOut());
    // The animation moves the view's scrollbar and not the thumb. The thumb follows through the
    // bar's valueChanged, the same path that a scroll from elsewhere takes.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_view->horizontalScrollBar()->setValue(qRound(value.toReal())); });
    // The step is taken from the present value, so a second click in mid animation adds a step to
    // where the table stands, not to the earlier target.
    connect(m_left, &QToolButton::clicked, this, [this] { animateTo(m_view->horizontalScrollBar()->value() - kStep); });
    connect(m_right, &QToolButton::clicked, this,
            [this] { animateTo(m_view->horizontalScrollBar()->value() + kStep); });
    QScrollBar *bar = m_view->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &AdminTableScrollbar::placeThumb);
    connect(bar, &QScrollBar::rangeChanged, this, &AdminTableScrollbar::placeThumb);
}

void AdminTableScrollbar::setTableWidth(qreal width)
{
    m_tableWidth = width;
    placeThumb();
}

// Works out the thumb from the live bar, viewport and track. With nothing to scroll, or before a
// width is known, it returns an empty result, which the callers recognise by an extent that is not
// positive.
AdminScrollbarMetrics AdminTableScrollbar::metrics() const
{
    const QScrollBar *bar = m_view->horizontalScrollBar();
    const qreal extent = bar->maximum();
    const qreal viewport = m_view->viewport()->width();
    if (extent <= 0 || m_tableWidth <= 0 || viewport <= 0)
        return {};
    // The thumb's share of the track is the viewport's share of the table.
    const qreal track = m_track->width();
    // With a viewport of 800, a table of 1000 and a track of 700 the thumb is 560 px long and has
    // 140 px to travel. The qMin holds it to the track when the table is narrower than the
    // viewport.
    const qreal thumb = qMin(track, viewport / m_tableWidth * track);
    return AdminScrollbarMetrics{extent, thumb, track - thumb};
}

void AdminTableScrollbar::placeThumb()
{
    const AdminScrollbarMetrics figures = metrics();
    if (figures.maxScrollExtent <= 0) {
        m_thumb->hide();
        return;
    }
    // The scrolled share of the extent becomes the same share of the travel: at 50 of 200, with
    // 140 px of travel, the thumb stands at 35.
    const qreal left = m_view->horizontalScrollBar()->value() / figures.maxScrollExtent * figures.trackRange;
    m_thumb->setGeometry(qRound(left), 0, qRound(figures.thumbWidth), kHeight);
    m_thumb->show();
    m_track->update();
}

// The reverse of placeThumb: from a left edge of the thumb to a scroll value. With an extent of
// 200 and 140 px of travel, 35 gives 50.
qreal AdminTableScrollbar::positionFor(qreal trackX) const
{
    const AdminScrollbarMetrics figures = metrics();
    if (figures.maxScrollExtent <= 0 || figures.trackRange <= 0)
        return 0;
    // The clamp matters while dragging, when the pointer can go past either end of the track.
    return std::clamp(trackX / figures.trackRange * figures.maxScrollExtent, 0.0, figures.maxScrollExtent);
}

void AdminTableScrollbar::animateTo(qreal target)
{
    const QScrollBar *bar = m_view->horizontalScrollBar();
    if (bar->maximum() <= 0)
        return;
    // Stopped before the new ends are set, so a running animation does not jump on its way to
    // another target.
    m_animation->stop();
    m_animation->setStartValue(qreal(bar->value()));
    // The target is held within the bar's range: a step to the right from 150 in a range of 200
    // ends at 200 at the latest, and the easing is not spent on a stretch the bar cannot follow.
    m_animation->setEndValue(std::clamp(target, 0.0, qreal(bar->maximum())));
    m_animation->start();
}

bool AdminTableScrollbar::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void AdminTableScrollbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeThumb();
}

bool AdminTableScrollbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_track && event->type() == QEvent::Paint) {
        QPainter painter(m_track);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the one pixel outline falls on whole pixels and is not
        // cut off at the widget's edge.
        const QRectF box = QRectF(m_track->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(withOpacity(kitScheme(this).outlineVariant, 0.8));
        painter.setBrush(withOpacity(kitScheme(this).surfaceContainerHighest, 0.6));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        return true;
    }
    if (watched == m_thumb && event->type() == QEvent::Paint) {
        QPainter painter(m_thumb);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(m_thumb->rect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, 0.12));
        // The shadow, one pixel lower, goes down before the thumb so that only its lower rim is
        // seen.
        painter.drawRoundedRect(box.translated(0, 1), box.height() / 2, box.height() / 2);
        painter.setBrush(kitScheme(this).primary);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        return true;
    }
    // A press on the track brings the thumb's left edge, not its middle, to the pointer: with 140
    // px of travel and an extent of 200, a press at 70 scrolls to 100.
    if (watched == m_track && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            animateTo(positionFor(mouse->position().x()));
            return true;
        }
    }
    if (watched == m_thumb) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // A running animation would go on setting the bar and pull the thumb away from the
                // pointer.
                m_animation->stop();
                // Remembers where in the thumb it was taken, so it does not jump to put its left
                // edge under the pointer. Its presence is also the sign that a drag is under way.
                m_grabOffset = static_cast<QMouseEvent *>(event)->position().x();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_grabOffset) {
                const QPointF at = static_cast<QMouseEvent *>(event)->position();
                // The position is relative to the thumb, which moves during the drag, so it is
                // turned into track coordinates first. Taken 20 px in and now at 90 on the track,
                // the left edge belongs at 70.
                const qreal trackX = m_thumb->mapToParent(at).x() - *m_grabOffset;
                m_view->horizontalScrollBar()->setValue(qRound(positionFor(trackX)));
                return true;
            }
            break;
        // The release of whichever button ends the drag.
        case QEvent::MouseButtonRelease: m_grabOffset.reset(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- table

AdminDataTable::AdminDataTable(QWidget *parent)
    : QWidget(parent)
    , m_log(LoggerConfig::getLogger(u"AdminDataTable"_qs))
    , m_model(new AdminTableModel(this))
    , m_view(new QTableView(this))
    , m_header(new AdminTableHeader(m_view))
{
    setObjectName(u"adminDataTable"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_view->setObjectName(u"adminDataTableView"_qs);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    m_view->setItemDelegate(new AdminCellDelegate(m_view));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // fitHeight multiplies the row count by this same constant; rows of differing heights would
    // break that sum.
    m_view->verticalHeader()->setDefaultSectionSize(AdminTableWidths::kRowHeight);
    // The delegate draws the lines between rows itself.
    m_view->setShowGrid(false);
    m_view->setFrameShape(QFrame::NoFrame);
    // Selection lives in the model's selectedRole and not in the view's selection model, so the
    // view must not keep a second one.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Hidden but still in use: its range and value drive the strip, and the table's code scrolls
    // through it.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->viewport()->installEventFilter(this);
    column->addWidget(m_view, 1);

    // Built with the view, whose scrollbar it connects to. It stays hidden until updateScrollState
    // finds the table wider than its room.
    m_scrollbar = new AdminTableScrollbar(m_view, this);
    m_scrollbar->hide();
    column->addWidget(m_scrollbar);

    m_errorView = new QWidget(this);
    m_errorView->setObjectName(u"adminDataTableError"_qs);
    auto *errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->setAlignment(Qt::AlignCenter);
    const QColor red(0xD3, 0x2F, 0x2F);
    errorColumn->addWidget(new IconLabel(u"error"_qs, 48, red, m_errorView), 0, Qt::AlignHCenter);
    auto *message = core::makeTextLabel(l10n::catalogue().adminTableLoadFailed(), m_errorView);
    message->setObjectName(u"adminDataTableErrorText"_qs);
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, red);
    message->setPalette(palette);
    errorColumn->addWidget(message);
    m_errorView->hide();
    column->addWidget(m_errorView, 1);
    // The room its rows leave stays below them: a short table centred in it showed an empty band above it.
    column->addStretch(0);

    connect(m_header, &QHeaderView::sectionClicked, this, &AdminDataTable::onHeaderClicked);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!m_rowsSelectable || !index.isValid())
            return;
        const bool selected = index.data(AdminTableModel::selectedRole).toBool();
        // Only asks for the change. The row's look alters when the owner answers with
        // setRowSelected, so an owner may refuse by doing nothing.
        Q_EMIT rowSelectionToggled(index.row(), !selected);
    });
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    connect(horizontal, &QScrollBar::rangeChanged, this, &AdminDataTable::updateScrollState);
    connect(horizontal, &QScrollBar::valueChanged, this, &AdminDataTable::updateScrollState);
    // A vertical scroll brings in rows whose widgets do not exist yet. Many value changes in one
    // go lead to a single update.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &AdminDataTable::scheduleRowWidgets);
}

AdminDataTable::~AdminDataTable() = default;

// Leaves the model alone: the text labels reach it with the next setRows. Until then the column
// counts may differ, in which case applyColumnWidths does nothing.
void AdminDataTable::setColumns(QList<AdminDataTableColumn> columns)
{
    m_columns = std::move(columns);
    QList<AdminCell::WidgetFactory> labelViews;
    labelViews.reserve(m_columns.size());
    for (const AdminDataTableColumn &column : m_columns)
        labelViews.append(column.labelView);
    m_header->setLabelViews(labelViews);
    showSortArrow();
    m_contentWidths.clear();
    // Lets the next rows be measured again; without it the new columns would go without widths of
    // their texts.
    m_contentsFromRows = false;
    // New columns, new natural width: nothing remembered holds.
    m_lastTableWidth.reset();
    m_lastViewportWidth.reset();
    // Before the first show there is no width to work with; showEvent posts the requests then.
    if (m_shownOnce)
        postWidthRequest();
}

void AdminDataTable::setRows(std::vector<AdminTableRow> rows)
{
    // The widgets come off while the model still has the rows they belong to, as the reset in
    // setContent invalidates their indexes.
    for (const int row : m_widgetRows) {
        for (int column = 0; column < m_model->columnCount(); ++column)
            m_view->setIndexWidget(m_model->index(row, column), nullptr);
    }
    m_widgetRows.clear();
    QStringList labels;
    labels.reserve(m_columns.size());
    for (const AdminDataTableColumn &column : m_columns)
        labels.append(column.label);
    try {
        m_model->setContent(std::move(labels), std::move(rows));
        // Checked after loading because validate counts the cells through the model. A table that
        // fails stays loaded but hidden behind the error view until a setRows that passes.
        showError(!validate());
    } catch (const std::exception &failure) {
        // An exception while filling the table ends in the log and the error view and does not
        // reach the caller.
        m_log.severe(u"表格渲染錯誤 - 列數: %1, 行數: %2, 視口寬度: %3, 表格寬度: %4"_qs.arg(m_columns.size())
                         .arg(m_model->rowCount())
                         .arg(m_viewportWidth)
                         .arg(m_tableWidth),
                     logTextOf(failure));
        showError(true);
    }
    // Measured once, on the first rows: other pages' texts would widen or narrow the columns at every turn.
    // Wider texts than before: the remembered width no longer holds.
    if (!m_contentsFromRows && measureContents()) {
        m_lastTableWidth.reset();
        m_lastViewportWidth.reset();
        if (m_shownOnce)
            postWidthRequest();
    }
    // Run even when nothing was measured: the model reset has rebuilt the sections, which need
    // their widths again.
    applyColumnWidths();
    fitHeight();
    scheduleRowWidgets();
}

// Finds for each column the width its label and the first rows need, and notes which columns hold
// widgets. It returns true only when a width changed, which tells callers to forget the remembered
// table width.
bool AdminDataTable::measureContents()
{
    const int count = int(m_columns.size());
    QList<qreal> widths(count, 0);
    QList<bool> widgetColumns(count, false);
    // In error, or while the model still has the former column count, the widths stay 0 and the
    // columns fall back to their own or the default width.
    if (!m_error && m_model->columnCount() == count) {
        const QFontMetricsF cell(tableCellFont(this, false));
        const QFontMetricsF label(tableCellFont(this, true));
        for (int at = 0; at < count; ++at) {
            const AdminDataTableColumn &column = m_columns[at];
            if (!column.labelView && !column.label.isEmpty())
                widths[at] = std::ceil(label.horizontalAdvance(column.label))
                             + (column.sortable && column.onSort ? kHeaderArrow + 2 : 0);
        }
        // Bounds the cost on long tables. Texts wider than the measured ones are cut and appear
        // whole in the tooltip.
        const int rows = qMin(m_model->rowCount(), AdminTableWidths::kMeasuredRows);
        for (int row = 0; row < rows; ++row) {
            for (int at = 0; at < count; ++at) {
                const AdminCell *found = m_model->cell(row, at);
                if (found && found->kind == AdminCell::Kind::widget)
                    widgetColumns[at] = true;
                // A width declared with the cell gets an inset on both sides: 80 becomes 92. It is
                // a lower bound, which a wider probe below can still raise.
                if (found && found->kind == AdminCell::Kind::widget && found->width > 0)
                    widths[at] = qMax(widths[at], std::ceil(found->width) + 2 * kTableCellInset);
                if (found && found->kind == AdminCell::Kind::widget && found->makeWidget
                    && row < AdminTableWidths::kMeasuredWidgetRows) {
                    // A row's buttons and chips need their whole width: measured on the widgets of the first
                    // rows, built aside and dropped, as the cells themselves exist only once their rows are in
                    // view. Each row's own: a longer status or a bold time further down is cut otherwise.
                    // Polished first, so a style sheet's font and padding count.
                    QWidget holder;
                    // Set on the holder so that a probe built inside it inherits the cells' font,
                    // as a widget on the viewport would be close to it.
                    holder.setFont(tableCellFont(this, false));
                    if (QWidget *probe = found->makeWidget(&holder)) {
                        if (auto *shownText = qobject_cast<QLabel *>(probe))
                            shownText->setFont(tableCellFont(this, false));
                        probe->ensurePolished();
                        widths[at] = qMax(widths[at], qreal(probe->sizeHint().width()));
                        // A factory that built its widget outside the holder (a kit button takes its parent only
                        // as the theme's context) leaves it to the caller.
                        if (!holder.isAncestorOf(probe))
                            delete probe;
                    }
                    continue;
                }
                if (!found || found->kind == AdminCell::Kind::widget || found->text.isEmpty())
                    continue;
                // The 16 px of a chip are the padding that tableChipPicture puts around its text.
                qreal need =
                    std::ceil(cell.horizontalAdvance(found->text)) + (found->kind == AdminCell::Kind::chip ? 16 : 0);
                // A column that may cut its texts asks for no more than its own width: with a
                // width of 160, a text of 300 counts as 160, so one long note does not widen the
                // table.
                if (m_columns[at].cutsLongText && m_columns[at].width)
                    need = qMin(need, *m_columns[at].width);
                widths[at] = qMax(widths[at], need);
            }
        }
    }
    // An empty or failed table does not count as measured, so the first rows that really arrive
    // still set the widths.
    m_contentsFromRows = !m_error && m_model->rowCount() > 0;
    m_widgetColumns = widgetColumns;
    // Compared element by element: QList's own comparison hands memcmp a null pointer for an empty list.
    if (widths.size() == m_contentWidths.size() && std::equal(widths.cbegin(), widths.cend(), m_contentWidths.cbegin()))
        return false;
    m_contentWidths = widths;
    return true;
}

// One row with a cell too few or too many fails the whole table, since its cells would stand under
// the wrong labels. A table without rows passes; one without columns does not.
bool AdminDataTable::validate()
{
    if (m_columns.isEmpty()) {
        m_log.warning(u"表格列為空"_qs);
        return false;
    }
    for (int row = 0; row < m_model->rowCount(); ++row) {
        int cells = 0;
        // Counts up to the first null, so it also finds cells beyond the last column.
        while (m_model->cell(row, cells))
            ++cells;
        if (cells != m_columns.size()) {
            m_log.severe(u"表格數據不一致 - 第 %1 行有 %2 個單元格，但有 %3 列"_qs.arg(row + 1).arg(cells).arg(
                m_columns.size()));
            return false;
        }
    }
    return true;
}

void AdminDataTable::showError(bool error)
{
    m_error = error;
    m_errorView->setVisible(error);
    m_view->setVisible(!error);
    if (m_refresh)
        m_refresh->setVisible(!error);
    // The strip is only hidden here. Whether it comes back is for updateScrollState to decide, as
    // it depends on the widths.
    if (error)
        m_scrollbar->hide();
}

// The indicator is built once, at the first real action, and takes the view's place in the column.
// Later calls just exchange the action.
void AdminDataTable::setRefreshAction(std::function<QCoro::Task<>()> action)
{
    m_refreshAction = std::move(action);
    if (m_refreshAction && !m_refresh) {
        auto *column = static_cast<QVBoxLayout *>(layout());
        m_refresh = new RefreshIndicator(
            m_view,
            [this]() -> QCoro::Task<> {
                // Looked up at every pull and not captured, so a replaced action takes effect at
                // once. After it was cleared, the empty coroutine below gives the indicator
                // something to await.
                if (m_refreshAction)
                    return m_refreshAction();
                return []() -> QCoro::Task<> { co_return; }();
            },
            this);
        column->insertWidget(0, m_refresh, 1);
        // A table no taller than its rows stands at the top of the room, as it does without the indicator.
        static_cast<QBoxLayout *>(m_refresh->layout())->addStretch(0);
        // An indicator built while the table is in error must not appear beside the error view.
        m_refresh->setVisible(!m_error);
    }
}

bool AdminDataTable::hasPullToRefresh() const
{
    // Asks about visibility relative to the table, so the answer is right even before the table
    // itself is on screen.
    return m_refresh && m_refreshAction && m_refresh->isVisibleTo(this);
}

bool AdminDataTable::isShowingError() const
{
    return m_error;
}

// Only records and shows the order; the rows are not sorted here but must arrive in that order.
void AdminDataTable::setSort(std::optional<int> column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    showSortArrow();
}

void AdminDataTable::showSortArrow()
{
    // The arrow says the rows stand in that column's order: only a column that sorts has one.
    const bool sorts = m_sortColumn && *m_sortColumn >= 0 && *m_sortColumn < m_columns.size()
                       && m_columns[*m_sortColumn].sortable && m_columns[*m_sortColumn].onSort;
    // The column asked for stays stored even when no arrow is drawn, so setColumns can bring the
    // arrow up once that column becomes sortable.
    m_header->setSortState(sorts ? m_sortColumn : std::nullopt, m_sortAscending);
}

void AdminDataTable::setScrollVertically(bool scrolls)
{
    m_scrollVertically = scrolls;
    // When the table does not scroll itself it is as tall as its rows, and a vertical bar would
    // only take width from the columns.
    m_view->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    fitHeight();
}

void AdminDataTable::setRowSelected(int row, bool selected)
{
    m_model->setRowSelected(row, selected);
}

void AdminDataTable::fitHeight()
{
    const int rowsHeight = int(AdminTableWidths::kHeaderHeight) + m_model->rowCount() * AdminTableWidths::kRowHeight;
    if (m_scrollVertically) {
        // No taller than its rows: the strip of a table wider than its room sits under them, not at the foot of
        // an empty stretch.
        m_view->setMinimumHeight(0);
        // The cap would leave an empty table with nothing but its header, so without rows the
        // limit is lifted. The zero minimum above undoes the fixed height of the other mode.
        m_view->setMaximumHeight(m_model->rowCount() > 0 ? rowsHeight : QWIDGETSIZE_MAX);
        return;
    }
    // As tall as its rows: the column around it scrolls.
    m_view->setFixedHeight(rowsHeight);
}

void AdminDataTable::onHeaderClicked(int section)
{
    if (section < 0 || section >= m_columns.size())
        return;
    const AdminDataTableColumn &column = m_columns[section];
    if (!column.sortable || !column.onSort)
        return;
    // A second click on the sorted column reverses it; another column starts ascending. The state
    // itself changes only when the owner answers with setSort.
    const bool ascending = m_sortColumn && *m_sortColumn == section ? !m_sortAscending : true;
    column.onSort(section, ascending);
}

void AdminDataTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_viewportWidth = width();
    // Applied at once with the last table width so that the sections fill the new room without a
    // gap; the request posted after it settles the proper width.
    applyColumnWidths();
    if (m_shownOnce)
        postWidthRequest();
    scheduleRowWidgets();
}

void AdminDataTable::showEvent(QShowEvent *event)
{
    // The width is read here as well because a table can be shown without a resize that changes
    // it.
    QWidget::showEvent(event);
    m_viewportWidth = width();
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Once as the table first lays out and once more as its surroundings settle, after the first frame.
        postWidthRequest();
        postWidthRequest();
    }
    scheduleRowWidgets();
}

void AdminDataTable::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The header takes its colours from the palette as it paints, so a repaint is enough; no width
    // depends on them.
    if (event->type() == QEvent::PaletteChange)
        m_header->viewport()->update();
    // Texts of another size need other widths.
    if (event->type() == QEvent::FontChange && measureContents()) {
        m_lastTableWidth.reset();
        m_lastViewportWidth.reset();
        if (m_shownOnce)
            postWidthRequest();
    }
}

bool AdminDataTable::eventFilter(QObject *watched, QEvent *event)
{
    // Inside an outer scrolling column the table never scrolls itself: what it shows changes as that column
    // scrolls, and each newly shown part is painted.
    if (watched == m_view->viewport() && event->type() == QEvent::Paint && !m_scrollVertically)
        scheduleRowWidgets();
    // A row widget that asks for another size (a new text) posts a layout request to the viewport it sits on.
    if (watched == m_view->viewport() && event->type() == QEvent::LayoutRequest)
        placeRowWidgets();
    return QWidget::eventFilter(watched, event);
}

// Puts the work off to the next turn of the event loop, when the layout has settled. Requests are
// not merged: a second one at the same viewport just takes the remembered width. The context
// object drops it if the table is destroyed first.
void AdminDataTable::postWidthRequest()
{
    QTimer::singleShot(0, this, &AdminDataTable::requestWidth);
}

void AdminDataTable::requestWidth()
{
    ++m_widthRequests;
    // A hidden table has no dependable width.
    if (!isVisible())
        return;
    // Both remembered values belong together and count only for exactly this viewport; whatever
    // changes the natural width must reset them.
    if (m_lastTableWidth && m_lastViewportWidth && *m_lastViewportWidth == m_viewportWidth && m_viewportWidth > 0) {
        m_tableWidth = *m_lastTableWidth;
    } else {
        qreal natural = AdminTableWidths::naturalWidth(m_columns, m_contentWidths);
        // Short of room, the columns without a width of their own give up what their texts do not need and those
        // that cut their texts narrow before the table scrolls sideways: the row's actions at its end stay in view.
        qreal give = cuttableRoom();
        for (qsizetype at = 0; at < m_columns.size(); ++at) {
            if (!m_columns[at].width)
                give += qMax(0.0, AdminTableWidths::kDefaultColumnWidth - m_contentWidths.value(at, 0));
            else if (m_columns[at].cutsLongText)
                give += qMax(0.0, *m_columns[at].width - m_contentWidths.value(at, 0));
        }
        // In a viewport of 1000, a natural width of 1100 with 150 to give becomes 1000 and nothing
        // scrolls; with 60 to give it becomes 1040. It stops at the viewport, so no more is taken
        // than is missing.
        if (m_viewportWidth > 0 && natural > m_viewportWidth && give > 0)
            natural = qMax(m_viewportWidth, natural - give);
        // Still short of room beside a row's widgets: the text columns narrow down to their floor, their texts
        // cut (whole in the tooltip), before the buttons at the row's end leave the view.
        if (m_viewportWidth > 0 && natural > m_viewportWidth && hasWidgetColumns())
            natural = qMax(m_viewportWidth, qMin(natural, tightWidth()));
        m_tableWidth = AdminTableWidths::clampedWidth(natural, m_viewportWidth);
        // What is remembered is the width before the limit of 1.2 viewports below. In a viewport
        // of 1000 with a natural width of 1800, 1500 is remembered and 1200 applied; the next
        // request at that viewport takes up the 1500.
        m_lastViewportWidth = m_viewportWidth;
        m_lastTableWidth = m_tableWidth;
        if (m_viewportWidth > 0 && m_log.isLoggable(LogLevel::Info)) {
            m_log.info(u"視口寬度: %1, 計算寬度: %2, 表格寬度: %3, 列數: %4"_qs.arg(m_viewportWidth)
                           .arg(natural)
                           .arg(m_tableWidth)
                           .arg(m_columns.size()));
        }
        // A new viewport meets a width that would scroll more than a fifth of it: held to 1.2 viewports.
        if (m_viewportWidth > 0 && m_tableWidth > 1.2 * m_viewportWidth)
            m_tableWidth = 1.2 * m_viewportWidth;
    }
    // Shares the width out by the same concessions in the same order as above. A new way of saving
    // room has to be added in both places, or the sections will not match the table's width.
    applyColumnWidths();
    // One turn later, because the view adjusts its scrollbar range only after the sections have
    // changed. widthSettled follows the strip's update, so listeners see the final state.
    QTimer::singleShot(0, this, [this] {
        updateScrollState();
        Q_EMIT widthSettled();
    });
}

bool AdminDataTable::holdsWidgets(int column) const
{
    // The list is empty until the first measurement, hence the bounds check.
    return column >= 0 && column < m_widgetColumns.size() && m_widgetColumns[column];
}

bool AdminDataTable::hasWidgetColumns() const
{
    return std::find(m_widgetColumns.cbegin(), m_widgetColumns.cend(), true) != m_widgetColumns.cend();
}

qreal AdminDataTable::textColumnFloor(int column) const
{
    const qreal inner =
        qMax(m_columns[column].width.value_or(AdminTableWidths::kDefaultColumnWidth), m_contentWidths.value(column, 0));
    // The floor limits narrowing and never widens: a column already narrower than the floor keeps
    // its width.
    return qMin(inner, AdminTableWidths::kTextColumnFloor);
}

// The least width the table can take with its widget columns whole and the others at their floor.
// requestWidth uses it as the target once milder savings fall short.
qreal AdminDataTable::tightWidth() const
{
    qreal sum = 0;
    for (int at = 0; at < int(m_columns.size()); ++at) {
        if (holdsWidgets(at))
            sum +=
                qMax(m_columns[at].width.value_or(AdminTableWidths::kDefaultColumnWidth), m_contentWidths.value(at, 0));
        else
            sum += textColumnFloor(at);
    }
    return sum + AdminTableWidths::kColumnSpacing * qreal(qMax<qsizetype>(m_columns.size() - 1, 0))
           + 2 * AdminTableWidths::kOuterMargin;
}

// What the cutting columns may lose beyond their spare room: a fixed share of their own width, so
// a long text keeps the rest and stays recognisable.
qreal AdminDataTable::cuttableRoom() const
{
    qreal room = 0;
    for (const AdminDataTableColumn &column : m_columns) {
        if (column.cutsLongText && column.width)
            room += kCuttableShare * *column.width;
    }
    return room;
}

void AdminDataTable::applyColumnWidths()
{
    const int count = int(m_columns.size());
    // Between setColumns and setRows the header still has the former sections, so widths by the
    // new columns would land on the wrong ones.
    if (count == 0 || m_model->columnCount() != count)
        return;
    // Each column starts at its own width or its content's, whichever is wider.
    QList<qreal> inner(count, 0);
    QList<qreal> need(count, 0);
    for (int at = 0; at < count; ++at) {
        need[at] = m_contentWidths.value(at, 0);
        inner[at] = qMax(m_columns[at].width.value_or(AdminTableWidths::kDefaultColumnWidth), need[at]);
    }
    const qreal natural = AdminTableWidths::naturalWidth(m_columns, m_contentWidths);
    qreal width = m_tableWidth;
    // Never narrower than the viewport, so the columns reach the right edge; before the first
    // request, with no width at all, the natural one serves.
    if (m_viewportWidth > 0 && width < m_viewportWidth)
        width = m_viewportWidth;
    if (width <= 0)
        width = natural;
    // Positive is room to hand out, negative is a shortage. The three steps below lower the
    // shortage one after another, and each acts only if the one before left some.
    qreal extra = width - natural;
    int free = 0;
    qreal fixed = 0;
    for (int at = 0; at < count; ++at) {
        if (m_columns[at].width)
            fixed += inner[at];
        else
            ++free;
    }
    if (extra < 0) {
        // Short of room: the columns without a width of their own and those that cut their texts give up what
        // their texts do not need first, before any text is cut.
        const auto gives = [this](int at) { return !m_columns[at].width || m_columns[at].cutsLongText; };
        qreal slack = 0;
        for (int at = 0; at < count; ++at) {
            if (gives(at))
                slack += qMax(0.0, inner[at] - need[at]);
        }
        // Taken in proportion to what each column can spare: with 30 and 10 px to spare and 20
        // missing, they give 15 and 5. At most the whole slack goes, so no column falls below its
        // texts here.
        const qreal taken = qMin(slack, -extra);
        if (slack > 0) {
            for (int at = 0; at < count; ++at) {
                if (gives(at))
                    inner[at] -= taken * qMax(0.0, inner[at] - need[at]) / slack;
            }
        }
        extra += taken;
    }
    if (extra < 0) {
        const qreal room = cuttableRoom();
        // Here texts do get cut, in proportion to the columns' own widths: 200 and 100 with 30
        // missing give 20 and 10.
        const qreal taken = qMin(room, -extra);
        if (room > 0) {
            for (int at = 0; at < count; ++at) {
                if (m_columns[at].cutsLongText && m_columns[at].width)
                    inner[at] -= taken * kCuttableShare * *m_columns[at].width / room;
            }
        }
        extra += taken;
    }
    if (extra < 0 && hasWidgetColumns()) {
        // Beside a row's widgets the text columns give up the rest, down to their floor.
        qreal slack = 0;
        for (int at = 0; at < count; ++at) {
            if (!holdsWidgets(at))
                slack += qMax(0.0, inner[at] - textColumnFloor(at));
        }
        // Widget columns are left out, as a button cannot be shortened like a text. Without widget
        // columns the step is skipped and the table scrolls.
        const qreal taken = qMin(slack, -extra);
        if (slack > 0) {
            for (int at = 0; at < count; ++at) {
                if (!holdsWidgets(at))
                    inner[at] -= taken * qMax(0.0, inner[at] - textColumnFloor(at)) / slack;
            }
        }
        extra += taken;
    }
    qreal placed = 0;
    for (int at = 0; at < count; ++at) {
        const AdminDataTableColumn &column = m_columns[at];
        // With three columns lacking a width, 90 px extra give each of them 30. If all have one,
        // 60 px over widths of 100 and 200 become 20 and 40. A shortage still left is shared out
        // in the same way.
        qreal room = inner[at];
        // The room beyond the natural width goes to the columns without a width of their own, else to all.
        if (free > 0 && !column.width)
            room += extra / free;
        else if (free == 0 && fixed > 0)
            room += extra * inner[at] / fixed;
        // The floor of 8 px keeps a section from vanishing or turning negative when the remaining
        // shortage is larger than the column.
        qreal section = qMax(room, 8.0) + AdminTableWidths::kColumnSpacing;
        if (at == 0 || at == count - 1)
            section += AdminTableWidths::kOuterMargin / 2;
        // Rounded so the sections add up to the table's width.
        const int left = qRound(placed);
        // Edges are rounded, not widths: three sections of 33.4 end at 33, 67 and 100 and so
        // measure 33, 34 and 33, where rounding each one would lose a pixel.
        placed += section;
        m_header->resizeSection(at, qRound(placed) - left);
    }
    m_scrollbar->setTableWidth(m_tableWidth);
}

void AdminDataTable::updateScrollState()
{
    const bool scrolls = m_tableWidth > 0 && m_view->horizontalScrollBar()->maximum() > 0;
    m_hasHorizontalScroll = scrolls;
    // The scrollbar's range alone is not enough: the strip also needs a table wider than its room
    // and no error, or it would sit under a table that fits.
    const bool strip = !m_error && m_viewportWidth < m_tableWidth && m_hasHorizontalScroll;
    // Switched only on a change, because showing or hiding the strip sets off a new layout.
    if (strip != m_scrollbar->isVisible())
        m_scrollbar->setVisible(strip);
    m_scrollbar->placeThumb();
}

// Merges the many causes (scrolling, resizing, painting, new rows) into one update per turn of the
// event loop.
void AdminDataTable::scheduleRowWidgets()
{
    if (m_rowWidgetsPending)
        return;
    m_rowWidgetsPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update runs, so that a request arising from the update itself is not
        // lost.
        m_rowWidgetsPending = false;
        updateRowWidgets();
    });
}

// Only moves widgets that exist, such as after a label grew with a new text; creating and dropping
// them is left to updateRowWidgets.
void AdminDataTable::placeRowWidgets()
{
    const int columns = m_model->columnCount();
    for (const int row : m_widgetRows) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = m_model->index(row, column);
            if (QWidget *widget = m_view->indexWidget(index))
                widget->setGeometry(tableWidgetArea(*widget, m_view->visualRect(index), column, columns));
        }
    }
}

// Compares the rows on screen with those that have widgets, drops the ones gone and builds the
// ones new. Rows in both keep their widgets, so an open state or focus in them survives scrolling.
void AdminDataTable::updateRowWidgets()
{
    // Stays empty while the table is hidden or in error, and then the loop below drops all row
    // widgets.
    std::set<int> wanted;
    if (isVisible() && !m_error && m_model->rowCount() > 0) {
        // Rows on screen: of the table's own viewport, or of what the column around it shows of it.
        const QRect seen =
            m_scrollVertically ? m_view->viewport()->rect() : m_view->viewport()->visibleRegion().boundingRect();
        if (!seen.isEmpty()) {
            int first = m_view->rowAt(seen.top());
            int last = m_view->rowAt(seen.bottom());
            if (first < 0)
                first = 0;
            // No row lies at the bottom edge when the rows end above it; then the last row closes
            // the range.
            if (last < 0)
                last = m_model->rowCount() - 1;
            for (int row = first; row <= last; ++row) {
                if (m_model->rowHasWidgets(row))
                    wanted.insert(row);
            }
        }
    }
    for (auto it = m_widgetRows.begin(); it != m_widgetRows.end();) {
        if (wanted.count(*it)) {
            ++it;
            continue;
        }
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const AdminCell *cell = m_model->cell(*it, column);
            // Setting null makes the view remove and delete the widget, so none of them may be
            // held elsewhere without a guarded pointer.
            if (cell && cell->kind == AdminCell::Kind::widget)
                m_view->setIndexWidget(m_model->index(*it, column), nullptr);
        }
        // Erasing invalidates the iterator, so the loop goes on from the one returned.
        it = m_widgetRows.erase(it);
    }
    for (const int row : wanted) {
        if (m_widgetRows.count(row))
            continue;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const AdminCell *cell = m_model->cell(row, column);
            if (!cell || cell->kind != AdminCell::Kind::widget || !cell->makeWidget)
                continue;
            // The widget itself is the cell's index widget, placed by the delegate: no holder and layout per
            // cell, which were most of what a screen of new rows cost.
            QWidget *content = cell->makeWidget(m_view->viewport());
            if (!content)
                continue;
            // A text shown as a widget (a status time in its colour) reads in the painted cells' type.
            if (auto *label = qobject_cast<QLabel *>(content))
                label->setFont(tableCellFont(this, false));
            const QModelIndex index = m_model->index(row, column);
            // From here the view owns the widget and deletes it when it is replaced, removed or
            // the model is reset.
            m_view->setIndexWidget(index, content);
            content->setGeometry(tableWidgetArea(*content, m_view->visualRect(index), column, m_model->columnCount()));
        }
        // Recorded even if its factories returned nothing, so they are not called again at every
        // scroll step while the row stays in view.
        m_widgetRows.insert(row);
    }
}

// For plain item tables outside AdminDataTable. It sizes the columns once from the present
// content, so it has to be called after the table is filled and again when the content changes.
void fitAdminItemTable(QTableView *table, int spacing)
{
    if (!table)
        return;
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *header = table->horizontalHeader();
    header->setHighlightSections(false);
    // A stretched last section would take the remaining width and ignore the size given to it
    // below.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    table->resizeColumnsToContents();
    // Adds the spacing on top of the fitted width: a column that needs 80 px becomes 104 with a
    // spacing of 24.
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, header->sectionSize(column) + spacing);
}

} // namespace porlu::features::admin

#include "moc_admin_data_table.cpp"
