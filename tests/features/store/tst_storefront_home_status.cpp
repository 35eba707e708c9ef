// The seller's storefront-home status page and its preview offscreen through the router against the fake
// marketplace server: the status table, the review note, the link, submission and disabling with their
// failures, the hand-over to the preview, the preview's own loading and its ways back, and their renders; the
// store settings' row that leads there with the home's status.
#include "api_barrier.h"
#include "store_test_support.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/logger_config.h"
#include "core/widgets/storefront_html_preview.h"
#include "features/store/presentation/store_settings/seller_store_settings_cards.h"
#include "features/store/presentation/store_settings/seller_store_settings_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/storefront_home/storefront_home_widgets.h"
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include "localizations_scope.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::wire;
using Shown = porlu::core::LoadState;

namespace {

// These paths serve both to register answers and to count requests. The preview's path extends the
// home's, yet the tests count them apart, to tell a preview that asked for its own text from one
// that fell back to the home.
const QByteArray kStorefrontHomeStatusMyHome = "/stores/my-storefront-home";
const QByteArray kStorefrontHomeStatusPreview = "/stores/my-storefront-home/preview";
const QByteArray kSubmit = "/stores/my-storefront-home/submit-review";
const QByteArray kDisable = "/stores/my-storefront-home/disable";
// Added to free HTML where a test wants to see that a product list survives the hand-over and is
// drawn as a block.
const QString kStorefrontHomeStatusBlock = u"<porlu-product-list limit=\"2\"></porlu-product-list>"_qs;

// A null status or an empty text leaves its key out altogether, so homeWire(nullptr) is an answer
// with nothing but the seller. A text of blanks is not empty and is sent, which the cases about
// blank drafts rely on.
QByteArray homeWire(const char *status, std::string draft = {}, std::string published = {}, std::string note = {})
{
    porlu::api::Json json = {{"sellerId", 1002}};
    if (status)
        json["status"] = status;
    if (!draft.empty())
        json["draftHtml"] = draft;
    if (!published.empty())
        json["publishedHtml"] = published;
    if (!note.empty())
        json["reviewNote"] = note;
    return wire(json);
}

// Gives "(none)" for a null root or a missing label, so a failed comparison prints what was found
// instead of crashing the test.
QString panelMessage(QWidget *root)
{
    auto *label = root ? root->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs) : nullptr;
    return label ? label->text() : u"(none)"_qs;
}

// Reads the title under the same terms as panelMessage().
QString panelTitle(QWidget *root)
{
    auto *label = root ? root->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs) : nullptr;
    return label ? label->text() : u"(none)"_qs;
}

} // namespace

// Unlike the server, the harness is set up late, by openStatus(), openPreview() or the test
// itself, so a test can register its answers before the first page loads. The text and seller
// handed to the preview are static members of the preview page and outlive every page object, so
// they are cleared before and after each test.
class StorefrontHomeStatusTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;

    // The page sought may be the top page itself or sit inside it as a child. The result is null
    // before the harness has a view and while another kind of page is on top, so callers poll it
    // or check it.
    template<class Page>
    Page *shown() const
    {
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        auto *page = qobject_cast<Page *>(top);
        return page ? page : (top ? top->findChild<Page *>() : nullptr);
    }

    // Reads the top entry of the router's stack, so it tells where the router stands, which can be
    // ahead of the page being ready. Tests therefore wait for the page separately.
    QString currentPath()
    {
        const auto &stack = m_pages.router().stack();
        return stack.isEmpty() ? QString() : stack.last().data.path;
    }

    // Signs seller 1002 in if no view exists yet; with a view already there, the size is ignored
    // and the present user stays. Returns the page once it has finished loading and is visible,
    // whether with content, empty or failed, or null if that takes too long. Register the answer
    // for the home before calling it.
    SellerStorefrontHomePage *openStatus(QSize size = QSize(900, 800))
    {
        if (!m_pages.view && !m_pages.setUp(m_server, 1002, size))
            return nullptr;
        m_pages.open(u"/seller/storefront-home"_qs);
        SellerStorefrontHomePage *page = nullptr;
        // The page is looked up again at each poll because it comes into being some time after the
        // navigation. The lambda writes to the outer variable, so the page that met the condition
        // is the one returned.
        const bool ready = porlu::test::waitFor([&] {
            page = shown<SellerStorefrontHomePage>();
            return page && !page->isLoading() && page->isVisible();
        });
        return ready ? page : nullptr;
    }

    // Works like openStatus() for the preview page. A text to be handed over must be set before
    // this call, as the preview decides on opening whether it has to ask the server.
    SellerStorefrontHomePreviewPage *openPreview(QSize size = QSize(900, 800))
    {
        if (!m_pages.view && !m_pages.setUp(m_server, 1002, size))
            return nullptr;
        m_pages.open(u"/seller/storefront-home/preview"_qs);
        SellerStorefrontHomePreviewPage *page = nullptr;
        const bool ready = porlu::test::waitFor([&] {
            page = shown<SellerStorefrontHomePreviewPage>();
            return page && !page->isLoading() && page->isVisible();
        });
        return ready ? page : nullptr;
    }

private Q_SLOTS:
    // Runs once for the class. The shop's web address is fixed here because the public link is
    // built from it; it ends in a slash, and the link expected by the tests has just one slash
    // before its hash.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::config::AppSettings::setWebSiteUrl(u"https://shop.example/"_qs);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The default home is a draft with text, a status that allows submission, so tests about the
    // submit button need no answer of their own. The product search answers an empty page for the
    // previews.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1002,"username":"seller","role":"SELLER"})");
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("DRAFT", "<h1>Draft</h1>"));
        SellerStorefrontHomePreviewPage::clearPending();
    }

    // Held answers are let go before anything is taken down. The router is then brought back to
    // the home route, which drops the pages under test while their services still exist, and the
    // harness follows.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
        // Cleared after the pages are gone, so that a page on its way out cannot leave a text
        // behind for the next test.
        SellerStorefrontHomePreviewPage::clearPending();
    }

    // ---- the way in from the store settings ----

    void theStoreSettingsLeadToTheHomeWithItsStatus_data()
    {
        // Fields are the HTTP status and body of the home's answer and the text expected in the
        // settings row. An answer without a status reads as an empty home, and a failed read has a
        // text of its own.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("statusText");
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("a draft") << 200 << homeWire("DRAFT", "<h1>Draft</h1>") << l.storefrontHomeStatusDraft();
        QTest::newRow("published") << 200 << homeWire("PUBLISHED", {}, "<h1>Live</h1>")
                                   << l.storefrontHomeStatusPublished();
        QTest::newRow("no home yet") << 200 << homeWire(nullptr) << l.storefrontHomeStatusEmpty();
        QTest::newRow("a failed read") << 500 << QByteArray(R"({"message":"boom"})")
                                       << l.storefrontHomeStatusLoadFailed();
    }

    // The settings page loads the store and the home's status separately. In the failing row the
    // store's part still reaches its content, and just the one value tells of the failure. The
    // second half opens the row, comes back and expects a fresh status in the same label.
    void theStoreSettingsLeadToTheHomeWithItsStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, statusText);
        m_server.onJson("GET", "/stores/my-store", wire({{"id", 1002}, {"name", "Mumu"}, {"isActive", true}}));
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, body, status);
        QVERIFY(m_pages.setUp(m_server, 1002));
        m_pages.open(u"/seller/store-settings"_qs);
        SellerStoreSettingsPage *settings = nullptr;
        QTRY_VERIFY((settings = shown<SellerStoreSettingsPage>()) && settings->load().state() == Shown::content);
        // Waits for the end of loading and not for content, since one row ends in a failure.
        QTRY_VERIFY(settings->homeLoad().state() != Shown::loading);
        auto *value = settings->findChild<QLabel *>(u"storeSettingsValue_storefrontHome"_qs);
        QVERIFY(value);
        QCOMPARE(value->text(), statusText);
        // Counted before the click. Two more reads are due afterwards: one by the status page when
        // it opens and one by the settings when they come into view again.
        const qsizetype reads = requestsTo(m_server, kStorefrontHomeStatusMyHome).size();
        // The row opens the home's own page; coming back reads the status again.
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("REVIEWING", "<h1>Draft</h1>"));
        auto *row = settings->findChild<QPushButton *>(u"storeSettingsRow_storefrontHome"_qs);
        QVERIFY(row);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home"_qs);
        QTRY_VERIFY(shown<SellerStorefrontHomePage>());
        QVERIFY(m_pages.router().pop());
        QTRY_COMPARE(currentPath(), u"/seller/store-settings"_qs);
        QTRY_VERIFY(requestsTo(m_server, kStorefrontHomeStatusMyHome).size() >= reads + 2);
        QTRY_COMPARE(value->text(), SellerStorefrontHomeEditPage::statusLabel(
                                        SellerStorefrontHomePage::Status::REVIEWING, porlu::l10n::catalogue()));
    }

    // ---- the status page ----

    void theStatusDecidesChipDescriptionAndActions_data()
    {
        // The fields describe the page for one answer: chip, description, whether submitting is
        // possible, whether the disable button exists, the label of the copy button and whether
        // there is a link.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<bool>("disableShown");
        QTest::addColumn<QString>("copyLabel");
        QTest::addColumn<bool>("hasLink");
        const auto &l = porlu::l10n::catalogue();
        const QString expected = l.storefrontHomeCopyExpectedUrl();
        // An answer without a body has no seller either, so this is the one row without a link.
        QTest::newRow("no home") << QByteArray() << l.storefrontHomeStatusEmpty()
                                 << l.storefrontHomeStatusEmptyDescription() << false << false << expected << false;
        // The same look as no home at all, but the seller is known here, so the link can already
        // be shown and copied.
        QTest::newRow("no status") << homeWire(nullptr) << l.storefrontHomeStatusEmpty()
                                   << l.storefrontHomeStatusEmptyDescription() << false << false << expected << true;
        QTest::newRow("EMPTY") << homeWire("EMPTY") << l.storefrontHomeStatusEmpty()
                               << l.storefrontHomeStatusEmptyDescription() << false << false << expected << true;
        QTest::newRow("DRAFT") << homeWire("DRAFT", "<h1>D</h1>") << l.storefrontHomeStatusDraft()
                               << l.storefrontHomeStatusDraftDescription() << true << false << expected << true;
        QTest::newRow("REVIEWING") << homeWire("REVIEWING", "<h1>D</h1>") << l.reportStatusReviewing()
                                   << l.storefrontHomeStatusReviewingDescription() << false << false << expected
                                   << true;
        // Among these rows a published home alone can be disabled, and its copy button speaks of
        // the public address instead of the expected one.
        QTest::newRow("PUBLISHED") << homeWire("PUBLISHED", {}, "<h1>P</h1>") << l.storefrontHomeStatusPublished()
                                   << l.storefrontHomeStatusPublishedDescription() << true << true
                                   << l.storefrontHomeCopyPublicUrl() << true;
        QTest::newRow("DISABLED") << homeWire("DISABLED") << l.storefrontHomeStatusDisabled()
                                  << l.storefrontHomeStatusDisabledDescription() << true << false << expected << true;
        // This value is known to the API's vocabulary as its catch-all, so the page says unknown
        // and still lets the seller submit. The next row's word is not known at all and is treated
        // as an empty home that cannot be submitted.
        QTest::newRow("catch-all") << homeWire("unknown_default_open_api") << l.unknown()
                                   << l.storefrontHomeStatusUnknownDescription() << true << false << expected << true;
        QTest::newRow("outside the vocabulary")
            << homeWire("ARCHIVED") << l.storefrontHomeStatusEmpty() << l.storefrontHomeStatusEmptyDescription()
            << false << false << expected << true;
    }
    void theStatusDecidesChipDescriptionAndActions()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, chip);
        QFETCH(QString, description);
        QFETCH(bool, canSubmit);
        QFETCH(bool, disableShown);
        QFETCH(QString, copyLabel);
        QFETCH(bool, hasLink);
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, body);
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        // An answer without a body counts as an empty load, yet the page still draws its chip,
        // description and buttons.
        QCOMPARE(page->load().state(), body.isEmpty() ? Shown::empty : Shown::content);
        QVERIFY(page->statusChip());
        QCOMPARE(page->statusChip()->text(), chip);
        QCOMPARE(page->descriptionLabel()->text(), description);
        QCOMPARE(page->submitButton()->isEnabled(), canSubmit);
        // The disable button does not exist outside its status; disableButton() gives null then,
        // not a disabled button. The label with the public address behaves the same way below.
        QCOMPARE(page->disableButton() != nullptr, disableShown);
        QCOMPARE(page->copyButton()->text(), copyLabel);
        QCOMPARE(page->copyButton()->isEnabled(), hasLink);
        QCOMPARE(page->publicUrlLabel() != nullptr, hasLink);
        // The link is the shop's address, a route behind the hash and the seller's number from the
        // home's answer.
        if (hasLink)
            QCOMPARE(page->publicUrlLabel()->text(), u"https://shop.example/#/storefront/home/1002"_qs);
        QVERIFY(!page->reviewNoteLabel());
        QVERIFY(page->editTile()->isEnabled() && page->browseTile()->isEnabled());
    }

    // Waiting for a new review, the home shows no note of the review before.
    void anEarlierReviewsNoteHidesWhileInReview()
    {
        // The server does send a note here, and the page has to hold it back.
        m_server.onJson("GET", kStorefrontHomeStatusMyHome,
                        homeWire("REVIEWING", "<h1>D</h1>", "<h1>P</h1>", "Approved"));
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page && page->statusChip());
        QVERIFY(!page->reviewNoteLabel());
        // Looks through the labels of the whole page, so the note cannot turn up in another place
        // than its own label.
        for (const QLabel *label : page->findChildren<QLabel *>())
            QVERIFY(!label->text().contains(u"Approved"_qs));
    }

    // Each of these four statuses shows the note, even an empty home; REVIEWING is covered by the
    // test before.
    void aReviewNoteShowsOutOfReview_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("draft") << QByteArray("DRAFT");
        QTest::newRow("published") << QByteArray("PUBLISHED");
        QTest::newRow("disabled") << QByteArray("DISABLED");
        QTest::newRow("empty") << QByteArray("EMPTY");
    }
    void aReviewNoteShowsOutOfReview()
    {
        QFETCH(QByteArray, status);
        // The markup in the note is there on purpose: the comparison below expects the tags to be
        // read as characters within the catalogue's sentence.
        const std::string note = "Remove the <b>phone number</b> from the banner";
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire(status.constData(), "<h1>D</h1>", {}, note));
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page && page->reviewNoteLabel());
        QCOMPARE(page->reviewNoteLabel()->text(),
                 porlu::l10n::catalogue().storefrontHomeReviewNote(QString::fromStdString(note)));
        // The note is the administrators' text, never markup.
        QCOMPARE(page->reviewNoteLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(page->descriptionLabel()->textFormat(), Qt::PlainText);
    }

    // The answer is held back so that the state in between can be looked at, then let go. The
    // server would still call the home a draft if asked again, so the reviewing chip afterwards
    // must come from the answer to the submission itself.
    void aSubmissionShowsTheReturnedStatus()
    {
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        m_server.on("POST", kSubmit, porlu::test::heldJson(homeWire("REVIEWING", "<h1>Draft</h1>")));
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        // While it runs nothing else may start.
        QVERIFY(page->isSubmitting());
        QVERIFY(!page->submitButton()->isEnabled());
        QVERIFY(!page->reloadAction()->isEnabled());
        QVERIFY(!page->editTile()->isEnabled() && !page->browseTile()->isEnabled());
        // The spinner sits inside the button, so the wait is shown where the click was made.
        QVERIFY(page->submitButton()->findChild<ProgressSpinner *>());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isSubmitting());
        QCOMPARE(page->statusChip()->text(), porlu::l10n::catalogue().reportStatusReviewing());
        QVERIFY(!page->submitButton()->isEnabled());
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomeSubmittedForReview());
        const QList<porlu::test::RecordedRequest> sent = requestsTo(m_server, kSubmit);
        QCOMPARE(sent.size(), qsizetype(1));
        QCOMPARE(sent.first().method, QByteArray("POST"));
        // The submission sends no text along: what is reviewed is the draft the server already
        // has.
        QVERIFY(sent.first().body.isEmpty());
    }

    // An answer without a body leaves the page with no home: home() is null, the chip falls back
    // to empty, and with the seller gone the link cannot be copied either.
    void anEmptySubmissionAnswerShowsEmpty()
    {
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        m_server.onJson("POST", kSubmit, QByteArray());
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->isSubmitting() && !page->home());
        QCOMPARE(page->statusChip()->text(), porlu::l10n::catalogue().storefrontHomeStatusEmpty());
        QVERIFY(!page->submitButton()->isEnabled());
        QVERIFY(!page->copyButton()->isEnabled());
    }

    // The click sends the request with no question in between, which is why the held reply can be
    // awaited directly after it. The disable button is gone from the moment the request runs, so a
    // second click has nothing to hit.
    void disablingTakesThePublishedHomeOfflineAtOnce()
    {
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("PUBLISHED", {}, "<h1>P</h1>"));
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page && page->disableButton());
        m_server.on("POST", kDisable, porlu::test::heldJson(homeWire("DISABLED", {}, "<h1>P</h1>")));
        QTest::mouseClick(page->disableButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isDisabling());
        QVERIFY(!page->disableButton() && !page->submitButton()->isEnabled());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isDisabling());
        QCOMPARE(page->statusChip()->text(), porlu::l10n::catalogue().storefrontHomeStatusDisabled());
        // The answer still carries a published text, but its status is what counts: there is
        // nothing left to disable, and the home can be submitted again.
        QVERIFY(!page->disableButton());
        QVERIFY(page->submitButton()->isEnabled());
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomePublishedDisabled());
        QCOMPARE(requestsTo(m_server, kDisable).size(), qsizetype(1));
    }

    // In words after the page's own prefix: the server's, else a plea to try later; never the failure's text.
    void failuresToastTheirTextAndKeepTheHome_data()
    {
        // Two actions times two answers make four rows. With a message in the body the toast uses
        // it; with just a code it asks the seller to try later.
        QTest::addColumn<bool>("disable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        const QString later = porlu::l10n::catalogue().pleaseTryAgainLater();
        for (const bool disable : {false, true}) {
            const char *action = disable ? "disabling" : "submission";
            QTest::addRow("%s, the server's words", action)
                << disable << 409 << QByteArray(R"({"code":"CONFLICT","message":"The storefront home is locked"})")
                << u"The storefront home is locked"_qs;
            QTest::addRow("%s, no words", action) << disable << 500 << QByteArray(R"({"code":"INTERNAL"})") << later;
        }
    }
    // Starts from a published home because both buttons can be used in that status. Afterwards the
    // chip and the disable button must be as before, so a failure may not clear the home already
    // loaded.
    void failuresToastTheirTextAndKeepTheHome()
    {
        QFETCH(bool, disable);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("PUBLISHED", {}, "<h1>P</h1>"));
        m_server.onJson("POST", disable ? kDisable : kSubmit, body, status);
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        QTest::mouseClick(disable ? page->disableButton() : page->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(m_pages.toast());
        const QString message = m_pages.toast()->message();
        const auto &l = porlu::l10n::catalogue();
        // The two actions have different sentences around the same words, so the toast also tells
        // which of them failed.
        QCOMPARE(message, disable ? l.storefrontHomeDisableFailed(words) : l.storefrontHomeSubmitReviewFailed(words));
        QTRY_VERIFY(!page->isSubmitting() && !page->isDisabling());
        QCOMPARE(page->statusChip()->text(), l.storefrontHomeStatusPublished());
        QVERIFY(page->disableButton());
    }

    // Fields are the home's answer and the text the preview should receive; an empty text stands
    // for no hand-over.
    void browseHandsOverDraftElsePublished_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("handed");
        // The draft goes first even when a published text exists, and its product list is handed
        // over unchanged.
        QTest::newRow("draft first") << homeWire(
            "PUBLISHED", "<h1>Draft</h1>" + kStorefrontHomeStatusBlock.toStdString(), "<h1>P</h1>")
                                     << u"<h1>Draft</h1>"_qs + kStorefrontHomeStatusBlock;
        // Blanks and a line break count as no draft, so the published text is taken.
        QTest::newRow("blank draft") << homeWire("PUBLISHED", " \n ", "<h1>Published</h1>") << u"<h1>Published</h1>"_qs;
        QTest::newRow("nothing") << homeWire("EMPTY", " ", " ") << QString();
    }
    // Follows the text from the status page's browse tile into the preview. With a text in hand
    // the preview must not ask the server; without one it asks once and shows what it gets.
    void browseHandsOverDraftElsePublished()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, handed);
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, body);
        // What the preview loads on its own when nothing was handed over.
        m_server.onJson("GET", kStorefrontHomeStatusPreview, homeWire("DRAFT", "<h1>From the server</h1>"));
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        // Drops the requests made while the status page loaded, so what is counted below was sent
        // after the click.
        m_server.clearRequests();
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(page->browseTile(), Qt::LeftButton);
        SellerStorefrontHomePreviewPage *preview = nullptr;
        QTRY_VERIFY((preview = shown<SellerStorefrontHomePreviewPage>()) && !preview->isLoading());
        QCOMPARE(currentPath(), u"/seller/storefront-home/preview"_qs);
        // The seller is known in each row, even where no text was handed over, as each answer
        // names 1002.
        QCOMPARE(preview->sellerId(), std::optional<qint64>(1002));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        if (handed.isEmpty()) {
            QCOMPARE(requestsTo(m_server, kStorefrontHomeStatusPreview).size(), qsizetype(1));
            QCOMPARE(preview->html(), std::optional<QString>(u"<h1>From the server</h1>"_qs));
        } else {
            QVERIFY(requestsTo(m_server, kStorefrontHomeStatusPreview).isEmpty());
            QCOMPARE(preview->html(), std::optional<QString>(handed));
            QVERIFY(preview->renderer());
            // The renderer must have the same text as the page, since the page could hold the
            // right one and draw another.
            QCOMPARE(preview->renderer()->html(), handed);
        }
    }

    void theLinkGoesOnTheClipboard()
    {
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        // The clipboard outlives a single test, so it is emptied first; otherwise a link copied
        // earlier could pass for this one.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"https://shop.example/#/storefront/home/1002"_qs);
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomePublicUrlCopied());
    }

    void withoutASellerTheCopyWarns()
    {
        // A draft without a seller's number: the page has content but cannot build a link.
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, R"({"status":"DRAFT","draftHtml":"<p>x</p>"})");
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        QVERIFY(!page->copyButton()->isEnabled());
        QVERIFY(!page->publicUrl());
        // The button is disabled and a click would do nothing, so the method is called directly.
        // It has to answer with a warning instead of copying an unfinished link.
        page->copyPublicUrl();
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomeSellerIdMissing());
    }

    // A quick reload after a submission must not let the older answer win.
    void onlyTheNewestLoadApplies()
    {
        // Two reloads overlap: the first is answered late with a draft, the second at once with a
        // home in review. The page must take the second and ignore the first when it finally
        // comes.
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        m_server.on("GET", kStorefrontHomeStatusMyHome, porlu::test::heldJson(homeWire("DRAFT", "<h1>old</h1>")));
        QTest::mouseClick(page->reloadAction(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("REVIEWING", "<h1>new</h1>"));
        // The click counts although the first reload is still out, so the reload button must stay
        // usable during a load.
        QTest::mouseClick(page->reloadAction(), Qt::LeftButton);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->statusChip()->text(), porlu::l10n::catalogue().reportStatusReviewing());
        // Created after the newer answer has been applied, so the one delivery it counts is the
        // old answer. Waiting for it matters: without proof that the old answer arrived, an
        // unchanged chip would say nothing.
        porlu::test::DeliveredReplies delivered(kStorefrontHomeStatusMyHome);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(page->statusChip()->text(), porlu::l10n::catalogue().reportStatusReviewing());
        QVERIFY(page->load().history().contains(Shown::content));
    }

    // A failed load replaces the whole content, chip included, with a panel, and raises no toast.
    // This differs from a failed submission, which keeps the content and does raise one.
    void aFailedReloadShowsTheErrorPanelAndRetries()
    {
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page && page->statusChip());
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, R"({"code":"INTERNAL","message":"down"})", 500);
        QTest::mouseClick(page->reloadAction(), Qt::LeftButton);
        QTRY_VERIFY(page->errorText());
        QCOMPARE(page->load().state(), Shown::error);
        QVERIFY(!page->statusChip());
        QCOMPARE(panelTitle(page->currentView()), porlu::l10n::catalogue().storefrontHomeLoadFailedTitle());
        // The catalogue's sentence is expected here; the word "down" from the server's answer is
        // not shown.
        QCOMPARE(panelMessage(page->currentView()), porlu::l10n::catalogue().storefrontHomeLoadFailed());
        QVERIFY(!m_pages.toast());
        // The good answer is registered before the retry is clicked, because the click sends the
        // request at once.
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("PUBLISHED", {}, "<h1>P</h1>"));
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(page->statusChip());
        QCOMPARE(page->statusChip()->text(), porlu::l10n::catalogue().storefrontHomeStatusPublished());
    }

    void theEditTileOpensTheEditor()
    {
        SellerStorefrontHomePage *page = openStatus();
        QVERIFY(page);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(page->editTile(), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home/edit"_qs);
    }

    // ---- the preview ----

    void aHandedOverTextIsDrawnWithoutARequest()
    {
        // Fills the static hand-over by hand, as a page leading here would, so the preview can be
        // tested without the status page.
        SellerStorefrontHomePreviewPage::pendingHtml = u"<h1>Mine</h1>\n"_qs + kStorefrontHomeStatusBlock;
        SellerStorefrontHomePreviewPage::pendingSellerId = 1002;
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({porlu::test::ProductWire(5001), porlu::test::ProductWire(5002)}));
        SellerStorefrontHomePreviewPage *page = openPreview();
        QVERIFY(page && page->renderer());
        QCOMPARE(page->renderer()->html(), u"<h1>Mine</h1>\n"_qs + kStorefrontHomeStatusBlock);
        QCOMPARE(page->renderer()->sellerId(), std::optional<qint64>(1002));
        QVERIFY(!page->renderer()->isScrollable());
        QCOMPARE(page->renderer()->blocks().size(), qsizetype(1));
        // The block searches for itself once it is drawn, so the renderer exists before its
        // products do.
        QTRY_VERIFY(!page->renderer()->blocks().first()->isLoading());
        // The store's real products, searched for the handed-over seller.
        QCOMPARE(page->renderer()->blocks().first()->products().size(), qsizetype(2));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // Neither source of the text may be asked when one was handed over. The product search is
        // still sent once, because the hand-over holds the list's element and not its products.
        QVERIFY(requestsTo(m_server, kStorefrontHomeStatusPreview).isEmpty()
                && requestsTo(m_server, kStorefrontHomeStatusMyHome).isEmpty());
        QCOMPARE(porlu::test::storeSearches(m_server).size(), qsizetype(1));
        // The free HTML is its source text.
        const auto previews = page->renderer()->htmlPreviews();
        QVERIFY(!previews.isEmpty());
        QCOMPARE(previews.first()->sourceText()->textFormat(), Qt::PlainText);
    }

    // Fields are the answers of the preview and of the home with their HTTP statuses, whether the
    // home is asked at all, the text shown or the message in its place, and the seller left in the
    // hand-over.
    void withoutATextThePreviewLoads_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<int>("previewStatus");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<int>("homeStatus");
        QTest::addColumn<bool>("asksHome");
        QTest::addColumn<QString>("shownHtml");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<qint64>>("handedSeller");
        const auto &l = porlu::l10n::catalogue();
        const QByteArray failure = R"({"code":"INTERNAL","message":"down"})";
        const QString failed = l.storefrontHomePreviewDraftLoadFailed();
        const std::optional<qint64> seller(1002);
        // The seller set before the page opens. It differs from the 1002 in the answers, so the
        // rows show whether the load replaced it.
        const std::optional<qint64> before(77);
        QTest::newRow("the draft wins") << homeWire("PUBLISHED", "<h1>D</h1>", "<h1>P</h1>") << 200 << QByteArray()
                                        << 200 << false << u"<h1>D</h1>"_qs << QString() << seller;
        QTest::newRow("a blank draft gives the published")
            << homeWire("PUBLISHED", "  \n", "<h1>P</h1>") << 200 << QByteArray() << 200 << false << u"<h1>P</h1>"_qs
            << QString() << seller;
        // An answer without a body is the case that sends the page on to the home's own address.
        QTest::newRow("an empty preview asks the home") << QByteArray() << 200 << homeWire("DRAFT", "<h1>H</h1>") << 200
                                                        << true << u"<h1>H</h1>"_qs << QString() << seller;
        // The preview did answer here, with blanks. The home is not asked then, and the seller
        // from that answer is kept although there is no text.
        QTest::newRow("both blank") << homeWire("DRAFT", " ", " ") << 200 << QByteArray() << 200 << false << QString()
                                    << l.storefrontHomePreviewEmptyDescription() << seller;
        // With neither answer naming a seller, the one set before is cleared.
        QTest::newRow("both answers empty") << QByteArray() << 200 << QByteArray() << 200 << true << QString()
                                            << l.storefrontHomePreviewEmptyDescription() << std::optional<qint64>();
        // A failure ends the load at once; the home is asked after an empty answer, not after a
        // failed one.
        QTest::newRow("the preview fails")
            << failure << 500 << QByteArray() << 200 << false << QString() << failed << before;
        QTest::newRow("the home fails") << QByteArray() << 200 << failure << 500 << true << QString() << failed
                                        << before;
    }
    // Opens the preview with a hand-over of blanks, which counts as none. Rows with a text stop
    // after checking it; the others go on to the panel, the state behind it and a reload that
    // succeeds.
    void withoutATextThePreviewLoads()
    {
        QFETCH(QByteArray, preview);
        QFETCH(int, previewStatus);
        QFETCH(QByteArray, home);
        QFETCH(int, homeStatus);
        QFETCH(bool, asksHome);
        QFETCH(QString, shownHtml);
        QFETCH(QString, message);
        QFETCH(std::optional<qint64>, handedSeller);
        // A blank hand-over: the page asks the server.
        SellerStorefrontHomePreviewPage::pendingHtml = u"  "_qs;
        SellerStorefrontHomePreviewPage::pendingSellerId = 77;
        m_server.onJson("GET", kStorefrontHomeStatusPreview, preview, previewStatus);
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, home, homeStatus);
        SellerStorefrontHomePreviewPage *page = openPreview();
        QVERIFY(page);
        // The page has finished by the time openPreview() returns, so its history is the place to
        // see that it passed through loading.
        QVERIFY(page->load().history().contains(Shown::loading));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, kStorefrontHomeStatusPreview).size(), qsizetype(1));
        QCOMPARE(requestsTo(m_server, kStorefrontHomeStatusMyHome).size(), qsizetype(asksHome ? 1 : 0));
        QCOMPARE(SellerStorefrontHomePreviewPage::pendingSellerId, handedSeller);
        if (!shownHtml.isEmpty()) {
            QVERIFY(page->renderer());
            QCOMPARE(page->renderer()->html(), shownHtml);
            // A loaded text becomes the new hand-over, so a later opening of the preview would
            // find it there.
            QCOMPARE(SellerStorefrontHomePreviewPage::pendingHtml, std::optional<QString>(shownHtml));
            return;
        }
        QVERIFY(!page->renderer());
        QCOMPARE(panelTitle(page->currentView()), porlu::l10n::catalogue().storefrontHomePreviewEmptyTitle());
        QCOMPARE(panelMessage(page->currentView()), message);
        // Failure and emptiness share the panel's title and differ in the message, so the message
        // tells which state the page should be in.
        const bool failedLoad = message == porlu::l10n::catalogue().storefrontHomePreviewDraftLoadFailed();
        QCOMPARE(page->load().state(), failedLoad ? Shown::error : Shown::empty);
        // A failure keeps the hand-over; an answer without text clears it.
        QCOMPARE(SellerStorefrontHomePreviewPage::pendingHtml,
                 failedLoad ? std::optional<QString>(u"  "_qs) : std::optional<QString>());
        // Reload asks again.
        m_server.onJson("GET", kStorefrontHomeStatusPreview, homeWire("DRAFT", "<h1>Again</h1>"));
        // One good answer from the preview is enough in each of these rows, even where the home
        // was the one that failed.
        QTest::mouseClick(page->reloadButton(), Qt::LeftButton);
        QTRY_VERIFY(page->renderer());
        QCOMPARE(page->renderer()->html(), u"<h1>Again</h1>"_qs);
    }

    // The arrow in the app bar and the button in the page must lead to the same place.
    void bothWaysBackLandOnTheStatusPage_data()
    {
        QTest::addColumn<bool>("appBar");
        QTest::newRow("app bar back") << true;
        QTest::newRow("previous page") << false;
    }
    void bothWaysBackLandOnTheStatusPage()
    {
        QFETCH(bool, appBar);
        // Both answers are empty, so the preview ends on its panel, which is where this test looks
        // for the button to the previous page.
        m_server.onJson("GET", kStorefrontHomeStatusPreview, QByteArray());
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, QByteArray());
        QVERIFY(m_pages.setUp(m_server, 1002));
        // The editor is opened without a status page below it, so going back has no such page to
        // return to.
        m_pages.open(u"/seller/storefront-home/edit"_qs);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home/edit"_qs);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        SellerStorefrontHomePreviewPage *page = openPreview();
        QVERIFY(page && page->previousPageButton());
        // Taken with the preview on top. The same depth after going back means that one page took
        // the preview's place.
        const int depth = static_cast<int>(m_pages.router().stack().size());
        // The cast gives both branches the same type, which the conditional expression needs.
        QWidget *back = appBar ? page->appBar()->findChild<QWidget *>(u"appBarBackButton"_qs)
                               : static_cast<QWidget *>(page->previousPageButton());
        QVERIFY(back);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home"_qs);
        // Replaced, not popped: the editor stays under it.
        QCOMPARE(static_cast<int>(m_pages.router().stack().size()), depth);
        QTRY_VERIFY(shown<SellerStorefrontHomePage>());
    }

    // Status page, its editor, then the preview: back from the preview lands on that status page, whose own back
    // leaves for the page below it, not into the editor again.
    void backFromAPreviewOverTheEditorLeavesNoLoop()
    {
        m_server.onJson("GET", kStorefrontHomeStatusPreview, homeWire("DRAFT", "<h1>D</h1>"));
        m_server.onJson("GET", kStorefrontHomeStatusMyHome, homeWire("DRAFT", "<h1>D</h1>"));
        QVERIFY(openStatus());
        // The names of the pages under the status page, without the status page itself, which is
        // on top at this moment.
        const QStringList below = m_pages.router().stackNames().mid(0, m_pages.router().stack().size() - 1);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        m_pages.open(u"/seller/storefront-home/edit"_qs);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home/edit"_qs);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        SellerStorefrontHomePreviewPage *page = openPreview();
        QVERIFY(page);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(page->appBar()->findChild<QWidget *>(u"appBarBackButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home"_qs);
        QTRY_VERIFY(shown<SellerStorefrontHomePage>());
        // Editor and preview are both gone and a single status page is left. In the test before,
        // no status page was on the stack and one replaced the preview; here the one already there
        // is used, which keeps a second one from piling up.
        QCOMPARE(m_pages.router().stackNames(), below + QStringList{SellerStorefrontHomeRoute::name.toString()});
        QVERIFY(m_pages.router().pop());
        QCOMPARE(m_pages.router().stackNames(), below);
    }

    // Another account never sees the previous seller's hand-over.
    void aSignOutOrAnotherUserClearsTheHandOver_data()
    {
        // Two ways for the account to change: through a sign-out, or by another seller's sign-in
        // directly over the present one.
        QTest::addColumn<bool>("signOut");
        QTest::newRow("sign-out") << true;
        QTest::newRow("another seller") << false;
    }
    // The hand-over is static, so nothing but a reaction to the change of user can clear it. The
    // test first shows that the same user keeps it, then that a sign-out or another user empties
    // it, and last that the next preview asks the server again.
    void aSignOutOrAnotherUserClearsTheHandOver()
    {
        QFETCH(bool, signOut);
        QVERIFY(m_pages.setUp(m_server, 1002));
        ServiceLocator &locator = ServiceLocator::instance();
        AuthState &state = locator.get<AuthState>();
        // Puts seller 1002 in place before the hand-over is written, so that the login below with
        // the same number is seen as no change of user.
        state.login(porlu::test::makeJwt(1002, 3600, u"SELLER"_qs), u"1002"_qs, u"SELLER"_qs);
        SellerStorefrontHomePreviewPage::pendingHtml = u"<h1>Seller one's draft</h1>"_qs;
        SellerStorefrontHomePreviewPage::pendingSellerId = 1002;
        // The same user again (a token refresh) keeps it.
        state.login(porlu::test::makeJwt(1002, 7200, u"SELLER"_qs), u"1002"_qs, u"SELLER"_qs);
        QVERIFY(SellerStorefrontHomePreviewPage::pendingHtml);
        if (signOut) {
            // The sign-out is answered by the server as well, so it needs a reply before it is
            // called.
            m_server.onJson("POST", "/auth/logout", "{}");
            runTask(locator.get<IAuthService>().logout());
            // Checked before the harness is rebuilt, so that the clearing is shown to come from
            // the sign-out and not from the new start.
            QVERIFY(!SellerStorefrontHomePreviewPage::pendingHtml);
            QVERIFY(!SellerStorefrontHomePreviewPage::pendingSellerId);
            // The next seller signs in on a fresh start of the program's services.
            m_pages.tearDown();
            QVERIFY(m_pages.setUp(m_server, 1005));
        } else {
            state.login(porlu::test::makeJwt(1005, 3600, u"SELLER"_qs), u"1005"_qs, u"SELLER"_qs);
        }
        QVERIFY(!SellerStorefrontHomePreviewPage::pendingHtml);
        QVERIFY(!SellerStorefrontHomePreviewPage::pendingSellerId);
        m_server.onJson("GET", kStorefrontHomeStatusPreview,
                        R"({"sellerId":1005,"status":"DRAFT","draftHtml":"<h1>Two</h1>"})");
        // The view exists already, so openPreview() does not sign seller 1002 in again and the
        // page opens for 1005. The single request shows that no text of the seller before was
        // found.
        SellerStorefrontHomePreviewPage *page = openPreview();
        QVERIFY(page);
        QCOMPARE(requestsTo(m_server, kStorefrontHomeStatusPreview).size(), qsizetype(1));
        QCOMPARE(page->html(), std::optional<QString>(u"<h1>Two</h1>"_qs));
    }

    // ---- renders ----

    void rendersInBothThemes_data()
    {
        // The row's name is part of the input: "narrow" in it picks the small window and " zh" at
        // its end the Chinese texts, so renaming a row can change its picture. An empty status
        // stands for the preview page.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("light draft") << false << QByteArray("DRAFT");
        QTest::newRow("dark reviewing") << true << QByteArray("REVIEWING");
        QTest::newRow("light published narrow") << false << QByteArray("PUBLISHED");
        QTest::newRow("dark published") << true << QByteArray("PUBLISHED");
        QTest::newRow("light preview") << false << QByteArray();
        QTest::newRow("light disabled zh") << false << QByteArray("DISABLED");
    }
    // Saves one picture per row. Theme and locale are set before a page is opened, because the
    // pages are built with whatever holds at that moment.
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(QByteArray, status);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const bool narrow = QByteArray(QTest::currentDataTag()).contains("narrow");
        const bool chinese = QByteArray(QTest::currentDataTag()).endsWith(" zh");
        if (chinese)
            porlu::l10n::LocalizationsScope::instance().setLocale(u"zh"_qs);
        // Runs however the function is left, also when a check fails midway, so the tests after it
        // find English again.
        const auto restoreLocale = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        const QSize size = narrow ? QSize(600, 900) : QSize(1000, 800);
        QString name;
        if (status.isEmpty()) {
            // The sample text comes from the catalogue, so it follows the locale chosen above.
            // Handing it over spares the preview its own request.
            SellerStorefrontHomePreviewPage::pendingHtml =
                SellerStorefrontHomeEditPage::sampleHtml(porlu::l10n::catalogue());
            SellerStorefrontHomePreviewPage::pendingSellerId = 1002;
            m_server.onJson("POST", "/products/search",
                            porlu::test::productPage({porlu::test::ProductWire(5001), porlu::test::ProductWire(5002),
                                                      porlu::test::ProductWire(5003)}));
            QVERIFY(openPreview(size));
            name = u"storefront_home_preview"_qs;
        } else {
            // An empty note is left out by homeWire(), so the published pictures alone show a
            // review note.
            m_server.onJson("GET", kStorefrontHomeStatusMyHome,
                            homeWire(status.constData(), "<h1>D</h1>", "<h1>P</h1>",
                                     status == "PUBLISHED" ? "Approved with a note." : ""));
            SellerStorefrontHomePage *page = openStatus(size);
            QVERIFY(page);
            // Asks the page itself, so a theme that was set on the application but did not reach
            // the page is noticed before a picture is saved.
            QCOMPARE(kitIsDark(page), dark);
            // A published, narrow, light row gives
            // storefront_home_status_published_narrow_light.png. The narrow part keeps it apart
            // from the other published picture.
            name = u"storefront_home_status_"_qs + QString::fromLatin1(status).toLower()
                   + (narrow ? u"_narrow"_qs : QString());
        }
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        // Grabs the whole view and not just the page, so whatever the view draws around it is in
        // the picture too.
        const QImage image = m_pages.view->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(out).filePath(name + (dark ? u"_dark.png"_qs : u"_light.png"_qs))));
        // Takes the theme off the application again, since the next test builds its widgets in the
        // same process.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(StorefrontHomeStatusTest)
#include "tst_storefront_home_status.moc"
