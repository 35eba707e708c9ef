#pragma once

#include <QString>

#include <functional>

namespace porlu::features::slot_game {

// The game's requests to leave and its host's messages. A build that shows the game's web page would listen
// for them; this one registers nothing, and the cancel functions do nothing.
std::function<void()> listenForGoBack(std::function<void()> onGoBack);
std::function<void()> listenForSlotHostMessages(std::function<void(const QString &message)> onMessage);

} // namespace porlu::features::slot_game
