/*
 * Checks the product form's fields one at a time, each function returning the message to show or
 * nullopt when the field passes. The functions keep no form state: the caller passes in the text,
 * the currency and whether platform delivery is on. Emptiness is tested first, so an untouched
 * required field asks for input instead of being called malformed. Both pickup times share one
 * helper and differ only in the message for a missing time.
 */
#include "features/seller/domain/seller_product_field_checks.h"

#include "features/seller/domain/seller_product_form_params.h"

#include "core/utils/decimal_amount.h"
#include "core/utils/money_input.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"

#include <QRegularExpression>

namespace porlu::features::seller {

namespace {

// "7:05", "07:05" and "23:59" match; "24:00", "7:5" and " 7:05" do not, as the pattern is anchored
// and nothing is trimmed. The pattern is static, so it is built once.
bool isPickupTime(const QString &text)
{
    static const QRegularExpression pattern(u"^([01]?[0-9]|2[0-3]):[0-5][0-9]$"_qs);
    return pattern.match(text).hasMatch();
}

// The switch decides only whether a time must be given. With platform delivery off an empty text
// passes, but "25:00" is still refused, so a leftover malformed time blocks the field either way.
std::optional<QString> pickupTimeCheck(const l10n::AppLocalizations &l10n, bool platformDelivery, const QString &text,
                                       const QString &requiredMessage)
{
    if (platformDelivery && text.isEmpty())
        return requiredMessage;
    if (!text.isEmpty() && !isPickupTime(text))
        return l10n.sellerProductFormTimeFormatInvalid();
    return std::nullopt;
}

} // namespace

std::optional<QString> validateProductTitle(const l10n::AppLocalizations &l10n, const QString &text)
{
    if (text.isEmpty())
        return l10n.pleaseEnterProductNameHint();
    return std::nullopt;
}

std::optional<QString> validateProductDescription(const l10n::AppLocalizations &l10n, const QString &text)
{
    if (text.isEmpty())
        return l10n.sellerProductFormDescriptionRequired();
    return std::nullopt;
}

// Only presence is checked: an id of 0 passes, since the optional holds a value.
std::optional<QString> validateProductCategory(const l10n::AppLocalizations &l10n, std::optional<int> categoryId)
{
    if (!categoryId)
        return l10n.sellerProductFormCategoryRequired();
    return std::nullopt;
}

std::optional<QString> validateProductPrice(const l10n::AppLocalizations &l10n, const QString &text,
                                            const std::optional<QString> &currency)
{
    if (text.isEmpty())
        return l10n.sellerProductFormPriceRequired();
    const QString trimmed = text.trimmed();
    // The same number of decimals drives the reading and the message, so the limit the user is
    // told is the one that was applied.
    const int decimals = core::PurchaseMoneyFormatter::decimalsOf(currency);
    switch (core::readMoneyInput(trimmed, decimals)) {
    // A readable amount may still be zero, so it leaves the switch for the check below; the other
    // readings all return a message from inside it.
    case core::MoneyInputReading::amount: break;
    case core::MoneyInputReading::tooManyDecimals: return l10n.sellerProductFormDecimalsInvalid(decimals);
    case core::MoneyInputReading::unfinished: return l10n.sellerProductFormPriceInvalid();
    // "-5" gets the "greater than zero" message if it is read as no amount, because it still
    // parses as a signed number. "abc" parses as nothing and gets the general one.
    case core::MoneyInputReading::notAmount: {
        // A number with a sign is a price, only not one above zero; anything else is no price at all.
        const std::optional<core::DecimalAmount> signedNumber = core::DecimalAmount::parse(trimmed);
        if (signedNumber && !signedNumber->isPositive())
            return l10n.productPriceMustBeGreaterThanZero();
        return l10n.sellerProductFormPriceInvalid();
    }
    }
    // Catches "0" and "0.00", which are well-formed amounts. A text that does not parse counts as
    // zero here and is refused as well.
    if (!core::DecimalAmount::parse(trimmed).value_or(core::DecimalAmount()).isPositive())
        return l10n.productPriceMustBeGreaterThanZero();
    return std::nullopt;
}

std::optional<QString> validateProductStock(const l10n::AppLocalizations &l10n, const QString &text)
{
    if (text.isEmpty())
        return l10n.sellerProductFormStockRequired();
    // Uses the form's own whole-number parser, so what counts as a valid stock is decided there
    // and not by a second rule here.
    if (!parseFormWholeNumber(text))
        return l10n.sellerProductFormStockInvalid();
    return std::nullopt;
}

// With platform delivery off any text passes, the empty one included.
std::optional<QString> validatePickupAddress(const l10n::AppLocalizations &l10n, bool platformDelivery,
                                             const QString &text)
{
    if (platformDelivery && text.isEmpty())
        return l10n.sellerProductFormPickupAddressRequired();
    return std::nullopt;
}

std::optional<QString> validatePickupStartTime(const l10n::AppLocalizations &l10n, bool platformDelivery,
                                               const QString &text)
{
    // The message for a missing time is looked up before the check runs and is used only if the
    // time is required and empty.
    return pickupTimeCheck(l10n, platformDelivery, text, l10n.sellerProductFormStartTimeRequired());
}

std::optional<QString> validatePickupEndTime(const l10n::AppLocalizations &l10n, bool platformDelivery,
                                             const QString &text)
{
    return pickupTimeCheck(l10n, platformDelivery, text, l10n.sellerProductFormEndTimeRequired());
}

} // namespace porlu::features::seller
