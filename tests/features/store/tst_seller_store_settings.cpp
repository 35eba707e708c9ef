// The seller's store settings against the fake server: the update bodies the server receives, each dialog's
// check, the rows' values, the page's states and live reloads, and the store image upload dialog.
#include "auth_test_support.h"
#include "fake_position_source.h"
#include "image_picker_twin.h"
#include "sse_test_support.h"
#include "wire_fixtures.h"

#include "core/async/detached_task.h"
#include "core/services/file_upload_service.h"
#include "core/services/geocoder.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/error_display_helper.h"
#include "core/widgets/simple_map_address_picker.h"
#include "features/store/presentation/store_settings/seller_store_settings_cards.h"
#include "features/store/presentation/store_settings/seller_store_settings_page.h"
#include "features/store/presentation/store_settings/store_edit_dialogs.h"
#include "features/store/presentation/store_settings/store_image_upload_dialog.h"

#include "localizations_scope.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"
#include "porlu/http/http_server.h"
#include "test_paths.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace porlu;
using namespace porlu::features::store;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

namespace {

// The paths serve twice: init() and the tests register replies under them, and test::requestsTo()
// counts requests by them. Both uses must name the same path, or a count stays at zero while the
// reply is served.
const QByteArray kMyStore = "/stores/my-store";
const QByteArray kUpdate = "/stores/update";
const QByteArray kUpload = "/files/upload";

Json myStoreWire(test::WireKeys keys = {})
{
    Json json = {{"id", 1002},
                 {"name", "木木選物 Mumu Select"},
                 {"description", "Homeware"},
                 {"address", "台北市大安區復興南路一段 100 號"},
                 {"longitude", 121.54},
                 {"latitude", 25.04},
                 {"phone", "02-2700-0000"},
                 {"email", "mumu@example.com"},
                 {"businessHours", "10:00-19:00"},
                 {"logoUrl", "http://127.0.0.1:1/images/stores/1002-logo.png"},
                 {"logoDescription", "Store Avatar"},
                 {"coverImageUrl", "http://127.0.0.1:1/images/stores/1002-cover.png"},
                 {"coverDescription", "Store Cover"},
                 {"isActive", true},
                 {"creditLevel", 3},
                 {"supportedShippingCompanies", Json::array({"BLACK_CAT", "SEVEN_ELEVEN"})},
                 {"defaultShippingFee", 60.0},
                 {"freeShippingThreshold", 12.5},
                 {"shippingDescription", "Same day"},
                 {"shippingPreparationHours", 24},
                 {"estimatedDeliveryDays", 3},
                 {"supportsScheduledShipping", false},
                 {"shippingDateRange", 7}};
    return test::withKeys(std::move(json), keys);
}

// The exact key set of an update body. updateBodies() compares whole dumps, so a key that the
// request gains or loses has to change here too. The store's id, coordinates and credit level are
// on the wire but not in this list, so an update that sent them would fail the comparison.
const char *const kUpdateKeys[] = {"name",
                                   "description",
                                   "address",
                                   "phone",
                                   "email",
                                   "businessHours",
                                   "logoUrl",
                                   "logoDescription",
                                   "coverImageUrl",
                                   "coverDescription",
                                   "isActive",
                                   "supportedShippingCompanies",
                                   "defaultShippingFee",
                                   "freeShippingThreshold",
                                   "shippingDescription",
                                   "shippingPreparationHours",
                                   "estimatedDeliveryDays",
                                   "supportsScheduledShipping",
                                   "shippingDateRange"};

// The body an update of the loaded store sends with the given keys changed: every profile and shipping
// field carried, the descriptions and the scheduled shipping null.
Json carriedBody(Json changed)
{
    const Json store = myStoreWire();
    Json body = Json::object();
    // The second argument stands in for a key the store lacks: the body then carries null for it
    // and no exception is thrown.
    for (const char *key : kUpdateKeys)
        body[key] = store.value(key, Json());
    // The order of the three loops matters: copy, then null, then the change, each overwriting the
    // one before. For {"isActive", false} the copy writes true and the last loop false.
    // shippingDateRange is 7 in the store and null here.
    for (const char *key : {"logoDescription", "coverDescription", "supportsScheduledShipping", "shippingDateRange"})
        body[key] = nullptr;
    for (const auto &[key, value] : changed.items())
        body[key] = value;
    return body;
}

// The logo's update: its address and description, the empty carrier list, every other key null.
Json imageBody(const char *urlKey, const char *descriptionKey, const QString &url, const QString &description)
{
    Json body = Json::object();
    // Nulls go in first so that the three assignments below overwrite their own keys and leave the
    // others null. The carrier list must be an empty array: the dumps "[]" and "null" differ, and
    // the comparison is by dump.
    for (const char *key : kUpdateKeys)
        body[key] = nullptr;
    body["supportedShippingCompanies"] = Json::array();
    body[urlKey] = url.toStdString();
    body[descriptionKey] = description.toStdString();
    return body;
}

// A reply the server keeps back until releaseHeldReplies(). A test first waits for
// waitForHeldReplies(1), which shows that the request has arrived, and can then act while the
// answer is still outstanding.
CannedReply held(QByteArray body, int status = 200)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = true;
    return reply;
}

// Both parameters can leave something out. A null url drops the fileUrl key altogether, and an
// absent fileId stores a name that is no number, so the client finds no id. With "41" the test
// expects the callback to get 41.
QByteArray uploadAnswer(const char *url, std::optional<const char *> fileId)
{
    // The server names the stored file by its object name, which is its id when it reads as a number.
    Json data = {{"originalFileName", "logo.png"},
                 {"fileSize", 99},
                 {"contentType", "image/png"},
                 {"businessType", "store"},
                 {"isPublic", true}};
    if (url)
        data["fileUrl"] = url;
    data["objectName"] = fileId ? *fileId : "logo-object";
    return test::wire({{"success", true}, {"code", "200"}, {"message", "ok"}, {"data", data}});
}

// A PNG of exactly `length` bytes: a real picture followed by padding.
QString writePng(const QTemporaryDir &dir, const QString &name, qint64 length)
{
    // The picture is encoded in memory first because its size is known only then; zero bytes fill
    // the rest up to the length. A length below the encoded size cuts nothing, so the file is then
    // longer than asked.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    if (length > bytes.size())
        bytes.append(QByteArray(length - bytes.size(), '\0'));
    // Opening for writing truncates, so the same name used twice replaces the first file. The
    // folder lives as long as the test object, which is why callers choose names that tell their
    // files apart.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Keeps what would be shown to the user in two lists, in the order it came, and ignores the second
// argument. Tests compare a whole list, so a message shown twice fails as surely as a missing one.
class StoreErrorPresenter final : public core::IErrorPresenter
{
public:
    void showError(QString text, int) override { errors.append(std::move(text)); }
    void showSuccess(QString text, int) override { successes.append(std::move(text)); }
    QStringList errors;
    QStringList successes;
};

// A null root gives null and not a crash, so a dialog or page that never opened ends in a failed
// check at the caller. The search goes down through the children at any depth.
template<class T>
T *findNamed(const QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

} // namespace

// The server, picker, clock and file folder are shared by the tests, while each test builds its
// own page or dialog. init() puts the shared state back and cleanup() takes the window down. The
// server is declared first and so destroyed last, after the members that talk to it.
class SellerStoreSettingsTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    test::AuthHarness m_auth;
    test::TestStream m_stream;
    StoreErrorPresenter m_presenter;
    test::ScriptedImagePicker m_picker;
    test::FakePositionSource m_positions;
    core::NoForwardGeocoder m_forward;
    core::NoReverseGeocoder m_reverse;
    // Time moves only when a test calls advance(). init() does not reset the clock, so tests move
    // it by a difference and do not rest on its absolute value.
    core::ManualKitClock m_clock;
    QTemporaryDir m_files;
    std::unique_ptr<QWidget> m_window;

    // Asked of the locator at each call and not kept: init() sets the harness up again for each
    // test, so a reference held from one test need not be good in the next.
    core::FileUploadService &uploads() { return core::ServiceLocator::instance().get<core::FileUploadService>(); }

    // The struct carries plain pointers to the test object's members. They outlive the dialogs,
    // which end within a test or with the window in cleanup().
    StoreImageUploadServices uploadServices()
    {
        return StoreImageUploadServices{.uploads = &uploads(), .picker = &m_picker, .clock = &m_clock};
    }

    // The page in a window of its own; with `events`, over the fake server's event stream.
    SellerStoreSettingsPage *openPage(bool events = false)
    {
        // Assigning a new window destroys the former one along with its page. The returned page
        // belongs to the window, so the pointer is good until the next openPage() or cleanup().
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new SellerStoreSettingsPage(
            SellerStoreSettingsServices{
                .stores = core::ServiceLocator::instance().get<api::StoresApi>(),
                .events = events ? m_stream.sse.get() : nullptr,
                .uploads = uploadServices(),
                .map = StoreAddressMapServices{.positions = &m_positions,
                                               .forwardGeocoder = &m_forward,
                                               .reverseGeocoder = &m_reverse},
            },
            {}, m_window.get());
        layout->addWidget(page);
        m_window->show();
        return page;
    }

    // False means that five seconds passed without content, which covers the error state too. It
    // is also true at once when content is already there, so after a change it proves a reload
    // only along with another sign, such as the count of requests.
    bool loaded(SellerStoreSettingsPage *page)
    {
        return porlu::test::waitFor([page] { return page->load().state() == core::LoadState::content; }, 5000);
    }

    // Row keys are the page's own names and not always the body's: the row "shippingFee" changes
    // "defaultShippingFee", and "preparationHours" changes "shippingPreparationHours". The rows of
    // dialogChecks_data() therefore give both.
    QPushButton *row(SellerStoreSettingsPage *page, const QString &key)
    {
        return findNamed<QPushButton>(page, u"storeSettingsRow_"_qs + key);
    }

    // Gives null JSON both when nothing was sent and when the body does not parse, so the caller's
    // comparison fails with a readable value.
    Json lastUpdateBody()
    {
        const auto sent = test::requestsTo(m_server, kUpdate);
        return sent.isEmpty() ? Json() : api::tryParseJson(sent.last().body).value_or(Json());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves Qt's standard paths to test locations, so a run does not touch the
        // user's own files. It comes first, before other code can ask for such a path.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        QVERIFY(m_files.isValid());
        // Has to follow listen(), since the server's address is fixed only once it is listening.
        // It is set once and serves the whole run.
        config::AppSettings::setApiBaseUrl(m_server.baseUrl());
    }

    void init()
    {
        // Many expected texts are English literals, so each test starts in English whatever the
        // last one left.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QHash<QString, QString> secrets;
        // The token goes into the secrets before setUp() receives them, so the harness starts with
        // a signed-in seller. The user id is the same 1002 as the store's.
        secrets.insert(u"auth_token"_qs, test::makeJwt(1002, 3600, u"SELLER"_qs));
        QVERIFY(m_auth.setUp(m_server, secrets));
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
        // The helper's record and the presenter's lists both outlive a test. Left over, they would
        // add to the exact lists compared later, such as the single "Name taken".
        core::ErrorDisplayHelper::clearRecentMessages();
        m_presenter.errors.clear();
        m_presenter.successes.clear();
        m_picker = test::ScriptedImagePicker();
        // Replies are cleared before the defaults are registered, or the defaults would go too. A
        // test that needs another answer registers the same method and path again before the
        // request is made. The default update answers with the store unchanged.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", kMyStore, test::wire(myStoreWire()));
        m_server.onJson("POST", kUpdate, test::wire(myStoreWire()));
    }

    void cleanup()
    {
        // Held replies are let go first, so a test that failed midway does not leave the server
        // waiting. The window goes before the stream because the page holds a plain pointer to it,
        // and before the harness, whose services the page uses.
        m_server.releaseHeldReplies();
        m_window.reset();
        m_stream.release();
        core::ErrorDisplayHelper::setPresenter(nullptr);
        m_auth.tearDown(50);
    }

    void updateBodies_data()
    {
        QTest::addColumn<QString>("action");
        // The expected body is a whole dump, so one row checks the changed key, the carried keys
        // and the nulls together.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("the switch") << u"switch"_qs
                                    << QByteArray::fromStdString(carriedBody({{"isActive", false}}).dump());
        QTest::newRow("a changed name") << u"name"_qs
                                        << QByteArray::fromStdString(carriedBody({{"name", "Mumu 2"}}).dump());
        // Only the address differs in the expected body. The test also writes new coordinates into
        // the dialog, and they must not show up in the request.
        QTest::newRow("a map-picked address")
            << u"address"_qs << QByteArray::fromStdString(carriedBody({{"address", "新北市板橋區 1 號"}}).dump());
        // A logo change carries none of the store's other fields, unlike the rows above. The
        // description is the catalogue's text and not the "Store Avatar" the store was loaded
        // with.
        QTest::newRow("a logo") << u"logo"_qs
                                << QByteArray::fromStdString(imageBody("logoUrl", "logoDescription",
                                                                       u"http://cdn/new-logo.png"_qs,
                                                                       l10n::catalogue().storeAvatar())
                                                                 .dump());
    }
    void updateBodies()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, expected);
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        if (action == u"switch") {
            auto *toggle = findNamed<StoreSwitch>(page, u"storeSettingsStatusSwitch"_qs);
            QVERIFY(toggle && toggle->isChecked());
            QTest::mouseClick(toggle, Qt::LeftButton);
            // The switch waits for the server.
            QVERIFY(toggle->isChecked());
        } else if (action == u"name") {
            QTest::mouseClick(row(page, u"name"_qs), Qt::LeftButton);
            auto *dialog = qobject_cast<StoreFieldDialog *>(page->openDialog());
            QVERIFY(dialog);
            dialog->field()->setText(u"Mumu 2"_qs);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        } else if (action == u"address") {
            QTest::mouseClick(row(page, u"address"_qs), Qt::LeftButton);
            auto *dialog = qobject_cast<StoreAddressDialog *>(page->openDialog());
            QVERIFY(dialog && dialog->picker());
            // Shows that the dialog opened with the store's own coordinates, before the test
            // overwrites them.
            QCOMPARE(dialog->longitudeText()->text(), u"121.54"_qs);
            // What the map writes when a place is chosen.
            dialog->addressText()->setText(u"新北市板橋區 1 號"_qs);
            dialog->longitudeText()->setText(u"121.46"_qs);
            dialog->latitudeText()->setText(u"25.01"_qs);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        } else {
            // Calls the page directly with an address, so this row checks the update alone. The
            // upload that yields such an address has its own tests below.
            page->updateStoreLogo(u"http://cdn/new-logo.png"_qs);
        }
        // Two requests are the opening load and the update. The next line then looks for the
        // update by its path, since the bare count does not tell which requests came.
        QVERIFY(m_server.waitForRequests(2));
        QTRY_VERIFY(!test::requestsTo(m_server, kUpdate).isEmpty());
        QCOMPARE(QByteArray::fromStdString(lastUpdateBody().dump()), expected);
        // Then the reload and the success toast.
        QTRY_COMPARE(test::requestsTo(m_server, kMyStore).size(), 2);
        QTRY_VERIFY(!page->isUpdating());
        QCOMPARE(page->load().state(), core::LoadState::content);
    }

    void dialogChecks_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("key");     // the body's changed key when sent
        QTest::addColumn<QString>("refusal"); // the toast when refused
        const auto &l = l10n::catalogue();
        // An empty refusal with sent false means that the dialog stays open and shows no toast.
        // The hours rows are refused in the same silent way.
        QTest::newRow("empty name") << u"name"_qs << QString() << false << QString() << QString();
        // Blanks are not empty: the three spaces are sent as typed, and the check at the end
        // compares them untrimmed.
        QTest::newRow("name of blanks") << u"name"_qs << u"   "_qs << true << u"name"_qs << QString();
        QTest::newRow("empty e-mail") << u"email"_qs << QString() << true << u"email"_qs << QString();
        QTest::newRow("fee -1") << u"shippingFee"_qs << u"-1"_qs << false << QString() << l.enterValidShippingFee();
        QTest::newRow("fee letters") << u"shippingFee"_qs << u"abc"_qs << false << QString()
                                     << l.enterValidShippingFee();
        // Text to number conversion in Qt accepts words for infinity and not-a-number, so a check
        // that only asks whether the text converts would let them through. Infinity is not below
        // zero either, and JSON has no number for these values.
        QTest::newRow("fee inf") << u"shippingFee"_qs << u"inf"_qs << false << QString() << l.enterValidShippingFee();
        QTest::newRow("fee Infinity") << u"shippingFee"_qs << u"Infinity"_qs << false << QString()
                                      << l.enterValidShippingFee();
        QTest::newRow("fee NaN") << u"shippingFee"_qs << u"NaN"_qs << false << QString() << l.enterValidShippingFee();
        QTest::newRow("fee 0") << u"shippingFee"_qs << u"0"_qs << true << u"defaultShippingFee"_qs << QString();
        QTest::newRow("threshold inf") << u"freeShippingThreshold"_qs << u"inf"_qs << false << QString()
                                       << l.enterValidThreshold();
        QTest::newRow("hours 2.5") << u"preparationHours"_qs << u"2.5"_qs << false << QString() << QString();
        QTest::newRow("hours -3") << u"preparationHours"_qs << u"-3"_qs << false << QString() << QString();
        // The blanks around the digit are dropped on the way to a number, so " 0 " is sent as 0,
        // and zero is within the range.
        QTest::newRow("hours 0") << u"preparationHours"_qs << u" 0 "_qs << true << u"shippingPreparationHours"_qs
                                 << QString();
    }
    void dialogChecks()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(QString, key);
        QFETCH(QString, refusal);
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        // The fetched column is also called row and hides the method, hence this->.
        QTest::mouseClick(this->row(page, row), Qt::LeftButton);
        auto *dialog = qobject_cast<StoreFieldDialog *>(page->openDialog());
        QVERIFY(dialog);
        // Setting the text goes round the key by key filter. That is how "inf" gets into the
        // threshold field, which takes no letters from the keyboard, and why the check on
        // confirming is tested apart from the one on typing.
        dialog->field()->setText(typed);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        if (!sent) {
            QVERIFY(dialog->isVisible());
            core::AppToastWidget *toast = core::AppToast::current(dialog);
            QCOMPARE(toast ? toast->message() : QString(), refusal);
            // A request sent by mistake would reach the server a little later, so the test gives
            // it 50 ms before it checks that none came.
            QTest::qWait(50);
            QVERIFY(test::requestsTo(m_server, kUpdate).isEmpty());
            return;
        }
        QTRY_VERIFY(!page->openDialog());
        QTRY_COMPARE(test::requestsTo(m_server, kUpdate).size(), 1);
        const Json body = lastUpdateBody();
        const Json expected = carriedBody(Json::object());
        // The changed key is skipped and the others must equal the carried values, nulls included.
        // Comparing dumps lets a failure print both values.
        for (const auto &[name, value] : expected.items()) {
            if (name == key.toStdString())
                continue;
            QCOMPARE(QString::fromStdString(body.value(name, Json()).dump()), QString::fromStdString(value.dump()));
        }
        // Text rows compare with what was typed. The numeric rows that are sent type zero, so the
        // expected number is fixed at 0.0; a row with another number would need its own expected
        // value.
        const Json changed = body.value(key.toStdString(), Json());
        if (changed.is_string())
            QCOMPARE(QString::fromStdString(changed.get<std::string>()), typed);
        else
            QCOMPARE(changed.get<double>(), 0.0);
    }

    // The free-shipping threshold takes an amount as the product form's money fields do: a letter, a second point
    // or a third decimal is refused as it is typed and says why under the field; the next key it takes clears it.
    void theThresholdTakesOnlyAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refusal"); // empty: none shown
        const auto &l = l10n::catalogue();
        QTest::newRow("a letter") << u"x"_qs << QString() << l.moneyInputLetterRefused();
        // The refusal belongs to the last key. "1", "." and "2" are taken and the second "." is
        // not, so the field keeps "1.2" and shows the reason. In "1.234" the 4 is the third
        // decimal and the field keeps "1.23".
        QTest::newRow("a second point") << u"1.2."_qs << u"1.2"_qs << l.moneyInputSecondPointRefused();
        QTest::newRow("a third decimal") << u"1.234"_qs << u"1.23"_qs << l.sellerProductFormDecimalsInvalid(2);
        QTest::newRow("a sign") << u"-"_qs << QString() << l.moneyInputMinusRefused();
        QTest::newRow("an amount") << u"99.5"_qs << u"99.5"_qs << QString();
    }
    void theThresholdTakesOnlyAnAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        QTest::mouseClick(row(page, u"freeShippingThreshold"_qs), Qt::LeftButton);
        auto *dialog = qobject_cast<StoreFieldDialog *>(page->openDialog());
        QVERIFY(dialog);
        QLineEdit *line = dialog->field()->lineEdit();
        QVERIFY(line);
        // The store's threshold is already in the field, so it is removed first. Real key presses
        // are needed here because the refusal happens as a key is typed.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, typed);
        QCOMPARE(dialog->field()->text(), kept);
        QCOMPARE(dialog->field()->errorText().value_or(QString()), refusal);
        // Rejecting must close the dialog without sending anything, even after valid typing such
        // as "99.5".
        dialog->reject();
        QTRY_VERIFY(!page->openDialog());
        QVERIFY(test::requestsTo(m_server, kUpdate).isEmpty());
    }

    void dialogsOpenWithTheNumbersText()
    {
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        QTest::mouseClick(row(page, u"shippingFee"_qs), Qt::LeftButton);
        auto *fee = qobject_cast<StoreFieldDialog *>(page->openDialog());
        QVERIFY(fee);
        // The wire's 60.0 opens as "60.00", with two decimals, as the row shows it.
        QCOMPARE(fee->field()->text(), u"60.00"_qs);
        fee->reject();
        // The page still has the first dialog until its closing is handled, so the next row is
        // clicked only after openDialog() is null.
        QTRY_VERIFY(!page->openDialog());
        QTest::mouseClick(row(page, u"address"_qs), Qt::LeftButton);
        auto *address = qobject_cast<StoreAddressDialog *>(page->openDialog());
        QVERIFY(address);
        // An address dialog confirmed while empty stays open and puts its message under the field,
        // where the fee dialogs use a toast.
        address->picker()->clear();
        QTest::mouseClick(address->confirmButton(), Qt::LeftButton);
        QVERIFY(address->isVisible());
        QCOMPARE(address->picker()->field()->errorText(), std::optional(u"Please choose a store address"_qs));
        QTest::qWait(50);
        QVERIFY(test::requestsTo(m_server, kUpdate).isEmpty());
    }

    void rowValues_data()
    {
        QTest::addColumn<QByteArray>("fee"); // JSON, "null" for none
        QTest::addColumn<QString>("shown");
        QTest::newRow("no fee") << QByteArray("null") << u"Not Set"_qs;
        QTest::newRow("60") << QByteArray("60") << u"60.00 USDT"_qs;
        QTest::newRow("12.5") << QByteArray("12.5") << u"12.50 USDT"_qs;
    }
    void rowValues()
    {
        QFETCH(QByteArray, fee);
        QFETCH(QString, shown);
        Json store = myStoreWire();
        // "null" is a mark for the test and not a value on the wire: the key is taken out
        // altogether. "60" parses as a whole number and "12.5" as a fraction, yet both must show
        // two decimals.
        if (fee == "null")
            store.erase("defaultShippingFee");
        else
            store["defaultShippingFee"] = api::tryParseJson(fee).value_or(Json());
        m_server.onJson("GET", kMyStore, test::wire(store));
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        auto *value = findNamed<QLabel>(page, u"storeSettingsValue_shippingFee"_qs);
        QVERIFY(value);
        QCOMPARE(value->text(), shown);
    }

    void anEmptyAnswerIsAFailure()
    {
        // The reply has an empty body and no error status of its own, so the failure has to come
        // from the client finding no store in it.
        m_server.onJson("GET", kMyStore, QByteArray());
        SellerStoreSettingsPage *page = openPage();
        QTRY_COMPARE(page->load().state(), core::LoadState::error);
        QCOMPARE(page->error(), std::optional(u"Failed to load store settings"_qs));
        QVERIFY(findNamed<QWidget>(page, u"storeSettingsErrorPanel"_qs));
    }

    void aFailedChangeShowsTheErrorAndRetryRestores()
    {
        // The details must win over the message: the page and the presenter both have to say "Name
        // taken" and not "Bad".
        m_server.onJson("POST", kUpdate, R"({"code":400,"message":"Bad","details":"Name taken"})", 400);
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        QTest::mouseClick(row(page, u"name"_qs), Qt::LeftButton);
        auto *dialog = qobject_cast<StoreFieldDialog *>(page->openDialog());
        QVERIFY(dialog);
        dialog->field()->setText(u"Other"_qs);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // A failed update puts the whole page in its error state, so the rows are gone until the
        // retry brings them back.
        QTRY_COMPARE(page->load().state(), core::LoadState::error);
        QCOMPARE(page->error(), std::optional(u"Name taken"_qs));
        QCOMPARE(m_presenter.errors, QStringList{u"Name taken"_qs});
        auto *retry = findNamed<QPushButton>(page, u"storeSettingsRetryButton"_qs);
        QVERIFY(retry);
        // The update path still answers 400, so the page can recover only by loading the store
        // again. That load brings back the stored name and drops "Other".
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(loaded(page));
        QCOMPARE(findNamed<QLabel>(page, u"storeSettingsValue_name"_qs)->text(), u"木木選物 Mumu Select"_qs);
    }

    void aCollapsedSectionStaysCollapsed()
    {
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        auto *header = findNamed<QPushButton>(page, u"sellerStoreContactInfoCardHeader"_qs);
        QVERIFY(header);
        // The header's accessible name says what a click will do, so it reads "Collapse" while the
        // section is open and "Expand" once it is folded.
        QCOMPARE(header->accessibleName(), u"Collapse Contact Information"_qs);
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_VERIFY(!page->isExpanded(SellerStoreSettingsPage::contactSection));
        // A reload builds the cards anew, so the fold has to be kept by the page. The header and
        // rows are looked up again below because the earlier pointers may belong to the old cards.
        core::startDetached(page->loadStoreData(), u"test reload"_qs);
        QVERIFY(loaded(page));
        QVERIFY(!page->isExpanded(SellerStoreSettingsPage::contactSection));
        QTRY_VERIFY(!findNamed<QWidget>(page, u"sellerStoreContactInfoCardRows"_qs)->isVisible());
        QCOMPARE(findNamed<QPushButton>(page, u"sellerStoreContactInfoCardHeader"_qs)->accessibleName(),
                 u"Expand Contact Information"_qs);
        QVERIFY(findNamed<QWidget>(page, u"sellerStoreBasicInfoCardRows"_qs)->isVisible());
    }

    void theCardsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("rebuild");
        QTest::newRow("a reload") << u"reload"_qs;
        QTest::newRow("a save") << u"switch"_qs;
        QTest::newRow("a folded section") << u"fold"_qs;
    }
    void theCardsKeepTheirPlace()
    {
        QFETCH(QString, rebuild);
        SellerStoreSettingsPage *page = openPage();
        m_window->resize(600, 420);
        QVERIFY(loaded(page));
        // Gives null while the content is missing or hidden, as during a reload, so the waits
        // below do not read a scroll bar that is about to go.
        const auto bar = [page] {
            auto *scroll = findNamed<QScrollArea>(page, u"storeSettingsContent"_qs);
            return scroll && scroll->isVisible() ? scroll->verticalScrollBar() : nullptr;
        };
        // The low window makes the cards overflow. A range above 200 puts the middle at 100 or
        // more, well away from the start, so a bar that jumped back to zero would be noticed.
        QTRY_VERIFY(bar() && bar()->maximum() > 200);
        const int place = bar()->maximum() / 2;
        bar()->setValue(place);
        // The pointer turns null when the old scroll area is destroyed. The wait below uses this
        // to tell that the content was rebuilt, since an untouched area would keep its place
        // without any work.
        const QPointer<QScrollArea> before = findNamed<QScrollArea>(page, u"storeSettingsContent"_qs);
        if (rebuild == u"reload")
            core::startDetached(page->loadStoreData(), u"test reload"_qs);
        else if (rebuild == u"switch")
            QTest::mouseClick(findNamed<StoreSwitch>(page, u"storeSettingsStatusSwitch"_qs), Qt::LeftButton);
        else
            QTest::mouseClick(findNamed<QPushButton>(page, u"sellerStoreShippingSettingsCardHeader"_qs),
                              Qt::LeftButton);
        QTRY_VERIFY(!before && bar() && !page->isUpdating() && loaded(page));
        // Folding the last section may leave less to scroll than the place: the end of what is left.
        QTRY_COMPARE(bar()->value(), qMin(place, bar()->maximum()));
        // Without this, a rebuilt page with nothing left to scroll would pass the line above, as
        // qMin(place, 0) is 0.
        QVERIFY(bar()->value() > 0);
    }

    void aStoreEventReloadsAndToasts()
    {
        // The order is fixed: the stream's reply is registered before the client connects, and the
        // event is pushed only after the server has the stream and the page has loaded. An event
        // sent earlier would find nobody listening.
        m_server.on("GET", test::kStreamPath, test::openStreamReply());
        m_stream.build(m_server, test::streamTiming(2000, 1000, 60000));
        QVERIFY(test::runTask(m_stream.sse->connect(u"7"_qs)).ok());
        QVERIFY(m_server.waitForStream());
        SellerStoreSettingsPage *page = openPage(true);
        QVERIFY(loaded(page));
        QCOMPARE(test::requestsTo(m_server, kMyStore).size(), 1);
        // The event names store 999 while the page shows 1002, and the page still reloads. The
        // count was 1 just before, so the second load comes from the event.
        m_server.pushToAllStreams(http::eventFrame("STORE_STATUS_CHANGED", R"({"storeId":999})"));
        QTRY_COMPARE(test::requestsTo(m_server, kMyStore).size(), 2);
        QVERIFY(loaded(page));
        core::AppToastWidget *toast = core::AppToast::current(page);
        QCOMPARE(toast ? toast->message() : QString(), u"Store status changed"_qs);
    }

    void whileAnUpdateIsHeldTheRowsOpenNothing()
    {
        m_server.on("POST", kUpdate, held(test::wire(myStoreWire())));
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        QTest::mouseClick(findNamed<StoreSwitch>(page, u"storeSettingsStatusSwitch"_qs), Qt::LeftButton);
        // The update has reached the server and gets no answer yet, so the page is surely in the
        // middle of it for the checks that follow.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isUpdating());
        QVERIFY(!row(page, u"name"_qs)->isEnabled());
        QVERIFY(!findNamed<StoreSwitch>(page, u"storeSettingsStatusSwitch"_qs)->isEnabled());
        QTest::mouseClick(row(page, u"name"_qs), Qt::LeftButton);
        QVERIFY(!page->openDialog());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isUpdating());
        QVERIFY(loaded(page));
        QVERIFY(row(page, u"name"_qs)->isEnabled());
        // The click on the disabled row must leave nothing behind that sends later: one update in
        // all, the switch's own.
        QCOMPARE(test::requestsTo(m_server, kUpdate).size(), 1);
    }

    void uploadSizeBounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("refusal"); // empty: uploaded
        // The bounds are inclusive and count 1024 by 1024: 2 x 1024 x 1024 = 2097152 bytes pass
        // for a logo and one more is refused. For a cover the bound is 5 x 1024 x 1024 = 5242880.
        QTest::newRow("logo at its bound") << u"logo"_qs << qint64(2097152) << QString();
        QTest::newRow("logo over its bound")
            << u"logo"_qs << qint64(2097153) << u"File size exceeds the limit (max 2.0 MB)"_qs;
        QTest::newRow("cover at its bound") << u"cover"_qs << qint64(5242880) << QString();
        QTest::newRow("cover over its bound")
            << u"cover"_qs << qint64(5242881) << u"File size exceeds the limit (max 5.0 MB)"_qs;
    }
    void uploadSizeBounds()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, length);
        QFETCH(QString, refusal);
        m_server.onJson("POST", kUpload, uploadAnswer("http://cdn/new.png", "41"));
        m_picker.answer = QStringList{writePng(m_files, kind + QString::number(length) + u".png"_qs, length)};
        QStringList reported;
        std::optional<qint64> reportedId;
        auto *dialog = new StoreImageUploadDialog(
            std::nullopt, kind,
            [&](QString url, std::optional<qint64> id) {
                reported << url;
                reportedId = id;
            },
            uploadServices());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<StoreImageUploadDialog> alive(dialog);
        dialog->show();
        QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageSelectButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(dialog->selectedImage().has_value());
        QCOMPARE(dialog->selectedImage()->length, length);
        QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageConfirmButton"_qs), Qt::LeftButton);
        if (!refusal.isEmpty()) {
            // The size is checked before anything is sent, so the refusal is there as soon as the
            // click returns. The picture stays selected, and the user can still see what was
            // refused.
            QCOMPARE(dialog->errorText(), std::optional(refusal));
            QTest::qWait(50);
            QVERIFY(test::requestsTo(m_server, kUpload).isEmpty());
            QVERIFY(dialog->selectedImage().has_value());
            delete dialog;
            return;
        }
        QTRY_COMPARE(reported, QStringList{u"http://cdn/new.png"_qs});
        QCOMPARE(reportedId, std::optional<qint64>(41));
        QCOMPARE(dialog->shownImageUrl(), std::optional(u"http://cdn/new.png"_qs));
        // Open until a second has passed on the dialog's clock.
        m_clock.advance(999);
        QVERIFY(alive && alive->isVisible());
        m_clock.advance(1);
        // Closing deletes the dialog through the event loop, so the pointer turns null a little
        // later and needs a wait.
        QTRY_VERIFY(!alive);
    }

    void uploadOutcomes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("withId");
        // An id without an address is a failure and reports nothing. The other way round is a
        // success: the address is reported and the id is left empty.
        QTest::newRow("no address") << uploadAnswer(nullptr, "5") << false << false;
        QTest::newRow("no file id") << uploadAnswer("http://cdn/a.png", std::nullopt) << true << false;
    }
    void uploadOutcomes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, reported);
        QFETCH(bool, withId);
        m_server.onJson("POST", kUpload, answer);
        m_picker.answer = QStringList{writePng(m_files, u"outcome.png"_qs, 200)};
        int calls = 0;
        // Starts with a value, so the empty id in the second row can only come from the callback
        // having written it.
        std::optional<qint64> id = 99;
        // This dialog lives on the stack and must not delete itself on closing. The manual clock
        // is not advanced here, so a successful upload does not close it before the checks.
        StoreImageUploadDialog dialog(
            std::nullopt, u"logo"_qs,
            [&](QString, std::optional<qint64> fileId) {
                ++calls;
                id = fileId;
            },
            uploadServices());
        dialog.show();
        // Running the task to its end replaces the button click, so the result can be checked on
        // the next line without polling.
        test::runTask(dialog.pickImage());
        QVERIFY(dialog.selectedImage());
        test::runTask(dialog.uploadImage());
        QCOMPARE(calls, reported ? 1 : 0);
        if (reported) {
            QCOMPARE(id.has_value(), withId);
        } else {
            QCOMPARE(dialog.errorText(), std::optional(u"Upload failed"_qs));
            QCOMPARE(m_presenter.errors, QStringList{u"Upload failed"_qs});
        }
    }

    // The dialog's own failure text is in the reader's language, as the rest of the dialog is.
    void aFailedUploadSpeaksTheReadersLanguage()
    {
        l10n::LocalizationsScope::instance().setLocale(u"th");
        // Restores English even when a check returns early. A data function runs before init() for
        // its test, so one that reads the catalogue sees whatever language was left behind.
        auto restore = qScopeGuard([] { l10n::LocalizationsScope::instance().setLocale(u"en"); });
        m_server.onJson("POST", kUpload, uploadAnswer(nullptr, "5"));
        m_picker.answer = QStringList{writePng(m_files, u"thai.png"_qs, 200)};
        StoreImageUploadDialog dialog(
            std::nullopt, u"logo"_qs, [](QString, std::optional<qint64>) {}, uploadServices());
        dialog.show();
        test::runTask(dialog.pickImage());
        QVERIFY(dialog.selectedImage());
        test::runTask(dialog.uploadImage());
        QCOMPARE(dialog.errorText(), std::optional(u"อัปโหลดไม่สำเร็จ"_qs));
        // The same text has to reach both places, the dialog itself and the presenter.
        QCOMPARE(m_presenter.errors, QStringList{u"อัปโหลดไม่สำเร็จ"_qs});
    }

    void theUploadDialogFitsWhatItShows_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<QString>("locale");
        QTest::newRow("a tall window: no scrolling") << u"logo"_qs << 900 << false << false << u"en"_qs;
        QTest::newRow("a short window: within it") << u"logo"_qs << 420 << false << true << u"en"_qs;
        // A picked picture adds its preview and the upload button: the dialog grows to hold them.
        QTest::newRow("cover picked, tall window") << u"cover"_qs << 950 << true << true << u"en"_qs;
        QTest::newRow("avatar picked, tall window") << u"logo"_qs << 950 << true << false << u"en"_qs;
        QTest::newRow("cover picked, short window") << u"cover"_qs << 500 << true << true << u"en"_qs;
        // The console's smallest window: the picked avatar's Cancel and Upload stay in view.
        QTest::newRow("avatar picked, 1000x700, en") << u"logo"_qs << 700 << true << true << u"en"_qs;
        QTest::newRow("avatar picked, 1000x700, th") << u"logo"_qs << 700 << true << true << u"th"_qs;
    }
    void theUploadDialogFitsWhatItShows()
    {
        QFETCH(QString, image);
        QFETCH(int, windowHeight);
        QFETCH(bool, pick);
        QFETCH(bool, scrolls);
        QFETCH(QString, locale);
        l10n::LocalizationsScope::instance().setLocale(locale);
        auto restore = qScopeGuard([] { l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        SellerStoreSettingsPage *page = openPage();
        // The window gets its height before the dialog opens, since the dialog has to fit the
        // window it opens over. The language is set before the page is built for the same reason.
        m_window->resize(1000, windowHeight);
        QVERIFY(loaded(page));
        QTest::mouseClick(row(page, image), Qt::LeftButton);
        QPointer<QDialog> dialog = page->openDialog();
        QVERIFY(dialog && qobject_cast<StoreImageUploadDialog *>(dialog));
        QTRY_VERIFY(dialog->isVisible());
        auto *scroll = findNamed<QScrollArea>(dialog, u"storeImageUploadScroll"_qs);
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->widget()->height() > 0);
        // Measured after the body has been laid out. A height read earlier would make the
        // comparison after the pick meaningless.
        const int before = dialog->height();
        if (pick) {
            m_picker.answer = QStringList{writePng(m_files, image + u"-fit.png"_qs, 400)};
            QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageSelectButton"_qs), Qt::LeftButton);
            // The upload button exists only once a picture is picked, so its appearance marks the
            // end of the pick.
            QTRY_VERIFY(findNamed<QPushButton>(dialog, u"storeImageConfirmButton"_qs));
            QTRY_VERIFY(scroll->widget()->height() > 0);
            QVERIFY2(dialog->height() >= before, qPrintable(u"%1 -> %2"_qs.arg(before).arg(dialog->height())));
        }
        QVERIFY(dialog->height() <= windowHeight);
        // A scroll range above zero means that the body is taller than its view. The rows expect
        // this in both directions, so a dialog that scrolls with room to spare fails too.
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        // The actions are in view however much the body scrolls.
        for (const QString &name : {u"storeImageCancelButton"_qs, u"storeImageConfirmButton"_qs}) {
            auto *button = findNamed<QPushButton>(dialog, name);
            if (!button) {
                // A button may be missing only when nothing was picked.
                QVERIFY(!pick);
                continue;
            }
            QVERIFY(button->isVisible());
            const QRect shown = QRect(button->mapTo(dialog, QPoint()), button->size());
            QVERIFY2(dialog->rect().contains(shown), qPrintable(name));
            // And inside the window it opened over: a dialog that grew at a pick kept its top where it opened.
            const QRect window(m_window->mapToGlobal(QPoint()), m_window->size());
            const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
            QVERIFY2(window.contains(onScreen), qPrintable(u"%1 at %2,%3 in %4,%5 %6x%7"_qs.arg(name)
                                                               .arg(onScreen.x())
                                                               .arg(onScreen.y())
                                                               .arg(window.x())
                                                               .arg(window.y())
                                                               .arg(window.width())
                                                               .arg(window.height())));
        }
        // Where nothing scrolls, the whole preview has to lie inside the visible part of the body.
        // With scrolling, part of it may be out of view.
        if (!scrolls && pick) {
            auto *preview = findNamed<QWidget>(dialog, u"storeImageSelectedPreview"_qs);
            QVERIFY(preview);
            const QRect shown = QRect(preview->mapTo(scroll->viewport(), QPoint()), preview->size());
            QVERIFY(scroll->viewport()->rect().contains(shown));
        }
        dialog->reject();
        QTRY_VERIFY(!page->openDialog());
    }

    // A picked cover shows whole, in its own proportions, within the preview's square; a logo fills its circle.
    void thePickedPictureShowsWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // The picture is scaled by one factor until its longer side is 300: 900x300 by a third
        // gives 300x100, and 200x400 by three quarters gives 150x300. A logo is 160x160 whatever
        // its proportions.
        QTest::newRow("wide cover") << u"cover"_qs << QSize(900, 300) << QSize(300, 100);
        QTest::newRow("tall cover") << u"cover"_qs << QSize(200, 400) << QSize(150, 300);
        QTest::newRow("logo") << u"logo"_qs << QSize(900, 300) << QSize(160, 160);
    }
    void thePickedPictureShowsWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        // These pictures are written at their real size because the preview's size is worked out
        // from it. The 8x8 picture from writePng() would not tell wide from tall.
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_files.filePath(u"whole-%1x%2.png"_qs.arg(picture.width()).arg(picture.height()));
        QVERIFY(image.save(path, "PNG"));
        m_picker.answer = QStringList{path};
        auto *dialog = new StoreImageUploadDialog(
            std::nullopt, kind, [](QString, std::optional<qint64>) {}, uploadServices());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<StoreImageUploadDialog> alive(dialog);
        dialog->show();
        QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageSelectButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(dialog->selectedImage().has_value());
        QWidget *preview = nullptr;
        // The assignment is inside the wait, so the preview is looked up again at each try until
        // it exists. The extra brackets mark it as meant.
        QTRY_VERIFY((preview = findNamed<QWidget>(dialog, u"storeImageSelectedPreview"_qs)));
        QCOMPARE(preview->size(), shown);
        dialog->reject();
        QTRY_VERIFY(!alive);
    }

    void cancellingDuringTheUploadReportsNothing()
    {
        // The server keeps the answer, so the cancel falls between sending the file and hearing
        // back. The answer itself is a success with an address, which a dialog that went on would
        // report.
        m_server.on("POST", kUpload, held(uploadAnswer("http://cdn/late.png", "7")));
        m_picker.answer = QStringList{writePng(m_files, u"late.png"_qs, 300)};
        int calls = 0;
        auto *dialog = new StoreImageUploadDialog(
            std::nullopt, u"cover"_qs, [&](QString, std::optional<qint64>) { ++calls; }, uploadServices());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<StoreImageUploadDialog> alive(dialog);
        dialog->show();
        QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageSelectButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(dialog->selectedImage().has_value());
        QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageConfirmButton"_qs), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QTest::mouseClick(findNamed<QPushButton>(dialog, u"storeImageCancelButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(!alive);
        // The answer is let go only after the dialog is destroyed. The 100 ms give a late
        // continuation time to run; it must neither call the callback nor show a success message.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(m_server.heldReplies() == 0);
        QTest::qWait(100);
        QCOMPARE(calls, 0);
        QVERIFY(m_presenter.successes.isEmpty());
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        const core::AppThemeData theme = dark ? core::AppTheme::darkTheme() : core::AppTheme::lightTheme();
        // The palette and the app theme are both set for the whole application, and before the
        // page is built. kitIsDark() below confirms that the page took the theme, so a picture is
        // not saved under the wrong name.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const QString suffix = dark ? u"_dark"_qs : u"_light"_qs;
        // Saving an image does not create folders, so the folder is made first.
        QDir().mkpath(test::outputPath(u"renders"_qs));
        // Tells only whether the widget could be drawn and the file written. The pictures are for
        // looking at and are not compared with earlier ones.
        const auto save = [](QWidget *widget, const QString &name) {
            const QImage image = widget->grab().toImage();
            return !image.isNull() && image.save(test::outputPath(u"renders/%1.png"_qs.arg(name)));
        };
        SellerStoreSettingsPage *page = openPage();
        QVERIFY(loaded(page));
        QCOMPARE(core::kitIsDark(page), dark);
        QVERIFY(save(m_window.get(), u"store_settings"_qs + suffix));
        QTest::mouseClick(row(page, u"shippingFee"_qs), Qt::LeftButton);
        QVERIFY(page->openDialog());
        QVERIFY(save(page->openDialog(), u"store_settings_fee_dialog"_qs + suffix));
        page->openDialog()->reject();
        QTRY_VERIFY(!page->openDialog());
        m_picker.answer = QStringList{writePng(m_files, u"render.png"_qs, 400)};
        QTest::mouseClick(row(page, u"logo"_qs), Qt::LeftButton);
        auto *upload = qobject_cast<StoreImageUploadDialog *>(page->openDialog());
        QVERIFY(upload);
        test::runTask(upload->pickImage());
        QVERIFY(upload->selectedImage());
        // Lets the preview be laid out and painted before the dialog is grabbed.
        QTest::qWait(50);
        QVERIFY(save(upload, u"store_image_upload_dialog"_qs + suffix));
        // The theme outlasts the test and init() does not set it, so light is put back for
        // whatever runs next.
        qApp->setPalette(core::AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(core::AppTheme::lightTheme());
    }
};

// The class is declared in this source file and not in a header, so its moc output has to be
// included after it.
QTEST_MAIN(SellerStoreSettingsTest)
#include "tst_seller_store_settings.moc"
