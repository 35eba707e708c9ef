#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/app_text_field.h"

#include <QCoroTask>

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace porlu::features::admin {

// The kinds of query field; pages switch on them in their own field builders.
enum class QueryFieldType {
    dateRange,
    status,
    text,
    dropdown,
};

// One line: the label, "：" and the field's control. Every query field is one.
class QueryFieldWrapper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    QueryFieldWrapper(const QString &label, QWidget *parent);

    QString label() const { return m_label; }
    QLabel *labelView() const { return m_labelView; }
    // Full width (a stacked query bar) or the control's own width.
    void setStretched(bool stretched);
    bool isStretched() const { return m_stretched; }

protected:
    // The control after the label; `width` is its width while not stretched.
    void setControl(QWidget *control, int width);

private:
    QString m_label;
    QLabel *m_labelView;
    QWidget *m_control = nullptr;
    int m_controlWidth = 0;
    bool m_stretched = false;
};

struct QueryTextFieldSettings {
    QString label;
    std::optional<QString> value;
    std::function<void(const QString &)> onChanged;
    QString hint;
    std::optional<core::KeyboardType> keyboardType; // none: plain text
    std::optional<Qt::EnterKeyType> textInputAction;
    std::function<void()> onSubmitted; // empty: Enter does nothing
};

// A filter text, 220 wide, with a clear button while it holds text. Every edit hands the page the raw text.
class TextInputField : public QueryFieldWrapper
{
    Q_OBJECT

public:
    static constexpr int kWidth = 220;

    TextInputField(QueryTextFieldSettings settings, QWidget *parent = nullptr);

    // The page's current value, as on each rebuild: the text is replaced only when the value differs from the
    // last one given and from the text, so a reset (an empty value) clears it while typing is never disturbed.
    void setValue(const std::optional<QString> &value);
    QString text() const;
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    core::KeyboardType keyboardType() const { return m_settings.keyboardType.value_or(core::KeyboardType::text); }

private:
    void edited(const QString &text);
    void followText();

    QueryTextFieldSettings m_settings;
    QLineEdit *m_edit;
    QToolButton *m_clear;
};

// A menu entry of a drop-down field: the value it stands for and the text it shows.
template<class T>
struct QueryMenuItem {
    T value;
    QString text;
};

// A drop-down over values held as QVariant; the builders make it from typed values.
class QueryComboField : public QueryFieldWrapper
{
    Q_OBJECT

public:
    QueryComboField(const QString &label, QWidget *parent);

    QComboBox *comboBox() const { return m_combo; }
    // The entries, replacing those shown; `value` is selected when an entry carries it, else the hint shows.
    void setEntries(const QList<QueryMenuItem<QVariant>> &entries, const QVariant &value, const QString &hint);
    void setValue(const QVariant &value);
    // The value of the entry shown, or an invalid QVariant while the hint shows.
    QVariant value() const;
    QString hint() const { return m_hint; }
    void setOnChosen(std::function<void(const QVariant &)> onChosen) { m_onChosen = std::move(onChosen); }

protected:
    // Texts wider than this are cut with an ellipsis (0: never).
    void setElideWidth(int width) { m_elideWidth = width; }

private:
    void chosen(int index);

    QComboBox *m_combo;
    QString m_hint;
    int m_elideWidth = 0;
    bool m_applying = false;
    std::function<void(const QVariant &)> m_onChosen;
};

template<class T>
struct QueryDropdownSettings {
    QString label;
    std::optional<T> value;
    QList<QueryMenuItem<T>> items;
    std::function<void(const T &)> onChanged;
    std::optional<QString> hintText; // none: "Select"
};

// A drop-down over menu items; a choice hands the page the item's value.
class DropdownField : public QueryComboField
{
    Q_OBJECT

public:
    DropdownField(const QString &label, QWidget *parent = nullptr);
};

template<class T>
struct QueryStatusSettings {
    QString label;
    std::optional<T> value;
    QList<std::pair<T, QString>> options; // in menu order
    std::function<void(const T &)> onChanged;
    QString hint;
};

// A drop-down 200 wide over a page's status options; a value outside them shows the hint.
class StatusDropdownField : public QueryComboField
{
    Q_OBJECT

public:
    static constexpr int kWidth = 200;

    StatusDropdownField(const QString &label, QWidget *parent = nullptr);
};

// The first and the last day of a chosen range.
struct QueryDateSpan {
    QDate first;
    QDate last;
    friend bool operator==(const QueryDateSpan &, const QueryDateSpan &) = default;
};

// Asks the user for a range of days within [earliest, latest]; none when cancelled. Tests answer it.
class IDateRangePicker
{
public:
    virtual ~IDateRangePicker() = default;
    virtual QCoro::Task<std::optional<QueryDateSpan>> pickDateRange(QWidget *anchor, QDate earliest, QDate latest,
                                                                    std::optional<QueryDateSpan> initial) = 0;
};

// The picker on a calendar: the first press chooses the start, the second the end.
class DateRangeDialog : public QDialog
{
    Q_OBJECT

public:
    DateRangeDialog(QDate earliest, QDate latest, std::optional<QueryDateSpan> initial, QWidget *parent);

    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    std::optional<QueryDateSpan> span() const;
    // As a press on that day.
    void pressDay(QDate day);

private:
    void showSpan();

    QCalendarWidget *m_calendar;
    QLabel *m_summary;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    QDate m_first;
    QDate m_last;
};

class CalendarDateRangePicker : public IDateRangePicker
{
public:
    QCoro::Task<std::optional<QueryDateSpan>> pickDateRange(QWidget *anchor, QDate earliest, QDate latest,
                                                            std::optional<QueryDateSpan> initial) override;
};

enum class QueryDatePreset {
    today,
    thisWeek,
    thisMonth,
    last30Days,
};

// The preset's first moment at 00:00:00 and today at 23:59:59, local time, for the moment `now`.
std::pair<QDateTime, QDateTime> queryPresetRange(QueryDatePreset preset, const QDateTime &now);
// The first day at 00:00:00 and the last at 23:59:59, local time.
std::pair<QDateTime, QDateTime> queryDaySpanRange(const QueryDateSpan &span);

struct QueryDateRangeSettings {
    QString label;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::function<void(const QDateTime &start, const QDateTime &end)> onChanged;
    std::optional<QString> hintText;   // none: "Select a date range"
    std::optional<QString> dateFormat; // none: "yyyy-MM-dd HH:mm:ss"; fixed when the field is created
};

// A button showing the range; pressing it opens the preset menu (Today, This Week, This Month, Last 30 days,
// Custom). Presets are computed from the clock each time the menu opens. The field keeps no range of its own:
// it shows what the page last passed, so the page keeps the chosen range and rebuilds the field with it.
class DateRangePickerField : public QueryFieldWrapper
{
    Q_OBJECT

public:
    static constexpr int kSpanBackDays = 1825;
    static constexpr int kSpanAheadDays = 365;

    DateRangePickerField(QueryDateRangeSettings settings, QWidget *parent = nullptr);

    // The page's current settings; the date pattern stays the one given at creation.
    void rebuild(QueryDateRangeSettings settings);
    QString dateFormat() const { return m_dateFormat; }
    QPushButton *button() const { return m_button; }
    // The preset menu while it is open (or last opened).
    QMenu *presetMenu() const { return m_menu; }
    void openPresetMenu();

    // Local time now unless set.
    void setClock(std::function<QDateTime()> clock);
    // The calendar picker unless set.
    void setPicker(std::shared_ptr<IDateRangePicker> picker);

private:
    void showRange();
    void choosePreset(QueryDatePreset preset);
    QCoro::Task<> chooseCustom();

    QueryDateRangeSettings m_settings;
    QString m_dateFormat;
    QPushButton *m_button;
    QPointer<QMenu> m_menu;
    std::function<QDateTime()> m_clock;
    std::shared_ptr<IDateRangePicker> m_picker;
    core::CoroutineScope m_actions;
};

// Makes the query fields of the admin pages.
class QueryFieldBuilder
{
public:
    static TextInputField *buildTextField(QueryTextFieldSettings settings, QWidget *parent = nullptr)
    {
        return new TextInputField(std::move(settings), parent);
    }

    template<class T>
    static DropdownField *buildDropdownField(QueryDropdownSettings<T> settings, QWidget *parent = nullptr)
    {
        auto *field = new DropdownField(settings.label, parent);
        QList<QueryMenuItem<QVariant>> entries;
        for (const QueryMenuItem<T> &item : std::as_const(settings.items))
            entries.append({QVariant::fromValue(item.value), item.text});
        field->setEntries(entries, settings.value ? QVariant::fromValue(*settings.value) : QVariant(),
                          settings.hintText.value_or(u"Select"_qs));
        field->setOnChosen(typedChoice(std::move(settings.onChanged)));
        return field;
    }

    template<class T>
    static StatusDropdownField *buildStatusField(QueryStatusSettings<T> settings, QWidget *parent = nullptr)
    {
        auto *field = new StatusDropdownField(settings.label, parent);
        QList<QueryMenuItem<QVariant>> entries;
        for (const auto &[value, text] : std::as_const(settings.options))
            entries.append({QVariant::fromValue(value), text});
        field->setEntries(entries, settings.value ? QVariant::fromValue(*settings.value) : QVariant(), settings.hint);
        field->setOnChosen(typedChoice(std::move(settings.onChanged)));
        return field;
    }

    static DateRangePickerField *buildDateRangeField(QueryDateRangeSettings settings, QWidget *parent = nullptr)
    {
        return new DateRangePickerField(std::move(settings), parent);
    }

private:
    template<class T>
    static std::function<void(const QVariant &)> typedChoice(std::function<void(const T &)> onChanged)
    {
        return [onChanged = std::move(onChanged)](const QVariant &value) {
            if (onChanged && value.canConvert<T>())
                onChanged(value.value<T>());
        };
    }
};

} // namespace porlu::features::admin
