// The administrators' pickup-store page with real widgets against the fake server: the search body per filter
// and on later pages, the city and district fields, the synchronisation refused for other chains, the answers of
// an all-stores and a by-city synchronisation with their reloads at once or after the delay, the sync check and
// its dialog, the details, failures, and renders in both themes and widths.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/commerce/pickup_store_management_page.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_pager.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"

#include "porlu/api/api/pickup_stores_api.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// Drives the page through its visible widgets and judges it by the requests the fake server
// recorded, the toast, the open dialog and the page's own state. openPage registers the search
// reply, starts the harness, forgets the requests made by the start and waits out the first load,
// so a test begins with a search count of 1 and counts on from there. Delays run on a manual clock
// that a test advances itself. Held replies keep a request in flight while the page is looked at,
// and the barrier comes before a claim that nothing was sent. The server and the clock are shared
// by the tests, the page is built anew for each row.
const QByteArray kAdminPickupStoresPageSearchPath = "/pickup-stores/search";
// requestsTo compares the whole path, so although this one is a prefix of the by-city path below,
// the two are counted apart. The query is a separate member of the record and takes no part in the
// match.
const QByteArray kSyncPath = "/pickup-stores/sync/seven-eleven";
const QByteArray kSyncCityPath = "/pickup-stores/sync/seven-eleven/city";
const QByteArray kCheckPath = "/pickup-stores/check-sync";

// A city or district of nullopt leaves the key out of the object altogether, which is a different
// case from the empty string that the address can be. The timestamps are the same in each row, so
// the details test can expect them to the minute.
QJsonObject pickupJson(qint64 id, const QString &type, const QString &code, const QString &name, const QString &address,
                       std::optional<QString> city, std::optional<QString> district, bool active = true)
{
    QJsonObject store{{"id", id},
                      {"storeType", type},
                      {"storeCode", code},
                      {"storeName", name},
                      {"storeAddress", address},
                      {"isActive", active},
                      {"createdAt", "2025-01-02T08:05:00Z"},
                      {"updatedAt", "2025-06-01T09:30:00Z"}};
    if (city)
        store.insert("city", *city);
    if (district)
        store.insert("district", *district);
    return store;
}

// Each row has its own job. The first is complete and carries markup in its name, which must come
// out as typed. The second is inactive, with an empty address and no district, so its city has to
// stand in. The third has a type without a label of its own and no place at all. By address they
// sort in exactly the reverse of this order, so a sort that did nothing would be noticed.
QJsonArray seededPickups()
{
    return {pickupJson(1, "SEVEN_ELEVEN", "886002", "7-ELEVEN <b>中正</b>門市", "台北市中正區重慶南路", u"台北市"_qs,
                       u"中正區"_qs),
            pickupJson(2, "FAMILY_MART", "F001", "全家 台中店", "", u"台中市"_qs, std::nullopt, false),
            pickupJson(3, "HOME_DELIVERY", "886001", "Odd one", "", std::nullopt, std::nullopt)};
}

QByteArray adminPickupStoresPagePageJson(const QJsonArray &rows, std::optional<qint64> total)
{
    QJsonObject page{{"content", rows}};
    if (total)
        page.insert("totalElements", *total);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// An absent key and an explicit null both count as not carried, as either leaves the filter unset.
// An empty string does count as carried, so a page that sent "" for an untouched field would fail
// the checks built on this.
bool adminPickupStoresPageCarries(const QJsonObject &body, const char *key)
{
    return body.contains(QLatin1String(key)) && !body.value(QLatin1String(key)).isNull();
}

} // namespace

class AdminPickupStoresPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // The page is handed this clock's address, and m_page is declared after it, so the page is
    // destroyed before the clock it points to. Nothing here sets the clock back between tests; a
    // delay is measured from wherever the last test left it.
    core::ManualKitClock m_clock;
    std::unique_ptr<PickupStoreManagementPage> m_page;

    // Returns copies in the order the server recorded them, so last() is the newest. The list does
    // not grow afterwards, which is why the waiting macros call searches() afresh instead of
    // holding on to one result.
    QList<test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == "POST" && request.path == path)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo(kAdminPickupStoresPageSearchPath).size()); }
    // Needs at least one recorded search, since last() must not be called on an empty list.
    // openPage sees to that by waiting for the first one.
    QJsonObject lastSearch() const
    {
        return QJsonDocument::fromJson(requestsTo(kAdminPickupStoresPageSearchPath).last().body).object();
    }

    // Returns a bool instead of using QVERIFY inside, because that macro returns from the function
    // it stands in: the caller's own QVERIFY is what ends the test. The search reply has to be
    // registered before the page is shown, as the page loads by itself. The default total of 23
    // against three rows gives three pages at ten a page, which the paging test needs.
    bool openPage(int width = 1280, const QByteArray &reply = adminPickupStoresPagePageJson(seededPickups(), 23))
    {
        m_h.server.onJson("POST", kAdminPickupStoresPageSearchPath, reply);
        if (!m_h.start())
            return false;
        // Whatever the harness sent while starting is dropped here, before the page exists, so
        // that the count of searches below starts from zero.
        m_h.server.clearRequests();
        // A new page state for each page keeps the page number, size, sort and total of one test
        // out of the next.
        m_page = std::make_unique<PickupStoreManagementPage>(
            AdminPickupStoresServices{.pickupStores = m_h.locator().get<api::PickupStoresApi>(), .clock = &m_clock},
            nullptr, std::make_shared<AdminPageState>());
        m_page->resize(width, 800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        // The count alone would hold as soon as the request reaches the server, with the answer
        // still on its way. Waiting for the end of loading as well means stores() and the totals
        // can be read straight after.
        return porlu::test::waitFor([this] { return searches() == 1 && !m_page->isLoading(); });
    }
    // Null means either that no widget has the name or that the ones that do are hidden, and the
    // tests read both as "not offered". isVisible also depends on the ancestors, so a field inside
    // a folded form is not found.
    template<class Widget = QWidget>
    Widget *shown(const QString &name) const
    {
        for (Widget *widget : m_page->findChildren<Widget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    // Waits for the field first, since the district field appears only after a city has been
    // typed. Selecting everything makes the first key replace the old text; with an empty text no
    // key is sent and the old text stays.
    bool typeInto(const QString &field, const QString &text)
    {
        TextInputField *input = nullptr;
        if (!porlu::test::waitFor([&] { return (input = shown<TextInputField>(field)) != nullptr; }))
            return false;
        input->lineEdit()->setFocus();
        input->lineEdit()->selectAll();
        // Key by key, with each key's text: the test library's own typing knows ASCII only.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, input->lineEdit(), Qt::Key_unknown, QString(character), Qt::NoModifier);
        return true;
    }
    // Setting the index from code does not make a combo box emit activated, which Qt keeps for a
    // choice by the user, so the signal is sent by hand after it. A label that is not in the list
    // gives -1 and ends in false before the box is touched.
    bool chooseType(const QString &label)
    {
        auto *field = shown<DropdownField>(u"pickupQueryType"_qs);
        if (!field)
            return false;
        QComboBox *box = field->comboBox();
        const int at = box->findText(label);
        if (at < 0)
            return false;
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
        return true;
    }
    // Counts from the present number of searches, so it can be used at any point of a test, and
    // expects one more from the click. The button must be visible, which rules out windows narrow
    // enough to fold the form.
    void search()
    {
        const int before = searches();
        shown<QPushButton>(u"pickupQuerySearch"_qs)->click();
        QTRY_COMPARE(searches(), before + 1);
        QTRY_VERIFY(!m_page->isLoading());
    }
    // No toast reads as an empty text, so a waiting comparison just keeps polling until one comes.
    // Both this and toastKind look the toast up through the page and cannot be used once m_page
    // has been reset.
    QString toast() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }
    std::optional<core::ToastKind> toastKind() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? std::optional<core::ToastKind>(toast->kind()) : std::nullopt;
    }
    // Gives each value as caption=value, with the caption taken from the label's accessible
    // description, so one comparison checks the texts, their captions and their order. The names
    // of both dialogs' value labels are accepted, which lets the details and the sync check share
    // it. Without an open dialog the list is empty.
    QStringList dialogValues() const
    {
        QStringList values;
        if (!m_page->openDialog())
            return values;
        for (QLabel *label : m_page->openDialog()->findChildren<QLabel *>()) {
            if (label->objectName() == u"pickupStoreDetailValue"_qs || label->objectName() == u"pickupSyncValue"_qs)
                values.append(label->accessibleDescription() + u"="_qs + label->text());
        }
        return values;
    }

private Q_SLOTS:
    // The expected labels and toasts are written out in Traditional Chinese, so the locale has to
    // be set before any page is built.
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }
    // Qt Test calls this after each row, also after a failed one. The page goes first, while the
    // services and the server it uses are still there. The theme is put back to light because a
    // render row may have left it dark.
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    void firstLoadAsksForSevenElevenOnPageOne()
    {
        QVERIFY(openPage());
        const QJsonObject body = lastSearch();
        QCOMPARE(body.value("storeType").toString(), u"SEVEN_ELEVEN"_qs);
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), AdminPageState::kDefaultPageSize);
        // Comparing with a JSON false asks for the key to be there and to be a boolean; toBool()
        // would have taken an absent key for false as well.
        QCOMPARE(body.value("returnCountOnly"), QJsonValue(false));
        for (const char *key : {"storeCode", "keyword", "city", "district"})
            QVERIFY2(!adminPickupStoresPageCarries(body, key), key);
        // The city is offered under the chosen chain, the district only once a city is typed.
        QVERIFY(shown(u"pickupQueryCity"_qs));
        QVERIFY(!shown(u"pickupQueryDistrict"_qs));
        QCOMPARE(m_page->stores().size(), 3);
        QCOMPARE(m_page->pageState().totalCount(), 23);
        // The card counts the rows that were loaded, 3, and not the server's total of 23, which
        // goes to the page state.
        QCOMPARE(m_page->findChild<AdminStatCard *>(u"pickupStatTotal"_qs)->value(), u"3"_qs);
        QCOMPARE(m_page->findChild<AdminStatCard *>(u"pickupStatTotal"_qs)->style(), AdminStatCard::Style::tall);
    }

    void searchBodyFollowsTheFilters_data()
    {
        QTest::addColumn<QString>("type"); // empty: left as it opened
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QJsonValue>("storeType");
        QTest::newRow("code") << QString() << u"886001"_qs << QString() << QString() << QString()
                              << QJsonValue(u"SEVEN_ELEVEN"_qs);
        QTest::newRow("keyword") << QString() << QString() << u"信義"_qs << QString() << QString()
                                 << QJsonValue(u"SEVEN_ELEVEN"_qs);
        // Undefined stands for no storeType in the body: all chains is sent as no filter and not
        // as a value of its own.
        QTest::newRow("all chains") << u"全部"_qs << QString() << QString() << QString() << QString()
                                    << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("family mart") << u"全家便利商店"_qs << QString() << QString() << QString() << QString()
                                     << QJsonValue(u"FAMILY_MART"_qs);
        QTest::newRow("ok mart with a city")
            << u"OK超商"_qs << QString() << QString() << u"高雄市"_qs << QString() << QJsonValue(u"OK_MART"_qs);
        QTest::newRow("city and district")
            << QString() << QString() << QString() << u"台北市"_qs << u"信義區"_qs << QJsonValue(u"SEVEN_ELEVEN"_qs);
    }
    void searchBodyFollowsTheFilters()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(QString, keyword);
        QFETCH(QString, city);
        QFETCH(QString, district);
        QFETCH(QJsonValue, storeType);
        QVERIFY(openPage());
        // The chain is chosen before the city is typed, because the city field is offered only
        // while a chain is selected.
        if (!type.isEmpty())
            QVERIFY(chooseType(type));
        if (!code.isEmpty())
            QVERIFY(typeInto(u"pickupQueryCode"_qs, code));
        if (!keyword.isEmpty())
            QVERIFY(typeInto(u"pickupQueryKeyword"_qs, keyword));
        if (!city.isEmpty()) {
            QVERIFY(typeInto(u"pickupQueryCity"_qs, city));
            // The district field comes with the first letter; the typing stays in the city field.
            QTRY_VERIFY(shown(u"pickupQueryDistrict"_qs));
            QCOMPARE(shown<TextInputField>(u"pickupQueryCity"_qs)->text(), city);
        }
        if (!district.isEmpty())
            QVERIFY(typeInto(u"pickupQueryDistrict"_qs, district));
        // Choosing and typing must not search by themselves, so the count is still the one from
        // opening the page.
        QCOMPARE(searches(), 1);
        search();
        const QJsonObject body = lastSearch();
        const QJsonValue sentType = body.value("storeType");
        // An explicit null is turned into Undefined first, so the all-chains row accepts a body
        // that writes null as well as one that leaves the key out.
        QCOMPARE(sentType.isNull() ? QJsonValue(QJsonValue::Undefined) : sentType, storeType);
        const auto same = [&body](const char *key, const QString &value) {
            return value.isEmpty() ? !adminPickupStoresPageCarries(body, key)
                                   : body.value(QLatin1String(key)).toString() == value;
        };
        QVERIFY(same("storeCode", code));
        QVERIFY(same("keyword", keyword));
        QVERIFY(same("city", city));
        QVERIFY(same("district", district));
        QCOMPARE(body.value("page").toInt(), 1);
    }

    // The searches are counted through: 1 on opening, 2 from the button, 3 from the next page, 4
    // from the new page size. The keyword has to travel along to page 2, and changing the size has
    // to go back to page 1, since page 2 at ten a page starts at a different row from page 2 at
    // twenty.
    void laterPagesSendTheirPageAndSize()
    {
        QVERIFY(openPage());
        QVERIFY(typeInto(u"pickupQueryKeyword"_qs, u"門市"_qs));
        search();
        AdminPager *pager = m_page->pager();
        QTRY_VERIFY(pager->nextButton()->isEnabled());
        pager->nextButton()->click();
        QTRY_COMPARE(searches(), 3);
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(lastSearch().value("page").toInt(), 2);
        QCOMPARE(lastSearch().value("size").toInt(), 10);
        QCOMPARE(lastSearch().value("keyword").toString(), u"門市"_qs);
        // Looked up by the item's data, so the wording of the entry does not matter. As with the
        // chain, the index change is silent and activated is sent by hand.
        const int twenty = pager->sizeBox()->findData(20);
        pager->sizeBox()->setCurrentIndex(twenty);
        Q_EMIT pager->sizeBox()->activated(twenty);
        QTRY_COMPARE(searches(), 4);
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(lastSearch().value("page").toInt(), 1);
        QCOMPARE(lastSearch().value("size").toInt(), 20);
    }

    void aCityStaysWhenTheChainGoesBackToAllUntilClear()
    {
        QVERIFY(openPage());
        QVERIFY(typeInto(u"pickupQueryCity"_qs, u"台北市"_qs));
        QVERIFY(chooseType(u"全部"_qs));
        QTRY_VERIFY(!shown(u"pickupQueryCity"_qs));
        // The hidden city field still holds its text, and the district field depends on that text
        // and not on the chain, so it stays in view. The search that follows sends the city
        // although no chain is chosen.
        QVERIFY(shown(u"pickupQueryDistrict"_qs));
        search();
        QVERIFY(!adminPickupStoresPageCarries(lastSearch(), "storeType"));
        QCOMPARE(lastSearch().value("city").toString(), u"台北市"_qs);
        // Clearing searches at once, which makes the third request. It also drops the chain, so
        // the page ends on all chains and not on the one it opened with; with neither chain nor
        // city left, both place fields go.
        shown<QPushButton>(u"pickupQueryClear"_qs)->click();
        QTRY_COMPARE(searches(), 3);
        QTRY_VERIFY(!m_page->isLoading());
        for (const char *key : {"storeType", "storeCode", "keyword", "city", "district"})
            QVERIFY2(!adminPickupStoresPageCarries(lastSearch(), key), key);
        QVERIFY(!shown(u"pickupQueryCity"_qs) && !shown(u"pickupQueryDistrict"_qs));
    }

    // The two buttons have different conditions. Synchronising is refused for both rows, while the
    // check merely needs some chain to be chosen: it is refused for all chains and sent for the
    // other row.
    void syncIsRefusedForOtherChains_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("checkToast"); // empty: the check is sent
        QTest::newRow("all chains") << u"全部"_qs << u"請先選擇商店類型"_qs;
        QTest::newRow("family mart") << u"全家便利商店"_qs << QString();
    }
    void syncIsRefusedForOtherChains()
    {
        QFETCH(QString, type);
        QFETCH(QString, checkToast);
        m_h.server.onJson("POST", kCheckPath, R"({"needsSync":false})");
        QVERIFY(openPage());
        QVERIFY(chooseType(type));
        shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        QTRY_COMPARE(toast(), u"目前僅支持同步 7-ELEVEN 門市"_qs);
        QCOMPARE(toastKind(), std::optional<core::ToastKind>(core::ToastKind::error));
        QVERIFY(!m_page->isLoading());
        shown<QPushButton>(u"pickupCheckSyncButton"_qs)->click();
        if (!checkToast.isEmpty())
            QTRY_COMPARE(toast(), checkToast);
        else
            QTRY_VERIFY(m_page->openDialog());
        // A request takes a moment to arrive, so an empty list straight after a click would prove
        // little. The barrier is passed first, and the absence is read after it.
        QVERIFY(test::crossApiBarrier(m_h.server));
        QVERIFY(requestsTo(kSyncPath).isEmpty() && requestsTo(kSyncCityPath).isEmpty());
        const QList<test::RecordedRequest> checks = requestsTo(kCheckPath);
        QCOMPARE(checks.size(), checkToast.isEmpty() ? 1 : 0);
        if (!checks.isEmpty())
            QCOMPARE(checks.first().query, QByteArray("storeType=FAMILY_MART"));
        QCOMPARE(searches(), 1);
    }

    // A reload is put off for the one row whose message says that a task was started; the others
    // reload at once, the refused ones too. An error code is added to the message in brackets, and
    // a missing message is replaced by a fixed text that depends on the success flag.
    void allStoresAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("delayed");
        QTest::newRow("success with a message") << QByteArray(R"({"success":true,"message":"同步完成，共 3 間門市"})")
                                                << u"同步完成，共 3 間門市"_qs << true << false;
        // The fixed text speaks of a start as well, yet the reload comes at once: the page's own
        // words do not bring on the delay.
        QTest::newRow("success without a message")
            << QByteArray(R"({"success":true})") << u"Sync task started"_qs << true << false;
        QTest::newRow("success, started")
            << QByteArray(R"({"success":true,"message":"同步任務已啟動"})") << u"同步任務已啟動"_qs << true << true;
        // The message holds the word for finished, but the flag says false, so the toast must be
        // an error. The wording cannot overrule the flag.
        QTest::newRow("refused with a message holding 完成")
            << QByteArray(R"({"success":false,"message":"同步未完成"})") << u"同步未完成"_qs << false << false;
        QTest::newRow("refused with an error code")
            << QByteArray(R"({"success":false,"message":"來源無回應","errorCode":"SOURCE_DOWN"})")
            << u"來源無回應 (錯誤代碼: SOURCE_DOWN)"_qs << false << false;
        QTest::newRow("refused without anything")
            << QByteArray(R"({"success":false})") << u"Sync failed"_qs << false << false;
        QTest::newRow("an empty answer") << QByteArray() << u"Sync task started"_qs << true << false;
    }
    void allStoresAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QFETCH(bool, success);
        QFETCH(bool, delayed);
        m_h.server.on("POST", kSyncPath, test::CannedReply{.body = answer});
        QVERIFY(openPage());
        shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        QTRY_COMPARE(toast(), text);
        QCOMPARE(toastKind(),
                 std::optional<core::ToastKind>(success ? core::ToastKind::success : core::ToastKind::error));
        QCOMPARE(requestsTo(kSyncPath).size(), 1);
        QVERIFY(requestsTo(kSyncCityPath).isEmpty());
        if (!delayed) {
            QTRY_COMPARE(searches(), 2);
            QTRY_VERIFY(!m_page->isLoading());
            QVERIFY(!m_page->isReloadPending());
            return;
        }
        QVERIFY(m_page->isReloadPending());
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
        // Stops one millisecond short of the delay and shows that nothing has gone out; the single
        // millisecond further down must then be enough. Together they pin the delay to its exact
        // length.
        m_clock.advance(PickupStoreManagementPage::kSyncReloadDelayMs - 1);
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
        // The delayed reload goes without the loading indicator.
        m_h.server.on("POST", kAdminPickupStoresPageSearchPath,
                      test::CannedReply{.body = adminPickupStoresPagePageJson(seededPickups(), 23), .held = true});
        // The reply is held, so the reload is certain to be still under way when isLoading is
        // read. With an immediate answer a loading indicator could have come and gone unseen.
        m_clock.advance(1);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(searches(), 2);
        QVERIFY(!m_page->isLoading());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!m_page->isReloadPending());
    }

    // This endpoint answers in plain text without a success flag, so the text is what the outcome
    // hangs on in these rows: a finished or a started message and an empty body succeed, other
    // words are shown as an error. Again only the started one waits before reloading.
    void byCityAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("delayed");
        QTest::newRow("done") << QByteArray("台北市 同步完成，共 2 間門市") << u"台北市 同步完成，共 2 間門市"_qs
                              << true << false;
        QTest::newRow("started") << QByteArray("台北市 同步已啟動") << u"台北市 同步已啟動"_qs << true << true;
        QTest::newRow("no body") << QByteArray() << u"Sync completed"_qs << true << false;
        QTest::newRow("refused") << QByteArray("來源拒絕") << u"來源拒絕"_qs << false << false;
    }
    void byCityAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QFETCH(bool, success);
        QFETCH(bool, delayed);
        m_h.server.on("POST", kSyncCityPath,
                      test::CannedReply{.body = answer, .contentType = "text/plain; charset=utf-8"});
        QVERIFY(openPage());
        QVERIFY(typeInto(u"pickupQueryCity"_qs, u"台北市"_qs));
        shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        QTRY_COMPARE(toast(), text);
        QCOMPARE(toastKind(),
                 std::optional<core::ToastKind>(success ? core::ToastKind::success : core::ToastKind::error));
        const QList<test::RecordedRequest> sent = requestsTo(kSyncCityPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QUrl::fromPercentEncoding(sent.first().query), u"city=台北市"_qs);
        QVERIFY(requestsTo(kSyncPath).isEmpty());
        QCOMPARE(m_page->isReloadPending(), delayed);
        // Advances the whole delay in one step, after which both kinds of answer must have led to
        // the same two searches. The reload has to keep the city that was typed.
        if (delayed)
            m_clock.advance(PickupStoreManagementPage::kSyncReloadDelayMs);
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(lastSearch().value("city").toString(), u"台北市"_qs);
    }

    // The page is destroyed between the scheduling and the due time, and the clock, which outlives
    // it, then runs to twice the delay. A callback still registered would now act on a page that
    // is gone; the count staying at 1 shows that no reload was sent.
    void aDelayedReloadDoesNothingOnceThePageHasClosed()
    {
        m_h.server.onJson("POST", kSyncPath, R"({"success":true,"message":"同步任務已啟動"})");
        QVERIFY(openPage());
        shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        QTRY_VERIFY(m_page->isReloadPending());
        m_page.reset();
        m_clock.advance(PickupStoreManagementPage::kSyncReloadDelayMs * 2);
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
    }

    void aPageClosedWhileItsSyncRunsTakesTheLateAnswerQuietly()
    {
        m_h.server.on("POST", kSyncPath, test::CannedReply{.body = R"({"success":true})", .held = true});
        QVERIFY(openPage());
        // Set up before the click so that it is already watching when the answer comes in. The
        // order after that matters: the request must have reached the server before the page is
        // destroyed, and the answer must have been delivered to the client before the count is
        // read. For an open page this answer would mean an immediate second search.
        test::ApiReplies replies;
        shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_page.reset();
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kSyncPath));
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(searches(), 1);
    }

    void theSyncCheckShowsItsDialog()
    {
        m_h.server.onJson(
            "POST", kCheckPath,
            R"({"needsSync":true,"newStoresCount":4,"updatedStoresCount":0,"closedStoresCount":2,)"
            R"("databaseTotalCount":120,"sourceTotalCount":122,"checkedCity":"台北市","recommendedAction":"AUTO_SYNC"})");
        QVERIFY(openPage());
        QVERIFY(typeInto(u"pickupQueryCity"_qs, u"台北市"_qs));
        shown<QPushButton>(u"pickupCheckSyncButton"_qs)->click();
        QTRY_VERIFY(m_page->openDialog() && m_page->openDialog()->isVisible());
        const QList<test::RecordedRequest> checks = requestsTo(kCheckPath);
        QCOMPARE(checks.size(), 1);
        QCOMPARE(QUrl::fromPercentEncoding(checks.first().query), u"storeType=SEVEN_ELEVEN&city=台北市"_qs);
        QDialog *dialog = m_page->openDialog();
        QCOMPARE(dialog->findChild<QLabel *>(u"pickupSyncScope"_qs)->text(), u"檢查範圍: 台北市"_qs);
        QCOMPARE(dialogValues(), (QStringList{u"是否需要同步=是"_qs, u"數據庫現有門市總數=120"_qs,
                                              u"源網站門市總數=122"_qs, u"需要新增的門市=4"_qs, u"需要更新的門市=0"_qs,
                                              u"已關閉的門市=2"_qs, u"建議操作=自動同步"_qs}));
        // The colours follow the figures: the checks are for the need to synchronise, 4 new stores
        // and 2 closed ones. QColor::name() gives lower-case #rrggbb without the alpha, and that
        // is the form the style sheet must contain. The comparison above has already proved that
        // these captions are there, so no branch is passed over unnoticed.
        for (QLabel *label : dialog->findChildren<QLabel *>(u"pickupSyncValue"_qs)) {
            if (label->accessibleDescription() == u"需要新增的門市"_qs)
                QVERIFY(label->styleSheet().contains(QColor(0xFF2196F3).name()));
            if (label->accessibleDescription() == u"已關閉的門市"_qs)
                QVERIFY(label->styleSheet().contains(QColor(0xFFF44336).name()));
            if (label->accessibleDescription() == u"是否需要同步"_qs)
                QVERIFY(label->styleSheet().contains(QColor(0xFFFF9800).name()));
        }
        dialog->findChild<QPushButton *>(u"pickupSyncStatusDialogClose"_qs)->click();
        QTRY_VERIFY(!m_page->openDialog());
    }

    // Missing counts read as 0 and a missing flag as no. Without a checked city there is no scope
    // line, and a recommended action that the page does not recognise becomes the advice to check
    // by hand instead of being shown raw.
    void aSparseCheckAnswerShowsZerosAndManualAdvice()
    {
        m_h.server.onJson("POST", kCheckPath, R"({"recommendedAction":"資料已是最新"})");
        QVERIFY(openPage());
        shown<QPushButton>(u"pickupCheckSyncButton"_qs)->click();
        QTRY_VERIFY(m_page->openDialog());
        QCOMPARE(requestsTo(kCheckPath).first().query, QByteArray("storeType=SEVEN_ELEVEN"));
        QVERIFY(!m_page->openDialog()->findChild<QLabel *>(u"pickupSyncScope"_qs));
        QCOMPARE(dialogValues(), (QStringList{u"是否需要同步=否"_qs, u"數據庫現有門市總數=0"_qs, u"源網站門市總數=0"_qs,
                                              u"需要新增的門市=0"_qs, u"需要更新的門市=0"_qs, u"已關閉的門市=0"_qs,
                                              u"建議操作=需要人工檢查"_qs}));
    }

    void failuresShowTheirToastsAndKeepTheList_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("search") << kAdminPickupStoresPageSearchPath << u"加载商店列表失败: "_qs;
        QTest::newRow("sync") << kSyncPath << l10n::catalogue().adminPickupStoreSyncFailed();
        QTest::newRow("check") << kCheckPath << u"檢查同步狀態失敗: "_qs;
    }
    void failuresShowTheirToastsAndKeepTheList()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, prefix);
        QVERIFY(openPage());
        // Registered after the page has opened, so that the first load succeeds and there is a
        // list of three to keep. For the search row it takes the place of the reply given before.
        m_h.server.onJson("POST", path, R"({"message":"directory down"})", 500);
        if (path == kAdminPickupStoresPageSearchPath)
            shown<QPushButton>(u"pickupQuerySearch"_qs)->click();
        else if (path == kSyncPath)
            shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        else
            shown<QPushButton>(u"pickupCheckSyncButton"_qs)->click();
        QTRY_VERIFY2(toast().startsWith(prefix), qPrintable(toast()));
        QVERIFY(toast().contains(u"directory down"_qs));
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(m_page->stores().size(), 3);
        QVERIFY(!m_page->openDialog());
        // A failed synchronisation reloads nothing.
        QVERIFY(test::crossApiBarrier(m_h.server));
        // The failing search is itself a recorded request, hence 2 for that row; the other two
        // leave it at the opening one.
        QCOMPARE(searches(), path == kAdminPickupStoresPageSearchPath ? 2 : 1);
    }

    // A failed synchronisation in the session's language, with the server's words or the prefix alone:
    // never the failure's program text, never English in a Chinese session.
    void aFailedSyncReadsInWords_data()
    {
        // The first two bodies hold nothing fit to show, one being just a code and the other no
        // JSON at all, so the toast is the bare phrase. With details from the server the
        // catalogue's prefix is put in front of them.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no words") << QByteArray(R"({"code":"INTERNAL"})") << u"同步失敗"_qs;
        QTest::newRow("an HTML page") << QByteArray("<html>502</html>") << u"同步失敗"_qs;
        QTest::newRow("the server's words") << QByteArray(R"({"details":"來源網站維護中"})")
                                            << l10n::catalogue().adminPickupStoreSyncFailed() + u"來源網站維護中"_qs;
    }
    void aFailedSyncReadsInWords()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QVERIFY(openPage());
        m_h.server.onJson("POST", kSyncPath, body, 500);
        shown<QPushButton>(u"pickupSyncButton"_qs)->click();
        QTRY_COMPARE(toast(), expected);
        QVERIFY(!toast().contains(u"Exception"_qs) && !toast().contains(u"Sync failed"_qs));
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(m_page->stores().size(), 3);
    }

    // The default reply has no body, so it brings neither rows nor a total. The rows and the card
    // that counts them go to zero, while the page state keeps the last total it was told.
    void anEmptyAnswerEmptiesTheListAndKeepsTheTotal()
    {
        QVERIFY(openPage());
        m_h.server.on("POST", kAdminPickupStoresPageSearchPath, test::CannedReply{});
        search();
        QVERIFY(m_page->stores().isEmpty());
        QCOMPARE(m_page->pageState().totalCount(), 23);
        QCOMPARE(m_page->findChild<AdminStatCard *>(u"pickupStatTotal"_qs)->value(), u"0"_qs);
    }

    void cellsDetailsAndTheAddressSort()
    {
        QVERIFY(openPage());
        const QList<AdminCell> cells = m_page->buildDataRowCells(m_page->stores().first());
        // The count is checked before cells are taken by index. The lines after it cover a known
        // type with its label, an unknown type shown as it came, and a value the store lacks as an
        // empty text.
        QCOMPARE(cells.size(), 8);
        QCOMPARE(cells[2].text, u"7-ELEVEN"_qs);
        QCOMPARE(m_page->buildDataRowCells(m_page->stores()[1])[2].text, u"全家便利商店"_qs);
        QCOMPARE(m_page->buildDataRowCells(m_page->stores()[2])[2].text, u"HOME_DELIVERY"_qs);
        QCOMPARE(m_page->buildDataRowCells(m_page->stores()[2])[3].text, QString());

        // The address column sorts on the address, else on city and district.
        m_page->pageState().updateSort(true, 5);
        // The sort keys are the first store's full address, the second's city 台中市 in place of its
        // empty address, and nothing for the third. Ascending, the empty key leads, and 台中市 comes
        // before 台北市, which gives 886001, F001, 886002.
        QStringList codes;
        for (const api::PickupStore &store : m_page->dataList())
            codes.append(store.storeCode);
        QCOMPARE(codes, (QStringList{u"886001"_qs, u"F001"_qs, u"886002"_qs}));

        QToolButton *details = nullptr;
        // The button's name carries the store's id and not its row: the sort has just moved store
        // 1 to the end, and the dialog opened here still shows store 1.
        QTRY_VERIFY((details = m_page->findChild<QToolButton *>(u"pickupStoreDetails_1"_qs)));
        QCOMPARE(details->accessibleName(), u"查看門市 7-ELEVEN <b>中正</b>門市 詳情"_qs);
        details->click();
        QTRY_VERIFY(m_page->openDialog());
        QCOMPARE(dialogValues(),
                 (QStringList{u"門市ID=1"_qs, u"門市代號=886002"_qs, u"門市名稱=7-ELEVEN <b>中正</b>門市"_qs,
                              u"商店類型=7-ELEVEN"_qs, u"完整地址=台北市中正區重慶南路"_qs, u"縣市=台北市"_qs,
                              u"區域=中正區"_qs, u"狀態=啟用"_qs, u"創建時間=2025-01-02 08:05"_qs,
                              u"更新時間=2025-06-01 09:30"_qs}));
        // A label left to detect its format would take the markup in the store name for rich text
        // and drop the tags. Plain text shows what the server sent.
        for (QLabel *label : m_page->openDialog()->findChildren<QLabel *>(u"pickupStoreDetailValue"_qs))
            QCOMPARE(label->textFormat(), Qt::PlainText);
        m_page->openDialog()->close();
        QTRY_VERIFY(!m_page->openDialog());
    }

    void fullStoreInfoShowsOnlyWhenThere_data()
    {
        QTest::addColumn<QJsonValue>("info");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("empty") << QJsonValue(u""_qs) << false;
        QTest::newRow("present") << QJsonValue(u"24h, ATM"_qs) << true;
    }
    void fullStoreInfoShowsOnlyWhenThere()
    {
        QFETCH(QJsonValue, info);
        QFETCH(bool, shown);
        QJsonObject store = pickupJson(9, "SEVEN_ELEVEN", "886009", "9", "addr", u"台北市"_qs, std::nullopt);
        if (!info.isUndefined())
            store.insert("fullStoreInfo", info);
        QVERIFY(openPage(1280, adminPickupStoresPagePageJson({store}, 1)));
        m_page->showStoreDetails(m_page->stores().first());
        QTRY_VERIFY(m_page->openDialog());
        // The full information has a row when there is something in it, whereas the district keeps
        // its row without a value, as the next line shows.
        QCOMPARE(dialogValues().contains(u"完整資訊=24h, ATM"_qs), shown);
        QVERIFY(dialogValues().contains(u"區域="_qs));
    }

    // The address line of this card reads 台中市 because the store has no address and no district,
    // the same fallback the column sort uses. The missing district still has its line, with
    // nothing after the colon.
    void narrowWindowsShowCards()
    {
        QVERIFY(openPage(560));
        QTRY_VERIFY(m_page->findChild<QFrame *>(u"pickupStoreCard_2"_qs));
        QFrame *card = m_page->findChild<QFrame *>(u"pickupStoreCard_2"_qs);
        QStringList texts;
        for (QLabel *label : card->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(u"門市代號: F001"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"商店類型: 全家便利商店"_qs));
        QVERIFY(texts.contains(u"區域: "_qs));
        QVERIFY(texts.contains(u"地址: 台中市"_qs));
        QVERIFY(card->findChild<QToolButton *>(u"pickupStoreDetails_2"_qs));
    }

    void renders_data() { AdminHarness::addRenderRows(); }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The theme is set before the page is built, so that the page comes up in it.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("POST", kCheckPath,
                          R"({"needsSync":true,"newStoresCount":4,"recommendedAction":"AUTO_SYNC"})");
        QVERIFY(openPage(width));
        const QString name = u"admin_pickup_stores_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(m_page.get(), name));
        // Narrow windows fold the query form, buttons and all.
        m_page->checkSync();
        QTRY_VERIFY(m_page->openDialog() && m_page->openDialog()->isVisible());
        // A viewport that filled its own background would paint a block over the dialog's surface,
        // which would stand out most in the dark theme.
        QVERIFY(!m_page->openDialog()->findChild<QScrollArea *>()->viewport()->autoFillBackground());
        QVERIFY(AdminHarness::render(m_page->openDialog(), name + u"_check"_qs));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// meta-object code has to be included at the end; without it the program does not link.
QTEST_MAIN(AdminPickupStoresPageTest)
#include "tst_admin_pickup_stores_page.moc"
