// The seller's creator contents against the fake server: the list's empty, failed and loaded states, the cards
// and what a content may lack, the product id as the editor reads it, add and edit with the six keys as the
// server receives them, the type the editor starts with, publish and archive with their toasts, the refresh
// button during a load, the publication time in several languages, a late answer after the page closed, and
// the list and the editor rendered in both themes.
#include "seller_product_list_support.h"
#include "seller_tools_test_support.h"

#include "api_barrier.h"

#include "features/seller/presentation/creator_contents/creator_content_editor_dialog.h"
#include "features/seller/presentation/creator_contents/seller_creator_content_card.h"
#include "features/seller/presentation/creator_contents/seller_creator_contents_page.h"

#include "core/auth/sign_out_clean_ups.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/seller_creator_content_controller_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/json_parse.h"
#include "test_paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::sellerReply;

namespace {

// Drives the creator contents page through its real widgets and checks both what it shows and
// which requests a fake server recorded. A typical test changes the canned replies, opens the
// page, waits until it has settled, clicks or types through the card and editor helpers, and then
// reads the toast, the cards or the recorded requests. Requests pile up during a test, so the
// record is cleared before an action whose requests are to be counted from zero. Where nothing may
// be sent, the test first crosses the API barrier, since an empty record proves nothing while a
// request could still be on its way.
const QByteArray kContents = "/seller/creator-contents";

// A draft article of product 5903 with every field, a published video and an archived link.
const QByteArray kDraft =
    R"({"id":821,"creatorUserId":42,"productId":5903,"title":"  Roasting notes  ","summary":" Light or dark? ",)"
    R"("contentType":"ARTICLE","body":"Start at 200°C.","mediaUrl":"https://media.example/821.pdf",)"
    R"("status":"DRAFT","accessible":true,"createdAt":"2026-03-01T08:00:00Z","updatedAt":"2026-03-01T08:00:00Z"})";
// It has no summary and no media address, so its card must do without them. The time 23:30 UTC is
// chosen because it falls on the next day in Taipei, which shows whether the date is converted
// together with the hour.
const QByteArray kPublished =
    R"({"id":822,"creatorUserId":42,"productId":5903,"title":"Cupping at home","contentType":"VIDEO",)"
    R"("status":"PUBLISHED","publishedAt":"2026-03-08T23:30:00Z"})";
const QByteArray kArchived =
    R"({"id":823,"creatorUserId":42,"productId":5903,"title":"Old price list","contentType":"LINK",)"
    R"("mediaUrl":"https://media.example/old","status":"ARCHIVED","publishedAt":"2026-02-01T10:00:00Z"})";

// Joins the texts without parsing them, so each element must be a complete JSON value itself. Two
// contents give "[{...},{...}]" and an empty list gives "[]".
QByteArray sellerCreatorContentsPageListOf(const QList<QByteArray> &contents)
{
    return "[" + contents.join(',') + "]";
}

// A body that does not parse becomes a default Json instead of stopping here, so the test fails
// where it compares the body with what it expects.
Json sellerCreatorContentsPageBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

} // namespace

// One harness, initialised once, serves all the tests. Qt Test calls init and cleanup around every
// data row, so each row gets a started server, the default list of three contents and no page left
// from the row before.
class SellerCreatorContentsPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Owned by the fixture and not by the test function: a failed check returns from the test at
    // once, and cleanup still destroys the page. Tests of a closing page reset it themselves,
    // after which the helpers that read m_page must not be called until openPage has run again.
    std::unique_ptr<SellerCreatorContentsPage> m_page;

    // With `ownProducts`, the editor offers the seller's products as the program's page does.
    SellerCreatorContentsPage *openPage(QSize size = QSize(900, 900), bool ownProducts = false)
    {
        // The products service is passed as a pointer and may be null. Without it the cards name
        // no products, which is the state most tests run in; tests of the product names and of the
        // picker ask for it with ownProducts.
        m_page = std::make_unique<SellerCreatorContentsPage>(
            SellerCreatorContentsPageServices{
                .contents = m_h.locator().get<porlu::api::SellerCreatorContentControllerApi>(),
                .stores = ownProducts ? &m_h.locator().get<porlu::api::StoresApi>() : nullptr},
            std::function<void()>());
        m_page->resize(size);
        m_page->show();
        // Visibility checks and mouse clicks need a window that is really on the screen. When it
        // never appears the result is null, so QVERIFY(openPage()) fails in the calling test.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Tells only that no load is running, not that one succeeded: it also holds after a failed
    // load, so tests check the load state separately. It returns at once when a reload has not
    // begun yet, which is why tests that expect a reload wait for its GET to be recorded first.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading(); });
    }

    // The method has to be part of the filter because listing and creating share one path: GET on
    // it loads the list, POST on it creates a content. The tests also count on the path matching
    // exactly, so that an update sent to ".../821" is not taken for a create.
    QList<porlu::test::RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.requests(path)) {
            if (request.method == method)
                found.append(request);
        }
        return found;
    }

    // Finds a card by its object name, which ends in the content's id, for example
    // "sellerCreatorContentCard_821", or in "none" for a content without an id. The result is null
    // when no such card exists, and tests use that to show that a content is not displayed.
    SellerCreatorContentCard *card(const QString &key) const
    {
        return m_page->findChild<SellerCreatorContentCard *>(u"sellerCreatorContentCard_"_qs + key);
    }

    // The empty and the error panel both hold a text under the same object name, so the search
    // starts in the named panel and cannot pick up the other one's text.
    QString stateText(const QString &panel) const
    {
        return porlu::test::shownText(m_page->findChild<QWidget *>(panel), u"sellerCreatorContentsStateText"_qs);
    }

    // Polls until the page has an editor and the editor is visible, since a click need not have
    // opened it by the time it returns. An editor that exists but stays hidden counts as none, and
    // the result is null.
    CreatorContentEditorDialog *openedEditor()
    {
        CreatorContentEditorDialog *dialog = nullptr;
        return porlu::test::waitFor([&] { return (dialog = m_page->editor()) && dialog->isVisible(); }) ? dialog
                                                                                                        : nullptr;
    }

    // Returns null both when the card is missing and when its editor does not open, so one QVERIFY
    // on the result covers the whole path from card to dialog.
    CreatorContentEditorDialog *editorFor(const QString &key)
    {
        SellerCreatorContentCard *shown = card(key);
        if (!shown)
            return nullptr;
        QTest::mouseClick(shown->editButton(), Qt::LeftButton);
        return openedEditor();
    }

    // Replaces the whole text of a field, also one the editor has filled in advance. A single-line
    // field gets real key presses, so whatever follows its text runs after every character; a
    // field without a line edit is multi-line and gets its text in one step. An empty text just
    // leaves the field cleared.
    static void type(AppTextField *field, const QString &text)
    {
        if (field->lineEdit()) {
            field->lineEdit()->clear();
            QTest::keyClicks(field->lineEdit(), text);
        } else {
            field->textEdit()->setPlainText(text);
        }
    }

    // Reads the page's own toast. Warnings about the input appear on the editor instead, and tests
    // read those by passing the dialog to toastShown.
    QString toast() const { return porlu::test::toastShown(m_page.get()); }
    std::optional<ToastKind> toastKind() const
    {
        // Without a toast the kind is nullopt, so comparing it with an expected kind fails the
        // test instead of reading through a null pointer.
        AppToastWidget *shown = AppToast::current(m_page.get());
        return shown ? std::optional(shown->kind()) : std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init()
    {
        QVERIFY(m_h.start());
        // The expected times are written for Taipei, eight hours ahead of UTC. Fixing the zone
        // here keeps them independent of the zone of the machine that runs the tests.
        DateTimeFormatter::setTimeZone(QTimeZone(QByteArrayLiteral("Asia/Taipei")));
        // This is the default list. The page loads as soon as it is opened, so a test that needs
        // another list must register its own reply for the same path before it calls openPage.
        m_h.server.onJson("GET", kContents, sellerCreatorContentsPageListOf({kDraft, kPublished, kArchived}));
    }

    void cleanup()
    {
        // The page goes first, so no open page reacts to the change of language or has its server
        // stopped underneath it. The language and the time zone are shared by the whole program
        // and would otherwise carry over into the next test.
        m_page.reset();
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_h.stop();
    }

    // A 200 alone does not make a good load. An empty body counts as an empty list, but JSON that
    // breaks off or an object in place of the array is a failure just like a 400 or a 500.
    void theListOfTheServer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<LoadState>("state");
        QTest::addColumn<QString>("panel");
        QTest::newRow("an empty body") << QByteArray() << 200 << LoadState::empty << u"sellerCreatorContentsEmpty"_qs;
        QTest::newRow("an empty list") << QByteArray("[]") << 200 << LoadState::empty
                                       << u"sellerCreatorContentsEmpty"_qs;
        QTest::newRow("a refusal") << QByteArray(R"({"code":"BAD_REQUEST","message":"No store"})") << 400
                                   << LoadState::error << u"sellerCreatorContentsError"_qs;
        QTest::newRow("a server failure")
            << QByteArray(R"({"message":"boom"})") << 500 << LoadState::error << u"sellerCreatorContentsError"_qs;
        QTest::newRow("malformed JSON") << QByteArray("[{\"id\":") << 200 << LoadState::error
                                        << u"sellerCreatorContentsError"_qs;
        QTest::newRow("not a list") << QByteArray(R"({"id":1})") << 200 << LoadState::error
                                    << u"sellerCreatorContentsError"_qs;
    }
    void theListOfTheServer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(LoadState, state);
        QFETCH(QString, panel);
        m_h.server.onJson("GET", kContents, body, status);
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), state);
        // Exactly one request: a load that failed is not repeated by itself.
        QCOMPARE(sent("GET", kContents).size(), 1);
        QVERIFY(m_page->findChildren<SellerCreatorContentCard *>().isEmpty());
        // Both outcomes show a panel with a text and no cards. Only a failure also sets the error
        // text and raises an error toast; an empty list is a normal result and stays quiet.
        const bool failed = state == LoadState::error;
        QCOMPARE(stateText(panel),
                 failed ? catalog().sellerCreatorContentsLoadFailed() : catalog().sellerCreatorContentsEmpty());
        QCOMPARE(m_page->errorText().has_value(), failed);
        if (failed) {
            QTRY_COMPARE(toast(), catalog().sellerCreatorContentsLoadFailed());
            QCOMPARE(toastKind(), ToastKind::error);
        } else {
            QVERIFY(toast().isEmpty());
        }
    }

    // Takes one page through three loads by changing the canned reply between them: three
    // contents, then a 500, then a single content. The failing load is started with the button and
    // the good one with the pull, so both ways to reload are used.
    void aFailedReloadHidesTheCardsUntilTheNextGoodOne()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), LoadState::content);
        QCOMPARE(m_page->findChildren<SellerCreatorContentCard *>().size(), 3);
        m_h.server.onJson("GET", kContents, R"({"message":"boom"})", 500);
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(m_page->pageLoad().state(), LoadState::error);
        QCOMPARE(stateText(u"sellerCreatorContentsError"_qs), catalog().sellerCreatorContentsLoadFailed());
        // Polled rather than checked once, because the old card widgets may remain children of the
        // page for a moment after the load state has changed.
        QTRY_VERIFY(m_page->findChildren<SellerCreatorContentCard *>().isEmpty());
        // The contents loaded before are kept, not shown.
        QCOMPARE(m_page->contents().size(), 3);
        m_h.server.onJson("GET", kContents, sellerCreatorContentsPageListOf({kPublished}));
        m_page->refreshIndicator()->refresh();
        QTRY_COMPARE(m_page->pageLoad().state(), LoadState::content);
        QVERIFY(card(u"822"_qs));
        QTRY_COMPARE(m_page->findChildren<SellerCreatorContentCard *>().size(), 1);
    }

    // The session ends while the page is open: the load it had running is dropped, and neither the refresh
    // button nor a pull sends anything more for the ended session.
    void theEndedSessionLoadsNothingMore()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        porlu::test::CannedReply held;
        held.body = sellerCreatorContentsPageListOf({kPublished});
        // The server keeps this answer back, so the session can be ended while the load is
        // certainly under way.
        held.held = true;
        m_h.server.on("GET", kContents, held);
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        porlu::core::runSignOutCleanUps();
        // The late answer is let go only after the clean-ups have run. The record is then emptied,
        // because it holds the opening load and the refresh; the count of 0 below is about what is
        // asked for after the session ended.
        m_h.server.releaseHeldReplies();
        m_h.server.clearRequests();
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        m_page->refreshIndicator()->refresh();
        // A marker request after the clicks: once it is answered, anything they sent would have arrived.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(sent("GET", kContents).size(), 0);
        // What the dropped load would have shown never shows.
        QVERIFY(!card(u"822"_qs));
    }

    void theCardsInTheServersOrder()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        const QList<SellerCreatorContentCard *> cards = m_page->findChildren<SellerCreatorContentCard *>();
        QCOMPARE(cards.size(), 3);
        QList<int> tops;
        // The position of a card is relative to its parent, and the order of findChildren need not
        // be the order on screen. Mapping each top edge into the page gives heights that can be
        // compared: 821 above 822 above 823.
        for (const QString &key : {u"821"_qs, u"822"_qs, u"823"_qs})
            tops << card(key)->mapTo(m_page.get(), QPoint(0, 0)).y();
        QVERIFY(tops[0] < tops[1] && tops[1] < tops[2]);

        SellerCreatorContentCard *draft = card(u"821"_qs);
        // The stored title is "  Roasting notes  "; the card trims it, while the editor shows it
        // with its blanks. The plain text format makes markup in a seller's text appear as typed
        // instead of being rendered.
        QCOMPARE(draft->titleLabel()->text(), u"Roasting notes"_qs);
        QCOMPARE(draft->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(draft->statusChip()->text(), u"Draft"_qs);
        QCOMPARE(card(u"822"_qs)->statusChip()->text(), u"Published"_qs);
        QCOMPARE(card(u"823"_qs)->statusChip()->text(), u"Archived"_qs);
        QVERIFY(draft->summaryLabel());
        QCOMPARE(draft->summaryLabel()->text(), u"Light or dark?"_qs);
        QCOMPARE(draft->summaryLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(draft->productIdLabel()->text(), catalog().sellerCreatorContentsProductId(u"5903"_qs));
        QCOMPARE(draft->typeLabel()->text(), u"Type: Article"_qs);
        QCOMPARE(card(u"823"_qs)->typeLabel()->text(), u"Type: Link"_qs);
        // The draft has no publication time, so the line stays and shows a dash in its place.
        QCOMPARE(draft->publishedAtLabel()->text(), catalog().sellerCreatorContentsPublishedAt(u"-"_qs));
        QCOMPARE(draft->editButton()->text(), catalog().edit());
        QCOMPARE(draft->publishButton()->text(), catalog().sellerCreatorContentsPublish());
        QCOMPARE(draft->archiveButton()->text(), catalog().sellerCreatorContentsArchive());
        // 23:30 UTC on 8 March plus eight hours is 07:30 on 9 March, so both the day and the hour
        // have to change.
        QCOMPARE(card(u"822"_qs)->publishedAtLabel()->text(),
                 catalog().sellerCreatorContentsPublishedAt(u"Mar 9, 2026 07:30"_qs));
        // A content without a summary gets no label at all, so the accessor returns null; callers
        // must test it before use.
        QVERIFY(!card(u"822"_qs)->summaryLabel());
        // Each status offers what it is not yet: no "Publish" on a published content, no "Archive" on an
        // archived one.
        for (const QString &key : {u"821"_qs, u"822"_qs, u"823"_qs})
            QVERIFY(card(key)->editButton()->isEnabled());
        // isVisibleTo asks whether a button would show if its card did, so the answer does not
        // depend on the card's own visibility. Expected are both buttons on the draft, only
        // archive on the published content and only publish on the archived one.
        QVERIFY(draft->publishButton()->isVisibleTo(draft) && draft->archiveButton()->isVisibleTo(draft));
        QVERIFY(!card(u"822"_qs)->publishButton()->isVisibleTo(card(u"822"_qs)));
        QVERIFY(card(u"822"_qs)->archiveButton()->isVisibleTo(card(u"822"_qs)));
        QVERIFY(card(u"823"_qs)->publishButton()->isVisibleTo(card(u"823"_qs)));
        QVERIFY(!card(u"823"_qs)->archiveButton()->isVisibleTo(card(u"823"_qs)));
    }

    // A card names its product where the seller's products name it and keeps the id line below; a product
    // they do not name, a failed load of them, or a page without them shows the id alone.
    void theCardsNameTheirProducts_data()
    {
        QTest::addColumn<bool>("ownProducts");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name"); // of content 821's product 5903; empty: none shown
        // The product's stored name is "  Coffee club ", with blanks around it, so this row also
        // shows that the name is trimmed before it goes into the text.
        QTest::newRow("named") << true << 200 << catalog().sellerCreatorContentsProductName(u"Coffee club"_qs);
        QTest::newRow("failed") << true << 500 << QString();
        QTest::newRow("no products service") << false << 200 << QString();
    }

    void theCardsNameTheirProducts()
    {
        QFETCH(bool, ownProducts);
        QFETCH(int, status);
        QFETCH(QString, name);
        // The second content belongs to product 6001, which the product search does not return. It
        // must show its id alone in every row, even where the other card gets its name.
        const QByteArray other =
            R"({"id":825,"creatorUserId":42,"productId":6001,"title":"Elsewhere","status":"DRAFT"})";
        m_h.server.onJson("GET", kContents, sellerCreatorContentsPageListOf({kDraft, other}));
        Json coffee = porlu::test::sellerProductWire(5903, "ON_SALE", 5, 1, "HOME", "  Coffee club ");
        coffee["productType"] = "CREATOR_SUBSCRIPTION";
        m_h.server.on("POST", porlu::test::kStoreSearch,
                      sellerReply(status == 200 ? porlu::test::sellerProductPage({coffee})
                                                : QByteArray(R"({"code":"500","message":"down"})"),
                                  status));
        QVERIFY(openPage(QSize(900, 900), ownProducts));
        QVERIFY(settled());
        // With a products service the load asks for the products once, however many cards there
        // are; without one it never asks.
        QTRY_COMPARE(sent("POST", porlu::test::kStoreSearch).size(), ownProducts ? 1 : 0);
        // Two rows expect that no name appears. Looking before the answers had time to arrive
        // would let them pass for the wrong reason.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        if (name.isEmpty()) {
            QVERIFY(!card(u"821"_qs)->productNameLabel());
        } else {
            QTRY_VERIFY(card(u"821"_qs)->productNameLabel());
            QCOMPARE(card(u"821"_qs)->productNameLabel()->text(), name);
            QCOMPARE(card(u"821"_qs)->productNameLabel()->textFormat(), Qt::PlainText);
        }
        QCOMPARE(card(u"821"_qs)->productIdLabel()->text(), catalog().sellerCreatorContentsProductId(u"5903"_qs));
        QVERIFY(!card(u"825"_qs)->productNameLabel());
        QCOMPARE(card(u"825"_qs)->productIdLabel()->text(), catalog().sellerCreatorContentsProductId(u"6001"_qs));
    }

    // A key that is absent and a key that holds null or only blanks must give the same card, so
    // both rows share one set of expectations.
    void aContentMayLackItsFields_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("absent") << QByteArray(R"({"id":7})");
        QTest::newRow("nulls and blanks") << QByteArray(
            R"({"id":7,"title":"   ","summary":" \n ","productId":null,"contentType":null,"status":null,"publishedAt":null})");
    }
    void aContentMayLackItsFields()
    {
        QFETCH(QByteArray, content);
        m_h.server.onJson("GET", kContents, sellerCreatorContentsPageListOf({content}));
        QVERIFY(openPage());
        QVERIFY(settled());
        SellerCreatorContentCard *bare = card(u"7"_qs);
        QVERIFY(bare);
        // Each gap has its own replacement: the title becomes the "untitled" text, a missing
        // summary removes its label, and status, product id, type and publication time become a
        // dash.
        QCOMPARE(bare->titleLabel()->text(), catalog().creatorContentUntitled());
        QCOMPARE(bare->statusChip()->text(), u"-"_qs);
        QVERIFY(!bare->summaryLabel());
        QCOMPARE(bare->productIdLabel()->text(), catalog().sellerCreatorContentsProductId(u"-"_qs));
        QCOMPARE(bare->typeLabel()->text(), catalog().sellerCreatorContentsType(u"-"_qs));
        QCOMPARE(bare->publishedAtLabel()->text(), catalog().sellerCreatorContentsPublishedAt(u"-"_qs));
    }

    void theProductIdAsTheEditorReadsIt_data()
    {
        QTest::addColumn<QString>("typed");
        // Qt Test requires the streamed value to have exactly the column's type, so each row
        // spells out std::optional<qint64>. An empty optional stands for text that is refused.
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::newRow("blanks around a number") << u"  42 \t"_qs << std::optional<qint64>(42);
        QTest::newRow("a plus sign") << u"+42"_qs << std::optional<qint64>(42);
        QTest::newRow("a minus sign") << u"-42"_qs << std::optional<qint64>(-42);
        // A 0x prefix in either case switches to base 16, and a sign may stand in front of it:
        // "-0x10" is -16.
        QTest::newRow("hexadecimal") << u"0x1F"_qs << std::optional<qint64>(31);
        QTest::newRow("hexadecimal, capital X") << u"0XfF"_qs << std::optional<qint64>(255);
        QTest::newRow("signed hexadecimal") << u"-0x10"_qs << std::optional<qint64>(-16);
        QTest::newRow("the largest") << u"9223372036854775807"_qs
                                     << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("the smallest") << u"-9223372036854775808"_qs
                                      << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("the largest in hexadecimal")
            << u"0x7FFFFFFFFFFFFFFF"_qs << std::optional<qint64>(std::numeric_limits<qint64>::max());
        // The limits themselves are accepted, and one step past them is refused instead of
        // wrapping around. The same goes for hexadecimal: 0x8000000000000000 is one above the
        // largest value and is not read as the smallest negative one.
        QTest::newRow("one beyond") << u"9223372036854775808"_qs << std::optional<qint64>();
        QTest::newRow("one below") << u"-9223372036854775809"_qs << std::optional<qint64>();
        QTest::newRow("beyond in hexadecimal") << u"0x8000000000000000"_qs << std::optional<qint64>();
        QTest::newRow("a fraction") << u"4.2"_qs << std::optional<qint64>();
        // Only integer notation counts. "42.0" and "1e3" are refused although their values are
        // whole numbers.
        QTest::newRow("a whole decimal") << u"42.0"_qs << std::optional<qint64>();
        QTest::newRow("an exponent") << u"1e3"_qs << std::optional<qint64>();
        QTest::newRow("letters") << u"abc"_qs << std::optional<qint64>();
        QTest::newRow("digits and letters") << u"42abc"_qs << std::optional<qint64>();
        QTest::newRow("a blank inside") << u"4 2"_qs << std::optional<qint64>();
        QTest::newRow("two signs") << u"--42"_qs << std::optional<qint64>();
        QTest::newRow("a bare prefix") << u"0x"_qs << std::optional<qint64>();
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        QTest::newRow("blanks only") << u"   "_qs << std::optional<qint64>();
    }
    void theProductIdAsTheEditorReadsIt()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<qint64>, id);
        QCOMPARE(CreatorContentEditorDialog::parseProductId(typed), id);
    }

    void anInvalidProductIdKeepsTheEditorOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a fraction") << u"4.2"_qs;
        QTest::newRow("letters") << u"abc"_qs;
        QTest::newRow("empty") << QString();
    }
    void anInvalidProductIdKeepsTheEditorOpen()
    {
        QFETCH(QString, typed);
        QVERIFY(openPage());
        QVERIFY(settled());
        QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
        CreatorContentEditorDialog *dialog = openedEditor();
        QVERIFY(dialog);
        type(dialog->productIdField(), typed);
        type(dialog->titleField(), u"Kept as typed"_qs);
        // The page's own load is already on record. Clearing here means that any request found at
        // the end can only come from pressing save.
        m_h.server.clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::toastShown(dialog), catalog().sellerCreatorContentsInvalidProductId());
        QCOMPARE(AppToast::current(dialog)->kind(), ToastKind::warning);
        QVERIFY(dialog->isVisible());
        // request() stays empty when the input is refused, so the caller has nothing to send. The
        // fields keep what was typed, neither trimmed nor reset, for the seller to correct.
        QVERIFY(!dialog->request());
        QCOMPARE(dialog->productIdField()->text(), typed);
        QCOMPARE(dialog->titleField()->text(), u"Kept as typed"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.server.requests().isEmpty());
    }

    void addingSendsCreateWithTheSixKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("from the app bar") << u"sellerCreatorContentsAddButton"_qs;
        QTest::newRow("from the floating button") << u"sellerCreatorContentsFloatingAddButton"_qs;
    }
    void addingSendsCreateWithTheSixKeys()
    {
        QFETCH(QString, button);
        QVERIFY(openPage());
        QVERIFY(settled());
        m_h.server.onJson("POST", kContents, R"({"id":824,"productId":5903,"status":"DRAFT"})");
        auto *pressed = m_page->findChild<QAbstractButton *>(button);
        QVERIFY(pressed && pressed->isVisible());
        // The two buttons carry the same label in different places, one as its tooltip and the
        // other as its text, so the tooltip is taken where there is one.
        QCOMPARE(pressed->toolTip().isEmpty() ? pressed->text() : pressed->toolTip(),
                 catalog().sellerCreatorContentsAddContent());
        QTest::mouseClick(pressed, Qt::LeftButton);
        CreatorContentEditorDialog *dialog = openedEditor();
        QVERIFY(dialog);
        QVERIFY(dialog->isAdding());
        QCOMPARE(dialog->windowTitle(), catalog().sellerCreatorContentsCreateTitle());
        QVERIFY(dialog->productIdField()->isEnabled());
        QVERIFY(dialog->productIdField()->text().isEmpty());
        QCOMPARE(dialog->typeBox()->currentText(), u"Article"_qs);
        QCOMPARE(dialog->typeBox()->count(), 4);
        // The inputs cover the clean-up on saving: " 5903 " becomes the number 5903, the summary
        // loses its outer blanks, and a title or body made only of blanks is sent as null. The
        // media address goes out as typed, without any check of its form.
        type(dialog->productIdField(), u" 5903 "_qs);
        type(dialog->titleField(), u"   "_qs);
        type(dialog->summaryField(), u"  Beans of March  "_qs);
        dialog->typeBox()->setCurrentIndex(dialog->typeBox()->findText(u"Video"_qs));
        type(dialog->bodyField(), u" \n "_qs);
        type(dialog->mediaUrlField(), u"not even an address"_qs);
        m_h.server.clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        QTRY_COMPARE(sent("POST", kContents).size(), 1);
        const Json body = sellerCreatorContentsPageBodyOf(sent("POST", kContents).at(0));
        const Json expected = {{"productId", 5903},      {"title", nullptr}, {"summary", "Beans of March"},
                               {"contentType", "VIDEO"}, {"body", nullptr},  {"mediaUrl", "not even an address"}};
        // Comparing the whole dumped text is stricter than looking up single keys: a key left out
        // instead of sent as null, or an additional one, makes the texts differ.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
        QTRY_COMPARE(toast(), catalog().sellerCreatorContentsSaved());
        QCOMPARE(toastKind(), ToastKind::success);
        // Then the list again.
        QTRY_COMPARE(sent("GET", kContents).size(), 1);
        // Waiting for the end of the load means something only now that its GET has been recorded;
        // before that, settled could return while the reload had not started.
        QVERIFY(settled());
        QVERIFY(!m_page->editor());
    }

    // Adding, the editor offers the seller's own subscription products (other kinds and deleted ones are left
    // out): picking one writes its id, a typed id names its product, and the save sends the id.
    void theEditorOffersTheSellersSubscriptionProducts()
    {
        // Of the four products two may be offered: 5903, and 5906 although it is off sale. The
        // kettle is not given the subscription type, and 5905 is a subscription but deleted.
        Json coffee = porlu::test::sellerProductWire(5903, "ON_SALE", 5, 1, "HOME", "Coffee club");
        coffee["productType"] = "CREATOR_SUBSCRIPTION";
        Json kettle = porlu::test::sellerProductWire(5904, "ON_SALE", 5, 1, "HOME", "Kettle");
        Json gone = porlu::test::sellerProductWire(5905, "DELETED", 5, 1, "HOME", "Old club");
        gone["productType"] = "CREATOR_SUBSCRIPTION";
        Json tea = porlu::test::sellerProductWire(5906, "OFF_SALE", 5, 1, "HOME", "<b>Tea</b> letters");
        tea["productType"] = "CREATOR_SUBSCRIPTION";
        m_h.server.onJson("POST", porlu::test::kStoreSearch,
                          porlu::test::sellerProductPage({coffee, kettle, gone, tea}));
        QVERIFY(openPage(QSize(900, 900), true));
        QVERIFY(settled());
        // The load has asked for the products once to name the cards' products.
        QTRY_VERIFY(card(u"821"_qs) && card(u"821"_qs)->productNameLabel());
        // Remembered so that the editor's own search can be told apart from the page's: after the
        // editor has opened, exactly one more is expected.
        const qsizetype searchedByTheLoad = sent("POST", porlu::test::kStoreSearch).size();
        QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
        CreatorContentEditorDialog *dialog = openedEditor();
        QVERIFY(dialog && dialog->productPicker());
        QComboBox *picker = dialog->productPicker();
        // Two offered products plus the placeholder at index 0 make 3. The list is polled for
        // because it arrives only after the dialog has opened.
        QTRY_COMPARE(picker->count(), 3);
        QVERIFY(picker->isEnabled());
        QCOMPARE(picker->itemText(0), catalog().sellerCreatorContentsProductPickerPlaceholder());
        QCOMPARE(picker->itemText(1), catalog().sellerCreatorContentsProductPickerEntry(u"Coffee club"_qs, u"5903"_qs));
        QCOMPARE(picker->itemText(2),
                 catalog().sellerCreatorContentsProductPickerEntry(u"<b>Tea</b> letters"_qs, u"5906"_qs));
        // Spells out one entry in full. The comparisons above build their expected text from the
        // same catalog call, so on their own they would not notice a change in the wording.
        QCOMPARE(catalog().sellerCreatorContentsProductPickerEntry(u"Coffee club"_qs, u"5903"_qs),
                 u"Coffee club (ID 5903)"_qs);
        QCOMPARE(sent("POST", porlu::test::kStoreSearch).size(), searchedByTheLoad + 1);
        // Picked with the keyboard, as the seller would.
        picker->setFocus();
        // The first press moves from the placeholder to index 1, the second to index 2, which is
        // product 5906, and its id must then stand in the field.
        QTest::keyClick(picker, Qt::Key_Down);
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(picker->currentIndex(), 2);
        QCOMPARE(dialog->productIdField()->text(), u"5906"_qs);
        // The link also works in the other direction: a typed 5903 selects index 1, while 42
        // belongs to no offered product and returns the picker to the placeholder without touching
        // the typed id.
        type(dialog->productIdField(), u"5903"_qs);
        QCOMPARE(picker->currentIndex(), 1);
        type(dialog->productIdField(), u"42"_qs);
        QCOMPARE(picker->currentIndex(), 0);
        picker->setFocus();
        // From the placeholder one press leads to index 1, and its id 5903 replaces the typed 42.
        // The save below must send this last value.
        QTest::keyClick(picker, Qt::Key_Down);
        QCOMPARE(dialog->productIdField()->text(), u"5903"_qs);
        m_h.server.onJson("POST", kContents, R"({"id":824,"productId":5903,"status":"DRAFT"})");
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(sent("POST", kContents).size(), 1);
        QVERIFY(sellerCreatorContentsPageBodyOf(sent("POST", kContents).at(0))["productId"] == Json(5903));
    }

    // Without the products (a failed load, or none of them a subscription) the editor says so; the id is typed.
    void theEditorWithoutProductsToOffer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("note");
        // Both rows leave the picker with its "none" text. Only the failed search adds a note, so
        // that a seller can tell a failure from having no subscription products.
        QTest::newRow("failed") << 500 << catalog().sellerCreatorContentsProductPickerNone()
                                << catalog().sellerCreatorContentsProductPickerFailed();
        QTest::newRow("none") << 200 << catalog().sellerCreatorContentsProductPickerNone() << QString();
    }
    void theEditorWithoutProductsToOffer()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, note);
        // A product of another kind: the search succeeds and returns something, yet nothing in it
        // can be offered.
        Json kettle = porlu::test::sellerProductWire(5904, "ON_SALE", 5, 1, "HOME", "Kettle");
        m_h.server.on("POST", porlu::test::kStoreSearch,
                      sellerReply(status == 200 ? porlu::test::sellerProductPage({kettle})
                                                : QByteArray(R"({"code":"500","message":"down"})"),
                                  status));
        QVERIFY(openPage(QSize(900, 900), true));
        QVERIFY(settled());
        QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
        CreatorContentEditorDialog *dialog = openedEditor();
        QVERIFY(dialog && dialog->productPicker());
        // The text is polled for because the search may still be running when the dialog appears.
        // After that the picker holds this one entry and is disabled, while the id field stays
        // open for typing.
        QTRY_COMPARE(dialog->productPicker()->itemText(0), shown);
        QCOMPARE(dialog->productPicker()->count(), 1);
        QVERIFY(!dialog->productPicker()->isEnabled());
        QCOMPARE(dialog->productPickerNote()->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(dialog->productPickerNote()->text(), note);
        QVERIFY(dialog->productIdField()->isEnabled());
        dialog->reject();
    }

    // Editing keeps its product: nothing to pick, nothing asked for.
    void editingOffersNoProducts()
    {
        QVERIFY(openPage(QSize(900, 900), true));
        QVERIFY(settled());
        // What the load asked to name the cards' products, and nothing more for the editor.
        QTRY_COMPARE(sent("POST", porlu::test::kStoreSearch).size(), 1);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        CreatorContentEditorDialog *dialog = editorFor(u"821"_qs);
        QVERIFY(dialog);
        QVERIFY(!dialog->productPicker());
        // If opening the editor had started a search, it would have reached the server by now, so
        // the unchanged count of 1 is conclusive.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(sent("POST", porlu::test::kStoreSearch).size(), 1);
        dialog->reject();
    }

    void editingSendsUpdateWithTheId()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        m_h.server.onJson("POST", kContents + "/821", R"({"id":821})");
        CreatorContentEditorDialog *dialog = editorFor(u"821"_qs);
        QVERIFY(dialog);
        QVERIFY(!dialog->isAdding());
        QCOMPARE(dialog->windowTitle(), catalog().sellerCreatorContentsEditTitle());
        // The product of an existing content is fixed: its id is shown but cannot be edited. It is
        // still sent along, since the update carries the same six keys as a create.
        QVERIFY(!dialog->productIdField()->isEnabled());
        QCOMPARE(dialog->productIdField()->text(), u"5903"_qs);
        // The stored texts as they are, blanks included.
        QCOMPARE(dialog->titleField()->text(), u"  Roasting notes  "_qs);
        QCOMPARE(dialog->summaryField()->text(), u" Light or dark? "_qs);
        QCOMPARE(dialog->bodyField()->text(), u"Start at 200°C."_qs);
        QCOMPARE(dialog->mediaUrlField()->text(), u"https://media.example/821.pdf"_qs);
        type(dialog->titleField(), u"Roasting notes, second edition"_qs);
        m_h.server.clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        QTRY_COMPARE(sent("POST", kContents + "/821").size(), 1);
        // A save must go to one path only. A second request to the list path would create a copy
        // of the content.
        QVERIFY(sent("POST", kContents).isEmpty());
        // Only the title was edited, yet the stored " Light or dark? " goes out without its outer
        // blanks: trimming applies to every save, not only to fields that were changed.
        const Json expected = {{"productId", 5903},           {"title", "Roasting notes, second edition"},
                               {"summary", "Light or dark?"}, {"contentType", "ARTICLE"},
                               {"body", "Start at 200°C."},   {"mediaUrl", "https://media.example/821.pdf"}};
        QCOMPARE(QString::fromStdString(sellerCreatorContentsPageBodyOf(sent("POST", kContents + "/821").at(0)).dump()),
                 QString::fromStdString(expected.dump()));
        QTRY_COMPARE(toast(), catalog().sellerCreatorContentsSaved());
        QTRY_COMPARE(sent("GET", kContents).size(), 1);
    }

    void aContentWithoutIdIsAddedAndCannotBePublished()
    {
        m_h.server.onJson("GET", kContents,
                          sellerCreatorContentsPageListOf({R"({"productId":5903,"title":"Never stored"})"}));
        m_h.server.onJson("POST", kContents, R"({"id":900})");
        QVERIFY(openPage());
        QVERIFY(settled());
        SellerCreatorContentCard *unsaved = card(u"none"_qs);
        QVERIFY(unsaved);
        m_h.server.clearRequests();
        // Publish and archive need an id for their path. Without one a click does nothing at all:
        // no request and no toast.
        QTest::mouseClick(unsaved->publishButton(), Qt::LeftButton);
        QTest::mouseClick(unsaved->archiveButton(), Qt::LeftButton);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.server.requests().isEmpty());
        QVERIFY(toast().isEmpty());

        CreatorContentEditorDialog *dialog = editorFor(u"none"_qs);
        QVERIFY(dialog);
        // The dialog is titled as an edit because it was opened from a card, but the save goes to
        // the create path, as there is no id to update. The server's reply is registered on that
        // path for this reason.
        QCOMPARE(dialog->windowTitle(), catalog().sellerCreatorContentsEditTitle());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(sent("POST", kContents).size(), 1);
        QCOMPARE(QString::fromStdString(
                     sellerCreatorContentsPageBodyOf(sent("POST", kContents).at(0)).value("productId", Json()).dump()),
                 u"5903"_qs);
        QTRY_COMPARE(toast(), catalog().sellerCreatorContentsSaved());
    }

    // Here the seller cannot repair the input: the product id field is both empty and locked. The
    // empty text does not parse as an id, so the save ends at the same warning as a mistyped one
    // and nothing is sent.
    void editingAContentWithoutProductStopsAtTheWarning()
    {
        m_h.server.onJson("GET", kContents, sellerCreatorContentsPageListOf({R"({"id":5,"title":"Orphan"})"}));
        QVERIFY(openPage());
        QVERIFY(settled());
        CreatorContentEditorDialog *dialog = editorFor(u"5"_qs);
        QVERIFY(dialog);
        QVERIFY(!dialog->productIdField()->isEnabled());
        QVERIFY(dialog->productIdField()->text().isEmpty());
        m_h.server.clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::toastShown(dialog), catalog().sellerCreatorContentsInvalidProductId());
        QVERIFY(dialog->isVisible());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.server.requests().isEmpty());
    }

    void theTypeTheEditorStartsWith_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("selected");
        // The column holds raw JSON, quotes included, because it is spliced into the reply below.
        // That lets the "none" row send a real null and not the text "null".
        QTest::newRow("a video") << QByteArray(R"("VIDEO")") << u"VIDEO"_qs;
        QTest::newRow("a file") << QByteArray(R"("FILE")") << u"FILE"_qs;
        QTest::newRow("a link") << QByteArray(R"("LINK")") << u"LINK"_qs;
        QTest::newRow("none") << QByteArray("null") << u"ARTICLE"_qs;
        // A type the editor does not know falls back to ARTICLE, as a missing one does.
        QTest::newRow("outside the vocabulary") << QByteArray(R"("PODCAST")") << u"ARTICLE"_qs;
        QTest::newRow("the open fallback") << QByteArray(R"("unknown_default_open_api")") << u"ARTICLE"_qs;
    }
    void theTypeTheEditorStartsWith()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, selected);
        m_h.server.onJson("GET", kContents,
                          "[{\"id\":9,\"productId\":5903,\"title\":\"Typed\",\"contentType\":" + contentType + "}]");
        m_h.server.onJson("POST", kContents + "/9", R"({"id":9})");
        QVERIFY(openPage());
        QVERIFY(settled());
        CreatorContentEditorDialog *dialog = editorFor(u"9"_qs);
        QVERIFY(dialog);
        QCOMPARE(dialog->typeBox()->currentText(), SellerCreatorContentCard::typeText(selected));
        // The fallback is a real choice and not just a display. Saving a content whose type
        // arrived as PODCAST, without touching the box, sends ARTICLE to the server.
        QCOMPARE(dialog->contentType().wireText(), selected);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(sent("POST", kContents + "/9").size(), 1);
        // A dumped JSON string keeps its quotes, so the expected value is wrapped in quotes as
        // well.
        QCOMPARE(QString::fromStdString(sellerCreatorContentsPageBodyOf(sent("POST", kContents + "/9").at(0))
                                            .value("contentType", Json())
                                            .dump()),
                 u"\""_qs + selected + u"\""_qs);
    }

    void cancelSendsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("the cancel button") << false;
        QTest::newRow("escape") << true;
    }
    void cancelSendsNothing()
    {
        QFETCH(bool, escape);
        QVERIFY(openPage());
        QVERIFY(settled());
        CreatorContentEditorDialog *dialog = editorFor(u"821"_qs);
        QVERIFY(dialog);
        QCOMPARE(dialog->cancelButton()->text(), catalog().cancel());
        QCOMPARE(dialog->saveButton()->text(), catalog().save());
        // The title is changed first, so that there is something to lose: both ways of leaving
        // must drop the edit without a request or a toast.
        type(dialog->titleField(), u"Not saved"_qs);
        m_h.server.clearRequests();
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // The page lets go of its editor once it has closed, which need not happen within the
        // click itself, so this is polled.
        QTRY_VERIFY(!m_page->editor());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.server.requests().isEmpty());
        QVERIFY(toast().isEmpty());
    }

    // The toast of a refused save appears on the page, not on the dialog as the input warning
    // does. Nothing changed on the server, so the list is not loaded again and its three cards
    // stay.
    void aFailedSaveShowsItsToastAndKeepsTheList()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        m_h.server.onJson("POST", kContents + "/821", R"({"code":"NOT_OWNER","message":"Not your product"})", 400);
        CreatorContentEditorDialog *dialog = editorFor(u"821"_qs);
        QVERIFY(dialog);
        m_h.server.clearRequests();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(toast(), catalog().sellerCreatorContentsSaveFailed());
        QCOMPARE(toastKind(), ToastKind::error);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(sent("GET", kContents).isEmpty());
        QCOMPARE(m_page->findChildren<SellerCreatorContentCard *>().size(), 3);
    }

    void publishAndArchive_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("publish");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const auto &l = catalog();
        // Each row presses a button that the card really offers for its status: publish on the
        // draft 821 and the archived 823, archive on the published 822. The refusals use different
        // status codes and must both end in the failure text of their action.
        QTest::newRow("publish a draft") << u"821"_qs << true << 200 << l.sellerCreatorContentsPublished();
        QTest::newRow("publish an archived one") << u"823"_qs << true << 200 << l.sellerCreatorContentsPublished();
        QTest::newRow("publish refused") << u"821"_qs << true << 400 << l.sellerCreatorContentsPublishFailed();
        QTest::newRow("archive a published one") << u"822"_qs << false << 200 << l.sellerCreatorContentsArchived();
        QTest::newRow("archive refused") << u"822"_qs << false << 409 << l.sellerCreatorContentsArchiveFailed();
    }
    void publishAndArchive()
    {
        QFETCH(QString, content);
        QFETCH(bool, publish);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The action is the last part of the path, so archiving content 822 posts to
        // "/seller/creator-contents/822/archive".
        const QByteArray path = kContents + '/' + content.toLatin1() + (publish ? "/publish" : "/archive");
        m_h.server.onJson("POST", path,
                          status == 200 ? QByteArray(R"({"id":)" + content.toLatin1() + "}")
                                        : QByteArray(R"({"code":"INVALID_STATUS","message":"Not now"})"),
                          status);
        QVERIFY(openPage());
        QVERIFY(settled());
        m_h.server.clearRequests();
        SellerCreatorContentCard *shown = card(content);
        QTest::mouseClick(publish ? shown->publishButton() : shown->archiveButton(), Qt::LeftButton);
        QTRY_COMPARE(toast(), message);
        QCOMPARE(toastKind(), status == 200 ? ToastKind::success : ToastKind::error);
        QCOMPARE(sent("POST", path).size(), 1);
        // The path already names the content and the action, so the request carries no body.
        QVERIFY(sent("POST", path).at(0).body.isEmpty());
        // Only a success reloads the list, which is how the card gets its new status and buttons.
        // After a refusal the list is still correct, and the barrier makes sure that no reload was
        // on its way.
        if (status == 200) {
            QTRY_COMPARE(sent("GET", kContents).size(), 1);
        } else {
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QVERIFY(sent("GET", kContents).isEmpty());
        }
        QVERIFY(settled());
    }

    void theRefreshButtonWaitsForTheLoadAndAPullDoesNot()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        QVERIFY(m_page->refreshButton()->isEnabled());
        QCOMPARE(m_page->refreshButton()->toolTip(), catalog().refresh());
        m_h.server.clearRequests();
        // The last argument holds the reply back, which freezes the page in its loading state for
        // as long as the checks need.
        m_h.server.on("GET", kContents, sellerReply(sellerCreatorContentsPageListOf({kDraft}), 200, true));
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        // Once the server holds the request, the load is known to be running and cannot finish
        // before the release.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(m_page->pageLoad().state(), LoadState::loading);
        QVERIFY(m_page->findChild<QProgressBar *>(u"sellerCreatorContentsProgress"_qs));
        QVERIFY(!m_page->refreshButton()->isEnabled());
        QCOMPARE(m_page->shownBody()->objectName(), u"sellerCreatorContentsProgress"_qs);
        // A pull during the load asks again.
        m_page->refreshIndicator()->refresh();
        // A second held reply shows that the pull sent its own request while the first was still
        // unanswered. The button, being disabled during a load, cannot do that.
        QVERIFY(m_h.server.waitForHeldReplies(2));
        QCOMPARE(sent("GET", kContents).size(), 2);
        // Both answers are let go together; the page must come to rest with the content shown and
        // the button enabled again.
        m_h.server.releaseHeldReplies();
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), LoadState::content);
        QVERIFY(m_page->refreshButton()->isEnabled());
        QVERIFY(card(u"821"_qs));
    }

    void thePublicationTimeInTheLanguages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        // 2026-03-08 23:30 UTC is 07:30 on 9 March in Taipei.
        QTest::newRow("en") << u"en"_qs << u"Mar 9, 2026 07:30"_qs;
        QTest::newRow("en_US") << u"en_US"_qs << u"Mar 9, 2026 07:30"_qs;
        QTest::newRow("zh") << u"zh"_qs << u"2026年3月9日 07:30"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"2026年3月9日 07:30"_qs;
        QTest::newRow("th") << u"th"_qs << u"9 มี.ค. 2026 07:30"_qs;
        // A language without its own pattern gets the English form.
        QTest::newRow("a language without a pattern") << u"de"_qs << u"Mar 9, 2026 07:30"_qs;
    }
    void thePublicationTimeInTheLanguages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        // The text is made by a static function that takes the language as an argument, so these
        // rows need neither a page nor a change of the program's language. The time zone still
        // comes from init.
        const auto instant = porlu::api::WireDateTime::parse(u"2026-03-08T23:30:00Z");
        QCOMPARE(SellerCreatorContentCard::publishedAtText(instant, locale), time);
        // An afternoon stays on the 24-hour clock.
        QVERIFY(
            SellerCreatorContentCard::publishedAtText(porlu::api::WireDateTime::parse(u"2026-03-09T07:05:00Z"), locale)
                .endsWith(u" 15:05"_qs));
        // Without a time the text is a dash in every language.
        QCOMPARE(SellerCreatorContentCard::publishedAtText(std::nullopt, locale), u"-"_qs);
    }

    void thePublicationTimeOnTheCardInTwoLanguages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("en") << u"en"_qs << u"Mar 9, 2026 07:30"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"2026年3月9日 07:30"_qs;
    }
    void thePublicationTimeOnTheCardInTwoLanguages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(card(u"822"_qs)->publishedAtLabel()->text(), catalog().sellerCreatorContentsPublishedAt(time));
        // The comparison above puts the same text on both sides, so it would still hold if a
        // translation left the time out. This check makes sure that the time is really in it.
        QVERIFY(catalog().sellerCreatorContentsPublishedAt(time).contains(time));
    }

    void theEditorWidthFollowsTheWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("width");
        // The rows fit a width of the window less 80, at most 560 and never negative: 640 - 80 is
        // exactly 560, 500 - 80 gives 420, and 60 - 80 ends at 0.
        QTest::newRow("wide") << 1400 << 560;
        QTest::newRow("just wide enough") << 640 << 560;
        QTest::newRow("narrower") << 500 << 420;
        QTest::newRow("too narrow") << 60 << 0;
    }
    void theEditorWidthFollowsTheWindow()
    {
        QFETCH(int, window);
        QFETCH(int, width);
        QCOMPARE(CreatorContentEditorDialog::contentWidthFor(window), width);
        // The narrowest row tests the calculation alone; no page is opened in a window of 60
        // pixels.
        if (window < 400)
            return;
        QVERIFY(openPage(QSize(window, 800)));
        QVERIFY(settled());
        QTest::mouseClick(m_page->addButton(), Qt::LeftButton);
        CreatorContentEditorDialog *dialog = openedEditor();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QWidget *>(u"creatorContentEditorFields"_qs)->width(), width);
        // The whole dialog must leave a margin inside the window as well: in a window of 500 by
        // 800 it may be at most 468 wide and 752 high.
        QVERIFY(dialog->width() <= window - 32);
        QVERIFY(dialog->height() <= 800 - 48);
    }

    void aLateAnswerAfterThePageClosedChangesNothing()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        // The publish request is answered only on release, so the page can be destroyed while the
        // answer is still outstanding.
        m_h.server.on("POST", kContents + "/821/publish", sellerReply(R"({"id":821})", 200, true));
        QTest::mouseClick(card(u"821"_qs)->publishButton(), Qt::LeftButton);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Created before the release, so that it is already watching when the late reply comes in.
        porlu::test::ApiReplies replies;
        m_page.reset();
        m_h.server.clearRequests();
        m_h.server.releaseHeldReplies();
        // The reply must have reached the client before the test looks for consequences. Otherwise
        // it could end before the code that handles the answer had any chance to run without its
        // page.
        QVERIFY(replies.waitFor("/seller/creator-contents/821/publish"));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // No reload follows.
        QVERIFY(sent("GET", kContents).isEmpty());
    }

    void theEditorClosesWithItsPage()
    {
        QVERIFY(openPage());
        QVERIFY(settled());
        // A QPointer turns null when its object is destroyed, so the check after the reset shows
        // that the dialog was deleted with the page and not merely hidden.
        QPointer<CreatorContentEditorDialog> dialog = editorFor(u"821"_qs);
        QVERIFY(dialog);
        m_h.server.clearRequests();
        m_page.reset();
        QVERIFY(!dialog);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.server.requests().isEmpty());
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
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // The theme is set before the page is opened, so the page and later the editor are built
        // in it.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const QString variant = dark ? u"dark"_qs : u"light"_qs;
        const QString out = porlu::test::outputPath(QStringLiteral("renders"));
        QDir().mkpath(out);
        QVERIFY(openPage(QSize(820, 980)));
        QVERIFY(settled());
        QCOMPARE(kitIsDark(m_page.get()), dark);
        QTest::qWait(50);
        const QImage list = m_page->grab().toImage();
        QVERIFY(list.save(out + u"/seller_creator_contents_"_qs + variant + u".png"_qs));
        // Samples one background pixel in the middle, 4 above the lower edge. Lightness runs from
        // 0 to 255, so below 128 counts as dark; this catches a picture whose background does not
        // follow the theme even though the page reports it.
        QCOMPARE(list.pixelColor(list.width() / 2, list.height() - 4).lightness() < 128, dark);

        CreatorContentEditorDialog *dialog = editorFor(u"821"_qs);
        QVERIFY(dialog);
        QTest::qWait(50);
        const QImage editor = dialog->grab().toImage();
        QVERIFY(!editor.isNull());
        QVERIFY(editor.save(out + u"/seller_creator_content_editor_"_qs + variant + u".png"_qs));
        dialog->reject();
        // Palette and theme belong to the application and outlive the page, so the light ones are
        // put back for the tests that follow.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }

    void theRouteBuildsThePage()
    {
        // Pins the address as a literal, since other code may link to it as text. The rest of the
        // test goes through the registry, as navigation does, and not through the page's
        // constructor.
        QCOMPARE(SellerCreatorContentsRoute::path.toString(), u"/seller/creator-contents"_qs);
        PageRegistry &pages = PageRegistry::instance();
        QVERIFY(pages.hasPage<SellerCreatorContentsRoute>());
        RouteData data;
        data.route = SellerCreatorContentsRoute();
        data.path = SellerCreatorContentsRoute::path.toString();
        std::unique_ptr<QWidget> page(
            pages.build(SellerCreatorContentsRoute::page(), data, m_h.locator().get<AppRouter>(), nullptr));
        // The registry returns a plain QWidget. The cast gives null if the route is registered
        // with a different page, and the unique_ptr destroys the widget at the end of the test,
        // before cleanup stops the server.
        auto *contents = qobject_cast<SellerCreatorContentsPage *>(page.get());
        QVERIFY(contents);
        // The page is never shown here, so this also tells that it loads by itself once built. The
        // three contents come from the default list of init.
        QTRY_VERIFY(!contents->isLoading());
        QCOMPARE(contents->contents().size(), 3);
    }

    // Checks the icon names directly and reports the one that is missing, because a missing
    // picture would not make the other tests fail.
    void everyIconShownIsInTheProgram()
    {
        for (const QString &icon : {u"article"_qs, u"add"_qs, u"refresh"_qs, u"edit"_qs, u"publish"_qs, u"archive"_qs})
            QVERIFY2(kitIconExists(icon), qPrintable(icon));
    }
};

QTEST_MAIN(SellerCreatorContentsPageTest)
#include "tst_seller_creator_contents_page.moc"
