// The errand service page's state without its page, against the fake marketplace server over loopback: the
// search its status filter and range send per page, the rows and total of an answer, a failed load told in
// words, an older load dropped by a newer one, and a rider's status change, revocation and edit, each done and
// refused, told in words and followed by a reload.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/commerce/delivery_service_management_state.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/ui_kit/app_text_field.h"

#include "porlu/api/api/admin_delivery_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

using namespace porlu;
using porlu::api::Json;
using porlu::core::ToastKind;
using porlu::features::admin::AdminConfirmDialog;
using porlu::features::admin::AdminPageState;
using porlu::features::admin::DeliveryServiceManagementState;
using porlu::features::admin::FormDialog;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// The fake server keeps path and query apart, so this path has no query text. Page and size are
// read from the recorded request's query instead.
const QByteArray kErrandStateSearchPath = "/admin/delivery/deliveryers/search";

// Writes a rider as JSON text by hand, so an order id goes in unescaped and must hold no quotes.
// An empty order leaves the deliveringOrderId key out altogether, and that key is what tells a
// delivering rider from a standby one. errandStateRider(1, true, "SO9") gives "Rider 1", enabled
// and on order SO9. No location is written, which the "Unknown" location text depends on.
QByteArray errandStateRider(qint64 id, bool enabled, const QByteArray &order = QByteArray())
{
    QByteArray rider = "{\"userId\":" + QByteArray::number(id) + ",\"displayName\":\"Rider " + QByteArray::number(id)
                       + "\",\"enabled\":" + (enabled ? "true" : "false")
                       + ",\"deliveryAreas\":[\"台北市\"],\"createdAt\":\"2025-12-01T08:00:00\","
                         "\"updatedAt\":\"2026-03-01T09:05:00\"";
    if (!order.isEmpty())
        rider += ",\"deliveringOrderId\":\"" + order + "\"";
    return rider + "}";
}

// The total is passed in and not counted from the riders, so a test can tell whether the state
// took totalElements or the number of rows.
QByteArray errandStatePage(const QList<QByteArray> &riders, int total)
{
    return "{\"content\":[" + riders.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

// One rider per status: 1 is delivering, 2 is on standby, 3 is disabled. The action tests pick
// riders by these ids, so a change here reaches them too. The total of 17 differs from the three
// rows on purpose of the checks on paging.
QByteArray errandStateSeeded()
{
    return errandStatePage({errandStateRider(1, true, "SO9"), errandStateRider(2, true), errandStateRider(3, false)},
                           17);
}

// Folds a body that is no object, a missing key and a null value into "<null>", so a filter left
// out and one sent as null compare alike. Strings come back without quotes and other values as
// JSON text, so the flag true reads "true". The contains check has to run before the lookup, as a
// const Json cannot add a missing key.
QString errandStateText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// One server listens for the whole run, while init builds a new client, API, page state and state
// for each test. Replies and recorded requests are cleared there as well, so request counts start
// from zero in each test.
class DeliveryServiceManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // Each of these is built on the one before it: the API takes the client by reference and the
    // state takes the API. init creates them in this order and cleanup takes them down from the
    // other end.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminDeliveryApi> m_api;
    // Shared with the state under test: a test sets page and status through this pointer and reads
    // total and loading back from it.
    std::shared_ptr<AdminPageState> m_pageState;
    // Where the confirmation and the form open; the state needs no page.
    std::unique_ptr<QWidget> m_context;
    std::unique_ptr<DeliveryServiceManagementState> m_state;
    // What the state told the user, in the order it was told. An empty list is a result too: it
    // shows that a cancelled or refused step stayed silent.
    QList<std::pair<QString, ToastKind>> m_notices;

    // Picks the matching requests out of the server's record and keeps their order, so last() is
    // the latest one sent.
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Searches recorded since init. A test that loads once before its action stands at 1, so a
    // reload after the action shows as 2.
    int searches() const { return int(requestsTo("POST", kErrandStateSearchPath).size()); }
    // Tells that the load task ran to its end, not that the server answered well. It is true after
    // a 500 as well, so a failure has to be read from loadError or the loadFailed signal.
    bool load() { return runTask(m_state->load()).ok(); }
    // Polls the context's children until a dialog of this type is visible, so callers need not
    // assume it is open when the action returns. The wait's own result is dropped, and the pointer
    // from the last look is returned. It is null when no such dialog turned up, so callers check
    // it before use.
    template<class Dialog>
    Dialog *waitForErrandDialog() const
    {
        Dialog *found = nullptr;
        (void)porlu::test::waitFor([&] {
            found = m_context->findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    // Searches the rows of the last load, so a load has to come first. An id that is not among
    // them gives a default rider instead of an error.
    api::Deliveryer loadedRider(qint64 id) const
    {
        for (const api::Deliveryer &rider : m_state->rows()) {
            if (rider.userId == id)
                return rider;
        }
        return {};
    }

private Q_SLOTS:
    // Runs once, before the first init, because init needs the listening server's address for its
    // client. The locale is set on a shared instance and so holds for all tests here.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Old replies are cleared before the seeded search reply is registered, so nothing set by the
    // previous test is left. A test changes the answer by registering the same method and path
    // again.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", kErrandStateSearchPath, errandStateSeeded());
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminDeliveryApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_context = std::make_unique<QWidget>();
        m_context->show();
        m_state = std::make_unique<DeliveryServiceManagementState>(*m_api, m_pageState, m_context.get());
        m_notices.clear();
        // Connected before any action runs, so no notice is missed. The state is destroyed in
        // cleanup, which ends the connection before the next test makes its own.
        connect(m_state.get(), &DeliveryServiceManagementState::notified, this,
                [this](const QString &message, ToastKind kind) {
                    m_notices.append({message, kind});
                });
    }

    // Qt Test runs this after a failed test too. Held replies are let go first, because a load
    // still waiting for one would keep the page loading and the wait below would time out.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        // A reload an action started ends before its client goes.
        QTRY_VERIFY(!m_pageState->isLoading());
        // The state goes first, as it was given the API by reference and the context by pointer.
        // The client goes last, since the API refers to it.
        m_state.reset();
        m_context.reset();
        m_api.reset();
        m_client.reset();
    }

    // The status word becomes the search's two flags, the range goes with them, the page in the query.
    void theSearchSendsStatusRangeAndPage_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withRange");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("delivering");
        // "<null>" stands for a flag that is not sent. All statuses send neither flag, standby
        // sends enabled true with isDelivering false, delivering sends both as true, and disabled
        // sends enabled false and leaves isDelivering out.
        QTest::newRow("all") << AdminPageState::allStatuses() << false << u"<null>"_qs << u"<null>"_qs;
        QTest::newRow("standby with a range") << u"待命"_qs << true << u"true"_qs << u"false"_qs;
        QTest::newRow("delivering") << u"配送中"_qs << false << u"true"_qs << u"true"_qs;
        QTest::newRow("disabled") << u"已停用"_qs << true << u"false"_qs << u"<null>"_qs;
    }

    void theSearchSendsStatusRangeAndPage()
    {
        QFETCH(QString, status);
        QFETCH(bool, withRange);
        QFETCH(QString, enabled);
        QFETCH(QString, delivering);
        // The page is set before the status, and page 4 is still expected in the request, so
        // choosing a status must not move the page by itself.
        m_pageState->updatePagination(4, 10);
        m_pageState->updateSelectedStatus(status);
        if (withRange) {
            m_state->form().startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
            m_state->form().endDate = QDateTime(QDate(2026, 1, 31), QTime(0, 0), Qt::UTC);
        }

        QVERIFY(load());

        const auto sent = requestsTo("POST", kErrandStateSearchPath);
        // A single request also shows that setting the page, the status and the range sent no
        // search of their own.
        QCOMPARE(sent.size(), 1);
        const QUrlQuery query(QString::fromUtf8(sent.first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), u"4"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), u"10"_qs);
        const Json body = api::parseJson(sent.first().body);
        QCOMPARE(errandStateText(body, "enabled"), enabled);
        QCOMPARE(errandStateText(body, "isDelivering"), delivering);
        // The range is checked for presence here, not for its format. Without a range both dates
        // must be left out.
        QCOMPARE(errandStateText(body, "startDate") != u"<null>", withRange);
        QCOMPARE(errandStateText(body, "endDate") != u"<null>", withRange);

        // Clear drops the range and the status; a search goes back to the first page.
        m_state->clearForm();
        m_state->search();
        // search() hands back no task to run, so the test polls. The count comes first: the
        // loading flag alone could be seen as false before the reload has begun.
        QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_pageState->isLoading());
        const auto again = requestsTo("POST", kErrandStateSearchPath).last();
        QCOMPARE(QUrlQuery(QString::fromUtf8(again.query)).queryItemValue(u"page"_qs), u"1"_qs);
        const Json cleared = api::parseJson(again.body);
        QCOMPARE(errandStateText(cleared, "enabled"), u"<null>"_qs);
        QCOMPARE(errandStateText(cleared, "startDate"), u"<null>"_qs);
    }

    void anAnswerGivesRowsAndTotal()
    {
        // The state reports loading before any load was asked for, so a page has no moment in
        // which it looks loaded and empty.
        QVERIFY(m_state->isLoading());
        // Both spies are set up before the load, as loadStarted would otherwise be missed.
        QSignalSpy started(m_state.get(), &DeliveryServiceManagementState::loadStarted);
        QSignalSpy loaded(m_state.get(), &DeliveryServiceManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(started.size(), 1);
        QCOMPARE(loaded.size(), 1);
        QVERIFY(!m_state->isLoading());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 3);
        // Taken from totalElements: 17, although the page holds three rows.
        QCOMPARE(m_pageState->totalCount(), 17);
        // The three seeded riders give the three status words in turn: enabled with an order,
        // enabled without one, and disabled.
        QCOMPARE(DeliveryServiceManagementState::riderStatus(m_state->rows().at(0)), u"配送中"_qs);
        QCOMPARE(DeliveryServiceManagementState::riderStatus(m_state->rows().at(1)), u"待命"_qs);
        QCOMPARE(DeliveryServiceManagementState::riderStatus(m_state->rows().at(2)), u"已停用"_qs);
        QCOMPARE(DeliveryServiceManagementState::locationText(m_state->rows().at(0)), u"Unknown"_qs);

        // No body is an empty page.
        m_server.onJson("POST", kErrandStateSearchPath, QByteArray(), 204);
        QVERIFY(load());
        QVERIFY(m_state->rows().isEmpty());
        QCOMPARE(m_pageState->totalCount(), 0);
    }

    // A failure keeps the rows and is told in the page's words, never the program's.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // A JSON message is put after the page's own sentence, so "down" ends up behind the colon.
        // The HTML body in the next row has no message to take, so the sentence stands alone and
        // no markup reaches the user.
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"down"})") << u"加載配送員數據失敗: down"_qs;
        QTest::newRow("a page without words")
            << 502 << QByteArray("<html>Bad gateway</html>") << u"加載配送員數據失敗"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // This good load comes first so that there are three rows and a total of 17 for the
        // failure to keep.
        QVERIFY(load());
        m_server.onJson("POST", kErrandStateSearchPath, body, status);
        QSignalSpy failed(m_state.get(), &DeliveryServiceManagementState::loadFailed);
        QSignalSpy loaded(m_state.get(), &DeliveryServiceManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        // A failed load must not emit rowsLoaded, even though the old rows are still there to
        // show.
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(error));
        QCOMPARE(m_state->rows().size(), 3);
        QCOMPARE(m_pageState->totalCount(), 17);
        QVERIFY(!m_state->isLoading());
        QVERIFY(!m_pageState->isLoading());

        // The next answer clears it.
        m_server.onJson("POST", kErrandStateSearchPath, errandStatePage({errandStateRider(4, true)}, 1));
        QVERIFY(load());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 1);
    }

    void aNewerLoadDropsTheOlderAnswer()
    {
        // The seeded reply is removed so that the two queued ones answer in turn: the first search
        // is held, the second is answered at once.
        m_server.clearReplies();
        m_server.enqueue("POST", kErrandStateSearchPath, CannedReply{.body = errandStateSeeded(), .held = true});
        m_server.enqueue("POST", kErrandStateSearchPath,
                         CannedReply{.body = errandStatePage({errandStateRider(6, false)}, 1)});
        // The load starts with the call, not when the task is run: its request reaches the server
        // while the task is merely kept here.
        auto older = m_state->load();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_state->isLoading());

        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        m_server.releaseHeldReplies();
        // The older task is run to its end so that its late answer has had its chance to overwrite
        // the rows. It has to finish, but whether it reports a value is left open.
        const auto outcome = runTask(std::move(older));
        QVERIFY(outcome.finished);

        QCOMPARE(m_state->rows().size(), 1);
        // Rider 6 and a total of 1 belong to the newer answer. Had the older one won, there would
        // be three rows and a total of 17.
        QCOMPARE(m_state->rows().at(0).userId, 6);
        QCOMPARE(m_pageState->totalCount(), 1);
        QVERIFY(!m_state->isLoading());
        QVERIFY(!m_pageState->isLoading());
    }

    // A done change is told and the riders are read again; a refused one says why and reads nothing.
    void aStatusChangeIsToldAndReloads_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        // Each row moves a seeded rider to the other state: 3 starts disabled and 2 starts
        // enabled. The refused row expects the server's "busy" after the colon.
        QTest::newRow("enabled") << qint64(3) << true << 200 << u"配送員已啟用"_qs;
        QTest::newRow("disabled") << qint64(2) << false << 200 << u"配送員已停用"_qs;
        QTest::newRow("refused") << qint64(2) << false << 500 << u"更新配送員狀態失敗: busy"_qs;
    }

    void aStatusChangeIsToldAndReloads()
    {
        QFETCH(qint64, id);
        QFETCH(bool, enable);
        QFETCH(int, replyStatus);
        QFETCH(QString, message);
        const bool done = replyStatus == 200;
        QVERIFY(load());
        const QByteArray path = "/admin/delivery/deliveryers/" + QByteArray::number(id) + "/status";
        m_server.onJson("POST", path, done ? errandStateRider(id, enable) : R"({"message":"busy"})", replyStatus);

        m_state->setRiderEnabled(loadedRider(id), enable);

        // setRiderEnabled returns nothing to wait on, so the notice is what tells that the reply
        // was handled.
        QTRY_COMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(m_notices.first().second, done ? ToastKind::success : ToastKind::error);
        const auto sent = requestsTo("POST", path);
        QCOMPARE(sent.size(), 1);
        // The new state travels in the query, not in a body.
        QCOMPARE(QUrlQuery(QString::fromUtf8(sent.first().query)).queryItemValue(u"enabled"_qs),
                 enable ? u"true"_qs : u"false"_qs);
        // The reload is awaited only after a done change. The exact count below then catches a
        // second reload, or any reload after a refusal.
        if (done)
            QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), done ? 2 : 1);
    }

    void aRevocationIsConfirmedThenSent_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << true << 200 << u"配送員身份已撤銷"_qs;
        QTest::newRow("refused") << true << 500 << u"撤銷配送員身份失敗: gone"_qs;
        // The 200 is still registered for the cancelled row, so a DELETE sent by mistake would be
        // answered and recorded.
        QTest::newRow("cancelled") << false << 200 << QString();
    }

    void aRevocationIsConfirmedThenSent()
    {
        QFETCH(bool, confirm);
        QFETCH(int, replyStatus);
        QFETCH(QString, message);
        QVERIFY(load());
        const QByteArray path = "/admin/delivery/deliveryers/3";
        m_server.onJson("DELETE", path, replyStatus == 200 ? errandStateRider(3, false) : R"({"message":"gone"})",
                        replyStatus);

        m_state->revokeRider(loadedRider(3));

        auto *dialog = waitForErrandDialog<AdminConfirmDialog>();
        QVERIFY(dialog);
        // The question names both the rider and the id, since display names need not be unique.
        QCOMPARE(dialog->messageLabel()->text(), u"確定要撤銷 Rider 3（ID: 3）的配送員身份嗎？"_qs);
        if (!confirm) {
            dialog->cancelButton()->click();
            // Waits until the dialog is gone from the context, not merely hidden.
            QTRY_VERIFY(!m_context->findChild<AdminConfirmDialog *>());
            // A request sent would be recorded before a search that follows it on the same connection.
            QVERIFY(load());
            QVERIFY(requestsTo("DELETE", path).isEmpty());
            QVERIFY(m_notices.isEmpty());
            // The steps below wait for a notice, which a cancelled revocation does not give.
            return;
        }
        dialog->confirm();
        QTRY_COMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(requestsTo("DELETE", path).size(), 1);
        if (replyStatus == 200)
            QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), replyStatus == 200 ? 2 : 1);
    }

    // A refused edit keeps the form open and reads nothing.
    void anEditIsSentAndAnswered_data()
    {
        QTest::addColumn<int>("replyStatus");
        QTest::newRow("done") << 200;
        QTest::newRow("refused") << 500;
    }

    void anEditIsSentAndAnswered()
    {
        QFETCH(int, replyStatus);
        const bool done = replyStatus == 200;
        QVERIFY(load());
        const QByteArray path = "/admin/delivery/deliveryers/2";
        m_server.onJson("PUT", path, done ? errandStateRider(2, true) : R"({"message":"boom"})", replyStatus);

        m_state->editRider(loadedRider(2));

        auto *form = waitForErrandDialog<FormDialog>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), u"編輯配送員"_qs);
        // The spaces around the name are there to be trimmed: the request must carry "Mali".
        form->textField(u"displayName"_qs)->setText(u" Mali "_qs);
        form->saveButton()->click();
        QTRY_COMPARE(requestsTo("PUT", path).size(), 1);
        const Json body = api::parseJson(requestsTo("PUT", path).first().body);
        QCOMPARE(errandStateText(body, "displayName"), u"Mali"_qs);
        // The enabled flag goes out with the edit although only the name was changed.
        QCOMPARE(errandStateText(body, "enabled"), u"true"_qs);
        if (done) {
            QTRY_COMPARE(m_notices.size(), 1);
            QCOMPARE(m_notices.first().first, u"配送員已更新"_qs);
            QTRY_COMPARE(searches(), 2);
        } else {
            // Waiting for the form to stop being busy makes sure the refusal was handled. Without
            // it, the checks that nothing was told or read could pass while the reply is still on
            // its way.
            QTRY_VERIFY(!form->isBusy());
            QVERIFY(form->isVisible());
            QVERIFY(m_notices.isEmpty());
            QCOMPARE(searches(), 1);
        }
    }
};

// Widgets are created here, so the test needs the full application object and not the core one.
QTEST_MAIN(DeliveryServiceManagementStateTest)
#include "tst_delivery_service_management_state.moc"
