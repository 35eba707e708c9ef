// The settings form with real widgets offscreen: its sections, the defaults and their texts, the sliders' stops
// and what a move stores, the switches and drop-downs, and that nothing of it reaches the server, the program's
// theme or its language; renders light and dark.
#include "admin_test_support.h"
#include "api_barrier.h"
#include "tst_admin_system_config_renders.h"

#include "features/admin/operations/operations_switch.h"
#include "features/admin/operations/system_config_page.h"

#include "core/ui_kit/kit_theme.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

class AdminSystemConfigTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // The page is built without any API object, and its settings live in it alone. Replacing it,
    // as open() does, is therefore what brings the defaults back.
    std::unique_ptr<SystemConfigPage> m_page;

    SystemConfigPage *open(int width = 1280)
    {
        m_page = std::make_unique<SystemConfigPage>();
        m_page->resize(width, 900);
        m_page->show();
        return m_page.get();
    }
    QSlider *slider(const QString &key) const { return m_page->findChild<QSlider *>(u"systemConfigSlider_"_qs + key); }
    QString valueText(const QString &key) const
    {
        // A missing label gives an empty text, so a wrong key shows up as a failed comparison and
        // not as a crash.
        auto *label = m_page->findChild<QLabel *>(u"systemConfigValue_"_qs + key);
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init()
    {
        QVERIFY(m_h.start());
        // What the sign-in sent is behind us: from here on the record holds what the form sends.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        m_h.server.clearRequests();
    }
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
    }

    void theSectionsShowInOrder()
    {
        SystemConfigPage *page = open();
        const auto &l = l10n::catalogue();
        const QStringList sections{u"basic"_qs, u"fees"_qs, u"security"_qs, u"notifications"_qs};
        const QStringList titles{u"Basic Settings"_qs, l.feeSettings(), l.securitySettings(), l.notificationSettings()};
        // Starts below zero so that a first section at y = 0 still counts as lower. Each later
        // section must then lie strictly below the one before.
        int lastTop = -1;
        for (int at = 0; at < sections.size(); ++at) {
            auto *section = page->findChild<QWidget *>(u"systemConfigSection_"_qs + sections[at]);
            QVERIFY(section);
            // The first label found in a section is taken to be its title, so a label placed ahead
            // of the title would break this check.
            QCOMPARE(section->findChild<QLabel *>()->text(), titles[at]);
            QVERIFY(section->y() > lastTop);
            lastTop = section->y();
        }
    }

    void numberRowsStopAtWholeSteps_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("movedText");
        const QString minutes = u" "_qs + l10n::catalogue().minutes();
        // The default fee lies between two stops; the first move puts it on one.
        QTest::newRow("platform fee") << u"platformFee"_qs << 100 << u"0.0 %"_qs << 1 << QVariant(0.1) << u"0.1 %"_qs;
        // The slider holds stop numbers and not amounts. Stop 100 stands for 1000.0 here, and stop
        // 20 gives 200.0 in aNewPageStartsFromTheDefaults(), so one stop is worth 10.
        QTest::newRow("minimum stake") << u"minStake"_qs << 100 << u"50.0 USDT"_qs << 100 << QVariant(1000.0)
                                       << u"1000.0 USDT"_qs;
        QTest::newRow("maximum withdrawal")
            << u"maxWithdrawal"_qs << 99 << u"10000.0 USDT"_qs << 99 << QVariant(100000.0) << u"100000.0 USDT"_qs;
        // Stop 0 stores 1, so the lowest choice is one attempt and not none. The expected value is
        // an int, and its type is compared as well.
        QTest::newRow("login attempts") << u"maxLoginAttempts"_qs << 9 << u"5"_qs << 0 << QVariant(1) << u"1"_qs;
        QTest::newRow("session timeout") << u"sessionTimeout"_qs << 23 << u"30"_qs + minutes << 23 << QVariant(120)
                                         << u"120"_qs + minutes;
    }
    void numberRowsStopAtWholeSteps()
    {
        QFETCH(QString, key);
        QFETCH(int, divisions);
        QFETCH(QString, shown);
        QFETCH(int, moveTo);
        QFETCH(QVariant, stored);
        QFETCH(QString, movedText);
        SystemConfigPage *page = open();
        QSlider *row = slider(key);
        QVERIFY(row);
        QCOMPARE(row->minimum(), 0);
        QCOMPARE(row->maximum(), divisions);
        QCOMPARE(valueText(key), shown);
        // The loop below presses a key until the wanted stop is reached, so a row needs no
        // starting stop. Minimum stake goes up from the stop for 50.0 to stop 100, while login
        // attempts go down to 0.
        row->setFocus();
        // A key press moves the slider as the user would, one stop at a time.
        while (row->value() != moveTo)
            QTest::keyClick(row, row->value() < moveTo ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(page->setting(key).typeId(), stored.typeId());
        // Decimal steps such as 0.1 have no exact binary form, so a value worked out from a stop
        // may differ in its last bits.
        QVERIFY(qAbs(page->setting(key).toDouble() - stored.toDouble()) < 1e-9);
        QCOMPARE(valueText(key), movedText);
    }

    void theSessionTimeoutOffersFiveMinuteSteps()
    {
        SystemConfigPage *page = open();
        QSlider *row = slider(u"sessionTimeout"_qs);
        QList<int> offered;
        // Visits all 24 stops, 0 to 23. Stop 0 gives 5 minutes, stop 5 gives 30 and stop 23 gives
        // 5 + 23 * 5 = 120, which matches the list built below.
        for (int position = row->minimum(); position <= row->maximum(); ++position) {
            row->setValue(position);
            offered.append(page->setting(u"sessionTimeout"_qs).toInt());
        }
        QList<int> expected;
        for (int minutes = 5; minutes <= 120; minutes += 5)
            expected.append(minutes);
        QCOMPARE(offered, expected);
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("no grouping") << 100000.0 << false << u"USDT"_qs << u"100000.0 USDT"_qs;
        // 0.25 is held exactly in binary, so this is a true tie between 0.2 and 0.3. The row fixes
        // that it goes up.
        QTest::newRow("one decimal") << 0.25 << false << u"%"_qs << u"0.3 %"_qs;
        // A whole number has no decimal part, and without a unit no space may trail behind it.
        QTest::newRow("whole, rounded") << 29.6 << true << QString() << u"30"_qs;
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(bool, whole);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(SystemConfigPage::numberText(value, whole, unit), text);
    }

    void switchesKeepTheirValueOnThePage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("initial");
        QTest::newRow("maintenance mode") << u"maintenanceMode"_qs << false;
        QTest::newRow("registration") << u"registrationEnabled"_qs << true;
        QTest::newRow("e-mail verification") << u"requireEmailVerification"_qs << true;
        QTest::newRow("phone verification") << u"requirePhoneVerification"_qs << false;
        QTest::newRow("e-mail notices") << u"enableEmailNotification"_qs << true;
        QTest::newRow("SMS notices") << u"enableSMSNotification"_qs << false;
        QTest::newRow("push notices") << u"enablePushNotification"_qs << true;
    }
    void switchesKeepTheirValueOnThePage()
    {
        QFETCH(QString, key);
        QFETCH(bool, initial);
        SystemConfigPage *page = open();
        auto *toggle = page->findChild<OperationsSwitch *>(u"systemConfigSwitch_"_qs + key);
        QVERIFY(toggle);
        // What the switch shows and what the page stores are read separately, before and after the
        // click, so that the two cannot drift apart unnoticed.
        QCOMPARE(toggle->isOn(), initial);
        QCOMPARE(page->setting(key).toBool(), initial);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        QCOMPARE(toggle->isOn(), !initial);
        QCOMPARE(page->setting(key).toBool(), !initial);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The message may be worked out even when the check holds. value(0) then gives an empty
        // record, where first() needs a list that is not empty.
        QVERIFY2(m_h.server.requests().isEmpty(), m_h.server.requests().value(0).target.constData());
    }

    void dropDownsChangeNeitherTheThemeNorTheLanguage()
    {
        SystemConfigPage *page = open();
        auto *theme = page->findChild<QComboBox *>(u"systemConfigChoice_theme"_qs);
        auto *language = page->findChild<QComboBox *>(u"systemConfigChoice_language"_qs);
        const auto &l = l10n::catalogue();
        QCOMPARE(theme->currentText(), l.followSystem());
        QCOMPARE(language->currentText(), l.traditionalChinese());
        QStringList themes;
        for (int at = 0; at < theme->count(); ++at)
            themes.append(theme->itemText(at));
        QCOMPARE(themes, QStringList({l.followSystem(), l.light(), l.dark()}));
        QCOMPARE(language->itemText(1), u"English"_qs);

        // Theme, catalogue and signal spy are taken before the first key press; taken later, they
        // would already contain a change the drop-downs had made.
        const bool wasDark = core::kitIsDark(page);
        // The address is compared later, so even a switch to another catalogue with the same words
        // would show.
        const l10n::AppLocalizations *catalogue = l10n::LocalizationsScope::instance().current();
        QSignalSpy localeChanges(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged);
        theme->setFocus();
        // Two steps down lead from "follow system" over light to dark. The page stores the code
        // "dark" and not the translated entry.
        QTest::keyClick(theme, Qt::Key_Down);
        QTest::keyClick(theme, Qt::Key_Down);
        QCOMPARE(page->setting(u"theme"_qs).toString(), u"dark"_qs);
        language->setFocus();
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(page->setting(u"language"_qs).toString(), u"en_US"_qs);
        QCOMPARE(core::kitIsDark(page), wasDark);
        QCOMPARE(l10n::LocalizationsScope::instance().current(), catalogue);
        QCOMPARE(localeChanges.count(), 0);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.server.requests().isEmpty());
    }

    void choiceNames_data()
    {
        QTest::addColumn<bool>("theme");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << true << u"light"_qs << l10n::catalogue().light();
        // A value outside the known ones is shown as it stands, so a setting the form has no name
        // for still gives a readable text.
        QTest::newRow("another theme") << true << u"sepia"_qs << u"sepia"_qs;
        QTest::newRow("English") << false << u"en_US"_qs << u"English"_qs;
        QTest::newRow("another language") << false << u"ja_JP"_qs << u"ja_JP"_qs;
    }
    void choiceNames()
    {
        QFETCH(bool, theme);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QCOMPARE(theme ? SystemConfigPage::themeName(value) : SystemConfigPage::languageName(value), name);
    }

    void aNewPageStartsFromTheDefaults()
    {
        SystemConfigPage *page = open();
        slider(u"minStake"_qs)->setValue(20);
        QCOMPARE(page->setting(u"minStake"_qs).toDouble(), 200.0);
        // open() destroys the first page, so the pointer has to be taken anew. The 200.0 stored
        // before must not turn up in the new page.
        page = open();
        QCOMPARE(page->setting(u"minStake"_qs).toDouble(), 50.0);
        QCOMPARE(valueText(u"minStake"_qs), u"50.0 USDT"_qs);
    }

    void rendersLightAndDark_data() { porlu::test::addSystemRenderRows(600); }
    void rendersLightAndDark()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before open(), so the form is built in the row's theme; the render helper returns to
        // light.
        AdminHarness::useTheme(dark);
        SystemConfigPage *page = open(width);
        QVERIFY(porlu::test::renderSystemPage(page, u"admin_system_config"_qs, dark, width));
    }
};

QTEST_MAIN(AdminSystemConfigTest)
#include "tst_admin_system_config.moc"
