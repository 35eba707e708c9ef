// The failure-words check (cmake/check_failure_words.cmake) over small trees written for the test: failures
// shown through describe(fallback) or describeFailure pass, their own text logged or read for a code passes,
// and each way of handing an exception's own text to something the user reads fails naming its file and line.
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

using Files = QList<std::pair<QString, QString>>;

// What the check must let through: words through the helpers, raw text in logs (a statement over several
// lines among them) and in a throw, raw text read for a code on a line that says it is not shown, raw text in
// comments, and raw text outside presentation code (a service, an area's domain).
Files cleanTree()
{
    return {
        {"app/features/orders/presentation/orders_tab_page.cpp",
         "// AppToast::error(this, sent.describeForLog()) was the old way.\n"
         "void OrdersTabPage::cancelled(const Outcome<void> &sent)\n{\n"
         "    m_log.warning(u\"Cancel failed: \"_qs\n                  + sent.describeForLog());\n"
         "    log().severe(u\"x\"_qs, core::describeFailureForLog(sent.failure()));\n"
         "    qCWarning(lcOrders) << sent.describeForLog();\n"
         "    AppToast::error(this, l.cancelOrderFailed(sent.describe(l.pleaseTryAgainLater())));\n"
         "    if (sent.describeForLog().contains(u\"CODE\"_qs)) // not shown: read for the code\n"
         "        AppToast::warning(this, l.other());\n"
         "}\n"
         "void OrdersTabPage::parse()\n{\n"
         "    try {\n        decode();\n    } catch (const std::exception &e) {\n"
         "        m_logger->warning(QString::fromUtf8(e.what()));\n"
         "        throw std::runtime_error(std::string(\"wrapped: \") + e.what());\n    }\n"
         "    try {\n        importIt();\n    } catch (const ImportError &error) {\n"
         "        m_error = error.message();\n    }\n"
         "}\n"},
        {"app/core/services/address_helper.cpp",
         "QString prefixed(const std::exception_ptr &f) { return prefix + api::describeFailureForLog(f); }\n"},
        {"app/features/seller/domain/shipment_helper.cpp",
         "QString text(const Outcome<int> &sent) { return sent.describeForLog(); }\n"},
    };
}

struct Case {
    const char *name;
    const char *file;
    int line;
    const char *code;
    const char *what;
};

const char *const kRule = "a failure is shown in words (describe(fallback), describeFailure), its own text only logged";

const Case kCases[] = {
    {"a toast of the raw description", "app/features/orders/presentation/orders_tab_page.cpp", 3,
     "    AppToast::error(this, l.cancelOrderFailed(sent.describeForLog()));\n", "raw description"},
    {"a panel's text kept for later", "app/features/profile/presentation/state/profile_data.cpp", 2,
     "        m_error = loaded.describeForLog();\n", "raw description"},
    {"a dialog's line over two lines", "app/features/admin/framework/admin_dialogs.cpp", 4,
     "        AppToast::error(this,\n                        core::describeFailureForLog(outcome.failure()));\n",
     "raw description"},
    {"a label of what()", "app/core/ui_kit/app_text_field.cpp", 3,
     "    } catch (const std::exception &error) {\n        m_hint->setText(QString::fromUtf8(error.what()));\n",
     "exception's what()"},
    {"a tooltip of what() through a pointer", "app/core/widgets/map_address_picker.cpp", 2,
     "    m_pin->setToolTip(core::plainToolTip(QString::fromUtf8(failure->what())));\n", "exception's what()"},
    {"an import failure's text form", "app/features/product_import/presentation/narrow/product_import_page.cpp", 5,
     "    m_error = l.productImportImportFailed(error.textForm());\n", "exception's text form"},
    {"a caught API failure's message", "app/features/address/presentation/add_address_page.cpp", 4,
     "    } catch (const api::ApiException &refusal) {\n        AppToast::error(this, refusal.message());\n",
     "caught exception's message"},
    {"a marker on another line", "app/core/auth/presentation/telegram_code_dialog.cpp", 3,
     "    // not shown\n    m_error->setText(verified.describeForLog());\n", "raw description"},
};

const char *kFiller[] = {
    "// a[0] = b[1]; C:\\temp",
    "",
    "int values[2] = {1, 2};",
};

// The offence's statement starts on `line`; a case whose code opens with its own lines counts them.
QString caseFile(const Case &c, int leading)
{
    QString text;
    for (int i = 1; i < c.line - leading; ++i)
        text += QString::fromUtf8(kFiller[(i - 1) % std::size(kFiller)]) + QLatin1Char('\n');
    return text + QString::fromUtf8(c.code) + QStringLiteral("int after;\n");
}

// Lines of the case's code before the one the check names.
int leadingLines(const Case &c)
{
    const QString code = QString::fromUtf8(c.code);
    const QStringList lines = code.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("ForLog(")) || lines[i].contains(QStringLiteral("what()"))
            || lines[i].contains(QStringLiteral("textForm()")) || lines[i].contains(QStringLiteral(".message()")))
            return i;
    }
    return 0;
}

QString expectedLine(const Case &c)
{
    return QStringLiteral("%1:%2: %3 — %4")
        .arg(QString::fromUtf8(c.file))
        .arg(c.line)
        .arg(QString::fromUtf8(c.what), QString::fromUtf8(kRule));
}

bool writeTree(const QDir &root, const Files &files)
{
    for (const auto &[path, text] : files) {
        const QString full = root.filePath(path);
        if (!QDir().mkpath(QFileInfo(full).path()))
            return false;
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            return false;
    }
    return true;
}

struct Run {
    int exitCode = -1;
    QString output;
    QStringList violations;
};

Run check(const QString &sourceDir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("PORLU_CMAKE"),
            {QStringLiteral("-DSOURCE_DIR=%1").arg(sourceDir), QStringLiteral("-P"),
             qEnvironmentVariable("PORLU_FAILURE_WORDS_CHECK")});
    Run run;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.output = QString::fromUtf8(p.readAll());
    static const QRegularExpression violation(QStringLiteral("^\\S+:\\d+: .+ — "));
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        if (violation.match(line).hasMatch())
            run.violations << line;
    return run;
}

} // namespace

class TestFailureWordsCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanTreePasses();
    void offenceFails_data();
    void offenceFails();
    void everyKindInOneTree();
};

void TestFailureWordsCheck::initTestCase()
{
    QVERIFY2(QFileInfo(qEnvironmentVariable("PORLU_CMAKE")).isExecutable(), "PORLU_CMAKE names no program");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PORLU_FAILURE_WORDS_CHECK")),
             "PORLU_FAILURE_WORDS_CHECK names no script");
}

void TestFailureWordsCheck::cleanTreePasses()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeTree(QDir(dir.path()), cleanTree()));
    const Run run = check(dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(run.violations, QStringList());
    QVERIFY2(run.output.contains(QStringLiteral("every failure is shown in words")), qPrintable(run.output));
}

void TestFailureWordsCheck::offenceFails_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

void TestFailureWordsCheck::offenceFails()
{
    QFETCH(int, index);
    const Case &c = kCases[index];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Files files = cleanTree();
    files.append({QString::fromUtf8(c.file), caseFile(c, leadingLines(c))});
    QVERIFY(writeTree(QDir(dir.path()), files));

    const Run run = check(dir.path());
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
    QCOMPARE(run.violations, QStringList{expectedLine(c)});
    QVERIFY2(run.output.contains(QStringLiteral("failure words check: 1 place(s)")), qPrintable(run.output));
}

void TestFailureWordsCheck::everyKindInOneTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Files files = cleanTree();
    QStringList expected;
    for (const Case &c : kCases) {
        // One file per case: two cases naming one file keep the first's code.
        const bool taken = std::any_of(files.cbegin(), files.cend(),
                                       [&c](const auto &f) { return f.first == QString::fromUtf8(c.file); });
        if (taken)
            continue;
        files.append({QString::fromUtf8(c.file), caseFile(c, leadingLines(c))});
        expected << expectedLine(c);
    }
    QVERIFY(expected.size() >= 6);
    QVERIFY(writeTree(QDir(dir.path()), files));

    const Run run = check(dir.path());
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
    QStringList found = run.violations;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestFailureWordsCheck)
#include "tst_failure_words_check.moc"
