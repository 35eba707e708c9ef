#pragma once

#include "features/product/presentation/utils/product_detail_format.h"

#include "porlu/api/model/product.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QScrollArea;

namespace porlu::features::product {

// One delivery option as the sheet shows it.
struct ShippingOptionRow {
    QString name;
    QString description;
    api::Number fee;
    bool isFree = false;
    qint64 days = 7;
    friend bool operator==(const ShippingOptionRow &, const ShippingOptionRow &) = default;
};

// The days a product names for delivery, 7 when it names none.
qint64 deliveryDaysOf(const api::Product &product);
// The arrival range for a number of days from the formatter's clock: now plus the days (24 hours each),
// to two days later, each by the skeleton "MMMd" in the catalogue's locale, joined by " - ".
QString getLocalizedDeliveryDateRange(qint64 days);

// The sheet of a product's delivery options: title, the scrolling destination line, option cards and
// free-shipping line, and the confirm button. It reads the product only.
class ShippingOptionsPopup : public QWidget
{
    Q_OBJECT

public:
    ShippingOptionsPopup(const api::Product &product, PriceFormatter formatPrice, std::function<void()> onConfirm,
                         QWidget *parent = nullptr);

    // The cards in order: one per service type, else the standard option and, with a threshold and a fee,
    // the free option two days later.
    static QList<ShippingOptionRow> buildShippingOptions(const api::Product &product,
                                                         const PriceFormatter &formatPrice);
    // Whether the free-shipping line follows the service-type cards.
    static bool showsFreeShippingLine(const api::Product &product);
    static QString getLocalizedServiceTypeName(const QString &serviceType);
    static QString getLocalizedServiceTypeDesc(const QString &serviceType);

    QScrollArea *scrollPart() const { return m_scroll; }
    QPushButton *confirmButton() const { return m_confirm; }
    QList<QWidget *> optionCards() const { return m_cards; }
    QWidget *freeShippingLine() const { return m_freeLine; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildShippingDestination();
    QWidget *buildShippingOption(const ShippingOptionRow &option, const PriceFormatter &formatPrice);
    QWidget *buildFreeShippingInfo(const QString &threshold);
    QPushButton *buildOkButton();

    QWidget *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_confirm = nullptr;
    QList<QWidget *> m_cards;
    QWidget *m_freeLine = nullptr;
    std::function<void()> m_onConfirm;
};

} // namespace porlu::features::product
