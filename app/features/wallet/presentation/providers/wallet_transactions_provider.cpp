#include "features/wallet/presentation/providers/wallet_transactions_provider.h"

#include "core/async/attempt.h"
#include "core/auth/auth_state.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/error/unified_403_handler.h"

#include "porlu/api/api/default_api.h"

#include <QMetaMethod>
#include <QPointer>

namespace porlu::features::wallet {

using namespace core;

size_t qHash(const WalletTransactionsQuery &query, size_t seed) noexcept
{
    return qHashMulti(seed, query.token, query.page, query.size);
}

namespace {

// The list call of one query, built outside any lambda coroutine.
QCoro::Task<std::optional<api::PageTransaction>> listWalletTransactions(const api::DefaultApi *api,
                                                                        WalletTransactionsQuery query)
{
    api::TransactionListParam param;
    param.token = query.token;
    param.page = query.page;
    param.size = query.size;
    return api->getTransactionList(std::move(param));
}

} // namespace

WalletTransactionsValue::WalletTransactionsValue(api::DefaultApi &api, WalletTransactionsQuery query, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_query(std::move(query))
{}

void WalletTransactionsValue::watch()
{
    // A failed read is not what a page opened later shows (the server may be back, the user signed in again).
    if ((m_settled && !m_failure) || m_computing)
        return;
    invalidate();
}

void WalletTransactionsValue::readForNewSession()
{
    const bool shown = isSignalConnected(QMetaMethod::fromSignal(&WalletTransactionsValue::changed));
    if (shown && !m_computing && (!m_settled || m_failure))
        invalidate();
}

void WalletTransactionsValue::invalidateCoalesced()
{
    if (m_computing) {
        // Asked again while a read runs (a flood of wallet events): one more read after it covers them all.
        m_readAgain = true;
        return;
    }
    invalidate();
}

void WalletTransactionsValue::invalidate()
{
    m_load.restart();
    m_computing = true;
    m_readAgain = false;
    Q_EMIT changed();
    m_load.launch(compute(), u"walletTransactionsProvider"_qs);
}

void WalletTransactionsValue::drop()
{
    m_load.restart();
    const bool had = m_settled || m_computing;
    m_settled = false;
    m_computing = false;
    m_readAgain = false;
    m_value.reset();
    m_failure = nullptr;
    if (had)
        Q_EMIT changed();
}

QCoro::Task<> WalletTransactionsValue::compute()
{
    const api::DefaultApi *api = &m_api;
    const WalletTransactionsQuery query = m_query;
    // Named before the await: g++ 12 may destroy a temporary made inside a co_await twice.
    auto list = [api, query] { return listWalletTransactions(api, query); };
    auto page = co_await m_load.guard(attempt(ApiWrapper::wrap<std::optional<api::PageTransaction>>(std::move(list))));
    m_computing = false;
    if (!page && Unified403Handler::hasEndedSession()) {
        // Refused for a session already ended: the next session's pages ask the server rather than show it.
        m_readAgain = false;
        m_settled = false;
        m_value.reset();
        m_failure = nullptr;
        Q_EMIT changed();
        co_return;
    }
    m_settled = true;
    if (!page) {
        m_failure = page.failure();
        m_value.reset();
    } else {
        m_failure = nullptr;
        m_value = std::move(*page);
    }
    Q_EMIT changed();
    if (m_readAgain) {
        m_readAgain = false;
        invalidate();
    }
}

WalletTransactionsProvider::WalletTransactionsProvider(api::DefaultApi &api, AuthState &auth, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_auth(auth)
    , m_ownerId(auth.isAuthenticated() ? auth.userId() : std::nullopt)
{
    connect(&m_auth, &AuthState::changed, this, &WalletTransactionsProvider::authChanged);
}

WalletTransactionsProvider::~WalletTransactionsProvider() = default;

WalletTransactionsValue &WalletTransactionsProvider::member(const WalletTransactionsQuery &query)
{
    auto found = m_members.find(query);
    if (found == m_members.end())
        found = m_members.emplace(query, std::make_unique<WalletTransactionsValue>(m_api, query, this)).first;
    return *found->second;
}

void WalletTransactionsProvider::dropAll()
{
    for (auto &[query, member] : m_members)
        member->drop();
}

void WalletTransactionsProvider::authChanged()
{
    const std::optional<QString> signedIn = m_auth.isAuthenticated() ? m_auth.userId() : std::nullopt;
    // Another user, or none: what was kept or asked for belongs to the one before.
    if (signedIn != m_ownerId) {
        m_ownerId = signedIn;
        dropAll();
    }
    if (!signedIn)
        return;
    // A sign-in, perhaps the same user's after a forced sign-out: an open page's list comes back by itself.
    for (auto &[query, member] : m_members)
        member->readForNewSession();
}

} // namespace porlu::features::wallet

#include "moc_wallet_transactions_provider.cpp"
