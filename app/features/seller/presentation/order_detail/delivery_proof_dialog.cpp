/*
 * Collects a proof of delivery from the seller: a kind, and a file address, a code and a note, of
 * which at least one must be filled in. The constructor builds the form and keeps m_proofType in
 * step with the combo box. submit() turns the fields into a request object and either refuses with
 * a message in the open dialog or stores the object in m_submitted and accepts. Nothing is sent
 * from here.
 */
#include "features/seller/presentation/order_detail/delivery_proof_dialog.h"

#include "app_localizations.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;
using ProofType = api::DeliveryProofSubmitParamProofTypeEnum;

namespace {

QString proofTypeText(const l10n::AppLocalizations &l10n, ProofType type)
{
    switch (type.value()) {
    case ProofType::SCREENSHOT: return l10n.deliveryProofTypeScreenshot();
    case ProofType::RECEIPT: return l10n.deliveryProofTypeReceipt();
    case ProofType::REDEMPTION_CODE: return l10n.deliveryProofTypeRedemptionCode();
    case ProofType::EMAIL_FORWARD: return l10n.deliveryProofTypeEmailForward();
    // Covers OTHER and also any value without a case of its own, so every kind gets a text.
    default: return l10n.deliveryProofTypeOther();
    }
}

} // namespace

DeliveryProofDialog::DeliveryProofDialog(QWidget *context)
    : SellerDetailDialogFrame(context, u"deliveryProofDialog"_qs, l10n::catalogue().sellerOrderSubmitDeliveryProof(),
                              kContentWidth + 48)
    , m_proofType(ProofType::SCREENSHOT)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    QLabel *typeLabel =
        makePlainLabel(l10n.deliveryProofTypeLabel(), themeTextStyle(this, TextStyle::bodyMedium, 600), this);
    typeLabel->setObjectName(u"deliveryProofTypeLabel"_qs);
    body()->addWidget(typeLabel);
    body()->addSpacing(8);
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(u"deliveryProofTypeBox"_qs);
    m_typeBox->setAccessibleName(l10n.deliveryProofTypeLabel());
    // Items are added in the order of proofTypes(), and the handler below uses the item's index to
    // look up the same list. Sorting or filtering the box alone would select the wrong kind.
    for (const ProofType &type : proofTypes())
        m_typeBox->addItem(proofTypeText(l10n, type), type.wireText());
    // No handler is connected yet, so this doesn't set m_proofType. Its initial SCREENSHOT has to
    // remain the first entry of proofTypes(), or the box would show one kind and submit another.
    m_typeBox->setCurrentIndex(0);
    typeLabel->setBuddy(m_typeBox);
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A cleared choice keeps the kind chosen before.
        if (index >= 0 && index < proofTypes().size())
            m_proofType = proofTypes()[index];
    });
    body()->addWidget(m_typeBox);
    body()->addSpacing(16);

    m_fileUrl = new AppTextField(AppTextField::Options{.label = l10n.deliveryProofFileUrlLabel()}, this);
    m_fileUrl->setObjectName(u"deliveryProofFileUrlField"_qs);
    body()->addWidget(m_fileUrl);
    body()->addSpacing(16);
    m_codePayload = new AppTextField(
        AppTextField::Options{
            .label = l10n.deliveryProofCodePayloadLabel(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 5,
        },
        this);
    m_codePayload->setObjectName(u"deliveryProofCodePayloadField"_qs);
    body()->addWidget(m_codePayload);
    body()->addSpacing(16);
    m_sellerNote = new AppTextField(
        AppTextField::Options{
            .label = l10n.deliveryProofSellerNoteLabel(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 3,
        },
        this);
    m_sellerNote->setObjectName(u"deliveryProofSellerNoteField"_qs);
    body()->addWidget(m_sellerNote);
    m_missing = makePlainLabel(l10n.deliveryProofNothingToSend(),
                               themeTextStyle(this, TextStyle::bodySmall, 600, kitScheme(this).error), this);
    m_missing->setObjectName(u"deliveryProofMissingText"_qs);
    m_missing->setWordWrap(true);
    // Hidden from the start; only a refused submit() shows it.
    m_missing->hide();
    body()->addSpacing(8);
    body()->addWidget(m_missing);
    // The refusal stands until something is typed.
    connect(m_fileUrl->lineEdit(), &QLineEdit::textChanged, m_missing, &QWidget::hide);
    // The two multiline fields are edited through a QPlainTextEdit, not a line edit, so they need
    // a connection of their own. The null test skips a field that has no such editor.
    for (AppTextField *field : {m_codePayload, m_sellerNote}) {
        if (field->textEdit())
            connect(field->textEdit(), &QPlainTextEdit::textChanged, m_missing, &QWidget::hide);
    }

    m_cancel = makeTextButton(l10n.cancel(), context);
    addAction(m_cancel, u"deliveryProofDialogCancelButton"_qs);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_submit = makeFilledButton(l10n.submit(), context);
    addAction(m_submit, u"deliveryProofDialogSubmitButton"_qs);
    connect(m_submit, &QPushButton::clicked, this, &DeliveryProofDialog::submit);
}

const QList<ProofType> &DeliveryProofDialog::proofTypes()
{
    static const QList<ProofType> types{ProofType::SCREENSHOT, ProofType::RECEIPT, ProofType::REDEMPTION_CODE,
                                        ProofType::EMAIL_FORWARD, ProofType::OTHER};
    return types;
}

// Makes a blank field count as not filled in: "  AB 12 " becomes "AB 12", with the inner space
// kept, while "   " becomes nullopt.
std::optional<QString> DeliveryProofDialog::trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void DeliveryProofDialog::submit()
{
    api::DeliveryProofSubmitParam proof;
    proof.proofType = m_proofType;
    proof.fileUrl = trimmedOrNone(m_fileUrl->text());
    proof.codePayload = trimmedOrNone(m_codePayload->text());
    proof.sellerNote = trimmedOrNone(m_sellerNote->text());
    // The kind doesn't count, as it always has a value. A note alone is enough; three fields
    // holding only spaces are refused.
    if (!proof.fileUrl && !proof.codePayload && !proof.sellerNote) {
        // A proof with nothing in it proves nothing: the dialog stays open and says what it needs.
        m_missing->show();
        // Puts the cursor in the first text field, so the seller can type straight away. Moving
        // the focus changes no text and therefore leaves the message visible.
        m_fileUrl->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before accept(), which emits the dialog's signals: a slot that runs on them already
    // finds the proof. Cancel goes through reject() and never reaches this line.
    m_submitted = std::move(proof);
    accept();
}

} // namespace porlu::features::seller

#include "moc_delivery_proof_dialog.cpp"
