// Plural choices in catalogue texts: the branch is picked by the plural rules of the catalogue's language.
#include "app_localizations.h"
#include "message_format.h"

#include <QRegularExpression>
#include <QTest>

#include <iterator>

using namespace porlu::l10n;

namespace {

// One row of the English count check: a message's key, a call that renders it for a given count,
// and the full text expected for 1 and for 2. The key only labels the test row and is never looked
// up, so text has to call the message the key names.
struct EnglishCount {
    const char *key;
    // A plain function pointer, so each row's lambda must capture nothing. The lambda hides the
    // message's real signature: arguments other than the count are fixed inside it, such as "YES"
    // for bettingOptionStats.
    QString (*text)(const AppLocalizations &, int);
    const char *one;
    const char *two;
};

// englishCountTexts_data() takes the length from this array, so a new entry is tested without any
// other change. Where a message has two counts, the lambda passes n for both, so one row checks
// both plurals together.
const EnglishCount kEnglishCounts[] = {
    {"checkoutItemTotal", [](const AppLocalizations &l, int n) { return l.checkoutItemTotal(n); }, "1 item total",
     "2 items total"},
    {"sellerDashboardAttentionCount",
     [](const AppLocalizations &l, int n) { return l.sellerDashboardAttentionCount(n); }, "1 item needs attention",
     "2 items need attention"},
    {"ratingStars", [](const AppLocalizations &l, int n) { return l.ratingStars(n); }, "Rate 1 star", "Rate 2 stars"},
    {"autoUpdateHoursAgo", [](const AppLocalizations &l, int n) { return l.autoUpdateHoursAgo(n); },
     "Updated 1 hour ago", "Updated 2 hours ago"},
    {"autoUpdateMinutesAgo", [](const AppLocalizations &l, int n) { return l.autoUpdateMinutesAgo(n); },
     "Updated 1 minute ago", "Updated 2 minutes ago"},
    {"imagesUploaded", [](const AppLocalizations &l, int n) { return l.imagesUploaded(n); }, "1 image uploaded",
     "2 images uploaded"},
    {"productImportTestResultCount", [](const AppLocalizations &l, int n) { return l.productImportTestResultCount(n); },
     "Test results (1 product):", "Test results (2 products):"},
    {"productListLoadedCount", [](const AppLocalizations &l, int n) { return l.productListLoadedCount(n); },
     "1 product loaded", "2 products loaded"},
    {"storefrontHomeLineCount", [](const AppLocalizations &l, int n) { return l.storefrontHomeLineCount(n); }, "1 line",
     "2 lines"},
    {"bettingOptionStats", [](const AppLocalizations &l, int n) { return l.bettingOptionStats(n, u"YES"_qs); },
     "1 person bet YES", "2 people bet YES"},
    // The count is the second argument, or one of two.
    {"checkoutSharedShippingTitle",
     [](const AppLocalizations &l, int n) { return l.checkoutSharedShippingTitle(u"Shop"_qs, n); },
     "Shop \u00b7 1 item - delivery method", "Shop \u00b7 2 items - delivery method"},
    {"adminFileCleanupCompleteWithErrors",
     [](const AppLocalizations &l, int n) { return l.adminFileCleanupCompleteWithErrors(n, n); },
     "Cleanup complete: deleted 1 file, with 1 error", "Cleanup complete: deleted 2 files, with 2 errors"},
    {"checkoutMergedOrderSummary",
     [](const AppLocalizations &l, int n) { return l.checkoutMergedOrderSummary(n, n); },
     "1 item, with 1 order using same-store merged checkout", "2 items, with 2 orders using same-store merged checkout"},
    // The cart's store header.
    {"cartGroupItemCount", [](const AppLocalizations &l, int n) { return l.cartGroupItemCount(n); }, "1 item",
     "2 items"},
};

} // namespace

// Checks plurals at two levels. The catalogue tests go through lookupAppLocalizations() and
// compare finished messages, while choices() and argumentsStayText() hand their own patterns
// straight to formatMessage(), so they don't depend on any catalogue text.
class TstMessagePlurals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with catalogueCounts() by the _data suffix and runs that slot once per
    // row.
    void catalogueCounts_data()
    {
        QTest::addColumn<QString>("locale");
        // The type must be the one QFETCH names in catalogueCounts(). The row loops therefore use
        // qint64 counts too, as a streamed int would not match the column.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("shown");
        // In English only 1 takes the singular: 0 is plural, and so is 21 although it ends in 1.
        const QList<std::pair<qint64, QString>> english = {{0, u"0 entries"_qs},
                                                           {1, u"1 entry"_qs},
                                                           {2, u"2 entries"_qs},
                                                           {5, u"5 entries"_qs},
                                                           {21, u"21 entries"_qs}};
        for (const auto &[count, text] : english) {
            QTest::addRow("en %lld", count) << u"en"_qs << count << text;
            QTest::addRow("en_US %lld", count) << u"en_US"_qs << count << text;
        }
        // Thai and Chinese have one form for every number.
        for (qint64 count : {0, 1, 2, 5, 21}) {
            QTest::addRow("th %lld", count) << u"th"_qs << count << QString::number(count) + u" รายการ"_qs;
            QTest::addRow("zh %lld", count) << u"zh"_qs << count << QString::number(count) + u" 个入口"_qs;
            // The Traditional text differs from the zh one in its first character after the space,
            // so this row fails if zh_TW is answered with the zh text.
            QTest::addRow("zh_TW %lld", count) << u"zh_TW"_qs << count << QString::number(count) + u" 個入口"_qs;
        }
    }
    void catalogueCounts()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, shown);
        const std::unique_ptr<AppLocalizations> l = lookupAppLocalizations(locale);
        QCOMPARE(l->productListActivityEntryCount(count), shown);
    }

    // English count texts read "1 item", and every other count as the text was given ("2 items").
    void englishCountTexts_data()
    {
        QTest::addColumn<int>("row");
        // The row carries just the index into kEnglishCounts, and a plain int needs no metatype
        // registration for the struct.
        for (int i = 0; i < int(std::size(kEnglishCounts)); ++i)
            QTest::newRow(kEnglishCounts[i].key) << i;
    }
    void englishCountTexts()
    {
        QFETCH(int, row);
        const EnglishCount &c = kEnglishCounts[row];
        for (const char *locale : {"en", "en_US"}) {
            const std::unique_ptr<AppLocalizations> l = lookupAppLocalizations(QString::fromLatin1(locale));
            QCOMPARE(c.text(*l, 1), QString::fromUtf8(c.one));
            QCOMPARE(c.text(*l, 2), QString::fromUtf8(c.two));
        }
    }

    // No English count text, given 1 for each of its numbers, names a plural of a counted thing.
    void noEnglishTextCountsOneInThePlural()
    {
        // The lookbehind rejects a 1 that ends a longer number, so "21 items" and "1,1 items"
        // pass. One lowercase word may stand between number and noun, so "1 failed files" is
        // caught as well as "1 files". The match is case-sensitive, and a noun missing from the
        // list is not noticed.
        static const QRegularExpression oneInPlural(
            QStringLiteral("(?<![0-9.,])1 (?:[a-z/-]+ )?(?:items|products|images|files|errors|lines|days|hours|"
                           "minutes|seconds|stars|reviews|orders|logs|participants|people|chars|characters|bytes|"
                           "offers)\\b"));
        const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(u"en");
        QStringList wrong;
        int choices = 0;
        for (int i = 0; i < AppLocalizations::messageCount; ++i) {
            const QStringView raw = en->rawText(i);
            if (!raw.contains(u", plural,"))
                continue;
            // Counts messages that hold a plural choice, not the choices inside them.
            ++choices;
            // Five arguments fill markers {1} to {5}. Arguments that would normally be text become
            // "1" too.
            const QString shown = formatMessage(raw, {u"1", u"1", u"1", u"1", u"1"}, u"en");
            if (oneInPlural.match(shown).hasMatch())
                wrong.append(AppLocalizations::keyAt(i).toString() + u": "_qs + shown);
        }
        // Without this floor, a loop that recognised no plural message would leave the list empty
        // and the test would pass having checked nothing.
        QVERIFY(choices >= 50);
        // Offenders are gathered first because a failing QVERIFY leaves the function at once; this
        // way one run reports them all with their keys.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_qs)));
    }

    void choices_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        const QString items = u"{1, plural, one {# item} other {# items}}"_qs;
        QTest::newRow("one") << u"en"_qs << items << u"1"_qs << u"1 item"_qs;
        QTest::newRow("other") << u"en"_qs << items << u"21"_qs << u"21 items"_qs;
        // By category, 0 is "other" in English and would give "0 items"; the exact =0 branch has
        // to win over that.
        QTest::newRow("exact first") << u"en"_qs << u"{1, plural, =0 {none} one {# item} other {# items}}"_qs << u"0"_qs
                                     << u"none"_qs;
        QTest::newRow("no locale: English rules") << QString() << items << u"1"_qs << u"1 item"_qs;
        // An argument that is not a number falls to "other", and # still shows its text.
        QTest::newRow("not a number") << u"en"_qs << items << u"many"_qs << u"many items"_qs;
        // The first closing brace after "from" ends {2}, not the branch, so braces have to be
        // matched in pairs to find where a branch stops.
        QTest::newRow("text around, other arguments inside")
            << u"en"_qs << u"Cart: {1, plural, one {# item from {2}} other {# items from {2}}}."_qs << u"1"_qs
            << u"Cart: 1 item from Shop."_qs;
        // The language's own rules: Russian says "one" of 21 and "few" of 2, where English says "other".
        const QString russian = u"{1, plural, one {# one} few {# few} many {# many} other {# other}}"_qs;
        QTest::newRow("ru 1") << u"ru"_qs << russian << u"1"_qs << u"1 one"_qs;
        QTest::newRow("ru 2") << u"ru"_qs << russian << u"2"_qs << u"2 few"_qs;
        QTest::newRow("ru 5") << u"ru"_qs << russian << u"5"_qs << u"5 many"_qs;
        QTest::newRow("ru 21") << u"ru"_qs << russian << u"21"_qs << u"21 one"_qs;
        // Thai has no "one" category, so the "one" branch is passed over even for 1.
        QTest::newRow("th 1: other only") << u"th"_qs << items << u"1"_qs << u"1 items"_qs;
        // What is not a complete choice stays as it is, as an unknown marker always did.
        QTest::newRow("no other branch") << u"en"_qs << u"{1, plural, one {# item}}"_qs << u"1"_qs
                                         << u"{1, plural, one {# item}}"_qs;
        QTest::newRow("unclosed") << u"en"_qs << u"{1, plural, one {# item"_qs << u"1"_qs
                                  << u"{1, plural, one {# item"_qs;
        QTest::newRow("another word") << u"en"_qs << u"{1, select, a {x} other {y}}"_qs << u"1"_qs
                                      << u"{1, select, a {x} other {y}}"_qs;
        // # stands for the number only inside a branch; here it is an ordinary character and just
        // {1} is replaced.
        QTest::newRow("hash outside a choice") << u"en"_qs << u"Order #{1}"_qs << u"7"_qs << u"Order #7"_qs;
    }
    void choices()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        // "Shop" is passed as the second argument for every row, though only the row with {2} in
        // its text shows it.
        QCOMPARE(formatMessage(text, {number, u"Shop"_qs}, locale), shown);
    }

    // An argument's text is placed once and never read as a choice itself.
    void argumentsStayText()
    {
        // The second argument looks like a choice itself. If the result were scanned again after
        // {2} was filled in, the inner choice would resolve with 1 and give "1 from x".
        QCOMPARE(formatMessage(u"{1, plural, one {# from {2}} other {# from {2}}}"_qs,
                               {u"1"_qs, u"{1, plural, one {x} other {y}}"_qs}, u"en"),
                 u"1 from {1, plural, one {x} other {y}}"_qs);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_MAIN(TstMessagePlurals)
#include "tst_message_plurals.moc"
