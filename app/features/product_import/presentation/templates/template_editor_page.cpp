/*
 * Runs one editing session over a single text, m_code, from which the name, description, file name
 * and statistics are parsed again whenever they are needed. open() pushes the page and turns the
 * value it is popped with back into an optional template. Edits, renames and checks change m_code
 * or m_validationError and then call refresh(), which brings the title bar, status bar and error
 * strip in line. Whether there is something to lose is decided by comparing m_code with
 * m_savedCode, so loading and saving must set both. Saving, discarding and the leave question are
 * coroutines that wait for the store or for the user's answer.
 */
#include "features/product_import/presentation/templates/template_editor_page.h"

#include "features/product_import/domain/template_executor.h"
#include "features/product_import/presentation/templates/editor_bars.h"
#include "features/product_import/presentation/templates/editor_widget.h"
#include "features/product_import/presentation/templates/template_question_dialog.h"
#include "features/product_import/presentation/templates/template_test_dialog.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace porlu::features::product_import {

namespace {

// Takes the guarded pointer by value, so the coroutine has its own copy and does not depend on the
// handler that started it.
QCoro::Task<bool> templateEditorWillPop(QPointer<TemplateEditorPage> page)
{
    // With the page already destroyed there is nobody to ask and nothing to keep, so the
    // navigation may go on.
    if (!page)
        co_return true;
    const bool leave = co_await page->confirmLeave();
    co_return leave;
}

// Made outside the coroutine: g++ 12 destroys a capturing temporary of a co_await expression twice.
core::AppRouter::PageBuilder templateEditorBuilder(core::IKeyValueStore *store, std::optional<Template> editing)
{
    // The template is moved into the closure, but each call copies it into the page it builds. The
    // store is held as a bare pointer and must still exist when the router calls the builder.
    return [store, editing = std::move(editing)](core::AppRouter &router, quint64 entryId, QWidget *parent) {
        return static_cast<QWidget *>(new TemplateEditorPage(router, entryId, *store, editing, parent));
    };
}

} // namespace

// Builds the widgets first and fills in the text last, because updateFileNameController() and
// refresh() use the title bar, status bar, strip and editor without null checks.
TemplateEditorPage::TemplateEditorPage(core::AppRouter &router, quint64 stackEntryId, core::IKeyValueStore &store,
                                       std::optional<Template> editing, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_stackEntryId(stackEntryId)
    , m_storage(store)
    , m_editing(std::move(editing))
{
    setObjectName(u"templateEditorPage"_qs);
    const auto &scheme = core::kitScheme(this);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, scheme.surfaceContainerHighest);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The callbacks are matched by position: commit the name, start renaming, validate, test,
    // save, discard. The first four run to their end at once; save and discard are coroutines and
    // therefore are launched in m_actions.
    m_titleBar = new EditorTitleBar({[this] { saveFileName(); }, [this] { startNameEditing(); },
                                     [this] { handleValidate(); }, [this] { handleTest(); },
                                     [this] { m_actions.launch(saveTemplate(), u"TemplateEditorPage.save"_qs); },
                                     [this] { m_actions.launch(handleDiscard(), u"TemplateEditorPage.discard"_qs); }},
                                    this);
    column->addWidget(m_titleBar);

    m_errorStrip = new core::RoundedPanel(core::withOpacity(scheme.errorContainer, 0.3), QColor(), 0, this);
    m_errorStrip->setObjectName(u"templateEditorErrorStrip"_qs);
    m_errorStrip->setFixedHeight(32);
    auto *strip = new QHBoxLayout(m_errorStrip);
    strip->setContentsMargins(12, 0, 12, 1);
    strip->setSpacing(8);
    // The icon takes index 0 of the strip's layout. refresh() counts on that and treats index 1 as
    // the message label.
    strip->addWidget(new core::IconLabel(u"error_outline"_qs, 16, scheme.error, m_errorStrip));
    m_errorStrip->hide();
    column->addWidget(m_errorStrip);

    auto *editorArea = new QWidget(this);
    editorArea->setAutoFillBackground(true);
    QPalette surface = editorArea->palette();
    surface.setColor(QPalette::Window, scheme.surface);
    editorArea->setPalette(surface);
    auto *editorLayout = new QVBoxLayout(editorArea);
    editorLayout->setContentsMargins(8, 8, 8, 8);
    m_editor = new EditorWidget(
        QString(), [this](const QString &code) { onCodeChanged(code); }, editorArea);
    editorLayout->addWidget(m_editor);
    column->addWidget(editorArea, 1);

    m_statusBar = new EditorStatusBar(this);
    column->addWidget(m_statusBar);

    // The handler is given to the router, so it holds a guarded pointer instead of `this` and can
    // tell when the page is gone.
    QPointer<TemplateEditorPage> self(this);
    m_router.setWillPop(m_stackEntryId, [self] { return templateEditorWillPop(self); });

    if (m_editing) {
        // Both copies get the stored text, so a template that was opened and not touched can be
        // left without a question.
        m_code = m_savedCode = m_editing->code;
        m_editor->setCode(m_code);
        updateFileNameController();
    } else {
        // Until the example arrives m_code is empty, and the page shows an untitled file with
        // nothing unsaved.
        m_load.launch(loadDefaultTemplateCode(), u"TemplateEditorPage.loadDefaultTemplateCode"_qs);
    }
    refresh();
}

TemplateEditorPage::~TemplateEditorPage() = default;

QCoro::Task<std::optional<Template>> TemplateEditorPage::open(core::AppRouter &router, core::IKeyValueStore &store,
                                                              std::optional<Template> editing)
{
    core::AppRouter::PageBuilder builder = templateEditorBuilder(&store, std::move(editing));
    const QVariant result = co_await router.pushPage(std::move(builder), kPageName);
    // closeWith() pops with an invalid QVariant when there is no template. That does not convert
    // to Template, so leaving without saving ends in nullopt below.
    if (result.canConvert<Template>())
        co_return result.value<Template>();
    co_return std::nullopt;
}

QCoro::Task<> TemplateEditorPage::loadDefaultTemplateCode()
{
    // A failure is logged by the example's loader; the page then stays empty, with nothing unsaved.
    auto example = co_await m_load.guard(core::attempt(ExampleTemplates::costcoTemplate()));
    if (!example)
        co_return;
    // The example counts as saved although it is not in the store: a seller who changes nothing
    // can leave without being asked.
    m_code = m_savedCode = *example;
    m_editor->setCode(m_code);
    updateFileNameController();
    refresh();
}

void TemplateEditorPage::onCodeChanged(const QString &code)
{
    m_code = code;
    // The message belonged to the text as it was when checked, so any edit removes it until the
    // next check.
    m_validationError.reset();
    // During a rename the field holds what the user is typing; filling it from the code now would
    // overwrite that.
    if (!m_editingName)
        updateFileNameController();
    refresh();
}

// Sets m_code itself, so a caller can parse the new text as soon as this returns. It does not
// refresh the bars; the caller has to do that.
void TemplateEditorPage::applyCode(const QString &code)
{
    m_code = code;
    m_editor->setCode(code);
}

void TemplateEditorPage::updateFileNameController()
{
    m_titleBar->fileNameField()->setText(templateFileNameFieldText(parseTemplateName(m_code)));
}

void TemplateEditorPage::startNameEditing()
{
    // The field is filled from the code before it is offered for editing, so a rename starts from
    // the current name, or from "untitled" when the code has none.
    m_editingName = true;
    updateFileNameController();
    refresh();
}

void TemplateEditorPage::saveFileName()
{
    // Read before anything else, because the steps below write to the same field. Surrounding
    // blanks are dropped, so "  Shoes " becomes "Shoes" and a field of blanks counts as empty.
    const QString name = m_titleBar->fileNameField()->text().trimmed();
    m_editingName = false;
    if (!name.isEmpty()) {
        // The name has no storage of its own during editing: renaming rewrites the header line in
        // the text, which makes the page unsaved if the name differs.
        applyCode(updateTemplateNameInCode(m_code, name));
        m_validationError.reset();
    }
    const QString parsed = parseTemplateName(m_code);
    // A blank name leaves the code alone and puts the field back to the name the code holds.
    m_titleBar->fileNameField()->setText(name.isEmpty() ? parsed : templateFileNameFieldText(parsed));
    refresh();
}

void TemplateEditorPage::handleValidate()
{
    const auto &l = l10n::catalogue();
    m_validating = true;
    m_validationError.reset();
    // Trimmed, so a text of blanks and line breaks is reported as empty and never reaches the
    // syntax check.
    const QString code = m_code.trimmed();
    if (code.isEmpty()) {
        m_validating = false;
        // Kept as well as shown in the toast: refresh() passes it to the status bar and the error
        // strip, where it stays until the next edit, rename or check.
        m_validationError = l.templateEditorCodeCannotBeEmpty();
        core::AppToast::error(this, *m_validationError);
        refresh();
        return;
    }
    // The check is a pure count over the text: it finishes at once and cannot fail.
    const bool valid = TemplateExecutor::validateSyntax(code);
    m_validating = false;
    if (valid) {
        core::AppToast::success(this, l.templateEditorKrelCodeValidated());
    } else {
        m_validationError = l.templateEditorKrelCodeFormatInvalid();
        core::AppToast::warning(this, *m_validationError);
    }
    refresh();
}

// Tries the text as it stands in the editor, saved or not. It builds a temporary template for the
// dialog and writes nothing to the store itself.
void TemplateEditorPage::handleTest()
{
    const auto &l = l10n::catalogue();
    if (m_code.trimmed().isEmpty()) {
        core::AppToast::warning(this, l.templateEditorEnterTemplateCodeFirst());
        return;
    }
    const QString name = parseTemplateName(m_code);
    if (name.isEmpty()) {
        core::AppToast::warning(this, l.templateEditorMissingTemplateName());
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    Template trial;
    // The id is a prefix plus the clock in milliseconds, so a trial at 1700000000000 gets
    // "test_template_1700000000000". Its prefix differs from the "krel_template_" of saved ones.
    trial.id = u"test_template_"_qs + QString::number(now.toMSecsSinceEpoch());
    trial.name = name;
    trial.description = parseTemplateDescription(m_code);
    trial.code = m_code;
    trial.createdAt = trial.updatedAt = api::WireDateTime::fromQDateTime(now);
    TemplateTestDialog::open(this, std::move(trial), createSampleTestData(), u"31.0"_qs, u"0.0"_qs);
}

QCoro::Task<> TemplateEditorPage::saveTemplate()
{
    const auto &l = l10n::catalogue();
    if (m_code.trimmed().isEmpty()) {
        core::AppToast::error(this, l.templateEditorEnterTemplateCode());
        co_return;
    }
    const QString name = parseTemplateName(m_code);
    const QString description = parseTemplateDescription(m_code);
    if (name.isEmpty()) {
        core::AppToast::warning(this, l.templateEditorMissingTemplateName());
        co_return;
    }
    // Copied before the first co_await, as the editor may change m_code while this waits. Name,
    // description and stored code thus come from the same text.
    const QString code = m_code;
    // The list never fails: a store it cannot read gives no templates, and the save goes on without asking.
    const QList<Template> stored = co_await m_actions.guard(m_storage.loadAllTemplates());
    std::optional<QString> overwritten;
    for (const Template &other : stored) {
        // A template does not clash with its own stored entry. When editing id A named "Shoes", a
        // stored A is passed over, but a stored B of that name is a clash; for a new template any
        // equal name is one.
        if (other.name == name && (!m_editing || other.id != m_editing->id)) {
            overwritten = other.id;
            break;
        }
    }
    if (overwritten) {
        const TemplateQuestion overwrite{u"templateEditorOverwriteDialog"_qs,
                                         l.templateEditorDuplicateNameTitle(),
                                         l.templateEditorDuplicateNameMessage(name),
                                         l.templateEditorOverwriteAction(),
                                         l.templateEditorCancelOverwriteTemplate(),
                                         l.templateEditorConfirmOverwriteTemplate(),
                                         false};
        const bool confirmed = co_await m_actions.guard(askTemplateQuestion(this, overwrite));
        if (!confirmed)
            co_return;
    }

    const QDateTime now = QDateTime::currentDateTime();
    Template saved;
    // An edited template keeps its id and creation time and only updatedAt moves. A new one gets
    // an id from the clock and the same time in both fields, which is why updatedAt is set before
    // createdAt.
    saved.id = m_editing ? m_editing->id : u"krel_template_"_qs + QString::number(now.toMSecsSinceEpoch());
    saved.name = name;
    saved.description = description;
    saved.code = code;
    saved.updatedAt = api::WireDateTime::fromQDateTime(now);
    saved.createdAt = m_editing ? m_editing->createdAt : saved.updatedAt;
    // The new one first, the one it replaces after: a failed save leaves the old template in place.
    auto kept = co_await m_actions.guard(core::attempt(m_storage.saveTemplate(saved)));
    if (kept && overwritten)
        kept = co_await m_actions.guard(core::attempt(m_storage.deleteTemplate(*overwritten)));
    // `kept` holds the outcome of the last step that ran, so a failed save or a failed deletion
    // ends here, with the page open and m_savedCode unchanged.
    if (!kept) {
        core::ErrorDisplayHelper::showError(this, kept.failure(), l.saveFailed());
        co_return;
    }
    m_savedCode = code;
    // Shown on the window and not on the page, since the page is about to be popped.
    core::AppToast::success(window(), l.templateEditorTemplateSaved(name));
    closeWith(saved);
}

QCoro::Task<> TemplateEditorPage::handleDiscard()
{
    if (!hasUnsavedChanges()) {
        closeWith(std::nullopt);
        co_return;
    }
    const auto &l = l10n::catalogue();
    const TemplateQuestion question{u"templateEditorDiscardDialog"_qs,
                                    l.templateEditorDiscardTitle(),
                                    l.templateEditorDiscardMessage(),
                                    l.templateEditorDiscardAction(),
                                    l.templateEditorCancelDiscard(),
                                    l.templateEditorConfirmDiscard(),
                                    true};
    const bool discard = co_await m_actions.guard(askTemplateQuestion(this, question));
    if (discard)
        closeWith(std::nullopt);
}

// Only gives the answer and leaves the navigation to its caller, whereas handleDiscard() closes
// the page itself.
QCoro::Task<bool> TemplateEditorPage::confirmLeave()
{
    if (!hasUnsavedChanges())
        co_return true;
    const auto &l = l10n::catalogue();
    const TemplateQuestion question{u"templateEditorLeaveDialog"_qs,
                                    l.templateEditorDiscardTitle(),
                                    l.templateEditorLeaveMessage(),
                                    l.templateEditorLeaveAction(),
                                    l.templateEditorCancelLeaveEditor(),
                                    l.templateEditorConfirmLeaveEditor(),
                                    true};
    const bool leave = co_await m_actions.guard(askTemplateQuestion(this, question));
    co_return leave;
}

void TemplateEditorPage::closeWith(std::optional<Template> result)
{
    // A save or a question may finish when another page lies on top or this one has left the
    // stack. Popping then would remove the wrong page, so the result is dropped.
    const auto &stack = m_router.stack();
    if (stack.isEmpty() || stack.last().id != m_stackEntryId)
        return;
    m_router.pop(result ? QVariant::fromValue(*result) : QVariant());
}

// Derives everything shown from the current members, so it can be called repeatedly, and must be
// called after a change to any of them.
void TemplateEditorPage::refresh()
{
    const QString name = parseTemplateName(m_code);
    m_titleBar->setState(templateFileName(name), m_editingName, hasUnsavedChanges(), m_validating);
    m_statusBar->setState(templateCodeStats(m_code), !name.isEmpty(), m_validationError);
    // Without a message the strip is only hidden; its last label stays in the layout until a new
    // message replaces it.
    m_errorStrip->setVisible(m_validationError.has_value());
    if (m_validationError) {
        // A fresh one-line label each time: the message changes only when a check fails.
        auto *strip = static_cast<QHBoxLayout *>(m_errorStrip->layout());
        if (strip->count() > 1)
            delete strip->takeAt(1)->widget();
        auto *text = new core::ElidedLabel(*m_validationError, 1, m_errorStrip);
        text->setObjectName(u"templateEditorErrorText"_qs);
        core::applyTextStyle(
            text, core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, core::kitScheme(this).error));
        strip->addWidget(text, 1);
    }
}

} // namespace porlu::features::product_import

#include "moc_template_editor_page.cpp"
