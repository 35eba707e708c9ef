#pragma once

#include "localizations_scope.h"

namespace porlu::core {

// The current catalogue; English until the root view has set a locale (pages built in isolation).
inline const l10n::AppLocalizations &authCatalog()
{
    if (!l10n::AppLocalizations::of())
        l10n::LocalizationsScope::instance().setLocale(QStringView(u"en"));
    return *l10n::AppLocalizations::of();
}

} // namespace porlu::core
