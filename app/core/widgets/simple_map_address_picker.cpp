/*
 * Shows an address field with buttons to locate, open a map and clear, on top of three line edits
 * that belong to the page. Those edits are the store: typing, locating, the map and clearing write
 * to them, and their textChanged signals bring the visible field and the coordinates line up to
 * date. The map runs in a modal layer over the window and reports back through callbacks, while
 * locating is a coroutine started through m_actions. The edits and the position and geocoding
 * services are held by reference, so they must outlive this widget.
 */
#include "core/widgets/simple_map_address_picker.h"

#include "core/widgets/map_address_picker.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::core {

namespace {

Logger &fieldLog()
{
    static Logger &logger = LoggerConfig::getLogger(QStringLiteral("SimpleMapAddressPicker"));
    return logger;
}

QString permissionText(LocationPermission permission)
{
    // The switch has no default, so a compiler can warn when a permission is added; the return
    // below it covers a value outside the enum. The texts go to the log alone, where Granted reads
    // as whileInUse.
    switch (permission) {
    case LocationPermission::Granted: return QStringLiteral("LocationPermission.whileInUse");
    case LocationPermission::Denied: return QStringLiteral("LocationPermission.denied");
    case LocationPermission::DeniedForever: return QStringLiteral("LocationPermission.deniedForever");
    }
    return QStringLiteral("LocationPermission.unableToDetermine");
}

std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QToolButton *fieldButton(const QString &icon, const QString &text, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button shows an icon alone, so its meaning is given in the tooltip and to assistive
    // tools.
    button->setToolTip(core::plainToolTip(text));
    button->setAccessibleName(text);
    return button;
}

// The layer the map opens on: the window it covers, dimmed. A window of its own has nothing behind it to show
// through a see-through fill (without a compositor it turned the whole window black), so it draws what the
// window showed as it opened.
class MapLayer : public QDialog
{
public:
    explicit MapLayer(QWidget *host)
        : QDialog(host, Qt::FramelessWindowHint | Qt::Dialog)
        , m_behind(host->grab())
    {
        // Promises Qt that paintEvent() fills every pixel, so no background is drawn first. The
        // first fill there keeps that promise even where the snapshot is transparent.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.drawPixmap(rect(), m_behind);
        // An alpha of 110 out of 255 darkens the snapshot by about 43 percent.
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
    }

private:
    QPixmap m_behind;
};

} // namespace

// The edits come longitude first, while GeoPosition and the onChanged callback take latitude
// first; mixing up the two orders compiles without an error.
SimpleMapAddressPicker::SimpleMapAddressPicker(QLineEdit &address, QLineEdit &longitude, QLineEdit &latitude,
                                               IPositionSource &positions, IForwardGeocoder &forward,
                                               IReverseGeocoder &reverse, Options options, QWidget *parent)
    : QWidget(parent)
    , m_address(address)
    , m_longitude(longitude)
    , m_latitude(latitude)
    , m_positions(positions)
    , m_forward(forward)
    , m_reverse(reverse)
    , m_options(std::move(options))
{
    const auto &t = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(8);

    auto *buttons = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    m_locate = fieldButton(QStringLiteral("my_location"), t.refreshCurrentLocation(), scheme.primary, buttons);
    m_chooseOnMap = fieldButton(QStringLiteral("map"), t.chooseOnMap(), scheme.primary, buttons);
    m_clear = fieldButton(QStringLiteral("clear"), t.clearAddress(), scheme.onSurfaceVariant, buttons);
    buttonRow->addWidget(m_locate);
    buttonRow->addWidget(m_chooseOnMap);
    buttonRow->addWidget(m_clear);
    connect(m_locate, &QToolButton::clicked, this, &SimpleMapAddressPicker::requestCurrentLocation);
    connect(m_chooseOnMap, &QToolButton::clicked, this, &SimpleMapAddressPicker::chooseOnMap);
    connect(m_clear, &QToolButton::clicked, this, &SimpleMapAddressPicker::clear);

    AppTextField::Options field;
    field.label = m_options.label;
    field.hint = m_options.hint;
    field.suffixIcon = buttons;
    field.validator = m_options.validator;
    field.onChanged = [this](const QString &text) {
        if (m_syncing)
            return;
        // setText() emits textChanged at once, while the flag is still set, so the handler further
        // down returns and does not write back into the field being typed in.
        m_syncing = true;
        m_address.setText(text);
        m_syncing = false;
    };
    m_field = new AppTextField(field, this);
    m_field->setText(m_address.text());
    m_field->setEnabled(m_options.enabled);
    for (QToolButton *button : {m_locate, m_chooseOnMap, m_clear})
        button->setEnabled(m_options.enabled);
    root->addWidget(m_field);
    // Carries changes made outside the field, by the page, locate(), the map or clear(), into the
    // visible field. The equality test avoids setting a text it already shows.
    connect(&m_address, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing || m_field->text() == text)
            return;
        m_syncing = true;
        m_field->setText(text);
        m_syncing = false;
    });

    m_coordinatesBox = new QFrame(this);
    m_coordinatesBox->setObjectName(QStringLiteral("mapAddressCoordinates"));
    // The selector names this one frame, so the background and radius do not spread to the label
    // inside it.
    m_coordinatesBox->setStyleSheet(QStringLiteral("#mapAddressCoordinates { background: %1; border-radius: 6px; }")
                                        .arg(cssColor(scheme.surfaceContainerHigh)));
    auto *boxLayout = new QHBoxLayout(m_coordinatesBox);
    boxLayout->setContentsMargins(10, 6, 10, 6);
    m_coordinates = makePlainLabel(
        QString(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), m_coordinatesBox);
    boxLayout->addWidget(m_coordinates, 1);
    root->addWidget(m_coordinatesBox);
    connect(&m_longitude, &QLineEdit::textChanged, this, &SimpleMapAddressPicker::refreshCoordinates);
    connect(&m_latitude, &QLineEdit::textChanged, this, &SimpleMapAddressPicker::refreshCoordinates);
    // The signals report changes alone, so the texts the edits already hold need this first call.
    refreshCoordinates();
}

SimpleMapAddressPicker::~SimpleMapAddressPicker()
{
    // The layer is a child of the window, not of this widget, and would otherwise stay open after
    // it. Deleting it here also ends the map picker inside, which was given references to the same
    // services.
    if (m_mapLayer)
        delete m_mapLayer.data();
}

QString SimpleMapAddressPicker::decimalText(double value)
{
    // The shortest form that reads back as the same double. A whole number gets ".0", so 121
    // becomes "121.0" while 121.5 stays; 0.00001 is written "1e-05" and is left alone because of
    // its exponent.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_qs;
    return text;
}

void SimpleMapAddressPicker::refreshCoordinates()
{
    // One filled text is enough to show the box. The empty one fails the conversion below and
    // appears as empty, as does a text that is no number in its own wording.
    const bool shown = !m_longitude.text().isEmpty() || !m_latitude.text().isEmpty();
    m_coordinatesBox->setVisible(shown);
    // Six decimals, as the map picker shows a position; the texts themselves keep every digit for the save.
    const auto sixDecimals = [](const QString &text) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && std::isfinite(value) ? QString::number(value, 'f', 6) : text;
    };
    m_coordinates->setText(
        l10n::catalogue().latitudeLongitude(sixDecimals(m_latitude.text()), sixDecimals(m_longitude.text())));
}

void SimpleMapAddressPicker::clear()
{
    if (!m_options.enabled)
        return;
    // The signals of the edits empty the visible field and hide the box once both coordinates are
    // gone. The onChanged callback is not called.
    m_address.clear();
    m_longitude.clear();
    m_latitude.clear();
}

void SimpleMapAddressPicker::chooseOnMap()
{
    // An open layer blocks a second one.
    if (!m_options.enabled || m_mapLayer)
        return;
    MapAddressPicker::Options options;
    const auto latitude = m_latitude.text().isEmpty() ? std::nullopt : readNumber(m_latitude.text());
    const auto longitude = m_longitude.text().isEmpty() ? std::nullopt : readNumber(m_longitude.text());
    // A start position needs both numbers; with "25.03" and an empty longitude the map opens
    // without one.
    if (latitude && longitude)
        options.initialLocation = GeoPosition{*latitude, *longitude};
    if (!m_address.text().isEmpty())
        options.initialAddress = m_address.text();
    options.tileUrlTemplate = m_options.tileUrlTemplate;
    options.tileCacheDirectory = m_options.tileCacheDirectory;
    options.title = m_options.mapTitle;
    const QPointer<SimpleMapAddressPicker> self(this);
    options.onAddressSelected = [self](const QString &address, const GeoPosition &position) {
        if (!self)
            return;
        // A position whose address was not found keeps the address already written.
        if (!address.isEmpty())
            self->m_address.setText(address);
        // The address is already settled at this point, so onChanged receives the text that stands
        // in the edit, even when the map found none. The numbers are passed as doubles, not read
        // back from the texts.
        self->m_longitude.setText(decimalText(position.longitude));
        self->m_latitude.setText(decimalText(position.latitude));
        if (self->m_options.onChanged)
            self->m_options.onChanged(self->m_address.text(), position.latitude, position.longitude);
        self->closeMap();
    };
    options.onCancel = [self] {
        if (self)
            self->closeMap();
    };

    // The map as a page of its own: a frameless layer over the whole window, the picker's box in the middle.
    QWidget *host = window();
    auto *layer = new MapLayer(host);
    layer->setObjectName(QStringLiteral("mapAddressPickerLayer"));
    layer->setWindowTitle(m_options.mapTitle.value_or(l10n::catalogue().selectPickupAddress()));
    layer->setModal(true);
    // Covers a dialog closed by other means than closeMap(), such as the Escape key. The destroyed
    // handler below then clears m_mapPicker.
    layer->setAttribute(Qt::WA_DeleteOnClose);
    layer->setGeometry(host->geometry());
    auto *layout = new QVBoxLayout(layer);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mapPicker = new MapAddressPicker(m_positions, m_forward, m_reverse, std::move(options), layer);
    // The width is 90 percent of the window but at least 320: 1000 gives 900, 300 gives 320. The
    // height stays between 420 and 600: 500 is kept, 1080 gives 600.
    m_mapPicker->setFixedSize(std::max(320, int(host->width() * 0.9)), std::min(600, std::max(420, host->height())));
    layout->addWidget(m_mapPicker, 0, Qt::AlignCenter);
    m_mapLayer = layer;
    connect(layer, &QObject::destroyed, this, [this] { m_mapPicker = nullptr; });
    layer->show();
}

void SimpleMapAddressPicker::closeMap()
{
    if (!m_mapLayer)
        return;
    QDialog *layer = m_mapLayer.data();
    // Cleared before the layer is gone, so a second call returns early and chooseOnMap() can open
    // a new map at once.
    m_mapLayer.clear();
    m_mapPicker = nullptr;
    layer->hide();
    // Deleted later because the map picker inside the layer may be the one calling, through
    // onAddressSelected or onCancel, and must survive until its callback returns.
    layer->deleteLater();
}

void SimpleMapAddressPicker::requestCurrentLocation()
{
    if (!m_options.enabled)
        return;
    m_actions.launch(locate(), u"address field current location"_qs);
}

// Checks permission, then the location service, then asks for a position and finally for its
// address. The first step that fails logs the reason, shows a toast and ends the run. The awaits
// go through m_actions.guard(), and the code after them uses members of this widget.
QCoro::Task<void> SimpleMapAddressPicker::locate()
{
    const auto &t = l10n::catalogue();
    IPositionSource *source = &m_positions;
    IReverseGeocoder *reverse = &m_reverse;
    const std::chrono::milliseconds limit = m_options.positionTimeLimit;
    fieldLog().info(QStringLiteral("開始獲取當前位置"));
    fieldLog().info(QStringLiteral("檢查位置權限..."));
    LocationPermission permission = source->checkPermission();
    fieldLog().info(u"當前權限狀態: "_qs + permissionText(permission));
    // The user is asked just in the Denied case. The answer may be DeniedForever, which is why
    // that test stands after this block and not in an else branch.
    if (permission == LocationPermission::Denied) {
        Outcome<LocationPermission> asked = co_await m_actions.guard(attempt(source->requestPermission()));
        if (!asked) {
            fieldLog().severe(u"獲取當前位置失敗: "_qs + asked.describeForLog());
            AppToast::error(this, t.locationGetFailedWithError(
                                      ErrorDisplayHelper::getErrorMessage(asked.failure(), t.operationFailed())));
            co_return;
        }
        permission = *asked;
        if (permission == LocationPermission::Denied) {
            fieldLog().warning(QStringLiteral("位置許可權被拒絕"));
            AppToast::error(this, t.locationPermissionDeniedCurrentLocation());
            co_return;
        }
    }
    if (permission == LocationPermission::DeniedForever) {
        fieldLog().warning(QStringLiteral("位置許可權被永久拒絕"));
        AppToast::error(this, t.locationPermissionPermanentlyDenied());
        co_return;
    }
    fieldLog().info(QStringLiteral("檢查位置服務狀態..."));
    const bool enabled = source->isLocationServiceEnabled();
    fieldLog().info(u"位置服務狀態: "_qs + (enabled ? u"true"_qs : u"false"_qs));
    if (!enabled) {
        fieldLog().warning(QStringLiteral("位置服務未啟用"));
        AppToast::error(this, t.locationServiceDisabledEnable());
        co_return;
    }
    fieldLog().info(QStringLiteral("獲取位置..."));
    const std::optional<GeoPosition> position =
        co_await m_actions.guard(LocationService::requestWithinLimit(source, limit));
    // Empty when no position came within positionTimeLimit; the edits still hold their earlier
    // texts then.
    if (!position) {
        fieldLog().severe(u"獲取當前位置失敗: "_qs + u"no position within "_qs + QString::number(limit.count())
                          + u" ms"_qs);
        AppToast::error(this, t.locationGetFailedWithError(t.operationFailed()));
        co_return;
    }
    fieldLog().info(u"獲取到高精度位置: "_qs + QString::number(position->latitude, 'g', 17) + u", "_qs
                    + QString::number(position->longitude, 'g', 17));
    // Written before the address lookup, so a failed lookup leaves the new coordinates next to the
    // address that was there before.
    m_longitude.setText(decimalText(position->longitude));
    m_latitude.setText(decimalText(position->latitude));

    fieldLog().info(u"開始反向地理編碼: "_qs + QString::number(position->latitude, 'g', 17) + u", "_qs
                    + QString::number(position->longitude, 'g', 17));
    Outcome<std::optional<GeocodedPlace>> place =
        co_await m_actions.guard(attempt(reverse->reverseGeocode(position->latitude, position->longitude)));
    // The order of the tests matters: the call may have failed, it may have found no place, or the
    // place may lack an address, and each layer can be opened just after the one before it holds.
    if (!place || !*place || !(*place)->address) {
        fieldLog().severe(u"反向地理編碼失敗: "_qs + (place ? u"no place found"_qs : place.describeForLog()));
        AppToast::error(this, t.mapAddressFetchFailed());
        co_return;
    }
    // A found address fills the field; the change callback is kept for a confirmation on the map.
    m_address.setText(*(*place)->address);
}

} // namespace porlu::core
