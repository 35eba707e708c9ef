#pragma once

#include "core/product/domain/product_sku_helper.h"

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QString>

#include <exception>
#include <optional>

class QWidget;

namespace porlu::core {

// What the store page's quick add and contact button show of the product pages: the SKU picker sheet
// and the sign-in prompt of product actions. The product area registers the implementation.
class IStorePurchaseViews
{
public:
    virtual ~IStorePurchaseViews() = default;

    // The product's SKU picker sheet in its add-to-cart mode, over the window of `context`; completes with
    // a copy of the chosen specification, or none when the sheet is dismissed.
    virtual QCoro::Task<std::optional<ProductSelection>> chooseSpecification(QWidget *context,
                                                                             api::Product product) = 0;
    // The sign-in prompt toast naming the action, with the action that opens the sign-in page.
    virtual void showSignInPrompt(QWidget *context, const QString &actionLabel) = 0;
    // Whether a failure means a missing or expired sign-in.
    virtual bool isSignInFailure(const std::exception_ptr &failure) const = 0;
};

} // namespace porlu::core
