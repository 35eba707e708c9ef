/*
 * Shows administrators the product reports, split into four tabs by status beneath a strip of
 * statistics, and lets pending and reviewing ones be resolved or dismissed. Two reload paths feed
 * the view: one fetches the statistics and rebuilds the strip, the other fetches a tab's reports
 * and rebuilds its list; both draw a spinner first, then the outcome. A tab is fetched when it is
 * selected, the first one at construction. Resolving or dismissing opens a dialog that sends the
 * request itself, and once it is accepted the selected tab and then the statistics are fetched
 * again. The tab index ties everything together: status text, tab label, stacked list, stored
 * reports and load generation share it.
 */
#include "features/admin/commerce/admin_reports_page.h"

#include "features/admin/framework/admin_form_refusal.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/admin_reports_repository.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/default_api.h"

#include "localizations_scope.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::ProductReport;

namespace {

const core::Logger &reportsLog()
{
    return core::LoggerConfig::getLogger(u"AdminReports"_qs);
}

QWidget *reportsSpinner(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"adminReportsSpinner"_qs);
    auto *row = new QHBoxLayout(box);
    auto *bar = new QProgressBar(box);
    // An equal minimum and maximum of 0 puts QProgressBar in its busy state, moving without a
    // percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    row->addWidget(bar, 0, Qt::AlignCenter);
    return box;
}

// Turns a dialog into an awaitable result without a nested event loop. The dialog deletes itself
// on closing, so a caller must not touch it or its child widgets after the co_await.
QCoro::Task<int> awaitReportDialog(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    core::Completer<int> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int result) mutable { closed.complete(result); });
    // Covers a dialog destroyed without finishing, for instance along with its parent page:
    // QDialog emits no finished signal then, and the waiter would get no result. Counting it as
    // Rejected makes callers treat it as a cancel.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(QDialog::Rejected); });
    // open() returns at once and makes the dialog window-modal, whatever modality the caller set
    // before; the coroutine waits on the completer instead.
    dialog->open();
    co_return co_await closed.value();
}

// Builds a note field two to four text lines high, with 16 px added for the frame and margins.
// With a line spacing of 16 px it may range from 48 to 80 px. The placeholder vanishes once text
// is typed, so the label is also set as the accessible name.
QPlainTextEdit *reportNoteEditor(QWidget *parent, const QString &objectName, const QString &label)
{
    auto *editor = new core::PlainTextEditor(parent);
    editor->setObjectName(objectName);
    editor->setPlaceholderText(label);
    editor->setAccessibleName(label);
    const int line = editor->fontMetrics().lineSpacing();
    editor->setMinimumHeight(line * 2 + 16);
    editor->setMaximumHeight(line * 4 + 16);
    return editor;
}

} // namespace

// The position in this list is the tab index, and the text is what the repository is asked for.
// The order must match the addTab calls in the constructor, and showTab relies on the first two
// being the statuses that can still be acted on.
const QStringList &AdminReportsPage::tabStatuses()
{
    static const QStringList statuses{u"PENDING"_qs, u"REVIEWING"_qs, u"RESOLVED"_qs, u"DISMISSED"_qs};
    return statuses;
}

// Builds the fixed frame, fills it with what is known so far, then starts the two first loads. The
// app bar is left to showEvent.
AdminReportsPage::AdminReportsPage(core::AdminReportsRepository &repository, core::AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_router(router)
{
    setObjectName(u"adminReportsPage"_qs);
    const auto &l = l10n::catalogue();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_statsArea = new QWidget(this);
    m_statsArea->setObjectName(u"adminReportsStatsArea"_qs);
    new QVBoxLayout(m_statsArea);
    m_statsArea->layout()->setContentsMargins(16, 8, 16, 0);
    m_column->addWidget(m_statsArea);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"adminReportsTabs"_qs);
    m_tabs->setExpanding(true);
    m_tabs->addTab(l.depositStatusPending());
    m_tabs->addTab(l.reportStatusReviewing());
    m_tabs->addTab(l.reportStatusResolved());
    m_tabs->addTab(l.reportStatusDismissed());
    m_column->addWidget(m_tabs);
    m_lists = new QStackedWidget(this);
    // One scroll area per status, added in tabStatuses() order, so that the stack index equals the
    // tab index.
    for (int at = 0; at < tabStatuses().size(); ++at) {
        auto *scroller = new QScrollArea(m_lists);
        scroller->setObjectName(u"adminReportsList_"_qs + tabStatuses()[at]);
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        m_lists->addWidget(scroller);
    }
    m_column->addWidget(m_lists, 1);
    // Connected only after the tabs are added: QTabBar emits currentChanged when its first tab
    // arrives, and m_lists did not exist at that point. This is also why the load of tab 0 is
    // launched by hand below. Each later change of tab fetches the tab anew, even if it already
    // holds reports.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_lists->setCurrentIndex(index);
        m_loads.launch(loadReportsForTab(index), u"AdminReportsPage.loadTab"_qs);
    });
    showStats();
    // Gives every scroll area some content now; the tabs after the first are not fetched until
    // they are selected.
    for (int at = 0; at < tabStatuses().size(); ++at)
        showTab(at);
    m_loads.launch(loadStats(), u"AdminReportsPage.loadStats"_qs);
    m_loads.launch(loadReportsForTab(0), u"AdminReportsPage.loadTab"_qs);
}

AdminReportsPage::~AdminReportsPage() = default;

// Adds the app bar on the first show; later shows, such as after hiding, find m_bar set and leave
// the layout alone.
void AdminReportsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_bar)
        return;
    QPointer<core::AppRouter> routerRef(&m_router);
    core::AppBarOptions bar;
    bar.titles = l10n::catalogue().adminReportsTitle();
    // Read once, when the bar is built. The back handler asks the router again at the press, since
    // the navigation stack may have changed by then, and holds it through a QPointer in case it is
    // gone.
    bar.canPop = m_router.canPop();
    bar.onBack = [routerRef] {
        if (routerRef && routerRef->canPop())
            routerRef->pop();
    };
    m_bar = core::AppBarBase::build(this, std::move(bar));
    // Index 0 puts the bar above the statistics, which the constructor had placed first.
    m_column->insertWidget(0, m_bar);
}

int AdminReportsPage::currentTab() const
{
    return m_tabs->currentIndex();
}

// Works through the tab bar's signal, so choosing another tab also loads it. Passing the index
// already selected emits nothing and therefore reloads nothing.
void AdminReportsPage::selectTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

// Returns a reference, to the shared empty list when the tab has no stored reports. constFind
// keeps the lookup from inserting an entry. The reference must not be kept across a change to
// m_reports, such as a load finishing.
const QList<ProductReport> &AdminReportsPage::reportsOfTab(int index) const
{
    static const QList<ProductReport> none;
    const auto found = m_reports.constFind(index);
    return found == m_reports.constEnd() ? none : *found;
}

void AdminReportsPage::reloadStats()
{
    m_loads.launch(loadStats(), u"AdminReportsPage.loadStats"_qs);
}

// Fetches the statistics and redraws the strip before and after. A QCoro task runs at once up to
// its first suspension, so the spinner is in place before the call to this method returns.
QCoro::Task<> AdminReportsPage::loadStats()
{
    m_statsLoading = true;
    showStats();
    api::DefaultApi &api = m_repository.defaultApi();
    auto reply = co_await m_loads.guard(core::attempt(api.getStats(kPeriodDays, kSlaThresholdHours)));
    m_statsLoading = false;
    // m_stats is left untouched on failure: figures from an earlier load come back in place of the
    // spinner, and the failure line appears only when there have never been any.
    if (!reply) {
        reportsLog().severe(u"載入檢舉統計失敗"_qs, reply.describeForLog());
        showStats();
        co_return;
    }
    m_stats = *reply;
    showStats();
}

// Rebuilds the strip from m_statsLoading and m_stats, in that order of precedence: spinner while
// loading, a failure line with a retry button when there are no figures, otherwise the cards.
void AdminReportsPage::showStats()
{
    QLayout *area = m_statsArea->layout();
    // Taking an item out of the layout frees neither the item nor its widget, so both are disposed
    // of here. The widget needs deleteLater because the retry button's own click leads here
    // through reloadStats, and deleting it directly would destroy the sender during its signal.
    while (QLayoutItem *item = area->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const auto &l = l10n::catalogue();
    if (m_statsLoading) {
        area->addWidget(reportsSpinner(m_statsArea));
        return;
    }
    if (!m_stats) {
        auto *line = new QWidget(m_statsArea);
        line->setObjectName(u"adminReportsStatsFailure"_qs);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(core::makePlainLabel(l.adminReportsStatsLoadFailed(), core::UIText::bodyMedium(line), line), 1);
        QPushButton *retry = core::makeTextButton(l.walletRetry(), line);
        retry->setObjectName(u"adminReportsStatsRetryButton"_qs);
        retry->setAccessibleName(l.walletRetry());
        connect(retry, &QPushButton::clicked, this, &AdminReportsPage::reloadStats);
        row->addWidget(retry);
        area->addWidget(line);
        return;
    }
    const api::ProductReportStatsDto &s = *m_stats;
    // Lightness runs from 0 to 255, so the halfway point separates the themes: a window colour of
    // #303030 has lightness 48 and counts as dark.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    struct Figure {
        QString key;
        QString icon;
        QString title;
        qint64 value;
        QColor colour;
    };
    // The reply's fields are optional: a missing count shows as 0, and a missing period or
    // threshold puts 30 days or 48 hours in the title. The key only forms the card's object name.
    const QList<Figure> figures{
        {u"new"_qs, u"inbox"_qs, l.adminReportsNewReportsInDays(s.periodDays.value_or(30)),
         s.newReportsInPeriod.value_or(0), QColor(0x2196F3)},
        {u"pending"_qs, u"pending"_qs, l.depositStatusPending(), s.pendingCount.value_or(0), QColor(0xFF9800)},
        {u"reviewing"_qs, u"autorenew"_qs, l.reportStatusReviewing(), s.reviewingCount.value_or(0), QColor(0xFFC107)},
        {u"resolved"_qs, u"check_circle"_qs, l.reportStatusResolved(), s.resolvedCount.value_or(0), QColor(0x4CAF50)},
        {u"dismissed"_qs, u"cancel"_qs, l.reportStatusDismissed(), s.dismissedCount.value_or(0), QColor(0x9E9E9E)},
        {u"sla"_qs, u"warning"_qs, l.adminReportsSlaBreachedHours(s.slaThresholdHours.value_or(48)),
         s.slaBreachCount.value_or(0), QColor(0xF44336)},
    };
    // Six cards of 160 px with five gaps of 8 px need 1000 px, so on a narrower page the strip
    // scrolls sideways instead of squeezing the cards.
    auto *scroller = new QScrollArea(m_statsArea);
    scroller->setObjectName(u"adminReportsStatsRow"_qs);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    auto *strip = new QWidget(scroller);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Figure &figure : figures) {
        auto *card = new AdminStatCard(AdminStatCard::Style::compact, figure.icon, figure.title,
                                       QString::number(figure.value), figure.colour, dark, strip);
        card->setObjectName(u"adminReportsStat_"_qs + figure.key);
        card->setFixedWidth(160);
        card->setToolTip(core::plainToolTip(figure.title)); // a long title is cut on the card
        row->addWidget(card);
    }
    row->addStretch(1);
    scroller->setWidget(strip);
    // The area is fixed to the height of the cards, with 16 px more to leave room for the
    // horizontal scroll bar; the vertical one is switched off.
    scroller->setFixedHeight(strip->sizeHint().height() + 16);
    area->addWidget(scroller);
}

// Fetches one tab's reports and redraws that tab, even if another has been selected meanwhile. An
// index outside the list is ignored, which includes the -1 QTabBar uses for no current tab.
QCoro::Task<> AdminReportsPage::loadReportsForTab(int index)
{
    if (index < 0 || index >= tabStatuses().size())
        co_return;
    // Numbers the loads of each tab separately. If a tab is loaded twice in quick succession, the
    // loads get 1 and 2; when reply 1 arrives it finds 2 stored and stops, leaving the loading
    // flag and the list to load 2, whichever reply comes first.
    const quint64 generation = ++m_tabGeneration[index];
    m_tabLoading[index] = true;
    showTab(index);
    const QString status = tabStatuses()[index];
    auto reply = co_await m_loads.guard(core::attempt(m_repository.listByStatus(0, kPageSize, status)));
    // A newer load of this tab decides what it shows.
    if (m_tabGeneration.value(index) != generation)
        co_return;
    m_tabLoading[index] = false;
    // A failed load is logged and leaves the reports of the last successful one in m_reports, so
    // they are shown again.
    if (!reply)
        reportsLog().severe(u"載入檢舉列表失敗"_qs, reply.describeForLog());
    else
        m_reports[index] = *reply;
    showTab(index);
}

// Replaces the whole content of one tab from m_tabLoading and m_reports. Loading takes precedence,
// so a reload hides the old cards behind the spinner.
void AdminReportsPage::showTab(int index)
{
    auto *scroller = qobject_cast<QScrollArea *>(m_lists->widget(index));
    if (!scroller)
        return;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    const QList<ProductReport> &reports = reportsOfTab(index);
    if (m_tabLoading.value(index)) {
        column->addWidget(reportsSpinner(content));
        column->addStretch(1);
    } else if (reports.isEmpty()) {
        QLabel *empty = core::makePlainLabel(l10n::catalogue().adminReportsEmptyCategory(),
                                             core::UIText::bodyMedium(content), content);
        empty->setObjectName(u"adminReportsEmpty"_qs);
        empty->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(empty);
        column->addStretch(1);
    } else {
        // Tabs 0 and 1 are PENDING and REVIEWING; cards under RESOLVED and DISMISSED get no
        // buttons.
        const bool actionable = index <= 1;
        for (const ProductReport &report : reports)
            column->addWidget(buildReportCard(report, actionable, content));
        column->addStretch(1);
    }
    // The scroll area takes ownership of the content and deletes the previous one at once, cards
    // and buttons included, so no pointer to a card may outlive this call.
    scroller->setWidget(content);
}

QWidget *AdminReportsPage::buildReportCard(const ProductReport &report, bool actionable, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *card = new QFrame(parent);
    card->setObjectName(u"adminReportCard_%1"_qs.arg(report.id));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    core::TextStyleSpec bold = core::UIText::bodyMedium(card);
    bold.weight = 700;
    top->addWidget(core::makePlainLabel(u"#"_qs + QString::number(report.id), bold, card));
    QLabel *reason = core::makePlainLabel(report.reasonCategory.wireText(), core::UIText::bodySmall(card), card);
    reason->setObjectName(u"adminReportReason"_qs);
    reason->setContentsMargins(8, 2, 8, 2);
    reason->setAutoFillBackground(true);
    reason->setBackgroundRole(QPalette::AlternateBase);
    top->addWidget(reason);
    top->addStretch(1);
    QPushButton *product =
        core::makeTextButton(u"Product "_qs + QString::number(report.productId), card, u"open_in_new"_qs);
    product->setObjectName(u"adminReportProductLink_%1"_qs.arg(report.id));
    product->setAccessibleName(u"Open product detail"_qs);
    QFont linkFont = product->font();
    linkFont.setUnderline(true);
    linkFont.setPixelSize(12);
    product->setFont(linkFont);
    // Only the id is captured, since the report reference points into a list that the next load
    // replaces.
    const qint64 productId = report.productId;
    connect(product, &QPushButton::clicked, this, [this, productId] {
        core::openRoute(m_router, core::UserProductDetailRoute(productId), u"AdminReportsPage.openProduct"_qs);
    });
    top->addWidget(product);
    column->addLayout(top);
    if (report.description && !report.description->isEmpty()) {
        QLabel *text = core::makePlainLabel(*report.description, core::UIText::bodyMedium(card), card);
        text->setObjectName(u"adminReportDescription"_qs);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    if (report.adminNote && !report.adminNote->isEmpty()) {
        core::TextStyleSpec noteStyle = core::UIText::bodySmall(card);
        noteStyle.size = 12;
        noteStyle.colour = QColor(0x616161);
        QLabel *note = core::makePlainLabel(l.adminReportsAdminNotePrefix(*report.adminNote), noteStyle, card);
        note->setObjectName(u"adminReportNote"_qs);
        QFont italic = note->font();
        italic.setItalic(true);
        note->setFont(italic);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    auto *bottom = new QHBoxLayout;
    core::TextStyleSpec muted = core::UIText::bodySmall(card);
    muted.size = 12;
    muted.colour = QColor(0x757575);
    bottom->addWidget(core::makePlainLabel(u"Reporter "_qs + QString::number(report.reporterId), muted, card));
    bottom->addStretch(1);
    if (actionable) {
        QPushButton *dismiss = core::makeTextButton(l.adminReportsDismiss(), card);
        dismiss->setObjectName(u"adminReportDismissButton_%1"_qs.arg(report.id));
        dismiss->setAccessibleName(l.adminReportsDismiss());
        QPushButton *process = core::makeFilledButton(l.adminReportsProcess(), card);
        process->setObjectName(u"adminReportProcessButton_%1"_qs.arg(report.id));
        process->setAccessibleName(l.adminReportsProcess());
        // Both handlers hold their own copy of the report, because the entry in m_reports may be
        // replaced while the card is still on screen.
        connect(dismiss, &QPushButton::clicked, this, [this, report] { dismissReport(report); });
        connect(process, &QPushButton::clicked, this, [this, report] { resolveReport(report); });
        bottom->addWidget(dismiss);
        bottom->addWidget(process);
    }
    column->addLayout(bottom);
    return card;
}

void AdminReportsPage::resolveReport(const ProductReport &report)
{
    m_actions.launch(runResolve(report), u"AdminReportsPage.resolve"_qs);
}

void AdminReportsPage::dismissReport(const ProductReport &report)
{
    m_actions.launch(runDismiss(report), u"AdminReportsPage.dismiss"_qs);
}

// Asks for the action taken and a note, sends them from inside the dialog, and reloads after
// success. The report is taken by value, so the coroutine frame keeps it even if a reload deletes
// the card that was clicked.
QCoro::Task<> AdminReportsPage::runResolve(ProductReport report)
{
    using ResolveAction = api::ProductReportResolveParamActionTakenEnum;
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"adminReportResolveDialog"_qs);
    dialog->setWindowTitle(l.adminReportsResolveTitle());
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(core::makePlainLabel(l.adminReportsResolveTitle(), core::UIText::headingSmall(dialog), dialog));
    auto *content = new QWidget(dialog);
    content->setFixedWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(core::makePlainLabel(l.adminReportsActionTaken(), core::UIText::bodySmall(content), content));
    auto *action = new QComboBox(content);
    action->setObjectName(u"adminReportActionBox"_qs);
    const QList<std::pair<ResolveAction, QString>> actions{
        {ResolveAction::NONE, l.adminReportsActionNone()},
        {ResolveAction::WARNED_SELLER, l.adminReportsActionWarnedSeller()},
        {ResolveAction::PRODUCT_HIDDEN, l.adminReportsActionProductHidden()},
        {ResolveAction::PRODUCT_REMOVED, l.adminReportsActionProductRemoved()},
        {ResolveAction::SELLER_SUSPENDED, l.adminReportsActionSellerSuspended()},
    };
    // The visible label is translated, so the wire text travels as item data and identifies the
    // choice when it is sent.
    for (const auto &[value, label] : actions)
        action->addItem(label, value.wireText());
    // Index 3 is PRODUCT_REMOVED in the list above; inserting or reordering entries changes which
    // action is preselected.
    action->setCurrentIndex(3);
    fields->addWidget(action);
    fields->addSpacing(12);
    fields->addWidget(core::makePlainLabel(l.adminReportsAdminNote(), core::UIText::bodySmall(content), content));
    QPlainTextEdit *note = reportNoteEditor(content, u"adminReportNoteEdit"_qs, l.adminReportsAdminNote());
    fields->addWidget(note);
    QLabel *refusal = makeFormErrorLine(content, u"adminReportResolveRefusal"_qs);
    fields->addWidget(refusal);
    column->addWidget(content);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"adminReportResolveCancelButton"_qs);
    cancel->setAccessibleName(l.cancel());
    QPushButton *confirm = core::makeFilledButton(l.adminReportsConfirmResolve(), dialog);
    confirm->setObjectName(u"adminReportResolveConfirmButton"_qs);
    confirm->setAccessibleName(l.adminReportsConfirmResolve());
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Sent while the dialog shows: a refusal keeps the chosen action and the note, with the reason under them.
    const auto id = report.id;
    // The combo box and editor are read before the first co_await, so what is sent is what stood
    // in the dialog at confirmation. After the wait only the page's members and the outcome are
    // used.
    auto *submitter = new AdminFormSubmitter(dialog, confirm, {cancel}, [this, id, action, note]() -> QCoro::Task<> {
        api::ProductReportResolveParam chosen;
        chosen.actionTaken = ResolveAction::fromWireText(action->currentData().toString()).value_or(ResolveAction::PRODUCT_REMOVED);
        const QString text = note->toPlainText().trimmed();
        // A note of nothing but spaces trims to empty and is left unset rather than sent as an
        // empty string.
        if (!text.isEmpty())
            chosen.adminNote = text;
        auto outcome = co_await m_actions.guard(core::attempt(m_repository.resolveReport(id, std::move(chosen))));
        // The log gets the technical description, while the administrator sees a translated
        // sentence that falls back to a general request to try again later.
        if (!outcome) {
            reportsLog().severe(u"處理檢舉失敗"_qs, outcome.describeForLog());
            throw FormRefusal(outcome.failure(), l10n::catalogue().adminReportsResolveFailed(
                                                     outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
        }
    });
    submitter->setErrorLine(refusal);
    const int result = co_await m_actions.guard(awaitReportDialog(dialog));
    // Cancel, Escape and destruction of the dialog all end here, with no message and no reload.
    if (result != QDialog::Accepted)
        co_return;
    core::AppToast::success(this, l.adminReportsResolveSuccess());
    co_await m_actions.guard(reloadAfterAction());
}

// Follows the same course as runResolve, but there is no action to choose: the only input is a
// reason, and it may be left empty.
QCoro::Task<> AdminReportsPage::runDismiss(ProductReport report)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"adminReportDismissDialog"_qs);
    dialog->setWindowTitle(l.adminReportsDismissTitle());
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(core::makePlainLabel(l.adminReportsDismissTitle(), core::UIText::headingSmall(dialog), dialog));
    column->addWidget(core::makePlainLabel(l.adminReportsDismissReason(), core::UIText::bodySmall(dialog), dialog));
    QPlainTextEdit *reason =
        reportNoteEditor(dialog, u"adminReportDismissReasonEdit"_qs, l.adminReportsDismissReason());
    reason->setMinimumWidth(360);
    column->addWidget(reason);
    QLabel *refusal = makeFormErrorLine(dialog, u"adminReportDismissRefusal"_qs);
    column->addWidget(refusal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"adminReportDismissCancelButton"_qs);
    cancel->setAccessibleName(l.cancel());
    QPushButton *confirm = core::makeFilledButton(l.adminReportsDismiss(), dialog);
    confirm->setObjectName(u"adminReportDismissConfirmButton"_qs);
    confirm->setAccessibleName(l.adminReportsDismiss());
    core::setButtonTone(confirm, QColor(0xFF757575));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Sent while the dialog shows: a refusal keeps the reason typed, with the server's under it.
    const auto id = report.id;
    auto *submitter = new AdminFormSubmitter(dialog, confirm, {cancel}, [this, id, reason]() -> QCoro::Task<> {
        const QString text = reason->toPlainText().trimmed();
        // Stays without a value when the trimmed text is empty, so the repository can tell no
        // reason from a typed one.
        std::optional<QString> adminNote;
        if (!text.isEmpty())
            adminNote = text;
        auto outcome = co_await m_actions.guard(core::attempt(m_repository.dismissReport(id, std::move(adminNote))));
        if (!outcome) {
            reportsLog().severe(u"駁回檢舉失敗"_qs, outcome.describeForLog());
            throw FormRefusal(outcome.failure(), l10n::catalogue().adminReportsDismissFailed(
                                                     outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
        }
    });
    submitter->setErrorLine(refusal);
    const int result = co_await m_actions.guard(awaitReportDialog(dialog));
    if (result != QDialog::Accepted)
        co_return;
    core::AppToast::success(this, l.adminReportsDismissSuccess());
    co_await m_actions.guard(reloadAfterAction());
}

// Runs after a report was resolved or dismissed. The tab is read now, not when the dialog opened,
// and the statistics are requested once its load has ended; a failed list request is handled
// inside that load and does not hold them back. The other tabs keep their old cards until
// selected, when they are fetched anyway.
QCoro::Task<> AdminReportsPage::reloadAfterAction()
{
    co_await m_loads.guard(loadReportsForTab(currentTab()));
    co_await m_loads.guard(loadStats());
}

} // namespace porlu::features::admin

#include "moc_admin_reports_page.cpp"
