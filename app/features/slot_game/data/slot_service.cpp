/*
 * Fetches a game's odds table and wraps it in the success/data envelope that callers check.
 */
#include "features/slot_game/data/slot_service.h"

#include "porlu/api/api/slot_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

namespace porlu::features::slot_game {

QCoro::Task<api::Json> SlotService::getRtpTable(QString gameId)
{
    co_return co_await readOddsTable(std::move(gameId), std::nullopt);
}

QCoro::Task<api::Json> SlotService::readOddsTable(QString gameId, std::optional<QString> token)
{
    // The API object is built on this client, and both live in the coroutine's frame until the
    // answer has arrived.
    api::ApiClient client(config::AppSettings::apiBaseUrl());
    if (token && !token->isEmpty())
        client.addDefaultHeader(u"Authorization"_qs, u"Bearer "_qs + *token);
    const api::SlotApi slotApi(client);
    const std::optional<api::SlotMemberOddsResponse> table = co_await slotApi.getMemberOddsTable(std::move(gameId));
    api::Json answer = api::Json::object();
    // A failed request leaves as an exception at the await above, so an envelope never says false.
    answer["success"] = true;
    answer["data"] = table ? table->toJson() : api::Json::object();
    co_return answer;
}

} // namespace porlu::features::slot_game
