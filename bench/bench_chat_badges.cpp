// 1,000 unread-count changes on a session list of 1,000 rows beside the same changes on a list of 20, side by side
// in one run: each row listens for its own session only and only the rows near the view exist, so the long list
// may cost at most 1.5 times the short one, and no row is built anew for a count.
#include "bench_mode.h"
#include "core/async/coroutine_scope.h"
#include "core/router/app_router.h"
#include "core/services/device_id_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refreshable_list.h"
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "porlu/api/api/chat_api.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace porlu;

namespace {

// Answers with one fixed device record, so the device info does not depend on the machine the
// benchmark runs on.
class NoDevice final : public core::IDeviceInfoReader
{
public:
    core::DeviceInfo read() const override { return {QStringLiteral("linux"), QStringLiteral("bench"), 1}; }
};

// Row i as a session of user 7: index 4 gives id 7_1004, partner 1004 and 4 % 3 = 1 unread. The id
// differs for each row, which the timed loop relies on when it addresses a session by id.
api::ChatSession benchSession(int i)
{
    api::ChatSession session;
    session.id = QStringLiteral("7_%1").arg(1000 + i);
    session.userId = 7;
    session.partnerId = 1000 + i;
    session.partnerName = QStringLiteral("partner %1").arg(i);
    session.latestMessageContent = QStringLiteral("message %1").arg(i);
    session.userUnreadCount = i % 3;
    return session;
}

void BM_BadgeUpdates(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    core::MemoryKeyValueStore store(QHash<QString, QString>{{QStringLiteral("device_id"), QStringLiteral("bench")}});
    core::MemorySecureStore secure;
    core::UserPreferences preferences(store, secure, std::nullopt, std::nullopt);
    core::DeviceIdService ids(store, std::make_unique<NoDevice>());
    core::SseService sse(preferences, ids, core::GlobalEventBus::instance(), QStringLiteral("http://127.0.0.1:9/api/"));
    core::ChatUnreadStateManager unread(sse, preferences);
    api::ChatApi chatApi;
    core::AppRouter router(nullptr, nullptr);
    core::CoroutineScope actions;

    // Declared after the services because the row builder captures them by reference: locals die
    // in reverse order, so the window and its rows go first.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new core::RefreshableList<api::ChatSession>(
        [&](const api::ChatSession &session, int) -> QWidget * {
            return new features::chat::ChatSessionItem(
                session, session.partnerName.value_or(QString()),
                features::chat::ChatSessionItemServices{
                    .api = chatApi, .router = router, .unread = &unread, .actions = actions, .host = &window},
                [] {});
        },
        &window);
    layout->addWidget(list);
    QList<api::ChatSession> sessions;
    for (int i = 0; i < rows; ++i)
        sessions.append(benchSession(i));
    list->setState(sessions, false, false);
    window.resize(600, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("no window");
        return;
    }
    // Lets pending layout and row building finish before the baseline is read; rows built late
    // would otherwise count as rebuilt by the updates.
    QApplication::processEvents();
    const int builtBefore = list->listView()->builtRowTotal();
    // Shifts the counts from one iteration to the next. A session is written every 20 steps, so
    // session 0 gets 1, 21, 41, 11 in round 0, and round 1 starts it at 2 after 31. No write
    // repeats the value before it, so each one is a real change.
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The counts of the first 20 sessions, the ones in view, changed over and over.
        for (int i = 0; i < 1000; ++i)
            unread.setSessionUnreadCount(sessions.at(i % 20).id, 1 + (i + round) % 50);
        // Queued work and a synchronous repaint both fall inside the clock, so the time covers the
        // updates up to the painted window.
        QApplication::processEvents();
        window.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        ++round;
    }
    state.counters["liveRows"] = list->listView()->liveRowCount();
    // Only rows built since the baseline; 0 means the existing rows took the new counts.
    state.counters["rowsBuiltForCounts"] = list->listView()->builtRowTotal() - builtBefore;
}

} // namespace

// Each Arg arrives as state.range(0), the row count. Both lengths get the same 1,000 writes to the
// same 20 sessions, so only the list length differs.
BENCHMARK(BM_BadgeUpdates)
    ->Arg(20)
    ->Arg(1000)
    ->Iterations(porlu::bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
