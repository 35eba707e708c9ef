// The sandbox's store application over loopback HTTP: an account without a store opens one, which then shows
// as a store like the seeded ones and names itself on the account's profile; one store per account.
#include "sandbox_test_support.h"

#include "porlu/api/model/store_response_dto.h"
#include "porlu/api/model/user_info.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

const QString kCreate = QStringLiteral("/api/stores/create");

// The defaults for address and phone are valid, so a refused case can spoil one field and leave
// the others in order. Optional texts go out as empty strings and the remaining keys as null, so
// the sandbox has to accept both ways of leaving a field out.
QByteArray application(const char *name, const char *address = "台北市大安區復興南路一段 100 號",
                       const char *phone = "+886 (2) 2700-1234")
{
    Json body = Json::object();
    body["name"] = name;
    body["description"] = "";
    body["address"] = address;
    body["phone"] = phone;
    body["email"] = "";
    body["businessHours"] = "";
    body["supportedShippingCompanies"] = Json::array();
    for (const char *key : {"logoUrl", "logoDescription", "coverImageUrl", "coverDescription", "defaultShippingFee",
                            "freeShippingThreshold", "shippingDescription", "shippingPreparationHours",
                            "estimatedDeliveryDays", "supportsScheduledShipping", "shippingDateRange"})
        body[key] = nullptr;
    // The text arguments have to be UTF-8, as the JSON library refuses to write other bytes; the
    // Chinese names pass through unchanged.
    return QByteArray::fromStdString(porlu::api::dumpJson(body));
}

const QString kMyStore = QStringLiteral("/api/stores/my-store");
const QString kUpdate = QStringLiteral("/api/stores/update");
// A product of another seller than the signed-in one.
constexpr int kOtherSellersProduct = 5017;

// An update with every key null but the given ones.
QByteArray storeUpdate(const Json &given)
{
    // The nulls are written first and the given keys last, so a given key wins. The carriers start
    // as an empty list instead of null, and aNullKeyKeepsItsField shows that this leaves the
    // stored carriers alone as well. Callers pass pairs in braces, which the JSON library reads as
    // an object: {{"name", "Mine"}} sets name and nothing else.
    Json body = Json::object();
    for (const char *key : {"name", "description", "address", "phone", "email", "businessHours", "logoUrl",
                            "logoDescription", "coverImageUrl", "coverDescription", "isActive", "defaultShippingFee",
                            "freeShippingThreshold", "shippingDescription", "shippingPreparationHours",
                            "estimatedDeliveryDays", "supportsScheduledShipping", "shippingDateRange"})
        body[key] = nullptr;
    body["supportedShippingCompanies"] = Json::array();
    for (const auto &[key, value] : given.items())
        body[key] = value;
    return QByteArray::fromStdString(porlu::api::dumpJson(body));
}

} // namespace

// Store ids equal account ids in these tests: the buyer is 1001 and starts without a store, the
// seller is 1002 and has a seeded one. A change is made through the create or update request and
// then looked for where others would see it, on the public store, the profile, the products or the
// event stream.
class SandboxMyStoreTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

private Q_SLOTS:
    // Starts the session again for each test and row, so a store opened or renamed in one is not
    // there in the next. Signing in is left to the tests, since they need different accounts.
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup() { m_session.stop(); }

    void aBuyerOpensOneStore()
    {
        const QString token = m_session.signIn("buyer");
        QVERIFY(!token.isEmpty());
        // The store does not exist yet, so the 200 for the same address further down is the result
        // of the application.
        QCOMPARE(m_session.call("GET", u"/api/stores/1001"_qs).status, 404);
        const auto before = porlu::api::UserInfo::fromJson(m_session.call("GET", u"/api/auth/me"_qs, {}, token).json());
        QVERIFY(before && !before->storeName);

        // The name is sent with blanks around it and expected back without them, while the blank
        // inside it stays. The phone keeps its plus sign, brackets and dashes.
        const SandboxAnswer created = m_session.call("POST", kCreate, application("  阿明的小店 Ming's  "), token);
        QCOMPARE(created.status, 200);
        const auto store = porlu::api::StoreResponseDTO::fromJson(created.json());
        QVERIFY(store);
        QCOMPARE(store->id, std::optional<qint64>(1001));
        QCOMPARE(store->name, std::optional<QString>(u"阿明的小店 Ming's"_qs));
        QCOMPARE(store->phone, std::optional<QString>(u"+886 (2) 2700-1234"_qs));
        QCOMPARE(store->isActive, std::optional<bool>(true));

        // The public store and the profile know it now.
        const SandboxAnswer shown = m_session.call("GET", u"/api/stores/1001"_qs);
        QCOMPARE(shown.status, 200);
        QCOMPARE(QString::fromStdString(shown.json()["name"].get<std::string>()), u"阿明的小店 Ming's"_qs);
        QCOMPARE(shown.json()["id"].get<qint64>(), 1001);
        const auto after = porlu::api::UserInfo::fromJson(m_session.call("GET", u"/api/auth/me"_qs, {}, token).json());
        QVERIFY(after);
        QCOMPARE(after->storeName, std::optional<QString>(u"阿明的小店 Ming's"_qs));

        // One store per account, however the second is named.
        const SandboxAnswer again = m_session.call("POST", kCreate, application("Another shop"), token);
        // The second application is valid in itself and has another name, so the conflict comes
        // from the account already having a store. The first name must survive the attempt.
        QCOMPARE(again.status, 409);
        QCOMPARE(again.code(), u"STORE_EXISTS"_qs);
        QVERIFY(again.json()["details"].is_string());
        QCOMPARE(
            QString::fromStdString(m_session.call("GET", u"/api/stores/1001"_qs).json()["name"].get<std::string>()),
            u"阿明的小店 Ming's"_qs);
    }

    void aSellerWithAStoreIsRefused()
    {
        const QString token = m_session.signIn("seller");
        const SandboxAnswer refused = m_session.call("POST", kCreate, application("Second Mumu"), token);
        // The application is again valid; the seeded store counts just like one that was opened
        // through this request.
        QCOMPARE(refused.status, 409);
        QCOMPARE(
            QString::fromStdString(m_session.call("GET", u"/api/stores/1002"_qs).json()["name"].get<std::string>()),
            u"木木選物 Mumu Select"_qs);
    }

    void applicationsThatAreRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("one-character name") << application("A") << 400;
        // The pointer into the temporary byte array is valid until the end of this statement, and
        // application() has copied the text into the JSON by then.
        QTest::newRow("51-character name") << application(QByteArray(51, 'n').constData()) << 400;
        // An address of blanks counts as none.
        QTest::newRow("no address") << application("Ming", "  ") << 400;
        QTest::newRow("no phone") << application("Ming", "Taipei", "") << 400;
        // This one is well formed, hence 409 instead of 400: the name belongs to another store.
        QTest::newRow("a seeded store's name") << application("木木選物 Mumu Select") << 409;
        // Readable JSON, but a list where an object is expected; the next row cannot be parsed at
        // all. Both are the sender's mistake and get a 400.
        QTest::newRow("not an object") << QByteArray("[1]") << 400;
        QTest::newRow("not JSON") << QByteArray("{name:") << 400;
    }
    void applicationsThatAreRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The buyer has no store, so the 409 for a taken name cannot be mistaken for the rule of
        // one store per account.
        const QString token = m_session.signIn("buyer");
        QCOMPARE(m_session.call("POST", kCreate, body, token).status, status);
        // Nothing was opened.
        QCOMPARE(m_session.call("GET", u"/api/stores/1001"_qs).status, 404);
        QVERIFY(
            !porlu::api::UserInfo::fromJson(m_session.call("GET", u"/api/auth/me"_qs, {}, token).json())->storeName);
    }

    void theSellersOwnStore()
    {
        const QString seller = m_session.signIn("seller");
        const SandboxAnswer own = m_session.call("GET", kMyStore, {}, seller);
        QCOMPARE(own.status, 200);
        const auto store = porlu::api::StoreResponseDTO::fromJson(own.json());
        QVERIFY(store);
        QCOMPARE(store->id, std::optional<qint64>(1002));
        // These are optional in the type, so their presence has to be checked; the owner is
        // expected to get them filled in.
        QVERIFY(store->phone && store->email && store->address);
        QCOMPARE(store->defaultShippingFee, std::optional<double>(60.0));
        QVERIFY(!store->supportedShippingCompanies.isEmpty());
        // The owner gets a full address that begins with the sandbox's own origin, although an
        // update may name a picture by its path alone, as the logo row further down does.
        QVERIFY(store->logoUrl && store->logoUrl->startsWith(m_session.origin()));
        // A buyer has no store; a guest is not let in.
        QCOMPARE(m_session.call("GET", kMyStore, {}, m_session.signIn("buyer")).status, 404);
        QCOMPARE(m_session.call("GET", kMyStore).status, 401);
        // The token is missing while the body is a valid update, so the refusal is about the
        // sign-in.
        QCOMPARE(m_session.call("POST", kUpdate, storeUpdate({{"name", "Mine"}})).status, 401);
    }

    void aNullKeyKeepsItsField()
    {
        const QString seller = m_session.signIn("seller");
        // Taken as raw JSON before the update, so that the untouched fields can be compared
        // without knowing their seeded values.
        const Json before = m_session.call("GET", kMyStore, {}, seller).json();
        QCOMPARE(m_session.call("POST", kUpdate, storeUpdate({{"businessHours", "每日 09:00-21:00"}}), seller).status,
                 200);
        const Json after = m_session.call("GET", kMyStore, {}, seller).json();
        QCOMPARE(QString::fromStdString(after["businessHours"].get<std::string>()), u"每日 09:00-21:00"_qs);
        // These keys went out as null, or as an empty list for the carriers, and must read as
        // before. A failing check prints the name of the key.
        for (const char *kept : {"name", "phone", "email", "address", "defaultShippingFee", "logoUrl", "isActive",
                                 "supportedShippingCompanies"})
            QVERIFY2(after[kept] == before[kept], kept);
        // The public store shows the change.
        const Json shown = m_session.call("GET", u"/api/stores/1002"_qs).json();
        QCOMPARE(QString::fromStdString(shown["businessHours"].get<std::string>()), u"每日 09:00-21:00"_qs);
        // Another seller's store is not touched.
        QCOMPARE(QString::fromStdString(
                     m_session.call("GET", u"/api/stores/1005"_qs).json()["businessHours"].get<std::string>()),
                 u"每日 13:00-21:00"_qs);
    }

    // A renamed store is renamed wherever a buyer meets it: on its own page and on each of its products, not
    // on another seller's.
    void aRenamedStoreNamesItsProducts()
    {
        const QString seller = m_session.signIn("seller");
        // Reads the name from the store that is embedded in the product, so the tests see what a
        // buyer sees on the product's page.
        const auto storeNameOf = [this](const QString &productId) {
            const Json product = m_session.call("GET", u"/api/products/"_qs + productId).json();
            return QString::fromStdString(product["store"]["name"].get<std::string>());
        };
        QCOMPARE(storeNameOf(u"5001"_qs), u"木木選物 Mumu Select"_qs);
        // Remembered before the rename, since the check at the end is that this name did not
        // change, whatever it is.
        const QString other = storeNameOf(u"%1"_qs.arg(kOtherSellersProduct));
        QCOMPARE(m_session.call("POST", kUpdate, storeUpdate({{"name", "Mumu Home"}}), seller).status, 200);
        QCOMPARE(storeNameOf(u"5001"_qs), u"Mumu Home"_qs);
        QCOMPARE(storeNameOf(u"5002"_qs), u"Mumu Home"_qs);
        QCOMPARE(
            QString::fromStdString(m_session.call("GET", u"/api/stores/1002"_qs).json()["name"].get<std::string>()),
            u"Mumu Home"_qs);
        QCOMPARE(storeNameOf(u"%1"_qs.arg(kOtherSellersProduct)), other);
        // Kept as the other keys are: a refused rename changes no product.
        QCOMPARE(m_session.call("POST", kUpdate, storeUpdate({{"name", "M"}}), seller).status, 400);
        QCOMPARE(storeNameOf(u"5001"_qs), u"Mumu Home"_qs);
    }

    void badUpdatesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a text fee") << storeUpdate({{"defaultShippingFee", "free"}});
        QTest::newRow("a negative count") << storeUpdate({{"estimatedDeliveryDays", -1}});
        QTest::newRow("an unknown carrier") << storeUpdate({{"supportedShippingCompanies", Json::array({"MULE"})}});
        QTest::newRow("a foreign picture") << storeUpdate({{"logoUrl", "https://elsewhere.example/x.png"}});
        // Two keys, of which the name is refused. As the whole store is compared afterwards, this
        // also shows that the phone is not stored on its own.
        QTest::newRow("a one-letter name") << storeUpdate({{"name", "A"}, {"phone", "000"}});
        QTest::newRow("not JSON") << QByteArray("{name:");
    }
    void badUpdatesChangeNothing()
    {
        QFETCH(QByteArray, body);
        const QString seller = m_session.signIn("seller");
        const Json before = m_session.call("GET", kMyStore, {}, seller).json();
        QCOMPARE(m_session.call("POST", kUpdate, body, seller).status, 400);
        // Compares the complete store and not just the key that was sent, so a partly applied
        // update would be noticed.
        QVERIFY(m_session.call("GET", kMyStore, {}, seller).json() == before);
    }

    void eachUpdateIsAnnounced_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("event");
        QTest::newRow("info") << storeUpdate({{"name", "木木選物 Mumu"}}) << QByteArray("STORE_INFO_UPDATED");
        QTest::newRow("status") << storeUpdate({{"isActive", false}}) << QByteArray("STORE_STATUS_CHANGED");
        QTest::newRow("shipping") << storeUpdate({{"estimatedDeliveryDays", 9}})
                                  << QByteArray("STORE_SHIPPING_CONFIG_UPDATED");
        // Two keys that belong to one event: the picture and its description must be announced
        // together, once.
        QTest::newRow("logo") << storeUpdate({{"logoUrl", "/images/stores/1005-logo.png"}, {"logoDescription", "A"}})
                              << QByteArray("STORE_LOGO_UPDATED");
        QTest::newRow("cover") << storeUpdate({{"coverImageUrl", "/images/stores/1005-cover.png"}})
                               << QByteArray("STORE_COVER_UPDATED");
    }
    void eachUpdateIsAnnounced()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, event);
        const QString seller = m_session.signIn("seller");
        QNetworkAccessManager network;
        // The stream is opened under the seller's account id, 1002, because the events of the
        // seller's own store are expected on it.
        QNetworkRequest request(QUrl(m_session.origin() + u"/api/sse/connect/user_1002_desk-1002"_qs));
        request.setRawHeader("Authorization", "Bearer " + seller.toLatin1());
        // Zero turns the transfer timeout off. The stream stays open and may be silent for a
        // while, which must not end it.
        request.setTransferTimeout(0);
        QPointer<QNetworkReply> stream = network.get(request);
        QByteArray received;
        // Data arrives in pieces of any size, so it is collected, and the checks search the whole
        // text instead of a single read.
        connect(stream, &QNetworkReply::readyRead, this, [&] { received += stream->readAll(); });
        // The login event shows that the stream is connected. The update is sent after it, so its
        // event falls into the time the test is listening.
        QVERIFY(porlu::test::waitFor([&] { return received.contains("event: USER_LOGIN\n"); }));
        QCOMPARE(m_session.call("POST", kUpdate, body, seller).status, 200);
        // Runs the event loop until the event arrives or the time is up, as it may come later than
        // the answer to the update. The line break after the name makes sure that the whole name
        // matches.
        QTRY_VERIFY(received.contains("event: " + event + "\n"));
        // Counts the store events of every kind, so an update announced a second time under
        // another name would fail here.
        QCOMPARE(received.count("event: STORE_"), 1);
        // The stream does not end by itself, so it is broken off before the reply is released.
        stream->abort();
        stream->deleteLater();
    }

    void signInIsNeeded()
    {
        // The body is one that a signed-in buyer could send. The 404 that follows shows that the
        // refused request opened nothing.
        QCOMPARE(m_session.call("POST", kCreate, application("Ming")).status, 401);
        QCOMPARE(m_session.call("GET", u"/api/stores/1001"_qs).status, 404);
    }
};

QTEST_MAIN(SandboxMyStoreTest)
#include "tst_sandbox_my_store.moc"
