/*
 * Builds a dialog that shows an order's lines and asks for one transaction hash, checks the typed
 * text and hands the checked hash to its caller. The confirm button follows readyToConfirm,
 * runAction turns the text into m_hash or shows the problem label, and the optional onConfirm then
 * sends m_hash while the dialog is still open. showMoneyFlowHashDialog opens the dialog without
 * blocking and turns its end into an awaitable result.
 */
#include "features/admin/finance/money_flow_hash_dialog.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

MoneyFlowHashDialog::MoneyFlowHashDialog(MoneyFlowHashSettings settings)
    : AdminDialogFrame(settings.context, u"moneyFlowHashDialog"_qs, settings.title, settings.confirmText,
                       settings.cancelText, false)
{
    confirmButton()->setAccessibleName(settings.confirmAccessible);
    cancelButton()->setAccessibleName(settings.cancelAccessible);
    for (const MoneyFlowLine &line : std::as_const(settings.lines)) {
        QLabel *label = makePlainLabel(line.label + line.value, UIText::bodyMedium(this), this);
        label->setWordWrap(true);
        body()->addWidget(label);
    }
    const AppColorScheme &scheme = kitScheme(this);
    body()->addSpacing(4);
    body()->addWidget(makePlainLabel(
        settings.label, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"moneyFlowHashField"_qs);
    m_field->setPlaceholderText(settings.hint);
    m_field->setMinimumWidth(420);
    body()->addWidget(m_field);
    m_problem = makePlainLabel(invalidHashMessage(),
                               themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.error), this);
    m_problem->setObjectName(u"moneyFlowHashProblem"_qs);
    m_problem->setWordWrap(true);
    m_problem->hide();
    body()->addWidget(m_problem);
    // One label serves both the format message and a refusal's reason, so any edit hides it: the
    // message was about the text before the edit.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_problem->hide();
        updateConfirm();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &AdminDialogFrame::confirm);
    // The lambda reads m_hash when it runs, not when it is set here, so it sends what runAction
    // stored last.
    if (settings.onConfirm)
        setApply([this, send = std::move(settings.onConfirm)] { return send(m_hash); });
    m_field->setFocus();
    updateConfirm();
}

// Only emptiness counts here. A text such as "abc" enables the button and is judged by runAction.
bool MoneyFlowHashDialog::readyToConfirm() const
{
    return !m_field->text().isEmpty();
}

QCoro::Task<bool> MoneyFlowHashDialog::runAction()
{
    const std::optional<QString> hash = chainTransactionHashOf(m_field->text());
    // The wording is set again each time because showRefusal may have left another reason in the
    // same label.
    m_problem->setText(invalidHashMessage());
    m_problem->setVisible(!hash);
    // A text that fails the check also empties m_hash, so a hash from an earlier confirmation
    // cannot linger.
    m_hash = hash.value_or(QString());
    co_return hash.has_value();
}

void MoneyFlowHashDialog::showRefusal(const QString &reason)
{
    m_problem->setText(reason);
    m_problem->setVisible(!reason.isEmpty());
}

QCoro::Task<std::optional<QString>> showMoneyFlowHashDialog(MoneyFlowHashSettings settings)
{
    auto *dialog = new MoneyFlowHashDialog(std::move(settings));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<std::optional<QString>> closed;
    // The hash is read while the dialog still exists, as WA_DeleteOnClose deletes it after
    // closing.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog](int result) mutable {
        closed.complete(result == QDialog::Accepted ? std::optional<QString>(dialog->confirmedHash())
                                                    : std::optional<QString>());
    });
    // Covers a dialog destroyed without finishing, for example along with its parent; without this
    // the awaiting caller would never resume. After a normal close it runs too, behind the result
    // already given.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

} // namespace porlu::features::admin

#include "moc_money_flow_hash_dialog.cpp"
