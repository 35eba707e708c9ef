// The product preview dialog with a recording twin of the product page's views, the kit's registration and
// the error display's toast presenter.
#include "core/di/service_locator.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "program/register_ui_kit.h"

#include "coro_test.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace porlu::core;

namespace {
// Stands in for the page's views and records what the dialog passes in. Each method returns a new
// label without a parent, so whoever asked for the view has to take it over.
class RecordingViews final : public IProductDetailViews
{
public:
    QList<int> imageIndexes;
    // The callback from the latest productImages call. A test calls it to act as a tap on a
    // picture, and does so only while the dialog that gave it is alive.
    std::function<void(int)> select;
    QString infoPrice;
    QWidget *productImages(const porlu::api::Product &, int selectedIndex, std::function<void(int)> onSelected) override
    {
        // One entry for each build of the images view, so the last entry is the index the dialog
        // most recently asked to have selected.
        imageIndexes.append(selectedIndex);
        select = std::move(onSelected);
        return new QLabel(u"images %1"_qs.arg(selectedIndex));
    }
    QWidget *productInfo(const porlu::api::Product &uiPreviewProduct,
                         std::function<QString(const porlu::api::Number &)> format) override
    {
        infoPrice = format(uiPreviewProduct.price);
        return new QLabel(infoPrice);
    }
    QWidget *shippingInfo(const porlu::api::Product &, std::function<QString(const porlu::api::Number &)>) override
    {
        return new QLabel(u"shipping"_qs);
    }
};

porlu::api::Product uiPreviewProduct()
{
    porlu::api::Product p;
    p.id = 3;
    p.title = u"Tea"_qs;
    p.price = porlu::api::Number(12);
    return p;
}
} // namespace

// Each test builds its own views, dialog or locator on the stack. Views are declared before the
// dialog that points to them, so they outlive it.
class TstUiPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAndNoFooter()
    {
        RecordingViews views;
        ProductPreviewDialog dialog(uiPreviewProduct(), u"Preview"_qs, {}, &views);
        QCOMPARE(views.infoPrice, u"12.00 USDT"_qs);
        // An empty list of actions leaves the footer out altogether, which is checked through the
        // accessor and by object name.
        QVERIFY(!dialog.footer());
        QVERIFY(!dialog.findChild<QWidget *>(u"productPreviewFooter"_qs));
        QCOMPARE(dialog.findChild<QLabel *>(u"productPreviewTitle"_qs)->text(), u"Preview"_qs);
        QVERIFY(dialog.maximumWidth() == 600 && dialog.maximumHeight() == 800);
    }

    void actionsAndSelectedImage()
    {
        RecordingViews views;
        auto *close = new QPushButton(u"Done"_qs);
        ProductPreviewDialog dialog(uiPreviewProduct(), u"Preview"_qs, {close}, &views, new QLabel(u"rate hint"_qs),
                                    [](const porlu::api::Number &) { return u"NT$ 360"_qs; });
        QVERIFY(dialog.footer());
        QCOMPARE(views.infoPrice, u"NT$ 360"_qs);
        // Named through QDialog because ProductPreviewDialog declares a show of its own, used
        // below, which hides the inherited one without arguments.
        dialog.QDialog::show();
        views.select(2);
        QTRY_COMPARE(dialog.selectedImageIndex(), 2);
        // The images view was asked for again with the new index, so choosing a picture reaches
        // the views and not just the dialog's own number.
        QTRY_COMPARE(views.imageIndexes.last(), 2);
        QTest::mouseClick(dialog.findChild<QToolButton *>(u"productPreviewClose"_qs), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    void showCompletesWhenClosed()
    {
        QWidget window;
        window.resize(700, 600); // lower than 800: the dialog follows the window
        window.show();
        RecordingViews views;
        // Runs once show has opened the dialog and waits for it to close.
        QTimer::singleShot(0, &window, [&window] {
            auto *dialog = window.findChild<ProductPreviewDialog *>();
            QVERIFY(dialog);
            QCOMPARE(dialog->height(), 600);
            dialog->reject();
        });
        QVERIFY(porlu::test::runTask(ProductPreviewDialog::show(&window, &views, {}, uiPreviewProduct(), u"Preview"_qs),
                                     3000)
                    .ok());
        // A single entry of 0: one build, with the first picture selected.
        QCOMPARE(views.imageIndexes, QList<int>{0}); // the dialog showed the views it was handed
    }

    void registrationOnlyFillsGaps()
    {
        ServiceLocator locator;
        MemoryKeyValueStore store;
        locator.registerInstance<IKeyValueStore>(store);
        // The factory wraps this raw pointer in a unique_ptr, so it may run only once; a second
        // run would give the object two owners. A lazy singleton keeps to that.
        auto *mine = new ClipboardShareSheet;
        locator.registerLazySingleton<IShareSheet>([mine] { return std::unique_ptr<IShareSheet>(mine); });
        registerUiKitServices(locator);
        QVERIFY(locator.isRegistered<FavoriteService>());
        QVERIFY(locator.isRegistered<ITelegramMiniAppContext>());
        QVERIFY(locator.isRegistered<IImageFilePicker>());
        QCOMPARE(&locator.get<IShareSheet>(), static_cast<IShareSheet *>(mine));
        registerUiKitServices(locator); // a second call changes nothing
        QCOMPARE(&locator.get<IShareSheet>(), static_cast<IShareSheet *>(mine));
        // The widgets' services reach the registered ones, each created only when asked for.
        const KitServices &kit = locator.get<KitServices>();
        // Fetching KitServices must not create the services behind it; the lookup through use, two
        // lines on, does that.
        QVERIFY(!locator.isCreated<ITelegramMiniAppContext>());
        QCOMPARE(KitServices::use(kit.shareSheet), static_cast<IShareSheet *>(mine));
        QVERIFY(KitServices::use(kit.telegram));
        QVERIFY(locator.isCreated<ITelegramMiniAppContext>());
        QVERIFY(KitServices::use(kit.imagePicker));
        QVERIFY(!KitServices::use(kit.guestCart)); // no cart area registered
        QVERIFY(!KitServices::use(kit.router));
        QVERIFY(!KitServices::use(kit.productDetailViews));
        // Checks the value the task returned, so a favourite that was refused fails here before
        // the store is looked at.
        QVERIFY(*porlu::test::runTask(locator.get<FavoriteService>().addFavorite(uiPreviewProduct())).value);
        QVERIFY(store.containsKey(u"user_favorites"_qs)); // the favourites live in the registered store
    }

    void presenterShowsOverTheWindow()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        // showError is given no window, so the presenter has to find one by itself; this one is
        // made active for that.
        window.activateWindow();
        AppToastErrorPresenter presenter;
        presenter.showError(u"Boom"_qs, 4000);
        AppToastWidget *toast = AppToast::current(&window);
        QVERIFY(toast);
        QCOMPARE(toast->message(), u"Boom"_qs);
        QCOMPARE(toast->durationMs(), 4000);
        QCOMPARE(toast->kind(), ToastKind::error);
        // Compared with the look table rather than a literal colour, so a changed error colour
        // needs no change here.
        QCOMPARE(toast->background(), toastLook(ToastKind::error).background);
    }
};

QTEST_MAIN(TstUiPreview)
#include "tst_ui_preview.moc"
