/*
 * Asks for a day in a calendar dialog and hands the answer back through a coroutine. The dialog's
 * signals fill a completer that the coroutine awaits, so the event loop keeps running while the
 * dialog is open.
 */
#include "features/admin/dashboard/stat_day_picker.h"

#include "core/async/completer.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

QCoro::Task<std::optional<QDate>> CalendarDayPicker::pickDay(QWidget *anchor, QDate initial, QDate earliest,
                                                             QDate latest)
{
    auto *dialog = new QDialog(anchor);
    dialog->setObjectName(u"statDayPickerDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"statDayPickerCalendar"_qs);
    calendar->setDateRange(earliest, latest);
    calendar->setSelectedDate(initial);
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(l10n::catalogue().cancel(), QDialogButtonBox::RejectRole);
    buttons->addButton(l10n::catalogue().confirm(), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Activating a day (a double click or Enter) accepts at once, without the confirm button.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    column->addWidget(buttons);
    // Each handler captures its own copy, and finished reads the calendar while the dialog still
    // exists.
    Completer<std::optional<QDate>> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, calendar](int result) mutable {
        closed.complete(result == QDialog::Accepted ? std::optional<QDate>(calendar->selectedDate()) : std::nullopt);
    });
    // Covers a dialog destroyed without being finished, for instance together with its anchor; the
    // awaiting coroutine would otherwise never resume.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

} // namespace porlu::features::admin
