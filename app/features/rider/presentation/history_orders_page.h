#pragma once

#include "core/ui_kit/page_load.h"

#include "porlu/api/model/delivery_detail.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace porlu::api {
class DeliveryApi;
}

namespace porlu::core {
class AppRouter;
class Logger;
} // namespace porlu::core

namespace porlu::features::rider {

// The rider's latest deliveries ("/delivery/history-orders"), read-only: one page of 20 loaded on opening,
// each with its number, status, pickup address and time; a failure offers to load again.
class HistoryOrdersPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxContentWidth = 920;

    HistoryOrdersPage(core::AppRouter &router, api::DeliveryApi &delivery, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const QList<api::DeliveryDetail> &orders() const { return m_orders; }
    const core::PageLoad &pageLoad() const { return m_load; }
    QWidget *content() const { return m_body; }

    QCoro::Task<> loadOrders();
    void reload();

private:
    void render();
    QWidget *buildList();
    QWidget *buildCard(const api::DeliveryDetail &order);

    api::DeliveryApi &m_delivery;
    core::Logger &m_log;
    bool m_isLoading = true;
    QList<api::DeliveryDetail> m_orders;
    std::optional<QString> m_error;
    QWidget *m_body = nullptr;
    core::PageLoad m_load;
};

} // namespace porlu::features::rider
