// The seller's order labels as tables in English: every order status (and one outside the vocabulary) to its
// text and colour role, the colours a scheme gives those roles with its fallbacks, the next step with and
// without the server's message, delivery statuses, pickup service titles and texts, every carrier's label and
// the carriers offered per pickup service.
#include "features/seller/domain/seller_order_labels.h"

#include "core/theme/app_theme.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QTest>

using namespace porlu::features::seller;
using porlu::api::DeliveryDetailStatusEnum;
using porlu::api::OrderPickupServiceTypeEnum;
using porlu::api::OrderShippingCompanyEnum;
using porlu::api::OrderStatusEnum;
using Role = porlu::features::seller::SellerOrderStatusColorRole;

// The macro has to stand at global scope with fully qualified names, since it specialises a Qt
// template. Both types are used as QTest data columns, whose cells are stored and fetched through
// Qt's meta-type system, so the declarations come before the first addColumn or QFETCH that names
// them.
Q_DECLARE_METATYPE(porlu::api::OrderStatusEnum)
Q_DECLARE_METATYPE(porlu::features::seller::SellerOrderStatusColorRole)
#include "order_metatypes.h"

namespace {

// Called again inside each assertion instead of being kept in a variable, because
// theLabelsFollowTheLanguage switches the locale while the test program runs and needs the texts
// for the locale set last.
const porlu::l10n::AppLocalizations &sellerOrderLabelsTexts()
{
    return porlu::l10n::catalogue();
}

// Gives a cell exactly the type its column was declared with. QTest checks the type streamed into
// a row against the column at run time, so a bare enumerator or an unwrapped
// OrderPickupServiceTypeEnum would not fit a std::optional column. Rows for "no service" write an
// empty optional themselves.
std::optional<OrderPickupServiceTypeEnum> pickup(OrderPickupServiceTypeEnum::Value value)
{
    return OrderPickupServiceTypeEnum(value);
}

// Turns carriers into plain strings so that an expected list can be written as text and a failed
// QCOMPARE can print what differs. The order is kept, so a comparison on the result checks the
// sequence as well as the members.
QStringList wireTextsOf(const QList<OrderShippingCompanyEnum> &carriers)
{
    QStringList out;
    for (const OrderShippingCompanyEnum &carrier : carriers)
        out << carrier.wireText();
    return out;
}

// The expected carriers for home delivery, in the order they must be offered. The order is part of
// the expectation, because the lists are compared element by element.
const QStringList kHomeCarriers{
    u"BLACK_CAT"_qs, u"HCT"_qs, u"KERRY"_qs, u"SF_EXPRESS"_qs, u"HOME_DELIVERY_EXPRESS"_qs, u"TAIWAN_HOME_DELIVERY"_qs,
    u"OTHER"_qs};
// Built from kHomeCarriers, which must stay defined above it: within one source file such
// constants are initialised from top to bottom. The seven home carriers come first, so OTHER sits
// in seventh place and not at the end, followed by the four store chains and CHUNGHWA_POST, twelve
// in all. PLATFORM_DELIVERY is left out on purpose, as the test of the offered carriers also
// asserts.
const QStringList kAllCarriers =
    kHomeCarriers
    + QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs, u"CHUNGHWA_POST"_qs};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot of the same name, which then runs once per row.
// Apart from initTestCase and the last test, every test here is such a pair, so a new case usually
// means one more row and no new code.
class SellerOrderLabelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The expected texts in the tables are English, so they hold
    // only while this locale is in force; a test that changes it has to put it back.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // The text and the role are listed together but come from two separate functions. Every row
    // that expects the shared pending text also expects the muted role, but not the other way
    // round: REFUNDED, for instance, is muted and has a text of its own.
    void everyStatusHasItsTextAndColourRole_data()
    {
        // The column names here must match the variable names in the QFETCH lines of the test, and
        // each row must stream its cells in this order.
        QTest::addColumn<OrderStatusEnum>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Role>("role");
        const QString pending = u"Order status pending"_qs;
        // Uses the wire text as the row's tag, so a failure names the status and one row can be
        // run alone by that name. The temporary behind qPrintable lives until the end of the
        // statement, long enough for newRow to copy the tag.
        const auto row = [](OrderStatusEnum::Value value, const QString &text, Role role) {
            QTest::newRow(qPrintable(OrderStatusEnum(value).wireText())) << OrderStatusEnum(value) << text << role;
        };
        row(OrderStatusEnum::PENDING_SHIPMENT, u"Pending Shipment"_qs, Role::primary);
        row(OrderStatusEnum::SHIPPED, u"Shipped"_qs, Role::tertiary);
        // The assigning step shares the generic pending text, while the assigned step in the next
        // row has its own text and the primary role. Statuses that sound alike can therefore
        // differ, and each needs its own row.
        row(OrderStatusEnum::DELIVERY_ASSIGNING, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_ASSIGNED, u"Delivery Assigned"_qs, Role::primary);
        row(OrderStatusEnum::DELIVERY_EN_ROUTE_TO_PICKUP, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_PICKUP_DELAYED, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_PICKED_UP, u"Picked Up"_qs, Role::primary);
        row(OrderStatusEnum::DELIVERY_EN_ROUTE_TO_BUYER, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_DELIVERY_DELAYED, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_FAILED, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_RETURNING, pending, Role::muted);
        row(OrderStatusEnum::DELIVERY_COMPLETED, u"Delivered"_qs, Role::primary);
        row(OrderStatusEnum::PURCHASE_IN_PROGRESS, pending, Role::muted);
        row(OrderStatusEnum::PROOF_SUBMITTED, pending, Role::muted);
        row(OrderStatusEnum::BUYER_CONFIRMED, pending, Role::muted);
        // Of the return statuses only the request is highlighted with the tertiary role; the later
        // return steps keep distinct texts but are muted.
        row(OrderStatusEnum::RETURN_REQUESTED, u"Return Requested"_qs, Role::tertiary);
        row(OrderStatusEnum::RETURN_REJECTED, u"Return Rejected by Seller"_qs, Role::muted);
        row(OrderStatusEnum::RETURN_APPROVED, u"Return Approved by Seller"_qs, Role::muted);
        row(OrderStatusEnum::RETURN_SHIPPED_BY_BUYER, u"Return Shipped by Buyer"_qs, Role::muted);
        row(OrderStatusEnum::RETURN_SHIPPING_DELAYED, u"Return Shipping Delayed"_qs, Role::muted);
        row(OrderStatusEnum::RETURN_RECEIVED, u"Return Received by Seller"_qs, Role::muted);
        row(OrderStatusEnum::REFUND_NO_RETURN_OFFERED, pending, Role::muted);
        row(OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED, pending, Role::muted);
        // The only row with the error role. Once the seller has responded the role becomes
        // tertiary, and after the resolution it is muted.
        row(OrderStatusEnum::DISPUTE_OPENED, u"Disputed"_qs, Role::error);
        row(OrderStatusEnum::DISPUTE_RESPONDED, u"Dispute responded by seller"_qs, Role::tertiary);
        // Only a cancellation by the buyer has its own text. Those by the seller and by the
        // platform expect the pending text, so the three cannot be merged into one case.
        row(OrderStatusEnum::CANCELLED_BY_BUYER, u"Order cancelled"_qs, Role::muted);
        row(OrderStatusEnum::CANCELLED_BY_SELLER, pending, Role::muted);
        row(OrderStatusEnum::CANCELLED_BY_PLATFORM, pending, Role::muted);
        row(OrderStatusEnum::REFUNDED, u"Refunded"_qs, Role::muted);
        row(OrderStatusEnum::DISPUTE_RESOLVED, u"Dispute resolved"_qs, Role::muted);
        row(OrderStatusEnum::COMPLETED_FINAL, u"Completed"_qs, Role::primary);
        // A text outside the vocabulary decodes to the fallback value.
        QTest::newRow("outside the vocabulary")
            << OrderStatusEnum::fromWireText(u"unknown_default_open_api").value() << pending << Role::muted;
    }

    // Checks the role without any colour scheme. How a role becomes a colour is left to
    // rolesTakeTheSchemesColoursWithTheirFallbacks, so a failure tells which of the two steps
    // broke.
    void everyStatusHasItsTextAndColourRole()
    {
        QFETCH(OrderStatusEnum, status);
        QFETCH(QString, text);
        QFETCH(Role, role);
        QCOMPARE(getOrderStatusText(sellerOrderLabelsTexts(), status), text);
        QCOMPARE(getOrderStatusColorRole(status), role);
    }

    // Each of the last two rows removes one optional colour while the other stays, which shows
    // that the two fallbacks do not depend on each other.
    void rolesTakeTheSchemesColoursWithTheirFallbacks_data()
    {
        QTest::addColumn<bool>("withTertiary");
        QTest::addColumn<bool>("withVariant");
        QTest::newRow("a full scheme") << true << true;
        QTest::newRow("no tertiary colour") << false << true;
        QTest::newRow("no on-surface-variant colour") << true << false;
    }

    void rolesTakeTheSchemesColoursWithTheirFallbacks()
    {
        QFETCH(bool, withTertiary);
        QFETCH(bool, withVariant);
        // Starts from the light theme to get a filled-in scheme, then overwrites the colours that
        // the assertions compare, so the theme's real values cannot affect the result.
        porlu::core::AppColorScheme scheme = porlu::core::AppTheme::lightTheme().colorScheme;
        // Each colour gets a different red value, so picking the wrong one cannot pass by
        // coincidence.
        scheme.primary = QColor(0x11, 0, 0);
        scheme.secondary = QColor(0x22, 0, 0);
        // A default-constructed QColor is invalid, and that is how a scheme without this colour is
        // represented. With the second row the scheme holds no tertiary, and SHIPPED must then get
        // the secondary colour, red 0x22 instead of 0x33.
        scheme.tertiary = withTertiary ? QColor(0x33, 0, 0) : QColor();
        scheme.error = QColor(0x44, 0, 0);
        scheme.onSurface = QColor(0x55, 0, 0);
        scheme.onSurfaceVariant = withVariant ? QColor(0x66, 0, 0) : QColor();
        QCOMPARE(getOrderStatusColor(scheme, OrderStatusEnum::PENDING_SHIPMENT), scheme.primary);
        // SHIPPED stands for the tertiary role, as the status table above fixes. If its role there
        // changes, this assertion needs another status.
        QCOMPARE(getOrderStatusColor(scheme, OrderStatusEnum::SHIPPED),
                 withTertiary ? scheme.tertiary : scheme.secondary);
        QCOMPARE(getOrderStatusColor(scheme, OrderStatusEnum::DISPUTE_OPENED), scheme.error);
        // CANCELLED_BY_SELLER stands for the muted role. It takes onSurfaceVariant, red 0x66, and
        // in the row without that colour it takes onSurface, red 0x55.
        QCOMPARE(getOrderStatusColor(scheme, OrderStatusEnum::CANCELLED_BY_SELLER),
                 withVariant ? scheme.onSurfaceVariant : scheme.onSurface);
    }

    // The first four rows settle when the server's message wins over the built-in texts. The rest
    // pass no next step, so title and description depend on the status alone.
    void theNextStep_data()
    {
        QTest::addColumn<OrderStatusEnum>("status");
        QTest::addColumn<std::optional<porlu::api::OrderNextStep>>("nextStep");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // Code and actor are the same in every step built here, so only the message can make the
        // difference between rows. Passing std::nullopt gives a step that exists but has no
        // message, which is a different input from having no step at all.
        const auto withMessage = [](std::optional<QString> message) {
            porlu::api::OrderNextStep step;
            step.code = u"SHIP"_qs;
            step.actor = u"SELLER"_qs;
            step.message = std::move(message);
            return std::optional<porlu::api::OrderNextStep>(step);
        };
        const QString ship = u"Next: confirm the product, delivery method, and pickup details before shipping. If you "
                             "cannot fulfill it, cancel early and notify the buyer."_qs;
        QTest::newRow("no next step") << OrderStatusEnum(OrderStatusEnum::PENDING_SHIPMENT)
                                      << std::optional<porlu::api::OrderNextStep>() << u"Shipment needed"_qs << ship;
        QTest::newRow("a next step without message") << OrderStatusEnum(OrderStatusEnum::PENDING_SHIPMENT)
                                                     << withMessage(std::nullopt) << u"Shipment needed"_qs << ship;
        // Blanks and a tab trim down to nothing, so this counts as no message and the status's own
        // title and description are expected.
        QTest::newRow("a message of blanks") << OrderStatusEnum(OrderStatusEnum::PENDING_SHIPMENT)
                                             << withMessage(u" \t "_qs) << u"Shipment needed"_qs << ship;
        // Without a message COMPLETED_FINAL gives "Order closed". With one, both parts change: the
        // title becomes the general "Next step" and the description is the message without its two
        // leading blanks and its trailing one.
        QTest::newRow("the server's message, trimmed, whatever the status")
            << OrderStatusEnum(OrderStatusEnum::COMPLETED_FINAL) << withMessage(u"  Pack the mug twice. "_qs)
            << u"Next step"_qs << u"Pack the mug twice."_qs;
        const QString proof = u"Next: after delivering the digital item, upload proof so the buyer can confirm "
                              "receipt."_qs;
        // This status has only the pending text as its label in the first table, yet it has a
        // specific next step. Label and next step are chosen separately.
        QTest::newRow("PURCHASE_IN_PROGRESS")
            << OrderStatusEnum(OrderStatusEnum::PURCHASE_IN_PROGRESS) << std::optional<porlu::api::OrderNextStep>()
            << u"Delivery proof needed"_qs << proof;
        QTest::newRow("RETURN_REQUESTED") << OrderStatusEnum(OrderStatusEnum::RETURN_REQUESTED)
                                          << std::optional<porlu::api::OrderNextStep>() << u"Return review needed"_qs
                                          << u"Next: review the return reason and order details, then approve, "
                                             "reject, or propose another refund option."_qs;
        QTest::newRow("RETURN_SHIPPED_BY_BUYER")
            << OrderStatusEnum(OrderStatusEnum::RETURN_SHIPPED_BY_BUYER) << std::optional<porlu::api::OrderNextStep>()
            << u"Return confirmation needed"_qs
            << u"Next: confirm the returned item after receiving it from the buyer so the refund flow does not "
               "stall."_qs;
        QTest::newRow("DISPUTE_OPENED") << OrderStatusEnum(OrderStatusEnum::DISPUTE_OPENED)
                                        << std::optional<porlu::api::OrderNextStep>() << u"Dispute reply needed"_qs
                                        << u"Next: review the buyer's dispute and submit a reply with fulfillment or "
                                           "communication evidence."_qs;
        QTest::newRow("DISPUTE_RESPONDED")
            << OrderStatusEnum(OrderStatusEnum::DISPUTE_RESPONDED) << std::optional<porlu::api::OrderNextStep>()
            << u"Waiting for dispute handling"_qs
            << u"Replied: keep tracking the platform or buyer's next step. Do not resubmit the same content."_qs;
        // One title and description serve the whole group. DELIVERY_COMPLETED belongs here and not
        // with the closed orders below, so a delivered order is still one to watch.
        const QString track = u"No immediate action is needed. Watch delivery status and buyer messages."_qs;
        for (const auto value :
             {OrderStatusEnum::SHIPPED, OrderStatusEnum::DELIVERY_ASSIGNING, OrderStatusEnum::DELIVERY_ASSIGNED,
              OrderStatusEnum::DELIVERY_PICKED_UP, OrderStatusEnum::DELIVERY_COMPLETED})
            QTest::newRow(qPrintable(OrderStatusEnum(value).wireText()))
                << OrderStatusEnum(value) << std::optional<porlu::api::OrderNextStep>() << u"Track delivery progress"_qs
                << track;
        const QString closed = u"There is nothing pending. Return to the list to handle other orders."_qs;
        for (const auto value :
             {OrderStatusEnum::COMPLETED_FINAL, OrderStatusEnum::REFUNDED, OrderStatusEnum::DISPUTE_RESOLVED})
            QTest::newRow(qPrintable(OrderStatusEnum(value).wireText()))
                << OrderStatusEnum(value) << std::optional<porlu::api::OrderNextStep>() << u"Order closed"_qs << closed;
        // The general answer for statuses without a group of their own, sampled with three values.
        // DELIVERY_FAILED does not count as delivery progress, CANCELLED_BY_SELLER does not count
        // as closed, and the value for unknown wire texts lands here too.
        const QString watch = u"No immediate action is needed. Watch order status and buyer messages."_qs;
        for (const auto value : {OrderStatusEnum::CANCELLED_BY_SELLER, OrderStatusEnum::DELIVERY_FAILED,
                                 OrderStatusEnum::unknown_default_open_api})
            QTest::newRow(qPrintable(OrderStatusEnum(value).wireText()))
                << OrderStatusEnum(value) << std::optional<porlu::api::OrderNextStep>() << u"Track order status"_qs
                << watch;
    }

    // Title and description are compared separately, so a failure shows which half is wrong. The
    // first failing QCOMPARE ends the run for that row.
    void theNextStep()
    {
        QFETCH(OrderStatusEnum, status);
        QFETCH(std::optional<porlu::api::OrderNextStep>, nextStep);
        QFETCH(QString, title);
        QFETCH(QString, description);
        const SellerNextStep step = sellerNextStep(sellerOrderLabelsTexts(), status, nextStep);
        QCOMPARE(step.title, title);
        QCOMPARE(step.description, description);
    }

    // The status is optional here, unlike the order status, so the table also covers a delivery
    // that has none.
    void deliveryStatuses_data()
    {
        QTest::addColumn<std::optional<DeliveryDetailStatusEnum>>("status");
        QTest::addColumn<QString>("text");
        using D = DeliveryDetailStatusEnum;
        QTest::newRow("PENDING") << std::optional<D>(D::PENDING) << u"Pending"_qs;
        QTest::newRow("PICKING_UP") << std::optional<D>(D::PICKING_UP) << u"Picking Up"_qs;
        QTest::newRow("DELIVERING") << std::optional<D>(D::DELIVERING) << u"Delivering"_qs;
        QTest::newRow("DELIVERED") << std::optional<D>(D::DELIVERED) << u"Delivered"_qs;
        QTest::newRow("CANCELLED") << std::optional<D>(D::CANCELLED) << u"Cancelled"_qs;
        // An unknown status and a missing one share the text "Order status pending", which differs
        // from the plain "Pending" of the real PENDING status.
        QTest::newRow("outside the vocabulary")
            << std::optional<D>(D::unknown_default_open_api) << u"Order status pending"_qs;
        QTest::newRow("none") << std::optional<D>() << u"Order status pending"_qs;
    }

    void deliveryStatuses()
    {
        QFETCH(std::optional<DeliveryDetailStatusEnum>, status);
        QFETCH(QString, text);
        QCOMPARE(porlu::features::seller::getDeliveryStatusText(sellerOrderLabelsTexts(), status), text);
    }

    // Title and text are the same for the four store chains and for home delivery. They part in
    // the last three rows, where the title is always the carrier shipment one and only the text
    // tells platform delivery from a method that is unknown or not set.
    void pickupServiceTitlesAndTexts_data()
    {
        QTest::addColumn<std::optional<OrderPickupServiceTypeEnum>>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString carrierShipment = u"Confirm third-party logistics shipment"_qs;
        QTest::newRow("SEVEN_ELEVEN") << pickup(OrderPickupServiceTypeEnum::SEVEN_ELEVEN) << u"7-ELEVEN store pickup"_qs
                                      << u"7-ELEVEN store pickup"_qs;
        QTest::newRow("FAMILY_MART") << pickup(OrderPickupServiceTypeEnum::FAMILY_MART) << u"FamilyMart store pickup"_qs
                                     << u"FamilyMart store pickup"_qs;
        QTest::newRow("HILIFE") << pickup(OrderPickupServiceTypeEnum::HILIFE) << u"Hi-Life store pickup"_qs
                                << u"Hi-Life store pickup"_qs;
        QTest::newRow("OK_MART") << pickup(OrderPickupServiceTypeEnum::OK_MART) << u"OK Mart store pickup"_qs
                                 << u"OK Mart store pickup"_qs;
        QTest::newRow("HOME_DELIVERY") << pickup(OrderPickupServiceTypeEnum::HOME_DELIVERY) << u"Home delivery"_qs
                                       << u"Home delivery"_qs;
        QTest::newRow("PLATFORM_DELIVERY")
            << pickup(OrderPickupServiceTypeEnum::PLATFORM_DELIVERY) << carrierShipment << u"Platform Delivery"_qs;
        QTest::newRow("outside the vocabulary") << pickup(OrderPickupServiceTypeEnum::unknown_default_open_api)
                                                << carrierShipment << u"Delivery method pending"_qs;
        QTest::newRow("none") << std::optional<OrderPickupServiceTypeEnum>() << carrierShipment
                              << u"Delivery method pending"_qs;
    }

    void pickupServiceTitlesAndTexts()
    {
        QFETCH(std::optional<OrderPickupServiceTypeEnum>, type);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(getPickupServiceTypeDisplayTitleLocalized(sellerOrderLabelsTexts(), type), title);
        QCOMPARE(getPickupServiceTypeDisplayTextLocalized(sellerOrderLabelsTexts(), type), text);
    }

    void everyCarrierHasItsLabel_data()
    {
        QTest::addColumn<OrderShippingCompanyEnum>("carrier");
        QTest::addColumn<QString>("label");
        // Takes the bare enumerator and wraps it for the column, tagging the row with the
        // carrier's wire text as the status table does.
        const auto row = [](OrderShippingCompanyEnum::Value value, const QString &label) {
            QTest::newRow(qPrintable(OrderShippingCompanyEnum(value).wireText()))
                << OrderShippingCompanyEnum(value) << label;
        };
        row(OrderShippingCompanyEnum::BLACK_CAT, u"Black Cat Express"_qs);
        row(OrderShippingCompanyEnum::HCT, u"HCT Logistics"_qs);
        row(OrderShippingCompanyEnum::KERRY, u"Kerry Logistics"_qs);
        row(OrderShippingCompanyEnum::SF_EXPRESS, u"SF Express"_qs);
        row(OrderShippingCompanyEnum::HOME_DELIVERY_EXPRESS, u"Home Delivery Express"_qs);
        row(OrderShippingCompanyEnum::TAIWAN_HOME_DELIVERY, u"Taiwan Home Delivery"_qs);
        // Platform delivery keeps a label although it is never among the carriers offered for
        // selection, so the label table is wider than kAllCarriers.
        row(OrderShippingCompanyEnum::PLATFORM_DELIVERY, u"Platform Delivery"_qs);
        row(OrderShippingCompanyEnum::SEVEN_ELEVEN, u"7-ELEVEN"_qs);
        row(OrderShippingCompanyEnum::FAMILY_MART, u"FamilyMart"_qs);
        row(OrderShippingCompanyEnum::HILIFE, u"Hi-Life"_qs);
        row(OrderShippingCompanyEnum::OK_MART, u"OK Mart"_qs);
        row(OrderShippingCompanyEnum::CHUNGHWA_POST, u"Chunghwa Post"_qs);
        row(OrderShippingCompanyEnum::OTHER, u"Other"_qs);
        // The value that stands for an unknown carrier has a text of its own, distinct from
        // "Other", which is a real choice in the carrier lists.
        row(OrderShippingCompanyEnum::unknown_default_open_api, u"Shipping company pending"_qs);
    }

    void everyCarrierHasItsLabel()
    {
        QFETCH(OrderShippingCompanyEnum, carrier);
        QFETCH(QString, label);
        QCOMPARE(getShippingCompanyLabelLocalized(sellerOrderLabelsTexts(), carrier), label);
    }

    // A store pickup allows exactly one carrier, the one with the same wire text as the service.
    // Home delivery gets the home list, and a service that is missing, unknown or
    // PLATFORM_DELIVERY gets the full list, so an unclear service never leaves the seller without
    // a choice.
    void theCarriersOfferedPerPickupService_data()
    {
        QTest::addColumn<std::optional<OrderPickupServiceTypeEnum>>("type");
        QTest::addColumn<QStringList>("carriers");
        // Expected true for the four store chains only. It is a column of its own because the
        // number of carriers alone does not state the rule.
        QTest::addColumn<bool>("storePickup");
        QTest::newRow("none") << std::optional<OrderPickupServiceTypeEnum>() << kAllCarriers << false;
        QTest::newRow("SEVEN_ELEVEN") << pickup(OrderPickupServiceTypeEnum::SEVEN_ELEVEN)
                                      << QStringList{u"SEVEN_ELEVEN"_qs} << true;
        QTest::newRow("FAMILY_MART") << pickup(OrderPickupServiceTypeEnum::FAMILY_MART)
                                     << QStringList{u"FAMILY_MART"_qs} << true;
        QTest::newRow("HILIFE") << pickup(OrderPickupServiceTypeEnum::HILIFE) << QStringList{u"HILIFE"_qs} << true;
        QTest::newRow("OK_MART") << pickup(OrderPickupServiceTypeEnum::OK_MART) << QStringList{u"OK_MART"_qs} << true;
        QTest::newRow("HOME_DELIVERY") << pickup(OrderPickupServiceTypeEnum::HOME_DELIVERY) << kHomeCarriers << false;
        QTest::newRow("PLATFORM_DELIVERY")
            << pickup(OrderPickupServiceTypeEnum::PLATFORM_DELIVERY) << kAllCarriers << false;
        QTest::newRow("outside the vocabulary")
            << pickup(OrderPickupServiceTypeEnum::unknown_default_open_api) << kAllCarriers << false;
    }

    void theCarriersOfferedPerPickupService()
    {
        QFETCH(std::optional<OrderPickupServiceTypeEnum>, type);
        QFETCH(QStringList, carriers);
        QFETCH(bool, storePickup);
        const QList<OrderShippingCompanyEnum> offered = filterCompaniesByPickupServiceType(type);
        // Compares the order too, so moving a carrier in the filter breaks the test even when the
        // set stays the same.
        QCOMPARE(wireTextsOf(offered), carriers);
        // These two checks follow from the current tables, but they state rules that hold for
        // every row: there is always something to offer, and platform delivery is never offered,
        // not even when it is the pickup service itself. They still guard the rules if someone
        // edits the expected lists.
        QVERIFY(!offered.isEmpty());
        QVERIFY(!offered.contains(OrderShippingCompanyEnum(OrderShippingCompanyEnum::PLATFORM_DELIVERY)));
        QCOMPARE(isStorePickup(type), storePickup);
    }

    // The texts follow the language shown: a carrier and a status in Thai.
    void theLabelsFollowTheLanguage()
    {
        // Both texts are read while Thai is active and kept as strings, then English is restored
        // before anything is compared. The order matters: a failing QCOMPARE returns from the
        // function at once, and a restore placed after it would be skipped, leaving Thai on for
        // tests that run later.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"th"_qs);
        const QString thaiCarrier = getShippingCompanyLabelLocalized(sellerOrderLabelsTexts(), OrderShippingCompanyEnum::OTHER);
        const QString thaiStatus = getOrderStatusText(sellerOrderLabelsTexts(), OrderStatusEnum::SHIPPED);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QCOMPARE(thaiCarrier, u"อื่นๆ"_qs);
        QCOMPARE(thaiStatus, u"จัดส่งแล้ว"_qs);
    }
};

// Supplies main, which creates the application object and runs the slots. The test class is
// declared in a .cpp file, so the moc output for its Q_OBJECT has to be included here, after the
// class definition.
QTEST_MAIN(SellerOrderLabelsTest)
#include "tst_seller_order_labels.moc"
