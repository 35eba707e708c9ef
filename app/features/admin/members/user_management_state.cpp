#include "features/admin/members/user_management_state.h"

#include "features/admin/framework/admin_page_state.h"

#include "core/async/attempt.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_members_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>

namespace porlu::features::admin {

using api::AdminMemberResponse;
using namespace core;

namespace {

const QString kNewUsersStat = u"newUsers"_qs;
const QString kOnlineUsersStat = u"onlineUsers"_qs;

// A write whose answer the page does not read: only its completion matters.
template<class T>
QCoro::Task<> awaitMemberWrite(QCoro::Task<T> task)
{
    co_await std::move(task);
}

} // namespace

UserManagementState::UserManagementState(const api::AdminMembersApi &members, std::shared_ptr<AdminPageState> pageState,
                                         QWidget *failureTarget, QObject *parent)
    : QObject(parent)
    , m_members(members)
    , m_pageState(pageState)
    , m_load(failureTarget, std::move(pageState), u"加載用戶列表失敗: "_qs)
    , m_stats([this] { return statNow(); })
{}

UserManagementState::~UserManagementState() = default;

QString UserManagementState::roleText(const QString &wire)
{
    const auto &l = l10n::catalogue();
    if (wire == u"ADMIN"_qs)
        return l.userRoleAdmin();
    if (wire == u"USER"_qs)
        return l.userRoleUser();
    if (wire == u"SELLER"_qs)
        return u"賣家"_qs;
    if (wire == u"DELIVERYER"_qs)
        return u"外送員"_qs;
    return wire.isEmpty() || wire == u"unknown_default_open_api"_qs ? u"-"_qs : wire;
}

QStringList UserManagementState::statusWires()
{
    return {u"ACTIVE"_qs, u"INACTIVE"_qs, u"SUSPENDED"_qs, u"BANNED"_qs, u"DELETED"_qs};
}

QString UserManagementState::statusText(const QString &wire)
{
    const auto &l = l10n::catalogue();
    if (wire == u"ACTIVE"_qs)
        return l.userStatusActive();
    if (wire == u"INACTIVE"_qs)
        return l.disabled();
    if (wire == u"SUSPENDED"_qs)
        return l.userStatusSuspended();
    if (wire == u"BANNED"_qs)
        return l.userStatusBanned();
    if (wire == u"DELETED"_qs)
        return l.deleted();
    return wire.isEmpty() || wire == u"unknown_default_open_api"_qs ? u"-"_qs : wire;
}

api::MemberSearchParam UserManagementState::searchParam(const std::optional<MemberQueryForm> &filters) const
{
    api::MemberSearchParam param;
    param.page = m_pageState->currentPage();
    param.size = m_pageState->pageSize();
    if (m_pageState->sortColumnIndex() == 0) {
        param.sortBy = u"id"_qs;
        param.sortDirection = m_pageState->sortAscending() ? u"ASC"_qs : u"DESC"_qs;
    }
    if (filters) {
        param.keyword = filters->keyword;
        if (filters->startDate)
            param.startDate = api::WireDateTime::fromQDateTime(*filters->startDate);
        if (filters->endDate)
            param.endDate = api::WireDateTime::fromQDateTime(*filters->endDate);
        if (filters->status)
            param.status = api::MemberSearchParamStatusEnum::fromWireText(*filters->status);
    }
    return param;
}

QCoro::Task<> UserManagementState::load(std::optional<MemberQueryForm> filters, bool showLoading)
{
    std::optional<AdminListLoad::Ticket> ticket;
    if (showLoading)
        ticket.emplace(m_load.begin());
    api::MemberSearchParam param = searchParam(filters);
    auto reply = co_await m_load.await(m_members.searchMembers(std::move(param)));
    if (!reply) {
        m_loadError = m_load.failurePrefix()
                      + ErrorDisplayHelper::getErrorMessage(reply.failure(), ErrorDisplayHelper::defaultMessage());
        Q_EMIT loadFailed();
        co_return;
    }
    m_loadError.reset();
    // No body is an empty page.
    m_rows = *reply ? (*reply)->content : QList<AdminMemberResponse>();
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    m_stats.clear();
    m_pageState->updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    Q_EMIT rowsLoaded();
}

void UserManagementState::reload()
{
    m_load.launch(load(std::nullopt), u"UserManagementPage.reload"_qs);
}

QDateTime UserManagementState::statNow() const
{
    return m_statClock ? m_statClock() : QDateTime::currentDateTime();
}

qint64 UserManagementState::calculateStat(const QString &kind)
{
    if (const std::optional<qint64> kept = m_stats.count(kind))
        return *kept;
    // Both counts share one time, so both are counted together.
    const QDateTime now = statNow();
    const qint64 since = now.toMSecsSinceEpoch() - kOnlineWindowSecs * 1000;
    const QDate today = now.toLocalTime().date();
    qint64 online = 0;
    qint64 joined = 0;
    for (const AdminMemberResponse &row : std::as_const(m_rows)) {
        online += row.updatedAt.millisecondsSinceEpoch() > since ? 1 : 0;
        joined += row.createdAt.date() == today ? 1 : 0;
    }
    m_stats.store({{kNewUsersStat, joined}, {kOnlineUsersStat, online}});
    return kind == kNewUsersStat ? joined : online;
}

QList<qint64> UserManagementState::statValues()
{
    return {m_rows.size(), calculateStat(kNewUsersStat), calculateStat(kOnlineUsersStat)};
}

QCoro::Task<MemberActionResult> UserManagementState::changeStatus(qint64 memberId, QString status)
{
    const QString success = u"用戶狀態已更新為: "_qs + statusText(status);
    return runStatus(memberId, std::move(status), u"更新用戶狀態失敗: "_qs, success);
}

QCoro::Task<MemberActionResult> UserManagementState::deleteMember(qint64 memberId)
{
    // A deleted member keeps the account with the status "DELETED".
    return runStatus(memberId, u"DELETED"_qs, u"刪除用戶失敗: "_qs, u"用戶已刪除"_qs);
}

QCoro::Task<MemberActionResult> UserManagementState::runStatus(qint64 memberId, QString status, QString failurePrefix,
                                                               QString successText)
{
    QCoro::Task<std::optional<api::User>> change = m_members.updateMemberStatus(memberId, status);
    const Outcome<std::optional<api::User>> done = co_await m_actions.guard(attempt(std::move(change)));
    if (!done)
        co_return MemberActionResult{.message = adminFailureText(failurePrefix, done.failure()),
                                     .failure = done.failure()};
    reload();
    co_return MemberActionResult{.done = true, .message = successText};
}

QCoro::Task<MemberActionResult> UserManagementState::saveMember(std::optional<qint64> memberId, MemberFormValues values)
{
    // Not guarded: the typed password is wiped even when the state went meanwhile.
    QPointer<UserManagementState> self(this);
    const bool editing = memberId.has_value();
    Outcome<void> done;
    if (editing) {
        api::MemberUpdateParam param;
        param.id = QString::number(*memberId);
        param.username = values.username;
        param.email = values.email;
        param.phone = values.phone;
        param.status = api::MemberUpdateParamStatusEnum::fromWireText(values.status)
                           .value_or(api::MemberUpdateParamStatusEnum::ACTIVE);
        param.remark = values.remark;
        QCoro::Task<> write = awaitMemberWrite(m_members.updateMemberByAdmin(*memberId, std::move(param)));
        done = co_await attempt(std::move(write));
    } else {
        api::AdminCreateUserParam param;
        param.username = values.username;
        param.password = values.password;
        param.email = values.email;
        param.phone = values.phone;
        param.role = values.role;
        param.remark = values.remark;
        QCoro::Task<> write = awaitMemberWrite(m_members.createUserByAdmin(std::move(param)));
        done = co_await attempt(std::move(write));
    }
    // The typed password is not kept past its request.
    values.password.fill(u'\0');
    values.password.clear();
    if (!self)
        co_return MemberActionResult{};
    if (!done) {
        co_return MemberActionResult{
            .message = adminFailureText((editing ? u"更新"_qs : u"創建"_qs) + u"用戶失敗: "_qs, done.failure()),
            .failure = done.failure()};
    }
    reload();
    co_return MemberActionResult{.done = true, .message = editing ? u"用戶更新成功"_qs : u"創建用戶成功"_qs};
}

} // namespace porlu::features::admin

#include "moc_user_management_state.cpp"
