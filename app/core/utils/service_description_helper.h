#pragma once

#include "app_localizations.h"

#include <QString>

namespace porlu::core {

// The description of a delivery service. Keys ("sevenEleven", "familyMart", "hilife", "okMart",
// "homeDelivery") are compared exactly; any other key gets the standard delivery text.
class ServiceDescriptionHelper
{
public:
    static QString getServiceDescription(const QString &key, const l10n::AppLocalizations &l10n);
};

} // namespace porlu::core
