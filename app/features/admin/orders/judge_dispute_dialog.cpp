/*
 * Builds the dialog in which an admin picks who is at fault, optionally enters a partial refund
 * and a note, and confirms. Every change of fault, amount or sending state ends in followInput(),
 * the one place that decides whether confirm is enabled. A confirm stores the judgement first,
 * then either closes the dialog or, when the page does the sending, locks the button and emits
 * judgementChosen(). In that second mode the page answers a refusal through showRefusal(), which
 * unlocks the button again.
 */
#include "features/admin/orders/judge_dispute_dialog.h"

#include "core/ui_kit/text_styles.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/orders/dispute_display.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtMath>

#include <tuple>

namespace porlu::features::admin {

using namespace core;

JudgeDisputeDialog::JudgeDisputeDialog(QString disputeId, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"judgeDisputeDialog"_qs);
    setModal(true);
    const QString title = u"判定爭議責任 - "_qs + disputeId;
    setWindowTitle(title);
    setMinimumWidth(420);
    const auto &l = l10n::catalogue();
    auto *outer = new QVBoxLayout(this);
    auto *heading = disputePlainLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);
    outer->addWidget(disputePlainLabel(l.pleaseChooseHowToHandle(), this));

    using Fault = api::DisputeJudgmentParamFaultTypeEnum;
    m_group = new QButtonGroup(this);
    const QList<std::tuple<Fault, QString, QString>> faults{
        {Fault::SELLER_FAULT, l.sellerRefundFull(), l.sellerFullyLiableFullRefund()},
        {Fault::BUYER_FAULT, l.sellerDeclinesRefund(), l.buyerAtFaultNoRefund()},
        {Fault::PARTIAL_FAULT, l.sellerPartialRefund(), l.bothPartiallyLiablePartialRefund()},
    };
    for (const auto &[fault, name, description] : faults) {
        auto *radio = new QRadioButton(name + u"\n"_qs + description, this);
        radio->setObjectName(u"judgeFault_"_qs + fault.wireText());
        // The enum's integer value serves as the button id, so a clicked id converts straight back
        // to a fault and chooseFault() can find the button for a fault.
        m_group->addButton(radio, int(fault.value()));
        outer->addWidget(radio);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { chooseFault(Fault(Fault::Value(id))); });

    m_amountBox = new QWidget(this);
    auto *amountColumn = new QVBoxLayout(m_amountBox);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->addWidget(disputePlainLabel(l.partialRefundAmount(), m_amountBox));
    m_amount = new QLineEdit(m_amountBox);
    m_amount->setObjectName(u"judgeAmount"_qs);
    m_amount->setPlaceholderText(l.enterRefundAmount());
    // This only steers on-screen keyboards and blocks no characters, so followInput() still has to
    // check the text.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountColumn->addWidget(m_amount);
    m_amountError = disputePlainLabel(l.refundAmountInvalid(), m_amountBox);
    m_amountError->setObjectName(u"judgeAmountError"_qs);
    core::setTextColour(m_amountError, kitScheme(this).error);
    m_amountError->hide();
    amountColumn->addWidget(m_amountError);
    m_amountBox->hide();
    outer->addWidget(m_amountBox);
    connect(m_amount, &QLineEdit::textChanged, this, &JudgeDisputeDialog::followInput);

    outer->addWidget(disputePlainLabel(l.handlingNotesOptional(), this));
    m_note = new core::PlainTextEditor(this);
    m_note->setObjectName(u"judgeNote"_qs);
    m_note->setPlaceholderText(l.enterHandlingNotes());
    // Three whole lines inside the frame and padding the theme gives a field, focused or not: a fixed 16 beside
    // the lines left room for less than two, the text's line cut through the middle.
    m_note->ensurePolished();
    const int noteMargin = qCeil(m_note->document()->documentMargin());
    // ensurePolished() has to run first, so that the font and frame measured here are the styled
    // ones. With a line spacing of 17, a margin of 4 and a frame of 1, the height is 51 + 8 + 2 =
    // 61.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 3 + 2 * noteMargin + 2 * m_note->frameWidth());
    outer->addWidget(m_note);

    m_refusal = disputePlainLabel(QString(), this);
    m_refusal->setObjectName(u"judgeRefusal"_qs);
    m_refusal->setWordWrap(true);
    core::setTextColour(m_refusal, kitScheme(this).error);
    m_refusal->hide();
    outer->addWidget(m_refusal);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(u"judgeCancel"_qs);
    m_confirm = makeFilledButton(u"確定"_qs, this);
    m_confirm->setObjectName(u"judgeConfirm"_qs);
    // Nothing is chosen yet, and followInput() enables it only once a fault is set.
    m_confirm->setEnabled(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_fault || !m_confirm->isEnabled())
            return;
        std::optional<DecimalAmount> amount;
        // The amount stays empty for the other two faults and for a partial fault with a blank
        // field; text that is present has already passed followInput(), or the button would be
        // disabled.
        if (*m_fault == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT && !m_amount->text().trimmed().isEmpty())
            amount = readAdminDecimal(m_amount->text());
        // Stored before accept() or the signal, because the handlers of both read it through
        // judgement().
        m_result = JudgeDisputeResult{*m_fault, amount, m_note->toPlainText().trimmed()};
        if (!m_sendsFromPage) {
            accept();
            return;
        }
        m_refusal->hide();
        // Locked before the signal goes out: a slot that answers at once with showRefusal() would
        // otherwise have its unlocking undone.
        setSending(true);
        Q_EMIT judgementChosen();
    });
}

void JudgeDisputeDialog::showRefusal(const QString &text, bool amountMissing)
{
    setSending(false);
    m_refusal->setText(text);
    m_refusal->show();
    // A blank amount still passes followInput(), so confirm stays usable beside this note; only
    // the note and the focus point the admin to the field.
    if (amountMissing) {
        m_amountError->setText(l10n::catalogue().refundAmountRequired());
        m_amountError->show();
        m_amount->setFocus(Qt::OtherFocusReason);
    }
}

void JudgeDisputeDialog::setSending(bool sending)
{
    m_sending = sending;
    followInput();
}

void JudgeDisputeDialog::chooseFault(api::DisputeJudgmentParamFaultTypeEnum type)
{
    m_fault = type;
    // setChecked() does not emit idClicked, so selecting a fault from code cannot loop back into
    // this method.
    if (QAbstractButton *button = m_group->button(int(type.value())))
        button->setChecked(true);
    const bool partial = type == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT;
    // Clearing a filled field already runs followInput() through textChanged, but clearing an
    // empty one emits nothing, hence the explicit call at the end. That call also comes after the
    // box is hidden, when isVisible() on the error label is false and an old note is dropped.
    if (!partial)
        m_amount->clear();
    m_amountBox->setVisible(partial);
    followInput();
}

void JudgeDisputeDialog::followInput()
{
    bool amountOk = true;
    // An unset m_fault compares unequal to PARTIAL_FAULT, so the amount is not checked before a
    // choice is made. With a partial fault, 12.5 passes while 0 and -5 fail.
    if (m_fault == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT && !m_amount->text().trimmed().isEmpty()) {
        // A refund must be a finite amount above zero; an empty field leaves the amount to the server.
        const std::optional<DecimalAmount> amount = readAdminDecimal(m_amount->text());
        amountOk = amount && amount->isFinite() && amount->isPositive();
    }
    if (!amountOk)
        m_amountError->setText(l10n::catalogue().refundAmountInvalid());
    // A refusal's note on the missing amount stays until an amount is typed.
    const bool missingShown = m_amountError->isVisible()
                              && m_amountError->text() != l10n::catalogue().refundAmountInvalid()
                              && m_amount->text().trimmed().isEmpty();
    m_amountError->setVisible(!amountOk || missingShown);
    m_confirm->setEnabled(m_fault.has_value() && amountOk && !m_sending);
}

QCoro::Task<std::optional<JudgeDisputeResult>> JudgeDisputeDialog::present(QWidget *context, QString disputeId)
{
    auto *dialog = new JudgeDisputeDialog(std::move(disputeId), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A normal close runs both handlers below, finished first and destroyed later, so the first
    // completion has to be the one that counts. The destroyed handler covers a dialog deleted
    // along with its parent without finishing, where the awaiting caller would otherwise never
    // resume. It must not touch the dialog, whose derived part is already gone by then.
    Completer<std::optional<JudgeDisputeResult>> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed, dialog](int) mutable { closed.complete(dialog->judgement()); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

} // namespace porlu::features::admin

#include "moc_judge_dispute_dialog.cpp"
