#pragma once

#include "app_localizations.h"

#include <QObject>

#include <memory>

namespace porlu::l10n {

// Holds the catalogue of the current locale for the whole program. The root view sets the locale; pages
// read catalogue() and listen to localeChanged to show the new language at once.
class LocalizationsScope : public QObject
{
    Q_OBJECT

public:
    static LocalizationsScope &instance();

    const AppLocalizations *current() const { return m_current.get(); }
    // Raises UnsupportedLocaleError for a language the catalogue does not have; the current catalogue
    // stays then.
    void setLocale(QStringView languageCode, QStringView countryCode);
    void setLocale(QStringView localeName);

Q_SIGNALS:
    void localeChanged();

private:
    void replace(std::unique_ptr<AppLocalizations> next);

    std::unique_ptr<AppLocalizations> m_current;
};

// The catalogue of the current locale, or English while no locale is set (a page built before the root
// view, or alone in a test). Reading it changes nothing; the one accessor every page and service uses.
const AppLocalizations &catalogue();

} // namespace porlu::l10n
