/*
 * Turns the text of a product file into a list of its entries. The text is parsed, the products
 * array is found at the top level or by walking a dotted path, and its elements are checked and
 * moved out one by one, so one parsed tree is handed along instead of copied. What goes wrong on
 * the way is thrown, and the describing functions at the end turn a failure into the words to
 * show.
 */
#include "features/product_import/domain/product_import_json.h"

#include "features/product_import/domain/import_error.h"

#include "core/async/attempt.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

namespace porlu::features::product_import {

using api::Json;

ProductImportJsonPayload decodeProductImportJson(const QString &text, const QString &productsArrayPath,
                                                 const l10n::AppLocalizations &catalogue)
{
    Json value = api::parseJson(text);
    return ProductImportJsonPayload{extractProductImportProducts(std::move(value), productsArrayPath, catalogue)};
}

QList<Json> extractProductImportProducts(Json &&value, const QString &productsArrayPath,
                                         const l10n::AppLocalizations &catalogue)
{
    if (value.is_array())
        return normalizeProducts(std::move(value), catalogue);
    if (!value.is_object())
        throw formatError(catalogue.productImportJsonUnsupported());
    const QString quotedPath = u'"' + productsArrayPath + u'"';
    // Walks down inside value without copying: "data.items" steps to the key "data", then to
    // "items" within it. The pointer stays good because value outlives the loop.
    Json *current = &value;
    // Empty segments count: "products." needs a key "" inside "products".
    for (const QString &segment : productsArrayPath.split(u'.')) {
        const auto found = current->is_object() ? current->find(segment.toStdString()) : current->end();
        if (!current->is_object() || found == current->end())
            throw formatError(catalogue.productImportJsonArrayNotFound(quotedPath));
        current = &*found;
    }
    if (!current->is_array())
        throw formatError(catalogue.productImportJsonNotAnArray(quotedPath));
    return normalizeProducts(std::move(*current), catalogue);
}

QList<Json> normalizeProducts(Json &&array, const l10n::AppLocalizations &catalogue)
{
    // Checked before any entry is moved: 20000 entries pass, 20001 are refused.
    if (qsizetype(array.size()) > kMaxProductFileEntries)
        throw formatError(catalogue.productImportTooManyProducts(int(array.size()), int(kMaxProductFileEntries)));
    QList<Json> products;
    products.reserve(qsizetype(array.size()));
    qsizetype n = 0;
    // Elements are moved out as they are checked, so after a throw midway the array is partly
    // emptied and cannot be read again.
    for (Json &entry : array) {
        ++n;
        if (!entry.is_object())
            throw formatError(catalogue.productImportJsonEntryNotObject(n));
        products.append(std::move(entry));
    }
    return products;
}

QString describeProductImportJsonError(const QString &textForm)
{
    QString text = textForm.trimmed();
    // The order matters: "Exception: FormatException: bad" becomes "bad", while "FormatException:
    // Exception: bad" keeps "Exception: bad".
    if (text.startsWith(u"Exception: "))
        text = text.mid(11).trimmed();
    if (text.startsWith(u"FormatException: "))
        text = text.mid(17).trimmed();
    return text.isEmpty() ? l10n::catalogue().productImportJsonNotUsable() : text;
}

QString describeProductImportJsonError(const std::exception_ptr &failure)
{
    // An import failure's own message, or that the file is no JSON the import reads; never a failure's program
    // text (the decoder's words are the program's, for the log).
    if (core::failureAs<api::FormatException>(failure))
        return describeProductImportJsonError(QString());
    return describeProductImportJsonError(importFailureWords(failure, QString()));
}

} // namespace porlu::features::product_import
