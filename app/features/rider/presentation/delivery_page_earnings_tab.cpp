/*
 * Builds the rider's earnings page as three cards in a scroll area and rebuilds all of them from
 * m_loading, m_error and m_stats whenever render runs. The constructor, the pull gesture and the
 * retry button lead to loadStats, which sets the flags, renders, awaits the server, stores the
 * answer and renders again. The cards keep no state of their own, so a change to the members
 * becomes visible only with the next render. m_scroll must exist before the first render, because
 * render reads its scroll bar and replaces its content. Of the three cards, just the hero card
 * reads the statistics; the other two show fixed texts.
 */
#include "features/rider/presentation/delivery_page_earnings_tab.h"

#include "features/rider/presentation/widgets/delivery_widgets.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace porlu::features::rider {

using namespace core;

namespace {

// Takes the QPointer by value, so the coroutine holds its own copy: a tab that is already
// destroyed reads as null and the refresh ends at once. The load is awaited rather than launched,
// so the returned task lasts as long as the load.
QCoro::Task<> reloadRiderEarnings(QPointer<DeliveryPageEarningsTab> tab)
{
    if (tab)
        co_await tab->loadStats();
}

// The margin is empty because the column in render already sets 16 between the cards; a margin
// here would add to that gap.
FrontstageCard *earningsCard(QWidget *inner, const QString &objectName)
{
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// The context widget serves only to look up text styles and does not become the parent. The box
// gets its parent when the row layout holding it joins the card's column. The number carries the
// box's name plus "Value", for example deliveryEarningsPendingValue.
QWidget *earningsMetric(const QString &label, qint64 value, QColor colour, const QString &objectName,
                        const QWidget *context)
{
    QWidget *box = makeRiderTintedBox(colour, 0.08, 0.22, 8);
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    QLabel *caption = makePlainLabel(label, themeTextStyle(context, TextStyle::labelMedium, 700));
    caption->setWordWrap(true);
    column->addWidget(caption);
    QLabel *figure =
        makePlainLabel(QString::number(value), themeTextStyle(context, TextStyle::headlineSmall, 900, colour));
    figure->setObjectName(objectName + u"Value"_qs);
    column->addWidget(figure);
    return box;
}

// Both labels wrap, and the text column takes all the width that the badge leaves. The badge is
// aligned to the top so that it stays beside the heading when the detail runs over several lines.
QWidget *settlementRow(const QString &icon, const QString &title, const QString &detail, QColor colour,
                       const QWidget *context)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(makeRiderIconBadge(icon, colour, 36, 19, 8), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = makePlainLabel(title, themeTextStyle(context, TextStyle::titleSmall, 800));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    QLabel *text = makePlainLabel(
        detail, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant));
    text->setWordWrap(true);
    texts->addWidget(text);
    line->addLayout(texts, 1);
    return row;
}

// A line between the income rows.
class EarningsDivider : public QWidget
{
public:
    // Alpha 26 of 255 is about 10 percent, white on dark and black on light. The colour is chosen
    // once here, so a divider keeps it until render builds a new one.
    explicit EarningsDivider(bool dark)
        : m_colour(dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26))
    {
        // The rows' layout has no spacing, so this height is the whole gap between two rows: the
        // line is drawn at 32 / 2 = 16, with 16 left above and below it.
        setFixedHeight(32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_colour, 1));
        painter.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
    }

private:
    QColor m_colour;
};

} // namespace

DeliveryPageEarningsTab::DeliveryPageEarningsTab(RiderTabServices services, QWidget *parent)
    : QWidget(parent)
    , m_service(services.delivery)
{
    setObjectName(u"deliveryPageEarningsTab"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"deliveryEarningsScroll"_qs);
    // The content follows the viewport's width, which lets the wrapped labels break to it; with
    // the horizontal bar switched off, a wider content could not be scrolled to.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The refresh callback may be called at a later time, so it holds a guarded pointer instead of
    // a plain this.
    QPointer<DeliveryPageEarningsTab> self(this);
    auto *refresh = new RefreshIndicator(m_scroll, [self] { return reloadRiderEarnings(self); });
    refresh->setObjectName(u"deliveryEarningsRefreshIndicator"_qs);
    outer->addWidget(refresh);
    // Fills the scroll area before the load starts. m_loading begins as true and m_stats as empty,
    // so the amount line first shows the loading text.
    render();
    m_load.launch(loadStats(), u"DeliveryPageEarningsTab.load"_qs);
}

// The order of the tests decides. Figures already held win over both flags: with 12.5 stored and a
// failed reload, the amount for 12.5 is still returned. Without figures, loading wins over error.
// A record without todayEarnings, or no record after a completed load, gives the pending
// settlement text. Being static, it depends on its arguments alone.
QString DeliveryPageEarningsTab::todayEarningsLabel(bool loading, bool error,
                                                    const std::optional<api::DeliveryerStatsDTO> &stats)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    if (loading && !stats)
        return l.loadingProfile();
    if (error && !stats)
        return l.deliveryUnavailable();
    if (!stats || !stats->todayEarnings)
        return l.deliveryPendingSettlement();
    return PurchaseMoneyFormatter::amount(api::Number(*stats->todayEarnings));
}

QCoro::Task<> DeliveryPageEarningsTab::loadStats()
{
    // A newer load drops this one at its await: only the latest answer is stored.
    m_load.begin(LoadState::loading);
    m_loading = true;
    // Clearing the error before rendering takes the retry button off the page for the time of the
    // new load.
    m_error = false;
    render();
    // The attempt wrapper turns a failed request into a result that can be tested, so failure is
    // handled below without a try block. When a newer load overtakes this one, nothing after this
    // line runs, and the flags stay as the newer load set them.
    auto stats = co_await m_load.guard(attempt(m_service.getDeliveryStats()));
    m_loading = false;
    // m_stats is left alone on failure, so the previous counts and amount stay on the page beside
    // the retry button.
    if (!stats) {
        m_error = true;
        m_load.show(LoadState::error);
        render();
        co_return;
    }
    // An answer without a record replaces older figures too: the state becomes empty, the counts
    // fall to 0 and the amount line shows the pending settlement text.
    m_stats = *stats;
    m_load.show(m_stats ? LoadState::content : LoadState::empty);
    render();
}

void DeliveryPageEarningsTab::render()
{
    // Read before the content is exchanged, because setWidget puts the scroll bar back to the top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto *list = new QWidget;
    list->setObjectName(u"deliveryEarningsContent"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(frontstageListPadding(this));
    column->setSpacing(16);
    for (QWidget *block : {buildHeroCard(), buildSettlementCard(), buildIncomeCard()})
        column->addWidget(new RiderWidthCap(block, this));
    // Takes up the spare height on a tall window, so the cards are not stretched apart.
    column->addStretch(1);
    // Later, not now: the old content may hold the button whose click started this.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // QScrollArea deletes a widget it still holds as soon as it gets another, so the old one has
    // to be taken out first.
    m_scroll->setWidget(list);
    // The bar limits the value to its range, so a position beyond the end of shorter content lands
    // at the end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Shows the amount, the retry button while m_error is set, and three counts. After a failed reload
// the old amount stays but turns to the error colour, which tells it from a fresh one.
QWidget *DeliveryPageEarningsTab::buildHeroCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const QColor green = QColor::fromRgba(kRiderGreen);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(makeRiderIconBadge(u"payments"_qs, green, 44, 24, 8), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = makePlainLabel(l.todayIncome(), themeTextStyle(this, TextStyle::titleMedium, 800));
    title->setWordWrap(true);
    titles->addWidget(title);
    QLabel *hint = makePlainLabel(l.deliveryCompletedSettlementHint(),
                                  themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    hint->setWordWrap(true);
    titles->addWidget(hint);
    top->addLayout(titles, 1);
    column->addLayout(top);

    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    QLabel *amount =
        makePlainLabel(todayEarningsLabel(m_loading, m_error, m_stats),
                       themeTextStyle(this, TextStyle::headlineMedium, 900, m_error ? scheme.error : green));
    amount->setObjectName(u"deliveryEarningsAmount"_qs);
    amount->setWordWrap(true);
    amountRow->addWidget(amount, 1);
    if (m_error) {
        QPushButton *retry = makeOutlinedButton(l.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"deliveryEarningsRetry"_qs);
        retry->setMinimumSize(88, 40);
        retry->setEnabled(!m_loading);
        QPointer<DeliveryPageEarningsTab> self(this);
        // The task runs up to its first suspension inside this click, and loadStats renders before
        // that, so this button is already replaced while its own signal is being delivered.
        connect(retry, &QPushButton::clicked, this, [self] {
            if (self)
                self->m_load.launch(self->loadStats(), u"DeliveryPageEarningsTab.retry"_qs);
        });
        amountRow->addWidget(retry, 0, Qt::AlignVCenter);
    }
    column->addLayout(amountRow);

    // Takes a pointer to the field to read, so one lambda serves all three counts. A missing
    // record and a missing field both give 0, which is also what the boxes show during the first
    // load.
    const auto count = [this](std::optional<qint64> api::DeliveryerStatsDTO::*field) -> qint64 {
        return m_stats ? ((*m_stats).*field).value_or(0) : 0;
    };
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(8);
    metrics->addWidget(earningsMetric(l.completedOrdersCount(), count(&api::DeliveryerStatsDTO::completedOrders), green,
                                      u"deliveryEarningsCompleted"_qs, this),
                       1);
    metrics->addWidget(earningsMetric(l.deliveringOrders(), count(&api::DeliveryerStatsDTO::deliveringOrders),
                                      scheme.primary, u"deliveryEarningsDelivering"_qs, this),
                       1);
    metrics->addWidget(earningsMetric(l.pending(), count(&api::DeliveryerStatsDTO::pendingOrders),
                                      QColor::fromRgba(kRiderAmber), u"deliveryEarningsPending"_qs, this),
                       1);
    column->addLayout(metrics);
    FrontstageCard *card = earningsCard(inner, u"deliveryEarningsHeroCard"_qs);
    // Lays green at 7 percent over the surface colour; it sets this card apart from the other two,
    // which keep the background that earningsCard leaves them.
    card->setBackgroundColor(blendOver(ThemeHelper::getSurfaceColor(this), withOpacity(green, 0.07)));
    card->setBorderColor(withOpacity(green, 0.28));
    return card;
}

// Explains the two settlement cases with fixed texts and reads no member state, so its content is
// the same whether the statistics loaded or not.
QWidget *DeliveryPageEarningsTab::buildSettlementCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title =
        makePlainLabel(l.deliverySettlementDescriptionTitle(), themeTextStyle(this, TextStyle::titleMedium, 800));
    column->addWidget(title);
    column->addWidget(settlementRow(u"check_circle_outlined"_qs, l.completedOrdersCount(),
                                    l.deliveryDeliveredSettlementDetail(), QColor::fromRgba(kRiderGreen), this));
    column->addWidget(settlementRow(u"pending_actions_outlined"_qs, l.deliveryDeliveringOrDisputed(),
                                    l.deliveryDeliveringSettlementDetail(), QColor::fromRgba(kRiderAmber), this));
    return earningsCard(inner, u"deliverySettlementCard"_qs);
}

// Each row shows the same waiting text as its value; nothing here is taken from m_stats.
QWidget *DeliveryPageEarningsTab::buildIncomeCard()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makePlainLabel(l.incomeStats(), themeTextStyle(this, TextStyle::titleMedium, 800)));
    QLabel *note = makePlainLabel(l.deliveryIncomeStatsBackendLimited(),
                                  themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    note->setWordWrap(true);
    column->addWidget(note);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(0);
    // The two lists are paired by index and the loop runs to the length of labels, so a new row
    // needs an entry at the same place in both.
    const QStringList labels = {l.weeklyIncome(), l.monthlyIncome(), l.totalIncome()};
    const QStringList names = {u"deliveryWeeklyIncome"_qs, u"deliveryMonthlyIncome"_qs, u"deliveryTotalIncome"_qs};
    for (int i = 0; i < labels.size(); ++i) {
        // A divider goes before each row but the first: three rows get two dividers and none at
        // the edges.
        if (i > 0)
            rows->addWidget(new EarningsDivider(kitIsDark(this)));
        auto *row = new QWidget;
        row->setObjectName(names[i]);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        QLabel *label = makePlainLabel(
            labels[i], themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
        line->addWidget(label, 1);
        QLabel *value = makePlainLabel(l.deliveryWaitingSettlementDetails(),
                                       themeTextStyle(this, TextStyle::bodyLarge, std::nullopt, scheme.primary));
        // The row and its value are named apart, for example deliveryWeeklyIncome and
        // deliveryWeeklyIncomeValue.
        value->setObjectName(names[i] + u"Value"_qs);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        line->addWidget(value, 1);
        rows->addWidget(row);
    }
    column->addLayout(rows);
    return earningsCard(inner, u"deliveryIncomeStatsCard"_qs);
}

} // namespace porlu::features::rider

#include "moc_delivery_page_earnings_tab.cpp"
