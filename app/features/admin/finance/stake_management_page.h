#pragma once

#include "features/admin/finance/stake_management_state.h"
#include "features/admin/framework/base_management_page.h"

#include "porlu/api/model/staking.h"
#include "porlu/api/model/staking_search_param.h"

#include <QDateTime>

#include <optional>

#include <exception>

namespace porlu::api {
class StakingApi;
} // namespace porlu::api

namespace porlu::core {
class KitClock;
class Logger;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminStatCard;

// Every user's staking orders, one server page at a time, read-only: five statistics over the page, the orders
// and their details. A load tries the search up to three times, waiting one and then two seconds of the page's
// clock between the attempts.
class StakeManagementPage : public BaseManagementPage<api::Staking>
{
    Q_OBJECT

public:
    static constexpr int kAttempts = StakeManagementState::kAttempts;

    // `clock` times the waits between attempts (KitClock::system() in the program).
    StakeManagementPage(const api::StakingApi &api, core::KitClock &clock, QWidget *parent = nullptr,
                        std::shared_ptr<AdminPageState> state = nullptr);
    ~StakeManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    // As the server wrote it (UTC stays UTC), "yyyy-MM-dd HH:mm:ss"; "Unknown" for none.
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;

    QList<api::Staking> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Staking &row) override;
    QWidget *buildCard(const api::Staking &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Staking &row, QWidget *parent) override;

    static QString statusText(api::StakingStatusEnum status);
    // "#,##0.00".
    static QString amountText(const api::Number &value);
    // "0.00" for none, else "#,##0.000000".
    static QString rewardText(const std::optional<api::Number> &value);
    // The body of the search as it would be sent now.
    api::StakingSearchParam searchParam() const { return m_state.searchParam(); }
    // The card values: the total of the amounts' whole units, then the pending, in-progress, completed and
    // cancelled counts; kept for 60 seconds between loads.
    QStringList statisticTexts() { return m_state.statisticTexts(); }

    void onSearch();
    void onClear();
    void showDetail(const api::Staking &row);
    StakeQueryForm &queryForm() { return m_state.form(); }
    const QList<api::Staking> &rows() const { return m_state.rows(); }
    void setStatClock(TimedStatCache::Clock clock) { m_state.setStatClock(std::move(clock)); }
    StakeManagementState &state() { return m_state; }

private:
    void refreshStatistics();
    QWidget *statusChip(const api::Staking &row, const QString &prefix, QWidget *parent) const;

    StakeManagementState m_state;
    QList<QPointer<AdminStatCard>> m_cards;
};

} // namespace porlu::features::admin
