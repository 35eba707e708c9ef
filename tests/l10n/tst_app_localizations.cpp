// The message catalogue: locale resolution, the fallbacks between locale classes, given texts, and rules
// that hold across the data (placeholders, digest keys, texts pages map back to values).
#include "app_localizations.h"
#include "localizations_scope.h"
#include "message_format.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace porlu::l10n;

namespace {

QJsonObject readData(const QString &name)
{
    QFile f(qEnvironmentVariable("PORLU_L10N_DIR") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList placeholdersOf(QStringView text)
{
    static const QRegularExpression marker(QStringLiteral("\\{[0-9]+\\}"));
    QStringList out;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        out.append(it.next().captured());
    out.sort();
    return out;
}

QString text(const AppLocalizations &l, const char *key)
{
    const int i = AppLocalizations::indexOf(QString::fromLatin1(key));
    return i < 0 ? QStringLiteral("<no key %1>").arg(QLatin1String(key)) : l.rawText(i).toString();
}

} // namespace

class TestAppLocalizations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void localeResolution_data();
    void localeResolution();
    void unsupportedLanguage_data();
    void unsupportedLanguage();
    void enUsDiffersOnlyInItsOverrides();
    void zhTwFallsBackToSimplifiedChinese();
    void givenTexts_data();
    void givenTexts();
    void accessorsPlaceArguments();
    void oneByOneSubstitution();
    void everyLanguageCarriesTheEnglishPlaceholders();
    void digestKeysMatchTheirSimplifiedChineseText();
    void mappedTextsDifferWithinEachLanguage();
    void scopeTellsPagesOfLocaleChanges();
    void englishFallbacksRemaining();
};

void TestAppLocalizations::localeResolution_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("localeName");
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("en_GB") << "en_GB" << "en";
    QTest::newRow("en_US") << "en_US" << "en_US";
    QTest::newRow("en-US") << "en-US" << "en_US";
    QTest::newRow("zh_HK") << "zh_HK" << "zh";
    QTest::newRow("zh_CN") << "zh_CN" << "zh";
    QTest::newRow("zh_TW") << "zh_TW" << "zh_TW";
    QTest::newRow("zh_Hant_TW") << "zh_Hant_TW" << "zh_TW";
    QTest::newRow("th_TH") << "th_TH" << "th";
    QTest::newRow("th") << "th" << "th";
}

void TestAppLocalizations::localeResolution()
{
    QFETCH(QString, locale);
    QFETCH(QString, localeName);
    const auto l = lookupAppLocalizations(locale);
    QCOMPARE(l->localeName(), localeName);
    if (localeName == u"en_US")
        QVERIFY(dynamic_cast<const AppLocalizationsEnUs *>(l.get()));
    if (localeName == u"zh_TW")
        QVERIFY(dynamic_cast<const AppLocalizationsZhTw *>(l.get()));
}

void TestAppLocalizations::unsupportedLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reported");
    QTest::newRow("he") << "he" << "\"he\"";
    QTest::newRow("deprecated iw") << "iw" << "\"he\"";
    QTest::newRow("ja_JP") << "ja_JP" << "\"ja_JP\"";
}

void TestAppLocalizations::unsupportedLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, reported);
    QVERIFY(!isSupportedLocale(QStringView(language).left(2)));
    try {
        lookupAppLocalizations(language);
        QFAIL("expected UnsupportedLocaleError");
    } catch (const UnsupportedLocaleError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY(message.startsWith(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale ") + reported + QLatin1Char('.')));
    }
    QVERIFY(isSupportedLocale(u"en") && isSupportedLocale(u"th") && isSupportedLocale(u"zh"));
}

void TestAppLocalizations::enUsDiffersOnlyInItsOverrides()
{
    const AppLocalizationsEn en;
    const AppLocalizationsEnUs us;
    QStringList differing;
    for (int i = 0; i < AppLocalizations::messageCount; ++i)
        if (en.rawText(i) != us.rawText(i))
            differing.append(AppLocalizations::keyAt(i).toString());
    QCOMPARE(differing, QStringList{QStringLiteral("storefrontHomeSampleHtmlLang")});
    QCOMPARE(us.storefrontHomeSampleHtmlLang(), QStringLiteral("en-US"));
    QCOMPARE(en.storefrontHomeSampleHtmlLang(), QStringLiteral("en"));
    QCOMPARE(us.adminProductDataValidationFailed(QStringLiteral("x")), en.adminProductDataValidationFailed(QStringLiteral("x")));
}

void TestAppLocalizations::zhTwFallsBackToSimplifiedChinese()
{
    const AppLocalizationsZh zh;
    const AppLocalizationsZhTw tw;
    QCOMPARE(tw.localeName(), QStringLiteral("zh_TW"));
    QCOMPARE(zh.localeName(), QStringLiteral("zh"));
    // Given in Traditional characters already, and not repeated for Taiwan.
    QCOMPARE(tw.txt0b6995b82f(), QString::fromUtf8("返回首頁"));
    QCOMPARE(tw.txte91321086b(), zh.txte91321086b());
    QCOMPARE(tw.english(), QStringLiteral("English"));
    QCOMPARE(tw.sevenEleven(), zh.sevenEleven());
    // A text of its own where it differs.
    QCOMPARE(tw.search(), QString::fromUtf8("搜尋"));
    QCOMPARE(zh.search(), QString::fromUtf8("搜索"));
    // Nothing that zh_TW does not override differs from zh.
    const QJsonObject own = readData(QStringLiteral("messages.zh_TW.json"));
    QVERIFY(!own.isEmpty());
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QString key = AppLocalizations::keyAt(i).toString();
        if (!own.contains(key))
            QVERIFY2(tw.rawText(i) == zh.rawText(i), qPrintable(key));
    }
}

void TestAppLocalizations::givenTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("th");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<QString>("zhTw");
    QTest::newRow("Thai without blanks") << "autoUpdateDaysAgo" << "Updated {1} days ago" << QString::fromUtf8("อัปเดตแล้ว{1}วันที่ผ่านมา")
                                          << QString::fromUtf8("{1} 天前更新") << QString::fromUtf8("{1} 天前更新");
    QTest::newRow("corner brackets") << "shareProductTitle" << "Recommended product: {1}" << QString::fromUtf8("สินค้าแนะนำ:{1}")
                                     << QString::fromUtf8("推荐商品「{1}」") << QString::fromUtf8("推薦商品「{1}」");
    QTest::newRow("full-width colon") << "operationFailedWithError" << "Operation failed: {1}"
                                      << QString::fromUtf8("การดำเนินการล้มเหลว:{1}") << QString::fromUtf8("操作失败：{1}")
                                      << QString::fromUtf8("操作失敗：{1}");
    QTest::newRow("same in every Chinese") << "sevenEleven" << "7-ELEVEN" << QString::fromUtf8("เซเว่น-อีเลฟเว่น") << "7-ELEVEN" << "7-ELEVEN";
    QTest::newRow("toolkit label in English") << "delete" << "Delete" << QString::fromUtf8("ลบ") << QString::fromUtf8("删除")
                                              << QString::fromUtf8("刪除");
    QTest::newRow("line breaks, Thai without") << "checkoutOrderCreateFailed" << "Failed to create order:\n{1}"
                                               << QString::fromUtf8("ไม่สามารถสร้างคำสั่งซื้อได้:{1}")
                                               << QString::fromUtf8("订单创建失败：\n{1}") << QString::fromUtf8("訂單創建失敗：\n{1}");
    QTest::newRow("quotation marks") << "confirmDeleteNotificationMessage" << "Are you sure you want to delete \"{1}\"?"
                                     << QString::fromUtf8("คุณแน่ใจหรือไม่ว่าต้องการลบ \"{1}\"?")
                                     << QString::fromUtf8("确定要删除“{1}”吗？") << QString::fromUtf8("確定要刪除「{1}」嗎？");
    QTest::newRow("emoji") << "pushEnabledSuccessToast" << QString::fromUtf8("🎉 Push notifications enabled!")
                           << QString::fromUtf8("🎉 เปิดใช้งานการแจ้งเตือนแบบพุชแล้ว!") << QString::fromUtf8("🎉 推送通知已成功啟用！")
                           << QString::fromUtf8("🎉 推送通知已成功啟用！");
    QTest::newRow("emoji with variation selector") << "txt82feed51ff" << QString::fromUtf8("\u2764\uFE0F HEART×3 Multiplier")
                                                   << QString::fromUtf8("\u2764\uFE0F HEART×3 Multiplier") << "" << "";
    QTest::newRow("parentheses") << "shareStoreRatingCount" << "({1} reviews)" << QString::fromUtf8("({1}บทวิจารณ์)")
                                 << QString::fromUtf8("({1} 条评价)") << QString::fromUtf8("({1} 評價)");
}

void TestAppLocalizations::givenTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, en);
    QFETCH(QString, th);
    QFETCH(QString, zh);
    QFETCH(QString, zhTw);
    const QByteArray k = key.toUtf8();
    QCOMPARE(text(AppLocalizationsEn(), k.constData()), en);
    QCOMPARE(text(AppLocalizationsTh(), k.constData()), th);
    // An empty expectation: that language's text is not settled yet.
    if (!zh.isEmpty())
        QCOMPARE(text(AppLocalizationsZh(), k.constData()), zh);
    if (!zhTw.isEmpty())
        QCOMPARE(text(AppLocalizationsZhTw(), k.constData()), zhTw);
}

void TestAppLocalizations::accessorsPlaceArguments()
{
    const AppLocalizationsTh th;
    QCOMPARE(th.productCardSoldCount(12), QString::fromUtf8("ขายแล้ว12"));
    const AppLocalizationsEn en;
    // The second argument stands before the first.
    QCOMPARE(en.userOrderListUpdateComplete(QStringLiteral("true"), 20),
             QStringLiteral("Order list update complete: total=20, hasMore=true"));
    for (const AppLocalizations *l : std::initializer_list<const AppLocalizations *>{&en, &th}) {
        const QString t = l->userOrderListUpdateComplete(QStringLiteral("HAS"), 987654);
        QVERIFY2(t.indexOf(QStringLiteral("987654")) < t.indexOf(QStringLiteral("HAS")), qPrintable(t));
    }
}

void TestAppLocalizations::oneByOneSubstitution()
{
    QCOMPARE(formatMessage(u"{1} and {2}", {u"{2}", u"x"}), QStringLiteral("{2} and x"));
    QCOMPARE(formatMessage(u"{2}{1}{2}", {u"a", u"b"}), QStringLiteral("bab"));
    QCOMPARE(formatMessage(u"{3} stays, {0} too, {x} too", {u"a"}), QStringLiteral("{3} stays, {0} too, {x} too"));
    QCOMPARE(formatMessage(u"ends with {", {u"a"}), QStringLiteral("ends with {"));
}

void TestAppLocalizations::everyLanguageCarriesTheEnglishPlaceholders()
{
    const AppLocalizationsEn en;
    const AppLocalizationsTh th;
    const AppLocalizationsZh zh;
    const AppLocalizationsZhTw tw;
    QStringList mismatches;
    for (int i = 0; i < AppLocalizations::messageCount; ++i) {
        const QStringList expected = placeholdersOf(en.rawText(i));
        for (const AppLocalizations *l : std::initializer_list<const AppLocalizations *>{&th, &zh, &tw})
            if (placeholdersOf(l->rawText(i)) != expected)
                mismatches.append(l->localeName() + QLatin1Char(':') + AppLocalizations::keyAt(i).toString());
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral(", "))));
}

void TestAppLocalizations::digestKeysMatchTheirSimplifiedChineseText()
{
    const QJsonObject zh = readData(QStringLiteral("messages.zh.json"));
    QVERIFY(!zh.isEmpty());
    int checked = 0;
    const AppLocalizationsZh catalogue;
    for (auto it = zh.begin(); it != zh.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("txt")))
            continue;
        // The resolved text: a toolkit label stands in the data as a marker.
        const QString text = catalogue.rawText(AppLocalizations::indexOf(it.key())).toString();
        const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
        QVERIFY2(it.key().mid(3) == QString::fromLatin1(digest.left(10)), qPrintable(it.key()));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestAppLocalizations::mappedTextsDifferWithinEachLanguage()
{
    const QJsonObject schema = readData(QStringLiteral("messages.schema.json"));
    QStringList mapped;
    for (auto it = schema.begin(); it != schema.end(); ++it)
        if (it.value().toObject().value(QStringLiteral("flags")).toVariant().toStringList().contains(QStringLiteral("mapped")))
            mapped.append(it.key());
    QVERIFY(mapped.size() >= 4);
    for (const auto &l : {lookupAppLocalizations(u"en"), lookupAppLocalizations(u"th"), lookupAppLocalizations(u"zh"),
                          lookupAppLocalizations(u"zh_TW")}) {
        QSet<QString> seen;
        for (const QString &key : mapped)
            seen.insert(l->rawText(AppLocalizations::indexOf(key)).toString());
        QVERIFY2(seen.size() == mapped.size(), qPrintable(l->localeName()));
    }
}

void TestAppLocalizations::scopeTellsPagesOfLocaleChanges()
{
    auto &scope = LocalizationsScope::instance();
    QSignalSpy spy(&scope, &LocalizationsScope::localeChanged);
    scope.setLocale(u"zh", u"TW");
    QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("zh_TW"));
    scope.setLocale(u"th_TH");
    QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("th"));
    QCOMPARE(spy.count(), 2);
    // The same locale again changes nothing; an unsupported one keeps the current catalogue.
    scope.setLocale(u"th");
    QVERIFY_THROWS_EXCEPTION(UnsupportedLocaleError, scope.setLocale(u"he"));
    QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("th"));
    QCOMPARE(spy.count(), 2);
}

void TestAppLocalizations::englishFallbacksRemaining()
{
    // Texts not yet translated show in English; the counts tell how much is left.
    for (const char *locale : {"th", "zh", "zh_TW"}) {
        const int count = AppLocalizations::englishFallbackCount(QString::fromLatin1(locale));
        qInfo("%s: %d of %d messages still in English", locale, count, AppLocalizations::messageCount);
        QVERIFY(count < AppLocalizations::messageCount);
    }
    QCOMPARE(AppLocalizations::englishFallbackCount(u"en"), 0);
}

QTEST_GUILESS_MAIN(TestAppLocalizations)
#include "tst_app_localizations.moc"
