/*
 * Turns the JSON map of delivery offers into options sorted by fee and shows them as cards. The
 * constructor, setInputs() and selectOption() go through rebuild(), which drops the old content
 * widget and makes a new one from getAvailableOptions(), so no card outlives a change of the
 * choice. That choice is m_chosen: it starts as the page's selectedOption and changes with another
 * address id from the page or with selectOption(). A tap or an assistive press on an address card
 * reaches selectOption(), and the page is told after the rebuild. The add-address buttons start
 * openAddAddress(), which waits for the opened page and reports a saved address.
 */
#include "core/widgets/shipping_selector.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/locale_date_format.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace porlu::core {

using api::Json;
using api::ShippingAddressOption;
using ServiceType = api::ShippingAddressOptionServiceTypeEnum;

namespace {

constexpr QRgb kChosenGreen = 0xFF4CAF50;
// 24 * 60 * 60 seconds times 1,000,000; the product does not fit 32 bits, so the LL suffix and
// qint64 are needed.
constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

struct ServiceKey {
    const char *key;
    ServiceType type;
};

// getAvailableOptions() walks this table, not the map, so a map key that is not listed here yields
// no card. The order matters too: options with equal fees keep the order of these rows.
constexpr ServiceKey kServiceKeys[] = {
    {"sevenEleven", ServiceType::SEVEN_ELEVEN},
    {"familyMart", ServiceType::FAMILY_MART},
    {"hilife", ServiceType::HILIFE},
    {"okMart", ServiceType::OK_MART},
    {"homeDelivery", ServiceType::HOME_DELIVERY},
};

// The fallback remark for a group that needs an address but carries no "message" text. A type
// without a case of its own gets the home delivery text.
QString needsAddressMessage(ServiceType type)
{
    const auto &l = l10n::catalogue();
    switch (type.value()) {
    case ServiceType::SEVEN_ELEVEN: return l.pleaseAddSevenElevenPickupAddress();
    case ServiceType::FAMILY_MART: return l.pleaseAddFamilyMartPickupAddress();
    case ServiceType::HILIFE: return l.pleaseAddHiLifePickupAddress();
    case ServiceType::OK_MART: return l.pleaseAddOkMartPickupAddress();
    default: return l.pleaseAddHomeDeliveryAddress();
    }
}

// Names the service on an address card, while pickupName() names it on a needs-address card and in
// shippingMethodName(). A type without a case shows its wire text, so the title is still filled
// for a service these texts do not cover.
QString displayName(ServiceType type)
{
    const auto &l = l10n::catalogue();
    switch (type.value()) {
    case ServiceType::SEVEN_ELEVEN: return u"7-ELEVEN"_qs;
    case ServiceType::FAMILY_MART: return l.familyMart();
    case ServiceType::HILIFE: return l.hilife();
    case ServiceType::OK_MART: return l.okMart();
    case ServiceType::HOME_DELIVERY: return l.shippingHomeDelivery();
    default: return type.wireText();
    }
}

QString pickupName(ServiceType type)
{
    const auto &l = l10n::catalogue();
    switch (type.value()) {
    case ServiceType::SEVEN_ELEVEN: return l.shippingSevenElevenPickup();
    case ServiceType::FAMILY_MART: return l.shippingFamilyMartPickup();
    case ServiceType::HILIFE: return l.shippingHilifePickup();
    case ServiceType::OK_MART: return l.shippingOkMartPickup();
    case ServiceType::HOME_DELIVERY: return l.shippingHomeDelivery();
    default: return type.wireText();
    }
}

// Returns a pointer into the object, valid as long as the object lives and is unchanged. It is
// null when the value is no object or lacks the key; a key holding JSON null gives a valid
// pointer, so callers still test the type of what they get.
const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> textOf(const Json &object, const char *key)
{
    const Json *v = member(object, key);
    return v && v->is_string() ? std::optional<QString>(QString::fromStdString(v->get<std::string>())) : std::nullopt;
}

std::optional<qint64> integerOf(const Json &object, const char *key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    // The unsigned test comes first because is_number_integer() is true for unsigned values as
    // well. A value above the qint64 maximum, such as 9223372036854775808, would turn negative in
    // the cast and gives nullopt instead.
    if (v->is_number_unsigned())
        return v->get<quint64>() <= quint64(std::numeric_limits<qint64>::max())
                   ? std::optional<qint64>(qint64(v->get<quint64>()))
                   : std::nullopt;
    return v->is_number_integer() ? std::optional<qint64>(v->get<qint64>()) : std::nullopt;
}

// The fee as the map keeps it: an integer stays an integer, a decimal a decimal.
std::optional<api::Number> feeOf(const Json &group)
{
    const Json *v = member(group, "shippingFee");
    if (!v)
        return std::nullopt;
    if (v->is_number_integer()) {
        if (const std::optional<qint64> whole = integerOf(group, "shippingFee"))
            return api::Number(*whole);
        // Reached by an integer too large for qint64: it is kept as a double, with less precision,
        // rather than lost. A fee of another JSON type, a string for instance, counts as no fee.
        return api::Number(v->get<double>());
    }
    if (v->is_number_float())
        return api::Number(v->get<double>());
    return std::nullopt;
}

// A text key part as the map writes it: the value's text, "null" when it has none.
QString keyPart(const Json &object, const char *key)
{
    const Json *v = member(object, key);
    if (!v || v->is_null())
        return u"null"_qs;
    // A string is taken without the quotes dump() would add, so the id 12 and the id "12" give the
    // same key part.
    if (v->is_string())
        return QString::fromStdString(v->get<std::string>());
    return QString::fromStdString(v->dump());
}

bool isFreeFee(const std::optional<api::Number> &fee)
{
    // A missing fee is not free: it gets no free badge, and shippingFeeText() sends it on to the
    // money formatter.
    return fee && DecimalAmount::from(*fee).isZero();
}

// The card as a button that says whether it is the chosen one.
class ShippingOptionCardAccessible : public QAccessibleWidget
{
public:
    explicit ShippingOptionCardAccessible(ShippingOptionCard *card)
        : QAccessibleWidget(card, QAccessible::Button)
    {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // Read from the card at the time of the call, so the state cannot lag behind setChosen().
        // The cast holds because the factory below makes this interface for a ShippingOptionCard
        // alone.
        s.selected = static_cast<const ShippingOptionCard *>(widget())->isChosen();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Calls the card's callback directly, without a simulated mouse click; an action with
        // another name is ignored.
        if (name == pressAction())
            static_cast<ShippingOptionCard *>(widget())->choose();
    }
};

QAccessibleInterface *shippingCardAccessible(const QString &className, QObject *object)
{
    // Qt offers a factory the class names of an object, and the name is compared with the one in
    // the meta object, which includes the namespace. Returning null for other classes lets Qt go
    // on to its other factories.
    if (className == QLatin1String(ShippingOptionCard::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new ShippingOptionCardAccessible(static_cast<ShippingOptionCard *>(object));
    return nullptr;
}

// The caller connects the click, because the empty panel opens the add-address page without a
// service and a needs-address card opens it with one.
QPushButton *addAddressButton(QWidget *context)
{
    const QString label = l10n::catalogue().addDeliveryAddress();
    QPushButton *button = makeFilledButton(label, context, u"add_location_alt"_qs);
    button->setObjectName(u"addDeliveryAddressButton"_qs);
    button->setAccessibleName(label);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

QString shippingMethodName(ServiceType type)
{
    return pickupName(type);
}

QString shippingFeeText(const std::optional<api::Number> &fee)
{
    if (isFreeFee(fee))
        return l10n::catalogue().freeShipping();
    // The one amount form of every fee and total: two decimals, then the currency.
    return PurchaseMoneyFormatter::amount(DecimalAmount::from(fee));
}

ShippingOptionCard::ShippingOptionCard(QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    // The initialiser of a function-local static runs once per process, so the factory is
    // registered with the first card and later cards skip it.
    static const bool installed = [] {
        QAccessible::installFactory(shippingCardAccessible);
        return true;
    }();
    Q_UNUSED(installed)
    setObjectName(u"shippingOptionCard"_qs);
}

void ShippingOptionCard::setOnChoose(std::function<void()> onChoose)
{
    // The callback is kept twice: here for choose(), and in the base class for taps. The copy has
    // to come before the move in the next line, which leaves the parameter unspecified.
    m_onChoose = onChoose;
    setOnTap(std::move(onChoose));
}

void ShippingOptionCard::choose()
{
    // The local copy keeps the function alive while it runs, even if the call replaces m_onChoose
    // or destroys the card. An empty callback does nothing.
    if (const auto onChoose = m_onChoose)
        onChoose();
}

void ShippingOptionCard::setChosen(bool chosen)
{
    m_chosen = chosen;
    setProperty("chosen", chosen);
    setBorderColor(chosen ? std::optional<QColor>(QColor::fromRgba(kChosenGreen)) : std::nullopt);
    // The state in the event marks which flags changed, not their new values. Assistive tools then
    // ask state(), so m_chosen has to be set before the event goes out.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

void ShippingOptionCard::paintEvent(QPaintEvent *event)
{
    // The base class paints first; the thicker border and the badge must lie on top of its frame.
    FrontstageCard::paintEvent(event);
    if (!m_chosen)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = QColor::fromRgba(kChosenGreen);
    // The frame draws a 1-wide border; the chosen card's is twice that.
    painter.setPen(QPen(green, 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide is centred on its path, so the rectangle is moved in by 1: the stroke then
    // covers 0 to 2 from the edge and is not cut off by the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    const QRectF badge(0, 0, 20, 20);
    QPainterPath corner;
    corner.addRoundedRect(badge, 8, 8);
    painter.fillPath(corner, green);
    // The 14-wide tick sits centred in the 20-wide badge: (20 - 14) / 2 = 3. The pixmap is made
    // for the screen's pixel ratio to stay sharp, and the empty source rectangle means the whole
    // pixmap.
    painter.drawPixmap(QRectF(3, 3, 14, 14), kitIconPixmap(u"check"_qs, Qt::white, 14, devicePixelRatioF()), QRectF());
}

// m_chosen is read from m_inputs because the parameter has been moved from by then; this relies on
// m_inputs being declared before m_chosen. Nothing is chosen on the buyer's behalf here, as that
// happens in setInputs() alone.
ShippingSelector::ShippingSelector(AppRouter &router, Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_router(&router)
    , m_inputs(std::move(inputs))
    , m_chosen(m_inputs.selectedOption)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"shippingSelector"_qs);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ShippingSelector::setInputs(Inputs inputs)
{
    const auto idOf = [](const std::optional<ShippingAddressOption> &option) {
        return option ? option->addressId : std::nullopt;
    };
    // Both comparisons need the old inputs, so they come before the move. The address id alone
    // decides: if the page passed 5, the buyer chose 7 and the page passes 5 again, the choice
    // stays 7. Going from 5 to no id counts as a change and clears the choice.
    const bool newSelection = idOf(inputs.selectedOption) != idOf(m_inputs.selectedOption);
    const bool newMap = inputs.shippingOptionsMap != m_inputs.shippingOptionsMap;
    m_inputs = std::move(inputs);
    if (newSelection)
        m_chosen = m_inputs.selectedOption;
    rebuild();
    if (newMap && !m_chosen) {
        // After the frame that shows the new map, and only while the selector is still there.
        QTimer::singleShot(0, this, [this] {
            // Checked again because the buyer may have tapped a card, or the page passed a
            // selection, between the request and this call.
            if (!m_chosen)
                selectFirstOption();
        });
    }
}

// Builds a fresh list from the map at every call. A group with addresses gives one option per
// address; a group without them gives one placeholder if needsAddress is true, and otherwise
// nothing. Values of an unexpected JSON type are skipped or left empty, so a malformed group does
// not stop the others.
QList<ShippingAddressOption> ShippingSelector::getAvailableOptions() const
{
    QList<ShippingAddressOption> options;
    if (!m_inputs.shippingOptionsMap)
        return options;
    const Json &map = *m_inputs.shippingOptionsMap;
    QSet<QString> seen;
    for (const ServiceKey &service : kServiceKeys) {
        const Json *groups = member(map, service.key);
        if (!groups || !groups->is_array())
            continue;
        const QString serviceKey = QString::fromLatin1(service.key);
        for (const Json &group : *groups) {
            const Json *addresses = member(group, "addresses");
            const Json *needsAddress = member(group, "needsAddress");
            const QString company = keyPart(group, "shippingCompany");
            if (addresses && addresses->is_array() && !addresses->empty()) {
                for (const Json &address : *addresses) {
                    // Service, address id and company together identify an offer. Two hilife
                    // groups without a company that both list address 12 give "hilife_12_null"
                    // twice: the first is kept with its group's fee, the second is dropped.
                    const QString key = serviceKey + u'_' + keyPart(address, "addressId") + u'_' + company;
                    if (seen.contains(key))
                        continue;
                    seen.insert(key);
                    ShippingAddressOption option;
                    // An id that is no integer stays empty. If the full address is missing as
                    // well, rebuild() shows the option as a needs-address card.
                    option.addressId = integerOf(address, "addressId");
                    option.recipientName = textOf(address, "recipientName");
                    option.recipientPhone = textOf(address, "recipientPhone");
                    option.fullAddress = textOf(address, "fullAddress");
                    option.serviceType = service.type;
                    option.shippingFee = feeOf(group);
                    option.estimatedDays = integerOf(group, "estimatedDays");
                    option.isAvailable = true;
                    option.isDefault = false;
                    options.append(std::move(option));
                }
            } else if (needsAddress && needsAddress->is_boolean() && needsAddress->get<bool>()) {
                // The prefix keeps placeholders apart from address keys, so one service and
                // company has at most one placeholder.
                const QString key = u"needs_address_"_qs + serviceKey + u'_' + company;
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                ShippingAddressOption option;
                option.serviceType = service.type;
                option.shippingFee = feeOf(group);
                option.estimatedDays = integerOf(group, "estimatedDays");
                option.isAvailable = true;
                option.isDefault = false;
                option.remark = textOf(group, "message").value_or(needsAddressMessage(service.type));
                options.append(std::move(option));
            }
        }
    }
    // Stable, so equal fees keep the table's order: fees of 60 for sevenEleven, 45 for hilife and
    // 45 for okMart come out as hilife, okMart, sevenEleven. selectFirstOption() relies on the
    // lowest fee being in front.
    std::stable_sort(options.begin(), options.end(), [](const auto &a, const auto &b) {
        return DecimalAmount::from(a.shippingFee).compare(DecimalAmount::from(b.shippingFee)) < 0;
    });
    return options;
}

QString ShippingSelector::getEstimatedDeliveryDateRange(qint64 days)
{
    const api::WireDateTime now = DateTimeFormatter::now();
    // Days are added as fixed steps of 24 hours, and the UTC flag of now is passed on so that the
    // dates are read in the same zone. With now on March 1 and 3 days, the start is March 4 and
    // the end March 6.
    const api::WireDateTime start =
        api::WireDateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + days * kMicrosPerDay, now.isUtc());
    const api::WireDateTime end =
        api::WireDateTime::fromMicrosecondsSinceEpoch(start.microsecondsSinceEpoch() + 2 * kMicrosPerDay, now.isUtc());
    return formatDateSkeleton(start, u"MMMd") + u" - "_qs + formatDateSkeleton(end, u"MMMd");
}

void ShippingSelector::selectOption(const ShippingAddressOption &option)
{
    // Set before rebuild(), which asks isChosenCard() for each address card. The page is told
    // last, so a callback that looks at the selector finds the new choice in place. The option may
    // refer to the copy held by the tapped card's callback, which is still alive here because
    // rebuild() deletes old cards later.
    m_chosen = option;
    rebuild();
    if (m_inputs.onOptionSelected)
        m_inputs.onOptionSelected(option);
}

// Takes the lowest fee, which may belong to a placeholder without an address. The page is told of
// it just as of a tap; an empty list leaves the choice as it is.
void ShippingSelector::selectFirstOption()
{
    const QList<ShippingAddressOption> options = getAvailableOptions();
    if (!options.isEmpty())
        selectOption(options.first());
}

bool ShippingSelector::isChosenCard(const ShippingAddressOption &option) const
{
    // The service is compared as well, because one address id can be offered by several: with
    // address 12 chosen under hilife, its okMart card stays unmarked.
    return m_chosen && m_chosen->addressId == option.addressId && m_chosen->serviceType == option.serviceType;
}

void ShippingSelector::rebuild()
{
    if (QWidget *old = m_content) {
        // A card of the old content may still be handling the tap that chose.
        m_layout->removeWidget(old);
        old->hide();
        // Without a parent the old content is no longer found by a child search from the selector
        // while it waits for deletion.
        old->setParent(nullptr);
        old->deleteLater();
    }
    // Assigned before the build methods run, since they use m_content as the parent of what they
    // make.
    m_content = new QWidget(this);
    m_content->setObjectName(u"shippingSelectorContent"_qs);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QList<ShippingAddressOption> options = getAvailableOptions();
    if (options.isEmpty()) {
        column->addWidget(buildEmptyPanel());
    } else {
        column->addWidget(buildHeader());
        for (const ShippingAddressOption &option : options) {
            // An option with an id but no address text still counts as an address card and can be
            // chosen.
            const bool needsAddress = !option.addressId && !option.fullAddress;
            column->addWidget(needsAddress ? buildNeedsAddressCard(option) : buildAddressCard(option));
        }
    }
    m_layout->addWidget(m_content);
}

QWidget *ShippingSelector::buildEmptyPanel()
{
    const auto &l = l10n::catalogue();
    auto *empty = new QWidget(m_content);
    empty->setObjectName(u"shippingOptionsEmptyPanel"_qs);
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new FrontstageStatePanel(u"local_shipping_outlined"_qs, l.noShippingOptions(),
                                               l.productDoesNotSupportShipping(), std::nullopt, nullptr, {}, empty));
    QPushButton *button = addAddressButton(empty);
    connect(button, &QPushButton::clicked, this,
            [this] { startDetached(openAddAddress(this, m_router, std::nullopt), u"ShippingSelector.addAddress"_qs); });
    column->addWidget(button);
    return empty;
}

QWidget *ShippingSelector::buildHeader()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *header = new QWidget(m_content);
    header->setObjectName(u"shippingSelectorHeader"_qs);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = makePlainLabel(l.shippingMethodTitle(),
                                 themeTextStyle(this, TextStyle::titleMedium, 600, scheme.onSurface), header);
    title->setObjectName(u"shippingMethodTitle"_qs);
    row->addWidget(title, 1);
    // Shown and enabled; it has nothing to open yet.
    QPushButton *viewAll = makeTextButton(l.viewAll(), header);
    viewAll->setObjectName(u"viewAllShippingMethodsButton"_qs);
    viewAll->setAccessibleName(l.viewAllShippingMethods());
    row->addWidget(viewAll);
    return header;
}

QWidget *ShippingSelector::buildNeedsAddressCard(const ShippingAddressOption &option)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // getAvailableOptions() sets a type on every option, so the fallback matters just for an
    // option made elsewhere. The card is a plain FrontstageCard without a choose callback: the
    // buyer's way on from here is the button.
    const ServiceType type = option.serviceType.value_or(ServiceType::HOME_DELIVERY);
    auto *card = new FrontstageCard(nullptr, m_content);
    card->setObjectName(u"shippingNeedsAddressCard"_qs);
    card->setProperty("serviceType", type.wireText());
    card->setPadding(QMargins(12, 12, 12, 12));
    auto *body = new QWidget(card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *title =
        makePlainLabel(pickupName(type), themeTextStyle(this, TextStyle::titleSmall, 600, scheme.onSurface), body);
    title->setObjectName(u"shippingNeedsAddressTitle"_qs);
    titleRow->addWidget(title);
    // This card shows the fee solely when it is zero, as a badge; another fee does not appear on
    // it.
    if (isFreeFee(option.shippingFee)) {
        auto *badge = makePlainLabel(l.free(), themeTextStyle(this, TextStyle::labelSmall, 600, Qt::white), body);
        badge->setObjectName(u"shippingFreeBadge"_qs);
        badge->setStyleSheet(u"QLabel { background: %1; border-radius: 4px; padding: 1px 6px; }"_qs.arg(
            cssColor(QColor::fromRgba(kChosenGreen))));
        titleRow->addWidget(badge);
    }
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto *remark =
        makePlainLabel(option.remark.value_or(QString()),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), body);
    remark->setObjectName(u"shippingNeedsAddressRemark"_qs);
    remark->setWordWrap(true);
    column->addWidget(remark);
    if (type == ServiceType::HOME_DELIVERY) {
        auto *help =
            makePlainLabel(l.homeDeliveryThailandCheckoutHelp(),
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), body);
        help->setObjectName(u"homeDeliveryThailandHelp"_qs);
        help->setWordWrap(true);
        column->addWidget(help);
    }
    QPushButton *button = addAddressButton(body);
    // Copied as text into the click handler, because the option belongs to the local list of
    // rebuild() and is gone by the time of a click.
    const QString wire = type.wireText();
    connect(button, &QPushButton::clicked, this,
            [this, wire] { startDetached(openAddAddress(this, m_router, wire), u"ShippingSelector.addAddress"_qs); });
    column->addWidget(button);
    if (option.estimatedDays) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(new IconLabel(u"schedule"_qs, 14, scheme.onSurfaceVariant, body));
        auto *days =
            makePlainLabel(l.estimatedDeliveryDays(*option.estimatedDays),
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), body);
        days->setObjectName(u"shippingEstimatedDays"_qs);
        row->addWidget(days, 1);
        column->addLayout(row);
    }
    card->setChild(body);
    return card;
}

QWidget *ShippingSelector::buildAddressCard(const ShippingAddressOption &option)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const ServiceType type = option.serviceType.value_or(ServiceType::HOME_DELIVERY);
    const QString name = displayName(type);
    auto *card = new ShippingOptionCard(m_content);
    card->setProperty("serviceType", type.wireText());
    // An option without an id sets an invalid QVariant, which can be told apart from the id 0.
    card->setProperty("addressId", option.addressId ? QVariant(*option.addressId) : QVariant());
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setSemanticLabel(l.selectShippingMethodSemantic(name));
    card->setChosen(isChosenCard(option));
    // The callback owns this copy; the parameter refers to the local list of rebuild(), which no
    // longer exists when the card is tapped.
    const ShippingAddressOption chosen = option;
    card->setOnChoose([this, chosen] { selectOption(chosen); });

    auto *body = new QWidget(card);
    // Lets clicks on the labels pass through to the card, which handles the tap. The needs-address
    // card leaves this out, as its button has to receive clicks.
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(body);
    // The card's padding of 12 plus these 8 starts the text 20 from the left edge, clear of the
    // 20-wide badge of a chosen card.
    column->setContentsMargins(8, 0, 0, 0);
    column->setSpacing(4);
    auto *firstRow = new QHBoxLayout;
    auto *title = makePlainLabel(name, themeTextStyle(this, TextStyle::titleSmall, 600, scheme.onSurface), body);
    title->setObjectName(u"shippingOptionName"_qs);
    firstRow->addWidget(title, 1);
    auto *fee = makePlainLabel(shippingFeeText(option.shippingFee),
                               themeTextStyle(this, TextStyle::titleSmall, 600, scheme.primary), body);
    fee->setObjectName(u"shippingOptionFee"_qs);
    firstRow->addWidget(fee);
    column->addLayout(firstRow);
    const TextStyleSpec muted = themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant);
    if (option.estimatedDays) {
        auto *arrival =
            makePlainLabel(l.estimatedArrivalTime(getEstimatedDeliveryDateRange(*option.estimatedDays)), muted, body);
        arrival->setObjectName(u"shippingEstimatedArrival"_qs);
        column->addWidget(arrival);
    }
    if (option.fullAddress) {
        auto *address = new ElidedLabel(*option.fullAddress, 2, body);
        applyTextStyle(address, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurface));
        address->setObjectName(u"shippingFullAddress"_qs);
        column->addWidget(address);
    }
    QStringList recipient;
    // Empty parts are left out before joining, so the separator appears when both name and phone
    // are there and not beside a missing one.
    for (const std::optional<QString> &part : {option.recipientName, option.recipientPhone}) {
        if (part && !part->isEmpty())
            recipient.append(*part);
    }
    if (!recipient.isEmpty()) {
        auto *line = makePlainLabel(recipient.join(u"・"_qs), muted, body);
        line->setObjectName(u"shippingRecipient"_qs);
        column->addWidget(line);
    }
    card->setChild(body);
    return card;
}

// Static and given QPointers by value, since the selector or the router may be destroyed while the
// add-address page is open. The parameters live in the coroutine's frame, which a captured this
// would not guarantee for the selector.
QCoro::Task<> ShippingSelector::openAddAddress(QPointer<ShippingSelector> self, QPointer<AppRouter> router,
                                               std::optional<QString> serviceType)
{
    if (!router)
        co_return;
    const QVariant result = co_await router->push(AddAddressRoute(std::nullopt, std::move(serviceType)));
    if (!self)
        co_return;
    // Just a real bool of true counts as saved. A page closed without a result gives an invalid
    // QVariant, and a text "true", which toBool() would accept, is ruled out by the type test.
    if (result.typeId() == QMetaType::Bool && result.toBool() && self->m_inputs.onAddressAdded)
        self->m_inputs.onAddressAdded();
}

} // namespace porlu::core
