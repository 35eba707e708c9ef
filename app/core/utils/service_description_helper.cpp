/*
 * Picks a delivery description by exact, case-sensitive key: the four store keys share the pickup
 * text, while "HomeDelivery" would get the default one.
 */
#include "core/utils/service_description_helper.h"

namespace porlu::core {

QString ServiceDescriptionHelper::getServiceDescription(const QString &key, const l10n::AppLocalizations &l10n)
{
    if (key == u"sevenEleven" || key == u"familyMart" || key == u"hilife" || key == u"okMart")
        return l10n.serviceDescriptionStorePickup();
    if (key == u"homeDelivery")
        return l10n.serviceDescriptionHomeDelivery();
    return l10n.serviceDescriptionDefault();
}

} // namespace porlu::core
