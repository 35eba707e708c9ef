/*
 * Builds the dialog in which a rider confirms a delivery report, and turns what was entered into a
 * DeliveryStatusReport. The constructor lays out the code, remark, map and coordinate fields; a
 * tap on the map goes through selectPosition(), which moves the marker and rewrites both
 * coordinate fields. submit() reads the position from those fields, so typed coordinates count as
 * well as tapped ones. It stores the result before accepting, because
 * showDeliveryStatusUpdateDialog() collects it when the dialog finishes and hands it to the
 * awaiting caller.
 */
#include "features/rider/presentation/delivery_status_update_dialog.h"

#include "app_localizations.h"
#include "core/async/completer.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/tile_map_widget.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::rider {

using namespace core;

namespace {

constexpr int kReportDialogInset = 20;
constexpr int kReportMarkerIcon = 36;

QLabel *reportDialogHeading(const QString &text, const QWidget *context, const QString &objectName)
{
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::titleSmall, 700));
    label->setObjectName(objectName);
    return label;
}

} // namespace

DeliveryStatusUpdateDialog::DeliveryStatusUpdateDialog(QWidget *context, Options options)
    : QDialog(context)
    , m_reportType(offeredReportType(options.status))
    , m_selected(options.start)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    setObjectName(u"deliveryStatusUpdateDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    // Covers a plain show(); open(), used below, makes the dialog modal to its parent window only.
    setModal(true);
    setWindowTitle(l.updateOrderStatus());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    setPalette(palette);
    setAutoFillBackground(true);
    // Null without a context; the width then falls back to kWidth and the height limit to 720.
    const QWidget *top = context ? context->window() : nullptr;
    // A window wide enough takes the fields and the map side by side, so the whole dialog fits a short window;
    // a narrow one stacks them and scrolls.
    const bool wide = top && top->width() - 32 >= kWideWidth;
    // With 32 kept free, a window of 852 or more gets 820. One of 851 gets 460, one of 400 gets
    // 368, and one of 300 gets 280, since the width never goes below that.
    setFixedWidth(wide ? kWideWidth : top ? std::min(kWidth, std::max(280, top->width() - 32)) : kWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"deliveryStatusUpdateScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kReportDialogInset, kReportDialogInset, kReportDialogInset, 16);
    column->setSpacing(12);
    scroll->setWidget(content);

    QLabel *title = makePlainLabel(l.updateOrderStatus(), UIText::headingSmall(context));
    title->setObjectName(u"deliveryStatusUpdateTitle"_qs);
    column->addWidget(title);

    // In a narrow dialog both names point at the one column, so the order of the calls below is
    // the order on screen: code and remark first, then the map and coordinates. The wide layout
    // sends the same calls to two columns.
    QVBoxLayout *fields = column;
    QVBoxLayout *place = column;
    if (wide) {
        auto *sides = new QHBoxLayout;
        sides->setSpacing(24);
        fields = new QVBoxLayout;
        fields->setSpacing(12);
        place = new QVBoxLayout;
        place->setSpacing(12);
        sides->addLayout(fields, 1);
        sides->addLayout(place, 1);
        column->addLayout(sides);
    }

    if (m_reportType) {
        fields->addWidget(makePlainLabel(l.updateStatusTo(), UIText::bodyMedium(context)));
        QLabel *offered = makePlainLabel(getReportTypeText(l, m_reportType),
                                         themeTextStyle(context, TextStyle::titleMedium, 700, scheme.primary));
        offered->setObjectName(u"deliveryStatusUpdateReportType"_qs);
        offered->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; padding: 10px 12px; }"_qs.arg(
            cssColor(withOpacity(scheme.primary, 0.1))));
        fields->addWidget(offered);
    }

    if (options.codeLocked) {
        m_codeLocked = makePlainLabel(l.deliveryVerifyCodeLocked(),
                                      themeTextStyle(context, TextStyle::bodyMedium, 400, scheme.error));
        m_codeLocked->setObjectName(u"deliveryStatusUpdateCodeLocked"_qs);
        m_codeLocked->setWordWrap(true);
        fields->addWidget(m_codeLocked);
    }
    // submit() only asks that something is left of the code after trimming; it does not insist on
    // six characters.
    m_verifyCode = new AppTextField(AppTextField::Options{.label = l.verifyCode(),
                                                          .hint = l.enterVerificationCode(),
                                                          .keyboardType = KeyboardType::number,
                                                          .maxLength = 6});
    m_verifyCode->setObjectName(u"deliveryStatusUpdateVerifyCode"_qs);
    fields->addWidget(m_verifyCode);
    m_remark = new AppTextField(AppTextField::Options{
        .label = l.noteOptional(), .hint = l.remarkInfoHint(), .keyboardType = KeyboardType::multiline, .maxLines = 3});
    m_remark->setObjectName(u"deliveryStatusUpdateRemark"_qs);
    fields->addWidget(m_remark);
    // Takes up the spare height, so the shorter side stays at the top instead of spreading its
    // fields out. The single column needs no such filler.
    if (wide)
        fields->addStretch(1);

    place->addWidget(reportDialogHeading(l.locationInfo(), context, u"deliveryStatusUpdateLocationHeading"_qs));
    TileMapWidget::Options mapOptions;
    mapOptions.tileUrlTemplate = options.tileUrlTemplate;
    mapOptions.diskCacheDirectory = options.tileCacheDirectory;
    m_map = new TileMapWidget(std::move(mapOptions));
    m_map->setObjectName(u"deliveryStatusUpdateMap"_qs);
    m_map->setFixedHeight(kMapHeight);
    m_map->moveTo(m_selected, kMapZoom);
    connect(m_map, &TileMapWidget::tapped, this, &DeliveryStatusUpdateDialog::selectPosition);
    place->addWidget(m_map);
    placeMarker();

    auto *coordinates = new QHBoxLayout;
    coordinates->setSpacing(12);
    // Makes the validator for one coordinate. The returned function holds the bound and both
    // messages by value, since the fields go on calling it after this constructor has returned.
    const auto coordinateCheck = [](double bound, QString invalid, QString outOfRange) {
        return [bound, invalid, outOfRange](const QString &text) -> std::optional<QString> {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value))
                return invalid;
            // The bound itself passes: a latitude of 90 is accepted, while 90.5 gets the range
            // message.
            if (std::abs(value) > bound)
                return outOfRange;
            return std::nullopt;
        };
    };
    m_latitude = new AppTextField(AppTextField::Options{
        .label = l.latitude(),
        .hint = l.latitude(),
        .keyboardType = KeyboardType::number,
        .validator = coordinateCheck(90, l.adminProductFormLatitudeInvalid(), l.adminProductFormLatitudeRange())});
    m_latitude->setObjectName(u"deliveryStatusUpdateLatitude"_qs);
    m_longitude = new AppTextField(AppTextField::Options{
        .label = l.longitude(),
        .hint = l.longitude(),
        .keyboardType = KeyboardType::number,
        .validator = coordinateCheck(180, l.adminProductFormLongitudeInvalid(), l.adminProductFormLongitudeRange())});
    m_longitude->setObjectName(u"deliveryStatusUpdateLongitude"_qs);
    // The position the page found, in full: a default one reads as "22.3193".
    m_latitude->setText(QString::number(m_selected.latitude, 'g', 10));
    m_longitude->setText(QString::number(m_selected.longitude, 'g', 10));
    coordinates->addWidget(m_latitude, 1);
    coordinates->addWidget(m_longitude, 1);
    place->addLayout(coordinates);
    if (wide)
        place->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = makeTextButton(l.adminCancel(), context);
    m_cancel->setObjectName(u"deliveryStatusUpdateCancel"_qs);
    // Push buttons in a dialog are auto-default, so Enter in a text field could press this one and
    // close the dialog. The confirm button is kept from it in the same way.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_cancel);
    m_confirm = makeFilledButton(l.confirmUpdate(), context);
    m_confirm->setObjectName(u"deliveryStatusUpdateConfirm"_qs);
    m_confirm->setAutoDefault(false);
    // Without a report there is nothing the server could take.
    m_confirm->setEnabled(m_reportType.has_value());
    connect(m_confirm, &QPushButton::clicked, this, &DeliveryStatusUpdateDialog::submit);
    actions->addWidget(m_confirm);
    column->addLayout(actions);

    // Leaves 48 of the window's height free: a window 600 high allows 552.
    const int available = top ? top->height() - 48 : 720;
    // Content taller than the limit scrolls. The limit itself never drops below 320, so a window
    // 300 high still gets up to 320 rather than 252.
    resize(width(), std::min(content->sizeHint().height() + 4, std::max(320, available)));
}

QString DeliveryStatusUpdateDialog::coordinateFieldText(double value)
{
    // Six fixed decimals, about a tenth of a metre of latitude. 22.3193 becomes "22.319300" here,
    // while the constructor's first fill shows it without the trailing zeros.
    return QString::number(value, 'f', 6);
}

void DeliveryStatusUpdateDialog::selectPosition(const GeoPosition &position)
{
    // Must come first, as placeMarker() draws at m_selected rather than taking a position.
    m_selected = position;
    placeMarker();
    m_latitude->setText(coordinateFieldText(position.latitude));
    m_longitude->setText(coordinateFieldText(position.longitude));
}

void DeliveryStatusUpdateDialog::placeMarker()
{
    // Read on each call, so a marker placed after the dialog has moved to another screen is drawn
    // for that screen's pixel density.
    const qreal ratio = devicePixelRatioF();
    m_map->setMarkers({MapMarker{
        m_selected, kitIconPixmap(u"location_on"_qs, QColor(Qt::red), kReportMarkerIcon, ratio), {0.5, 1.0}, {}}});
}

// Applies the same trimming, conversion and bounds as the validators built in the constructor, but
// without a message. Keep the two in step: a text that passed the validator and failed here would
// make submit() return without telling the rider why.
std::optional<double> DeliveryStatusUpdateDialog::parseCoordinate(const QString &text, double bound)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > bound)
        return std::nullopt;
    return value;
}

void DeliveryStatusUpdateDialog::submit()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // The confirm button is disabled in this case, but submit() is public and can be called
    // without it.
    if (!m_reportType)
        return;
    const QString code = m_verifyCode->text().trimmed();
    // A code of spaces only is empty after trimming and ends here too, before the coordinates are
    // checked.
    if (code.isEmpty()) {
        AppToast::error(this, l.enterVerificationCode());
        return;
    }
    // Each field says what is wrong with it; nothing is sent until both read as degrees.
    const bool latitudeValid = m_latitude->validate();
    // Both checks run before either result is tested; joined by || in one condition, a bad
    // latitude would keep the longitude from showing its own message.
    const bool longitudeValid = m_longitude->validate();
    if (!latitudeValid || !longitudeValid)
        return;
    const std::optional<double> latitude = parseCoordinate(m_latitude->text(), 90);
    const std::optional<double> longitude = parseCoordinate(m_longitude->text(), 180);
    if (!latitude || !longitude)
        return;
    // A remark of blanks only becomes none in the report, not an empty string.
    const QString remark = m_remark->text().trimmed();
    // Has to be set before accept(), which emits finished(): the handler in
    // showDeliveryStatusUpdateDialog() reads report() at that moment, and without a stored result
    // it would look like a cancel.
    m_result = DeliveryStatusReport{
        .reportType = *m_reportType,
        .verifyCode = code,
        .remark = remark.isEmpty() ? std::nullopt : std::optional(remark),
        .latitude = *latitude,
        .longitude = *longitude,
    };
    accept();
}

// The coroutine runs at once up to its co_await, so the dialog is open when the call returns its
// task. The context is used only before that point, and the result reaches the caller through the
// completer, so neither the context nor the dialog is touched after the wait.
QCoro::Task<std::optional<DeliveryStatusReport>> showDeliveryStatusUpdateDialog(
    QWidget *context, DeliveryStatusUpdateDialog::Options options)
{
    // Not deleted here: the dialog removes itself on closing through WA_DeleteOnClose, or goes
    // down with its parent, the context.
    auto *dialog = new DeliveryStatusUpdateDialog(context, std::move(options));
    // The handlers below hold copies of this completer and complete the wait through them.
    Completer<std::optional<DeliveryStatusReport>> closed;
    // Runs for confirm and cancel alike. The report is copied out while the dialog still exists;
    // after a cancel it is none.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed, dialog]() mutable { closed.complete(dialog->report()); });
    // Ends the wait when the dialog is destroyed without finishing, as when its parent goes;
    // otherwise the caller would wait forever. After an ordinary close it runs as well, but later
    // than the handler above. It must not read the dialog, whose own members are already gone when
    // destroyed() is emitted.
    QObject::connect(dialog, &QObject::destroyed,
                     [closed]() mutable { closed.complete(std::optional<DeliveryStatusReport>()); });
    dialog->open();
    co_return co_await closed.value();
}

} // namespace porlu::features::rider

#include "moc_delivery_status_update_dialog.cpp"
