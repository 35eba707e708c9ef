// The asynchronous page's state table and the refreshable list, with real widgets offscreen.
#include "core/async/completer.h"
#include "core/ui_kit/async_page_mixin.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/refreshable_list.h"
#include "core/ui_kit/skeleton_loading.h"

#include "porlu/api/api_exception.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace porlu::core;

namespace {

// The answer a test hands to a waiting fetch. fetch() looks at failure first, so a non-empty
// failure wins over any value. With failure empty, a null value means the load succeeded but
// brought nothing, which is not the same as an empty list.
struct FetchOutcome {
    std::optional<QStringList> value;
    QString failure; // non-empty: the fetch fails with this server body
};

// Each fetch() waits on a Completer of its own, so a test decides when every load ends and in
// which order. That makes overlapping, late and abandoned loads repeatable without timers.
class TestPage
    : public QWidget
    , public AsyncPageMixin<QStringList>
{
public:
    explicit TestPage(bool listEmptiness = false)
        : m_listEmptiness(listEmptiness)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(asyncBody());
        initAsyncPage(this);
    }

    // One entry per fetch in the order they began, kept after the answer, so index 2 is the third
    // fetch. answer() completes the copy stored here while the coroutine awaits its own, so both
    // copies must share one state.
    QList<Completer<FetchOutcome>> pending;
    int fetches = 0;
    // Fetches that went on after their answer; shared, so it outlives the page.
    std::shared_ptr<int> resumed = std::make_shared<int>(0);

    // The index must belong to a fetch that has already begun, which is why tests wait for the
    // count in fetches before they answer.
    void answer(int index, FetchOutcome outcome) { pending[index].complete(std::move(outcome)); }
    // Gives a null string when no content label exists. That compares equal to the text of an
    // empty list, so a test that cares about the difference has to check the mode as well.
    QString shownText() const
    {
        auto *label = findChild<QLabel *>(u"content"_qs);
        return label ? label->text() : QString();
    }

protected:
    QCoro::Task<std::optional<QStringList>> fetch() override
    {
        Completer<FetchOutcome> completer;
        pending.append(completer);
        ++fetches;
        // Taken before the wait because the page may be deleted during it. From the co_await on,
        // the coroutine touches only its locals and never a member of the page.
        std::shared_ptr<int> resumedCount = resumed;
        FetchOutcome outcome = co_await completer.value();
        // Counted before the failure is thrown, so a failing fetch counts as resumed too.
        ++*resumedCount;
        if (!outcome.failure.isEmpty())
            throw porlu::api::ApiException(500, outcome.failure);
        std::optional<QStringList> result = outcome.value;
        co_return result;
    }
    QWidget *buildContent(const QStringList &value) override
    {
        auto *label = new QLabel(value.join(u","_qs));
        label->setObjectName(u"content"_qs);
        return label;
    }
    // By default an empty list is a value like any other and is shown as content; the
    // constructor's flag makes it count as empty.
    bool isEmpty(const QStringList &value) const override { return m_listEmptiness && value.isEmpty(); }

private:
    bool m_listEmptiness;
};

using Mode = AsyncPageBody::Mode;

FetchOutcome ok(QStringList v)
{
    return FetchOutcome{std::move(v), {}};
}
FetchOutcome none()
{
    return FetchOutcome{std::nullopt, {}};
}
FetchOutcome fail(const QString &details)
{
    // The details go into the JSON text unescaped, so they must hold no quotes or backslashes.
    // fail("down") gives {"details":"down"}, and the page is expected to show only the inner text.
    return FetchOutcome{std::nullopt, u"{\"details\":\"%1\"}"_qs.arg(details)};
}

// Awaits a reload and counts its end: its outcome has been applied or dropped by then.
QCoro::Task<> countEnd(QCoro::Task<> reload, int *ended)
{
    // The counter is a plain pointer, so the caller's int must outlive this coroutine. An
    // exception leaving the reload would skip the increment, so reaching the expected count also
    // shows that the reload ended normally.
    co_await std::move(reload);
    ++*ended;
}

// Gives a null string when the page has no state panel, so a missing panel fails a comparison with
// a real message instead of crashing.
QString panelMessage(QWidget *page)
{
    auto *label = page->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs);
    return label ? label->text() : QString();
}

} // namespace

class TstUiAsyncPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The skeleton is checked before any answer is given; the fetch cannot finish on its own, so
    // there is no race with the content.
    void firstFrameShowsFiveSkeletonCards()
    {
        TestPage page;
        page.resize(800, 600);
        page.show();
        QCOMPARE(page.asyncBody()->mode(), Mode::skeleton);
        auto *list = page.findChild<LazyListView *>(u"asyncFrontstageCardSkeletonList"_qs);
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 5);
        QVERIFY(page.loading);
        // The wait comes before the answer because pending[0] exists only once the fetch has
        // begun.
        QTRY_COMPARE(page.fetches, 1);
        page.answer(0, ok({u"a"_qs, u"b"_qs}));
        QTRY_COMPARE(page.asyncBody()->mode(), Mode::content);
        QCOMPARE(page.shownText(), u"a,b"_qs);
        QVERIFY(!page.loading);
    }

    // The skeleton cards and the error panel take the column's width up to 920, centred.
    void shellsFillTheColumn_data()
    {
        // One width on each side of the 920 cap: at 420 the cards can be at most 388 wide, while
        // 1400 leaves more than enough room and the cap decides.
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 420;
        QTest::newRow("desktop") << 1400;
    }
    void shellsFillTheColumn()
    {
        QFETCH(int, width);
        TestPage page;
        page.resize(width, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *list = page.findChild<LazyListView *>(u"asyncFrontstageCardSkeletonList"_qs);
        QVERIFY(list);
        QTRY_VERIFY(list->liveRow(0));
        // Measured from the viewport and not from the page, so layout margins or a scroll bar are
        // already taken off; 32 is the room kept free beside the card.
        const int expected = qMin(920, list->viewport()->width() - 32);
        auto *card = list->liveRow(0)->findChild<FrontstageCard *>();
        QVERIFY(card);
        QTRY_COMPARE(card->width(), expected);
        const int left = card->mapTo(list->viewport(), QPoint(0, 0)).x();
        // One pixel of tolerance, since an odd remainder cannot be halved exactly: a viewport of
        // 1365 leaves 445, and the integer division gives 222.
        QVERIFY(qAbs(left - (list->viewport()->width() - expected) / 2) <= 1);
        // The two text lines (14 high leaving 80 free, 12 high leaving 140 free) fill the column between the blocks.
        int lines = 0;
        for (auto *block : card->findChildren<SkeletonLoading *>()) {
            // The text lines are recognised by their heights alone. For a card 920 wide each of
            // them must be 920 - 26 - 132 = 762.
            if (block->height() == 14 || block->height() == 12) {
                ++lines;
                // Card frame 1 and padding 12 each side; circle 48, block 60 and two gaps of 12 beside the column.
                QCOMPARE(block->width(), expected - 26 - 132);
            }
        }
        // Without this count the loop would pass even if no block had matched.
        QCOMPARE(lines, 2);

        QTRY_COMPARE(page.fetches, 1);
        page.answer(0, fail(u"down"_qs));
        QTRY_COMPARE(page.asyncBody()->mode(), Mode::error);
        auto *panel = page.findChild<FrontstageStatePanel *>();
        auto *errorView = page.findChild<QScrollArea *>(u"asyncErrorView"_qs);
        QVERIFY(panel && errorView);
        // The error view scrolls in an area of its own, so its viewport is measured afresh instead
        // of reusing the skeleton list's width.
        QTRY_COMPARE(panel->width(), qMin(920, errorView->viewport()->width() - 32));
    }

    // Each step: "ok:<items>", "none", "fail:<details>", "reload", "retry".
    void stateTable_data()
    {
        // The meaning of "shown" depends on the mode: the joined items for content, the panel's
        // message for an error. It is not compared in the skeleton and empty modes.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("listEmptiness");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("hasError");
        QTest::newRow("loaded") << QStringList{u"ok:a"_qs} << false << int(Mode::content) << u"a"_qs << false << false;
        QTest::newRow("loaded without value")
            << QStringList{u"none"_qs} << false << int(Mode::empty) << QString() << false << false;
        QTest::newRow("empty list counts as content by default")
            << QStringList{u"ok:"_qs} << false << int(Mode::content) << QString() << false << false;
        // Same answer as the row above; only the page's isEmpty() differs, and that alone moves
        // the result from content to empty.
        QTest::newRow("empty list with isEmpty")
            << QStringList{u"ok:"_qs} << true << int(Mode::empty) << QString() << false << false;
        QTest::newRow("failed") << QStringList{u"fail:Server says no"_qs} << false << int(Mode::error)
                                << u"Server says no"_qs << false << true;
        // The retry clears the error at once, before its own load has been answered.
        QTest::newRow("retry shows skeletons")
            << QStringList{u"fail:x"_qs, u"retry"_qs} << false << int(Mode::skeleton) << QString() << true << false;
        QTest::newRow("retry then result") << QStringList{u"fail:x"_qs, u"retry"_qs, u"ok:b"_qs} << false
                                           << int(Mode::content) << u"b"_qs << false << false;
        QTest::newRow("reloading keeps content")
            << QStringList{u"ok:a"_qs, u"reload"_qs} << false << int(Mode::content) << u"a"_qs << true << false;
        // The only row that ends with content and an error together: the failed reload records its
        // error but leaves the last good value on screen.
        QTest::newRow("stale after failed reload") << QStringList{u"ok:a"_qs, u"reload"_qs, u"fail:late"_qs} << false
                                                   << int(Mode::content) << u"a"_qs << false << true;
        QTest::newRow("reload replaces content") << QStringList{u"ok:a"_qs, u"reload"_qs, u"ok:c"_qs} << false
                                                 << int(Mode::content) << u"c"_qs << false << false;
        // An earlier load that brought no value leaves nothing to keep on screen, so this reload
        // falls back to the skeletons, unlike a reload over content.
        QTest::newRow("no value then reload shows skeletons")
            << QStringList{u"none"_qs, u"reload"_qs} << false << int(Mode::skeleton) << QString() << true << false;
    }
    // Plays the steps in order. "reload" and "retry" only start a load, and each other step
    // answers the oldest fetch still waiting. For fail:x, retry, ok:b the answers go to fetch 0
    // and fetch 1, and the page ends with "b".
    void stateTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, listEmptiness);
        QFETCH(int, mode);
        QFETCH(QString, shown);
        QFETCH(bool, loading);
        QFETCH(bool, hasError);
        TestPage page(listEmptiness);
        page.resize(800, 600);
        page.show();
        // The page's own first load must have begun before any step runs, otherwise a "reload"
        // step could overtake it and shift the indexes.
        QTRY_COMPARE(page.fetches, 1);
        int answered = 0;
        for (const QString &step : steps) {
            if (step == u"reload"_qs) {
                // Started detached because the reload ends only when a later step answers it;
                // waiting for it here would block the loop that gives the answer.
                startDetached(page.reload(), u"test"_qs);
            } else if (step == u"retry"_qs) {
                // Goes through the real button, so a "retry" step has to follow a failure that put
                // the error panel on screen.
                QTest::mouseClick(page.findChild<QPushButton *>(u"asyncRetryButton"_qs), Qt::LeftButton);
            } else {
                // Compared for equality, so an unexpected extra fetch fails the step just as a
                // missing one does: with one answer given, exactly two fetches must have begun.
                QTRY_COMPARE(page.fetches, answered + 1);
                // An "ok:" with nothing after the colon is turned into a list without items by
                // hand, because splitting an empty string gives a list holding one empty string,
                // which isEmpty() would not accept as empty.
                if (step == u"none"_qs)
                    page.answer(answered, none());
                else if (step.startsWith(u"fail:"_qs))
                    page.answer(answered, fail(step.mid(5)));
                else
                    page.answer(answered, ok(step.mid(3).isEmpty() ? QStringList() : step.mid(3).split(u","_qs)));
                ++answered;
            }
            // Lets work queued by this step run before the next one, so that a reload finds the
            // previous outcome already applied.
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(int(page.asyncBody()->mode()), mode);
        QCOMPARE(page.loading, loading);
        QCOMPARE(page.error.has_value(), hasError);
        if (mode == int(Mode::content))
            QCOMPARE(page.shownText(), shown);
        if (mode == int(Mode::error))
            QCOMPARE(panelMessage(&page), shown);
        // Only the load without a value gets here; the empty list under the page's own isEmpty()
        // is checked by its mode alone.
        if (mode == int(Mode::empty) && !listEmptiness)
            QVERIFY(page.findChild<QLabel *>(u"asyncEmptyText"_qs));
        // Loads left waiting end here, so no coroutine outlives the test.
        for (int i = 0; i < page.pending.size(); ++i)
            page.answer(i, none());
        QCoreApplication::processEvents();
    }

    // The reload started last wins, not the one that finishes last. Each round starts two
    // overlapping reloads and answers the newer one first.
    void supersededReloadIsIgnored()
    {
        TestPage page;
        page.show();
        QTRY_COMPARE(page.fetches, 1);
        page.answer(0, ok({u"first"_qs}));
        QTRY_COMPARE(page.shownText(), u"first"_qs);
        // A dropped outcome leaves nothing to see on the page, so this count is the only sign that
        // it was handled. Checking the text without it could pass before the late answer had
        // arrived.
        int ended = 0;
        startDetached(countEnd(page.reload(), &ended), u"older"_qs);
        startDetached(countEnd(page.reload(), &ended), u"newer"_qs);
        // The first load plus two reloads: index 1 is the older reload and index 2 the newer.
        QTRY_COMPARE(page.fetches, 3);
        page.answer(2, ok({u"newest"_qs}));
        QTRY_COMPARE(page.shownText(), u"newest"_qs);
        page.answer(1, ok({u"late"_qs}));
        QTRY_COMPARE(ended, 2); // the late answer has been handled
        QCOMPARE(page.shownText(), u"newest"_qs);
        QCOMPARE(*page.pageData, QStringList{u"newest"_qs});
        // A superseded failure is dropped as well.
        startDetached(countEnd(page.reload(), &ended), u"older"_qs);
        startDetached(countEnd(page.reload(), &ended), u"newer"_qs);
        // Two more reloads, so index 3 is now the older and index 4 the newer. The counter of
        // ended reloads is not reset either and goes from 2 to 4.
        QTRY_COMPARE(page.fetches, 5);
        page.answer(4, ok({u"fresh"_qs}));
        page.answer(3, fail(u"old failure"_qs));
        QTRY_COMPARE(ended, 4);
        QCOMPARE(page.shownText(), u"fresh"_qs);
        QVERIFY(!page.error.has_value());
    }

    void leavingThePageDropsTheOutcome()
    {
        auto *page = new TestPage;
        page->show();
        QTRY_COMPARE(page->fetches, 1);
        // Copied out because the pending list dies with the page, while the suspended fetch still
        // waits on the shared state behind this completer.
        Completer<FetchOutcome> completer = page->pending[0];
        std::shared_ptr<int> resumed = page->resumed;
        delete page;
        QVERIFY(completer.complete(fail(u"after close"_qs)));
        // The fetch goes on to its end with the page gone: nothing to crash into, nothing raised.
        QTRY_COMPARE(*resumed, 1);
        QCoreApplication::processEvents();
    }

    void pullToRefreshReloads()
    {
        TestPage page;
        page.resize(600, 400);
        page.show();
        QTRY_COMPARE(page.fetches, 1);
        page.answer(0, ok({u"a"_qs}));
        QTRY_COMPARE(page.asyncBody()->mode(), Mode::content);
        auto *indicator = page.findChild<RefreshIndicator *>();
        QVERIFY(indicator);
        QCOMPARE(indicator->strokeWidth(), 2.5);
        // Starts the pull directly on the indicator, without simulating a drag.
        indicator->refresh();
        QTRY_COMPARE(page.fetches, 2);
        QVERIFY(indicator->isRefreshing());
        indicator->refresh(); // one at a time
        QCOMPARE(page.fetches, 2);
        page.answer(1, fail(u"x"_qs));
        QTRY_VERIFY(!indicator->isRefreshing()); // a failing reload still ends the pull
        // The failed reload leaves the old content in place, as in the state table.
        QCOMPARE(page.shownText(), u"a"_qs);
    }

    // RefreshableList
    void listErrorHidesItems()
    {
        RefreshableList<QString> list([](const QString &s, int) { return new QLabel(s); });
        list.resize(400, 600);
        list.show();
        // After the items come the loading flag, whether a further page exists, and the error
        // text. The error wins although there are two items to show. The markup in it must appear
        // as typed, hence the check for plain text.
        list.setState({u"a"_qs, u"b"_qs}, false, false, u"<b>broken</b>"_qs);
        QCOMPARE(list.shown(), LoadState::error);
        QCOMPARE(list.findChild<QLabel *>(u"refreshableListErrorText"_qs)->textFormat(), Qt::PlainText);
        // Leaving out the error clears it. While loading, the items decide: with some the list
        // stays visible, without any the loading state takes its place.
        list.setState({u"a"_qs, u"b"_qs}, true, false);
        QCOMPARE(list.shown(), LoadState::content);
        list.setState({}, true, false);
        QCOMPARE(list.shown(), LoadState::loading);
    }

    void retryAsksForFirstPage()
    {
        RefreshableList<QString> list([](const QString &s, int) { return new QLabel(s); });
        QList<bool> calls;
        // The callback is not a coroutine itself: it notes the call at once and returns the
        // finished task of an inner lambda without captures. A coroutine lambda would reach its
        // captures through the lambda object, which may be gone when it resumes.
        list.setOnLoad([&calls](bool refresh) -> QCoro::Task<> {
            calls.append(refresh);
            return []() -> QCoro::Task<> { co_return; }();
        });
        list.show();
        list.setState({}, false, false, u"broken"_qs);
        QTest::mouseClick(list.findChild<QPushButton *>(u"refreshableListRetry"_qs), Qt::LeftButton);
        // True asks for the first page again, false for the next one.
        QTRY_COMPARE(calls, QList<bool>{true});
    }

    void footerAndEndOfList()
    {
        QStringList items;
        for (int i = 0; i < 60; ++i)
            items.append(u"row %1"_qs.arg(i));
        RefreshableList<QString> list([](const QString &s, int) {
            auto *label = new QLabel(s);
            label->setFixedHeight(40);
            return label;
        });
        QList<bool> calls;
        list.setOnLoad([&calls](bool refresh) -> QCoro::Task<> {
            calls.append(refresh);
            return []() -> QCoro::Task<> { co_return; }();
        });
        list.setLoadMoreBuilder([] {
            auto *footer = new QLabel(u"more"_qs);
            footer->setObjectName(u"footer"_qs);
            footer->setFixedHeight(40); // as tall as a row, so the estimate is exact
            return footer;
        });
        list.resize(300, 400);
        list.show();
        list.setState(items, false, true);
        LazyListView *view = list.listView();
        // The 60 items plus the footer, which is a row of its own at index 60.
        QCOMPARE(view->rowCount(), 61);
        // About ten rows of 40 fit into a height of 400, so the bound leaves ample room for a
        // margin of extra rows but fails if all 61 are built.
        QVERIFY(view->liveRowCount() < 40);
        // One step short of the end must not ask for a page; only the maximum itself does.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 1);
        QVERIFY(calls.isEmpty());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QTRY_COMPARE(calls, QList<bool>{false});
        QVERIFY(view->liveRow(60) && view->liveRow(60)->objectName() == u"footer"_qs);
        // While loading the end does not ask again.
        list.setState(items, true, true);
        view = list.listView();
        // Moving away first is needed: setting a scroll bar to the value it already has emits
        // nothing, and the end would not be checked again.
        view->verticalScrollBar()->setValue(0);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QCoreApplication::processEvents(); // the end is checked as the list scrolls; nothing queued asks later
        // Still the single call from before, not a new one.
        QCOMPARE(calls.size(), 1);
        // No further page: no footer row.
        list.setState(items, false, false);
        QCOMPARE(list.listView()->rowCount(), 60);
    }

    void emptyListPullsFirstPage()
    {
        QWidget window;
        window.resize(400, 1000);
        auto *layout = new QVBoxLayout(&window);
        auto *list = new RefreshableList<QString>([](const QString &s, int) { return new QLabel(s); });
        layout->addWidget(list);
        QList<bool> calls;
        list->setOnLoad([&calls](bool refresh) -> QCoro::Task<> {
            calls.append(refresh);
            return []() -> QCoro::Task<> { co_return; }();
        });
        list->setEmptyBuilder([] {
            auto *label = new QLabel(u"nothing"_qs);
            label->setObjectName(u"emptyContent"_qs);
            return label;
        });
        window.show();
        list->setState({}, false, false);
        QCOMPARE(list->shown(), LoadState::empty);
        QTRY_VERIFY(list->findChild<QLabel *>(u"emptyContent"_qs));
        QCOMPARE(list->findChild<QWidget *>(u"refreshableListEmptyGap"_qs)->height(), 300);
        // A pull works without any rows as well and asks for the first page.
        list->refreshIndicator()->refresh();
        QTRY_COMPARE(calls, QList<bool>{true});
    }

    // A reversed list (a conversation) starts at its bottom: a wheel turn past its top asks for the next page and
    // never refreshes, a turn past its bottom refreshes; an ordinary list refreshes at its top.
    void wheelPastAnEdge_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("atTop");
        QTest::addColumn<QList<bool>>("loads");
        QTest::newRow("reversed, past the top") << true << true << QList<bool>{false};
        QTest::newRow("reversed, past the bottom") << true << false << QList<bool>{true};
        QTest::newRow("ordinary, past the top") << false << true << QList<bool>{true};
    }

    void wheelPastAnEdge()
    {
        QFETCH(bool, reversed);
        QFETCH(bool, atTop);
        QFETCH(QList<bool>, loads);
        QStringList items;
        for (int i = 0; i < 60; ++i)
            items.append(u"message %1"_qs.arg(i));
        RefreshableList<QString> list([](const QString &s, int) { return new QLabel(s); });
        list.setReverse(reversed);
        QList<bool> calls;
        list.setOnLoad([&calls](bool refresh) -> QCoro::Task<> {
            calls.append(refresh);
            return []() -> QCoro::Task<> { co_return; }();
        });
        list.resize(300, 300);
        list.show();
        list.setState(items, false, reversed); // only the reversed list has an older page to ask for
        LazyListView *view = list.listView();
        // Without a scroll range both edges would be the same position and the rows of the table
        // would no longer differ.
        QVERIFY(view->maxScrollOffset() > 0);
        QScrollBar *bar = view->verticalScrollBar();
        bar->setValue(atTop ? bar->minimum() : bar->maximum());
        // Moving the bar to an edge can itself ask for a page, as the end does in
        // footerAndEndOfList(). Only what the wheel causes is to be counted.
        calls.clear();
        const QPoint at = view->viewport()->rect().center();
        // One wheel notch is 120: positive scrolls towards the top, negative towards the bottom.
        // The list already stands at that edge, so the turn can only go past it.
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, atTop ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        QTRY_COMPARE(calls, loads);
    }

    void thousandsOfRowsStayVirtual()
    {
        QStringList items;
        for (int i = 0; i < 5000; ++i)
            items.append(u"message %1"_qs.arg(i));
        RefreshableList<QString> list([](const QString &s, int) { return new QLabel(s); });
        list.setReverse(true);
        list.resize(300, 500);
        list.show();
        list.setState(items, false, false);
        LazyListView *view = list.listView();
        QVERIFY(view->isReversed());
        QVERIFY(view->liveRowCount() < 100);
        QVERIFY(view->liveRow(0)); // a reversed list starts at its bottom with row 0
        // On a reversed list the scroll offset is counted from the bottom, whereas the scroll
        // bar's minimum still means the top, as wheelPastAnEdge() uses it.
        QCOMPARE(view->scrollOffset(), 0);
        // Halfway up, row 0 must be gone: rows that leave the view are released, not just created
        // late.
        view->setScrollOffset(view->maxScrollOffset() / 2);
        QVERIFY(view->liveRowCount() < 100);
        QVERIFY(!view->liveRow(0));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// here as well.
QTEST_MAIN(TstUiAsyncPage)
#include "tst_ui_async_page.moc"
