// The promo-code review tab against the fake server: the status parameter per chip, the selection cleared by a
// chip, the batch counts (an empty answer too), a second click while a review runs sending nothing, and a
// deletion confirmed and cancelled; rendered light and dark, wide and narrow.
#include "admin_test_support.h"

#include "features/admin/catalogue/admin_promo_codes_entry_page.h"
#include "features/admin/catalogue/admin_promo_codes_page.h"

#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"

#include "porlu/api/api/promo_codes_api.h"

#include <QCheckBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>

using namespace porlu;
using features::admin::AdminPromoCodesPage;
using porlu::test::AdminHarness;

namespace {

// Builds one promo code as JSON text by plain joining, with no escaping, so code and status must
// not hold quotes or backslashes. The extra part lands straight after the updatedAt value and must
// therefore bring its own leading comma, as in ,"reviewRemark":"ok".
QByteArray promoJson(const QByteArray &code, const QByteArray &status, const QByteArray &extra = {})
{
    return "{\"code\":\"" + code + "\",\"name\":\"Friends\",\"status\":\"" + status
           + "\",\"applicantId\":1002,\"totalRegisteredUsers\":3,\"createdAt\":\"2026-01-02T03:04:00Z\","
             "\"updatedAt\":\"2026-01-02T03:04:00Z\""
           + extra + "}";
}

// Wraps finished objects from promoJson into one search answer. A comma goes before each entry but
// the first, and totalElements is the length of the list, so the answer claims no further pages.
// An empty list gives {"content":[],"totalElements":0}.
QByteArray promoPage(const QList<QByteArray> &codes)
{
    QByteArray joined;
    for (const QByteArray &code : codes)
        joined += (joined.isEmpty() ? "" : ",") + code;
    return "{\"content\":[" + joined + "],\"totalElements\":" + QByteArray::number(codes.size()) + "}";
}

// Picks the recorded requests whose method and path both match exactly. The query is a separate
// field of the request, so searches with different statuses all count under one path. The order of
// the server's record is kept, which lets a caller read the first load with first() and the next
// with at(1).
QList<test::RecordedRequest> promoRequestsTo(const test::FakeMarketplaceServer &server, const QByteArray &method,
                                             const QByteArray &path)
{
    QList<test::RecordedRequest> found;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.path == path && request.method == method)
            found.append(request);
    }
    return found;
}

// Gives an empty string while no toast is shown, so a QTRY_COMPARE can poll it from before the
// toast appears.
QString promoToast(QWidget *page)
{
    core::AppToastWidget *toast = core::AppToast::current(page);
    return toast ? toast->message() : QString();
}

} // namespace

// One harness serves the whole run, while the repository and the page are built anew for each
// test. cleanup() takes them down again, so request counts and the theme do not leak from one data
// row into the next.
class AdminPromoCodesTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // The page is built from a reference to this object. It is declared before the page so that it
    // is destroyed after it, the same order cleanup() follows.
    std::unique_ptr<core::AdminPromoCodeRepository> m_repository;
    std::unique_ptr<AdminPromoCodesPage> m_page;

    // Sets the search answer, starts the harness, then builds and shows the page and waits for its
    // first load. It returns null on failure because QVERIFY cannot be used in a function that
    // returns a value; each caller checks the pointer itself.
    AdminPromoCodesPage *openPage(const QByteArray &page, int width = 1280)
    {
        // The answer must be in place before the page exists, since the page's first load already
        // asks for it.
        m_h.server.onJson("GET", "/promo-codes/search", page);
        if (!m_h.start(u"ADMIN"_qs, width, 800))
            return nullptr;
        m_repository = core::AdminPromoCodeRepository::create(m_h.locator().get<api::PromoCodesApi>());
        m_page = std::make_unique<AdminPromoCodesPage>(*m_repository);
        m_page->resize(width, 800);
        m_page->show();
        // Once this wait is over the first search has been answered. Tests that later expect 2
        // searches count this one plus the one they cause.
        if (!porlu::test::waitFor([this] { return !m_page->isLoading(); }))
            return nullptr;
        return m_page.get();
    }

    // Polls until a dialog is both set on the page and visible, and gives null on a timeout.
    // Callers need the visible dialog because they click and type into it.
    QDialog *waitForDialog()
    {
        if (!porlu::test::waitFor([this] { return m_page->openDialog() && m_page->openDialog()->isVisible(); }))
            return nullptr;
        return m_page->openDialog();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Qt Test runs this after every test and every data row, failed ones included, so it must cope
    // with a half-built state. The dialog goes first, then the page, then the repository the page
    // uses, and only then the harness.
    void cleanup()
    {
        // The page is null when openPage() gave up early and in the entry page test, which never
        // sets it.
        if (m_page && m_page->openDialog())
            m_page->openDialog()->close();
        m_page.reset();
        m_repository.reset();
        m_h.stop();
        // The tests compare absolute request counts, so the record has to start empty for the next
        // one.
        m_h.server.clearRequests();
        // The dark rows of thePageRenders change the theme; this puts light back for whatever runs
        // next.
        AdminHarness::useTheme(false);
    }

    void theEmptyStateRefreshesByItsButtonAndByAPull()
    {
        AdminPromoCodesPage *page = openPage(promoPage({}));
        QVERIFY(page);
        QWidget *empty = nullptr;
        // The lookup is repeated on each poll, and the assignment inside the condition leaves the
        // widget that was found in empty for the checks below.
        QTRY_VERIFY((empty = page->findChild<QWidget *>(u"promoEmptyState"_qs)) && empty->isVisible());
        QVERIFY(page->findChild<QLabel *>(u"emptyStateTitle"_qs));
        QCOMPARE(page->findChild<QLabel *>(u"emptyStateTitle"_qs)->text(), u"No promo codes in this status"_qs);
        auto *icon = empty->findChild<core::IconDisc *>();
        QVERIFY(icon);
        QCOMPARE(icon->iconName(), u"inbox"_qs);
        auto *button = empty->findChild<QPushButton *>(u"emptyStatePrimaryAction"_qs);
        QVERIFY(button);
        QCOMPARE(button->text(), u"Refresh"_qs);
        // Taken as a baseline, so the button must add exactly one search and the later pull
        // exactly one more.
        const qsizetype loads = promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size();
        // A code arrived meanwhile: the Refresh button shows it.
        m_h.server.onJson("GET", "/promo-codes/search", promoPage({promoJson("N1", "PENDING")}));
        button->click();
        QTRY_COMPARE(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size(), loads + 1);
        // The server records a request before the page has handled the answer, so the new content
        // needs its own wait after the request count.
        QTRY_COMPARE(page->codes().size(), qsizetype(1));
        QVERIFY(page->findChild<QWidget *>(u"promoTile_N1"_qs));
        // A pull on the list loads again too, its spinner until the answer.
        core::RefreshIndicator *pull = page->refreshIndicator();
        QVERIFY(pull);
        // The answer is switched back to an empty page so that the pull has a visible effect: the
        // one code has to disappear again.
        m_h.server.onJson("GET", "/promo-codes/search", promoPage({}));
        pull->refresh();
        QTRY_COMPARE(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size(), loads + 2);
        QTRY_VERIFY(page->codes().isEmpty());
        QTRY_VERIFY(page->findChild<QWidget *>(u"promoEmptyState"_qs));
    }

    // A list with codes refreshes by a button too, not only from its empty state or by a pull.
    void theListRefreshesByItsButton()
    {
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "PENDING")}));
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QWidget *>(u"promoTile_A1"_qs));
        // With the empty state absent, the button found next can only belong to the list itself.
        QVERIFY(!page->findChild<QWidget *>(u"promoEmptyState"_qs));
        auto *button = page->findChild<QPushButton *>(u"promoRefreshButton"_qs);
        QVERIFY(button && button->isVisible() && button->isEnabled());
        const qsizetype loads = promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size();
        // A second code in the new answer shows that the reload reached the list, not just that a
        // request went out.
        m_h.server.onJson("GET", "/promo-codes/search",
                          promoPage({promoJson("A1", "PENDING"), promoJson("B2", "PENDING")}));
        button->click();
        QTRY_COMPARE(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size(), loads + 1);
        QTRY_COMPARE(page->codes().size(), qsizetype(2));
        QVERIFY(page->findChild<QWidget *>(u"promoTile_B2"_qs));
    }

    void theFilterRowScrollsAndDeleteIsRed()
    {
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "PENDING")}), 360);
        QVERIFY(page);
        auto *bar = page->findChild<QScrollArea *>(u"promoFilterBar"_qs);
        QVERIFY(bar);
        QCOMPARE(bar->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The five chips stay on one row, wider than a narrow window: the row scrolls sideways.
        const int chipsY = page->findChild<QPushButton *>(u"promoFilter_PENDING"_qs)->y();
        // The first and the last chip share the same y, so the row has not wrapped at a width of
        // 360.
        QCOMPARE(page->findChild<QPushButton *>(u"promoFilter_ALL"_qs)->y(), chipsY);
        // A maximum above zero means the content is wider than the viewport. It is polled because
        // the range is set only once the layout has settled.
        QTRY_VERIFY(bar->horizontalScrollBar()->maximum() > 0);
        auto *remove = page->findChild<QPushButton *>(u"promoDelete_A1"_qs);
        QVERIFY(remove);
        // Its label drawn in the error colour, none of it in the primary one.
        const QImage drawn = remove->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // True if at least one pixel is within 2 of the colour in each channel: a red of 180
        // accepts 178 to 182. The small tolerance absorbs rounding, while blended pixels at the
        // edges of letters mostly fall outside it.
        const auto shows = [&drawn](const QColor &colour) {
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    if (qAbs(c.red() - colour.red()) <= 2 && qAbs(c.green() - colour.green()) <= 2
                        && qAbs(c.blue() - colour.blue()) <= 2)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(shows(core::kitScheme(page).error));
        QVERIFY(!shows(core::kitScheme(page).primary));
    }

    // Each row pairs the ending of a chip's object name with the status its search must carry.
    void eachChipSendsItsStatus_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("status"); // empty: no status sent
        QTest::newRow("approved") << u"APPROVED"_qs << u"APPROVED"_qs;
        QTest::newRow("rejected") << u"REJECTED"_qs << u"REJECTED"_qs;
        QTest::newRow("disabled") << u"DISABLED"_qs << u"DISABLED"_qs;
        QTest::newRow("pending again") << u"PENDING"_qs << u"PENDING"_qs;
        QTest::newRow("all") << u"ALL"_qs << QString();
    }
    // The page starts on PENDING without a click, which the first request proves. A chip click
    // then has to cause a second search, even for the chip that is already chosen.
    void eachChipSendsItsStatus()
    {
        QFETCH(QString, chip);
        QFETCH(QString, status);
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "PENDING")}));
        QVERIFY(page);
        const QUrlQuery first(
            QString::fromUtf8(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").first().query));
        QCOMPARE(first.queryItemValue(u"status"_qs), u"PENDING"_qs);
        // The pageable parameter holds key=value text of its own, so it is fully decoded before
        // looking for page=0 and size=100 in it.
        const QString pageable = first.queryItemValue(u"pageable"_qs, QUrl::FullyDecoded);
        QVERIFY2(pageable.contains(u"page=0"_qs) && pageable.contains(u"size=100"_qs), qPrintable(pageable));
        // A selection goes with any chip, the selected one too.
        page->findChild<QCheckBox *>(u"promoSelect_A1"_qs)->setChecked(true);
        // The batch button is seen to appear with the selection, so that finding it hidden at the
        // end means something.
        QVERIFY(page->findChild<QPushButton *>(u"promoBatchButton"_qs)->isVisible());
        page->findChild<QPushButton *>(u"promoFilter_"_qs + chip)->click();
        QTRY_COMPARE(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size(), 2);
        const QUrlQuery second(
            QString::fromUtf8(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").at(1).query));
        // queryItemValue() gives an empty string both for a missing parameter and for a blank one.
        // This check tells them apart: the ALL row must send no status at all, not status= with
        // nothing after it.
        QCOMPARE(second.hasQueryItem(u"status"_qs), !status.isEmpty());
        QCOMPARE(second.queryItemValue(u"status"_qs), status);
        QVERIFY(page->selection().isEmpty());
        QVERIFY(!page->findChild<QPushButton *>(u"promoBatchButton"_qs)->isVisible());
    }

    // Compares the chips with each other instead of with fixed colours, so the test holds when the
    // palette changes.
    void theChosenChipIsDrawnChosen()
    {
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "PENDING")}));
        QVERIFY(page);
        // Reads a single pixel, 8 in from the left edge at half height, as a sample of the chip's
        // fill.
        const auto fillOf = [page](const char *name) {
            auto *chip = page->findChild<QPushButton *>(QString::fromLatin1(name));
            return chip->grab().toImage().pixelColor(8, chip->height() / 2);
        };
        QVERIFY(page->findChild<QPushButton *>(u"promoFilter_PENDING"_qs)->isChecked());
        QVERIFY(fillOf("promoFilter_PENDING") != fillOf("promoFilter_APPROVED"));
        // Two unchosen chips must look the same; otherwise the difference found above could come
        // from something other than the choice.
        QCOMPARE(fillOf("promoFilter_APPROVED"), fillOf("promoFilter_ALL"));
        page->findChild<QPushButton *>(u"promoFilter_APPROVED"_qs)->click();
        // Read straight after the click without waiting, so the checked state has to move at once
        // and not with the server's answer.
        QVERIFY(!page->findChild<QPushButton *>(u"promoFilter_PENDING"_qs)->isChecked());
        QVERIFY(fillOf("promoFilter_APPROVED") != fillOf("promoFilter_PENDING"));
        QCOMPARE(fillOf("promoFilter_PENDING"), fillOf("promoFilter_ALL"));
    }

    // The entry page builds the review page itself, so openPage() is not used here. The local
    // entry page is gone when the function returns, before cleanup() releases the repository it
    // was given.
    void theEntryPageShowsItsScaffoldFirst()
    {
        m_h.server.onJson("GET", "/promo-codes/search", promoPage({promoJson("A1", "PENDING")}));
        QVERIFY(m_h.start());
        m_repository = core::AdminPromoCodeRepository::create(m_h.locator().get<api::PromoCodesApi>());
        features::admin::AdminPromoCodesEntryPage entry(*m_repository);
        // No event loop has run since the constructor, so these checks see the entry page before
        // the review page is in it.
        QVERIFY(!entry.isReady());
        QVERIFY(!entry.reviewPage());
        bool titled = false;
        for (QLabel *label : entry.findChildren<QLabel *>())
            titled = titled || label->text() == u"推廣碼審核"_qs;
        QVERIFY(titled);
        QTRY_VERIFY(entry.isReady() && entry.reviewPage());
        QTRY_VERIFY(entry.reviewPage()->findChild<QWidget *>(u"promoTile_A1"_qs));
        // The route opens the same page.
        m_h.open(core::AdminPromoCodesEntryRoute());
        QTRY_COMPARE(test::currentPath(), u"/admin/promo-codes"_qs);
        QTRY_VERIFY(qobject_cast<features::admin::AdminPromoCodesEntryPage *>(m_h.currentPage()));
    }

    // The failed part of the toast is left out when the failure count is 0, and an empty body
    // reads as zero of both instead of as an error.
    void theBatchCounts_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("all succeeded") << QByteArray(R"({"successCount":2,"failureCount":0})") << u"2 succeeded"_qs;
        QTest::newRow("some failed") << QByteArray(R"({"successCount":1,"failureCount":1})")
                                     << u"1 succeeded, 1 failed"_qs;
        QTest::newRow("no body") << QByteArray() << u"0 succeeded"_qs;
    }
    void theBatchCounts()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "PENDING"), promoJson("B2", "PENDING")}));
        QVERIFY(page);
        m_h.server.onJson("POST", "/promo-codes/batch-review", answer);
        // B2 is ticked before A1 although the list shows A1 first. The request below must name B2,
        // A1, so the selection keeps the order of the clicks.
        page->findChild<QCheckBox *>(u"promoSelect_B2"_qs)->setChecked(true);
        page->findChild<QCheckBox *>(u"promoSelect_A1"_qs)->setChecked(true);
        QCOMPARE(page->findChild<QPushButton *>(u"promoBatchButton"_qs)->text(), u"Batch (2)"_qs);
        page->findChild<QPushButton *>(u"promoBatchButton"_qs)->click();
        QDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"promoDecision_REJECTED"_qs)->click();
        // The blanks around the note are typed on purpose: the request must carry the trimmed
        // text, spam.
        QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(u"promoReviewNote"_qs), u"  spam "_qs);
        dialog->findChild<QPushButton *>(u"promoReviewSubmit"_qs)->click();
        QTRY_COMPARE(promoRequestsTo(m_h.server, "POST", "/promo-codes/batch-review").size(), 1);
        // Comparing parsed objects ignores the order of the keys, while the order inside the codes
        // array still counts.
        QCOMPARE(QJsonDocument::fromJson(promoRequestsTo(m_h.server, "POST", "/promo-codes/batch-review").first().body)
                     .object(),
                 (QJsonObject{{"codes", QJsonArray{"B2", "A1"}}, {"status", "REJECTED"}, {"reviewRemark", "spam"}}));
        QTRY_COMPARE(promoToast(page), toast);
        // The list is loaded again after the batch in all three rows, with failures or an empty
        // answer too.
        QTRY_COMPARE(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size(), 2);
    }

    void aSecondClickWhileAReviewRunsSendsNothing()
    {
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "PENDING", R"(,"reviewRemark":"old note")")}));
        QVERIFY(page);
        // A held reply keeps the review unanswered until releaseHeldReplies(), which gives the
        // test a stable moment in the middle of the request.
        test::CannedReply held;
        held.body = promoJson("A1", "APPROVED");
        held.held = true;
        m_h.server.on("POST", "/promo-codes/A1/review", held);
        page->findChild<QPushButton *>(u"promoReview_A1"_qs)->click();
        QDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        // The dialog starts with the remark the code already has. It is left untouched here, so
        // the request at the end must send the same text back.
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"promoReviewNote"_qs)->toPlainText(), u"old note"_qs);
        dialog->findChild<QPushButton *>(u"promoDecision_APPROVED"_qs)->click();
        dialog->findChild<QPushButton *>(u"promoReviewSubmit"_qs)->click();
        // One held reply proves that the request has arrived, so the checks that follow run while
        // the review is under way.
        QTRY_COMPARE(m_h.server.heldReplies(), 1);
        QTRY_VERIFY(!page->findChild<QPushButton *>(u"promoReview_A1"_qs)->isEnabled());
        // The dialog stays, its buttons held, until the answer; no second dialog opens meanwhile.
        QCOMPARE(page->openDialog(), dialog);
        QVERIFY(!dialog->findChild<QPushButton *>(u"promoReviewSubmit"_qs)->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton *>(u"promoReviewCancel"_qs)->isEnabled());
        // These are called directly because a disabled button would swallow a click. It is the
        // methods themselves that must refuse while a review runs.
        page->reviewSingle(page->codes().first());
        page->deleteOne(page->codes().first());
        QCOMPARE(page->openDialog(), dialog);
        // Counting the child dialogs catches a second one even if openDialog() still returned the
        // first.
        QCOMPARE(page->findChildren<QDialog *>().size(), qsizetype(1));
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!page->openDialog());
        QTRY_COMPARE(promoToast(page), u"Review submitted"_qs);
        // Counted after the answer and the toast, so a request sent late by one of the blocked
        // calls would show up here.
        QCOMPARE(promoRequestsTo(m_h.server, "POST", "/promo-codes/A1/review").size(), 1);
        QCOMPARE(QJsonDocument::fromJson(promoRequestsTo(m_h.server, "POST", "/promo-codes/A1/review").first().body)
                     .object(),
                 (QJsonObject{{"status", "APPROVED"}, {"reviewRemark", "old note"}}));
    }

    void deletionConfirmedAndCancelled_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    // Both rows take the same path up to the button in the dialog, and the delete answer is set in
    // both, so only that button decides whether a DELETE goes out.
    void deletionConfirmedAndCancelled()
    {
        QFETCH(bool, confirm);
        AdminPromoCodesPage *page = openPage(promoPage({promoJson("A1", "DISABLED")}));
        QVERIFY(page);
        m_h.server.onJson("DELETE", "/promo-codes/A1", "{}");
        page->findChild<QPushButton *>(u"promoDelete_A1"_qs)->click();
        QDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(confirm ? u"promoDeleteConfirm"_qs : u"promoDeleteCancel"_qs)->click();
        if (confirm) {
            QTRY_COMPARE(promoToast(page), u"Deleted"_qs);
            // A confirmed deletion loads the list again: the first load plus this one make 2.
            QTRY_COMPARE(promoRequestsTo(m_h.server, "GET", "/promo-codes/search").size(), 2);
        } else {
            QTRY_VERIFY(!page->openDialog());
            // A cancelled dialog leaves no request to wait for, so pending events get one turn
            // before the count is taken.
            QTest::qWait(0);
        }
        QCOMPARE(promoRequestsTo(m_h.server, "DELETE", "/promo-codes/A1").size(), confirm ? 1 : 0);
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
        // The theme is set before the page is built, so the page is created in the colours it is
        // rendered with.
        AdminHarness::useTheme(dark);
        AdminPromoCodesPage *page =
            openPage(promoPage({promoJson("MUMU2026", "PENDING", R"(,"description":"For friends")"),
                                promoJson("RETROLENS", "APPROVED", R"(,"reviewRemark":"ok")")}),
                     width);
        QVERIFY(page);
        // Gives each row its own picture name: width 600 with dark set ends in _600_dark, so no
        // row overwrites another.
        const QString suffix = u"_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(page, u"admin_promo_codes"_qs + suffix));
    }
};

// Supplies main() with an application object and runs the private slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AdminPromoCodesTest)
#include "tst_admin_promo_codes.moc"
