#pragma once

#include "porlu/api/wire_values.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

namespace porlu::core {

// An amount of money as exact decimal digits. An amount from the wire is taken from its shortest decimal
// text (the text it was written as: 1.115 is 1.115, not the binary value just below it), so sums and
// products are exact and only PurchaseMoneyFormatter rounds, when it shows the result. NaN and the
// infinities stay what they are and spread through arithmetic as they would in binary.
class DecimalAmount
{
public:
    DecimalAmount() = default;   // zero
    DecimalAmount(qint64 value); // NOLINT(google-explicit-constructor)

    static DecimalAmount from(const api::Number &number);
    static DecimalAmount from(const std::optional<api::Number> &number); // none is zero
    // Decimal text with an optional sign, digits and one optional point ("-12.50", ".5"); none otherwise.
    static std::optional<DecimalAmount> parse(QStringView text);

    friend DecimalAmount operator+(const DecimalAmount &a, const DecimalAmount &b);
    friend DecimalAmount operator-(const DecimalAmount &a, const DecimalAmount &b);
    friend DecimalAmount operator*(const DecimalAmount &a, const DecimalAmount &b);
    DecimalAmount &operator+=(const DecimalAmount &other) { return *this = *this + other; }

    bool isFinite() const { return !m_nonFinite.has_value(); }
    bool isZero() const { return isFinite() && m_digits == "0"; }
    bool isNegative() const;
    bool isPositive() const;
    // -1, 0 or 1 by value; with a NaN on either side, 0.
    int compare(const DecimalAmount &other) const;
    // Same value (1.50 equals 1.5); NaN equals NaN here, so amounts compare as records do.
    friend bool operator==(const DecimalAmount &a, const DecimalAmount &b);

    // The digits of the magnitude without leading zeros ("0" for zero) and how many of them follow the point.
    const std::string &digits() const { return m_digits; }
    int scale() const { return m_scale; }
    // The non-finite value, none for a finite amount.
    std::optional<double> nonFinite() const { return m_nonFinite; }
    double toDouble() const;
    // The exact text: "3.345", "-0.5", "12"; "NaN", "Infinity", "-Infinity".
    QString toString() const;
    // Back to a wire number by its text: an integral amount that fits 64 bits gives an integer, any other
    // amount the decimal nearest to it.
    api::Number toNumber() const;

private:
    void normalize();

    bool m_negative = false;
    std::string m_digits = "0";
    int m_scale = 0;
    std::optional<double> m_nonFinite;
};

} // namespace porlu::core
