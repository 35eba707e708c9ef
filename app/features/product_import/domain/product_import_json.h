#pragma once

#include "porlu/api/json_fwd.h"

#include "localizations_scope.h"

#include <QList>
#include <QString>

#include <exception>

namespace porlu::features::product_import {

// A decoded product file: its entries in file order, each a JSON object as the file wrote it (whole and
// real numbers stay apart, keys keep their order).
struct ProductImportJsonPayload {
    QList<api::Json> products;
};

inline const QString kDefaultProductsArrayPath = QStringLiteral("products");

// The largest product file the import reads, and the most products it takes from one: a file beyond the size is
// refused before it is read, one beyond the count before its products are converted. Twice the size the help
// recommends; the count is four hundred batches of an import.
inline constexpr qint64 kMaxProductFileMegabytes = 20;
inline constexpr qint64 kMaxProductFileBytes = kMaxProductFileMegabytes * 1024 * 1024;
inline constexpr qsizetype kMaxProductFileEntries = 20000;

// Decodes the file's text; text that is not JSON raises the decoder's FormatException unchanged, a JSON
// value without a products array raises a format ImportError whose message is in the catalogue's language.
// Off the window's thread, pass a copy of the catalogue made on it: the current one may change meanwhile.
ProductImportJsonPayload decodeProductImportJson(const QString &text,
                                                 const QString &productsArrayPath = kDefaultProductsArrayPath,
                                                 const l10n::AppLocalizations &catalogue = l10n::catalogue());

// The entries of a decoded file: the top-level array itself, or the array reached by the dotted path from
// the top-level object. Consumes `value`, so a large file is not copied.
QList<api::Json> extractProductImportProducts(api::Json &&value, const QString &productsArrayPath,
                                              const l10n::AppLocalizations &catalogue = l10n::catalogue());

// Every element must be an object, and there are at most kMaxProductFileEntries of them.
QList<api::Json> normalizeProducts(api::Json &&array, const l10n::AppLocalizations &catalogue = l10n::catalogue());

// The short text an import page shows for a failure: its text form without the "Exception: " and then the
// "FormatException: " prefix; the current catalogue's own words when nothing is left.
QString describeProductImportJsonError(const QString &textForm);
QString describeProductImportJsonError(const std::exception_ptr &failure);

} // namespace porlu::features::product_import
