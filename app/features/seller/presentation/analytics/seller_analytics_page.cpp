/*
 * Builds the tabbed analytics page and swaps its body as the provider's status changes. Each
 * changed signal runs render(), which picks skeleton, failure or content, retires the old body and
 * puts the new one below the app bar. The content reads the figures once, while it is built, and
 * lays them out in a stack of three scrolling pages in the order of the tabs. The tab bar outlives
 * the bodies, so its index carries the chosen tab from one to the next. The free helpers turn
 * figures and raw JSON entries into cards and cope with missing, null or mistyped entry fields.
 */
#include "features/seller/presentation/analytics/seller_analytics_page.h"

#include "features/seller/presentation/analytics/seller_analytics_provider.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "app_localizations.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The content of one stat card. The tab pages fill it with brace lists, so the field order
// matters: four texts stand in a row, and swapping two of them would still compile and show each
// in the other's place.
struct AnalyticsStat {
    QString key; // names the card: "sellerAnalyticsStat_<key>"
    QString label;
    QString value;
    QString icon;
    QColor colour;
};

// Lays out the icon disc on the left and the label above the value on the right. The context
// serves only the theme lookups and does not become the parent. The inner labels have the same
// object names in every card, so a lookup has to start from the card, which alone carries the
// stat's key.
QWidget *analyticsStatCard(const AnalyticsStat &stat, const QWidget *context)
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // One stat colour gives both parts of the disc: the icon takes it in full, the background at
    // an opacity of 0.12.
    auto *icon = new IconDisc(stat.icon, 44, 24, withOpacity(stat.colour, 0.12), stat.colour);
    icon->setCornerRadius(8);
    icon->setObjectName(u"sellerAnalyticsStatIcon"_qs);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *label = makePlainLabel(
        stat.label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant));
    label->setObjectName(u"sellerAnalyticsStatLabel"_qs);
    label->setWordWrap(true);
    texts->addWidget(label);
    QLabel *value = makePlainLabel(stat.value, themeTextStyle(context, TextStyle::titleLarge, 700));
    value->setObjectName(u"sellerAnalyticsStatValue"_qs);
    value->setWordWrap(true);
    texts->addWidget(value);
    row->addLayout(texts, 1);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"sellerAnalyticsStat_"_qs + stat.key);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

void addAnalyticsStats(QVBoxLayout *column, const QList<AnalyticsStat> &stats, const QWidget *context)
{
    for (int i = 0; i < stats.size(); ++i) {
        // The gap goes before every card but the first, so three cards get two gaps of 16 and the
        // caller decides what follows the last one.
        if (i > 0)
            column->addSpacing(16);
        column->addWidget(analyticsStatCard(stats[i], context));
    }
}

// A card with the inner padding of 24 of the trend card and of the empty panels.
QWidget *analyticsPaddedCard(QWidget *child, const QString &objectName)
{
    auto *card = new FrontstageCard(child);
    card->setObjectName(objectName);
    card->setMargin(QMargins());
    card->setPadding(QMargins(24, 24, 24, 24));
    return card;
}

// Shows how many trend points there are, not the points themselves: with 7 entries the card holds
// the heading, the text for a count of 7 and the note in place of a chart. Without entries a state
// panel takes their place. Both forms carry the same card name, so the inner names tell them
// apart.
QWidget *salesTrendCard(const AnalyticsData &data, const QWidget *context)
{
    const auto &l = l10n::catalogue();
    if (data.salesTrend.isEmpty()) {
        auto *panel = new FrontstageStatePanel(u"show_chart"_qs, l.sellerAnalyticsNoSalesTrendTitle(),
                                               l.sellerAnalyticsNoSalesTrendDescription());
        panel->setObjectName(u"sellerAnalyticsNoSalesTrend"_qs);
        return analyticsPaddedCard(panel, u"sellerAnalyticsSalesTrend"_qs);
    }
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *heading =
        makePlainLabel(l.sellerAnalyticsSalesTrendData(), themeTextStyle(context, TextStyle::titleMedium, 700));
    heading->setObjectName(u"sellerAnalyticsSalesTrendHeading"_qs);
    column->addWidget(heading);
    column->addSpacing(16);
    QLabel *points = makePlainLabel(l.sellerAnalyticsDataPointCount(data.salesTrend.size()),
                                    themeTextStyle(context, TextStyle::bodyMedium));
    points->setObjectName(u"sellerAnalyticsSalesTrendPoints"_qs);
    column->addWidget(points);
    column->addSpacing(16);
    QLabel *disabled = makePlainLabel(
        l.sellerAnalyticsChartTemporarilyDisabled(),
        themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, kitScheme(context).onSurfaceVariant));
    disabled->setObjectName(u"sellerAnalyticsSalesTrendNoChart"_qs);
    column->addWidget(disabled);
    return analyticsPaddedCard(inner, u"sellerAnalyticsSalesTrend"_qs);
}

QString topProductName(const api::Json &entry)
{
    // Looking up a key in a JSON value that is no object also gives end(), so a malformed entry
    // gets the substitute text here and zeros in the two functions below instead of throwing.
    const auto name = entry.find("name");
    if (name == entry.end() || name->is_null())
        return l10n::catalogue().sellerAnalyticsProductNameUnavailable();
    // A name of another kind, such as the number 42, is shown in its text form rather than treated
    // as missing.
    return name->is_string() ? api::jsonString(*name) : api::jsonTextForm(*name);
}

// Formats one count of an entry in three ways: a missing or null field reads as zero, a number
// goes through the number format, and anything else, such as the string "12", is shown in its text
// form.
QString topProductFigure(const api::Json &entry, const char *key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || found->is_null())
        return analyticsIntegerText(0);
    return found->is_number() ? analyticsNumberText(*found) : api::jsonTextForm(*found);
}

// The revenue as every amount is shown, with the currency's decimals; a text the server sent stays as it is.
QString topProductRevenue(const api::Json &entry)
{
    const auto found = entry.find("revenue");
    if (found == entry.end() || found->is_null())
        return PurchaseMoneyFormatter::value(api::Number(0));
    if (!found->is_number())
        return api::jsonTextForm(*found);
    // JSON parsing stores a whole number without a minus sign as unsigned. So -20 is read as
    // qint64, while 1500 goes through double just as 19.5 does. An unsigned value may lie beyond
    // the range of qint64, which is why it is kept out of the first branch.
    const api::Number revenue = found->is_number_integer() && !found->is_number_unsigned()
                                    ? api::Number(found->get<qint64>())
                                    : api::Number(found->get<double>());
    return PurchaseMoneyFormatter::value(revenue);
}

// Builds a new list on each call, because a widget can have only one parent and two tabs show the
// same products. The object names therefore occur once in each of those tabs, and a lookup by name
// has to start from the tab page.
QWidget *topProductsList(const AnalyticsData &data, const QWidget *context)
{
    const auto &l = l10n::catalogue();
    if (data.topProducts.isEmpty()) {
        auto *panel =
            new FrontstageStatePanel(u"inventory_2"_qs, l.noProductData(), l.sellerAnalyticsNoTopProductsDescription());
        panel->setObjectName(u"sellerAnalyticsNoTopProducts"_qs);
        return analyticsPaddedCard(panel, u"sellerAnalyticsTopProducts"_qs);
    }
    auto *list = new QWidget;
    list->setObjectName(u"sellerAnalyticsTopProducts"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < data.topProducts.size(); ++i) {
        const api::Json &entry = data.topProducts[i];
        auto *inner = new QWidget;
        auto *texts = new QVBoxLayout(inner);
        // The padding sits in this layout, and the card's own is set to zero below; changing one
        // without the other would double or lose it.
        texts->setContentsMargins(16, 12, 16, 12);
        texts->setSpacing(4);
        QLabel *title = makePlainLabel(topProductName(entry), themeTextStyle(context, TextStyle::titleMedium));
        title->setObjectName(u"sellerAnalyticsTopProductName"_qs);
        title->setWordWrap(true);
        texts->addWidget(title);
        QLabel *figures = makePlainLabel(
            l.sellerAnalyticsProductSalesRevenue(topProductFigure(entry, "sales"), topProductRevenue(entry)),
            themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, kitScheme(context).onSurfaceVariant));
        figures->setObjectName(u"sellerAnalyticsTopProductFigures"_qs);
        figures->setWordWrap(true);
        texts->addWidget(figures);
        auto *card = new FrontstageCard(inner);
        // The number is the zero-based position in the data, which is shown in the order given:
        // the first product is sellerAnalyticsTopProduct_0.
        card->setObjectName(u"sellerAnalyticsTopProduct_%1"_qs.arg(i));
        card->setMargin(QMargins(0, 0, 0, 8));
        card->setPadding(QMargins());
        column->addWidget(card);
    }
    return list;
}

QString analyticsUsdtText(double value)
{
    return PurchaseMoneyFormatter::amount(api::Number(value));
}

// Calls fill before it returns and does not keep it, so the callers can capture their locals by
// reference.
QScrollArea *analyticsTabPage(const QString &objectName, const std::function<void(QVBoxLayout *)> &fill,
                              const QWidget *context)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fill(layout);
    return sellerToolScrollPage(column, objectName, context);
}

// Bars of a placeholder, `width` wide (kInfinite: the full width).
SkeletonLoading *analyticsBar(qreal width, qreal height)
{
    return new SkeletonLoading(width, height, 6);
}

} // namespace

// Copies what it shows into labels and keeps no reference to the figures, so the provider may drop
// its value while this widget still exists. Later figures need a new instance. Theme styles and
// colours are looked up through the parent, which the page passes as itself.
SellerAnalyticsContent::SellerAnalyticsContent(const AnalyticsData &figures, QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(u"sellerAnalyticsContent"_qs);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    const QColor tertiary = sellerToolTertiary(scheme);
    // The order of the three addWidget calls is the link to the tab bar: index 0 is sales, 1
    // products and 2 customers, as in retitleTabs(). Moving a page here means moving its label
    // there.
    addWidget(analyticsTabPage(
        u"sellerAnalyticsSalesTab"_qs,
        [&](QVBoxLayout *column) {
            addAnalyticsStats(column,
                              {{u"totalSales"_qs, l.sellerAnalyticsTotalSales(), analyticsUsdtText(figures.totalSales),
                                u"attach_money"_qs, scheme.primary},
                               {u"totalOrders"_qs, l.totalOrders(), analyticsIntegerText(figures.totalOrders),
                                u"shopping_cart"_qs, tertiary},
                               {u"averageOrderValue"_qs, l.sellerAnalyticsAverageOrderValue(),
                                analyticsUsdtText(figures.averageOrderValue), u"trending_up"_qs, scheme.secondary}},
                              parent);
            column->addSpacing(24);
            column->addWidget(salesTrendCard(figures, parent));
            column->addSpacing(24);
            column->addWidget(topProductsList(figures, parent));
        },
        parent));
    addWidget(analyticsTabPage(
        u"sellerAnalyticsProductsTab"_qs,
        [&](QVBoxLayout *column) {
            addAnalyticsStats(column,
                              {{u"totalProducts"_qs, l.sellerAnalyticsTotalProducts(),
                                analyticsIntegerText(figures.totalProducts), u"inventory"_qs, tertiary},
                               {u"averageRating"_qs, l.averageRating(), analyticsRealText(figures.averageRating),
                                u"star"_qs, scheme.primary}},
                              parent);
            column->addSpacing(24);
            column->addWidget(topProductsList(figures, parent));
        },
        parent));
    addWidget(analyticsTabPage(
        u"sellerAnalyticsCustomersTab"_qs,
        [&](QVBoxLayout *column) {
            addAnalyticsStats(
                column,
                {{u"newCustomers"_qs, l.sellerAnalyticsNewCustomers(), analyticsIntegerText(figures.newCustomers),
                  u"person_add"_qs, scheme.primary},
                 {u"repeatCustomers"_qs, l.sellerAnalyticsRepeatCustomers(),
                  analyticsIntegerText(figures.repeatCustomers), u"people"_qs, tertiary},
                 {u"averageCustomerValue"_qs, l.sellerAnalyticsAverageCustomerValue(),
                  analyticsUsdtText(figures.averageCustomerValue), u"monetization_on"_qs, scheme.secondary}},
                parent);
        },
        parent));
}

// Builds the bar first, then connects, then renders, and asks the provider last. If a value is
// already kept, watch() returns without a signal and the direct render() call is what shows it.
// Otherwise that call puts up a body at once, and the signals from watch() find the connection in
// place.
SellerAnalyticsPage::SellerAnalyticsPage(SellerAnalyticsProvider &provider, std::function<void()> onBack,
                                         QWidget *parent)
    : QWidget(parent)
    , m_provider(provider)
{
    setObjectName(u"sellerAnalyticsPage"_qs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"sellerAnalyticsTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    // The tabs must exist before retitleTabs() runs, since it sets texts by index and adds none.
    // Their number has to match the labels there and the pages of the content.
    for (int i = 0; i < 3; ++i)
        m_tabBar->addTab(QString());
    retitleTabs();
    AppBarOptions bar;
    bar.titles = l10n::catalogue().analytics();
    bar.bottom = m_tabBar;
    // Read before the callback is moved away on the next line; in the other order the test would
    // look at a moved-from function.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    m_column->addWidget(AppBarBase::build(this, std::move(bar)));
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        // There is no content while the skeleton or the failure shows. A tab chosen then is not
        // lost, because render() takes the index from the tab bar when it creates the content.
        if (m_content && index >= 0)
            m_content->setCurrentIndex(index);
    });
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &SellerAnalyticsPage::retitleTabs);
    connect(&m_provider, &SellerAnalyticsProvider::changed, this, &SellerAnalyticsPage::render);
    render();
    m_provider.watch();
}

// Reaches render() within this call, because the provider signals its loading status before
// invalidate() returns. Other pages on the same provider lose the value too.
void SellerAnalyticsPage::refreshData()
{
    m_provider.invalidate();
}

void SellerAnalyticsPage::retitleTabs()
{
    const auto &l = l10n::catalogue();
    const QStringList labels = {l.analyticsSales(), l.analyticsProducts(), l.analyticsCustomers()};
    for (int i = 0; i < labels.size(); ++i)
        m_tabBar->setTabText(i, labels[i]);
}

// Maps the provider's status to a body: idle and loading both give the skeleton, and so would data
// without a value.
void SellerAnalyticsPage::render()
{
    using Status = SellerAnalyticsProvider::Status;
    const Status status = m_provider.status();
    const Shown shown = status == Status::data && m_provider.value() ? Shown::content
                        : status == Status::error                    ? Shown::failure
                                                                     : Shown::skeleton;
    // The skeleton and the failure stay as they are when the signal changes nothing for them, but
    // content is always rebuilt since the figures may differ. A second failure still gets its own
    // message: the retry passes through loading, so the skeleton comes between the two. The test
    // of m_body lets the first call through, when m_shown already says skeleton.
    if (m_body && shown == m_shown && shown != Shown::content)
        return;
    m_shown = shown;
    if (m_body) {
        // Deletion has to wait for the event loop: Retry arrives here from the click of a button
        // inside this very body, and deleting it now would destroy the button while its signal is
        // still running. Hiding it takes it out of the layout's space meanwhile.
        m_body->hide();
        m_body->deleteLater();
    }
    // The old content lives on until its deferred deletion, so the pointer is cleared by hand to
    // keep tab changes from reaching it.
    m_content = nullptr;
    QWidget *body = nullptr;
    if (shown == Shown::content) {
        m_content = new SellerAnalyticsContent(*m_provider.value(), this);
        // The tab bar reports -1 when no tab is current; that becomes the first page.
        m_content->setCurrentIndex(std::max(0, m_tabBar->currentIndex()));
        body = m_content;
    } else {
        body = shown == Shown::failure ? buildFailure() : buildSkeleton();
    }
    m_body = body;
    m_column->addWidget(body, 1);
    // Shown now, not a turn later as the layout would.
    body->show();
}

// Imitates the sales tab: three stat cards, a block for the trend and three product rows. The icon
// square of 44 with corners of 8 and the card padding of 16 repeat analyticsStatCard(), so a
// change there has to be made here as well.
QWidget *SellerAnalyticsPage::buildSkeleton()
{
    auto *column = new QWidget;
    column->setObjectName(u"sellerAnalyticsSkeleton"_qs);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            layout->addSpacing(16);
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(new SkeletonLoading(44, 44, 8), 0, Qt::AlignVCenter);
        auto *bars = new QVBoxLayout;
        bars->setSpacing(8);
        bars->addWidget(analyticsBar(80, 13));
        bars->addWidget(analyticsBar(140, 24));
        row->addLayout(bars, 1);
        auto *card = new FrontstageCard(inner);
        card->setMargin(QMargins());
        card->setPadding(QMargins(16, 16, 16, 16));
        layout->addWidget(card);
    }
    layout->addSpacing(24);
    layout->addWidget(analyticsBar(132, 22));
    layout->addSpacing(12);
    layout->addWidget(new SkeletonLoading(kInfinite, 180, 8));
    layout->addSpacing(16);
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(analyticsBar(160, 16));
        layout->addSpacing(6);
        layout->addWidget(analyticsBar(240, 13));
        layout->addSpacing(16);
    }
    layout->addStretch(1);
    clipToGivenHeight(column);
    auto *holder = new QWidget;
    holder->setObjectName(u"sellerAnalyticsSkeletonFrame"_qs);
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(frontstageListPadding(this));
    outer->addWidget(sellerToolCentred(column), 1);
    clipToGivenHeight(holder);
    return holder;
}

// Called by render() only in the error status, which the provider sets after storing the failure
// read here.
QWidget *SellerAnalyticsPage::buildFailure()
{
    const auto &l = l10n::catalogue();
    // The button's callback holds a guarded pointer, so a click that comes after the page is gone
    // does nothing.
    QPointer<SellerAnalyticsPage> self(this);
    QPushButton *retry = sellerToolRetryButton(this, u"sellerAnalyticsRetryButton"_qs, [self] {
        if (self)
            self->refreshData();
    });
    auto *panel = new FrontstageStatePanel(
        u"error_outline"_qs, l.sellerAnalyticsLoadFailedTitle(),
        ErrorDisplayHelper::getErrorMessage(m_provider.failure(), l.sellerAnalyticsUnavailable()),
        kitScheme(this).error, nullptr, {retry}, this);
    auto *body = new SellerStateBody(panel, kSellerStateWidth);
    body->setObjectName(u"sellerAnalyticsFailure"_qs);
    return body;
}

} // namespace porlu::features::seller

#include "moc_seller_analytics_page.cpp"
