/*
 * Turns a mixed list of ready products and raw JSON values into products in one pass. Each item is
 * handled on its own: a null reading or a value that is not an object goes to the warning
 * callback, an exception to the error callback. Either callback may be empty, and the item is then
 * skipped silently.
 */
#include "features/product/presentation/pages/product_list/product_list_parser.h"

#include <optional>

namespace porlu::features::product {

namespace {

QString memberText(const api::Json &object, const char *key)
{
    // A missing key reads as the text null, so a broken object can still be described in a
    // message.
    const auto it = object.find(key);
    return it == object.end() ? QStringLiteral("null") : api::jsonTextForm(*it);
}

// "<title> (ID: <id>)" of a JSON object.
QString describeObject(const api::Json &object)
{
    return memberText(object, "title") + QStringLiteral(" (ID: ") + memberText(object, "id") + u')';
}

} // namespace

QList<api::Product> parseProductListItems(const QList<ProductListItem> &items, const ProductParseError &onError,
                                          const ProductParseWarning &onWarning)
{
    QList<api::Product> products;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const ProductListItem &item = items[index];
        // The position counts input items, not results: after one skipped item, the product at
        // position 1 lands at products[0].
        const QString position = QString::number(index);
        if (const auto *product = std::get_if<api::Product>(&item)) {
            products.append(*product);
            continue;
        }
        const api::Json &value = std::get<api::Json>(item);
        // The try also spans the warning calls, so an exception thrown by onWarning is reported
        // through onError.
        try {
            if (value.is_object()) {
                std::optional<api::Product> product = api::Product::fromJson(value);
                if (product)
                    products.append(std::move(*product));
                else if (onWarning)
                    onWarning(QStringLiteral("Product.fromJson returned null for item at index ") + position
                              + QStringLiteral(": ") + describeObject(value));
            } else if (onWarning) {
                onWarning(QStringLiteral("Unexpected item type at index ") + position + QStringLiteral(": ")
                          + api::jsonTextForm(value));
            }
        } catch (...) {
            if (onError)
                onError(QStringLiteral("Failed to parse product at index ") + position + QStringLiteral(": ")
                            + (value.is_object() ? describeObject(value) : api::jsonTextForm(value)),
                        std::current_exception());
        }
    }
    return products;
}

} // namespace porlu::features::product
