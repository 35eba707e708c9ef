#pragma once

#include "porlu/api/wire_values.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace porlu::core {
class AppTextField;
class IconLabel;
class MoneyInputValidator;
} // namespace porlu::core

namespace porlu::features::seller {

class ProductFormExpansionCard;
class TextController;

// Which delivery services the product offers, each with its fee in USDT, and the free-shipping threshold. A
// service's fee field is editable only while the service is on; it starts empty and shows the stored fee as its
// hint, and an edit that reads as no number keeps the fee.
class ShippingSection : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(bool expanded)> onExpansionChanged;
        std::function<void(const QString &serviceKey, bool enabled)> onServiceToggled;
        std::function<void(const QString &serviceKey, double fee)> onFeeChanged;
    };

    ShippingSection(const api::OrderedMap<bool> &enabledServices, const api::OrderedMap<double> &serviceFees,
                    bool initiallyExpanded, TextController &freeShippingThreshold, Callbacks callbacks,
                    QWidget *parent = nullptr);

    // Rows follow the map's keys in its order; an empty map shows the five services, all off.
    void setServices(const api::OrderedMap<bool> &enabledServices, const api::OrderedMap<double> &serviceFees);
    void setExpanded(bool expanded);
    // The decimals of the product's currency, which the free-shipping threshold is typed in.
    void setThresholdDecimals(int decimals);

    ProductFormExpansionCard *card() const { return m_card; }
    QCheckBox *serviceSwitch(const QString &serviceKey) const;
    QLineEdit *feeField(const QString &serviceKey) const;
    QLabel *serviceName(const QString &serviceKey) const;
    core::AppTextField *thresholdField() const { return m_threshold; }

private:
    struct ServiceRow {
        QWidget *row = nullptr;
        QCheckBox *toggle = nullptr;
        core::IconLabel *icon = nullptr;
        QLabel *name = nullptr;
        QLineEdit *fee = nullptr; // none for platform delivery
    };
    ServiceRow makeRow(const QString &serviceKey);

    Callbacks m_callbacks;
    ProductFormExpansionCard *m_card = nullptr;
    QWidget *m_table = nullptr;
    core::AppTextField *m_threshold = nullptr;
    core::MoneyInputValidator *m_thresholdInput = nullptr;
    QHash<QString, ServiceRow> m_rows;
    QStringList m_order;
    api::OrderedMap<bool> m_enabled;
    api::OrderedMap<double> m_fees;
};

} // namespace porlu::features::seller
