#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace porlu::core {

// Where a line of text may end, and how gladly. Qt's line breaker finds Thai words with a dictionary that splits
// compounds ("ความ|รู้", "คำ|สั่ง|ซื้อ") and words it does not know ("กา|รส|เตก"); a line ended there reads as a
// word cut in two. Inside Thai text a line ends best before a word that starts a compound or a clause ("การ",
// "ความ", "ผู้", "และ", ...) or after one that ends in "การ" ("จัดการ"), else at the dictionary's other breaks,
// but never after a bound prefix ("ความ"), before a one-consonant tail ("รู้", "ค่า"), inside a word start, nor
// inside a word the dictionary misread. Every other break (a space, between Chinese characters) is of the first
// rank.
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

// The text wrapped at `width`, at most `maxLines` lines of it (all when negative): each line ends at the
// best-ranked break that lets it fit, the last of that rank; the lines trimmed.
QStringList wrapLines(const QString &text, const QFontMetrics &metrics, int width,
                      LongWords longWords = LongWords::overflow, int maxLines = -1);

} // namespace porlu::core
