#pragma once

#include "porlu/api/model/delivery_detail.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::features::rider {

// One offered delivery order: what to do next, its status, pick-up and delivery, receiver, verification code,
// timeline and distances, and a footer with the estimated fee and the action its status allows (accept a
// waiting order, open the detail of one being picked up). A pure view of the record.
class DeliveryOrderCard : public QWidget
{
    Q_OBJECT

public:
    DeliveryOrderCard(api::DeliveryDetail order, QColor surfaceColor, bool isDark,
                      std::function<void(const QString &)> onAccept, std::function<void(const QString &)> onDetails,
                      QWidget *parent = nullptr);

    const api::DeliveryDetail &order() const { return m_order; }

    static QString taskTitle(api::DeliveryDetailStatusEnum status);
    static QString taskHint(api::DeliveryDetailStatusEnum status);
    static QString statusText(api::DeliveryDetailStatusEnum status);
    // The info rows' texts, top to bottom.
    static QStringList infoTexts(const api::DeliveryDetail &order);

private:
    QWidget *buildFooter();

    api::DeliveryDetail m_order;
    bool m_isDark;
    std::function<void(const QString &)> m_onAccept;
    std::function<void(const QString &)> m_onDetails;
};

} // namespace porlu::features::rider
