#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/cold_wallet.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace porlu::api {
class ColdWalletApi;
} // namespace porlu::api

namespace porlu::features::admin {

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

} // namespace porlu::features::admin
