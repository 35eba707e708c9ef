/*
 * Loads the seller's notifications for the selected tab and swaps the page's body between
 * skeleton, error, empty and tab view. A tab change, a retry, a live event and a successful
 * mark-as-read all end in startLoad(), and render() then rebuilds the body from m_loading, m_error
 * and m_messages. The tab's filters sit in members that loadMessages() reads, so they have to be
 * set before a load starts. Loads run in m_load, where a new one replaces the old, while marking
 * as read runs in m_actions and isn't dropped by a reload.
 */
#include "features/seller/presentation/messages/seller_message_page.h"

#include "features/seller/presentation/messages/seller_message_card.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/services/notification_service.h"
#include "core/services/sse/sse_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/utils/error_display_helper.h"
#include "localizations_scope.h"

#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;
using api::NotificationResponseDTO;

const QStringList &SellerMessagePage::eventTypes()
{
    static const QStringList types = {
        u"NEW_MESSAGE"_qs, u"MESSAGE_READ"_qs, u"MESSAGE_SENT"_qs, u"SYSTEM_NOTIFICATION"_qs, u"NOTIFICATION"_qs,
    };
    return types;
}

// Together with readFilterOf() this turns a tab into a query: tab 0 gives no filter at all, tab 1
// only read state false, tab 2 only type SYSTEM.
std::optional<QString> SellerMessagePage::typeFilterOf(int tab)
{
    return tab == 2 ? std::optional<QString>(u"SYSTEM"_qs) : std::nullopt;
}

std::optional<bool> SellerMessagePage::readFilterOf(int tab)
{
    // False and nullopt differ here: false asks for unread messages, nullopt doesn't filter by
    // read state.
    return tab == 1 ? std::optional<bool>(false) : std::nullopt;
}

// Filters again on the client, because all the tab pages are built from the one list that was
// loaded for the current tab. After a load on tab 0 with two unread messages among five, page 1
// gets those two.
QList<NotificationResponseDTO> SellerMessagePage::messagesOfTab(const QList<NotificationResponseDTO> &messages, int tab)
{
    QList<NotificationResponseDTO> kept;
    for (const NotificationResponseDTO &message : messages) {
        if (tab == 1 && message.isRead.value_or(false))
            continue;
        // A message without a type isn't equal to SYSTEM, so it is left out as well.
        if (tab == 2 && message.type != api::NotificationResponseDTOTypeEnum::SYSTEM)
            continue;
        kept.append(message);
    }
    return kept;
}

SellerMessagePage::SellerMessagePage(SellerMessagePageServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(u"sellerMessagePage"_qs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"sellerMessageTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    // Adding the first tab makes it current and emits currentChanged. The signal is connected
    // further down, so this doesn't set off a load of its own. The titles come from retitleTabs().
    for (int i = 0; i < kTabCount; ++i)
        m_tabBar->addTab(QString());
    retitleTabs();
    AppBarOptions bar;
    bar.titles = l10n::catalogue().sellerMessages();
    bar.bottom = m_tabBar;
    m_column->addWidget(AppBarBase::build(this, std::move(bar)));
    connect(m_tabBar, &QTabBar::currentChanged, this, &SellerMessagePage::tabChanged);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this,
            &SellerMessagePage::retitleTabs);

    // Both filters are still empty here, which matches tab 0, the tab selected at the start.
    startLoad();
    if (m_services.events) {
        m_subscriptions.clear();
        for (const QString &type : eventTypes()) {
            m_subscriptions.push_back(m_services.events->getEventStream(type).listen(
                [this, type](const api::Json &) { eventArrived(type); }, {}, this));
        }
    }
}

SellerMessagePage::~SellerMessagePage()
{
    // Members are destroyed in reverse order of declaration, so without this line m_load and
    // m_actions would go before the subscriptions, whose callbacks start loads.
    m_subscriptions.clear();
}

int SellerMessagePage::currentTab() const
{
    return m_tabBar->currentIndex();
}

void SellerMessagePage::selectTab(int index)
{
    m_tabBar->setCurrentIndex(index);
}

QWidget *SellerMessagePage::tabPage(int index) const
{
    return m_tabView && index >= 0 && index < m_tabView->count() ? m_tabView->widget(index) : nullptr;
}

void SellerMessagePage::startLoad()
{
    m_load.launch(loadMessages(), u"SellerMessagePage.loadMessages"_qs);
}

QCoro::Task<> SellerMessagePage::loadMessages()
{
    // A newer load drops this one at its await, so only the newest answer is shown.
    m_load.begin();
    m_loading = true;
    // Only the error is reset. m_messages keeps the previous answer during the load, and after a
    // failure too, but render() tests m_loading and m_error first and so doesn't show it.
    m_error.reset();
    render();
    NotificationService *service = &m_services.notifications;
    auto loaded = co_await m_load.guard(attempt(service->getMessages(m_typeFilter, m_readFilter)));
    // Cleared only after the await: a load that was dropped never gets here, and the flag stays
    // with the newer one.
    m_loading = false;
    if (!loaded) {
        m_error = l10n::catalogue().loadMessagesFailed() + u": "_qs
                  + loaded.describe(l10n::catalogue().pleaseTryAgainLater());
        render();
        co_return;
    }
    m_messages = std::move(*loaded);
    render();
}

void SellerMessagePage::tabChanged(int index)
{
    // QTabBar reports -1 when it has no current tab, and there is nothing to load for that.
    if (index < 0)
        return;
    if (m_tabView)
        m_tabView->setCurrentIndex(index);
    m_typeFilter = typeFilterOf(index);
    m_readFilter = readFilterOf(index);
    startLoad();
}

void SellerMessagePage::retitleTabs()
{
    const auto &l = l10n::catalogue();
    // The order is that of the tab numbers used by the filters and messagesOfTab(), and there must
    // be kTabCount labels.
    const QStringList labels = {l.ratingAll(), l.unread(), l.systemNotification()};
    for (int i = 0; i < labels.size(); ++i)
        m_tabBar->setTabText(i, labels[i]);
}

void SellerMessagePage::render()
{
    const auto &l = l10n::catalogue();
    // The old body is hidden at once, so the layout gives it no more room, but deleted later: the
    // retry button in it may be the very sender whose click led here.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // The old stack lives on until its deferred deletion, so the QPointer wouldn't be null yet and
    // tabPage() would still hand out its pages.
    m_tabView = nullptr;
    QWidget *body = nullptr;
    LoadState shown = LoadState::content;
    if (m_loading) {
        shown = LoadState::loading;
        auto *frame = new QWidget;
        frame->setObjectName(u"sellerMessageSkeletonFrame"_qs);
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(frontstageListPadding(this));
        column->addWidget(sellerToolCentred(new SellerMessageSkeleton), 1);
        clipToGivenHeight(frame);
        body = frame;
    } else if (m_error) {
        shown = LoadState::error;
        QPushButton *retry = sellerToolRetryButton(this, u"sellerMessageRetryButton"_qs, [this] { startLoad(); });
        body = buildStatePanel(u"error_outline"_qs, l.loadMessagesFailed(), *m_error, kitScheme(this).error, {retry},
                               u"sellerMessageError"_qs);
    } else if (m_messages.isEmpty()) {
        // Means that the whole answer was empty. A single tab with nothing to list gets its own
        // panel in buildTabPage().
        shown = LoadState::empty;
        body = buildStatePanel(u"mark_email_unread"_qs, l.noMessages(), l.sellerMessageNoMatchingMessages(),
                               std::nullopt, {}, u"sellerMessageEmpty"_qs);
    } else {
        body = buildTabView();
    }
    m_load.show(shown);
    m_body = body;
    m_column->addWidget(body, 1);
    // Shown now, not a turn later as the layout would.
    body->show();
}

QWidget *SellerMessagePage::buildStatePanel(const QString &icon, const QString &title, const QString &message,
                                            std::optional<QColor> iconColour, QList<QWidget *> actions,
                                            const QString &objectName)
{
    auto *panel = new FrontstageStatePanel(icon, title, message, iconColour, nullptr, std::move(actions), this);
    auto *body = new SellerStateBody(panel, kSellerNarrowStateWidth);
    body->setObjectName(objectName);
    return body;
}

QWidget *SellerMessagePage::buildTabView()
{
    auto *view = new QStackedWidget;
    view->setObjectName(u"sellerMessageTabView"_qs);
    for (int tab = 0; tab < kTabCount; ++tab)
        view->addWidget(buildTabPage(tab));
    // The new stack would start on page 0, so it is set to the tab bar's choice; max() turns an
    // index of -1 into 0.
    view->setCurrentIndex(std::max(0, currentTab()));
    m_tabView = view;
    return view;
}

QWidget *SellerMessagePage::buildTabPage(int tab)
{
    const auto &l = l10n::catalogue();
    const QList<NotificationResponseDTO> shown = messagesOfTab(m_messages, tab);
    if (shown.isEmpty()) {
        QWidget *empty = buildStatePanel(u"mark_email_read"_qs, l.noMessages(), l.sellerMessageNoMessagesInCategory(),
                                         std::nullopt, {}, u"sellerMessageTabEmpty_%1"_qs.arg(tab));
        return empty;
    }
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The lambda copies the message, since `shown` ends with this method and m_messages is
    // replaced by the next load.
    for (const NotificationResponseDTO &message : shown)
        layout->addWidget(new SellerMessageCard(
            message, [this, message] { openMessage(message); }, this));
    return sellerToolScrollPage(column, u"sellerMessageList_%1"_qs.arg(tab), this);
}

void SellerMessagePage::openMessage(NotificationResponseDTO message)
{
    // Marked first, without waiting: the dialog opens at once.
    m_actions.launch(markAsRead(message.id.value_or(0)), u"SellerMessagePage.markAsRead"_qs);
    // The page is the parent, not the tapped card: the reload that follows the marking deletes the
    // cards, and a dialog owned by one would go with it.
    showSellerMessageDetail(message, this);
}

QCoro::Task<> SellerMessagePage::markAsRead(qint64 notificationId)
{
    NotificationService *service = &m_services.notifications;
    auto marked = co_await m_actions.guard(attempt(service->markAsRead(notificationId)));
    // On failure nothing is reloaded, so the card goes on showing the message as unread.
    if (!marked) {
        ErrorDisplayHelper::showError(this, marked.failure(), l10n::catalogue().sellerMessageMarkReadFailed());
        co_return;
    }
    // Fetches the new read state from the service instead of changing m_messages here. On the
    // unread tab the message then drops out of the list.
    startLoad();
}

void SellerMessagePage::eventArrived(const QString &type)
{
    const auto &l = l10n::catalogue();
    // Every event reloads with the current tab's filters. MESSAGE_READ and MESSAGE_SENT match none
    // of the cases below and stay silent.
    startLoad();
    if (type == u"NEW_MESSAGE")
        AppToast::info(this, l.sellerMessageNewMessageReceived());
    else if (type == u"SYSTEM_NOTIFICATION")
        AppToast::info(this, l.systemNotification());
    else if (type == u"NOTIFICATION")
        AppToast::info(this, l.sellerMessageNewNotificationReceived());
}

} // namespace porlu::features::seller

#include "moc_seller_message_page.cpp"
