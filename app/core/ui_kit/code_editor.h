#pragma once

#include "core/ui_kit/plain_text_editor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace porlu::core {

// How the line-number gutter looks: its width, the gap between the numbers and the text, the numbers'
// pixel size and their opacity over the editor's text colour.
struct CodeEditorGutter {
    int width = 42;
    int margin = 10;
    int fontPixelSize = 12;
    qreal opacity = 0.5;
};

// The colours of the editor's dark look, shared with the highlighters drawn on it.
struct CodeEditorPalette {
    static constexpr QRgb kBackground = 0xFF1E1E1E;
    static constexpr QRgb kText = 0xFFD4D4D4;
    static constexpr QRgb kSelection = 0xFF264F78;
    static constexpr QRgb kKeyword = 0xFF569CD6;
    static constexpr QRgb kString = 0xFFCE9178;
    static constexpr QRgb kNumber = 0xFFB5CEA8;
    static constexpr QRgb kComment = 0xFF6A9955;
    static constexpr QRgb kFunction = 0xFFDCDCAA;
};

// Highlights JavaScript line by line: keywords, literals, numbers, strings, comments (block comments carry
// over lines through the block state) and called names.
class JavaScriptHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit JavaScriptHighlighter(QTextDocument *document = nullptr);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
        int group = 0;
    };
    QList<Rule> m_rules;
    QTextCharFormat m_comment;
    QTextCharFormat m_string;
};

class CodeEditorGutterWidget;

// The shared code-editing field: a plain-text editor in a dark look with a monospace font, no line
// wrapping, a line-number gutter that follows the text as it scrolls, and a syntax highlighter (JavaScript
// unless the caller gives another). Pastes are the kit field's: absent or empty data inserts nothing.
class CodeEditor : public PlainTextEditor
{
    Q_OBJECT

public:
    explicit CodeEditor(QWidget *parent = nullptr, CodeEditorGutter gutter = {});

    const CodeEditorGutter &gutter() const { return m_gutter; }
    void setGutter(CodeEditorGutter gutter);
    // The editor takes `highlighter` and puts it on its document, dropping the one before; null leaves the
    // text plain.
    void setHighlighter(QSyntaxHighlighter *highlighter);
    QSyntaxHighlighter *highlighter() const { return m_highlighter; }

    QWidget *gutterWidget() const;
    // The 1-based line numbers the gutter shows at this scroll position, top first.
    QList<int> visibleLineNumbers() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class CodeEditorGutterWidget;
    void paintGutter(QPaintEvent *event);
    void followUpdate(const QRect &rect, int dy);
    void placeGutter();
    // Each visible line's number and its top and height in the gutter's coordinates.
    template<class Visit>
    void forEachVisibleLine(int bottomLimit, Visit visit) const;

    CodeEditorGutter m_gutter;
    CodeEditorGutterWidget *m_gutterWidget = nullptr;
    QPointer<QSyntaxHighlighter> m_highlighter;
};

} // namespace porlu::core
