#pragma once

#include "features/rider/presentation/rider_tab_services.h"
#include "features/rider/services/delivery_order_service.h"

#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QWidget>

#include <optional>

class QScrollArea;

namespace porlu::features::rider {

// Today's earnings and counts from the rider's statistics, how settlement works, and places for weekly,
// monthly and total income that the server does not give yet. It loads when it opens, on pull-to-refresh and
// on its retry button; a failed reload keeps the amount it had.
class DeliveryPageEarningsTab : public QWidget
{
    Q_OBJECT

public:
    explicit DeliveryPageEarningsTab(RiderTabServices services, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_error; }
    const std::optional<api::DeliveryerStatsDTO> &stats() const { return m_stats; }
    // The amount line as the rules give it.
    static QString todayEarningsLabel(bool loading, bool error, const std::optional<api::DeliveryerStatsDTO> &stats);

    QCoro::Task<> loadStats();

private:
    void render();
    QWidget *buildHeroCard();
    QWidget *buildSettlementCard();
    QWidget *buildIncomeCard();

    DeliveryOrderService m_service;
    bool m_loading = true;
    bool m_error = false;
    std::optional<api::DeliveryerStatsDTO> m_stats;
    QScrollArea *m_scroll = nullptr;
    core::PageLoad m_load;
};

} // namespace porlu::features::rider
