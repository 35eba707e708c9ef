#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace porlu::core {
class AppTextField;
class IForwardGeocoder;
class IPositionSource;
class IReverseGeocoder;
class SimpleMapAddressPicker;
} // namespace porlu::core

namespace porlu::features::seller {

class ProductFormExpansionCard;
class ProductFormSwitchRow;
class TextController;

// What the map address field of the pickup place uses.
struct PlatformDeliveryMapServices {
    core::IPositionSource &positions;
    core::IForwardGeocoder &forwardGeocoder;
    core::IReverseGeocoder &reverseGeocoder;
    QString tileUrlTemplate;
    QString tileCacheDirectory; // empty: the map's own place
};

// The texts of the pickup place and times, owned by the form.
struct PlatformDeliveryTexts {
    TextController &pickupAddress;
    TextController &pickupLongitude;
    TextController &pickupLatitude;
    TextController &pickupTimeStart;
    TextController &pickupTimeEnd;
};

// Whether the marketplace's riders collect the parcel, and while they do, where (the map address field) and
// between which times. Opened at first exactly when platform delivery is on.
class PlatformDeliverySection : public QWidget
{
    Q_OBJECT

public:
    PlatformDeliverySection(bool platformDeliveryEnabled, PlatformDeliveryTexts texts, PlatformDeliveryMapServices map,
                            std::function<void(bool)> onPlatformDeliveryChanged, QWidget *parent = nullptr);

    void setPlatformDeliveryEnabled(bool enabled);

    ProductFormExpansionCard *card() const { return m_card; }
    ProductFormSwitchRow *platformSwitch() const { return m_switch; }
    QWidget *pickupFields() const { return m_pickup; }
    core::SimpleMapAddressPicker *addressPicker() const { return m_picker; }
    core::AppTextField *startTimeField() const { return m_start; }
    core::AppTextField *endTimeField() const { return m_end; }

private:
    bool m_enabled;
    ProductFormExpansionCard *m_card = nullptr;
    ProductFormSwitchRow *m_switch = nullptr;
    QWidget *m_pickup = nullptr;
    core::SimpleMapAddressPicker *m_picker = nullptr;
    core::AppTextField *m_start = nullptr;
    core::AppTextField *m_end = nullptr;
    // The texts the map field edits, kept in step with the form's.
    QLineEdit *m_addressText = nullptr;
    QLineEdit *m_longitudeText = nullptr;
    QLineEdit *m_latitudeText = nullptr;
};

} // namespace porlu::features::seller
