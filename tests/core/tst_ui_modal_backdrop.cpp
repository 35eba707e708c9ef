// A modal dialog over a page, in both themes: while it shows, the page's pixels are dimmed by the scrim (darker
// than before, by a set amount), the dialog's edge wears a border that its fill does not have, and once it
// closes the page shows as it did. A second dialog over the same window keeps one scrim; a frameless layer that
// dims itself gets none. A dialog whose acceptance leaves the page on its way out keeps the scrim after it closes,
// until what holds it goes, and the page under it is not painted again meanwhile.
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/modal_backdrop.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;

namespace {

QColor pixelOf(QWidget &window, QPoint at)
{
    return window.grab().toImage().pixelColor(at);
}

// Counts the paint events of one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

class ModalBackdropTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(ModalBackdrop::install()); }
    void cleanup() { applyAppTheme(AppTheme::lightTheme()); }

    void aModalDialogDimsThePageAndWearsABorder_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void aModalDialogDimsThePageAndWearsABorder()
    {
        QFETCH(bool, dark);
        applyAppTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        QWidget page;
        page.setAutoFillBackground(true);
        page.resize(600, 400);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(new QLabel(u"A page"_qs));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QPoint corner(5, 395);
        const QColor before = pixelOf(page, corner);

        QDialog dialog(&page);
        dialog.resize(300, 200);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget *scrim = ModalBackdrop::scrimOver(&page);
        QVERIFY(scrim && scrim->isVisible());
        QCOMPARE(scrim->geometry(), page.rect());
        const QColor dimmed = pixelOf(page, corner);
        // The page reads clearly darker under the scrim, in either theme (a dark page has little to lose).
        QVERIFY2(dimmed.lightness() <= before.lightness() * 0.7,
                 qPrintable(u"%1 -> %2"_qs.arg(before.name(), dimmed.name())));

        // The scrim follows the window's size.
        page.resize(700, 450);
        QTRY_COMPARE(scrim->geometry(), page.rect());

        // The dialog's edge differs from its fill, which its inside shows.
        QWidget *border = ModalBackdrop::borderOf(&dialog);
        QVERIFY(border && border->isVisible());
        const QImage face = dialog.grab().toImage();
        const QColor edge = face.pixelColor(0, face.height() / 2);
        const QColor fill = face.pixelColor(face.width() / 2, face.height() - 10);
        QVERIFY2(edge != fill, qPrintable(edge.name()));
        QCOMPARE(edge.lightness() > fill.lightness(), dark);

        // A second dialog over the same window keeps the one scrim; closing it leaves the first one's.
        QDialog second(&page);
        second.open();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(page.findChildren<QWidget *>(u"modalScrim"_qs, Qt::FindDirectChildrenOnly).size(), 1);
        second.close();
        QVERIFY(ModalBackdrop::scrimOver(&page));

        dialog.close();
        QTRY_VERIFY(!ModalBackdrop::scrimOver(&page));
        QCOMPARE(pixelOf(page, corner), before);
    }

    void anAcceptedDialogKeepsTheScrimWhileItsHolderLives_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("kept");
        QTest::newRow("accepted") << true << true;
        QTest::newRow("cancelled") << false << false;
    }

    void anAcceptedDialogKeepsTheScrimWhileItsHolderLives()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, kept);
        QWidget window;
        window.resize(600, 400);
        auto *page = new QLabel(u"A page on its way out"_qs, &window);
        page->setAutoFillBackground(true);
        page->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint corner(5, 395);
        const QColor before = pixelOf(window, corner);

        auto holder = std::make_unique<QObject>();
        QPointer<QDialog> dialog = new QDialog(&window);
        dialog->resize(200, 100);
        ModalBackdrop::keepScrimAfterAccept(dialog, holder.get());
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(ModalBackdrop::scrimOver(&window));
        QTest::qWait(50);
        PaintCounter painted(page);
        accepted ? dialog->accept() : dialog->reject();
        QVERIFY(!dialog->isVisible());
        QTest::qWait(100);
        QCOMPARE(ModalBackdrop::scrimOver(&window) != nullptr, kept);
        // Kept, the page shows dimmed and is not painted again: nothing of it changed.
        if (kept)
            QCOMPARE(painted.paints, 0);
        else
            QTRY_VERIFY(painted.paints > 0);
        QCOMPARE(pixelOf(window, corner) != before, kept);

        // The dialog going changes nothing; the holder going takes the scrim, and the page shows as before.
        delete dialog.data();
        QTest::qWait(50);
        QCOMPARE(ModalBackdrop::scrimOver(&window) != nullptr, kept);
        holder.reset();
        QVERIFY(!ModalBackdrop::scrimOver(&window));
        QCOMPARE(pixelOf(window, corner), before);
    }

    // A dialog opened while an accepted one's scrim stays takes the scrim over: it shows one scrim, and its closing
    // takes it.
    void aDialogOpenedOverAKeptScrimTakesItOver()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto holder = std::make_unique<QObject>();
        QDialog first(&window);
        ModalBackdrop::keepScrimAfterAccept(&first, holder.get());
        first.open();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.accept();
        QVERIFY(ModalBackdrop::scrimOver(&window));

        QDialog next(&window);
        next.open();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(window.findChildren<QWidget *>(u"modalScrim"_qs, Qt::FindDirectChildrenOnly).size(), 1);
        holder.reset();
        QVERIFY(ModalBackdrop::scrimOver(&window));
        next.close();
        QTRY_VERIFY(!ModalBackdrop::scrimOver(&window));
    }

    void aModelessOrFramelessDialogGetsNoScrim()
    {
        QWidget page;
        page.resize(400, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QDialog modeless(&page);
        modeless.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modeless));
        QVERIFY(!ModalBackdrop::scrimOver(&page));
        modeless.close();
        QDialog layer(&page, Qt::FramelessWindowHint | Qt::Dialog);
        layer.setModal(true);
        layer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        QVERIFY(!ModalBackdrop::scrimOver(&page));
        QVERIFY(!ModalBackdrop::borderOf(&layer));
    }

    void aDialogDeletedWhileShownTakesItsScrim()
    {
        QWidget page;
        page.resize(400, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *dialog = new QDialog(&page);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(ModalBackdrop::scrimOver(&page));
        delete dialog;
        QTRY_VERIFY(!ModalBackdrop::scrimOver(&page));
    }
};

QTEST_MAIN(ModalBackdropTest)
#include "tst_ui_modal_backdrop.moc"
