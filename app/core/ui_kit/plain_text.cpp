#include "core/ui_kit/plain_text.h"

#include <QTextDocument>

namespace porlu::core {

PlainLabel::PlainLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QLabel *makeTextLabel(QWidget *parent)
{
    return new PlainLabel(parent);
}

QLabel *makeTextLabel(const QString &text, QWidget *parent)
{
    return new PlainLabel(text, parent);
}

QString plainToolTip(const QString &text)
{
    // The tooltip's label decides by the same test.
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace porlu::core
