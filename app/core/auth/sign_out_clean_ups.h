#pragma once

#include <QString>

#include <functional>

class QObject;

namespace porlu::core {

// In-memory state of other areas that must not reach the next user: each area sets its clean-up once
// under its own key (setting it again replaces it), and the sign-out runs them all.
void setSignOutCleanUp(const QString &key, std::function<void()> cleanUp);
void runSignOutCleanUps();

// A page's part in the end of a session: `stop` runs at every sign-out (the user's or a forced one) while
// `owner` lives, so the page sends nothing more for the ended session.
void onSessionEnded(QObject *owner, std::function<void()> stop);

} // namespace porlu::core
