/*
 * Turns raw stream bytes into frame texts, and a frame text into its event name and data. feed()
 * appends to one buffer and moves two offsets through it, the end of the last cut frame and the
 * point to search from; parseFrame() uses none of that state. Call reset() before a new stream, or
 * the old tail is joined to its first frame.
 */
#include "core/services/sse/sse_frame_parser.h"

#include <QStringView>

namespace porlu::core {

std::vector<QString> SseFrameParser::feed(QByteArrayView chunk)
{
    std::vector<QString> frames;
    if (chunk.isEmpty())
        return frames;
    m_buffer.append(chunk.data(), chunk.size());
    const char *data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    qsizetype pos = m_scanFrom;
    // Stops one byte short of the end so that data[nl + 1] exists. With "data:a\n" and then "\n",
    // the first call leaves the search at 6 and the second finds the pair at 6 and 7.
    while (pos + 1 < size) {
        const void *hit = memchr(data + pos, '\n', size_t(size - pos - 1));
        if (!hit)
            break;
        const qsizetype nl = static_cast<const char *>(hit) - data;
        if (data[nl + 1] != '\n') {
            pos = nl + 1;
            continue;
        }
        const QString text = QString::fromUtf8(data + m_consumed, nl - m_consumed).trimmed();
        if (!text.isEmpty())
            frames.push_back(text);
        m_consumed = nl + 2;
        pos = m_consumed;
    }
    // Resume one byte early next time: a "\n" at the very end may pair with the next chunk's first byte.
    m_scanFrom = std::max(m_consumed, size - 1);
    // Removing bytes moves the rest, so a short consumed prefix stays until the buffer is used up
    // or the prefix passes 4096.
    if (m_consumed > 0 && (m_consumed == size || m_consumed > 4096)) {
        m_buffer.remove(0, m_consumed);
        m_scanFrom -= m_consumed;
        m_consumed = 0;
    }
    return frames;
}

void SseFrameParser::reset()
{
    m_buffer.clear();
    m_consumed = 0;
    m_scanFrom = 0;
}

SseFrame SseFrameParser::parseFrame(const QString &frameText)
{
    SseFrame frame;
    frame.raw = frameText.trimmed();
    const QStringView all(frame.raw);
    qsizetype start = 0;
    bool onlyComments = !all.isEmpty();
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        const QStringView line = all.mid(start, end - start).trimmed();
        if (!line.isEmpty() && !line.startsWith(u':'))
            onlyComments = false;
        if (line.startsWith(u"data:"))
            frame.data = line.mid(5).trimmed().toString();
        else if (line.startsWith(u"event:"))
            frame.event = line.mid(6).trimmed().toString();
        start = end + 1;
    }
    frame.commentOnly = onlyComments;
    return frame;
}

} // namespace porlu::core
