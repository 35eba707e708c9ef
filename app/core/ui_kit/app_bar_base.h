#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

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
    static QWidget *build(QWidget *context, AppBarOptions options);
};

} // namespace porlu::core
