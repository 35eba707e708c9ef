/*
 * Loads the first page of the rider's delivery history and shows it as a scrolling list of cards
 * under an app bar. loadOrders() records the outcome in m_isLoading, m_error and m_orders and
 * calls render() after each change; render() builds a fresh body from those three and swaps it for
 * the old one. The constructor and reload() both start the load through m_load, which is also told
 * which state is on screen. The bar stays in place throughout; only the body below it is replaced.
 */
#include "features/rider/presentation/history_orders_page.h"

#include "features/rider/domain/delivery_order_helpers.h"
#include "features/rider/domain/delivery_status_copy.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"
#include "porlu/api/api/delivery_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::rider {

using namespace core;

namespace {

constexpr int kHistorySkeletonCards = 5;

// A list of widgets under the list padding, centred and at most 920 wide, scrolling.
QScrollArea *historyScroll(const QList<QWidget *> &items, const QWidget *context, const QString &objectName)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The layout makes each item a child of the list, so the items live and die with the scroll
    // area returned here.
    for (QWidget *item : items)
        column->addWidget(item);
    column->addStretch(1);
    // With 1200 free between the margins the list takes 920 and leaves 140 on either side; with
    // 600 it fills the width.
    list->setMaximumWidth(HistoryOrdersPage::kMaxContentWidth);
    auto *viewport = new QWidget;
    auto *row = new QHBoxLayout(viewport);
    row->setContentsMargins(frontstageListPadding(context, 16, 16, 16));
    // Equal stretches either side centre it once it reaches its maximum width.
    row->addStretch(0);
    // AlignTop keeps the list at its own height, so two or three cards stay at the top of a tall
    // page instead of being centred in it.
    row->addWidget(list, 1, Qt::AlignTop);
    row->addStretch(0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(viewport);
    return scroll;
}

// Follows the row that buildCard() lays out: a 24-wide icon, three lines of text and the time at
// the right, with the same spacing and padding. Change the two together, or the list will jump
// when the cards replace the placeholders.
QWidget *historySkeletonCard()
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SkeletonLoading(24, 24, 6), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(8);
    lines->addWidget(new SkeletonLoading(kInfinite, 16, 6));
    lines->addWidget(new SkeletonLoading(kInfinite, 14, 6, QMargins(0, 0, 80, 0)));
    lines->addWidget(new SkeletonLoading(kInfinite, 14, 6, QMargins(0, 0, 40, 0)));
    row->addLayout(lines, 1);
    row->addWidget(new SkeletonLoading(96, 14, 6), 0, Qt::AlignTop);
    auto *card = new FrontstageCard(inner);
    card->setObjectName(u"historyOrderSkeletonCard"_qs);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 14, 16, 14));
    return card;
}

// Centres a panel in the space below the bar. A maxWidth of 0 means no limit of its own.
QWidget *centredHistoryPanel(QWidget *panel, int maxWidth)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    // Zero must not reach setMaximumWidth(), which would squeeze the panel to no width at all.
    if (maxWidth > 0)
        panel->setMaximumWidth(maxWidth);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

HistoryOrdersPage::HistoryOrdersPage(AppRouter &router, api::DeliveryApi &delivery, QWidget *parent)
    : QWidget(parent)
    , m_delivery(delivery)
    , m_log(LoggerConfig::getLogger(u"HistoryOrdersPage"_qs))
{
    setObjectName(u"historyOrdersPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The back handler lives as long as the bar and could be called after the router is gone; the
    // guarded pointer then reads null and the tap does nothing.
    QPointer<AppRouter> routerRef(&router);
    column->addWidget(AppBarBase::build(this, AppBarOptions{
                                                  .titles = l10n::catalogue().historyOrders(),
                                                  .canPop = true,
                                                  .onBack =
                                                      [routerRef] {
                                                          if (routerRef)
                                                              routerRef->pop();
                                                      },
                                              }));
    // Comes after the bar is added, since render() appends the body as the last item of the
    // column. m_isLoading starts out true, so this shows the placeholders.
    render();
    m_load.launch(loadOrders(), u"HistoryOrdersPage.loadOrders"_qs);
}

// Asks for the first page again. loadOrders() puts the placeholders back before it sends the
// request, so a list or an error panel gives way to them first.
void HistoryOrdersPage::reload()
{
    m_load.launch(loadOrders(), u"HistoryOrdersPage.reload"_qs);
}

QCoro::Task<> HistoryOrdersPage::loadOrders()
{
    // The flags are set before render(), which chooses the body from them. m_orders is left as it
    // is, so orders() still returns the previous list while a reload runs and after one has
    // failed.
    m_load.begin(LoadState::loading);
    m_isLoading = true;
    m_error.reset();
    render();
    api::DeliveryHistoryParam param;
    param.page = 1;
    param.size = kPageSize;
    auto page = co_await m_load.guard(attempt(m_delivery.getDeliveryHistory(param)));
    // Cleared before either branch below renders; while it is true render() shows the placeholders
    // whatever else is set.
    m_isLoading = false;
    if (!page) {
        // render() only tests whether this is set and shows its own localised wording; the text
        // itself is available through errorText(). The log gets the fuller description.
        m_error = ErrorDisplayHelper::getErrorMessage(page.failure(), u"Failed to load order history"_qs);
        m_log.severe(u"Error loading orders: "_qs + page.describeForLog());
        render();
        co_return;
    }
    // A server that sends more than a page shows only the page asked for.
    m_orders = *page ? (*page)->content.mid(0, kPageSize) : QList<api::DeliveryDetail>();
    // An answer without a page has left an empty list, so it shows the same panel as a rider with
    // no deliveries.
    render();
}

// Shows exactly one body, tested in this order: loading, error, empty, list. The order matters
// because m_orders can still hold earlier entries: after a failed reload of a page that had 12
// orders, m_error is checked first and the error panel appears instead of the old cards. Call it
// after each change to those fields, as nothing else updates the screen.
void HistoryOrdersPage::render()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QWidget *body = nullptr;
    LoadState shown = LoadState::content;
    if (m_isLoading) {
        shown = LoadState::loading;
        QList<QWidget *> cards;
        for (int i = 0; i < kHistorySkeletonCards; ++i)
            cards << historySkeletonCard();
        body = historyScroll(cards, this, u"historyOrdersSkeleton"_qs);
    } else if (m_error) {
        shown = LoadState::error;
        QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"historyOrdersRetryButton"_qs);
        // The button belongs to the body that the reload it starts will replace; see how the old
        // body is removed below.
        connect(retry, &QPushButton::clicked, this, &HistoryOrdersPage::reload);
        auto *panel =
            new FrontstageStatePanel(u"error_outline"_qs, l.deliveryHistoryLoadFailed(),
                                     l.deliveryHistoryLoadFailedDescription(), kitScheme(this).error, nullptr, {retry});
        panel->setObjectName(u"historyOrdersErrorPanel"_qs);
        body = centredHistoryPanel(panel, kMaxContentWidth);
    } else if (m_orders.isEmpty()) {
        shown = LoadState::empty;
        auto *panel = new FrontstageStatePanel(u"receipt_long"_qs, l.deliveryHistoryEmptyTitle(),
                                               l.deliveryHistoryEmptyDescription());
        panel->setObjectName(u"historyOrdersEmptyPanel"_qs);
        body = centredHistoryPanel(panel, 0);
    } else {
        body = buildList();
    }
    m_load.show(shown);
    // The cast relies on the constructor having installed a QVBoxLayout on this page; another kind
    // of layout there would have to be matched here.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_body) {
        column->removeWidget(m_body);
        m_body->hide();
        // Deleted later, not now: a click on the retry button can lead here while that button, a
        // child of the old body, is still emitting its signal. Until then it is hidden and out of
        // the layout, so it neither shows nor takes space.
        m_body->deleteLater();
    }
    m_body = body;
    // The stretch gives the body all the height that the bar leaves.
    column->addWidget(m_body, 1);
}

QWidget *HistoryOrdersPage::buildList()
{
    QList<QWidget *> cards;
    // as_const keeps the loop from detaching the shared list, which would copy it when someone
    // else holds it too.
    for (const api::DeliveryDetail &order : std::as_const(m_orders))
        cards << buildCard(order);
    return historyScroll(cards, this, u"historyOrdersList"_qs);
}

// Builds one read-only card. The order is only read during the call and its texts go into labels,
// so the card does not depend on m_orders staying unchanged afterwards.
QWidget *HistoryOrdersPage::buildCard(const api::DeliveryDetail &order)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconLabel(u"receipt_long"_qs, 24, scheme.primary), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const auto oneLine = [](QLabel *label) {
        // One line, cut with an ellipsis by the label's width.
        label->setWordWrap(false);
        // A label without wrapping asks for the full width of its text. With these two settings it
        // takes what the row gives it; otherwise one long address would push the list wider than
        // the view, where there is no horizontal scroll bar to reach the rest.
        label->setMinimumWidth(1);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    QLabel *number = oneLine(
        makePlainLabel(l.orderNumberWithValue(order.orderId), themeTextStyle(this, TextStyle::titleSmall, 700)));
    number->setObjectName(u"historyOrderNumber"_qs);
    texts->addWidget(number);
    QLabel *status =
        makePlainLabel(l.deliveryHistoryOrderStatus(getDeliveryStatusText(l, order.status)), UIText::bodyMedium(this));
    status->setObjectName(u"historyOrderStatus"_qs);
    texts->addWidget(status);
    QLabel *pickup = oneLine(makePlainLabel(
        l.deliveryHistoryPickupAddress(displayHistoryAddress(l, order.pickupAddress)), UIText::bodySmall(this)));
    pickup->setObjectName(u"historyOrderPickup"_qs);
    texts->addWidget(pickup);
    // The texts get the width left by the icon and the time. The shortened labels ask for none
    // themselves, so they depend on this stretch.
    row->addLayout(texts, 1);
    // The same layout as the rider's other pages (2026-03-01 09:00).
    QLabel *created = makePlainLabel(formatDeliveryDateTime(order.createdAt),
                                     themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    created->setObjectName(u"historyOrderCreatedAt"_qs);
    row->addWidget(created, 0, Qt::AlignTop);
    auto *card = new FrontstageCard(inner);
    // Each card can be found by its order: id "A17" gives "historyOrderCard_A17". The labels
    // inside share the same names across all cards, so look them up from the card.
    card->setObjectName(u"historyOrderCard_"_qs + order.orderId);
    card->setMargin(QMargins());
    card->setPadding(QMargins(16, 14, 16, 14));
    card->setSemanticLabel(l.deliveryHistoryOrderSemantic(order.orderId));
    return card;
}

} // namespace porlu::features::rider

#include "moc_history_orders_page.cpp"
