/*
 * Shows the dialogs around a version check: the prompt before it and one for each outcome. Each
 * starts from versionDialog, which puts the current version first, then adds its own lines,
 * restyles some of them and ends with buttons and open(). The two purely informative dialogs
 * finish in confirmOnly; the other two offer a choice and act through closeThen once the dialog
 * has closed. No version is compared here: the caller picks the dialog.
 */
#include "features/profile/presentation/pages/profile_widgets/version_dialogs.h"

#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"

#include "core/services/version_check_service.h"
#include "core/theme/app_theme.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace porlu::features::profile {

using namespace core;

namespace {

// Colours the line in the theme's primary colour; semiBold adds weight, and without it the font is
// left alone.
void emphasise(QLabel *line, QWidget *context, bool semiBold)
{
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, ThemeHelper::themeOf(context).colorScheme.primary);
    line->setPalette(palette);
    if (semiBold) {
        QFont font = line->font();
        font.setWeight(QFont::DemiBold);
        line->setFont(font);
    }
}

// Shrinks the line to 12 pixels. With muted it also writes the same palette role as emphasise, so
// the later of the two calls decides the colour.
void soften(QLabel *line, QWidget *context, bool muted)
{
    QFont font = line->font();
    font.setPixelSize(12);
    line->setFont(font);
    if (muted) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, ThemeHelper::themeOf(context).colorScheme.onSurfaceVariant);
        line->setPalette(palette);
    }
}

QDialog *versionDialog(QWidget *context, const QString &objectName, const QString &title, const QString &currentVersion)
{
    QDialog *dialog = makeDialog(context, objectName, title);
    addBodyLine(dialog, u"currentVersionText"_qs, l10n::catalogue().currentVersion(currentVersion));
    return dialog;
}

// Must come last: it adds the button row below whatever the column already holds and opens the
// dialog. Confirm merely accepts, so no callback is involved.
QDialog *confirmOnly(QDialog *dialog, const QString &semanticLabel)
{
    QPushButton *confirm =
        addFilledButton(dialog, buttonRow(dialog), u"confirmButton"_qs, l10n::catalogue().confirm(), semanticLabel);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
    return dialog;
}

} // namespace

QDialog *showVersionDialog(QWidget *context, const QString &currentVersion, std::function<void()> onConfirm)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = versionDialog(context, u"versionDialog"_qs, l.versionInfo(), currentVersion);
    QLabel *hint = addBodyLine(dialog, u"tapConfirmText"_qs, l.tapConfirmToCheckUpdate());
    emphasise(hint, context, false);
    // Passing false keeps the primary colour set just above, so the hint ends up small but still
    // coloured.
    soften(hint, context, false);
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *cancel = addButton(dialog, row, u"cancelButton"_qs, l.cancel(), l.cancelCheckUpdateSemantics());
    QPushButton *confirm =
        addFilledButton(dialog, row, u"confirmButton"_qs, l.confirm(), l.confirmCheckUpdateSemantics());
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guard(dialog);
    // The check starts from onConfirm, after the dialog has closed, so a result dialog does not
    // open on top of this one.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [guard, onConfirm = std::move(onConfirm)] {
        if (guard)
            closeThen(guard, onConfirm);
    });
    dialog->open();
    return dialog;
}

QDialog *showNoUpdateDialog(QWidget *context, const QString &currentVersion)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = versionDialog(context, u"noUpdateDialog"_qs, l.versionCheck(), currentVersion);
    emphasise(addBodyLine(dialog, u"latestVersionText"_qs, l.appAlreadyLatestVersion()), context, true);
    return confirmOnly(dialog, l.confirmLatestVersionSemantics());
}

// versionInfo is read only while the lines are built and no handler keeps it, so it need not
// outlive the call.
QDialog *showUpdateAvailableDialog(QWidget *context, const QString &currentVersion, const VersionInfo &versionInfo)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = versionDialog(context, u"updateAvailableDialog"_qs, l.newVersionAvailable(), currentVersion);
    emphasise(addBodyLine(dialog, u"latestVersionText"_qs, l.latestVersion(versionInfo.version)), context, true);
    addBodyLine(dialog, u"updateNowPromptText"_qs, l.updateNowPrompt());
    // Here muted is true, so the notice is both small and in the subdued colour, unlike the hint
    // in showVersionDialog.
    soften(addBodyLine(dialog, u"refreshNoticeText"_qs, l.pageWillRefreshAfterUpdate()), context, true);
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *later = addButton(dialog, row, u"updateLaterButton"_qs, l.updateLater(), l.updateLaterSemantics());
    QPushButton *now = addFilledButton(dialog, row, u"updateNowButton"_qs, l.updateNow(), l.updateNowSemantics());
    QObject::connect(later, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guard(dialog);
    QObject::connect(now, &QPushButton::clicked, dialog, [guard] {
        // The service is a temporary that lives just for this call. The refresh comes after the
        // dialog is closed; choosing later rejects the dialog and refreshes nothing.
        if (guard)
            closeThen(guard, [] { VersionService(nullptr).forceRefreshPage(); });
    });
    dialog->open();
    return dialog;
}

// The outcome for an unreachable version server: the current version is still shown, with a muted
// line below it saying why there is no comparison.
QDialog *showCurrentVersionDialog(QWidget *context, const QString &currentVersion)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = versionDialog(context, u"currentVersionDialog"_qs, l.versionInfo(), currentVersion);
    soften(addBodyLine(dialog, u"serverUnavailableText"_qs, l.versionServerUnavailable()), context, true);
    return confirmOnly(dialog, l.confirmVersionInfoSemantics());
}

} // namespace porlu::features::profile
