#pragma once

#include "features/admin/finance/admin_interest_records_state.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "porlu/api/model/interest_record_dto.h"
#include "porlu/api/model/interest_record_search_param.h"
#include "porlu/api/model/staking.h"

#include <QDateTime>

#include <optional>

namespace porlu::api {
class AdminStakingApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminStatCard;

// The staking interest the server has paid out, a server page at a time, read-only.
class AdminInterestRecordsPage : public BaseManagementPage<InterestRecord>
{
    Q_OBJECT

public:
    explicit AdminInterestRecordsPage(const api::AdminStakingApi &api, QWidget *parent = nullptr,
                                      std::shared_ptr<AdminPageState> state = nullptr);
    ~AdminInterestRecordsPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;

    QList<InterestRecord> dataList() const override;
    QList<AdminCell> buildDataRowCells(const InterestRecord &row) override;
    QWidget *buildCard(const InterestRecord &row, QWidget *parent) override;
    QWidget *buildActionButtons(const InterestRecord &row, QWidget *parent) override;

    // "0.00" for none, else "#,##0.00".
    static QString amountText(const std::optional<api::Number> &value);
    // The body of the search as it would be sent now.
    api::InterestRecordSearchParam searchParam() const;
    // The total paid out and the number of records.
    QStringList statisticTexts() const;
    void showDetail(const InterestRecord &row);
    void onSearch();
    void onClear();
    InterestRecordQueryForm &queryForm() { return m_state.form(); }
    const QList<InterestRecord> &rows() const { return m_state.rows(); }

private:
    QCoro::Task<> load();

    const api::AdminStakingApi &m_api;
    AdminListLoad m_load;
    AdminInterestRecordsState m_state;
    QList<QPointer<AdminStatCard>> m_cards;
};

} // namespace porlu::features::admin
