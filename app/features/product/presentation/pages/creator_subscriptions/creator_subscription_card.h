#pragma once

#include "porlu/api/model/creator_subscription_response.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace porlu::core {
class IconLabel;
}

namespace porlu::features::product {

// One creator subscription: the product with the active chip, the status as sent, the renewals, the paid
// amount as the server wrote it, the end of its validity in local time, and the button to the product.
class CreatorSubscriptionCard : public QWidget
{
    Q_OBJECT

public:
    CreatorSubscriptionCard(const api::CreatorSubscriptionResponse &subscription,
                            std::function<void(qint64 productId)> onViewProduct, QWidget *parent = nullptr);

    core::IconLabel *icon() const { return m_icon; }
    QLabel *title() const { return m_title; }
    QLabel *chip() const { return m_chip; }
    QLabel *status() const { return m_status; }
    QLabel *renewals() const { return m_renewals; }
    QLabel *paidAmount() const { return m_paid; }
    QLabel *validUntil() const { return m_validUntil; }
    QPushButton *viewProductButton() const { return m_view; }

    // "yMMMd" then "Hm" in the catalogue's locale, in local time; "-" without a time.
    static QString validUntilText(const std::optional<api::WireDateTime> &validUntil);

private:
    core::IconLabel *m_icon;
    QLabel *m_title;
    QLabel *m_chip;
    QLabel *m_status;
    QLabel *m_renewals;
    QLabel *m_paid;
    QLabel *m_validUntil;
    QPushButton *m_view;
};

} // namespace porlu::features::product
