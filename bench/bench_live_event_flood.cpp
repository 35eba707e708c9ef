// A flood of 2,000 live events with a conversation and the wallet open, beside a bare baseline, side by side in
// one run:
// - the program's: 1,000 new messages into the open conversation's list of 200 (each adds its own row and keeps
//   the others) mixed with 1,000 balance changes, each asking the shared record of the signed-in user to be read
//   again by three open pages (the reads of a flood are shared: one runs, one more follows it);
// - the baseline: the same 1,000 rows put into a bare lazy list of labels, and 1,000 counts of a bare integer.
// Reported: the longest stretch the UI thread worked without a break (the budget: no stall above 50 ms), its
// busy time, the rows built and the record reads made (counter over50ms: 1 when the budget of the Release build
// was missed). No message may be lost or shown twice.
#include "features/chat/presentation/widgets/chat/chat_message_list.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/current_user_provider.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refreshable_list.h"

#include "localizations_scope.h"
#include "stall_meter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

using namespace porlu;
using namespace porlu::features::chat;

namespace {

constexpr int kMessages = 1000;
constexpr int kBalanceChanges = 1000;
constexpr int kLoaded = 200;
constexpr int kWalletPages = 3;

api::ChatMessage floodMessage(qint64 id)
{
    api::ChatMessage message;
    message.id = id;
    message.senderId = id % 2 ? 42 : 100;
    message.receiverId = id % 2 ? 100 : 42;
    message.sessionId = QStringLiteral("42_100");
    message.content = QStringLiteral("message %1, a line of ordinary chat text").arg(id);
    message.createdAt = api::WireDateTime::fromMillisecondsSinceEpoch(1767225600000 + id * 1000, true);
    message.updatedAt = message.createdAt;
    return message;
}

// The account service as a server 20 ms away answers it; counts the reads.
class FloodAuth final : public core::IAuthService
{
public:
    QCoro::Task<> logout() override { co_return; }
    QCoro::Task<std::optional<api::UserInfo>> getProfile(bool) override
    {
        ++reads;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(std::chrono::milliseconds(20));
        co_await timer;
        api::UserInfo user;
        user.id = 42;
        user.username = QStringLiteral("buyer");
        co_return user;
    }
    int reads = 0;
};

// The stream's pace of the flood: 20 events every 20 ms, 2,000 in two seconds, each chunk handled in a wake of
// the event loop of its own, as frames read from the socket are; then on until done and quiet.
constexpr int kChunk = 20;
constexpr int kChunkMs = 20;

bool deliverFlood(UiStallMeter &meter, const std::function<void()> &deliverChunk, const std::function<bool()> &done)
{
    QTimer chunks;
    chunks.setInterval(kChunkMs);
    QObject::connect(&chunks, &QTimer::timeout, deliverChunk);
    chunks.start();
    const bool settled = runUntil(meter, done, 60000, 100);
    chunks.stop();
    return settled;
}

void floodTurn()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ProgramFlood(benchmark::State &state)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *list = new ChatMessageList(
        ChatMessageListHandlers{
            .isCurrentUser = [](const api::ChatMessage &message) { return message.senderId == 42; }},
        ChatMessageListServices{}, &window);
    column->addWidget(list);
    window.resize(700, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("no window");
        return;
    }
    FloodAuth auth;
    core::CurrentUserProvider user(auth);
    UiStallMeter meter;
    qint64 next = 1;
    double longest = 0;
    double busy = 0;
    int built = 0;
    bool lostOrTwice = false;
    for (auto _ : state) {
        QList<api::ChatMessage> loaded;
        for (int i = kLoaded; i >= 1; --i)
            loaded.append(floodMessage(next + i));
        next += kLoaded + 1;
        api::ChatSession session;
        session.id = QStringLiteral("42_100");
        list->setState(loaded, false, false, session);
        floodTurn();
        core::LazyListView *view = list->list()->listView();
        const int builtBefore = view->builtRowTotal();
        auth.reads = 0;
        int sent = 0;
        const auto deliver = [&] {
            for (int i = 0; i < kChunk && sent < kMessages + kBalanceChanges; ++i, ++sent) {
                if (sent % 2 == 0) {
                    list->prependMessage(floodMessage(next++));
                    list->scrollToNewest();
                } else {
                    for (int page = 0; page < kWalletPages; ++page)
                        user.invalidateCoalesced();
                }
            }
        };
        meter.start();
        if (!deliverFlood(meter, deliver, [&] { return sent == kMessages + kBalanceChanges && !user.isComputing(); })) {
            state.SkipWithError("the flood did not settle");
            return;
        }
        meter.stop();
        longest = qMax(longest, meter.longestMs());
        busy = meter.busyMs();
        built = view->builtRowTotal() - builtBefore;
        QSet<qint64> ids;
        for (const api::ChatMessage &message : list->list()->items())
            ids.insert(message.id);
        lostOrTwice = lostOrTwice || ids.size() != kLoaded + kMessages || list->list()->items().size() != ids.size();
    }
    state.counters["longestStallMs"] = longest;
    state.counters["busyMs"] = busy;
    state.counters["rowsBuilt"] = built;
    state.counters["recordReads"] = auth.reads;
    // The budget holds for the Release build: 1 when a stretch went past 50 ms.
    state.counters["over50ms"] = longest > 50 ? 1 : 0;
    if (lostOrTwice)
        state.SkipWithError("a message was lost or shown twice");
}

void BM_BareFlood(benchmark::State &state)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new core::LazyListView(&window);
    QList<int> rows;
    view->setReversed(true);
    view->setRowBuilder([&rows](int row) { return new QLabel(QStringLiteral("message %1").arg(rows.at(row))); });
    column->addWidget(view);
    window.resize(700, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("no window");
        return;
    }
    UiStallMeter meter;
    double longest = 0;
    int counted = 0;
    for (auto _ : state) {
        rows.clear();
        for (int i = 0; i < kLoaded; ++i)
            rows.append(i);
        view->setRowCount(int(rows.size()));
        floodTurn();
        int sent = 0;
        const auto deliver = [&] {
            for (int i = 0; i < kChunk && sent < kMessages + kBalanceChanges; ++i, ++sent) {
                if (sent % 2 == 0) {
                    rows.prepend(kLoaded + sent);
                    view->insertRows(0, 1);
                    view->setScrollOffset(0);
                } else {
                    ++counted;
                }
            }
        };
        meter.start();
        if (!deliverFlood(meter, deliver, [&] { return sent == kMessages + kBalanceChanges; })) {
            state.SkipWithError("the flood did not settle");
            return;
        }
        meter.stop();
        longest = qMax(longest, meter.longestMs());
    }
    state.counters["longestStallMs"] = longest;
    state.counters["busyMs"] = meter.busyMs();
    benchmark::DoNotOptimize(counted);
}

} // namespace

BENCHMARK(BM_BareFlood)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramFlood)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
