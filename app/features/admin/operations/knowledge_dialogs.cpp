/*
 * Builds two administrator dialogs, one for writing a new knowledge entry and one for answering a
 * user's question. Both constructors stack their fields in a shared scrolling column. When the
 * dialog is confirmed, runAction checks the required fields, stores the typed values in an
 * optional member and answers true. A failed check answers false and leaves that member as it was.
 * Neither dialog sends anything itself: whoever opened it reads the stored value.
 */
#include "features/admin/operations/knowledge_dialogs.h"

#include "features/admin/operations/operations_widgets.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// The message is captured by value, so the validator does not depend on the caller's string. It
// returns the message for "" and nullopt, meaning no error, for " " or "abc".
std::function<std::optional<QString>(const QString &)> knowledgeRequired(const QString &message)
{
    // Blanks are text here: an administrator's entry goes as typed.
    return [message](const QString &text) { return text.isEmpty() ? std::optional<QString>(message) : std::nullopt; };
}

// The keyboard follows from `lines`: 1 gives the plain text one, 5 the multiline one. An empty
// `required` leaves the validator unset, which is how the optional source field is made.
AppTextField *knowledgeField(const QString &objectName, const QString &label, int lines, const QString &required,
                             QWidget *parent)
{
    AppTextField::Options options;
    options.label = label;
    options.maxLines = lines;
    options.keyboardType = lines > 1 ? KeyboardType::multiline : KeyboardType::text;
    if (!required.isEmpty())
        options.validator = knowledgeRequired(required);
    // The options are moved into the field, so they must be complete before this line.
    auto *field = new AppTextField(std::move(options), parent);
    field->setObjectName(objectName);
    return field;
}

// The form's column inside a scroll area, as wide as the dialog's form.
QVBoxLayout *knowledgeFormColumn(QVBoxLayout *body, int width, QWidget *owner)
{
    auto *scroller = new QScrollArea(owner);
    scroller->setFrameShape(QFrame::NoFrame);
    // The form follows the viewport's width up to its maximum; with the horizontal bar off, a form
    // wider than the viewport could not be scrolled sideways.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroller);
    form->setMaximumWidth(width);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    scroller->setWidget(form);
    body->addWidget(scroller, 1);
    return column;
}

} // namespace

// The source field gets an empty `required`, and runAction leaves it out of its checks to match.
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

// A plain function that returns a ready-made task: the checks and the storing happen during the
// call itself, so m_entry is already set when the caller receives the task.
QCoro::Task<bool> KnowledgeEntryDialog::runAction()
{
    // Both fields are checked before either result is used. Joining the calls with && would skip
    // the content check when the title fails, and the user would see one message at a time.
    const bool titleValid = m_title->validate();
    const bool contentValid = m_content->validate();
    if (!titleValid || !contentValid)
        return operationsAnswer(false);
    api::KnowledgeEntry entry;
    entry.title = m_title->text();
    entry.content = m_content->text();
    const QString source = m_source->text();
    if (!source.isEmpty())
        entry.source_ = source;
    m_entry = std::move(entry);
    return operationsAnswer(true);
}

ResolveQuestionDialog::ResolveQuestionDialog(QWidget *context, const std::optional<QString> &question)
    : AdminDialogFrame(context, u"resolveQuestionDialog"_qs, l10n::catalogue().replyToQuestion(),
                       l10n::catalogue().confirmReply(), u"取消"_qs, false)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    QVBoxLayout *column = knowledgeFormColumn(body(), kFormWidth, this);
    // Replaces the spacing of 16 set by the shared column; the extra 8 added after the question
    // box sets the answer field apart again.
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

// The check box takes no part in validation, and its state is stored either way, so an unticked
// box gives an explicit false rather than an unset value.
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

#include "moc_knowledge_dialogs.cpp"
