#pragma once

#include "core/ui_kit/page_load.h"

#include "porlu/api/model/transaction.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::wallet {

// "/transactions/:id": one movement of the balance with the balances before and after, its id to copy.
// Both back controls rebuild the stack as the wallet tab with the history above it.
class TransactionDetailPage : public QWidget
{
    Q_OBJECT

public:
    TransactionDetailPage(api::DefaultApi &api, core::AppRouter &router, QString id, QWidget *parent = nullptr);

    const std::optional<api::Transaction> &transaction() const { return m_transaction; }
    bool isLoading() const { return m_loading; }
    core::PageLoad &pageLoad() { return m_load; }

    void copyTransactionId();
    void goBack();

private:
    QCoro::Task<> loadTransaction();
    void render();
    QWidget *buildLoading();
    QWidget *buildNotFound();
    QWidget *buildLoaded(const api::Transaction &transaction);

    api::DefaultApi &m_api;
    core::AppRouter &m_router;
    QString m_id;
    bool m_loading = false;
    std::optional<api::Transaction> m_transaction;
    QVBoxLayout *m_bodyColumn = nullptr;
    QWidget *m_body = nullptr;
    core::PageLoad m_load;
};

} // namespace porlu::features::wallet
