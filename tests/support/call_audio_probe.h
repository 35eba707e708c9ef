#pragma once

// What a call's loudspeaker received: the test sink is an appsink named "farEnd" in the connection's
// pipeline, drained without waiting; loudness in dBFS and a Goertzel filter for the pitch.

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>

#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace porlu::test {

struct HeardAudio {
    double levelDb = -200.0;
    std::vector<float> samples; // the latest 100 ms at 48 kHz, mono

    double power(double frequency) const
    {
        const double w = 2.0 * std::numbers::pi * frequency / 48000.0;
        const double coefficient = 2.0 * std::cos(w);
        double s1 = 0;
        double s2 = 0;
        for (const float x : samples) {
            const double s0 = double(x) + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    }

    // Loud enough, with `tone` well above `other` and above an unrelated pitch.
    bool hearsTone(double tone, double other) const
    {
        const double wanted = power(tone);
        return levelDb > -40.0 && wanted > 20.0 * power(other) && wanted > 20.0 * power(tone * 1.7);
    }
};

// The latest 100 ms a loudspeaker played. Each look drains what arrived since the last one into what it
// keeps, so looking twice in a row gives the same answer (as QTRY's final check does).
class FarEndEar
{
public:
    HeardAudio listen(GstElement *pipeline)
    {
        drain(pipeline);
        HeardAudio heard;
        if (m_recent.size() < kKept)
            return heard;
        heard.samples = m_recent;
        double sum = 0;
        for (const float x : heard.samples)
            sum += double(x) * double(x);
        heard.levelDb = 10.0 * std::log10(sum / double(heard.samples.size()) + 1e-20);
        return heard;
    }

private:
    static constexpr std::size_t kKept = 4800;

    void drain(GstElement *pipeline)
    {
        if (!pipeline)
            return;
        GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "farEnd");
        if (!sink)
            return;
        for (;;) {
            GstSample *sample = nullptr;
            g_signal_emit_by_name(sink, "try-pull-sample", GstClockTime(0), &sample);
            if (!sample)
                break;
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                const auto *pcm = reinterpret_cast<const qint16 *>(map.data);
                for (gsize i = 0; i < map.size / 2; ++i)
                    m_recent.push_back(float(pcm[i]) / 32768.0f);
                gst_buffer_unmap(buffer, &map);
            }
            gst_sample_unref(sample);
        }
        gst_object_unref(sink);
        if (m_recent.size() > kKept)
            m_recent.erase(m_recent.begin(), m_recent.end() - std::ptrdiff_t(kKept));
    }

    std::vector<float> m_recent;
};

// The appsink the tests play a call into.
inline const char *const kFarEndSink = "appsink name=farEnd sync=false max-buffers=25 drop=true";

} // namespace porlu::test
