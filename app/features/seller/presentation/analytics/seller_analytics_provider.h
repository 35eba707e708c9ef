#pragma once

#include "features/seller/domain/analytics_data.h"

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <exception>
#include <optional>

namespace porlu::api {
class StoresApi;
}

namespace porlu::core {
class AuthState;
}

namespace porlu::features::seller {

// The store's analytics as one app-wide asynchronous value. The first page that asks computes it; a good value
// is kept until Retry recomputes it, the account signs out or another user id signs in, so one seller never
// sees another's figures. A failed computation keeps nothing: its failure shows until Retry, and
// the next page that asks computes again.
class SellerAnalyticsProvider : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        idle,    // nothing computed, nothing running
        loading, // a computation runs
        data,
        error
    };

    // Both outlive the provider.
    SellerAnalyticsProvider(api::StoresApi &stores, core::AuthState &auth, QObject *parent = nullptr);

    Status status() const { return m_status; }
    const std::optional<AnalyticsData> &value() const { return m_value; }
    // The failure of the last computation while the status is error.
    const std::exception_ptr &failure() const { return m_failure; }

    // Starts the computation unless a value is kept or one runs.
    void watch();
    // Drops what is kept and computes again.
    void invalidate();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> compute();
    void authChanged();
    // Forgets what is kept or running; the next page that asks computes again.
    void drop();
    void setStatus(Status status);

    api::StoresApi &m_stores;
    core::AuthState &m_auth;
    Status m_status = Status::idle;
    std::optional<AnalyticsData> m_value;
    std::exception_ptr m_failure;
    std::optional<QString> m_ownerId; // the signed-in user the value or the computation belongs to
    core::CoroutineScope m_load;
};

} // namespace porlu::features::seller
