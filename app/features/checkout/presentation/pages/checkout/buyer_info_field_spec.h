#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace porlu::features::checkout {

// One answer a digital product's seller asks the buyer for.
struct BuyerInfoFieldSpec {
    // Never empty: the answer's key in the buyer information and part of its answer key.
    QString key;
    // Never empty: the key when the seller gives no label.
    QString label;
    bool required = false;
    // "email" asks for an e-mail address; anything else is plain text.
    std::optional<QString> type;

    // The seller's schema (a JSON array of objects with "key", "label", "required" and "type"). Never fails:
    // no text, blanks, broken JSON or anything but an array gives no fields; elements that are not objects or
    // have no non-empty "key" are skipped; only the JSON value true makes a field required.
    static QList<BuyerInfoFieldSpec> parseSchema(const std::optional<QString> &schema);

    friend bool operator==(const BuyerInfoFieldSpec &, const BuyerInfoFieldSpec &) = default;
};

// The key under which the checkout page keeps the answer to one field of one product: "<productId>:<key>".
QString buyerInfoAnswerKey(qint64 productId, const QString &fieldKey);

} // namespace porlu::features::checkout
