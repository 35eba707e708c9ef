#pragma once

#include "features/seller/presentation/order_detail/seller_order_detail_dialogs.h"

#include "porlu/api/model/delivery_proof_submit_param.h"

#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::seller {

// The seller describes how an order was delivered: the kind of proof, a file address, a code or text, and a
// note. It sends nothing: submitting closes it with the proof, every text trimmed and left out when nothing
// remains, and the caller sends it; a proof with none of the three texts is refused in the dialog, which stays.
class DeliveryProofDialog : public SellerDetailDialogFrame
{
    Q_OBJECT

public:
    static constexpr int kContentWidth = 440;

    explicit DeliveryProofDialog(QWidget *context);

    // The kinds offered, in the order of the drop-down.
    static const QList<api::DeliveryProofSubmitParamProofTypeEnum> &proofTypes();
    static std::optional<QString> trimmedOrNone(const QString &text);

    api::DeliveryProofSubmitParamProofTypeEnum proofType() const { return m_proofType; }
    // The proof submitted; none until then, and none when cancelled.
    const std::optional<api::DeliveryProofSubmitParam> &submitted() const { return m_submitted; }

    QComboBox *typeBox() const { return m_typeBox; }
    core::AppTextField *fileUrlField() const { return m_fileUrl; }
    core::AppTextField *codePayloadField() const { return m_codePayload; }
    core::AppTextField *sellerNoteField() const { return m_sellerNote; }
    QPushButton *submitButton() const { return m_submit; }
    // Shown while an empty proof was refused, until something is typed.
    QLabel *missingText() const { return m_missing; }
    QPushButton *cancelButton() const { return m_cancel; }

    void submit();

private:
    api::DeliveryProofSubmitParamProofTypeEnum m_proofType;
    std::optional<api::DeliveryProofSubmitParam> m_submitted;
    QComboBox *m_typeBox = nullptr;
    core::AppTextField *m_fileUrl = nullptr;
    core::AppTextField *m_codePayload = nullptr;
    core::AppTextField *m_sellerNote = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_missing = nullptr;
};

} // namespace porlu::features::seller
