// The review page with real widgets offscreen against the fake marketplace server: the search body per filter,
// reset against clear, the reply filter applied only at search, deletion reloading the same page before its
// toast, a failed statistics call leaving zeros, the reply-rate card both ways, the card's rows, and renders.
#include "admin_test_support.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/members/review_management_page.h"

#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/reviews_api.h"
#include "porlu/api/json.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Pastes its arguments into the JSON unescaped. The extra bytes land between isReplied and
// createdAt, so they must be empty or begin with their own comma, as in ,"sellerReply":"Thanks".
// The order number follows the id: review 11 gets SO11.
QByteArray adminReviewPageReviewJson(qint64 id, int rating, bool replied, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id)
           + ",\"reviewerId\":1001,\"reviewedUserId\":1002,\"productId\":5001,\"orderId\":\"SO" + QByteArray::number(id)
           + "\",\"rating\":" + QByteArray::number(rating)
           + ",\"isAnonymous\":false,\"isReplied\":" + (replied ? "true" : "false") + extra
           + ",\"createdAt\":\"2026-01-02T08:00:00Z\",\"updatedAt\":\"2026-01-03T08:00:00Z\"}";
}

// The total is passed in, not counted from the items: the fixture sends two rows with a total of
// 30, so a test can tell the pager's total from the number of rows.
QByteArray adminReviewPageReviewPage(const QList<QByteArray> &items, int total)
{
    return "{\"content\":[" + items.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

// Turns one field into text for comparison with a string in a data row. A missing key, a JSON null
// and a body that is no object all read "<null>", so that expectation does not tell an omitted
// field from a null one. Numbers and booleans go through dump(), so 3 reads "3" and false reads
// "false", while strings lose their quotes.
QString bodyText(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains(key) || body[key].is_null())
        return u"<null>"_qs;
    const Json &value = body[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// With no toast up this gives an empty string, so a polling check simply fails and tries again
// until the toast appears.
QString adminReviewPageToastText(QWidget *context)
{
    core::AppToastWidget *toast = core::AppToast::current(context);
    return toast ? toast->message() : QString();
}

// The widget must exist, because its rect is read to aim the click at the centre.
void adminReviewPageClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Each data row runs between init() and cleanup() with a new page state and newly registered
// replies. A test adjusts the replies first, then calls open(), since opening alone sends the
// first search. After that it watches both the server's request log and the page's own accessors.
// Answers arrive through the event loop, hence the polling QTRY_ checks before the plain ones.
class AdminReviewPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<ReviewManagementPage> m_page;
    // Shared with the page, so a test can move the pager or read the total without going through
    // widgets. init() must have made it before open() hands it over.
    std::shared_ptr<AdminPageState> m_state;

    // The returned pointer stays owned by m_page and is good until cleanup() or another open().
    ReviewManagementPage *open(int width = 1280)
    {
        m_page = std::make_unique<ReviewManagementPage>(ReviewManagementServices{m_h.locator().get<api::ReviewsApi>()},
                                                        nullptr, m_state);
        m_page->resize(width, 800);
        m_page->show();
        return m_page.get();
    }
    // Keeps the order of the server's log, which lastSearch() relies on when it takes the last
    // entry as the newest.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path && request.method == method)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo("POST", "/reviews/search").size()); }
    // With no search logged this is a null Json, which bodyText() reads as "<null>" for every key.
    Json lastSearch() const
    {
        const auto found = requestsTo("POST", "/reviews/search");
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }
    // Searches the page's whole widget tree and gives null if the name is unknown or belongs to a
    // widget of another class. The page must be open.
    template<class Widget = QWidget>
    Widget *child(const QString &name) const
    {
        return m_page->findChild<Widget *>(name);
    }
    void type(const QString &name, const QString &text)
    {
        auto *edit = child<QLineEdit>(name);
        QVERIFY2(edit, qPrintable(name));
        // setText() emits textChanged but not textEdited, which Qt keeps for typing by the user.
        edit->setText(text);
    }
    void chooseReply(int index)
    {
        auto *box = child<QComboBox>(u"reviewFilterReplied"_qs);
        QVERIFY(box);
        box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand for handlers connected to it.
        Q_EMIT box->activated(index);
    }
    // Only a visible dialog counts, so one that is closed but not yet deleted is passed over. Null
    // means none is shown, and the deletion test polls for both the opening and the closing.
    AdminConfirmDialog *shownConfirm() const
    {
        for (AdminConfirmDialog *dialog : m_page->findChildren<AdminConfirmDialog *>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Joins the text of every label in the card, so callers look for a value with contains() and
    // not for equality. A missing card gives an empty string.
    QString statText(int at) const
    {
        const auto *card = child<QWidget>(u"reviewStat_%1"_qs.arg(at));
        if (!card)
            return {};
        QStringList texts;
        for (const QLabel *label : card->findChildren<QLabel *>())
            texts.append(label->text());
        return texts.join(u'|');
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<AdminPageState>();
        // Only review 12 is replied to and carries a reply and a comment. Review 11 has neither,
        // which the reply filter, rate and card tests build on.
        m_h.server.onJson(
            "POST", "/reviews/search",
            adminReviewPageReviewPage(
                {adminReviewPageReviewJson(12, 4, true, ",\"sellerReply\":\"Thanks\",\"comment\":\"Good\""),
                 adminReviewPageReviewJson(11, 2, false)},
                30));
        m_h.server.onJson("GET", "/reviews/statistics",
                          R"({"totalReviews":30,"unrepliedReviews":12,"averageRating":4.5,"repliedReviews":18})");
        m_h.server.onJson("DELETE", "/reviews/11", "");
        // Tests count requests from zero, so the log is emptied last.
        m_h.server.clearRequests();
    }
    void cleanup()
    {
        // Dialogs a test left open are closed while the page they belong to still exists.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        }
        // The page goes before the server it sends requests to.
        m_page.reset();
        m_h.stop();
        // The dark row of renders() changes the theme for the whole process, so the light one is
        // put back for the next test.
        AdminHarness::useTheme(false);
    }

    // Each expected entry is "key=text" as bodyText() gives it, and fields not listed are not
    // checked. The test moves to page 3 before acting, so page=3 or page=1 tells whether the
    // action kept the page.
    void theSearchBodies_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first load") << u"first"_qs
                                    << QStringList{u"page=1"_qs,           u"size=10"_qs,       u"reviewerId=<null>"_qs,
                                                   u"isReplied=<null>"_qs, u"sortBy=<null>"_qs, u"keyword=<null>"_qs};
        QTest::newRow("filter bar search keeps the page")
            << u"bar"_qs
            << QStringList{u"page=3"_qs,       u"reviewerId=1001"_qs, u"reviewedUserId=1002"_qs, u"productId=5001"_qs,
                           u"orderId=SO11"_qs, u"minRating=2"_qs,     u"maxRating=<null>"_qs,    u"isReplied=false"_qs};
        QTest::newRow("query search goes to page 1")
            << u"query"_qs << QStringList{u"page=1"_qs, u"reviewerId=1001"_qs, u"isReplied=false"_qs};
        QTest::newRow("reset keeps the page")
            << u"reset"_qs
            << QStringList{u"page=3"_qs, u"reviewerId=<null>"_qs, u"orderId=<null>"_qs, u"isReplied=<null>"_qs};
        QTest::newRow("clear goes to page 1")
            << u"clear"_qs << QStringList{u"page=1"_qs, u"reviewerId=<null>"_qs, u"isReplied=<null>"_qs};
    }
    void theSearchBodies()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, expected);
        open();
        QTRY_COMPARE(searches(), 1);
        if (step != u"first"_qs) {
            // Page 3 is the last one for 30 reviews at 10 a page. It is set after the first
            // search, so that search still asks for page 1.
            m_state->updatePagination(3);
            type(u"reviewFilterReviewer"_qs, u"1001"_qs);
            type(u"reviewFilterReviewee"_qs, u"1002"_qs);
            type(u"reviewFilterProduct"_qs, u"5001"_qs);
            type(u"reviewFilterOrder"_qs, u"SO11"_qs);
            type(u"reviewFilterMinRating"_qs, u"2"_qs);
            type(u"reviewFilterMaxRating"_qs, u"five"_qs); // not a number: no filter
            // Index 2 is the choice that a later search sends as isReplied=false.
            chooseReply(2);
            // Choosing the reply state does not search.
            QTest::qWait(0);
            QCOMPARE(searches(), 1);
            auto *bar = child<QueryFormBar>(u"reviewQueryBar"_qs);
            QVERIFY(bar);
            if (step == u"bar"_qs)
                adminReviewPageClick(child<QPushButton>(u"reviewFilterSearch"_qs));
            else if (step == u"query"_qs)
                adminReviewPageClick(bar->searchButton());
            else if (step == u"reset"_qs)
                adminReviewPageClick(child<QPushButton>(u"reviewFilterReset"_qs));
            else
                adminReviewPageClick(bar->clearButton());
            QTRY_COMPARE(searches(), 2);
        }
        const Json body = lastSearch();
        for (const QString &pair : expected) {
            // For "page=3" the key is the part before the first '='. The whole pair is compared,
            // so a mismatch names its field.
            const QString key = pair.section(u'=', 0, 0);
            QCOMPARE(key + u"="_qs + bodyText(body, key.toUtf8().constData()), pair);
        }
        // Reset and clear differ in the page they ask for, but both must empty the inputs and put
        // the shared state's status back.
        if (step == u"reset"_qs || step == u"clear"_qs) {
            QVERIFY(child<QLineEdit>(u"reviewFilterReviewer"_qs)->text().isEmpty());
            QVERIFY(child<QLineEdit>(u"reviewFilterOrder"_qs)->text().isEmpty());
            QCOMPARE(child<QComboBox>(u"reviewFilterReplied"_qs)->currentText(), u"全部"_qs);
            QCOMPARE(m_state->selectedStatus(), u"全部"_qs);
        }
    }

    void theCardsFollowTheStatistics_data()
    {
        QTest::addColumn<QByteArray>("statistics");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("values");
        // 18 replied of 30 gives 60.0%, a figure the two rows could not produce, so the source of
        // the rate is visible.
        QTest::newRow("statistics rate") << QByteArray(
            R"({"totalReviews":30,"unrepliedReviews":12,"averageRating":4.5,"repliedReviews":18})")
                                         << 200 << QStringList{u"30"_qs, u"12"_qs, u"4.5"_qs, u"60.0%"_qs};
        // Without the replied count the page's own ratio: one of two rows replied.
        QTest::newRow("page's own rate") << QByteArray(R"({"totalReviews":30})") << 200
                                         << QStringList{u"30"_qs, u"0"_qs, u"0.0"_qs, u"50.0%"_qs};
        // The three counted cards fall to zero, yet the rate still comes from the rows.
        QTest::newRow("statistics failed")
            << QByteArray(R"({"message":"down"})") << 500 << QStringList{u"0"_qs, u"0"_qs, u"0.0"_qs, u"50.0%"_qs};
    }
    void theCardsFollowTheStatistics()
    {
        QFETCH(QByteArray, statistics);
        QFETCH(int, status);
        QFETCH(QStringList, values);
        // Replaces the reply from init() before the page opens, because the statistics are asked
        // for once, on opening.
        m_h.server.onJson("GET", "/reviews/statistics", statistics, status);
        open();
        QTRY_COMPARE(requestsTo("GET", "/reviews/statistics").size(), 1);
        QTRY_COMPARE(m_page->rows().size(), 2);
        QTRY_COMPARE(m_page->statTexts(), values);
        // Card 3 is the rate. Its labels are read too, so the value is checked on screen and not
        // only in statTexts().
        QVERIFY(statText(3).contains(values[3]));
        // A search does not ask for the statistics again.
        m_page->onSearch();
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(requestsTo("GET", "/reviews/statistics").size(), 1);
    }

    // The status in the cancel row plays no part, as no request is sent.
    void deletionReloadsTheSamePageBeforeItsToast_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::newRow("cancel sends nothing") << false << 200;
        QTest::newRow("deleted") << true << 200;
        QTest::newRow("refused") << true << 500;
    }
    void deletionReloadsTheSamePageBeforeItsToast()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        m_h.server.onJson("DELETE", "/reviews/11", status == 200 ? "" : R"({"message":"locked"})", status);
        open();
        QToolButton *remove = nullptr;
        // The button exists once the first answer has built the rows, so it is polled for. The
        // inner parentheses let the assignment stand as the condition.
        QTRY_VERIFY((remove = child<QToolButton>(u"reviewDelete_11"_qs)));
        // Moved after the first load, so the reload must carry page 2. A reload that went back to
        // the start would send 1.
        m_state->updatePagination(2);
        adminReviewPageClick(remove);
        AdminConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownConfirm()));
        QVERIFY(dialog->messageLabel()->text().contains(u"#11"_qs));
        adminReviewPageClick(confirm ? dialog->confirmButton() : dialog->cancelButton());
        if (!confirm) {
            QTRY_VERIFY(!shownConfirm());
            // Gives the event loop a turn, so a request started by cancelling would be logged
            // before the count.
            QTest::qWait(0);
            QCOMPARE(requestsTo("DELETE", "/reviews/11").size(), 0);
            QCOMPARE(searches(), 1);
            return;
        }
        QTRY_COMPARE(requestsTo("DELETE", "/reviews/11").size(), 1);
        if (status == 200) {
            QTRY_COMPARE(searches(), 2);
            QCOMPARE(bodyText(lastSearch(), "page"), u"2"_qs);
            QTRY_COMPARE(adminReviewPageToastText(m_page.get()), u"Review deleted successfully"_qs);
        } else {
            // The toast marks the end of the refused request. Only then does a search count still
            // at 1 show that no reload followed.
            QTRY_VERIFY(adminReviewPageToastText(m_page.get()).startsWith(u"Failed to delete review: "_qs));
            QCOMPARE(searches(), 1);
        }
    }

    void aFailedSearchSaysSoAndEmptiesTheList()
    {
        open();
        // A good load comes first, so there are rows to lose and a total of 30 to keep.
        QTRY_COMPARE(m_page->rows().size(), 2);
        m_h.server.onJson("POST", "/reviews/search", R"({"message":"down"})", 500);
        m_page->onSearch();
        QTRY_VERIFY(m_page->rows().isEmpty());
        QTRY_VERIFY(adminReviewPageToastText(m_page.get()).startsWith(u"載入評價失敗: "_qs));
        // The pager keeps its total.
        QCOMPARE(m_state->totalCount(), 30);
    }

    void theCardShowsItsRows()
    {
        // At this width each review is looked up as a frame named by its id.
        open(560);
        QFrame *replied = nullptr;
        QTRY_VERIFY((replied = child<QFrame>(u"reviewCard_12"_qs)));
        QFrame *plain = child<QFrame>(u"reviewCard_11"_qs);
        QVERIFY(plain);
        QVERIFY(replied->findChild<QWidget *>(u"reviewCardReply"_qs));
        QVERIFY(!plain->findChild<QWidget *>(u"reviewCardReply"_qs));
        QStringList texts;
        for (const QLabel *label : replied->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY(texts.contains(u"4 星"_qs));
        QVERIFY(texts.contains(u"評價 #12"_qs));
        QVERIFY(texts.contains(u"已回覆"_qs));
        // The card carries the delete action of its review.
        QVERIFY(replied->findChild<QToolButton *>(u"reviewDelete_12"_qs));
    }

    void headerSortReordersTheShownRows()
    {
        open();
        QTRY_COMPARE(m_page->shownRows().size(), 2);
        // Column 0 ascending after the reset.
        QCOMPARE(m_page->shownRows().first().id, 11);
        const QList<AdminDataTableColumn> columns = m_page->columns();
        QCOMPARE(columns.size(), 10);
        // The column's callback is called directly in place of a header click. Sorting column 5
        // descending brings rating 4 (review 12) ahead of rating 2 (review 11), at once and
        // without another search.
        columns[5].onSort(5, false);
        QCOMPARE(m_page->shownRows().first().rating, 4);
        QCOMPARE(searches(), 1);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renders()
    {
        QFETCH(bool, dark);
        // The theme is set before the page is built, and the rows are waited for so that the
        // picture shows a filled list.
        AdminHarness::useTheme(dark);
        ReviewManagementPage *page = open();
        QTRY_COMPARE(page->rows().size(), 2);
        QVERIFY(AdminHarness::render(page, u"admin_review_page_"_qs + (dark ? u"dark"_qs : u"light"_qs)));
    }
};

// Widgets need the QApplication this macro creates. The moc file is included below because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(AdminReviewPageTest)
#include "tst_admin_review_page.moc"
