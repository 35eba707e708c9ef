// The assistant connector guide against the fake server (the sign-in flag over the three requests' outcomes,
// the fallbacks, the product-import row, the listed grants and their revocation, copying) and the tool
// catalogue's display names and copied text.
#include "auth_test_support.h"
#include "test_paths.h"

#include "features/features.h"
#include "features/help/presentation/chatgpt_mcp_guide_page.h"
#include "features/help/presentation/mcp_tools_catalog_page.h"

#include "core/router/page_registry.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/mcp_user_connector_api.h"
#include "porlu/config/app_settings.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::help;

namespace {

constexpr qint64 kMcpBuyerId = 7;
// One refresh of the page asks for all three. The tests count the grants request to tell how many
// refreshes there have been.
constexpr const char *kConfigPath = "/mcp/user/connector/config";
constexpr const char *kReadinessPath = "/mcp/user/connector/readiness";
constexpr const char *kGrantsPath = "/mcp/user/connector/grants";

// "ok" answers with `json`, "none" drops the connection unanswered, a number answers with that status.
porlu::test::CannedReply mcpReply(const QString &outcome, const QByteArray &json)
{
    porlu::test::CannedReply reply;
    if (outcome == u"none") {
        reply.closeAbruptly = true;
    } else if (outcome == u"ok") {
        reply.body = json;
    } else {
        // toInt() gives 0 for text that is not a number, so a misspelt outcome in a data row would
        // end up here as status 0.
        reply.status = outcome.toInt();
        reply.body = "{\"code\":\"ERR\",\"message\":\"refused\"}";
    }
    return reply;
}

QString mcpToast(const QWidget *context)
{
    AppToastWidget *toast = context ? AppToast::current(context) : nullptr;
    return toast ? toast->message() : QString();
}

// A missing label gives a marker text and not an empty string, so a comparison tells a label that
// is absent from one that is blank. page may also be a part of the page, such as one grant's item,
// which limits the search to that item.
QString mcpPagesLabelText(const QWidget *page, const QString &name)
{
    auto *label = page->findChild<QLabel *>(name);
    return label ? label->text() : u"<none>"_qs;
}

// extra follows the same pattern as the fixed fields and must begin with a comma. A grant built
// without an active entry has no flag at all, which the page treats differently from false.
QByteArray grantJson(const char *id, const char *extra)
{
    return QByteArray("{\"id\":\"") + id + "\",\"clientName\":\"Client " + id + "\"" + extra + "}";
}

// Holds the three scopes that the product-import row needs. It is a QByteArray because two plain
// string pointers cannot be joined with +. The joined temporary lives until the end of the full
// expression, long enough for grantJson() to copy it.
const QByteArray kAllScopes = ",\"scopes\":[\"porlu:products:read\",\"porlu:products:write\",\"offline_access\"]";

} // namespace

class McpPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<ChatGptMcpGuidePage> m_page;

    // Looks the catalogue up at each call, so expected texts are read from it at the time of the
    // check.
    const porlu::l10n::AppLocalizations &l() const { return porlu::l10n::catalogue(); }

    int sentCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : porlu::test::requestsTo(m_server, path))
            count += request.method == method ? 1 : 0;
        return count;
    }

    // The page sends its requests on opening, so the replies have to be registered first. The
    // connector API belongs to the service locator, and the page only gets its address.
    ChatGptMcpGuidePage *openGuide()
    {
        m_page = std::make_unique<ChatGptMcpGuidePage>(ChatGptMcpGuideServices{
            .router = nullptr, .connector = &ServiceLocator::instance().get<porlu::api::McpUserConnectorApi>()});
        m_page->resize(900, 1800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Gives an empty config, a bound Telegram account and the given grants. items is the inside of
    // a JSON array: callers put the commas between grants themselves, and an empty value gives an
    // empty list. A test that needs another answer registers it again afterwards.
    void serveGrants(const QByteArray &items)
    {
        m_server.onJson("GET", kConfigPath, "{}");
        m_server.onJson("GET", kReadinessPath, "{\"account\":{\"hasTelegramBinding\":true}}");
        m_server.onJson("GET", kGrantsPath, "{\"items\":[" + items + "]}");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.onJson("GET", "/auth/me", "{\"id\":7,\"username\":\"buyer\",\"role\":\"USER\"}");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(kMcpBuyerId));
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(porlu::test::runTask(ServiceLocator::instance().get<UserPreferences>().setUserId(kMcpBuyerId)).ok());
        porlu::features::registerFeatures(ServiceLocator::instance(), PageRegistry::instance());
        // Starts the request counts at zero, so that the first load of the page is counted as
        // exactly one.
        m_server.clearRequests();
    }

    void cleanup()
    {
        m_page.reset();
        // theLatestRefreshWins() holds a reply back. If it fails before letting it go, this keeps
        // the reply from staying open into the next test.
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_auth.tearDown(100);
    }

    // In these rows an answered readiness request makes the status available, and a 401 or no
    // answer makes it unavailable. A 403 leaves the decision to the grants request: an answer or
    // another 403 counts as signed in, a 401 or no answer does not.
    void theSignInFlagFollowsTheRequests_data()
    {
        QTest::addColumn<QString>("readiness");
        QTest::addColumn<QString>("grants");
        QTest::addColumn<bool>("unavailable");
        QTest::newRow("no answer to any") << u"none"_qs << u"none"_qs << true;
        QTest::newRow("readiness 401") << u"401"_qs << u"ok"_qs << true;
        QTest::newRow("readiness 403, grants answered") << u"403"_qs << u"ok"_qs << false;
        QTest::newRow("readiness 403, grants 401") << u"403"_qs << u"401"_qs << true;
        QTest::newRow("readiness 403, grants 403") << u"403"_qs << u"403"_qs << false;
        QTest::newRow("readiness 403, grants unanswered") << u"403"_qs << u"none"_qs << true;
        QTest::newRow("readiness unanswered, grants 403") << u"none"_qs << u"403"_qs << true;
        QTest::newRow("readiness answered, grants 401") << u"ok"_qs << u"401"_qs << false;
        QTest::newRow("both answered") << u"ok"_qs << u"ok"_qs << false;
    }
    void theSignInFlagFollowsTheRequests()
    {
        QFETCH(QString, readiness);
        QFETCH(QString, grants);
        QFETCH(bool, unavailable);
        // The config request fails in every row, with a 500 or, when readiness gets no answer, in
        // the same way. This is why the fallback values below hold for the whole table.
        m_server.on("GET", kConfigPath, mcpReply(readiness == u"none" ? u"none"_qs : u"500"_qs, {}));
        m_server.on("GET", kReadinessPath, mcpReply(readiness, "{\"account\":{\"hasTelegramBinding\":false}}"));
        m_server.on("GET", kGrantsPath, mcpReply(grants, "{\"items\":[]}"));
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->pageData().accountStatusUnavailable, unavailable);
        // The sign-in row must be there exactly when the flag is set, so the data and the widgets
        // are checked against each other.
        QCOMPARE(page->findChild<QWidget *>(u"mcpAccountRow"_qs) != nullptr, unavailable);
        // Asks for at least one request and not exactly one, so a request sent again after a
        // dropped connection does not fail the row.
        QCOMPARE(sentCount("GET", kGrantsPath) >= 1, true);
        // A failed config leaves the fallbacks; no answer at all shows every row in its unreadable form.
        QCOMPARE(mcpPagesLabelText(page, u"mcpCopyFieldUrlValue"_qs), m_server.baseUrl() + u"/api/mcp/user/v2"_qs);
        QCOMPARE(mcpPagesLabelText(page, u"mcpCopyFieldNameValue"_qs), u"Porlu User MCP"_qs);
        QCOMPARE(mcpPagesLabelText(page, u"mcpCopyFieldDescriptionValue"_qs),
                 u"Let ChatGPT use your Porlu account for shopping and seller MCP tools."_qs);
        QCOMPARE(mcpPagesLabelText(page, u"mcpTelegramRowTitle"_qs),
                 readiness == u"ok" ? l().mcpTelegramNotBound() : l().mcpTelegramStatusUnavailable());
        QCOMPARE(mcpPagesLabelText(page, u"mcpChatGptRowBadge"_qs), l().mcpBadgePending());
        QCOMPARE(mcpPagesLabelText(page, u"mcpProductImportRowBadge"_qs), l().mcpProductImportScopeNoGrantBadge());
        QVERIFY(!page->findChild<QWidget *>(u"mcpGrantList"_qs));
        // The bind button shows only for an account without Telegram.
        QCOMPARE(page->findChild<QPushButton *>(u"mcpTelegramRowAction"_qs) != nullptr, readiness == u"ok");
    }

    // Each row takes away one more source: the config wins over the readiness record's connector,
    // that wins over the built-in values, and those are left when both objects are empty.
    void theConnectorValuesFallBackInOrder_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("connector");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("config first") << QByteArray("{\"url\":\"https://c/u\",\"name\":\"C\"}")
                                      << QByteArray("{\"url\":\"https://r/u\",\"name\":\"R\"}") << u"https://c/u"_qs
                                      << u"C"_qs;
        QTest::newRow("readiness next") << QByteArray("{}") << QByteArray("{\"url\":\"https://r/u\",\"name\":\"R\"}")
                                        << u"https://r/u"_qs << u"R"_qs;
        QTest::newRow("fallbacks last") << QByteArray("{}") << QByteArray("{}") << QString() << u"Porlu User MCP"_qs;
    }
    void theConnectorValuesFallBackInOrder()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, connector);
        QFETCH(QString, url);
        QFETCH(QString, name);
        // An empty url column stands for the built-in fallback, which is made of the server's base
        // URL and a fixed path.
        if (url.isEmpty())
            url = m_server.baseUrl() + u"/api/mcp/user/v2"_qs;
        m_server.onJson("GET", kConfigPath, config);
        m_server.onJson("GET", kReadinessPath, "{\"connector\":" + connector + "}");
        m_server.onJson("GET", kGrantsPath, "{\"items\":[]}");
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->pageData().config.url, url);
        QCOMPARE(page->pageData().config.name, name);
        QCOMPARE(mcpPagesLabelText(page, u"mcpCopyFieldUrlValue"_qs), url);
        // The readiness record is there, without account: Telegram unreadable, but no sign-in row.
        QVERIFY(!page->findChild<QWidget *>(u"mcpAccountRow"_qs));
        QCOMPARE(mcpPagesLabelText(page, u"mcpTelegramRowBadge"_qs), l().mcpBadgePending());
    }

    // With the zone at UTC+8 the last activity of 08:16:05Z reads 16:16, without the seconds.
    void theChatGptRowFollowsItsStatus_data()
    {
        QTest::addColumn<QByteArray>("chatgpt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        const auto &t = porlu::l10n::catalogue();
        QTest::newRow("active, seen") << QByteArray(
            "{\"connectionStatus\":\"active\",\"lastSeenAt\":\"2026-01-28T08:16:05Z\"}")
                                      << t.mcpChatGptConnected() << t.mcpRecentActivity(u"2026-01-28 16:16"_qs);
        QTest::newRow("authorized, unseen") << QByteArray("{\"connectionStatus\":\"authorized\"}")
                                            << t.mcpChatGptAuthorized() << t.mcpChatGptAuthorizedNoToolCall();
        QTest::newRow("no grant") << QByteArray("{\"connectionStatus\":\"no_grant\"}") << t.mcpChatGptGrantStatus()
                                  << t.mcpNoGrantDetectedDetail();
        // The status is matched by exact case: "ACTIVE" is not "active" and falls to the unknown
        // text. Its title is the same as for no grant, so only the detail tells the two apart.
        QTest::newRow("other") << QByteArray("{\"connectionStatus\":\"ACTIVE\"}") << t.mcpChatGptGrantStatus()
                               << t.mcpGrantStatusUnknownDetail();
    }
    void theChatGptRowFollowsItsStatus()
    {
        QFETCH(QByteArray, chatgpt);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        // Set before the page opens, because the time is formatted when the row is filled from the
        // answer.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        m_server.onJson("GET", kConfigPath, "{}");
        m_server.onJson("GET", kReadinessPath, "{\"chatgpt\":" + chatgpt + "}");
        m_server.onJson("GET", kGrantsPath, "{\"items\":[]}");
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(mcpPagesLabelText(page, u"mcpChatGptRowTitle"_qs), title);
        QCOMPARE(mcpPagesLabelText(page, u"mcpChatGptRowDetail"_qs), detail);
    }

    void theProductImportRowReadsTheActiveGrants_data()
    {
        QTest::addColumn<QByteArray>("grants");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("detail");
        const auto &t = porlu::l10n::catalogue();
        QTest::newRow("none") << QByteArray() << t.mcpProductImportScopeNoGrantBadge()
                              << t.mcpProductImportScopeNoGrantDetail();
        // This grant has all the needed scopes but is marked inactive, so it must count for
        // nothing and give the same texts as no grant.
        QTest::newRow("only inactive") << grantJson("a", ",\"active\":false" + kAllScopes)
                                       << t.mcpProductImportScopeNoGrantBadge()
                                       << t.mcpProductImportScopeNoGrantDetail();
        // Two of the three scopes are there, and the detail has to name the one that is missing.
        QTest::newRow("missing write") << grantJson(
            "a", ",\"active\":true,\"scopes\":[\"porlu:products:read\",\"offline_access\"]")
                                       << t.mcpProductImportScopeMissingBadge()
                                       << u"Missing porlu:products:write. Reauthorize before listing."_qs;
        // Neither grant is enough alone: the first brings the read scope, the second the write
        // scope and offline_access. Together they make the row ready, which also shows that a
        // grant without an active flag is counted here.
        QTest::newRow("union of active, absent counts")
            << grantJson("a", ",\"active\":true,\"scopes\":[\"porlu:products:read\"]") + ","
                   + grantJson("b", ",\"scopes\":[\"porlu:products:write\",\"offline_access\"]")
            << t.mcpProductImportScopeReadyBadge() << t.mcpProductImportScopeReadyDetail();
    }
    void theProductImportRowReadsTheActiveGrants()
    {
        QFETCH(QByteArray, grants);
        QFETCH(QString, badge);
        QFETCH(QString, detail);
        serveGrants(grants);
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(mcpPagesLabelText(page, u"mcpProductImportRowBadge"_qs), badge);
        QCOMPARE(mcpPagesLabelText(page, u"mcpProductImportRowDetail"_qs), detail);
        QCOMPARE(mcpPagesLabelText(page, u"mcpTelegramRowTitle"_qs), l().mcpTelegramBound());
    }

    void theListShowsActiveGrantsWithTheirRevokeButtons()
    {
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        // Five grants, each for one case: a is revocable and was used, b is not revocable and has
        // only a creation time, c is inactive, the fourth has no id, a blank name and no times,
        // and d lacks the active flag.
        serveGrants(grantJson("a", ",\"active\":true,\"revocable\":true,\"lastUsedAt\":\"2026-01-28T08:16:05Z\","
                                   "\"scopes\":[\"porlu:products:read\",\"offline_access\",\"profile\"]")
                    + ","
                    + grantJson("b", ",\"active\":true,\"revocable\":false,\"createdAt\":\"2026-01-27T00:00:00Z\"")
                    + "," + grantJson("c", ",\"active\":false,\"revocable\":true")
                    + ",{\"clientName\":\"  \",\"active\":true,\"revocable\":true}" + ","
                    + grantJson("d", ",\"revocable\":true"));
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        auto *list = page->findChild<QWidget *>(u"mcpGrantList"_qs);
        QVERIFY(list);
        // Only the grants marked active; the one without a flag counts for the row but is not listed.
        QVERIFY(list->findChild<QWidget *>(u"mcpGrantItem_a"_qs));
        QVERIFY(list->findChild<QWidget *>(u"mcpGrantItem_b"_qs));
        QVERIFY(!list->findChild<QWidget *>(u"mcpGrantItem_c"_qs));
        QVERIFY(!list->findChild<QWidget *>(u"mcpGrantItem_d"_qs));
        // A grant without an id is named by its position among the listed ones. The inactive c is
        // left out before counting, so a is 0, b is 1 and this one is 2, although it is fourth in
        // the reply.
        QVERIFY(list->findChild<QWidget *>(u"mcpGrantItem_2"_qs));
        // Revocable with an id only.
        QVERIFY(list->findChild<QToolButton *>(u"mcpRevokeGrant_a"_qs));
        QVERIFY(!list->findChild<QToolButton *>(u"mcpRevokeGrant_b"_qs));
        // The single button is the one for a. The grant without an id is marked revocable too, but
        // there is nothing to put in the request path, so it gets none.
        QCOMPARE(list->findChildren<QToolButton *>(QRegularExpression(u"^mcpRevokeGrant_"_qs)).size(), 1);
        auto *itemA = list->findChild<QWidget *>(u"mcpGrantItem_a"_qs);
        QCOMPARE(mcpPagesLabelText(itemA, u"mcpGrantTime"_qs), l().mcpGrantLastUsed(u"2026-01-28 16:16"_qs));
        QCOMPARE(mcpPagesLabelText(itemA, u"mcpGrantScopeSummary"_qs),
                 l().mcpGrantProductImportMissing(u"porlu:products:write"_qs));
        // Of the three scopes of a, the read scope and offline_access are among those product
        // import needs, and "profile" is the one plain chip.
        QCOMPARE(itemA->findChildren<QLabel *>(u"mcpScopeChipRequired"_qs).size(), 2);
        QCOMPARE(itemA->findChildren<QLabel *>(u"mcpScopeChip"_qs).size(), 1);
        auto *itemB = list->findChild<QWidget *>(u"mcpGrantItem_b"_qs);
        // Midnight UTC is 08:00 on the same day at UTC+8. Without a last use, the creation time is
        // shown in its place.
        QCOMPARE(mcpPagesLabelText(itemB, u"mcpGrantTime"_qs), l().mcpGrantCreatedAt(u"2026-01-27 08:00"_qs));
        auto *blank = list->findChild<QWidget *>(u"mcpGrantItem_2"_qs);
        // A name of blanks only counts as missing and is replaced by a default. With neither time
        // given, the line falls back to a text without a date.
        QCOMPARE(mcpPagesLabelText(blank, u"mcpGrantClientName"_qs), u"ChatGPT"_qs);
        QCOMPARE(mcpPagesLabelText(blank, u"mcpGrantTime"_qs), l().mcpGrantCreated());
        // The sections built by the answer are laid out on a later pass.
        QTRY_VERIFY(itemA->height() >= itemA->minimumSizeHint().height() && itemA->height() > 0);
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(page->grab().save(porlu::test::outputPath(u"renders/chatgpt_mcp_guide.png"_qs)));
    }

    void revokingRefreshesOrLeavesTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("revoked") << 200;
        QTest::newRow("refused") << 500;
    }
    // Both rows start with one load and one click. They part on the server's answer: success must
    // load the grants again, a refusal must leave the list as it was.
    void revokingRefreshesOrLeavesTheList()
    {
        QFETCH(int, status);
        serveGrants(grantJson("a", ",\"active\":true,\"revocable\":true"));
        m_server.onJson("DELETE", "/mcp/user/connector/grants/a", "{}", status);
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(sentCount("GET", kGrantsPath), 1);
        // Changed before the click, because the page asks for the grants again as soon as the
        // revocation succeeds.
        if (status == 200)
            m_server.onJson("GET", kGrantsPath, "{\"items\":[]}");
        auto *revoke = page->findChild<QToolButton *>(u"mcpRevokeGrant_a"_qs);
        QVERIFY(revoke);
        QTest::mouseClick(revoke, Qt::LeftButton);
        QTRY_COMPARE(sentCount("DELETE", "/mcp/user/connector/grants/a"), 1);
        if (status == 200) {
            QTRY_COMPARE(mcpToast(page), l().mcpGrantRevoked());
            QTRY_COMPARE(sentCount("GET", kGrantsPath), 2);
            QTRY_VERIFY(!page->isLoading());
            QVERIFY(!page->findChild<QWidget *>(u"mcpGrantList"_qs));
        } else {
            QTRY_COMPARE(mcpToast(page), l().mcpGrantRevokeFailed());
            // Read once the failure toast is up, so the answer has been handled by then. The count
            // staying at one shows that no reload was started.
            QCOMPARE(sentCount("GET", kGrantsPath), 1);
            QVERIFY(page->findChild<QWidget *>(u"mcpGrantItem_a"_qs));
        }
    }

    // Two refreshes overlap, and the older one is answered last. Its grants must not replace those
    // of the newer one.
    void theLatestRefreshWins()
    {
        serveGrants(grantJson("old", ",\"active\":true"));
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        porlu::test::CannedReply held;
        held.body = "{\"items\":[" + grantJson("held", ",\"active\":true") + "]}";
        held.held = true;
        m_server.on("GET", kGrantsPath, held);
        page->findChild<QPushButton *>(u"mcpRefreshStatusButton"_qs)->click();
        // Waits until the server really holds the request. Only then does the next reply
        // registered for this path go to the later refresh and not to this one.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<QWidget *>(u"mcpStatusProgress"_qs));
        // The earlier list stays on show while a refresh runs, with the progress widget beside it.
        QVERIFY(page->findChild<QWidget *>(u"mcpGrantItem_old"_qs));
        m_server.onJson("GET", kGrantsPath, "{\"items\":[" + grantJson("new", ",\"active\":true") + "]}");
        page->findChild<QPushButton *>(u"mcpHeaderRecheckButton"_qs)->click();
        // The newer answer must show while the older one is still held, so the page does not wait
        // for requests it no longer needs.
        QTRY_VERIFY(page->findChild<QWidget *>(u"mcpGrantItem_new"_qs));
        m_server.releaseHeldReplies();
        // Three requests in all: the opening, the held refresh and the recheck.
        QTRY_COMPARE(sentCount("GET", kGrantsPath), 3);
        QTRY_COMPARE(m_server.heldReplies(), 0);
        // Gives the late answer a chance to be delivered before its absence is checked. Without
        // this the next check could pass simply because it came too early.
        QCoreApplication::processEvents();
        QVERIFY(!page->findChild<QWidget *>(u"mcpGrantItem_held"_qs));
        QVERIFY(!page->isLoading());
    }

    void copyingPutsTheValuesOnTheClipboard()
    {
        // With all three requests failing, the copied values have to come from the fallbacks,
        // which shows that copying works without any answer.
        m_server.onJson("GET", kConfigPath, "{}", 500);
        m_server.onJson("GET", kReadinessPath, "{}", 500);
        m_server.onJson("GET", kGrantsPath, "{}", 500);
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        const QString url = m_server.baseUrl() + u"/api/mcp/user/v2"_qs;
        page->findChild<QPushButton *>(u"mcpCopyAllButton"_qs)->click();
        // Copying everything puts one labelled line per value, while the buttons beside the fields
        // below copy the bare value without its label.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"Connector URL: "_qs + url
                     + u"\nName: Porlu User MCP\nDescription: Let ChatGPT use your Porlu account for shopping and "
                       "seller MCP tools."_qs);
        QCOMPARE(mcpToast(page), l().mcpCopiedAll());
        auto *copyName = page->findChild<QToolButton *>(u"mcpCopyFieldNameCopy"_qs);
        QCOMPARE(copyName->toolTip(), u"Copy Name"_qs);
        copyName->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Porlu User MCP"_qs);
        QCOMPARE(mcpToast(page), u"Copied Name"_qs);
        page->findChild<QToolButton *>(u"mcpCopyFieldUrlCopy"_qs)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
    }

    // A narrow window reads the guide top to bottom: nothing on it is wider than the window, the grant's scope
    // chips included.
    void theGuideFitsANarrowWindow_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("zh-TW") << u"zh_TW"_qs;
    }
    void theGuideFitsANarrowWindow()
    {
        QFETCH(QString, locale);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // Puts English back however the function is left, a failed check included. cleanup() in
        // this class does not reset the locale, so the next tests would otherwise run in Chinese.
        const auto english = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        serveGrants(grantJson("a", ",\"active\":true,\"revocable\":true,\"lastUsedAt\":\"2026-01-28T08:16:05Z\","
                                   "\"scopes\":[\"porlu:products:read\",\"porlu:products:write\",\"offline_access\"]"));
        // Unbound, so the Telegram row carries its action button.
        m_server.onJson("GET", kReadinessPath, "{\"account\":{\"hasTelegramBinding\":false}}");
        ChatGptMcpGuidePage *page = openGuide();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        // Narrowed after loading, so the finished sections have to shrink from 900 and are not
        // merely built for the small width.
        page->resize(480, 900);
        QScrollArea *scroll = page->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // The new size reaches the scroll area through its layout, so the measuring below has to
        // wait for the viewport to follow.
        QTRY_VERIFY(scroll->viewport()->width() < 480);
        QString widest;
        // Takes the right edge of each visible widget in the coordinates of the scrolled content
        // and compares it with the viewport's width. The variable keeps the name and class of the
        // last widget found too wide, so the failure message says where to look.
        for (const QWidget *child : scroll->widget()->findChildren<QWidget *>()) {
            if (child->isVisible()
                && child->mapTo(scroll->widget(), QPoint(child->width(), 0)).x() > scroll->viewport()->width())
                widest = child->objectName() + u' ' + QString::fromLatin1(child->metaObject()->className());
        }
        QVERIFY2(widest.isEmpty(), qPrintable(widest));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }

    void toolNamesBreakBetweenWords_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("capabilities") << u"getMyMcpCapabilities"_qs
                                      << QStringList{u"get"_qs, u"My"_qs, u"Mcp"_qs, u"Capabilities"_qs};
        QTest::newRow("cart") << u"addToCart"_qs << QStringList{u"add"_qs, u"To"_qs, u"Cart"_qs};
        QTest::newRow("order detail") << u"getMyOrderDetail"_qs
                                      << QStringList{u"get"_qs, u"My"_qs, u"Order"_qs, u"Detail"_qs};
        QTest::newRow("lower case only") << u"tools"_qs << QStringList{u"tools"_qs};
        // A break falls only where a capital follows a small letter. "getMCPList" is thus cut
        // once, after "get", and the run "MCPList" stays whole.
        QTest::newRow("capitals together") << u"getMCPList"_qs << QStringList{u"get"_qs, u"MCPList"_qs};
    }
    void toolNamesBreakBetweenWords()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, words);
        // U+200B is the zero-width space: it shows nothing but allows a line break, so long names
        // can wrap between words.
        QCOMPARE(McpToolsCatalogPage::displayName(tool), words.join(QChar(0x200B)));
    }

    void theCatalogueCopiesPlainText()
    {
        McpToolsCatalogPage page(McpToolsCatalogServices{});
        page.resize(900, 2600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.findChild<QPushButton *>(u"mcpToolsCopyAllButton"_qs)->click();
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text, McpToolsCatalogPage::buildToolListText());
        QCOMPARE(mcpToast(&page), l().mcpToolsCatalogCopied());
        QVERIFY(text.startsWith(l().mcpToolsCatalogTitle() + u'\n' + l().mcpToolsCatalogSubtitle() + u"\n\n"_qs));
        QVERIFY(text.endsWith(u"- "_qs + l().aiProductImportMcpGuardrailNotes()));
        // The break marks belong to the display only. Left in the copied text, they would be
        // invisible characters inside the tool names and a pasted name would no longer match.
        QVERIFY(!text.contains(QChar(0x200B)));
        const QList<McpToolGroup> groups =
            McpToolsCatalogPage::memberToolGroups() + McpToolsCatalogPage::sellerToolGroups();
        QCOMPARE(groups.size(), 13);
        QStringList blocks;
        // Rebuilds the expected text of each group as the title with a colon, the tools on one
        // line separated by commas, and an empty line. Member groups come before seller groups, in
        // the order they were joined above.
        for (const McpToolGroup &group : groups)
            blocks.append(group.title + u":\n"_qs + group.tools.join(u", "_qs) + u"\n\n"_qs);
        // Searching for the blocks as one joined string also checks their order and that nothing
        // stands between them. The last block ends in an empty line, and the extra line break adds
        // one more before the next heading.
        QVERIFY(text.contains(blocks.join(QString()) + u'\n' + l().aiProductImportMcpAccessTitle() + u'\n'));
        QVERIFY(text.contains(u"\n\n"_qs + l().aiProductImportMcpGuardrailsTitle() + u'\n'));
        // Each bullet starts a new line with a dash, so this counts the notes below the headings:
        // ten in all, the last being the one the text ends with.
        QCOMPARE(text.count(u"\n- "_qs), 10);
        QVERIFY(text.indexOf(l().mcpToolsCatalogCapabilitiesTitle() + u':')
                < text.indexOf(l().aiProductImportMcpToolGroupProductTitle() + u':'));
        // The chips show the broken name and tell the plain one.
        auto *chip = page.findChild<QLabel *>(u"mcpToolName_getMyMcpCapabilities"_qs);
        QVERIFY(chip);
        QCOMPARE(chip->text(), McpToolsCatalogPage::displayName(u"getMyMcpCapabilities"_qs));
        QCOMPARE(chip->toolTip(), u"getMyMcpCapabilities"_qs);
        // The chips are found by their name prefix, which is followed by the plain tool name, so
        // this fixes the number of tools shown on the page.
        QCOMPARE(page.findChildren<QLabel *>(QRegularExpression(u"^mcpToolName_"_qs)).size(), 60);
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(page.grab().save(porlu::test::outputPath(u"renders/mcp_tools_catalog.png"_qs)));
    }
};

QTEST_MAIN(McpPagesTest)
#include "tst_mcp_pages.moc"
