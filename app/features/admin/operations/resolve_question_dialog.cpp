#include "features/admin/operations/resolve_question_dialog.h"

#include "features/admin/operations/knowledge_form.h"
#include "features/admin/operations/operations_widgets.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

ResolveQuestionDialog::ResolveQuestionDialog(QWidget *context, const std::optional<QString> &question)
    : AdminDialogFrame(context, u"resolveQuestionDialog"_qs, l10n::catalogue().replyToQuestion(),
                       l10n::catalogue().confirmReply(), u"取消"_qs, false)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    QVBoxLayout *column = knowledgeFormColumn(body(), kFormWidth, this);
    column->setSpacing(8);
    column->addWidget(operationsText(u"問題："_qs, this, true));
    auto *box = new RoundedPanel(scheme.surfaceContainerHighest, QColor(), 8, this);
    box->setObjectName(u"resolveQuestionText"_qs);
    auto *boxLine = new QVBoxLayout(box);
    boxLine->setContentsMargins(12, 12, 12, 12);
    QLabel *asked = operationsText(question.value_or(u"N/A"_qs), box);
    asked->setObjectName(u"resolveQuestionAsked"_qs);
    boxLine->addWidget(asked);
    column->addWidget(box);
    column->addSpacing(8);
    m_answer = knowledgeField(u"resolveQuestionAnswer"_qs, u"回覆內容"_qs, 5, u"請輸入回覆內容"_qs, this);
    column->addWidget(m_answer);
    m_addToKnowledge = new QCheckBox(l.alsoAddToKnowledgeBase(), this);
    m_addToKnowledge->setObjectName(u"resolveQuestionAddToKnowledge"_qs);
    column->addWidget(m_addToKnowledge);
    QLabel *subtitle = operationsText(l.ifCheckedThisQ(), this, false, true);
    subtitle->setContentsMargins(24, 0, 0, 0);
    column->addWidget(subtitle);
    column->addStretch(1);
    confirmButton()->setAccessibleName(l.confirmReply());
    cancelButton()->setAccessibleName(u"取消"_qs);
    fitOperationsDialog(this, context, kFormWidth);
}

QCoro::Task<bool> ResolveQuestionDialog::runAction()
{
    if (!m_answer->validate())
        return operationsAnswer(false);
    api::ResolveRequest request;
    request.answer = m_answer->text();
    request.addToKnowledge = m_addToKnowledge->isChecked();
    m_request = std::move(request);
    return operationsAnswer(true);
}

} // namespace porlu::features::admin

#include "moc_resolve_question_dialog.cpp"
