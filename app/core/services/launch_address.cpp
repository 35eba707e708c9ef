#include "core/services/launch_address.h"

#include "porlu/config/startup_links.h"

#include <QUrl>

namespace porlu::core {

LaunchAddress::LaunchAddress()
    : LaunchAddress(config::StartupLinks::links())
{}

LaunchAddress::LaunchAddress(const QStringList &startupLinks)
{
    for (const QString &link : startupLinks) {
        if (isCentreAddress(link)) {
            m_current = link.trimmed();
            break;
        }
    }
}

bool LaunchAddress::isCentreAddress(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    QString path = url.path();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.endsWith(kCentrePath);
}

bool LaunchAddress::offer(const QString &link)
{
    if (!isCentreAddress(link))
        return false;
    m_current = link.trimmed();
    Q_EMIT addressChanged(*m_current);
    return true;
}

} // namespace porlu::core
