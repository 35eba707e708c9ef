#pragma once

// What the demand pool pages read out of the demand records beyond their plain fields, written once
// beside the generated records so every page applies the same rules.

#include "porlu/api/model/demand_offer_response.h"
#include "porlu/api/model/demand_public_summary_response.h"

#include <optional>

namespace porlu::api::demand {

// The text of viewerInterestStatus that means the viewer has joined the request.
inline constexpr QStringView kJoinedInterestStatus = u"ACTIVE";

// What an offer costs the buyer in a comparison: the estimated total, else the bare price; no value when
// the offer carries neither.
std::optional<Number> comparableTotal(const DemandOfferResponse &offer);

bool viewerHasJoined(const DemandPublicSummaryResponse &summary);

// A successful join shows in the listed row without a reload: the viewer's part becomes "ACTIVE" and one
// more buyer is interested (an absent count counts as none). A row already joined stays as it is.
void markJoined(DemandPublicSummaryResponse &summary);

} // namespace porlu::api::demand
