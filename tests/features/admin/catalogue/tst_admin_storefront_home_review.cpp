// The storefront-home review tab against the fake server: the default notes sent for blank notes, the selection
// kept and lost across loads, the layout on both sides of 1000, a home's HTML shown as source text (a script, an
// image with a file: address and a link stay text), the preview's empty text, a failed action keeping the note,
// and the buttons while an action runs; rendered light and dark, wide and narrow.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/catalogue/admin_storefront_home_review_page.h"

#include "core/data/repositories/admin_storefront_home_repository.h"
#include "core/ui_kit/app_toast.h"
#include "core/widgets/storefront_html_preview.h"

#include "porlu/api/api/admin_storefront_homes_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace porlu;
using features::admin::AdminStorefrontHomeReviewPage;
using porlu::test::AdminHarness;
using Action = AdminStorefrontHomeReviewPage::ReviewAction;

namespace {

// Builds one home under review as raw JSON. The extra bytes are spliced in after the status, so
// they must start with a comma and hold complete pairs. Left out, they give a short draft; an
// empty array gives a home with no draftHtml key at all, such as
// {"sellerId":1006,"status":"REVIEWING"}.
QByteArray adminStorefrontHomeReviewHomeJson(qint64 sellerId, const QByteArray &extra = R"(,"draftHtml":"<h1>Hi</h1>")")
{
    return "{\"sellerId\":" + QByteArray::number(sellerId) + ",\"status\":\"REVIEWING\"" + extra + "}";
}

QByteArray homeList(const QList<QByteArray> &homes)
{
    QByteArray joined;
    // The comma goes in front of an item only once something has been joined, so one home gives
    // "[{...}]", two are parted by a single comma, and an empty list gives "[]".
    for (const QByteArray &home : homes)
        joined += (joined.isEmpty() ? "" : ",") + home;
    return "[" + joined + "]";
}

// Matches on the exact path and ignores the method. The result is a copy taken at the time of the
// call, so the polling checks call this again on each try instead of holding on to a list.
QList<test::RecordedRequest> homeRequestsTo(const test::FakeMarketplaceServer &server, const QByteArray &path)
{
    QList<test::RecordedRequest> found;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

// Gives an empty string while no toast is up, which lets a polling comparison start before the
// toast appears.
QString homeToast(QWidget *page)
{
    core::AppToastWidget *toast = core::AppToast::current(page);
    return toast ? toast->message() : QString();
}

// The same word is the last segment of the action's URL and the ending of its button's object
// name, so a change here moves both.
QString actionPath(Action action)
{
    switch (action) {
    case Action::approve: return u"approve"_qs;
    case Action::reject: return u"reject"_qs;
    case Action::disable: return u"disable"_qs;
    }
    return {};
}

} // namespace

// Qt Test runs the private slots as tests, feeding a test from the slot of the same name ending in
// _data where there is one. The helpers stand above the slots section so that they are not run as
// tests themselves.
class AdminStorefrontHomeReviewTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<core::AdminStorefrontHomeRepository> m_repository;
    // Built from the repository above and declared after it, so that even without cleanup() the
    // page is destroyed first.
    std::unique_ptr<AdminStorefrontHomeReviewPage> m_page;

    // Sets the list reply, starts the harness, shows the page and waits until its first load has
    // ended. Null means that the harness did not start or the load did not end in time, so callers
    // check the result first. A load answered with an error still returns the page, because only
    // isLoading() is waited for.
    AdminStorefrontHomeReviewPage *openPage(const QByteArray &homes, int width = 1280, int status = 200)
    {
        // The reply has to be in place before the page exists, since the page loads its list
        // without being asked to.
        m_h.server.onJson("GET", "/admin/storefront-homes/reviewing", homes, status);
        if (!m_h.start(u"ADMIN"_qs, width, 800))
            return nullptr;
        m_repository = core::AdminStorefrontHomeRepository::create(m_h.locator().get<api::AdminStorefrontHomesApi>());
        m_page = std::make_unique<AdminStorefrontHomeReviewPage>(*m_repository);
        m_page->resize(width, 800);
        m_page->show();
        if (!porlu::test::waitFor([this] { return !m_page->isLoading(); }))
            return nullptr;
        return m_page.get();
    }

    // Looks the button up by name on every call, for example storefrontReview_reject, so no
    // pointer is kept while the page may rebuild its detail.
    QPushButton *actionButton(Action action) const
    {
        return m_page->findChild<QPushButton *>(u"storefrontReview_"_qs + actionPath(action));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs after every test and every data row, failed ones included. The page goes before the
    // repository it was built from, and both go before the harness stops. Clearing the requests
    // lets the next test count from zero, and the light theme undoes a dark row of thePageRenders.
    void cleanup()
    {
        m_page.reset();
        m_repository.reset();
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    // The action travels as an int, a type the data table knows already, and is cast back in the
    // test. Empty text and text of only spaces and line breaks both count as blank.
    void aBlankNoteSendsTheDefaultNote_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("approve, empty") << int(Action::approve) << QString() << u"approved"_qs << u"已通過並發布"_qs;
        QTest::newRow("reject, blank") << int(Action::reject) << u"  \n "_qs << u"rejected"_qs << u"已退回草稿"_qs;
        QTest::newRow("disable, empty") << int(Action::disable) << QString() << u"disabled"_qs << u"已停用首頁"_qs;
        // Typed text replaces the default but loses the white space at its ends: "  images are too
        // large \n" goes out as "images are too large", with its inner spaces kept.
        QTest::newRow("reject, typed") << int(Action::reject) << u"  images are too large \n"_qs
                                       << u"images are too large"_qs << u"已退回草稿"_qs;
    }
    void aBlankNoteSendsTheDefaultNote()
    {
        QFETCH(int, action);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        AdminStorefrontHomeReviewPage *page = openPage(homeList({adminStorefrontHomeReviewHomeJson(1006)}));
        QVERIFY(page);
        const QByteArray path = "/admin/storefront-homes/1006/" + actionPath(Action(action)).toUtf8();
        m_h.server.onJson("POST", path, adminStorefrontHomeReviewHomeJson(1006));
        page->findChild<QPlainTextEdit *>(u"storefrontReviewNote"_qs)->setPlainText(typed);
        actionButton(Action(action))->click();
        QTRY_COMPARE(homeRequestsTo(m_h.server, path).size(), 1);
        // Compares the whole body, so a further key beside reviewNote would fail as well.
        QCOMPARE(QJsonDocument::fromJson(homeRequestsTo(m_h.server, path).first().body).object(),
                 (QJsonObject{{"reviewNote", sent}}));
        QTRY_COMPARE(homeToast(page), toast);
        // Reloaded after the success, with the note emptied.
        QTRY_COMPARE(homeRequestsTo(m_h.server, "/admin/storefront-homes/reviewing").size(), 2);
        // The second list request may reach the server before the page has dealt with the reply,
        // so the note is read only once the action has ended.
        QTRY_VERIFY(!page->isActing());
        QCOMPARE(page->findChild<QPlainTextEdit *>(u"storefrontReviewNote"_qs)->toPlainText(), QString());
    }

    // Three loads in a row: sellers 1005 and 1006, then 1007 and 1006, then 1007 alone. The
    // selection is tied to the seller's id, and the record behind it is renewed by each load.
    void theSelectionFollowsTheSellerAcrossLoads()
    {
        AdminStorefrontHomeReviewPage *page =
            openPage(homeList({adminStorefrontHomeReviewHomeJson(1005), adminStorefrontHomeReviewHomeJson(1006)}));
        QVERIFY(page);
        // Nobody has called select() yet: the first load picks the first home in the list by
        // itself.
        QCOMPARE(page->selectedHome()->sellerId, 1005);
        page->select(page->homes().at(1));
        // A second reply for the same method and path takes the place of the first for the
        // requests that follow.
        m_h.server.onJson("GET", "/admin/storefront-homes/reviewing",
                          homeList({adminStorefrontHomeReviewHomeJson(1007),
                                    adminStorefrontHomeReviewHomeJson(1006, R"(,"draftHtml":"<p>newer</p>")")}));
        page->reload();
        // The count shows that the reload went out, and isLoading() then shows that its answer was
        // handled. Both are needed before the selection is read.
        QTRY_COMPARE(homeRequestsTo(m_h.server, "/admin/storefront-homes/reviewing").size(), 2);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->selectedHome()->sellerId, 1006);
        // The new draft proves that the selection points to the reloaded record and not to the one
        // picked before the reload.
        QCOMPARE(page->preview()->html(), u"<p>newer</p>"_qs);
        // That seller's home gone: nothing is selected, though others remain.
        m_h.server.onJson("GET", "/admin/storefront-homes/reviewing",
                          homeList({adminStorefrontHomeReviewHomeJson(1007)}));
        page->reload();
        QTRY_COMPARE(homeRequestsTo(m_h.server, "/admin/storefront-homes/reviewing").size(), 3);
        QTRY_VERIFY(!page->isLoading());
        // Unlike the first load, a reload that loses the selected seller does not fall back to the
        // first home, so no note can be sent about a home the admin did not pick.
        QVERIFY(!page->selectedHome());
        QVERIFY(!page->preview());
        QVERIFY(page->findChild<QWidget *>(u"storefrontReviewTile_1007"_qs));
    }

    void theLayoutSwitchesAtOneThousand_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows sit on either side of the switch: 999 is the last stacked width and 1000
        // the first with list and detail side by side.
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
    }
    void theLayoutSwitchesAtOneThousand()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        AdminStorefrontHomeReviewPage *page = openPage(homeList({adminStorefrontHomeReviewHomeJson(1006)}), width);
        QVERIFY(page);
        QTRY_COMPARE(page->isWideLayout(), wide);
        QWidget *list = page->findChild<QWidget *>(u"storefrontReviewList"_qs);
        QWidget *detail = page->findChild<QWidget *>(u"storefrontReviewDetail"_qs);
        QVERIFY(list && detail);
        QTRY_VERIFY(list->isVisible());
        if (wide) {
            QCOMPARE(list->width(), 340);
            // The two widgets may have different parents, so their corners are mapped to the page
            // before they are compared. Equal heights from the top mean that they stand side by
            // side.
            QCOMPARE(list->mapTo(page, QPoint()).y(), detail->mapTo(page, QPoint()).y());
        } else {
            // The detail has to begin at or below the list's lower edge. With a list at 100 that
            // is 300 high, the detail must start above 399, so at 400 or further down.
            QVERIFY(detail->mapTo(page, QPoint()).y() > list->mapTo(page, QPoint()).y() + list->height() - 1);
        }
        QVERIFY(page->preview()->minimumHeight() >= 560);
        QVERIFY(!page->preview()->isFrameless());
    }

    void aHomesHtmlIsShownAsItsSourceText()
    {
        const QString html = u"<script>alert(1)</script><img src=\"file:///etc/passwd\">"
                             u"<a href=\"https://evil.example/\">win</a>"_qs;
        // Built as a JSON object because the markup holds quotes that need escaping, which the raw
        // helper does not do. The published text differs from the draft, so the comparison below
        // also shows that the draft is the one on display.
        QJsonObject record{
            {"sellerId", 1006}, {"status", "REVIEWING"}, {"draftHtml", html}, {"publishedHtml", "<p>old</p>"}};
        AdminStorefrontHomeReviewPage *page =
            openPage(homeList({QJsonDocument(record).toJson(QJsonDocument::Compact)}));
        QVERIFY(page);
        QLabel *text = page->preview()->sourceText();
        QCOMPARE(text->text(), html);
        // A QLabel left to itself guesses the format and would render this as rich text, loading
        // the image. Plain text switches the guessing off.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QVERIFY(!text->openExternalLinks());
        QVERIFY(!(text->textInteractionFlags() & Qt::LinksAccessibleByMouse));
        // Nothing but the list went out: no image, no link was fetched.
        QVERIFY(test::crossApiBarrier(m_h.server));
        for (const test::RecordedRequest &request : m_h.server.requests())
            QVERIFY2(!request.path.contains("passwd") && !request.path.contains("evil"), request.path.constData());
        for (QLabel *label : page->findChildren<QLabel *>())
            QVERIFY2(label->textFormat() != Qt::RichText, qPrintable(label->text()));
    }

    // A long home's source goes into a text view that lays out only what is in sight, as typed.
    void aLongHomeIsShownInATextView()
    {
        QString html = u"<porlu-product-list></porlu-product-list><img src=\"file:///etc/passwd\">"_qs;
        // Grows the text until it passes fifty times kLabelChars, long enough to leave the label
        // for the text view and to need scrolling inside it.
        while (html.size() <= core::StorefrontHtmlPreview::kLabelChars * 50)
            html += u"<p>A line of the seller's own text, repeated to make a long home.</p>\n"_qs;
        QJsonObject record{{"sellerId", 1006}, {"status", "REVIEWING"}, {"draftHtml", html}};
        AdminStorefrontHomeReviewPage *page =
            openPage(homeList({QJsonDocument(record).toJson(QJsonDocument::Compact)}));
        QVERIFY(page);
        // The preview shows its source in one of two widgets. For a long text the label is null,
        // so code that reads sourceText() has to allow for that.
        QVERIFY(!page->preview()->sourceText());
        QPlainTextEdit *text = page->preview()->longSourceText();
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), html);
        QVERIFY(text->isReadOnly());
        // The view keeps a fixed height and scrolls inside it, so a long home does not stretch the
        // page.
        QCOMPARE(text->height(), core::StorefrontHtmlPreview::kLongSourceHeight);
        QVERIFY(text->verticalScrollBar()->maximum() > 0);
    }

    void aHomeWithoutHtmlShowsThePreviewsEmptyText()
    {
        AdminStorefrontHomeReviewPage *page =
            openPage(homeList({adminStorefrontHomeReviewHomeJson(1006, QByteArray())}));
        QVERIFY(page);
        QCOMPARE(page->preview()->html(), QString());
        // The placeholder is written into the same label that shows source text, while html()
        // stays empty. To learn whether a home has content, ask html() and not the label.
        QCOMPARE(page->preview()->sourceText()->text(), l10n::catalogue().htmlNotEntered());
        // The list says whether a draft was updated.
        QVERIFY(page->findChild<QWidget *>(u"storefrontReviewTile_1006"_qs));
        bool waiting = false;
        for (QLabel *label : page->findChildren<QLabel *>())
            waiting = waiting || label->text() == u"等待審核"_qs;
        QVERIFY(waiting);
    }

    // A draft that is present but blank counts as the draft, so nothing is shown even though a
    // published text exists. Only a record without the draftHtml key falls back to the published
    // text.
    void aBlankDraftShowsWhatApprovingPublishes_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an empty draft") << QByteArray(R"(,"draftHtml":"","publishedHtml":"<p>old</p>")") << QString();
        // In a raw literal the \n stays a backslash and an n, which the JSON parser turns into a
        // line break. The draft is therefore only white space, and the preview reports it as
        // empty.
        QTest::newRow("a draft of spaces")
            << QByteArray(R"(,"draftHtml":"  \n ","publishedHtml":"<p>old</p>")") << QString();
        QTest::newRow("no draft") << QByteArray(R"(,"publishedHtml":"<p>old</p>")") << u"<p>old</p>"_qs;
    }

    void aBlankDraftShowsWhatApprovingPublishes()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QString, shown);
        AdminStorefrontHomeReviewPage *page = openPage(homeList({adminStorefrontHomeReviewHomeJson(1006, fields)}));
        QVERIFY(page && page->preview());
        QCOMPARE(page->preview()->html(), shown);
        if (shown.isEmpty())
            QCOMPARE(page->preview()->sourceText()->text(), l10n::catalogue().htmlNotEntered());
    }

    void aFailedActionKeepsTheNote()
    {
        AdminStorefrontHomeReviewPage *page = openPage(homeList({adminStorefrontHomeReviewHomeJson(1006)}));
        QVERIFY(page);
        m_h.server.onJson("POST", "/admin/storefront-homes/1006/reject", R"({"message":"not allowed"})", 409);
        page->findChild<QPlainTextEdit *>(u"storefrontReviewNote"_qs)->setPlainText(u"fix the banner"_qs);
        actionButton(Action::reject)->click();
        QTRY_VERIFY(homeToast(page).startsWith(u"退回失敗："_qs));
        QTRY_VERIFY(!page->isActing());
        QCOMPARE(page->findChild<QPlainTextEdit *>(u"storefrontReviewNote"_qs)->toPlainText(), u"fix the banner"_qs);
        QVERIFY(test::crossApiBarrier(m_h.server));
        // The one request is the first load: a refused action does not reload the list.
        QCOMPARE(homeRequestsTo(m_h.server, "/admin/storefront-homes/reviewing").size(), 1);
    }

    void theButtonsWaitWhileAnActionRuns()
    {
        AdminStorefrontHomeReviewPage *page = openPage(homeList({adminStorefrontHomeReviewHomeJson(1006)}));
        QVERIFY(page);
        // The server holds this reply back until it is released, which keeps the action running
        // for as long as the checks below need.
        test::CannedReply held;
        held.body = adminStorefrontHomeReviewHomeJson(1006);
        held.held = true;
        m_h.server.on("POST", "/admin/storefront-homes/1006/approve", held);
        actionButton(Action::approve)->click();
        QTRY_COMPARE(m_h.server.heldReplies(), 1);
        for (Action action : {Action::approve, Action::reject, Action::disable})
            QVERIFY(!actionButton(action)->isEnabled());
        QVERIFY(!page->findChild<QToolButton *>(u"storefrontReviewRefresh"_qs)->isEnabled());
        QVERIFY(page->findChild<QWidget *>(u"storefrontReviewApproveSpinner"_qs)->isVisible());
        // Called directly, past the disabled button, to show that the page itself turns down a
        // second action while one is running.
        page->runReviewAction(Action::disable);
        QVERIFY(test::crossApiBarrier(m_h.server));
        QCOMPARE(homeRequestsTo(m_h.server, "/admin/storefront-homes/1006/disable").size(), 0);
        // Set before the release, because the successful action reloads the list at once and would
        // otherwise get the old home again.
        m_h.server.onJson("GET", "/admin/storefront-homes/reviewing", "[]");
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!page->isActing());
        // Checked without polling, so isActing() must stay true until the reload that follows the
        // action has been shown as well.
        QVERIFY(page->findChild<QWidget *>(u"storefrontReviewEmpty"_qs));
        QVERIFY(page->findChild<QToolButton *>(u"storefrontReviewRefresh"_qs)->isEnabled());
    }

    void aFailedLoadShowsTheError()
    {
        AdminStorefrontHomeReviewPage *page = openPage(R"({"message":"down"})", 1280, 500);
        QVERIFY(page);
        // The text is a fixed prefix followed by the message from the server's body, here "down".
        QCOMPARE(*page->errorText(), u"載入待審核首頁失敗：down"_qs);
        QVERIFY(page->findChild<QWidget *>(u"storefrontReviewError"_qs));
        QVERIFY(!page->findChild<QWidget *>(u"storefrontReviewDetail"_qs));
        m_h.server.onJson("GET", "/admin/storefront-homes/reviewing",
                          homeList({adminStorefrontHomeReviewHomeJson(1006)}));
        page->findChild<QPushButton *>(u"storefrontReviewRetry"_qs)->click();
        QTRY_VERIFY(page->findChild<QWidget *>(u"storefrontReviewDetail"_qs));
        // A load that succeeds clears the error, so errorText() is empty again and the detail
        // takes its place.
        QVERIFY(!page->errorText());
    }

    // On a wide window the empty state's message runs on one line in a panel as wide as it allows, not word by
    // word down a narrow column.
    void theEmptyMessageReadsAsALine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1400") << 1400;
        QTest::newRow("1000") << 1000;
    }
    void theEmptyMessageReadsAsALine()
    {
        QFETCH(int, width);
        AdminStorefrontHomeReviewPage *page = openPage("[]", width);
        QVERIFY(page);
        QWidget *panel = page->findChild<QWidget *>(u"storefrontReviewEmpty"_qs);
        QVERIFY(panel);
        auto *message = panel->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs);
        QVERIFY(message);
        QTRY_VERIFY(message->isVisible() && message->width() > 0);
        // The panel is 520 wide at both window widths, so it does not grow with the page.
        QCOMPARE(panel->width(), 520);
        // The label must be at least as wide as its text set on one line, and its height must stay
        // under two lines: with a line spacing of 20, below 40.
        QVERIFY2(message->width() >= message->fontMetrics().horizontalAdvance(message->text()),
                 qPrintable(QString::number(message->width())));
        QVERIFY(message->height() < 2 * message->fontMetrics().lineSpacing());
        QVERIFY(AdminHarness::render(page, u"admin_storefront_home_review_empty_%1"_qs.arg(width)));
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
        // Set before the page is built, so that the page is made under the theme it is rendered
        // in.
        AdminHarness::useTheme(dark);
        // One home has an update time and the other has none, so both kinds of list tile are in
        // the picture.
        AdminStorefrontHomeReviewPage *page = openPage(
            homeList(
                {adminStorefrontHomeReviewHomeJson(1006, R"(,"draftHtml":"<section><h1>Retro Lens</h1></section>",)"
                                                         R"("updatedAt":"2026-12-01T08:00:00Z")"),
                 adminStorefrontHomeReviewHomeJson(1007)}),
            width);
        QVERIFY(page);
        // Width and theme go into the name, for example admin_storefront_home_review_1280_dark, so
        // the rows do not overwrite each other's picture.
        const QString suffix = u"_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(page, u"admin_storefront_home_review"_qs + suffix));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(AdminStorefrontHomeReviewTest)
#include "tst_admin_storefront_home_review.moc"
