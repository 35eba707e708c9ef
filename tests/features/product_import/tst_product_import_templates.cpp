// The product file's accepted shapes and its error texts, the template's JSON form, the templates kept in the
// preference store and the example template read from the program's assets.
#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/product_import_json.h"
#include "features/product_import/domain/template.h"
#include "features/product_import/domain/template_executor.h"
#include "features/product_import/domain/template_storage.h"

#include "core/services/key_value_store.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include "coro_test.h"
#include "localizations_scope.h"

#include <QScopeGuard>
#include <QTest>

using namespace porlu::features::product_import;
using porlu::api::Json;
using porlu::api::WireDateTime;
using porlu::core::MemoryKeyValueStore;

namespace {

// Only the id and the update time vary; everything else is fixed. A test can therefore rebuild the
// expected value by calling this again with the same two arguments, as the storage tests do for
// "mid", instead of keeping the first copy.
Template sampleTemplate(const QString &id, qint64 updatedMicros)
{
    Template value;
    value.id = id;
    value.name = u"Template "_qs + id;
    value.description = u"Turns shop data into products"_qs;
    value.code = u"// template-name: Sample\n// converter: costco\n"_qs;
    // One text and one boolean, so a round trip has to keep both value types.
    value.parameters = Json{{"productsArrayPath", "data.items"}, {"enableLogging", true}};
    // The creation time is 2024-05-01 08:00:00 UTC for every sample, so only the update time can
    // tell samples apart by age.
    value.createdAt = WireDateTime::fromMicrosecondsSinceEpoch(1714550400000000, true);
    value.updatedAt = WireDateTime::fromMicrosecondsSinceEpoch(updatedMicros, true);
    return value;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList templateIds(const QList<Template> &templates)
{
    QStringList ids;
    for (const Template &value : templates)
        ids.append(value.id);
    return ids;
}

// The whole text is compared with what the store holds, so a change in key order or number format
// shows up too, not only a changed value.
QString storedText(const Template &value)
{
    return QString::fromStdString(porlu::api::dumpJson(value.toJson()));
}

} // namespace

// The locale sits in one shared instance and is the state the tests have in common: they expect
// zh_TW, and a test that switches it has to switch it back. Each storage test builds its own
// in-memory store, so no stored template leaks from one test into the next.
class ProductImportTemplatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The decoder's words as the Taiwan catalogue gives them; the other languages have their own below.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"); }
    void cleanupTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"); }

    // An empty "error" means the file must decode and give "names" in that order. In a row with an
    // error, "names" is left empty and is not compared.
    void decodesProductFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        // %1 takes the path exactly as the caller gave it, so the message for "products." keeps
        // the trailing dot.
        const QString notFound = u"找不到商品陣列：請使用 \"%1\" 欄位，或直接提供商品陣列 [...]。"_qs;
        // The path matches nothing in the file, yet both products are returned: a top-level array
        // is taken before the path matters.
        QTest::newRow("a bare array, whatever the path")
            << u"[{\"name\":\"a\"},{\"name\":\"b\"}]"_qs << u"no.such.path"_qs << QStringList{u"a"_qs, u"b"_qs}
            << QString();
        QTest::newRow("products of an object")
            << u"{\"products\":[{\"name\":\"a\"}]}"_qs << u"products"_qs << QStringList{u"a"_qs} << QString();
        QTest::newRow("a dotted path") << u"{\"data\":{\"items\":[{\"name\":\"x\"},{\"name\":\"y\"}]}}"_qs
                                       << u"data.items"_qs << QStringList{u"x"_qs, u"y"_qs} << QString();
        // No products is a valid result, not an error: both the names and the error are empty.
        QTest::newRow("an empty array") << u"[]"_qs << u"products"_qs << QStringList() << QString();
        QTest::newRow("the path's first key missing")
            << u"{\"items\":[]}"_qs << u"products"_qs << QStringList() << notFound.arg(u"products"_qs);
        QTest::newRow("products not an array")
            << u"{\"products\":{\"name\":\"a\"}}"_qs << u"products"_qs << QStringList()
            << u"\"products\" 必須是商品陣列，或直接提供商品陣列 [...]。"_qs;
        // "products." means the key "products" and then the key "". The object has only "items",
        // so the lookup ends as not found. If the empty segment were dropped, the path would stop
        // at the object and give the "must be an array" message instead.
        QTest::newRow("an empty last segment")
            << u"{\"products\":{\"items\":[]}}"_qs << u"products."_qs << QStringList() << notFound.arg(u"products."_qs);
        // The counterpart of the row above: with a key "" really present, the same path reaches
        // the array and decodes "e".
        QTest::newRow("an empty last segment that exists")
            << u"{\"products\":{\"\":[{\"name\":\"e\"}]}}"_qs << u"products."_qs << QStringList{u"e"_qs} << QString();
        // Positions are told counting from one, so index 1 reads as product 2. One bad entry
        // refuses the whole file; the good first entry is not returned.
        QTest::newRow("a number as the second element")
            << u"[{\"name\":\"a\"},5]"_qs << u"products"_qs << QStringList() << u"第 2 筆商品必須是 JSON 物件。"_qs;
        // A null is refused like any other entry that is no object; it is not skipped.
        QTest::newRow("null as the second element")
            << u"[{\"name\":\"a\"},null]"_qs << u"products"_qs << QStringList() << u"第 2 筆商品必須是 JSON 物件。"_qs;
        QTest::newRow("a top-level text") << u"\"word\""_qs << u"products"_qs << QStringList()
                                          << u"JSON 格式不支援：請使用商品陣列 [...]，或包含 products 陣列的物件。"_qs;
    }
    void decodesProductFiles()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        try {
            const ProductImportJsonPayload payload = decodeProductImportJson(text, path);
            // Catches the opposite failure: a row that expects a refusal but decodes would
            // otherwise only be compared by its names.
            QVERIFY2(error.isEmpty(), "decoded what should be refused");
            QStringList decoded;
            for (const Json &entry : payload.products)
                decoded.append(QString::fromStdString(entry.at("name").get<std::string>()));
            QCOMPARE(decoded, names);
        } catch (const ImportError &refusal) {
            QCOMPARE(refusal.kind(), ImportError::Kind::format);
            // The text form carries the "FormatException: " prefix, while the description shown to
            // the user, checked next, is the same message without it.
            QCOMPARE(refusal.textForm(), u"FormatException: "_qs + error);
            // std::current_exception() gives the refusal only while this handler runs; called
            // after the catch block it would be null.
            QCOMPARE(describeProductImportJsonError(std::current_exception()), error);
        }
    }

    // An English or Thai reader is told what is wrong with the file in their language, not in Chinese.
    void theDecodersWordsFollowTheReadersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("en top-level text")
            << u"en"_qs << u"\"word\""_qs
            << u"This JSON format is not supported: give an array of products [...] or an object holding a products "
               "array."_qs;
        // The test passes no path, so the name "products" in this message comes from the decoder's
        // default.
        QTest::newRow("en path missing")
            << u"en"_qs << u"{\"items\":[]}"_qs
            << u"No product array found: use the \"products\" field, or give the product array [...] directly."_qs;
        // The empty object passes the entry check although it has no name, so the complaint is
        // about the second entry.
        QTest::newRow("en entry not an object") << u"en"_qs << u"[{},5]"_qs << u"Product 2 must be a JSON object."_qs;
        QTest::newRow("th products not an array")
            << u"th"_qs << u"{\"products\":{}}"_qs << u"\"products\" ต้องเป็นอาร์เรย์สินค้า หรือใส่อาร์เรย์สินค้า [...] โดยตรง"_qs;
        // "zh" has a catalogue of its own, in simplified characters, apart from the zh_TW one the
        // other tests use.
        QTest::newRow("zh entry not an object") << u"zh"_qs << u"[5]"_qs << u"第 1 个商品必须是 JSON 对象。"_qs;
    }
    void theDecodersWordsFollowTheReadersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, error);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // The check macros leave the function early on failure, so a plain call at the end could
        // be skipped and the later tests would then compare zh_TW texts under another locale.
        auto restore = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"); });
        try {
            decodeProductImportJson(text);
            QFAIL("decoded what should be refused");
        } catch (const ImportError &refusal) {
            QCOMPARE(describeProductImportJsonError(std::current_exception()), error);
        }
        // Blank text has no message to show, so the fallback comes from the catalogue of the row's
        // locale.
        QCOMPARE(describeProductImportJsonError(u"  "_qs), porlu::l10n::catalogue().productImportJsonNotUsable());
        // Proves that the fallback follows the locale and is not the fixed Taiwan sentence. A
        // zh_TW row added to the table would fail here.
        QVERIFY(porlu::l10n::catalogue().productImportJsonNotUsable() != u"JSON 格式不符合匯入需求。"_qs);
    }

    // 12 and 12.0 are equal as values, so the test asks for the stored type; a parser that kept
    // all numbers as floating point would fail the first check.
    void keepsWholeAndRealNumbersApart()
    {
        const auto payload = decodeProductImportJson(u"[{\"price\":12,\"weight\":12.0}]"_qs);
        QVERIFY(payload.products.at(0).at("price").is_number_integer());
        QVERIFY(payload.products.at(0).at("weight").is_number_float());
    }

    // The decoder's own text ("[json.exception.parse_error.101] ...") is the program's, for the log: the user
    // reads that the file is no JSON the import takes.
    void textThatIsNotJsonIsToldInWords()
    {
        try {
            // The array is never closed, so this fails in parsing, before any look for products,
            // and arrives as the API's FormatException instead of an ImportError.
            decodeProductImportJson(u"{\"products\": ["_qs);
            QFAIL("decoded broken JSON");
        } catch (const porlu::api::FormatException &error) {
            QVERIFY(QString::fromUtf8(error.what()).startsWith(u"FormatException: "));
            const QString shown = describeProductImportJsonError(std::current_exception());
            // An empty text gives the general fallback sentence; being equal to it shows that
            // nothing of the parser's message gets through.
            QCOMPARE(shown, describeProductImportJsonError(QString()));
            QVERIFY(!shown.contains(u"json.exception"_qs));
        }
    }

    void describesErrors_data()
    {
        QTest::addColumn<QString>("textForm");
        QTest::addColumn<QString>("shown");
        // The prefixes come off one after the other: first "Exception: ", then "FormatException:
        // ", which leaves the bare message.
        QTest::newRow("both prefixes") << u"Exception: FormatException: 找不到商品陣列"_qs << u"找不到商品陣列"_qs;
        // Blanks are trimmed before the prefix, after it and at the end; leading blanks must not
        // keep the prefix from being recognised.
        QTest::newRow("a format error") << u"  FormatException:   bad file "_qs << u"bad file"_qs;
        QTest::newRow("another kind keeps its prefix")
            << u"Invalid argument(s): too large"_qs << u"Invalid argument(s): too large"_qs;
        QTest::newRow("blanks only") << u"   "_qs << u"JSON 格式不符合匯入需求。"_qs;
        QTest::newRow("an empty message after both prefixes") << u"Exception: FormatException:  x"_qs << u"x"_qs;
    }
    void describesErrors()
    {
        QFETCH(QString, textForm);
        QFETCH(QString, shown);
        QCOMPARE(describeProductImportJsonError(textForm), shown);
    }

    // What the import shows for each kind of its failures: a type error's wording is the program's own, so the
    // user reads what to check instead.
    void importFailuresReadAsWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // Looked up while the table is built, under the same zh_TW locale in which the test later
        // asks for the words.
        const QString wrongType = porlu::l10n::catalogue().productImportWrongValueType();
        QTest::newRow("type error") << int(ImportError::Kind::type)
                                    << u"type 'int' is not a subtype of type 'String?' (\"productsArrayPath\")"_qs
                                    << wrongType;
        QTest::newRow("template field of the wrong type")
            << int(ImportError::Kind::type) << u"Template field \"description\" must be a text"_qs << wrongType;
        QTest::newRow("format error keeps its own words")
            << int(ImportError::Kind::format) << u"找不到商品陣列"_qs << u"找不到商品陣列"_qs;
        // The fallback here is the caller's own text, passed as the second argument, and a message
        // of blanks counts as empty.
        QTest::newRow("an empty message reads as the fallback")
            << int(ImportError::Kind::plain) << u"  "_qs << u"fallback"_qs;
    }
    void importFailuresReadAsWords()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The kind travels through the table as an int and is cast back here. The exception
        // pointer is made directly, so nothing has to be thrown and caught.
        const auto failure = std::make_exception_ptr(ImportError(ImportError::Kind(kind), message));
        QCOMPARE(importFailureWords(failure, u"fallback"_qs), shown);
    }

    // Rows give the instant, whether it is UTC, and the exact text. The fraction has three digits
    // when the microseconds are whole milliseconds (123000 gives .123) and six otherwise (123456
    // gives .123456).
    void templateJsonRoundTrip_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QString>("text");
        QTest::newRow("milliseconds, UTC") << qint64(1714552200123000) << true << u"2024-05-01T08:30:00.123Z"_qs;
        QTest::newRow("microseconds, UTC") << qint64(1714552200123456) << true << u"2024-05-01T08:30:00.123456Z"_qs;
        // Local time in the zone the test runs in: no "Z".
        QTest::newRow("local") << WireDateTime::fromFields(2024, 5, 1, 16, 30, 0, 7, 0, false).microsecondsSinceEpoch()
                               << false << u"2024-05-01T16:30:00.007"_qs;
    }
    void templateJsonRoundTrip()
    {
        QFETCH(qint64, micros);
        QFETCH(bool, utc);
        QFETCH(QString, text);
        Template value = sampleTemplate(u"t1"_qs, micros);
        // The sample is always UTC, so the time is set again to carry the row's own flag.
        value.updatedAt = WireDateTime::fromMicrosecondsSinceEpoch(micros, utc);
        const Json json = value.toJson();
        QStringList keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        // The order of the keys is part of the check: the JSON type has to keep insertion order,
        // since sorted keys would start with "code".
        QCOMPARE(keys, (QStringList{u"id"_qs, u"name"_qs, u"description"_qs, u"code"_qs, u"parameters"_qs,
                                    u"createdAt"_qs, u"updatedAt"_qs}));
        QCOMPARE(QString::fromStdString(json.at("updatedAt").get<std::string>()), text);
        const Template back = Template::fromJson(porlu::api::parseJson(storedText(value)));
        // Compared apart from the whole value, so a lost or added "Z" is reported as such.
        QCOMPARE(back.updatedAt.isUtc(), utc);
        QVERIFY(back == value);
    }

    // Writing and reading differ in strictness: absent parameters are still written, as an
    // explicit null, while a missing description is accepted on reading and becomes an empty text.
    void aTemplateWithoutParametersIsStoredWithNull()
    {
        Template value = sampleTemplate(u"bare"_qs, 1714552200000000);
        value.parameters.reset();
        QVERIFY(value.toJson().at("parameters").is_null());
        Json json = value.toJson();
        json.erase("description");
        const Template back = Template::fromJson(json);
        QVERIFY(!back.parameters);
        QCOMPARE(back.description, QString());
    }

    void storesTemplatesNewestFirst()
    {
        // Seeds three entries the listing must pass over without failing: text that is no JSON,
        // JSON that lacks fields such as the code, and a key without the "template_" prefix.
        MemoryKeyValueStore store({{u"template_broken"_qs, u"{not json"_qs},
                                   {u"template_nocode"_qs, u"{\"id\":\"nocode\",\"name\":\"n\",\"createdAt\":"
                                                           "\"2024-05-01T00:00:00.000Z\",\"updatedAt\":"
                                                           "\"2024-05-01T00:00:00.000Z\"}"_qs},
                                   {u"other_setting"_qs, u"1"_qs}});
        const TemplateStorage storage(store);
        // Saved as old, new, mid, so the expected new, mid, old matches neither the order of
        // saving, nor its reverse, nor the order of the ids; only the update times (May 1 08:00,
        // May 2 08:00, May 1 21:46 UTC) produce it.
        VERIFY_TASK(storage.saveTemplate(sampleTemplate(u"old"_qs, 1714550400000000)));
        VERIFY_TASK(storage.saveTemplate(sampleTemplate(u"new"_qs, 1714636800000000)));
        VERIFY_TASK(storage.saveTemplate(sampleTemplate(u"mid"_qs, 1714600000000000)));
        auto all = porlu::test::runTask(storage.loadAllTemplates());
        QVERIFY(all.ok());
        QCOMPARE(templateIds(*all.value), (QStringList{u"new"_qs, u"mid"_qs, u"old"_qs}));
        // Pins the stored form: the key is "template_" plus the id, and the value is the
        // template's JSON text with nothing around it.
        QCOMPARE(store.getString(u"template_mid"_qs).value_or(QString()),
                 storedText(sampleTemplate(u"mid"_qs, 1714600000000000)));

        // Saving the same id again replaces it, placed by its new time.
        VERIFY_TASK(storage.saveTemplate(sampleTemplate(u"old"_qs, 1714700000000000)));
        // The new time, 1714700000 seconds, is later than that of "new", 1714636800, so "old"
        // moves to the front, and three ids instead of four show that the entry was replaced.
        all = porlu::test::runTask(storage.loadAllTemplates());
        QCOMPARE(templateIds(*all.value), (QStringList{u"old"_qs, u"new"_qs, u"mid"_qs}));

        // Loading one template treats broken text, missing fields and an unknown id alike: the
        // task succeeds and the optional inside it is empty.
        for (const QString &unreadable : {u"broken"_qs, u"nocode"_qs, u"missing"_qs}) {
            const auto one = porlu::test::runTask(storage.loadTemplate(unreadable));
            QVERIFY(one.ok());
            QVERIFY2(!*one.value, qPrintable(unreadable));
        }
        const auto mid = porlu::test::runTask(storage.loadTemplate(u"mid"_qs));
        // There are two layers to open: the task's value, then the optional template in it. Both
        // are tested before the double dereference.
        QVERIFY(mid.value && *mid.value && **mid.value == sampleTemplate(u"mid"_qs, 1714600000000000));
    }

    void exportsAndDeletes()
    {
        MemoryKeyValueStore store;
        const TemplateStorage storage(store);
        const Template value = sampleTemplate(u"x"_qs, 1714550400000000);
        VERIFY_TASK(storage.saveTemplate(value));
        const auto exported = porlu::test::runTask(storage.exportTemplate(u"x"_qs));
        QVERIFY(exported.ok());
        // The export is the stored text itself, character for character.
        QCOMPARE(*exported.value, store.getString(u"template_x"_qs).value_or(QString()));
        VERIFY_TASK(storage.deleteTemplate(u"x"_qs));
        // Deleting an id that was never stored succeeds, so callers need not check for it first.
        VERIFY_TASK(storage.deleteTemplate(u"never-stored"_qs));
        QVERIFY(!store.containsKey(u"template_x"_qs));
        // Unlike loading, which gives an empty result for an unknown id, exporting one fails and
        // names the id in its error.
        const auto gone = porlu::test::runTask(storage.exportTemplate(u"x"_qs));
        QVERIFY(gone.failed());
        QCOMPARE(gone.errorText(), u"Exception: Template does not exist: x"_qs);
    }

    void aStoreThatFailsIsReported_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::newRow("refused") << int(MemoryKeyValueStore::WriteOutcome::Refused);
        QTest::newRow("throws") << int(MemoryKeyValueStore::WriteOutcome::Throws);
    }
    // Whether the store refuses a write or throws, the caller sees a failed task.
    void aStoreThatFailsIsReported()
    {
        QFETCH(int, outcome);
        MemoryKeyValueStore store;
        const TemplateStorage storage(store);
        // Has to be saved before the outcome is switched, or there would be no entry for the
        // failing delete to leave in place.
        VERIFY_TASK(storage.saveTemplate(sampleTemplate(u"kept"_qs, 1714550400000000)));
        store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome(outcome));
        QVERIFY(porlu::test::runTask(storage.saveTemplate(sampleTemplate(u"lost"_qs, 1714550400000000))).failed());
        QVERIFY(porlu::test::runTask(storage.deleteTemplate(u"kept"_qs)).failed());
        // Reading still works while writes fail, and the list proves both failures had no effect:
        // "kept" was not deleted and "lost" was not stored.
        const auto all = porlu::test::runTask(storage.loadAllTemplates());
        QCOMPARE(templateIds(*all.value), QStringList{u"kept"_qs});
    }

    void theExampleIsReadOnce()
    {
        // The counter belongs to the class, not to this test, so only the difference counts. The
        // test must also be the first in the program to load the example: an earlier load would
        // leave the difference at 0 instead of 1.
        const int before = ExampleTemplates::assetReads();
        const auto first = porlu::test::runTask(ExampleTemplates::costcoTemplate());
        QVERIFY2(first.ok(), qPrintable(first.errorText()));
        const auto second = porlu::test::runTask(ExampleTemplates::costcoTemplate());
        QCOMPARE(*second.value, *first.value);
        QCOMPARE(ExampleTemplates::assetReads(), before + 1);
        // It names itself and hands every entry to the built-in converter.
        const QString text = *first.value;
        QVERIFY(text.contains(u"// template-name: "));
        QVERIFY(text.contains(u"// template-description: "));
        // The converter is read from the template's text, where a comment line such as "//
        // converter: costco" names it.
        QCOMPARE(TemplateExecutor::parseTemplateCode(text).converter, u"costco"_qs);
        QVERIFY(!TemplateExecutor::hasConvertFunction(text));
        QVERIFY(!text.contains(u"function convert("));
        // A template without a convert function still has to pass the syntax check when it names a
        // converter, as this one does.
        QVERIFY(TemplateExecutor::validateSyntax(text));
    }
};

// Runs with a core application and no GUI. The class is declared in a .cpp file, so the moc output
// has to be included below it for its slots to be found.
QTEST_GUILESS_MAIN(ProductImportTemplatesTest)
#include "tst_product_import_templates.moc"
