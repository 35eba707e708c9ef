#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/order.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::features::orders {

enum class ProgressStepState {
    pending,
    active,
    done,
    stopped, // where a cancelled, failed or refunded order ended
};

struct BuyerProgressStep {
    QString label;
    QString icon;
    ProgressStepState state = ProgressStepState::pending;
};

// The order on the five-step progress line, created to completed (a cancelled, failed or refunded order stops
// at the step it reached and ends in how it ended), and the order number with its copy action. From 720 of available width the steps stand in a row joined by connectors, narrower in a list.
class OrderStatusCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    static constexpr int kStepCount = 5;
    static constexpr int kRowFrom = 720;

    OrderStatusCard(api::Order order, std::function<void()> onCopyOrderNumber, QWidget *parent = nullptr);

    // 0 (created) to 4 (completed, cancelled, returned or disputed); 0 for an unknown status or none.
    static int activeIndex(std::optional<api::OrderStatusEnum> status);
    static QList<BuyerProgressStep> buildSteps(std::optional<api::OrderStatusEnum> status);
    // For a cancelled, failed or refunded order: the steps it reached, done, then one stopped step naming how
    // it ended, never the later steps nor "Completed". Any other order: the five steps of buildSteps.
    static QList<BuyerProgressStep> stepsFor(const api::Order &order);
    // The last of the first four steps an order reached, by its shipment and delivery record: 1 (it was
    // awaiting shipment) when nothing says it went further.
    static int lastReachedIndex(const api::Order &order);
    // done: tertiary; active: primary; stopped: error; pending: the muted colour at 45 %.
    static QColor stepColor(const QWidget *context, ProgressStepState state);

    bool showsRow() const { return m_row; }
    // The width the steps are given.
    int availableStepsWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrangeSteps(bool row);

    api::Order m_order;
    QWidget *m_stepsSlot;
    QWidget *m_steps = nullptr;
    bool m_row = false;
    bool m_arranged = false;
};

} // namespace porlu::features::orders
