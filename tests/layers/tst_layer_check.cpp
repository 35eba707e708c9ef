// The layer check (cmake/check_layers.cmake) over small trees written for the test: a tree that keeps to the
// layers passes, and each kind of forbidden include fails naming its file and line.
#include "source_check_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

using Files = porlu::test::SourceFiles;

// Every include the check has to let through: down the layers, within an area, the list of areas
// naming each registration header, the locator where the wiring happens, Qt and generated headers.
Files cleanTree()
{
    // Quoted names are found in more than one way here: "product/product_feature.h" beside
    // features.cpp, "localizations_scope.h" through app/l10n, "core/..." through app.
    // "app_localizations.h" and "porlu/api/models/order.h" name no file of this tree, and the tree
    // still has to pass. tools/server, outside app, includes both the locator and program.
    return {
        {"config/include/porlu/config/app_settings.h", "#pragma once\n#include <QString>\n"},
        {"config/src/app_settings.cpp", "#include \"porlu/config/app_settings.h\"\n"},
        {"api/include/porlu/api/api_client.h", "#pragma once\n#include <porlu/config/app_settings.h>\n"},
        {"api/src/api_client.cpp",
         "#include \"porlu/api/api_client.h\"\n#include \"porlu/api/models/order.h\"\n#include <QNetworkReply>\n"},
        {"app/l10n/localizations_scope.h", "#pragma once\n#include <QString>\n"},
        {"app/l10n/localizations_scope.cpp", "#include \"localizations_scope.h\"\n#include \"app_localizations.h\"\n"},
        {"app/core/di/service_locator.h", "#pragma once\n#include <typeindex>\n"},
        {"app/core/di/service_locator.cpp", "#include \"core/di/service_locator.h\"\n"},
        {"app/core/ui/badge.h",
         "#pragma once\n#include \"porlu/api/api_client.h\"\n#include \"localizations_scope.h\"\n"},
        {"app/core/ui/badge.cpp", "#include \"badge.h\"\n#include <porlu/config/app_settings.h>\n"},
        {"app/features/features.h", "#pragma once\n#include \"core/di/service_locator.h\"\n"},
        {"app/features/features.cpp", "#include \"features/features.h\"\n#include \"features/store/store_feature.h\"\n"
                                      "#include \"product/product_feature.h\"\n"},
        {"app/features/store/store_feature.h", "#pragma once\n#include \"core/di/service_locator.h\"\n"},
        {"app/features/store/store_feature.cpp",
         "#include \"features/store/store_feature.h\"\n#include \"core/di/service_locator.h\"\n"
         "#include \"presentation/store_page.h\"\n"},
        {"app/features/store/presentation/store_page.h", "#pragma once\n#include \"core/ui/badge.h\"\n"},
        {"app/features/store/presentation/store_page.cpp",
         "#include \"store_page.h\"\n#include \"../store_feature.h\"\n#include \"features/store/presentation/"
         "store_page.h\"\n"},
        {"app/features/product/product_feature.h", "#pragma once\n"},
        {"app/features/product/product_feature.cpp",
         "#include \"product_feature.h\"\n#include \"core/di/service_locator.h\"\n#include \"domain/price.h\"\n"},
        {"app/features/product/domain/price.h", "#pragma once\n#include \"core/ui/badge.h\"\n"},
        {"app/program/startup.h", "#pragma once\n"},
        {"app/program/startup.cpp",
         "#include \"program/startup.h\"\n#include \"core/di/service_locator.h\"\n#include \"features/features.h\"\n"
         "#include \"features/store/presentation/store_page.h\"\n"},
        {"app/main.cpp", "#include \"program/startup.h\"\n"},
        {"tools/server/server.cpp", "#include \"core/di/service_locator.h\"\n#include \"program/startup.h\"\n"},
    };
}

// One forbidden include, in a file of its own (or one that takes the place of a clean tree's file), so that all
// of them fit in one tree.
struct Case {
    // Becomes the data row's name, so a failing case is reported under these words.
    const char *name;
    // Relative to the tree's root and without spaces, since the pattern in check() takes \S+
    // before the line number. Two cases must not share a path: everyKindInOneTree() writes them
    // all into one tree and expects a report from each.
    const char *file;
    // Counted from 1. caseFile() puts the include on this line and expectedLine() prints the same
    // number.
    int line;
    // Keeps its quotes or angle brackets, since it is pasted after #include as it stands and
    // expected back in the report in the same form.
    const char *include;
    // The exact words after the dash. Whole lines are compared, so a message reworded in the
    // script has to be reworded here too.
    const char *reason;
};

// Several cases differ from an allowed include in one point. "../../product/domain/price.h" climbs
// from app/features/store/presentation to app/features and so lands in area product, though its
// text does not begin with features. The locator is refused to
// store/presentation/store_feature.cpp for its folder and to store/product_feature.cpp for its
// name, while the clean tree's store/store_feature.cpp has both right. app/features/features.h is
// in the clean tree too, so its case adds a second entry for that path.
const Case kCases[] = {
    {"core includes features", "app/core/ui/badge_menu.cpp", 3, "\"features/store/presentation/store_page.h\"",
     "core may not include features, a layer above it"},
    {"core includes program", "app/core/ui/badge_menu.h", 5, "\"program/startup.h\"",
     "core may not include program, a layer above it"},
    {"area includes an area", "app/features/store/presentation/store_price.cpp", 2,
     "\"features/product/domain/price.h\"", "area store may not include area product"},
    {"area includes an area beside it", "app/features/store/presentation/store_price.h", 4,
     "\"../../product/domain/price.h\"", "area store may not include area product"},
    {"area includes another's registration", "app/features/store/presentation/store_menu.cpp", 6,
     "\"features/product/product_feature.h\"", "area store may not include area product"},
    {"area includes the list of areas", "app/features/store/presentation/store_list.cpp", 2, "\"features/features.h\"",
     "area store may not include the list of areas"},
    {"list includes an area's insides", "app/features/features.h", 3, "\"features/product/domain/price.h\"",
     "the list of areas includes only each area's product_feature.h"},
    {"file beside the list includes an area", "app/features/features_more.cpp", 4,
     "\"features/product/product_feature.h\"", "only app/features/features.{h,cpp} includes the areas"},
    {"page uses the locator", "app/features/product/presentation/product_page.cpp", 7, "\"core/di/service_locator.h\"",
     "only app/program and an area's registration file use the service locator"},
    {"service uses the locator", "app/features/product/domain/price.cpp", 2, "<core/di/service_locator.h>",
     "only app/program and an area's registration file use the service locator"},
    {"registration file in the wrong folder", "app/features/store/presentation/store_feature.cpp", 3,
     "\"core/di/service_locator.h\"", "only app/program and an area's registration file use the service locator"},
    {"another area's registration name", "app/features/store/product_feature.cpp", 2, "\"core/di/service_locator.h\"",
     "only app/program and an area's registration file use the service locator"},
    {"core uses the locator", "app/core/ui/badge_locator.cpp", 4, "\"core/di/service_locator.h\"",
     "only app/program and an area's registration file use the service locator"},
    {"features include program", "app/features/product/domain/stock.h", 3, "\"program/startup.h\"",
     "features may not include program, a layer above it"},
    {"config includes api", "config/src/service_settings.cpp", 2, "<porlu/api/api_client.h>",
     "config may not include api, a layer above it"},
    {"api includes l10n", "api/src/error_texts.cpp", 5, "\"localizations_scope.h\"",
     "api may not include l10n, a layer above it"},
    {"api includes core", "api/src/json.cpp", 2, "\"core/ui/badge.h\"", "api may not include core, a layer above it"},
    {"l10n includes core", "app/l10n/message_format.cpp", 3, "\"core/ui/badge.h\"",
     "l10n may not include core, a layer above it"},
};

// Lines before the include that CMake's lists would trip over if the check read them carelessly.
const char *kFiller[] = {
    "// C:\\temp; a[0] = b[1];",
    "",
    "int values[2] = {1, 2}; // ]",
    "#define JOIN(a, b) a##b \\",
    "    [",
    "static const char *k = \"#include \\\"features/store/store_feature.h\\\"\";",
};

// Builds the file's text so that the forbidden include falls exactly on c.line, whatever the
// filler before it holds.
QString caseFile(const Case &c)
{
    QString text;
    for (int i = 1; i < c.line; ++i)
        text += QString::fromUtf8(kFiller[(i - 1) % std::size(kFiller)]) + QLatin1Char('\n');
    // The declaration after the include keeps it from being the last line of the file.
    return text + QStringLiteral("#include %1\nint after;\n").arg(QString::fromUtf8(c.include));
}

// Gives the whole line the script has to print, with the path relative to the tree's root and not
// to the temporary directory's parent.
QString expectedLine(const Case &c)
{
    // The first two calls fill %1 and %2. The last one fills %3 and %4 in a single pass, so a
    // percent sign with a digit in the include's text would not be taken for a marker. The first
    // case gives: app/core/ui/badge_menu.cpp:3: include "features/store/presentation/store_page.h"
    // — core may not include features, a layer above it.
    return QStringLiteral("%1:%2: include %3 — %4")
        .arg(QString::fromUtf8(c.file))
        .arg(c.line)
        .arg(QString::fromUtf8(c.include), QString::fromUtf8(c.reason));
}

using Run = porlu::test::SourceCheckRun;

// A pointer to the shared helper, used like a function. Default arguments cannot be used through
// it, so each call passes everything.
constexpr auto writeTree = porlu::test::writeSourceTree;

// The include directories the fixture's libraries would export, as the build passes them.
QString includeDirs(const QDir &root)
{
    // Semicolons separate the items of a CMake list, so one -D argument carries all four
    // directories. They are built from root, so names are looked up among the files just written.
    return QStringList{root.filePath("config/include"), root.filePath("api/include"), root.filePath("app/l10n"),
                       root.filePath("app")}
        .join(QLatin1Char(';'));
}

// Runs the script over one tree. Without passIncludeDirs the script is given the source directory
// alone and has to do without the build's list.
Run check(const QDir &root, bool passIncludeDirs = true)
{
    QStringList args{QStringLiteral("-DSOURCE_DIR=%1").arg(root.path())};
    if (passIncludeDirs)
        args << QStringLiteral("-DINCLUDE_DIRS=%1").arg(includeDirs(root));
    // The pattern fits only lines that open with a path, a number and "include". The closing
    // summary, "layer check: 1 includes cross the layers", does not fit it, as a space comes
    // before its first colon.
    return porlu::test::runSourceCheck(qEnvironmentVariable("PORLU_LAYER_CHECK"), args,
                                       QStringLiteral("^\\S+:\\d+: include "));
}

} // namespace

// Each test writes a tree of its own into a temporary directory, runs the script on it and
// compares the exit code and the reported lines, so no test depends on another's files.
class TestLayerCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanTreePasses();
    void forbiddenIncludeFails_data();
    void forbiddenIncludeFails();
    void everyKindInOneTree_data();
    void everyKindInOneTree();
};

// Qt Test runs this first and skips the other tests if it fails, so a wrong setup shows up as one
// clear message and not as a failure of every case. A variable that is not set fails here as well.
void TestLayerCheck::initTestCase()
{
    QVERIFY2(QFileInfo(qEnvironmentVariable("PORLU_CMAKE")).isExecutable(), "PORLU_CMAKE names no program");
    QVERIFY2(QFileInfo::exists(qEnvironmentVariable("PORLU_LAYER_CHECK")), "PORLU_LAYER_CHECK names no script");
}

// Guards against false alarms. The other tests build on the same tree, so an include wrongly
// refused here would also add a line to their reports.
void TestLayerCheck::cleanTreePasses()
{
    // Removes the tree when it goes out of scope, also when a failed QVERIFY returns early.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeTree(QDir(dir.path()), cleanTree()));
    const Run run = check(QDir(dir.path()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(run.violations, QStringList());
    // The success message is asked for as well, because a script that ended early without checking
    // could also exit with 0 and report nothing.
    QVERIFY2(run.output.contains(QStringLiteral("none crosses the layers")), qPrintable(run.output));
}

// Qt Test pairs this with forbiddenIncludeFails() by the _data ending and runs that test once for
// each row.
void TestLayerCheck::forbiddenIncludeFails_data()
{
    // The row holds an index, since an int can be a test column without registering Case as a
    // metatype.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

// One case alone beside the clean tree, so a failure points at a single rule.
void TestLayerCheck::forbiddenIncludeFails()
{
    QFETCH(int, index);
    const Case &c = kCases[index];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Files files = cleanTree();
    files.append({QString::fromUtf8(c.file), caseFile(c)});
    QVERIFY(writeTree(QDir(dir.path()), files));

    const Run run = check(QDir(dir.path()));
    // A code of -1 is not accepted as the script's refusal, only another nonzero one.
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
    // Compares the full list, so a second report, a wrong line number or other wording fails as
    // well as a missing report.
    QCOMPARE(run.violations, QStringList{expectedLine(c)});
    // The words before the number pin it down: a summary counting 11 would not contain this text.
    QVERIFY2(run.output.contains(QStringLiteral("layer check: 1 includes cross the layers")), qPrintable(run.output));
}

// Both rows expect the same reports, so the script's own choice of directories has to lead to the
// same result as the build's list.
void TestLayerCheck::everyKindInOneTree_data()
{
    QTest::addColumn<bool>("passIncludeDirs");
    QTest::newRow("include directories from the build") << true;
    QTest::newRow("include directories of the tree's own libraries") << false;
}

// Shows that the rules work side by side: no offence may hide another or be reported twice.
void TestLayerCheck::everyKindInOneTree()
{
    QFETCH(bool, passIncludeDirs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Files files = cleanTree();
    QStringList expected;
    for (const Case &c : kCases) {
        // Appended after the clean files, so the case for app/features/features.h comes later in
        // the list than the clean entry it replaces.
        files.append({QString::fromUtf8(c.file), caseFile(c)});
        expected << expectedLine(c);
    }
    QVERIFY(writeTree(QDir(dir.path()), files));

    const Run run = check(QDir(dir.path()), passIncludeDirs);
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(run.output));
    // A copy is sorted, as run is const. Sorting both sides leaves the script free to report files
    // in its own order, while a line reported twice still makes the lists differ.
    QStringList found = run.violations;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

// Creates a QCoreApplication only, so the test needs no display. The .moc include that follows is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLayerCheck)
#include "tst_layer_check.moc"
