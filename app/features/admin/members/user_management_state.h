#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/admin_member_response.h"
#include "porlu/api/model/member_search_param.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class AdminMembersApi;
}

namespace porlu::features::admin {

class AdminPageState;

// The query form's values; absent until chosen and after Clear.
struct MemberQueryForm {
    std::optional<QString> keyword;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> status; // a status wire value
};

// What the create or edit form sends.
struct MemberFormValues {
    QString username;
    QString password; // only when creating; wiped once sent
    QString email;
    QString phone;
    QString role;   // only when creating
    QString status; // only when editing
    QString remark;
};

// How a member action ended: done with its success text, or refused with the failure in words.
struct MemberActionResult {
    bool done = false;
    QString message;
    std::exception_ptr failure;
};

// What the member page knows and does apart from its widgets: the query form, the server page of members, the
// search it sends, the cards' counts, the load error, and the status, delete, create and edit requests.
class UserManagementState : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kOnlineWindowSecs = 300;

    // A load's failure shows as a toast on `failureTarget` while it is visible (none: no toast).
    UserManagementState(const api::AdminMembersApi &members, std::shared_ptr<AdminPageState> pageState,
                        QWidget *failureTarget = nullptr, QObject *parent = nullptr);
    ~UserManagementState() override;

    static QString roleText(const QString &wire);
    static QString statusText(const QString &wire);
    static QStringList statusWires();

    MemberQueryForm &form() { return m_form; }
    const MemberQueryForm &form() const { return m_form; }
    void clearForm() { m_form = MemberQueryForm(); }
    const QList<api::AdminMemberResponse> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after a load that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // The search body of the current page: with the filters of a search, or with none.
    api::MemberSearchParam searchParam(const std::optional<MemberQueryForm> &filters) const;
    // Asks for the current page. Only the newest load applies its answer: the rows and total replace those
    // shown; a failure keeps the rows and sets the load error. A quiet load (a header sort) leaves the loading
    // flag alone.
    QCoro::Task<> load(std::optional<MemberQueryForm> filters, bool showLoading = true);
    // Lists every member again, unawaited.
    void reload();

    // The three cards' values: the rows, today's new members, the online members.
    QList<qint64> statValues();
    void setStatClock(std::function<QDateTime()> clock) { m_statClock = std::move(clock); }

    // Each reloads the list once done.
    QCoro::Task<MemberActionResult> changeStatus(qint64 memberId, QString status);
    QCoro::Task<MemberActionResult> deleteMember(qint64 memberId);
    // Edits `member`, or creates one when there is none.
    QCoro::Task<MemberActionResult> saveMember(std::optional<qint64> memberId, MemberFormValues values);

Q_SIGNALS:
    // A load applied the server's page: the rows, the total and the counts are new.
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();

private:
    QDateTime statNow() const;
    qint64 calculateStat(const QString &kind);
    QCoro::Task<MemberActionResult> runStatus(qint64 memberId, QString status, QString failurePrefix,
                                              QString successText);

    const api::AdminMembersApi &m_members;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::AdminMemberResponse> m_rows;
    MemberQueryForm m_form;
    std::optional<QString> m_loadError;
    std::function<QDateTime()> m_statClock;
    TimedStatCache m_stats;
};

} // namespace porlu::features::admin
