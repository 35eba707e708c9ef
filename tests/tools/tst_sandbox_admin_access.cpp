// The sandbox's one administrators' check, in front of every answer under "/api/admin/": 401 without a live
// sign-in, 403 for any account but an administrator, and the administrator past it.
#include "sandbox_test_support.h"

#include <QTest>

using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// No account is signed in by init, since the account is what the rows vary. Every run has its own
// sandbox, so the sign-out in the last test affects no other.
class SandboxAdminAccessTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }
    void cleanup() { m_session.stop(); }

    // An empty account stands for a call without a token. GET and POST are mixed so that the check
    // is seen to hold for both.
    void onlyAnAdministratorPassesTheCheck_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("no sign-in") << QByteArray() << QByteArray("GET") << 401 << u"UNAUTHORIZED"_qs;
        QTest::newRow("no sign-in, post") << QByteArray() << QByteArray("POST") << 401 << u"UNAUTHORIZED"_qs;
        QTest::newRow("buyer") << QByteArray("buyer") << QByteArray("GET") << 403 << u"FORBIDDEN"_qs;
        QTest::newRow("seller") << QByteArray("seller") << QByteArray("POST") << 403 << u"FORBIDDEN"_qs;
        // Past the check, a path no admin topic answers yet.
        QTest::newRow("admin") << QByteArray("admin") << QByteArray("GET") << 404 << u"NOT_FOUND"_qs;
    }
    void onlyAnAdministratorPassesTheCheck()
    {
        QFETCH(QByteArray, account);
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        // Fails here when a named account gets no token; otherwise the call would go out without
        // one and the 401 would look like the check's own answer.
        QCOMPARE(token.isEmpty(), account.isEmpty());
        const SandboxAnswer answer = m_session.call(method, u"/api/admin/members/search"_qs, "{}", token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
    }

    void aSignOutEndsTheAdministratorsAccess()
    {
        const QString token = m_session.signIn("admin");
        QVERIFY(!token.isEmpty());
        QCOMPARE(m_session.call("POST", u"/api/auth/logout"_qs, "{}", token).status, 200);
        // The same token would get 404 on this path before the sign-out, as the "admin" row shows,
        // so the 401 comes from the ended sign-in.
        QCOMPARE(m_session.call("GET", u"/api/admin/members/search"_qs, {}, token).status, 401);
    }
};

QTEST_MAIN(SandboxAdminAccessTest)
#include "tst_sandbox_admin_access.moc"
