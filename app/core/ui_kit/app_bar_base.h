#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace porlu::core {

struct AppBarOptions {
    std::optional<QString> titles;
    QWidget *titleWidget = nullptr;
    QWidget *leading = nullptr;
    std::optional<int> leadingWidth;
    QList<QWidget *> actions;
    QWidget *bottom = nullptr;
    // The navigator of the context has a page to return to (then a back button is implied).
    bool canPop = false;
    std::function<void()> onBack;
};

// The app bar of the user-facing pages.
class AppBarBase
{
public:
    static constexpr int kToolbarHeight = 56;
    static constexpr int kTitleSpacing = 16;
    static constexpr int kBackIconSize = 24;
    static QWidget *build(QWidget *context, AppBarOptions options);
};

// The back button of every page: the back symbol at one size in the app bar's icon colour (again after a theme
// switch), `label` as its tooltip and accessible name, `onBack` on a click. A click leaves the focus where it was
// (the keyboard still reaches the button), so no focus frame stays on it once the page it opened is gone.
QToolButton *makeBackButton(QWidget *context, const QString &label, std::function<void()> onBack,
                            QWidget *parent = nullptr);

} // namespace porlu::core
