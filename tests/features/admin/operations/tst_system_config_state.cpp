// The settings form's state without its widgets: the defaults, what a switch, a drop-down and a slider stop store,
// each refused for a key of another kind or a value its row does not offer, the stops of each slider, and the
// texts of the choices and numbers. It has no server: nothing is loaded, saved or sent.
#include "features/admin/operations/system_config_state.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::features::admin::SystemConfigState;
using porlu::features::admin::SystemNumberRange;

// Each test, and each row of a data-driven test, gets a state of its own: Qt Test calls init()
// before and cleanup() after every row, so a value stored by one row cannot reach the next.
class SystemConfigStateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SystemConfigState> m_state;

private Q_SLOTS:
    // The locale is fixed once, before any text is read, because theTexts() compares against the
    // catalogue of the current locale.
    void initTestCase() { l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }
    void init() { m_state = std::make_unique<SystemConfigState>(); }
    void cleanup() { m_state.reset(); }

    void theDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("theme") << u"theme"_qs << QVariant(u"system"_qs);
        QTest::newRow("language") << u"language"_qs << QVariant(u"zh_TW"_qs);
        QTest::newRow("platform fee") << u"platformFee"_qs << QVariant(0.01);
        // Amounts are held as doubles and the counts below (5 attempts, 30 minutes) as ints;
        // aSliderStopStoresItsValue() checks that a slider keeps that kind.
        QTest::newRow("minimum stake") << u"minStake"_qs << QVariant(50.0);
        QTest::newRow("maximum withdrawal") << u"maxWithdrawal"_qs << QVariant(10000.0);
        QTest::newRow("maintenance mode") << u"maintenanceMode"_qs << QVariant(false);
        QTest::newRow("registration") << u"registrationEnabled"_qs << QVariant(true);
        QTest::newRow("e-mail verification") << u"requireEmailVerification"_qs << QVariant(true);
        QTest::newRow("phone verification") << u"requirePhoneVerification"_qs << QVariant(false);
        QTest::newRow("login attempts") << u"maxLoginAttempts"_qs << QVariant(5);
        QTest::newRow("session timeout") << u"sessionTimeout"_qs << QVariant(30);
        QTest::newRow("e-mail notices") << u"enableEmailNotification"_qs << QVariant(true);
        QTest::newRow("SMS notices") << u"enableSMSNotification"_qs << QVariant(false);
        QTest::newRow("push notices") << u"enablePushNotification"_qs << QVariant(true);
        // A key the state does not hold answers an invalid QVariant, not an error.
        QTest::newRow("none of its keys") << u"currency"_qs << QVariant();
    }

    void theDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QCOMPARE(m_state->setting(key), value);
    }

    void aSwitchStoresItsPosition_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("done");
        // Both accepted keys are off by default, so storing true is a real change that the value
        // and the signal can show.
        QTest::newRow("a switch") << u"requirePhoneVerification"_qs << true;
        QTest::newRow("a notice switch") << u"enableSMSNotification"_qs << true;
        QTest::newRow("a drop-down's key") << u"theme"_qs << false;
        QTest::newRow("a slider's key") << u"minStake"_qs << false;
        QTest::newRow("an unknown key") << u"darkMode"_qs << false;
    }

    void aSwitchStoresItsPosition()
    {
        QFETCH(QString, key);
        QFETCH(bool, done);
        // Read before the call, so that a refusal can be shown to leave the value as it was; for
        // the unknown key this is an invalid QVariant.
        const QVariant before = m_state->setting(key);
        QSignalSpy changed(m_state.get(), &SystemConfigState::settingChanged);

        QCOMPARE(m_state->setSwitch(key, true), done);

        // The spy is attached just before the call: one accepted change gives exactly one signal,
        // a refusal gives none.
        QCOMPARE(changed.size(), done ? 1 : 0);
        QCOMPARE(m_state->setting(key), done ? QVariant(true) : before);
        if (done) {
            QCOMPARE(changed.first().first().toString(), key);
            // The way back is tried too, so a switch that could only be turned on would fail here.
            QVERIFY(m_state->setSwitch(key, false));
            QCOMPARE(m_state->setting(key), QVariant(false));
        }
    }

    void aChoiceStoresWhatItsRowOffers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("done");
        // The accepted values differ from the defaults "system" and "zh_TW", otherwise a setter
        // that stored nothing would pass the value check.
        QTest::newRow("a theme") << u"theme"_qs << u"dark"_qs << true;
        QTest::newRow("a language") << u"language"_qs << u"en_US"_qs << true;
        QTest::newRow("a theme not offered") << u"theme"_qs << u"sepia"_qs << false;
        QTest::newRow("a language not offered") << u"language"_qs << u"ja_JP"_qs << false;
        // "dark" is a valid theme, so this refusal can come only from the key being a switch's.
        QTest::newRow("a switch's key") << u"maintenanceMode"_qs << u"dark"_qs << false;
    }

    void aChoiceStoresWhatItsRowOffers()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, done);
        const QVariant before = m_state->setting(key);
        QSignalSpy changed(m_state.get(), &SystemConfigState::settingChanged);

        QCOMPARE(m_state->setChoice(key, value), done);

        QCOMPARE(changed.size(), done ? 1 : 0);
        QCOMPARE(m_state->setting(key), done ? QVariant(value) : before);
    }

    void theChoicesInOrder()
    {
        QCOMPARE(SystemConfigState::choices(u"theme"_qs), (QStringList{u"system"_qs, u"light"_qs, u"dark"_qs}));
        QCOMPARE(SystemConfigState::choices(u"language"_qs), (QStringList{u"zh_TW"_qs, u"en_US"_qs}));
        // A key without a drop-down yields an empty list, so callers need no separate check for
        // its kind.
        QVERIFY(SystemConfigState::choices(u"minStake"_qs).isEmpty());
    }

    // A stop stores the minimum and as many steps: a whole number for the whole rows.
    void aSliderStopStoresItsValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stops");
        QTest::addColumn<int>("position");
        QTest::addColumn<QVariant>("stored");
        // stops() is the last position, not the number of positions: the session timeout has 23,
        // so it runs from 0 to 23, and its last one stores 5 + 23 × 5 = 120.
        QTest::newRow("platform fee") << u"platformFee"_qs << 100 << 1 << QVariant(0.1);
        QTest::newRow("minimum stake, the last stop") << u"minStake"_qs << 100 << 100 << QVariant(1000.0);
        QTest::newRow("maximum withdrawal, the first stop") << u"maxWithdrawal"_qs << 99 << 0 << QVariant(1000.0);
        QTest::newRow("login attempts") << u"maxLoginAttempts"_qs << 9 << 3 << QVariant(4);
        QTest::newRow("session timeout") << u"sessionTimeout"_qs << 23 << 23 << QVariant(120);
    }

    void aSliderStopStoresItsValue()
    {
        QFETCH(QString, key);
        QFETCH(int, stops);
        QFETCH(int, position);
        QFETCH(QVariant, stored);
        const std::optional<SystemNumberRange> range = SystemConfigState::numberRange(key);
        // QVERIFY leaves the test when the key has no range, which keeps the dereference below
        // valid.
        QVERIFY(range);
        QCOMPARE(range->stops(), stops);
        QSignalSpy changed(m_state.get(), &SystemConfigState::settingChanged);

        QVERIFY(m_state->setNumberStop(key, position));

        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_state->setting(key).typeId(), stored.typeId());
        // Steps such as 0.1 have no exact binary form, so the value is compared within a
        // tolerance.
        QVERIFY(qAbs(m_state->setting(key).toDouble() - stored.toDouble()) < 1e-9);
    }

    void aStopTheSliderDoesNotHaveIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::newRow("below the first stop") << u"minStake"_qs << -1;
        // The last valid position is 23, so 24 is the first one past the end.
        QTest::newRow("past the last stop") << u"sessionTimeout"_qs << 24;
        QTest::newRow("a switch's key") << u"maintenanceMode"_qs << 1;
        QTest::newRow("an unknown key") << u"maxDeposit"_qs << 1;
    }

    void aStopTheSliderDoesNotHaveIsRefused()
    {
        QFETCH(QString, key);
        QFETCH(int, position);
        const QVariant before = m_state->setting(key);
        QSignalSpy changed(m_state.get(), &SystemConfigState::settingChanged);

        QVERIFY(!m_state->setNumberStop(key, position));

        QCOMPARE(changed.size(), 0);
        QCOMPARE(m_state->setting(key), before);
    }

    void theSessionTimeoutOffersFiveMinuteSteps()
    {
        const SystemNumberRange range = *SystemConfigState::numberRange(u"sessionTimeout"_qs);
        QList<int> offered;
        // The bound is inclusive because stops() is itself a valid position; the loop makes 24
        // calls and expects the 24 values 5, 10, up to 120.
        for (int position = 0; position <= range.stops(); ++position) {
            QVERIFY(m_state->setNumberStop(u"sessionTimeout"_qs, position));
            offered.append(m_state->setting(u"sessionTimeout"_qs).toInt());
        }
        QList<int> expected;
        for (int minutes = 5; minutes <= 120; minutes += 5)
            expected.append(minutes);
        QCOMPARE(offered, expected);
    }

    void aNewStateStartsFromTheDefaults()
    {
        // Position 20 stores 200 and position 100 stores 1000 (see the rows above), which makes 10
        // per step from a minimum of 0.
        QVERIFY(m_state->setNumberStop(u"minStake"_qs, 20));
        QVERIFY(m_state->setChoice(u"theme"_qs, u"light"_qs));
        QCOMPARE(m_state->setting(u"minStake"_qs).toDouble(), 200.0);
        // The replacement must not see the old object's values; this would fail if settings were
        // kept in static storage.
        m_state = std::make_unique<SystemConfigState>();
        QCOMPARE(m_state->setting(u"minStake"_qs).toDouble(), 50.0);
        QCOMPARE(m_state->setting(u"theme"_qs).toString(), u"system"_qs);
    }

    void theTexts()
    {
        const auto &l = l10n::catalogue();
        QCOMPARE(SystemConfigState::themeName(u"system"_qs), l.followSystem());
        QCOMPARE(SystemConfigState::themeName(u"dark"_qs), l.dark());
        // A value with no name of its own is shown as it stands instead of as an empty text.
        QCOMPARE(SystemConfigState::themeName(u"sepia"_qs), u"sepia"_qs);
        QCOMPARE(SystemConfigState::languageName(u"zh_TW"_qs), l.traditionalChinese());
        QCOMPARE(SystemConfigState::languageName(u"en_US"_qs), u"English"_qs);
        // Fractional numbers keep one decimal, 0.25 becoming 0.3, and the unit follows after a
        // space; whole ones are rounded, 29.6 becoming 30, and no space trails when there is no
        // unit.
        QCOMPARE(SystemConfigState::numberText(0.25, false, u"%"_qs), u"0.3 %"_qs);
        QCOMPARE(SystemConfigState::numberText(29.6, true, QString()), u"30"_qs);
    }
};

// This main creates a QCoreApplication without a GUI, so the state and its texts must not come to
// need fonts, windows or widgets.
QTEST_GUILESS_MAIN(SystemConfigStateTest)
#include "tst_system_config_state.moc"
