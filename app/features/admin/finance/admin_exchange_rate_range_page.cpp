#include "features/admin/finance/admin_exchange_rate_range_page.h"

#include "features/admin/finance/money_flow_parts.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/admin_page_layout.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"
#include "features/admin/framework/presentation/widgets/admin_query_fields.h"
#include "features/admin/framework/presentation/widgets/admin_query_form_bar.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/admin_number_text.h"
#include "features/admin/framework/utils/sort_helper.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

namespace {

QString rangeCurrency(const api::ExchangeRateRange &row)
{
    return row.currency.value_or(QString());
}

} // namespace

AdminExchangeRateRangePage::AdminExchangeRateRangePage(core::AdminExchangeRateRangeRepository &repository,
                                                       QWidget *parent, std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::ExchangeRateRange>(parent, std::move(state))
    , m_repository(repository)
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"adminExchangeRateRangePage"_qs);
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

QString AdminExchangeRateRangePage::rateText(const std::optional<api::Number> &rate)
{
    if (!rate)
        return u"-"_qs;
    return AdminNumberText::fixed(*rate, 6);
}

QString AdminExchangeRateRangePage::statusText(const std::optional<api::ExchangeRateRangeStatusEnum> &status)
{
    using S = api::ExchangeRateRangeStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::ACTIVE: return u"啟用"_qs;
    case S::PENDING: return u"待審核"_qs;
    case S::APPROVED: return u"已批准"_qs;
    case S::REJECTED: return u"已拒絕"_qs;
    default: return u"未知"_qs;
    }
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
    connect(refresh, &QPushButton::clicked, this,
            [this] { m_load.launch(load(), u"AdminExchangeRateRangePage.refresh"_qs); });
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
    return m_rows;
}

QList<AdminCell> AdminExchangeRateRangePage::buildDataRowCells(const api::ExchangeRateRange &row)
{
    return {AdminCell::plain(rangeCurrency(row)),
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
    QToolButton *detail = makeMoneyFlowIconButton(u"exchangeRateRangeDetail_"_qs + rangeCurrency(row),
                                                  u"info_outline"_qs, MoneyFlowColors::blue(), u"查看詳情"_qs,
                                                  u"查看 "_qs + rangeCurrency(row) + u" 匯率範圍詳情"_qs, box);
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

QWidget *AdminExchangeRateRangePage::buildCard(const api::ExchangeRateRange &row, QWidget *parent)
{
    MoneyFlowCardSettings card{
        .objectName = u"exchangeRateRangeCard_"_qs + rangeCurrency(row),
        .id = rangeCurrency(row),
        .statusColor = MoneyFlowColors::blue(),
        .title = rangeCurrency(row),
        .subtitle = u"最小: "_qs + rateText(row.minRate) + u"  最大: "_qs + rateText(row.maxRate),
        .lines = {{u"狀態: "_qs, statusText(row.status)}, {u"更新: "_qs, formatDate(row.updatedAt)}},
    };
    card.buttons.append(buildActionButtons(row, parent));
    return makeMoneyFlowCard(card, parent);
}

void AdminExchangeRateRangePage::showDetail(const api::ExchangeRateRange &row)
{
    const QList<MoneyFlowLine> lines{{u"貨幣: "_qs, rangeCurrency(row)},
                                     {u"最小匯率: "_qs, rateText(row.minRate)},
                                     {u"最大匯率: "_qs, rateText(row.maxRate)},
                                     {u"狀態: "_qs, statusText(row.status)},
                                     {u"更新時間: "_qs, formatDate(row.updatedAt)}};
    showMoneyFlowDetail(this, u"exchangeRateRangeDetailDialog"_qs, rangeCurrency(row) + u" 範圍詳情"_qs, lines,
                        u"關閉"_qs, u"關閉匯率範圍詳情"_qs);
}

QCoro::Task<> AdminExchangeRateRangePage::onRefresh()
{
    return load();
}

QCoro::Task<> AdminExchangeRateRangePage::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.awaitQuietly(m_repository.getAllRanges());
    if (!reply) {
        // The rows shown before stay.
        core::ErrorDisplayHelper::showErrorMessage(this, adminFailureText(u"加載匯率範圍失敗: "_qs, reply.failure()));
        co_return;
    }
    m_rows = *reply;
    pageState().updatePagination(std::nullopt, std::nullopt, int(m_rows.size()));
    refreshView();
}

} // namespace porlu::features::admin
