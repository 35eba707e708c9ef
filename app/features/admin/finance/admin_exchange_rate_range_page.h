#pragma once

#include "features/admin/finance/admin_exchange_rate_range_state.h"
#include "features/admin/framework/base_management_page.h"

#include "porlu/api/model/exchange_rate_range.h"

#include <optional>

namespace porlu::features::admin {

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
    static QString rateText(const std::optional<api::Number> &rate)
    {
        return AdminExchangeRateRangeState::rateText(rate);
    }
    static QString statusText(const std::optional<api::ExchangeRateRangeStatusEnum> &status)
    {
        return AdminExchangeRateRangeState::statusText(status);
    }
    void showDetail(const api::ExchangeRateRange &row);
    const QList<api::ExchangeRateRange> &rows() const { return m_state.rows(); }

private:
    AdminExchangeRateRangeState m_state;
};

} // namespace porlu::features::admin
