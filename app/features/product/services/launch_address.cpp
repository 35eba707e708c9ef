/*
 * Turns the process's working folder into a percent-encoded file URL that ends in a slash.
 */
#include "features/product/services/launch_address.h"

#include <QDir>
#include <QUrl>

namespace porlu::features::product {

QString DesktopLaunchAddress::launchAddress() const
{
    return QUrl::fromLocalFile(QDir::currentPath() + u'/').toString(QUrl::FullyEncoded);
}

} // namespace porlu::features::product
