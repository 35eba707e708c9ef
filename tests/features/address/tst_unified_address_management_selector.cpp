// The address book's grouped list as a buyer uses it: the provider guess, the five sections and their counts,
// cards with the default badge and their menus, the clipboard text, and regrouping a new list.
#include "core/ui_kit/app_toast.h"
#include "features/address/presentation/widgets/unified_address_management_selector.h"

#include "api_test_support.h"
#include "localizations_scope.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::address;
using porlu::api::UserAddress;

namespace {

// Without a store name the address counts as home delivery. The full address stays unset, so a
// test that needs one adds it.
UserAddress unifiedAddressSelectorAddress(qint64 id, const QString &name, std::optional<QString> storeName = {},
                                          bool isDefault = false)
{
    UserAddress a;
    a.id = id;
    a.recipientName = name;
    a.recipientPhone = u"0900"_qs;
    a.city = u"台北市"_qs;
    a.storeName = std::move(storeName);
    a.isDefault = isDefault;
    a.isActive = true;
    return a;
}

// Each call makes a new shared list, even for equal contents. The regrouping test depends on that,
// as it tells the same list from an equal one.
UserAddressList listOf(QList<UserAddress> addresses)
{
    return std::make_shared<const QList<UserAddress>>(std::move(addresses));
}

// Collects object names in menu order, which do not change with the language. Every action counts,
// so a separator would show up as an entry too.
QStringList menuItems(QMenu *menu)
{
    QStringList names;
    for (QAction *action : menu->actions())
        names.append(action->objectName());
    return names;
}

} // namespace

// Tests put a list into show(), open sections by key and compare the groups, cards and menus with
// it. What the owner is told lands in m_told. The window owns the selector, so its cards and menus
// must not be used after cleanup().
class UnifiedAddressManagementSelectorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // One entry for each call to the owner, such as "edit 2" with the address id or "add" with the
    // section key.
    QStringList m_told;

    // Returns null if the window does not appear in time, so tests check the result before going
    // on. The list is taken as a shared pointer: a test that keeps its own copy can hand in the
    // very same list again later.
    UnifiedAddressManagementSelector *show(UserAddressList list)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        // There is no callback for copying, since the selector writes the clipboard itself. The
        // lambdas capture the fixture, which has to outlive the selector.
        UnifiedAddressManagementSelector::Actions actions{
            .onEdit = [this](const UserAddress &a) { m_told.append(u"edit "_qs + QString::number(a.id)); },
            .onDelete = [this](const UserAddress &a) { m_told.append(u"delete "_qs + QString::number(a.id)); },
            .onSetDefault = [this](const UserAddress &a) { m_told.append(u"default "_qs + QString::number(a.id)); },
            .onAddAddress = [this](const QString &key) { m_told.append(u"add "_qs + key); },
        };
        auto *selector = new UnifiedAddressManagementSelector(std::move(list), std::move(actions), m_window.get());
        layout->addWidget(selector);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return selector;
    }

private Q_SLOTS:
    // Accessible names and the toast are compared in English, so the locale comes before any
    // widget.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }
    void init() { m_told.clear(); }
    // Runs after each test and each data row, failed ones included, and takes the selector down
    // with its window.
    void cleanup() { m_window.reset(); }

    void theProviderGuess_data()
    {
        QTest::addColumn<QString>("storeName");
        QTest::addColumn<QString>("provider");
        // "(none)" stands for a missing store name, as a string column cannot hold nullopt and the
        // empty string is a case of its own below.
        QTest::newRow("no store name") << u"(none)"_qs << u"homeDelivery"_qs;
        QTest::newRow("an empty store name") << u""_qs << u"homeDelivery"_qs;
        QTest::newRow("7-ELEVEN Xinyi") << u"7-ELEVEN Xinyi"_qs << u"sevenEleven"_qs;
        QTest::newRow("7-11") << u"7-11 Daan"_qs << u"sevenEleven"_qs;
        QTest::newRow("統一超商") << u"統一超商"_qs << u"sevenEleven"_qs;
        QTest::newRow("Seven Star") << u"Seven Star"_qs << u"sevenEleven"_qs;
        QTest::newRow("全家便利商店") << u"全家便利商店"_qs << u"familyMart"_qs;
        QTest::newRow("FamilyMart") << u"FamilyMart"_qs << u"familyMart"_qs;
        QTest::newRow("萊爾富") << u"萊爾富 東門店"_qs << u"hilife"_qs;
        QTest::newRow("Hi-Life Nanjing, through life") << u"Hi-Life Nanjing"_qs << u"hilife"_qs;
        QTest::newRow("OK超商") << u"OK超商"_qs << u"okMart"_qs;
        QTest::newRow("OK Mart") << u"OK Mart"_qs << u"okMart"_qs;
        // Both parts are found inside longer words, "ok" in Tokyo and "mart" in Smart, so the
        // match needs neither whole words nor a certain case.
        QTest::newRow("Tokyo Smart") << u"Tokyo Smart"_qs << u"okMart"_qs;
        QTest::newRow("OK alone falls through") << u"OK"_qs << u"sevenEleven"_qs;
        // Blanks are not treated as an empty name: "" means home delivery, while three spaces
        // count as a store that no test recognises.
        QTest::newRow("blanks fall through") << u"   "_qs << u"sevenEleven"_qs;
        QTest::newRow("an unknown name falls through") << u"Corner shop"_qs << u"sevenEleven"_qs;
        // The name fits two providers, "family" and "ok" with "mart", so the row pins the order of
        // the tests. Reordering them would move such addresses to another section.
        QTest::newRow("Family OK Mart: the earlier test wins") << u"Family OK Mart"_qs << u"familyMart"_qs;
        // Here "life" competes with "ok" and "mart", and the test for "life" comes first.
        QTest::newRow("Lifemart OK: the earlier test wins") << u"Lifemart OK"_qs << u"hilife"_qs;
    }
    void theProviderGuess()
    {
        QFETCH(QString, storeName);
        QFETCH(QString, provider);
        // Turns the "(none)" marker back into a missing value; every other text, the empty one
        // included, is passed on as a store name.
        UserAddress a = unifiedAddressSelectorAddress(
            1, u"Ann"_qs, storeName == u"(none)"_qs ? std::nullopt : std::optional<QString>(storeName));
        QCOMPARE(UnifiedAddressManagementSelector::getAddressServiceProvider(a), provider);
    }

    // The section follows the store name, not the stored service type: with a store type set but
    // no name, the address still lands under home delivery.
    void aStoreTypeWithoutStoreNameIsHomeDelivery()
    {
        UserAddress a = unifiedAddressSelectorAddress(1, u"Ann"_qs);
        a.serviceType = porlu::api::UserAddressServiceTypeEnum::FAMILY_MART;
        UnifiedAddressManagementSelector *selector = show(listOf({a}));
        QVERIFY(selector);
        QCOMPARE(selector->groupedAddresses().value(u"homeDelivery"_qs).size(), 1);
        // value() gives an empty list for an absent key too, so this holds whether or not empty
        // sections have an entry.
        QVERIFY(selector->groupedAddresses().value(u"familyMart"_qs).isEmpty());
    }

    // Each count is a pill as tall as its figure, centred on its header, not a capsule as tall as the header.
    void countPillsKeepTheirHeight()
    {
        UnifiedAddressManagementSelector *selector = show(listOf({unifiedAddressSelectorAddress(1, u"Ann"_qs)}));
        QVERIFY(selector);
        // Goes through all sections, so pills showing "0" are measured as well as the one showing
        // "1".
        for (const QString &key : UnifiedAddressManagementSelector::providerKeys()) {
            QToolButton *header = selector->sectionHeader(key);
            QVERIFY(header);
            auto *pill = header->findChild<QLabel *>(u"addressSectionCount"_qs);
            QVERIFY(pill);
            // The pill may exceed its font height by up to 8 pixels: with a font height of 16,
            // anything from 16 to 24 passes.
            QVERIFY(pill->height() <= pill->fontMetrics().height() + 8);
            QVERIFY(pill->height() >= pill->fontMetrics().height());
            // y() is measured from the pill's parent, so the sums below hold as long as the pill
            // sits directly in the header.
            const int above = pill->y();
            const int below = header->height() - pill->y() - pill->height();
            // One pixel of difference is allowed because an odd remainder cannot be halved: a 41
            // pixel header around a 20 pixel pill leaves 10 above and 11 below.
            QVERIFY2(qAbs(above - below) <= 1, qPrintable(u"%1 above, %2 below"_qs.arg(above).arg(below)));
        }
    }

    void fiveSectionsWithTheirCounts()
    {
        // One address has no store name, two name the same chain in different scripts, and one
        // names another chain, which gives counts of 1, 2 and 1.
        UnifiedAddressManagementSelector *selector = show(listOf(
            {unifiedAddressSelectorAddress(1, u"Ann"_qs), unifiedAddressSelectorAddress(2, u"Bo"_qs, u"全家 大安店"_qs),
             unifiedAddressSelectorAddress(3, u"Cy"_qs, u"FamilyMart Xinyi"_qs),
             unifiedAddressSelectorAddress(4, u"Di"_qs, u"OK Mart"_qs)}));
        QVERIFY(selector);
        // Checks how the fade is set up, its length and that it ends fully opaque, without waiting
        // for it to run.
        QCOMPARE(selector->fadeIn()->duration(), 300);
        QCOMPARE(selector->fadeIn()->endValue().toReal(), 1.0);
        // In the order of providerKeys(): home delivery first, familyMart third, okMart last, with
        // the two empty sections between them.
        const QStringList expected{u"1"_qs, u"0"_qs, u"2"_qs, u"0"_qs, u"1"_qs};
        QStringList counts;
        for (const QString &key : UnifiedAddressManagementSelector::providerKeys()) {
            QToolButton *header = selector->sectionHeader(key);
            QVERIFY(header);
            // All sections start closed, even those that hold addresses.
            QVERIFY(!selector->isExpanded(key));
            counts.append(header->findChild<QLabel *>(u"addressSectionCount"_qs)->text());
        }
        QCOMPARE(counts, expected);
        QCOMPARE(selector->sectionHeader(u"familyMart"_qs)->accessibleName(), u"FamilyMart address list"_qs);
        // The owner's order within a section.
        QCOMPARE(selector->groupedAddresses().value(u"familyMart"_qs).at(1).id, 3);
        // A real click on the header, so the signal wiring is tested along with toggle(). The open
        // state must show in both isExpanded() and the header's checked state.
        QTest::mouseClick(selector->sectionHeader(u"familyMart"_qs), Qt::LeftButton);
        QVERIFY(selector->isExpanded(u"familyMart"_qs));
        QVERIFY(selector->sectionHeader(u"familyMart"_qs)->isChecked());
        QCOMPARE(selector->cards(u"familyMart"_qs).size(), 2);
        QCOMPARE(selector->cards(u"familyMart"_qs).first()->accessibleName(), u"Select address Bo"_qs);
        // The button's object name is a fixed prefix plus the section key, so it can be found for
        // any section.
        auto *add = selector->findChild<QToolButton *>(u"addServiceProviderAddress_familyMart"_qs);
        QCOMPARE(add->accessibleName(), u"Add FamilyMart address"_qs);
        QTest::mouseClick(add, Qt::LeftButton);
        // The owner gets the section key and not the displayed name, and is told once.
        QCOMPARE(m_told, QStringList{u"add familyMart"_qs});
        QTest::mouseClick(selector->sectionHeader(u"familyMart"_qs), Qt::LeftButton);
        QVERIFY(!selector->isExpanded(u"familyMart"_qs));
        QVERIFY(!selector->sectionBody(u"familyMart"_qs)->isVisible());
    }

    void anEmptySectionShowsOnlyItsAddButton()
    {
        UnifiedAddressManagementSelector *selector = show(listOf({}));
        QVERIFY(selector);
        // toggle() opens a closed section without needing a click.
        selector->toggle(u"hilife"_qs);
        QWidget *body = selector->sectionBody(u"hilife"_qs);
        QVERIFY(body->isVisible());
        // Counts layout items, so a spacer or a placeholder text would fail here as well as a
        // stray card.
        QCOMPARE(body->layout()->count(), 1);
        QCOMPARE(body->layout()->itemAt(0)->widget()->objectName(), u"addServiceProviderAddress_hilife"_qs);
    }

    // Two addresses in one section are marked default, and both carry the badge: the list shows
    // each flag as given and does not settle on one.
    void theDefaultBadgeAndTheMenu()
    {
        UnifiedAddressManagementSelector *selector = show(
            listOf({unifiedAddressSelectorAddress(1, u"Ann"_qs, {}, true), unifiedAddressSelectorAddress(2, u"Bo"_qs),
                    unifiedAddressSelectorAddress(3, u"Cy"_qs, {}, true)}));
        QVERIFY(selector);
        selector->toggle(u"homeDelivery"_qs);
        const QList<QWidget *> cards = selector->cards(u"homeDelivery"_qs);
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.at(0)->findChild<QLabel *>(u"defaultAddressBadge"_qs) != nullptr, true);
        QCOMPARE(cards.at(1)->findChild<QLabel *>(u"defaultAddressBadge"_qs) != nullptr, false);
        QCOMPARE(cards.at(2)->findChild<QLabel *>(u"defaultAddressBadge"_qs) != nullptr, true);
        // With plain text, a recipient name that contains markup appears as it was typed. A QLabel
        // left on automatic detection could render it as rich text.
        QCOMPARE(cards.at(0)->findChild<QLabel *>(u"addressRecipientName"_qs)->textFormat(), Qt::PlainText);
        // An address that is already the default gets no "set_default" entry; the other three keep
        // their order.
        QCOMPARE(menuItems(selector->menuFor(cards.at(0))), (QStringList{u"edit"_qs, u"copy"_qs, u"delete"_qs}));
        QMenu *menu = selector->menuFor(cards.at(1));
        QCOMPARE(menuItems(menu), (QStringList{u"set_default"_qs, u"edit"_qs, u"copy"_qs, u"delete"_qs}));
        // Triggers the actions in menu order without opening the menu: set default, edit, copy,
        // delete.
        for (QAction *action : menu->actions())
            action->trigger();
        QCOMPARE(m_told.mid(0, 2), (QStringList{u"default 2"_qs, u"edit 2"_qs}));
        QCOMPARE(m_told.last(), u"delete 2"_qs);
        // Four actions but three entries, because copying does not tell the owner. All carry id 2,
        // which ties the menu to its own card.
        QCOMPARE(m_told.size(), 3);
    }

    void copyingWritesTheClipboardText()
    {
        // The blanks around the name check trimming: the copied text starts with "Amy", not " Amy
        // ".
        UserAddress amy = unifiedAddressSelectorAddress(5, u" Amy "_qs);
        amy.fullAddress = u"Road 1"_qs;
        UnifiedAddressManagementSelector *selector = show(listOf({amy}));
        QVERIFY(selector);
        // One part a line: name, phone, full address. The city set by the helper does not appear.
        QCOMPARE(UnifiedAddressManagementSelector::formatAddressForClipboard(amy), u"Amy\n0900\nRoad 1"_qs);
        UserAddress store = unifiedAddressSelectorAddress(6, u"Bo"_qs, u" 全家 大安店 "_qs);
        // A phone of blanks counts as missing, and its line is dropped rather than left empty.
        // With no full address the trimmed store name comes last.
        store.recipientPhone = u"  "_qs;
        QCOMPARE(UnifiedAddressManagementSelector::formatAddressForClipboard(store), u"Bo\n全家 大安店"_qs);
        selector->toggle(u"homeDelivery"_qs);
        QMenu *menu = selector->menuFor(selector->cards(u"homeDelivery"_qs).first());
        // Goes through the menu action, so the card's own address has to reach the clipboard. This
        // overwrites whatever the clipboard held before.
        menu->findChild<QAction *>(u"copy"_qs)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Amy\n0900\nRoad 1"_qs);
        // The toast is looked up through the selector and must be there as soon as the action
        // returns.
        QCOMPARE(AppToast::current(selector)->message(), u"Address copied to clipboard"_qs);
    }

    void aNewListIsRegroupedAndOpenSectionsStayOpen()
    {
        // Kept in a variable so the same list can be handed over twice; a second listOf() call
        // would make a different one.
        UserAddressList first = listOf({unifiedAddressSelectorAddress(1, u"Ann"_qs)});
        UnifiedAddressManagementSelector *selector = show(first);
        QVERIFY(selector);
        QCOMPARE(selector->groupingCount(), 1);
        selector->toggle(u"homeDelivery"_qs);
        // Same list object, so the grouping is not done again and the count stays at 1.
        selector->setAddresses(first);
        QCOMPARE(selector->groupingCount(), 1);
        // Equal contents in a new list do regroup: the lists are told apart by identity, not by
        // comparing addresses.
        selector->setAddresses(listOf({unifiedAddressSelectorAddress(1, u"Ann"_qs)}));
        QCOMPARE(selector->groupingCount(), 2);
        selector->setAddresses(
            listOf({unifiedAddressSelectorAddress(1, u"Ann"_qs), unifiedAddressSelectorAddress(2, u"Bo"_qs)}));
        QCOMPARE(selector->groupingCount(), 3);
        // The section opened before the first setAddresses() is still open after the regrouping,
        // and its cards and count follow the new list.
        QVERIFY(selector->isExpanded(u"homeDelivery"_qs));
        QCOMPARE(selector->cards(u"homeDelivery"_qs).size(), 2);
        QCOMPARE(selector->sectionHeader(u"homeDelivery"_qs)->findChild<QLabel *>(u"addressSectionCount"_qs)->text(),
                 u"2"_qs);
    }
};

QTEST_MAIN(UnifiedAddressManagementSelectorTest)
#include "tst_unified_address_management_selector.moc"
