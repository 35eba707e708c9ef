// What assistive technology reads of the kit's tappable cards and chips: a button while tappable, enabled
// exactly then, selected as the view shows it, and a press action that taps it.
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/product_card.h"
#include "core/widgets/demand_views.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

using namespace porlu::core;

// A card of some page, derived from the kit's card as page cards are.
class PageListCard : public FrontstageCard
{
    Q_OBJECT

public:
    using FrontstageCard::FrontstageCard;
};

// The tests here read each widget through the accessible interface that Qt returns for it and
// press it through that interface's action, so no mouse or key events are involved. Taps are
// counted in a local variable captured by the tap callback.
class TestUiAccessibleCards : public QObject
{
    Q_OBJECT

    static QAccessibleInterface *accessibleOf(QWidget *widget)
    {
        // Qt caches and owns the interface it returns, so callers must not delete it, and it is
        // usable only while the widget lives.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        // An invalid interface becomes null too, so one QVERIFY in the caller covers both
        // failures.
        return iface && iface->isValid() ? iface : nullptr;
    }

private Q_SLOTS:
    void frontstageCard_data()
    {
        QTest::addColumn<bool>("derived");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("tappable");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("selectable");
        QTest::newRow("a label and a tap") << false << u"Order #12"_qs << true << true << true << true;
        QTest::newRow("a label without a tap") << false << u"Delivery notes"_qs << false << false << false << true;
        // Enabled cannot be derived from tappable: with neither label nor tap the card is not a
        // button yet is not disabled, while a label without a tap makes it disabled.
        QTest::newRow("neither: a plain widget") << false << QString() << false << false << true << false;
        QTest::newRow("a page's card with a label and a tap")
            << true << u"Demand #3"_qs << true << true << true << true;
        QTest::newRow("a page's card with a label only") << true << u"Offer"_qs << false << false << false << true;
    }
    void frontstageCard()
    {
        QFETCH(bool, derived);
        QFETCH(QString, label);
        QFETCH(bool, tappable);
        QFETCH(bool, button);
        QFETCH(bool, enabled);
        QFETCH(bool, selectable);
        // PageListCard has its own Q_OBJECT and so a different class name in its meta-object; the
        // derived rows check that the interface found for it answers just as the base card's does.
        std::unique_ptr<FrontstageCard> card(derived ? new PageListCard(new QLabel(u"content"_qs))
                                                     : new FrontstageCard(new QLabel(u"content"_qs)));
        int taps = 0;
        if (tappable)
            card->setOnTap([&taps] { ++taps; });
        if (!label.isEmpty())
            card->setSemanticLabel(label);
        card->show();

        QAccessibleInterface *iface = accessibleOf(card.get());
        QVERIFY(iface);
        QCOMPARE(iface->role() == QAccessible::Button, button);
        QCOMPARE(!iface->state().disabled, enabled);
        // State flags are one-bit integer fields, so bool() gives QCOMPARE the same type on both
        // sides.
        QCOMPARE(bool(iface->state().selectable), selectable);
        QVERIFY(!iface->state().selected);
        // In the row without a label the expected name is empty, so the inner label's text
        // "content" must not show up as the card's name.
        QCOMPARE(iface->text(QAccessible::Name), label);

        card->setSelected(true);
        // Selection is reported only by a selectable card: the plain row stays unselected even
        // after setSelected(true).
        QCOMPARE(bool(iface->state().selected), selectable);
        card->setSelected(false);
        QVERIFY(!iface->state().selected);

        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()), tappable);
        // The press is sent even where the action is not advertised, and the count is read
        // straight after it: one tap if tappable, otherwise still 0.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, tappable ? 1 : 0);
    }

    // A card that gains its tap later becomes an enabled button; losing it makes it neither again.
    void aCardFollowsItsTap()
    {
        FrontstageCard card(new QLabel(u"content"_qs));
        card.setSemanticLabel(u"Address"_qs);
        // The same interface is kept for the whole test, so each later check shows that role and
        // state are read afresh after setOnTap.
        QAccessibleInterface *iface = accessibleOf(&card);
        QVERIFY(iface);
        QVERIFY(iface->role() != QAccessible::Button);
        QVERIFY(iface->state().disabled);
        card.setOnTap([] {});
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(!iface->state().disabled);
        // An empty function takes the tap away. The label remains, so the card goes back to
        // disabled rather than to the plain widget's enabled state.
        card.setOnTap({});
        QVERIFY(iface->role() != QAccessible::Button);
        QVERIFY(iface->state().disabled);
    }

    void productCard_data()
    {
        QTest::addColumn<bool>("tappable");
        QTest::newRow("with a tap") << true;
        QTest::newRow("without a tap") << false;
    }
    void productCard()
    {
        QFETCH(bool, tappable);
        int taps = 0;
        UIProductCardData data;
        data.name = u"Oolong tea 300 g"_qs;
        data.price = porlu::api::Number(12.5);
        data.key = u"productItem_7"_qs;
        if (tappable)
            data.onTap = [&taps] { ++taps; };
        UIProductCard card(data);
        QAccessibleInterface *iface = accessibleOf(&card);
        QVERIFY(iface);
        QCOMPARE(iface->role() == QAccessible::Button, tappable);
        // Holds in both rows: a product card without a tap is no button but stays enabled, unlike
        // a labelled FrontstageCard.
        QVERIFY(!iface->state().disabled);
        QCOMPARE(iface->text(QAccessible::Name), data.name);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, tappable ? 1 : 0);
    }

    void choiceChip()
    {
        QWidget context;
        QPushButton *chip = demand::makeDemandChoiceChip(u"Newest"_qs, &context);
        // As a child of the stack widget, the chip is deleted along with it.
        chip->setParent(&context);
        QAccessibleInterface *iface = accessibleOf(chip);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), u"Newest"_qs);
        QVERIFY(!iface->state().disabled);
        QVERIFY(iface->state().selectable);
        QVERIFY(!iface->state().selected);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(chip->isChecked());
        QVERIFY(iface->state().selected);
        QVERIFY(iface->state().checked);
        // Unchecking in code, without a press, must clear the selected state as well.
        chip->setChecked(false);
        QVERIFY(!iface->state().selected);
        chip->setEnabled(false);
        QVERIFY(iface->state().disabled);
        // The chip is unchecked at this point, so a press that got through while disabled would
        // check it and fail the next line.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!chip->isChecked());
    }
};

QTEST_MAIN(TestUiAccessibleCards)
#include "tst_ui_accessible_cards.moc"
