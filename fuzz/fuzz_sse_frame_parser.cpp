// The event-stream frame parser fed arbitrary bytes in arbitrary chunks: the first byte seeds the chunk
// sizes. Whatever the chunking, the frames must equal those of the whole stream fed at once, and every
// frame must parse (its data, when JSON, decoding as the stream service decodes it and walking without a
// crash, however deep it nests).
#include "core/services/sse/sse_frame_parser.h"

#include "porlu/api/json_parse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using porlu::core::SseFrameParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t seed = data[0];
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    SseFrameParser whole;
    const std::vector<QString> reference = whole.feed(stream);

    SseFrameParser chunked;
    std::vector<QString> frames;
    qsizetype pos = 0;
    unsigned state = seed | 1u;
    while (pos < stream.size()) {
        state = state * 1103515245u + 12345u;
        const qsizetype len = std::min<qsizetype>(stream.size() - pos, qsizetype(state >> 16) % 17);
        for (auto &f : chunked.feed(stream.sliced(pos, len)))
            frames.push_back(std::move(f));
        pos += len;
    }
    if (frames != reference || chunked.bufferedBytes() != whole.bufferedBytes())
        std::abort();

    for (const QString &text : frames) {
        const auto frame = SseFrameParser::parseFrame(text);
        if (frame.data) {
            if (const auto json = porlu::api::tryParseJson(*frame.data)) {
                (void)porlu::api::jsonTextForm(*json);
                (void)porlu::api::dumpJson(*json);
            }
        }
    }
    return 0;
}
