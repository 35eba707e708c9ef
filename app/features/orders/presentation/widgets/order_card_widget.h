#pragma once

#include "porlu/api/model/order.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::orders {

// The buttons an order's card offers.
enum class OrderCardActions {
    none,           // a closed order
    rate,           // delivered and not rated yet
    confirmReceipt, // shipped with a carrier
    cancelAndContact,
    contact,
};

// One of the buyer's orders in the orders tab: number, time, status badge, cover, item summary, amount,
// store, quantity and the actions its status allows. The orders tab carries out cancel, confirm and rate;
// contacting the seller and opening the detail the card does itself.
class OrderCardWidget : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> onConfirmReceive;
        std::function<void()> onCancel;
        std::function<void()> onRate;
    };

    OrderCardWidget(api::Order order, Callbacks callbacks, core::AppRouter *router, QWidget *parent = nullptr);

    const api::Order &order() const { return m_order; }

    static OrderCardActions actionsFor(const api::Order &order);
    static bool hasVisibleAction(const api::Order &order) { return actionsFor(order) != OrderCardActions::none; }
    // The badge's own wording, finer than the shared status text.
    static QString badgeText(std::optional<api::OrderStatusEnum> status, const l10n::AppLocalizations &l10n);

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildBadge();
    QWidget *buildActions(OrderCardActions actions);
    void contactSeller();
    void openDetail();

    api::Order m_order;
    Callbacks m_callbacks;
    QPointer<core::AppRouter> m_router;
};

} // namespace porlu::features::orders
