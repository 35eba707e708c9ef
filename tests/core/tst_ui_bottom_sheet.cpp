// The kit's bottom sheet: a panel on the window's bottom edge over a scrim, at most a fraction of the
// window's height, closed by a click outside it, Escape, a result, or the window going away.
#include "core/async/detached_task.h"
#include "core/ui_kit/bottom_sheet_overlay.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using porlu::core::BottomSheetOverlay;

namespace {

// A panel that asks for a height.
class TallPanel : public QWidget
{
public:
    // The height is only a wish, passed on through sizeHint(); the sheet may give the panel less.
    explicit TallPanel(int height)
        : m_height(height)
    {
        auto *layout = new QVBoxLayout(this);
        auto *button = new QPushButton(u"Done"_qs, this);
        button->setObjectName(u"doneButton"_qs);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] {
            // The lookup starts from the panel and gives null when no sheet surrounds it, in which
            // case the button does nothing.
            if (BottomSheetOverlay *sheet = BottomSheetOverlay::of(this))
                sheet->finish(u"chosen"_qs);
        });
    }
    // Only the height counts: panelSize() expects the panel as wide as the window or 640, never
    // this 300.
    QSize sizeHint() const override { return QSize(300, m_height); }

private:
    int m_height;
};

// Two fields because a sheet closed without a choice also ends with no result; only done tells
// that apart from one still open.
struct Closing {
    bool done = false;
    std::optional<QVariant> result;
};

// Closing is held by shared pointer, so the coroutine can still write to it after cleanup() has
// dropped the test's share. The result is stored before done is set, so a test that sees done can
// read it.
QCoro::Task<> openSheet(QWidget *context, QWidget *panel, qreal fraction, std::shared_ptr<Closing> closing)
{
    closing->result = co_await BottomSheetOverlay::open(context, panel, fraction);
    closing->done = true;
}

} // namespace

class BottomSheetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<Closing> m_closing;
    QPointer<TallPanel> m_panel;

    // Opens a sheet in a fresh window. The coroutine runs up to its wait for the sheet's end
    // inside startDetached(), so the overlay can be looked up right away. Gives null if the window
    // is never exposed, which callers must check.
    BottomSheetOverlay *open(QSize window, int panelHeight, qreal fraction = 0.82)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(window);
        auto *page = new QPushButton(u"Under the sheet"_qs, m_window.get());
        page->setObjectName(u"pageButton"_qs);
        page->setGeometry(0, 0, window.width(), 40);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        m_closing = std::make_shared<Closing>();
        m_panel = new TallPanel(panelHeight);
        porlu::core::startDetached(openSheet(m_window.get(), m_panel, fraction, m_closing), u"openSheet"_qs);
        return m_window->findChild<BottomSheetOverlay *>();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_window.reset();
        m_closing.reset();
    }

    void panelSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QRect>("panel");
        // In a window 500 high the limit is 0.82 * 500 = 410, so a wish of 900 is cut to 410 and
        // the top lies at 90. A wish of 120 is granted and starts at 380. At 1000 wide the panel
        // is 640, leaving (1000 - 640) / 2 = 180 on each side.
        QTest::newRow("taller than allowed: 82 % of the window") << QSize(400, 500) << 900 << QRect(0, 90, 400, 410);
        QTest::newRow("as tall as it asks") << QSize(400, 500) << 120 << QRect(0, 380, 400, 120);
        QTest::newRow("wide window: 640 wide, centred") << QSize(1000, 600) << 100 << QRect(180, 500, 640, 100);
    }
    void panelSize()
    {
        QFETCH(QSize, window);
        QFETCH(int, wanted);
        QFETCH(QRect, panel);
        BottomSheetOverlay *sheet = open(window, wanted);
        QVERIFY(sheet);
        QCOMPARE(sheet->geometry(), QRect(QPoint(0, 0), window));
        QCOMPARE(m_panel->geometry(), panel);
        QVERIFY(m_panel->isVisible());
        // It follows the window.
        m_window->resize(window.width(), window.height() * 2);
        QCOMPARE(sheet->geometry().size(), QSize(window.width(), window.height() * 2));
        // QRect::bottom() is the last row inside the rectangle, hence the - 1: 999 for a window
        // 1000 high.
        QCOMPARE(m_panel->geometry().bottom(), window.height() * 2 - 1);
    }

    void scrimClickAndEscapeCloseWithoutResult_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("click on the scrim") << false;
        QTest::newRow("Escape") << true;
    }
    void scrimClickAndEscapeCloseWithoutResult()
    {
        QFETCH(bool, escape);
        BottomSheetOverlay *sheet = open(QSize(400, 500), 200);
        QVERIFY(sheet);
        QPointer<BottomSheetOverlay> alive(sheet);
        // A click on the panel leaves it open.
        QTest::mouseClick(m_panel, Qt::LeftButton, {}, QPoint(5, 5));
        // A sheet closes from the event loop, so the loop must run for a moment before "still
        // open" means anything.
        QTest::qWait(10);
        QVERIFY(alive && !m_closing->done);
        // The panel covers y 300 to 499 of the window, so a click at y 20 falls on the scrim.
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 20)); // over the page's button
        QTRY_VERIFY(m_closing->done);
        QVERIFY(!m_closing->result);
        QTRY_VERIFY(!alive);
        // The panel belongs to the sheet and is deleted with it.
        QVERIFY(!m_panel);
    }

    void aResultClosesItFromTheEventLoop()
    {
        BottomSheetOverlay *sheet = open(QSize(400, 500), 200);
        QVERIFY(sheet);
        QTest::mouseClick(m_panel->findChild<QPushButton *>(u"doneButton"_qs), Qt::LeftButton);
        // Not yet inside the click that closed it.
        QVERIFY(!m_closing->done);
        // finish() only marks the sheet as closing; the awaiting coroutine resumes later, after
        // the button's click handler has returned.
        QVERIFY(sheet->isClosing());
        QTRY_VERIFY(m_closing->done);
        QCOMPARE(m_closing->result, std::optional<QVariant>(u"chosen"_qs));
        // A second close is ignored.
        if (m_window->findChild<BottomSheetOverlay *>())
            m_window->findChild<BottomSheetOverlay *>()->dismiss();
        QCOMPARE(m_closing->result, std::optional<QVariant>(u"chosen"_qs));
    }

    void theWindowGoingAwayClosesIt()
    {
        QVERIFY(open(QSize(400, 500), 200));
        m_window.reset();
        QTRY_VERIFY(m_closing->done);
        QVERIFY(!m_closing->result);
    }

    void itGoesWithTheViewThatOpenedIt()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 500);
        auto *view = new QWidget(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_closing = std::make_shared<Closing>();
        m_panel = new TallPanel(100);
        // The context is the inner view while the window stays alive, so only the deletion of the
        // view can end this sheet.
        porlu::core::startDetached(openSheet(view, m_panel, 0.82, m_closing), u"openSheet"_qs);
        QPointer<BottomSheetOverlay> sheet = m_window->findChild<BottomSheetOverlay *>();
        QVERIFY(sheet);
        delete view;
        QTRY_VERIFY(m_closing->done);
        QVERIFY(!m_closing->result);
        QTRY_VERIFY(!sheet);
    }

    void withoutAContextNothingOpens()
    {
        auto closing = std::make_shared<Closing>();
        QPointer<TallPanel> panel = new TallPanel(10);
        porlu::core::startDetached(openSheet(nullptr, panel, 0.5, closing), u"openSheet"_qs);
        // Checked without waiting: with no context the open ends at once. The panel is deleted
        // even then, so a caller must not use it after handing it over.
        QVERIFY(closing->done);
        QVERIFY(!closing->result);
        QVERIFY(!panel);
    }
};

QTEST_MAIN(BottomSheetTest)
#include "tst_ui_bottom_sheet.moc"
