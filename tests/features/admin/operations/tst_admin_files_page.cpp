// The stored-file page with real widgets offscreen against the fake marketplace server: the token gate of every
// server operation, the search body per filter, the date and size refusals, paging, the envelopes, deletion
// (confirmed, cancelled, refused by the server, names refused before sending), the upload dialog with files in
// a temporary folder, the clean-up flow, the pager's buttons, sizes, type styles, and renders.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/operations/file_filter_bar.h"
#include "features/admin/operations/file_management_page.h"
#include "features/admin/operations/file_pagination_bar.h"
#include "features/admin/operations/file_record_display.h"

#include "core/services/file_upload_service.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/file_management_api.h"
#include "porlu/api/json.h"
#include "porlu/config/service_settings.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Builds one record as the search answer carries it. The object name goes through Json's dump() so
// that quotes or backslashes in it stay valid JSON. The extra text is placed straight before the
// closing brace, so it must start with a comma, as in ,"image":true. Id 1 gives the original name
// o1.png; the size is fixed at 1536 bytes and fileUrl is empty, so an address has to come from the
// object name.
QByteArray fileRecordJson(qint64 id, const QString &objectName, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"originalFilename\":\"o" + QByteArray::number(id)
           + ".png\",\"objectName\":" + QByteArray::fromStdString(Json(objectName.toStdString()).dump())
           + ",\"fileSize\":1536,\"fileUrl\":\"\",\"businessType\":\"product\",\"uploaderId\":1002,"
             "\"isPublic\":true,\"uploadTime\":\"2026-12-10T09:15:00Z\",\"lastUpdated\":\"2026-12-10T09:15:00Z\""
           + extra + "}";
}

// Wraps records in the success envelope. The total is the number of records times the pages: one
// record with five pages gives 5. The first and last flags are set apart from the page asked, so a
// test that wants next or previous enabled has to pass them itself.
QByteArray filePage(const QList<QByteArray> &items, int totalPages = 1, bool first = true, bool last = true)
{
    return "{\"success\":true,\"message\":\"ok\",\"data\":{\"content\":[" + items.join(',') + "],\"totalElements\":"
           + QByteArray::number(items.size() * totalPages) + ",\"totalPages\":" + QByteArray::number(totalPages)
           + ",\"first\":" + (first ? "true" : "false") + ",\"last\":" + (last ? "true" : "false") + "}}";
}

// Turns one field of a request body into text for comparing. An absent key, a null value and a
// body that is no object all give "<null>", so a test using this cannot tell an omitted filter
// from one sent as null. Strings come back without quotes, other values as their JSON text: the
// number 20 gives "20".
QString adminFilesPageBodyText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// QVERIFY returns from this helper alone, not from the calling test. A null widget, such as a row
// button that never appeared, is therefore recorded as a failure and not clicked, while the caller
// runs on to its next check.
void adminFilesPageClick(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The chooser of the upload dialog in tests: the paths it is given.
class FixedChooser final : public IFileUploadChooser
{
public:
    // Returned unchanged, duplicates and missing files included. The chooser outlives the single
    // test, so init() empties the list.
    QStringList paths;
    // Finishes without waiting for a user. The result holds a list even when it is empty, so this
    // chooser never gives the nullopt of the optional.
    QCoro::Task<std::optional<QStringList>> chooseFiles(QWidget *) override { co_return paths; }
};

// Writes a file into the temporary folder and returns its full path, or an empty string when it
// cannot be opened. The QFile closes on return, so the bytes are on disk before the caller hands
// the path to a dialog.
QString adminFilesPageWriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

// Starts with the eight-byte PNG signature and fills the rest with 'x', so the content begins like
// a PNG without being a readable picture. A size of 64 gives 8 signature bytes and 56 fillers; a
// size below 8 still gives the 8 signature bytes.
QByteArray adminFilesPagePngBytes(qsizetype size)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    return bytes;
}

// The same answer serves whichever file is sent, so its names and size need not match the upload.
// Tests check the recorded request body instead.
QByteArray uploadOk()
{
    return R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"a.png","objectName":"u1.png",)"
           R"("fileSize":99,"fileUrl":"http://127.0.0.1:1/u1.png","contentType":"image/png","isPublic":true}})";
}

} // namespace

// Drives one FileManagementPage per data row against the harness's server. A test opens the page,
// acts on it through widgets or its methods, and then compares the recorded requests, the toast
// and the dialogs. The page keeps pointers to the clock and the chooser, so m_page is declared
// last and is destroyed before them. Results arrive through the event loop, which is why most
// expected changes are awaited with QTRY macros, while checks that nothing happened first cross
// the API barrier.
class AdminFilesPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Time on this clock moves with advance(), so the tests of the delayed reload after an upload
    // need no real waiting.
    core::ManualKitClock m_clock;
    FixedChooser m_chooser;
    std::unique_ptr<FileManagementPage> m_page;

    // Creates and shows a new page, replacing a former one. The page starts its first search by
    // itself, so a test normally waits for searches() to reach 1 or for the records before it
    // acts. Each call passes a new AdminPageState, so filters and paging from an earlier test do
    // not carry over. The returned pointer stays owned by m_page.
    FileManagementPage *open(int width = 1280)
    {
        m_page = std::make_unique<FileManagementPage>(
            FileManagementServices{.files = m_h.locator().get<api::FileManagementApi>(),
                                   .preferences = m_h.locator().get<core::UserPreferences>(),
                                   .uploads = m_h.locator().tryGet<core::FileUploadService>(),
                                   .clock = &m_clock,
                                   .chooser = &m_chooser},
            nullptr, std::make_shared<AdminPageState>());
        // The width decides the layout: the default 1280 shows the table with its row buttons, 600
        // shows cards.
        m_page->resize(width, 800);
        m_page->show();
        return m_page.get();
    }
    // Returns copies of the matching requests in recorded order. The path must match exactly and
    // in its encoded form, such as /files/order%2Fb.pdf; the query is kept in a separate field and
    // takes no part in the match.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path && request.method == method)
                found.append(request);
        }
        return found;
    }
    // Counts the searches since init() cleared the record, so the load made by opening the page is
    // number 1 and the first search a test causes is number 2.
    int searches() const { return int(requestsTo("POST", "/files/records/search").size()); }
    // Changes asked of the file endpoints: neither the search nor a picture's GET.
    int otherFileRequests() const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.path.startsWith("/files/") && request.path != "/files/records/search"
                     && request.method != "GET";
        return count;
    }
    // Gives a null Json when nothing has been searched yet, which adminFilesPageBodyText() reads
    // as "<null>" for any key.
    Json lastSearch() const
    {
        const auto found = requestsTo("POST", "/files/records/search");
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // Gives an empty string when no toast is shown, so QTRY_COMPARE can poll it until the message
    // appears. A later toast replaces the text, so a test reads the message before it triggers the
    // next one.
    QString toast() const
    {
        core::AppToastWidget *shown = core::AppToast::current(m_page.get());
        return shown ? shown->message() : QString();
    }
    // Finds the first descendant with this name and type, hidden ones included. While a section is
    // being rebuilt that can be a widget on its way out, so tests that click or read a rebuilt
    // widget also check isVisible() or look it up again. m_page must not be null.
    template<class Widget = QWidget>
    Widget *child(const QString &name) const
    {
        return m_page->findChild<Widget *>(name);
    }
    // Searches the page's descendants for a visible dialog. Hidden ones are skipped because a
    // closed dialog can remain a child for a while. Without a name the first visible dialog of the
    // given type is returned; null means none is shown.
    template<class Widget = QDialog>
    Widget *shownDialog(const QString &name = {}) const
    {
        for (Widget *dialog : m_page->findChildren<Widget *>()) {
            if (dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
                return dialog;
        }
        return nullptr;
    }
    // Stores the token the page will find at its next operation. "none" clears it, "expired" makes
    // one with a lifetime of -60, and any other kind one of 3600. Nothing puts the former token
    // back here, so the other tests count on the harness having a valid one after start().
    void setToken(const QString &kind)
    {
        auto &preferences = m_h.locator().get<core::UserPreferences>();
        if (kind == u"none"_qs)
            QVERIFY(porlu::test::runTask(preferences.clearToken()).ok());
        else
            QVERIFY(porlu::test::runTask(preferences.setToken(porlu::test::makeJwt(
                                             AdminHarness::kAdminId, kind == u"expired"_qs ? -60 : 3600, u"ADMIN"_qs)))
                        .ok());
    }
    // A row's button once the table has built it.
    QToolButton *rowButton(const QString &name, int row = 0) const
    {
        // The table builds its rows after the records have arrived, so this polls until the button
        // at the given row exists, is visible and is enabled. The lambda looks it up anew each
        // round, since a rebuild may replace it. On a timeout the result is null, which
        // adminFilesPageClick() reports as a failure.
        QToolButton *button = nullptr;
        const bool found = porlu::test::waitFor([&] {
            const QList<QToolButton *> buttons = m_page->findChildren<QToolButton *>(name);
            button = row < buttons.size() ? buttons[row] : nullptr;
            return button && button->isVisible() && button->isEnabled();
        });
        return found ? button : nullptr;
    }

private Q_SLOTS:
    // Runs once before all tests. When it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs before each data row, not just before each test function. The server has to be started
    // before an answer is set on it, and the request record is cleared last so that counting
    // starts at zero.
    void init()
    {
        QVERIFY(m_h.start());
        // The default answer holds one picture and one PDF, which the statistics test relies on
        // for its counts of 2, 1 and 1. A test that needs other records sets its own answer for
        // the same path before open().
        m_h.server.onJson("POST", "/files/records/search",
                          filePage({fileRecordJson(1, u"product/a.png"_qs, ",\"contentType\":\"image/png\""),
                                    fileRecordJson(2, u"order/b.pdf"_qs, ",\"contentType\":\"application/pdf\"")}));
        m_h.server.clearRequests();
        m_chooser.paths.clear();
    }
    // Runs after each data row, also when the test has failed halfway.
    void cleanup()
    {
        // The page goes first, while the server and the services it uses are still there. Any
        // dialog still open is a child of the page and goes with it.
        m_page.reset();
        m_h.stop();
        // The theme is shared by the whole process, so the dark row of renders() would otherwise
        // colour the tests that follow.
        AdminHarness::useTheme(false);
    }

    // Four operations times three token states give twelve rows, named like "delete expired".
    void theTokenGate_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("token");
        for (const QString &operation : {u"load"_qs, u"delete"_qs, u"upload"_qs, u"cleanup"_qs}) {
            for (const QString &token : {u"none"_qs, u"expired"_qs, u"valid"_qs})
                QTest::newRow(qPrintable(operation + u" "_qs + token)) << operation << token;
        }
    }
    // Checks that each operation looks at the token before it does anything. For "load" the token
    // is set before the page opens, because opening already searches. For the others the page
    // first loads with a valid token, and the token is changed just before the click, as when a
    // session ends while the page is open.
    void theTokenGate()
    {
        QFETCH(QString, operation);
        QFETCH(QString, token);
        const bool valid = token == u"valid"_qs;
        if (operation == u"load"_qs)
            setToken(token);
        open();
        if (operation == u"load"_qs) {
            if (valid) {
                QTRY_COMPARE(searches(), 1);
                QTRY_COMPARE(m_page->records().size(), 2);
            } else {
                QTRY_COMPARE(toast(), l10n::catalogue().authSessionExpiredMessage());
                // The toast alone does not show that nothing was sent. Crossing the barrier before
                // counting gives a request still under way the time to be recorded; without it the
                // count could be read too early and pass by luck.
                QVERIFY(porlu::test::crossApiBarrier(m_h.server));
                QCOMPARE(searches(), 0);
                QTRY_COMPARE(m_page->dataView()->mode(), AdminDataView::Mode::empty);
            }
            return;
        }
        QTRY_COMPARE(m_page->records().size(), 2);
        setToken(token);
        // The name is needed for the check that no dialog opened. An opened delete confirmation is
        // looked for by its type instead.
        const QString dialogName = operation == u"delete"_qs   ? u"adminConfirmDialog"_qs
                                   : operation == u"upload"_qs ? u"fileUploadDialog"_qs
                                                               : u"fileSyncModeDialog"_qs;
        if (operation == u"delete"_qs)
            adminFilesPageClick(rowButton(u"fileDelete"_qs));
        else
            adminFilesPageClick(
                child<QPushButton>(operation == u"upload"_qs ? u"fileUploadButton"_qs : u"fileCleanupButton"_qs));
        if (valid) {
            QTRY_VERIFY(operation == u"delete"_qs ? shownDialog<AdminConfirmDialog>() != nullptr
                                                  : shownDialog(dialogName) != nullptr);
        } else {
            QTRY_COMPARE(toast(), l10n::catalogue().authSessionExpiredMessage());
            QVERIFY(!shownDialog<AdminConfirmDialog>());
            QVERIFY(!shownDialog(dialogName));
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            // The one search is the load from opening the page: a refused operation neither
            // reloads nor sends a change.
            QCOMPARE(searches(), 1);
            QCOMPARE(otherFileRequests(), 0);
        }
    }

    // Each expected entry is a key=value pair, and only the listed keys are compared. The first
    // row lists all nine and shows that an unset filter reads as null, while page and size are
    // sent from the start as 0 and 20.
    void theSearchBody_data()
    {
        QTest::addColumn<QVariantMap>("filters");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no filters") << QVariantMap{}
                                    << QStringList{u"page=0"_qs,
                                                   u"size=20"_qs,
                                                   u"uploaderId=<null>"_qs,
                                                   u"businessType=<null>"_qs,
                                                   u"contentType=<null>"_qs,
                                                   u"startTime=<null>"_qs,
                                                   u"endTime=<null>"_qs,
                                                   u"minSize=<null>"_qs,
                                                   u"maxSize=<null>"_qs};
        // The filter takes kilobytes and the body carries bytes: 100 * 1024 = 102400 and 1024 *
        // 1024 = 1048576.
        QTest::newRow("sizes in KB") << QVariantMap{{u"minFileSize"_qs, 100}, {u"maxFileSize"_qs, 1024}}
                                     << QStringList{u"minSize=102400"_qs, u"maxSize=1048576"_qs};
        // Equal limits are a valid range; the refusal begins when the maximum is below the
        // minimum.
        QTest::newRow("equal sizes pass") << QVariantMap{{u"minFileSize"_qs, 5}, {u"maxFileSize"_qs, 5}}
                                          << QStringList{u"minSize=5120"_qs, u"maxSize=5120"_qs};
        // The same day as start and end passes the date check too, and both become the text of
        // that day's midnight with no zone mark.
        QTest::newRow("dates at local midnight")
            << QVariantMap{{u"startDate"_qs, QDate(2026, 12, 1)}, {u"endDate"_qs, QDate(2026, 12, 1)}}
            << QStringList{u"startTime=2026-12-01 00:00:00"_qs, u"endTime=2026-12-01 00:00:00"_qs};
        // A key the page does not know is set along with the others and must not keep the known
        // ones from reaching the body.
        QTest::newRow("texts and uploader")
            << QVariantMap{{u"businessType"_qs, u"store"_qs},
                           {u"contentType"_qs, u"image/png"_qs},
                           {u"uploaderId"_qs, 1002},
                           {u"unknownKey"_qs, u"x"_qs}}
            << QStringList{u"businessType=store"_qs, u"contentType=image/png"_qs, u"uploaderId=1002"_qs};
    }
    // Sets the filters through onFilterChanged(), searches explicitly and compares the recorded
    // body. Waiting for the opening search first makes sure that the second one is the search
    // under test.
    void theSearchBody()
    {
        QFETCH(QVariantMap, filters);
        QFETCH(QStringList, expected);
        open();
        QTRY_COMPARE(searches(), 1);
        for (auto it = filters.begin(); it != filters.end(); ++it)
            m_page->onFilterChanged(it.key(), it.value());
        // A filter change alone does not search.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Still 1 after the barrier, so setting the filters has sent nothing.
        QCOMPARE(searches(), 1);
        m_page->searchRecords();
        QTRY_COMPARE(searches(), 2);
        const Json body = lastSearch();
        for (const QString &pair : expected) {
            // The key is the part before the first '='. Rebuilding the whole pair from the body
            // makes a failure show the key together with both values.
            const QString key = pair.section(u'=', 0, 0);
            QCOMPARE(key + u"="_qs + adminFilesPageBodyText(body, key.toUtf8().constData()), pair);
        }
    }

    // Each row is one step past the limit that theSearchBody() lets through: the start a day after
    // the end, and a maximum of 9 under a minimum of 10.
    void theRefusedSearches_data()
    {
        QTest::addColumn<QVariantMap>("filters");
        QTest::addColumn<QString>("message");
        QTest::newRow("start after end") << QVariantMap{{u"startDate"_qs, QDate(2026, 12, 2)},
                                                        {u"endDate"_qs, QDate(2026, 12, 1)}}
                                         << l10n::catalogue().adminFileStartDateAfterEndDate();
        QTest::newRow("max below min") << QVariantMap{{u"minFileSize"_qs, 10}, {u"maxFileSize"_qs, 9}}
                                       << l10n::catalogue().adminFileMinSizeGreaterThanMaxSize();
    }
    // A contradictory range is refused on the page itself: the toast tells why and the count stays
    // at the opening search.
    void theRefusedSearches()
    {
        QFETCH(QVariantMap, filters);
        QFETCH(QString, message);
        open();
        QTRY_COMPARE(searches(), 1);
        for (auto it = filters.begin(); it != filters.end(); ++it)
            m_page->onFilterChanged(it.key(), it.value());
        m_page->searchRecords();
        QTRY_COMPARE(toast(), message);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
        // The filters stay as they were.
        QVERIFY(m_page->filters().hasActiveFilters());
    }

    // The pager's buttons are rebuilt by the load their click starts: each click is handled to its end first.
    void thePagersClickSurvivesItsRebuild_data()
    {
        // Button names count pages from 1 and the request counts from 0, so filePage_3 asks for
        // page 2 and lastPage_5 for page 4.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::newRow("a page number") << u"filePage_3"_qs << u"2"_qs;
        QTest::newRow("next") << u"filePaginationNext"_qs << u"1"_qs;
        QTest::newRow("the last page") << u"lastPage_5"_qs << u"4"_qs;
    }
    // Follows one pager button from the click to its replacement. Five pages with the last flag
    // unset make the number, next and last-page buttons available together.
    void thePagersClickSurvivesItsRebuild()
    {
        QFETCH(QString, button);
        QFETCH(QString, page);
        m_h.server.onJson("POST", "/files/records/search", filePage({fileRecordJson(1, u"a.png"_qs)}, 5, true, false));
        open();
        QTRY_COMPARE(m_page->totalPages(), 5);
        QAbstractButton *clicked = nullptr;
        QTRY_VERIFY((clicked = child<QAbstractButton>(button)) && clicked->isVisible() && clicked->isEnabled());
        // A QPointer turns null when its object is destroyed, so it can tell a living button from
        // a deleted one without touching it.
        const QPointer<QAbstractButton> watched(clicked);
        int heard = 0;
        // Connected after the bar's own handler: it runs only while the button still lives.
        connect(clicked, &QAbstractButton::clicked, this, [&heard] { ++heard; });
        // mouseClick() delivers the press and release before it returns. Had the page's handler
        // deleted the button inside the click, the pointer below would be null and the counter
        // still 0.
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
        // The click has ended with its button whole; the page follows it on the next turn.
        QVERIFY(watched);
        QCOMPARE(heard, 1);
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "page"), page);
        // The old button has to go in the end: the pager is replaced, not added to.
        QTRY_VERIFY(!watched);
        // The pager built anew for the page asked.
        const auto position = [this] {
            // The label is looked up on each poll because it is replaced together with the pager.
            auto *label = child<QLabel>(u"filePaginationPosition"_qs);
            return label ? label->text() : QString();
        };
        // The answer carries no page number, so the position shown comes from the page asked:
        // request page 2 reads as page 3.
        QTRY_VERIFY(position().startsWith(u"第 %1 頁"_qs.arg(page.toInt() + 1)));
    }

    // The page builds its query bar anew when an answer changes its sections (the first records, or none left):
    // an advanced area the user opened stays open, also when "展開" was clicked just before.
    void theOpenedFiltersSurviveTheBarsRebuild_data()
    {
        // The settled row waits for the advanced area to appear before the rebuild. The other
        // rebuilds straight after the click, when the opening may not have taken effect yet, and
        // must end in the same state.
        QTest::addColumn<bool>("settled");
        QTest::newRow("opened before") << true;
        QTest::newRow("clicked just before") << false;
    }
    // Checks that the open or closed state of the advanced area outlives the bar widget, in both
    // directions: opened, rebuilt and still open, then closed, rebuilt and still closed.
    void theOpenedFiltersSurviveTheBarsRebuild()
    {
        QFETCH(bool, settled);
        // A bar built anew leaves its old widgets hidden until they go: the shown one counts.
        const auto shown = [this](const QString &name) -> QWidget * {
            for (QWidget *widget : m_page->findChildren<QWidget *>(name)) {
                if (widget->isVisible())
                    return widget;
            }
            return nullptr;
        };
        const auto expandText = [&shown] {
            // The cast of a null pointer gives null again, so a bar that is missing for a moment
            // reads as an empty text and the poll goes on.
            auto *button = qobject_cast<QPushButton *>(shown(u"fileFilterExpand"_qs));
            return button ? button->text() : QString();
        };
        open();
        QTRY_COMPARE(searches(), 1);
        // The first answer can rebuild the sections by itself. Waiting until loading is over makes
        // sure that the bar taken below is the one the explicit rebuild replaces.
        QTRY_VERIFY(!m_page->isLoading());
        QPointer<FileFilterBar> before = m_page->findChild<FileFilterBar *>(u"fileFilterBar"_qs);
        QVERIFY(before);
        adminFilesPageClick(shown(u"fileFilterExpand"_qs));
        if (settled)
            QTRY_VERIFY(shown(u"fileFilterUploader"_qs));
        m_page->rebuildSections();
        // The old bar must be destroyed by the time rebuildSections() returns, which proves that
        // the widgets checked next belong to a new one.
        QVERIFY(!before);
        QTRY_VERIFY(shown(u"fileFilterUploader"_qs));
        QTRY_COMPARE(expandText(), u"收起"_qs);
        // And it closes again, and stays closed.
        adminFilesPageClick(shown(u"fileFilterExpand"_qs));
        QTRY_VERIFY(!shown(u"fileFilterUploader"_qs));
        // A second rebuild, now with the area closed: the bar must not fall back to the state it
        // was once opened in.
        m_page->rebuildSections();
        QTRY_COMPARE(expandText(), u"展開"_qs);
        QVERIFY(!shown(u"fileFilterUploader"_qs));
    }

    // A typed uploader id or size is a filter like the others: a search shows its chip, and the next change of
    // another filter keeps it in its field and in the search.
    void typedFiltersShowTheirChipsAndStay()
    {
        // Types into two fields, searches, then changes a third filter through its box. The typed
        // values must reach the request, the chips and, after a rebuild, the fields again.
        open();
        QTRY_COMPARE(searches(), 1);
        adminFilesPageClick(child<QPushButton>(u"fileFilterExpand"_qs));
        QLineEdit *uploader = nullptr;
        // The uploader and size fields belong to the advanced area, so they are usable once it has
        // been expanded.
        QTRY_VERIFY((uploader = child<QLineEdit>(u"fileFilterUploader"_qs)) && uploader->isVisible());
        uploader->setFocus();
        QTest::keyClicks(uploader, u"1002"_qs);
        QLineEdit *minimum = child<QLineEdit>(u"fileFilterMinSize"_qs);
        QVERIFY(minimum);
        minimum->setFocus();
        QTest::keyClicks(minimum, u"100"_qs);
        // Typing searches nothing and keeps the field being typed into.
        QCOMPARE(child<QLineEdit>(u"fileFilterUploader"_qs), uploader);
        adminFilesPageClick(child<QPushButton>(u"fileFilterSearch"_qs));
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "uploaderId"), u"1002"_qs);
        // The typed 100 is kilobytes and leaves as 100 * 1024 = 102400, while its chip below still
        // reads 100 KB.
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "minSize"), u"102400"_qs);
        // The page may build its query bar anew: always the one it shows.
        const auto chips = [this] {
            auto *bar = m_page->findChild<FileFilterBar *>(u"fileFilterBar"_qs);
            return bar ? bar->chipTexts() : QStringList();
        };
        QTRY_COMPARE(chips(), (QStringList{u"上傳者ID: 1002"_qs, u"最小文件大小: 100 KB"_qs}));
        QTRY_VERIFY(child<QWidget>(u"fileFilterChip_uploaderId"_qs));
        QVERIFY(child<QWidget>(u"fileFilterChip_minFileSize"_qs));
        // Another filter changes: the typed ones stay in their fields, their chips and the search.
        auto *business = child<QComboBox>(u"fileFilterBusinessType"_qs);
        // Looked up again on each poll, because the search just made may have replaced the bar and
        // with it the box.
        QTRY_VERIFY((business = child<QComboBox>(u"fileFilterBusinessType"_qs)) && business->isVisible());
        const int product = business->findData(u"product"_qs);
        // findData() gives -1 for a missing entry, and index 0 would be the entry the box starts
        // with; either would make the change below meaningless.
        QVERIFY(product > 0);
        business->setCurrentIndex(product);
        // setCurrentIndex() does not emit activated(), which Qt sends when a user picks an entry,
        // so the signal is sent by hand. Unlike typing, this choice searches at once.
        Q_EMIT business->activated(product);
        QTRY_COMPARE(searches(), 3);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "uploaderId"), u"1002"_qs);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "minSize"), u"102400"_qs);
        // The field is fetched anew in each check, as the pointer taken before the search may
        // belong to a bar that is gone.
        QTRY_VERIFY(child<QLineEdit>(u"fileFilterUploader"_qs)
                    && child<QLineEdit>(u"fileFilterUploader"_qs)->isVisible());
        QCOMPARE(child<QLineEdit>(u"fileFilterUploader"_qs)->text(), u"1002"_qs);
        QCOMPARE(child<QLineEdit>(u"fileFilterMinSize"_qs)->text(), u"100"_qs);
        // The field nobody typed into stays empty, so restoring the values does not fill in a zero
        // or a neighbour's number.
        QCOMPARE(child<QLineEdit>(u"fileFilterMaxSize"_qs)->text(), QString());
        // Three chips: the uploader, the minimum size and the newly chosen business type.
        QCOMPARE(chips().size(), 3);
    }

    // Moves to a later page, then changes the page size: the next search must ask for page 0,
    // since an index counted in pages of 20 means something else in pages of 50.
    void aPageSizeChangeGoesBackToTheFirstPage()
    {
        m_h.server.onJson("POST", "/files/records/search", filePage({fileRecordJson(1, u"a.png"_qs)}, 5, false, false));
        open();
        QTRY_COMPARE(m_page->totalPages(), 5);
        // The index counts from 0, so with five pages the valid ones are 0 to 4, and 5 in the next
        // call is the first one beyond the end.
        m_page->goToPage(2);
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "page"), u"2"_qs);
        // Out of range: nothing.
        m_page->goToPage(5);
        auto *sizes = child<QComboBox>(u"filePaginationSize"_qs);
        QTRY_VERIFY(sizes);
        sizes->setCurrentIndex(sizes->findData(50));
        Q_EMIT sizes->activated(sizes->currentIndex());
        // Exactly 3 searches: the opening, page 2 and the new size. The call with index 5 has
        // added none.
        QTRY_COMPARE(searches(), 3);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "page"), u"0"_qs);
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "size"), u"50"_qs);
        // Both are true although page 0 was asked, because they follow the answer's first and last
        // flags, which are both false here.
        QVERIFY(m_page->hasNext() && m_page->hasPrevious());
    }

    // Each row is an answer that must count as a failed load. A missing success flag is a failure
    // even with status 200 and a data object, and so is success without data. The message is the
    // server's when it sends one, otherwise a fixed text. An empty expected message stands for the
    // server error, where just the start of the toast is compared.
    void theEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no success") << QByteArray(R"({"message":"busy","data":{"content":[]}})") << 200 << u"busy"_qs;
        QTest::newRow("success false without message")
            << QByteArray(R"({"success":false})") << 200 << u"Failed to load file records"_qs;
        QTest::newRow("no data") << QByteArray(R"({"success":true,"message":"nothing"})") << 200 << u"nothing"_qs;
        QTest::newRow("no body") << QByteArray() << 204 << l10n::catalogue().adminFileLoadNoResponse();
        QTest::newRow("server error") << QByteArray(R"({"message":"down"})") << 500 << QString();
    }
    // Loads two records first, so that the failed search visibly empties the page instead of
    // finding it empty.
    void theEnvelopes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        m_h.server.onJson("POST", "/files/records/search", body, status);
        m_page->searchRecords();
        QTRY_COMPARE(m_page->records().size(), 0);
        // The catalogue text with an empty detail serves as the prefix. This holds as long as the
        // detail stands at the end of that text.
        if (message.isEmpty())
            QTRY_VERIFY(toast().startsWith(l10n::catalogue().adminFileLoadFailed(QString())));
        else
            QTRY_COMPARE(toast(), message);
        QTRY_COMPARE(m_page->dataView()->mode(), AdminDataView::Mode::empty);
        // The statistics row goes with the records.
        QVERIFY(!child(u"fileStat_0"_qs) || !child(u"fileStat_0"_qs)->isVisible());
    }

    // Uses the default answer of one picture and one PDF: the first card counts both records, the
    // other two count one each.
    void theStatisticsCountThePageShown()
    {
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        QTRY_VERIFY(child<AdminStatCard>(u"fileStat_0"_qs));
        QCOMPARE(child<AdminStatCard>(u"fileStat_0"_qs)->value(), u"2"_qs);
        QCOMPARE(child<AdminStatCard>(u"fileStat_1"_qs)->value(), u"1"_qs);
        QCOMPARE(child<AdminStatCard>(u"fileStat_2"_qs)->value(), u"1"_qs);
    }

    // The current page counts from 0, the button texts from 1. The pager shows up to two pages on
    // either side of the current one, plus the first and last page when they fall outside that
    // window.
    void thePagerButtons_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("1 of 10") << 0 << 10 << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"..."_qs, u"last 10"_qs};
        // The window is 2 to 6. Page 1 stands directly before it, so no dots follow the first
        // button, while 7 to 9 are hidden behind the dots near the end.
        QTest::newRow("4 of 10") << 3 << 10 << QStringList{u"first 1"_qs, u"2"_qs, u"3"_qs,   u"4"_qs,
                                                           u"5"_qs,       u"6"_qs, u"..."_qs, u"last 10"_qs};
        // The window is 3 to 7, so page 2 is the one left out, and that is enough for dots after
        // the first button.
        QTest::newRow("5 of 10") << 4 << 10 << QStringList{u"first 1"_qs, u"..."_qs, u"3"_qs,   u"4"_qs,      u"5"_qs,
                                                           u"6"_qs,       u"7"_qs,   u"..."_qs, u"last 10"_qs};
        // The window is 5 to 9 and page 10 follows directly, so the last button comes without
        // dots, mirroring the case of page 4.
        QTest::newRow("7 of 10") << 6 << 10 << QStringList{u"first 1"_qs, u"..."_qs, u"5"_qs, u"6"_qs,
                                                           u"7"_qs,       u"8"_qs,   u"9"_qs, u"last 10"_qs};
        QTest::newRow("10 of 10") << 9 << 10 << QStringList{u"first 1"_qs, u"..."_qs, u"8"_qs, u"9"_qs, u"10"_qs};
        QTest::newRow("1 of 2") << 0 << 2 << QStringList{u"1"_qs, u"2"_qs};
    }
    // Checks the list of buttons through the static function, and the position text and the arrows
    // on a bar of its own with empty callbacks, without a page or server.
    void thePagerButtons()
    {
        QFETCH(int, current);
        QFETCH(int, pages);
        QFETCH(QStringList, buttons);
        QCOMPARE(FilePaginationBar::buttonTexts(current, pages), buttons);
        FilePaginationBar bar([] {}, [] {}, [](int) {}, [](int) {});
        // The flags for a previous and a next page are left at their defaults, so both arrows must
        // be disabled even on page 5 of 10. The total of 95 is shown as given and not worked out
        // from the pages.
        bar.setPaging({.currentPage = current, .totalPages = pages, .totalElements = 95, .pageSize = 10});
        QCOMPARE(bar.positionText(), u"第 %1 頁，共 %2 頁 (總計 95 條記錄)"_qs.arg(current + 1).arg(pages));
        // Previous and next follow only the flags.
        QVERIFY(!bar.findChild<QToolButton *>(u"filePaginationPrevious"_qs)->isEnabled());
        QVERIFY(!bar.findChild<QToolButton *>(u"filePaginationNext"_qs)->isEnabled());
    }

    // Pairs of values around each unit limit. The unit is chosen from the exact byte count before
    // rounding: 1048575 is one byte short of a megabyte, so it stays in KB and rounds up to 1024.0
    // KB. Bytes have no decimals, larger units have one. The last row is beyond 32 bits.
    void theSizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_qs;
        QTest::newRow("1024") << qint64(1024) << u"1.0 KB"_qs;
        QTest::newRow("1536") << qint64(1536) << u"1.5 KB"_qs;
        QTest::newRow("1048575") << qint64(1048575) << u"1024.0 KB"_qs;
        QTest::newRow("1048576") << qint64(1048576) << u"1.0 MB"_qs;
        QTest::newRow("1073741823") << qint64(1073741823) << u"1024.0 MB"_qs;
        QTest::newRow("1073741824") << qint64(1073741824) << u"1.0 GB"_qs;
        QTest::newRow("5368709120") << qint64(5368709120) << u"5.0 GB"_qs;
    }
    // Checks the formatter alone and then through a record, where a text sent by the server takes
    // the place of the computed one.
    void theSizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatFileSize(bytes), text);
        api::FileRecord record;
        record.fileSize = bytes;
        QCOMPARE(fileRecordSizeText(record), text);
        record.fileSizeFormatted = u"server's"_qs;
        QCOMPARE(fileRecordSizeText(record), u"server's"_qs);
    }

    // One positive sign is enough: in the first row the name makes the record a picture although
    // the flag says no and the type is neutral. The file ending is compared without regard to
    // case, the content type with it, so IMAGE/PNG on a .bin file is no picture.
    void theImageTest_data()
    {
        QTest::addColumn<std::optional<bool>>("flag");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::newRow("by name") << std::optional<bool>(false) << std::optional<QString>(u"application/octet-stream"_qs)
                                 << u"scan.PNG"_qs << true;
        QTest::newRow("upper-case type") << std::optional<bool>() << std::optional<QString>(u"IMAGE/PNG"_qs)
                                         << u"scan.bin"_qs << false;
        QTest::newRow("by type") << std::optional<bool>() << std::optional<QString>(u"image/webp"_qs) << u"x"_qs
                                 << true;
        QTest::newRow("by flag") << std::optional<bool>(true) << std::optional<QString>() << u"x"_qs << true;
    }
    void theImageTest()
    {
        QFETCH(std::optional<bool>, flag);
        QFETCH(std::optional<QString>, type);
        QFETCH(QString, name);
        QFETCH(bool, image);
        api::FileRecord record;
        record.image = flag;
        record.contentType = type;
        record.objectName = name;
        QCOMPARE(isFileRecordImage(record), image);
    }

    // A missing type and an unrecognised one share the grey colour and the plain file icon. Types
    // are matched case-sensitively, as in theImageTest(), so IMAGE/PNG counts as unrecognised. PDF
    // and video have the same colour and differ by icon.
    void theTypeStyles_data()
    {
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("icon");
        QTest::newRow("none") << std::optional<QString>() << QColor(0x9E, 0x9E, 0x9E) << u"insert_drive_file"_qs;
        QTest::newRow("upper-case image")
            << std::optional<QString>(u"IMAGE/PNG"_qs) << QColor(0x9E, 0x9E, 0x9E) << u"insert_drive_file"_qs;
        QTest::newRow("word") << std::optional<QString>(
            u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_qs)
                              << QColor(0x21, 0x96, 0xF3) << u"description"_qs;
        QTest::newRow("zip") << std::optional<QString>(u"application/zip"_qs) << QColor(0x9C, 0x27, 0xB0)
                             << u"archive"_qs;
        QTest::newRow("rar") << std::optional<QString>(u"application/x-rar-compressed"_qs) << QColor(0x9C, 0x27, 0xB0)
                             << u"archive"_qs;
        QTest::newRow("pdf") << std::optional<QString>(u"application/pdf"_qs) << QColor(0xF4, 0x43, 0x36)
                             << u"picture_as_pdf"_qs;
        QTest::newRow("video") << std::optional<QString>(u"video/mp4"_qs) << QColor(0xF4, 0x43, 0x36)
                               << u"video_file"_qs;
        QTest::newRow("audio") << std::optional<QString>(u"audio/mpeg"_qs) << QColor(0xFF, 0x98, 0x00)
                               << u"audiotrack"_qs;
    }
    // An icon name is just a string, so a misspelt one would compile. Asking the kit whether it
    // exists catches that, and the message names the icon.
    void theTypeStyles()
    {
        QFETCH(std::optional<QString>, type);
        QFETCH(QColor, color);
        QFETCH(QString, icon);
        QCOMPARE(fileTypeColorFor(type), color);
        QCOMPARE(fileIconFor(type), icon);
        QVERIFY2(core::kitIconExists(icon), qPrintable(icon));
    }

    // Walks through the choice of a picture's address: the record's own fileUrl when it has one,
    // otherwise the file base with the object name appended, and nothing when both are empty. The
    // base is the configured serving address, or the server's own /files when none is set.
    void theFallbackAddress()
    {
        api::FileRecord record;
        record.contentType = u"image/png"_qs;
        record.objectName = u"product/a.png"_qs;
        QCOMPARE(imageUrlFor(record), std::optional<QString>(m_h.server.baseUrl() + u"/files/product/a.png"_qs));
        config::ServiceSettings::setFileServingUrl(u"https://cdn.example/files"_qs);
        QCOMPARE(imageUrlFor(record), std::optional<QString>(u"https://cdn.example/files/product/a.png"_qs));
        // The setting is static and shared by the whole process, so it is taken back here;
        // otherwise later tests would build their picture addresses on the wrong base.
        config::ServiceSettings::setFileServingUrl(std::nullopt);
        record.fileUrl = u"https://store.example/a.png?X-Amz-Signature=secret"_qs;
        QCOMPARE(imageUrlFor(record), std::optional<QString>(record.fileUrl));
        // The form for logs drops the query, because a signed address carries its signature there
        // and whoever reads the log could use it.
        QCOMPARE(fileAddressForLog(record.fileUrl), u"https://store.example/a.png"_qs);
        record.fileUrl.clear();
        record.objectName.clear();
        QCOMPARE(imageUrlFor(record), std::nullopt);
        // Web addresses pass and a local file address does not, even though it is a well-formed
        // URL.
        QVERIFY(!isFileWebAddress(u"file:///etc/passwd"_qs));
        QVERIFY(isFileWebAddress(u"https://cdn.example/a.png"_qs));
    }

    // The flag makes the record a picture, but both its object name and its fileUrl are empty, so
    // there is nothing to load. The page must answer with a toast and open no preview.
    void aPreviewWithoutAddressIsRefused()
    {
        m_h.server.onJson("POST", "/files/records/search", filePage({fileRecordJson(3, QString(), ",\"image\":true")}));
        open();
        QTRY_COMPARE(m_page->records().size(), 1);
        m_page->showImagePreview(m_page->records().first());
        QTRY_COMPARE(toast(), u"Unable to get image preview"_qs);
        QVERIFY(!shownDialog(u"fileImagePreview"_qs));
    }

    // A record has 17 rows whatever it holds; description, tags and hash add one row each when
    // present, which makes 20.
    void theDetailRows()
    {
        api::FileRecord record;
        record.image = false;
        QCOMPARE(fileDetailRows(record).size(), 17);
        record.description = u"d"_qs;
        record.tags = u"t"_qs;
        record.fileHash = u"h"_qs;
        QCOMPARE(fileDetailRows(record).size(), 20);
        // By its name this record would pass isFileRecordImage(), yet the row must show the
        // server's own flag, which is false, and so reads no.
        record.objectName = u"x.png"_qs;
        const auto rows = fileDetailRows(record);
        const auto imageRow =
            std::find_if(rows.begin(), rows.end(), [](const auto &row) { return row.first == u"是否為圖片"_qs; });
        QCOMPARE(imageRow->second, u"否"_qs);
    }

    // In the answer column "refused" means that the server turns the deletion down; in the message
    // column it means that the page refuses the name before sending. An empty path stands for no
    // request. The slash of the object name is sent as %2F, so the name stays a single path
    // segment. Names that are empty or contain a ".." segment are never sent.
    void deletion_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("message");
        const auto &l = l10n::catalogue();
        QTest::newRow("confirmed") << u"order/b.pdf"_qs << u"yes"_qs << QByteArray("/files/order%2Fb.pdf")
                                   << l.adminFileDeleted();
        QTest::newRow("cancelled") << u"order/b.pdf"_qs << u"no"_qs << QByteArray() << QString();
        QTest::newRow("success false") << u"order/b.pdf"_qs << u"refused"_qs << QByteArray("/files/order%2Fb.pdf")
                                       << l.adminFileDeleteFailed(u"in use"_qs);
        QTest::newRow("dot dot") << u".."_qs << u"yes"_qs << QByteArray() << u"refused"_qs;
        QTest::newRow("climbing") << u"a/../b"_qs << u"yes"_qs << QByteArray() << u"refused"_qs;
        QTest::newRow("empty") << QString() << u"yes"_qs << QByteArray() << u"refused"_qs;
    }
    // Runs one deletion through the confirmation dialog and then takes one of three ends:
    // cancelled, refused by the page, or sent to the server.
    void deletion()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, answer);
        QFETCH(QByteArray, path);
        QFETCH(QString, message);
        m_h.server.onJson("POST", "/files/records/search", filePage({fileRecordJson(2, objectName)}));
        m_h.server.onJson("DELETE", "/files/order%2Fb.pdf",
                          answer == u"refused"_qs ? R"({"success":false,"message":"in use"})"
                                                  : R"({"success":true,"data":"ok"})");
        open();
        QTRY_COMPARE(m_page->records().size(), 1);
        adminFilesPageClick(rowButton(u"fileDelete"_qs));
        AdminConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AdminConfirmDialog>()));
        // The question must name the file, so that the user can see which row was hit.
        QCOMPARE(dialog->messageLabel()->text(), l10n::catalogue().adminFileDeleteConfirmMessage(objectName));
        adminFilesPageClick(answer == u"no"_qs ? dialog->cancelButton() : dialog->confirmButton());
        if (answer == u"no"_qs) {
            QTRY_VERIFY(!shownDialog<AdminConfirmDialog>());
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QCOMPARE(otherFileRequests(), 0);
            QCOMPARE(searches(), 1);
            return;
        }
        if (message == u"refused"_qs) {
            // The reason behind the prefix is left open here; the check is for the same failure
            // text that a refusal by the server uses.
            QTRY_VERIFY(toast().startsWith(l10n::catalogue().adminFileDeleteFailed(QString())));
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            // No request and no reload.
            QCOMPARE(otherFileRequests(), 0);
            QCOMPARE(searches(), 1);
            // A refusal before sending must also end the loading state, or the page would stay
            // blocked.
            QVERIFY(!m_page->isLoading());
            return;
        }
        QTRY_COMPARE(requestsTo("DELETE", path).size(), 1);
        // The page reloads after the server's answer even when it says success false, so the table
        // shows what is really stored.
        QTRY_COMPARE(searches(), 2);
        QTRY_COMPARE(toast(), message);
        QTRY_VERIFY(!m_page->isLoading());
        // The reload keeps the page index and filters.
        QCOMPARE(adminFilesPageBodyText(lastSearch(), "page"), u"0"_qs);
    }

    // The button cannot renew an address; it tells the user so and reloads the records. The
    // toast's kind is compared as well, because the message must not look like an error.
    void theRefreshUrlIsInformation()
    {
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        adminFilesPageClick(rowButton(u"fileRefreshUrl"_qs));
        QTRY_COMPARE(toast(), l10n::catalogue().adminFileRefreshUrlUnavailable());
        QCOMPARE(core::AppToast::current(m_page.get())->kind(), core::ToastKind::info);
        QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_page->isLoading());
    }

    void theUploadChecksEachFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString one = adminFilesPageWriteFile(dir, u"one.png"_qs, adminFilesPagePngBytes(64));
        const QString two = adminFilesPageWriteFile(dir, u"two.png"_qs, adminFilesPagePngBytes(64));
        // Two good files, one that does not exist and the first one again. The toast counts 4
        // chosen, 2 taken and 1 failed; the duplicate is neither a success nor a failure.
        m_chooser.paths = {one, dir.filePath(u"gone.png"_qs), two, one};
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        adminFilesPageClick(child<QPushButton>(u"fileUploadButton"_qs));
        FileUploadDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<FileUploadDialog>()));
        QVERIFY(!dialog->uploadButton()->isEnabled());
        adminFilesPageClick(dialog->findChild<QPushButton *>(u"fileUploadChoose"_qs));
        QTRY_COMPARE(toast(), u"已選擇 4 個文件 (成功: 2, 失敗: 1)"_qs);
        QCOMPARE(dialog->pickedFiles().size(), 2);
        QVERIFY(dialog->uploadButton()->isEnabled());
        // The same file again, alone: kept once, no toast.
        m_chooser.paths = {one};
        core::AppToast::dismissCurrent(m_page.get());
        // Called directly, as the chooser has already been covered by the click above.
        dialog->addChosenFiles(m_chooser.paths);
        QCOMPARE(dialog->pickedFiles().size(), 2);
        // Removes from the back, so that the index of the remaining file does not shift.
        dialog->removeFile(1);
        dialog->removeFile(0);
        QVERIFY(!dialog->uploadButton()->isEnabled());
        // The untouched form: the business type is "other", the optional fields are unset and not
        // empty strings, and the file is not public.
        const FileUploadParams params = dialog->params();
        QCOMPARE(params.businessType, u"other"_qs);
        QVERIFY(!params.businessId && !params.description && !params.tags);
        QVERIFY(!params.isPublic);
    }

    // The big file is over the limit in both rows; the flag decides whether the small one can be
    // uploaded. When it is false, the small file has no bytes, so both fail.
    void theUploadReportsAndReloads_data()
    {
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("one of two too large") << true;
        QTest::newRow("all fail") << false;
    }
    void theUploadReportsAndReloads()
    {
        QFETCH(bool, tooLarge);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A single byte over the limit, which tests the limit itself and not just a very large
        // file.
        const QString big = adminFilesPageWriteFile(dir, u"big.png"_qs,
                                                    adminFilesPagePngBytes(core::FileUploadService::kMaxFileSize + 1));
        const QString small =
            adminFilesPageWriteFile(dir, u"small.png"_qs, tooLarge ? adminFilesPagePngBytes(64) : QByteArray());
        m_h.server.onJson("POST", "/files/upload", uploadOk());
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        adminFilesPageClick(child<QPushButton>(u"fileUploadButton"_qs));
        FileUploadDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<FileUploadDialog>()));
        // Both files are accepted into the list, including the one that is too large or empty;
        // their fate is decided when the upload runs.
        dialog->addChosenFiles({big, small});
        dialog->businessTypeBox()->setCurrentIndex(dialog->businessTypeBox()->findData(u"product"_qs));
        dialog->findChild<QLineEdit *>(u"fileUploadTags"_qs)->setText(u"a,b"_qs);
        adminFilesPageClick(dialog->uploadButton());
        const auto &l = l10n::catalogue();
        if (!tooLarge) {
            QTRY_COMPARE(toast(), l.adminFileAllUploadsFailed());
            // The full delay after which a successful upload would reload. No search may follow
            // when every file failed.
            m_clock.advance(2000);
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QCOMPARE(searches(), 1);
            // Nothing was uploaded: the dialog stays with the files and entries, ready for another try.
            QTRY_VERIFY(!dialog->isUploading());
            QCOMPARE(shownDialog<FileUploadDialog>(), dialog);
            QCOMPARE(dialog->pickedFiles().size(), 2);
            QCOMPARE(dialog->findChild<QLineEdit *>(u"fileUploadTags"_qs)->text(), u"a,b"_qs);
            QCOMPARE(dialog->businessTypeBox()->currentData().toString(), u"product"_qs);
            QVERIFY(dialog->uploadButton()->isEnabled());
            return;
        }
        QTRY_COMPARE(toast(), l.adminFileBatchUploadComplete(1, 1));
        // One request for two files: the one over the limit is turned down before anything of it
        // is sent.
        const auto uploads = requestsTo("POST", "/files/upload");
        QCOMPARE(uploads.size(), 1);
        const QByteArray body = uploads.first().body;
        QVERIFY(body.contains("name=\"file\"; filename=\"small.png\""));
        // In a multipart body a blank line separates a part's header from its value. The public
        // flag is sent even when false, while an empty description is left out altogether.
        QVERIFY(body.contains("name=\"businessType\"\r\n\r\nproduct"));
        QVERIFY(body.contains("name=\"tags\"\r\n\r\na,b"));
        QVERIFY(body.contains("name=\"isPublic\"\r\n\r\nfalse"));
        QVERIFY(!body.contains("name=\"description\""));
        // The dialog stays until the reload 2 s later.
        QVERIFY(shownDialog<FileUploadDialog>());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
        // Stops one millisecond before the delay ends and then adds the last one: 1999 + 1 = 2000.
        // This fixes the moment from both sides, so a shorter or longer delay fails.
        m_clock.advance(1999);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
        m_clock.advance(1);
        QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!shownDialog<FileUploadDialog>());
    }

    // Closes the page while its delayed reload is still pending. The clock outlives the page, so
    // the waiting callback must neither search nor touch the destroyed page.
    void noReloadAfterThePageClosed()
    {
        QTemporaryDir dir;
        const QString small = adminFilesPageWriteFile(dir, u"small.png"_qs, adminFilesPagePngBytes(64));
        m_h.server.onJson("POST", "/files/upload", uploadOk());
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        adminFilesPageClick(child<QPushButton>(u"fileUploadButton"_qs));
        FileUploadDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<FileUploadDialog>()));
        dialog->addChosenFiles({small});
        adminFilesPageClick(dialog->uploadButton());
        // The report of one success and no failure marks the end of the upload, after which the
        // reload is due in 2 s.
        QTRY_COMPARE(toast(), l10n::catalogue().adminFileBatchUploadComplete(1, 0));
        // From here on toast(), child() and the other helpers that go through m_page must not be
        // called, as it is null.
        m_page.reset();
        // Well past the 2 s, so a reload that had survived the page would certainly have come due.
        m_clock.advance(5000);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
    }

    // The preview and the real run get the same reply, so the difference in message comes from the
    // chosen mode: the preview reports 8 checked and 2 found, the real run 2 deleted. An error
    // count above zero selects a third message. The second deleted record is an empty object,
    // which must be accepted with its fields missing.
    void theCleanUp_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("message");
        const auto &l = l10n::catalogue();
        const QByteArray found = R"({"success":true,"data":{"totalChecked":8,"deletedRecords":2,"errors":0,)"
                                 R"("durationMs":1234,"deletedFileRecords":[{"objectName":"temp/a.png","fileSize":)"
                                 R"(1048576,"businessType":"temp"},{}]}})";
        QTest::newRow("preview") << u"preview"_qs << found << 200 << u"dryRun=true"_qs
                                 << l.adminFileCleanupPreviewComplete(8, 2);
        QTest::newRow("real run") << u"execute"_qs << found << 200 << u"dryRun=false"_qs
                                  << l.adminFileCleanupComplete(2);
        QTest::newRow("with errors")
            << u"execute"_qs
            << QByteArray(R"({"success":true,"data":{"deletedRecords":1,"errors":2,"errorDetails":["x"]}})") << 200
            << u"dryRun=false"_qs << l.adminFileCleanupCompleteWithErrors(1, 2);
        QTest::newRow("failure") << u"execute"_qs << QByteArray(R"({"message":"down"})") << 500 << u"dryRun=false"_qs
                                 << QString();
        QTest::newRow("cancelled") << u"cancel"_qs << found << 200 << QString() << QString();
    }
    // Follows the clean-up from the choice of mode to its result dialog. The preview starts
    // directly; the real run asks once more first.
    void theCleanUp()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, query);
        QFETCH(QString, message);
        m_h.server.onJson("POST", "/files/auto-clean", reply, status);
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        adminFilesPageClick(child<QPushButton>(u"fileCleanupButton"_qs));
        QDialog *modes = nullptr;
        QTRY_VERIFY((modes = shownDialog(u"fileSyncModeDialog"_qs)));
        // The cancelled row also picks the real run, since the confirmation it cancels does not
        // come up for a preview.
        adminFilesPageClick(
            modes->findChild<QPushButton *>(mode == u"preview"_qs ? u"fileSyncPreview"_qs : u"fileSyncExecute"_qs));
        if (mode != u"preview"_qs) {
            QDialog *confirm = nullptr;
            QTRY_VERIFY((confirm = shownDialog(u"fileSyncConfirmDialog"_qs)));
            adminFilesPageClick(confirm->findChild<QPushButton *>(mode == u"cancel"_qs ? u"fileSyncConfirmCancel"_qs
                                                                                       : u"fileSyncConfirmButton"_qs));
        }
        if (mode == u"cancel"_qs) {
            QTRY_VERIFY(!shownDialog(u"fileSyncConfirmDialog"_qs));
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            // Cancelling at the second dialog must leave the server untouched.
            QCOMPARE(requestsTo("POST", "/files/auto-clean").size(), 0);
            return;
        }
        QTRY_COMPARE(requestsTo("POST", "/files/auto-clean").size(), 1);
        // The dryRun value is what keeps a preview from deleting, so the whole query is compared
        // and not just searched for the word.
        QCOMPARE(QString::fromUtf8(requestsTo("POST", "/files/auto-clean").first().query), query);
        if (message.isEmpty()) {
            QTRY_VERIFY(toast().startsWith(l10n::catalogue().adminFileCleanupFailed(QString())));
            // The progress dialog has to close on a failure too; otherwise it would stay over the
            // page with nothing left to end it.
            QTRY_VERIFY(!shownDialog(u"fileSyncProgressDialog"_qs));
            QVERIFY(!shownDialog(u"fileSyncResultDialog"_qs));
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QCOMPARE(searches(), 1);
            return;
        }
        QTRY_COMPARE(toast(), message);
        QTRY_VERIFY(!shownDialog(u"fileSyncProgressDialog"_qs));
        QTRY_VERIFY(shownDialog(u"fileSyncResultDialog"_qs));
        // Only a real run reloads.
        if (mode == u"execute"_qs)
            QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_page->isLoading());
    }

    void theCleanUpResultRows()
    {
        api::FileSyncResponse result;
        result.totalChecked = 8;
        result.deletedRecords = 2;
        // In the preview form, with no errors and no duration, just two rows appear, and
        // deletedRecords is labelled as the number of unused files found.
        QCOMPARE(fileSyncResultRows(result, true),
                 (FileDialogRows{{u"檢查的檔案總數"_qs, u"8"_qs}, {u"發現未使用檔案數"_qs, u"2"_qs}}));
        result.errors = 2;
        result.durationMs = 1234;
        const FileDialogRows rows = fileSyncResultRows(result, false);
        // The real run shows six rows here. The error count and the duration come at the end, and
        // 1234 ms is shown as 1.23 seconds.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[3], (std::pair<QString, QString>{u"刪除的記錄數"_qs, u"2"_qs}));
        QCOMPARE(rows[4], (std::pair<QString, QString>{u"錯誤數量"_qs, u"2"_qs}));
        QCOMPARE(rows[5], (std::pair<QString, QString>{u"耗時"_qs, u"1.23 秒"_qs}));
        // An unknown size reads N/A, so it cannot be mistaken for an empty file.
        QCOMPARE(fileSyncSizeText(std::nullopt), u"N/A"_qs);
        QCOMPARE(fileSyncSizeText(1048576), u"1.0 MB"_qs);
    }

    void narrowWindowsShowCardsWithoutDelete()
    {
        open(600);
        QTRY_COMPARE(m_page->records().size(), 2);
        // Waiting for a card comes first: before anything is built, the list of delete buttons
        // would be empty in any layout and the next check would prove nothing.
        QTRY_VERIFY(m_page->findChild<QFrame *>(u"fileCard"_qs));
        QVERIFY(m_page->findChildren<QToolButton *>(u"fileDelete"_qs).isEmpty());
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Renders the page and its dialogs once per theme. Each dialog is closed before the next one
    // opens, so that shownDialog() and the picture are not confused by an earlier one.
    void renders()
    {
        QFETCH(bool, dark);
        // Set before open(), so that the widgets are built in the theme they are rendered in.
        AdminHarness::useTheme(dark);
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        open();
        QTRY_COMPARE(m_page->records().size(), 2);
        // These changes start no search; they put active filters on the page for the picture.
        m_page->onFilterChanged(u"minFileSize"_qs, 100);
        m_page->onFilterChanged(u"businessType"_qs, u"product"_qs);
        QVERIFY(AdminHarness::render(m_page.get(), u"admin_files_page_"_qs + theme));
        m_page->showFileDetailDialog(m_page->records().first());
        QDialog *detail = nullptr;
        QTRY_VERIFY((detail = shownDialog(u"fileDetailDialog"_qs)));
        QVERIFY(AdminHarness::render(detail, u"admin_files_detail_"_qs + theme));
        detail->close();
        // The first record is the PNG of the default answer. Its fileUrl is empty, so the
        // preview's address is formed from the object name.
        m_page->showImagePreview(m_page->records().first());
        QDialog *preview = nullptr;
        QTRY_VERIFY((preview = shownDialog(u"fileImagePreview"_qs)));
        QVERIFY(AdminHarness::render(preview, u"admin_files_preview_"_qs + theme));
        preview->close();
        api::FileSyncResponse result;
        result.totalChecked = 8;
        result.deletedRecords = 1;
        result.deletedFileRecords = {api::FileRecordInfo{.objectName = u"temp/a.png"_qs, .fileSize = 2048}};
        // Opened with a result made by hand, without running a clean-up, and found through the
        // returned pointer instead of by name.
        QDialog *sync = showFileSyncResultDialog(m_page.get(), result, true);
        QTRY_VERIFY(sync->isVisible());
        QVERIFY(AdminHarness::render(sync, u"admin_files_cleanup_result_"_qs + theme));
        sync->close();
        adminFilesPageClick(child<QPushButton>(u"fileUploadButton"_qs));
        FileUploadDialog *upload = nullptr;
        QTRY_VERIFY((upload = shownDialog<FileUploadDialog>()));
        QVERIFY(AdminHarness::render(upload, u"admin_files_upload_"_qs + theme));
    }
};

// Creates the application object and runs the private slots as tests. The class with Q_OBJECT is
// declared in this .cpp, so its moc output has to be included after the class.
QTEST_MAIN(AdminFilesPageTest)
#include "tst_admin_files_page.moc"
