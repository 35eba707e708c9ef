/*
 * Runs the AI draft flow as one coroutine: ask for a product type and title hint, run the
 * generator under a busy dialog, then hand one message to the caller. Only data leaves the first
 * dialog, through a shared optional that Generate fills and cancelling leaves empty. The parent
 * widget can be destroyed during either wait, so it is held in a QPointer and tested again after
 * each one. The generator is a raw pointer and has to stay alive until its task has finished.
 */
#include "features/admin/commerce/ai_draft_dialog.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::features::admin {

using DraftType = api::ProductDraftRequestProductTypeEnum;

namespace {

// Turns a dialog's closing into an awaitable result. open() returns at once, so no nested event
// loop runs while the coroutine is suspended. Both handlers hold copies of the completer, which
// works only because the copies share one result.
QCoro::Task<int> awaitDraftDialog(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    core::Completer<int> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int result) mutable { closed.complete(result); });
    // Covers a dialog destroyed along with its parent, when finished is never emitted; without
    // this the coroutine would wait forever. On a normal close finished comes first, because
    // WA_DeleteOnClose defers the deletion.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(QDialog::Rejected); });
    dialog->open();
    co_return co_await closed.value();
}

// A modal busy dialog that only the flow closes.
// No generator on this server: told in the user's words, not as the failure's text.
class AiDraftUnavailable : public std::runtime_error
{
public:
    AiDraftUnavailable()
        : std::runtime_error("AI draft generation is not available on this server")
    {}
};

class DraftProgressDialog final : public QDialog
{
public:
    explicit DraftProgressDialog(QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"aiDraftProgressDialog"_qs);
        setModal(true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(32, 24, 32, 24);
        auto *spinner = new QProgressBar(this);
        // An equal minimum and maximum of 0 puts the bar in its busy mode, as the generation
        // reports no percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(120);
        column->addWidget(spinner, 0, Qt::AlignCenter);
    }

    // QDialog's close event also goes through reject(), so the window's close button is ignored
    // too. finishNow() uses done(), which does not pass through here.
    void reject() override {} // a tap outside or Escape does not close it
    void finishNow() { done(QDialog::Accepted); }
};

} // namespace

QCoro::Task<api::ProductDraftResponse> UnavailableAiDraftGenerator::generateDraft(api::ProductDraftRequest)
{
    throw AiDraftUnavailable();
    // Never reached, but it makes the function a coroutine. The exception is therefore stored in
    // the task and rethrown where the task is awaited, inside core::attempt, instead of escaping
    // from the call itself.
    co_return api::ProductDraftResponse{};
}

QCoro::Task<> showAiDraftDialog(QWidget *context, IAdminAiDraftGenerator *generator, AdminMessage message)
{
    QPointer<QWidget> owner(context);
    if (!owner || !generator)
        co_return;
    const auto &l = l10n::catalogue();
    const core::Logger &log = core::LoggerConfig::getLogger(u"AiDraftDialog"_qs);

    auto *dialog = new QDialog(owner);
    dialog->setObjectName(u"aiDraftDialog"_qs);
    dialog->setWindowTitle(l.adminAiDraftDialogTitle());
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(core::makePlainLabel(l.adminAiDraftDialogTitle(), core::UIText::headingSmall(dialog), dialog));
    auto *content = new QWidget(dialog);
    content->setFixedWidth(420);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(
        core::makePlainLabel(l.adminAiDraftProductTypeLabel(), core::UIText::bodySmall(content), content));
    auto *type = new QComboBox(content);
    type->setObjectName(u"aiDraftTypeBox"_qs);
    type->addItem(l.adminAiDraftProductTypePhysical(), DraftType(DraftType::PHYSICAL).wireText());
    type->addItem(l.adminAiDraftProductTypeDigitalService(), DraftType(DraftType::DIGITAL_SERVICE).wireText());
    fields->addWidget(type);
    fields->addSpacing(12);
    fields->addWidget(core::makePlainLabel(l.adminAiDraftTitleHintLabel(), core::UIText::bodySmall(content), content));
    auto *hint = new QLineEdit(content);
    hint->setObjectName(u"aiDraftTitleHintEdit"_qs);
    hint->setPlaceholderText(l.adminAiDraftTitleHintExample());
    fields->addWidget(hint);
    column->addWidget(content);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = core::makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"aiDraftCancelButton"_qs);
    cancel->setAccessibleName(l.adminAiDraftCancelSemantics());
    QPushButton *generate = core::makeFilledButton(l.adminAiDraftGenerate(), dialog);
    generate->setObjectName(u"aiDraftGenerateButton"_qs);
    generate->setAccessibleName(l.adminAiDraftGenerateSemantics());
    buttons->addWidget(cancel);
    buttons->addWidget(generate);
    column->addLayout(buttons);
    // Read when Generate is pressed, before the dialog goes.
    auto request = std::make_shared<std::optional<api::ProductDraftRequest>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Copies the input out of the widgets before accept(), since the dialog and its children are
    // deleted after closing. The shared pointer keeps the request alive independently of the
    // dialog.
    QObject::connect(generate, &QPushButton::clicked, dialog, [dialog, type, hint, request] {
        api::ProductDraftRequest built;
        // The item data is the wire text stored when the box was filled, so the translated label
        // plays no part in the choice. Text that matches no type falls back to PHYSICAL.
        built.productType = DraftType::fromWireText(type->currentData().toString()).value_or(DraftType::PHYSICAL);
        // A hint of "  Lamp " is sent as "Lamp"; one made of spaces alone leaves titleHint unset.
        const QString titleHint = hint->text().trimmed();
        if (!titleHint.isEmpty())
            built.titleHint = titleHint;
        *request = built;
        dialog->accept();
    });
    const int result = co_await awaitDraftDialog(dialog);
    if (result != QDialog::Accepted || !request->has_value() || !owner)
        co_return;

    // The dialog is a child of owner and may be deleted with it during the generation, hence the
    // QPointer and the test before finishNow().
    QPointer<DraftProgressDialog> progress = new DraftProgressDialog(owner);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->open();
    api::ProductDraftRequest sent = **request;
    const core::Outcome<api::ProductDraftResponse> outcome =
        co_await core::attempt(generator->generateDraft(std::move(sent)));
    // Logged before the owner test, so a failure is recorded even when the page has gone and
    // nobody can be told.
    if (!outcome)
        log.severe(u"AI product draft generation failed"_qs, outcome.describeForLog());
    if (!owner)
        co_return;
    // Closed before the message test, because with an empty callback the flow ends there and the
    // busy dialog, which the user cannot dismiss, would stay open.
    if (progress)
        progress->finishNow();
    if (!message)
        co_return;
    if (!outcome) {
        // AiDraftUnavailable gets its own translated sentence; other failures are described by the
        // outcome, with the try-again text passed along.
        const QString why = outcome.failureAs<AiDraftUnavailable>() ? l.adminAiDraftUnavailable()
                                                                    : outcome.describe(l.pleaseTryAgainLater());
        message(l.adminAiDraftGenerationFailed(why), true);
        co_return;
    }
    // The generated draft is named by its title; the page keeps nothing of it.
    message(outcome->title.value_or(l.adminAiDraftGenerate()), false);
}

} // namespace porlu::features::admin
