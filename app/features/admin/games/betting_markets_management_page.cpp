/*
 * Shows the betting markets with their statistics, filters and row actions. The filter fields
 * write into the form held by m_state, onSearch() starts a search there, and rowsLoaded brings the
 * page to redraw the rows and the statistic cards. Row buttons start coroutines that open a
 * dialog, send the request from its confirm handler and show a success message after it closes.
 * The status decides both the look of a row and which buttons it gets.
 */
#include "features/admin/games/betting_markets_management_page.h"

#include "features/admin/games/market_cells.h"

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/routes.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/betting_markets_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace porlu::features::admin {

using api::MarketResponse;
using api::MarketResponseStatusEnum;

namespace {

// A market without a pool is shown as zero. Table and card both take the text from here, so the
// amount reads the same in either layout.
QString marketPoolText(const MarketResponse &row)
{
    return AdminNumberText::fixed(row.totalPool.value_or(api::Number::parse(u"0")), 2);
}

} // namespace

// The base class is constructed before m_state, which is why sharedPageState() can be passed on
// here. The `state` parameter itself has been moved from by then and must not be used again.
BettingMarketsManagementPage::BettingMarketsManagementPage(const api::BettingMarketsApi &api, QWidget *parent,
                                                           std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<MarketResponse>(parent, std::move(state))
    , m_state(api, sharedPageState(), this)
{
    setObjectName(u"bettingMarketsManagementPage"_qs);
    // A failed load has shown its toast; the rows stay.
    connect(&m_state, &BettingMarketsManagementState::rowsLoaded, this, [this] {
        // The rows and the cards are updated separately: refreshStatistics() writes new values
        // into the existing cards and does not build them again.
        refreshView();
        refreshStatistics();
    });
}

BettingMarketsManagementPage::~BettingMarketsManagementPage() = default;

QString BettingMarketsManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageBettingMarkets();
}

QStringList BettingMarketsManagementPage::statusList() const
{
    return {u"全部"_qs, u"活躍"_qs, u"已關閉"_qs, u"已結算"_qs, u"已取消"_qs};
}

QString BettingMarketsManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    return marketsWireTime(value);
}

// Gives the words and the colour of a status, shared by the table's chip and the card. A status
// outside the four named ones shows its wire text in grey, so a value this switch does not know
// still appears on the page.
std::pair<QString, QColor> BettingMarketsManagementPage::statusLook(MarketResponseStatusEnum status)
{
    switch (status.value()) {
    case MarketResponseStatusEnum::OPEN: return {u"活躍"_qs, MoneyFlowColors::green()};
    case MarketResponseStatusEnum::CLOSED: return {u"已關閉"_qs, MoneyFlowColors::orange()};
    case MarketResponseStatusEnum::RESOLVED: return {u"已結算"_qs, MoneyFlowColors::blue()};
    case MarketResponseStatusEnum::CANCELLED: return {u"已取消"_qs, MoneyFlowColors::red()};
    default: return {status.wireText(), MoneyFlowColors::grey()};
    }
}

// Each pair holds the value written to the form and the text shown for it. The empty value stands
// for no filter; queryFormBar() turns it into an unset status.
QList<std::pair<QString, QString>> BettingMarketsManagementPage::statusChoices()
{
    const auto &l = l10n::catalogue();
    return {{QString(), u"全部"_qs},
            {u"ACTIVE"_qs, l.txt3f5f4cccd6()},
            {u"CLOSED"_qs, u"已關閉"_qs},
            {u"RESOLVED"_qs, l.txt1f6adf7032()},
            {u"CANCELLED"_qs, u"已取消"_qs}};
}

void BettingMarketsManagementPage::refreshStatistics()
{
    const QStringList values = statisticTexts();
    // Cards and values are matched by position, so statisticTexts() must keep the order of the
    // specs in statisticsCards(): total, active, pool. Stopping at the shorter list covers the
    // time before any card is built, when m_cards is empty.
    for (int at = 0; at < m_cards.size() && at < values.size(); ++at) {
        // An entry can be null, in which case its value is skipped and the later cards are still
        // updated.
        if (m_cards[at])
            m_cards[at]->setValue(values[at]);
    }
}

// Builds the cards with their current values and remembers them in m_cards, so that a later load
// can change the numbers in place through refreshStatistics().
QList<QWidget *> BettingMarketsManagementPage::statisticsCards(QWidget *parent)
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
        {u"analytics"_qs, l.txt7cb9fc046d(), u"total"_qs, MoneyFlowColors::blue()},
        {u"trending_up"_qs, l.txt6427a26e8d(), u"active"_qs, MoneyFlowColors::green()},
        {u"attach_money"_qs, l.txte2ee735116(), u"pool"_qs, MoneyFlowColors::orange()},
    };
    // Cards of an earlier build are forgotten first; otherwise they would hold the first positions
    // and the new cards would get no values.
    m_cards.clear();
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        // value(at) gives an empty text when there are fewer values than specs, where plain
        // indexing would be out of range.
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, specs[at].icon, specs[at].title, values.value(at),
                                       specs[at].color, dark, parent);
        card->setObjectName(u"marketStat_"_qs + specs[at].name);
        m_cards.append(card);
        cards.append(card);
    }
    return cards;
}

// Builds the four filters from the form as it stands now. Each change is written back to the form
// at once, but nothing is requested until the keyword is submitted or the bar's search or clear
// callback runs. The callbacks capture this page, so the widgets must not outlive it.
QList<QWidget *> BettingMarketsManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *keyword =
        QueryFieldBuilder::buildTextField({.label = l.bettingMarketKeywordLabel(),
                                           .value = m_state.form().keyword,
                                           .onChanged =
                                               [this](const QString &text) {
                                                   // An emptied field unsets the keyword, so the form
                                                   // does not keep an empty text as a filter.
                                                   m_state.form().keyword =
                                                       text.isEmpty() ? std::nullopt : std::optional<QString>(text);
                                               },
                                           .hint = l.txta7387f73e8(),
                                           .onSubmitted = [this] { onSearch(); }},
                                          parent);
    keyword->setObjectName(u"marketQueryKeyword"_qs);
    auto *status = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = l.txta724870628(),
         .value = m_state.form().status.value_or(QString()),
         .items =
             [] {
                 QList<QueryMenuItem<QString>> items;
                 for (const auto &[value, text] : statusChoices())
                     items.append({value, text});
                 return items;
             }(),
         .onChanged =
             [this](const QString &value) {
                 m_state.form().status = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
             }},
        parent);
    status->setObjectName(u"marketQueryStatus"_qs);
    auto *category = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = l.txte94aff4e5d(),
         .value = m_state.form().category.value_or(QString()),
         .items = {{QString(), u"全部"_qs},
                   {u"SPORTS"_qs, l.txtd6e80edd3b()},
                   {u"POLITICS"_qs, l.txt50eccbd02f()},
                   {u"ENTERTAINMENT"_qs, l.txt0c5f58c534()},
                   {u"CRYPTO"_qs, l.txt76a231d85c()},
                   {u"OTHER"_qs, u"其他"_qs}},
         .onChanged =
             [this](const QString &value) {
                 m_state.form().category = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
             }},
        parent);
    category->setObjectName(u"marketQueryCategory"_qs);
    // The form's featured flag has three states, mapped to dropdown values: unset to the empty
    // text, true to "true" and false to "false". onChanged maps them back, so choosing "false"
    // filters for markets that are not featured, while the empty value drops the filter.
    QString featuredNow;
    if (m_state.form().featured)
        featuredNow = *m_state.form().featured ? u"true"_qs : u"false"_qs;
    auto *featured = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = l.txt4e8edd6228(),
         .value = featuredNow,
         .items = {{QString(), u"全部"_qs}, {u"true"_qs, u"是"_qs}, {u"false"_qs, u"否"_qs}},
         .onChanged =
             [this](const QString &value) {
                 m_state.form().featured = value.isEmpty() ? std::nullopt : std::optional<bool>(value == u"true");
             }},
        parent);
    featured->setObjectName(u"marketQueryFeatured"_qs);
    // Clear goes through onClear(), which also searches again, so one click both empties the
    // filters and reloads the list.
    auto *bar = new QueryFormBar(
        {keyword, status, category, featured}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"marketQueryBar"_qs);
    return {bar};
}

// The order here must match the cells of buildDataRowCells() one for one: a column added, removed
// or moved in one place needs the same change in the other. The widths add up to 1180.
QList<AdminDataTableColumn> BettingMarketsManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // Widths that keep the ten columns within a wide window.
    const QList<std::pair<QString, int>> specs{
        {l.txt5bb8721142(), 90},  {u"標題"_qs, 200},       {l.txtb4d250d23b(), 110}, {l.txtc6ea0d5c45(), 100},
        {l.txt0be10e25c6(), 100}, {l.txt4c82d31357(), 90}, {u"狀態"_qs, 90},         {u"開始時間"_qs, 150},
        {u"結束時間"_qs, 150},    {u"操作"_qs, 100}};
    QList<AdminDataTableColumn> columns;
    for (const auto &[label, width] : specs)
        columns.append({.label = label, .width = width});
    return columns;
}

QList<MarketResponse> BettingMarketsManagementPage::dataList() const
{
    return m_state.rows();
}

// Gives one cell per entry of columns(), in the same order. The two widget cells hold builders
// that run later with the parent they are given, so they capture the row by value; a reference to
// `row` could be gone by then.
QList<AdminCell> BettingMarketsManagementPage::buildDataRowCells(const MarketResponse &row)
{
    return {AdminCell::plain(QString::number(row.id)),
            AdminCell::plain(row.title),
            AdminCell::plain(marketsOrDash(row.category)),
            AdminCell::plain(marketsOrDash(row.creatorUsername)),
            AdminCell::plain(marketPoolText(row)),
            AdminCell::plain(QString::number(row.totalParticipants.value_or(0))),
            AdminCell::widget([row](QWidget *parent) { return marketsChip(statusLook(row.status), parent); }),
            AdminCell::plain(marketsWireTime(row.startTime)),
            AdminCell::plain(marketsWireTime(row.endTime)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

// Offers only the actions that fit the status: an open market can be closed or cancelled, a closed
// one settled or cancelled, and any other status leaves the box empty. The table's last cell and
// the card both use it, so the rule is kept in one place.
QWidget *BettingMarketsManagementPage::buildActionButtons(const MarketResponse &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QString id = QString::number(row.id);
    auto *box = new QWidget(parent);
    box->setObjectName(u"marketActions_"_qs + id);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    const bool open = row.status == MarketResponseStatusEnum::OPEN;
    const bool closed = row.status == MarketResponseStatusEnum::CLOSED;
    if (open) {
        QToolButton *close = makeMoneyFlowIconButton(u"marketClose_"_qs + id, u"lock"_qs, MoneyFlowColors::orange(),
                                                     l.txt93795602e9(), l.txt93795602e9(), box);
        // The handler keeps its own copy of the row, as the list can be replaced by a new load
        // while the button exists. Passing `this` as the context object disconnects the handler
        // when the page is destroyed.
        connect(close, &QToolButton::clicked, this, [this, row] { startClose(row); });
        line->addWidget(close);
    }
    if (closed) {
        QToolButton *settle =
            makeMoneyFlowIconButton(u"marketSettle_"_qs + id, u"check_circle"_qs, MoneyFlowColors::green(),
                                    l.txtc488196a35(), l.txtc488196a35(), box);
        connect(settle, &QToolButton::clicked, this, [this, row] { startSettle(row); });
        line->addWidget(settle);
    }
    if (open || closed) {
        QToolButton *cancel = makeMoneyFlowIconButton(u"marketCancel_"_qs + id, u"cancel"_qs, MoneyFlowColors::red(),
                                                      l.txt6604e4b3be(), l.txt6604e4b3be(), box);
        connect(cancel, &QToolButton::clicked, this, [this, row] { startCancel(row); });
        line->addWidget(cancel);
    }
    // The stretch takes up the spare width, so the buttons stay together at the leading edge
    // whether there are two or none.
    line->addStretch(1);
    return box;
}

// The card counterpart of a table row: it shows the same values through the same text helpers,
// with the labels written out per line. The status look supplies both the chip's text and the
// card's colour.
QWidget *BettingMarketsManagementPage::buildCard(const MarketResponse &row, QWidget *parent)
{
    const auto look = statusLook(row.status);
    MoneyFlowCardSettings card{
        .objectName = u"marketCard_"_qs + QString::number(row.id),
        .id = QString::number(row.id),
        .statusColor = look.second,
        .title = row.title,
        .lines = {{u"市場ID: "_qs, QString::number(row.id)},
                  {u"類別: "_qs, marketsOrDash(row.category)},
                  {u"創建者: "_qs, marketsOrDash(row.creatorUsername)},
                  {u"總獎池: "_qs, marketPoolText(row)},
                  {u"參與人數: "_qs, QString::number(row.totalParticipants.value_or(0))},
                  {u"開始時間: "_qs, marketsWireTime(row.startTime)},
                  {u"結束時間: "_qs, marketsWireTime(row.endTime)}},
        .chipAfterLine = 0,
        .chipText = look.first,
    };
    // The designated initialisers end with the chip text, and the buttons are added afterwards,
    // before the settings go to makeMoneyFlowCard().
    card.buttons.append(buildActionButtons(row, parent));
    return makeMoneyFlowCard(card, parent);
}

// Returns the state's own load task, so whoever awaits the refresh awaits the load itself.
QCoro::Task<> BettingMarketsManagementPage::onRefresh()
{
    return m_state.load();
}

void BettingMarketsManagementPage::onSearch()
{
    // No filter is passed along, because the fields have already written each change into the
    // state's form.
    m_state.search();
}

void BettingMarketsManagementPage::onClear()
{
    // The form is emptied first: the filter fields take their values from it when they are built,
    // and the search that follows must go out without the old filters.
    m_state.clearForm();
    refreshView();
    onSearch();
}

void BettingMarketsManagementPage::startClose(const MarketResponse &row)
{
    // The coroutine takes its row by value, so the copy is made here, during the call. The
    // reference this method received need not live any longer than that.
    m_actions.launch(closeMarket(row), u"BettingMarketsManagementPage.close"_qs);
}

void BettingMarketsManagementPage::startSettle(const MarketResponse &row)
{
    m_actions.launch(settle(row), u"BettingMarketsManagementPage.settle"_qs);
}

void BettingMarketsManagementPage::startCancel(const MarketResponse &row)
{
    m_actions.launch(cancel(row), u"BettingMarketsManagementPage.cancel"_qs);
}

// Asks for confirmation, closes the market from inside the dialog and reports success afterwards.
// The row is a parameter by value because the coroutine goes on after suspending, when a reference
// to the caller's row might no longer be valid.
QCoro::Task<> BettingMarketsManagementPage::closeMarket(MarketResponse row)
{
    const auto &l = l10n::catalogue();
    // The words of a done action, shown once its dialog closed.
    auto done = std::make_shared<QString>();
    // The handler and this coroutine share `done` through a shared pointer: the settings are moved
    // into the dialog call, and the handler writes the message that is read here once the dialog
    // has returned.
    AdminConfirmSettings settings{
        .context = this,
        .title = l.txt93795602e9(),
        .message = u"確定要關閉市場 \"%1\" 嗎？\n關閉後將不再接受新的投注。"_qs.arg(row.title),
        .confirmText = u"確定"_qs,
        .cancelText = u"取消"_qs,
        // Sent while the dialog shows: a refusal keeps it open with the reason.
        .onConfirm = [this, done, id = row.id]() -> QCoro::Task<bool> {
            MarketActionResult result = co_await m_actions.guard(m_state.close(id));
            // A refused request leaves as an exception, so `done` is written only after the server
            // accepted the action, just before the handler returns true.
            if (!result.done)
                throw FormRefusal(result.failure, result.message);
            *done = result.message;
            co_return true;
        },
    };
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    // Without a confirmation there is nothing to report, and `done` may still be empty.
    if (!confirmed)
        co_return;
    core::ErrorDisplayHelper::showSuccessMessage(this, *done);
}

// Lets the user pick the winning option and settles the market with it. The dialog runs as in
// closeMarket(), except that the handler receives the chosen value.
QCoro::Task<> BettingMarketsManagementPage::settle(MarketResponse row)
{
    const auto &l = l10n::catalogue();
    QList<AdminChoice> choices;
    // The option's id travels inside the QVariant and the text is only for display. The handler
    // reads the id back with toLongLong().
    for (const auto &[id, text] : BettingMarketsManagementState::settleOptions(row))
        choices.append({QVariant::fromValue(id), text});
    // Checked before the dialog is built, since a choice dialog without choices could never be
    // confirmed with a valid option.
    if (choices.isEmpty()) {
        core::ErrorDisplayHelper::showErrorMessage(this, u"This market has no available options."_qs);
        co_return;
    }
    auto done = std::make_shared<QString>();
    AdminChoiceSettings settings{
        .context = this,
        .title = l.txtc488196a35(),
        .message =
            u"Select the winning option to settle market \"%1\""_qs.arg(row.title) + u"\n"_qs + l.txt13186c72fd(),
        .choices = choices,
        .confirmText = u"確定"_qs,
        .cancelText = u"取消"_qs,
        // Sent while the dialog shows: a refusal keeps the chosen option, with the reason.
        .onConfirm = [this, done, id = row.id](QVariant value) -> QCoro::Task<bool> {
            // No choice made yet: the handler returns false and sends no request.
            if (!value.isValid())
                co_return false;
            MarketActionResult result = co_await m_actions.guard(m_state.settle(id, value.toLongLong()));
            if (!result.done)
                throw FormRefusal(result.failure, result.message);
            *done = result.message;
            co_return true;
        },
    };
    const std::optional<QVariant> chosen = co_await m_actions.guard(showAdminChoiceDialog(std::move(settings)));
    // Both an absent result and an invalid value end here without a success message.
    if (!chosen || !chosen->isValid())
        co_return;
    core::ErrorDisplayHelper::showSuccessMessage(this, *done);
}

// Cancels a market with a reason the user must type. The reason goes to the server together with
// the market's id, and the flow around it is that of closeMarket().
QCoro::Task<> BettingMarketsManagementPage::cancel(MarketResponse row)
{
    const auto &l = l10n::catalogue();
    auto done = std::make_shared<QString>();
    AdminReasonSettings settings{
        .context = this,
        .title = l.txt6604e4b3be(),
        .message = u"確定要取消市場 \"%1\" 嗎？\n將退款給所有參與者。"_qs.arg(row.title),
        .label = l.txtb73005b16d(),
        .required = true,
        .trimmed = true,
        .requiredMessage = u"請輸入取消原因"_qs,
        .confirmText = u"確定"_qs,
        .cancelText = u"取消"_qs,
        .destructive = true,
        // Sent while the dialog shows: a refusal keeps the reason typed, with the server's under it.
        .onConfirm = [this, done, id = row.id](QString reason) -> QCoro::Task<bool> {
            if (reason.trimmed().isEmpty())
                co_return false; // the required reason keeps the confirm button off
            // The reason is moved into the request because the handler has no further use for it;
            // reading it after this line would find an unspecified text.
            MarketActionResult result = co_await m_actions.guard(m_state.cancel(id, std::move(reason)));
            if (!result.done)
                throw FormRefusal(result.failure, result.message);
            *done = result.message;
            co_return true;
        },
    };
    const std::optional<QString> reason = co_await m_actions.guard(showAdminReasonDialog(std::move(settings)));
    // None means that no reason was confirmed, so the coroutine ends without a message. The typed
    // reason is not used here, as the handler has already sent it.
    if (!reason)
        co_return;
    core::ErrorDisplayHelper::showSuccessMessage(this, *done);
}

} // namespace porlu::features::admin

#include "moc_betting_markets_management_page.cpp"
