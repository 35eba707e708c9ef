/*
 * Reads the ongoing withdrawal from an HTTP response, fetching it first if asked, and decides
 * whether a wallet safety reminder is shown.
 */
#include "porlu/api/wallet_support.h"

#include "porlu/api/json.h"

namespace porlu::api::wallet {

std::optional<Withdraw> ongoingWithdrawFrom(const HttpResponse &response)
{
    // Any other status counts as no withdrawal, not as an error.
    if (response.statusCode != 200)
        return std::nullopt;
    const QString body = decodeBodyBytes(response);
    // An empty body must stop here, since parseJson would throw on it. A body that is present but
    // malformed does throw.
    if (body.isEmpty())
        return std::nullopt;
    return Withdraw::fromJson(parseJson(body));
}

QCoro::Task<std::optional<Withdraw>> latestOngoingWithdraw(DefaultApi api)
{
    const HttpResponse response = co_await api.getLatestOngoingWithdrawWithHttpInfo();
    co_return ongoingWithdrawFrom(response);
}

bool showsSafetyReminder(const std::optional<WalletSafetySummaryResponse> &summary)
{
    // The flag has to be true, and even then a severity of HIDDEN suppresses the reminder.
    if (!summary || summary->showReminder != true)
        return false;
    return summary->severity
           != WalletSafetySummaryResponseSeverityEnum(WalletSafetySummaryResponseSeverityEnum::HIDDEN);
}

} // namespace porlu::api::wallet
