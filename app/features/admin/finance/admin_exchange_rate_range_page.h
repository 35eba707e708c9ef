#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"

#include "porlu/api/model/exchange_rate_range.h"

#include <optional>

namespace porlu::core {
class AdminExchangeRateRangeRepository;
} // namespace porlu::core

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

} // namespace porlu::features::admin
