// The delivery order card over the statuses (titles, chips, buttons), its optional rows and its footer's
// estimate by a fixed clock.
#include "features/rider/presentation/widgets/delivery_order_card.h"

#include "core/utils/date_time_formatter.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace porlu::features::rider;
using porlu::api::DeliveryDetail;
using porlu::api::DeliveryDetailStatusEnum;
using porlu::api::WireDateTime;

namespace {

// Builds delivery order cards straight from order records, without a server, and checks their
// labels, their buttons and the static list of info rows. cardOrder supplies a record with little
// more than the required fields, and the tests add what they need. The clock, fixed at one hour
// after the order's creation, the English locale and the UTC zone are set once for the process, so
// fees and times come out the same on every machine. Buttons report through two callbacks that the
// tests record.
const WireDateTime kCardNow = WireDateTime::fromFields(2026, 3, 1, 10, 0, 0, 0, 0, true);

// Leaves out the pickup address, receiver, code, coordinates and later times, so the card has to
// fall back on its defaults for them. An hour's age is too little for a waiting surcharge.
DeliveryDetail cardOrder(DeliveryDetailStatusEnum status)
{
    DeliveryDetail order;
    order.orderId = u"SO42"_qs;
    order.status = status;
    order.shippingAddress = u"台北市信義區松仁路 100 號"_qs;
    order.createdAt = WireDateTime::fromFields(2026, 3, 1, 9, 0, 0, 0, 0, true);
    return order;
}

// A missing label reads as an empty text, so a comparison with an expected text fails instead of
// crashing. A comparison with an empty text could not tell a missing label from a blank one.
QString cardText(const QWidget *card, const QString &name)
{
    const auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

// Lets QTest carry the status in a data column. The macro has to stand at global scope, so it
// cannot move into the unnamed namespace above.
Q_DECLARE_METATYPE(porlu::api::DeliveryDetailStatusEnum)

class DeliveryOrderCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::core::DateTimeFormatter::setClock([] { return kCardNow; });
        // Without a fixed zone the expected "09:00" would depend on where the test runs.
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone::utc());
    }

    void eachStatusHasItsTextsAndButtons_data()
    {
        QTest::addColumn<DeliveryDetailStatusEnum>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("button");
        // The status is wrapped in the class type because QTest requires streamed data to have
        // exactly the type of its column.
        QTest::newRow("pending") << DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::PENDING)
                                 << u"Waiting for acceptance"_qs << u"Pending"_qs << u"deliveryOrderCardAccept"_qs;
        QTest::newRow("picking up") << DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::PICKING_UP)
                                    << u"Go to pickup"_qs << u"Picking Up"_qs << u"deliveryOrderCardDetails"_qs;
        // An empty button name means that the card has no button at all, not one without a name.
        QTest::newRow("delivering") << DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::DELIVERING)
                                    << u"Go to dropoff"_qs << u"Delivering"_qs << QString();
        QTest::newRow("delivered") << DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::DELIVERED)
                                   << u"Delivery completed"_qs << u"Delivered"_qs << QString();
        QTest::newRow("cancelled") << DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::CANCELLED)
                                   << u"Delivery cancelled"_qs << u"Order cancelled"_qs << QString();
        // A status the client does not know still gives a usable card, with neutral texts and
        // nothing to press.
        QTest::newRow("unknown") << DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::unknown_default_open_api)
                                 << u"Track delivery task"_qs << u"Status pending"_qs << QString();
    }
    void eachStatusHasItsTextsAndButtons()
    {
        QFETCH(DeliveryDetailStatusEnum, status);
        QFETCH(QString, title);
        QFETCH(QString, chip);
        QFETCH(QString, button);
        QStringList accepted;
        QStringList opened;
        // The first callback belongs to accepting, the second to opening the details; each notes
        // the id it was given in its own list.
        DeliveryOrderCard card(
            cardOrder(status), Qt::white, false, [&accepted](const QString &id) { accepted << id; },
            [&opened](const QString &id) { opened << id; });
        QCOMPARE(cardText(&card, u"deliveryOrderCardTitle"_qs), title);
        QCOMPARE(cardText(&card, u"deliveryOrderCardStatus"_qs), chip);
        const QList<QPushButton *> buttons = card.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), button.isEmpty() ? 0 : 1);
        if (button.isEmpty())
            return;
        QCOMPARE(buttons.first()->objectName(), button);
        buttons.first()->click();
        // Both lists are checked, so a button wired to both callbacks would fail. For a pending
        // order accepted holds SO42 and opened is empty; while picking up it is the other way
        // round.
        QCOMPARE(button == u"deliveryOrderCardAccept" ? accepted : opened, QStringList{u"SO42"_qs});
        QCOMPARE(button == u"deliveryOrderCardAccept" ? opened : accepted, QStringList());
    }

    void optionalRows_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("rows");
        // A missing pickup address and a missing code keep their rows with a substitute text; the
        // other missing fields drop their rows. The address and the creation time are there in
        // both cases.
        QTest::newRow("only the required fields")
            << false
            << QStringList{u"Pickup location: Default pickup address"_qs,
                           u"Delivery location: 台北市信義區松仁路 100 號"_qs, u"Verification code: Not generated"_qs,
                           u"Created at: 2026-03-01 09:00"_qs};
        QTest::newRow("every field") << true
                                     << QStringList{u"Pickup location: 木木選物"_qs,
                                                    u"Delivery location: 台北市信義區松仁路 100 號"_qs,
                                                    u"Receiver: 林小安"_qs,
                                                    u"Phone: 0912345678"_qs,
                                                    u"Verification code: 4821"_qs,
                                                    u"Created at: 2026-03-01 09:00"_qs,
                                                    u"Pickup time: 2026-03-01 09:10"_qs,
                                                    u"Delivery time: 2026-03-01 09:20"_qs,
                                                    u"Delivered at: 2026-03-01 09:45"_qs,
                                                    u"Pickup Distance: 1.2 km"_qs,
                                                    u"Delivery Distance: 2.4 km"_qs};
    }
    void optionalRows()
    {
        QFETCH(bool, full);
        QFETCH(QStringList, rows);
        DeliveryDetail order = cardOrder(DeliveryDetailStatusEnum::DELIVERED);
        if (full) {
            order.pickupAddress = u"木木選物"_qs;
            order.receiverName = u"林小安"_qs;
            order.receiverPhone = u"0912345678"_qs;
            order.verifyCode = u"4821"_qs;
            order.pickingUpTime = WireDateTime::fromFields(2026, 3, 1, 9, 10, 0, 0, 0, true);
            order.deliveringTime = WireDateTime::fromFields(2026, 3, 1, 9, 20, 0, 0, 0, true);
            order.deliveredTime = WireDateTime::fromFields(2026, 3, 1, 9, 45, 0, 0, 0, true);
            order.pickupDistance = 1.2;
            // Not a round figure on purpose: 2.36 has to be shown as 2.4 km, rounded to one
            // decimal and not cut off at 2.3.
            order.deliveryDistance = 2.36;
        }
        QCOMPARE(DeliveryOrderCard::infoTexts(order), rows);
        DeliveryOrderCard card(order, Qt::white, false, {}, {});
        // The row labels are numbered from 0. With 4 rows the last is _3 and there may be no _4;
        // with 11 rows it is _10 and no _11.
        QCOMPARE(cardText(&card, u"deliveryOrderCardInfo_%1"_qs.arg(rows.size() - 1)), rows.last());
        QVERIFY(!card.findChild<QLabel *>(u"deliveryOrderCardInfo_%1"_qs.arg(rows.size())));
    }

    void onlyThePhoneMakesTheReceiverBlock()
    {
        DeliveryDetail order = cardOrder(DeliveryDetailStatusEnum::PENDING);
        // The name stays unset: a phone number alone has to give its own row without an empty
        // "Receiver" row beside it.
        order.receiverPhone = u"0912345678"_qs;
        const QStringList rows = DeliveryOrderCard::infoTexts(order);
        QVERIFY(rows.contains(u"Phone: 0912345678"_qs));
        QVERIFY(std::none_of(rows.begin(), rows.end(), [](const QString &row) { return row.startsWith(u"Receiver"); }));
    }

    void theFooterEstimatesWithoutCoordinates()
    {
        DeliveryOrderCard card(cardOrder(DeliveryDetailStatusEnum::PENDING), Qt::white, false, {}, {});
        // Without coordinates the distance is taken as 3.5 km, and the fee is 3.5 × 5 + 30 =
        // 47.50. At one hour old the order adds nothing for waiting.
        QCOMPARE(cardText(&card, u"deliveryOrderCardFee"_qs), u"Delivery fee: 47.50 USDT"_qs);
        QCOMPARE(cardText(&card, u"deliveryOrderCardDistance"_qs), u"Delivery Distance: 3.5 km"_qs);
    }
};

QTEST_MAIN(DeliveryOrderCardTest)
#include "tst_delivery_order_card.moc"
