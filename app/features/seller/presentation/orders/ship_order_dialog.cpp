/*
 * Builds the dialog in which a seller confirms how an order leaves, and sends the confirmed
 * shipment once the dialog has closed. showShipOrderDialog() opens it and waits on a Completer;
 * confirm() stores the entered values in m_confirmed and closes, and the finished handler passes
 * them to the waiting coroutine. The sending then runs as a detached task that reaches the page
 * through a QPointer. Platform delivery leaves out the carrier and tracking widgets, so
 * m_carrierBox, m_carrierField and m_tracking stay null there.
 */
#include "features/seller/presentation/orders/ship_order_dialog.h"

#include "features/seller/domain/seller_order_labels.h"

#include "app_localizations.h"
#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/order/domain/order_item_summary.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

QString shipDialogTitle(const api::Order &order, bool platform)
{
    const l10n::AppLocalizations &texts = l10n::catalogue();
    return platform ? texts.confirmPlatformDelivery()
                    : getPickupServiceTypeDisplayTitleLocalized(texts, order.pickupServiceType);
}

bool shipsByPlatform(const api::Order &order)
{
    return order.pickupServiceType
           == api::OrderPickupServiceTypeEnum(api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY);
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here:
// m_selected reads m_carriers, so m_carriers must stay declared above it. first() needs a list
// with at least one entry, so the filter has to return a carrier for each pickup service, platform
// delivery included.
ShipOrderDialog::ShipOrderDialog(QWidget *context, const api::Order &order, const QString &orderId)
    : SellerOrderDialogFrame(context, u"shipOrderDialog"_qs, shipDialogTitle(order, shipsByPlatform(order)))
    , m_orderId(orderId)
    , m_platform(shipsByPlatform(order))
    , m_storePickup(seller::isStorePickup(order.pickupServiceType))
    , m_carriers(filterCompaniesByPickupServiceType(order.pickupServiceType))
    , m_selected(m_carriers.first())
{
    const l10n::AppLocalizations &texts = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);

    QLabel *explanation = makePlainLabel(m_platform ? texts.platformDeliveryDesc() : texts.thirdPartyShipmentInfo(),
                                         UIText::bodyMedium(context), this);
    explanation->setObjectName(u"shipOrderDialogExplanation"_qs);
    explanation->setWordWrap(true);
    body()->addWidget(explanation);

    body()->addWidget(sellerOrderSummaryBox(
        {
            {texts.order(), orderId},
            {texts.buyer(), sellerOrderBuyerText(order)},
            {texts.orderItems(), orderItemsSummary(order, texts)},
            {texts.quantity(), QString::number(orderItemSummaryTotalQuantity(order))},
            {texts.amount(), PurchaseMoneyFormatter::amount(order.orderAmount)},
        },
        context, u"shipOrderSummary"_qs));

    body()->addWidget(sellerOrderNoticeBox(
        texts.shipOrderChecklistTitle(),
        m_platform
            ? QStringList{texts.shipOrderChecklistPlatformReady(), texts.shipOrderChecklistPlatformStatus()}
            : QStringList{texts.shipOrderChecklistThirdPartyHandedOver(), texts.shipOrderChecklistThirdPartyTracking()},
        SellerNoticeBoxLook{
            .fill = withOpacity(scheme.primary, 0.06),
            .border = withOpacity(scheme.primary, 0.2),
            .titleColour = scheme.onSurface,
            .iconColour = scheme.primary,
            .textColour = scheme.onSurface,
            .icon = u"check_circle"_qs,
        },
        context, u"shipOrderChecklist"_qs));

    // The section appends itself to body(), so calling it here puts carrier and tracking number
    // between the checklist and the remark.
    if (!m_platform)
        addCarrierSection();

    m_remark = new AppTextField(
        AppTextField::Options{
            .label = texts.remark(),
            .hint = texts.remarkHint(),
            .keyboardType = KeyboardType::multiline,
            .maxLines = 2,
        },
        this);
    m_remark->setObjectName(u"shipOrderRemarkField"_qs);
    body()->addWidget(m_remark);

    finishFrame(m_platform ? texts.shipOrderAcknowledgePlatformDelivery() : texts.shipOrderAcknowledgeThirdParty(),
                makeFilledButton(m_platform ? texts.confirmPlatformShipment() : texts.confirmShipment(), context));
}

// Sets either m_carrierField or m_carrierBox, and m_tracking in both cases. With a single carrier,
// or for a store pickup whatever the list holds, a read-only field shows m_selected; with three
// carriers and no store pickup, the box offers all three.
void ShipOrderDialog::addCarrierSection()
{
    const l10n::AppLocalizations &texts = l10n::catalogue();
    if (m_storePickup || m_carriers.size() <= 1) {
        // The carrier follows from the pickup service: shown, not chosen.
        m_carrierField =
            new AppTextField(AppTextField::Options{.label = texts.optimizedLogisticsShippingCompany()}, this);
        m_carrierField->setObjectName(u"shipOrderCarrierField"_qs);
        m_carrierField->setText(getShippingCompanyLabelLocalized(texts, m_selected));
        m_carrierField->lineEdit()->setReadOnly(true);
        m_carrierField->lineEdit()->setFocusPolicy(Qt::NoFocus);
        body()->addWidget(m_carrierField);
    } else {
        auto *section = new QWidget(this);
        auto *column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        QLabel *label =
            makePlainLabel(texts.selectShippingCompany(), themeTextStyle(this, TextStyle::bodyMedium, 600), section);
        label->setObjectName(u"shipOrderCarrierLabel"_qs);
        column->addWidget(label);
        m_carrierBox = new QComboBox(section);
        m_carrierBox->setObjectName(u"shipOrderCarrierBox"_qs);
        m_carrierBox->setAccessibleName(texts.selectShippingCompany());
        // Rows are added in the order of m_carriers, so a row's index is also the carrier's index
        // in the list, which the handler below relies on. Sorting or filtering the box alone would
        // select the wrong carrier.
        for (const api::OrderShippingCompanyEnum &carrier : std::as_const(m_carriers))
            m_carrierBox->addItem(getShippingCompanyLabelLocalized(texts, carrier), int(carrier.value()));
        // Row 0 is the carrier m_selected already holds from the constructor, so the handler can
        // be connected afterwards without missing a choice.
        m_carrierBox->setCurrentIndex(0);
        label->setBuddy(m_carrierBox);
        connect(m_carrierBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            // A cleared choice keeps the carrier chosen before.
            if (index >= 0 && index < m_carriers.size())
                m_selected = m_carriers[index];
        });
        column->addWidget(m_carrierBox);
        body()->addWidget(section);
    }
    m_tracking = new AppTextField(
        AppTextField::Options{
            .label = texts.trackingNumber() + u" *"_qs,
            .hint = texts.trackingNumberRequired(),
        },
        this);
    m_tracking->setObjectName(u"shipOrderTrackingField"_qs);
    body()->addWidget(m_tracking);
}

void ShipOrderDialog::confirm()
{
    // Without a tracking field the number stays empty; the check below lets that pass for platform
    // delivery only.
    const QString tracking = m_tracking ? m_tracking->text() : QString();
    if (!m_platform && tracking.isEmpty()) {
        AppToast::error(context() ? context() : this, l10n::catalogue().trackingNumberRequired());
        return;
    }
    // Must be set before accept(): QDialog emits finished from within it, and the handler in
    // showShipOrderDialog() reads confirmed() at that moment. Set later, a confirmed shipment
    // would be taken for a cancelled one.
    m_confirmed = ShipOrderParams{
        .orderId = m_orderId,
        .trackingNumber = tracking,
        .remark = m_remark->text(),
        .isPlatformDelivery = m_platform,
        .shippingCompany = m_selected,
    };
    accept();
}

namespace {

// Takes the function by value so that the coroutine frame keeps it, and whatever it captured,
// alive until the reload has finished.
QCoro::Task<> reloadSellerOrders(std::function<QCoro::Task<>()> onRefresh)
{
    co_await onRefresh();
}

// Runs after the dialog has gone; the page that opened it may close at any await.
QCoro::Task<> sendConfirmedShipment(QPointer<QWidget> page, api::MemberOrdersApi *orders, ShipOrderParams params,
                                    std::function<QCoro::Task<>()> onRefresh)
{
    // The API object arrives as a plain pointer, so it must outlive this detached task; the page
    // need not, which is why it comes as a QPointer.
    SellerOrderShipmentHelper helper(*orders, page);
    // The list reloads alongside the toast; a closed page has no list left to reload.
    std::function<void()> onSuccess = [page, onRefresh] {
        if (page && onRefresh)
            startDetached(reloadSellerOrders(onRefresh), u"ShipOrderDialog.refresh"_qs);
    };
    const ShipOrderResult result = co_await helper.shipOrder(std::move(params), std::move(onSuccess));
    if (result.success && result.successMessage)
        helper.showSuccessMessage(*result.successMessage);
    else if (!result.success && result.errorMessage)
        helper.showErrorMessage(*result.errorMessage);
}

} // namespace

QCoro::Task<> showShipOrderDialog(QWidget *context, std::function<QCoro::Task<>()> onRefresh, api::Order order,
                                  QString orderId, api::MemberOrdersApi &orders)
{
    QPointer<QWidget> page(context);
    QPointer<ShipOrderDialog> dialog = new ShipOrderDialog(context, order, orderId);
    // Completes when the dialog closes, also when its page takes it down first; only a confirmation carries
    // a shipment.
    Completer<std::optional<ShipOrderParams>> closed;
    // The handler completes its own copy of the Completer while the coroutine waits on the
    // original, so the copies have to share one result. After a cancel confirmed() is empty, which
    // ends the wait without a shipment.
    QObject::connect(dialog.data(), &QDialog::finished, dialog.data(),
                     [closed, raw = dialog.data()]() mutable { closed.complete(raw->confirmed()); });
    // destroyed is emitted from the QObject destructor, when the ShipOrderDialog part no longer
    // exists, so this handler must not read confirmed() and reports no shipment. It can also fire
    // after finished; the first result has to stand.
    QObject::connect(dialog.data(), &QObject::destroyed,
                     [closed]() mutable { closed.complete(std::optional<ShipOrderParams>()); });
    dialog->show();
    const std::optional<ShipOrderParams> shipment = co_await closed.value();
    // The page may have closed during the wait, which leaves the QPointer null; nothing is sent
    // then.
    if (!shipment || !page)
        co_return;
    startDetached(sendConfirmedShipment(page, &orders, *shipment, std::move(onRefresh)), u"ShipOrderDialog.ship"_qs);
}

} // namespace porlu::features::seller

#include "moc_ship_order_dialog.cpp"
