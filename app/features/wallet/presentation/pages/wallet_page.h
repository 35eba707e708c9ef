#pragma once

#include "features/wallet/presentation/providers/wallet_transactions_provider.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"

#include "porlu/api/model/transaction.h"
#include "porlu/api/model/wallet_safety_summary_response.h"

#include <QCoroTask>

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class CurrentUserProvider;
class IProfileRefresher;
class SseService;
} // namespace porlu::core

namespace porlu::features::wallet {

class TotalAssetsWidget;

struct WalletPageServices {
    core::CurrentUserProvider &user;
    WalletTransactionsProvider &transactions;
    core::IProfileRefresher *profile = nullptr; // none: reloads may answer from the cached record
    core::SseService *events = nullptr;         // none: no live reloads
};

// The recent transactions of the buyer's wallet: placeholders until the first answer, the failure, the
// empty note, or one row per transaction (all of them), each opening its detail. It follows its provider
// member by itself, so a new page of transactions rebuilds only this section.
class WalletRecentTransactions : public QWidget
{
    Q_OBJECT

public:
    WalletRecentTransactions(core::AppRouter &router, WalletTransactionsValue &value, QWidget *parent = nullptr);

private:
    void render();
    QWidget *buildRow(const api::Transaction &transaction);

    core::AppRouter &m_router;
    WalletTransactionsValue &m_value;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_shown;
};

// The buyer's wallet, the wallet tab of the buyer's home (no app bar of its own): the USDT balance panel,
// the compact funds-safety reminder, receive / withdraw / transactions and the ten latest transactions.
// Opening it loads only what no page loaded before; the refresh button, a pull, Retry, the return from the
// deposit or withdrawal page and every wallet event reload the record (from the server) and the list.
class WalletPage : public QWidget
{
    Q_OBJECT

public:
    // The live events that reload the page, in the order it subscribes to them.
    static const QStringList &walletEventTypes();
    // The row colour of a transaction: by the sign of its amount.
    static QColor transactionColor(const api::Transaction &transaction, const QWidget *context);

    WalletPage(core::AppRouter &router, WalletPageServices services, QWidget *parent = nullptr);
    ~WalletPage() override;

    // Wallet events reload the page at most once in this long; the reads of a reload are shared with the
    // other pages that heard the same events.
    static constexpr int kEventReloadWindowMs = 300;

    bool isRefreshing() const { return m_isRefreshing; }
    // Starts a reload of the account record and the recent transactions.
    void loadFreshData();

private:
    enum class Body {
        none,
        skeleton,
        error,
        content
    };

    void render();
    void showBody(Body body);
    QWidget *buildSkeleton();
    QWidget *buildError();
    QWidget *buildContent();
    QWidget *buildSecurityReminder(const std::optional<api::WalletSafetySummaryResponse> &summary);
    QWidget *buildActions();
    QWidget *buildRecentTransactionsHeader();
    void openWalletSafetyAction(std::optional<QString> routeHint);
    void subscribeToWalletEvents();
    void reloadAfterEvents();
    QCoro::Task<> openAndReload(bool withdraw);

    core::AppRouter &m_router;
    WalletPageServices m_services;
    WalletTransactionsValue &m_recent;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_skeleton = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    TotalAssetsWidget *m_assets = nullptr;
    QVBoxLayout *m_reminderSlot = nullptr;
    QPointer<QWidget> m_reminder;
    Body m_body = Body::none;
    bool m_isRefreshing = false;
    std::vector<core::EventSubscription> m_subscriptions;
    QTimer m_eventReload;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::wallet
