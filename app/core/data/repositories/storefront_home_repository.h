/*
 * Declares the operations on a seller's storefront home page and the implementation that carries
 * them out over one endpoint class. The operations on the seller's own page take no seller id;
 * only the published page is looked up by one. Results are optional, so a caller has to handle an
 * absent record as well as an exception.
 */
#pragma once

#include "porlu/api/model/public_storefront_home_response.h"
#include "porlu/api/model/storefront_home_response.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace porlu::api {
class StorefrontHomeApi;
}

namespace porlu::core {

// The seller's own storefront home and the public one. Failures of the endpoint pass through unchanged.
class StorefrontHomeRepository
{
public:
    // `create` returns the implementation as a pointer to this base, so deleting it needs a
    // virtual destructor.
    virtual ~StorefrontHomeRepository() = default;
    // The default implementation over the given StorefrontHomeApi; it outlives the repository.
    static std::unique_ptr<StorefrontHomeRepository> create(api::StorefrontHomeApi &api);

    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> getMyHome() = 0;
    // The text is taken by value so that a caller done with it can move it in.
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> saveDraft(QString html) = 0;
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> preview() = 0;
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> submitReview() = 0;
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> disableMyHome() = 0;
    // Answers with a different record type from the seller's own operations, so the two results
    // cannot be mixed up.
    virtual QCoro::Task<std::optional<api::PublicStorefrontHomeResponse>> getPublished(qint64 sellerId) = 0;
};

class DefaultStorefrontHomeRepository final : public StorefrontHomeRepository
{
public:
    explicit DefaultStorefrontHomeRepository(api::StorefrontHomeApi &api)
        : m_api(api)
    {}

    QCoro::Task<std::optional<api::StorefrontHomeResponse>> getMyHome() override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> saveDraft(QString html) override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> preview() override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> submitReview() override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> disableMyHome() override;
    QCoro::Task<std::optional<api::PublicStorefrontHomeResponse>> getPublished(qint64 sellerId) override;

private:
    // Bound once in the constructor and not owned; the reference also makes the repository
    // non-assignable.
    api::StorefrontHomeApi &m_api;
};

} // namespace porlu::core
