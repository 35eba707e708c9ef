#include "features/admin/finance/wallets_tabs.h"

#include "features/admin/finance/money_flow_parts.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"
#include "features/admin/framework/presentation/widgets/admin_query_fields.h"
#include "features/admin/framework/presentation/widgets/admin_query_form_bar.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/framework/utils/admin_number_text.h"
#include "features/admin/framework/utils/sort_helper.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/data/repositories/admin_exchange_rate_range_repository.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api/cold_wallet_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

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
    const QStringList values = statisticTexts();
    for (int at = 0; at < m_cards.size() && at < values.size(); ++at) {
        if (m_cards[at])
            m_cards[at]->setValue(values[at]);
    }
}

QList<QWidget *> AdminColdWalletPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = core::kitIsDark(parent);
    const QStringList values = statisticTexts();
    struct CardSpec {
        QString icon;
        QString title;
        QString name;
        QColor color;
    };
    const QList<CardSpec> specs{
        {u"account_balance_wallet"_qs, l.txt793c7b3fbf(), u"total"_qs, MoneyFlowColors::blue()},
        {u"attach_money"_qs, l.adminColdWalletTotalTrxBalance(), u"trx"_qs, MoneyFlowColors::green()},
        {u"attach_money"_qs, l.adminColdWalletTotalUsdtBalance(), u"usdt"_qs, MoneyFlowColors::orange()},
        {u"check_circle"_qs, l.txtc41cfeed8c(), u"available"_qs, QColor(0x9C, 0x27, 0xB0)},
    };
    m_cards.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const CardSpec &spec = specs[at];
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title, values.value(at),
                                       spec.color, dark, parent);
        card->setObjectName(u"coldWalletStat_"_qs + spec.name);
        m_cards.append(card);
        cards.append(card);
    }
    return cards;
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
        core::ErrorDisplayHelper::showErrorMessage(this, l10n::catalogue().adminColdWalletLoadFailed(reply.describe()));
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
            if (!outcome) {
                core::ErrorDisplayHelper::showErrorMessage(
                    this, cat.adminColdWalletSubmitFailed(cat.adminColdWalletCreateAction(), outcome.describe()));
            } else if (!*outcome) {
                core::ErrorDisplayHelper::showErrorMessage(this, cat.adminColdWalletCreateFailed());
            } else if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
                core::ErrorDisplayHelper::showErrorMessage(
                    this, cat.adminColdWalletSubmitFailed(cat.adminColdWalletCreateAction(), *failure));
            } else {
                core::ErrorDisplayHelper::showSuccessMessage(this, cat.adminColdWalletCreateSuccess());
            }
            m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
        },
    };
    // The dropdown is validated after the address, so the address's check reads the choice of the last save;
    // validating the protocol's field first keeps them in step.
    std::swap(settings.fields[0], settings.fields[1]);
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
        core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletDeleteFailed(outcome.describe()));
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
        core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletReleaseFailedWithError(outcome.describe()));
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
    // Any other change has no server call: nothing is sent and the list stays as it is.
}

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
        core::ErrorDisplayHelper::showErrorMessage(this, u"加載匯率範圍失敗: "_qs + reply.describe());
        co_return;
    }
    m_rows = *reply;
    pageState().updatePagination(std::nullopt, std::nullopt, int(m_rows.size()));
    refreshView();
}

InterestRecord InterestRecord::fromInterestRecordDTO(const api::InterestRecordDTO &dto)
{
    InterestRecord record;
    if (dto.transactionId)
        record.id = QString::number(*dto.transactionId);
    record.userId = dto.userId;
    record.stakingId = dto.stakingId;
    record.amount = dto.interestAmount;
    record.distributionDate = dto.settleDate;
    record.createdAt = dto.createdAt;
    record.username = dto.username;
    return record;
}

namespace {

QString interestFieldText(const QString &field, const InterestRecord &row)
{
    if (field == u"id")
        return row.id.value_or(QString());
    if (field == u"userId")
        return row.userId ? QString::number(*row.userId) : QString();
    if (field == u"stakingId")
        return row.stakingId.value_or(QString());
    if (field == u"amount")
        return AdminInterestRecordsPage::amountText(row.amount);
    if (field == u"currency")
        return u"USDT"_qs;
    return QString();
}

QString interestDateText(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"未知"_qs;
    const QDateTime at = value->toQDateTime();
    return (value->isUtc() ? at.toUTC() : at.toLocalTime()).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

} // namespace

AdminInterestRecordsPage::AdminInterestRecordsPage(const api::AdminStakingApi &api, QWidget *parent,
                                                   std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<InterestRecord>(parent, std::move(state))
    , m_api(api)
    , m_load(this, sharedPageState(), u"加載收益發放記錄失敗: "_qs)
{
    setObjectName(u"adminInterestRecordsPage"_qs);
}

AdminInterestRecordsPage::~AdminInterestRecordsPage() = default;

QString AdminInterestRecordsPage::pageTitle() const
{
    return l10n::catalogue().adminPageInterestRecords();
}

QStringList AdminInterestRecordsPage::statusList() const
{
    return {u"全部"_qs};
}

QString AdminInterestRecordsPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    return interestDateText(value);
}

QString AdminInterestRecordsPage::amountText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    const QString grouped = AdminNumberText::fixed(*value, 2);
    // "#,##0.00": group the whole part.
    const qsizetype point = grouped.indexOf(u'.');
    QString whole = grouped.left(point);
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (negative ? u"-"_qs : QString()) + whole + grouped.mid(point);
}

api::InterestRecordSearchParam AdminInterestRecordsPage::searchParam() const
{
    api::InterestRecordSearchParam param;
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(m_form.startDate->toUTC());
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(m_form.endDate->toUTC());
    bool ok = false;
    const qint64 user = m_form.userId.trimmed().toLongLong(&ok);
    if (ok)
        param.userId = user;
    if (!m_form.stakingId.trimmed().isEmpty())
        param.stakingId = m_form.stakingId.trimmed();
    return param;
}

QStringList AdminInterestRecordsPage::statisticTexts() const
{
    core::DecimalAmount total;
    for (const InterestRecord &row : m_rows)
        total += core::DecimalAmount::from(row.amount);
    return {amountText(api::Number::parse(AdminNumberText::fixed(total, 2))), QString::number(m_rows.size())};
}

QList<QWidget *> AdminInterestRecordsPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = core::kitIsDark(parent);
    const QStringList values = statisticTexts();
    m_cards.clear();
    auto *total = new AdminStatCard(AdminStatCard::Style::compact, u"attach_money"_qs, l.txtb4df44eb7b(),
                                    values.value(0), MoneyFlowColors::blue(), dark, parent);
    total->setObjectName(u"interestStat_total"_qs);
    auto *count = new AdminStatCard(AdminStatCard::Style::compact, u"list"_qs, l.txte385c4b492(), values.value(1),
                                    MoneyFlowColors::green(), dark, parent);
    count->setObjectName(u"interestStat_count"_qs);
    m_cards = {total, count};
    return {total, count};
}

QList<QWidget *> AdminInterestRecordsPage::queryFormBar(QWidget *parent)
{
    auto *user = QueryFieldBuilder::buildTextField({.label = u"用戶ID"_qs,
                                                    .value = m_form.userId,
                                                    .onChanged = [this](const QString &text) { m_form.userId = text; },
                                                    .hint = u"請輸入用戶ID"_qs},
                                                   parent);
    user->setObjectName(u"interestQueryUserId"_qs);
    auto *staking =
        QueryFieldBuilder::buildTextField({.label = u"質押ID"_qs,
                                           .value = m_form.stakingId,
                                           .onChanged = [this](const QString &text) { m_form.stakingId = text; },
                                           .hint = u"請輸入質押ID"_qs},
                                          parent);
    staking->setObjectName(u"interestQueryStakingId"_qs);
    auto *range = QueryFieldBuilder::buildDateRangeField(
        QueryDateRangeSettings{
            .label = l10n::catalogue().txtdb0b434e56(),
            .startDate = m_form.startDate,
            .endDate = m_form.endDate,
            .onChanged =
                [this](const QDateTime &start, const QDateTime &end) {
                    m_form.startDate = start;
                    m_form.endDate = end;
                },
            .hintText = u"請選擇日期區間"_qs,
            .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs,
        },
        parent);
    range->setObjectName(u"interestQueryRange"_qs);
    auto *bar = new QueryFormBar(
        {user, staking, range}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"interestQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> AdminInterestRecordsPage::columns()
{
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    for (const QString &label :
         {u"記錄ID"_qs, u"用戶ID"_qs, u"質押ID"_qs, u"收益金額"_qs, u"貨幣"_qs, u"結算日期"_qs, u"發放時間"_qs})
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    columns.append({.label = u"操作"_qs});
    return columns;
}

QList<InterestRecord> AdminInterestRecordsPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},       {1, u"userId"_qs},   {2, u"stakingId"_qs},
                                                 {3, u"amount"_qs},   {4, u"currency"_qs}, {5, u"distributionDate"_qs},
                                                 {6, u"createdAt"_qs}};
    return SortHelper::sortData(fields, m_rows, &interestFieldText, pageState());
}

QList<AdminCell> AdminInterestRecordsPage::buildDataRowCells(const InterestRecord &row)
{
    return {AdminCell::plain(row.id.value_or(QString())),
            AdminCell::plain(row.userId ? QString::number(*row.userId) : QString()),
            AdminCell::plain(row.stakingId.value_or(QString())),
            AdminCell::plain(amountText(row.amount)),
            AdminCell::plain(u"USDT"_qs),
            AdminCell::plain(interestDateText(row.distributionDate)),
            AdminCell::plain(interestDateText(row.createdAt)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *AdminInterestRecordsPage::buildActionButtons(const InterestRecord &row, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    QToolButton *detail =
        makeMoneyFlowIconButton(u"interestDetail_"_qs + row.id.value_or(QString()), u"info_outline"_qs,
                                MoneyFlowColors::blue(), u"查看詳情"_qs, u"查看詳情"_qs, box);
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

QWidget *AdminInterestRecordsPage::buildCard(const InterestRecord &row, QWidget *parent)
{
    MoneyFlowCardSettings card{
        .objectName = u"interestCard_"_qs + row.id.value_or(QString()),
        .id = row.id.value_or(QString()),
        .statusColor = MoneyFlowColors::blue(),
        .title = u"記錄ID: "_qs + row.id.value_or(QString()),
        .subtitle = u"用戶ID: "_qs + (row.userId ? QString::number(*row.userId) : QString()),
        .lines = {{u"質押ID: "_qs, row.stakingId.value_or(QString())},
                  {u"收益金額: "_qs, amountText(row.amount) + u" USDT"_qs},
                  {u"結算日期: "_qs, interestDateText(row.distributionDate)},
                  {u"創建時間: "_qs, interestDateText(row.createdAt)}},
    };
    if (row.username)
        card.lines.append({u"備註: "_qs, *row.username});
    QPushButton *detail =
        makeMoneyFlowCardButton(u"interestCardDetail_"_qs + row.id.value_or(QString()), u"info_outline"_qs, u"詳情"_qs,
                                MoneyFlowColors::blue(), u"詳情"_qs, parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    card.buttons.append(detail);
    return makeMoneyFlowCard(card, parent);
}

void AdminInterestRecordsPage::showDetail(const InterestRecord &row)
{
    QList<MoneyFlowLine> lines{{u"記錄ID: "_qs, row.id.value_or(QString())},
                               {u"用戶ID: "_qs, row.userId ? QString::number(*row.userId) : QString()},
                               {u"質押ID: "_qs, row.stakingId.value_or(QString())},
                               {u"收益金額: "_qs, amountText(row.amount)},
                               {u"貨幣: "_qs, u"USDT"_qs},
                               {u"結算日期: "_qs, interestDateText(row.distributionDate)},
                               {u"創建時間: "_qs, interestDateText(row.createdAt)}};
    if (row.username)
        lines.append({u"備註: "_qs, *row.username});
    showMoneyFlowDetail(this, u"interestDetailDialog"_qs, l10n::catalogue().txtc8a37e7218(), lines, u"關閉"_qs,
                        u"關閉"_qs);
}

QCoro::Task<> AdminInterestRecordsPage::onRefresh()
{
    return load();
}

QCoro::Task<> AdminInterestRecordsPage::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    const api::AdminStakingApi *api = &m_api;
    const api::InterestRecordSearchParam param = searchParam();
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    // Named before the await: a temporary made inside it would be destroyed twice.
    std::function<QCoro::Task<std::optional<api::PageInterestRecordDTO>>()> call = [api, param, page, size] {
        return api->getInterestRecords(param, page, size);
    };
    QCoro::Task<std::optional<api::PageInterestRecordDTO>> wrapped =
        core::ApiWrapper::wrap<std::optional<api::PageInterestRecordDTO>>(std::move(call));
    auto reply = co_await m_load.await(std::move(wrapped));
    if (!reply)
        co_return; // the failure is shown; the rows stay
    QList<InterestRecord> rows;
    if (*reply) {
        for (const api::InterestRecordDTO &dto : (*reply)->content)
            rows.append(InterestRecord::fromInterestRecordDTO(dto));
    }
    m_rows = rows;
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    refreshView();
    const QStringList values = statisticTexts();
    for (int at = 0; at < m_cards.size(); ++at) {
        if (m_cards[at])
            m_cards[at]->setValue(values.value(at));
    }
}

void AdminInterestRecordsPage::onSearch()
{
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"AdminInterestRecordsPage.search"_qs);
}

void AdminInterestRecordsPage::onClear()
{
    m_form = InterestRecordQueryForm();
    refreshView();
    onSearch();
}

void registerWalletsTabs(std::function<WalletsTabServices()> services, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::coldWallet, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminColdWalletPage(services().coldWallets, parent);
    });
    tabs.registerTab(AdminNavType::exchangeRateRanges, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminExchangeRateRangePage(services().rateRanges, parent);
    });
    tabs.registerTab(AdminNavType::interestRecords, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminInterestRecordsPage(services().staking, parent);
    });
}

} // namespace porlu::features::admin
