// The store page's state without its widgets, against the fake marketplace server over loopback: the search it
// sends per page and filter, the rows, total and counts of an answer, a failed load told in words, an older load
// dropped by a newer one, and the status, delete, create and edit requests with what they answer.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/commerce/store_management_state.h"
#include "features/admin/framework/admin_page_state.h"

#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::api::Json;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::StoreActionResult;
using porlu::features::admin::StoreFormValues;
using porlu::features::admin::StoreManagementState;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// Page and size of this search travel in the JSON body, so the tests read them there and not from
// a query.
const QByteArray kStoreStateSearchPath = "/admin/stores/search";

// The active argument is raw JSON text, so "true" and "false" go in as they are and an empty one
// leaves the isActive key out. That third case makes a store without a status. Name and id go
// together: id 4 is "store4".
QByteArray storeStateStore(qint64 id, const QByteArray &active)
{
    QByteArray store = "{\"id\":" + QByteArray::number(id) + ",\"name\":\"store" + QByteArray::number(id)
                       + "\",\"productCount\":2,\"rating\":4.5";
    if (!active.isEmpty())
        store += ",\"isActive\":" + active;
    return store + "}";
}

// The total is given apart from the list, so a page of two stores can claim 25 in all and show
// which number the state uses.
QByteArray storeStatePage(const QList<QByteArray> &stores, int total)
{
    return "{\"content\":[" + stores.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

// A missing key, a null and a body that is no object all read as "<null>". An empty string stays
// an empty string, which lets a test tell a blank field that was sent from one left out. Numbers
// come back as text, so page 3 reads "3".
QString storeStateText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// Here the actions return tasks with a StoreActionResult, so a test runs one and reads its outcome
// directly. The reload that follows a done action is not part of that outcome and has to be
// awaited through the server's record.
class StoreManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // The API refers to the client and the state refers to the API, so init builds them in this
    // order and cleanup releases them in reverse.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminStoresApi> m_api;
    // The same object the state works on: tests set the page here and read the total and the
    // loading flag from it.
    std::shared_ptr<AdminPageState> m_pageState;
    // The state's clock. The lambda given to it in init reads this member, so the time it sees
    // stays at 10:00 UTC on 5 March 2026, whatever day the tests run.
    QDateTime m_now = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    std::unique_ptr<StoreManagementState> m_state;

    // Keeps the order in which the server recorded the requests, which lastBodyTo relies on to
    // find the latest.
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Tests that act without loading first expect 1 after a done action and 0 after a refused one.
    int searches() const { return int(requestsTo("POST", kStoreStateSearchPath).size()); }
    // With no matching request this gives a null Json, whose fields all read as "<null>". A check
    // for an unset field therefore proves nothing by itself, so the tests also count the requests
    // or check a field that is set.
    Json lastBodyTo(const QByteArray &method, const QByteArray &path) const
    {
        const auto found = requestsTo(method, path);
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // True once the task has ended normally, which includes a load the server refused. The failure
    // itself is in loadError.
    bool load() { return runTask(m_state->load()).ok(); }

private Q_SLOTS:
    // The server must listen before the first init, which takes the client's base address from it.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Clears what the last test left and registers the default answer: store 1 enabled, store 2
    // disabled, 25 in all. Registering the same path again inside a test replaces it.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", kStoreStateSearchPath,
                        storeStatePage({storeStateStore(1, "true"), storeStateStore(2, "false")}, 25));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminStoresApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_state = std::make_unique<StoreManagementState>(*m_api, m_pageState, nullptr, [this] { return m_now; });
    }

    // Releases held replies before waiting, as a load stuck on one would never stop loading. Qt
    // Test calls this after a failed test too, so one that stopped halfway is still wound down.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        // A reload an action started ends before its client goes.
        QTRY_VERIFY(!m_pageState->isLoading());
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    // The search carries the page and the form's filters; an unset one is not sent.
    void theSearchSendsPageAndFilters_data()
    {
        QTest::addColumn<bool>("withRange");
        QTest::addColumn<QString>("active");
        // The filter has three states: unset, true and false. The disabled row guards the last
        // one, since false must be sent and not be taken for no filter.
        QTest::newRow("no filters") << false << u"<null>"_qs;
        QTest::newRow("range and enabled") << true << u"true"_qs;
        QTest::newRow("disabled") << false << u"false"_qs;
    }

    void theSearchSendsPageAndFilters()
    {
        QFETCH(bool, withRange);
        QFETCH(QString, active);
        m_pageState->updatePagination(3, 20);
        if (withRange) {
            m_state->form().startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
            m_state->form().endDate = QDateTime(QDate(2026, 1, 31), QTime(23, 59), Qt::UTC);
        }
        // The form's value is assigned only when the row names one, so it stays unset in the row
        // without filters.
        if (active != u"<null>")
            m_state->form().active = active == u"true";

        QVERIFY(load());

        const Json body = lastBodyTo("POST", kStoreStateSearchPath);
        QCOMPARE(storeStateText(body, "page"), u"3"_qs);
        QCOMPARE(storeStateText(body, "size"), u"20"_qs);
        QCOMPARE(storeStateText(body, "isActive"), active);
        QCOMPARE(storeStateText(body, "startDate") != u"<null>", withRange);
        QCOMPARE(storeStateText(body, "endDate") != u"<null>", withRange);
        // The range starts at midnight UTC, so the day also shows a shift of time zone: sent as
        // local time five hours behind UTC, it would begin with 2025-12-31.
        QVERIFY(storeStateText(body, "startDate").startsWith(withRange ? u"2026-01-01"_qs : u"<null>"_qs));

        // Clear empties the form; a search goes back to the first page.
        m_state->clearForm();
        m_state->search();
        // The second search is waited for before the loading flag is looked at, because the flag
        // may still be false when search() returns. After that the last body belongs to the
        // cleared search.
        QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_pageState->isLoading());
        const Json cleared = lastBodyTo("POST", kStoreStateSearchPath);
        // Back from page 3, which was set at the start of the test.
        QCOMPARE(storeStateText(cleared, "page"), u"1"_qs);
        QCOMPARE(storeStateText(cleared, "isActive"), u"<null>"_qs);
        QCOMPARE(storeStateText(cleared, "startDate"), u"<null>"_qs);
    }

    void anAnswerGivesRowsTotalAndCounts()
    {
        // Four stores with the statuses true, false, true and none, and a total of 31 that fits
        // none of the counts below.
        m_server.onJson("POST", kStoreStateSearchPath,
                        storeStatePage({storeStateStore(1, "true"), storeStateStore(2, "false"),
                                        storeStateStore(3, "true"), storeStateStore(4, QByteArray())},
                                       31));
        QSignalSpy loaded(m_state.get(), &StoreManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(loaded.size(), 1);
        QCOMPARE(m_state->rows().size(), 4);
        QCOMPARE(m_state->rows().at(1).name.value_or(QString()), u"store2"_qs);
        QCOMPARE(m_pageState->totalCount(), 31);
        QVERIFY(!m_pageState->isLoading());
        QVERIFY(!m_state->loadError());
        // A store without a status counts in the total only.
        QCOMPARE(m_state->totalStores(), 4);
        // Counted over the loaded rows: two enabled and one disabled. They add up to 3 of 4, as
        // store 4 has no status, and the total of 31 plays no part.
        QCOMPARE(m_state->enabledStores(), 2);
        QCOMPARE(m_state->disabledStores(), 1);
        // A missing status is shown as a dash and not as disabled.
        QCOMPARE(StoreManagementState::statusText(m_state->rows().at(3).isActive), u"-"_qs);
        QCOMPARE(StoreManagementState::ratingText(m_state->rows().at(0).rating), u"4.5"_qs);
    }

    // An answer without a total keeps the one shown; no body is an empty page.
    void anAnswerWithoutTotalKeepsTheShownOne()
    {
        QVERIFY(load());
        QCOMPARE(m_pageState->totalCount(), 25);
        // The answer has content but no totalElements. The page total stays at 25, while
        // totalStores follows the rows and becomes 1.
        m_server.onJson("POST", kStoreStateSearchPath, "{\"content\":[" + storeStateStore(5, "true") + "]}");
        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        QCOMPARE(m_pageState->totalCount(), 25);
        QCOMPARE(m_state->totalStores(), 1);
        m_server.onJson("POST", kStoreStateSearchPath, QByteArray(), 204);
        QVERIFY(load());
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_state->totalStores(), 0);
    }

    // A failure keeps the rows and the total and is told in the page's words, never the program's.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // The server's message is put after the page's sentence when the body has one. An HTML
        // body has none, so the sentence is shown alone.
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"down"})") << u"加載商店列表失敗: down"_qs;
        QTest::newRow("a page without words")
            << 502 << QByteArray("<html>Bad gateway</html>") << u"加載商店列表失敗"_qs;
        // A 200 can still be a failed load: content is an object here and not a list. Its
        // totalElements of 9 must not be taken over either, so the total stays at 25.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":9,"content":{"id":1}})") << u"加載商店列表失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Fills the state with two rows and a total of 25, so that there is something for the
        // failure to keep.
        QVERIFY(load());
        m_server.onJson("POST", kStoreStateSearchPath, body, status);
        QSignalSpy failed(m_state.get(), &StoreManagementState::loadFailed);
        QSignalSpy loaded(m_state.get(), &StoreManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(error));
        QCOMPARE(m_state->rows().size(), 2);
        QCOMPARE(m_pageState->totalCount(), 25);
        QVERIFY(!m_pageState->isLoading());
        // One failed load counts as one failure shown, so the user is not told twice.
        QCOMPARE(m_state->listLoad().failuresShown(), 1);

        // The next answer clears it.
        m_server.onJson("POST", kStoreStateSearchPath, storeStatePage({storeStateStore(4, "true")}, 1));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 1);
    }

    void aNewerLoadDropsTheOlderAnswer()
    {
        // Without the default reply the queue decides: the first search is held back and the
        // second is answered at once.
        m_server.clearReplies();
        m_server.enqueue(
            "POST", kStoreStateSearchPath,
            CannedReply{.body = storeStatePage(
                            {storeStateStore(1, "true"), storeStateStore(2, "true"), storeStateStore(3, "true")}, 3),
                        .held = true});
        m_server.enqueue("POST", kStoreStateSearchPath,
                         CannedReply{.body = storeStatePage({storeStateStore(9, "false")}, 1)});
        // Calling load() already sends the request; the task is kept and run later, after the
        // newer load is done.
        auto older = m_state->load();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());

        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        // The older answer is let go only after the newer one has been shown, which is the order
        // that could overwrite it.
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(older));
        QVERIFY(outcome.finished);

        QCOMPARE(m_state->rows().size(), 1);
        // Store 9 and a total of 1 come from the newer answer. The older one would have left three
        // enabled stores and none disabled, so the count below tells them apart too.
        QCOMPARE(m_state->rows().at(0).id, std::optional<qint64>(9));
        QCOMPARE(m_pageState->totalCount(), 1);
        QCOMPARE(m_state->disabledStores(), 1);
        QVERIFY(!m_pageState->isLoading());
    }

    // Enabling and disabling each have their call; a done one lists the stores again, a refused one says why.
    void aStatusChangeIsSentAndAnswered_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("message");
        // The direction is in the path, so the row names the path it expects and a call to the
        // wrong one is not counted.
        QTest::newRow("enable done") << true << 200 << QByteArray("/admin/stores/4/enable")
                                     << u"商店狀態已更新為: Active"_qs;
        QTest::newRow("disable done") << false << 200 << QByteArray("/admin/stores/4/disable")
                                      << u"商店狀態已更新為: Disabled"_qs;
        QTest::newRow("disable refused") << false << 500 << QByteArray("/admin/stores/4/disable")
                                         << u"更新商店狀態失敗: no"_qs;
    }

    void aStatusChangeIsSentAndAnswered()
    {
        QFETCH(bool, active);
        QFETCH(int, replyStatus);
        QFETCH(QByteArray, path);
        QFETCH(QString, message);
        const bool done = replyStatus == 200;
        m_server.onJson("POST", path, done ? storeStateStore(4, active ? "true" : "false") : R"({"message":"no"})",
                        replyStatus);

        // No load comes before the action, so a search seen afterwards is the action's own reload.
        const auto outcome = runTask(m_state->changeStatus(4, active));

        // A refusal is an ordinary result and not a failed task: ok() holds in each row, and done
        // tells the two apart.
        QVERIFY(outcome.ok());
        const StoreActionResult &result = *outcome.value;
        QCOMPARE(result.done, done);
        QCOMPARE(result.message, message);
        // The failure is set exactly when the change was refused, so a caller can test it instead
        // of the message.
        QCOMPARE(bool(result.failure), !done);
        QCOMPARE(requestsTo("POST", path).size(), 1);
        // The reload may still be on its way when the action's task has ended, so it is polled
        // for. After a refusal the count at the end must still be 0.
        if (done)
            QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), done ? 1 : 0);
    }

    void aDeleteIsSentAndAnswered_data()
    {
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << 200 << u"商店已刪除"_qs;
        QTest::newRow("refused") << 500 << u"刪除商店失敗: in use"_qs;
    }

    void aDeleteIsSentAndAnswered()
    {
        QFETCH(int, replyStatus);
        QFETCH(QString, message);
        const bool done = replyStatus == 200;
        // A done delete is answered with a 200 and an empty body, so the state must not need a
        // store in the reply.
        m_server.onJson("DELETE", "/admin/stores/2", done ? QByteArray() : R"({"message":"in use"})", replyStatus);

        const auto outcome = runTask(m_state->deleteStore(2));

        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->done, done);
        QCOMPARE(outcome.value->message, message);
        QCOMPARE(requestsTo("DELETE", "/admin/stores/2").size(), 1);
        if (done)
            QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), done ? 1 : 0);
    }

    // The form's values go out as typed; a refusal keeps its failure for the form to place at its field.
    void aSavedStoreIsSentAndAnswered_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("create done") << false << 200 << u"商店已新增"_qs;
        // A 409 and a 500 are told in the same way: the sentence of the action, then the server's
        // message.
        QTest::newRow("create refused") << false << 409 << u"新增商店失敗: taken"_qs;
        QTest::newRow("edit done") << true << 200 << u"商店更新成功"_qs;
        QTest::newRow("edit refused") << true << 500 << u"更新商店失敗: taken"_qs;
    }

    void aSavedStoreIsSentAndAnswered()
    {
        QFETCH(bool, editing);
        QFETCH(int, replyStatus);
        QFETCH(QString, message);
        const bool done = replyStatus == 200;
        // Both calls are a POST, and an edit has its id and /update in the path.
        const QByteArray path = editing ? "/admin/stores/3/update" : "/admin/stores";
        m_server.onJson("POST", path, done ? storeStateStore(3, "false") : R"({"message":"taken"})", replyStatus);
        // Two values are chosen for their edge: blank business hours and active set to false. Both
        // must be sent, not dropped as if nothing had been filled in.
        StoreFormValues values{.name = u"Durian"_qs,
                               .description = u"Spiky"_qs,
                               .address = u"No. 2 Road"_qs,
                               .phone = u"0933"_qs,
                               .email = u"d@example.com"_qs,
                               .businessHours = QString(),
                               .active = false};

        // Only the chosen branch runs, so the values are moved once.
        const auto outcome =
            runTask(editing ? m_state->updateStore(3, std::move(values)) : m_state->createStore(12, std::move(values)));

        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->done, done);
        QCOMPARE(outcome.value->message, message);
        QCOMPARE(bool(outcome.value->failure), !done);
        QCOMPARE(requestsTo("POST", path).size(), 1);
        const Json body = lastBodyTo("POST", path);
        QCOMPARE(storeStateText(body, "isActive"), u"false"_qs);
        // The two bodies differ in shape. A create nests the store's fields under "store", with
        // isActive and ownerUserId beside it, while an edit has them all at the top level. That is
        // why isActive is read from the body in both cases.
        const Json store = editing ? body : body["store"];
        QCOMPARE(storeStateText(store, "name"), u"Durian"_qs);
        QCOMPARE(storeStateText(store, "description"), u"Spiky"_qs);
        QCOMPARE(storeStateText(store, "address"), u"No. 2 Road"_qs);
        QCOMPARE(storeStateText(store, "phone"), u"0933"_qs);
        QCOMPARE(storeStateText(store, "email"), u"d@example.com"_qs);
        // An empty text, not "<null>": the blank field was sent, so an edit can clear business
        // hours that were set before.
        QCOMPARE(storeStateText(store, "businessHours"), QString());
        if (!editing)
            QCOMPARE(storeStateText(body, "ownerUserId"), u"12"_qs);
        // A done save lists the stores again once, while a refused one leaves the list alone.
        if (done)
            QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), done ? 1 : 0);
    }
};

// The state is built without a parent widget here, so a core application with an event loop is
// enough and no display is needed.
QTEST_GUILESS_MAIN(StoreManagementStateTest)
#include "tst_store_management_state.moc"
