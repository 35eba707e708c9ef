/*
 * Frames a role's pages with a sidebar in a wide window or a bottom bar in a narrow one, and keeps
 * both in step with one selected index. The constructor builds both frames, and chooseLayout
 * switches between them on show and resize, moving the same page widgets from one stacked view to
 * the other. Clicks arrive in selectDestination and outside changes in setCurrentIndex; both clamp
 * the index, restyle the entries and emit selectionChanged. Theme changes are handled in
 * followTheme callbacks and new texts in retranslate, so neither rebuilds the frames.
 */
#include "core/ui_kit/base_scaffold.h"

#include "core/services/user_preferences.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace porlu::core {

namespace {
// Set on the narrow frame's body in buildNarrow and looked up by BottomNavVisibility::of. The wide
// frame does not carry it, as it has no bar to hide.
const char *const kVisibilityProperty = "porluBottomNavVisibility";

// A scheme without a valid tertiary colour gives the deliveryer role the seller's accent. The
// return after the switch serves a value outside the enum.
QColor accentOf(FrontstageRole role, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    switch (role) {
    case FrontstageRole::buyer: return scheme.primary;
    case FrontstageRole::seller: return scheme.secondary;
    case FrontstageRole::deliveryer: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    }
    return scheme.primary;
}

// One entry of the rail or the bar: an icon with its label, selected or not.
class NavEntry : public QToolButton
{
public:
    // The vertical form is the bottom bar's, with the label under the icon; the other is a row of
    // the rail. The 16 taken off the bar's height are the margins of 8 above and below that
    // buildNarrow gives the bar's row.
    NavEntry(const NavigationDestination &destination, bool vertical, FrontstageRole role, QWidget *parent)
        : QToolButton(parent)
        , m_destination(destination)
        , m_vertical(vertical)
        , m_role(role)
    {
        setText(destination.label);
        setToolButtonStyle(vertical ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        setCursor(Qt::PointingHandCursor);
        setIconSize(QSize(24, 24));
        setAutoRaise(true);
        setCheckable(true);
        setAccessibleName(destination.label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(vertical ? BaseScaffold::kBottomBarHeight - 16 : BaseScaffold::kRailEntryHeight);
        followTheme(this, [this] { restyle(); });
    }
    // A checkable button toggles itself before it emits clicked, so a click on the selected entry
    // unchecks it. The state passed in here by refreshSelection puts that right, which is why the
    // call matters even when the selection has not moved.
    void setSelectedEntry(bool selected)
    {
        setChecked(selected);
        restyle();
    }
    // The same entry in a new language.
    void setLabel(const QString &label)
    {
        m_destination.label = label;
        setText(label);
        setAccessibleName(label);
        // The size hint is measured from the text, so the layout has to ask for it again.
        updateGeometry();
    }

private:
    QSize sizeHint() const override
    {
        // Measured in bold, the weight a selected entry is painted in, so the width asked for does
        // not change with the selection. For a label 40 wide, the bar's form asks for 40 + 24 = 64
        // and the rail's for 12 + 24 + 8 + 40 + 12 = 96, the same offsets paintEvent uses.
        QFont font = this->font();
        font.setWeight(QFont::Bold);
        const QFontMetrics metrics(font);
        if (m_vertical)
            return {qMax(24, metrics.horizontalAdvance(text())) + 24, height()};
        return {12 + 24 + 8 + metrics.horizontalAdvance(text()) + 12, height()};
    }
    // Lets a crowded bar squeeze its entries below their hint; paintEvent then elides the label.
    QSize minimumSizeHint() const override { return {48, height()}; }

protected:
    // Painted, not styled by a sheet of its own: a style sheet per entry costs a style object and a polish each,
    // and a role's shell builds a dozen entries at once.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        // Inset by half a pixel, so the focus outline of width 1 runs along pixel centres and is
        // not cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (selected) {
            // Capped at half the height, where the ends become half circles.
            const qreal radius = qMin<qreal>(m_vertical ? 16 : 28, box.height() / 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(m_accent, m_vertical ? 0.12 : 0.14));
            painter.drawRoundedRect(box, radius, radius);
        }
        if (hasFocus()) {
            painter.setPen(QPen(withOpacity(m_accent, 0.6), 1));
            painter.setBrush(Qt::NoBrush);
            const qreal radius = qMin<qreal>(m_vertical ? 16 : 28, box.height() / 2);
            painter.drawRoundedRect(box, radius, radius);
        }
        // Asked for at the screen's pixel ratio: at a ratio of 2 the 24 wide icon comes with 48
        // real pixels and stays sharp.
        const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF());
        QFont font = this->font();
        font.setWeight(selected ? QFont::Bold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(m_foreground);
        if (m_vertical) {
            const QFontMetrics metrics(font);
            // Icon, gap and label are centred as one block. With a text height of 16 the block is
            // 24 + 2 + 16 = 42; in an entry 60 high it starts at 9, and the label at 9 + 24 + 2 =
            // 35.
            const int block = iconSize().height() + 2 + metrics.height();
            const int top = (height() - block) / 2;
            painter.drawPixmap(QPointF((width() - iconSize().width()) / 2.0, top), pixmap);
            const QRect textBox(4, top + iconSize().height() + 2, width() - 8, metrics.height());
            painter.drawText(textBox, Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
        } else {
            const int left = 12;
            painter.drawPixmap(QPointF(left, (height() - iconSize().height()) / 2.0), pixmap);
            // The text starts at 12 + 24 + 8 = 44 and stops 12 before the right edge: an entry 200
            // wide leaves it 144.
            const QRect textBox(left + iconSize().width() + 8, 0, width() - left - iconSize().width() - 8 - 12,
                                height());
            const QFontMetrics metrics(font);
            painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
        }
    }

private:
    // Caches the colours paintEvent draws with, so it must run after each change of theme or of
    // the checked state. The icon is made in its colour and has to be fetched anew for the same
    // reason. A destination without a selected icon keeps its plain one.
    void restyle()
    {
        const AppColorScheme &scheme = kitScheme(this);
        m_accent = accentOf(m_role, this);
        const bool selected = isChecked();
        const QString iconName =
            selected && !m_destination.selectedIcon.isEmpty() ? m_destination.selectedIcon : m_destination.icon;
        m_foreground = selected ? m_accent : scheme.onSurfaceVariant;
        setIcon(kitIcon(iconName, m_foreground, 24));
        setProperty("iconName", iconName);
        update();
    }

    NavigationDestination m_destination;
    bool m_vertical;
    FrontstageRole m_role;
    QColor m_accent;
    QColor m_foreground;
};

QLabel *caption(const QString &text, QWidget *context, QMargins padding)
{
    TextStyleSpec look = themeTextStyle(context, TextStyle::labelSmall, 700);
    look.letterSpacing = 0;
    // Left unset here, because the followTheme callback below gives the label its colour and
    // renews it with the theme.
    look.colour = QColor();
    auto *label = makePlainLabel(text, look);
    label->setContentsMargins(padding);
    followTheme(label, [label] { setTextColour(label, kitScheme(label).onSurfaceVariant); });
    return label;
}

// The box with a border on one edge (right for the sidebar).
class EdgeBorderBox : public QWidget
{
public:
    explicit EdgeBorderBox(Qt::Edge edge)
        : m_edge(edge)
    {}

protected:
    // The surface and its edge of the theme in view.
    void paintEvent(QPaintEvent *) override
    {
        const AppColorScheme &scheme = kitScheme(this);
        QPainter painter(this);
        painter.fillRect(rect(), scheme.surface);
        // A pen of 0.5 drawn 0.25 inside the edge lies wholly within the box: at a width of 200
        // the line covers 199.5 to 200.
        QPen pen(withOpacity(scheme.onSurface, 0.102), 0.5);
        painter.setPen(pen);
        // The rail's edge runs the window's height.
        paintInBands(painter, rect(), [&] {
            if (m_edge == Qt::RightEdge)
                painter.drawLine(QPointF(width() - 0.25, 0), QPointF(width() - 0.25, height()));
            else
                painter.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
        });
    }

private:
    Qt::Edge m_edge;
};

// The role's title and description with its icon, in a tinted frame. The labels are laid out as
// children while paintEvent draws the frame behind them, so the two share their distances by
// agreement only.
class RoleSidebarHeader : public QWidget
{
public:
    RoleSidebarHeader(const FrontstageRoleVisualStyle &style, QWidget *context)
    {
        setObjectName(u"baseScaffoldRoleHeader"_qs);
        auto *row = new QHBoxLayout(this);
        // Each sum is the gap outside the frame plus 12 of padding inside it. The first terms must
        // match the insets in paintEvent, or the contents would sit unevenly in the frame.
        row->setContentsMargins(12 + 12, 12 + 12, 12 + 12, 8 + 12);
        row->setSpacing(10);
        auto *icon = new IconLabel(style.icon, 22, QColor(), this);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *title = makePlainLabel(style.title, themeTextStyle(context, TextStyle::labelLarge, 800), this);
        title->setObjectName(u"baseScaffoldRoleTitle"_qs);
        column->addWidget(title);
        auto *description =
            makePlainLabel(style.description, themeTextStyle(context, TextStyle::bodySmall, std::nullopt), this);
        description->setObjectName(u"baseScaffoldRoleDescription"_qs);
        description->setWordWrap(true);
        column->addWidget(description);
        row->addLayout(column, 1);
        setAccessibleName(accessibleNameOf(style));
        // Keeps its own copy of the style, from which it uses just the role's colours. New texts
        // set later through setTexts therefore do not need to reach it.
        followTheme(this, [this, style, icon, title, description] {
            const QColor accent = style.accentFor(this);
            m_soft = style.softSurfaceFor(this);
            m_border = withOpacity(accent, 0.28);
            icon->setIcon(icon->iconName(), accent);
            setTextColour(title, accent);
            setTextColour(description, kitScheme(this).onSurfaceVariant);
            update();
        });
    }

    static QString accessibleNameOf(const FrontstageRoleVisualStyle &style)
    {
        return style.title + QChar(0xFF0C) + style.description;
    }
    // The same header in a new language.
    void setTexts(const FrontstageRoleVisualStyle &style)
    {
        // The labels are found by the object names given in the constructor, so a name changed
        // there has to change here too.
        if (auto *title = findChild<QLabel *>(u"baseScaffoldRoleTitle"_qs))
            title->setText(style.title);
        if (auto *description = findChild<QLabel *>(u"baseScaffoldRoleDescription"_qs))
            description->setText(style.description);
        setAccessibleName(accessibleNameOf(style));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintRoundedFrame(painter, QRectF(rect()).adjusted(12, 12, -12, -8), 8, m_soft, m_border, 1);
    }

private:
    QColor m_soft;
    QColor m_border;
};
} // namespace

QString frontstageRoleText(FrontstageRole role)
{
    switch (role) {
    case FrontstageRole::buyer: return u"FrontstageRole.buyer"_qs;
    case FrontstageRole::seller: return u"FrontstageRole.seller"_qs;
    case FrontstageRole::deliveryer: return u"FrontstageRole.deliveryer"_qs;
    }
    return QString();
}

// The widget is not consulted: the texts are those of the catalogue at the time of the call. After
// a change of language, ask for a new style and hand it to BaseScaffold::retranslate.
FrontstageRoleVisualStyle FrontstageRoleVisualStyle::localized(const QWidget *, FrontstageRole role)
{
    const auto &l = l10n::catalogue();
    switch (role) {
    case FrontstageRole::buyer:
        return {role, l.frontstageBuyerMode(), l.frontstageBuyerModeDescription(), u"storefront_outlined"_qs};
    case FrontstageRole::seller:
        return {role, l.frontstageSellerMode(), l.frontstageSellerModeDescription(),
                u"store_mall_directory_outlined"_qs};
    case FrontstageRole::deliveryer:
        return {role, l.frontstageDeliveryMode(), l.frontstageDeliveryModeDescription(),
                u"delivery_dining_outlined"_qs};
    }
    return {};
}

QColor FrontstageRoleVisualStyle::accentFor(const QWidget *context) const
{
    return accentOf(role, context);
}

QColor FrontstageRoleVisualStyle::softSurfaceFor(const QWidget *context) const
{
    return withOpacity(accentFor(context), kitIsDark(context) ? 0.16 : 0.08);
}

// Signals real changes only. Each signal restarts the bar's animation, so repeated calls with the
// same value leave a running one alone.
void BottomNavVisibility::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged(visible);
}

// The search begins at the context itself and ends at the nearest widget that carries the
// property. Null is a normal answer, for instance for a page standing in the wide frame, so
// callers have to check. Since pages move between the frames, the answer for the same page can
// change after a resize.
BottomNavVisibility *BottomNavVisibility::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        const QVariant value = w->property(kVisibilityProperty);
        if (value.isValid())
            return qobject_cast<BottomNavVisibility *>(value.value<QObject *>());
    }
    return nullptr;
}

BottomSafeArea::BottomSafeArea(QWidget *child, QColor background, QColor topBorder, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_border(topBorder)
{
    setObjectName(u"baseScaffoldBottomSafeArea"_qs);
    auto *layout = new QVBoxLayout(this);
    // The 4 at the bottom are the same 4 that buildNarrow and applyBarVisibility add to the bar's
    // height; all three must agree.
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(child);
}

void BottomSafeArea::setColours(QColor background, QColor topBorder)
{
    m_background = background;
    m_border = topBorder;
    update();
}

void BottomSafeArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(QPen(m_border, 0.5));
    painter.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
}

// The shorter of the two lists sets the range, so an index in it has both a page and an entry.
// With 5 pages and 3 destinations, 4 becomes 2 and -1 becomes 0. If either list is empty the
// result is 0 although no such pair exists, so callers that use it on a page view check for pages
// first.
int BaseScaffold::normalizeIndex(int index, int pageCount, int destinationCount)
{
    const int n = qMin(pageCount, destinationCount);
    if (n < 1)
        return 0;
    return qBound(0, index, n - 1);
}

int BaseScaffold::normalizedIndex(int index) const
{
    return normalizeIndex(index, static_cast<int>(m_pages.size()), static_cast<int>(m_destinations.size()));
}

BaseScaffold::BaseScaffold(QList<QWidget *> pages, QList<NavigationDestination> destinations, int currentIndex,
                           FrontstageRoleVisualStyle roleStyle, QList<BaseScaffoldSecondaryAction> secondaryActions,
                           QWidget *parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_destinations(std::move(destinations))
    , m_configIndex(currentIndex)
    , m_selectedIndex(0)
    , m_style(std::move(roleStyle))
    , m_actions(std::move(secondaryActions))
    , m_visibility(new BottomNavVisibility(this))
{
    setObjectName(u"baseScaffold"_qs);
    // The index as given stays in m_configIndex, the clamped one goes here. setCurrentIndex needs
    // both to tell a new request from a repeated one.
    m_selectedIndex = normalizedIndex(currentIndex);
    setAutoFillBackground(true);
    followTheme(this, [this] {
        QPalette pal = palette();
        // Read from the parent, as this callback is about to replace the window colour of the
        // scaffold itself.
        pal.setColor(QPalette::Window, kitScheme(parentWidget()).surface);
        setPalette(pal);
    });
    m_layouts = new QStackedLayout(this);
    m_desktop = buildWide();
    m_mobile = buildNarrow();
    m_layouts->addWidget(m_desktop);
    m_layouts->addWidget(m_mobile);
    // Connected after buildNarrow, which creates the box and the animation that applyBarVisibility
    // works on.
    connect(m_visibility, &BottomNavVisibility::visibleChanged, this, &BaseScaffold::applyBarVisibility);
    movePagesTo(m_mobilePages); // owned from the start; moved to the chosen layout's page view
    // The layout is chosen at the first build (show or resize), when the window's width is known.
}

QWidget *BaseScaffold::buildWide()
{
    auto *desktop = new QWidget;
    desktop->setObjectName(u"baseScaffoldDesktop"_qs);
    auto *outer = new QVBoxLayout(desktop);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    body->setObjectName(u"baseScaffoldDesktopBody"_qs);
    outer->addWidget(body);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *sidebar = new EdgeBorderBox(Qt::RightEdge);
    sidebar->setObjectName(u"baseScaffoldSidebar"_qs);
    sidebar->setFixedWidth(kSidebarWidth);
    auto *sideColumn = new QVBoxLayout(sidebar);
    sideColumn->setContentsMargins(0, 0, 1, 0); // keeps the right border visible
    sideColumn->setSpacing(0);
    sideColumn->addWidget(new RoleSidebarHeader(m_style, parentWidget()));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 16);
    listColumn->setSpacing(0);
    const QString mainFlow = l10n::catalogue().mainFlow();
    auto *flowCaption = caption(mainFlow, parentWidget(), QMargins(16, 8, 16, 4));
    flowCaption->setObjectName(u"baseScaffoldMainFlowCaption"_qs);
    listColumn->addWidget(flowCaption);
    auto *rail = new QWidget;
    rail->setObjectName(u"baseScaffoldNavigationRail"_qs);
    // Exactly as tall as its entries together, so the column cannot stretch the rail; the spare
    // height goes to the stretch at the end of the list.
    rail->setFixedHeight(kRailEntryHeight * static_cast<int>(m_destinations.size()));
    auto *railColumn = new QVBoxLayout(rail);
    railColumn->setContentsMargins(8, 0, 8, 0);
    railColumn->setSpacing(0);
    for (int i = 0; i < m_destinations.size(); ++i) {
        auto *entry = new NavEntry(m_destinations[i], false, m_style.role, rail);
        entry->setObjectName(u"baseScaffoldRailEntry_%1"_qs.arg(i));
        connect(entry, &QToolButton::clicked, this, [this, i] { selectDestination(i); });
        railColumn->addWidget(entry);
        // The position in this list is the destination's index. refreshSelection and retranslate
        // rely on that, and the same holds for m_barEntries.
        m_railEntries.append(entry);
    }
    listColumn->addWidget(rail);
    if (!m_actions.isEmpty()) {
        auto *block = new QWidget;
        block->setObjectName(u"baseScaffoldSecondaryActions"_qs);
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(8, 4, 8, 0);
        blockColumn->setSpacing(0);
        QStringList groups;
        // Collects the groups in the order they first appear. Actions of the groups A, B, A give
        // the caption A with both its actions, then B with one; within a group the given order
        // stays.
        for (const auto &action : m_actions) {
            if (!groups.contains(action.group))
                groups.append(action.group);
        }
        for (const QString &group : groups) {
            auto *groupCaption = caption(group, parentWidget(), QMargins(8, 8, 8, 4));
            groupCaption->setObjectName(u"secondaryGroup_"_qs + group);
            blockColumn->addWidget(groupCaption);
            for (const auto &action : m_actions) {
                if (action.group != group)
                    continue;
                auto *rowButton = new QToolButton;
                rowButton->setObjectName(u"secondaryAction_"_qs + action.label);
                rowButton->setText(action.label);
                rowButton->setAccessibleName(action.label);
                rowButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                rowButton->setIconSize(QSize(20, 20));
                rowButton->setAutoRaise(true);
                rowButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                rowButton->setFixedHeight(40);
                // The text colour is written into the sheet itself, so a new theme needs a new
                // sheet, not just a repaint.
                followTheme(rowButton, [this, rowButton, icon = action.icon] {
                    rowButton->setIcon(kitIcon(icon, m_style.accentFor(this), 20));
                    rowButton->setStyleSheet(
                        u"QToolButton { border: none; text-align: left; padding: 4px 8px; color: %1; }"_qs.arg(
                            cssColor(kitScheme(this).onSurface)));
                });
                // Null means an action without a badge. Otherwise the preferences object is kept
                // as a bare pointer and read at each change.
                if (UserPreferences *unread = action.unreadBadge) {
                    // The chat total, as the app bar's message button shows it.
                    auto *badge = new CountBadge(rowButton);
                    badge->setObjectName(u"secondaryActionBadge_"_qs + action.label);
                    // The layout sits on the button itself, and its stretch pushes the badge to
                    // the right end, over the button's own icon and text.
                    auto *badgeRow = new QHBoxLayout(rowButton);
                    badgeRow->setContentsMargins(0, 0, 8, 0);
                    badgeRow->addStretch(1);
                    badgeRow->addWidget(badge, 0, Qt::AlignVCenter);
                    // Set once by hand, because the signal reports just the changes from now on.
                    badge->setCount(unread->totalUnreadCount());
                    connect(unread, &UserPreferences::changed, badge,
                            [badge, unread] { badge->setCount(unread->totalUnreadCount()); });
                }
                // Copied, so the click handler holds its own callback and does not refer to the
                // loop's action.
                auto onTap = action.onTap;
                connect(rowButton, &QToolButton::clicked, this, [onTap] {
                    if (onTap)
                        onTap();
                });
                blockColumn->addWidget(rowButton);
            }
        }
        listColumn->addWidget(block);
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    // The sidebar paints the surface; under the application style sheet the scroll area's fill would take the
    // page background of the application palette instead.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    sideColumn->addWidget(scroll, 1);
    row->addWidget(sidebar);

    auto *main = new QWidget;
    main->setObjectName(u"baseScaffoldMainContent"_qs);
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_desktopPages = new QStackedWidget;
    m_desktopPages->setObjectName(u"baseScaffoldPageView"_qs);
    mainLayout->addWidget(m_desktopPages);
    row->addWidget(main, 1);
    return desktop;
}

QWidget *BaseScaffold::buildNarrow()
{
    const AppColorScheme &scheme = kitScheme(parentWidget());
    auto *mobile = new QWidget;
    mobile->setObjectName(u"baseScaffoldMobile"_qs);
    auto *column = new QVBoxLayout(mobile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *body = new QWidget;
    body->setObjectName(u"baseScaffoldMobileBody"_qs);
    // Placed above the page view, so a page in the narrow frame meets it on its way up through its
    // parents.
    body->setProperty(kVisibilityProperty, QVariant::fromValue<QObject *>(m_visibility));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_mobilePages = new QStackedWidget;
    m_mobilePages->setObjectName(u"baseScaffoldMobilePageView"_qs);
    bodyLayout->addWidget(m_mobilePages);
    column->addWidget(body, 1);

    m_bar = new QWidget;
    m_bar->setObjectName(u"baseScaffoldNavigationBar"_qs);
    m_bar->setFixedHeight(kBottomBarHeight);
    auto *barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(8, 8, 8, 8);
    barRow->setSpacing(4);
    for (int i = 0; i < m_destinations.size(); ++i) {
        auto *entry = new NavEntry(m_destinations[i], true, m_style.role, m_bar);
        entry->setObjectName(u"baseScaffoldBarEntry_%1"_qs.arg(i));
        connect(entry, &QToolButton::clicked, this, [this, i] { selectDestination(i); });
        barRow->addWidget(entry);
        m_barEntries.append(entry);
    }
    auto *safeArea = new BottomSafeArea(m_bar, scheme.surface, withOpacity(scheme.onSurface, 0.102));
    // Reads the scheme again at each call; the one fetched at the top of the method serves the
    // first colours only.
    followTheme(safeArea, [this, safeArea] {
        const AppColorScheme &now = kitScheme(this);
        safeArea->setColours(now.surface, withOpacity(now.onSurface, 0.102));
    });
    m_barBox = new QWidget;
    m_barBox->setObjectName(u"bottomNavVisible"_qs);
    auto *boxLayout = new QVBoxLayout(m_barBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top without stretching, so the bar keeps its own height while the box around
    // it shrinks and cuts off the rest.
    boxLayout->addWidget(safeArea, 0, Qt::AlignTop);
    constexpr int fullHeight = kBottomBarHeight + 4;
    m_barBox->setFixedHeight(fullHeight);
    column->addWidget(m_barBox);
    m_barAnimation = new QVariantAnimation(this);
    m_barAnimation->setObjectName(u"bottomNavAnimation"_qs);
    m_barAnimation->setDuration(kBarAnimationMs);
    m_barAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    // The value runs from 0 (folded) to 1 (fully shown). With a full height of 80, a value of 0.5
    // makes the box 40 high and sets the bar 80 * 0.25 * 0.5 = 10 down.
    connect(m_barAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        m_barBox->setFixedHeight(qRound(fullHeight * t));
        // The bar slides from a quarter of its height below its place.
        if (auto *area = m_barBox->findChild<BottomSafeArea *>())
            area->move(0, qRound(fullHeight * 0.25 * (1 - t)));
    });
    // The box is renamed when the animation runs to its end. Stopping it early does not emit
    // finished, so the name stays that of the last state reached in full.
    connect(m_barAnimation, &QVariantAnimation::finished, this, [this] {
        m_barBox->setObjectName(m_visibility->visible() ? u"bottomNavVisible"_qs : u"bottomNavHidden"_qs);
    });
    return mobile;
}

void BaseScaffold::applyBarVisibility(bool visible)
{
    m_barAnimation->stop();
    // Starts from the height the box has now, so a change of direction halfway does not jump: a
    // box 40 high of 80 sets out from 0.5. The way back takes the full duration even though it is
    // shorter.
    const qreal current = m_barBox->height() / static_cast<qreal>(kBottomBarHeight + 4);
    m_barAnimation->setStartValue(current);
    m_barAnimation->setEndValue(visible ? 1.0 : 0.0);
    m_barAnimation->start();
}

QWidget *BaseScaffold::currentPageView() const
{
    return isWide() ? static_cast<QWidget *>(m_desktopPages) : static_cast<QWidget *>(m_mobilePages);
}

// addWidget gives the page a new parent, which takes it out of the stack it was in. Going through
// m_pages in order keeps a page's index in the stack equal to its index in the list, and
// setCurrentIndex on the view depends on that.
void BaseScaffold::movePagesTo(QStackedWidget *view)
{
    for (QWidget *page : m_pages) {
        if (page->parentWidget() != view)
            view->addWidget(page);
    }
}

void BaseScaffold::chooseLayout()
{
    // The width of the whole window counts, not that of the scaffold. 768 is still narrow, 769 is
    // wide.
    const bool wide = window()->width() > 768;
    // Has no value until the first call, so that one always goes on; later calls return here
    // unless the limit was crossed, which keeps resizing cheap.
    if (m_wide && *m_wide == wide)
        return;
    const bool first = !m_wide.has_value();
    m_wide = wide;
    m_layouts->setCurrentWidget(wide ? m_desktop : m_mobile);
    movePagesTo(wide ? m_desktopPages : m_mobilePages);
    if (first) {
        QStackedWidget *view = wide ? m_desktopPages : m_mobilePages;
        if (!m_pages.isEmpty())
            view->setCurrentIndex(qMin(m_selectedIndex, view->count() - 1));
    } else {
        // The first page added to an empty stack becomes its current one, so after the move the
        // new view stands on page 0 until the sync selects the right one.
        schedulePageSync();
    }
    refreshSelection();
}

void BaseScaffold::schedulePageSync()
{
    // Several requests before the event loop comes round share one sync. It looks up the layout
    // and the selection when it runs, not when it was asked for, so the latest state wins. The
    // timer is bound to the scaffold and falls away with it.
    if (m_syncPending)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, this, [this] {
        m_syncPending = false;
        QStackedWidget *view = isWide() ? m_desktopPages : m_mobilePages;
        if (m_pages.isEmpty() || view->count() == 0)
            return;
        view->setCurrentIndex(qMin(normalizedIndex(m_selectedIndex), view->count() - 1));
    });
}

// The casts hold because nothing but NavEntry goes into the two lists. Both are updated, the
// hidden frame's too, so it is right when the layout changes.
void BaseScaffold::refreshSelection()
{
    for (int i = 0; i < m_railEntries.size(); ++i)
        static_cast<NavEntry *>(m_railEntries[i])->setSelectedEntry(i == m_selectedIndex);
    for (int i = 0; i < m_barEntries.size(); ++i)
        static_cast<NavEntry *>(m_barEntries[i])->setSelectedEntry(i == m_selectedIndex);
}

// Turns the page at once, unlike setCurrentIndex, and emits even when the destination was already
// selected. It leaves m_configIndex as it was, since a click is not a new setting from outside.
void BaseScaffold::selectDestination(int index)
{
    m_selectedIndex = normalizedIndex(index);
    refreshSelection();
    QStackedWidget *view = isWide() ? m_desktopPages : m_mobilePages;
    if (!m_pages.isEmpty() && view->count() > 0)
        view->setCurrentIndex(qMin(m_selectedIndex, view->count() - 1));
    Q_EMIT selectionChanged(m_selectedIndex);
}

void BaseScaffold::retranslate(const QList<NavigationDestination> &destinations,
                               const FrontstageRoleVisualStyle &roleStyle)
{
    // Destinations are matched by position, and surplus ones on either side are ignored: 3 new
    // ones for 4 old ones rename the first three. Icons, role and page order are not taken over.
    for (int i = 0; i < qMin(destinations.size(), m_destinations.size()); ++i) {
        m_destinations[i].label = destinations[i].label;
        for (const QList<QWidget *> *entries : {&m_railEntries, &m_barEntries}) {
            if (i < entries->size())
                static_cast<NavEntry *>(entries->at(i))->setLabel(destinations[i].label);
        }
    }
    m_style.title = roleStyle.title;
    m_style.description = roleStyle.description;
    // Searched for as a plain QWidget and then cast, as RoleSidebarHeader has no meta-object of
    // its own for findChild to match.
    if (auto *header = dynamic_cast<RoleSidebarHeader *>(findChild<QWidget *>(u"baseScaffoldRoleHeader"_qs)))
        header->setTexts(m_style);
    if (auto *flowCaption = findChild<QLabel *>(u"baseScaffoldMainFlowCaption"_qs))
        flowCaption->setText(l10n::catalogue().mainFlow());
}

// Compares with the index last set from outside, not with the page on show. Set to 0, then clicked
// to 2, another call with 0 does nothing and the user's choice stays; a call with 2 is stored but
// emits no signal, because 2 is already selected.
void BaseScaffold::setCurrentIndex(int currentIndex)
{
    const int previous = m_configIndex;
    m_configIndex = currentIndex;
    if (currentIndex == previous)
        return;
    const int normalized = normalizedIndex(currentIndex);
    if (normalized == m_selectedIndex)
        return;
    m_selectedIndex = normalized;
    refreshSelection();
    schedulePageSync();
    Q_EMIT selectionChanged(m_selectedIndex);
}

void BaseScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

// Needed beside resizeEvent, because the window's width can differ by the time the scaffold is
// shown.
void BaseScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chooseLayout();
}

} // namespace porlu::core
