/*
 * Checks how a carrier, given as an enum member, a text or nothing, becomes a support flag, a
 * tracking address and a hint, and how queryTracking() hands that address to a launcher. Carrier
 * hosts are settings shared by the whole process: init() gives each carrier key a test host and
 * cleanup() drops the overrides, so a test may change hosts freely. The recording launcher opens
 * nothing and can refuse, fail or throw. The real desktop launcher is asked to launch only
 * addresses it must refuse.
 */
#include "core/services/logistics_tracking.h"
#include "core/services/url_launcher.h"
#include "porlu/config/service_settings.h"

#include "coro_test.h"

#include <QTest>

using namespace porlu::core;
using Carrier = porlu::api::OrderShippingCompanyEnum;

namespace {

// Three switches give three separate failures: accepts off makes canLaunch() say no, opens off
// lets launch() record the address but report false, and raises makes launch() throw.
class LogisticsRecordingUrlLauncher final : public IUrlLauncher
{
public:
    bool accepts = true;
    bool opens = true;
    bool raises = false;
    QList<QUrl> opened;
    // Applies the real launcher's web address rule as well, so a wrong scheme is refused even
    // while accepts is true.
    bool canLaunch(const QUrl &url) const override { return accepts && DesktopUrlLauncher::isWebAddress(url); }
    bool launch(const QUrl &url) override
    {
        // Throws before the address is recorded, so opened stays empty after a throwing launch.
        if (raises)
            throw std::runtime_error("no browser");
        opened.append(url);
        return opens;
    }
};

const QString kStoreHint =
    QStringLiteral("You will be redirected to the store website. Enter the tracking number there");
const QString kNotSupported = QStringLiteral("Online tracking is not supported for this logistics company");

} // namespace

// Lets QtTest keep a CarrierValue in its data table and fetch it again. The macro specialises a Qt
// template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(porlu::core::CarrierValue)

class TestLogistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Hosts of our own, so the expectations hold whatever the build's defaults are.
    void init()
    {
        // The test host is the key in lower case with hyphens: SF_EXPRESS becomes sf-express.test.
        for (const QString &carrier : porlu::config::ServiceSettings::carrierKeys())
            porlu::config::ServiceSettings::setCarrierHost(carrier,
                                                           carrier.toLower().replace(u'_', u'-') + u".test"_qs);
    }

    // QtTest calls this after a failed test too, so one test's hosts do not reach the next.
    void cleanup() { porlu::config::ServiceSettings::resetOverrides(); }

    // Support, address and hint are separate answers: a supported carrier without a usable number
    // has a hint but no address.
    void carriers_data()
    {
        QTest::addColumn<CarrierValue>("carrier");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("url"); // "" for none
        QTest::addColumn<QString>("hint");
        // Blanks at the ends are cut and the inner one is escaped, so "  1234 5678 " becomes
        // 1234%205678.
        QTest::newRow("T-Cat, blank inside") << CarrierValue(Carrier(Carrier::BLACK_CAT)) << u"  1234 5678 "_qs << true
                                             << u"https://black-cat.test/internet/ec/bc_020001.jsp?no=1234%205678"_qs
                                             << u"Tap to check delivery progress"_qs;
        // The number takes no part in this address: the slash and question mark of "A/B?1" must
        // not turn up as a path or a query.
        QTest::newRow("HCT, root whatever the number")
            << CarrierValue(Carrier(Carrier::HCT)) << u"A/B?1"_qs << true << u"https://hct.test/"_qs
            << u"You will be redirected to HCT. Enter the tracking number on the official site"_qs;
        // An empty number gives no address even for a carrier whose page does not use the number.
        QTest::newRow("HCT, empty number")
            << CarrierValue(Carrier(Carrier::HCT)) << QString() << true << QString()
            << u"You will be redirected to HCT. Enter the tracking number on the official site"_qs;
        QTest::newRow("Kerry")
            << CarrierValue(Carrier(Carrier::KERRY)) << u"9"_qs << true << u"https://kerry.test/"_qs
            << u"You will be redirected to Kerry TJ. Enter the tracking number on the official site"_qs;
        // The carrier's text is trimmed before it is matched. The number goes into the address's
        // fragment, where its own "#" must become %23.
        QTest::newRow("SF Express")
            << CarrierValue(u" SF_EXPRESS "_qs) << u"SF#1"_qs << true
            << u"https://sf-express.test/tw/tc/dynamic_function/waybill/#search/bill-number/SF%231"_qs
            << u"Tap to check delivery progress"_qs;
        QTest::newRow("Chunghwa Post")
            << CarrierValue(Carrier(Carrier::CHUNGHWA_POST)) << u"7"_qs << true
            << u"https://chunghwa-post.test/pstmp/search_mail.jsp"_qs
            << u"You will be redirected to Chunghwa Post. Enter the tracking number on the official site"_qs;
        QTest::newRow("7-Eleven") << CarrierValue(Carrier(Carrier::SEVEN_ELEVEN)) << u"7"_qs << true
                                  << u"https://seven-eleven.test/"_qs << kStoreHint;
        QTest::newRow("FamilyMart") << CarrierValue(u"FAMILY_MART"_qs) << u"7"_qs << true
                                    << u"https://family-mart.test/"_qs << kStoreHint;
        QTest::newRow("Hi-Life") << CarrierValue(Carrier(Carrier::HILIFE)) << u"7"_qs << true
                                 << u"https://hilife.test/"_qs << kStoreHint;
        QTest::newRow("OK Mart") << CarrierValue(Carrier(Carrier::OK_MART)) << u"7"_qs << true
                                 << u"https://ok-mart.test/"_qs << kStoreHint;
        QTest::newRow("platform riders") << CarrierValue(Carrier(Carrier::PLATFORM_DELIVERY)) << u"7"_qs << false
                                         << QString() << u"For platform delivery, check the delivery progress"_qs;
        // This text resolves to PLATFORM_DELIVERY, as resolution() shows, hence the same hint as
        // the row above.
        QTest::newRow("HOME_DELIVERY text") << CarrierValue(u"HOME_DELIVERY"_qs) << u"7"_qs << false << QString()
                                            << u"For platform delivery, check the delivery progress"_qs;
        QTest::newRow("Taiwan home delivery")
            << CarrierValue(Carrier(Carrier::TAIWAN_HOME_DELIVERY)) << u"7"_qs << false << QString() << kNotSupported;
        QTest::newRow("other") << CarrierValue(u"OTHER"_qs) << u"7"_qs << false << QString() << kNotSupported;
        // This text does resolve to an enum member, so it gets the "not supported" hint;
        // "Unsupported logistics company" is for values that resolve to nothing.
        QTest::newRow("unknown member text")
            << CarrierValue(u"unknown_default_open_api"_qs) << u"7"_qs << false << QString() << kNotSupported;
        // Carrier texts are matched by exact case, so this one resolves to nothing.
        QTest::newRow("lower case") << CarrierValue(u"sf_express"_qs) << u"7"_qs << false << QString()
                                    << u"Unsupported logistics company"_qs;
        QTest::newRow("none") << CarrierValue() << u"7"_qs << false << QString() << u"Unsupported logistics company"_qs;
        // Three blanks are trimmed to an empty number: no address, while support and hint stay as
        // they are because they depend on the carrier alone.
        QTest::newRow("blank number") << CarrierValue(Carrier(Carrier::BLACK_CAT)) << u"   "_qs << true << QString()
                                      << u"Tap to check delivery progress"_qs;
    }
    void carriers()
    {
        QFETCH(CarrierValue, carrier);
        QFETCH(QString, number);
        QFETCH(bool, supported);
        QFETCH(QString, url);
        QFETCH(QString, hint);
        QCOMPARE(LogisticsTrackingService::isTrackingSupported(carrier), supported);
        const auto built = LogisticsTrackingService::buildTrackingUrl(carrier, number);
        // The encoded form is compared, because a decoded one could hide a missing escape such as
        // %23. No address is turned into "" to match the table.
        QCOMPARE(built ? QString::fromLatin1(built->toEncoded()) : QString(), url);
        QCOMPARE(LogisticsTrackingService::getTrackingHint(carrier), hint);
    }

    void resolution()
    {
        QCOMPARE(LogisticsTrackingService::convertToOrderShippingCompanyEnum(u" SF_EXPRESS "_qs),
                 std::optional<Carrier>(Carrier::SF_EXPRESS));
        QCOMPARE(LogisticsTrackingService::convertToOrderShippingCompanyEnum(u"HOME_DELIVERY"_qs),
                 std::optional<Carrier>(Carrier::PLATFORM_DELIVERY));
        QCOMPARE(LogisticsTrackingService::convertToOrderShippingCompanyEnum(u"unknown_default_open_api"_qs),
                 std::optional<Carrier>(Carrier::unknown_default_open_api));
        QCOMPARE(LogisticsTrackingService::convertToOrderShippingCompanyEnum(u"Hct"_qs), std::nullopt);
        QCOMPARE(LogisticsTrackingService::convertToOrderShippingCompanyEnum(CarrierValue()), std::nullopt);
    }

    void hostIsASetting()
    {
        // A host may carry a port, which is kept in the address.
        porlu::config::ServiceSettings::setCarrierHost(u"BLACK_CAT"_qs, u"tcat.test:8443"_qs);
        QCOMPARE(LogisticsTrackingService::buildTrackingUrl(Carrier(Carrier::BLACK_CAT), u"1"_qs)->toEncoded(),
                 QByteArray("https://tcat.test:8443/internet/ec/bc_020001.jsp?no=1"));
        // The option has the form key=host. Its key is accepted in lower case, unlike a carrier's
        // text.
        QVERIFY(porlu::config::ServiceSettings::applyCarrierHostOption(u"hct=hct.option.test"_qs));
        QCOMPARE(LogisticsTrackingService::buildTrackingUrl(Carrier(Carrier::HCT), u"1"_qs)->toEncoded(),
                 QByteArray("https://hct.option.test/"));
        // An unknown key and a text without "=" are both turned down with false.
        QVERIFY(!porlu::config::ServiceSettings::applyCarrierHostOption(u"DHL=dhl.test"_qs));
        QVERIFY(!porlu::config::ServiceSettings::applyCarrierHostOption(u"HCT"_qs));
        // A setting that is not a plain host gives no address rather than another site's path.
        porlu::config::ServiceSettings::setCarrierHost(u"KERRY"_qs, u"evil.test/phish?x="_qs);
        QCOMPARE(LogisticsTrackingService::buildTrackingUrl(Carrier(Carrier::KERRY), u"1"_qs), std::nullopt);
        // Setting nullopt removes the override made by init(). The expected host is read back from
        // the settings, so the test need not know the default.
        porlu::config::ServiceSettings::setCarrierHost(u"KERRY"_qs, std::nullopt); // back to the build's default
        QCOMPARE(LogisticsTrackingService::buildTrackingUrl(Carrier(Carrier::KERRY), u"1"_qs)->host(),
                 porlu::config::ServiceSettings::carrierHost(u"KERRY"));
    }

    // launches counts the addresses that reached launch(), not the successes. "platform cannot
    // open" stops at canLaunch() and gives 0; "platform fails to open" reaches launch() and gives
    // 1, yet both results are false.
    void queryTrackingOpensThePage_data()
    {
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("launches");
        QTest::newRow("opened") << true << true << u"123"_qs << true << 1;
        QTest::newRow("platform cannot open") << false << true << u"123"_qs << false << 0;
        QTest::newRow("platform fails to open") << true << false << u"123"_qs << false << 1;
        QTest::newRow("no number") << true << true << QString() << false << 0;
    }
    void queryTrackingOpensThePage()
    {
        QFETCH(bool, accepts);
        QFETCH(bool, opens);
        QFETCH(QString, number);
        QFETCH(bool, result);
        QFETCH(int, launches);
        // Declared before the service that is given it, so it is destroyed after the service.
        LogisticsRecordingUrlLauncher launcher;
        launcher.accepts = accepts;
        launcher.opens = opens;
        LogisticsTrackingService service(launcher);
        auto outcome = porlu::test::runTask(service.queryTracking(Carrier(Carrier::BLACK_CAT), number));
        // Checked first, because the value is read only from an outcome that succeeded.
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, result);
        QCOMPARE(launcher.opened.size(), launches);
        // With no launch the list is empty and constFirst() must not be called.
        if (launches)
            QCOMPARE(launcher.opened.constFirst().scheme(), u"https"_qs);
    }

    // An exception from the launcher ends as a plain false: the task itself still succeeds, so a
    // caller needs no handler of its own for this case.
    void queryTrackingWithFailingLauncherIsFalse()
    {
        LogisticsRecordingUrlLauncher launcher;
        launcher.raises = true;
        LogisticsTrackingService service(launcher);
        auto outcome = porlu::test::runTask(service.queryTracking(u"HCT"_qs, u"1"_qs));
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QVERIFY(launcher.opened.isEmpty());
    }

    void desktopLauncherOpensWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << u"https://hct.test/"_qs << true;
        QTest::newRow("http") << u"http://example.com/a"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("custom scheme") << u"ms-settings:privacy"_qs << false;
    }
    // launch() is called only for refused addresses, since an allowed one would open a real
    // browser. It must return false by itself, without relying on the caller having asked
    // canLaunch().
    void desktopLauncherOpensWebAddressesOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(DesktopUrlLauncher().canLaunch(QUrl(url)), allowed);
        if (!allowed)
            QVERIFY(!DesktopUrlLauncher().launch(QUrl(url)));
    }
};

QTEST_GUILESS_MAIN(TestLogistics)
#include "tst_logistics.moc"
