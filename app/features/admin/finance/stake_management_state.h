#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "porlu/api/model/staking.h"
#include "porlu/api/model/staking_search_param.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

namespace porlu::api {
class StakingApi;
} // namespace porlu::api

namespace porlu::core {
class KitClock;
class Logger;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminPageState;

// What made a load of the staking orders fail, read from the failure itself: the REST core's decode failure,
// an answer of 500 or more, any other API failure, or something else.
enum class StakeLoadFailure {
    format,
    server,
    api,
    other,
};
StakeLoadFailure stakeLoadFailureOf(const std::exception_ptr &failure);
// The toast of a load that failed its last attempt.
QString stakeLoadFailureText(const std::exception_ptr &failure);

// The filters of the staking orders' search; none typed is none sent.
struct StakeQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> status; // a status wire text
    std::optional<QString> currency;
    QString stakingId;
    QString userId;
};

// What the staking orders page knows and does apart from its widgets: the query form, the search it sends,
// the server page of orders, the statistics over it and the load error. A load tries the search up to three
// times, waiting one and then two seconds of the clock between the attempts.
class StakeManagementState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAttempts = 3;

    // `clock` times the waits between attempts (KitClock::system() in the program).
    StakeManagementState(const api::StakingApi &api, core::KitClock &clock, std::shared_ptr<AdminPageState> pageState,
                         QObject *parent = nullptr);
    ~StakeManagementState() override;

    StakeQueryForm &form() { return m_form; }
    const StakeQueryForm &form() const { return m_form; }
    void clearForm() { m_form = StakeQueryForm(); }
    const QList<api::Staking> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after one that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // The body of the search as it would be sent now.
    api::StakingSearchParam searchParam() const;
    // The card values: the total of the amounts' whole units, then the pending, in-progress, completed and
    // cancelled counts; kept for 60 seconds between loads.
    QStringList statisticTexts();
    void setStatClock(TimedStatCache::Clock clock) { m_stats = TimedStatCache(std::move(clock)); }

    // Reads the current page; only the newest load applies its answer. After the last failed attempt the rows
    // stay and the load error says why.
    QCoro::Task<> load();

Q_SIGNALS:
    // A load applied the server's page.
    void rowsLoaded();
    // The last attempt of a load failed; loadError() says why.
    void loadFailed();

private:
    const api::StakingApi &m_api;
    core::KitClock &m_clock;
    std::shared_ptr<AdminPageState> m_pageState;
    const core::Logger &m_log;
    AdminListLoad m_load;
    QList<api::Staking> m_rows;
    StakeQueryForm m_form;
    std::optional<QString> m_loadError;
    TimedStatCache m_stats;
};

} // namespace porlu::features::admin
