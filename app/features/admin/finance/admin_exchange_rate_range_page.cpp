#include "features/admin/finance/admin_exchange_rate_range_page.h"

#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_page_state.h"

#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace porlu::features::admin {

AdminExchangeRateRangePage::AdminExchangeRateRangePage(core::AdminExchangeRateRangeRepository &repository,
                                                       QWidget *parent, std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::ExchangeRateRange>(parent, std::move(state))
    , m_state(repository, sharedPageState())
{
    setObjectName(u"adminExchangeRateRangePage"_qs);
    connect(&m_state, &AdminExchangeRateRangeState::rowsLoaded, this, [this] { refreshView(); });
    // The rows shown before stay.
    connect(&m_state, &AdminExchangeRateRangeState::loadFailed, this,
            [this] { core::ErrorDisplayHelper::showErrorMessage(this, *m_state.loadError()); });
}

AdminExchangeRateRangePage::~AdminExchangeRateRangePage() = default;

QString AdminExchangeRateRangePage::pageTitle() const
{
    return l10n::catalogue().adminPageExchangeRate();
}

QStringList AdminExchangeRateRangePage::statusList() const
{
    return {u"全部"_qs, u"啟用"_qs, u"停用"_qs};
}

QString AdminExchangeRateRangePage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return u"-"_qs;
    return value->toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

QList<QWidget *> AdminExchangeRateRangePage::queryFormBar(QWidget *parent)
{
    auto *refresh = new QPushButton(u"刷新"_qs, parent);
    refresh->setObjectName(u"exchangeRateRangeRefresh"_qs);
    refresh->setAccessibleName(u"刷新匯率範圍"_qs);
    refresh->setFlat(true);
    connect(refresh, &QPushButton::clicked, this, [this] { m_state.reload(); });
    return {refresh};
}

QList<AdminDataTableColumn> AdminExchangeRateRangePage::columns()
{
    const auto &l = l10n::catalogue();
    QList<AdminDataTableColumn> columns;
    for (const QString &label :
         {l.txt2cf63d04e2(), l.txt3848108134(), l.txte86d12ac93(), u"狀態"_qs, u"更新時間"_qs, u"操作"_qs})
        columns.append({.label = label});
    return columns;
}

QList<api::ExchangeRateRange> AdminExchangeRateRangePage::dataList() const
{
    return m_state.rows();
}

QList<AdminCell> AdminExchangeRateRangePage::buildDataRowCells(const api::ExchangeRateRange &row)
{
    return {AdminCell::plain(AdminExchangeRateRangeState::currency(row)),
            AdminCell::plain(rateText(row.minRate)),
            AdminCell::plain(rateText(row.maxRate)),
            AdminCell::plain(statusText(row.status)),
            AdminCell::plain(formatDate(row.updatedAt)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *AdminExchangeRateRangePage::buildActionButtons(const api::ExchangeRateRange &row, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    QToolButton *detail =
        makeMoneyFlowIconButton(u"exchangeRateRangeDetail_"_qs + AdminExchangeRateRangeState::currency(row),
                                u"info_outline"_qs, MoneyFlowColors::blue(), u"查看詳情"_qs,
                                u"查看 "_qs + AdminExchangeRateRangeState::currency(row) + u" 匯率範圍詳情"_qs, box);
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

QWidget *AdminExchangeRateRangePage::buildCard(const api::ExchangeRateRange &row, QWidget *parent)
{
    MoneyFlowCardSettings card{
        .objectName = u"exchangeRateRangeCard_"_qs + AdminExchangeRateRangeState::currency(row),
        .id = AdminExchangeRateRangeState::currency(row),
        .statusColor = MoneyFlowColors::blue(),
        .title = AdminExchangeRateRangeState::currency(row),
        .subtitle = u"最小: "_qs + rateText(row.minRate) + u"  最大: "_qs + rateText(row.maxRate),
        .lines = {{u"狀態: "_qs, statusText(row.status)}, {u"更新: "_qs, formatDate(row.updatedAt)}},
    };
    card.buttons.append(buildActionButtons(row, parent));
    return makeMoneyFlowCard(card, parent);
}

void AdminExchangeRateRangePage::showDetail(const api::ExchangeRateRange &row)
{
    const QList<MoneyFlowLine> lines{{u"貨幣: "_qs, AdminExchangeRateRangeState::currency(row)},
                                     {u"最小匯率: "_qs, rateText(row.minRate)},
                                     {u"最大匯率: "_qs, rateText(row.maxRate)},
                                     {u"狀態: "_qs, statusText(row.status)},
                                     {u"更新時間: "_qs, formatDate(row.updatedAt)}};
    showMoneyFlowDetail(this, u"exchangeRateRangeDetailDialog"_qs,
                        AdminExchangeRateRangeState::currency(row) + u" 範圍詳情"_qs, lines, u"關閉"_qs,
                        u"關閉匯率範圍詳情"_qs);
}

QCoro::Task<> AdminExchangeRateRangePage::onRefresh()
{
    return m_state.load();
}

} // namespace porlu::features::admin

#include "moc_admin_exchange_rate_range_page.cpp"
