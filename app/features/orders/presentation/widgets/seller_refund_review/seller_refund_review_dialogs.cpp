/*
 * Builds the two dialogs in which a seller answers a refund request, one to approve and one to
 * reject. Typed text goes straight into a RefundReviewTexts owned outside the dialogs, so it
 * outlives them: the cancel buttons clear it, while other ways of closing leave it for the next
 * opening. Confirming checks the input, closes the dialog and only then calls the callback. The
 * approve callback receives just the option and address; amount, reply and reject reason are to be
 * read from the shared texts.
 */
#include "features/orders/presentation/widgets/seller_refund_review/seller_refund_review_dialogs.h"

#include "core/order/presentation/widgets/order_panel_box.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;
using Option = api::ReturnProcessParamRefundOptionEnum;

namespace {

QLabel *boldLabel(const QWidget *context, const QString &text, const QString &name)
{
    auto *label = makePlainLabel(text, themeTextStyle(context, TextStyle::bodyMedium, 700));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// Missing parts become empty strings but the separator stays, so an option with only an address
// reads as " - " followed by that address.
QString addressText(const api::ShippingAddressOption &option)
{
    return option.recipientName.value_or(QString()) + u" - "_qs + option.fullAddress.value_or(QString());
}

} // namespace

// Returns the message to show, or nullopt when the amount is acceptable. For an order of 100.00,
// blank text is reported as required, "abc" as invalid and "100.01" as too high, while "100"
// passes because the full order amount is allowed.
std::optional<QString> refundAmountError(const QString &text, const DecimalAmount &orderAmount)
{
    const auto &l10n = l10n::catalogue();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return l10n.refundAmountRequired();
    const std::optional<DecimalAmount> amount = DecimalAmount::parse(trimmed);
    if (!amount || !amount->isPositive())
        return l10n.refundAmountInvalid();
    if (amount->compare(orderAmount) > 0)
        return l10n.refundAmountTooHigh();
    return std::nullopt;
}

// m_option and m_address are initialised from m_input after the parameter has been moved into it,
// so m_input has to stay declared before them. m_input.texts is dereferenced here and written to
// on each edit, so it must not be null and must outlive the dialog.
ApproveRefundDialog::ApproveRefundDialog(QWidget *context, Input input,
                                         std::function<void(ApproveRefundChoice)> onConfirm,
                                         std::function<void()> onAddAddress)
    : QDialog(context)
    , m_input(std::move(input))
    , m_onConfirm(std::move(onConfirm))
    , m_onAddAddress(std::move(onAddAddress))
    , m_option(m_input.refundOption.value_or(Option::FULL_REFUND_NO_RETURN))
    , m_address(m_input.selectedAddress)
{
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    setObjectName(u"approveRefundDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(l10n.approveRefundRequest());
    setMaximumWidth(kWidth);
    // Caps the dialog at nine tenths of the window, for example 810 for a window 900 high.
    // fitHeight() relies on this limit; without a context there is no cap.
    if (QWidget *window = context ? context->window() : nullptr)
        setMaximumHeight(int(window->height() * 0.9));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header: title and the close button.
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 24, 24, 24);
    auto *title = makePlainLabel(l10n.approveRefundRequest(), UIText::headingSmall(context), header);
    title->setObjectName(u"approveRefundDialogTitle"_qs);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    headerRow->addWidget(title, 1);
    auto *close = new QToolButton(header);
    close->setObjectName(u"approveRefundDialogCloseButton"_qs);
    close->setIcon(kitIcon(u"close"_qs, scheme.onSurface, 24));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setToolTip(core::plainToolTip(l10n.closeApproveRefundDialog()));
    close->setAccessibleName(l10n.closeApproveRefundDialog());
    // Goes to reject() and not to cancel(), so closing this way keeps the typed amount and reply.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    outer->addWidget(header);
    outer->addWidget(orderDivider(kitTheme(context).dividerColor));

    // Body.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto *question = makePlainLabel(l10n.approveRefundConfirmation(), UIText::bodyMedium(context), body);
    question->setWordWrap(true);
    column->addWidget(question);
    column->addSpacing(16);
    column->addWidget(boldLabel(context, l10n.refundOptionRequiredLabel(), u"refundOptionLabel"_qs));
    column->addSpacing(8);
    m_optionBox = new QComboBox(body);
    m_optionBox->setObjectName(u"refundOptionBox"_qs);
    m_optionBox->setAccessibleName(l10n.refundOptionRequiredLabel());
    m_optionBox->addItem(l10n.fullRefundNoReturn(), int(Option::FULL_REFUND_NO_RETURN));
    m_optionBox->addItem(l10n.partialRefundNoReturn(), int(Option::PARTIAL_REFUND_NO_RETURN));
    m_optionBox->addItem(l10n.returnRequired(), int(Option::RETURN_REQUIRED));
    // An option missing from the box gives -1, which is raised to the first entry. The index is
    // set before the signal is connected, because selectOption() reaches widgets that are only
    // created further down.
    m_optionBox->setCurrentIndex(qMax(0, m_optionBox->findData(int(m_option.value()))));
    connect(m_optionBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            selectOption(Option::Value(m_optionBox->itemData(index).toInt()));
    });
    column->addWidget(m_optionBox);

    m_amountSection = new QWidget(body);
    auto *amountColumn = new QVBoxLayout(m_amountSection);
    amountColumn->setContentsMargins(0, 16, 0, 0);
    // The callbacks capture this pointer and a copy of the order amount rather than the dialog, so
    // the field works on the shared texts directly.
    RefundReviewTexts *texts = m_input.texts;
    const DecimalAmount bound = m_input.orderAmount;
    auto *dollar = makePlainLabel(u"$"_qs, UIText::bodyLarge(context));
    m_amount =
        new AppTextField(AppTextField::Options{
                             .label = l10n.refundAmountRequiredLabel(),
                             .hint = l10n.refundAmountRequired(),
                             .keyboardType = KeyboardType::number,
                             .prefixIcon = dollar,
                             .onChanged = [texts](const QString &text) { texts->refundAmount = text; },
                             .validator = [bound](const QString &text) { return refundAmountError(text, bound); },
                         },
                         m_amountSection);
    m_amount->setObjectName(u"refundAmountField"_qs);
    m_amount->setText(texts->refundAmount);
    amountColumn->addWidget(m_amount);
    column->addWidget(m_amountSection);

    m_addressSection = new QWidget(body);
    auto *addressColumn = new QVBoxLayout(m_addressSection);
    addressColumn->setContentsMargins(0, 16, 0, 0);
    addressColumn->setSpacing(8);
    addressColumn->addWidget(boldLabel(context, l10n.returnAddressRequiredLabel(), u"returnAddressLabel"_qs));
    // Without addresses there is a notice instead of a box, and neither m_addressBox nor
    // m_addressError is created. Code that uses them has to check for null first.
    if (m_input.returnAddresses.isEmpty()) {
        auto *notice = new OrderPanelBox(scheme.tertiaryContainer, withOpacity(scheme.tertiary, 0.36),
                                         QMargins(16, 16, 16, 16), 8, m_addressSection);
        notice->setObjectName(u"returnAddressEmptyNotice"_qs);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new IconLabel(u"warning"_qs, 20, scheme.onTertiaryContainer, notice), 0, Qt::AlignTop);
        auto *text = makePlainLabel(
            l10n.returnAddressEmpty(),
            themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, scheme.onTertiaryContainer), notice);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        notice->column()->addLayout(row);
        notice->column()->addSpacing(12);
        QPushButton *add = makeOutlinedButton(l10n.addAddress(), context, u"add"_qs);
        add->setObjectName(u"returnAddressAddButton"_qs);
        add->setAccessibleName(l10n.addAddress());
        core::setButtonInk(add, scheme.tertiary);
        connect(add, &QPushButton::clicked, this, [this] {
            // The callback is copied out first, because reject() closes a dialog that deletes
            // itself. The typed texts are not cleared on this path.
            std::function<void()> onAdd = m_onAddAddress;
            reject();
            if (onAdd)
                onAdd();
        });
        notice->column()->addWidget(add);
        m_notice = notice;
        addressColumn->addWidget(notice);
    } else {
        m_addressBox = new QComboBox(m_addressSection);
        m_addressBox->setObjectName(u"returnAddressBox"_qs);
        m_addressBox->setAccessibleName(l10n.selectReturnAddress());
        m_addressBox->setPlaceholderText(l10n.selectReturnAddress());
        QFont font = m_addressBox->font();
        font.setPixelSize(14);
        m_addressBox->setFont(font);
        // The width hint comes from 20 characters and not from the longest entry, so a long
        // address cannot widen the dialog.
        m_addressBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_addressBox->setMinimumContentsLength(20);
        // Entries must keep the order of returnAddresses, since the handler below turns a box
        // index straight into a list index.
        for (const api::ShippingAddressOption &option : std::as_const(m_input.returnAddresses))
            m_addressBox->addItem(addressText(option));
        // An index of -1 leaves no entry current, so the placeholder text shows.
        m_addressBox->setCurrentIndex(m_address ? int(m_input.returnAddresses.indexOf(*m_address)) : -1);
        connect(m_addressBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && index < m_input.returnAddresses.size())
                m_address = m_input.returnAddresses[index];
            m_addressError->hide();
        });
        addressColumn->addWidget(m_addressBox);
        m_addressError =
            makePlainLabel(l10n.returnAddressRequired(),
                           themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.error), m_addressSection);
        m_addressError->setObjectName(u"returnAddressError"_qs);
        m_addressError->hide();
        addressColumn->addWidget(m_addressError);
    }
    column->addWidget(m_addressSection);

    column->addSpacing(16);
    m_reply = new AppTextField(
        AppTextField::Options{
            .label = l10n.sellerReplyOptional(),
            .hint = l10n.sellerReplyHint(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 3,
            .onChanged = [texts](const QString &text) { texts->sellerReply = text; },
        },
        body);
    m_reply->setObjectName(u"sellerReplyField"_qs);
    m_reply->setText(texts->sellerReply);
    column->addWidget(m_reply);
    column->addStretch(1);
    m_body = body;

    // Only the body scrolls. Header and footer sit outside the area, so the title and the buttons
    // stay in view when the height cap applies.
    auto *scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setObjectName(u"approveRefundDialogBody"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    outer->addWidget(orderDivider(kitTheme(context).dividerColor));

    // Footer.
    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 16, 16, 16);
    footerRow->setSpacing(8);
    footerRow->addStretch(1);
    QPushButton *cancelButton = makeTextButton(l10n.cancel(), this);
    cancelButton->setObjectName(u"approveRefundCancelButton"_qs);
    cancelButton->setAccessibleName(l10n.cancelApproveRefund());
    connect(cancelButton, &QPushButton::clicked, this, &ApproveRefundDialog::cancel);
    footerRow->addWidget(cancelButton);
    QPushButton *confirmButton = makeFilledButton(l10n.confirmApproval(), this);
    confirmButton->setObjectName(u"approveRefundConfirmButton"_qs);
    confirmButton->setAccessibleName(l10n.confirmApproval());
    connect(confirmButton, &QPushButton::clicked, this, &ApproveRefundDialog::confirm);
    footerRow->addWidget(confirmButton);
    outer->addWidget(footer);

    // Must come last: it hides the sections the initial option does not need and measures the
    // finished layout.
    showOptionFields();
}

// Sizes the dialog to its visible fields. The scroll area's own hint is taken out of the total and
// replaced by the real body height: a hint of 500 with 300 for the scroll area leaves 200 of
// chrome, so a body of 700 asks for 900. Under a cap of 810 the dialog becomes 810 high and the
// body scrolls.
void ApproveRefundDialog::fitHeight()
{
    // Sections may just have been shown or hidden, so cached sizes are dropped before measuring.
    m_body->layout()->invalidate();
    layout()->invalidate();
    const int bodyHeight = m_body->hasHeightForWidth() ? m_body->heightForWidth(kWidth) : m_body->sizeHint().height();
    const int chrome = layout()->sizeHint().height() - m_scroll->sizeHint().height();
    resize(kWidth, qMin(maximumHeight(), chrome + bodyHeight));
}

// Serves the box's signal as well as direct calls. On a direct call, setCurrentIndex() emits the
// signal and enters this method a second time; the index then already matches, so the recursion
// ends there.
void ApproveRefundDialog::selectOption(api::ReturnProcessParamRefundOptionEnum option)
{
    m_option = option;
    const int index = m_optionBox->findData(int(option.value()));
    if (index >= 0 && index != m_optionBox->currentIndex())
        m_optionBox->setCurrentIndex(index);
    showOptionFields();
}

// Old errors are removed because they may belong to the option just left. The typed amount is not
// cleared, so texts->refundAmount can hold a value under an option that does not use it.
void ApproveRefundDialog::showOptionFields()
{
    m_amountSection->setVisible(m_option == Option::PARTIAL_REFUND_NO_RETURN);
    m_addressSection->setVisible(m_option == Option::RETURN_REQUIRED);
    m_amount->clearError();
    if (m_addressError)
        m_addressError->hide();
    fitHeight();
}

void ApproveRefundDialog::confirm()
{
    // Only fields of the chosen option are checked; an empty amount in the hidden section must not
    // block a full refund.
    bool passes = true;
    if (m_option == Option::PARTIAL_REFUND_NO_RETURN)
        passes = m_amount->validate() && passes;
    if (m_option == Option::RETURN_REQUIRED && m_addressBox && !m_address) {
        m_addressError->show();
        passes = false;
    }
    if (!passes)
        return;
    // Callback and choice are copied to locals before accept() closes the self-deleting dialog, so
    // the call does not depend on its members. The address is passed on whatever the option, so a
    // preselected one can accompany a full refund.
    std::function<void(ApproveRefundChoice)> onConfirm = m_onConfirm;
    const ApproveRefundChoice choice{m_option, m_address};
    accept();
    if (onConfirm)
        onConfirm(choice);
}

// Drops the approval drafts before closing, so the next opening starts blank. The reject reason in
// the same object is left alone.
void ApproveRefundDialog::cancel()
{
    m_input.texts->sellerReply.clear();
    m_input.texts->refundAmount.clear();
    reject();
}

// Fills the field from the reason kept in the shared texts and writes each edit back to them. As
// in the approve dialog, the pointer must not be null and must outlive the dialog.
RejectRefundDialog::RejectRefundDialog(QWidget *context, RefundReviewTexts *texts, std::function<void()> onConfirm)
    : QDialog(context)
    , m_texts(texts)
    , m_onConfirm(std::move(onConfirm))
{
    const auto &l10n = l10n::catalogue();
    setObjectName(u"rejectRefundDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(l10n.rejectRefundRequest());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(0);
    auto *heading = makePlainLabel(l10n.rejectRefundRequest(), UIText::headingSmall(context), this);
    heading->setObjectName(u"rejectRefundDialogTitle"_qs);
    column->addWidget(heading);
    column->addSpacing(16);
    auto *prompt = makePlainLabel(l10n.rejectReasonPrompt(), UIText::bodyMedium(context), this);
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    column->addSpacing(16);
    m_reason = new AppTextField(
        AppTextField::Options{
            .label = l10n.rejectRefundRequest(),
            .hint = l10n.rejectReasonHint(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 3,
            .onChanged = [texts](const QString &text) { texts->rejectReason = text; },
        },
        this);
    m_reason->setObjectName(u"rejectReasonField"_qs);
    m_reason->setText(texts->rejectReason);
    column->addWidget(m_reason);
    column->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l10n.cancel(), this);
    cancel->setObjectName(u"rejectRefundCancelButton"_qs);
    cancel->setAccessibleName(l10n.cancelRejectRefund());
    // Only this button discards the reason. Dismissing with Escape goes to reject() directly and
    // keeps it.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_texts->rejectReason.clear();
        reject();
    });
    buttons->addWidget(cancel);
    QPushButton *confirm = makeFilledButton(l10n.confirmReject(), this);
    confirm->setObjectName(u"rejectRefundConfirmButton"_qs);
    confirm->setAccessibleName(l10n.confirmRejectRefund());
    setButtonTone(confirm, ButtonTone::error);
    connect(confirm, &QPushButton::clicked, this, &RejectRefundDialog::confirm);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
}

void RejectRefundDialog::confirm()
{
    // Checks the shared text, which the field's onChanged keeps current. Trimming serves the check
    // alone: a reason of spaces is refused, but an accepted one keeps its outer spaces.
    if (m_texts->rejectReason.trimmed().isEmpty()) {
        AppToast::warning(parentWidget() ? parentWidget() : this, l10n::catalogue().rejectReasonRequired());
        return;
    }
    // Copied for the same reason as in the approve dialog. The callback takes no argument, so the
    // reason must still be in the texts when it runs.
    std::function<void()> onConfirm = m_onConfirm;
    accept();
    if (onConfirm)
        onConfirm();
}

} // namespace porlu::features::orders

#include "moc_seller_refund_review_dialogs.cpp"
