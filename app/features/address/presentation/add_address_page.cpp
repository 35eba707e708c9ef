/*
 * Builds the form for adding or editing a delivery address and sends it to the addresses service.
 * The constructor creates the fields of both delivery kinds, loads an address to edit into them,
 * then lets refresh() show the section that fits m_serviceType. Input from the map, the region
 * selector, the preset button and the store search ends up in text fields and the m_chosen values.
 * saveAddress() validates the fields in use, buildAddress() turns them into one record and the
 * runSave() coroutine sends it. The page closes with true on success and stays open with its texts
 * on failure.
 */
#include "features/address/presentation/add_address_page.h"

#include "core/widgets/simple_map_address_picker.h"
#include "features/address/presentation/widgets/pickup_store_search_dialog.h"
#include "features/address/presentation/widgets/taiwan_address_selector.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/services/address_helper.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/user_addresses_api.h"
#include "porlu/api/api_client.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::address {

using namespace core;
using api::UserAddress;

namespace {

// The content stops growing at this width and the stretches on both sides share the rest: a row of
// 1000 leaves 280, so 140 on each side.
constexpr int kMaxContentWidth = 720;

Logger &pageLogger()
{
    return LoggerConfig::getLogger(u"AddAddressPage"_qs);
}

const QList<ServiceType> &selectableTypes()
{
    static const QList<ServiceType> types{ServiceType::HOME_DELIVERY, ServiceType::SEVEN_ELEVEN,
                                          ServiceType::FAMILY_MART, ServiceType::HILIFE, ServiceType::OK_MART};
    return types;
}

// An absent type is mapped to the unknown value first, so both reach the default branch and read
// as a method still to be decided.
QString serviceTypeName(const std::optional<ServiceType> &type)
{
    const auto &l = l10n::catalogue();
    switch (type ? type->value() : ServiceType::unknown_default_open_api) {
    case ServiceType::HOME_DELIVERY: return l.shippingHomeDelivery();
    case ServiceType::SEVEN_ELEVEN: return l.shippingSevenElevenPickup();
    case ServiceType::FAMILY_MART: return l.shippingFamilyMartPickup();
    case ServiceType::HILIFE: return l.shippingHilifePickup();
    case ServiceType::OK_MART: return l.shippingOkMartPickup();
    default: return l.pickupMethodPending();
    }
}

// Empty for an absent or unknown type; serviceRow() then leaves the second line out.
QString serviceTypeDescription(const std::optional<ServiceType> &type)
{
    const auto &l = l10n::catalogue();
    if (type && type->value() == ServiceType::HOME_DELIVERY)
        return l.addAddressHomeDeliveryDescription();
    if (AddAddressPage::isStoreType(type))
        return l.addAddressStorePickupDescription();
    return QString();
}

QString serviceTypeIcon(const std::optional<ServiceType> &type)
{
    return AddAddressPage::isStoreType(type) ? u"store"_qs : u"local_shipping"_qs;
}

// A field's text trimmed, else the chosen value, else empty.
QString fieldOrChosen(const AppTextField *field, const std::optional<QString> &chosen)
{
    // Typed text wins over the selection. A field holding only spaces counts as empty and falls
    // back to the chosen value.
    const QString text = field->text().trimmed();
    if (!text.isEmpty())
        return text;
    return chosen.value_or(QString());
}

std::optional<double> coordinate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw std::runtime_error((u"FormatException: Invalid double "_qs + text).toStdString());
    return value;
}

// Opens the store search on a tap anywhere in a read-only field.
class TapOpens : public QObject
{
public:
    TapOpens(QObject *parent, std::function<void()> onTap)
        : QObject(parent)
        , m_onTap(std::move(onTap))
    {}

protected:
    // Acts on the release, not the press, and hands the event on, so the watched field still
    // handles it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_onTap();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// service is constructed from api, and members initialise in the order they are declared, so api
// has to stay first.
struct AddAddressPage::Backend {
    api::UserAddressesApi api{api::ApiClient::defaultApiClient()};
    AddressService service{api};
};

// Turns the route's raw values into typed arguments. A missing or null address gives the add form,
// and so does one that does not decode: the exception is logged and editAddress stays empty.
AddAddressPageArgs AddAddressPageArgs::fromWire(const std::optional<api::Json> &editAddress,
                                                const std::optional<QString> &initialServiceType)
{
    AddAddressPageArgs args;
    if (editAddress && !editAddress->is_null()) {
        try {
            args.editAddress = UserAddress::fromJson(*editAddress);
        } catch (const std::exception &e) {
            pageLogger().warning(u"The address to edit does not decode"_qs, logTextOf(e));
        }
        if (!args.editAddress)
            pageLogger().warning(u"The address to edit is not an address record"_qs);
    }
    if (initialServiceType) {
        args.initialServiceType = ServiceType::fromJson(api::Json(initialServiceType->toStdString()));
        if (!args.initialServiceType)
            pageLogger().warning(u"Unknown service type: "_qs + *initialServiceType);
    }
    return args;
}

// Decides which section is shown, which fields a save checks and whether the phone is required. An
// absent or unknown type also gives false, so a caller that needs a real choice must test for one
// itself, as saveAddress() does.
bool AddAddressPage::isStoreType(const std::optional<ServiceType> &type)
{
    if (!type)
        return false;
    switch (type->value()) {
    case ServiceType::SEVEN_ELEVEN:
    case ServiceType::FAMILY_MART:
    case ServiceType::HILIFE:
    case ServiceType::OK_MART: return true;
    default: return false;
    }
}

// The failure is described twice: first in the log form, which is searched for signs of a database
// or 500 error and then gives the message about a temporary outage; otherwise in the form for the
// user. A text containing "ApiException 500" takes the first way.
QString AddAddressPage::formatAddressSaveError(const std::exception_ptr &failure)
{
    const auto &l = l10n::catalogue();
    const LogText failureText = describeFailureForLog(failure); // not shown: read for the server's kind of failure
    if (failureText.contains(u"DATABASE_ERROR"_qs) || failureText.contains(u"ApiException 500"_qs)
        || failureText.contains(u"Database Error"_qs))
        return l.addressSaveTemporaryUnavailable();
    return l.operationFailedWithError(describeFailure(failure, l.pleaseTryAgainLater()));
}

// The order matters: the hidden texts exist before the map field that takes them by reference,
// every field exists before initializeEditMode() writes to it, and refresh() comes last because it
// needs the sections, the cards and the final type.
AddAddressPage::AddAddressPage(AddAddressPageServices services, AddAddressPageArgs args, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_args(std::move(args))
    , m_backend(std::make_shared<Backend>())
{
    setObjectName(u"addAddressPage"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    setPalette(palette);

    // The texts of the map field; it edits them and the save reads them.
    m_street = new QLineEdit(this);
    m_street->setObjectName(u"addressStreetText"_qs);
    m_longitude = new QLineEdit(this);
    m_longitude->setObjectName(u"addressLongitudeText"_qs);
    m_latitude = new QLineEdit(this);
    m_latitude->setObjectName(u"addressLatitudeText"_qs);
    // They are in no layout, so unless hidden they would appear over the page's top left corner.
    for (QLineEdit *text : {m_street, m_longitude, m_latitude})
        text->hide();

    // Set before the sections are built, because buildServiceTypeDisplayCard() reads it while it
    // creates its row.
    if (m_args.initialServiceType)
        m_serviceType = m_args.initialServiceType;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QToolButton *back = makeBackButton(this, l.notFoundBackButton(), [this] { m_services.router.pop(); });
    back->setObjectName(u"addAddressBackButton"_qs);
    back->setToolTip(core::plainToolTip(l.back()));
    m_save = makeTextButton(l.save(), this);
    m_save->setObjectName(u"saveAddressButton"_qs);
    m_save->setAccessibleName(l.saveAddress());
    connect(m_save, &QPushButton::clicked, this, &AddAddressPage::saveAddress);
    AppBarOptions bar;
    bar.titles = m_args.editAddress ? l.editAddress() : l.addAddress();
    bar.leading = back;
    bar.actions = {m_save};
    column->addWidget(AppBarBase::build(this, std::move(bar)));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"addAddressScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *viewport = new QWidget(scroll);
    auto *outer = new QHBoxLayout(viewport);
    outer->setContentsMargins(frontstageListPadding(this));
    auto *content = new QWidget(viewport);
    content->setObjectName(u"addAddressContent"_qs);
    content->setMaximumWidth(kMaxContentWidth);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(24);
    outer->addStretch(0);
    outer->addWidget(content, 1);
    outer->addStretch(0);
    scroll->setWidget(viewport);
    column->addWidget(scroll, 1);

    sections->addWidget(buildSection(u"basicInfoSection"_qs, l.basicInfo(), {buildBasicFields()}));
    // The type can be changed while editing or when the route named none; an add form opened for a
    // given type shows it as a fixed card. m_serviceCards then stays empty and refresh() has no
    // cards to redraw.
    QWidget *logistics =
        m_args.editAddress || !m_args.initialServiceType ? buildServiceTypeCards() : buildServiceTypeDisplayCard();
    sections->addWidget(buildSection(u"logisticsServiceSection"_qs, l.logisticsService(), {logistics}));
    // Both this and the home section are built whatever the type is, since the cards can switch it
    // later and initializeEditMode() fills the fields of both.
    m_storeSection =
        buildSection(u"convenienceStoreSection"_qs, l.convenienceStoreInfo(), {buildConvenienceStoreFields()});
    sections->addWidget(m_storeSection);
    m_homeSection = buildSection(u"addressInfoSection"_qs, l.addressInfo(), {buildHomeAddressFields()});
    sections->addWidget(m_homeSection);

    auto *defaultRow = new QWidget;
    auto *defaultLayout = new QHBoxLayout(defaultRow);
    defaultLayout->setContentsMargins(0, 0, 0, 0);
    auto *defaultTexts = new QVBoxLayout();
    defaultTexts->setSpacing(2);
    defaultTexts->addWidget(makePlainLabel(l.setAsDefaultAddress(), themeTextStyle(this, TextStyle::bodyLarge)));
    defaultTexts->addWidget(
        makePlainLabel(l.defaultAddressDescription(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant)));
    defaultLayout->addLayout(defaultTexts, 1);
    m_default = new QCheckBox(defaultRow);
    m_default->setObjectName(u"defaultAddressSwitch"_qs);
    m_default->setAccessibleName(l.setAsDefaultAddress());
    defaultLayout->addWidget(m_default);
    sections->addWidget(buildSection(u"otherSettingsSection"_qs, l.otherSettings(), {defaultRow}));
    sections->addStretch(1);

    if (m_args.editAddress)
        initializeEditMode();
    refresh();
}

AddAddressPage::~AddAddressPage() = default;

// Needs m_args.editAddress to be set and all fields to be built. The chosen values are written
// directly instead of through their setters, as the region selector does not exist yet and is
// built from them when its tile is opened.
void AddAddressPage::initializeEditMode()
{
    const UserAddress &address = *m_args.editAddress;
    m_name->setText(address.recipientName);
    m_phone->setText(address.recipientPhone);
    m_street->setText(address.fullAddress.value_or(QString()));
    m_default->setChecked(address.isDefault);
    m_chosenCity = address.city;
    m_chosenDistrict = address.district;
    m_chosenPostalCode = address.postalCode;
    m_cityField->setText(address.city);
    m_districtField->setText(address.district);
    m_postalCode->setText(address.postalCode);
    // A missing coordinate leaves its text empty, which coordinate() turns back into no value on
    // saving.
    if (address.longitude)
        m_longitude->setText(SimpleMapAddressPicker::decimalText(*address.longitude));
    if (address.latitude)
        m_latitude->setText(SimpleMapAddressPicker::decimalText(*address.latitude));
    if (address.storeName)
        m_storeName->setText(*address.storeName);
    if (address.storeCode)
        m_storeCode->setText(*address.storeCode);
    if (address.storeAddress)
        m_storeAddress->setText(*address.storeAddress);
    // The address's own type replaces one given by the route. It is assigned directly, because
    // chooseServiceType() would clear the store texts for a home address; the constructor calls
    // refresh() afterwards.
    m_serviceType = address.serviceType;
    pageLogger().info(u"初始化編輯模式: "_qs + address.recipientName);
}

// Wraps the children in a titled card. The layout gives them to body, body goes to the card, and
// the card stays without a parent until the caller adds it to a layout. name is the card's object
// name; the visible heading is title.
QWidget *AddAddressPage::buildSection(const QString &name, const QString &title, QList<QWidget *> children)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = makePlainLabel(title, themeTextStyle(this, TextStyle::titleMedium, 700), body);
    heading->setObjectName(u"sectionTitle"_qs);
    column->addWidget(heading);
    column->addSpacing(12);
    for (QWidget *child : children)
        column->addWidget(child);
    auto *card = new FrontstageCard(body);
    card->setObjectName(name);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *AddAddressPage::buildBasicFields()
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    AppTextField::Options name;
    name.label = l.recipientName();
    name.validator = [](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return l10n::catalogue().pleaseEnterRecipientName();
        return std::nullopt;
    };
    m_name = new AppTextField(std::move(name), box);
    m_name->setObjectName(u"recipientNameField"_qs);
    column->addWidget(m_name);
    AppTextField::Options phone;
    phone.label = l.contactPhoneLabel();
    phone.keyboardType = KeyboardType::phone;
    // Reads m_serviceType when it runs, not when it is made, so one field serves both kinds: an
    // empty phone passes for a store pickup and fails for home delivery.
    phone.validator = [this](const QString &text) -> std::optional<QString> {
        if (!isStoreType(m_serviceType) && text.isEmpty())
            return l10n::catalogue().pleaseEnterContactPhone();
        return std::nullopt;
    };
    m_phone = new AppTextField(std::move(phone), box);
    m_phone->setObjectName(u"recipientPhoneField"_qs);
    column->addWidget(m_phone);
    return box;
}

// Builds a fresh row for one type; its colours are fixed at creation, so a change of selection
// needs a new row. muted overrides chosen: the display card passes both and gets faded colours
// with an unfilled circle, while a chosen card gets the primary fill.
QWidget *AddAddressPage::serviceRow(ServiceType type, bool chosen, bool muted, QWidget *parent)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor markColour = muted ? withOpacity(scheme.onSurface, 0.5) : chosen ? scheme.primary : scheme.outline;
    auto *mark = core::makeTextLabel(row);
    mark->setObjectName(u"serviceTypeMark"_qs);
    mark->setFixedSize(20, 20);
    mark->setAlignment(Qt::AlignCenter);
    // A radius of 10 on the fixed 20 by 20 box makes the border a circle.
    mark->setStyleSheet(u"QLabel { border: 2px solid %1; border-radius: 10px; background: %2; }"_qs.arg(
        cssColor(markColour), chosen && !muted ? cssColor(scheme.primary) : u"transparent"_qs));
    // Over the filled circle the check needs the contrasting onPrimary; muted has no fill behind
    // it, so the border colour is used. The device pixel ratio keeps the icon sharp on
    // high-density screens.
    if (chosen)
        mark->setPixmap(kitIconPixmap(u"check"_qs, muted ? markColour : scheme.onPrimary, 14, devicePixelRatioF()));
    layout->addWidget(mark);
    layout->addSpacing(16);
    const QColor iconColour = muted    ? withOpacity(scheme.onSurface, 0.5)
                              : chosen ? scheme.primary
                                       : scheme.onSurfaceVariant;
    layout->addWidget(new IconLabel(serviceTypeIcon(type), 24, iconColour, row));
    layout->addSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    TextStyleSpec nameStyle =
        themeTextStyle(this, TextStyle::bodyLarge, 600, muted ? withOpacity(scheme.onSurface, 0.6) : scheme.onSurface);
    nameStyle.size = 16;
    auto *name = makePlainLabel(serviceTypeName(type), nameStyle, row);
    name->setObjectName(u"serviceTypeName"_qs);
    texts->addWidget(name);
    const QString description = serviceTypeDescription(type);
    if (!description.isEmpty()) {
        TextStyleSpec descriptionStyle =
            themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, withOpacity(scheme.onSurface, 0.7));
        descriptionStyle.size = 14;
        auto *text = makePlainLabel(description, descriptionStyle, row);
        text->setWordWrap(true);
        texts->addWidget(text);
    }
    layout->addLayout(texts, 1);
    return row;
}

// The cards start without content; refresh() puts the rows in and marks the chosen one. It finds
// each card's type by the wire text in the property, so that property and the type captured for
// the tap must stay the same.
QWidget *AddAddressPage::buildServiceTypeCards()
{
    auto *box = new QWidget;
    box->setObjectName(u"serviceTypeCards"_qs);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const ServiceType type : selectableTypes()) {
        auto *card = new FrontstageCard(nullptr, box);
        card->setObjectName(u"serviceTypeCard_"_qs + type.wireText());
        card->setProperty("serviceType", type.wireText());
        card->setPadding(QMargins(16, 16, 16, 16));
        card->setSemanticLabel(l10n::catalogue().selectServiceTypeSemantics(serviceTypeName(type)));
        card->setOnTap([this, type] { chooseServiceType(type); });
        m_serviceCards.append(card);
        column->addWidget(card);
    }
    return box;
}

// Shows a type the user cannot change here: the card gets no tap handler and its row is muted. An
// empty m_serviceType would be drawn as the unknown type, which serviceTypeName() words as
// pending.
QWidget *AddAddressPage::buildServiceTypeDisplayCard()
{
    m_displayCard = new FrontstageCard;
    m_displayCard->setObjectName(u"serviceTypeDisplayCard"_qs);
    m_displayCard->setProperty("serviceType", m_serviceType ? m_serviceType->wireText() : QString());
    m_displayCard->setPadding(QMargins(16, 16, 16, 16));
    m_displayCard->setChild(
        serviceRow(m_serviceType.value_or(ServiceType::unknown_default_open_api), true, true, m_displayCard));
    return m_displayCard;
}

QWidget *AddAddressPage::buildHomeAddressFields()
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const AppColorScheme &scheme = kitScheme(this);
    auto *help = makePlainLabel(
        l.homeDeliveryRegionHelp(),
        themeTextStyle(this, TextStyle::bodySmall, std::nullopt, withOpacity(scheme.onSurface, 0.72)), box);
    help->setObjectName(u"homeDeliveryRegionHelp"_qs);
    help->setWordWrap(true);
    column->addWidget(help);
    QPushButton *preset = makeFilledButton(l.useBangkokThailandExample(), box, u"auto_fix_high"_qs);
    preset->setObjectName(u"useBangkokThailandExampleButton"_qs);
    preset->setAccessibleName(l.useBangkokThailandExample());
    preset->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px 16px; }"_qs.arg(
            cssColor(scheme.secondaryContainer), cssColor(scheme.onSecondaryContainer)));
    connect(preset, &QPushButton::clicked, this, &AddAddressPage::fillBangkokHomeDeliveryAddress);
    column->addWidget(preset, 0, Qt::AlignLeft);

    // Asked by the validators each time they run. They hold copies of this lambda, which captures
    // just the page pointer, so it stays usable after this function returns.
    auto homeOnly = [this] { return m_serviceType && m_serviceType->value() == ServiceType::HOME_DELIVERY; };
    auto *row = new QWidget(box);
    auto *flow = new FlowLayout(row, 16, 16, false);
    flow->setContentsMargins(0, 0, 0, 0);
    AppTextField::Options postal;
    postal.label = l.postalCode();
    postal.hint = l.homeDeliveryPostalCodeHint();
    postal.keyboardType = KeyboardType::number;
    postal.validator = [homeOnly](const QString &text) -> std::optional<QString> {
        if (!homeOnly())
            return std::nullopt;
        const QString code = text.trimmed();
        if (code.isEmpty())
            return l10n::catalogue().pleaseEnterPostalCode();
        // static, so the pattern is compiled once. After trimming, "10110" and " 106 " pass, "12"
        // is too short and "123-456" contains a character that is not a digit. fieldOrChosen()
        // trims too, so the checked text is the saved one.
        static const QRegularExpression pattern(u"^\\d{3,10}$"_qs);
        // QRegularExpression's \d also takes other scripts' digits; the postcode is ASCII digits only.
        bool ascii = true;
        for (const QChar c : code)
            ascii = ascii && c.unicode() >= u'0' && c.unicode() <= u'9';
        if (!ascii || !pattern.match(code).hasMatch())
            return l10n::catalogue().homeDeliveryPostalCodeInvalid();
        return std::nullopt;
    };
    m_postalCode = new AppTextField(std::move(postal), row);
    m_postalCode->setObjectName(u"homePostalCodeField"_qs);
    m_postalCode->setFixedWidth(180);
    flow->addWidget(m_postalCode);
    AppTextField::Options city;
    city.label = l.city();
    city.hint = l.homeDeliveryCityHint();
    city.validator = [homeOnly](const QString &text) -> std::optional<QString> {
        if (homeOnly() && text.trimmed().isEmpty())
            return l10n::catalogue().pleaseSelectCity();
        return std::nullopt;
    };
    m_cityField = new AppTextField(std::move(city), row);
    m_cityField->setObjectName(u"homeCityField"_qs);
    m_cityField->setFixedWidth(220);
    flow->addWidget(m_cityField);
    AppTextField::Options district;
    district.label = l.district();
    district.hint = l.homeDeliveryDistrictHint();
    district.validator = [homeOnly](const QString &text) -> std::optional<QString> {
        if (homeOnly() && text.trimmed().isEmpty())
            return l10n::catalogue().pleaseSelectDistrict();
        return std::nullopt;
    };
    m_districtField = new AppTextField(std::move(district), row);
    m_districtField->setObjectName(u"homeDistrictField"_qs);
    m_districtField->setFixedWidth(220);
    flow->addWidget(m_districtField);
    column->addWidget(row);

    SimpleMapAddressPicker::Options map;
    map.enabled = true;
    map.label = l.detailedAddress();
    map.hint = l.tapToChooseAddress();
    // The address a parcel is delivered to, not a pickup point.
    map.mapTitle = l.selectDeliveryAddress();
    map.tileUrlTemplate = m_services.tileUrlTemplate;
    map.tileCacheDirectory = m_services.tileCacheDirectory;
    // Does not test the type, unlike the validators above: saveAddress() includes this field only
    // when the type is not a store.
    map.validator = [](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return l10n::catalogue().pleaseEnterDetailedAddress();
        return std::nullopt;
    };
    map.onChanged = [](const QString &address, double latitude, double longitude) {
        pageLogger().info(u"地址已選擇: "_qs + address + u" ("_qs + QString::number(latitude) + u", "_qs
                          + QString::number(longitude) + u")"_qs);
    };
    // initializeEditMode() fills the three texts later and buildAddress() reads them on saving.
    // Mind the order: longitude comes before latitude here, but onChanged receives latitude first.
    m_map = new SimpleMapAddressPicker(*m_street, *m_longitude, *m_latitude, m_services.positions,
                                       m_services.forwardGeocoder, m_services.reverseGeocoder, std::move(map), box);
    m_map->setObjectName(u"detailedAddressMapField"_qs);
    column->addWidget(m_map);

    auto *tileTitle = core::makeTextLabel(l.traditionalAddressSelection());
    QFont font = tileTitle->font();
    font.setPixelSize(14);
    tileTitle->setFont(font);
    // Stays empty until syncTaiwanSelector() puts the selector in.
    m_taiwanBox = new QWidget;
    m_taiwanBox->setObjectName(u"taiwanSelectorBox"_qs);
    auto *taiwanColumn = new QVBoxLayout(m_taiwanBox);
    taiwanColumn->setContentsMargins(0, 8, 0, 8);
    m_taiwanTile =
        new SemanticExpansionTile(l.traditionalAddressSelection(), tileTitle, {m_taiwanBox}, false, false, box);
    m_taiwanTile->setObjectName(u"traditionalAddressSelectionTile"_qs);
    m_taiwanTile->setExpanded(false);
    connect(m_taiwanTile->header(), &QToolButton::clicked, this, &AddAddressPage::syncTaiwanSelector);
    column->addWidget(m_taiwanTile);
    return box;
}

// Brings the region selector in line with the tile and the chosen values. Collapsed, it deletes
// the selector, which does nothing when there is none; expanded, it updates the existing one or
// builds it in m_taiwanBox. Call it after changing a chosen value, or an open selector keeps the
// old one.
void AddAddressPage::syncTaiwanSelector()
{
    if (!m_taiwanTile->isExpanded()) {
        // Collapsing discards the selector; expanding builds a new one from the chosen values.
        delete m_taiwanSelector.data();
        return;
    }
    TaiwanAddressSelector::Args args{
        .initialCity = m_chosenCity,
        .initialDistrict = m_chosenDistrict,
        .initialPostalCode = m_chosenPostalCode,
        .onCityChanged = [this](const std::optional<QString> &city) { setChosenCity(city); },
        .onDistrictChanged = [this](const std::optional<QString> &district) { setChosenDistrict(district); },
        .onPostalCodeChanged = [this](const std::optional<QString> &code) { setChosenPostalCode(code); },
        .cityLabel = u"City"_qs,
        .districtLabel = u"District"_qs,
        .postalCodeLabel = u"Postal Code"_qs,
    };
    // An existing selector is updated in place, because this can run inside one of its own
    // callbacks: onCityChanged leads to setChosenCity() and back here. Replacing it then would
    // destroy the object that is still calling.
    if (m_taiwanSelector) {
        m_taiwanSelector->setArgs(std::move(args));
        return;
    }
    m_taiwanSelector = new TaiwanAddressSelector(std::move(args), m_taiwanBox);
    m_taiwanBox->layout()->addWidget(m_taiwanSelector);
}

// Takes a city picked in the selector. An equal value returns at once, so if the selector reports
// the same city back after setArgs(), the exchange ends there instead of looping. The text field
// follows the choice, but typing in the field does not change m_chosenCity.
void AddAddressPage::setChosenCity(const std::optional<QString> &city)
{
    if (city == m_chosenCity)
        return;
    m_chosenCity = city;
    m_cityField->setText(city.value_or(QString()));
    syncTaiwanSelector();
}

// The member is set before syncTaiwanSelector(), which passes it on to the selector; the other way
// round the selector would get the old district.
void AddAddressPage::setChosenDistrict(const std::optional<QString> &district)
{
    if (district == m_chosenDistrict)
        return;
    m_chosenDistrict = district;
    m_districtField->setText(district.value_or(QString()));
    syncTaiwanSelector();
}

// The code lands in the text field, where the home validator checks it on saving like a typed one.
void AddAddressPage::setChosenPostalCode(const std::optional<QString> &postalCode)
{
    if (postalCode == m_chosenPostalCode)
        return;
    m_chosenPostalCode = postalCode;
    m_postalCode->setText(postalCode.value_or(QString()));
    syncTaiwanSelector();
}

// Makes a read-only field whose text is changed by code: applyStore() and initializeEditMode()
// fill it, the clear button or a change to home delivery empties it, and a tap opens the store
// search. required is the message for an empty field, not a flag. The field has no parent until
// buildConvenienceStoreFields() gives it one.
AppTextField *AddAddressPage::storeField(const QString &name, const QString &label, const QString &clearName,
                                         const QString &clearLabel, const QString &required, int lines)
{
    auto *clear = new QToolButton;
    clear->setObjectName(clearName);
    clear->setIcon(kitIcon(u"clear"_qs, kitScheme(this).onSurfaceVariant, 20));
    clear->setAutoRaise(true);
    clear->setToolTip(core::plainToolTip(l10n::catalogue().clear()));
    clear->setAccessibleName(clearLabel);
    clear->setVisible(false);
    AppTextField::Options options;
    options.label = label;
    options.maxLines = lines;
    options.suffixIcon = clear;
    options.onChanged = [clear](const QString &text) { clear->setVisible(!text.isEmpty()); };
    options.validator = [required](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return required;
        return std::nullopt;
    };
    auto *field = new AppTextField(std::move(options));
    field->setObjectName(name);
    // field is also the context object, so the connection ends with it and the lambda cannot reach
    // a deleted field.
    connect(clear, &QToolButton::clicked, field, [field] { field->setText(QString()); });
    auto *tap = new TapOpens(field, [this] { showStoreSearchDialog(); });
    // The field has either a line edit or a text edit. In a text edit the mouse events go to the
    // viewport, so a filter on the edit itself would miss the taps.
    if (QLineEdit *line = field->lineEdit()) {
        line->setReadOnly(true);
        line->installEventFilter(tap);
    } else if (QPlainTextEdit *text = field->textEdit()) {
        text->setReadOnly(true);
        text->viewport()->installEventFilter(tap);
    }
    return field;
}

QWidget *AddAddressPage::buildConvenienceStoreFields()
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QPushButton *search = makeFilledButton(l.searchStores(), box, u"search"_qs);
    search->setObjectName(u"searchPickupStoreButton"_qs);
    search->setAccessibleName(l.searchPickupStore());
    search->setMinimumHeight(48);
    connect(search, &QPushButton::clicked, this, &AddAddressPage::showStoreSearchDialog);
    column->addWidget(search);
    m_storeName = storeField(u"storeNameField"_qs, l.convenienceStoreName(), u"clearStoreName"_qs, l.clearStoreName(),
                             l.pleaseEnterConvenienceStoreName(), 1);
    m_storeCode = storeField(u"storeCodeField"_qs, l.convenienceStoreCode(), u"clearStoreCode"_qs, l.clearStoreCode(),
                             l.pleaseEnterConvenienceStoreCode(), 1);
    m_storeAddress = storeField(u"storeAddressField"_qs, l.convenienceStoreAddress(), u"clearStoreAddress"_qs,
                                l.clearStoreAddress(), l.pleaseEnterConvenienceStoreAddress(), 2);
    for (AppTextField *field : {m_storeName, m_storeCode, m_storeAddress}) {
        field->setParent(box);
        column->addWidget(field);
    }
    return box;
}

// Moving to home delivery empties the store texts, so a later return to a store type starts blank
// and the required checks ask for a new search. The home fields keep their text in the other
// direction. refresh() has to follow, as the cards and sections do not track m_serviceType by
// themselves.
void AddAddressPage::chooseServiceType(ServiceType type)
{
    m_serviceType = type;
    if (!isStoreType(type)) {
        m_storeName->setText(QString());
        m_storeCode->setText(QString());
        m_storeAddress->setText(QString());
    }
    refresh();
}

void AddAddressPage::refresh()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const bool store = isStoreType(m_serviceType);
    // Mirrors the phone validator, which accepts an empty phone for the same store types.
    m_phone->setLabel(store ? l.contactPhoneLabel() + u" ("_qs + l.optional() + u")"_qs : l.contactPhoneLabel());
    for (FrontstageCard *card : std::as_const(m_serviceCards)) {
        const auto type = ServiceType::fromWireText(card->property("serviceType").toString());
        const bool chosen = type && m_serviceType == *type;
        card->setChild(serviceRow(*type, chosen, false, card));
        card->setSelected(chosen);
        card->setBackgroundColor(chosen ? withOpacity(scheme.primaryContainer, 0.35) : scheme.surfaceContainerHighest);
        card->setBorderColor(chosen ? scheme.primary : withOpacity(scheme.outlineVariant, 0.5));
    }
    // At most one of the two shows: SEVEN_ELEVEN gives the store section, HOME_DELIVERY the home
    // section, and no type hides both until a card is tapped.
    m_storeSection->setVisible(m_serviceType.has_value() && store);
    m_homeSection->setVisible(m_serviceType.has_value() && !store);
}

// Replaces city, district and postal code whatever they held, but writes the street only when it
// is blank, so an address already entered is kept. The members are set directly and synced once at
// the end; going through the setters would update an open selector after each value.
void AddAddressPage::fillBangkokHomeDeliveryAddress()
{
    m_chosenCity = u"Bangkok"_qs;
    m_chosenDistrict = u"Thailand"_qs;
    m_chosenPostalCode = u"10110"_qs;
    m_cityField->setText(*m_chosenCity);
    m_districtField->setText(*m_chosenDistrict);
    m_postalCode->setText(*m_chosenPostalCode);
    if (m_street->text().trimmed().isEmpty())
        m_street->setText(u"Bangkok, Thailand 10110"_qs);
    syncTaiwanSelector();
}

// Does nothing without a type, which the dialog needs for its search, or while m_storeDialog is
// set, so repeated taps do not stack dialogs. open() returns at once; the result arrives through
// finished.
void AddAddressPage::showStoreSearchDialog()
{
    if (!m_serviceType || m_storeDialog)
        return;
    auto *dialog = new PickupStoreSearchDialog(m_services.pickupStores, *m_serviceType, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_storeDialog = dialog;
    // A dialog closed without a choice changes nothing. WA_DeleteOnClose deletes through the event
    // loop, so the dialog can still be read here.
    connect(dialog, &QDialog::finished, this, [this, dialog](int) {
        if (dialog->chosenStore())
            applyStore(*dialog->chosenStore());
    });
    dialog->open();
}

void AddAddressPage::applyStore(const api::PickupStore &store)
{
    m_storeName->setText(store.storeName);
    m_storeCode->setText(store.storeCode);
    m_storeAddress->setText(store.storeAddress);
    // When the store has no address, its city and district stand in, joined without a separator:
    // "台北市" and "信義區" give "台北市信義區". If these are missing too, the field stays empty and its
    // validator stops the save.
    if (m_storeAddress->text().isEmpty()) {
        QString place;
        for (const std::optional<QString> &part : {store.city, store.district}) {
            if (part && !part->isEmpty())
                place += *part;
        }
        m_storeAddress->setText(place);
    }
    // Kept in the members alone: the hidden home fields keep their text, and fieldOrChosen() takes
    // these values where a field is blank.
    m_chosenCity = store.city;
    m_chosenDistrict = store.district;
    syncTaiwanSelector();
}

// Expects saveAddress() to have validated the fields, and throws when a coordinate text is not a
// number. Store texts are copied only for a store type, while region, street and coordinates are
// read for either kind.
UserAddress AddAddressPage::buildAddress() const
{
    const bool store = isStoreType(m_serviceType);
    UserAddress address;
    // Editing keeps the record's id, so the update concerns the same address; a new one is sent
    // with 0.
    address.id = m_args.editAddress ? m_args.editAddress->id : 0;
    address.userId = 0;
    address.recipientName = m_name->text();
    address.recipientPhone = m_phone->text();
    address.postalCode = fieldOrChosen(m_postalCode, m_chosenPostalCode);
    address.city = fieldOrChosen(m_cityField, m_chosenCity);
    address.district = fieldOrChosen(m_districtField, m_chosenDistrict);
    address.detailedAddress = m_street->text().trimmed();
    address.longitude = coordinate(m_longitude->text());
    address.latitude = coordinate(m_latitude->text());
    address.serviceType = m_serviceType;
    if (store) {
        address.storeName = m_storeName->text();
        address.storeCode = m_storeCode->text();
        address.storeAddress = m_storeAddress->text();
    }
    address.isDefault = m_default->isChecked();
    address.isActive = true;
    address.createdAt = api::WireDateTime::fromQDateTime(QDateTime::currentDateTime());
    address.updatedAt = api::WireDateTime::fromQDateTime(QDateTime::currentDateTime());
    // A store "Main" with code 123456 at "1 First Road" gives "Main (123456)", a line break and "1
    // First Road". For home delivery the text equals detailedAddress.
    address.fullAddress =
        store ? m_storeName->text() + u" ("_qs + m_storeCode->text() + u")\n"_qs + m_storeAddress->text()
              : m_street->text().trimmed();
    return address;
}

// Checks the form and launches the request; runSave() handles the outcome. A missing type, an
// invalid field or an unreadable coordinate returns before m_saving is set, so the user can
// correct the form and press again.
void AddAddressPage::saveAddress()
{
    if (m_saving)
        return;
    if (!m_serviceType) {
        AppToast::error(this, l10n::catalogue().pleaseSelectServiceType());
        return;
    }
    // Every field shows its own message; the save stops at any of them.
    bool valid = true;
    const bool store = isStoreType(m_serviceType);
    // Only fields of the visible section join in, because an empty field in the hidden one would
    // block the save with a message nobody sees.
    QList<AppTextField *> fields{m_name, m_phone};
    if (store)
        fields << m_storeName << m_storeCode << m_storeAddress;
    else
        fields << m_postalCode << m_cityField << m_districtField << m_map->field();
    // validate() stands left of &&, so it still runs after an earlier field failed; with the
    // operands swapped, the later fields would be skipped.
    for (AppTextField *field : fields)
        valid = field->validate() && valid;
    if (!valid)
        return;
    UserAddress address;
    try {
        address = buildAddress();
    } catch (const std::exception &) {
        // Only the coordinates are read from text here.
        AppToast::error(this, l10n::catalogue().addressCoordinatesInvalid());
        return;
    }
    // Set before the launch: a QCoro task starts running at once and runSave() resets both, so
    // setting them afterwards could undo that reset and leave the button disabled.
    m_saving = true;
    m_save->setEnabled(false);
    m_actions.launch(runSave(m_backend, std::move(address), isEditing()), u"AddAddressPage.save"_qs);
}

// Takes the backend and the address by value, because reference parameters could dangle once
// saveAddress() returns while the coroutine is suspended.
QCoro::Task<> AddAddressPage::runSave(std::shared_ptr<Backend> backend, UserAddress address, bool editing)
{
    // The backend stays alive with this request even when the page closes meanwhile.
    QCoro::Task<UserAddress> request = editing ? backend->service.updateAddress(std::move(address))
                                               : backend->service.createAddress(std::move(address));
    // attempt() delivers a failure as a value instead of an exception, so the two lines that allow
    // saving again run for both outcomes. The code from here on uses the page's members, so the
    // page has to exist when the coroutine resumes.
    auto saved = co_await m_actions.guard(attempt(std::move(request)));
    m_saving = false;
    m_save->setEnabled(true);
    if (!saved) {
        AppToast::error(this, formatAddressSaveError(saved.failure()));
        co_return;
    }
    const auto &l = l10n::catalogue();
    AppToast::success(this, editing ? l.addressUpdatedSuccessfully() : l.addressCreatedSuccessfully());
    // Comes last, since it takes this page off the router; true is the result that reports a saved
    // address, whereas the back button pops without one.
    m_services.router.pop(true);
}

} // namespace porlu::features::address

#include "moc_add_address_page.cpp"
