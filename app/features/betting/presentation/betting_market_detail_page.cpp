/*
 * Shows one market with its options and places bets on them. A load passes the fetched market to
 * buildContent, which makes the cards anew; a bet button opens the dialog, whose acceptance leads
 * through onBetConfirmed to placeBet. That coroutine sends the request and reloads the market when
 * the bet went through or its outcome is unclear. m_placing and m_dialog together keep a second
 * dialog from opening during a bet, and m_betButtons lets showPlacing bring the buttons now on
 * screen in line with m_placing. Bets run in their own scope, m_actions, apart from the page's
 * loads.
 */
#include "features/betting/presentation/betting_market_detail_page.h"

#include "features/betting/presentation/betting_format.h"
#include "features/betting/presentation/place_bet_dialog.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/route_loop_fixer.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/outcome_unclear_dialog.h"

#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/model/place_bet_request.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::betting {

using namespace core;

namespace {

// Below 400 the bet is placed and its answer, which nothing reads, is not decoded; from 400 the server's
// refusal is raised as the plain endpoint would.
QCoro::Task<> sendBetRequest(api::BettingApi &api, api::PlaceBetRequest request)
{
    // The request is a by-value parameter, so the coroutine's frame owns it and the caller's copy
    // need not survive the first suspension.
    const api::HttpResponse response = co_await api.placeBetWithHttpInfo(std::move(request));
    api::endpoint::throwOnError(response);
}

// The item is created without a parent and gets one when it is added to a layout; context is used
// just to look up theme colours and text styles.
QWidget *detailIconText(const QString &icon, const QString &text, const QString &objectName, const QWidget *context)
{
    const QColor muted = kitScheme(context).onSurfaceVariant;
    auto *item = new QWidget;
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(4);
    row->addWidget(new IconLabel(icon, 16, muted));
    QLabel *label = makePlainLabel(text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, muted));
    label->setObjectName(objectName);
    row->addWidget(label);
    return item;
}

} // namespace

// Both API clients and the router are kept as references, so they must outlive the page and the
// coroutines it starts.
BettingMarketDetailPage::BettingMarketDetailPage(api::BettingMarketsApi &marketsApi, api::BettingApi &bettingApi,
                                                 AppRouter &router, qint64 marketId, QWidget *parent)
    : QWidget(parent)
    , m_marketsApi(marketsApi)
    , m_bettingApi(bettingApi)
    , m_router(router)
    , m_marketId(marketId)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"bettingMarketDetailPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton *back = makeBackButton(this, l.bettingBackToMarkets(), [this] { goBack(); }, this);
    back->setObjectName(u"bettingMarketDetailBackToMarketsButton"_qs);
    AppBarOptions bar;
    bar.titles = l.bettingMarketDetailTitle();
    bar.leading = back;
    column->addWidget(AppBarBase::build(this, std::move(bar)));
    column->addWidget(asyncBody(), 1);
    initAsyncPage(this);
}

BettingMarketDetailPage::~BettingMarketDetailPage()
{
    // A dialog still present when the page goes is scheduled for deletion; one that was closed has
    // deleted itself, which leaves this pointer null.
    if (m_dialog)
        m_dialog->deleteLater();
}

QCoro::Task<std::optional<api::MarketResponse>> BettingMarketDetailPage::fetch()
{
    co_return co_await m_marketsApi.getMarket(m_marketId);
}

void BettingMarketDetailPage::goBack()
{
    // Opened from the market list: back to it, which keeps its own way back (the profile it came from).
    const QStringList names = m_router.stackNames();
    // The last name is this page, so the one before it tells where the user came from; the size
    // test keeps the index from going below zero. With home, markets, detail on the stack this
    // pops to markets, while home, detail falls through to the rebuilt stack.
    if (names.size() > 1 && names.at(names.size() - 2) == BettingMarketsRoute::name) {
        m_router.pop();
        return;
    }
    // The router outlives this page, which the new stack replaces.
    startDetached(DetailBackNavigation::toBettingMarkets(m_router), u"BettingMarketDetailPage.back"_qs);
}

QWidget *BettingMarketDetailPage::buildContent(const api::MarketResponse &market)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // The list still points to the buttons of the previous content; buildOptionCard fills it again
    // below, so it has to be emptied before the option cards are built.
    m_betButtons.clear();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"bettingMarketDetailContent"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(frontstageListPadding(this));
    column->setSpacing(12);
    column->addWidget(async_page::contentShell(buildMarketCard(market)));
    QLabel *heading = makePlainLabel(l.bettingOptionsTitle(), themeTextStyle(this, TextStyle::titleMedium, 700));
    heading->setObjectName(u"bettingOptionsHeading"_qs);
    column->addWidget(async_page::contentShell(heading));
    // The position is passed along because it ends up in the object names of the card and its
    // button: the first option gives bettingOption_0 and bettingBetButton_0.
    for (int i = 0; i < market.options.size(); ++i)
        column->addWidget(async_page::contentShell(buildOptionCard(market.options.at(i), i)));
    column->addStretch(1);
    scroll->setWidget(inner);
    // Content can be built while a bet is still being sent, and new buttons start out enabled.
    // This call disables them and adds the spinners in that case, so it must follow the loop that
    // fills m_betButtons.
    showPlacing();
    return scroll;
}

QWidget *BettingMarketDetailPage::buildMarketCard(const api::MarketResponse &market)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = makePlainLabel(market.title, themeTextStyle(this, TextStyle::headlineSmall, 700, scheme.onSurface));
    title->setObjectName(u"bettingMarketDetailTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    if (market.description && !market.description->isEmpty()) {
        QLabel *description = makePlainLabel(
            *market.description, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
        description->setObjectName(u"bettingMarketDetailDescription"_qs);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    auto *items = new QWidget;
    auto *flow = new FlowLayout(items, 12, 6, false);
    flow->addWidget(detailIconText(u"people"_qs, l.bettingParticipantsShort(market.totalParticipants.value_or(0)),
                                   u"bettingDetailParticipants"_qs, this));
    flow->addWidget(detailIconText(
        u"pie_chart"_qs,
        l.bettingTotalPool(core::PurchaseMoneyFormatter::amount(market.totalPool.value_or(api::Number(qint64(0))))),
        u"bettingDetailPool"_qs, this));
    // End time and fee are left out when the market has none, unlike participants and pool above,
    // which are then shown as zero.
    if (market.endTime)
        flow->addWidget(detailIconText(u"schedule"_qs, l.bettingEndsAt(formatMarketEnd(*market.endTime)),
                                       u"bettingDetailEnds"_qs, this));
    if (market.feePercentage)
        flow->addWidget(detailIconText(u"percent"_qs, l.bettingFeePercent(market.feePercentage->toString()),
                                       u"bettingDetailFee"_qs, this));
    column->addWidget(items);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"bettingMarketDetailCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *BettingMarketDetailPage::buildOptionCard(const api::MarketOptionResponse &option, int index)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QColor orange = QColor::fromRgba(kBettingOrange);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    QLabel *text = makePlainLabel(option.description.value_or(u"-"_qs),
                                  themeTextStyle(this, TextStyle::titleSmall, 600, scheme.onSurface));
    text->setObjectName(u"bettingOptionText"_qs);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    QLabel *odds =
        makePlainLabel(formatOdds(option.currentOdds), themeTextStyle(this, TextStyle::titleLarge, 700, orange));
    odds->setObjectName(u"bettingOptionOdds"_qs);
    top->addWidget(odds, 0, Qt::AlignRight);
    column->addLayout(top);
    auto *shareRow = new QHBoxLayout;
    auto *bar = new QProgressBar;
    bar->setObjectName(u"bettingOptionShareBar"_qs);
    bar->setRange(0, 1000);
    // The bar counts in thousandths, and adding 0.5 makes the cast round to the nearest step: a
    // share of 45.67 becomes 0.4567, then 457.2, then 457. shareFraction never exceeds 1, so the
    // value stays within the bar's range; a full share gives 1000.5, cut to 1000.
    bar->setValue(static_cast<int>(shareFraction(option.oddsPercentage) * 1000 + 0.5));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    bar->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 4px; }"
                       " QProgressBar::chunk { background: %2; border-radius: 4px; }"_qs.arg(
                           cssColor(withOpacity(orange, 0.15)), cssColor(orange)));
    shareRow->addWidget(bar, 1);
    QLabel *share = makePlainLabel(formatShare(option.oddsPercentage),
                                   themeTextStyle(this, TextStyle::bodySmall, 600, scheme.onSurfaceVariant));
    share->setObjectName(u"bettingOptionShare"_qs);
    shareRow->addWidget(share);
    column->addLayout(shareRow);
    auto *bottom = new QHBoxLayout;
    QLabel *stats = makePlainLabel(optionStats(option),
                                   themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    stats->setObjectName(u"bettingOptionStats"_qs);
    bottom->addWidget(stats, 1);
    QPushButton *bet = makeFilledButton(l.bettingBetAmount(), this, u"trending_up"_qs);
    bet->setObjectName(u"bettingBetButton_"_qs + QString::number(index));
    // The option is captured by copy: the parameter is a reference into the loaded market, which a
    // reload may replace while the button can still be clicked.
    connect(bet, &QPushButton::clicked, this, [this, option] { openBetDialog(option); });
    // Stored as a guarded pointer, so the entry turns null when the button is deleted along with
    // its content.
    m_betButtons.append(bet);
    bottom->addWidget(bet);
    column->addLayout(bottom);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"bettingOption_"_qs + QString::number(index));
    card->setPadding(QMargins(16, 14, 16, 14));
    return card;
}

PlaceBetDialog *BettingMarketDetailPage::openBetDialog(const api::MarketOptionResponse &option)
{
    // A dialog needs a loaded market for its limits, and it is refused while a bet is being sent
    // or another dialog exists. The caller then gets the existing dialog, or null when there is
    // none, so the result must be checked before use.
    if (!pageData || m_placing || m_dialog)
        return m_dialog;
    auto *dialog = new PlaceBetDialog(option, betLimits(*pageData), this);
    // Closing the dialog, by accepting or by cancelling, deletes it. That resets m_dialog to null,
    // and without it the check above would refuse further dialogs.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // The raw dialog pointer is good here because the dialog itself is emitting the signal. Its
    // text is copied out now, since the dialog is deleted soon after.
    connect(dialog, &QDialog::accepted, this, [this, option, dialog] { onBetConfirmed(option, dialog->amountText()); });
    // open() returns at once instead of waiting for the user, so the answer arrives through the
    // accepted signal.
    dialog->open();
    return dialog;
}

void BettingMarketDetailPage::onBetConfirmed(api::MarketOptionResponse option, QString amountText)
{
    // This is the parser betAmountProblem uses, so a typed text means the same number in both
    // places.
    const double amount = parseBetAmount(amountText).value_or(0);
    // The model's option id is optional, and a bet cannot name its option without one. The user is
    // warned and nothing is sent; m_placing has not been set yet, so there is nothing to undo.
    if (!option.id) {
        AppToast::show(this, l10n::catalogue().bettingInvalidOption(), ToastKind::warning, AppToast::kShortMs);
        return;
    }
    m_actions.launch(placeBet(*option.id, amount), u"BettingMarketDetailPage.placeBet"_qs);
}

QCoro::Task<> BettingMarketDetailPage::placeBet(qint64 optionId, double amount)
{
    // Set before the first suspension, so that openBetDialog already refuses a new dialog while
    // the request is under way.
    m_placing = true;
    showPlacing();
    api::PlaceBetRequest request;
    request.marketId = m_marketId;
    request.optionId = optionId;
    request.betAmount = api::Number(amount);
    // attempt turns a thrown error into a result with a failure. A refusal therefore does not
    // leave the coroutine early, and the lines at the end that release the buttons are still
    // reached.
    auto sent = co_await m_actions.guard(attempt(sendBetRequest(m_bettingApi, std::move(request))));
    if (sent) {
        AppToast::success(this, l10n::catalogue().bettingPlacedSuccess(api::Number(amount).toString()));
        // The reload fetches the pool and odds as they stand after the bet. It is launched rather
        // than awaited, so the buttons do not stay blocked for the length of the load.
        pageLoad().launch(reload(), u"BettingMarketDetailPage.reloadAfterBet"_qs);
    } else if (moneyRequestUnclear(sent.failure())) {
        // The bet may have been placed: the user checks the bets before betting again, and the market shows its
        // pool and odds as the server now has them.
        QPointer<AppRouter> router(&m_router);
        // The callback runs when the user acts on the dialog, possibly much later, so it holds a
        // guarded router pointer instead of this page.
        showOutcomeUnclearDialog(this, betOutcomeUnclearTexts(), [router] {
            if (router)
                openRoute(*router, MyBetsRoute(), u"BettingMarketDetailPage.betsAfterUnclear"_qs);
        });
        pageLoad().launch(reload(), u"BettingMarketDetailPage.reloadAfterUnclear"_qs);
    } else {
        // Here the failure is a clear one, so the loaded market stays as it is and the user may
        // try again.
        ErrorDisplayHelper::showError(this, sent.failure(), l10n::catalogue().bettingBetFailed());
    }
    // Success, unclear outcome and failure all come through here, and the flag must change before
    // showPlacing reads it.
    m_placing = false;
    showPlacing();
}

// Applies m_placing to the tracked buttons. It can be called repeatedly in the same state, because
// the spinner is looked up by its object name: a second one is not added, and a missing one is not
// removed.
void BettingMarketDetailPage::showPlacing()
{
    for (const QPointer<QPushButton> &button : m_betButtons) {
        // A button from content that has since been replaced is null here.
        if (!button)
            continue;
        button->setEnabled(!m_placing);
        // The icon is taken away while placing and the spinner is drawn in its place; afterwards
        // the icon is created again in the theme's current colour.
        button->setIcon(m_placing ? QIcon() : kitIcon(u"trending_up"_qs, kitScheme(this).onPrimary, 18));
        auto *spinner = button->findChild<ProgressSpinner *>(u"bettingBetSpinner"_qs);
        if (m_placing && !spinner) {
            spinner = new ProgressSpinner(14, 2, button);
            spinner->setObjectName(u"bettingBetSpinner"_qs);
            // The spinner is in no layout, so it is placed by hand: 10 from the left and centred
            // vertically, which for a button 40 high means 13 from the top.
            spinner->move(10, (button->height() - 14) / 2);
            // A child created after its parent has been shown stays hidden until it is shown
            // explicitly.
            spinner->show();
        } else if (!m_placing && spinner) {
            spinner->deleteLater();
        }
    }
}

// The detail gets this page as its parent, so Qt deletes it with the page and the plain pointer in
// m_detail holds for the page's whole life. This page adds nothing but a layout without margins
// around it.
BettingMarketDetailRoutePage::BettingMarketDetailRoutePage(api::BettingMarketsApi &marketsApi,
                                                           api::BettingApi &bettingApi, AppRouter &router,
                                                           qint64 marketId, QWidget *parent)
    : QWidget(parent)
    , m_detail(new BettingMarketDetailPage(marketsApi, bettingApi, router, marketId, this))
{
    setObjectName(u"bettingMarketDetailRoutePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_detail);
}

} // namespace porlu::features::betting

#include "moc_betting_market_detail_page.cpp"
