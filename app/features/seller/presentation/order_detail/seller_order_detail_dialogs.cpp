/*
 * Builds the seller's modal dialogs on a shared frame that supplies the title, an empty body
 * layout and a row of buttons. Each dialog fills the body, adds its buttons through addAction()
 * and stores its result in a member just before it calls accept() or reject(). The order detail's
 * operations read that result when the dialog closes, and it has to be read before the dialog
 * deletes itself. Closing without one of the storing buttons leaves the result as it was at the
 * start.
 */
#include "features/seller/presentation/order_detail/seller_order_detail_dialogs.h"

#include "features/seller/domain/seller_order_labels.h"

#include "app_localizations.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kSellerConfirmDialogWidth = 420;
constexpr int kSellerShipDialogWidth = 460;
// Applied at the left, right and top, while the bottom margin is 16. It leaves 420 - 2 * 24 = 372
// of width for content in the confirm dialog and 460 - 48 = 412 in the ship dialog.
constexpr int kSellerDialogInset = 24;

// An order without a pickup service type counts as not shipped by the platform, so its dialog asks
// for a tracking number.
bool detailShipsByPlatform(const api::Order &order)
{
    return order.pickupServiceType
           && order.pickupServiceType->value() == api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY;
}

} // namespace

// ---- SellerDetailDialogFrame ----

SellerDetailDialogFrame::SellerDetailDialogFrame(QWidget *context, const QString &objectName, const QString &title,
                                                 int width)
    : QDialog(context)
    , m_context(context)
{
    // Also the prefix for the names of the parts: "sellerDetailCancelDialog" gives
    // "sellerDetailCancelDialogTitle". Renaming a dialog therefore renames its title as well.
    setObjectName(objectName);
    // Qt deletes the dialog once it is closed, so it must be created with new and never on the
    // stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    setFixedWidth(width);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(kSellerDialogInset, kSellerDialogInset, kSellerDialogInset, 16);
    m_outer->setSpacing(16);
    m_title = makePlainLabel(title, UIText::headingSmall(context), this);
    m_title->setObjectName(objectName + u"Title"_qs);
    m_title->setWordWrap(true);
    m_outer->addWidget(m_title);
    // Starts empty and without spacing of its own; each dialog adds its widgets and the gaps
    // between them.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_outer->addLayout(m_body);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The stretch comes before any button and takes up the free width, so the buttons sit together
    // at the end of the row in the order they were added.
    actions->addStretch(1);
    m_actions = actions;
    m_outer->addLayout(actions);
}

// The frame becomes the button's parent and so owns it. The accessible name is copied from the
// text once, so the text must be set before this call, and a later change would not carry over.
void SellerDetailDialogFrame::addAction(QPushButton *button, const QString &objectName)
{
    button->setParent(this);
    button->setObjectName(objectName);
    button->setAccessibleName(button->text());
    // Enter presses no button by itself: only a click or the button's own focus does.
    button->setAutoDefault(false);
    m_actions->addWidget(button);
}

// ---- SellerConfirmDialog ----

SellerConfirmDialog::SellerConfirmDialog(QWidget *context, const QString &objectName, const QString &title,
                                         const QString &message, ConfirmLook look)
    : SellerDetailDialogFrame(context, objectName, title, kSellerConfirmDialogWidth)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    QLabel *text = makePlainLabel(message, UIText::bodyMedium(context), this);
    text->setObjectName(objectName + u"Message"_qs);
    text->setWordWrap(true);
    body()->addWidget(text);

    m_cancel = makeTextButton(l10n.cancel(), context);
    addAction(m_cancel, objectName + u"CancelButton"_qs);
    // The answer is stored before reject() because that call closes the dialog. Escape reaches
    // reject() without passing through here, so `m_answer` then keeps its initial value.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_answer = false;
        reject();
    });
    // The look changes only the confirm button; the stored answer and the closing are the same for
    // both.
    if (look == ConfirmLook::errorText) {
        m_confirm = makeTextButton(l10n.dialogConfirm(), context);
        setButtonTone(m_confirm, ButtonTone::error);
    } else {
        m_confirm = makeFilledButton(l10n.dialogConfirm(), context);
        m_confirm->setMinimumSize(96, 40);
    }
    addAction(m_confirm, objectName + u"ConfirmButton"_qs);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_answer = true;
        accept();
    });
}

// Only a true answer from this dialog makes runCancelOrder() send the cancellation.
SellerConfirmDialog *buildSellerCancelOrderConfirmDialog(QWidget *context)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    return new SellerConfirmDialog(context, u"sellerDetailCancelDialog"_qs, l10n.confirmCancel(),
                                   l10n.confirmCancelMessage(), SellerConfirmDialog::ConfirmLook::errorText);
}

// ---- SellerDetailShipDialog ----

SellerDetailShipDialog::SellerDetailShipDialog(QWidget *context, const api::Order &order)
    : SellerDetailDialogFrame(context, u"sellerDetailShipDialog"_qs,
                              detailShipsByPlatform(order) ? l10n::catalogue().confirmPlatformDeliveryShipment()
                                                           : getPickupServiceTypeDisplayTitleLocalized(
                                                               l10n::catalogue(), order.pickupServiceType),
                              kSellerShipDialogWidth)
    , m_orderId(order.id)
    , m_platform(detailShipsByPlatform(order))
    , m_storePickup(seller::isStorePickup(order.pickupServiceType))
    , m_carriers(filterCompaniesByPickupServiceType(order.pickupServiceType))
    , m_selected(m_carriers.first())
{
    // `m_selected` starts as the first entry of `m_carriers`, so the filtered list must not be
    // empty and has to be initialised before it. The selection is set for platform delivery too,
    // so confirm() has a carrier to pass on in every case.
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    QLabel *info = makePlainLabel(m_platform ? l10n.platformDeliveryShipmentInfo() : l10n.thirdPartyShipmentInfo(),
                                  UIText::bodyMedium(context), this);
    info->setObjectName(u"sellerDetailShipDialogInfo"_qs);
    info->setWordWrap(true);
    body()->addWidget(info);
    body()->addSpacing(16);
    // With platform delivery neither the carrier nor the tracking field is created, which is why
    // confirm() tests `m_tracking` before reading it.
    if (!m_platform) {
        addCarrierSection();
        body()->addSpacing(16);
    }
    m_remark = new AppTextField(
        AppTextField::Options{
            .label = l10n.remark(),
            .hint = l10n.remarkHint(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 2,
        },
        this);
    m_remark->setObjectName(u"sellerDetailShipRemarkField"_qs);
    body()->addWidget(m_remark);

    m_cancel = makeTextButton(l10n.cancel(), context);
    addAction(m_cancel, u"sellerDetailShipDialogCancelButton"_qs);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_confirm = makeFilledButton(m_platform ? l10n.confirmPlatformShipment() : l10n.confirmShipment(), context);
    addAction(m_confirm, u"sellerDetailShipDialogConfirmButton"_qs);
    connect(m_confirm, &QPushButton::clicked, this, &SellerDetailShipDialog::confirm);
}

void SellerDetailShipDialog::addCarrierSection()
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    // Store pickup gets the fixed field even if several carriers are listed, and the first one
    // then applies. For other services one carrier gives the fixed field, while three give a box
    // with rows 0 to 2.
    if (m_storePickup || m_carriers.size() <= 1) {
        // The carrier follows from the pickup service: shown, not chosen.
        m_carrierField =
            new AppTextField(AppTextField::Options{.label = l10n.optimizedLogisticsShippingCompany()}, this);
        m_carrierField->setObjectName(u"sellerDetailShipCarrierField"_qs);
        // The text is for display only; confirm() passes on `m_selected`.
        m_carrierField->setText(getShippingCompanyLabelLocalized(l10n, m_selected));
        m_carrierField->lineEdit()->setReadOnly(true);
        // Keyboard focus skips the field, since nothing in it can be edited.
        m_carrierField->lineEdit()->setFocusPolicy(Qt::NoFocus);
        body()->addWidget(m_carrierField);
    } else {
        QLabel *label =
            makePlainLabel(l10n.selectShippingCompany(), themeTextStyle(this, TextStyle::bodyMedium, 600), this);
        label->setObjectName(u"sellerDetailShipCarrierLabel"_qs);
        body()->addWidget(label);
        body()->addSpacing(8);
        m_carrierBox = new QComboBox(this);
        m_carrierBox->setObjectName(u"sellerDetailShipCarrierBox"_qs);
        m_carrierBox->setAccessibleName(l10n.selectShippingCompany());
        // Row numbers must match the indexes of `m_carriers`, because the handler below looks the
        // carrier up by row. Sorting the box or adding a placeholder row would select the wrong
        // carrier.
        for (const api::OrderShippingCompanyEnum &carrier : std::as_const(m_carriers))
            m_carrierBox->addItem(getShippingCompanyLabelLocalized(l10n, carrier), int(carrier.value()));
        // Row 0 is the carrier `m_selected` already holds, so box and member agree before the
        // handler is connected.
        m_carrierBox->setCurrentIndex(0);
        label->setBuddy(m_carrierBox);
        connect(m_carrierBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            // A cleared choice keeps the carrier chosen before.
            if (index >= 0 && index < m_carriers.size())
                m_selected = m_carriers[index];
        });
        body()->addWidget(m_carrierBox);
    }
    body()->addSpacing(12);
    m_tracking = new AppTextField(
        AppTextField::Options{
            .label = l10n.trackingNumber() + u" *"_qs,
            .hint = l10n.trackingNumberRequired(),
        },
        this);
    m_tracking->setObjectName(u"sellerDetailShipTrackingField"_qs);
    body()->addWidget(m_tracking);
}

// Checks the input and stores the parameters for runShipOrder(). An empty tracking number keeps
// the dialog open with what was typed; two blanks are not empty and pass. Platform delivery skips
// the check.
void SellerDetailShipDialog::confirm()
{
    const QString tracking = m_tracking ? m_tracking->text() : QString();
    // Blanks count as typed: the shipment helper and the server judge them.
    if (!m_platform && tracking.isEmpty()) {
        // Without a context widget the toast is shown on the dialog itself.
        AppToast::error(context() ? context() : this, l10n::catalogue().trackingNumberRequired());
        return;
    }
    // Must be filled before accept() closes the dialog. Leaving by Cancel never gets here, so
    // nothing is shipped. The remark is passed on unchecked and may be empty.
    m_confirmed = ShipOrderParams{
        .orderId = m_orderId,
        .trackingNumber = tracking,
        .remark = m_remark->text(),
        .isPlatformDelivery = m_platform,
        .shippingCompany = m_selected,
    };
    accept();
}

} // namespace porlu::features::seller

#include "moc_seller_order_detail_dialogs.cpp"
