// The plain-text check (cmake/check_plain_text.cmake) over small trees written for the test: labels and
// tooltips made through the kit pass, and each way of letting Qt read outside text as markup fails naming
// its file and line.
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

// What the check must let through: the kit's own files, labels and tooltips made the kit's way (a tooltip
// whose statement runs over several lines among them), words in comments, and a label of the program's own
// markup that says so.
Files cleanTree()
{
    // Each entry sits close to an offence. plain_text.cpp makes a bare QLabel and sets a bare
    // tooltip, which only the kit's own file may do. In store_page.cpp the setToolTip( call has
    // its core::plainToolTip on the next line, so the check has to read whole statements. The rich
    // text format passes because "own markup" stands on the same line.
    return {
        {"app/core/ui_kit/plain_text.h", "#pragma once\n#include <QLabel>\nclass PlainLabel : public QLabel {};\n"},
        {"app/core/ui_kit/plain_text.cpp",
         "QLabel *makeTextLabel() { return new QLabel(); }\nvoid f(QWidget *w) { w->setToolTip(x); }\n"},
        {"app/features/store/store_page.cpp",
         "// A QLabel shows the name; setToolTip( is given the escaped name.\n"
         "void StorePage::build()\n{\n"
         "    auto *name = core::makeTextLabel(m_name, this);\n"
         "    QLabel *title = core::makePlainLabel(m_title, style, this);\n"
         "    QPointer<QLabel> m_kept;\n"
         "    name->setToolTip(\n        core::plainToolTip(m_name));\n"
         "    QToolTip::showText(pos, core::plainToolTip(m_name), this);\n"
         "    m_combo->setItemData(0, core::plainToolTip(m_name), Qt::ToolTipRole);\n"
         "    if (role == Qt::ToolTipRole) {\n        return core::plainToolTip(m_name);\n    }\n"
         "    title->setTextFormat(Qt::PlainText);\n"
         "    strip->setTextFormat(Qt::RichText); // own markup, every part escaped\n"
         "}\n"},
        {"app/features/store/store_chip.h", "#pragma once\nclass StoreChip : public core::PlainLabel\n{\n};\n"},
    };
}

// One offence with the report it must cause. The last three fields work together: code goes into
// the file, and what and rule form the report's text on either side of the dash.
struct Case {
    const char *name;
    const char *file;
    int line;
    // Whole lines, each ended by a newline, because caseFile() appends a further declaration
    // directly after them.
    const char *code;
    const char *what;
    const char *rule;
};

// Shared by several cases and compared word for word with the script's output, so these texts have
// to change together with the script's.
const char *const kLabelRule = "labels are made by core::makeTextLabel or core::makePlainLabel";
const char *const kTipRule = "a tooltip is given core::plainToolTip(...)";

// app/core/ui_kit/badge.cpp shows that the kit's folder as a whole is not exempt, though
// plain_text.cpp in it is. The case "tooltip escaped in another statement" calls
// core::plainToolTip on the same line but passes the raw title to setToolTip, so finding the
// helper somewhere on the line must not be enough.
const Case kCases[] = {
    {"new label with outside text", "app/features/admin/finance/withdraw_card.cpp", 3,
     "    auto *address = new QLabel(withdraw.toAddress, card);\n", "new QLabel", kLabelRule},
    {"new label without parentheses", "app/core/ui_kit/badge.cpp", 2, "    m_box = new QLabel;\n", "new QLabel",
     kLabelRule},
    {"label by value", "app/features/call/call_header.cpp", 4, "    QLabel name(peer.name);\n", "QLabel by value",
     kLabelRule},
    {"label made unique", "app/features/chat/chat_row.cpp", 2, "    auto label = std::make_unique<QLabel>(text);\n",
     "QLabel made by value", kLabelRule},
    {"class derived from QLabel", "app/features/product/product_chip.h", 3,
     "class ProductChip : public QLabel\n{\n};\n", "class derived from QLabel",
     "a label class derives from core::PlainLabel"},
    {"tooltip of outside text", "app/features/seller/seller_row.cpp", 5, "    m_title->setToolTip(product.title);\n",
     "tooltip", kTipRule},
    {"member tooltip", "app/features/admin/shell/nav_item.cpp", 2, "        setToolTip(m_label);\n", "tooltip",
     kTipRule},
    {"tooltip escaped in another statement", "app/features/help/knowledge_row.cpp", 3,
     "    const QString tip = core::plainToolTip(entry.title); row->setToolTip(entry.title);\n", "tooltip", kTipRule},
    {"tooltip shown by hand", "app/features/product_import/import_table.cpp", 4,
     "    QToolTip::showText(event->globalPos(), product.title, view);\n", "tooltip", kTipRule},
    {"tooltip role", "app/features/product_import/import_model.cpp", 2,
     "    if (role == Qt::ToolTipRole)\n        return product.title;\n", "tooltip", kTipRule},
    {"rich label", "app/features/help/auto_reply_row.cpp", 3, "    text->setTextFormat(Qt::RichText);\n",
     "markup text format", "only a line that says it shows \"own markup\" sets one"},
    {"automatic label", "app/features/store/notice.cpp", 2, "    text->setTextFormat(Qt::AutoText);\n",
     "markup text format", "only a line that says it shows \"own markup\" sets one"},
};

// Lines before the offence, some of them with what CMake's lists and regular expressions trip over.
const char *kFiller[] = {
    "// a[0] = b[1]; C:\\temp",
    "",
    "int values[2] = {1, 2};",
};

// Puts the case's first line of code on c.line by writing filler before it.
QString caseFile(const Case &c)
{
    QString text;
    for (int i = 1; i < c.line; ++i)
        text += QString::fromUtf8(kFiller[(i - 1) % std::size(kFiller)]) + QLatin1Char('\n');
    return text + QString::fromUtf8(c.code) + QStringLiteral("int after;\n");
}

// Must match the script's line to the letter, the dash included.
QString expectedLine(const Case &c)
{
    // The numbered markers are filled lowest first, the last call taking %3 and %4 together. The
    // "automatic label" case begins: app/features/store/notice.cpp:2: markup text format — only a
    // line that says...
    return QStringLiteral("%1:%2: %3 — %4")
        .arg(QString::fromUtf8(c.file))
        .arg(c.line)
        .arg(QString::fromUtf8(c.what), QString::fromUtf8(c.rule));
}

using Run = porlu::test::SourceCheckRun;

// Names the shared helper through a pointer, which leaves no default arguments to rely on.
constexpr auto writeTree = porlu::test::writeSourceTree;

Run check(const QDir &root)
{
    // The pattern asks for a path, a line number and a dash further on, so it fits every kind of
    // offence here. The summary "plain text check: 1 place(s)" does not fit, as its first word is
    // followed by a space and not a colon.
    return porlu::test::runSourceCheck(qEnvironmentVariable("PORLU_PLAIN_TEXT_CHECK"),
                                       {QStringLiteral("-DSOURCE_DIR=%1").arg(root.path())},
                                       QStringLiteral("^\\S+:\\d+: .+ — "));
}

} // namespace

// The tests share no state but the constant tables above: each writes, checks and drops its own
// tree.
class TestPlainTextCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanTreePasses();
    void offenceFails_data();
    void offenceFails();
    void everyKindInOneTree();
};

// A failure here stops the remaining tests, so a missing program or script is not mistaken for a
// broken rule.
void TestPlainTextCheck::initTestCase()
{
    QVERIFY2(QFileInfo(qEnvironmentVariable("PORLU_CMAKE")).isExecutable(), "PORLU_CMAKE names no program");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PORLU_PLAIN_TEXT_CHECK")),
             "PORLU_PLAIN_TEXT_CHECK names no script");
}

// Also the baseline for the offence tests, which add their files to this same tree and expect no
// report about it.
void TestPlainTextCheck::cleanTreePasses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeTree(QDir(dir.path()), cleanTree()));
    const Run run = check(QDir(dir.path()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(run.violations, QStringList());
    // Asks for the script's closing words, so a run that stopped early without a complaint does
    // not count as a pass.
    QVERIFY2(run.output.contains(QStringLiteral("every label and tooltip shows its text as typed")),
             qPrintable(run.output));
}

// Feeds offenceFails() one row for each case, named after it.
void TestPlainTextCheck::offenceFails_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

// Tests one offence at a time, so that it is caught on its own and not thanks to another one in
// the tree.
void TestPlainTextCheck::offenceFails()
{
    QFETCH(int, index);
    const Case &c = kCases[index];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Files files = cleanTree();
    // The clean files stay in the tree, so the script has to tell the offence apart from the
    // allowed uses around it.
    files.append({QString::fromUtf8(c.file), caseFile(c)});
    QVERIFY(writeTree(QDir(dir.path()), files));

    const Run run = check(QDir(dir.path()));
    // Any nonzero code but -1 counts as the script's refusal; the output is shown if it does not
    // come.
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
    // A one-element list: an extra report, such as one for a filler line, fails the test too.
    QCOMPARE(run.violations, QStringList{expectedLine(c)});
    QVERIFY2(run.output.contains(QStringLiteral("plain text check: 1 place(s)")), qPrintable(run.output));
}

// Puts all the cases into one tree and expects exactly one line for each, so every case needs a
// path that no other case uses.
void TestPlainTextCheck::everyKindInOneTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Files files = cleanTree();
    QStringList expected;
    for (const Case &c : kCases) {
        files.append({QString::fromUtf8(c.file), caseFile(c)});
        expected << expectedLine(c);
    }
    QVERIFY(writeTree(QDir(dir.path()), files));

    const Run run = check(QDir(dir.path()));
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
    QStringList found = run.violations;
    // The order of the reports is not part of what is tested, so both lists are sorted before they
    // are compared.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

// No widget is created, since the labels exist only as text in the written files, so a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPlainTextCheck)
#include "tst_plain_text_check.moc"
