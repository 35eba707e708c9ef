#pragma once

namespace porlu::core {

// A page that follows a new theme or language itself instead of being built again, so what it holds
// (a chosen tab, typed text) survives. Before the new look applies the page drops what is costly to
// restyle; afterwards it shows itself again in the new look.
class AppearanceFollower
{
public:
    virtual ~AppearanceFollower() = default;
    virtual void releaseAppearance() = 0;
    virtual void restoreAppearance() = 0;
    // A new theme alone: true when the page shows it in place and needs no releaseAppearance (restoreAppearance
    // still follows); false to be released as for a new language.
    virtual bool keepForTheme() { return false; }
    // The same for a new language: true when the page takes the new texts in place (on QEvent::LanguageChange).
    virtual bool keepForLanguage() { return false; }
};

} // namespace porlu::core
