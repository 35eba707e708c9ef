/*
 * Declares a page whose public methods start work and whose read-only accessors expose its state.
 * The private coroutines do the waiting and write the fields, and render and renderResult turn
 * those fields into widgets. Loading, review actions and dry runs are launched from separate
 * scopes, while m_loading is shared by the first two to keep them from overlapping.
 */
#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/product_category_change_request.h"
#include "porlu/api/model/taxonomy_dry_run_request.h"
#include "porlu/api/model/taxonomy_dry_run_response.h"

#include <QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::api {
class AdminProductTaxonomyApi;
}

namespace porlu::features::admin {

// The administrators' governance of taxonomy proposals (approve, reject with a reason, mark implemented with
// evidence) beside a dry run of a bulk recategorisation that changes nothing.
class AdminTaxonomyProposalPage : public QWidget
{
    Q_OBJECT

public:
    // Compared with the width inside the frame's margins, not with the page's full width.
    static constexpr int kSideBySide = 900;
    // Except for "ALL", these texts are sent to the service as the status, so they must match its
    // spelling.
    static inline const QStringList kStatusFilters{u"ALL"_qs, u"PENDING"_qs, u"APPROVED"_qs, u"REJECTED"_qs,
                                                   u"IMPLEMENTED"_qs};
    // The dry-run fields in the panel's order.
    enum DryRunField {
        productIds,
        keyword,
        currentCategory,
        currentType,
        targetCategory,
        targetType,
        targetTags,
        sampleLimit,
        // Not a field but the number of them, 8. A new field goes before it and also needs a label
        // at the same position in the constructor.
        dryRunFieldCount
    };

    explicit AdminTaxonomyProposalPage(const api::AdminProductTaxonomyApi &api, QWidget *parent = nullptr);

    static api::TaxonomyDryRunRequest dryRunRequest(const QStringList &fields);

    // Also true while a review or an implementation mark is being sent, not only during a load.
    bool isLoading() const { return m_loading; }
    bool isDryRunning() const { return m_dryRunning; }
    bool isSideBySide() const { return m_sideBySide; }
    std::optional<QString> errorText() const { return m_error; }
    const QList<api::ProductCategoryChangeRequest> &proposals() const { return m_proposals; }
    const std::optional<api::TaxonomyDryRunResponse> &dryRunResult() const { return m_result; }
    QLineEdit *limitField() const { return m_limitField; }
    // Gives null for a value outside the list, dryRunFieldCount included.
    QLineEdit *dryRunField(DryRunField field) const { return m_dryRunFields.value(field); }
    QWidget *dryRunPanel() const { return m_panel; }
    QDialog *openDialog() const { return m_dialog; }
    QString reviewNotes() const { return m_reviewNotes; }
    QString evidence() const { return m_evidence; }
    void setStatusFilter(const QString &status);
    void setIncludeTestRecords(bool include);

    void reload();
    void review(const api::ProductCategoryChangeRequest &proposal, const QString &decision);
    void markImplemented(const api::ProductCategoryChangeRequest &proposal);
    void runDryRun();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadProposals();
    QCoro::Task<> sendReview(api::ProductCategoryChangeRequest proposal, QString decision);
    QCoro::Task<> sendImplemented(api::ProductCategoryChangeRequest proposal);
    QCoro::Task<> sendDryRun();
    // The dialog sends its text while it shows (`send`): it closes when that succeeds and keeps the text with
    // the reason when it fails.
    QCoro::Task<bool> askText(QString title, QString label, QString confirm, QString refusal, bool required,
                              bool evidenceField, std::function<QCoro::Task<>()> send);
    void followWidth();
    void render();
    void renderResult();
    QWidget *buildCard(const api::ProductCategoryChangeRequest &proposal);

    // Held by reference, so the service has to outlive the page.
    const api::AdminProductTaxonomyApi &m_api;
    QString m_statusFilter = u"PENDING"_qs;
    bool m_includeTestRecords = false;
    // Starts as true so that the page opens with the spinner and not with the empty state.
    bool m_loading = true;
    bool m_dryRunning = false;
    bool m_sideBySide = true;
    QString m_reviewNotes;
    QString m_evidence;
    // Set only by a failed list load; the other requests report their failures in the dialog or a
    // message.
    std::optional<QString> m_error;
    QList<api::ProductCategoryChangeRequest> m_proposals;
    std::optional<api::TaxonomyDryRunResponse> m_result;
    QLineEdit *m_limitField = nullptr;
    QList<QLineEdit *> m_dryRunFields;
    QBoxLayout *m_split = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_runButton = nullptr;
    QVBoxLayout *m_resultHost = nullptr;
    QWidget *m_resultView = nullptr;
    QVBoxLayout *m_bodyHost = nullptr;
    QWidget *m_body = nullptr;
    // Becomes null by itself when the dialog is deleted, which is how the page knows that another
    // may open.
    QPointer<QDialog> m_dialog;
    // These three stand last so that they are destroyed first, while the fields their coroutines
    // use still exist.
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
    core::CoroutineScope m_dryRun;
};

} // namespace porlu::features::admin
