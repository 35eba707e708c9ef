// Renders every kit component in the light and the dark theme into PNG files in the build tree
// (tests/ui_kit_renders/), so a reviewer can look at them; checks that each drew something of its theme.
#include "core/navigation/unified_navigation_config.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/services/version_check_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/async_page_mixin.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/checkout_recipient.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/refreshable_list.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/ui_kit/update_notices.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace porlu::core;

namespace {

// Both icons of an entry are the same name, so the two hand-built scaffold samples draw a selected
// tab with the same icon as an idle one. The order matches the Home and Orders pages those samples
// build: entry i belongs to page i.
QList<NavigationDestination> twoDestinations()
{
    NavigationDestination home;
    home.key = u"home"_qs;
    home.icon = u"storefront_outlined"_qs;
    home.selectedIcon = u"storefront_outlined"_qs;
    home.label = u"Home"_qs;
    NavigationDestination orders;
    orders.key = u"orders"_qs;
    orders.icon = u"inventory_2_outlined"_qs;
    orders.selectedIcon = u"inventory_2_outlined"_qs;
    orders.label = u"Orders"_qs;
    return {home, orders};
}
// The preferences and favourites behind the app bar's count buttons, for the whole run.
struct BarServices {
    // The two stores come first because prefs is constructed from both and favourites from this
    // one. Members are initialised in declaration order, so moving the stores below would hand
    // over objects that do not exist yet.
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs{store, secure, u"token"_qs, std::nullopt};
    KitServices kit; // none of the program's services: the buttons are only drawn
    FavoriteService favourites{store};
};
// Built at the first call, which comes from inside a sample's make function and so while the
// application object exists. The light and the dark row share the one instance, so counts set for
// one are still there for the other.
BarServices &barServices()
{
    static BarServices services;
    return services;
}

// Answers the update notification with a fixed version and no real storage behind it.
class StoredUpdate final : public IAutoUpdateInfoReader
{
public:
    // There is no co_await in the body, so the task has its result as soon as the body has run and
    // the notice has nothing slow to wait for.
    QCoro::Task<AutoUpdateInfo> getLastAutoUpdateInfo() override
    {
        AutoUpdateInfo info;
        info.version = u"2.3.0"_qs;
        // Counted back from now, 3 * 3600 = 10800 seconds, so the update is three hours old on
        // whatever day the test runs.
        info.time = QDateTime::currentDateTime().addSecs(-3 * 3600).toString(Qt::ISODateWithMs);
        co_return info;
    }
};
// Static, so that the reader outlives the notification widgets that are constructed with it.
StoredUpdate &storedUpdate()
{
    static StoredUpdate reader;
    return reader;
}
// One notifier for the whole run, which outlives the banners built on it. The value set for the
// light row is still in place when the dark row sets the same one again.
PendingUpdateNotifier &pendingUpdate()
{
    static PendingUpdateNotifier notifier;
    return notifier;
}

// A load that finishes at once and brings nothing. The refreshable list sample sets its state by
// hand, and a real load could change it before the picture is taken.
QCoro::Task<> noLoad(bool)
{
    co_return;
}

// A role's tabs as its shell hands them over.
QWidget *roleScaffold(QWidget *h, FrontstageRole role, int index)
{
    // Each tab gets the same label whatever its type, since these samples are about the
    // navigation. The cast makes the lambda return QWidget * instead of the QLabel * it would
    // otherwise deduce.
    const auto blank = [](UnifiedTabType) { return static_cast<QWidget *>(new QLabel(u"Page"_qs)); };
    // The delivery role has no test of its own: it is what remains after buyer and seller, so a
    // role added later would be drawn with the delivery tabs until it gets a branch here.
    const UnifiedNavigationConfig::Config config =
        role == FrontstageRole::buyer    ? UnifiedNavigationConfig::createUserNavigation(index, blank)
        : role == FrontstageRole::seller ? UnifiedNavigationConfig::createSellerNavigation(index, blank)
                                         : UnifiedNavigationConfig::createDeliveryNavigation(index, blank);
    return new BaseScaffold(config.pages(), config.destinations(), config.initialIndex(),
                            FrontstageRoleVisualStyle::localized(h, role), {}, h);
}

// Shared by three samples: one line without an error, one line with an error, and three lines. All
// hold the same unfinished address, so the pictures differ only by the options.
AppTextField *textField(QWidget *h, bool withError, int maxLines)
{
    AppTextField::Options options;
    options.label = u"E-mail 電子郵件"_qs;
    options.hint = u"name@example.com"_qs;
    options.maxLines = maxLines;
    // Only the three-line sample has a length limit. The eight characters of the text are far
    // below 200, so the limit cuts nothing off.
    if (maxLines > 1)
        options.maxLength = 200;
    // Rejects whatever it is given, so the error picture does not depend on the rules for a real
    // address.
    if (withError)
        options.validator = [](const QString &) { return std::optional<QString>(u"Please enter a valid e-mail"_qs); };
    auto *field = new AppTextField(options, h);
    field->setText(u"someone@"_qs);
    // Called by hand once the text is in, because nobody types or submits here to set the
    // validation off.
    if (withError)
        field->validate();
    return field;
}

// One picture to take. The name serves both as the test row's name and as the start of the PNG's
// file name, so it must be unique: a second sample of the same name would overwrite the first
// one's pictures.
struct Sample {
    QString name;
    // Size of the window, which the component fills to the edges because the layout there has no
    // margins.
    QSize size;
    // Must run after the theme is applied, since the components and text styles are built from the
    // host at that moment. The widget returned goes into the host's layout, so the host owns it.
    std::function<QWidget *(QWidget *host)> make;
};

// Variant 0 is a product that can be bought: rated, 10 in stock, quick add allowed. Any other
// value gives one that cannot: no rating, stock 0, quick add off, and a name too long for its
// place.
UIProductCardData cardData(int variant)
{
    UIProductCardData d;
    d.name = variant == 0 ? u"泰式奶茶 Thai milk tea ชาไทย 🍵"_qs
                          : u"A long product name that needs two lines and then some more"_qs;
    d.price = porlu::api::Number::parse(QStringView(u"12.5"));
    // The rating is wrapped in an optional explicitly because both branches of the conditional
    // must come to one type, and a bare double and std::nullopt do not.
    d.rating = variant == 0 ? std::optional<double>(4.26) : std::nullopt;
    d.reviewCount = 12;
    d.viewCount = 1234;
    d.salesCount = 8;
    d.stock = variant == 0 ? 10 : 0;
    d.enablePlatformDelivery = true;
    // Set for both variants, so a difference in the quick add button comes from the stock and
    // canQuickAdd and not from a missing callback.
    d.onQuickAdd = [] {};
    d.canQuickAdd = variant == 0;
    return d;
}

// Builds a new list at each call, but no component: a widget comes into being only when its make
// function runs. The data function and the test each call this and share nothing but an index, so
// the order must not vary between calls.
QList<Sample> samples()
{
    return {
        {u"frontstage_card"_qs,
         {360, 120},
         [](QWidget *h) {
             // Latin, Chinese and Thai in one line, so the picture also shows whether the fonts in
             // use cover all three.
             auto *card =
                 new FrontstageCard(makePlainLabel(u"FrontstageCard — 卡片 — การ์ด"_qs, UIText::bodyLarge(h)), h);
             card->setMargin(QMargins(16, 16, 16, 16));
             card->setPadding(QMargins(16, 16, 16, 16));
             return card;
         }},
        {u"frontstage_card_selected"_qs,
         {360, 120},
         [](QWidget *h) {
             auto *card = new FrontstageCard(makePlainLabel(u"Selected"_qs, UIText::headingSmall(h)), h);
             card->setMargin(QMargins(16, 16, 16, 16));
             card->setPadding(QMargins(16, 16, 16, 16));
             card->setSelected(true);
             return card;
         }},
        {u"ui_card"_qs,
         {360, 100},
         [](QWidget *h) { return new UICard(makePlainLabel(u"UICard"_qs, UIText::bodyMedium(h)), h); }},
        {u"state_panel"_qs,
         {420, 320},
         [](QWidget *h) {
             // One filled button with an icon and one outlined button without, so that both kinds
             // appear side by side in the panel.
             QList<QWidget *> actions{makeFilledButton(u"Retry"_qs, h, u"refresh"_qs),
                                      makeOutlinedButton(u"Back"_qs, h)};
             return new FrontstageStatePanel(u"inbox_outlined"_qs, u"Nothing here"_qs,
                                             u"Your list is empty. 清單是空的。"_qs, std::nullopt, nullptr, actions, h);
         }},
        {u"empty_state"_qs,
         {420, 380},
         [](QWidget *h) {
             // The callbacks here and in the samples below do nothing, as no one clicks while a
             // picture is taken.
             return new EmptyState(
                 u"inbox_outlined"_qs, u"No favourites"_qs, u"Tap the heart on a product."_qs, [] {}, u"Browse"_qs,
                 [] {}, u"Later"_qs, h);
         }},
        {u"error_state"_qs,
         {420, 360},
         [](QWidget *h) {
             return new ErrorState(
                 u"Server unreachable"_qs, [] {}, h);
         }},
        {u"list_end"_qs,
         {360, 60},
         [](QWidget *h) { return new FrontstageListEndState(false, false, std::nullopt, h); }},
        {u"skeleton_card"_qs, {200, 330}, [](QWidget *h) { return new ProductCardSkeleton(h); }},
        {u"image_placeholder"_qs,
         {160, 160},
         [](QWidget *h) { return new AppImageLoadingPlaceholder(160, 160, 8, u"image_outlined"_qs, 24, h); }},
        {u"product_card"_qs, {200, 340}, [](QWidget *h) { return new UIProductCard(cardData(0), h); }},
        {u"product_card_out_of_stock"_qs, {200, 340}, [](QWidget *h) { return new UIProductCard(cardData(1), h); }},
        {u"thumbnail_and_avatar"_qs,
         {160, 80},
         [](QWidget *h) {
             // The two images are created without a parent. Adding them to a layout that is
             // installed on the row makes the row their parent, and it deletes them.
             auto *row = new QWidget(h);
             auto *layout = new QHBoxLayout(row);
             layout->addWidget(new ProductThumbnailImage(std::nullopt, 56, u"image_outlined"_qs));
             layout->addWidget(new AvatarImageWidget(std::nullopt));
             return row;
         }},
        {u"app_bar"_qs,
         {480, 56},
         [](QWidget *h) {
             AppBarOptions options;
             options.titles = u"訂單 Orders"_qs;
             options.canPop = true;
             options.actions = {
                 new ShareButton(ShareButton::Options{ShareType::product, u"x"_qs, {}, {}, {}, 1}, KitServices(), h)};
             return AppBarBase::build(h, options);
         }},
        {u"app_bar_count_buttons"_qs,
         {480, 56},
         [](QWidget *h) {
             BarServices &services = barServices();
             // A three-digit count next to a one-digit count, to show how the buttons cope with
             // both widths. They are set before the buttons are made, so the buttons start out
             // with them.
             services.prefs.updateCartItemCount(120);
             services.prefs.updateUnreadMessageCount(3);
             AppBarOptions options;
             options.titles = u"Products"_qs;
             options.actions = {new FavoriteButton(services.favourites, services.kit, h),
                                new MessageButton(services.prefs, {}, h),
                                new CartButton(services.prefs, services.kit, 20, std::nullopt, h)};
             return AppBarBase::build(h, options);
         }},
        {u"scaffold_wide"_qs,
         {900, 420},
         [](QWidget *h) {
             // At 900 pixels the scaffold takes its wide layout, which begins above 768, so this
             // picture has the sidebar, with the secondary action in it.
             QList<QWidget *> pages{new QLabel(u"Home"_qs), new QLabel(u"Orders"_qs)};
             QList<NavigationDestination> destinations = twoDestinations();
             QList<BaseScaffoldSecondaryAction> actions{{u"share"_qs, u"Invite"_qs, u"Tools"_qs, {}}};
             return new BaseScaffold(pages, destinations, 0,
                                     FrontstageRoleVisualStyle::localized(h, FrontstageRole::seller), actions, h);
         }},
        {u"scaffold_narrow"_qs,
         {420, 500},
         [](QWidget *h) {
             // At 420 pixels the scaffold takes its narrow layout with the bar at the bottom.
             // Index 1 opens it on Orders, so the selected entry is not the first one.
             QList<QWidget *> pages{new QLabel(u"Home"_qs), new QLabel(u"Orders"_qs)};
             QList<NavigationDestination> destinations = twoDestinations();
             return new BaseScaffold(pages, destinations, 1,
                                     FrontstageRoleVisualStyle::localized(h, FrontstageRole::buyer), {}, h);
         }},
        {u"scaffold_buyer_tabs"_qs, {420, 500}, [](QWidget *h) { return roleScaffold(h, FrontstageRole::buyer, 0); }},
        {u"scaffold_seller_tabs"_qs, {900, 420}, [](QWidget *h) { return roleScaffold(h, FrontstageRole::seller, 1); }},
        {u"scaffold_delivery_tabs"_qs,
         {420, 500},
         [](QWidget *h) { return roleScaffold(h, FrontstageRole::deliveryer, 2); }},
        {u"text_field"_qs, {360, 110}, [](QWidget *h) { return textField(h, false, 1); }},
        {u"text_field_error"_qs, {360, 130}, [](QWidget *h) { return textField(h, true, 1); }},
        {u"text_field_multiline"_qs, {360, 180}, [](QWidget *h) { return textField(h, false, 3); }},
        {u"async_error_view"_qs,
         {420, 420},
         [](QWidget *h) { return async_page::errorView(h, u"Service unavailable"_qs, [] {}); }},
        {u"async_skeleton_list"_qs, {420, 420}, [](QWidget *h) { return async_page::cardSkeletonList(h); }},
        {u"async_empty_view"_qs, {420, 300}, [](QWidget *h) { return async_page::defaultEmptyView(h); }},
        {u"refreshable_list_error"_qs,
         {420, 300},
         [](QWidget *h) {
             // The row builder ignores the item and its index, as the rows are only there to be
             // seen next to the error.
             auto *list = new RefreshableList<int>([](const int &, int) { return new QLabel(u"row"_qs); }, h);
             list->setOnLoad(noLoad);
             // Items and an error text together: the picture shows a list that already has rows
             // when a load fails, not an empty error page.
             list->setState({1, 2}, false, true, u"Network error"_qs);
             return list;
         }},
        {u"secondary_flow"_qs,
         {480, 420},
         [](QWidget *h) {
             SecondaryFlowScaffold::Options options;
             options.title = u"Addresses 地址"_qs;
             options.subtitle = u"Where your orders go"_qs;
             options.icon = u"local_shipping_outlined"_qs;
             options.children = {new SecondarySectionCard(u"Default"_qs, u"home_outlined"_qs, u"Used at checkout"_qs,
                                                          makePlainLabel(u"12 Main St"_qs, UIText::bodyMedium(h)))};
             options.onBack = [] {};
             return new SecondaryFlowScaffold(options, h);
         }},
        {u"checkout_card"_qs,
         {420, 160},
         [](QWidget *h) {
             return ProductCheckoutComponents::buildProductCard(u"Thai milk tea ชาไทย"_qs, std::nullopt, u"12.50"_qs,
                                                                u"USDT"_qs, 2, u"Large / Less sugar"_qs, u"Porlu"_qs,
                                                                h);
         }},
        {u"update_notices"_qs,
         {480, 260},
         [](QWidget *h) {
             // A plain parent without a layout. Both notices are its children, so they go when it
             // goes, and it is the one widget handed to the window.
             auto *stack = new QWidget(h);
             new AutoUpdateNotification(storedUpdate(), stack);
             VersionInfo waiting;
             waiting.version = u"2.3.0"_qs;
             // Set before the banner is constructed, so the banner finds a waiting version from
             // the start.
             pendingUpdate().setValue(waiting);
             new UpdateAvailableBanner(pendingUpdate(), stack);
             return stack;
         }},
        {u"toast"_qs,
         {420, 160},
         [](QWidget *h) {
             // The toast is put up on this box, and the box is what goes into the window. At this
             // point it has neither been shown nor been given its final size.
             auto *box = new QWidget(h);
             AppToast::warning(box, u"Stock is running low: 3 left. 庫存不足"_qs,
                               AppToast::dismissAction(box, u"OK"_qs));
             return box;
         }},
    };
}
// A pattern under what is drawn, so that a piece placed wrongly, or a row drawn twice, shows.
QImage patterned(QSize size)
{
    // Red repeats every 97 columns and green every 61 rows, so nearby pixels differ and a shift
    // shows. The pixel at x 100, y 70 gets red 40 + 3 = 43, green 90 + 9 = 99 and blue 160. All
    // are opaque, so the premultiplied format leaves the values as they are.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x % 97, 90 + y % 61, 160));
    return image;
}
} // namespace

// Qt Test runs the slots in the order they are declared and feeds each test the rows of the slot
// with the same name and _data at the end. The first three tests compare two ways of painting into
// plain images. The last one opens real windows and changes the palette and style sheet of the
// whole application, which cleanupTestCase then resets.
class TstUiRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard locations to test directories, so the run does not touch the user's
        // own settings and caches. It has to come before anything asks for such a path.
        QStandardPaths::setTestModeEnabled(true);
        m_out = QDir(QCoreApplication::applicationDirPath()).filePath(u"ui_kit_renders"_qs);
        // Creates missing parents too and accepts a directory that is already there. Pictures of
        // an earlier run stay until one of the same name replaces them.
        QDir().mkpath(m_out);
    }

    // A large frame (or a long pill) looks as its rounded rectangle drawn directly does, on and between pixels,
    // opaque and translucent: every pixel within two steps of each colour channel (the smoothed edge rounds apart).
    void aLargeFrameLooksAsItsOutlineDrawnDirectly_data()
    {
        // The types here must be exactly those the test fetches, as QFETCH does not convert
        // between them.
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("borderWidth");
        QTest::newRow("a card on whole pixels") << QRectF(12, 9, 321, 453) << 8 << QColor(255, 255, 255) << 1;
        // A left edge at 20.5 covers half of pixel column 20, so the straight edges are smoothed
        // as well, and not just the corners.
        QTest::newRow("a panel between pixels")
            << QRectF(20.5, 16.5, 600, 139) << 12 << QColor(30, 30, 30) << 1;
        QTest::newRow("a translucent fill, no border") << QRectF(7, 5, 240, 180) << 16 << QColor(10, 90, 200, 90) << 0;
        // With nothing filled, the pattern must show through the whole middle unchanged.
        QTest::newRow("a border alone") << QRectF(3.5, 4.5, 200, 120) << 10 << QColor(Qt::transparent) << 2;
        // The radius of 17 is half the height of 34, so each end is a half circle with no straight
        // piece between the corners.
        QTest::newRow("a pill") << QRectF(5, 6, 180, 34) << 17 << QColor(240, 240, 236) << 1;
        QTest::newRow("a tall bar between pixels") << QRectF(4.5, 3.5, 30, 300) << 8 << QColor(60, 60, 64) << 1;
        QTest::newRow("a tall translucent card") << QRectF(6, 4, 260, 430) << 12 << QColor(250, 250, 250, 150) << 1;
    }
    // Paints the frame with paintRoundedFrame on one canvas and with drawRoundedRect on a second
    // one of the same pattern, then looks for the largest difference in any colour channel.
    void aLargeFrameLooksAsItsOutlineDrawnDirectly()
    {
        QFETCH(QRectF, frame);
        QFETCH(int, radius);
        QFETCH(QColor, fill);
        QFETCH(int, borderWidth);
        const QColor border(200, 120, 60);
        // The 40 extra pixels leave room for the frame's offset and the painter's shift. The panel
        // of 600 by 139 at 20.5, 16.5 aligns to 601 by 140, so its canvas is 641 by 180, and its
        // right edge lands at 620.5 + 3 = 623.5.
        const auto canvas = [&] { return patterned(frame.toAlignedRect().size() + QSize(40, 40)); };
        QImage framed = canvas();
        {
            // The painter lives in its own block, so it has finished with the image before the
            // pixels are read. The other painters here are kept in blocks for the same reason.
            QPainter painter(&framed);
            // A shifted painter, so that a frame painted from ready-made pieces has to follow the
            // painter's transform and not the bare coordinates.
            painter.translate(3, 2);
            paintRoundedFrame(painter, frame, radius, fill, border, borderWidth);
        }
        QImage direct = canvas();
        {
            QPainter painter(&direct);
            painter.translate(3, 2);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(fill);
            painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
            // A pen is centred on its path, so the path moves in by half the border to keep the
            // stroke's outer edge on the frame. With a border of 1, the 321 by 453 card has its
            // path at 320 by 452 and its stroke reaches 321 by 453 again.
            const qreal inset = borderWidth / 2.0;
            painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), radius, radius);
        }
        // The largest difference rather than the sum, so one bad pixel cannot hide among thousands
        // of good ones. Alpha is left out, as the canvas is opaque everywhere.
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y) {
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = framed.pixel(x, y);
                const QRgb b = direct.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(worst <= 2, qPrintable(u"a channel off by %1"_qs.arg(worst)));
    }

    // A frame whose fill hides its shadow's middle draws only the shadow's rim, and looks as one drawn over the
    // whole shadow does.
    void anOpaqueFrameOverItsShadow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("borderWidth");
        QTest::newRow("a wide card") << QSize(600, 140) << 12 << 0;
        QTest::newRow("a tall card with a border") << QSize(180, 420) << 16 << 1;
        QTest::newRow("a small square") << QSize(40, 40) << 8 << 0;
    }
    // Paints the frame and its shadow in one call, then as two separate calls on a second canvas,
    // and expects the same image.
    void anOpaqueFrameOverItsShadow()
    {
        QFETCH(QSize, size);
        QFETCH(int, radius);
        QFETCH(int, borderWidth);
        // The fill has to be opaque here: through a translucent one the middle of the shadow would
        // show, and leaving it out would change the picture.
        const QColor fill(250, 248, 245);
        const QColor border(200, 190, 180);
        const QColor shadow(0, 0, 0, 40);
        const QRectF frame(QPointF(20.5, 16), QSizeF(size));
        // A plain ground with 60 spare pixels each way for the shadow outside the frame. The wide
        // card ends at 20.5 + 600 = 620.5 on a canvas 660 wide, which leaves 39.5 on the right.
        const auto canvas = [&] {
            QImage image(size + QSize(60, 60), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(230, 236, 240));
            return image;
        };
        QImage rim = canvas();
        {
            QPainter painter(&rim);
            paintRoundedFrame(painter, frame, radius, fill, border, borderWidth, shadow, 2, 12);
        }
        QImage whole = canvas();
        {
            QPainter painter(&whole);
            // The whole shadow under a fill that lets everything through, then the frame alone.
            paintRoundedFrame(painter, frame, radius, Qt::transparent, QColor(), 0, shadow, 2, 12);
            // Must come after the shadow, as this fill is what covers the shadow's middle.
            paintRoundedFrame(painter, frame, radius, fill, border, borderWidth, QColor(), 0, 0);
        }
        // An exact comparison, without the two steps allowed above: both images come from the same
        // painting function, so the edges must round alike.
        QCOMPARE(rim, whole);
    }

    // Painted in bands, a shape gives the pixels it gives in one pass: no row twice (a translucent one would
    // darken) and none left out, under a painter moved by whole pixels, scaled twice and, not banded, moved by half.
    // (paintRoundedFrame, which paints in bands, is held to its outline drawn in one pass above.)
    void aShapePaintedInBandsLooksAsInOnePass_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::newRow("moved") << QTransform::fromTranslate(3, 7);
        QTest::newRow("scaled twice") << QTransform::fromScale(2, 2);
        QTest::newRow("moved by half a pixel") << QTransform::fromTranslate(0.5, 0.5);
    }
    // Draws one shape through paintInBands and once directly, under the same transform, and
    // compares the images exactly.
    void aShapePaintedInBandsLooksAsInOnePass()
    {
        QFETCH(QTransform, transform);
        // The edges lie on fractions of a pixel, so a band boundary that is off by a little shows.
        // Scaled twice, the bottom reaches (5.25 + 301) * 2 = 612.5, still inside the canvas
        // height of 720.
        const QRectF area(4.5, 5.25, 150, 301);
        // Sets the hint, pen and brush itself, because paintInBands may call it several times and
        // each call must draw the same shape.
        const auto draw = [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(200, 40, 40, 120), 1.5));
            painter.setBrush(QColor(20, 90, 200, 70));
            painter.drawRoundedRect(area, 14, 14);
        };
        const auto canvas = [] { return patterned(QSize(420, 720)); };
        QImage banded = canvas();
        {
            QPainter painter(&banded);
            painter.setTransform(transform);
            // The area given must hold everything that is drawn. The 1.5 pen reaches 0.75 outside
            // the outline, well within the 14 added on each side.
            paintInBands(painter, area.adjusted(-14, -14, 14, 14), [&] { draw(painter); });
        }
        QImage once = canvas();
        {
            QPainter painter(&once);
            painter.setTransform(transform);
            draw(painter);
        }
        QCOMPARE(banded, once);
    }

    // Two rows for each sample, light and then dark. A row carries only the sample's index, as a
    // plain int needs no registration with the meta type system.
    void renderEveryComponent_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("dark");
        const QList<Sample> all = samples();
        for (int i = 0; i < all.size(); ++i) {
            QTest::newRow(qPrintable(all[i].name + u" light"_qs)) << i << false;
            QTest::newRow(qPrintable(all[i].name + u" dark"_qs)) << i << true;
        }
    }
    // Applies the theme, builds the component in a window of the sample's size, saves what the
    // window shows and then checks that it is more than bare background.
    void renderEveryComponent()
    {
        QFETCH(int, index);
        QFETCH(bool, dark);
        const Sample sample = samples().at(index);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // As the program applies a theme: the palette and the application style sheet.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // On the stack, so the window and the component in it are deleted on each way out,
        // including the early return of a failed check.
        QWidget window;
        window.setPalette(theme.palette());
        window.setAutoFillBackground(true);
        window.resize(sample.size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *widget = sample.make(&window);
        layout->addWidget(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets the event loop run a little longer for work that is queued once the window is up,
        // such as late layout.
        QTest::qWait(20);
        // Without this, a component that missed the theme would be saved as a light picture under
        // a dark name.
        QCOMPARE(kitIsDark(widget), dark);
        const QImage image = window.grab().toImage();
        const QString file = QDir(m_out).filePath(sample.name + (dark ? u"_dark.png"_qs : u"_light.png"_qs));
        // Saved before the drawing check, so that the picture is there to look at when that check
        // fails.
        QVERIFY(image.save(file));
        // Something was drawn besides the background.
        const QRgb background = image.pixel(0, image.height() - 1);
        // Looks at every second pixel in each direction, with the bottom left corner taken as the
        // background. A window of 200 by 340 gives 100 * 170 = 17000 looks at one device pixel per
        // unit, and more than 20 must differ.
        int different = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                different += image.pixel(x, y) != background;
        QVERIFY2(different > 20, qPrintable(file));
    }

    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

private:
    // Directory for the pictures, set once in initTestCase before any row runs.
    QString m_out;
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstUiRender)
#include "tst_ui_render.moc"
