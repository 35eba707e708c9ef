#pragma once

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_update_param.h"

#include <QCoroTask>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace porlu::core {
class IProductDetailViews;
}

namespace porlu::features::admin {

using ProductStatusText = std::function<QString(std::optional<api::ProductStatusEnum>)>;

// Every line of the change summary, in order (the view shows the first five).
QStringList buildChangeSummaryLines(const api::ProductUpdateParam &param, const ProductStatusText &statusText,
                                    const api::Product &product);
// The summary view: at most five "• " lines, or "No significant changes".
QWidget *buildChangeSummary(QWidget *parent, const api::ProductUpdateParam &param, const ProductStatusText &statusText,
                            const api::Product &product);
// The product as it will look once the update is saved.
api::Product convertUpdateParamToPreviewProduct(const api::Product &product, const api::ProductUpdateParam &param);

// The confirmation before an admin's product update: true only when confirmed. Preview shows the product as it
// will be and then asks again, so a preview never ends the edit.
QCoro::Task<bool> showUpdateConfirmationDialog(QWidget *context, core::IProductDetailViews *views,
                                               api::ProductUpdateParam param, ProductStatusText statusText,
                                               api::Product product);

} // namespace porlu::features::admin
