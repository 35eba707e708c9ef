/*
 * Keeps theme callbacks as child objects of the widgets they colour, and runs them by walking down
 * from the application's top-level windows. Because a binding is a QObject child, Qt deletes it
 * with its widget and the walk finds it without a separate registry. The marks on pages and
 * left-out widgets are dynamic properties, so one that was not set reads as false.
 */
#include "core/theme/theme_follow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace porlu::core {

namespace {

constexpr const char *kFollowsThemeProperty = "porluFollowsTheme";
constexpr const char *kFollowsLanguageProperty = "porluFollowsLanguage";
constexpr const char *kLeftOutProperty = "porluLeftOutOfTheme";

class ThemeBinding : public QObject
{
public:
    ThemeBinding(std::function<void()> apply, QObject *parent)
        : QObject(parent)
        , m_apply(std::move(apply))
    {}
    void apply() const { m_apply(); }

private:
    std::function<void()> m_apply;
};

void showUnder(QWidget *widget)
{
    // A binding can add or remove children: the bindings run first, then the children still there.
    QList<QPointer<QWidget>> widgets;
    // A copy, since a binding that adds a child changes the widget's own list during the loop.
    const QObjectList children = widget->children();
    for (QObject *child : children) {
        // ThemeBinding has no Q_OBJECT, so qobject_cast cannot find it.
        if (child->isWidgetType())
            widgets.append(static_cast<QWidget *>(child));
        else if (auto *binding = dynamic_cast<ThemeBinding *>(child))
            binding->apply();
    }
    for (const QPointer<QWidget> &child : widgets) {
        // The pointer is null if a binding deleted the child; a left-out child takes its whole
        // subtree with it.
        if (child && !child->property(kLeftOutProperty).toBool())
            showUnder(child);
    }
}

} // namespace

void followTheme(QWidget *widget, std::function<void()> apply)
{
    if (!widget || !apply)
        return;
    // Must come before the move below, which gives the callable away.
    apply();
    new ThemeBinding(std::move(apply), widget);
}

void onThemeSwitch(QWidget *widget, std::function<void()> apply)
{
    if (widget && apply)
        new ThemeBinding(std::move(apply), widget);
}

void showThemeInPlace()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        showUnder(window);
}

void setFollowsTheme(QWidget *page)
{
    if (page)
        page->setProperty(kFollowsThemeProperty, true);
}

bool followsTheme(const QWidget *page)
{
    return page && page->property(kFollowsThemeProperty).toBool();
}

void setFollowsLanguage(QWidget *page)
{
    if (page)
        page->setProperty(kFollowsLanguageProperty, true);
}

bool followsLanguage(const QWidget *page)
{
    return page && page->property(kFollowsLanguageProperty).toBool();
}

void leaveOutOfTheme(QWidget *widget)
{
    if (widget)
        widget->setProperty(kLeftOutProperty, true);
}

} // namespace porlu::core
