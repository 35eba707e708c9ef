/*
 * Shows the knowledge base and the users' questions as two tabs under a row of figures, and lets
 * an administrator add or delete entries and answer or ignore questions. Free functions turn one
 * record into table cells or a card; the page keeps the two lists and hands those builders to its
 * data views, redrawing when a list or a loading flag changes. Each list has its own load object
 * and state, while the counts and the administrator's changes run in separate scopes. A change
 * that went through reloads its list first and the counts after it.
 */
#include "features/admin/operations/knowledge_management_page.h"

#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/knowledge_badge_colours.h"
#include "features/admin/operations/knowledge_entry_dialog.h"
#include "features/admin/operations/operations_widgets.h"
#include "features/admin/operations/resolve_question_dialog.h"

#include "core/async/attempt.h"
#include "core/data/repositories/knowledge_repository.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr int kKnowledgeCardRatioTenths = 18; // the narrow grid's width to height, 1.8

// A change the server refused in its envelope is a failure with the envelope's message.
template<class Envelope>
std::optional<QString> knowledgeRefusal(const std::optional<Envelope> &envelope)
{
    // An absent envelope is not a refusal. The text falls back from the message to the code and
    // then to a fixed phrase, so a refusal with no message but a code shows the code.
    if (envelope && envelope->success == false)
        return envelope->message.value_or(envelope->code.value_or(u"操作失敗"_qs));
    return std::nullopt;
}

// Says how a sent change went: the failure toast with its prefix (a refused envelope counts as failed), or the
// success toast. True when it went through.
template<class Outcome>
bool reportKnowledgeChange(QWidget *page, const Outcome &outcome, const QString &failurePrefix, const QString &success)
{
    // Two kinds of failure meet here: a request that failed outright is described by the outcome,
    // while one that was answered is searched for a refusal inside its envelope. Callers use the
    // returned bool to decide whether to reload.
    std::optional<QString> failure =
        outcome ? knowledgeRefusal(*outcome)
                : std::optional<QString>(outcome.describe(l10n::catalogue().pleaseTryAgainLater()));
    if (failure) {
        AppToast::error(page, failurePrefix + *failure);
        return false;
    }
    AppToast::success(page, success);
    return true;
}

// The same for a change sent from its dialog: a failure keeps the dialog open with what was typed and says why
// there.
template<class Outcome>
void keepKnowledgeDialogOnRefusal(const Outcome &outcome, const QString &failurePrefix)
{
    std::optional<QString> failure =
        outcome ? knowledgeRefusal(*outcome)
                : std::optional<QString>(outcome.describe(l10n::catalogue().pleaseTryAgainLater()));
    // The throw also ends the calling coroutine, so its success toast and reload are skipped when
    // the change failed.
    if (failure)
        throw FormRefusal(outcome.failure(), failurePrefix + *failure);
}

// Gives the dialogs' apply lambdas a finished task to return when there is nothing to send. The
// lambdas can then stay plain functions, so no suspended coroutine refers back to their captures.
QCoro::Task<> knowledgeNothingSent()
{
    co_return;
}

// Takes over `texts` and `actions` by making them children of the new body. `actions` may be null,
// as it is for a closed question, and the card then has no button area. The texts get the stretch,
// so the icon and buttons keep their own widths.
QWidget *knowledgeCardBody(QWidget *parent, const QString &icon, QColor iconColour, QWidget *texts, QWidget *actions)
{
    auto *content = new QWidget(parent);
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new IconLabel(icon, 28, iconColour, content), 0, Qt::AlignTop);
    texts->setParent(content);
    line->addWidget(texts, 1);
    if (actions) {
        actions->setParent(content);
        line->addWidget(actions, 0, Qt::AlignVCenter);
    }
    return content;
}

// Installs the column on `texts`, which must not have a layout yet.
QVBoxLayout *knowledgeTextColumn(QWidget *texts)
{
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return column;
}

} // namespace

// Ink comes first and fill second; the constructor unpacks the pair in that order, and both are
// QColor, so a swap would compile unnoticed.
std::pair<QColor, QColor> knowledgePendingBadgeColours(const AppColorScheme &scheme)
{
    return {scheme.onError, scheme.error};
}

// ---- the question statuses ------------------------------------------------------------------------------

QuestionStatusLook questionStatusLook(const std::optional<QString> &status)
{
    // An unset status equals none of these literals, so it falls through to the last return.
    if (status == u"PENDING"_qs)
        return {u"待處理"_qs, QColor(kOperationsOrange)};
    if (status == u"RESOLVED"_qs)
        return {u"已回覆"_qs, QColor(kOperationsGreen)};
    if (status == u"IGNORED"_qs)
        return {u"已忽略"_qs, QColor(kOperationsGrey)};
    // An unknown status is shown under its own name in grey, and an unset one as "N/A", so a new
    // status still gets a readable chip.
    return {status.value_or(u"N/A"_qs), QColor(kOperationsGrey)};
}

// Defined by exclusion: an unset or unknown status counts as open and keeps its reply and ignore
// buttons. The pending figure in loadPending is stricter and counts PENDING alone.
bool isOpenQuestion(const std::optional<QString> &status)
{
    return status != u"RESOLVED"_qs && status != u"IGNORED"_qs;
}

// ---- rows and cards -------------------------------------------------------------------------------------

QWidget *buildKnowledgeActions(const api::KnowledgeResponse &entry, bool loading, KnowledgeRowAction onDelete,
                               QWidget *parent)
{
    QToolButton *remove = operationsIconButton(u"knowledgeDelete_"_qs + entry.id.value_or(QString()), u"delete"_qs,
                                               QColor(kOperationsRed), u"刪除"_qs, parent);
    remove->setEnabled(!loading);
    // The entry and the callback are copied into the lambda, so the button does not depend on the
    // list it was built from. With the button as context, the connection ends when the button is
    // destroyed. An empty callback makes a click do nothing.
    QObject::connect(remove, &QToolButton::clicked, remove, [entry, onDelete] {
        if (onDelete)
            onDelete(entry);
    });
    return remove;
}

// The six cells must stay in the order of the six columns set in buildKnowledgeTab. The last cell
// holds a factory instead of a widget, so it captures copies of what it needs and gets its parent
// when it is called.
QList<AdminCell> buildKnowledgeRowCells(const api::KnowledgeResponse &entry, bool loading, KnowledgeRowAction onDelete)
{
    return {AdminCell::plain(entry.id.value_or(u"N/A"_qs)),
            AdminCell::plain(entry.title.value_or(u"N/A"_qs)),
            AdminCell::plain(entry.content.value_or(u"N/A"_qs)),
            AdminCell::plain(entry.source_.value_or(u"-"_qs)),
            AdminCell::plain(entry.createdAt.value_or(u"-"_qs)),
            AdminCell::widget([entry, loading, onDelete](QWidget *parent) {
                return buildKnowledgeActions(entry, loading, onDelete, parent);
            })};
}

QWidget *buildKnowledgeCard(const api::KnowledgeResponse &entry, bool loading, KnowledgeRowAction onDelete,
                            QWidget *parent)
{
    auto *texts = new QWidget(parent);
    QVBoxLayout *column = knowledgeTextColumn(texts);
    column->addWidget(operationsText(entry.title.value_or(u"N/A"_qs), texts, true));
    column->addWidget(operationsLines(entry.content.value_or(u"N/A"_qs), 2, texts));
    // An unset or empty source leaves the line out of the card, whereas the table shows "-" for an
    // unset one to fill its column.
    if (entry.source_ && !entry.source_->isEmpty()) {
        QLabel *source = operationsText(u"來源: "_qs + *entry.source_, texts, false, true);
        source->setObjectName(u"knowledgeCardSource"_qs);
        column->addWidget(source);
    }
    QWidget *content = knowledgeCardBody(parent, u"article"_qs, QColor(kOperationsBlue), texts,
                                         buildKnowledgeActions(entry, loading, std::move(onDelete), parent));
    return operationsCard(u"knowledgeCard_"_qs + entry.id.value_or(QString()), content, parent);
}

// Returns null for a closed question. knowledgeCardBody accepts that, while buildPendingRowCells
// asks isOpenQuestion itself before it makes a widget cell, so its factory does not yield null for
// a closed question. Both paths must keep using the same test.
QWidget *buildPendingActions(const api::PendingQuestionResponse &question, bool loading, QuestionRowAction onIgnore,
                             QuestionRowAction onResolve, QWidget *parent)
{
    if (!isOpenQuestion(question.status))
        return nullptr;
    // The number is used to build object names; without an id the names end at the underscore.
    const QString key = question.id ? QString::number(*question.id) : QString();
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"pendingActions_"_qs + key);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QToolButton *reply =
        operationsIconButton(u"pendingResolve_"_qs + key, u"reply"_qs, QColor(kOperationsBlue), u"回覆"_qs, bar);
    QToolButton *ignore =
        operationsIconButton(u"pendingIgnore_"_qs + key, u"block"_qs, QColor(kOperationsOrange), u"忽略"_qs, bar);
    for (QToolButton *button : {reply, ignore}) {
        button->setEnabled(!loading);
        line->addWidget(button);
    }
    // The bar is the context of both connections, and each lambda owns a copy of the question, so
    // a click still has its record after the page has replaced its list.
    QObject::connect(reply, &QToolButton::clicked, bar, [question, onResolve] {
        if (onResolve)
            onResolve(question);
    });
    QObject::connect(ignore, &QToolButton::clicked, bar, [question, onIgnore] {
        if (onIgnore)
            onIgnore(question);
    });
    return bar;
}

// Yields seven cells in the order of the seven columns set in buildPendingTab. The day is the
// first ten characters of the ISO text: four for the year, two each for month and day, and two
// dashes.
QList<AdminCell> buildPendingRowCells(const api::PendingQuestionResponse &question, bool loading,
                                      QuestionRowAction onIgnore, QuestionRowAction onResolve)
{
    const QuestionStatusLook look = questionStatusLook(question.status);
    // The day as the record holds it, without turning it into local time.
    const QString day = question.createdAt ? question.createdAt->toIso8601String().left(10) : u"-"_qs;
    // A closed question gets an empty text cell instead of no cell, which keeps the row at seven.
    AdminCell actions = isOpenQuestion(question.status)
                            ? AdminCell::widget([question, loading, onIgnore, onResolve](QWidget *parent) {
                                  return buildPendingActions(question, loading, onIgnore, onResolve, parent);
                              })
                            : AdminCell::plain(QString());
    return {AdminCell::plain(question.id ? QString::number(*question.id) : u"N/A"_qs),
            AdminCell::plain(question.question.value_or(u"N/A"_qs)),
            AdminCell::plain(question.askedBy.value_or(u"N/A"_qs)),
            AdminCell::chip(look.label, look.colour),
            AdminCell::plain(question.adminAnswer.value_or(u"-"_qs)),
            AdminCell::plain(day),
            actions};
}

// The status colour is used twice, as the chip's fill and as the tint of the card's icon, so the
// two agree.
QWidget *buildPendingCard(const api::PendingQuestionResponse &question, bool loading, QuestionRowAction onIgnore,
                          QuestionRowAction onResolve, QWidget *parent)
{
    const QuestionStatusLook look = questionStatusLook(question.status);
    auto *texts = new QWidget(parent);
    QVBoxLayout *column = knowledgeTextColumn(texts);
    column->addWidget(operationsText(question.question.value_or(u"N/A"_qs), texts, true));
    auto *meta = new QHBoxLayout;
    meta->setSpacing(8);
    QLabel *chip = operationsChip(look.label, Qt::white, look.colour, 10, texts);
    chip->setObjectName(u"pendingCardStatus"_qs);
    meta->addWidget(chip);
    // Something has to take the rest of the line, the asker's name or a stretch; otherwise the
    // chip could be spread over the full width.
    if (question.askedBy)
        meta->addWidget(operationsText(u"提問者: "_qs + *question.askedBy, texts, false, true), 1);
    else
        meta->addStretch(1);
    column->addLayout(meta);
    if (question.adminAnswer && !question.adminAnswer->isEmpty())
        column->addWidget(operationsLines(u"回覆: "_qs + *question.adminAnswer, 2, texts));
    QWidget *content = knowledgeCardBody(parent, u"help"_qs, look.colour, texts,
                                         buildPendingActions(question, loading, onIgnore, onResolve, parent));
    const QString key = question.id ? QString::number(*question.id) : QString();
    return operationsCard(u"pendingCard_"_qs + key, content, parent);
}

// ---- the page -------------------------------------------------------------------------------------------

KnowledgeManagementPage::KnowledgeManagementPage(KnowledgeRepository &repository, QWidget *parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_logger(LoggerConfig::getLogger(u"KnowledgeManagementPage"_qs))
    , m_knowledgeState(std::make_shared<AdminPageState>())
    , m_pendingState(std::make_shared<AdminPageState>())
    , m_knowledgeLoad(this, m_knowledgeState, u"載入知識庫失敗: "_qs)
    , m_pendingLoad(this, m_pendingState, u"載入待回答問題失敗: "_qs)
{
    setObjectName(u"knowledgeManagementPage"_qs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(16);
    m_statistics = new QWidget(this);
    m_statistics->setObjectName(u"knowledgeStatistics"_qs);
    m_column->addWidget(m_statistics);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"knowledgeTabs"_qs);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(buildKnowledgeTab(), kitIcon(u"library_books"_qs, palette().color(QPalette::WindowText), 18),
                   u"知識庫"_qs);
    m_tabs->addTab(buildPendingTab(), kitIcon(u"help"_qs, palette().color(QPalette::WindowText), 18), u"待回答問題"_qs);
    styleKitTabBar(m_tabs->tabBar());
    auto *badge = core::makeTextLabel(m_tabs->tabBar());
    badge->setObjectName(u"pendingBadge"_qs);
    badge->setAlignment(Qt::AlignCenter);
    // The minimum width of 18 is twice the border radius of 9 below, so a single digit sits in a
    // rounded badge and longer numbers widen it.
    badge->setMinimumWidth(18);
    // The theme's own ink on its error colour: white on the dark theme's pale error did not read.
    const auto [badgeInk, badgeFill] = knowledgePendingBadgeColours(kitScheme(this));
    badge->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 9px; padding: 1px 5px;"
                         " font-size: 11px; font-weight: 600; }"_qs.arg(cssColor(badgeFill), cssColor(badgeInk)));
    // Index 1 is the pending tab because it was added second; putting another tab before it would
    // move the badge to the wrong one.
    m_tabs->tabBar()->setTabButton(1, QTabBar::RightSide, badge);
    // Must be set before followWidth below, because that leads to showStatistics, which writes the
    // badge's text.
    m_badge = badge;
    m_column->addWidget(m_tabs, 1);
    // Connected after both tabs are built, since followLoading redraws both views whichever flag
    // changed.
    connect(m_knowledgeState.get(), &AdminPageState::changed, this, &KnowledgeManagementPage::followLoading);
    connect(m_pendingState.get(), &AdminPageState::changed, this, &KnowledgeManagementPage::followLoading);
    followWidth();
    showStatistics();
    showKnowledge();
    showPending();

    // Started last, because a load can change its flag and redraw, and that needs the widgets
    // above. The three are launched separately, so a failed list does not hold back the other list
    // or the counts.
    m_knowledgeLoad.launch(loadKnowledge(), u"KnowledgeManagementPage.loadKnowledge"_qs);
    m_pendingLoad.launch(loadPending(), u"KnowledgeManagementPage.loadPending"_qs);
    m_countsScope.launch(loadCounts(), u"KnowledgeManagementPage.loadCounts"_qs);
}

// Both states are shared with their load objects, and members are destroyed after this body has
// run. Without the disconnects, a late change of a flag could call followLoading on a page that is
// already being taken apart.
KnowledgeManagementPage::~KnowledgeManagementPage()
{
    // A load ending with the page clears its flag; nothing of the page may follow that any more.
    m_knowledgeState->disconnect(this);
    m_pendingState->disconnect(this);
}

bool KnowledgeManagementPage::isKnowledgeLoading() const
{
    return m_knowledgeState->isLoading();
}

bool KnowledgeManagementPage::isPendingLoading() const
{
    return m_pendingState->isLoading();
}

// Holds the dialog set by runAdd or runResolve; the delete and ignore confirmations are not
// recorded here.
QDialog *KnowledgeManagementPage::openDialog() const
{
    return m_dialog;
}

// The search is recursive because the cards sit below a holder, and in the wide arrangement inside
// a scroll area as well. showStatistics deletes and recreates the cards, so the returned pointers
// should not be kept across a redraw.
QList<AdminStatCard *> KnowledgeManagementPage::statCards() const
{
    return m_statistics->findChildren<AdminStatCard *>(Qt::FindChildrenRecursively);
}

// Also fills the members that showKnowledge, followWidth and the search slots use, so it has to
// run before any of them.
QWidget *KnowledgeManagementPage::buildKnowledgeTab()
{
    const auto &l = l10n::catalogue();
    auto *tab = new QWidget(this);
    tab->setObjectName(u"knowledgeTab"_qs);
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);
    auto *toolbar = new QWidget(tab);
    auto *flow = new FlowLayout(toolbar, 12, 12, false);
    flow->setContentsMargins(0, 0, 0, 0);
    m_addButton =
        operationsToolbarButton(u"knowledgeAddButton"_qs, l.addEntry(), u"add"_qs, u"新增知識條目"_qs, true, toolbar);
    m_knowledgeRefresh = operationsToolbarButton(u"knowledgeRefreshButton"_qs, u"刷新"_qs, u"refresh"_qs,
                                                 u"刷新知識庫"_qs, false, toolbar);
    flow->addWidget(m_addButton);
    flow->addWidget(m_knowledgeRefresh);
    connect(m_addButton, &QPushButton::clicked, this, &KnowledgeManagementPage::addKnowledge);
    connect(m_knowledgeRefresh, &QPushButton::clicked, this,
            [this] { m_knowledgeLoad.launch(loadKnowledge(), u"KnowledgeManagementPage.refresh"_qs); });
    column->addWidget(toolbar);

    auto *search = new QWidget(tab);
    search->setObjectName(u"knowledgeSearchRow"_qs);
    auto *searchLine = new QHBoxLayout(search);
    searchLine->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(search);
    edit->setObjectName(u"knowledgeSearchField"_qs);
    edit->setPlaceholderText(l.searchKnowledgeBase());
    edit->addAction(kitIcon(u"search"_qs, kitScheme(this).onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    edit->setMinimumHeight(40);
    searchLine->addWidget(edit, 1);
    QToolButton *clear = operationsIconButton(u"knowledgeSearchClear"_qs, u"close"_qs, kitScheme(this).onSurfaceVariant,
                                              u"清除"_qs, search);
    clear->setAccessibleName(u"清除知識庫搜尋"_qs);
    clear->hide();
    searchLine->addWidget(clear);
    // textEdited reports the user's typing and not changes made by code, so clearSearch can empty
    // the field without starting a second search through searchFor.
    connect(edit, &QLineEdit::textEdited, this, &KnowledgeManagementPage::searchFor);
    connect(clear, &QToolButton::clicked, this, &KnowledgeManagementPage::clearSearch);
    column->addWidget(search);
    m_searchRow = search;
    m_searchEdit = edit;
    m_searchClear = clear;

    m_knowledgeView = new AdminDataView(tab);
    m_knowledgeView->setObjectName(u"knowledgeDataView"_qs);
    // The order here must match the cells from buildKnowledgeRowCells, which are placed by
    // position.
    m_knowledgeView->setColumns({
        AdminDataTableColumn{.label = u"ID"_qs, .width = 220, .fieldKey = u"id"_qs},
        AdminDataTableColumn{.label = u"標題"_qs, .width = 180, .fieldKey = u"title"_qs},
        AdminDataTableColumn{.label = u"內容"_qs, .width = 300, .fieldKey = u"content"_qs},
        AdminDataTableColumn{.label = l.source(), .width = 140, .fieldKey = u"source"_qs},
        AdminDataTableColumn{.label = l.createdAt2(), .width = 160, .fieldKey = u"createdAt"_qs},
        AdminDataTableColumn{.label = u"操作"_qs, .width = 80, .fieldKey = u"actions"_qs},
    });
    m_knowledgeView->setEmptyMessage(u"暫無知識庫條目"_qs);
    // Returns the load's task to the view instead of launching it as the refresh button does, so
    // the view can wait for its end.
    m_knowledgeView->setRefreshAction([this] { return loadKnowledge(); });
    column->addWidget(m_knowledgeView, 1);
    return tab;
}

QWidget *KnowledgeManagementPage::buildPendingTab()
{
    const auto &l = l10n::catalogue();
    auto *tab = new QWidget(this);
    tab->setObjectName(u"pendingTab"_qs);
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);
    auto *toolbar = new QWidget(tab);
    auto *flow = new FlowLayout(toolbar, 12, 12, false);
    flow->setContentsMargins(0, 0, 0, 0);
    m_pendingRefresh = operationsToolbarButton(u"pendingRefreshButton"_qs, u"刷新"_qs, u"refresh"_qs,
                                               u"刷新待回答問題"_qs, false, toolbar);
    connect(m_pendingRefresh, &QPushButton::clicked, this,
            [this] { m_pendingLoad.launch(loadPending(), u"KnowledgeManagementPage.refreshPending"_qs); });
    flow->addWidget(m_pendingRefresh);
    // The entry for "all" has an empty string as its value, since the dropdown works on plain
    // QString. onChanged turns it into nullopt, which is how m_statusFilter expresses no filter.
    m_status = QueryFieldBuilder::buildDropdownField(
        QueryDropdownSettings<QString>{.label = l.filterStatus(),
                                       .value = QString(),
                                       .items = {{QString(), u"全部"_qs},
                                                 {u"PENDING"_qs, u"待處理"_qs},
                                                 {u"RESOLVED"_qs, u"已回覆"_qs},
                                                 {u"IGNORED"_qs, u"已忽略"_qs}},
                                       .onChanged =
                                           [this](const QString &status) {
                                               chooseStatus(status.isEmpty() ? std::nullopt
                                                                             : std::optional<QString>(status));
                                           },
                                       .hintText = l.filterStatus()},
        toolbar);
    m_status->setObjectName(u"pendingStatusFilter"_qs);
    flow->addWidget(m_status);
    column->addWidget(toolbar);

    m_pendingView = new AdminDataView(tab);
    m_pendingView->setObjectName(u"pendingDataView"_qs);
    // Positions must match the cells from buildPendingRowCells, with the actions last.
    m_pendingView->setColumns({
        AdminDataTableColumn{.label = u"ID"_qs, .width = 70, .fieldKey = u"id"_qs},
        AdminDataTableColumn{.label = l.issue(), .width = 280, .cutsLongText = true, .fieldKey = u"question"_qs},
        AdminDataTableColumn{.label = l.asker(), .width = 130, .cutsLongText = true, .fieldKey = u"askedBy"_qs},
        AdminDataTableColumn{.label = u"狀態"_qs, .width = 90, .fieldKey = u"status"_qs},
        AdminDataTableColumn{
            .label = l.adminReply(), .width = 200, .cutsLongText = true, .fieldKey = u"adminAnswer"_qs},
        AdminDataTableColumn{.label = l.createdAt2(), .width = 140, .fieldKey = u"createdAt"_qs},
        AdminDataTableColumn{.label = u"操作"_qs, .width = 120, .fieldKey = u"actions"_qs},
    });
    m_pendingView->setEmptyMessage(u"暫無待回答問題"_qs);
    m_pendingView->setRefreshAction([this] { return loadPending(); });
    column->addWidget(m_pendingView, 1);
    return tab;
}

void KnowledgeManagementPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

void KnowledgeManagementPage::followWidth()
{
    const bool narrow = width() < kNarrowWidth;
    // m_arranged forces the first call through, whatever m_narrow starts as. After that, a resize
    // that stays on the same side of kNarrowWidth ends here and does not rebuild the cards.
    if (m_arranged && narrow == m_narrow)
        return;
    m_arranged = true;
    m_narrow = narrow;
    // The keyword stays in the page: a wider window hides the field, not the filter.
    m_searchRow->setVisible(narrow);
    showStatistics();
}

// Rebuilds the cards from scratch and updates the tab's badge. The resolved and ignored figures
// are counted from m_pending, so they cover the questions last loaded under the current filter;
// the other two come from m_knowledgeCount and m_pendingCount.
void KnowledgeManagementPage::showStatistics()
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(this);
    qint64 resolved = 0;
    qint64 ignored = 0;
    for (const api::PendingQuestionResponse &question : std::as_const(m_pending)) {
        resolved += question.status == u"RESOLVED"_qs ? 1 : 0;
        ignored += question.status == u"IGNORED"_qs ? 1 : 0;
    }
    // A widget takes a new layout only once the old one is gone, and deleting a layout leaves its
    // widgets alive, so both are removed. The search is limited to direct children because
    // deleting one also deletes its descendants; a recursive list would hold pointers to widgets
    // already destroyed.
    delete m_statistics->layout();
    for (QWidget *old : m_statistics->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    // In the wide arrangement the holder starts without a parent, and the scroll area takes
    // ownership of it in setWidget below.
    auto *holder = new QWidget(m_narrow ? m_statistics : nullptr);
    struct Figure {
        const char *name;
        QString icon;
        QString title;
        qint64 value;
        QRgb colour;
    };
    // The pending card is green at 0 and orange from 1 upwards.
    const QList<Figure> figures{
        {"knowledgeStatEntries", u"library_books"_qs, l.knowledgeItems(), m_knowledgeCount, kOperationsBlue},
        {"knowledgeStatPending", u"help"_qs, l.pendingQuestions(), m_pendingCount,
         m_pendingCount < 1 ? kOperationsGreen : kOperationsOrange},
        {"knowledgeStatResolved", u"check_circle"_qs, l.repliedIssues(), resolved, kOperationsGreen},
        {"knowledgeStatIgnored", u"block"_qs, l.ignoredIssues(), ignored, kOperationsGrey},
    };
    QList<AdminStatCard *> cards;
    for (const Figure &figure : figures) {
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, figure.icon, figure.title,
                                       QString::number(figure.value), QColor(figure.colour), dark, holder);
        card->setObjectName(QString::fromLatin1(figure.name));
        cards.append(card);
    }
    auto *outer = new QVBoxLayout(m_statistics);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_narrow) {
        auto *grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
        // Takes off the page's two side margins of 16 and the grid's gap of 6, then halves the
        // rest. A page 400 wide gives (400 - 32 - 6) / 2 = 181 per cell, and 181 * 10 / 18 = 100
        // as the height, unless the compact maximum is lower. qMax keeps a very small page from
        // giving a negative size.
        const int cellWidth = qMax(0, (width() - 32 - 6) / 2);
        for (int at = 0; at < cards.size(); ++at) {
            // Lifts the width limits of the card, so the grid's columns can shrink and grow with
            // the page.
            cards[at]->setMinimumWidth(0);
            cards[at]->setMaximumWidth(QWIDGETSIZE_MAX);
            cards[at]->setFixedHeight(
                qMin(AdminStatCard::kCompactMaxHeight, cellWidth * 10 / kKnowledgeCardRatioTenths));
            // Fills two columns row by row: card 3 goes to row 3 / 2 = 1, column 3 % 2 = 1.
            grid->addWidget(cards[at], at / 2, at % 2);
        }
        outer->addWidget(holder);
    } else {
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 4);
        row->setSpacing(16);
        for (AdminStatCard *card : std::as_const(cards))
            row->addWidget(card);
        row->addStretch(1);
        auto *strip = new QScrollArea(m_statistics);
        strip->setObjectName(u"knowledgeStatisticsStrip"_qs);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setWidgetResizable(true);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->setWidget(holder);
        // Measured after the cards are in the row, because the hint depends on them. The added 12
        // leaves space below the cards for the horizontal bar, which appears when they do not fit.
        strip->setFixedHeight(holder->sizeHint().height() + 12);
        outer->addWidget(strip);
    }
    // The cast relies on the constructor having stored a QLabel in m_badge. At a count of 0 the
    // badge is hidden instead of showing a zero.
    auto *badge = static_cast<QLabel *>(m_badge);
    badge->setText(QString::number(m_pendingCount));
    badge->setVisible(m_pendingCount > 0);
}

// Table rows are built at once from m_knowledge, while cards are built on request by row number.
// `loading` is a snapshot taken here, so the buttons follow a changed flag because followLoading
// calls this again.
void KnowledgeManagementPage::showKnowledge()
{
    const bool loading = isKnowledgeLoading();
    const KnowledgeRowAction remove = [this](const api::KnowledgeResponse &entry) { deleteKnowledge(entry); };
    std::vector<AdminTableRow> rows;
    rows.reserve(size_t(m_knowledge.size()));
    for (const api::KnowledgeResponse &entry : std::as_const(m_knowledge))
        rows.push_back(AdminTableRow{buildKnowledgeRowCells(entry, loading, remove)});
    // The card builder reads m_knowledge when it is called, not a copy made now. The list may have
    // become shorter by then, so a row outside it yields null.
    m_knowledgeView->setRows(std::move(rows), [this, loading, remove](int row, QWidget *parent) -> QWidget * {
        return row >= 0 && row < m_knowledge.size() ? buildKnowledgeCard(m_knowledge[row], loading, remove, parent)
                                                    : nullptr;
    });
    m_knowledgeView->setLoading(loading);
    m_addButton->setEnabled(!loading);
    m_knowledgeRefresh->setEnabled(!loading);
}

// Works as showKnowledge does, for the questions. The status filter is not disabled during a load,
// so another status can be chosen before the first answer arrives.
void KnowledgeManagementPage::showPending()
{
    const bool loading = isPendingLoading();
    const QuestionRowAction ignore = [this](const api::PendingQuestionResponse &question) { ignoreQuestion(question); };
    const QuestionRowAction resolve = [this](const api::PendingQuestionResponse &question) {
        resolveQuestion(question);
    };
    std::vector<AdminTableRow> rows;
    rows.reserve(size_t(m_pending.size()));
    for (const api::PendingQuestionResponse &question : std::as_const(m_pending))
        rows.push_back(AdminTableRow{buildPendingRowCells(question, loading, ignore, resolve)});
    // Looks the question up in m_pending at call time, hence the bounds check.
    m_pendingView->setRows(std::move(rows), [this, loading, ignore, resolve](int row, QWidget *parent) -> QWidget * {
        return row >= 0 && row < m_pending.size() ? buildPendingCard(m_pending[row], loading, ignore, resolve, parent)
                                                  : nullptr;
    });
    m_pendingView->setLoading(loading);
    m_pendingRefresh->setEnabled(!loading);
}

void KnowledgeManagementPage::followLoading()
{
    // The rows' buttons follow the flags too.
    showKnowledge();
    showPending();
}

QCoro::Task<> KnowledgeManagementPage::loadKnowledge(bool showLoading)
{
    // Nothing reads the ticket; it is held so that it lasts until the coroutine ends, whether by
    // the failure return or after the list is shown.
    const AdminListLoad::Ticket ticket = m_knowledgeLoad.begin(showLoading);
    // Copied because the request consumes its argument by move, while m_keyword has to survive for
    // the next refresh.
    std::optional<QString> keyword = m_keyword;
    auto reply = co_await m_knowledgeLoad.awaitQuietly(m_repository.listKnowledge(std::move(keyword)));
    // On failure m_knowledge is left alone, so the entries loaded before remain available next to
    // the error.
    if (!reply) {
        m_logger.severe(u"Failed to load knowledge: "_qs + reply.describeForLog());
        m_knowledgeLoad.showFailure(reply.failure());
        co_return;
    }
    m_knowledge = *reply;
    showKnowledge();
}

// Besides the list, a successful load sets m_pendingCount from the rows it received. loadCounts
// writes the same member from the repository's count, so whichever finishes last decides the
// figure and the badge.
QCoro::Task<> KnowledgeManagementPage::loadPending(bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_pendingLoad.begin(showLoading);
    std::optional<QString> status = m_statusFilter;
    auto reply = co_await m_pendingLoad.awaitQuietly(m_repository.listPending(std::move(status)));
    if (!reply) {
        m_logger.severe(u"Failed to load pending questions: "_qs + reply.describeForLog());
        m_pendingLoad.showFailure(reply.failure());
        co_return;
    }
    m_pending = *reply;
    qint64 open = 0;
    // An unset or unknown status is not counted, although isOpenQuestion treats it as open.
    for (const api::PendingQuestionResponse &question : std::as_const(m_pending))
        open += question.status == u"PENDING"_qs ? 1 : 0;
    m_pendingCount = open;
    showPending();
    showStatistics();
}

// The two counts are asked for one after the other, and the second is not requested if the first
// fails. A failure is logged without telling the user, and the previous figures stay.
QCoro::Task<> KnowledgeManagementPage::loadCounts()
{
    m_countsScope.restart();
    auto entries = co_await m_countsScope.guard(attempt(m_repository.countKnowledge()));
    if (!entries) {
        m_logger.warning(u"Failed to load counts: "_qs + entries.describeForLog());
        co_return;
    }
    auto questions = co_await m_countsScope.guard(attempt(m_repository.countPending()));
    if (!questions) {
        m_logger.warning(u"Failed to load counts: "_qs + questions.describeForLog());
        co_return;
    }
    // Both or neither: a half-answered pair would show figures of two different moments.
    m_knowledgeCount = *entries;
    m_pendingCount = *questions;
    showStatistics();
}

// Runs on each edit of the field. An empty text becomes nullopt, meaning no keyword, while blanks
// are searched as typed. Passing false as showLoading asks for a load that does not announce
// itself while the user is typing.
void KnowledgeManagementPage::searchFor(const QString &text)
{
    m_keyword = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    m_searchClear->setVisible(m_keyword.has_value());
    m_knowledgeLoad.launch(loadKnowledge(false), u"KnowledgeManagementPage.search"_qs);
}

// Resets the keyword and hides the button by hand, since emptying the field does not reach
// searchFor. The keyword must be gone before the launch, because loadKnowledge copies it when it
// starts.
void KnowledgeManagementPage::clearSearch()
{
    m_searchEdit->clear();
    m_keyword.reset();
    m_searchClear->hide();
    m_knowledgeLoad.launch(loadKnowledge(), u"KnowledgeManagementPage.clearSearch"_qs);
}

// The filter is stored before the launch because loadPending reads it from the member. It stays
// set for later refreshes and for the reload after a reply or an ignore.
void KnowledgeManagementPage::chooseStatus(const std::optional<QString> &status)
{
    m_statusFilter = status;
    m_pendingLoad.launch(loadPending(), u"KnowledgeManagementPage.filter"_qs);
}

QCoro::Task<> KnowledgeManagementPage::reloadKnowledgeAndCounts()
{
    co_await m_actions.guard(settleQuietly(loadKnowledge()));
    co_await m_actions.guard(settleQuietly(loadCounts()));
}

// The counts come second on purpose: loadPending has just set m_pendingCount from the filtered
// rows, and loadCounts then replaces it with the repository's count.
QCoro::Task<> KnowledgeManagementPage::reloadPendingAndCounts()
{
    co_await m_actions.guard(settleQuietly(loadPending()));
    co_await m_actions.guard(settleQuietly(loadCounts()));
}

void KnowledgeManagementPage::addKnowledge()
{
    m_actions.launch(runAdd(), u"KnowledgeManagementPage.add"_qs);
}

QCoro::Task<> KnowledgeManagementPage::runAdd()
{
    // The dialog is a child of the page and may be destroyed while this coroutine waits, so it is
    // watched through a QPointer and tested before deleteLater.
    QPointer<KnowledgeEntryDialog> dialog = new KnowledgeEntryDialog(this);
    m_dialog = dialog.data();
    // Sent while the dialog shows: a refusal keeps it open with what was typed.
    QPointer<KnowledgeManagementPage> self(this);
    KnowledgeEntryDialog *shown = dialog.data();
    // `self` is tested because the page may be gone when the dialog applies. An unset entry means
    // that no valid input was stored, and the lambda then returns a task that does nothing.
    // Otherwise sendEntry takes its own copy of the entry, so the request does not depend on the
    // dialog's member.
    dialog->setApply([self, shown]() -> QCoro::Task<> {
        if (!self || !shown->entry())
            return knowledgeNothingSent();
        return self->sendEntry(*shown->entry());
    });
    co_await m_actions.guard(runOperationsDialog(dialog));
    if (dialog)
        dialog->deleteLater();
}

// Runs as the dialog's apply task. A failure leaves by exception at the second step; on success
// the task finishes after the list and the counts have been reloaded.
QCoro::Task<> KnowledgeManagementPage::sendEntry(api::KnowledgeEntry entry)
{
    auto outcome = co_await m_actions.guard(attempt(m_repository.addKnowledge(std::move(entry))));
    keepKnowledgeDialogOnRefusal(outcome, u"新增失敗: "_qs);
    AppToast::success(this, u"知識條目新增成功"_qs);
    co_await reloadKnowledgeAndCounts();
}

void KnowledgeManagementPage::deleteKnowledge(const api::KnowledgeResponse &entry)
{
    m_actions.launch(runDelete(entry), u"KnowledgeManagementPage.delete"_qs);
}

// Takes the entry by value so that the coroutine owns it. The reference given to deleteKnowledge
// comes from a row button's lambda, and a redraw during the confirmation can destroy that button.
QCoro::Task<> KnowledgeManagementPage::runDelete(api::KnowledgeResponse entry)
{
    OperationsConfirm question{.context = this,
                               .title = u"確認刪除"_qs,
                               .message = u"確定要刪除知識條目 \""_qs + entry.title.value_or(QString()) + u"\" 嗎？"_qs,
                               .confirmText = u"確認刪除"_qs,
                               .confirmColour = QColor(kOperationsRed),
                               .confirmAccessibleName = u"確認刪除知識條目"_qs,
                               .cancelAccessibleName = u"取消刪除知識條目"_qs};
    const bool agreed = co_await m_actions.guard(confirmOperation(std::move(question)));
    // An entry without an id can be confirmed, but nothing is sent and no toast appears.
    if (!agreed || !entry.id)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_repository.deleteKnowledge(*entry.id)));
    // Reloads when the deletion went through; after a failure the list stays as it is and the
    // toast gives the reason.
    if (reportKnowledgeChange(this, outcome, u"刪除失敗: "_qs, u"刪除成功"_qs))
        co_await reloadKnowledgeAndCounts();
}

void KnowledgeManagementPage::ignoreQuestion(const api::PendingQuestionResponse &question)
{
    m_actions.launch(runIgnore(question), u"KnowledgeManagementPage.ignore"_qs);
}

// Follows the same path as runDelete: an owned copy, a confirmation, the request, then a reload of
// the questions and counts. The question's text is quoted in the prompt, with empty quotes if it
// has none.
QCoro::Task<> KnowledgeManagementPage::runIgnore(api::PendingQuestionResponse question)
{
    const auto &l = l10n::catalogue();
    OperationsConfirm ask{.context = this,
                          .title = l.confirmIgnore(),
                          .message = u"確定要忽略此問題嗎？\n\""_qs + question.question.value_or(QString()) + u"\""_qs,
                          .confirmText = l.confirmIgnore(),
                          .confirmColour = QColor(kOperationsOrange),
                          .confirmAccessibleName = u"確認忽略問題"_qs,
                          .cancelAccessibleName = u"取消忽略問題"_qs};
    const bool agreed = co_await m_actions.guard(confirmOperation(std::move(ask)));
    if (!agreed || !question.id)
        co_return;
    auto outcome = co_await m_actions.guard(attempt(m_repository.ignoreQuestion(*question.id)));
    if (reportKnowledgeChange(this, outcome, u"操作失敗: "_qs, u"問題已忽略"_qs))
        co_await reloadPendingAndCounts();
}

void KnowledgeManagementPage::resolveQuestion(const api::PendingQuestionResponse &question)
{
    m_actions.launch(runResolve(question), u"KnowledgeManagementPage.resolve"_qs);
}

QCoro::Task<> KnowledgeManagementPage::runResolve(api::PendingQuestionResponse question)
{
    QPointer<ResolveQuestionDialog> dialog = new ResolveQuestionDialog(this, question.question);
    m_dialog = dialog.data();
    // Sent while the dialog shows: a refusal keeps it open with the answer typed. A question without an id
    // sends nothing.
    QPointer<KnowledgeManagementPage> self(this);
    ResolveQuestionDialog *shown = dialog.data();
    // The id is copied out so that the lambda does not refer to `question`, which lives in this
    // coroutine.
    const std::optional<qint64> id = question.id;
    // Does nothing if the page is gone, the question has no id or no valid answer was stored. The
    // id and the request are passed by value, so sendResolution does not reach back into the
    // dialog.
    dialog->setApply([self, shown, id]() -> QCoro::Task<> {
        if (!self || !id || !shown->request())
            return knowledgeNothingSent();
        return self->sendResolution(*id, *shown->request());
    });
    co_await m_actions.guard(runOperationsDialog(dialog));
    if (dialog)
        dialog->deleteLater();
}

QCoro::Task<> KnowledgeManagementPage::sendResolution(qint64 id, api::ResolveRequest request)
{
    // Read before the request is moved into the repository call, because its contents cannot be
    // relied on afterwards. It selects the toast that also mentions the knowledge base.
    const bool kept = request.addToKnowledge.value_or(false);
    auto outcome = co_await m_actions.guard(attempt(m_repository.resolveQuestion(id, std::move(request))));
    keepKnowledgeDialogOnRefusal(outcome, u"回覆失敗: "_qs);
    AppToast::success(this, kept ? u"問題已回覆，並已加入知識庫"_qs : u"問題已回覆"_qs);
    // The counts are part of this reload because a reply can change both the number of pending
    // questions and, with the box ticked, the number of knowledge entries.
    co_await reloadPendingAndCounts();
}

} // namespace porlu::features::admin

#include "moc_knowledge_management_page.cpp"
