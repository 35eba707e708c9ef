#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/services/address_helper.h"
#include "core/services/taiwan_address_data.h"
#include "program/register_auth.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api/user_addresses_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include <QTest>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

namespace {

class RecordingAuthService final : public IAuthService
{
public:
    int logouts = 0;
    QCoro::Task<> logout() override
    {
        ++logouts;
        co_return;
    }
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override { co_return std::nullopt; }
};

QByteArray addressJson(int id, const QByteArray &name)
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"userId":7,"recipientName":")" + name
           + R"(","recipientPhone":"0912","postalCode":"106","city":"台北市","district":"大安區",)"
             R"("detailedAddress":"復興南路一段1號","isDefault":false,"isActive":true,)"
             R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})";
}

UserAddress addressesAddress(const QString &name, const QString &phone, const QString &postalCode, const QString &city,
                             const QString &district, const QString &detail)
{
    UserAddress a;
    a.recipientName = name;
    a.recipientPhone = phone;
    a.postalCode = postalCode;
    a.city = city;
    a.district = district;
    a.detailedAddress = detail;
    return a;
}

struct AddressesFixture {
    FakeMarketplaceServer server;
    porlu::api::ApiClient client{server.baseUrl()};
    porlu::api::UserAddressesApi api{client};
    RecordingAuthService auth;
    AddressService service{api};

    AddressesFixture()
    {
        ServiceLocator::instance().reset();
        ServiceLocator::instance().registerInstance<IAuthService>(auth);
        wireAuthFailureFunnels(ServiceLocator::instance());
    }
    ~AddressesFixture() { ServiceLocator::instance().reset(); }
};

} // namespace

Q_DECLARE_METATYPE(porlu::api::UserAddress)

class TestAddresses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableCounts()
    {
        const auto &table = TaiwanAddressService::table();
        QCOMPARE(table.size(), 22);
        int districts = 0;
        QHash<QString, int> nameCounts;
        for (const auto &city : table) {
            districts += city.districts.size();
            for (const auto &district : city.districts) {
                ++nameCounts[district.name];
                QCOMPARE(district.postalCode.size(), 3);
            }
        }
        QCOMPARE(districts, 369);
        QCOMPARE(nameCounts.value(u"東區"_qs), 4);
        QCOMPARE(nameCounts.value(u"北區"_qs), 3);
        for (const QString &twice : {u"中正區"_qs, u"中山區"_qs, u"大安區"_qs, u"信義區"_qs, u"南區"_qs, u"西區"_qs})
            QCOMPARE(nameCounts.value(twice), 2);
        QCOMPARE(TaiwanAddressService::getCities().constFirst(), u"台北市"_qs);
        QCOMPARE(TaiwanAddressService::getCities().constLast(), u"連江縣"_qs);
        QCOMPARE(TaiwanAddressService::getDistricts(u"連江縣"_qs).constLast(), u"東引鄉"_qs);
    }

    void districtsPerCity_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("count");
        const QList<std::pair<QString, int>> counts{
            {u"台北市"_qs, 12}, {u"新北市"_qs, 29}, {u"桃園市"_qs, 12}, {u"台中市"_qs, 29}, {u"台南市"_qs, 37},
            {u"高雄市"_qs, 40}, {u"基隆市"_qs, 7},  {u"新竹市"_qs, 3},  {u"新竹縣"_qs, 13}, {u"苗栗縣"_qs, 18},
            {u"彰化縣"_qs, 26}, {u"南投縣"_qs, 13}, {u"雲林縣"_qs, 20}, {u"嘉義市"_qs, 2},  {u"嘉義縣"_qs, 18},
            {u"屏東縣"_qs, 33}, {u"宜蘭縣"_qs, 12}, {u"花蓮縣"_qs, 13}, {u"台東縣"_qs, 16}, {u"澎湖縣"_qs, 6},
            {u"金門縣"_qs, 6},  {u"連江縣"_qs, 4}};
        for (const auto &[city, count] : counts)
            QTest::newRow(qPrintable(city)) << city << count;
    }
    void districtsPerCity()
    {
        QFETCH(QString, city);
        QFETCH(int, count);
        QCOMPARE(TaiwanAddressService::getDistricts(city).size(), count);
    }

    void lookups()
    {
        QCOMPARE(TaiwanAddressService::getDistricts(u"新竹市"_qs), (QStringList{u"東區"_qs, u"北區"_qs, u"香山區"_qs}));
        for (const QString &district : TaiwanAddressService::getDistricts(u"新竹市"_qs))
            QCOMPARE(TaiwanAddressService::getPostalCode(u"新竹市"_qs, district), std::optional<QString>(u"300"_qs));
        QVERIFY(TaiwanAddressService::getDistricts(u"東京都"_qs).isEmpty());
        QCOMPARE(TaiwanAddressService::getPostalCode(u"台北市"_qs, u"大安區"_qs), std::optional<QString>(u"106"_qs));
        QCOMPARE(TaiwanAddressService::getPostalCode(u"台中市"_qs, u"大安區"_qs), std::optional<QString>(u"439"_qs));
        QCOMPARE(TaiwanAddressService::getPostalCode(u"台北市"_qs, u"香山區"_qs), std::nullopt);
        QCOMPARE(TaiwanAddressService::getPostalCode(u"東京都"_qs, u"大安區"_qs), std::nullopt);
    }

    void searches()
    {
        QCOMPARE(TaiwanAddressService::searchCities(QString()).size(), 22);
        QCOMPARE(TaiwanAddressService::searchCities(u"新竹"_qs), (QStringList{u"新竹市"_qs, u"新竹縣"_qs}));
        QCOMPARE(TaiwanAddressService::searchCities(u"縣"_qs).size(), 13);
        QCOMPARE(TaiwanAddressService::searchDistricts(u"台北市"_qs, QString()).size(), 12);
        QCOMPARE(TaiwanAddressService::searchDistricts(u"台北市"_qs, u"中"_qs),
                 (QStringList{u"中正區"_qs, u"中山區"_qs}));
        QVERIFY(TaiwanAddressService::searchDistricts(u"東京都"_qs, u"中"_qs).isEmpty());
    }

    void postalCodeSearch()
    {
        QVERIFY(TaiwanAddressService::searchPostalCodes(QString()).isEmpty());
        const auto matches = TaiwanAddressService::searchPostalCodes(u"30"_qs);
        QStringList seen;
        for (const auto &match : matches)
            seen << match.value(u"city"_qs) + u' ' + match.value(u"district"_qs) + u' ' + match.value(u"postalCode"_qs);
        const QStringList expected{u"桃園市 桃園區 330"_qs, u"台南市 新營區 730"_qs, u"高雄市 鳳山區 830"_qs,
                                   u"新竹市 東區 300"_qs,   u"新竹市 北區 300"_qs,   u"新竹市 香山區 300"_qs,
                                   u"新竹縣 竹北市 302"_qs, u"新竹縣 湖口鄉 303"_qs, u"新竹縣 新豐鄉 304"_qs,
                                   u"新竹縣 新埔鎮 305"_qs, u"新竹縣 關西鎮 306"_qs, u"新竹縣 芎林鄉 307"_qs,
                                   u"新竹縣 寶山鄉 308"_qs, u"彰化縣 二水鄉 530"_qs, u"雲林縣 斗南鎮 630"_qs};
        QCOMPARE(seen, expected);
        QCOMPARE(matches.constFirst().keys(), (QStringList{u"city"_qs, u"district"_qs, u"postalCode"_qs}));
    }

    void formatAddress_data()
    {
        QTest::addColumn<UserAddress>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("all parts") << addressesAddress(u"王小明"_qs, u"0912"_qs, u"106"_qs, u"台北市"_qs, u"大安區"_qs,
                                                       u"一段1號"_qs)
                                   << u"王小明 0912 106 台北市 大安區 一段1號"_qs;
        QTest::newRow("gaps") << addressesAddress(u"王小明"_qs, QString(), u"106"_qs, QString(), u"大安區"_qs,
                                                  QString())
                              << u"王小明 106 大安區"_qs;
        QTest::newRow("all empty") << addressesAddress({}, {}, {}, {}, {}, {}) << QString();
    }
    void formatAddress()
    {
        QFETCH(UserAddress, address);
        QFETCH(QString, text);
        QCOMPARE(AddressService::formatAddress(address), text);
    }

    void listsAddresses()
    {
        AddressesFixture f;
        f.server.onJson("GET", "/user-addresses/list", "[" + addressJson(1, "A") + "," + addressJson(2, "B") + "]");
        auto outcome = porlu::test::runTask(f.service.getUserAddresses());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->size(), 2);
        QCOMPARE(outcome.value->at(1).recipientName, u"B"_qs);
    }

    void emptyBodyListsNothing()
    {
        AddressesFixture f;
        f.server.on("GET", "/user-addresses/list", CannedReply{200, QByteArray()});
        auto outcome = porlu::test::runTask(f.service.getUserAddresses());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QVERIFY(outcome.value->isEmpty());
    }

    void readFailureIsRaisedAgainAfterTheFunnel()
    {
        AddressesFixture f;
        f.server.onJson("GET", "/user-addresses/list", R"({"message":"expired"})", 401);
        auto outcome = porlu::test::runTask(f.service.getUserAddresses());
        QVERIFY(outcome.failedWith<porlu::api::ApiException>());
        QCOMPARE(outcome.errorAs<porlu::api::ApiException>()->code(), 401);
        QCOMPARE(f.auth.logouts, 1);
    }

    void changesCarryTheirPrefix_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("create") << 0 << QByteArray("POST") << QByteArray("/user-addresses/create")
                                << u"Failed to create address: "_qs;
        QTest::newRow("update") << 1 << QByteArray("POST") << QByteArray("/user-addresses/update")
                                << u"Failed to update address: "_qs;
        QTest::newRow("default") << 2 << QByteArray("POST") << QByteArray("/user-addresses/5/set-default")
                                 << u"Failed to set default address: "_qs;
        QTest::newRow("delete") << 3 << QByteArray("DELETE") << QByteArray("/user-addresses/5")
                                << u"Failed to delete address: "_qs;
    }
    void changesCarryTheirPrefix()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, prefix);
        AddressesFixture f;
        f.server.onJson(method, path, R"({"message":"bad"})", 500);
        const UserAddress a = addressesAddress(u"A"_qs, {}, {}, {}, {}, {});
        porlu::test::TaskOutcome<void> outcome;
        switch (operation) {
        case 0: outcome = porlu::test::runTask(discard(f.service.createAddress(a))); break;
        case 1: outcome = porlu::test::runTask(discard(f.service.updateAddress(a))); break;
        case 2: outcome = porlu::test::runTask(discard(f.service.setDefaultAddress(5))); break;
        default: outcome = porlu::test::runTask(f.service.deleteAddress(5)); break;
        }
        QVERIFY(outcome.failed());
        QVERIFY2(outcome.errorText().startsWith(prefix + u"ApiException 500"_qs), qPrintable(outcome.errorText()));
        QCOMPARE(f.server.lastRequest().method, method);
        QCOMPARE(f.server.lastRequest().path, path);
        QCOMPARE(f.auth.logouts, 0);
    }

    void answerWithoutRecordIsAFailure()
    {
        AddressesFixture f;
        f.server.on("POST", "/user-addresses/create", CannedReply{200, QByteArray()});
        auto outcome = porlu::test::runTask(f.service.createAddress(addressesAddress(u"A"_qs, {}, {}, {}, {}, {})));
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.errorText(), u"Failed to create address: Failed to create address"_qs);
    }

    void createReturnsTheStoredRecord()
    {
        AddressesFixture f;
        f.server.onJson("POST", "/user-addresses/create", addressJson(9, "C"));
        auto outcome = porlu::test::runTask(f.service.createAddress(addressesAddress(u"C"_qs, {}, {}, {}, {}, {})));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->id, 9);
        QVERIFY(f.server.lastRequest().body.contains("\"recipientName\":\"C\""));
    }

private:
    template<class T>
    static QCoro::Task<void> discard(QCoro::Task<T> task)
    {
        co_await task;
    }
};

QTEST_GUILESS_MAIN(TestAddresses)
#include "tst_addresses.moc"
