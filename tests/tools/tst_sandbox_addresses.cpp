// The sandbox's delivery addresses and convenience-store search over loopback HTTP: the seeded book, creating,
// updating, the default, deleting, refusals, and the store search by code and by criteria, each answer decoded
// by the program's own records.
#include "sandbox_test_support.h"

#include "porlu/api/model/page_pickup_store.h"
#include "porlu/api/model/user_address.h"

#include <QTest>

using porlu::api::Json;
using porlu::api::PagePickupStore;
using porlu::api::UserAddress;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Each test runs against its own sandbox: init starts one and signs the buyer in, cleanup drops
// it. Addresses written by one test therefore never reach the next, and every test may count on a
// book of two seeded entries.
class SandboxAddressesTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Taken anew by init, since each start builds a new marketplace. An empty token makes the
    // session send no Authorization header, so init insists on a non-empty one.
    QString m_token;

    // Asks the sandbox again on each call, so callers compare what is stored and not an earlier
    // answer. A status other than 200 gives an empty list, which shows up as a wrong size.
    QList<UserAddress> book()
    {
        const SandboxAnswer answer = m_session.call("GET", u"/api/user-addresses/list"_qs, {}, m_token);
        return answer.status == 200 ? UserAddress::listFromJson(answer.json()) : QList<UserAddress>();
    }

    // A refused search comes back as one entry such as "status 400", so a table row can expect a
    // refusal in the same column as the store codes.
    QStringList storeCodes(const QByteArray &criteria)
    {
        const SandboxAnswer answer = m_session.call("POST", u"/api/pickup-stores/search"_qs, criteria, m_token);
        QStringList codes;
        if (answer.status != 200)
            return {u"status "_qs + QString::number(answer.status)};
        const std::optional<PagePickupStore> page = PagePickupStore::fromJson(answer.json());
        // A page that does not decode yields no codes, the same result as a search without hits.
        // The conditional makes a temporary list, which the loop keeps alive until it ends.
        for (const auto &store : page ? page->content : QList<porlu::api::PickupStore>())
            codes.append(store.storeCode);
        return codes;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    // The steps build on each other and on the order of the book: positions 0 and 1 are the seeded
    // entries, and the created one lands at position 2.
    void theAddressBook()
    {
        QCOMPARE(m_session.call("GET", u"/api/user-addresses/list"_qs, {}, {}).status, 401);
        const SandboxAnswer listed = m_session.call("GET", u"/api/user-addresses/list"_qs, {}, m_token);
        QCOMPARE(listed.status, 200);
        QList<UserAddress> seeded = book();
        // The size has to be checked before the entries are read by position below; on a mismatch
        // the raw body is printed as the reason.
        QVERIFY2(seeded.size() == 2, listed.body.constData());
        QVERIFY(seeded.at(0).isDefault);
        QCOMPARE(seeded.at(1).storeCode.value_or(QString()), u"886004"_qs);

        UserAddress fresh;
        fresh.recipientName = u"Ann"_qs;
        fresh.recipientPhone = u"0912"_qs;
        fresh.city = u"台北市"_qs;
        fresh.district = u"大安區"_qs;
        fresh.serviceType = porlu::api::UserAddressServiceTypeEnum::FAMILY_MART;
        fresh.storeName = u"全家 大安店"_qs;
        fresh.storeCode = u"F01234"_qs;
        fresh.storeAddress = u"台北市大安區復興南路一段300號"_qs;
        // Entry 0 is the default so far. Creating another default must take the mark from it,
        // which the last check on the created entry shows.
        fresh.isDefault = true;
        fresh.isActive = true;
        const QByteArray created = QByteArray::fromStdString(fresh.toJson().dump());
        const SandboxAnswer saved = m_session.call("POST", u"/api/user-addresses/create"_qs, created, m_token);
        QCOMPARE(saved.status, 200);
        const std::optional<UserAddress> record = UserAddress::fromJson(saved.json());
        QVERIFY(record);
        QVERIFY(record->id > 0);
        QVERIFY(record->isDefault);
        QCOMPARE(book().size(), 3);
        QCOMPARE(book().at(0).isDefault, false);

        // The copy keeps the id the sandbox gave. The update path names no address, so the id in
        // the body is what ties the change to the created entry.
        UserAddress changed = *record;
        changed.recipientName = u"Ann Lee"_qs;
        changed.isDefault = false;
        const SandboxAnswer updated = m_session.call("POST", u"/api/user-addresses/update"_qs,
                                                     QByteArray::fromStdString(changed.toJson().dump()), m_token);
        QCOMPARE(updated.status, 200);
        QCOMPARE(book().at(2).recipientName, u"Ann Lee"_qs);

        // Kept as text before anything is deleted, because position 0 belongs to another address
        // afterwards and the second delete must ask for the same id.
        const QString first = QString::number(book().at(0).id);
        const SandboxAnswer chosen =
            m_session.call("POST", u"/api/user-addresses/"_qs + first + u"/set-default"_qs, {}, m_token);
        QCOMPARE(chosen.status, 200);
        QVERIFY(UserAddress::fromJson(chosen.json())->isDefault);
        // Counting over the whole book shows that set-default also leaves no other entry marked,
        // which a look at the chosen entry alone would miss.
        int defaults = 0;
        for (const UserAddress &address : book())
            defaults += address.isDefault ? 1 : 0;
        QCOMPARE(defaults, 1);

        // Deleting the default entry is allowed: three entries become two. The same id is then
        // unknown, so repeating the call gives 404 and not a second 200.
        QCOMPARE(m_session.call("DELETE", u"/api/user-addresses/"_qs + first, {}, m_token).status, 200);
        QCOMPARE(book().size(), 2);
        QCOMPARE(m_session.call("DELETE", u"/api/user-addresses/"_qs + first, {}, m_token).status, 404);
        QCOMPARE(m_session.call("POST", u"/api/user-addresses/999/set-default"_qs, {}, m_token).status, 404);
        // Another account sees none of these.
        const QString seller = m_session.signIn("seller");
        const SandboxAnswer other = m_session.call("GET", u"/api/user-addresses/list"_qs, {}, seller);
        QCOMPARE(other.status, 200);
        // Both halves are needed: a body that is no JSON reads as null, and only a real array
        // without entries counts as an empty book.
        QVERIFY(other.json().is_array() && other.json().empty());
    }

    // Each row is a separate run of the test below with its own init and cleanup, so a row cannot
    // spoil the book for the next one.
    void refusedAddresses_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        QTest::newRow("no recipient") << QByteArray(R"({"recipientName":"","serviceType":"HOME_DELIVERY"})");
        QTest::newRow("a pickup address without its store")
            << QByteArray(R"({"recipientName":"Ann","serviceType":"OK_MART","storeName":"OK"})");
    }
    void refusedAddresses()
    {
        QFETCH(QByteArray, body);
        const SandboxAnswer answer = m_session.call("POST", u"/api/user-addresses/create"_qs, body, m_token);
        QCOMPARE(answer.status, 400);
        QVERIFY(!answer.code().isEmpty());
        // A refusal must store nothing, so the book still holds just the two seeded entries.
        QCOMPARE(book().size(), 2);
    }

    void theStoreSearch_data()
    {
        QTest::addColumn<QByteArray>("criteria");
        QTest::addColumn<QStringList>("codes");
        // The keyword matches no store, yet 886002 is found, so a given code outweighs the
        // keyword.
        QTest::newRow("a store code, the rest ignored")
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":"886002","keyword":"nothing like it"})")
            << QStringList{u"886002"_qs};
        // The chain still counts beside a code: 886002 is found under SEVEN_ELEVEN above and gives
        // nothing under FAMILY_MART.
        QTest::newRow("a code of another chain")
            << QByteArray(R"({"storeType":"FAMILY_MART","storeCode":"886002"})") << QStringList{};
        // The lists are compared entry by entry, so this row also fixes the order of the answer,
        // by rising code.
        QTest::newRow("one chain, nothing else")
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","returnCountOnly":false})")
            << QStringList{u"886001"_qs, u"886002"_qs, u"886103"_qs, u"886201"_qs, u"886202"_qs, u"886301"_qs,
                           u"886302"_qs, u"886401"_qs, u"886501"_qs, u"886502"_qs, u"886601"_qs};
        QTest::newRow("a city") << QByteArray(R"({"storeType":"SEVEN_ELEVEN","city":"台北市"})")
                                << QStringList{u"886001"_qs, u"886002"_qs};
        // The criteria narrow each other: the city alone gives 886001 and 886002, and the district
        // leaves 886001.
        QTest::newRow("a city and a district")
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","city":"台北市","district":"信義區"})")
            << QStringList{u"886001"_qs};
        QTest::newRow("a keyword in the address")
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","keyword":"縣民大道"})") << QStringList{u"886103"_qs};
        // The body is valid JSON, but a bare string, so it is refused for its shape and not for
        // its syntax.
        QTest::newRow("not an object") << QByteArray("\"x\"") << QStringList{u"status 400"_qs};
    }
    void theStoreSearch()
    {
        QFETCH(QByteArray, criteria);
        QFETCH(QStringList, codes);
        QCOMPARE(storeCodes(criteria), codes);
    }
};

// Makes the application object that the event loop inside each call relies on. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(SandboxAddressesTest)
#include "tst_sandbox_addresses.moc"
