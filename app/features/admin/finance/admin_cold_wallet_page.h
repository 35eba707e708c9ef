#pragma once

#include "features/admin/finance/admin_cold_wallet_state.h"
#include "features/admin/framework/base_management_page.h"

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

    static QString statusText(api::ColdWalletStatusEnum status) { return AdminColdWalletState::statusText(status); }
    static QString protocolText(api::ColdWalletProtocolEnumEnum protocol)
    {
        return AdminColdWalletState::protocolText(protocol);
    }
    // A balance as the wire wrote it, with its unit.
    static QString balanceText(const api::Number &value, QStringView unit);

    // The card values: the wallet count, the TRX and USDT sums with two decimals and their units, the available.
    QStringList statisticTexts() { return m_state.statisticTexts(); }

    void onSearch();
    void onClear();
    void showDetail(const api::ColdWallet &row);
    void startCreate();
    // The edit form: checked like the create form, but nothing is sent (the server cannot edit a wallet).
    void startEdit(const api::ColdWallet &row);
    void startDelete(const api::ColdWallet &row);
    void startRelease(const api::ColdWallet &row);
    void startStatusChange(const api::ColdWallet &row);

    const QList<api::ColdWallet> &rows() const { return m_state.rows(); }
    const ColdWalletQueryForm &queryForm() const { return m_state.form(); }
    void setStatClock(std::function<QDateTime()> clock) { m_state.setStatClock(std::move(clock)); }
    AdminColdWalletState &state() { return m_state; }

private:
    QueryDateRangeSettings rangeSettings();
    QCoro::Task<> create();
    QCoro::Task<> edit(api::ColdWallet row);
    QCoro::Task<> remove(api::ColdWallet row);
    QCoro::Task<> release(api::ColdWallet row);
    QCoro::Task<> changeStatus(api::ColdWallet row);
    void refreshStatistics();
    AdminCell statusCell(const api::ColdWallet &row);
    QWidget *statusWithEdit(const api::ColdWallet &row, QWidget *parent);

    void tell(const ColdWalletResult &result);

    AdminColdWalletState m_state;
    core::CoroutineScope m_actions;
    QList<QPointer<AdminStatCard>> m_cards;
    QPointer<DateRangePickerField> m_rangeField;
};

} // namespace porlu::features::admin
