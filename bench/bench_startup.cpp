// Process start to the first painted frame of the initial route, and the memory then, for the program and
// for a bare Qt Widgets window, measured side by side in one run (alternating, so both see the same
// machine). The yardstick is the bare window showing one line of mixed-script text, as the sign-in page
// does: the first frame at most 1.2x its own, the program's private dirty pages (what it has written
// itself: heap, caches, relocated data; not the shared code and fonts read from disk) at most 1.5x. The
// resident size, which also counts the mapped libraries, is printed beside it. A second yardstick is the
// bare window showing the sign-in page's texts, symbols and controls in plain Qt widgets: what Qt itself
// takes for that page, so the ratio to it is what the program adds: at most 1.1x its first frame, 1.5x its
// private dirty memory. The libraries each maps at its first frame are listed, the program's beyond the page's.
// Given a second build of the program, it runs that one in the same rotation, so two builds compare side by side.
// Beside the bare window, bench_bare_window_in_program shows the same plain page from a copy of the program's
// executable: the ratio of that to the page is what the executable's size and libraries cost before any of the
// program's own start-up; the program's ratio to it is what that start-up and its first page add.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace {

struct Sample {
    double ms = 0;
    qint64 rssKiB = 0;
    qint64 privateDirtyKiB = -1; // -1: the build does not report it
    QStringList libraries;       // mapped at the first frame; empty when the build does not list them
};

bool runOnce(const QString &program, const QStringList &arguments, const QProcessEnvironment &env, Sample &out)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
        if (output.contains("rss-kib=")) {
            out.ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        if (clock.elapsed() > 20000)
            return false;
    }
    process.waitForFinished(5000);
    output += process.readAllStandardOutput();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("rss-kib=(\\d+)")).match(QString::fromUtf8(output));
    if (!m.hasMatch())
        return false;
    out.rssKiB = m.captured(1).toLongLong();
    const QRegularExpressionMatch dirty =
        QRegularExpression(QStringLiteral("private-dirty-kib=(-?\\d+)")).match(QString::fromUtf8(output));
    if (dirty.hasMatch())
        out.privateDirtyKiB = dirty.captured(1).toLongLong();
    const QRegularExpressionMatch libraries =
        QRegularExpression(QStringLiteral("mapped-libraries=([^\n]*)")).match(QString::fromUtf8(output));
    if (libraries.hasMatch())
        out.libraries = libraries.captured(1).split(u' ', Qt::SkipEmptyParts);
    return true;
}

// A program the linker has just written lies in page-cache pages not yet written back, and the kernel counts
// those as private dirty memory of every process that maps them; written back first, they count as what they
// are, clean pages of a file.
void writeBack(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ::fsync(file.handle());
}

// The libraries of `mapped` that `baseline` does not map, for the list of what a build loads beyond plain Qt.
QStringList beyond(const QStringList &mapped, const QStringList &baseline)
{
    QStringList extra;
    for (const QString &name : mapped) {
        if (!baseline.contains(name))
            extra << name;
    }
    return extra;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: bench_startup <porlu-market> <bare_window> [runs] [<other porlu-market>]\n";
        return 2;
    }
    const int runs = args.size() > 3 ? args.at(3).toInt() : 15;
    const QString other = args.size() > 4 ? args.at(4) : QString();
    QTemporaryDir home; // a fresh preference store for every run of the program
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());

    const QString inProgram = QFileInfo(args.at(2)).dir().filePath(QStringLiteral("bench_bare_window_in_program"));
    const QString pageInProgram = QFileInfo::exists(inProgram) ? inProgram : QString();

    for (const QString &path : {args.at(1), args.at(2), other, pageInProgram}) {
        if (!path.isEmpty())
            writeBack(path);
    }

    std::vector<double> programMs, bareMs, textMs, pageMs, programRss, bareRss, textRss, otherMs, otherRss;
    std::vector<double> programDirty, bareDirty, textDirty, otherDirty, pageDirty, inProgramMs, inProgramDirty;
    QStringList programLibraries, pageLibraries, otherLibraries;
    for (int i = 0; i < runs; ++i) {
        Sample program, bare, text, page, second, pageThere;
        if (!runOnce(args.at(1), {QStringLiteral("--exit-after-first-frame")}, env, program)
            || (!other.isEmpty() && !runOnce(other, {QStringLiteral("--exit-after-first-frame")}, env, second))
            || !runOnce(args.at(2), {}, env, bare) || !runOnce(args.at(2), {QStringLiteral("--text")}, env, text)
            || !runOnce(args.at(2), {QStringLiteral("--sign-in")}, env, page)
            || (!pageInProgram.isEmpty() && !runOnce(pageInProgram, {QStringLiteral("--sign-in")}, env, pageThere))) {
            QTextStream(stderr) << "a run did not report its first frame\n";
            return 1;
        }
        programLibraries = program.libraries;
        pageLibraries = page.libraries;
        otherLibraries = second.libraries;
        otherMs.push_back(second.ms);
        otherRss.push_back(double(second.rssKiB));
        programMs.push_back(program.ms);
        bareMs.push_back(bare.ms);
        textMs.push_back(text.ms);
        pageMs.push_back(page.ms);
        programRss.push_back(double(program.rssKiB));
        bareRss.push_back(double(bare.rssKiB));
        textRss.push_back(double(text.rssKiB));
        programDirty.push_back(double(program.privateDirtyKiB));
        bareDirty.push_back(double(bare.privateDirtyKiB));
        textDirty.push_back(double(text.privateDirtyKiB));
        pageDirty.push_back(double(page.privateDirtyKiB));
        otherDirty.push_back(double(second.privateDirtyKiB));
        inProgramMs.push_back(pageThere.ms);
        inProgramDirty.push_back(double(pageThere.privateDirtyKiB));
    }
    const double pMs = median(programMs), bMs = median(bareMs), tMs = median(textMs);
    const double pRss = median(programRss), bRss = median(bareRss), tRss = median(textRss);
    QTextStream out(stdout);
    out << "runs=" << runs << "\n"
        << "first frame: program " << pMs << " ms, bare window " << bMs << " ms (ratio " << pMs / bMs
        << "), bare window with one line of text " << tMs << " ms (ratio " << pMs / tMs << ")\n"
        << "resident memory: program " << pRss / 1024 << " MiB, bare window " << bRss / 1024 << " MiB (ratio "
        << pRss / bRss << "), with text " << tRss / 1024 << " MiB (ratio " << pRss / tRss << ")\n";
    const double pDirty = median(programDirty), bDirty = median(bareDirty), tDirty = median(textDirty);
    if (pDirty >= 0 && bDirty > 0 && tDirty > 0) {
        out << "private dirty memory: program " << pDirty / 1024 << " MiB, bare window " << bDirty / 1024
            << " MiB (ratio " << pDirty / bDirty << "), with text " << tDirty / 1024 << " MiB (ratio "
            << pDirty / tDirty << ")\n";
    }
    out << "against the bare window with text: first frame " << pMs / tMs << "x (budget 1.2x)";
    if (pDirty >= 0 && tDirty > 0)
        out << ", private dirty memory " << pDirty / tDirty << "x (budget 1.5x)";
    out << "\n";
    const double sMs = median(pageMs);
    out << "bare sign-in page (the same texts, symbols and controls in plain Qt widgets): first frame " << sMs
        << " ms, " << sMs / tMs << "x the bare window with text; the program against it: " << pMs / sMs << "x\n";
    if (const double sDirty = median(pageDirty); pDirty >= 0 && sDirty > 0) {
        out << "against the bare sign-in page: first frame " << pMs / sMs << "x (budget 1.1x), private dirty memory "
            << pDirty / sDirty << "x (budget 1.5x; the page " << sDirty / 1024 << " MiB)\n";
    }
    if (!pageInProgram.isEmpty()) {
        const double iMs = median(inProgramMs), iDirty = median(inProgramDirty);
        out << "bare sign-in page in a copy of the program's executable: first frame " << iMs << " ms, " << iMs / sMs
            << "x the page (the executable and its libraries); the program against it: " << pMs / iMs
            << "x (its start-up and first page)";
        if (const double sDirty = median(pageDirty); iDirty > 0 && sDirty > 0)
            out << "; private dirty memory " << iDirty / sDirty << "x the page's";
        out << "\n";
    }
    if (!programLibraries.isEmpty() && !pageLibraries.isEmpty()) {
        const QStringList extra = beyond(programLibraries, pageLibraries);
        out << "libraries mapped at the first frame: program " << programLibraries.size() << ", bare sign-in page "
            << pageLibraries.size() << "; the program's beyond the page's (" << extra.size()
            << "): " << extra.join(u' ') << "\n";
    }
    if (!other.isEmpty() && !otherLibraries.isEmpty() && !pageLibraries.isEmpty()) {
        const QStringList extra = beyond(otherLibraries, pageLibraries);
        out << "other build: libraries mapped at the first frame " << otherLibraries.size() << "; beyond the page's ("
            << extra.size() << "): " << extra.join(u' ') << "\n";
    }
    if (!other.isEmpty()) {
        const double oMs = median(otherMs), oRss = median(otherRss);
        out << "other build: first frame " << oMs << " ms (ratio to the bare window " << oMs / bMs
            << "), resident memory " << oRss / 1024 << " MiB (ratio " << oRss / bRss << ")";
        if (const double oDirty = median(otherDirty); oDirty >= 0 && tDirty > 0) {
            out << ", private dirty memory " << oDirty / 1024 << " MiB; against the bare window with text: first frame "
                << oMs / tMs << "x, private dirty memory " << oDirty / tDirty << "x";
            if (const double sDirty = median(pageDirty); sDirty > 0)
                out << "; against the bare sign-in page: first frame " << oMs / sMs << "x, private dirty memory "
                    << oDirty / sDirty << "x";
        }
        out << "\n";
    }
    return 0;
}
