// The sandbox's rider applications and published application versions over loopback HTTP: a signed-in
// account applies once with a name and an area, and the download page's list reads every platform's versions.
#include "sandbox_test_support.h"

#include "porlu/api/model/app_version.h"
#include "porlu/api/model/deliveryer.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Sends a rider application and asks for the published app versions in a session that init()
// starts and cleanup() stops. The application test goes from the refusals to the one accepted
// request and then repeats it, so its steps cannot be reordered. The version test changes nothing
// and narrows one list step by step, from all versions to one platform to the newest.
class SandboxRiderAndAppsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The buyer's token; the version list is asked for without it, as it must be open to viewers
    // who are not signed in.
    QString m_token;

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void riderApplication()
    {
        // The same body is sent three times and meets 401 without a sign-in, 200 when signed in
        // and 409 when repeated. Only the sender and the earlier application differ, so the
        // content cannot be the cause.
        const QByteArray body = R"({"displayName":"Alice Chen","deliveryAreas":["台北市"],"enabled":true})";
        QCOMPARE(m_session.call("POST", u"/api/delivery/register"_qs, body, {}).status, 401);
        QCOMPARE(m_session
                     .call("POST", u"/api/delivery/register"_qs, R"({"displayName":"  ","deliveryAreas":["台北市"]})",
                           m_token)
                     .status,
                 400);
        // An empty list of areas is refused like a blank name, and the answer must explain it in a
        // text under "details".
        const SandboxAnswer missingArea = m_session.call("POST", u"/api/delivery/register"_qs,
                                                         R"({"displayName":"Alice","deliveryAreas":[]})", m_token);
        QCOMPARE(missingArea.status, 400);
        QVERIFY(missingArea.json()["details"].is_string());
        const SandboxAnswer applied = m_session.call("POST", u"/api/delivery/register"_qs, body, m_token);
        QCOMPARE(applied.status, 200);
        const auto rider = porlu::api::Deliveryer::fromJson(applied.json());
        QVERIFY(rider);
        QCOMPARE(rider->displayName, u"Alice Chen"_qs);
        QVERIFY(rider->deliveryAreas.contains(u"台北市"_qs));
        QVERIFY(rider->enabled);
        // This also shows that the two refused requests above stored nothing, since the first
        // complete one still got its 200.
        QCOMPARE(m_session.call("POST", u"/api/delivery/register"_qs, body, m_token).status, 409);
    }

    void publishedVersions()
    {
        const SandboxAnswer all = m_session.call("POST", u"/api/tovin/deployment/apps"_qs, {}, {});
        QCOMPARE(all.status, 200);
        const QList<porlu::api::AppVersion> versions = porlu::api::AppVersion::listFromJson(all.json());
        // The number is that of the seeded versions, so a version added to the seed changes it
        // here and in the list of platforms below.
        QCOMPARE(versions.size(), 4);
        QStringList platforms;
        for (const porlu::api::AppVersion &version : versions) {
            platforms << version.platform;
            QVERIFY2(version.downloadUrl.startsWith(m_session.origin() + u"/downloads/"_qs),
                     qPrintable(version.downloadUrl));
        }
        // Order and spelling are compared exactly: the unfiltered list keeps the three ways of
        // writing Windows as they are.
        QCOMPARE(platforms, (QStringList{u"windows"_qs, u"android"_qs, u"Windows"_qs, u"WINDOWS"_qs}));
        const SandboxAnswer windows = m_session.call("POST", u"/api/tovin/deployment/apps?platform=windows"_qs, {}, {});
        // The filter ignores upper and lower case: "windows", "Windows" and "WINDOWS" match and
        // "android" does not, which leaves 3 of 4.
        QCOMPARE(porlu::api::AppVersion::listFromJson(windows.json()).size(), 3);
        const SandboxAnswer latest =
            m_session.call("POST", u"/api/tovin/deployment/apps?platform=windows&latest=true"_qs, {}, {});
        const QList<porlu::api::AppVersion> newest = porlu::api::AppVersion::listFromJson(latest.json());
        // With latest=true the three Windows versions shrink to one, so the different spellings
        // count as a single platform here too.
        QCOMPARE(newest.size(), 1);
        QCOMPARE(newest.first().version, u"1.3.0"_qs);
    }
};

// As in the other HTTP tests, the application object has to exist before the first request is
// sent.
QTEST_MAIN(SandboxRiderAndAppsTest)
#include "tst_sandbox_rider_and_apps.moc"
