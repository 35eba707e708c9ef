#pragma once

#include "core/router/page_route_info.h"

#include "porlu/api/model/order.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class AppRouter;
class FrontstageCard;
} // namespace porlu::core

namespace porlu::features::seller {

// What a card of the seller's order list works with. `onRefresh` reloads the list's tab from its first page
// and completes when that load has ended; `host` is the page the card sits on, which the dialogs open over and
// report to, so their outcome still shows after the list rebuilt its cards.
struct SellerOrderCardServices {
    api::MemberOrdersApi &orders;
    core::AppRouter &router;
    std::function<QCoro::Task<>()> onRefresh;
    QPointer<QWidget> host;
};

// The badge of how soon an order needs the seller: "Needs action" in the error colour, "Waiting" for an
// answered dispute, "Tracking" for everything else.
class OrderPriorityBadge : public QWidget
{
    Q_OBJECT

public:
    explicit OrderPriorityBadge(api::OrderStatusEnum status, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_colour;
};

// The buttons of an order that waits for the seller: cancel and ship, review the return, or reply to the
// dispute; an answered dispute has none.
class OrderActionButtons : public QWidget
{
    Q_OBJECT

public:
    OrderActionButtons(api::Order order, SellerOrderCardServices services, QWidget *parent = nullptr);

private:
    QPushButton *addOutlined(const QString &label, const QString &objectName);
    QPushButton *addFilled(const QString &label, const QString &objectName, QColor colour);
    void ship();
    void cancel();
    void reviewReturn();
    void openDispute();

    api::Order m_order;
    SellerOrderCardServices m_services;
};

// One order of the seller's order list: what to do next, the order number with a copy button, the priority,
// the buyer with a contact button, the items, quantity, amount and time, and the buttons of an order that
// waits for the seller. A tap opens the order; a page it opened that closes with true reloads the list.
class SellerOrderListCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr QStringView kCreateTimeFormat = u"yyyy-MM-dd HH:mm";

    SellerOrderListCard(api::Order order, SellerOrderCardServices services, QWidget *parent = nullptr);

    const api::Order &order() const { return m_order; }
    core::FrontstageCard *frame() const { return m_frame; }

    void openDetail();
    void copyOrderId();
    void contactBuyer();

    // Pushes a page about the order and, when it closes with true while `card` is still there, waits for the
    // list's reload.
    static QCoro::Task<> pushAndRefresh(QPointer<QWidget> card, QPointer<core::AppRouter> router,
                                        core::PageRouteInfo route, std::function<QCoro::Task<>()> onRefresh);

private:
    QWidget *buildHeader();
    QWidget *buildInfoSurface();

    api::Order m_order;
    SellerOrderCardServices m_services;
    core::FrontstageCard *m_frame = nullptr;
};

} // namespace porlu::features::seller
