/*
 * Lists the active prediction markets as cards that open a market's detail when tapped. fetch asks
 * the repository the page owns for the markets, buildContent stacks one card for each in the order
 * received, and buildEmpty makes the panel shown in place of a list. Cards keep no link to the
 * loaded data: a tap carries just the market id and a guarded router pointer, so it does not
 * depend on the list the card was built from.
 */
#include "features/betting/presentation/betting_markets_page.h"

#include "features/betting/presentation/betting_format.h"

#include "core/data/repositories/betting_repository.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::betting {

using namespace core;

namespace {

QLabel *marketsTag(const QString &text, QColor colour, const QString &objectName, const QWidget *context)
{
    QLabel *tag = makePlainLabel(text, themeTextStyle(context, TextStyle::labelSmall, 600, colour));
    tag->setObjectName(objectName);
    tag->setContentsMargins(8, 2, 8, 2);
    // A label does not paint its own background by default, so without this the tint set in the
    // palette below would not show. The tint is the text colour at 12 percent opacity.
    tag->setAutoFillBackground(true);
    QPalette palette = tag->palette();
    palette.setColor(QPalette::Window, withOpacity(colour, 0.12));
    tag->setPalette(palette);
    return tag;
}

// As with the tags, context supplies the theme and is not made the parent; the row gets its parent
// from the layout it is added to.
QWidget *marketsIconText(const QString &icon, const QString &text, const QString &objectName, const QWidget *context)
{
    const QColor muted = kitScheme(context).onSurfaceVariant;
    auto *item = new QWidget;
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new IconLabel(icon, 16, muted));
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, muted));
    label->setObjectName(objectName);
    row->addWidget(label);
    return item;
}

} // namespace

BettingMarketsPage::BettingMarketsPage(std::unique_ptr<BettingRepository> repository, AppRouter &router,
                                       std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
    , m_repository(std::move(repository))
    , m_router(router)
{
    setObjectName(u"bettingMarketsPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppBarOptions bar;
    bar.titles = l10n::catalogue().predictionMarket();
    // This must be read before the next line moves the callback away, as a moved-from function may
    // test as empty. A page created without a callback gets canPop false.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    column->addWidget(AppBarBase::build(this, std::move(bar)));
    column->addWidget(asyncBody(), 1);
    initAsyncPage(this);
}

// Defined here rather than inline because the unique_ptr needs the complete BettingRepository type
// to delete it, and its header is included above.
BettingMarketsPage::~BettingMarketsPage() = default;

QCoro::Task<std::optional<QList<api::MarketResponse>>> BettingMarketsPage::fetch()
{
    co_return co_await m_repository->getActiveMarkets(0, 50);
}

QWidget *BettingMarketsPage::buildContent(const QList<api::MarketResponse> &markets)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"bettingMarketsList"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(frontstageListPadding(this));
    column->setSpacing(12);
    // The cards keep the order in which the markets arrived; no sorting or filtering happens here.
    for (const api::MarketResponse &market : markets)
        column->addWidget(async_page::contentShell(buildCard(market)));
    // The stretch takes up spare height, so a short list stays at the top instead of spreading
    // over the page.
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

QWidget *BettingMarketsPage::buildCard(const api::MarketResponse &market)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const bool featured = market.isFeatured.value_or(false);
    const bool hasCategory = market.category && !market.category->isEmpty();
    // The tag row is made when there is at least one tag to put in it. A featured market with an
    // empty category text gets the hot tag alone, and a market with neither starts with its title.
    if (featured || hasCategory) {
        auto *tags = new QHBoxLayout;
        tags->setSpacing(6);
        if (featured)
            tags->addWidget(
                marketsTag(l.wishPoolSortHot(), QColor::fromRgba(kBettingOrange), u"bettingMarketHot"_qs, this));
        if (hasCategory)
            tags->addWidget(
                marketsTag(*market.category, QColor::fromRgba(kBettingBlue), u"bettingMarketCategory"_qs, this));
        tags->addStretch(1);
        column->addLayout(tags);
    }
    QLabel *title = makePlainLabel(market.title, themeTextStyle(this, TextStyle::titleMedium, 700, scheme.onSurface));
    title->setObjectName(u"bettingMarketTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    if (market.description && !market.description->isEmpty()) {
        QLabel *description = makePlainLabel(
            *market.description, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        description->setObjectName(u"bettingMarketDescription"_qs);
        description->setWordWrap(true);
        // At most two lines.
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(description);
    }
    auto *stats = new QHBoxLayout;
    stats->setSpacing(16);
    // A market that reports no participants or no pool shows zero, so this row is present on every
    // card.
    stats->addWidget(marketsIconText(u"people"_qs, l.bettingParticipants(market.totalParticipants.value_or(0)),
                                     u"bettingMarketParticipants"_qs, this));
    stats->addWidget(marketsIconText(
        u"pie_chart"_qs,
        l.bettingPool(core::PurchaseMoneyFormatter::amount(market.totalPool.value_or(api::Number(qint64(0))))),
        u"bettingMarketPool"_qs, this));
    stats->addStretch(1);
    column->addLayout(stats);

    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"bettingMarketCard_"_qs + QString::number(market.id));
    card->setPadding(QMargins(12, 12, 12, 12));
    // The label names the market, so that assistive technology can tell the cards apart.
    card->setSemanticLabel(l.bettingMarketViewSemantics(market.title));
    QPointer<AppRouter> router(&m_router);
    // The id is copied because market is a reference into the loaded list, which a reload may
    // replace before the card is tapped.
    const qint64 id = market.id;
    card->setOnTap([router, id] {
        // If the router is already gone, the tap does nothing.
        if (router)
            openRoute(*router, BettingMarketDetailRoute(id), u"BettingMarketsPage.openMarket"_qs);
    });
    return card;
}

QWidget *BettingMarketsPage::buildEmpty()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"bettingMarketsEmpty"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The panel sits inside a scroll area, so its text can still be reached in a window too low to
    // hold it.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 80, 16, 16);
    auto *panel =
        new FrontstageStatePanel(u"casino"_qs, l.bettingMarketsEmptyTitle(), l.bettingMarketsEmptyDescription());
    // On a wide window the panel stops growing at 520 and the alignment below keeps it centred; a
    // narrower window lets it shrink.
    panel->setMaximumWidth(520);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

} // namespace porlu::features::betting

#include "moc_betting_markets_page.cpp"
