/*
 * Provides the labelled query controls of the list pages: a text box, drop-downs and a date range
 * button with its calendar dialog. A shared wrapper draws the label and sizes the control, and
 * each field hands it one control while being constructed. What the user enters goes out through
 * callbacks, while values set from code don't trigger them. Date ranges are picked as whole local
 * days and then widened to times, from the first day's midnight to the last day's final second.
 */
#include "features/admin/framework/admin_query_fields.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr int kQueryComboWidth = 200;

// Number maps to the formatted hint, which also admits a decimal point and a minus sign. Plain and
// multiline text need no hint.
Qt::InputMethodHints queryInputHints(KeyboardType type)
{
    switch (type) {
    case KeyboardType::number: return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::email: return Qt::ImhEmailCharactersOnly;
    case KeyboardType::phone: return Qt::ImhDialableCharactersOnly;
    case KeyboardType::text:
    case KeyboardType::multiline: break;
    }
    return Qt::ImhNone;
}

QString elidedQueryText(const QWidget *widget, const QString &text, int width)
{
    // A width of 0 or less means no limit, and the text is returned whole.
    return width > 0 ? widget->fontMetrics().elidedText(text, Qt::ElideRight, width) : text;
}

QDateTime queryDayStart(QDate day)
{
    return QDateTime(day, QTime(0, 0, 0), Qt::LocalTime);
}

QDateTime queryDayEnd(QDate day)
{
    // The last whole second of the local day, so a range ending on this day includes it.
    return QDateTime(day, QTime(23, 59, 59), Qt::LocalTime);
}

} // namespace

QueryFieldWrapper::QueryFieldWrapper(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_labelView = makePlainLabel(label + u"："_qs, UIText::bodyMedium(this), this);
    m_labelView->setObjectName(u"queryFieldLabel"_qs);
    row->addWidget(m_labelView);
    setFixedHeight(kHeight);
}

// Called from the constructors of the derived fields. The wrapper can't size anything before it
// has a control, so the stretch setting is applied again here. The cast holds because the
// constructor installed a QHBoxLayout.
void QueryFieldWrapper::setControl(QWidget *control, int width)
{
    m_control = control;
    m_controlWidth = width;
    static_cast<QHBoxLayout *>(layout())->addWidget(control, 1);
    setStretched(m_stretched);
}

void QueryFieldWrapper::setStretched(bool stretched)
{
    m_stretched = stretched;
    // The choice is already remembered above, so a call that comes before the control exists isn't
    // lost.
    if (!m_control)
        return;
    if (stretched) {
        // setFixedWidth pins both the minimum and the maximum, so both have to be released here or
        // a field that was fixed once would never grow.
        m_control->setMinimumWidth(0);
        m_control->setMaximumWidth(QWIDGETSIZE_MAX);
        m_control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else if (m_controlWidth > 0) {
        // The wrapper turns fixed as well, so a row gives its spare width to other widgets instead
        // of to this field.
        m_control->setFixedWidth(m_controlWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        // As wide as its text.
        m_control->setMinimumWidth(0);
        m_control->setMaximumWidth(QWIDGETSIZE_MAX);
        m_control->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

TextInputField::TextInputField(QueryTextFieldSettings settings, QWidget *parent)
    : QueryFieldWrapper(settings.label, parent)
    , m_settings(std::move(settings))
{
    setObjectName(u"queryTextField"_qs);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"queryTextFieldEdit"_qs);
    m_edit->setPlaceholderText(m_settings.hint);
    m_edit->setText(m_settings.value.value_or(QString()));
    m_edit->setInputMethodHints(queryInputHints(keyboardType()));
    m_edit->setMinimumHeight(36);

    m_clear = new QToolButton(m_edit);
    m_clear->setObjectName(u"queryTextFieldClear"_qs);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    // Without focus of its own, a click on the button leaves the cursor in the text box.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setIcon(kitIcon(u"clear"_qs, palette().color(QPalette::PlaceholderText), 18));
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setToolTip(core::plainToolTip(u"Clear"_qs));
    m_clear->setAccessibleName(u"Clear"_qs);
    auto *inside = new QHBoxLayout(m_edit);
    inside->setContentsMargins(0, 0, 4, 0);
    inside->addStretch(1);
    inside->addWidget(m_clear);
    // Keeps typed text from running underneath the clear button, which lies inside the edit.
    m_edit->setTextMargins(0, 0, 26, 0);

    // textEdited fires for the user's typing, textChanged for changes from code too. So setValue
    // updates the clear button through followText but doesn't report back through onChanged.
    connect(m_edit, &QLineEdit::textEdited, this, &TextInputField::edited);
    connect(m_edit, &QLineEdit::textChanged, this, &TextInputField::followText);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_settings.onSubmitted)
            m_settings.onSubmitted();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_edit->clear();
        // clear() counts as a change from code and emits no textEdited, so the empty text is
        // reported by hand.
        edited(QString());
    });
    setControl(m_edit, kWidth);
    followText();
}

// Compares with the value given last time, not with the typed text. If "a" was given and the user
// has typed "ab", giving "a" again leaves "ab" alone, while giving "b" replaces it.
void TextInputField::setValue(const std::optional<QString> &value)
{
    const std::optional<QString> previous = std::exchange(m_settings.value, value);
    const QString next = value.value_or(QString());
    // The second test spares a needless setText, which would move the cursor to the end when the
    // text is already right.
    if (previous != value && next != m_edit->text())
        m_edit->setText(next);
}

QString TextInputField::text() const
{
    return m_edit->text();
}

void TextInputField::edited(const QString &text)
{
    if (m_settings.onChanged)
        m_settings.onChanged(text);
}

void TextInputField::followText()
{
    m_clear->setVisible(!m_edit->text().isEmpty());
}

QueryComboField::QueryComboField(const QString &label, QWidget *parent)
    : QueryFieldWrapper(label, parent)
{
    m_combo = new QComboBox(this);
    m_combo->setObjectName(u"queryComboBox"_qs);
    m_combo->setMinimumHeight(36);
    connect(m_combo, &QComboBox::activated, this, &QueryComboField::chosen);
    setControl(m_combo, kQueryComboWidth);
}

// Replaces the whole list, then selects by value. Filling an empty box can select its first entry
// on its own, so setValue has to come last; it also clears the selection when the value matches no
// entry.
void QueryComboField::setEntries(const QList<QueryMenuItem<QVariant>> &entries, const QVariant &value,
                                 const QString &hint)
{
    m_applying = true;
    m_hint = hint;
    m_combo->clear();
    for (const QueryMenuItem<QVariant> &entry : entries) {
        m_combo->addItem(elidedQueryText(m_combo, entry.text, m_elideWidth), entry.value);
        // The shown text may be cut short, so the full text goes into the tooltip.
        m_combo->setItemData(m_combo->count() - 1, core::plainToolTip(entry.text), Qt::ToolTipRole);
    }
    m_combo->setPlaceholderText(elidedQueryText(m_combo, hint, m_elideWidth));
    m_applying = false;
    setValue(value);
}

void QueryComboField::setValue(const QVariant &value)
{
    // Stays -1 for an invalid value or one not in the list, which selects nothing and lets the
    // placeholder show. Among equal values the first entry wins.
    int index = -1;
    if (value.isValid()) {
        for (int at = 0; at < m_combo->count(); ++at) {
            if (m_combo->itemData(at) == value) {
                index = at;
                break;
            }
        }
    }
    m_applying = true;
    m_combo->setCurrentIndex(index);
    m_applying = false;
}

QVariant QueryComboField::value() const
{
    // An invalid QVariant stands for no selection, the same form that setValue accepts to clear
    // it.
    return m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant();
}

void QueryComboField::chosen(int index)
{
    // m_applying drops signals raised while the code itself fills or sets the box, so just the
    // user's choices reach the callback.
    if (m_applying || index < 0 || !m_onChosen)
        return;
    m_onChosen(m_combo->itemData(index));
}

DropdownField::DropdownField(const QString &label, QWidget *parent)
    : QueryComboField(label, parent)
{
    setObjectName(u"queryDropdownField"_qs);
}

StatusDropdownField::StatusDropdownField(const QString &label, QWidget *parent)
    : QueryComboField(label, parent)
{
    setObjectName(u"queryStatusField"_qs);
    // Room for the arrow of the drop-down.
    setElideWidth(kWidth - 40);
    setStretched(false);
}

// Collects a span by clicks on a single calendar. m_first and m_last hold the state: both invalid
// means nothing chosen, m_first alone means half a span, both valid means a whole one.
DateRangeDialog::DateRangeDialog(QDate earliest, QDate latest, std::optional<QueryDateSpan> initial, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"queryDateRangeDialog"_qs);
    setWindowTitle(u"Select a date range"_qs);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_summary = makePlainLabel(QString(), UIText::bodyLarge(this), this);
    m_summary->setObjectName(u"queryDateRangeSummary"_qs);
    column->addWidget(m_summary);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(u"queryDateRangeCalendar"_qs);
    m_calendar->setDateRange(earliest, latest);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    column->addWidget(m_calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto &l = l10n::catalogue();
    m_cancel = makeTextButton(l.adminCancel(), this);
    m_cancel->setObjectName(u"queryDateRangeCancel"_qs);
    m_confirm = makeFilledButton(l.confirm(), this);
    m_confirm->setObjectName(u"queryDateRangeConfirm"_qs);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (span())
            accept();
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateRangeDialog::pressDay);
    if (initial && initial->first.isValid() && initial->last.isValid()) {
        // Each end is clipped to the limit on its own side: a start of 1 January with an earliest
        // day of 1 March becomes 1 March.
        m_first = qMax(initial->first, earliest);
        m_last = qMin(initial->last, latest);
        m_calendar->setSelectedDate(m_first);
    }
    showSpan();
}

std::optional<QueryDateSpan> DateRangeDialog::span() const
{
    // Half a span counts as none, so the dialog can't be confirmed after a single press.
    if (!m_first.isValid() || !m_last.isValid())
        return std::nullopt;
    return QueryDateSpan{m_first, m_last};
}

void DateRangeDialog::pressDay(QDate day)
{
    if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate())
        return;
    // A press after a whole range starts a new one; an end before the start swaps them.
    if (!m_first.isValid() || m_last.isValid()) {
        // Clearing m_last marks the span as half done, so the next press sets the other end.
        m_first = day;
        m_last = QDate();
    } else if (day < m_first) {
        // With the 10th pressed first and then the 5th, the span becomes 5th to 10th, so first
        // never lies after last.
        m_last = m_first;
        m_first = day;
    } else {
        // Pressing the same day twice also ends here and gives a span of one day.
        m_last = day;
    }
    showSpan();
}

void DateRangeDialog::showSpan()
{
    // A null date resets the formats of all days; otherwise the days of the previous span would
    // stay coloured.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    if (m_first.isValid()) {
        QTextCharFormat inRange;
        const QColor primary = kitScheme(this).primary;
        inRange.setBackground(withOpacity(primary, 0.25));
        // With the end still open the loop colours the start day alone.
        const QDate end = m_last.isValid() ? m_last : m_first;
        for (QDate day = m_first; day <= end; day = day.addDays(1))
            m_calendar->setDateTextFormat(day, inRange);
    }
    const QString pattern = u"yyyy-MM-dd"_qs;
    if (!m_first.isValid())
        m_summary->setText(u"Select a date range"_qs);
    else if (!m_last.isValid())
        m_summary->setText(m_first.toString(pattern) + u" ~"_qs);
    else
        m_summary->setText(m_first.toString(pattern) + u" ~ "_qs + m_last.toString(pattern));
    m_confirm->setEnabled(span().has_value());
}

// Opens the dialog without blocking and suspends until it is answered. Gives no span when the user
// cancels or the dialog is destroyed first.
QCoro::Task<std::optional<QueryDateSpan>> CalendarDateRangePicker::pickDateRange(QWidget *anchor, QDate earliest,
                                                                                 QDate latest,
                                                                                 std::optional<QueryDateSpan> initial)
{
    auto *dialog = new DateRangeDialog(earliest, latest, initial, anchor);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<std::optional<QueryDateSpan>> closed;
    // finished is emitted before the dialog is deleted on close, so span() can still be read here.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog](int result) mutable {
        closed.complete(result == QDialog::Accepted ? dialog->span() : std::nullopt);
    });
    // Covers a dialog destroyed together with its anchor, where finished may never come and the
    // caller would wait forever. After a normal close this runs too, as the second completion, so
    // the first result has to be the one that counts.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

std::pair<QDateTime, QDateTime> queryPresetRange(QueryDatePreset preset, const QDateTime &now)
{
    // Converted to local time first, because a UTC time near midnight can carry another date than
    // the user's day.
    const QDate today = now.toLocalTime().date();
    QDate first = today;
    switch (preset) {
    case QueryDatePreset::today: break;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday (3) goes back 2 days, a Sunday
    // 6, and a Monday stays.
    case QueryDatePreset::thisWeek: first = today.addDays(-(today.dayOfWeek() - 1)); break;
    case QueryDatePreset::thisMonth: first = QDate(today.year(), today.month(), 1); break;
    case QueryDatePreset::last30Days: first = today.addDays(-30); break;
    }
    // Each preset ends today, so this week and this month stop at the current day and don't run on
    // to the end of the period.
    return {queryDayStart(first), queryDayEnd(today)};
}

std::pair<QDateTime, QDateTime> queryDaySpanRange(const QueryDateSpan &span)
{
    return {queryDayStart(span.first), queryDayEnd(span.last)};
}

// The base takes the label before settings is moved into the member. The date format is then read
// from m_settings, because the parameter has been moved from by that point.
DateRangePickerField::DateRangePickerField(QueryDateRangeSettings settings, QWidget *parent)
    : QueryFieldWrapper(settings.label, parent)
    , m_settings(std::move(settings))
    , m_dateFormat(m_settings.dateFormat.value_or(u"yyyy-MM-dd HH:mm:ss"_qs))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_picker(std::make_shared<CalendarDateRangePicker>())
{
    setObjectName(u"queryDateRangeField"_qs);
    m_button = makeOutlinedButton(QString(), this, u"date_range"_qs);
    m_button->setObjectName(u"queryDateRangeButton"_qs);
    m_button->setMinimumHeight(36);
    connect(m_button, &QPushButton::clicked, this, &DateRangePickerField::openPresetMenu);
    // A width of 0 lets the button be as wide as its text when the field isn't stretched.
    setControl(m_button, 0);
    showRange();
}

// Replaces the callbacks together with the dates. A custom choice still in progress reports to the
// new onChanged, since it reads m_settings after its wait.
void DateRangePickerField::rebuild(QueryDateRangeSettings settings)
{
    m_settings = std::move(settings);
    showRange();
}

void DateRangePickerField::setClock(std::function<QDateTime()> clock)
{
    // An empty function is ignored, so m_clock can be called elsewhere without a check; setPicker
    // treats a null picker the same way.
    if (clock)
        m_clock = std::move(clock);
}

void DateRangePickerField::setPicker(std::shared_ptr<IDateRangePicker> picker)
{
    if (picker)
        m_picker = std::move(picker);
}

void DateRangePickerField::showRange()
{
    // Both ends are needed; with just one set the button shows the hint.
    if (m_settings.startDate && m_settings.endDate) {
        m_button->setText(m_settings.startDate->toLocalTime().toString(m_dateFormat) + u" ~ "_qs
                          + m_settings.endDate->toLocalTime().toString(m_dateFormat));
    } else {
        m_button->setText(m_settings.hintText.value_or(u"Select a date range"_qs));
    }
}

void DateRangePickerField::openPresetMenu()
{
    // A menu left from an earlier click is dropped before the new one is built. deleteLater puts
    // this off until control is back in the event loop.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"queryDatePresetMenu"_qs);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->setStyleSheet(u"QMenu::item { min-height: 48px; padding: 0 24px; }"_qs);
    const auto &l = l10n::catalogue();
    const auto addPreset = [this](const QString &text, const QString &name, QueryDatePreset preset) {
        QAction *action = m_menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, preset] { choosePreset(preset); });
    };
    addPreset(l.today(), u"queryPresetToday"_qs, QueryDatePreset::today);
    addPreset(l.thisWeek(), u"queryPresetThisWeek"_qs, QueryDatePreset::thisWeek);
    addPreset(l.thisMonth(), u"queryPresetThisMonth"_qs, QueryDatePreset::thisMonth);
    addPreset(l.last30Days(), u"queryPresetLast30Days"_qs, QueryDatePreset::last30Days);
    m_menu->addSeparator();
    QAction *custom = m_menu->addAction(l.custom2());
    custom->setObjectName(u"queryPresetCustom"_qs);
    connect(custom, &QAction::triggered, this,
            [this] { m_actions.launch(chooseCustom(), u"DateRangePickerField.custom"_qs); });
    // popup returns at once, and the choice arrives later through the triggered handlers. The menu
    // opens at the button's lower left corner.
    m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

void DateRangePickerField::choosePreset(QueryDatePreset preset)
{
    // Just reports the range. The button keeps its old text until rebuild brings settings with the
    // new dates.
    const auto [start, end] = queryPresetRange(preset, m_clock());
    if (m_settings.onChanged)
        m_settings.onChanged(start, end);
}

QCoro::Task<> DateRangePickerField::chooseCustom()
{
    const QDate today = m_clock().toLocalTime().date();
    std::optional<QueryDateSpan> initial;
    // The dialog works in whole days, so the times are dropped after the change to local time. A
    // range with one end missing opens the dialog with nothing chosen.
    if (m_settings.startDate && m_settings.endDate)
        initial = QueryDateSpan{m_settings.startDate->toLocalTime().date(), m_settings.endDate->toLocalTime().date()};
    // The local pointer keeps this picker alive during the wait, even if setPicker swaps the
    // member meanwhile.
    const std::shared_ptr<IDateRangePicker> picker = m_picker;
    QCoro::Task<std::optional<QueryDateSpan>> asked =
        picker->pickDateRange(this, today.addDays(-kSpanBackDays), today.addDays(kSpanAheadDays), initial);
    const std::optional<QueryDateSpan> span = co_await m_actions.guard(std::move(asked));
    // Cancelling gives no span and leaves the current range as it is. onChanged is tested after
    // the wait because a rebuild may have removed it.
    if (!span || !m_settings.onChanged)
        co_return;
    // A span from the 3rd to the 5th is reported as the 3rd at 00:00:00 to the 5th at 23:59:59.
    const auto [start, end] = queryDaySpanRange(*span);
    m_settings.onChanged(start, end);
}

} // namespace porlu::features::admin

#include "moc_admin_query_fields.cpp"
