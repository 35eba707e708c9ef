// The shared code-editing field: the gutter's line numbers follow the text as it scrolls, and a highlighter the
// caller gives replaces the JavaScript one.
#include "core/ui_kit/code_editor.h"

#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace porlu::core;

namespace {

// Marks every character of a line in one colour, so its effect is plain to see.
class MarkAllHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override { setFormat(0, int(text.size()), QColor(Qt::red)); }
};

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("var line%1 = %1; // comment").arg(i);
    return lines;
}

bool lineHasColour(const QTextBlock &block, const QColor &colour)
{
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.foreground().color() == colour)
            return true;
    }
    return false;
}

// The area a widget painted, summed over its paint events.
class PaintWatcher : public QObject
{
public:
    QRect painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = painted.united(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }
};

} // namespace

class CodeEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gutterNumbersFollowTheScroll()
    {
        CodeEditor editor;
        editor.resize(420, 300);
        editor.setPlainText(numberedLines(200).join(u'\n'));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(editor.gutterWidget()->width(), editor.gutter().width);

        const QList<int> top = editor.visibleLineNumbers();
        QVERIFY(top.size() > 5);
        QCOMPARE(top.first(), 1);
        const QImage before = editor.gutterWidget()->grab().toImage();

        editor.verticalScrollBar()->setValue(120);
        QCoreApplication::processEvents();
        const QList<int> scrolled = editor.visibleLineNumbers();
        // A plain-text editor scrolls by lines: the first number shown is the first line in view.
        QCOMPARE(scrolled.first(), editor.verticalScrollBar()->value() + 1);
        QCOMPARE(scrolled.first(), 121);
        QCOMPARE(scrolled.size(), top.size());
        QVERIFY(editor.gutterWidget()->grab().toImage() != before);

        // A wider gutter moves the text and the strip with it.
        editor.setGutter({.width = 60, .margin = 8, .fontPixelSize = 11, .opacity = 0.8});
        QCOMPARE(editor.gutterWidget()->width(), 60);
        QCOMPARE(editor.viewport()->geometry().left(), editor.contentsRect().left() + 60);
    }

    void aReplacedHighlighterTakesEffect()
    {
        CodeEditor editor;
        editor.setPlainText(u"function convert(s) { return 1; }"_qs);
        QPointer<QSyntaxHighlighter> javaScript = editor.highlighter();
        QVERIFY(qobject_cast<JavaScriptHighlighter *>(javaScript.data()));
        const QTextBlock line = editor.document()->firstBlock();
        QVERIFY(lineHasColour(line, QColor::fromRgba(CodeEditorPalette::kKeyword)));
        QVERIFY(!lineHasColour(line, Qt::red));

        auto *marker = new MarkAllHighlighter(static_cast<QTextDocument *>(nullptr));
        editor.setHighlighter(marker);
        QVERIFY(!javaScript); // the one it replaced is gone
        QCOMPARE(editor.highlighter(), marker);
        QVERIFY(lineHasColour(line, Qt::red));
        QVERIFY(!lineHasColour(line, QColor::fromRgba(CodeEditorPalette::kKeyword)));

        // None leaves the text plain.
        editor.setHighlighter(nullptr);
        QVERIFY(!lineHasColour(editor.document()->firstBlock(), Qt::red));
    }

    // A keystroke restyles its line and repaints that line, not the whole view; one that opens a block
    // comment restyles the lines after it too.
    void aKeystrokeRepaintsItsLine()
    {
        CodeEditor editor;
        editor.resize(420, 300);
        editor.setPlainText(numberedLines(60).join(u'\n'));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        QTextCursor cursor(editor.document()->findBlockByNumber(3));
        editor.setTextCursor(cursor);
        QCoreApplication::processEvents();
        PaintWatcher watcher;
        editor.viewport()->installEventFilter(&watcher);
        QTest::keyClicks(&editor, u"x"_qs);
        QCoreApplication::processEvents();
        QVERIFY(watcher.painted.height() > 0);
        QVERIFY2(watcher.painted.height() < editor.viewport()->height() / 4,
                 qPrintable(QString::number(watcher.painted.height())));

        const QColor keyword = QColor::fromRgba(CodeEditorPalette::kKeyword);
        QVERIFY(lineHasColour(editor.document()->findBlockByNumber(10), keyword));
        QTest::keyClicks(&editor, u"/*"_qs);
        QVERIFY(!lineHasColour(editor.document()->findBlockByNumber(10), keyword));
        QVERIFY(lineHasColour(editor.document()->findBlockByNumber(10), QColor::fromRgba(CodeEditorPalette::kComment)));
    }

    void blockCommentsCarryOverLines()
    {
        CodeEditor editor;
        editor.setPlainText(u"/* one\nvar inside = 'x';\n*/ var after = 2;"_qs);
        const QColor comment = QColor::fromRgba(CodeEditorPalette::kComment);
        const QTextBlock second = editor.document()->findBlockByNumber(1);
        QVERIFY(lineHasColour(second, comment));
        QVERIFY(!lineHasColour(second, QColor::fromRgba(CodeEditorPalette::kString)));
        QVERIFY(lineHasColour(editor.document()->findBlockByNumber(2), QColor::fromRgba(CodeEditorPalette::kKeyword)));
    }
};

QTEST_MAIN(CodeEditorTest)
#include "tst_ui_code_editor.moc"
