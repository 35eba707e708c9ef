#pragma once

#include "porlu/api/model/product_report.h"
#include "porlu/api/model/product_report_resolve_param.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {

// The administrators' product reports. Failures of the endpoint pass through unchanged.
class AdminReportsRepository
{
public:
    virtual ~AdminReportsRepository() = default;
    // The default implementation over the given DefaultApi; it outlives the repository.
    static std::unique_ptr<AdminReportsRepository> create(api::DefaultApi &api);

    // The page's content; an empty list when the server sends no body.
    virtual QCoro::Task<QList<api::ProductReport>> listByStatus(qint64 page, qint64 size, QString status) = 0;
    virtual QCoro::Task<std::optional<api::ProductReport>> resolveReport(qint64 reportId,
                                                                         api::ProductReportResolveParam param) = 0;
    virtual QCoro::Task<std::optional<api::ProductReport>> dismissReport(qint64 reportId,
                                                                         std::optional<QString> adminNote) = 0;
    // The reports page also reads the statistics through it.
    virtual api::DefaultApi &defaultApi() = 0;
};

class DefaultAdminReportsRepository final : public AdminReportsRepository
{
public:
    explicit DefaultAdminReportsRepository(api::DefaultApi &api)
        : m_api(api)
    {}

    QCoro::Task<QList<api::ProductReport>> listByStatus(qint64 page, qint64 size, QString status) override;
    QCoro::Task<std::optional<api::ProductReport>> resolveReport(qint64 reportId,
                                                                 api::ProductReportResolveParam param) override;
    QCoro::Task<std::optional<api::ProductReport>> dismissReport(qint64 reportId,
                                                                 std::optional<QString> adminNote) override;
    api::DefaultApi &defaultApi() override { return m_api; }

private:
    api::DefaultApi &m_api;
};

} // namespace porlu::core
