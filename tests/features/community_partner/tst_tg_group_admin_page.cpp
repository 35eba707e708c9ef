// The group owners' partner centre with real widgets offscreen against the fake marketplace server: the invitation
// token read from launch addresses, the token kept inside one path segment, the load order for an active partner
// and for each inactive standing, the access card, accepting an invitation, a new application and a cancellation,
// the ledger's pages and filter, a ledger failure kept inside its section, overlapping loads, and renders.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/community_partner/presentation/centre_form_dialog.h"
#include "features/community_partner/presentation/partner_centre_text.h"
#include "features/community_partner/presentation/tg_group_admin_page.h"

#include "core/services/launch_address.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/community_partner_api.h"
#include "porlu/api/json.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::community_partner;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Builds the account by text: the literal is left open, the standing goes in as ready-made JSON,
// and the brace is closed last. An empty standing leaves the tgPartnerSummary key out altogether,
// which the "no standing" row uses.
QByteArray meJson(const QByteArray &standing)
{
    QByteArray json = R"({"id":9001,"username":"owner","role":"USER")";
    if (!standing.isEmpty())
        json += R"(,"tgPartnerSummary":)" + standing;
    return json + "}";
}

// A null argument leaves its key out instead of sending a JSON null, so a row can give a status,
// an action or a reason alone. standingJson(nullptr, "RETRY_LATER") yields an object with just
// requiredAction.
QByteArray standingJson(const char *status, const char *action = nullptr, const char *reason = nullptr)
{
    Json value = Json::object();
    if (status)
        value["partnerStatus"] = status;
    if (action)
        value["requiredAction"] = action;
    if (reason)
        value["reasonCode"] = reason;
    return QByteArray::fromStdString(value.dump());
}

// Rows get the ids from up to from + count - 1, so ledgerPage(20, 20, 1, true) holds 20 to 39 and
// follows ledgerPage(0, 20, 0, false) without overlap. An unset last leaves that key out of the
// page.
QByteArray ledgerPage(int from, int count, int number, std::optional<bool> last)
{
    Json content = Json::array();
    // A braced list of pairs that start with a string becomes a JSON object, so each pass appends
    // one object and not nested arrays.
    for (int at = from; at < from + count; ++at)
        content.push_back(Json{{"id", at},
                               {"orderId", "PO" + std::to_string(at)},
                               {"commissionAmount", 1.005},
                               {"baseAmount", 20},
                               {"commissionRate", 0.05},
                               {"currency", "USDT"},
                               {"status", "PAID"}});
    Json page{{"content", content}, {"number", number}};
    if (last)
        page["last"] = *last;
    return QByteArray::fromStdString(page.dump());
}

} // namespace

// Tests can their replies first and call open() next, because the opened page starts asking the
// server by itself. loaded() then waits for the load to end, and the checks read two things: the
// requests the server recorded and the child widgets, found by object name. A reply canned again
// for the same path takes the place of the earlier one, which the failure and overlap tests use to
// bend one answer of cannedActivePartner().
class TgGroupAdminPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Replaced by open() and dropped in cleanup() while the harness is still running, since the
    // page was built with services from the harness's locator.
    std::unique_ptr<TgGroupAdminPage> m_page;

    // Gives "METHOD /path" in the order of arrival. The query is not part of it, so ledger
    // requests for different pages look alike here. Logout is left out to keep the list to what
    // the page itself asks for.
    QStringList paths() const
    {
        QStringList out;
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.path != "/auth/logout")
                out.append(QString::fromLatin1(request.method + ' ' + request.path));
        }
        return out;
    }
    // Compares the path alone: the method and the query are ignored. A GET and a POST to the same
    // address are counted together, which the totals in the application test depend on.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // The numbers are picked to tell sources apart: the summary's ledgerCount is 41 while the two
    // ledger pages hold 40 rows, and 0.125 shows whether rounding goes up. The second group has no
    // title and no currency.
    void cannedActivePartner()
    {
        m_h.server.onJson("GET", "/auth/me", meJson(standingJson("ACTIVE", "NONE", "PARTNER_ACTIVE")));
        m_h.server.onJson("GET", "/community-partners/me/applications", "[]");
        m_h.server.onJson("GET", "/community-partners/me/summary",
                          R"({"pendingCommissionAmount":0.125,"payableCommissionAmount":3,"paidCommissionAmount":12,
                              "settlementCurrency":"USDT","ledgerCount":41})");
        m_h.server.onJson("GET", "/community-partners/me",
                          R"([{"id":1,"telegramGroupId":-1001,"telegramGroupTitle":"<b>群</b>","commissionRate":1,
                               "settlementCurrency":"USDT","status":"ACTIVE"},
                              {"id":2,"telegramGroupId":-1002,"commissionRate":7.5,"status":"PAUSED"}])");
        // These paths carry their query, so each page and filter has an answer of its own. The
        // status filter comes first in its query, as the page is expected to send it.
        m_h.server.onJson("GET", "/community-partners/me/ledgers?page=0&size=20", ledgerPage(0, 20, 0, false));
        m_h.server.onJson("GET", "/community-partners/me/ledgers?page=1&size=20", ledgerPage(20, 20, 1, true));
        m_h.server.onJson("GET", "/community-partners/me/ledgers?status=PAID&page=0&size=20",
                          ledgerPage(0, 2, 0, true));
    }
    // Returns whether the window was exposed, so callers wrap it in QVERIFY. An unset
    // launchAddress means the page is opened without any address to read a token from.
    bool open(std::optional<QString> launchAddress = std::nullopt, int width = 1280)
    {
        // Forgets what was recorded before the page existed, so the counts and positions in the
        // tests start at the page's first request.
        m_h.server.clearRequests();
        m_page = std::make_unique<TgGroupAdminPage>(
            TgGroupAdminServices{.auth = m_h.locator().get<api::AuthApi>(),
                                 .partners = m_h.locator().get<api::CommunityPartnerApi>(),
                                 .launchAddress = std::move(launchAddress)});
        // The size is set before show() so that the page first appears at the width under test.
        m_page->resize(width, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get());
    }
    // Waits on the page's own loading flag, which covers the full load including the first ledger
    // page, but not a load-more; that one has isLoadingMore().
    bool loaded() const
    {
        return porlu::test::waitFor([this] { return !m_page->isLoading(); });
    }
    // findChild searches the whole tree below the page and gives null when nothing matches, so
    // tests use !child(name) to show that a section is absent.
    template<class T = QWidget>
    T *child(const QString &name) const
    {
        return m_page->findChild<T *>(name);
    }
    // A missing label reads as an empty string, so a comparison with expected text fails cleanly
    // instead of dereferencing null.
    QString labelText(const QString &name) const
    {
        auto *label = child<QLabel>(name);
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start(u"USER"_qs)); }
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
    }

    void theTokenIsReadFromTheLaunchAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("token"); // "<none>": no token
        const QString none = u"<none>"_qs;
        const QString base = u"https://porlu.example/tg/group/admin"_qs;
        QTest::newRow("prefixed") << base + u"?invite=partner_invite_abc"_qs << u"abc"_qs;
        QTest::newRow("bare") << base + u"?invite=abc"_qs << u"abc"_qs;
        QTest::newRow("escaped blanks") << base + u"?invite=%20abc%20"_qs << u"abc"_qs;
        // A plus is read as a blank. At the ends it is trimmed away, so +abc+ gives abc, while in
        // the next row the one inside a+b stays as a space.
        QTest::newRow("plus blanks") << base + u"?invite=+abc+"_qs << u"abc"_qs;
        QTest::newRow("plus inside") << base + u"?invite=a+b"_qs << u"a b"_qs;
        QTest::newRow("percent escapes") << base + u"?invite=a%2Fb%3F"_qs << u"a/b?"_qs;
        QTest::newRow("last name wins") << base + u"?invite=first&invite=second"_qs << u"second"_qs;
        // In the query an empty invite falls through to startapp. The fragment follows another
        // rule: further down, an empty invite there ends the search with no token, even though
        // startapp has a value.
        QTest::newRow("empty invite, startapp") << base + u"?invite=&startapp=partner_invite_xyz"_qs << u"xyz"_qs;
        QTest::newRow("startapp only") << base + u"?startapp=s1"_qs << u"s1"_qs;
        // The part of the fragment after its question mark is read like a query, whatever route
        // stands before it.
        QTest::newRow("fragment") << base + u"#/tg/group/admin?invite=frag"_qs << u"frag"_qs;
        QTest::newRow("fragment prefixed") << base + u"#/x?startapp=partner_invite_f2"_qs << u"f2"_qs;
        QTest::newRow("fragment empty invite beats startapp") << base + u"#/x?invite=&startapp=abc"_qs << none;
        // Taking off the prefix leaves nothing, yet the token counts as present. The page must
        // then report a failed invitation and not act as if none was given.
        QTest::newRow("fragment prefix only") << base + u"#/x?startapp=partner_invite_"_qs << QString();
        QTest::newRow("fragment ends in ?") << base + u"#/x?"_qs << none;
        QTest::newRow("fragment without ?") << base + u"#/x"_qs << none;
        QTest::newRow("nothing") << base << none;
        QTest::newRow("blank invite") << base + u"?invite=%20%20"_qs << none;
    }
    void theTokenIsReadFromTheLaunchAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, token);
        const std::optional<QString> found = extractInvitationToken(address);
        if (token == u"<none>")
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        else
            QCOMPARE(found.value_or(u"<none>"_qs), token);
    }

    void theLaunchAddressTakesOnlyCentreAddresses()
    {
        // The shop address is passed over although it has an invite, and the centre address after
        // it is kept.
        core::LaunchAddress address({u"porlu-market"_qs, u"https://porlu.example/shop?invite=x"_qs,
                                     u"https://porlu.example/tg/group/admin?invite=a"_qs});
        QCOMPARE(address.current().value_or(QString()), u"https://porlu.example/tg/group/admin?invite=a"_qs);
        // A relative address is refused even though its path is the centre's. The full address
        // offered next is accepted and replaces the one from the arguments.
        QVERIFY(!address.offer(u"/tg/group/admin?invite=relative"_qs));
        QVERIFY(address.offer(u"https://porlu.example/tg/group/admin?invite=b"_qs));
        QCOMPARE(address.current().value_or(QString()), u"https://porlu.example/tg/group/admin?invite=b"_qs);
    }

    void theFormattersFollowTheirRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value"); // JSON number or null
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money plain") << u"money"_qs << QByteArray("12") << QString() << u"12.00"_qs;
        // 0.125 lies exactly between two cents and goes up to 0.13. The currency is trimmed before
        // it is appended.
        QTest::newRow("money half up") << u"money"_qs << QByteArray("0.125") << u" USDT "_qs << u"0.13 USDT"_qs;
        // As a binary double 1.005 lies slightly below the half and would round to 1.00. The row
        // expects the rounding to follow the written digits, and to move away from zero for
        // negative amounts.
        QTest::newRow("money half away") << u"money"_qs << QByteArray("-1.005") << u"USDT"_qs << u"-1.01 USDT"_qs;
        QTest::newRow("money blank currency") << u"money"_qs << QByteArray("3") << u"  "_qs << u"3.00"_qs;
        QTest::newRow("money none") << u"money"_qs << QByteArray("null") << u"USDT"_qs << u"-"_qs;
        QTest::newRow("rate fraction") << u"rate"_qs << QByteArray("0.05") << QString() << u"5.00%"_qs;
        QTest::newRow("rate percent") << u"rate"_qs << QByteArray("5") << QString() << u"5.00%"_qs;
        // For a rate, 1 is still a fraction and becomes 100.00%, while 1.5 is above one and is
        // taken as a percentage already, giving 1.50%. Negative fractions are scaled as well: -0.5
        // gives -50.00%.
        QTest::newRow("rate one") << u"rate"_qs << QByteArray("1") << QString() << u"100.00%"_qs;
        QTest::newRow("rate negative") << u"rate"_qs << QByteArray("-0.5") << QString() << u"-50.00%"_qs;
        QTest::newRow("rate above one") << u"rate"_qs << QByteArray("1.5") << QString() << u"1.50%"_qs;
        QTest::newRow("rate none") << u"rate"_qs << QByteArray("null") << QString() << u"-"_qs;
        // The percent formatter never scales, so the same 1 that reads as 100.00% as a rate reads
        // as 1.00% here.
        QTest::newRow("percent one") << u"percent"_qs << QByteArray("1") << QString() << u"1.00%"_qs;
        QTest::newRow("percent tiny") << u"percent"_qs << QByteArray("0.00001") << QString() << u"0.00%"_qs;
    }
    void theFormattersFollowTheirRules()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        std::optional<api::Number> number;
        // The value is parsed from its text, which keeps the digits as written; "null" leaves the
        // number unset and must format as a dash.
        if (value != "null")
            number = api::Number::parse(QString::fromLatin1(value));
        // Tests isNull(), not isEmpty(): a null QString stands for no currency, while the row of
        // two blanks is passed on as a currency that is set but blank.
        const std::optional<QString> money = currency.isNull() ? std::nullopt : std::optional<QString>(currency);
        const QString text = kind == u"money"  ? partnerFormatMoney(number, money)
                             : kind == u"rate" ? partnerFormatRate(number)
                                               : partnerFormatPercent(number);
        QCOMPARE(text, expected);
        // Independent of the row: unset and blank entries are skipped, the first real one is
        // trimmed, and a dash stands in when none is left.
        QCOMPARE(partnerFirstNonEmpty({std::nullopt, u"  "_qs, u" a "_qs}), u"a"_qs);
        QCOMPARE(partnerFirstNonEmpty({std::nullopt, u""_qs}), u"-"_qs);
    }

    void anActivePartnerLoadsEverythingInOrder()
    {
        cannedActivePartner();
        QVERIFY(open());
        QVERIFY(loaded());
        const QStringList seen = paths();
        QCOMPARE(seen.first(), u"GET /auth/me"_qs);
        QCOMPARE(seen.at(1), u"GET /community-partners/me/applications"_qs);
        // The summary and the groups may reach the server in either order, so positions 2 and 3
        // are compared as a set. Both must come after the applications and before the ledger.
        QCOMPARE(QSet<QString>(seen.begin() + 2, seen.begin() + 4),
                 (QSet<QString>{u"GET /community-partners/me/summary"_qs, u"GET /community-partners/me"_qs}));
        QCOMPARE(seen.at(4), u"GET /community-partners/me/ledgers"_qs);
        QCOMPARE(seen.size(), 5);
        for (const QString &path : seen)
            QVERIFY(!path.contains(u"/admin/"_qs));
        const QUrlQuery query(QString::fromLatin1(requestsTo("/community-partners/me/ledgers").first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), u"0"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), u"20"_qs);
        // Without a filter the status key must be absent, not sent empty.
        QVERIFY(!query.hasQueryItem(u"status"_qs));
        QVERIFY(child(u"tgGroupAdminHeader"_qs));
        // 0.125 from the canned summary, rounded half up and joined with the settlement currency.
        QCOMPARE(labelText(u"tgSummaryValue_pending"_qs), u"0.13 USDT"_qs);
        QCOMPARE(labelText(u"tgSummaryValue_count"_qs), u"41"_qs);
        // Counts the rows loaded so far, unlike the 41 above, which is the total the summary
        // reports.
        QCOMPARE(labelText(u"tgLedgerCount"_qs), u"20 筆"_qs);
        // A 1 % partner reads as 1 %, not as a fraction scaled to 100 %.
        QWidget *pills = child(u"tgPartnerGroupPills_-1001"_qs);
        QVERIFY(pills);
        QStringList texts;
        for (QLabel *label : pills->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(u"分潤 1.00%"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"延遲 0 天"_qs) || child(u"tgPartnerGroupPills_-1002"_qs));
    }

    // The rows mix the three fields of a standing to show which one decides the card. Where the
    // main button applies for a group, a separate recheck button is expected; where the main
    // button itself refreshes or retries, there is none.
    void anInactiveStandingShowsItsAccessCardAndLoadsNoPartnerData_data()
    {
        QTest::addColumn<QByteArray>("standing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("primary"); // empty: no primary button
        QTest::addColumn<bool>("recheck");
        QTest::newRow("no standing") << QByteArray() << u"暫時無法取得群主狀態"_qs << u"重試"_qs << false;
        QTest::newRow("not a partner") << standingJson("NOT_PARTNER") << u"尚未開通群主功能"_qs << u"申請新增群"_qs
                                       << true;
        QTest::newRow("review") << standingJson("PENDING_REVIEW") << u"群主功能審核中"_qs << u"重新整理狀態"_qs
                                << false;
        QTest::newRow("suspended") << standingJson("SUSPENDED") << u"群主功能已停用"_qs << QString() << false;
        // The reason alone is enough for the disabled card, with no status given.
        QTest::newRow("disabled by reason")
            << standingJson(nullptr, nullptr, "PARTNER_DISABLED") << u"群主功能已停用"_qs << QString() << false;
        QTest::newRow("not bound") << standingJson("NOT_BOUND") << u"需要綁定 Telegram"_qs << u"重新整理狀態"_qs
                                   << false;
        // The reason changes the buttons but not the title: the card still asks for a Telegram
        // binding, yet it offers an application because there is no partner record.
        QTest::newRow("not bound without record") << standingJson("NOT_BOUND", nullptr, "NO_PARTNER_RECORD")
                                                  << u"需要綁定 Telegram"_qs << u"申請新增群"_qs << true;
        QTest::newRow("retry later") << standingJson(nullptr, "RETRY_LATER") << u"暫時無法取得群主狀態"_qs << u"重試"_qs
                                     << false;
    }
    void anInactiveStandingShowsItsAccessCardAndLoadsNoPartnerData()
    {
        QFETCH(QByteArray, standing);
        QFETCH(QString, title);
        QFETCH(QString, primary);
        QFETCH(bool, recheck);
        m_h.server.onJson("GET", "/auth/me", meJson(standing));
        m_h.server.onJson("GET", "/community-partners/me/applications", "[]");
        QVERIFY(open());
        QVERIFY(loaded());
        // The whole list is compared, so any request for the summary, the groups or the ledger
        // would fail the row.
        QCOMPARE(paths(), (QStringList{u"GET /auth/me"_qs, u"GET /community-partners/me/applications"_qs}));
        QCOMPARE(labelText(u"tgPartnerAccessTitle"_qs), title);
        auto *button = child<QPushButton>(u"tgPartnerAccessPrimaryButton"_qs);
        // A missing button reads as empty text, which is what the rows with an empty primary
        // expect.
        QCOMPARE(button ? button->text() : QString(), primary);
        QCOMPARE(child<QPushButton>(u"tgPartnerAccessRecheckButton"_qs) != nullptr, recheck);
        QVERIFY(!child(u"tgApplicationSection"_qs));
        QVERIFY(!child(u"tgGroupAdminHeader"_qs));
    }

    void theTokenTravelsAsOnePathSegment()
    {
        m_h.server.onJson("GET", "/auth/me", meJson(standingJson("NOT_PARTNER")));
        m_h.server.onJson("GET", "/community-partners/me/applications", "[]");
        // Canned under the escaped path: the slash, question mark and hash of the token have to
        // arrive as %2F, %3F and %23 for the request to find this answer.
        m_h.server.onJson("POST", "/community-partners/invitations/a%2Fb%3Fc%23d/open",
                          R"({"telegramGroupId":-100,"status":"SENT"})");
        QVERIFY(open(u"https://porlu.example/tg/group/admin?invite=a%2Fb%3Fc%23d"_qs));
        QVERIFY(loaded());
        // The page keeps the decoded token, so the escaping seen by the server was done again when
        // the path was built.
        QCOMPARE(m_page->invitationToken().value_or(QString()), u"a/b?c#d"_qs);
        const auto opened = requestsTo("/community-partners/invitations/a%2Fb%3Fc%23d/open");
        QCOMPARE(opened.size(), 1);
        // An unescaped question mark would have cut the path short and moved the rest of the token
        // into the query.
        QVERIFY(opened.first().query.isEmpty());
        QTRY_VERIFY(child(u"tgInvitationCard"_qs));
    }

    // Escaping does not help with these tokens: a dot-dot part may be resolved as a step up the
    // path, and an empty token would leave nothing between "invitations" and "open".
    void aTokenThatLeavesItsSegmentSendsNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("dots") << u"https://p.example/tg/group/admin?invite=.."_qs;
        QTest::newRow("dot part") << u"https://p.example/tg/group/admin?invite=a/../b"_qs;
        QTest::newRow("empty") << u"https://p.example/tg/group/admin#/x?startapp=partner_invite_"_qs;
    }
    void aTokenThatLeavesItsSegmentSendsNothing()
    {
        QFETCH(QString, address);
        m_h.server.onJson("GET", "/auth/me", meJson(standingJson("NOT_PARTNER")));
        m_h.server.onJson("GET", "/community-partners/me/applications", "[]");
        QVERIFY(open(address));
        QVERIFY(loaded());
        // The token was found, so the missing request comes from the refusal to send it and not
        // from a failed extraction.
        QVERIFY(m_page->invitationToken().has_value());
        QTRY_VERIFY(child(u"tgInvitationFailurePanel"_qs));
        // Pressing the panel's button must not send the token either.
        click(child<QPushButton>(u"tgInvitationFailurePanelButton"_qs));
        for (const QString &path : paths())
            QVERIFY2(!path.contains(u"invitations"_qs), qPrintable(path));
    }

    void acceptingTheInvitationAppliesAndReloads()
    {
        m_h.server.onJson("GET", "/auth/me", meJson(standingJson("NOT_PARTNER")));
        m_h.server.onJson("GET", "/community-partners/me/applications", "[]");
        m_h.server.onJson("POST", "/community-partners/invitations/tok1/open",
                          R"({"telegramGroupId":-1009,"telegramGroupTitle":"群名","status":"OPENED",
                              "expiresAt":"2027-01-02T03:04:00Z","notes":"<i>hi</i>"})");
        m_h.server.onJson("POST", "/community-partners/invitations/tok1/apply", R"({"id":5,"status":"PENDING"})");
        QVERIFY(open(u"https://p.example/tg/group/admin?invite=partner_invite_tok1"_qs));
        QVERIFY(loaded());
        QTRY_VERIFY(child<QPushButton>(u"tgInvitationAcceptButton"_qs));
        QCOMPARE(labelText(u"tgInvitationSubtitle"_qs), u"群名"_qs);
        click(child<QPushButton>(u"tgInvitationAcceptButton"_qs));
        QTRY_VERIFY(m_page->openDialog());
        CentreFormDialog *dialog = m_page->openDialog();
        // The invitation's title is filled in beforehand. The test then blanks it to see that
        // blanks are not sent as a title.
        QCOMPARE(dialog->lineEdit(u"groupTitle"_qs)->text(), u"群名"_qs);
        dialog->lineEdit(u"groupTitle"_qs)->setText(u"  "_qs);
        dialog->textEdit(u"notes"_qs)->setPlainText(u" 請審核 "_qs);
        click(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/community-partners/invitations/tok1/apply").size(), 1);
        const Json body = api::parseJson(requestsTo("/community-partners/invitations/tok1/apply").first().body);
        // Fields left blank are expected as explicit nulls. The body is const, and operator[] on a
        // const Json requires the key to exist, so a key the page stopped sending would not simply
        // read as null here.
        QVERIFY(body["telegramGroupTitle"].is_null());
        QVERIFY(body["displayName"].is_null());
        // The notes were typed with a blank on either side and arrive trimmed.
        QCOMPARE(body["applicantNotes"].get<std::string>(), std::string("請審核"));
        // The full load runs again: the account, the invitation and the applications once more.
        QTRY_COMPARE(requestsTo("/community-partners/invitations/tok1/open").size(), 2);
        // Both flags must have dropped before the applications are counted, since the reload
        // follows the accepted application.
        QTRY_VERIFY(!m_page->isApplying() && !m_page->isLoading());
        QCOMPARE(requestsTo("/community-partners/me/applications").size(), 2);
    }

    void aNewApplicationIsValidatedAndACancellationReloads()
    {
        m_h.server.onJson("GET", "/auth/me", meJson(standingJson("NOT_PARTNER")));
        m_h.server.onJson("GET", "/community-partners/me/applications",
                          R"([{"id":7,"telegramGroupId":-1007,"status":"PENDING"},{"id":8,"status":"REJECTED"}])");
        m_h.server.onJson("POST", "/community-partners/me/applications", R"({"id":9,"status":"PENDING"})");
        m_h.server.onJson("POST", "/community-partners/me/applications/7/cancel", R"({"id":7,"status":"CANCELLED"})");
        QVERIFY(open());
        QVERIFY(loaded());
        // The pending application can be cancelled, the rejected one cannot.
        QVERIFY(child(u"tgApplicationCancelButton_7"_qs));
        QVERIFY(!child(u"tgApplicationCancelButton_8"_qs));
        click(child<QPushButton>(u"tgPartnerAccessPrimaryButton"_qs));
        QTRY_VERIFY(m_page->openDialog());
        CentreFormDialog *dialog = m_page->openDialog();
        // An empty field, text with letters, and a number of twenty digits, past the 64-bit limit
        // of 9223372036854775807. The same dialog serves all three, so a refused entry must leave
        // it open with the error beside the field.
        for (const auto &[typed, error] :
             QList<std::pair<QString, QString>>{{u""_qs, u"請輸入 Telegram Group ID"_qs},
                                                {u"12ab"_qs, u"請輸入有效整數"_qs},
                                                {u"99999999999999999999"_qs, u"請輸入有效整數"_qs}}) {
            dialog->lineEdit(u"groupId"_qs)->setText(typed);
            click(dialog->confirmButton());
            QCOMPARE(dialog->errorLabel(u"groupId"_qs)->text(), error);
            QVERIFY(dialog->isVisible());
        }
        // Blanks around the id are tolerated and a minus sign is valid.
        dialog->lineEdit(u"groupId"_qs)->setText(u" -1001234567890 "_qs);
        click(dialog->confirmButton());
        // Three in all: the GET of the first load, the POST, and the GET of the reload after it.
        // requestsTo() does not tell the methods apart.
        QTRY_COMPARE(requestsTo("/community-partners/me/applications").size(), 3);
        // The POST shares its path with the list requests, so it is picked out by method.
        const auto posted = [this] {
            for (const auto &request : m_h.server.requests()) {
                if (request.method == "POST" && request.path == "/community-partners/me/applications")
                    return api::parseJson(request.body);
            }
            return Json();
        }();
        // Read as a 64-bit number because the id does not fit into 32 bits.
        QCOMPARE(posted["telegramGroupId"].get<qint64>(), -1001234567890LL);
        QVERIFY(posted["telegramGroupTitle"].is_null() && posted["applicantNotes"].is_null());
        // The reload has to be over before the cancel button is looked up, so that the click goes
        // to the settled page.
        QTRY_VERIFY(!m_page->isSubmitting() && !m_page->isLoading());
        click(child<QPushButton>(u"tgApplicationCancelButton_7"_qs));
        QTRY_COMPARE(requestsTo("/community-partners/me/applications/7/cancel").size(), 1);
        // The cancellation is sent to a path of its own, so the fourth request here is the reload
        // that follows it.
        QTRY_COMPARE(requestsTo("/community-partners/me/applications").size(), 4);
    }

    void theLedgerPagesAndFilters()
    {
        cannedActivePartner();
        QVERIFY(open());
        QVERIFY(loaded());
        QVERIFY(!m_page->ledgerIsLast());
        click(child<QPushButton>(u"tgLedgerMoreButton"_qs));
        // Load-more appends to what is shown: 20 rows and 20 more. The second page says it is the
        // last, and the button goes away.
        QTRY_COMPARE(m_page->ledger().size(), 40);
        QCOMPARE(m_page->ledgerPage(), 1);
        QCOMPARE(labelText(u"tgLedgerCount"_qs), u"40 筆"_qs);
        QVERIFY(!child(u"tgLedgerMoreButton"_qs));
        click(child<QPushButton>(u"tgLedgerFilter_PAID"_qs));
        // A filter starts over instead of appending: the 40 rows give way to the 2 that match, and
        // the request asks for page 0 again.
        QTRY_VERIFY(!m_page->isLoading() && m_page->ledger().size() == 2);
        const auto ledgers = requestsTo("/community-partners/me/ledgers");
        const QUrlQuery last(QString::fromLatin1(ledgers.last().query));
        QCOMPARE(last.queryItemValue(u"status"_qs), u"PAID"_qs);
        QCOMPARE(last.queryItemValue(u"page"_qs), u"0"_qs);
        // Choosing the filter that is already active must send nothing. The count is taken before
        // the click and compared after the barrier, not straight after the click.
        const qsizetype sent = m_h.server.requests().size();
        click(child<QPushButton>(u"tgLedgerFilter_PAID"_qs));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.server.requests().size(), sent);
    }

    void aLoadMoreAnswerAfterAFullLoadBeganIsDropped()
    {
        cannedActivePartner();
        porlu::test::CannedReply late;
        late.body = ledgerPage(20, 20, 1, true);
        late.held = true;
        // Replaces the canned second page with a held one, while page 0 still answers at once and
        // lets the reload finish first.
        m_h.server.on("GET", "/community-partners/me/ledgers?page=1&size=20", late);
        QVERIFY(open());
        QVERIFY(loaded());
        click(child<QPushButton>(u"tgLedgerMoreButton"_qs));
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(m_page->isLoadingMore());
        // Starts a full load while the load-more is still waiting, which makes the held answer
        // outdated.
        m_page->reload();
        QVERIFY(loaded());
        QTRY_COMPARE(m_page->ledger().size(), 20);
        // Created before the release so that the arrival of the late answer is seen. Checking the
        // list earlier would prove nothing.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/community-partners/me/ledgers"));
        // The first page, the held second page, and the first page again from the reload.
        QCOMPARE(requestsTo("/community-partners/me/ledgers").size(), 3);
        // Appending the late rows would give 40 and move the page number to 1.
        QCOMPARE(m_page->ledger().size(), 20);
        QCOMPARE(m_page->ledgerPage(), 0);
        QVERIFY(!m_page->isLoadingMore());
    }

    void aLedgerFailureStaysInsideItsSection()
    {
        cannedActivePartner();
        // Overrides just the first ledger page; the account, applications, summary and groups
        // still answer normally.
        m_h.server.onJson("GET", "/community-partners/me/ledgers?page=0&size=20", R"({"message":"boom"})", 500);
        QVERIFY(open());
        QVERIFY(loaded());
        QCOMPARE(m_page->ledgerError().value_or(QString()), u"分潤流水暫時無法載入，群組與摘要仍可查看。"_qs);
        QVERIFY(child(u"tgLedgerErrorPanel"_qs));
        QVERIFY(child(u"tgPartnerGroupCard_-1001"_qs));
        // The failure is kept in ledgerError() and the page-wide error stays unset, so the groups
        // remain visible.
        QVERIFY(!m_page->pageError());
    }

    // The counterpart to the ledger failure: the summary is a required part of the load, so its
    // error takes the whole page.
    void aSummaryFailureFailsThePage()
    {
        cannedActivePartner();
        m_h.server.onJson("GET", "/community-partners/me/summary", R"({"message":"boom"})", 500);
        QVERIFY(open());
        QVERIFY(loaded());
        QCOMPARE(m_page->pageError().value_or(QString()), TgGroupAdminPage::kLoadFailure);
        QVERIFY(child(u"tgGroupAdminErrorPanel"_qs));
        QVERIFY(!child(u"tgApplicationSection"_qs));
        // The ledger is asked for after the summary and the groups, so a failed summary means that
        // it is never requested.
        QVERIFY(requestsTo("/community-partners/me/ledgers").isEmpty());
    }

    // The late answer says ACTIVE and the newer one PENDING_REVIEW. Were the late one used, it
    // would show in two ways: the review card would disappear and the partner data would be
    // requested.
    void anOverlappingLoadDropsTheLateAnswer()
    {
        porlu::test::CannedReply late;
        late.body = meJson(standingJson("ACTIVE"));
        late.held = true;
        m_h.server.on("GET", "/auth/me", late);
        m_h.server.onJson("GET", "/community-partners/me/applications", "[]");
        QVERIFY(open());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Put in while the first request is held. That request keeps its own answer, and the
        // reload gets this one.
        m_h.server.onJson("GET", "/auth/me", meJson(standingJson("PENDING_REVIEW")));
        m_page->reload();
        QTRY_VERIFY(!m_page->isLoading());
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/auth/me"));
        // Shows that both loads did ask for the account, so the title below was decided between
        // two answers.
        QCOMPARE(requestsTo("/auth/me").size(), 2);
        QCOMPARE(labelText(u"tgPartnerAccessTitle"_qs), u"群主功能審核中"_qs);
        QVERIFY(requestsTo("/community-partners/me/summary").isEmpty());
    }

    void thePageRendersInBothThemesAndWidths_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light wide") << false << 1280;
        QTest::newRow("dark wide") << true << 1280;
        QTest::newRow("light narrow") << false << 600;
        QTest::newRow("dark narrow") << true << 600;
    }
    void thePageRendersInBothThemesAndWidths()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is chosen before the page is built, so the page is created with it.
        AdminHarness::useTheme(dark);
        cannedActivePartner();
        QVERIFY(open(std::nullopt, width));
        QVERIFY(loaded());
        QVERIFY(AdminHarness::render(m_page.get(),
                                     u"partner_centre_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width)));
        // The theme is set for the application and not for this page, so light is put back for
        // whatever runs next.
        AdminHarness::useTheme(false);
    }

private:
    // A missing widget is recorded as a failure, but QVERIFY returns from this helper alone: the
    // calling test carries on with its next line.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

QTEST_MAIN(TgGroupAdminPageTest)
#include "tst_tg_group_admin_page.moc"
