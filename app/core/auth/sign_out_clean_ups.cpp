/*
 * Keeps two process-wide lists of callbacks and runs both at sign-out: first the keyed clean-ups,
 * in key order, then the watchers bound to a QObject. A clean-up stays registered after it has
 * run, until its key is replaced or removed; a watcher is dropped once its owner is destroyed.
 */
#include "core/auth/sign_out_clean_ups.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <utility>

namespace porlu::core {

namespace {

QMap<QString, std::function<void()>> &cleanUps()
{
    static QMap<QString, std::function<void()>> all;
    return all;
}

struct SessionEndWatcher {
    QPointer<QObject> owner;
    std::function<void()> stop;
};

QList<SessionEndWatcher> &sessionEndWatchers()
{
    static QList<SessionEndWatcher> all;
    return all;
}

} // namespace

void onSessionEnded(QObject *owner, std::function<void()> stop)
{
    if (!owner || !stop)
        return;
    auto &all = sessionEndWatchers();
    all.removeIf([](const SessionEndWatcher &w) { return !w.owner; });
    all.append(SessionEndWatcher{owner, std::move(stop)});
}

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
    sessionEndWatchers().removeIf([](const SessionEndWatcher &w) { return !w.owner; });
    // Also a copy, as a `stop` may register another watcher. The owner is tested again because an
    // earlier `stop` may have destroyed it.
    const auto watchers = sessionEndWatchers();
    for (const SessionEndWatcher &watcher : watchers)
        if (watcher.owner)
            watcher.stop();
}

} // namespace porlu::core
