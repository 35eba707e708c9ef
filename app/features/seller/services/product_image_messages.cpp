/*
 * Turns a failed product image upload or save into a message the seller can act on. The failure's
 * log text is lower-cased and searched for the keywords of four kinds of failure, and the first
 * hit picks the message; without a hit the caller's fallback is returned. The remaining methods
 * fetch single texts from the catalogue, and four of them are also the table's localized messages.
 */
#include "features/seller/services/product_image_messages.h"

#include "porlu/api/errors.h"

#include "app_localizations.h"

#include <array>

namespace porlu::features::seller {

namespace {

// One kind of image failure: the words that give it away and its message.
struct ImageFailureKind {
    // Up to eight entries, with null filling the unused places. Latin keywords must be written in
    // lower case, because the text they are compared with has been lower-cased.
    std::array<const char16_t *, 8> keywords;
    const char16_t *englishText;
    QString (*localized)(const l10n::AppLocalizations &);
};

// The order decides when several kinds match. "Max 5 images, unsupported format" becomes "max 5
// images, unsupported format" and hits "max 5" in the first kind, so the limit message wins over
// the format one.
const std::array<ImageFailureKind, 4> &imageFailureKinds()
{
    static const std::array<ImageFailureKind, 4> kinds = {{
        {{u"最多只能上傳 5", u"最多只能上传 5", u"最多5", u"max 5", u"maximum 5", u"imageurls size",
          u"imageurls length", nullptr},
         u"You can upload up to 5 product images. Remove extra images first.",
         &ProductImageMessages::localizedImageLimitSnackBar},
        {{u"必須先透過平台上傳", u"必须先通过平台上传", u"平台上傳", u"平台上传", u"platform upload", u"non-platform",
          u"not platform", nullptr},
         u"Product images must be uploaded through Porlu first. Remove the image and upload again.",
         &ProductImageMessages::localizedNonPlatformImage},
        {{u"不支援", u"不支持", u"unsupported", u"compress", u"compression", u"format", u"mime", u"content-type"},
         u"Unsupported image format. Use JPG, PNG, or GIF and upload again.",
         &ProductImageMessages::localizedUnsupportedFormat},
        {{u"processingstatus", u"processing status", u"not ready", u"處理中", u"处理中", nullptr, nullptr, nullptr},
         u"The image is still processing. Try again later or upload it again.",
         &ProductImageMessages::localizedProcessingNotReady},
    }};
    return kinds;
}

} // namespace

// A null exception becomes an absent text, which matches no keyword and so ends in the fallback.
QString ProductImageMessages::userMessageFor(const std::exception_ptr &error, const QString &fallback,
                                             const l10n::AppLocalizations *l10n)
{
    return userMessageFor(error ? std::optional<LogText>(api::describeFailureForLog(error)) : std::nullopt, fallback,
                          l10n);
}

QString ProductImageMessages::userMessageFor(const std::optional<LogText> &errorText, const QString &fallback,
                                             const l10n::AppLocalizations *l10n)
{
    const LogText text = errorText.value_or(LogText()).toLower();
    for (const ImageFailureKind &kind : imageFailureKinds()) {
        for (const char16_t *keyword : kind.keywords) {
            // The null test skips the filler entries, which would otherwise be searched for as
            // empty strings. Without a catalogue the English text is used.
            if (keyword && text.contains(QString::fromUtf16(keyword)))
                return l10n ? kind.localized(*l10n) : QString::fromUtf16(kind.englishText);
        }
    }
    return fallback;
}

// This and the next three are stored in the table as plain function pointers, so their signatures
// must stay equal to that of `localized`.
QString ProductImageMessages::localizedImageLimitSnackBar(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesLimitSnackBar();
}

QString ProductImageMessages::localizedNonPlatformImage(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesNonPlatformImage();
}

QString ProductImageMessages::localizedUnsupportedFormat(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesUnsupportedFormat();
}

QString ProductImageMessages::localizedProcessingNotReady(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesProcessingNotReady();
}

// The section and rules texts from here on play no part in matching failures.
QString ProductImageMessages::localizedSectionDescription(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesSectionDescription();
}

QString ProductImageMessages::localizedRulesDescription(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesRulesDescription();
}

QString ProductImageMessages::localizedRulesSummary(const l10n::AppLocalizations &l10n)
{
    return l10n.productImagesRulesSummary();
}

} // namespace porlu::features::seller
