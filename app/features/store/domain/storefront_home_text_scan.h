#pragma once

#include <QString>
#include <QStringView>

// Small scanners over a storefront-home text. The dialect is recognised over the raw text, never through
// a document tree; these scans replace patterns whose backtracking would grow with the square of the text.
namespace porlu::features::store::textscan {

// The blanks of the dialect's patterns: ASCII white space plus the Unicode spaces (no-break space and the
// like), as a character class to splice into a pattern.
inline constexpr auto kSpaceClass =
    u"[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]";

bool isSpace(QChar c);
// An ASCII word character: letters, digits and the underscore.
bool isWordChar(QChar c);
// The text without leading and trailing blanks.
QString trimSpaces(QStringView text);
// The first position at or after `from` that is not a blank (the text's length when none).
qsizetype skipSpaces(QStringView text, qsizetype from);
// Whether `word` stands at `at`, compared without regard to case.
bool hasWordAt(QStringView text, qsizetype at, QStringView word);
// The start of the first `<`, blanks, `name` (any case), not followed by a word character, from `from`;
// -1 when there is none. `afterName` receives the position after the name.
qsizetype findOpeningTag(QStringView text, QStringView name, qsizetype from, qsizetype *afterName = nullptr);
// The start of the first `<`, blanks, `/`, blanks, `name`, blanks, `>` (any case) from `from`; -1 when there is
// none. `end` receives the position after the `>`.
qsizetype findClosingTag(QStringView text, QStringView name, qsizetype from, qsizetype *end = nullptr);

} // namespace porlu::features::store::textscan
