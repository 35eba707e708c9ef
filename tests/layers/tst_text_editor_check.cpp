// The text-field check (cmake/check_text_editors.cmake) over small trees written for the test: fields made
// through the kit pass, and each way of making a raw multi-line field fails naming its file and line.
#include "source_check_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

using Files = porlu::test::SourceFiles;

// What the check must let through: the kit's own files, fields made the kit's way, pointers, forward
// declarations, enum values and style sheets naming the classes, and words in comments.
Files cleanTree()
{
    // The class names appear here in each harmless form: a pointer whose object is a
    // core::PlainTextEditor, a forward declaration, an enum value, a signal's address, style sheet
    // selectors and a comment. The first two files do derive from QPlainTextEdit and call its
    // constructor, which is allowed to the kit's own files.
    return {
        {"app/core/ui_kit/plain_text_editor.h",
         "#pragma once\n#include <QPlainTextEdit>\nclass PlainTextEditor : public QPlainTextEdit {};\n"},
        {"app/core/ui_kit/plain_text_editor.cpp", "PlainTextEditor::PlainTextEditor() : QPlainTextEdit(nullptr) {}\n"},
        {"app/features/help/issue_page.cpp",
         "// A new QPlainTextEdit would paste an empty clipboard over the selection.\n"
         "class QTextEdit;\n"
         "void IssuePage::build()\n{\n"
         "    QPlainTextEdit *m_description = new core::PlainTextEditor(this);\n"
         "    auto *note = new core::PlainTextEditor(u\"text\"_qs, this);\n"
         "    note->setLineWrapMode(QPlainTextEdit::NoWrap);\n"
         "    setStyleSheet(u\"QPlainTextEdit { border: none; } QTextEdit:focus { color: red; }\"_qs);\n"
         "    connect(note, &QPlainTextEdit::textChanged, this, [] {});\n"
         "}\n"},
        {"app/features/product/board_editor.h",
         "#pragma once\nclass BoardTextEditor : public core::PlainTextEditor\n{\n};\n"},
    };
}

// Describes a file to add and the line the script must print about it; the tests need nothing else
// to handle a new case.
struct Case {
    const char *name;
    const char *file;
    // Where the first line of code lands, counted from 1. For the derived classes that is the line
    // with the class keyword and its base.
    int line;
    const char *code;
    // Has to end with a newline, or the declaration caseFile() adds would join its last line.
    const char *what;
    const char *rule;
};

// The script's own wording, matched exactly. The cases of derived classes carry another text,
// which tells the reader what to derive from.
const char *const kFieldRule = "a multi-line text field is a core::PlainTextEditor";

// The ways of making a field are tried for both Qt classes between them: new with and without
// parentheses, by value, std::make_unique and a derived class. AnswerBox derives with protected,
// so the check cannot look for public alone.
const Case kCases[] = {
    {"new plain field", "app/features/admin/orders/dispute_page.cpp", 3, "    m_note = new QPlainTextEdit(this);\n",
     "new QPlainTextEdit", kFieldRule},
    {"new plain field without parentheses", "app/features/demand/pool_page.cpp", 2,
     "    m_note = new QPlainTextEdit;\n", "new QPlainTextEdit", kFieldRule},
    {"new rich field", "app/core/widgets/preview.cpp", 4, "    auto *text = new QTextEdit(parent);\n", "new QTextEdit",
     kFieldRule},
    {"plain field by value", "app/features/call/call_notes.cpp", 2, "    QPlainTextEdit notes(this);\n",
     "QPlainTextEdit by value", kFieldRule},
    {"rich field made unique", "app/features/chat/chat_row.cpp", 3, "    auto edit = std::make_unique<QTextEdit>();\n",
     "QTextEdit made by value", kFieldRule},
    {"class derived from the plain field", "app/features/product/product_notes.h", 3,
     "class ProductNotes : public QPlainTextEdit\n{\n};\n", "class derived from QPlainTextEdit",
     "a field class derives from core::PlainTextEditor"},
    {"class derived from the rich field", "app/features/help/answer_box.h", 2,
     "class AnswerBox : protected QTextEdit\n{\n};\n", "class derived from QTextEdit",
     "a field class derives from core::PlainTextEditor"},
};

// Lines before the offence, some of them with what CMake's lists and regular expressions trip over.
const char *kFiller[] = {
    "// a[0] = b[1]; C:\\temp",
    "",
    "int values[2] = {1, 2};",
};

// Fills the lines above the offence and returns the whole file, so that c.line and the script's
// count agree.
QString caseFile(const Case &c)
{
    QString text;
    for (int i = 1; i < c.line; ++i)
        text += QString::fromUtf8(kFiller[(i - 1) % std::size(kFiller)]) + QLatin1Char('\n');
    return text + QString::fromUtf8(c.code) + QStringLiteral("int after;\n");
}

// Puts together the one report a case must cause, using the path as written in the table.
QString expectedLine(const Case &c)
{
    // For the "new plain field" case the result is: app/features/admin/orders/dispute_page.cpp:3:
    // new QPlainTextEdit — a multi-line text field is a core::PlainTextEditor.
    return QStringLiteral("%1:%2: %3 — %4")
        .arg(QString::fromUtf8(c.file))
        .arg(c.line)
        .arg(QString::fromUtf8(c.what), QString::fromUtf8(c.rule));
}

using Run = porlu::test::SourceCheckRun;

// Calls through this pointer have to pass every argument, as default arguments belong to the
// function's declaration.
constexpr auto writeTree = porlu::test::writeSourceTree;

// The one place where this test meets the script: it passes the tree's root and a pattern for the
// report lines, which begin with a path and a line number.
Run check(const QDir &root)
{
    return porlu::test::runSourceCheck(qEnvironmentVariable("PORLU_TEXT_EDITOR_CHECK"),
                                       {QStringLiteral("-DSOURCE_DIR=%1").arg(root.path())},
                                       QStringLiteral("^\\S+:\\d+: .+ — "));
}

} // namespace

// Runs the script as a separate step over trees on disk, so the script is tested as a whole
// through its exit code and output.
class TestTextEditorCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the setup before any tree is written. If it fails, Qt Test does not go on to the
    // other tests.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qEnvironmentVariable("PORLU_CMAKE")).isExecutable(), "PORLU_CMAKE names no program");
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PORLU_TEXT_EDITOR_CHECK")),
                 "PORLU_TEXT_EDITOR_CHECK names no script");
    }

    // Holds the script to letting the allowed uses through; without this, a check that refused
    // every mention of the classes would still pass the single-offence reports.
    void cleanTreePasses()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeTree(QDir(dir.path()), cleanTree()));
        const Run run = check(QDir(dir.path()));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(run.violations, QStringList());
        // An exit code of 0 with no reports is not enough: the script must also say that it
        // reached its verdict.
        QVERIFY2(run.output.contains(QStringLiteral("every multi-line text field guards its pastes")),
                 qPrintable(run.output));
    }

    // Supplies the rows for offenceFails(), which Qt Test finds by the shared name.
    void offenceFails_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].name) << i;
    }
    // Each row gets a fresh directory, so nothing is left over from the case before.
    void offenceFails()
    {
        QFETCH(int, index);
        const Case &c = kCases[index];
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Files files = cleanTree();
        files.append({QString::fromUtf8(c.file), caseFile(c)});
        // Returns here if the tree could not be written, so the script is not run on half of it.
        QVERIFY(writeTree(QDir(dir.path()), files));
        const Run run = check(QDir(dir.path()));
        QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
        // Path, line, kind and rule are all compared at once, and nothing else may be reported.
        QCOMPARE(run.violations, QStringList{expectedLine(c)});
        // Checks the script's own count besides the list; the words before the number keep 11 from
        // passing for 1.
        QVERIFY2(run.output.contains(QStringLiteral("text editor check: 1 place(s)")), qPrintable(run.output));
    }

    // Checks that the script goes on after its first find and reports each offence once, with all
    // the cases in a single tree.
    void everyKindInOneTree()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Files files = cleanTree();
        QStringList expected;
        for (const Case &c : kCases) {
            files.append({QString::fromUtf8(c.file), caseFile(c)});
            // Gathered in table order, which the script need not follow, hence the sorting further
            // down.
            expected << expectedLine(c);
        }
        QVERIFY(writeTree(QDir(dir.path()), files));
        const Run run = check(QDir(dir.path()));
        QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
        // Copied because run is const and std::sort works in place.
        QStringList found = run.violations;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }
};

// The fields are only text in files, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTextEditorCheck)
#include "tst_text_editor_check.moc"
