/*
 * Shows two calendars whose selections are the dialog's only record of the range; the summary line
 * and the returned days are read straight from them. A change on the left calendar first moves the
 * lower limit of the right one and then rewrites the summary, while a change on the right only
 * rewrites the summary. Both buttons just close the dialog with their result, so the caller reads
 * the days after it was accepted.
 */
#include "features/wallet/presentation/widgets/transaction_date_range_dialog.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

// Both calendars start with the same bounds; later only the lower bound of the last-day calendar
// moves.
QCalendarWidget *dateRangeCalendar(const QString &objectName, QDate today, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setObjectName(objectName);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(TransactionDateRangeDialog::firstSelectableDay(), today);
    return calendar;
}

} // namespace

TransactionDateRangeDialog::TransactionDateRangeDialog(std::optional<QDate> start, std::optional<QDate> end,
                                                       QDate today, QWidget *parent)
    : QDialog(parent)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    setObjectName(u"transactionDateRangeDialog"_qs);
    setWindowTitle(l.selectDateRange());
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    QLabel *title = makePlainLabel(l.selectDateRange(), themeTextStyle(this, TextStyle::titleMedium, 600));
    column->addWidget(title);
    m_summary = makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodyMedium, 500, scheme.primary));
    m_summary->setObjectName(u"transactionDateRangeSummary"_qs);
    column->addWidget(m_summary);
    auto *calendars = new QHBoxLayout;
    calendars->setSpacing(16);
    m_start = dateRangeCalendar(u"transactionDateRangeStart"_qs, today, this);
    m_end = dateRangeCalendar(u"transactionDateRangeEnd"_qs, today, this);
    calendars->addWidget(m_start);
    calendars->addWidget(m_end);
    column->addLayout(calendars);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l.adminCancel(), this);
    cancel->setObjectName(u"transactionDateRangeCancel"_qs);
    QPushButton *confirm = makeFilledButton(l.confirm(), this);
    confirm->setObjectName(u"transactionDateRangeConfirm"_qs);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_start, &QCalendarWidget::selectionChanged, this, &TransactionDateRangeDialog::followStart);
    connect(m_end, &QCalendarWidget::selectionChanged, this, &TransactionDateRangeDialog::showRange);
    // A single given day is not used: with only one of the two, the range starts as today to
    // today.
    if (start && end)
        setRange(*start, *end);
    else
        setRange(today, today);
}

QDate TransactionDateRangeDialog::startDay() const
{
    return m_start->selectedDate();
}

QDate TransactionDateRangeDialog::endDay() const
{
    return m_end->selectedDate();
}

void TransactionDateRangeDialog::setRange(QDate start, QDate end)
{
    // The first day must be set first. Its change signal runs followStart, which moves the last
    // day's lower limit before the new last day arrives. Going from 10-20 May to 1-5 May, the
    // limit drops to 1 May and the 5th is accepted; in the other order the 5th would be held at
    // the old limit, the 10th.
    m_start->setSelectedDate(start);
    m_end->setSelectedDate(end);
    // Called directly because a calendar sends no signal when its day stays the same. When the
    // dialog opens on today, which a new calendar already has selected, this call is what fills
    // the summary.
    followStart();
}

void TransactionDateRangeDialog::followStart()
{
    // The last day keeps to the first: the calendar moves it up when it falls before.
    m_end->setMinimumDate(m_start->selectedDate());
    // Needed even though the right calendar signals when its day is moved up, because with a last
    // day that stays put only the first day has changed and nothing else would update the text.
    showRange();
}

void TransactionDateRangeDialog::showRange()
{
    // The pattern is fixed and does not follow the locale, giving for example "2024/03/01 -
    // 2024/03/09".
    m_summary->setText(startDay().toString(u"yyyy/MM/dd"_qs) + u" - "_qs + endDay().toString(u"yyyy/MM/dd"_qs));
}

} // namespace porlu::features::wallet

#include "moc_transaction_date_range_dialog.cpp"
