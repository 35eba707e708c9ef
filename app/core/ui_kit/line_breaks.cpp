#include "core/ui_kit/line_breaks.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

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
    for (int at = 1; at < text.size(); ++at) {
        if (text[at - 1] == u' ' && isThai(text[at])) {
            const auto place = std::lower_bound(found.begin(), found.end(), at,
                                                [](const LineBreak &item, int value) { return item.at < value; });
            if (place == found.end() || place->at != at)
                found.insert(place, LineBreak{.at = at});
        }
    }
    const auto isBreak = [&](int at) {
        return std::any_of(found.begin(), found.end(), [at](const LineBreak &item) { return item.at == at; });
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

QStringList wrapLines(const QString &text, const QFontMetrics &metrics, int width, LongWords longWords)
{
    const QList<LineBreak> breaks = lineBreaks(text);
    const qsizetype count = breaks.size();
    const auto position = [&](qsizetype k) { return k == 0 ? 0 : breaks[k - 1].at; };
    // From each break to the end, the fewest lines ending at a dictionary break, and of those the fewest lines:
    // a line ends at a dictionary break only where the words between two better breaks are wider than it. Of
    // equal choices, the longer line first.
    struct Choice {
        qsizetype lines = 0;
        qsizetype dictionaryBreaks = 0;
        qsizetype next = -1;
        bool overflows = false;
    };
    QList<Choice> best(count + 1);
    for (qsizetype k = count - 1; k >= 0; --k) {
        const int start = position(k);
        Choice choice;
        for (qsizetype j = k + 1; j <= count; ++j) {
            if (widthOf(metrics, QStringView(text).mid(start, position(j) - start)) > width)
                break;
            const Choice candidate{.lines = best[j].lines + 1,
                                   .dictionaryBreaks = best[j].dictionaryBreaks + (breaks[j - 1].rank == 1 ? 1 : 0),
                                   .next = j};
            if (choice.next < 0 || candidate.dictionaryBreaks < choice.dictionaryBreaks
                || (candidate.dictionaryBreaks == choice.dictionaryBreaks && candidate.lines <= choice.lines))
                choice = candidate;
            if (breaks[j - 1].mandatory)
                break;
        }
        if (choice.next < 0) // not even the first word fits: a line of its own
            choice = {.lines = best[k + 1].lines + 1,
                      .dictionaryBreaks = best[k + 1].dictionaryBreaks,
                      .next = k + 1,
                      .overflows = true};
        best[k] = choice;
    }
    QStringList lines;
    for (qsizetype k = 0; k < count; k = best[k].next) {
        const QString line = text.mid(position(k), position(best[k].next) - position(k)).trimmed();
        if (!best[k].overflows || longWords != LongWords::breakAnywhere || containsThai(line)) {
            lines.append(line);
            continue;
        }
        // A Latin word wider than the line: cut between its letters, as many lines as it needs.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
        int from = 0;
        int cut = 0;
        for (int at = int(graphemes.toNextBoundary()); at != -1; at = int(graphemes.toNextBoundary())) {
            if (at > from && cut > from && widthOf(metrics, QStringView(line).mid(from, at - from)) > width) {
                lines.append(line.mid(from, cut - from));
                from = cut;
            }
            cut = at;
        }
        lines.append(line.mid(from));
    }
    return lines;
}

} // namespace porlu::core
