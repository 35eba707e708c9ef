// The failure-words check (cmake/check_failure_words.cmake) over small trees written for the test. A failure's
// own text is LogText, which no QString is made of; the check keeps its one way out, rawLogText(), and a
// std::exception's what() to the log sinks, the readers of a code and the developer's tools, in every folder
// of app/. Words through the helpers pass, raw text logged as LogText passes, and each way out elsewhere
// fails naming its file and line: in a service or a domain as in a page, beside a log call or a "not shown"
// comment as anywhere.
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

// What the check must let through: words through the helpers, LogText handed to the logger, the ways out in
// the places meant for raw text, in a thrown or built exception's text, and in comments.
Files cleanTree()
{
    return {
        {"app/features/orders/presentation/orders_tab_page.cpp",
         "// AppToast::error(this, sent.describeForLog().rawLogText()) was the old way; e.what() too.\n"
         "/* m_label->setText(QString::fromUtf8(e.what()));\n   m_hint->setText(x.rawLogText()); */\n"
         "void OrdersTabPage::cancelled(const Outcome<void> &sent)\n{\n"
         "    m_log.warning(u\"Cancel failed: \"_qs\n                  + sent.describeForLog());\n"
         "    qCWarning(lcOrders) << sent.describeForLog();\n"
         "    AppToast::error(this, l.cancelOrderFailed(sent.describe(l.pleaseTryAgainLater())));\n"
         "    if (sent.describeForLog().contains(u\"CODE\"))\n"
         "        AppToast::warning(this, l.other());\n"
         "}\n"
         "void OrdersTabPage::parse()\n{\n"
         "    try {\n        decode();\n    } catch (const std::exception &e) {\n"
         "        m_logger->warning(logTextOf(e));\n"
         "        throw std::runtime_error(std::string(\"wrapped: \") + e.what());\n    }\n"
         "}\n"},
        {"app/core/services/image_cache/network_image_cache.h",
         "class ImageLoadError : public std::runtime_error\n{\npublic:\n"
         "    explicit ImageLoadError(const LogText &message)\n"
         "        : std::runtime_error(message.rawLogText().toStdString())\n    {}\n};\n"},
        {"app/core/utils/logger_config.cpp", "void Logger::log(LogLevel level, const LogText &message) const\n{\n"
                                             "    LoggerConfig::publish(*this, level, message.rawLogText());\n}\n"},
        {"app/core/utils/api_error_parser.cpp",
         "std::optional<ApiErrorResponse> ApiErrorParser::parse(const std::exception &error)\n{\n"
         "    return parse(QString::fromUtf8(error.what()));\n}\n"},
        {"app/core/error/global_error_interceptor.cpp",
         "    m_ring.addLog(u\"GeneralError: \"_qs + error.text.rawLogText(), u\"ERROR\"_qs);\n"},
        {"app/l10n/gen/main.cpp", "    std::cerr << e.what() << '\\n';\n"},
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
    {"a toast of the raw text", "app/features/orders/presentation/orders_tab_page.cpp", 3,
     "    AppToast::error(this, l.cancelOrderFailed(sent.describeForLog().rawLogText()));\n", "log text made plain"},
    {"a service's raw text", "app/core/services/address_helper.cpp", 2,
     "QString prefixed(const std::exception_ptr &f) { return prefix + api::describeFailureForLog(f).rawLogText(); }\n",
     "log text made plain"},
    {"a domain's raw text", "app/core/demand/domain/demand_labels.cpp", 4,
     "QString friendlyError(const std::exception_ptr &failure)\n{\n"
     "    return api::describeFailureForLog(failure).rawLogText();\n",
     "log text made plain"},
    {"a log call on the same line", "app/features/admin/framework/admin_dialogs.cpp", 4,
     "    m_hint->setText(text.rawLogText()); m_log.warning(text);\n", "log text made plain"},
    {"a \"not shown\" comment", "app/core/auth/presentation/telegram_code_dialog.cpp", 3,
     "    if (text.rawLogText().contains(u\"X\"_qs)) // not shown: read for the code\n", "log text made plain"},
    {"a label of what()", "app/core/ui_kit/app_text_field.cpp", 3,
     "    } catch (const std::exception &error) {\n        m_hint->setText(QString::fromUtf8(error.what()));\n",
     "exception's what()"},
    {"a transport failure's what() in a service", "app/core/services/version_check_service.cpp", 5,
     "    } catch (const api::TransportException &failure) {\n        m_status = QString::fromUtf8(failure.what());\n",
     "exception's what()"},
    {"what() in a log line", "app/features/call/services/webrtc_service.cpp", 2,
     "    m_log.warning(QString::fromUtf8(failure->what()));\n", "exception's what()"},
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
        if (lines[i].contains(QStringLiteral("rawLogText(")) || lines[i].contains(QStringLiteral("what()")))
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

using Run = porlu::test::SourceCheckRun;

constexpr auto writeTree = porlu::test::writeSourceTree;

Run check(const QString &sourceDir)
{
    return porlu::test::runSourceCheck(qEnvironmentVariable("PORLU_FAILURE_WORDS_CHECK"),
                                       {QStringLiteral("-DSOURCE_DIR=%1").arg(sourceDir)},
                                       QStringLiteral("^\\S+:\\d+: .+ — "), 120000);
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
