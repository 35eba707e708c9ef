#pragma once

#include <QString>
#include <QStringList>

namespace porlu::features::chat {

// A bubble shows this many characters of a message at most: a wrapped label lays out its whole text, each time
// its width is asked, and a message of a million characters held the window for seconds. The rest is read in
// the message's own window, whose editor lays out only the pieces in view.
inline constexpr qsizetype kShownMessageChars = 1500;
inline constexpr qsizetype kMessagePieceChars = 2000;

// The part of `text` a bubble shows: all of it when it fits, else its start up to a character's end (a blank
// or a line end near the cut when there is one) followed by "…".
QString shownPartOfMessage(const QString &text);
bool isMessageCut(const QString &text);

// The whole text in pieces of at most kMessagePieceChars, cut at its own line ends first, then at a blank near a
// piece's end, else at a character's end: each piece a paragraph of the reading window.
QStringList messagePieces(const QString &text);

} // namespace porlu::features::chat
