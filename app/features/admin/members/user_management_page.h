#pragma once

#include "features/admin/framework/base_management_page.h"
#include "features/admin/members/user_management_state.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/admin_member_response.h"
#include "porlu/api/model/member_search_param.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace porlu::api {
class AdminMembersApi;
class AuthApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminStatCard;
class DateRangePickerField;
class StatusDropdownField;
class TextInputField;
struct QueryDateRangeSettings;
enum class NewPasswordSource;

struct UserManagementServices {
    const api::AdminMembersApi &members;
    const api::AuthApi &auth;
    // The signed-in administrator's own member id, or none while it is not known.
    std::function<std::optional<qint64>()> signedInMemberId = {};
};

// The marketplace's member accounts, one server page at a time: search, create, edit, status, delete (status
// "DELETED"), password resets, details and the hand-over to the member's transactions. Only Search applies the
// query form; every other load lists all members. The first column is sorted by the server.
class UserManagementPage : public BaseManagementPage<api::AdminMemberResponse>
{
    Q_OBJECT

public:
    static constexpr QStringView kDateFormat = u"yyyy-MM-dd HH:mm:ss";
    static constexpr int kCompactActionsBelow = 1200;
    static constexpr int kLargePageRows = 100;
    static constexpr qint64 kOnlineWindowSecs = UserManagementState::kOnlineWindowSecs;

    UserManagementPage(UserManagementServices services, std::function<void(qint64)> onViewUserTransactions,
                       QWidget *parent = nullptr, std::shared_ptr<AdminPageState> state = nullptr);
    ~UserManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;

    QList<api::AdminMemberResponse> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::AdminMemberResponse &row) override;
    QWidget *buildCard(const api::AdminMemberResponse &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::AdminMemberResponse &row, QWidget *parent) override;

    static QString roleText(const QString &wire) { return UserManagementState::roleText(wire); }
    static QString statusText(const QString &wire) { return UserManagementState::statusText(wire); }
    static QStringList statusWires() { return UserManagementState::statusWires(); }
    static QString pwaVisitModeText(const QString &wire);
    // The PWA chip's summary and tooltip.
    static QString pwaSummary(const std::optional<api::AdminMemberPwaUsageResponse> &usage);
    static QString pwaTooltip(const std::optional<api::AdminMemberPwaUsageResponse> &usage);

    // The search body of the current page: with the filters of a search, or with none.
    api::MemberSearchParam searchParam(const std::optional<MemberQueryForm> &filters) const
    {
        return m_state.searchParam(filters);
    }

    void onSearch();
    void onClear();
    void changeStatus(const api::AdminMemberResponse &member);
    // Whether `member` is the account the administrator is signed in with.
    bool isOwnAccount(const api::AdminMemberResponse &member) const;
    void deleteMember(const api::AdminMemberResponse &member);
    void showUserForm(std::optional<api::AdminMemberResponse> member);
    void resetPassword(const api::AdminMemberResponse &member);
    void showDetails(const api::AdminMemberResponse &member);
    void goToUserTransactions(const api::AdminMemberResponse &member);

    bool usesCompactActionMenu() const;
    const MemberQueryForm &queryForm() const { return m_state.form(); }
    const QList<api::AdminMemberResponse> &rows() const { return m_state.rows(); }
    // The three cards' values: the rows, today's new members, the online members.
    QList<qint64> statValues() { return m_state.statValues(); }
    void setStatClock(std::function<QDateTime()> clock) { m_state.setStatClock(std::move(clock)); }
    UserManagementState &state() { return m_state; }

protected:
    void firstLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QueryDateRangeSettings rangeSettings();
    void rangeChosen(const QDateTime &start, const QDateTime &end);
    void refreshStatistics();
    void reload();
    QCoro::Task<> runStatusChange(api::AdminMemberResponse member);
    QCoro::Task<> runDelete(api::AdminMemberResponse member);
    // The warning before the administrator's own account leaves "ACTIVE": true to go on.
    QCoro::Task<bool> confirmOwnAccountChange(api::AdminMemberResponse member, QString status);
    QCoro::Task<> runUserForm(std::optional<api::AdminMemberResponse> member);
    QCoro::Task<> submitUserForm(std::optional<api::AdminMemberResponse> member, MemberFormValues values);
    QCoro::Task<> runReset(api::AdminMemberResponse member);
    QCoro::Task<> directReset(api::AdminMemberResponse member, QString password, NewPasswordSource source);
    QCoro::Task<> codeReset(api::AdminMemberResponse member, QString code);
    void reloadAfterReset();
    QWidget *buildPwaChip(const std::optional<api::AdminMemberPwaUsageResponse> &usage, QWidget *parent) const;
    QWidget *buildStatusCell(const api::AdminMemberResponse &row, QWidget *parent);
    // A failed load covers the rows it could not renew with its error and a retry; none hides it.
    void showLoadError(std::optional<QString> error);
    // Where the load error shows: over the rows and below the query bar.
    QRect errorArea() const;

    UserManagementServices m_services;
    std::function<void(qint64)> m_onViewUserTransactions;
    UserManagementState m_state;
    core::CoroutineScope m_actions;
    std::optional<bool> m_compactShown;
    QList<QPointer<AdminStatCard>> m_cards;
    QPointer<QWidget> m_largeNotice;
    QPointer<QWidget> m_errorView;
    QPointer<TextInputField> m_keywordField;
    QPointer<DateRangePickerField> m_rangeField;
    QPointer<StatusDropdownField> m_statusField;
};

} // namespace porlu::features::admin
