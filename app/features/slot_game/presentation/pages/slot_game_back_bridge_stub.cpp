/*
 * Hands back callable no-op functions instead of empty ones, since calling an empty std::function
 * throws; the callbacks passed in are never run.
 */
#include "features/slot_game/presentation/pages/slot_game_back_bridge_stub.h"

namespace porlu::features::slot_game {

std::function<void()> listenForGoBack(std::function<void()> onGoBack)
{
    Q_UNUSED(onGoBack);
    return [] {};
}

std::function<void()> listenForSlotHostMessages(std::function<void(const QString &message)> onMessage)
{
    Q_UNUSED(onMessage);
    return [] {};
}

} // namespace porlu::features::slot_game
