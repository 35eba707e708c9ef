#pragma once

#include "features/store/presentation/store_settings/store_image_upload_dialog.h"
#include "features/store/presentation/store_settings/store_settings_update.h"

#include "core/ui_kit/app_text_field.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace porlu::core {
class IForwardGeocoder;
class IPositionSource;
class IReverseGeocoder;
class SimpleMapAddressPicker;
} // namespace porlu::core

namespace porlu::features::store {

using StoreRecordCallback = std::function<void(api::StoreResponseDTO record)>;
using StoreImageCallback = std::function<void(QString url)>;

// What the address dialog's map field needs.
struct StoreAddressMapServices {
    core::IPositionSource *positions = nullptr;
    core::IForwardGeocoder *forwardGeocoder = nullptr;
    core::IReverseGeocoder *reverseGeocoder = nullptr;
    QString tileUrlTemplate;
    QString tileCacheDirectory; // empty: the map's own place
};

// A text button announced as a button named by its text ("Dialog action" when it has none).
QPushButton *semanticDialogTextButton(const QString &text, std::function<void()> action, QWidget *parent);

// The dialog of one store field: a title, one input filled with the field's value, Cancel and Determine.
// Determine runs the field's check: it either gives the changes, which go to the callback as the loaded
// store with them applied before the dialog closes, or keeps the dialog open.
class StoreFieldDialog : public QDialog
{
    Q_OBJECT

public:
    using Check = std::function<std::optional<StoreDialogChanges>(const QString &text, StoreFieldDialog &dialog)>;

    struct Spec {
        QString objectName;
        QString title;
        QString label;
        QString hint;
        core::KeyboardType keyboard = core::KeyboardType::text;
        int maxLines = 1;
        QString text; // the field's present value
        Check check;
    };

    StoreFieldDialog(Spec spec, std::optional<api::StoreResponseDTO> store, StoreRecordCallback onSave,
                     QWidget *parent = nullptr);

    core::AppTextField *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    void confirm();

private:
    Check m_check;
    std::optional<api::StoreResponseDTO> m_store;
    StoreRecordCallback m_onSave;
    core::AppTextField *m_field = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

// The address dialog: the map address field over the address and its coordinates.
class StoreAddressDialog : public QDialog
{
    Q_OBJECT

public:
    StoreAddressDialog(std::optional<api::StoreResponseDTO> store, StoreRecordCallback onSave,
                       const StoreAddressMapServices &map, QWidget *parent = nullptr);

    core::SimpleMapAddressPicker *picker() const { return m_picker; }
    QLineEdit *addressText() const { return m_address; }
    QLineEdit *longitudeText() const { return m_longitude; }
    QLineEdit *latitudeText() const { return m_latitude; }
    QPushButton *confirmButton() const { return m_confirm; }
    void confirm();

private:
    std::optional<api::StoreResponseDTO> m_store;
    StoreRecordCallback m_onSave;
    QLineEdit *m_address;
    QLineEdit *m_longitude;
    QLineEdit *m_latitude;
    core::SimpleMapAddressPicker *m_picker = nullptr;
    QPushButton *m_confirm = nullptr;
};

// The openers: each shows its dialog modally over `context` and returns it at once.
StoreFieldDialog *showEditNameDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                     StoreRecordCallback onSave);
StoreFieldDialog *showEditDescriptionDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                            StoreRecordCallback onSave);
StoreFieldDialog *showEditEmailDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                      StoreRecordCallback onSave);
StoreFieldDialog *showEditPhoneDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                      StoreRecordCallback onSave);
StoreAddressDialog *showEditAddressDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                          StoreRecordCallback onSave, const StoreAddressMapServices &map);
StoreFieldDialog *showEditBusinessHoursDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                              StoreRecordCallback onSave);
StoreFieldDialog *showEditPreparationHoursDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                                 StoreRecordCallback onSave);
StoreFieldDialog *showEditShippingDescriptionDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                                    StoreRecordCallback onSave);
StoreFieldDialog *showEditFreeShippingThresholdDialog(QWidget *context,
                                                      const std::optional<api::StoreResponseDTO> &store,
                                                      StoreRecordCallback onSave);
StoreFieldDialog *showEditShippingFeeDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                            StoreRecordCallback onSave);
StoreFieldDialog *showEditDeliveryDaysDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                             StoreRecordCallback onSave);
StoreImageUploadDialog *showEditLogoDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                           StoreImageCallback onUploaded, const StoreImageUploadServices &uploads);
StoreImageUploadDialog *showEditCoverDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                            StoreImageCallback onUploaded, const StoreImageUploadServices &uploads);

} // namespace porlu::features::store
