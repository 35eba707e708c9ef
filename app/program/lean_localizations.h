#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <optional>

namespace porlu::core {

// The toolkit's own texts (dialog buttons, text-field menus) come in exactly two sets: Traditional
// Chinese (Taiwan) for every Chinese locale and English for the others. Dates and numbers inside those
// components still follow the user's locale.
class LeanLocalizations
{
public:
    // English, Chinese and Thai; the country is not looked at.
    static bool isSupported(const QLocale &locale);

    // "zh_TW" when the formatting data has the full name, else the bare language ("th"), else nothing
    // (the default locale formats).
    static std::optional<QString> resolveFormatLocale(const QLocale &locale);

    static bool usesChineseTexts(const QLocale &locale) { return locale.language() == QLocale::Chinese; }
};

// Puts the Traditional Chinese set in front of the toolkit's English texts.
class LeanToolkitTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace porlu::core
