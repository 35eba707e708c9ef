/*
 * Shows a seller's wallet as one of three bodies in a stacked widget: a skeleton, an error panel,
 * or the amounts with their actions and latest transactions. The user provider drives the choice:
 * its change signal reaches render(), which picks the body through showBody() and writes the
 * figures into the labels. Wallet events take another path: they start a single-shot timer, and
 * its timeout has both the user record and the recent list read again. The recent transactions
 * have a widget of their own on the shared m_recent, so render() does not touch them.
 */
#include "features/wallet/presentation/pages/seller_wallet_page.h"

#include "features/wallet/presentation/pages/wallet_page.h"
#include "features/wallet/presentation/providers/wallet_transactions_provider.h"
#include "features/wallet/presentation/utils/wallet_figures.h"
#include "features/wallet/presentation/widgets/wallet_action_button.h"
#include "features/wallet/presentation/widgets/wallet_state_body.h"

#include "core/auth/current_user_provider.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

// Widest the column may get. In a viewport with 1200 pixels between its margins the column takes
// 980, and the two stretches beside it share the other 220.
constexpr int kSellerWalletMaxWidth = 980;

// Wraps a column in a vertically scrolling area and keeps it centred. The layout and the scroll
// area take over the widgets, so the caller only has to place the result; context is used for the
// padding alone.
QScrollArea *sellerWalletScroll(QWidget *column, const QWidget *context, const QString &objectName)
{
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    centred->setContentsMargins(frontstageListPadding(context));
    column->setMaximumWidth(kSellerWalletMaxWidth);
    centred->addStretch(0);
    // The column has the only stretch factor, so it grows first, and the empty stretches get space
    // only once it has reached its maximum width. The alignment is vertical only: a horizontal one
    // would stop the column from filling the width.
    centred->addWidget(column, 1, Qt::AlignTop);
    centred->addStretch(0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    // Lets the viewport follow the width of the scroll area. Without it the contents would keep
    // their own width, and with the horizontal bar switched off a part that does not fit would
    // have no scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(viewport);
    return scroll;
}

// Gives the loaded page and the skeleton the same kind of card. Both pass the same padding for the
// balance card, so its contents start at the same place when one body replaces the other.
FrontstageCard *sellerWalletCard(QWidget *inner, QMargins padding, const QString &objectName)
{
    auto *card = new FrontstageCard(inner);
    card->setObjectName(objectName);
    card->setMargin(QMargins());
    card->setPadding(padding);
    return card;
}

} // namespace

// The router, both providers and the value behind m_recent are kept as references, and the
// optional services as plain pointers. All of them have to outlive the page.
SellerWalletPage::SellerWalletPage(AppRouter &router, SellerWalletPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_recent(services.transactions.member(recentWalletTransactionsQuery()))
{
    setObjectName(u"sellerWalletPage"_qs);
    // The palette colour set below is painted only when the widget fills its own background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    AppBarOptions bar;
    bar.titles = l10n::catalogue().walletSellerWallet();
    // Asked once, while the bar is built; a later change in the router's history does not alter
    // this bar.
    bar.canPop = m_router.canPop();
    QPointer<AppRouter> root(&m_router);
    bar.onBack = [root] {
        if (root)
            root->pop();
    };
    outer->addWidget(AppBarBase::build(this, std::move(bar)));
    m_stack = new QStackedWidget;
    m_stack->setObjectName(u"sellerWalletBody"_qs);
    outer->addWidget(m_stack, 1);

    // The order matters from here on: connect, render once, then watch. A change raised while
    // watching starts then finds both the connection and the stack in place.
    connect(&m_services.user, &CurrentUserProvider::changed, this, &SellerWalletPage::render);
    m_eventReload.setSingleShot(true);
    m_eventReload.setInterval(WalletPage::kEventReloadWindowMs);
    connect(&m_eventReload, &QTimer::timeout, this, &SellerWalletPage::reloadAfterEvents);
    subscribeToWalletEvents();
    render();
    m_services.user.watch();
    m_recent.watch();
}

// The event handlers use m_eventReload, which is declared after m_subscriptions and is therefore
// destroyed before it. Emptying the list here lets the subscriptions go while the timer still
// exists.
SellerWalletPage::~SellerWalletPage()
{
    m_subscriptions.clear();
}

// Listens to each wallet event type with the same handler. The old subscriptions are dropped
// first, so a second call would replace them instead of doubling them. Without an event service
// the page still works, but reloads only through Retry or the providers' own changes.
void SellerWalletPage::subscribeToWalletEvents()
{
    m_subscriptions.clear();
    if (!m_services.events)
        return;
    for (const QString &type : WalletPage::walletEventTypes()) {
        m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
            [this, type](const api::Json &event) {
                LoggerConfig::getLogger(u"SellerWalletPage"_qs)
                    .fine(u"Received wallet event "_qs + type + u": "_qs + QString::fromStdString(event.dump()));
                // A running timer is left alone, so the first event fixes when the reload happens
                // and later ones join it: three events within one window give one reload at its
                // end. Restarting the timer on each event would let a steady stream put the reload
                // off again and again.
                if (!m_eventReload.isActive())
                    m_eventReload.start();
            },
            {}, this));
    }
}

// The answer to the Retry button; wallet events go through reloadAfterEvents() instead. The
// profile cache is cleared before the provider is invalidated, since otherwise the new read could
// be answered from the cached record.
void SellerWalletPage::refreshData()
{
    if (m_services.profile)
        m_services.profile->clearProfileCache();
    m_services.user.invalidate();
    m_recent.invalidate();
}

// Runs when the event window closes. It keeps the order of refreshData(), cache first, but uses
// the coalesced form of invalidation for both reads.
void SellerWalletPage::reloadAfterEvents()
{
    if (m_services.profile)
        m_services.profile->clearProfileCache();
    m_services.user.invalidateCoalesced();
    // The recent records move with the balance, as on the buyer's wallet.
    m_recent.invalidateCoalesced();
}

// Turns the provider's state into a body: unsettled, failed or without a value, or loaded. It runs
// once from the constructor and again on each change signal, so it has to be harmless when nothing
// differs.
void SellerWalletPage::render()
{
    const CurrentUserProvider &user = m_services.user;
    if (!user.hasSettled()) {
        // The skeleton belongs to the first load only. If content or the error panel is already
        // up, an unsettled provider leaves it standing, so a reload does not make the page flash.
        if (m_body == Body::none || m_body == Body::skeleton)
            showBody(Body::skeleton);
        return;
    }
    // A settled provider without a user counts as an error too. This check also protects the
    // dereference of the value below.
    if (user.hasFailed() || !user.value()) {
        showBody(Body::error);
        return;
    }
    // Has to come before the labels are written: they are null until buildContent() has run, and
    // the first call with Body::content is what runs it.
    showBody(Body::content);
    const SellerWalletFigures figures = sellerWalletFigures(*user.value());
    m_total->setText(figures.total);
    m_available->setText(figures.available);
    m_staked->setText(figures.staked);
}

// Switches the visible body and builds it on its first use. The views are kept in members, so
// going from content to error and back shows the same content widgets again.
void SellerWalletPage::showBody(Body body)
{
    if (m_body == body)
        return;
    m_body = body;
    QWidget *view = nullptr;
    switch (body) {
    case Body::skeleton: view = m_skeleton ? m_skeleton : (m_skeleton = buildSkeleton()); break;
    case Body::error: view = m_error ? m_error : (m_error = buildErrorState()); break;
    case Body::content: view = m_content ? m_content : (m_content = buildContent()); break;
    case Body::none: return;
    }
    // Added only the first time; a view that is already in the stack is just made current.
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
}

// Puts a caption above a value label made by the caller. The caller keeps the pointer because
// render() writes the amount into it later.
QWidget *SellerWalletPage::buildBalanceItem(const QString &caption, QLabel *value)
{
    auto *item = new QWidget;
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *label = makePlainLabel(
        caption, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).onSurfaceVariant));
    label->setWordWrap(true);
    column->addWidget(label);
    column->addWidget(value);
    return item;
}

QWidget *SellerWalletPage::buildActionButton(const QString &icon, const QString &label, QColor colour,
                                             const QString &objectName, std::function<void()> action)
{
    auto *button = new WalletActionButton(icon, label, colour);
    button->setObjectName(objectName);
    // With the page as context the connection ends with it, so the action cannot run for a
    // destroyed page.
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

// Builds the loaded body once. The three amount labels start empty, and render() fills them
// straight after showBody() returns.
QWidget *SellerWalletPage::buildContent()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *column = new QWidget;
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);

    auto *balance = new QWidget;
    auto *balanceColumn = new QVBoxLayout(balance);
    balanceColumn->setContentsMargins(0, 0, 0, 0);
    balanceColumn->setSpacing(0);
    QLabel *caption =
        makePlainLabel(l.sellerWalletTotalBalance(),
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    balanceColumn->addWidget(caption);
    m_total = makePlainLabel(QString(), themeTextStyle(this, TextStyle::headlineMedium, 700));
    m_total->setObjectName(u"sellerWalletTotalBalance"_qs);
    // The width of the text is ignored in the layout, so a very long total cannot force the column
    // wider than the space it has.
    m_total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    balanceColumn->addWidget(m_total);
    balanceColumn->addSpacing(24);
    auto *split = new QHBoxLayout;
    split->setSpacing(12);
    m_available = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleMedium, 500));
    m_available->setObjectName(u"sellerWalletAvailableBalance"_qs);
    m_staked = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleMedium, 500));
    m_staked->setObjectName(u"sellerWalletStakedAmount"_qs);
    // Equal stretch factors split the row between the two amounts, whatever the length of their
    // captions.
    split->addWidget(buildBalanceItem(l.withdrawCurrentBalance(), m_available), 1);
    split->addWidget(buildBalanceItem(l.walletStakingAmount(), m_staked), 1);
    balanceColumn->addLayout(split);
    balanceColumn->addSpacing(24);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    QPointer<AppRouter> router(&m_router);
    actions->addWidget(buildActionButton(u"add"_qs, l.recharge(), scheme.tertiary, u"sellerWalletRechargeButton"_qs,
                                         [router] {
                                             if (router)
                                                 openRoute(*router, DepositRoute(), u"SellerWalletPage.recharge"_qs);
                                         }),
                       1);
    actions->addWidget(buildActionButton(u"remove"_qs, l.withdraw2(), scheme.secondary,
                                         u"sellerWalletWithdrawButton"_qs,
                                         [router] {
                                             if (router)
                                                 openRoute(*router, WithdrawRoute(), u"SellerWalletPage.withdraw"_qs);
                                         }),
                       1);
    actions->addWidget(buildActionButton(u"lock"_qs, l.stake(), scheme.primary, u"sellerWalletStakeButton"_qs,
                                         [router] {
                                             if (router)
                                                 openRoute(*router, StakeFormRoute(), u"SellerWalletPage.stake"_qs);
                                         }),
                       1);
    balanceColumn->addLayout(actions);
    items->addWidget(sellerWalletCard(balance, QMargins(18, 18, 18, 20), u"sellerWalletBalanceCard"_qs));
    items->addSpacing(24);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    QLabel *title = makePlainLabel(l.transactionHistoryTitle(), themeTextStyle(this, TextStyle::titleMedium, 600));
    title->setObjectName(u"sellerWalletTransactionsTitle"_qs);
    heading->addWidget(title, 1);
    QPushButton *all = makeTextButton(l.viewAll(), this, u"chevron_right"_qs);
    all->setObjectName(u"sellerWalletViewAllButton"_qs);
    all->setAccessibleName(l.walletTransactionAllShortcutSemantics());
    // Mirrors the button so that the chevron comes after the text instead of before it.
    all->setLayoutDirection(Qt::RightToLeft);
    connect(all, &QPushButton::clicked, this,
            [this] { openRoute(m_router, TransactionHistoryRoute(), u"SellerWalletPage.viewAll"_qs); });
    heading->addWidget(all, 0, Qt::AlignVCenter);
    items->addLayout(heading);
    items->addSpacing(16);
    // The latest records, the failure or the empty note: never "no records" while the history holds some.
    items->addWidget(new WalletRecentTransactions(m_router, m_recent));
    items->addStretch(1);
    return sellerWalletScroll(column, this, u"sellerWalletScrollView"_qs);
}

// Built when the user record fails or is empty. After a press on Retry this panel stays up until
// the provider settles, because render() returns early while it is unsettled.
QWidget *SellerWalletPage::buildErrorState()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"sellerWalletRetryButton"_qs);
    retry->setIconSize(QSize(18, 18));
    connect(retry, &QPushButton::clicked, this, &SellerWalletPage::refreshData);
    auto *panel =
        new FrontstageStatePanel(u"account_balance_wallet_outlined"_qs, l.loadFailed(),
                                 l.sellerWalletUnavailableDescription(), kitScheme(this).error, nullptr, {retry});
    auto *body = new WalletStateBody(panel);
    body->setObjectName(u"sellerWalletErrorContainer"_qs);
    return body;
}

// Copies the outline of buildContent() so that little moves when the data arrives: a card with
// caption and total, two shapes for the split amounts, three for the action buttons, then the
// heading row and a card for the list.
QWidget *SellerWalletPage::buildSkeleton()
{
    auto *column = new QWidget;
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    auto *card = new QWidget;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(12);
    cardColumn->addWidget(new SkeletonLoading(72, 14, 7), 0, Qt::AlignLeft);
    cardColumn->addWidget(new SkeletonLoading(168, 38, 12), 0, Qt::AlignLeft);
    auto *two = new QHBoxLayout;
    two->setSpacing(12);
    for (int i = 0; i < 2; ++i)
        two->addWidget(new SkeletonLoading(kInfinite, 58, 12), 1);
    cardColumn->addLayout(two);
    auto *three = new QHBoxLayout;
    three->setSpacing(12);
    for (int i = 0; i < 3; ++i)
        three->addWidget(new SkeletonLoading(kInfinite, 54, 12), 1);
    cardColumn->addLayout(three);
    items->addWidget(sellerWalletCard(card, QMargins(18, 18, 18, 20), u"sellerWalletSkeletonCard"_qs));
    items->addSpacing(24);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new SkeletonLoading(92, 22, 8));
    heading->addStretch(1);
    heading->addWidget(new SkeletonLoading(72, 22, 8));
    items->addLayout(heading);
    items->addSpacing(16);
    // The list is drawn as one short centred bar in a card, not as rows, since the number of
    // records is not known yet.
    auto *emptyShape = new QWidget;
    auto *emptyRow = new QHBoxLayout(emptyShape);
    emptyRow->setContentsMargins(0, 16, 0, 16);
    emptyRow->addStretch(1);
    emptyRow->addWidget(new SkeletonLoading(96, 16, 6));
    emptyRow->addStretch(1);
    items->addWidget(sellerWalletCard(emptyShape, QMargins(12, 12, 12, 12), u"sellerWalletSkeletonEmptyCard"_qs));
    items->addStretch(1);
    QScrollArea *scroll = sellerWalletScroll(column, this, u"sellerWalletLoadingSkeleton"_qs);
    return scroll;
}

} // namespace porlu::features::wallet

#include "moc_seller_wallet_page.cpp"
