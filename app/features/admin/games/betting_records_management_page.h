#pragma once

#include "features/admin/framework/base_management_page.h"
#include "features/admin/games/betting_records_state.h"

#include "porlu/api/model/bet_response.h"

#include <optional>

namespace porlu::api {
class BettingApi;
} // namespace porlu::api

namespace porlu::features::admin {

// Bets on prediction markets, read-only: those of one market when a market id is given, else the administrator's
// own, by status.
class BettingRecordsManagementPage : public BaseManagementPage<api::BetResponse>
{
    Q_OBJECT

public:
    explicit BettingRecordsManagementPage(const api::BettingApi &api, QWidget *parent = nullptr,
                                          std::shared_ptr<AdminPageState> state = nullptr);
    ~BettingRecordsManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;

    QList<api::BetResponse> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::BetResponse &row) override;
    QWidget *buildCard(const api::BetResponse &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::BetResponse &row, QWidget *parent) override;

    static std::pair<QString, QColor> statusLook(api::BetResponseStatusEnum status);
    // The status menu's values with their texts; "ACTIVE" is the bets awaiting settlement.
    static QList<std::pair<QString, QString>> statusChoices();
    // A number with two decimals, "-" for none.
    static QString twoDecimals(const std::optional<api::Number> &value);

    void onSearch();
    void onClear();
    BetQueryForm &queryForm() { return m_state.form(); }
    const QList<api::BetResponse> &rows() const { return m_state.rows(); }

private:
    BettingRecordsState m_state;
};

} // namespace porlu::features::admin
