#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/recharge.h"
#include "porlu/api/model/recharge_search_param.h"

#include <QDateTime>

#include <optional>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::features::admin {

class DateRangePickerField;
struct QueryDateRangeSettings;
class StatusDropdownField;
class TextInputField;
class AdminStatCard;

// The query form's values as typed: absent until a field is touched and after Clear.
struct RechargeQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<api::RechargeStatusEnum> status;
    std::optional<QString> rechargeId;
    std::optional<QString> userId;
    std::optional<QString> toAddress;
    std::optional<QString> txHash;
};

// The users' deposit orders, one server page at a time: statistics over the page, the query form (applied only by
// Search), the table or the cards, and for a pending deposit its completion with the chain hash or its
// cancellation with a reason. Every change is the server's; the page reloads after it.
class RechargeManagementPage : public BaseManagementPage<api::Recharge>
{
    Q_OBJECT

public:
    static constexpr QStringView kDateFormat = u"yyyy-MM-dd HH:mm:ss";

    explicit RechargeManagementPage(const api::DefaultApi &api, QWidget *parent = nullptr,
                                    std::shared_ptr<AdminPageState> state = nullptr);
    ~RechargeManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;

    QList<api::Recharge> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Recharge &row) override;
    QWidget *buildCard(const api::Recharge &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Recharge &row, QWidget *parent) override;

    // The status's name, or the catalogue's "type pending" text for a status the page has no name for.
    static QString statusText(api::RechargeStatusEnum status);
    static QColor statusColor(api::RechargeStatusEnum status);
    // Whether the administrator may still complete or cancel it.
    static bool isActionable(api::RechargeStatusEnum status);
    // The search parameter of the current page with the form's filters, or with none.
    api::RechargeSearchParam searchParam(bool withFilters) const;

    void onSearch();
    void onClear();
    void showDetail(const api::Recharge &row);
    void startComplete(const api::Recharge &row);
    void startCancel(const api::Recharge &row);

    const RechargeQueryForm &queryForm() const { return m_form; }
    const QList<api::Recharge> &rows() const { return m_rows; }
    // The statistic values as the cards show them: the total and the pending, completed, failed and expired counts.
    qint64 statValue(const QString &key);
    int statComputations() const { return m_statComputations; }
    // Recomputes the cards' values if their 60 seconds are over (what a rebuild does).
    void refreshStatistics();
    // The clock of the statistics' 60 seconds (tests move it).
    void setStatClock(std::function<QDateTime()> clock) { m_statClock = std::move(clock); }

private:
    QueryDateRangeSettings rangeSettings();
    void rangeChosen(const QDateTime &start, const QDateTime &end);
    QCoro::Task<> load(bool withFilters);
    QCoro::Task<> complete(api::Recharge row);
    QCoro::Task<> cancel(api::Recharge row);

    const api::DefaultApi &m_api;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::Recharge> m_rows;
    RechargeQueryForm m_form;
    std::function<QDateTime()> m_statClock;
    TimedStatCache m_stats;
    int m_statComputations = 0;
    QList<QPointer<AdminStatCard>> m_cards;
    QPointer<TextInputField> m_idField;
    QPointer<TextInputField> m_userField;
    QPointer<DateRangePickerField> m_rangeField;
    QPointer<StatusDropdownField> m_statusField;
    QPointer<TextInputField> m_addressField;
    QPointer<TextInputField> m_hashField;
};

} // namespace porlu::features::admin
