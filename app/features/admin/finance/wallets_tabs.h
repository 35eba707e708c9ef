#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/cold_wallet.h"
#include "porlu/api/model/exchange_rate_range.h"
#include "porlu/api/model/interest_record_dto.h"
#include "porlu/api/model/interest_record_search_param.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace porlu::api {
class AdminStakingApi;
class ColdWalletApi;
} // namespace porlu::api

namespace porlu::core {
class AdminExchangeRateRangeRepository;
}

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

struct WalletsTabServices {
    const api::ColdWalletApi &coldWallets;
    core::AdminExchangeRateRangeRepository &rateRanges;
    const api::AdminStakingApi &staking;
};

// The console's wallet tabs: the cold wallets and the exchange-rate ranges.
void registerWalletsTabs(std::function<WalletsTabServices()> services, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
