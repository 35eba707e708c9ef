#pragma once

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class ProductsApi;
}

namespace porlu::features::product_import {

// A product that was not created, with why in the user's words.
struct FailedProduct {
    QString title;
    QString error;

    friend bool operator==(const FailedProduct &, const FailedProduct &) = default;
};

// The outcome of one import. Only what the server answered counts as created: a product of a batch that the
// answer does not hold (an answer without a body, or with fewer products than were sent) counts as failed.
struct ProductImportResult {
    int totalCount = 0;
    int successCount = 0;
    int failedCount = 0;
    QList<FailedProduct> failedProducts;
};

// The result with the entries the load left out counted among the failed, ahead of the refused products.
ProductImportResult withEntriesLeftOut(ProductImportResult result, const QList<FailedProduct> &leftOut);

inline constexpr int kImportBatchSize = 50;

// Creates one batch: the created products, or none for an answer without a body.
using ProductBatchCreator =
    std::function<QCoro::Task<std::optional<QList<api::Product>>>(QList<api::ProductCreateParam> batch)>;

// The narrow page's form: batches of 50 through `products`, one after another; `onBatch` hears (batch from
// 1, batches, position after the batch's last product) before each request. Never fails: a batch the server
// refuses for what it holds (400, 422) is sent again product by product, so that only the refused products
// fail, each with the server's reason; a batch that failed otherwise lists all its products as failed; the
// next batch follows. `products` must outlive the run.
QCoro::Task<ProductImportResult> batchImportProducts(const api::ProductsApi &products,
                                                     QList<api::ProductCreateParam> list,
                                                     std::function<void(int batch, int batches, int end)> onBatch);
// The same over a list the page goes on editing: each batch is taken from it just before it is sent, so an
// edit made before then goes out with it. The number of products is fixed when the run starts.
QCoro::Task<ProductImportResult> batchImportProducts(const api::ProductsApi &products,
                                                     std::shared_ptr<const QList<api::ProductCreateParam>> list,
                                                     std::function<void(int batch, int batches, int end)> onBatch);

// The workbench's form: the same batches through `createBatch`; `onProgress` hears (products handed over,
// total) after each batch. Writes no log lines.
QCoro::Task<ProductImportResult> batchImportProducts(QList<api::ProductCreateParam> list,
                                                     ProductBatchCreator createBatch,
                                                     std::function<void(int handedOver, int total)> onProgress);

} // namespace porlu::features::product_import
