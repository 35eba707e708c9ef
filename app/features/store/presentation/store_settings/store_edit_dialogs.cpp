/*
 * Builds and opens the dialogs that edit a store one field at a time, without waiting for the
 * user's answer. For a text or number, the show function gives the dialog its texts, its starting
 * value and a check. On confirm the check turns the typed text into a set of changes or refuses
 * it, and a refusal keeps the dialog open. Accepted changes are combined with the store copy taken
 * at opening into one record, which goes to the save callback just before the dialog closes. The
 * address dialog follows the same path with a map picker in place of the field, while the logo and
 * cover dialogs hand back only an image URL.
 */
#include "features/store/presentation/store_settings/store_edit_dialogs.h"

#include "core/services/geocoder.h"
#include "core/services/location_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/money_input_validator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/simple_map_address_picker.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::store {

using namespace core;

namespace {

// The row of the two actions every store dialog ends with.
QHBoxLayout *storeDialogActions(QDialog *dialog, QPushButton *&cancel, QPushButton *&confirm,
                                std::function<void()> onConfirm)
{
    // The buttons are made with the dialog as parent, so the raw pointer captured for cancel
    // cannot outlive it. The row has no parent yet; the caller must add it to the dialog's layout.
    // Both buttons come back through the reference parameters.
    const auto &l = l10n::catalogue();
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cancel = semanticDialogTextButton(
        l.adminCancel(), [dialog] { dialog->reject(); }, dialog);
    cancel->setObjectName(u"storeDialogCancelButton"_qs);
    row->addWidget(cancel);
    confirm = semanticDialogTextButton(l.determine(), std::move(onConfirm), dialog);
    confirm->setObjectName(u"storeDialogConfirmButton"_qs);
    // Enter pressed in a single-line field confirms the dialog, since a QDialog passes it to its
    // default button.
    confirm->setDefault(true);
    row->addWidget(confirm);
    return row;
}

QLabel *storeDialogTitle(const QString &text, QDialog *dialog)
{
    QLabel *title = makePlainLabel(text, UIText::headingSmall(dialog), dialog);
    title->setObjectName(u"storeDialogTitle"_qs);
    // Lets a long translated title break into lines instead of forcing the dialog wider.
    title->setWordWrap(true);
    return title;
}

// Takes the field as a pointer to member, so one helper serves every optional text of the store.
// No store and a store without that text both give an empty string, and the dialog then starts
// blank.
QString storeTextOf(const std::optional<api::StoreResponseDTO> &store,
                    std::optional<QString> api::StoreResponseDTO::*field)
{
    return store && (*store).*field ? *((*store).*field) : QString();
}

// Used for the coordinates. The test is for presence, not for the value: a longitude of 0 is still
// written out, and only an absent one leaves the text blank.
QString storeAmountOf(const std::optional<double> &value)
{
    return value ? storeDecimalText(*value) : QString();
}

// A USDT amount field holds the currency's decimals, as every amount is shown.
QString storeMoneyOf(const std::optional<double> &value)
{
    return value ? core::PurchaseMoneyFormatter::value(api::Number(*value)) : QString();
}

// A stored 0 becomes "0" and a stored 48 becomes "48"; only an absent count gives an empty field.
QString storeCountOf(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

// The dialog copies the store, so the caller's object may change or go away while it is open.
// open() returns at once, and the dialog deletes itself on closing: a caller that keeps the
// returned pointer needs a QPointer, as the settings page has.
StoreFieldDialog *openStoreFieldDialog(QWidget *context, StoreFieldDialog::Spec spec,
                                       const std::optional<api::StoreResponseDTO> &store, StoreRecordCallback onSave)
{
    auto *dialog = new StoreFieldDialog(std::move(spec), store, std::move(onSave), context);
    dialog->open();
    return dialog;
}

// An amount of USDT takes only an amount as it is typed, as the product form's money fields do.
StoreFieldDialog *guardStoreAmount(StoreFieldDialog *dialog)
{
    // The guard works on a single-line editor, so a dialog without one passes through unchanged.
    // The number of decimals comes from the same formatter that writes the starting amount, which
    // keeps the prefilled text and the typed text under one rule.
    if (dialog && dialog->field() && dialog->field()->lineEdit())
        MoneyInputValidator::guard(dialog->field(), PurchaseMoneyFormatter::decimalsOf(u"USDT"_qs));
    return dialog;
}

// The checks of the dialogs: the changes to send, or none to stay open.
StoreFieldDialog::Check storeRequiredTextCheck(std::optional<QString> StoreDialogChanges::*field)
{
    // The returned check keeps only the pointer to member, so the same code fills the name or the
    // description. An empty text is refused without a message. The text is not trimmed first, so a
    // single space counts as text.
    return [field](const QString &text, StoreFieldDialog &) -> std::optional<StoreDialogChanges> {
        if (text.isEmpty())
            return std::nullopt;
        StoreDialogChanges changes;
        changes.*field = text;
        return changes;
    };
}

StoreFieldDialog::Check storeAnyTextCheck(std::optional<QString> StoreDialogChanges::*field)
{
    // Never refuses. Clearing the field sets the change to an empty string, which differs from
    // leaving it unset: the one says the seller emptied the text, the other that this dialog did
    // not touch it.
    return [field](const QString &text, StoreFieldDialog &) -> std::optional<StoreDialogChanges> {
        StoreDialogChanges changes;
        changes.*field = text;
        return changes;
    };
}

StoreFieldDialog::Check storeWholeNumberCheck(std::optional<qint64> StoreDialogChanges::*field)
{
    return [field](const QString &text, StoreFieldDialog &) -> std::optional<StoreDialogChanges> {
        // Text that does not parse as a whole number, as parseStoreWholeNumber decides, keeps the
        // dialog open without a message. Nothing is set in the changes until the parse has
        // succeeded.
        const std::optional<qint64> number = parseStoreWholeNumber(text);
        if (!number)
            return std::nullopt;
        StoreDialogChanges changes;
        changes.*field = *number;
        return changes;
    };
}

StoreFieldDialog::Check storeAmountCheck(std::optional<double> StoreDialogChanges::*field, QString refusal)
{
    // The refusal text is captured by value, because the check lives in the dialog long after the
    // function that built it has returned. The dialog parameter is there so that the message can
    // appear over the dialog the seller is typing in.
    return [field, refusal](const QString &text, StoreFieldDialog &dialog) -> std::optional<StoreDialogChanges> {
        const std::optional<double> amount = parseStoreAmount(text);
        if (!amount) {
            AppToast::error(&dialog, refusal);
            return std::nullopt;
        }
        StoreDialogChanges changes;
        changes.*field = *amount;
        return changes;
    };
}

} // namespace

// The button is also the context object of the connection, so the action is dropped together with
// it. An empty action leaves a button that does nothing when clicked, and an empty text still gets
// an accessible name for screen readers.
QPushButton *semanticDialogTextButton(const QString &text, std::function<void()> action, QWidget *parent)
{
    QPushButton *button = makeTextButton(text, parent);
    button->setAccessibleName(text.isEmpty() ? u"Dialog action"_qs : text);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

// Only the check is moved out of the spec in the initializer list; the body still reads the spec's
// other members, so they must not be moved there as well.
StoreFieldDialog::StoreFieldDialog(Spec spec, std::optional<api::StoreResponseDTO> store, StoreRecordCallback onSave,
                                   QWidget *parent)
    : QDialog(parent)
    , m_check(std::move(spec.check))
    , m_store(std::move(store))
    , m_onSave(std::move(onSave))
{
    setObjectName(spec.objectName);
    // Closing by confirm, cancel or the window's own button frees the dialog, so no caller has to
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(spec.title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(storeDialogTitle(spec.title, this));
    AppTextField::Options options;
    options.label = spec.label;
    options.hint = spec.hint;
    options.keyboardType = spec.keyboard;
    options.maxLines = spec.maxLines;
    m_field = new AppTextField(std::move(options), this);
    m_field->setObjectName(u"storeDialogField"_qs);
    m_field->setText(spec.text);
    column->addWidget(m_field);
    column->addLayout(storeDialogActions(this, m_cancel, m_confirm, [this] { confirm(); }));
    setMinimumWidth(380);
    // The focus goes to the inner editor so that typing can start at once. The test is needed
    // because the field may have no single-line editor.
    if (m_field->lineEdit())
        m_field->lineEdit()->setFocus();
}

// A missing check counts as a refusal, so such a dialog can only be cancelled. The callback's
// outcome is not awaited or looked at: the dialog closes as soon as the callback returns, and a
// failed save has to be reported by whoever supplied the callback.
void StoreFieldDialog::confirm()
{
    // The text as typed: blanks are the seller's to keep.
    const std::optional<StoreDialogChanges> changes = m_check ? m_check(m_field->text(), *this) : std::nullopt;
    if (!changes)
        return;
    // The callback and the record are locals, so the call does not depend on the dialog's members.
    // The dialog itself must still exist afterwards, because accept() runs on it; the callback
    // must not delete it directly.
    const StoreRecordCallback onSave = m_onSave;
    const api::StoreResponseDTO record = buildStoreDialogUpdate(m_store, *changes);
    if (onSave)
        onSave(record);
    accept();
}

// The three line edits are never seen. They are the state shared between the picker, which writes
// the chosen place into them, and confirm(), which reads it back. As children of the dialog they
// live as long as the picker that refers to them.
StoreAddressDialog::StoreAddressDialog(std::optional<api::StoreResponseDTO> store, StoreRecordCallback onSave,
                                       const StoreAddressMapServices &map, QWidget *parent)
    : QDialog(parent)
    , m_store(std::move(store))
    , m_onSave(std::move(onSave))
    , m_address(new QLineEdit(this))
    , m_longitude(new QLineEdit(this))
    , m_latitude(new QLineEdit(this))
{
    setObjectName(u"storeAddressDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const auto &l = l10n::catalogue();
    setWindowTitle(l.editStoreAddress());
    // Without an explicit hide, child widgets appear together with their dialog, and these belong
    // to no layout, so they would lie over its top left corner.
    for (QLineEdit *hidden : {m_address, m_longitude, m_latitude})
        hidden->hide();
    // Filled before the picker is built, so the store's present address and coordinates are
    // already in place when it receives the edits. Confirming without choosing a new place
    // therefore reads the stored one back.
    m_address->setText(storeTextOf(m_store, &api::StoreResponseDTO::address));
    m_longitude->setText(m_store ? storeAmountOf(m_store->longitude) : QString());
    m_latitude->setText(m_store ? storeAmountOf(m_store->latitude) : QString());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(storeDialogTitle(l.editStoreAddress(), this));
    SimpleMapAddressPicker::Options options;
    options.enabled = true;
    options.label = l.storeAddressLabel();
    options.hint = l.storeAddressPickerHint();
    // The field writes the chosen address and coordinates into the texts itself.
    options.onChanged = [](const QString &, double, double) {};
    // An address is required here as well as in confirm(). This one supplies the message for the
    // seller.
    options.validator = [](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return l10n::catalogue().storeAddressSelectionRequired();
        return std::nullopt;
    };
    options.tileUrlTemplate = map.tileUrlTemplate;
    options.tileCacheDirectory = map.tileCacheDirectory;
    // Stand in for geocoders the caller did not supply. The picker takes references, so these are
    // static: a local object would be gone once the constructor returned, while the picker is
    // still in use.
    static NoForwardGeocoder noForward;
    static NoReverseGeocoder noReverse;
    // The picker needs a position service to refer to. Without one it is not created, and
    // confirm() has to work with no picker.
    if (map.positions) {
        m_picker = new SimpleMapAddressPicker(*m_address, *m_longitude, *m_latitude, *map.positions,
                                              map.forwardGeocoder ? *map.forwardGeocoder : noForward,
                                              map.reverseGeocoder ? *map.reverseGeocoder : noReverse,
                                              std::move(options), this);
        m_picker->setObjectName(u"storeAddressPicker"_qs);
        column->addWidget(m_picker);
    }
    // Needed only to receive the button from storeDialogActions; the dialog's layout and parentage
    // keep it from here on.
    QPushButton *cancel = nullptr;
    column->addLayout(storeDialogActions(this, cancel, m_confirm, [this] { confirm(); }));
    // Four fifths of the window it opens over.
    const QWidget *window = parent ? parent->window() : nullptr;
    // The width is taken once, at construction. Multiplying before dividing matters in integers,
    // since 4 / 5 alone would be 0. A window 1000 wide gives 800; one 400 wide gives 320, which is
    // raised to 360. Without a parent the minimum is 480.
    setMinimumWidth(window ? qMax(360, window->width() * 4 / 5) : 480);
}

// The picker's validation comes first so that the seller sees its message. The test for an empty
// address after it also covers a dialog that has no picker.
void StoreAddressDialog::confirm()
{
    if (m_picker && !m_picker->field()->validate())
        return;
    const QString address = m_address->text();
    if (address.isEmpty())
        return;
    const auto coordinate = [](const QLineEdit *text) -> std::optional<double> {
        bool ok = false;
        const double value = text->text().trimmed().toDouble(&ok);
        return ok && !text->text().trimmed().isEmpty() ? std::optional<double>(value) : std::nullopt;
    };
    StoreDialogChanges changes;
    changes.address = address;
    changes.longitude = coordinate(m_longitude);
    changes.latitude = coordinate(m_latitude);
    const StoreRecordCallback onSave = m_onSave;
    const api::StoreResponseDTO record = buildStoreDialogUpdate(m_store, changes);
    if (onSave)
        onSave(record);
    accept();
}

// The spec is filled by position: object name, title, label, hint, keyboard, line count, starting
// text, check. The first four are all strings, so swapping two of them still compiles and shows
// only on screen.
StoreFieldDialog *showEditNameDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                     StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeNameDialog"_qs, l.editStoreName(), l.storeNameLabel(), l.storeNameHint(),
                                 KeyboardType::text, 1, storeTextOf(store, &api::StoreResponseDTO::name),
                                 storeRequiredTextCheck(&StoreDialogChanges::name)},
                                store, std::move(onSave));
}

// Takes three lines of text but follows the name's rule: it cannot be saved empty.
StoreFieldDialog *showEditDescriptionDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                            StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeDescriptionDialog"_qs, l.editStoreDescription(), l.storeDescriptionLabel(),
                                 l.storeDescriptionHint(), KeyboardType::multiline, 3,
                                 storeTextOf(store, &api::StoreResponseDTO::description),
                                 storeRequiredTextCheck(&StoreDialogChanges::description)},
                                store, std::move(onSave));
}

// The address may be cleared. The keyboard type describes the input only; the check takes the text
// as it stands.
StoreFieldDialog *showEditEmailDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                      StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeEmailDialog"_qs, l.editContactEmail(), l.contactEmail(), l.contactEmailHint(),
                                 KeyboardType::email, 1, storeTextOf(store, &api::StoreResponseDTO::email),
                                 storeAnyTextCheck(&StoreDialogChanges::email)},
                                store, std::move(onSave));
}

StoreFieldDialog *showEditPhoneDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                      StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storePhoneDialog"_qs, l.editContactPhone(), l.contactPhoneLabel(),
                                 l.pleaseEnterContactPhone(), KeyboardType::phone, 1,
                                 storeTextOf(store, &api::StoreResponseDTO::phone),
                                 storeAnyTextCheck(&StoreDialogChanges::phone)},
                                store, std::move(onSave));
}

// The geocoders and the position service are reached through the map argument's pointers and given
// to the picker by reference, so they must outlive the open dialog.
StoreAddressDialog *showEditAddressDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                          StoreRecordCallback onSave, const StoreAddressMapServices &map)
{
    auto *dialog = new StoreAddressDialog(store, std::move(onSave), map, context);
    dialog->open();
    return dialog;
}

// The hours are free text, not parsed as times, and may be left empty.
StoreFieldDialog *showEditBusinessHoursDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                              StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeBusinessHoursDialog"_qs, l.editBusinessHours(), l.businessHoursLabel(),
                                 l.businessHoursHint(), KeyboardType::text, 1,
                                 storeTextOf(store, &api::StoreResponseDTO::businessHours),
                                 storeAnyTextCheck(&StoreDialogChanges::businessHours)},
                                store, std::move(onSave));
}

// The store is tested before its field is read, since there may be no store at all. An absent
// store and an absent count both start the field empty.
StoreFieldDialog *showEditPreparationHoursDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                                 StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storePreparationHoursDialog"_qs, l.editShippingPreparationTime(),
                                 l.shippingPrepTimeHoursLabel(), l.shippingPrepTimeInputHint(), KeyboardType::number, 1,
                                 store ? storeCountOf(store->shippingPreparationHours) : QString(),
                                 storeWholeNumberCheck(&StoreDialogChanges::shippingPreparationHours)},
                                store, std::move(onSave));
}

// Unlike the store's own description, this text may be emptied.
StoreFieldDialog *showEditShippingDescriptionDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                                    StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeShippingDescriptionDialog"_qs, l.editShippingDescription(),
                                 l.shippingDescription(), l.shippingDescriptionHint(), KeyboardType::multiline, 3,
                                 storeTextOf(store, &api::StoreResponseDTO::shippingDescription),
                                 storeAnyTextCheck(&StoreDialogChanges::shippingDescription)},
                                store, std::move(onSave));
}

// The dialog is opened first and guarded after, as the guard needs the field that the constructor
// creates; the same pointer is passed on. The refusal text is looked up at opening and stays the
// same while the dialog is open.
StoreFieldDialog *showEditFreeShippingThresholdDialog(QWidget *context,
                                                      const std::optional<api::StoreResponseDTO> &store,
                                                      StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return guardStoreAmount(
        openStoreFieldDialog(context,
                             {u"storeFreeShippingThresholdDialog"_qs, l.editFreeShippingThreshold(),
                              l.freeShippingThresholdUsdtLabel(), l.freeShippingThresholdInputHint(),
                              KeyboardType::number, 1, store ? storeMoneyOf(store->freeShippingThreshold) : QString(),
                              storeAmountCheck(&StoreDialogChanges::freeShippingThreshold, l.enterValidThreshold())},
                             store, std::move(onSave)));
}

// The starting text has the currency's decimals, while the saved value is parsed from whatever the
// field holds on confirm. A fee that does not parse brings up the refusal and leaves the dialog
// open for correction.
StoreFieldDialog *showEditShippingFeeDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                            StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeShippingFeeDialog"_qs, l.editDefaultShippingFee(),
                                 l.defaultShippingFeeUsdtLabel(), l.defaultShippingFeeHint(), KeyboardType::number, 1,
                                 store ? storeMoneyOf(store->defaultShippingFee) : QString(),
                                 storeAmountCheck(&StoreDialogChanges::defaultShippingFee, l.enterValidShippingFee())},
                                store, std::move(onSave));
}

// Days are whole numbers, so the field uses the same check as the preparation hours.
StoreFieldDialog *showEditDeliveryDaysDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                             StoreRecordCallback onSave)
{
    const auto &l = l10n::catalogue();
    return openStoreFieldDialog(context,
                                {u"storeDeliveryDaysDialog"_qs, l.editEstimatedDeliveryTime(),
                                 l.estimatedDeliveryDaysLabel(), l.estimatedDeliveryInputHint(), KeyboardType::number,
                                 1, store ? storeCountOf(store->estimatedDeliveryDays) : QString(),
                                 storeWholeNumberCheck(&StoreDialogChanges::estimatedDeliveryDays)},
                                store, std::move(onSave));
}

namespace {

// Adapts the upload dialog's callback, which also carries an optional number, to one that takes
// only the URL; the number is dropped. An empty callback is allowed.
StoreImageUploadDialog *openStoreImageDialog(QWidget *context, std::optional<QString> current, const QString &kind,
                                             StoreImageCallback onUploaded, const StoreImageUploadServices &uploads)
{
    auto *dialog = new StoreImageUploadDialog(
        std::move(current), kind,
        [onUploaded = std::move(onUploaded)](QString url, std::optional<qint64>) {
            if (onUploaded)
                onUploaded(std::move(url));
        },
        uploads, context);
    // Set here from outside, whereas the field and address dialogs set it in their own
    // constructors.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace

// No store record is built here: the caller gets the URL and has to make the update from it.
// Without a store, or without a logo, the dialog opens with no current image.
StoreImageUploadDialog *showEditLogoDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                           StoreImageCallback onUploaded, const StoreImageUploadServices &uploads)
{
    return openStoreImageDialog(context, store ? store->logoUrl : std::nullopt, u"logo"_qs, std::move(onUploaded),
                                uploads);
}

// Differs from the logo only in the image it starts from and in the kind passed to the upload
// dialog, which must match the field the caller then updates.
StoreImageUploadDialog *showEditCoverDialog(QWidget *context, const std::optional<api::StoreResponseDTO> &store,
                                            StoreImageCallback onUploaded, const StoreImageUploadServices &uploads)
{
    return openStoreImageDialog(context, store ? store->coverImageUrl : std::nullopt, u"cover"_qs,
                                std::move(onUploaded), uploads);
}

} // namespace porlu::features::store

#include "moc_store_edit_dialogs.cpp"
