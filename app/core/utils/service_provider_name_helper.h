#pragma once

#include "app_localizations.h"

#include <QString>

namespace porlu::core {

// The provider's name for a delivery-service key, compared exactly; any other key gets the general name.
class ServiceProviderNameHelper
{
public:
    static QString getServiceProviderName(const QString &key, const l10n::AppLocalizations &l10n);
};

} // namespace porlu::core
