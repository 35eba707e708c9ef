#pragma once

// Where lines of a text end inside a word: the check of Thai labels wrapped on to more lines.

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

namespace porlu::test {

// Thai words the line breaker's dictionary splits ("ความ|รู้", "คำ|สั่ง|ซื้อ", "กา|รส|เตก") and a reader does not.
inline const QStringList &wholeThaiWords()
{
    static const QStringList words{u"ความรู้"_qs, u"คำสั่งซื้อ"_qs, u"หมายเลข"_qs, u"การสเตก"_qs, u"การตรวจสอบ"_qs,
                                   u"ผู้ใช้"_qs,   u"ตั้งค่า"_qs,   u"หมวดหมู่"_qs,  u"คำแนะนำ"_qs, u"ส่วนร่วม"_qs};
    return words;
}

// The lines of `text` that end inside a word, each as "line / line": at a place that is no word boundary, or
// inside one of the words above. Lines cut with an ellipsis are not read.
inline QStringList lineEndsInsideWords(const QString &text, const QStringList &lines)
{
    QStringList found;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const qsizetype start = text.indexOf(lines[i], at);
        if (start < 0 || lines[i].contains(QChar(0x2026)))
            return found;
        at = start + lines[i].size();
        words.setPosition(int(at));
        // A line broken at a space ends between words (Qt marks no word end where Thai meets a space).
        bool inside = !words.isAtBoundary() && !(at < text.size() && text[at].isSpace());
        for (const QString &word : wholeThaiWords()) {
            for (qsizetype from = text.indexOf(word); from >= 0; from = text.indexOf(word, from + 1))
                inside = inside || (from < at && at < from + word.size());
        }
        if (inside)
            found << lines.join(u" / "_qs);
    }
    return found;
}

// The lines Qt's own word wrap (a QLabel's) gives `text` in `font` at `width`.
inline QStringList qtWrappedLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace porlu::test
