#pragma once

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/order_return_record.h"

#include <QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace porlu::api {
class MemberDisputesApi;
}

namespace porlu::core {
class KitClock;
}

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::orders {

// Where the order detail takes the time of day (the 7-day dispute window, the refund offer's countdown)
// and its one-second ticks: the system's clocks unless a test sets its own.
class OrderDetailClock
{
public:
    static QDateTime now();
    static core::KitClock &ticks();
    // Empty or null sets the system's back.
    static void set(std::function<QDateTime()> now, core::KitClock *ticks = nullptr);
};

// The order's loaded detail handed to the refund detail page, which takes it out on opening. Emptied at
// sign-out.
class RefundDetailCache
{
public:
    static void set(const QString &orderId, api::OrderQueryResult result);
    static std::optional<api::OrderQueryResult> get(const QString &orderId);
    static void clear(const QString &orderId);
    static void clearAll();
    static int size();

private:
    static QHash<QString, api::OrderQueryResult> &entries();
};

inline constexpr qint64 kDisputeWindowSeconds = 604800;

// A rejected return may be disputed until 7 days after it was processed (or, without that time, after the
// order's last update); the deadline itself still counts.
bool canCreateDisputeWithin7Days(const std::optional<api::Order> &order,
                                 const std::optional<api::OrderReturnRecord> &returnRecord);

// Within the window and no pending dispute of this order among the buyer's first one. A failed search
// answers true: the server decides.
QCoro::Task<bool> canCreateDispute(std::optional<api::Order> order, std::optional<api::OrderReturnRecord> returnRecord,
                                   const api::MemberDisputesApi &disputes, QString orderId);

// The text for a failed answer to a refund offer, from the failure's status code (or a whole-number 400,
// 403 or 404 in its text).
QString refundOfferErrorMessage(const std::exception_ptr &error, const l10n::AppLocalizations &l10n);

} // namespace porlu::features::orders
