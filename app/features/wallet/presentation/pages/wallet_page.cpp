/*
 * Shows the wallet tab: a stack that switches between a loading skeleton, an error panel and the
 * content, with a separate widget inside the content for the latest transactions. Two watched
 * values feed it: the current user drives WalletPage::render(), and the recent transactions drive
 * WalletRecentTransactions::render(), so either part can update or fail without the other. Reloads
 * asked for by the user, or due after a deposit or withdraw page closes, go through
 * loadFreshData(), while live wallet events are gathered by a timer and end in
 * reloadAfterEvents(). Both only mark the values stale and raise the refreshing flag; the new data
 * reaches the screen through the changed signals. The views are built on first need and then kept.
 */
#include "features/wallet/presentation/pages/wallet_page.h"

#include "features/wallet/presentation/utils/transaction_look.h"
#include "features/wallet/presentation/utils/wallet_figures.h"
#include "features/wallet/presentation/widgets/frontstage_wallet_panel.h"
#include "features/wallet/presentation/widgets/total_assets_widget.h"
#include "features/wallet/presentation/widgets/wallet_action_button.h"
#include "features/wallet/presentation/widgets/wallet_state_body.h"

#include "core/async/attempt.h"
#include "core/auth/current_user_provider.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json.h"
#include "porlu/api/wallet_support.h"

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

constexpr int kWalletMaxWidth = 980;
// Placeholder cards the recent list shows while its first value is pending. The whole-page
// skeleton passes its own count, 3, to the same builder.
constexpr int kRecentSkeletonCards = 4;

// A pull-to-refresh runs the reload and ends at once, so its indicator goes while the values load.
QCoro::Task<> pullWalletRefresh(QPointer<WalletPage> page)
{
    // The page is held by a QPointer because the indicator can outlast it; a pull that arrives
    // after the page is gone does nothing.
    if (page)
        page->loadFreshData();
    // Nothing is awaited here, so this statement is what makes the function a coroutine; without
    // it the body would have to build and return a Task itself.
    co_return;
}

QLabel *walletCentredNote(const QString &text, const TextStyleSpec &style, const QString &objectName)
{
    QLabel *label = makePlainLabel(text, style);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(0, 24, 0, 24);
    return label;
}

// A placeholder card shaped like a transaction row.
FrontstageCard *walletTransactionSkeletonCard()
{
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SkeletonLoading(40, 40, 10));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(new SkeletonLoading(140, 14, 6), 0, Qt::AlignLeft);
    texts->addWidget(new SkeletonLoading(96, 12, 6), 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    row->addWidget(new SkeletonLoading(84, 16, 6), 0, Qt::AlignVCenter);
    auto *card = new FrontstageCard(inner);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 12));
    return card;
}

QWidget *walletTransactionSkeletonList(int itemCount)
{
    auto *list = new QWidget;
    // The name is also state: WalletRecentTransactions::render() compares the shown widget's name
    // with it to tell placeholders from real content. Change it here and there together.
    list->setObjectName(u"walletTransactionsLoading"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < itemCount; ++i)
        column->addWidget(walletTransactionSkeletonCard());
    return list;
}

// The column of a wallet view: centred, at most 980 wide, with the content's outer space.
QWidget *walletCentredColumn(QWidget *column, const QWidget *context)
{
    auto *viewport = new QWidget;
    auto *centred = new QHBoxLayout(viewport);
    // The buyer shell frames the tab with nothing: the column keeps the lists' 16 from the window's edges.
    centred->setContentsMargins(frontstageListPadding(context, 16, 16, 20));
    // The cap works with the two zero stretches around the column, which get only what the column
    // cannot take. With 1380 inside the margins the column has 980 and the stretches about 200
    // each; with 700 the column takes all of it and they shrink to nothing.
    column->setMaximumWidth(kWalletMaxWidth);
    centred->addStretch(0);
    centred->addWidget(column, 1, Qt::AlignTop);
    centred->addStretch(0);
    return viewport;
}

} // namespace

// Keeps references to the router and the value, so both must outlive this widget. The value is
// shared with the page, which starts its loading; this widget only listens and draws.
WalletRecentTransactions::WalletRecentTransactions(AppRouter &router, WalletTransactionsValue &value, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_value(value)
{
    setObjectName(u"walletRecentTransactions"_qs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(&m_value, &WalletTransactionsValue::changed, this, &WalletRecentTransactions::render);
    // The value may have settled before this widget was built, as the content view appears only
    // once a user record is there. No signal would then come, so the first drawing is done by
    // hand.
    render();
}

// Picks one widget for the value's present state and swaps it in for the old one, or returns early
// to leave the screen as it is. The order of the branches matters: unsettled, then recomputing,
// then failed, then empty, then rows.
void WalletRecentTransactions::render()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    QWidget *next = nullptr;
    if (!m_value.hasSettled()) {
        // A recomputation keeps what is shown; only the first one shows placeholders.
        if (m_shown && m_shown->objectName() == u"walletTransactionsLoading")
            return;
        // Reached when nothing is shown yet, or when something other than placeholders is on
        // screen while the value is unsettled.
        next = walletTransactionSkeletonList(kRecentSkeletonCards);
    } else if (m_value.isComputing() && m_shown && m_shown->objectName() != u"walletTransactionsLoading") {
        // Rows or a note stay up during a recomputation, which avoids a flicker on each reload.
        // Placeholders are excluded from this: once the value has settled there is a result to
        // draw, even if another computation is already running.
        return;
    } else if (m_value.failure() || !m_value.value()) {
        // A failure wins over a value that is still held, so rows from an earlier load give way to
        // this note when a reload fails.
        next = walletCentredNote(l.transactionLoadFailed(),
                                 themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.error),
                                 u"walletTransactionsFailed"_qs);
    } else if (m_value.value()->content.isEmpty()) {
        next = walletCentredNote(
            l.transactionNoRecords(),
            themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, withOpacity(scheme.onSurface, 0.6)),
            u"walletTransactionsEmpty"_qs);
    } else {
        next = new QWidget;
        next->setObjectName(u"walletTransactionList"_qs);
        auto *rows = new QVBoxLayout(next);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const api::Transaction &transaction : m_value.value()->content)
            rows->addWidget(buildRow(transaction));
    }
    // The old widget is hidden at once because deleteLater() waits for the event loop; until then
    // both would sit in the column, one above the other.
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = next;
    m_column->addWidget(next);
    // Shown now, not a turn later as the layout would: the section is in view.
    next->show();
}

// Builds one tappable card from the transaction's look. The tone colour is used twice, for the
// icon with its faint disc and for the amount, so the two agree.
QWidget *WalletRecentTransactions::buildRow(const api::Transaction &transaction)
{
    const AppColorScheme &scheme = kitScheme(this);
    const TransactionLook look = transactionLook(transaction);
    const QColor colour = transactionToneColour(look.tone, this);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *icon = new IconDisc(look.icon, 40, 22, withOpacity(colour, 0.1), colour);
    icon->setCornerRadius(10);
    icon->setObjectName(u"walletTransactionIcon"_qs);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = makePlainLabel(look.name, themeTextStyle(this, TextStyle::bodyLarge, 500, scheme.onSurface));
    title->setObjectName(u"walletTransactionTitle"_qs);
    texts->addWidget(title);
    QLabel *time = makePlainLabel(
        look.time, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, withOpacity(scheme.onSurface, 0.38)));
    time->setObjectName(u"walletTransactionTime"_qs);
    texts->addWidget(time);
    row->addLayout(texts, 1);
    QLabel *amount = makePlainLabel(look.amount, themeTextStyle(this, TextStyle::bodyLarge, 600, colour));
    amount->setObjectName(u"walletTransactionAmount"_qs);
    row->addWidget(amount, 0, Qt::AlignVCenter);

    auto *card = new FrontstageCard(inner);
    // The id is copied out as text because the tap handler runs long after this call, when the
    // list that owns the transaction may have been replaced. An id of 42 names the card
    // walletTransactionRow_42 and opens the detail route with "42".
    const QString id = QString::number(transaction.id);
    card->setObjectName(u"walletTransactionRow_"_qs + id);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setSemanticLabel(l10n::catalogue().transactionViewDetailSemantics(id));
    QPointer<AppRouter> router(&m_router);
    card->setOnTap([router, id] {
        if (router)
            openRoute(*router, TransactionDetailRoute(id), u"WalletPage.openTransaction"_qs);
    });
    return card;
}

// Names of the live events that make the page reload; subscribeToWalletEvents() opens one stream
// for each. The list is built on the first call and then shared, so the returned reference stays
// valid.
const QStringList &WalletPage::walletEventTypes()
{
    static const QStringList types = {
        u"BALANCE_INCREASED"_qs, u"BALANCE_DECREASED"_qs,     u"RECHARGE_SUCCESS"_qs,
        u"WITHDRAW_SUCCESS"_qs,  u"TRANSACTION_COMPLETED"_qs, u"WALLET_UPDATE"_qs,
    };
    return types;
}

// Uses the same tone-to-colour mapping as the rows of the recent list, for callers that have only
// a transaction and a widget to take the theme from.
QColor WalletPage::transactionColor(const api::Transaction &transaction, const QWidget *context)
{
    return transactionToneColour(transactionTone(transaction), context);
}

// Builds the empty stack, connects the signals and draws once before any loading is asked for. The
// services are used by reference or pointer throughout the page's life and have to outlive it.
WalletPage::WalletPage(AppRouter &router, WalletPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_recent(services.transactions.member(recentWalletTransactionsQuery()))
{
    setObjectName(u"walletPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surface);
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    m_stack->setObjectName(u"walletBody"_qs);
    outer->addWidget(m_stack);

    // Connected before the watch() calls below, so a change they cause is not missed.
    connect(&m_services.user, &CurrentUserProvider::changed, this, &WalletPage::render);
    // Single shot, because each window is opened by an event; a repeating timer would go on
    // reloading with no events at all.
    m_eventReload.setSingleShot(true);
    m_eventReload.setInterval(kEventReloadWindowMs);
    connect(&m_eventReload, &QTimer::timeout, this, &WalletPage::reloadAfterEvents);
    subscribeToWalletEvents();
    // Picks the first body from what the user provider already knows: content straight away if a
    // record is held, otherwise the skeleton or the error panel.
    render();
    // Only what nobody loaded yet: a value another screen already holds shows at once.
    m_services.user.watch();
    m_recent.watch();
}

// The subscriptions are let go first, while the timer their callbacks start still exists.
WalletPage::~WalletPage()
{
    m_subscriptions.clear();
}

// Opens one subscription per wallet event type. With no event service it leaves the page without
// live updates, and the data then changes only through loadFreshData() or when the watched values
// change by themselves.
void WalletPage::subscribeToWalletEvents()
{
    // Dropping the old set first keeps a repeated call from leaving two callbacks for the same
    // event.
    m_subscriptions.clear();
    if (!m_services.events)
        return;
    for (const QString &type : walletEventTypes()) {
        m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
            [this, type](const api::Json &event) {
                LoggerConfig::getLogger(u"WalletPage"_qs)
                    .fine(u"Received wallet event "_qs + type + u": "_qs + QString::fromStdString(event.dump()));
                // Later events do not restart a running timer, so a steady stream cannot put the
                // reload off for ever. With a window of length W, events at 0, 0.3W and 0.9W give
                // one reload at W; an event at 1.2W opens a new window that ends at 2.2W.
                if (!m_eventReload.isActive())
                    m_eventReload.start();
            },
            {}, this));
    }
}

// The reload behind the assets panel's refresh callback, the pull, the error panel's retry button
// and the return from a deposit or withdraw page. It returns without waiting for any result.
void WalletPage::loadFreshData()
{
    // The record comes from the server, not from a cache of before the change that asked for the reload.
    if (m_services.profile)
        m_services.profile->clearProfileCache();
    // Set before the values are invalidated, so a render() that runs from inside that call already
    // sees the flag. The assets panel is told directly, if it exists; it is created only with the
    // content view.
    m_isRefreshing = true;
    if (m_assets)
        m_assets->setRefreshing(true);
    m_services.user.invalidate();
    m_recent.invalidate();
}

// Takes the same steps in the same order as loadFreshData(), but with the coalesced form of
// invalidation. A change to what a reload must clear or mark belongs in both methods.
void WalletPage::reloadAfterEvents()
{
    if (m_services.profile)
        m_services.profile->clearProfileCache();
    m_isRefreshing = true;
    if (m_assets)
        m_assets->setRefreshing(true);
    m_services.user.invalidateCoalesced();
    m_recent.invalidateCoalesced();
}

// Brings the page in line with the user provider; runs once from the constructor and then on each
// change. The refreshing flag is settled first, before the early returns, so that it is also
// lowered when the outcome is an error.
void WalletPage::render()
{
    const CurrentUserProvider &user = m_services.user;
    // The refresh counts as over when the user record is done, whether it loaded or failed. The
    // recent transactions are not considered, so the spinner may stop while they are still
    // loading.
    if (m_isRefreshing && !user.isComputing()) {
        m_isRefreshing = false;
        if (m_assets)
            m_assets->setRefreshing(false);
    }
    if (!user.hasSettled()) {
        // A reload keeps what is shown; placeholders only before anything was known.
        if (m_body == Body::none || m_body == Body::skeleton)
            showBody(Body::skeleton);
        return;
    }
    // Unlike a reload in progress, a failed one replaces content already on screen.
    if (user.hasFailed() || !user.value()) {
        showBody(Body::error);
        return;
    }
    // Must come before the lines below: the first call builds the content view and with it
    // m_assets and m_reminderSlot, which are used without a null check.
    showBody(Body::content);
    m_assets->setUserInfo(*user.value());
    m_assets->setRefreshing(m_isRefreshing);
    // The reminder is rebuilt on each pass, since the safety summary may have appeared, changed or
    // gone. The old one is hidden now because its deletion waits for the event loop.
    if (m_reminder) {
        m_reminder->hide();
        m_reminder->deleteLater();
    }
    // A null result is stored too, so the next pass does not touch the widget that was just handed
    // over for deletion.
    m_reminder = buildSecurityReminder(user.value()->walletSafetySummary);
    if (m_reminder) {
        m_reminderSlot->addWidget(m_reminder);
        m_reminder->show();
    }
}

// Switches the stack to the given body, building its view the first time and reusing it later.
// Going from content to error and back therefore returns to the same content view, with its child
// widgets and pointers such as m_assets still valid.
void WalletPage::showBody(Body body)
{
    if (m_body == body)
        return;
    m_body = body;
    QWidget *view = nullptr;
    switch (body) {
    case Body::skeleton: view = m_skeleton ? m_skeleton : (m_skeleton = buildSkeleton()); break;
    case Body::error: view = m_error ? m_error : (m_error = buildError()); break;
    case Body::content: view = m_content ? m_content : (m_content = buildContent()); break;
    case Body::none: return;
    }
    // Only a view that was just built is missing from the stack; a reused one is already in it and
    // is simply made current.
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
}

// Lays out grey blocks in the order and spacing of the content view, so the page does not jump
// when the real widgets replace them. A change to the layout of the content should be followed
// here.
QWidget *WalletPage::buildSkeleton()
{
    auto *column = new QWidget;
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(16);
    // The balance panel's shape: badge, title and description, refresh button, amount, metrics.
    auto *panelInner = new QWidget;
    auto *panelColumn = new QVBoxLayout(panelInner);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new SkeletonLoading(44, 44, 12));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(new SkeletonLoading(120, 16, 6), 0, Qt::AlignLeft);
    titles->addWidget(new SkeletonLoading(180, 12, 6), 0, Qt::AlignLeft);
    top->addLayout(titles, 1);
    top->addWidget(new SkeletonLoading(32, 32, 16), 0, Qt::AlignTop);
    panelColumn->addLayout(top);
    panelColumn->addWidget(new SkeletonLoading(200, 40, 10), 0, Qt::AlignLeft);
    panelColumn->addWidget(new SkeletonLoading(kInfinite, 84, 8));
    items->addWidget(new FrontstageWalletPanel(panelInner, QMargins(16, 16, 16, 16)));
    // Three equal blocks stand for the deposit, withdraw and history buttons of buildActions();
    // the heading line below stands for the title and the view-all button.
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    for (int i = 0; i < 3; ++i)
        actions->addWidget(new SkeletonLoading(kInfinite, 80, 8), 1);
    items->addLayout(actions);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new SkeletonLoading(160, 18, 6));
    heading->addStretch(1);
    heading->addWidget(new SkeletonLoading(72, 18, 6));
    items->addLayout(heading);
    items->addWidget(walletTransactionSkeletonList(3));
    items->addStretch(1);
    QWidget *view = walletCentredColumn(column, this);
    view->setObjectName(u"walletLoadingSkeleton"_qs);
    clipToGivenHeight(view);
    return view;
}

// Shown when the user record failed or is absent. Its retry button starts a normal reload, and the
// panel stays up while that runs, because render() leaves it in place until there is a settled
// result.
QWidget *WalletPage::buildError()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"walletRetryButton"_qs);
    connect(retry, &QPushButton::clicked, this, &WalletPage::loadFreshData);
    auto *panel = new FrontstageStatePanel(u"account_balance_wallet_outlined"_qs, l.walletLoadFailed(),
                                           l.walletDataUnavailable(), kitScheme(this).error, nullptr, {retry});
    auto *body = new WalletStateBody(panel);
    body->setObjectName(u"walletErrorContainer"_qs);
    return body;
}

// Assembles the scrolling page and fills the members that render() writes to. It is called once,
// from showBody(), and returns the refresh indicator wrapped round the scroll area, so that is the
// widget the stack holds.
QWidget *WalletPage::buildContent()
{
    auto *column = new QWidget;
    column->setObjectName(u"walletColumn"_qs);
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(16);
    QPointer<WalletPage> self(this);
    // Starts with an empty user record, which render() replaces with the real one right after the
    // view is built.
    m_assets = new TotalAssetsWidget(api::UserInfo{}, m_isRefreshing, [self] {
        if (self)
            self->loadFreshData();
    });
    items->addWidget(m_assets);
    // An empty layout that holds the reminder's place between the assets and the buttons. render()
    // can add or remove the reminder here without working out its position in the column.
    m_reminderSlot = new QVBoxLayout;
    m_reminderSlot->setContentsMargins(0, 0, 0, 0);
    items->addLayout(m_reminderSlot);
    items->addWidget(buildActions());
    items->addWidget(buildRecentTransactionsHeader());
    items->addWidget(new WalletRecentTransactions(m_router, m_recent));
    items->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"walletScrollView"_qs);
    // Lets the content follow the viewport's width, which is why no horizontal scroll bar is
    // needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(walletCentredColumn(column, this));
    auto *refresh = new RefreshIndicator(m_scroll, [self] { return pullWalletRefresh(self); });
    refresh->setObjectName(u"walletRefreshIndicator"_qs);
    return refresh;
}

// Returns null when the summary calls for no reminder, and render() then leaves the slot empty.
// Otherwise the caller places and later removes the panel.
QWidget *WalletPage::buildSecurityReminder(const std::optional<api::WalletSafetySummaryResponse> &summary)
{
    if (!api::wallet::showsSafetyReminder(summary))
        return nullptr;
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconLabel(u"verified_user_outlined"_qs, 22, scheme.primary), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = makePlainLabel(l.walletSafetyCompactTitle(), themeTextStyle(this, TextStyle::titleSmall, 700));
    title->setObjectName(u"walletSafetyCompactTitle"_qs);
    texts->addWidget(title);
    QLabel *description =
        makePlainLabel(l.walletSafetyCompactDescription(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    description->setWordWrap(true);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    QPushButton *button = makeTextButton(l.securitySettings(), this, u"shield"_qs);
    button->setObjectName(u"walletSafetySettingsButton"_qs);
    // Worked out now and copied into the click handler, as the summary is only a reference into
    // the user record. The copy does not go stale, because render() builds a new reminder whenever
    // the record changes.
    const std::optional<QString> hint = firstSafetyRouteHint(summary);
    QPointer<WalletPage> self(this);
    connect(button, &QPushButton::clicked, this, [self, hint] {
        if (self)
            self->openWalletSafetyAction(hint);
    });
    row->addWidget(button, 0, Qt::AlignVCenter);
    auto *panel = new FrontstageWalletPanel(inner, QMargins(14, 12, 14, 12));
    panel->setObjectName(u"walletSafetyReminder"_qs);
    return panel;
}

// Only a hint recognised as a withdraw hint leads to the withdraw page; everything else ends at
// the security settings. Neither path goes through openAndReload(), so closing the page does not
// itself start a reload.
void WalletPage::openWalletSafetyAction(std::optional<QString> routeHint)
{
    if (safetyHintOpensWithdraw(routeHint))
        openRoute(m_router, WithdrawRoute(), u"WalletPage.safetyAction"_qs);
    else
        openRoute(m_router, SecuritySettingsRoute(), u"WalletPage.safetyAction"_qs);
}

// Deposit and withdraw can change the balance, so they run as coroutines that reload once the
// opened page closes. The history button only opens its page.
QWidget *WalletPage::buildActions()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QWidget;
    row->setObjectName(u"walletActionButtons"_qs);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *deposit = new WalletActionButton(u"call_received"_qs, l.walletReceiveAction(), scheme.tertiary);
    deposit->setObjectName(u"walletDepositButton"_qs);
    auto *withdraw = new WalletActionButton(u"arrow_upward"_qs, l.walletWithdrawAction(), scheme.secondary);
    withdraw->setObjectName(u"walletWithdrawButton"_qs);
    auto *history = new WalletActionButton(u"receipt_long"_qs, l.walletTransactionHistory(), scheme.primary);
    history->setObjectName(u"walletHistoryButton"_qs);
    // Launched through m_actions, the same scope whose guard openAndReload() uses, so the wait for
    // the other page is tied to this one's life.
    connect(deposit, &QAbstractButton::clicked, this,
            [this] { m_actions.launch(openAndReload(false), u"WalletPage.deposit"_qs); });
    connect(withdraw, &QAbstractButton::clicked, this,
            [this] { m_actions.launch(openAndReload(true), u"WalletPage.withdraw"_qs); });
    connect(history, &QAbstractButton::clicked, this,
            [this] { openRoute(m_router, TransactionHistoryRoute(), u"WalletPage.history"_qs); });
    line->addWidget(deposit, 1);
    line->addWidget(withdraw, 1);
    line->addWidget(history, 1);
    return row;
}

// Opens the withdraw page for true and the deposit page for false, waits for it to close, then
// reloads.
QCoro::Task<> WalletPage::openAndReload(bool withdraw)
{
    // Both arms are converted to PageRouteInfo to give the conditional a single type.
    const PageRouteInfo route = withdraw ? PageRouteInfo(WithdrawRoute()) : PageRouteInfo(DepositRoute());
    // attempt() turns a failed push into a result that can be tested, so the code below runs in
    // both cases: a failure is logged, and the reload follows either way.
    const auto closed = co_await m_actions.guard(attempt(m_router.push(route)));
    if (!closed)
        LoggerConfig::getLogger(u"WalletPage"_qs)
            .warning(u"Opening the wallet page failed"_qs, closed.describeForLog());
    // This page is still here (the guard drops the rest otherwise).
    loadFreshData();
}

QWidget *WalletPage::buildRecentTransactionsHeader()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QWidget;
    row->setObjectName(u"walletRecentTransactionsHeader"_qs);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconLabel(u"receipt"_qs, 20, scheme.primary), 0, Qt::AlignVCenter);
    QLabel *title = makePlainLabel(l.walletRecentTransactions(), themeTextStyle(this, TextStyle::titleMedium, 700));
    title->setObjectName(u"walletRecentTransactionsTitle"_qs);
    line->addWidget(title, 1);
    QPushButton *all = makeTextButton(l.viewAll(), this, u"chevron_right"_qs);
    all->setObjectName(u"walletViewAllButton"_qs);
    all->setAccessibleName(l.viewAll());
    // Reversing the direction of this one button puts the chevron after the text instead of before
    // it.
    all->setLayoutDirection(Qt::RightToLeft);
    connect(all, &QPushButton::clicked, this,
            [this] { openRoute(m_router, TransactionHistoryRoute(), u"WalletPage.viewAll"_qs); });
    line->addWidget(all, 0, Qt::AlignVCenter);
    return row;
}

} // namespace porlu::features::wallet

#include "moc_wallet_page.cpp"
