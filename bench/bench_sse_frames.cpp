// The event stream's cost per byte: a 10 MB stream of typical frames delivered in 1 KiB chunks, cut
// into frames, parsed and JSON-decoded, against decoding the same payloads alone.
#include "bench_mode.h"
#include "core/services/sse/sse_frame_parser.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using porlu::core::SseFrameParser;

namespace {

// One generated input in two forms: the event stream as bytes, and the JSON text of each frame in
// the same order, so both benchmarks decode identical payloads.
struct Corpus {
    QByteArray stream;
    std::vector<std::string> payloads;
};

const Corpus &corpus()
{
    // Built once, on the first call, and shared by both benchmarks as read-only data.
    static const Corpus c = [] {
        Corpus out;
        const std::string kinds[] = {
            R"({"messageId":%,"senderId":12,"receiverId":7,"sessionId":"s-%","senderName":"阿明","content":"你好，這件商品還有貨嗎？我想要兩件，謝謝！","timestamp":"2026-03-04T05:06:07.089"})",
            R"({"orderId":"ORD-%","oldStatus":"PAID","newStatus":"SHIPPED","timestamp":"2026-03-04T05:06:07"})",
            R"({"amount":"125.50","currency":"USDT","transactionId":"tx-%","balance":"9800.00"})",
            R"({"type":"WEBRTC_ICE_CANDIDATE","fromUserId":12,"toUserId":7,"candidate":"candidate:% 1 udp 2122260223 192.168.1.2 54321 typ host"})",
        };
        const char *events[] = {"NEW_MESSAGE", "ORDER_STATUS_CHANGED", "BALANCE_INCREASED", "message"};
        // The size is tested before a frame is added, so the stream ends on a whole frame and may
        // pass the target by one.
        for (int i = 0; out.stream.size() < porlu::bench::sized(10 * 1024 * 1024, 64 * 1024); ++i) {
            std::string payload = kinds[i % 4];
            // The first payload kind has two placeholders, hence the loop: i = 4 gives messageId 4
            // and sessionId "s-4". Digits put in never contain '%', so it ends.
            for (auto p = payload.find('%'); p != std::string::npos; p = payload.find('%'))
                payload.replace(p, 1, std::to_string(i));
            out.stream += "event: ";
            out.stream += events[i % 4];
            out.stream += "\ndata: ";
            out.stream += QByteArray::fromStdString(payload);
            out.stream += "\n\n";
            // Comment-only blocks go into the stream but not into payloads, as they carry no JSON.
            if (i % 16 == 0)
                out.stream += ": keep-alive\n\n";
            out.payloads.push_back(std::move(payload));
        }
        return out;
    }();
    return c;
}

void BM_StreamInKiBChunks(benchmark::State &state)
{
    // Fetched before the timed loop, so building the corpus is not measured.
    const Corpus &c = corpus();
    for (auto _ : state) {
        SseFrameParser parser;
        std::size_t objects = 0;
        // Cuts fall anywhere, even inside a multi-byte character. The last chunk is clipped: 2500
        // bytes would arrive as 1024, 1024 and 452.
        for (qsizetype pos = 0; pos < c.stream.size(); pos += 1024) {
            const auto frames =
                parser.feed(QByteArrayView(c.stream).sliced(pos, std::min<qsizetype>(1024, c.stream.size() - pos)));
            for (const QString &text : frames) {
                const auto frame = SseFrameParser::parseFrame(text);
                // Must come before data is dereferenced below.
                if (!frame.isValid())
                    continue;
                const auto json = nlohmann::ordered_json::parse(frame.data->toStdString());
                objects += json.is_object() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * c.stream.size());
}

void BM_BareJsonParse(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        std::size_t objects = 0;
        for (const std::string &payload : c.payloads) {
            const auto json = nlohmann::ordered_json::parse(payload);
            objects += json.is_object() ? 1 : 0;
        }
        benchmark::DoNotOptimize(objects);
    }
    // Counts the stream's bytes, framing included, though only payloads are parsed: with the same
    // byte count per iteration, the two rates compare directly as times.
    state.SetBytesProcessed(int64_t(state.iterations()) * c.stream.size());
}

} // namespace

BENCHMARK(BM_StreamInKiBChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
