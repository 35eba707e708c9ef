#pragma once

#include "core/async/completer.h"
#include "core/services/call/call_manager.h"
#include "core/services/sse/live_event_hooks.h"
#include "features/call/services/rtc_media_module.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPluginLoader;

namespace porlu::core {
class Logger;
}

namespace porlu::features::call {

// Finds and loads the media engine's module, once, from the program's own folders only. A module that is
// missing, is no Qt plugin or names another interface is refused; calls then fail and the program goes on.
class RtcMediaModuleLoader
{
public:
    // The module's file name, the same in the build tree and the installed one.
    static QString fileName();
    // Beside the program (the build tree), then <program's folder>/../libexec/porlu-market (the installed tree).
    static QStringList programFolders();

    // `folders` are looked in in order; the first module found that loads wins.
    explicit RtcMediaModuleLoader(QStringList folders);
    ~RtcMediaModuleLoader();
    RtcMediaModuleLoader(const RtcMediaModuleLoader &) = delete;
    RtcMediaModuleLoader &operator=(const RtcMediaModuleLoader &) = delete;

    // The module, loaded on the first call; null when none could be (the reason is in failure()).
    IRtcMediaModule *module();
    // Maps the module and its libraries (GStreamer's among them) on a worker thread, so that module() then only
    // makes the plugin's object; completes on the event loop's thread. Callers at once share one such load.
    QCoro::Task<> preload();
    // Whether module() has been asked (and so has loaded the module or given up).
    bool wasTried() const { return m_tried; }
    // Whether module() has loaded one (it is never unloaded: its engines' code lives in it).
    bool isLoaded() const { return m_module != nullptr; }
    // The file it came from, empty before.
    const QString &loadedFrom() const { return m_loadedFrom; }
    // Why no module was loaded, for the log; empty when one was or none was tried yet.
    const QString &failure() const { return m_failure; }

private:
    IRtcMediaModule *tryLoad(const QString &path, QString &why);

    QStringList m_folders;
    bool m_tried = false;
    std::optional<core::Completer<bool>> m_preloading;
    IRtcMediaModule *m_module = nullptr;
    std::unique_ptr<QPluginLoader> m_plugin;
    QString m_loadedFrom;
    QString m_failure;
};

// The media engine's start as the call screens wait for it: its module is loaded on the first ask, then
// GStreamer starts on a worker thread. Without a module it is ready at once, and calls fail.
class ModuleCallMediaStartup final : public core::ICallMediaStartup
{
public:
    explicit ModuleCallMediaStartup(RtcMediaModuleLoader &loader);

    bool isReady() const override;
    QCoro::Task<> ready() override;

private:
    RtcMediaModuleLoader &m_loader;
    core::Logger &m_log;
    bool m_asked = false;
    // Lets a start still loading the module find out that this one has gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// How the live events reach the call engine. Building the engine while its media engine is still starting
// would hold the event loop's thread until the start is over, so until then the user id is kept and handed
// over once it is (the latest one wins).
class CallEngineLinkAfterStart final : public core::ICallEngineLink
{
public:
    // `startup` null: the engine is built at once.
    CallEngineLinkAfterStart(std::function<core::ICallEngineLink &()> engine, core::ICallMediaStartup *startup);
    ~CallEngineLinkAfterStart() override;

    void setCurrentUserId(QString userId) override;
    QCoro::Task<> ensureSSESubscriptionsInitialized() override;

private:
    static QCoro::Task<> handOverAfterStart(std::weak_ptr<CallEngineLinkAfterStart *> self,
                                            core::ICallMediaStartup *startup);
    void handOverPendingUser();

    std::function<core::ICallEngineLink &()> m_engine;
    core::ICallMediaStartup *m_startup;
    core::Logger &m_log;
    std::optional<QString> m_pendingUser;
    std::shared_ptr<CallEngineLinkAfterStart *> m_self;
};

} // namespace porlu::features::call
