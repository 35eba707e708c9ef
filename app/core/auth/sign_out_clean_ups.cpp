#include "core/auth/sign_out_clean_ups.h"

#include <QMap>

namespace porlu::core {

namespace {

QMap<QString, std::function<void()>> &cleanUps()
{
    static QMap<QString, std::function<void()>> all;
    return all;
}

} // namespace

void setSignOutCleanUp(const QString &key, std::function<void()> cleanUp)
{
    if (cleanUp)
        cleanUps().insert(key, std::move(cleanUp));
    else
        cleanUps().remove(key);
}

void runSignOutCleanUps()
{
    // A copy: a clean-up may set another.
    const auto all = cleanUps();
    for (const auto &cleanUp : all)
        cleanUp();
}

} // namespace porlu::core
