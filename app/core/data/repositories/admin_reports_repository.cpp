/*
 * Lists product reports by status and settles them through the DefaultApi client. Listing awaits a
 * page and returns its content alone, while resolving and dismissing hand back the client's own
 * task with its optional report.
 */
#include "core/data/repositories/admin_reports_repository.h"

#include "porlu/api/api/default_api.h"

namespace porlu::core {

std::unique_ptr<AdminReportsRepository> AdminReportsRepository::create(api::DefaultApi &api)
{
    return std::make_unique<DefaultAdminReportsRepository>(api);
}

QCoro::Task<QList<api::ProductReport>> DefaultAdminReportsRepository::listByStatus(qint64 page, qint64 size,
                                                                                   QString status)
{
    // The API takes the status first, this method takes it last. page and size share a type, so
    // the compiler would not notice if they were swapped.
    const std::optional<api::PageProductReport> reports = co_await m_api.listByStatus(std::move(status), page, size);
    QList<api::ProductReport> content = reports ? reports->content : QList<api::ProductReport>();
    co_return content;
}

QCoro::Task<std::optional<api::ProductReport>> DefaultAdminReportsRepository::resolveReport(
    qint64 reportId, api::ProductReportResolveParam param)
{
    return m_api.resolve(reportId, std::move(param));
}

QCoro::Task<std::optional<api::ProductReport>> DefaultAdminReportsRepository::dismissReport(
    qint64 reportId, std::optional<QString> adminNote)
{
    return m_api.dismiss(reportId, std::move(adminNote));
}

} // namespace porlu::core
