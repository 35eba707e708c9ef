#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace porlu::core {

// One frame's event name and data line; either may be missing.
struct SseFrame {
    QString raw; // the frame text, trimmed
    std::optional<QString> event;
    std::optional<QString> data;
    // Every line a comment (": ping"): the stream's keep-alive, part of the protocol and nothing to handle.
    bool commentOnly = false;
    bool isValid() const { return event.has_value() && data.has_value(); }
};

// Cuts the event-stream body into frames as it arrives. Frames end at "\n\n"; since a line feed never
// occurs inside a UTF-8 sequence, the cut is made on the bytes and each frame decodes whole, so a
// character split across chunks arrives intact and malformed bytes become U+FFFD. Each chunk is scanned
// once: only the incomplete tail is kept between chunks.
class SseFrameParser
{
public:
    // Complete frame texts (trimmed, non-empty) found up to the end of this chunk, in order.
    std::vector<QString> feed(QByteArrayView chunk);
    void reset();
    qsizetype bufferedBytes() const { return m_buffer.size() - m_consumed; }

    // The frame grammar: trimmed lines; the last "data:" and the last "event:" line win.
    static SseFrame parseFrame(const QString &frameText);

private:
    QByteArray m_buffer;
    qsizetype m_consumed = 0; // bytes of m_buffer already handed out as frames
    qsizetype m_scanFrom = 0; // where the search for the next "\n\n" resumes
};

} // namespace porlu::core
