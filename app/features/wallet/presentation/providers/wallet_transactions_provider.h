#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/page_transaction.h"

#include <QCoroTask>

#include <QHash>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {
class AuthState;
}

namespace porlu::features::wallet {

// Which transactions a member of the provider lists: the currency and the page (counted from 1) of `size`.
struct WalletTransactionsQuery {
    QString token;
    qint64 page = 1;
    qint64 size = 10;
    friend bool operator==(const WalletTransactionsQuery &, const WalletTransactionsQuery &) = default;
};
size_t qHash(const WalletTransactionsQuery &query, size_t seed = 0) noexcept;
struct WalletTransactionsQueryHash {
    size_t operator()(const WalletTransactionsQuery &query) const noexcept { return qHash(query); }
};

// The ten latest USDT transactions the buyer's wallet shows.
inline WalletTransactionsQuery recentWalletTransactionsQuery()
{
    return WalletTransactionsQuery{u"USDT"_qs, 1, 10};
}

// One member of the provider: a page of transactions (or none, for an answer without a page) as an
// asynchronous value. A recomputation keeps the last outcome readable until the new one arrives.
class WalletTransactionsValue : public QObject
{
    Q_OBJECT

public:
    WalletTransactionsValue(api::DefaultApi &api, WalletTransactionsQuery query, QObject *parent = nullptr);

    const WalletTransactionsQuery &query() const { return m_query; }
    // Whether a computation ended since the member was made or dropped.
    bool hasSettled() const { return m_settled; }
    bool isComputing() const { return m_computing; }
    // The last outcome: the page (none when the answer carried none) or the failure.
    const std::optional<api::PageTransaction> &value() const { return m_value; }
    const std::exception_ptr &failure() const { return m_failure; }

    // Computes unless a value is known or a computation runs; a failure is asked again.
    void watch();
    // A session began: what a page shows and the session before could not read is read for this one.
    void readForNewSession();
    // Computes again; an older computation still running is dropped.
    void invalidate();
    // For a change the server announced: while a computation runs, computes once more after it, however
    // often asked meanwhile.
    void invalidateCoalesced();
    // Forgets what is known or running.
    void drop();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> compute();

    api::DefaultApi &m_api;
    WalletTransactionsQuery m_query;
    bool m_settled = false;
    bool m_computing = false;
    bool m_readAgain = false;
    std::optional<api::PageTransaction> m_value;
    std::exception_ptr m_failure;
    core::CoroutineScope m_load;
};

// The wallet's transactions as one app-wide family of asynchronous values, one member per query, each
// computed through ApiWrapper::wrap and the transaction list. Members keep their values until invalidated,
// the sign-out, or the sign-in of another user id: one user never sees another's transactions. A refusal met
// after the session ended is not kept, and a sign-in reads again what an open page shows and has not got.
class WalletTransactionsProvider : public QObject
{
    Q_OBJECT

public:
    // Both outlive the provider.
    WalletTransactionsProvider(api::DefaultApi &api, core::AuthState &auth, QObject *parent = nullptr);
    ~WalletTransactionsProvider() override;

    WalletTransactionsValue &member(const WalletTransactionsQuery &query);
    // Drops every member's value.
    void dropAll();

private:
    void authChanged();

    api::DefaultApi &m_api;
    core::AuthState &m_auth;
    std::optional<QString> m_ownerId; // the signed-in user the members belong to
    std::unordered_map<WalletTransactionsQuery, std::unique_ptr<WalletTransactionsValue>, WalletTransactionsQueryHash>
        m_members;
};

} // namespace porlu::features::wallet
