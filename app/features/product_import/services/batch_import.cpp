/*
 * Splits a product list into consecutive batches, sends them one after another, and folds every
 * answer or failure into one ProductImportResult. Both coroutine forms share the same path:
 * importBatches() cuts the positions, core::attempt() turns an exception into a value, and then
 * countAnsweredBatch() or failBatch() books the products. When refusedForItsContent() recognises
 * the failure, the batch is sent again one product at a time. successCount grows during the run,
 * while failedCount is taken at the end from the size of failedProducts, so the two must not be
 * kept separately.
 */
#include "features/product_import/services/batch_import.h"

#include "features/product_import/domain/import_error.h"

#include "core/async/attempt.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api_exception.h"

#include <QHash>

namespace porlu::features::product_import {

using api::Product;
using api::ProductCreateParam;

namespace {

// A half-open range of positions in the product list, so end - first is the number of products and
// the end of one batch is the first of the next.
struct ImportBatch {
    int first = 0; // position of the first product
    int end = 0;   // position after the last one
};

// The last batch takes what is left: a count of 120 gives {0, 50}, {50, 100} and {100, 120}. A
// count of 0 gives no batch, so an empty import sends nothing and returns zero counts.
QList<ImportBatch> importBatches(qsizetype count)
{
    QList<ImportBatch> batches;
    for (int first = 0; first < count; first += kImportBatchSize)
        batches.append({first, int(std::min<qsizetype>(count, first + kImportBatchSize))});
    return batches;
}

// Books every product of the batch as failed with one shared text, taken from the failure, with
// the catalogue's batch text handed over as the fallback.
void failBatch(ProductImportResult &result, const QList<ProductCreateParam> &list, const ImportBatch &batch,
               const std::exception_ptr &failure)
{
    const QString error =
        core::ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().productImportBatchFailed());
    // The list may have become shorter than when the batches were cut, because one form reads a
    // list that is still being edited; the bound keeps at() inside it.
    for (int position = batch.first; position < std::min<qsizetype>(batch.end, list.size()); ++position)
        result.failedProducts.append({list.at(position).title, error});
}

// A batch the server answered: the products it holds are created, matched by title where the answer names
// them; the rest of the batch was not confirmed and counts as failed.
void countAnsweredBatch(ProductImportResult &result, const QList<ProductCreateParam> &list, const ImportBatch &batch,
                        const std::optional<QList<Product>> &answer)
{
    // Counts per title rather than a plain set, because several products may carry the same title
    // and each created one may confirm only one of them.
    QHash<QString, int> named;
    int untitled = 0;
    // An answer without a body leaves both counters at zero, so every product of the batch ends up
    // as not confirmed.
    if (answer) {
        for (const Product &created : *answer) {
            if (created.title.isEmpty())
                ++untitled;
            else
                ++named[created.title];
        }
    }
    const QString notConfirmed = l10n::catalogue().productImportNotConfirmed();
    QList<int> unmatched;
    for (int position = batch.first; position < std::min<qsizetype>(batch.end, list.size()); ++position) {
        // Each match uses up one created product. With A, A, B sent and only one A answered, the
        // first A succeeds, while the second A and B go to unmatched.
        auto found = named.find(list.at(position).title);
        if (found != named.end() && found.value() > 0) {
            --found.value();
            ++result.successCount;
        } else {
            unmatched.append(position);
        }
    }
    // Products the answer gives without a title, or under another one, stand for the unmatched in order.
    int others = untitled;
    // What remains in the counters was created but matched no title that was sent. With A, A, B
    // sent and A, C and an untitled product answered, one C and one untitled give others = 2,
    // which covers the second A and B, so all three count as created.
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        others += it.value();
    for (int position : std::as_const(unmatched)) {
        if (others > 0) {
            --others;
            ++result.successCount;
        } else {
            result.failedProducts.append({list.at(position).title, notConfirmed});
        }
    }
}

// Whether the server refused the request for what it holds (an answer of 400 or 422): then one product of the
// batch may be the cause, and each is sent alone so that only the refused ones fail. A failure without such
// an answer (no connection, a server error) may have created the batch, so nothing is sent again.
bool refusedForItsContent(const std::exception_ptr &failure)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be
    // null, so this is called only after an attempt has failed.
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &error) {
        // An ApiException that wraps another exception is not taken as the server's refusal, even
        // if its code is 400 or 422.
        return !error.hasInner() && (error.code() == 400 || error.code() == 422);
    } catch (...) {
        return false;
    }
}

// Calls the creator inside a task, so a failure raised before the request leaves is a failure of the batch.
QCoro::Task<std::optional<QList<Product>>> sendImportBatch(ProductBatchCreator createBatch,
                                                           QList<ProductCreateParam> batch)
{
    // Thrown inside the coroutine, the error is stored in the task and surfaces at the co_await,
    // where core::attempt() catches it; thrown by a plain function it would escape before
    // attempt() was entered.
    if (!createBatch)
        throw plainError(QStringLiteral("no endpoint client to create products"));
    co_return co_await createBatch(std::move(batch));
}

} // namespace

// Wraps the list in a shared pointer that nobody else holds, so this form runs the code of the
// shared one on a list that cannot change under it.
QCoro::Task<ProductImportResult> batchImportProducts(const api::ProductsApi &products, QList<ProductCreateParam> list,
                                                     std::function<void(int, int, int)> onBatch)
{
    return batchImportProducts(products, std::make_shared<const QList<ProductCreateParam>>(std::move(list)),
                               std::move(onBatch));
}

QCoro::Task<ProductImportResult> batchImportProducts(const api::ProductsApi &products,
                                                     std::shared_ptr<const QList<ProductCreateParam>> shared,
                                                     std::function<void(int, int, int)> onBatch)
{
    core::Logger &logger = core::LoggerConfig::getLogger(QStringLiteral("MobileImportLogic"));
    // The pointer is a by-value parameter and lives in the coroutine frame, which keeps this
    // reference valid across every co_await. The contents may still change at each suspension, so
    // nothing read from the list earlier can be relied on afterwards.
    const QList<ProductCreateParam> &list = *shared;
    ProductImportResult result;
    // Batches and totals come from this one reading; products appended later are not sent, because
    // no batch covers their positions.
    const qsizetype startCount = list.size();
    result.totalCount = int(startCount);
    const QList<ImportBatch> batches = importBatches(startCount);
    const int count = int(batches.size());
    for (int index = 0; index < count; ++index) {
        const ImportBatch &batch = batches.at(index);
        const int number = index + 1;
        if (onBatch)
            onBatch(number, count, batch.end);
        // Positions are logged from 1: the batch {50, 100} appears as 51-100, with 50 products.
        logger.info(QStringLiteral("導入批次 %1/%2：處理商品 %3-%4 (共 %5 個)")
                        .arg(number)
                        .arg(count)
                        .arg(batch.first + 1)
                        .arg(batch.end)
                        .arg(batch.end - batch.first));
        // mid() makes its own list at this moment, so edits made while the request is under way do
        // not reach it. The result has two levels: answer is empty on failure, and *answer is
        // itself an optional that is empty when there was no body.
        auto answer =
            co_await core::attempt(products.batchCreateProducts(list.mid(batch.first, batch.end - batch.first)));
        if (!answer) {
            logger.warning(
                LogText(QStringLiteral("批次 %1/%2 導入失敗: %3").arg(number).arg(count)).arg(answer.describeForLog()));
            // A batch of one is not sent again, since the same single product would only repeat
            // the request. With 51 products, a refused second batch goes straight to failBatch().
            if (batch.end - batch.first > 1 && refusedForItsContent(answer.failure())) {
                // The size is checked again on every round because the list can shrink during the
                // awaits in this loop.
                for (int position = batch.first; position < batch.end && position < list.size(); ++position) {
                    const ImportBatch single{position, position + 1};
                    auto alone = co_await core::attempt(products.batchCreateProducts(list.mid(position, 1)));
                    if (alone)
                        countAnsweredBatch(result, list, single, *alone);
                    else
                        failBatch(result, list, single, alone.failure());
                }
                // The products have been booked one by one; going on would book the batch a second
                // time.
                continue;
            }
            failBatch(result, list, batch, answer.failure());
            continue;
        }
        countAnsweredBatch(result, list, batch, *answer);
        logger.info(
            QStringLiteral("批次 %1/%2 導入成功：%3 個").arg(number).arg(count).arg(*answer ? (*answer)->size() : 0));
    }
    result.failedCount = int(result.failedProducts.size());
    co_return result;
}

QCoro::Task<ProductImportResult> batchImportProducts(QList<ProductCreateParam> list, ProductBatchCreator createBatch,
                                                     std::function<void(int, int)> onProgress)
{
    ProductImportResult result;
    result.totalCount = int(list.size());
    // This form owns its list by value, so positions stay valid without checks against the size.
    // The batches live in the coroutine frame for the whole loop.
    for (const ImportBatch &batch : importBatches(list.size())) {
        auto answer =
            co_await core::attempt(sendImportBatch(createBatch, list.mid(batch.first, batch.end - batch.first)));
        // failure() is read only once the attempt is known to have failed, so the order of these
        // conditions matters.
        if (!answer && batch.end - batch.first > 1 && refusedForItsContent(answer.failure())) {
            for (int position = batch.first; position < batch.end; ++position) {
                const ImportBatch single{position, position + 1};
                auto alone = co_await core::attempt(sendImportBatch(createBatch, list.mid(position, 1)));
                if (alone)
                    countAnsweredBatch(result, list, single, *alone);
                else
                    failBatch(result, list, single, alone.failure());
            }
        } else if (!answer) {
            failBatch(result, list, batch, answer.failure());
        } else {
            countAnsweredBatch(result, list, batch, *answer);
        }
        // Reported after any single sends too, and whether or not the batch succeeded. For 120
        // products the calls are (50, 120), (100, 120) and (120, 120).
        if (onProgress)
            onProgress(batch.end, result.totalCount);
    }
    result.failedCount = int(result.failedProducts.size());
    co_return result;
}

// Adds to both the total and the failed count and leaves successCount alone, so the sums still
// agree: 10 products with 1 failed and 2 left out become 12 with 3 failed.
ProductImportResult withEntriesLeftOut(ProductImportResult result, const QList<FailedProduct> &leftOut)
{
    if (leftOut.isEmpty())
        return result;
    result.totalCount += int(leftOut.size());
    result.failedCount += int(leftOut.size());
    result.failedProducts = leftOut + result.failedProducts;
    return result;
}

} // namespace porlu::features::product_import
