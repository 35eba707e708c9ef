#include "porlu/api/wire_json.h"

#include "porlu/api/json_parse.h"

#include <simdjson.h>

#include <cstring>

namespace porlu::api {

namespace {

struct ThreadReader {
    simdjson::dom::parser parser;
    WireDocument document;

    ThreadReader()
    {
        // The reader's own depth limit counts as jsonDepthWithinLimit does.
        if (parser.allocate(64 * 1024, size_t(kMaxJsonDepth)) != simdjson::SUCCESS)
            throw std::bad_alloc();
    }
};

// One reader per thread: workers decode in parallel, and each keeps its buffers between answers.
ThreadReader &threadReader()
{
    static thread_local ThreadReader reader;
    return reader;
}

bool holdsNegativeZero(std::string_view utf8)
{
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    while (p != end) {
        const auto *minus = static_cast<const char *>(std::memchr(p, '-', size_t(end - p)));
        if (!minus || minus + 1 == end)
            return false;
        // An integer "-0" ends there; "-05" (a date's month) or "-0.5" is something else.
        if (minus[1] == '0') {
            if (minus + 2 == end)
                return true;
            const char next = minus[2];
            if (!(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E')
                return true;
        }
        p = minus + 1;
    }
    return false;
}

} // namespace

bool WireDocument::mayHoldNegativeZero() const
{
    if (m_negativeZero < 0)
        m_negativeZero = holdsNegativeZero(text) ? 1 : 0;
    return m_negativeZero == 1;
}

std::optional<WireValue> parseWireJson(std::string_view utf8)
{
    // A byte-order mark is dropped by the text decoding of the other path; leave it to that path.
    if (utf8.size() >= 3 && std::memcmp(utf8.data(), "\xEF\xBB\xBF", 3) == 0)
        return std::nullopt;
    ThreadReader &reader = threadReader();
    simdjson::dom::element root;
    if (reader.parser.parse(utf8.data(), utf8.size(), true).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    const simdjson::dom::document &doc = reader.parser.doc;
    reader.document = WireDocument();
    reader.document.tape = doc.tape.get();
    reader.document.strings = doc.string_buf.get();
    reader.document.text = utf8;
    // The tape starts with the root word; the value is the next one.
    return WireValue(&reader.document, 1);
}

std::optional<WireValue> parseWireJson(const QByteArray &utf8)
{
    return parseWireJson(std::string_view(utf8.constData(), size_t(utf8.size())));
}

} // namespace porlu::api
