// Pasting into every kind of text field of the program, offscreen with keys: an absent clipboard, data
// without text and an empty text insert nothing and leave the selection, also when the field's whole text is
// selected; a text replaces the selection as plain text; the kit's multi-line fields refuse a paste over their
// limit whole and say so.
#include "core/ui_kit/code_editor.h"
#include "core/ui_kit/plain_text_editor.h"
#include "features/product/presentation/widgets/product_board_views.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

using namespace porlu::core;

namespace {

// Pastes into shown widgets with real key presses, or calls a field's protected insert step
// directly, and compares text, selection and refusal signals afterwards. A Kind hides the
// differences between the field classes behind three functions, so one test body serves all six
// kinds. The paste guard is installed once, before a field is made, and the key tests share the
// application's clipboard, which they fill before they paste. The limit tests set a size or line
// limit on a field first and trace what the paste would have left in it.
constexpr auto kKept = u"<section>kept</section>";

// The guarded fields' protected paste step, reached as the toolkit reaches it (a drop, the middle button).
template<class Field>
class Opened : public Field
{
public:
    using Field::canInsertFromMimeData;
    using Field::Field;
    using Field::insertFromMimeData;
};

// Four ways of having no text to paste. They differ in what the field is handed: no data, data
// without a format, data with only another format, and a text of length zero.
enum class Source {
    absent,
    noFormats,
    htmlOnly,
    emptyText
};

// Puts the source on the clipboard; an absent one is a clipboard nobody owns.
void offer(Source source)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (source == Source::absent) {
        clipboard->clear();
        return;
    }
    auto *data = new QMimeData;
    // With noFormats neither branch applies, and the data goes out with nothing in it.
    if (source == Source::htmlOnly)
        data->setHtml(u"<b></b>"_qs);
    else if (source == Source::emptyText)
        data->setText(QString());
    // The clipboard takes ownership of the data, so it is created on the heap and not deleted
    // here.
    clipboard->setMimeData(data);
}

// A field kind: makes one showing `kKept`, gives its text and what of it is selected.
struct Kind {
    // The caller owns the widget this returns. The other two functions may only be given a widget
    // made by the same Kind, since they cast or search it without checking.
    std::function<QWidget *()> make;
    std::function<QString(QWidget *)> text;
    std::function<QString(QWidget *)> selected;
};

// `Field` has to derive from QPlainTextEdit, because the text and selection functions cast the
// widget to that class unchecked.
template<class Field>
Kind multiLine(std::function<Field *()> make)
{
    // `make` is captured by value, as the returned functions outlive this call.
    return {[make] {
                Field *field = make();
                field->setPlainText(QString::fromUtf16(kKept));
                return static_cast<QWidget *>(field);
            },
            [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->toPlainText(); },
            [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->textCursor().selectedText(); }};
}

// Gives the line edit that holds the text: the widget itself, or the one inside a combo box or
// spin box. It is null when there is none, and the callers do not check for that.
QLineEdit *lineOf(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line;
    return w->findChild<QLineEdit *>();
}

Kind singleLine(std::function<QWidget *()> make)
{
    return {make, [](QWidget *w) { return lineOf(w)->text(); }, [](QWidget *w) { return lineOf(w)->selectedText(); }};
}

// The names have to match those in the data slot exactly: a name that is not recognised falls
// through to the spin box at the end.
Kind kindNamed(const QString &name)
{
    if (name == u"kit field")
        return multiLine<PlainTextEditor>([] { return new PlainTextEditor; });
    if (name == u"code editor")
        return multiLine<CodeEditor>([] { return new CodeEditor; });
    if (name == u"board editor")
        return multiLine<porlu::features::product::BoardTextEditor>(
            [] { return new porlu::features::product::BoardTextEditor(nullptr, u"hint"_qs, 2, 4, 500); });
    if (name == u"line edit")
        return singleLine([] { return new QLineEdit(QString::fromUtf16(kKept)); });
    if (name == u"editable combo box")
        return singleLine([] {
            auto *box = new QComboBox;
            // The box has no line edit until it is editable, so setting the text first would have
            // no effect.
            box->setEditable(true);
            box->setEditText(QString::fromUtf16(kKept));
            return box;
        });
    return singleLine([] {
        auto *spin = new QSpinBox;
        // The range must be set before the value: a spin box ends at 99 by default and would cut
        // 4711 down to that.
        spin->setRange(0, 99999);
        spin->setValue(4711);
        return spin;
    });
}

// Keys have to reach the widget that does the editing, which for a combo box or spin box is its
// inner line edit.
QWidget *focusTarget(QWidget *w)
{
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QSpinBox *>(w))
        return lineOf(w);
    return w;
}

} // namespace

class PasteGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The line edit, combo box and spin box tested here are Qt's own classes, so they can get the
    // guard only from this application-wide call.
    void initTestCase() { installPasteGuard(); }

    void nothingToPasteInsertsNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("withKey"); // Ctrl+V, else Shift+Insert
        // Six kinds, four sources and two key combinations give 48 rows.
        const QStringList kinds{u"kit field"_qs, u"code editor"_qs,        u"board editor"_qs,
                                u"line edit"_qs, u"editable combo box"_qs, u"spin box"_qs};
        const std::pair<const char *, Source> sources[] = {{"absent", Source::absent},
                                                           {"no formats", Source::noFormats},
                                                           {"html only", Source::htmlOnly},
                                                           {"empty text", Source::emptyText}};
        for (const QString &kind : kinds) {
            for (const auto &[name, source] : sources) {
                QTest::addRow("%s, %s, Ctrl+V", qPrintable(kind), name) << kind << source << true;
                QTest::addRow("%s, %s, Shift+Insert", qPrintable(kind), name) << kind << source << false;
            }
        }
    }
    void nothingToPasteInsertsNothing()
    {
        QFETCH(QString, kind);
        QFETCH(Source, source);
        QFETCH(bool, withKey);
        const Kind made = kindNamed(kind);
        std::unique_ptr<QWidget> field(made.make());
        field->show();
        QVERIFY(QTest::qWaitForWindowExposed(field.get()));
        QWidget *target = focusTarget(field.get());
        target->setFocus();
        // Read from the field instead of taken from the constant, because the spin box shows 4711.
        const QString before = made.text(field.get());
        // Selecting everything makes a wrong paste visible: inserting an empty text over the
        // selection would wipe the field.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(made.selected(field.get()).size(), before.size());
        offer(source);
        if (withKey)
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(made.text(field.get()), before);
        QCOMPARE(made.selected(field.get()).size(), before.size());
        // A text on the clipboard is pasted over the selection: the guard lets real pastes through.
        auto *data = new QMimeData;
        // Digits within the spin box's range, so the same text is acceptable to all six kinds.
        data->setText(u"42"_qs);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        // Exactly the pasted text is left, so the selection was still in force; without it a spin
        // box showing 4711 would not end up at 42.
        QCOMPARE(made.text(field.get()), u"42"_qs);
    }

    // The step a drop or the middle button takes, given no data at all or data without text.
    void theKitFieldsTakeNoEmptyData_data()
    {
        QTest::addColumn<bool>("code");
        QTest::newRow("kit field") << false;
        QTest::newRow("code editor") << true;
    }
    void theKitFieldsTakeNoEmptyData()
    {
        QFETCH(bool, code);
        std::unique_ptr<QPlainTextEdit> field;
        // Just one of the two pointers is set. They keep their own types because the opened
        // functions are protected in QPlainTextEdit, while `field` owns whichever was made.
        auto *plain = code ? nullptr : new Opened<PlainTextEditor>;
        auto *editor = code ? new Opened<CodeEditor> : nullptr;
        field.reset(code ? static_cast<QPlainTextEdit *>(editor) : plain);
        field->setPlainText(QString::fromUtf16(kKept));
        field->selectAll();
        const auto canInsert = [&](const QMimeData *data) {
            return code ? editor->canInsertFromMimeData(data) : plain->canInsertFromMimeData(data);
        };
        const auto insert = [&](const QMimeData *data) {
            code ? editor->insertFromMimeData(data) : plain->insertFromMimeData(data);
        };
        QMimeData none;
        QMimeData empty;
        empty.setText(QString());
        QMimeData text;
        text.setText(u"<p>new</p>"_qs);
        // A null pointer is a case of its own, separate from data that exists but carries no text.
        QVERIFY(!canInsert(nullptr));
        QVERIFY(!canInsert(&none));
        QVERIFY(!canInsert(&empty));
        QVERIFY(canInsert(&text));
        insert(nullptr);
        insert(&none);
        insert(&empty);
        // The text and the selection must have survived all three calls; one wrong insert would
        // have replaced the whole selected text.
        QCOMPARE(field->toPlainText(), QString::fromUtf16(kKept));
        QCOMPARE(field->textCursor().selectedText(), QString::fromUtf16(kKept));
        insert(&text);
        // The tags arrive as typed characters, so the text was neither read as markup nor
        // stripped.
        QCOMPARE(field->toPlainText(), u"<p>new</p>"_qs);
        // A read-only field must turn down even data it accepted a moment ago.
        field->setReadOnly(true);
        QVERIFY(!canInsert(&text));
    }

    // Over the limit a paste is refused whole and reported; one that fits, counting the selection it
    // replaces, goes in.
    void aPasteOverTheLimitIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<qsizetype>("wouldHold"); // 0: accepted
        // The field holds 5 characters and the limit is 10, so 5 + 6 = 11 is refused while the
        // next row's 5 + 5 = 10 just fits.
        QTest::newRow("one over at the end") << u"67890A"_qs << false << qsizetype(11);
        QTest::newRow("exactly the limit") << u"67890"_qs << false << qsizetype(0);
        // The 5 selected characters go away, so 5 - 5 + 10 = 10 fits. Without counting the
        // selection it would be 15 and refused.
        QTest::newRow("replacing the selection") << u"abcdefghij"_qs << true << qsizetype(0);
        QTest::newRow("far over") << QString(2 * 1024 * 1024, u'x') << true << qsizetype(2 * 1024 * 1024);
    }
    void aPasteOverTheLimitIsRefusedWhole()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, selectAll);
        QFETCH(qsizetype, wouldHold);
        CodeEditor editor;
        editor.setPasteLimit(10);
        editor.setPlainText(u"12345"_qs);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        // Decides what the paste adds to: nothing when all is selected, the 5 existing characters
        // when the cursor stands at the end.
        if (selectAll)
            editor.selectAll();
        else
            editor.moveCursor(QTextCursor::End);
        QSignalSpy refused(&editor, &PlainTextEditor::pasteRefused);
        auto *data = new QMimeData;
        data->setText(pasted);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        if (wouldHold > 0) {
            QCOMPARE(editor.toPlainText(), u"12345"_qs);
            QCOMPARE(refused.size(), 1);
            // The signal carries the length of the pasted text, then the length the field would
            // have had: 6 and 11 in the first row.
            QCOMPARE(refused.first().at(0).value<qsizetype>(), pasted.size());
            QCOMPARE(refused.first().at(1).value<qsizetype>(), wouldHold);
            // Typing is not held to the limit.
            QTest::keyClicks(&editor, u"xxxxxxxx"_qs);
            // With everything still selected the 8 typed characters replace the text; otherwise
            // they follow the 5 that were there, giving 13, over the limit of 10. The refused
            // paste must therefore have left selection and cursor alone.
            QCOMPARE(editor.toPlainText().size(), selectAll ? 8 : 13);
        } else {
            QCOMPARE(refused.size(), 0);
            QCOMPARE(editor.toPlainText(), selectAll ? pasted : u"12345"_qs + pasted);
        }
    }

    // A paste that would leave a line longer than the line limit is refused, counting what stays of the lines
    // the selection starts and ends on.
    void aPasteLeavingALongLineIsRefused_data()
    {
        QTest::addColumn<QString>("pasted");
        // Positions count the line break as one character: 0 to 2 lie on "ab", 3 to 5 on "cd".
        // Equal values mean a cursor without a selection.
        QTest::addColumn<int>("from"); // the selection in "ab\ncd"
        QTest::addColumn<int>("to");
        QTest::addColumn<qsizetype>("longest"); // 0: accepted
        // Pasting after "cd" gives 2 + 3 = 5, exactly the line limit; one more character in the
        // next row makes 6.
        QTest::newRow("joined to the last line, fitting") << u"xyz"_qs << 5 << 5 << qsizetype(0);
        QTest::newRow("joined to the last line, one over") << u"xyzw"_qs << 5 << 5 << qsizetype(6);
        // Both rests of the split line count: "a" + "xyzw" + "b" is 6.
        QTest::newRow("inside the first line") << u"xyzw"_qs << 1 << 1 << qsizetype(6);
        // The first line is short, so this row shows that later lines of the pasted text are
        // measured as well.
        QTest::newRow("a long second line in place of everything") << u"1\n123456"_qs << 0 << 5 << qsizetype(6);
        // CR LF has to count as a single break and not as part of the line, or the first line
        // would have 6 characters.
        QTest::newRow("lines split at CR LF") << u"12345\r\n12345"_qs << 0 << 5 << qsizetype(0);
        // Removing positions 1 to 4 leaves "a" and "d" around the paste: 1 + 3 + 1 = 5, which
        // fits.
        QTest::newRow("over the line break, joining both rests") << u"xyz"_qs << 1 << 4 << qsizetype(0);
    }
    void aPasteLeavingALongLineIsRefused()
    {
        QFETCH(QString, pasted);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(qsizetype, longest);
        Opened<PlainTextEditor> field;
        field.setPasteLineLimit(5);
        field.setPlainText(u"ab\ncd"_qs);
        QTextCursor selection(field.document());
        // The first call moves position and anchor to `from`; the second moves only the position,
        // so the text between them is selected.
        selection.setPosition(from);
        selection.setPosition(to, QTextCursor::KeepAnchor);
        // The cursor above is separate from the field's own, so the selection takes effect only
        // once it is set on the field.
        field.setTextCursor(selection);
        QSignalSpy refused(&field, &PlainTextEditor::pasteLineRefused);
        QMimeData data;
        data.setText(pasted);
        // Called directly, so this test needs neither the clipboard nor a shown, focused window.
        field.insertFromMimeData(&data);
        if (longest > 0) {
            QCOMPARE(field.toPlainText(), u"ab\ncd"_qs);
            QCOMPARE(refused.size(), 1);
            QCOMPARE(refused.first().at(0).value<qsizetype>(), longest);
        } else {
            QCOMPARE(refused.size(), 0);
            // The accepted rows end in different texts, so it is only checked that the paste went
            // in.
            QVERIFY(field.toPlainText() != u"ab\ncd"_qs);
        }
    }
};

QTEST_MAIN(PasteGuardTest)
#include "tst_ui_paste_guard.moc"
