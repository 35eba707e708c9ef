/*
 * Declares the admin pages for orders, disputes and customer issues, with the dialogs they open
 * and the helpers for order statuses. The pages share one shape: setters store the filters,
 * searchParam() builds the request from them, a loadData() coroutine fetches the rows, and
 * dataList() hands them to the base page. A dialog is tracked by a QPointer, and coroutine scopes
 * stand beside the data. The judge and reply dialogs can close with a result for the caller to
 * read, or stay open while the answer is sent so that a refusal keeps what was typed.
 */
#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/presentation/widgets/admin_form_refusal.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/model/customer_issue.h"
#include "porlu/api/model/dispute.h"
#include "porlu/api/model/dispute_judgment_param.h"
#include "porlu/api/model/dispute_query_result.h"
#include "porlu/api/model/dispute_search_param.h"
#include "porlu/api/model/dispute_statistics_dto.h"
#include "porlu/api/model/issue_search_param.h"
#include "porlu/api/model/order.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/order_search_param.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// Pointers are all that the declarations below need; a source file that calls into these widgets
// must include their headers.
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace porlu::api {
class AdminDisputesApi;
class AdminOrdersApi;
} // namespace porlu::api

namespace porlu::core {
class CustomerIssueRepository;
}

namespace porlu::features::admin {

class DropdownField;
class StatusDropdownField;
class TextInputField;
class DateRangePickerField;

// ---- order statuses -------------------------------------------------------------------------------------

struct AdminOrderStatusEntry {
    api::OrderStatusEnum status;
    // Already in the language of the moment the list was built, so a list kept across a language
    // change shows the old texts.
    QString label;
    std::optional<QColor> color; // none: grey
};

// The 31 order statuses in the order the filter and the labels use, with their texts in the current language.
QList<AdminOrderStatusEntry> adminOrderStatuses();
// The status's label, none for a status outside the table.
std::optional<QString> adminOrderStatusLabel(api::OrderStatusEnum status);
// Returns a plain QColor, unlike the optional of the table, so an entry without a colour has to be
// resolved to grey here and callers need no fallback.
QColor adminOrderStatusColor(api::OrderStatusEnum status);
// The amount as the wire wrote it: 100 stays "100", 12.5 stays "12.5".
QString adminWireAmountText(const api::Number &value);
// A record's card on narrow windows: a rounded surface with a thin border, in either theme.
void styleAdminRecordCard(QFrame *card);

// ---- order management -----------------------------------------------------------------------------------

struct AdminOrdersServices {
    api::AdminOrdersApi &orders;
};

class OrderManagementPage : public BaseManagementPage<api::Order>
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // `clock` supplies the time, so a caller can pin "today" to a fixed moment. An empty
    // std::function throws when called, so the default `{}` needs a replacement before first use.
    OrderManagementPage(AdminOrdersServices services, QWidget *parent = nullptr,
                        std::shared_ptr<AdminPageState> state = nullptr, Clock clock = {});
    ~OrderManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Order> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Order &order) override;
    QWidget *buildCard(const api::Order &order, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Order &order, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The body of the next search, from the filter values the bar shows.
    api::OrderSearchParam searchParam() const;
    // Gives access without a copy, but only to the current rows: don't hold the reference across a
    // reload.
    const QList<api::Order> &orders() const { return m_orders; }
    void onSearch();
    void onClear();
    // The three figures of the cards.
    qint64 todayOrders();
    // None of the three figure getters is const, so they may refresh stored figures while being
    // read and can't be called from const methods such as dataList().
    qint64 pendingOrders();
    core::DecimalAmount todayAmount();
    // The detail dialog opened last, while it is open.
    QDialog *openDialog() const { return m_dialog; }

    // The filters as the bar sets them.
    void setOrderNumber(const std::optional<QString> &text);
    // Here and in the other optional setters, none means that the filter is not set. That is
    // different from a value that happens to be empty, such as an empty order number.
    void setDateType(std::optional<api::OrderSearchParamSearchDateTypeEnum> type);
    void setTimeRange(const QDateTime &start, const QDateTime &end);
    void setStatus(std::optional<api::OrderStatusEnum> status);
    void setBuyerId(const std::optional<QString> &text);
    void setSellerId(const std::optional<QString> &text);

private:
    // A coroutine: filters can change while it is suspended, so a request should rest on the
    // values read when it was built.
    QCoro::Task<> loadData(bool withFilters);
    void computeStats();
    void showDetails(const QString &orderId);
    void rebuildQuery();

    AdminOrdersServices m_services;
    Clock m_clock;
    AdminListLoad m_load;
    QList<api::Order> m_orders;
    std::optional<api::OrderSearchParamSearchDateTypeEnum> m_dateType;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
    std::optional<api::OrderStatusEnum> m_status;
    std::optional<QString> m_orderNumber;
    std::optional<QString> m_buyerId;
    std::optional<QString> m_sellerId;
    TimedStatCache m_stats;
    // Stands beside m_stats, so both must be renewed together; otherwise the amount card and the
    // count cards would describe different sets of orders.
    core::DecimalAmount m_todayAmount;
    // Does not own the dialog. It becomes null when the dialog is deleted, by whatever path that
    // happens.
    QPointer<QDialog> m_dialog;
    // Members are destroyed in reverse order, so this scope goes before the rows, filters and API
    // reference above it.
    core::CoroutineScope m_actions;
};

// ---- order detail ---------------------------------------------------------------------------------------

class AdminOrderDetailDialog : public QDialog
{
    Q_OBJECT

public:
    // The id is taken by value and kept, because loading goes on after the constructor has
    // returned. The API is kept by reference and must outlive the dialog.
    AdminOrderDetailDialog(api::AdminOrdersApi &api, QString orderId, QWidget *parent = nullptr);
    ~AdminOrderDetailDialog() override;

    bool isLoading() const { return m_loading; }
    // Test the optional before use, even when isLoading() is false: the two are separate fields,
    // and the end of loading does not by itself prove that there is a detail.
    const std::optional<api::OrderQueryResult> &detail() const { return m_detail; }
    // The blocked action's line: the label, "：" and the reason message, else the reason code.
    static QString blockedActionText(const api::OrderActionState &action);
    static QString actionLabel(const api::OrderActionState &action);
    // Accepts none too, so a delivery without a status can be passed on without a check by the
    // caller.
    static QString deliveryStatusText(const std::optional<api::DeliveryDetailStatusEnum> &status);
    void copyToClipboard(const QString &value, const QString &label);

private:
    QCoro::Task<> loadOrderDetails();
    void showContent();
    QWidget *buildOrderInfo(const api::Order &order);
    QWidget *buildActionMetadataInfo(const api::OrderQueryResult &detail);
    QWidget *buildDeliveryInfo(const api::DeliveryDetail &delivery);

    api::AdminOrdersApi &m_api;
    QString m_orderId;
    // True from construction, so the dialog counts as loading before its coroutine has run a step.
    bool m_loading = true;
    std::optional<api::OrderQueryResult> m_detail;
    QWidget *m_body = nullptr;
    // Declared after m_detail and m_body, so it is destroyed before them.
    core::CoroutineScope m_load;
};

// Opens the order's detail over `context`; completes when it closes.
QCoro::Task<> showAdminOrderDetailDialog(QWidget *context, api::AdminOrdersApi &api, QString orderId);

// ---- disputes -------------------------------------------------------------------------------------------

struct JudgeDisputeResult {
    api::DisputeJudgmentParamFaultTypeEnum faultType;
    // None means that the decision carries no amount, which is not the same as an amount of zero.
    std::optional<core::DecimalAmount> partialRefundAmount;
    QString comment;
};

// Works in two modes. By default the decision is the dialog's result, as present() returns it;
// after setSendsFromPage(true) a confirm emits judgementChosen() and the page decides when the
// dialog closes.
class JudgeDisputeDialog : public QDialog
{
    Q_OBJECT

public:
    JudgeDisputeDialog(QString disputeId, QWidget *parent = nullptr);

    QButtonGroup *faultGroup() const { return m_group; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *amountError() const { return m_amountError; }
    QPlainTextEdit *noteField() const { return m_note; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    void chooseFault(api::DisputeJudgmentParamFaultTypeEnum type);
    // None until a decision has been confirmed; a copy, so it stays valid after the dialog is
    // gone.
    std::optional<JudgeDisputeResult> judgement() const { return m_result; }
    QLabel *refusalLabel() const { return m_refusal; }

    // Opens the dialog over `context`; the decision, or none when it is cancelled.
    static QCoro::Task<std::optional<JudgeDisputeResult>> present(QWidget *context, QString disputeId);

    // The page sends the judgement while the dialog stays open: a confirm then only announces it, and the
    // page closes the dialog once the server took it, or tells the refusal in it with everything typed kept.
    void setSendsFromPage(bool sendsFromPage) { m_sendsFromPage = sendsFromPage; }
    // For the mode where the page sends: the dialog is still open at this point, and the user can
    // correct the input and confirm again.
    void showRefusal(const QString &text, bool amountMissing);
    void setSending(bool sending);

Q_SIGNALS:
    // Carries no data; a receiver reads the decision from judgement(), so m_result must be set
    // before this is emitted.
    void judgementChosen();

private:
    void followInput();

    // Starts as none, so "nothing chosen yet" can be told from every real fault type.
    std::optional<api::DisputeJudgmentParamFaultTypeEnum> m_fault;
    // This pointer and those down to m_refusal have no default value, so the constructor must set
    // them before a getter is called.
    QButtonGroup *m_group;
    QWidget *m_amountBox;
    QLineEdit *m_amount;
    QLabel *m_amountError;
    QPlainTextEdit *m_note;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    QLabel *m_refusal;
    bool m_sendsFromPage = false;
    bool m_sending = false;
    std::optional<JudgeDisputeResult> m_result;
};

// Lets the detail dialog show texts and start a judgement without knowing the page. The text
// functions take optionals and so must cope with none. Whatever the functions capture must live as
// long as they can still be called.
struct DisputeDetailTexts {
    std::function<QString(const std::optional<api::DisputeStatusEnum> &)> statusText;
    std::function<QString(const std::optional<api::DisputeOutcomeEnum> &)> outcomeText;
    std::function<QString(const std::optional<api::OrderStatusEnum> &)> orderStatusText;
    std::function<QString(const std::optional<api::WireDateTime> &)> dateText;
    std::function<bool(const api::Dispute &)> canJudge;
    std::function<void(const api::Dispute &)> judge;
};

class DisputeDetailDialog : public QDialog
{
    Q_OBJECT

public:
    // `row` comes along with `detail` because canJudge and judge take an api::Dispute. None of the
    // arguments has a field here, so a handler that runs after construction must hold its own copy
    // of what it needs.
    DisputeDetailDialog(api::DisputeQueryResult detail, api::Dispute row, DisputeDetailTexts texts,
                        QWidget *parent = nullptr);

    // Null when no button was made, so check it before use.
    QPushButton *judgeButton() const { return m_judge; }
    // The value of a row by its label, for the tests; empty when the dialog has no such row.
    QString rowValue(const QString &label) const;

private:
    QPushButton *m_judge = nullptr;
    // One label per key: inserting a second row with the same label replaces the first, and
    // rowValue() would then find only the later one. The labels shown must therefore differ.
    QHash<QString, QLabel *> m_values;
};

struct AdminDisputesServices {
    api::AdminDisputesApi &disputes;
};

// Unlike the order page, it has two loads, one for the rows and one for the statistics. Each has
// its own coroutine and its own result, so one can be there while the other is still missing.
class DisputeManagementPage : public BaseManagementPage<api::Dispute>
{
    Q_OBJECT

public:
    DisputeManagementPage(AdminDisputesServices services, QWidget *parent = nullptr,
                          std::shared_ptr<AdminPageState> state = nullptr);
    ~DisputeManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Dispute> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Dispute &dispute) override;
    QWidget *buildCard(const api::Dispute &dispute, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Dispute &dispute, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    const QList<api::Dispute> &disputes() const { return m_disputes; }
    // None as long as no statistics are stored, so the cards need a display for that case as well
    // as for real figures.
    const std::optional<api::DisputeStatisticsDTO> &statistics() const { return m_statistics; }
    bool isStatisticsLoading() const { return m_statisticsLoading; }
    api::DisputeSearchParam searchParam() const;
    void onSearch();
    void onClear();
    void setStatus(std::optional<api::DisputeSearchParamStatusEnum> status);
    // Takes text while m_buyerId is a number, so the input has to be parsed before it can be a
    // filter.
    void setBuyerText(const QString &text);
    void setDateRange(const QDateTime &start, const QDateTime &end);
    // The figure of a status card ("PENDING", "COMPLETED", "REJECTED") or the total ("").
    qint64 statusCount(const QString &status) const;
    QString resolutionRate() const;
    static QString statusText(const std::optional<api::DisputeStatusEnum> &status);
    void showDisputeDetails(const api::Dispute &dispute);
    void handleJudgeDispute(const api::Dispute &dispute);
    QDialog *openDialog() const { return m_dialog; }

protected:
    void firstLoad() override;

private:
    QCoro::Task<> loadData();
    QCoro::Task<> loadStatistics();
    // Takes the dispute by value: the copy lives in the coroutine, while a reference to a row
    // could dangle if m_disputes is replaced while the dialog is open.
    QCoro::Task<> runDetails(api::Dispute dispute);
    // By value for the same reason; the judgement must apply to the row the user chose, whatever a
    // reload does to the list.
    QCoro::Task<> runJudge(api::Dispute dispute);
    void refreshCards();

    AdminDisputesServices m_services;
    AdminListLoad m_load;
    QList<api::Dispute> m_disputes;
    std::optional<api::DisputeStatisticsDTO> m_statistics;
    bool m_statisticsLoading = false;
    std::optional<api::DisputeSearchParamStatusEnum> m_status;
    std::optional<qint64> m_buyerId;
    std::optional<qint64> m_sellerId;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    // The widgets can be deleted apart from this list, which leaves null entries behind; check
    // each one before updating it.
    QList<QPointer<QWidget>> m_cards;
    QPointer<QDialog> m_dialog;
    // Separate from m_actions, so what is done to the statistics scope does not touch a judgement
    // that is under way.
    core::CoroutineScope m_statisticsScope;
    core::CoroutineScope m_actions;
};

// ---- customer issues ------------------------------------------------------------------------------------

class ProcessIssueDialog : public QDialog
{
    Q_OBJECT

public:
    ProcessIssueDialog(const QString &issueId, QWidget *parent = nullptr);

    QPlainTextEdit *replyField() const { return m_reply; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *confirmButton() const { return m_confirm; }
    // Optional, so a dialog closed without a reply can be told from one that has a text.
    std::optional<QString> reply() const { return m_result; }
    QLabel *refusalLabel() const { return m_refusal; }
    // With a save action the dialog stays open while it sends the reply, closes when it succeeds, and keeps
    // the reply with the reason when it is refused.
    using Save = std::function<QCoro::Task<>(QString reply)>;
    // Captures of a coroutine lambda live in the lambda object, not in the coroutine, so the Save
    // must be kept alive until its task has finished.
    void setSave(Save save);
    void confirm();

private:
    // The widget pointers here have no default and depend on the constructor; only m_submitter
    // starts out null.
    QPlainTextEdit *m_reply;
    QLabel *m_error;
    QLabel *m_refusal;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    std::optional<QString> m_result;
    // Null until a submitter has been made, so a dialog used without a save action must not go
    // through it.
    AdminFormSubmitter *m_submitter = nullptr;
};

struct AdminCustomerIssuesServices {
    // A repository here, where the order and dispute pages hold an API object; it too is only
    // referenced and must outlive the page.
    core::CustomerIssueRepository &issues;
};

class CustomerIssueManagementPage : public BaseManagementPage<api::CustomerIssue>
{
    Q_OBJECT

public:
    CustomerIssueManagementPage(AdminCustomerIssuesServices services, QWidget *parent = nullptr,
                                std::shared_ptr<AdminPageState> state = nullptr);
    ~CustomerIssueManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::CustomerIssue> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::CustomerIssue &issue) override;
    QWidget *buildCard(const api::CustomerIssue &issue, QWidget *parent) override;
    QWidget *buildActionButtons(const api::CustomerIssue &issue, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The reference follows m_issues; the run coroutines below take a copy of their issue instead
    // of relying on it.
    const QList<api::CustomerIssue> &issues() const { return m_issues; }
    api::IssueSearchParam searchParam() const;
    void onSearch();
    void onClear();
    void setType(std::optional<api::IssueSearchParamIssueTypeEnum> type);
    void setStatus(std::optional<api::IssueSearchParamStatusEnum> status);
    void setUsername(const std::optional<QString> &name);
    void setDateRange(const QDateTime &start, const QDateTime &end);
    QString resolutionRate() const;
    void showIssueDetails(const api::CustomerIssue &issue);
    void handleProcessIssue(const api::CustomerIssue &issue);
    void handleCloseIssue(const api::CustomerIssue &issue);
    QDialog *openDialog() const { return m_dialog; }

private:
    QCoro::Task<> loadData();
    // This and the two coroutines after it own their issue, so the show and handle methods can
    // start them from a row that may be gone before they finish.
    QCoro::Task<> runDetails(api::CustomerIssue issue);
    QCoro::Task<> runProcess(api::CustomerIssue issue);
    QCoro::Task<> runClose(api::CustomerIssue issue);

    AdminCustomerIssuesServices m_services;
    AdminListLoad m_load;
    QList<api::CustomerIssue> m_issues;
    std::optional<api::IssueSearchParamStatusEnum> m_status;
    std::optional<api::IssueSearchParamIssueTypeEnum> m_type;
    std::optional<QString> m_username;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    QPointer<QDialog> m_dialog;
    // Comes after m_issues and m_dialog, so it is destroyed while both still exist.
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
