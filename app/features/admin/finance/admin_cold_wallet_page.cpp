#include "features/admin/finance/admin_cold_wallet_page.h"

#include "features/admin/finance/wallet_display.h"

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

#include "porlu/api/api/cold_wallet_api.h"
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

using api::ColdWallet;
using api::ColdWalletProtocolEnumEnum;
using api::ColdWalletStatusEnum;

namespace {

// The page's own status values; the change-status dialog offers them.
const QStringList &coldWalletPageStatuses()
{
    static const QStringList statuses{u"AVAILABLE"_qs, u"IN_USE"_qs, u"MAINTENANCE"_qs, u"SUSPENDED"_qs};
    return statuses;
}

QString coldWalletPageStatusName(const QString &value)
{
    const auto &l = l10n::catalogue();
    if (value == u"AVAILABLE")
        return l.adminColdWalletAvailable();
    if (value == u"IN_USE")
        return l.adminColdWalletInUse();
    if (value == u"MAINTENANCE")
        return l.adminColdWalletMaintenance();
    if (value == u"SUSPENDED")
        return l.adminColdWalletSuspended();
    return l.unknown();
}

QString coldWalletDialogStatusName(const QString &value)
{
    const auto &l = l10n::catalogue();
    if (value == u"IN_USE")
        return l.txtfa48e89389();
    if (value == u"MAINTENANCE")
        return l.coldWalletMaintenance();
    if (value == u"SUSPENDED")
        return l.txt2c35e9a3a4();
    return coldWalletPageStatusName(value);
}

QColor coldWalletStatusColor(ColdWalletStatusEnum status)
{
    switch (status.value()) {
    case ColdWalletStatusEnum::AVAILABLE: return MoneyFlowColors::green();
    case ColdWalletStatusEnum::IN_USE: return MoneyFlowColors::orange();
    default: return MoneyFlowColors::grey();
    }
}

QString coldWalletFieldText(const QString &field, const ColdWallet &row)
{
    if (field == u"id")
        return QString::number(row.id);
    if (field == u"address")
        return row.address;
    if (field == u"protocolEnum")
        return AdminColdWalletPage::protocolText(row.protocolEnum);
    if (field == u"status")
        return AdminColdWalletPage::statusText(row.status);
    if (field == u"trxBalance")
        return moneyFlowAmountText(row.trxBalance);
    if (field == u"usdtBalance")
        return moneyFlowAmountText(row.usdtBalance);
    return QString();
}

const QList<ColdWalletProtocolEnumEnum> &coldWalletProtocols()
{
    static const QList<ColdWalletProtocolEnumEnum> protocols{
        ColdWalletProtocolEnumEnum::TRC20, ColdWalletProtocolEnumEnum::ERC20, ColdWalletProtocolEnumEnum::BEP20};
    return protocols;
}

// An envelope that says it failed is a failure, whatever else came back.
std::optional<QString> coldWalletEnvelopeFailure(const std::optional<bool> &success,
                                                 const std::optional<QString> &message)
{
    if (success.value_or(true))
        return std::nullopt;
    return message.value_or(core::ErrorDisplayHelper::defaultMessage());
}

// The submit of a form whose save has no server call.
QCoro::Task<> coldWalletNothingSent()
{
    co_return;
}

} // namespace

std::optional<QString> coldWalletAddressProblem(const QString &address, ColdWalletProtocolEnumEnum protocol)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return l10n::catalogue().adminColdWalletAddressRequired();
    static const QRegularExpression tron(u"^T[1-9A-HJ-NP-Za-km-z]{33}$"_qs);
    static const QRegularExpression evm(u"^0x[0-9A-Fa-f]{40}$"_qs);
    bool fits = false;
    switch (protocol.value()) {
    case ColdWalletProtocolEnumEnum::TRC20: fits = tron.match(trimmed).hasMatch(); break;
    case ColdWalletProtocolEnumEnum::ERC20:
    case ColdWalletProtocolEnumEnum::BEP20: fits = evm.match(trimmed).hasMatch(); break;
    default: fits = false;
    }
    if (fits)
        return std::nullopt;
    return u"錢包地址格式與所選協議不符"_qs;
}

AdminColdWalletPage::AdminColdWalletPage(const api::ColdWalletApi &api, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<ColdWallet>(parent, std::move(state))
    , m_api(api)
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"adminColdWalletPage"_qs);
}

AdminColdWalletPage::~AdminColdWalletPage() = default;

QString AdminColdWalletPage::pageTitle() const
{
    return l10n::catalogue().adminPageColdWallet();
}

QString AdminColdWalletPage::statusText(ColdWalletStatusEnum status)
{
    // The server's FROZEN is none of the page's values.
    if (status == ColdWalletStatusEnum::FROZEN)
        return l10n::catalogue().unknown();
    return coldWalletPageStatusName(status.wireText());
}

QString AdminColdWalletPage::protocolText(ColdWalletProtocolEnumEnum protocol)
{
    switch (protocol.value()) {
    case ColdWalletProtocolEnumEnum::TRC20: return u"TRON (TRC20)"_qs;
    case ColdWalletProtocolEnumEnum::ERC20: return u"Ethereum (ERC20)"_qs;
    case ColdWalletProtocolEnumEnum::BEP20: return u"BSC (BEP20)"_qs;
    default: return protocol.wireText();
    }
}

QString AdminColdWalletPage::balanceText(const api::Number &value, QStringView unit)
{
    return moneyFlowAmountText(value) + u" "_qs + unit.toString();
}

QStringList AdminColdWalletPage::statusList() const
{
    QStringList list{l10n::catalogue().ratingAll()};
    for (const QString &status : coldWalletPageStatuses())
        list.append(coldWalletPageStatusName(status));
    return list;
}

QStringList AdminColdWalletPage::statisticTexts()
{
    const QDateTime now = m_statClock ? m_statClock() : QDateTime::currentDateTimeUtc();
    if (!m_stats || !m_statsAt.isValid() || m_statsAt.msecsTo(now) >= 60'000) {
        core::DecimalAmount trx;
        core::DecimalAmount usdt;
        int available = 0;
        for (const ColdWallet &row : std::as_const(m_rows)) {
            trx += core::DecimalAmount::from(row.trxBalance);
            usdt += core::DecimalAmount::from(row.usdtBalance);
            available += row.status == ColdWalletStatusEnum::AVAILABLE;
        }
        m_stats = QStringList{AdminNumberText::fixed(trx, 2) + u" TRX"_qs,
                              AdminNumberText::fixed(usdt, 2) + u" USDT"_qs, QString::number(available)};
        m_statsAt = now;
    }
    return {QString::number(m_rows.size()), m_stats->at(0), m_stats->at(1), m_stats->at(2)};
}

void AdminColdWalletPage::refreshStatistics()
{
    walletsShowStatValues(m_cards, statisticTexts());
}

QList<QWidget *> AdminColdWalletPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QList<WalletsStatSpec> specs{
        {u"account_balance_wallet"_qs, l.txt793c7b3fbf(), u"total"_qs, MoneyFlowColors::blue()},
        {u"attach_money"_qs, l.adminColdWalletTotalTrxBalance(), u"trx"_qs, MoneyFlowColors::green()},
        {u"attach_money"_qs, l.adminColdWalletTotalUsdtBalance(), u"usdt"_qs, MoneyFlowColors::orange()},
        {u"check_circle"_qs, l.txtc41cfeed8c(), u"available"_qs, QColor(0x9C, 0x27, 0xB0)},
    };
    return walletsStatCards(specs, statisticTexts(), u"coldWalletStat_"_qs, m_cards, parent);
}

QueryDateRangeSettings AdminColdWalletPage::rangeSettings()
{
    return QueryDateRangeSettings{
        .label = l10n::catalogue().adminColdWalletCreatedAt(),
        .startDate = m_form.startDate,
        .endDate = m_form.endDate,
        .onChanged =
            [this](const QDateTime &start, const QDateTime &end) {
                m_form.startDate = start;
                m_form.endDate = end;
            },
        .hintText = l10n::catalogue().adminStakeDateRangeHint(),
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs,
    };
}

QList<QWidget *> AdminColdWalletPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    m_rangeField = QueryFieldBuilder::buildDateRangeField(rangeSettings(), parent);
    m_rangeField->setObjectName(u"coldWalletQueryRange"_qs);
    QList<std::pair<QString, QString>> statuses;
    for (const QString &status : coldWalletPageStatuses())
        statuses.append({status, coldWalletPageStatusName(status)});
    auto *status = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.status(),
         .value = m_form.status,
         .options = statuses,
         .onChanged = [this](const QString &value) { m_form.status = value; },
         .hint = l.txte90024d8eb()},
        parent);
    status->setObjectName(u"coldWalletQueryStatus"_qs);
    QList<std::pair<QString, QString>> protocols;
    for (const ColdWalletProtocolEnumEnum protocol : coldWalletProtocols())
        protocols.append({protocol.wireText(), protocolText(protocol)});
    auto *protocol = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.txte6512957ec(),
         .value = m_form.protocol,
         .options = protocols,
         .onChanged = [this](const QString &value) { m_form.protocol = value; },
         .hint = l.txt29c04ce96d()},
        parent);
    protocol->setObjectName(u"coldWalletQueryProtocol"_qs);
    QPushButton *create = makeMoneyFlowCardButton(u"coldWalletCreate"_qs, u"add"_qs, l.txt519895a0fa(),
                                                  MoneyFlowColors::blue(), l.txt519895a0fa(), parent);
    connect(create, &QPushButton::clicked, this, [this] { startCreate(); });
    auto *bar = new QueryFormBar(
        {m_rangeField, status, protocol}, [this] { onSearch(); }, [this] { onClear(); }, {create}, false, parent);
    bar->setObjectName(u"coldWalletQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> AdminColdWalletPage::columns()
{
    const auto &l = l10n::catalogue();
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    const QStringList labels{l.adminColdWalletId(),           l.adminColdWalletAddress(),
                             l.adminColdWalletProtocolType(), l.status(),
                             l.adminColdWalletTrxBalance(),   l.adminColdWalletUsdtBalance()};
    for (const QString &label : labels)
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    columns.append({.label = l.actions(), .width = 170});
    return columns;
}

QList<ColdWallet> AdminColdWalletPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},     {1, u"address"_qs},    {2, u"protocolEnum"_qs},
                                                 {3, u"status"_qs}, {4, u"trxBalance"_qs}, {5, u"usdtBalance"_qs}};
    return SortHelper::sortData(fields, m_rows, &coldWalletFieldText, pageState());
}

QWidget *AdminColdWalletPage::statusWithEdit(const ColdWallet &row, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(makeMoneyFlowChip(statusText(row.status), coldWalletStatusColor(row.status), box));
    const QString change = l10n::catalogue().changeStatusAction();
    QToolButton *edit = makeMoneyFlowIconButton(u"coldWalletChangeStatus_"_qs + QString::number(row.id), u"edit"_qs,
                                                MoneyFlowColors::blue(), change, change, box);
    connect(edit, &QToolButton::clicked, this, [this, row] { startStatusChange(row); });
    line->addWidget(edit);
    line->addStretch(1);
    return box;
}

QList<AdminCell> AdminColdWalletPage::buildDataRowCells(const ColdWallet &row)
{
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::plain(row.address),
            AdminCell::plain(protocolText(row.protocolEnum)),
            AdminCell::widget([this, row](QWidget *parent) { return statusWithEdit(row, parent); }),
            AdminCell::plain(balanceText(row.trxBalance, u"TRX")),
            AdminCell::plain(balanceText(row.usdtBalance, u"USDT")),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *AdminColdWalletPage::buildActionButtons(const ColdWallet &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QString id = QString::number(row.id);
    auto *box = new QWidget(parent);
    box->setObjectName(u"coldWalletActions_"_qs + id);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    QToolButton *detail =
        makeMoneyFlowIconButton(u"coldWalletDetail_"_qs + id, u"info_outline"_qs, MoneyFlowColors::blue(),
                                l.adminStakeViewDetails(), l.adminStakeViewDetails(), box);
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    QToolButton *edit = makeMoneyFlowIconButton(u"coldWalletEdit_"_qs + id, u"edit"_qs, MoneyFlowColors::blue(),
                                                l.edit(), l.edit(), box);
    connect(edit, &QToolButton::clicked, this, [this, row] { startEdit(row); });
    line->addWidget(edit);
    if (row.status == ColdWalletStatusEnum::IN_USE) {
        QToolButton *release =
            makeMoneyFlowIconButton(u"coldWalletRelease_"_qs + id, u"refresh"_qs, MoneyFlowColors::orange(),
                                    l.txt420dc95301(), l.txt420dc95301(), box);
        connect(release, &QToolButton::clicked, this, [this, row] { startRelease(row); });
        line->addWidget(release);
    }
    QToolButton *remove = makeMoneyFlowIconButton(u"coldWalletDelete_"_qs + id, u"delete"_qs, MoneyFlowColors::red(),
                                                  l.deleteAction(), l.deleteAction(), box);
    connect(remove, &QToolButton::clicked, this, [this, row] { startDelete(row); });
    line->addWidget(remove);
    line->addStretch(1);
    return box;
}

QWidget *AdminColdWalletPage::buildCard(const ColdWallet &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    MoneyFlowCardSettings card{
        .objectName = u"coldWalletCard_"_qs + QString::number(row.id),
        .id = QString::number(row.id),
        .statusColor = coldWalletStatusColor(row.status),
        .title = l.adminColdWalletWalletTitle(row.id),
        .subtitle = row.address,
        .lines = {{l.adminColdWalletProtocolPrefix(protocolText(row.protocolEnum)), QString()},
                  {l.adminColdWalletTrxBalancePrefix(moneyFlowAmountText(row.trxBalance)), QString()},
                  {l.adminColdWalletUsdtBalancePrefix(moneyFlowAmountText(row.usdtBalance)), QString()},
                  {l.adminColdWalletStatusPrefix(), statusText(row.status)}},
    };
    QPushButton *change =
        makeMoneyFlowCardButton(u"coldWalletCardChangeStatus_"_qs + QString::number(row.id), u"edit"_qs,
                                l.changeStatusAction(), MoneyFlowColors::blue(), l.changeStatusAction(), parent);
    connect(change, &QPushButton::clicked, this, [this, row] { startStatusChange(row); });
    card.buttons.append(change);
    return makeMoneyFlowCard(card, parent);
}

QCoro::Task<> AdminColdWalletPage::onRefresh()
{
    return load();
}

QCoro::Task<> AdminColdWalletPage::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    auto reply = co_await m_load.awaitQuietly(m_api.getColdWallets(page, size));
    if (!reply) {
        core::ErrorDisplayHelper::showErrorMessage(
            this, l10n::catalogue().adminColdWalletLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    const bool hasData = *reply && (*reply)->data;
    m_rows = hasData ? (*reply)->data->content : QList<ColdWallet>();
    m_stats.reset();
    if (hasData) {
        const qint64 total = (*reply)->data->totalElements.value_or(0);
        pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    }
    refreshView();
    refreshStatistics();
}

void AdminColdWalletPage::onSearch()
{
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"AdminColdWalletPage.search"_qs);
}

void AdminColdWalletPage::onClear()
{
    m_form = ColdWalletQueryForm();
    refreshView();
    onSearch();
}

void AdminColdWalletPage::showDetail(const ColdWallet &row)
{
    const auto &l = l10n::catalogue();
    const QString format = u"yyyy-MM-dd HH:mm"_qs;
    const QList<MoneyFlowLine> lines{
        {l.adminColdWalletId() + u": "_qs, QString::number(row.id)},
        {l.adminColdWalletAddress() + u": "_qs, row.address},
        {l.adminColdWalletProtocolType() + u": "_qs, protocolText(row.protocolEnum)},
        {l.status() + u": "_qs, statusText(row.status)},
        {l.adminColdWalletTrxBalance() + u": "_qs, balanceText(row.trxBalance, u"TRX")},
        {l.adminColdWalletUsdtBalance() + u": "_qs, balanceText(row.usdtBalance, u"USDT")},
        {l.adminColdWalletCreatedAt() + u": "_qs, row.createdAt.toQDateTime().toLocalTime().toString(format)},
        {l.lastUpdated() + u": "_qs, row.updatedAt.toQDateTime().toLocalTime().toString(format)},
    };
    showMoneyFlowDetail(this, u"coldWalletDetailDialog"_qs, l.txtf9d5d0c2e6(), lines, l.close(), l.close());
}

void AdminColdWalletPage::startCreate()
{
    m_actions.launch(create(), u"AdminColdWalletPage.create"_qs);
}

void AdminColdWalletPage::startEdit(const ColdWallet &row)
{
    m_actions.launch(edit(row), u"AdminColdWalletPage.edit"_qs);
}

void AdminColdWalletPage::startDelete(const ColdWallet &row)
{
    m_actions.launch(remove(row), u"AdminColdWalletPage.delete"_qs);
}

void AdminColdWalletPage::startRelease(const ColdWallet &row)
{
    m_actions.launch(release(row), u"AdminColdWalletPage.release"_qs);
}

void AdminColdWalletPage::startStatusChange(const ColdWallet &row)
{
    m_actions.launch(changeStatus(row), u"AdminColdWalletPage.status"_qs);
}

QCoro::Task<> AdminColdWalletPage::create()
{
    const auto &l = l10n::catalogue();
    QList<FormMenuItem> protocols;
    for (const ColdWalletProtocolEnumEnum protocol : coldWalletProtocols())
        protocols.append({protocol.wireText(), protocolText(protocol)});
    // The address is checked against the protocol chosen beside it, so its validator reads the form's state.
    auto chosenProtocol = std::make_shared<std::optional<ColdWalletProtocolEnumEnum>>();
    FormDialogSettings settings{
        .context = this,
        .title = l.adminColdWalletCreateTitle(),
        .fields = {{.key = u"address"_qs,
                    .label = l.adminColdWalletAddress(),
                    .validator = [chosenProtocol](const QVariant &value) -> std::optional<QString> {
                        const QString address = value.toString();
                        if (address.trimmed().isEmpty())
                            return l10n::catalogue().adminColdWalletAddressRequired();
                        if (!*chosenProtocol)
                            return std::nullopt; // the protocol's own field says what is missing
                        return coldWalletAddressProblem(address, **chosenProtocol);
                    }},
                   {.key = u"protocolEnum"_qs,
                    .label = l.txte6512957ec(),
                    .type = FieldType::dropdown,
                    .validator = [chosenProtocol](const QVariant &value) -> std::optional<QString> {
                        *chosenProtocol = ColdWalletProtocolEnumEnum::fromWireText(value.toString());
                        if (!*chosenProtocol)
                            return l10n::catalogue().adminColdWalletProtocolRequired();
                        return std::nullopt;
                    },
                    .items = protocols}},
        .onSubmit = [this](FormStateData entered) -> QCoro::Task<> {
            const auto &cat = l10n::catalogue();
            api::CreateColdWalletParam param;
            param.address = entered.get(u"address"_qs).trimmed();
            const std::optional<QString> wire = entered.getDropdown<QString>(u"protocolEnum"_qs);
            const auto protocol = api::CreateColdWalletParamProtocolEnumEnum::fromWireText(wire.value_or(QString()));
            if (!protocol)
                throw FormStayOpen();
            param.protocolEnum = *protocol;
            QPointer<AdminColdWalletPage> self(this);
            auto outcome = co_await core::attempt(m_api.createColdWallet(std::move(param)));
            if (!self)
                co_return;
            // A refusal keeps the form open with what was typed; the page's message says why.
            if (!outcome) {
                core::ErrorDisplayHelper::showErrorMessage(
                    this, cat.adminColdWalletSubmitFailed(cat.adminColdWalletCreateAction(),
                                                          outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
                throw FormStayOpen();
            }
            if (!*outcome) {
                core::ErrorDisplayHelper::showErrorMessage(this, cat.adminColdWalletCreateFailed());
                throw FormStayOpen();
            }
            if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
                core::ErrorDisplayHelper::showErrorMessage(
                    this, cat.adminColdWalletSubmitFailed(cat.adminColdWalletCreateAction(), *failure));
                throw FormStayOpen();
            }
            core::ErrorDisplayHelper::showSuccessMessage(this, cat.adminColdWalletCreateSuccess());
            m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
        },
    };
    // The dropdown is validated after the address, so the address's check reads the choice of the last save;
    // validating the protocol's field first keeps them in step.
    std::swap(settings.fields[0], settings.fields[1]);
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

QCoro::Task<> AdminColdWalletPage::edit(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    const auto balanceProblem = [](const QVariant &value) -> std::optional<QString> {
        const QString typed = value.toString().trimmed();
        if (typed.isEmpty())
            return std::nullopt;
        const std::optional<core::DecimalAmount> amount = readAdminDecimal(typed);
        if (!amount)
            return l10n::catalogue().adminColdWalletValidNumberRequired();
        if (amount->isNegative())
            return l10n::catalogue().adminColdWalletBalanceNonNegative();
        return std::nullopt;
    };
    QList<FormMenuItem> statuses;
    for (const QString &status : coldWalletPageStatuses())
        statuses.append({status, coldWalletDialogStatusName(status)});
    const ColdWalletProtocolEnumEnum protocol = row.protocolEnum;
    QVariantMap initial{{u"address"_qs, row.address},
                        {u"trxBalance"_qs, row.trxBalance.toString()},
                        {u"usdtBalance"_qs, row.usdtBalance.toString()}};
    if (coldWalletPageStatuses().contains(row.status.wireText()))
        initial.insert(u"status"_qs, row.status.wireText());
    FormDialogSettings settings{
        .context = this,
        .title = l.adminColdWalletEditTitle(),
        .fields = {{.key = u"address"_qs,
                    .label = l.adminColdWalletAddress(),
                    .validator =
                        [protocol](const QVariant &value) {
                            return coldWalletAddressProblem(value.toString(), protocol);
                        }},
                   {.key = u"trxBalance"_qs, .label = l.adminColdWalletTrxBalance(), .validator = balanceProblem},
                   {.key = u"usdtBalance"_qs, .label = l.adminColdWalletUsdtBalance(), .validator = balanceProblem},
                   {.key = u"status"_qs, .label = l.status(), .type = FieldType::dropdown, .items = statuses}},
        .initialValues = initial,
        .onSubmit =
            [this](const FormStateData &) {
                // The server has no call that edits a wallet: nothing is sent, and the notice says so.
                core::ErrorDisplayHelper::showInfoMessage(this, l10n::catalogue().adminColdWalletEditUnavailable());
                m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
                return coldWalletNothingSent();
            },
    };
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

QCoro::Task<> AdminColdWalletPage::remove(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{
        .context = this,
        .title = l.txt131862bc50(),
        .message = l.adminColdWalletDeleteConfirm(row.id, row.address),
        .confirmText = l.confirm(),
        .destructive = true,
    };
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    auto outcome = co_await m_actions.guard(core::attempt(m_api.deleteColdWallet(QString::number(row.id))));
    if (!outcome) {
        core::ErrorDisplayHelper::showErrorMessage(
            this, l.adminColdWalletDeleteFailed(outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    if (*outcome) {
        if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
            core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletDeleteFailed(*failure));
            co_return;
        }
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l.adminColdWalletDeleted());
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

QCoro::Task<> AdminColdWalletPage::release(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{
        .context = this,
        .title = l.txt45d934ad59(),
        .message = l.adminColdWalletReleaseConfirm(row.id),
        .confirmText = l.confirm(),
    };
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    auto outcome = co_await m_actions.guard(core::attempt(m_api.releaseColdWallet(QString::number(row.id))));
    if (!outcome) {
        core::ErrorDisplayHelper::showErrorMessage(
            this, l.adminColdWalletReleaseFailedWithError(outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    if (!*outcome) {
        core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletReleaseFailed());
    } else if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
        core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletReleaseFailedWithError(*failure));
    } else {
        core::ErrorDisplayHelper::showSuccessMessage(this, l.adminColdWalletReleased());
    }
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

QCoro::Task<> AdminColdWalletPage::changeStatus(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    QList<AdminChoice> choices;
    for (const QString &status : coldWalletPageStatuses())
        choices.append({status, coldWalletDialogStatusName(status)});
    const QString current = row.status.wireText();
    AdminChoiceSettings settings{
        .context = this,
        .title = l.txt17ba15a919(),
        .choices = choices,
        .initial = current,
    };
    const std::optional<QVariant> chosen = co_await m_actions.guard(showAdminChoiceDialog(std::move(settings)));
    if (!chosen || chosen->toString() == current)
        co_return;
    // Only a release exists on the server; it asks the release button's confirmation.
    if (chosen->toString() == u"AVAILABLE" && row.status == ColdWalletStatusEnum::IN_USE) {
        co_await release(row);
        co_return;
    }
    // Any other change has no server call: nothing is sent, and the notice says so.
    core::ErrorDisplayHelper::showInfoMessage(this, l.adminColdWalletStatusChangeUnavailable());
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

} // namespace porlu::features::admin
