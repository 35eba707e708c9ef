// The member page's state without its widgets, against the fake marketplace server over loopback: the search it
// sends per page, sort and filter, the rows, total and counts of an answer, a failed load told in words, an
// older load dropped by a newer one, and the status, delete, create and edit requests with what they answer.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/members/user_management_state.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace porlu;
using porlu::api::Json;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::MemberActionResult;
using porlu::features::admin::MemberFormValues;
using porlu::features::admin::MemberQueryForm;
using porlu::features::admin::UserManagementState;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// Both times are parameters because the counts test varies them separately: createdAt decides who
// joined today, updatedAt who is online. The text is pasted in unescaped.
QByteArray umStateMember(qint64 id, const QByteArray &createdAt, const QByteArray &updatedAt)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"username\":\"user" + QByteArray::number(id)
           + "\",\"role\":\"USER\",\"status\":\"ACTIVE\",\"createdAt\":\"" + createdAt + "\",\"updatedAt\":\""
           + updatedAt + "\"}";
}

// Every member gets the same fixed times. The total is independent of the ids, so two rows can
// stand in a list of 25.
QByteArray umStatePage(const QList<qint64> &ids, int total)
{
    QList<QByteArray> items;
    for (const qint64 id : ids)
        items.append(umStateMember(id, "2026-01-02T08:00:00Z", "2026-01-02T08:00:00Z"));
    return "{\"content\":[" + items.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

// An absent key, a null and a body that is no object all become "<null>". Where a test must know
// that a key is absent, it asks the Json itself with contains().
QString umStateText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// The server listens once for the whole run, while the client, API, page state and member state
// are rebuilt for each data row. A test sets the reply, runs a request to its end with runTask(),
// then compares the state, its signals and the logged request. A successful member action starts a
// further search by itself, which may still be running when the action's result is in hand.
class UserManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // The client, the API and the state are each built on the one before, so init() makes them in
    // this order and cleanup() drops them in reverse.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminMembersApi> m_api;
    // Shared with the state under test: tests set page, size and sort here, and read back the
    // total and the loading flag.
    std::shared_ptr<AdminPageState> m_pageState;
    std::unique_ptr<UserManagementState> m_state;

    // Matches the path alone, whatever the method, and keeps the log's order so that lastBodyTo()
    // can take the last entry as the newest.
    QList<test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo("/admin/members/search").size()); }
    Json lastBodyTo(const QByteArray &path) const
    {
        const auto found = requestsTo(path);
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // True means the task ran to its end, not that the server answered well: a load refused with
    // status 500 also gives true. Failure has to be read from loadError() or the loadFailed
    // signal. Without an argument no filters are sent.
    bool load(std::optional<MemberQueryForm> filters = std::nullopt)
    {
        return runTask(m_state->load(std::move(filters))).ok();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // A fixed locale keeps the compared messages from depending on the machine's language.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Replies and log are cleared because the server outlives each test, and a reply set by the
    // previous one would otherwise still answer. The standing search reply holds two rows and a
    // total of 25, the figures later checks count on.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", "/admin/members/search", umStatePage({1, 2}, 25));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminMembersApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<UserManagementState>(*m_api, m_pageState);
    }

    void cleanup()
    {
        // A load waiting on a held reply cannot end until the reply is let go, so this comes
        // before the wait for the loading flag.
        m_server.releaseHeldReplies();
        // A reload an action started ends before its client goes.
        QTRY_VERIFY(!m_pageState->isLoading());
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    // A search sends the form; every other load sends none of it. The first column is sorted by the server.
    void theSearchSendsPageSortAndFilters_data()
    {
        QTest::addColumn<bool>("withFilters");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("status");

        // The form is filled in for this row too but not passed to load(), so the null keyword and
        // status show that a plain reload does not pick it up.
        QTest::newRow("a reload, id ascending")
            << false << 0 << true << u"id"_qs << u"ASC"_qs << u"<null>"_qs << u"<null>"_qs;
        QTest::newRow("a search, id descending")
            << true << 0 << false << u"id"_qs << u"DESC"_qs << u"bob"_qs << u"BANNED"_qs;
        // Column 3 sends neither sort key, which leaves the order of the rows to this side.
        QTest::newRow("another column sorts here")
            << true << 3 << true << u"<null>"_qs << u"<null>"_qs << u"bob"_qs << u"BANNED"_qs;
    }

    void theSearchSendsPageSortAndFilters()
    {
        QFETCH(bool, withFilters);
        QFETCH(int, sortColumn);
        QFETCH(bool, ascending);
        QFETCH(QString, sortBy);
        QFETCH(QString, direction);
        QFETCH(QString, keyword);
        QFETCH(QString, status);

        // Page and size come from the shared page state and not from the form, so they are
        // expected as 3 and 20 in every row.
        m_pageState->updatePagination(3, 20);
        m_pageState->updateSort(ascending, sortColumn);
        m_state->form().keyword = u"bob"_qs;
        m_state->form().status = u"BANNED"_qs;
        QVERIFY(load(withFilters ? std::optional<MemberQueryForm>(m_state->form()) : std::nullopt));

        const Json body = lastBodyTo("/admin/members/search");
        QCOMPARE(umStateText(body, "page"), u"3"_qs);
        QCOMPARE(umStateText(body, "size"), u"20"_qs);
        QCOMPARE(umStateText(body, "sortBy"), sortBy);
        QCOMPARE(umStateText(body, "sortDirection"), direction);
        QCOMPARE(umStateText(body, "keyword"), keyword);
        QCOMPARE(umStateText(body, "status"), status);
    }

    // The counts are worked out from the rows against a set clock. The first is the number of rows
    // received, 3, and not the server's total of 31.
    void anAnswerGivesRowsTotalAndCounts()
    {
        // Two minutes past local midnight puts the limits to the test. Member 1 was created at
        // 00:01, so it joined today. Member 2 was last seen at 23:58 the day before and still
        // counts as online, while member 3, seen at 23:56, does not. That gives 3 rows, 1 new and
        // 2 online.
        const QDateTime now(QDate(2026, 3, 5), QTime(0, 2), Qt::LocalTime);
        m_state->setStatClock([now] { return now; });
        // The times are built in local time and sent as UTC, so "today" comes out the same in
        // whatever time zone the test runs.
        const auto at = [](const QDateTime &time) { return time.toUTC().toString(Qt::ISODate).toUtf8(); };
        // One joined today and is online, one was seen four minutes ago, one six minutes ago, yesterday.
        m_server.onJson("POST", "/admin/members/search",
                        "{\"content\":[" + umStateMember(1, at(now.addSecs(-60)), at(now.addSecs(-60))) + ","
                            + umStateMember(2, "2025-12-01T00:00:00Z", at(now.addSecs(-240))) + ","
                            + umStateMember(3, "2025-12-01T00:00:00Z", at(now.addSecs(-360)))
                            + "],\"totalElements\":31}");
        // Attached before the load, since a spy records only what is emitted after it is made.
        QSignalSpy loaded(m_state.get(), &UserManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->rows().size(), 3);
        QCOMPARE(m_state->rows().at(1).username, u"user2"_qs);
        QCOMPARE(m_pageState->totalCount(), 31);
        QVERIFY(!m_pageState->isLoading());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->statValues(), (QList<qint64>{3, 1, 2}));
    }

    void aMissingBodyIsAnEmptyPage()
    {
        // The first load fills in two rows and a total of 25, so the empty result after it is a
        // real change.
        QVERIFY(load());
        // With status 200 an empty object is an answer with no members. The same body with status
        // 502 is a failure in the test below.
        m_server.onJson("POST", "/admin/members/search", "{}");
        QVERIFY(load());
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_pageState->totalCount(), 0);
        QCOMPARE(m_state->statValues(), (QList<qint64>{0, 0, 0}));
    }

    // A failure keeps the rows and the total and is told in the page's words, never the program's.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"down"})") << u"加載用戶列表失敗: down"_qs;
        // Status 200 is not enough: content that is an object fails the load as a whole. The 9
        // sent with it is not taken either, as the total must stay 25.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":9,"content":{"id":1}})") << u"加載用戶列表失敗: 操作失敗"_qs;
        QTest::newRow("a body without words") << 502 << QByteArray("{}") << u"加載用戶列表失敗: 操作失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Loads the two rows and the total of 25 that have to survive the failure.
        QVERIFY(load());
        m_server.onJson("POST", "/admin/members/search", body, status);
        QSignalSpy failed(m_state.get(), &UserManagementState::loadFailed);
        QSignalSpy loaded(m_state.get(), &UserManagementState::rowsLoaded);

        // Still true, because the refusal is reported through the state and does not end the task
        // with an error.
        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(error));
        QCOMPARE(m_state->rows().size(), 2);
        QCOMPARE(m_pageState->totalCount(), 25);
        QVERIFY(!m_pageState->isLoading());
        QCOMPARE(m_state->listLoad().failuresShown(), 1);

        // The next answer clears it.
        m_server.onJson("POST", "/admin/members/search", umStatePage({4}, 1));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 1);
    }

    // Two searches overlap and the first one sent is answered last. The rows, the total and the
    // loading flag must all follow the newer one.
    void aNewerLoadDropsTheOlderAnswer()
    {
        // Removes the standing reply from init(), so the two searches take the queued ones in
        // order: the held one first, then the one with member 9.
        m_server.clearReplies();
        m_server.enqueue("POST", "/admin/members/search", CannedReply{.body = umStatePage({1, 2, 3}, 3), .held = true});
        m_server.enqueue("POST", "/admin/members/search", CannedReply{.body = umStatePage({9}, 1)});
        // The request goes out without runTask(), which lets the older load hang while the newer
        // one runs.
        auto older = m_state->load(std::nullopt);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());

        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        m_server.releaseHeldReplies();
        // The dropped load must still come to an end. Only finished is checked, and its three rows
        // must not replace the single one shown.
        const auto outcome = runTask(std::move(older));
        QVERIFY(outcome.finished);

        QCOMPARE(m_state->rows().size(), 1);
        QCOMPARE(m_state->rows().at(0).id, 9);
        QCOMPARE(m_pageState->totalCount(), 1);
        QVERIFY(!m_pageState->isLoading());
    }

    // Status and delete send the status; a done one lists the members again, a refused one says why.
    void aStatusChangeIsSentAndAnswered_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("sentStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("status done") << false << 200 << u"BANNED"_qs << u"用戶狀態已更新為: Banned"_qs;
        QTest::newRow("status refused") << false << 500 << u"BANNED"_qs << u"更新用戶狀態失敗: no"_qs;
        // Deleting uses the same address as a status change and differs in the status sent,
        // DELETED, and in its messages.
        QTest::newRow("delete done") << true << 200 << u"DELETED"_qs << u"用戶已刪除"_qs;
        QTest::newRow("delete refused") << true << 500 << u"DELETED"_qs << u"刪除用戶失敗: no"_qs;
    }

    void aStatusChangeIsSentAndAnswered()
    {
        QFETCH(bool, deleting);
        QFETCH(int, replyStatus);
        QFETCH(QString, sentStatus);
        QFETCH(QString, message);
        m_server.onJson("POST", "/admin/members/7/status",
                        replyStatus == 200 ? umStateMember(7, "2026-01-02T08:00:00Z", "2026-01-02T08:00:00Z")
                                           : QByteArray(R"({"message":"no"})"),
                        replyStatus);
        const auto outcome = runTask(deleting ? m_state->deleteMember(7) : m_state->changeStatus(7, u"BANNED"_qs));

        // A refused request still ends the task normally. The refusal is in the result, with done
        // false, failure set and the server's words after the prefix.
        QVERIFY(outcome.ok());
        const MemberActionResult &result = *outcome.value;
        QCOMPARE(result.done, replyStatus == 200);
        QCOMPARE(result.message, message);
        QCOMPARE(bool(result.failure), replyStatus != 200);
        const auto sent = requestsTo("/admin/members/7/status");
        QCOMPARE(sent.size(), 1);
        // The new status travels in the query string, not in the body.
        QCOMPARE(QUrlQuery(sent.at(0).query).queryItemValue(u"newStatus"_qs), sentStatus);
        // A done change lists every member again.
        if (replyStatus == 200)
            QTRY_COMPARE(searches(), 1);
        // Gives the event loop a turn before the exact count, so a search started after a refusal,
        // or a second one after a success, has a chance to be logged.
        QTest::qWait(0);
        QCOMPARE(searches(), replyStatus == 200 ? 1 : 0);
    }

    void aSavedMemberIsSentAndAnswered_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("create done") << false << 200 << u"創建用戶成功"_qs;
        QTest::newRow("create refused") << false << 500 << u"創建用戶失敗: taken"_qs;
        QTest::newRow("edit done") << true << 200 << u"用戶更新成功"_qs;
        QTest::newRow("edit refused") << true << 500 << u"更新用戶失敗: taken"_qs;
    }

    void aSavedMemberIsSentAndAnswered()
    {
        QFETCH(bool, editing);
        QFETCH(int, replyStatus);
        QFETCH(QString, message);
        const QByteArray path = editing ? "/admin/members/7/update" : "/admin/members/create-user";
        m_server.onJson("POST", path,
                        replyStatus == 200 ? umStateMember(7, "2026-01-02T08:00:00Z", "2026-01-02T08:00:00Z")
                                           : QByteArray(R"({"message":"taken"})"),
                        replyStatus);
        // Each mode leaves out what it does not send: an edit has no password or role, a new
        // member has no status.
        MemberFormValues values{.username = u"carol"_qs,
                                .password = editing ? QString() : u"s3cret!"_qs,
                                .email = u"carol@example.com"_qs,
                                .phone = u"0912"_qs,
                                .role = editing ? QString() : u"USER"_qs,
                                .status = editing ? u"SUSPENDED"_qs : QString(),
                                .remark = u"note"_qs};
        // The id decides the mode: 7 goes to that member's update address, and nullopt to the
        // create address.
        const auto outcome =
            runTask(m_state->saveMember(editing ? std::optional<qint64>(7) : std::nullopt, std::move(values)));

        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->done, replyStatus == 200);
        QCOMPARE(outcome.value->message, message);
        const Json body = lastBodyTo(path);
        QCOMPARE(umStateText(body, "username"), u"carol"_qs);
        QCOMPARE(umStateText(body, "email"), u"carol@example.com"_qs);
        QCOMPARE(umStateText(body, "remark"), u"note"_qs);
        if (editing) {
            QCOMPARE(umStateText(body, "id"), u"7"_qs);
            QCOMPARE(umStateText(body, "status"), u"SUSPENDED"_qs);
            // Asks for the key itself, since umStateText() would give "<null>" for a null password
            // as well as for none.
            QVERIFY(!body.contains("password"));
        } else {
            QCOMPARE(umStateText(body, "password"), u"s3cret!"_qs);
            QCOMPARE(umStateText(body, "role"), u"USER"_qs);
        }
        if (replyStatus == 200)
            QTRY_COMPARE(searches(), 1);
        // The reload is started by the action but not awaited in its result, so the success case
        // polls for it first.
        QCOMPARE(searches(), replyStatus == 200 ? 1 : 0);
    }

    void clearEmptiesTheFormOnly()
    {
        QVERIFY(load());
        m_state->form().keyword = u"bob"_qs;
        m_state->form().startDate = QDateTime::currentDateTime();
        // Clearing changes the form and sends nothing, so the two loaded rows stay until the next
        // load. A search parameter built from the cleared form must have lost the keyword too.
        m_state->clearForm();
        QVERIFY(!m_state->form().keyword);
        QVERIFY(!m_state->form().startDate);
        QVERIFY(!m_state->searchParam(m_state->form()).keyword);
        QCOMPARE(m_state->rows().size(), 2);
    }
};

// No widgets are used, so this runs on a QCoreApplication, which still provides the event loop the
// network calls need.
QTEST_GUILESS_MAIN(UserManagementStateTest)
#include "tst_user_management_state.moc"
