#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QPluginLoader;

namespace porlu::core {

// A part of the program built as a module of its own (a Qt plugin beside the program), so that the libraries
// only some pages need stay out of the program's start: it is loaded on the first use, from the program's own
// folders only. A module that is missing, is no Qt plugin or names another interface is refused; the caller
// then goes on without it.
class ProgramModule
{
public:
    // Beside the program (the build tree), then <program's folder>/../libexec/porlu-market (the installed tree).
    static QStringList programFolders();

    // `fileName` is looked for in `folders`, in order; the first one that loads and names `interfaceId` wins.
    ProgramModule(QString fileName, QString interfaceId, QStringList folders = programFolders());
    ~ProgramModule();
    ProgramModule(const ProgramModule &) = delete;
    ProgramModule &operator=(const ProgramModule &) = delete;

    // The module's object, loaded on the first call; null when none could be (the reason is in failure()).
    QObject *instance();
    // Whether instance() has been asked (and so has loaded the module or given up).
    bool wasTried() const { return m_tried; }
    bool isLoaded() const { return m_instance != nullptr; }
    const QString &fileName() const { return m_fileName; }
    // The file it came from, empty before.
    const QString &loadedFrom() const { return m_loadedFrom; }
    // Why no module was loaded, for the log; empty when one was or none was tried yet.
    const QString &failure() const { return m_failure; }

private:
    QObject *tryLoad(const QString &path, QString &why);

    QString m_fileName;
    QString m_interfaceId;
    QStringList m_folders;
    bool m_tried = false;
    QObject *m_instance = nullptr;
    std::unique_ptr<QPluginLoader> m_plugin;
    QString m_loadedFrom;
    QString m_failure;
};

} // namespace porlu::core
