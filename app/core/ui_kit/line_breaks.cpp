#include "core/ui_kit/line_breaks.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <iterator>

namespace porlu::core {

namespace {

bool isThai(QChar c)
{
    return c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B;
}

bool containsThai(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isThai);
}

int thaiConsonants(QStringView word)
{
    return int(std::count_if(word.begin(), word.end(),
                             [](QChar c) { return c.unicode() >= 0x0E01 && c.unicode() <= 0x0E2E; }));
}

// Prefixes that make a noun of the word after them: never the last word of a line when that word follows.
bool isBoundPrefix(QStringView word)
{
    static const std::array<QStringView, 6> prefixes{u"การ", u"ความ", u"ผู้", u"นัก", u"ข้อ", u"คำ"};
    return std::find(prefixes.begin(), prefixes.end(), word) != prefixes.end();
}

// The length of the word a compound or a clause begins with that the text after a break starts with, or 0: a
// line ended before one breaks no word. Read off the text, not the dictionary's word: the dictionary splits a
// word it does not know ("การสเตก" as "กา|รส|เตก") without keeping its prefix whole.
qsizetype wordStartAt(QStringView rest)
{
    static const std::array<QStringView, 11> starts{u"การ", u"ความ", u"ผู้",   u"นัก",  u"ข้อ",   u"คำ",
                                                    u"และ", u"หรือ",  u"โดย", u"ด้วย", u"สำหรับ"};
    for (QStringView start : starts) {
        if (rest.startsWith(start))
            return start.size();
    }
    return 0;
}

// Whether the dictionary reads `word` as one word.
bool isOneWord(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, word);
    const qsizetype first = finder.toNextBoundary() == 0 ? finder.toNextBoundary() : finder.position();
    return first == word.size();
}

int widthOf(const QFontMetrics &metrics, QStringView line)
{
    return metrics.horizontalAdvance(line.trimmed().toString());
}

} // namespace

QList<LineBreak> lineBreaks(const QString &text)
{
    QList<LineBreak> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (int at = int(finder.toNextBoundary()); at != -1; at = int(finder.toNextBoundary())) {
        if (at > 0)
            found.append(
                {.at = at, .mandatory = finder.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak)});
    }
    // After a space before Thai, too: Qt gives none there ("TG การตรวจสอบ").
    QList<LineBreak> afterSpaces;
    for (int at = 1; at < text.size(); ++at) {
        if (text[at - 1] == u' ' && isThai(text[at]))
            afterSpaces.append(LineBreak{.at = at});
    }
    if (!afterSpaces.isEmpty()) {
        QList<LineBreak> merged;
        merged.reserve(found.size() + afterSpaces.size());
        std::merge(found.begin(), found.end(), afterSpaces.begin(), afterSpaces.end(), std::back_inserter(merged),
                   [](const LineBreak &a, const LineBreak &b) { return a.at < b.at; });
        merged.erase(std::unique(merged.begin(), merged.end(),
                                 [](const LineBreak &a, const LineBreak &b) { return a.at == b.at; }),
                     merged.end());
        found = std::move(merged);
    }
    const auto isBreak = [&](int at) {
        return std::binary_search(found.begin(), found.end(), LineBreak{.at = at},
                                  [](const LineBreak &a, const LineBreak &b) { return a.at < b.at; });
    };
    // Ranked: 0 between words, 1 at a dictionary break, -1 inside a word (never a line's end).
    QList<int> ranks(found.size(), 0);
    QList<bool> misreadWord(found.size(), false);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const int at = found[i].at;
        if (at >= text.size() || !isThai(text[at - 1]) || !isThai(text[at]))
            continue;
        const int from = i > 0 ? found[i - 1].at : 0;
        const int to = i + 1 < found.size() ? found[i + 1].at : int(text.size());
        // The Thai word before the break, without the Latin or the space the breaker joined it to ("TG การ").
        QStringView before = QStringView(text).mid(from, at - from);
        for (qsizetype c = before.size() - 1; c >= 0; --c) {
            if (!isThai(before[c])) {
                before = before.mid(c + 1);
                break;
            }
        }
        const QStringView after = QStringView(text).mid(at, to - at);
        const qsizetype start = wordStartAt(QStringView(text).mid(at));
        if (isBoundPrefix(before) || (start == 0 && thaiConsonants(after) <= 1)) {
            ranks[i] = -1;
        } else if (start > 0 || (before.size() > 3 && before.endsWith(u"การ"))) {
            // Where the dictionary has no break at the word start's end it misread the word after it ("กา|รส"
            // in "การสเตก", or in "รายการสเตก", whose "ราย" and "การ" make one word it knows): none of its breaks
            // up to the next word start is trusted.
            const bool misread = start > 0 && !isBreak(at + int(start));
            ranks[i] = misread && isOneWord(before.toString() + text.mid(at, start)) ? -1 : 0;
            for (qsizetype j = i + 1; j < found.size() && (misread || found[j].at < at + start); ++j) {
                const int next = found[j].at;
                if (next >= text.size() || !isThai(text[next - 1]) || !isThai(text[next])
                    || (next >= at + start && wordStartAt(QStringView(text).mid(next)) > 0))
                    break;
                misreadWord[j] = true;
            }
        } else {
            ranks[i] = 1;
        }
    }
    QList<LineBreak> breaks;
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (ranks[i] >= 0 && !misreadWord[i])
            breaks.append({.at = found[i].at, .rank = ranks[i], .mandatory = found[i].mandatory});
    }
    return breaks;
}

QStringList wrapLines(const QString &text, const QFontMetrics &metrics, int width, LongWords longWords, int maxLines)
{
    const QList<LineBreak> breaks = lineBreaks(text);
    QStringList lines;
    int start = 0;
    qsizetype first = 0; // the first break after `start`
    while (first < breaks.size() && (maxLines < 0 || lines.size() < maxLines)) {
        // The best-ranked break the line fits up to, never past a mandatory one; of one rank, the last.
        qsizetype chosen = -1;
        for (qsizetype i = first; i < breaks.size(); ++i) {
            if (widthOf(metrics, QStringView(text).mid(start, breaks[i].at - start)) > width)
                break;
            if (chosen < 0 || breaks[i].rank <= breaks[chosen].rank)
                chosen = i;
            if (breaks[i].mandatory)
                break;
        }
        if (chosen >= 0) {
            lines.append(text.mid(start, breaks[chosen].at - start).trimmed());
            start = breaks[chosen].at;
            first = chosen + 1;
            continue;
        }
        // Not even the first word fits: a line of its own, or, for a Latin word, cut between its letters.
        const int end = breaks[first].at;
        const QString word = text.mid(start, end - start).trimmed();
        if (longWords == LongWords::breakAnywhere && !containsThai(word)) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(start);
            int cut = -1;
            for (int at = int(graphemes.toNextBoundary()); at != -1 && at < end; at = int(graphemes.toNextBoundary())) {
                if (cut >= 0 && widthOf(metrics, QStringView(text).mid(start, at - start)) > width)
                    break;
                cut = at;
            }
            if (cut > start && cut < end) {
                lines.append(text.mid(start, cut - start).trimmed());
                start = cut;
                continue;
            }
        }
        lines.append(word);
        start = end;
        ++first;
    }
    return lines;
}

} // namespace porlu::core
