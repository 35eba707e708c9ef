/*
 * Runs the domain checks on a record and turns their result into at most one toast, while the
 * returned flag alone tells the caller whether to go on.
 */
#include "features/seller/presentation/product/seller_product_validation.h"

#include "core/ui_kit/app_toast.h"

#include "app_localizations.h"
#include "localizations_scope.h"

namespace porlu::features::seller {

using core::AppToast;

bool validateForCreate(api::ProductCreateParam &record, QWidget *context,
                       const std::optional<SellerProductPickupTexts> &pickup, const std::optional<QString> &typedPrice)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const SellerProductCheckResult result = checkSellerProductForCreate(record, l, pickup, typedPrice);
    // A warning hides the note on adjusted fields if the result carries both. An adjustment does
    // not stop the save by itself; only result.passed decides.
    if (result.warning)
        AppToast::warning(context, *result.warning, AppToast::dismissAction(context, l.gotIt()));
    else if (result.adjusted)
        AppToast::info(context, *result.adjusted, AppToast::dismissAction(context, l.gotIt()));
    return result.passed;
}

bool validateForEdit(api::ProductCreateParam &record, QWidget *context,
                     const std::optional<SellerProductPickupTexts> &pickup, const std::optional<QString> &typedPrice)
{
    const SellerProductCheckResult result = checkSellerProductForEdit(record, l10n::catalogue(), pickup, typedPrice);
    // An edit shows no note for result.adjusted.
    if (result.warning)
        AppToast::warning(context, *result.warning);
    return result.passed;
}

} // namespace porlu::features::seller
