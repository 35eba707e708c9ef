#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace porlu::core {

// Where a line of text may end, and how gladly. Inside a run of Thai a line may end only where both Qt's
// dictionary (libthai's) and ICU's find a word boundary, as each splits words the other keeps ("พุ|ช", "ตรวจ|สอบ"),
// and never inside a word of thai_line_words.json's compounds, which both split ("คำ|สั่ง|ซื้อ", "ไม่|สำเร็จ"),
// nor after a bound prefix ("ความ"). It ends best before a phrase opener ("ที่", "เพื่อ", "การ", ...); every
// other break (a space, between Chinese characters) is of that first rank too. No line ends between a number and
// the word after it ("6 / หลัก").
struct LineBreak {
    int at = 0;   // the text before `at` may end a line
    int rank = 0; // 0 between words, 1 at a dictionary break
    bool mandatory = false;
};

QList<LineBreak> lineBreaks(const QString &text);

enum class LongWords {
    overflow,      // a word wider than the line is one line of its own, wider than the width (for the caller to elide)
    breakAnywhere, // except a Thai one: cutting a Thai word between letters is never readable, so it overflows
};

// One text in one font, its breaks and the widths of its pieces found once: wrapping it at several widths (a
// layout's hint, its minimum, its place) measures each piece the lines share once, and shapes nothing twice.
class WrappedText
{
public:
    WrappedText(QString text, const QFontMetrics &metrics);
    // In a font: its advance can be asked too.
    WrappedText(QString text, const QFont &font);
    const QString &text() const { return m_text; }
    const QFontMetrics &metrics() const { return m_metrics; }
    const QList<LineBreak> &breaks() const;
    // The width of text[from, to) without the blanks at either end, as QFontMetrics::horizontalAdvance gives it.
    int width(int from, int to) const;
    // How many pieces have been measured so far.
    int measuredPieces() const { return int(m_widths.size()); }
    // The whole text's advance, as QFontMetricsF::horizontalAdvance gives it in the font it was made in.
    qreal advance() const;

private:
    QString m_text;
    QFontMetrics m_metrics;
    std::optional<QFont> m_font;
    mutable std::optional<qreal> m_advance;
    mutable QList<LineBreak> m_breaks;
    mutable bool m_broken = false;
    mutable QHash<quint64, int> m_widths;
};

// The one WrappedText of a text in a font for the whole program: labels that show the same text in the same font (a
// product's title in the feed and in a recommendation row, the cards built again when the feed is shown again) share
// the widths already measured. The last few hundred texts are kept.
std::shared_ptr<const WrappedText> sharedWrappedText(const QString &text, const QFont &font);

// The text wrapped at `width`, at most `maxLines` lines of it (all when negative): each line ends at the
// best-ranked break that lets it fit, the last of that rank; the lines trimmed.
QStringList wrapLines(const QString &text, const QFontMetrics &metrics, int width,
                      LongWords longWords = LongWords::overflow, int maxLines = -1);
// The same lines as places in the text, [from, to) each, before they are trimmed.
QList<std::pair<int, int>> wrapSpans(const WrappedText &text, int width, LongWords longWords = LongWords::overflow,
                                     int maxLines = -1);

} // namespace porlu::core
