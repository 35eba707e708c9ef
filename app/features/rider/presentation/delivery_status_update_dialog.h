#pragma once

#include "features/rider/domain/delivery_status_copy.h"

#include "core/services/location_service.h"

#include <QCoroTask>

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

namespace porlu::core {
class AppTextField;
class TileMapWidget;
} // namespace porlu::core

namespace porlu::features::rider {

// What the rider confirmed: the report, the code as typed (trimmed), the remark (none when blank) and the
// position in degrees.
struct DeliveryStatusReport {
    DeliveryReportType reportType;
    QString verifyCode;
    std::optional<QString> remark;
    double latitude = 0;
    double longitude = 0;
};

// The rider reports a delivery's progress: the report the status offers, the verification code, a remark
// and the position, chosen on a small map or typed. It sends nothing itself; confirming closes it with the
// report once the code is there and both coordinates read as degrees within their bounds. A status that
// offers no report leaves nothing to confirm.
class DeliveryStatusUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 460;
    // The width with the fields beside the map, for a window at least this wide plus its margins.
    static constexpr int kWideWidth = 820;
    static constexpr int kMapHeight = 180;
    static constexpr double kMapZoom = 15;

    struct Options {
        DeliveryStatus status;
        core::GeoPosition start = kDefaultDeliveryPosition;
        QString tileUrlTemplate;
        QString tileCacheDirectory;
        // The last report was refused as the code was locked by too many wrong tries: said above the code.
        bool codeLocked = false;
    };

    DeliveryStatusUpdateDialog(QWidget *context, Options options);

    const std::optional<DeliveryReportType> &reportType() const { return m_reportType; }
    const core::GeoPosition &selectedPosition() const { return m_selected; }
    // The confirmed report; none until then, and none when cancelled.
    const std::optional<DeliveryStatusReport> &report() const { return m_result; }

    core::AppTextField *verifyCodeField() const { return m_verifyCode; }
    // The words of a locked code; none when the code is not known to be locked.
    QLabel *codeLockedNotice() const { return m_codeLocked; }
    core::AppTextField *remarkField() const { return m_remark; }
    core::AppTextField *latitudeField() const { return m_latitude; }
    core::AppTextField *longitudeField() const { return m_longitude; }
    core::TileMapWidget *map() const { return m_map; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    void submit();
    // What a tap on the map does: the marker and both fields follow.
    void selectPosition(const core::GeoPosition &position);

    static QString coordinateFieldText(double value);
    // Degrees within ±bound (included); none for text that is no number.
    static std::optional<double> parseCoordinate(const QString &text, double bound);

private:
    void placeMarker();

    std::optional<DeliveryReportType> m_reportType;
    core::GeoPosition m_selected;
    std::optional<DeliveryStatusReport> m_result;
    core::AppTextField *m_verifyCode = nullptr;
    QLabel *m_codeLocked = nullptr;
    core::AppTextField *m_remark = nullptr;
    core::AppTextField *m_latitude = nullptr;
    core::AppTextField *m_longitude = nullptr;
    core::TileMapWidget *m_map = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens the dialog, modal to the context's window, and completes with the confirmed report, or none when it
// was cancelled or went down with its context.
QCoro::Task<std::optional<DeliveryStatusReport>> showDeliveryStatusUpdateDialog(
    QWidget *context, DeliveryStatusUpdateDialog::Options options);

} // namespace porlu::features::rider
