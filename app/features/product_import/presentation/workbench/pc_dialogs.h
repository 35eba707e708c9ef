#pragma once

#include "features/product_import/domain/import_helpers.h"
#include "features/product_import/presentation/product_edit_dialog.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace porlu::core {
class IProductDetailViews;
}

namespace porlu::features::product_import {

// The source price under the preview's price: nothing for a product in USDT or without a source price.
QWidget *buildExchangeRateHint(QWidget *context, int position, const OriginalPrices &prices,
                               const api::ProductCreateParam &product);

// Shows the product as a buyer would see it, priced in USDT; its Edit button closes it and runs `onEdit`
// with the product and its position. Completes when the preview closes.
QCoro::Task<> showPcProductPreview(QPointer<QWidget> context, core::IProductDetailViews *views, QString exchangeRate,
                                   int position, std::function<void(api::ProductCreateParam, int)> onEdit,
                                   OriginalPrices prices, api::ProductCreateParam product);

// The edit dialog's thumbnails: the picture through the image cache, a broken-image box when it fails.
ImportImageViewBuilder buildPcImagePreviewBuilder(QWidget *context);

// The import guide.
QDialog *showImportHelpDialog(QWidget *context);

// A template run's log lines, with a button that copies them.
QDialog *showTemplateLogsDialog(QWidget *context, const QStringList &lines);

} // namespace porlu::features::product_import
