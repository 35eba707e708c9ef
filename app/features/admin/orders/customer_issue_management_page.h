#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/customer_issue.h"
#include "porlu/api/model/issue_search_param.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

namespace porlu::core {
class CustomerIssueRepository;
}

namespace porlu::features::admin {

struct AdminCustomerIssuesServices {
    core::CustomerIssueRepository &issues;
};

class CustomerIssueManagementPage : public BaseManagementPage<api::CustomerIssue>
{
    Q_OBJECT

public:
    CustomerIssueManagementPage(AdminCustomerIssuesServices services, QWidget *parent = nullptr,
                                std::shared_ptr<AdminPageState> state = nullptr);
    ~CustomerIssueManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::CustomerIssue> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::CustomerIssue &issue) override;
    QWidget *buildCard(const api::CustomerIssue &issue, QWidget *parent) override;
    QWidget *buildActionButtons(const api::CustomerIssue &issue, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    const QList<api::CustomerIssue> &issues() const { return m_issues; }
    api::IssueSearchParam searchParam() const;
    void onSearch();
    void onClear();
    void setType(std::optional<api::IssueSearchParamIssueTypeEnum> type);
    void setStatus(std::optional<api::IssueSearchParamStatusEnum> status);
    void setUsername(const std::optional<QString> &name);
    void setDateRange(const QDateTime &start, const QDateTime &end);
    QString resolutionRate() const;
    void showIssueDetails(const api::CustomerIssue &issue);
    void handleProcessIssue(const api::CustomerIssue &issue);
    void handleCloseIssue(const api::CustomerIssue &issue);
    QDialog *openDialog() const { return m_dialog; }

private:
    QCoro::Task<> loadData();
    QCoro::Task<> runDetails(api::CustomerIssue issue);
    QCoro::Task<> runProcess(api::CustomerIssue issue);
    QCoro::Task<> runClose(api::CustomerIssue issue);

    AdminCustomerIssuesServices m_services;
    AdminListLoad m_load;
    QList<api::CustomerIssue> m_issues;
    std::optional<api::IssueSearchParamStatusEnum> m_status;
    std::optional<api::IssueSearchParamIssueTypeEnum> m_type;
    std::optional<QString> m_username;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    QPointer<QDialog> m_dialog;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
