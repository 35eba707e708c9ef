/*
 * Checks a set of small helper functions, mostly with Qt Test data tables: each _data slot
 * supplies rows, and the slot of the same name runs once per row with the columns fetched by name.
 * Texts are compared through localization objects that are loaded once and shared by the tests.
 * Share links and server addresses also depend on process-wide settings and environment variables,
 * so cleanup() undoes those after every row. The remaining tests call plain functions and compare
 * their results directly.
 */
#include "core/utils/merge_unique_by.h"
#include "core/utils/own_property.h"
#include "core/utils/responsive_helper.h"
#include "core/utils/return_reason_helper.h"
#include "core/utils/service_description_helper.h"
#include "core/utils/service_provider_name_helper.h"
#include "core/utils/share_url.h"
#include "porlu/config/app_settings.h"

#include "app_localizations.h"

#include <QWidget>
#include <QtTest>

#include <limits>

using namespace porlu::core;
using porlu::l10n::AppLocalizations;

#include "test_metatypes.h"
// Lets the enum travel in a QVariant, which is how addColumn and QFETCH carry row values. It has
// to stand at global scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(ShareEntityType)

namespace {

// A merge element whose version tells apart two items with the same key, so a result shows which
// of the duplicates survived.
struct Item {
    QString key;
    int version;
    // Compares key and version, so QCOMPARE on two lists also notices an item swapped for another
    // with the same key.
    friend bool operator==(const Item &, const Item &) = default;
};

// Writes a list as compact text in its own order: {a,1},{b,2} becomes "a1,b2" and an empty list
// becomes an empty string. One comparison then covers content, order and length.
QString describe(const QList<Item> &items)
{
    QStringList out;
    for (const Item &item : items)
        out.append(item.key + QString::number(item.version));
    return out.join(u',');
}

} // namespace

// Placed after Item is complete and outside the unnamed namespace, because the macro specializes a
// Qt template at global scope.
Q_DECLARE_METATYPE(QList<Item>)

class TestSmallHelpers : public QObject
{
    Q_OBJECT

private:
    // The three texts are looked up when the test object is built, not per test. The tests pass
    // them on by dereferencing, so each lookup has to yield an object.
    std::unique_ptr<AppLocalizations> m_en = porlu::l10n::lookupAppLocalizations(u"en");
    std::unique_ptr<AppLocalizations> m_zhTw = porlu::l10n::lookupAppLocalizations(u"zh_TW");
    std::unique_ptr<AppLocalizations> m_th = porlu::l10n::lookupAppLocalizations(u"th");

private Q_SLOTS:
    // Qt Test calls this slot after each test function and after each data row, also when the row
    // failed. Without it, an address set by one row would decide the result of the next.
    void cleanup()
    {
        // nullopt means that there is no override, which differs from an override holding an empty
        // string.
        porlu::config::AppSettings::setWebSiteUrl(std::nullopt);
        porlu::config::AppSettings::setApiBaseUrl(std::nullopt);
        qunsetenv("PORLU_WEB_SITE_URL");
        qunsetenv("PORLU_API_BASE_URL");
    }

    // The rows sit on both sides of each limit: 649.9 is still a phone and 650 already a tablet,
    // 1099.9 is still a tablet and 1100 a desktop. Both limits belong to the wider class.
    void widthClasses_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("widthClass"); // 0 phone, 1 tablet, 2 desktop
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("649.9") << 649.9 << 0;
        QTest::newRow("650") << 650.0 << 1;
        QTest::newRow("1099.9") << 1099.9 << 1;
        QTest::newRow("1100") << 1100.0 << 2;
        QTest::newRow("4000") << 4000.0 << 2;
    }
    void widthClasses()
    {
        QFETCH(qreal, width);
        QFETCH(int, widthClass);
        // All three predicates are checked for each width, so a gap or an overlap between classes
        // fails as well as a shifted limit.
        QCOMPARE(ResponsiveHelper::isMobile(width), widthClass == 0);
        QCOMPARE(ResponsiveHelper::isTablet(width), widthClass == 1);
        QCOMPARE(ResponsiveHelper::isDesktop(width), widthClass == 2);
    }

    // The child stays 100 wide throughout, which by itself would be a phone. The expected class
    // follows the window: 700 gives tablet and 1100 gives desktop.
    void widthClassComesFromTheWindow()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        child->resize(100, 100);
        window.resize(700, 500);
        QVERIFY(ResponsiveHelper::isTablet(child));
        window.resize(1100, 500);
        QVERIFY(ResponsiveHelper::isDesktop(child));
        // 649 is the largest whole width below the tablet limit. This time the window itself is
        // passed instead of its child.
        window.resize(649, 500);
        QVERIFY(ResponsiveHelper::isMobile(&window));
        // Without a widget the screen decides; it must not crash and gives exactly one class.
        const int classes = int(ResponsiveHelper::isMobile(nullptr)) + int(ResponsiveHelper::isTablet(nullptr))
                            + int(ResponsiveHelper::isDesktop(nullptr));
        // The screen's width differs between machines, so no particular class can be expected. The
        // sum 1 rules out both none and several.
        QCOMPARE(classes, 1);
    }

    // The lists are compared element by element, so a reason that is added, dropped or moved fails
    // here.
    void availableReasonsInFormOrder()
    {
        QStringList wire;
        for (const auto &reason : ReturnReasonHelper::getAvailableReasons())
            wire.append(reason.wireText());
        QCOMPARE(wire, (QStringList{u"NOT_AS_DESCRIBED"_qs, u"DAMAGED_OR_DEFECTIVE"_qs, u"WRONG_OR_MISSING_ITEM"_qs,
                                    u"NOT_DELIVERED_OR_UNCLAIMABLE"_qs, u"OTHER"_qs}));
    }

    void requestReasonTexts_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("english");
        QTest::newRow("not as described") << "NOT_AS_DESCRIBED"
                                          << "Item does not match description";
        QTest::newRow("damaged") << "DAMAGED_OR_DEFECTIVE"
                                 << "Item is damaged";
        QTest::newRow("wrong") << "WRONG_OR_MISSING_ITEM"
                               << "Wrong item received";
        QTest::newRow("not delivered") << "NOT_DELIVERED_OR_UNCLAIMABLE"
                                       << "Item was not delivered";
        QTest::newRow("other") << "OTHER"
                               << "Other reason";
        // This wire value is still turned into a reason, and it shares the text of OTHER. For the
        // same value recordReasonTexts expects "Unknown reason".
        QTest::newRow("unknown value") << "unknown_default_open_api"
                                       << "Other reason";
    }
    void requestReasonTexts()
    {
        QFETCH(QString, wire);
        QFETCH(QString, english);
        const auto reason = ReturnRequestParamReasonEnum::fromWireText(wire);
        // QVERIFY leaves the function on failure, so the dereference in the next line is reached
        // only with a reason present.
        QVERIFY(reason);
        QCOMPARE(ReturnReasonHelper::getLocalizedReasonText(*m_en, *reason), english);
    }

    // The wire values are those of requestReasonTexts_data, but several texts differ:
    // DAMAGED_OR_DEFECTIVE reads "Item is damaged" there and "Item is damaged or defective" here.
    // The two lookups can't replace each other.
    void recordReasonTexts_data()
    {
        QTest::addColumn<QString>("wire"); // empty: no reason
        QTest::addColumn<QString>("english");
        QTest::newRow("not as described") << "NOT_AS_DESCRIBED"
                                          << "Item does not match description";
        QTest::newRow("damaged") << "DAMAGED_OR_DEFECTIVE"
                                 << "Item is damaged or defective";
        QTest::newRow("wrong") << "WRONG_OR_MISSING_ITEM"
                               << "Wrong or missing item";
        QTest::newRow("not delivered") << "NOT_DELIVERED_OR_UNCLAIMABLE"
                                       << "Item was not delivered or cannot be collected";
        QTest::newRow("other") << "OTHER"
                               << "Other";
        QTest::newRow("unknown value") << "unknown_default_open_api"
                                       << "Unknown reason";
        QTest::newRow("none") << ""
                              << "Unknown reason";
    }
    void recordReasonTexts()
    {
        QFETCH(QString, wire);
        QFETCH(QString, english);
        const auto reason = OrderReturnRecordReasonEnum::fromWireText(wire);
        // An empty wire text must parse to no reason, while each other row must parse to one. The
        // optional is then passed on as it is, since the text lookup accepts a missing reason too.
        QCOMPARE(reason.has_value(), !wire.isEmpty());
        QCOMPARE(ReturnReasonHelper::getLocalizedReturnReasonText(*m_en, reason), english);
    }

    void recordReasonInTraditionalChinese()
    {
        QCOMPARE(
            ReturnReasonHelper::getLocalizedReturnReasonText(*m_zhTw, OrderReturnRecordReasonEnum::NOT_AS_DESCRIBED),
            u"商品與描述不符"_qs);
    }

    // One key drives two helpers, so each row holds both expected texts. The four store chains
    // share one description and differ in the provider name.
    void serviceTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("provider");
        const QString pickup = u"Store pickup, 24/7 operation"_qs;
        QTest::newRow("sevenEleven") << "sevenEleven" << pickup << "7-ELEVEN";
        QTest::newRow("familyMart") << "familyMart" << pickup << "FamilyMart";
        QTest::newRow("hilife") << "hilife" << pickup << "Hi-Life";
        QTest::newRow("okMart") << "okMart" << pickup << "OK Mart";
        QTest::newRow("homeDelivery") << "homeDelivery"
                                      << "Professional delivery, safe and reliable"
                                      << "Home Delivery";
        // Keys are matched with their case: "SevenEleven" isn't "sevenEleven" and gets the same
        // general texts as an empty key.
        QTest::newRow("capital S") << "SevenEleven"
                                   << "Standard delivery service"
                                   << "Delivery Service";
        QTest::newRow("empty") << ""
                               << "Standard delivery service"
                               << "Delivery Service";
    }
    void serviceTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, description);
        QFETCH(QString, provider);
        QCOMPARE(ServiceDescriptionHelper::getServiceDescription(key, *m_en), description);
        QCOMPARE(ServiceProviderNameHelper::getServiceProviderName(key, *m_en), provider);
    }

    void providerNamesInThai()
    {
        QCOMPARE(ServiceProviderNameHelper::getServiceProviderName(u"sevenEleven"_qs, *m_th), u"เซเว่น-อีเลฟเว่น"_qs);
        QCOMPARE(ServiceProviderNameHelper::getServiceProviderName(u"hilife"_qs, *m_th), u"ไฮ-ไลฟ์"_qs);
        QCOMPARE(ServiceProviderNameHelper::getServiceProviderName(u"okMart"_qs, *m_th), u"โอเค มาร์ท"_qs);
        // The same key as in the Thai check above, now with the Chinese texts: the name depends on
        // the localization passed in, not on a global language.
        QCOMPARE(ServiceProviderNameHelper::getServiceProviderName(u"hilife"_qs, *m_zhTw), u"萊爾富"_qs);
    }

    // The payload is "seller_" or "product_" and the id, followed by "_ref_" and the referral if
    // there is one. A minus sign is written as "m", so -100123 becomes "m100123".
    void telegramShareLinks_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<ShareEntityType>("entity");
        QTest::addColumn<std::optional<qint64>>("referral");
        QTest::addColumn<QString>("payload");
        QTest::newRow("store, negative referral")
            << qint64(42) << ShareEntityType::store << std::optional<qint64>(-100123) << "seller_42_ref_m100123";
        QTest::newRow("store, referral 7")
            << qint64(42) << ShareEntityType::store << std::optional<qint64>(7) << "seller_42_ref_7";
        // Zero counts as a referral and is written out. The suffix is left off only when the
        // optional is empty, as in the row after this one.
        QTest::newRow("store, referral 0")
            << qint64(42) << ShareEntityType::store << std::optional<qint64>(0) << "seller_42_ref_0";
        QTest::newRow("store, no referral")
            << qint64(42) << ShareEntityType::store << std::optional<qint64>() << "seller_42";
        QTest::newRow("product, referral")
            << qint64(5) << ShareEntityType::product << std::optional<qint64>(9) << "product_5_ref_9";
        // The magnitude 9223372036854775808 is one more than the largest qint64, so it can't be
        // reached by negating the value within that type. The row expects all digits to be kept.
        QTest::newRow("most negative referral")
            << qint64(1) << ShareEntityType::product << std::optional<qint64>(std::numeric_limits<qint64>::min())
            << "product_1_ref_m9223372036854775808";
    }
    void telegramShareLinks()
    {
        QFETCH(qint64, id);
        QFETCH(ShareEntityType, entity);
        QFETCH(std::optional<qint64>, referral);
        QFETCH(QString, payload);
        // The second argument selects the link form: true gives the Telegram address with the
        // payload, false gives the web address tested below.
        QCOMPARE(buildShareUrl(id, true, referral, entity),
                 u"https://t.me/porlu_login_bot/store?startapp="_qs + payload);
    }

    void webShareLinksIgnoreReferral_data()
    {
        QTest::addColumn<std::optional<qint64>>("referral");
        QTest::newRow("none") << std::optional<qint64>();
        QTest::newRow("positive") << std::optional<qint64>(7);
        QTest::newRow("negative") << std::optional<qint64>(-3);
    }
    void webShareLinksIgnoreReferral()
    {
        QFETCH(std::optional<qint64>, referral);
        // The override fixes the start of the expected links. cleanup() removes it again after the
        // row.
        porlu::config::AppSettings::setWebSiteUrl(u"http://127.0.0.1:8099"_qs);
        QCOMPARE(buildShareUrl(5, false, referral, ShareEntityType::product),
                 u"http://127.0.0.1:8099/preview/products/5"_qs);
        // For a store the path segment is the singular "store", while products use the plural
        // "products".
        QCOMPARE(buildShareUrl(42, false, referral, ShareEntityType::store),
                 u"http://127.0.0.1:8099/preview/store/42"_qs);
    }

    // Each address: the command-line override, else its environment variable, else the build's default;
    // a blank value counts as unset and a trailing "/" is dropped.
    void addressPrecedence_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<std::optional<QString>>("override");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        const QByteArray unset; // a null value leaves the variable unset
        // Fixes the type of each argument, so rows can pass plain literals: a string literal
        // becomes the QByteArray of the variable, and a QString becomes a filled optional.
        const auto add = [&](const char *name, const QString &setting, const QByteArray &variable,
                             const std::optional<QString> &override, const QString &expected) {
            QTest::newRow(name) << setting << variable << override << expected;
        };
        add("web site: default", u"webSiteUrl"_qs, unset, none, u"https://porlumarket.com"_qs);
        add("web site: environment", u"webSiteUrl"_qs, "http://127.0.0.1:9000/", none, u"http://127.0.0.1:9000"_qs);
        add("web site: override", u"webSiteUrl"_qs, "http://127.0.0.1:9000/", u"http://localhost:7000"_qs,
            u"http://localhost:7000"_qs);
        // QString() arrives as an optional that holds an empty string, unlike none. The
        // environment's address must still win over it.
        add("web site: empty override", u"webSiteUrl"_qs, "http://127.0.0.1:9000/", QString(),
            u"http://127.0.0.1:9000"_qs);
        // The literal "" makes an empty QByteArray that isn't null, so addressPrecedence() does
        // hand it to qputenv. The default address is expected all the same.
        add("web site: empty environment", u"webSiteUrl"_qs, "", none, u"https://porlumarket.com"_qs);
        add("API: default", u"apiBaseUrl"_qs, unset, none, u"https://api.porlumarket.com/api"_qs);
        add("API: environment", u"apiBaseUrl"_qs, "http://127.0.0.1:9001/api/", none, u"http://127.0.0.1:9001/api"_qs);
        add("API: override", u"apiBaseUrl"_qs, "http://127.0.0.1:9001/api", u"http://localhost:7001/v2/"_qs,
            u"http://localhost:7001/v2"_qs);
        add("API: override without environment", u"apiBaseUrl"_qs, unset, u"http://localhost:7001"_qs,
            u"http://localhost:7001"_qs);
        add("API: empty override", u"apiBaseUrl"_qs, "http://127.0.0.1:9001/api", QString(),
            u"http://127.0.0.1:9001/api"_qs);
        add("API: empty environment", u"apiBaseUrl"_qs, "", none, u"https://api.porlumarket.com/api"_qs);
    }

    // Both addresses follow the same steps: set the variable, set the override, then read the
    // address. The setting column chooses which variable, setter and getter are used.
    void addressPrecedence()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, environment);
        QFETCH(std::optional<QString>, override);
        QFETCH(QString, expected);
        using porlu::config::AppSettings;
        const bool api = setting == u"apiBaseUrl"_qs;
        const char *variable = api ? "PORLU_API_BASE_URL" : "PORLU_WEB_SITE_URL";
        // Tests for null and not for empty, so that the "empty environment" rows really pass an
        // empty value instead of skipping the variable.
        if (!environment.isNull())
            qputenv(variable, environment);
        if (api)
            AppSettings::setApiBaseUrl(override);
        else
            AppSettings::setWebSiteUrl(override);
        QCOMPARE(api ? AppSettings::apiBaseUrl() : AppSettings::webSiteUrl(), expected);
    }

    // The text form includes the type name and a dot before the value, so it differs from the
    // words used in share links.
    void shareEntityTextForm()
    {
        QCOMPARE(toString(ShareEntityType::product), u"ShareEntityType.product"_qs);
        QCOMPARE(toString(ShareEntityType::store), u"ShareEntityType.store"_qs);
    }

    // Items are taken in order, the existing ones before the incoming ones, and an item is dropped
    // if its key was already seen. For a1,b1 and b2,c1 the result is a1,b1,c1: b2 loses to the b1
    // already there.
    void mergeKeepsFirstOfEachKey_data()
    {
        QTest::addColumn<QList<Item>>("existing");
        QTest::addColumn<QList<Item>>("incoming");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next page") << QList<Item>{{"a", 1}, {"b", 1}} << QList<Item>{{"b", 2}, {"c", 1}} << "a1,b1,c1";
        QTest::newRow("refresh") << QList<Item>{} << QList<Item>{{"b", 2}, {"c", 1}} << "b2,c1";
        // Duplicates are removed from the existing list as well, even when nothing comes in.
        QTest::newRow("duplicates among the existing") << QList<Item>{{"a", 1}, {"a", 2}} << QList<Item>{} << "a1";
        QTest::newRow("duplicates among the incoming")
            << QList<Item>{{"x", 1}} << QList<Item>{{"c", 1}, {"c", 2}, {"x", 3}} << "x1,c1";
        QTest::newRow("both empty") << QList<Item>{} << QList<Item>{} << "";
    }
    void mergeKeepsFirstOfEachKey()
    {
        QFETCH(QList<Item>, existing);
        QFETCH(QList<Item>, incoming);
        QFETCH(QString, expected);
        // A QList copy shares its data until one side is written to, and a write detaches it.
        // These copies therefore keep the old content and reveal any change that the merge makes
        // to its arguments.
        const QList<Item> existingBefore = existing;
        const QList<Item> incomingBefore = incoming;
        QCOMPARE(describe(mergeUniqueBy(existing, incoming, [](const Item &item) { return item.key; })), expected);
        QCOMPARE(existing, existingBefore);
        QCOMPARE(incoming, incomingBefore);
    }

    // The key may also be a pointer to a data member. By version, b1 collides with a1 and is
    // dropped although their key strings differ, and c2 stays.
    void mergeByIntegerKey()
    {
        const QList<Item> merged =
            mergeUniqueBy(QList<Item>{{"a", 1}}, QList<Item>{{"b", 1}, {"c", 2}}, &Item::version);
        QCOMPARE(describe(merged), u"a1,c2"_qs);
    }

    // A mark reads as property() reads it: set, changed, cleared, among others, or on a widget without any.
    void ownPropertyReadsTheMarkSet_data()
    {
        QTest::addColumn<QStringList>("marks"); // name=value, set in order; an empty value clears the name
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no mark at all") << QStringList{} << u"variant"_qs << QVariant();
        QTest::newRow("the mark") << QStringList{u"variant=divider"_qs} << u"variant"_qs << QVariant(u"divider"_qs);
        QTest::newRow("among others") << QStringList{u"kitRole=pill"_qs, u"variant=text"_qs, u"tone=red"_qs}
                                      << u"variant"_qs << QVariant(u"text"_qs);
        QTest::newRow("another mark only") << QStringList{u"kitRole=pill"_qs} << u"variant"_qs << QVariant();
        // The asked name is a prefix of the one that is set, so a comparison that stops at the
        // shorter length would wrongly find it.
        QTest::newRow("a longer name") << QStringList{u"variantLook=text"_qs} << u"variant"_qs << QVariant();
        QTest::newRow("changed") << QStringList{u"variant=text"_qs, u"variant=filled"_qs} << u"variant"_qs
                                 << QVariant(u"filled"_qs);
        QTest::newRow("cleared") << QStringList{u"variant=text"_qs, u"variant="_qs} << u"variant"_qs << QVariant();
    }
    void ownPropertyReadsTheMarkSet()
    {
        QFETCH(QStringList, marks);
        QFETCH(QString, asked);
        QFETCH(QVariant, expected);
        QWidget widget;
        for (const QString &mark : std::as_const(marks)) {
            const QString name = mark.section(u'=', 0, 0);
            // Takes everything after the first "=", so a value could itself contain that sign. For
            // "variant=" the value is empty.
            const QString value = mark.section(u'=', 1);
            // Setting an invalid QVariant removes a dynamic property, which is how an empty value
            // clears the name.
            widget.setProperty(name.toUtf8().constData(), value.isEmpty() ? QVariant() : QVariant(value));
        }
        // Keeps the bytes alive for the calls below, since constData() only points into this
        // array.
        const QByteArray name = asked.toUtf8();
        QCOMPARE(ownProperty(&widget, name.constData()), expected);
        // Compares with Qt's own lookup too, so the expected column and property() can't drift
        // apart unnoticed.
        QCOMPARE(ownProperty(&widget, name.constData()), widget.property(name.constData()));
        QCOMPARE(ownProperty(nullptr, name.constData()), QVariant());
    }
};

QTEST_MAIN(TestSmallHelpers)
#include "tst_small_helpers.moc"
