// A flood of 2,000 live events through the real path, beside a bare baseline, in one run:
// - the program's: the sandbox marketplace, in a thread of its own, writes the events to the buyer's event stream
//   over loopback at the stream's pace (20 every 20 ms): 1,000 messages the seller sends into the conversation the
//   buyer has open, mixed with 500 balance changes and 500 order changes. The program parses them, puts them on
//   its bus and shows them in the real pages: the conversation on top, the wallet and the orders page under it.
// - the baseline: the same 1,000 rows put into a bare lazy list of labels, and 1,000 counts of a bare integer, at
//   the same pace.
// Reported for both, and as their ratio: the longest stretch the UI thread worked without a break, its busy time,
// and the resident memory before, at the peak and a while after (10 s). Every message must show once: none lost,
// none twice. The budget: the resident memory before and after within kResidentBudgetRatio times the bare one's.
// `bench_live_event_flood` (the short mode: 60 of each kind, 300 ms after).
#include "bench_mode.h"
#include "stall_meter.h"

#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refreshable_list.h"
#include "features/auth/presentation/login_page.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"
#include "features/chat/presentation/widgets/chat/chat_view.h"
#include "features/home/presentation/user_home_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/wallet/presentation/pages/wallet_page.h"
#include "program/app_widget.h"
#include "program/locator_setup.h"
#include "program/program_hooks.h"
#include "program/startup.h"
#include "sandbox_marketplace.h"

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

using namespace porlu;
using namespace porlu::core;
using porlu::api::Json;

namespace {

const int kMessages = porlu::bench::sized(1000, 60);
// Balance changes and order changes, one after the other.
const int kOthers = porlu::bench::sized(1000, 60);
const int kAfterMs = porlu::bench::sized(10000, 300);
// The resident memory with the buyer's pages open, before the flood and after it, within this many times the bare
// list's process: the program's own code, fonts and services beside the decoded pictures of the pages shown, none
// held above the size they are shown at.
constexpr double kResidentBudgetRatio = 3.6;
constexpr int kChunk = 20;
constexpr int kChunkMs = 20;
constexpr qint64 kBuyerId = 1001;
const QString kSessionId = u"1001_1002"_qs;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

struct Figures {
    double longestMs = 0;
    double busyMs = 0;
    double beforeMb = 0;
    double peakMb = 0;
    double afterMb = 0;
    bool ok = false;
};

// The sandbox marketplace and the flood's sender, living in a thread of their own: the answers, the events
// written to the stream and the sender's work never land on the measured thread.
class FloodServer : public QObject
{
public:
    bool open(const QString &password)
    {
        sandbox::SandboxOptions options;
        options.password = password;
        options.heartbeatIntervalMs = 0;
        // The seed of the checkout when PORLU_SANDBOX_SEED_DIR names it, else the one built in.
        if (const QString seed = qEnvironmentVariable("PORLU_SANDBOX_SEED_DIR"); !seed.isEmpty())
            options.seedDir = seed;
        m_sandbox = new sandbox::SandboxMarketplace(options, this);
        // Every request it answers is logged: the time of the last one says when the program's reloads ended.
        m_clock.start();
        connect(m_sandbox, &sandbox::SandboxMarketplace::logLine, this,
                [this] { m_lastActivityMs = m_clock.elapsed(); });
        QString error;
        if (!m_sandbox->loadSeed(&error) || !m_sandbox->listen(0)) {
            std::fprintf(stderr, "the sandbox did not start: %s\n", qPrintable(error));
            return false;
        }
        m_origin = m_sandbox->origin();
        // The seller writes the messages; its token from its own sign-in.
        http::HttpRequest login;
        login.method = "POST";
        login.path = login.target = "/api/auth/login";
        login.headers.emplaceBack("Content-Type", "application/json");
        login.body = R"({"username":"seller","password":")" + password.toUtf8() + R"("})";
        const std::optional<Json> answer = api::tryParseJson(m_sandbox->handle(login).body);
        const Json *data = answer && answer->is_object() && answer->contains("data") ? &(*answer)["data"] : &*answer;
        if (!answer || !data->is_object() || !data->contains("token") || !(*data)["token"].is_string())
            return false;
        m_sellerToken = QByteArray::fromStdString((*data)["token"].get<std::string>());
        return true;
    }

    QString origin() const { return m_origin; }

    void startFlood()
    {
        m_peakMb = residentMegabytes();
        auto *timer = new QTimer(this);
        timer->setInterval(kChunkMs);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            for (int i = 0; i < kChunk && m_sent < kMessages + kOthers; ++i, ++m_sent)
                sendOne(m_sent);
            m_peakMb = std::max(m_peakMb.load(), residentMegabytes());
            if (m_sent == kMessages + kOthers) {
                timer->stop();
                m_done = true;
            }
        });
        timer->start();
    }

    bool done() const { return m_done; }
    // Whether nothing reached the sandbox for that long.
    bool quietFor(qint64 ms) const { return m_clock.isValid() && m_clock.elapsed() - m_lastActivityMs >= ms; }
    double peakMb() const { return m_peakMb; }
    // The ids of the messages sent; read once done().
    QList<qint64> sentIds() const
    {
        std::lock_guard lock(m_mutex);
        return m_sentIds;
    }
    int refused() const { return m_refused; }

private:
    void sendOne(int index)
    {
        if (index % 2 == 0) {
            http::HttpRequest send;
            send.method = "POST";
            send.path = send.target = "/api/chat/messages";
            send.headers.emplaceBack("Content-Type", "application/json");
            send.headers.emplaceBack("Authorization", "Bearer " + m_sellerToken);
            send.body = R"({"receiverId":1001,"content":"message )" + QByteArray::number(index / 2)
                        + R"(, a line of ordinary chat text"})";
            const http::HttpReply reply = m_sandbox->handle(send);
            const std::optional<Json> answer = api::tryParseJson(reply.body);
            const Json *data =
                answer && answer->is_object() && answer->contains("data") ? &(*answer)["data"] : &*answer;
            if (reply.status != 200 || !answer || !data->is_object() || !data->contains("messageId")) {
                ++m_refused;
                return;
            }
            std::lock_guard lock(m_mutex);
            m_sentIds.append((*data)["messageId"].get<qint64>());
        } else if ((index / 2) % 2 == 0) {
            m_sandbox->pushEvent(kBuyerId, u"BALANCE_INCREASED"_qs,
                                 Json{{"amount", 1.0}, {"balance", 100.0 + double(index)}});
        } else {
            m_sandbox->pushEvent(kBuyerId, u"ORDER_STATUS_CHANGED"_qs, Json{{"orderId", index}});
        }
    }

    sandbox::SandboxMarketplace *m_sandbox = nullptr;
    QString m_origin;
    QByteArray m_sellerToken;
    int m_sent = 0;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastActivityMs = 0;
    std::atomic<bool> m_done = false;
    std::atomic<double> m_peakMb = 0;
    std::atomic<int> m_refused = 0;
    mutable std::mutex m_mutex;
    QList<qint64> m_sentIds;
};

// Runs `work` in the server's thread and waits for it.
void inServerThread(FloodServer *server, const std::function<void()> &work)
{
    QMetaObject::invokeMethod(server, work, Qt::BlockingQueuedConnection);
}

QCoro::Task<> finish(QCoro::Task<> task, bool *done, bool *failed)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *failed = true;
    }
    *done = true;
}

QCoro::Task<> pushPath(QString path)
{
    co_await ServiceLocator::instance().get<AppRouter>().pushPath(std::move(path));
}

QCoro::Task<> pushChat(QString sessionId)
{
    co_await ServiceLocator::instance().get<AppRouter>().push(ChatRoute(std::move(sessionId)));
}

LocatorStores memoryStores()
{
    LocatorStores stores;
    stores.openPreferenceStore = [] { return std::make_unique<MemoryKeyValueStore>(); };
    stores.openSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
    return stores;
}

template<class T>
T *named(QObject *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// The program signed in as the buyer, with the wallet, the orders page and the conversation open.
class FloodProgram
{
public:
    explicit FloodProgram(UiStallMeter &meter)
        : m_meter(meter)
    {}
    ~FloodProgram()
    {
        delete m_window.data();
        QTest::qWait(100);
        ServiceLocator::instance().reset();
        m_startup.reset();
    }

    // A person's pace between two navigations: the route guard drops one that follows the last within its
    // interval, as it would a double click.
    static void restForTheGuard() { QTest::qWait(core::RouteGuard::kMinIntervalMs + 50); }

    bool open(const QString &password)
    {
        ServiceLocator::instance().reset();
        m_startup = std::make_unique<AppStartup>(ServiceLocator::instance(), programStartupHooks());
        m_startup->setQuitWithoutWindow(false);
        bool background = false;
        QObject::connect(m_startup.get(), &AppStartup::backgroundFinished, m_startup.get(),
                         [&background] { background = true; });
        bool done = false;
        bool failed = false;
        startDetached(finish(m_startup->run(memoryStores), &done, &failed), u"bench start-up"_qs);
        if (!idle([&done] { return done; }) || failed || !m_startup->appWidget())
            return step("the program did not start");
        m_window = m_startup->appWidget();
        m_window->resize(1280, 900);
        if (!idle([&background] { return background; }))
            return step("the program's background start did not end");
        if (!signIn(password))
            return step("the buyer could not sign in");
        auto *home = shown<features::home::UserHomePage>();
        if (!home)
            return step("no home page after the sign-in");
        home->scaffold()->selectDestination(2);
        if (!idle([this] { return shown<features::wallet::WalletPage>() != nullptr; }))
            return step("the wallet did not open");
        restForTheGuard();
        startDetached(pushPath(u"/orders"_qs), u"bench orders"_qs);
        if (!idle([this] {
                auto *orders = shown<features::orders::OrdersTabPage>();
                return orders && !orders->viewModel().tab(orders->currentTab()).isLoading;
            }))
            return step("the orders page did not open");
        restForTheGuard();
        startDetached(pushChat(kSessionId), u"bench chat"_qs);
        if (!idle([this] {
                auto *chat = qobject_cast<features::chat::ChatPageWrapper *>(page());
                return chat && !chat->view()->isLoading() && chat->view()->chatSession();
            }))
            return step("the conversation did not open");
        return true;
    }

    // The messages the conversation shows.
    QList<api::ChatMessage> shownMessages() const
    {
        auto *chat = qobject_cast<features::chat::ChatPageWrapper *>(page());
        return chat ? chat->view()->messageList()->list()->items() : QList<api::ChatMessage>();
    }

    bool idle(const std::function<bool()> &done, int timeoutMs = 30000)
    {
        return runUntil(m_meter, done, timeoutMs, 300);
    }

private:
    static bool step(const char *what)
    {
        std::fprintf(stderr, "bench_live_event_flood: %s\n", what);
        return false;
    }

    QWidget *page() const { return m_window ? m_window->routerView()->currentPage() : nullptr; }
    template<class Page>
    Page *shown() const
    {
        QWidget *current = page();
        if (!current)
            return nullptr;
        if (auto *direct = qobject_cast<Page *>(current))
            return direct;
        Page *inside = current->findChild<Page *>();
        return inside && inside->isVisible() ? inside : nullptr;
    }

    bool signIn(const QString &password)
    {
        if (!idle([this] { return qobject_cast<features::auth::LoginPage *>(page()) && page()->isVisible(); }))
            return false;
        QWidget *login = page();
        QTest::mouseClick(named<QPushButton>(login, u"switchToUsernamePasswordLoginButton"_qs), Qt::LeftButton);
        if (!idle([login] {
                auto *form = named<QWidget>(login, u"usernamePasswordLoginForm"_qs);
                return form && form->isVisible();
            }))
            return false;
        QTest::keyClicks(named<AppTextField>(login, u"usernameField"_qs)->lineEdit(), u"buyer"_qs);
        QTest::keyClicks(named<AppTextField>(login, u"passwordField"_qs)->lineEdit(), password);
        QTest::mouseClick(named<QPushButton>(login, u"loginButton"_qs), Qt::LeftButton);
        return idle([this] { return shown<features::home::UserHomePage>() != nullptr; });
    }

    UiStallMeter &m_meter;
    std::unique_ptr<AppStartup> m_startup;
    QPointer<AppWidget> m_window;
};

// What the program does with the flood; false in `ok` when a message was lost or shown twice.
Figures programFlood(UiStallMeter &meter, const QString &password, FloodServer *server)
{
    Figures f;
    FloodProgram program(meter);
    if (!program.open(password))
        return f;
    const QList<api::ChatMessage> before = program.shownMessages();
    QSet<qint64> loaded;
    for (const api::ChatMessage &message : before)
        loaded.insert(message.id);
    f.beforeMb = residentMegabytes();
    meter.start();
    inServerThread(server, [server] { server->startFlood(); });
    const bool settled = runUntil(
        meter,
        [&] { return server->done() && program.shownMessages().size() >= loaded.size() + server->sentIds().size(); },
        120000, 100);
    meter.stop();
    f.longestMs = meter.longestMs();
    f.busyMs = meter.busyMs();
    f.peakMb = std::max(server->peakMb(), residentMegabytes());
    program.idle([] { return false; }, kAfterMs);
    f.afterMb = residentMegabytes();
    // The reloads the flood set off end before the program is torn down.
    program.idle([server] { return server->quietFor(500); }, 60000);
    if (!settled) {
        std::fprintf(stderr, "bench_live_event_flood: the flood did not settle\n");
        return f;
    }
    // Every message sent shows once, beside those loaded before.
    const QList<qint64> sent = server->sentIds();
    QMap<qint64, int> times;
    for (const api::ChatMessage &message : program.shownMessages())
        ++times[message.id];
    int lost = 0;
    int twice = 0;
    for (qint64 id : sent) {
        lost += times.value(id) == 0 ? 1 : 0;
        twice += times.value(id) > 1 ? 1 : 0;
    }
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        twice += loaded.contains(it.key()) && it.value() > 1 ? 1 : 0;
    std::printf("messages: %lld sent, %d refused, %d lost, %d shown twice; %lld loaded before\n",
                static_cast<long long>(sent.size()), server->refused(), lost, twice,
                static_cast<long long>(loaded.size()));
    f.ok = sent.size() == kMessages && server->refused() == 0 && lost == 0 && twice == 0;
    return f;
}

// The same rows and counts in bare widgets at the same pace: a lazy list of labels and an integer.
Figures bareFlood(UiStallMeter &meter)
{
    Figures f;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new LazyListView(&window);
    QList<int> rows;
    view->setReversed(true);
    view->setRowBuilder([&rows](int row) { return new QLabel(QStringLiteral("message %1").arg(rows.at(row))); });
    column->addWidget(view);
    window.resize(1280, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return f;
    for (int i = 0; i < 20; ++i)
        rows.append(i);
    view->setRowCount(int(rows.size()));
    runUntil(
        meter, [] { return true; }, 5000, 100);
    f.beforeMb = residentMegabytes();
    f.peakMb = f.beforeMb;
    int sent = 0;
    int counted = 0;
    QTimer chunks;
    chunks.setInterval(kChunkMs);
    QObject::connect(&chunks, &QTimer::timeout, [&] {
        for (int i = 0; i < kChunk && sent < kMessages + kOthers; ++i, ++sent) {
            if (sent % 2 == 0) {
                rows.prepend(int(rows.size()));
                view->insertRows(0, 1);
                view->setScrollOffset(0);
            } else {
                ++counted;
            }
        }
        f.peakMb = std::max(f.peakMb, residentMegabytes());
    });
    meter.start();
    chunks.start();
    f.ok = runUntil(
        meter, [&] { return sent == kMessages + kOthers; }, 120000, 100);
    chunks.stop();
    meter.stop();
    f.longestMs = meter.longestMs();
    f.busyMs = meter.busyMs();
    runUntil(
        meter, [] { return false; }, kAfterMs, 0);
    f.afterMb = residentMegabytes();
    f.ok = f.ok && rows.size() == 20 + kMessages && counted == kOthers;
    return f;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));

    const QString password = u"bench-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
    QThread serverThread;
    serverThread.start();
    auto *server = new FloodServer;
    server->moveToThread(&serverThread);
    bool opened = false;
    inServerThread(server, [&] { opened = server->open(password); });
    const auto stopServer = [&] {
        inServerThread(server, [server] { delete server; });
        serverThread.quit();
        serverThread.wait();
    };
    if (!opened) {
        std::fprintf(stderr, "bench_live_event_flood: the sandbox did not start or the seller did not sign in\n");
        stopServer();
        return 1;
    }
    config::AppSettings::setApiBaseUrl(server->origin() + u"/api"_qs);

    UiStallMeter meter;
    const Figures bare = bareFlood(meter);
    const Figures program = programFlood(meter, password, server);
    stopServer();

    std::printf("%d messages and %d other events, %d every %d ms\n", kMessages, kOthers, kChunk, kChunkMs);
    std::printf("%-28s %10s %10s %8s\n", "", "program", "bare", "ratio");
    std::printf("%-28s %10.1f %10.1f %8.2f\n", "longest stall ms", program.longestMs, bare.longestMs,
                ratio(program.longestMs, bare.longestMs));
    std::printf("%-28s %10.1f %10.1f %8.2f\n", "busy ms", program.busyMs, bare.busyMs,
                ratio(program.busyMs, bare.busyMs));
    std::printf("%-28s %10.1f %10.1f %8.2f\n", "resident MB before", program.beforeMb, bare.beforeMb,
                ratio(program.beforeMb, bare.beforeMb));
    std::printf("%-28s %10.1f %10.1f %8.2f\n", "resident MB growth at peak", program.peakMb - program.beforeMb,
                bare.peakMb - bare.beforeMb, ratio(program.peakMb - program.beforeMb, bare.peakMb - bare.beforeMb));
    std::printf("resident MB %.1f s after     %10.1f %10.1f %8.2f\n", kAfterMs / 1000.0, program.afterMb, bare.afterMb,
                ratio(program.afterMb, bare.afterMb));
    const bool within = ratio(program.beforeMb, bare.beforeMb) <= kResidentBudgetRatio
                        && ratio(program.afterMb, bare.afterMb) <= kResidentBudgetRatio;
    std::printf("budget: resident memory before and after within %.1fx the bare one: %s\n", kResidentBudgetRatio,
                within ? "yes" : "no");
    if (!bare.ok || !program.ok) {
        std::fprintf(stderr, "bench_live_event_flood: %s\n",
                     !program.ok ? "the program's flood did not settle, or a message was lost or shown twice"
                                 : "the bare flood did not settle");
        return 1;
    }
    return porlu::bench::verdict(within);
}
