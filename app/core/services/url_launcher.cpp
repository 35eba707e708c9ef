#include "core/services/url_launcher.h"

#include <QDesktopServices>

namespace porlu::core {

bool DesktopUrlLauncher::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool DesktopUrlLauncher::canLaunch(const QUrl &url) const
{
    return isWebAddress(url);
}

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    if (!isWebAddress(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace porlu::core
