#pragma once

// The process's own figures at the first frame, which the start-up benchmark reads from the program and from its
// bare baseline alike: one way of counting for both, or the ratio would compare two ways.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace porlu::core {

// Resident memory in KiB.
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The process's own memory in KiB: the private pages it has written (heap, stacks, relocated data), summed over
// its private mappings; shared library code and fonts read from disk are not in it. Nor is a shared mapping: on
// X11 the window's image is memory shared with the display server, which counts as private only until the server
// has mapped it too, so that the figure would depend on which of the two came first.
inline qint64 privateDirtyKiB()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = 0;
    bool shared = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's first line: "start-end perms offset device inode [path]".
        const qsizetype space = line.indexOf(' ');
        if (space > 0 && line.left(space).contains('-') && line.size() > space + 4)
            shared = line.at(space + 4) == 's';
        else if (!shared && line.startsWith("Private_Dirty:"))
            total += line.mid(14).trimmed().split(' ').value(0).toLongLong();
    }
    return total;
}

// The shared libraries mapped into the process, by file name, for the start-up benchmark's list of what is
// loaded before the first frame.
inline QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.indexOf('/') < 0)
            continue;
        const QString name = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
        if (name.contains(QStringLiteral(".so")) && !names.contains(name))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace porlu::core
