#include "localizations_scope.h"

namespace porlu::l10n {

namespace {

// Deprecated codes the toolkit replaces before it resolves a locale.
QString currentLanguage(QStringView code)
{
    static const std::pair<const char16_t *, const char16_t *> replaced[] = {
        {u"iw", u"he"}, {u"in", u"id"}, {u"ji", u"yi"},  {u"jw", u"jv"},
        {u"mo", u"ro"}, {u"no", u"nb"}, {u"tl", u"fil"}, {u"sh", u"sr"}};
    for (const auto &[from, to] : replaced)
        if (code == QStringView(from))
            return QString::fromUtf16(to);
    return code.toString();
}

QString currentCountry(QStringView code)
{
    static const std::pair<const char16_t *, const char16_t *> replaced[] = {
        {u"BU", u"MM"}, {u"DD", u"DE"}, {u"FX", u"FR"}, {u"TP", u"TL"}, {u"YD", u"YE"}, {u"ZR", u"CD"}};
    for (const auto &[from, to] : replaced)
        if (code == QStringView(from))
            return QString::fromUtf16(to);
    return code.toString();
}

} // namespace

const AppLocalizations *AppLocalizations::of()
{
    return LocalizationsScope::instance().current();
}

const AppLocalizations &catalogue()
{
    if (const AppLocalizations *current = LocalizationsScope::instance().current())
        return *current;
    static const AppLocalizationsEn fallback;
    return fallback;
}

bool isSupportedLocale(QStringView languageCode)
{
    const QString language = currentLanguage(languageCode);
    return language == u"en" || language == u"th" || language == u"zh";
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView languageCode, QStringView countryCode)
{
    const QString language = currentLanguage(languageCode);
    const QString country = currentCountry(countryCode);
    if (language == u"en" && country == u"US")
        return std::make_unique<AppLocalizationsEnUs>();
    if (language == u"zh" && country == u"TW")
        return std::make_unique<AppLocalizationsZhTw>();
    if (language == u"en")
        return std::make_unique<AppLocalizationsEn>();
    if (language == u"th")
        return std::make_unique<AppLocalizationsTh>();
    if (language == u"zh")
        return std::make_unique<AppLocalizationsZh>();
    const QString name = country.isEmpty() ? language : language + QLatin1Char('_') + country;
    throw UnsupportedLocaleError(
        (QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") + name
         + QStringLiteral("\". The localization classes were generated without this locale; please report it "
                          "with a small sample program and the message data and generator settings used."))
            .toStdString());
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView localeName)
{
    const qsizetype sep = [&] {
        const qsizetype u = localeName.indexOf(QLatin1Char('_'));
        return u >= 0 ? u : localeName.indexOf(QLatin1Char('-'));
    }();
    if (sep < 0)
        return lookupAppLocalizations(localeName, QStringView());
    QStringView country = localeName.mid(sep + 1);
    // "zh_Hant_TW": the script is not part of the resolution.
    const qsizetype next = country.lastIndexOf(QLatin1Char(localeName[sep] == QLatin1Char('_') ? '_' : '-'));
    if (next >= 0)
        country = country.mid(next + 1);
    return lookupAppLocalizations(localeName.left(sep), country);
}

LocalizationsScope &LocalizationsScope::instance()
{
    static LocalizationsScope scope;
    return scope;
}

void LocalizationsScope::setLocale(QStringView languageCode, QStringView countryCode)
{
    replace(lookupAppLocalizations(languageCode, countryCode));
}

void LocalizationsScope::setLocale(QStringView localeName)
{
    replace(lookupAppLocalizations(localeName));
}

void LocalizationsScope::replace(std::unique_ptr<AppLocalizations> next)
{
    if (m_current && next && m_current->localeName() == next->localeName())
        return;
    m_current = std::move(next);
    Q_EMIT localeChanged();
}

} // namespace porlu::l10n
