/*
 * Provides the character tests and tag searches that the block parser and the template policy
 * share. The tag searches try each < in turn and build on skipSpaces and hasWordAt, which accept
 * positions at the end of the text, so callers need few checks of their own.
 */
#include "features/store/domain/storefront_home_text_scan.h"

namespace porlu::features::store::textscan {

// The regular expressions take their blanks from kSpaceClass instead, so a change to this set has
// to be made there too.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    switch (u) {
    case u'\t':
    case u'\n':
    case 0x0B:
    case u'\f':
    case u'\r':
    case u' ':
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return u >= 0x2000 && u <= 0x200A;
    }
}

// ASCII only: an accented letter ends a word.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

QString trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

// Returns the text's size when only blanks remain, so compare before indexing.
qsizetype skipSpaces(QStringView text, qsizetype from)
{
    while (from < text.size() && isSpace(text[from]))
        ++from;
    return from;
}

bool hasWordAt(QStringView text, qsizetype at, QStringView word)
{
    if (at < 0 || at + word.size() > text.size())
        return false;
    return text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// For "< form>" it returns 0 and sets afterName to 6. On failure afterName is left as it was.
qsizetype findOpeningTag(QStringView text, QStringView name, qsizetype from, qsizetype *afterName)
{
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const qsizetype nameAt = skipSpaces(text, at + 1);
        if (!hasWordAt(text, nameAt, name))
            continue;
        const qsizetype after = nameAt + name.size();
        if (after < text.size() && isWordChar(text[after]))
            continue;
        if (afterName)
            *afterName = after;
        return at;
    }
    return -1;
}

qsizetype findClosingTag(QStringView text, QStringView name, qsizetype from, qsizetype *end)
{
    for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype pos = skipSpaces(text, at + 1);
        if (pos >= text.size() || text[pos] != u'/')
            continue;
        pos = skipSpaces(text, pos + 1);
        if (!hasWordAt(text, pos, name))
            continue;
        // Only blanks may stand between the name and the >; anything else moves the search to the
        // next <.
        pos = skipSpaces(text, pos + name.size());
        if (pos >= text.size() || text[pos] != u'>')
            continue;
        if (end)
            *end = pos + 1;
        return at;
    }
    return -1;
}

} // namespace porlu::features::store::textscan
