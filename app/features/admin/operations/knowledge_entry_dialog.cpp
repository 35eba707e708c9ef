/*
 * Collects a new knowledge entry in a dialog and keeps it for whoever opened it. The constructor
 * lays out the fields, and runAction validates title and content, then fills the optional that
 * entry() exposes. Until a confirmation passes validation, entry() stays empty.
 */
#include "features/admin/operations/knowledge_entry_dialog.h"

#include "features/admin/operations/knowledge_form.h"
#include "features/admin/operations/operations_widgets.h"

#include "core/ui_kit/app_text_field.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

KnowledgeEntryDialog::KnowledgeEntryDialog(QWidget *context)
    : AdminDialogFrame(context, u"knowledgeEntryDialog"_qs, l10n::catalogue().addKnowledgeItem(), u"新增"_qs,
                       u"取消"_qs, false)
{
    const auto &l = l10n::catalogue();
    QVBoxLayout *column = knowledgeFormColumn(body(), kFormWidth, this);
    m_title = knowledgeField(u"knowledgeEntryTitle"_qs, u"標題"_qs, 1, u"請輸入標題"_qs, this);
    m_content = knowledgeField(u"knowledgeEntryContent"_qs, u"內容"_qs, 5, u"請輸入內容"_qs, this);
    m_source = knowledgeField(u"knowledgeEntrySource"_qs, l.sourceOptional(), 1, QString(), this);
    column->addWidget(m_title);
    column->addWidget(m_content);
    column->addWidget(m_source);
    column->addStretch(1);
    confirmButton()->setAccessibleName(u"新增"_qs);
    cancelButton()->setAccessibleName(u"取消"_qs);
    fitOperationsDialog(this, context, kFormWidth);
}

QCoro::Task<bool> KnowledgeEntryDialog::runAction()
{
    // Validated separately so that an empty title does not keep the content field from reporting
    // its own error.
    const bool titleValid = m_title->validate();
    const bool contentValid = m_content->validate();
    if (!titleValid || !contentValid)
        return operationsAnswer(false);
    api::KnowledgeEntry entry;
    entry.title = m_title->text();
    entry.content = m_content->text();
    const QString source = m_source->text();
    // source_ stays unset for an empty field, so readers can tell "no source" from a typed one.
    if (!source.isEmpty())
        entry.source_ = source;
    m_entry = std::move(entry);
    return operationsAnswer(true);
}

} // namespace porlu::features::admin

#include "moc_knowledge_entry_dialog.cpp"
