/*
 * Shows the user's bets as a column of cards under a row of status chips. Pressing a chip stores
 * the choice in m_status, rebuilds the chips and starts a reload; fetch() then passes the same
 * m_status to the repository, and the result becomes either the cards of buildContent() or the
 * panel of buildEmpty(). The chip row sits outside the reloaded body, so it is redrawn by
 * renderChips() alone. m_status must therefore be set before both the redraw and the reload.
 */
#include "features/betting/presentation/my_bets_page.h"

#include "features/betting/presentation/betting_format.h"

#include "core/data/repositories/betting_repository.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::betting {

using namespace core;

namespace {

// The colours are resolved from context, since the new chip has no parent yet; the caller's layout
// takes ownership. Being checkable makes the :checked rule apply, but a click also toggles the
// chip by itself, so the row counts on renderChips() to set the right check again.
QPushButton *myBetsChip(const QString &label, bool selected, const QString &objectName, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *chip = new QPushButton(label);
    chip->setObjectName(objectName);
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: 1px solid %2;"
        " border-radius: 8px; padding: 5px 12px; }"
        " QPushButton:checked { color: %3; background: %4; border-color: %4; font-weight: 600; }"_qs.arg(
            cssColor(scheme.onSurfaceVariant), cssColor(scheme.outlineVariant), cssColor(scheme.onPrimaryContainer),
            cssColor(scheme.primaryContainer)));
    return chip;
}

// A small muted label, a blank and the value.
QWidget *myBetsPair(const QString &label, const QString &value, const QString &objectName, const QWidget *context,
                    QColor valueColour = QColor())
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(4);
    row->addWidget(
        makePlainLabel(label, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant)));
    // An invalid colour, the default QColor(), stands for the normal text colour; the payout pairs
    // pass their own.
    QLabel *text = makePlainLabel(value, themeTextStyle(context, TextStyle::bodySmall, 600,
                                                        valueColour.isValid() ? valueColour : scheme.onSurface));
    text->setObjectName(objectName);
    row->addWidget(text);
    return pair;
}

} // namespace

const QStringList &MyBetsPage::statusFilters()
{
    // These strings serve three uses: the filter sent by fetch(), the key for the chip's label,
    // and the suffix of its object name, for example myBetsFilter_WON.
    static const QStringList filters = {u"ACTIVE"_qs, u"WON"_qs, u"LOST"_qs, u"REFUNDED"_qs};
    return filters;
}

MyBetsPage::MyBetsPage(std::unique_ptr<BettingRepository> repository, AppRouter &router, std::function<void()> onBack,
                       QWidget *parent)
    : QWidget(parent)
    , m_repository(std::move(repository))
    , m_router(router)
{
    setObjectName(u"myBetsPage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppBarOptions bar;
    bar.titles = l10n::catalogue().myBets();
    // canPop has to be read before the next line moves onBack away; an empty callback means no way
    // back.
    bar.canPop = static_cast<bool>(onBack);
    bar.onBack = std::move(onBack);
    column->addWidget(AppBarBase::build(this, std::move(bar)));
    auto *chipScroll = new QScrollArea;
    chipScroll->setObjectName(u"myBetsFilterBar"_qs);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(52);
    auto *chipRow = new QWidget;
    m_chips = new QHBoxLayout(chipRow);
    m_chips->setContentsMargins(16, 8, 16, 8);
    m_chips->setSpacing(8);
    chipScroll->setWidget(chipRow);
    column->addWidget(chipScroll);
    // Needs m_chips, so it comes after the row is made; m_status is still empty, which leaves All
    // checked.
    renderChips();
    column->addWidget(asyncBody(), 1);
    initAsyncPage(this);
}

// Here BettingRepository is a complete type, as the unique_ptr member needs for deleting it.
MyBetsPage::~MyBetsPage() = default;

void MyBetsPage::renderChips()
{
    // Takes the trailing stretch out as well, which has no widget. The chips go through
    // deleteLater() because this runs inside the clicked signal of one of them, and deleting the
    // sender there would pull it away under its own handler.
    while (QLayoutItem *item = m_chips->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    QPushButton *all = myBetsChip(l10n::catalogue().ratingAll(), !m_status, u"myBetsFilter_all"_qs, this);
    connect(all, &QPushButton::clicked, this, [this] { selectStatus(std::nullopt); });
    m_chips->addWidget(all);
    for (const QString &status : statusFilters()) {
        // An empty m_status equals none of these strings, so with All chosen no chip of this loop
        // is checked; with WON chosen just that one is.
        QPushButton *chip =
            myBetsChip(betFilterStyle(status).label, m_status == status, u"myBetsFilter_"_qs + status, this);
        connect(chip, &QPushButton::clicked, this, [this, status] { selectStatus(status); });
        m_chips->addWidget(chip);
    }
    m_chips->addStretch(1);
}

void MyBetsPage::selectStatus(std::optional<QString> status)
{
    m_status = std::move(status);
    renderChips();
    // Goes after the new m_status is stored, because fetch() reads it when the load runs.
    pageLoad().launch(reload(), u"MyBetsPage.filter"_qs);
}

QCoro::Task<std::optional<QList<api::BetResponse>>> MyBetsPage::fetch()
{
    // No value in m_status means the All chip, and is handed on as it is rather than turned into a
    // string.
    co_return co_await m_repository->getMyBets(0, 100, m_status);
}

QWidget *MyBetsPage::buildContent(const QList<api::BetResponse> &bets)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"myBetsList"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(frontstageListPadding(this));
    column->setSpacing(12);
    for (const api::BetResponse &bet : bets)
        column->addWidget(async_page::contentShell(buildCard(bet)));
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

// Builds one bet's card from the top down: title and state, chosen option, amounts, times.
// Optional amounts and times the bet lacks are left out rather than shown blank, and the state
// decides which payout appears.
QWidget *MyBetsPage::buildCard(const api::BetResponse &bet)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const BetStatusStyle style = betStatusStyle(bet.status);
    const QString title = betMarketTitle(bet);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    QLabel *titleLabel = makePlainLabel(title, themeTextStyle(this, TextStyle::titleSmall, 700, scheme.onSurface));
    titleLabel->setObjectName(u"myBetMarketTitle"_qs);
    titleLabel->setWordWrap(true);
    // Room for two wrapped lines: with a line spacing of 18 the label stops at 18 * 2 + 2 = 38
    // pixels, and the rest of a longer title is cut off.
    titleLabel->setMaximumHeight(titleLabel->fontMetrics().lineSpacing() * 2 + 2);
    top->addWidget(titleLabel, 1);
    top->addWidget(new IconLabel(style.icon, 16, style.colour), 0, Qt::AlignTop);
    QLabel *status = makePlainLabel(style.label, themeTextStyle(this, TextStyle::labelMedium, 600, style.colour));
    status->setObjectName(u"myBetStatus"_qs);
    top->addWidget(status, 0, Qt::AlignTop);
    column->addLayout(top);
    QLabel *option = makePlainLabel(l.bettingOptionLabel(betOptionText(bet)),
                                    themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurface));
    option->setObjectName(u"myBetOption"_qs);
    column->addWidget(option);
    auto *pairs = new QWidget;
    auto *flow = new FlowLayout(pairs, 12, 4, false);
    flow->addWidget(
        myBetsPair(l.bettingBetAmount(), core::PurchaseMoneyFormatter::amount(bet.betAmount), u"myBetAmount"_qs, this));
    if (bet.oddsAtBet)
        flow->addWidget(myBetsPair(l.bettingOddsAtBet(), formatOdds(bet.oddsAtBet), u"myBetOdds"_qs, this));
    const auto state = bet.status.value();
    // The two payouts exclude each other: an ACTIVE bet shows what it may bring, a WON one what it
    // brought. LOST and REFUNDED bets show neither, even if the fields are filled.
    if (state == api::BetResponseStatusEnum::ACTIVE && bet.potentialPayout)
        flow->addWidget(myBetsPair(l.bettingPotentialPayout(),
                                   core::PurchaseMoneyFormatter::amount(*bet.potentialPayout),
                                   u"myBetPotentialPayout"_qs, this, QColor::fromRgba(kBettingOrange)));
    if (state == api::BetResponseStatusEnum::WON && bet.actualPayout)
        flow->addWidget(myBetsPair(l.bettingActualPayout(), core::PurchaseMoneyFormatter::amount(*bet.actualPayout),
                                   u"myBetActualPayout"_qs, this, QColor::fromRgba(kBettingGreen)));
    // Depends on the field alone, not on the state, so any bet that carries a return rate shows
    // it.
    if (bet.actualReturnRate)
        flow->addWidget(
            myBetsPair(l.bettingReturnRate(), formatReturnRate(*bet.actualReturnRate), u"myBetReturnRate"_qs, this));
    column->addWidget(pairs);
    auto *times = new QHBoxLayout;
    QLabel *placed =
        makePlainLabel(l.bettingBetTime(DateTimeFormatter::format(bet.createdAt, DateTimeFormatType::dateTime)),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    placed->setObjectName(u"myBetTime"_qs);
    times->addWidget(placed);
    if (bet.settledAt) {
        QLabel *settled =
            makePlainLabel(l.bettingSettledTime(DateTimeFormatter::format(bet.settledAt, DateTimeFormatType::dateTime)),
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
        settled->setObjectName(u"myBetSettledTime"_qs);
        times->addSpacing(12);
        times->addWidget(settled);
    }
    times->addStretch(1);
    column->addLayout(times);

    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"myBetCard_"_qs + QString::number(bet.id));
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setSemanticLabel(u"View betting market "_qs + title);
    // The QPointer turns null when the router is destroyed, and a tap after that does nothing. The
    // market id is copied because bet is a reference into the list given to buildContent().
    QPointer<AppRouter> router(&m_router);
    const qint64 marketId = bet.marketId;
    card->setOnTap([router, marketId] {
        if (router)
            openRoute(*router, BettingMarketDetailRoute(marketId), u"MyBetsPage.openMarket"_qs);
    });
    return card;
}

QWidget *MyBetsPage::buildEmpty()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"myBetsEmpty"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 80, 16, 16);
    // The title tells an empty filter result from having no bets at all; the description is the
    // same for both.
    auto *panel =
        new FrontstageStatePanel(u"receipt_long"_qs, m_status ? l.myBetsEmptyFilteredTitle() : l.myBetsEmptyAllTitle(),
                                 l.myBetsEmptyDescription());
    panel->setObjectName(u"myBetsEmptyPanel"_qs);
    panel->setMaximumWidth(520);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

} // namespace porlu::features::betting

#include "moc_my_bets_page.cpp"
