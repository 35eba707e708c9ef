/*
 * Declares an admin page that keeps two lists side by side, knowledge entries and pending
 * questions, each with its own load, page state, view and refresh button, plus two counts fetched
 * apart from them. The free functions turn one entry or question into table cells, a card or its
 * action widget; they take no page, so a press reaches the outside through the callbacks handed
 * in. The page's public actions take references and return at once, while the private coroutines
 * beneath take their own copies of the data.
 */
#pragma once

#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_list_load.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/knowledge_entry.h"
#include "porlu/api/model/knowledge_response.h"
#include "porlu/api/model/pending_question_response.h"
#include "porlu/api/model/resolve_request.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTabWidget;
class QVBoxLayout;

namespace porlu::core {
class KnowledgeRepository;
class Logger;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminDataView;
class AdminPageState;
class AdminStatCard;
class DropdownField;

// ---- the question statuses ------------------------------------------------------------------------------

struct QuestionStatusLook {
    QString label;
    QColor colour;
};
// "待處理" orange, "已回覆" green, "已忽略" grey; any other status its own text ("N/A" when absent) in grey.
QuestionStatusLook questionStatusLook(const std::optional<QString> &status);
// Whether the question still takes a reply or an ignore: any status but "RESOLVED" and "IGNORED".
bool isOpenQuestion(const std::optional<QString> &status);

// ---- rows and cards -------------------------------------------------------------------------------------

using KnowledgeRowAction = std::function<void(const api::KnowledgeResponse &)>;
using QuestionRowAction = std::function<void(const api::PendingQuestionResponse &)>;

// The callback takes the whole entry and not just an id, so the receiver has its texts at hand
// without looking the row up again.
QList<AdminCell> buildKnowledgeRowCells(const api::KnowledgeResponse &entry, bool loading, KnowledgeRowAction onDelete);
QWidget *buildKnowledgeCard(const api::KnowledgeResponse &entry, bool loading, KnowledgeRowAction onDelete,
                            QWidget *parent);
QWidget *buildKnowledgeActions(const api::KnowledgeResponse &entry, bool loading, KnowledgeRowAction onDelete,
                               QWidget *parent);
// Both callbacks have the same type, so swapping them still compiles: ignore comes first, resolve
// second, here and in the two builders below.
QList<AdminCell> buildPendingRowCells(const api::PendingQuestionResponse &question, bool loading,
                                      QuestionRowAction onIgnore, QuestionRowAction onResolve);
QWidget *buildPendingCard(const api::PendingQuestionResponse &question, bool loading, QuestionRowAction onIgnore,
                          QuestionRowAction onResolve, QWidget *parent);
// Null for a question that is no longer open.
QWidget *buildPendingActions(const api::PendingQuestionResponse &question, bool loading, QuestionRowAction onIgnore,
                             QuestionRowAction onResolve, QWidget *parent);

// ---- the page -------------------------------------------------------------------------------------------

// The assistant's knowledge base and the questions that wait for an administrator: four figures, then a tab
// of the entries (search, add, delete) and a tab of the questions (status filter, reply, ignore).
class KnowledgeManagementPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNarrowWidth = 600;

    explicit KnowledgeManagementPage(core::KnowledgeRepository &repository, QWidget *parent = nullptr);
    // Defined in the source file, where the types that are only forward-declared here can be
    // complete.
    ~KnowledgeManagementPage() override;

    // A reference to the page's own list, not a snapshot: copy it before holding on to it across a
    // reload.
    const QList<api::KnowledgeResponse> &knowledge() const { return m_knowledge; }
    const QList<api::PendingQuestionResponse> &pending() const { return m_pending; }
    // A separate figure, not the size of knowledge(), so the two need not agree, for instance
    // while a keyword narrows the list.
    qint64 knowledgeCount() const { return m_knowledgeCount; }
    qint64 pendingCount() const { return m_pendingCount; }
    const std::optional<QString> &keyword() const { return m_keyword; }
    const std::optional<QString> &statusFilter() const { return m_statusFilter; }
    // Asked per tab, since each list has its own load and one can be waiting while the other is at
    // rest.
    bool isKnowledgeLoading() const;
    bool isPendingLoading() const;
    bool isNarrow() const { return m_narrow; }
    QTabWidget *tabs() const { return m_tabs; }
    AdminDataView *knowledgeView() const { return m_knowledgeView; }
    AdminDataView *pendingView() const { return m_pendingView; }
    // The search line, shown on narrow windows only.
    QLineEdit *searchField() const { return m_searchEdit; }
    QToolButton *searchClearButton() const { return m_searchClear; }
    DropdownField *statusField() const { return m_status; }
    QWidget *pendingBadge() const { return m_badge; }
    QWidget *statistics() const { return m_statistics; }
    QList<AdminStatCard *> statCards() const;
    // The dialog the page has open now, if any.
    QDialog *openDialog() const;

    // A QCoro task starts running when it is called, so the load is under way even before the
    // caller awaits the result.
    QCoro::Task<> loadKnowledge(bool showLoading = true);
    QCoro::Task<> loadPending(bool showLoading = true);
    QCoro::Task<> loadCounts();
    // What the search field does: the text, none when empty, and a quiet reload.
    void searchFor(const QString &text);
    void clearSearch();
    // An empty optional stands for no filter, which differs from a filter that holds an empty
    // text.
    void chooseStatus(const std::optional<QString> &status);
    void addKnowledge();
    void deleteKnowledge(const api::KnowledgeResponse &entry);
    void ignoreQuestion(const api::PendingQuestionResponse &question);
    void resolveQuestion(const api::PendingQuestionResponse &question);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> runAdd();
    // The entry comes by value because a coroutine's frame keeps its by-value parameters. With a
    // reference, the row could be replaced by a reload during a suspension and leave the coroutine
    // reading a dead object. The same holds for the other parameters passed by value below.
    QCoro::Task<> runDelete(api::KnowledgeResponse entry);
    QCoro::Task<> runIgnore(api::PendingQuestionResponse question);
    QCoro::Task<> runResolve(api::PendingQuestionResponse question);
    QCoro::Task<> sendEntry(api::KnowledgeEntry entry);
    QCoro::Task<> sendResolution(qint64 id, api::ResolveRequest request);
    QCoro::Task<> reloadKnowledgeAndCounts();
    QCoro::Task<> reloadPendingAndCounts();
    QWidget *buildKnowledgeTab();
    QWidget *buildPendingTab();
    void followWidth();
    void showStatistics();
    void showKnowledge();
    void showPending();
    void followLoading();

    // Held by reference and not owned: the repository has to outlive the page.
    core::KnowledgeRepository &m_repository;
    core::Logger &m_logger;
    std::shared_ptr<AdminPageState> m_knowledgeState;
    std::shared_ptr<AdminPageState> m_pendingState;
    // One load object per list, so that a load of the entries and a load of the questions are
    // tracked independently.
    AdminListLoad m_knowledgeLoad;
    AdminListLoad m_pendingLoad;
    // The counts have a scope apart from the user's actions, so either group of coroutines can be
    // handled without touching the other.
    core::CoroutineScope m_countsScope;
    core::CoroutineScope m_actions;

    QList<api::KnowledgeResponse> m_knowledge;
    QList<api::PendingQuestionResponse> m_pending;
    qint64 m_knowledgeCount = 0;
    qint64 m_pendingCount = 0;
    std::optional<QString> m_keyword;
    std::optional<QString> m_statusFilter;
    bool m_narrow = false;
    bool m_arranged = false;

    // These pointers start null, so the accessors above return null until the widgets have been
    // built.
    QVBoxLayout *m_column = nullptr;
    QWidget *m_statistics = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_badge = nullptr;
    AdminDataView *m_knowledgeView = nullptr;
    AdminDataView *m_pendingView = nullptr;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QToolButton *m_searchClear = nullptr;
    DropdownField *m_status = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_knowledgeRefresh = nullptr;
    QPushButton *m_pendingRefresh = nullptr;
    // A QPointer turns null by itself when the dialog is destroyed, so a closed and deleted dialog
    // leaves no dangling pointer behind.
    QPointer<QDialog> m_dialog;
};

} // namespace porlu::features::admin
