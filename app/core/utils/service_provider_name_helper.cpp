/*
 * Maps a delivery-service key to a localized provider name. Each store key has its own name here,
 * though the description lookup treats them alike, so a new key has to be added to both helpers.
 */
#include "core/utils/service_provider_name_helper.h"

namespace porlu::core {

QString ServiceProviderNameHelper::getServiceProviderName(const QString &key, const l10n::AppLocalizations &l10n)
{
    if (key == u"sevenEleven")
        return l10n.serviceProviderSevenEleven();
    if (key == u"familyMart")
        return l10n.serviceProviderFamilyMart();
    if (key == u"hilife")
        return l10n.serviceProviderHilife();
    if (key == u"okMart")
        return l10n.serviceProviderOkMart();
    if (key == u"homeDelivery")
        return l10n.serviceProviderHomeDelivery();
    return l10n.serviceProviderDefault();
}

} // namespace porlu::core
