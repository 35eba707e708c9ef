#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "features/product/presentation/utils/product_detail_format.h"

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace porlu::features::product {

class ShippingOptionsPopup;

// The one-line delivery summary (arrival range and fee); a tap slides up the options sheet over a faint
// scrim, and any click on the sheet or the scrim closes it.
class ProgressiveShippingInfoWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlideMs = 400;
    static constexpr int kArrowMs = 300;
    static constexpr qreal kScrimOpacity = 0.1;
    static constexpr qreal kMaxHeightFraction = 0.8;

    ProgressiveShippingInfoWidget(const api::Product &product, PriceFormatter formatPrice, QWidget *parent = nullptr);
    ~ProgressiveShippingInfoWidget() override;

    bool isExpanded() const { return m_isExpanded; }
    QPushButton *summaryButton() const { return m_button; }
    QLabel *deliveryLabel() const { return m_delivery; }
    QLabel *feeLabel() const { return m_fee; }
    qreal arrowTurn() const { return m_turn; } // 0 down, 0.5 half a turn
    ShippingOptionsPopup *sheet() const;
    core::BottomSheetOverlay *overlay() const { return m_overlayEntry; }

    QString getLocalizedDeliveryText() const;
    QString getLocalizedShippingFeeText() const;

    void toggleExpansion();
    void showOverlay();
    void closeOverlay();

private:
    // Shows the sheet until it is closed; the summary follows, unless a newer sheet took over.
    QCoro::Task<> runSheet(ShippingOptionsPopup *sheet);
    void turnArrow(bool open);

    api::Product m_product;
    PriceFormatter m_formatPrice;
    bool m_isExpanded = false;
    QPointer<core::BottomSheetOverlay> m_overlayEntry;
    QPushButton *m_button = nullptr;
    QLabel *m_delivery = nullptr;
    QLabel *m_fee = nullptr;
    QLabel *m_arrow = nullptr;
    qreal m_turn = 0;
    // Restarted by every opening: only the newest sheet's closing closes the summary.
    core::CoroutineScope m_sheet;
    QVariantAnimation *m_arrowAnimation = nullptr;
};

} // namespace porlu::features::product
