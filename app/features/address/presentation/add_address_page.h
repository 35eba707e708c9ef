/*
 * Declares a form widget that creates or edits one delivery address, together with the services
 * and opening values it is built from. Route values pass through fromWire into the arguments, and
 * the page keeps those beside the chosen service type, city, district and postcode. Saving turns
 * this state into an address value and hands it to a coroutine, which shares ownership of the
 * backend with the page. Read-only accessors expose the state and the child widgets, so code
 * outside can observe the form without owning its parts.
 */
#pragma once

#include "features/address/presentation/widgets/pickup_store_search_dialog.h"
#include "features/address/presentation/widgets/taiwan_address_selector.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/json.h"
#include "porlu/api/model/pickup_store.h"
#include "porlu/api/model/user_address.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>

#include <QWidget>
#include <exception>

#include <exception>
#include <memory>
#include <optional>

// Declarations are enough for types used here only through pointers or references. The two headers
// of the address feature are included in full because the inline getters turn a QPointer into a
// typed pointer, which needs the complete class.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace porlu::api {
class PickupStoresApi;
}

namespace porlu::core {
class AppRouter;
class AppTextField;
class FrontstageCard;
class IForwardGeocoder;
class IPositionSource;
class IReverseGeocoder;
class SemanticExpansionTile;
class SimpleMapAddressPicker;
} // namespace porlu::core

namespace porlu::features::address {

using ServiceType = api::UserAddressServiceTypeEnum;

// Copying this struct copies the references, not the services behind them, so the caller must keep
// the services alive for as long as a page uses them. The reference members also mean that one
// instance cannot be assigned to another.
struct AddAddressPageServices {
    core::AppRouter &router;
    api::PickupStoresApi &pickupStores;
    core::IPositionSource &positions;
    core::IForwardGeocoder &forwardGeocoder;
    core::IReverseGeocoder &reverseGeocoder;
    QString tileUrlTemplate;
    QString tileCacheDirectory; // empty: the map's own place
};

// What the page is opened with, decoded from the route's wire values.
struct AddAddressPageArgs {
    // Empty means a new address is being created. As a record that fails to decode is left out,
    // such a page reports isEditing() as false and not as a broken edit.
    std::optional<api::UserAddress> editAddress;
    std::optional<ServiceType> initialServiceType;

    // A record or a service type that does not decode is logged and left out.
    static AddAddressPageArgs fromWire(const std::optional<api::Json> &editAddress,
                                       const std::optional<QString> &initialServiceType);
};

// The form in which a signed-in buyer creates a delivery address or edits one: a home-delivery address (recipient,
// postcode, city, district, a street typed or picked on the map) or a convenience-store pickup address (recipient
// and a store found with the store search). It closes with true after a save.
class AddAddressPage : public QWidget
{
    Q_OBJECT

public:
    AddAddressPage(AddAddressPageServices services, AddAddressPageArgs args, QWidget *parent = nullptr);
    ~AddAddressPage() override;

    // Takes the optional itself, so the result of serviceType() can be passed straight in, even
    // before a type is chosen.
    static bool isStoreType(const std::optional<ServiceType> &type);
    // The toast text of a failed save.
    static QString formatAddressSaveError(const std::exception_ptr &failure);

    // Refers to the page's own member: the value seen through it changes with a later choice, and
    // it must not be kept beyond the page's life. Copy it to hold on to a choice.
    const std::optional<ServiceType> &serviceType() const { return m_serviceType; }
    bool isEditing() const { return m_args.editAddress.has_value(); }
    bool isSaving() const { return m_saving; }

    void chooseServiceType(ServiceType type);
    void fillBangkokHomeDeliveryAddress();
    void showStoreSearchDialog();
    void applyStore(const api::PickupStore &store);
    void saveAddress();

    QPushButton *saveButton() const { return m_save; }
    // The list is a copy, but its pointers lead to the same cards that the page shows.
    QList<core::FrontstageCard *> serviceCards() const { return m_serviceCards; }
    core::FrontstageCard *displayCard() const { return m_displayCard; }
    core::AppTextField *nameField() const { return m_name; }
    core::AppTextField *phoneField() const { return m_phone; }
    core::AppTextField *postalCodeField() const { return m_postalCode; }
    core::AppTextField *cityField() const { return m_cityField; }
    core::AppTextField *districtField() const { return m_districtField; }
    core::AppTextField *storeNameField() const { return m_storeName; }
    core::AppTextField *storeCodeField() const { return m_storeCode; }
    core::AppTextField *storeAddressField() const { return m_storeAddress; }
    QLineEdit *streetText() const { return m_street; }
    QLineEdit *longitudeText() const { return m_longitude; }
    QLineEdit *latitudeText() const { return m_latitude; }
    core::SimpleMapAddressPicker *mapField() const { return m_map; }
    core::SemanticExpansionTile *taiwanTile() const { return m_taiwanTile; }
    // The selector while its tile is expanded.
    TaiwanAddressSelector *taiwanSelector() const { return m_taiwanSelector; }
    QWidget *homeSection() const { return m_homeSection; }
    QWidget *storeSection() const { return m_storeSection; }
    QCheckBox *defaultSwitch() const { return m_default; }
    // Null when no dialog has been opened or the last one has been destroyed, so check it before
    // each use.
    PickupStoreSearchDialog *storeSearchDialog() const { return m_storeDialog; }

private:
    // Only declared here; a shared_ptr can be held and copied while its type is still incomplete.
    struct Backend;

    void initializeEditMode();
    QWidget *buildSection(const QString &name, const QString &title, QList<QWidget *> children);
    QWidget *buildBasicFields();
    QWidget *buildServiceTypeCards();
    QWidget *buildServiceTypeDisplayCard();
    QWidget *serviceRow(ServiceType type, bool chosen, bool muted, QWidget *parent);
    QWidget *buildHomeAddressFields();
    QWidget *buildConvenienceStoreFields();
    core::AppTextField *storeField(const QString &name, const QString &label, const QString &clearName,
                                   const QString &clearLabel, const QString &required, int lines);
    void syncTaiwanSelector();
    // This setter and the two after it accept nullopt, so a choice can be withdrawn as well as
    // replaced.
    void setChosenCity(const std::optional<QString> &city);
    void setChosenDistrict(const std::optional<QString> &district);
    void setChosenPostalCode(const std::optional<QString> &postalCode);
    void refresh();
    // Returns a separate value, which lets the save work on its own copy while the form changes or
    // closes.
    api::UserAddress buildAddress() const;
    // The backend rides along so that the request outlives a page closed meanwhile.
    QCoro::Task<> runSave(std::shared_ptr<Backend> backend, api::UserAddress address, bool editing);

    AddAddressPageServices m_services;
    AddAddressPageArgs m_args;
    // Shared with a running save: the coroutine's by-value parameter counts as a second owner, so
    // destroying the page drops one reference and leaves the backend alive until the save ends.
    std::shared_ptr<Backend> m_backend;
    std::optional<ServiceType> m_serviceType;
    // The choices live in the page because the selector exists only while its tile is expanded;
    // kept there alone, they would be lost on collapse.
    std::optional<QString> m_chosenCity;
    std::optional<QString> m_chosenDistrict;
    std::optional<QString> m_chosenPostalCode;
    bool m_saving = false;
    // Members are destroyed in reverse order, so the services, arguments, backend and choices
    // declared above still exist when this scope is torn down. Keep it below whatever its
    // coroutines use.
    core::CoroutineScope m_actions;

    // The plain pointers from here on own nothing and stay null until the widget is built. Child
    // widgets are deleted by the QWidget base destructor, after these members are gone, so a
    // handler run at that point must not touch them.
    QPushButton *m_save = nullptr;
    core::AppTextField *m_name = nullptr;
    core::AppTextField *m_phone = nullptr;
    QList<core::FrontstageCard *> m_serviceCards;
    core::FrontstageCard *m_displayCard = nullptr;
    QWidget *m_homeSection = nullptr;
    QWidget *m_storeSection = nullptr;
    core::AppTextField *m_postalCode = nullptr;
    core::AppTextField *m_cityField = nullptr;
    core::AppTextField *m_districtField = nullptr;
    QLineEdit *m_street = nullptr;
    QLineEdit *m_longitude = nullptr;
    QLineEdit *m_latitude = nullptr;
    core::SimpleMapAddressPicker *m_map = nullptr;
    core::SemanticExpansionTile *m_taiwanTile = nullptr;
    QWidget *m_taiwanBox = nullptr;
    // A QPointer resets itself to null when the selector is destroyed, where a plain pointer would
    // be left dangling.
    QPointer<TaiwanAddressSelector> m_taiwanSelector;
    core::AppTextField *m_storeName = nullptr;
    core::AppTextField *m_storeCode = nullptr;
    core::AppTextField *m_storeAddress = nullptr;
    QCheckBox *m_default = nullptr;
    QPointer<PickupStoreSearchDialog> m_storeDialog;
};

} // namespace porlu::features::address
