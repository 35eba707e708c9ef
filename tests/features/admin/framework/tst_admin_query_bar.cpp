// The admin query bar and its fields with real widgets offscreen: the bar's three layouts, the text field's
// rebuild rule, the drop-downs, the date presets on a clock the test sets, the custom range and its picker.
#include "admin_test_support.h"

#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// Drives the query bar and its field widgets with simulated presses and keys, then compares what
// the callbacks recorded with what the widgets show. Callbacks append to containers local to each
// test, so those are declared before the widgets that write to them. Date tests replace the
// field's clock, and where needed its picker, so their results do not depend on the day they run.
// Theme and language are shared by all the tests: cleanup() puts the light theme back after each
// run, while a test that changes the language must restore English itself.
enum class StubStatus {
    open,
    closed,
};

// One onChanged report of a date field. Storing whole calls lets a test check both how often the
// field reported and the two ends it gave.
struct DateCall {
    QDateTime start;
    QDateTime end;
};

// Answers the custom range with a span the test sets (none: cancelled) and records what it was asked.
class ScriptedRangePicker : public IDateRangePicker
{
public:
    std::optional<QueryDateSpan> answer;
    int asked = 0;
    QDate earliest;
    QDate latest;
    std::optional<QueryDateSpan> initial;

    QCoro::Task<std::optional<QueryDateSpan>> pickDateRange(QWidget *, QDate from, QDate to,
                                                            std::optional<QueryDateSpan> shown) override
    {
        // The request is recorded here, in an ordinary function, and only the answer goes through
        // a coroutine.
        ++asked;
        earliest = from;
        latest = to;
        initial = shown;
        return answerWith(answer);
    }

private:
    // The span is taken by value, so the coroutine owns a copy and does not read the picker's
    // member later on.
    static QCoro::Task<std::optional<QueryDateSpan>> answerWith(std::optional<QueryDateSpan> span) { co_return span; }
};

// Both fields append to the caller's list, which must therefore outlive them. An empty list at the
// end of a test means that neither field reported an edit.
QList<QWidget *> twoTextFields(QStringList *typed)
{
    const auto record = [typed](const QString &text) { typed->append(text); };
    return {QueryFieldBuilder::buildTextField({.label = u"Name"_qs, .onChanged = record, .hint = u"name"_qs}),
            QueryFieldBuilder::buildTextField({.label = u"Phone"_qs, .onChanged = record, .hint = u"phone"_qs})};
}

// Builds expected times in local time, the same spec the date field is checked to report.
QDateTime adminQueryBarAt(QDate day, int hour, int minute, int second)
{
    return QDateTime(day, QTime(hour, minute, second), Qt::LocalTime);
}

// Opens the field's preset menu by a press and picks the entry by a press on it.
bool pickPreset(DateRangePickerField &field, const QString &actionName)
{
    // A true result means the press was delivered, not that the field reported anything; callers
    // check the callback themselves.
    QTest::mouseClick(field.button(), Qt::LeftButton);
    QMenu *menu = field.presetMenu();
    // The menu has to be on screen before actionGeometry() can be relied on, and a press on an
    // unexposed popup could miss.
    if (!menu || !QTest::qWaitForWindowExposed(menu))
        return false;
    // Entries are found by object name, so the helper works whatever language the menu texts are
    // in.
    auto *action = menu->findChild<QAction *>(actionName);
    if (!action)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return true;
}

} // namespace

class AdminQueryBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Texts such as "Search" and "Select" are compared in English. This runs once, before the
    // first test.
    void initTestCase() { l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }
    // Runs after every test and every data row, also a failed one, so a dark row cannot leak into
    // the next.
    void cleanup() { AdminHarness::useTheme(false); }

    // 601 and 600 sit on either side of the limit: 600 still counts as narrow. Above it the
    // stacking choice has no effect, so both 601 rows expect the wide layout. The layout travels
    // as an int, which spares registering the enum as a metatype.
    void barLayoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stackOnNarrow");
        QTest::addColumn<int>("expected");
        QTest::newRow("601 stacking") << 601 << true << int(QueryFormBar::Layout::wide);
        QTest::newRow("601 scrolling") << 601 << false << int(QueryFormBar::Layout::wide);
        QTest::newRow("600 stacking") << 600 << true << int(QueryFormBar::Layout::stacked);
        QTest::newRow("600 scrolling") << 600 << false << int(QueryFormBar::Layout::scrolling);
    }
    void barLayoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, stackOnNarrow);
        QFETCH(int, expected);
        QStringList typed;
        // The pointers are kept after the bar receives the list, because the geometry checks below
        // need the fields themselves.
        QList<QWidget *> fields = twoTextFields(&typed);
        auto *export_ = new QPushButton(u"Export"_qs);
        QueryFormBar bar(
            fields, [] {}, [] {}, {export_}, stackOnNarrow);
        bar.resize(width, 300);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Retried, since the layout may settle only after the resize and show events are handled.
        QTRY_COMPARE(int(bar.currentLayout()), expected);
        QWidget *first = fields[0];
        QWidget *second = fields[1];
        QTRY_VERIFY(first->isVisible() && second->isVisible() && bar.searchButton()->isVisible());
        QCOMPARE(bar.searchButton()->height(), QueryFormBar::kButtonHeight);
        switch (QueryFormBar::Layout(expected)) {
        case QueryFormBar::Layout::wide:
            QCOMPARE(bar.container()->objectName(), u"queryFormBarBox"_qs);
            QVERIFY(bar.divider());
            // In the wide layout the fields are direct children of the box, and the text input
            // keeps its fixed width.
            QCOMPARE(first->parentWidget(), bar.container());
            QCOMPARE(static_cast<TextInputField *>(first)->lineEdit()->width(), TextInputField::kWidth);
            break;
        case QueryFormBar::Layout::stacked:
            QCOMPARE(bar.container()->objectName(), u"queryFormBarBox"_qs);
            QVERIFY(!bar.divider());
            QVERIFY(second->y() > first->y());
            // Stretched to the box's width, less its padding.
            QCOMPARE(first->width(), bar.container()->width() - 32);
            // Positions are mapped to the bar first, because y() is relative to each widget's own
            // parent and the button and field may have different ones.
            QVERIFY(bar.searchButton()->mapTo(&bar, QPoint()).y() > second->mapTo(&bar, QPoint()).y());
            break;
        case QueryFormBar::Layout::scrolling:
            // Here the container is the scroll area itself, not the named box of the other two
            // layouts.
            QVERIFY(qobject_cast<QScrollArea *>(bar.container()));
            QVERIFY(!bar.divider());
            QCOMPARE(first->y(), second->y());
            QCOMPARE(bar.searchButton()->mapTo(&bar, QPoint()).y(), first->mapTo(&bar, QPoint()).y());
            // The extra action comes after the clear button, in the same row.
            QVERIFY(export_->mapTo(&bar, QPoint()).x() > bar.clearButton()->mapTo(&bar, QPoint()).x());
            break;
        }
        // Back to wide: the same fields, unstretched.
        bar.resize(1000, 300);
        // The width is checked again after the switch because stacking stretched the inputs; a
        // stretch left in place would show here.
        QTRY_COMPARE(bar.currentLayout(), QueryFormBar::Layout::wide);
        QTRY_COMPARE(static_cast<TextInputField *>(first)->lineEdit()->width(), TextInputField::kWidth);
        QVERIFY(bar.divider());
    }

    // The bar is wide but gets no extra actions, so the divider depends on both the layout and
    // there being something to set apart.
    void noDividerWithoutActions()
    {
        QStringList typed;
        QueryFormBar bar(
            twoTextFields(&typed), [] {}, [] {});
        bar.resize(1000, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.currentLayout(), QueryFormBar::Layout::wide);
        QVERIFY(!bar.divider());
        // Searching by name also catches a divider widget that was created or left behind while
        // divider() returns null.
        QVERIFY(!bar.findChild<QFrame *>(u"queryFormBarDivider"_qs));
    }

    void boxFollowsTheTheme()
    {
        QStringList typed;
        QueryFormBar bar(
            twoTextFields(&typed), [] {}, [] {});
        bar.resize(1000, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto *box = qobject_cast<core::RoundedPanel *>(bar.container());
        QVERIFY(box);
        // The light colour is taken before the switch, so the later comparison shows that the
        // existing box changed without the bar being built anew.
        const QColor light = box->fillColor();
        AdminHarness::useTheme(true);
        QTRY_VERIFY(box->fillColor() != light);
        QCOMPARE(box->borderColor(), core::kitScheme(&bar).outlineVariant);
    }

    void searchAndClearCallTheirCallbacks()
    {
        int searches = 0;
        int clears = 0;
        QStringList typed;
        QueryFormBar bar(
            twoTextFields(&typed), [&searches] { ++searches; }, [&clears] { ++clears; });
        bar.resize(1000, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.searchButton()->text(), u"Search"_qs);
        QCOMPARE(bar.clearButton()->text(), u"Clear"_qs);
        QTest::mouseClick(bar.searchButton(), Qt::LeftButton);
        QCOMPARE(searches, 1);
        // Both counters are checked after each press, which catches swapped callbacks as well as
        // missing ones.
        QCOMPARE(clears, 0);
        QTest::mouseClick(bar.clearButton(), Qt::LeftButton);
        QCOMPARE(searches, 1);
        QCOMPARE(clears, 1);
        // Neither press made a field report an edit. The bar only calls the callback; emptying the
        // page's values is left to whoever supplied it.
        QVERIFY(typed.isEmpty());

        // The buttons follow the program's language.
        l10n::LocalizationsScope::instance().setLocale(u"th"_qs);
        QCOMPARE(bar.searchButton()->text(), u"ค้นหา"_qs);
        QCOMPARE(bar.clearButton()->text(), u"ล้าง"_qs);
        // English is put back here because initTestCase() set it only once and later tests compare
        // English texts.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QCOMPARE(bar.searchButton()->text(), u"Search"_qs);
    }

    void textFieldResetAndRebuild()
    {
        QStringList typed;
        std::optional<QString> pageValue;
        // The field starts with an empty optional, meaning no value from the page, and so with no
        // text and no clear button.
        TextInputField field({.label = u"Name"_qs,
                              .value = pageValue,
                              .onChanged = [&typed](const QString &text) { typed.append(text); },
                              .hint = u"name"_qs});
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QCOMPARE(field.labelView()->text(), u"Name："_qs);
        QCOMPARE(field.lineEdit()->width(), TextInputField::kWidth);
        QVERIFY(!field.clearButton()->isVisible());
        field.lineEdit()->setFocus();
        QTest::keyClicks(field.lineEdit(), u"hello"_qs);
        QCOMPARE(typed.last(), u"hello"_qs);
        QVERIFY(field.clearButton()->isVisible());

        // The page rebuilds with what was typed: text, cursor and selection stay.
        field.lineEdit()->setSelection(1, 3);
        // Pages hand back the typed text on every rebuild. Writing it into the line edit again
        // would drop the selection and move the cursor to the end, at 5, in the middle of the
        // user's editing.
        field.setValue(typed.last());
        QCOMPARE(field.text(), u"hello"_qs);
        QCOMPARE(field.lineEdit()->selectedText(), u"ell"_qs);
        QCOMPARE(field.lineEdit()->cursorPosition(), 4);

        // A page reset passes an empty value and clears the text without reporting an edit.
        const qsizetype reported = typed.size();
        field.setValue(QString());
        QCOMPARE(field.text(), QString());
        QCOMPARE(typed.size(), reported);
        QVERIFY(!field.clearButton()->isVisible());

        // A new value after the reset shows.
        field.setValue(u"0912"_qs);
        QCOMPARE(field.text(), u"0912"_qs);
        // The same value again leaves the user's later typing alone.
        QTest::keyClicks(field.lineEdit(), u"3"_qs);
        // The page's value has not changed since the last call, so it is ignored although the
        // shown text is now "09123". A rule that compared only with the shown text would wipe out
        // the typed 3.
        field.setValue(u"0912"_qs);
        QCOMPARE(field.text(), u"09123"_qs);
    }

    void textFieldClearButtonReportsTheEmptyText()
    {
        QStringList typed;
        TextInputField field(
            {.label = u"Name"_qs, .onChanged = [&typed](const QString &text) { typed.append(text); }, .hint = {}});
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::keyClicks(field.lineEdit(), u"ab"_qs);
        QTRY_VERIFY(field.clearButton()->isVisible());
        QCOMPARE(field.clearButton()->toolTip(), u"Clear"_qs);
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(field.text(), QString());
        // One report per keystroke, then an empty one. Unlike setValue() with an empty string, the
        // button is an edit by the user, and the page has to hear of it.
        QCOMPARE(typed, (QStringList{u"a"_qs, u"ab"_qs, QString()}));
        QVERIFY(!field.clearButton()->isVisible());
    }

    void enterSubmitsOnlyWhenGiven_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given") << true;
        QTest::newRow("not given") << false;
    }
    void enterSubmitsOnlyWhenGiven()
    {
        QFETCH(bool, given);
        int submits = 0;
        QStringList typed;
        QueryTextFieldSettings settings{
            .label = u"Name"_qs, .onChanged = [&typed](const QString &text) { typed.append(text); }, .hint = {}};
        // Without this the callback stays an empty std::function, and invoking one throws
        // std::bad_function_call, so Return has to be harmless when nothing was given.
        if (given)
            settings.onSubmitted = [&submits] { ++submits; };
        TextInputField field(settings);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::keyClicks(field.lineEdit(), u"x"_qs);
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(submits, given ? 1 : 0);
        // Return does not count as an edit: the list still holds the single "x" in both rows.
        QCOMPARE(typed, QStringList{u"x"_qs});
    }

    void statusFieldShowsTheHintForAValueOutsideItsOptions()
    {
        QStringList chosen;
        // The initial value is in neither option, so no entry is selected and the hint takes its
        // place. The texts differ from the values so that reporting the wrong one would be seen.
        const QList<std::pair<QString, QString>> options = {{u"PENDING"_qs, u"待處理"_qs}, {u"DONE"_qs, u"已完成"_qs}};
        StatusDropdownField *field = QueryFieldBuilder::buildStatusField<QString>(
            {.label = u"Status"_qs,
             .value = u"全部"_qs,
             .options = options,
             .onChanged = [&chosen](const QString &value) { chosen.append(value); },
             .hint = u"Choose a status"_qs});
        // The field is built without a parent, so the test has to own and delete it.
        std::unique_ptr<QWidget> owner(field);
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(field));
        QCOMPARE(field->comboBox()->width(), StatusDropdownField::kWidth);
        QCOMPARE(field->comboBox()->currentIndex(), -1);
        QCOMPARE(field->comboBox()->placeholderText(), u"Choose a status"_qs);
        QCOMPARE(field->comboBox()->count(), 2);
        // With nothing selected the field's value is an invalid QVariant, which callers can tell
        // apart from a real option.
        QVERIFY(!field->value().isValid());

        // A choice reports the option's value, not its text.
        field->comboBox()->setFocus();
        // From index -1 the first Down selects entry 0, the second entry 1; each step is reported
        // at once.
        QTest::keyClick(field->comboBox(), Qt::Key_Down);
        QCOMPARE(chosen, QStringList{u"PENDING"_qs});
        QTest::keyClick(field->comboBox(), Qt::Key_Down);
        QCOMPARE(chosen, (QStringList{u"PENDING"_qs, u"DONE"_qs}));

        // A rebuild with a known value selects it; an unknown one shows the hint again.
        field->setValue(u"PENDING"_qs);
        QCOMPARE(field->comboBox()->currentText(), u"待處理"_qs);
        field->setValue(u"GONE"_qs);
        QCOMPARE(field->comboBox()->currentIndex(), -1);
        // Still the two keyboard choices: setting a value from the page, known or unknown, is not
        // reported as a choice.
        QCOMPARE(chosen.size(), 2);
    }

    // The values 7 and 9 differ from the indexes 0 and 1, so a field that reported the position
    // would fail. No hint is given, which makes the placeholder fall back to "Select".
    void dropdownFieldReportsTheValueAndShowsSelectWithoutAHint()
    {
        std::vector<qint64> chosen;
        DropdownField *field = QueryFieldBuilder::buildDropdownField<qint64>(
            {.label = u"Store"_qs,
             .value = std::nullopt,
             .items = {{7, u"Seven"_qs}, {9, u"Nine"_qs}},
             .onChanged = [&chosen](const qint64 &value) { chosen.push_back(value); }});
        std::unique_ptr<QWidget> owner(field);
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(field));
        QCOMPARE(field->comboBox()->placeholderText(), u"Select"_qs);
        QCOMPARE(field->comboBox()->currentIndex(), -1);
        field->comboBox()->setFocus();
        QTest::keyClick(field->comboBox(), Qt::Key_Down);
        QTest::keyClick(field->comboBox(), Qt::Key_Down);
        QCOMPARE(chosen, (std::vector<qint64>{7, 9}));
        QCOMPARE(field->value().value<qint64>(), qint64(9));
    }

    // Pages pass their own value types (wire enums among them).
    void statusFieldOverAnEnum()
    {
        std::vector<StubStatus> chosen;
        StatusDropdownField *field = QueryFieldBuilder::buildStatusField<StubStatus>(
            {.label = u"Status"_qs,
             .value = StubStatus::closed,
             .options = {{StubStatus::open, u"處理中"_qs}, {StubStatus::closed, u"已結案"_qs}},
             .onChanged = [&chosen](const StubStatus &value) { chosen.push_back(value); },
             .hint = u"Status"_qs});
        std::unique_ptr<QWidget> owner(field);
        // The initial enum value is matched against the options before the widget is shown, so
        // index 1 is already selected here.
        QCOMPARE(field->comboBox()->currentText(), u"已結案"_qs);
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(field));
        field->comboBox()->setFocus();
        QTest::keyClick(field->comboBox(), Qt::Key_Up);
        QCOMPARE(chosen, std::vector<StubStatus>{StubStatus::open});
        // The built field is not a template and takes a QVariant, so the value is wrapped as the
        // same enum type the options were given in.
        field->setValue(QVariant::fromValue(StubStatus::closed));
        QCOMPARE(field->comboBox()->currentIndex(), 1);
    }

    // Six days with four presets each give 24 rows. Weeks start on Monday, so Sunday 19 May goes
    // back to 13 May, and Saturday 1 June to 27 May in the month before. The 30-day start is today
    // minus 30: from 29 February 2024 that is 30 January.
    void presetsOnFixedDays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDate>("first");
        // The expected starts are written out as dates rather than computed, so the table does not
        // repeat the arithmetic it is meant to check.
        struct Day {
            const char *name;
            QDate today;
            QDate weekStart;
            QDate monthStart;
            QDate thirtyBack;
        };
        const Day days[] = {
            {"wednesday", QDate(2024, 5, 15), QDate(2024, 5, 13), QDate(2024, 5, 1), QDate(2024, 4, 15)},
            {"monday", QDate(2024, 5, 13), QDate(2024, 5, 13), QDate(2024, 5, 1), QDate(2024, 4, 13)},
            {"sunday", QDate(2024, 5, 19), QDate(2024, 5, 13), QDate(2024, 5, 1), QDate(2024, 4, 19)},
            {"first of a month", QDate(2024, 6, 1), QDate(2024, 5, 27), QDate(2024, 6, 1), QDate(2024, 5, 2)},
            {"leap day", QDate(2024, 2, 29), QDate(2024, 2, 26), QDate(2024, 2, 1), QDate(2024, 1, 30)},
            {"last day of a year", QDate(2024, 12, 31), QDate(2024, 12, 30), QDate(2024, 12, 1), QDate(2024, 12, 1)},
        };
        for (const Day &day : days) {
            QTest::addRow("%s today", day.name) << day.today << u"queryPresetToday"_qs << day.today;
            QTest::addRow("%s week", day.name) << day.today << u"queryPresetThisWeek"_qs << day.weekStart;
            QTest::addRow("%s month", day.name) << day.today << u"queryPresetThisMonth"_qs << day.monthStart;
            QTest::addRow("%s 30 days", day.name) << day.today << u"queryPresetLast30Days"_qs << day.thirtyBack;
        }
    }
    void presetsOnFixedDays()
    {
        QFETCH(QDate, today);
        QFETCH(QString, preset);
        QFETCH(QDate, first);
        std::vector<DateCall> calls;
        DateRangePickerField field(
            {.label = u"Created"_qs, .onChanged = [&calls](const QDateTime &start, const QDateTime &end) {
                 calls.push_back({start, end});
             }});
        // The odd time of 14:37:05 shows that the clock supplies only the day: every preset starts
        // at 00:00:00 and ends today at 23:59:59.
        field.setClock([today] { return adminQueryBarAt(today, 14, 37, 5); });
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QCOMPARE(field.button()->text(), u"Select a date range"_qs);
        QVERIFY(pickPreset(field, preset));
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].start, adminQueryBarAt(first, 0, 0, 0));
        QCOMPARE(calls[0].end, adminQueryBarAt(today, 23, 59, 59));
        // QDateTime compares points in time, so equal values could still carry different specs;
        // local time is checked separately.
        QCOMPARE(calls[0].start.timeSpec(), Qt::LocalTime);
    }

    void presetMenuOpensFromTheKeyboardAndADismissChangesNothing()
    {
        int calls = 0;
        DateRangePickerField field(
            {.label = u"Created"_qs, .onChanged = [&calls](const QDateTime &, const QDateTime &) { ++calls; }});
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.button()->setFocus();
        QTest::keyClick(field.button(), Qt::Key_Space);
        // Opening may take a turn of the event loop, so both the menu's existence and its
        // visibility are retried.
        QTRY_VERIFY(field.presetMenu() && field.presetMenu()->isVisible());
        QMenu *menu = field.presetMenu();
        QStringList entries;
        // A separator has no text of its own, so it is recorded as "-" to fix its place before the
        // custom entry.
        for (QAction *action : menu->actions())
            entries.append(action->isSeparator() ? u"-"_qs : action->text());
        QCOMPARE(entries, (QStringList{u"Today"_qs, u"This Week"_qs, u"This Month"_qs, u"Last 30 days"_qs, u"-"_qs,
                                       u"Custom"_qs}));
        QTest::keyClick(menu, Qt::Key_Escape);
        // After Escape the field may have dropped the menu or merely hidden it; both count as
        // closed.
        QTRY_VERIFY(!field.presetMenu() || !field.presetMenu()->isVisible());
        QCOMPARE(calls, 0);
    }

    void customRangeThroughThePicker_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void customRangeThroughThePicker()
    {
        QFETCH(bool, confirmed);
        std::vector<DateCall> calls;
        const QDate today(2024, 5, 15);
        DateRangePickerField field({.label = u"Created"_qs,
                                    .startDate = adminQueryBarAt(QDate(2024, 5, 1), 0, 0, 0),
                                    .endDate = adminQueryBarAt(QDate(2024, 5, 2), 23, 59, 59),
                                    .onChanged = [&calls](const QDateTime &start, const QDateTime &end) {
                                        calls.push_back({start, end});
                                    }});
        auto picker = std::make_shared<ScriptedRangePicker>();
        // In the cancelled row the answer stays empty, which is how a picker says that no range
        // was chosen.
        if (confirmed)
            picker->answer = QueryDateSpan{QDate(2024, 6, 3), QDate(2024, 6, 5)};
        // The test keeps its own pointer to the picker so it can read the recorded arguments after
        // the press.
        field.setPicker(picker);
        field.setClock([today] { return adminQueryBarAt(today, 9, 0, 0); });
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QVERIFY(pickPreset(field, u"queryPresetCustom"_qs));
        QTRY_COMPARE(picker->asked, 1);
        // The limits count from the test's clock: from 15 May 2024 they are 17 May 2019 and 15 May
        // 2025.
        QCOMPARE(picker->earliest, today.addDays(-1825));
        QCOMPARE(picker->latest, today.addDays(365));
        // The range on show is passed as days only, so an end of 2 May 23:59:59 arrives as 2 May.
        QCOMPARE(picker->initial, (std::optional<QueryDateSpan>(QueryDateSpan{QDate(2024, 5, 1), QDate(2024, 5, 2)})));
        if (!confirmed) {
            // Lets pending events run first, so a report that arrives late would still be counted.
            QTest::qWait(0);
            QCOMPARE(calls.size(), size_t(0));
            return;
        }
        QTRY_COMPARE(calls.size(), size_t(1));
        // The picker returns bare days, and the field widens them to the start of the first and
        // the last second of the last.
        QCOMPARE(calls[0].start, adminQueryBarAt(QDate(2024, 6, 3), 0, 0, 0));
        QCOMPARE(calls[0].end, adminQueryBarAt(QDate(2024, 6, 5), 23, 59, 59));
    }

    void calendarPickerChoosesStartAndEnd()
    {
        std::vector<DateCall> calls;
        const QDate today(2024, 5, 15);
        DateRangePickerField field(
            {.label = u"Created"_qs, .onChanged = [&calls](const QDateTime &start, const QDateTime &end) {
                 calls.push_back({start, end});
             }});
        field.setClock([today] { return adminQueryBarAt(today, 9, 0, 0); });
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QVERIFY(pickPreset(field, u"queryPresetCustom"_qs));
        DateRangeDialog *dialog = nullptr;
        // The assignment sits inside the retried condition because the dialog may not exist yet
        // right after the press; each try looks it up anew.
        QTRY_VERIFY((dialog = field.findChild<DateRangeDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->calendar()->minimumDate(), today.addDays(-1825));
        QCOMPARE(dialog->calendar()->maximumDate(), today.addDays(365));
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // The end before the start swaps them; a day outside the span is refused.
        dialog->pressDay(QDate(2024, 6, 5));
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // 1 January 2030 lies beyond the maximum of 15 May 2025. The refused press must not
        // discard the first one, as 5 June is still needed as an end of the range.
        dialog->pressDay(QDate(2030, 1, 1));
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // The second accepted day completes the span and enables the button; 5 June then 3 June is
        // reported as 3 June to 5 June.
        dialog->pressDay(QDate(2024, 6, 3));
        QVERIFY(dialog->confirmButton()->isEnabled());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].start, adminQueryBarAt(QDate(2024, 6, 3), 0, 0, 0));
        QCOMPARE(calls[0].end, adminQueryBarAt(QDate(2024, 6, 5), 23, 59, 59));

        // Cancelling the calendar changes nothing.
        QVERIFY(pickPreset(field, u"queryPresetCustom"_qs));
        QTRY_VERIFY((dialog = field.findChild<DateRangeDialog *>()) && dialog->isVisible());
        // A full range is chosen before cancelling, so it is the cancel button, not an incomplete
        // choice, that prevents the report.
        dialog->pressDay(QDate(2024, 6, 10));
        dialog->pressDay(QDate(2024, 6, 12));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // findChild() also finds hidden children, so this waits until the dialog is no longer a
        // child of the field, not just closed.
        QTRY_VERIFY(!field.findChild<DateRangeDialog *>());
        QCOMPARE(calls.size(), size_t(1));
    }

    void rendersTheCalendarPicker_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersTheCalendarPicker()
    {
        QFETCH(bool, dark);
        // The theme is set before the dialog is built, so its first painting already uses it.
        AdminHarness::useTheme(dark);
        DateRangeDialog dialog(QDate(2020, 1, 1), QDate(2025, 12, 31),
                               QueryDateSpan{QDate(2024, 6, 3), QDate(2024, 6, 5)}, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.span(), (std::optional<QueryDateSpan>(QueryDateSpan{QDate(2024, 6, 3), QDate(2024, 6, 5)})));
        // An initial span counts as a finished choice, so it can be confirmed without pressing a
        // day.
        QVERIFY(dialog.confirmButton()->isEnabled());
        QVERIFY(AdminHarness::render(&dialog, u"admin_query_calendar_%1"_qs.arg(dark ? u"dark"_qs : u"light"_qs)));
    }

    void datePatternIsFixedAtCreation()
    {
        const QDateTime start = adminQueryBarAt(QDate(2024, 6, 3), 0, 0, 0);
        const QDateTime end = adminQueryBarAt(QDate(2024, 6, 5), 23, 59, 59);
        DateRangePickerField plain({.label = u"Created"_qs, .startDate = start, .endDate = end});
        // With no pattern given, both ends are shown with date and time down to the second.
        QCOMPARE(plain.button()->text(), u"2024-06-03 00:00:00 ~ 2024-06-05 23:59:59"_qs);

        DateRangePickerField field(
            {.label = u"Created"_qs, .hintText = u"Any time"_qs, .dateFormat = u"yyyy/MM/dd"_qs});
        QCOMPARE(field.button()->text(), u"Any time"_qs);
        // The rebuild brings new dates along with another pattern. The dates are taken over, but
        // the pattern from creation stays, so the text reads 2024/06/03 and not 03.06.2024.
        field.rebuild({.label = u"Created"_qs, .startDate = start, .endDate = end, .dateFormat = u"dd.MM.yyyy"_qs});
        QCOMPARE(field.dateFormat(), u"yyyy/MM/dd"_qs);
        QCOMPARE(field.button()->text(), u"2024/06/03 ~ 2024/06/05"_qs);
        // One end alone shows the hint.
        field.rebuild({.label = u"Created"_qs, .startDate = start, .hintText = u"Any time"_qs});
        QCOMPARE(field.button()->text(), u"Any time"_qs);
    }

    void rendersTheBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("stackOnNarrow");
        // Two widths and two themes make four stacking rows; the fifth, below, covers the
        // scrolling layout in light only.
        for (const int width : {1280, 560}) {
            for (const bool dark : {false, true}) {
                QTest::addRow("%d %s", width, dark ? "dark" : "light") << width << dark << true;
            }
        }
        QTest::newRow("560 light scrolling") << 560 << false << false;
    }
    void rendersTheBar()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(bool, stackOnNarrow);
        AdminHarness::useTheme(dark);
        QWidget window;
        window.resize(width, 420);
        auto *column = new QVBoxLayout(&window);
        QList<QWidget *> fields;
        fields << QueryFieldBuilder::buildTextField({.label = u"Order number"_qs,
                                                     .value = u"PO-1024"_qs,
                                                     .onChanged = [](const QString &) {},
                                                     .hint = u"Order number"_qs});
        fields << QueryFieldBuilder::buildStatusField<QString>(
            {.label = u"Status"_qs,
             .value = u"PENDING"_qs,
             .options = {{u"PENDING"_qs, u"待處理"_qs}, {u"DONE"_qs, u"已完成"_qs}},
             .onChanged = [](const QString &) {},
             .hint = u"Status"_qs});
        // No value is given, so this drop-down is rendered with its placeholder, beside fields
        // that have theirs filled in.
        fields << QueryFieldBuilder::buildDropdownField<int>(
            {.label = u"Store"_qs, .items = {{1, u"Porlu Select"_qs}}, .onChanged = [](const int &) {}});
        fields << QueryFieldBuilder::buildDateRangeField({.label = u"Created"_qs,
                                                          .startDate = adminQueryBarAt(QDate(2024, 5, 1), 0, 0, 0),
                                                          .endDate = adminQueryBarAt(QDate(2024, 5, 15), 23, 59, 59)});
        auto *bar = new QueryFormBar(
            fields, [] {}, [] {}, {core::makeOutlinedButton(u"Export"_qs, &window)}, stackOnNarrow, &window);
        column->addWidget(bar);
        column->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The column's margins may leave the bar narrower than the window, but 1280 and 560 are
        // far enough from the limit for the expected layout to hold.
        QTRY_COMPARE(bar->currentLayout(),
                     width > QueryFormBar::kNarrowWidth
                         ? QueryFormBar::Layout::wide
                         : (stackOnNarrow ? QueryFormBar::Layout::stacked : QueryFormBar::Layout::scrolling));
        // Asserted by name, because a rendering that merely succeeds would not show that the icon
        // is absent.
        QVERIFY(core::kitIconExists(u"date_range"_qs));
        // Width, theme and the suffix make the name differ for each row; without the suffix both
        // light rows at 560 would share one.
        QVERIFY(AdminHarness::render(&window, u"admin_query_bar_%1_%2%3"_qs.arg(width)
                                                  .arg(dark ? u"dark"_qs : u"light"_qs)
                                                  .arg(stackOnNarrow ? QString() : u"_scrolling"_qs)));
    }
};

// Creates the application object the widgets need before any test runs, then runs the slots of the
// class.
QTEST_MAIN(AdminQueryBarTest)
#include "tst_admin_query_bar.moc"
