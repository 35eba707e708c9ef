/*
 * Declares the abstract repository for customer issues and its default implementation over the
 * DefaultApi client. Callers hold the base class returned by create(); searching and creating take
 * a parameter object, while the operations on one existing issue take its id. All results are
 * optional and arrive through QCoro tasks, so an empty answer has to be handled after each await.
 */
#pragma once

#include "porlu/api/model/create_issue_param.h"
#include "porlu/api/model/customer_issue.h"
#include "porlu/api/model/issue_search_param.h"
#include "porlu/api/model/page_customer_issue.h"
#include "porlu/api/model/reply_issue_param.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {

// Customer issues of users and administrators. Failures of the endpoint pass through unchanged.
class CustomerIssueRepository
{
public:
    // Deleting the default implementation through the base pointer from create() relies on this
    // being virtual.
    virtual ~CustomerIssueRepository() = default;
    // The default implementation over the given DefaultApi; it outlives the repository.
    static std::unique_ptr<CustomerIssueRepository> create(api::DefaultApi &api);

    virtual QCoro::Task<std::optional<api::PageCustomerIssue>> searchIssues(api::IssueSearchParam param) = 0;
    virtual QCoro::Task<std::optional<api::CustomerIssue>> getIssue(QString issueId) = 0;
    virtual QCoro::Task<std::optional<api::CustomerIssue>> createIssue(api::CreateIssueParam param) = 0;
    // Returns an optional issue, not the reply alone, as closeIssue() does too.
    virtual QCoro::Task<std::optional<api::CustomerIssue>> replyIssue(QString issueId, api::ReplyIssueParam param) = 0;
    virtual QCoro::Task<std::optional<api::CustomerIssue>> closeIssue(QString issueId) = 0;
};

class DefaultCustomerIssueRepository final : public CustomerIssueRepository
{
public:
    explicit DefaultCustomerIssueRepository(api::DefaultApi &api)
        : m_api(api)
    {}

    QCoro::Task<std::optional<api::PageCustomerIssue>> searchIssues(api::IssueSearchParam param) override;
    QCoro::Task<std::optional<api::CustomerIssue>> getIssue(QString issueId) override;
    QCoro::Task<std::optional<api::CustomerIssue>> createIssue(api::CreateIssueParam param) override;
    QCoro::Task<std::optional<api::CustomerIssue>> replyIssue(QString issueId, api::ReplyIssueParam param) override;
    QCoro::Task<std::optional<api::CustomerIssue>> closeIssue(QString issueId) override;

private:
    // A plain reference without ownership.
    api::DefaultApi &m_api;
};

} // namespace porlu::core
