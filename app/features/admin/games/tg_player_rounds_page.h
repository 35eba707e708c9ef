#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/game_round_dto.h"

#include <QColor>
#include <QDateTime>

#include <optional>

namespace porlu::api {
class TGApi;
}

namespace porlu::features::admin {

class DateRangePickerField;
class TextInputField;

// The rounds of the fetched page within the range; with a bound set, a round without a time is left out.
QList<api::GameRoundDTO> tgFilterRounds(const QList<api::GameRoundDTO> &rounds, const std::optional<QDateTime> &start,
                                        const std::optional<QDateTime> &end);
// A round's payout minus its bet.
core::DecimalAmount tgRoundProfit(const api::GameRoundDTO &round);
QString tgRoundStatusText(const std::optional<QString> &status);
QColor tgRoundStatusColour(const std::optional<QString> &status);

// One player's Telegram group game rounds, a server page at a time, with totals over the listed rounds.
class TGPlayerRoundsPage : public BaseManagementPage<api::GameRoundDTO>
{
    Q_OBJECT

public:
    explicit TGPlayerRoundsPage(const api::TGApi &api, QWidget *parent = nullptr,
                                std::shared_ptr<AdminPageState> state = nullptr);
    ~TGPlayerRoundsPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QList<AdminDataTableColumn> columns() override;
    QCoro::Task<> onRefresh() override;
    QStringList statusList() const override;
    QString formatDate(const std::optional<api::WireDateTime> &value) const override;
    QList<api::GameRoundDTO> dataList() const override { return m_rounds; }
    QList<AdminCell> buildDataRowCells(const api::GameRoundDTO &row) override;
    QWidget *buildCard(const api::GameRoundDTO &row, QWidget *parent) override;
    QWidget *buildActionButtons(const api::GameRoundDTO &row, QWidget *parent) override;

    const QList<api::GameRoundDTO> &rounds() const { return m_rounds; }
    void setRange(const QDateTime &start, const QDateTime &end);
    void onSearch();
    void onClear();

protected:
    void firstLoad() override;

private:
    QCoro::Task<> loadData();

    const api::TGApi &m_api;
    AdminListLoad m_load;
    QList<api::GameRoundDTO> m_rounds;
    std::optional<QString> m_playerId;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QPointer<TextInputField> m_playerField;
    QPointer<DateRangePickerField> m_rangeField;
};

} // namespace porlu::features::admin
