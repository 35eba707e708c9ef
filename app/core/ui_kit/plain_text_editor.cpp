/*
 * Keeps a paste without text from touching a field and holds multi-line pastes to their limits.
 * PlainTextEditor catches the paste key in keyPressEvent and passes the data to
 * insertFromMimeData, where menu pastes and drops arrive too; that method checks, measures and
 * then inserts. Other fields are covered by one event filter on the application, which swallows
 * the paste key when there is nothing to paste. Both ways share holdsPasteText and the choice of
 * clipboard.
 */
#include "core/ui_kit/plain_text_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace porlu::core {

namespace {

// The clipboard a paste key reads: the selection for Ctrl+Shift+Insert where the system has one, as Qt's own
// fields read it.
QClipboard::Mode pasteModeOf(const QKeyEvent *event)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->supportsSelection() && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && event->key() == Qt::Key_Insert)
        return QClipboard::Selection;
    return QClipboard::Clipboard;
}

const QMimeData *clipboardSource(QClipboard::Mode mode)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(mode) : nullptr;
}

// Widgets of other kinds count as not editable, so the guard lets their keys through.
bool editable(const QObject *watched)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(watched))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(watched))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(watched))
        return !rich->isReadOnly();
    return false;
}

class PasteGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste) || !editable(watched))
            return false;
        if (holdsPasteText(clipboardSource(pasteModeOf(key))))
            return false;
        // Nothing to paste: the field keeps its text and its selection.
        key->accept();
        // The result stops the field from seeing the key; accepting it stops Qt from offering it
        // to the parent widget next.
        return true;
    }
};

} // namespace

bool holdsPasteText(const QMimeData *source)
{
    return source && source->hasText() && !source->text().isEmpty();
}

PlainTextEditor::PlainTextEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{}

PlainTextEditor::PlainTextEditor(const QString &text, QWidget *parent)
    : QPlainTextEdit(text, parent)
{}

bool PlainTextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && holdsPasteText(source);
}

void PlainTextEditor::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !holdsPasteText(source))
        return;
    const QString text = source->text();
    if (m_pasteLimit > 0) {
        const QTextCursor cursor = textCursor();
        // characterCount includes the document's closing paragraph separator, which is no text of
        // the user's.
        const qsizetype current = document()->characterCount() - 1;
        // The selection is replaced, so it does not count: with 8 characters, 3 of them selected,
        // a paste of 6 would hold 8 - 3 + 6 = 11 and is refused under a limit of 10.
        const qsizetype wouldHold = current - (cursor.selectionEnd() - cursor.selectionStart()) + text.size();
        if (wouldHold > m_pasteLimit) {
            Q_EMIT pasteRefused(text.size(), wouldHold);
            return;
        }
    }
    if (m_pasteLineLimit > 0) {
        const qsizetype longest = longestLineWith(text);
        if (longest > m_pasteLineLimit) {
            Q_EMIT pasteLineRefused(longest);
            return;
        }
    }
    // As plain text, without the toolkit's own reading of the data.
    insertPlainText(text);
    ensureCursorVisible();
}

// Measures only the lines the paste would make or join; lines elsewhere in the document are not
// looked at. With the cursor in the middle of "abcd", pasting "xy", a line break and "z" leaves
// lines of 2 + 2 = 4 and 1 + 2 = 3, so the answer is 4.
qsizetype PlainTextEditor::longestLineWith(const QString &text) const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    // What stays of the lines the selection starts and ends on.
    const qsizetype before = cursor.selectionStart() - first.position();
    // A block's length counts its separator, hence the 1 taken off.
    const qsizetype after = last.position() + last.length() - 1 - cursor.selectionEnd();
    qsizetype longest = 0;
    qsizetype lineStart = 0;
    bool firstLine = true;
    // Runs one step past the last character, so that the last line is closed and gets the text
    // left after the selection.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar c = end ? QChar() : text.at(i);
        if (!end && c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator)
            continue;
        const qsizetype length = i - lineStart + (firstLine ? before : 0) + (end ? after : 0);
        longest = std::max(longest, length);
        firstLine = false;
        if (!end && c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        lineStart = i + 1;
    }
    return longest;
}

void PlainTextEditor::keyPressEvent(QKeyEvent *event)
{
    // The key is taken here even when nothing goes in, so the base class never handles the same
    // paste.
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        insertFromMimeData(clipboardSource(pasteModeOf(event)));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void installPasteGuard()
{
    // Turns null when the application deletes its children, so a later application gets a guard of
    // its own.
    static QPointer<PasteGuard> guard;
    if (guard || !qApp)
        return;
    guard = new PasteGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace porlu::core
