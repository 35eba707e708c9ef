#include "core/ui_kit/plain_text.h"

#include <QEvent>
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

int PlainLabel::heightForWidth(int width) const
{
    const QString shown = text();
    if (shown.isEmpty())
        return QLabel::heightForWidth(width);
    const int flags = int(alignment()) | (wordWrap() ? 1 << 30 : 0) | (buddy() ? 1 << 29 : 0)
                      | (layoutDirection() == Qt::RightToLeft ? 1 << 28 : 0);
    const QFont shownFont = font();
    const QMargins shownMargins = contentsMargins();
    for (const Height &known : std::as_const(m_heights)) {
        if (known.width == width && known.flags == flags && known.margin == margin() && known.indent == indent()
            && known.frame == frameWidth() && known.margins == shownMargins && known.text == shown
            && known.font == shownFont)
            return known.height;
    }
    const int height = QLabel::heightForWidth(width);
    if (m_heights.size() >= 4)
        m_heights.removeLast();
    m_heights.prepend({width, height, shown, shownFont, shownMargins, flags, margin(), indent(), frameWidth()});
    return height;
}

bool PlainLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        m_heights.clear();
        break;
    default: break;
    }
    return QLabel::event(event);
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
