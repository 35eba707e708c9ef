/*
 * Picks the amount an offer is compared by, preferring the total over the price, and tracks the
 * viewer's interest.
 */
#include "porlu/api/demand_support.h"

namespace porlu::api::demand {

std::optional<Number> comparableTotal(const DemandOfferResponse &offer)
{
    if (offer.totalEstimatedAmount)
        return offer.totalEstimatedAmount;
    return offer.priceAmount;
}

bool viewerHasJoined(const DemandPublicSummaryResponse &summary)
{
    return summary.viewerInterestStatus && *summary.viewerInterestStatus == kJoinedInterestStatus;
}

// Calling this again changes nothing: a count of 4 becomes 5 once, and an unset count becomes 1.
void markJoined(DemandPublicSummaryResponse &summary)
{
    if (viewerHasJoined(summary))
        return;
    summary.viewerInterestStatus = kJoinedInterestStatus.toString();
    summary.interestCount = summary.interestCount.value_or(0) + 1;
}

} // namespace porlu::api::demand
