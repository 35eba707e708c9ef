#pragma once

#include <QString>

namespace porlu::core {

// The installed launcher entry's name without ".desktop": the desktop matches the running window to the entry
// by it (a Wayland application id), as the AppStream description's launchable does.
inline constexpr char16_t kDesktopFileName[] = u"porlu-market";

// The desktop entry's name, which the desktop matches every window to.
void applyDesktopIdentity();
// The program's icon, the one the entry installs, on every window.
void applyWindowIcon();

} // namespace porlu::core
