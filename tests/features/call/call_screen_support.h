#pragma once

// The call manager over a real call engine of user "7" (the recording media engine, the fake server), an
// event stream the test switches on and off, and a clock the test moves for the manager's and the pages'
// waits.

#include "call_test_support.h"
#include "test_patience.h"

#include "features/call/presentation/webrtc_manager.h"

#include "core/ui_kit/kit_clock.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace porlu::test {

// The outcome of a task that runs on while the test goes on.
template<class T>
struct Tracked {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template<class T>
QCoro::Task<> trackInto(QCoro::Task<T> task, std::shared_ptr<Tracked<T>> into)
{
    try {
        into->value.emplace(co_await task);
    } catch (...) {
        into->error = std::current_exception();
    }
    into->done = true;
}

// Starts `task` now; the outcome fills in when it ends. The driver is kept by the caller.
template<class T>
std::shared_ptr<Tracked<T>> track(QCoro::Task<T> task, std::vector<QCoro::Task<>> &drivers)
{
    auto into = std::make_shared<Tracked<T>>();
    drivers.push_back(trackInto<T>(std::move(task), into));
    return into;
}

class CallManagerRig
{
public:
    explicit CallManagerRig(const QString &userId = QStringLiteral("7"))
        : engineRig(userId)
    {
        manager = std::make_unique<features::call::WebRTCManager>(
            features::call::WebRTCManagerParts{.engine = *engineRig.service,
                                               .stream = {.isConnected = [this] { return streamUp; },
                                                          .connect =
                                                              [this](QString user) {
                                                                  connectAttempts << user;
                                                                  return connectStream();
                                                              }},
                                               .clock = clock,
                                               .callPage = {}});
    }

    ~CallManagerRig()
    {
        // A closed page's reset posts its hang-up before the server goes.
        if (!porlu::test::waitFor([this] { return manager->resetsRunning() == 0; }, 5000))
            qWarning("The call manager still resets");
    }

    // Binds the manager with the stream up.
    bool initialize(const QString &userId = QStringLiteral("7"))
    {
        const auto done = runTask(manager->initialize(userId));
        return done.ok() && done.value.value_or(false);
    }

    CallEngineRig engineRig;
    core::ManualKitClock clock;
    bool streamUp = true;
    bool connectBringsStreamUp = false;
    QStringList connectAttempts;
    std::unique_ptr<features::call::WebRTCManager> manager;

private:
    QCoro::Task<> connectStream()
    {
        if (connectBringsStreamUp)
            streamUp = true;
        co_return;
    }
};

} // namespace porlu::test
