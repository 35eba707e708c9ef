/*
 * Lets a user settle on one address and position by search, suggestion, map tap, pin drag or
 * current location, and hands the pair to the owner's callback. Handlers change the selection and
 * the loading, searching and error fields, then call refresh(), which copies that state into the
 * widgets. Lookups run as coroutines, one CoroutineScope per kind, and each restarts its scope
 * first so that an older answer of the same kind is dropped. A search result sets position and
 * address together, while a tap, a drag or the current location sets the position first and gets
 * its address from lookUpReverse(). build() has to run before refresh() or any lookup, since they
 * use the child widgets without a null check.
 */
#include "core/widgets/map_address_picker.h"

#include "core/widgets/tile_map_widget.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

Logger &pickerLog()
{
    static Logger &logger = LoggerConfig::getLogger(QStringLiteral("MapAddressPicker"));
    return logger;
}

// Fixed notation with six digits after the point, never an exponent: 25.0 becomes "25.000000".
QString sixDecimals(double value)
{
    return QString::number(value, 'f', 6);
}

// For log lines only. The default centre reads LatLng(latitude:25.017029, longitude:121.502496),
// and an unset position reads null.
QString positionText(const std::optional<GeoPosition> &position)
{
    if (!position)
        return QStringLiteral("null");
    return u"LatLng(latitude:"_qs + sixDecimals(position->latitude) + u", longitude:"_qs
           + sixDecimals(position->longitude) + u")"_qs;
}

// The button shows only an icon, so the accessible name is the text a screen reader has to go by.
QToolButton *iconButton(const QString &icon, const QColor &colour, const QString &toolTip, const QString &accessible,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(core::plainToolTip(toolTip));
    button->setAccessibleName(accessible);
    return button;
}

// Covers the map while a lookup runs: black at 30% with a spinner in the middle.
class LoadingVeil : public QWidget
{
public:
    // As a sibling raised above the map and the pin, the veil gets mouse presses first. Those it
    // ignores go on to the frame, their common parent, so the map cannot be tapped while a lookup
    // runs.
    explicit LoadingVeil(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        auto *spinner = new ProgressSpinner(36, 4, this);
        spinner->setColor(Qt::white);
        layout->addWidget(spinner, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The alpha runs to 255, and 77 / 255 is about 0.30.
        painter.fillRect(rect(), QColor(0, 0, 0, 77));
    }
};

} // namespace

MapCenterPin::MapCenterPin(QWidget *parent)
    : QWidget(parent)
{
    // The 8 extra pixels leave room for the shadow: the disc spans 4 to 44 across and 2 to 42
    // down, and the widest shadow ellipse reaches 46 in a widget 48 wide.
    setFixedSize(kDiameter + 8, kDiameter + 8);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(l10n::catalogue().dragMapPinToSelectAddress());
    setAttribute(Qt::WA_TranslucentBackground);
}

void MapCenterPin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(4, 2, kDiameter, kDiameter);
    // A soft shadow under the disc.
    for (int i = 3; i >= 1; --i) {
        // The passes go from the widest ellipse to the narrowest. For i = 3 the alpha is 54 and
        // the ellipse is 2 pixels wider on each side; for i = 1 the alpha is 18 and the ellipse is
        // the disc's own size, shifted down by 2.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 18 * i));
        painter.drawEllipse(circle.adjusted(-i + 1, -i + 3, i - 1, i + 1));
    }
    painter.setBrush(kitScheme(this).error);
    painter.setPen(QPen(Qt::white, 3));
    // Half of the 3 pixel pen falls outside the path, so an inset of 1.5 keeps the outer edge of
    // the white ring on the circle.
    painter.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
    const QPixmap icon = kitIconPixmap(QStringLiteral("location_on"), Qt::white, 20, devicePixelRatioF());
    // The icon is 20 logical pixels wide, so 10 back from the centre (24, 22) puts its corner at
    // (14, 12).
    painter.drawPixmap(QPointF(circle.center().x() - 10, circle.center().y() - 10), icon);
}

// Starts a drag. Accepting the press keeps it from passing on to the map frame, and other buttons
// take the default path.
void MapCenterPin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_last = event->globalPosition();
    event->accept();
}

void MapCenterPin::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPointF now = event->globalPosition();
    const QPointF delta = now - m_last;
    // Moving the reference point on makes each signal carry the step since the last event, not the
    // distance from the press: x positions 100, 103, 107 give 3 and then 4.
    m_last = now;
    // Each update restarts the picker's wait before a reverse lookup, so a move of zero length
    // must not count as one.
    if (!delta.isNull())
        Q_EMIT dragUpdated(delta);
    event->accept();
}

// A press and release without movement also emits dragEnded, which makes the picker look up the
// address of the selected position again.
void MapCenterPin::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    Q_EMIT dragEnded();
    event->accept();
}

// Two ways to open with a value. A given position is taken over together with its address, without
// any lookup. An address without a position is put in the search field and looked up, and the
// selected address stays unset until that lookup succeeds.
MapAddressPicker::MapAddressPicker(IPositionSource &positions, IForwardGeocoder &forward, IReverseGeocoder &reverse,
                                   Options options, QWidget *parent)
    : QWidget(parent)
    , m_positions(positions)
    , m_forward(forward)
    , m_reverse(reverse)
    , m_options(std::move(options))
{
    m_suggestionTimer = new QTimer(this);
    m_suggestionTimer->setSingleShot(true);
    // The timer carries no argument, so the text comes from m_pendingSuggestion, which holds the
    // latest edit.
    connect(m_suggestionTimer, &QTimer::timeout, this, [this] {
        m_suggestionLookup.launch(lookUpSuggestions(m_pendingSuggestion), u"map address suggestions"_qs);
    });
    m_reverseTimer = new QTimer(this);
    m_reverseTimer->setSingleShot(true);
    // Reads the position when the timer fires, so the lookup uses the end point of all drag steps
    // so far.
    connect(m_reverseTimer, &QTimer::timeout, this, [this] {
        if (m_selectedLocation)
            startReverse(*m_selectedLocation);
    });

    // This has to come before build(), which moves the new map to m_mapCenter.
    if (m_options.initialLocation) {
        m_selectedLocation = m_options.initialLocation;
        m_mapCenter = *m_options.initialLocation;
        m_selectedAddress = m_options.initialAddress;
    }
    build();
    if (!m_options.initialLocation && m_options.initialAddress && !m_options.initialAddress->isEmpty()) {
        // While the flag is set searchEdited() returns at once, so text put in by code does not
        // schedule a suggestion lookup.
        m_settingSearchText = true;
        m_search->setText(*m_options.initialAddress);
        m_settingSearchText = false;
        m_addressLookup.launch(lookUpAddress(*m_options.initialAddress), u"map address lookup"_qs);
    }
    refresh();
}

// The coroutine scopes are members, so they are destroyed before the QWidget base deletes the
// child widgets that the coroutines write to.
MapAddressPicker::~MapAddressPicker() = default;

QLineEdit *MapAddressPicker::searchField() const
{
    return m_search->lineEdit();
}

// Runs once, from the constructor. The widgets are owned through their Qt parents, and the member
// pointers only refer to them. Texts and visibility that depend on state are left to refresh().
void MapAddressPicker::build()
{
    const auto &t = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(QStringLiteral("mapAddressPicker"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    setPalette(palette);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    root->setSpacing(12);

    // Header.
    auto *header = new QHBoxLayout;
    header->addWidget(new IconLabel(QStringLiteral("location_on"), 24, scheme.primary, this));
    m_title = makePlainLabel(m_options.title.value_or(t.selectPickupAddress()),
                             themeTextStyle(this, TextStyle::titleMedium, 700, scheme.onSurface), this);
    m_title->setObjectName(QStringLiteral("mapAddressPickerTitle"));
    header->addWidget(m_title, 1);
    m_close = iconButton(QStringLiteral("close"), scheme.onSurface, t.close(), t.closeAddressPicker(), this);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_options.onCancel)
            m_options.onCancel();
    });
    header->addWidget(m_close);
    root->addLayout(header);

    // Search field with its spinner or current-location button at the end.
    m_searchEnd = new QStackedWidget(this);
    m_searchEnd->setFixedSize(28, 28);
    m_locate = iconButton(QStringLiteral("my_location"), scheme.primary, t.getCurrentLocation(), t.getCurrentLocation(),
                          m_searchEnd);
    connect(m_locate, &QToolButton::clicked, this, &MapAddressPicker::requestCurrentLocation);
    auto *spinnerBox = new QWidget(m_searchEnd);
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new ProgressSpinner(20, 2, spinnerBox);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_searchSpinner = spinner;
    // The order of the two pages matters: refresh() selects index 0 for the location button and
    // index 1 for the spinner.
    m_searchEnd->addWidget(m_locate);
    m_searchEnd->addWidget(spinnerBox);

    AppTextField::Options field;
    field.label = t.searchAddress();
    field.hint = t.addressSearchHint();
    field.prefixIcon = AppTextField::prefixIcon(QStringLiteral("search"), this);
    field.suffixIcon = m_searchEnd;
    field.onChanged = [this](const QString &text) { searchEdited(text); };
    m_search = new AppTextField(field, this);
    connect(m_search->lineEdit(), &QLineEdit::returnPressed, this, &MapAddressPicker::searchSubmitted);
    root->addWidget(m_search);

    m_suggestionList = new QListWidget(this);
    m_suggestionList->setObjectName(QStringLiteral("mapAddressSuggestions"));
    m_suggestionList->setFrameShape(QFrame::Box);
    m_suggestionList->setMaximumHeight(160);
    m_suggestionList->setTextElideMode(Qt::ElideRight);
    m_suggestionList->hide();
    // The row number serves as the index into m_suggestions, because refresh() adds one item per
    // place in the same order, even for a place without an address.
    connect(m_suggestionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { suggestionChosen(m_suggestionList->row(item)); });
    connect(m_suggestionList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { suggestionChosen(m_suggestionList->row(item)); });
    root->addWidget(m_suggestionList);

    // The map with its pin, loading layer and error banner.
    m_mapFrame = new QFrame(this);
    m_mapFrame->setObjectName(QStringLiteral("mapAddressPickerMapFrame"));
    // The selector by object name keeps the border on the frame itself; a bare border rule would
    // also apply to the child widgets.
    m_mapFrame->setStyleSheet(QStringLiteral("#mapAddressPickerMapFrame { border: 1px solid %1; border-radius: 8px; }")
                                  .arg(cssColor(QColor(0xBD, 0xBD, 0xBD))));
    auto *frameLayout = new QVBoxLayout(m_mapFrame);
    // The margin of 1 keeps the map from painting over the border of 1 pixel.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    TileMapWidget::Options mapOptions;
    mapOptions.tileUrlTemplate = m_options.tileUrlTemplate;
    mapOptions.diskCacheDirectory = m_options.tileCacheDirectory;
    m_map = new TileMapWidget(mapOptions, m_mapFrame);
    m_map->setBackgroundColor(kitIsDark(this) ? QColor(0x42, 0x42, 0x42) : QColor(0xEE, 0xEE, 0xEE));
    // Both zoom levels used here, 13 at the start and 15 for a found place, lie inside these
    // limits.
    m_map->setZoomLimits(3, 18);
    m_map->moveTo(m_mapCenter, kStartZoom);
    connect(m_map, &TileMapWidget::tapped, this, &MapAddressPicker::tapped);
    frameLayout->addWidget(m_map);
    m_mapFrame->setMinimumHeight(160);
    // Pin, veil and banner are children of the frame but not part of its layout, which lets them
    // overlap the map. Their geometry therefore has to be set by hand whenever the frame changes
    // size or is shown.
    m_mapFrame->installEventFilter(this);

    m_pin = new MapCenterPin(m_mapFrame);
    connect(m_pin, &MapCenterPin::dragUpdated, this, &MapAddressPicker::pinDragUpdate);
    connect(m_pin, &MapCenterPin::dragEnded, this, &MapAddressPicker::pinDragEnd);

    m_loadingLayer = new LoadingVeil(m_mapFrame);
    m_loadingLayer->hide();

    m_errorBanner = new QFrame(m_mapFrame);
    m_errorBanner->setObjectName(QStringLiteral("mapAddressPickerError"));
    m_errorBanner->setAutoFillBackground(true);
    QPalette bannerPalette = m_errorBanner->palette();
    bannerPalette.setColor(QPalette::Window, scheme.errorContainer);
    m_errorBanner->setPalette(bannerPalette);
    auto *bannerLayout = new QHBoxLayout(m_errorBanner);
    bannerLayout->setContentsMargins(12, 6, 6, 6);
    bannerLayout->addWidget(new IconLabel(QStringLiteral("error"), 20, scheme.onErrorContainer, m_errorBanner));
    m_errorText = makePlainLabel(
        QString(), themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onErrorContainer), m_errorBanner);
    m_errorText->setWordWrap(true);
    bannerLayout->addWidget(m_errorText, 1);
    m_errorClose =
        iconButton(QStringLiteral("close"), scheme.onErrorContainer, t.close(), t.closeErrorMessage(), m_errorBanner);
    connect(m_errorClose, &QToolButton::clicked, this, &MapAddressPicker::clearError);
    bannerLayout->addWidget(m_errorClose);
    m_errorBanner->hide();
    root->addWidget(m_mapFrame, 1);

    // The selected address.
    auto *panelHeader = new QHBoxLayout;
    panelHeader->addWidget(new IconLabel(QStringLiteral("info"), 18, scheme.primary, this));
    panelHeader->addWidget(
        makePlainLabel(t.selectedAddress(), themeTextStyle(this, TextStyle::bodyMedium, 700, scheme.onSurface), this),
        1);
    root->addLayout(panelHeader);
    m_addressText = makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodyMedium), this);
    m_addressText->setObjectName(QStringLiteral("mapAddressPickerSelectedAddress"));
    m_addressText->setWordWrap(true);
    m_addressText->setMargin(10);
    m_addressText->setStyleSheet(QStringLiteral("#mapAddressPickerSelectedAddress { background: %1; border: 1px "
                                                "solid %2; border-radius: 8px; }")
                                     .arg(cssColor(scheme.surfaceContainerLow), cssColor(scheme.outlineVariant)));
    root->addWidget(m_addressText);
    m_coordinates = makePlainLabel(
        QString(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
    root->addWidget(m_coordinates);

    // Cancel and Confirm, of equal width.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = makeOutlinedButton(t.cancel(), this);
    m_cancel->setAccessibleName(t.cancelAddressSelection());
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_options.onCancel)
            m_options.onCancel();
    });
    m_confirm = makeFilledButton(t.confirmSelection(), this);
    m_confirm->setAccessibleName(t.confirmAddressSelection());
    connect(m_confirm, &QPushButton::clicked, this, &MapAddressPicker::confirm);
    // Return in the search field looks the address up; in a dialog it would press one of these as well.
    m_cancel->setAutoDefault(false);
    m_confirm->setAutoDefault(false);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    root->addLayout(buttons);
}

// Only reacts to the frame's events and does not consume them, so the frame still handles its own
// resize and show.
bool MapAddressPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mapFrame && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layoutMapOverlay();
    return QWidget::eventFilter(watched, event);
}

// Centres the pin widget on the map, stretches the veil over all of it and puts the banner along
// its top edge. For a map at (1, 1) of 400 by 300 the centre is (200, 150), and the pin of 48 goes
// to (176, 126).
void MapAddressPicker::layoutMapOverlay()
{
    const QRect area = m_map->geometry();
    m_pin->move(area.center() - QPoint(m_pin->width() / 2, m_pin->height() / 2));
    m_loadingLayer->setGeometry(area);
    m_errorBanner->setGeometry(area.left(), area.top(), area.width(), m_errorBanner->sizeHint().height());
    // The last one raised ends on top: the veil covers the pin, and the banner stays above the
    // veil so that its close button can be clicked during a lookup.
    m_pin->raise();
    m_loadingLayer->raise();
    m_errorBanner->raise();
}

// Every change of state has to be followed by this call to become visible. It leaves the search
// text and the map's view alone, and it emits stateChanged on each call, whether or not anything
// differs.
void MapAddressPicker::refresh()
{
    const auto &t = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    m_searchEnd->setCurrentIndex(m_searching ? 1 : 0);
    m_loadingLayer->setVisible(m_loading);
    m_errorBanner->setVisible(m_error.has_value());
    m_errorText->setText(m_error.value_or(QString()));
    // The banner's height comes from its size hint, which changes with the message, so a new error
    // needs a new layout even if the frame kept its size.
    if (m_error)
        layoutMapOverlay();
    // Only an unset address brings up the prompt. An address that is set but empty counts as
    // chosen, here as in confirm().
    if (m_selectedAddress) {
        m_addressText->setText(*m_selectedAddress);
        applyTextStyle(m_addressText, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurface));
    } else {
        m_addressText->setText(t.tapMapToSelectAddress());
        applyTextStyle(m_addressText,
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    }
    m_coordinates->setVisible(m_selectedLocation.has_value());
    if (m_selectedLocation)
        m_coordinates->setText(
            t.latitudeLongitude(sixDecimals(m_selectedLocation->latitude), sixDecimals(m_selectedLocation->longitude)));
    // The list is rebuilt on each refresh, so item pointers and the current row do not survive
    // one.
    m_suggestionList->clear();
    for (const GeocodedPlace &place : std::as_const(m_suggestions))
        m_suggestionList->addItem(place.address.value_or(QString()));
    // Both conditions are needed: the flag can be off while places from an earlier search are
    // still held.
    m_suggestionList->setVisible(m_suggestionsVisible && !m_suggestions.isEmpty());
    Q_EMIT stateChanged();
}

// Takes away the message only; the selected position and address stay as they are.
void MapAddressPicker::clearError()
{
    m_error.reset();
    refresh();
}

// Waits for a pause in typing before it asks for suggestions. With the default delay of 400 ms,
// "ab" followed by "abc" 100 ms later gives a single lookup, for "abc", 400 ms after the last
// edit. Suggestions already on show stay up meanwhile.
void MapAddressPicker::searchEdited(const QString &text)
{
    if (m_settingSearchText)
        return;
    if (text.isEmpty()) {
        m_suggestionTimer->stop();
        // Stopping the timer is not enough: a lookup already sent would set m_suggestionsVisible
        // again when its answer arrives.
        m_suggestionLookup.restart();
        m_suggestionsVisible = false;
        refresh();
        return;
    }
    // Empty text has returned above, so this is the case of exactly one UTF-16 unit, which is too
    // short to look up. Places from earlier text are dropped as well.
    if (text.size() <= 1) {
        m_suggestionTimer->stop();
        m_suggestionLookup.restart();
        m_suggestions.clear();
        m_suggestionsVisible = false;
        refresh();
        return;
    }
    m_pendingSuggestion = text;
    // Starting a running timer begins its wait anew, which is what merges quick edits.
    m_suggestionTimer->start(m_options.restDelay);
}

// Takes the text as the address to find instead of asking for suggestions. Pending and running
// suggestion lookups end first, so that the list cannot open again over the result.
void MapAddressPicker::searchSubmitted()
{
    const QString text = m_search->text();
    if (text.isEmpty())
        return;
    m_suggestionTimer->stop();
    m_suggestionLookup.restart();
    m_suggestionsVisible = false;
    refresh();
    m_addressLookup.launch(lookUpAddress(text), u"map address lookup"_qs);
}

void MapAddressPicker::suggestionChosen(int row)
{
    // Rows outside the current suggestions are ignored.
    if (row < 0 || row >= m_suggestions.size())
        return;
    // A copy, so the place does not depend on m_suggestions staying unchanged during the steps
    // below.
    const GeocodedPlace place = m_suggestions.at(row);
    m_suggestionTimer->stop();
    m_suggestionLookup.restart();
    // A chosen suggestion ends any address lookup still under way, as one that found this place.
    m_addressLookup.restart();
    // The lookup ended above no longer gets to clear this flag itself, and the spinner would keep
    // turning.
    m_searching = false;
    m_suggestionsVisible = false;
    m_settingSearchText = true;
    m_search->setText(place.address.value_or(QString()));
    m_settingSearchText = false;
    applyPlace(place);
}

// Shared end of an address search and a chosen suggestion. Position and map change only if the
// place has both coordinates. The address is taken over in either case, and a place without one
// brings back the prompt and makes confirm() refuse.
void MapAddressPicker::applyPlace(const GeocodedPlace &place)
{
    if (place.latitude && place.longitude) {
        const GeoPosition position{*place.latitude, *place.longitude};
        m_selectedLocation = position;
        m_mapCenter = position;
        m_map->moveTo(position, kFoundZoom);
    }
    m_selectedAddress = place.address;
    m_error.reset();
    refresh();
}

// Selects the point at once, while the earlier address stays on show until the reverse lookup
// answers. The map is not moved.
void MapAddressPicker::tapped(const GeoPosition &position)
{
    m_selectedLocation = position;
    m_error.reset();
    refresh();
    // A wait left from a drag would otherwise fire later and look up the same position a second
    // time.
    m_reverseTimer->stop();
    startReverse(position);
}

void MapAddressPicker::pinDragUpdate(QPointF delta)
{
    if (!m_selectedLocation)
        return;
    // Screen y grows downwards and latitude grows northwards, hence the minus. Dragging 10 pixels
    // right and 20 down from 25.017029, 121.502496 gives 25.015029, 121.503496. The factor is the
    // same at every zoom level.
    m_selectedLocation = GeoPosition{m_selectedLocation->latitude - delta.y() * kPinDegreesPerPixel,
                                     m_selectedLocation->longitude + delta.x() * kPinDegreesPerPixel};
    refresh();
    m_reverseTimer->start(m_options.restDelay);
}

void MapAddressPicker::pinDragEnd()
{
    if (!m_selectedLocation)
        return;
    // Release does not wait for the pause; without the stop the timer would repeat this lookup.
    m_reverseTimer->stop();
    startReverse(*m_selectedLocation);
}

// QCoro tasks run at once up to their first suspension, so the loading layer is already up when
// this returns.
void MapAddressPicker::startReverse(GeoPosition position)
{
    m_reverseLookup.launch(lookUpReverse(position), u"map reverse lookup"_qs);
}

void MapAddressPicker::requestCurrentLocation()
{
    m_locateLookup.launch(locate(), u"map current location"_qs);
}

// Confirm stays clickable without a full selection: if the position or the address is unset, the
// user gets a toast and the callback is not run.
void MapAddressPicker::confirm()
{
    pickerLog().info(QStringLiteral("確認選擇按鈕被點擊"));
    pickerLog().info(u"按鈕狀態檢查: selectedLocation="_qs + positionText(m_selectedLocation) + u", selectedAddress="_qs
                     + m_selectedAddress.value_or(u"null"_qs));
    if (!m_selectedLocation || !m_selectedAddress) {
        pickerLog().warning(QStringLiteral("按鈕被禁用：缺少必要資訊"));
        AppToast::warning(this, l10n::catalogue().selectLocationOnMapFirst());
        return;
    }
    pickerLog().info(QStringLiteral("確認選擇被點擊"));
    pickerLog().info(u"_selectedLatLng: "_qs + positionText(m_selectedLocation));
    pickerLog().info(u"_selectedAddress: "_qs + *m_selectedAddress);
    pickerLog().info(u"onAddressSelected 回調: "_qs
                     + (m_options.onAddressSelected ? u"Closure"_qs : QStringLiteral("null")));
    pickerLog().info(QStringLiteral("調用 onAddressSelected 回調"));
    // The callback takes references. Copies keep its arguments steady even if it changes the
    // picker's selection.
    const QString address = *m_selectedAddress;
    const GeoPosition position = *m_selectedLocation;
    if (m_options.onAddressSelected)
        m_options.onAddressSelected(address, position);
    pickerLog().info(QStringLiteral("回調調用完成"));
}

// Finds the position of a typed or initial address and applies the first match. The text is a
// parameter by value because the coroutine outlives the caller's string. On failure the earlier
// selection stays and only the banner changes.
QCoro::Task<void> MapAddressPicker::lookUpAddress(QString text)
{
    m_addressLookup.restart();
    m_searching = true;
    m_error.reset();
    refresh();
    IForwardGeocoder &forward = m_forward;
    Outcome<QList<GeocodedPlace>> places = co_await m_addressLookup.guard(attempt(forward.forwardGeocode(text)));
    // A failed request and an empty answer look the same to the user; only the log tells them
    // apart.
    if (!places || places->isEmpty()) {
        m_error = l10n::catalogue().mapAddressNotFound();
        m_searching = false;
        refresh();
        pickerLog().warning(u"地理編碼失敗: "_qs + (places ? u"no place found"_qs : places.describeForLog()));
        co_return;
    }
    // Cleared before applyPlace(), whose refresh() then also takes the spinner away.
    m_searching = false;
    applyPlace(places->first());
}

QCoro::Task<void> MapAddressPicker::lookUpSuggestions(QString text)
{
    m_suggestionLookup.restart();
    IForwardGeocoder &forward = m_forward;
    Outcome<QList<GeocodedPlace>> places = co_await m_suggestionLookup.guard(attempt(forward.forwardGeocode(text)));
    // Suggestions are an extra while typing, so a failure goes to the log without a banner, and
    // the earlier suggestions stay.
    if (!places || places->isEmpty()) {
        pickerLog().warning(u"搜尋建議失敗: "_qs + (places ? u"no place found"_qs : places.describeForLog()));
        co_return;
    }
    m_suggestions = *places;
    m_suggestionsVisible = true;
    refresh();
}

// Finds the address for a position that is already selected, with the loading layer up until the
// answer is in.
QCoro::Task<void> MapAddressPicker::lookUpReverse(GeoPosition position)
{
    m_reverseLookup.restart();
    m_loading = true;
    refresh();
    IReverseGeocoder &reverse = m_reverse;
    Outcome<std::optional<GeocodedPlace>> place =
        co_await m_reverseLookup.guard(attempt(reverse.reverseGeocode(position.latitude, position.longitude)));
    const auto &t = l10n::catalogue();
    // The order of the tests matters, as each one guards the next access: the request failed, it
    // found no place, or the place has no address.
    if (!place || !*place || !(*place)->address) {
        m_error = t.mapAddressFetchFailed();
        m_loading = false;
        // The position stays chosen with the address that was there (the one the picker opened with, if
        // none was chosen since), never the failure's words.
        if (!m_selectedAddress)
            m_selectedAddress = m_options.initialAddress.value_or(QString());
        refresh();
        pickerLog().warning(u"反向地理編碼失敗: "_qs + (place ? u"no place found"_qs : place.describeForLog()));
        co_return;
    }
    // Only the address is taken from the answer. Its coordinates are ignored, so the selection
    // stays on the exact point the user chose.
    m_selectedAddress = (*place)->address;
    m_loading = false;
    m_error.reset();
    refresh();
}

// Goes through permission, position and address in turn, and each failure ends with its own
// message, the loading flag cleared and a refresh.
QCoro::Task<void> MapAddressPicker::locate()
{
    m_locateLookup.restart();
    m_loading = true;
    m_error.reset();
    refresh();
    IPositionSource *source = &m_positions;
    const auto &t = l10n::catalogue();

    LocationPermission permission = source->checkPermission();
    // Only a plain denial leads to a request. DeniedForever skips it and falls through to its own
    // message below.
    if (permission == LocationPermission::Denied) {
        Outcome<LocationPermission> asked = co_await m_locateLookup.guard(attempt(source->requestPermission()));
        if (!asked) {
            m_error = t.mapCurrentLocationFailed();
            m_loading = false;
            refresh();
            pickerLog().warning(u"獲取當前位置失敗: "_qs + asked.describeForLog());
            co_return;
        }
        permission = *asked;
    }
    if (permission != LocationPermission::Granted) {
        m_error = permission == LocationPermission::DeniedForever ? t.mapLocationPermissionDeniedForever()
                                                                  : t.mapLocationPermissionDenied();
        m_loading = false;
        refresh();
        co_return;
    }

    const std::chrono::milliseconds limit = m_options.positionTimeLimit;
    const std::optional<GeoPosition> position =
        co_await m_locateLookup.guard(LocationService::requestWithinLimit(source, limit));
    // No position arrived within the limit, which is 30000 ms unless the options say otherwise.
    if (!position) {
        m_error = t.mapCurrentLocationFailed();
        m_loading = false;
        refresh();
        pickerLog().warning(u"獲取當前位置失敗: "_qs + u"no position within "_qs + QString::number(limit.count())
                            + u" ms"_qs);
        co_return;
    }
    m_selectedLocation = *position;
    m_mapCenter = *position;
    m_loading = false;
    refresh();
    m_map->moveTo(*position, kFoundZoom);
    m_reverseTimer->stop();
    // Raises the loading flag again, so the layer stays in use until the address is known as well.
    startReverse(*position);
    pickerLog().info(u"獲取當前位置成功: "_qs + positionText(position));
}

} // namespace porlu::core
