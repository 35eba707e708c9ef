#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QLabel;

namespace porlu::features::wallet {

// Picks a range of days between 1 January 2020 and today: the first day on the left calendar, the last on
// the right; the last can never fall before the first.
class TransactionDateRangeDialog : public QDialog
{
    Q_OBJECT

public:
    static QDate firstSelectableDay() { return QDate(2020, 1, 1); }

    // The range is preselected when both days are given; today bounds both calendars.
    TransactionDateRangeDialog(std::optional<QDate> start, std::optional<QDate> end, QDate today,
                               QWidget *parent = nullptr);

    QDate startDay() const;
    QDate endDay() const;
    QCalendarWidget *startCalendar() const { return m_start; }
    QCalendarWidget *endCalendar() const { return m_end; }
    void setRange(QDate start, QDate end);

private:
    void followStart();
    void showRange();

    QCalendarWidget *m_start = nullptr;
    QCalendarWidget *m_end = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace porlu::features::wallet
