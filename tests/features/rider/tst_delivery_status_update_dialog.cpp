// The rider's report dialog in a short window: it fits a 1000x600 window whole, scrolls in a narrow one, and the
// wheel over its map scrolls the dialog until the map is clicked.
#include "features/rider/presentation/delivery_status_update_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/widgets/tile_map_widget.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace porlu::features::rider;
using porlu::core::TileMapWidget;
using Status = porlu::api::DeliveryDetailStatusEnum;

class DeliveryStatusUpdateDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cache;

    // A window of the given size and the dialog opened over it, as the order detail opens it.
    std::pair<std::unique_ptr<QWidget>, DeliveryStatusUpdateDialog *> open(QSize windowSize)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(windowSize);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return {nullptr, nullptr};
        DeliveryStatusUpdateDialog::Options options;
        options.status = DeliveryStatus(Status::DELIVERING);
        options.tileCacheDirectory = m_cache.path(); // no tile host: the map draws its grid
        auto *dialog = new DeliveryStatusUpdateDialog(window.get(), std::move(options));
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowExposed(dialog) || !QTest::qWaitForWindowActive(dialog))
            return {nullptr, nullptr};
        QCoreApplication::processEvents();
        return {std::move(window), dialog};
    }

    static QScrollBar *scrollBarOf(DeliveryStatusUpdateDialog *dialog)
    {
        auto *scroll = dialog->findChild<QScrollArea *>(u"deliveryStatusUpdateScroll"_qs);
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }

    static bool sendWheel(QWidget *target, int steps)
    {
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent wheel(at, target->mapToGlobal(at), {}, {0, 120 * steps}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        return wheel.isAccepted();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cache.isValid());
        // The program's own look: its fields and buttons are the ones that have to fit.
        const porlu::core::AppThemeData theme = porlu::core::AppTheme::lightTheme();
        porlu::core::applyAppTheme(theme);
    }
    void cleanup() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void fitsTheWindow_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("whole"); // everything shows without scrolling
        for (const QString &locale : {u"en"_qs, u"th"_qs, u"zh_TW"_qs}) {
            QTest::newRow(qPrintable(locale + u" 1000x600"_qs)) << locale << QSize(1000, 600) << true;
            QTest::newRow(qPrintable(locale + u" 1280x720"_qs)) << locale << QSize(1280, 720) << true;
            QTest::newRow(qPrintable(locale + u" 420x600"_qs)) << locale << QSize(420, 600) << false;
        }
    }
    void fitsTheWindow()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, window);
        QFETCH(bool, whole);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        auto [host, dialog] = open(window);
        QVERIFY(dialog);
        QVERIFY(dialog->width() <= window.width() - 32);
        QVERIFY(dialog->height() <= window.height());
        QScrollBar *bar = scrollBarOf(dialog);
        QVERIFY(bar);
        if (!whole) {
            QVERIFY(bar->maximum() > 0);
            return;
        }
        QCOMPARE(bar->maximum(), 0);
        // The map and the buttons all stand inside the dialog.
        for (QWidget *part : {static_cast<QWidget *>(dialog->map()), static_cast<QWidget *>(dialog->confirmButton()),
                              static_cast<QWidget *>(dialog->cancelButton())}) {
            const QRect at(part->mapTo(dialog, QPoint(0, 0)), part->size());
            QVERIFY2(dialog->rect().contains(at), qPrintable(part->objectName()));
        }
        QCOMPARE(dialog->map()->height(), DeliveryStatusUpdateDialog::kMapHeight);
    }

    // Until the map is clicked, the wheel over it is the dialog's: the map leaves it to what holds it and keeps its
    // zoom, and the dialog scrolls. Once clicked, the wheel zooms the map; a click elsewhere gives it back.
    void wheelOverTheMapScrollsTheDialog()
    {
        auto [host, dialog] = open(QSize(420, 600));
        QVERIFY(dialog);
        TileMapWidget *map = dialog->map();
        QScrollBar *bar = scrollBarOf(dialog);
        QVERIFY(bar->maximum() > 0);
        bar->setValue(0);
        const double zoom = map->zoom();
        QVERIFY(!map->zoomsOnWheel());
        QVERIFY(!sendWheel(map, -1));
        QCOMPARE(map->zoom(), zoom);
        // Qt hands an ignored wheel to the map's parents; the first that scrolls is the dialog's scroll area.
        auto *scroll = dialog->findChild<QScrollArea *>(u"deliveryStatusUpdateScroll"_qs);
        QVERIFY(scroll->viewport()->isAncestorOf(map));
        sendWheel(scroll->viewport(), -1);
        QVERIFY(bar->value() > 0);

        QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
        QCOMPARE(dialog->focusWidget(), map);
        QVERIFY(map->zoomsOnWheel());
        QVERIFY(sendWheel(map, 1));
        QVERIFY(map->zoom() > zoom);

        QTest::mouseClick(dialog->verifyCodeField()->lineEdit(), Qt::LeftButton);
        QVERIFY(!map->zoomsOnWheel());
    }

    // A map on its own, like the rider's route map, zooms with the wheel at once.
    void aMapOnItsOwnZoomsAtOnce()
    {
        TileMapWidget map({QString(), m_cache.path()});
        map.resize(300, 300);
        map.moveTo({25.03, 121.56}, 10);
        map.show();
        QVERIFY(map.zoomsOnWheel());
        QVERIFY(sendWheel(&map, 1));
        QVERIFY(map.zoom() > 10);
    }
};

QTEST_MAIN(DeliveryStatusUpdateDialogTest)
#include "tst_delivery_status_update_dialog.moc"
