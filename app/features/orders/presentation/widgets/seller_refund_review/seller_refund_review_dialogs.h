#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/return_process_param.h"
#include "porlu/api/model/shipping_address_option.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::orders {

// The texts the seller types on the review page: they belong to the page, outlive its dialogs and are
// emptied only by a cancel or a success.
struct RefundReviewTexts {
    QString sellerReply;
    QString refundAmount;
    QString rejectReason;
};

// What a confirmed approval dialog hands back.
struct ApproveRefundChoice {
    api::ReturnProcessParamRefundOptionEnum refundOption;
    std::optional<api::ShippingAddressOption> selectedAddress;
};

// The partial amount's check: blank, not a number or not above 0, or above the order amount gives its
// text; the order amount itself passes. Amounts compare as exact decimals ("12.50" equals 12.5).
std::optional<QString> refundAmountError(const QString &text, const core::DecimalAmount &orderAmount);

// The seller approves a return: a refund option (full, partial with an amount, or return to a chosen
// address) and an optional reply. Confirm checks the shown fields and closes with the choice; the close
// button closes without a result, cancel also empties the reply and the amount. Deletes itself when closed.
class ApproveRefundDialog : public QDialog
{
    Q_OBJECT

public:
    struct Input {
        RefundReviewTexts *texts = nullptr; // the page's, never null
        std::optional<api::ReturnProcessParamRefundOptionEnum> refundOption;
        core::DecimalAmount orderAmount;
        QList<api::ShippingAddressOption> returnAddresses;
        std::optional<api::ShippingAddressOption> selectedAddress;
    };

    ApproveRefundDialog(QWidget *context, Input input, std::function<void(ApproveRefundChoice)> onConfirm,
                        std::function<void()> onAddAddress);

    api::ReturnProcessParamRefundOptionEnum selectedOption() const { return m_option; }
    const std::optional<api::ShippingAddressOption> &selectedAddress() const { return m_address; }
    QComboBox *optionBox() const { return m_optionBox; }
    QComboBox *addressBox() const { return m_addressBox; }
    core::AppTextField *amountField() const { return m_amount; }
    core::AppTextField *replyField() const { return m_reply; }
    QLabel *addressError() const { return m_addressError; }
    QWidget *emptyAddressNotice() const { return m_notice; }

    void selectOption(api::ReturnProcessParamRefundOptionEnum option);
    // Checks every shown field; closes with the choice when all pass.
    void confirm();
    void cancel();

    static constexpr int kWidth = 500;

private:
    void showOptionFields();
    // As tall as the chosen option's fields need, up to the bound; beyond it the body scrolls.
    void fitHeight();

    Input m_input;
    std::function<void(ApproveRefundChoice)> m_onConfirm;
    std::function<void()> m_onAddAddress;
    api::ReturnProcessParamRefundOptionEnum m_option;
    std::optional<api::ShippingAddressOption> m_address;
    QComboBox *m_optionBox = nullptr;
    QWidget *m_amountSection = nullptr;
    core::AppTextField *m_amount = nullptr;
    QWidget *m_addressSection = nullptr;
    QComboBox *m_addressBox = nullptr;
    QLabel *m_addressError = nullptr;
    QWidget *m_notice = nullptr;
    core::AppTextField *m_reply = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_scroll = nullptr;
};

// Asks the reason for a rejection. Confirm with a blank reason warns and stays open; otherwise it closes
// and calls `onConfirm`. Cancel empties the reason. Deletes itself when closed.
class RejectRefundDialog : public QDialog
{
    Q_OBJECT

public:
    RejectRefundDialog(QWidget *context, RefundReviewTexts *texts, std::function<void()> onConfirm);

    core::AppTextField *reasonField() const { return m_reason; }
    void confirm();

private:
    RefundReviewTexts *m_texts;
    std::function<void()> m_onConfirm;
    core::AppTextField *m_reason;
};

} // namespace porlu::features::orders
