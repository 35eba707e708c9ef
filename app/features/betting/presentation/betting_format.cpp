/*
 * Turns market and bet values into the labels, colours, numbers and bar fractions that the betting
 * pages display, and checks a typed bet amount against a market's limits. The functions keep no
 * state and take their translated texts from the catalogue at call time. Missing optional values
 * become a zero, a dash or an id, so callers can pass model fields straight through. The amount
 * check builds on the parser here, which the market page also uses when a bet is confirmed.
 */
#include "features/betting/presentation/betting_format.h"

#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace porlu::features::betting {

using BetStatus = api::BetResponseStatusEnum;

BetLimits betLimits(const api::MarketResponse &market)
{
    return BetLimits{market.minBetAmount.value_or(api::Number(qint64(1))), market.maxBetAmount};
}

QString betAmountHint(const BetLimits &limits)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (!limits.maximum)
        return l.bettingAmountHintMin(limits.minimum.toString());
    return l.bettingAmountHintRange(limits.minimum.toString(), limits.maximum->toString());
}

std::optional<double> parseBetAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> betAmountProblem(const QString &text, const BetLimits &limits)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const std::optional<double> amount = parseBetAmount(text);
    // Zero and negative amounts stop here, so a market minimum of 0 still does not admit them.
    // With limits 5 to 100, "abc" and "0" are invalid, "3" gets the minimum text and "150" the
    // maximum text; 5 and 100 themselves pass, because both comparisons are strict.
    if (!amount || *amount <= 0)
        return l.bettingInvalidAmount();
    if (*amount < limits.minimum.toDouble())
        return l.bettingMinAmount(limits.minimum.toString());
    if (limits.maximum && *amount > limits.maximum->toDouble())
        return l.bettingMaxAmount(limits.maximum->toString());
    return std::nullopt;
}

BetStatusStyle betStatusStyle(std::optional<api::BetResponseStatusEnum> status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // A missing status is treated as the unknown one, so both leave the switch and get the dash
    // style.
    switch (status ? status->value() : BetStatus::unknown_default_open_api) {
    case BetStatus::ACTIVE: return {l.bettingStatusActive(), QColor::fromRgba(kBettingBlue), u"hourglass_empty"_qs};
    case BetStatus::WON: return {l.bettingStatusWon(), QColor::fromRgba(kBettingGreen), u"check_circle"_qs};
    case BetStatus::LOST: return {l.bettingStatusLost(), QColor::fromRgba(kBettingRed), u"cancel"_qs};
    case BetStatus::REFUNDED: return {l.orderRefunded(), QColor::fromRgba(kBettingGrey), u"undo"_qs};
    case BetStatus::unknown_default_open_api: break;
    }
    return {u"-"_qs, QColor::fromRgba(kBettingGrey), u"help_outline"_qs};
}

BetStatusStyle betFilterStyle(const QString &status)
{
    return betStatusStyle(BetStatus::fromWireText(status));
}

QString formatOdds(const std::optional<api::Number> &odds)
{
    return QString::number(odds ? odds->toDouble() : 0.0, 'f', 2);
}

QString formatShare(const std::optional<api::Number> &share)
{
    return QString::number(share ? share->toDouble() : 0.0, 'f', 1) + u"%"_qs;
}

QString formatReturnRate(const api::Number &rate)
{
    // The rate is a fraction, so 0.125 gives "12.5%"; formatShare takes a value already in
    // percent, where 12.5 gives the same text.
    return QString::number(rate.toDouble() * 100, 'f', 1) + u"%"_qs;
}

double shareFraction(const std::optional<api::Number> &share)
{
    const double value = share ? share->toDouble() / 100 : 0.0;
    // The finite test has to come first, since clamping NaN returns NaN. A share of 45 gives 0.45,
    // 130 gives 1, and NaN or infinity gives 0.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

QString betMarketTitle(const api::BetResponse &bet)
{
    if (bet.marketTitle)
        return *bet.marketTitle;
    return u"Market #"_qs + QString::number(bet.marketId);
}

QString betOptionText(const api::BetResponse &bet)
{
    if (bet.optionDescription)
        return *bet.optionDescription;
    return u"#"_qs + QString::number(bet.optionId);
}

QString formatMarketEnd(const api::WireDateTime &end)
{
    using core::DateTimeFormatter;
    // Both years are taken in the local zone, not UTC: an end at 20:00 UTC on 31 December is
    // already next year at UTC+8 and is shown with that year.
    const auto localYear = [](const api::WireDateTime &instant) {
        return QDateTime::fromMSecsSinceEpoch(instant.millisecondsSinceEpoch(), DateTimeFormatter::localTimeZone())
            .date()
            .year();
    };
    const bool thisYear = localYear(end) == localYear(DateTimeFormatter::now());
    return DateTimeFormatter::format(end, core::DateTimeFormatType::dateTime,
                                     thisYear ? u"M/d HH:mm"_qs : u"yyyy/M/d HH:mm"_qs);
}

QString optionStats(const api::MarketOptionResponse &option)
{
    return l10n::catalogue().bettingOptionStats(
        option.totalParticipants.value_or(0),
        core::PurchaseMoneyFormatter::amount(option.totalBets.value_or(api::Number(qint64(0)))));
}

} // namespace porlu::features::betting
