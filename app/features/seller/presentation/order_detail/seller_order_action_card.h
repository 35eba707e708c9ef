#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_action_state.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// What a button of the card runs.
enum class SellerOrderAction {
    submitDeliveryProof,
    ship,
    cancel,
    reviewReturn,
    replyDispute,
    confirmReturnReceived,
};

enum class SellerOrderActionStyle {
    primary,
    danger,
    dangerOutline,
};

// One button of the card as it decides it.
struct SellerOrderActionButton {
    SellerOrderAction action;
    SellerOrderActionStyle style;
    QString label;
    bool uploadIcon = false;

    friend bool operator==(const SellerOrderActionButton &, const SellerOrderActionButton &) = default;
};

// The detail page's operations the buttons call, each with the card's order.
struct SellerOrderActionCallbacks {
    std::function<void(const api::Order &)> onSubmitDeliveryProof;
    std::function<void(const api::Order &)> onShip;
    std::function<void(const api::Order &)> onCancel;
    std::function<void(const api::Order &)> onReviewReturn;
    std::function<void(const api::Order &)> onReplyDispute;
    std::function<void(const api::Order &)> onConfirmReturnReceived;
};

// The buttons side by side, each an equal share 16 apart, from 440 of width; narrower, one above the other,
// each full width, 8 apart.
class SellerOrderActionButtonWrap : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowFromWidth = 440;

    explicit SellerOrderActionButtonWrap(QList<QPushButton *> buttons, QWidget *parent = nullptr);

    const QList<QPushButton *> &buttons() const { return m_buttons; }
    bool isRow() const { return isRowAt(width()); }
    static bool isRowAt(int width) { return width >= kRowFromWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QPushButton *> m_buttons;
};

// The actions the server holds back, at most three lines of them, each naming why.
class SellerBlockedActionList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxLines = 3;

    SellerBlockedActionList(const QList<api::OrderActionState> &actions, const l10n::AppLocalizations &l10n,
                            QWidget *parent = nullptr);

    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    QList<QLabel *> m_lines;
};

// "Order actions" of the seller's order detail: the actions the server allows as buttons, the ones it holds
// back with their reasons, and the dispute and returned-item hints. Without either list from the server it
// offers the buttons of the order's status. It only decides what to show; the buttons call back.
class SellerOrderActionCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    // Without the dispute's record (`disputeOnRecord` false) there is nothing to answer: the card offers no
    // reply and says why.
    SellerOrderActionCard(api::Order order, SellerOrderActionCallbacks callbacks,
                          QList<api::OrderActionState> availableActions, QList<api::OrderActionState> blockedActions,
                          QWidget *parent = nullptr, bool disputeOnRecord = true);

    // Whether the detail shows the card at all.
    static bool canShow(const api::Order &order, const QList<api::OrderActionState> &availableActions,
                        const QList<api::OrderActionState> &blockedActions);
    // The allowed actions with only the ship action that fits the order's pickup service; none without one.
    static QList<api::OrderActionState> effectiveAvailableActions(const api::Order &order,
                                                                  const QList<api::OrderActionState> &available);
    // The buttons, from the server's lists or, when both are empty, by status; the dispute reply only while the
    // dispute is on record.
    static QList<SellerOrderActionButton> buttonsFor(const api::Order &order,
                                                     const QList<api::OrderActionState> &availableActions,
                                                     const QList<api::OrderActionState> &blockedActions,
                                                     const l10n::AppLocalizations &l10n, bool disputeOnRecord = true);
    static bool shouldShowDisputeHint(const api::Order &order, const QList<api::OrderActionState> &availableActions);
    static bool shouldShowReturnReceivedHint(const api::Order &order,
                                             const QList<api::OrderActionState> &availableActions);
    // The server's label without blanks around it, or `fallback` when nothing is left.
    static QString actionLabel(const api::OrderActionState &action, const QString &fallback);
    // A held-back action's line: its label and reason, or what there is of them.
    static QString blockedText(const api::OrderActionState &action, const l10n::AppLocalizations &l10n);

    const QList<SellerOrderActionButton> &buttonSpecs() const { return m_specs; }
    // Null where the card shows none of them.
    SellerOrderActionButtonWrap *buttonWrap() const { return m_wrap; }
    QLabel *disputeHint() const { return m_disputeHint; }
    QLabel *returnReceivedHint() const { return m_returnHint; }
    SellerBlockedActionList *blockedList() const { return m_blocked; }

private:
    QPushButton *makeButton(const SellerOrderActionButton &spec);

    api::Order m_order;
    SellerOrderActionCallbacks m_callbacks;
    QList<SellerOrderActionButton> m_specs;
    SellerOrderActionButtonWrap *m_wrap = nullptr;
    QLabel *m_disputeHint = nullptr;
    QLabel *m_returnHint = nullptr;
    SellerBlockedActionList *m_blocked = nullptr;
};

} // namespace porlu::features::seller
