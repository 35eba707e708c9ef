#pragma once

#include "porlu/api/model/user_info.h"

#include <QDialog>

#include <functional>
#include <optional>

namespace porlu::features::profile {

// The settings' choice and confirmation dialogs. Each opens modally over `context` without blocking and
// deletes itself when closed; a choice or confirmation closes the dialog first and then calls back.
// Dismissing a dialog calls nothing.

// `onSetTheme` takes the new follow-system and dark flags, in this order.
QDialog *showThemeDialog(QWidget *context, bool isSystemTheme, bool isDarkMode,
                         std::function<void(bool isSystemTheme, bool isDarkMode)> onSetTheme);
// Offers the buyer, seller and courier homes; no row is selected without `currentHomePage`.
QDialog *showHomePageDialog(QWidget *context, std::optional<api::UserInfoDefaultHomePageEnum> currentHomePage,
                            std::function<void(api::UserInfoDefaultHomePageEnum)> onSelect);
QDialog *showClearCacheDialog(QWidget *context, std::function<void()> onConfirm);
QDialog *showClearAllSettingsDialog(QWidget *context, std::function<void()> onConfirm);

} // namespace porlu::features::profile
