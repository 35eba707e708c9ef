#include "core/ui_kit/code_editor.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace porlu::core {

// The strip left of the text that draws the line numbers; the editor paints it.
class CodeEditorGutterWidget : public QWidget
{
public:
    explicit CodeEditorGutterWidget(CodeEditor *editor)
        : QWidget(editor)
        , m_editor(editor)
    {
        setObjectName(QStringLiteral("codeEditorGutter"));
    }

    QSize sizeHint() const override { return {m_editor->gutter().width, 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->paintGutter(event); }

private:
    CodeEditor *m_editor;
};

// Lays out and repaints only the line a keystroke changed. The plain-text layout takes a keystroke that the
// highlighter restyled for a change of several lines, and repaints the whole view for it.
class CodeEditorDocumentLayout : public QPlainTextDocumentLayout
{
public:
    explicit CodeEditorDocumentLayout(QTextDocument *document)
        : QPlainTextDocumentLayout(document)
        , m_blockCount(document->blockCount())
    {}

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        QTextDocument *doc = document();
        // What the change left is [from, from + charsAdded) of the new text; with the block count unchanged, one
        // block holding it all is the only block changed. The plain layout counts the removed characters too
        // (a restyle reports its range as removed and added), takes the change for one over several blocks and
        // lays out and repaints them all; told of the one block, it lays out and repaints that one.
        const QTextBlock start = doc->findBlock(from);
        const bool oneBlock = start.isValid() && doc->blockCount() == m_blockCount
                              && doc->findBlock(std::max(from, from + charsAdded - 1)) == start;
        m_blockCount = doc->blockCount();
        if (oneBlock)
            QPlainTextDocumentLayout::documentChanged(from, 0, std::max(1, charsAdded));
        else
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }

private:
    int m_blockCount;
};

namespace {

QTextCharFormat codeFormat(QRgb colour, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(QColor::fromRgba(colour));
    format.setFontItalic(italic);
    return format;
}

} // namespace

JavaScriptHighlighter::JavaScriptHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_comment(codeFormat(CodeEditorPalette::kComment, true))
    , m_string(codeFormat(CodeEditorPalette::kString))
{
    const QString keywords = QStringLiteral(
        "\\b(?:break|case|catch|class|const|continue|debugger|default|delete|do|else|export|extends|finally|for|"
        "function|if|import|in|instanceof|let|new|of|return|super|switch|this|throw|try|typeof|var|void|while|with|"
        "yield|async|await)\\b");
    m_rules.append({QRegularExpression(QStringLiteral("\\b([A-Za-z_$][\\w$]*)\\s*(?=\\()")),
                    codeFormat(CodeEditorPalette::kFunction), 1});
    m_rules.append({QRegularExpression(keywords), codeFormat(CodeEditorPalette::kKeyword), 0});
    m_rules.append({QRegularExpression(QStringLiteral("\\b(?:true|false|null|undefined|NaN|Infinity)\\b")),
                    codeFormat(CodeEditorPalette::kKeyword), 0});
    m_rules.append(
        {QRegularExpression(QStringLiteral("\\b(?:0[xX][0-9a-fA-F]+|\\d+(?:\\.\\d+)?(?:[eE][+-]?\\d+)?)\\b")),
         codeFormat(CodeEditorPalette::kNumber), 0});
    for (Rule &rule : m_rules)
        rule.pattern.optimize();
}

void JavaScriptHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : m_rules) {
        for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            setFormat(int(match.capturedStart(rule.group)), int(match.capturedLength(rule.group)), rule.format);
        }
    }
    // Strings and comments last, one left-to-right scan, so a quote inside a comment or "//" inside a string
    // is read as what it is. State 1: inside a block comment that began on an earlier line.
    setCurrentBlockState(0);
    int i = 0;
    const int n = int(text.size());
    if (previousBlockState() == 1) {
        const int end = int(text.indexOf(QStringLiteral("*/")));
        if (end < 0) {
            setFormat(0, n, m_comment);
            setCurrentBlockState(1);
            return;
        }
        setFormat(0, end + 2, m_comment);
        i = end + 2;
    }
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'/') {
            setFormat(i, n - i, m_comment);
            return;
        }
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            const int end = int(text.indexOf(QStringLiteral("*/"), i + 2));
            if (end < 0) {
                setFormat(i, n - i, m_comment);
                setCurrentBlockState(1);
                return;
            }
            setFormat(i, end + 2 - i, m_comment);
            i = end + 2;
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            int j = i + 1;
            while (j < n && text.at(j) != c)
                j += text.at(j) == u'\\' ? 2 : 1;
            const int end = std::min(j + 1, n);
            setFormat(i, end - i, m_string);
            i = end;
            continue;
        }
        ++i;
    }
}

CodeEditor::CodeEditor(QWidget *parent, CodeEditorGutter gutter)
    : PlainTextEditor(parent)
    , m_gutter(gutter)
    , m_gutterWidget(new CodeEditorGutterWidget(this))
{
    setObjectName(QStringLiteral("codeEditor"));
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new CodeEditorDocumentLayout(doc));
    setDocument(doc);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setFrameShape(QFrame::NoFrame);
    // Its own sheet, so the theme's field look (fill, border, padding) stays off the code.
    setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2; border: none; padding: 0; "
                                 "selection-background-color: %3; selection-color: %2; }")
                      .arg(QColor::fromRgba(CodeEditorPalette::kBackground).name(),
                           QColor::fromRgba(CodeEditorPalette::kText).name(),
                           QColor::fromRgba(CodeEditorPalette::kSelection).name()));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    setFont(mono);
    document()->setDocumentMargin(4);
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::followUpdate);
    setHighlighter(new JavaScriptHighlighter);
    placeGutter();
}

void CodeEditor::setGutter(CodeEditorGutter gutter)
{
    m_gutter = gutter;
    placeGutter();
    m_gutterWidget->update();
}

void CodeEditor::setHighlighter(QSyntaxHighlighter *highlighter)
{
    if (m_highlighter == highlighter)
        return;
    if (m_highlighter) {
        m_highlighter->setDocument(nullptr);
        delete m_highlighter.data();
    }
    m_highlighter = highlighter;
    if (highlighter) {
        highlighter->setParent(this);
        highlighter->setDocument(document());
        // Now, not on the next turn as the document hand-over would: the text shows its new look at once.
        highlighter->rehighlight();
    }
}

QWidget *CodeEditor::gutterWidget() const
{
    return m_gutterWidget;
}

void CodeEditor::placeGutter()
{
    setViewportMargins(m_gutter.width, 0, 0, 0);
    const QRect area = contentsRect();
    m_gutterWidget->setGeometry(area.left(), area.top(), m_gutter.width, area.height());
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    PlainTextEditor::resizeEvent(event);
    placeGutter();
}

void CodeEditor::followUpdate(const QRect &rect, int dy)
{
    if (dy)
        m_gutterWidget->scroll(0, dy);
    else
        m_gutterWidget->update(0, rect.y(), m_gutterWidget->width(), rect.height());
}

template<class Visit>
void CodeEditor::forEachVisibleLine(int bottomLimit, Visit visit) const
{
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= bottomLimit) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            visit(block.blockNumber() + 1, top, height);
        top += height;
        block = block.next();
    }
}

QList<int> CodeEditor::visibleLineNumbers() const
{
    QList<int> numbers;
    forEachVisibleLine(viewport()->height(), [&numbers](int number, int, int) { numbers.append(number); });
    return numbers;
}

void CodeEditor::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutterWidget);
    painter.fillRect(event->rect(), QColor::fromRgba(CodeEditorPalette::kBackground));
    QFont numbers = font();
    numbers.setPixelSize(m_gutter.fontPixelSize);
    painter.setFont(numbers);
    QColor colour = QColor::fromRgba(CodeEditorPalette::kText);
    colour.setAlphaF(float(m_gutter.opacity));
    painter.setPen(colour);
    const int textWidth = std::max(0, m_gutter.width - m_gutter.margin);
    const int lowest = event->rect().top();
    forEachVisibleLine(event->rect().bottom(), [&](int number, int top, int height) {
        if (top + height >= lowest)
            painter.drawText(0, top, textWidth, height, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
    });
}

} // namespace porlu::core
