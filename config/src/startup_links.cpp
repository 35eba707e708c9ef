/*
 * Keeps one process-wide list of links, empty until setLinks replaces it whole; links returns a
 * copy.
 */
#include "porlu/config/startup_links.h"

namespace porlu::config {

namespace {

QStringList &given()
{
    static QStringList value;
    return value;
}

} // namespace

QStringList StartupLinks::links()
{
    return given();
}

void StartupLinks::setLinks(QStringList links)
{
    given() = std::move(links);
}

} // namespace porlu::config
