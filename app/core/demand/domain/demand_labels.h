#pragma once

// The texts every demand pool page shows for the demand and offer records: status, requirement and severity
// labels, dates, amounts and the failure text. Shared by the buyer, seller and administrator pages.

#include "porlu/api/log_text.h"
#include "porlu/api/wire_values.h"

#include <QDate>
#include <QString>

#include <exception>
#include <optional>

namespace porlu::core::demand {

// Labels compare the wire text exactly; no value counts as the empty text. A text outside the table is shown
// unchanged.
QString statusLabel(const QString &wireText);
QString missingRequirementLabel(const QString &wireText);
QString severityLabel(const QString &wireText);
// A product category by the name the catalogue gives it in the current language ("HOME" reads "Home & Living");
// a category without a name of its own keeps its wire text.
QString categoryLabel(const QString &wireText);

// The wire text of an optional vocabulary value (the empty text for none).
template<class E>
QString wireTextOf(const std::optional<E> &value)
{
    return value ? value->wireText() : QString();
}

// "2025-03-07": the date in the value's own zone.
QString date(const api::WireDateTime &value);
// Whether a wish's deadline lies before `today`: its date, in the deadline's own zone, is an earlier day. No
// deadline never passes.
bool deadlinePassed(const std::optional<api::WireDateTime> &expiresAt, const QDate &today);
// "03-07 09:05" in local time; the empty text for none.
QString dateTime(const std::optional<api::WireDateTime> &value);
// "12 USDT", "12.50 USDT", "12.50"; "-" for no amount. Two decimals round on the decimal value, ties away
// from zero.
QString money(const std::optional<api::Number> &amount, const QString &currency);
bool hasText(const std::optional<QString> &text);

// The text a demand pool page shows for a failure, from its type and fields: sign-in (401, 403), the database
// (a 5xx or the server's DATABASE_ERROR code), an unavailable service (404), an unreachable server (nothing
// sent); anything else shows the server's words meant for a user, else the program's own (never the failure's
// text form).
QString friendlyError(const std::exception_ptr &failure);

// A budget or price typed by a user: a plain decimal with an optional sign and fraction ("12", "-3", "12.5",
// ".5"); anything else (exponents, "NaN", "Infinity", hex) is no number. Whole numbers stay integers.
std::optional<api::Number> readPlainNumber(const QString &text);
// A whole number typed by a user (optional sign, digits only).
std::optional<qint64> readWholeNumber(const QString &text);

} // namespace porlu::core::demand
