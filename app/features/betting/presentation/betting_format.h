#pragma once

#include "porlu/api/model/bet_response.h"
#include "porlu/api/model/market_option_response.h"
#include "porlu/api/model/market_response.h"

#include <QColor>
#include <QString>

#include <optional>

namespace porlu::features::betting {

inline constexpr QRgb kBettingOrange = 0xFFFF9800;
inline constexpr QRgb kBettingBlue = 0xFF2196F3;
inline constexpr QRgb kBettingGreen = 0xFF4CAF50;
inline constexpr QRgb kBettingRed = 0xFFF44336;
inline constexpr QRgb kBettingGrey = 0xFF9E9E9E;

// The amounts one bet on a market may take: its minimum (1 when the market names none) and its maximum,
// if any.
struct BetLimits {
    api::Number minimum;
    std::optional<api::Number> maximum;
};
BetLimits betLimits(const api::MarketResponse &market);
// "Min 1" or "Min 1 / Max 100".
QString betAmountHint(const BetLimits &limits);
// A finite decimal number, or none ("NaN", "inf" and "Infinity" are none too).
std::optional<double> parseBetAmount(const QString &text);
// What is wrong with a typed amount, in the order it is checked; none for a valid one.
std::optional<QString> betAmountProblem(const QString &text, const BetLimits &limits);

// A bet state's label, colour and icon; any state outside the four shows "-" in grey.
struct BetStatusStyle {
    QString label;
    QColor colour;
    QString icon;
};
BetStatusStyle betStatusStyle(std::optional<api::BetResponseStatusEnum> status);
BetStatusStyle betFilterStyle(const QString &status);

// Odds with two decimals, a share with one decimal and "%", a return rate times 100 the same way.
QString formatOdds(const std::optional<api::Number> &odds);
QString formatShare(const std::optional<api::Number> &share);
QString formatReturnRate(const api::Number &rate);
// The share as the part of a bar it fills, kept between 0 and 1.
double shareFraction(const std::optional<api::Number> &share);
// The market's title, else "Market #" and its id; the option's text, else "#" and its id.
QString betMarketTitle(const api::BetResponse &bet);
QString betOptionText(const api::BetResponse &bet);
// month/day hours:minutes in local time, as in 3/5 09:07; an end in another year than today's (local) is
// preceded by its year, as in 2027/3/5 09:07, so a market ending next year does not read as this year's.
QString formatMarketEnd(const api::WireDateTime &end);
// The option's participants and the amount bet on it in USDT, the market's currency: "12 people bet 300.00 USDT".
QString optionStats(const api::MarketOptionResponse &option);

} // namespace porlu::features::betting
