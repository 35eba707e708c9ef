#pragma once

#include <QColor>

class QFileDialog;
class QFrame;
class QLabel;
class QPushButton;

namespace porlu::core {

// What a small label says with its colour: the tone in its ink on a tenth of it (tinted), white or dark ink on the
// tone itself (solid), or the scheme's secondary container (container: a count, a neutral note).
enum class PillLook {
    tinted,
    solid,
    container
};

// A small pill: 2 by 8 px around its text, rounded by 10 px; a medium one: 4 by 12 px, rounded by 12 px.
enum class PillSize {
    small,
    medium
};

// The label drawn as a pill by the kit's style, in `tone` (the primary colour when none is given), in either theme.
// The page says what the label is; the kit draws its ground and chooses its ink, so a new theme needs no new sheet.
void setPill(QLabel *label, PillLook look, PillSize size = PillSize::small, QColor tone = QColor());

// The button drawn as the kit's chip: a pill in the scheme's outline, filled with its container colour when
// checked (a quick message, a filter, a keyword).
void setChip(QPushButton *button);

// The frame drawn as a hairline of the scheme's outline-variant colour over its whole area (the rules between a
// form's groups, a card's sections, a bar's actions), in the theme it paints in.
void setOutlineRule(QFrame *line);

// The program's own file picker (not the desktop's, which the kit's style cannot reach), sized to the window it
// opens over, its name column wide enough for the names and the others for their values.
void fitFileDialog(QFileDialog *dialog);

} // namespace porlu::core
