#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// The seller's words for what went wrong with product images, and the image texts of the product form.
class ProductImageMessages
{
public:
    // The image message whose keywords the error's text (lower-cased) holds: the limit of five, an image not
    // uploaded through the marketplace, an unsupported format, an image still processing, tried in this order;
    // the localized message when a catalogue is given, else its English words; the fallback when none matches.
    static QString userMessageFor(const std::exception_ptr &error, const QString &fallback,
                                  const l10n::AppLocalizations *l10n = nullptr);
    static QString userMessageFor(const std::optional<LogText> &errorText, const QString &fallback,
                                  const l10n::AppLocalizations *l10n = nullptr);

    static QString localizedImageLimitSnackBar(const l10n::AppLocalizations &l10n);
    static QString localizedNonPlatformImage(const l10n::AppLocalizations &l10n);
    static QString localizedUnsupportedFormat(const l10n::AppLocalizations &l10n);
    static QString localizedProcessingNotReady(const l10n::AppLocalizations &l10n);
    static QString localizedSectionDescription(const l10n::AppLocalizations &l10n);
    static QString localizedRulesDescription(const l10n::AppLocalizations &l10n);
    static QString localizedRulesSummary(const l10n::AppLocalizations &l10n);
};

} // namespace porlu::features::seller
