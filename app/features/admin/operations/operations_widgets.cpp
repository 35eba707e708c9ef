/*
 * Builds the small labels, buttons and cards of the operations pages, and runs their dialogs as
 * awaitable questions. confirmOperation() is the full path: it creates the dialog, names its
 * buttons, fits its width to the window and hands it to runOperationsDialog(), which turns closing
 * or destruction into a bool. The dialog must be sized before it is run, since running it opens
 * it.
 */
#include "features/admin/operations/operations_widgets.h"

#include "features/admin/framework/admin_dialogs.h"

#include "core/async/completer.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

QLabel *operationsText(const QString &text, QWidget *parent, bool bold, bool small)
{
    // Only bold asks for a weight, 600; otherwise an empty optional is passed and no weight is
    // requested.
    const TextStyleSpec style =
        themeTextStyle(parent, small ? TextStyle::bodySmall : TextStyle::bodyMedium, bold ? 600 : std::optional<int>());
    QLabel *label = makePlainLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

QWidget *operationsLines(const QString &text, int maxLines, QWidget *parent)
{
    auto *lines = new ElidedLabel(text, maxLines, parent);
    // The label may cut the text, so the tooltip carries it whole.
    lines->setToolTip(core::plainToolTip(text));
    return lines;
}

QLabel *operationsChip(const QString &text, QColor ink, QColor fill, int pixelSize, QWidget *parent)
{
    auto *chip = core::makeTextLabel(text, parent);
    chip->setTextFormat(Qt::PlainText);
    // The first arg() call fills both colours in one pass and leaves %3 for the pixel size.
    chip->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 8px;"
                        " font-weight: 600; font-size: %3px; }"_qs.arg(cssColor(fill), cssColor(ink))
                            .arg(pixelSize));
    // Maximum stops a layout from stretching the pill wider than its text needs.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QToolButton *operationsIconButton(const QString &objectName, const QString &icon, QColor colour, const QString &tooltip,
                                  QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(kitIcon(icon, colour, 20));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *operationsToolbarButton(const QString &objectName, const QString &text, const QString &icon,
                                     const QString &accessibleName, bool filled, QWidget *parent,
                                     std::optional<QColor> fill)
{
    QPushButton *button = filled ? makeFilledButton(text, parent, icon) : makeOutlinedButton(text, parent, icon);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setFixedHeight(40);
    if (fill) {
        // The icon is made again in white to match the white text that the style sheet sets on the
        // coloured background.
        button->setIcon(kitIcon(icon, Qt::white, 18));
        button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                              " padding: 0 16px; font-weight: 600; } QPushButton:disabled { background: %2; }"_qs.arg(
                                  cssColor(*fill), cssColor(withOpacity(*fill, 0.4))));
    }
    return button;
}

QWidget *operationsCard(const QString &objectName, QWidget *content, QWidget *parent)
{
    auto *card = new AppCard(content, kitScheme(parent).outlineVariant, parent);
    card->setObjectName(objectName);
    return card;
}

QCoro::Task<bool> operationsAnswer(bool answer)
{
    co_return answer;
}

QCoro::Task<bool> runOperationsDialog(QDialog *dialog)
{
    // Both handlers hold a copy of the completer, so it can still be completed after the dialog is
    // gone. When a dialog deletes itself on closing, finished comes first and destroyed follows,
    // so the real answer is given before the false.
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    // open() returns at once instead of running a nested event loop as exec() would, so both
    // connections have to be in place before it.
    dialog->open();
    co_return co_await closed.value();
}

QCoro::Task<bool> confirmOperation(OperationsConfirm settings)
{
    auto *dialog = new AdminConfirmDialog(AdminConfirmSettings{.context = settings.context,
                                                               .title = settings.title,
                                                               .message = settings.message,
                                                               .confirmText = settings.confirmText,
                                                               .cancelText = u"取消"_qs});
    // Nobody else holds this dialog, so it deletes itself once closed. Nothing after the await
    // below may touch it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->confirmButton()->setAccessibleName(
        settings.confirmAccessibleName.isEmpty() ? settings.confirmText : settings.confirmAccessibleName);
    dialog->cancelButton()->setAccessibleName(settings.cancelAccessibleName.isEmpty() ? u"取消"_qs
                                                                                      : settings.cancelAccessibleName);
    if (settings.confirmColour)
        setButtonTone(dialog->confirmButton(), *settings.confirmColour);
    fitOperationsDialog(dialog, settings.context, 360);
    co_return co_await runOperationsDialog(dialog);
}

void fitOperationsDialog(QDialog *dialog, QWidget *context, int formWidth)
{
    const QWidget *window = context ? context->window() : nullptr;
    const int windowWidth = window ? window->width() : 0;
    const int inset = windowWidth >= 650 ? 40 : 16;
    // The dialog's own margins are 24 to each side.
    const int wanted = formWidth + 48;
    // With a form of 360 the wanted width is 408. A window of 700 allows 700 - 80 = 620, so the
    // dialog gets 408; one of 400 allows 400 - 32 = 368, so it gets 368. The limit never drops
    // below 280, even if the window is narrower. Without a window no limit is set here.
    if (windowWidth > 0)
        dialog->setMaximumWidth(qMax(280, windowWidth - 2 * inset));
    dialog->resize(qMin(wanted, dialog->maximumWidth()), dialog->sizeHint().height());
}

QCoro::Task<> settleQuietly(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const Cancelled &) {
    }
}

} // namespace porlu::features::admin
