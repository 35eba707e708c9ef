#pragma once

#include "features/product_import/domain/template.h"
#include "features/product_import/domain/template_storage.h"
#include "features/product_import/presentation/templates/template_editor_text.h"

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QMetaType>
#include <QString>
#include <QWidget>

#include <optional>

namespace porlu::core {
class AppRouter;
class IKeyValueStore;
} // namespace porlu::core

namespace porlu::features::product_import {

class EditorStatusBar;
class EditorTitleBar;
class EditorWidget;

// The page in which a seller writes a new conversion template or edits a stored one. The name and the
// description live in the text's header lines; the page renames, checks, tests and saves it. It has no
// route: open() pushes it and completes with the saved template, or with none when it is left.
class TemplateEditorPage : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kPageName = QStringLiteral("TemplateEditorPage");

    // `editing` none: a new template, started from the example text.
    TemplateEditorPage(core::AppRouter &router, quint64 stackEntryId, core::IKeyValueStore &store,
                       std::optional<Template> editing, QWidget *parent = nullptr);
    ~TemplateEditorPage() override;

    static QCoro::Task<std::optional<Template>> open(core::AppRouter &router, core::IKeyValueStore &store,
                                                     std::optional<Template> editing = std::nullopt);

    const QString &code() const { return m_code; }
    bool hasUnsavedChanges() const { return m_code != m_savedCode; }
    const std::optional<QString> &validationError() const { return m_validationError; }
    bool isEditingName() const { return m_editingName; }
    EditorWidget *editorWidget() const { return m_editor; }

    // The back navigation's question; true lets the page go.
    QCoro::Task<bool> confirmLeave();

private:
    QCoro::Task<> loadDefaultTemplateCode();
    void applyCode(const QString &code);
    void onCodeChanged(const QString &code);
    void startNameEditing();
    void saveFileName();
    void updateFileNameController();
    void handleValidate();
    void handleTest();
    QCoro::Task<> saveTemplate();
    QCoro::Task<> handleDiscard();
    // Pops this page when it is the top one.
    void closeWith(std::optional<Template> result);
    void refresh();

    core::AppRouter &m_router;
    quint64 m_stackEntryId;
    TemplateStorage m_storage;
    std::optional<Template> m_editing;
    QString m_code;
    QString m_savedCode;
    bool m_validating = false;
    std::optional<QString> m_validationError;
    bool m_editingName = false;

    EditorTitleBar *m_titleBar = nullptr;
    QWidget *m_errorStrip = nullptr;
    EditorWidget *m_editor = nullptr;
    EditorStatusBar *m_statusBar = nullptr;
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::product_import

Q_DECLARE_METATYPE(porlu::features::product_import::Template)
