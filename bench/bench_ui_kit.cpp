// UI kit performance: the pure grid layout, a virtualised grid of 1,000 product cards while scrolling, the
// processor time of five animating skeleton cards, and a long Thai text wrapped beside Qt's own word wrap of it. Built only with -DPORLU_BUILD_BENCH=ON.
#include "bench_mode.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/line_breaks.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/skeleton_loading.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>

using namespace porlu::core;

namespace {

// Serves one small PNG for every GET and counts the requests per path.
class ImageServer : public QTcpServer
{
public:
    // Encodes the picture once, then answers from those bytes. Each socket gets its own handlers,
    // with the socket as their context.
    ImageServer()
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // drained.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request head may arrive in pieces; what has come so far is kept per socket
                    // until its blank line is there.
                    m_buffers[socket] += socket->readAll();
                    QByteArray &data = m_buffers[socket];
                    int end;
                    // A kept-open connection can deliver several requests in one read. Each
                    // complete head is cut off with its four end bytes and answered; an unfinished
                    // rest waits for the next read.
                    while ((end = data.indexOf("\r\n\r\n")) >= 0) {
                        const QByteArray head = data.left(end);
                        data.remove(0, end + 4);
                        // "GET /img/7.png HTTP/1.1" split at blanks gives "/img/7.png" as its
                        // second part.
                        const QByteArray path = head.split(' ').value(1);
                        m_requests[path] += 1;
                        // The connection stays open after a reply, so Content-Length is what tells
                        // the client where the picture ends.
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                      + QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }
    ~ImageServer() override
    {
        // The sockets die with the server, after its members: their handlers must not run then.
        const auto sockets = findChildren<QTcpSocket *>();
        for (QTcpSocket *socket : sockets)
            socket->disconnect(this);
        // The read and disconnect lambdas have the socket itself as context, so it takes this
        // removal of all the socket's connections to silence them.
        for (QTcpSocket *socket : sockets)
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
    }
    QString base() const { return u"http://127.0.0.1:%1"_qs.arg(serverPort()); }
    // 1 means no address was fetched twice; 0 means nothing was requested.
    int maxRequestsPerPath() const
    {
        int most = 0;
        for (int n : m_requests)
            most = qMax(most, n);
        return most;
    }
    int distinctPaths() const { return static_cast<int>(m_requests.size()); }

private:
    QByteArray m_png;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // Counts add up over all connections for as long as the server lives.
    QHash<QByteArray, int> m_requests;
};

void BM_StaggeredGridLayout1000(benchmark::State &state)
{
    QList<qreal> heights;
    // Heights run from 280 to 339 in a scattered but repeatable order: 280, 317, 294 and so on,
    // starting again after 60 cards.
    for (int i = 0; i < 1000; ++i)
        heights.append(280 + (i * 37) % 60);
    for (auto _ : state) {
        StaggeredGridLayout layout = StaggeredGridLayout::compute(4, 1024, 1280, QMarginsF(16, 16, 16, 16), heights);
        benchmark::DoNotOptimize(layout.height);
    }
}
BENCHMARK(BM_StaggeredGridLayout1000)->Unit(benchmark::kMicrosecond);

void BM_VirtualGridScroll1000(benchmark::State &state)
{
    // The server outlives the iterations, so its request counts cover the whole run, not one pass
    // over the grid.
    ImageServer server;
    NetworkImageCache::instance().setMemoryLimits(160, 83886080);
    int maxLive = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 900);
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new VirtualMasonryGrid(4, QMarginsF(16, 16, 16, 16));
        layout->addWidget(grid);
        const QString base = server.base();
        // The short mode scrolls 40 cards.
        grid->setItems(porlu::bench::sized(1000, 40), [base](int index, qreal) {
            UIProductCardData data;
            data.name = u"Product %1"_qs.arg(index);
            // Each card has an address of its own, so a count above 1 for a path means that card's
            // picture was fetched again.
            data.imageUrl = base + u"/img/%1.png"_qs.arg(index);
            data.price = porlu::api::Number(index + 0.5);
            data.stock = index % 7;
            data.key = u"productItem_%1"_qs.arg(index);
            return new UIProductCard(data);
        });
        window.show();
        QScrollBar *bar = grid->view()->verticalScrollBar();
        // Down to the end and back up, a screen at a time, letting the images arrive.
        for (int pass = 0; pass < 2; ++pass) {
            // The extra step reaches an end that is no multiple of 600: with a maximum of 3,100
            // the steps run from 0 to 6, and the last, 3,600, is held to 3,100. On the way up the
            // same step falls below 0 and is held there. The maximum is read anew at each step,
            // since it may change while the events run.
            for (int step = 0; step <= bar->maximum() / 600 + 1; ++step) {
                const int value = pass == 0 ? step * 600 : bar->maximum() - step * 600;
                bar->setValue(qBound(0, value, bar->maximum()));
                QEventLoop loop;
                // Runs the loop for 15 ms so that replies and repaints are handled. These waits
                // are part of the measured time, so compare the counters as well as the
                // milliseconds.
                QTimer::singleShot(15, &loop, &QEventLoop::quit);
                loop.exec();
                maxLive = qMax(maxLive, grid->liveItemCount());
            }
        }
    }
    state.counters["max_live_cards"] = maxLive;
    state.counters["max_requests_per_address"] = server.maxRequestsPerPath();
    state.counters["addresses_requested"] = server.distinctPaths();
}
BENCHMARK(BM_VirtualGridScroll1000)->Iterations(porlu::bench::iterations(1))->Unit(benchmark::kMillisecond);

// User plus system time of the whole process, all threads included: 1 s and 0 s with 250,000 µs
// each give 1.5.
double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_FiveSkeletonCardsCpu(benchmark::State &state)
{
    double percent = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1100, 360);
        auto *row = new QHBoxLayout(&window);
        for (int i = 0; i < 5; ++i) {
            auto *card = new ProductCardSkeleton;
            card->setFixedWidth(200);
            row->addWidget(card);
        }
        window.show();
        // Handles the events already queued by showing the window, so that this first work falls
        // before the processor time is read.
        QCoreApplication::processEvents();
        const double cpuStart = processSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop; // idles between frames, as the program does
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        // Divides by the time that really passed, as the loop may end later than 2,000 ms. 0.1 s
        // of processor time in 2 s gives 5; work on several threads can exceed 100.
        percent = 100.0 * (processSeconds() - cpuStart) / (wall.elapsed() / 1000.0);
    }
    state.counters["cpu_percent_of_one_core"] = percent;
}
BENCHMARK(BM_FiveSkeletonCardsCpu)->Iterations(porlu::bench::iterations(1))->Unit(benchmark::kMillisecond);

// A long Thai text: sentences of the catalogue's kind, with numbers and blanks between phrases.
QString longThaiText(int sentences)
{
    // The sentence ends in a blank, so repeated copies stay separated.
    const QString sentence = QStringLiteral(u"การอัปโหลดไฟล์ไม่สำเร็จทั้งหมด กรุณาตรวจสอบที่อยู่กระเป๋าเงินของคุณ "
                                            u"แล้วลองใหม่ภายหลัง ค่าธรรมเนียมการจัดส่ง 1.90 USDT ต่อคำสั่งซื้อ "
                                            u"ติดต่อฝ่ายบริการลูกค้าเพื่อขอคืนเงินภายใน 7 วัน ");
    QString text;
    for (int i = 0; i < sentences; ++i)
        text += sentence;
    return text;
}

// Both wrapping benchmarks take their font from here; a fixed pixel size keeps their line widths
// comparable.
QFont wrapFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return font;
}

// The kit's wrapping of a long Thai text into lines of 240 px.
void BM_WrapLongThaiText(benchmark::State &state)
{
    const QString text = longThaiText(porlu::bench::sized(40, 4));
    // Text and metrics are prepared outside the loop, so only the wrapping is timed.
    const QFontMetrics metrics(wrapFont());
    qsizetype lines = 0;
    for (auto _ : state)
        lines = wrapLines(text, metrics, 240).size();
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_WrapLongThaiText)->Iterations(porlu::bench::iterations(20))->Unit(benchmark::kMillisecond);

// The bare baseline: Qt's own word wrap (a QLabel's) of the same text at the same width.
void BM_QtWrapLongThaiText(benchmark::State &state)
{
    const QString text = longThaiText(porlu::bench::sized(40, 4));
    const QFont font = wrapFont();
    int lines = 0;
    for (auto _ : state) {
        // A new layout for each iteration makes Qt shape and break the text again instead of
        // reusing earlier results.
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Reset for each iteration, so the counter reports the lines of one wrapping rather than a
        // running sum.
        lines = 0;
        // createLine returns an invalid line once the text is used up. The width must be set
        // before the next call, because it decides where the following line starts.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(240);
            ++lines;
        }
        layout.endLayout();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_QtWrapLongThaiText)->Iterations(porlu::bench::iterations(20))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Moves Qt's standard locations to test folders, away from the user's own data; set before the
    // benchmarks run and can ask for a path.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
