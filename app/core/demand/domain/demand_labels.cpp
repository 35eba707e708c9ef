/*
 * Turns the wire values of demand and offer records into display text, and typed text back into
 * numbers. The label functions look up the current catalogue on each call and keep no copy, so
 * they hold no language state of their own. Unknown wire texts come back as they are, which keeps
 * a value added by the server visible. Failure texts are chosen from the exception's type and
 * status, and number input is checked against a strict pattern before Qt converts it.
 */
#include "core/demand/domain/demand_labels.h"

#include "core/async/attempt.h"
#include "core/async/failure_words.h"
#include "core/constants/product_categories.h"
#include "core/utils/api_error_parser.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QRegularExpression>

#include <cmath>

namespace porlu::core::demand {

// An unknown category text fails `fromWireText` and is returned unchanged, the empty text
// included.
QString categoryLabel(const QString &wireText)
{
    const std::optional<ProductCategoryEnum> value = ProductCategoryEnum::fromWireText(wireText);
    return value ? ProductCategories::getLocalizedCategoryNameByEnum(l10n::catalogue(), *value) : wireText;
}

// Several wire texts share one label, for example SOURCING and SEARCHING, so a label cannot be
// mapped back to its status. Code that decides something has to compare the wire text.
QString statusLabel(const QString &text)
{
    const auto &l = l10n::catalogue();
    if (text == u"OPEN")
        return l.demandStatusOpen();
    if (text == u"REQUEST_RECEIVED")
        return l.demandStatusRequestReceived();
    if (text == u"SOURCING" || text == u"SEARCHING")
        return l.demandStatusSourcing();
    if (text == u"HAS_OFFERS" || text == u"SELLERS_RESPONDED" || text == u"OFFERS_READY")
        return l.demandStatusHasOffers();
    if (text == u"BUYER_DECISION_PENDING" || text == u"BUYER_DECISION_NEEDED")
        return l.demandStatusBuyerDecisionPending();
    if (text == u"BUYER_SELECTED_OFFER")
        return l.demandStatusBuyerSelectedOffer();
    if (text == u"MATCHED" || text == u"PRODUCT_AVAILABLE")
        return l.demandStatusMatched();
    if (text == u"COMPLETED")
        return l.demandStatusCompleted();
    if (text == u"CLOSED" || text == u"CLOSED_BY_PLATFORM")
        return l.demandStatusClosedByPlatform();
    if (text == u"CLOSED_EXPIRED" || text == u"EXPIRED")
        return l.depositExpiredStatus();
    if (text == u"CANCELLED" || text == u"CANCELLED_BY_BUYER")
        return l.demandStatusCancelled();
    // The empty text, which also stands for no value, gets a processing label here instead of
    // falling through to a blank one.
    if (text.isEmpty())
        return l.withdrawStatusProcessing();
    return text;
}

QString missingRequirementLabel(const QString &text)
{
    const auto &l = l10n::catalogue();
    if (text == u"PRICE_TOO_HIGH")
        return l.demandMissingPriceTooHigh();
    if (text == u"DELIVERY_TOO_SLOW")
        return l.demandMissingDeliveryTooSlow();
    if (text == u"WRONG_VERSION")
        return l.demandMissingWrongVersion();
    if (text == u"WRONG_SIZE")
        return l.demandMissingWrongSize();
    if (text == u"WRONG_COLOR")
        return l.demandMissingWrongColor();
    if (text == u"MISSING_WARRANTY")
        return l.demandMissingWarranty();
    if (text == u"MISSING_COMPATIBILITY")
        return l.demandMissingCompatibility();
    if (text == u"MISSING_PROOF")
        return l.demandMissingProof();
    if (text == u"QUALITY_TOO_LOW")
        return l.demandMissingQualityTooLow();
    if (text == u"NOT_MATCHING_USE_CASE")
        return l.demandMissingUseCase();
    if (text == u"OTHER")
        return l.other();
    if (text.isEmpty())
        return l.demandMissingUnspecified();
    return text;
}

QString severityLabel(const QString &text)
{
    const auto &l = l10n::catalogue();
    if (text == u"LOW")
        return l.securityLevelLow();
    // No severity reads as medium, unlike an unknown text, which is shown as it came.
    if (text == u"MEDIUM" || text.isEmpty())
        return l.demandSeverityMedium();
    if (text == u"HIGH")
        return l.demandSeverityHigh();
    if (text == u"BLOCKING")
        return l.demandSeverityBlocking();
    return text;
}

QString date(const api::WireDateTime &value)
{
    const QDate day = value.date();
    // Month and day are padded to two digits, so 7 March ends in "-03-07".
    return QString::number(day.year()) + u'-' + QString::number(day.month()).rightJustified(2, u'0') + u'-'
           + QString::number(day.day()).rightJustified(2, u'0');
}

bool deadlinePassed(const std::optional<api::WireDateTime> &expiresAt, const QDate &today)
{
    // The comparison is strict: a deadline dated today has not passed, whatever its time of day,
    // and counts as passed from tomorrow. An invalid `today` gives false.
    return expiresAt && today.isValid() && expiresAt->date() < today;
}

QString dateTime(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return QString();
    return DateTimeFormatter::format(*value, DateTimeFormatType::dateTime, u"MM-dd HH:mm"_qs);
}

QString money(const std::optional<api::Number> &amount, const QString &currency)
{
    if (!amount)
        return u"-"_qs;
    // The one form of a sum: the currency's decimals, grouped, and its code ("50.00 USDT", never "50 USDT").
    if (currency.trimmed().isEmpty())
        return PurchaseMoneyFormatter::value(*amount);
    return PurchaseMoneyFormatter::ownAmount(*amount, currency);
}

bool hasText(const std::optional<QString> &text)
{
    // Text made only of white space counts as none.
    return text && !text->trimmed().isEmpty();
}

QString friendlyError(const std::exception_ptr &failure)
{
    const auto &l = l10n::catalogue();
    // No answer: "cannot be reached" only when nothing left; a timeout or a broken connection says so.
    if (isUnansweredFailure(failure))
        return api::requestNeverSent(failure) ? l.demandErrorNetwork()
                                              : describeFailure(failure, l.demandErrorNetwork());
    const auto *refusal = failureAs<api::ApiException>(failure);
    // An ApiException that wraps another failure skips the status rules, and `describeFailure`
    // words it.
    if (refusal && !refusal->hasInner()) {
        const int status = refusal->code();
        // Checked before the body is parsed, so a 401 asks for sign-in even if its body carries
        // DATABASE_ERROR.
        if (status == 401 || status == 403)
            return l.demandErrorAuthRequired();
        const auto response = ApiErrorParser::parse(failure);
        // The server's code counts at any remaining status: a 400 or 404 with DATABASE_ERROR reads
        // as a database error, which is why this test precedes the 404 one.
        if (status >= 500 || (response && response->code == u"DATABASE_ERROR"))
            return l.demandErrorDatabase();
        if (status == 404)
            return l.demandErrorServiceUnavailable();
    }
    return describeFailure(failure, l.demandErrorDatabase());
}

std::optional<api::Number> readPlainNumber(const QString &input)
{
    static const QRegularExpression plain(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"_qs);
    const QString text = input.trimmed();
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    // Whole numbers go through qint64 to stay exact: 9007199254740993 has no exact double. One
    // beyond the qint64 range, such as 9223372036854775808, falls through to the double
    // conversion.
    if (!text.contains(u'.')) {
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return api::Number(whole);
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Enough digits can still exceed the range of a double; such input is no number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return api::Number(value);
}

std::optional<qint64> readWholeNumber(const QString &input)
{
    // The pattern refuses "12.0" as well, although its value is whole.
    static const QRegularExpression whole(u"^[+-]?\\d+$"_qs);
    const QString text = input.trimmed();
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Here a number beyond the qint64 range gives no value, with no fallback to a double as in
    // `readPlainNumber`.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace porlu::core::demand
