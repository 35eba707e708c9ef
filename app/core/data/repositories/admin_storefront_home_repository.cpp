/*
 * Carries the review of storefront homes to the AdminStorefrontHomesApi client. listReviewing()
 * awaits the homes and returns a plain list. The three decisions share one path: reviewRequest()
 * packs the note into a request body, and the client's own task goes back to the caller with its
 * optional result.
 */
#include "core/data/repositories/admin_storefront_home_repository.h"

#include "porlu/api/api/admin_storefront_homes_api.h"

namespace porlu::core {

namespace {

// Builds the body that approve(), reject() and disable() send. Without a note the field stays
// empty, and the request is still sent.
api::StorefrontHomeReviewRequest reviewRequest(std::optional<QString> note)
{
    api::StorefrontHomeReviewRequest request;
    request.reviewNote = std::move(note);
    return request;
}

} // namespace

std::unique_ptr<AdminStorefrontHomeRepository> AdminStorefrontHomeRepository::create(api::AdminStorefrontHomesApi &api)
{
    return std::make_unique<DefaultAdminStorefrontHomeRepository>(api);
}

QCoro::Task<QList<api::StorefrontHomeResponse>> DefaultAdminStorefrontHomeRepository::listReviewing()
{
    std::optional<QList<api::StorefrontHomeResponse>> homes = co_await m_api.listReviewing();
    // Replaces a missing body with an empty list, so callers need no check.
    QList<api::StorefrontHomeResponse> list = homes.value_or(QList<api::StorefrontHomeResponse>());
    co_return list;
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultAdminStorefrontHomeRepository::approve(
    qint64 sellerId, std::optional<QString> reviewNote)
{
    return m_api.approve(sellerId, reviewRequest(std::move(reviewNote)));
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultAdminStorefrontHomeRepository::reject(
    qint64 sellerId, std::optional<QString> reviewNote)
{
    return m_api.reject(sellerId, reviewRequest(std::move(reviewNote)));
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultAdminStorefrontHomeRepository::disable(
    qint64 sellerId, std::optional<QString> reviewNote)
{
    return m_api.disable(sellerId, reviewRequest(std::move(reviewNote)));
}

} // namespace porlu::core
