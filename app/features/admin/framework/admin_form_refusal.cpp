/*
 * Carries a refused form submission from the failed action to what the user reads. The free
 * functions unwrap a FormRefusal, match the server's answer against the rules and word the reason.
 * AdminFormSubmitter drives them: submit() locks the buttons and launches run(), which awaits the
 * action, unlocks, then accepts the dialog, stays quiet or shows the reason. One running flag,
 * changed only in setRunning(), blocks a second submit and is read by the event filter that holds
 * the dialog open.
 */
#include "features/admin/framework/admin_form_refusal.h"

#include "features/admin/framework/admin_form_dialog.h"

#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/api_error_parser.h"

#include "porlu/api/api_exception.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

#include "app_localizations.h"
#include "localizations_scope.h"

namespace porlu::features::admin {

using namespace core;

FormRefusal::FormRefusal(std::exception_ptr failure, QString message)
    : m_failure(std::move(failure))
    , m_message(std::move(message))
{}

std::exception_ptr refusedFailure(const std::exception_ptr &failure)
{
    if (const auto *refusal = failureAs<FormRefusal>(failure))
        return refusal->failure();
    return failure;
}

std::optional<QString> refusalMessage(const std::exception_ptr &failure)
{
    if (const auto *refusal = failureAs<FormRefusal>(failure))
        return refusal->message();
    return std::nullopt;
}

std::optional<QString> refusedField(const std::exception_ptr &failure, const FormRefusalRules &rules)
{
    const std::exception_ptr refused = refusedFailure(failure);
    const auto *api = failureAs<api::ApiException>(refused);
    if (!api || rules.isEmpty())
        return std::nullopt;
    const std::optional<ApiErrorResponse> body = ApiErrorParser::parse(*api);
    const QString code = body ? body->code.value_or(QString()) : QString();
    // The first match wins, so narrow rules must come before broad ones: a rule with status 409
    // and no code takes each 409 that reaches it. Without a parsed body the code is empty, and a
    // rule that names a code cannot match.
    for (const FormRefusalRule &rule : rules) {
        if (!rule.code.isEmpty() && rule.code != code)
            continue;
        if (rule.status != 0 && rule.status != api->code())
            continue;
        return rule.field;
    }
    return std::nullopt;
}

QString refusalReason(const std::exception_ptr &failure)
{
    // A refusal of the page's own, with no server answer inside, says it in the page's words.
    if (const auto *refusal = failureAs<FormRefusal>(failure); refusal && !refusal->failure())
        return refusal->message();
    // Unwrapped first, so the reason describes the failure inside a FormRefusal; run() reads the
    // page's own words separately through refusalMessage().
    return describeFailure(refusedFailure(failure), l10n::catalogue().pleaseTryAgainLater());
}

QLabel *makeFormErrorLine(QWidget *dialog, const QString &objectName)
{
    QLabel *line = makePlainLabel(
        QString(), themeTextStyle(dialog, TextStyle::bodySmall, std::nullopt, kitScheme(dialog).error), dialog);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    // Hidden explicitly, because Qt would otherwise show the child together with its dialog.
    line->hide();
    return line;
}

namespace {

QCoro::Task<> noSubmit()
{
    // Completes at once, so a submitter without an action counts as successful and run() accepts
    // the dialog.
    co_return;
}

// While the action runs, Escape and the window's close button do not close the dialog: its answer is pending.
class HoldWhileRunning : public QObject
{
public:
    // Keeps a reference to the submitter's flag, not a copy, so each event sees the current state.
    HoldWhileRunning(const bool &running, QObject *parent)
        : QObject(parent)
        , m_running(running)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_running) {
            if (event->type() == QEvent::Close) {
                // Qt delivers a close event already accepted; swallowing it without ignore() would
                // still let the close go through.
                event->ignore();
                return true;
            }
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const bool &m_running;
};

} // namespace

AdminFormSubmitter::AdminFormSubmitter(QDialog *dialog, QAbstractButton *confirm, QList<QAbstractButton *> locked,
                                       Submit submit)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_confirm(confirm)
    , m_submit(std::move(submit))
{
    for (QAbstractButton *button : locked)
        m_locked.append(button);
    // The confirm button is locked even when the caller left it out of the list, and is not added
    // twice. It may be null; then the action starts only through submit().
    if (confirm && !locked.contains(confirm))
        m_locked.append(confirm);
    dialog->installEventFilter(new HoldWhileRunning(m_running, this));
    if (confirm)
        connect(confirm, &QAbstractButton::clicked, this, &AdminFormSubmitter::submit);
}

AdminFormSubmitter::~AdminFormSubmitter() = default;

// Both are read only after an action has failed. Without showAtField a matching rule has no
// effect, and the reason goes to the error line or the toast.
void AdminFormSubmitter::setRules(FormRefusalRules rules, ShowAtField showAtField)
{
    m_rules = std::move(rules);
    m_showAtField = std::move(showAtField);
}

void AdminFormSubmitter::setErrorLine(QLabel *line)
{
    m_errorLine = line;
    if (line)
        line->hide();
}

void AdminFormSubmitter::submit()
{
    // A second call during a run is dropped, so the action never overlaps itself.
    if (m_running || !m_dialog)
        return;
    if (m_errorLine)
        m_errorLine->hide();
    // Must come before run() is called: QCoro tasks start eagerly, so an action that finishes at
    // once clears the flag before launch() returns.
    setRunning(true);
    m_actions.launch(run(), m_dialog->objectName() + u".submit"_qs);
}

void AdminFormSubmitter::setRunning(bool running)
{
    m_running = running;
    for (const QPointer<QAbstractButton> &button : std::as_const(m_locked)) {
        if (button)
            button->setEnabled(!running);
    }
}

QCoro::Task<> AdminFormSubmitter::run()
{
    // Made before the await: the action may be empty.
    QCoro::Task<> work = m_submit ? m_submit() : noSubmit();
    const Outcome<void> outcome = co_await m_actions.guard(attempt(std::move(work)));
    // Unlocks before the early returns below, so a form that stays open can be used again on each
    // of those paths.
    setRunning(false);
    if (!m_dialog || !m_dialog->isVisible())
        co_return;
    if (outcome) {
        m_dialog->accept();
        co_return;
    }
    if (outcome.failureAs<FormStayOpen>())
        co_return;
    const QString reason = refusalReason(outcome.failure());
    const std::optional<QString> field = refusedField(outcome.failure(), m_rules);
    // The callback runs only when a rule named a field, and its result says whether the reason was
    // really shown there.
    const bool shownAtField = field && m_showAtField && m_showAtField(*field, reason);
    const std::optional<QString> message = refusalMessage(outcome.failure());
    // Page words are still shown below even when the field already has the reason, so a
    // FormRefusal can fill both places.
    if (shownAtField && !message)
        co_return;
    if (m_errorLine) {
        m_errorLine->setText(message.value_or(reason));
        m_errorLine->show();
    } else {
        AppToast::error(m_dialog, message.value_or(reason));
    }
}

} // namespace porlu::features::admin
