#pragma once

#include <QStringList>

namespace porlu::config {

// The addresses the program was started with (the command line's positional arguments, such as a
// sign-in callback the system hands over). main sets them; nothing else reads the command line.
class StartupLinks
{
public:
    static QStringList links();
    static void setLinks(QStringList links);
};

} // namespace porlu::config
