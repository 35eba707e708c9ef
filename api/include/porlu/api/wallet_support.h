#pragma once

// What the wallet pages read out of the wallet records beyond their plain fields, written once beside
// the generated code so every caller applies the same rules. Nothing here keeps state or logs.

#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/model/wallet_safety_summary_response.h"
#include "porlu/api/model/withdraw.h"

#include <QCoroTask>

#include <optional>

namespace porlu::api::wallet {

// The user's withdrawal still under way, from the raw answer of GET /withdraws/ongoing. Only status 200
// with a non-empty body carries one; any other status (204, other successes, 400 and above) means none
// and raises nothing. A body that is not JSON, or a withdrawal that does not read, raises as it is.
std::optional<Withdraw> ongoingWithdrawFrom(const HttpResponse &response);

// Sends the request and applies ongoingWithdrawFrom; a transport failure raises ApiException.
QCoro::Task<std::optional<Withdraw>> latestOngoingWithdraw(DefaultApi api);

// A funds-safety reminder is shown only for a summary with showReminder true and a severity other than
// HIDDEN; no summary, or no severity at all, follows from that (the latter shows in the normal style).
bool showsSafetyReminder(const std::optional<WalletSafetySummaryResponse> &summary);

} // namespace porlu::api::wallet
