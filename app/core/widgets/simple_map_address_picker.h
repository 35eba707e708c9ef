#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/geocoder.h"
#include "core/services/location_service.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace porlu::core {

class AppTextField;

class MapAddressPicker;

// The compact address field of the forms: the address with buttons for the current position, choosing on
// the map and clearing, and a line with the coordinates. The owner holds the three texts (address, longitude,
// latitude) as line edits; the field writes them and the owner reads them when it saves.
class SimpleMapAddressPicker : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(const QString &address, double latitude, double longitude)>;

    struct Options {
        bool enabled = true;
        QString label;
        std::optional<QString> hint;
        // Told only after a confirmation on the map.
        Changed onChanged;
        std::function<std::optional<QString>(const QString &)> validator;
        QString tileUrlTemplate;
        QString tileCacheDirectory;
        std::chrono::milliseconds positionTimeLimit = std::chrono::seconds(10);
        // The map's title; none: the pickup address's.
        std::optional<QString> mapTitle;
    };

    // The texts, the source and the geocoders outlive the field.
    SimpleMapAddressPicker(QLineEdit &address, QLineEdit &longitude, QLineEdit &latitude, IPositionSource &positions,
                           IForwardGeocoder &forward, IReverseGeocoder &reverse, Options options,
                           QWidget *parent = nullptr);
    ~SimpleMapAddressPicker() override;

    // The shortest text that reads back as the same number, with ".0" for a whole number.
    static QString decimalText(double value);

    AppTextField *field() const { return m_field; }
    QToolButton *currentLocationButton() const { return m_locate; }
    QToolButton *chooseOnMapButton() const { return m_chooseOnMap; }
    QToolButton *clearButton() const { return m_clear; }
    QLabel *coordinatesLabel() const { return m_coordinates; }
    // The full-window layer with the map picker while it is open.
    QDialog *mapLayer() const { return m_mapLayer; }
    MapAddressPicker *mapPicker() const { return m_mapPicker; }

    void chooseOnMap();
    void clear();
    void requestCurrentLocation();

private:
    void refreshCoordinates();
    void closeMap();
    QCoro::Task<void> locate();

    QLineEdit &m_address;
    QLineEdit &m_longitude;
    QLineEdit &m_latitude;
    IPositionSource &m_positions;
    IForwardGeocoder &m_forward;
    IReverseGeocoder &m_reverse;
    Options m_options;
    bool m_syncing = false;

    AppTextField *m_field = nullptr;
    QToolButton *m_locate = nullptr;
    QToolButton *m_chooseOnMap = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_coordinatesBox = nullptr;
    QLabel *m_coordinates = nullptr;
    QPointer<QDialog> m_mapLayer;
    MapAddressPicker *m_mapPicker = nullptr;
    // The location's waits end with the field.
    CoroutineScope m_actions;
};

} // namespace porlu::core
