// The legal pages and the about page: the date line of a fixed day in two languages, the sections in order,
// a language switch redrawing an open page; the about page's version row before and after the version service
// answers, the mission and vision side by side from 640, and its two ways to the official page through a
// launcher that records what it would open.
#include "auth_test_support.h"

#include "core/services/version_check_service.h"
#include "features/profile/presentation/pages/about_us_page.h"
#include "features/profile/presentation/pages/legal_pages.h"

#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::test::catalog;

// Builds the legal pages and the about page as live widgets, finds their labels and buttons by
// object name and compares what they show with the catalogue or with literal text. A page gets its
// day, launcher or version service through its constructor, so the test decides what the page is
// told. init() sets up the harness before each data row, and cleanup() takes back the process-wide
// state the tests touch: locale, version service, contact address and site address. The pages are
// locals of the test functions, so they are gone before cleanup() tears down the harness.
class LegalAndAboutPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;

    // Looked up at each use instead of being held in a field: the harness is set up and torn down
    // around each row, so a kept reference could point into an earlier setup.
    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }

    // QVERIFY returns only from the function it stands in. A picture that cannot be saved is
    // recorded as a failure here, but the calling test goes on with its next line.
    static void render(QWidget *page, const QString &name)
    {
        // QPixmap::save() does not create directories. mkpath() also succeeds when the directory
        // is already there, so the order of the rendering tests does not matter.
        QDir().mkpath(QDir::currentPath() + u"/profile_renders"_qs);
        QVERIFY(page->grab().save(QDir::currentPath() + u"/profile_renders/"_qs + name + u".png"_qs));
    }

    // Finds the date line by its content, not by a name: the first label under the card whose text
    // holds "2026". Each day used with this helper therefore has to lie in 2026.
    static QString cardSubtitle(QWidget *page)
    {
        auto *card = page->findChild<QWidget *>(u"legalCard"_qs);
        for (QLabel *label : card->findChildren<QLabel *>()) {
            if (label->text().contains(u"2026"_qs))
                return label->text();
        }
        // An empty string equals none of the expected lines, so a card without a date line fails
        // in the caller's comparison.
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase() makes QTest skip the test functions, so none of them
        // runs against a server that does not listen.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
    }

    void init()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QVERIFY(m_harness.setUp(m_server));
    }

    // QTest calls this after a failed row too. A test that stops halfway, for example while the
    // language is Traditional Chinese, still hands English to the next one.
    void cleanup()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_harness.tearDown(0);
        // The version service is one instance for the whole process. The empty function takes away
        // the reader that aboutShowsTheVersionOnceKnown() installs, and reset() follows so that
        // its 2.4.1 does not reach a later page.
        AppVersionService::instance().setPackageInfoReader({});
        AppVersionService::instance().reset();
        // nullopt drops the override altogether, which is different from storing an address;
        // contactAddressFromTheEnvironment() shows what is read once no override is left.
        porlu::config::ServiceSettings::setContactEmail(std::nullopt);
        porlu::config::AppSettings::setWebSiteUrl(std::nullopt);
    }

    void dateLineOfTheDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("line");
        // Month and day are written without a leading zero: QDate(2026, 3, 7) gives 2026/3/7, and
        // the last row checks that 12 and 25 keep both digits.
        QTest::newRow("English") << u"en"_qs << QDate(2026, 3, 7) << u"Last updated: 2026/3/7"_qs;
        QTest::newRow("Traditional Chinese") << u"zh_TW"_qs << QDate(2026, 3, 7) << u"最後更新日期：2026年3月7日"_qs;
        QTest::newRow("two-digit month and day") << u"en"_qs << QDate(2026, 12, 25) << u"Last updated: 2026/12/25"_qs;
    }

    void dateLineOfTheDay()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, day);
        QFETCH(QString, line);
        // The language is chosen before the pages are built, so their first text is already the
        // expected one and no event loop has to run. A change on an open page is the matter of
        // languageSwitchRedrawsTheOpenPage().
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        PrivacyPolicyPage privacy(router(), [day] { return day; });
        UserAgreementPage agreement(router(), [day] { return day; });
        QCOMPARE(cardSubtitle(&privacy), line);
        QCOMPARE(cardSubtitle(&agreement), line);
    }

    void sectionsInOrder()
    {
        PrivacyPolicyPage privacy(router(), [] { return QDate(2026, 1, 2); });
        const auto &l = catalog();
        // Whole lists are compared, so a missing, added or swapped section fails: nine titles for
        // the privacy policy and eleven for the agreement.
        QCOMPARE(privacy.sectionTitles(), (QStringList{l.privacySectionCollectionTitle(), l.privacySectionUseTitle(),
                                                       l.privacySectionSharingTitle(), l.privacySectionSecurityTitle(),
                                                       l.privacySectionRightsTitle(), l.privacySectionCookiesTitle(),
                                                       l.privacySectionChildrenTitle(), l.privacySectionUpdatesTitle(),
                                                       l.privacySectionContactTitle()}));
        UserAgreementPage agreement(router(), [] { return QDate(2026, 1, 2); });
        QCOMPARE(
            agreement.sectionTitles(),
            (QStringList{l.agreementSectionScopeTitle(), l.agreementSectionServicesTitle(),
                         l.agreementSectionAccountTitle(), l.agreementSectionConductTitle(),
                         l.agreementSectionTradingTitle(), l.agreementSectionFeesTitle(), l.agreementSectionIpTitle(),
                         l.agreementSectionDisclaimerTitle(), l.agreementSectionChangesTitle(),
                         l.agreementSectionDisputesTitle(), l.agreementSectionContactTitle()}));
        // Each title stands above its own text.
        auto *first = agreement.findChild<QWidget *>(u"legalSection_3"_qs);
        // The section names count from one: legalSection_3 is the third title in the list above,
        // the account section, although its list index is 2.
        QCOMPARE(first->findChild<QLabel *>(u"legalSectionContent"_qs)->text(), l.agreementSectionAccountContent());
        // The pages are never shown in this test, so nothing else gives them a size; grab() paints
        // a widget at the size it has.
        privacy.resize(700, 1200);
        agreement.resize(700, 1200);
        render(&privacy, u"privacy_policy"_qs);
        render(&agreement, u"user_agreement"_qs);
    }

    void languageSwitchRedrawsTheOpenPage()
    {
        // The page's day function captures this variable by reference, so a later assignment is
        // what the page gets when it asks again.
        QDate day(2026, 5, 1);
        UserAgreementPage page(router(), [&day] { return day; });
        page.show();
        const QString english = page.sectionTitles().first();
        // Changed before the language, so the rebuild can pick it up. A page that kept the day
        // from its construction would still show 1 May in the last comparison.
        day = QDate(2026, 5, 2);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
        QTRY_VERIFY(page.sectionTitles().first() != english);
        QCOMPARE(page.sectionTitles().first(), catalog().agreementSectionScopeTitle());
        // A child added to a parent that is already visible stays hidden until it is shown, so
        // this catches a rebuilt card that is in the tree but not on the screen.
        QVERIFY(page.findChild<QWidget *>(u"legalCard"_qs)->isVisible());
        // The date line is worked out again at the rebuild.
        QCOMPARE(cardSubtitle(&page), u"最後更新日期：2026年5月2日"_qs);
    }

    void aboutShowsTheVersionOnceKnown()
    {
        AppVersionService &versions = AppVersionService::instance();
        versions.reset();
        versions.setPackageInfoReader([] { return PackageInfo{u"2.4.1"_qs, u"77"_qs}; });
        AboutUsPage page(AboutUsServices{router(), *m_harness.launcher, versions});
        auto *version = page.findChild<QLabel *>(u"aboutVersionLabel"_qs);
        auto *build = page.findChild<QLabel *>(u"aboutBuildLabel"_qs);
        // Right after construction both labels stand in their catalogue form with an empty value;
        // the reader's answer may only appear later.
        QCOMPARE(version->text(), catalog().versionLabel(QString()));
        QCOMPARE(build->text(), catalog().buildNumberLabel(QString()));
        QTRY_COMPARE(version->text(), catalog().versionLabel(u"2.4.1"_qs));
        // Compared without waiting: once the version is shown, the build number has to be there as
        // well, so both labels change in one update.
        QCOMPARE(build->text(), catalog().buildNumberLabel(u"77"_qs));
        // The application icon comes from the resources; the storefront stands in only without it.
        QVERIFY(!QPixmap(QString::fromLatin1(AboutUsPage::kIconResource)).isNull());
        QVERIFY(page.findChild<QWidget *>(u"aboutAppIcon"_qs));
        QVERIFY(!page.findChild<QWidget *>(u"aboutAppIconFallback"_qs));
        page.resize(700, 1800);
        render(&page, u"about_us"_qs);
    }

    void missionAndVisionSideBySideFrom640_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("cardWidth");
        // One pixel decides. At 639 the cards are stacked and each takes the full 639; at 640 they
        // share the row, and 2 * 314 = 628 leaves 12 pixels between them.
        QTest::newRow("639") << 639 << false << 639;
        QTest::newRow("640") << 640 << true << 314;
    }

    void missionAndVisionSideBySideFrom640()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QFETCH(int, cardWidth);
        QWidget window;
        auto *mission = new QWidget;
        auto *vision = new QWidget;
        auto *row = new MissionVisionRow(mission, vision, &window);
        // The window has no layout, so the row keeps the width given here whatever size the window
        // gets.
        row->resize(width, 300);
        window.show();
        QTRY_COMPARE(row->isSideBySide(), sideBySide);
        QTRY_COMPARE(mission->width(), cardWidth);
        QCOMPARE(vision->width(), cardWidth);
        // Stacked, vision starts below mission; side by side it must not start lower, so the
        // comparison is the opposite of sideBySide.
        QCOMPARE(vision->y() > mission->y(), !sideBySide);
    }

    void bothWebsiteActionsOpenTheOfficialPage()
    {
        porlu::config::AppSettings::setWebSiteUrl(u"https://market.example.test/"_qs);
        porlu::config::ServiceSettings::setContactEmail(u"help@market.example.test"_qs);
        AboutUsPage page(AboutUsServices{router(), *m_harness.launcher, AppVersionService::instance()});
        page.resize(700, 1800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *emailRow = page.findChild<QWidget *>(u"contactEmailRow"_qs);
        QCOMPARE(emailRow->findChild<QLabel *>(u"contactValue"_qs)->text(), u"help@market.example.test"_qs);
        QTest::mouseClick(emailRow, Qt::LeftButton);
        // Checked before the website clicks, while an entry in the list could only come from the
        // email row, which shows its address but opens nothing.
        QVERIFY(m_harness.launcher->opened.isEmpty());
        auto *websiteRow = page.findChild<QWidget *>(u"contactWebsiteRow"_qs);
        // The row shows the host alone, without the scheme and the trailing slash of the
        // configured address.
        QCOMPARE(websiteRow->findChild<QLabel *>(u"contactValue"_qs)->text(), u"market.example.test"_qs);
        QTest::mouseClick(websiteRow, Qt::LeftButton);
        QTest::mouseClick(page.findChild<QPushButton *>(u"officialWebsiteButton"_qs), Qt::LeftButton);
        // The configured address ends in a slash, and the opened one must have just one slash
        // before official.html.
        const QUrl official(u"https://market.example.test/official.html"_qs);
        // Two equal entries, one from the website row and one from the button, so neither click
        // may be lost or open twice.
        QCOMPARE(m_harness.launcher->opened, (QList<QUrl>{official, official}));
    }

    void contactAddressFromTheEnvironment()
    {
        // Walks down the order of precedence: with the variable set, it is used; a blank override
        // of two spaces counts as none and leaves it in force; a real override wins over it; and
        // with both gone the built-in address comes back.
        qputenv("PORLU_CONTACT_EMAIL", "desk@example.test");
        QCOMPARE(porlu::config::ServiceSettings::contactEmail(), u"desk@example.test"_qs);
        porlu::config::ServiceSettings::setContactEmail(u"  "_qs);
        QCOMPARE(porlu::config::ServiceSettings::contactEmail(), u"desk@example.test"_qs);
        porlu::config::ServiceSettings::setContactEmail(u"cli@example.test"_qs);
        QCOMPARE(porlu::config::ServiceSettings::contactEmail(), u"cli@example.test"_qs);
        qunsetenv("PORLU_CONTACT_EMAIL");
        porlu::config::ServiceSettings::setContactEmail(std::nullopt);
        QCOMPARE(porlu::config::ServiceSettings::contactEmail(), u"support@porlumarket.com"_qs);
    }
};

// The .moc file included below holds the meta-object code of the class above, needed because a
// class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(LegalAndAboutPagesTest)
#include "tst_legal_and_about_pages.moc"
