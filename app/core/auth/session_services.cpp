/*
 * Decides whether an address passes a given scheme list, and keeps the one process-wide set of
 * sign-in waits.
 */
#include "core/auth/session_services.h"

#include <QDesktopServices>

namespace porlu::core {

bool isLaunchableUrl(const QUrl &url, const QStringList &schemes)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (!schemes.contains(scheme))
        return false;
    if ((scheme == u"http"_qs || scheme == u"https"_qs) && url.host().isEmpty())
        return false;
    return true;
}

AuthTimings &AuthTimings::current()
{
    // Handed out by reference, so a changed wait reaches every later reader.
    static AuthTimings timings;
    return timings;
}

} // namespace porlu::core
