/*
 * Forwards storefront home operations to the endpoint class and adapts the arguments where the two
 * differ. No method here awaits anything: each returns the endpoint's own task, so the caller's
 * co_await receives its result or its exception directly. The repository keeps no state between
 * calls.
 */
#include "core/data/repositories/storefront_home_repository.h"

#include "porlu/api/api/storefront_home_api.h"

namespace porlu::core {

std::unique_ptr<StorefrontHomeRepository> StorefrontHomeRepository::create(api::StorefrontHomeApi &api)
{
    return std::make_unique<DefaultStorefrontHomeRepository>(api);
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultStorefrontHomeRepository::getMyHome()
{
    return m_api.getMyHome();
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultStorefrontHomeRepository::saveDraft(QString html)
{
    // The endpoint takes a request object, so the page text is moved into one rather than copied.
    api::StorefrontHomeDraftRequest request;
    request.html = std::move(html);
    return m_api.saveDraft(std::move(request));
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultStorefrontHomeRepository::preview()
{
    return m_api.preview();
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultStorefrontHomeRepository::submitReview()
{
    return m_api.submitReview();
}

QCoro::Task<std::optional<api::StorefrontHomeResponse>> DefaultStorefrontHomeRepository::disableMyHome()
{
    return m_api.disableMyHome();
}

QCoro::Task<std::optional<api::PublicStorefrontHomeResponse>> DefaultStorefrontHomeRepository::getPublished(
    qint64 sellerId)
{
    // The endpoint wants the seller id as text: 42 is sent as "42".
    return m_api.getPublished(QString::number(sellerId));
}

} // namespace porlu::core
