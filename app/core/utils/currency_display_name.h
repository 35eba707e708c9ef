#pragma once

#include "app_localizations.h"

#include "porlu/api/model/product_create_param.h"

#include <QString>

namespace porlu::core {

// How a product's price currency is named in choices and previews: "USDT" as it stands, the other currencies
// with their names in the current language, the catch-all value as still to be confirmed, and a currency
// without a name of its own (THB) by its code.
QString getCurrencyDisplayName(api::ProductCreateParamCurrencyEnum currency, const l10n::AppLocalizations &l10n);

} // namespace porlu::core
