/*
 * Builds the small pieces that help screens are put together from, and waits for a dialog's
 * answer. A caller makes a dialog with makeHelpDialog, fills the column layout already set on it,
 * then co_awaits awaitHelpDialog for the result. The functions keep no state: colours and text
 * styles come from the theme of the widget passed in, or from the caller.
 */
#include "features/help/presentation/help_views.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::help {

using namespace core;

QCoro::Task<bool> awaitHelpDialog(QDialog *dialog)
{
    Completer<bool> closed;
    // Both signals are connected before open(), so no close goes unnoticed. A dialog with
    // WA_DeleteOnClose may be gone once the await resumes, so read its fields before it closes.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    co_return co_await closed.value();
}

QDialog *makeHelpDialog(QWidget *context, const QString &objectName, const QString &title)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    return dialog;
}

QLabel *helpLabel(const QString &text, QWidget *context, int textStyle, std::optional<int> weight, QColor colour)
{
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle(textStyle), weight, colour));
    label->setWordWrap(true);
    return label;
}

QFrame *helpTintedBox(const QString &objectName, QColor accent, qreal fill, qreal border)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    QColor inside = accent;
    inside.setAlphaF(fill);
    QColor edge = accent;
    edge.setAlphaF(border);
    // The #name selector keeps the background and border off child widgets, so `objectName` must
    // be usable as a style sheet id. HexArgb carries the alpha: a fill of 0.0 gives #00rrggbb, an
    // invisible inside.
    box->setStyleSheet(u"QFrame#%1{background:%2;border:1px solid %3;border-radius:12px;}"_qs.arg(
        objectName, inside.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
    return box;
}

QColor helpTertiary(const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

void copyToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace porlu::features::help
