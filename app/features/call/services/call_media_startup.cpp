/*
 * Finds the media engine's plugin on disk, loads it, and holds callers back until its start is
 * over. ready() first awaits preload(), which maps the library on a pool thread, then calls
 * module(), which makes the plugin's object and remembers success or failure, and finally waits
 * for the module to report its start. CallEngineLinkAfterStart builds on the same wait and defers
 * work on the call engine until ready() completes. Coroutines here may outlast the object that
 * began them, so a weak pointer is checked after a wait before members are touched again.
 */
#include "features/call/services/call_media_startup.h"

#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/utils/logger_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QThreadPool>

#include <exception>

namespace porlu::features::call {

namespace {

// The interface id a plugin file names, read from the file before any of its code runs; empty for a file that
// is no Qt plugin.
QString pluginInterfaceId(const QPluginLoader &plugin)
{
    return plugin.metaData().value(QStringLiteral("IID")).toString();
}

} // namespace

QString RtcMediaModuleLoader::fileName()
{
    return QStringLiteral("porlu-call-media.so");
}

QStringList RtcMediaModuleLoader::programFolders()
{
    // Only where the program itself lies: never a folder named by the environment or by anything received.
    const QDir programDir(QCoreApplication::applicationDirPath());
    // For a program in /opt/app/bin this gives /opt/app/bin and /opt/app/libexec/porlu-market;
    // cleanPath() folds the ".." away.
    return {programDir.absolutePath(), QDir::cleanPath(programDir.filePath(QStringLiteral("../libexec/porlu-market")))};
}

RtcMediaModuleLoader::RtcMediaModuleLoader(QStringList folders)
    : m_folders(std::move(folders))
{}

// A plugin loader going leaves its library loaded: the engines it made may outlive this holder.
RtcMediaModuleLoader::~RtcMediaModuleLoader() = default;

IRtcMediaModule *RtcMediaModuleLoader::module()
{
    if (m_tried)
        return m_module;
    // Set before the search, so a failed one is final: later calls return null without looking at
    // the disk again.
    m_tried = true;
    QStringList reasons;
    for (const QString &folder : std::as_const(m_folders)) {
        const QString path = QDir(folder).filePath(fileName());
        if (!QFileInfo(path).isFile()) {
            reasons << path + u": not found"_qs;
            continue;
        }
        QString why;
        if (IRtcMediaModule *module = tryLoad(path, why)) {
            m_module = module;
            m_loadedFrom = path;
            m_failure.clear();
            return m_module;
        }
        reasons << path + u": "_qs + why;
    }
    m_failure = reasons.isEmpty() ? u"no folder to look in"_qs : reasons.join(u"; "_qs);
    return nullptr;
}

QCoro::Task<> RtcMediaModuleLoader::preload()
{
    if (m_tried)
        co_return;
    // The first caller starts the worker; those who come while it runs find m_preloading set and
    // wait on the same result.
    if (!m_preloading) {
        core::Completer<bool> done;
        m_preloading = done;
        QStringList paths;
        for (const QString &folder : std::as_const(m_folders))
            paths << QDir(folder).filePath(fileName());
        // The worker gets copies of the paths and of the completer, not this, so the loader may be
        // destroyed while it runs.
        QThreadPool::globalInstance()->start([paths, done]() mutable {
            // The first file that names the module's interface; module() checks it all again.
            for (const QString &path : std::as_const(paths)) {
                if (!QFileInfo(path).isFile())
                    continue;
                QPluginLoader plugin(path);
                if (pluginInterfaceId(plugin) != QLatin1String(PORLU_RTC_MEDIA_MODULE_IID))
                    continue;
                // Stays loaded when this loader goes.
                if (plugin.load())
                    break;
            }
            // Posted whether or not a file loaded: the result only says that the attempt is over,
            // and module() finds out how it went.
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [done]() mutable { done.complete(true); }, Qt::QueuedConnection);
        });
    }
    // A copy in the coroutine's own frame, because the loader and its m_preloading may be gone by
    // the time the wait ends.
    const core::Completer<bool> pending = *m_preloading;
    co_await pending.value();
}

IRtcMediaModule *RtcMediaModuleLoader::tryLoad(const QString &path, QString &why)
{
    auto plugin = std::make_unique<QPluginLoader>(path);
    const QString iid = pluginInterfaceId(*plugin);
    if (iid.isEmpty()) {
        why = u"not a Qt plugin"_qs;
        return nullptr;
    }
    if (iid != QLatin1String(PORLU_RTC_MEDIA_MODULE_IID)) {
        why = u"a plugin of another interface ("_qs + iid + u")"_qs;
        return nullptr;
    }
    // instance() runs the plugin's code, hence the interface id checks before it. It loads the
    // library if that has not happened yet, and gives null when loading fails.
    QObject *root = plugin->instance();
    auto *module = qobject_cast<IRtcMediaModule *>(root);
    if (!module) {
        why = root ? u"its object is not the media engine"_qs : plugin->errorString();
        return nullptr;
    }
    m_plugin = std::move(plugin);
    return module;
}

ModuleCallMediaStartup::ModuleCallMediaStartup(RtcMediaModuleLoader &loader)
    : m_loader(loader)
    , m_log(core::LoggerConfig::getLogger(u"WebRTCService"_qs))
{}

bool ModuleCallMediaStartup::isReady() const
{
    // module() is asked only once it has been tried and has loaded, so this query never starts a
    // load itself. A module that could not be loaded counts as ready, since there is nothing left
    // to wait for.
    if (!m_asked || !m_loader.wasTried())
        return false;
    IRtcMediaModule *module = m_loader.isLoaded() ? m_loader.module() : nullptr;
    return !module || module->hasStarted();
}

QCoro::Task<> ModuleCallMediaStartup::ready()
{
    // Only the first asker logs a load failure; later ones return silently.
    const bool first = !m_asked;
    m_asked = true;
    const std::weak_ptr<bool> alive = m_alive;
    co_await m_loader.preload();
    if (alive.expired())
        co_return;
    IRtcMediaModule *module = m_loader.module();
    if (!module) {
        if (first)
            m_log.warning(u"The media engine for calls could not be loaded: "_qs + m_loader.failure());
        co_return;
    }
    if (module->hasStarted())
        co_return;
    // No member is used after this last wait, so m_alive needs no second check.
    core::Completer<bool> started;
    module->whenStarted([started]() mutable { started.complete(true); });
    co_await started.value();
}

CallEngineLinkAfterStart::CallEngineLinkAfterStart(std::function<core::ICallEngineLink &()> engine,
                                                   core::ICallMediaStartup *startup)
    : m_engine(std::move(engine))
    , m_startup(startup)
    , m_log(core::LoggerConfig::getLogger(u"WebRTCService"_qs))
    , m_self(std::make_shared<CallEngineLinkAfterStart *>(this))
{}

CallEngineLinkAfterStart::~CallEngineLinkAfterStart() = default;

void CallEngineLinkAfterStart::setCurrentUserId(QString userId)
{
    if (!m_startup || m_startup->isReady()) {
        m_engine().setCurrentUserId(std::move(userId));
        return;
    }
    // A pending id means that a hand-over task is already waiting. With "a" and then "b" set
    // before the start is over, one task runs and passes on "b".
    const bool handOverWaiting = m_pendingUser.has_value();
    m_pendingUser = std::move(userId);
    if (!handOverWaiting)
        core::startDetached(handOverAfterStart(m_self, m_startup), u"WebRTCService.userAfterStart"_qs);
}

QCoro::Task<> CallEngineLinkAfterStart::handOverAfterStart(std::weak_ptr<CallEngineLinkAfterStart *> self,
                                                           core::ICallMediaStartup *startup)
{
    co_await startup->ready();
    if (const auto link = self.lock())
        (*link)->handOverPendingUser();
}

void CallEngineLinkAfterStart::handOverPendingUser()
{
    if (!m_pendingUser)
        return;
    // Taken out before the engine is called, so the slot is empty even if building the engine
    // throws, and a later id can start a hand-over of its own.
    QString userId = std::move(*m_pendingUser);
    m_pendingUser.reset();
    try {
        m_engine().setCurrentUserId(std::move(userId));
    } catch (const std::exception &e) {
        m_log.warning(u"WebRTC service auto-initialization failed: "_qs + logTextOf(e));
    }
}

QCoro::Task<> CallEngineLinkAfterStart::ensureSSESubscriptionsInitialized()
{
    if (m_startup && !m_startup->isReady()) {
        const std::weak_ptr<CallEngineLinkAfterStart *> self = m_self;
        co_await m_startup->ready();
        if (self.expired())
            co_return;
    }
    // A failure here reaches the awaiting caller, whereas handOverPendingUser() has nobody waiting
    // and logs it.
    co_await m_engine().ensureSSESubscriptionsInitialized();
}

} // namespace porlu::features::call
