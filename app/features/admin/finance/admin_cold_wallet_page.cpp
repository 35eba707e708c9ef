/*
 * Shows cold wallets as a sortable table and as cards, with a query bar, statistics and actions
 * per wallet. The query fields write into m_state's form, and a search loads through m_state; its
 * rowsLoaded signal then redraws the rows and the statistics, while loadFailed shows the error.
 * Sorting works on the rows already loaded. The action buttons call start methods that launch a
 * coroutine in m_actions, which opens a dialog, asks m_state and reports through tell(). Creating,
 * deleting and releasing go to m_state as calls; editing and other status changes end in a notice.
 */
#include "features/admin/finance/admin_cold_wallet_page.h"

#include "features/admin/finance/wallet_display.h"

#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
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
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace porlu::features::admin {

using api::ColdWallet;
using api::ColdWalletProtocolEnumEnum;
using api::ColdWalletStatusEnum;

namespace {

// Shared by the table's chip and the card, so a wallet has the same colour in both. A status other
// than the two named ones falls to grey.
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
    // The names must match the column map in dataList(). A name missing here gives an empty text
    // for every row, so sorting by that column would have nothing to compare.
    if (field == u"id")
        return QString::number(row.id);
    if (field == u"address")
        return row.address;
    if (field == u"protocolEnum")
        return AdminColdWalletPage::protocolText(row.protocolEnum);
    if (field == u"status")
        return AdminColdWalletPage::statusText(row.status);
    // The balances go in without a currency code, unlike the table cells, which add TRX or USDT.
    if (field == u"trxBalance")
        return moneyFlowAmountText(row.trxBalance);
    if (field == u"usdtBalance")
        return moneyFlowAmountText(row.usdtBalance);
    return QString();
}

// The submit of a form whose save has no server call.
QCoro::Task<> coldWalletNothingSent()
{
    // The co_return is what makes this a coroutine: it yields a task that completes without
    // waiting, which is what the form's submit has to return.
    co_return;
}

} // namespace

// The base class is built first and takes over the state, so m_state must be given
// sharedPageState() and not the parameter, which has been moved from. Page and m_state then work
// on the same pagination and sorting.
AdminColdWalletPage::AdminColdWalletPage(const api::ColdWalletApi &api, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<ColdWallet>(parent, std::move(state))
    , m_state(api, sharedPageState())
{
    setObjectName(u"adminColdWalletPage"_qs);
    // The statistics are refreshed beside the rows, so both reflect the same load. Passing this as
    // the context object drops the connection when the page is destroyed.
    connect(&m_state, &AdminColdWalletState::rowsLoaded, this, [this] {
        refreshView();
        refreshStatistics();
    });
    // Dereferences loadError() without a test, so the signal may be emitted only while an error is
    // stored.
    connect(&m_state, &AdminColdWalletState::loadFailed, this,
            [this] { core::ErrorDisplayHelper::showErrorMessage(this, *m_state.loadError()); });
}

AdminColdWalletPage::~AdminColdWalletPage() = default;

QString AdminColdWalletPage::pageTitle() const
{
    return l10n::catalogue().adminPageColdWallet();
}

QString AdminColdWalletPage::balanceText(const api::Number &value, QStringView unit)
{
    return moneyFlowMoneyWithCode(value, unit.toString());
}

QStringList AdminColdWalletPage::statusList() const
{
    // The "all" entry comes first and shifts the rest by one: entry 1 of this list is entry 0 of
    // statuses().
    QStringList list{l10n::catalogue().ratingAll()};
    for (const QString &status : AdminColdWalletState::statuses())
        list.append(AdminColdWalletState::statusName(status));
    return list;
}

void AdminColdWalletPage::refreshStatistics()
{
    // Works on the cards recorded in m_cards, which statisticsCards() passes to the card builder,
    // so new figures do not need a new set of cards.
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
    // The dates start from the form's current values, so a field that is built again shows the
    // range chosen before.
    return QueryDateRangeSettings{
        .label = l10n::catalogue().adminColdWalletCreatedAt(),
        .startDate = m_state.form().startDate,
        .endDate = m_state.form().endDate,
        .onChanged =
            [this](const QDateTime &start, const QDateTime &end) {
                // Stores the range and loads nothing; the query runs when the bar calls
                // onSearch(). The same holds for the status and protocol fields.
                m_state.form().startDate = start;
                m_state.form().endDate = end;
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
    // Pairs of stored value and shown label: the form keeps the first half, so the filter does not
    // depend on the display language.
    for (const QString &status : AdminColdWalletState::statuses())
        statuses.append({status, AdminColdWalletState::statusName(status)});
    auto *status = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.status(),
         .value = m_state.form().status,
         .options = statuses,
         .onChanged = [this](const QString &value) { m_state.form().status = value; },
         .hint = l.txte90024d8eb()},
        parent);
    status->setObjectName(u"coldWalletQueryStatus"_qs);
    QList<std::pair<QString, QString>> protocols;
    // Protocols are enum values, so their wire text becomes the stored value; the form then holds
    // plain strings for both dropdowns.
    for (const ColdWalletProtocolEnumEnum protocol : AdminColdWalletState::protocols())
        protocols.append({protocol.wireText(), protocolText(protocol)});
    auto *protocol = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.txte6512957ec(),
         .value = m_state.form().protocol,
         .options = protocols,
         .onChanged = [this](const QString &value) { m_state.form().protocol = value; },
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
    // Note the swapped order: the table reports column then direction, updateSort() takes
    // direction then column. The callback redraws from the loaded rows and sends no request.
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    // The order is a contract with two other places: the index map in dataList() and the cells in
    // buildDataRowCells(). Moving a label here alone would put values under the wrong heading and
    // sort by the wrong field.
    const QStringList labels{l.adminColdWalletId(),           l.adminColdWalletAddress(),
                             l.adminColdWalletProtocolType(), l.status(),
                             l.adminColdWalletTrxBalance(),   l.adminColdWalletUsdtBalance()};
    for (const QString &label : labels)
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    // The actions column comes last, at index 6, with no sort handler, which is why dataList()
    // maps only 0 to 5.
    columns.append({.label = l.actions(), .width = 170});
    return columns;
}

QList<ColdWallet> AdminColdWalletPage::dataList() const
{
    // Links a column's position to a field name. A click on the fifth heading reports column 4,
    // which is "trxBalance" here, and coldWalletFieldText() then supplies that balance for each
    // row. The map holds no translated text, so one static copy serves all calls.
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},     {1, u"address"_qs},    {2, u"protocolEnum"_qs},
                                                 {3, u"status"_qs}, {4, u"trxBalance"_qs}, {5, u"usdtBalance"_qs}};
    return SortHelper::sortData(fields, m_state.rows(), &coldWalletFieldText, pageState());
}

QWidget *AdminColdWalletPage::statusWithEdit(const ColdWallet &row, QWidget *parent)
{
    // Built for two uses: the real cell, with a parent, and the width measurement in statusCell(),
    // where the parent is null and the caller deletes the box.
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(makeMoneyFlowChip(statusText(row.status), coldWalletStatusColor(row.status), box));
    const QString change = l10n::catalogue().changeStatusAction();
    QToolButton *edit = makeMoneyFlowIconButton(u"coldWalletChangeStatus_"_qs + QString::number(row.id), u"edit"_qs,
                                                MoneyFlowColors::blue(), change, change, box);
    // The row is captured by value, because a reload can replace the loaded rows while this button
    // still exists.
    connect(edit, &QToolButton::clicked, this, [this, row] { startStatusChange(row); });
    line->addWidget(edit);
    line->addStretch(1);
    return box;
}

AdminCell AdminColdWalletPage::statusCell(const ColdWallet &row)
{
    AdminCell cell = AdminCell::widget([this, row](QWidget *parent) { return statusWithEdit(row, parent); });
    // The chip is as wide as its text: the column keeps room for it and the edit button, measured once per text.
    static QHash<QString, qreal> widths;
    // Both parts affect the width: the text changes with status and language, the font with the
    // theme or scaling. The wallet's id is left out, so two rows with the same status share one
    // measurement.
    const QString key = statusText(row.status) + u'|' + font().key();
    auto found = widths.constFind(key);
    if (found == widths.cend()) {
        // This box has no parent to delete it, so the unique_ptr does. It is never shown.
        const std::unique_ptr<QWidget> box(statusWithEdit(row, nullptr));
        // Applies the style and font that showing the widget would apply; a size hint taken
        // earlier could be measured with other metrics and leave the column too narrow.
        box->ensurePolished();
        // insert() returns an iterator to the new entry, so found is valid below whether the width
        // was cached or just measured.
        found = widths.insert(key, box->sizeHint().width());
    }
    cell.width = *found;
    return cell;
}

QList<AdminCell> AdminColdWalletPage::buildDataRowCells(const ColdWallet &row)
{
    // Seven cells in the order of columns(): six values, then the actions. The status and action
    // cells hold functions that build their widgets under a given parent, so they carry their own
    // copy of the row.
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::plain(row.address),
            AdminCell::plain(protocolText(row.protocolEnum)),
            statusCell(row),
            AdminCell::plain(balanceText(row.trxBalance, u"TRX")),
            AdminCell::plain(balanceText(row.usdtBalance, u"USDT")),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *AdminColdWalletPage::buildActionButtons(const ColdWallet &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // Goes into the object names, so the buttons of different rows can be told apart: wallet 7 has
    // "coldWalletDelete_7".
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
    // The release button is the gate for a direct release: release() itself does not look at the
    // status again.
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
    // A line is a pair of label and value. The first three put both into one translated text and
    // leave the second half empty; the status line keeps them apart.
    MoneyFlowCardSettings card{
        .objectName = u"coldWalletCard_"_qs + QString::number(row.id),
        .id = QString::number(row.id),
        .statusColor = coldWalletStatusColor(row.status),
        .title = l.adminColdWalletWalletTitle(row.id),
        .subtitle = row.address,
        .lines = {{l.adminColdWalletProtocolPrefix(protocolText(row.protocolEnum)), QString()},
                  {l.adminColdWalletTrxBalancePrefix(moneyFlowMoneyText(row.trxBalance, u"TRX"_qs)), QString()},
                  {l.adminColdWalletUsdtBalancePrefix(moneyFlowMoneyText(row.usdtBalance, u"USDT"_qs)), QString()},
                  {l.adminColdWalletStatusPrefix(), statusText(row.status)}},
    };
    // Made before the card exists, so it starts under the card's parent and is then handed over in
    // the settings.
    QPushButton *change =
        makeMoneyFlowCardButton(u"coldWalletCardChangeStatus_"_qs + QString::number(row.id), u"edit"_qs,
                                l.changeStatusAction(), MoneyFlowColors::blue(), l.changeStatusAction(), parent);
    connect(change, &QPushButton::clicked, this, [this, row] { startStatusChange(row); });
    card.buttons.append(change);
    return makeMoneyFlowCard(card, parent);
}

QCoro::Task<> AdminColdWalletPage::onRefresh()
{
    // Not a coroutine itself: it passes the load's task on, and the caller awaits it.
    return m_state.load();
}

void AdminColdWalletPage::onSearch()
{
    // Must come before the load, which shares this page state. With a narrower filter the old page
    // may no longer exist: someone on page 5 could search for something that fills one page and
    // see an empty list.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_state.listLoad().launch(m_state.load(), u"AdminColdWalletPage.search"_qs);
}

void AdminColdWalletPage::onClear()
{
    // The form is cleared before onSearch(), or the load would still use the old filter. The
    // redraw in between happens at once and does not wait for the new rows.
    m_state.clearForm();
    refreshView();
    onSearch();
}

void AdminColdWalletPage::tell(const ColdWalletResult &result)
{
    // The kind picks the style of the message, the text comes from the result. There is no default
    // branch, so a compiler that checks enum switches can point out a kind added later.
    switch (result.kind) {
    case ColdWalletResult::Kind::success: core::ErrorDisplayHelper::showSuccessMessage(this, result.message); break;
    case ColdWalletResult::Kind::info: core::ErrorDisplayHelper::showInfoMessage(this, result.message); break;
    case ColdWalletResult::Kind::error: core::ErrorDisplayHelper::showErrorMessage(this, result.message); break;
    }
}

void AdminColdWalletPage::showDetail(const ColdWallet &row)
{
    const auto &l = l10n::catalogue();
    // Shorter than the query's format: times here stop at the minute and are converted to the
    // administrator's local time zone.
    const QString format = u"yyyy-MM-dd HH:mm"_qs;
    // Filled from the row copied when the button was built, with no request to the server, so the
    // dialog shows the wallet as it was at the last load.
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
    // The start methods return at once, which lets a click handler call them; the coroutine goes
    // on in m_actions under a name of its own.
    m_actions.launch(create(), u"AdminColdWalletPage.create"_qs);
}

void AdminColdWalletPage::startEdit(const ColdWallet &row)
{
    // edit() takes the row by value, so its copy lives in the coroutine's frame for as long as the
    // dialog is open. The other row actions do the same.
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
    for (const ColdWalletProtocolEnumEnum protocol : AdminColdWalletState::protocols())
        protocols.append({protocol.wireText(), protocolText(protocol)});
    // The address is checked against the protocol chosen beside it, so its validator reads the form's state.
    auto chosenProtocol = std::make_shared<std::optional<ColdWalletProtocolEnumEnum>>();
    FormDialogSettings settings{
        .context = this,
        .title = l.adminColdWalletCreateTitle(),
        .fields = {{.key = u"address"_qs,
                    .label = l.adminColdWalletAddress(),
                    .validator = [chosenProtocol](const QVariant &value) -> std::optional<QString> {
                        // Tests the trimmed text for emptiness, so spaces alone count as missing,
                        // but passes the text on as typed.
                        const QString address = value.toString();
                        if (address.trimmed().isEmpty())
                            return l10n::catalogue().adminColdWalletAddressRequired();
                        if (!*chosenProtocol)
                            return std::nullopt; // the protocol's own field says what is missing
                        // Two steps: the first star opens the shared pointer, the second the
                        // optional, which the test above has shown to be filled.
                        return coldWalletAddressProblem(address, **chosenProtocol);
                    }},
                   {.key = u"protocolEnum"_qs,
                    .label = l.txte6512957ec(),
                    .type = FieldType::dropdown,
                    .validator = [chosenProtocol](const QVariant &value) -> std::optional<QString> {
                        *chosenProtocol = ColdWalletProtocolEnumEnum::fromWireText(value.toString());
                        // Storing the choice is part of this check, since the address validator
                        // reads it next. An unknown choice leaves the optional empty, which also
                        // clears a protocol stored by an earlier save.
                        if (!*chosenProtocol)
                            return l10n::catalogue().adminColdWalletProtocolRequired();
                        return std::nullopt;
                    },
                    .items = protocols}},
        .onSubmit = [this](FormStateData entered) -> QCoro::Task<> {
            const std::optional<QString> wire = entered.getDropdown<QString>(u"protocolEnum"_qs);
            // The create request has its own protocol enum, separate from the wallet's, so the
            // choice is converted through its wire text.
            const auto protocol = api::CreateColdWalletParamProtocolEnumEnum::fromWireText(wire.value_or(QString()));
            if (!protocol)
                throw FormStayOpen();
            // The page can be destroyed while the request runs. This pointer is a local of the
            // coroutine, so it can still be tested afterwards, and the method ends before tell()
            // would touch a deleted page.
            QPointer<AdminColdWalletPage> self(this);
            const ColdWalletResult result = co_await m_state.create(entered.get(u"address"_qs), *protocol);
            if (!self)
                co_return;
            tell(result);
            // A refusal keeps the form open with what was typed; the page's message says why.
            if (!result.done())
                throw FormStayOpen();
        },
    };
    // The dropdown is validated after the address, so the address's check reads the choice of the last save;
    // validating the protocol's field first keeps them in step.
    std::swap(settings.fields[0], settings.fields[1]);
    // The outcome of the dialog is not needed here: onSubmit has already reported it. The settings
    // are moved from and must not be used after this line.
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

QCoro::Task<> AdminColdWalletPage::edit(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    // Shared by both balance fields. With spaces trimmed, an empty field and "0" pass, "abc" asks
    // for a valid number and "-1" is refused as negative. The parse must come first, because the
    // sign can be read only from a parsed amount.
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
    for (const QString &status : AdminColdWalletState::statuses())
        statuses.append({status, AdminColdWalletState::dialogStatusName(status)});
    // The form has no protocol field, so the address is checked against the wallet's present
    // protocol. The validator holds its own copy.
    const ColdWalletProtocolEnumEnum protocol = row.protocolEnum;
    // The keys must equal the field keys below, or a field starts blank. The balances are plain
    // numbers without a currency code, so balanceProblem can read them back.
    QVariantMap initial{{u"address"_qs, row.address},
                        {u"trxBalance"_qs, row.trxBalance.toString()},
                        {u"usdtBalance"_qs, row.usdtBalance.toString()}};
    // A status outside the offered list has no matching menu entry, so the dropdown is then left
    // without a starting value.
    if (AdminColdWalletState::statuses().contains(row.status.wireText()))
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
                tell(m_state.unavailableEdit());
                // Ends normally, without FormStayOpen, unlike a refused creation, which throws it
                // to keep the form on screen.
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
    // The row is a copy, so the id sent below belongs to the wallet named in the question even if
    // the list is reloaded meanwhile.
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    tell(co_await m_state.remove(row.id));
}

QCoro::Task<> AdminColdWalletPage::release(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    // Reached from the release button and from changeStatus(), so both ways ask the same question
    // before anything is sent.
    AdminConfirmSettings settings{
        .context = this,
        .title = l.txt45d934ad59(),
        .message = l.adminColdWalletReleaseConfirm(row.id),
        .confirmText = l.confirm(),
    };
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    tell(co_await m_state.release(row.id));
}

QCoro::Task<> AdminColdWalletPage::changeStatus(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    // Values are wire texts and labels are the dialog's own status names, the same pairs the edit
    // form offers.
    QList<AdminChoice> choices;
    for (const QString &status : AdminColdWalletState::statuses())
        choices.append({status, AdminColdWalletState::dialogStatusName(status)});
    const QString current = row.status.wireText();
    AdminChoiceSettings settings{
        .context = this,
        .title = l.txt17ba15a919(),
        .choices = choices,
        .initial = current,
    };
    // Empty when the dialog gave no choice. That case goes to statusStep() together with the real
    // choices, so the decision about what follows is made in one place.
    const std::optional<QVariant> chosen = co_await m_actions.guard(showAdminChoiceDialog(std::move(settings)));
    const ColdWalletStatusStep step =
        AdminColdWalletState::statusStep(row, chosen ? std::optional<QString>(chosen->toString()) : std::nullopt);
    if (step == ColdWalletStatusStep::nothing)
        co_return;
    // Only a release exists on the server; it asks the release button's confirmation.
    if (step == ColdWalletStatusStep::release) {
        // Awaited here and not launched through startRelease(), so the question and the release
        // belong to the status action already running.
        co_await release(row);
        co_return;
    }
    // Any other change has no server call: nothing is sent, and the notice says so.
    tell(m_state.unavailableStatusChange());
}

} // namespace porlu::features::admin

#include "moc_admin_cold_wallet_page.cpp"
