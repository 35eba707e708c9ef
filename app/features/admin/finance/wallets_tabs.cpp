/*
 * Five admin pages, for cold wallets, exchange-rate ranges, stakes, interest records and the
 * staking configuration, with their text helpers and tab factories. The four list pages share one
 * path: a load coroutine awaits the server, replaces `m_rows`, sets the total and redraws, while a
 * failed call leaves the old rows and shows a message. Cells, cards and detail dialogs are built
 * from copies of those rows. The configuration page loads its settings and its estimate
 * separately, and an update feeds the stored answer back into both the fields and the rows. Clicks
 * start coroutines through a launcher member, and code after a guarded await uses the page
 * directly.
 */
#include "features/admin/finance/wallets_tabs.h"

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

#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api/cold_wallet_api.h"
#include "porlu/api/api/staking_api.h"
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
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the order in the filter, the edit dropdown and the status dialog.
    static const QStringList statuses{u"AVAILABLE"_qs, u"IN_USE"_qs, u"MAINTENANCE"_qs, u"SUSPENDED"_qs};
    return statuses;
}

// Labels for the table, the cards and the filter. A word outside the four page values, an empty
// one included, gives the "unknown" text.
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

// The dialogs word three of the statuses differently from the table. AVAILABLE, and a word outside
// the list, falls through to the page's own names.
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

// Statuses without a colour of their own, FROZEN among them, share the grey of the default branch.
QColor coldWalletStatusColor(ColdWalletStatusEnum status)
{
    switch (status.value()) {
    case ColdWalletStatusEnum::AVAILABLE: return MoneyFlowColors::green();
    case ColdWalletStatusEnum::IN_USE: return MoneyFlowColors::orange();
    default: return MoneyFlowColors::grey();
    }
}

// Supplies the text by which SortHelper sorts a row, looked up by the field names listed in
// dataList(). Protocol and status give their displayed label and not the wire word, so their order
// follows what the reader sees. A field name that is not known here gives an empty text.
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

// The protocols offered by both the filter and the create dialog, in this order; a new one must be
// added here and given an address pattern in coldWalletAddressProblem(), which refuses protocols
// it does not know.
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
    // A missing flag counts as success, so `success` empty or true gives no failure. An explicit
    // false gives the server's message, or the default text when it sent none.
    if (success.value_or(true))
        return std::nullopt;
    return message.value_or(core::ErrorDisplayHelper::defaultMessage());
}

// One compact statistic card of a finance page.
struct WalletsStatSpec {
    QString icon;
    QString title;
    // Joined to the page's prefix to make the card's object name: "coldWalletStat_" and "trx" give
    // "coldWalletStat_trx".
    QString name;
    QColor color;
};

// The cards, named `prefix` + their name and kept in `kept` for later values.
QList<QWidget *> walletsStatCards(const QList<WalletsStatSpec> &specs, const QStringList &values, const QString &prefix,
                                  QList<QPointer<AdminStatCard>> &kept, QWidget *parent)
{
    const bool dark = core::kitIsDark(parent);
    // The pointers of an earlier build are dropped first, otherwise walletsShowStatValues() would
    // pair the new values with cards at the wrong index.
    kept.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const WalletsStatSpec &spec = specs[at];
        // With fewer values than specs, `value(at)` yields an empty string and the card is still
        // created.
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title, values.value(at),
                                       spec.color, dark, parent);
        card->setObjectName(prefix + spec.name);
        kept.append(card);
        cards.append(card);
    }
    return cards;
}

// Writes new texts into cards that already exist. The pairing is by position, the surplus of the
// longer list is ignored, and a card destroyed in the meantime is skipped because its QPointer has
// become null.
void walletsShowStatValues(const QList<QPointer<AdminStatCard>> &cards, const QStringList &values)
{
    for (int at = 0; at < cards.size() && at < values.size(); ++at) {
        if (cards[at])
            cards[at]->setValue(values[at]);
    }
}

// The submit of a form whose save has no server call.
QCoro::Task<> coldWalletNothingSent()
{
    // Ends at once, but makes this a coroutine, so a submit handler with nothing to wait for can
    // still return a task.
    co_return;
}

} // namespace

// Gives the problem as text, or nothing when the address fits. The check runs on the trimmed text,
// so blanks around an address pass; the create dialog trims again before it sends. Both the create
// and the edit dialog use this check.
std::optional<QString> coldWalletAddressProblem(const QString &address, ColdWalletProtocolEnumEnum protocol)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return l10n::catalogue().adminColdWalletAddressRequired();
    static const QRegularExpression tron(u"^T[1-9A-HJ-NP-Za-km-z]{33}$"_qs);
    // Checks the shape alone: 0x and exactly 40 hex digits, upper or lower case. ERC20 and BEP20
    // addresses look the same, so the two share this pattern.
    static const QRegularExpression evm(u"^0x[0-9A-Fa-f]{40}$"_qs);
    bool fits = false;
    switch (protocol.value()) {
    case ColdWalletProtocolEnumEnum::TRC20: fits = tron.match(trimmed).hasMatch(); break;
    case ColdWalletProtocolEnumEnum::ERC20:
    case ColdWalletProtocolEnumEnum::BEP20: fits = evm.match(trimmed).hasMatch(); break;
    // A protocol without a pattern fits no address and so ends in the mismatch text below.
    default: fits = false;
    }
    if (fits)
        return std::nullopt;
    return u"錢包地址格式與所選協議不符"_qs;
}

// The empty text given to `m_load` goes with awaitQuietly() in load(), where the page words the
// failure itself. The interest records page does the opposite and hands its failure prefix over in
// the constructor.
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

// A protocol without a name of its own shows its wire word, so a new server value stays readable
// in the table. The same text serves as the label in the filter and in the create dialog.
QString AdminColdWalletPage::protocolText(ColdWalletProtocolEnumEnum protocol)
{
    switch (protocol.value()) {
    case ColdWalletProtocolEnumEnum::TRC20: return u"TRON (TRC20)"_qs;
    case ColdWalletProtocolEnumEnum::ERC20: return u"Ethereum (ERC20)"_qs;
    case ColdWalletProtocolEnumEnum::BEP20: return u"BSC (BEP20)"_qs;
    default: return protocol.wireText();
    }
}

// The unit is the caller's: the server's number carries none, so each balance must be paired with
// the right one, TRX or USDT.
QString AdminColdWalletPage::balanceText(const api::Number &value, QStringView unit)
{
    return moneyFlowAmountText(value) + u" "_qs + unit.toString();
}

QStringList AdminColdWalletPage::statusList() const
{
    // The "all" entry comes first, followed by the page statuses in their fixed order.
    QStringList list{l10n::catalogue().ratingAll()};
    for (const QString &status : coldWalletPageStatuses())
        list.append(coldWalletPageStatusName(status));
    return list;
}

// Gives the four card texts in the order in which statisticsCards() lists its specs. They cover
// the rows now loaded, which is one page of the list and not every wallet on the server.
QStringList AdminColdWalletPage::statisticTexts()
{
    // `m_statClock`, when set, replaces the system clock for judging the age of the sums.
    const QDateTime now = m_statClock ? m_statClock() : QDateTime::currentDateTimeUtc();
    // The sums are kept for a minute: at an age of 59,999 ms they are used again, at 60,000 ms
    // they are worked out anew. load() clears `m_stats`, so fresh rows are counted without waiting
    // for that.
    if (!m_stats || !m_statsAt.isValid() || m_statsAt.msecsTo(now) >= 60'000) {
        core::DecimalAmount trx;
        core::DecimalAmount usdt;
        int available = 0;
        for (const ColdWallet &row : std::as_const(m_rows)) {
            // Added up as decimals and turned into two-digit text once at the end, so roundings of
            // single rows do not pile up in the total.
            trx += core::DecimalAmount::from(row.trxBalance);
            usdt += core::DecimalAmount::from(row.usdtBalance);
            // The comparison adds 1 for an available wallet and 0 for any other.
            available += row.status == ColdWalletStatusEnum::AVAILABLE;
        }
        m_stats = QStringList{AdminNumberText::fixed(trx, 2) + u" TRX"_qs,
                              AdminNumberText::fixed(usdt, 2) + u" USDT"_qs, QString::number(available)};
        m_statsAt = now;
    }
    // The row count is read fresh on every call; the other three texts come from the kept sums.
    return {QString::number(m_rows.size()), m_stats->at(0), m_stats->at(1), m_stats->at(2)};
}

void AdminColdWalletPage::refreshStatistics()
{
    walletsShowStatValues(m_cards, statisticTexts());
}

// Card and value are matched by position, so reordering these specs means reordering the texts in
// statisticTexts() as well. The third member of a spec only forms the object name.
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

// The current dates of `m_form` are the starting values, and the callback writes a new choice back
// into `m_form`. Choosing a range does not start a load by itself.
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

// Builds the search row. Each field starts from `m_form` and writes every change back to it, so
// the form struct holds the state and the widgets can be thrown away and built again without
// losing it. Filter options carry the wire word as value and the label as text.
QList<QWidget *> AdminColdWalletPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // Kept in a member as well, unlike the two dropdowns, which are local to this method.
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
    // The label and the accessible name are the same text here, which is why it is passed twice.
    QPushButton *create = makeMoneyFlowCardButton(u"coldWalletCreate"_qs, u"add"_qs, l.txt519895a0fa(),
                                                  MoneyFlowColors::blue(), l.txt519895a0fa(), parent);
    connect(create, &QPushButton::clicked, this, [this] { startCreate(); });
    auto *bar = new QueryFormBar(
        {m_rangeField, status, protocol}, [this] { onSearch(); }, [this] { onClear(); }, {create}, false, parent);
    bar->setObjectName(u"coldWalletQueryBar"_qs);
    return {bar};
}

// The position of a column in this list is the number that reaches the sorter, and dataList()
// turns that number into a field name. Both lists must change together.
QList<AdminDataTableColumn> AdminColdWalletPage::columns()
{
    const auto &l = l10n::catalogue();
    // Sorting needs no request: a header click stores column and direction in the page state, and
    // the redraw reads the rows again through dataList().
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
    // The buttons have nothing to sort by, so this column gets no sorter.
    columns.append({.label = l.actions(), .width = 170});
    return columns;
}

// Hands out the rows in the order the page state asks for. `m_rows` keeps the server's order,
// since the method is const and returns a list of its own. The numbers are column positions from
// columns(), where 4, for example, is the TRX balance.
QList<ColdWallet> AdminColdWalletPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},     {1, u"address"_qs},    {2, u"protocolEnum"_qs},
                                                 {3, u"status"_qs}, {4, u"trxBalance"_qs}, {5, u"usdtBalance"_qs}};
    return SortHelper::sortData(fields, m_rows, &coldWalletFieldText, pageState());
}

// Puts the status chip and a small edit button side by side; the stretch at the end keeps both at
// the left edge of the cell.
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
    // The row is captured by value, because load() may replace `m_rows` while this button is still
    // on screen. A reference would then point at a row that no longer exists.
    connect(edit, &QToolButton::clicked, this, [this, row] { startStatusChange(row); });
    line->addWidget(edit);
    line->addStretch(1);
    return box;
}

// The cells must follow the order of columns(). Plain cells hold finished text, while widget cells
// hold a function that builds the widget under the parent it is given, and so carry their own copy
// of the row.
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

// Builds the detail, edit, release and delete buttons of a table row. The wallet id is part of
// every object name, which tells the buttons of different rows apart.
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
    // Releasing applies to a wallet in use, the same condition under which changeStatus() passes a
    // change to AVAILABLE on to release().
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

// The card form of a row. Lines whose catalogue text already holds the value leave their second
// half empty; the status line uses both halves.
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
    // Created before the card exists, so it starts under `parent` and travels to the card in the
    // settings' button list. Changing the status is the one action offered on a card; the others
    // sit in the table row.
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
    // Not read again, but it has to be a named local: it then lives until the coroutine ends, on
    // the failure path too, whereas a temporary would be gone after this line.
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Page and size are read before the wait, so turning the page while the answer is on its way
    // does not alter this request.
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    auto reply = co_await m_load.awaitQuietly(m_api.getColdWallets(page, size));
    if (!reply) {
        // Leaves before `m_rows` is touched, so the table goes on showing what it had.
        core::ErrorDisplayHelper::showErrorMessage(
            this, l10n::catalogue().adminColdWalletLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    // Two layers can be absent: the answer itself, and the `data` inside it. Without either the
    // list becomes empty and the pagination is left alone.
    const bool hasData = *reply && (*reply)->data;
    m_rows = hasData ? (*reply)->data->content : QList<ColdWallet>();
    // Must come before refreshStatistics(), otherwise the cards could show the new row count
    // beside sums of the old rows for up to a minute.
    m_stats.reset();
    if (hasData) {
        const qint64 total = (*reply)->data->totalElements.value_or(0);
        // The page state counts in int and the server in 64 bits, so the total is clamped before
        // the cast: 3,000,000,000 becomes 2,147,483,647, and a negative total becomes 0. A missing
        // total counts as 0.
        pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    }
    refreshView();
    refreshStatistics();
}

void AdminColdWalletPage::onSearch()
{
    // Set before load() is created, because load() takes the page number from the page state.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"AdminColdWalletPage.search"_qs);
}

void AdminColdWalletPage::onClear()
{
    // A newly constructed form resets every field at once, including those added to the struct
    // later.
    m_form = ColdWalletQueryForm();
    refreshView();
    onSearch();
}

// Lists the wallet with balances in their units and both times in local time, to the minute.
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

// Button handlers cannot await, so this and the start methods below create the coroutine and hand
// it to `m_actions` under a name. The dialog and the request then run on after the click has
// returned.
void AdminColdWalletPage::startCreate()
{
    m_actions.launch(create(), u"AdminColdWalletPage.create"_qs);
}

// edit() takes its row by value, which places a copy in the coroutine frame. As a reference it
// would dangle after the first suspension, when the button that owned the row may already be gone.
// The same holds for remove(), release() and changeStatus().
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

// Shows the create dialog and sends the wallet from its submit handler. The handler ends in one of
// two ways: it throws FormStayOpen, which keeps the dialog with its input, or it returns normally
// after the wallet was accepted and a reload was started.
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
                        // Tested ahead of the protocol, so an empty address is reported even when
                        // no protocol has been chosen yet.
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
                        // The assignment above has stored the choice for the address check, and
                        // stores nothing when the word is unknown, so a choice from an earlier
                        // validation does not linger.
                        if (!*chosenProtocol)
                            return l10n::catalogue().adminColdWalletProtocolRequired();
                        return std::nullopt;
                    },
                    .items = protocols}},
        .onSubmit = [this](FormStateData entered) -> QCoro::Task<> {
            const auto &cat = l10n::catalogue();
            api::CreateColdWalletParam param;
            // Trimmed like in the validator, which accepts blanks around the address that must not
            // reach the server.
            param.address = entered.get(u"address"_qs).trimmed();
            const std::optional<QString> wire = entered.getDropdown<QString>(u"protocolEnum"_qs);
            // The request has an enum type of its own, so the wire word is the bridge between the
            // dropdown and the parameter. A word it does not know keeps the form open and nothing
            // is sent.
            const auto protocol = api::CreateColdWalletParamProtocolEnumEnum::fromWireText(wire.value_or(QString()));
            if (!protocol)
                throw FormStayOpen();
            param.protocolEnum = *protocol;
            // The page can be destroyed while the request runs. This pointer lives in the
            // coroutine frame and turns null in that case, so it can be tested before `this` is
            // used again.
            QPointer<AdminColdWalletPage> self(this);
            // attempt() hands a failed call back as a value, so that the three kinds of refusal
            // below can be told apart: the call failed, the answer was empty, or the answer itself
            // reports a failure.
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
            // The call went through but brought no wallet envelope, which is reported as a failure
            // without further detail.
            if (!*outcome) {
                core::ErrorDisplayHelper::showErrorMessage(this, cat.adminColdWalletCreateFailed());
                throw FormStayOpen();
            }
            if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
                core::ErrorDisplayHelper::showErrorMessage(
                    this, cat.adminColdWalletSubmitFailed(cat.adminColdWalletCreateAction(), *failure));
                throw FormStayOpen();
            }
            // Reached after all three checks, so the success text means that the server reported
            // no failure.
            core::ErrorDisplayHelper::showSuccessMessage(this, cat.adminColdWalletCreateSuccess());
            // The new wallet is not added by hand; the list is fetched again and shows it if it
            // belongs to the current page.
            m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
        },
    };
    // The dropdown is validated after the address, so the address's check reads the choice of the last save;
    // validating the protocol's field first keeps them in step.
    std::swap(settings.fields[0], settings.fields[1]);
    co_await m_actions.guard(showFormDialog(std::move(settings)));
}

// Shows the edit dialog filled with the wallet's values. The address is checked against the
// wallet's existing protocol, which the dialog displays no field for.
QCoro::Task<> AdminColdWalletPage::edit(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    // Shared by both balance fields. An empty field passes, "abc" is no number, "-5" is refused as
    // negative, and "0" is accepted.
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
    // The validator captures this value, so it does not depend on `row` staying alive.
    const ColdWalletProtocolEnumEnum protocol = row.protocolEnum;
    QVariantMap initial{{u"address"_qs, row.address},
                        {u"trxBalance"_qs, row.trxBalance.toString()},
                        {u"usdtBalance"_qs, row.usdtBalance.toString()}};
    // A status outside the offered ones, such as FROZEN, is not preset, because the dropdown has
    // no entry for it. The field then starts without a choice.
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

// Asks first, then deletes, then loads the list again. Each failure is shown and ends the
// coroutine before the reload, so the row stays visible.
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
    // Control comes back here once the dialog is answered; anything but a confirmation ends the
    // action before a request is made.
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    // Two wrappers with separate tasks: attempt() turns an error into a value, and the guard
    // belongs to the page. The lines after the await use `this` without a test of their own and
    // rely on that guard.
    auto outcome = co_await m_actions.guard(core::attempt(m_api.deleteColdWallet(QString::number(row.id))));
    if (!outcome) {
        core::ErrorDisplayHelper::showErrorMessage(
            this, l.adminColdWalletDeleteFailed(outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
        co_return;
    }
    // An empty answer counts as a successful deletion, unlike in release(), where it is reported
    // as a failure. The envelope is read only when there is one.
    if (*outcome) {
        if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
            core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletDeleteFailed(*failure));
            co_return;
        }
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l.adminColdWalletDeleted());
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

// Asks for confirmation and then frees the wallet. It is reached from the release button and from
// changeStatus(), and both get the same question and the same messages.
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
    // Three outcomes of a call that went through: no answer, an answer that reports failure, and
    // success.
    if (!*outcome) {
        core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletReleaseFailed());
    } else if (const auto failure = coldWalletEnvelopeFailure((*outcome)->success, (*outcome)->message)) {
        core::ErrorDisplayHelper::showErrorMessage(this, l.adminColdWalletReleaseFailedWithError(*failure));
    } else {
        core::ErrorDisplayHelper::showSuccessMessage(this, l.adminColdWalletReleased());
    }
    // Runs after each of those three, so the table shows the server's present status even when the
    // release was refused. When the call itself failed, the method has already returned.
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

// Offers the page statuses and acts on the choice. One change leads to a request, from IN_USE to
// AVAILABLE, and that is handed to release().
QCoro::Task<> AdminColdWalletPage::changeStatus(ColdWallet row)
{
    const auto &l = l10n::catalogue();
    QList<AdminChoice> choices;
    for (const QString &status : coldWalletPageStatuses())
        choices.append({status, coldWalletDialogStatusName(status)});
    // May be a word that none of the choices has, FROZEN for example.
    const QString current = row.status.wireText();
    AdminChoiceSettings settings{
        .context = this,
        .title = l.txt17ba15a919(),
        .choices = choices,
        .initial = current,
    };
    const std::optional<QVariant> chosen = co_await m_actions.guard(showAdminChoiceDialog(std::move(settings)));
    // Covers a dialog closed without a choice and a choice equal to the present status; neither
    // shows a notice or reloads.
    if (!chosen || chosen->toString() == current)
        co_return;
    // Only a release exists on the server; it asks the release button's confirmation.
    if (chosen->toString() == u"AVAILABLE" && row.status == ColdWalletStatusEnum::IN_USE) {
        // Awaited inside this coroutine, so the action stays one unit. release() asks its own
        // question and starts its own reload, hence the return straight after it.
        co_await release(row);
        co_return;
    }
    // Any other change has no server call: nothing is sent, and the notice says so.
    core::ErrorDisplayHelper::showInfoMessage(this, l.adminColdWalletStatusChangeUnavailable());
    m_load.launch(load(), u"AdminColdWalletPage.reload"_qs);
}

namespace {

// Also used inside object names and card ids, since the page identifies a range by its currency. A
// range without one gives an empty text.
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

// Six digits after the point, so 31.5 reads "31.500000". A missing rate shows a dash, which keeps
// it apart from a rate of zero.
QString AdminExchangeRateRangePage::rateText(const std::optional<api::Number> &rate)
{
    if (!rate)
        return u"-"_qs;
    return AdminNumberText::fixed(*rate, 6);
}

QString AdminExchangeRateRangePage::statusText(const std::optional<api::ExchangeRateRangeStatusEnum> &status)
{
    using S = api::ExchangeRateRangeStatusEnum;
    // A missing status is mapped to the enum's unknown value, so it ends in the same default
    // branch as a status the client does not know.
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::ACTIVE: return u"啟用"_qs;
    case S::PENDING: return u"待審核"_qs;
    case S::APPROVED: return u"已批准"_qs;
    case S::REJECTED: return u"已拒絕"_qs;
    default: return u"未知"_qs;
    }
}

// Turns the time into local time even when the server wrote UTC, unlike walletsWireDateText(),
// which leaves UTC as it is. A missing time shows a dash.
QString AdminExchangeRateRangePage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return u"-"_qs;
    return value->toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

// There is nothing to search by here, so the row holds a single refresh button.
QList<QWidget *> AdminExchangeRateRangePage::queryFormBar(QWidget *parent)
{
    auto *refresh = new QPushButton(u"刷新"_qs, parent);
    refresh->setObjectName(u"exchangeRateRangeRefresh"_qs);
    refresh->setAccessibleName(u"刷新匯率範圍"_qs);
    refresh->setFlat(true);
    // Loads again without touching the page state, so the reader stays on the page they were
    // looking at.
    connect(refresh, &QPushButton::clicked, this,
            [this] { m_load.launch(load(), u"AdminExchangeRateRangePage.refresh"_qs); });
    return {refresh};
}

// No column has a sorter, which matches dataList(): the rows appear in the order in which the
// repository returned them.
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

// Missing values still fill their cell, as an empty text, a dash or the unknown label, so each row
// keeps six cells in line with columns().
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
    // A copy of the row goes into the handler, so the detail dialog shows the range as it was when
    // the button was built, even after a reload.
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
    // The table's button box is used again, so card and table open the same detail dialog.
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

// Fetches every range in one call; no page number or size is sent. Rows and total are replaced
// together.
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
    // The whole list is in memory, so its length is the total.
    pageState().updatePagination(std::nullopt, std::nullopt, int(m_rows.size()));
    refreshView();
}

namespace {

// "#,##0" and exactly `decimals` digits after the point.
QString walletsGroupedFixed(const core::DecimalAmount &value, int decimals)
{
    // The rounding is left to fixed(), and the text is grouped afterwards, so commas cannot affect
    // the digits.
    const QString fixed = AdminNumberText::fixed(value, decimals);
    // Returned as it is, because there are no digits to separate.
    if (!value.isFinite())
        return fixed;
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = point < 0 ? fixed : fixed.left(point);
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    // Works from the right, and each insertion lies left of the previous one, so earlier positions
    // stay correct. "-1234.50" loses its sign, "1234" gets a comma at 1, and the parts are joined
    // to "-1,234.50". With three digits or fewer the loop does not run.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (negative ? u"-"_qs : QString()) + whole + (point < 0 ? QString() : fixed.mid(point));
}

// A time as the server wrote it: UTC stays UTC, anything else is local; empty for none.
QString walletsWireDateText(const std::optional<api::WireDateTime> &value, const QString &pattern)
{
    if (!value)
        return QString();
    // The zone of the text depends on the server's notation and is not shown in it: a UTC time
    // prints its UTC hours, any other is converted to the local zone first.
    const QDateTime at = value->toQDateTime();
    return (value->isUtc() ? at.toUTC() : at.toLocalTime()).toString(pattern);
}

// Used to show times and also as the date format of the stake page's range field, so a typed range
// looks like the times in the table.
const QString kStakeDateTimeFormat = u"yyyy-MM-dd HH:mm:ss"_qs;

QColor stakeStatusColor(api::StakingStatusEnum status)
{
    switch (status.value()) {
    case api::StakingStatusEnum::STAKING: return MoneyFlowColors::green();
    case api::StakingStatusEnum::COMPLETED: return MoneyFlowColors::blue();
    default: return MoneyFlowColors::grey();
    }
}

QLabel *stakeTextLabel(const QString &text, QColor color, bool bold, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    // Texts here can come from the server. QLabel's default would guess the format and could
    // render markup found in a text; plain text shows the characters as they are.
    label->setTextFormat(Qt::PlainText);
    QStringList style;
    // Callers pass an invalid QColor to keep the normal text colour.
    if (color.isValid())
        style.append(u"color: %1;"_qs.arg(core::cssColor(color)));
    if (bold)
        style.append(u"font-weight: bold;"_qs);
    // With neither colour nor bold the joined text is empty and the label keeps its default look.
    label->setStyleSheet(style.join(u' '));
    return label;
}

// False for a missing reward, for zero and for a negative one, so that just a real gain is
// highlighted.
bool stakeRewardPositive(const std::optional<api::Number> &value)
{
    return value && core::DecimalAmount::from(*value).isPositive();
}

// The next expected settlement of an order in progress, the unstake completion of any other.
std::optional<api::WireDateTime> stakeStatusTime(const api::Staking &row)
{
    // The table's status time depends on the row: with STAKING it points ahead to the next
    // settlement, otherwise to the completed unstake. Either may be missing, and formatDate() then
    // shows the unknown text.
    return row.status == api::StakingStatusEnum::STAKING ? row.nextExpectedSettleTime : row.unfreezeCompleteTime;
}

// Waits `ms` on the clock; false when the timer went with its owner first.
QCoro::Task<bool> stakeRetryWait(core::KitClock *clock, int ms, QObject *owner)
{
    // The timer is created for `owner`, the page, so closing the page destroys it and the wait
    // ends through the second handler instead of running out.
    core::KitTimer *timer = clock->createTimer(owner);
    core::Completer<bool> due;
    // The completion comes before deleteLater(), so the normal end reports true before the
    // destruction of the timer brings its false.
    QObject::connect(timer, &core::KitTimer::timeout, timer, [due, timer]() mutable {
        due.complete(true);
        timer->deleteLater();
    });
    // Answers the waiting coroutine when the timer is destroyed without having fired. Without it
    // the await below would have nothing to wake it.
    QObject::connect(timer, &QObject::destroyed, [due]() mutable { due.complete(false); });
    // Started last, once both handlers are connected.
    timer->start(ms);
    const bool waited = co_await due.value();
    co_return waited;
}

} // namespace

// Sorts a stored exception into the four kinds that have their own message. The type can be
// learned only by throwing it again, so the catch clauses do the sorting: a malformed answer is
// `format`, a status of 500 or more is `server`, other API and transport failures are `api`, and
// the rest is `other`.
StakeLoadFailure stakeLoadFailureOf(const std::exception_ptr &failure)
{
    // Tested first, because rethrowing a null exception pointer is undefined.
    if (!failure)
        return StakeLoadFailure::other;
    try {
        std::rethrow_exception(failure);
    } catch (const api::FormatException &) {
        return StakeLoadFailure::format;
    } catch (const api::NullCheckError &) {
        // A record the answer lacks a required member of.
        return StakeLoadFailure::format;
    } catch (const api::TypeError &) {
        // An answer of another shape than the record.
        return StakeLoadFailure::format;
    } catch (const api::ApiException &error) {
        // An answer that could not be decoded carries what the decoder met; a connection failure carries the
        // transport's own.
        if (error.hasInner()) {
            // The inner exception decides: one from the transport means that the connection
            // failed, anything else means that the answer arrived but could not be read.
            try {
                std::rethrow_exception(error.innerException());
            } catch (const api::TransportException &) {
                return StakeLoadFailure::api;
            } catch (...) {
                return StakeLoadFailure::format;
            }
        }
        // Without an inner exception the status code decides: 503 gives `server`, 404 gives `api`.
        return error.code() >= 500 ? StakeLoadFailure::server : StakeLoadFailure::api;
    } catch (...) {
        return StakeLoadFailure::other;
    }
}

// Three kinds have a fixed explanation after the common "load failed" text. `other` has none and
// leaves the switch, so its message describes the exception itself.
QString stakeLoadFailureText(const std::exception_ptr &failure)
{
    const auto &l = l10n::catalogue();
    switch (stakeLoadFailureOf(failure)) {
    case StakeLoadFailure::format: return l.adminStakeLoadFailed() + u": "_qs + l.adminStakeLoadFormatError();
    case StakeLoadFailure::server: return l.adminStakeLoadFailed() + u": "_qs + l.adminStakeLoadServerError();
    case StakeLoadFailure::api: return l.adminStakeLoadFailed() + u": "_qs + l.adminStakeLoadApiError();
    case StakeLoadFailure::other: break;
    }
    return l.adminStakeLoadFailedWithError(core::describeFailure(failure, l.pleaseTryAgainLater()));
}

StakeManagementPage::StakeManagementPage(const api::StakingApi &api, core::KitClock &clock, QWidget *parent,
                                         std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Staking>(parent, std::move(state))
    , m_api(api)
    , m_clock(clock)
    , m_log(core::LoggerConfig::getLogger(u"StakeManagementPage"_qs))
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"stakeManagementPage"_qs);
}

StakeManagementPage::~StakeManagementPage() = default;

QString StakeManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageStaking();
}

// Takes its labels from the same catalogue entries as statusText(), so these entries and the
// status chips read alike.
QStringList StakeManagementPage::statusList() const
{
    const auto &l = l10n::catalogue();
    return {l.ratingAll(), l.deliveryInProgressTab(), l.completedOrdersCount()};
}

QString StakeManagementPage::statusText(api::StakingStatusEnum status)
{
    const auto &l = l10n::catalogue();
    switch (status.value()) {
    case api::StakingStatusEnum::STAKING: return l.deliveryInProgressTab();
    case api::StakingStatusEnum::COMPLETED: return l.completedOrdersCount();
    // A status without a label shows the part of its wire word after the last dot: "A.B" gives
    // "B", and a word without a dot is shown whole.
    default: return status.wireText().section(u'.', -1);
    }
}

// Stake amounts get two digits after the point and commas, so 1234.5 reads "1,234.50". The
// currency is added by the caller.
QString StakeManagementPage::amountText(const api::Number &value)
{
    return walletsGroupedFixed(core::DecimalAmount::from(value), 2);
}

// Rewards can be small, and six digits keep them visible. A missing reward reads "0.00" while a
// reward of zero reads "0.000000", so the two can be told apart.
QString StakeManagementPage::rewardText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    return walletsGroupedFixed(core::DecimalAmount::from(*value), 6);
}

QString StakeManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return l10n::catalogue().unknown();
    return walletsWireDateText(value, kStakeDateTimeFormat);
}

// Turns the form and the page state into one request. A filter that is not set leaves its
// parameter unset, apart from the user id and the currency, which are handed on without a test
// here.
api::StakingSearchParam StakeManagementPage::searchParam() const
{
    api::StakingSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    // The form holds the time as picked; the server gets it in UTC, so the same moment is meant in
    // whatever zone the console runs.
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(m_form.startDate->toUTC());
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(m_form.endDate->toUTC());
    param.userId = readAdminInteger(m_form.userId.trimmed());
    if (!m_form.stakingId.isEmpty())
        param.stakingId = m_form.stakingId;
    if (m_form.status)
        param.status = api::StakingSearchParamStatusEnum::fromWireText(*m_form.status);
    param.currency = m_form.currency;
    return param;
}

// Fills the cache when it is stale and then reads the texts from it in the order of `kinds`, which
// is also the order of the cards. The figures cover the loaded page of stakes, not all stakes on
// the server.
QStringList StakeManagementPage::statisticTexts()
{
    static const QStringList kinds{u"totalAmount"_qs, u"pendingCount"_qs, u"activeCount"_qs, u"completedCount"_qs,
                                   u"cancelledCount"_qs};
    // load() clears the cache with every new set of rows, so this test holds back repeated
    // counting of the same rows only.
    if (!m_stats.isFresh()) {
        qint64 total = 0;
        qint64 active = 0;
        qint64 completed = 0;
        for (const api::Staking &row : std::as_const(m_rows)) {
            // Each amount becomes whole units before it is added, so the total is a whole number;
            // amounts of different currencies go into the same sum.
            total += moneyFlowWholeUnits(row.amount);
            active += row.status == api::StakingStatusEnum::STAKING;
            completed += row.status == api::StakingStatusEnum::COMPLETED;
        }
        // The server knows no pending or cancelled stake.
        m_stats.store({{kinds[0], total}, {kinds[1], 0}, {kinds[2], active}, {kinds[3], completed}, {kinds[4], 0}});
    }
    QStringList texts;
    for (const QString &kind : kinds)
        texts.append(QString::number(m_stats.count(kind).value_or(0)));
    return texts;
}

void StakeManagementPage::refreshStatistics()
{
    walletsShowStatValues(m_cards, statisticTexts());
}

// The object names used here differ from the cache keys ("pending" here, "pendingCount" there).
// Only the position links a card to its value, so both lists must keep the same order.
QList<QWidget *> StakeManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QList<WalletsStatSpec> specs{
        {u"attach_money"_qs, l.adminStakeTotalAmount(), u"totalAmount"_qs, MoneyFlowColors::blue()},
        {u"pending"_qs, l.depositStatusPending(), u"pending"_qs, MoneyFlowColors::orange()},
        {u"lock"_qs, l.deliveryInProgressTab(), u"active"_qs, MoneyFlowColors::green()},
        {u"check_circle"_qs, l.completedOrdersCount(), u"completed"_qs, QColor(0x19, 0x76, 0xD2)},
        {u"cancel"_qs, l.cancelledStatus(), u"cancelled"_qs, MoneyFlowColors::red()},
    };
    return walletsStatCards(specs, statisticTexts(), u"stakeStat_"_qs, m_cards, parent);
}

// Every field takes its start value from `m_form` and writes each change back into it;
// searchParam() reads the form when a load starts. Typing alone therefore sends nothing.
QList<QWidget *> StakeManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *stake =
        QueryFieldBuilder::buildTextField({.label = l.stakeId(),
                                           .value = m_form.stakingId,
                                           .onChanged = [this](const QString &text) { m_form.stakingId = text; },
                                           .hint = l.enterStakingId()},
                                          parent);
    stake->setObjectName(u"stakeQueryStakingId"_qs);
    auto *user = QueryFieldBuilder::buildTextField({.label = l.adminStakeUserId(),
                                                    .value = m_form.userId,
                                                    .onChanged = [this](const QString &text) { m_form.userId = text; },
                                                    .hint = l.adminStakeUserIdHint()},
                                                   parent);
    user->setObjectName(u"stakeQueryUserId"_qs);
    auto *currency =
        QueryFieldBuilder::buildTextField({.label = l.currency(),
                                           .value = m_form.currency,
                                           .onChanged = [this](const QString &text) { m_form.currency = text; },
                                           .hint = l.enterCurrencyCode()},
                                          parent);
    currency->setObjectName(u"stakeQueryCurrency"_qs);
    auto *range = QueryFieldBuilder::buildDateRangeField(
        QueryDateRangeSettings{
            .label = l.stakeTime(),
            .startDate = m_form.startDate,
            .endDate = m_form.endDate,
            .onChanged =
                [this](const QDateTime &start, const QDateTime &end) {
                    m_form.startDate = start;
                    m_form.endDate = end;
                },
            .hintText = l.adminStakeDateRangeHint(),
            .dateFormat = kStakeDateTimeFormat,
        },
        parent);
    range->setObjectName(u"stakeQueryRange"_qs);
    // Taken from the enum itself, so a status added there appears in the filter without a change
    // here.
    QList<std::pair<QString, QString>> statuses;
    for (const api::StakingStatusEnum status : api::StakingStatusEnum::values())
        statuses.append({status.wireText(), statusText(status)});
    auto *status = QueryFieldBuilder::buildStatusField<QString>(
        {.label = l.status(),
         .value = m_form.status,
         .options = statuses,
         .onChanged = [this](const QString &value) { m_form.status = value; },
         .hint = l.selectStakingStatus()},
        parent);
    status->setObjectName(u"stakeQueryStatus"_qs);
    // The empty list stands where the cold wallet page passes its create button; stakes cannot be
    // created from this page.
    auto *bar = new QueryFormBar(
        {stake, user, currency, range, status}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"stakeQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> StakeManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // Changes the order on the page alone: the choice goes into the page state, and the redraw
    // fetches the rows through dataList().
    const auto sorter = [this](int column, bool ascending) {
        SortHelper::updateSort(
            ascending, column, [this] { refreshView(); }, pageState());
    };
    QList<AdminDataTableColumn> columns;
    for (const QString &label :
         {l.adminStakeId(), l.adminStakeUserId(), l.adminStakeAmount(), l.status(), l.adminStakeEarnedRewards(),
          l.adminStakeStartTime(), l.adminStakeLastSettleTime(), l.adminStakeStatusTime()})
        columns.append({.label = label, .onSort = sorter, .sortable = true});
    // Holds buttons, so it has neither a sorter nor an entry in dataList()'s field map.
    columns.append({.label = l.actions()});
    return columns;
}

// Sorts a copy of the loaded rows, so the order covers the current page and not the whole search
// result.
QList<api::Staking> StakeManagementPage::dataList() const
{
    // The keys are the column positions of columns(). "statusTime" is no member of the row: it
    // stands for the time that stakeStatusTime() picks.
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},
                                                 {1, u"userId"_qs},
                                                 {2, u"amount"_qs},
                                                 {3, u"status"_qs},
                                                 {4, u"earnedRewards"_qs},
                                                 {5, u"startTime"_qs},
                                                 {6, u"lastSettleTime"_qs},
                                                 {7, u"statusTime"_qs}};
    // Gives the text shown in the matching cell, so the key and the display come from the same
    // functions. It captures `this` because formatDate() is a member that is not static.
    const auto valueOf = [this](const QString &field, const api::Staking &row) -> QString {
        if (field == u"id")
            return row.id;
        if (field == u"userId")
            return QString::number(row.userId);
        if (field == u"amount")
            return amountText(row.amount) + u" "_qs + row.currency;
        if (field == u"status")
            return statusText(row.status);
        if (field == u"earnedRewards")
            return rewardText(row.earnedRewards);
        if (field == u"startTime")
            return walletsWireDateText(row.startTime, u"yyyy-MM-dd"_qs);
        if (field == u"lastSettleTime")
            return formatDate(row.lastSettleTime);
        if (field == u"statusTime")
            return formatDate(stakeStatusTime(row));
        return QString();
    };
    return SortHelper::sortData(fields, m_rows, valueOf, pageState());
}

// The stretch keeps the chip at its natural width at the left. The table passes an empty prefix.
QWidget *StakeManagementPage::statusChip(const api::Staking &row, const QString &prefix, QWidget *parent) const
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(makeMoneyFlowChip(prefix + statusText(row.status), stakeStatusColor(row.status), box));
    line->addStretch(1);
    return box;
}

// Texts and flags are worked out up front, so the reward and time cells capture finished values;
// the status and button cells capture the whole row because they call back into the page.
QList<AdminCell> StakeManagementPage::buildDataRowCells(const api::Staking &row)
{
    const bool staking = row.status == api::StakingStatusEnum::STAKING;
    const QString statusTime = formatDate(stakeStatusTime(row));
    const QString reward = rewardText(row.earnedRewards);
    const bool rewarded = stakeRewardPositive(row.earnedRewards);
    return {AdminCell::plain(row.id),
            AdminCell::plain(QString::number(row.userId)),
            AdminCell::plain(amountText(row.amount) + u" "_qs + row.currency),
            AdminCell::widget([this, row](QWidget *parent) { return statusChip(row, QString(), parent); }),
            AdminCell::widget([reward, rewarded](QWidget *parent) {
                // Green and bold for a reward above zero, the normal look for zero or none.
                return stakeTextLabel(reward, rewarded ? MoneyFlowColors::green() : QColor(), rewarded, parent);
            }),
            AdminCell::plain(walletsWireDateText(row.startTime, u"yyyy-MM-dd"_qs)),
            AdminCell::plain(formatDate(row.lastSettleTime)),
            AdminCell::widget([statusTime, staking](QWidget *parent) {
                // Blue and bold marks a settlement still to come, grey one that belongs to a
                // finished stake.
                return stakeTextLabel(statusTime, staking ? MoneyFlowColors::blue() : QColor(0x75, 0x75, 0x75), staking,
                                      parent);
            }),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *StakeManagementPage::buildActionButtons(const api::Staking &row, QWidget *parent)
{
    const QString view = l10n::catalogue().adminStakeViewDetails();
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    QToolButton *detail = makeMoneyFlowIconButton(u"stakeDetail_"_qs + row.id, u"info_outline"_qs,
                                                  MoneyFlowColors::blue(), view, view, box);
    // The handler owns a copy of the row, so the button goes on working after a reload has
    // replaced `m_rows`.
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

// Builds the card with the fixed lines first and then adds lines for the values that are present.
// Its id is the first letter of the stake id in upper case, so "ab12" gives "A".
QWidget *StakeManagementPage::buildCard(const api::Staking &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    MoneyFlowCardSettings card{
        .objectName = u"stakeCard_"_qs + row.id,
        .id = row.id.left(1).toUpper(),
        .statusColor = stakeStatusColor(row.status),
        .title = l.adminStakeId() + u": "_qs + row.id,
        .subtitle = l.adminStakeUserId() + u": "_qs + QString::number(row.userId),
        .lines = {{l.adminStakeAmountValue(amountText(row.amount), row.currency), QString()},
                  {l.adminStakeEarnedRewardsValue(rewardText(row.earnedRewards)), QString()},
                  {l.adminStakeApplyTime(formatDate(row.applyTime)), QString()},
                  {l.adminStakeStartTimeValue(formatDate(row.startTime)), QString()}},
        .chipAfterLine = 0,
        .chipText = l.status() + u": "_qs + statusText(row.status),
    };
    // Left out when missing, because formatDate() would otherwise print the unknown text for a
    // stake that has not been settled yet.
    if (row.lastSettleTime)
        card.lines.append({l.adminStakeLastSettleTimeValue(formatDate(row.lastSettleTime)), QString()});
    // A running stake shows what lies ahead, the next settlement and expected reward. Any other
    // shows when its unstake was completed, if that is known.
    if (row.status == api::StakingStatusEnum::STAKING) {
        if (row.nextExpectedSettleTime)
            card.lines.append({l.adminStakeNextSettle(formatDate(row.nextExpectedSettleTime)), QString()});
        if (row.expectedReward)
            card.lines.append({l.adminStakeExpectedReward(rewardText(row.expectedReward)), QString()});
    } else if (row.unfreezeCompleteTime) {
        card.lines.append({l.adminStakeUnfreezeTime(formatDate(row.unfreezeCompleteTime)), QString()});
    }
    // The remark is optional and may also be present but empty; neither gets a line.
    if (row.remark && !row.remark->isEmpty())
        card.lines.append({l.adminStakeRemark(*row.remark), QString()});
    QPushButton *detail = makeMoneyFlowCardButton(u"stakeCardDetail_"_qs + row.id, u"info_outline"_qs, l.details(),
                                                  MoneyFlowColors::blue(), l.details(), parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    card.buttons.append(detail);
    return makeMoneyFlowCard(card, parent);
}

// Collects the texts first and turns them into dialog lines at the end. Unlike the card, it shows
// the optional times whatever the status is, as long as the server sent them.
void StakeManagementPage::showDetail(const api::Staking &row)
{
    const auto &l = l10n::catalogue();
    QStringList texts{l.adminStakeId() + u": "_qs + row.id,
                      l.adminStakeUserId() + u": "_qs + QString::number(row.userId),
                      l.adminStakeAmountValue(amountText(row.amount), row.currency),
                      l.deliveryHistoryOrderStatus(statusText(row.status))};
    // The currency is named only beside a reward that exists; without one the line reads "0.00"
    // alone.
    texts.append(row.earnedRewards ? l.adminStakeEarnedRewardsCurrencyValue(rewardText(row.earnedRewards), row.currency)
                                   : l.adminStakeEarnedRewardsValue(rewardText(row.earnedRewards)));
    if (row.lastSettleReward)
        texts.append(l.adminStakeLastSettleReward(rewardText(row.lastSettleReward)));
    if (row.expectedReward)
        texts.append(l.adminStakeExpectedReward(rewardText(row.expectedReward)));
    texts.append(l.adminStakeApplyTime(formatDate(row.applyTime)));
    texts.append(l.adminStakeStartTimeValue(formatDate(row.startTime)));
    if (row.lastSettleTime)
        texts.append(l.adminStakeLastSettleTimeValue(formatDate(row.lastSettleTime)));
    if (row.nextExpectedSettleTime)
        texts.append(l.adminStakeNextExpectedSettle(formatDate(row.nextExpectedSettleTime)));
    if (row.unfreezeRequestTime)
        texts.append(l.adminStakeUnfreezeRequestTime(formatDate(row.unfreezeRequestTime)));
    if (row.unfreezeCompleteTime)
        texts.append(l.adminStakeUnfreezeCompleteTime(formatDate(row.unfreezeCompleteTime)));
    if (row.endTime)
        texts.append(l.adminStakeEndTimeValue(formatDate(row.endTime)));
    if (row.remark && !row.remark->isEmpty())
        texts.append(l.adminStakeRemark(*row.remark));
    // The catalogue texts already contain label and value, so the second half of each line stays
    // empty.
    QList<MoneyFlowLine> lines;
    for (const QString &text : std::as_const(texts))
        lines.append({text, QString()});
    showMoneyFlowDetail(this, u"stakeDetailDialog"_qs, l.adminStakeDetailTitle(), lines, l.close(), l.close());
}

QCoro::Task<> StakeManagementPage::onRefresh()
{
    return load();
}

// Searches with the current form and tries again after a failure, with growing pauses. The message
// appears once, after the last attempt; the earlier failures only reach the log. The rows stay
// untouched until an answer arrives.
QCoro::Task<> StakeManagementPage::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Fixed before the first attempt, so a retry sends the same search even if the reader has
    // changed the form during the pause.
    const api::StakingSearchParam param = searchParam();
    std::exception_ptr failure;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        auto reply = co_await m_load.awaitQuietly(m_api.searchStakings(param));
        if (reply) {
            // A reply without content is a success with no rows, not a reason to try again.
            m_rows = *reply ? (*reply)->content : QList<api::Staking>();
            // Cleared before refreshStatistics(), which would otherwise find the old counts still
            // fresh and show them beside the new rows.
            m_stats.clear();
            // Falls back to the number of rows received when the server names no total; the
            // interest page uses 0 in that case. The clamp below makes it fit an int.
            const qint64 total = *reply && (*reply)->totalElements ? *(*reply)->totalElements : m_rows.size();
            pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
            refreshView();
            refreshStatistics();
            co_return;
        }
        // Kept outside the loop, because the reply is gone at the end of each pass and the message
        // needs the last failure.
        failure = reply.failure();
        m_log.warning(u"API call attempt %1 failed: %2"_qs.arg(attempt).arg(reply.describeForLog()));
        // No pause after the last attempt, so the message comes without delay.
        if (attempt == kAttempts)
            break;
        // Waits of the page's clock: a page closed meanwhile takes its timer along and tries no more.
        auto waited = co_await m_load.awaitQuietly(stakeRetryWait(&m_clock, attempt * 1000, this));
        // The wait failed or its timer went away with the page. Leaving here skips the message, as
        // there may be no page left to show it on.
        if (!waited || !*waited)
            co_return;
    }
    const QString described = api::describeFailureForLog(failure); // not shown: logged below
    m_log.warning(u"Failed to load staking orders: "_qs + described);
    // The reader gets the sorted, translated text; the full description goes to the log.
    core::ErrorDisplayHelper::showErrorMessage(this, stakeLoadFailureText(failure));
    m_log.warning(u"Detailed error: "_qs + described);
    m_log.warning(u"Error stack: "_qs + described);
}

void StakeManagementPage::onSearch()
{
    // The page number belongs to the previous search. Staying on page 7 when the new search has
    // just two pages would show an empty table.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"StakeManagementPage.search"_qs);
}

void StakeManagementPage::onClear()
{
    m_form = StakeQueryForm();
    // The fields take their text from `m_form` when they are built, so they are built again after
    // the form was emptied; this must come after the reset above.
    rebuildSections();
    onSearch();
}

namespace {

const QColor kStakingConfigGreen(0x4C, 0xAF, 0x50);

// A card of the configuration page: a header with its icon and title, then its rows.
core::RoundedPanel *stakingConfigCard(const QString &name, const QString &icon, const QString &title,
                                      QWidget *headerEnd, QVBoxLayout **rows, QWidget *context)
{
    // Returns the card without a parent; the layout it is added to takes it over. The layout for
    // the rows goes out through `rows`, belongs to the card, and is what the show methods fill and
    // empty later.
    const auto &scheme = core::kitScheme(context);
    auto *card = new core::RoundedPanel(scheme.surfaceContainerLow, scheme.outlineVariant, 12);
    card->setObjectName(name);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(new core::IconLabel(icon, 24, scheme.primary));
    auto *heading = stakeTextLabel(title, scheme.onSurface, true, card);
    header->addWidget(heading, 1);
    // Null for a card without a control in its header.
    if (headerEnd)
        header->addWidget(headerEnd);
    column->addLayout(header);
    *rows = new QVBoxLayout;
    (*rows)->setSpacing(8);
    column->addLayout(*rows);
    return card;
}

// Empties a card before it is filled again. takeAt() passes ownership of the layout item to the
// caller, so it is deleted here. It does not own its widget, which therefore has to be removed
// separately.
void stakingConfigClearRows(QVBoxLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        // Deleted later and not at once, so a widget that still has events to handle can finish
        // them.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

// One information row: the label muted in three fifths of the width, the value in two.
void stakingConfigAddRow(QVBoxLayout *rows, const QString &label, const QString &value, const QString &name,
                         QWidget *context)
{
    const auto &scheme = core::kitScheme(context);
    // Created without a parent; adding it to `rows` at the end gives it one.
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(stakeTextLabel(label, scheme.onSurfaceVariant, false, row), 3);
    QLabel *shown = stakeTextLabel(value, scheme.onSurface, false, row);
    // stakeTextLabel() knows normal and bold. The medium weight between them is set on a copy of
    // the label's font, which then has to be handed back.
    QFont font = shown->font();
    font.setWeight(QFont::Medium);
    shown->setFont(font);
    line->addWidget(shown, 2);
    rows->addWidget(row);
}

// A single line of muted text across the card, used when there are no rows to show. The label has
// no parent until the layout adopts it.
void stakingConfigAddNote(QVBoxLayout *rows, const QString &text, QWidget *context)
{
    rows->addWidget(stakeTextLabel(text, core::kitScheme(context).onSurfaceVariant, false, nullptr));
}

// Reads the displayed texts back out of a card, one string per row. A row made of two labels gives
// "label value" joined by a blank; a note gives its own text. A null layout gives an empty list.
QStringList stakingConfigRowTexts(QVBoxLayout *rows)
{
    QStringList texts;
    for (int at = 0; rows && at < rows->count(); ++at) {
        QWidget *row = rows->itemAt(at)->widget();
        if (!row)
            continue;
        QStringList parts;
        // A note is itself a QLabel, while an information row is a plain widget that holds its
        // labels as direct children. Testing both covers the two kinds.
        if (auto *label = qobject_cast<QLabel *>(row))
            parts.append(label->text());
        for (QLabel *label : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            parts.append(label->text());
        texts.append(parts.join(u' '));
    }
    return texts;
}

// Runs a call through ApiWrapper. It is an ordinary function that returns the wrapper's task, with
// no coroutine frame of its own. Callers have to name T, because it cannot be deduced from a
// lambda.
template<class T>
QCoro::Task<T> stakingConfigWrapped(std::function<QCoro::Task<T>()> call)
{
    return core::ApiWrapper::wrap<T>(std::move(call));
}

} // namespace

// Builds the whole page once and starts the first load. Later changes only fill the row layouts,
// set the field texts and switch visibility; no card is created again. Widgets made without a
// parent get one from the layout or scroll area they are put into.
AdminStakingConfigPage::AdminStakingConfigPage(const api::AdminStakingApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_log(core::LoggerConfig::getLogger(u"AdminStakingConfigPage"_qs))
{
    setObjectName(u"adminStakingConfigPage"_qs);
    const auto &l = l10n::catalogue();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"stakingConfigScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // Spinner and cards share the same column, and setBusy() shows one or the other, so the
    // spinner stands in for the cards during the first load.
    m_spinner = new core::ProgressSpinner(36, 4, body);
    m_spinner->setObjectName(u"stakingConfigSpinner"_qs);
    column->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_cards = new QWidget(body);
    auto *cards = new QVBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    // The right end of the estimate card's header: showEstimate() displays either the small
    // spinner or the refresh button in it.
    auto *estimateEnd = new QWidget;
    auto *estimateEndLine = new QHBoxLayout(estimateEnd);
    estimateEndLine->setContentsMargins(0, 0, 0, 0);
    m_estimateBusy = new core::ProgressSpinner(20, 2, estimateEnd);
    m_estimateBusy->setObjectName(u"stakingEstimateSpinner"_qs);
    estimateEndLine->addWidget(m_estimateBusy);
    QToolButton *refreshEstimate =
        makeMoneyFlowIconButton(u"stakingEstimateRefresh"_qs, u"refresh"_qs, MoneyFlowColors::blue(),
                                l.refreshEstimate(), l.refreshEstimate(), estimateEnd);
    connect(refreshEstimate, &QToolButton::clicked, this, &AdminStakingConfigPage::reloadEstimate);
    m_estimateRefresh = refreshEstimate;
    estimateEndLine->addWidget(refreshEstimate);
    // This call also sets `m_estimateRows`, and the next one `m_configRows`; showEstimate() and
    // showConfig() must not run before that.
    cards->addWidget(stakingConfigCard(u"stakingEstimateCard"_qs, u"trending_up"_qs, u"預估下次收益發放"_qs,
                                       estimateEnd, &m_estimateRows, this));
    cards->addWidget(
        stakingConfigCard(u"stakingConfigCard"_qs, u"settings"_qs, u"當前質押配置"_qs, nullptr, &m_configRows, this));

    // The rows of this card stay as they are, so a local pointer is enough.
    QVBoxLayout *form = nullptr;
    cards->addWidget(stakingConfigCard(u"stakingUpdateCard"_qs, u"edit"_qs, u"更新質押配置"_qs, nullptr, &form, this));
    // The validator is a static function that gets the typed text; submit() triggers it through
    // validate().
    m_rate = new core::AppTextField({.label = l.stakingRatePercent(),
                                     .hint = l.enterStakingRate(),
                                     .keyboardType = core::KeyboardType::number,
                                     .prefixIcon = core::AppTextField::prefixIcon(u"percent"_qs, this),
                                     .validator = &AdminStakingConfigPage::rateProblem});
    m_rate->setObjectName(u"stakingRateField"_qs);
    form->addWidget(m_rate);
    form->addWidget(stakeTextLabel(l.eG55Means(), core::kitScheme(this).onSurfaceVariant, false, nullptr));
    m_minimum =
        new core::AppTextField({.label = u"最低質押金額"_qs,
                                .hint = l.enterMinStakingAmount(),
                                .keyboardType = core::KeyboardType::number,
                                .prefixIcon = core::AppTextField::prefixIcon(u"account_balance_wallet"_qs, this),
                                .validator = &AdminStakingConfigPage::minimumProblem});
    m_minimum->setObjectName(u"stakingMinimumField"_qs);
    form->addWidget(m_minimum);
    form->addWidget(stakeTextLabel(l.minStakeAmountRequired(), core::kitScheme(this).onSurfaceVariant, false, nullptr));
    m_update = new QPushButton(core::kitIcon(u"save"_qs, Qt::white, 18), u"更新配置"_qs);
    m_update->setObjectName(u"stakingUpdateButton"_qs);
    m_update->setMinimumHeight(40);
    // Half the opacity marks the disabled button while an update or a load is running.
    m_update->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 8px; }"
        " QPushButton:disabled { background: %2; }"_qs.arg(
            core::cssColor(kStakingConfigGreen), core::cssColor(core::withOpacity(kStakingConfigGreen, 0.5))));
    connect(m_update, &QPushButton::clicked, this, &AdminStakingConfigPage::submit);
    form->addWidget(m_update);
    column->addWidget(m_cards);
    column->addStretch(1);
    scroll->setWidget(body);

    auto *refresh = makeMoneyFlowIconButton(u"stakingConfigRefresh"_qs, u"refresh"_qs, MoneyFlowColors::blue(),
                                            u"刷新"_qs, u"刷新"_qs, nullptr);
    connect(refresh, &QToolButton::clicked, this, &AdminStakingConfigPage::reload);
    m_frame = new AdminPageBase(l.stakeManagement(), scroll, {refresh}, nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // Both cards get their empty state first, now that the row layouts exist. reload() comes last,
    // since it works on nearly all the widgets created above.
    showEstimate();
    showConfig();
    reload();
}

AdminStakingConfigPage::~AdminStakingConfigPage() = default;

// Accepts 0 and 100 themselves: "100" passes, "100.01" and "-1" do not. An empty field and a text
// that is no number have messages of their own.
std::optional<QString> AdminStakingConfigPage::rateProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return u"請輸入質押利率"_qs;
    const std::optional<core::DecimalAmount> rate = readAdminDecimal(typed);
    if (!rate)
        return u"請輸入有效的數值"_qs;
    if (rate->isNegative() || rate->compare(core::DecimalAmount(100)) > 0)
        return u"利率必須在 0-100 之間"_qs;
    return std::nullopt;
}

// Unlike the rate, the minimum must be above zero, so "0" is refused and "0.01" passes.
std::optional<QString> AdminStakingConfigPage::minimumProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return u"請輸入最低質押金額"_qs;
    const std::optional<core::DecimalAmount> minimum = readAdminDecimal(typed);
    if (!minimum)
        return u"請輸入有效的數值"_qs;
    if (!minimum->isPositive())
        return u"金額必須大於 0"_qs;
    return std::nullopt;
}

// Whole rates are shown without digits after the point: 5 gives "5%", 5.5 gives "5.50%". A missing
// rate reads "0%".
QString AdminStakingConfigPage::rateText(const std::optional<api::Number> &rate)
{
    if (!rate)
        return u"0%"_qs;
    if (rate->isInteger())
        return QString::number(rate->toInt()) + u"%"_qs;
    return AdminNumberText::fixed(*rate, 2) + u"%"_qs;
}

// Two digits and commas, without a currency; a missing value reads like zero.
QString AdminStakingConfigPage::currencyText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    return walletsGroupedFixed(core::DecimalAmount::from(*value), 2);
}

// Converted to local time even when the server wrote UTC, unlike the times on the stake and
// interest pages.
QString AdminStakingConfigPage::dateText(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"未知"_qs;
    return value->toQDateTime().toLocalTime().toString(kStakeDateTimeFormat);
}

QStringList AdminStakingConfigPage::estimateTexts() const
{
    return stakingConfigRowTexts(m_estimateRows);
}

QStringList AdminStakingConfigPage::configTexts() const
{
    return stakingConfigRowTexts(m_configRows);
}

// Starts both loads side by side. Each has its own launcher, so a failing estimate does not hold
// up the configuration, and the estimate can be refreshed alone.
void AdminStakingConfigPage::reload()
{
    m_configLoad.launch(loadConfig(), u"AdminStakingConfigPage.loadConfig"_qs);
    reloadEstimate();
}

void AdminStakingConfigPage::reloadEstimate()
{
    m_estimateLoad.launch(loadEstimate(), u"AdminStakingConfigPage.loadEstimate"_qs);
}

// Called with true at the start and with false at the end of loadConfig() and update(). The flag
// also makes submit() ignore clicks in between.
void AdminStakingConfigPage::setBusy(bool busy)
{
    m_busy = busy;
    m_update->setEnabled(!busy);
    m_update->setText(busy ? u"更新中..."_qs : u"更新配置"_qs);
    // The big spinner replaces the cards only while there is no configuration yet. Once one is
    // loaded, a reload keeps the cards in view and just disables the button. After a first load
    // that failed, the cards appear with their "no data" note.
    m_spinner->setVisible(busy && !m_config);
    m_cards->setVisible(!(busy && !m_config));
}

// Overwrites whatever was typed with the server's values, written out in full and not rounded like
// the card's texts. Without a configuration the fields are left alone.
void AdminStakingConfigPage::fillFields()
{
    if (!m_config)
        return;
    m_rate->setText(m_config->annualInterestRate ? m_config->annualInterestRate->toString() : QString());
    m_minimum->setText(m_config->minStakingAmount ? m_config->minStakingAmount->toString() : QString());
}

// Draws the estimate card from `m_estimate` and `m_estimateLoading`. loadEstimate() calls it
// twice, when loading begins and when it ends.
void AdminStakingConfigPage::showEstimate()
{
    stakingConfigClearRows(m_estimateRows);
    m_estimateBusy->setVisible(m_estimateLoading);
    m_estimateRefresh->setVisible(!m_estimateLoading);
    if (!m_estimate) {
        // The "no data" note waits until loading is over. An estimate from before stays visible
        // during a reload, because `m_estimate` is not cleared then.
        if (!m_estimateLoading)
            stakingConfigAddNote(m_estimateRows, u"暫無預估數據"_qs, this);
        return;
    }
    const api::NextInterestEstimateDTO &estimate = *m_estimate;
    // The total gets its row in any case, reading "0.00" when missing; the rows below appear only
    // when the server sent their value.
    stakingConfigAddRow(m_estimateRows, u"預計發放總收益"_qs, currencyText(estimate.totalEstimatedInterest),
                        u"stakingEstimateTotal"_qs, this);
    if (estimate.estimatedStakingCount)
        stakingConfigAddRow(m_estimateRows, u"預計發放質押記錄數"_qs, QString::number(*estimate.estimatedStakingCount),
                            u"stakingEstimateCount"_qs, this);
    if (estimate.nextSettlementTime)
        stakingConfigAddRow(m_estimateRows, u"下次結算時間"_qs, dateText(estimate.nextSettlementTime),
                            u"stakingEstimateNext"_qs, this);
    if (estimate.averageEstimatedInterest)
        stakingConfigAddRow(m_estimateRows, u"平均每筆預計收益"_qs, currencyText(estimate.averageEstimatedInterest),
                            u"stakingEstimateAverage"_qs, this);
    if (estimate.totalStakedAmount)
        stakingConfigAddRow(m_estimateRows, u"預計參與總質押金額"_qs, currencyText(estimate.totalStakedAmount),
                            u"stakingEstimateStaked"_qs, this);
}

// Rebuilds the configuration rows from scratch. The rate and the minimum are shown even when
// missing, in their zero form; the update time is left out instead.
void AdminStakingConfigPage::showConfig()
{
    stakingConfigClearRows(m_configRows);
    if (!m_config) {
        stakingConfigAddNote(m_configRows, u"暫無配置數據"_qs, this);
        return;
    }
    stakingConfigAddRow(m_configRows, u"質押利率"_qs, rateText(m_config->annualInterestRate), u"stakingConfigRate"_qs,
                        this);
    stakingConfigAddRow(m_configRows, u"最低質押金額"_qs, currencyText(m_config->minStakingAmount),
                        u"stakingConfigMinimum"_qs, this);
    if (m_config->updatedAt)
        stakingConfigAddRow(m_configRows, u"最後更新時間"_qs, dateText(m_config->updatedAt), u"stakingConfigUpdated"_qs,
                            this);
}

// Fetches the configuration and, on success, brings the fields and the card in step with it. A
// failure keeps the previous configuration.
QCoro::Task<> AdminStakingConfigPage::loadConfig()
{
    m_configLoad.begin();
    setBusy(true);
    // The lambda captures the API object and not the page, so the call itself does not depend on
    // the page staying alive.
    const api::AdminStakingApi *api = &m_api;
    // A named function, moved into the wrapper, and not a temporary inside the await below.
    std::function<QCoro::Task<std::optional<api::StakingConfigDTO>>()> call = [api] { return api->getConfig(); };
    auto reply = co_await m_configLoad.guard(
        core::attempt(stakingConfigWrapped<std::optional<api::StakingConfigDTO>>(std::move(call))));
    if (reply) {
        // The reply may hold no configuration, since the type inside is optional; `m_config` is
        // then empty, the fields stay and the card shows its note.
        m_config = *reply;
        fillFields();
        showConfig();
    } else {
        m_log.severe(u"Failed to load staking config: "_qs + reply.describeForLog());
        core::ErrorDisplayHelper::showErrorMessage(this, adminFailureText(u"獲取質押配置失敗: "_qs, reply.failure()));
    }
    // Reached after success and failure alike, otherwise the update button would stay disabled. It
    // must follow the assignment of `m_config`, on which the visibility of the cards depends.
    setBusy(false);
}

QCoro::Task<> AdminStakingConfigPage::loadEstimate()
{
    m_estimateLoad.begin();
    // Set before the first showEstimate(), which reads it to show the spinner in place of the
    // refresh button.
    m_estimateLoading = true;
    showEstimate();
    const api::AdminStakingApi *api = &m_api;
    std::function<QCoro::Task<std::optional<api::NextInterestEstimateDTO>>()> call = [api] {
        return api->getNextInterestEstimate();
    };
    auto reply = co_await m_estimateLoad.guard(
        core::attempt(stakingConfigWrapped<std::optional<api::NextInterestEstimateDTO>>(std::move(call))));
    if (reply) {
        // An empty answer replaces the old estimate too, and the card then shows its note; after a
        // failure the old figures stay.
        m_estimate = *reply;
    } else {
        m_log.severe(u"Failed to load next interest estimate: "_qs + reply.describeForLog());
        core::ErrorDisplayHelper::showErrorMessage(this, adminFailureText(u"獲取預估收益失敗: "_qs, reply.failure()));
    }
    // Reset on both paths before the card is drawn again, so the refresh button comes back after a
    // failure as well.
    m_estimateLoading = false;
    showEstimate();
}

void AdminStakingConfigPage::submit()
{
    // The button is disabled while busy; this also covers a call that does not come from the
    // button.
    if (m_busy)
        return;
    // Both are run before either result is tested, so that both fields show their problem. Joined
    // with && in one expression, the second would be skipped after a first failure.
    const bool rateFits = m_rate->validate();
    const bool minimumFits = m_minimum->validate();
    if (!rateFits || !minimumFits)
        return;
    const std::optional<core::DecimalAmount> rate = readAdminDecimal(m_rate->text());
    const std::optional<core::DecimalAmount> minimum = readAdminDecimal(m_minimum->text());
    // The texts are parsed a second time here because validate() only says whether they fit.
    // Dereferencing below needs both values to be present.
    if (!rate || !minimum) {
        core::ErrorDisplayHelper::showErrorMessage(this, u"請輸入有效的數值"_qs);
        return;
    }
    m_actions.launch(update(rate->toNumber(), minimum->toNumber()), u"AdminStakingConfigPage.update"_qs);
}

// Sends the new values and takes the server's answer as the new state. Both numbers come by value,
// so they live in the coroutine frame across the wait.
QCoro::Task<> AdminStakingConfigPage::update(api::Number rate, api::Number minimum)
{
    setBusy(true);
    api::StakingConfigUpdateParam param;
    param.annualInterestRate = rate;
    param.minStakingAmount = minimum;
    const api::AdminStakingApi *api = &m_api;
    // `param` is copied into the function, which can then run independently of this scope.
    std::function<QCoro::Task<std::optional<api::StakingConfigDTO>>()> call = [api, param] {
        return api->updateStakingConfig(param);
    };
    auto reply = co_await m_actions.guard(
        core::attempt(stakingConfigWrapped<std::optional<api::StakingConfigDTO>>(std::move(call))));
    if (reply) {
        // The page shows the configuration the server returned, not the values that were typed, so
        // any adjustment made there becomes visible.
        m_config = *reply;
        fillFields();
        showConfig();
        core::ErrorDisplayHelper::showSuccessMessage(this, u"質押配置更新成功"_qs);
        // The estimate on display was fetched under the former configuration, so it is fetched
        // again. It has its own launcher and does not delay this method.
        reloadEstimate();
    } else {
        m_log.severe(u"Failed to update staking config: "_qs + reply.describeForLog());
        core::ErrorDisplayHelper::showErrorMessage(this, adminFailureText(u"更新質押配置失敗: "_qs, reply.failure()));
    }
    setBusy(false);
}

InterestRecord InterestRecord::fromInterestRecordDTO(const api::InterestRecordDTO &dto)
{
    // Copies the wire record into the page's own type, in which the settlement date becomes the
    // distribution date. The number of the transaction becomes text, and stays unset when the
    // server sent none, so a missing id does not turn into "0".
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

// Text keys for sorting, named as in dataList(). Missing members give an empty text, so records
// without an id or a user share the same key.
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
    // The same fixed word as in the table cell, so this key does not differ between rows.
    if (field == u"currency")
        return u"USDT"_qs;
    return QString();
}

// Shared by the table, the cards, the detail dialog and formatDate(), so a missing time reads the
// same in each of them.
QString interestDateText(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"未知"_qs;
    return walletsWireDateText(value, kStakeDateTimeFormat);
}

} // namespace

// The text given to `m_load` is the prefix of its failure message. load() uses await() and not
// awaitQuietly(), so the message is shown there and the page adds none.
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

// Two digits after the point and commas; a missing amount reads "0.00". The currency is left to
// the caller, because the cards append it and the table has a column for it.
QString AdminInterestRecordsPage::amountText(const std::optional<api::Number> &value)
{
    if (!value)
        return u"0.00"_qs;
    return walletsGroupedFixed(core::DecimalAmount::from(*value), 2);
}

// Builds the filter part of the request; page and size travel as separate arguments in load().
// What is not filled in stays unset.
api::InterestRecordSearchParam AdminInterestRecordsPage::searchParam() const
{
    api::InterestRecordSearchParam param;
    if (m_form.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(m_form.startDate->toUTC());
    if (m_form.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(m_form.endDate->toUTC());
    // Text that is no whole number leaves the user filter out and does not stop the search: " 42 "
    // filters by 42, "42a" does not filter at all.
    bool ok = false;
    const qint64 user = m_form.userId.trimmed().toLongLong(&ok);
    if (ok)
        param.userId = user;
    // Trimmed for the test and again for the value, so a field with nothing but blanks sets no
    // filter.
    if (!m_form.stakingId.trimmed().isEmpty())
        param.stakingId = m_form.stakingId.trimmed();
    return param;
}

// Works from the loaded rows on every call, without the cache that the wallet and stake pages
// keep. The second text is the number of rows on this page, not the server's total.
QStringList AdminInterestRecordsPage::statisticTexts() const
{
    core::DecimalAmount total;
    for (const InterestRecord &row : m_rows)
        total += core::DecimalAmount::from(row.amount);
    // amountText() takes an api::Number, so the decimal sum goes through its two-digit text and is
    // parsed back: 1234.5 becomes "1234.50" and is then shown as "1,234.50".
    return {amountText(api::Number::parse(AdminNumberText::fixed(total, 2))), QString::number(m_rows.size())};
}

// The order, total and then count, must match the two texts of statisticTexts().
QList<QWidget *> AdminInterestRecordsPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QList<WalletsStatSpec> specs{
        {u"attach_money"_qs, l.txtb4df44eb7b(), u"total"_qs, MoneyFlowColors::blue()},
        {u"list"_qs, l.txte385c4b492(), u"count"_qs, MoneyFlowColors::green()},
    };
    return walletsStatCards(specs, statisticTexts(), u"interestStat_"_qs, m_cards, parent);
}

// The fields start from `m_form` and write back into it, so the form keeps the input when the bar
// is built anew. Nothing is sent until the search button calls onSearch().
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
    // Stores the chosen column and direction and redraws; no request is made.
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

// The numbers are the positions of the columns in columns(); the rows are sorted as a copy, and
// `m_rows` keeps the server's order.
QList<InterestRecord> AdminInterestRecordsPage::dataList() const
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},       {1, u"userId"_qs},   {2, u"stakingId"_qs},
                                                 {3, u"amount"_qs},   {4, u"currency"_qs}, {5, u"distributionDate"_qs},
                                                 {6, u"createdAt"_qs}};
    return SortHelper::sortData(fields, m_rows, &interestFieldText, pageState());
}

// Eight cells in the order of columns(). An absent id, user or stake leaves its cell blank, while
// an absent date shows the unknown text.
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
    // The record is captured by value, because the next load replaces the list it came from.
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    line->addWidget(detail);
    line->addStretch(1);
    return box;
}

// A record without an id still gets a card, with an empty text in the places where the id would
// stand, the object name included.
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
    // The line appears only when the server sent the value.
    if (row.username)
        card.lines.append({u"備註: "_qs, *row.username});
    QPushButton *detail =
        makeMoneyFlowCardButton(u"interestCardDetail_"_qs + row.id.value_or(QString()), u"info_outline"_qs, u"詳情"_qs,
                                MoneyFlowColors::blue(), u"詳情"_qs, parent);
    connect(detail, &QPushButton::clicked, this, [this, row] { showDetail(row); });
    card.buttons.append(detail);
    return makeMoneyFlowCard(card, parent);
}

// Shows the same values as the card, with the currency on a line of its own instead of behind the
// amount.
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

// Fetches one page of records, converts them and replaces rows, total and cards. All inputs are
// read before the wait, so later changes to the form or the page number affect only the next load.
QCoro::Task<> AdminInterestRecordsPage::load()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Captured in place of `this`, so the wrapped call does not reach into the page.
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
    // The new list is completed first and assigned in one step. An empty reply leaves it empty,
    // which clears the table.
    QList<InterestRecord> rows;
    if (*reply) {
        for (const api::InterestRecordDTO &dto : (*reply)->content)
            rows.append(InterestRecord::fromInterestRecordDTO(dto));
    }
    m_rows = rows;
    // Without a reply or without a total the count is 0, even when rows were received.
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    refreshView();
    // After the assignment of `m_rows`, since the texts are worked out from it.
    walletsShowStatValues(m_cards, statisticTexts());
}

void AdminInterestRecordsPage::onSearch()
{
    // Must precede load(), which reads the page number from the page state as soon as it runs.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(), u"AdminInterestRecordsPage.search"_qs);
}

void AdminInterestRecordsPage::onClear()
{
    // Reset before onSearch(), because searchParam() builds the next request from this form.
    m_form = InterestRecordQueryForm();
    refreshView();
    onSearch();
}

// Stores factories, not pages: a page is built when the registry calls its factory with a parent.
// Each lambda keeps its own copy of `services`, so the argument need not outlive this call.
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

void registerStakingTabs(std::function<StakingTabServices()> services, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::stakes, [services](const AdminTabContext &, QWidget *parent) {
        // Asked once for both members, so API and clock come from the same answer.
        const StakingTabServices found = services();
        return new StakeManagementPage(found.stakings, found.clock, parent);
    });
    tabs.registerTab(AdminNavType::stakingConfig, [services](const AdminTabContext &, QWidget *parent) {
        return new AdminStakingConfigPage(services().staking, parent);
    });
}

} // namespace porlu::features::admin
