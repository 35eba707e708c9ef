#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/json.h"
#include "porlu/api/model/shipping_address_option.h"
#include "porlu/api/wire_values.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace porlu::core {

class AppRouter;

// The delivery offers of one item as the selector reads them: an ordered JSON object from service key
// ("sevenEleven", ..., "homeDelivery") to its list of groups. Shared and never changed once made, so "a new
// map" is a new pointer: a page that rebuilds it hands over another object, a page that keeps it the same.
using ShippingOptionsMap = std::shared_ptr<const api::Json>;

// The fee of an address card: "Free Shipping" at exactly 0, otherwise the fee as the money formatter shows
// every amount ("1.90 USDT"); no fee shows "0.00 USDT".
QString shippingFeeText(const std::optional<api::Number> &fee);

// A delivery method as the selector's cards name it ("7-ELEVEN pickup", "Home delivery").
QString shippingMethodName(api::ShippingAddressOptionServiceTypeEnum type);

// One delivery option card a buyer can choose: the chosen one has a double green border and a check badge,
// and reports itself selected to accessibility.
class ShippingOptionCard : public FrontstageCard
{
    Q_OBJECT

public:
    explicit ShippingOptionCard(QWidget *parent = nullptr);
    // What a tap, the keyboard or an assistive press does.
    void setOnChoose(std::function<void()> onChoose);
    void choose();
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onChoose;
    bool m_chosen = false;
};

// Where the buyer chooses how one item (or one store's group of items) is delivered: one card per delivery
// service and saved address, sorted by fee; a card to add an address where a service still needs one; an empty
// panel when nothing is offered. It tells the page of every choice and of every address saved on the add-address
// page it opened; it neither reloads nor chooses after an address was added, the page passes new inputs.
class ShippingSelector : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        std::optional<api::ShippingAddressOption> selectedOption;
        std::function<void(const api::ShippingAddressOption &)> onOptionSelected;
        std::function<void()> onAddressAdded;
        ShippingOptionsMap shippingOptionsMap;
    };

    ShippingSelector(AppRouter &router, Inputs inputs, QWidget *parent = nullptr);

    // The page's new inputs: the chosen option follows a selectedOption with another address id; a new map
    // object without a chosen option brings the first option after the frame, while the selector is shown.
    void setInputs(Inputs inputs);
    const std::optional<api::ShippingAddressOption> &chosenOption() const { return m_chosen; }

    // The options the cards show, in their order.
    QList<api::ShippingAddressOption> getAvailableOptions() const;
    // "Mar 4 - Mar 6": now plus N days, and two days after that, by the current locale's "MMMd" skeleton.
    static QString getEstimatedDeliveryDateRange(qint64 days);

private:
    void rebuild();
    QWidget *buildEmptyPanel();
    QWidget *buildHeader();
    QWidget *buildNeedsAddressCard(const api::ShippingAddressOption &option);
    QWidget *buildAddressCard(const api::ShippingAddressOption &option);
    bool isChosenCard(const api::ShippingAddressOption &option) const;
    void selectOption(const api::ShippingAddressOption &option);
    void selectFirstOption();
    static QCoro::Task<> openAddAddress(QPointer<ShippingSelector> self, QPointer<AppRouter> router,
                                        std::optional<QString> serviceType);

    QPointer<AppRouter> m_router;
    Inputs m_inputs;
    std::optional<api::ShippingAddressOption> m_chosen;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace porlu::core
