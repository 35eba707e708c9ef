#pragma once

#include "core/services/sse/global_event_bus.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QStackedWidget;

namespace porlu::core {
class AppRouter;
class CurrentUserProvider;
class IProfileRefresher;
class SseService;
} // namespace porlu::core

namespace porlu::features::wallet {

class WalletTransactionsProvider;
class WalletTransactionsValue;

struct SellerWalletPageServices {
    core::CurrentUserProvider &user;
    WalletTransactionsProvider &transactions;
    core::IProfileRefresher *profile = nullptr; // none: reloads may answer from the cached record
    core::SseService *events = nullptr;         // none: no live reloads
};

// The seller's wallet: the total, available and staked amounts, recharge / withdraw / stake, and the
// latest transactions (as the buyer's wallet lists them) with the link to the whole history. Opening it reads
// nothing that is already known; Retry and every wallet event read the record and the list again.
class SellerWalletPage : public QWidget
{
    Q_OBJECT

public:
    SellerWalletPage(core::AppRouter &router, SellerWalletPageServices services, QWidget *parent = nullptr);
    ~SellerWalletPage() override;

    // Reads the record again (the retry button and every wallet event).
    void refreshData();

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
    QWidget *buildErrorState();
    QWidget *buildContent();
    QWidget *buildBalanceItem(const QString &caption, QLabel *value);
    QWidget *buildActionButton(const QString &icon, const QString &label, QColor colour, const QString &objectName,
                               std::function<void()> action);
    void subscribeToWalletEvents();
    void reloadAfterEvents();

    core::AppRouter &m_router;
    SellerWalletPageServices m_services;
    WalletTransactionsValue &m_recent;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_skeleton = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_available = nullptr;
    QLabel *m_staked = nullptr;
    Body m_body = Body::none;
    std::vector<core::EventSubscription> m_subscriptions;
    QTimer m_eventReload; // coalesces the reloads of a flood of wallet events
};

} // namespace porlu::features::wallet
