/*
 * Resolves the call settings at each read from a shared set of overrides, then the environment,
 * then built-in values. Texts and lists differ in what empty means: a blank device description
 * falls through to the next source, while an empty server list is kept as a choice. Server lists
 * from code and from the environment pass through the same splitting, so both come out trimmed and
 * without blank entries.
 */
#include "porlu/config/call_settings.h"

#include <QtGlobal>

namespace porlu::config {

namespace {

// An unset member means no override, which keeps it distinct from an empty list or false.
struct CallOverrides {
    std::optional<QString> audioSource;
    std::optional<QString> audioSink;
    std::optional<QStringList> iceServers;
    std::optional<bool> loopbackOnly;
};

CallOverrides &callOverrides()
{
    static CallOverrides value;
    return value;
}

QString resolveCallText(const std::optional<QString> &override, const char *environmentVariable,
                        const QString &fallback)
{
    // With an override of two blanks and " pulsesrc " in the environment, the result is
    // "pulsesrc".
    if (override && !override->trimmed().isEmpty())
        return override->trimmed();
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable).trimmed();
    return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

QStringList splitIceServers(const QString &list)
{
    QStringList servers;
    // "stun:a, ,stun:b," gives "stun:a" and "stun:b": empty parts are skipped by the split, blank
    // ones after trimming.
    for (const QString &entry : list.split(u',', Qt::SkipEmptyParts)) {
        const QString server = entry.trimmed();
        if (!server.isEmpty())
            servers << server;
    }
    return servers;
}

} // namespace

QString CallSettings::audioSource()
{
    return resolveCallText(callOverrides().audioSource, "PORLU_CALL_AUDIO_SOURCE", QStringLiteral("autoaudiosrc"));
}

void CallSettings::setAudioSource(std::optional<QString> description)
{
    callOverrides().audioSource = std::move(description);
}

QString CallSettings::audioSink()
{
    return resolveCallText(callOverrides().audioSink, "PORLU_CALL_AUDIO_SINK", QStringLiteral("autoaudiosink"));
}

void CallSettings::setAudioSink(std::optional<QString> description)
{
    callOverrides().audioSink = std::move(description);
}

// Built once and returned by reference, which stays valid for the rest of the program.
const QStringList &CallSettings::defaultIceServers()
{
    static const QStringList servers{
        QStringLiteral("stun:stun.l.google.com:19302"),
        QStringLiteral("stun:stun1.l.google.com:19302"),
        QStringLiteral("stun:stun2.l.google.com:19302"),
        QStringLiteral("stun:stun3.l.google.com:19302"),
        QStringLiteral("stun:stun4.l.google.com:19302"),
        QStringLiteral("stun:stun.cloudflare.com:3478"),
        QStringLiteral("stun:stun.nextcloud.com:443"),
        QStringLiteral("stun:stun.sipgate.net:3478"),
        QStringLiteral("stun:stun.ekiga.net"),
        QStringLiteral("stun:stun.ideasip.com"),
        QStringLiteral("stun:stun.schlund.de"),
        QStringLiteral("stun:stun.voiparound.com"),
        QStringLiteral("stun:stun.voipbuster.com"),
        QStringLiteral("stun:stun.voipstunt.com"),
        QStringLiteral("stun:stun.counterpath.com"),
        QStringLiteral("stun:stun.1und1.de"),
        QStringLiteral("stun:stun.gmx.net"),
        QStringLiteral("stun:stun.stunprotocol.org:3478"),
    };
    return servers;
}

QStringList CallSettings::iceServers()
{
    // Tests whether a list was set, not whether it has entries, so an empty override ends the
    // search here.
    if (callOverrides().iceServers)
        return *callOverrides().iceServers;
    // Set but empty is a choice: no server at all.
    if (qEnvironmentVariableIsSet("PORLU_CALL_ICE_SERVERS"))
        return splitIceServers(qEnvironmentVariable("PORLU_CALL_ICE_SERVERS"));
    return defaultIceServers();
}

void CallSettings::setIceServers(std::optional<QStringList> servers)
{
    if (servers) {
        QStringList cleaned;
        // An entry may itself hold several servers separated by commas, as one command-line value
        // can; each is split and the results joined into one flat list.
        for (const QString &entry : std::as_const(*servers))
            cleaned << splitIceServers(entry);
        servers = cleaned;
    }
    callOverrides().iceServers = std::move(servers);
}

bool CallSettings::loopbackOnly()
{
    // An override of false counts as well, and beats a variable that says "true".
    if (callOverrides().loopbackOnly)
        return *callOverrides().loopbackOnly;
    // Case and surrounding blanks do not matter, and "yes" is accepted too; other text, or no
    // variable, means false.
    const QString value = qEnvironmentVariable("PORLU_CALL_LOOPBACK_ONLY").trimmed().toLower();
    return value == u"1" || value == u"true" || value == u"yes";
}

void CallSettings::setLoopbackOnly(std::optional<bool> on)
{
    callOverrides().loopbackOnly = on;
}

} // namespace porlu::config
