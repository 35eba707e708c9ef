// A keystroke in a template of 102,400 characters (the executor's limit) in the shared code editor, its
// JavaScript highlighting and line-number gutter included, beside the same keystroke in a bare QPlainTextEdit
// holding the same text (budget: 2x). Each keystroke types a character in the middle of the text, removes it
// again, and lets the event loop paint what changed.
#include "core/ui_kit/code_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextCursor>

namespace {

constexpr int kTemplateCharacters = 102400;

QString largeTemplate()
{
    const QString chunk =
        QStringLiteral("// template-name: Bench\n"
                       "function convert(sourceData, params) {\n"
                       "  /* price in the shop's currency */\n"
                       "  var price = Number(sourceData.basePrice.value) * (params.exchangeRate || 31.0);\n"
                       "  return { title: \"Item \" + sourceData.name, price: price, currency: 'USDT', stock: 10 };\n"
                       "}\n");
    QString text;
    while (text.size() < kTemplateCharacters)
        text += chunk;
    text.truncate(kTemplateCharacters);
    return text;
}

void typeAndUndo(QPlainTextEdit &editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(&editor, &press);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &back);
    QCoreApplication::processEvents();
}

void runKeystrokes(benchmark::State &state, QPlainTextEdit &editor)
{
    editor.resize(1100, 700);
    editor.setPlainText(largeTemplate());
    editor.show();
    editor.setFocus();
    QTextCursor middle(editor.document());
    middle.setPosition(kTemplateCharacters / 2);
    editor.setTextCursor(middle);
    editor.centerCursor();
    QCoreApplication::processEvents();
    for (auto _ : state)
        typeAndUndo(editor);
    state.counters["characters"] = double(editor.document()->characterCount() - 1);
}

void BM_KeystrokeBarePlainTextEdit(benchmark::State &state)
{
    QPlainTextEdit editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    runKeystrokes(state, editor);
}
BENCHMARK(BM_KeystrokeBarePlainTextEdit)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeCodeEditor(benchmark::State &state)
{
    porlu::core::CodeEditor editor;
    runKeystrokes(state, editor);
}
BENCHMARK(BM_KeystrokeCodeEditor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
