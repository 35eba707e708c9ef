#include "features/admin/orders/dispute_management_page.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/sort_helper.h"
#include "features/admin/framework/sortable_columns.h"
#include "features/admin/orders/dispute_detail_dialog.h"
#include "features/admin/orders/dispute_display.h"
#include "features/admin/orders/judge_dispute_dialog.h"
#include "features/admin/orders/order_display.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/admin_disputes_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>

namespace porlu::features::admin {

using namespace core;

namespace {

const SortHelper::ColumnFields &disputeColumnFields()
{
    static const SortHelper::ColumnFields fields{
        {0, u"id"_qs}, {1, u"status"_qs}, {2, u"buyerId"_qs}, {3, u"sellerId"_qs}, {4, u"sellerReply"_qs}};
    return fields;
}

std::optional<QString> disputeStatusLabel(api::DisputeStatusEnum status)
{
    const auto &l = l10n::catalogue();
    switch (status.value()) {
    case api::DisputeStatusEnum::PENDING: return l.adminDisputeStatusPending();
    case api::DisputeStatusEnum::COMPLETED: return l.adminDisputeStatusCompleted();
    case api::DisputeStatusEnum::REJECTED: return l.rejected();
    default: return std::nullopt;
    }
}

QColor disputeStatusColor(api::DisputeStatusEnum status)
{
    switch (status.value()) {
    case api::DisputeStatusEnum::PENDING: return QColor(kDisputeOrange);
    case api::DisputeStatusEnum::COMPLETED: return QColor(kDisputeGreen);
    case api::DisputeStatusEnum::REJECTED: return QColor(kDisputeRed);
    default: return QColor(kDisputeGrey);
    }
}

QString disputeFieldValue(const QString &field, const api::Dispute &dispute)
{
    if (field == u"id"_qs)
        return dispute.id;
    if (field == u"status"_qs)
        return DisputeManagementPage::statusText(dispute.status);
    if (field == u"buyerId"_qs)
        return QString::number(dispute.buyerId);
    if (field == u"sellerId"_qs)
        return QString::number(dispute.sellerId);
    if (field == u"sellerReply"_qs)
        return disputeAnswered(dispute) ? u"已回應"_qs : u"尚未回應"_qs;
    return QString();
}

QString disputeOutcomeText(const std::optional<api::DisputeOutcomeEnum> &outcome)
{
    return outcome ? outcome->wireText() : u"-"_qs;
}

QString disputeDateText(const std::optional<api::WireDateTime> &value)
{
    return value ? DateTimeFormatter::format(value, DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs) : u"-"_qs;
}

QLabel *disputeChip(const api::Dispute &dispute, QWidget *parent)
{
    const std::optional<QString> label = disputeStatusLabel(dispute.status);
    auto *chip = core::makeTextLabel(label.value_or(u"?"_qs), parent);
    chip->setTextFormat(Qt::PlainText);
    chip->setObjectName(u"disputeStatusChip"_qs);
    core::setPill(chip, core::PillLook::solid, core::PillSize::small, disputeStatusColor(dispute.status));
    return chip;
}

// A widget cell that also carries its text.
AdminCell disputeWidgetCell(QString text, std::function<QWidget *(QWidget *)> make)
{
    AdminCell cell = AdminCell::widget([make](QWidget *parent) -> QWidget * {
        auto *box = new QWidget(parent);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(make(box));
        line->addStretch(1);
        return box;
    });
    cell.text = std::move(text);
    return cell;
}

AdminCell disputeStatusCell(const api::Dispute &dispute)
{
    return disputeWidgetCell(disputeStatusLabel(dispute.status).value_or(u"?"_qs),
                             [dispute](QWidget *parent) { return disputeChip(dispute, parent); });
}

// Whether the seller answered: an icon and its word, green or orange.
AdminCell sellerReplyCell(const api::Dispute &dispute)
{
    const bool answered = disputeAnswered(dispute);
    const QString text = answered ? u"已回應"_qs : u"尚未回應"_qs;
    return disputeWidgetCell(text, [answered, text](QWidget *parent) -> QWidget * {
        const QColor colour = answered ? QColor(kDisputeGreen) : QColor(kDisputeOrange);
        auto *box = new QWidget(parent);
        box->setObjectName(u"sellerReplyStatus"_qs);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new IconLabel(answered ? u"check_circle"_qs : u"pending"_qs, 16, colour, box));
        QLabel *label = disputePlainLabel(text, box);
        label->setWordWrap(false);
        core::setTextColour(label, colour);
        line->addWidget(label);
        return box;
    });
}

QWidget *disputeInfoRow(const QString &label, const QString &value, QWidget *parent,
                        std::optional<QColor> colour = std::nullopt)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(disputePlainLabel(label, row));
    line->addStretch(1);
    QLabel *shown = disputePlainLabel(value, row);
    shown->setAlignment(Qt::AlignRight);
    if (colour)
        core::setTextColour(shown, *colour);
    line->addWidget(shown);
    return row;
}

QCoro::Task<> awaitDisputeDialogClosed(QDialog *dialog)
{
    Completer<bool> closed;
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    co_await closed.value();
}

} // namespace

DisputeManagementPage::DisputeManagementPage(AdminDisputesServices services, QWidget *parent,
                                             std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Dispute>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"加載爭議列表失敗: "_qs)
{
    setObjectName(u"disputeManagementPage"_qs);
}

DisputeManagementPage::~DisputeManagementPage() = default;

QString DisputeManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageDisputes();
}

QString DisputeManagementPage::statusText(const std::optional<api::DisputeStatusEnum> &status)
{
    if (!status)
        return l10n::catalogue().transactionUnknown();
    return disputeStatusLabel(*status).value_or(l10n::catalogue().transactionUnknown());
}

QStringList DisputeManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), *disputeStatusLabel(api::DisputeStatusEnum::PENDING),
            *disputeStatusLabel(api::DisputeStatusEnum::COMPLETED),
            *disputeStatusLabel(api::DisputeStatusEnum::REJECTED)};
}

void DisputeManagementPage::setStatus(std::optional<api::DisputeSearchParamStatusEnum> status)
{
    m_status = status;
}

void DisputeManagementPage::setBuyerText(const QString &text)
{
    m_buyerId = readAdminInteger(text);
}

void DisputeManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_startDate = start;
    m_endDate = end;
    rebuildSections();
}

QList<QWidget *> DisputeManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_startDate,
        .endDate = m_endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"disputeQueryRange"_qs);
    using S = api::DisputeSearchParamStatusEnum;
    auto *status = QueryFieldBuilder::buildStatusField(
        QueryStatusSettings<int>{.label = l.disputeStatus(),
                                 .value = m_status ? std::optional<int>(int(m_status->value())) : std::nullopt,
                                 .options = {{int(S::PENDING), u"待處理"_qs},
                                             {int(S::COMPLETED), u"已完成"_qs},
                                             {int(S::REJECTED), u"已拒絕"_qs}},
                                 .onChanged = [this](const int &value) { setStatus(S(S::Value(value))); },
                                 .hint = l.selectDisputeStatus()});
    status->setObjectName(u"disputeQueryStatus"_qs);
    auto *buyer = QueryFieldBuilder::buildTextField(QueryTextFieldSettings{
        .label = u"買家ID"_qs,
        .value = m_buyerId ? std::optional<QString>(QString::number(*m_buyerId)) : std::optional<QString>(QString()),
        .onChanged = [this](const QString &text) { setBuyerText(text); },
        .hint = l.enterBuyerId2(),
        .keyboardType = KeyboardType::number});
    buyer->setObjectName(u"disputeQueryBuyer"_qs);
    auto *bar = new QueryFormBar(
        {range, status, buyer}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"disputeQueryBar"_qs);
    bar->searchButton()->setObjectName(u"disputeQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"disputeQueryClear"_qs);
    return {bar};
}

qint64 DisputeManagementPage::statusCount(const QString &status) const
{
    if (status.isEmpty()) {
        if (m_statistics && m_statistics->totalDisputes)
            return *m_statistics->totalDisputes;
        return m_disputes.size();
    }
    if (m_statistics) {
        if (const qint64 *count = m_statistics->disputesByStatus.find(status))
            return *count;
    }
    qint64 rows = 0;
    for (const api::Dispute &dispute : m_disputes) {
        if (dispute.status.wireText() == status)
            ++rows;
    }
    return rows;
}

QString DisputeManagementPage::resolutionRate() const
{
    const qint64 total = statusCount(QString());
    if (total == 0)
        return u"0%"_qs;
    const qint64 completed = statusCount(u"COMPLETED"_qs);
    return QString::number(double(completed) * 100.0 / double(total), 'f', 1) + u"%"_qs;
}

QList<QWidget *> DisputeManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const auto card = [&](const QString &name, const QString &icon, const QString &title, const QString &value,
                          QRgb colour) {
        auto *made = new AdminStatCard(AdminStatCard::Style::compact, icon, title, value, QColor(colour), dark, parent);
        made->setObjectName(name);
        return made;
    };
    return {card(u"disputeStatTotal"_qs, u"gavel"_qs, l.totalDisputes(), QString::number(statusCount(QString())),
                 kDisputeBlue),
            card(u"disputeStatPending"_qs, u"pending_actions"_qs, u"待處理"_qs,
                 QString::number(statusCount(u"PENDING"_qs)), kDisputeOrange),
            card(u"disputeStatCompleted"_qs, u"check_circle"_qs, u"已完成"_qs,
                 QString::number(statusCount(u"COMPLETED"_qs)), kDisputeGreen),
            card(u"disputeStatRejected"_qs, u"close"_qs, u"已拒絕"_qs, QString::number(statusCount(u"REJECTED"_qs)),
                 kDisputeRed),
            card(u"disputeStatRate"_qs, u"trending_up"_qs, l.resolutionRate(), resolutionRate(), kDisputePurple)};
}

QList<AdminDataTableColumn> DisputeManagementPage::columns()
{
    const QStringList labels{u"爭議ID"_qs, u"狀態"_qs, u"買家ID"_qs, u"賣家ID"_qs, u"賣家回應"_qs};
    return sortableColumnsWithActions(labels, disputeColumnFields(), pageState(), [this] { refreshView(); });
}

QList<api::Dispute> DisputeManagementPage::dataList() const
{
    return SortHelper::sortData(disputeColumnFields(), m_disputes, &disputeFieldValue, pageState());
}

QList<AdminCell> DisputeManagementPage::buildDataRowCells(const api::Dispute &dispute)
{
    return {AdminCell::plain(dispute.id),
            disputeStatusCell(dispute),
            AdminCell::plain(QString::number(dispute.buyerId)),
            AdminCell::plain(QString::number(dispute.sellerId)),
            sellerReplyCell(dispute),
            AdminCell::widget([this, dispute](QWidget *parent) { return buildActionButtons(dispute, parent); })};
}

QWidget *DisputeManagementPage::buildActionButtons(const api::Dispute &dispute, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"disputeActions_"_qs + dispute.id);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    const bool answered = disputeAnswered(dispute);
    auto *reply = new IconLabel(answered ? u"check_circle"_qs : u"pending"_qs, 18,
                                answered ? QColor(kDisputeGreen) : QColor(kDisputeOrange), bar);
    reply->setToolTip(core::plainToolTip(answered ? u"賣家已回應"_qs : u"賣家尚未回應"_qs));
    line->addWidget(reply);
    auto *details = new QToolButton(bar);
    details->setObjectName(u"disputeDetails_"_qs + dispute.id);
    details->setIcon(kitIcon(u"info_outline"_qs, parent->palette().color(QPalette::WindowText), 20));
    details->setToolTip(core::plainToolTip(u"查看詳情"_qs));
    details->setAutoRaise(true);
    connect(details, &QToolButton::clicked, this, [this, dispute] { showDisputeDetails(dispute); });
    line->addWidget(details);
    if (dispute.status == api::DisputeStatusEnum::PENDING) {
        auto *judge = new QToolButton(bar);
        judge->setObjectName(u"disputeJudge_"_qs + dispute.id);
        judge->setIcon(kitIcon(u"gavel"_qs, parent->palette().color(QPalette::WindowText), 20));
        judge->setToolTip(core::plainToolTip(l10n::catalogue().assignLiability()));
        judge->setAutoRaise(true);
        connect(judge, &QToolButton::clicked, this, [this, dispute] { handleJudgeDispute(dispute); });
        line->addWidget(judge);
    }
    return bar;
}

QWidget *DisputeManagementPage::buildCard(const api::Dispute &dispute, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"disputeCard_"_qs + dispute.id);
    styleAdminRecordCard(card);
    auto *column = new QVBoxLayout(card);
    auto *head = new QHBoxLayout;
    QLabel *title = disputePlainLabel(u"訂單: "_qs + dispute.id, card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    head->addWidget(disputeChip(dispute, card));
    column->addLayout(head);
    column->addWidget(disputeInfoRow(u"爭議ID"_qs, dispute.id, card));
    column->addWidget(disputeInfoRow(u"買家ID"_qs, QString::number(dispute.buyerId), card));
    column->addWidget(disputeInfoRow(u"賣家ID"_qs, QString::number(dispute.sellerId), card));
    if (dispute.outcome)
        column->addWidget(disputeInfoRow(u"爭議結果"_qs, disputeOutcomeText(dispute.outcome), card));
    const bool answered = disputeAnswered(dispute);
    column->addWidget(disputeInfoRow(u"賣家回應"_qs, answered ? u"已回應"_qs : u"尚未回應"_qs, card,
                                     answered ? QColor(kDisputeGreen) : QColor(kDisputeOrange)));
    column->addWidget(disputeInfoRow(u"描述"_qs, dispute.description, card));
    auto *buttons = new QHBoxLayout;
    QPushButton *details = makeOutlinedButton(u"查看詳情"_qs, card, u"info_outline"_qs);
    details->setObjectName(u"disputeCardDetails_"_qs + dispute.id);
    connect(details, &QPushButton::clicked, this, [this, dispute] { showDisputeDetails(dispute); });
    buttons->addWidget(details, 1);
    if (dispute.status == api::DisputeStatusEnum::PENDING) {
        QPushButton *judge = makeFilledButton(l10n::catalogue().assignLiability(), card, u"gavel"_qs);
        judge->setObjectName(u"disputeCardJudge_"_qs + dispute.id);
        connect(judge, &QPushButton::clicked, this, [this, dispute] { handleJudgeDispute(dispute); });
        buttons->addWidget(judge, 1);
    }
    column->addLayout(buttons);
    return card;
}

api::DisputeSearchParam DisputeManagementPage::searchParam() const
{
    api::DisputeSearchParam param;
    // The dispute search counts pages from 0.
    param.page = pageState().currentPage() - 1;
    param.size = pageState().pageSize();
    if (m_startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_endDate);
    param.status = m_status;
    param.buyerId = m_buyerId;
    param.sellerId = m_sellerId;
    return param;
}

void DisputeManagementPage::firstLoad()
{
    m_load.launch(loadData(), u"DisputeManagementPage.load"_qs);
    m_statisticsScope.launch(loadStatistics(), u"DisputeManagementPage.statistics"_qs);
}

QCoro::Task<> DisputeManagementPage::onRefresh()
{
    co_await loadData();
    co_await loadStatistics();
}

QCoro::Task<> DisputeManagementPage::loadData()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.await(m_services.disputes.searchDisputes(searchParam()));
    if (!reply)
        co_return;
    m_disputes = reply->has_value() ? (*reply)->content : QList<api::Dispute>();
    pageState().updatePagination(std::nullopt, std::nullopt,
                                 reply->has_value() ? int((*reply)->totalElements.value_or(0)) : 0);
    refreshCards();
    refreshView();
}

QCoro::Task<> DisputeManagementPage::loadStatistics()
{
    if (m_statisticsLoading)
        co_return;
    m_statisticsLoading = true;
    std::optional<api::WireDateTime> start;
    std::optional<api::WireDateTime> end;
    if (m_startDate)
        start = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        end = api::WireDateTime::fromQDateTime(*m_endDate);
    auto outcome = co_await m_statisticsScope.guard(attempt(m_services.disputes.getDisputeStatistics(start, end)));
    m_statisticsLoading = false;
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"加載統計數據失敗: "_qs, outcome.failure()));
        co_return;
    }
    m_statistics = *outcome;
    refreshCards();
}

void DisputeManagementPage::refreshCards()
{
    rebuildSections();
}

void DisputeManagementPage::onSearch()
{
    pageState().updatePagination(1);
    m_load.launch(loadData(), u"DisputeManagementPage.search"_qs);
    m_statisticsScope.launch(loadStatistics(), u"DisputeManagementPage.statistics"_qs);
}

void DisputeManagementPage::onClear()
{
    m_status.reset();
    m_buyerId.reset();
    m_sellerId.reset();
    m_startDate.reset();
    m_endDate.reset();
    rebuildSections();
    onSearch();
}

void DisputeManagementPage::showDisputeDetails(const api::Dispute &dispute)
{
    m_actions.launch(runDetails(dispute), u"DisputeManagementPage.details"_qs);
}

QCoro::Task<> DisputeManagementPage::runDetails(api::Dispute dispute)
{
    pageState().setLoading(true);
    auto outcome = co_await m_actions.guard(attempt(m_services.disputes.getDisputeDetail1(dispute.id)));
    pageState().setLoading(false);
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"獲取爭議詳情失敗: "_qs, outcome.failure()));
        co_return;
    }
    if (!outcome->has_value()) {
        AppToast::error(this, u"獲取爭議詳情失敗"_qs);
        co_return;
    }
    DisputeDetailTexts texts{
        .statusText = [](const std::optional<api::DisputeStatusEnum> &status) { return statusText(status); },
        .outcomeText = &disputeOutcomeText,
        .orderStatusText =
            [](const std::optional<api::OrderStatusEnum> &status) { return status ? status->wireText() : u"未知"_qs; },
        .dateText = &disputeDateText,
        .canJudge = [](const api::Dispute &row) { return row.status == api::DisputeStatusEnum::PENDING; },
        .judge = [this](const api::Dispute &row) { handleJudgeDispute(row); },
    };
    auto *dialog = new DisputeDetailDialog(**outcome, dispute, std::move(texts), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->open();
    co_await m_actions.guard(awaitDisputeDialogClosed(dialog));
}

void DisputeManagementPage::handleJudgeDispute(const api::Dispute &dispute)
{
    m_actions.launch(runJudge(dispute), u"DisputeManagementPage.judge"_qs);
}

QCoro::Task<> DisputeManagementPage::runJudge(api::Dispute dispute)
{
    auto *dialog = new JudgeDisputeDialog(dispute.id, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSendsFromPage(true);
    m_dialog = dialog;
    QPointer<JudgeDisputeDialog> open(dialog);
    dialog->open();
    // Each confirm sends; a refusal stays in the dialog, with what was typed, until the judgement is taken
    // or the dialog is closed.
    for (;;) {
        Completer<bool> chosen;
        const QMetaObject::Connection confirmed = QObject::connect(dialog, &JudgeDisputeDialog::judgementChosen, dialog,
                                                                   [chosen]() mutable { chosen.complete(true); });
        const QMetaObject::Connection finished =
            QObject::connect(dialog, &QDialog::finished, dialog, [chosen](int) mutable { chosen.complete(false); });
        const QMetaObject::Connection destroyed =
            QObject::connect(dialog, &QObject::destroyed, [chosen]() mutable { chosen.complete(false); });
        const bool send = co_await m_actions.guard(chosen.value());
        QObject::disconnect(confirmed);
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
        if (!send || !open || !open->judgement())
            co_return;
        const JudgeDisputeResult result = *open->judgement();
        api::DisputeJudgmentParam param;
        param.faultType = result.faultType;
        if (result.partialRefundAmount)
            param.partialRefundAmount = result.partialRefundAmount->toNumber();
        param.comment = result.comment;
        auto outcome =
            co_await m_actions.guard(attempt(m_services.disputes.judgeDispute(dispute.id, std::move(param))));
        if (!outcome) {
            if (!open)
                co_return;
            const bool amountMissing = result.faultType == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT
                                       && !result.partialRefundAmount;
            open->showRefusal(adminFailureText(u"判定爭議責任失敗: "_qs, outcome.failure()), amountMissing);
            continue;
        }
        if (open)
            open->accept();
        break;
    }
    AppToast::success(this, u"爭議責任判定成功"_qs);
    m_load.launch(loadData(), u"DisputeManagementPage.reload"_qs);
    m_statisticsScope.launch(loadStatistics(), u"DisputeManagementPage.statistics"_qs);
}

} // namespace porlu::features::admin

#include "moc_dispute_management_page.cpp"
