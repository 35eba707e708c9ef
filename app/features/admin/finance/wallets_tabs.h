#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/ui_kit/page_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/cold_wallet.h"
#include "porlu/api/model/exchange_rate_range.h"
#include "porlu/api/model/interest_record_dto.h"
#include "porlu/api/model/interest_record_search_param.h"
#include "porlu/api/model/next_interest_estimate_dto.h"
#include "porlu/api/model/staking.h"
#include "porlu/api/model/staking_config_dto.h"
#include "porlu/api/model/staking_search_param.h"

#include <QDateTime>

#include <functional>
#include <optional>

#include <exception>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class AdminStakingApi;
class ColdWalletApi;
class StakingApi;
} // namespace porlu::api

namespace porlu::core {
class AdminExchangeRateRangeRepository;
class AppTextField;
class KitClock;
class Logger;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;
class AdminStatCard;
class DateRangePickerField;
struct QueryDateRangeSettings;

// Why an address cannot be a receiving wallet of the protocol (trimmed first), or none when its shape fits:
// TRC20 "T" and 33 base58 characters, ERC20 and BEP20 "0x" and 40 hexadecimal digits. No checksum is checked.
std::optional<QString> coldWalletAddressProblem(const QString &address, api::ColdWalletProtocolEnumEnum protocol);

// The query form's values; kept by the page, the list call sends only the page and its size.
struct ColdWalletQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> status;
    std::optional<QString> protocol;
};

// The platform's receiving wallets, one server page at a time: statistics over the page, adding a wallet,
// deleting one and releasing one in use back to available.
class AdminColdWalletPage : public BaseManagementPage<api::ColdWallet>
{
    Q_OBJECT

public:
    explicit AdminColdWalletPage(const api::ColdWalletApi &api, QWidget *parent = nullptr,
                                 std::shared_ptr<AdminPageState> state = nullptr);
    ~AdminColdWalletPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;

    QList<api::ColdWallet> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::ColdWallet &row) override;
    QWidget *buildCard(const api::ColdWallet &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::ColdWallet &row, QWidget *parent) override;

    static QString statusText(api::ColdWalletStatusEnum status);
    static QString protocolText(api::ColdWalletProtocolEnumEnum protocol);
    // A balance as the wire wrote it, with its unit.
    static QString balanceText(const api::Number &value, QStringView unit);

    // The card values: the wallet count, the TRX and USDT sums with two decimals and their units, the available.
    QStringList statisticTexts();

    void onSearch();
    void onClear();
    void showDetail(const api::ColdWallet &row);
    void startCreate();
    // The edit form: checked like the create form, but nothing is sent (the server cannot edit a wallet).
    void startEdit(const api::ColdWallet &row);
    void startDelete(const api::ColdWallet &row);
    void startRelease(const api::ColdWallet &row);
    void startStatusChange(const api::ColdWallet &row);

    const QList<api::ColdWallet> &rows() const { return m_rows; }
    const ColdWalletQueryForm &queryForm() const { return m_form; }
    void setStatClock(std::function<QDateTime()> clock) { m_statClock = std::move(clock); }

private:
    QueryDateRangeSettings rangeSettings();
    QCoro::Task<> load();
    QCoro::Task<> create();
    QCoro::Task<> edit(api::ColdWallet row);
    QCoro::Task<> remove(api::ColdWallet row);
    QCoro::Task<> release(api::ColdWallet row);
    QCoro::Task<> changeStatus(api::ColdWallet row);
    void refreshStatistics();
    QWidget *statusWithEdit(const api::ColdWallet &row, QWidget *parent);

    const api::ColdWalletApi &m_api;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<api::ColdWallet> m_rows;
    ColdWalletQueryForm m_form;
    std::function<QDateTime()> m_statClock;
    QDateTime m_statsAt;
    std::optional<QStringList> m_stats;
    QList<QPointer<AdminStatCard>> m_cards;
    QPointer<DateRangePickerField> m_rangeField;
};

// Every currency's accepted exchange-rate range, the whole list at once, read-only.
class AdminExchangeRateRangePage : public BaseManagementPage<api::ExchangeRateRange>
{
    Q_OBJECT

public:
    explicit AdminExchangeRateRangePage(core::AdminExchangeRateRangeRepository &repository, QWidget *parent = nullptr,
                                        std::shared_ptr<AdminPageState> state = nullptr);
    ~AdminExchangeRateRangePage() override;

    QString pageTitle() const override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;

    QList<api::ExchangeRateRange> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::ExchangeRateRange &row) override;
    QWidget *buildCard(const api::ExchangeRateRange &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::ExchangeRateRange &row, QWidget *parent) override;

    // "-" for none, else six decimals.
    static QString rateText(const std::optional<api::Number> &rate);
    static QString statusText(const std::optional<api::ExchangeRateRangeStatusEnum> &status);
    void showDetail(const api::ExchangeRateRange &row);
    const QList<api::ExchangeRateRange> &rows() const { return m_rows; }

private:
    QCoro::Task<> load();

    core::AdminExchangeRateRangeRepository &m_repository;
    AdminListLoad m_load;
    QList<api::ExchangeRateRange> m_rows;
};

// One interest payout as the page shows it.
struct InterestRecord {
    std::optional<QString> id;
    std::optional<qint64> userId;
    std::optional<QString> stakingId;
    std::optional<api::Number> amount;
    QString currency = u"USDT"_qs;
    std::optional<api::WireDateTime> distributionDate;
    std::optional<api::WireDateTime> createdAt;
    std::optional<QString> username;

    static InterestRecord fromInterestRecordDTO(const api::InterestRecordDTO &dto);
    friend bool operator==(const InterestRecord &, const InterestRecord &) = default;
};

struct InterestRecordQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString userId;
    QString stakingId;
};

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
    InterestRecordQueryForm &queryForm() { return m_form; }
    const QList<InterestRecord> &rows() const { return m_rows; }

private:
    QCoro::Task<> load();

    const api::AdminStakingApi &m_api;
    AdminListLoad m_load;
    QList<InterestRecord> m_rows;
    InterestRecordQueryForm m_form;
    QList<QPointer<AdminStatCard>> m_cards;
};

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

// Every user's staking orders, one server page at a time, read-only: five statistics over the page, the orders
// and their details. A load tries the search up to three times, waiting one and then two seconds of the page's
// clock between the attempts.
class StakeManagementPage : public BaseManagementPage<api::Staking>
{
    Q_OBJECT

public:
    static constexpr int kAttempts = 3;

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
    api::StakingSearchParam searchParam() const;
    // The card values: the total of the amounts' whole units, then the pending, in-progress, completed and
    // cancelled counts; kept for 60 seconds between loads.
    QStringList statisticTexts();

    void onSearch();
    void onClear();
    void showDetail(const api::Staking &row);
    StakeQueryForm &queryForm() { return m_form; }
    const QList<api::Staking> &rows() const { return m_rows; }
    void setStatClock(TimedStatCache::Clock clock) { m_stats = TimedStatCache(std::move(clock)); }

private:
    QCoro::Task<> load();
    void refreshStatistics();
    QWidget *statusChip(const api::Staking &row, const QString &prefix, QWidget *parent) const;

    const api::StakingApi &m_api;
    core::KitClock &m_clock;
    const core::Logger &m_log;
    AdminListLoad m_load;
    QList<api::Staking> m_rows;
    StakeQueryForm m_form;
    TimedStatCache m_stats;
    QList<QPointer<AdminStatCard>> m_cards;
};

class AdminPageBase;

// The staking terms (annual interest rate and minimum stake) read and changed, and the server's estimate of the
// next interest payout. Saving asks no confirmation.
class AdminStakingConfigPage : public QWidget
{
    Q_OBJECT

public:
    explicit AdminStakingConfigPage(const api::AdminStakingApi &api, QWidget *parent = nullptr);
    ~AdminStakingConfigPage() override;

    // The fields' checks, in their order; numbers are read with the admin numeric reader ("NaN" is none).
    static std::optional<QString> rateProblem(const QString &typed);
    static std::optional<QString> minimumProblem(const QString &typed);
    // "5.50%" for a fractional rate, "5%" for a whole one, "0%" for none.
    static QString rateText(const std::optional<api::Number> &rate);
    // "0.00" for none, else "#,##0.00".
    static QString currencyText(const std::optional<api::Number> &value);
    // "未知" for none, else local "yyyy-MM-dd HH:mm:ss".
    static QString dateText(const std::optional<api::WireDateTime> &value);

    // Loads the terms and the estimate at once, neither waiting for the other.
    void reload();
    void reloadEstimate();
    // The update button: checks both fields, then sends them.
    void submit();

    const std::optional<api::StakingConfigDTO> &config() const { return m_config; }
    const std::optional<api::NextInterestEstimateDTO> &estimate() const { return m_estimate; }
    bool isBusy() const { return m_busy; }
    bool isEstimateLoading() const { return m_estimateLoading; }
    core::AppTextField *rateField() const { return m_rate; }
    core::AppTextField *minimumField() const { return m_minimum; }
    QPushButton *updateButton() const { return m_update; }
    AdminPageBase *frame() const { return m_frame; }
    // The label and value texts of the estimate and configuration cards, as shown.
    QStringList estimateTexts() const;
    QStringList configTexts() const;

private:
    QCoro::Task<> loadConfig();
    QCoro::Task<> loadEstimate();
    QCoro::Task<> update(api::Number rate, api::Number minimum);
    void setBusy(bool busy);
    void fillFields();
    void showEstimate();
    void showConfig();

    const api::AdminStakingApi &m_api;
    const core::Logger &m_log;
    core::PageLoad m_configLoad;
    core::PageLoad m_estimateLoad;
    core::CoroutineScope m_actions;
    std::optional<api::StakingConfigDTO> m_config;
    std::optional<api::NextInterestEstimateDTO> m_estimate;
    bool m_busy = false;
    bool m_estimateLoading = false;
    AdminPageBase *m_frame = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_estimateRows = nullptr;
    QVBoxLayout *m_configRows = nullptr;
    QWidget *m_estimateRefresh = nullptr;
    QWidget *m_estimateBusy = nullptr;
    core::AppTextField *m_rate = nullptr;
    core::AppTextField *m_minimum = nullptr;
    QPushButton *m_update = nullptr;
};

struct StakingTabServices {
    const api::StakingApi &stakings;
    const api::AdminStakingApi &staking;
    core::KitClock &clock;
};

// The console's staking tabs: the orders and the configuration.
void registerStakingTabs(std::function<StakingTabServices()> services, AdminTabRegistry &tabs);

struct WalletsTabServices {
    const api::ColdWalletApi &coldWallets;
    core::AdminExchangeRateRangeRepository &rateRanges;
    const api::AdminStakingApi &staking;
};

// The console's wallet tabs: the cold wallets and the exchange-rate ranges.
void registerWalletsTabs(std::function<WalletsTabServices()> services, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
