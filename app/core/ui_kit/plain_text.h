#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QString>

#include <optional>

class QAction;
class QPoint;
class QWidget;

namespace porlu::core {

// Text from outside (a server, a seller, a buyer) is shown as typed: Qt reads a label left on its automatic
// format, and every tooltip, as rich text when it looks like markup, and then opens the images it names
// (a local file, a FIFO, a share on the network). The program's labels and tooltips go through here.

// All a plain label's sizes depend on besides its text (QLabel measures with its font, alignment, wrapping,
// margins, indent, frame and size limits).
struct PlainLabelShape {
    QFont font;
    QMargins margins;
    QSize minimum;
    QSize maximum;
    int alignment = 0;
    int format = 0;
    int interaction = 0;
    int margin = 0;
    int indent = 0;
    int frame = 0;
    int dpi = 0;
    bool wrap = false;
    bool rightToLeft = false;
    bool buddy = false;
    bool operator==(const PlainLabelShape &) const = default;
};

// A label that shows its text as plain text, whatever it holds.
class PlainLabel : public QLabel
{
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    // A layout asks a wrapped label for its height at the same few widths several times a pass (its minimum, its
    // hint, its place), and each answer shapes the whole text again: the last answers are kept for as long as
    // the text and what it is laid out with stay the same. Its sizes and heights are also kept for the whole run
    // by text and all they depend on, so that a page built again (the sign-in page after each sign-out) or another
    // label showing the same text measures none of it again.
    struct Height {
        int width = -1;
        int height = 0;
        QString text;
        PlainLabelShape shape;
    };
    mutable QList<Height> m_heights;
    // The hints it last answered and what it measured them with: QLabel keeps its own until the text, what it is
    // laid out with or its size policy changes, not when only its size limits do, and so does this one.
    struct Hints {
        QString text;
        PlainLabelShape shape;
        QSizePolicy policy;
        QSize hint;
        QSize minimum;
    };
    mutable std::optional<Hints> m_hints;
    Hints hints() const;
};

QLabel *makeTextLabel(QWidget *parent = nullptr);
QLabel *makeTextLabel(const QString &text, QWidget *parent = nullptr);

// The tooltip text that shows `text` as typed: unchanged when Qt would show it as plain text anyway,
// otherwise escaped into a paragraph.
QString plainToolTip(const QString &text);

} // namespace porlu::core
