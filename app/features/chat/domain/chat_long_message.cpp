#include "features/chat/domain/chat_long_message.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace porlu::features::chat {

namespace {

// Where to cut `text` at or before `limit` (from `from`): after a line end or a blank in the last tenth, else at
// the end of the character (the grapheme cluster: a Thai consonant with its marks) the limit falls in.
qsizetype cutAt(const QString &text, qsizetype from, qsizetype limit)
{
    const qsizetype end = from + limit;
    if (end >= text.size())
        return text.size();
    for (qsizetype at = end; at > end - limit / 10; --at) {
        if (text[at - 1].isSpace())
            return at;
    }
    // Only the stretch around the cut is read: a boundary finder reads all of the text it is given.
    const qsizetype start = std::max<qsizetype>(from, end - 32);
    const QString around = text.sliced(start, std::min<qsizetype>(text.size() - start, 64));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(end - start);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype cut = start + std::max<qsizetype>(0, finder.position());
    return cut > from ? cut : end;
}

} // namespace

bool isMessageCut(const QString &text)
{
    return text.size() > kShownMessageChars;
}

QString shownPartOfMessage(const QString &text)
{
    if (!isMessageCut(text))
        return text;
    return text.first(cutAt(text, 0, kShownMessageChars)).trimmed() + u'…';
}

QStringList messagePieces(const QString &text)
{
    QStringList pieces;
    for (const QString &line : text.split(u'\n')) {
        qsizetype from = 0;
        do {
            const qsizetype cut = cutAt(line, from, kMessagePieceChars);
            pieces << line.sliced(from, cut - from);
            from = cut;
        } while (from < line.size());
    }
    return pieces;
}

} // namespace porlu::features::chat
