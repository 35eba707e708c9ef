/*
 * Shows the user's chat sessions in a list that loads page by page, with a floating refresh
 * button. Data lives in ChatSessionListState: loads change it, its changed signal calls render(),
 * and render() hands rows, busy flag and error to the list. A full refresh goes through
 * refreshData(), which finds the user id before loading; further pages go through
 * loadMoreSessions(), whether a scroll, the list or a viewport with room to spare asks for them.
 * The loads started here run through m_load, where a newer refresh cancels the one before it.
 */
#include "features/chat/presentation/pages/chat_session_list_page.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/utils/logger_config.h"
#include "features/chat/domain/chat_session_service.h"
#include "features/chat/presentation/state/chat_session_list_state.h"
#include "features/chat/presentation/widgets/chat_session_item.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::chat {

namespace {

constexpr int kChatRefreshButtonSize = 56;
constexpr int kChatRefreshButtonMargin = 16;

// Reads the catalogue at the time of the call, so it has to be called again after a language
// change.
ChatSessionListCopy chatListCopy()
{
    const auto &l = l10n::catalogue();
    return ChatSessionListCopy{
        .aiAssistant = l.aiAssistant(),
        .aiAssistantStartMessage = l.aiAssistantStartMessage(),
        .currentUserInfoUnavailable = l.currentUserInfoUnavailable(),
        .unknownUser = l.unknownUser(),
    };
}

} // namespace

ChatSessionListPage::ChatSessionListPage(core::AppRouter &router, ChatSessionListPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_log(core::LoggerConfig::getLogger(u"ChatSessionListPage"_qs))
{
    setObjectName(u"chatSessionListPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // Created before the list, whose callbacks and the later render() all read it.
    m_state = new ChatSessionListState(m_services.sessions, chatListCopy(), m_services.events, this);
    connect(m_state, &ChatSessionListState::changed, this, &ChatSessionListPage::render);

    m_list = new core::RefreshableList<api::ChatSession>(
        [this](const api::ChatSession &session, int) { return buildItem(session); }, this);
    m_list->setObjectName(u"chatSessionList"_qs);
    m_list->setOnLoad([this](bool refresh) { return loadFromList(refresh); });
    m_list->setLoadingBuilder([] {
        auto *placeholders = new QWidget;
        placeholders->setObjectName(u"chatSessionListPlaceholder"_qs);
        auto *column = new QVBoxLayout(placeholders);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Placeholder rows stand in for sessions while the first page is loading.
        for (int i = 0; i < kPlaceholderRows; ++i)
            column->addWidget(new ChatSessionSkeletonRow(placeholders));
        column->addStretch(1);
        core::clipToGivenHeight(placeholders);
        return placeholders;
    });
    m_list->setLoadMoreBuilder([] {
        auto *footer = new ChatSessionSkeletonRow;
        footer->setObjectName(u"chatSessionListLoadingRow"_qs);
        return footer;
    });
    m_list->setEmptyBuilder([] {
        const auto &l = l10n::catalogue();
        auto *empty = new core::EmptyState(u"chat_bubble_outline"_qs, l.noChats(), l.startChattingWithSeller());
        empty->setObjectName(u"chatSessionListEmpty"_qs);
        return empty;
    });
    // Retry takes the same path as the refresh button, including the user id lookup, so it also
    // helps after a failure to find the user.
    m_list->setErrorBuilder([this](const QString &message) -> QWidget * {
        auto *error =
            new core::ErrorState(message, [this] { m_load.launch(refreshData(), u"ChatSessionListPage.retry"_qs); });
        error->setObjectName(u"chatSessionListError"_qs);
        return error;
    });
    m_column->addWidget(m_list, 1);

    auto *refresh = new core::PaintedToolButton(this);
    refresh->setObjectName(u"chatSessionListRefreshButton"_qs);
    const auto &scheme = core::kitScheme(this);
    refresh->setBox(scheme.primaryContainer, QColor(), -1);
    refresh->setHoverFill(core::withOpacity(scheme.onPrimaryContainer, 0.08));
    refresh->setIcon(core::kitIcon(u"refresh"_qs, scheme.onPrimaryContainer, 24));
    refresh->setIconSize(QSize(24, 24));
    refresh->setFixedSize(kChatRefreshButtonSize, kChatRefreshButtonSize);
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QToolButton::clicked, this,
            [this] { m_load.launch(refreshData(), u"ChatSessionListPage.refreshButton"_qs); });
    m_refreshButton = refresh;
    // Needs m_refreshButton to be set.
    retranslate();

    // The state gets its new texts before render() runs, so the rows are rebuilt with them. The
    // bar is replaced only if it exists; before the first show, showEvent() will build it in the
    // new language anyway.
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this, [this] {
        m_state->updateLocalizedCopy(chatListCopy());
        retranslate();
        if (m_bar) {
            m_bar->hide();
            m_bar->deleteLater();
            m_bar = nullptr;
            buildAppBar();
        }
        render();
    });

    render();
    // The first load; until it starts the state is initial and the empty panel shows.
    m_dataInitialized = true;
    m_load.launch(refreshData(), u"ChatSessionListPage.initializeData"_qs);
}

ChatSessionListPage::~ChatSessionListPage()
{
    // Called while the state is still alive, since child objects are deleted only after this
    // destructor's body has run.
    m_state->release();
}

void ChatSessionListPage::retranslate()
{
    const QString text = l10n::catalogue().refresh();
    m_refreshButton->setToolTip(core::plainToolTip(text));
    m_refreshButton->setAccessibleName(text);
}

void ChatSessionListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is on the router's stack only once it shows, so the back button is decided here.
    if (!m_bar)
        buildAppBar();
    placeRefreshButton();
}

void ChatSessionListPage::buildAppBar()
{
    // The handler holds a guarded pointer and asks canPop() again on the click, because the stack
    // may have changed since the bar was built.
    QPointer<core::AppRouter> routerRef(&m_router);
    core::AppBarOptions bar;
    bar.titles = l10n::catalogue().myChats();
    bar.canPop = m_router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    m_bar = core::AppBarBase::build(this, std::move(bar));
    m_bar->setObjectName(u"chatSessionListAppBar"_qs);
    m_column->insertWidget(0, m_bar);
    // The bar is a newer sibling and would otherwise lie above the floating button where they
    // overlap.
    m_refreshButton->raise();
}

void ChatSessionListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRefreshButton();
}

// The button is in no layout, so it must be placed by hand on each show and resize. On a page of
// 400 by 800 it lands at x = 400 - 56 - 16 = 328 and y = 800 - 56 - 16 = 728.
void ChatSessionListPage::placeRefreshButton()
{
    m_refreshButton->move(width() - kChatRefreshButtonSize - kChatRefreshButtonMargin,
                          height() - kChatRefreshButtonSize - kChatRefreshButtonMargin);
    m_refreshButton->raise();
}

QCoro::Task<> ChatSessionListPage::refreshData()
{
    // Ends the load in progress first, so an older answer cannot arrive after this one and
    // overwrite it.
    m_load.restart();
    ChatAuthService *auth = &m_services.auth;
    try {
        auto userId = co_await m_load.guard(core::attempt(auth->getCurrentUserId()));
        // Two levels are tested: the attempt itself may have failed, and a successful one may
        // still hold no id. The first shows the failure's text, the second the "not logged in"
        // message.
        if (!userId) {
            m_log.severe(u"Failed to initialize data: "_qs + userId.describeForLog());
            m_state->setError(ChatSessionListState::failureText(userId.failure()));
            co_return;
        }
        if (!*userId) {
            m_state->setError(l10n::catalogue().chatUserNotLoggedIn());
            co_return;
        }
        // The state must know the user before the load starts.
        m_state->setCurrentUserId(*userId);
        co_await m_load.guard(m_state->loadSessions(true));
    } catch (const core::Cancelled &) {
        // A newer refresh took over, or the page closed.
    }
}

// A refresh is awaited to its end. For a further page the task finishes at once, and the result
// reaches the list later through render().
QCoro::Task<> ChatSessionListPage::loadFromList(bool refresh)
{
    if (refresh) {
        co_await refreshData();
        co_return;
    }
    loadMoreSessions();
}

void ChatSessionListPage::loadMoreSessions()
{
    const ChatSessionListStatus status = m_state->status();
    // Several triggers can ask for the same page in quick succession; the status test drops the
    // repeats while a load is running. An error status is not blocked, so scrolling again after a
    // failed page retries it.
    if (!m_state->hasMore() || status == ChatSessionListStatus::loadingMore || status == ChatSessionListStatus::loading)
        return;
    m_load.launch(m_state->loadSessions(false), u"ChatSessionListPage.loadMoreSessions"_qs);
}

void ChatSessionListPage::onScrolled(int offset, int maxOffset)
{
    // Asks before the very end is reached. With a maxOffset of 2000 the request goes out from
    // offset 2000 - kLoadMoreDistance onwards, and also when the content is shorter than that
    // distance.
    if (offset >= maxOffset - kLoadMoreDistance)
        loadMoreSessions();
}

void ChatSessionListPage::render()
{
    const ChatSessionListState &state = *m_state;
    const ChatSessionListStatus status = state.status();
    const bool busy = status == ChatSessionListStatus::loading || status == ChatSessionListStatus::loadingMore;
    std::optional<QString> error;
    // The error is passed on only when there are no rows. If a later page fails, the sessions
    // already loaded stay on screen.
    if (state.errorMessage() && state.sessions().isEmpty())
        error = state.errorMessage();
    m_list->setState(state.sessions(), busy, state.hasMore(), error);
    // The list view counts only while content is shown, not during placeholders, the empty panel
    // or an error.
    QWidget *listView = m_list->shown() == core::LoadState::content ? m_list->listView() : nullptr;
    // Render runs on each state change, so the comparison keeps successive renders from connecting
    // the same view again.
    if (listView && listView != m_watchedList) {
        m_watchedList = listView;
        listView->installEventFilter(this);
        connect(m_list->listView(), &core::LazyListView::scrolled, this, &ChatSessionListPage::onScrolled);
    }
    // Forgotten when no content is shown, so the next list view is hooked up afresh, even at the
    // same address.
    if (!listView)
        m_watchedList = nullptr;
    fillViewportSoon();
}

bool ChatSessionListPage::eventFilter(QObject *watched, QEvent *event)
{
    // A taller viewport can leave room below the rows without any change of state, so a resize
    // must trigger the check too.
    if (watched == m_watchedList && event->type() == QEvent::Resize)
        fillViewportSoon();
    return QWidget::eventFilter(watched, event);
}

// Several renders and resizes in one pass of the event loop lead to a single check. The delay lets
// the list take its new rows and size first, and the timer is dropped if the page is destroyed.
void ChatSessionListPage::fillViewportSoon()
{
    if (m_fillPending)
        return;
    m_fillPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, so that a render caused by it can schedule the next one.
        m_fillPending = false;
        fillViewport();
    });
}

void ChatSessionListPage::fillViewport()
{
    // Rows that leave the list without a scroll bar: the page a scroll would ask for is asked for now. Only after
    // a page was answered, so a failed page waits for the user as it would in a long list.
    if (m_list->shown() != core::LoadState::content || m_state->status() != ChatSessionListStatus::loaded
        || !m_state->hasMore())
        return;
    core::LazyListView *view = m_list->listView();
    // A scroll range above 0 means the user can scroll and ask for more. Otherwise one page is
    // requested, and its render leads back here until the rows overflow or no page is left. With a
    // view 900 high and rows totalling 360, the range is 0 and the next page is fetched.
    if (!view || !view->isVisible() || view->maxScrollOffset() > 0)
        return;
    loadMoreSessions();
}

QWidget *ChatSessionListPage::buildItem(const api::ChatSession &session)
{
    // A missing name and an empty one are treated alike and both show the localized unknown user.
    const QString name = session.partnerName.value_or(QString());
    // When the row reports a change, the list reloads from the start with the user id already
    // known, skipping the lookup in refreshData().
    return new ChatSessionItem(
        session, name.isEmpty() ? m_state->unknownUser() : name,
        ChatSessionItemServices{
            .api = m_services.api,
            .router = m_router,
            .unread = m_services.unread,
            .actions = m_actions,
            .host = this,
        },
        [this] { m_load.launch(m_state->loadSessions(true), u"ChatSessionListPage.sessionUpdated"_qs); });
}

} // namespace porlu::features::chat

#include "moc_chat_session_list_page.cpp"
