/*
 * Wraps the shared code editor in a painted frame and passes text both ways: setCode brings it in,
 * the callback takes it out.
 */
#include "features/product_import/presentation/templates/editor_widget.h"

#include "core/ui_kit/code_editor.h"
#include "core/ui_kit/kit_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::product_import {

EditorWidget::EditorWidget(const QString &code, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_editor(new core::CodeEditor(this))
    , m_givenCode(code)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"templateEditorCodeField"_qs);
    auto *layout = new QVBoxLayout(this);
    // Inside the frame's one-pixel outline; the radius is drawn by paintEvent around it.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_editor);
    m_editor->setObjectName(u"templateEditorCode"_qs);
    m_editor->setPlainText(code);
    // Connected only after the first setPlainText, so the initial code is not reported as a
    // change. One keystroke can fire both signals and run the callback twice.
    const auto report = [this] {
        if (m_onChanged)
            m_onChanged(m_editor->toPlainText());
    };
    connect(m_editor, &QPlainTextEdit::textChanged, this, report);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, report);
}

void EditorWidget::setCode(const QString &code)
{
    m_givenCode = code;
    // Replacing equal text would reset the cursor and the undo history and call the callback
    // again, which matters when the page hands back what it has just received.
    if (code != m_editor->toPlainText())
        m_editor->setPlainText(code);
}

void EditorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp.
    core::paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8,
                            QColor::fromRgba(core::CodeEditorPalette::kBackground),
                            core::kitScheme(this).outlineVariant, 1);
}

} // namespace porlu::features::product_import

#include "moc_editor_widget.cpp"
