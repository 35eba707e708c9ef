#pragma once

#include "core/navigation/unified_tab_type.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace porlu::core {

// One entry of a shell's navigation bar. Icons are Material Symbols names: a plain name is the filled
// form, "_rounded" the rounded form, "_outlined" / "_outline" the outlined form.
struct NavigationDestination {
    QString key;
    QString icon; // shown when not selected
    QString selectedIcon;
    QString label;
    int iconSize = 22;
    friend bool operator==(const NavigationDestination &, const NavigationDestination &) = default;
};

// What a shell hands to its frame.
class NavigationConfigBase
{
public:
    virtual ~NavigationConfigBase() = default;

    virtual QList<NavigationDestination> destinations() const = 0;
    // One new page per tab, in tab order; the caller owns them.
    virtual QList<QWidget *> pages() const = 0;
    virtual int initialIndex() const = 0;

    // The outlined counterpart of a filled or rounded icon; any other icon unchanged.
    static QString getOutlinedIcon(const QString &icon);
};

// The member name of a tab, for destination keys; found by argument-dependent lookup.
inline QString navigationTabName(UnifiedTabType tab)
{
    return unifiedTabTypeName(tab);
}

template<class Tab>
class SimpleNavigationConfig : public NavigationConfigBase
{
public:
    using PageBuilder = std::function<QWidget *(Tab)>;
    using LabelFunction = std::function<QString(Tab)>;
    using IconFunction = std::function<QString(Tab)>;

    SimpleNavigationConfig(QList<Tab> tabs, PageBuilder pageBuilder, LabelFunction labelFunction,
                           IconFunction iconFunction, int initialIndex)
        : m_tabs(std::move(tabs))
        , m_pageBuilder(std::move(pageBuilder))
        , m_labelFunction(std::move(labelFunction))
        , m_iconFunction(std::move(iconFunction))
        , m_initialIndex(initialIndex)
    {}

    const QList<Tab> &tabs() const { return m_tabs; }
    int initialIndex() const override { return m_initialIndex; }

    QList<NavigationDestination> destinations() const override
    {
        QList<NavigationDestination> result;
        result.reserve(m_tabs.size());
        for (const Tab &tab : m_tabs) {
            const QString icon = m_iconFunction(tab);
            NavigationDestination destination;
            destination.key = QStringLiteral("navDestination_") + navigationTabName(tab);
            destination.icon = getOutlinedIcon(icon);
            destination.selectedIcon = icon;
            destination.label = m_labelFunction(tab);
            result.append(destination);
        }
        return result;
    }

    QList<QWidget *> pages() const override
    {
        QList<QWidget *> result;
        result.reserve(m_tabs.size());
        for (const Tab &tab : m_tabs)
            result.append(m_pageBuilder(tab));
        return result;
    }

private:
    QList<Tab> m_tabs;
    PageBuilder m_pageBuilder;
    LabelFunction m_labelFunction;
    IconFunction m_iconFunction;
    int m_initialIndex;
};

class NavigationFactory
{
public:
    template<class Tab>
    static SimpleNavigationConfig<Tab> createSimpleNavigation(
        QList<Tab> tabs, typename SimpleNavigationConfig<Tab>::PageBuilder pageBuilder,
        typename SimpleNavigationConfig<Tab>::LabelFunction labelFunction,
        typename SimpleNavigationConfig<Tab>::IconFunction iconFunction, int initialIndex)
    {
        return SimpleNavigationConfig<Tab>(std::move(tabs), std::move(pageBuilder), std::move(labelFunction),
                                           std::move(iconFunction), initialIndex);
    }
};

// The tab's label in the current interface language.
QString getLabel(UnifiedTabType tab);
// The tab's selected icon (rounded form).
QString getIcon(UnifiedTabType tab);

class UnifiedNavigationConfig
{
public:
    using Config = SimpleNavigationConfig<UnifiedTabType>;
    using PageBuilder = Config::PageBuilder;

    static QList<UnifiedTabType> userTabs();
    static QList<UnifiedTabType> sellerTabs();
    static QList<UnifiedTabType> deliveryTabs();

    static Config createUserNavigation(int initialIndex, PageBuilder pageBuilder);
    static Config createSellerNavigation(int initialIndex, PageBuilder pageBuilder);
    static Config createDeliveryNavigation(int initialIndex, PageBuilder pageBuilder);

    // A shell's index of a requested tab: 0 when none is requested or the role has no such tab.
    static int indexOfTab(const QList<UnifiedTabType> &roleTabs, std::optional<UnifiedTabType> tab);
};

} // namespace porlu::core
