/*
 * Builds the page where a Telegram group owner sees partner standing, an invitation, applications,
 * earnings and ledger, and keeps it current through coroutines. Loaded data and busy flags live in
 * members; load() and the actions change them and call render(), which rebuilds the scroll content
 * from that state through the build functions. load() runs in a fixed order: user, invitation,
 * applications, then, for an active partner, summary and groups, and last the ledger. A newer load
 * can cancel an older one at an await, so state is written after the guarded await has returned.
 * Applying and cancelling end in a fresh load.
 */
#include "features/community_partner/presentation/tg_group_admin_page.h"

#include "features/community_partner/presentation/centre_form_dialog.h"
#include "features/community_partner/presentation/partner_centre_text.h"

#include "core/async/attempt.h"
#include "core/community_partner/domain/community_partner_names.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/widgets/community_partner_views.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/community_partner_api.h"
#include "porlu/api/endpoint_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::community_partner {

using core::kitScheme;
using core::makePartnerStatusFilter;
using core::makePartnerText;
using core::partnerGroupFallback;
using core::partnerIdText;

namespace {

// Status colours that stay the same in every theme. The primary, error and muted tones used beside
// them are read from kitScheme() instead, which is why most of the colour functions below need a
// widget as context.
const QColor kCentreOrange(0xF5, 0x7C, 0x00);
const QColor kCentreGreen(0x2E, 0x7D, 0x32);
const QColor kCentreBlue(0x19, 0x76, 0xD2);

// Common path for the API calls on this page. Callers put the request in a std::function, name T
// explicitly and pass the resulting task to core::attempt, whose result tests false on failure and
// offers describe() for the message. T is itself an optional, so a successful call may still carry
// no body.
template<class T>
QCoro::Task<T> centreWrapped(std::function<QCoro::Task<T>()> call)
{
    return core::ApiWrapper::wrap<T>(std::move(call));
}

// Converts to local time before formatting, so the calendar day can move: 16:30 UTC reads 00:30 of
// the next day at UTC+8. A missing value gives an empty string, so a caller that wants no pill at
// all has to test the value first, as is done for expiresAt and availableAt.
QString centreDate(const std::optional<api::WireDateTime> &value, const QString &pattern)
{
    if (!value)
        return QString();
    return value->toQDateTime().toLocalTime().toString(pattern);
}

// The icon is drawn in the full colour on a 12 % tint of it. The fixed 44 by 44 size keeps the
// tile from being stretched or squeezed by the title row, whose column takes the spare width.
QWidget *centreIconTile(const QString &icon, QColor colour)
{
    auto *tile = new core::IconDisc(icon, 44, 24, core::withOpacity(colour, 0.12), colour);
    tile->setCornerRadius(12);
    tile->setFixedSize(44, 44);
    return tile;
}

// One colour drives the whole badge: full strength for the text, 14 % for the fill and 55 % for
// the border. The name is for object lookup and may be left out.
QWidget *centreBadge(const QString &text, QColor colour, const QString &name = QString())
{
    auto *badge = core::makeTextLabel(text);
    badge->setObjectName(name);
    badge->setTextFormat(Qt::PlainText);
    badge->setStyleSheet(u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                         " padding: 4px 12px; font-weight: 700; }"_qs.arg(
                             core::cssColor(colour), core::cssColor(core::withOpacity(colour, 0.14)),
                             core::cssColor(core::withOpacity(colour, 0.55))));
    // Maximum makes the size hint the upper limit, so a layout with room to spare does not stretch
    // the badge beyond its text and padding.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return badge;
}

// Small rounded chip with an icon and one line of text. The context widget is read for the colour
// scheme and does not become the parent; the flow layout the pill is added to takes care of that.
QWidget *centrePill(const QString &icon, const QString &text, QWidget *context)
{
    const QColor muted = kitScheme(context).onSurfaceVariant;
    auto *pill =
        new core::RoundedPanel(core::withOpacity(kitScheme(context).surfaceContainerHighest, 0.6), Qt::transparent, 14);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(4);
    row->addWidget(new core::IconLabel(icon, 16, muted));
    auto *label = makePartnerText(text, 0.9, false, muted);
    // Without wrapping the pill keeps to one line, so a row that is too narrow moves the whole
    // pill to the next line of the flow layout rather than breaking its text.
    label->setWordWrap(false);
    row->addWidget(label);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return pill;
}

// Single place for card padding, in the order left, top, right, bottom. Without a fill AppCard
// gets nullopt; the invitation card is the one caller here that passes its own tint.
QWidget *centreCard(QWidget *child, QColor border, QWidget *context, std::optional<QColor> fill = std::nullopt)
{
    return new core::AppCard(child, border, context, QMargins(16, 16, 16, 14), fill);
}

// A row of an icon tile, a title column and an optional trailing widget.
QWidget *centreTitleRow(QWidget *tile, QWidget *title, QWidget *subtitle, QWidget *trailing)
{
    // The widgets passed in need no parent: adding them to the layouts hands them to this row.
    // Title and subtitle move over when the column is added to the row's layout, since the column
    // belongs to no widget before that.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Tile and trailing widget are pinned to the top so they stay level with the title when the
    // title or subtitle wraps over several lines.
    layout->addWidget(tile, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(title);
    if (subtitle)
        column->addWidget(subtitle);
    // The stretch of 1 gives the text column the remaining width, which pushes a trailing badge or
    // amount to the right edge.
    layout->addLayout(column, 1);
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignTop);
    return row;
}

// Shared card for loading, empty and failure states. Object names are derived from the given one:
// tgInvitationFailurePanel has the message tgInvitationFailurePanelMessage and the button
// tgInvitationFailurePanelButton, so renaming a panel renames its parts too.
QWidget *centreStatePanel(QWidget *context, const QString &name, const QString &icon, const QString &title,
                          const QString &message, const QString &actionLabel = QString(),
                          std::function<void()> action = {})
{
    const QColor muted = kitScheme(context).onSurfaceVariant;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *messageLabel = makePartnerText(message, 1.0, false, muted);
    messageLabel->setObjectName(name + u"Message"_qs);
    column->addWidget(
        centreTitleRow(centreIconTile(icon, muted), makePartnerText(title, 1.15, true), messageLabel, nullptr));
    // The button needs both a label and a callable action; with either one missing the panel is
    // purely informative.
    if (!actionLabel.isEmpty() && action) {
        QPushButton *button = core::makeOutlinedButton(actionLabel, body, u"refresh"_qs);
        button->setObjectName(name + u"Button"_qs);
        // Using body as the context object ends the connection when the panel is destroyed, so the
        // stored action cannot fire for content that render() has already replaced.
        QObject::connect(button, &QPushButton::clicked, body, std::move(action));
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    QWidget *card = centreCard(body, kitScheme(context).outlineVariant, context);
    card->setObjectName(name);
    return card;
}

// Text for the invitation badge. The status is optional, and a value missing from the answer is
// treated like one the client does not recognise.
QString centreInvitationLabel(const std::optional<api::CommunityPartnerInvitationResponseStatusEnum> &status)
{
    using S = api::CommunityPartnerInvitationResponseStatusEnum;
    // Mapping a missing status to the generated unknown value lets one switch serve both cases,
    // which then end in the default branch. The other status functions below use the same step.
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::SENT: return u"待開啟"_qs;
    case S::OPENED: return u"待申請"_qs;
    case S::APPLIED: return u"已申請"_qs;
    case S::APPROVED: return u"已通過"_qs;
    case S::REJECTED: return u"已拒絕"_qs;
    case S::EXPIRED: return u"已過期"_qs;
    case S::CANCELLED: return u"已取消"_qs;
    default: return u"未知"_qs;
    }
}

// SENT has no case of its own and falls to the default, so a freshly sent invitation is orange, as
// is an unknown status. REJECTED and EXPIRED share the error colour because neither can be
// accepted any more.
QColor centreInvitationColour(const std::optional<api::CommunityPartnerInvitationResponseStatusEnum> &status,
                              const QWidget *context)
{
    using S = api::CommunityPartnerInvitationResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::OPENED: return kCentreBlue;
    case S::APPLIED: return kitScheme(context).primary;
    case S::APPROVED: return kCentreGreen;
    case S::REJECTED:
    case S::EXPIRED: return kitScheme(context).error;
    case S::CANCELLED: return kitScheme(context).onSurfaceVariant;
    default: return kCentreOrange;
    }
}

// Text for the badge on an application card. Its wording for the four known states matches the
// labels of the application filter row, so both places need changing together.
QString centreApplicationLabel(const std::optional<api::CommunityPartnerApplicationResponseStatusEnum> &status)
{
    using S = api::CommunityPartnerApplicationResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::PENDING: return u"審核中"_qs;
    case S::APPROVED: return u"已通過"_qs;
    case S::REJECTED: return u"已拒絕"_qs;
    case S::CANCELLED: return u"已取消"_qs;
    default: return u"未知"_qs;
    }
}

// PENDING is covered by the default branch and shows orange, the same as a missing or unknown
// status. The result tints the tile, the badge and, at 40 %, the card border.
QColor centreApplicationColour(const std::optional<api::CommunityPartnerApplicationResponseStatusEnum> &status,
                               const QWidget *context)
{
    using S = api::CommunityPartnerApplicationResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::APPROVED: return kCentreGreen;
    case S::REJECTED: return kitScheme(context).error;
    case S::CANCELLED: return kitScheme(context).onSurfaceVariant;
    default: return kCentreOrange;
    }
}

// Text for the status pill of a ledger entry. It knows five states, while the ledger filter offers
// three of them; cancelled and reversed entries have a label here but no filter button.
QString centreLedgerLabel(const std::optional<api::PartnerCommissionLedgerResponseStatusEnum> &status)
{
    using S = api::PartnerCommissionLedgerResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::PENDING: return u"待結算"_qs;
    case S::PAYABLE: return u"可結算"_qs;
    case S::PAID: return u"已支付"_qs;
    case S::CANCELLED: return u"已取消"_qs;
    case S::REVERSED: return u"已沖回"_qs;
    default: return u"未知"_qs;
    }
}

// PENDING and unknown entries both take the orange default. Cancelled and reversed entries use the
// error colour, as neither leads to a payment.
QColor centreLedgerColour(const std::optional<api::PartnerCommissionLedgerResponseStatusEnum> &status,
                          const QWidget *context)
{
    using S = api::PartnerCommissionLedgerResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::PAYABLE: return kitScheme(context).primary;
    case S::PAID: return kCentreGreen;
    case S::CANCELLED:
    case S::REVERSED: return kitScheme(context).error;
    default: return kCentreOrange;
    }
}

// Text for the badge on a partner group card, which describes the group's own state and not that
// of an application for it.
QString centreGroupStatusLabel(const std::optional<api::CommunityPartnerResponseStatusEnum> &status)
{
    using S = api::CommunityPartnerResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::ACTIVE: return u"啟用"_qs;
    case S::PAUSED: return u"暫停"_qs;
    case S::DISABLED: return u"停用"_qs;
    default: return u"未知"_qs;
    }
}

// Here the default is the muted colour and not orange, because orange already means PAUSED and an
// unknown status would otherwise look like a paused group.
QColor centreGroupStatusColour(const std::optional<api::CommunityPartnerResponseStatusEnum> &status,
                               const QWidget *context)
{
    using S = api::CommunityPartnerResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::ACTIVE: return kCentreGreen;
    case S::PAUSED: return kCentreOrange;
    case S::DISABLED: return kitScheme(context).error;
    default: return kitScheme(context).onSurfaceVariant;
    }
}

} // namespace

TgGroupAdminPage::TgGroupAdminPage(TgGroupAdminServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"tgGroupAdminPage"_qs);
    // The token has to be in place before reload() below, since load() reads m_token to decide
    // whether to open an invitation. A page started without a launch address has no token and
    // shows no invitation section.
    if (m_services.launchAddress)
        m_token = extractInvitationToken(*m_services.launchAddress);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"tgGroupAdminAppBar"_qs);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    barRow->addWidget(makePartnerText(u"群主合作中心"_qs, 1.3, true), 1);
    // m_refresh and m_scroll are created once and live outside the content that render() replaces.
    // Both must exist before the first render(), which enables the one and fills the other.
    m_refresh = core::makePartnerRefreshButton(u"tgGroupAdminRefreshButton"_qs, bar);
    connect(m_refresh, &QToolButton::clicked, this, &TgGroupAdminPage::reload);
    barRow->addWidget(m_refresh);
    outer->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"tgGroupAdminScroll"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The sections wrap to the width; nothing scrolls sideways but the filter rows.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll, 1);
    // Draws the page from the initial state, so there is content before the first load starts.
    render();
    reload();
}

TgGroupAdminPage::~TgGroupAdminPage() = default;

// Entry point for the refresh button, the retry and recheck buttons and both filters. It repeats
// the whole load, not just the section the click came from.
void TgGroupAdminPage::reload()
{
    m_load.launch(load(), u"TgGroupAdminPage.load"_qs);
}

// Retries the invitation alone. It runs on m_invitationLoad and not on m_load, so the rest of the
// page keeps its data and does not go back to the spinner.
void TgGroupAdminPage::reloadInvitation()
{
    m_invitationLoad.launch(loadInvitation(), u"TgGroupAdminPage.loadInvitation"_qs);
}

// Each await goes through m_load.guard, which can end this coroutine with core::Cancelled when a
// newer load has begun. The lines after such an await then do not run, and the newer load is the
// one that clears m_loading. Calling begin() in here and not in reload() means loadSettled()
// starts a new run as well.
QCoro::Task<> TgGroupAdminPage::load()
{
    m_load.begin();
    // A further ledger page asked for before this load belongs to the list of before.
    m_more.restart();
    // A loadMore() stopped by the restart above does not reach the line that clears this flag, so
    // it is cleared here; otherwise the button for more entries would stay disabled.
    m_loadingMore = false;
    m_loading = true;
    m_pageError.reset();
    m_ledgerError.reset();
    m_ledgerPage = 0;
    // Marked as the last page until the first page has arrived, so that loadMoreLedgers() returns
    // at once in the meantime and no button for more is drawn.
    m_ledgerLast = true;
    // With these cleared, render() shows the spinner instead of old figures. m_invitation is
    // deliberately not among them as far as the page's state goes: an invitation already opened
    // stays available while it is fetched again.
    m_standing.reset();
    m_summary.reset();
    m_groups.clear();
    m_applications.clear();
    m_ledger.clear();
    render();

    api::AuthApi *auth = &m_services.auth;
    api::CommunityPartnerApi *partners = &m_services.partners;
    using User = std::optional<api::UserInfo>;
    // The request captures the API pointer by value and not the page itself. Later calls do the
    // same and copy their arguments, so a request does not depend on members that change while it
    // is under way.
    std::function<QCoro::Task<User>()> userCall = [auth] { return auth->getCurrentUser(); };
    auto user = co_await m_load.guard(core::attempt(centreWrapped<User>(std::move(userCall))));
    // Two levels have to be told apart: a false result means the call failed, while a true result
    // holding an empty optional means it succeeded without a user. The second leaves m_standing
    // unset and does not count as a failure.
    bool failed = !user;
    if (user && *user)
        m_standing = (*user)->tgPartnerSummary;
    if (!failed) {
        // Shows what is known so far. A user with a standing who is not an active partner gets the
        // access card now; an active partner still sees the spinner, because m_summary is missing.
        render();
        // A failed invitation does not fail the page: loadInvitation() reports it by toast and
        // returns normally, and the applications are loaded after it either way.
        if (m_token)
            co_await m_load.guard(loadInvitation());
        const std::optional<QString> filter = m_applicationFilter;
        using Applications = std::optional<QList<api::CommunityPartnerApplicationResponse>>;
        std::function<QCoro::Task<Applications>()> listCall = [partners, filter] {
            return partners->listMyApplications(filter);
        };
        auto applications = co_await m_load.guard(core::attempt(centreWrapped<Applications>(std::move(listCall))));
        if (!applications) {
            failed = true;
        } else {
            m_applications = applications->value_or(QList<api::CommunityPartnerApplicationResponse>());
        }
    }
    // Summary, groups and ledger are requested for active partners alone. For anyone else the load
    // ends after the applications.
    if (!failed && isActivePartner(m_standing)) {
        using Summary = std::optional<api::CommunityPartnerMeSummaryResponse>;
        using Groups = std::optional<QList<api::CommunityPartnerResponse>>;
        std::function<QCoro::Task<Summary>()> summaryCall = [partners] { return partners->mySummary(); };
        std::function<QCoro::Task<Groups>()> groupsCall = [partners] { return partners->listMyPartners(); };
        // Both tasks are created before either is awaited, so the two requests can overlap instead
        // of running one after the other. The results are then judged together, and one failure is
        // enough to give up on both.
        auto summaryTask = core::attempt(centreWrapped<Summary>(std::move(summaryCall)));
        auto groupsTask = core::attempt(centreWrapped<Groups>(std::move(groupsCall)));
        auto summary = co_await m_load.guard(std::move(summaryTask));
        auto groups = co_await m_load.guard(std::move(groupsTask));
        if (!summary || !groups) {
            failed = true;
        } else {
            m_summary = *summary;
            m_groups = groups->value_or(QList<api::CommunityPartnerResponse>());
            render();
            // The ledger comes last and is the one part allowed to fail by itself: its error goes
            // to m_ledgerError, while the groups and summary rendered just before stay visible.
            co_await m_load.guard(loadLedgerPage(0, true, u"分潤流水暫時無法載入，群組與摘要仍可查看。"_qs));
        }
    }
    // A failed user, application, summary or group request ends in the same fixed message, which
    // makes render() replace the sections with the error card.
    if (failed)
        m_pageError = kLoadFailure;
    m_loading = false;
    render();
}

// Lets an action reload the page and still finish. Without the catch, a refresh that overtakes
// this load would end the calling action too, and its busy flag would stay set. Other exceptions
// pass through.
QCoro::Task<> TgGroupAdminPage::loadSettled()
{
    // A newer load that overtakes this one finishes the work; the caller goes on either way.
    try {
        co_await load();
    } catch (const core::Cancelled &) {
    }
}

// Opens the invitation for the launch token. It is reached from load() and from the retry button,
// and it returns without a request when there is no token or an empty one.
QCoro::Task<> TgGroupAdminPage::loadInvitation()
{
    if (!m_token || m_token->isEmpty())
        co_return;
    // The token comes from outside: one that would leave its path segment is refused before any request.
    if (api::endpoint::climbsOutOfSegment(*m_token)) {
        core::AppToast::error(this, u"載入邀請失敗: 邀請連結無效"_qs);
        render();
        co_return;
    }
    m_loadingInvitation = true;
    render();
    api::CommunityPartnerApi *partners = &m_services.partners;
    // Copied so the request keeps the token it was checked with, whatever happens to the member
    // during the wait.
    const QString token = *m_token;
    using Invitation = std::optional<api::CommunityPartnerInvitationResponse>;
    std::function<QCoro::Task<Invitation>()> call = [partners, token] { return partners->openInvitation(token); };
    auto opened = co_await m_invitationLoad.guard(core::attempt(centreWrapped<Invitation>(std::move(call))));
    // An answer without a body clears m_invitation, and the section then shows the failure panel.
    // A failed call leaves the member as it was, so an invitation opened earlier remains on screen
    // beside the toast.
    if (opened)
        m_invitation = *opened;
    else
        core::AppToast::error(this, u"載入邀請失敗: "_qs + opened.describe(l10n::catalogue().pleaseTryAgainLater()));
    m_loadingInvitation = false;
    render();
}

// Fetches one page for both load() and loadMore(). With reset the page replaces the list, without
// it the rows are appended. It draws nothing itself; the caller has to call render() afterwards.
// Failures are recorded in m_ledgerError and not thrown, so callers continue normally.
QCoro::Task<> TgGroupAdminPage::loadLedgerPage(qint64 page, bool reset, QString failureMessage)
{
    api::CommunityPartnerApi *partners = &m_services.partners;
    const std::optional<QString> filter = m_ledgerFilter;
    using Page = std::optional<api::PagePartnerCommissionLedgerResponse>;
    std::function<QCoro::Task<Page>()> call = [partners, page, filter] { return partners->myLedgers(page, filter); };
    auto answer = co_await m_more.guard(core::attempt(centreWrapped<Page>(std::move(call))));
    if (!answer) {
        // Only a failed first page empties the list. A failed further page keeps the rows and the
        // page number, so the position in the list is not lost.
        if (reset) {
            m_ledger.clear();
            m_ledgerPage = 0;
            m_ledgerLast = true;
        }
        m_ledgerError = failureMessage;
        co_return;
    }
    const api::PagePartnerCommissionLedgerResponse body = answer->value_or(api::PagePartnerCommissionLedgerResponse{});
    m_ledgerError.reset();
    // The server's own page number wins, and the requested one fills in when it is missing. After
    // page 0 has answered with number 0, loadMore() asks for page 1.
    m_ledgerPage = body.number.value_or(page);
    // A missing flag counts as the last page, which stops paging rather than offering pages that
    // may not exist.
    m_ledgerLast = body.last.value_or(true);
    if (reset)
        m_ledger = body.content;
    else
        m_ledger.append(body.content);
}

// Ignores the click while a page is on its way or when none is left, so the same page is not
// appended twice.
void TgGroupAdminPage::loadMoreLedgers()
{
    if (m_loadingMore || m_ledgerLast)
        return;
    m_more.launch(loadMore(), u"TgGroupAdminPage.loadMore"_qs);
}

// The flag is set and drawn before the request so the button is disabled during the wait. If
// load() restarts m_more in the meantime, the rest of this function is dropped and load() clears
// the flag.
QCoro::Task<> TgGroupAdminPage::loadMore()
{
    m_loadingMore = true;
    render();
    co_await loadLedgerPage(m_ledgerPage + 1, false, u"載入更多分潤流水失敗，請稍後重試。"_qs);
    m_loadingMore = false;
    render();
}

// Picking the filter already in force does nothing. A new one reloads the whole page, which also
// starts the ledger again at page 0; nullopt stands for all statuses.
void TgGroupAdminPage::selectLedgerStatus(std::optional<QString> status)
{
    if (status == m_ledgerFilter)
        return;
    m_ledgerFilter = std::move(status);
    reload();
}

// The same rule as for the ledger filter, but the value is passed on to listMyApplications() by
// the next load.
void TgGroupAdminPage::selectApplicationStatus(std::optional<QString> status)
{
    if (status == m_applicationFilter)
        return;
    m_applicationFilter = std::move(status);
    reload();
}

// Checks what runApplyInvitation() takes for granted: it dereferences m_invitation without testing
// it. The m_dialog test keeps a second dialog from opening over the first.
void TgGroupAdminPage::applyInvitation()
{
    if (!m_token || m_token->isEmpty() || !m_invitation || m_dialog)
        return;
    m_actions.launch(runApplyInvitation(), u"TgGroupAdminPage.applyInvitation"_qs);
}

QCoro::Task<> TgGroupAdminPage::runApplyInvitation()
{
    // A copy, because a load can replace or clear m_invitation while the dialog is open.
    const api::CommunityPartnerInvitationResponse invitation = *m_invitation;
    auto *dialog = new CentreFormDialog(
        u"invitationApplyDialog"_qs, u"接受群主合作邀請"_qs,
        {
            {u"groupTitle"_qs, u"TG 群名稱"_qs, QString(), invitation.telegramGroupTitle.value_or(QString())},
            {u"displayName"_qs, u"顯示名稱"_qs, QString(), invitation.displayName.value_or(QString())},
            {u"notes"_qs, u"申請備註"_qs, QString(), QString(), true},
        },
        u"送出申請"_qs, this);
    m_dialog = dialog;
    const bool accepted = co_await m_actions.guard(core::dialogAccepted(dialog));
    // The fields are read before deleteLater() and before the result is examined, so the dialog is
    // disposed of on one path whether it was accepted or dismissed. For a dismissed dialog the
    // request is simply dropped.
    api::CommunityPartnerInvitationApplyRequest request;
    request.telegramGroupTitle = dialog->optionalText(u"groupTitle"_qs);
    request.displayName = dialog->optionalText(u"displayName"_qs);
    request.applicantNotes = dialog->optionalText(u"notes"_qs);
    dialog->deleteLater();
    // The token is tested again after the wait for the dialog, during which other code on the page
    // could run, and because it is about to go into the path of a second request.
    if (!accepted || !m_token || api::endpoint::climbsOutOfSegment(*m_token))
        co_return;
    m_applying = true;
    render();
    api::CommunityPartnerApi *partners = &m_services.partners;
    const QString token = *m_token;
    using Answer = std::optional<api::CommunityPartnerApplicationResponse>;
    std::function<QCoro::Task<Answer>()> call = [partners, token, request] {
        return partners->applyInvitation(token, request);
    };
    auto applied = co_await m_actions.guard(core::attempt(centreWrapped<Answer>(std::move(call))));
    if (applied) {
        core::AppToast::success(this, u"已提交群主合作申請"_qs);
        // The reload comes before m_applying is cleared, so the accept button stays disabled until
        // the new invitation status is there. That keeps the same invitation from being submitted
        // again in between.
        co_await m_actions.guard(loadSettled());
    } else {
        core::AppToast::error(this,
                              u"提交邀請申請失敗: "_qs + applied.describe(l10n::catalogue().pleaseTryAgainLater()));
    }
    m_applying = false;
    render();
}

// Used by both the access card and the button in the application section. It refuses while a
// dialog is open or a submission is still running.
void TgGroupAdminPage::openApplicationDialog()
{
    if (m_dialog || m_submitting)
        return;
    m_actions.launch(runNewApplication(), u"TgGroupAdminPage.openApplicationDialog"_qs);
}

QCoro::Task<> TgGroupAdminPage::runNewApplication()
{
    CentreField groupId{u"groupId"_qs, u"Telegram Group ID"_qs, u"必填，可填 -100 開頭的群組 ID"_qs};
    // The group ID is the one field here with a validator; title, display name and notes may be
    // left blank and are read through optionalText().
    groupId.validator = centreRequiredGroupId;
    auto *dialog = new CentreFormDialog(u"partnerApplicationDialog"_qs, u"申請新增群"_qs,
                                        {
                                            groupId,
                                            {u"groupTitle"_qs, u"TG 群名稱"_qs},
                                            {u"displayName"_qs, u"顯示名稱"_qs},
                                            {u"notes"_qs, u"申請備註"_qs, QString(), QString(), true},
                                        },
                                        u"送出申請"_qs, this);
    m_dialog = dialog;
    const bool accepted = co_await m_actions.guard(core::dialogAccepted(dialog));
    api::CommunityPartnerApplicationRequest request;
    // The ID is parsed even when the dialog was dismissed, and its text may then not be a number.
    // The 0 merely fills the field in that case, as the request is dropped a few lines below.
    request.telegramGroupId = centreReadInteger(dialog->text(u"groupId"_qs)).value_or(0);
    request.telegramGroupTitle = dialog->optionalText(u"groupTitle"_qs);
    request.displayName = dialog->optionalText(u"displayName"_qs);
    request.applicantNotes = dialog->optionalText(u"notes"_qs);
    dialog->deleteLater();
    if (!accepted)
        co_return;
    m_submitting = true;
    render();
    api::CommunityPartnerApi *partners = &m_services.partners;
    using Answer = std::optional<api::CommunityPartnerApplicationResponse>;
    std::function<QCoro::Task<Answer>()> call = [partners, request] { return partners->submitMyApplication(request); };
    auto sent = co_await m_actions.guard(core::attempt(centreWrapped<Answer>(std::move(call))));
    if (sent) {
        core::AppToast::success(this, u"群主申請已送出"_qs);
        // As after accepting an invitation, the list is reloaded first and the button released
        // afterwards, so the new application is visible by the time another can be started.
        co_await m_actions.guard(loadSettled());
    } else {
        core::AppToast::error(this, u"提交群主申請失敗: "_qs + sent.describe(l10n::catalogue().pleaseTryAgainLater()));
    }
    m_submitting = false;
    render();
}

// An application without an ID cannot be addressed on the server, so it is refused here with a
// toast and no request is made.
void TgGroupAdminPage::cancelApplication(const api::CommunityPartnerApplicationResponse &application)
{
    if (!application.id) {
        core::AppToast::error(this, u"此申請缺少 ID，無法取消"_qs);
        return;
    }
    m_actions.launch(runCancel(*application.id), u"TgGroupAdminPage.cancelApplication"_qs);
}

// Takes the ID by value because the reload clears m_applications. m_cancellingId marks which card
// is busy, so the cancel buttons of other pending applications are not disabled.
QCoro::Task<> TgGroupAdminPage::runCancel(qint64 id)
{
    m_cancellingId = id;
    render();
    api::CommunityPartnerApi *partners = &m_services.partners;
    using Answer = std::optional<api::CommunityPartnerApplicationResponse>;
    std::function<QCoro::Task<Answer>()> call = [partners, id] { return partners->cancelMyApplication(id); };
    auto cancelled = co_await m_actions.guard(core::attempt(centreWrapped<Answer>(std::move(call))));
    if (cancelled) {
        core::AppToast::success(this, u"申請已取消"_qs);
        co_await m_actions.guard(loadSettled());
    } else {
        core::AppToast::error(this, u"取消申請失敗: "_qs + cancelled.describe(l10n::catalogue().pleaseTryAgainLater()));
    }
    m_cancellingId.reset();
    render();
}

// An active filter counts as history even when the list is empty. If REJECTED matches nothing, the
// filter row has to stay, or there would be no way back to the full list.
bool TgGroupAdminPage::hasApplicationHistory() const
{
    return !m_applications.isEmpty() || m_applicationFilter.has_value();
}

// Rebuilds the scroll content from the members and swaps it in, so every state change meant to be
// seen needs a call to it afterwards. Pointers to widgets inside the content do not survive the
// call.
void TgGroupAdminPage::render()
{
    m_refresh->setEnabled(!m_loading);
    auto *content = new QWidget;
    content->setObjectName(u"tgGroupAdminContent"_qs);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 32);
    column->setSpacing(16);
    const bool active = isActivePartner(m_standing);
    if (active)
        column->addWidget(buildHeader());
    // The spinner is tied to missing data and not to m_loading alone. Once the standing is known,
    // and for an active partner the summary too, the sections appear although applications or
    // ledger may still be loading.
    if (m_loading && (!m_standing || (active && !m_summary))) {
        auto *panel = new QWidget;
        panel->setObjectName(u"tgGroupAdminLoadingPanel"_qs);
        auto *box = new QVBoxLayout(panel);
        box->setContentsMargins(0, 80, 0, 80);
        box->addWidget(new core::ProgressSpinner(36, 4, panel), 0, Qt::AlignCenter);
        column->addWidget(panel);
    } else if (m_pageError) {
        auto *body = new QWidget;
        auto *box = new QVBoxLayout(body);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        box->addWidget(centreIconTile(u"error_outline"_qs, kitScheme(this).error));
        box->addSpacing(12);
        box->addWidget(makePartnerText(u"載入失敗"_qs, 1.15, true));
        auto *message = makePartnerText(*m_pageError, 1.0, false, kitScheme(this).onSurfaceVariant);
        message->setObjectName(u"tgGroupAdminErrorMessage"_qs);
        box->addWidget(message);
        box->addSpacing(12);
        QPushButton *retry = core::makeOutlinedButton(u"重試"_qs, body, u"refresh"_qs);
        retry->setObjectName(u"tgGroupAdminRetryButton"_qs);
        connect(retry, &QPushButton::clicked, this, &TgGroupAdminPage::reload);
        box->addWidget(retry, 0, Qt::AlignLeft);
        QWidget *card = centreCard(body, kitScheme(this).error, this);
        card->setObjectName(u"tgGroupAdminErrorPanel"_qs);
        column->addWidget(card);
    } else {
        if (m_token)
            column->addWidget(buildInvitationSection());
        if (!active) {
            column->addWidget(buildAccessCard());
            if (hasApplicationHistory())
                column->addWidget(buildApplicationSection(u"申請紀錄"_qs, false, false));
        } else {
            column->addWidget(buildApplicationSection(u"群主申請"_qs, true, true));
            column->addWidget(buildSummarySection());
            column->addWidget(buildGroupSection());
            column->addWidget(buildLedgerSection());
        }
    }
    // Takes up the spare height, so that a short page keeps its sections at the top of the scroll
    // area.
    column->addStretch(1);
    core::replacePartnerContent(m_scroll, content);
    m_content = content;
}

// Fixed introduction for active partners. render() adds it before it picks spinner, error or
// sections, so it stays in place through all three.
QWidget *TgGroupAdminPage::buildHeader()
{
    auto *subtitle =
        makePartnerText(u"查看 TG 群收益、結算狀態與分潤流水。"_qs, 1.0, false, kitScheme(this).onSurfaceVariant);
    QWidget *row = centreTitleRow(centreIconTile(u"groups"_qs, kitScheme(this).primary),
                                  makePartnerText(u"群主分潤中心"_qs, 1.4, true), subtitle, nullptr);
    QWidget *card = centreCard(row, kitScheme(this).primary, this);
    card->setObjectName(u"tgGroupAdminHeader"_qs);
    return card;
}

// Explains to someone who is not an active partner where they stand and offers the next step.
// Title and icon come from the copy for the access state, while the standing decides on the
// message, the button and its action.
QWidget *TgGroupAdminPage::buildAccessCard()
{
    const PartnerAccess access = partnerAccess(m_standing);
    const PartnerAccessCopy &copy = partnerAccessCopy(access);
    const PartnerStanding standing = partnerStanding(m_standing);
    const QString message = standing.canApply ? partnerAccessCopy(PartnerAccess::apply).message : copy.message;
    // Left empty when neither retry nor any of the three standings applies; the card then has no
    // buttons. With pendingReview alone, for example, the label asks to refresh the status and the
    // click runs reload().
    std::optional<QString> primaryLabel;
    if (copy.retry)
        primaryLabel = copy.actionLabel.value_or(u"重試"_qs);
    else if (standing.canApply)
        primaryLabel = u"申請新增群"_qs;
    else if (standing.pendingReview || standing.needsBinding)
        primaryLabel = u"重新整理狀態"_qs;
    const QString primaryIcon = standing.canApply ? u"add"_qs : copy.actionIcon.value_or(u"refresh"_qs);
    // Applying is blocked by a running submission and not by a load, whereas the refreshing
    // variants are blocked by a load, since reloading is what they do.
    const bool primaryEnabled = standing.canApply
                                    ? !m_submitting
                                    : !m_loading && (copy.retry || standing.pendingReview || standing.needsBinding);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = makePartnerText(copy.title, 1.15, true);
    title->setObjectName(u"tgPartnerAccessTitle"_qs);
    auto *text = makePartnerText(message, 1.0, false, kitScheme(this).onSurfaceVariant);
    text->setObjectName(u"tgPartnerAccessMessage"_qs);
    column->addWidget(centreTitleRow(centreIconTile(copy.icon, kitScheme(this).primary), title, text, nullptr));
    if (primaryLabel || standing.canApply) {
        column->addSpacing(16);
        auto *buttons = new QWidget;
        auto *flow = new core::FlowLayout(buttons, 8, 8, false);
        if (primaryLabel) {
            const bool busy = m_submitting && standing.canApply;
            QPushButton *primary = core::makeFilledButton(*primaryLabel, buttons, busy ? QString() : primaryIcon);
            primary->setObjectName(u"tgPartnerAccessPrimaryButton"_qs);
            primary->setMinimumHeight(44);
            primary->setEnabled(primaryEnabled && !busy);
            if (standing.canApply)
                connect(primary, &QPushButton::clicked, this, &TgGroupAdminPage::openApplicationDialog);
            else
                connect(primary, &QPushButton::clicked, this, &TgGroupAdminPage::reload);
            flow->addWidget(primary);
        }
        // Someone who may apply gets a second way forward: a reload, which opens the launch
        // invitation again if there is a token and reads the standing anew.
        if (standing.canApply) {
            QPushButton *again = core::makeTextButton(u"已有邀請？重新驗證"_qs, buttons, u"refresh"_qs);
            again->setObjectName(u"tgPartnerAccessRecheckButton"_qs);
            again->setMinimumHeight(44);
            again->setEnabled(!m_loading);
            connect(again, &QPushButton::clicked, this, &TgGroupAdminPage::reload);
            flow->addWidget(again);
        }
        column->addWidget(buttons);
    }
    QWidget *card = centreCard(body, kitScheme(this).primary, this);
    card->setObjectName(u"tgPartnerAccessCard"_qs);
    return card;
}

// Drawn when the page has a token. It shows the invitation if there is one, and otherwise a
// loading or a failure panel.
QWidget *TgGroupAdminPage::buildInvitationSection()
{
    // The loading panel is limited to the case without an invitation, so a reload does not hide
    // one that is already on screen.
    if (!m_invitation) {
        if (m_loadingInvitation)
            return centreStatePanel(this, u"tgInvitationLoadingPanel"_qs, u"mail"_qs, u"正在載入邀請"_qs,
                                    u"正在確認這組群主合作邀請。"_qs);
        return centreStatePanel(this, u"tgInvitationFailurePanel"_qs, u"link_off"_qs, u"邀請暫時無法載入"_qs,
                                u"請確認邀請連結是否完整，或稍後再試。"_qs, u"重試"_qs, [this] { reloadInvitation(); });
    }
    const api::CommunityPartnerInvitationResponse &invitation = *m_invitation;
    const QColor primary = kitScheme(this).primary;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The first non-empty name is used: display name, then group title, then a text made from the
    // group ID.
    auto *subtitle = makePartnerText(partnerFirstNonEmpty({invitation.displayName, invitation.telegramGroupTitle,
                                                           partnerGroupFallback(invitation.telegramGroupId)}),
                                     1.0, false, kitScheme(this).onSurfaceVariant);
    subtitle->setObjectName(u"tgInvitationSubtitle"_qs);
    column->addWidget(centreTitleRow(
        centreIconTile(u"mail"_qs, primary), makePartnerText(u"平台邀請你加入群主合作"_qs, 1.15, true), subtitle,
        centreBadge(centreInvitationLabel(invitation.status), centreInvitationColour(invitation.status, this),
                    u"tgInvitationStatusBadge"_qs)));
    if (invitation.notes && !invitation.notes->trimmed().isEmpty())
        column->addWidget(makePartnerText(invitation.notes->trimmed(), 0.9, false, kitScheme(this).onSurfaceVariant));
    auto *pills = new QWidget;
    auto *flow = new core::FlowLayout(pills, 8, 8, false);
    flow->addWidget(centrePill(u"groups"_qs, u"群組 ID "_qs + partnerIdText(invitation.telegramGroupId), this));
    if (invitation.expiresAt)
        flow->addWidget(centrePill(u"calendar_today"_qs,
                                   u"到期 "_qs + centreDate(invitation.expiresAt, u"yyyy/MM/dd HH:mm"_qs), this));
    column->addWidget(pills);
    using S = api::CommunityPartnerInvitationResponseStatusEnum;
    // Only SENT and OPENED can still be accepted. For any other status, or none, the card stays
    // purely informative.
    if (invitation.status && (invitation.status->value() == S::SENT || invitation.status->value() == S::OPENED)) {
        QPushButton *accept =
            core::makeFilledButton(u"接受邀請並申請"_qs, body, m_applying ? QString() : u"how_to_reg"_qs);
        accept->setObjectName(u"tgInvitationAcceptButton"_qs);
        accept->setEnabled(!m_applying);
        connect(accept, &QPushButton::clicked, this, &TgGroupAdminPage::applyInvitation);
        column->addWidget(accept, 0, Qt::AlignLeft);
    }
    QWidget *card = centreCard(body, primary, this, core::withOpacity(primary, 0.06));
    card->setObjectName(u"tgInvitationCard"_qs);
    return card;
}

// Active partners get the create button and the empty panel. Others pass false for both: the
// access card already offers to apply, and the section is left out unless there is history.
QWidget *TgGroupAdminPage::buildApplicationSection(const QString &title, bool showCreate, bool showEmpty)
{
    auto *section = new QWidget;
    section->setObjectName(u"tgApplicationSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(makePartnerText(title, 1.15, true), 1);
    if (showCreate) {
        QPushButton *create = core::makeFilledButton(u"申請新增群"_qs, section, m_submitting ? QString() : u"add"_qs);
        create->setObjectName(u"tgApplicationCreateButton"_qs);
        create->setEnabled(!m_submitting);
        connect(create, &QPushButton::clicked, this, &TgGroupAdminPage::openApplicationDialog);
        header->addWidget(create);
    }
    column->addLayout(header);
    if (hasApplicationHistory()) {
        // The keys are the values sent to the server as the filter, while the second texts are
        // just labels. The nullopt entry removes the filter.
        column->addWidget(makePartnerStatusFilter(
            u"tgApplicationFilter_"_qs,
            {{std::nullopt, u"全部"_qs},
             {u"PENDING"_qs, u"審核中"_qs},
             {u"APPROVED"_qs, u"已通過"_qs},
             {u"REJECTED"_qs, u"已拒絕"_qs},
             {u"CANCELLED"_qs, u"已取消"_qs}},
            m_applicationFilter, [this](std::optional<QString> status) { selectApplicationStatus(status); }, this));
    }
    // Under a filter without matches the heading and filter row above are kept, and the empty
    // panel is added if the caller asked for it.
    if (m_applications.isEmpty()) {
        if (showEmpty)
            column->addWidget(centreStatePanel(this, u"tgApplicationEmptyPanel"_qs, u"assignment"_qs,
                                               u"尚無申請紀錄"_qs,
                                               u"你可以提交 TG 群資料，審核通過後會開通正式群主分潤功能。"_qs));
        return section;
    }
    for (const api::CommunityPartnerApplicationResponse &application : std::as_const(m_applications)) {
        const QColor colour = centreApplicationColour(application.status, this);
        auto *body = new QWidget;
        auto *box = new QVBoxLayout(body);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        box->addWidget(centreTitleRow(
            centreIconTile(u"assignment"_qs, colour),
            makePartnerText(partnerFirstNonEmpty({application.displayName, application.telegramGroupTitle,
                                                  partnerGroupFallback(application.telegramGroupId)}),
                            1.1, true),
            makePartnerText(u"群組 ID："_qs + partnerIdText(application.telegramGroupId), 0.9, false,
                            kitScheme(this).onSurfaceVariant),
            centreBadge(centreApplicationLabel(application.status), colour)));
        if (application.applicantNotes && !application.applicantNotes->trimmed().isEmpty())
            box->addWidget(makePartnerText(u"申請備註："_qs + application.applicantNotes->trimmed(), 0.9, false,
                                           kitScheme(this).onSurfaceVariant));
        if (application.reviewNotes && !application.reviewNotes->trimmed().isEmpty())
            box->addWidget(makePartnerText(u"審核備註："_qs + application.reviewNotes->trimmed(), 0.9, false,
                                           kitScheme(this).onSurfaceVariant));
        auto *pills = new QWidget;
        auto *flow = new core::FlowLayout(pills, 8, 8, false);
        flow->addWidget(centrePill(u"schedule"_qs, centreDate(application.createdAt, u"yyyy/MM/dd HH:mm"_qs), this));
        if (application.partnerId)
            flow->addWidget(centrePill(u"verified"_qs, u"合作方 "_qs + QString::number(*application.partnerId), this));
        box->addWidget(pills);
        using S = api::CommunityPartnerApplicationResponseStatusEnum;
        if (application.status && application.status->value() == S::PENDING) {
            // The ID is tested first because two empty optionals compare equal. An application
            // without an ID would otherwise look busy whenever no cancellation is running.
            const bool busy = application.id && m_cancellingId == application.id;
            QPushButton *cancel = core::makeOutlinedButton(u"取消申請"_qs, body, busy ? QString() : u"close"_qs);
            cancel->setObjectName(u"tgApplicationCancelButton_"_qs + partnerIdText(application.id));
            cancel->setEnabled(!busy);
            // The application is captured by copy, since a reload clears m_applications while this
            // button may still exist.
            connect(cancel, &QPushButton::clicked, this, [this, application] { cancelApplication(application); });
            box->addWidget(cancel, 0, Qt::AlignRight);
        }
        QWidget *card = centreCard(body, core::withOpacity(colour, 0.4), this);
        card->setObjectName(u"tgApplicationCard_"_qs + partnerIdText(application.id));
        column->addWidget(card);
    }
    return section;
}

// Shows the four totals of m_summary as cards. A missing summary or a missing count reads as 0
// entries, and the amounts are then formatted from an empty optional.
QWidget *TgGroupAdminPage::buildSummarySection()
{
    auto *section = new QWidget;
    section->setObjectName(u"tgSummarySection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makePartnerText(u"分潤摘要"_qs, 1.15, true));
    const std::optional<QString> currency = m_summary ? m_summary->settlementCurrency : std::nullopt;
    // Takes a pointer to the member to read, so the test for a missing summary is written once and
    // not repeated for the three amounts.
    const auto amount = [this](std::optional<api::Number> api::CommunityPartnerMeSummaryResponse::*field) {
        return m_summary ? (*m_summary).*field : std::optional<api::Number>();
    };
    const QList<std::tuple<QString, QString, QString, QString>> metrics{
        {u"pending"_qs, u"待結算"_qs,
         partnerFormatMoney(amount(&api::CommunityPartnerMeSummaryResponse::pendingCommissionAmount), currency),
         u"schedule"_qs},
        {u"payable"_qs, u"可結算"_qs,
         partnerFormatMoney(amount(&api::CommunityPartnerMeSummaryResponse::payableCommissionAmount), currency),
         u"payments"_qs},
        {u"paid"_qs, u"已支付"_qs,
         partnerFormatMoney(amount(&api::CommunityPartnerMeSummaryResponse::paidCommissionAmount), currency),
         u"verified"_qs},
        {u"count"_qs, u"分潤筆數"_qs, QString::number(m_summary ? m_summary->ledgerCount.value_or(0) : 0),
         u"receipt_long"_qs},
    };
    auto *grid = new QWidget;
    auto *flow = new core::FlowLayout(grid, 12, 12, false);
    for (const auto &[key, label, value, icon] : metrics) {
        auto *body = new QWidget;
        auto *box = new QVBoxLayout(body);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        box->addWidget(new core::IconLabel(icon, 22, kitScheme(this).primary));
        auto *valueLabel = makePartnerText(value, 1.15, true);
        valueLabel->setObjectName(u"tgSummaryValue_"_qs + key);
        valueLabel->setWordWrap(false);
        box->addWidget(valueLabel);
        box->addWidget(makePartnerText(label, 0.9, false, kitScheme(this).onSurfaceVariant));
        QWidget *card = centreCard(body, kitScheme(this).outlineVariant, this);
        // Four columns from 720, else two.
        const int width = qMax(0, m_scroll->viewport()->width() - 32);
        const int columns = width >= 720 ? 4 : 2;
        card->setFixedWidth(qMax(120, (width - (columns - 1) * 12) / columns));
        flow->addWidget(card);
    }
    column->addWidget(grid);
    return section;
}

// One card per group the user manages, with its rate, settlement currency and payout delay. A
// missing delay is shown as 0 days and a missing currency as a text saying it is not set.
QWidget *TgGroupAdminPage::buildGroupSection()
{
    auto *section = new QWidget;
    section->setObjectName(u"tgPartnerGroupSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makePartnerText(u"我的 TG 群"_qs, 1.15, true));
    if (m_groups.isEmpty()) {
        column->addWidget(centreStatePanel(this, u"tgPartnerGroupEmptyPanel"_qs, u"groups"_qs, u"尚無群組資料"_qs,
                                           u"後端目前沒有返回此帳號可管理的 TG 群主合作方。"_qs));
        return section;
    }
    for (const api::CommunityPartnerResponse &group : std::as_const(m_groups)) {
        auto *body = new QWidget;
        auto *box = new QVBoxLayout(body);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(16);
        box->addWidget(centreTitleRow(
            centreIconTile(u"groups"_qs, kitScheme(this).primary),
            makePartnerText(partnerFirstNonEmpty({group.displayName, group.telegramGroupTitle,
                                                  partnerGroupFallback(group.telegramGroupId)}),
                            1.1, true),
            makePartnerText(u"群組 ID："_qs + partnerIdText(group.telegramGroupId), 0.9, false,
                            kitScheme(this).onSurfaceVariant),
            centreBadge(centreGroupStatusLabel(group.status), centreGroupStatusColour(group.status, this))));
        auto *pills = new QWidget;
        // Card and pills are named after the Telegram group ID, not after the position in the
        // list, so the names stay with a group when the order changes.
        pills->setObjectName(u"tgPartnerGroupPills_"_qs + partnerIdText(group.telegramGroupId));
        auto *flow = new core::FlowLayout(pills, 8, 8, false);
        // The partners' rate is a percentage already (5 is 5 %), so it is not scaled as the ledger's rates are.
        flow->addWidget(centrePill(u"percent"_qs, u"分潤 "_qs + partnerFormatPercent(group.commissionRate), this));
        flow->addWidget(
            centrePill(u"account_balance_wallet"_qs, group.settlementCurrency.value_or(u"幣種未設定"_qs), this));
        flow->addWidget(centrePill(
            u"timer"_qs, u"延遲 "_qs + QString::number(group.settlementDelayDays.value_or(0)) + u" 天"_qs, this));
        box->addWidget(pills);
        QWidget *card = centreCard(body, kitScheme(this).outlineVariant, this);
        card->setObjectName(u"tgPartnerGroupCard_"_qs + partnerIdText(group.telegramGroupId));
        column->addWidget(card);
    }
    return section;
}

// After heading and filter come either the error panel, the empty panel or the entries, followed
// by the button for the next page.
QWidget *TgGroupAdminPage::buildLedgerSection()
{
    auto *section = new QWidget;
    section->setObjectName(u"tgLedgerSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(makePartnerText(u"分潤流水"_qs, 1.15, true), 1);
    // Counts the entries loaded so far, not the total on the server, so the number grows with each
    // further page.
    auto *count =
        makePartnerText(QString::number(m_ledger.size()) + u" 筆"_qs, 0.9, false, kitScheme(this).onSurfaceVariant);
    count->setObjectName(u"tgLedgerCount"_qs);
    header->addWidget(count);
    column->addLayout(header);
    // As with the applications, a chosen filter keeps the row visible when it matches nothing, so
    // it can be undone.
    if (!m_ledger.isEmpty() || m_ledgerFilter) {
        column->addWidget(makePartnerStatusFilter(
            u"tgLedgerFilter_"_qs,
            {{std::nullopt, u"全部"_qs},
             {u"PENDING"_qs, u"待結算"_qs},
             {u"PAYABLE"_qs, u"可結算"_qs},
             {u"PAID"_qs, u"已支付"_qs}},
            m_ledgerFilter, [this](std::optional<QString> status) { selectLedgerStatus(status); }, this));
    }
    // Tested before the empty list, because a failed first page also leaves the list empty and
    // would otherwise be announced as having no entries.
    if (m_ledgerError) {
        column->addWidget(centreStatePanel(this, u"tgLedgerErrorPanel"_qs, u"receipt_long"_qs, u"流水暫時無法載入"_qs,
                                           *m_ledgerError));
        return section;
    }
    if (m_ledger.isEmpty()) {
        column->addWidget(centreStatePanel(this, u"tgLedgerEmptyPanel"_qs, u"receipt_long"_qs, u"尚無分潤流水"_qs,
                                           u"當 TG 群帶來有效訂單後，分潤紀錄會出現在這裡。"_qs));
        return section;
    }
    int index = 0;
    for (const api::PartnerCommissionLedgerResponse &entry : std::as_const(m_ledger)) {
        const QColor colour = centreLedgerColour(entry.status, this);
        auto *body = new QWidget;
        auto *box = new QVBoxLayout(body);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(16);
        // An order ID that is missing or consists of blanks is replaced by a text saying that no
        // order is linked.
        const QString order =
            entry.orderId && !entry.orderId->trimmed().isEmpty() ? entry.orderId->trimmed() : u"未關聯訂單"_qs;
        // Amounts are shown in the entry's own currency and are not converted, so entries in one
        // list may differ in currency.
        auto *amount = makePartnerText(partnerFormatMoney(entry.commissionAmount, entry.currency), 1.15, true,
                                       kitScheme(this).primary);
        amount->setWordWrap(false);
        box->addWidget(centreTitleRow(centreIconTile(u"receipt_long"_qs, colour), makePartnerText(order, 1.0, true),
                                      makePartnerText(centreDate(entry.createdAt, u"yyyy/MM/dd HH:mm"_qs), 0.9, false,
                                                      kitScheme(this).onSurfaceVariant),
                                      amount));
        auto *pills = new QWidget;
        auto *flow = new core::FlowLayout(pills, 8, 8, false);
        flow->addWidget(centrePill(u"flag"_qs, centreLedgerLabel(entry.status), this));
        flow->addWidget(
            centrePill(u"shopping_bag"_qs, u"基準 "_qs + partnerFormatMoney(entry.baseAmount, entry.currency), this));
        flow->addWidget(centrePill(u"percent"_qs, partnerFormatRate(entry.commissionRate), this));
        if (entry.availableAt)
            flow->addWidget(centrePill(u"calendar_today"_qs, centreDate(entry.availableAt, u"yyyy/MM/dd"_qs), this));
        box->addWidget(pills);
        QWidget *card = centreCard(body, kitScheme(this).outlineVariant, this);
        // Named by position, so tgLedgerCard_0 is the first entry. The numbering runs on across
        // appended pages and starts again at 0 with each render().
        card->setObjectName(u"tgLedgerCard_"_qs + QString::number(index++));
        column->addWidget(card);
    }
    // Drawn while the server reports further pages. During a request the button is disabled and
    // loses its icon, in step with the check in loadMoreLedgers().
    if (!m_ledgerLast) {
        QPushButton *more =
            core::makeOutlinedButton(u"載入更多"_qs, section, m_loadingMore ? QString() : u"expand_more"_qs);
        more->setObjectName(u"tgLedgerMoreButton"_qs);
        more->setEnabled(!m_loadingMore);
        connect(more, &QPushButton::clicked, this, &TgGroupAdminPage::loadMoreLedgers);
        column->addWidget(more, 0, Qt::AlignLeft);
    }
    return section;
}

} // namespace porlu::features::community_partner

#include "moc_tg_group_admin_page.cpp"
