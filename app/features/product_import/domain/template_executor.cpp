/*
 * Converts the entries of a product file into product records by running a template over them. The
 * text is decoded first, the parameters are merged once for the whole run, and the entries are
 * then converted in turn, each by the template's own JavaScript or by the built-in converter its
 * header names. An entry that fails is set aside while the others go on; the run itself fails when
 * no record comes out. Log lines from every step go to one shared list.
 */
#include "features/product_import/domain/template_executor.h"

#include "features/product_import/domain/converters/converter_registry.h"
#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/import_value_readers.h"
#include "features/product_import/domain/javascript_template_executor.h"
#include "features/product_import/domain/product_import_json.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/async/next_turn.h"
#include "core/utils/logger_config.h"
#include "porlu/api/json.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <array>

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;

namespace {

// Entries converted between two turns of the event loop, at most this long.
constexpr qint64 kConversionSliceMs = 8;

core::Logger &executorLog()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(QStringLiteral("TemplateExecutor"));
    return logger;
}

// Looks for the declaration in the text without parsing the script: "function convert(item) {"
// matches, an arrow function does not, and a declaration inside a comment counts as well.
const QRegularExpression &executorConvertDeclaration()
{
    static const QRegularExpression pattern(QStringLiteral("function\\s+convert\\s*\\([^)]*\\)\\s*\\{"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

LogText errorTextForm(const std::exception &error)
{
    return logTextOf(error);
}

// Holds references only. executeTemplate builds it from its own by-value parameters, which live in
// the coroutine's frame, so the run must not be kept beyond that task.
struct ConversionRun {
    const QString &code;
    const Json &merged;
    const l10n::AppLocalizations &catalogue;
    QStringList *log; // null while logging is off
};

QString recordPriceText(const ProductCreateParam &record)
{
    return importRealText(record.price.toDouble());
}

// One entry through the built-in converter the header names.
ProductCreateParam convertWithBuiltIn(const ConversionRun &run, const Json &entry, int n)
{
    const TemplateHeader header = TemplateExecutor::parseTemplateCode(run.code);
    const auto converter = ConverterRegistry::getConverter(header.converter);
    // The error lists the registered ids, so a misspelt name in the header can be put right from
    // the message alone.
    if (!converter) {
        QStringList ids;
        for (const auto &registered : ConverterRegistry::getAllConverters())
            ids.append(registered->id());
        throw plainError(QStringLiteral("Converter not found: ") + header.converter
                         + QStringLiteral(". Available converters: ") + ids.join(QStringLiteral(", ")));
    }
    // A copy for this entry, since the header's config is laid over it and it may get logging
    // keys. The config wins over the merged parameters: with "stock" 5 in those and 10 in the
    // header, the converter is given 10.
    Json parameters = run.merged;
    if (header.config) {
        for (auto it = header.config->begin(); it != header.config->end(); ++it)
            parameters[it.key()] = it.value();
    }
    // The two extra keys reach the converter only while logging is on. The source price is logged
    // only when "basePrice" holds a number under "value"; an entry without one is still converted.
    if (run.log) {
        parameters["_enableLogging"] = true;
        parameters["_productIndex"] = n;
        const auto basePrice = entry.find("basePrice");
        if (basePrice != entry.end() && basePrice->is_object()) {
            const auto value = basePrice->find("value");
            if (value != basePrice->end() && value->is_number()) {
                const auto currency = basePrice->find("currencyIso");
                run.log->append(run.catalogue.templateExecutorLogOriginalPrice(
                    n, importValueText(*value),
                    currency != basePrice->end() && currency->is_string() ? api::jsonString(*currency)
                                                                          : QStringLiteral("N/A")));
            }
        }
    }
    return converter->convert(entry, parameters, run.log);
}

void logConverted(const ConversionRun &run, const ProductCreateParam &record, int n)
{
    if (!run.log)
        return;
    run.log->append(run.catalogue.templateExecutorLogConverted(n, record.title, recordPriceText(record),
                                                               record.currency.wireText(), record.stock));
    if (!record.skus.isEmpty())
        run.log->append(run.catalogue.templateExecutorLogSku(n, record.skus.items().join(QStringLiteral(", "))));
    if (!record.imageUrls.isEmpty())
        run.log->append(run.catalogue.templateExecutorLogImageCount(n, record.imageUrls.size()));
}

// The inputs are taken by value because the task can be suspended while JavaScript runs. log is a
// plain pointer, so the caller must keep the list alive until the task ends, as executeEntries
// does with its shared list.
QCoro::Task<ProductCreateParam> executeTemplate(QString code, Json entry, Json merged, l10n::AppLocalizations catalogue,
                                                QStringList *log, int n)
{
    const ConversionRun run{code, merged, catalogue, log};
    try {
        ConverterRegistry::initialize();
        ProductCreateParam record;
        // A convert function takes precedence: a template that has both one and a converter header
        // runs the JavaScript.
        if (TemplateExecutor::hasConvertFunction(code)) {
            if (log)
                log->append(catalogue.templateExecutorLogUsingJavaScript(n));
            record = co_await JavaScriptTemplateExecutor::execute(code, entry, merged, catalogue);
        } else {
            record = convertWithBuiltIn(run, entry, n);
        }
        logConverted(run, record, n);
        co_return record;
    } catch (const std::exception &error) {
        // Logged here and thrown on; executeEntries catches the failure as a value and goes on to
        // the next entry.
        executorLog().severe(QStringLiteral("Template execution failed: ") + errorTextForm(error));
        if (log)
            log->append(catalogue.templateExecutorLogItemFailed(n, errorTextForm(error).rawLogText()));
        throw;
    }
}

QString entryName(const Json &entry, const l10n::AppLocalizations &catalogue, int n)
{
    // "name" is tried before "englishName", and a value that is not a text is passed over. The
    // fallback is a numbered name from the catalogue.
    for (const char *key : {"name", "englishName"}) {
        const auto value = entry.find(key);
        if (value != entry.end() && value->is_string())
            return api::jsonString(*value);
    }
    return catalogue.templateExecutorDefaultProductName(n);
}

} // namespace

bool TemplateExecutor::hasConvertFunction(const QString &code)
{
    return executorConvertDeclaration().match(code).hasMatch();
}

// Reads the header in two passes: first the "// converter:" and "// config:" lines, then bare
// settings such as "stock: 25" anywhere in the text, which fill in only keys the config lacks. The
// config stays unset when neither pass finds anything.
TemplateHeader TemplateExecutor::parseTemplateCode(const QString &code)
{
    TemplateHeader header;
    const QStringList lines = code.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u"// converter:")) {
            // A later converter line replaces an earlier one; 13 is the length of "// converter:".
            header.converter = line.mid(13).trimmed();
        } else if (line.startsWith(u"// config:")) {
            try {
                // A later readable config line replaces the earlier one whole; their keys are not
                // merged. A line that does not parse or is no object is only logged, and the
                // config read so far stays.
                Json config = api::parseJson(line.mid(10).trimmed());
                if (!config.is_object())
                    throw formatError(QStringLiteral("the config line is not a JSON object"));
                header.config = std::move(config);
            } catch (const std::exception &error) {
                executorLog().warning(QStringLiteral("Failed to parse template config: ") + errorTextForm(error));
            }
        }
    }
    struct BareSetting {
        const char *key;
        QList<QRegularExpression> patterns;
    };
    const auto anyCase = QRegularExpression::CaseInsensitiveOption;
    // Built once, as the header is parsed again for every entry a built-in converter handles. The
    // currency needs two patterns, one for each kind of quote.
    static const std::array<BareSetting, 4> settings{{
        {"stock", {QRegularExpression(QStringLiteral("stock\\s*:\\s*(\\d+)"), anyCase)}},
        {"minStock", {QRegularExpression(QStringLiteral("minStock\\s*:\\s*(\\d+)"), anyCase)}},
        {"stockAlertThreshold", {QRegularExpression(QStringLiteral("stockAlertThreshold\\s*:\\s*(\\d+)"), anyCase)}},
        {"currency",
         {QRegularExpression(QStringLiteral("currency\\s*:\\s*'([^']+)'"), anyCase),
          QRegularExpression(QStringLiteral("currency\\s*:\\s*\"([^\"]+)\""), anyCase)}},
    }};
    for (const BareSetting &setting : settings) {
        // The key's presence decides, so even a null in the config keeps the text from being
        // searched.
        if (header.config && header.config->contains(setting.key))
            continue;
        // Having more than one pattern is what marks a setting as text here. A numeric setting
        // given a second pattern would be stored as text.
        const bool isText = setting.patterns.size() > 1;
        std::optional<Json> found;
        for (const QString &raw : lines) {
            const QString line = raw.trimmed();
            for (const QRegularExpression &pattern : setting.patterns) {
                const QRegularExpressionMatch match = pattern.match(line);
                // The first value found stands: the earliest line wins, and within a line the
                // single-quoted currency comes before the double-quoted one.
                if (!match.hasMatch() || found)
                    continue;
                if (isText) {
                    found = Json(match.captured(1).toStdString());
                } else if (const std::optional<qint64> number = parseImportInteger(match.captured(1))) {
                    found = Json(*number);
                }
            }
            if (found)
                break;
        }
        if (found) {
            if (!header.config)
                header.config = Json::object();
            (*header.config)[setting.key] = *found;
        }
    }
    return header;
}

// A quick check of the text that runs nothing. Brackets are counted, not paired, so ")(" passes,
// and a lone "{" inside a string makes the check fail.
bool TemplateExecutor::validateSyntax(const QString &code)
{
    if (code.trimmed().isEmpty() || !code.contains(u"// template-name:"))
        return false;
    if (hasConvertFunction(code))
        return code.count(u'{') == code.count(u'}') && code.count(u'(') == code.count(u')')
               && code.count(u'[') == code.count(u']');
    return code.contains(u"// converter:");
}

QCoro::Task<QList<ProductCreateParam>> TemplateExecutor::execute(Template value, QString fileText, Json parameters,
                                                                 l10n::AppLocalizations catalogue,
                                                                 ImportLog logMessages)
{
    QList<Json> entries;
    // Only the decoding is guarded here. executeEntries logs its own failures, so awaiting it
    // inside this block would log them twice.
    try {
        entries = decodeProductImportJson(fileText, productsArrayPathOf(value), catalogue).products;
    } catch (const std::exception &error) {
        executorLog().severe(QStringLiteral("Template conversion failed: ") + errorTextForm(error));
        if (logMessages)
            logMessages->append(catalogue.templateExecutorLogExecuteFailed(errorTextForm(error).rawLogText()));
        throw;
    }
    QList<ProductCreateParam> records = co_await executeEntries(
        std::move(value), std::move(entries), std::move(parameters), std::move(catalogue), std::move(logMessages));
    co_return records;
}

// Looks only at the template's stored parameters; the ones passed to execute do not change the
// path. Missing or null means "products", while a value of another type raises an error instead of
// falling back.
QString TemplateExecutor::productsArrayPathOf(const Template &value)
{
    QString productsArrayPath = kDefaultProductsArrayPath;
    if (value.parameters && value.parameters->is_object()) {
        const auto path = value.parameters->find("productsArrayPath");
        if (path != value.parameters->end() && !path->is_null()) {
            if (!path->is_string())
                throw typeError(QStringLiteral("type '%1' is not a subtype of type 'String?' (\"productsArrayPath\")")
                                    .arg(QString::fromUtf8(path->type_name())));
            productsArrayPath = api::jsonString(*path);
        }
    }
    return productsArrayPath;
}

// Returns the converted records in entry order, without the failed ones, so a record's index may
// differ from its entry's. sourcePositions maps them back, counting from 0: if the second of three
// entries fails, it holds 0 and 2. It must stay alive until the task ends.
QCoro::Task<QList<ProductCreateParam>> TemplateExecutor::executeEntries(Template value, QList<Json> entries,
                                                                        Json parameters,
                                                                        l10n::AppLocalizations catalogue,
                                                                        ImportLog logMessages,
                                                                        QList<int> *sourcePositions)
{
    if (sourcePositions)
        sourcePositions->clear();
    // Without a caller's list the lines go to a temporary one, so the code below can append
    // without a check. Holding the shared pointer here also keeps the list alive for the tasks
    // given its raw pointer.
    ImportLog lines = logMessages ? logMessages : std::make_shared<QStringList>();
    try {
        Json merged = Json::object();
        if (value.parameters && value.parameters->is_object())
            merged = *value.parameters;
        // The call's parameters are laid over the template's: a stored "exchangeRate" of 30 and a
        // passed one of 32 give 32.
        if (parameters.is_object()) {
            for (auto it = parameters.begin(); it != parameters.end(); ++it)
                merged[it.key()] = it.value();
        }
        if (entries.isEmpty())
            throw formatError(catalogue.productImportJsonNoProducts());

        // Read after the merge, so the call can switch logging on or off. Only true and the text
        // "true" count; 1 or "True" leave it off.
        const auto enable = merged.find("enableLogging");
        const bool logging = enable != merged.end()
                             && ((enable->is_boolean() && enable->get<bool>())
                                 || (enable->is_string() && api::jsonString(*enable) == u"true"));
        ConverterRegistry::initialize();
        if (logging) {
            lines->append(catalogue.templateExecutorLogStart(entries.size()));
            lines->append(catalogue.templateExecutorLogConverter(parseTemplateCode(value.code).converter));
            // 31 and 0 are only shown in the log when the keys are missing; merged is not changed.
            const auto rate = merged.find("exchangeRate");
            const auto margin = merged.find("profitMargin");
            lines->append(catalogue.templateExecutorLogRateProfit(
                rate != merged.end() ? importValueText(*rate) : importRealText(31.0),
                margin != merged.end() ? importValueText(*margin) : importRealText(0.0)));
            const auto stock = merged.find("stock");
            if (stock != merged.end())
                lines->append(catalogue.templateExecutorLogStock(importValueText(*stock)));
        }

        QList<ProductCreateParam> records;
        QStringList failures;
        // Measures the work since the last turn of the event loop, which keeps a long file from
        // blocking the thread. The check comes after an entry, so an entry is not cut short: at 3
        // ms each, the loop yields after the third, at 9 ms.
        QElapsedTimer slice;
        slice.start();
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const int n = int(index + 1);
            const Json &entry = entries.at(index);
            if (logging)
                lines->append(catalogue.templateExecutorLogItemStart(n, entryName(entry, catalogue, n)));
            // The entry is converted in a task of its own, so its failure is a value here.
            auto converted = co_await core::attempt(
                executeTemplate(value.code, entry, merged, catalogue, logging ? lines.get() : nullptr, n));
            if (converted) {
                const ProductCreateParam &record = *converted;
                if (logging)
                    lines->append(catalogue.templateExecutorLogItemSuccess(n, record.title, recordPriceText(record),
                                                                           record.currency.wireText(), record.stock));
                // The record and its position are appended together, so the two lists stay the
                // same length.
                records.append(record);
                if (sourcePositions)
                    sourcePositions->append(int(index));
            } else {
                // These words go to the import's log and perhaps into the final error; the
                // program's own log gets the fuller description.
                const QString failure =
                    importFailureWords(converted.failure(), catalogue.templateExecutorEntryFailed());
                failures.append(failure);
                executorLog().warning(QStringLiteral("Product conversion failed: ") + converted.describeForLog());
                if (logging)
                    lines->append(catalogue.templateExecutorLogItemFailed(n, failure));
            }
            if (slice.elapsed() >= kConversionSliceMs) {
                co_await core::nextTurn();
                // Restarted after the turn, so time spent on other events does not count against
                // the next entries.
                slice.restart();
            }
        }
        if (logging)
            lines->append(catalogue.templateExecutorLogComplete(records.size(), failures.size()));
        // Some failures alone do not raise an error: the caller gets the records that worked, and
        // the failed ones show only in the logs.
        if (records.isEmpty()) {
            // In the user's language, with the first entry's reason (a limit that stopped the template names it).
            throw formatError(failures.isEmpty()
                                  ? catalogue.templateExecutorNothingConverted()
                                  : catalogue.templateExecutorNothingConvertedFirstError(failures.first()));
        }
        co_return records;
    } catch (const std::exception &error) {
        executorLog().severe(QStringLiteral("Template conversion failed: ") + errorTextForm(error));
        // Uses logMessages, not lines, and ignores enableLogging: a caller that passed a list is
        // told of the failure even with logging off.
        if (logMessages)
            logMessages->append(catalogue.templateExecutorLogExecuteFailed(errorTextForm(error).rawLogText()));
        throw;
    }
}

} // namespace porlu::features::product_import
