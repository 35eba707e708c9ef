// Dates by skeleton in the catalogue's locales: the layout each locale gives the fields, the formatter's
// zone, and Thai years on the Gregorian calendar.
#include "core/utils/date_time_formatter.h"
#include "core/utils/locale_date_format.h"

#include "localizations_scope.h"

#include <QTest>
#include <QTimeZone>

using namespace porlu::core;
using porlu::api::WireDateTime;

// The zone and the catalogue locale are process-wide settings, so each test starts from a known
// zone and puts both back at its end.
class LocaleDateFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row too, so a zone set inside one test does not reach the next.
    void init() { DateTimeFormatter::setTimeZone(QTimeZone(QByteArrayLiteral("Asia/Taipei"))); }
    void cleanup()
    {
        DateTimeFormatter::setTimeZone(QTimeZone());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void skeletonsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("skeleton");
        QTest::addColumn<QString>("text");
        // 2026-03-08 23:30 UTC is 07:30 on 9 March in Taipei.
        QTest::newRow("en MMMd") << u"en"_qs << u"MMMd"_qs << u"Mar 9"_qs;
        QTest::newRow("en yMMMd") << u"en"_qs << u"yMMMd"_qs << u"Mar 9, 2026"_qs;
        // A 24-hour clock with a leading zero on the hour.
        QTest::newRow("en Hm") << u"en"_qs << u"Hm"_qs << u"07:30"_qs;
        QTest::newRow("zh_TW MMMd") << u"zh_TW"_qs << u"MMMd"_qs << u"3月9日"_qs;
        QTest::newRow("zh_TW yMMMd") << u"zh_TW"_qs << u"yMMMd"_qs << u"2026年3月9日"_qs;
        QTest::newRow("th MMMd") << u"th"_qs << u"MMMd"_qs << u"9 มี.ค."_qs;
        // Gregorian: 2026, not the Buddhist 2569.
        QTest::newRow("th yMMMd") << u"th"_qs << u"yMMMd"_qs << u"9 มี.ค. 2026"_qs;
        // A dash is accepted in place of the underscore and gives the same text as zh_TW.
        QTest::newRow("dash form") << u"zh-TW"_qs << u"MMMd"_qs << u"3月9日"_qs;
    }
    void skeletonsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, skeleton);
        QFETCH(QString, text);
        // Half an hour before midnight UTC: a formatter that skipped the zone shift would print
        // the 8th, not the 9th, in every date row.
        const WireDateTime instant = WireDateTime::fromFields(2026, 3, 8, 23, 30, 0, 0, 0, true);
        QCOMPARE(formatDateSkeleton(instant, skeleton, locale), text);
    }

    // No locale is passed, so the scope's current one is used. Switching it within one test shows
    // that it is read at each call and not kept from the first.
    void theCatalogueLocaleIsTheDefault()
    {
        const WireDateTime instant = WireDateTime::fromFields(2026, 3, 8, 23, 30, 0, 0, 0, true);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"th"_qs);
        QCOMPARE(formatDateSkeleton(instant, u"MMMd"), u"9 มี.ค."_qs);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
        QCOMPARE(formatDateSkeleton(instant, u"MMMd"), u"3月9日"_qs);
    }

    void aLocaleNameNeverChoosesItsOwnKeywords()
    {
        const WireDateTime instant = WireDateTime::fromFields(2026, 3, 8, 23, 30, 0, 0, 0, true);
        // A calendar keyword inside the name is no locale: the root layout, Gregorian year.
        const QString text = formatDateSkeleton(instant, u"yMMMd", u"th@calendar=buddhist");
        // Only the year is checked, since the root layout is not what matters. The Buddhist
        // calendar would give 2026 + 543 = 2569.
        QVERIFY2(text.contains(u"2026"_qs), qPrintable(text));
        QVERIFY(!text.contains(u"2569"_qs));
    }

    // Replaces the zone from init(): the instant that falls on 9 March in Taipei stays on 8 March
    // in UTC.
    void theFormatterZoneDecidesTheDay()
    {
        const WireDateTime instant = WireDateTime::fromFields(2026, 3, 8, 23, 30, 0, 0, 0, true);
        DateTimeFormatter::setTimeZone(QTimeZone(QByteArrayLiteral("UTC")));
        QCOMPARE(formatDateSkeleton(instant, u"MMMd", u"en"), u"Mar 8"_qs);
    }
};

QTEST_GUILESS_MAIN(LocaleDateFormatTest)
#include "tst_locale_date_format.moc"
