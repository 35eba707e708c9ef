/*
 * Drives the admin screen for customer issues: filters feed a paged search, and the returned rows
 * fill the statistics, the sortable table and the cards. searchParam reads the filter members when
 * loadData runs, which then replaces m_issues and the pagination and redraws. List loads are
 * launched through m_load, while details, replies and closing run as coroutines under m_actions. A
 * successful reply or close launches loadData again, so rows come from the server instead of being
 * patched in place. Types and statuses are turned into words by shared helpers that fall back to
 * an unknown label.
 */
#include "features/admin/orders/customer_issue_management_page.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/framework/sortable_columns.h"
#include "features/admin/orders/customer_issue_display.h"
#include "features/admin/orders/order_display.h"
#include "features/admin/orders/process_issue_dialog.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/data/repositories/customer_issue_repository.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/date_time_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace porlu::features::admin {

using namespace core;

namespace {

// Orange marks pending, blue marks replied and the total, grey marks closed and unmatched
// statuses, and purple marks the resolution rate. QColor built from a QRgb ignores the alpha byte,
// so these come out opaque.
constexpr QRgb kIssueOrange = 0xFFFF9800;
constexpr QRgb kIssueBlue = 0xFF2196F3;
constexpr QRgb kIssueGrey = 0xFF9E9E9E;
constexpr QRgb kIssuePurple = 0xFF9C27B0;

using IssueStatus = api::IssueSearchParamStatusEnum;
using IssueType = api::IssueSearchParamIssueTypeEnum;

// Maps a column index to the field name issueFieldValue understands. The indexes must follow the
// label order in columns() and the cell order in buildDataRowCells: column 2 is "issueType" here,
// the third label there and the third cell. Moving a column in one place alone would sort by the
// wrong field.
const SortHelper::ColumnFields &issueColumnFields()
{
    static const SortHelper::ColumnFields fields{{0, u"id"_qs},     {1, u"username"_qs}, {2, u"issueType"_qs},
                                                 {3, u"status"_qs}, {4, u"content"_qs},  {5, u"operatorName"_qs}};
    return fields;
}

// A row's status and the search filter's status are different enum types, so the value crosses
// over by its wire text. The result is empty both when the issue has no status and when the text
// matches no search status; callers that must tell the two apart test issue.status themselves.
std::optional<IssueStatus> issueStatusOf(const api::CustomerIssue &issue)
{
    return issue.status ? IssueStatus::fromWireText(issue.status->wireText()) : std::nullopt;
}

// An empty optional compares unequal to each enumerator, so a missing or unmatched status drops
// through to the unknown label without a separate check.
QString issueStatusText(const std::optional<IssueStatus> &status)
{
    const auto &l = l10n::catalogue();
    if (status == IssueStatus::PENDING)
        return l.adminCustomerIssueStatusPending();
    if (status == IssueStatus::REPLIED)
        return l.adminCustomerIssueStatusReplied();
    if (status == IssueStatus::CLOSED)
        return l.adminCustomerIssueStatusClosed();
    return l.transactionUnknown();
}

QColor issueStatusColor(const std::optional<IssueStatus> &status)
{
    if (status == IssueStatus::PENDING)
        return QColor(kIssueOrange);
    if (status == IssueStatus::REPLIED)
        return QColor(kIssueBlue);
    return QColor(kIssueGrey);
}

// The list order is the order in the type menu, and issueTypeText looks labels up here too. A type
// added to the enum but not to this list would be absent from the filter and shown as unknown in
// rows. It is rebuilt per call, so labels are read from the catalogue at that moment.
QList<std::pair<IssueType, QString>> issueTypes()
{
    const auto &l = l10n::catalogue();
    return {{IssueType::ORDER_ISSUE, l.issueTypeOrderIssue()},
            {IssueType::PRODUCT_ISSUE, l.issueTypeProductIssue()},
            {IssueType::DELIVERY_ISSUE, l.issueTypeDeliveryIssue()},
            {IssueType::SELLER_BUYER_COMMUNICATION, l.issueTypeSellerBuyerCommunication()},
            {IssueType::RECHARGE_NOT_RECEIVED, l.issueTypeRechargeNotReceived()},
            {IssueType::WITHDRAW_NOT_RECEIVED, l.issueTypeWithdrawNotReceived()},
            {IssueType::OTHER, l.issueTypeOther()}};
}

// Three cases end in the unknown label: no type on the issue, wire text that the search enum
// doesn't recognize, and a recognized type that issueTypes() doesn't list.
QString issueTypeText(const api::CustomerIssue &issue)
{
    if (issue.issueType) {
        if (const auto type = IssueType::fromWireText(issue.issueType->wireText())) {
            for (const auto &[value, label] : issueTypes()) {
                if (value == *type)
                    return label;
            }
        }
    }
    return l10n::catalogue().transactionUnknown();
}

// Gives the text SortHelper receives for a field. Types and statuses are returned as their
// displayed words, not wire values, so the sort key agrees with what the admin reads in the cell.
// An unknown field name yields an empty string.
QString issueFieldValue(const QString &field, const api::CustomerIssue &issue)
{
    if (field == u"id"_qs)
        return issue.id.value_or(QString());
    if (field == u"username"_qs)
        return issue.username.value_or(QString());
    if (field == u"issueType"_qs)
        return issueTypeText(issue);
    if (field == u"status"_qs)
        return issueStatusText(issueStatusOf(issue));
    if (field == u"content"_qs)
        return issue.content.value_or(QString());
    if (field == u"operatorName"_qs)
        return issue.operatorName.value_or(QString());
    return QString();
}

// The status in white on its colour; nothing for an issue without a status.
QWidget *issueStatusChip(const api::CustomerIssue &issue, QWidget *parent)
{
    // Callers have to expect null here: buildCard tests the result, and issueStatusCell returns
    // before it asks for a chip. A status that is present but unmatched still gets a chip, grey
    // with the unknown label.
    if (!issue.status)
        return nullptr;
    const auto status = issueStatusOf(issue);
    QLabel *chip = issuePlainLabel(issueStatusText(status), parent);
    chip->setObjectName(u"issueStatusChip"_qs);
    // issuePlainLabel turns wrapping on; a pill has to stay on one line.
    chip->setWordWrap(false);
    core::setPill(chip, core::PillLook::solid, core::PillSize::small, issueStatusColor(status));
    return chip;
}

AdminCell issueStatusCell(const api::CustomerIssue &issue)
{
    if (!issue.status)
        return AdminCell::plain(QString());
    // The widget is created later by whoever calls the builder, so the issue is captured by value;
    // a reference could outlive the row list that loadData replaces. The stretch after the chip
    // keeps the pill at its own width on the left instead of filling the cell.
    AdminCell cell = AdminCell::widget([issue](QWidget *parent) -> QWidget * {
        auto *box = new QWidget(parent);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(issueStatusChip(issue, box));
        line->addStretch(1);
        return box;
    });
    cell.text = issueStatusText(issueStatusOf(issue));
    return cell;
}

QString issueDateText(const std::optional<api::WireDateTime> &value)
{
    return value ? DateTimeFormatter::format(value, DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs) : u"-"_qs;
}

// The value takes the spare width and is right-aligned, and both labels wrap, so a long issue text
// makes the row taller rather than cutting it off.
QWidget *issueInfoRow(const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(issuePlainLabel(label, row));
    QLabel *shown = issuePlainLabel(value, row);
    shown->setAlignment(Qt::AlignRight);
    line->addWidget(shown, 1);
    return row;
}

} // namespace

// The state argument is moved into the base, so m_load must get its state from sharedPageState();
// the parameter is already empty by then. The status filter starts at pending, so the first search
// asks for pending issues unless the filter is changed before it runs.
CustomerIssueManagementPage::CustomerIssueManagementPage(AdminCustomerIssuesServices services, QWidget *parent,
                                                         std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::CustomerIssue>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"加載客戶問題列表失敗: "_qs)
    , m_status(IssueStatus::PENDING)
{
    setObjectName(u"customerIssueManagementPage"_qs);
}

CustomerIssueManagementPage::~CustomerIssueManagementPage() = default;

QString CustomerIssueManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageCustomerIssues();
}

QStringList CustomerIssueManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), issueStatusText(IssueStatus::PENDING), issueStatusText(IssueStatus::REPLIED),
            issueStatusText(IssueStatus::CLOSED)};
}

void CustomerIssueManagementPage::setType(std::optional<IssueType> type)
{
    m_type = type;
}

void CustomerIssueManagementPage::setStatus(std::optional<IssueStatus> status)
{
    m_status = status;
}

void CustomerIssueManagementPage::setUsername(const std::optional<QString> &name)
{
    m_username = name;
}

// Storing the values makes both ends of the range set, and the sections are rebuilt to take up the
// new dates. No request is sent here: the range reaches the server when searchParam is next
// called, for example from onSearch.
void CustomerIssueManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_startDate = start;
    m_endDate = end;
    rebuildSections();
}

// The fields start from the filter members, so a bar built again after rebuildSections shows the
// current choices. Editing a field only stores the value through its setter; the search button is
// what calls onSearch. Field callbacks capture this alone and so don't depend on the locals of
// this call.
QList<QWidget *> CustomerIssueManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_startDate,
        .endDate = m_endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"issueQueryRange"_qs);
    // The menus work on plain ints, so enum values are cast to int here and cast back in
    // onChanged. Both directions must use the same enum, or a choice would turn into a different
    // type.
    QList<QueryMenuItem<int>> types;
    for (const auto &[value, label] : issueTypes())
        types.append({int(value.value()), label});
    auto *type = QueryFieldBuilder::buildDropdownField(QueryDropdownSettings<int>{
        .label = u"問題類型"_qs,
        .value = m_type ? std::optional<int>(int(m_type->value())) : std::nullopt,
        .items = types,
        .onChanged = [this](const int &value) { setType(IssueType(IssueType::Value(value))); },
        .hintText = l.selectIssueType()});
    type->setObjectName(u"issueQueryType"_qs);
    auto *status = QueryFieldBuilder::buildStatusField(QueryStatusSettings<int>{
        .label = l.issueStatus(),
        .value = m_status ? std::optional<int>(int(m_status->value())) : std::nullopt,
        .options = {{int(IssueStatus::PENDING), issueStatusText(IssueStatus::PENDING)},
                    {int(IssueStatus::REPLIED), issueStatusText(IssueStatus::REPLIED)},
                    {int(IssueStatus::CLOSED), issueStatusText(IssueStatus::CLOSED)}},
        .onChanged = [this](const int &value) { setStatus(IssueStatus(IssueStatus::Value(value))); },
        .hint = l.selectIssueStatus()});
    status->setObjectName(u"issueQueryStatus"_qs);
    auto *name = QueryFieldBuilder::buildTextField(
        QueryTextFieldSettings{.label = u"用戶名"_qs,
                               .value = m_username.value_or(QString()),
                               .onChanged = [this](const QString &text) { setUsername(text); },
                               .hint = u"請輸入用戶名"_qs});
    name->setObjectName(u"issueQueryUsername"_qs);
    auto *bar = new QueryFormBar(
        {range, type, status, name}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"issueQueryBar"_qs);
    bar->searchButton()->setObjectName(u"issueQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"issueQueryClear"_qs);
    return {bar};
}

// Share of the loaded rows that are replied or closed, with one decimal. With 8 rows, 3 replied
// and 2 closed, it is 5 * 100.0 / 8 = 62.5, shown as "62.5%". Rows with an unmatched status count
// in the divisor but not as resolved.
QString CustomerIssueManagementPage::resolutionRate() const
{
    // Without rows the division below would be 0.0 / 0.0, which formats as "nan".
    if (m_issues.isEmpty())
        return u"0%"_qs;
    qint64 resolved = 0;
    for (const api::CustomerIssue &issue : m_issues) {
        const auto status = issueStatusOf(issue);
        if (status == IssueStatus::REPLIED || status == IssueStatus::CLOSED)
            ++resolved;
    }
    return QString::number(double(resolved) * 100.0 / double(m_issues.size()), 'f', 1) + u"%"_qs;
}

// The figures describe m_issues, the page of rows last loaded, and not the server's total that
// loadData passes to updatePagination. With 45 matches and a page size of 10, a full page shows a
// total of 10.
QList<QWidget *> CustomerIssueManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const auto count = [this](IssueStatus status) {
        qint64 rows = 0;
        for (const api::CustomerIssue &issue : m_issues) {
            if (issueStatusOf(issue) == status)
                ++rows;
        }
        return QString::number(rows);
    };
    const auto card = [&](const QString &name, const QString &icon, const QString &title, const QString &value,
                          QRgb colour) {
        auto *made = new AdminStatCard(AdminStatCard::Style::compact, icon, title, value, QColor(colour), dark, parent);
        made->setObjectName(name);
        return made;
    };
    return {
        card(u"issueStatTotal"_qs, u"support_agent"_qs, l.totalIssues(), QString::number(m_issues.size()), kIssueBlue),
        card(u"issueStatPending"_qs, u"pending_actions"_qs, u"待處理"_qs, count(IssueStatus::PENDING), kIssueOrange),
        card(u"issueStatReplied"_qs, u"check_circle"_qs, u"已回覆"_qs, count(IssueStatus::REPLIED), kIssueBlue),
        card(u"issueStatClosed"_qs, u"close"_qs, u"已關閉"_qs, count(IssueStatus::CLOSED), kIssueGrey),
        card(u"issueStatRate"_qs, u"trending_up"_qs, l.resolutionRate(), resolutionRate(), kIssuePurple)};
}

// Six data labels in the index order of issueColumnFields; the seventh cell from buildDataRowCells
// holds the action buttons. A sort change calls refreshView, which redraws the rows already held
// and makes no request of its own here.
QList<AdminDataTableColumn> CustomerIssueManagementPage::columns()
{
    const QStringList labels{u"工單號"_qs, u"用戶名"_qs, u"問題類型"_qs, u"狀態"_qs, u"問題內容"_qs, u"處理人員"_qs};
    return sortableColumnsWithActions(labels, issueColumnFields(), pageState(), [this] { refreshView(); });
}

// Sorting works on the loaded page only, so it doesn't bring in rows from other pages. m_issues
// itself keeps the server's order, since this method is const and hands back a separate list.
QList<api::CustomerIssue> CustomerIssueManagementPage::dataList() const
{
    return SortHelper::sortData(issueColumnFields(), m_issues, &issueFieldValue, pageState());
}

QList<AdminCell> CustomerIssueManagementPage::buildDataRowCells(const api::CustomerIssue &issue)
{
    return {AdminCell::plain(issue.id.value_or(QString())),
            AdminCell::plain(issue.username.value_or(QString())),
            AdminCell::plain(issueTypeText(issue)),
            issueStatusCell(issue),
            AdminCell::plain(issue.content.value_or(QString())),
            AdminCell::plain(issue.operatorName.value_or(QString())),
            AdminCell::widget([this, issue](QWidget *parent) { return buildActionButtons(issue, parent); })};
}

// Object names end with the issue id, so the buttons of one row can be told from another's; an
// issue without an id leaves just the prefix. Each handler holds its own copy of the issue,
// because a reload replaces m_issues while old buttons may still exist.
QWidget *CustomerIssueManagementPage::buildActionButtons(const api::CustomerIssue &issue, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QString key = issue.id.value_or(QString());
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"issueActions_"_qs + key);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    const QColor ink = parent->palette().color(QPalette::WindowText);
    // Creates a button and also puts it in the layout, so the call order below is the order on
    // screen. It captures locals by reference and must not be kept beyond this method.
    const auto button = [&](const QString &name, const QString &icon, const QString &tip) {
        auto *made = new QToolButton(bar);
        made->setObjectName(name + key);
        made->setIcon(kitIcon(icon, ink, 20));
        made->setToolTip(core::plainToolTip(tip));
        made->setAccessibleName(tip);
        made->setAutoRaise(true);
        line->addWidget(made);
        return made;
    };
    connect(button(u"issueDetails_"_qs, u"visibility"_qs, u"查看詳情"_qs), &QToolButton::clicked, this,
            [this, issue] { showIssueDetails(issue); });
    // Replying is offered for pending issues only. The same test decides the buttons in buildCard
    // and in the details dialog, so a change to the rule belongs in all three places.
    if (issueStatusOf(issue) == IssueStatus::PENDING) {
        connect(button(u"issueProcess_"_qs, u"edit"_qs, l.processIssue()), &QToolButton::clicked, this,
                [this, issue] { handleProcessIssue(issue); });
    } else {
        connect(button(u"issueClose_"_qs, u"close"_qs, l.closeIssue()), &QToolButton::clicked, this,
                [this, issue] { handleCloseIssue(issue); });
    }
    return bar;
}

// The card form of a table row, with the same actions as buildActionButtons and its own object
// name prefixes. Operator and reply rows appear only when the issue has those values, whereas a
// missing username or content is shown as empty text.
QWidget *CustomerIssueManagementPage::buildCard(const api::CustomerIssue &issue, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const QString key = issue.id.value_or(QString());
    auto *card = new QFrame(parent);
    card->setObjectName(u"issueCard_"_qs + key);
    styleAdminRecordCard(card);
    auto *column = new QVBoxLayout(card);
    auto *head = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    QLabel *title = issuePlainLabel(u"工單: "_qs + key, card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    names->addWidget(title);
    names->addWidget(issuePlainLabel(u"用戶: "_qs + issue.username.value_or(QString()), card));
    head->addLayout(names, 1);
    if (QWidget *chip = issueStatusChip(issue, card))
        head->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(issueInfoRow(u"問題類型"_qs, issueTypeText(issue), card));
    column->addWidget(issueInfoRow(u"問題內容"_qs, issue.content.value_or(QString()), card));
    if (issue.operatorName)
        column->addWidget(issueInfoRow(u"處理人員"_qs, *issue.operatorName, card));
    if (issue.reply)
        column->addWidget(issueInfoRow(u"回覆內容"_qs, *issue.reply, card));
    auto *buttons = new QHBoxLayout;
    QPushButton *details = makeOutlinedButton(u"查看詳情"_qs, card, u"visibility"_qs);
    details->setObjectName(u"issueCardDetails_"_qs + key);
    connect(details, &QPushButton::clicked, this, [this, issue] { showIssueDetails(issue); });
    buttons->addWidget(details, 1);
    if (issueStatusOf(issue) == IssueStatus::PENDING) {
        QPushButton *process = makeFilledButton(l.processIssue(), card, u"edit"_qs);
        process->setObjectName(u"issueCardProcess_"_qs + key);
        connect(process, &QPushButton::clicked, this, [this, issue] { handleProcessIssue(issue); });
        buttons->addWidget(process, 1);
    } else {
        QPushButton *close = makeFilledButton(l.closeIssue(), card, u"close"_qs);
        close->setObjectName(u"issueCardClose_"_qs + key);
        connect(close, &QPushButton::clicked, this, [this, issue] { handleCloseIssue(issue); });
        buttons->addWidget(close, 1);
    }
    column->addLayout(buttons);
    return card;
}

// Turns page state and filters into a request. Dates are converted only when set; username, type
// and status are passed on as optionals, so an unset filter stays unset in the parameter.
api::IssueSearchParam CustomerIssueManagementPage::searchParam() const
{
    api::IssueSearchParam param;
    param.page = pageState().currentPage();
    param.size = pageState().pageSize();
    if (m_startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_endDate);
    param.username = m_username;
    param.issueType = m_type;
    param.status = m_status;
    return param;
}

QCoro::Task<> CustomerIssueManagementPage::onRefresh()
{
    co_await loadData();
}

// The order matters: m_issues and the pagination are replaced first, because the statistics,
// columns and rows built by the redraw read them.
QCoro::Task<> CustomerIssueManagementPage::loadData()
{
    // The ticket is a local so that it lives until the coroutine returns, on the early exit as
    // well as after a full load.
    const AdminListLoad::Ticket ticket = m_load.begin();
    // searchParam() is evaluated before the coroutine suspends, so filters edited while the
    // request is under way take effect in the next search and not in this one.
    auto reply = co_await m_load.await(m_services.issues.searchIssues(searchParam()));
    // Without a reply the method stops before touching m_issues, so the rows and pagination from
    // the previous load stay.
    if (!reply)
        co_return;
    const std::optional<api::PageCustomerIssue> &page = *reply;
    // A reply can arrive with no page in it. That counts as an empty result: the rows are cleared
    // and the pagination becomes page 1, size 10, total 0. A page with number 2, size 20 and
    // totalElements 45 is stored as 2, 20 and 45.
    m_issues = page ? page->content : QList<api::CustomerIssue>();
    pageState().updatePagination(page && page->number ? int(*page->number) : 1,
                                 page && page->size ? int(*page->size) : 10,
                                 page ? int(page->totalElements.value_or(0)) : 0);
    rebuildSections();
    refreshView();
}

void CustomerIssueManagementPage::onSearch()
{
    // Must come before loadData, since searchParam takes the page from the state. From page 5, a
    // narrower filter with 8 matches would otherwise be asked for a page past its end.
    pageState().updatePagination(1);
    m_load.launch(loadData(), u"CustomerIssueManagementPage.search"_qs);
}

// Returns to the state the constructor sets up, which means pending issues rather than all
// statuses. The fields are rebuilt so they show the cleared values, then onSearch goes back to
// page 1 and loads.
void CustomerIssueManagementPage::onClear()
{
    m_status = IssueStatus::PENDING;
    m_type.reset();
    m_username.reset();
    m_startDate.reset();
    m_endDate.reset();
    rebuildSections();
    onSearch();
}

void CustomerIssueManagementPage::showIssueDetails(const api::CustomerIssue &issue)
{
    m_actions.launch(runDetails(issue), u"CustomerIssueManagementPage.details"_qs);
}

// Takes the issue by value because the coroutine is still running after the click handler returns,
// and the caller's reference may be gone by the time the server answers.
QCoro::Task<> CustomerIssueManagementPage::runDetails(api::CustomerIssue issue)
{
    if (!issue.id) {
        AppToast::error(this, u"獲取問題詳情失敗: "_qs + u"no issue id"_qs);
        co_return;
    }
    // attempt turns a failed request into an outcome that can be tested, so the failure becomes a
    // toast here and no dialog is opened.
    auto outcome = co_await m_actions.guard(attempt(m_services.issues.getIssue(*issue.id)));
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"獲取問題詳情失敗: "_qs, outcome.failure()));
        co_return;
    }
    // The reply's issue is optional; if it is empty, the row's copy stands in. Below, fields
    // missing from the fetched issue are filled from the row one by one, so a sparse reply doesn't
    // blank out what the table already showed.
    const api::CustomerIssue fetched = outcome->value_or(issue);
    const auto pick = [&](const std::optional<QString> &a, const std::optional<QString> &b) { return a ? a : b; };
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"issueDetailDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = pick(fetched.id, issue.id).value_or(QString());
    dialog->setWindowTitle(u"問題詳情 - "_qs + id);
    auto *outer = new QVBoxLayout(dialog);
    QLabel *heading = issuePlainLabel(u"問題詳情 - "_qs + id, dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);
    auto *scroller = new QScrollArea(dialog);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroller);
    auto *rows = new QVBoxLayout(content);
    // Captures the layout, parent and font by reference, which works because it is called only
    // while this method builds the dialog.
    const auto addRow = [&](const QString &label, const QString &value) {
        auto *line = new QHBoxLayout;
        QLabel *name = issuePlainLabel(label + u":"_qs, content);
        name->setFont(bold);
        name->setFixedWidth(100);
        line->addWidget(name, 0, Qt::AlignTop);
        QLabel *shown = issuePlainLabel(value, content);
        shown->setObjectName(u"issueDetailValue"_qs);
        shown->setAccessibleName(label);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(shown, 1);
        rows->addLayout(line);
    };
    // Chosen once from the fetched status, or the row's if there is none, and used for both the
    // status row and the choice of action button, so the two can't disagree.
    const std::optional<IssueStatus> status = issueStatusOf(fetched.status ? fetched : issue);
    addRow(u"工單號"_qs, id);
    addRow(u"用戶名"_qs, pick(fetched.username, issue.username).value_or(QString()));
    addRow(u"問題類型"_qs, issueTypeText(fetched.issueType ? fetched : issue));
    addRow(u"問題狀態"_qs, issueStatusText(status));
    addRow(u"問題內容"_qs, pick(fetched.content, issue.content).value_or(QString()));
    if (const auto reply = pick(fetched.reply, issue.reply))
        addRow(u"回覆內容"_qs, *reply);
    if (const auto operatorName = pick(fetched.operatorName, issue.operatorName))
        addRow(u"處理人員"_qs, *operatorName);
    addRow(u"創建時間"_qs, issueDateText(fetched.createdAt ? fetched.createdAt : issue.createdAt));
    addRow(u"更新時間"_qs, issueDateText(fetched.updatedAt ? fetched.updatedAt : issue.updatedAt));
    // Created and updated times always get a row, with "-" when missing; the processed time is
    // left out altogether if neither copy has one.
    if (fetched.processedAt || issue.processedAt)
        addRow(u"處理時間"_qs, issueDateText(fetched.processedAt ? fetched.processedAt : issue.processedAt));
    rows->addStretch(1);
    scroller->setWidget(content);
    outer->addWidget(scroller, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = makeTextButton(u"關閉"_qs, dialog);
    close->setObjectName(u"issueDetailClose"_qs);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(close);
    const auto &l = l10n::catalogue();
    if (status == IssueStatus::PENDING) {
        QPushButton *process = makeFilledButton(l.processIssue(), dialog);
        process->setObjectName(u"issueDetailProcess"_qs);
        // The details are dismissed before the reply dialog opens, so the two don't stack. The
        // connection has the page as its context, and the captured issue is a copy, since this
        // coroutine has finished by the time of the click.
        connect(process, &QPushButton::clicked, this, [this, dialog, fetched] {
            dialog->reject();
            handleProcessIssue(fetched);
        });
        actions->addWidget(process);
    } else {
        QPushButton *closeIssue = makeFilledButton(l.closeIssue(), dialog);
        closeIssue->setObjectName(u"issueDetailCloseIssue"_qs);
        connect(closeIssue, &QPushButton::clicked, this, [this, dialog, fetched] {
            dialog->reject();
            handleCloseIssue(fetched);
        });
        actions->addWidget(closeIssue);
    }
    outer->addLayout(actions);
    dialog->resize(520, 480);
    m_dialog = dialog;
    // open() shows the dialog window-modal and returns at once, so the coroutine ends while the
    // dialog is still up. From there WA_DeleteOnClose disposes of it.
    dialog->open();
}

void CustomerIssueManagementPage::handleProcessIssue(const api::CustomerIssue &issue)
{
    m_actions.launch(runProcess(issue), u"CustomerIssueManagementPage.process"_qs);
}

// Opens the reply form and waits for it to close. The sending happens in the save callback; the
// code after the wait only reacts to the result, with a toast and a reload if the dialog was
// accepted.
QCoro::Task<> CustomerIssueManagementPage::runProcess(api::CustomerIssue issue)
{
    auto *dialog = new ProcessIssueDialog(issue.id.value_or(QString()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    // The reply is sent while the dialog shows: a refusal keeps it open with the reply and says why.
    const std::optional<QString> issueId = issue.id;
    // The id is copied into the callback because saving happens later, and can happen again after
    // a refusal. A missing id is refused before the loading flag goes up, so that path has nothing
    // to undo.
    dialog->setSave([this, issueId](QString reply) -> QCoro::Task<> {
        if (!issueId)
            throw FormRefusal(nullptr, u"處理問題失敗: "_qs + u"no issue id"_qs);
        pageState().setLoading(true);
        api::ReplyIssueParam param;
        param.reply = reply;
        auto outcome = co_await m_actions.guard(attempt(m_services.issues.replyIssue(*issueId, std::move(param))));
        // The loading flag has to come down before the throw, as nothing after it runs. On success
        // it is left on, and runProcess launches the list reload once the dialog is accepted.
        if (!outcome) {
            pageState().setLoading(false);
            throw FormRefusal(outcome.failure(), adminFailureText(u"處理問題失敗: "_qs, outcome.failure()));
        }
    });
    // Turns the dialog's signals into a value the coroutine can await. finished reports whether
    // the form was accepted; destroyed covers a dialog deleted without finishing, for which the
    // wait would otherwise have no result. The lambdas hold copies of the completer, so they don't
    // refer to this coroutine's frame.
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed](int result) mutable { closed.complete(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    // False means cancelled or destroyed: nothing was sent successfully, so the list is left as it
    // is.
    const bool replied = co_await m_actions.guard(closed.value());
    if (!replied)
        co_return;
    AppToast::success(this, u"問題已成功處理"_qs);
    m_load.launch(loadData(), u"CustomerIssueManagementPage.reload"_qs);
}

void CustomerIssueManagementPage::handleCloseIssue(const api::CustomerIssue &issue)
{
    m_actions.launch(runClose(issue), u"CustomerIssueManagementPage.close"_qs);
}

// Sends the close request directly, without a dialog. The id is checked before the loading flag is
// raised; a failed request lowers the flag and shows the reason, while success leaves it up and
// goes on to the reload.
QCoro::Task<> CustomerIssueManagementPage::runClose(api::CustomerIssue issue)
{
    if (!issue.id) {
        AppToast::error(this, u"關閉問題失敗: "_qs + u"no issue id"_qs);
        co_return;
    }
    pageState().setLoading(true);
    auto outcome = co_await m_actions.guard(attempt(m_services.issues.closeIssue(*issue.id)));
    if (!outcome) {
        pageState().setLoading(false);
        AppToast::error(this, adminFailureText(u"關閉問題失敗: "_qs, outcome.failure()));
        co_return;
    }
    AppToast::success(this, u"問題已成功關閉"_qs);
    // The reload runs under m_load like a search, with the filters and page unchanged. Under the
    // pending filter, an issue that has just been closed therefore no longer matches the request.
    m_load.launch(loadData(), u"CustomerIssueManagementPage.reload"_qs);
}

} // namespace porlu::features::admin

#include "moc_customer_issue_management_page.cpp"
