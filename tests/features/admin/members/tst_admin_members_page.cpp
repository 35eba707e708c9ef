// The member page with real widgets offscreen against the fake marketplace server: the search bodies per filter
// and sort state, the cards around the online window and midnight, the large-page notice and the action layout,
// status, delete, create and edit with their requests and toasts, the direct and code resets, the hand-over to
// the transactions tab, the page on its own route, and renders in both themes.
#include "admin_test_support.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/members/reset_password_dialog.h"
#include "features/admin/members/user_management_page.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/json.h"

#include "app_localizations.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::CannedReply;

namespace {

QByteArray memberJson(qint64 id, const QByteArray &username, const QByteArray &status = "ACTIVE",
                      const QByteArray &createdAt = "2026-01-02T08:00:00Z",
                      const QByteArray &updatedAt = "2026-01-02T08:00:00Z")
{
    return "{\"id\":" + QByteArray::number(id) + ",\"username\":\"" + username + "\",\"email\":\"" + username
           + "@example.com\",\"role\":\"USER\",\"status\":\"" + status + "\",\"createdAt\":\"" + createdAt
           + "\",\"updatedAt\":\"" + updatedAt + "\"}";
}

// A negative total stands for "as many as there are items". Passing a larger one, such as 25 with
// two rows, lets a test tell the server's total apart from the number of rows received.
QByteArray memberPage(const QList<QByteArray> &items, int total = -1)
{
    return "{\"content\":[" + items.join(',')
           + "],\"totalElements\":" + QByteArray::number(total < 0 ? items.size() : total) + "}";
}

// A body that is no object, a missing key and an explicit null all come out as "<null>", so checks
// through this helper accept either way of leaving a value out. An empty string stays empty and is
// therefore distinct from "<null>". Strings come back without quotes, other values as their JSON
// text: the number 7 becomes "7".
QString adminMembersPageJsonText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// Searches the whole tree below root by object name. The result is null while the widget has not
// been built yet, which is why callers often poll it with QTRY_VERIFY.
template<class Widget = QWidget>
Widget *adminMembersPageChild(QWidget *root, const QString &name)
{
    return root ? root->findChild<Widget *>(name) : nullptr;
}

// The widget must not be null, since its rect is read for the centre point. Callers look it up and
// check it first where it may appear late.
void adminMembersPageClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// No toast reads as an empty string, so the polling checks simply retry until one appears. The
// context decides whose toast is read: outcomes on the page are looked up with the page, refusals
// inside a form with the form.
QString adminMembersPageToastText(QWidget *context)
{
    core::AppToastWidget *toast = core::AppToast::current(context);
    return toast ? toast->message() : QString();
}

// Two minutes past midnight, so that the 300-second online window reaches back into the day
// before: 299 seconds earlier is 23:57:01 on 4 March. A member can thus be online today with an
// update stamped yesterday.
QDateTime memberClockNow()
{
    return QDateTime(QDate(2026, 3, 5), QTime(0, 2), Qt::LocalTime);
}

} // namespace

// Each test, and each row of a data-driven test, runs between init() and cleanup() with a
// restarted server, a new page state and standard answers. Most tests open() a page, wait for its
// first search, act through real widgets and then compare what the server recorded.
class AdminMembersPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Owned here and not by a parent widget. The tests that go through the shell or the route
    // leave it empty, so the helpers that search below m_page do not serve them.
    std::unique_ptr<UserManagementPage> m_page;
    // Shared with the page, so that a test can read the loading flag and the total, or change the
    // sort, from outside. It is made anew in init(), otherwise a sort or page number from one test
    // would shape the first search of the next.
    std::shared_ptr<AdminPageState> m_state;
    // Member ids passed to the hand-over callback, in the order of the calls.
    QList<qint64> m_handedOver;
    // Empty stands for no known signed-in administrator.
    std::optional<qint64> m_signedIn;

    // The last entry is a callback that reads m_signedIn when it is called, not when the page is
    // built, so the page sees the value current at that moment.
    UserManagementServices services()
    {
        return {m_h.locator().get<api::AdminMembersApi>(), m_h.locator().get<api::AuthApi>(),
                [this] { return m_signedIn; }};
    }
    // The default width lies above the 1200 pixels below which row actions fold into a menu, so
    // pressRowAction() finds single buttons. The size is set before show() so that the first
    // layout already has it. The returned pointer is borrowed: it ends with the next open() or
    // with cleanup().
    UserManagementPage *open(int width = 1280, bool withHandOver = true)
    {
        std::function<void(qint64)> handOver;
        if (withHandOver)
            handOver = [this](qint64 id) { m_handedOver.append(id); };
        m_page = std::make_unique<UserManagementPage>(services(), handOver, nullptr, m_state);
        m_page->resize(width, 800);
        m_page->show();
        return m_page.get();
    }
    // Matches the path alone. The query string is kept in a separate field, so a status change
    // carrying "newStatus" is still found under "/admin/members/7/status". The result covers what
    // arrived since init() cleared the record, oldest first.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // Tests note this count before an action and expect an exact number afterwards, which catches
    // a doubled reload as well as a missing one.
    int searches() const { return int(requestsTo("/admin/members/search").size()); }
    // With no search recorded the result is a null Json, which adminMembersPageJsonText() reads as
    // "<null>" for any key. Callers that use value() on it must have waited for a search first,
    // because value() throws on a null Json.
    Json lastSearch() const
    {
        const auto found = requestsTo("/admin/members/search");
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // Visibility is part of the match because a dialog that has been closed can still be a child
    // of the page. With QDialog as the type, any dialog class of that name is found.
    template<class Dialog>
    Dialog *shownDialog(const QString &name)
    {
        for (Dialog *dialog : m_page->findChildren<Dialog *>(name)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Sends key events rather than setting the text, so the field reacts as it does to a user's
    // typing.
    void typeKeyword(const QString &text)
    {
        auto *field = adminMembersPageChild<TextInputField>(m_page.get(), u"memberQueryKeyword"_qs);
        QVERIFY(field);
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }
    // The item is found by its data, the wire value such as "BANNED", not by the translated text
    // shown. A change by setCurrentIndex() does not make QComboBox emit activated(), which it
    // reserves for a choice by the user, so the signal is sent by hand.
    void chooseStatus(const QString &wire)
    {
        auto *combo = adminMembersPageChild<QueryComboField>(m_page.get(), u"memberQueryStatus"_qs);
        QVERIFY(combo);
        const int at = combo->comboBox()->findData(QVariant::fromValue(wire));
        QVERIFY(at >= 0);
        combo->comboBox()->setCurrentIndex(at);
        Q_EMIT combo->comboBox()->activated(at);
    }
    // True presses the search button, false the clear button.
    void pressQuery(bool search)
    {
        auto *bar = adminMembersPageChild<QueryFormBar>(m_page.get(), u"memberQueryBar"_qs);
        QVERIFY(bar);
        adminMembersPageClick(search ? bar->searchButton() : bar->clearButton());
    }
    // Key and id form the object name: "reset" and 7 give "member_reset_7". The wait covers the
    // time between the rows arriving and their buttons being built.
    void pressRowAction(const QString &key, qint64 id)
    {
        QToolButton *button = nullptr;
        QTRY_VERIFY((button = adminMembersPageChild<QToolButton>(m_page.get(), u"member_%1_%2"_qs.arg(key).arg(id))));
        adminMembersPageClick(button);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // The answers set here are the defaults. A test that needs another outcome registers its own
    // for the same path, before the request it is meant for goes out.
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<AdminPageState>();
        m_handedOver.clear();
        m_signedIn.reset();
        // Two rows with a total of 25: at ten rows a page that makes three pages, so a change to
        // page 2 is a valid one. The answer is the same whatever page or filter is asked for.
        // Member 3 is suspended, member 7 active.
        m_h.server.onJson("POST", "/admin/members/search",
                          memberPage({memberJson(7, "seller4"), memberJson(3, "buyer", "SUSPENDED")}, 25));
        m_h.server.onJson("POST", "/admin/members/7/status", memberJson(7, "seller4"));
        m_h.server.onJson("POST", "/admin/members/7/update", memberJson(7, "seller4"));
        m_h.server.onJson("POST", "/admin/members/create-user", "{}");
        m_h.server.onJson("POST", "/admin/members/7/reset-password", "{}");
        m_h.server.onJson("POST", "/auth/reset-password-with-code", "{}");
        m_h.server.onJson("POST", "/auth/forgot-password", "{}");
        // Comes last, so that the counts in the tests begin at zero whatever the set-up itself has
        // sent.
        m_h.server.clearRequests();
    }
    // Runs after a failed test too, so a dialog left open by a failed check does not stay up into
    // the next one.
    void cleanup()
    {
        // A dialog with a parent is still a window of its own and appears in this list. Only
        // dialogs are closed; the page itself is removed below.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        }
        // The page goes before the server stops, so it does not live on to see its server vanish.
        m_page.reset();
        m_h.stop();
        // Back to the light theme, since renders() may have left the dark one on.
        AdminHarness::useTheme(false);
    }

    void theSearchBodies_data()
    {
        // Names the action that theSearchBodies() carries out before it reads the last body.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("expected"); // key=value of the last body
        QTest::newRow("first load") << u"first"_qs << QStringList{u"page=1"_qs,         u"size=10"_qs,
                                                                  u"sortBy=id"_qs,      u"sortDirection=ASC"_qs,
                                                                  u"keyword=<null>"_qs, u"status=<null>"_qs};
        // The typed text travels as "keyword" alone; the separate fields for id, username and
        // email stay unset.
        QTest::newRow("search") << u"search"_qs
                                << QStringList{u"page=1"_qs,      u"keyword=sell"_qs,  u"status=BANNED"_qs,
                                               u"sortBy=id"_qs,   u"userId=<null>"_qs, u"username=<null>"_qs,
                                               u"email=<null>"_qs};
        QTest::newRow("page change leaves the filters out")
            << u"page"_qs << QStringList{u"page=2"_qs, u"keyword=<null>"_qs, u"status=<null>"_qs};
        QTest::newRow("clear") << u"clear"_qs
                               << QStringList{u"page=1"_qs, u"keyword=<null>"_qs, u"status=<null>"_qs,
                                              u"startDate=<null>"_qs};
        // The first load sorted by id ascending, so sorting the same column again must ask for
        // descending.
        QTest::newRow("header sort flips quietly")
            << u"sort"_qs << QStringList{u"sortBy=id"_qs, u"sortDirection=DESC"_qs, u"keyword=<null>"_qs};
        // Only the wire is checked here: for column 2 both sort keys are left out, instead of the
        // former id sort being sent on.
        QTest::newRow("another sort column asks no server sort")
            << u"other column"_qs << QStringList{u"sortBy=<null>"_qs, u"sortDirection=<null>"_qs};
    }
    // Runs one step and compares the body of the search it caused, key by key. The variable
    // "before" holds the number of searches expected so far, beginning with the one from opening
    // the page.
    void theSearchBodies()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, expected);
        UserManagementPage *page = open();
        QTRY_COMPARE(searches(), 1);
        QTRY_COMPARE(page->rows().size(), 2);
        int before = searches();
        // "page" and "clear" begin with a filtered search as well. Without filters set beforehand,
        // their expected "<null>" values would hold trivially and prove nothing.
        if (step == u"search" || step == u"page" || step == u"clear") {
            typeKeyword(u"sell"_qs);
            chooseStatus(u"BANNED"_qs);
            pressQuery(true);
            ++before;
            QTRY_COMPARE(searches(), before);
        }
        if (step == u"page") {
            page->onPageChanged(2);
            ++before;
            QTRY_COMPARE(searches(), before);
            // The form still shows them.
            QCOMPARE(page->queryForm().keyword, std::optional<QString>(u"sell"_qs));
        } else if (step == u"clear") {
            pressQuery(false);
            ++before;
            QTRY_COMPARE(searches(), before);
            // The form's values and the visible text field are checked separately, as either could
            // keep the old keyword alone.
            QVERIFY(!page->queryForm().keyword && !page->queryForm().status);
            QCOMPARE(adminMembersPageChild<TextInputField>(page, u"memberQueryKeyword"_qs)->lineEdit()->text(),
                     QString());
        } else if (step == u"sort") {
            QList<AdminDataTableColumn> columns = page->columns();
            // Calls the column's sort callback directly, without a click on the table header.
            columns[0].onSort(0, true);
            ++before;
            QTRY_COMPARE(searches(), before);
            // The quiet reload leaves the loading flag alone.
            QVERIFY(!m_state->isLoading());
        } else if (step == u"other column") {
            // The sort is set in the shared state and the reload started by hand; the two together
            // must cause exactly one search.
            m_state->updateSort(true, 2);
            page->launchRefresh();
            ++before;
            QTRY_COMPARE(searches(), before);
        }
        const Json body = lastSearch();
        for (const QString &pair : expected) {
            // "keyword=sell" splits into the key "keyword" and its value. The pair is rebuilt from
            // the body and compared whole, so a failure message shows the key along with the wrong
            // value.
            const QString key = pair.section(u'=', 0, 0);
            QCOMPARE(key + u"="_qs + adminMembersPageJsonText(body, key.toUtf8().constData()), pair);
        }
    }

    // An object with neither "content" nor "totalElements" counts as an empty list with a total of
    // 0. Content that is present but no list is treated differently, as a failed load.
    void aMissingPageIsEmpty()
    {
        m_h.server.onJson("POST", "/admin/members/search", "{}");
        UserManagementPage *page = open();
        QTRY_COMPARE(searches(), 1);
        // The rows are empty before the reply as well, so the check has to wait until loading has
        // ended to mean anything.
        QTRY_VERIFY(!m_state->isLoading());
        QVERIFY(page->rows().isEmpty());
        QCOMPARE(m_state->totalCount(), 0);
    }

    void aFailedLoadKeepsTheRows()
    {
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        // Replaces the good answer only after the first load has filled the page; the refresh then
        // fails with rows already in place.
        m_h.server.onJson("POST", "/admin/members/search", R"({"message":"down"})", 500);
        page->launchRefresh();
        QTRY_VERIFY(adminMembersPageToastText(page).startsWith(u"加載用戶列表失敗: "_qs));
        QCOMPARE(page->rows().size(), 2);
        QVERIFY(!m_state->isLoading());
    }

    // A failed load covers the rows it could not renew with its error and a retry, in words: the server's
    // when it gave any. A page whose content is no list is such a failure, not an empty member list.
    void aFailedLoadShowsItsErrorWithRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"down"})") << u"加載用戶列表失敗: down"_qs;
        // The reply succeeds and even names a total of 9. The total staying at 25 shows that
        // nothing of such a reply is taken over.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":9,"content":{"id":1}})") << u"加載用戶列表失敗: 操作失敗"_qs;
    }

    // Loads well, fails the refresh, checks the error view and its reach, then lets the retry
    // succeed.
    void aFailedLoadShowsItsErrorWithRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        m_h.server.onJson("POST", "/admin/members/search", body, status);
        page->launchRefresh();
        QTRY_VERIFY(!m_state->isLoading());
        auto *view = page->findChild<QWidget *>(u"userManagementErrorView"_qs);
        QTRY_VERIFY(view && view->isVisible());
        QCOMPARE(page->findChild<QLabel *>(u"userManagementErrorText"_qs)->text(), error);
        QCOMPARE(m_state->totalCount(), 25); // not read as an empty list
        // The search bar stays in reach above the error: the keyword can be changed while it shows.
        auto *bar = page->findChild<QWidget *>(u"memberQueryBar"_qs);
        QVERIFY(bar && bar->isVisible());
        // The bar may sit deeper in the widget tree, so its corner is mapped into page
        // coordinates. The view's geometry is relative to its own parent, so the comparison holds
        // when the view sits directly in the page.
        const QRect barArea(bar->mapTo(page, QPoint(0, 0)), bar->size());
        QVERIFY2(!view->geometry().intersects(barArea), "the error covers the search bar");
        auto *keyword = page->findChild<QWidget *>(u"memberQueryKeyword"_qs);
        QVERIFY(keyword);
        // A second look by hit test: at the centre of the keyword field the page must not report
        // the error view as the widget found there.
        QCOMPARE(page->childAt(keyword->mapTo(page, keyword->rect().center())) == view, false);
        // The good answer has to be back before the retry is pressed, or the error would just show
        // again.
        m_h.server.onJson("POST", "/admin/members/search",
                          memberPage({memberJson(7, "seller4"), memberJson(3, "buyer", "SUSPENDED")}, 25));
        adminMembersPageClick(page->findChild<QPushButton *>(u"userManagementRetryButton"_qs));
        QTRY_VERIFY(!view->isVisible());
        QTRY_COMPARE(page->rows().size(), 2);
    }

    void theCardsAroundTheOnlineWindowAndMidnight()
    {
        QDateTime now = memberClockNow();
        // The update times are written in UTC from a local clock value, so the ages of 299 and 300
        // seconds hold in any time zone of the machine running the test.
        const auto utc = [](const QDateTime &at) {
            return api::WireDateTime::fromQDateTime(at).toUtc().toIso8601String().toUtf8();
        };
        const QByteArray old = "2026-01-02T08:00:00Z";
        // Member a was updated 299 seconds ago and created at the first second of today; b 300
        // seconds ago and at the last second of yesterday; c long ago, but created at the last
        // second of today. Both ends of the day and the edge of the window are thus covered.
        m_h.server.onJson("POST", "/admin/members/search",
                          memberPage({memberJson(1, "a", "ACTIVE", "2026-03-05T00:00:00", utc(now.addSecs(-299))),
                                      memberJson(2, "b", "ACTIVE", "2026-03-04T23:59:59", utc(now.addSecs(-300))),
                                      memberJson(3, "c", "ACTIVE", "2026-03-05T23:59:59", old)}));
        // Built by hand instead of through open(), because the clock must be in place before the
        // page is shown and the first reply is counted.
        m_page = std::make_unique<UserManagementPage>(services(), nullptr, nullptr, m_state);
        m_page->setStatClock([&now] { return now; });
        m_page->resize(1280, 800);
        m_page->show();
        QTRY_COMPARE(m_page->rows().size(), 3);
        // In order: 3 members in all, 2 created today (a and c), 1 online (a). Member b misses
        // both by one second.
        QCOMPARE(m_page->statValues(), (QList<qint64>{3, 2, 1}));
        // The cards are numbered from 0, so this is the online count, the third value.
        QCOMPARE(adminMembersPageChild<AdminStatCard>(m_page.get(), u"memberStat_2"_qs)->value(), u"1"_qs);
        // Kept for a minute, even as the window moves.
        now = now.addSecs(59);
        // Member a's update is now 358 seconds old and outside the window, yet the online count
        // stays at 1 because the values from the last count are still in use.
        QCOMPARE(m_page->statValues(), (QList<qint64>{3, 2, 1}));
        now = now.addSecs(1);
        // A full minute after that count the values are worked out again. At 359 seconds a is no
        // longer online, while the other two numbers do not change.
        QCOMPARE(m_page->statValues(), (QList<qint64>{3, 2, 0}));
    }

    // The two rows sit on either side of both limits: the notice starts above 100 rows, the menu
    // below 1200 pixels.
    void theNoticeAndActionThresholds_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("menu");
        QTest::newRow("100 rows, 1200 wide") << 100 << 1200 << false << false;
        QTest::newRow("101 rows, 1199 wide") << 101 << 1199 << true << true;
    }
    void theNoticeAndActionThresholds()
    {
        QFETCH(int, rows);
        QFETCH(int, width);
        QFETCH(bool, notice);
        QFETCH(bool, menu);
        QList<QByteArray> items;
        // Ids run from 1, so member 1 exists in both cases and its actions can be looked up. All
        // the rows come in one reply, however many the page asked for.
        for (int at = 1; at <= rows; ++at)
            items.append(memberJson(at, "m" + QByteArray::number(at)));
        m_h.server.onJson("POST", "/admin/members/search", memberPage(items));
        UserManagementPage *page = open(width);
        QTRY_COMPARE(page->rows().size(), rows);
        QCOMPARE(adminMembersPageChild(page, u"memberLargePageNotice"_qs)->isVisible(), notice);
        QCOMPARE(page->usesCompactActionMenu(), menu);
        // Waits for either layout before telling which one it is. Without this the wide case could
        // pass merely because no actions had been built yet.
        QTRY_VERIFY(adminMembersPageChild(page, u"memberActions_1"_qs)
                    || adminMembersPageChild(page, u"memberActionBar_1"_qs));
        QCOMPARE(adminMembersPageChild(page, u"memberActions_1"_qs) != nullptr, menu);
        if (menu) {
            auto *entries = adminMembersPageChild<QMenu>(page, u"memberActionMenu_1"_qs);
            QStringList keys;
            for (QAction *action : entries->actions())
                keys.append(action->data().toString());
            // The entries are compared by their data keys, order included, with "delete" last.
            QCOMPARE(keys, (QStringList{u"details"_qs, u"edit"_qs, u"reset"_qs, u"transactions"_qs, u"delete"_qs}));
        } else {
            QCOMPARE(adminMembersPageChild(page, u"member_reset_1"_qs)->accessibleName(), u"重置用戶密碼"_qs);
        }
    }

    // At 600 pixels the members appear as cards instead of table rows, and each card carries the
    // menu form of the actions.
    void aNarrowWindowShowsCards()
    {
        UserManagementPage *page = open(600);
        QTRY_COMPARE(page->rows().size(), 2);
        QWidget *card = nullptr;
        QTRY_VERIFY((card = adminMembersPageChild(page, u"memberCard_3"_qs)));
        QStringList texts;
        // Gathers every label on the card, so the check does not depend on the layout or on the
        // names of the labels.
        for (QLabel *label : card->findChildren<QLabel *>())
            texts.append(label->text());
        // No name: the user name titles the card.
        QVERIFY2(texts.contains(u"buyer"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"buyer@example.com"_qs));
        QVERIFY(adminMembersPageChild(card, u"memberActions_3"_qs));
    }

    void theStatusChoice_data()
    {
        // Otherwise the position of the choice in the dialog: 0 is the "ACTIVE" that member 7
        // already has, 3 is "BANNED". An empty "sent" means that no request may go out.
        QTest::addColumn<int>("choice"); // -1: dismissed
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("dismissed") << -1 << 200 << QString() << QString();
        QTest::newRow("same status") << 0 << 200 << QString() << QString();
        // The toast texts in these rows are beginnings only; the new status or the server's
        // message follows them.
        QTest::newRow("banned") << 3 << 200 << u"BANNED"_qs << u"用戶狀態已更新為: "_qs;
        QTest::newRow("refused") << 3 << 500 << u"BANNED"_qs << u"更新用戶狀態失敗: "_qs;
    }
    void theStatusChoice()
    {
        QFETCH(int, choice);
        QFETCH(int, replyStatus);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        m_h.server.onJson("POST", "/admin/members/7/status",
                          replyStatus == 200 ? memberJson(7, "seller4") : QByteArray(R"({"message":"no"})"),
                          replyStatus);
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        QTRY_VERIFY(adminMembersPageChild(page, u"memberStatusEdit_7"_qs));
        adminMembersPageClick(adminMembersPageChild(page, u"memberStatusEdit_7"_qs));
        AdminChoiceDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AdminChoiceDialog>(u"adminChoiceDialog"_qs)));
        // The dialog opens with the member's present status checked, so confirming it unchanged is
        // the "same status" case.
        QVERIFY(dialog->choiceButton(0)->isChecked());
        const int loads = searches();
        if (choice < 0) {
            dialog->reject();
        } else {
            dialog->choiceButton(choice)->click();
            adminMembersPageClick(dialog->confirmButton());
        }
        if (sent.isEmpty()) {
            QTRY_VERIFY(!shownDialog<AdminChoiceDialog>(u"adminChoiceDialog"_qs));
            // Gives events already waiting a turn before the check that nothing was sent.
            QTest::qWait(0);
            QVERIFY(requestsTo("/admin/members/7/status").isEmpty());
            return;
        }
        QTRY_COMPARE(requestsTo("/admin/members/7/status").size(), 1);
        // The new status travels in the query string, not in the body.
        QCOMPARE(QUrlQuery(requestsTo("/admin/members/7/status").first().query).queryItemValue(u"newStatus"_qs), sent);
        QTRY_VERIFY(adminMembersPageToastText(page).startsWith(toast));
        // Only a successful change is followed by a reload; loads was taken before the choice was
        // confirmed.
        if (replyStatus == 200)
            QTRY_COMPARE(searches(), loads + 1);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel sends nothing") << false;
        QTest::newRow("confirm deletes") << true;
    }
    // Deleting has no path of its own: it is a status change to "DELETED", so both the request and
    // its absence are looked up under the status path.
    void deleteAsksFirst()
    {
        QFETCH(bool, confirm);
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        pressRowAction(u"delete"_qs, 7);
        AdminConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AdminConfirmDialog>(u"adminConfirmDialog"_qs)));
        QCOMPARE(dialog->messageLabel()->text(),
                 u"確定要刪除用戶 seller4（seller4@example.com）嗎？此操作無法撤銷。"_qs);
        adminMembersPageClick(confirm ? dialog->confirmButton() : dialog->cancelButton());
        if (!confirm) {
            QTRY_VERIFY(!shownDialog<AdminConfirmDialog>(u"adminConfirmDialog"_qs));
            QTest::qWait(0);
            QVERIFY(requestsTo("/admin/members/7/status").isEmpty());
            return;
        }
        QTRY_COMPARE(requestsTo("/admin/members/7/status").size(), 1);
        QCOMPARE(QUrlQuery(requestsTo("/admin/members/7/status").first().query).queryItemValue(u"newStatus"_qs),
                 u"DELETED"_qs);
        QTRY_COMPARE(adminMembersPageToastText(page), u"用戶已刪除"_qs);
    }

    // Taking the signed-in administrator's own account out of "ACTIVE" warns first; no request before a yes.
    void theOwnAccountWarnsBeforeItGoes_data()
    {
        // The action always falls on member 7. An id of 7 here makes that the administrator's own
        // account, 3 makes it someone else's.
        QTest::addColumn<qint64>("signedIn");
        QTest::addColumn<QString>("status"); // "DELETED": the delete action, else the status dialog's choice
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("own account banned, kept") << qint64(7) << u"BANNED"_qs << true << false;
        QTest::newRow("own account banned, confirmed") << qint64(7) << u"BANNED"_qs << true << true;
        QTest::newRow("own account disabled, confirmed") << qint64(7) << u"INACTIVE"_qs << true << true;
        QTest::newRow("own account deleted, kept") << qint64(7) << u"DELETED"_qs << true << false;
        QTest::newRow("own account deleted, confirmed") << qint64(7) << u"DELETED"_qs << true << true;
        QTest::newRow("another account banned") << qint64(3) << u"BANNED"_qs << false << true;
        QTest::newRow("another account deleted") << qint64(3) << u"DELETED"_qs << false << true;
    }
    // For a deletion of the own account two dialogs follow each other: the warning, then the usual
    // delete question. Each needs its own yes, and a no to the warning ends the matter before the
    // question is asked.
    void theOwnAccountWarnsBeforeItGoes()
    {
        QFETCH(qint64, signedIn);
        QFETCH(QString, status);
        QFETCH(bool, warned);
        QFETCH(bool, goOn);
        m_signedIn = signedIn;
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        const bool deleting = status == u"DELETED";
        if (deleting) {
            pressRowAction(u"delete"_qs, 7);
        } else {
            QTRY_VERIFY(adminMembersPageChild(page, u"memberStatusEdit_7"_qs));
            adminMembersPageClick(adminMembersPageChild(page, u"memberStatusEdit_7"_qs));
            AdminChoiceDialog *choice = nullptr;
            QTRY_VERIFY((choice = shownDialog<AdminChoiceDialog>(u"adminChoiceDialog"_qs)));
            // The choice buttons stand in the order of statusWires(), so the index of the wire
            // value is also that of its button.
            choice->choiceButton(int(UserManagementPage::statusWires().indexOf(status)))->click();
            adminMembersPageClick(choice->confirmButton());
        }
        const QString warning = l10n::catalogue().ownAccountStatusChangeWarning(UserManagementPage::statusText(status));
        const QString deleteQuestion = u"確定要刪除用戶 seller4（seller4@example.com）嗎？此操作無法撤銷。"_qs;
        // Both dialogs are of the same class, so they are told apart by their message text and not
        // by type or name.
        const auto confirmShowing = [this](const QString &message) -> AdminConfirmDialog * {
            for (AdminConfirmDialog *dialog : m_page->findChildren<AdminConfirmDialog *>()) {
                if (dialog->isVisible() && dialog->messageLabel()->text() == message)
                    return dialog;
            }
            return nullptr;
        };
        if (warned) {
            AdminConfirmDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = confirmShowing(warning)));
            QCOMPARE(dialog->titleLabel()->text(), l10n::catalogue().ownAccountStatusChangeTitle());
            // Checked while the warning is still on screen: the request must wait for the answer.
            QVERIFY(requestsTo("/admin/members/7/status").isEmpty());
            adminMembersPageClick(goOn ? dialog->confirmButton() : dialog->cancelButton());
        }
        // Reached with or without a warning before it; the delete question is asked for another
        // account too.
        if (deleting && goOn) {
            AdminConfirmDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = confirmShowing(deleteQuestion)));
            adminMembersPageClick(dialog->confirmButton());
        }
        if (!goOn) {
            // Rows that stop are all warned ones, so this waits for the warning to close. Only
            // then does the absence of the delete question say anything.
            QTRY_VERIFY(!confirmShowing(warning));
            QTest::qWait(0);
            QVERIFY(!confirmShowing(deleteQuestion));
            QVERIFY(requestsTo("/admin/members/7/status").isEmpty());
            return;
        }
        QTRY_COMPARE(requestsTo("/admin/members/7/status").size(), 1);
        QCOMPARE(QUrlQuery(requestsTo("/admin/members/7/status").first().query).queryItemValue(u"newStatus"_qs),
                 status);
        if (!warned)
            QVERIFY(!confirmShowing(warning));
    }

    void createAndEditForms_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("toast");
        QTest::newRow("create") << false << 200 << u"創建用戶成功"_qs;
        QTest::newRow("create refused") << false << 409 << u"創建用戶失敗: "_qs;
        QTest::newRow("edit") << true << 200 << u"用戶更新成功"_qs;
        QTest::newRow("edit refused") << true << 500 << u"更新用戶失敗: "_qs;
    }
    // Both forms share one dialog class and run through the same steps; "editing" selects the
    // path, the fields expected and the values sent.
    void createAndEditForms()
    {
        QFETCH(bool, editing);
        QFETCH(int, replyStatus);
        QFETCH(QString, toast);
        const QByteArray path = editing ? "/admin/members/7/update" : "/admin/members/create-user";
        m_h.server.onJson("POST", path,
                          replyStatus == 200 ? memberJson(7, "seller4") : QByteArray(R"({"message":"taken"})"),
                          replyStatus);
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        if (editing)
            pressRowAction(u"edit"_qs, 7);
        else
            adminMembersPageClick(adminMembersPageChild(page, u"memberCreateButton"_qs));
        FormDialog *form = nullptr;
        QTRY_VERIFY((form = shownDialog<FormDialog>(u"adminFormDialog"_qs)));
        // Password and role can be set only when creating, the status only when editing. A field
        // that does not belong to the form is reported as null.
        QCOMPARE(form->textField(u"password"_qs) != nullptr, !editing);
        QCOMPARE(form->dropdown(u"role"_qs) != nullptr, !editing);
        QCOMPARE(form->dropdown(u"status"_qs) != nullptr, editing);
        if (!editing) {
            QCOMPARE(form->textField(u"password"_qs)->lineEdit()->echoMode(), QLineEdit::Password);
            // Nothing typed: the checks keep the form open and send nothing.
            form->save();
            QTest::qWait(0);
            QVERIFY(form->isVisible());
            QVERIFY(requestsTo(path).isEmpty());
            form->textField(u"username"_qs)->setText(u"newbie"_qs);
            form->textField(u"password"_qs)->setText(u"x"_qs);
            form->textField(u"email"_qs)->setText(u"newbie@example.com"_qs);
            QComboBox *role = form->dropdown(u"role"_qs);
            // The role is picked by its wire value, and activated() is sent by hand for the same
            // reason as in chooseStatus().
            const int user = role->findData(u"USER"_qs);
            role->setCurrentIndex(user);
            Q_EMIT role->activated(user);
        } else {
            // The edit form opens with the member's data filled in; only the phone number is
            // changed below.
            QCOMPARE(form->textField(u"username"_qs)->lineEdit()->text(), u"seller4"_qs);
            form->textField(u"phone"_qs)->setText(u"0912"_qs);
        }
        form->save();
        QTRY_COMPARE(requestsTo(path).size(), 1);
        const Json body = api::parseJson(requestsTo(path).first().body);
        if (editing) {
            // The id is sent in the body although the path has it too, and the untouched status
            // goes along. The remark, which the member never had, is sent as an empty string.
            QCOMPARE(adminMembersPageJsonText(body, "id"), u"7"_qs);
            QCOMPARE(adminMembersPageJsonText(body, "phone"), u"0912"_qs);
            QCOMPARE(adminMembersPageJsonText(body, "status"), u"ACTIVE"_qs);
            QCOMPARE(adminMembersPageJsonText(body, "remark"), QString());
        } else {
            QCOMPARE(adminMembersPageJsonText(body, "username"), u"newbie"_qs);
            QCOMPARE(adminMembersPageJsonText(body, "password"), u"x"_qs);
            QCOMPARE(adminMembersPageJsonText(body, "role"), u"USER"_qs);
            // In contrast to the empty remark of an edit, a name left blank on creation is not
            // sent as a value.
            QCOMPARE(adminMembersPageJsonText(body, "name"), u"<null>"_qs);
        }
        if (replyStatus == 200) {
            QTRY_VERIFY(adminMembersPageToastText(page).startsWith(toast));
            // Success is announced on the page, since the form closes; a refusal appears on the
            // form, which stays.
            QTRY_VERIFY(!shownDialog<FormDialog>(u"adminFormDialog"_qs));
            return;
        }
        // A refusal keeps the form and what was typed; its bar says it in the page's words.
        QTRY_VERIFY(adminMembersPageToastText(form).startsWith(toast));
        // The same dialog object must still be showing, not a new one opened with the old values.
        QCOMPARE(shownDialog<FormDialog>(u"adminFormDialog"_qs), form);
        QCOMPARE(form->textField(u"username"_qs)->text(), editing ? u"seller4"_qs : u"newbie"_qs);
        if (editing)
            QCOMPARE(form->textField(u"phone"_qs)->text(), u"0912"_qs);
    }

    // Follows one generated password from the dialog's field through the request body to the
    // confirmation, where it must be the same text each time. Closing the confirmation ends the
    // reset dialog as well and reloads the list once.
    void aDirectResetShowsThePasswordOnce()
    {
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        pressRowAction(u"reset"_qs, 7);
        ResetPasswordDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs)));
        QVERIFY(dialog->isGenerated());
        // Read before confirming, while the field still holds what will be sent.
        const QString password = dialog->passwordField()->text();
        QCOMPARE(password.size(), 12);
        const int loads = searches();
        adminMembersPageClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/admin/members/7/reset-password").size(), 1);
        const Json body = api::parseJson(requestsTo("/admin/members/7/reset-password").first().body);
        QCOMPARE(adminMembersPageJsonText(body, "memberId"), u"7"_qs);
        QCOMPARE(adminMembersPageJsonText(body, "newPassword"), password);
        QDialog *shown = nullptr;
        QTRY_VERIFY((shown = shownDialog<QDialog>(u"passwordConfirmationDialog"_qs)));
        QCOMPARE(adminMembersPageChild<QLabel>(shown, u"passwordConfirmationPassword"_qs)->text(), password);
        adminMembersPageClick(adminMembersPageChild(shown, u"passwordConfirmationOk"_qs));
        QTRY_VERIFY(!shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs));
        QTRY_COMPARE(searches(), loads + 1);
        // The list is reloaded without raising the loading flag, so the rows are not hidden for
        // it.
        QVERIFY(!m_state->isLoading());
    }

    void aResetKeepsTheRowsAndSaysWhereThePasswordCameFrom_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("generated") << false;
        QTest::newRow("typed") << true;
    }

    void aResetKeepsTheRowsAndSaysWhereThePasswordCameFrom()
    {
        QFETCH(bool, typed);
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        // Moves off the first page on purpose: a reload that fell back to page 1 would otherwise
        // go unnoticed.
        page->onPageChanged(2);
        QTRY_COMPARE(lastSearch().value("page", 0), 2);
        QTRY_VERIFY(!m_state->isLoading());
        // True only when the table is the current view, is visible and has both rows. It is
        // checked at each stage of the reset to show that the rows never give way.
        const auto rowsShown = [page] {
            return page->dataView()->mode() == AdminDataView::Mode::table && page->dataView()->table()->isVisible()
                   && page->dataView()->table()->model()->rowCount() == 2;
        };
        QVERIFY(rowsShown());
        // The position in the displayed order, which need not be that of rows(), noted so it can
        // be compared after the reload.
        const int rowBefore = int(page->shownRows().indexOf(page->rows().first()));

        pressRowAction(u"reset"_qs, 7);
        ResetPasswordDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs)));
        QVERIFY(rowsShown());
        if (typed) {
            dialog->typedButton()->click();
            QTest::keyClicks(dialog->passwordField(), u"Typed1234"_qs);
        }
        // Read after the optional typing, so it is the generated or the typed password as the case
        // may be.
        const QString password = dialog->passwordField()->text();
        // A held reply keeps the request open until releaseHeldReplies(). Without it the busy
        // state could be over before the checks get to see it.
        CannedReply held;
        held.body = "{}";
        held.held = true;
        m_h.server.enqueue("POST", "/admin/members/7/reset-password", held);
        const int loads = searches();
        adminMembersPageClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/admin/members/7/reset-password").size(), 1);
        // While the reset runs the rows stay behind the dialog.
        QVERIFY(dialog->isBusy());
        QVERIFY(rowsShown());
        m_h.server.releaseHeldReplies();

        QDialog *shown = nullptr;
        QTRY_VERIFY((shown = shownDialog<QDialog>(u"passwordConfirmationDialog"_qs)));
        QCOMPARE(adminMembersPageChild<QLabel>(shown, u"passwordConfirmationPassword"_qs)->text(), password);
        // The line above the password differs: one the administrator typed must not be described
        // as newly generated.
        QCOMPARE(adminMembersPageChild<QLabel>(shown, u"passwordConfirmationLine"_qs)->text(),
                 typed ? l10n::catalogue().adminMemberTypedPasswordSet() : u"新密碼已生成，請妥善保存："_qs);
        QVERIFY(rowsShown());
        QVERIFY(!m_state->isLoading());

        adminMembersPageClick(adminMembersPageChild(shown, u"passwordConfirmationOk"_qs));
        QTRY_VERIFY(!shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs));
        // The list is asked again for the page it shows, and the row stays where it stood.
        QTRY_COMPARE(searches(), loads + 1);
        QCOMPARE(lastSearch().value("page", 0), 2);
        QVERIFY(rowsShown());
        QCOMPARE(int(page->shownRows().indexOf(page->rows().first())), rowBefore);
    }

    // A reset by code goes through the auth paths instead of the member path and ends in a toast
    // that names only the user. The administrator is not shown a password at any point.
    void theCodePathNeverShowsAPassword()
    {
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        pressRowAction(u"reset"_qs, 7);
        ResetPasswordDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs)));
        dialog->codeModeButton()->click();
        adminMembersPageClick(dialog->sendCodeButton());
        QTRY_COMPARE(requestsTo("/auth/forgot-password").size(), 1);
        // The button is enabled again once the request for the code is done; only then is the code
        // entered and confirmed.
        QTRY_VERIFY(dialog->sendCodeButton()->isEnabled());
        dialog->codeField()->setText(u"123456"_qs);
        adminMembersPageClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/auth/reset-password-with-code").size(), 1);
        const QUrlQuery query(requestsTo("/auth/reset-password-with-code").first().query);
        // Decoded fully, because the "@" of the address may be percent-encoded in the query.
        QCOMPARE(query.queryItemValue(u"email"_qs, QUrl::FullyDecoded), u"seller4@example.com"_qs);
        QCOMPARE(query.queryItemValue(u"code"_qs), u"123456"_qs);
        QTRY_COMPARE(adminMembersPageToastText(page), u"用戶 seller4 的密碼已成功重置"_qs);
        QTRY_VERIFY(!shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs));
        // One more turn of the event loop, so a confirmation opened late would be seen by the next
        // check.
        QTest::qWait(0);
        QVERIFY(!shownDialog<QDialog>(u"passwordConfirmationDialog"_qs));
    }

    void theHandOverFromARowAndFromTheDetails()
    {
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        pressRowAction(u"transactions"_qs, 7);
        // Compared without waiting: the row button calls the hand-over within the click itself.
        QCOMPARE(m_handedOver, QList<qint64>{7});
        pressRowAction(u"details"_qs, 3);
        QDialog *details = nullptr;
        QTRY_VERIFY((details = shownDialog<QDialog>(u"userDetailsDialog"_qs)));
        QPushButton *transactions = nullptr;
        for (QPushButton *button : details->findChildren<QPushButton *>()) {
            // The partial name matches with a capital or a small "t". If several buttons match,
            // the last one is taken.
            if (button->objectName().contains(u"ransaction"_qs))
                transactions = button;
        }
        QVERIFY(transactions);
        adminMembersPageClick(transactions);
        // The id from the details dialog is added after the one from the row, and the dialog
        // closes itself on the way.
        QTRY_COMPARE(m_handedOver, (QList<qint64>{7, 3}));
        QTRY_VERIFY(!shownDialog<QDialog>(u"userDetailsDialog"_qs));
    }

    // Uses the real console shell, whose own hand-over switches the tab. The page belongs to the
    // shell here, so it is fetched from there and m_handedOver is not involved.
    void theConsoleOpensTheMembersTransactions()
    {
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType::users);
        UserManagementPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<UserManagementPage *>(shell->tabPage())));
        QTRY_COMPARE(page->rows().size(), 2);
        QToolButton *button = nullptr;
        QTRY_VERIFY((button = adminMembersPageChild<QToolButton>(page, u"member_transactions_7"_qs)));
        // Registered before the click, as the transactions tab searches as soon as it opens.
        m_h.server.onJson("POST", "/transactions/admin/search", R"({"content":[],"totalElements":0})");
        adminMembersPageClick(button);
        QTRY_COMPARE(shell->currentTab(), AdminNavType::transactions);
        QTRY_VERIFY(!requestsTo("/transactions/admin/search").isEmpty());
        // The member's id arrives as the filter of the new tab. The helper gives "7" for a number
        // and for a string, so the check accepts either form.
        QCOMPARE(
            adminMembersPageJsonText(api::parseJson(requestsTo("/transactions/admin/search").last().body), "userId"),
            u"7"_qs);
    }

    // Reached through its route the page has no tab to hand over to. The transactions button is
    // still there, but pressing it must neither leave the page nor send a search.
    void theOwnRouteHasNoHandOver()
    {
        m_h.open(core::UserManagementRoute());
        UserManagementPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<UserManagementPage *>(m_h.currentPage())));
        QCOMPARE(porlu::test::currentPath(), u"/admin/users"_qs);
        QTRY_COMPARE(page->rows().size(), 2);
        QToolButton *button = nullptr;
        QTRY_VERIFY((button = adminMembersPageChild<QToolButton>(page, u"member_transactions_7"_qs)));
        adminMembersPageClick(button);
        QTest::qWait(0);
        QCOMPARE(m_h.currentPage(), page);
        QVERIFY(requestsTo("/transactions/admin/search").isEmpty());
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renders()
    {
        QFETCH(bool, dark);
        // Set before the page is opened, so that the page is built under the theme it is rendered
        // in.
        AdminHarness::useTheme(dark);
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        UserManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        // The theme is part of the name, as in "admin_members_page_dark", which keeps the two runs
        // apart.
        QVERIFY(AdminHarness::render(page, u"admin_members_page_"_qs + theme));
        pressRowAction(u"reset"_qs, 7);
        ResetPasswordDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<ResetPasswordDialog>(u"resetPasswordDialog"_qs)));
        QVERIFY(AdminHarness::render(dialog, u"admin_members_reset_direct_"_qs + theme));
        // The same dialog is switched over and rendered again, so both reset modes are covered
        // without reopening it.
        dialog->codeModeButton()->click();
        QVERIFY(AdminHarness::render(dialog, u"admin_members_reset_code_"_qs + theme));
        dialog->reject();
    }
};

QTEST_MAIN(AdminMembersPageTest)
#include "tst_admin_members_page.moc"
