/*
 * Shows a button with the delivery range and the shipping fee, and opens or closes a bottom sheet
 * of shipping options from it. A click goes through toggleExpansion to showOverlay or
 * closeOverlay, with m_isExpanded deciding which. showOverlay launches runSheet in the m_sheet
 * scope, and that coroutine waits for the sheet to close and then calls closeOverlay itself.
 * Closing can therefore start from the button, the popup's callback or the overlay, and the
 * m_isExpanded check makes the later calls do nothing.
 */
#include "features/product/presentation/widgets/progressive_shipping_info_widget.h"

#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "features/product/presentation/widgets/shipping_options_popup.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace porlu::features::product {

using namespace core;

// An empty formatter is replaced by formatProductPrice, so the fee text and the popup can use
// m_formatPrice without a check. The product is copied because the texts and the sheet are built
// from it again after construction.
ProgressiveShippingInfoWidget::ProgressiveShippingInfoWidget(const api::Product &product, PriceFormatter formatPrice,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_product(product)
    , m_formatPrice(formatPrice ? std::move(formatPrice) : PriceFormatter(formatProductPrice))
{
    setObjectName(u"progressiveShippingInfoWidget"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    m_button = new QPushButton(this);
    m_button->setObjectName(u"shippingSummaryButton"_qs);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(u"QPushButton { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
        cssColor(scheme.surface), cssColor(withOpacity(scheme.outlineVariant, 0.6))));
    auto *row = new QHBoxLayout(m_button);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto *badge = core::makeTextLabel(m_button);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(kitIconPixmap(u"local_shipping_outlined"_qs, scheme.primary, 20, devicePixelRatioF()));
    badge->setStyleSheet(
        u"QLabel { background: %1; border-radius: 8px; }"_qs.arg(cssColor(withOpacity(scheme.primary, 0.1))));
    row->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_delivery = makePlainLabel(getLocalizedDeliveryText(), themeTextStyle(this, TextStyle::bodyMedium, 500), m_button);
    m_delivery->setObjectName(u"shippingSummaryDelivery"_qs);
    m_fee = makePlainLabel(getLocalizedShippingFeeText(),
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), m_button);
    m_fee->setObjectName(u"shippingSummaryFee"_qs);
    texts->addWidget(m_delivery);
    texts->addWidget(m_fee);
    row->addLayout(texts, 1);
    m_arrow = core::makeTextLabel(m_button);
    m_arrow->setObjectName(u"shippingSummaryArrow"_qs);
    m_arrow->setFixedSize(20, 20);
    row->addWidget(m_arrow);
    // The labels cover most of the button, so they must let mouse events through for a press on
    // them to count as a click on the button.
    for (QWidget *child : m_button->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QPushButton takes its size hint from its own text and icon, not from a layout placed on it,
    // so without this minimum the two lines of text could be cut off.
    m_button->setMinimumHeight(row->sizeHint().height());
    outer->addWidget(m_button);
    m_arrowAnimation = new QVariantAnimation(this);
    m_arrowAnimation->setDuration(kArrowMs);
    // The value is a fraction of a full turn, so 0.25 rotates the icon by 90 degrees. m_turn keeps
    // the last one for turnArrow to start from, and the unrotated icon is fetched again each time
    // so that rotations do not add up.
    connect(m_arrowAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turn = value.toReal();
        const QPixmap icon =
            kitIconPixmap(u"expand_more"_qs, kitScheme(this).onSurfaceVariant, 20, devicePixelRatioF());
        m_arrow->setPixmap(icon.transformed(QTransform().rotate(m_turn * 360), Qt::SmoothTransformation));
    });
    // The animation has not run yet, so the resting arrow is set by hand.
    m_arrow->setPixmap(kitIconPixmap(u"expand_more"_qs, scheme.onSurfaceVariant, 20, devicePixelRatioF()));
    connect(m_button, &QPushButton::clicked, this, [this] { toggleExpansion(); });
}

ProgressiveShippingInfoWidget::~ProgressiveShippingInfoWidget()
{
    // A summary removed while open takes its sheet with it.
    if (m_overlayEntry)
        m_overlayEntry->dismiss();
}

// Null while no overlay is tracked, and also when its panel is not a ShippingOptionsPopup.
ShippingOptionsPopup *ProgressiveShippingInfoWidget::sheet() const
{
    return m_overlayEntry ? qobject_cast<ShippingOptionsPopup *>(m_overlayEntry->panel()) : nullptr;
}

QString ProgressiveShippingInfoWidget::getLocalizedDeliveryText() const
{
    return l10n::catalogue().estimatedArrivalTime(getLocalizedDeliveryDateRange(deliveryDaysOf(m_product)));
}

// An absent fee and a fee of 0 both read as free shipping; any other fee goes through the
// formatter.
QString ProgressiveShippingInfoWidget::getLocalizedShippingFeeText() const
{
    if (!m_product.shippingFee || m_product.shippingFee->toDouble() == 0)
        return l10n::catalogue().freeShipping();
    return l10n::catalogue().shippingFeeAmount(m_formatPrice(*m_product.shippingFee));
}

void ProgressiveShippingInfoWidget::toggleExpansion()
{
    if (m_isExpanded)
        closeOverlay();
    else
        showOverlay();
}

void ProgressiveShippingInfoWidget::showOverlay()
{
    if (m_isExpanded || !window())
        return;
    // Set before the launch, because the coroutine starts running at once and its closing step
    // returns early while this flag is false.
    m_isExpanded = true;
    turnArrow(true);
    // The range is read from the clock each time the sheet is built.
    m_delivery->setText(getLocalizedDeliveryText());
    auto *sheet = new ShippingOptionsPopup(m_product, m_formatPrice, [this] { closeOverlay(); });
    // Restarting first ends the wait of an earlier sheet, so that its late closing cannot collapse
    // the summary for the new one.
    m_sheet.restart();
    m_sheet.launch(runSheet(sheet), u"ProgressiveShippingInfoWidget.sheet"_qs);
    // QCoro tasks start eagerly, so runSheet has already called open for this sheet when its
    // overlay is looked up.
    m_overlayEntry = BottomSheetOverlay::of(sheet);
}

void ProgressiveShippingInfoWidget::closeOverlay()
{
    if (!m_isExpanded)
        return;
    // Cleared before dismiss, so that a call coming back here while the overlay closes stops at
    // the check above.
    m_isExpanded = false;
    turnArrow(false);
    // The sheet vanishes at once, without a closing slide.
    if (BottomSheetOverlay *overlay = m_overlayEntry.data())
        overlay->dismiss();
    m_overlayEntry.clear();
}

QCoro::Task<> ProgressiveShippingInfoWidget::runSheet(ShippingOptionsPopup *sheet)
{
    BottomSheetStyle style;
    style.scrimOpacity = kScrimOpacity;
    style.maxPanelWidth = 0;
    style.anyClickCloses = true;
    style.slideInMs = kSlideMs;
    // Execution stays here as long as the sheet is open. When the button or the popup closed it,
    // closeOverlay has already run and the call below does nothing.
    co_await m_sheet.guard(BottomSheetOverlay::open(this, sheet, kMaxHeightFraction, style));
    // Closed by a click on the scrim or the sheet.
    closeOverlay();
}

// Starts from the current angle, not from an end position, so a change of mind midway does not
// make the arrow jump: closed at 0.3, it turns from 0.3 back to 0. The duration is the same
// however short the way.
void ProgressiveShippingInfoWidget::turnArrow(bool open)
{
    m_arrowAnimation->stop();
    m_arrowAnimation->setStartValue(m_turn);
    m_arrowAnimation->setEndValue(open ? 0.5 : 0.0);
    m_arrowAnimation->start();
}

} // namespace porlu::features::product

#include "moc_progressive_shipping_info_widget.cpp"
