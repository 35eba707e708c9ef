/*
 * Forwards customer issue requests to the DefaultApi client. No method here is a coroutine: each
 * returns the task that the client created, so the caller awaits the client directly and receives
 * its optional result unaltered.
 */
#include "core/data/repositories/customer_issue_repository.h"

#include "porlu/api/api/default_api.h"

namespace porlu::core {

std::unique_ptr<CustomerIssueRepository> CustomerIssueRepository::create(api::DefaultApi &api)
{
    return std::make_unique<DefaultCustomerIssueRepository>(api);
}

QCoro::Task<std::optional<api::PageCustomerIssue>> DefaultCustomerIssueRepository::searchIssues(
    api::IssueSearchParam param)
{
    // The whole page object is returned, not just its entries, so a caller has to check the
    // optional before reading the page.
    return m_api.searchIssues(std::move(param));
}

QCoro::Task<std::optional<api::CustomerIssue>> DefaultCustomerIssueRepository::getIssue(QString issueId)
{
    return m_api.getIssue(std::move(issueId));
}

QCoro::Task<std::optional<api::CustomerIssue>> DefaultCustomerIssueRepository::createIssue(api::CreateIssueParam param)
{
    return m_api.createIssue(std::move(param));
}

QCoro::Task<std::optional<api::CustomerIssue>> DefaultCustomerIssueRepository::replyIssue(QString issueId,
                                                                                          api::ReplyIssueParam param)
{
    // The id says which issue is answered; the reply itself travels separately in param.
    return m_api.replyIssue(std::move(issueId), std::move(param));
}

QCoro::Task<std::optional<api::CustomerIssue>> DefaultCustomerIssueRepository::closeIssue(QString issueId)
{
    return m_api.closeIssue(std::move(issueId));
}

} // namespace porlu::core
