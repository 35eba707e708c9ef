#include "core/utils/purchase_money_formatter.h"

#include <charconv>
#include <cmath>
#include <string>

namespace porlu::core {

namespace {

struct Rounded {
    bool negative = false;
    std::string cents; // decimal digits of |value| * 10^decimals, rounded; no leading zeros ("0" for zero)
    int decimals = 2;
};

// Adds one to a string of decimal digits.
void increment(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Rounds d0.d1d2... × 10^exponent to the decimals, ties away from zero.
Rounded roundDigits(bool negative, const std::string &digits, long exponent, int decimals)
{
    Rounded out;
    out.negative = negative;
    out.decimals = decimals;
    // The rounded value keeps exponent + 1 + decimals leading digits.
    const long keep = exponent + 1 + decimals;
    std::string cents;
    if (keep <= 0) {
        cents = (keep == 0 && digits.front() >= '5') ? "1" : "0";
    } else if (size_t(keep) >= digits.size()) {
        cents = digits + std::string(size_t(keep) - digits.size(), '0');
    } else {
        cents = digits.substr(0, size_t(keep));
        if (digits[size_t(keep)] >= '5')
            increment(cents);
    }
    const auto firstNonZero = cents.find_first_not_of('0');
    out.cents = firstNonZero == std::string::npos ? "0" : cents.substr(firstNonZero);
    return out;
}

// Rounds the shortest decimal text that reads back as the double; that text is what the amount was
// written as, so its decimal digits decide the rounding.
Rounded roundToCents(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.erase(0, 1);
    }
    const auto e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    return roundDigits(negative, digits, exponent, decimals);
}

Rounded roundToCents(const DecimalAmount &amount, int decimals)
{
    // digits × 10^-scale is d0.d1... × 10^(digits - 1 - scale).
    const std::string &digits = amount.digits();
    return roundDigits(amount.isNegative(), digits, long(digits.size()) - 1 - amount.scale(), decimals);
}

QString write(const Rounded &r)
{
    std::string digits = r.cents;
    const size_t decimals = size_t(r.decimals);
    if (digits.size() < decimals + 1)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    // Appended piece by piece: GCC 12 misreads an insert into the middle as a copy of no bounds.
    std::string text;
    // A value that rounds to zero shows no minus.
    if (r.negative && r.cents != "0")
        text += '-';
    text.append(digits, 0, digits.size() - decimals);
    if (decimals > 0) {
        text += '.';
        text.append(digits, digits.size() - decimals, decimals);
    }
    return QString::fromStdString(text);
}

Rounded roundToCents(const api::Number &number, int decimals = 2)
{
    if (!number.isInteger())
        return roundToCents(number.toDouble(), decimals);
    const qint64 v = number.toInt();
    // Magnitude as unsigned, so the most negative integer does not overflow.
    const quint64 magnitude = v < 0 ? quint64(-(v + 1)) + 1 : quint64(v);
    Rounded out;
    out.negative = v < 0;
    out.decimals = decimals;
    out.cents = magnitude == 0 ? "0" : std::to_string(magnitude) + std::string(size_t(decimals), '0');
    return out;
}

bool roundsPositive(const Rounded &r)
{
    return !r.negative && r.cents != "0";
}

std::optional<QString> nonFinite(const api::Number &number)
{
    if (number.isInteger())
        return std::nullopt;
    const double d = number.toDouble();
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return std::nullopt;
}

// A written amount with its whole part in groups of three, "18,640.50": how an amount shows with its code. A bare
// value ("18640.50") is what a field takes, so it stays ungrouped. A text that is no number stays as it is.
QString grouped(const QString &written)
{
    qsizetype start = written.startsWith(u'-') ? 1 : 0;
    qsizetype end = written.indexOf(u'.');
    if (end < 0)
        end = written.size();
    for (qsizetype at = start; at < end; ++at) {
        if (!written.at(at).isDigit())
            return written;
    }
    QString text = written;
    for (qsizetype at = end - 3; at > start; at -= 3)
        text.insert(at, u',');
    return text;
}

} // namespace

int PurchaseMoneyFormatter::decimalsOf(const std::optional<QString> &currency)
{
    const QString code = currency.value_or(QString()).trimmed().toUpper();
    // The currencies without minor units; every other one, the tokens and an unknown code show cents.
    if (code == u"JPY" || code == u"KRW")
        return 0;
    return 2;
}

QString PurchaseMoneyFormatter::value(const api::Number &number)
{
    return value(number, std::nullopt);
}

QString PurchaseMoneyFormatter::value(const api::Number &number, const std::optional<QString> &currency)
{
    if (auto text = nonFinite(number))
        return *text;
    return write(roundToCents(number, decimalsOf(currency)));
}

QString PurchaseMoneyFormatter::value(const DecimalAmount &amount, const std::optional<QString> &currency)
{
    if (!amount.isFinite())
        return amount.toString();
    return write(roundToCents(amount, decimalsOf(currency)));
}

QString PurchaseMoneyFormatter::amount(const api::Number &number, const std::optional<QString> &currency)
{
    const QString code = normalizedCurrency(currency);
    return grouped(value(number, code)) + u' ' + code;
}

QString PurchaseMoneyFormatter::ownAmount(const api::Number &number, const std::optional<QString> &currency)
{
    const QString code = ownCurrency(currency);
    return grouped(value(number, code)) + u' ' + code;
}

QString PurchaseMoneyFormatter::ownAmount(const DecimalAmount &amount, const std::optional<QString> &currency)
{
    const QString code = ownCurrency(currency);
    return grouped(value(amount, code)) + u' ' + code;
}

QString PurchaseMoneyFormatter::signedOwnAmount(const DecimalAmount &amount, const std::optional<QString> &currency)
{
    // The shown value decides the sign; the minus comes with the value itself.
    bool positive = false;
    if (!amount.isFinite())
        positive = amount.isPositive();
    else
        positive = roundsPositive(roundToCents(amount, decimalsOf(ownCurrency(currency))));
    return (positive ? QStringLiteral("+") : QString()) + ownAmount(amount, currency);
}

QString PurchaseMoneyFormatter::signedAmount(const api::Number &number, const std::optional<QString> &currency)
{
    // The shown value decides the sign: an amount that rounds to 0.00 gets none.
    bool positive = false;
    if (nonFinite(number))
        positive = number.toDouble() > 0;
    else
        positive = roundsPositive(roundToCents(number, decimalsOf(normalizedCurrency(currency))));
    return (positive ? QStringLiteral("+") : QString()) + amount(number, currency);
}

QString PurchaseMoneyFormatter::value(const DecimalAmount &amount)
{
    return value(amount, std::nullopt);
}

QString PurchaseMoneyFormatter::amount(const DecimalAmount &amount, const std::optional<QString> &currency)
{
    const QString code = normalizedCurrency(currency);
    return grouped(value(amount, code)) + u' ' + code;
}

bool PurchaseMoneyFormatter::isUsdt(const std::optional<QString> &currency)
{
    const QString code = currency.value_or(QString()).trimmed().toUpper();
    return code.isEmpty() || code == u"USDT";
}

QString PurchaseMoneyFormatter::ownCurrency(const std::optional<QString> &currency)
{
    return isUsdt(currency) ? QStringLiteral("USDT") : currency->trimmed().toUpper();
}

QString PurchaseMoneyFormatter::normalizedCurrency(const std::optional<QString> &currency)
{
    if (!currency)
        return QStringLiteral("USDT");
    const QString code = currency->trimmed().toUpper();
    if (code.isEmpty() || code == u"TWD" || code == u"THB")
        return QStringLiteral("USDT");
    return code;
}

} // namespace porlu::core
