#pragma once

#include "core/ui_kit/plain_text.h"
#include "features/admin/shell/admin_navigation_config.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QWidget>

#include <functional>

class QFontMetrics;
class QVBoxLayout;

namespace porlu::features::admin {

// The console's menu colours: a dark panel whatever the theme, the selected item in the accent on a slate.
struct AdminNavColours {
    static QColor panel() { return QColor(0x1E, 0x29, 0x3B); }
    static QColor headBlock() { return QColor(0x33, 0x41, 0x55); }
    static QColor accent() { return QColor(0x5E, 0xA7, 0xFF); }
    static QColor selectedBackground() { return QColor(0x2C, 0x3E, 0x50); }
    static QColor line() { return QColor(255, 255, 255, 26); }
};

// One painted menu entry: an icon and, unless it shows the icon alone, a label. Selected, it shows both in
// the accent on the selected background; it keeps its selected state when clicked (the shell decides).
class AdminNavEntry : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look {
        int iconSize = 18;
        bool iconOnly = false;
        bool accentBar = false;
        bool hover = true;
        bool chevron = false; // a group's header: the expand arrow at its right end
    };

    AdminNavEntry(QString icon, QString label, bool selected, Look look, std::function<void()> onTap,
                  QWidget *parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }
    QString label() const { return m_label; }
    // A group header's open look: the title semi-bold in the accent, the arrow turned up.
    void setEmphasised(bool emphasised);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !m_look.iconOnly; }
    int heightForWidth(int width) const override;
    // Whether the label shows whole at the entry's width (wrapped on to more lines where it needs them); a
    // label that is cut shows whole in its tooltip.
    bool labelShownWhole() const;
    // The pixel size the label is drawn at.
    int labelPixelSize() const { return labelFont().pixelSize(); }
    // The label's lines as drawn: its wrapped lines when it shows whole, else the one line cut at its end.
    QStringList labelLines() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont labelFont() const;
    // The label's font in its widest weight, which the entry's height is measured in.
    QFont measuringFont() const;
    // The height the lines take drawn.
    static int linesHeight(const QFontMetrics &metrics, const QStringList &lines);
    QRectF labelBox() const;

    QString m_icon;
    QString m_label;
    Look m_look;
    bool m_hovered = false;
    bool m_emphasised = false;
};

// A tab in the expanded sidebar: icon, label, the accent bar when selected.
class AdminSidebarNavItem : public AdminNavEntry
{
    Q_OBJECT

public:
    AdminSidebarNavItem(AdminNavType tab, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    AdminNavType tab() const { return m_tab; }

private:
    AdminNavType m_tab;
};

// A tab in the collapsed sidebar: its icon alone, its label as tooltip.
class AdminSidebarCollapsedItem : public AdminNavEntry
{
    Q_OBJECT

public:
    AdminSidebarCollapsedItem(AdminNavType tab, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    AdminNavType tab() const { return m_tab; }

private:
    AdminNavType m_tab;
};

// A group in the collapsed sidebar: its icon alone, active while one of its tabs is current.
class AdminSidebarCollapsedGroup : public AdminNavEntry
{
    Q_OBJECT

public:
    AdminSidebarCollapsedGroup(const NavGroup &group, bool active, std::function<void()> onTap,
                               QWidget *parent = nullptr);
    QString groupKey() const { return m_key; }

private:
    QString m_key;
};

// A top-level tab in the drawer: as the sidebar's item, without the accent bar and the hover colours.
class AdminDrawerTopLevelItem : public AdminNavEntry
{
    Q_OBJECT

public:
    AdminDrawerTopLevelItem(AdminNavType tab, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    AdminNavType tab() const { return m_tab; }

private:
    AdminNavType m_tab;
};

// A grouped tab in the drawer: as the sidebar's item.
class AdminDrawerSubItem : public AdminNavEntry
{
    Q_OBJECT

public:
    AdminDrawerSubItem(AdminNavType tab, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    AdminNavType tab() const { return m_tab; }

private:
    AdminNavType m_tab;
};

// An expandable group: its icon and title, and under it, while expanded, one item per tab of the group. Opening
// or closing it tells the shell, which decides which group is expanded.
class AdminSidebarNavGroup : public QWidget
{
    Q_OBJECT

public:
    using ItemBuilder = std::function<QWidget *(AdminNavType tab)>;
    using ExpansionAction = std::function<void(const QString &key, bool expanded)>;

    AdminSidebarNavGroup(const NavGroup &group, bool expanded, ExpansionAction onExpansion, ItemBuilder buildItem,
                         QWidget *parent = nullptr);

    QString groupKey() const { return m_key; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton *header() const { return m_header; }
    QList<QWidget *> items() const { return m_items; }

private:
    void applyHeaderLook();

    QString m_key;
    QString m_title;
    bool m_expanded;
    AdminNavEntry *m_header;
    QWidget *m_children;
    QList<QWidget *> m_items;
};

// The drawer's expandable group: as the sidebar's.
class AdminDrawerGroup : public AdminSidebarNavGroup
{
    Q_OBJECT

public:
    using AdminSidebarNavGroup::AdminSidebarNavGroup;
};

// A small grey heading between the drawer's groups.
class AdminDrawerSectionLabel : public core::PlainLabel
{
    Q_OBJECT

public:
    explicit AdminDrawerSectionLabel(const QString &text, QWidget *parent = nullptr);
};

} // namespace porlu::features::admin
