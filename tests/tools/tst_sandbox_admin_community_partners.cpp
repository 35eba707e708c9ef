// The sandbox's community partner programme: the administrators' paths refused to the buyer, an invitation
// created with its link, opened and applied to once by the buyer, the application approved into a partner, the
// partner's standing in "/auth/me", its groups, summary and ledger pages.
#include "sandbox_test_support.h"

#include "porlu/api/json.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Every test drives the sandbox through m_session, which init starts and cleanup stops around each
// test function and each data row. The tests lean on records that exist from the start, such as
// application 1 of seller2 and the ledger of seller3, so a change to that seed data changes the
// expected numbers here.
class SandboxCommunityPartnersTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Session tokens, taken anew by init for every test. They go in as the last argument of call;
    // leaving that argument out makes the request anonymous.
    QString m_admin;
    QString m_buyer;

    // Reads a string field without throwing: a missing key, a null or a number all give an empty
    // QString. The comparison then fails and shows the empty value, where a bare get would end the
    // test with an exception.
    static QString text(const Json &value, const char *key)
    {
        const auto found = value.find(key);
        return found != value.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                          : QString();
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_admin = m_session.signIn("admin");
        m_buyer = m_session.signIn("buyer");
        // A failed sign-in stops the test here, before it could show up as a misleading status
        // further down.
        QVERIFY(!m_admin.isEmpty() && !m_buyer.isEmpty());
    }
    void cleanup() { m_session.stop(); }

    void theAdminPathsAreRefusedToTheBuyer_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("partners") << QByteArray("GET") << u"/api/admin/community-partners"_qs;
        QTest::newRow("applications") << QByteArray("GET") << u"/api/admin/community-partners/applications"_qs;
        QTest::newRow("invitations") << QByteArray("POST") << u"/api/admin/community-partners/invitations"_qs;
        QTest::newRow("evaluations") << QByteArray("GET") << u"/api/admin/community-partners/group-evaluations"_qs;
        QTest::newRow("status") << QByteArray("POST") << u"/api/admin/community-partners/1/status?status=PAUSED"_qs;
    }
    // The two statuses keep two cases apart: 403 for a signed-in user who is no administrator, 401
    // for a request without a token. The same body goes to each path, even to the GET rows that
    // have no use for it.
    void theAdminPathsAreRefusedToTheBuyer()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QCOMPARE(m_session.call(method, path, "{\"telegramGroupId\":1}", m_buyer).status, 403);
        QCOMPARE(m_session.call(method, path, "{\"telegramGroupId\":1}").status, 401);
    }

    void anInvitationIsOpenedAndAppliedToOnce()
    {
        // The spy records only what is emitted after its construction, so it has to exist before
        // the first request.
        QSignalSpy log(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine);
        // The title is sent with a space on both sides and must come back trimmed. The group id
        // lies below the 32-bit minimum of -2147483648, so it is read back as a qint64.
        const SandboxAnswer created = m_session.call(
            "POST", u"/api/admin/community-partners/invitations"_qs,
            R"({"telegramGroupId":-1001112223334,"telegramGroupTitle":" 新群 ","expiresInDays":10})", m_admin);
        QCOMPARE(created.status, 200);
        const Json invitation = created.json();
        QCOMPARE(text(invitation, "status"), u"SENT"_qs);
        QCOMPARE(text(invitation, "telegramGroupTitle"), u"新群"_qs);
        QCOMPARE(invitation["telegramGroupId"].get<qint64>(), -1001112223334LL);
        const QUrl link(text(invitation, "inviteLink"));
        QVERIFY(link.path().endsWith(u"/tg/group/admin"_qs));
        // Drops the first 15 characters of the "invite" value and keeps the rest as the token: a
        // value of 20 characters would leave 5. A value of 15 or fewer leaves nothing, which the
        // next check catches.
        const QString token = QUrlQuery(link).queryItemValue(u"invite"_qs).mid(15);
        QVERIFY(!token.isEmpty());
        // The lists never show the link again.
        const Json listed =
            m_session.call("GET", u"/api/admin/community-partners/invitations?status=SENT"_qs, {}, m_admin).json();
        for (const Json &entry : listed)
            QVERIFY(entry.find("inviteLink") == entry.end());

        const QString base = u"/api/community-partners/invitations/"_qs + token;
        const SandboxAnswer opened = m_session.call("POST", base + u"/open"_qs, {}, m_buyer);
        QCOMPARE(opened.status, 200);
        QCOMPARE(text(opened.json(), "status"), u"OPENED"_qs);
        // A null note is accepted, so the notes are optional.
        const SandboxAnswer applied =
            m_session.call("POST", base + u"/apply"_qs, R"({"displayName":"阿明","applicantNotes":null})", m_buyer);
        QCOMPARE(applied.status, 200);
        QCOMPARE(text(applied.json(), "status"), u"PENDING"_qs);
        QCOMPARE(text(applied.json(), "displayName"), u"阿明"_qs);
        // The invitation is used up by the first application, so a second one is a conflict (409),
        // while a token that matches no invitation is 404.
        QCOMPARE(m_session.call("POST", base + u"/apply"_qs, "{}", m_buyer).status, 409);
        QCOMPARE(m_session.call("POST", u"/api/community-partners/invitations/unknown/open"_qs, {}, m_buyer).status,
                 404);
        // The buyer now waits for the review.
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, m_buyer).json();
        QCOMPARE(text(me["tgPartnerSummary"], "partnerStatus"), u"PENDING_REVIEW"_qs);
        // The log names the invitation, never its token.
        QStringList lines;
        // Each entry of the spy is the argument list of one emission, and the text is its first
        // argument.
        for (const QList<QVariant> &line : std::as_const(log))
            lines << line.at(0).toString();
        // The invitation created above is expected to have id 3, which depends on the seed data
        // and on no other invitation being created earlier in the session. The whole line is
        // compared, its two leading spaces included.
        QVERIFY(lines.contains(u"  partner invitation 3 opened"_qs));
        QVERIFY(lines.contains(u"  partner invitation 3 applied"_qs));
        for (const QString &line : std::as_const(lines))
            QVERIFY(!line.contains(token));
    }

    void anApprovedApplicationMakesAnActivePartner()
    {
        // The null delay is accepted, and the currency is sent in lower case on purpose: the
        // partner's group must show it as "USDT" below.
        const SandboxAnswer approved =
            m_session.call("POST", u"/api/admin/community-partners/applications/1/approve"_qs,
                           R"({"commissionRate":6,"settlementDelayDays":null,"settlementCurrency":"usdt"})", m_admin);
        QCOMPARE(approved.status, 200);
        QCOMPARE(text(approved.json(), "status"), u"APPROVED"_qs);
        // An application is decided once; rejecting it after the approval is a bad request.
        QCOMPARE(m_session
                     .call("POST", u"/api/admin/community-partners/applications/1/reject"_qs,
                           R"({"reviewNotes":"late"})", m_admin)
                     .status,
                 400);
        const QString seller2 = m_session.signIn("seller2");
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, seller2).json();
        QCOMPARE(text(me["tgPartnerSummary"], "partnerStatus"), u"ACTIVE"_qs);
        const Json groups = m_session.call("GET", u"/api/community-partners/me"_qs, {}, seller2).json();
        // The size is checked first because a failed comparison leaves the test, so groups[0] is
        // never read from an empty array.
        QCOMPARE(groups.size(), size_t(1));
        QCOMPARE(text(groups[0], "settlementCurrency"), u"USDT"_qs);
    }

    void theSeededPartnerReadsItsSummaryAndLedger()
    {
        const QString seller3 = m_session.signIn("seller3");
        const Json me = m_session.call("GET", u"/api/auth/me"_qs, {}, seller3).json();
        QCOMPARE(text(me["tgPartnerSummary"], "partnerStatus"), u"ACTIVE"_qs);
        // The buyer serves as the contrast: without an application its standing is NOT_PARTNER.
        QCOMPARE(
            text(m_session.call("GET", u"/api/auth/me"_qs, {}, m_buyer).json()["tgPartnerSummary"], "partnerStatus"),
            u"NOT_PARTNER"_qs);
        const Json summary = m_session.call("GET", u"/api/community-partners/me/summary"_qs, {}, seller3).json();
        QCOMPARE(summary["ledgerCount"].get<qint64>(), 4);
        QCOMPARE(summary["paidCommissionAmount"].get<double>(), 6.0);
        // Pages count from 0. With 4 ledger entries and a size of 3, page 0 holds 3 and is not the
        // last, and page 1 holds the remaining 1 and is.
        const Json first =
            m_session.call("GET", u"/api/community-partners/me/ledgers?page=0&size=3"_qs, {}, seller3).json();
        QCOMPARE(first["content"].size(), size_t(3));
        QCOMPARE(first["last"].get<bool>(), false);
        const Json second =
            m_session.call("GET", u"/api/community-partners/me/ledgers?page=1&size=3"_qs, {}, seller3).json();
        QCOMPARE(second["content"].size(), size_t(1));
        QCOMPARE(second["number"].get<qint64>(), 1);
        QCOMPARE(second["last"].get<bool>(), true);
        const Json paid =
            m_session.call("GET", u"/api/community-partners/me/ledgers?page=0&size=20&status=PAID"_qs, {}, seller3)
                .json();
        QCOMPARE(paid["content"].size(), size_t(1));
        // The buyer has no groups and no ledger.
        QCOMPARE(m_session.call("GET", u"/api/community-partners/me"_qs, {}, m_buyer).json().size(), size_t(0));
        QCOMPARE(m_session.call("GET", u"/api/community-partners/me/ledgers?page=0&size=20"_qs, {}, m_buyer)
                     .json()["content"]
                     .size(),
                 size_t(0));
    }

    void anOwnPendingApplicationIsCancelledAndNoOtherOne()
    {
        const SandboxAnswer submitted = m_session.call("POST", u"/api/community-partners/me/applications"_qs,
                                                       R"({"telegramGroupId":-100777})", m_buyer);
        QCOMPARE(submitted.status, 200);
        // The id comes from the answer, so the test does not depend on how many applications exist
        // already.
        const qint64 id = submitted.json()["id"].get<qint64>();
        const QString path = u"/api/community-partners/me/applications/%1/cancel"_qs.arg(id);
        // The other user tries first, while the application is still pending, so the refusal can
        // only come from the ownership. It is 404, as if the application did not exist; the
        // owner's second attempt is 400, since it is then no longer pending.
        QCOMPARE(m_session.call("POST", path, {}, m_session.signIn("seller")).status, 404);
        QCOMPARE(m_session.call("POST", path, {}, m_buyer).status, 200);
        QCOMPARE(m_session.call("POST", path, {}, m_buyer).status, 400);
        const Json mine =
            m_session.call("GET", u"/api/community-partners/me/applications?status=CANCELLED"_qs, {}, m_buyer).json();
        QCOMPARE(mine.size(), size_t(1));
    }
};

// Supplies main. The moc output is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(SandboxCommunityPartnersTest)
#include "tst_sandbox_admin_community_partners.moc"
