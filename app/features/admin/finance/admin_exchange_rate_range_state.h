#pragma once

#include "features/admin/framework/admin_list_load.h"

#include "porlu/api/model/exchange_rate_range.h"
#include "porlu/api/wire_values.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::core {
class AdminExchangeRateRangeRepository;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminPageState;

// What the exchange-rate range page knows and does apart from its widgets: the whole list of ranges, read at
// once (the page has no query form and sends nothing else), and why the last read failed.
class AdminExchangeRateRangeState : public QObject
{
    Q_OBJECT

public:
    AdminExchangeRateRangeState(core::AdminExchangeRateRangeRepository &repository,
                                std::shared_ptr<AdminPageState> pageState, QObject *parent = nullptr);
    ~AdminExchangeRateRangeState() override;

    // "-" for none, else six decimals.
    static QString rateText(const std::optional<api::Number> &rate);
    static QString statusText(const std::optional<api::ExchangeRateRangeStatusEnum> &status);
    static QString currency(const api::ExchangeRateRange &row) { return row.currency.value_or(QString()); }

    const QList<api::ExchangeRateRange> &rows() const { return m_rows; }
    // Why the last load failed, in words; none after one that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // Reads every range; only the newest load applies its answer. A failure keeps the rows shown before.
    QCoro::Task<> load();
    void reload();

Q_SIGNALS:
    // A load applied the server's list.
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();

private:
    core::AdminExchangeRateRangeRepository &m_repository;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    QList<api::ExchangeRateRange> m_rows;
    std::optional<QString> m_loadError;
};

} // namespace porlu::features::admin
