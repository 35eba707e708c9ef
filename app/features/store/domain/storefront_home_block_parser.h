#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace porlu::features::store {

// A stretch of the seller's own HTML, exactly as cut, with the heights of its box and whether it is framed.
struct HtmlSegment {
    QString html;
    qreal previewHeight = 160;
    qreal mobilePreviewHeight = 160;
    bool frameless = false;

    bool operator==(const HtmlSegment &) const = default;
};

// The settings of one product-list block.
struct ProductListSegment {
    int limit = 8;
    std::optional<QString> cardTemplate;
    std::optional<QColor> sectionBackground;
    std::optional<QColor> titleColor;
    qreal maxContentWidth = 920;
    QString title;
    std::optional<QString> description;

    bool operator==(const ProductListSegment &) const = default;
};

using StorefrontHomeSegment = std::variant<HtmlSegment, ProductListSegment>;

// The heading written before a block, and the HTML in front of it.
struct ProductIntro {
    QString leadingHtml;
    std::optional<QString> title;
    std::optional<QString> description;
};

// Cuts a storefront-home document into free HTML segments and product-list blocks, in document order.
class StorefrontHomeBlockParser
{
public:
    // Never empty: a text without a complete block is one HTML segment.
    static QList<StorefrontHomeSegment> parse(const QString &html);

    static ProductIntro extractProductIntro(const QString &html);
    static bool hasRenderableHtml(const QString &html);
    static HtmlSegment buildHtmlSegment(const QString &html);
    static ProductListSegment buildProductListSegment(const QString &attributes, const QString &content,
                                                      const ProductIntro &intro);
    static qreal parsePreviewHeight(const QString &html,
                                    const QString &attributeName = QStringLiteral("data-porlu-preview-height"));
    static bool parseFrameless(const QString &html);
    static int parseLimit(const QString &attributes);
    static std::optional<QString> parseCardTemplate(const QString &attributes, const QString &content);
    static std::optional<QColor> parseColorAttribute(const QString &attributes, const QString &name);
    static qreal parseMaxContentWidth(const QString &attributes);
    static std::optional<QString> parseTextAttribute(const QString &attributes, const QString &name);
    static QString decodeBasicEntities(QString text);
    static QString stripInlineHtml(const QString &html);
};

enum class StorefrontActionType {
    openProduct,
    addToCart
};

struct ActionCardSegment {
    StorefrontActionType type;
    QString label;

    bool operator==(const ActionCardSegment &) const = default;
};

// A filled card with its action elements taken out, and the buttons they stand for.
struct ProductCardActionConfig {
    QString html;
    QList<ActionCardSegment> actions;
};

// Takes the `porlu-action` elements out of a card filled for one product.
class StorefrontProductCardActionParser
{
public:
    static ProductCardActionConfig parse(const QString &html);
    static std::optional<StorefrontActionType> parseType(const QString &attributes);
    static QString stripTags(const QString &html);
};

} // namespace porlu::features::store
