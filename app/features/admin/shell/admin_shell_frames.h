#pragma once

#include "features/admin/shell/admin_navigation_config.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QMenu;
class QPropertyAnimation;
class QStackedWidget;
class QToolButton;

namespace porlu::features::admin {

class AdminNavEntry;
class AdminShellPage;
class AdminSidebarCollapsedGroup;
class AdminSidebarNavGroup;

// The menus' entries of one frame, set from the shell's state whenever it changes.
class AdminNavEntries
{
public:
    void addTab(AdminNavType tab, AdminNavEntry *entry) { m_tabs.append({tab, entry}); }
    void addGroup(AdminSidebarNavGroup *group) { m_groups.append(group); }
    void addCollapsedGroup(const NavGroup &group, AdminSidebarCollapsedGroup *entry);
    void refresh(const AdminShellPage &shell) const;

private:
    QList<std::pair<AdminNavType, AdminNavEntry *>> m_tabs;
    QList<AdminSidebarNavGroup *> m_groups;
    QList<std::pair<NavGroup, AdminSidebarCollapsedGroup *>> m_collapsedGroups;
};

// The wide window's dark sidebar: the toggle, then the menu, icons only while collapsed. Its width moves
// between 70 and 180 over 300 ms.
class AdminSidebar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int panelWidth READ panelWidth WRITE setPanelWidth)

public:
    explicit AdminSidebar(AdminShellPage &shell, QWidget *parent = nullptr);

    int panelWidth() const { return width(); }
    void setPanelWidth(int width) { setFixedWidth(width); }
    QPropertyAnimation *widthAnimation() const { return m_animation; }
    QAbstractButton *toggle() const { return m_toggle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QWidget *buildCollapsedMenu();
    QWidget *buildExpandedMenu();

    AdminShellPage &m_shell;
    QToolButton *m_toggle;
    QStackedWidget *m_menus;
    QPropertyAnimation *m_animation;
    AdminNavEntries m_entries;
    bool m_collapsedShown;
};

// The wide window's header: the breadcrumb, the account's name and the sign-out button.
class AdminHeaderBar : public QWidget
{
    Q_OBJECT

public:
    explicit AdminHeaderBar(AdminShellPage &shell, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AdminShellPage &m_shell;
    QLabel *m_breadcrumb;
    QLabel *m_account;
};

// The narrow window's app bar: the menu button, the breadcrumb and the account menu.
class AdminMobileAppBar : public QWidget
{
    Q_OBJECT

public:
    explicit AdminMobileAppBar(AdminShellPage &shell, QWidget *parent = nullptr);
    QMenu *accountMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AdminShellPage &m_shell;
    QLabel *m_breadcrumb;
    QToolButton *m_accountButton;
    QMenu *m_menu;
    QAction *m_accountEntry;
};

// The narrow window's five destinations: four groups' first tabs and "More", which opens the drawer.
class AdminBottomBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMorePosition = 4;
    explicit AdminBottomBar(AdminShellPage &shell, QWidget *parent = nullptr);
    int selectedPosition() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AdminShellPage &m_shell;
    QList<QToolButton *> m_entries;
    QStringList m_icons;
    int m_selected = -1;
};

// The narrow window's drawer, over the whole shell: a scrim and the dark panel with the head block, the
// menu in two sections and the sign-out footer.
class AdminDrawer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 304;
    explicit AdminDrawer(AdminShellPage &shell, QWidget *parent = nullptr);
    QWidget *panel() const { return m_panel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildMenu();

    AdminShellPage &m_shell;
    QWidget *m_panel;
    AdminNavEntries m_entries;
};

} // namespace porlu::features::admin
