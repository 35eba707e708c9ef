#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace porlu::core {
struct VersionInfo;
} // namespace porlu::core

namespace porlu::features::profile {

// The version row's dialogs and the outcomes of a manual update check. Each opens modally over `context`
// without blocking and deletes itself when closed; dismissing one calls nothing.

// Confirm closes the dialog, then runs `onConfirm` (the page's manual check).
QDialog *showVersionDialog(QWidget *context, const QString &currentVersion, std::function<void()> onConfirm);
QDialog *showNoUpdateDialog(QWidget *context, const QString &currentVersion);
// "Update Now" closes the dialog and asks the version service to refresh, which on the desktop only logs.
QDialog *showUpdateAvailableDialog(QWidget *context, const QString &currentVersion,
                                   const core::VersionInfo &versionInfo);
// The lookup failed: the version and that the update server cannot be reached, without the error itself.
QDialog *showCurrentVersionDialog(QWidget *context, const QString &currentVersion);

} // namespace porlu::features::profile
