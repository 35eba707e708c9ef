// A modal dialog over a page, in both themes: while it shows, the page's pixels are dimmed by the scrim (darker
// than before, by a set amount), the dialog's edge wears a border that its fill does not have, and once it
// closes the page shows as it did. A second dialog over the same window keeps one scrim; a frameless layer that
// dims itself gets none.
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/modal_backdrop.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;

namespace {

QColor pixelOf(QWidget &window, QPoint at)
{
    return window.grab().toImage().pixelColor(at);
}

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
