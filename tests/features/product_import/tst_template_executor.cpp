// The template executor on the built-in path: header lines and their quirks, merged parameters, failed entries,
// the log lines, the syntax check, and the built-in retailer converter field by field.
#include "features/product_import/domain/converters/converter_registry.h"
#include "features/product_import/domain/converters/costco_product_converter.h"
#include "features/product_import/domain/template_executor.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"
#include "porlu/config/service_settings.h"

#include "coro_test.h"

#include <QTest>

using namespace porlu::features::product_import;
using porlu::api::Json;
using porlu::api::ProductCreateParam;

namespace {

// The expected links below are built from this value. It has no trailing slash, so a path such as
// /n.jpg can be appended to it directly.
const QString kShop = u"https://shop.example"_qs;

// The default nullptr becomes a null Json, and in that case the template's parameters stay as
// Template initialises them. An explicit value, even an empty object, replaces them.
Template templateWith(const QString &code, const Json &parameters = nullptr)
{
    Template value;
    value.id = u"t"_qs;
    value.name = u"t"_qs;
    value.code = code;
    if (!parameters.is_null())
        value.parameters = parameters;
    return value;
}

// Runs a template that has no parameters of its own, so whatever takes effect comes from the code
// text or from the parameters given here. A test that passes a log keeps its own pointer to the
// same list and can read the lines once the run has ended.
porlu::test::TaskOutcome<QList<ProductCreateParam>> run(const QString &code, const QString &file,
                                                        const Json &parameters = Json::object(),
                                                        ImportLog log = nullptr)
{
    return porlu::test::runTask(
        TemplateExecutor::execute(templateWith(code), file, parameters, porlu::l10n::catalogue(), std::move(log)));
}

// A single entry, not an array; callers wrap it as [%1]. Its own stock of 8 lets tests show that
// an entry's stock beats the stock in the parameters.
const QString kNuts = uR"({"name":"Kirkland Signature Mixed Nuts 1.13kg","basePrice":{"value":1299,"currencyIso":"TWD"},
    "images":[{"format":"product","url":"/n.jpg"}],"stock":8})"_qs;

} // namespace

// Qt Test runs the private slots, and a slot with a _data partner runs once for each row that
// partner adds. Executor tests go through the whole path from template code and file text to
// records or an error. The retailer tests call the converter directly, so one field can be checked
// without header parsing or parameter merging.
class TemplateExecutorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots. The setting must be in place by then,
    // because fixedValuesAndTheSetting builds a converter without an address and expects links
    // under kShop.
    void initTestCase() { porlu::config::ServiceSettings::setRetailerWebUrl(kShop); }

    // Expected records are written as title/stock, in file order. An empty error column means the
    // run must succeed, even if some entries failed; otherwise the text is the start of the
    // expected error.
    void executesTemplates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("titlesAndStocks");
        QTest::addColumn<QString>("error");
        // Nothing converted: said in the session's words, with the first entry's reason without its prefix.
        const auto noRecord = [](const QString &first) {
            // The type name comes before the localised sentence, so the argument must be the bare
            // reason, without any prefix of its own.
            return u"FormatException: "_qs + porlu::l10n::catalogue().templateExecutorNothingConvertedFirstError(first);
        };
        QTest::newRow("no header: the built-in converter")
            << u"just some notes"_qs << u"[%1]"_qs.arg(kNuts) << u"{}"_qs
            << QStringList{u"Kirkland Signature Mixed Nuts 1.13kg/8"_qs} << QString();
        // A converter line with nothing after the colon still counts as a choice. It leads to a
        // failed lookup of an empty id, not to the built-in converter used when the line is
        // absent.
        QTest::newRow("an empty converter id")
            << u"// converter:"_qs << u"[%1]"_qs.arg(kNuts) << u"{}"_qs << QStringList()
            << noRecord(u"Converter not found: . Available converters: costco"_qs);
        // The second line is indented and has trailing spaces, yet the reported id is exactly
        // acme, so the surrounding blanks are dropped before the lookup.
        QTest::newRow("an unknown converter, the last line wins")
            << u"// converter: costco\n  // converter: acme  "_qs << u"[%1]"_qs.arg(kNuts) << u"{}"_qs << QStringList()
            << noRecord(u"Converter not found: acme. Available converters: costco"_qs);
        // The entry has no stock. The result is 5, not 20: the minStock text stands first in the
        // code and supplies the stock value.
        QTest::newRow("minStock above stock sets the stock")
            << u"const a = { minStock: 5 };\nconst b = { stock: 20 };"_qs << u"[{\"name\":\"a\"}]"_qs << u"{}"_qs
            << QStringList{u"a/5"_qs} << QString();
        // Three sources offer a stock: 7 in the config line, 20 in the code text and 40 from the
        // caller. The config's 7 must win.
        QTest::newRow("config stops the search")
            << u"// config: {\"stock\": 7}\nstock: 20"_qs << u"[{\"name\":\"a\"}]"_qs << u"{\"stock\": 40}"_qs
            << QStringList{u"a/7"_qs} << QString();
        // Neither an array nor broken JSON in a config line fails the run. The caller's parameters
        // then apply, and the text "40" is read as the number 40.
        QTest::newRow("a config that is not an object is ignored")
            << u"// config: [1]\n// config: {broken"_qs << u"[{\"name\":\"a\"}]"_qs << u"{\"stock\": \"40\"}"_qs
            << QStringList{u"a/40"_qs} << QString();
        // The numeric format makes only entry b fail. Entries a and c keep their order and get the
        // default stock of 100, and the run as a whole succeeds.
        QTest::newRow("the second of three failing")
            << u"// converter: costco"_qs
            << u"[{\"name\":\"a\"},{\"name\":\"b\",\"images\":[{\"url\":\"/x\",\"format\":5}]},{\"name\":\"c\"}]"_qs
            << u"{}"_qs << QStringList{u"a/100"_qs, u"c/100"_qs} << QString();
        // The array is found under products although no path is configured. An empty array is an
        // error, not a successful run with no records.
        QTest::newRow("an empty array")
            << QString() << u"{\"products\":[]}"_qs << u"{}"_qs << QStringList()
            << u"FormatException: The product array is empty: give at least one product."_qs;
        // Only the prefix is expected, because the rest of the message describes the parse failure
        // and is not pinned here.
        QTest::newRow("a file that is not JSON")
            << QString() << u"[{"_qs << u"{}"_qs << QStringList() << u"FormatException: "_qs;
    }
    void executesTemplates()
    {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QStringList, titlesAndStocks);
        QFETCH(QString, error);
        const auto outcome = run(code, file, porlu::api::parseJson(parameters));
        QVERIFY(outcome.finished);
        // Rows that expect an error return here, since a failed outcome has no value for the code
        // below to read.
        if (!error.isEmpty()) {
            QVERIFY(outcome.failed());
            QVERIFY2(outcome.errorText().startsWith(error), qPrintable(outcome.errorText()));
            return;
        }
        // QVERIFY2 leaves the function on failure, which keeps the dereference of outcome.value
        // below from running on a failed outcome.
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QStringList converted;
        for (const ProductCreateParam &record : *outcome.value)
            converted.append(record.title + u'/' + QString::number(record.stock));
        QCOMPARE(converted, titlesAndStocks);
    }

    void readsTheHeader()
    {
        // The code mixes header comments with plain assignments. Keys match whatever their case
        // and the first hit wins, so CURRENCY gives TWD and the later JPY is passed over. A blank
        // before the colon is accepted, and 3 is read as a number.
        const TemplateHeader header = TemplateExecutor::parseTemplateCode(
            u"// template-name: x\n//converter: ignored\n// converter:  costco \nCURRENCY: \"TWD\"\n"
            "currency: 'JPY'\nstockAlertThreshold : 3\n// config: {\"minStock\": 1}"_qs);
        QCOMPARE(header.converter, u"costco"_qs);
        QVERIFY(header.config);
        // Values found in the code text are merged with the config object: minStock comes from the
        // config line, the other two keys from the assignments.
        const Json expected{{"minStock", 1}, {"stockAlertThreshold", 3}, {"currency", "TWD"}};
        QVERIFY2(*header.config == expected, header.config->dump().c_str());
        // With no settings in the code the config stays unset, which differs from an empty object.
        QVERIFY(!TemplateExecutor::parseTemplateCode(u"// template-name: y"_qs).config);
    }

    void logsTheRunInOrder()
    {
        const auto log = std::make_shared<QStringList>();
        const auto outcome =
            run(u"// converter: costco"_qs, u"[%1]"_qs.arg(kNuts), Json{{"enableLogging", true}, {"stock", 30}}, log);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const QString title = u"Kirkland Signature Mixed Nuts 1.13kg"_qs;
        // The whole list is compared, so an added, lost or moved line fails the test. The default
        // rate is logged as 31.0, yet the price stays at 1299.0 TWD, so the rate is not multiplied
        // in for this entry. The parentheses around QStringList are needed because the macro would
        // otherwise split its arguments at the commas inside the braces.
        QCOMPARE(*log, (QStringList{
                           u"[Template] Start converting 1 product"_qs,
                           u"[Template] Converter: costco"_qs,
                           u"[Template] Exchange rate: 31.0, profit: 0.0%"_qs,
                           u"[Template] Stock: 30"_qs,
                           u"[Product 1] Start converting: "_qs + title,
                           u"[Product 1] Original price: 1299 TWD"_qs,
                           u"[Product 1] Result: title=\"%1\", price=1299.0 TWD, stock=8"_qs.arg(title),
                           u"[Product 1] SKU: 1.13kg"_qs,
                           u"[Product 1] Images: 1"_qs,
                           u"[Product 1] Converted: %1, price: 1299.0 TWD, stock: 8"_qs.arg(title),
                           u"[Template] Conversion complete: 1 succeeded, 0 failed"_qs,
                       }));
    }

    void logsAFailedEntryTwiceAndNamesEntries()
    {
        const auto log = std::make_shared<QStringList>();
        // Both names are numbers, so neither can serve as a title. The first entry has an
        // englishName to fall back on; the second has none, and its array-valued format makes it
        // fail.
        const auto outcome = run(u"// converter: costco"_qs, uR"([{"name":7,"englishName":"Tea","price":"12.5"},
                                      {"name":7,"images":[{"url":"/x","format":[]}]}])"_qs,
                                 Json{{"enableLogging", "true"}, {"exchangeRate", 1.0}, {"profitMargin", 5}}, log);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->size(), 1);
        // The text price is parsed, then multiplied by the rate and the margin: 12.5 * 1.0 * 1.05
        // = 13.125.
        QCOMPARE(outcome.value->first().price.toDouble(), 12.5 * 1.05);
        // Numbers are logged in the form they were given: the real 1.0 keeps its decimal, the
        // integer 5 has none.
        QCOMPARE(log->at(2), u"[Template] Exchange rate: 1.0, profit: 5%"_qs);
        QVERIFY(log->contains(u"[Product 1] Start converting: Tea"_qs));
        // An entry without a usable name is logged by its position, counted from 1.
        QVERIFY(log->contains(u"[Product 2] Start converting: Product 2"_qs));
        // No price line for a text price.
        QVERIFY(!log->join(u'\n').contains(u"Original price"));
        int failedLines = 0;
        for (const QString &line : *log)
            failedLines += line.startsWith(u"[Product 2] Failed: ") ? 1 : 0;
        // One failed entry leaves two lines with this prefix, but the closing summary counts it
        // once.
        QCOMPARE(failedLines, 2);
        QCOMPARE(log->last(), u"[Template] Conversion complete: 1 succeeded, 1 failed"_qs);
    }

    // The enable column holds JSON text, so true is a boolean, the quoted forms are strings and 1
    // is a number. Only the boolean and the lower-case string turn logging on.
    void loggingNeedsTrueInLowerCase_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<bool>("logs");
        QTest::newRow("true") << u"true"_qs << true;
        QTest::newRow("the text true") << u"\"true\""_qs << true;
        QTest::newRow("the text TRUE") << u"\"TRUE\""_qs << false;
        QTest::newRow("1") << u"1"_qs << false;
    }
    void loggingNeedsTrueInLowerCase()
    {
        QFETCH(QString, enable);
        QFETCH(bool, logs);
        const auto log = std::make_shared<QStringList>();
        Json parameters = Json::object();
        parameters["enableLogging"] = porlu::api::parseJson(enable);
        QVERIFY(run(QString(), u"[{\"name\":\"a\"}]"_qs, parameters, log).ok());
        // The conversion succeeds in every row, so an empty log can only mean that logging was
        // off.
        QCOMPARE(!log->isEmpty(), logs);
    }

    void aFailedRunReportsIntoTheCallersLog()
    {
        const auto log = std::make_shared<QStringList>();
        QVERIFY(run(QString(), u"[]"_qs, Json{{"enableLogging", true}}, log).failed());
        // The failure comes before the start line is written, so this is the only line. The log
        // repeats the error; the task itself still fails.
        QCOMPARE(*log, QStringList{u"[Template] Execution failed: FormatException: The product array is empty: give at "
                                   "least one product."_qs});
    }

    void theTemplatesPathFindsTheProducts()
    {
        // Calls the executor directly because run cannot give the template parameters of its own.
        // The template's path must win over the caller's, and its dot steps into nested objects:
        // data, then items.
        const auto outcome = porlu::test::runTask(
            TemplateExecutor::execute(templateWith(QString(), Json{{"productsArrayPath", "data.items"}}),
                                      u"{\"data\":{\"items\":[{\"name\":\"a\"}]}}"_qs,
                                      Json{{"productsArrayPath", "ignored"}}, porlu::l10n::catalogue()));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->size(), 1);
        const auto notText = porlu::test::runTask(TemplateExecutor::execute(
            templateWith(QString(), Json{{"productsArrayPath", 3}}), u"[]"_qs, nullptr, porlu::l10n::catalogue()));
        QVERIFY(notText.failed());
    }

    // Valid code needs a template name plus either a converter line or a function, and its
    // brackets must balance.
    void validatesSyntax_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a name and a converter") << u"// template-name: a\n// converter: costco"_qs << true;
        QTest::newRow("no name") << u"// converter: costco"_qs << false;
        QTest::newRow("blank") << u"  \n "_qs << false;
        QTest::newRow("a name alone") << u"// template-name: a"_qs << false;
        QTest::newRow("a balanced function")
            << u"// template-name: a\nfunction convert(s, p) { return [s]; }"_qs << true;
        // Two opening parentheses meet one closing one. The converter line would be enough by
        // itself, but it does not excuse unbalanced code after it.
        QTest::newRow("an unmatched parenthesis")
            << u"// template-name: a\n// converter: costco\nfunction convert(s, p) { return (1; }"_qs << false;
        // The check counts characters without parsing strings. The quoted brace makes two opening
        // against one closing, so code that would run as a script is still rejected.
        QTest::newRow("braces inside a string count")
            << u"// template-name: a\nfunction convert(s) { return '{'; }"_qs << false;
    }
    void validatesSyntax()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(TemplateExecutor::validateSyntax(code), valid);
    }

    void theRegistryHoldsTheBuiltInConverter()
    {
        const auto all = ConverterRegistry::getAllConverters();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first()->id(), u"costco"_qs);
        QCOMPARE(all.first()->name(), u"Costco"_qs);
        QVERIFY(ConverterRegistry::getConverter(u"costco"_qs));
        // Lookup goes by the id in its exact case; the display name does not find the converter.
        QVERIFY(!ConverterRegistry::getConverter(u"Costco"_qs));
    }

    // Each row checks one field of the record's JSON form. The expected column is JSON text too,
    // and a price must be written with a decimal point, such as 220.0, to be compared as a number.
    void convertsRetailerEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        const QString nuts = u"{\"name\":\"Kirkland Signature Mixed Nuts 1.13kg\"}"_qs;
        const QString taiwanDollars = u"{\"basePrice\":{\"value\":1299,\"currencyIso\":\"TWD\"}}"_qs;
        QTest::newRow("base price") << taiwanDollars << u"{\"exchangeRate\":1.0,\"profitMargin\":0.0}"_qs << u"price"_qs
                                    << u"1299.0"_qs;
        QTest::newRow("base currency") << taiwanDollars << u"{}"_qs << u"currency"_qs << u"\"TWD\""_qs;
        // 100 * 2 = 200, and a 10 percent margin on top gives 220.
        QTest::newRow("rate and margin") << u"{\"basePrice\":{\"value\":100}}"_qs
                                         << u"{\"exchangeRate\":2,\"profitMargin\":10}"_qs << u"price"_qs
                                         << u"220.0"_qs;
        // A base price counts only as an object with a value. A bare number is not used as a
        // price, which leaves 0.
        QTest::newRow("a plain base price") << u"{\"basePrice\":5}"_qs << u"{}"_qs << u"price"_qs << u"0.0"_qs;
        // A currencyIso beside the base price, not inside it, is not read either, so the default
        // USDT applies.
        QTest::newRow("a plain base price's currency")
            << u"{\"basePrice\":5,\"currencyIso\":\"TWD\"}"_qs << u"{}"_qs << u"currency"_qs << u"\"USDT\""_qs;
        QTest::newRow("currency of exact case")
            << u"{\"currency\":\"jpy\"}"_qs << u"{}"_qs << u"currency"_qs << u"\"USDT\""_qs;
        // The zoom image is left out and the product one kept. A plain text link needs no format;
        // its blanks are trimmed before it is joined to the shop address.
        QTest::newRow("images")
            << u"{\"images\":[{\"format\":\"zoom\",\"url\":\"/a.jpg\"},{\"format\":\"product\",\"url\":\"/b.jpg\"},"
               "\" /c.jpg \"]}"_qs
            << u"{}"_qs << u"imageUrls"_qs << u"[\"%1/b.jpg\",\"%1/c.jpg\"]"_qs.arg(kShop);
        // A full address stays as it is, and a relative one gains the shop address and the missing
        // slash. The blank entry is dropped and the repeated one appears once.
        QTest::newRow("links kept and joined")
            << u"{\"images\":[\"https://cdn.example/y.jpg\",\"img/x.jpg\",\"  \",\"img/x.jpg\"]}"_qs << u"{}"_qs
            << u"imageUrls"_qs << u"[\"https://cdn.example/y.jpg\",\"%1/img/x.jpg\"]"_qs.arg(kShop);
        // Once product-webp images are present, the product one is dropped. Of the two webp links
        // only the later, /w2, remains.
        QTest::newRow("webp first") << u"{\"images\":[{\"url\":\"/p\",\"format\":\"product\"},"
                                       "{\"url\":\"/w\",\"format\":\"product-webp\"},{\"url\":\"/w2\",\"format\":"
                                       "\"product-webp\"}]}"_qs
                                    << u"{}"_qs << u"imageUrls"_qs << u"[\"%1/w2\"]"_qs.arg(kShop);
        QTest::newRow("SKU from the name") << nuts << u"{}"_qs << u"skus"_qs << u"[\"1.13kg\"]"_qs;
        QTest::newRow("brand from the name") << nuts << u"{}"_qs << u"brand"_qs << u"\"Kirkland\""_qs;
        // Brands are matched as plain substrings regardless of case: the letters lg in Bulgogi are
        // enough.
        QTest::newRow("a brand inside a word")
            << u"{\"name\":\"Bulgogi sauce\"}"_qs << u"{}"_qs << u"brand"_qs << u"\"LG\""_qs;
        // Category words match the same way, here the tv in Stvorka.
        QTest::newRow("a category inside a word")
            << u"{\"name\":\"Stvorka lamp\"}"_qs << u"{}"_qs << u"category"_qs << u"\"ELECTRONICS\""_qs;
        QTest::newRow("a category from the description")
            << u"{\"name\":\"Box\",\"description\":\"<b>Daily</b> VITAMIN\"}"_qs << u"{}"_qs << u"category"_qs
            << u"\"HEALTH\""_qs;
        // The doubled backslashes reach the JSON parser as newline escapes. Tags are removed and
        // the run of newlines and spaces shrinks to one space.
        QTest::newRow("description cleaned") << u"{\"desc\":\"<p>Two\\n\\n  <i>bags</i></p>\"}"_qs << u"{}"_qs
                                             << u"description"_qs << u"\"Two bags\""_qs;
        // The single sku is trimmed but list items are not, so " A1 " differs from "A1" and both
        // stay. The empty text and the number are dropped.
        QTest::newRow("SKU list keeps blanks")
            << u"{\"sku\":\" A1 \",\"skus\":[\" A1 \",\"\",3]}"_qs << u"{}"_qs << u"skus"_qs << u"[\"A1\",\" A1 \"]"_qs;
        // Stock is looked for in the entry first, then in the parameters, and is 100 if neither
        // has it. This row and the next two walk down that order.
        QTest::newRow("stock as text") << u"{\"stock\":\"12\"}"_qs << u"{\"stock\":30}"_qs << u"stock"_qs << u"12"_qs;
        QTest::newRow("stock from the parameters") << u"{}"_qs << u"{\"stock\":\"30\"}"_qs << u"stock"_qs << u"30"_qs;
        QTest::newRow("stock by default") << u"{}"_qs << u"{}"_qs << u"stock"_qs << u"100"_qs;
        // The text is read as decimal; a leading zero does not make it octal.
        QTest::newRow("stock with leading zeros") << u"{\"stock\":\"017\"}"_qs << u"{}"_qs << u"stock"_qs << u"17"_qs;
        // A number too large to hold is treated like a missing one and falls back to 100, not to a
        // clamped maximum.
        QTest::newRow("stock beyond range")
            << u"{\"stock\":\"99999999999999999999\"}"_qs << u"{}"_qs << u"stock"_qs << u"100"_qs;
        QTest::newRow("an untitled entry") << u"{}"_qs << u"{}"_qs << u"title"_qs << u"\"未命名商品\""_qs;
        // The placeholder title must not yield a SKU.
        QTest::newRow("an untitled entry's SKUs") << u"{}"_qs << u"{}"_qs << u"skus"_qs << u"[]"_qs;
        QTest::newRow("a product link") << u"{\"url\":\" /p/1 \"}"_qs << u"{}"_qs << u"purchaseUrl"_qs
                                        << u"\"%1/p/1\""_qs.arg(kShop);
        // This value is an object, so it is compared as dumped text, and 120.0 must keep its
        // decimal.
        QTest::newRow("shipping of food") << u"{\"name\":\"Snack box\"}"_qs << u"{}"_qs << u"pickupServiceTypeFees"_qs
                                          << u"{\"HOME_DELIVERY\":120.0,\"SEVEN_ELEVEN\":60.0}"_qs;
        QTest::newRow("shipping of others")
            << u"{}"_qs << u"{}"_qs << u"pickupServiceTypes"_qs << u"[\"SEVEN_ELEVEN\"]"_qs;
        // Infinity parses as a real number in many parsers, but it must not reach the record, so
        // the price becomes 0.
        QTest::newRow("a non-finite price text")
            << u"{\"price\":\"Infinity\"}"_qs << u"{}"_qs << u"price"_qs << u"0.0"_qs;
    }
    void convertsRetailerEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, parameters);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const CostcoProductConverter converter(kShop);
        const ProductCreateParam record =
            converter.convert(porlu::api::parseJson(entry), porlu::api::parseJson(parameters), nullptr);
        // at throws if the field is missing from the JSON, so a misspelt or omitted field cannot
        // pass unnoticed.
        const Json actual = record.toJson().at(field.toStdString());
        const Json wanted = porlu::api::parseJson(expected);
        // Prices are products of reals: compared as numbers, to the last bits.
        if (wanted.is_number_float())
            QCOMPARE(actual.get<double>(), wanted.get<double>());
        else
            QCOMPARE(QString::fromStdString(actual.dump()), QString::fromStdString(wanted.dump()));
    }

    void fixedValuesAndTheSetting()
    {
        // Without an address of its own the converter reads the setting.
        const ProductCreateParam record =
            CostcoProductConverter().convert(Json{{"images", Json::array({"/z.png"})}}, Json::object(), nullptr);
        QCOMPARE(record.imageUrls.items(), QStringList{kShop + u"/z.png"_qs});
        // The fallbacks here and below differ from the expected values, so an unset field fails
        // the comparison.
        QCOMPARE(record.minStock.value_or(0), 10);
        QCOMPARE(record.stockAlertThreshold.value_or(0), 10);
        QCOMPARE(record.dailyShippingDeadline.value_or(QString()), u"18:00"_qs);
        QCOMPARE(record.enablePlatformDelivery.value_or(true), false);
        // The address must be present but empty, unlike productType below, which must not be set
        // at all.
        QVERIFY(record.pickupAddress && record.pickupAddress->isEmpty());
        QCOMPARE(record.tags.value_or(QString()), u"新品,熱銷"_qs);
        QVERIFY(!record.productType);
        QVERIFY(!record.supportsScheduledShipping);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output has to be
// included at the end because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TemplateExecutorTest)
#include "tst_template_executor.moc"
