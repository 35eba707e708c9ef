#pragma once

#include <QString>

class QPainter;
class QPointF;
class QRect;

namespace porlu::core {

// Draws `text` in `rect` exactly as QPainter::drawText(rect, flags, text) does, from a layout kept for the run:
// shaping a text, and for Han or Thai text finding the face of each character, is most of drawing it, and a
// widget draws the same text at the same size at every paint. False, with nothing drawn, where the text or the
// flags need what only Qt's own path does (tabs, mnemonics, justification, right-to-left text) or the painter is
// not on the GUI thread.
bool drawKeptText(QPainter &painter, const QRect &rect, int flags, const QString &text);

// Draws one line of `text` with its baseline starting at `baseline`, exactly as QPainter::drawText(baseline, text)
// does, from a layout kept as above. False, with nothing drawn, for a text with a line break or a tab, or where
// drawKeptText leaves a text to Qt.
bool drawKeptLine(QPainter &painter, const QPointF &baseline, const QString &text);

// How many layouts are kept, and all of them let go.
int keptTextLayouts();
void dropKeptTexts();

} // namespace porlu::core
