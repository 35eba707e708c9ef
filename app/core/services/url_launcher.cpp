/*
 * Hands an address to the platform's opener only if it is an http or https address with a host, or
 * a tg link with a host or a path; launch() answers false for the rest.
 */
#include "core/services/url_launcher.h"

#include <QDesktopServices>

namespace porlu::core {

bool DesktopUrlLauncher::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool DesktopUrlLauncher::isTelegramAddress(const QUrl &url)
{
    return url.isValid() && url.scheme().toLower() == u"tg" && (!url.host().isEmpty() || !url.path().isEmpty());
}

bool DesktopUrlLauncher::canLaunch(const QUrl &url) const
{
    return isWebAddress(url) || isTelegramAddress(url);
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    if (!canLaunch(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace porlu::core
