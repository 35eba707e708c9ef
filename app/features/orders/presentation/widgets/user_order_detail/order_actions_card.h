#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_action_state.h"
#include "porlu/api/model/order_next_step.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {
struct AppColorScheme;
}

namespace porlu::features::orders {

// What the buyer should do next, as the card's header shows it.
struct BuyerNextStep {
    QString title;
    QString description;
    QString icon;
    QColor colour;
};

// The page's handlers the card's buttons run.
struct OrderActionHandlers {
    std::function<void()> openSellerChat;
    std::function<void()> cancelOrder;
    std::function<void()> cancelDigitalOrder;
    std::function<void()> runAiProofValidation;
    std::function<void()> confirmDeliveryProof;
    std::function<void()> rejectDeliveryProof;
    std::function<void()> rateOrder;
    std::function<void()> confirmReceive;
    std::function<void()> requestReturn;
    std::function<void()> updateReturnShipping;
    std::function<void()> viewRefundDetail;
    std::function<void()> createDispute;
    std::function<void()> viewPartialRefundOffer;
};

// A filled action button whose label is cut with an ellipsis when it does not fit.
class OrderActionButton : public QPushButton
{
    Q_OBJECT

public:
    OrderActionButton(const QString &icon, const QString &label, QWidget *context);
    QString fullText() const { return m_full; }
    QString iconName() const { return m_icon; }
    // The size the whole label needs, whatever is shown now.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_full;
    QString m_icon;
};

// The buttons: from 520 of width they wrap, each 180 to 260 wide; narrower they stand in one full-width
// column.
class OrderActionButtonsArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWrapFrom = 520;
    static constexpr int kMinButton = 180;
    static constexpr int kMaxButton = 260;
    static constexpr int kGap = 8;

    explicit OrderActionButtonsArea(QList<QPushButton *> buttons, QWidget *parent = nullptr);
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    bool wraps() const { return width() >= kWrapFrom; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int arrange(int width, bool apply) const;

    QList<QPushButton *> m_buttons;
};

// The first card of the buyer's order detail: the next step, the status, number and total, and exactly the
// buttons that fit the order. The server's available actions decide when it lists any; otherwise the
// order's status does. The server's blocked actions follow with their reasons.
class OrderActionsCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    static constexpr int kMaxBlockedNotices = 3;

    OrderActionsCard(api::Order order, bool canCreateDispute, OrderActionHandlers handlers,
                     bool showConfirmReceiveButton, QList<api::OrderActionState> availableActions,
                     QList<api::OrderActionState> blockedActions, std::optional<api::OrderNextStep> nextStep,
                     QWidget *parent = nullptr);

    bool serverMode() const { return !m_available.isEmpty(); }
    // The buttons in their order (none when the order allows none).
    QList<QPushButton *> actionButtons() const;
    OrderActionButtonsArea *buttonsArea() const { return m_buttonsArea; }
    bool showsMutualExclusionHint() const { return m_hint != nullptr; }
    QStringList blockedNoticeTexts() const;

    static BuyerNextStep buyerNextStep(const QWidget *context, std::optional<api::OrderStatusEnum> status,
                                       const std::optional<api::OrderNextStep> &nextStep);
    static QColor foregroundForActionColor(const core::AppColorScheme &scheme, const QColor &colour);
    static QString actionLabel(const api::OrderActionState &action, const QString &fallback);
    // The theme's tertiary, or its secondary where it has none.
    static QColor tertiaryOf(const core::AppColorScheme &scheme);
    static QColor mutedOf(const core::AppColorScheme &scheme);

private:
    bool hasAvailableAction(api::OrderActionStateCodeEnum code) const;
    QPushButton *buildBackendActionButton(const api::OrderActionState &action);
    QPushButton *buildActionButton(const QString &name, const QString &icon, const QString &label,
                                   std::function<void()> handler, std::optional<QColor> backgroundColor);
    QList<QPushButton *> statusButtons();

    api::Order m_order;
    bool m_canCreateDispute;
    OrderActionHandlers m_handlers;
    bool m_showConfirmReceive;
    QList<api::OrderActionState> m_available;
    QList<api::OrderActionState> m_blocked;
    std::optional<api::OrderNextStep> m_nextStep;
    OrderActionButtonsArea *m_buttonsArea = nullptr;
    QWidget *m_hint = nullptr;
    QList<QLabel *> m_blockedTexts;
};

} // namespace porlu::features::orders
