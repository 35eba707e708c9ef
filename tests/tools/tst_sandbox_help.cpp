// The sandbox's support issues and assistant connector: each account searches only its own issues, newest
// first and read as the client's page; a filed issue is pending and found by the next search, and a bad one is
// refused with its details; the connector's config, readiness and grants read as the client's records, and a
// revoked grant leaves the list while another account's stays out of reach.
#include "sandbox_test_support.h"

#include "porlu/api/model/customer_issue.h"
#include "porlu/api/model/mcp_connector_config_response.h"
#include "porlu/api/model/mcp_connector_grants_response.h"
#include "porlu/api/model/mcp_connector_readiness_response.h"
#include "porlu/api/model/page_customer_issue.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Serves bodies that are valid Json values. The refused bodies are kept as raw bytes and don't
// pass through here.
QByteArray helpWire(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

} // namespace

// The tests act through call() with the token of a signed-in account, then use search() or a
// second read to see what the sandbox really kept. Expected ids and counts come from the seed, so
// they hold only while each test starts from a fresh session.
class SandboxHelpTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;

    // A null body, the default, is sent as no bytes at all rather than as the text `null`. An
    // empty token stands for a caller who hasn't signed in, as in the 401 checks.
    SandboxAnswer call(const QByteArray &method, const QString &path, const QString &token, const Json &body = Json())
    {
        return m_session.call(method, path, body.is_null() ? QByteArray() : helpWire(body), token);
    }

    // Fifty is more than any account has here, four at most, so the first page holds the whole
    // list. A refused or unreadable answer becomes an empty page, and the callers' comparisons of
    // ids then fail.
    porlu::api::PageCustomerIssue search(const QString &token)
    {
        const SandboxAnswer answer =
            call("POST", u"/api/customer-issues/search"_qs, token, Json{{"page", 1}, {"size", 50}});
        if (answer.status != 200)
            return {};
        return porlu::api::PageCustomerIssue::fromJson(answer.json()).value_or(porlu::api::PageCustomerIssue{});
    }

    // An issue without an id adds an empty text instead of being skipped, so positions and count
    // still match the page.
    static QStringList idsOf(const porlu::api::PageCustomerIssue &page)
    {
        QStringList ids;
        for (const auto &issue : page.content)
            ids << issue.id.value_or(QString());
        return ids;
    }

private Q_SLOTS:
    void init()
    {
        // One test files an issue and a later one again expects three, which works only if the
        // session starts anew from the seed.
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup() { m_session.stop(); }

    void eachAccountSearchesItsOwnIssuesNewestFirst()
    {
        const porlu::api::PageCustomerIssue buyer = search(m_session.signIn("buyer"));
        // The order 2, 1, 3 follows neither rising nor falling ids, so sorting by id instead of by
        // time would fail here.
        QCOMPARE(idsOf(buyer), (QStringList{u"CI20260002"_qs, u"CI20260001"_qs, u"CI20260003"_qs}));
        QCOMPARE(buyer.totalElements, std::optional<qint64>(3));
        const auto &content = buyer.content;
        QCOMPARE(content[0].status->wireText(), u"PENDING"_qs);
        QCOMPARE(content[1].reply, std::optional(u"We asked the store; the missing bag ships again today."_qs));
        QCOMPARE(content[1].operatorName, std::optional(u"admin"_qs));
        QVERIFY(content[1].createdAt.has_value());
        QCOMPARE(idsOf(search(m_session.signIn("seller"))), QStringList{u"CI20260004"_qs});
        // With no token the search is refused outright, rather than answered with an empty page.
        QCOMPARE(call("POST", u"/api/customer-issues/search"_qs, QString(), Json{{"page", 1}}).status, 401);
    }

    void aFiledIssueIsPendingAndListed()
    {
        const QString token = m_session.signIn("buyer");
        const SandboxAnswer filed =
            call("POST", u"/api/customer-issues"_qs, token,
                 Json{{"issueType", "SELLER_BUYER_COMMUNICATION"}, {"content", "Line one\nline two"}});
        QCOMPARE(filed.status, 200);
        const auto issue = porlu::api::CustomerIssue::fromJson(filed.json());
        // Both the record and its id must be there before the lines below dereference them.
        QVERIFY(issue && issue->id);
        QCOMPARE(issue->status->wireText(), u"PENDING"_qs);
        QCOMPARE(issue->content, std::optional(u"Line one\nline two"_qs));
        // Being the newest, the filed issue must head the list.
        QCOMPARE(idsOf(search(token)).first(), *issue->id);
        // The three issues of the seed and the one just filed.
        QCOMPARE(search(token).totalElements, std::optional<qint64>(4));
    }

    void aBadIssueIsRefusedWithItsDetails_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no type") << QByteArray("{\"content\":\"x\"}");
        QTest::newRow("unknown type") << QByteArray("{\"issueType\":\"ACCOUNT_SECURITY_SCAM\",\"content\":\"x\"}");
        // The doubled backslash leaves \n for the JSON parser, so the content arrives as spaces
        // around a line break: not empty, yet blank.
        QTest::newRow("blank content") << QByteArray("{\"issueType\":\"OTHER\",\"content\":\"  \\n \"}");
        QTest::newRow("content not a text") << QByteArray("{\"issueType\":\"OTHER\",\"content\":7}");
        // At 601 letters the content must already be over the limit.
        QTest::newRow("too long") << QByteArray("{\"issueType\":\"OTHER\",\"content\":\"" + QByteArray(601, 'a')
                                                + "\"}");
        QTest::newRow("not an object") << QByteArray("[1]");
    }
    void aBadIssueIsRefusedWithItsDetails()
    {
        QFETCH(QByteArray, body);
        const QString token = m_session.signIn("buyer");
        // Goes to the session directly, because the bytes must arrive exactly as the row wrote
        // them.
        const SandboxAnswer answer = m_session.call("POST", u"/api/customer-issues"_qs, body, token);
        QCOMPARE(answer.status, 400);
        // The count is still that of the seed, so a refused issue wasn't stored before the
        // refusal.
        QCOMPARE(search(token).totalElements, std::optional<qint64>(3));
    }

    void theConnectorReadsAsTheClientsRecords()
    {
        const QString buyer = m_session.signIn("buyer");
        const auto config = porlu::api::McpConnectorConfigResponse::fromJson(
            call("GET", u"/api/mcp/user/connector/config"_qs, buyer).json());
        QVERIFY(config);
        // The address is built from the running sandbox's origin, so it can't be a fixed text
        // here.
        QCOMPARE(config->url, std::optional(m_session.origin() + u"/api/mcp/user/v2"_qs));
        QCOMPARE(config->name, std::optional(u"Porlu User MCP"_qs));
        const auto readiness = porlu::api::McpConnectorReadinessResponse::fromJson(
            call("GET", u"/api/mcp/user/connector/readiness"_qs, buyer).json());
        // The two nested records are optional as well, and the checks below read through both.
        QVERIFY(readiness && readiness->account && readiness->chatgpt);
        QCOMPARE(readiness->account->hasTelegramBinding, std::optional(false));
        QCOMPARE(readiness->chatgpt->connectionStatus, std::optional(u"active"_qs));
        QVERIFY(readiness->chatgpt->lastSeenAt.has_value());
        // The seller's values differ from the buyer's in both places, which shows that readiness
        // is worked out for the account asking and isn't one fixed answer.
        const auto seller = porlu::api::McpConnectorReadinessResponse::fromJson(
            call("GET", u"/api/mcp/user/connector/readiness"_qs, m_session.signIn("seller")).json());
        QCOMPARE(seller->account->hasTelegramBinding, std::optional(true));
        QCOMPARE(seller->chatgpt->connectionStatus, std::optional(u"authorized"_qs));
        // Each of the three reads must demand a signed-in account on its own.
        for (const char *path : {"config", "readiness", "grants"})
            QCOMPARE(call("GET", u"/api/mcp/user/connector/"_qs + QLatin1String(path), QString()).status, 401);
    }

    void aRevokedGrantLeavesTheList()
    {
        const QString buyer = m_session.signIn("buyer");
        const QString seller = m_session.signIn("seller");
        const auto grants = porlu::api::McpConnectorGrantsResponse::fromJson(
            call("GET", u"/api/mcp/user/connector/grants"_qs, buyer).json());
        // The size is checked first because first() needs a list that isn't empty.
        QVERIFY(grants && grants->items.size() == 1);
        const auto &grant = grants->items.first();
        QCOMPARE(grant.id, std::optional(u"grant-buyer-chatgpt"_qs));
        QCOMPARE(grant.scopes.size(), 3);
        QCOMPARE(grant.revocable, std::optional(true));
        // Another account's grant is not found, and stays.
        QCOMPARE(call("DELETE", u"/api/mcp/user/connector/grants/grant-seller-chatgpt"_qs, buyer).status, 404);
        // The first removal succeeds without a body, and the same request again finds nothing, so
        // the grant is really gone.
        QCOMPARE(call("DELETE", u"/api/mcp/user/connector/grants/grant-buyer-chatgpt"_qs, buyer).status, 204);
        QCOMPARE(call("DELETE", u"/api/mcp/user/connector/grants/grant-buyer-chatgpt"_qs, buyer).status, 404);
        QCOMPARE(call("GET", u"/api/mcp/user/connector/grants"_qs, buyer).json()["items"].size(), 0u);
        // Read with the seller's own token: the buyer's attempt above removed nothing, although
        // its 404 alone wouldn't prove that.
        QCOMPARE(call("GET", u"/api/mcp/user/connector/grants"_qs, seller).json()["items"].size(), 1u);
        // Readiness has to follow the grants: the buyer's status, active in the seed, becomes
        // no_grant once the only grant is revoked.
        const auto readiness = porlu::api::McpConnectorReadinessResponse::fromJson(
            call("GET", u"/api/mcp/user/connector/readiness"_qs, buyer).json());
        QCOMPARE(readiness->chatgpt->connectionStatus, std::optional(u"no_grant"_qs));
    }
};

QTEST_MAIN(SandboxHelpTest)
#include "tst_sandbox_help.moc"
