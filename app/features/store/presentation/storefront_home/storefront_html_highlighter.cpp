/*
 * Colours one line of HTML at a time in passes, where a later pass overwrites the formats of an
 * earlier one. Tags come first, then attribute names, quoted values, placeholders and finally
 * comments. Whether a line ends inside an open comment is stored as its block state, which the
 * next line reads to carry on.
 */
#include "features/store/presentation/storefront_home/storefront_html_highlighter.h"

#include "core/ui_kit/code_editor.h"

namespace porlu::features::store {

namespace {

// Any other previous state means outside a comment, including the -1 that Qt reports before the
// first line.
constexpr int kInHtmlComment = 1;
// A longer line (a pasted page on one line) is left in the plain colour but for its comments: the patterns over
// all of it again on every keystroke in it would hold the field up.
constexpr qsizetype kMaxColouredLineChars = 10000;

QTextCharFormat htmlFormat(QRgb colour)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgba(colour));
    return format;
}

} // namespace

StorefrontHtmlHighlighter::StorefrontHtmlHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_tag(htmlFormat(core::CodeEditorPalette::kKeyword))
    , m_attribute(htmlFormat(0xFF9CDCFE))
    , m_value(htmlFormat(core::CodeEditorPalette::kString))
    , m_placeholder(htmlFormat(core::CodeEditorPalette::kFunction))
    , m_comment(htmlFormat(core::CodeEditorPalette::kComment))
{}

void StorefrontHtmlHighlighter::highlightBlock(const QString &text)
{
    // Static, so each pattern is built once and not for every line. The match includes the
    // brackets, so in "</div>" both "</div" and ">" get the tag colour.
    static const QRegularExpression tagName(QStringLiteral("</?([A-Za-z][A-Za-z0-9-]*)|/?>"));
    static const QRegularExpression attribute(QStringLiteral("\\s([A-Za-z_:][-A-Za-z0-9_:.]*)(?=\\s*=)"));
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{[^}]*\\}\\}"));

    // The order matters: in <a href="{{x}}"> the whole quoted value is coloured first, then {{x}}
    // is coloured over it, leaving the quotes in the value colour.
    if (text.size() <= kMaxColouredLineChars) {
        for (auto it = tagName.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), m_tag);
        }
        for (auto it = attribute.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Group 1 leaves out the white space that has to come before the name. A name without
            // "=" after it, such as "disabled", is not matched.
            setFormat(static_cast<int>(match.capturedStart(1)), static_cast<int>(match.capturedLength(1)), m_attribute);
        }
        for (auto it = quoted.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), m_value);
        }
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), m_placeholder);
        }
    }

    // Comments last: whatever they hold is comment.
    setCurrentBlockState(0);
    // A line that begins inside a comment is comment from its first character, without an opening
    // mark of its own.
    qsizetype start = previousBlockState() == kInHtmlComment ? 0 : text.indexOf(QLatin1String("<!--"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("-->"), start);
        qsizetype length = 0;
        if (end < 0) {
            // When a line's end state changes, Qt highlights the following line again, so opening
            // or closing a comment spreads down the document.
            setCurrentBlockState(kInHtmlComment);
            length = text.size() - start;
        } else {
            // The 3 takes in the closing mark. In "a<!--b-->c" start is 1 and end is 6, so the
            // length is 8 and the next search begins at 9, the "c".
            length = end - start + 3;
        }
        setFormat(static_cast<int>(start), static_cast<int>(length), m_comment);
        start = end < 0 ? -1 : text.indexOf(QLatin1String("<!--"), start + length);
    }
}

} // namespace porlu::features::store

#include "moc_storefront_html_highlighter.cpp"
