// The demand pool's pages against the fake server: the page frame's message, the buyer's requests (open
// view, route keyword, create checks and body, the detail sheet's select, cancel, failures and
// missing-requirement flow), the public pool (sort, join sheet, in-place join, serialised joins, a search
// overtaking a held one, the signed-out viewer, a failing detail), the seller's page (list request, dialog
// checks, revisions, serialised submissions, an empty requirements answer) and the administrators' desk (899
// and 900 wide, the change bodies, the link dialog, a double press, the separately fetched requirements);
// the main views are rendered into PNG files.
#include "auth_test_support.h"
#include "test_paths.h"

#include "features/admin/demand_pool/admin_demand_pool_page.h"
#include "features/demand/presentation/buyer_demand_detail_sheet.h"
#include "features/demand/presentation/buyer_demand_pool_page.h"
#include "features/demand/presentation/public_demand_pool_page.h"
#include "features/demand/presentation/seller_demand_pool_page.h"
#include "features/features.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/page_registry.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/utils/date_time_formatter.h"
#include "core/widgets/demand_views.h"

#include "porlu/api/api/admin_demand_pool_api.h"
#include "porlu/api/api/demand_pool_api.h"
#include "porlu/api/api/seller_demand_pool_api.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::demand;
using porlu::api::Json;
using porlu::core::demand::DemandScaffold;
using porlu::features::admin::AdminDemandPoolPage;
using porlu::features::admin::AdminDemandPoolServices;

namespace {

// Used for the token and the stored user id. It has to equal the id in the "/auth/me" answer that
// init() writes out by hand.
constexpr qint64 kDemandBuyerId = 7;

// One offer shared by the buyer, seller and administrator tests. Its id 7 is part of the object
// names and paths they use, such as "demandSelectOffer_7" and "/demands/1/offers/7/select", so
// changing it means changing those too.
const QByteArray kOffer7 = R"({"id":7,"candidateProductTitle":"Pocket press","priceAmount":45,"priceCurrency":"USDT",)"
                           R"("totalEstimatedAmount":50,"estimatedDeliveryTime":"3 days","status":"VISIBLE_TO_BUYER"})";

// extra holds further JSON members without a leading comma; the comma is added here if there are
// any. demandJson(1, "\"offers\":[]") gives {"id":1,"title":"Request
// 1","status":"HAS_OFFERS","offers":[]}.
QByteArray demandJson(int id, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"Request " + QByteArray::number(id)
           + "\",\"status\":\"HAS_OFFERS\"" + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

// totalElements is the number of items given, so the answer describes a list that is complete in
// one page. No items give an empty content array and a total of 0.
QByteArray demandPagesPageOf(const QList<QByteArray> &items)
{
    return "{\"content\":[" + items.join(',') + "],\"totalElements\":" + QByteArray::number(items.size()) + "}";
}

// Like demandJson(), but OPEN and with an interestCount of 2. The join test relies on that 2 when
// it expects 3 afterwards.
QByteArray wishJson(int id, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"Wish " + QByteArray::number(id)
           + "\",\"status\":\"OPEN\",\"interestCount\":2" + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

// Clicks the middle of the widget with real mouse events, so a disabled button does not react.
// QVERIFY returns from this helper alone: with a null widget the test is marked as failed, but the
// caller runs on to its next line.
void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Searches all descendants of root by object name. A null root gives null, so a sheet that may
// already be gone can be passed in directly, and absence can be tested by comparing with nullptr.
template<class W = QWidget>
W *demandPagesNamed(const QObject *root, const QString &name)
{
    return root ? root->findChild<W *>(name) : nullptr;
}

// A body that does not parse becomes a default Json, so the mismatch shows up in the comparisons
// that follow.
Json demandPagesBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

// Expected and actual JSON both pass through the same dump() before they are compared, so spacing
// in a test's literal makes no difference, and a failure prints both texts.
QString dumped(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// For literals written in a test: parsed first, then dumped like the recorded body.
QString dumped(const char *json)
{
    return QString::fromStdString(porlu::api::parseJson(QByteArray(json)).dump());
}

// Writes renders/demand_<name>.png under the test output path; the name "buyer_sheet" gives
// demand_buyer_sheet.png. A later call with the same name replaces the picture, as happens when
// several data rows render one view.
void demandPagesSaveRender(QWidget *widget, const QString &name)
{
    // Widgets added to a shown page show from the event loop.
    QCoreApplication::sendPostedEvents();
    // Without this pass through the event loop the grab could miss children that were added just
    // before the call.
    QCoreApplication::processEvents();
    QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
    // The picture is not compared with anything; the check fails only if the image cannot be
    // written.
    QVERIFY(widget->grab().toImage().save(porlu::test::outputPath(u"renders/demand_%1.png"_qs.arg(name))));
}

} // namespace

class DemandPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Owns the top-level widget of the running test. cleanup() empties it before the services are
    // torn down, because the pages hold plain pointers to them.
    std::unique_ptr<QWidget> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    // Narrows the requests to a path by method, since one path can serve several. The list is a
    // snapshot, so a waiting check has to call sent() again on each try, as the QTRY macros do
    // with their expression.
    QList<porlu::test::RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> kept;
        for (const auto &request : porlu::test::requestsTo(m_server, path))
            if (request.method == method)
                kept.append(request);
        return kept;
    }

    // Looks the services up at each call, so a page gets those that the current init() set up. The
    // router is null: these tests stay on one page.
    DemandPageServices services()
    {
        return DemandPageServices{.router = nullptr,
                                  .api = &locator().get<porlu::api::DemandPoolApi>(),
                                  .auth = &locator().get<IAuthService>()};
    }

    // Takes ownership before it waits for the window, so the page is freed by cleanup() even when
    // null is returned. Null means that the window was not exposed in time, which is why callers
    // check the result first.
    template<class P>
    P *show(P *page, QSize size = QSize(900, 900))
    {
        m_page.reset(page);
        page->resize(size);
        page->show();
        return QTest::qWaitForWindowExposed(page) ? page : nullptr;
    }

    BuyerDemandPoolPage *openBuyer(BuyerDemandRouteQuery query = {})
    {
        return show(new BuyerDemandPoolPage(services(), std::move(query)));
    }

    // The role stands for the one given in the route; without a value the page is opened as if the
    // route named none.
    PublicDemandPoolPage *openPublic(std::optional<QString> role = {})
    {
        return show(new PublicDemandPoolPage(services(), std::move(role)));
    }

    SellerDemandPoolPage *openSeller()
    {
        return show(
            new SellerDemandPoolPage(SellerDemandServices{.router = nullptr,
                                                          .api = &locator().get<porlu::api::SellerDemandPoolApi>(),
                                                          .auth = &locator().get<IAuthService>()}));
    }

    // The width is a parameter because the desk changes its layout with it; the height stays at
    // 800.
    AdminDemandPoolPage *openAdmin(int width)
    {
        return show(
            new AdminDemandPoolPage(AdminDemandPoolServices{.router = nullptr,
                                                            .api = &locator().get<porlu::api::AdminDemandPoolApi>(),
                                                            .auth = &locator().get<IAuthService>()}),
            QSize(width, 800));
    }

    // The buyer's page with request 1 open in its detail sheet.
    BuyerDemandPoolPage *openSheet(const QByteArray &detail)
    {
        // Both answers are in place before the page is built, as it asks for its list by itself
        // and for the detail once the card is tapped.
        m_server.onJson("POST", "/demands/my/search", demandPagesPageOf({demandJson(1)}));
        m_server.onJson("GET", "/demands/1", detail);
        BuyerDemandPoolPage *page = openBuyer();
        if (!page)
            return nullptr;
        QWidget *card = nullptr;
        // waitFor() is used because the QTRY macros contain a plain return, which does not compile
        // in a function that returns a value. The predicate stores the card as it finds it, so no
        // second search is needed.
        if (!porlu::test::waitFor([&] { return (card = demandPagesNamed(page, u"demandCard_1"_qs)) != nullptr; }))
            return nullptr;
        tap(card);
        if (!porlu::test::waitFor([page] { return page->detailSheet() != nullptr; }))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // "/auth/me" is answered before the harness is set up, so a profile request made during the
    // set-up finds its reply. The features are registered after that, on the locator the harness
    // has prepared.
    void init()
    {
        m_server.onJson("GET", "/auth/me", "{\"id\":7,\"username\":\"buyer\",\"role\":\"USER\"}");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(kDemandBuyerId));
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(porlu::test::runTask(locator().get<UserPreferences>().setUserId(kDemandBuyerId)).ok());
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        // Forgets the requests made by the set-up, so the counts in the tests start at zero.
        m_server.clearRequests();
    }

    // The order matters. The page goes first, while the services it points to still exist; then
    // held replies are let go with no page left to receive them. The error handler is removed
    // because some tests install one that refers to their own local variables, and the services go
    // last.
    void cleanup()
    {
        m_page.reset();
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        setUncaughtErrorHandler({});
        m_auth.tearDown(100);
    }

    // ---- the page frame ------------------------------------------------------------------------------

    void aMessageGoesWithItsPage()
    {
        // The scaffold sits inside a window of its own so that it can be hidden while the window
        // stays visible, as when another page covers it.
        auto *window = new QWidget;
        m_page.reset(window);
        auto *scaffold = new DemandScaffold(u"Requests"_qs, nullptr, {}, window);
        scaffold->resize(600, 600);
        window->resize(600, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        scaffold->showSnackBar(u"Joined"_qs, u"View"_qs, [] {});
        QVERIFY(scaffold->snackBarShown());
        QCOMPARE(scaffold->snackBarText(), u"Joined"_qs);
        // Covered by the next page: the message that waits for its action does not stay over that page.
        scaffold->hide();
        QVERIFY(!scaffold->snackBarShown());
        // Searched from the window and required to exist: the bar must be hidden even though its
        // window is still shown. A bar that was missing altogether would fail here as well.
        auto *bar = window->findChild<QWidget *>(u"demandSnackBar"_qs);
        QVERIFY(bar && !bar->isVisible());
    }

    // ---- the buyer's page ----------------------------------------------------------------------------

    void theOpenViewSendsNoOwnListRequest()
    {
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(3)}));
        BuyerDemandPoolPage *page = openBuyer(BuyerDemandRouteQuery{.openView = true});
        QVERIFY(page);
        QVERIFY(demandPagesNamed<PublicDemandPoolPage>(page, u"publicDemandPoolPage"_qs));
        QTRY_COMPARE(sent("POST", "/demands/open/search").size(), 1);
        QTRY_VERIFY(demandPagesNamed(page, u"publicDemandCard_3"_qs));
        // Checked after the card has appeared, when the page has had time to send a request of its
        // own.
        QVERIFY(sent("POST", "/demands/my/search").isEmpty());
    }

    // The keyword is trimmed: "  gooseneck kettle " gives the title "gooseneck kettle" and a chip.
    // Three blanks count as no keyword and give an empty title and no chip.
    void theRouteKeywordPrefillsTheTitle_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("title");
        QTest::newRow("padded") << u"  gooseneck kettle "_qs << u"gooseneck kettle"_qs;
        QTest::newRow("blanks only") << u"   "_qs << QString();
    }
    void theRouteKeywordPrefillsTheTitle()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, title);
        m_server.onJson("POST", "/demands/my/search", demandPagesPageOf({}));
        m_server.onJson("POST", "/demands", demandJson(9));
        BuyerDemandPoolPage *page = openBuyer(BuyerDemandRouteQuery{.keyword = keyword});
        QVERIFY(page);
        QCOMPARE(page->titleField()->text(), title);
        QCOMPARE(demandPagesNamed(page, u"demandKeywordChip"_qs) != nullptr, !title.isEmpty());
        // Without a keyword there is nothing to carry along, so that row ends here.
        if (title.isEmpty())
            return;
        // A rewritten title still carries the route's keyword.
        page->titleField()->setText(u"A kettle with a thermometer"_qs);
        tap(demandPagesNamed(page, u"demandSubmitButton"_qs));
        QTRY_COMPARE(sent("POST", "/demands").size(), 1);
        QCOMPARE(demandPagesBodyOf(sent("POST", "/demands").first()).value("sourceSearchKeyword", std::string()),
                 title.toStdString());
        // A successful submission empties the title, but the route's keyword and its chip remain
        // for the next request.
        QTRY_VERIFY(page->titleField()->text().isEmpty());
        QVERIFY(demandPagesNamed(page, u"demandKeywordChip"_qs));
    }

    // "1e3" is refused although it can be read as the number 1000, while "-3" passes this form.
    // The seller's offer dialog does refuse negative prices. The budgetAmount column holds JSON
    // text, so "null" stands for a budget left empty.
    void theCreateChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<QString>("toast"); // empty: the request is sent
        QTest::addColumn<QByteArray>("budgetAmount");
        QTest::newRow("blank title") << u"   "_qs << QString() << u"Please enter a request name."_qs << QByteArray();
        QTest::newRow("letters as budget")
            << u"Lamp"_qs << u"abc"_qs << u"Please enter a valid budget amount."_qs << QByteArray();
        QTest::newRow("exponent as budget")
            << u"Lamp"_qs << u"1e3"_qs << u"Please enter a valid budget amount."_qs << QByteArray();
        QTest::newRow("no budget") << u" Lamp "_qs << QString() << QString() << QByteArray("null");
        QTest::newRow("negative budget") << u"Lamp"_qs << u"-3"_qs << QString() << QByteArray("-3");
        QTest::newRow("decimal budget") << u"Lamp"_qs << u"12.5"_qs << QString() << QByteArray("12.5");
    }
    void theCreateChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, budget);
        QFETCH(QString, toast);
        QFETCH(QByteArray, budgetAmount);
        m_server.onJson("POST", "/demands/my/search", demandPagesPageOf({}));
        m_server.onJson("POST", "/demands", demandJson(9));
        BuyerDemandPoolPage *page = openBuyer();
        QVERIFY(page);
        // Waits for the page's own first load. A second list request later on can then only come
        // from the submission.
        QTRY_COMPARE(sent("POST", "/demands/my/search").size(), 1);
        page->titleField()->setText(title);
        page->budgetField()->setText(budget);
        tap(demandPagesNamed(page, u"demandSubmitButton"_qs));
        // A refused form shows its message and sends nothing.
        if (!toast.isEmpty()) {
            QTRY_COMPARE(page->scaffold()->snackBarText(), toast);
            QVERIFY(sent("POST", "/demands").isEmpty());
            return;
        }
        QTRY_COMPARE(sent("POST", "/demands").size(), 1);
        const Json body = demandPagesBodyOf(sent("POST", "/demands").first());
        // All rows that get this far end up as "Lamp", including the one typed as " Lamp ", so the
        // title is trimmed.
        QCOMPARE(body.value("title", std::string()), std::string("Lamp"));
        // The default "x" tells a missing key from an empty one: without the key the value would
        // be "x" and the comparison would fail.
        QCOMPARE(body.value("description", std::string("x")), std::string());
        // No keyword came with the route, so the title takes its place.
        QCOMPARE(body.value("sourceSearchKeyword", std::string()), std::string("Lamp"));
        QCOMPARE(body.value("sourceType", std::string()), std::string("MANUAL_BUYER_REQUEST"));
        QCOMPARE(body.value("productType", std::string()), std::string("PHYSICAL"));
        QCOMPARE(body.value("quantity", 0), 1);
        // Comparing the dumped text checks the type along with the value: 12.5 sent as a string
        // would be dumped with quotes around it.
        QCOMPARE(QByteArray::fromStdString(body.at("budgetAmount").dump()), budgetAmount);
        QCOMPARE(body.value("budgetCurrency", std::string()), std::string("USDT"));
        QTRY_COMPARE(page->scaffold()->snackBarText(), u"Request submitted."_qs);
        // The first load plus the one after the submission make 2.
        QTRY_COMPARE(sent("POST", "/demands/my/search").size(), 2);
        const Json list = demandPagesBodyOf(sent("POST", "/demands/my/search").last());
        QCOMPARE(list.value("page", 0), 1);
        QCOMPARE(list.value("size", 0), 30);
        // at() requires the keys to be present, so these filters are sent as explicit nulls and
        // are not left out.
        QVERIFY(list.at("keyword").is_null() && list.at("sortBy").is_null());
    }

    // Both buttons end the same way: one request, the sheet gone, the list loaded once more and no
    // message. The rows differ in the button and in the path it must call.
    void selectAndCancelCloseTheSheetAndReload_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("select") << u"demandSelectOffer_7"_qs << QByteArray("/demands/1/offers/7/select");
        QTest::newRow("cancel") << u"demandCancelRequestButton"_qs << QByteArray("/demands/1/cancel-interest");
    }
    void selectAndCancelCloseTheSheetAndReload()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, path);
        m_server.onJson("POST", path, kOffer7);
        BuyerDemandPoolPage *page = openSheet(demandJson(1, "\"offers\":[" + kOffer7 + "]"));
        QVERIFY(page);
        // The page destroys the sheet on success. The QPointer turns null at that moment, which
        // the wait below looks for.
        QPointer<BuyerDemandDetailSheet> sheet = page->detailSheet();
        demandPagesSaveRender(page, u"buyer_sheet"_qs);
        // Counted before the tap, so that exactly one further list request can be expected.
        const int lists = sent("POST", "/demands/my/search").size();
        tap(demandPagesNamed(sheet, button));
        QTRY_COMPARE(sent("POST", path).size(), 1);
        QTRY_VERIFY(!sheet);
        QTRY_COMPARE(sent("POST", "/demands/my/search").size(), lists + 1);
        QVERIFY(page->scaffold()->snackBarText().isEmpty());
    }

    // The context column is the label under which the page must hand the failure to the uncaught
    // error handler, so a failure is both shown to the buyer and reported.
    void aFailingActionIsShownAndTheSheetStays_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("context");
        QTest::newRow("select") << QByteArray("/demands/1/offers/7/select") << u"demandSelectOffer_7"_qs
                                << u"BuyerDemandPoolPage.select"_qs;
        QTest::newRow("cancel") << QByteArray("/demands/1/cancel-interest") << u"demandCancelRequestButton"_qs
                                << u"BuyerDemandPoolPage.cancel"_qs;
    }
    void aFailingActionIsShownAndTheSheetStays()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, button);
        QFETCH(QString, context);
        QStringList reported;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &where) { reported << where; });
        // The code in the body selects the message about the request pool; the status is an
        // ordinary 500.
        m_server.onJson("POST", path, "{\"code\":\"DATABASE_ERROR\"}", 500);
        BuyerDemandPoolPage *page = openSheet(demandJson(1, "\"offers\":[" + kOffer7 + "]"));
        QVERIFY(page);
        QPointer<BuyerDemandDetailSheet> sheet = page->detailSheet();
        tap(demandPagesNamed(sheet, button));
        QTRY_COMPARE(page->scaffold()->snackBarText(),
                     u"The request pool cannot complete this operation right now. Please try again later."_qs);
        // The sheet must still exist and still be inside its overlay, so the buyer can try again.
        QVERIFY(sheet && BottomSheetOverlay::of(sheet));
        QCOMPARE(reported, QStringList{context});
        // Still the first load alone: a failed action does not reload the list.
        QCOMPARE(sent("POST", "/demands/my/search").size(), 1);
    }

    void aRecordedMissingRequirementKeepsTheSheet()
    {
        // The reply is held so that the state of the buttons can be looked at while the request is
        // under way.
        m_server.on("POST", "/demands/1/missing-requirements",
                    porlu::test::CannedReply{.body = "{\"id\":3}", .held = true});
        BuyerDemandPoolPage *page = openSheet(demandJson(1, "\"offers\":[" + kOffer7 + "]"));
        QVERIFY(page);
        QPointer<BuyerDemandDetailSheet> sheet = page->detailSheet();
        // The reloaded request carries the recorded requirement.
        m_server.onJson("GET", "/demands/1",
                        demandJson(1, "\"offers\":[" + kOffer7
                                          + "],\"missingRequirements\":[{\"missingRequirementType\":\"OTHER\","
                                            "\"appliesToAllOffers\":true}]"));
        tap(demandPagesNamed(sheet, u"demandAllOffersMissingButton"_qs));
        QTRY_VERIFY(sheet->missingSheet());
        MissingRequirementSheet *ask = sheet->missingSheet();
        // Nothing is chosen yet, so there is nothing to send.
        QVERIFY(!demandPagesNamed<QPushButton>(ask, u"missingRequirementSubmit"_qs)->isEnabled());
        tap(demandPagesNamed(ask, u"missingOption_DELIVERY_TOO_SLOW"_qs));
        // Choosing an option sets a severity that goes with it: HIGH for a slow delivery. Below,
        // LOW is picked by hand, and choosing the wrong size then replaces it with MEDIUM, so a
        // new option overrides a severity chosen by hand.
        QCOMPARE(ask->severity(), MissingSeverity(MissingSeverity::HIGH));
        // The sheet grew to hold the severity and the note that appeared.
        QTRY_VERIFY(demandPagesNamed(ask, u"missingRequirementNote"_qs)->isVisible());
        // The sheet should be as tall as its content needs at its present width, but no taller
        // than the window. With 700 wanted in a window 600 high, 600 is expected.
        const int wanted = ask->hasHeightForWidth() ? ask->heightForWidth(ask->width()) : ask->sizeHint().height();
        QCOMPARE(ask->height(), std::min(wanted, ask->window()->height()));
        tap(demandPagesNamed(ask, u"missingSeverity_LOW"_qs));
        tap(demandPagesNamed(ask, u"missingOption_WRONG_SIZE"_qs));
        QCOMPARE(ask->severity(), MissingSeverity(MissingSeverity::MEDIUM));
        tap(demandPagesNamed(ask, u"missingOption_OTHER"_qs));
        tap(demandPagesNamed(ask, u"missingRequirementSubmit"_qs));
        QTRY_COMPARE(m_server.heldReplies(), 1);
        // While it is sent the mismatch buttons wait; selecting does not.
        QVERIFY(!demandPagesNamed<QPushButton>(sheet, u"demandAllOffersMissingButton"_qs)->isEnabled());
        QVERIFY(!demandPagesNamed<QPushButton>(sheet, u"demandOfferMismatch_7"_qs)->isEnabled());
        QVERIFY(demandPagesNamed<QPushButton>(sheet, u"demandSelectOffer_7"_qs)->isEnabled());
        const Json body = demandPagesBodyOf(sent("POST", "/demands/1/missing-requirements").first());
        // The button for all offers was used, so no single offer is named and appliesToAllOffers
        // is true. The note was left empty and is sent as null.
        QVERIFY(body.at("offerId").is_null());
        QCOMPARE(body.value("missingRequirementType", std::string()), std::string("OTHER"));
        QVERIFY(body.at("missingRequirementText").is_null());
        QCOMPARE(body.value("severity", std::string()), std::string("MEDIUM"));
        QCOMPARE(body.value("appliesToAllOffers", false), true);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(page->scaffold()->snackBarText(), u"Missing requirement recorded."_qs);
        // Unlike select and cancel, this action leaves the sheet open. It shows the reloaded
        // detail, and its button can be used again.
        QVERIFY(sheet);
        QTRY_VERIFY(demandPagesNamed(sheet, u"missingRequirementsList"_qs));
        QVERIFY(demandPagesNamed<QPushButton>(sheet, u"demandAllOffersMissingButton"_qs)->isEnabled());
    }

    // ---- the public pool -----------------------------------------------------------------------------

    void aFailingPublicDetailIsShownOnThePage()
    {
        QStringList reported;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &where) { reported << where; });
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(3)}));
        // The message in the body is not what the buyer sees: the page must show its own text for
        // an unavailable service.
        m_server.onJson("GET", "/demands/open/3", "{\"message\":\"gone\"}", 404);
        PublicDemandPoolPage *page = openPublic(u"buyer"_qs);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"publicDemandCard_3"_qs));
        tap(demandPagesNamed(page, u"publicDemandCard_3"_qs));
        QTRY_COMPARE(page->scaffold()->snackBarText(), porlu::l10n::catalogue().demandErrorServiceUnavailable());
        // Searched from the window, because an overlay need not be a child of the page.
        QVERIFY(!demandPagesNamed(page->window(), u"publicDemandDetailSheet"_qs));
        QCOMPARE(reported, QStringList{u"PublicDemandPoolPage.openDetail"_qs});
        // The list that was already loaded survives the failed detail.
        QCOMPARE(page->items().size(), 1);
    }

    void aSortChipSendsItsKey()
    {
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(3)}));
        PublicDemandPoolPage *page = openPublic(u"buyer"_qs);
        QVERIFY(page);
        QTRY_COMPARE(sent("POST", "/demands/open/search").size(), 1);
        // A search of blanks alone must go out as a null keyword.
        page->searchField()->setText(u"   "_qs);
        // Tapped twice on purpose: a second tap on the chosen chip sends the same sort again and
        // does not switch it off. With the first load that makes three requests, and the last
        // still says ENDING_SOON.
        for (int i = 0; i < 2; ++i)
            tap(demandPagesNamed(page, u"publicDemandSort_ENDING_SOON"_qs));
        QTRY_COMPARE(sent("POST", "/demands/open/search").size(), 3);
        const Json body = demandPagesBodyOf(sent("POST", "/demands/open/search").last());
        QCOMPARE(body.value("sortBy", std::string()), std::string("ENDING_SOON"));
        QCOMPARE(body.value("page", 0), 1);
        QCOMPARE(body.value("size", 0), 30);
        QVERIFY(body.at("keyword").is_null() && body.at("sortDirection").is_null());
    }

    // Quantities that are no use become 1, as "0" and "x" show. An unreadable budget is dropped
    // without a message and becomes null. The currency goes along only with a budget, and a blank
    // note becomes null while " soon " is trimmed to "soon".
    void theJoinSheetReadsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("quantity 0") << u"0"_qs << QString() << QString()
                                    << QByteArray(R"({"quantity":1,"budgetAmount":null,"budgetCurrency":null,)"
                                                  R"("buyerNote":null,"bountyAmount":null,"bountyCurrency":null})");
        QTest::newRow("letters as budget")
            << u"2"_qs << u"abc"_qs << QString()
            << QByteArray(R"({"quantity":2,"budgetAmount":null,"budgetCurrency":null,)"
                          R"("buyerNote":null,"bountyAmount":null,"bountyCurrency":null})");
        QTest::newRow("decimal budget, blank note")
            << u"3"_qs << u"12.5"_qs << u"   "_qs
            << QByteArray(R"({"quantity":3,"budgetAmount":12.5,"budgetCurrency":"USDT",)"
                          R"("buyerNote":null,"bountyAmount":null,"bountyCurrency":null})");
        QTest::newRow("a note") << u"x"_qs << QString() << u" soon "_qs
                                << QByteArray(R"({"quantity":1,"budgetAmount":null,"budgetCurrency":null,)"
                                              R"("buyerNote":"soon","bountyAmount":null,"bountyCurrency":null})");
    }
    void theJoinSheetReadsWhatWasTyped()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, budget);
        QFETCH(QString, note);
        QFETCH(QByteArray, json);
        // The sheet needs no page and no server here: it is not shown, and request() reads the
        // fields as they stand.
        JoinDemandSheet sheet;
        sheet.quantityField()->setText(quantity);
        sheet.budgetField()->setText(budget);
        sheet.noteField()->setPlainText(note);
        // The whole body is compared, so an additional or a missing key fails too.
        QCOMPARE(dumped(sheet.request().toJson()), dumped(json.constData()));
    }

    void aJoinUpdatesTheCardInPlaceAndJoinsOneAtATime()
    {
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(3), wishJson(4)}));
        // Held, so that a second join can be tried while the first is still under way. Its answer
        // carries no interestCount.
        m_server.on("POST", "/demands/3/join", porlu::test::CannedReply{.body = demandJson(3), .held = true});
        PublicDemandPoolPage *page = openPublic(u"buyer"_qs);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"publicDemandJoin_3"_qs));
        demandPagesSaveRender(page, u"public_buyer"_qs);
        tap(demandPagesNamed(page, u"publicDemandJoin_3"_qs));
        QTRY_VERIFY(page->joinSheet());
        tap(demandPagesNamed(page->joinSheet(), u"joinSubmitButton"_qs));
        QTRY_COMPARE(m_server.heldReplies(), 1);
        QTRY_VERIFY(!demandPagesNamed<QPushButton>(page, u"publicDemandJoin_3"_qs)->isEnabled());
        // A second join waits for the first: no sheet opens.
        QPointer<JoinDemandSheet> first = page->joinSheet();
        // Waits until the first sheet has really been destroyed. Otherwise the check after the
        // next tap could not tell an old sheet from a newly opened one.
        QTRY_VERIFY(!first);
        tap(demandPagesNamed(page, u"publicDemandJoin_4"_qs));
        // Lets pending events run, so a sheet that was wrongly opened would be there to be seen.
        QTest::qWait(0);
        QVERIFY(!page->joinSheet());
        m_server.releaseHeldReplies();
        QTRY_COMPARE(demandPagesNamed<QPushButton>(page, u"publicDemandJoin_3"_qs)->text(), u"View my wish"_qs);
        // The list gave 2 and the join's answer gives no count, so the page has added the buyer
        // itself: 2 + 1 = 3. The single list request below shows that nothing was reloaded to get
        // there.
        QCOMPARE(page->items().first().interestCount, std::optional<qint64>(3));
        QCOMPARE(page->scaffold()->snackBarText(), u"Wish joined. Track progress in My Wishes."_qs);
        QCOMPARE(sent("POST", "/demands/open/search").size(), 1);
        QCOMPARE(sent("POST", "/demands/4/join").size(), 0);
    }

    // A wish whose deadline lies before today takes no one more: its card and its detail say so in place of
    // "I want this too", before any form opens, and nothing is sent. A deadline of today still takes joins, as
    // does a wish with none; a wish the buyer joined still leads to it.
    void anExpiredWishSaysSoBeforeAnyForm_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("joinable");
        QTest::addColumn<bool>("joined");
        QTest::newRow("yesterday") << QByteArray(R"("expiresAt":"2026-02-28T23:00:00Z")") << false << false;
        QTest::newRow("last year") << QByteArray(R"("expiresAt":"2025-03-01T10:00:00Z")") << false << false;
        QTest::newRow("today, earlier") << QByteArray(R"("expiresAt":"2026-03-01T01:00:00Z")") << true << false;
        QTest::newRow("tomorrow") << QByteArray(R"("expiresAt":"2026-03-02T10:00:00Z")") << true << false;
        QTest::newRow("no deadline") << QByteArray() << true << false;
        QTest::newRow("expired, joined") << QByteArray(
            R"("expiresAt":"2026-02-01T10:00:00Z","viewerInterestStatus":"ACTIVE")")
                                         << false << true;
    }
    void anExpiredWishSaysSoBeforeAnyForm()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, joinable);
        QFETCH(bool, joined);
        // A fixed clock and UTC keep the rows independent of the date and the time zone of the
        // machine, since another zone could move a deadline to a neighbouring day.
        DateTimeFormatter::setClock(
            [] { return porlu::api::WireDateTime::fromFields(2026, 3, 1, 10, 0, 0, 0, 0, true); });
        DateTimeFormatter::setTimeZone(QTimeZone::utc());
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(3, extra)}));
        m_server.onJson("GET", "/demands/open/3", wishJson(3, extra));
        PublicDemandPoolPage *page = openPublic(u"buyer"_qs);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"publicDemandCard_3"_qs));
        auto *button = demandPagesNamed<QPushButton>(page, u"publicDemandJoin_3"_qs);
        auto *note = demandPagesNamed<QLabel>(page, u"publicDemandExpired_3"_qs);
        // An expired wish that the buyer has joined is not closed in this sense: it keeps its
        // button, which leads to the buyer's own wish.
        const bool closed = !joinable && !joined;
        QCOMPARE(note != nullptr, closed);
        QCOMPARE(button != nullptr, !closed);
        if (closed) {
            QCOMPARE(note->text(), porlu::l10n::catalogue().wishPoolExpiredNoJoin());
            // Asked to join anyway, the page says why and opens no form.
            page->join(3);
            QTest::qWait(0);
            QVERIFY(!page->joinSheet());
            QCOMPARE(page->scaffold()->snackBarText(), porlu::l10n::catalogue().wishPoolExpiredNoJoin());
        } else {
            QCOMPARE(button->text(), joined ? u"View my wish"_qs : u"I want this too"_qs);
        }
        // The detail says the same.
        tap(demandPagesNamed(page, u"publicDemandCard_3"_qs));
        // This part of the detail is common to all rows, so its presence tells that the detail is
        // up before the differing parts are checked.
        QTRY_VERIFY(demandPagesNamed(page, u"publicSignal_lowest"_qs));
        QCOMPARE(demandPagesNamed(page, u"publicDetailExpired"_qs) != nullptr, closed);
        // Compared with joinable and not with !closed, because the detail offers no join for a
        // wish that is already joined.
        QCOMPARE(demandPagesNamed(page, u"publicDetailJoin"_qs) != nullptr, joinable);
        QCOMPARE(sent("POST", "/demands/3/join").size(), 0);
        // The clock and the zone are static and would otherwise stay in force for the tests that
        // follow.
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    void aSearchOvertakingAHeldOneEndsWithItsResults()
    {
        m_server.on("POST", "/demands/open/search",
                    porlu::test::CannedReply{.body = demandPagesPageOf({wishJson(3)}), .held = true});
        PublicDemandPoolPage *page = openPublic(u"buyer"_qs);
        QVERIFY(page);
        QTRY_COMPARE(m_server.heldReplies(), 1);
        // Applies to requests from now on. The reply already held keeps its content, wish 3, and
        // wish 8 goes to the search below.
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(8)}));
        page->searchField()->setText(u" camera "_qs);
        tap(demandPagesNamed(page, u"publicDemandSearchButton"_qs));
        QTRY_COMPARE(sent("POST", "/demands/open/search").size(), 2);
        QCOMPARE(demandPagesBodyOf(sent("POST", "/demands/open/search").last()).value("keyword", std::string()),
                 std::string("camera"));
        QTRY_VERIFY(demandPagesNamed(page, u"publicDemandCard_8"_qs));
        // The older answer is let go only after the newer one is on screen, which is the order
        // that could overwrite it.
        m_server.releaseHeldReplies();
        QTRY_COMPARE(m_server.heldReplies(), 0);
        // Gives the released answer a chance to be handled before the list is checked once more.
        QCoreApplication::processEvents();
        QCOMPARE(page->items().size(), 1);
        QCOMPARE(page->items().first().id, std::optional<qint64>(8));
        QVERIFY(!demandPagesNamed(page, u"publicDemandCard_3"_qs));
    }

    // The mode depends on the role in the route and on who is signed in. A seller gets an offer
    // button and a rider gets none. A viewer who is signed out gets the join button even when the
    // route asks for the seller's mode.
    void modesFromTheRouteAndTheProfile_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button"); // the card's button, empty for none
        QTest::newRow("seller") << u"seller"_qs << true << u"Wish Pool Proposals"_qs << u"publicDemandOffer_3"_qs;
        QTest::newRow("rider") << u"deliveryer"_qs << true << u"Wish Pool"_qs << QString();
        QTest::newRow("signed out asking for seller")
            << u"seller"_qs << false << u"Wish Pool"_qs << u"publicDemandJoin_3"_qs;
    }
    void modesFromTheRouteAndTheProfile()
    {
        QFETCH(QString, role);
        QFETCH(bool, signedIn);
        QFETCH(QString, title);
        QFETCH(QString, button);
        // Set before the page is built, so that the page finds no valid profile in this row.
        if (!signedIn)
            m_server.onJson("GET", "/auth/me", "{\"message\":\"expired\"}", 401);
        m_server.onJson("POST", "/demands/open/search", demandPagesPageOf({wishJson(3)}));
        PublicDemandPoolPage *page = openPublic(role);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"publicDemandCard_3"_qs));
        // Polled, because the profile's answer may come after the list's and change the mode of a
        // page that already shows its cards.
        QTRY_COMPARE(demandPagesNamed<QLabel>(page, u"publicDemandHeaderTitle"_qs)->text(), title);
        // The expected name is turned into a yes or no for each button. In the rider's row the
        // name is empty, so both buttons must be absent.
        QTRY_COMPARE(demandPagesNamed(page, u"publicDemandOffer_3"_qs) != nullptr, button == u"publicDemandOffer_3");
        QCOMPARE(demandPagesNamed(page, u"publicDemandJoin_3"_qs) != nullptr, button == u"publicDemandJoin_3");
        if (role == u"seller" && signedIn)
            demandPagesSaveRender(page, u"public_seller"_qs);
    }

    // ---- the seller's page ---------------------------------------------------------------------------

    void theSellerListAndItsOfferDialog_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message"); // empty: sent
        QTest::newRow("no candidate name") << QString() << u"12"_qs << u"Please enter a candidate product name."_qs;
        QTest::newRow("zero") << u"Press"_qs << u"0"_qs << u"Please enter an offer price greater than 0."_qs;
        QTest::newRow("negative") << u"Press"_qs << u"-3"_qs << u"Please enter an offer price greater than 0."_qs;
        QTest::newRow("letters") << u"Press"_qs << u"abc"_qs << u"Please enter an offer price greater than 0."_qs;
        QTest::newRow("decimal") << u"Press"_qs << u"12.5"_qs << QString();
    }
    void theSellerListAndItsOfferDialog()
    {
        QFETCH(QString, title);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // The demand deliberately has no title, so the dialog has nothing to fill its first field
        // with.
        m_server.onJson("POST", "/seller/demands/open/search", demandPagesPageOf({"{\"id\":2,\"status\":\"OPEN\"}"}));
        m_server.onJson("POST", "/seller/demands/2/offers", kOffer7);
        SellerDemandPoolPage *page = openSeller();
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"sellerDemandOffer_2"_qs));
        const Json list = demandPagesBodyOf(sent("POST", "/seller/demands/open/search").first());
        QCOMPARE(list.value("page", 0), 1);
        QCOMPARE(list.value("size", 0), 30);
        // No filter has been set, and each of the three must still be sent as a null.
        QVERIFY(list.at("keyword").is_null() && list.at("sortBy").is_null() && list.at("status").is_null());
        tap(demandPagesNamed(page, u"sellerDemandOffer_2"_qs));
        QTRY_VERIFY(page->offerDialog());
        OfferRequestDialog *dialog = page->offerDialog();
        QVERIFY(dialog->field(0)->text().isEmpty()); // a demand without a title
        dialog->field(0)->setText(title);
        dialog->field(1)->setText(price);
        // Field 2 is the delivery time. Blanks there must be sent as null, like the warranty and
        // the note that are left alone.
        dialog->field(2)->setText(u"   "_qs);
        if (!message.isEmpty()) {
            // The check runs inside submit(), so the message can be read directly afterwards
            // without waiting. The dialog stays open for a correction.
            dialog->submit();
            QCOMPARE(dialog->message(), message);
            QVERIFY(dialog->isVisible());
            QVERIFY(sent("POST", "/seller/demands/2/offers").isEmpty());
            return;
        }
        demandPagesSaveRender(dialog, u"offer_dialog"_qs);
        dialog->submit();
        QTRY_COMPARE(sent("POST", "/seller/demands/2/offers").size(), 1);
        const Json body = demandPagesBodyOf(sent("POST", "/seller/demands/2/offers").first());
        // The price goes out as a JSON number; a string would be dumped with quotes.
        QCOMPARE(body.at("priceAmount").dump(), std::string("12.5"));
        QCOMPARE(body.value("priceCurrency", std::string()), std::string("USDT"));
        QCOMPARE(body.value("stockStatus", std::string()), std::string("UNKNOWN"));
        QCOMPARE(body.value("conditionType", std::string()), std::string("UNKNOWN"));
        QVERIFY(body.at("estimatedDeliveryTime").is_null() && body.at("warrantyText").is_null()
                && body.at("sellerNote").is_null());
        QTRY_COMPARE(page->scaffold()->snackBarText(), u"Offer submitted. Waiting for review."_qs);
        // A submitted offer reloads the list: the first load plus this one make 2.
        QTRY_COMPARE(sent("POST", "/seller/demands/open/search").size(), 2);
    }

    void aRevisionIsPrefilledAndSentWhole()
    {
        // The price is 12 without decimals and the states are IN_STOCK and NEW. The checks below
        // look at what the dialog makes of these values.
        const QByteArray revised = R"({"id":11,"candidateProductTitle":"Old press","priceAmount":12,)"
                                   R"("estimatedDeliveryTime":"2 days","warrantyText":"1 year","sellerNote":"Boxed",)"
                                   R"("stockStatus":"IN_STOCK","conditionType":"NEW","status":"SELLER_REVISED"})";
        // The second offer has no id, so its button is named "sellerSheetRevise_" with nothing
        // after the underscore.
        m_server.onJson("POST", "/seller/demands/open/search",
                        demandPagesPageOf({"{\"id\":2,\"title\":\"Press\",\"offers\":[" + revised
                                           + ",{\"status\":\"SUBMITTED\"}]}"}));
        // A 204 without a body must be taken as having no requirements and not as a failure.
        m_server.on("GET", "/seller/demands/2/missing-requirements",
                    porlu::test::CannedReply{.status = 204, .body = {}});
        m_server.on("POST", "/seller/demands/2/offers/11/revision",
                    porlu::test::CannedReply{.body = revised, .held = true});
        SellerDemandPoolPage *page = openSeller();
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"sellerDemandView_2"_qs));
        tap(demandPagesNamed(page, u"sellerDemandView_2"_qs));
        QTRY_VERIFY(page->detailSheet());
        QWidget *sheet = page->detailSheet();
        QVERIFY(!demandPagesNamed(sheet, u"missingRequirementsList"_qs)); // an empty answer
        QCOMPARE(demandPagesNamed<QPushButton>(sheet, u"sellerSheetRevise_11"_qs)->text(), u"Revise again"_qs);
        QCOMPARE(demandPagesNamed<QPushButton>(sheet, u"sellerSheetRevise_"_qs)->text(), u"Revise offer"_qs);
        // A revision is addressed by the offer's id, so an offer without one cannot be revised.
        QVERIFY(!demandPagesNamed<QPushButton>(sheet, u"sellerSheetRevise_"_qs)->isEnabled());
        tap(demandPagesNamed(sheet, u"sellerSheetRevise_11"_qs));
        QTRY_VERIFY(page->offerDialog());
        OfferRequestDialog *dialog = page->offerDialog();
        QCOMPARE(dialog->field(0)->text(), u"Old press"_qs);
        QCOMPARE(dialog->field(1)->text(), u"12.00"_qs); // the price with the currency's decimals
        QCOMPARE(dialog->field(3)->text(), u"1 year"_qs);
        // Sent without touching a field, so the body shows what the dialog carries over from the
        // offer.
        dialog->submit();
        QTRY_COMPARE(m_server.heldReplies(), 1);
        const Json body = demandPagesBodyOf(sent("POST", "/seller/demands/2/offers/11/revision").first());
        // The states of the offer are not carried over: IN_STOCK and NEW both go out as UNKNOWN,
        // while text such as the note is kept.
        QCOMPARE(body.value("stockStatus", std::string()), std::string("UNKNOWN"));
        QCOMPARE(body.value("conditionType", std::string()), std::string("UNKNOWN"));
        QCOMPARE(body.value("sellerNote", std::string()), std::string("Boxed"));
        // Submissions wait for each other.
        QTRY_VERIFY(!demandPagesNamed<QPushButton>(page, u"sellerDemandOffer_2"_qs)->isEnabled());
        QCOMPARE(demandPagesNamed<QPushButton>(page, u"sellerDemandOffer_2"_qs)->text(),
                 u"Submitting, please wait..."_qs);
        // Called directly, because the disabled button would not react. While a submission is
        // under way this must open no second dialog; the first one may still be there or may
        // already have closed.
        page->submitOffer(page->items().first());
        QVERIFY(!page->offerDialog() || page->offerDialog() == dialog);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(page->scaffold()->snackBarText(), u"Offer revised. Waiting for admin review again."_qs);
        QTRY_VERIFY(!page->detailSheet());
        // Once this is empty another offer can be submitted.
        QTRY_VERIFY(!page->submittingId());
    }

    // ---- the administrators' desk --------------------------------------------------------------------

    void theDeskIsWideFrom900_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void theDeskIsWideFrom900()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        m_server.onJson("POST", "/admin/demands/search", demandPagesPageOf({demandJson(2)}));
        m_server.onJson("GET", "/admin/demands/2", demandJson(2, "\"offers\":[" + kOffer7 + "]"));
        m_server.onJson("GET", "/admin/demands/2/missing-requirements", "[]");
        AdminDemandPoolPage *page = openAdmin(width);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"demandCard_2"_qs));
        // The desk asks for 50 requests at a time, where the buyer's and seller's lists ask for
        // 30.
        QCOMPARE(demandPagesBodyOf(sent("POST", "/admin/demands/search").first()).value("size", 0), 50);
        QTRY_COMPARE(page->isWide(), wide);
        // The panel that asks for a choice belongs to the wide layout, which has room for it
        // beside the list.
        QCOMPARE(demandPagesNamed(page, u"adminSelectDemandPanel"_qs) != nullptr, wide);
        if (wide) {
            // The panel's title and text stand together, 8 apart, however tall the panel is.
            QWidget *panel = demandPagesNamed(page, u"adminSelectDemandPanel"_qs);
            QWidget *title = panel->findChild<QWidget *>(u"demandEmptyTitle"_qs);
            QWidget *message = panel->findChild<QWidget *>(u"demandEmptyMessage"_qs);
            QTRY_VERIFY(title && message && message->isVisible());
            // Makes sure the panel has height to spare; in a tight one the two texts would stand
            // together anyway.
            QVERIFY(panel->height() > 300);
            // QRect::bottom() is the last row inside the rectangle, hence the further 1. A title
            // at y 100 with a height of 20 ends at 119; a message at 128 then gives 128 - 119 - 1
            // = 8.
            QCOMPARE(message->y() - title->geometry().bottom() - 1, 8);
            // The title has exactly the height its text needs, so spare room has not gone into
            // stretching it.
            QCOMPARE(title->height(), title->heightForWidth(title->width()));
        }
        tap(demandPagesNamed(page, u"demandCard_2"_qs));
        QTRY_VERIFY(demandPagesNamed(page, u"adminDemandDetail"_qs));
        // In the wide layout the list stays beside the detail. In the narrow one the detail
        // replaces it, and a button leads back.
        QCOMPARE(demandPagesNamed(page, u"demandCard_2"_qs) != nullptr, wide);
        QCOMPARE(demandPagesNamed(page, u"adminDemandBackToList"_qs) != nullptr, !wide);
        if (wide) {
            demandPagesSaveRender(page, u"admin_wide"_qs);
            return;
        }
        tap(demandPagesNamed(page, u"adminDemandBackToList"_qs));
        QTRY_VERIFY(demandPagesNamed(page, u"demandCard_2"_qs));
    }

    // The administrator's card counts the offers its detail lists (every one, hidden and under review too), not
    // only those released to the buyer: "Offers 2" beside three listed before.
    void theDeskCardCountsTheOffersItsDetailLists()
    {
        // Three offers, two of them visible to the buyer and one under review, so the two ways of
        // counting give different numbers.
        const QByteArray offers =
            R"("offerCount":3,"visibleOfferCount":2,"offers":[)" + kOffer7
            + R"(,{"id":8,"candidateProductTitle":"Kettle","priceAmount":30,"status":"VISIBLE_TO_BUYER"})"
            + R"(,{"id":9,"candidateProductTitle":"Filter","priceAmount":5,"status":"PENDING_REVIEW"}])";
        m_server.onJson("POST", "/admin/demands/search", demandPagesPageOf({demandJson(2, offers)}));
        m_server.onJson("GET", "/admin/demands/2", demandJson(2, offers));
        m_server.onJson("GET", "/admin/demands/2/missing-requirements", "[]");
        AdminDemandPoolPage *page = openAdmin(1100);
        QVERIFY(page);
        QWidget *card = nullptr;
        QTRY_VERIFY((card = demandPagesNamed(page, u"demandCard_2"_qs)));
        QStringList chips;
        // The chips share one object name, so the texts of all their labels are collected and the
        // count is looked for among them.
        for (const QWidget *chip : card->findChildren<QWidget *>(u"demandChip"_qs))
            for (const QLabel *label : chip->findChildren<QLabel *>())
                chips << label->text();
        // On failure the texts that were found are printed, joined by bars.
        QVERIFY2(chips.contains(porlu::l10n::catalogue().demandOfferCount(3)), qPrintable(chips.join(u'|')));
        tap(card);
        QTRY_VERIFY(page->selected());
        QCOMPARE(page->selected()->offers.size(), 3);
        // The buyer's own card still counts what the buyer sees.
        const auto listed = porlu::api::DemandDetailResponse::fromJson(porlu::api::parseJson(demandJson(2, offers)));
        QVERIFY(listed);
        QCOMPARE(
            porlu::core::demand::demandCardOfferCount(*listed, porlu::core::demand::DemandCardOffers::visibleToBuyer),
            2);
        QCOMPARE(porlu::core::demand::demandCardOfferCount(*listed, porlu::core::demand::DemandCardOffers::all), 3);
    }

    void theDeskSendsItsChanges()
    {
        m_server.onJson("POST", "/admin/demands/search", demandPagesPageOf({demandJson(2)}));
        // The detail lists one requirement and the separate answer two, so the size checked below
        // tells which of them was used.
        m_server.onJson("GET", "/admin/demands/2",
                        demandJson(2, "\"offers\":[" + kOffer7
                                          + "],\"missingRequirements\":[{\"missingRequirementType\":\"OTHER\"}]"));
        // The separate answer wins over the detail's own list.
        m_server.onJson("GET", "/admin/demands/2/missing-requirements",
                        "[{\"missingRequirementType\":\"WRONG_SIZE\"},{\"missingRequirementType\":\"WRONG_COLOR\"}]");
        // Every status change is held, so each one needs its own release further down.
        m_server.on("POST", "/admin/demands/2/status", porlu::test::CannedReply{.body = demandJson(2), .held = true});
        m_server.onJson("POST", "/admin/demands/2/link-product", demandJson(2));
        m_server.onJson("POST", "/admin/demands/2/offers/7/review", kOffer7);
        AdminDemandPoolPage *page = openAdmin(1100);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"demandCard_2"_qs));
        tap(demandPagesNamed(page, u"demandCard_2"_qs));
        QTRY_VERIFY(page->selected());
        QCOMPARE(page->selected()->missingRequirements.size(), 2);
        QVERIFY(demandPagesNamed(page, u"missingRequirementLine_1"_qs));

        // A double press sends once.
        tap(demandPagesNamed(page, u"adminDemandClose"_qs));
        // The second press comes as a direct call while the first is under way. It carries the
        // reason "again", so if it were the one sent, the closedReason check below would fail.
        page->updateStatus(porlu::api::DemandStatusUpdateRequestStatusEnum::CLOSED_BY_PLATFORM, u"again"_qs);
        QTRY_COMPARE(m_server.heldReplies(), 1);
        QVERIFY(!demandPagesNamed<QPushButton>(page, u"adminDemandReopen"_qs)->isEnabled());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(sent("POST", "/admin/demands/2/status").size(), 1);
        const Json closed = demandPagesBodyOf(sent("POST", "/admin/demands/2/status").first());
        QCOMPARE(closed.value("status", std::string()), std::string("CLOSED_BY_PLATFORM"));
        QCOMPARE(closed.value("closedReason", std::string()), std::string("Closed by admin"));
        QCOMPARE(closed.value("internalNote", std::string()), std::string("Admin updated from Demand Pool page"));
        QVERIFY(closed.at("buyerMessage").is_null());

        // The page loads again after a change, so the button is looked up anew on each try until
        // it is there and enabled.
        QTRY_VERIFY(demandPagesNamed(page, u"adminDemandReopen"_qs)
                    && demandPagesNamed<QPushButton>(page, u"adminDemandReopen"_qs)->isEnabled());
        tap(demandPagesNamed(page, u"adminDemandReopen"_qs));
        QTRY_COMPARE(sent("POST", "/admin/demands/2/status").size(), 2);
        QTRY_COMPARE(m_server.heldReplies(), 1);
        m_server.releaseHeldReplies();
        const Json reopened = demandPagesBodyOf(sent("POST", "/admin/demands/2/status").last());
        QCOMPARE(reopened.value("status", std::string()), std::string("OPEN"));
        // Reopening clears the reason for closing by sending null.
        QVERIFY(reopened.at("closedReason").is_null());
        // Wait for the change to finish: while the page is busy it would not take the next one.
        QTRY_VERIFY(!page->isBusy());

        QTRY_VERIFY(demandPagesNamed(page, u"adminOfferReject_7"_qs));
        tap(demandPagesNamed(page, u"adminOfferReject_7"_qs));
        QTRY_COMPARE(sent("POST", "/admin/demands/2/offers/7/review").size(), 1);
        // Rejecting sets the status alone; the notes, scores and label are sent as nulls.
        QCOMPARE(dumped(demandPagesBodyOf(sent("POST", "/admin/demands/2/offers/7/review").first())),
                 dumped(R"({"status":"REJECTED_BY_ADMIN","adminNote":null,"buyerFacingNote":null,)"
                        R"("riskScore":null,"recommendationScore":null,"recommendationLabel":null})"));
        QTRY_VERIFY(!page->isBusy());
    }

    // The field does not accept letters, so "abc" leaves it empty and confirming sends nothing.
    // Cancelling sends nothing even with a valid id typed in.
    void theLinkDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("sent");
        QTest::newRow("12 linked") << u"12"_qs << true << true;
        QTest::newRow("letters dropped") << u"abc"_qs << true << false;
        QTest::newRow("cancelled") << u"12"_qs << false << false;
    }
    void theLinkDialog()
    {
        QFETCH(QString, text);
        QFETCH(bool, confirm);
        // This flag hides the member function of the same name, so the requests are read through
        // this->sent().
        QFETCH(bool, sent);
        m_server.onJson("POST", "/admin/demands/search", demandPagesPageOf({demandJson(2)}));
        m_server.onJson("GET", "/admin/demands/2", demandJson(2));
        m_server.onJson("GET", "/admin/demands/2/missing-requirements", "[]");
        m_server.onJson("POST", "/admin/demands/2/link-product", demandJson(2));
        AdminDemandPoolPage *page = openAdmin(1100);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"demandCard_2"_qs));
        tap(demandPagesNamed(page, u"demandCard_2"_qs));
        QTRY_VERIFY(demandPagesNamed(page, u"adminDemandLinkProduct"_qs));
        tap(demandPagesNamed(page, u"adminDemandLinkProduct"_qs));
        QTRY_VERIFY(page->linkDialog());
        QDialog *dialog = page->linkDialog();
        demandPagesNamed<QLineEdit>(dialog, u"adminLinkProductField"_qs)->setText(text);
        tap(demandPagesNamed(dialog, confirm ? u"adminLinkConfirm"_qs : u"adminLinkCancel"_qs));
        if (sent) {
            QTRY_COMPARE(this->sent("POST", "/admin/demands/2/link-product").size(), 1);
            // The typed text becomes a number in the body, 12 and not "12".
            QCOMPARE(dumped(demandPagesBodyOf(this->sent("POST", "/admin/demands/2/link-product").first())),
                     dumped(R"({"productId":12,"offerId":null,"buyerMessage":null})"));
            QTRY_VERIFY(!page->isBusy());
            return;
        }
        QTRY_VERIFY(!page->linkDialog());
        // Gives a request that was wrongly started time to show up before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(this->sent("POST", "/admin/demands/2/link-product").isEmpty());
        QVERIFY(page->scaffold()->snackBarText().isEmpty());
    }

    // A refused link keeps the dialog and the typed id and says why under it: a 404 is the product's.
    void aRefusedLinkKeepsTheDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("said");
        QTest::newRow("no such product") << 404 << QByteArray(R"({"code":"NOT_FOUND","message":"No product 99"})")
                                         << porlu::l10n::catalogue().productNotExist();
        QTest::newRow("database down") << 500 << QByteArray(R"({"code":"DATABASE_ERROR","message":"down"})")
                                       << porlu::l10n::catalogue().demandErrorDatabase();
    }
    void aRefusedLinkKeepsTheDialog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, said);
        m_server.onJson("POST", "/admin/demands/search", demandPagesPageOf({demandJson(2)}));
        m_server.onJson("GET", "/admin/demands/2", demandJson(2));
        m_server.onJson("GET", "/admin/demands/2/missing-requirements", "[]");
        m_server.onJson("POST", "/admin/demands/2/link-product", body, status);
        AdminDemandPoolPage *page = openAdmin(1100);
        QVERIFY(page);
        QTRY_VERIFY(demandPagesNamed(page, u"demandCard_2"_qs));
        tap(demandPagesNamed(page, u"demandCard_2"_qs));
        QTRY_VERIFY(demandPagesNamed(page, u"adminDemandLinkProduct"_qs));
        tap(demandPagesNamed(page, u"adminDemandLinkProduct"_qs));
        QTRY_VERIFY(page->linkDialog());
        QDialog *dialog = page->linkDialog();
        demandPagesNamed<QLineEdit>(dialog, u"adminLinkProductField"_qs)->setText(u"99"_qs);
        tap(demandPagesNamed(dialog, u"adminLinkConfirm"_qs));
        QTRY_COMPARE(sent("POST", "/admin/demands/2/link-product").size(), 1);
        // The refusal has been handled once the page is no longer busy; the dialog is examined
        // after that.
        QTRY_VERIFY(!page->isBusy());
        auto *error = demandPagesNamed<QLabel>(dialog, u"adminLinkProductError"_qs);
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), said);
        // The very same dialog must still be there, with the typed id in it and the confirm button
        // enabled, so the id can be corrected and sent again.
        QCOMPARE(page->linkDialog(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(demandPagesNamed<QLineEdit>(dialog, u"adminLinkProductField"_qs)->text(), u"99"_qs);
        QVERIFY(demandPagesNamed(dialog, u"adminLinkConfirm"_qs)->isEnabled());
        // Cancel still closes it.
        tap(demandPagesNamed(dialog, u"adminLinkCancel"_qs));
        QTRY_VERIFY(!page->linkDialog());
    }
};

QTEST_MAIN(DemandPagesTest)
#include "tst_demand_pages.moc"
