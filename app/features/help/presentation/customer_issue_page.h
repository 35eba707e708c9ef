#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/customer_issue.h"

#include <QCoroTask>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabBar;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class CustomerIssueRepository;
} // namespace porlu::core

namespace porlu::features::help {

struct CustomerIssueServices {
    core::AppRouter *router = nullptr; // none: the back button does nothing
    std::unique_ptr<core::CustomerIssueRepository> issues;
};

// What the create dialog hands back: one of the eight type words and the description as typed.
struct IssueDraft {
    QString type;
    QString content;
};

// The dialog that collects a new issue: its type, the security reminder and a description of at most 600
// characters (typed or pasted); a blank description is refused before anything is sent.
class CreateIssueDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxLength = 600;
    // The type words in the order offered.
    static const QStringList &typeValues();
    // The text a type shows; "Unknown" for none or one outside the list.
    static QString typeText(const QString &type);

    explicit CreateIssueDialog(QWidget *parent = nullptr);
    IssueDraft draft() const;
    QComboBox *typeBox() const { return m_type; }
    QPlainTextEdit *description() const { return m_description; }
    QLabel *errorLabel() const { return m_error; }

private:
    void keepWithinLimit();
    void submit();

    QComboBox *m_type = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_error = nullptr;
};

// "/customer-issues": the signed-in user's support issues, loaded in one search (page 1, 50) and divided among
// the pending, replied and closed tabs, each labelled with its count over all loaded issues; and the dialog
// that files a new one. Only the newest of overlapping loads applies.
class CustomerIssuePage : public QWidget
{
    Q_OBJECT

public:
    static const QStringList &tabStatuses(); // PENDING, REPLIED, CLOSED
    // The type the server is sent for a dialog type: ACCOUNT_SECURITY_SCAM as SELLER_BUYER_COMMUNICATION,
    // anything unknown as OTHER.
    static QString requestTypeOf(const QString &type);
    // "yyyy-MM-dd HH:mm:ss": a UTC or offset time in local time, a zone-less one as given.
    static QString formatCreatedAt(const std::optional<api::WireDateTime> &createdAt);

    explicit CustomerIssuePage(CustomerIssueServices services, QWidget *parent = nullptr);
    ~CustomerIssuePage() override;

    QTabBar *tabBar() const { return m_tabBar; }
    bool isLoading() const { return m_loading; }
    const QList<api::CustomerIssue> &issues() const { return m_issues; }
    const QList<api::CustomerIssue> &filteredIssues() const { return m_filtered; }
    const core::PageLoad &load() const { return m_load; }
    // The dialog while it is open.
    CreateIssueDialog *createDialog() const { return m_dialog; }

    QCoro::Task<> loadCustomerIssues();
    QCoro::Task<> showCreateIssueDialog();
    QCoro::Task<> createIssue(QString type, QString content);

private:
    void filterIssues();
    void retitleTabs();
    void render();
    QWidget *buildIssueCard(const api::CustomerIssue &issue);

    CustomerIssueServices m_services;
    QList<api::CustomerIssue> m_issues;
    QList<api::CustomerIssue> m_filtered;
    bool m_loading = true;

    QTabBar *m_tabBar = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QPointer<QWidget> m_listBody;
    QPointer<CreateIssueDialog> m_dialog;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::help
