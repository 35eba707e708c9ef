#pragma once

#include "core/ui_kit/plain_text.h"
#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <memory>

class QDialog;
class QScrollArea;
class QVariantAnimation;

namespace porlu::core {

// A circular progress indicator (indeterminate).
class ProgressSpinner : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressSpinner(int size = 36, qreal strokeWidth = 4, QWidget *parent = nullptr);
    void setColor(QColor colour);
    qreal strokeWidth() const { return m_stroke; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_stroke;
    QColor m_colour;
    QVariantAnimation *m_animation;
};

// An icon drawn from the program's Material icons.
class IconLabel : public core::PlainLabel
{
    Q_OBJECT

public:
    IconLabel(const QString &name, int size, QColor colour, QWidget *parent = nullptr);
    QString iconName() const { return m_name; }
    QColor iconColor() const { return m_colour; }
    void setIcon(const QString &name, QColor colour);

protected:
    bool event(QEvent *event) override;

private:
    void drawIcon();

    QString m_name;
    int m_size;
    QColor m_colour;
    // Drawn when first shown: the symbols of parts a page keeps hidden (a second form, a field not asked for
    // yet) cost nothing until they show.
    bool m_iconStale = false;
};

// The page buttons: filled (primary), outlined and text, radius 8; 20 by 10 px around the label (12 by 8 on the
// text button), its symbol 18 px. The kit's style draws them from the scheme in the theme they paint in, with
// their hover, pressed, disabled and focus states; the button only says which it is (its "kitRole").
QPushButton *makeFilledButton(const QString &label, QWidget *context, const QString &icon = QString());
QPushButton *makeOutlinedButton(const QString &label, QWidget *context, const QString &icon = QString());
QPushButton *makeTextButton(const QString &label, QWidget *context, const QString &icon = QString());
// A kit button's label and symbol in a colour of its own (a red "delete"), kept through a theme switch; the
// button keeps the kit's look. A sheet of the caller's own in its place would drop that look.
void setButtonInk(QPushButton *button, const QColor &ink);
// What a kit button's colour says: the theme's primary action, a destructive one (the scheme's error colour), a
// secondary accent (its tertiary colour). The filled button takes the tone as its ground and the tone's ink as its
// label, the outlined button as its label and border, the text button as its label; size, look and the switch to
// a new theme stay the kit's.
// A tonal button (a quieter action beside a filled one) is filled with the scheme's secondary container under its
// ink.
enum class ButtonTone {
    primary,
    error,
    tertiary,
    tonal
};
void setButtonTone(QPushButton *button, ButtonTone tone);
// The same with a colour of the page's own (a status colour), under a white label on a filled button.
void setButtonTone(QPushButton *button, QColor tone);
// A kit button's own padding around its label (a narrow bar's, room for a spinner) and corner radius, where the
// page gives it other than the kit's; its colours and states stay the kit's.
void setButtonPadding(QPushButton *button, QMargins padding);
void setButtonCorner(QPushButton *button, int radius);
// An outlined kit button as one segment of a choice: checkable, and drawn checked in the scheme's primary
// container inside a border of the primary colour.
void setButtonSegment(QPushButton *button);

// Sizes a dialog whose body scrolls to what it shows, within the window it opens over: wide enough for the longest
// unbroken word of its wrapping labels (a hash, an address) unless its width is fixed, and as tall as its body
// at that width, so that only what the window cannot hold scrolls and the buttons stay in view. Call it again
// when the body changes.
void fitDialogToContent(QDialog *dialog, QScrollArea *scroll);

// A disc (circle) of a colour holding an icon.
class IconDisc : public QWidget
{
    Q_OBJECT

public:
    IconDisc(const QString &icon, int discSize, int iconSize, QColor discColour, QColor iconColour,
             QWidget *parent = nullptr);
    QColor discColor() const { return m_disc; }
    QColor iconColor() const { return m_iconColour; }
    QString iconName() const { return m_icon; }
    // A rounded square of this corner radius in place of the circle.
    void setCornerRadius(int radius);
    void setColours(QColor discColour, QColor iconColour);
    void setIconName(const QString &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    int m_iconSize;
    int m_cornerRadius = -1;
    QColor m_disc;
    QColor m_iconColour;
};

} // namespace porlu::core

namespace porlu::core {

class WrappedText;

// A rounded panel of one fill and an optional one-pixel border. Painted, not styled: a widget with a style
// sheet of its own costs a style object and a polish of its subtree, and lists hold dozens of these.
class RoundedPanel : public QWidget
{
    Q_OBJECT

public:
    RoundedPanel(QColor fill, QColor border, int radius, QWidget *parent = nullptr);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }
    void setColours(QColor fill, QColor border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};

// One width for a card's label column: every label (a QLabel or an ElidedLabel) named `name` under `root` takes
// the width of the widest one on one line, at least `minimum` and at most `maximum`, so the values line up and a
// label breaks only when even `maximum` cannot hold it.
void fitLabelColumn(QWidget *root, const QString &name, int minimum, int maximum);

// Plain text in at most maxLines lines, the last one cut with an ellipsis.
class ElidedLabel : public QWidget
{
    Q_OBJECT

public:
    ElidedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);
    ~ElidedLabel() override;
    QString text() const { return m_text; }
    int maxLines() const { return m_maxLines; }
    // The lines as drawn at a width.
    QStringList linesFor(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text is cut at the label's width; a cut text shows whole in the label's tooltip.
    bool isElided() const;
    // How many pieces of the text have been measured to wrap it in its font, by this label or another one of the
    // same text and font.
    int measuredPieces() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const WrappedText &wrapped() const;

    QString m_text;
    int m_maxLines;
    // A layout asks for the same few widths over and over, and each answer shapes the whole text: the last
    // widths' lines and the text's own width are kept until the font changes, and so are the widths of the
    // pieces measured on the way, which the lines at another width share, and other labels of the same text and
    // font.
    mutable QList<std::pair<int, QStringList>> m_linesByWidth;
    mutable std::shared_ptr<const WrappedText> m_wrapped;
    mutable int m_textWidth = -1;
};

// A tool button that draws itself: a rounded box of one fill and an optional one-pixel border, a tint of the
// hover colour over it while the pointer is on it, its icon (and text beside it, in the palette's button
// text colour) centred. Painted, not styled, like RoundedPanel; given a style sheet of its own, it is drawn
// as that sheet says.
class PaintedToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PaintedToolButton(QWidget *parent = nullptr);
    // A radius below 0 draws a circle (a pill for a wide button).
    void setBox(QColor fill, QColor border, int radius);
    void setHoverFill(QColor hover);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }
    QColor hoverFill() const { return m_hover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    QColor m_hover;
    int m_radius = 0;
};

} // namespace porlu::core
