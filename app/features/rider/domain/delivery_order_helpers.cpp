/*
 * Holds the rules behind a rider's list of orders: the list's state after a load, the wording for
 * a failed load, and the distance and fee of an order. A failure is turned into log text and
 * searched for keywords, which decides between the "not working" panel and the general one. The
 * fee builds on the distance, so the substitute distance for missing coordinates also shapes the
 * fee.
 */
#include "features/rider/domain/delivery_order_helpers.h"

#include "app_localizations.h"
#include "core/async/failure_words.h"
#include "core/utils/date_time_formatter.h"
#include "localizations_scope.h"
#include "porlu/api/errors.h"

#include <QStringList>

#include <cmath>

namespace porlu::features::rider {

namespace {

// With this substitute the fee before any waiting surcharge is 5 * 3.5 + 30 = 47.5.
constexpr double kMissingCoordinateKm = 3.5;
constexpr double kEarthRadiusKm = 6371;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr qint64 kMicrosPerHour = 3'600'000'000LL;

// Entries must be lower case, because the text is lowered before the search and the entries are
// not.
const QStringList &workingDisabledKeywords()
{
    static const QStringList keywords = {
        u"未開啟接單"_qs,
        u"未开启接单"_qs,
        u"暫停接單"_qs,
        u"暂停接单"_qs,
        u"外送員未啟用"_qs,
        u"外送员未启用"_qs,
        u"deliveryer is disabled"_qs,
        u"deliveryer disabled"_qs,
        u"delivery is disabled"_qs,
        u"working status disabled"_qs,
        u"not enabled"_qs,
        u"not accepting orders"_qs,
    };
    return keywords;
}

} // namespace

// Keeps ready tied to a non-empty list, so a reader of the ready state may rely on a first order.
DeliveryOrderListState DeliveryOrderListState::fromOrders(const std::optional<QList<api::DeliveryDetail>> &orders)
{
    if (!orders || orders->isEmpty())
        return emptyState();
    DeliveryOrderListState state(DeliveryOrderListStatus::ready);
    state.m_orders = *orders;
    return state;
}

DeliveryOrderListState DeliveryOrderListState::failed(std::exception_ptr error)
{
    DeliveryOrderListState state(DeliveryOrderListStatus::failure);
    state.m_error = std::move(error);
    return state;
}

bool isDeliveryWorkingDisabledText(const LogText &text)
{
    const LogText lower = text.toLower();
    for (const QString &keyword : workingDisabledKeywords()) {
        if (lower.contains(keyword))
            return true;
    }
    return false;
}

// A null error is never taken for the disabled state.
bool isDeliveryWorkingDisabledError(const std::exception_ptr &error)
{
    return error && isDeliveryWorkingDisabledText(api::describeFailureForLog(error));
}

// The disabled state is tested first, as it has its own icon, a second action label and a true
// flag; any other failure offers refresh alone.
DeliveryOrderLoadFailureCopy deliveryOrderLoadFailureCopy(const std::exception_ptr &error)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (isDeliveryWorkingDisabledError(error))
        return {u"power_settings_new"_qs,
                l.deliveryWorkingDisabledTitle(),
                l.deliveryWorkingDisabledMessage(),
                l.deliveryStartAcceptingOrders(),
                l.refresh(),
                true};
    // A server that never answered is told as such ("took too long"), not as a fault to check on this side.
    return {u"cloud_off"_qs,
            l.deliveryOrdersLoadFailedTitle(),
            core::isUnansweredFailure(error) ? core::describeFailure(error, l.deliveryOrdersLoadFailedMessage())
                                             : l.deliveryOrdersLoadFailedMessage(),
            l.refresh(),
            std::nullopt,
            false};
}

QString formatDeliveryDateTime(const std::optional<api::WireDateTime> &value)
{
    return core::DateTimeFormatter::format(value, core::DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs);
}

double calculateDistance(const api::DeliveryDetail &order)
{
    // Tests presence, not value: a coordinate of 0 is still used.
    if (!order.pickupLatitude || !order.pickupLongitude || !order.shippingLatitude || !order.shippingLongitude)
        return kMissingCoordinateKm;
    const double lat1 = *order.pickupLatitude * kRadiansPerDegree;
    const double lat2 = *order.shippingLatitude * kRadiansPerDegree;
    const double dLat = lat2 - lat1;
    const double dLon = (*order.shippingLongitude - *order.pickupLongitude) * kRadiansPerDegree;
    // The haversine term lies between 0 for the same point and 1 for opposite points. One degree
    // of latitude on the same meridian comes out at about 111.2 km.
    const double a =
        std::pow(std::sin(dLat / 2), 2) + std::cos(lat1) * std::cos(lat2) * std::pow(std::sin(dLon / 2), 2);
    const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return kEarthRadiusKm * c;
}

double calculateDeliveryFee(const api::DeliveryDetail &order)
{
    const double distance = calculateDistance(order);
    const qint64 elapsed =
        core::DateTimeFormatter::now().microsecondsSinceEpoch() - order.createdAt.microsecondsSinceEpoch();
    // Whole hours, truncated toward zero.
    const qint64 hours = elapsed / kMicrosPerHour;
    // At 2 h 59 min the hours truncate to 2 and nothing is added; at 5 h the surcharge is 2 * 3 =
    // 6, so 4 km costs 20 + 30 + 6 = 56. A creation time ahead of the clock gives zero or negative
    // hours and no surcharge.
    const double surcharge = hours > 2 ? 2.0 * double(hours - 2) : 0.0;
    return 5 * distance + 30 + surcharge;
}

} // namespace porlu::features::rider
