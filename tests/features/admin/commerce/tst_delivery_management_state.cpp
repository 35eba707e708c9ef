// The riders page's state without its page, against the fake marketplace server over loopback: the search the
// status filter sends per page, the rows, total and figures of an answer and the filters that narrow them, a
// failed load told in words, an older load dropped by a newer one, and a rider's status change, revocation and
// edit, each done and refused, told in words and followed by a quiet reload.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/commerce/delivery_management_state.h"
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
using porlu::features::admin::DeliveryManagementState;
using porlu::features::admin::FormDialog;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

const QByteArray kRiderStateSearchPath = "/admin/delivery/deliveryers/search";

// The areas argument goes between the brackets of the JSON array as it is, so a caller passes
// names already quoted and separated by commas, such as "\"台北市\",\"新北市\"". Coordinates and the
// order are left out of the object altogether unless asked for, so a rider without them has no
// such keys rather than null ones.
QByteArray riderStateRider(qint64 id, bool enabled, const QByteArray &areas, const QByteArray &updatedAt,
                           bool located = false, const QByteArray &order = QByteArray())
{
    QByteArray rider = "{\"userId\":" + QByteArray::number(id) + ",\"displayName\":\"rider" + QByteArray::number(id)
                       + "\",\"enabled\":" + (enabled ? "true" : "false") + ",\"deliveryAreas\":[" + areas
                       + "],\"createdAt\":\"2025-12-01T08:00:00\",\"updatedAt\":\"" + updatedAt + "\"";
    if (located)
        rider += ",\"latitude\":25.0339,\"longitude\":121.5645";
    if (!order.isEmpty())
        rider += ",\"deliveringOrderId\":\"" + order + "\"";
    return rider + "}";
}

// The total is given apart from the riders, so a page can claim more results than it carries, as
// one page of a longer search does. An empty list joins to nothing and gives a valid empty content
// array.
QByteArray riderStatePage(const QList<QByteArray> &riders, int total)
{
    return "{\"content\":[" + riders.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

// The three riders differ in what the figures and filters look at: 7 is enabled, located and
// carrying an order, 8 is enabled only, 9 is disabled but located. The update times fall in March,
// February and January. Tests count on these values, so changing one here changes expected results
// further down.
QByteArray riderStateSeeded()
{
    return riderStatePage({riderStateRider(7, true, "\"台北市\",\"新北市\"", "2026-03-01T09:05:00", true, "SO1"),
                           riderStateRider(8, true, "\"台中市\"", "2026-02-10T12:00:00"),
                           riderStateRider(9, false, "\"高雄市\"", "2026-01-05T07:30:00", true)},
                          23);
}

} // namespace

// The server lives for the whole run, while the client, the API, the page state, the context
// widget and the state are made anew by init() before each test function and each data row. Each
// of these is built from earlier ones, which sets the order of creation and the reverse order of
// release in cleanup().
class DeliveryManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminDeliveryApi> m_api;
    // Shared with the state under test, so a test can set the page, size and status through it and
    // read the total and the loading flag back.
    std::shared_ptr<AdminPageState> m_pageState;
    // Where the confirmation and the form open; the state needs no page.
    std::unique_ptr<QWidget> m_context;
    std::unique_ptr<DeliveryManagementState> m_state;
    // Each notified signal in order of arrival, with its kind. An action's test waits for the
    // first entry to know that the action was answered.
    QList<std::pair<QString, ToastKind>> m_notices;

    // Method and path must match exactly; the query is recorded apart from the path, so requests
    // that differ only in it are found together.
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Counts since init() cleared the record, so a test's own first load makes it 1 and a reload
    // after an action makes it 2.
    int searches() const { return int(requestsTo("POST", kRiderStateSearchPath).size()); }
    // True means that the task ran through, not that riders arrived: a load answered with 500 is
    // expected to give true as well, its failure being told by loadFailed and loadError().
    bool load(bool showLoading = true) { return runTask(m_state->load(showLoading)).ok(); }
    template<class Dialog>
    Dialog *waitForRiderDialog() const
    {
        // Null when no such dialog was found under m_context at the last look, which callers check
        // before using it.
        Dialog *found = nullptr;
        (void)porlu::test::waitFor([&] {
            // Looked up again at each poll, because the dialog may be created some time after the
            // action was called.
            found = m_context->findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    // The rider the actions are given, as the loaded page has it.
    api::Deliveryer loadedRider(qint64 id) const
    {
        for (const api::Deliveryer &rider : m_state->rows()) {
            if (rider.userId == id)
                return rider;
        }
        // An id that is not on the loaded page gives a default rider, so a test has to load first
        // and ask for a seeded id.
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the test functions, which could not reach a server
        // anyway.
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The server outlives a test, so replies and requests left by the previous row go first;
        // otherwise searches() would start above zero.
        m_server.clearReplies();
        m_server.clearRequests();
        // A standing answer that serves repeated searches, so the first load and the reload after
        // an action both get the seeded page. Tests that need another answer replace it.
        m_server.onJson("POST", kRiderStateSearchPath, riderStateSeeded());
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminDeliveryApi>(*m_client);
        m_pageState = std::make_shared<AdminPageState>();
        m_context = std::make_unique<QWidget>();
        // A child widget that is not a window of its own counts as visible only while its parent
        // is shown, and waitForRiderDialog() asks for visibility.
        m_context->show();
        m_state = std::make_unique<DeliveryManagementState>(*m_api, m_pageState, m_context.get());
        m_notices.clear();
        connect(m_state.get(), &DeliveryManagementState::notified, this,
                [this](const QString &message, ToastKind kind) {
                    m_notices.append({message, kind});
                });
    }

    void cleanup()
    {
        // Released before the wait below, since a load whose answer is still held would keep the
        // page state loading until the wait times out.
        m_server.releaseHeldReplies();
        // A reload an action started ends before its client goes.
        QTRY_VERIFY(!m_pageState->isLoading());
        // The state goes first because it was given the API and the context widget, and the API
        // goes before the client it was built on.
        m_state.reset();
        m_context.reset();
        m_api.reset();
        m_client.reset();
    }

    // The status word becomes the search's two flags; the page and size go in the query.
    void theSearchSendsTheStatusAndThePage_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("delivering");
        QTest::newRow("all") << AdminPageState::allStatuses() << u"null"_qs << u"null"_qs;
        QTest::newRow("taking orders") << u"接單中"_qs << u"true"_qs << u"true"_qs;
        // Resting differs from taking orders by the delivering flag alone: it is left unset, not
        // sent as false.
        QTest::newRow("resting") << u"休息中"_qs << u"true"_qs << u"null"_qs;
        QTest::newRow("disabled") << u"已停用"_qs << u"false"_qs << u"null"_qs;
    }

    void theSearchSendsTheStatusAndThePage()
    {
        QFETCH(QString, status);
        QFETCH(QString, enabled);
        QFETCH(QString, delivering);
        // Set before the load, which reads them for its request. Page and size are different
        // numbers, so a swap of the two would show, and the page is expected in the query as 2,
        // with no shift.
        m_pageState->updatePagination(2, 20);
        m_pageState->updateSelectedStatus(status);

        QVERIFY(load());

        const auto sent = requestsTo("POST", kRiderStateSearchPath);
        QCOMPARE(sent.size(), 1);
        const QUrlQuery query(QString::fromUtf8(sent.first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), u"2"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), u"20"_qs);
        const Json body = api::parseJson(sent.first().body);
        // Gives the flag as JSON text, so true becomes "true". A missing key and an explicit null
        // both give "null", as either leaves the flag unset; contains() is asked first so that a
        // missing key is never read.
        const auto flag = [&body](const char *key) {
            return body.contains(key) ? QString::fromStdString(body[key].dump()) : u"null"_qs;
        };
        QCOMPARE(flag("enabled"), enabled);
        QCOMPARE(flag("isDelivering"), delivering);
    }

    void anAnswerGivesRowsTotalAndFigures()
    {
        // A new state already counts as loading before any load is asked for.
        QVERIFY(m_state->isLoading());
        // The spies are attached before the load, as signals sent earlier would not be counted.
        QSignalSpy started(m_state.get(), &DeliveryManagementState::loadStarted);
        QSignalSpy loaded(m_state.get(), &DeliveryManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(started.size(), 1);
        QCOMPARE(loaded.size(), 1);
        QVERIFY(!m_state->isLoading());
        QVERIFY(!m_state->loadError());
        QCOMPARE(m_state->rows().size(), 3);
        // The total is the server's totalElements, 23, and not the 3 rows of this page.
        QCOMPARE(m_pageState->totalCount(), 23);
        const auto stats = m_state->statValues();
        // The figures come from the loaded rows: 3 riders in all, 7 and 8 enabled, 7 alone with an
        // order, and two online, which fits the coordinates of 7 and 9.
        QCOMPARE(stats.total, 3);
        QCOMPARE(stats.active, 2);
        QCOMPARE(stats.delivering, 1);
        QCOMPARE(stats.online, 2);
        QCOMPARE(m_state->shownRows().size(), 3);
    }

    // The area and the update time narrow the loaded page; Clear lets every rider through again.
    void theFiltersNarrowTheLoadedPage_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QList<qint64>>("shown");
        // An invalid time stands for a bound that is not set.
        const QDateTime none;
        // Rider 7 lists this area second, so a match on any of a rider's areas is enough.
        QTest::newRow("an area") << u"新北市"_qs << none << none << QList<qint64>{7};
        // The first service area lets every area through: riders 7 and 8 share none, yet both are
        // shown. Rider 9, updated on 5 January, falls before the start.
        QTest::newRow("updated since February")
            << DeliveryManagementState::serviceAreas().first() << QDateTime(QDate(2026, 2, 1), QTime(0, 0)) << none
            << QList<qint64>{7, 8};
        // The end bound takes out rider 7, updated on 1 March, and leaves rider 8, updated on 10
        // February.
        QTest::newRow("updated in February")
            << DeliveryManagementState::serviceAreas().first() << QDateTime(QDate(2026, 2, 1), QTime(0, 0))
            << QDateTime(QDate(2026, 2, 28), QTime(0, 0)) << QList<qint64>{8};
        QTest::newRow("an area no rider serves") << u"桃園市"_qs << none << none << QList<qint64>{};
    }

    void theFiltersNarrowTheLoadedPage()
    {
        QFETCH(QString, area);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QList<qint64>, shown);
        QVERIFY(load());
        // The filters are written straight into the form after the load, and no second load
        // follows, so shownRows() has to work on the rows already there.
        m_state->form().serviceArea = area;
        if (start.isValid())
            m_state->form().startTime = start;
        if (end.isValid())
            m_state->form().endTime = end;
        // Gives clearForm() a status to reset, and shows that the status does not narrow loaded
        // rows: rider 7 carries an order and still appears in the rows that expect it.
        m_pageState->updateSelectedStatus(u"休息中"_qs);

        QList<qint64> ids;
        for (const api::Deliveryer &rider : m_state->shownRows())
            ids.append(rider.userId);
        // Compares the order too: the filtered rows keep the order of the page.
        QCOMPARE(ids, shown);
        // The figures count the whole page.
        QCOMPARE(m_state->statValues().total, 3);

        m_state->clearForm();
        QCOMPARE(m_state->shownRows().size(), 3);
        QCOMPARE(m_pageState->selectedStatus(), AdminPageState::allStatuses());
        QCOMPARE(m_state->form().serviceArea, DeliveryManagementState::serviceAreas().first());
    }

    // A failure keeps the rows and is told in the page's words; a shown load clears it first.
    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"message":"down"})") << u"獲取數據時發生錯誤: down"_qs;
        // A body that is not JSON leaves the fixed words alone, without the colon and without any
        // of the HTML.
        QTest::newRow("a page without words")
            << 502 << QByteArray("<html>Bad gateway</html>") << u"獲取數據時發生錯誤"_qs;
    }

    void aFailedLoadIsToldInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // A good load first, so that there are three rows for the failure to keep.
        QVERIFY(load());
        m_server.onJson("POST", kRiderStateSearchPath, body, status);
        QSignalSpy failed(m_state.get(), &DeliveryManagementState::loadFailed);
        QSignalSpy loaded(m_state.get(), &DeliveryManagementState::rowsLoaded);

        QVERIFY(load());

        QCOMPARE(failed.size(), 1);
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_state->loadError(), std::optional<QString>(error));
        QCOMPARE(m_state->rows().size(), 3);
        QVERIFY(!m_state->isLoading());
        QVERIFY(!m_pageState->isLoading());

        // A quiet load keeps the error until its answer; a shown one clears it as it begins.
        m_server.onJson("POST", kRiderStateSearchPath, riderStatePage({}, 0), 200);
        m_server.clearReplies();
        // Holding the answer stops the load halfway, so the cleared error and the loading flag can
        // be checked before any rows arrive.
        m_server.enqueue("POST", kRiderStateSearchPath, CannedReply{.body = riderStatePage({}, 0), .held = true});
        // The request goes out while the task is merely kept; runTask() takes it over later to see
        // it end.
        auto shown = m_state->load(true);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(!m_state->loadError());
        QVERIFY(m_state->isLoading());
        m_server.releaseHeldReplies();
        QVERIFY(runTask(std::move(shown)).ok());
        QVERIFY(!m_state->loadError());
        // An empty page is a good answer and replaces the three kept rows, unlike a failure.
        QVERIFY(m_state->rows().isEmpty());
    }

    void aNewerLoadDropsTheOlderAnswer()
    {
        // Removes the standing answer from init(), leaving the two queued ones to be used in
        // order: the held seeded page for the older load, then rider 5 for the newer.
        m_server.clearReplies();
        m_server.enqueue("POST", kRiderStateSearchPath, CannedReply{.body = riderStateSeeded(), .held = true});
        m_server.enqueue(
            "POST", kRiderStateSearchPath,
            CannedReply{.body = riderStatePage({riderStateRider(5, false, "\"台北市\"", "2026-03-01T09:05:00")}, 1)});
        auto older = m_state->load(true);
        // The older request must have reached the server before the newer load starts, or the
        // newer one could take the held reply.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_pageState->isLoading());

        QVERIFY(load());
        QCOMPARE(m_state->rows().size(), 1);
        // The older answer arrives only now, after the newer rows are in place, which is the order
        // that could overwrite them.
        m_server.releaseHeldReplies();
        const auto outcome = runTask(std::move(older));
        // The older task has to end, but how it ends is left open, so ok() is not asked for.
        QVERIFY(outcome.finished);

        QCOMPARE(m_state->rows().size(), 1);
        // Rider 5 is not on the seeded page, so finding it proves that the late answer changed
        // nothing; the total stays 1 instead of 23.
        QCOMPARE(m_state->rows().at(0).userId, 5);
        QCOMPARE(m_pageState->totalCount(), 1);
        QVERIFY(!m_state->isLoading());
        QVERIFY(!m_pageState->isLoading());
    }

    // A done change is told and the riders are read again quietly; a refused one says why and reads nothing.
    void aStatusChangeIsToldAndReloads_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        // Rider 9 is seeded disabled and rider 8 enabled, so each row asks for a real change.
        QTest::newRow("enabled") << qint64(9) << true << 200 << u"跑腿已啟用"_qs;
        QTest::newRow("disabled") << qint64(8) << false << 200 << u"跑腿已停用"_qs;
        QTest::newRow("refused") << qint64(8) << false << 500 << u"更新跑腿狀態失敗: busy"_qs;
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
        m_server.onJson("POST", path,
                        done ? riderStateRider(id, enable, "\"台北市\"", "2026-03-02T10:00:00")
                             : R"({"message":"busy"})",
                        replyStatus);
        // Attached after the first load, so a loadStarted counted here could come only from the
        // reload.
        QSignalSpy started(m_state.get(), &DeliveryManagementState::loadStarted);

        m_state->setRiderEnabled(loadedRider(id), enable);

        // The call returns without waiting for the server; the notice marks the answer's arrival.
        QTRY_COMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(m_notices.first().second, done ? ToastKind::success : ToastKind::error);
        const auto sent = requestsTo("POST", path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QUrlQuery(QString::fromUtf8(sent.first().query)).queryItemValue(u"enabled"_qs),
                 enable ? u"true"_qs : u"false"_qs);
        // The reload may begin after the notice, so its search is waited for before the loading
        // flag is looked at. Otherwise the flag could be read as false before the reload had
        // begun.
        if (done)
            QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_pageState->isLoading());
        QCOMPARE(searches(), done ? 2 : 1);
        // Quiet: the loading flag never showed.
        QCOMPARE(started.size(), 0);
        QVERIFY(!m_state->isLoading());
    }

    void aRevocationIsConfirmedThenSent_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("replyStatus");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << true << 200 << u"跑腿身份已撤銷"_qs;
        QTest::newRow("refused") << true << 500 << u"撤銷跑腿身份失敗: has orders"_qs;
        QTest::newRow("cancelled") << false << 200 << QString();
    }

    void aRevocationIsConfirmedThenSent()
    {
        QFETCH(bool, confirm);
        QFETCH(int, replyStatus);
        QFETCH(QString, message);
        QVERIFY(load());
        const QByteArray path = "/admin/delivery/deliveryers/8";
        m_server.onJson("DELETE", path,
                        replyStatus == 200 ? riderStateRider(8, false, "\"台中市\"", "2026-03-02T10:00:00")
                                           : R"({"message":"has orders"})",
                        replyStatus);

        m_state->revokeRider(loadedRider(8));

        auto *dialog = waitForRiderDialog<AdminConfirmDialog>();
        QVERIFY(dialog);
        // The question names the rider by display name and id, both taken from the rider passed
        // in.
        QCOMPARE(dialog->messageLabel()->text(), u"確定要撤銷 rider8（ID: 8）的跑腿身份嗎？"_qs);
        if (!confirm) {
            dialog->cancelButton()->click();
            // findChild() finds hidden widgets too, so this waits until the dialog has left the
            // context widget, not just until it closes.
            QTRY_VERIFY(!m_context->findChild<AdminConfirmDialog *>());
            // A request sent would be recorded before a search that follows it on the same connection.
            QVERIFY(load());
            QVERIFY(requestsTo("DELETE", path).isEmpty());
            QVERIFY(m_notices.isEmpty());
            return;
        }
        dialog->confirm();
        QTRY_COMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(requestsTo("DELETE", path).size(), 1);
        if (replyStatus == 200)
            QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_pageState->isLoading());
        // One search from the test's own load, and a second only after a done revocation.
        QCOMPARE(searches(), replyStatus == 200 ? 2 : 1);
    }

    // The form sends the trimmed name and the parsed areas; a refusal keeps it open and reads nothing.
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
        const QByteArray path = "/admin/delivery/deliveryers/7";
        m_server.onJson("PUT", path,
                        done ? riderStateRider(7, true, "\"台北市\"", "2026-03-02T10:00:00") : R"({"message":"boom"})",
                        replyStatus);

        m_state->editRider(loadedRider(7));

        auto *form = waitForRiderDialog<FormDialog>();
        QVERIFY(form);
        // The loaded areas are joined with a comma and a space to fill the field.
        QCOMPARE(form->textField(u"deliveryAreas"_qs)->text(), u"台北市, 新北市"_qs);
        form->textField(u"displayName"_qs)->setText(u"  Kai  "_qs);
        // Mixes a full-width comma, a line break and a plain comma as separators, repeats the
        // first area and ends with a blank entry. The four pieces come down to two areas, in the
        // order first typed.
        form->textField(u"deliveryAreas"_qs)->setText(u"台北市，新北市\n台北市, "_qs);
        form->saveButton()->click();
        // Waits for the request to be recorded; the answer may not have been handled yet, so the
        // checks below wait again.
        QTRY_COMPARE(requestsTo("PUT", path).size(), 1);
        const Json body = api::parseJson(requestsTo("PUT", path).first().body);
        QCOMPARE(QString::fromStdString(body["displayName"].get<std::string>()), u"Kai"_qs);
        QCOMPARE(QString::fromStdString(body["deliveryAreas"].dump()), u"[\"台北市\",\"新北市\"]"_qs);
        if (done) {
            QTRY_COMPARE(m_notices.size(), 1);
            QCOMPARE(m_notices.first().first, u"跑腿已更新"_qs);
            QTRY_COMPARE(searches(), 2);
        } else {
            // The form is busy until the refusal is handled, so its visibility is checked after
            // that. No notice is sent for a refused edit, unlike a refused status change or
            // revocation.
            QTRY_VERIFY(!form->isBusy());
            QVERIFY(form->isVisible());
            QVERIFY(m_notices.isEmpty());
            QCOMPARE(searches(), 1);
        }
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc file is
// included afterwards because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(DeliveryManagementStateTest)
#include "tst_delivery_management_state.moc"
