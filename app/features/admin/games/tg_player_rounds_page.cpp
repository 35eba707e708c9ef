/*
 * Lists one player's game rounds with totals of bets, payouts and profit. Typing an ID or choosing
 * dates only stores the values; searching, clearing, refreshing and the first load all run
 * loadData. That asks the server for the page the shared pager points at, narrows the reply by
 * date on the client, keeps the result in m_rounds and rebuilds the view. The cards, table rows
 * and phone cards all read that list, and the free functions below give them the same profit,
 * status text and colours.
 */
#include "features/admin/games/tg_player_rounds_page.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"

#include "porlu/api/api/tg_api.h"
#include "porlu/api/model/page_game_round_dto.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace porlu::features::admin {

using api::GameRoundDTO;
using core::DecimalAmount;

namespace {

// Shared by the stat cards, the profit figures and the status chips, so a change here reaches all
// three.
const QColor kRoundsBlue(0x2196f3);
const QColor kRoundsOrange(0xff9800);
const QColor kRoundsGreen(0x4caf50);
const QColor kRoundsRed(0xf44336);
const QColor kRoundsGrey(0x9e9e9e);

QString roundsMoney(const DecimalAmount &value)
{
    return AdminNumberText::fixed(value, 2);
}

// Zero counts as not negative, so a round that breaks even is green.
QColor roundsProfitColour(const DecimalAmount &value)
{
    return value.isNegative() ? kRoundsRed : kRoundsGreen;
}

// A missing number shows as a dash, which keeps it apart from a real 0.
QString roundsOptional(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : u"-"_qs;
}

} // namespace

QList<GameRoundDTO> tgFilterRounds(const QList<GameRoundDTO> &rounds, const std::optional<QDateTime> &start,
                                   const std::optional<QDateTime> &end)
{
    // With no bound at all the list goes back untouched, including rounds that have no time.
    if (!start && !end)
        return rounds;
    QList<GameRoundDTO> kept;
    for (const GameRoundDTO &round : rounds) {
        if (!round.createdAt)
            continue;
        const QDateTime at = round.createdAt->toQDateTime();
        // Both bounds are inclusive: with an end of 11:00:00, a round at exactly 11:00:00 is kept
        // and one at 11:00:01 is dropped. An unreadable time counts as no time.
        if (!at.isValid() || (start && at < *start) || (end && at > *end))
            continue;
        kept.append(round);
    }
    return kept;
}

DecimalAmount tgRoundProfit(const GameRoundDTO &round)
{
    // Seen from the player's side: a bet of 10 that wins 25 gives 15, and a bet of 10 that wins
    // nothing gives -10.
    return DecimalAmount::from(round.winAmount) - DecimalAmount::from(round.betAmount);
}

// Folds the several spellings of a status into one label, whatever their case: "SETTLED" and
// "completed" both read 已結算. The groups must stay the same as in tgRoundStatusColour, or a chip's
// text and colour would disagree.
QString tgRoundStatusText(const std::optional<QString> &status)
{
    if (!status)
        return u"Unknown"_qs;
    const QString lower = status->toLower();
    if (lower == u"settled" || lower == u"completed" || lower == u"已結算")
        return u"已結算"_qs;
    if (lower == u"pending" || lower == u"in_progress" || lower == u"進行中")
        return u"進行中"_qs;
    // An unknown status is shown exactly as received, not in the lowered form used for comparing.
    return *status;
}

QColor tgRoundStatusColour(const std::optional<QString> &status)
{
    // A missing status becomes an empty string, matches neither group and ends up grey, like an
    // unknown one.
    const QString lower = status.value_or(QString()).toLower();
    if (lower == u"settled" || lower == u"completed" || lower == u"已結算")
        return kRoundsGreen;
    if (lower == u"pending" || lower == u"in_progress" || lower == u"進行中")
        return kRoundsOrange;
    return kRoundsGrey;
}

// The api is held by reference and must outlive the page. The state is moved into the base class,
// so m_load has to take it back through sharedPageState() and not from the parameter.
TGPlayerRoundsPage::TGPlayerRoundsPage(const api::TGApi &api, QWidget *parent, std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<GameRoundDTO>(parent, std::move(state))
    , m_api(api)
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"tgPlayerRoundsPage"_qs);
}

TGPlayerRoundsPage::~TGPlayerRoundsPage() = default;

QString TGPlayerRoundsPage::pageTitle() const
{
    return l10n::catalogue().adminPageTgPlayerRounds();
}

QStringList TGPlayerRoundsPage::statusList() const
{
    return {AdminPageState::allStatuses(), u"Settled"_qs, u"In progress"_qs};
}

// No value gives a dash, a readable time is shown in the viewer's own time zone, and a time that
// cannot be parsed is shown as its wire text. In UTC+8, midnight UTC therefore reads 08:00:00.
QString TGPlayerRoundsPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return u"-"_qs;
    const QDateTime time = value->toQDateTime();
    return time.isValid() ? time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs) : value->toString();
}

// Sums m_rounds, which has already been cut to the fetched page and the date range, so the figures
// do not cover the player's whole history. Bets of 10 and 20 with wins of 0 and 50 give 30, 50 and
// a green profit of 20.
QList<QWidget *> TGPlayerRoundsPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    DecimalAmount bet;
    DecimalAmount payout;
    for (const GameRoundDTO &round : std::as_const(m_rounds)) {
        bet += DecimalAmount::from(round.betAmount);
        payout += DecimalAmount::from(round.winAmount);
    }
    const DecimalAmount profit = payout - bet;
    const bool dark = core::kitIsDark(parent);
    // The key is the language-independent end of each card's object name, such as
    // tgRoundsStat_bet.
    const struct {
        QString icon, title, value, key;
        QColor colour;
    } specs[] = {
        {u"casino"_qs, l.txt317b243f09(), QString::number(m_rounds.size()), u"rounds"_qs, kRoundsBlue},
        {u"attach_money"_qs, l.txt2a06c834d0(), roundsMoney(bet), u"bet"_qs, kRoundsOrange},
        {u"payments"_qs, l.txtc2c7033041(), roundsMoney(payout), u"payout"_qs, kRoundsGreen},
        {u"trending_up"_qs, l.txt6e34a11d25(), roundsMoney(profit), u"profit"_qs, roundsProfitColour(profit)},
    };
    QList<QWidget *> cards;
    for (const auto &spec : specs) {
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title, spec.value, spec.colour,
                                       dark, parent);
        card->setObjectName(u"tgRoundsStat_"_qs + spec.key);
        cards.append(card);
    }
    return cards;
}

// The fields start from the stored values, so a bar built again shows what was entered before.
// Their handlers only store; the request waits for the search button.
QList<QWidget *> TGPlayerRoundsPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    m_playerField =
        QueryFieldBuilder::buildTextField({.label = l.txt1627652e59(),
                                           .value = m_playerId,
                                           .onChanged = [this](const QString &text) { m_playerId = text.trimmed(); },
                                           .hint = l.txtef29332f44(),
                                           .keyboardType = core::KeyboardType::number},
                                          parent);
    m_playerField->setObjectName(u"tgRoundsQueryPlayer"_qs);
    m_rangeField = QueryFieldBuilder::buildDateRangeField(
        {.label = l.txt5e9f96edb1(),
         .startDate = m_start,
         .endDate = m_end,
         .onChanged = [this](const QDateTime &start, const QDateTime &end) { setRange(start, end); }},
        parent);
    m_rangeField->setObjectName(u"tgRoundsQueryRange"_qs);
    auto *bar = new QueryFormBar(
        {m_playerField, m_rangeField}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"tgRoundsQueryBar"_qs);
    return {bar};
}

// Takes effect at the next loadData, since the rounds already listed are not filtered again here.
void TGPlayerRoundsPage::setRange(const QDateTime &start, const QDateTime &end)
{
    m_start = start;
    m_end = end;
}

// The order must match the cells of buildDataRowCells one for one: seven labels here, seven cells
// there.
QList<AdminDataTableColumn> TGPlayerRoundsPage::columns()
{
    const auto &l = l10n::catalogue();
    QList<AdminDataTableColumn> list;
    for (const QString &label : {l.txta749d32601(), l.txt4e746c4063(), l.txt76b8597532(), l.txt025def5c9e(),
                                 l.txt3cd9bb2797(), u"時間"_qs, u"狀態"_qs})
        list.append(AdminDataTableColumn{.label = label});
    return list;
}

QList<AdminCell> TGPlayerRoundsPage::buildDataRowCells(const GameRoundDTO &row)
{
    const DecimalAmount profit = tgRoundProfit(row);
    return {AdminCell::plain(roundsOptional(row.id)),
            AdminCell::plain(roundsOptional(row.diceValue)),
            AdminCell::plain(roundsMoney(DecimalAmount::from(row.betAmount))),
            AdminCell::plain(roundsMoney(DecimalAmount::from(row.winAmount))),
            AdminCell::widget([profit](QWidget *parent) -> QWidget * {
                // The profit is captured by value because the label is built by a callback, which
                // must not depend on the row reference still being valid.
                auto *label = core::makeTextLabel(roundsMoney(profit), parent);
                label->setObjectName(u"tgRoundProfit"_qs);
                core::setFontLook(label, 0, 700);
                core::setTextColour(label, roundsProfitColour(profit));
                return label;
            }),
            AdminCell::plain(formatDate(row.createdAt)),
            AdminCell::chip(tgRoundStatusText(row.status), tgRoundStatusColour(row.status))};
}

QWidget *TGPlayerRoundsPage::buildCard(const GameRoundDTO &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tgRoundCard"_qs);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    auto *title = core::makeTextLabel(u"局號: "_qs + roundsOptional(row.id), card);
    core::setFontLook(title, 16, 700);
    top->addWidget(title, 1);
    auto *chip = core::makeTextLabel(tgRoundStatusText(row.status), card);
    // An unknown status is server text shown as it came, so the label must not read it as rich
    // text.
    chip->setTextFormat(Qt::PlainText);
    chip->setStyleSheet(
        u"color: white; font-size: 12px; background: %1; border-radius: 12px; padding: 2px 10px;"_qs.arg(
            tgRoundStatusColour(row.status).name()));
    top->addWidget(chip);
    column->addLayout(top);
    const DecimalAmount profit = tgRoundProfit(row);
    const QList<std::pair<QString, QString>> lines = {{u"骰子值"_qs, roundsOptional(row.diceValue)},
                                                      {u"投注額"_qs, roundsMoney(DecimalAmount::from(row.betAmount))},
                                                      {u"派彩額"_qs, roundsMoney(DecimalAmount::from(row.winAmount))},
                                                      {u"盈虧"_qs, roundsMoney(profit)},
                                                      {u"時間"_qs, formatDate(row.createdAt)}};
    for (const auto &[label, value] : lines) {
        auto *line = new QHBoxLayout;
        auto *caption = core::makeTextLabel(label + u':', card);
        caption->setFixedWidth(80);
        core::setTextColour(caption, QColor::fromString(u"grey"));
        line->addWidget(caption);
        auto *text = core::makeTextLabel(value, card);
        text->setTextFormat(Qt::PlainText);
        // The profit line is recognised by its caption, so renaming the caption in the list above
        // means renaming it here too.
        if (label == u"盈虧") {
            core::setFontLook(text, 0, 700);
            core::setTextColour(text, roundsProfitColour(profit));
        }
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    return card;
}

QWidget *TGPlayerRoundsPage::buildActionButtons(const GameRoundDTO &, QWidget *parent)
{
    // Rounds have no actions, but the caller still gets a widget, not null.
    return new QWidget(parent);
}

void TGPlayerRoundsPage::firstLoad()
{
    // Until a player is searched the shared pager shows nothing of another tab's.
    pageState().updatePagination(std::nullopt, std::nullopt, 0);
    m_load.launch(loadData(), u"TGPlayerRoundsPage.load"_qs);
}

QCoro::Task<> TGPlayerRoundsPage::onRefresh()
{
    return loadData();
}

void TGPlayerRoundsPage::onSearch()
{
    m_load.launch(loadData(), u"TGPlayerRoundsPage.search"_qs);
}

void TGPlayerRoundsPage::onClear()
{
    m_playerId.reset();
    m_start.reset();
    m_end.reset();
    if (m_playerField)
        m_playerField->lineEdit()->clear();
    // Emptying the line edit can run its change handler, which would store an empty string; this
    // second reset leaves the ID truly unset.
    m_playerId.reset();
    if (m_rangeField)
        m_rangeField->rebuild(
            {.label = l10n::catalogue().txt5e9f96edb1(),
             .onChanged = [this](const QDateTime &start, const QDateTime &end) { setRange(start, end); }});
    m_load.launch(loadData(), u"TGPlayerRoundsPage.clear"_qs);
}

// Ends in one of four ways: no player empties the list without a request, an unreadable ID or a
// failed request shows a message and leaves the listed rounds alone, and a reply replaces them.
QCoro::Task<> TGPlayerRoundsPage::loadData()
{
    // The ticket is a local of the coroutine, so it is released on each way out, early returns
    // included.
    const AdminListLoad::Ticket ticket = m_load.begin();
    if (!m_playerId || m_playerId->isEmpty()) {
        m_rounds.clear();
        pageState().updatePagination(std::nullopt, std::nullopt, 0);
        rebuildSections();
        refreshView();
        co_return;
    }
    const std::optional<qint64> player = readAdminInteger(*m_playerId);
    if (!player) {
        core::ErrorDisplayHelper::showErrorMessage(this, u"Enter a valid player ID"_qs);
        co_return;
    }
    // Page and size are read before the wait, so a pager change during the request does not alter
    // what was asked for.
    const qint64 page = pageState().currentPage();
    const qint64 size = pageState().pageSize();
    auto reply = co_await m_load.awaitQuietly(m_api.getPlayerRounds(*player, page, size));
    if (!reply) {
        core::ErrorDisplayHelper::showError(this, reply.failure(), u"Failed to load player round data"_qs);
        co_return;
    }
    // A reply may succeed and still carry no body; that counts as an empty page.
    const QList<GameRoundDTO> fetched = *reply ? (*reply)->content : QList<GameRoundDTO>();
    m_rounds = tgFilterRounds(fetched, m_start, m_end);
    const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
    // The total is the server's count before the date filter: 20 fetched rounds of which 3 fall in
    // the range list 3, while the pager keeps the full total. Clamping keeps the conversion to int
    // in range, so 3000000000 becomes 2147483647 and a negative total 0.
    pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
    rebuildSections();
    refreshView();
}

} // namespace porlu::features::admin

#include "moc_tg_player_rounds_page.cpp"
