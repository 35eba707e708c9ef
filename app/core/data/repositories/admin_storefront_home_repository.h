/*
 * Declares the abstract repository for reviewing storefront homes and its default implementation
 * over AdminStorefrontHomesApi. A caller gets it from create(), reads the homes with
 * listReviewing(), and then decides on one by passing a seller id to approve(), reject() or
 * disable(). Each decision returns an optional response, which has to be checked before it is
 * read.
 */
#pragma once

#include "porlu/api/model/storefront_home_response.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace porlu::api {
// The references below need no more than this declaration; the .cpp includes the full API header
// to call it.
class AdminStorefrontHomesApi;
}

namespace porlu::core {

// The administrators' review of storefront homes. Failures of the endpoint pass through unchanged.
class AdminStorefrontHomeRepository
{
public:
    // Virtual because the object made by create() is destroyed through a pointer to this class.
    virtual ~AdminStorefrontHomeRepository() = default;
    // The default implementation over the given AdminStorefrontHomesApi; it outlives the repository.
    static std::unique_ptr<AdminStorefrontHomeRepository> create(api::AdminStorefrontHomesApi &api);

    // An empty list when the server sends no body.
    virtual QCoro::Task<QList<api::StorefrontHomeResponse>> listReviewing() = 0;
    // The home is addressed by the seller's id, not by an id of its own. The note is optional here
    // and in the other two decisions; nothing in this class insists on a reason, even for a
    // rejection.
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> approve(qint64 sellerId,
                                                                            std::optional<QString> reviewNote) = 0;
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> reject(qint64 sellerId,
                                                                           std::optional<QString> reviewNote) = 0;
    virtual QCoro::Task<std::optional<api::StorefrontHomeResponse>> disable(qint64 sellerId,
                                                                            std::optional<QString> reviewNote) = 0;
};

class DefaultAdminStorefrontHomeRepository final : public AdminStorefrontHomeRepository
{
public:
    explicit DefaultAdminStorefrontHomeRepository(api::AdminStorefrontHomesApi &api)
        : m_api(api)
    {}

    QCoro::Task<QList<api::StorefrontHomeResponse>> listReviewing() override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> approve(qint64 sellerId,
                                                                    std::optional<QString> reviewNote) override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> reject(qint64 sellerId,
                                                                   std::optional<QString> reviewNote) override;
    QCoro::Task<std::optional<api::StorefrontHomeResponse>> disable(qint64 sellerId,
                                                                    std::optional<QString> reviewNote) override;

private:
    // Borrowed from the caller of create(); the repository never deletes it.
    api::AdminStorefrontHomesApi &m_api;
};

} // namespace porlu::core
