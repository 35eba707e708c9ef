/*
 * Lets a store page ask for a product specification and handle a missing sign-in. The choice
 * travels from the popup's confirm callback through the bottom sheet's result, packed in a
 * QVariant, back to the waiting coroutine. The sign-in methods pass straight to the product prompt
 * helpers.
 */
#include "features/product/presentation/store_purchase_views.h"

#include "core/ui_kit/bottom_sheet_overlay.h"
#include "features/product/presentation/pages/product_list/product_list_quick_add_controller.h"
#include "features/product/presentation/utils/product_auth_prompt.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"

#include <QPointer>

#include <memory>

namespace porlu::features::product {

QCoro::Task<std::optional<core::ProductSelection>> ProductStorePurchaseViews::chooseSpecification(QWidget *context,
                                                                                                  api::Product product)
{
    if (!context)
        co_return std::nullopt;
    // The popup confirms only a valid choice; the quantity it reports is not used, a quick add is one unit.
    auto popupHolder = std::make_shared<QPointer<QWidget>>();
    // The popup takes this callback in its constructor, before its own address is known, so the
    // callback captures a shared holder that is filled right afterwards. The QPointer inside turns
    // null if the popup is deleted.
    const auto onConfirm = [popupHolder](int, core::ProductSelection selection) {
        if (core::BottomSheetOverlay *sheet = core::BottomSheetOverlay::of(popupHolder->data()))
            sheet->finish(QVariant::fromValue(selection));
    };
    auto *popup = new PurchaseConfirmPopup(std::move(product), true, onConfirm, std::nullopt, false, false);
    *popupHolder = popup;
    const std::optional<QVariant> result =
        co_await core::BottomSheetOverlay::open(context, popup, ProductListQuickAddController::kSheetHeightFraction);
    // A sheet that closes without a result, or with a value of another type, counts as no choice.
    // The type must match the one packed in onConfirm.
    if (!result || !result->canConvert<core::ProductSelection>())
        co_return std::nullopt;
    co_return result->value<core::ProductSelection>();
}

void ProductStorePurchaseViews::showSignInPrompt(QWidget *context, const QString &actionLabel)
{
    // No router is passed, so the login action uses the one found above the context.
    showProductAuthRequiredToast(context, actionLabel);
}

bool ProductStorePurchaseViews::isSignInFailure(const std::exception_ptr &failure) const
{
    return isProductAuthRequiredError(failure);
}

} // namespace porlu::features::product
