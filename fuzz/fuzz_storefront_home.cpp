// A seller's storefront-home text, as buyers' clients receive it: cut into HTML segments and product-list
// blocks, its card templates' action elements taken out, and checked as the editor checks it before saving.
// None of it may crash, loop or read out of bounds, and what it gives keeps its documented bounds: never
// an empty cut, a product limit of 1 to 24, preview heights of 120 to 720.
#include "features/store/domain/storefront_home_block_parser.h"
#include "features/store/domain/storefront_home_template_policy.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

using namespace porlu::features::store;

namespace {

[[noreturn]] void finding(const char *what, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", what, text.left(400).toUtf8().constData());
    std::abort();
}

void checkHeight(qreal height, const QString &html)
{
    if (!(height >= 120 && height <= 720))
        finding("preview height out of bounds", html);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<StorefrontHomeSegment> segments = StorefrontHomeBlockParser::parse(html);
    if (segments.isEmpty())
        finding("empty cut", html);
    for (const StorefrontHomeSegment &segment : segments) {
        if (const auto *free = std::get_if<HtmlSegment>(&segment)) {
            checkHeight(free->previewHeight, html);
            checkHeight(free->mobilePreviewHeight, html);
            (void)StorefrontHomeBlockParser::hasRenderableHtml(free->html);
            continue;
        }
        const auto &list = std::get<ProductListSegment>(segment);
        if (list.limit < 1 || list.limit > 24)
            finding("product limit out of bounds", html);
        if (list.cardTemplate) {
            const ProductCardActionConfig card = StorefrontProductCardActionParser::parse(*list.cardTemplate);
            (void)StorefrontProductCardActionParser::stripTags(card.html);
        }
    }
    (void)StorefrontHomeBlockParser::extractProductIntro(html);
    (void)StorefrontHomeBlockParser::stripInlineHtml(html);
    (void)StorefrontHomeBlockParser::decodeBasicEntities(html);
    (void)StorefrontProductCardActionParser::parse(html);
    const StorefrontHomeTemplateValidation checked =
        StorefrontHomeTemplatePolicy::validate(html, porlu::l10n::catalogue());
    // A text that may be saved has a product list, so its cut holds one.
    if (checked.isValid()) {
        bool hasList = false;
        for (const StorefrontHomeSegment &segment : segments)
            hasList = hasList || std::holds_alternative<ProductListSegment>(segment);
        if (!hasList && StorefrontHomeTemplatePolicy::hasProductListBlock(html) == false)
            finding("accepted without a product list", html);
    }
    return 0;
}
