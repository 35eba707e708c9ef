/*
 * Maps a currency to the name shown to the user, taken from the given localizations except for
 * USDT, and falls back to the currency's wire text.
 */
#include "core/utils/currency_display_name.h"

namespace porlu::core {

QString getCurrencyDisplayName(api::ProductCreateParamCurrencyEnum currency, const l10n::AppLocalizations &l10n)
{
    using Currency = api::ProductCreateParamCurrencyEnum;
    // There is no default case, so a compiler that checks enum switches can point out a currency
    // added later without a name.
    switch (currency.value()) {
    case Currency::USDT: return u"USDT"_qs;
    case Currency::USD: return l10n.sellerProductCurrencyUsd();
    case Currency::TWD: return l10n.sellerProductCurrencyTwd();
    case Currency::CNY: return l10n.sellerProductCurrencyCny();
    case Currency::JPY: return l10n.sellerProductCurrencyJpy();
    case Currency::EUR: return l10n.sellerProductCurrencyEur();
    case Currency::GBP: return l10n.sellerProductCurrencyGbp();
    case Currency::KRW: return l10n.sellerProductCurrencyKrw();
    case Currency::SGD: return l10n.sellerProductCurrencySgd();
    case Currency::HKD: return l10n.sellerProductCurrencyHkd();
    case Currency::AUD: return l10n.sellerProductCurrencyAud();
    case Currency::unknown_default_open_api: return l10n.sellerProductCurrencyPendingConfirmation();
    // Leaves the switch for the wire text below, which also serves a value that matches no case.
    case Currency::THB: break;
    }
    return currency.wireText();
}

} // namespace porlu::core
