#pragma once

#include "core/navigation/unified_navigation_config.h" // NavigationDestination, as the role shells hand it over

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace porlu::core {

class UserPreferences;

enum class FrontstageRole {
    buyer,
    seller,
    deliveryer
};
QString frontstageRoleText(FrontstageRole role); // "FrontstageRole.buyer", ...

struct FrontstageRoleVisualStyle {
    FrontstageRole role = FrontstageRole::buyer;
    QString title;
    QString description;
    QString icon;

    static FrontstageRoleVisualStyle localized(const QWidget *context, FrontstageRole role);
    QColor accentFor(const QWidget *context) const;
    QColor softSurfaceFor(const QWidget *context) const;
};

struct BaseScaffoldSecondaryAction {
    QString icon;
    QString label;
    QString group;
    std::function<void()> onTap;
    // The chat total of these preferences as the entry's badge (the chat entry); none: no badge.
    UserPreferences *unreadBadge = nullptr;
};

// The observable visibility of the narrow layout's bottom bar, reachable from the pages below it.
class BottomNavVisibility : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)

public:
    using QObject::QObject;
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // The nearest one above the context, or null (always null under the wide layout).
    static BottomNavVisibility *of(const QWidget *context);

Q_SIGNALS:
    void visibleChanged(bool visible);

private:
    bool m_visible = true;
};

// The decoration reaches under the platform's insets; the bar sits inside them with 4 more below.
class BottomSafeArea : public QWidget
{
    Q_OBJECT

public:
    BottomSafeArea(QWidget *child, QColor background, QColor topBorder, QWidget *parent = nullptr);
    void setColours(QColor background, QColor topBorder);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QColor m_border;
};

// The frame of the buyer, seller and rider shells: a 256-wide sidebar on windows wider than 768, else a
// bottom navigation bar 80 high that pages may hide.
class BaseScaffold : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSidebarWidth = 256;
    static constexpr int kBottomBarHeight = 80;
    static constexpr int kRailEntryHeight = 62;
    static constexpr int kBarAnimationMs = 200;

    BaseScaffold(QList<QWidget *> pages, QList<NavigationDestination> destinations, int currentIndex,
                 FrontstageRoleVisualStyle roleStyle, QList<BaseScaffoldSecondaryAction> secondaryActions = {},
                 QWidget *parent = nullptr);

    // The shell's texts in a new language, in place: the entries' labels and the role's header. The secondary
    // actions keep theirs (their names carry them): a shell with any is built again instead.
    void retranslate(const QList<NavigationDestination> &destinations, const FrontstageRoleVisualStyle &roleStyle);
    bool hasSecondaryActions() const { return !m_actions.isEmpty(); }
    // A new configuration from the shell (its rebuild): only a changed currentIndex moves the selection.
    void setCurrentIndex(int currentIndex);
    int selectedIndex() const { return m_selectedIndex; }
    bool isWide() const { return m_wide.value_or(false); }
    std::optional<bool> lastLayout() const { return m_wide; }
    int normalizedIndex(int index) const;
    static int normalizeIndex(int index, int pageCount, int destinationCount);
    // What a tap on entry i of the rail or the bar does.
    void selectDestination(int index);
    BottomNavVisibility *bottomNavVisibility() const { return m_visibility; }
    QWidget *currentPageView() const;
    bool isPageSyncPending() const { return m_syncPending; }

Q_SIGNALS:
    // An entry of the rail or the bar was tapped (the selected one too), or the shell moved the selection.
    void selectionChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseLayout();
    void schedulePageSync();
    void movePagesTo(QStackedWidget *view);
    void refreshSelection();
    void applyBarVisibility(bool visible);
    QWidget *buildWide();
    QWidget *buildNarrow();

    QList<QWidget *> m_pages;
    QList<NavigationDestination> m_destinations;
    int m_configIndex;
    int m_selectedIndex;
    FrontstageRoleVisualStyle m_style;
    QList<BaseScaffoldSecondaryAction> m_actions;
    std::optional<bool> m_wide;
    bool m_syncPending = false;
    BottomNavVisibility *m_visibility;
    QStackedLayout *m_layouts = nullptr;
    QWidget *m_desktop = nullptr;
    QWidget *m_mobile = nullptr;
    QStackedWidget *m_desktopPages = nullptr;
    QStackedWidget *m_mobilePages = nullptr;
    QList<QWidget *> m_railEntries;
    QList<QWidget *> m_barEntries;
    QWidget *m_barBox = nullptr;
    QWidget *m_bar = nullptr;
    QVariantAnimation *m_barAnimation = nullptr;
};

} // namespace porlu::core
