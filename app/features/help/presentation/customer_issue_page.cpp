/*
 * Shows a user's support issues by status tab and lets them send in a new one. A load fills
 * m_issues, filterIssues copies the issues of the selected tab into m_filtered, and render
 * rebuilds the list from m_loading and m_filtered, so a change to either is visible only after the
 * next render. The create button opens a dialog whose end resumes a waiting coroutine; a submitted
 * draft goes to the repository, and success starts a new load. Loads run under m_load, the dialog
 * and the sending under m_actions. Wire texts such as PENDING serve as keys throughout, while
 * localised texts are for display only.
 */
#include "features/help/presentation/customer_issue_page.h"

#include "features/help/presentation/help_views.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/data/repositories/customer_issue_repository.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_tab_bar.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace porlu::features::help {

using namespace core;

namespace {

// Picks a lighter shade for dark mode. Only PENDING and REPLIED have a hue of their own; CLOSED,
// an absent status and an unfamiliar one share the grey at the end.
QColor issueStatusColour(const QString &status, bool dark)
{
    if (status == u"PENDING")
        return QColor::fromRgba(dark ? 0xFFFFB74D : 0xFFFF9800);
    if (status == u"REPLIED")
        return QColor::fromRgba(dark ? 0xFF64B5F6 : 0xFF2196F3);
    return QColor::fromRgba(dark ? 0xFFBDBDBD : 0xFF9E9E9E);
}

// Supplies both the tab titles and the card badges, so the two stay in step. Unlike the colour,
// the text does tell CLOSED from an unfamiliar status, which reads as unknown.
QString issueStatusText(const QString &status)
{
    const auto &l = l10n::catalogue();
    if (status == u"PENDING")
        return l.customerIssuePending();
    if (status == u"REPLIED")
        return l.customerIssueReplied();
    if (status == u"CLOSED")
        return l.customerIssueClosed();
    return l.unknown();
}

// An absent status becomes an empty string. That matches none of the tab statuses, so such an
// issue is counted and listed under no tab.
QString statusOfIssue(const api::CustomerIssue &issue)
{
    return issue.status ? issue.status->wireText() : QString();
}

// Mirrors the layout of buildIssueCard, with the same 16 pixel margins and the same top, text and
// bottom rows, so the list shifts little when real cards take over. Keep the two in step when the
// card changes.
QWidget *issueCardSkeleton()
{
    auto *card = new FrontstageCard;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    auto *top = new QHBoxLayout;
    auto *ticket = new QVBoxLayout;
    ticket->addWidget(new SkeletonLoading(80, 12, 4));
    ticket->addWidget(new SkeletonLoading(120, 16, 4));
    top->addLayout(ticket);
    top->addStretch(1);
    top->addWidget(new SkeletonLoading(64, 22, 11));
    column->addLayout(top);
    column->addWidget(new SkeletonLoading(180, 14, 4));
    column->addWidget(new SkeletonLoading(90, 12, 4));
    column->addWidget(new SkeletonLoading(kInfinite, 14, 4));
    // The right margin of 60 makes the last text line shorter than the one above, like the end of
    // a paragraph.
    column->addWidget(new SkeletonLoading(kInfinite, 14, 4, QMargins(0, 0, 60, 0)));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new SkeletonLoading(150, 10, 4));
    bottom->addStretch(1);
    bottom->addWidget(new SkeletonLoading(80, 10, 4));
    column->addLayout(bottom);
    card->setChild(inner);
    return card;
}

} // namespace

// The order here is the order in the type box, and the first entry is the one selected when the
// dialog opens. A new value also needs a branch in typeText, or it shows as unknown, and an entry
// in requestTypeOf, or it is sent as OTHER.
const QStringList &CreateIssueDialog::typeValues()
{
    static const QStringList values = {
        u"ORDER_ISSUE"_qs,           u"PRODUCT_ISSUE"_qs,
        u"DELIVERY_ISSUE"_qs,        u"SELLER_BUYER_COMMUNICATION"_qs,
        u"ACCOUNT_SECURITY_SCAM"_qs, u"RECHARGE_NOT_RECEIVED"_qs,
        u"WITHDRAW_NOT_RECEIVED"_qs, u"OTHER"_qs,
    };
    return values;
}

// Also labels the cards in the list, where an issue without a type arrives as an empty string and
// reads as unknown.
QString CreateIssueDialog::typeText(const QString &type)
{
    const auto &l = l10n::catalogue();
    if (type == u"ORDER_ISSUE")
        return l.issueTypeOrderIssue();
    if (type == u"PRODUCT_ISSUE")
        return l.issueTypeProductIssue();
    if (type == u"DELIVERY_ISSUE")
        return l.issueTypeDeliveryIssue();
    if (type == u"SELLER_BUYER_COMMUNICATION")
        return l.issueTypeSellerBuyerCommunication();
    if (type == u"ACCOUNT_SECURITY_SCAM")
        return l.issueTypeAccountSecurityScam();
    if (type == u"RECHARGE_NOT_RECEIVED")
        return l.issueTypeRechargeNotReceived();
    if (type == u"WITHDRAW_NOT_RECEIVED")
        return l.issueTypeWithdrawNotReceived();
    if (type == u"OTHER")
        return l.other();
    return l.unknown();
}

CreateIssueDialog::CreateIssueDialog(QWidget *parent)
    : QDialog(parent)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    setObjectName(u"createIssueDialog"_qs);
    // The dialog deletes itself once closed, so its draft has to be read while the finished signal
    // is being handled, not later.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(l.customerIssueFeedback());
    setMinimumWidth(420);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(helpLabel(l.customerIssueFeedback(), parent, int(TextStyle::titleLarge), 600));
    column->addWidget(helpLabel(l.customerIssueTypeGuidance(), parent, int(TextStyle::bodySmall), std::nullopt,
                                scheme.onSurfaceVariant));
    column->addWidget(helpLabel(l.customerIssueTypeLabel(), parent, int(TextStyle::labelLarge), 600));
    m_type = new QComboBox;
    m_type->setObjectName(u"createIssueTypeBox"_qs);
    // Each entry carries its wire text as item data. draft reads that data, so the translated
    // label never reaches the request.
    for (const QString &type : typeValues())
        m_type->addItem(typeText(type), type);
    column->addWidget(m_type);

    const QColor accent = helpTertiary(parent);
    QFrame *reminder = helpTintedBox(u"issueSecurityReminder"_qs, accent);
    auto *reminderRow = new QHBoxLayout(reminder);
    reminderRow->setContentsMargins(12, 12, 12, 12);
    reminderRow->addWidget(new IconLabel(u"shield"_qs, 20, accent), 0, Qt::AlignTop);
    reminderRow->addWidget(helpLabel(l.customerIssueSecurityReminder(), parent, int(TextStyle::bodySmall)), 1);
    column->addWidget(reminder);

    column->addWidget(helpLabel(l.customerIssueDescriptionLabel(), parent, int(TextStyle::labelLarge), 600));
    m_description = new core::PlainTextEditor;
    m_description->setObjectName(u"createIssueDescription"_qs);
    m_description->setPlaceholderText(l.customerIssueDescriptionHint());
    // Tab moves on to the next control instead of typing a tab character, which keeps the dialog
    // usable from the keyboard.
    m_description->setTabChangesFocus(true);
    const int lineHeight = m_description->fontMetrics().lineSpacing();
    // Room for four lines plus 16 pixels for frame and padding: with a line spacing of 20 the
    // height is 96. Longer text scrolls inside the field.
    m_description->setFixedHeight(lineHeight * 4 + 16);
    column->addWidget(m_description);
    auto *under = new QHBoxLayout;
    m_error = helpLabel(QString(), parent, int(TextStyle::bodySmall), std::nullopt, scheme.error);
    m_error->setObjectName(u"createIssueError"_qs);
    // A hidden label takes no space in the layout, so the help text moves down only when submit
    // shows an error.
    m_error->hide();
    auto *help = helpLabel(l.customerIssueDescriptionHelp(), parent, int(TextStyle::bodySmall), std::nullopt,
                           scheme.onSurfaceVariant);
    // The starting text is a literal because keepWithinLimit runs only on a text change. It has to
    // agree with kMaxLength.
    m_counter = makePlainLabel(u"0/600"_qs,
                               themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    m_counter->setObjectName(u"createIssueCounter"_qs);
    auto *notes = new QVBoxLayout;
    notes->addWidget(m_error);
    notes->addWidget(help);
    under->addLayout(notes, 1);
    under->addWidget(m_counter, 0, Qt::AlignTop);
    column->addLayout(under);
    connect(m_description, &QPlainTextEdit::textChanged, this, &CreateIssueDialog::keepWithinLimit);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), this);
    cancel->setObjectName(u"createIssueCancelButton"_qs);
    cancel->setAccessibleName(l.cancel());
    QPushButton *submitButton = makeFilledButton(l.submit(), this);
    submitButton->setObjectName(u"createIssueSubmitButton"_qs);
    submitButton->setAccessibleName(l.submit());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(submitButton, &QPushButton::clicked, this, &CreateIssueDialog::submit);
    actions->addWidget(cancel);
    actions->addWidget(submitButton);
    column->addLayout(actions);
}

// Runs after every edit of the description. Length is counted in UTF-16 units, as QString does, so
// an emoji outside the basic plane takes two of the 600.
void CreateIssueDialog::keepWithinLimit()
{
    // A multi-line field has no length limit of its own: cut what typing or pasting brought past 600.
    const QString text = m_description->toPlainText();
    if (text.size() > kMaxLength) {
        // Replacing the text would emit textChanged and enter this method again, so the editor's
        // signals are held back for the rest of this block.
        QSignalBlocker block(m_description);
        // The end is what gets cut, even if the new text went into the middle. The cursor is then
        // put at the end, since setPlainText moves it to the start.
        m_description->setPlainText(text.left(kMaxLength));
        m_description->moveCursor(QTextCursor::End);
    }
    // text still holds the length before the cut, hence the minimum: after a paste that makes 650
    // units the counter reads 600/600, not 650/600.
    m_counter->setText(u"%1/%2"_qs.arg(std::min<qsizetype>(text.size(), kMaxLength)).arg(kMaxLength));
}

// Returns the description exactly as typed; showCreateIssueDialog trims it before sending.
IssueDraft CreateIssueDialog::draft() const
{
    return IssueDraft{m_type->currentData().toString(), m_description->toPlainText()};
}

// Text of nothing but white space counts as empty and keeps the dialog open with an error. Only
// accept leads to a draft; cancelling ends with no draft at all.
void CreateIssueDialog::submit()
{
    if (m_description->toPlainText().trimmed().isEmpty()) {
        m_error->setText(l10n::catalogue().customerIssueDescriptionRequired());
        m_error->show();
        return;
    }
    accept();
}

// The position in this list is the tab index: the constructor adds one tab per entry, and
// filterIssues and retitleTabs look statuses up by that index.
const QStringList &CustomerIssuePage::tabStatuses()
{
    static const QStringList statuses = {u"PENDING"_qs, u"REPLIED"_qs, u"CLOSED"_qs};
    return statuses;
}

// Maps a type chosen in the dialog to one the create request takes. ACCOUNT_SECURITY_SCAM goes out
// as SELLER_BUYER_COMMUNICATION, six types pass unchanged, and anything else, an empty string
// included, becomes OTHER.
QString CustomerIssuePage::requestTypeOf(const QString &type)
{
    if (type == u"ACCOUNT_SECURITY_SCAM")
        return u"SELLER_BUYER_COMMUNICATION"_qs;
    static const QStringList same = {u"ORDER_ISSUE"_qs,           u"PRODUCT_ISSUE"_qs,
                                     u"DELIVERY_ISSUE"_qs,        u"SELLER_BUYER_COMMUNICATION"_qs,
                                     u"RECHARGE_NOT_RECEIVED"_qs, u"WITHDRAW_NOT_RECEIVED"_qs};
    return same.contains(type) ? type : u"OTHER"_qs;
}

// A missing time gives an empty string, which leaves just the caption on the card.
QString CustomerIssuePage::formatCreatedAt(const std::optional<api::WireDateTime> &createdAt)
{
    if (!createdAt)
        return QString();
    // Only a UTC value is converted to local time: 08:00 UTC reads 16:00 at UTC+8. A value not
    // marked as UTC is printed with its own clock digits, because shifting it would need an offset
    // that is not known here.
    if (!createdAt->isUtc())
        return createdAt->toQDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    return DateTimeFormatter::format(DateTimeFormatter::toLocalTime(*createdAt), DateTimeFormatType::dateTimeFull,
                                     u"yyyy-MM-dd HH:mm:ss"_qs);
}

CustomerIssuePage::CustomerIssuePage(CustomerIssueServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    const auto &l = l10n::catalogue();
    setObjectName(u"customerIssuePage"_qs);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(u"customerIssueTabBar"_qs);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    styleKitTabBar(m_tabBar);
    // Tabs are added before currentChanged is connected. QTabBar emits that signal for the first
    // tab, and the handler calls render, which needs m_listColumn, created further down.
    for (int i = 0; i < tabStatuses().size(); ++i)
        m_tabBar->addTab(QString());
    retitleTabs();
    // Switching tabs makes no request; it filters the issues already held. During a load the
    // skeleton stays, since render checks m_loading first.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int) {
        filterIssues();
        render();
    });
    auto *statusCard = new SecondarySectionCard(l.customerIssueStatusSectionTitle(), u"segment"_qs,
                                                l.customerIssueStatusSectionSubtitle(), m_tabBar);
    statusCard->setObjectName(u"customerIssueStatusCard"_qs);
    auto *listHost = new QWidget;
    listHost->setObjectName(u"customerIssueList"_qs);
    m_listColumn = new QVBoxLayout(listHost);
    m_listColumn->setContentsMargins(0, 0, 0, 0);

    QPushButton *create = makeFilledButton(l.customerIssueSubmitIssue(), this, u"add"_qs);
    create->setObjectName(u"customerIssuePrimaryCreateButton"_qs);
    connect(create, &QPushButton::clicked, this,
            [this] { m_actions.launch(showCreateIssueDialog(), u"CustomerIssuePage.create"_qs); });

    SecondaryFlowScaffold::Options options;
    options.title = l.helpCenterMyIssues();
    options.subtitle = l.customerIssueListSubtitle();
    options.icon = u"assignment"_qs;
    options.headerActions = QList<QWidget *>{create};
    options.children = QList<QWidget *>{statusCard, listHost};
    options.onRefresh = [this]() -> QCoro::Task<> { return loadCustomerIssues(); };
    // The back callback is stored in the scaffold, so it holds a guarded pointer and does nothing
    // once the page is gone or when no router was given.
    QPointer<CustomerIssuePage> self(this);
    options.onBack = [self] {
        if (self && self->m_services.router)
            self->m_services.router->pop();
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SecondaryFlowScaffold(std::move(options), this));
    render();
    // Comes last because a QCoro task starts running as soon as it is called: the first render
    // inside the load happens before the constructor returns and needs the tab bar and the list
    // column.
    m_load.launch(loadCustomerIssues(), u"CustomerIssuePage.load"_qs);
}

// The dialog is a child of the page, so the base class would delete it only after the page's
// members are gone. Deleting it here ends the pending wait in showCreateIssueDialog while
// m_actions still exists.
CustomerIssuePage::~CustomerIssuePage()
{
    if (m_dialog)
        delete m_dialog.data();
}

QCoro::Task<> CustomerIssuePage::loadCustomerIssues()
{
    // A newer load drops this one at its await, so the latest started applies.
    m_load.begin();
    m_loading = true;
    render();
    api::IssueSearchParam param;
    // One page of 50 is requested and no further page follows, so the tabs and their counts cover
    // just what that page returned.
    param.page = 1;
    param.size = 50;
    CustomerIssueRepository *issues = m_services.issues.get();
    auto found = co_await m_load.guard(attempt(issues->searchIssues(param)));
    m_loading = false;
    // A failed load leaves m_issues and m_filtered alone: the earlier list comes back with its tab
    // counts, and the toast reports the error.
    if (!found) {
        const auto &l = l10n::catalogue();
        render();
        AppToast::error(this, ErrorDisplayHelper::getErrorMessage(found.failure(),
                                                                  l.customerIssueLoadFailed(l.pleaseTryAgainLater())));
        co_return;
    }
    // A successful answer may still carry no body, which is treated as an empty list.
    m_issues = found->has_value() ? (*found)->content : QList<api::CustomerIssue>();
    filterIssues();
    retitleTabs();
    render();
}

void CustomerIssuePage::filterIssues()
{
    // currentIndex is -1 when no tab is selected; the maximum turns that into the first tab,
    // PENDING.
    const QString status = tabStatuses().value(std::max(0, m_tabBar->currentIndex()));
    m_filtered.clear();
    for (const api::CustomerIssue &issue : std::as_const(m_issues)) {
        if (statusOfIssue(issue) == status)
            m_filtered.append(issue);
    }
}

void CustomerIssuePage::retitleTabs()
{
    const QStringList &statuses = tabStatuses();
    for (int i = 0; i < statuses.size(); ++i) {
        // Counts over m_issues rather than m_filtered, so every tab shows its own number whichever
        // one is selected.
        const auto count = std::count_if(m_issues.begin(), m_issues.end(), [&](const api::CustomerIssue &issue) {
            return statusOfIssue(issue) == statuses[i];
        });
        m_tabBar->setTabText(i, u"%1 (%2)"_qs.arg(issueStatusText(statuses[i])).arg(count));
    }
}

void CustomerIssuePage::render()
{
    const auto &l = l10n::catalogue();
    if (m_listBody) {
        // deleteLater waits for the event loop, so the old body is hidden first; otherwise it
        // would stand above the new one until then.
        m_listBody->hide();
        m_listBody->deleteLater();
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    LoadState shown = LoadState::content;
    // Loading wins over content, and the empty state appears only when nothing is loading and the
    // selected tab has no issues, even if other tabs do.
    if (m_loading) {
        shown = LoadState::loading;
        body->setObjectName(u"customerIssueSkeleton"_qs);
        for (int i = 0; i < 3; ++i)
            column->addWidget(issueCardSkeleton());
    } else if (!m_filtered.isEmpty()) {
        for (const api::CustomerIssue &issue : std::as_const(m_filtered))
            column->addWidget(buildIssueCard(issue));
    } else {
        shown = LoadState::empty;
        auto *empty = new EmptyState(
            u"support_agent"_qs, l.customerIssueNoIssues(), l.customerIssueNoIssuesDesc(),
            [this] { m_actions.launch(showCreateIssueDialog(), u"CustomerIssuePage.create"_qs); },
            l.customerIssueSubmitIssue());
        auto *card = new SecondarySectionCard(l.customerIssueNoIssues(), u"support_agent"_qs, std::nullopt, empty);
        card->setObjectName(u"customerIssueEmpty"_qs);
        column->addWidget(card);
    }
    m_load.show(shown);
    m_listBody = body;
    m_listColumn->addWidget(body);
    body->show();
}

QWidget *CustomerIssuePage::buildIssueCard(const api::CustomerIssue &issue)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const bool dark = ThemeHelper::isDarkMode(this);
    const QString id = issue.id.value_or(QString());
    auto *card = new FrontstageCard;
    card->setObjectName(u"customerIssueCard_"_qs + id);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    auto *ticket = new QVBoxLayout;
    ticket->addWidget(helpLabel(l.customerIssueTicketNumber(), this, int(TextStyle::bodySmall), std::nullopt,
                                scheme.onSurfaceVariant));
    QLabel *idLabel = helpLabel(id, this, int(TextStyle::titleSmall), 700);
    idLabel->setObjectName(u"customerIssueId"_qs);
    ticket->addWidget(idLabel);
    top->addLayout(ticket, 1);
    const QString status = statusOfIssue(issue);
    const QColor colour = issueStatusColour(status, dark);
    QColor fill = colour;
    fill.setAlphaF(dark ? 0.22 : 0.12);
    QLabel *badge = makePlainLabel(issueStatusText(status), themeTextStyle(this, TextStyle::labelSmall, 600, colour));
    badge->setObjectName(u"customerIssueStatusBadge"_qs);
    // The fill is the status colour at 12 percent opacity, or 22 percent in dark mode. HexArgb is
    // needed because the default colour name drops the alpha. Dark mode adds a border in the full
    // colour.
    badge->setStyleSheet(u"QLabel{background:%1;border-radius:10px;padding:2px 10px;%2}"_qs.arg(
        fill.name(QColor::HexArgb), dark ? u"border:1px solid %1;"_qs.arg(colour.name()) : QString()));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    QLabel *type =
        helpLabel(l.customerIssueType() + u' '
                      + CreateIssueDialog::typeText(issue.issueType ? issue.issueType->wireText() : QString()),
                  this, int(TextStyle::bodyMedium));
    type->setObjectName(u"customerIssueTypeText"_qs);
    column->addWidget(type);
    column->addWidget(
        helpLabel(l.customerIssueContent(), this, int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant));
    QLabel *content = helpLabel(issue.content.value_or(QString()), this, int(TextStyle::bodyMedium));
    content->setObjectName(u"customerIssueContentText"_qs);
    column->addWidget(content);
    // The reply box and, below, the handler label are built only when the issue has these values,
    // so an unanswered issue leaves no blank area.
    if (issue.reply) {
        QFrame *replyBox = helpTintedBox(u"customerIssueReplyBox"_qs, scheme.primary);
        auto *replyColumn = new QVBoxLayout(replyBox);
        replyColumn->setContentsMargins(12, 10, 12, 10);
        replyColumn->addWidget(
            helpLabel(l.customerIssueCustomerReply(), this, int(TextStyle::labelLarge), 600, scheme.primary));
        QLabel *reply = helpLabel(*issue.reply, this, int(TextStyle::bodyMedium));
        reply->setObjectName(u"customerIssueReplyText"_qs);
        replyColumn->addWidget(reply);
        column->addWidget(replyBox);
    }
    auto *bottom = new QHBoxLayout;
    QLabel *time = helpLabel(l.customerIssueCreateTime() + u' ' + formatCreatedAt(issue.createdAt), this,
                             int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant);
    time->setObjectName(u"customerIssueTime"_qs);
    bottom->addWidget(time, 1);
    if (issue.operatorName) {
        QLabel *handler = helpLabel(l.customerIssueHandler() + u' ' + *issue.operatorName, this,
                                    int(TextStyle::bodySmall), std::nullopt, scheme.onSurfaceVariant);
        handler->setObjectName(u"customerIssueHandlerText"_qs);
        bottom->addWidget(handler);
    }
    column->addLayout(bottom);
    card->setChild(inner);
    return card;
}

QCoro::Task<> CustomerIssuePage::showCreateIssueDialog()
{
    auto *dialog = new CreateIssueDialog(this);
    m_dialog = dialog;
    Completer<std::optional<IssueDraft>> closed;
    // Copies the draft out while the dialog still exists. Any result other than Accepted, such as
    // cancel or Escape, completes the wait with no draft.
    connect(dialog, &QDialog::finished, dialog, [closed, dialog](int result) mutable {
        closed.complete(result == QDialog::Accepted ? std::optional(dialog->draft()) : std::nullopt);
    });
    // Covers a dialog deleted without being finished, as in the page's destructor, which would
    // otherwise leave the coroutine waiting. The handler captures only the completer, because the
    // dialog's own parts are already destroyed when this signal fires.
    connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    // open returns at once, unlike exec, so no nested event loop runs; the coroutine waits on the
    // next line instead.
    dialog->open();
    const std::optional<IssueDraft> draft = co_await m_actions.guard(closed.value());
    if (!draft)
        co_return;
    co_await createIssue(draft->type, draft->content.trimmed());
}

// Both strings are taken by value because the body goes on after an await, when a caller's
// reference might no longer be valid.
QCoro::Task<> CustomerIssuePage::createIssue(QString type, QString content)
{
    const auto &l = l10n::catalogue();
    m_loading = true;
    render();
    api::CreateIssueParam param;
    // The result is dereferenced directly, so requestTypeOf must return only wire texts this enum
    // knows.
    param.issueType = *api::CreateIssueParamIssueTypeEnum::fromWireText(requestTypeOf(type));
    param.content = content;
    CustomerIssueRepository *issues = m_services.issues.get();
    auto created = co_await m_actions.guard(attempt(issues->createIssue(param)));
    if (!created) {
        m_loading = false;
        render();
        AppToast::error(this, ErrorDisplayHelper::getErrorMessage(
                                  created.failure(), l.customerIssueSubmitFailed(l.pleaseTryAgainLater())));
        co_return;
    }
    AppToast::success(this, l.customerIssueSubmitSuccess());
    // m_loading is still true here, so the skeleton stays up from the submission until the new
    // load finishes, and the new issue appears through that load rather than being added locally.
    m_load.launch(loadCustomerIssues(), u"CustomerIssuePage.load"_qs);
}

} // namespace porlu::features::help

#include "moc_customer_issue_page.cpp"
