#include "core/theme/kept_text.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <QThread>
#include <QtMath>

namespace porlu::core {

namespace {

// Enough for the texts of a few pages; the least recently drawn go first.
constexpr int kKeptTexts = 512;
// A longer text (a description in full) is drawn by Qt's path rather than held.
constexpr qsizetype kLongestKept = 1000;

struct KeptTextKey {
    QString text;
    QFont font;
    // The width lines wrap at, or -1 for a text that does not wrap.
    int width = 0;
    int flags = 0;
    int dpiX = 0;
    int dpiY = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    bool operator==(const KeptTextKey &other) const
    {
        return width == other.width && flags == other.flags && dpiX == other.dpiX && dpiY == other.dpiY
               && direction == other.direction && text == other.text && font == other.font;
    }
};

size_t qHash(const KeptTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.flags, key.dpiY);
}

// Every line of the text; a rectangle shows those down to the first that reaches its bottom.
struct KeptText {
    QTextLayout layout;
    // Each line's bottom, and the widest line down to it.
    QList<qreal> bottoms;
    QList<qreal> widths;
};

using KeptTexts = QCache<KeptTextKey, KeptText>;

KeptTexts &keptTexts()
{
    static KeptTexts *kept = [] {
        // The layouts hold font engines: they go while the application's fonts are still there, and a font added
        // or removed may change how any text is shaped.
        qAddPostRoutine([] { keptTexts().clear(); });
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { keptTexts().clear(); });
        return new KeptTexts(kKeptTexts);
    }();
    return *kept;
}

// Only what the kept layout draws as Qt's own path does: alignment, wrapping and a single line. Mnemonics and tabs
// change nothing in a text without an ampersand or a tab, and the alignment is absolute left to right.
bool keepable(const QString &text, int flags)
{
    constexpr int kDrawn = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom
                           | Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextWordWrap | Qt::TextSingleLine
                           | Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs
                           | Qt::TextForceLeftToRight;
    if (flags & ~kDrawn)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tabs, mnemonics and length variants Qt's path rewrites; a carriage return it reads as a space.
        if (u == u'\t' || u == u'&' || u == u'\r' || u == 0x9c)
            return false;
    }
    return !text.isRightToLeft();
}

// The flags a line drawn at a baseline is kept under: none of an item text's.
constexpr int kLineAtBaseline = 1 << 30;

// Laid out line by line as Qt lays out a text in a rectangle: each line on a whole pixel below the last.
KeptText *layOut(const KeptTextKey &key, const QFont &deviceFont)
{
    auto *kept = new KeptText;
    QString text = key.text;
    text.replace(u'\n', (key.flags & Qt::TextSingleLine) ? QChar(u' ') : QChar(QChar::LineSeparator));
    const bool wrap = key.width >= 0;
    QTextLayout &layout = kept->layout;
    layout.setText(text);
    layout.setFont(deviceFont);
    QTextOption option;
    option.setTextDirection(key.direction);
    option.setAlignment(Qt::AlignLeft);
    if (!wrap)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal lineWidth = wrap ? qreal(key.width) : qreal(0x01000000);
    const qreal leading = QFontMetricsF(deviceFont).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        kept->bottoms.append(height);
        kept->widths.append(width);
    }
    layout.endLayout();
    return kept;
}

// Whether this painter's text may come from a kept layout: a text of a sensible length, painted on the GUI thread
// (the layouts are its own), in a font without lines Qt draws apart from the glyphs.
bool keptOn(const QPainter &painter, const QString &text)
{
    const QFont &font = painter.font();
    return !text.isEmpty() && text.size() <= kLongestKept && painter.device()
           && QThread::currentThread() == QCoreApplication::instance()->thread() && !font.underline()
           && !font.overline() && !font.strikeOut();
}

// The kept layout for `text` at `width` (-1: not wrapped) under `flags` on the painter, laid out now the first
// time; null when it could not be kept.
const KeptText *keptLayout(const QPainter &painter, const QString &text, int width, int flags,
                           Qt::LayoutDirection direction)
{
    QPaintDevice *device = painter.device();
    const KeptTextKey key{text, painter.font(), width, flags, device->logicalDpiX(), device->logicalDpiY(), direction};
    KeptTexts &kept = keptTexts();
    if (const KeptText *drawn = kept.object(key))
        return drawn;
    KeptText *drawn = layOut(key, QFont(painter.font(), device));
    return kept.insert(key, drawn) ? drawn : nullptr;
}

} // namespace

bool drawKeptText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    if (!keptOn(painter, text) || !keepable(text, flags))
        return false;
    // Laid out in the direction Qt's path takes: the one the flags force, else the painter's.
    const Qt::LayoutDirection direction =
        (flags & Qt::TextForceLeftToRight) ? Qt::LeftToRight : painter.layoutDirection();
    if (direction == Qt::RightToLeft)
        return false;
    const bool wrap = flags & Qt::TextWordWrap;
    const KeptText *drawn = keptLayout(painter, text, wrap ? qMax(0, rect.width()) : -1, flags, direction);
    if (!drawn)
        return false;

    // The lines down to the first that reaches the rectangle's bottom, as Qt's path lays out no more.
    qsizetype lines = 0;
    while (lines < drawn->bottoms.size() && (lines == 0 || drawn->bottoms.at(lines - 1) < rect.height()))
        ++lines;
    const qreal height = lines ? drawn->bottoms.at(lines - 1) : 0;
    const qreal width = lines ? drawn->widths.at(lines - 1) : 0;
    qreal top = rect.y();
    if (flags & Qt::AlignBottom)
        top += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        top += (rect.height() - height) / 2;
    qreal left = rect.x();
    if (flags & Qt::AlignRight)
        left += rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        left += (rect.width() - width) / 2;
    // Clipped, as Qt's path clips, only where the text reaches out of the rectangle.
    const bool clip = !QRectF(rect).contains(QRectF(left, top, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    const QTextLayout &layout = drawn->layout;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        qreal x = rect.x();
        if (flags & Qt::AlignRight)
            x += rect.width() - line.horizontalAdvance();
        else if (flags & Qt::AlignHCenter)
            x += (rect.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, QPointF(x, top));
    }
    if (clip)
        painter.restore();
    return true;
}

bool drawKeptLine(QPainter &painter, const QPointF &baseline, const QString &text)
{
    if (!keptOn(painter, text) || painter.layoutDirection() == Qt::RightToLeft || text.isRightToLeft())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator
            || u == 0x9c)
            return false;
    }
    const KeptText *drawn = keptLayout(painter, text, -1, kLineAtBaseline, Qt::LeftToRight);
    if (!drawn || drawn->layout.lineCount() != 1)
        return false;
    const QTextLine line = drawn->layout.lineAt(0);
    line.draw(&painter, QPointF(baseline.x(), baseline.y() - line.ascent()));
    return true;
}

int keptTextLayouts()
{
    return int(keptTexts().size());
}

void dropKeptTexts()
{
    keptTexts().clear();
}

} // namespace porlu::core
