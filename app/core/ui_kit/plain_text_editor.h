#pragma once

#include <QPlainTextEdit>
#include <QString>

class QMimeData;

namespace porlu::core {

// Whether `source` holds text to paste: absent data, data without text and an empty text hold none.
bool holdsPasteText(const QMimeData *source);

// The program's multi-line text field. A paste (keys, context menu, middle button, drop) of absent data, of
// data without text or of an empty text inserts nothing and leaves the selection as it was; text goes in as
// plain text. With a length limit, a paste that would make the text longer is refused whole and reported; so
// is, with a line limit, one that would leave a longer line (the toolkit lays out and repaints a line whole on
// every keystroke in it).
class PlainTextEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEditor(QWidget *parent = nullptr);
    explicit PlainTextEditor(const QString &text, QWidget *parent = nullptr);

    // The most characters a paste may leave in the field; 0: no limit. Typing is not limited.
    void setPasteLimit(qsizetype characters) { m_pasteLimit = characters; }
    qsizetype pasteLimit() const { return m_pasteLimit; }
    // The most characters a paste may leave on one line; 0: no limit.
    void setPasteLineLimit(qsizetype characters) { m_pasteLineLimit = characters; }
    qsizetype pasteLineLimit() const { return m_pasteLineLimit; }

Q_SIGNALS:
    // A paste of `pasted` characters was refused: the text would have held `wouldHold`, above the limit.
    void pasteRefused(qsizetype pasted, qsizetype wouldHold);
    // A paste was refused: one of the lines it would have left held `longestLine` characters, above the limit.
    void pasteLineRefused(qsizetype longestLine);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The longest line the text would have with `text` in place of the selection.
    qsizetype longestLineWith(const QString &text) const;

    qsizetype m_pasteLimit = 0;
    qsizetype m_pasteLineLimit = 0;
};

// Installs, once, the application-wide guard of the single-line fields (QLineEdit, also inside spin boxes
// and editable combo boxes), which paste the clipboard's text in place of the selection even when it is
// empty: a paste key on an editable field while the clipboard holds no text is swallowed.
void installPasteGuard();

} // namespace porlu::core
