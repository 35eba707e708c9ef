// The storefront-home editor offscreen through the router against the fake marketplace server: what a load
// puts in the field, the live check, saving and "Save and preview", the blocks put in at the caret, the
// counts, the texts built from the catalogue, the narrow bottom bar and its renders.
#include "api_barrier.h"
#include "store_test_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/code_editor.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/logger_config.h"
#include "features/store/domain/storefront_home_template_policy.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/storefront_home/storefront_home_widgets.h"

#include "localizations_scope.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextCursor>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::wire;
using Shown = porlu::core::LoadState;

namespace {

// The path the page loads from. The tests answer GET on it, and a later reply set for the same
// method and path takes the place of the one from init(), so a test changes what the editor loads
// by setting its own reply before openEditor().
const QByteArray kMyHome = "/stores/my-storefront-home";
const QByteArray kStorefrontHomeEditorDraft = "/stores/my-storefront-home/draft";
// The smallest text in these tests that passes the policy by itself: the validation panel test
// replaces everything with it and expects the check to pass. It is 51 characters long, which the
// paste test adds when a pasted line joins it.
const QString kBlock = u"<porlu-product-list limit=\"4\"></porlu-product-list>"_qs;
// 66 characters in two lines: 14 for the heading, one line feed, 51 for the block. There is no
// line feed at the end, so text added at the end lands on the block's own line. The block tests
// count offsets into the heading, so a change here moves their selection too.
const QString kDraftHtml = u"<h1>Draft</h1>\n"_qs + kBlock;

// Builds the server's record for the signed-in seller, 1002. A null string leaves its key out of
// the JSON, while an empty but non-null one, such as u""_qs, is sent as an empty value. The load
// tests need both forms, so the checks use isNull() and not isEmpty().
QByteArray editorHome(const char *status, const QString &draft, const QString &published = {})
{
    porlu::api::Json json = {{"sellerId", 1002}, {"status", status}};
    if (!draft.isNull())
        json["draftHtml"] = draft.toStdString();
    if (!published.isNull())
        json["publishedHtml"] = published.toStdString();
    return wire(json);
}

// The English texts as they stand, line by line.
QString expectedEnglishSample()
{
    // Written out in full and not put together from the catalogue, so a change to a translation or
    // to the page's template shows up as a difference. The text has 36 line feeds, the last one at
    // its very end, which lineCount() reports as 37 lines.
    return QStringLiteral(
        "<!doctype html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "  <meta charset=\"utf-8\">\n"
        "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "  <title>My Storefront Home</title>\n"
        "  <style>\n"
        "    body { margin: 0; font-family: system-ui, sans-serif; color: #17202a; }\n"
        "    .hero { padding: 28px 24px 24px; background: #eef7f2; }\n"
        "    .wrap { max-width: 920px; margin: 0 auto; }\n"
        "    h1 { margin: 0 0 12px; font-size: 34px; }\n"
        "    p { line-height: 1.7; }\n"
        "    .grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(180px, 1fr)); gap: 12px; "
        "margin-top: "
        "20px; }\n"
        "    .item { padding: 16px; border: 1px solid #dce7df; border-radius: 8px; background: white; }\n"
        "    @media (max-width: 640px) {\n"
        "      .hero { padding: 24px 20px 20px; }\n"
        "      h1 { font-size: 30px; }\n"
        "      .grid { margin-top: 16px; }\n"
        "    }\n"
        "  </style>\n"
        "</head>\n"
        "<body>\n"
        "  <section class=\"hero\">\n"
        "    <div class=\"wrap\">\n"
        "      <h1>Welcome to my Porlu store</h1>\n"
        "      <p>Place your brand story, featured products, and service promises here. After review approval, this "
        "becomes your public home.</p>\n"
        "      <div class=\"grid\">\n"
        "        <div class=\"item\">Featured products</div>\n"
        "        <div class=\"item\">New arrivals</div>\n"
        "        <div class=\"item\">After-sales service</div>\n"
        "      </div>\n"
        "      <porlu-product-list source=\"latest\" limit=\"8\" layout=\"grid\" card=\"platform\" title=\"Store "
        "products\" description=\"Product data, cart, and checkout are handled by the Porlu platform.\" "
        "section-background=\"#ffffff\" title-color=\"#17202a\" max-width=\"920\"></porlu-product-list>\n"
        "    </div>\n"
        "  </section>\n"
        "</body>\n"
        "</html>\n");
}

QString expectedPlatformSnippet()
{
    // The leading line feed and the closing one belong to the snippet: they put the block on a
    // line of its own even when it is inserted in the middle of a line. The insertion tests and
    // the prompt both count on them.
    return QStringLiteral(
        "\n  <porlu-product-list source=\"latest\" limit=\"8\" layout=\"grid\" card=\"platform\" title=\"Store "
        "products\" description=\"Product data, cart, and checkout are handled by the Porlu platform.\" "
        "section-background=\"#ffffff\" title-color=\"#17202a\" max-width=\"920\"></porlu-product-list>\n");
}

QString expectedCustomSnippet()
{
    // The {{product...}} marks are plain text here and must reach the editor unfilled. The line
    // feeds and indentation are compared exactly, so a layout change in the page's snippet has to
    // be repeated here.
    return QStringLiteral(
        "\n"
        "  <porlu-product-list source=\"latest\" limit=\"8\" layout=\"grid\" card=\"custom\" title=\"Featured "
        "products\" description=\"Card appearance is customizable. Product data, opening products, and adding to cart "
        "still use the Porlu platform.\" section-background=\"#ffffff\" title-color=\"#17202a\" "
        "max-width=\"920\">\n"
        "      <template>\n"
        "        <article class=\"custom-card\">\n"
        "          <img src=\"{{product.imageUrl}}\" alt=\"{{product.title}}\">\n"
        "          <div class=\"custom-card-body\">\n"
        "            <p class=\"custom-card-kicker\">Porlu Product</p>\n"
        "            <h3>{{product.title}}</h3>\n"
        "            <p class=\"custom-card-price\">{{product.priceUsdt}} USDT</p>\n"
        "            <p class=\"custom-card-meta\">Views {{product.viewCount}} \u00B7 Stock {{product.stock}}</p>\n"
        "            <div class=\"custom-card-actions\">\n"
        "              <porlu-action type=\"open-product\">View product</porlu-action>\n"
        "              <porlu-action type=\"add-to-cart\">Add to Cart</porlu-action>\n"
        "            </div>\n"
        "          </div>\n"
        "        </article>\n"
        "      </template>\n"
        "    </porlu-product-list>\n");
}

QString expectedPrompt()
{
    // The two snippets are joined in through the functions above, so the prompt and the insert
    // buttons are held to the same blocks. As a snippet starts with a line feed and its heading
    // ends with one, a blank line stands between heading and example.
    return QStringLiteral(
               "Please generate Porlu custom storefront home HTML and follow these rules:\n\n"
               "1. You may customize brand intro, layout, colors, copy, and product card appearance.\n"
               "2. Include at least one <porlu-product-list> platform product list block.\n"
               "3. Product data, opening products, adding to cart, checkout, and payment must all use the Porlu "
               "platform flow.\n"
               "4. If you use custom product cards, product actions can only use:\n"
               "   - <porlu-action type=\"open-product\">View product</porlu-action>\n"
               "   - <porlu-action type=\"add-to-cart\">Add to Cart</porlu-action>\n"
               "5. Do not use <script>, <iframe>, or <form>.\n"
               "6. Do not use fetch(...), XMLHttpRequest, or custom API calls to load products or create carts.\n"
               "7. Do not implement custom addToCart(...), checkout(...), or payment(...).\n"
               "8. Do not link to external payment or checkout services such as paypal, stripe, binance, checkout, "
               "or payment URLs.\n"
               "9. Output complete HTML only. Do not output a Markdown code fence.\n\n"
               "Platform product list example:\n")
           + expectedPlatformSnippet() + u"\n\nCustom product card example:\n"_qs + expectedCustomSnippet() + u"\n"_qs;
}

} // namespace

// The fixture keeps one server for the whole run, while the window and router are set up afresh by
// openEditor() in the tests that need them. A test sets its replies, opens the editor, acts
// through the real widgets and then reads the page, the toast, the router or the recorded
// requests.
class StorefrontHomeEditorTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server it is set up with: members are destroyed in reverse order, so the
    // pages go before the server does.
    porlu::test::StorePagesHarness m_pages;

    // Finds the editor whether it is the router's current page itself or sits somewhere inside
    // that page. Gives null when there is no view yet, no current page, or a page of another kind,
    // so it can be polled while the route is still opening.
    SellerStorefrontHomeEditPage *shownEditor() const
    {
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        auto *page = qobject_cast<SellerStorefrontHomeEditPage *>(top);
        return page ? page : (top ? top->findChild<SellerStorefrontHomeEditPage *>() : nullptr);
    }

    // The path of the topmost route, or an empty string for an empty stack, so it can be polled
    // during navigation without reading last() of an empty list.
    QString currentPath()
    {
        const auto &stack = m_pages.router().stack();
        return stack.isEmpty() ? QString() : stack.last().data.path;
    }

    // Brings up the harness as seller 1002, goes to the edit route and waits until the first load
    // has ended, whether it succeeded or failed. Replies for that load must be set before the
    // call. Gives null on failure, because QVERIFY returns without a value and cannot stand in a
    // function that returns a pointer; callers check the result themselves.
    SellerStorefrontHomeEditPage *openEditor(QSize size = QSize(900, 800))
    {
        if (!m_pages.setUp(m_server, 1002, size))
            return nullptr;
        m_pages.open(u"/seller/storefront-home/edit"_qs);
        SellerStorefrontHomeEditPage *page = nullptr;
        // The page is looked up again on each round, as it may not exist on the first ones. After
        // a timeout the pointer can be set although the page is still loading, which is why the
        // return value depends on ready and not on the pointer.
        const bool ready = porlu::test::waitFor([&] {
            page = shownEditor();
            return page && !page->isLoading() && page->isVisible();
        });
        return ready ? page : nullptr;
    }

    // Sends real key events, so the text passes through the editor's own key handling as a
    // seller's typing would. The caret goes to the end first, since otherwise the characters would
    // land wherever it stood.
    static void typeAtEnd(SellerStorefrontHomeEditPage *page, const QString &text)
    {
        page->editor()->setFocus();
        page->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(page->editor(), text);
    }

    // Reads the html field of a recorded save. A body of another shape gives "(none)", so a
    // comparison fails with a readable value instead of a JSON exception, and an absent field is
    // not taken for an empty text.
    static QString sentHtml(const porlu::test::RecordedRequest &request)
    {
        const porlu::api::Json body = porlu::test::bodyOf(request);
        return body.is_object() && body.contains("html") && body["html"].is_string()
                   ? QString::fromStdString(body["html"].get<std::string>())
                   : u"(none)"_qs;
    }

private Q_SLOTS:
    // Runs once, before the first test. Test mode comes first so that standard paths looked up
    // afterwards point to Qt's test locations and not to the user's own. The base address is read
    // after listen(), when the server is up.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Runs before each test and before each row of a data-driven one, but after the matching _data
    // function has built its rows. Replies and requests are cleared because the server is shared:
    // a save recorded in one test would otherwise be counted in the next.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1002,"username":"seller","role":"SELLER"})");
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        // The default record is a draft that passes the check, so a test that sets nothing of its
        // own starts from a valid, saved text of 66 characters.
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", kDraftHtml));
        // The handover to the preview page lives in static members, which outlast the pages.
        // Without clearing, the failed-save test could find the text of an earlier successful one.
        SellerStorefrontHomePreviewPage::clearPending();
    }

    // Runs after failed tests too, so what must be undone in any case belongs here and not at the
    // end of a test. Replies still held are let go, and the stack is brought back to the user home
    // before the harness is torn down. The locale returns to English, which the next _data
    // function relies on when it builds its expected texts.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        // Tests that work on the static text functions alone never set the harness up, and
        // openEditor() can fail early, so there may be no view and no stack to replace.
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
        SellerStorefrontHomePreviewPage::clearPending();
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // ---- loading ----

    void aLoadPutsTheDraftElseThePublishedElseTheSample_data()
    {
        // The expected texts are built when the rows are, so they hold the English catalogue in
        // force at that moment. The status column is the pill's displayed text, not the server's
        // word.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("status");
        const auto &l = porlu::l10n::catalogue();
        const QString sample = SellerStorefrontHomeEditPage::sampleHtml(l);
        // Draft and published text are both given, and the draft wins. The line feeds around it
        // must survive the load, although a save trims them.
        QTest::newRow("the draft") << editorHome("DRAFT", u"\n"_qs + kDraftHtml + u"\n\n"_qs, u"<p>P</p>"_qs)
                                   << u"\n"_qs + kDraftHtml + u"\n\n"_qs << l.storefrontHomeStatusDraft();
        // A draft of spaces, a line feed and a tab counts as no draft, so the published text is
        // taken. The status still comes from the record.
        QTest::newRow("a blank draft") << editorHome("PUBLISHED", u" \n\t"_qs, kDraftHtml) << kDraftHtml
                                       << l.storefrontHomeStatusPublished();
        QTest::newRow("nothing") << editorHome("EMPTY", QString(), QString()) << sample
                                 << l.storefrontHomeStatusEmpty();
        QTest::newRow("both blank") << editorHome("DISABLED", u" "_qs, u""_qs) << sample
                                    << l.storefrontHomeStatusDisabled();
        // A successful answer without a body is not a failure: the seller gets the sample and the
        // empty status, and the test also expects no warning.
        QTest::newRow("an empty answer") << QByteArray() << sample << l.storefrontHomeStatusEmpty();
        // A status the page does not know changes the pill to the catalogue's "unknown" text, but
        // the draft is still loaded.
        QTest::newRow("the catch-all") << editorHome("unknown_default_open_api", kDraftHtml) << kDraftHtml
                                       << l.unknown();
    }
    void aLoadPutsTheDraftElseThePublishedElseTheSample()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QFETCH(QString, status);
        // Set before openEditor(), since the first load goes out while that function is waiting.
        m_server.onJson("GET", kMyHome, body);
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        // Untrimmed, as it came.
        QCOMPARE(page->text(), expected);
        // Putting the loaded text into the field must not count as an edit, not even when the text
        // is the sample and the server holds nothing.
        QVERIFY(!page->isUnsaved());
        QCOMPARE(page->saveStatePill()->text(), porlu::l10n::catalogue().storefrontHomeSaved());
        QCOMPARE(page->statusPill()->text(), status);
        QVERIFY(!page->loadWarning());
        QVERIFY(!page->findChild<QWidget *>(u"storefrontHomeLoadWarning"_qs)->isVisible());
        // The check has already run on the loaded text, without a keystroke. Running the policy
        // directly on the same text gives the list to compare with.
        QCOMPARE(page->validation().errors,
                 StorefrontHomeTemplatePolicy::validate(expected, porlu::l10n::catalogue()).errors);
        QVERIFY(page->saveButton()->isEnabled());
    }

    // With nothing loaded before, a failure still leaves a usable editor: the sample, the empty
    // status and a warning in the page's own words instead of the server's "expired". The load
    // state stays at error although the field is filled, so the text alone does not tell whether a
    // load succeeded.
    void aFailedFirstLoadGivesTheSampleAndTheWarning()
    {
        m_server.onJson("GET", kMyHome, R"({"code":"UNAUTHORIZED","message":"expired"})", 500);
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(page->text(), SellerStorefrontHomeEditPage::sampleHtml(l));
        QCOMPARE(page->loadWarning(), std::optional<QString>(l.storefrontHomeLoadDraftFallbackWarning()));
        auto *warning = page->findChild<QLabel *>(u"storefrontHomeLoadWarningText"_qs);
        QVERIFY(warning && warning->isVisible());
        QCOMPARE(warning->text(), l.storefrontHomeLoadDraftFallbackWarning());
        QCOMPARE(page->statusPill()->text(), l.storefrontHomeStatusEmpty());
        QVERIFY(!page->isUnsaved());
        QVERIFY(page->validation().isValid());
        QCOMPARE(page->load().state(), Shown::error);
        // Saving stays possible, and nothing went out without it.
        QVERIFY(page->saveButton()->isEnabled());
        // The barrier comes before the look at the recorded requests. An empty list read straight
        // away could also mean that a save was still on its way.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, kStorefrontHomeEditorDraft).isEmpty());
        // Its reload asks again and clears the warning.
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", kDraftHtml));
        QTest::mouseClick(page->findChild<QPushButton *>(u"storefrontHomeLoadWarningReload"_qs), Qt::LeftButton);
        // The reload is asynchronous, so the text is polled. Once the new text stands, the warning
        // must be gone as well, which the next line checks without waiting.
        QTRY_COMPARE(page->text(), kDraftHtml);
        QVERIFY(!page->loadWarning());
    }

    // Unlike a failed first load, a failed reload must not put the sample in the field: 66 loaded
    // and 11 typed characters stay, 77 in all. What was known of the record is dropped, though, so
    // home() is null and the pill falls back from draft to empty.
    void aFailedReloadKeepsTheEdits()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        typeAtEnd(page, u"<p>mine</p>"_qs);
        QVERIFY(page->isUnsaved());
        m_server.onJson("GET", kMyHome, R"({"code":"INTERNAL","message":"down"})", 500);
        QTest::mouseClick(page->findChild<QToolButton *>(u"storefrontHomeEditReloadAction"_qs), Qt::LeftButton);
        // The warning marks the end of the failed load. Before it appears, the unchanged text
        // would prove nothing.
        QTRY_VERIFY(page->loadWarning());
        QCOMPARE(page->text(), kDraftHtml + u"<p>mine</p>"_qs);
        QCOMPARE(page->statusPill()->text(), porlu::l10n::catalogue().storefrontHomeStatusEmpty());
        QVERIFY(!page->home());
    }

    // Restore fetches the draft from the server again, so the edits go when the answer is applied
    // and not at the click. The wait therefore covers both the end of loading and the cleared
    // unsaved mark.
    void restoreDiscardsTheEdits()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        typeAtEnd(page, u"<p>gone</p>"_qs);
        QVERIFY(page->isUnsaved());
        QCOMPARE(page->saveStatePill()->text(), porlu::l10n::catalogue().storefrontHomeUnsaved());
        QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->isLoading() && !page->isUnsaved());
        QCOMPARE(page->text(), kDraftHtml);
        QCOMPARE(page->saveStatePill()->text(), porlu::l10n::catalogue().storefrontHomeSaved());
    }

    // Two loads overlap and the older answer arrives last. The first is held at the server, the
    // second is answered at once, and then the first is let go: its "old" text must not replace
    // the "new" one.
    void onlyTheNewestLoadApplies()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        m_server.on("GET", kMyHome, porlu::test::heldJson(editorHome("DRAFT", u"<p>old</p>"_qs)));
        QTest::mouseClick(page->restoreButton(), Qt::LeftButton);
        // The first request must have reached the server before the reply is replaced below.
        // Otherwise it could pick up the new answer, and there would be no late one to ignore.
        QVERIFY(m_server.waitForHeldReplies(1));
        // While loading the body is the indicator only, and every action waits.
        QVERIFY(page->isLoading());
        QVERIFY(!page->editor()->isVisible());
        m_server.onJson("GET", kMyHome, editorHome("REVIEWING", kDraftHtml + u"<p>new</p>"_qs));
        // The button is disabled during a load, and a click on a disabled widget does nothing.
        // Enabling it by hand is what lets a second load start while the first is still open.
        page->findChild<QToolButton *>(u"storefrontHomeEditReloadAction"_qs)->setEnabled(true);
        QTest::mouseClick(page->findChild<QToolButton *>(u"storefrontHomeEditReloadAction"_qs), Qt::LeftButton);
        QTRY_COMPARE(page->text(), kDraftHtml + u"<p>new</p>"_qs);
        // Created before the release so that it sees the late reply arrive. Without waiting for
        // that reply, the last comparison could pass simply because the old text had not come yet.
        porlu::test::DeliveredReplies delivered(kMyHome);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(page->text(), kDraftHtml + u"<p>new</p>"_qs);
        QCOMPARE(page->statusPill()->text(), porlu::l10n::catalogue().reportStatusReviewing());
    }

    // ---- the live check ----

    void aCaretMoveMarksUnsavedWithTheSameCheck()
    {
        // The text lacks a product list on purpose: the check then has errors to compare before
        // and after, where an empty list would show little.
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", u"<h1>No block</h1>"_qs));
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        const QStringList errors = page->validation().errors;
        QVERIFY(!errors.isEmpty());
        page->editor()->setFocus();
        // Moves the caret without changing a character. The page still counts this as unsaved, so
        // isUnsaved() does not mean that the text differs from the saved one; the errors and the
        // text must stay as they were.
        QTest::keyClick(page->editor(), Qt::Key_Right);
        QVERIFY(page->isUnsaved());
        QCOMPARE(page->validation().errors, errors);
        QCOMPARE(page->text(), u"<h1>No block</h1>"_qs);
    }

    void theValidationPanelListsTheErrors()
    {
        // Breaks two rules at once, a script and no product list, so the panel has more than one
        // line to show.
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", u"<script>alert(1)</script>"_qs));
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        const QStringList errors = page->validation().errors;
        QVERIFY(errors.size() >= 2);
        QVERIFY(page->findChild<QLabel *>(u"storefrontHomeValidationTitle"_qs));
        for (int i = 0; i < errors.size(); ++i) {
            // The lines are found by their number in the error list: the first is
            // storefrontHomeValidationError_0. The order on screen therefore has to match the
            // order in validation().errors.
            auto *line = page->findChild<QLabel *>(u"storefrontHomeValidationError_"_qs + QString::number(i));
            QVERIFY(line);
            QCOMPARE(line->text(), u"- "_qs + errors[i]);
        }
        // Fixed by typing: the panel says the check passed.
        page->editor()->selectAll();
        // Inserting over the full selection replaces the whole text, so the block alone is left to
        // be checked.
        page->editor()->insertPlainText(kBlock);
        QTRY_VERIFY(page->findChild<QLabel *>(u"storefrontHomeValidationPassed"_qs));
        QVERIFY(page->validation().isValid());
    }

    // ---- saving ----

    void aTextWithoutAProductListSendsNothing()
    {
        // Has both a forbidden iframe and no product list, so the toast must carry several errors
        // and not just the first.
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", u"<h1>Only a title</h1><iframe src=x></iframe>"_qs));
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        // The save button can be pressed although the check fails. The refusal happens on the
        // click, which answers with all the errors, one to a line, instead of a request.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), page->validation().errors.join(u'\n'));
        QVERIFY(page->validation().errors.size() >= 2);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, kStorefrontHomeEditorDraft).isEmpty());
    }

    // Trimming applies to what is sent and not to what is shown. The padding adds 4 characters
    // before and 3 after, so the field holds 73 while the request carries 66.
    void theBodyHoldsTheTrimmedText()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        const QString padded = u"\n\n  "_qs + kDraftHtml + u"\n\n\n"_qs;
        page->editor()->setFocus();
        page->editor()->selectAll();
        page->editor()->insertPlainText(padded);
        QCOMPARE(page->text(), padded);
        // The answer is held back so that the page can be looked at in the middle of a save; an
        // immediate reply could end the saving state before the checks ran.
        m_server.on("PUT", kStorefrontHomeEditorDraft, porlu::test::heldJson(editorHome("DRAFT", kDraftHtml)));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isSaving());
        // The three buttons wait for the save, so a second one cannot be started from them, while
        // the editor stays open for typing.
        for (QPushButton *button : {page->restoreButton(), page->saveButton(), page->saveAndPreviewButton()})
            QVERIFY(!button->isEnabled());
        QVERIFY(page->findChild<QWidget *>(u"storefrontHomeSaveSpinner"_qs)->isVisible());
        QVERIFY(page->editor()->isEnabled() && !page->editor()->isReadOnly());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isSaving());
        const auto sent = requestsTo(m_server, kStorefrontHomeEditorDraft);
        QCOMPARE(sent.size(), qsizetype(1));
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        QCOMPARE(sentHtml(sent.first()), kDraftHtml);
        // The body is an object with the html field and nothing else; an extra key would make its
        // size 2.
        QCOMPARE(porlu::test::bodyOf(sent.first()).size(), size_t(1));
        // The field keeps its blank lines.
        QCOMPARE(page->text(), padded);
        // The text counts as saved although the field differs from the sent text by its outer
        // blank space. The server's trimmed answer is not written back into the field.
        QVERIFY(!page->isUnsaved());
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomeDraftSaved());
    }

    // The unsaved mark may be cleared only for the text that was actually sent. The typing falls
    // between the request and its answer, so the successful save must leave the mark standing, or
    // the later words would pass for saved.
    void textTypedWhileSavingStaysUnsaved()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        m_server.on("PUT", kStorefrontHomeEditorDraft, porlu::test::heldJson(editorHome("DRAFT", kDraftHtml)));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        typeAtEnd(page, u"<p>later</p>"_qs);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isSaving());
        // The request carried the text as it was when the save began.
        QCOMPARE(sentHtml(requestsTo(m_server, kStorefrontHomeEditorDraft).first()), kDraftHtml);
        QVERIFY(page->isUnsaved());
        QCOMPARE(page->saveStatePill()->text(), porlu::l10n::catalogue().storefrontHomeUnsaved());
    }

    void saveAndPreviewHandsOverTheUntrimmedText_data()
    {
        // The seller passed on to the preview comes from the answer to the save. The saved record
        // gives 1002; an answer without a body still counts as a success but gives no seller.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::optional<qint64>>("seller");
        QTest::newRow("the saved record") << editorHome("DRAFT", kDraftHtml) << std::optional<qint64>(1002);
        QTest::newRow("an empty answer") << QByteArray() << std::optional<qint64>();
    }
    void saveAndPreviewHandsOverTheUntrimmedText()
    {
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<qint64>, seller);
        // Two line feeds at the end tell the two texts apart: 68 characters are handed to the
        // preview, 66 go to the server.
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", kDraftHtml + u"\n\n"_qs));
        m_server.onJson("PUT", kStorefrontHomeEditorDraft, answer);
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(page->saveAndPreviewButton(), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/seller/storefront-home/preview"_qs);
        // The handover goes through the preview page's static members, filled by the editor. It
        // carries the field's text as it stands, not the trimmed one from the request.
        QCOMPARE(SellerStorefrontHomePreviewPage::pendingHtml, std::optional<QString>(kDraftHtml + u"\n\n"_qs));
        QCOMPARE(SellerStorefrontHomePreviewPage::pendingSellerId, seller);
        QCOMPARE(sentHtml(requestsTo(m_server, kStorefrontHomeEditorDraft).first()), kDraftHtml);
        // Opening the preview takes the place of the "draft saved" toast that a plain save shows.
        QVERIFY(!m_pages.toast());
        // As with the editor, the preview may be wrapped by the router's page or be that page
        // itself, so both are tried.
        auto *preview = m_pages.view->currentPage()->findChild<SellerStorefrontHomePreviewPage *>();
        if (!preview)
            preview = qobject_cast<SellerStorefrontHomePreviewPage *>(m_pages.view->currentPage());
        QVERIFY(preview && preview->renderer());
        QCOMPARE(preview->renderer()->html(), kDraftHtml + u"\n\n"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // The preview shows the text it was handed and does not ask the server for one. The
        // barrier before this line gives such a request time to show up.
        QVERIFY(requestsTo(m_server, "/stores/my-storefront-home/preview").isEmpty());
    }

    // Both save buttons must treat a failure alike: a toast, the mark and the text kept, no change
    // of route. The second row also shows that the preview is not opened, and nothing handed over
    // to it, before the save has succeeded.
    void aFailedSaveStaysUnsaved_data()
    {
        QTest::addColumn<bool>("andPreview");
        QTest::newRow("save draft") << false;
        QTest::newRow("save and preview") << true;
    }
    void aFailedSaveStaysUnsaved()
    {
        QFETCH(bool, andPreview);
        m_server.onJson("PUT", kStorefrontHomeEditorDraft, R"({"code":"INTERNAL","message":"disk full"})", 500);
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        typeAtEnd(page, u"<p>x</p>"_qs);
        QTest::mouseClick(andPreview ? page->saveAndPreviewButton() : page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(m_pages.toast());
        // The server's words after the page's text, never the failure's program text.
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomeDraftSaveFailed(u"disk full"_qs));
        QTRY_VERIFY(!page->isSaving());
        QVERIFY(page->isUnsaved());
        QCOMPARE(page->text(), kDraftHtml + u"<p>x</p>"_qs);
        QCOMPARE(currentPath(), u"/seller/storefront-home/edit"_qs);
        QVERIFY(!SellerStorefrontHomePreviewPage::pendingHtml);
    }

    // ---- blocks ----

    void aBlockGoesAtTheCaret_data()
    {
        QTest::addColumn<int>("selectionStart"); // -1: the field never had a caret
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<bool>("custom");
        // Offsets are into the default draft. 4 is just after "<h1>"; 4 to 10 covers the six
        // characters "Draft<", so the replaced text begins "<h1>", then the snippet, then "/h1>".
        // Cutting into a tag shows that the selection is replaced exactly as it stands.
        QTest::newRow("no caret: appended") << -1 << -1 << false;
        QTest::newRow("at the caret") << 4 << 4 << false;
        QTest::newRow("a selection replaced") << 4 << 10 << true;
    }
    void aBlockGoesAtTheCaret()
    {
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(bool, custom);
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        const auto &l = porlu::l10n::catalogue();
        const QString snippet = custom ? SellerStorefrontHomeEditPage::customProductCardSnippet(l)
                                       : SellerStorefrontHomeEditPage::platformProductListSnippet(l);
        QString expected = kDraftHtml;
        int caretAfter = 0;
        // The editor has been neither focused nor given a caret here. The block must then go after
        // the last character, not to position 0 where an untouched cursor stands.
        if (selectionStart < 0) {
            expected += snippet;
            caretAfter = static_cast<int>(expected.size());
        } else {
            QTextCursor cursor = page->editor()->textCursor();
            cursor.setPosition(selectionStart);
            // KeepAnchor leaves the anchor at the start and moves the position alone, which makes
            // the selection. With both at 4 it is empty, and the same lines just place the caret.
            cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
            page->editor()->setTextCursor(cursor);
            expected.replace(selectionStart, selectionEnd - selectionStart, snippet);
            // The caret belongs directly behind the inserted block, so that typing goes on from
            // there: 4 plus the snippet's length, however long the replaced selection was.
            caretAfter = selectionStart + static_cast<int>(snippet.size());
        }
        QTest::mouseClick(page->findChild<QPushButton *>(custom ? u"storefrontHomeInsertCustomCard"_qs
                                                                : u"storefrontHomeInsertPlatformCard"_qs),
                          Qt::LeftButton);
        QCOMPARE(page->text(), expected);
        QCOMPARE(page->editor()->textCursor().position(), caretAfter);
        QVERIFY(!page->editor()->textCursor().hasSelection());
        QVERIFY(page->isUnsaved());
        QCOMPARE(page->validation().errors, StorefrontHomeTemplatePolicy::validate(expected, l).errors);
    }

    void theAiRulesGoOnTheClipboard()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        // Emptied first, so text left on the clipboard from before cannot make the comparison
        // pass.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(page->findChild<QPushButton *>(u"storefrontHomeCopyAiRules"_qs), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expectedPrompt());
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), porlu::l10n::catalogue().storefrontHomeAiRulesCopied());
    }

    // ---- counts and texts ----

    void theCountsCountLinesAndCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("chars");
        // Lines are line feeds plus one, so an empty text has one line and "a\nb\n" has three.
        // Line feeds count as characters too, which makes that row 4.
        QTest::newRow("empty") << QString() << 1 << 0;
        QTest::newRow("one line") << u"<p>"_qs << 1 << 3;
        QTest::newRow("a trailing line feed") << u"a\nb\n"_qs << 3 << 4;
        // Characters are counted as a reader sees them, not as QString units. The family is three
        // emoji of two units each and two joiners, 8 units shown as one sign; the accent row is 2
        // units and also counts as 1.
        QTest::newRow("a family emoji") << u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs << 1 << 1;
        QTest::newRow("a combining accent") << u"e\u0301"_qs << 1 << 1;
    }
    void theCountsCountLinesAndCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, chars);
        QCOMPARE(SellerStorefrontHomeEditPage::lineCount(text), lines);
        QCOMPARE(SellerStorefrontHomeEditPage::charCount(text), chars);
    }

    // A paste that would take the text past the limit, or leave a line too long to edit, is refused at the
    // paste and told in words: what the seller wrote stays, selection and all; one that fits goes in. A
    // clipboard with nothing on it pastes nothing.
    void anOverLongPasteIsRefused_data()
    {
        QTest::addColumn<int>("pasted");
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("refusal"); // "text", "line" or empty
        // The rows sit on both sides of each limit. Exactly the limit fits when it replaces
        // everything, one more does not, and the limit after the 66 existing characters does not
        // either: what counts is the resulting text, not the paste. Lines work the same way, so
        // 20,000 fits alone but not after the 51 characters of the block.
        const int limit = int(StorefrontHomeTemplatePolicy::kMaxHtmlChars);
        QTest::newRow("2 MB over everything") << 2 * 1024 * 1024 << false << true << u"text"_qs;
        QTest::newRow("one over the limit in place of everything") << limit + 1 << false << true << u"text"_qs;
        QTest::newRow("the limit in place of everything") << limit << false << true << QString();
        QTest::newRow("the limit after the text") << limit << false << false << u"text"_qs;
        QTest::newRow("a line of 20,001 in place of everything") << 20001 << true << true << u"line"_qs;
        QTest::newRow("a line of 20,000 in place of everything") << 20000 << true << true << QString();
        QTest::newRow("a line of 20,000 joined to the last line") << 20000 << true << false << u"line"_qs;
    }
    void anOverLongPasteIsRefused()
    {
        QFETCH(int, pasted);
        QFETCH(bool, oneLine);
        QFETCH(bool, selectAll);
        QFETCH(QString, refusal);
        m_server.onJson("GET", kMyHome, editorHome("DRAFT", kDraftHtml));
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        CodeEditor *editor = page->editor();
        editor->setFocus();
        if (selectAll)
            editor->selectAll();
        else
            editor->moveCursor(QTextCursor::End);
        // Starts with the block so that an accepted paste also passes the policy. Paragraphs are
        // added until the size is reached, and the cut then makes it exact. With line feeds the
        // first line is 95 characters and the following ones 44, so the line limit plays no part
        // in those rows; without them the whole paste is one line.
        QString text = kBlock;
        while (text.size() < pasted)
            text += oneLine ? u"<p>Small-batch homeware, packed by hand.</p>"_qs
                            : u"<p>Small-batch homeware, packed by hand.</p>\n"_qs;
        text.truncate(pasted);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        const auto &l = porlu::l10n::catalogue();
        if (!refusal.isEmpty()) {
            QCOMPARE(page->text(), kDraftHtml);
            // The selection must survive the refusal. selectedText() has a paragraph separator
            // where the line feed was, still one character, so its size is 66 and can be compared
            // directly.
            QCOMPARE(editor->textCursor().selectedText().size(), selectAll ? kDraftHtml.size() : 0);
            QTRY_VERIFY(m_pages.toast());
            // The text's last line is the block: a paste after it joins it.
            const int joined = selectAll ? 0 : int(kDraftHtml.size());
            // The message names the size the text or the line would have reached. At the end of
            // the draft, a paste of 20,000 gives a line of 20,000 + 51 = 20,051, and a paste of
            // the limit gives a text of the limit + 66. Over a full selection nothing joins, and
            // the paste's own size is named.
            const int joinedLine = selectAll ? 0 : int(kBlock.size());
            const QString expected =
                refusal == u"text"_qs
                    ? l.storefrontHomePasteTooLong(pasted + joined, int(StorefrontHomeTemplatePolicy::kMaxHtmlChars))
                    : l.storefrontHomePasteLineTooLong(pasted + joinedLine, 20000);
            QCOMPARE(m_pages.toast()->message(), expected);
        } else {
            // The paste is ASCII throughout, so its QString size equals the number of characters
            // that the metric below reports.
            QCOMPARE(page->text().size(), pasted);
            // The check of so long a text follows once typing pauses.
            QTRY_COMPARE(page->charMetric()->text(), l.storefrontHomeCharCount(pasted));
            QVERIFY(page->validation().isValid());
        }
        // Nothing on the clipboard: nothing goes in, nothing goes away.
        const QString before = page->text();
        // With everything selected, a paste that treated an empty clipboard as empty text would
        // delete it all.
        editor->selectAll();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page->text(), before);
    }

    // For a short text the metrics follow the edit at once, so they are compared without waiting,
    // unlike after the long paste. The accented letter and the line feed make 2 characters in 3
    // QString units, and the line feed opens a second line.
    void theToolbarShowsTheCounts()
    {
        SellerStorefrontHomeEditPage *page = openEditor();
        QVERIFY(page);
        page->editor()->setFocus();
        page->editor()->selectAll();
        QTest::keyClick(page->editor(), Qt::Key_Delete);
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(page->lineMetric()->text(), l.storefrontHomeLineCount(1));
        QCOMPARE(page->charMetric()->text(), l.storefrontHomeCharCount(0));
        page->editor()->insertPlainText(u"e\u0301\n"_qs);
        QCOMPARE(page->lineMetric()->text(), l.storefrontHomeLineCount(2));
        QCOMPARE(page->charMetric()->text(), l.storefrontHomeCharCount(2));
    }

    // Holds the page's texts against the literals above, character by character. It needs the
    // English locale, which initTestCase() sets and cleanup() restores.
    void theEnglishTextsStandAsWritten()
    {
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(SellerStorefrontHomeEditPage::sampleHtml(l), expectedEnglishSample());
        QCOMPARE(SellerStorefrontHomeEditPage::platformProductListSnippet(l), expectedPlatformSnippet());
        QCOMPARE(SellerStorefrontHomeEditPage::customProductCardSnippet(l), expectedCustomSnippet());
        QCOMPARE(SellerStorefrontHomeEditPage::aiAuthoringPrompt(l), expectedPrompt());
        // A fixed number checks the count on a real text: 36 line feeds, the last at the end, plus
        // one.
        QCOMPARE(SellerStorefrontHomeEditPage::lineCount(SellerStorefrontHomeEditPage::sampleHtml(l)), 37);
    }

    void theSamplePassesThePolicyInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("zh") << u"zh"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs;
        QTest::newRow("th") << u"th"_qs;
    }
    void theSamplePassesThePolicyInEveryLanguage()
    {
        QFETCH(QString, locale);
        // The locale is switched before the catalogue is asked for, so the texts below are built
        // in that language. It is left switched here, as cleanup() puts it back even when a check
        // fails.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        const auto &l = porlu::l10n::catalogue();
        const QString sample = SellerStorefrontHomeEditPage::sampleHtml(l);
        // The translated words are part of the text being checked, so a sample that passes in
        // English proves nothing for the others. On failure the policy's message names the reason.
        const StorefrontHomeTemplateValidation check = StorefrontHomeTemplatePolicy::validate(sample, l);
        QVERIFY2(check.isValid(), qPrintable(check.message()));
        // The localized texts go in as they are.
        QVERIFY(sample.contains(u"<h1>"_qs + l.storefrontHomeSampleHeadline() + u"</h1>"_qs));
        // The custom card block must satisfy the policy by itself, without the sample's page
        // around it, as a seller may build a page with no other product list.
        QVERIFY(StorefrontHomeTemplatePolicy::validate(SellerStorefrontHomeEditPage::customProductCardSnippet(l), l)
                    .isValid());
    }

    // ---- layout and renders ----

    void aNarrowWindowStacksTheBottomButtons_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        // The two widths lie on either side of the switch: 419 still stacks, 420 is the first with
        // one row.
        QTest::newRow("419") << 419 << true;
        QTest::newRow("420") << 420 << false;
    }
    void aNarrowWindowStacksTheBottomButtons()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        SellerStorefrontHomeEditPage *page = openEditor(QSize(width, 800));
        QVERIFY(page);
        QPushButton *restore = page->restoreButton();
        QPushButton *save = page->saveButton();
        QPushButton *preview = page->saveAndPreviewButton();
        // The buttons have their geometry only after the layout has run, so positions are read
        // once the last one has a width.
        QTRY_VERIFY(preview->width() > 0);
        if (stacked) {
            QCOMPARE(restore->x(), save->x());
            QCOMPARE(save->x(), preview->x());
            QVERIFY(restore->y() < save->y() && save->y() < preview->y());
            // Stacked buttons take the full width of the bar, the first and the last being
            // measured.
            QCOMPARE(restore->width(), page->bottomBar()->width());
            QCOMPARE(preview->width(), page->bottomBar()->width());
        } else {
            // One row: the buttons share their middle line.
            QVERIFY(qAbs(restore->geometry().center().y() - save->geometry().center().y()) <= 1);
            // One pixel of difference is allowed, since centres are whole numbers and buttons of
            // unequal height can round differently.
            QVERIFY(qAbs(save->geometry().center().y() - preview->geometry().center().y()) <= 1);
            QCOMPARE(restore->x(), 0);
            // QRect::right() is the left edge plus the width minus 1, so a button that ends flush
            // with the bar gives the bar's width minus 1.
            QCOMPARE(preview->geometry().right(), page->bottomBar()->width() - 1);
            QVERIFY(restore->width() < page->bottomBar()->width() / 2);
        }
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("errors");
        // The words "narrow" and "zh" in a row's name are read by the test and choose the window
        // size and the language, so renaming a row changes what it renders.
        QTest::newRow("light sample") << false << false;
        QTest::newRow("dark sample") << true << false;
        QTest::newRow("light errors") << false << true;
        QTest::newRow("dark errors narrow") << true << true;
        QTest::newRow("light sample zh") << false << false;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(bool, errors);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set before the editor is opened, so the page is built in them;
        // kitIsDark() then confirms that the theme reached the page.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const bool narrow = QByteArray(QTest::currentDataTag()).contains("narrow");
        const bool chinese = QByteArray(QTest::currentDataTag()).endsWith(" zh");
        if (chinese)
            porlu::l10n::LocalizationsScope::instance().setLocale(u"zh"_qs);
        // The error text has a script, a form and no product list, which fills the validation
        // panel. The other rows get an empty answer, so the sample appears in the language chosen
        // just above.
        m_server.onJson("GET", kMyHome,
                        errors ? editorHome("DRAFT", u"<section>\n  <script>fetch('/api/cart')</script>\n"
                                                     "  <form action=\"https://paypal.com/checkout\"></form>\n"
                                                     "</section>\n"_qs)
                               : QByteArray());
        SellerStorefrontHomeEditPage *page = openEditor(narrow ? QSize(400, 860) : QSize(1100, 800));
        QVERIFY(page);
        QCOMPARE(kitIsDark(page), dark);
        QCOMPARE(page->validation().isValid(), !errors);
        // Gives pending layout and painting a moment to finish before the picture is taken.
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        if (chinese)
            QCOMPARE(page->text(), SellerStorefrontHomeEditPage::sampleHtml(porlu::l10n::catalogue()));
        // The name is made of content, variant and theme: "dark errors narrow" becomes
        // storefront_home_editor_errors_narrow_dark.png and "light sample zh" becomes
        // storefront_home_editor_sample_zh_light.png. The five rows give five different names, so
        // none overwrites another.
        QVERIFY(image.save(QDir(out).filePath(u"storefront_home_editor_%1%2_%3.png"_qs.arg(
            errors ? u"errors"_qs : u"sample"_qs, narrow ? u"_narrow"_qs : (chinese ? u"_zh"_qs : QString()),
            dark ? u"dark"_qs : u"light"_qs))));
        // The style sheet and the palette belong to the application and outlast the page, so they
        // are reset here for whatever runs next.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// Creates the application object and runs the private slots as tests. The class is declared in a
// .cpp file, so its moc output has to be included below, after the class.
QTEST_MAIN(StorefrontHomeEditorTest)
#include "tst_storefront_home_editor.moc"
