#pragma once

#include <QString>

#include <functional>

namespace porlu::core {

// In-memory state of other areas that must not reach the next user: each area sets its clean-up once
// under its own key (setting it again replaces it), and the sign-out runs them all.
void setSignOutCleanUp(const QString &key, std::function<void()> cleanUp);
void runSignOutCleanUps();

} // namespace porlu::core
