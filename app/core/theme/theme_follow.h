#pragma once

#include <functional>

class QWidget;

namespace porlu::core {

// Runs `apply` now and again after each theme switch (applyAppTheme), so a widget that takes colours from the
// theme shows a new theme without being built again. The bindings of a widget run before those of its children,
// so a child that reads the theme through its parents' palettes finds the new one. The binding lives as long as
// the widget.
void followTheme(QWidget *widget, std::function<void()> apply);
// The same, for a widget that has just taken the theme's colours itself: `apply` runs only after a switch.
void onThemeSwitch(QWidget *widget, std::function<void()> apply);

// Runs every binding under the program's windows, parents first. applyAppTheme calls it after the new palette.
void showThemeInPlace();

// A page that shows a new theme in place (every colour it takes is bound with followTheme) says so here; a shell
// keeps such a page across a theme switch and builds the others again.
void setFollowsTheme(QWidget *page);
bool followsTheme(const QWidget *page);

// A page that shows a new language in place (it takes its texts again on QEvent::LanguageChange, which the root
// view sends after the switch) and a new theme (setFollowsTheme) says so here; a shell keeps such a page across a
// switch of either or both.
void setFollowsLanguage(QWidget *page);
bool followsLanguage(const QWidget *page);

// A hidden widget that will be built again before it shows: the theme pass leaves it out.
void leaveOutOfTheme(QWidget *widget);

} // namespace porlu::core
