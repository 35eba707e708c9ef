// The product page's action views on their own: which buttons the bottom bar and the wide action card show
// and with which captions over the viewer, the product type, the seller's management and one's own product;
// the compact caption below 360; the busy and disabled states; the creator content tiles; renders of the
// variants in light and dark into the build tree.
#include "product_test_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "features/product/presentation/pages/product_detail/product_action_panels.h"
#include "features/product/presentation/widgets/product_bottom_action_bar.h"

#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::thaiTea;

#include "test_metatypes.h"

namespace {

// Exercises the action views without a router or a server, from inputs built by hand. inputsFor
// supplies a product, the flags and callbacks that count presses; show puts the finished view into
// a window; captions flattens its buttons into sorted strings that can be compared with the rows
// of a data slot. The fixture holds one window at a time, so showing a second view destroys the
// first, and pointers into the first must not be used after that.
ProductActionInputs inputsFor(Json viewerLoggedIn, bool creator, bool managing, bool own, int *presses = nullptr)
{
    ProductActionInputs inputs;
    // A null viewerLoggedIn stands for a reply that does not say whether the viewer is signed in,
    // a third case beside true and false.
    inputs.product = thaiTea()
                         .with("viewerLoggedIn", viewerLoggedIn)
                         .productType(creator ? "CREATOR_SUBSCRIPTION" : "PHYSICAL")
                         .title("Kettle")
                         .record();
    inputs.isFromSellerManagement = managing;
    // One's own product cannot be asked about, so own turns contacting off here rather than
    // through the product record.
    inputs.canContactSeller = !own;
    // The pointer is copied into the callback, so the caller's counter has to live as long as the
    // view can be clicked. All five callbacks share it: a count shows that something was pressed,
    // not which button.
    const auto count = [presses] {
        if (presses)
            ++*presses;
    };
    inputs.onAddToCart = count;
    inputs.onBuyNow = count;
    inputs.onSubscribe = count;
    inputs.onContactSeller = count;
    inputs.onEditProduct = count;
    return inputs;
}

// The captions of the view's buttons, by key, in the form "key=caption".
QStringList captions(QWidget *view)
{
    QStringList shown;
    // Action buttons report their caption through label(), other push buttons through text(),
    // hence the two passes.
    for (ProductActionButton *button : view->findChildren<ProductActionButton *>())
        shown << button->objectName() + u'=' + button->label();
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        // Keeps an action button that the push button search also finds from being listed twice.
        if (!qobject_cast<ProductActionButton *>(button))
            shown << button->objectName() + u'=' + button->text();
    }
    // Child order follows the widget tree, not the meaning of the buttons, so both sides of the
    // comparison are sorted.
    shown.sort();
    return shown;
}

QString viewerName(const Json &viewer)
{
    // Null is answered before get<bool>, which needs a real boolean.
    return viewer.is_null() ? u"absent"_qs : (viewer.get<bool>() ? u"true"_qs : u"false"_qs);
}

} // namespace

// Each slot builds its views directly and keeps them alive through m_window until the next show or
// cleanup.
class ProductActionViewsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    // Returns the pointer it was given, with its own type, so callers can use the view's methods
    // without a cast. The window takes ownership through its layout. Null means the window was not
    // exposed in time, so callers verify the result before using it.
    template<class View>
    View *show(View *view, int width)
    {
        // Assigning the new window deletes the previous one together with the view inside it.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        // With no margins the view gets the full window width, which the width tests rely on.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // The stretch takes the spare height, leaving the view at the top instead of pulling it to
        // the window's 400.
        layout->addStretch();
        m_window->resize(width, 400);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    // Many captions below are compared with English literals, so the locale is fixed once for all
    // slots.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }
    void cleanup() { m_window.reset(); }

    void whichButtonsShow_data()
    {
        QTest::addColumn<Json>("viewer");
        QTest::addColumn<bool>("creator");
        QTest::addColumn<bool>("managing");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("bar");
        QTest::addColumn<QStringList>("card");
        // Three viewers times creator, managing and own give 3 x 2 x 2 x 2 = 24 rows.
        for (const Json &viewer : {Json(false), Json(), Json(true)}) {
            // An explicit false alone makes a guest. An absent value gets the same captions as a
            // signed-in viewer, for example Buy rather than Login to buy.
            const bool guest = viewer == Json(false);
            for (bool creator : {false, true}) {
                for (bool managing : {false, true}) {
                    for (bool own : {false, true}) {
                        QStringList bar;
                        QStringList card;
                        // Managing is decided first: a creator product under management shows the
                        // edit button and no subscribe button.
                        if (managing) {
                            bar << u"editProductButton=Edit Product"_qs;
                            card << u"desktopEditProductButton=Edit Product"_qs;
                        } else if (creator) {
                            const QString label = guest ? u"Sign in to subscribe"_qs : u"Subscribe"_qs;
                            bar << u"creatorSubscribeButton="_qs + label;
                            card << u"desktopCreatorSubscribeButton="_qs + label;
                        } else {
                            bar << u"addToCartButton=Add to Cart"_qs
                                << (guest ? u"buyNowButton=Login to buy"_qs : u"buyNowButton=Buy"_qs);
                            card << u"desktopAddToCartButton=Add to Cart"_qs
                                 << (guest ? u"desktopBuyNowButton=Login to buy"_qs : u"desktopBuyNowButton=Buy"_qs);
                        }
                        // Contacting the seller needs both conditions, so it is missing under
                        // management and on one's own product. A guest looking at another seller's
                        // goods gets three buttons: cart, Login to buy and contact.
                        if (!managing && !own) {
                            bar << u"contactSellerButton=Contact Seller"_qs;
                            card << u"desktopContactSellerButton=Contact Seller"_qs;
                        }
                        // Sorted to match captions(), which sorts what it finds.
                        bar.sort();
                        card.sort();
                        const QString name = u"viewer %1%2%3%4"_qs.arg(
                            viewerName(viewer), creator ? u", creator"_qs : QString(),
                            managing ? u", managing"_qs : QString(), own ? u", own"_qs : QString());
                        QTest::newRow(qPrintable(name)) << viewer << creator << managing << own << bar << card;
                    }
                }
            }
        }
    }
    void whichButtonsShow()
    {
        QFETCH(Json, viewer);
        QFETCH(bool, creator);
        QFETCH(bool, managing);
        QFETCH(bool, own);
        QFETCH(QStringList, bar);
        QFETCH(QStringList, card);
        auto *shownBar = show(new ProductBottomActionBar(inputsFor(viewer, creator, managing, own)), 600);
        QVERIFY(shownBar);
        QCOMPARE(captions(shownBar), bar);
        // The two row widgets exclude each other, and under management neither exists.
        QCOMPARE(shownBar->findChild<QWidget *>(u"creatorSubscriptionBottomActionBarRow"_qs) != nullptr,
                 creator && !managing);
        QCOMPARE(shownBar->findChild<QWidget *>(u"productBottomActionBarRow"_qs) != nullptr, !creator && !managing);
        if (managing)
            QCOMPARE(shownBar->button(u"editProductButton"_qs)->accessibleName(), u"Edit Product Kettle"_qs);
        // Showing the card deletes the bar, so every check on shownBar has to come before this
        // line.
        auto *panel = show(new DesktopProductActionPanel(inputsFor(viewer, creator, managing, own)), 600);
        QVERIFY(panel);
        QCOMPARE(captions(panel), card);
        QStringList texts;
        for (QLabel *label : panel->findChildren<QLabel *>())
            texts << label->text();
        // The heading depends on managing alone; creator, own and the viewer do not change it.
        QVERIFY(texts.contains(managing ? u"Product management"_qs : u"Purchase actions"_qs));
        QCOMPARE(panel->findChildren<DesktopProductTrustPoint *>().size(), 3);
        if (managing)
            QCOMPARE(panel->control(u"desktopEditProductButton"_qs)->accessibleName(), u"Edit product Kettle"_qs);
    }

    void theContactCaptionBelow360_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("caption");
        // The limit itself belongs to the wide side: 359 is compact and 360 is not.
        QTest::newRow("359") << 359 << u"Chat"_qs;
        QTest::newRow("360") << 360 << u"Contact Seller"_qs;
    }
    void theContactCaptionBelow360()
    {
        QFETCH(int, available);
        QFETCH(QString, caption);
        // The padding on both sides is added to the window width, so that what remains for the
        // buttons is exactly the width under test.
        auto *bar = show(new ProductBottomActionBar(inputsFor(Json(true), false, false, false)),
                         available + 2 * ProductBottomActionBar::kHorizontalPadding);
        QVERIFY(bar);
        QTRY_COMPARE(bar->availableWidth(), available);
        QCOMPARE(bar->isCompact(), available < 360);
        QCOMPARE(bar->button(u"contactSellerButton"_qs)->label(), caption);
        // The accessible name stays complete even where the caption is shortened to Chat.
        QCOMPARE(bar->button(u"contactSellerButton"_qs)->accessibleName(), u"Contact Seller"_qs);
        // Crossing the line changes the caption in place.
        m_window->resize(available + 2 * ProductBottomActionBar::kHorizontalPadding + (available < 360 ? 1 : -1), 400);
        // One pixel is enough to flip the state: 359 grows to 360 and stops being compact, 360
        // shrinks to 359 and becomes so.
        QTRY_COMPARE(bar->isCompact(), available >= 360);
    }

    void busyAndDisabled_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("bottom bar") << false;
        QTest::newRow("desktop card") << true;
    }
    void busyAndDisabled()
    {
        QFETCH(bool, desktop);
        int presses = 0;
        // Both arms are cast to QWidget because the conditional operator needs a common type.
        // Every button of the built view adds to presses.
        auto build = [&](bool creator) -> QWidget * {
            ProductActionInputs inputs = inputsFor(Json(true), creator, false, false, &presses);
            return desktop ? static_cast<QWidget *>(new DesktopProductActionPanel(inputs))
                           : static_cast<QWidget *>(new ProductBottomActionBar(inputs));
        };
        // QWidget has no setBusy, so the view is cast back by the same flag that chose it in
        // build. The flags are, in order, adding to the cart, subscribing and having access.
        auto setBusy = [desktop](QWidget *view, bool adding, bool subscribing, bool access) {
            if (desktop)
                static_cast<DesktopProductActionPanel *>(view)->setBusy(adding, subscribing, access);
            else
                static_cast<ProductBottomActionBar *>(view)->setBusy(adding, subscribing, access);
        };
        const QString prefix = desktop ? u"desktop"_qs : QString();
        // Maps a bottom bar key to its card counterpart: creatorSubscribeButton becomes
        // desktopCreatorSubscribeButton, while the bar's keys pass through unchanged.
        auto key = [&prefix](const QString &name) {
            return prefix.isEmpty() ? name : prefix + name.at(0).toUpper() + name.mid(1);
        };

        QWidget *creator = show(build(true), 700);
        QVERIFY(creator);
        auto *subscribe = creator->findChild<ProductActionButton *>(key(u"creatorSubscribeButton"_qs));
        QVERIFY(subscribe->isEnabled() && !subscribe->isLoading());
        // A running subscription disables the button outright, so the click below must leave the
        // counter at 0.
        setBusy(creator, false, true, false);
        QVERIFY(!subscribe->isEnabled());
        QVERIFY(subscribe->isLoading());
        QTest::mouseClick(subscribe, Qt::LeftButton);
        QCOMPARE(presses, 0);
        // With access already granted the same button turns into a renewal and can be pressed
        // again.
        setBusy(creator, false, false, true);
        QCOMPARE(subscribe->label(), u"Renew"_qs);
        QCOMPARE(subscribe->iconName(), u"workspace_premium"_qs);
        QTest::mouseClick(subscribe, Qt::LeftButton);
        QCOMPARE(presses, 1);

        // The counter starts over for the goods view, which replaces the creator view in the
        // window.
        presses = 0;
        QWidget *goods = show(build(false), 700);
        QVERIFY(goods);
        auto *add = goods->findChild<ProductActionButton *>(key(u"addToCartButton"_qs));
        auto *buy = goods->findChild<ProductActionButton *>(key(u"buyNowButton"_qs));
        // Unlike subscribing, adding to the cart leaves its button enabled while loading. A click
        // then reaches it and is answered with a toast instead of the callback, and buying stays
        // available.
        setBusy(goods, true, false, false);
        QVERIFY(add->isLoading());
        QVERIFY(add->isEnabled());
        QVERIFY(!buy->isLoading() && buy->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(presses, 0);
        QVERIFY(AppToast::current(goods));
        QCOMPARE(AppToast::current(goods)->message(), u"Adding to cart, please wait..."_qs);
        // Traces the counter: the blocked add left it at 0, buying makes it 1, and adding after
        // the busy state has ended makes it 2.
        QTest::mouseClick(buy, Qt::LeftButton);
        QCOMPARE(presses, 1);
        setBusy(goods, false, false, false);
        QVERIFY(!add->isLoading());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(presses, 2);
    }

    void theMobileInlinePanel()
    {
        int presses = 0;
        auto *panel = show(new MobileProductInlineActionPanel(true, [&presses] { ++presses; }), 500);
        QVERIFY(panel);
        QCOMPARE(panel->findChildren<DesktopProductTrustPoint *>().size(), 3);
        QStringList labels;
        for (auto *point : panel->findChildren<DesktopProductTrustPoint *>())
            labels << point->label();
        // Compared unsorted, so the order of the three points matters too.
        QCOMPARE(labels, (QStringList{u"USDT settlement"_qs, u"Stock visible"_qs, u"Seller contact available"_qs}));
        QTest::mouseClick(panel->findChild<QPushButton *>(u"mobileEditProductButton"_qs), Qt::LeftButton);
        QCOMPARE(presses, 1);
        // The flag alone decides on the edit button; without it the panel must not even contain a
        // hidden one.
        auto *buyer = show(new MobileProductInlineActionPanel(false, [] {}), 500);
        QVERIFY(!buyer->findChild<QPushButton *>(u"mobileEditProductButton"_qs));
    }

    void creatorTiles_data()
    {
        QTest::addColumn<Json>("accessible");
        QTest::addColumn<bool>("hasAccess");
        QTest::addColumn<Json>("type");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QString>("meta");
        // The lock is open when the entry is accessible or the viewer has a subscription, so a
        // subscription outweighs an explicit false. An absent flag counts as not accessible, and
        // an absent type is shown as ARTICLE.
        QTest::newRow("accessible, no subscription")
            << Json(true) << false << Json("VIDEO") << u"lock_open"_qs << u"VIDEO · Readable"_qs;
        QTest::newRow("accessible, subscribed")
            << Json(true) << true << Json("FILE") << u"lock_open"_qs << u"FILE · Readable"_qs;
        QTest::newRow("not accessible, no subscription")
            << Json(false) << false << Json("LINK") << u"lock"_qs << u"LINK · Subscription required"_qs;
        QTest::newRow("not accessible, subscribed")
            << Json(false) << true << Json("LINK") << u"lock_open"_qs << u"LINK · Readable"_qs;
        QTest::newRow("unsaid, no subscription, no type")
            << Json() << false << Json() << u"lock"_qs << u"ARTICLE · Subscription required"_qs;
        QTest::newRow("unsaid, subscribed, no type")
            << Json() << true << Json() << u"lock_open"_qs << u"ARTICLE · Readable"_qs;
    }
    void creatorTiles()
    {
        QFETCH(Json, accessible);
        QFETCH(bool, hasAccess);
        QFETCH(Json, type);
        QFETCH(QString, lock);
        QFETCH(QString, meta);
        // Title and summary of two spaces count as blank: the title falls back to Untitled content
        // and the summary widget is not created at all.
        Json json = {{"id", 3}, {"title", "  "}, {"summary", "  "}};
        // A null column means that the key is left out of the reply, not that it is sent as null.
        if (!accessible.is_null())
            json["accessible"] = accessible;
        if (!type.is_null())
            json["contentType"] = type;
        int taps = 0;
        // The decoded content is dereferenced without a check, so the JSON above has to stay
        // decodable.
        auto *tile = show(
            new CreatorContentTile(*porlu::api::CreatorContentResponse::fromJson(json), hasAccess, [&taps] { ++taps; }),
            500);
        QVERIFY(tile);
        QCOMPARE(tile->findChild<IconLabel *>(u"creatorContentLock"_qs)->iconName(), lock);
        QCOMPARE(tile->findChild<QLabel *>(u"creatorContentMeta"_qs)->text(), meta);
        QCOMPARE(tile->findChild<QLabel *>(u"creatorContentTitle"_qs)->text(), u"Untitled content"_qs);
        QVERIFY(!tile->findChild<QWidget *>(u"creatorContentSummary"_qs));
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void theCreatorSectionStates()
    {
        CreatorContentPreviewSection::Inputs inputs;
        // While loading, the refresh button is disabled, which prevents a second request from
        // being started by it.
        inputs.isLoading = true;
        auto *section = show(new CreatorContentPreviewSection(inputs), 600);
        QVERIFY(section);
        QVERIFY(section->findChild<QWidget *>(u"creatorContentLoading"_qs));
        QVERIFY(!section->refreshButton()->isEnabled());
        inputs.isLoading = false;
        // New inputs are given to the same section, so this also covers the move from loading to
        // empty in place. The result is polled because the contents may be rebuilt later.
        section->setInputs(inputs);
        QTRY_VERIFY(section->findChild<QLabel *>(u"creatorContentEmptyText"_qs));
        QCOMPARE(section->findChild<QLabel *>(u"creatorContentEmptyText"_qs)->text(), u"No published content yet."_qs);
        QVERIFY(section->refreshButton()->isEnabled());
        QCOMPARE(section->refreshButton()->toolTip(), u"Refresh"_qs);
        // The second entry has no summary and must still yield a tile.
        inputs.contents = porlu::api::CreatorContentResponse::listFromJson(
            Json::array({{{"id", 1}, {"title", "A"}, {"summary", "Short"}}, {{"id", 2}, {"title", "B"}}}));
        section->setInputs(inputs);
        QTRY_COMPARE(section->tiles().size(), 2);
    }

    void rendersIntoTheBuildTree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        // Two themes times eight names give 16 rows. The name is also the configuration: the slot
        // picks the variant by looking for words in it, so a new name has to use the same words.
        for (bool dark : {false, true}) {
            for (const char *name : {"bar", "bar_guest", "bar_compact_busy", "bar_creator", "bar_managing", "card",
                                     "card_creator_subscribing", "card_managing"}) {
                QTest::newRow(qPrintable(QString::fromLatin1(name) + (dark ? u" dark"_qs : u" light"_qs)))
                    << QString::fromLatin1(name) << dark;
            }
        }
    }
    void rendersIntoTheBuildTree()
    {
        QFETCH(QString, name);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // For example, card_creator_subscribing gives the desktop card, a creator product and a
        // busy subscribe button.
        const bool creator = name.contains(u"creator"_qs);
        const bool managing = name.contains(u"managing"_qs);
        const Json viewer = name.contains(u"guest"_qs) ? Json(false) : Json(true);
        QWidget *view = nullptr;
        int width = 480;
        if (name.startsWith(u"bar"_qs)) {
            auto *bar = new ProductBottomActionBar(inputsFor(viewer, creator, managing, false));
            if (name.contains(u"busy"_qs)) {
                bar->setBusy(true, false, false);
                // At a window width of 340 the bar has less than 360 to work with whatever its
                // padding, so it renders in its compact form.
                width = 340;
            }
            view = bar;
        } else {
            auto *card = new DesktopProductActionPanel(inputsFor(viewer, creator, managing, false));
            if (name.contains(u"subscribing"_qs))
                card->setBusy(false, true, true);
            view = card;
            width = 460;
        }
        QVERIFY(show(view, width));
        QCOMPARE(kitIsDark(view), dark);
        // The badges wrap: the card takes the height its width asks for.
        const int height = view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
        // The larger of both heights is used, plus 24 spare pixels, so that wrapped content is not
        // cut off in the picture.
        m_window->resize(width, std::max(height, view->sizeHint().height()) + 24);
        QTest::qWait(30);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_action_renders"_qs);
        QDir().mkpath(out);
        QVERIFY(m_window->grab().toImage().save(
            QDir(out).filePath(u"product_action_%1_%2.png"_qs.arg(name, dark ? u"dark"_qs : u"light"_qs))));
        // The theme was set on the whole application and is undone here for the next row.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(ProductActionViewsTest)
#include "tst_product_action_views.moc"
