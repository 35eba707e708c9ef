// The support issues page against the fake server: the issue search and create bodies, the tab counts, the description's limit and blank refusal, failure toasts with the server's
// details, the reply box and the card times.
#include "auth_test_support.h"

#include "features/features.h"
#include "features/help/presentation/customer_issue_page.h"

#include "core/data/repositories/customer_issue_repository.h"
#include "core/router/page_registry.h"
#include "core/services/notification_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::help;
using porlu::api::Json;

namespace {

constexpr qint64 kHelpBuyerId = 7;

// extra is a raw piece of JSON that must start with its own comma, and nothing is escaped. With
// ",\"reply\":\"\"" the object ends in an empty reply, while the default leaves the reply field
// out altogether.
QByteArray issueJson(const char *id, const char *status, const char *extra = "")
{
    return QByteArray("{\"id\":\"") + id + "\",\"issueType\":\"ORDER_ISSUE\",\"content\":\"Text " + id
           + "\",\"status\":\"" + status + "\"" + extra + "}";
}

// totalElements always equals the number of issues given, so the reply describes a complete result
// with nothing left to fetch. An empty list gives an empty content array and a total of 0.
QByteArray issuePageJson(const QList<QByteArray> &issues)
{
    return "{\"content\":[" + issues.join(',') + "],\"totalElements\":" + QByteArray::number(issues.size()) + "}";
}

// Gives an empty string when there is no toast yet, so it can be polled with QTRY_VERIFY until one
// appears.
QString helpPagesToastText(const QWidget *context)
{
    AppToastWidget *toast = context ? AppToast::current(context) : nullptr;
    return toast ? toast->message() : QString();
}

void helpPagesClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class HelpPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<QWidget> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    // Filters by method on top of the path. The create test counts on the path being matched in
    // full, as a search sent to /customer-issues/search must not count as a request to
    // /customer-issues.
    QList<porlu::test::RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> kept;
        for (const auto &request : porlu::test::requestsTo(m_server, path))
            if (request.method == method)
                kept.append(request);
        return kept;
    }

    // The page sends its search on opening, so a test has to register the reply before it calls
    // this. m_page owns the page, and the returned pointer is null when the window was not
    // exposed.
    CustomerIssuePage *openIssues()
    {
        auto *page = new CustomerIssuePage(CustomerIssueServices{
            .router = nullptr, .issues = CustomerIssueRepository::create(locator().get<porlu::api::DefaultApi>())});
        m_page.reset(page);
        page->resize(900, 900);
        page->show();
        return QTest::qWaitForWindowExposed(page) ? page : nullptr;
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
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(kHelpBuyerId));
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(porlu::test::runTask(locator().get<UserPreferences>().setUserId(kHelpBuyerId)).ok());
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        // The helper keeps its recent messages in static state, which would otherwise carry over
        // from one test into the next.
        ErrorDisplayHelper::clearRecentMessages();
        m_server.clearRequests();
    }

    void cleanup()
    {
        m_page.reset();
        // Replies still held back are let go before the list of replies is emptied and the harness
        // is torn down.
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        // The zone is static too, so the fixed offset set by cardTimesFollowTheirZone() would
        // reach later tests without this reset.
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_auth.tearDown(100);
    }

    void issuesAreSearchedOnceAndCountedPerTab()
    {
        // A and C are pending, B is replied, and D has a status that belongs to no tab. The tabs
        // therefore add up to 2 + 1 + 0 = 3 of the four issues.
        m_server.onJson("POST", "/customer-issues/search",
                        issuePageJson({issueJson("A", "PENDING"), issueJson("B", "REPLIED", ",\"reply\":\"\""),
                                       issueJson("C", "PENDING"), issueJson("D", "unknown_default_open_api")}));
        CustomerIssuePage *page = openIssues();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        const auto searches = sent("POST", "/customer-issues/search");
        QCOMPARE(searches.size(), 1);
        const Json search = porlu::api::parseJson(searches.first().body);
        // Pages are numbered from 1 here. The default of 0 makes a missing field fail the check as
        // well, and the body is printed on failure.
        QVERIFY2(search.value("page", 0) == 1 && search.value("size", 0) == 50, search.dump().c_str());
        QCOMPARE(page->tabBar()->tabText(0), u"Pending (2)"_qs);
        QCOMPARE(page->tabBar()->tabText(1), u"Replied (1)"_qs);
        QCOMPARE(page->tabBar()->tabText(2), u"Closed (0)"_qs);
        page->tabBar()->setCurrentIndex(1);
        QCOMPARE(page->filteredIssues().size(), 1);
        // An empty reply still shows its box.
        QVERIFY(page->findChild<QWidget *>(u"customerIssueReplyBox"_qs));
        // The counts come from the whole list and not from the filtered one, and changing the tab
        // filters what is already loaded, so the number of searches stays at one.
        QCOMPARE(page->tabBar()->tabText(0), u"Pending (2)"_qs);
        QCOMPARE(sent("POST", "/customer-issues/search").size(), 1);
    }

    // With the zone set to UTC+8, 08:16:05Z becomes 16:16:05. A time without a zone is shown as
    // written, with no shift.
    void cardTimesFollowTheirZone_data()
    {
        QTest::addColumn<QByteArray>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utc") << QByteArray("2026-01-28T08:16:05Z") << u"2026-01-28 16:16:05"_qs;
        QTest::newRow("zone-less") << QByteArray("2026-01-28T08:16:05") << u"2026-01-28 08:16:05"_qs;
    }
    void cardTimesFollowTheirZone()
    {
        QFETCH(QByteArray, createdAt);
        QFETCH(QString, shown);
        // 8 * 3600 is the offset in seconds. A fixed one keeps the expected texts the same on
        // machines in any time zone.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        const auto parsed = porlu::api::WireDateTime::parse(QString::fromLatin1(createdAt));
        QVERIFY(parsed);
        QCOMPARE(CustomerIssuePage::formatCreatedAt(parsed), shown);
    }

    void aNewIssueIsSentTrimmedAndListed()
    {
        m_server.onJson("POST", "/customer-issues/search", issuePageJson({}));
        m_server.onJson("POST", "/customer-issues", issueJson("N", "PENDING"));
        CustomerIssuePage *page = openIssues();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        helpPagesClick(page->findChild<QPushButton *>(u"customerIssuePrimaryCreateButton"_qs));
        QTRY_VERIFY(page->createDialog());
        CreateIssueDialog *dialog = page->createDialog();
        // A blank description is refused before anything is sent.
        dialog->description()->setPlainText(u"   \n  "_qs);
        helpPagesClick(dialog->findChild<QPushButton *>(u"createIssueSubmitButton"_qs));
        // The dialog stays open with its message. That nothing was sent shows further down, where
        // the first and only recorded create request must carry the real text.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->errorLabel()->text(), porlu::l10n::catalogue().customerIssueDescriptionRequired());
        // Typing and pasting stop at 600 characters.
        dialog->description()->setPlainText(QString(599, u'x'));
        // setPlainText() leaves the cursor at the start, so it is moved to the end before typing.
        // From 599 characters the "y" makes 600 and the "z" is dropped.
        dialog->description()->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog->description(), u"yz"_qs);
        QCOMPARE(dialog->description()->toPlainText().size(), 600);
        QGuiApplication::clipboard()->setText(QString(700, u'p'));
        // Emptied first, so that the paste alone has to be cut, from 700 characters to 600.
        dialog->description()->clear();
        dialog->description()->paste();
        QCOMPARE(dialog->description()->toPlainText().size(), 600);
        dialog->typeBox()->setCurrentIndex(CreateIssueDialog::typeValues().indexOf(u"ACCOUNT_SECURITY_SCAM"_qs));
        dialog->description()->setPlainText(u"  first line\nsecond line \n"_qs);
        // Exchanged before the click, so that a search following the create at once already finds
        // the new issue.
        m_server.onJson("POST", "/customer-issues/search", issuePageJson({issueJson("N", "PENDING")}));
        helpPagesClick(dialog->findChild<QPushButton *>(u"createIssueSubmitButton"_qs));
        QTRY_COMPARE(sent("POST", "/customer-issues").size(), 1);
        const Json body = porlu::api::parseJson(sent("POST", "/customer-issues").first().body);
        // The whole object is compared, so an extra field fails too. The outer blanks and the last
        // line break are gone while the break between the lines stays. The expected type is not
        // the one picked: choosing ACCOUNT_SECURITY_SCAM must send SELLER_BUYER_COMMUNICATION.
        QVERIFY2(body == (Json{{"issueType", "SELLER_BUYER_COMMUNICATION"}, {"content", "first line\nsecond line"}}),
                 body.dump().c_str());
        QTRY_VERIFY(page->findChild<QWidget *>(u"customerIssueCard_N"_qs));
        QCOMPARE(page->tabBar()->tabText(0), u"Pending (1)"_qs);
    }

    void failuresShowTheServersDetails()
    {
        m_server.onJson("POST", "/customer-issues/search",
                        "{\"code\":\"ERR\",\"message\":\"Bad\",\"details\":\"Search is down\"}", 500);
        CustomerIssuePage *page = openIssues();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        // The toast has to carry the details text, not just the shorter message "Bad" next to it.
        // Loading must also end after a failure, which the wait before this line checks.
        QTRY_VERIFY(helpPagesToastText(page).contains(u"Search is down"_qs));
        QVERIFY(page->issues().isEmpty());
    }
};

QTEST_MAIN(HelpPagesTest)
#include "tst_help_pages.moc"
