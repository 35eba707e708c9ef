#include "core/services/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace porlu::core {

QStringList ProgramModule::programFolders()
{
    // Only where the program itself lies: never a folder named by the environment or by anything received.
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.absolutePath(), QDir::cleanPath(programDir.filePath(QStringLiteral("../libexec/porlu-market")))};
}

ProgramModule::ProgramModule(QString fileName, QString interfaceId, QStringList folders)
    : m_fileName(std::move(fileName))
    , m_interfaceId(std::move(interfaceId))
    , m_folders(std::move(folders))
{}

// A plugin loader going leaves its library loaded: what the module made may outlive this holder.
ProgramModule::~ProgramModule() = default;

QObject *ProgramModule::instance()
{
    if (m_tried)
        return m_instance;
    m_tried = true;
    QStringList reasons;
    for (const QString &folder : std::as_const(m_folders)) {
        const QString path = QDir(folder).filePath(m_fileName);
        if (!QFileInfo(path).isFile()) {
            reasons << path + QStringLiteral(": not found");
            continue;
        }
        QString why;
        if (QObject *object = tryLoad(path, why)) {
            m_instance = object;
            m_loadedFrom = path;
            m_failure.clear();
            return m_instance;
        }
        reasons << path + QStringLiteral(": ") + why;
    }
    m_failure = reasons.isEmpty() ? QStringLiteral("no folder to look in") : reasons.join(QStringLiteral("; "));
    return nullptr;
}

QObject *ProgramModule::tryLoad(const QString &path, QString &why)
{
    auto plugin = std::make_unique<QPluginLoader>(path);
    // The interface id is read from the file before any of its code runs.
    const QString iid = plugin->metaData().value(QStringLiteral("IID")).toString();
    if (iid.isEmpty()) {
        why = QStringLiteral("not a Qt plugin");
        return nullptr;
    }
    if (iid != m_interfaceId) {
        why = QStringLiteral("a plugin of another interface (") + iid + QLatin1Char(')');
        return nullptr;
    }
    QObject *root = plugin->instance();
    if (!root) {
        why = plugin->errorString();
        return nullptr;
    }
    m_plugin = std::move(plugin);
    return root;
}

} // namespace porlu::core
