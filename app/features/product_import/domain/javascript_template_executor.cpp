/*
 * Runs a template's convert function on one source entry and turns what it returns into a product
 * creation record. The path is linear: cut the function out of the template code, check its size,
 * wrap it with helpers and data into one script, await the shared engine, then parse the JSON text
 * it yields and read the fields. Script globals outlive a call, so the script guards each
 * definition and reloads the function when its hash changes. Wrongly typed text fields raise an
 * error, while other unreadable fields fall back to defaults. Failures are logged and passed on to
 * the caller.
 */
#include "features/product_import/domain/javascript_template_executor.h"

#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/import_value_readers.h"
#include "features/product_import/services/js_engine.h"

#include "app_localizations.h"
#include "core/utils/logger_config.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/json.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;

namespace {

core::Logger &jsExecutorLog()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(QStringLiteral("JavaScriptTemplateExecutor"));
    return logger;
}

// The match ends just after the opening brace, so extractConvertFunction can start counting inside
// the body.
const QRegularExpression &jsConvertDeclaration()
{
    static const QRegularExpression pattern(QStringLiteral("function\\s+convert\\s*\\([^)]*\\)\\s*\\{"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Function texts by their hash text, for the life of the process.
QHash<QString, QString> &jsFunctionTextCache()
{
    // Filled by buildExecutionCode and never emptied, so it grows by one entry for each distinct
    // function text.
    static QHash<QString, QString> cache;
    return cache;
}

// Hashes the UTF-16 bytes, two per code unit, and keeps the first eight digest bytes as one
// decimal number. Digits need no escaping where the script puts the hash between quotes.
QString jsHashText(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2), QCryptographicHash::Sha256);
    return QString::number(qFromBigEndian<quint64>(digest.constData()));
}

// Defined as a global once per runtime; the typeof guard makes later scripts skip it. In
// mapCategory the first rule that matches wins, so the order of the rules matters: "Home
// Electronics" gives ELECTRONICS, not HOME. extractBrand takes the text before the first blank, so
// "Acme Kettle" gives "Acme".
const char *const kJsHelpers = R"JS(if (typeof _helpers === 'undefined') {
  var _helpers = {
    cleanHtml: function (html) {
      if (!html) return '';
      return String(html).replace(/<[^>]*>/g, '').trim();
    },
    selectImage: function (images) {
      if (!images || images.length === 0) return null;
      var first = images[0];
      if (typeof first === 'string') return first;
      if (first && first.url) return first.url;
      return first;
    },
    mapCategory: function (category) {
      if (!category) return 'OTHER';
      var text = String(category).toLowerCase();
      var rules = [
        [['electronics', '電子'], 'ELECTRONICS'], [['clothing', '服装'], 'CLOTHING'], [['food', '食品'], 'FOOD'],
        [['books', '书籍'], 'BOOKS'], [['home', '家居'], 'HOME'], [['sports', '运动'], 'SPORTS'],
        [['beauty', '美妆'], 'BEAUTY'], [['toys', '玩具'], 'TOYS'], [['automotive', '汽车'], 'AUTOMOTIVE']
      ];
      for (var i = 0; i < rules.length; i++) {
        if (text.indexOf(rules[i][0][0]) >= 0 || text.indexOf(rules[i][0][1]) >= 0) return rules[i][1];
      }
      return 'OTHER';
    },
    extractBrand: function (name) {
      if (!name) return null;
      var text = String(name);
      var blank = text.search(/\s/);
      return blank < 0 ? text : text.substring(0, blank);
    }
  };
})JS";

// Lets a template write ProductCategoryEnum.BOOKS instead of a bare string. The values are the
// names createProductCreateParam looks up.
const char *const kJsCategories = R"JS(if (typeof ProductCategoryEnum === 'undefined') {
  var ProductCategoryEnum = {
    ELECTRONICS: 'ELECTRONICS', CLOTHING: 'CLOTHING', FOOD: 'FOOD', BOOKS: 'BOOKS', HOME: 'HOME',
    SPORTS: 'SPORTS', BEAUTY: 'BEAUTY', TOYS: 'TOYS', AUTOMOTIVE: 'AUTOMOTIVE', OTHER: 'OTHER'
  };
})JS";

// Treats an absent key and an explicit null alike, so the readers below apply the same default to
// both. The pointer refers into the result and is valid only while that object lives unchanged.
const Json *jsResultField(const Json &result, const char *key)
{
    const auto found = result.find(key);
    return found == result.end() || found->is_null() ? nullptr : &*found;
}

// The strict reader: a title of 5 raises an error instead of becoming "5" or the default. Only an
// absent or null field gives no value.
std::optional<QString> jsReadText(const Json &result, const char *key)
{
    const Json *value = jsResultField(result, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw typeError(QStringLiteral("type '%1' is not a subtype of type 'String?' (\"%2\")")
                            .arg(QString::fromUtf8(value->type_name()), QLatin1String(key)));
    return api::jsonString(*value);
}

std::optional<double> jsReadReal(const Json &result, const char *key)
{
    const Json *value = jsResultField(result, key);
    return value ? readImportReal(*value) : std::nullopt;
}

std::optional<qint64> jsReadInteger(const Json &result, const char *key)
{
    const Json *value = jsResultField(result, key);
    return value ? readImportInteger(*value) : std::nullopt;
}

// Accepts the usual spellings of true: " Yes ", "1" and any nonzero number count, while "on",
// arrays and objects are false.
bool jsReadFlag(const Json &result, const char *key)
{
    const Json *value = jsResultField(result, key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string()) {
        const QString text = api::jsonString(*value).trimmed().toLower();
        return text == u"true" || text == u"1" || text == u"yes";
    }
    if (value->is_number())
        return value->get<double>() != 0;
    return false;
}

// Drops items that are not strings and keeps the rest; a field that is not an array gives an empty
// set.
api::TextSet jsReadTextSet(const Json &result, const char *key)
{
    api::TextSet set;
    const Json *value = jsResultField(result, key);
    if (value && value->is_array()) {
        for (const Json &item : *value) {
            if (item.is_string())
                set.insert(api::jsonString(item));
        }
    }
    return set;
}

// The comparison is exact, so a caller that wants to ignore case must change the text first. The
// placeholder for unknown values is skipped, so a template cannot select it by its wire text.
template<class Enum>
std::optional<Enum> jsNamedValue(const QString &text)
{
    for (const Enum candidate : Enum::values()) {
        if (candidate != Enum::unknown_default_open_api && candidate.wireText() == text)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

JsEngine &JavaScriptTemplateExecutor::engine()
{
    return JsEngine::shared();
}

QString JavaScriptTemplateExecutor::extractConvertFunction(const QString &code)
{
    const QRegularExpressionMatch match = jsConvertDeclaration().match(code);
    if (!match.hasMatch())
        return code.trimmed();
    qsizetype start = match.capturedStart();
    // "async" belongs to the declaration.
    static const QRegularExpression asyncBefore(QStringLiteral("async\\s+$"));
    // The pattern is anchored to the end of the text before the declaration, so an "async" further
    // back is not taken. The view begins at the start of the code, which makes its offsets valid
    // in the code too.
    const QRegularExpressionMatch async = asyncBefore.match(QStringView(code).left(start));
    if (async.hasMatch())
        start = async.capturedStart();
    // The opening brace is already consumed, hence depth 1. For "function convert(s, p) { return
    // {}; } var x;" the depth goes 1, 2, 1, 0 and the scan stops right after the closing brace. If
    // the braces never balance, the scan ends with the code and everything is taken.
    qsizetype position = match.capturedEnd();
    int depth = 1;
    while (position < code.size() && depth > 0) {
        const QChar c = code.at(position++);
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
    }
    QString function = code.mid(start, position - start);
    // Helper functions written after convert must travel with it, or its calls to them would fail.
    const QString rest = code.mid(position).trimmed();
    if (!rest.isEmpty())
        function += QStringLiteral("\n\n") + rest;
    return function;
}

// Builds the script in a fixed order: helpers and category names, then the guarded function, then
// the call. The function text is appended rather than passed through arg(), so a "%1" inside a
// template stays as written.
QString JavaScriptTemplateExecutor::buildExecutionCode(const QString &functionText, const Json &entry,
                                                       const Json &parameters)
{
    const QString hash = jsHashText(functionText);
    QHash<QString, QString> &cache = jsFunctionTextCache();
    if (!cache.contains(hash))
        cache.insert(hash, functionText);
    const QString function = cache.value(hash);
    const QString entryJson = QString::fromStdString(api::dumpJson(entry));
    const QString parametersJson = QString::fromStdString(api::dumpJson(parameters));
    QString script;
    // Only a size hint: the constant leaves room for the fixed text, and the string still grows if
    // needed.
    script.reserve(function.size() + entryJson.size() + parametersJson.size() + 2400);
    script += QLatin1String(kJsHelpers);
    script += QStringLiteral("\n\n");
    script += QLatin1String(kJsCategories);
    // Running template A, A, B and then A defines convert three times: the second run finds its
    // own hash and skips the block, and the last one must replace B's function.
    script += QStringLiteral("\n\nif (typeof convert === 'undefined' || convert._codeHash !== '%1') {\n").arg(hash);
    script += function;
    // Only a plain function declaration leaves its block (an async one stays inside): the global is set here.
    script += QStringLiteral("\nif (typeof convert === 'function') { globalThis.convert = convert; "
                             "convert._codeHash = '%1'; }\n}\n\n")
                  .arg(hash);
    // The wrapping function keeps sourceData and params local. As global constants they would
    // clash with those of the previous entry, because the runtime keeps its globals.
    script += QStringLiteral("(function () {\n  const sourceData = ");
    script += entryJson;
    script += QStringLiteral(";\n  const params = ");
    script += parametersJson;
    // Returning text means only JSON has to cross from the engine. JSON.stringify writes NaN as
    // null, so a price of NaN arrives as a null field and is read as 0.
    script += QStringLiteral(";\n  return JSON.stringify(convert(sourceData, params));\n})()");
    return script;
}

// A text of 200 units is returned whole; one of 201 becomes its first 200 units plus three dots.
QString JavaScriptTemplateExecutor::truncateResult(const QString &text)
{
    if (text.size() <= kResultPreviewChars)
        return text;
    return text.left(kResultPreviewChars) + QStringLiteral("...");
}

ProductCreateParam JavaScriptTemplateExecutor::createProductCreateParam(const Json &result)
{
    using Category = api::ProductCreateParamCategoryEnum;
    using Currency = api::ProductCreateParamCurrencyEnum;
    using ServiceType = api::ProductCreateParamPickupServiceTypesEnum;
    // An array, a number or null is valid JSON but has no fields to read, so it is refused before
    // the lookups below.
    if (!result.is_object())
        throw typeError(QStringLiteral("type '%1' is not a subtype of type 'Map<String, dynamic>'")
                            .arg(QString::fromUtf8(result.type_name())));
    ProductCreateParam record;
    record.title = jsReadText(result, "title").value_or(QString());
    record.description = jsReadText(result, "description").value_or(QString());
    // A missing or unreadable price does not stop the import here. addProductPriceFaults later
    // reports such a 0 unless the source file gave a price for that position.
    record.price = jsReadReal(result, "price").value_or(0.0);
    // The code is compared as written, and anything that is not a string or not a known name gives
    // USDT.
    const Json *currency = jsResultField(result, "currency");
    record.currency =
        (currency && currency->is_string() ? jsNamedValue<Currency>(api::jsonString(*currency)) : std::nullopt)
            .value_or(Currency::USDT);
    record.stock = jsReadInteger(result, "stock").value_or(100);
    // Uppercased before the lookup, so "books" gives BOOKS; an unknown name gives OTHER.
    const Json *category = jsResultField(result, "category");
    record.category = (category && category->is_string() ? jsNamedValue<Category>(api::jsonString(*category).toUpper())
                                                         : std::nullopt)
                          .value_or(Category::OTHER);
    record.imageUrls = jsReadTextSet(result, "imageUrls");
    record.skus = jsReadTextSet(result, "skus");
    record.brand = jsReadText(result, "brand");
    record.purchaseUrl = jsReadText(result, "purchaseUrl");
    record.pickupAddress = jsReadText(result, "pickupAddress").value_or(QString());
    record.pickupLongitude = jsReadReal(result, "pickupLongitude").value_or(0.0);
    record.pickupLatitude = jsReadReal(result, "pickupLatitude").value_or(0.0);
    record.pickupTimeStart = jsReadText(result, "pickupTimeStart").value_or(QString());
    record.pickupTimeEnd = jsReadText(result, "pickupTimeEnd").value_or(QString());
    record.minStock = jsReadInteger(result, "minStock").value_or(10);
    record.stockAlertThreshold = jsReadInteger(result, "stockAlertThreshold").value_or(10);
    record.allowNegativeStock = jsReadFlag(result, "allowNegativeStock");
    record.dailyShippingDeadline = jsReadText(result, "dailyShippingDeadline").value_or(QStringLiteral("18:00"));
    record.enablePlatformDelivery = jsReadFlag(result, "enablePlatformDelivery");
    record.tags = jsReadText(result, "tags");
    record.shippingPreparationHours = jsReadInteger(result, "shippingPreparationHours");
    record.estimatedDeliveryDays = jsReadInteger(result, "estimatedDeliveryDays");
    // Assigned only when readable; otherwise the record keeps the value it was constructed with.
    if (const std::optional<double> threshold = jsReadReal(result, "freeShippingThreshold"))
        record.freeShippingThreshold = api::Number(*threshold);

    // Unknown names are skipped one by one, so a single bad entry does not discard the others.
    const Json *services = jsResultField(result, "supportedServiceTypes");
    if (services && services->is_array()) {
        for (const Json &item : *services) {
            if (!item.is_string())
                continue;
            if (const std::optional<ServiceType> type = jsNamedValue<ServiceType>(api::jsonString(item).toUpper()))
                record.pickupServiceTypes.append(*type);
        }
    }
    // Applies when the list is missing, empty or holds no known name.
    // applyShippingSettingsToProducts replaces both the types and the fees when it runs.
    if (record.pickupServiceTypes.isEmpty())
        record.pickupServiceTypes.append(ServiceType::SEVEN_ELEVEN);

    // Fees that cannot be read as numbers are left out. Keys are taken as they come, without
    // comparing them with the service types above.
    const Json *fees = jsResultField(result, "serviceTypeFees");
    if (fees && fees->is_object()) {
        for (auto it = fees->begin(); it != fees->end(); ++it) {
            if (const std::optional<double> fee = readImportReal(it.value()))
                record.pickupServiceTypeFees.insert(QString::fromStdString(it.key()), api::Number(*fee));
        }
    }
    if (record.pickupServiceTypeFees.isEmpty())
        record.pickupServiceTypeFees.insert(QStringLiteral("SEVEN_ELEVEN"), api::Number(60.0));
    record.shippingDescription = jsReadText(result, "shippingDescription");
    return record;
}

// The arguments are taken by value because the coroutine may be suspended at co_await after the
// caller's own variables are gone.
QCoro::Task<ProductCreateParam> JavaScriptTemplateExecutor::execute(QString code, Json entry, Json parameters,
                                                                    l10n::AppLocalizations catalogue)
{
    try {
        const QString function = extractConvertFunction(code);
        // Checked on the extracted text, not the whole template, and before the script is built:
        // 102400 units pass, 102401 do not.
        if (function.size() > kMaxFunctionChars)
            throw ImportError(ImportError::Kind::argument,
                              catalogue.jsTemplateCodeTooLarge(function.size(), kMaxFunctionChars));
        const QString script = buildExecutionCode(function, entry, parameters);
        const JsEvaluation evaluation = co_await engine().evaluate(script);
        // The specific outcomes are tested before the general isError check, so each keeps its own
        // message. This error is logged here with the engine's text and again by the outer
        // handler.
        if (evaluation.outcome == JsEvaluation::Outcome::unavailable) {
            jsExecutorLog().severe(QStringLiteral("JavaScript engine initialization failed: ") + evaluation.text);
            throw ImportError(ImportError::Kind::unsupported,
                              QStringLiteral("JavaScript engine initialization failed.\n"
                                             "The JavaScript engine (QuickJS) must be built into the program "
                                             "correctly.\nError: ")
                                  + evaluation.text);
        }
        if (evaluation.outcome == JsEvaluation::Outcome::timedOut) {
            const auto &limits = engine().limits();
            jsExecutorLog().severe(QStringLiteral("JavaScript template stopped at its time limit: ") + evaluation.text);
            // The count is divided by 1000 and shown with up to four significant digits: 1500
            // gives "1.5" and 2000 gives "2".
            throw plainError(catalogue.jsTemplateStoppedTimeLimit(
                QString::number(double(limits.deadline.count()) / 1000.0, 'g', 4)));
        }
        if (evaluation.outcome == JsEvaluation::Outcome::outOfMemory) {
            const auto &limits = engine().limits();
            jsExecutorLog().severe(QStringLiteral("JavaScript template stopped at its memory limit: ")
                                   + evaluation.text);
            // Integer division drops any part of a mebibyte: 67108864 bytes are shown as 64.
            throw plainError(catalogue.jsTemplateStoppedMemoryLimit(int(limits.memoryBytes / (1024 * 1024))));
        }
        if (evaluation.outcome == JsEvaluation::Outcome::outputTooLarge) {
            jsExecutorLog().severe(QStringLiteral("JavaScript template stopped at its output limit: ")
                                   + core::logPreview(evaluation.text));
            throw plainError(catalogue.jsTemplateStoppedOutputLimit(int(JsEngine::kMaxOutputBytes / (1024 * 1024))));
        }
        if (evaluation.outcome == JsEvaluation::Outcome::stopped) {
            jsExecutorLog().severe(QStringLiteral("JavaScript template stopped: ") + evaluation.text);
            throw plainError(catalogue.jsTemplateStoppedUnexpectedly());
        }
        if (evaluation.isError()) {
            jsExecutorLog().severe(QStringLiteral("JavaScript execution error: ") + core::logPreview(evaluation.text));
            throw plainError(catalogue.jsTemplateExecutionError(evaluation.text));
        }
        if (evaluation.text.isEmpty())
            throw plainError(catalogue.jsTemplateEmptyResult());
        // Parsing and field reading share this inner block, so broken JSON and a wrongly typed
        // field give the same kind of message. The log gets a preview of the JSON, the message its
        // first 200 units.
        try {
            co_return createProductCreateParam(api::parseJson(evaluation.text));
        } catch (const std::exception &error) {
            const LogText failure = logTextOf(error);
            jsExecutorLog().severe(QStringLiteral("Failed to parse JavaScript result: ") + failure
                                   + QStringLiteral("\nJSON: ") + core::logPreview(evaluation.text));
            throw plainError(
                catalogue.jsTemplateParseResultFailed(failure.rawLogText(), truncateResult(evaluation.text)));
        }
    } catch (const ImportError &error) {
        // Oversized code is a problem of the template, so it is logged as a warning without a
        // stack trace. In both cases the same exception is thrown again, so the caller still sees
        // its kind.
        if (error.kind() == ImportError::Kind::argument)
            jsExecutorLog().warning(QStringLiteral("Template code validation failed: ") + error.textForm());
        else
            jsExecutorLog().severe(QStringLiteral("Failed to execute JavaScript template code: ") + error.textForm(),
                                   error.textForm(), api::captureStackTrace());
        throw;
    } catch (const std::exception &error) {
        const LogText failure = logTextOf(error);
        jsExecutorLog().severe(QStringLiteral("Failed to execute JavaScript template code: ") + failure, failure,
                               api::captureStackTrace());
        throw;
    }
}

} // namespace porlu::features::product_import
