// The seller's order list rendered into PNG files (seller_order_renders/ in the build tree) in the light and
// the dark theme, 480 and 1400 wide, against wire-format answers of the fake server: a card of every kind
// (seven statuses; a buyer with a name, with only a user name, with neither; texts too long for the card)
// under the summary box, and the skeleton, the empty state and the failure panel. Each render is checked as
// well as written: not blank, in its theme, cards and panels no wider than 980 and centred, every text whole
// (or cut only where its line elides), nothing overlapping, and every text and icon readable against what it
// is drawn on.
#include "seller_tools_test_support.h"
#include "wire_fixtures.h"

#include "features/seller/presentation/orders/seller_order_list_card.h"
#include "features/seller/presentation/orders/seller_order_management_page.h"
#include "features/seller/presentation/orders/seller_orders_summary.h"

#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/skeleton_loading.h"

#include "porlu/api/api/member_orders_api.h"
#include "test_paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include <cmath>
#include <map>
#include <utility>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::OrderWire;

namespace {

constexpr int kCardsMaxWidth = 980;
constexpr int kNarrow = 480;
constexpr int kWide = 1400;
// Text and icons against what they sit on; what a reader still makes out.
constexpr double kMinContrast = 3.0;

struct RenderOrder {
    QByteArray id;
    Json wire;
    QString buyer;          // as the card names them
    bool longTexts = false; // expected to elide on a wide window too
};

QList<RenderOrder> renderOrders()
{
    const Json twoLines = Json::array(
        {{{"productTitle", "阿里山烏龍茶 Alishan oolong, 150 g tin"}, {"quantity", 2}, {"lineAmountUsdt", 25}},
         {{"productTitle", "Tea cup"}, {"quantity", 1}, {"unitPriceUsdt", 3}}});
    const Json oneLine = Json::array({{{"productTitle", "Dripper"}, {"quantity", 1}, {"unitPriceUsdt", 12.5}}});
    const auto order = [](const char *id, const char *status, Json lines) {
        return OrderWire(id).status(status).lines(std::move(lines));
    };
    return {
        {"SO20260001",
         order("SO20260001", "PENDING_SHIPMENT", twoLines)
             .amount(53)
             .with({{"buyerName", "林美華 Lin Mei-hua"}, {"buyerUsername", "meihua"}, {"buyerId", 7001}}),
         u"林美華 Lin Mei-hua"_qs},
        {"SO20260002",
         order("SO20260002", "RETURN_REQUESTED", oneLine)
             .amount(12.5)
             .with({{"buyerUsername", "teafan_88"}, {"buyerId", 7002}}),
         u"teafan_88"_qs},
        {"SO20260003", order("SO20260003", "DISPUTE_OPENED", oneLine).amount(12.5).with("buyerId", 7003), u"7003"_qs},
        {"SO20260004",
         order("SO20260004", "DISPUTE_RESPONDED", twoLines)
             .amount(53)
             .with({{"buyerName", "Chen Wei"}, {"buyerId", 7004}}),
         u"Chen Wei"_qs},
        {"SO20260005",
         order("SO20260005", "SHIPPED", oneLine)
             .amount(12.5)
             .with({{"buyerUsername", "latte_lover"}, {"buyerId", 7005}}),
         u"latte_lover"_qs},
        {"SO20260006", order("SO20260006", "DELIVERY_PICKUP_DELAYED", oneLine).amount(0.1).with("buyerId", 7006),
         u"7006"_qs},
        {"SO20260007",
         order("SO20260007", "COMPLETED_FINAL", twoLines)
             .amount(0.2)
             .with({{"buyerName", "王小明"}, {"buyerId", 7007}}),
         u"王小明"_qs},
        {"SO2026000800000000000000000000000000000000000000000000000000000000000000000000000000000000000000000008",
         order("SO2026000800000000000000000000000000000000000000000000000000000000000000000000000000000000000000000008",
               "PENDING_SHIPMENT",
               Json::array({{{"productTitle", "Hand-roasted single-origin Ethiopian Yirgacheffe coffee beans, light "
                                              "roast, 1 kg bag with a one-way valve, ground for pour-over brewing"},
                             {"quantity", 12},
                             {"lineAmountUsdt", 1234.56}}}))
             .amount(1234.56)
             .with({{"buyerName", "Maximiliana Alexandrovna Konstantinopolskaya-Featherstonehaugh of the Very Long "
                                  "Surnames of the Northern Provinces and Their Many Cousins"},
                    {"buyerId", 7008}}),
         u"Maximiliana Alexandrovna Konstantinopolskaya-Featherstonehaugh of the Very Long Surnames of the Northern "
         u"Provinces and Their Many Cousins"_qs,
         true},
    };
}

QByteArray renderPage()
{
    QList<Json> orders;
    for (const RenderOrder &order : renderOrders())
        orders.append(order.wire);
    return porlu::test::orderPage(orders, true);
}

QString fileName(const QString &name, bool dark, int width)
{
    return u"%1_%2_%3.png"_qs.arg(name, dark ? u"dark"_qs : u"light"_qs).arg(width);
}

// The rectangle of `widget` in `ancestor`'s coordinates.
QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
}

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The colour most of `area` is, and how far from it the most distant pixel there stands: what its text or
// icon is drawn on, and how readable its strokes are.
double strokeContrast(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty())
        return 0;
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto &[colour, count] : counts)
        best = qMax(best, contrast(colour, ground));
    return best;
}

// Pixels (every second one each way) that differ from the colour of the bottom right corner.
int markedPixels(const QImage &image)
{
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int marked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            marked += image.pixel(x, y) != background;
    return marked;
}

bool elides(const ElidedLabel *label)
{
    const QStringList lines = label->linesFor(label->width());
    return !lines.isEmpty() && lines.constLast().endsWith(QChar(0x2026)) && !label->text().endsWith(QChar(0x2026));
}

// What a widget shows as text, or a name for an icon.
QString sellerOrderRendersDescribe(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const ElidedLabel *>(widget))
        return label->text();
    if (const auto *icon = qobject_cast<const IconLabel *>(widget))
        return u"icon "_qs + icon->iconName();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text().isEmpty() ? widget->objectName() : button->text();
    return widget->objectName();
}

// The widgets that draw a text or an icon, shown inside `root`.
QList<QWidget *> drawnLeaves(QWidget *root)
{
    QList<QWidget *> leaves;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root))
            continue;
        const bool draws = qobject_cast<ElidedLabel *>(widget) || qobject_cast<QLabel *>(widget)
                           || qobject_cast<QAbstractButton *>(widget) || qobject_cast<OrderPriorityBadge *>(widget);
        if (draws)
            leaves.append(widget);
    }
    return leaves;
}

// Why the text of `widget` does not show whole at its size; empty when it does. An elided line may cut its
// text, but must keep the height of the lines it draws.
QString cutOff(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const ElidedLabel *>(widget)) {
        const QStringList lines = label->linesFor(label->width());
        if (lines.isEmpty())
            return u"draws no line at width %1"_qs.arg(label->width());
        if (label->height() < label->heightForWidth(label->width()))
            return u"%1 high for lines of %2"_qs.arg(label->height()).arg(label->heightForWidth(label->width()));
        // An ellipsis in place of everything but a few letters reads as nothing.
        if (elides(label) && lines.join(QString()).size() < qMin(label->text().size(), 12))
            return u"elided to \"%1\""_qs.arg(lines.join(u' '));
        return {};
    }
    if (qobject_cast<const IconLabel *>(widget)) {
        const auto *icon = static_cast<const QLabel *>(widget);
        const QSize picture = icon->pixmap().deviceIndependentSize().toSize();
        if (picture.width() > widget->width() || picture.height() > widget->height())
            return u"icon %1 in %2x%3"_qs.arg(picture.width()).arg(widget->width()).arg(widget->height());
        return {};
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty())
            return {};
        const QRect box = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return u"%1 high for wrapped lines of %2"_qs.arg(label->height())
                    .arg(label->heightForWidth(label->width()));
            return {};
        }
        const QFontMetrics metrics(label->font());
        if (metrics.horizontalAdvance(label->text()) > box.width())
            return u"%1 wide for a text of %2"_qs.arg(box.width()).arg(metrics.horizontalAdvance(label->text()));
        if (metrics.height() > box.height())
            return u"%1 high for a line of %2"_qs.arg(box.height()).arg(metrics.height());
        return {};
    }
    // An icon button: its icon inside it; a text button and the badge: at least the size they ask for.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && button->text().isEmpty()) {
        if (button->iconSize().width() > button->width() || button->iconSize().height() > button->height())
            return u"icon of %1 in %2x%3"_qs.arg(button->iconSize().width()).arg(button->width()).arg(button->height());
        return {};
    }
    const QSize wanted = widget->sizeHint();
    if (wanted.width() > widget->width() || wanted.height() > widget->height())
        return u"%1x%2 for a wanted %3x%4"_qs.arg(widget->width())
            .arg(widget->height())
            .arg(wanted.width())
            .arg(wanted.height());
    return {};
}

// Every text and icon of `root` (called `name` in messages) whole, inside `root` and inside the window,
// apart from each other and readable on `image` (a grab of `window`); the first problem found, or empty.
QString drawnProblems(QWidget *root, const QString &name, QWidget *window, const QImage &image)
{
    const QList<QWidget *> leaves = drawnLeaves(root);
    if (leaves.isEmpty())
        return u"%1 draws nothing"_qs.arg(name);
    for (int i = 0; i < leaves.size(); ++i) {
        QWidget *leaf = leaves.at(i);
        const QString what = u"\"%1\" in %2: "_qs.arg(sellerOrderRendersDescribe(leaf), name);
        if (const QString cut = cutOff(leaf); !cut.isEmpty())
            return what + cut;
        const QRect inRoot = rectIn(leaf, root);
        if (!root->rect().contains(inRoot))
            return what + u"outside its box"_qs;
        const QRect inWindow = rectIn(leaf, window);
        if (!window->rect().contains(inWindow))
            return what + u"cut by the window's edge"_qs;
        for (int j = i + 1; j < leaves.size(); ++j) {
            if (leaves.at(j)->isAncestorOf(leaf) || leaf->isAncestorOf(leaves.at(j)))
                continue;
            if (inRoot.intersects(rectIn(leaves.at(j), root)))
                return what + u"overlaps \"%1\""_qs.arg(sellerOrderRendersDescribe(leaves.at(j)));
        }
        const auto *label = qobject_cast<QLabel *>(leaf);
        if (label && !qobject_cast<IconLabel *>(leaf) && label->text().isEmpty())
            continue;
        const double seen = strokeContrast(image, inWindow);
        if (seen < kMinContrast)
            return what + u"contrast %1 with what it is drawn on"_qs.arg(seen, 0, 'f', 2);
    }
    return {};
}

// The height at which `widget` draws the middle of its text, in `root`.
int textMiddle(const QWidget *widget, const QWidget *root)
{
    const QRect box = rectIn(widget, root);
    if (const auto *label = qobject_cast<const ElidedLabel *>(widget)) {
        const int lines = qMax(1, static_cast<int>(label->linesFor(label->width()).size()));
        return box.top() + lines * QFontMetrics(label->font()).lineSpacing() / 2;
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const int height = QFontMetrics(label->font()).height();
        if (label->alignment() & Qt::AlignTop)
            return box.top() + height / 2;
        if (label->alignment() & Qt::AlignBottom)
            return box.bottom() - height / 2;
    }
    return box.center().y();
}

// Each icon button of `root` level with the line of text beside it (both named); the first problem, or empty.
QString levelProblems(QWidget *root, const QString &name, const QList<std::pair<QString, QString>> &pairs)
{
    for (const auto &[textName, buttonName] : pairs) {
        const auto *text = root->findChild<QWidget *>(textName);
        const auto *button = root->findChild<QWidget *>(buttonName);
        if (!text || !button)
            return u"%1 has no %2 or %3"_qs.arg(name, textName, buttonName);
        const int textAt = textMiddle(text, root);
        const int buttonAt = rectIn(button, root).center().y();
        if (qAbs(textAt - buttonAt) > 2)
            return u"%1: the text of %2 is level at %3, %4 at %5"_qs.arg(name, textName)
                .arg(textAt)
                .arg(buttonName)
                .arg(buttonAt);
    }
    return {};
}

// A placeholder card that the view shows to its bottom: every box whole inside it and apart from the others,
// the title bars at the left edge of the info box, the badge and the last button at its right edge.
QString placeholderProblems(const FrontstageCard *card)
{
    const QList<SkeletonLoading *> boxes = card->findChildren<SkeletonLoading *>();
    if (boxes.size() != 6)
        return u"%1 boxes"_qs.arg(boxes.size());
    QRect info;
    for (const SkeletonLoading *box : boxes) {
        if (box->height() == 72)
            info = rectIn(box, card);
    }
    if (info.isNull())
        return u"no info box"_qs;
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect box = rectIn(boxes.at(i), card);
        const QString what =
            u"the %1x%2 box at %3,%4: "_qs.arg(box.width()).arg(box.height()).arg(box.left()).arg(box.top());
        if (!boxes.at(i)->isVisibleTo(card) || !card->rect().contains(box) || box.bottom() >= card->height() - 12)
            return what + u"outside the card's frame"_qs;
        for (int j = i + 1; j < boxes.size(); ++j) {
            if (box.intersects(rectIn(boxes.at(j), card)))
                return what + u"overlaps another"_qs;
        }
        const bool left = box.top() < info.top() && box.width() > 100;   // the title bars
        const bool badge = box.top() < info.top() && box.width() <= 100; // the badge
        if (left && box.left() != info.left())
            return what + u"not at the left edge %1"_qs.arg(info.left());
        if (badge && box.right() != info.right())
            return what + u"not at the right edge %1"_qs.arg(info.right());
    }
    return {};
}

// `box` in `area`: no wider than the cards may be and centred on the wide window; filling the row on the
// narrow one. The first problem found, or empty.
QString placementProblem(const QRect &box, const QRect &area, int width, const QString &what)
{
    if (box.width() > kCardsMaxWidth)
        return u"%1 is %2 wide"_qs.arg(what).arg(box.width());
    const int leftGap = box.left() - area.left();
    const int rightGap = area.right() - box.right();
    if (qAbs(leftGap - rightGap) > 1)
        return u"%1 sits %2 from the left and %3 from the right"_qs.arg(what).arg(leftGap).arg(rightGap);
    if (width == kWide && box.width() != kCardsMaxWidth)
        return u"%1 is %2 wide on a wide window"_qs.arg(what).arg(box.width());
    if (width == kNarrow && leftGap > 24)
        return u"%1 leaves %2 at each side of a narrow window"_qs.arg(what).arg(leftGap);
    return {};
}

} // namespace

class SellerOrderRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    QString m_out;

    SellerOrderManagementServices services()
    {
        return SellerOrderManagementServices{
            .orders = m_h.locator().get<porlu::api::MemberOrdersApi>(),
            .auth = m_h.locator().get<IAuthService>(),
            .events = nullptr,
            .router = m_h.locator().get<AppRouter>(),
        };
    }

    static void useTheme(bool dark)
    {
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
    }

    QImage save(QWidget *page, const QString &file)
    {
        const QImage image = page->grab().toImage();
        if (!image.isNull())
            image.save(QDir(m_out).filePath(file));
        return image;
    }

    // Tall enough for every row of the list, so the render holds all of them.
    static void fitToList(QWidget &page, LazyListView *list)
    {
        for (int pass = 0; pass < 6; ++pass) {
            const int chrome = page.height() - list->viewport()->height();
            const int wanted = qMin(chrome + list->contentHeight(), 8000);
            if (wanted == page.height())
                break;
            page.resize(page.width(), wanted);
            QCoreApplication::processEvents();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        m_out = QDir(porlu::test::outputDir()).filePath(u"seller_order_renders"_qs);
        QVERIFY(QDir().mkpath(m_out));
    }

    void init() { QVERIFY(m_h.start()); }

    void cleanup()
    {
        useTheme(false);
        m_h.stop();
    }

    void list_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true})
            for (const int width : {kNarrow, kWide})
                QTest::newRow(qPrintable(u"%1 %2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width))) << dark << width;
    }
    void list()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        useTheme(dark);
        m_h.server.onJson("POST", "/orders/seller/search", renderPage());

        SellerOrderManagementPage page(services());
        page.resize(width, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Every status belongs under "All".
        QTRY_COMPARE(page.tabView(1)->shown(), LoadState::content);
        page.selectTab(0);
        QTRY_VERIFY(!page.tabState(0).isLoading && page.tabState(0).page == 1);
        SellerOrdersTabView *tab = page.tabView(0);
        QCOMPARE(tab->shown(), LoadState::content);
        LazyListView *list = tab->listView();
        QVERIFY(list);
        fitToList(page, list);
        QTRY_COMPARE(list->liveRowCount(), list->rowCount());
        QCOMPARE(kitIsDark(&page), dark);

        const QImage image = save(&page, fileName(u"order_list"_qs, dark, width));
        QVERIFY(!image.isNull());
        QCOMPARE(image.pixelColor(2, rectIn(list, &page).top() + 300).name(), kitScheme(&page).surface.name());
        QVERIFY(markedPixels(image) > image.width() * image.height() / 40);

        // All four tabs in sight, whatever the width.
        QTabBar *tabs = page.tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
            QVERIFY2(tabs->tabRect(i).width() >= tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)),
                     qPrintable(tabs->tabText(i)));
        }

        const QRect rowArea =
            list->viewport()->rect().marginsRemoved(QMargins(list->padding().left(), 0, list->padding().right(), 0));
        auto *summary = tab->findChild<FrontstageCard *>(u"sellerOrdersSummaryCard"_qs);
        QVERIFY(summary && summary->isVisible());
        QString problem = placementProblem(rectIn(summary, list->viewport()), rowArea, width, u"the summary"_qs);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = drawnProblems(summary, u"the summary"_qs, &page, image);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The chips on one row when there is room for them, and above the cards.
        const QList<SummaryChip *> chips = summary->findChildren<SummaryChip *>();
        QCOMPARE(chips.size(), 4);
        if (width == kWide) {
            for (SummaryChip *chip : chips)
                QCOMPARE(rectIn(chip, summary).top(), rectIn(chips.first(), summary).top());
        }

        problem = levelProblems(summary, u"the summary"_qs,
                                {{u"sellerOrdersSummaryTitle"_qs, u"sellerOrdersSummaryReload"_qs}});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QString unlevel;
        int previousBottom = rectIn(summary, list->viewport()).bottom();
        for (const RenderOrder &order : renderOrders()) {
            const QString id = QString::fromLatin1(order.id);
            auto *card = tab->findChild<SellerOrderListCard *>(u"sellerOrderListCard_"_qs + id);
            QVERIFY2(card && card->isVisible(), qPrintable(id));
            FrontstageCard *frame = card->frame();
            QCOMPARE(porlu::test::shownText(frame, u"sellerOrderBuyer"_qs),
                     porlu::l10n::catalogue().buyer() + u": "_qs + order.buyer);
            const QRect box = rectIn(frame, list->viewport());
            problem = placementProblem(box, rowArea, width, id);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // In the server's order, one under the other.
            QVERIFY2(box.top() > previousBottom, qPrintable(id));
            previousBottom = box.bottom();
            problem = drawnProblems(frame, id, &page, image);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (unlevel.isEmpty()) {
                unlevel = levelProblems(frame, id,
                                        {{u"sellerOrderNumber"_qs, u"sellerCopyOrderNumberButton"_qs},
                                         {u"sellerOrderBuyer"_qs, u"sellerContactBuyerButton"_qs}});
            }
            // On the wide window only texts too long for any card elide; those do, rather than run out.
            if (width == kWide) {
                for (const ElidedLabel *label : frame->findChildren<ElidedLabel *>()) {
                    if (!order.longTexts || label->objectName() == u"sellerOrderTaskTitle")
                        QVERIFY2(!elides(label), qPrintable(label->text()));
                    else
                        QVERIFY2(elides(label), qPrintable(label->text()));
                }
            }
            // The buttons at the card's right edge, below everything else.
            if (auto *actions = frame->findChild<OrderActionButtons *>()) {
                const QRect buttons = rectIn(actions, frame);
                const QRect info = rectIn(frame->findChild<QWidget *>(u"sellerOrderInfoSurface"_qs), frame);
                QVERIFY2(buttons.top() > info.bottom(), qPrintable(id));
                QVERIFY2(qAbs(buttons.right() - info.right()) <= 1, qPrintable(id));
            }
        }
        QVERIFY2(unlevel.isEmpty(), qPrintable(unlevel));
        auto *end = page.findChild<QWidget *>(u"sellerOrdersEndState_0"_qs);
        QVERIFY(end && end->isVisible());
        QVERIFY(rectIn(end, list->viewport()).top() > previousBottom);
    }

    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const QString &state : {u"skeleton"_qs, u"empty"_qs, u"error"_qs})
            for (const bool dark : {false, true})
                for (const int width : {kNarrow, kWide})
                    QTest::newRow(qPrintable(u"%1 %2 %3"_qs.arg(state, dark ? u"dark"_qs : u"light"_qs).arg(width)))
                        << state << dark << width;
    }
    void states()
    {
        QFETCH(QString, state);
        QFETCH(bool, dark);
        QFETCH(int, width);
        useTheme(dark);
        if (state == u"skeleton")
            m_h.server.on("POST", "/orders/seller/search", porlu::test::sellerReply(renderPage(), 200, true));
        else if (state == u"empty")
            m_h.server.onJson("POST", "/orders/seller/search", porlu::test::orderPage({}, true));
        else
            m_h.server.onJson("POST", "/orders/seller/search", R"({"message":"Order search is resting"})", 500);

        SellerOrderManagementPage page(services());
        page.resize(width, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        SellerOrdersTabView *tab = page.tabView(1);
        if (state == u"skeleton") {
            QVERIFY(m_h.server.waitForHeldReplies(1));
            QCOMPARE(tab->shown(), LoadState::loading);
        } else {
            QTRY_COMPARE(tab->shown(), state == u"empty" ? LoadState::empty : LoadState::error);
        }
        QTest::qWait(1);
        const QImage image = save(&page, fileName(u"order_list_"_qs + state, dark, width));
        QVERIFY(!image.isNull());
        QCOMPARE(kitIsDark(&page), dark);
        QVERIFY(markedPixels(image) > 400);
        const QRect area = rectIn(tab, &page);
        // The body in the page's own colour, as the list is: a state does not change the page behind it. At the
        // left edge, below the tab bar, in the side padding every state leaves.
        const QColor ground = image.pixelColor(area.left() + 2, area.top() + 300);
        QCOMPARE(ground.name(), kitScheme(&page).surface.name());

        if (state == u"skeleton") {
            const QList<FrontstageCard *> cards = tab->findChildren<FrontstageCard *>(u"sellerOrderSkeletonCard"_qs);
            QCOMPARE(cards.size(), 5);
            const QMargins padding = frontstageListPadding(tab, 8);
            const QRect rowArea = area.marginsRemoved(QMargins(padding.left(), 0, padding.right(), 0));
            QString squeezed;
            for (FrontstageCard *card : cards) {
                if (!card->isVisibleTo(&page) || rectIn(card, &page).top() >= page.height())
                    continue;
                const QString problem = placementProblem(rectIn(card, &page), rowArea, width, u"a placeholder"_qs);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                if (squeezed.isEmpty() && rectIn(card, &page).bottom() < page.height())
                    squeezed = placeholderProblems(card);
            }
            QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed));
            m_h.server.releaseHeldReplies();
            QTRY_COMPARE(tab->shown(), LoadState::content);
            return;
        }
        if (state == u"empty") {
            auto *title = tab->findChild<QLabel *>(u"sellerOrdersEmptyTitle"_qs);
            auto *subtitle = tab->findChild<QLabel *>(u"sellerOrdersEmptySubtitle"_qs);
            auto *reload = tab->findChild<QPushButton *>(u"sellerOrdersEmptyReload"_qs);
            QVERIFY(title && subtitle && reload);
            QCOMPARE(title->text(), porlu::l10n::catalogue().sellerOrderEmptyPendingTitle());
            // Centred on the page, with no scroll bar beside what fits.
            QString offCentre;
            for (QWidget *widget :
                 {static_cast<QWidget *>(title), static_cast<QWidget *>(subtitle), static_cast<QWidget *>(reload)}) {
                const QRect box = rectIn(widget, &page);
                if (offCentre.isEmpty() && qAbs((box.left() - area.left()) - (area.right() - box.right())) > 1)
                    offCentre =
                        u"%1 at %2..%3"_qs.arg(sellerOrderRendersDescribe(widget)).arg(box.left()).arg(box.right());
            }
            for (const QScrollBar *bar : tab->findChildren<QScrollBar *>()) {
                if (offCentre.isEmpty() && bar->isVisible() && bar->maximum() == 0)
                    offCentre = u"a scroll bar with nothing to scroll"_qs;
            }
            QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre));
            const QString problem = drawnProblems(tab, u"the empty state"_qs, &page, image);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            return;
        }
        auto *panel = tab->findChild<FrontstageStatePanel *>(u"sellerOrdersErrorPanel_1"_qs);
        QVERIFY(panel && panel->isVisible());
        const QRect box = rectIn(panel, &page);
        QVERIFY2(box.width() <= kCardsMaxWidth, qPrintable(QString::number(box.width())));
        QVERIFY2(qAbs((box.left() - area.left()) - (area.right() - box.right())) <= 1,
                 qPrintable(u"%1..%2"_qs.arg(box.left()).arg(box.right())));
        bool messageShown = false;
        for (const QLabel *label : panel->findChildren<QLabel *>())
            messageShown = messageShown || (label->isVisible() && label->text() == u"Order search is resting");
        QVERIFY(messageShown);
        auto *retry = panel->findChild<QPushButton *>(u"sellerOrdersRetryButton_1"_qs);
        QVERIFY(retry && retry->isVisible());
        const QString problem = drawnProblems(panel, u"the failure panel"_qs, &page, image);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_MAIN(SellerOrderRendersTest)
#include "tst_seller_order_renders.moc"
