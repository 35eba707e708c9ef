/*
 * Loads the store analytics in a coroutine and holds the outcome as a status with its value or
 * failure. A load starts through watch() from idle or error, or through invalidate() from any
 * status, and compute() ends it in data or error. The value and failure are always updated before
 * the status, because setStatus() signals at once and listeners read them right there.
 */
#include "features/seller/presentation/analytics/seller_analytics_provider.h"

#include "core/async/attempt.h"
#include "core/auth/auth_state.h"
#include "core/auth/sign_out_clean_ups.h"

#include "porlu/api/api/stores_api.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/json.h"

#include <QPointer>

#include <stdexcept>

namespace porlu::features::seller {

using namespace core;

SellerAnalyticsProvider::SellerAnalyticsProvider(api::StoresApi &stores, AuthState &auth, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
    , m_auth(auth)
{
    connect(&m_auth, &AuthState::changed, this, &SellerAnalyticsProvider::authChanged);
    QPointer<SellerAnalyticsProvider> self(this);
    // The registered callback may outlast this object, hence the guarded pointer.
    setSignOutCleanUp(QStringLiteral("SellerAnalyticsProvider"), [self] {
        if (self)
            self->drop();
    });
}

void SellerAnalyticsProvider::watch()
{
    if (m_status == Status::data || m_status == Status::loading)
        return;
    invalidate();
}

void SellerAnalyticsProvider::invalidate()
{
    m_load.restart();
    m_value.reset();
    m_failure = nullptr;
    // Noted before the load starts, so a change of account during the load is recognised too.
    m_ownerId = m_auth.isAuthenticated() ? m_auth.userId() : std::nullopt;
    setStatus(Status::loading);
    m_load.launch(compute(), QStringLiteral("SellerAnalyticsProvider.compute"));
}

QCoro::Task<> SellerAnalyticsProvider::compute()
{
    // The answer is read here rather than by the endpoint's decoder, which takes a figure of the wrong kind for
    // none: that would show as a real-looking 0.
    auto response = co_await m_load.guard(attempt(m_stores.getStoreAnalyticsWithHttpInfo()));
    // A throw in here, from an error response, an empty one or unreadable JSON, becomes a failed
    // outcome.
    auto figures = response ? attemptNow([&response] {
        api::endpoint::throwOnError(*response);
        if (api::endpoint::hasNoContent(*response))
            throw std::runtime_error("API returned empty data");
        return AnalyticsData::fromStoreAnalyticsJson(api::parseJson(api::decodeBodyBytes(*response)));
    })
                            : Outcome<AnalyticsData>::failed(response.failure());
    if (!figures) {
        m_failure = figures.failure();
        setStatus(Status::error);
        co_return;
    }
    m_value = std::move(*figures);
    setStatus(Status::data);
}

void SellerAnalyticsProvider::authChanged()
{
    // A change that leaves the user id as it was keeps the value; signing out gives none and drops
    // it.
    const std::optional<QString> signedIn = m_auth.isAuthenticated() ? m_auth.userId() : std::nullopt;
    // Another seller, or none: what was kept or asked for belongs to the one before.
    if (signedIn != m_ownerId)
        drop();
}

void SellerAnalyticsProvider::drop()
{
    // Signing out can lead here twice, and the second call then signals nothing.
    if (m_status == Status::idle)
        return;
    m_load.restart();
    m_value.reset();
    m_failure = nullptr;
    m_ownerId.reset();
    setStatus(Status::idle);
}

void SellerAnalyticsProvider::setStatus(Status status)
{
    m_status = status;
    Q_EMIT changed();
}

} // namespace porlu::features::seller

#include "moc_seller_analytics_provider.cpp"
