// The administrators' store page with real widgets against the fake server: the search body per filter and
// on later pages, the cards, the status choice, deletion, the create and edit forms, failures, the route
// standing alone, and renders in both themes and widths.
#include "admin_test_support.h"

#include "features/admin/commerce/store_management_page.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_stores_api.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// Used both to register the reply and to count requests, so the two cannot drift apart.
const QByteArray kAdminStoresPageSearchPath = "/admin/stores/search";

// The total is passed apart from the rows, so a test can answer with three rows out of 23 and see
// which of the two numbers the page uses.
QByteArray storesJson(const QJsonArray &rows, qint64 total)
{
    return QJsonDocument(QJsonObject{{"content", rows}, {"totalElements", total}}).toJson(QJsonDocument::Compact);
}

// One store row with every text filled in. It has no key for a last update, which the details test
// expects to show as an empty value.
QJsonObject storeJson(qint64 id, const QString &name, std::optional<bool> active, double rating = 4.25)
{
    QJsonObject store{{"id", id},
                      {"name", name},
                      {"description", "Fresh fruit"},
                      {"address", "No. 1 Road"},
                      {"phone", "0912"},
                      {"email", "shop@example.com"},
                      {"businessHours", "09-18"},
                      {"productCount", 3},
                      {"rating", rating},
                      {"createdAt", "2026-01-20T10:00:00Z"}};
    // Without a value the key is left out entirely; this is how the tests describe a store whose
    // status is unknown.
    if (active)
        store.insert("isActive", *active);
    return store;
}

// One store for each status: enabled, disabled and unknown. The names matter too: the first
// contains markup for the plain text check, and the second begins in lower case, so that its
// initial "B" shows the capitalisation.
QJsonArray seededStores()
{
    return {storeJson(1, "Apple <b>Farm</b>", true), storeJson(2, "banana", false),
            storeJson(3, "cherry", std::nullopt)};
}

// Whether the body carries the key with a value (the client writes an unset member as null).
bool adminStoresPageCarries(const QJsonObject &body, const char *key)
{
    // An empty string counts as carried; only a missing key or null does not.
    return body.contains(QLatin1String(key)) && !body.value(QLatin1String(key)).isNull();
}

} // namespace

// Most checks rest on the number of searches sent. Opening the page makes one, and each reload
// adds one, so a count of 2 after an action means exactly one further search. Where an action must
// not reload, barrier() supplies that second search itself, and a hidden reload would make it
// three.
class AdminStoresPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Uses the API object taken from m_h, so cleanup() destroys it before stopping the harness.
    std::unique_ptr<StoreManagementPage> m_page;
    // The time the page is told. It is read through a lambda on each call, so changing it also
    // affects a page that is already open.
    QDateTime m_now;

    // Filters by method and exact path and keeps the recorded order, so last() is the newest
    // request.
    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Counts from the last clearRequests(), which openPage() calls just before building the page.
    int searches() const { return int(requestsTo("POST", kAdminStoresPageSearchPath).size()); }
    // Needs at least one matching request, because last() must not be called on an empty list;
    // callers first wait for a count. A body that is not a JSON object gives an empty object.
    QJsonObject lastBody(const QByteArray &method, const QByteArray &path) const
    {
        return QJsonDocument::fromJson(requestsTo(method, path).last().body).object();
    }
    QJsonObject lastSearch() const { return lastBody("POST", kAdminStoresPageSearchPath); }

    // Registers the search reply before the page exists, since the page searches on its own when
    // opened. It returns true once exactly one search was sent and the page is idle, and false if
    // the start, the window or that first load fails. The width selects the layout: 560 is used
    // for the cards.
    bool openPage(int width = 1280, const QByteArray &reply = storesJson(seededStores(), 23))
    {
        m_h.server.onJson("POST", kAdminStoresPageSearchPath, reply);
        if (!m_h.start())
            return false;
        // Forgets requests made while starting, so the page's first search is number 1.
        m_h.server.clearRequests();
        // The page state is created anew for each page, so nothing kept in it passes from one test
        // to the next. The lambda stands in for the clock.
        m_page = std::make_unique<StoreManagementPage>(AdminStoresServices{m_h.locator().get<api::AdminStoresApi>()},
                                                       nullptr, std::make_shared<AdminPageState>(),
                                                       [this] { return m_now; });
        m_page->resize(width, 800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        return porlu::test::waitFor([this] { return searches() == 1 && !m_page->pageState().isLoading(); });
    }
    // Counts relative to the moment of the call, so it can be used after any number of searches.
    // It returns when the answer has been handled, and the page can be inspected at once.
    void search()
    {
        const int before = searches();
        m_page->findChild<QPushButton *>(u"storeQuerySearch"_qs)->click();
        QTRY_COMPARE(searches(), before + 1);
        QTRY_VERIFY(!m_page->pageState().isLoading());
    }
    // A search told apart by its filter: whatever the page sent before it has arrived once it has.
    void barrier()
    {
        // Searches for disabled stores only, which sets this body apart from the unfiltered ones
        // sent on opening or by a reload. It adds one search to the count, and the callers'
        // expected 2 includes it.
        m_page->setStatus(false);
        m_page->findChild<QPushButton *>(u"storeQuerySearch"_qs)->click();
        // The count is tested first because lastSearch() needs at least one recorded search.
        QTRY_VERIFY(searches() > 0 && lastSearch().value("isActive") == QJsonValue(false));
        QTRY_VERIFY(!m_page->pageState().isLoading());
    }
    // Row buttons are looked up by name and may appear only after the rows are built, hence the
    // wait. It asks only that the button exists, not that it is visible, and returns false when
    // none turns up.
    bool clickTool(const QString &name) const
    {
        QToolButton *button = nullptr;
        if (!porlu::test::waitFor([&] { return (button = m_page->findChild<QToolButton *>(name)) != nullptr; }))
            return false;
        button->click();
        return true;
    }
    // Searches by type and not by object name, so it suits tests that have one dialog of that type
    // open. As the outcome of the wait is ignored, null means that there was none, while a dialog
    // that stayed hidden would still be returned.
    template<class Dialog>
    Dialog *waitForDialog() const
    {
        Dialog *found = nullptr;
        (void)porlu::test::waitFor([&] {
            found = m_page->findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    // Gives an empty string when no toast is up, so that "no message" can be compared like any
    // other text.
    QString toast() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }
    void chooseStatus(const QString &text)
    {
        auto *field = m_page->findChild<StatusDropdownField *>(u"storeQueryStatus"_qs);
        QVERIFY(field);
        QComboBox *box = field->comboBox();
        // findText() gives -1 for an unknown text; the check names the missing text in its failure
        // message.
        const int at = box->findText(text);
        QVERIFY2(at >= 0, qPrintable(text));
        box->setCurrentIndex(at);
        // QComboBox emits activated only when a user picks an entry, not for setCurrentIndex(), so
        // the signal is sent by hand to act like a real choice.
        Q_EMIT box->activated(at);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        // Many expected texts below are written out in Traditional Chinese, so the locale is fixed
        // instead of being taken from the machine.
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }
    // Every test, and every data row, starts at noon on 10 March 2026, whatever the real date.
    void init() { m_now = QDateTime(QDate(2026, 3, 10), QTime(12, 0)); }
    // Runs after each data row, also when a check ended the test early. The theme is therefore
    // reset here and not at the end of renders(). The page goes before the harness whose services
    // it uses.
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    // The status is given by its visible label, as a user would choose it, and isActive is the
    // value the body must then have.
    void searchBodyFollowsTheFiltersAndKeepsThemOnPageTwo_data()
    {
        QTest::addColumn<QString>("status"); // empty: none chosen
        QTest::addColumn<bool>("range");
        QTest::addColumn<QJsonValue>("isActive");
        // Undefined stands for a key that must not be carried, which keeps it apart from the false
        // expected for disabled stores.
        QTest::newRow("nothing") << QString() << false << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("enabled") << StoreManagementPage::statusLabel(true) << false << QJsonValue(true);
        QTest::newRow("disabled") << StoreManagementPage::statusLabel(false) << false << QJsonValue(false);
        QTest::newRow("range and disabled") << StoreManagementPage::statusLabel(false) << true << QJsonValue(false);
    }
    // Follows one page through four searches: opening is 1, Search is 2, page two is 3 and Clear
    // is 4. Each body is checked, so a filter that is sent too early, lost on paging or left
    // behind by Clear shows up.
    void searchBodyFollowsTheFiltersAndKeepsThemOnPageTwo()
    {
        QFETCH(QString, status);
        QFETCH(bool, range);
        QFETCH(QJsonValue, isActive);
        QVERIFY(openPage());
        QJsonObject body = lastSearch();
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), AdminPageState::kDefaultPageSize);
        for (const char *key : {"startDate", "endDate", "isActive", "keyword", "name"})
            QVERIFY2(!adminStoresPageCarries(body, key), key);

        if (!status.isEmpty())
            chooseStatus(status);
        // Both ends are given in UTC, and QDateTime compares instants, so the body may write the
        // same moments with another offset and still match.
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime end(QDate(2026, 1, 31), QTime(23, 59, 59), Qt::UTC);
        if (range)
            m_page->setDateRange(start, end);
        QCOMPARE(searches(), 1); // nothing loads before Search
        search();
        // The first round inspects the search just made; the second first turns the page. Running
        // the same checks on both proves that the filters go along to page two.
        for (int page : {1, 2}) {
            if (page == 2) {
                m_page->onPageChanged(2);
                QTRY_COMPARE(searches(), 3);
            }
            body = lastSearch();
            QCOMPARE(body.value("page").toInt(), page);
            QCOMPARE(body.value("size").toInt(), AdminPageState::kDefaultPageSize);
            // The key must be present exactly when a status was chosen: for "nothing" it must be
            // missing, for "disabled" present and false.
            QCOMPARE(adminStoresPageCarries(body, "isActive"), !isActive.isUndefined());
            if (!isActive.isUndefined())
                QCOMPARE(body.value("isActive"), isActive);
            QCOMPARE(adminStoresPageCarries(body, "startDate"), range);
            QCOMPARE(adminStoresPageCarries(body, "endDate"), range);
            if (range) {
                QCOMPARE(QDateTime::fromString(body.value("startDate").toString(), Qt::ISODateWithMs), start);
                QCOMPARE(QDateTime::fromString(body.value("endDate").toString(), Qt::ISODateWithMs), end);
            }
            for (const char *key : {"keyword", "name", "startCreatedAt", "sortBy"})
                QVERIFY2(!adminStoresPageCarries(body, key), key);
        }

        // Clear sends a search by itself, without a click on Search, and returns from page two to
        // page one.
        m_page->findChild<QPushButton *>(u"storeQueryClear"_qs)->click();
        QTRY_COMPARE(searches(), 4);
        body = lastSearch();
        QCOMPARE(body.value("page").toInt(), 1);
        for (const char *key : {"startDate", "endDate", "isActive"})
            QVERIFY2(!adminStoresPageCarries(body, key), key);
    }

    // The reply has three rows but a total of 23. The total card must show 3, the rows loaded,
    // while the page state keeps 23. The store without a status is counted neither as enabled nor
    // as disabled, so 1 and 1 do not add up to 3.
    void cardsCellsAndAStoreWithoutStatus()
    {
        QVERIFY(openPage());
        QCOMPARE(m_page->stores().size(), 3);
        QCOMPARE(m_page->pageState().totalCount(), 23);
        const auto card = [this](const char *name) {
            auto *found = m_page->findChild<AdminStatCard *>(QLatin1String(name));
            return found ? found->value() : u"<none>"_qs;
        };
        QTRY_COMPARE(card("storeStatTotal"), u"3"_qs);
        QCOMPARE(card("storeStatEnabled"), u"1"_qs);
        QCOMPARE(card("storeStatDisabled"), u"1"_qs);
        QCOMPARE(StoreManagementPage::statusText(std::nullopt), u"-"_qs);
        // 4.25 is exact in binary, so this is a true tie, and the expected 4.3 fixes rounding
        // upwards. A missing rating reads as 0.0, and a whole number keeps its decimal place.
        QCOMPARE(StoreManagementPage::ratingText(4.25), u"4.3"_qs);
        QCOMPARE(StoreManagementPage::ratingText(std::nullopt), u"0.0"_qs);
        QCOMPARE(StoreManagementPage::ratingText(5.0), u"5.0"_qs);
        // The store without a status offers the enable action; an enabled one the disable action.
        QToolButton *toggle = nullptr;
        // The macro evaluates the expression repeatedly, so the assignment leaves the button that
        // was finally found in toggle.
        QTRY_VERIFY((toggle = m_page->findChild<QToolButton *>(u"storeToggle_3"_qs)));
        QCOMPARE(toggle->toolTip(), u"啟用商店"_qs);
        QCOMPARE(m_page->findChild<QToolButton *>(u"storeToggle_1"_qs)->accessibleName(), u"停用商店"_qs);
    }

    // At a width of 560 each store is a card named after its id. Store 2, "banana", must show a
    // capital B in its avatar.
    void narrowCardsShowTheInitialAndPlainText()
    {
        QVERIFY(openPage(560));
        QFrame *card = nullptr;
        QTRY_VERIFY((card = m_page->findChild<QFrame *>(u"storeCard_2"_qs)));
        auto *initial = card->findChild<QLabel *>(u"storeAvatarInitial"_qs);
        QVERIFY(initial);
        QCOMPARE(initial->text(), u"B"_qs);
        QFrame *first = m_page->findChild<QFrame *>(u"storeCard_1"_qs);
        QVERIFY(first);
        // Stays false when no label has exactly this text, so the test fails both for a missing
        // name and for one not set as plain text.
        bool plain = false;
        for (QLabel *label : first->findChildren<QLabel *>()) {
            if (label->text() == u"Apple <b>Farm</b>"_qs)
                plain = label->textFormat() == Qt::PlainText;
        }
        QVERIFY(plain);
    }

    // Each row pairs a store with a choice. A path is expected only when the choice changes
    // something.
    void statusChoice_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("choice"); // 0 enabled, 1 disabled
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("path"); // empty: nothing sent
        QTest::newRow("same status sends nothing") << qint64(1) << 0 << 200 << QByteArray();
        QTest::newRow("disable") << qint64(1) << 1 << 200 << QByteArray("/admin/stores/1/disable");
        QTest::newRow("enable") << qint64(2) << 0 << 200 << QByteArray("/admin/stores/2/enable");
        // An unknown status is not the same as enabled, so choosing "enabled" here must still send
        // the request.
        QTest::newRow("enable without status") << qint64(3) << 0 << 200 << QByteArray("/admin/stores/3/enable");
        QTest::newRow("failure") << qint64(1) << 1 << 500 << QByteArray("/admin/stores/1/disable");
    }
    void statusChoice()
    {
        QFETCH(qint64, id);
        QFETCH(int, choice);
        QFETCH(int, status);
        QFETCH(QByteArray, path);
        QVERIFY(openPage());
        // Both actions get an answer, so only the recorded path decides whether the right one was
        // sent.
        for (const char *action : {"enable", "disable"}) {
            m_h.server.onJson("POST", "/admin/stores/" + QByteArray::number(id) + "/" + action,
                              status == 200 ? R"({"id":1})" : R"({"message":"boom"})", status);
        }
        QVERIFY(clickTool(u"storeStatusEdit_%1"_qs.arg(id)));
        auto *dialog = waitForDialog<AdminChoiceDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"更改商店狀態"_qs);
        dialog->choiceButton(choice)->click();
        dialog->confirm();
        // The left side is evaluated first, so the dialog pointer is followed only while a choice
        // dialog still exists under the page.
        QTRY_VERIFY(!m_page->findChild<AdminChoiceDialog *>() || !dialog->isVisible());
        if (path.isEmpty()) {
            // A request that must not happen cannot be waited for. Once the barrier's search has
            // arrived, anything sent before it has arrived as well, and its absence can be
            // checked.
            barrier();
            for (const char *action : {"enable", "disable"})
                QVERIFY(requestsTo("POST", "/admin/stores/1/" + QByteArray(action)).isEmpty());
            QCOMPARE(toast(), QString());
            QCOMPARE(searches(), 2);
            return;
        }
        QTRY_COMPARE(requestsTo("POST", path).size(), 1);
        if (status == 200) {
            // Choice 0 is "enabled", so the comparison gives the new status whose text ends the
            // message.
            QTRY_COMPARE(toast(), u"商店狀態已更新為: "_qs + StoreManagementPage::statusText(choice == 0));
            QTRY_COMPARE(searches(), 2);
        } else {
            // Only the beginning is compared, since the rest of the message depends on the error.
            QTRY_VERIFY(toast().startsWith(u"更新商店狀態失敗: "_qs));
            barrier();
            // Opening and the barrier make 2, so the failed change did not reload the list.
            QCOMPARE(searches(), 2);
        }
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::newRow("confirmed") << true << 200;
        QTest::newRow("cancelled") << false << 200;
        QTest::newRow("failed") << true << 500;
    }
    // Covers the three ways out of the confirmation. Only a successful deletion reloads the list;
    // cancelling sends nothing, and a failure reports itself and leaves the stores listed.
    void deletion()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QVERIFY(openPage());
        m_h.server.onJson("DELETE", "/admin/stores/2", status == 200 ? "" : R"({"message":"boom"})", status);
        QVERIFY(clickTool(u"storeDelete_2"_qs));
        auto *dialog = waitForDialog<AdminConfirmDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"確認刪除商店"_qs);
        // The question must name the store and its id, so the administrator can see which row is
        // about to go.
        QCOMPARE(dialog->messageLabel()->text(), u"確定要刪除商店 banana（ID: 2）嗎？此操作無法撤銷。"_qs);
        QCOMPARE(dialog->confirmButton()->text(), u"確認"_qs);
        QCOMPARE(dialog->cancelButton()->text(), u"取消"_qs);
        if (!confirm) {
            dialog->cancelButton()->click();
            // Waits until the dialog has been removed and not merely hidden, then lets the barrier
            // show that no DELETE was on its way.
            QTRY_VERIFY(!m_page->findChild<AdminConfirmDialog *>());
            barrier();
            QVERIFY(requestsTo("DELETE", "/admin/stores/2").isEmpty());
            QCOMPARE(searches(), 2);
            return;
        }
        dialog->confirm();
        QTRY_COMPARE(requestsTo("DELETE", "/admin/stores/2").size(), 1);
        if (status == 200) {
            QTRY_COMPARE(toast(), u"商店已刪除"_qs);
            QTRY_COMPARE(searches(), 2);
        } else {
            QTRY_VERIFY(toast().startsWith(u"刪除商店失敗: "_qs));
            barrier();
            QCOMPARE(searches(), 2);
            QCOMPARE(m_page->stores().size(), 3);
        }
    }

    // An owner id must be a whole number above zero, so "0", "-3" and "1.5" all fail and "12"
    // passes. The mail rule is light: "a@b" is enough, but a text without an at sign or an empty
    // one is refused.
    void formRules_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("ownerError"); // empty: passes
        QTest::addColumn<QString>("emailError");
        const QString badOwner = u"請輸入有效用戶ID"_qs;
        const QString badEmail = u"Enter a valid email address"_qs;
        QTest::newRow("zero") << u"0"_qs << u"a@b"_qs << badOwner << QString();
        QTest::newRow("negative") << u"-3"_qs << u"a@b"_qs << badOwner << QString();
        QTest::newRow("letters") << u"abc"_qs << u"a@b"_qs << badOwner << QString();
        QTest::newRow("fraction") << u"1.5"_qs << u"a@b"_qs << badOwner << QString();
        QTest::newRow("twelve") << u"12"_qs << u"a@b"_qs << QString() << QString();
        QTest::newRow("mail without at") << u"12"_qs << u"shop.example.com"_qs << QString() << badEmail;
        QTest::newRow("empty mail") << u"12"_qs << QString() << QString() << badEmail;
    }
    // Calls the two rules directly, without a page or server. They return nothing for valid input,
    // which value_or() turns into the empty string of the table.
    void formRules()
    {
        QFETCH(QString, owner);
        QFETCH(QString, email);
        QFETCH(QString, ownerError);
        QFETCH(QString, emailError);
        QCOMPARE(StoreManagementPage::ownerIdError(owner).value_or(QString()), ownerError);
        QCOMPARE(StoreManagementPage::emailError(email).value_or(QString()), emailError);
    }

    void createSendsTheFormAndAnEmptyBusinessHoursText_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("created") << 200;
        QTest::newRow("failed") << 500;
    }
    // Goes through the form twice: first with values that must be stopped before sending, then
    // with valid ones that the server accepts or refuses, depending on the row.
    void createSendsTheFormAndAnEmptyBusinessHoursText()
    {
        QFETCH(int, status);
        QVERIFY(openPage());
        m_h.server.onJson("POST", "/admin/stores", status == 200 ? R"({"id":9})" : R"({"message":"boom"})", status);
        m_page->findChild<QPushButton *>(u"storeCreateButton"_qs)->click();
        auto *form = waitForDialog<FormDialog>();
        QVERIFY(form);
        QVERIFY(form->textField(u"ownerUserId"_qs));
        // Owner 0 is invalid and the name is still empty. Both errors must appear after one click
        // on save, and nothing may be sent.
        form->textField(u"ownerUserId"_qs)->setText(u"0"_qs);
        form->saveButton()->click();
        QTRY_COMPARE(form->textField(u"ownerUserId"_qs)->errorText().value_or(QString()), u"請輸入有效用戶ID"_qs);
        QCOMPARE(form->textField(u"name"_qs)->errorText().value_or(QString()), u"請輸入商店名稱"_qs);
        QVERIFY(requestsTo("POST", "/admin/stores").isEmpty());

        form->textField(u"ownerUserId"_qs)->setText(u"12"_qs);
        form->textField(u"name"_qs)->setText(u"Durian"_qs);
        form->textField(u"description"_qs)->setText(u"Spiky"_qs);
        form->textField(u"address"_qs)->setText(u"No. 2 Road"_qs);
        form->textField(u"phone"_qs)->setText(u"0933"_qs);
        form->textField(u"email"_qs)->setText(u"d@example.com"_qs);
        QComboBox *statusBox = form->dropdown(u"isActive"_qs);
        statusBox->setCurrentIndex(1);
        // As with the status filter, setting the index does not emit activated, so it is emitted
        // here. Entry 1 is "disabled" and must arrive as isActive false.
        Q_EMIT statusBox->activated(1);
        form->saveButton()->click();
        QTRY_COMPARE(requestsTo("POST", "/admin/stores").size(), 1);
        // The owner and the status stand at the top of the body, while the store's own texts are
        // nested under "store".
        const QJsonObject body = lastBody("POST", "/admin/stores");
        QCOMPARE(body.value("ownerUserId").toInt(), 12);
        QCOMPARE(body.value("isActive"), QJsonValue(false));
        const QJsonObject store = body.value("store").toObject();
        QCOMPARE(store.value("name").toString(), u"Durian"_qs);
        QCOMPARE(store.value("description").toString(), u"Spiky"_qs);
        QCOMPARE(store.value("address").toString(), u"No. 2 Road"_qs);
        QCOMPARE(store.value("phone").toString(), u"0933"_qs);
        QCOMPARE(store.value("email").toString(), u"d@example.com"_qs);
        // toString() also gives an empty string for null or a missing key, so isString() is what
        // proves that an empty text was really sent.
        QVERIFY(store.value("businessHours").isString());
        QCOMPARE(store.value("businessHours").toString(), QString());
        QCOMPARE(store.value("supportedShippingCompanies").toArray(), QJsonArray());
        if (status == 200) {
            QTRY_VERIFY(!m_page->findChild<FormDialog *>());
            QTRY_COMPARE(toast(), u"商店已新增"_qs);
            QTRY_COMPARE(searches(), 2);
        } else {
            // A refusal keeps the form and its six values; its bar says it in the page's words.
            QTRY_VERIFY(!form->isBusy());
            QVERIFY(form->isVisible());
            QCOMPARE(form->textField(u"name"_qs)->text(), u"Durian"_qs);
            QCOMPARE(form->textField(u"email"_qs)->text(), u"d@example.com"_qs);
            // The message belongs to the form and not to the page, so it is looked up there and
            // appears next to the values that were kept.
            core::AppToastWidget *bar = core::AppToast::current(form);
            QVERIFY(bar && bar->message().startsWith(u"新增商店失敗: "_qs));
            // Still the one search from opening: a refused creation does not reload the list.
            QCOMPARE(searches(), 1);
        }
    }

    // Changes only the name of store 3, "cherry", and expects the other values to come back as
    // they were loaded: an update sends the whole form, not just the difference.
    void editSendsTheStoresValues()
    {
        QVERIFY(openPage());
        m_h.server.onJson("POST", "/admin/stores/3/update", R"({"id":3})");
        QVERIFY(clickTool(u"storeEdit_3"_qs));
        auto *form = waitForDialog<FormDialog>();
        QVERIFY(form);
        // The owner is asked for only when a store is created, so the edit form has no such field.
        QVERIFY(!form->textField(u"ownerUserId"_qs));
        QCOMPARE(form->textField(u"name"_qs)->text(), u"cherry"_qs);
        // A store without a status starts as enabled.
        QCOMPARE(form->dropdown(u"isActive"_qs)->currentIndex(), 0);
        form->textField(u"name"_qs)->setText(u"Cherry"_qs);
        form->saveButton()->click();
        QTRY_COMPARE(requestsTo("POST", "/admin/stores/3/update").size(), 1);
        const QJsonObject body = lastBody("POST", "/admin/stores/3/update");
        QCOMPARE(body.value("name").toString(), u"Cherry"_qs);
        QCOMPARE(body.value("businessHours").toString(), u"09-18"_qs);
        QCOMPARE(body.value("email").toString(), u"shop@example.com"_qs);
        // Since the form began as enabled, saving a store of unknown status sets it to enabled,
        // even though only the name was touched.
        QCOMPARE(body.value("isActive"), QJsonValue(true));
        QCOMPARE(body.value("supportedShippingCompanies").toArray(), QJsonArray());
        // What the form does not offer must not be sent. The product count was in the loaded row,
        // so this also shows that the row is not simply echoed back.
        for (const char *key : {"logoUrl", "creditLevel", "adminRemark", "productCount"})
            QVERIFY2(!adminStoresPageCarries(body, key), key);
        QTRY_COMPARE(toast(), u"商店更新成功"_qs);
        QTRY_COMPARE(searches(), 2);
    }

    void aFailedLoadKeepsTheListAndSaysWhy()
    {
        QVERIFY(openPage());
        // Replaces the reply only after a good first load, so that there is a list to keep when
        // the next search fails.
        m_h.server.onJson("POST", kAdminStoresPageSearchPath, R"({"message":"down"})", 500);
        search();
        QTRY_VERIFY(toast().startsWith(u"加載商店列表失敗: "_qs));
        QCOMPARE(m_page->stores().size(), 3);
        QVERIFY(!m_page->pageState().isLoading());
    }

    void detailsShowEachRow()
    {
        QVERIFY(openPage());
        QVERIFY(clickTool(u"storeDetails_3"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->openDialog()) && dialog->isVisible());
        // Each value label has its caption as accessible description, so the pairs are gathered by
        // caption and can be checked in any order.
        QHash<QString, QString> values;
        for (QLabel *label : dialog->findChildren<QLabel *>(u"storeDetailValue"_qs))
            values.insert(label->accessibleDescription(), label->text());
        QCOMPARE(values.value(u"商店ID"_qs), u"3"_qs);
        // Store 3 shows the special cases: a dash for the unknown status, the rating 4.25 as 4.3,
        // and an empty text for the last update, which the row does not have.
        QCOMPARE(values.value(u"狀態"_qs), u"-"_qs);
        QCOMPARE(values.value(u"評分"_qs), u"4.3"_qs);
        QCOMPARE(values.value(u"最後更新"_qs), QString());
        QVERIFY(!values.value(u"創建時間"_qs).isEmpty());
        QCOMPARE(values.value(u"描述"_qs), u"Fresh fruit"_qs);
        dialog->findChild<QPushButton *>(u"storeDetailClose"_qs)->click();
        QTRY_VERIFY(!m_page->openDialog());
    }

    // Reaches the page through its route instead of openPage(), so the harness provides the page
    // and its services, and m_page stays empty.
    void theRouteStandsAlone()
    {
        m_h.server.onJson("POST", kAdminStoresPageSearchPath, storesJson(seededStores(), 3));
        QVERIFY(m_h.start());
        m_h.open(core::StoreManagementRoute());
        StoreManagementPage *page = nullptr;
        // The cast gives null until the current page is of the expected type, so the wait covers
        // the navigation as well.
        QTRY_VERIFY((page = qobject_cast<StoreManagementPage *>(m_h.currentPage())));
        QTRY_COMPARE(page->stores().size(), 3);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two themes by two widths give four rows, named from light_1280 to dark_560.
        for (bool dark : {false, true}) {
            for (int width : {1280, 560})
                QTest::addRow("%s_%d", dark ? "dark" : "light", width) << dark << width;
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Chosen before the page is opened, so both the page and the form are built in this theme.
        AdminHarness::useTheme(dark);
        QVERIFY(openPage(width));
        // The name holds theme and width, for example admin_stores_dark_560, and the form adds
        // _form, so no render takes another's name.
        const QString name = u"admin_stores_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width);
        QVERIFY(AdminHarness::render(m_page.get(), name));
        m_page->findChild<QPushButton *>(u"storeCreateButton"_qs)->click();
        auto *form = waitForDialog<FormDialog>();
        QVERIFY(form);
        QVERIFY(AdminHarness::render(form, name + u"_form"_qs));
        // Closes the form before cleanup() destroys the page it was opened from.
        form->reject();
    }
};

// The moc code included next belongs to the Q_OBJECT class above and has to come after its
// declaration.
QTEST_MAIN(AdminStoresPageTest)
#include "tst_admin_stores_page.moc"
