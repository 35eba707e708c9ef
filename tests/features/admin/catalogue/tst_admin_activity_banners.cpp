// The activity banner tab against the fake server: the item dialog's validators over the values of their rules,
// blanks sent as null, a date without a zone read as local time and sent in UTC, a stored date sent back
// unchanged, the switch of an item without a placement key, a write without a body reloading the carousel, and
// an item's buttons held while its own switch runs; rendered light and dark, wide and narrow.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/catalogue/activity_banner_item_dialog.h"
#include "features/admin/catalogue/activity_banner_management_page.h"

#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_marketplace_ui_api.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>

using namespace porlu;
using features::admin::ActivityBannerItemDialog;
using features::admin::ActivityBannerManagementPage;
using porlu::test::AdminHarness;

namespace {

// bannerRequestsTo compares the whole path, not a prefix. The two longer paths below extend this
// one, and their requests are still not counted as loads of the carousel.
const QByteArray kCarouselPath = "/admin/marketplace-ui/product-list-carousel";
const QByteArray kAdminActivityBannersStatusPath = "/admin/marketplace-ui/product-list-carousel/items/status";
const QByteArray kItemsPath = "/admin/marketplace-ui/product-list-carousel/items";
// A metadata text holding JSON, as the wire escapes it.
const QByteArray kBannerMetadata = ",\"metadataJson\":\"{\\\"a\\\":1}\"";

// Joins one item as JSON text without escaping anything, so key, status and extra must already be
// valid inside JSON. An empty key leaves the placementKey field out altogether instead of sending
// an empty string. The extra text lands just before the closing brace, so it has to start with its
// own comma, as kBannerMetadata does.
QByteArray bannerItem(const QByteArray &key, const QByteArray &status, const QByteArray &extra = {})
{
    QByteArray keyField = key.isEmpty() ? QByteArray() : "\"placementKey\":\"" + key + "\",";
    return "{" + keyField + "\"status\":\"" + status + "\",\"title\":\"Banner " + key
           + "\",\"placementType\":\"ACTIVITY_ENTRY\",\"actionType\":\"INTERNAL_PATH\",\"actionValue\":\"/games\""
           + extra + "}";
}

// The answer shape the tests give to the load, the save and the switch alike. The preview entries
// are made up as b0, b1 and so on from buyers alone, so a test can set their number without regard
// to the items: two items with buyers 1 give a preview of one.
QByteArray bannerCarousel(const QList<QByteArray> &items, int buyers = 0)
{
    QByteArray joined;
    // The comma goes in front of an item once something has been joined, so a list of one has none
    // and an empty list yields "items":[].
    for (const QByteArray &item : items)
        joined += (joined.isEmpty() ? "" : ",") + item;
    QByteArray preview;
    for (int at = 0; at < buyers; ++at)
        preview += QByteArray(at ? "," : "") + "{\"id\":\"b" + QByteArray::number(at) + "\",\"title\":\"x\"}";
    return "{\"enabled\":true,\"items\":[" + joined + "],\"buyerPreview\":{\"productListCarousel\":{\"items\":["
           + preview + "]}}}";
}

// Filters the recorded requests by exact method and path and keeps their order, so first() and
// last() mean the earliest and the latest match. The query takes no part in the match: a PUT with
// create=true is counted together with the PUT of an edit. The counts run on from the start of the
// test, since the record is emptied in cleanup().
QList<test::RecordedRequest> bannerRequestsTo(const test::FakeMarketplaceServer &server, const QByteArray &method,
                                              const QByteArray &path)
{
    QList<test::RecordedRequest> found;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.path == path && request.method == method)
            found.append(request);
    }
    return found;
}

// With no toast on the page the result is an empty string, so QTRY_COMPARE can poll this from
// before the toast appears.
QString bannerToast(QWidget *page)
{
    core::AppToastWidget *toast = core::AppToast::current(page);
    return toast ? toast->message() : QString();
}

// Fills just the three fields that a new item left at its defaults is refused for. Status,
// placement type, action type and priority keep what the dialog starts with, which is why the
// saved body shows ENABLED, ACTIVITY_ENTRY, INTERNAL_PATH and 10.
void fillBanner(ActivityBannerItemDialog *dialog, const QString &key, const QString &title)
{
    dialog->field(u"placementKey"_qs)->setText(key);
    dialog->field(u"title"_qs)->setText(title);
    dialog->field(u"actionValue"_qs)->setText(u"/app-download"_qs);
}

} // namespace

// One harness with its fake server lives for the whole class, while each test or data row builds a
// page of its own. Whatever a test changes in the shared part, such as the request record or the
// theme, has to be undone in cleanup().
class AdminActivityBannersTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Declared after the harness, so that it is destroyed before it; cleanup() keeps the same
    // order by hand. Tests get plain pointers out of it and own nothing.
    std::unique_ptr<ActivityBannerManagementPage> m_page;

    // Starts the harness, shows a page that loads the given carousel and waits for it. Null means
    // that the start or the wait failed, so callers check the result with QVERIFY before using it.
    // It suits loads that should succeed; the test of a failed load builds its page by hand.
    ActivityBannerManagementPage *openPage(const QByteArray &carousel, int width = 1280)
    {
        // The reply has to be in place before the page is shown, because the page asks for the
        // carousel by itself and no test step triggers that first GET.
        m_h.server.onJson("GET", kCarouselPath, carousel);
        if (!m_h.start(u"ADMIN"_qs, width, 800))
            return nullptr;
        m_page = std::make_unique<ActivityBannerManagementPage>(m_h.locator().get<api::AdminMarketplaceUiApi>());
        m_page->resize(width, 800);
        m_page->show();
        // Asking for the carousel too keeps a load that ended without data from passing as ready.
        if (!porlu::test::waitFor([this] { return m_page->carousel() && !m_page->isLoading(); }))
            return nullptr;
        return m_page.get();
    }

    // Call it after the click that opens the dialog. It returns null when nothing becomes visible
    // in time, and also when the open dialog is of another type, since qobject_cast then gives
    // null.
    ActivityBannerItemDialog *waitForDialog()
    {
        if (!porlu::test::waitFor([this] { return m_page->openDialog() && m_page->openDialog()->isVisible(); }))
            return nullptr;
        return qobject_cast<ActivityBannerItemDialog *>(m_page->openDialog());
    }

    // Searches by object name on every call and gives null when there is no such button. Tests
    // look the button up again after a write instead of keeping the pointer, because the cards may
    // have been rebuilt from the new carousel.
    QPushButton *button(const QString &name) const { return m_page->findChild<QPushButton *>(name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs after every test and data row, a failed one included, so a dialog may still be open
    // here. The order matters: the dialog is closed while its page exists, and the page goes
    // before the server it talks to is stopped. Clearing the record lets the next test count its
    // requests from zero, and the light theme is restored for the tests after a dark row.
    void cleanup()
    {
        if (m_page && m_page->openDialog())
            m_page->openDialog()->close();
        m_page.reset();
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    // The first column picks the function to call, and actionType is read just by the "action"
    // rows, so the others leave it empty.
    void theValidatorsFollowTheirRules_data()
    {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("actionType");
        QTest::addColumn<QString>("message"); // empty: passes
        const QString url = u"請輸入有效的 http/https URL"_qs;
        const QString path = u"站內路徑必須以 / 開頭，且不能是 //"_qs;
        QTest::newRow("required blank") << u"required"_qs << u"  "_qs << QString() << u"必填"_qs;
        QTest::newRow("required word") << u"required"_qs << u" a "_qs << QString() << QString();
        QTest::newRow("image empty") << u"image"_qs << QString() << QString() << QString();
        // The scheme is matched without regard to case, and an image URL may lack a path. The
        // action rule below is stricter on the second point.
        QTest::newRow("image https") << u"image"_qs << u"HTTPS://cdn.example.com"_qs << QString() << QString();
        QTest::newRow("image ftp") << u"image"_qs << u"ftp://cdn.example.com/a.png"_qs << QString() << url;
        QTest::newRow("image file") << u"image"_qs << u"file:///etc/passwd"_qs << QString() << url;
        QTest::newRow("image no host") << u"image"_qs << u"https://"_qs << QString() << url;
        // Both ends of the range pass: 0 and 100000 are accepted, -1 and 100001 get the range
        // message. Text that is no whole number gets a different message, even 1.5, whose value
        // lies within the range.
        QTest::newRow("priority 0") << u"priority"_qs << u"0"_qs << QString() << QString();
        QTest::newRow("priority 100000") << u"priority"_qs << u"100000"_qs << QString() << QString();
        QTest::newRow("priority -1") << u"priority"_qs << u"-1"_qs << QString() << u"範圍必須是 0 - 100000"_qs;
        QTest::newRow("priority 100001") << u"priority"_qs << u"100001"_qs << QString() << u"範圍必須是 0 - 100000"_qs;
        QTest::newRow("priority 1.5") << u"priority"_qs << u"1.5"_qs << QString() << u"請輸入整數"_qs;
        QTest::newRow("priority empty") << u"priority"_qs << QString() << QString() << u"請輸入整數"_qs;
        QTest::newRow("path ok") << u"action"_qs << u"/app-download"_qs << u"INTERNAL_PATH"_qs << QString();
        QTest::newRow("path relative") << u"action"_qs << u"app-download"_qs << u"INTERNAL_PATH"_qs << path;
        // This one does start with a slash and is refused all the same: in a URL reference, two
        // leading slashes introduce a host, so it would leave the site.
        QTest::newRow("path double") << u"action"_qs << u"//evil.example"_qs << u"INTERNAL_PATH"_qs << path;
        QTest::newRow("path empty") << u"action"_qs << QString() << u"INTERNAL_PATH"_qs
                                    << u"此動作需要 Action Value"_qs;
        QTest::newRow("url with path") << u"action"_qs << u"https://t.me/"_qs << u"EXTERNAL_URL"_qs << QString();
        // Differs from the accepted row above by the closing slash alone. A host without a path is
        // not enough here, while the image rule takes one.
        QTest::newRow("url without path") << u"action"_qs << u"https://t.me"_qs << u"EXTERNAL_URL"_qs << url;
        QTest::newRow("url ftp") << u"action"_qs << u"ftp://t.me/"_qs << u"EXTERNAL_URL"_qs << url;
        QTest::newRow("url no host") << u"action"_qs << u"/just/a/path"_qs << u"EXTERNAL_URL"_qs << url;
        // With NONE the value is not looked at, which fits the body check in
        // aStoredDateGoesBackUnchanged, where such an item is sent with a null value.
        QTest::newRow("none anything") << u"action"_qs << u"whatever"_qs << u"NONE"_qs << QString();
        QTest::newRow("date empty") << u"date"_qs << QString() << QString() << QString();
        // The passing rows show how wide the accepted format is: a bare date, the compact form
        // without separators, a blank in place of the T, a comma before the fraction, an offset
        // without a colon, and a signed year of six digits.
        QTest::newRow("date only") << u"date"_qs << u"2026-12-01"_qs << QString() << QString();
        QTest::newRow("date compact") << u"date"_qs << u"20261201T0830"_qs << QString() << QString();
        QTest::newRow("date blank time") << u"date"_qs << u"2026-12-01 08:30:15,5"_qs << QString() << QString();
        QTest::newRow("date zone") << u"date"_qs << u"2026-12-01T08:30:00+0800"_qs << QString() << QString();
        QTest::newRow("date six digits") << u"date"_qs << u"+002026-12-01T08:30Z"_qs << QString() << QString();
        QTest::newRow("date words") << u"date"_qs << u"tomorrow"_qs << QString() << u"請輸入有效時間"_qs;
        // It fails with the same message as plain words do, so the user is not told which part of
        // the date is wrong.
        QTest::newRow("date month 13") << u"date"_qs << u"2026/13/01"_qs << QString() << u"請輸入有效時間"_qs;
        QTest::newRow("metadata object") << u"metadata"_qs << u"{\"a\":1}"_qs << QString() << QString();
        // A bare number is valid JSON as well, so the rule is about syntax and does not demand an
        // object.
        QTest::newRow("metadata plain") << u"metadata"_qs << u"42"_qs << QString() << QString();
        QTest::newRow("metadata broken") << u"metadata"_qs << u"{a:1}"_qs << QString()
                                         << u"Metadata 必須是合法 JSON"_qs;
    }
    // Maps the word in the first column to a static function of the dialog. The last branch takes
    // whatever is left, so a new validator needs a branch of its own or its rows would be run
    // through validateMetadata.
    void theValidatorsFollowTheirRules()
    {
        QFETCH(QString, validator);
        QFETCH(QString, text);
        QFETCH(QString, actionType);
        QFETCH(QString, message);
        std::optional<QString> result;
        if (validator == u"required")
            result = ActivityBannerItemDialog::required(text);
        else if (validator == u"image")
            result = ActivityBannerItemDialog::validateOptionalUrl(text);
        else if (validator == u"priority")
            result = ActivityBannerItemDialog::validatePriority(text);
        else if (validator == u"action")
            result = ActivityBannerItemDialog::validateActionValue(text, actionType);
        else if (validator == u"date")
            result = ActivityBannerItemDialog::validateDate(text);
        else
            result = ActivityBannerItemDialog::validateMetadata(text);
        // No error and an empty message both become an empty string here, which is what the rows
        // expect for text that passes.
        QCOMPARE(result.value_or(QString()), message);
    }

    // Saves the untouched form, so the messages come from the defaults alone. INTERNAL_PATH is the
    // preset action, and that is why the empty action value is among the refused fields.
    void aNewItemSavedAtOnceShowsItsMessages()
    {
        ActivityBannerManagementPage *page = openPage(bannerCarousel({}));
        QVERIFY(page);
        // The empty carousel has this button as well as bannerAdd, which the next test clicks on
        // an equally empty page. Both lead to the same kind of dialog.
        button(u"bannerAddFirst"_qs)->click();
        ActivityBannerItemDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->field(u"priority"_qs)->text(), u"10"_qs);
        QCOMPARE(dialog->statusChoice()->currentData().toString(), u"ENABLED"_qs);
        QCOMPARE(dialog->typeChoice()->currentData().toString(), u"ACTIVITY_ENTRY"_qs);
        QCOMPARE(dialog->actionChoice()->currentData().toString(), u"INTERNAL_PATH"_qs);
        dialog->findChild<QPushButton *>(u"bannerDialogSave"_qs)->click();
        // Compared at once, without waiting: the click itself must have run the checks and set the
        // messages.
        QCOMPARE(dialog->errorOf(u"placementKey"_qs), u"必填"_qs);
        QCOMPARE(dialog->errorOf(u"title"_qs), u"必填"_qs);
        QCOMPARE(dialog->errorOf(u"actionValue"_qs), u"此動作需要 Action Value"_qs);
        QVERIFY(dialog->isVisible());
        // The help follows the action type at once.
        dialog->actionChoice()->setCurrentIndex(dialog->actionChoice()->findData(u"EXTERNAL_URL"_qs));
        QCOMPARE(dialog->actionValueHelp(), u"必須是 http/https URL"_qs);
        QCOMPARE(dialog->findChild<QLabel *>(u"bannerHelp_actionValue"_qs)->text(), u"必須是 http/https URL"_qs);
        // A count of zero would also hold while a wrongly sent PUT was still on its way, so the
        // barrier is crossed before counting.
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).size(), 0);
    }

    void blanksAreSentAsNullAndLocalDatesInUtc()
    {
        ActivityBannerManagementPage *page = openPage(bannerCarousel({}));
        QVERIFY(page);
        // The reply holds the new banner while the GET goes on answering with an empty carousel.
        // This makes the last check of the test tell where the card came from.
        m_h.server.onJson("PUT", kItemsPath, bannerCarousel({bannerItem("spring", "ENABLED")}, 1));
        button(u"bannerAdd"_qs)->click();
        ActivityBannerItemDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        // The blanks around key and title must be gone in the body. The subtitle below is nothing
        // but blanks and has to end up as null, like the image URL that is never touched.
        fillBanner(dialog, u"  spring  "_qs, u" Spring "_qs);
        dialog->field(u"subtitle"_qs)->setText(u"   "_qs);
        dialog->field(u"startsAt"_qs)->setText(u"2026-03-01 08:30"_qs);
        dialog->findChild<QPushButton *>(u"bannerDialogSave"_qs)->click();
        QTRY_COMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(bannerRequestsTo(m_h.server, "PUT", kItemsPath).first().body).object();
        // The expected time is worked out in the zone of the machine, so the test holds anywhere.
        // At UTC+8, for example, 08:30 on 1 March is sent as 2026-03-01T00:30:00.000Z.
        const QDateTime local(QDate(2026, 3, 1), QTime(8, 30), QTimeZone::systemTimeZone());
        // Comparing whole objects means that a missing or additional field fails too: blanks must
        // be present as null, not left out, and priority must be a number although its field holds
        // text. The parentheses keep the preprocessor from splitting the braces at their commas.
        QCOMPARE(body, (QJsonObject{{"placementKey", "spring"},
                                    {"status", "ENABLED"},
                                    {"placementType", "ACTIVITY_ENTRY"},
                                    {"title", "Spring"},
                                    {"subtitle", QJsonValue::Null},
                                    {"imageUrl", QJsonValue::Null},
                                    {"actionType", "INTERNAL_PATH"},
                                    {"actionValue", "/app-download"},
                                    {"priority", 10},
                                    {"startsAt", local.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzzZ"_qs)},
                                    {"endsAt", QJsonValue::Null},
                                    {"metadataJson", QJsonValue::Null}}));
        QTRY_COMPARE(bannerToast(page), u"活動橫幅已儲存"_qs);
        // This card can only stem from the body of the PUT's answer, because a new GET would have
        // brought back the empty carousel.
        QVERIFY(page->findChild<QWidget *>(u"bannerCard_spring"_qs));
    }

    // A new banner asks for a new placement only: a key the page lists is refused at its field before anything
    // is sent (a server that does not read the request's create flag would write over that banner), and a key
    // another banner took since the page loaded is refused by the server, at the same field, with the form
    // kept; an edit keeps its banner's own key and writes that banner.
    void aNewBannerDoesNotTakeAnotherBannersKey()
    {
        ActivityBannerManagementPage *page = openPage(bannerCarousel({bannerItem("winter", "ENABLED")}));
        QVERIFY(page);
        // Set up before the first save, which must not get as far as the server; the 409 is meant
        // for the second one.
        m_h.server.onJson("PUT", kItemsPath,
                          R"({"code":"PLACEMENT_KEY_TAKEN","message":"Another banner has the placement key autumn"})",
                          409);
        button(u"bannerAdd"_qs)->click();
        ActivityBannerItemDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->field(u"placementKey"_qs)->isReadOnly());
        // The blanks show that the key is trimmed before it is compared with the listed ones: "
        // winter " still collides with winter, and the message quotes it without them.
        fillBanner(dialog, u" winter "_qs, u"Mine"_qs);
        dialog->findChild<QPushButton *>(u"bannerDialogSave"_qs)->click();
        QCOMPARE(dialog->errorOf(u"placementKey"_qs), u"另一個橫幅已使用 Placement Key winter，請換一個"_qs);
        QVERIFY(dialog->isVisible());
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).size(), 0);

        dialog->field(u"placementKey"_qs)->setText(u"autumn"_qs);
        dialog->findChild<QPushButton *>(u"bannerDialogSave"_qs)->click();
        // One request in all, which is the second save, since the refused first one sent nothing.
        QTRY_COMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).size(), 1);
        QCOMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).first().query, QByteArray("create=true"));
        // This refusal comes with the server's answer, so it has to be waited for, unlike the one
        // above that is set during the click. The check asks for the key alone and leaves the
        // wording open.
        QTRY_VERIFY(dialog->errorOf(u"placementKey"_qs).contains(u"autumn"_qs));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->field(u"title"_qs)->text(), u"Mine"_qs);
        dialog->close();
        // Waiting until the page has let go of the dialog keeps the next waitForDialog() from
        // returning the old one.
        QTRY_VERIFY(!page->openDialog());

        m_h.server.onJson("PUT", kItemsPath, bannerCarousel({bannerItem("winter", "ENABLED")}));
        button(u"bannerEdit_winter"_qs)->click();
        dialog = waitForDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->field(u"placementKey"_qs)->isReadOnly());
        QCOMPARE(dialog->field(u"placementKey"_qs)->text(), u"winter"_qs);
        dialog->findChild<QPushButton *>(u"bannerDialogSave"_qs)->click();
        // The record still holds the create request, so the edit is the second PUT and is read
        // with last(). Its empty query is what sets an edit apart from a new banner.
        QTRY_COMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).size(), 2);
        QVERIFY(bannerRequestsTo(m_h.server, "PUT", kItemsPath).last().query.isEmpty());
        QTRY_COMPARE(bannerToast(page), u"活動橫幅已儲存"_qs);
    }

    void aStoredDateGoesBackUnchanged()
    {
        // The stored start has a fraction of 250 milliseconds. A trip through the field that
        // dropped it, or that read the text as local time, would show up in the body below.
        ActivityBannerManagementPage *page = openPage(bannerCarousel(
            {bannerItem("winter", "DISABLED",
                        QByteArray(R"(,"priority":5,"startsAt":"2026-12-01T00:00:00.250Z")") + kBannerMetadata)}));
        QVERIFY(page);
        m_h.server.onJson("PUT", kItemsPath, bannerCarousel({bannerItem("winter", "DISABLED")}));
        button(u"bannerEdit_winter"_qs)->click();
        ActivityBannerItemDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"編輯活動橫幅"_qs);
        // The field shows the stored text itself, in UTC, and not a time converted for display.
        QCOMPARE(dialog->field(u"startsAt"_qs)->text(), u"2026-12-01T00:00:00.250Z"_qs);
        // The action value field still holds /games from the stored item, so the null checked
        // below results from the action type and not from an empty field.
        dialog->actionChoice()->setCurrentIndex(dialog->actionChoice()->findData(u"NONE"_qs));
        dialog->findChild<QPushButton *>(u"bannerDialogSave"_qs)->click();
        QTRY_COMPARE(bannerRequestsTo(m_h.server, "PUT", kItemsPath).size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(bannerRequestsTo(m_h.server, "PUT", kItemsPath).first().body).object();
        QCOMPARE(body.value("startsAt"), QJsonValue(u"2026-12-01T00:00:00.250Z"_qs));
        QCOMPARE(body.value("status"), QJsonValue(u"DISABLED"_qs));
        QCOMPARE(body.value("priority"), QJsonValue(5));
        QCOMPARE(body.value("metadataJson"), QJsonValue(u"{\"a\":1}"_qs));
        // No action: no value, whatever the field holds.
        QCOMPARE(body.value("actionValue"), QJsonValue(QJsonValue::Null));
        // An edit sends the same 12 fields as a new banner, the unchanged ones included.
        QCOMPARE(body.size(), 12);
    }

    // Widgets of an item without a key carry "none" in their names where the key would be. The odd
    // status is part of the test too: a value outside the known ones counts as disabled, so the
    // label reads 已停用 and the button offers to enable.
    void anItemWithoutAKeyIsNotSwitched()
    {
        ActivityBannerManagementPage *page = openPage(bannerCarousel({bannerItem("", "UNKNOWN_STATE")}));
        QVERIFY(page);
        QCOMPARE(button(u"bannerToggle_none"_qs)->text(), u"啟用"_qs);
        QCOMPARE(page->findChild<QLabel *>(u"bannerPill_Key"_qs)->text(), u"Key: 未設定"_qs);
        QCOMPARE(page->findChild<QLabel *>(u"bannerStatus"_qs)->text(), u"已停用"_qs);
        button(u"bannerToggle_none"_qs)->click();
        QTRY_COMPARE(bannerToast(page), u"此項目缺少 placementKey，無法更新狀態"_qs);
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(bannerRequestsTo(m_h.server, "PATCH", kAdminActivityBannersStatusPath).size(), 0);
    }

    // Two ways for a write to succeed without telling the new state; the page must treat them
    // alike.
    void aWriteWithoutABodyReloads_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200, no body") << 200;
        QTest::newRow("204") << 204;
    }
    void aWriteWithoutABodyReloads()
    {
        QFETCH(int, status);
        ActivityBannerManagementPage *page = openPage(bannerCarousel({bannerItem("a", "ENABLED")}));
        QVERIFY(page);
        m_h.server.onJson("PATCH", kAdminActivityBannersStatusPath, QByteArray(), status);
        // Registered after the first load, so the changed status can reach the page through a
        // second GET and in no other way.
        m_h.server.onJson("GET", kCarouselPath, bannerCarousel({bannerItem("a", "DISABLED")}));
        button(u"bannerToggle_a"_qs)->click();
        QTRY_COMPARE(bannerToast(page), u"已停用活動橫幅"_qs);
        // The first load and the reload. The toast has been seen by now, so it must not come
        // before the reload was asked for.
        QCOMPARE(bannerRequestsTo(m_h.server, "GET", kCarouselPath).size(), 2);
        QCOMPARE(
            QJsonDocument::fromJson(bannerRequestsTo(m_h.server, "PATCH", kAdminActivityBannersStatusPath).first().body)
                .object(),
            (QJsonObject{{"placementKey", "a"}, {"status", "DISABLED"}}));
        QCOMPARE(button(u"bannerToggle_a"_qs)->text(), u"啟用"_qs);
    }

    // Keeps the server's answer back to look at the page while the switch is under way. Item a
    // must be locked and item b left usable, then everything is let go and checked again.
    void aSwitchHoldsOnlyItsOwnButtons()
    {
        ActivityBannerManagementPage *page = openPage(
            bannerCarousel({bannerItem("a", "ENABLED", R"(,"visibleNow":true)"), bannerItem("b", "DISABLED")}, 1));
        QVERIFY(page);
        QCOMPARE(page->findChildren<QLabel *>(u"bannerCount"_qs).size(), 4);
        test::CannedReply held;
        held.body = bannerCarousel({bannerItem("a", "DISABLED"), bannerItem("b", "DISABLED")});
        held.held = true;
        m_h.server.on("PATCH", kAdminActivityBannersStatusPath, held);
        button(u"bannerToggle_a"_qs)->click();
        // Once the server holds a reply, the PATCH has arrived and is unanswered. That makes the
        // checks below independent of timing.
        QTRY_COMPARE(m_h.server.heldReplies(), 1);
        QVERIFY(!button(u"bannerToggle_a"_qs)->isEnabled());
        QVERIFY(!button(u"bannerEdit_a"_qs)->isEnabled());
        QVERIFY(button(u"bannerToggle_b"_qs)->isEnabled());
        QVERIFY(page->findChild<QWidget *>(u"bannerToggleSpinner"_qs));
        // A second click on the same item sends nothing.
        page->toggleStatus(page->carousel()->items.first());
        // Crossed while the first answer is still held, so that a second PATCH would show in the
        // count.
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(bannerRequestsTo(m_h.server, "PATCH", kAdminActivityBannersStatusPath).size(), 1);
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(bannerToast(page), u"已停用活動橫幅"_qs);
        // The button is tested for null first, as the card may be missing for a moment while the
        // list is rebuilt from the answer.
        QTRY_VERIFY(button(u"bannerToggle_a"_qs) && button(u"bannerToggle_a"_qs)->isEnabled());
        QVERIFY(!page->isSwitching(u"a"_qs));
    }

    void aFailedLoadShowsTheErrorPanelAndZeroCounts()
    {
        // openPage() cannot be used here, because it waits for a carousel and this load brings
        // none.
        m_h.server.onJson("GET", kCarouselPath, R"({"message":"down"})", 500);
        QVERIFY(m_h.start(u"ADMIN"_qs, 1280, 800));
        m_page = std::make_unique<ActivityBannerManagementPage>(m_h.locator().get<api::AdminMarketplaceUiApi>());
        m_page->resize(1280, 800);
        m_page->show();
        QTRY_VERIFY(m_page->errorText());
        QVERIFY(m_page->findChild<QWidget *>(u"bannerErrorPanel"_qs));
        // The toast joins the page's own words with the message from the server's body, here
        // "down".
        QCOMPARE(bannerToast(m_page.get()), u"載入活動橫幅失敗: down"_qs);
        for (QLabel *count : m_page->findChildren<QLabel *>(u"bannerCount"_qs))
            QCOMPARE(count->text(), u"0"_qs);
    }

    void thePageRenders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("wide light") << 1280 << false;
        QTest::newRow("wide dark") << 1280 << true;
        QTest::newRow("narrow light") << 600 << false;
        QTest::newRow("narrow dark") << 600 << true;
    }
    void thePageRenders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // Set before the page is built, so that it is created under the theme it is drawn in.
        AdminHarness::useTheme(dark);
        // The two items differ on purpose: one enabled and visible with a priority and a Chinese
        // subtitle, the other disabled with a start date and metadata. One picture thus shows both
        // states.
        ActivityBannerManagementPage *page =
            openPage(bannerCarousel({bannerItem("install-app", "ENABLED",
                                                R"(,"visibleNow":true,"priority":1,"subtitle":"加入主畫面")"),
                                     bannerItem("winter", "DISABLED",
                                                QByteArray(R"(,"startsAt":"2026-12-01T00:00:00Z")") + kBannerMetadata)},
                                    1),
                     width);
        QVERIFY(page);
        // Puts the row into the picture's name, such as _600_dark, so that the four rows do not
        // write over each other.
        const QString suffix = u"_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(page, u"admin_activity_banners"_qs + suffix));
    }
};

// The class is declared in a .cpp file, so the code moc generates for it has to be included below,
// after the class.
QTEST_MAIN(AdminActivityBannersTest)
#include "tst_admin_activity_banners.moc"
