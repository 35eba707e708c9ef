/*
 * Shows administrators the balance changes one server page at a time and lets them adjust a
 * member's USDT balance by hand. The query fields write into one shared form, and search, refresh
 * and the reload after an adjustment pass a copy of it to the load, while the first load and a
 * handed-over member id search by that id alone. The load asks the page state which page to fetch,
 * replaces the rows, empties the statistics cache and then refreshes the view and the cards. Page
 * changes therefore have to be made before a load is launched, and the cache has to be emptied
 * before the cards are read again.
 */
#include "features/admin/finance/transaction_management_page.h"

#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/api/default_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::Transaction;
using api::TransactionTypeEnum;

namespace {

// A task that finishes at once without sending a request. The adjustment callback returns it when
// the page is gone, because that callback has to hand back a task in either case.
QCoro::Task<> transactionNothingSent()
{
    // The co_return is what makes this function a coroutine; with an empty body it would have no
    // task to return.
    co_return;
}

// Shared by the store in computeStats and the read in statTexts; if the two keys differed, the
// count card would fall back to 0.
const QString kTransactionCountKey = u"count"_qs;

// Used by the narrow card and the detail dialog. The table cells go through moneyFlowMoneyText
// instead, so a change here leaves the table as it is.
QString transactionCardValue(const api::Number &amount, const QString &currency)
{
    return moneyFlowMoneyWithCode(amount, currency);
}

} // namespace

// The arguments are moved into the base and the members, so the later initialisers and the body
// read sharedPageState() and m_handOver, not the parameters. The statistics clock is looked up at
// the time of the call, which lets setStatClock take effect after construction; without one the
// current UTC time is used.
TransactionManagementPage::TransactionManagementPage(const api::DefaultApi &api, TransactionHandOver handOver,
                                                     QWidget *parent, std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<Transaction>(parent, std::move(state))
    , m_api(api)
    , m_handOver(std::move(handOver))
    , m_load(this, sharedPageState(), u"加載交易列表失敗: "_qs)
    , m_stats([this] { return m_statClock ? m_statClock() : QDateTime::currentDateTimeUtc(); })
{
    setObjectName(u"transactionManagementPage"_qs);
    m_form.userId = m_handOver.userId;
    // Remembers the id already taken over, so that setInitialUserId with the same id does not
    // start a second load.
    m_appliedUserId = m_handOver.userId;
}

TransactionManagementPage::~TransactionManagementPage() = default;

QString TransactionManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageTransactions();
}

// This list feeds the type filter, statusList and both card status functions, so adding a type
// here changes them together. It is built on the first call and handed out by reference
// afterwards.
const QList<TransactionTypeEnum> &TransactionManagementPage::namedTypes()
{
    using T = TransactionTypeEnum;
    static const QList<TransactionTypeEnum> types{T::DEPOSIT,         T::WITHDRAW, T::PAYMENT,      T::RECEIVE,
                                                  T::REFUND,          T::STAKING,  T::UNSTAKING,    T::INTEREST,
                                                  T::MARKET_CREATION, T::BET,      T::BET_WIN,      T::BET_REFUND,
                                                  T::SLOT_BET,        T::SLOT_WIN, T::MANUAL_ADJUST};
    return types;
}

// The label is fetched from the catalogue on each call and not stored. A value without a case of
// its own gets the unknown label, so an unexpected type still yields a row that can be shown.
QString TransactionManagementPage::typeText(TransactionTypeEnum type)
{
    const auto &l = l10n::catalogue();
    switch (type.value()) {
    case TransactionTypeEnum::DEPOSIT: return l.transactionDeposit();
    case TransactionTypeEnum::WITHDRAW: return l.withdraw();
    case TransactionTypeEnum::PAYMENT: return l.payment();
    case TransactionTypeEnum::RECEIVE: return l.walletReceiveAction();
    case TransactionTypeEnum::REFUND: return l.refund();
    case TransactionTypeEnum::STAKING: return l.transactionStaking();
    case TransactionTypeEnum::UNSTAKING: return l.transactionUnstaking();
    case TransactionTypeEnum::INTEREST: return l.interest();
    case TransactionTypeEnum::MARKET_CREATION: return l.transactionMarketCreation();
    case TransactionTypeEnum::BET: return l.transactionBet();
    case TransactionTypeEnum::BET_WIN: return l.transactionBetWin();
    case TransactionTypeEnum::BET_REFUND: return l.transactionBetRefund();
    case TransactionTypeEnum::SLOT_BET: return l.transactionSlotBet();
    case TransactionTypeEnum::SLOT_WIN: return l.transactionSlotWin();
    case TransactionTypeEnum::MANUAL_ADJUST: return l.transactionManualAdjust();
    case TransactionTypeEnum::PARTNER_COMMISSION: return l.transactionPartnerCommission();
    default: return l.transactionUnknown();
    }
}

// Deposits and withdrawals are also among the named types, so they have to be tested first; the
// other way round they would read as completed. BET, for example, passes the first test and is
// found by the second, giving "已完成".
QString TransactionManagementPage::cardStatus(TransactionTypeEnum type)
{
    if (type == TransactionTypeEnum::DEPOSIT || type == TransactionTypeEnum::WITHDRAW)
        return u"處理中"_qs;
    if (namedTypes().contains(type))
        return u"已完成"_qs;
    return u"未知"_qs;
}

// Follows the same tests in the same order as cardStatus. Change the two together, or a chip's
// colour will contradict its text.
QColor TransactionManagementPage::cardStatusColor(TransactionTypeEnum type)
{
    if (type == TransactionTypeEnum::DEPOSIT || type == TransactionTypeEnum::WITHDRAW)
        return MoneyFlowColors::orange();
    if (namedTypes().contains(type))
        return MoneyFlowColors::green();
    return MoneyFlowColors::grey();
}

QString TransactionManagementPage::dateText(const std::optional<api::WireDateTime> &value)
{
    return core::DateTimeFormatter::format(value, core::DateTimeFormatType::dateTimeFull);
}

// The entries after the first part are display texts, not wire values; the type field in
// queryFormBar pairs both because its choice is sent to the server.
QStringList TransactionManagementPage::statusList() const
{
    QStringList list{AdminPageState::allStatuses()};
    for (const TransactionTypeEnum type : namedTypes())
        list.append(typeText(type));
    return list;
}

// Sums the loaded rows unless the cache is still fresh. The sum is kept as a decimal amount and
// only the average goes through double: amounts of 10, 20 and -6 give a total of 24 and an average
// of 8. An empty page gives an average of 0 instead of dividing by zero.
void TransactionManagementPage::computeStats()
{
    if (m_stats.isFresh())
        return;
    // Counts real computations; a call answered by the fresh cache has returned before this point.
    ++m_statComputations;
    core::DecimalAmount sum;
    for (const Transaction &row : std::as_const(m_rows))
        sum += core::DecimalAmount::from(row.amount);
    const qint64 count = m_rows.size();
    m_totalAmount = sum;
    m_averageAmount = count ? sum.toDouble() / double(count) : 0.0;
    // Storing the count also vouches for m_totalAmount and m_averageAmount, which live outside the
    // cache. They have to be set in the same run, or a fresh cache would stand beside figures from
    // older rows.
    m_stats.store({{kTransactionCountKey, count}});
}

// The order of count, total and average is a contract: statisticsCards and refreshStatistics match
// texts to cards by position.
QStringList TransactionManagementPage::statTexts()
{
    computeStats();
    return {QString::number(m_stats.count(kTransactionCountKey).value_or(0)),
            core::PurchaseMoneyFormatter::ownAmount(m_totalAmount, u"USDT"_qs),
            core::PurchaseMoneyFormatter::ownAmount(api::Number(m_averageAmount), u"USDT"_qs)};
}

// Updates the existing cards in place. Before any cards are built the list is empty and nothing
// happens; a card that has since been destroyed reads as null and is skipped.
void TransactionManagementPage::refreshStatistics()
{
    const QStringList texts = statTexts();
    for (int at = 0; at < m_cards.size() && at < texts.size(); ++at) {
        if (m_cards[at])
            m_cards[at]->setValue(texts[at]);
    }
    // The total's sign can change from one page to the next, so the colour is set again along with
    // the text. This has to come after statTexts, which brings m_totalAmount up to date.
    if (m_cards.size() > 1 && m_cards[1])
        m_cards[1]->setColor(totalAmountColour());
}

// Reads the total as computeStats last left it, so callers ask for statTexts first.
QColor TransactionManagementPage::totalAmountColour() const
{
    // A total that went below zero is no gain: it does not read in green.
    return m_totalAmount.isNegative() ? MoneyFlowColors::red() : MoneyFlowColors::green();
}

QList<QWidget *> TransactionManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = core::kitIsDark(parent);
    // Has to stay above the specs: this call computes the total from which totalAmountColour picks
    // the second card's colour.
    const QStringList texts = statTexts();
    const QList<std::tuple<QString, QString, QColor>> specs{
        {u"receipt"_qs, l.totalTrades(), MoneyFlowColors::blue()},
        {u"attach_money"_qs, u"總交易額"_qs, totalAmountColour()},
        {u"trending_up"_qs, l.avgTradeAmount(), MoneyFlowColors::orange()},
    };
    // Forgets the cards of an earlier build so that later refreshes reach the new ones. The old
    // widgets are not deleted here; they belong to their parent.
    m_cards.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, color] = specs[at];
        auto *card = new AdminStatCard(AdminStatCard::Style::tall, icon, title, texts[at], color, dark, parent);
        card->setObjectName(u"transactionStat_%1"_qs.arg(at));
        m_cards.append(card);
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> TransactionManagementPage::actionButtonBar(QWidget *parent)
{
    QPushButton *back =
        core::makeFilledButton(l10n::catalogue().backToUserManagement(), parent, core::kitBackIconName());
    back->setObjectName(u"transactionBackToUsers"_qs);
    back->setAccessibleName(u"返回用戶管理"_qs);
    back->setIcon(core::kitIcon(core::kitBackIconName(), Qt::white, 18));
    back->setStyleSheet(u"QPushButton { background: #616161; color: white; border: none; border-radius: 8px;"
                        " padding: 8px 16px; }"_qs);
    // The console may leave the callback unset, and calling an empty std::function throws, hence
    // the test.
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_handOver.onBackToUsers)
            m_handOver.onBackToUsers();
    });
    return {back};
}

// Reads the dates from the form at the moment of the call. After changing them, the range field
// has to be rebuilt with a new result to show them.
QueryDateRangeSettings TransactionManagementPage::rangeSettings()
{
    return QueryDateRangeSettings{
        .label = l10n::catalogue().tradeTime(),
        .startDate = m_form.startDate,
        .endDate = m_form.endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { rangeChosen(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = kDateFormat.toString(),
    };
}

void TransactionManagementPage::rangeChosen(const QDateTime &start, const QDateTime &end)
{
    m_form.startDate = start;
    m_form.endDate = end;
    // The choice arrives from inside the range field's own callback, so the rebuild waits in the
    // event queue until that callback has returned. Using the page as context drops the call if
    // the page is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_rangeField)
                m_rangeField->rebuild(rangeSettings());
        },
        Qt::QueuedConnection);
}

// Writes the typed id into the form without starting a load. An empty text simply means no member
// filter and queues nothing.
void TransactionManagementPage::userIdEdited(const QString &text)
{
    m_form.userId = readAdminInteger(text);
    // The field keeps whole numbers only: anything else empties it.
    if (!text.isEmpty() && !m_form.userId) {
        // Queued because the field is still in the middle of reporting its edit; clearing it here
        // would change the text underneath that call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the queued call runs: a valid id may have been typed or
                // handed over in the meantime, and it must not be wiped.
                if (m_userField && !m_form.userId)
                    m_userField->lineEdit()->clear();
            },
            Qt::QueuedConnection);
    }
}

void TransactionManagementPage::showUserIdInField()
{
    if (m_userField)
        m_userField->lineEdit()->setText(m_form.userId ? QString::number(*m_form.userId) : QString());
}

// The fields start from the form's present values, so a bar that is built again shows the filters
// already chosen. Their callbacks store the choice; a request follows when the user searches.
QList<QWidget *> TransactionManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    std::optional<QString> userText;
    if (m_form.userId)
        userText = QString::number(*m_form.userId);
    m_userField = QueryFieldBuilder::buildTextField({.label = u"用戶ID"_qs,
                                                     .value = userText,
                                                     .onChanged = [this](const QString &text) { userIdEdited(text); },
                                                     .hint = u"請輸入用戶ID"_qs,
                                                     .keyboardType = core::KeyboardType::number},
                                                    parent);
    m_userField->setObjectName(u"transactionQueryUserId"_qs);
    m_rangeField = QueryFieldBuilder::buildDateRangeField(rangeSettings(), parent);
    m_rangeField->setObjectName(u"transactionQueryRange"_qs);
    // Pairs the wire text with its label. The wire text ends up in m_form.type and searchParam
    // passes it on unchanged, so the label can be translated freely.
    QList<std::pair<QString, QString>> types;
    for (const TransactionTypeEnum type : namedTypes())
        types.append({type.wireText(), typeText(type)});
    m_typeField =
        QueryFieldBuilder::buildStatusField<QString>({.label = u"交易類型"_qs,
                                                      .value = m_form.type,
                                                      .options = types,
                                                      .onChanged = [this](const QString &wire) { m_form.type = wire; },
                                                      .hint = l.selectTransactionType()},
                                                     parent);
    m_typeField->setObjectName(u"transactionQueryType"_qs);
    QList<QueryMenuItem<QString>> currencies;
    for (const QString &currency : {u"USDT"_qs, u"TRX"_qs, u"BTC"_qs, u"ETH"_qs})
        currencies.append({currency, currency});
    m_currencyField = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = u"貨幣類型"_qs,
         .value = m_form.currency,
         .items = currencies,
         .onChanged = [this](const QString &currency) { m_form.currency = currency; },
         .hintText = l.selectCurrencyType()},
        parent);
    m_currencyField->setObjectName(u"transactionQueryCurrency"_qs);
    QPushButton *adjust = core::makeFilledButton(l.adjustBalance(), parent, u"edit"_qs);
    adjust->setObjectName(u"transactionAdjustButton"_qs);
    adjust->setAccessibleName(u"開啟手動調帳"_qs);
    connect(adjust, &QPushButton::clicked, this, &TransactionManagementPage::openAdjustment);
    auto *bar = new QueryFormBar(
        {m_userField, m_rangeField, m_typeField, m_currencyField}, [this] { onSearch(); }, [this] { onClear(); },
        {adjust}, true, parent);
    bar->setObjectName(u"transactionQueryBar"_qs);
    return {bar};
}

// The order has to match buildDataRowCells: seven data columns, then the actions.
QList<AdminDataTableColumn> TransactionManagementPage::columns()
{
    QList<AdminDataTableColumn> columns;
    for (const QString &label :
         {u"交易ID"_qs, u"類型"_qs, u"用戶ID"_qs, u"帳變前金額"_qs, u"帳變金額"_qs, u"帳變後金額"_qs, u"創建時間"_qs})
        columns.append({.label = label});
    // Index 6 is the creation time, the last label of the loop above. Inserting or moving a label
    // means changing this index as well.
    columns[6].width = 150;
    columns.append({.label = u"操作"_qs, .width = 70});
    return columns;
}

// Gives one cell per column, in the order set by columns(). The action cell captures the row by
// value, so its button can still be built after a load has replaced m_rows.
QList<AdminCell> TransactionManagementPage::buildDataRowCells(const Transaction &row)
{
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::plain(typeText(row.type)),
            AdminCell::plain(QString::number(row.userId)),
            AdminCell::plain(moneyFlowMoneyText(row.beforeAmount, row.currency)),
            AdminCell::plain(moneyFlowMoneyText(row.amount, row.currency)),
            AdminCell::plain(moneyFlowMoneyText(row.afterAmount, row.currency)),
            AdminCell::plain(dateText(row.createdAt)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *TransactionManagementPage::buildActionButtons(const Transaction &row, QWidget *parent)
{
    const QString id = QString::number(row.id);
    QToolButton *detail =
        makeMoneyFlowIconButton(u"transactionDetail_"_qs + id, u"visibility"_qs, MoneyFlowColors::blue(),
                                u"查看詳情"_qs, u"查看交易 "_qs + id + u" 詳情"_qs, parent);
    // The handler keeps its own copy of the row, so the dialog shows the transaction the button
    // was made for even if the list has changed since.
    connect(detail, &QToolButton::clicked, this, [this, row] { showDetail(row); });
    return detail;
}

QWidget *TransactionManagementPage::buildCard(const Transaction &row, QWidget *parent)
{
    const QString id = QString::number(row.id);
    auto *card = new QFrame(parent);
    card->setObjectName(u"transactionCard_"_qs + id);
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    // The selector names this one frame. Labels are QFrames too, so a plain QFrame rule would draw
    // the border around each of them. The object name has to be set before this line, since it is
    // read here.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_qs.arg(
        card->objectName(), core::cssColor(scheme.surface), core::cssColor(core::withOpacity(scheme.outline, 0.4))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(
        core::makePlainLabel(u"交易 #"_qs + id, core::themeTextStyle(card, core::TextStyle::titleLarge), card), 1);
    header->addWidget(makeMoneyFlowChip(cardStatus(row.type), cardStatusColor(row.type), card));
    column->addLayout(header);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(u"color: %1;"_qs.arg(core::cssColor(core::withOpacity(scheme.outline, 0.4))));
    column->addWidget(divider);
    // Six lines are fixed; description, remark and update time join only when present, so a card
    // has six to nine. Collecting them in a list first leaves no empty grid rows for absent
    // values.
    QList<MoneyFlowLine> lines{{u"類型"_qs, typeText(row.type)},
                               {u"用戶ID"_qs, QString::number(row.userId)},
                               {u"金額"_qs, transactionCardValue(row.amount, row.currency)},
                               {u"交易前餘額"_qs, transactionCardValue(row.beforeAmount, row.currency)},
                               {u"交易後餘額"_qs, transactionCardValue(row.afterAmount, row.currency)}};
    if (row.description)
        lines.append({u"描述"_qs, *row.description});
    if (row.remark)
        lines.append({u"備註"_qs, *row.remark});
    lines.append({u"創建時間"_qs, dateText(row.createdAt)});
    if (row.updatedAt)
        lines.append({u"更新時間"_qs, dateText(row.updatedAt)});
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (int at = 0; at < lines.size(); ++at) {
        QLabel *label = core::makePlainLabel(
            lines[at].label,
            core::themeTextStyle(card, core::TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), card);
        // The same fixed width for the labels makes the values start at one edge, while the
        // stretched second column leaves wrapped text the remaining width.
        label->setFixedWidth(120);
        grid->addWidget(label, at, 0, Qt::AlignTop);
        QLabel *value = core::makePlainLabel(lines[at].value, core::UIText::bodyMedium(card), card);
        value->setWordWrap(true);
        grid->addWidget(value, at, 1);
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return card;
}

// Takes page and size from the page state and the rest from the filters, so a caller that wants
// page one has to set it beforehand.
api::TransactionSearchParam TransactionManagementPage::searchParam(const TransactionQueryForm &filters) const
{
    api::TransactionSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    param.userId = filters.userId;
    // The token is sent even when no currency was chosen, with USDT as the default; the other
    // filters stay absent.
    param.token = filters.currency.value_or(u"USDT"_qs);
    param.transactionType = filters.type;
    // The chosen time is converted to UTC: a start of 08:00 picked in a zone at UTC+8 goes out as
    // 00:00.
    if (filters.startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*filters.startDate).toUtc();
    if (filters.endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*filters.endDate).toUtc();
    return param;
}

// Searches by the handed-over member id alone, which may have been replaced by setInitialUserId in
// the meantime. The console is told that the id was taken once the load is launched, without
// waiting for its answer.
void TransactionManagementPage::firstLoad()
{
    TransactionQueryForm filters;
    filters.userId = m_handOver.userId;
    m_load.launch(load(filters), u"TransactionManagementPage.firstLoad"_qs);
    if (m_handOver.userId && m_handOver.onUserIdConsumed)
        m_handOver.onUserIdConsumed();
}

// No id, or the one already applied, changes nothing. Otherwise the id goes into the form and its
// field, and the list is loaded for that member from the first page.
void TransactionManagementPage::setInitialUserId(std::optional<qint64> userId)
{
    if (!userId || userId == m_appliedUserId)
        return;
    m_appliedUserId = userId;
    m_form.userId = userId;
    showUserIdInField();
    // The callback is not called on this path: firstLoad picks up the stored id and reports it
    // then, so it is reported once.
    if (!hasResetRun()) {
        // Not loaded yet: the first load takes it.
        m_handOver.userId = userId;
        return;
    }
    pageState().updatePagination(AdminPageState::kFirstPage);
    // Starts from empty filters, so a type, currency or date range left in the form does not
    // narrow this load; the next search applies them again.
    TransactionQueryForm filters;
    filters.userId = userId;
    m_load.launch(load(filters), u"TransactionManagementPage.handOver"_qs);
    if (m_handOver.onUserIdConsumed)
        m_handOver.onUserIdConsumed();
}

QCoro::Task<> TransactionManagementPage::onRefresh()
{
    return load(m_form);
}

// The filters are taken by value: the coroutine outlives the call that started it, and edits to
// the form while it waits must not reach into it. When the await yields nothing, the rows, the
// total and the cards stay as they were.
QCoro::Task<> TransactionManagementPage::load(TransactionQueryForm filters)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    api::TransactionSearchParam param = searchParam(filters);
    auto reply = co_await m_load.await(m_api.getTransactionListByAdmin(std::move(param)));
    if (!reply)
        co_return;
    // No body is an empty page.
    m_rows = *reply ? (*reply)->content : QList<Transaction>();
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    // The cache may still be fresh for the previous rows. Unless it is emptied before the
    // refreshes below, the cards would keep the old page's figures.
    m_stats.clear();
    // The page state holds an int, so the 64-bit total is clamped first: 3000000000 becomes
    // 2147483647, and a negative total becomes 0. Page and size are passed as absent.
    pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    refreshView();
    refreshStatistics();
}

void TransactionManagementPage::onSearch()
{
    // New filters may match fewer pages than the one now shown, so a search starts from the first.
    pageState().updatePagination(AdminPageState::kFirstPage);
    m_load.launch(load(m_form), u"TransactionManagementPage.search"_qs);
}

// Resets the form before touching the fields, because rangeSettings reads its dates from there.
// The range field can be rebuilt directly, since this call comes from the bar's button and not
// from that field.
void TransactionManagementPage::onClear()
{
    m_form = TransactionQueryForm();
    if (m_userField)
        m_userField->lineEdit()->clear();
    if (m_typeField)
        m_typeField->setValue(QVariant());
    if (m_currencyField)
        m_currencyField->setValue(QVariant());
    if (m_rangeField)
        m_rangeField->rebuild(rangeSettings());
    onSearch();
}

// The dialog has eight lines, or up to eleven when description, remark and update time are
// present.
void TransactionManagementPage::showDetail(const Transaction &row)
{
    QList<MoneyFlowLine> lines{{u"交易ID: "_qs, QString::number(row.id)},
                               {u"類型: "_qs, typeText(row.type)},
                               {u"用戶ID: "_qs, QString::number(row.userId)},
                               {u"金額: "_qs, transactionCardValue(row.amount, row.currency)},
                               {u"貨幣: "_qs, row.currency},
                               {u"交易前餘額: "_qs, transactionCardValue(row.beforeAmount, row.currency)},
                               {u"交易後餘額: "_qs, transactionCardValue(row.afterAmount, row.currency)}};
    if (row.description)
        lines.append({u"描述: "_qs, *row.description});
    if (row.remark)
        lines.append({u"備註: "_qs, *row.remark});
    lines.append({u"創建時間: "_qs, dateText(row.createdAt)});
    if (row.updatedAt)
        lines.append({u"更新時間: "_qs, dateText(row.updatedAt)});
    showMoneyFlowDetail(this, u"transactionDetailDialog"_qs, u"交易詳情 #"_qs + QString::number(row.id), lines,
                        u"關閉"_qs, u"關閉交易詳情"_qs);
}

// Runs in the scope for actions, apart from the list loads that go through m_load.
void TransactionManagementPage::openAdjustment()
{
    m_actions.launch(adjust(), u"TransactionManagementPage.adjust"_qs);
}

QCoro::Task<> TransactionManagementPage::adjust()
{
    // The dialog can still call back after the page has been destroyed; the guarded pointer then
    // reads as null instead of dangling.
    QPointer<TransactionManagementPage> self(this);
    // A plain function that returns a task, not a coroutine itself, so its capture is read before
    // anything suspends and need not outlive the call.
    BalanceAdjustmentApply apply = [self](BalanceAdjustment chosen) -> QCoro::Task<> {
        if (!self)
            return transactionNothingSent();
        return self->applyAdjustment(chosen);
    };
    co_await m_actions.guard(showAdjustBalanceDialog(this, std::move(apply)));
}

// Sends the adjustment, reports success and reloads the list. A failure leaves as a FormRefusal
// through the returned task, which is how the dialog learns of it.
QCoro::Task<> TransactionManagementPage::applyAdjustment(BalanceAdjustment chosen)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    const QString verb = chosen.deduct ? u"減少"_qs : u"增加"_qs;
    const QString amountText = AdminNumberText::withPoint(chosen.amount);
    api::ManualAdjustBalanceParam param;
    param.userId = chosen.userId;
    param.amount = api::Number(chosen.amount.toDouble());
    // The direction travels here and in the remark; the amount is sent as chosen. Deducting 5
    // sends the amount 5 with SUBTRACT.
    param.operation = chosen.deduct ? u"SUBTRACT"_qs : u"ADD"_qs;
    param.token = u"USDT"_qs;
    param.remark = u"管理員手動調帳 - "_qs + verb + u" "_qs + amountText + u" USDT"_qs;
    // The attempt turns a failed request into a value, so the message can be built from the
    // failure before it is thrown on as a refusal.
    const core::Outcome<std::optional<Transaction>> outcome =
        co_await m_actions.guard(core::attempt(m_api.manualAdjustByAdmin(std::move(param))));
    // A refusal keeps the dialog open with the member and the amount typed; its message says why.
    if (!outcome)
        throw FormRefusal(outcome.failure(), adminFailureText(u"調帳失敗: "_qs, outcome.failure()));
    // The request went through but brought no transaction back. There is no underlying exception
    // to pass on, hence the null pointer.
    if (!*outcome)
        throw FormRefusal(nullptr, u"調帳失敗: API 返回空結果"_qs);
    // The toast shows the amount as the lists do; the remark above keeps the form the server stores.
    core::AppToast::success(this, u"調帳成功！用戶 "_qs + QString::number(chosen.userId) + u" 已"_qs + verb + u" "_qs
                                      + core::PurchaseMoneyFormatter::ownAmount(chosen.amount, u"USDT"_qs));
    // Reloads the current page with the form as it stands now. It is awaited, so the task given to
    // the dialog ends after the list has been read again.
    co_await load(m_form);
}

} // namespace porlu::features::admin

#include "moc_transaction_management_page.cpp"
