/*
 * Shows notifications as cards under an unread and a read tab, with a badge for the unread count.
 * A load writes m_messages, m_loading and m_error, and render() then throws the old body away and
 * builds a new one from those fields. User actions call the service first, then adjust the held
 * list and call render() again without reloading it. List loads, count loads and actions each have
 * their own scope object, so starting a newer list load does not drop a deletion that is still
 * waiting.
 */
#include "features/help/presentation/message_center_page.h"

#include "features/help/presentation/help_views.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/centred_state_body.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::help {

using namespace core;

namespace {

// The two widths are upper limits, not fixed sizes: in a row 1200 wide a card stops at 920 and
// leaves 140 on each side, while in a row of 600 it takes the full 600.
constexpr int kMessageCardWidth = 920;
constexpr int kMessageStateWidth = 520;
constexpr int kMessageSkeletonCards = 7;

// The child centred and at most `maxWidth` wide.
QWidget *messageCentred(QWidget *child, int maxWidth)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    child->setMaximumWidth(maxWidth);
    // Without an alignment the child fills the row up to its maximum and is centred beyond it.
    layout->addWidget(child, 1);
    return row;
}

// Imitates the layout of buildCard(), a 40 pixel tile beside a title with its dot and lines of
// text, so a change to the real card's shape needs the same change here to keep the content from
// jumping when it arrives.
QWidget *messageCardSkeleton()
{
    auto *card = new FrontstageCard;
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(12, 12, 12, 12);
    row->addWidget(new SkeletonLoading(40, 40, 8), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *title = new QHBoxLayout;
    title->addWidget(new SkeletonLoading(160, 16, 4));
    title->addWidget(new SkeletonLoading(8, 8, 4));
    title->addStretch(1);
    texts->addLayout(title);
    texts->addWidget(new SkeletonLoading(kInfinite, 12, 4));
    texts->addWidget(new SkeletonLoading(220, 12, 4));
    texts->addWidget(new SkeletonLoading(90, 10, 4));
    row->addLayout(texts, 1);
    card->setChild(inner);
    return card;
}

} // namespace

// Only case is ignored, nothing is trimmed: "ORDER" gives order, while "order " with a trailing
// space, an empty string or an unknown word falls through to other.
MessageCenterPage::TypeTone MessageCenterPage::toneOf(const QString &type)
{
    const QString word = type.toLower();
    if (word == u"maintenance")
        return TypeTone::maintenance;
    if (word == u"security")
        return TypeTone::security;
    if (word == u"order")
        return TypeTone::order;
    if (word == u"promotion")
        return TypeTone::promotion;
    return TypeTone::other;
}

// The context supplies colours only and does not become the parent, so the caller has to put the
// returned tile into a layout that adopts it.
QWidget *messageTypeTile(const QString &type, QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    QString icon = u"notifications"_qs;
    // These starting values are what TypeTone::other keeps. A scheme without onSurfaceVariant
    // yields an invalid colour, and onSurface stands in for it.
    QColor colour = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
    switch (MessageCenterPage::toneOf(type)) {
    case MessageCenterPage::TypeTone::maintenance:
        icon = u"build"_qs;
        colour = scheme.secondary;
        break;
    case MessageCenterPage::TypeTone::security:
        icon = u"security"_qs;
        colour = scheme.error;
        break;
    case MessageCenterPage::TypeTone::order:
        icon = u"shopping_cart"_qs;
        colour = scheme.primary;
        break;
    case MessageCenterPage::TypeTone::promotion:
        icon = u"local_offer"_qs;
        colour = helpTertiary(context);
        break;
    case MessageCenterPage::TypeTone::other: break;
    }
    // The tint is a copy, so lowering its alpha to a tenth leaves the icon itself in the full
    // colour.
    QColor tint = colour;
    tint.setAlphaF(0.1);
    auto *tile = new IconDisc(icon, 40, 22, tint, colour);
    // The name carries the icon, not the type: an "order" message gives
    // "messageTypeTile_shopping_cart", and unknown types share "messageTypeTile_notifications".
    tile->setObjectName(u"messageTypeTile_"_qs + icon);
    return tile;
}

// The notification service is held by reference inside m_services and must outlive the page; the
// router may be null.
MessageCenterPage::MessageCenterPage(MessageCenterServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    const auto &l = l10n::catalogue();
    setObjectName(u"messageCenterPage"_qs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"messageCenterTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    m_tabBar->addTab(l.unread());
    m_tabBar->addTab(l.read());

    // The badge starts empty and hidden, and showBadge() fills it once a count is known.
    m_badge = makePlainLabel(QString(), themeTextStyle(this, TextStyle::labelSmall, 700, kitScheme(this).onError));
    m_badge->setObjectName(u"messageCenterBadge"_qs);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumWidth(20);
    m_badge->setFixedHeight(20);
    m_badge->setStyleSheet(
        u"QLabel{background:%1;border-radius:10px;padding:2px 6px;}"_qs.arg(kitScheme(this).error.name()));
    m_badge->hide();
    QPushButton *markAll = makeTextButton(QString(), this, u"done_all"_qs);
    markAll->setObjectName(u"messageCenterMarkAllButton"_qs);
    markAll->setToolTip(core::plainToolTip(l.markAllAsRead()));
    markAll->setAccessibleName(l.markAllAsRead());
    // The action runs in m_actions rather than m_load, so switching tabs while the server is still
    // answering does not drop it.
    connect(markAll, &QPushButton::clicked, this,
            [this] { m_actions.launch(markAllAsRead(), u"MessageCenterPage.markAllAsRead"_qs); });

    AppBarOptions bar;
    bar.titles = l.messageCenter();
    bar.actions = {m_badge, markAll};
    bar.bottom = m_tabBar;
    bar.canPop = true;
    // The callback is handed to the app bar, so it holds a guarded pointer and does nothing if the
    // page is gone or no router was given.
    QPointer<MessageCenterPage> self(this);
    bar.onBack = [self] {
        if (self && self->m_services.router)
            self->m_services.router->pop();
    };
    m_column->addWidget(AppBarBase::build(this, std::move(bar)));
    // Connected only after both tabs exist: QTabBar makes the first added tab current and signals
    // it, which would start a load before the rest of the page is built. An index of -1 means no
    // current tab and loads nothing.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            startLoad();
    });

    // m_loading starts as true, so this first render shows the skeleton and gives the page a body
    // before a load has run.
    render();
    startLoad();
    m_countLoad.launch(loadUnreadCount(), u"MessageCenterPage.loadUnreadCount"_qs);
}

// Goes through the tab bar, so its currentChanged signal starts the load. Selecting the tab that
// is already current emits nothing and therefore loads nothing.
void MessageCenterPage::selectTab(int index)
{
    m_tabBar->setCurrentIndex(index);
}

// Common entry for the first load, a tab switch and the retry button; each call starts a new
// loadMessages() that supersedes the one before.
void MessageCenterPage::startLoad()
{
    m_load.launch(loadMessages(), u"MessageCenterPage.loadMessages"_qs);
}

QCoro::Task<> MessageCenterPage::loadMessages()
{
    // A newer load drops this one at its await: the latest started applies.
    m_load.begin();
    // The old error is cleared and the skeleton drawn before the request goes out, so a retry
    // replaces the error panel at once.
    m_loading = true;
    m_error.reset();
    render();
    NotificationService *service = &m_services.notifications;
    // The filter is read before the await and belongs to this request. With no current tab the
    // index -1 is raised to 0, which means unread; index 1 means read.
    const bool read = readFilterOf(std::max(0, m_tabBar->currentIndex()));
    auto loaded = co_await m_load.guard(attempt(service->getMessages(std::nullopt, read)));
    m_loading = false;
    // On failure m_messages keeps its former content, but render() tests m_error before the list,
    // so the error panel is shown instead of old cards.
    if (!loaded) {
        m_error =
            ErrorDisplayHelper::getErrorMessage(loaded.failure(), l10n::catalogue().messageLoadFailedDescription());
        render();
        co_return;
    }
    // The new list is built aside and moved in whole, replacing the earlier one; results of the
    // two tabs are never merged.
    QList<Message> messages;
    for (const api::NotificationResponseDTO &record : *loaded)
        messages.append(Message::fromNotificationResponseDTO(record));
    m_messages = std::move(messages);
    render();
}

// Updates only the number and the badge and leaves the body alone, so it needs no render().
QCoro::Task<> MessageCenterPage::loadUnreadCount()
{
    NotificationService *service = &m_services.notifications;
    auto counted = co_await m_countLoad.guard(attempt(service->getUnreadCount()));
    if (counted) {
        m_unread = *counted;
    } else {
        // Without an answer from the server the count is taken from the rows held here: 10 loaded
        // with 4 unread gives 4. It cannot see messages that are not loaded.
        m_unread = std::count_if(m_messages.begin(), m_messages.end(), [](const Message &m) { return !m.isRead; });
    }
    showBadge();
}

// The list is loaded first so that, if the count request fails, loadUnreadCount() falls back to
// counting the fresh rows.
QCoro::Task<> MessageCenterPage::refresh()
{
    co_await loadMessages();
    co_await loadUnreadCount();
}

void MessageCenterPage::showBadge()
{
    m_badge->setText(QString::number(m_unread));
    m_badge->setVisible(m_unread > 0);
}

// Rebuilds everything below the app bar from the current fields. It has to run after each change
// to m_messages, m_loading or m_error, because nothing else brings the cards up to date.
void MessageCenterPage::render()
{
    const auto &l = l10n::catalogue();
    // A click inside the old body, such as on retry, can lead here, so the body must not be
    // destroyed while its button is still emitting. It is hidden at once, to take no room beside
    // the new body, and deleted later by the event loop.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    QWidget *body = nullptr;
    LoadState shown = LoadState::content;
    const bool readTab = readFilterOf(std::max(0, m_tabBar->currentIndex()));
    // Rows are filtered again although the server already filtered them, because an action can
    // change the read state of a held row. If one of ten unread rows becomes read, the unread tab
    // shows nine without a reload.
    QList<Message> ofTab;
    for (const Message &message : std::as_const(m_messages)) {
        if (message.isRead == readTab)
            ofTab.append(message);
    }
    // The order of the tests matters: loading hides an earlier list, an error hides rows that are
    // still held, and the empty panel appears only when neither applies.
    if (m_loading) {
        shown = LoadState::loading;
        auto *frame = new QWidget;
        frame->setObjectName(u"messageCenterSkeleton"_qs);
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(frontstageListPadding(this));
        for (int i = 0; i < kMessageSkeletonCards; ++i)
            column->addWidget(messageCentred(messageCardSkeleton(), kMessageCardWidth));
        column->addStretch(1);
        clipToGivenHeight(frame);
        body = frame;
    } else if (m_error) {
        shown = LoadState::error;
        QPushButton *retry = makeFilledButton(l.walletRetry(), this, u"refresh"_qs);
        retry->setObjectName(u"messageCenterRetryButton"_qs);
        // Retry needs no reset of its own, since loadMessages() clears m_error and sets m_loading.
        connect(retry, &QPushButton::clicked, this, &MessageCenterPage::startLoad);
        auto *panel = new FrontstageStatePanel(u"error_outline"_qs, l.loadMessagesFailed(), *m_error,
                                               kitScheme(this).error, nullptr, {retry});
        body = new CentredStateBody(panel, kMessageStateWidth, u"messageCenterError"_qs);
    } else if (ofTab.isEmpty()) {
        shown = LoadState::empty;
        auto *panel =
            new FrontstageStatePanel(u"inbox"_qs, readTab ? l.noReadMessages() : l.noUnreadMessages(),
                                     readTab ? l.noReadMessagesDescription() : l.noUnreadMessagesDescription());
        body = new CentredStateBody(panel, kMessageStateWidth, u"messageCenterEmpty"_qs);
    } else {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(frontstageListPadding(this));
        layout->setSpacing(8);
        for (const Message &message : std::as_const(ofTab))
            layout->addWidget(messageCentred(buildCard(message), kMessageCardWidth));
        // The stretch takes up the spare height, so a few cards stay at the top instead of being
        // spread over the page.
        layout->addStretch(1);
        auto *list = new QScrollArea;
        list->setObjectName(u"messageCenterList"_qs);
        // Lets the column follow the width of the viewport; without it the column would keep its
        // own size and the cards could not grow to their limit.
        list->setWidgetResizable(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setWidget(column);
        // The indicator takes the list in as its child, so it is the body, never a child of the list.
        body = new RefreshIndicator(list, [this]() -> QCoro::Task<> { return refresh(); });
    }
    // The load object is told the state that was really drawn, so it must be set after the
    // branches above have chosen one.
    m_load.show(shown);
    m_body = body;
    // A stretch of 1 gives the body the height that the app bar leaves.
    m_column->addWidget(body, 1);
    body->show();
}

// Builds one row. An unread message has a bold title in full colour and a dot; a read one has
// normal weight, a dimmed title and no dot.
QWidget *MessageCenterPage::buildCard(const Message &message)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *card = new FrontstageCard;
    card->setObjectName(u"messageCard_"_qs + message.id);
    card->setSemanticLabel(l.viewMessage(message.title));
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(12, 12, 4, 12);
    row->setSpacing(12);
    row->addWidget(messageTypeTile(message.type, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    QColor dim = scheme.onSurface;
    dim.setAlphaF(0.7);
    auto *title = new ElidedLabel(message.title, 1);
    title->setObjectName(u"messageCardTitle"_qs);
    applyTextStyle(title, themeTextStyle(this, TextStyle::titleSmall, message.isRead ? 400 : 700,
                                         message.isRead ? dim : scheme.onSurface));
    titleRow->addWidget(title, 1);
    if (!message.isRead) {
        auto *dot = new QWidget;
        dot->setObjectName(u"messageUnreadDot"_qs);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(u"background:%1;border-radius:4px;"_qs.arg(scheme.error.name()));
        titleRow->addWidget(dot);
    }
    texts->addLayout(titleRow);
    auto *content = new ElidedLabel(message.content, 2);
    applyTextStyle(content, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, dim));
    texts->addWidget(content);
    QColor dimmer = scheme.onSurface;
    dimmer.setAlphaF(0.55);
    texts->addWidget(makePlainLabel(message.time, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, dimmer)));
    row->addLayout(texts, 1);
    QPushButton *remove = makeTextButton(QString(), this, u"delete_outline"_qs);
    remove->setObjectName(u"deleteNotification_"_qs + message.id);
    remove->setToolTip(core::plainToolTip(l.deleteNotificationWithTitle(message.title)));
    remove->setAccessibleName(l.deleteNotificationWithTitle(message.title));
    // Both handlers capture the message by value. The reference passed in points into a local list
    // of render(), which is gone long before a click.
    connect(remove, &QPushButton::clicked, this,
            [this, message] { m_actions.launch(deleteMessage(message), u"MessageCenterPage.delete"_qs); });
    row->addWidget(remove, 0, Qt::AlignTop);
    card->setChild(inner);
    card->setOnTap([this, message] { m_actions.launch(openMessage(message), u"MessageCenterPage.open"_qs); });
    return card;
}

// Takes its own copy of the message, because the card that was tapped and the list it came from
// may be replaced during the awaits. A message that is already read goes straight to the dialog.
QCoro::Task<> MessageCenterPage::openMessage(Message message)
{
    if (!message.isRead) {
        bool isNumber = false;
        // The whole id must be a number: "42" gives 42, while "a42" or an empty id leaves isNumber
        // false and skips the server call.
        const qint64 id = message.id.toLongLong(&isNumber);
        bool marked = false;
        if (isNumber) {
            NotificationService *service = &m_services.notifications;
            // A refused call does not end the method; it only leaves marked false, and the details
            // still open.
            marked = bool(co_await m_actions.guard(attempt(service->markAsRead(id))));
        }
        // The row is looked up again by id after the await, since a load may have replaced the
        // list meanwhile. If the id is no longer there, nothing is changed.
        for (Message &shown : m_messages) {
            if (shown.id == message.id) {
                shown = shown.copyWith();
                break;
            }
        }
        message = message.copyWith();
        // The badge is not lowered by hand here; the count is asked for again, and only when the
        // server accepted the change.
        if (marked)
            co_await loadUnreadCount();
        render();
    }
    showDetail(message);
}

void MessageCenterPage::showDetail(const Message &message)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeHelpDialog(this, u"messageDetailDialog"_qs, message.title);
    // Relies on makeHelpDialog() giving the dialog a QVBoxLayout; the cast is unchecked, so
    // another layout type there would break this method and deleteMessage().
    auto *column = static_cast<QVBoxLayout *>(dialog->layout());
    auto *head = new QHBoxLayout;
    head->addWidget(messageTypeTile(message.type, this));
    QLabel *title = helpLabel(message.title, this, int(TextStyle::titleMedium), 600);
    title->setObjectName(u"messageDetailTitle"_qs);
    head->addWidget(title, 1);
    column->addLayout(head);
    QLabel *content = helpLabel(message.content, this, int(TextStyle::bodyMedium));
    content->setObjectName(u"messageDetailContent"_qs);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(content);
    column->addWidget(
        helpLabel(message.time, this, int(TextStyle::bodySmall), std::nullopt, kitScheme(this).onSurfaceVariant));
    QPushButton *close = makeTextButton(l.close(), this);
    close->setObjectName(u"messageDetailCloseButton"_qs);
    close->setAccessibleName(l.closeMessageDetails());
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    dialog->setMinimumWidth(360);
    // Returns at once and leaves the dialog open, unlike deleteMessage(), which waits for the
    // answer.
    dialog->open();
}

// Runs in the order ask, check the id, call the server, change the screen. Each early return
// leaves m_messages and m_unread as they were.
QCoro::Task<> MessageCenterPage::deleteMessage(Message message)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeHelpDialog(this, u"deleteNotificationDialog"_qs, l.deleteNotification());
    auto *column = static_cast<QVBoxLayout *>(dialog->layout());
    column->addWidget(helpLabel(l.deleteNotification(), this, int(TextStyle::titleMedium), 600));
    column->addWidget(helpLabel(l.confirmDeleteNotificationMessage(message.title), this, int(TextStyle::bodyMedium)));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), this);
    cancel->setObjectName(u"cancelNotificationDeletionButton"_qs);
    cancel->setAccessibleName(l.cancelNotificationDeletion());
    QPushButton *confirm = makeFilledButton(l.delete_(), this);
    confirm->setObjectName(u"confirmNotificationDeletionButton"_qs);
    confirm->setAccessibleName(l.confirmNotificationDeletion());
    // The two buttons only close the dialog; which one was pressed reaches the coroutine through
    // the accepted or rejected result awaited below.
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);
    const bool confirmed = co_await m_actions.guard(awaitHelpDialog(dialog));
    if (!confirmed)
        co_return;
    bool isNumber = false;
    const qint64 id = message.id.toLongLong(&isNumber);
    if (!isNumber) {
        AppToast::error(this, l.invalidNotificationIdCannotDelete());
        co_return;
    }
    NotificationService *service = &m_services.notifications;
    auto deleted = co_await m_actions.guard(attempt(service->deleteMessage(id)));
    if (!deleted) {
        AppToast::error(this, l.notificationDeleteFailed(
                                  ErrorDisplayHelper::getErrorMessage(deleted.failure(), l.operationFailed())));
        co_return;
    }
    bool wasUnread = false;
    // Walks backwards so that removeAt() does not shift rows still to be visited: removing row 3
    // moves only the rows after it. All rows with this id are removed.
    for (qsizetype i = m_messages.size() - 1; i >= 0; --i) {
        if (m_messages[i].id == message.id) {
            wasUnread |= !m_messages[i].isRead;
            m_messages.removeAt(i);
        }
    }
    // Lowered by one at most, however many rows matched, and never below zero: 3 becomes 2, and 0
    // stays 0.
    if (wasUnread && m_unread > 0)
        --m_unread;
    showBadge();
    render();
    AppToast::success(this, l.notificationDeleted());
}

QCoro::Task<> MessageCenterPage::markAllAsRead()
{
    const auto &l = l10n::catalogue();
    NotificationService *service = &m_services.notifications;
    auto marked = co_await m_actions.guard(attempt(service->markAllAsRead()));
    // A refusal is not shown as success, and the screen keeps what the server still holds.
    if (!marked) {
        AppToast::error(this, ErrorDisplayHelper::getErrorMessage(marked.failure(), l.operationFailed()));
        co_return;
    }
    // The held rows and the count are changed here to match the server's answer, so no new load is
    // started; showBadge() then hides the badge because the count is 0.
    for (Message &message : m_messages)
        message = message.copyWith();
    m_unread = 0;
    showBadge();
    render();
    AppToast::success(this, l.allMessagesMarkedAsRead());
}

} // namespace porlu::features::help

#include "moc_message_center_page.cpp"
