// The conversation's message list, side by side in one run:
// - one message added at the newest end of a loaded conversation of 2,000 messages beside one of 20 (the budget:
//   at most 1.5 times the short one; only the rows near the view exist, so the length should not count);
// - a conversation of 200 pictures (1600 × 1200 each, from a loopback server) scrolled from the newest to the
//   oldest, one screen a turn; no picture may be decoded above the width it is shown at;
// - a conversation opened on one message of 1,000,000 Thai characters, beside a bare word-wrapped QLabel shown
//   with the same text in the same window, both in one iteration: the list's time to its painted frame as a
//   ratio to the label's, and in frames of 16.7 ms (the budget: two).
#include "bench_mode.h"
#include "features/chat/presentation/widgets/chat/chat_image_widget.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"

#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refreshable_list.h"

#include "porlu/http/http_server.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace porlu;
using namespace porlu::features::chat;

namespace {

constexpr qint64 kOwnId = 42;
constexpr qint64 kPartnerId = 100;

api::ChatMessage benchMessage(qint64 id, QString content)
{
    api::ChatMessage message;
    message.id = id;
    message.senderId = id % 2 ? kOwnId : kPartnerId;
    message.receiverId = id % 2 ? kPartnerId : kOwnId;
    message.sessionId = QStringLiteral("42_100");
    message.content = std::move(content);
    message.createdAt = api::WireDateTime::fromMillisecondsSinceEpoch(1767225600000 + id * 60000, true);
    message.updatedAt = message.createdAt;
    return message;
}

api::ChatSession benchSession()
{
    api::ChatSession session;
    session.id = QStringLiteral("42_100");
    session.userId = kOwnId;
    session.partnerId = kPartnerId;
    session.partnerName = QStringLiteral("partner");
    return session;
}

// What one turn of the running event loop does, deferred deletions included.
void benchTurn()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct ListUnderTest {
    QWidget window;
    ChatMessageList *list = nullptr;

    ListUnderTest()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        list = new ChatMessageList(
            ChatMessageListHandlers{
                .isCurrentUser = [](const api::ChatMessage &message) { return message.senderId == kOwnId; }},
            ChatMessageListServices{}, &window);
        column->addWidget(list);
        window.resize(700, 900);
    }
    bool show(benchmark::State &state)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("no window");
            return false;
        }
        benchTurn();
        return true;
    }
};

void BM_AddNewestMessage(benchmark::State &state)
{
    const int loaded = int(state.range(0));
    // Newest first, as the view keeps them.
    QList<api::ChatMessage> messages;
    for (int i = loaded; i >= 1; --i)
        messages.append(benchMessage(i, QStringLiteral("message %1, a line or two of ordinary chat text").arg(i)));
    const api::ChatSession session = benchSession();
    ListUnderTest subject;
    subject.list->setState(messages, false, true, session);
    if (!subject.show(state))
        return;
    subject.list->scrollToNewest();
    benchTurn();
    qint64 next = loaded + 1;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        messages.prepend(benchMessage(next, QStringLiteral("a new message %1").arg(next)));
        ++next;
        subject.list->setState(messages, false, true, session);
        subject.list->scrollToNewest();
        benchTurn();
        subject.window.repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["liveRows"] = subject.list->list()->listView()->liveRowCount();
}

http::HttpReply bigPicture(const http::HttpRequest &)
{
    static const QByteArray png = [] {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor(0x26, 0xA6, 0x9A));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    http::HttpReply reply;
    reply.body = png;
    reply.contentType = "image/png";
    return reply;
}

void BM_ScrollPictures(benchmark::State &state)
{
    http::HttpServer server(&bigPicture);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no loopback server");
        return;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/pictures/").arg(server.serverPort());
    QList<api::ChatMessage> messages;
    for (int i = 200; i >= 1; --i)
        messages.append(benchMessage(i, base + QStringLiteral("%1.png").arg(i)));
    ListUnderTest subject;
    subject.list->setState(messages, false, false, benchSession());
    if (!subject.show(state))
        return;
    subject.list->scrollToNewest();
    core::LazyListView *view = subject.list->list()->listView();
    int largestDecode = 0;
    int largestShown = 0;
    int decoded = 0;
    const auto lookAtPictures = [&] {
        for (ChatImageWidget *image : subject.window.findChildren<ChatImageWidget *>()) {
            if (image->state() != ChatImageWidget::State::loaded)
                continue;
            ++decoded;
            largestDecode = qMax(largestDecode, image->image().width());
            largestShown = qMax(largestShown, int(std::ceil(image->width() * image->devicePixelRatioF())));
        }
    };
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The list is reversed: the newest end is offset 0, older ones further on.
        const int step = view->height();
        const int offset = view->scrollOffset() + step > view->maxScrollOffset() ? 0 : view->scrollOffset() + step;
        view->setScrollOffset(offset);
        benchTurn();
        subject.window.repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        // Let the pictures in view arrive, then read what they were decoded at.
        QTest::qWait(30);
        lookAtPictures();
        state.ResumeTiming();
    }
    state.counters["picturesSeen"] = decoded;
    state.counters["largestDecodeWidth"] = largestDecode;
    state.counters["largestShownWidth"] = largestShown;
    if (largestDecode > largestShown)
        state.SkipWithError("a picture was decoded above the width it is shown at");
}

void BM_LongMessageAgainstBareLabel(benchmark::State &state)
{
    const QString text = QStringLiteral("สวัสดีครับ วันนี้อากาศดีมาก").repeated(porlu::bench::sized(37038, 370));
    const QList<api::ChatMessage> messages{benchMessage(1, text)};
    const api::ChatSession session = benchSession();
    double worstRatio = 0;
    double worstFrames = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            QWidget window;
            auto *column = new QVBoxLayout(&window);
            auto *label = new QLabel(&window);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setText(text);
            column->addWidget(label);
            window.resize(700, 900);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) {
                state.SkipWithError("no window");
                return;
            }
            benchTurn();
            window.repaint();
        }
        const qint64 bareNs = clock.nsecsElapsed();
        clock.restart();
        {
            ListUnderTest subject;
            subject.list->setState(messages, false, true, session);
            if (!subject.show(state))
                return;
            subject.list->scrollToNewest();
            benchTurn();
            subject.window.repaint();
        }
        const qint64 listNs = clock.nsecsElapsed();
        state.SetIterationTime(double(listNs + bareNs) / 1e9);
        worstRatio = std::max(worstRatio, double(listNs) / double(std::max<qint64>(bareNs, 1)));
        worstFrames = std::max(worstFrames, double(listNs) / 16.7e6);
    }
    state.counters["characters"] = double(text.size());
    state.counters["listToBareLabel"] = worstRatio;
    state.counters["listFrames"] = worstFrames;
    state.counters["limitFrames"] = 2.0;
}

} // namespace

BENCHMARK(BM_AddNewestMessage)
    ->Arg(20)
    ->Arg(2000)
    ->Iterations(porlu::bench::iterations(50))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPictures)->Iterations(porlu::bench::iterations(60))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongMessageAgainstBareLabel)
    ->Iterations(porlu::bench::iterations(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
