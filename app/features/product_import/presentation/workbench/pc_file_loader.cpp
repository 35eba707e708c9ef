/*
 * Turns a product file chosen in a dialog into a list of products with their source prices.
 * pickAndParseJsonFile drives the whole path: it awaits the picker, settles on a converter, has a
 * worker thread decode the file, then converts the entries, reads their prices and drops the
 * products whose price is faulty. Coroutine and worker share one DecodedProductFile through a
 * shared pointer, and the worker is done writing before the coroutine reads it. Products, prices
 * and faults are tied together only by list index, so the order of the late steps matters.
 */
#include "features/product_import/presentation/workbench/pc_file_loader.h"

#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/pc_helpers.h"
#include "features/product_import/domain/product_import_json.h"
#include "features/product_import/domain/template_executor.h"
#include "features/product_import/domain/template_storage.h"

#include "core/async/completer.h"
#include "core/async/next_turn.h"
#include "core/ui_kit/kit_controls.h"

#include "app_localizations.h"
#include "porlu/api/json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>

namespace porlu::features::product_import {

using api::Json;

namespace {

// A file read and decoded off the window's thread.
struct DecodedProductFile {
    // The entries under the template's products path: what the template converts and where each product's
    // source price is read.
    QList<Json> entries;
    // Null after a successful decode. When it is set, `entries` was never assigned, so look here
    // first.
    std::exception_ptr failure;
};

// `cannotOpen` is the user's text for a file that cannot be read and `catalogue` the one the decoder's words come
// from, both made on the window's thread.
void decodeProductFileInto(DecodedProductFile &file, const QString &path, const QString &productsArrayPath,
                           const QString &cannotOpen, const l10n::AppLocalizations &catalogue)
{
    // An exception must not leave a thread's function, as that would end the program. Whatever is
    // thrown here is stored, and the coroutine that waited raises it again.
    try {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            throw plainError(cannotOpen);
        // The size is shown in units of 1024 * 1024 bytes with one decimal: 5767168 bytes reads as
        // 5.5.
        const auto tooLarge = [&catalogue](qint64 size) {
            return plainError(catalogue.productImportFileTooLarge(QString::number(double(size) / (1024 * 1024), 'f', 1),
                                                                  int(kMaxProductFileMegabytes)));
        };
        if (source.size() > kMaxProductFileBytes)
            throw tooLarge(source.size());
        // Never more than the limit read: a file may grow while it is read.
        const QByteArray bytes = source.read(kMaxProductFileBytes + 1);
        // One byte over the limit is enough to prove that the file grew past it after the first
        // check. The message then gives the larger of the bytes read and the file's present size.
        if (bytes.size() > kMaxProductFileBytes)
            throw tooLarge(std::max<qint64>(bytes.size(), source.size()));
        const QString text = QString::fromUtf8(bytes);
        file.entries = decodeProductImportJson(text, productsArrayPath, catalogue).products;
    } catch (...) {
        file.failure = std::current_exception();
    }
}

// The arguments are taken by value because the coroutine and the worker both outlast the caller's
// expression. The worker's lambda holds copies of its own, along with a share of the file.
QCoro::Task<std::shared_ptr<DecodedProductFile>> decodeProductFileOffThread(QString path, QString productsArrayPath,
                                                                            QString cannotOpen,
                                                                            l10n::AppLocalizations catalogue)
{
    auto file = std::make_shared<DecodedProductFile>();
    core::Completer<bool> done;
    QThread *worker = QThread::create([file, path, productsArrayPath, cannotOpen, catalogue] {
        decodeProductFileInto(*file, path, productsArrayPath, cannotOpen, catalogue);
    });
    // Heard on the window's thread, after the worker has finished with the file.
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(),
                     [done]() mutable { done.complete(true); });
    // Both connections are made before start(), so even a worker that finishes at once is heard.
    // The thread object then deletes itself and must not be touched after the wait.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    co_await done.value();
    co_return file;
}

// Frees a large decoded file on a worker, so the window's thread does not spend its turn on it.
void releaseProductFileOffThread(std::shared_ptr<DecodedProductFile> file)
{
    // Only the last owner's reset frees the entries, so callers hand their pointer over with
    // std::move instead of keeping a copy.
    QThread *worker = QThread::create([file = std::move(file)]() mutable { file.reset(); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// Takes the entries whose source price cannot be read out of the list, moving the later prices along with
// their products; gives them back as failed, in file order.
QList<FailedProduct> leaveOutUnreadablePrices(QList<api::ProductCreateParam> &products, OriginalPrices &prices,
                                              const SourcePriceFaults &faults, const l10n::AppLocalizations &catalogue)
{
    QList<FailedProduct> leftOut;
    // Without faults both lists stay exactly as they came.
    if (faults.isEmpty())
        return leftOut;
    QList<api::ProductCreateParam> kept;
    OriginalPrices keptPrices;
    kept.reserve(products.size() - faults.size());
    // Prices are keyed by product index, so each kept price gets the index its product is about to
    // take. With products A, B, C and a fault at 1, A stays at 0 and C's price moves from key 2 to
    // key 1. A product without a price gets no key in the new map either.
    for (int i = 0; i < products.size(); ++i) {
        const auto fault = faults.constFind(i);
        if (fault != faults.cend()) {
            leftOut.append(FailedProduct{products.at(i).title, sourcePriceFaultWords(*fault, catalogue)});
            continue;
        }
        if (const auto price = prices.constFind(i); price != prices.cend())
            keptPrices.insert(int(kept.size()), *price);
        kept.append(std::move(products[i]));
    }
    products = std::move(kept);
    prices = std::move(keptPrices);
    return leftOut;
}

} // namespace

// Shows the dialog with open(), which returns at once, and suspends until one of three signals
// completes `picked`. The dialog deletes itself on closing, so nothing after the wait may use it.
QCoro::Task<std::optional<PickedProductFile>> DesktopProductFilePicker::pickJsonFile(QWidget *context)
{
    auto *dialog = new QFileDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("JSON (*.json)"));
    core::fitFileDialog(dialog);
    core::Completer<std::optional<PickedProductFile>> picked;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [picked](const QString &path) mutable {
        picked.complete(PickedProductFile{QFileInfo(path).fileName(), path});
    });
    // Closing without a choice yields none. This runs after a choice too, so the result rests on
    // the completer keeping the first value it was given.
    QObject::connect(dialog, &QDialog::finished, dialog, [picked]() mutable { picked.complete(std::nullopt); });
    // Covers a dialog destroyed along with its parent before it finished; otherwise the coroutine
    // would wait for ever.
    QObject::connect(dialog, &QObject::destroyed, [picked]() mutable { picked.complete(std::nullopt); });
    dialog->open();
    std::optional<PickedProductFile> result = co_await picked.value();
    co_return result;
}

bool templateLoggingEnabled(const Template &value)
{
    // The header can turn logging on but not off: with `enableLogging` false in the header and
    // true in the parameters, the result is true. The header also accepts the string "true", while
    // the parameter has to be a boolean.
    const Json config = parseTemplateConfig(value.code);
    const auto header = config.find("enableLogging");
    if (header != config.end()
        && ((header->is_boolean() && header->get<bool>())
            || (header->is_string() && api::jsonString(*header) == u"true")))
        return true;
    if (value.parameters && value.parameters->is_object()) {
        const auto parameter = value.parameters->find("enableLogging");
        return parameter != value.parameters->end() && parameter->is_boolean() && parameter->get<bool>();
    }
    return false;
}

QCoro::Task<std::optional<PcFileLoadResult>> pickAndParseJsonFile(IProductFilePicker *picker, QWidget *context,
                                                                  QString sourceCurrency,
                                                                  l10n::AppLocalizations catalogue,
                                                                  std::optional<Template> selectedTemplate,
                                                                  QString selectedConverter)
{
    if (!picker)
        co_return std::nullopt;
    const std::optional<PickedProductFile> picked = co_await picker->pickJsonFile(context);
    if (!picked)
        co_return std::nullopt;
    if (picked->path.isEmpty())
        throw plainError(catalogue.productImportReadFilePathFailed());

    Template converter;
    bool logging = false;
    Json parameters = Json::object();
    parameters["exchangeRate"] = 1.0;
    parameters["profitMargin"] = 0.0;
    // The built-in identity wins even when a template is also given. Logging stays off on this
    // branch, so the result carries no log lines.
    if (selectedConverter == kBuiltInConverterId) {
        // Milliseconds become microseconds: 1700000000000 turns into 1700000000000000.
        const api::WireDateTime now =
            api::WireDateTime::fromMicrosecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch() * 1000, false);
        converter.id = ExampleTemplates::kCostcoTemplateId;
        converter.name = catalogue.productImportCostcoTemplateName();
        converter.description = catalogue.productImportCostcoTemplateDescription();
        converter.code = co_await ExampleTemplates::costcoTemplate();
        converter.parameters = Json::object();
        converter.createdAt = now;
        converter.updatedAt = now;
    } else {
        // Reached only after a file was chosen, so a cancelled dialog ends quietly even with no
        // template selected.
        if (!selectedTemplate)
            throw plainError(catalogue.productImportUnsupportedTemplate());
        converter = *selectedTemplate;
        logging = templateLoggingEnabled(converter);
        parameters["enableLogging"] = logging;
    }

    QString cannotOpen = catalogue.productImportCannotOpenFile(QFileInfo(picked->path).fileName());
    std::shared_ptr<DecodedProductFile> file = co_await decodeProductFileOffThread(
        picked->path, TemplateExecutor::productsArrayPathOf(converter), std::move(cannotOpen), catalogue);
    // The exception is copied out first, because the next call gives the file away.
    if (const std::exception_ptr failure = file->failure) {
        releaseProductFileOffThread(std::move(file));
        std::rethrow_exception(failure);
    }
    // A null log stands for logging switched off, and is tested again before the lines are copied
    // to the result.
    ImportLog log = logging ? std::make_shared<QStringList>() : nullptr;
    QList<int> sourcePositions;
    QList<api::ProductCreateParam> products = co_await TemplateExecutor::executeEntries(
        converter, file->entries, parameters, catalogue, log, &sourcePositions);

    // The source prices of a long file in a turn of their own.
    co_await core::nextTurn();
    PcFileLoadResult result;
    // Each product's own entry: an entry that failed conversion has no product, and must not lend its price
    // (or its fault) to the next one.
    QList<Json> priceItems;
    // `sourcePositions` gives, for product i, the index of the entry it came from. If entry 1 of
    // three fails, the positions are 0 and 2, and `priceItems` holds entries 0 and 2 at indices 0
    // and 1.
    priceItems.reserve(sourcePositions.size());
    // A position past the end yields a null entry instead of being skipped, which keeps the later
    // items level with their products.
    for (const int position : std::as_const(sourcePositions))
        priceItems.append(position < file->entries.size() ? file->entries.at(position) : Json());
    SourcePriceFaults faults;
    result.sourceCurrency =
        extractOriginalPrices(priceItems, int(products.size()), result.originalPrices, sourceCurrency, &faults);
    // From here on only the copies in `priceItems` are needed, so the decoded file can go.
    releaseProductFileOffThread(std::move(file));
    // Must come before the removal below: the faults are keyed by the index in the full product
    // list, and those indices shift once products are taken out.
    addProductPriceFaults(products, result.originalPrices, faults);
    result.leftOut = leaveOutUnreadablePrices(products, result.originalPrices, faults, catalogue);
    // Raises only when price faults emptied the list. An empty list with nothing left out passes
    // on as a normal result.
    if (products.isEmpty() && !result.leftOut.isEmpty())
        throw formatError(catalogue.templateExecutorNothingConvertedFirstError(result.leftOut.first().error));
    // Runs on the kept products only, after the faulty ones are gone.
    applyPriceConversionToProducts(products);
    result.fileName = picked->name;
    result.products = std::move(products);
    if (log)
        result.logs = *log;
    co_return result;
}

} // namespace porlu::features::product_import
