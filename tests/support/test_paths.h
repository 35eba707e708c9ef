#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QtGlobal>

// Folders the tests read and write, found at run time, so no compile of a test names a checkout's own
// absolute path (two checkouts then share their compiler-cache entries).
namespace porlu::test {

// Where a test leaves what people look at afterwards (renders): beside its program in the build tree.
inline QString outputDir()
{
    return QCoreApplication::applicationDirPath();
}

inline QString outputPath(const QString &relative)
{
    return QDir(outputDir()).filePath(relative);
}

// A folder of the tree that CTest names in the environment; a test run by hand without it stops at once.
inline QString folderFromEnvironment(const char *variable)
{
    const QString dir = qEnvironmentVariable(variable);
    if (dir.isEmpty())
        qFatal("%s is not set: run the test through ctest, or set it to the folder of the tree it names", variable);
    return dir;
}

// The sandbox server's seed folder.
inline QString sandboxSeedDir()
{
    return folderFromEnvironment("PORLU_SANDBOX_SEED_DIR");
}

} // namespace porlu::test
