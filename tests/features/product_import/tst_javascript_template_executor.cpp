// Templates' JavaScript in the real QuickJS engine: what the function text keeps, how the result is read, the
// size limit, the sandbox's missing doors, and scripts that do not come back: an endless loop and a runaway
// regular expression are stopped at the deadline with their process, while the next entry converts in a clean
// runtime and the UI loop keeps ticking.
#include "features/product_import/domain/javascript_template_executor.h"
#include "features/product_import/domain/template_executor.h"
#include "features/product_import/services/js_engine.h"

#include "localizations_scope.h"
#include "porlu/api/json.h"

#include "coro_test.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cerrno>

#include <signal.h>

using namespace porlu::features::product_import;
using namespace std::chrono_literals;
using porlu::api::Json;
using porlu::api::ProductCreateParam;

namespace {

// Runs one entry through the executor and waits for the outcome. A script error comes back inside
// the outcome, so callers check ok() or failed() before they read the value.
porlu::test::TaskOutcome<ProductCreateParam> convertWith(const QString &code, const Json &entry = Json::object(),
                                                         const Json &parameters = Json::object(), int timeoutMs = 15000)
{
    return porlu::test::runTask(JavaScriptTemplateExecutor::execute(code, entry, parameters, porlu::l10n::catalogue()),
                                timeoutMs);
}

// Returns whatever the run's parameters hand it, so one function text serves every reader row.
const QString kEcho = u"function convert(sourceData, params) { return params.result; }"_qs;

// Builds the start of the message for an error thrown by the script. Callers compare with
// startsWith(), so they can pass just the kind of error, such as "SyntaxError", and leave the
// engine's further wording open.
QString executionError(const QString &text)
{
    return u"Exception: "_qs + porlu::l10n::catalogue().jsTemplateExecutionError(text);
}

} // namespace

// The tests share the one engine that JavaScriptTemplateExecutor::engine() returns, so limits set
// by one test would apply to the next if they were not put back.
class JavaScriptTemplateExecutorTest : public QObject
{
    Q_OBJECT

    JsEngineLimits m_defaults;

private Q_SLOTS:
    // The limits are read once, before any test has changed them.
    void initTestCase() { m_defaults = JavaScriptTemplateExecutor::engine().limits(); }
    // This runs after every row, also when a check has ended the test function early, so a
    // shortened deadline or a small memory limit does not leak into later rows.
    void cleanup() { JavaScriptTemplateExecutor::engine().setLimits(m_defaults); }

    void keepsWhatFollowsConvert_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        // The kept text starts at convert, so a call to a helper defined earlier ends in a
        // ReferenceError when the function runs.
        QTest::newRow("a helper above convert is dropped")
            << u"function aboveHelper() { return 'up'; }\nfunction convert(s) { return { title: aboveHelper() }; }"_qs
            << QString() << executionError(u"ReferenceError: 'aboveHelper' is not defined"_qs);
        // The text after convert is kept along with it. The entry's name is "Tea", and the helper
        // adds the exclamation mark.
        QTest::newRow("a helper below convert works")
            << u"// notes\nfunction convert(s) { return { title: belowHelper(s.name) }; }\n"
               "function belowHelper(n) { return n + '!'; }"_qs
            << u"Tea!"_qs << QString();
        // The brace in quotes closes the function text, which leaves the string literal open, and
        // the script fails to parse.
        QTest::newRow("a brace inside a string ends the function")
            << u"function convert(s) { var brace = \"}\"; return { title: 'x' }; }"_qs << QString()
            << executionError(u"SyntaxError"_qs);
        // An async function returns a promise, not the record. The promise has no title or other
        // field to read, so the conversion succeeds with default values.
        QTest::newRow("an async convert gives every default")
            << u"async function convert(s) { return { title: s.name }; }"_qs << QString() << QString();
        // The parts of the title come from the helpers in turn: Tea with its tags and spaces
        // removed, HOME for the category text, FOOD from the enum, Acme as the brand and u as the
        // image address.
        QTest::newRow("the helpers")
            << u"function convert(s) { return { title: _helpers.cleanHtml('<b> Tea </b>') "
               "+ _helpers.mapCategory('Home goods') + ProductCategoryEnum.FOOD "
               "+ _helpers.extractBrand('Acme tea') + _helpers.selectImage([{url: 'u'}]) }; }"_qs
            << u"TeaHOMEFOODAcmeu"_qs << QString();
        QTest::newRow("console is not there") << u"function convert(s) { console.log(s); return {}; }"_qs << QString()
                                              << executionError(u"ReferenceError: 'console' is not defined"_qs);
    }
    void keepsWhatFollowsConvert()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, error);
        const auto outcome = convertWith(code, Json{{"name", "Tea"}});
        QVERIFY(outcome.finished);
        if (!error.isEmpty()) {
            QVERIFY(outcome.failed());
            QVERIFY2(outcome.errorText().startsWith(error), qPrintable(outcome.errorText()));
            // A failed outcome has no value to look at, so the error rows end here.
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->title, title);
        // Rows that expect an empty title also stand for a record made of defaults only, so the
        // other default values are checked with them.
        if (title.isEmpty()) {
            QCOMPARE(outcome.value->price.toDouble(), 0.0);
            QCOMPARE(outcome.value->stock, 100);
            QCOMPARE(outcome.value->category.wireText(), u"OTHER"_qs);
            QCOMPARE(outcome.value->currency.wireText(), u"USDT"_qs);
        }
    }

    // Each row gives the object that convert returns, the field to read from the finished record,
    // and that field's value as JSON. Some names differ between the two sides:
    // supportedServiceTypes becomes pickupServiceTypes, and serviceTypeFees becomes
    // pickupServiceTypeFees.
    void readsTheResult_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // A currency must match in exact case. "usd" is not recognised and falls back to USDT,
        // while a category is matched in any case.
        QTest::newRow("currency of exact case") << u"{\"currency\":\"usd\"}"_qs << u"currency"_qs << u"\"USDT\""_qs;
        QTest::newRow("currency") << u"{\"currency\":\"JPY\"}"_qs << u"currency"_qs << u"\"JPY\""_qs;
        QTest::newRow("category of any case")
            << u"{\"category\":\"electronics\"}"_qs << u"category"_qs << u"\"ELECTRONICS\""_qs;
        // A text must be a whole number to count as stock, so "12.5" gives the default 100. A real
        // number is cut toward zero instead, and 12.9 gives 12.
        QTest::newRow("stock as a real text") << u"{\"stock\":\"12.5\"}"_qs << u"stock"_qs << u"100"_qs;
        QTest::newRow("stock as a real") << u"{\"stock\":12.9}"_qs << u"stock"_qs << u"12"_qs;
        // Spaces around the text are dropped and a sign may stand before the 0x prefix: 1F is 31,
        // so the result is -31.
        QTest::newRow("stock in hexadecimal") << u"{\"stock\":\" -0x1F \"}"_qs << u"stock"_qs << u"-31"_qs;
        // A leading zero does not mean octal: "017" is 17 and not 15.
        QTest::newRow("stock with leading zeros") << u"{\"stock\":\"017\"}"_qs << u"stock"_qs << u"17"_qs;
        // 1e30 does not fit an integer, and the default is used rather than the nearest possible
        // value.
        QTest::newRow("stock beyond range") << u"{\"stock\":1e30}"_qs << u"stock"_qs << u"100"_qs;
        QTest::newRow("minStock by default") << u"{}"_qs << u"minStock"_qs << u"10"_qs;
        QTest::newRow("a price text") << u"{\"price\":\" 1.5e2 \"}"_qs << u"price"_qs << u"150.0"_qs;
        // Infinity and NaN could be read as numbers from text, but neither is a price, so both
        // give 0.
        QTest::newRow("a price that is not finite") << u"{\"price\":\"Infinity\"}"_qs << u"price"_qs << u"0.0"_qs;
        QTest::newRow("a price that is NaN") << u"{\"price\":\"NaN\"}"_qs << u"price"_qs << u"0.0"_qs;
        // Flag texts are trimmed and compared without regard to case. A number other than 0 also
        // counts as true, but a word outside the accepted ones, such as "enabled", is false.
        QTest::newRow("a flag Yes") << u"{\"allowNegativeStock\":\" Yes\"}"_qs << u"allowNegativeStock"_qs
                                    << u"true"_qs;
        QTest::newRow("a flag 2") << u"{\"allowNegativeStock\":2}"_qs << u"allowNegativeStock"_qs << u"true"_qs;
        QTest::newRow("a flag enabled") << u"{\"allowNegativeStock\":\"enabled\"}"_qs << u"allowNegativeStock"_qs
                                        << u"false"_qs;
        // "DRONE" is unknown and 1 is not a text, so both are dropped. With nothing left, the
        // default list is used and not an empty one.
        QTest::newRow("unknown service types")
            << u"{\"supportedServiceTypes\":[\"DRONE\",1]}"_qs << u"pickupServiceTypes"_qs << u"[\"SEVEN_ELEVEN\"]"_qs;
        // Names are brought to upper case, but repeats stay in the list, unlike in imageUrls.
        QTest::newRow("service types with repeats") << u"{\"supportedServiceTypes\":[\"hilife\",\"HILIFE\"]}"_qs
                                                    << u"pickupServiceTypes"_qs << u"[\"HILIFE\",\"HILIFE\"]"_qs;
        // A fee given as text is read as a number, and an entry whose fee is null is left out of
        // the map.
        QTest::newRow("a fee as text") << u"{\"serviceTypeFees\":{\"FAMILY_MART\":\"45\",\"X\":null}}"_qs
                                       << u"pickupServiceTypeFees"_qs << u"{\"FAMILY_MART\":45.0}"_qs;
        // An array is not a map of fees, so it is treated as if no fees were given.
        QTest::newRow("fees by default") << u"{\"serviceTypeFees\":[]}"_qs << u"pickupServiceTypeFees"_qs
                                         << u"{\"SEVEN_ELEVEN\":60.0}"_qs;
        // The first appearance of each text keeps its place, the repeated "a" is dropped, and so
        // is 3 because it is not a text.
        QTest::newRow("a text set without repeats")
            << u"{\"imageUrls\":[\"a\",\"b\",\"a\",3]}"_qs << u"imageUrls"_qs << u"[\"a\",\"b\"]"_qs;
        QTest::newRow("the deadline by default") << u"{}"_qs << u"dailyShippingDeadline"_qs << u"\"18:00\""_qs;
        QTest::newRow("a brand left unset") << u"{}"_qs << u"brand"_qs << u"null"_qs;
    }
    void readsTheResult()
    {
        QFETCH(QString, result);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The result travels in through the parameters and kEcho returns it, so it passes through
        // the engine as a real JavaScript value.
        const auto outcome = convertWith(kEcho, Json::object(), Json{{"result", porlu::api::parseJson(result)}});
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const Json actual = outcome.value->toJson().at(field.toStdString());
        // The expected text is parsed and written out again, so both sides have the same
        // formatting. The kind of number still counts: 150.0 and 150 are written differently.
        QCOMPARE(QString::fromStdString(actual.dump()), QString::fromStdString(porlu::api::parseJson(expected).dump()));
    }

    void refusesResultsThatAreNotRecords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("content");
        // In JSON the text has 248 letters plus two quotes, 250 characters in all. The message
        // shows the first 200, which are the opening quote and 199 letters, followed by three
        // dots.
        const QString longText = QString(248, u'x');
        QTest::newRow("null") << u"function convert(s) { return null; }"_qs << u"null"_qs;
        // A function without a return statement gives undefined, which is reported as null.
        QTest::newRow("nothing") << u"function convert(s) { }"_qs << u"null"_qs;
        // A title of the wrong type refuses the whole record, whereas stock, price and flags of
        // the wrong form fall back to defaults.
        QTest::newRow("a title that is a number")
            << u"function convert(s) { return { title: 5 }; }"_qs << u"{\"title\":5}"_qs;
        QTest::newRow("250 characters") << u"function convert(s) { return 'x'.repeat(248); }"_qs
                                        << u"\""_qs + longText.left(199) + u"..."_qs;
    }
    void refusesResultsThatAreNotRecords()
    {
        QFETCH(QString, code);
        QFETCH(QString, content);
        const auto outcome = convertWith(code);
        QVERIFY(outcome.failed());
        const QString text = outcome.errorText();
        // The middle of the message holds the parser's own reason. Only the fixed start and the
        // returned content at the end are compared.
        QVERIFY2(text.startsWith(u"Exception: Failed to parse the JavaScript result: "), qPrintable(text));
        QVERIFY2(text.endsWith(u"\nReturned content: "_qs + content), qPrintable(text));
    }

    void limitsTheFunctionText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("runs");
        // The limit itself is still allowed, and one byte more is refused.
        QTest::newRow("102,400") << 102400 << true;
        QTest::newRow("102,401") << 102401 << false;
    }
    void limitsTheFunctionText()
    {
        QFETCH(int, length);
        QFETCH(bool, runs);
        const QString function = u"function convert(s) { return { title: 'long' }; }"_qs;
        // The text after the function joins it after a blank line.
        const QString code = function + u"\n\n//"_qs + QString(length - function.size() - 4, u'x');
        // The two line breaks and the two slashes take four characters, and the rest is filled
        // with x, so the extracted text has exactly the wanted length. All characters are ASCII,
        // so characters and bytes are the same count here.
        QCOMPARE(JavaScriptTemplateExecutor::extractConvertFunction(code).size(), length);
        const auto outcome = convertWith(code);
        if (runs) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
            QCOMPARE(outcome.value->title, u"long"_qs);
        } else {
            // The size is refused as an invalid argument and not as a script error, so the message
            // does not have the usual "Exception: " start.
            QCOMPARE(
                outcome.errorText(),
                u"Invalid argument(s): Template code is too large (102401 bytes). Maximum allowed: 102400 bytes"_qs);
        }
    }

    void theSandboxHasNoDoors_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"fetch", "require", "std", "os", "XMLHttpRequest", "setTimeout", "console", "print", "scriptArgs"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void theSandboxHasNoDoors()
    {
        QFETCH(QString, name);
        // typeof on a name that does not exist gives "undefined" instead of throwing, so the run
        // succeeds and the title shows whether the name is there.
        const auto outcome = convertWith(u"function convert(s) { return { title: typeof %1 }; }"_qs.arg(name));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->title, u"undefined"_qs);
    }

    void runawayScriptsFailAtTheDeadline_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("an endless loop") << u"function convert(s) { while (true) {} }"_qs;
        // convert itself returns at once, but every job queues the next one and the queue never
        // runs empty. The deadline has to cover the pending jobs as well as the call.
        QTest::newRow("pending jobs that never end")
            << u"function convert(s) { function again() { Promise.resolve().then(again); } again(); return {}; }"_qs;
        // The regular expression matcher never checks the deadline: only the end of its process stops it.
        QTest::newRow("a catastrophic regular expression")
            << u"function convert(s) { return { title: String(/(a+)+b/.test(\"a\".repeat(60))) }; }"_qs;
        // The letter b after the 40 letters keeps the pattern from reaching the end of the text,
        // so the matcher tries the many ways to split the letters between the two repeats.
        QTest::newRow("a runaway regular expression")
            << u"function convert(s) { return { title: String(/(a+)+$/.test('%1b')) }; }"_qs.arg(QString(40, u'a'));
    }
    void runawayScriptsFailAtTheDeadline()
    {
        QFETCH(QString, code);
        JsEngine &engine = JavaScriptTemplateExecutor::engine();
        JsEngineLimits limits = m_defaults;
        // Half a second keeps the test short. The same value appears as 0.5 in the expected
        // message, so the two change together.
        limits.deadline = 500ms;
        engine.setLimits(limits);

        // The ticks show whether the event loop keeps running during the script. At one tick per
        // 20 ms, a run of 500 ms has room for about 25, so asking for more than 5 allows for a
        // slow machine.
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(20);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        QElapsedTimer clock;
        clock.start();
        const auto runaway = convertWith(code);
        // The time is taken before any check, so it covers only the run itself.
        const qint64 took = clock.elapsed();
        ticker.stop();
        QVERIFY(runaway.finished);
        QCOMPARE(runaway.errorText(),
                 u"Exception: "_qs + porlu::l10n::catalogue().jsTemplateStoppedTimeLimit(u"0.5"_qs));
        QVERIFY2(ticks > 5, "the UI loop stood still while the script ran");
        // Stopped at the deadline (a loaded machine may take a while to start the child and to reap it).
        QVERIFY2(took < 4000, qPrintable(QString::number(took)));
        // Its process is gone: nothing of the run is left running.
        QVERIFY(!engine.isRunning());
        const qint64 child = engine.lastChildProcessId();
        QVERIFY(child > 0);
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means that it
        // does not; a child that had ended but had not been reaped would still be found.
        QVERIFY(::kill(pid_t(child), 0) == -1 && errno == ESRCH);

        // This run has the same short deadline, so it also shows that a normal start and
        // conversion fit well within it.
        const auto next =
            convertWith(u"function convert(s) { return { title: 'next ' + s.name }; }"_qs, Json{{"name", "entry"}});
        QVERIFY2(next.ok(), qPrintable(next.errorText()));
        QCOMPARE(next.value->title, u"next entry"_qs);
        // A different process id proves that the next entry did not run in the stopped child.
        QVERIFY(engine.lastChildProcessId() != child);
    }

    void anAllocationBombFailsItsEntryOnly_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("memory");
        // Each array is filled and kept in the list, so none of the memory can be collected before
        // the limit is reached.
        QTest::newRow("memory")
            << u"function convert(s) { var all = []; while (true) all.push(new Array(65536).fill(all.length)); }"_qs
            << true;
        // The text doubles on each pass, so the limit is met by a single large request and not by
        // many small ones.
        QTest::newRow("a long text") << u"function convert(s) { var t = 'x'; while (true) t = t + t; }"_qs << true;
        // Each call still has to add 1 after the inner one returns, so the stack grows until the
        // engine throws. That is an ordinary script error, and the message differs from the one
        // for the memory limit.
        QTest::newRow("stack")
            << u"function convert(s) { function deeper(n) { return deeper(n + 1) + 1; } return deeper(0); }"_qs
            << false;
    }
    void anAllocationBombFailsItsEntryOnly()
    {
        QFETCH(QString, code);
        QFETCH(bool, memory);
        JsEngine &engine = JavaScriptTemplateExecutor::engine();
        JsEngineLimits limits = m_defaults;
        // 32 MiB is small enough for the bombs to reach the limit soon. The expected message names
        // the same 32.
        limits.memoryBytes = size_t(32) * 1024 * 1024;
        engine.setLimits(limits);
        const auto bomb = convertWith(code);
        QVERIFY(bomb.failed());
        if (memory)
            QCOMPARE(bomb.errorText(), u"Exception: "_qs + porlu::l10n::catalogue().jsTemplateStoppedMemoryLimit(32));
        else
            QVERIFY2(bomb.errorText().startsWith(executionError(u"InternalError: "_qs)), qPrintable(bomb.errorText()));
        QVERIFY(!engine.isRunning());
        // The memory limit is still in force here, so an ordinary entry has to fit within it after
        // the failed one.
        const auto next = convertWith(u"function convert(s) { return { title: 'after' }; }"_qs);
        QVERIFY2(next.ok(), qPrintable(next.errorText()));
        QCOMPARE(next.value->title, u"after"_qs);
    }

    // Each run has a runtime of its own: what one template leaves in its globals, or does to the language's
    // own objects, no later run sees.
    void theNextRunStartsClean()
    {
        // The script leaves two globals, replaces a helper and replaces JSON.stringify, so the
        // next run can be checked for traces of each kind.
        const auto first =
            convertWith(u"function convert(s) { globalThis.leftOver = 'kept'; globalThis.big = 'x'.repeat(1 << 20); "
                        "_helpers.cleanHtml = function () { return 'hijacked'; }; return { title: 'first' }; }\n"
                        "JSON.stringify = function () { return '{\"title\":\"hijacked\"}'; };"_qs);
        // Its own run did take the replaced encoder (the code after the function runs before the call).
        QVERIFY2(first.ok(), qPrintable(first.errorText()));
        QCOMPARE(first.value->title, u"hijacked"_qs);
        // Both typeof checks must give "undefined", and cleanHtml must strip the tags again
        // instead of returning "hijacked".
        const auto next = convertWith(u"function convert(s) { return { title: typeof leftOver + ' ' + typeof big "
                                      "+ ' ' + _helpers.cleanHtml('<b>clean</b>') }; }"_qs);
        QVERIFY2(next.ok(), qPrintable(next.errorText()));
        QCOMPARE(next.value->title, u"undefined undefined clean"_qs);
        // The same template run again does not find its own earlier globals either.
        const QString counter = u"function convert(s) { globalThis.runs = (globalThis.runs || 0) + 1; "
                                "return { title: String(runs) }; }"_qs;
        // If globals outlived a run, the second pass would count to 2.
        for (int run = 0; run < 2; ++run) {
            const auto counted = convertWith(counter);
            QVERIFY2(counted.ok(), qPrintable(counted.errorText()));
            QCOMPARE(counted.value->title, u"1"_qs);
        }
    }

    void theExecutorRunsTheScriptPerEntry()
    {
        Template value;
        // The template has a comment line above convert and a helper below it, so the text goes
        // through the same extraction as in the rows above.
        value.code = u"// template-name: js\nfunction convert(s, p) { return { title: s.name, price: s.price * "
                     "p.exchangeRate, stock: shelf(s) }; }\nfunction shelf(s) { return s.price + 1; }"_qs;
        // The log is shared with the executor, which adds its lines while the task runs; it is
        // read here after the end.
        const auto log = std::make_shared<QStringList>();
        const auto outcome = porlu::test::runTask(
            TemplateExecutor::execute(value, u"[{\"name\":\"a\",\"price\":2},{\"name\":\"b\",\"price\":3}]"_qs,
                                      Json{{"exchangeRate", 1.5}, {"enableLogging", true}}, porlu::l10n::catalogue(),
                                      log),
            15000);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->size(), 2);
        // The second entry has price 3, and 3 * 1.5 = 4.5. The first has price 2, for which
        // shelf() gives a stock of 3, so each entry was converted with its own data.
        QCOMPARE(outcome.value->at(1).price.toDouble(), 4.5);
        QCOMPARE(outcome.value->at(0).stock, 3);
        // Log lines count products from 1, so the second entry is Product 2. The line is expected
        // because enableLogging is set in the parameters.
        QVERIFY(log->contains(u"[Product 2] Using JavaScript conversion code"_qs));
    }
};

// The tasks and the ticker need an event loop, but no window system.
QTEST_GUILESS_MAIN(JavaScriptTemplateExecutorTest)
#include "tst_javascript_template_executor.moc"
