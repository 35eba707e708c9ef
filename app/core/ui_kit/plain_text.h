#pragma once

#include <QLabel>
#include <QString>

class QAction;
class QPoint;
class QWidget;

namespace porlu::core {

// Text from outside (a server, a seller, a buyer) is shown as typed: Qt reads a label left on its automatic
// format, and every tooltip, as rich text when it looks like markup, and then opens the images it names
// (a local file, a FIFO, a share on the network). The program's labels and tooltips go through here.

// A label that shows its text as plain text, whatever it holds.
class PlainLabel : public QLabel
{
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
};

QLabel *makeTextLabel(QWidget *parent = nullptr);
QLabel *makeTextLabel(const QString &text, QWidget *parent = nullptr);

// The tooltip text that shows `text` as typed: unchanged when Qt would show it as plain text anyway,
// otherwise escaped into a paragraph.
QString plainToolTip(const QString &text);

} // namespace porlu::core
