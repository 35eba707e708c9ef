#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/page_load.h"
#include "features/store/domain/storefront_home_template_policy.h"

#include "porlu/api/model/storefront_home_response.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class StorefrontHomeApi;
}
namespace porlu::l10n {
class AppLocalizations;
}
namespace porlu::core {
class AppRouter;
class CodeEditor;
class StorefrontHomeRepository;
} // namespace porlu::core

namespace porlu::features::store {

class EditorPill;

// "/seller/storefront-home/edit": the seller writes the storefront home's HTML in the code field, checked by
// the template policy as it changes, with product-list blocks put in at the caret and the authoring rules
// for an AI assistant on the clipboard; saves the draft and opens the preview.
class SellerStorefrontHomeEditPage : public QWidget
{
    Q_OBJECT

public:
    using Status = api::StorefrontHomeResponseStatusEnum;

    SellerStorefrontHomeEditPage(core::AppRouter &router, api::StorefrontHomeApi &storefrontHomes,
                                 QWidget *parent = nullptr);
    ~SellerStorefrontHomeEditPage() override;

    // The texts put together from the catalogue of the given locale.
    static QString sampleHtml(const l10n::AppLocalizations &l);
    static QString platformProductListSnippet(const l10n::AppLocalizations &l);
    static QString customProductCardSnippet(const l10n::AppLocalizations &l);
    static QString aiAuthoringPrompt(const l10n::AppLocalizations &l);
    // The label of a storefront-home status; also the status page's chip.
    static QString statusLabel(Status status, const l10n::AppLocalizations &l);
    static int lineCount(const QString &text);
    // User-perceived characters (grapheme clusters), not code units.
    static int charCount(const QString &text);

    QCoro::Task<> loadHome();
    QCoro::Task<bool> saveDraft(bool showToast = true);
    QCoro::Task<> saveAndPreview();
    void insertProductListBlock(const QString &snippet);
    void copyAiAuthoringPrompt();

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool isUnsaved() const { return m_unsaved; }
    const std::optional<QString> &loadWarning() const { return m_loadWarning; }
    const std::optional<api::StorefrontHomeResponse> &home() const { return m_home; }
    const StorefrontHomeTemplateValidation &validation() const { return m_validation; }
    QString text() const;
    const core::PageLoad &load() const { return m_load; }

    core::CodeEditor *editor() const { return m_editor; }
    EditorPill *saveStatePill() const { return m_saveState; }
    EditorPill *statusPill() const { return m_statusPill; }
    QLabel *lineMetric() const { return m_lines; }
    QLabel *charMetric() const { return m_chars; }
    QWidget *validationPanel() const { return m_validationPanel; }
    QWidget *bottomBar() const { return m_bottomBar; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *saveAndPreviewButton() const { return m_saveAndPreview; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startLoad();
    QCoro::Task<> saveDraftWithToast();
    void putText(const QString &text);
    void handleHtmlChanged(bool textChanged);
    // The policy check, the counts and the panel over the text as it is now.
    void checkText();
    void refreshToolbar();
    void refreshCounts(const QString &current);
    void refreshValidationPanel();
    void refreshEnabled();
    void refreshBody();
    void layoutBottomBar();
    QWidget *buildToolbar();
    QWidget *buildWarning();
    QWidget *buildEditorPanel();
    QWidget *buildBottomBar();

    core::AppRouter &m_router;
    std::unique_ptr<core::StorefrontHomeRepository> m_repository;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;

    std::optional<api::StorefrontHomeResponse> m_home;
    bool m_loading = true;
    bool m_saving = false;
    bool m_unsaved = false;
    std::optional<QString> m_loadWarning;
    StorefrontHomeTemplateValidation m_validation;
    // Whether the field ever had a caret since the text was last put in; without one a block goes at the end.
    bool m_caretPlaced = false;
    bool m_puttingText = false;
    // Counts the text's changes, so a save keeps "Unsaved" for what was typed while it ran.
    quint64 m_revision = 0;
    bool m_narrowBottomBar = false;
    // Runs the check of a long text once typing pauses.
    QTimer *m_checkTimer = nullptr;

    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    QToolButton *m_restoreAction = nullptr;
    QToolButton *m_reloadAction = nullptr;
    QWidget *m_warning = nullptr;
    QLabel *m_warningText = nullptr;
    QPushButton *m_warningReload = nullptr;
    EditorPill *m_saveState = nullptr;
    EditorPill *m_statusPill = nullptr;
    QLabel *m_lines = nullptr;
    QLabel *m_chars = nullptr;
    QPushButton *m_platformCard = nullptr;
    QPushButton *m_customCard = nullptr;
    QPushButton *m_copyRules = nullptr;
    QWidget *m_validationPanel = nullptr;
    QVBoxLayout *m_validationLayout = nullptr;
    core::CodeEditor *m_editor = nullptr;
    QWidget *m_bottomBar = nullptr;
    QBoxLayout *m_bottomLayout = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_saveAndPreview = nullptr;
};

} // namespace porlu::features::store
