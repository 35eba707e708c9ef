// Running a source check (cmake/check_<check>.cmake) over a tree a test writes, as the build runs it.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <utility>

namespace porlu::test {

using SourceFiles = QList<std::pair<QString, QString>>;

inline bool writeSourceTree(const QDir &root, const SourceFiles &files)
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

struct SourceCheckRun {
    int exitCode = -1;
    QString output;
    QStringList violations;
};

// The check `script` with `definitions` (-D...), the program in PORLU_CMAKE; the lines of its output that match
// `offence` are its violations. A run that does not end within `timeoutMs` keeps exitCode -1.
inline SourceCheckRun runSourceCheck(const QString &script, QStringList definitions, const QString &offence,
                                     int timeoutMs = 60000)
{
    definitions << QStringLiteral("-P") << script;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("PORLU_CMAKE"), definitions);
    SourceCheckRun run;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.output = QString::fromUtf8(p.readAll());
    const QRegularExpression violation(offence);
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        if (violation.match(line).hasMatch())
            run.violations << line;
    return run;
}

} // namespace porlu::test
