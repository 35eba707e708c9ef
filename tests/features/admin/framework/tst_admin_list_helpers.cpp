// The admin list pages' shared helpers: the numeric reader, the number and date texts, client-side sorting,
// the timed statistic cache and the load helper's loading flag.
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_date_text.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "core/async/completer.h"
#include "core/utils/date_time_formatter.h"
#include "porlu/api/api_exception.h"

#include "coro_test.h"

#include <QTest>
#include <QTimeZone>
#include <QWidget>

using namespace porlu;
using namespace porlu::features::admin;

namespace {

// The defaulted comparison covers both value and id, so comparing two lists of rows also catches
// rows that have swapped places while showing the same text.
struct HelperRow {
    QString value;
    int id = 0;
    friend bool operator==(const HelperRow &, const HelperRow &) = default;
};

// Stands in for a page's field reader: the sort helper passes a key and a row and gets back the
// text to compare. Any key other than "value" yields the id written as a number.
QString helperField(const QString &field, const HelperRow &row)
{
    return field == u"value"_qs ? row.value : QString::number(row.id);
}

// Plays the part of a page's load coroutine. It takes raw pointers, so the completer and the
// applied list must outlive the coroutine. The load object may be destroyed while the coroutine is
// suspended, because the body does not use it again after the await.
QCoro::Task<> loadThrough(AdminListLoad *load, core::Completer<int> *completer, QList<int> *applied)
{
    // The ticket is a named local so that it stays in the coroutine frame across the await; an
    // unnamed temporary would be gone at the end of this statement.
    const AdminListLoad::Ticket ticket = load->begin();
    // The reply tests false when the answer is no longer wanted, either because a newer load has
    // begun or because the load object is gone. Such an answer is then not appended.
    auto reply = co_await load->await(completer->value());
    if (reply)
        applied->append(*reply);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data runs once
// per row of that table, fetching the columns by name. Most state is local to a slot; the
// formatter's time zone is static and is reset by the slot that sets it.
class AdminListHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows with read set to false leave integer false and value empty as fillers, since the test
    // returns before it looks at them.
    void readsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << u"42"_qs << false << true << true << u"42"_qs;
        QTest::newRow("blanks and sign") << u"  +7 "_qs << false << true << true << u"7"_qs;
        QTest::newRow("negative") << u"-12"_qs << false << true << true << u"-12"_qs;
        // A leading zero does not change the base: read as octal, 010 would be 8, while the
        // expected value is 10.
        QTest::newRow("no octal") << u"010"_qs << false << true << true << u"10"_qs;
        QTest::newRow("decimal") << u"1.005"_qs << false << true << false << u"1.005"_qs;
        QTest::newRow("negative decimal") << u"-0.5"_qs << false << true << false << u"-0.5"_qs;
        QTest::newRow("largest 64-bit") << u"9223372036854775807"_qs << false << true << true
                                        << u"9223372036854775807"_qs;
        QTest::newRow("smallest 64-bit") << u"-9223372036854775808"_qs << false << true << true
                                         << u"-9223372036854775808"_qs;
        // One above the largest qint64. The text is still accepted with all its digits, but only
        // as a decimal, so nothing wraps round or gets rounded.
        QTest::newRow("beyond 64 bits is a decimal")
            << u"9223372036854775808"_qs << false << true << false << u"9223372036854775808"_qs;
        QTest::newRow("NaN") << u"NaN"_qs << false << false << false << QString();
        QTest::newRow("nan") << u"nan"_qs << false << false << false << QString();
        QTest::newRow("inf") << u"inf"_qs << false << false << false << QString();
        QTest::newRow("Infinity") << u"-Infinity"_qs << false << false << false << QString();
        QTest::newRow("exponent") << u"1e5"_qs << false << false << false << QString();
        QTest::newRow("hex refused") << u"0x1F"_qs << false << false << false << QString();
        // 1F is 1 * 16 + 15 = 31. The same text is refused in the row above, so only the rule
        // passed by the caller decides.
        QTest::newRow("hex allowed") << u"0x1F"_qs << true << true << true << u"31"_qs;
        // The sign stands before the prefix, and both the X and the digits may be in either case.
        QTest::newRow("negative hex allowed") << u"-0X1f"_qs << true << true << true << u"-31"_qs;
        QTest::newRow("empty") << u"  "_qs << false << false << false << QString();
        QTest::newRow("text") << u"abc"_qs << false << false << false << QString();
    }
    void readsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QFETCH(bool, read);
        QFETCH(bool, integer);
        QFETCH(QString, value);
        const std::optional<AdminNumber> number =
            readAdminNumber(text, hex ? AdminHexRule::allow : AdminHexRule::refuse);
        // This check has to come first: QCOMPARE leaves the function on a mismatch, so the
        // dereferences below are reached only when a number is present.
        QCOMPARE(number.has_value(), read);
        if (!read)
            return;
        QCOMPARE(number->isInteger(), integer);
        // The decimal is filled for integers too, and its text is normalised: "  +7 " comes back
        // as "7" and "010" as "10".
        QCOMPARE(number->decimal.toString(), value);
        if (integer)
            QCOMPARE(QString::number(*number->integer), value);
    }

    // Each row gives one value in four forms: exactly two places, no places, grouped with commas
    // and at most two places without trailing zeros, and all digits with at least one decimal
    // place.
    void writesNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("withPoint");
        // Ties go away from zero: 2.5 gives 3 where rounding half to even would give 2, and the
        // next row gives -3 for -2.5.
        QTest::newRow("half up") << u"2.5"_qs << u"2.50"_qs << u"3"_qs << u"2.5"_qs << u"2.5"_qs;
        QTest::newRow("half away from zero") << u"-2.5"_qs << u"-2.50"_qs << u"-3"_qs << u"-2.5"_qs << u"-2.5"_qs;
        // The double nearest to 1.005 lies slightly below it and would round to 1.00. Rounding the
        // decimal digits sees a true tie and gives 1.01.
        QTest::newRow("1.005") << u"1.005"_qs << u"1.01"_qs << u"1"_qs << u"1.01"_qs << u"1.005"_qs;
        QTest::newRow("-1.005") << u"-1.005"_qs << u"-1.01"_qs << u"-1"_qs << u"-1.01"_qs << u"-1.005"_qs;
        QTest::newRow("large") << u"1234567.891"_qs << u"1234567.89"_qs << u"1234568"_qs << u"1,234,567.89"_qs
                               << u"1234567.891"_qs;
        QTest::newRow("integer") << u"100"_qs << u"100.00"_qs << u"100"_qs << u"100"_qs << u"100.0"_qs;
        QTest::newRow("tenth") << u"0.1"_qs << u"0.10"_qs << u"0"_qs << u"0.1"_qs << u"0.1"_qs;
        // A negative value that rounds to zero loses its minus sign, so no "-0.00" appears. The
        // unrounded form keeps both the sign and the digits.
        QTest::newRow("tiny negative") << u"-0.001"_qs << u"0.00"_qs << u"0"_qs << u"0"_qs << u"-0.001"_qs;
        // Rounding carries through every nine, and grouping follows the rounding: 999.995 has no
        // thousands group, but its rounded form 1000 is written "1,000".
        QTest::newRow("nines carry") << u"999.995"_qs << u"1000.00"_qs << u"1000"_qs << u"1,000"_qs << u"999.995"_qs;
    }
    void writesNumbers()
    {
        QFETCH(QString, value);
        // The parse result is dereferenced without a check, so every value in the table must be a
        // valid decimal.
        const core::DecimalAmount amount = *core::DecimalAmount::parse(value);
        // QTEST compares against the named column of the current row, which is why only the input
        // value is fetched.
        QTEST(AdminNumberText::fixed(amount, 2), "two");
        QTEST(AdminNumberText::fixed(amount, 0), "none");
        QTEST(AdminNumberText::grouped(amount), "grouped");
        QTEST(AdminNumberText::withPoint(amount), "withPoint");
    }

    void numberTextsWorkOnTheWireDigits()
    {
        // The wire's 0.1 + 0.2 is computed on its digits, not on the binary sum 0.30000000000000004.
        const core::DecimalAmount sum =
            core::DecimalAmount::from(api::Number(0.1)) + core::DecimalAmount::from(api::Number(0.2));
        QCOMPARE(AdminNumberText::withPoint(sum), u"0.3"_qs);
        QCOMPARE(AdminNumberText::fixed(api::Number(1.005), 2), u"1.01"_qs);
        QCOMPARE(AdminNumberText::withPoint(api::Number(qint64(100))), u"100.0"_qs);
        QCOMPARE(AdminNumberText::grouped(api::Number(qint64(-1234567))), u"-1,234,567"_qs);
        // NaN has no digits to round, so it is written as a word instead of going through the
        // decimal path.
        QCOMPARE(AdminNumberText::fixed(api::Number(std::numeric_limits<double>::quiet_NaN()), 2), u"NaN"_qs);
    }

    void formatsDates()
    {
        // A fixed offset of eight hours makes the expected text independent of the machine's zone.
        // 16:07:09 UTC becomes 00:07 on the following day, and the seconds are not shown.
        core::DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        QCOMPARE(adminFormatDate(std::nullopt), u"N/A"_qs);
        const api::WireDateTime utc = *api::WireDateTime::parse(u"2024-03-05T16:07:09Z");
        QCOMPARE(adminFormatDate(utc), u"2024-03-06 00:07"_qs);
        // A default-built QTimeZone is invalid; passing it takes the fixed offset away again,
        // since the setting is static and would otherwise carry over into later tests.
        core::DateTimeFormatter::setTimeZone(QTimeZone());
    }

    void sortsTexts_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("numbers") << QStringList{u"10"_qs, u"9"_qs, u"100"_qs} << true
                                 << QStringList{u"9"_qs, u"10"_qs, u"100"_qs};
        QTest::newRow("numbers descending")
            << QStringList{u"10"_qs, u"9"_qs, u"100"_qs} << false << QStringList{u"100"_qs, u"10"_qs, u"9"_qs};
        // As text "010" would come before "9"; as numbers 10 follows 9. The original spelling
        // survives in the result.
        QTest::newRow("leading zero is ten")
            << QStringList{u"010"_qs, u"9"_qs} << true << QStringList{u"9"_qs, u"010"_qs};
        QTest::newRow("decimals") << QStringList{u"1.5"_qs, u"-2"_qs, u"1.25"_qs} << true
                                  << QStringList{u"-2"_qs, u"1.25"_qs, u"1.5"_qs};
        // Numbers one double cannot tell apart still sort by their exact values.
        QTest::newRow("integers beyond a double's precision")
            << QStringList{u"9007199254740993"_qs, u"9007199254740992"_qs} << true
            << QStringList{u"9007199254740992"_qs, u"9007199254740993"_qs};
        // 0.3 and 0.30000000000000001 parse to the same double, so a comparison through doubles
        // would call them equal and leave them in input order.
        QTest::newRow("decimals beyond a double's precision")
            << QStringList{u"0.30000000000000001"_qs, u"0.3"_qs, u"-0.30000000000000001"_qs} << true
            << QStringList{u"-0.30000000000000001"_qs, u"0.3"_qs, u"0.30000000000000001"_qs};
        QTest::newRow("dates") << QStringList{u"2024-01-02"_qs, u"2023-12-31"_qs} << true
                               << QStringList{u"2023-12-31"_qs, u"2024-01-02"_qs};
        QTest::newRow("date-times") << QStringList{u"2024-01-02T10:00:00Z"_qs, u"2024-01-02T09:00:00Z"_qs} << true
                                    << QStringList{u"2024-01-02T09:00:00Z"_qs, u"2024-01-02T10:00:00Z"_qs};
        // Plain texts compare by character code without regard to language: B is 66, a is 97 and b
        // is 98.
        QTest::newRow("texts") << QStringList{u"b"_qs, u"B"_qs, u"a"_qs} << true
                               << QStringList{u"B"_qs, u"a"_qs, u"b"_qs};
        // When only one side is a number, both are compared as texts: the code of "1" is 49 and
        // that of "a" is 97.
        QTest::newRow("mixed by codes") << QStringList{u"abc"_qs, u"10"_qs} << true << QStringList{u"10"_qs, u"abc"_qs};
        // Taken as a floating-point NaN, this would compare false against everything and break the
        // strict ordering a sort relies on. As a text it simply follows "5".
        QTest::newRow("nan is a text") << QStringList{u"nan"_qs, u"5"_qs} << true << QStringList{u"5"_qs, u"nan"_qs};
        // All three equal one, so a stable sort leaves them alone even when descending. Sorting
        // ascending and reversing the result would turn them round.
        QTest::newRow("equal keep order")
            << QStringList{u"1.0"_qs, u"1"_qs, u"1.00"_qs} << false << QStringList{u"1.0"_qs, u"1"_qs, u"1.00"_qs};
    }
    void sortsTexts()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, ascending);
        QFETCH(QStringList, sorted);
        AdminPageState state;
        state.updateSort(ascending, 1);
        QList<HelperRow> rows;
        for (int at = 0; at < values.size(); ++at)
            rows.append(HelperRow{values[at], at});
        // Kept to show afterwards that sorting returns a new list and leaves the caller's rows in
        // their first order.
        const QList<HelperRow> before = rows;
        // Pairs a column position with the key handed to the field reader. The state sorts by
        // column 1, so the texts are compared and not the ids.
        const SortHelper::ColumnFields fields{{0, u"id"_qs}, {1, u"value"_qs}};
        const QList<HelperRow> result = SortHelper::sortData(fields, rows, &helperField, state);
        QStringList shown;
        for (const HelperRow &row : result)
            shown.append(row.value);
        QCOMPARE(shown, sorted);
        QCOMPARE(rows, before);
    }

    void sortBeyondTheMapKeepsTheOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("beyond the map") << 2;
        QTest::newRow("a position without a key") << 1;
    }
    void sortBeyondTheMapKeepsTheOrder()
    {
        QFETCH(int, column);
        AdminPageState state;
        state.updateSort(true, column);
        // The rows are out of order by value and by id alike, so a sort by either key would show
        // up as a change.
        const QList<HelperRow> rows{{u"c"_qs, 3}, {u"a"_qs, 1}, {u"b"_qs, 2}};
        // Two entries, the second not at position 1: position 1 has no key, position 2 is beyond the map.
        const SortHelper::ColumnFields fields{{0, u"value"_qs}, {5, u"id"_qs}};
        QCOMPARE(SortHelper::sortData(fields, rows, &helperField, state), rows);
    }

    // The new sort must already be in the state when the callback runs, because a page's callback
    // may read it to rebuild its rows.
    void updateSortStoresThenCallsBack()
    {
        AdminPageState state;
        int notified = 0;
        connect(&state, &AdminPageState::changed, this, [&notified] { ++notified; });
        int calls = 0;
        SortHelper::updateSort(
            false, 3,
            [&] {
                // QCOMPARE and QVERIFY return only from this lambda on a mismatch, but the failure
                // is still recorded for the running test.
                ++calls;
                QCOMPARE(state.sortColumnIndex(), 3);
                QVERIFY(!state.sortAscending());
            },
            state);
        // Checked right after the call with no event loop in between, so the callback has to run
        // synchronously. Direction and column both change, yet one changed signal covers them.
        QCOMPARE(calls, 1);
        QCOMPARE(notified, 1);
    }

    void statCacheKeepsSixtySeconds()
    {
        // The cache asks the lambda for the time, and the lambda reads this variable by reference,
        // so moving it forward ages the entries without any waiting.
        QDateTime now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
        TimedStatCache cache([&now] { return now; });
        QVERIFY(!cache.count(u"pending"_qs));
        cache.store({{u"pending"_qs, 4}, {u"done"_qs, 9}});
        QCOMPARE(cache.count(u"pending"_qs), std::optional<qint64>(4));
        // One millisecond short of the limit the counts are still served; one more, further down,
        // makes the age equal to kKeepMs and they expire. The limit itself is therefore outside
        // the window.
        now = now.addMSecs(TimedStatCache::kKeepMs - 1);
        QCOMPARE(cache.count(u"done"_qs), std::optional<qint64>(9));
        // An unknown key gives no value even while the cache is fresh, which keeps it distinct
        // from a stored count of zero.
        QVERIFY(!cache.count(u"other"_qs));
        now = now.addMSecs(1);
        QVERIFY(!cache.count(u"done"_qs));
        QVERIFY(!cache.isFresh());
        cache.store({{u"done"_qs, 1}});
        QVERIFY(cache.isFresh());
        cache.clear(); // a completed load
        QVERIFY(!cache.count(u"done"_qs));
        cache.store({{u"done"_qs, 1}});
        // The stored time now lies five seconds ahead, a negative age. Checking only that the age
        // is below the limit would accept it and keep the counts too long.
        now = now.addSecs(-5); // a clock set back
        QVERIFY(!cache.isFresh());
    }

    // The text is the page's prefix followed by the server's words. Without usable words the
    // prefix loses its trailing colon and blank, and with no prefix either a general text takes
    // over.
    void aFailureReadsAsThePagesTextAndTheServersWords_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the server's message")
            << u"載入失敗: "_qs << 404 << u"{\"code\":\"NOT_FOUND\",\"message\":\"no such range\"}"_qs << false
            << u"載入失敗: no such range"_qs;
        // When a body carries both, details wins over message.
        QTest::newRow("its details first")
            << u"載入失敗: "_qs << 400 << u"{\"message\":\"bad\",\"details\":\"rate too high\"}"_qs << false
            << u"載入失敗: rate too high"_qs;
        QTest::newRow("a body that is no JSON")
            << u"載入失敗: "_qs << 502 << u"<html>Bad gateway</html>"_qs << false << u"載入失敗"_qs;
        QTest::newRow("no network") << u"載入失敗: "_qs << 0 << QString() << true << u"載入失敗"_qs;
        QTest::newRow("a page without its own text") << QString() << 500 << QString() << false << u"操作失敗"_qs;
        QTest::newRow("the server's words alone")
            << QString() << 500 << u"{\"message\":\"down\"}"_qs << false << u"down"_qs;
    }

    void aFailureReadsAsThePagesTextAndTheServersWords()
    {
        QFETCH(QString, prefix);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, unreachable);
        QFETCH(QString, shown);
        std::exception_ptr failure;
        // Builds a nested failure with status 0, an inner exception and a stack text, so that
        // there is internal wording that could leak into the result.
        if (unreachable) {
            const api::ApiException inner(0, u"Connection refused"_qs);
            failure = std::make_exception_ptr(api::ApiException::withInner(
                0, u"Socket operation failed"_qs, std::make_exception_ptr(inner), u"#0      /lib/x.so(+0x1)\n"_qs));
        } else {
            failure = std::make_exception_ptr(api::ApiException(status, body));
        }
        const QString text = adminFailureText(prefix, failure);
        QCOMPARE(text, shown);
        // Holds for every row: no exception type name, no raw JSON and no stack frame may reach
        // the user.
        QVERIFY(!text.contains(u"Exception"_qs) && !text.contains(u"{\""_qs) && !text.contains(u"#0"_qs));
    }

    void onlyTheNewestLoadAppliesAndClearsTheFlag()
    {
        auto state = std::make_shared<AdminPageState>();
        QWidget page;
        // Held by a unique_ptr so that the test can destroy it in the middle of a load, while the
        // shared state lives on as it would for a following page.
        auto load = std::make_unique<AdminListLoad>(&page, state, u"載入失敗: "_qs);
        core::Completer<int> first;
        core::Completer<int> second;
        QList<int> applied;
        // The coroutine runs up to its first suspension inside launch, so the flag is already up
        // on the next line.
        load->launch(loadThrough(load.get(), &first, &applied), u"first"_qs);
        QVERIFY(state->isLoading());
        load->launch(loadThrough(load.get(), &second, &applied), u"second"_qs);
        second.complete(2);
        QTRY_COMPARE(applied, QList<int>{2});
        QVERIFY(!state->isLoading());
        // The older answer arrives last: dropped, and the flag stays as the newest left it.
        first.complete(1);
        // Nothing is expected to change, so there is no condition to wait for; pending events are
        // run once to give a wrongly applied answer its chance to appear.
        QCoreApplication::processEvents();
        QCOMPARE(applied, QList<int>{2});
        QVERIFY(!state->isLoading());

        // A page closed mid-load leaves the flag cleared, and a late answer changes nothing.
        core::Completer<int> third;
        load->launch(loadThrough(load.get(), &third, &applied), u"third"_qs);
        QVERIFY(state->isLoading());
        // Destroying the load with an answer outstanding must lower the flag itself, because the
        // suspended coroutine has not finished.
        load.reset();
        QVERIFY(!state->isLoading());
        // Raised by hand so that the late third answer has something to spoil: were the old load
        // still to clear the flag on finishing, the last check would fail.
        state->setLoading(true); // the next page's load
        third.complete(3);
        QCoreApplication::processEvents();
        QCOMPARE(applied, QList<int>{2});
        QVERIFY(state->isLoading());
    }
};

// With Qt Widgets in the build this main creates a QApplication, which the QWidget in the load
// test needs. The moc include below is required because a Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(AdminListHelpersTest)
#include "tst_admin_list_helpers.moc"
