// The stored-file page's state without its widgets, against the fake marketplace server over loopback: the token
// gate, the search body per filter, the filter refusals, paging, the envelopes of a load, deletion, the refresh
// notice, the upload and its delayed reload, and the clean-up, each with what the user is told.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/operations/file_management_state.h"

#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/file_management_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/file_upload_api.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace porlu;
using porlu::api::Json;
using porlu::features::admin::FileManagementState;
using porlu::features::admin::FileNoticeKind;
using porlu::features::admin::FileUploadParams;
using porlu::test::runTask;

namespace {

// Only the id and the object name vary. The name is put into the JSON without escaping, so it must
// hold no quote or backslash.
QByteArray fileStateRecord(qint64 id, const QByteArray &objectName)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"originalFilename\":\"o.png\",\"fileUrl\":\"\",\"objectName\":\""
           + objectName
           + "\",\"fileSize\":1536,\"businessType\":\"product\",\"uploaderId\":1002,\"isPublic\":true,"
             "\"uploadTime\":\"2026-12-10T09:15:00Z\",\"lastUpdated\":\"2026-12-10T09:15:00Z\"}";
}

// Builds a page of records named f1, f2 and so on. The total is count times totalPages, so 2
// records and 5 pages give 10. first and last are passed in and not worked out, so the caller has
// to keep them in line with the page it means.
QByteArray fileStatePage(int count, int totalPages, bool first, bool last)
{
    QList<QByteArray> items;
    for (int at = 1; at <= count; ++at)
        items.append(fileStateRecord(at, "product/f" + QByteArray::number(at) + ".png"));
    return "{\"success\":true,\"data\":{\"content\":[" + items.join(',') + "],\"totalElements\":"
           + QByteArray::number(count * totalPages) + ",\"totalPages\":" + QByteArray::number(totalPages)
           + ",\"first\":" + (first ? "true" : "false") + ",\"last\":" + (last ? "true" : "false") + "}}";
}

// Turns a field into text so that one QString column can expect both strings and numbers: 1002
// becomes "1002". A body that is no object, a missing key and a null all give "<null>", so a test
// with that value accepts a field left out as well as one sent as null.
QString fileStateBodyText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// Writes the eight signature bytes of a PNG and fills up with 'x', so a size of 64 is 8 + 56
// bytes. It is no picture that could be drawn, only content that begins like one. The size should
// be at least 8.
QByteArray fileStatePng(qsizetype size)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    return bytes;
}

} // namespace

class FileManagementStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // The members from here to the state are declared in the order they build on each other, so
    // they are also destroyed the other way round. cleanup() follows the same order by hand.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::FileManagementApi> m_api;
    std::unique_ptr<api::FileUploadApi> m_uploadApi;
    std::unique_ptr<core::MemoryKeyValueStore> m_store;
    std::unique_ptr<core::MemorySecureStore> m_secure;
    std::unique_ptr<core::UserPreferences> m_preferences;
    std::unique_ptr<core::FileUploadService> m_uploads;
    // Time moves only when a test calls advance(), so the reload delay can be checked to the
    // millisecond without waiting for it.
    std::unique_ptr<core::ManualKitClock> m_clock;
    std::unique_ptr<FileManagementState> m_state;
    // All notices in the order given. Tests check their number too, so an operation that tells the
    // user something twice fails.
    QList<std::pair<QString, FileNoticeKind>> m_notices;

    // Builds the objects that depend on the token. init() calls it with a valid one, and tests
    // that need another token or no upload service call it again before their first operation.
    void make(const QString &token, bool withUploads = true)
    {
        // An empty token becomes nullopt, which stands for a user with no stored token and not for
        // one whose token is an empty text.
        m_preferences = std::make_unique<core::UserPreferences>(
            *m_store, *m_secure, token.isEmpty() ? std::nullopt : std::optional<QString>(token), std::nullopt);
        m_uploads = std::make_unique<core::FileUploadService>(*m_uploadApi, *m_preferences);
        // Without uploads the state gets a null service, which is the case the "no upload service"
        // row needs.
        m_state = std::make_unique<FileManagementState>(*m_api, *m_preferences, withUploads ? m_uploads.get() : nullptr,
                                                        m_clock.get());
        connect(m_state.get(), &FileManagementState::notice, this, [this](const QString &text, FileNoticeKind kind) {
            m_notices.append({text, kind});
        });
    }
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_server.requests()) {
            if (request.path == path && request.method == method)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo("POST", "/files/records/search").size()); }
    // Gives a null value when nothing was searched; fileStateBodyText() turns that into "<null>"
    // and does not fail on it.
    Json lastSearch() const
    {
        const auto found = requestsTo("POST", "/files/records/search");
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    bool crossed() { return test::crossApiBarrier(m_server, *m_client); }
    // True means that the task ended without an exception and the loading flag is off again, not
    // that records came. theEnvelopes() counts on this for answers that are errors.
    bool loadFirst() { return runTask(m_state->load(false, true)).ok() && !m_state->isLoading(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The server listens once for the whole run, while init() resets its replies and records.
        // The locale is set here because Qt Test runs the data functions before init(), and they
        // already read the catalogue.
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        // The usual answer is the first of five pages with two records. It stays the same
        // whichever page is asked for, so tests read the page from the request.
        m_server.onJson("POST", "/files/records/search", fileStatePage(2, 5, true, false));
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::FileManagementApi>(*m_client);
        m_uploadApi = std::make_unique<api::FileUploadApi>(*m_client);
        m_store = std::make_unique<core::MemoryKeyValueStore>();
        m_secure = std::make_unique<core::MemorySecureStore>();
        m_clock = std::make_unique<core::ManualKitClock>();
        m_notices.clear();
        // The second argument is the token's lifetime in seconds: 3600 is good for an hour, while
        // the expired row below uses -60.
        make(test::makeJwt(1, 3600, u"ADMIN"_qs));
    }

    void cleanup()
    {
        QTRY_VERIFY(!m_state->isLoading());
        // Every request, the barriers' markers too, has its answer before the client goes.
        QTRY_VERIFY(m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty());
        // Taken down from the user to the used: the state works with the uploads, the preferences
        // and the API, and these in turn need the client.
        m_state.reset();
        m_uploads.reset();
        m_preferences.reset();
        m_uploadApi.reset();
        m_api.reset();
        m_client.reset();
    }

    // Every server operation first checks the stored token: none and an expired one send nothing.
    void theTokenGate_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("none") << QString();
        QTest::newRow("expired") << test::makeJwt(1, -60, u"ADMIN"_qs);
    }

    void theTokenGate()
    {
        QFETCH(QString, token);
        make(token);
        const QString expired = l10n::catalogue().authSessionExpiredMessage();

        // A refused operation is no failed task. It ends normally and tells the user through a
        // notice, one for each of the four calls, which gives the count of 4 below.
        QVERIFY(runTask(m_state->load(false, true)).ok());
        QVERIFY(runTask(m_state->search()).ok());
        QVERIFY(runTask(m_state->refreshUrl()).ok());
        // value_or(true) makes a missing result fail as well: the check holds only if the task
        // really returned false.
        QVERIFY(!runTask(m_state->checkToken()).value.value_or(true));

        QVERIFY(crossed());
        QCOMPARE(searches(), 0);
        QCOMPARE(m_notices.size(), 4);
        for (const auto &[text, kind] : std::as_const(m_notices)) {
            QCOMPARE(text, expired);
            QCOMPARE(kind, FileNoticeKind::error);
        }
        QVERIFY(!m_state->isLoading());
    }

    void theSearchSendsTheFilters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sent");
        QTest::newRow("business type") << u"businessType"_qs << QVariant(u"product"_qs) << u"businessType"_qs
                                       << u"product"_qs;
        // An empty text means no filter, so it must not go out as a condition that only files
        // without a content type could meet.
        QTest::newRow("empty text is none")
            << u"contentType"_qs << QVariant(QString()) << u"contentType"_qs << u"<null>"_qs;
        QTest::newRow("uploader") << u"uploaderId"_qs << QVariant(1002) << u"uploaderId"_qs << u"1002"_qs;
        // The filter's key and the field sent differ here, startDate against startTime, and the
        // day turns into its first moment.
        QTest::newRow("start day at midnight")
            << u"startDate"_qs << QVariant(QDate(2026, 12, 1)) << u"startTime"_qs << u"2026-12-01 00:00:00"_qs;
        // The filter counts in units of 1024 bytes, so 3 goes out as 3 * 1024 = 3072.
        QTest::newRow("sizes in bytes") << u"maxFileSize"_qs << QVariant(3) << u"maxSize"_qs << u"3072"_qs;
    }

    void theSearchSendsTheFilters()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        QFETCH(QString, sent);
        QVERIFY(m_state->setFilter(key, value));
        QSignalSpy starting(m_state.get(), &FileManagementState::searchStarting);

        QVERIFY(runTask(m_state->search()).ok());

        // The signal comes once for a search that goes ahead;
        // aSearchRefusesFiltersThatCannotMatch() shows that a refused one does not give it.
        QCOMPARE(starting.size(), 1);
        QTRY_COMPARE(searches(), 1);
        QTRY_VERIFY(!m_state->isLoading());
        const Json body = lastSearch();
        QCOMPARE(fileStateBodyText(body, field.toUtf8().constData()), sent);
        QCOMPARE(fileStateBodyText(body, "page"), u"0"_qs);
        QCOMPARE(fileStateBodyText(body, "size"), u"20"_qs);
        QCOMPARE(m_state->records().size(), 2);
        QVERIFY(m_notices.isEmpty());
    }

    void anUnknownFilterChangesNothing()
    {
        // The return value is the only sign of an unknown key. Nothing is stored and nobody is
        // told.
        QVERIFY(!m_state->setFilter(u"colour"_qs, QVariant(u"red"_qs)));
        QVERIFY(!m_state->filters().hasActiveFilters());
    }

    void aSearchRefusesFiltersThatCannotMatch_data()
    {
        QTest::addColumn<QString>("lowKey");
        QTest::addColumn<QVariant>("low");
        QTest::addColumn<QString>("highKey");
        QTest::addColumn<QVariant>("high");
        QTest::addColumn<QString>("message");
        const auto &l = l10n::catalogue();
        QTest::newRow("start after end") << u"startDate"_qs << QVariant(QDate(2026, 12, 9)) << u"endDate"_qs
                                         << QVariant(QDate(2026, 12, 1)) << l.adminFileStartDateAfterEndDate();
        QTest::newRow("max below min") << u"minFileSize"_qs << QVariant(10) << u"maxFileSize"_qs << QVariant(2)
                                       << l.adminFileMinSizeGreaterThanMaxSize();
    }

    void aSearchRefusesFiltersThatCannotMatch()
    {
        QFETCH(QString, lowKey);
        QFETCH(QVariant, low);
        QFETCH(QString, highKey);
        QFETCH(QVariant, high);
        QFETCH(QString, message);
        // Each value is accepted by itself, even when the pair contradicts. The pair is judged
        // only when a search starts, so filters can be filled in either order.
        QVERIFY(m_state->setFilter(lowKey, low));
        QVERIFY(m_state->setFilter(highKey, high));
        QSignalSpy starting(m_state.get(), &FileManagementState::searchStarting);

        QVERIFY(runTask(m_state->search()).ok());

        // The same text is kept as the filter problem and given as a notice, so a page can show it
        // for longer than the notice lasts.
        QCOMPARE(m_state->filterProblem(), std::optional<QString>(message));
        QCOMPARE(starting.size(), 0);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QVERIFY(crossed());
        QCOMPARE(searches(), 0);
        // Clearing lifts the refusal.
        m_state->clearFilters();
        QVERIFY(!m_state->filterProblem());
    }

    void aLoadGivesTheRecordsAndPaging()
    {
        QSignalSpy changed(m_state.get(), &FileManagementState::changed);
        QVERIFY(loadFirst());
        QVERIFY(changed.size() >= 2); // the loading flag on, then the answer
        QCOMPARE(m_state->records().size(), 2);
        QCOMPARE(m_state->records().at(1).objectName, u"product/f2.png"_qs);
        QCOMPARE(m_state->totalPages(), 5);
        QCOMPARE(m_state->totalElements(), qint64(10));
        // The reply calls itself the first page and not the last, so there is a next page and no
        // previous one.
        QVERIFY(m_state->hasNext());
        QVERIFY(!m_state->hasPrevious());
        QVERIFY(m_notices.isEmpty());
    }

    // Paging loads only a page that exists, keeping the size; a new size starts from the first page.
    void paging()
    {
        QVERIFY(loadFirst());
        // Pages count from 0, so five pages are 0 to 4. Going back from 0, going to 5 and going to
        // -1 all lie outside, and the count stays at the one search of the first load.
        m_state->previousPage();
        m_state->goToPage(5);
        m_state->goToPage(-1);
        QVERIFY(crossed());
        QCOMPARE(searches(), 1);

        m_state->nextPage();
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(fileStateBodyText(lastSearch(), "page"), u"1"_qs);
        // The next step waits until the load has ended, so each request is made from a settled
        // state and the counts stay exact.
        QTRY_VERIFY(!m_state->isLoading());
        m_state->goToPage(4);
        QTRY_COMPARE(searches(), 3);
        QCOMPARE(fileStateBodyText(lastSearch(), "page"), u"4"_qs);
        QTRY_VERIFY(!m_state->isLoading());
        // Changing the size moves every page boundary, so page 4 of the old size would mean other
        // records. The request therefore asks for page 0 with size 50.
        m_state->changePageSize(50);
        QTRY_COMPARE(searches(), 4);
        QCOMPARE(fileStateBodyText(lastSearch(), "page"), u"0"_qs);
        QCOMPARE(fileStateBodyText(lastSearch(), "size"), u"50"_qs);
        QTRY_VERIFY(!m_state->isLoading());
        QCOMPARE(m_state->currentPage(), 0);
    }

    // An answer that holds no page empties the list and says why, in words.
    void theEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const auto &l = l10n::catalogue();
        // A missing success counts as a refusal even though the answer holds a data part.
        QTest::newRow("no success") << QByteArray(R"({"message":"busy","data":{"content":[]}})") << 200 << u"busy"_qs;
        QTest::newRow("success false without message")
            << QByteArray(R"({"success":false})") << 200 << u"Failed to load file records"_qs;
        QTest::newRow("no data") << QByteArray(R"({"success":true,"message":"nothing"})") << 200 << u"nothing"_qs;
        QTest::newRow("no body") << QByteArray() << 204 << l.adminFileLoadNoResponse();
        QTest::newRow("server error") << QByteArray(R"({"message":"down"})") << 500
                                      << l.adminFileLoadFailed(u"down"_qs);
        // A body that is not JSON must not reach the user. The general advice to try again takes
        // the place of the server's text.
        QTest::newRow("server error without words") << QByteArray("<html>java.lang.IllegalStateException</html>") << 500
                                                    << l.adminFileLoadFailed(l.pleaseTryAgainLater());
    }

    void theEnvelopes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        // A good load comes first, so there are two records to lose. On a fresh state the checks
        // for an empty list would hold without the answer having done anything.
        QVERIFY(loadFirst());
        m_server.onJson("POST", "/files/records/search", body, status);

        QVERIFY(loadFirst());

        QVERIFY(m_state->records().isEmpty());
        QCOMPARE(m_state->totalPages(), 0);
        QVERIFY(!m_state->hasNext());
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(m_notices.first().second, FileNoticeKind::error);
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("failed");
        const auto &l = l10n::catalogue();
        QTest::newRow("deleted") << u"order/b.pdf"_qs << QByteArray(R"({"success":true,"data":"ok"})") << true
                                 << l.adminFileDeleted() << false;
        // A delete can be refused with a success status, so the success field decides and not the
        // HTTP code.
        QTest::newRow("success false") << u"order/b.pdf"_qs << QByteArray(R"({"success":false,"message":"in use"})")
                                       << true << l.adminFileDeleteFailed(u"in use"_qs) << true;
        QTest::newRow("success false without words") << u"order/b.pdf"_qs << QByteArray(R"({"success":false})") << true
                                                     << l.adminFileDeleteFailed(u"success: false"_qs) << true;
        // The name is refused before a request is made, so the reply is never used. Its empty
        // message tells the test to compare only the beginning of the notice.
        QTest::newRow("a climbing name is not sent") << u"a/../b"_qs << QByteArray() << false << QString() << true;
    }

    void deletion()
    {
        QFETCH(QString, objectName);
        QFETCH(QByteArray, reply);
        QFETCH(bool, sent);
        QFETCH(QString, message);
        QFETCH(bool, failed);
        // The slash inside the object name goes out as %2F, so the whole name is a single part of
        // the path. Sent plainly, it would not match this route.
        m_server.onJson("DELETE", "/files/order%2Fb.pdf", reply);
        QVERIFY(loadFirst());

        QVERIFY(runTask(m_state->deleteRecord(objectName)).ok());

        QVERIFY(crossed());
        QCOMPARE(requestsTo("DELETE", "/files/order%2Fb.pdf").size(), sent ? 1 : 0);
        // A sent delete reads the list again, whatever the answer; one not sent changed nothing.
        QCOMPARE(searches(), sent ? 2 : 1);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().second, failed ? FileNoticeKind::error : FileNoticeKind::success);
        // With an empty reason the catalogue text gives just its fixed words, and the reason that
        // follows them in the notice is left open.
        if (message.isEmpty())
            QVERIFY(m_notices.first().first.startsWith(l10n::catalogue().adminFileDeleteFailed(QString())));
        else
            QCOMPARE(m_notices.first().first, message);
        QVERIFY(!m_state->isLoading());
    }

    void theRefreshIsInformationAndAReload()
    {
        QVERIFY(loadFirst());
        QVERIFY(runTask(m_state->refreshUrl()).ok());
        // Checked without waiting, so the reload must have finished within the refresh itself. The
        // two searches are the first load and this one.
        QCOMPARE(searches(), 2);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, l10n::catalogue().adminFileRefreshUrlUnavailable());
        QCOMPARE(m_notices.first().second, FileNoticeKind::info);
        QVERIFY(!m_state->isLoading());
    }

    // The upload tells how it went; the list is read again only after something went up, once the delay passed.
    void theUpload_data()
    {
        QTest::addColumn<QString>("businessType");
        QTest::addColumn<bool>("withService");
        QTest::addColumn<bool>("validFile");
        QTest::addColumn<bool>("uploaded");
        QTest::addColumn<QString>("message");
        const auto &l = l10n::catalogue();
        QTest::newRow("uploaded") << u"product"_qs << true << true << true << l.adminFileBatchUploadComplete(1, 0);
        // An empty file stands for one that cannot be uploaded. No upload request is sent for it,
        // as the count in the test shows.
        QTest::newRow("all failed") << u"product"_qs << true << false << false << l.adminFileAllUploadsFailed();
        QTest::newRow("no business type") << QString() << true << true << false << l.adminFileBusinessTypeRequired();
        QTest::newRow("no upload service")
            << u"product"_qs << false << true << false << l.adminFileUploadError(u"no upload service"_qs);
    }

    void theUpload()
    {
        QFETCH(QString, businessType);
        QFETCH(bool, withService);
        QFETCH(bool, validFile);
        QFETCH(bool, uploaded);
        QFETCH(QString, message);
        // Replaces the state from init(), because the upload service is handed over only when the
        // state is built. No list is loaded first, so the search count starts at 0.
        make(test::makeJwt(1, 3600, u"ADMIN"_qs), withService);
        m_server.onJson("POST", "/files/upload",
                        R"({"success":true,"data":{"objectName":"u1.png","fileSize":64,"isPublic":true}})");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"small.png"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(validFile ? fileStatePng(64) : QByteArray());
        // Closed before the upload starts, so that the content is on disk when the service reads
        // the file.
        file.close();
        // The upload works with this object until it ends, so it is declared before the task and
        // outlives it.
        core::Completer<bool> done;

        // The task is kept and not run to its end here. After a successful upload it waits on the
        // manual clock, which only this function moves, so waiting for it now would never finish.
        auto upload = m_state->upload(FileUploadParams{.files = {path}, .businessType = businessType}, done);
        QTRY_COMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(m_notices.first().second, uploaded ? FileNoticeKind::success : FileNoticeKind::error);
        QCOMPARE(requestsTo("POST", "/files/upload").size(), uploaded ? 1 : 0);
        QVERIFY(!m_state->isLoading());
        // The dialog waits for the reload after an upload; without one it hears at once.
        QCOMPARE(done.isCompleted(), !uploaded);
        // Stops one millisecond short of the delay. The barrier then shows that no search has left
        // early, and the last millisecond below sets off the reload.
        m_clock->advance(FileManagementState::kReloadDelayMs - 1);
        QVERIFY(crossed());
        QCOMPARE(searches(), 0);
        m_clock->advance(1);
        QVERIFY(runTask(std::move(upload)).ok());
        QVERIFY(done.isCompleted());
        // The completer carries whether anything went up, so its owner can tell a finished upload
        // from a failed one without reading the notices.
        QCOMPARE(runTask(done.value()).value, std::optional<bool>(uploaded));
        QCOMPARE(searches(), uploaded ? 1 : 0);
    }

    void theCleanUp_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("failed");
        const auto &l = l10n::catalogue();
        // A preview names both counts, 8 checked and 2 to delete, while a real run tells only the
        // 2 deleted.
        const QByteArray found = R"({"success":true,"data":{"totalChecked":8,"deletedRecords":2,"errors":0}})";
        QTest::newRow("preview") << true << found << 200 << true << l.adminFileCleanupPreviewComplete(8, 2) << false;
        QTest::newRow("real run") << false << found << 200 << true << l.adminFileCleanupComplete(2) << false;
        // Errors on single files do not undo the clean-up: a result is returned, yet the notice is
        // of the error kind. result and failed are separate columns for this case.
        QTest::newRow("with errors") << false
                                     << QByteArray(R"({"success":true,"data":{"deletedRecords":1,"errors":2}})") << 200
                                     << true << l.adminFileCleanupCompleteWithErrors(1, 2) << true;
        QTest::newRow("refused") << false << QByteArray(R"({"success":false})") << 200 << false
                                 << u"Failed to clean unused files"_qs << true;
        QTest::newRow("no body") << false << QByteArray() << 204 << false << l.adminFileCleanupEmptyResponse() << true;
        QTest::newRow("failure") << false << QByteArray(R"({"message":"down"})") << 500 << false
                                 << l.adminFileCleanupFailed(u"down"_qs) << true;
    }

    void theCleanUp()
    {
        QFETCH(bool, dryRun);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(bool, failed);
        m_server.onJson("POST", "/files/auto-clean", reply, status);

        const auto outcome = runTask(m_state->sync(dryRun));

        QVERIFY(outcome.ok());
        // There are two layers here. The outer value is there because the task ended normally, and
        // the inner one is empty when the clean-up brought no result.
        QCOMPARE(outcome.value->has_value(), result);
        const auto sent = requestsTo("POST", "/files/auto-clean");
        QCOMPARE(sent.size(), 1);
        // The flag is sent in both cases, so a real run says dryRun=false openly and does not lean
        // on what the server assumes.
        QCOMPARE(QString::fromUtf8(sent.first().query), dryRun ? u"dryRun=true"_qs : u"dryRun=false"_qs);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(m_notices.first().first, message);
        QCOMPARE(m_notices.first().second, failed ? FileNoticeKind::error : FileNoticeKind::success);
    }
};

// No widget is involved, so an application without a GUI is enough. It still provides the event
// loop that the network replies need.
QTEST_GUILESS_MAIN(FileManagementStateTest)
#include "tst_file_management_state.moc"
