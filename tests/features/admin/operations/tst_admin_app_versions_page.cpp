// The app version page with real widgets offscreen against the fake marketplace server: the query keys per
// filter, the counts per platform, the detail rows, the download link as information, deletion (confirmed,
// cancelled, refused by the server), the token gate, and renders.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_pager.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/operations/app_version_management_page.h"

#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/tovin_deployment_api.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// The extra bytes go in just before the closing brace, so they must start with a comma or be
// empty, or the record stops being valid JSON. The id also feeds the version and the file name: id
// 2 gives version "1.2" and "app-2.zip", and the deletion test expects that "1.2" in its question.
QByteArray adminAppVersionsPageVersionJson(qint64 id, const QByteArray &platform, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"version\":\"1." + QByteArray::number(id) + "\",\"platform\":\""
           + platform + "\",\"fileName\":\"app-" + QByteArray::number(id)
           + ".zip\",\"objectName\":\"apps/app.zip\",\"downloadUrl\":\"https://dl.example/app.zip\","
             "\"fileSize\":1048576,\"createdAt\":\"2026-11-19T16:30:00Z\""
           + extra + "}";
}

// QVERIFY leaves just this helper when the widget is null: the test is marked as failed, but its
// caller runs on to the next line. That is why a null result from rowButton() can be passed
// straight in.
void adminAppVersionsPageClick(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// One harness lives as long as the test object, while the server is started and stopped around
// every data row and the page is built anew by open(). Tests set any special answer first, then
// open the page, because the page loads its list on opening.
class AdminAppVersionsPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Owned here, not by a parent widget. It is built from services taken out of the harness's
    // locator, so cleanup() destroys it before stopping the harness.
    std::unique_ptr<AppVersionManagementPage> m_page;

    // Hands back a pointer that m_page still owns. Without a state from the caller the page gets a
    // fresh one, so no paging figures leak from one test to the next. It does not wait for the
    // first load; callers do that with a QTRY macro.
    AppVersionManagementPage *open(int width = 1280, std::shared_ptr<AdminPageState> state = nullptr)
    {
        m_page = std::make_unique<AppVersionManagementPage>(
            AppVersionServices{.deployments = m_h.locator().get<api::TovinDeploymentApi>(),
                               .preferences = m_h.locator().get<core::UserPreferences>()},
            nullptr, state ? std::move(state) : std::make_shared<AdminPageState>());
        m_page->resize(width, 800);
        m_page->show();
        return m_page.get();
    }
    // Counts list loads by path and method, so a DELETE or a barrier request does not disturb the
    // number. The order of arrival is kept, which lets the tests read first() as the opening load
    // and last() as the newest.
    QList<porlu::test::RecordedRequest> loads() const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == "/tovin/deployment/apps" && request.method == "POST")
                found.append(request);
        }
        return found;
    }
    // Looks at the toast that belongs to the page. A toast shown over the confirmation dialog is
    // looked up with the dialog instead, as deletion() does.
    QString toast() const
    {
        core::AppToastWidget *shown = core::AppToast::current(m_page.get());
        return shown ? shown->message() : QString();
    }
    // A row's button once the table has built it.
    QToolButton *rowButton(const QString &name) const
    {
        QToolButton *button = nullptr;
        // The child is searched for again on every poll, since the row widgets appear only after
        // the answer has filled the table. A timeout gives null, even if a hidden or disabled
        // button was found.
        const bool found = porlu::test::waitFor([&] {
            button = m_page->findChild<QToolButton *>(name);
            return button && button->isVisible() && button->isEnabled();
        });
        return found ? button : nullptr;
    }
    // Visibility decides, not existence: a dialog that has been closed may still be a child of the
    // page for a while.
    AdminConfirmDialog *shownConfirm() const
    {
        for (AdminConfirmDialog *dialog : m_page->findChildren<AdminConfirmDialog *>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init()
    {
        QVERIFY(m_h.start());
        // One row per platform, with "Android" capitalised and the others in lower case, so the
        // count and colour checks also cover the spelling. Only row 2 has a description.
        m_h.server.onJson("POST", "/tovin/deployment/apps",
                          "[" + adminAppVersionsPageVersionJson(1, "Android") + ","
                              + adminAppVersionsPageVersionJson(2, "ios", ",\"description\":\"d\"") + ","
                              + adminAppVersionsPageVersionJson(3, "web") + ","
                              + adminAppVersionsPageVersionJson(4, "windows") + "]");
        // Drops whatever was recorded before the page exists, so that the opening load is number 1
        // in loads().
        m_h.server.clearRequests();
    }
    void cleanup()
    {
        // The page goes first, while the server and services still stand. The light theme is set
        // back here because renders() may have switched to dark, and cleanup() also runs after a
        // failed check.
        m_page.reset();
        m_h.stop();
        AdminHarness::useTheme(false);
    }

    void theQueryKeys_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("latest");
        QTest::addColumn<QString>("query");
        // "All" and an unticked box leave their keys out of the query instead of sending an empty
        // or false value.
        QTest::newRow("all, every version") << u"All"_qs << false << QString();
        QTest::newRow("android") << u"android"_qs << false << u"platform=android"_qs;
        QTest::newRow("latest only") << u"All"_qs << true << u"latest=true"_qs;
        // The query is compared as one string, so the order of the keys counts as well: platform
        // before latest.
        QTest::newRow("both") << u"ios"_qs << true << u"platform=ios&latest=true"_qs;
    }
    void theQueryKeys()
    {
        QFETCH(QString, platform);
        QFETCH(bool, latest);
        QFETCH(QString, query);
        open();
        QTRY_COMPARE(loads().size(), 1);
        QCOMPARE(QString::fromUtf8(loads().first().query), QString());
        auto *field = m_page->findChild<DropdownField *>(u"appVersionPlatform"_qs);
        QVERIFY(field);
        const int index = field->comboBox()->findText(platform);
        field->comboBox()->setCurrentIndex(index);
        // Qt emits activated() only when a user picks an entry, not on setCurrentIndex(), so the
        // signal is sent by hand to stand for the choice.
        Q_EMIT field->comboBox()->activated(index);
        m_page->findChild<QCheckBox *>(u"appVersionLatest"_qs)->setChecked(latest);
        // A filter change does not load.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Read after the barrier, so a load wrongly started by the filters would have had its
        // chance to show up as a second request.
        QCOMPARE(loads().size(), 1);
        adminAppVersionsPageClick(m_page->findChild<QueryFormBar *>(u"appVersionQueryBar"_qs)->searchButton());
        QTRY_COMPARE(loads().size(), 2);
        QCOMPARE(QString::fromUtf8(loads().last().query), query);
        // Clear resets both and loads at once.
        adminAppVersionsPageClick(m_page->findChild<QueryFormBar *>(u"appVersionQueryBar"_qs)->clearButton());
        QTRY_COMPARE(loads().size(), 3);
        QCOMPARE(QString::fromUtf8(loads().last().query), QString());
    }

    void theCountsPerPlatform()
    {
        open();
        QTRY_COMPARE(m_page->versions().size(), 4);
        // The first figure is the total of 4. The three after it add up to 3, so one of the four
        // platforms in the answer has no figure of its own and shows up just in the total.
        QCOMPARE(m_page->platformCounts(), (QList<qsizetype>{4, 1, 1, 1}));
        QTRY_VERIFY(m_page->findChild<AdminStatCard *>(u"appVersionStat_1"_qs));
        // The value 1 differs from the total of 4, so this card cannot be showing the first figure
        // by mistake.
        QCOMPARE(m_page->findChild<AdminStatCard *>(u"appVersionStat_1"_qs)->value(), u"1"_qs);
        QCOMPARE(appVersionPlatformIcon(u"windows"_qs), u"devices"_qs);
        // Asked with a capital A, as the server's first row spells it.
        QCOMPARE(appVersionPlatformColor(u"Android"_qs), QColor(0x4C, 0xAF, 0x50));
        QVERIFY(core::kitIconExists(appVersionPlatformIcon(u"ios"_qs)));
        QVERIFY(core::kitIconExists(appVersionPlatformIcon(u"web"_qs)));
        QVERIFY(core::kitIconExists(u"android"_qs));
    }

    void anEmptyListShowsNoCards()
    {
        // Replaces the answer set in init(), and has to come before open(), which triggers the
        // load.
        m_h.server.onJson("POST", "/tovin/deployment/apps", "[]");
        open();
        QTRY_COMPARE(loads().size(), 1);
        QTRY_COMPARE(m_page->dataView()->mode(), AdminDataView::Mode::empty);
        // Checked after the view has turned to its empty mode; earlier, the card could be missing
        // simply because no answer had come yet.
        QVERIFY(!m_page->findChild<AdminStatCard *>(u"appVersionStat_0"_qs));
    }

    // The console's tabs share one paging state: the tab opened after the products' shows its own total.
    void thePagerCountsThisTabsOwnRows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("total");
        QTest::newRow("answered") << 200 << u"1 / 1"_qs << 4;
        // After a failure the pager falls back to a total of 0 and "1 / 0"; it must not keep the
        // figures it was given.
        QTest::newRow("failed") << 500 << u"1 / 0"_qs << 0;
    }
    void thePagerCountsThisTabsOwnRows()
    {
        QFETCH(int, status);
        QFETCH(QString, pages);
        QFETCH(int, total);
        if (status != 200)
            m_h.server.onJson("POST", "/tovin/deployment/apps", R"({"message":"down"})", status);
        auto shared = std::make_shared<AdminPageState>();
        // Puts another tab's leftovers into the shared state, with 205 as the total that must
        // vanish.
        shared->updatePagination(3, 10, 205);
        open(1280, shared);
        QTRY_COMPARE(loads().size(), 1);
        // The request reaching the server says nothing about its answer; the totals are settled
        // once loading has ended.
        QTRY_VERIFY(!shared->isLoading());
        QCOMPARE(shared->totalCount(), total);
        AdminPager *pager = m_page->pager();
        QVERIFY(pager);
        QCOMPARE(pager->pageText(), pages);
        QVERIFY(pager->totalText().contains(QString::number(total)));
        // Needed beside the check above: in the failed row the expected total is "0", and the text
        // "205" contains a 0 too.
        QVERIFY(!pager->totalText().contains(u"205"_qs));
        QVERIFY(!pager->nextButton()->isEnabled());
        QVERIFY(!pager->lastButton()->isEnabled());
    }

    void theDetailRows()
    {
        api::AppVersion version;
        version.version = u"1.0"_qs;
        version.downloadUrl = u"https://dl.example/a"_qs;
        auto rows = appVersionDetailRows(version);
        // Seven rows are always there and each optional field adds one. With just the link that is
        // 7 + 1 = 8; below, without the link but with a description and a release time, it is 7 +
        // 2 = 9.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[5], (std::pair<QString, QString>{u"文件类型"_qs, u"N/A"_qs}));
        QCOMPARE(rows.last().first, u"下载链接"_qs);
        version.downloadUrl.clear();
        version.description = u"notes"_qs;
        version.releaseTime = api::WireDateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
        rows = appVersionDetailRows(version);
        QCOMPARE(rows.size(), 9);
        QCOMPARE(rows[6].first, u"描述"_qs);
        QCOMPARE(rows[7].first, u"釋出時間"_qs);
    }

    void theDownloadLinkIsInformation()
    {
        open();
        QTRY_COMPARE(m_page->versions().size(), 4);
        // The click is expected to show the address as text in an info toast.
        adminAppVersionsPageClick(rowButton(u"appVersionDownload_1"_qs));
        QTRY_COMPARE(toast(), u"下载链接: https://dl.example/app.zip"_qs);
        QCOMPARE(core::AppToast::current(m_page.get())->kind(), core::ToastKind::info);
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Includes the opening load, so 2 means that the list was fetched again and 1 that it was
        // not.
        QTest::addColumn<int>("loadsAfter");
        const auto &l = l10n::catalogue();
        QTest::newRow("confirmed") << u"yes"_qs << QByteArray(R"({"success":true})") << 200
                                   << l.appVersionDeleteSuccess() << 2;
        QTest::newRow("cancelled") << u"no"_qs << QByteArray() << 200 << QString() << 1;
        // An answer of 200 with success false still reloads the list, unlike the 404 below,
        // although in both cases the dialog stays open.
        QTest::newRow("success false") << u"yes"_qs << QByteArray(R"({"success":false,"message":"in use"})") << 200
                                       << l.appVersionDeleteFailed(u"in use"_qs) << 2;
        // "failed" is a marker for the test body, not the expected text: there the toast is
        // compared by its beginning only.
        QTest::newRow("server error") << u"yes"_qs << QByteArray(R"({"message":"gone"})") << 404 << u"failed"_qs << 1;
    }
    void deletion()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, loadsAfter);
        m_h.server.onJson("DELETE", "/tovin/deployment/versions/2", reply, status);
        open();
        QTRY_COMPARE(m_page->versions().size(), 4);
        adminAppVersionsPageClick(rowButton(u"appVersionDelete_2"_qs));
        AdminConfirmDialog *dialog = nullptr;
        // The inner parentheses turn the assignment into the tested value, so the dialog found by
        // the last poll is kept for the lines below.
        QTRY_VERIFY((dialog = shownConfirm()));
        QCOMPARE(dialog->messageLabel()->text(),
                 l10n::catalogue().appVersionDeleteConfirmMessage(u"1.2"_qs, u"ios"_qs));
        adminAppVersionsPageClick(answer == u"no"_qs ? dialog->cancelButton() : dialog->confirmButton());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        if (answer == u"no"_qs) {
            // The barrier has been crossed by now, so a DELETE sent in spite of the cancel would
            // be among the recorded requests.
            for (const auto &request : m_h.server.requests())
                QVERIFY(request.method != "DELETE");
            QCOMPARE(loads().size(), 1);
            return;
        }
        if (message != l10n::catalogue().appVersionDeleteSuccess()) {
            // Refused: the dialog stays open and says why.
            QTRY_VERIFY(core::AppToast::current(dialog));
            // A refusal is reported over the dialog, so toast(), which asks the page, would not
            // find it.
            const QString said = core::AppToast::current(dialog)->message();
            // Formatting the message with an empty reason leaves its fixed beginning, whatever
            // reason the real toast appends.
            if (message == u"failed"_qs)
                QVERIFY2(said.startsWith(l10n::catalogue().appVersionDeleteFailed(QString())), qPrintable(said));
            else
                QCOMPARE(said, message);
            QVERIFY(shownConfirm() == dialog);
            // The button has to come back, or the administrator could not try again from the open
            // dialog.
            QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        } else {
            QTRY_COMPARE(toast(), message);
            QTRY_VERIFY(!shownConfirm());
        }
        QTRY_COMPARE(loads().size(), loadsAfter);
        // Lets a reload finish before cleanup() destroys the page.
        QTRY_VERIFY(!m_page->isLoading());
    }

    void theTokenGate_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("load") << u"load"_qs;
        QTest::newRow("delete") << u"delete"_qs;
    }
    void theTokenGate()
    {
        QFETCH(QString, operation);
        auto &preferences = m_h.locator().get<core::UserPreferences>();
        const QString expired = porlu::test::makeJwt(AdminHarness::kAdminId, -60, u"ADMIN"_qs);
        // For the load the token has to be expired before the page opens. For the delete it
        // expires after the list has arrived, since without rows there would be no button to
        // click.
        if (operation == u"load"_qs)
            QVERIFY(porlu::test::runTask(preferences.setToken(expired)).ok());
        open();
        if (operation == u"delete"_qs) {
            QTRY_COMPARE(m_page->versions().size(), 4);
            QVERIFY(porlu::test::runTask(preferences.setToken(expired)).ok());
            adminAppVersionsPageClick(rowButton(u"appVersionDelete_2"_qs));
        }
        QTRY_COMPARE(toast(), l10n::catalogue().authSessionExpiredMessage());
        // The session is checked before the question is asked, so an expired one never gets as far
        // as the confirmation.
        QVERIFY(!shownConfirm());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // An expired token stops the load before any request goes out, hence 0. The delete case
        // keeps the 1 from its opening load.
        QCOMPARE(loads().size(), operation == u"load"_qs ? 0 : 1);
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
        AdminHarness::useTheme(dark);
        open();
        QTRY_COMPARE(m_page->versions().size(), 4);
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        QVERIFY(AdminHarness::render(m_page.get(), u"admin_app_versions_"_qs + theme));
        adminAppVersionsPageClick(rowButton(u"appVersionDetails_2"_qs));
        QDialog *detail = nullptr;
        // The dialog is searched for among the page's children, and its visibility is awaited
        // separately, so that the picture is not taken of a dialog still hidden.
        QTRY_VERIFY((detail = m_page->findChild<QDialog *>(u"appVersionDetailDialog"_qs)));
        QTRY_VERIFY(detail->isVisible());
        QVERIFY(AdminHarness::render(detail, u"admin_app_version_detail_"_qs + theme));
        // Shrinks the same page instead of building a new one, so the narrow picture also covers a
        // change of width after the rows are in place.
        m_page->resize(600, 800);
        QVERIFY(AdminHarness::render(m_page.get(), u"admin_app_versions_narrow_"_qs + theme));
    }
};

// Provides the main function with the application object that widgets need. The moc file is
// included below it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(AdminAppVersionsPageTest)
#include "tst_admin_app_versions_page.moc"
