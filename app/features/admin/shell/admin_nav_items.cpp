/*
 * Paints and lays out the entries of the admin console's menus. One base button does the
 * measuring, wrapping, painting and tooltips; the tab and group classes only choose its icon,
 * label, look and object name. Layouts ask for a height at a given width, and painting later wraps
 * the label again inside the box that height left, so both must use the same insets and the same
 * font. Clicks change no state here: they are reported through callbacks, and the owner answers by
 * setting the selected or expanded state.
 */
#include "features/admin/shell/admin_nav_items.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/line_breaks.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::admin {

using namespace core;

namespace {

// The painted box is the widget less these margins. The size hint, the height calculation, the
// label box and the painting all take them off, so a 44 high entry paints a box 40 high.
constexpr int kNavItemMarginX = 6;
constexpr int kNavItemMarginY = 2;
// Every label at one size: one that needs more lines takes them, and the sidebar is wide enough for the longest
// word of every language.
constexpr int kNavLabelPixels = 14;
// Before the icon, between it and the label, and after the label: at 180 wide the label holds the longest
// word of every language ("Management" under a group's arrow, "Classification" in a group's tab).
constexpr int kNavIconInset = 8;
// Worked through at 180 wide with an 18 icon: 180 - 12 (margins) - 8 - 18 - 6 - 4 leaves 132 for
// the label. A group header, with its 20 icon and the arrow's 18, has 112.
constexpr int kNavIconGap = 6;
constexpr int kNavLabelEndGap = 4;
// The group header's expand arrow (18), whose drawn glyph leaves a gap before it.
constexpr int kNavChevronRoom = 18;

} // namespace

AdminNavEntry::AdminNavEntry(QString icon, QString label, bool selected, Look look, std::function<void()> onTap,
                             QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_label(std::move(label))
    , m_look(look)
{
    // This must come before setChecked, which Qt ignores on a button that is not checkable.
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
    if (m_look.iconOnly)
        setToolTip(core::plainToolTip(m_label));
    // A label entry may be taller than one line: its height follows its width (a fixed height capped it there).
    QSizePolicy policy(m_look.iconOnly ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                       m_look.iconOnly ? QSizePolicy::Fixed : QSizePolicy::Minimum);
    policy.setHeightForWidth(!m_look.iconOnly);
    setSizePolicy(policy);
    // With no action nothing is connected, as for a group's header, whose owner connects to
    // clicked itself.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void AdminNavEntry::setEmphasised(bool emphasised)
{
    // A repaint is enough after a change: the height is measured in the semi-bold weight whether
    // or not the entry is emphasised, so the layout has nothing to redo.
    if (m_emphasised == emphasised)
        return;
    m_emphasised = emphasised;
    update();
}

QSize AdminNavEntry::sizeHint() const
{
    // A 22 icon alone gives 22 + 16 + 12 = 50 wide and 22 + 16 + 4 = 42 high.
    if (m_look.iconOnly)
        return {m_look.iconSize + 16 + 2 * kNavItemMarginX, m_look.iconSize + 16 + 2 * kNavItemMarginY};
    // Icons of 18 and 20 both give 20 + 20 + 4 = 44 high, so one-line items and group headers line
    // up. The 160 is only a preferred width, since the policy lets the entry expand.
    return {160, 20 + qMax(m_look.iconSize, 20) + 2 * kNavItemMarginY};
}

void AdminNavEntry::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void AdminNavEntry::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void AdminNavEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kNavItemMarginX, kNavItemMarginY, -kNavItemMarginX, -kNavItemMarginY);
    const bool selected = isChecked();
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    // The selected background wins over the hover and pressed tints. A look without hover gets
    // neither tint, even while it is held down.
    if (selected)
        painter.fillPath(shape, AdminNavColours::selectedBackground());
    else if (m_look.hover && (m_hovered || isDown()))
        painter.fillPath(shape, QColor(255, 255, 255, isDown() ? 31 : 15));
    // The bar stops 4 pixels short of the box at both ends, clear of the rounded corners: 32 high
    // in a box of 40.
    if (selected && m_look.accentBar)
        painter.fillRect(QRectF(box.left(), box.top() + 4, 3, box.height() - 8), AdminNavColours::accent());

    const bool accented = selected || m_emphasised;
    const QColor iconColour = accented ? AdminNavColours::accent() : QColor(255, 255, 255, 204);
    const qreal ratio = devicePixelRatioF();
    const QPixmap icon = kitIconPixmap(m_icon, iconColour, m_look.iconSize, ratio);
    if (m_look.iconOnly) {
        const QPointF at(box.center().x() - m_look.iconSize / 2.0, box.center().y() - m_look.iconSize / 2.0);
        painter.drawPixmap(at, icon);
        return;
    }
    const qreal left = box.left() + kNavIconInset;
    painter.drawPixmap(QPointF(left, box.center().y() - m_look.iconSize / 2.0), icon);
    qreal right = box.right() - kNavLabelEndGap;
    if (m_look.chevron) {
        const QPixmap arrow = kitIconPixmap(u"expand_more"_qs, QColor(255, 255, 255, 204), 18, ratio);
        painter.save();
        // The origin moves to the middle of the 18 pixel arrow, so that the half turn spins it in
        // place. At 180 wide the arrow covers 152 to 170, and the label box ends at 152.
        painter.translate(right - 9, box.center().y());
        if (m_emphasised)
            painter.rotate(180);
        painter.drawPixmap(QPointF(-9, -9), arrow);
        // Without this the label below would be drawn shifted, and upside down in an open group.
        painter.restore();
        right -= kNavChevronRoom;
    }
    painter.setFont(labelFont());
    painter.setPen(accented ? AdminNavColours::accent() : QColor(Qt::white));
    // The lines are already broken to fit, and no word-wrap flag is passed, so the painter breaks
    // only at the newlines put in here.
    painter.drawText(labelBox(), Qt::AlignVCenter | Qt::AlignLeft, labelLines().join(u'\n'));
}

int AdminNavEntry::heightForWidth(int width) const
{
    const int oneLine = sizeHint().height();
    // Measured in the selected (widest) weight: choosing an entry never makes its label need more room than it
    // has, so it wraps the same way selected or not.
    const int textWidth = width - 2 * kNavItemMarginX - kNavIconInset - m_look.iconSize - kNavIconGap - kNavLabelEndGap
                          - (m_look.chevron ? kNavChevronRoom : 0);
    const QFontMetrics metrics(measuringFont());
    // With no room for text there is nothing to wrap to, so the entry keeps its one-line height.
    if (textWidth <= 0 || metrics.horizontalAdvance(m_label) <= textWidth)
        return oneLine;
    // Room for every line the label wraps to, so that a label too long for one is wrapped rather than cut.
    return qMax(oneLine, linesHeight(metrics, wrapLines(m_label, metrics, textWidth)) + 8 + 2 * kNavItemMarginY);
}

// Measures the joined lines in a rectangle far larger than any label, without word wrap, so that
// only the newlines break the text.
int AdminNavEntry::linesHeight(const QFontMetrics &metrics, const QStringList &lines)
{
    // As laid out, not the lines times the font's spacing: a Thai line is drawn in a taller fallback font.
    return metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, lines.join(u'\n')).height();
}

// Used for both the height and the line breaks, whatever the entry's state; labelFont is the one
// drawn with.
QFont AdminNavEntry::measuringFont() const
{
    QFont font = this->font();
    font.setPixelSize(kNavLabelPixels);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont AdminNavEntry::labelFont() const
{
    QFont font = this->font();
    font.setPixelSize(kNavLabelPixels);
    const bool accented = isChecked() || m_emphasised;
    // An accented label is semi-bold, a closed group's title medium, and any other label normal.
    font.setWeight(accented ? QFont::DemiBold : (m_look.chevron ? QFont::Medium : QFont::Normal));
    return font;
}

QRectF AdminNavEntry::labelBox() const
{
    const QRectF box = QRectF(rect()).adjusted(kNavItemMarginX, kNavItemMarginY, -kNavItemMarginX, -kNavItemMarginY);
    const qreal left = box.left() + kNavIconInset + m_look.iconSize + kNavIconGap;
    const qreal right = box.right() - kNavLabelEndGap - (m_look.chevron ? kNavChevronRoom : 0);
    // A very narrow entry would give a negative width; it is held at zero.
    return QRectF(left, box.top(), qMax<qreal>(0, right - left), box.height());
}

QStringList AdminNavEntry::labelLines() const
{
    // Broken in the selected (widest) weight, so that choosing an entry moves no word to another line; Thai
    // between its words, not at every break its dictionary finds (which splits compounds).
    const QFontMetrics widest(measuringFont());
    const QRect box = labelBox().toRect();
    const QStringList lines = wrapLines(m_label, widest, box.width());
    // Both tests are needed: the lines may be too tall together, or a single word that cannot be
    // broken may be wider than the box.
    const bool fits =
        linesHeight(widest, lines) <= box.height() && std::all_of(lines.begin(), lines.end(), [&](const QString &line) {
            return widest.horizontalAdvance(line) <= box.width();
        });
    // A label that does not fit falls back to one line, cut in the weight it is drawn in, not the
    // measuring one.
    return fits ? lines : QStringList{QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, box.width())};
}

bool AdminNavEntry::labelShownWhole() const
{
    if (m_look.iconOnly)
        return false;
    QStringList lines = labelLines();
    // Spaces are dropped on both sides because a line break may swallow one: "Order" and
    // "management" still match "Order management". A cut label has lost letters and gained an
    // ellipsis, so it differs.
    return lines.join(QString()).remove(u' ') == QString(m_label).remove(u' ');
}

bool AdminNavEntry::event(QEvent *event)
{
    // An entry showing its whole label needs no tooltip; a cut one shows the rest on hover.
    if (event->type() == QEvent::ToolTip && !m_look.iconOnly) {
        if (labelShownWhole()) {
            // Clears a tooltip that may still be showing; ignoring the event then lets Qt offer it
            // to the parent widget.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), core::plainToolTip(m_label), this);
        return true;
    }
    // Icon-only entries come this way and show the tooltip set at construction. A labelled entry
    // decides on each hover, because whether its label is cut depends on its current width.
    return QAbstractButton::event(event);
}

AdminSidebarNavItem::AdminSidebarNavItem(AdminNavType tab, bool selected, std::function<void()> onTap, QWidget *parent)
    : AdminNavEntry(adminTabIcon(tab), localizedLabel(tab, l10n::catalogue()), selected,
                    Look{.iconSize = 18, .accentBar = true}, std::move(onTap), parent)
    , m_tab(tab)
{
    // Keeps what follows the first dot: "AdminNavType.orders" gives "adminSidebarItem_orders".
    setObjectName(u"adminSidebarItem_"_qs + adminNavTypeText(tab).section(u'.', 1));
}

AdminSidebarCollapsedItem::AdminSidebarCollapsedItem(AdminNavType tab, bool selected, std::function<void()> onTap,
                                                     QWidget *parent)
    : AdminNavEntry(adminTabIcon(tab), localizedLabel(tab, l10n::catalogue()), selected,
                    Look{.iconSize = 22, .iconOnly = true}, std::move(onTap), parent)
    , m_tab(tab)
{
    setObjectName(u"adminCollapsedItem_"_qs + adminNavTypeText(tab).section(u'.', 1));
}

AdminSidebarCollapsedGroup::AdminSidebarCollapsedGroup(const NavGroup &group, bool active, std::function<void()> onTap,
                                                       QWidget *parent)
    : AdminNavEntry(group.icon, group.localizedTitle(l10n::catalogue()), active, Look{.iconSize = 22, .iconOnly = true},
                    std::move(onTap), parent)
    , m_key(group.key)
{
    // A group has a key of its own, so no prefix needs cutting off here.
    setObjectName(u"adminCollapsedGroup_"_qs + group.key);
}

AdminDrawerTopLevelItem::AdminDrawerTopLevelItem(AdminNavType tab, bool selected, std::function<void()> onTap,
                                                 QWidget *parent)
    : AdminNavEntry(adminTabIcon(tab), localizedLabel(tab, l10n::catalogue()), selected,
                    Look{.iconSize = 18, .hover = false}, std::move(onTap), parent)
    , m_tab(tab)
{
    setObjectName(u"adminDrawerTopItem_"_qs + adminNavTypeText(tab).section(u'.', 1));
}

AdminDrawerSubItem::AdminDrawerSubItem(AdminNavType tab, bool selected, std::function<void()> onTap, QWidget *parent)
    : AdminNavEntry(adminTabIcon(tab), localizedLabel(tab, l10n::catalogue()), selected,
                    Look{.iconSize = 18, .accentBar = true}, std::move(onTap), parent)
    , m_tab(tab)
{
    setObjectName(u"adminDrawerItem_"_qs + adminNavTypeText(tab).section(u'.', 1));
}

AdminSidebarNavGroup::AdminSidebarNavGroup(const NavGroup &group, bool expanded, ExpansionAction onExpansion,
                                           ItemBuilder buildItem, QWidget *parent)
    : QWidget(parent)
    , m_key(group.key)
    , m_title(group.localizedTitle(l10n::catalogue()))
    , m_expanded(expanded)
{
    setObjectName(u"adminNavGroup_"_qs + group.key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header =
        new AdminNavEntry(group.icon, m_title, false, AdminNavEntry::Look{.iconSize = 20, .chevron = true}, {}, this);
    m_header->setObjectName(u"adminNavGroupHeader_"_qs + group.key);
    column->addWidget(m_header);
    m_children = new QWidget(this);
    auto *items = new QVBoxLayout(m_children);
    items->setContentsMargins(8, 0, 0, 8);
    items->setSpacing(0);
    for (AdminNavType tab : group.items) {
        QWidget *item = buildItem ? buildItem(tab) : nullptr;
        // A missing builder, or one that returns null for a tab, leaves that tab out, so m_items
        // can be shorter than the group's list.
        if (!item)
            continue;
        // The layout makes the item a child of m_children, so hiding that one widget folds the
        // whole group.
        items->addWidget(item);
        m_items.append(item);
    }
    column->addWidget(m_children);
    connect(m_header, &QAbstractButton::clicked, this, [this, onExpansion = std::move(onExpansion)] {
        // The shell answers with setExpanded, for this group and the one it closes.
        if (onExpansion)
            onExpansion(m_key, !m_expanded);
    });
    // Called directly because setExpanded returns early when the state is unchanged, and only now
    // that the header and the children both exist.
    applyHeaderLook();
}

// Does not call the expansion action, so the shell can call this from inside that action without
// starting a loop.
void AdminSidebarNavGroup::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    applyHeaderLook();
}

void AdminSidebarNavGroup::applyHeaderLook()
{
    m_header->setEmphasised(m_expanded);
    m_header->setAccessibleDescription(m_expanded ? u"expanded"_qs : u"collapsed"_qs);
    m_children->setVisible(m_expanded);
}

AdminDrawerSectionLabel::AdminDrawerSectionLabel(const QString &text, QWidget *parent)
    : core::PlainLabel(text, parent)
{
    // Text that looks like markup is shown as typed.
    setTextFormat(Qt::PlainText);
    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0x94, 0xA3, 0xB8));
    setPalette(palette);
    setContentsMargins(16, 12, 16, 4);
}

} // namespace porlu::features::admin

#include "moc_admin_nav_items.cpp"
