#pragma once

#include "features/wallet/presentation/widgets/transaction_date_range_dialog.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/refreshable_list.h"

#include "porlu/api/model/transaction.h"

#include <QCoroTask>

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QToolButton;

namespace porlu::api {
class DefaultApi;
}

namespace porlu::core {
class AppRouter;
class Logger;
} // namespace porlu::core

namespace porlu::features::wallet {

// "/transactions": every movement of the user's USDT balance, page by page as the list is scrolled, narrowed
// on this side by kind and on the server by a range of local days. A row opens the transaction's detail.
class TransactionHistoryPage : public QWidget
{
    Q_OBJECT

public:
    // routeType is the route's "type" query value, applied once when the page first shows.
    TransactionHistoryPage(api::DefaultApi &api, core::AppRouter &router, std::optional<QString> routeType,
                           std::function<void()> onBack, QWidget *parent = nullptr);
    ~TransactionHistoryPage() override;

    const QList<api::Transaction> &transactions() const { return m_transactions; }
    QList<api::Transaction> filteredTransactions() const;
    std::optional<api::TransactionTypeEnum> selectedType() const { return m_selectedType; }
    std::optional<QDate> startDay() const { return m_startDay; }
    std::optional<QDate> endDay() const { return m_endDay; }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    int currentPage() const { return m_currentPage; }
    const std::optional<QString> &errorText() const { return m_error; }
    bool isFilterActive() const;
    // "yyyy/MM/dd - yyyy/MM/dd" when both days are set, else none.
    std::optional<QString> dayRangeText() const;
    core::RefreshableList<api::Transaction> *list() const { return m_list; }
    // The filter sheet while it is open.
    QWidget *filterSheet() const { return m_sheet; }
    TransactionDateRangeDialog *dateRangeDialog() const { return m_dateDialog; }

    // A refresh starts again at page 1 and supersedes a load still in flight; a next page is skipped while a
    // load runs or when the server has no more.
    QCoro::Task<> loadTransactions(bool refresh);
    // A chip of the bar or the sheet: an unselected kind selects it, the selected one selects none.
    void toggleType(api::TransactionTypeEnum type);
    void selectAll();
    void clearFilters();
    void openFilterSheet();
    void openDateRangePicker();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void render();
    void renderFilterBar();
    void fillFilterSheet();
    void closeFilterSheet();
    QCoro::Task<> showFilterSheet(QWidget *panel);
    void showLaterPageFailure(const QString &message);
    QWidget *buildRow(const api::Transaction &transaction);
    QWidget *buildErrorView(const QString &message);
    QWidget *buildEmptyView();
    int windowWidth() const;

    api::DefaultApi &m_api;
    core::AppRouter &m_router;
    core::Logger &m_log;
    std::optional<QString> m_routeType;
    bool m_appliedFromRoute = false;
    QList<api::Transaction> m_transactions;
    bool m_loading = false;
    int m_currentPage = 0;
    bool m_hasMore = true;
    std::optional<QString> m_error;
    std::optional<api::TransactionTypeEnum> m_selectedType;
    std::optional<QDate> m_startDay;
    std::optional<QDate> m_endDay;
    QToolButton *m_filterButton = nullptr;
    QWidget *m_filterBar = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    core::RefreshableList<api::Transaction> *m_list = nullptr;
    QPointer<QWidget> m_sheet;
    QPointer<TransactionDateRangeDialog> m_dateDialog;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::wallet
