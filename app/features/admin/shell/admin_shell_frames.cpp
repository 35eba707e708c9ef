#include "features/admin/shell/admin_shell_frames.h"

#include "features/admin/shell/admin_nav_items.h"
#include "features/admin/shell/admin_shell_page.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// A scrolling column of menu entries on the dark panel.
QScrollArea *adminMenuScroller(QWidget *content)
{
    auto *scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The dark panel shows through, whatever the theme's style sheet gives scroll areas.
    const QString panel = AdminNavColours::panel().name();
    scroller->setStyleSheet(
        u"QScrollArea{background:%1;border:none;}"
        "QScrollArea>QWidget#qt_scrollarea_viewport{background:%1;}"
        "QWidget#%2{background:%1;}"
        // A thin light handle: the platform's scroll bar is a white strip on the dark panel.
        "QScrollBar:vertical{background:%1;width:8px;margin:0;}"
        "QScrollBar::handle:vertical{background:rgba(255,255,255,64);border-radius:4px;min-height:32px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"_qs.arg(panel,
                                                                                               content->objectName()));
    scroller->setWidget(content);
    return scroller;
}

QLabel *adminBarLabel(const QString &text, int pixels, QFont::Weight weight, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

void paintAdminBar(QWidget *bar, bool borderBelow)
{
    QPainter painter(bar);
    const AppColorScheme &scheme = kitScheme(bar);
    painter.fillRect(bar->rect(), ThemeHelper::getSurfaceColor(bar));
    painter.setPen(withOpacity(scheme.onSurface, 0.12));
    const int y = borderBelow ? bar->height() - 1 : 0;
    painter.drawLine(0, y, bar->width(), y);
}

// The red sign-out entry of the header and the drawer's footer.
QToolButton *adminLogoutButton(const QString &name, QColor colour, AdminShellPage &shell, QWidget *parent,
                               std::function<void()> before = {})
{
    const auto &l = l10n::catalogue();
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(kitIcon(u"logout"_qs, colour, 18));
    button->setText(l.logout());
    button->setAccessibleName(l.logout());
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
    QObject::connect(button, &QToolButton::clicked, &shell, [&shell, before = std::move(before)] {
        if (before)
            before();
        shell.handleLogout();
    });
    return button;
}

} // namespace

void AdminNavEntries::addCollapsedGroup(const NavGroup &group, AdminSidebarCollapsedGroup *entry)
{
    m_collapsedGroups.append({group, entry});
}

void AdminNavEntries::refresh(const AdminShellPage &shell) const
{
    for (const auto &[tab, entry] : m_tabs)
        entry->setSelected(tab == shell.currentTab());
    for (AdminSidebarNavGroup *group : m_groups)
        group->setExpanded(shell.expandedGroupKey() == group->groupKey());
    for (const auto &[group, entry] : m_collapsedGroups)
        entry->setSelected(group.lists(shell.currentTab()));
}

AdminSidebar::AdminSidebar(AdminShellPage &shell, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_collapsedShown(shell.isSidebarCollapsed())
{
    setObjectName(u"adminSidebar"_qs);
    setFixedWidth(m_collapsedShown ? AdminShellPage::kCollapsedSidebarWidth : AdminShellPage::kExpandedSidebarWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *toggleRow = new QWidget(this);
    toggleRow->setObjectName(u"adminSidebarToggleRow"_qs);
    auto *row = new QHBoxLayout(toggleRow);
    row->setContentsMargins(8, 10, 8, 10);
    m_toggle = new QToolButton(toggleRow);
    m_toggle->setObjectName(u"adminSidebarToggle"_qs);
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setIconSize(QSize(22, 22));
    // The panel is dark in both themes: the style's own hover (a light panel in the light theme) hid the white
    // arrow in a blank square, so the hover is a faint white wash like the menu entries'.
    m_toggle->setStyleSheet(u"QToolButton { background: transparent; border: none; border-radius: 8px; padding: 4px; }"
                            "QToolButton:hover { background: rgba(255, 255, 255, 38); }"
                            "QToolButton:pressed { background: rgba(255, 255, 255, 64); }"_qs);
    row->addWidget(m_toggle, 0, Qt::AlignCenter);
    column->addWidget(toggleRow);
    m_menus = new QStackedWidget(this);
    m_menus->addWidget(adminMenuScroller(buildCollapsedMenu()));
    m_menus->addWidget(adminMenuScroller(buildExpandedMenu()));
    column->addWidget(m_menus, 1);
    m_animation = new QPropertyAnimation(this, "panelWidth", this);
    m_animation->setDuration(AdminShellPage::kSidebarAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_toggle, &QToolButton::clicked, &m_shell, &AdminShellPage::toggleSidebar);
    connect(&m_shell, &AdminShellPage::navigationChanged, this, &AdminSidebar::refresh);
    refresh();
}

QWidget *AdminSidebar::buildCollapsedMenu()
{
    auto *menu = new QWidget;
    menu->setObjectName(u"adminCollapsedMenu"_qs);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    AdminShellPage *shell = &m_shell;
    for (AdminNavType tab : AdminNavigationConfig::topLevelItems()) {
        auto *item = new AdminSidebarCollapsedItem(
            tab, false, [shell, tab] { shell->switchToTab(tab); }, menu);
        column->addWidget(item, 0, Qt::AlignHCenter);
        m_entries.addTab(tab, item);
    }
    for (const NavGroup &group : AdminNavigationConfig::groupedItems()) {
        const std::optional<AdminNavType> first =
            group.items.isEmpty() ? std::nullopt : std::optional<AdminNavType>(group.items.first());
        auto *entry = new AdminSidebarCollapsedGroup(
            group, false,
            [shell, first] {
                if (first)
                    shell->switchToTab(*first);
            },
            menu);
        column->addWidget(entry, 0, Qt::AlignHCenter);
        m_entries.addCollapsedGroup(group, entry);
    }
    column->addStretch(1);
    return menu;
}

QWidget *AdminSidebar::buildExpandedMenu()
{
    auto *menu = new QWidget;
    menu->setObjectName(u"adminExpandedMenu"_qs);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    AdminShellPage *shell = &m_shell;
    for (AdminNavType tab : AdminNavigationConfig::topLevelItems()) {
        auto *item = new AdminSidebarNavItem(
            tab, false, [shell, tab] { shell->switchToTab(tab); }, menu);
        column->addWidget(item);
        m_entries.addTab(tab, item);
    }
    for (const NavGroup &group : AdminNavigationConfig::groupedItems()) {
        auto *tile = new AdminSidebarNavGroup(
            group, false, [shell](const QString &key, bool expanded) { shell->toggleExpansion(key, expanded); },
            [this, shell](AdminNavType tab) -> QWidget * {
                auto *item = new AdminSidebarNavItem(tab, false, [shell, tab] { shell->switchToTab(tab); });
                m_entries.addTab(tab, item);
                return item;
            },
            menu);
        tile->setObjectName(u"sidebar_"_qs + group.key);
        column->addWidget(tile);
        m_entries.addGroup(tile);
    }
    column->addStretch(1);
    return menu;
}

void AdminSidebar::refresh()
{
    const auto &l = l10n::catalogue();
    const bool collapsed = m_shell.isSidebarCollapsed();
    m_toggle->setIcon(kitIcon(collapsed ? u"chevron_right"_qs : u"chevron_left"_qs, Qt::white, 22));
    m_toggle->setAccessibleName(collapsed ? l.adminExpandSidebar() : l.adminCollapseSidebar());
    m_toggle->setToolTip(core::plainToolTip(m_toggle->accessibleName()));
    m_menus->setCurrentIndex(collapsed ? 0 : 1);
    if (collapsed != m_collapsedShown) {
        m_collapsedShown = collapsed;
        m_animation->stop();
        m_animation->setStartValue(width());
        m_animation->setEndValue(collapsed ? AdminShellPage::kCollapsedSidebarWidth
                                           : AdminShellPage::kExpandedSidebarWidth);
        m_animation->start();
    }
    m_entries.refresh(m_shell);
}

void AdminSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AdminNavColours::panel());
    painter.setPen(AdminNavColours::line());
    const int y = m_toggle->parentWidget()->geometry().bottom();
    painter.drawLine(0, y, width(), y);
}

AdminHeaderBar::AdminHeaderBar(AdminShellPage &shell, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName(u"adminHeaderBar"_qs);
    keepClearOfToasts(this);
    const AppColorScheme &scheme = kitScheme(&shell);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    auto *crumbIcon = core::makeTextLabel(this);
    crumbIcon->setPixmap(kitIconPixmap(u"navigate_next"_qs, scheme.onSurfaceVariant, 20, devicePixelRatioF()));
    row->addWidget(crumbIcon);
    m_breadcrumb = adminBarLabel(QString(), 15, QFont::Medium, this);
    m_breadcrumb->setObjectName(u"adminBreadcrumb"_qs);
    row->addWidget(m_breadcrumb, 1);
    auto *accountIcon = core::makeTextLabel(this);
    accountIcon->setPixmap(kitIconPixmap(u"account_circle"_qs, scheme.onSurfaceVariant, 22, devicePixelRatioF()));
    row->addWidget(accountIcon);
    m_account = adminBarLabel(QString(), 14, QFont::Bold, this);
    m_account->setObjectName(u"adminAccountName"_qs);
    row->addWidget(m_account);
    row->addSpacing(8);
    row->addWidget(adminLogoutButton(u"adminLogoutButton"_qs, scheme.error, shell, this));
    connect(&m_shell, &AdminShellPage::navigationChanged, this, &AdminHeaderBar::refresh);
    refresh();
}

void AdminHeaderBar::refresh()
{
    m_breadcrumb->setText(m_shell.breadcrumb());
    m_account->setText(m_shell.accountName());
}

void AdminHeaderBar::paintEvent(QPaintEvent *)
{
    paintAdminBar(this, true);
}

AdminMobileAppBar::AdminMobileAppBar(AdminShellPage &shell, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName(u"adminMobileAppBar"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(&shell);
    setFixedHeight(56);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    auto *menuButton = new QToolButton(this);
    menuButton->setObjectName(u"adminMenuButton"_qs);
    menuButton->setAutoRaise(true);
    menuButton->setIconSize(QSize(24, 24));
    menuButton->setIcon(kitIcon(u"menu"_qs, scheme.onSurface, 24));
    menuButton->setToolTip(core::plainToolTip(l.openMenu()));
    menuButton->setAccessibleName(l.openMenu());
    connect(menuButton, &QToolButton::clicked, &m_shell, &AdminShellPage::openDrawer);
    row->addWidget(menuButton);
    m_breadcrumb = adminBarLabel(QString(), 16, QFont::Medium, this);
    m_breadcrumb->setObjectName(u"adminMobileBreadcrumb"_qs);
    m_breadcrumb->setMinimumWidth(0);
    m_breadcrumb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_breadcrumb, 1);
    m_accountButton = new QToolButton(this);
    m_accountButton->setObjectName(u"adminAccountMenuButton"_qs);
    m_accountButton->setAutoRaise(true);
    m_accountButton->setIconSize(QSize(24, 24));
    m_accountButton->setIcon(kitIcon(u"account_circle"_qs, scheme.onSurface, 24));
    m_accountButton->setPopupMode(QToolButton::InstantPopup);
    m_accountButton->setStyleSheet(u"QToolButton::menu-indicator{image:none;}"_qs);
    m_menu = new QMenu(m_accountButton);
    m_menu->setObjectName(u"adminAccountMenu"_qs);
    m_accountEntry = m_menu->addAction(QString());
    m_accountEntry->setEnabled(false);
    QFont bold = m_menu->font();
    bold.setBold(true);
    m_accountEntry->setFont(bold);
    m_menu->addSeparator();
    QAction *logout = m_menu->addAction(kitIcon(u"logout"_qs, scheme.error, 18), l.logout());
    logout->setObjectName(u"adminAccountMenuLogout"_qs);
    logout->setData(u"logout"_qs);
    connect(logout, &QAction::triggered, &m_shell, &AdminShellPage::handleLogout);
    m_accountButton->setMenu(m_menu);
    row->addWidget(m_accountButton);
    connect(&m_shell, &AdminShellPage::navigationChanged, this, &AdminMobileAppBar::refresh);
    refresh();
}

void AdminMobileAppBar::refresh()
{
    m_breadcrumb->setText(m_shell.breadcrumb());
    const QString name = m_shell.accountName();
    m_accountButton->setToolTip(core::plainToolTip(name));
    m_accountEntry->setText(name);
}

void AdminMobileAppBar::paintEvent(QPaintEvent *)
{
    paintAdminBar(this, true);
}

AdminBottomBar::AdminBottomBar(AdminShellPage &shell, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName(u"adminBottomBar"_qs);
    const auto &l = l10n::catalogue();
    setFixedHeight(64);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    const QList<std::pair<QString, QString>> destinations = {
        {u"people"_qs, l.adminBottomUsers()},
        {u"shopping_bag"_qs, l.eCommerce()},
        {u"account_balance_wallet"_qs, l.finance()},
        {u"casino"_qs, l.games()},
        // The toolkit's "more" glyph: three dots across.
        {u"more_horiz"_qs, l.more()},
    };
    for (int position = 0; position < destinations.size(); ++position) {
        auto *entry = new QToolButton(this);
        entry->setObjectName(u"adminBottomNav_"_qs + QString::number(position));
        entry->setAutoRaise(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        entry->setIconSize(QSize(24, 24));
        entry->setText(destinations[position].second);
        entry->setAccessibleName(destinations[position].second);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont font = entry->font();
        font.setPixelSize(12);
        entry->setFont(font);
        connect(entry, &QToolButton::clicked, &m_shell, [this, position] { m_shell.onBottomNavTap(position); });
        row->addWidget(entry);
        m_entries.append(entry);
        m_icons.append(destinations[position].first);
    }
    connect(&m_shell, &AdminShellPage::navigationChanged, this, &AdminBottomBar::refresh);
    refresh();
}

void AdminBottomBar::refresh()
{
    const int index = m_shell.bottomNavIndex();
    m_selected = index < 0 ? kMorePosition : index;
    const AppColorScheme &scheme = kitScheme(&m_shell);
    for (int position = 0; position < m_entries.size(); ++position) {
        const bool selected = position == m_selected;
        const QColor colour = selected ? scheme.primary : scheme.onSurfaceVariant;
        m_entries[position]->setIcon(kitIcon(m_icons[position], colour, 24));
        QPalette palette = m_entries[position]->palette();
        palette.setColor(QPalette::ButtonText, colour);
        m_entries[position]->setPalette(palette);
        QFont font = m_entries[position]->font();
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        m_entries[position]->setFont(font);
    }
}

void AdminBottomBar::paintEvent(QPaintEvent *)
{
    paintAdminBar(this, false);
}

AdminDrawer::AdminDrawer(AdminShellPage &shell, QWidget *parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName(u"adminDrawer"_qs);
    const auto &l = l10n::catalogue();
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"adminDrawerPanel"_qs);
    m_panel->setAutoFillBackground(true);
    QPalette dark = m_panel->palette();
    dark.setColor(QPalette::Window, AdminNavColours::panel());
    dark.setColor(QPalette::WindowText, Qt::white);
    m_panel->setPalette(dark);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QWidget(m_panel);
    head->setObjectName(u"adminDrawerHead"_qs);
    head->setAutoFillBackground(true);
    QPalette slate = head->palette();
    slate.setColor(QPalette::Window, AdminNavColours::headBlock());
    slate.setColor(QPalette::WindowText, Qt::white);
    head->setPalette(slate);
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(16, 20, 16, 16);
    headColumn->setSpacing(6);
    auto *badge = core::makeTextLabel(head);
    badge->setPixmap(kitIconPixmap(u"admin_panel_settings"_qs, Qt::white, 32, devicePixelRatioF()));
    headColumn->addWidget(badge);
    auto *title = adminBarLabel(l.adminDashboardTitle(), 18, QFont::DemiBold, head);
    title->setObjectName(u"adminDrawerTitle"_qs);
    // Set on the label itself: the theme's label colour otherwise wins over the head's palette in the light theme.
    QPalette bright = title->palette();
    bright.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(bright);
    headColumn->addWidget(title);
    auto *subtitle = adminBarLabel(l.adminDashboardSubtitle(), 12, QFont::Normal, head);
    QPalette muted = subtitle->palette();
    muted.setColor(QPalette::WindowText, QColor(255, 255, 255, 179));
    subtitle->setPalette(muted);
    headColumn->addWidget(subtitle);
    column->addWidget(head);

    column->addWidget(adminMenuScroller(buildMenu()), 1);

    auto *footer = new QWidget(m_panel);
    footer->setObjectName(u"adminDrawerFooter"_qs);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(8, 8, 8, 8);
    footerRow->addWidget(adminLogoutButton(u"adminDrawerLogoutButton"_qs, QColor(0xF8, 0x71, 0x71), shell, footer,
                                           [&shell] { shell.closeDrawer(); }));
    footerRow->addStretch(1);
    column->addWidget(footer);
    connect(&m_shell, &AdminShellPage::navigationChanged, this, [this] { m_entries.refresh(m_shell); });
    m_entries.refresh(m_shell);
}

QWidget *AdminDrawer::buildMenu()
{
    const auto &l = l10n::catalogue();
    auto *menu = new QWidget;
    menu->setObjectName(u"adminDrawerMenu"_qs);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    AdminShellPage *shell = &m_shell;
    const auto closeThenSwitch = [shell](AdminNavType tab) {
        return [shell, tab] {
            shell->closeDrawer();
            shell->switchToTab(tab);
        };
    };
    for (AdminNavType tab : AdminNavigationConfig::topLevelItems()) {
        auto *item = new AdminDrawerTopLevelItem(tab, false, closeThenSwitch(tab), menu);
        column->addWidget(item);
        m_entries.addTab(tab, item);
    }
    const QStringList quick = AdminNavigationConfig::bottomBarGroupKeys();
    const QList<NavGroup> groups = AdminNavigationConfig::groupedItems();
    const auto addGroups = [&](bool quickOnes) {
        for (const NavGroup &group : groups) {
            if (quick.contains(group.key) != quickOnes)
                continue;
            auto *tile = new AdminDrawerGroup(
                group, false, [shell](const QString &key, bool expanded) { shell->toggleExpansion(key, expanded); },
                [this, closeThenSwitch](AdminNavType tab) -> QWidget * {
                    auto *item = new AdminDrawerSubItem(tab, false, closeThenSwitch(tab));
                    m_entries.addTab(tab, item);
                    return item;
                },
                menu);
            tile->setObjectName(u"drawer_"_qs + group.key);
            column->addWidget(tile);
            m_entries.addGroup(tile);
        }
    };
    column->addWidget(new AdminDrawerSectionLabel(l.adminQuickGroups(), menu));
    addGroups(true);
    column->addWidget(new AdminDrawerSectionLabel(l.adminOtherFunctions(), menu));
    addGroups(false);
    column->addStretch(1);
    return menu;
}

void AdminDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_panel->setGeometry(0, 0, qMin(kPanelWidth, qMax(0, width() - 56)), height());
}

void AdminDrawer::mousePressEvent(QMouseEvent *event)
{
    // A press on the scrim beside the panel closes the drawer.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        m_shell.closeDrawer();
    QWidget::mousePressEvent(event);
}

void AdminDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

} // namespace porlu::features::admin

#include "moc_admin_shell_frames.cpp"
