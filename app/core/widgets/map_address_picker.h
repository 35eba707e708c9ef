#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/geocoder.h"
#include "core/services/location_service.h"

#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTimer;
class QToolButton;
class QPushButton;

namespace porlu::core {

class AppTextField;

class TileMapWidget;

// The fixed centre pin of the picker's map: dragging it reports offsets and never moves it.
class MapCenterPin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDiameter = 40;
    explicit MapCenterPin(QWidget *parent = nullptr);

Q_SIGNALS:
    void dragUpdated(QPointF delta);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    QPointF m_last;
};

// The screen on which a user chooses a place on a map: a header, an address search with suggestions and a
// current-location button, a tile map with a fixed centre pin, the selected address with its coordinates,
// and Cancel and Confirm. It hands the choice to its owner and never closes itself.
class MapAddressPicker : public QWidget
{
    Q_OBJECT

public:
    using AddressSelected = std::function<void(const QString &address, const GeoPosition &position)>;

    static constexpr GeoPosition kDefaultCenter{25.017029, 121.502496};
    static constexpr double kStartZoom = 13;
    static constexpr double kFoundZoom = 15;
    static constexpr double kPinDegreesPerPixel = 0.0001;

    struct Options {
        // The header's title; none: the pickup address's.
        std::optional<QString> title;
        std::optional<QString> initialAddress;
        std::optional<GeoPosition> initialLocation;
        AddressSelected onAddressSelected;
        std::function<void()> onCancel;
        QString tileUrlTemplate;
        // Empty: the tile map's own place under the cache location.
        QString tileCacheDirectory;
        // A source that never answers would otherwise keep the loading layer up for good.
        std::chrono::milliseconds positionTimeLimit = std::chrono::seconds(30);
        // Suggestions and the reverse lookups of a pin drag wait until input rests this long.
        std::chrono::milliseconds restDelay = std::chrono::milliseconds(400);
    };

    // The source and the geocoders outlive the picker.
    MapAddressPicker(IPositionSource &positions, IForwardGeocoder &forward, IReverseGeocoder &reverse, Options options,
                     QWidget *parent = nullptr);
    ~MapAddressPicker() override;

    std::optional<GeoPosition> selectedLocation() const { return m_selectedLocation; }
    std::optional<QString> selectedAddress() const { return m_selectedAddress; }
    bool isLoading() const { return m_loading; }
    bool isSearching() const { return m_searching; }
    std::optional<QString> error() const { return m_error; }
    QList<GeocodedPlace> suggestions() const { return m_suggestions; }
    bool suggestionsVisible() const { return m_suggestionsVisible; }

    QLabel *titleLabel() const { return m_title; }
    TileMapWidget *map() const { return m_map; }
    QLineEdit *searchField() const;
    MapCenterPin *pin() const { return m_pin; }
    QWidget *loadingLayer() const { return m_loadingLayer; }
    QWidget *errorBanner() const { return m_errorBanner; }
    QLabel *errorLabel() const { return m_errorText; }
    QToolButton *errorCloseButton() const { return m_errorClose; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *currentLocationButton() const { return m_locate; }
    QWidget *searchSpinner() const { return m_searchSpinner; }
    QListWidget *suggestionList() const { return m_suggestionList; }
    QLabel *addressLabel() const { return m_addressText; }
    QLabel *coordinatesLabel() const { return m_coordinates; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    // The pin's drag: one update moves the selected location by the offset in logical pixels.
    void pinDragUpdate(QPointF delta);
    void pinDragEnd();
    void requestCurrentLocation();
    void confirm();

Q_SIGNALS:
    void stateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void refresh();
    void layoutMapOverlay();
    void searchEdited(const QString &text);
    void searchSubmitted();
    void suggestionChosen(int row);
    void tapped(const GeoPosition &position);
    void applyPlace(const GeocodedPlace &place);
    void clearError();
    void startReverse(GeoPosition position);

    QCoro::Task<void> lookUpAddress(QString text);
    QCoro::Task<void> lookUpSuggestions(QString text);
    QCoro::Task<void> lookUpReverse(GeoPosition position);
    QCoro::Task<void> locate();

    IPositionSource &m_positions;
    IForwardGeocoder &m_forward;
    IReverseGeocoder &m_reverse;
    Options m_options;

    std::optional<GeoPosition> m_selectedLocation;
    std::optional<QString> m_selectedAddress;
    GeoPosition m_mapCenter = kDefaultCenter;
    bool m_loading = false;
    bool m_searching = false;
    std::optional<QString> m_error;
    QList<GeocodedPlace> m_suggestions;
    bool m_suggestionsVisible = false;
    bool m_settingSearchText = false;

    // Only the newest answer of each kind applies.
    CoroutineScope m_addressLookup;
    CoroutineScope m_suggestionLookup;
    CoroutineScope m_reverseLookup;
    CoroutineScope m_locateLookup;
    QTimer *m_suggestionTimer = nullptr;
    QTimer *m_reverseTimer = nullptr;
    QString m_pendingSuggestion;

    AppTextField *m_search = nullptr;
    QStackedWidget *m_searchEnd = nullptr;
    QWidget *m_searchSpinner = nullptr;
    QToolButton *m_locate = nullptr;
    QListWidget *m_suggestionList = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_mapFrame = nullptr;
    QLabel *m_title = nullptr;
    TileMapWidget *m_map = nullptr;
    MapCenterPin *m_pin = nullptr;
    QWidget *m_loadingLayer = nullptr;
    QWidget *m_errorBanner = nullptr;
    QLabel *m_errorText = nullptr;
    QToolButton *m_errorClose = nullptr;
    QLabel *m_addressText = nullptr;
    QLabel *m_coordinates = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

} // namespace porlu::core
