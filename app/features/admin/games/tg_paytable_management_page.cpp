/*
 * Shows the paytable rules of one game type and handicap type and writes them back as a whole
 * table. Choosing in a dropdown only stores the choice; a search loads the rules and records their
 * pair in m_loadedPair. Editing one rule and the batch button both end in write(), which sends all
 * of m_rules to that recorded pair. Loads are launched on m_load and user actions on m_actions,
 * and a generation counter keeps a late reply from replacing the rules of a newer load.
 */
#include "features/admin/games/tg_paytable_management_page.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/error_display_helper.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/games/tg_paytable_labels.h"
#include "features/admin/games/tg_paytable_rule_dialog.h"

#include "porlu/api/api/tg_api.h"
#include "porlu/api/model/batch_update_paytable_request.h"
#include "porlu/api/model/paytable_with_rtp_dto.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::PaytableDTO;

namespace {

QString paytableNumber(const std::optional<api::Number> &value)
{
    return value ? core::DecimalAmount::from(*value).toString() : u"-"_qs;
}

// The number goes through tgFormatEnumLabel for its "-" on no value; digits pass unchanged, so 1
// stays "1".
QString paytableStatusLabel(const std::optional<qint64> &status)
{
    return tgFormatEnumLabel(status ? std::optional<QString>(QString::number(*status)) : std::nullopt);
}

} // namespace

// The base is built first and takes over state, so m_load gets the state from sharedPageState()
// and the parameter must not be read again. The api reference must outlive the page.
TGPaytableManagementPage::TGPaytableManagementPage(const api::TGApi &api, QWidget *parent,
                                                   std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<PaytableDTO>(parent, std::move(state))
    , m_api(api)
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"tgPaytableManagementPage"_qs);
}

TGPaytableManagementPage::~TGPaytableManagementPage() = default;

// These are wire texts: the dropdown shows them through tgFormatEnumLabel, loadData() sends them
// as they are, and write() turns them back into an enum. The last one is shown as "Unknown default
// open api".
QStringList TGPaytableManagementPage::gameTypes()
{
    return {u"SLOT_MACHINE"_qs,
            u"DICE"_qs,
            u"DARTS"_qs,
            u"BASKETBALL"_qs,
            u"FOOTBALL"_qs,
            u"BOWLING"_qs,
            u"unknown_default_open_api"_qs};
}

// The same rules hold as for gameTypes(): a text that the request's handicap enum cannot read
// makes write() refuse.
QStringList TGPaytableManagementPage::handicapTypes()
{
    return {u"STANDARD"_qs, u"HIGH_ROLLER"_qs, u"PROMOTIONAL"_qs, u"VIP"_qs, u"unknown_default_open_api"_qs};
}

QString TGPaytableManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageTgPaytable();
}

// The all-statuses entry is the single choice, and loadData() sends no status with its request.
QStringList TGPaytableManagementPage::statusList() const
{
    return {AdminPageState::allStatuses()};
}

QList<QWidget *> TGPaytableManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *batch = core::makeFilledButton(l.txtdffb7026b2(), parent, u"edit"_qs);
    batch->setObjectName(u"tgPaytableBatch"_qs);
    batch->setAccessibleName(l.txtdffb7026b2());
    connect(batch, &QPushButton::clicked, this, [this] { batchUpdate(); });
    return {batch};
}

QList<QWidget *> TGPaytableManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const auto items = [](const QStringList &wires) {
        QList<QueryMenuItem<QString>> list;
        for (const QString &wire : wires)
            list.append({wire, tgFormatEnumLabel(wire)});
        return list;
    };
    // The handlers only store the wire text. Until the next search the dropdowns can therefore
    // name another pair than the rules on screen, which is why m_loadedPair is kept apart from
    // m_gameType and m_handicapType.
    DropdownField *game = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = l.txt9a68aff579(),
         .value = m_gameType,
         .items = items(gameTypes()),
         .onChanged = [this](const QString &wire) { chooseGameType(wire); },
         .hintText = l.txt37f045acf6()},
        parent);
    game->setObjectName(u"tgPaytableQueryGame"_qs);
    DropdownField *handicap = QueryFieldBuilder::buildDropdownField<QString>(
        {.label = l.txt1bc6df8ed3(),
         .value = m_handicapType,
         .items = items(handicapTypes()),
         .onChanged = [this](const QString &wire) { chooseHandicapType(wire); },
         .hintText = l.txt4f95e5fe73()},
        parent);
    handicap->setObjectName(u"tgPaytableQueryHandicap"_qs);
    auto *bar = new QueryFormBar(
        {game, handicap}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"tgPaytableQueryBar"_qs);
    return {bar};
}

QList<AdminDataTableColumn> TGPaytableManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    QList<AdminDataTableColumn> list;
    for (const QString &label : {l.txt9a68aff579(), l.txt1bc6df8ed3(), l.txt4e746c4063(), l.txtc702cb2880(),
                                 l.txt44ada3f560(), l.txt09bfaa9d72(), u"狀態"_qs, u"操作"_qs})
        list.append(AdminDataTableColumn{.label = label});
    return list;
}

// The cells follow the order of the labels in columns(), eight of each, so a column has to be
// added or moved in both places. The button cell captures a copy of the row, because its widget
// can be built after this call has returned.
QList<AdminCell> TGPaytableManagementPage::buildDataRowCells(const PaytableDTO &row)
{
    return {AdminCell::plain(paytableGameLabel(row)),
            AdminCell::plain(paytableHandicapLabel(row)),
            AdminCell::plain(row.diceValue ? QString::number(*row.diceValue) : u"-"_qs),
            AdminCell::plain(paytableNumber(row.multiplier)),
            AdminCell::plain(paytableNumber(row.probability)),
            AdminCell::plain(paytableNumber(row.rtpContribution)),
            AdminCell::plain(paytableStatusLabel(row.status)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *TGPaytableManagementPage::buildCard(const PaytableDTO &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tgPaytableCard"_qs);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    auto *title = core::makeTextLabel(paytableGameLabel(row) + u" - "_qs + paytableHandicapLabel(row), card);
    core::setFontLook(title, 16, 700);
    column->addWidget(title);
    const QList<std::pair<QString, QString>> lines = {
        {u"骰子值"_qs, row.diceValue ? QString::number(*row.diceValue) : u"-"_qs},
        {u"賠率倍數"_qs, paytableNumber(row.multiplier)},
        {u"概率"_qs, paytableNumber(row.probability)},
        {u"RTP貢獻"_qs, paytableNumber(row.rtpContribution)},
        {u"狀態"_qs, paytableStatusLabel(row.status)}};
    for (const auto &[label, value] : lines) {
        auto *line = new QHBoxLayout;
        auto *caption = core::makeTextLabel(label + u':', card);
        caption->setFixedWidth(80);
        core::setTextColour(caption, QColor::fromString(u"grey"));
        line->addWidget(caption);
        auto *text = core::makeTextLabel(value, card);
        text->setTextFormat(Qt::PlainText);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(buildActionButtons(row, card));
    column->addLayout(actions);
    return card;
}

QWidget *TGPaytableManagementPage::buildActionButtons(const PaytableDTO &row, QWidget *parent)
{
    QPushButton *edit = core::makeFilledButton(u"Edit"_qs, parent, u"edit"_qs);
    edit->setObjectName(u"tgPaytableEdit"_qs);
    edit->setAccessibleName(u"Edit paytable rule"_qs);
    // The button holds a copy of the row, not its index. After a reload a click still opens the
    // values it was built with, and runEdit() looks for that row again before it changes anything.
    connect(edit, &QPushButton::clicked, this, [this, row] { editRule(row); });
    return edit;
}

// On a new page no pair is chosen yet, so this load ends in the early branch of loadData() without
// a request.
void TGPaytableManagementPage::firstLoad()
{
    pageState().updatePagination(std::nullopt, std::nullopt, 0);
    m_load.launch(loadData(), u"TGPaytableManagementPage.load"_qs);
}

QCoro::Task<> TGPaytableManagementPage::onRefresh()
{
    return loadData();
}

void TGPaytableManagementPage::onSearch()
{
    m_load.launch(loadData(), u"TGPaytableManagementPage.search"_qs);
}

// Both choices are reset before the sections are rebuilt, because queryFormBar() reads them for
// the dropdown values. The load that follows finds no pair and sends nothing, but it still raises
// the generation, so a search reply that is under way is dropped when it arrives.
void TGPaytableManagementPage::onClear()
{
    m_gameType.reset();
    m_handicapType.reset();
    m_rules.clear();
    m_loadedPair.reset();
    rebuildSections();
    m_load.launch(loadData(), u"TGPaytableManagementPage.clear"_qs);
}

QCoro::Task<> TGPaytableManagementPage::loadData()
{
    // The ticket is a local of the coroutine and so lives across the wait below until the load
    // returns, by whichever path.
    const AdminListLoad::Ticket ticket = m_load.begin();
    // Raised before the early return, so that clearing outdates earlier requests too. If load 1 is
    // waiting when load 2 starts, the counter is 2, and reply 1 fails the comparison below and
    // leaves the rules alone.
    const int generation = ++m_loadGeneration;
    if (!m_gameType || !m_handicapType) {
        m_rules.clear();
        m_loadedPair.reset();
        pageState().updatePagination(std::nullopt, std::nullopt, 0);
        refreshView();
        co_return;
    }
    // The pair is copied before the wait because the dropdowns can change while the request runs.
    // The copy, not the current choice, becomes m_loadedPair.
    const std::pair<QString, QString> pair{*m_gameType, *m_handicapType};
    auto reply = co_await m_load.awaitQuietly(m_api.getPaytableByGameAndHandicap(pair.first, pair.second));
    // A failed load leaves m_rules and m_loadedPair as they were, so the rules on screen still
    // match the pair they would be written to.
    if (!reply) {
        core::ErrorDisplayHelper::showError(this, reply.failure(), u"Failed to load paytable rules"_qs);
        co_return;
    }
    if (generation != m_loadGeneration)
        co_return;
    // A reply without a body counts as an empty table. The rules and their pair are set with no
    // wait between them, so a write cannot send these rules to the previous pair.
    m_rules = *reply ? (*reply)->paytables : QList<PaytableDTO>();
    m_loadedPair = pair;
    pageState().updatePagination(std::nullopt, std::nullopt, int(m_rules.size()));
    refreshView();
}

void TGPaytableManagementPage::editRule(const PaytableDTO &row)
{
    m_actions.launch(runEdit(row), u"TGPaytableManagementPage.edit"_qs);
}

void TGPaytableManagementPage::batchUpdate()
{
    m_actions.launch(runBatch(), u"TGPaytableManagementPage.batch"_qs);
}

// The dialog calls back to save while this coroutine waits for it to close. The save puts the
// edited rule into m_rules, because write() sends that list and takes no rule of its own. The row
// is a by-value parameter, so it stays valid through the waits.
QCoro::Task<> TGPaytableManagementPage::runEdit(PaytableDTO row)
{
    auto *dialog = new TGPaytableRuleDialog(row, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The table is sent while the dialog shows: a refusal keeps the typed values, and the table shows what was
    // saved before.
    dialog->setSave([this, row](PaytableDTO edited) -> QCoro::Task<> {
        // The row is found by equality with the values the dialog was opened with. After a refused
        // save the restored list holds that row again, so a second try from the same dialog finds
        // it.
        const qsizetype at = m_rules.indexOf(row);
        if (at < 0)
            co_return; // the rules were reloaded meanwhile
        // The copy shares its data with m_rules until the next line changes one element, which
        // detaches m_rules and leaves the old table intact here.
        const QList<PaytableDTO> before = m_rules;
        m_rules[at] = edited;
        refreshView();
        // A failure arrives as an Outcome instead of an exception, so the old table can be put
        // back first. It is then rethrown for the dialog's submitter.
        const core::Outcome<void> written = co_await m_actions.guard(core::attempt(write()));
        if (!written) {
            m_rules = before;
            refreshView();
            std::rethrow_exception(written.failure());
        }
    });
    core::Completer<bool> closed;
    connect(dialog, &QDialog::finished, dialog,
            [closed](int code) mutable { closed.complete(code == QDialog::Accepted); });
    // A dialog destroyed without finishing, for instance along with its parent, would otherwise
    // leave the wait below without an end. After a normal close both signals arrive, finished
    // first, as the dialog is deleted on close.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    const bool saved = co_await m_actions.guard(closed.value());
    if (saved)
        core::ErrorDisplayHelper::showSuccessMessage(this, l10n::catalogue().txt7c0d266486());
}

// Sends the rules again as they stand on screen, and only after the confirmation. With no loaded
// pair the message names no target, and write() then refuses.
QCoro::Task<> TGPaytableManagementPage::runBatch()
{
    const auto &l = l10n::catalogue();
    // The confirmation names the pair the rules on screen belong to, which is where they are written.
    QString target;
    // For the pair DICE and HIGH_ROLLER the message gains a blank line and then "點數 - High
    // roller".
    if (m_loadedPair)
        target =
            u"\n\n"_qs + tgFormatEnumLabel(m_loadedPair->first) + u" - "_qs + tgFormatEnumLabel(m_loadedPair->second);
    AdminConfirmSettings settings{.context = this,
                                  .title = l.txteddfe18f22(),
                                  .message = l.txt152f7ed637() + target,
                                  .confirmText = l.txt49453cc3cf(),
                                  .cancelText = u"取消"_qs};
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    // The result can be ignored here, as save() has already shown the success or the failure.
    co_await m_actions.guard(save(true));
}

// Runs write() and turns its outcome into a message on the page, returning whether the rules were
// written. runEdit() calls write() directly instead, since there the failure belongs in the
// dialog.
QCoro::Task<bool> TGPaytableManagementPage::save(bool announce)
{
    const core::Outcome<void> written = co_await m_actions.guard(core::attempt(write()));
    if (!written) {
        // A failure that yields no message of its own gets the default one.
        const std::optional<QString> message = refusalMessage(written.failure());
        core::ErrorDisplayHelper::showErrorMessage(this, message.value_or(core::ErrorDisplayHelper::defaultMessage()));
        co_return false;
    }
    if (announce)
        core::ErrorDisplayHelper::showSuccessMessage(this, l10n::catalogue().txt4cb2ad5e5f());
    co_return true;
}

// Builds the full request before sending, so one incomplete rule stops the whole table and nothing
// is written. A refusal leaves m_rules as it is; undoing an edit is the job of runEdit().
QCoro::Task<> TGPaytableManagementPage::write()
{
    // The rules are written to the pair they were loaded for, never to a selection changed since.
    if (!m_loadedPair)
        throw FormRefusal(nullptr, u"Select a game type and market first"_qs);
    const std::optional<api::BatchUpdatePaytableRequestGameTypeEnum> game =
        api::BatchUpdatePaytableRequestGameTypeEnum::fromWireText(m_loadedPair->first);
    const std::optional<api::BatchUpdatePaytableRequestHandicapTypeEnum> handicap =
        api::BatchUpdatePaytableRequestHandicapTypeEnum::fromWireText(m_loadedPair->second);
    // Either text may have no counterpart in the request's enums, and an empty optional must not
    // be dereferenced below.
    if (!game || !handicap)
        throw FormRefusal(nullptr, u"Select a game type and market first"_qs);
    api::BatchUpdatePaytableRequest request;
    request.gameType = *game;
    request.handicapType = *handicap;
    // as_const keeps the loop from detaching the shared list.
    for (const PaytableDTO &rule : std::as_const(m_rules)) {
        // Only a missing value is refused: a dice value or multiplier of 0 is present and passes.
        if (!rule.diceValue || !rule.multiplier)
            throw FormRefusal(nullptr, u"Paytable rule data is incomplete and cannot be updated"_qs);
        // Probability and RTP contribution are not part of an entry. After an edit the table shows
        // their earlier values until the reply replaces the rules.
        api::PaytableEntryRequest entry;
        entry.diceValue = *rule.diceValue;
        entry.multiplier = *rule.multiplier;
        entry.description = rule.description;
        // A rule without a status is sent as 1, the same default the rule dialog fills in.
        entry.status = rule.status.value_or(1);
        request.entries.append(entry);
    }
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.batchUpdatePaytable(std::move(request))));
    if (!outcome) {
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to batch update paytable rules"_qs));
    }
    // The returned rules replace the sent ones, and the count follows them as their number may
    // differ. Without a body the rules stay as they were sent.
    if (*outcome) {
        m_rules = (*outcome)->paytables;
        pageState().updatePagination(std::nullopt, std::nullopt, int(m_rules.size()));
        refreshView();
    }
}

} // namespace porlu::features::admin

#include "moc_tg_paytable_management_page.cpp"
