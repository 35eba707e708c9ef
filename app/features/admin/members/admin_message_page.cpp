/*
 * Shows members beside a chat area and opens the chosen member's conversation there. Member pages
 * come from loadData, while conversations are fetched one member at a time by loadUserSession and
 * cached by member ID; list prefetches, choices and new-message events all go through that one
 * coroutine. State changes end in redraw, which hands the whole state to the list and then lets
 * showChatArea decide whether the open conversation view can stay. The query bar, list panel and
 * chat host are built once, and arrange moves them into a new frame whenever the window class or
 * theme changes. Nothing is arranged before the first show, and nothing is loaded until just after
 * it.
 */
#include "features/admin/members/admin_message_page.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/members/chat_widgets.h"
#include "features/admin/members/member_registration_range.h"
#include "features/admin/members/user_management_page.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/chat/chat_conversation_views.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"
#include "core/utils/responsive_helper.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace porlu::features::admin {

using api::AdminMemberResponse;
using api::ChatSession;
using namespace core;

namespace {

// A 1-pixel line in the page's divider grey.
QWidget *adminChatLine(bool vertical, bool dark, QWidget *parent)
{
    auto *line = new QWidget(parent);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    // A plain QWidget does not paint its palette's window colour unless this is on, and the line
    // would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, adminChatDividerColour(dark));
    line->setPalette(palette);
    return line;
}

} // namespace

// Without a state of its own the page uses the shared one from the provider. Later members take
// m_pageState, because the parameter may already have been moved from. The panels are only created
// here; arrange gives them their place at the first show, when the window width is known.
AdminMessagePage::AdminMessagePage(AdminMessageServices services, QWidget *parent,
                                   std::shared_ptr<AdminPageState> state)
    : QWidget(parent)
    , m_services(services)
    , m_pageState(state ? std::move(state) : adminPageStateProvider().read())
    , m_log(LoggerConfig::getLogger(u"AdminMessagePage"_qs))
    , m_load(this, m_pageState, u"加載用戶列表失敗: "_qs)
{
    setObjectName(u"adminMessagePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget;
    m_body->setObjectName(u"adminMessageBody"_qs);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    column->addWidget(new AdminPageLayout(m_body, pageTitle(), this));

    buildQueryBar();
    buildListPanel();
    m_chatHost = new QWidget(this);
    m_chatHost->setObjectName(u"adminChatArea"_qs);
    auto *chatColumn = new QVBoxLayout(m_chatHost);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    m_placeholderBox = new QWidget(m_chatHost);
    auto *placeholderColumn = new QVBoxLayout(m_placeholderBox);
    placeholderColumn->addStretch(1);
    auto *icon = core::makeTextLabel(m_placeholderBox);
    icon->setObjectName(u"adminChatPlaceholderIcon"_qs);
    icon->setAlignment(Qt::AlignCenter);
    placeholderColumn->addWidget(icon);
    m_placeholder = core::makeTextLabel(u"選擇一個用戶開始聊天"_qs, m_placeholderBox);
    m_placeholder->setObjectName(u"adminChatPlaceholder"_qs);
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    placeholderColumn->addWidget(m_placeholder);
    placeholderColumn->addStretch(1);
    chatColumn->addWidget(m_placeholderBox, 1);

    // Changes to the shared state can arrive before the first show, when there is no frame to draw
    // into.
    connect(m_pageState.get(), &AdminPageState::changed, this, [this] {
        if (m_arranged)
            redraw();
    });
}

AdminMessagePage::~AdminMessagePage()
{
    // Both listeners capture this page, so they are cancelled before any member they use is
    // destroyed.
    m_newMessages.cancel();
    m_unreadEvents.cancel();
}

QString AdminMessagePage::pageTitle() const
{
    return l10n::catalogue().adminPageMessages();
}

QStringList AdminMessagePage::statusList() const
{
    // The entry for all statuses comes first, followed by one display text per wire value, in the
    // same order as the query field's options.
    QStringList list{AdminPageState::allStatuses()};
    for (const QString &wire : UserManagementPage::statusWires())
        list.append(AdminChatRules::statusText(wire));
    return list;
}

MobileChatHeader *AdminMessagePage::mobileHeader() const
{
    // Null unless a phone-sized window is showing a conversation; arrange resets it with each new
    // frame.
    return m_mobileHeader;
}

QList<AdminMemberResponse> AdminMessagePage::filteredMembers() const
{
    return AdminChatRules::filterMembers(m_members, m_searchText);
}

// --- query bar ---

QueryDateRangeSettings AdminMessagePage::rangeSettings()
{
    // Builds the settings from the current filters each time, so the first build, a chosen range
    // and a clear all show what m_filters holds.
    return memberRegistrationRange(m_filters.startDate, m_filters.endDate,
                                   [this](const QDateTime &start, const QDateTime &end) { rangeChosen(start, end); });
}

void AdminMessagePage::rangeChosen(const QDateTime &start, const QDateTime &end)
{
    m_filters.startDate = start;
    m_filters.endDate = end;
    // A function is passed instead of finished settings, so the dates are read when the rebuild
    // actually runs.
    rebuildRangeFieldLater(this, m_rangeField, [this] { return rangeSettings(); });
}

// Both fields only write into m_filters; nothing is requested until onSearch. The status options
// pair the wire value, which is what gets stored and sent, with the text the administrator sees.
void AdminMessagePage::buildQueryBar()
{
    const auto &l = l10n::catalogue();
    m_rangeField = QueryFieldBuilder::buildDateRangeField(rangeSettings(), this);
    m_rangeField->setObjectName(u"adminChatQueryRange"_qs);
    QList<std::pair<QString, QString>> statuses;
    for (const QString &wire : UserManagementPage::statusWires())
        statuses.append({wire, AdminChatRules::statusText(wire)});
    m_statusField = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.memberStatus(),
         .value = m_filters.status,
         .options = statuses,
         .onChanged = [this](const QString &wire) { m_filters.status = wire; },
         .hint = l.selectMemberStatus()},
        this);
    m_statusField->setObjectName(u"adminChatQueryStatus"_qs);
    m_queryBar = new QueryFormBar(
        {m_rangeField, m_statusField}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, this);
    m_queryBar->setObjectName(u"adminChatQueryBar"_qs);
}

void AdminMessagePage::buildListPanel()
{
    m_listPanel = new QWidget(this);
    m_listPanel->setObjectName(u"adminChatListPanel"_qs);
    auto *column = new QVBoxLayout(m_listPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_listHeader = new QWidget(m_listPanel);
    m_listHeader->setObjectName(u"adminChatListHeader"_qs);
    auto *headerRow = new QHBoxLayout(m_listHeader);
    headerRow->setContentsMargins(16, 12, 16, 4);
    headerRow->setSpacing(8);
    m_listTitle = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleSmall, 600), m_listHeader);
    m_listTitle->setObjectName(u"adminChatListTitle"_qs);
    auto *people = core::makeTextLabel(m_listHeader);
    people->setObjectName(u"adminChatListIcon"_qs);
    headerRow->addWidget(people);
    headerRow->addWidget(m_listTitle, 1);
    m_tickedBadge = core::makeTextLabel(m_listHeader);
    m_tickedBadge->setObjectName(u"adminChatTickedBadge"_qs);
    m_tickedBadge->setTextFormat(Qt::PlainText);
    headerRow->addWidget(m_tickedBadge);
    column->addWidget(m_listHeader);

    auto *searchBox = new QWidget(m_listPanel);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(12, 8, 12, 8);
    // This text filters the members already loaded and sends no request, unlike the query bar.
    m_search = new MemberSearchField(
        m_searchText, [this](const QString &text) { setSearchText(text); }, searchBox);
    searchRow->addWidget(m_search);
    column->addWidget(searchBox);
    column->addWidget(adminChatLine(false, kitIsDark(this), m_listPanel));

    // The list holds no state of its own choosing: its three callbacks report a choice, a tick or
    // a wish for a conversation, and the results come back through setData in redraw.
    m_list = new UserListView(UserListViewActions{
                                  .onSelect = [this](const AdminMemberResponse &member) { selectMember(member); },
                                  .onTick = [this](qint64 id, bool ticked) { toggleUserSelection(id, ticked); },
                                  .onFetchSession = [this](qint64 id) { fetchSession(id); },
                              },
                              m_services.unread, m_listPanel);
    column->addWidget(m_list, 1);
}

// --- opening and loads ---

void AdminMessagePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_arranged) {
        m_arrangement = arrangementFor();
        arrange();
    }
    // Later shows, such as returning to the page, keep the list and do not load again.
    if (m_opened)
        return;
    m_opened = true;
    // After this first frame: the shared state's reset, the first load, then the live events.
    QTimer::singleShot(0, this, [this] { opening(); });
}

// The order matters: the reset settles the page and page size that searchParam reads when the load
// starts.
void AdminMessagePage::opening()
{
    pageState().resetForOpening(statusList());
    m_load.launch(loadData(std::nullopt), u"AdminMessagePage.firstLoad"_qs);
    subscribeToRealTimeUpdates();
}

// Page and size are sent in every case. Without filters nothing else is, and with them only the
// ones that are set.
api::MemberSearchParam AdminMessagePage::searchParam(const std::optional<AdminChatFilters> &filters) const
{
    api::MemberSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    if (filters) {
        if (filters->startDate)
            param.startDate = api::WireDateTime::fromQDateTime(*filters->startDate);
        if (filters->endDate)
            param.endDate = api::WireDateTime::fromQDateTime(*filters->endDate);
        if (filters->status)
            param.status = api::MemberSearchParamStatusEnum::fromWireText(*filters->status);
    }
    return param;
}

QCoro::Task<> AdminMessagePage::onRefresh()
{
    return loadData(std::nullopt);
}

QCoro::Task<> AdminMessagePage::loadData(std::optional<AdminChatFilters> filters)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    api::MemberSearchParam param = searchParam(filters);
    // The request goes out with its own copy of the parameters, so filters edited meanwhile do not
    // affect it.
    auto reply = co_await m_load.await(m_services.members.searchMembers(std::move(param)));
    if (!reply)
        co_return; // its toast has shown; the list stays
    // A success without a body empties the list. Cached conversations and ticks are left alone,
    // since both are keyed by member ID and not by position on the page.
    m_members = *reply ? (*reply)->content : QList<AdminMemberResponse>();
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    // A new load gives every member another chance at its conversation.
    m_unfetchable.clear();
    // The total is forced into the range of int before the conversion, so a negative count becomes
    // 0. The pager and the list of failures are both settled before redraw hands the new members
    // on.
    pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    redraw();
}

void AdminMessagePage::onSearch()
{
    // A new filter may match fewer pages than the one now shown, so the search starts from the
    // first. This must come before the launch, because searchParam reads the current page.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(loadData(m_filters), u"AdminMessagePage.search"_qs);
}

void AdminMessagePage::onClear()
{
    // The filters are emptied first, because rangeSettings fills the rebuilt field from them.
    m_filters = AdminChatFilters();
    if (m_statusField)
        m_statusField->setValue(QVariant());
    if (m_rangeField)
        m_rangeField->rebuild(rangeSettings());
    onSearch();
}

void AdminMessagePage::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    // Stored before the field is updated, so if the field reports the same text back, that call
    // ends at the check above and does not loop.
    m_searchText = text;
    m_search->setText(text);
    redraw();
}

// --- conversations ---

void AdminMessagePage::fetchSession(qint64 memberId)
{
    // A prefetch is skipped when the conversation is known, already on its way or has failed since
    // the last load. The last case keeps a failing member from being requested again and again as
    // the list asks.
    if (m_sessions.contains(memberId) || m_fetching.contains(memberId) || m_unfetchable.contains(memberId))
        return;
    m_actions.launch(loadUserSession(memberId, false), u"AdminMessagePage.prefetch"_qs);
}

bool AdminMessagePage::isOwnAccount(qint64 memberId) const
{
    // The lookup is optional, and nobody signed in means no row counts as one's own.
    if (!m_services.signedInMemberId)
        return false;
    const std::optional<qint64> own = m_services.signedInMemberId();
    return own && *own == memberId;
}

// Fetches one member's conversation and records the outcome: a session in m_sessions, or a reason
// in m_unfetchable. Afterwards it finishes a choice that was waiting for this fetch and starts a
// second fetch if a message came in meanwhile. A failure leaves an earlier cached session in
// place.
QCoro::Task<> AdminMessagePage::loadUserSession(qint64 memberId, bool forceReload)
{
    if (isOwnAccount(memberId))
        co_return;
    // A forced reload passes the cache but still stops at the next check, so a member never has
    // two fetches running at once.
    if (!forceReload && m_sessions.contains(memberId))
        co_return;
    if (m_fetching.contains(memberId))
        co_return;
    // Marked before the wait, so calls made during it see the fetch, and unmarked as soon as the
    // wait ends, so that a follow-up can pass the check above.
    m_fetching.insert(memberId);
    redraw();
    auto answer = co_await m_fetches.guard(attempt(m_services.chat.getOrCreateSession(memberId)));
    m_fetching.remove(memberId);
    if (!answer) {
        m_log.warning(u"Failed to load session for user "_qs + QString::number(memberId) + u": "_qs
                      + answer.describeForLog());
        m_unfetchable.insert(memberId, answer.describe(l10n::catalogue().pleaseTryAgainLater()));
    } else if (!*answer) {
        // The server answered without a session. There is no reason to quote, and
        // sessionFailureText turns the empty string into the general message.
        m_unfetchable.insert(memberId, QString());
    } else {
        m_unfetchable.remove(memberId);
        keepSession(memberId, **answer);
    }
    // remove both tells whether a follow-up was asked for and clears the request. If a message for
    // member 7 arrives during member 7's fetch, this is true and exactly one more fetch is
    // launched below.
    const bool again = m_refetchAfter.remove(memberId);
    if (m_selectAfterFetch && m_selectAfterFetch->id == memberId) {
        // Copied before the reset, since resetting would destroy the member that completeSelect
        // still needs.
        const AdminMemberResponse member = *m_selectAfterFetch;
        m_selectAfterFetch.reset();
        completeSelect(member);
    } else {
        redraw();
    }
    if (again)
        m_actions.launch(loadUserSession(memberId, true), u"AdminMessagePage.refetch"_qs);
}

// Replaces any session cached for this member and passes the unread count on only when it differs
// from the one already held.
void AdminMessagePage::keepSession(qint64 memberId, const ChatSession &session)
{
    m_sessions.insert(memberId, session);
    // The server's count of what the administrator has not read, unless that conversation is open now (the
    // chat view keeps that one at zero).
    if (m_services.unread && !m_services.unread->isUserInSession(session.id)
        && m_services.unread->getSessionUnreadCount(session.id) != int(session.userUnreadCount))
        m_services.unread->setListedSessionUnreadCount(session.id, int(qMax<qint64>(0, session.userUnreadCount)),
                                                       session.latestMessageId);
}

void AdminMessagePage::selectMember(const AdminMemberResponse &member)
{
    m_actions.launch(runSelect(member), u"AdminMessagePage.select"_qs);
}

// Takes the member by value because the coroutine goes on after the caller's reference may have
// ended. Loading stays on until finishSelect turns it off, whichever path gets there.
QCoro::Task<> AdminMessagePage::runSelect(AdminMemberResponse member)
{
    // A newer choice cancels one still waiting for its prefetch.
    m_selectAfterFetch.reset();
    pageState().setLoading(true);
    // A fetch under way for this member is the one to wait for.
    if (m_fetching.contains(member.id)) {
        // loadUserSession sees this when the running fetch ends and completes the choice itself,
        // so there is nothing more to do here.
        m_selectAfterFetch = member;
        co_return;
    }
    // Forced, so opening a member fetches the conversation afresh even when a prefetch has cached
    // it.
    auto done = co_await m_fetches.guard(attempt(loadUserSession(member.id, true)));
    // Reached only if the load itself throws. A refused request has been caught inside
    // loadUserSession and is reported by completeSelect.
    if (!done) {
        pageState().setLoading(false);
        AppToast::error(this, adminFailureText(u"載入聊天會話失敗: "_qs, done.failure()));
        co_return;
    }
    // Another member chosen meanwhile wins.
    if (m_selectAfterFetch)
        co_return;
    completeSelect(member);
}

// Whether the choice waited for a prefetch or loaded on its own, a conversation the server will not give (the
// administrator's own row among them) says why.
void AdminMessagePage::completeSelect(const AdminMemberResponse &member)
{
    if (m_unfetchable.contains(member.id))
        AppToast::error(this, sessionFailureText(member.id));
    // The member becomes the selected one even after a failure, so that the chat area can show the
    // reason too.
    finishSelect(member);
}

QString AdminMessagePage::sessionFailureText(qint64 memberId) const
{
    // An empty or absent reason gives the bare message, while a reason such as "timeout" is added
    // after a colon.
    const QString reason = m_unfetchable.value(memberId);
    return reason.isEmpty() ? u"載入聊天會話失敗"_qs : u"載入聊天會話失敗: "_qs + reason;
}

void AdminMessagePage::finishSelect(const AdminMemberResponse &member)
{
    m_selected = member;
    const auto cached = m_sessions.constFind(member.id);
    // Stays empty when no conversation is cached, which makes showChatArea keep its placeholder.
    m_current = cached == m_sessions.constEnd() ? std::nullopt : std::optional<ChatSession>(*cached);
    if (ResponsiveHelper::isMobile(this))
        m_chatOpen = true;
    pageState().setLoading(false);
    // On a phone the choice moves from list to chat and needs a new frame. On wider windows the
    // arrangement stays the same and a redraw is enough.
    if (arrangementFor() != m_arrangement) {
        m_arrangement = arrangementFor();
        arrange();
    }
    redraw();
}

// Ticks are independent of the open conversation. They are not cleared by a new load, so the badge
// can count members who are not on the current page.
void AdminMessagePage::toggleUserSelection(qint64 memberId, bool ticked)
{
    if (ticked)
        m_ticked.insert(memberId);
    else
        m_ticked.remove(memberId);
    redraw();
}

void AdminMessagePage::closeMobileChat()
{
    // With the selection gone arrangementFor gives the list again, and redraw then removes the
    // conversation view because no conversation is wanted.
    m_chatOpen = false;
    m_selected.reset();
    m_current.reset();
    m_arrangement = arrangementFor();
    arrange();
    redraw();
}

// --- live events ---

void AdminMessagePage::subscribeToRealTimeUpdates()
{
    if (m_services.events) {
        m_newMessages = m_services.events->getEventStream(u"NEW_MESSAGE"_qs)
                            .listen(
                                [this](const api::Json &event) {
                                    // An exception from one bad event is logged here and does not
                                    // reach the stream that delivers it.
                                    try {
                                        handleNewMessage(event);
                                    } catch (const std::exception &e) {
                                        m_log.warning(u"Error handling new message: "_qs + logTextOf(e));
                                    }
                                },
                                {}, this);
    }
    if (m_services.unread) {
        m_unreadEvents = m_services.unread->stateStream().listen(
            [this](const api::Json &event) {
                // The type is tested first because looking up a key with a default needs an
                // object. Other state events do not cause a redraw.
                if (event.is_object() && event.value("event", std::string()) == "sessionUnreadCountChanged")
                    redraw();
            },
            {}, this);
    }
}

// Events name a session, while the cache is keyed by member, so the cache is searched for the
// match. A message for a conversation not cached here is ignored, and a missing or null sessionId
// is dropped without a log entry.
void AdminMessagePage::handleNewMessage(const api::Json &event)
{
    if (!event.is_object())
        return;
    const auto found = event.find("sessionId");
    if (found == event.end() || found->is_null())
        return;
    if (!found->is_string()) {
        m_log.warning(u"Error processing new message: sessionId is not a text"_qs);
        return;
    }
    const QString sessionId = api::jsonString(*found);
    for (auto it = m_sessions.constBegin(); it != m_sessions.constEnd(); ++it) {
        if (it->id != sessionId)
            continue;
        // Copied out of the iterator before a load is launched, because that load may change
        // m_sessions.
        const qint64 memberId = it.key();
        // A fetch under way may have left before this message: one more follows it.
        if (m_fetching.contains(memberId))
            m_refetchAfter.insert(memberId);
        else
            m_actions.launch(loadUserSession(memberId, true), u"AdminMessagePage.newMessage"_qs);
        return;
    }
}

// --- layout ---

AdminMessagePage::Arrangement AdminMessagePage::arrangementFor() const
{
    // Measures the window, not this widget. A choice made on a wide window does not set
    // m_chatOpen, so narrowing it to phone size shows the list; a chat opened on a phone comes
    // back after widening and narrowing again.
    const qreal width = ResponsiveHelper::windowWidth(this);
    if (ResponsiveHelper::isMobile(width))
        return m_chatOpen && m_selected ? Arrangement::phoneChat : Arrangement::phoneList;
    return ResponsiveHelper::isTablet(width) ? Arrangement::tablet : Arrangement::desktop;
}

void AdminMessagePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the window class changes, not on each step of a drag.
    if (!m_arranged || arrangementFor() == m_arrangement)
        return;
    m_arrangement = arrangementFor();
    arrange();
    redraw();
}

void AdminMessagePage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The greys and fills follow the theme.
    if (m_arranged && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)) {
        // The header and the divider get the dark flag when they are built, so they have to be
        // built anew; redraw then recolours the icons and the badge.
        arrange();
        redraw();
    }
}

// Builds the frame for m_arrangement from scratch, so callers set that field first. Callers also
// follow it with redraw, as this only places the widgets and does not fill them.
void AdminMessagePage::arrange()
{
    m_arranged = true;
    const bool dark = kitIsDark(this);
    const bool phone = m_arrangement == Arrangement::phoneList || m_arrangement == Arrangement::phoneChat;
    // The kept views leave the old frame before it goes.
    for (QWidget *kept : {static_cast<QWidget *>(m_queryBar), m_listPanel, m_chatHost}) {
        // Deleting a frame deletes its children, so these three become hidden children of the page
        // until a branch below places them. One that no branch uses, such as the query bar beside
        // a phone chat, stays hidden.
        kept->hide();
        kept->setParent(this);
    }
    delete m_frame.data();
    // The header belonged to the deleted frame, so the old pointer must not survive it.
    m_mobileHeader = nullptr;

    auto *frame = new QWidget(m_body);
    frame->setObjectName(u"adminChatFrame"_qs);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_arrangement == Arrangement::phoneList) {
        auto *title = new QWidget;
        auto *titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        auto *filterIcon = new IconLabel(u"filter_list"_qs, 20, palette().color(QPalette::WindowText), title);
        titleRow->addWidget(filterIcon);
        titleRow->addWidget(makePlainLabel(u"篩選條件"_qs, UIText::bodyLarge(this), title), 1);
        // Hidden above and hidden again by a change of parent, so it has to be shown explicitly.
        m_queryBar->show();
        auto *tile = new SemanticExpansionTile(u"篩選條件"_qs, title, {m_queryBar}, false, true, frame);
        tile->setObjectName(u"adminChatFilterTile"_qs);
        column->addWidget(tile);
    } else if (!phone) {
        auto *top = new QWidget(frame);
        auto *topRow = new QVBoxLayout(top);
        topRow->setContentsMargins(16, 16, 16, 8);
        topRow->addWidget(m_queryBar);
        m_queryBar->show();
        column->addWidget(top);
    }
    // The selection is tested as well because the header dereferences it; without one a phone
    // falls through to the list.
    if (m_arrangement == Arrangement::phoneChat && m_selected) {
        auto *header = new MobileChatHeader(
            *m_selected, dark, [this] { closeMobileChat(); }, m_chatHost, frame);
        m_mobileHeader = header;
        column->addWidget(header, 1);
    } else if (phone) {
        // Undoes the fixed width left by a tablet or desktop arrangement, which would otherwise
        // keep the panel from filling the phone's width.
        m_listPanel->setMinimumWidth(0);
        m_listPanel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_listPanel->setParent(frame);
        column->addWidget(m_listPanel, 1);
        m_listPanel->show();
    } else {
        auto *split = new QWidget(frame);
        auto *row = new QHBoxLayout(split);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_listPanel->setFixedWidth(m_arrangement == Arrangement::tablet ? kTabletPanelWidth : kDesktopPanelWidth);
        m_listPanel->setParent(split);
        row->addWidget(m_listPanel);
        row->addWidget(adminChatLine(true, dark, split));
        m_chatHost->setParent(split);
        row->addWidget(m_chatHost, 1);
        m_listPanel->show();
        m_chatHost->show();
        column->addWidget(split, 1);
    }
    // On phones the title, counts and ticked badge are left out, matching withTicks in redraw.
    m_listHeader->setVisible(!phone);
    m_frame = frame;
    m_body->layout()->addWidget(frame);
    // Qt does not show a child added to a parent that is already visible. If the page is hidden,
    // the frame appears along with it.
    if (isVisible())
        frame->show();
}

// Brings every visible part in line with the current state, so other methods change fields and
// then call this. It may run often and does nothing before the first arrangement.
void AdminMessagePage::redraw()
{
    if (!m_arranged)
        return;
    const bool phone = m_arrangement == Arrangement::phoneList || m_arrangement == Arrangement::phoneChat;
    const QList<AdminMemberResponse> shown = filteredMembers();
    const auto &scheme = kitScheme(this);
    // Shows matches over loaded members, not the server's total: 3 matches among 50 loaded read
    // 3/50.
    m_listTitle->setText(u"用戶列表 ("_qs + QString::number(shown.size()) + u"/"_qs + QString::number(m_members.size())
                         + u")"_qs);
    if (auto *icon = m_listHeader->findChild<QLabel *>(u"adminChatListIcon"_qs))
        icon->setPixmap(kitIconPixmap(u"people"_qs, scheme.primary, 20, devicePixelRatioF()));
    m_tickedBadge->setVisible(!m_ticked.isEmpty());
    m_tickedBadge->setText(u"已選 "_qs + QString::number(m_ticked.size()));
    QFont badgeFont = m_tickedBadge->font();
    badgeFont.setPixelSize(12);
    badgeFont.setBold(true);
    m_tickedBadge->setFont(badgeFont);
    const QString badgeSheet = u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 8px; }"_qs.arg(
        cssColor(scheme.primary), cssColor(scheme.onPrimary));
    // Setting a style sheet makes Qt restyle the label even when the text is unchanged, so it is
    // set only on a real change.
    if (m_tickedBadge->styleSheet() != badgeSheet)
        m_tickedBadge->setStyleSheet(badgeSheet);

    m_list->setData(UserListViewData{
        .members = shown,
        .sessions = m_sessions,
        .loadingSessions = m_fetching,
        .selectedId = m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt,
        .tickedIds = m_ticked,
        .isLoading = pageState().isLoading(),
        .searchText = m_searchText,
        .withTicks = !phone,
    });
    showChatArea();
}

// Refreshes the placeholder, then compares the conversation that should be open with the one that
// is, and replaces the view only when they differ.
void AdminMessagePage::showChatArea()
{
    const bool dark = kitIsDark(this);
    const QColor grey = dark ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x75, 0x75, 0x75);
    if (auto *icon = m_placeholderBox->findChild<QLabel *>(u"adminChatPlaceholderIcon"_qs))
        icon->setPixmap(kitIconPixmap(u"chat_bubble_outline"_qs, grey, 64, devicePixelRatioF()));
    setTextColour(m_placeholder, grey);

    // A chosen member whose conversation could not be fetched: the chat area says so rather than asking for a
    // choice already made.
    const bool refused = m_selected && !m_current && m_unfetchable.contains(m_selected->id);
    QString placeholder = refused ? sessionFailureText(m_selected->id) : u"選擇一個用戶開始聊天"_qs;
    // Comes last so that the message for one's own account wins over a failure text.
    if (m_selected && isOwnAccount(m_selected->id))
        placeholder = l10n::catalogue().adminChatOwnAccount();
    if (m_placeholder->text() != placeholder)
        m_placeholder->setText(placeholder);
    std::optional<std::pair<qint64, QString>> wanted;
    // A view needs a chosen member, that member's session and both services. If any is missing the
    // placeholder stays.
    if (m_selected && m_current && m_services.conversations && m_services.router)
        wanted = std::pair<qint64, QString>(m_selected->id, m_current->id);
    // Keeps the open view across redraws. With key (7, "a"), a reload that brings session "a"
    // again returns here, while session "b" or another member goes on to replace the view. A
    // wanted view that does not exist is tried again.
    if (wanted == m_conversationKey && (m_conversation || !wanted))
        return;
    delete m_conversation.data();
    m_conversationKey = wanted;
    // Visible exactly when no conversation is wanted, so the old view gives way to it at once.
    m_placeholderBox->setVisible(!wanted);
    if (!wanted)
        return;
    // The callback is handed to the view and may run after the page is gone, so it checks a
    // guarded pointer before touching the page.
    QPointer<AdminMessagePage> self(this);
    auto onLoaded = [self](const ChatSession &session) {
        if (!self)
            return;
        // The view may load a newer session than the cached one. Storing it in both places keeps a
        // later redraw from going back to the old one.
        self->m_current = session;
        if (self->m_selected)
            self->keepSession(self->m_selected->id, session);
        self->redraw();
    };
    m_conversation = m_services.conversations->conversationView(*m_services.router, *m_current, m_selected->id,
                                                                std::move(onLoaded), m_chatHost);
    if (m_conversation) {
        m_chatHost->layout()->addWidget(m_conversation);
        m_conversation->show();
    } else {
        // No view was made, so the placeholder hidden above is brought back and the area is not
        // left blank.
        m_placeholderBox->show();
    }
}

// Both registrations keep their own copy of the services function and call it for each page they
// create, with that page's router.
void registerAdminChatTab(std::function<AdminMessageServices(AppRouter &)> services, PageRegistry &pages,
                          AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::messages, [services](const AdminTabContext &context, QWidget *parent) {
        // No state is passed, so the tab works on the shared page state.
        return new AdminMessagePage(services(context.router), parent);
    });
    AdminRoutes::registerPage<AdminMessageRoute>(pages, [services](AppRouter &router, QWidget *parent) -> QWidget * {
        // The routed page gets a state of its own, so its paging and loading do not disturb the
        // shared one.
        return new AdminMessagePage(services(router), parent, std::make_shared<AdminPageState>());
    });
}

} // namespace porlu::features::admin
