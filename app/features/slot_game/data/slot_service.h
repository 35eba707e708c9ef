#pragma once

#include "porlu/api/record_types.h"

#include <QCoroTask>

#include <QString>

#include <optional>

namespace porlu::features::slot_game {

// Reads a game's odds table over a client of its own on the API base address. It holds nothing between calls.
class SlotService
{
public:
    virtual ~SlotService() = default;

    // {"success": true, "data": the odds table as JSON}; "data" is an empty object when the server answers no
    // body. The request carries no bearer token. Failures pass through.
    virtual QCoro::Task<api::Json> getRtpTable(QString gameId);

protected:
    // The client lives for one request; it carries "Authorization" only for a non-empty token.
    static QCoro::Task<api::Json> readOddsTable(QString gameId, std::optional<QString> token);
};

} // namespace porlu::features::slot_game
