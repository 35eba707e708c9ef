/*
 * Lists the reasons a return request offers and turns reason values into localized texts. The
 * request's and the record's reasons are distinct types that don't convert into each other, so
 * each has its own switch and its own set of texts.
 */
#include "core/utils/return_reason_helper.h"

namespace porlu::core {

QList<ReturnRequestParamReasonEnum> ReturnReasonHelper::getAvailableReasons()
{
    // values() can't replace this list: it also holds unknown_default_open_api, which would then
    // be offered as a choice.
    return {
        ReturnRequestParamReasonEnum::NOT_AS_DESCRIBED,
        ReturnRequestParamReasonEnum::DAMAGED_OR_DEFECTIVE,
        ReturnRequestParamReasonEnum::WRONG_OR_MISSING_ITEM,
        ReturnRequestParamReasonEnum::NOT_DELIVERED_OR_UNCLAIMABLE,
        ReturnRequestParamReasonEnum::OTHER,
    };
}

QString ReturnReasonHelper::getLocalizedReasonText(const l10n::AppLocalizations &l10n,
                                                   ReturnRequestParamReasonEnum reason)
{
    switch (reason.value()) {
    case ReturnRequestParamReasonEnum::NOT_AS_DESCRIBED: return l10n.returnRequestReasonNotAsDescribed();
    case ReturnRequestParamReasonEnum::DAMAGED_OR_DEFECTIVE: return l10n.returnRequestReasonDamaged();
    case ReturnRequestParamReasonEnum::WRONG_OR_MISSING_ITEM: return l10n.returnRequestReasonWrongItem();
    case ReturnRequestParamReasonEnum::NOT_DELIVERED_OR_UNCLAIMABLE: return l10n.returnRequestReasonNotDelivered();
    // OTHER and unknown_default_open_api both end here. Because of the default, a newly added
    // value would show this text without a compiler warning.
    default: return l10n.returnRequestReasonOther();
    }
}

QString ReturnReasonHelper::getLocalizedReturnReasonText(const l10n::AppLocalizations &l10n,
                                                         std::optional<OrderReturnRecordReasonEnum> reason)
{
    if (!reason)
        return l10n.returnReasonUnknown();
    switch (reason->value()) {
    case OrderReturnRecordReasonEnum::NOT_AS_DESCRIBED: return l10n.returnRecordReasonNotAsDescribed();
    case OrderReturnRecordReasonEnum::DAMAGED_OR_DEFECTIVE: return l10n.returnRecordReasonDamagedOrDefective();
    case OrderReturnRecordReasonEnum::WRONG_OR_MISSING_ITEM: return l10n.returnRecordReasonWrongOrMissingItem();
    case OrderReturnRecordReasonEnum::NOT_DELIVERED_OR_UNCLAIMABLE:
        return l10n.returnRecordReasonNotDeliveredOrUnclaimable();
    case OrderReturnRecordReasonEnum::OTHER: return l10n.returnRecordReasonOther();
    // OTHER has its own case above, unlike in the request's switch, so this is left for values
    // such as unknown_default_open_api, which a default-constructed reason also holds.
    default: return l10n.returnReasonUnknown();
    }
}

} // namespace porlu::core
