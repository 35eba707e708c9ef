/*
 * Shows one activity at a time, with its statistics, and lets an administrator create, edit or end
 * it. loadData asks for a single search result, optionally for one group, and keeps it in
 * m_activity and m_statistics, from which the row, the card and the statistic cards are built. A
 * button click launches a run coroutine through m_actions. Creating and editing send their request
 * from inside the open form, while ending asks for confirmation first. After a successful change
 * loadData is launched again, so the page shows what the server holds rather than what was typed.
 */
#include "features/admin/games/tg_activity_management_page.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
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
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/games/activity_status_chip.h"

#include "porlu/api/api/tg_api.h"
#include "porlu/api/model/activity_search_param.h"
#include "porlu/api/model/create_activity_request.h"
#include "porlu/api/model/page_activity_dto.h"
#include "porlu/api/model/update_activity_request.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::admin {

using api::ActivityDTO;

namespace {

// Gives the save lambdas a task to return when there is nothing to send. They are plain functions
// and not coroutines, so they cannot simply co_return.
QCoro::Task<> tgNothingSent()
{
    co_return;
}

const QColor kTgOrange(0xff9800);
const QColor kTgGreen(0x4caf50);
const QColor kTgBlue(0x2196f3);
const QColor kTgPurple(0x9c27b0);
const QString kTgDateFormat = u"yyyy-MM-dd HH:mm:ss"_qs;

// A missing amount reads as 0, unlike a missing name, ID or date, which the page shows as a dash.
QString tgNumberText(const std::optional<api::Number> &value)
{
    return value ? core::DecimalAmount::from(*value).toString() : u"0"_qs;
}

// Used for the accessible names of the buttons, where a dash would say little: a row without a
// name gives "Edit activity".
QString tgActivityName(const ActivityDTO &row)
{
    return row.name.value_or(u"activity"_qs);
}

QString tgIdText(const ActivityDTO &row)
{
    return row.id ? QString::number(*row.id) : u"-"_qs;
}

// An absent text stays absent and does not reach fromWireText, so a field left open in the form is
// left open in the request too.
template<class Enum>
std::optional<Enum> tgVocabulary(const std::optional<QString> &wire)
{
    return wire ? Enum::fromWireText(*wire) : std::nullopt;
}

// The create and update requests share these field names but not a type, hence the template. Name
// and the enum fields are left to the callers, since each request has enums of its own. Times
// leave in UTC: 20:00 picked at UTC+8 is sent as 12:00. formatDate goes the other way.
template<class Request>
void tgFillRequest(Request &request, const TGActivityFormResult &result)
{
    request.groupId = result.groupId;
    request.startTime = api::WireDateTime::fromQDateTime(result.startTime.toUTC());
    request.endTime = api::WireDateTime::fromQDateTime(result.endTime.toUTC());
    request.betAmount = result.betAmount;
}

} // namespace

// The base class is built before the members, so sharedPageState() can already be asked for the
// state when m_load is made.
TGActivityManagementPage::TGActivityManagementPage(const api::TGApi &api, QWidget *parent,
                                                   std::shared_ptr<AdminPageState> state,
                                                   std::function<QDateTime()> now)
    : BaseManagementPage<ActivityDTO>(parent, std::move(state))
    , m_api(api)
    , m_now(std::move(now))
    , m_load(this, sharedPageState(), QString())
{
    setObjectName(u"tgActivityManagementPage"_qs);
}

TGActivityManagementPage::~TGActivityManagementPage() = default;

// m_now may be empty. openForm passes it on as it is, and the dialog then falls back to the same
// system clock.
QDateTime TGActivityManagementPage::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QString TGActivityManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageTgActivity();
}

QStringList TGActivityManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), u"In progress"_qs, u"Ended"_qs};
}

// Three outcomes: no value gives a dash, a readable time is shown in local time, and a value that
// does not convert to a valid time is shown as its own text, so the administrator still sees what
// was received.
QString TGActivityManagementPage::formatDate(const std::optional<api::WireDateTime> &value) const
{
    if (!value)
        return u"-"_qs;
    const QDateTime time = value->toQDateTime();
    return time.isValid() ? time.toLocalTime().toString(kTgDateFormat) : value->toString();
}

// Gives no cards until a load has brought statistics, which needs an activity with an ID. Within
// loaded statistics a missing figure shows as 0.
QList<QWidget *> TGActivityManagementPage::statisticsCards(QWidget *parent)
{
    if (!m_statistics)
        return {};
    const auto &l = l10n::catalogue();
    const bool dark = core::kitIsDark(parent);
    const struct {
        QString icon, title, value, key;
        QColor colour;
    } specs[] = {
        {u"people"_qs, l.txt64ab0d225f(), QString::number(m_statistics->totalPlayers.value_or(0)), u"players"_qs,
         kTgBlue},
        {u"attach_money"_qs, l.txt2a06c834d0(), tgNumberText(m_statistics->totalBet), u"bet"_qs, kTgOrange},
        {u"payments"_qs, l.txtc2c7033041(), tgNumberText(m_statistics->totalWin), u"win"_qs, kTgGreen},
        {u"trending_up"_qs, u"利潤"_qs, tgNumberText(m_statistics->profit), u"profit"_qs, kTgPurple},
    };
    QList<QWidget *> cards;
    for (const auto &spec : specs) {
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title, spec.value, spec.colour,
                                       dark, parent);
        // The key, not the translated title, makes the object name, for example
        // tgActivityStat_bet, so the name does not change with the language.
        card->setObjectName(u"tgActivityStat_"_qs + spec.key);
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> TGActivityManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *add = core::makeFilledButton(l.txt1e8a9ce654(), parent, u"add"_qs);
    add->setObjectName(u"tgActivityAdd"_qs);
    add->setAccessibleName(l.txt1e8a9ce654());
    connect(add, &QPushButton::clicked, this, [this] { createActivity(); });
    return {add};
}

QList<QWidget *> TGActivityManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    // Kept in a member so that the clear action can empty the editor later. Typing just updates
    // m_groupId; nothing is searched until the search action launches loadData, which also does
    // the parsing.
    m_groupField =
        QueryFieldBuilder::buildTextField({.label = l.txtd3e2f1640a(),
                                           .value = m_groupId,
                                           .onChanged = [this](const QString &text) { m_groupId = text.trimmed(); },
                                           .hint = l.txt37316b6d52(),
                                           .keyboardType = core::KeyboardType::number},
                                          parent);
    m_groupField->setObjectName(u"tgActivityQueryGroupId"_qs);
    auto *bar = new QueryFormBar(
        {m_groupField}, [this] { m_load.launch(loadData(), u"TGActivityManagementPage.search"_qs); },
        [this] {
            // Emptying the editor can run onChanged, which would leave an empty text in m_groupId.
            // The second reset brings it back to unset, and it has to come before loadData reads
            // the filter.
            m_groupId.reset();
            if (m_groupField)
                m_groupField->lineEdit()->clear();
            m_groupId.reset();
            m_load.launch(loadData(), u"TGActivityManagementPage.clear"_qs);
        },
        {}, false, parent);
    bar->setObjectName(u"tgActivityQueryBar"_qs);
    return {bar};
}

// The order must match buildDataRowCells, which gives one cell for each of these seven columns.
QList<AdminDataTableColumn> TGActivityManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // Short of room (a 1000 wide window) the name and the times give way, cut with their whole text in a
    // tooltip, rather than the row's buttons at its end going out of view; the actions column is as wide as its
    // buttons side by side.
    return {AdminDataTableColumn{.label = l.txt6dc802280b()},
            AdminDataTableColumn{.label = l.txt8f917b047b(), .width = 200, .cutsLongText = true},
            AdminDataTableColumn{.label = u"開始時間"_qs, .width = 150, .cutsLongText = true},
            AdminDataTableColumn{.label = u"End time"_qs, .width = 150, .cutsLongText = true},
            AdminDataTableColumn{.label = u"狀態"_qs},
            AdminDataTableColumn{.label = l.txt76b8597532()},
            AdminDataTableColumn{.label = u"操作"_qs}};
}

// At most one row, since loadData keeps a single activity; without one the list is empty.
QList<ActivityDTO> TGActivityManagementPage::dataList() const
{
    return m_activity ? QList<ActivityDTO>{*m_activity} : QList<ActivityDTO>();
}

// The action cell is a function that the table calls with a parent of its choosing, so it holds
// its own copy of the row instead of a reference that might have ended by then.
QList<AdminCell> TGActivityManagementPage::buildDataRowCells(const ActivityDTO &row)
{
    return {AdminCell::plain(tgIdText(row)),
            AdminCell::plain(row.name.value_or(u"-"_qs)),
            AdminCell::plain(formatDate(row.startTime)),
            AdminCell::plain(formatDate(row.endTime)),
            AdminCell::chip(ActivityStatusChip::textFor(row.status), ActivityStatusChip::colourFor(row.status)),
            AdminCell::plain(tgNumberText(row.betAmount)),
            AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); })};
}

QWidget *TGActivityManagementPage::buildCard(const ActivityDTO &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tgActivityCard"_qs);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    auto *name = core::makeTextLabel(row.name.value_or(u"-"_qs), card);
    // Names are free text. As plain text a name such as <b>A</b> appears with its tags rather than
    // in bold.
    name->setTextFormat(Qt::PlainText);
    core::setFontLook(name, 16, 700);
    top->addWidget(name, 1);
    top->addWidget(new ActivityStatusChip(row.status, card));
    column->addLayout(top);
    const QList<std::pair<QString, QString>> lines = {{u"Activity ID"_qs, tgIdText(row)},
                                                      {u"開始時間"_qs, formatDate(row.startTime)},
                                                      {u"End time"_qs, formatDate(row.endTime)},
                                                      {u"投注額"_qs, tgNumberText(row.betAmount)}};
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

// Shared by the table row and the card, so both offer the same actions. Each click handler copies
// the row, because the buttons outlive this call and the reference passed to it.
QWidget *TGActivityManagementPage::buildActionButtons(const ActivityDTO &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    box->setObjectName(u"tgActivityActions"_qs);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QPushButton *stats = core::makeFilledButton(l.txtf5e7df9eb5(), box, u"bar_chart"_qs);
    stats->setObjectName(u"tgActivityViewStats"_qs);
    stats->setAccessibleName(u"View "_qs + tgActivityName(row) + u" statistics"_qs);
    connect(stats, &QPushButton::clicked, this, [this, row] { viewStatistics(row); });
    line->addWidget(stats);
    QPushButton *edit = core::makeOutlinedButton(u"Edit"_qs, box, u"edit"_qs);
    edit->setObjectName(u"tgActivityEdit"_qs);
    edit->setAccessibleName(u"Edit "_qs + tgActivityName(row));
    connect(edit, &QPushButton::clicked, this, [this, row] { editActivity(row); });
    line->addWidget(edit);
    QPushButton *end = core::makeTextButton(l.txtee1f5ad7d7(), box, u"flag"_qs);
    end->setObjectName(u"tgActivityEnd"_qs);
    end->setAccessibleName(u"End "_qs + tgActivityName(row));
    // An activity that is already finished cannot be ended again from here; its statistics and its
    // form stay available.
    end->setEnabled(!tgIsFinishedStatus(row.status));
    connect(end, &QPushButton::clicked, this, [this, row] { finishActivity(row); });
    line->addWidget(end);
    return box;
}

// The count stays 0 until loadData succeeds and sets it to 1 or 0. A load that fails does not
// touch it.
void TGActivityManagementPage::firstLoad()
{
    // The shared pager shows this tab's own count, never the page another tab left.
    pageState().updatePagination(std::nullopt, std::nullopt, 0);
    m_load.launch(loadData(), u"TGActivityManagementPage.load"_qs);
}

QCoro::Task<> TGActivityManagementPage::onRefresh()
{
    return loadData();
}

// Collects the activity and its statistics in local variables and stores them after both requests
// have succeeded. A bad group ID or a failure on either request returns early, so what was shown
// before stays, and the row never appears beside statistics from another load.
QCoro::Task<> TGActivityManagementPage::loadData()
{
    // Not used by name again, but it has to be a named variable: it then lasts until the coroutine
    // ends, across the awaits, whereas a temporary would be gone at the end of this line.
    const AdminListLoad::Ticket ticket = m_load.begin();
    std::optional<qint64> groupId;
    // An unset or empty filter searches without a group. Text that is no integer, such as "abc",
    // stops here with a message, so it is not mistaken for a search over all groups.
    if (m_groupId && !m_groupId->isEmpty()) {
        groupId = readAdminInteger(*m_groupId);
        if (!groupId) {
            core::ErrorDisplayHelper::showErrorMessage(this, u"Enter a valid group ID"_qs);
            co_return;
        }
    }
    api::ActivitySearchParam param;
    // Page 1 with size 1 asks for just the first match, which is all this page shows.
    param.page = 1;
    param.size = 1;
    param.groupId = groupId;
    auto found = co_await m_load.awaitQuietly(m_api.searchActivities(std::move(param)));
    if (!found) {
        core::ErrorDisplayHelper::showError(this, found.failure(), u"Failed to load TG activity data"_qs);
        co_return;
    }
    std::optional<ActivityDTO> activity;
    // A reply without a body and a page without content both mean that nothing was found. That is
    // no failure: the page is then emptied below.
    if (*found && !(*found)->content.isEmpty())
        activity = (*found)->content.first();
    std::optional<api::ActivityStatDTO> statistics;
    // Statistics are requested by ID, so an activity without one is shown with no statistic cards.
    if (activity && activity->id) {
        auto stat = co_await m_load.awaitQuietly(m_api.getActivityStatistics(*activity->id));
        if (!stat) {
            core::ErrorDisplayHelper::showError(this, stat.failure(), u"Failed to load TG activity data"_qs);
            co_return;
        }
        statistics = *stat;
    }
    // The members come first because the sections and the table are built from them; rebuilding
    // earlier would show the previous activity. The pager gets the number of rows shown, 1 or 0,
    // not a total from the server.
    m_activity = activity;
    m_statistics = statistics;
    pageState().updatePagination(std::nullopt, std::nullopt, m_activity ? 1 : 0);
    rebuildSections();
    refreshView();
}

// Opens the form without blocking and waits in the coroutine until it closes. The task gives the
// form's result when it was accepted and nothing when it was cancelled or destroyed.
QCoro::Task<std::optional<TGActivityFormResult>> TGActivityManagementPage::openForm(std::optional<ActivityDTO> activity,
                                                                                    TGActivityFormDialog::Save save)
{
    auto *dialog = new TGActivityFormDialog(std::move(activity), m_now, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Must come before open: without a save action the form would close on valid input and nothing
    // would be sent.
    dialog->setSave(std::move(save));
    core::Completer<std::optional<TGActivityFormResult>> closed;
    // result() is the form's own method, which hides the int one of QDialog. It is copied here
    // because WA_DeleteOnClose removes the dialog after it closes. The handlers work on copies of
    // closed, so the copies have to share one state with the one awaited below.
    connect(dialog, &QDialog::finished, dialog, [closed, dialog](int code) mutable {
        std::optional<TGActivityFormResult> result;
        if (code == QDialog::Accepted)
            result = dialog->result();
        closed.complete(std::move(result));
    });
    // Covers a dialog deleted without having finished, for instance together with this page as its
    // parent; the await below would otherwise have no end. After a normal close this comes second,
    // when the result has already been given.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

void TGActivityManagementPage::createActivity()
{
    m_actions.launch(runCreate(), u"TGActivityManagementPage.create"_qs);
}

// runEdit takes the row by value, so the coroutine owns a copy. The reference comes from the
// clicked button's handler, which can be gone by the time the form is closed. Ending and viewing
// statistics work the same way.
void TGActivityManagementPage::editActivity(const ActivityDTO &row)
{
    m_actions.launch(runEdit(row), u"TGActivityManagementPage.edit"_qs);
}

void TGActivityManagementPage::finishActivity(const ActivityDTO &row)
{
    m_actions.launch(runFinish(row), u"TGActivityManagementPage.finish"_qs);
}

void TGActivityManagementPage::viewStatistics(const ActivityDTO &row)
{
    m_actions.launch(runStatistics(row), u"TGActivityManagementPage.statistics"_qs);
}

// Lasts as long as the form is open. The form's result is ignored here, because sendCreate has
// already sent it from within the save action.
QCoro::Task<> TGActivityManagementPage::runCreate()
{
    // Sent while the form shows: a refusal keeps it open with what was typed.
    QPointer<TGActivityManagementPage> self(this);
    // The pointer becomes null if the page is deleted while the form still holds this action. The
    // lambda is no coroutine itself: it reads its captures at once and returns the task of
    // sendCreate, which takes the result by value, so nothing refers back to the lambda after a
    // suspension.
    TGActivityFormDialog::Save save = [self](TGActivityFormResult result) -> QCoro::Task<> {
        if (!self)
            return tgNothingSent();
        return self->sendCreate(std::move(result));
    };
    co_await m_actions.guard(openForm(std::nullopt, std::move(save)));
}

// Runs inside the form's save action, so how it ends decides what the form does: returning lets it
// close, and throwing FormRefusal keeps it open with the text to show.
QCoro::Task<> TGActivityManagementPage::sendCreate(TGActivityFormResult result)
{
    api::CreateActivityRequest request;
    request.name = result.name;
    tgFillRequest(request, result);
    // The create form leaves status and handicap empty, so these stay unset in the request; the
    // game type is set.
    request.status = tgVocabulary<api::CreateActivityRequestStatusEnum>(result.status);
    request.gameType = tgVocabulary<api::CreateActivityRequestGameTypeEnum>(result.gameType);
    request.handicapType = tgVocabulary<api::CreateActivityRequestHandicapTypeEnum>(result.handicapType);
    const AdminListLoad::Ticket ticket = m_load.begin();
    // attempt turns a failed request into a value, so the failure can be reported here before it
    // is passed on in another form.
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.createActivity(std::move(request))));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to create activity"_qs);
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to create activity"_qs));
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l10n::catalogue().txt1ac2cc72be());
    // Launched and not awaited, so this task ends, and the form can close, without waiting for the
    // new search.
    m_load.launch(loadData(), u"TGActivityManagementPage.reload"_qs);
}

QCoro::Task<> TGActivityManagementPage::runEdit(ActivityDTO row)
{
    // An activity without an id saves nothing.
    const std::optional<qint64> id = row.id;
    QPointer<TGActivityManagementPage> self(this);
    // Captures the ID alone. The edited values arrive in result, and nothing else of the original
    // row is needed for the request.
    TGActivityFormDialog::Save save = [self, id](TGActivityFormResult result) -> QCoro::Task<> {
        if (!self || !id)
            return tgNothingSent();
        return self->sendEdit(*id, std::move(result));
    };
    co_await m_actions.guard(openForm(row, std::move(save)));
}

// The counterpart of sendCreate for an existing activity, with the same contract towards the form.
// Status, game type and handicap go through the update request's own enums. A game type or
// handicap nobody picked in the form stays unset here.
QCoro::Task<> TGActivityManagementPage::sendEdit(qint64 id, TGActivityFormResult result)
{
    api::UpdateActivityRequest request;
    request.name = result.name;
    tgFillRequest(request, result);
    request.status = tgVocabulary<api::UpdateActivityRequestStatusEnum>(result.status);
    request.gameType = tgVocabulary<api::UpdateActivityRequestGameTypeEnum>(result.gameType);
    request.handicapType = tgVocabulary<api::UpdateActivityRequestHandicapTypeEnum>(result.handicapType);
    const AdminListLoad::Ticket ticket = m_load.begin();
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.updateActivity(id, std::move(request))));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to update activity"_qs);
        throw FormRefusal(outcome.failure(), core::ErrorDisplayHelper::getErrorMessage(
                                                 outcome.failure(), u"Failed to update activity"_qs));
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l10n::catalogue().txt609c7408cd());
    m_load.launch(loadData(), u"TGActivityManagementPage.reload"_qs);
}

QCoro::Task<> TGActivityManagementPage::runFinish(ActivityDTO row)
{
    // Ending needs an ID, so without one the question is not even asked.
    if (!row.id)
        co_return;
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{.context = this,
                                  .title = l.txt3153872010(),
                                  .message = u"End activity \"%1\"?"_qs.arg(row.name.value_or(u"-"_qs)),
                                  .confirmText = u"確認"_qs,
                                  .cancelText = u"取消"_qs,
                                  .destructive = true};
    const bool confirmed = co_await m_actions.guard(showAdminConfirmDialog(std::move(settings)));
    if (!confirmed)
        co_return;
    // Taken after the confirmation, so it covers the request and not the time the question stands
    // open.
    const AdminListLoad::Ticket ticket = m_load.begin();
    const qint64 id = *row.id;
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.finishActivity(id)));
    // No form is waiting here, so the failure is just shown and nothing is thrown. The list is
    // left as it is, and the administrator can press the button again.
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to end activity"_qs);
        co_return;
    }
    core::ErrorDisplayHelper::showSuccessMessage(this, l.txtd98b71b42b());
    m_load.launch(loadData(), u"TGActivityManagementPage.reload"_qs);
}

// Asks for fresh figures for the clicked row and shows them in a dialog of their own. m_statistics
// and the cards on the page are not changed by it.
QCoro::Task<> TGActivityManagementPage::runStatistics(ActivityDTO row)
{
    if (!row.id)
        co_return;
    const qint64 id = *row.id;
    const auto outcome = co_await m_actions.guard(core::attempt(m_api.getActivityStatistics(id)));
    if (!outcome) {
        core::ErrorDisplayHelper::showError(this, outcome.failure(), u"Failed to load activity statistics"_qs);
        co_return;
    }
    // A successful reply may still carry no statistics. The dialog then opens with an empty set,
    // and figures that are absent read as 0.
    const api::ActivityStatDTO stat = (*outcome).value_or(api::ActivityStatDTO());
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"tgActivityStatsDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l10n::catalogue().txta03454f88c());
    dialog->setMinimumWidth(360);
    auto *column = new QVBoxLayout(dialog);
    // Uses the same width limit as the activity form: a window under 650 wide gets margins of 16,
    // a wider one 40.
    const int inset = window()->width() < 650 ? 16 : 40;
    column->setContentsMargins(inset, 20, inset, 16);
    auto *title = core::makeTextLabel(dialog->windowTitle(), dialog);
    core::setFontLook(title, 18, 700);
    column->addWidget(title);
    // Puts the caption on the left and the value on the right. The object name goes on the value,
    // so a figure can be found without relying on its translated caption.
    const auto addRow = [dialog, column](const QString &label, const QString &value, const QString &name) {
        auto *line = new QHBoxLayout;
        auto *caption = core::makeTextLabel(label, dialog);
        core::setFontLook(caption, 0, 700);
        line->addWidget(caption);
        line->addStretch(1);
        auto *text = core::makeTextLabel(value, dialog);
        text->setObjectName(name);
        text->setTextFormat(Qt::PlainText);
        line->addWidget(text);
        column->addLayout(line);
    };
    // The name and ID come from the clicked row; just the four figures below the divider come from
    // the reply.
    addRow(u"Activity name"_qs, row.name.value_or(u"-"_qs), u"tgActivityStatsName"_qs);
    addRow(u"Activity ID"_qs, QString::number(id), u"tgActivityStatsId"_qs);
    auto *divider = new QFrame(dialog);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    addRow(u"總參與人數"_qs, QString::number(stat.totalPlayers.value_or(0)), u"tgActivityStatsPlayers"_qs);
    addRow(u"總投注額"_qs, tgNumberText(stat.totalBet), u"tgActivityStatsBet"_qs);
    addRow(u"總派彩額"_qs, tgNumberText(stat.totalWin), u"tgActivityStatsWin"_qs);
    addRow(u"利潤"_qs, tgNumberText(stat.profit), u"tgActivityStatsProfit"_qs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = core::makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"tgActivityStatsClose"_qs);
    close->setAccessibleName(u"Close activity statistics"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // Returns at once, so this coroutine ends while the dialog is still showing. The dialog uses
    // copies of the texts and deletes itself when closed.
    dialog->open();
}

} // namespace porlu::features::admin

#include "moc_tg_activity_management_page.cpp"
