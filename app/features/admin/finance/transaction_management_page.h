#pragma once

#include "features/admin/finance/adjust_balance_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/framework/timed_stat_cache.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/coroutine_scope.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/model/transaction.h"
#include "porlu/api/model/transaction_search_param.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::features::admin {

class AdminStatCard;
class DateRangePickerField;
class DropdownField;
class StatusDropdownField;
class TextInputField;
struct QueryDateRangeSettings;

// What the console hands the page: the member whose changes to show (none: everybody), the call that says the
// page took it, and the way back to the members tab.
struct TransactionHandOver {
    std::optional<qint64> userId;
    std::function<void()> onUserIdConsumed;
    std::function<void()> onBackToUsers;
};

// The query form's values; absent until chosen and after Clear.
struct TransactionQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> type; // a type's wire value
    std::optional<qint64> userId;
    std::optional<QString> currency;
};

// Every member's balance changes, one server page at a time in the server's order: statistics over the page, the
// query form (its filters stay applied while paging), the table or the cards, the detail dialog, and the manual
// adjustment of one member's USDT balance.
class TransactionManagementPage
    : public BaseManagementPage<api::Transaction>
    , public IAdminTransactionsTabPage
{
    Q_OBJECT

public:
    static constexpr QStringView kDateFormat = u"yyyy-MM-dd HH:mm:ss";

    TransactionManagementPage(const api::DefaultApi &api, TransactionHandOver handOver, QWidget *parent = nullptr,
                              std::shared_ptr<AdminPageState> state = nullptr);
    ~TransactionManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> actionButtonBar(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;

    QList<api::Transaction> dataList() const override { return m_rows; }
    QList<AdminCell> buildDataRowCells(const api::Transaction &row) override;
    QWidget *buildCard(const api::Transaction &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Transaction &row, QWidget *parent) override;

    // A new member id from the console while the page is shown.
    void setInitialUserId(std::optional<qint64> userId) override;

    // The fifteen named types in the filter's order, by wire value.
    static const QList<api::TransactionTypeEnum> &namedTypes();
    static QString typeText(api::TransactionTypeEnum type);
    // "處理中", "已完成" or "未知", from the type alone, and its colour.
    static QString cardStatus(api::TransactionTypeEnum type);
    static QColor cardStatusColor(api::TransactionTypeEnum type);
    static QString dateText(const std::optional<api::WireDateTime> &value);

    // The search of the current page: with the form's values, or with `userId` alone.
    api::TransactionSearchParam searchParam(const TransactionQueryForm &filters) const;

    void onSearch();
    void onClear();
    void showDetail(const api::Transaction &row);
    void openAdjustment();

    const TransactionQueryForm &queryForm() const { return m_form; }
    const QList<api::Transaction> &rows() const { return m_rows; }
    // The cards' texts: the count, the total and the average ("10.00 USDT").
    QStringList statTexts();
    int statComputations() const { return m_statComputations; }
    void refreshStatistics();
    void setStatClock(std::function<QDateTime()> clock) { m_statClock = std::move(clock); }

protected:
    void firstLoad() override;

private:
    QueryDateRangeSettings rangeSettings();
    void rangeChosen(const QDateTime &start, const QDateTime &end);
    void userIdEdited(const QString &text);
    void showUserIdInField();
    void computeStats();
    QCoro::Task<> load(TransactionQueryForm filters);
    QCoro::Task<> adjust();
    QCoro::Task<> applyAdjustment(BalanceAdjustment chosen);
    QColor totalAmountColour() const;

    const api::DefaultApi &m_api;
    TransactionHandOver m_handOver;
    std::optional<qint64> m_appliedUserId;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::Transaction> m_rows;
    TransactionQueryForm m_form;
    std::function<QDateTime()> m_statClock;
    TimedStatCache m_stats;
    core::DecimalAmount m_totalAmount;
    double m_averageAmount = 0;
    int m_statComputations = 0;
    QList<QPointer<AdminStatCard>> m_cards;
    QPointer<TextInputField> m_userField;
    QPointer<DateRangePickerField> m_rangeField;
    QPointer<StatusDropdownField> m_typeField;
    QPointer<DropdownField> m_currencyField;
};

} // namespace porlu::features::admin
