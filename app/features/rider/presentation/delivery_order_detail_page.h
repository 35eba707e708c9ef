#pragma once

#include "features/rider/domain/delivery_status_copy.h"
#include "features/rider/presentation/delivery_status_update_dialog.h"

#include "core/async/coroutine_scope.h"
#include "core/services/location_service.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order_query_result.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QDialog;
class QPushButton;

namespace porlu::api {
class DeliveryApi;
class MemberOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class Logger;
class LocationService;
class NavigationService;
} // namespace porlu::core

namespace porlu::features::rider {

class SimpleDeliveryMap;

struct DeliveryOrderDetailPageServices {
    api::MemberOrdersApi &orders;
    api::DeliveryApi &delivery;
    core::LocationService *location = nullptr;     // none: the default position
    core::NavigationService *navigation = nullptr; // none: navigation cannot open
    QString tileUrlTemplate;
    QString tileCacheDirectory; // empty: the map's own place
};

// The label, a colon, and the value in a monospace face; with a copy operation, a small copy button after it.
class DeliveryInfoRow : public QWidget
{
    Q_OBJECT

public:
    DeliveryInfoRow(const QString &label, const QString &value, QWidget *parent = nullptr,
                    std::function<void()> onCopy = {});
};

class DeliveryCopyableInfoRow : public DeliveryInfoRow
{
    Q_OBJECT

public:
    DeliveryCopyableInfoRow(const QString &label, const QString &value, std::function<void()> onCopy,
                            QWidget *parent = nullptr)
        : DeliveryInfoRow(label, value, parent, std::move(onCopy))
    {}
};

// An address under its label with an icon, and, when navigation is offered, a button that navigates to it.
class DeliveryAddressRow : public QWidget
{
    Q_OBJECT

public:
    DeliveryAddressRow(const QString &label, const QString &address, const QString &icon, bool offerNavigation,
                       std::function<void()> onNavigate, QWidget *parent = nullptr);
};

// The navigation buttons: from 420 of width a row aligned to the end that wraps, 8 apart both ways; below it
// a stack of full-width buttons 8 apart.
class DeliveryNavigationActions : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowFrom = 420;
    static constexpr int kGap = 8;

    explicit DeliveryNavigationActions(QList<QPushButton *> buttons, QWidget *parent = nullptr);
    bool isRow() const { return width() >= kRowFrom; }
    const QList<QPushButton *> &buttons() const { return m_buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;

    QList<QPushButton *> m_buttons;
};

// One of the rider's delivery orders ("/delivery/orders/:orderId"): what to do in its status, with the
// server's next step, blocked actions and required fields; the order's number, time and fee; the addresses
// with navigation; the route map from the rider's position; the customer. The rider reports progress from
// the task card and the page loads again. The order comes from the rider's order endpoint, else from the
// first page of the rider's history; the position from the device, else the saved one, else Hong Kong Central.
class DeliveryOrderDetailPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 980;
    static constexpr int kHistoryFallbackSize = 100;

    DeliveryOrderDetailPage(core::AppRouter &router, DeliveryOrderDetailPageServices services, QString orderId,
                            QWidget *parent = nullptr);
    ~DeliveryOrderDetailPage() override;

    const QString &orderId() const { return m_orderId; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<api::DeliveryDetail> &deliveryDetail() const { return m_deliveryDetail; }
    const std::optional<api::OrderQueryResult> &orderResult() const { return m_orderResult; }
    const std::optional<core::GeoPosition> &currentLocation() const { return m_currentLocation; }
    const core::PageLoad &pageLoad() const { return m_load; }
    const core::PageLoad &locationLoad() const { return m_locationLoad; }
    // Null unless the detail shows.
    SimpleDeliveryMap *deliveryMap() const { return m_map; }
    QWidget *content() const { return m_body; }
    // The location dialog while it is open.
    QDialog *locationDialog() const { return m_locationDialog; }

    QCoro::Task<> loadOrderDetail();
    QCoro::Task<> loadCurrentLocation();
    void reload();
    void refreshLocation();
    void showLocationInfo();
    void showStatusUpdateDialog();
    void navigateToAddress(const QString &address);
    void copyToClipboard(const QString &value, const QString &label);

private:
    QCoro::Task<> runStatusReport();
    QCoro::Task<> updateOrderStatus(DeliveryStatusReport report);
    static bool isDeliveryCodeLocked(const std::exception_ptr &failure);
    QCoro::Task<> runNavigation(QString address);
    void render();
    QWidget *buildDetail();
    QWidget *buildTaskCard();
    QWidget *buildOrderInfoCard();
    QWidget *buildAddressCard();
    QWidget *buildMapCard();
    QWidget *buildCustomerCard();
    QWidget *buildNavigationCard();
    QWidget *buildTaskInfoPanel(const QColor &colour, const QString &icon, const QString &body, const QString &heading,
                                const QString &objectName);

    core::AppRouter &m_router;
    DeliveryOrderDetailPageServices m_services;
    QString m_orderId;
    core::Logger &m_log;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<api::DeliveryDetail> m_deliveryDetail;
    std::optional<api::OrderQueryResult> m_orderResult;
    std::optional<core::GeoPosition> m_currentLocation;
    // The server locked the delivery's code after too many wrong tries: the next dialog says so.
    bool m_codeLocked = false;
    QWidget *m_body = nullptr;
    SimpleDeliveryMap *m_map = nullptr;
    QPointer<QDialog> m_locationDialog;
    core::PageLoad m_load;
    core::PageLoad m_locationLoad;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::rider
