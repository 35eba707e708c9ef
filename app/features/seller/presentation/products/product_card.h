#pragma once

#include "porlu/api/model/product.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace porlu::core {
class Carousel;
class FrontstageCard;
} // namespace porlu::core

namespace porlu::features::seller {

// What the views of one listed product report; the list page decides what each does.
struct SellerProductItemActions {
    std::function<void()> onTap;
    std::function<void()> onEdit;
    std::function<void()> onToggleStatus;
    std::function<void()> onMoreOptions;
    std::function<void(bool selected)> onSelectionChanged;
};

// The scheme's tertiary colour, or its secondary one where the theme has none.
QColor sellerProductTertiary(const QWidget *context);
// The price with two decimals followed by its own currency (" USDT" when it names none).
QString sellerProductPriceText(const api::Product &product);

// The card of the card view: the pictures in a box of the category's shape (several swiped), the status badge,
// the options button, in selection mode the checkbox, the picture count, the title, price, statistics, the next
// step and the edit and status buttons. In selection mode a tap selects instead of opening.
class ProductCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kImageHeight = 220;

    ProductCard(const api::Product &product, SellerProductItemActions actions, bool selectionMode, bool isSelected,
                QWidget *parent = nullptr);

    core::FrontstageCard *frame() const { return m_frame; }
    QWidget *imageBox() const { return m_imageBox; }
    core::Carousel *carousel() const { return m_carousel; }
    QCheckBox *checkbox() const { return m_checkbox; }
    QToolButton *moreButton() const { return m_more; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *toggleButton() const { return m_toggle; }
    // Width over height of the picture box.
    qreal imageAspect() const { return m_aspect; }

private:
    QWidget *buildImageArea(const api::Product &product);

    SellerProductItemActions m_actions;
    qreal m_aspect = 1;
    core::FrontstageCard *m_frame = nullptr;
    QWidget *m_imageBox = nullptr;
    core::Carousel *m_carousel = nullptr;
    QCheckBox *m_checkbox = nullptr;
    QToolButton *m_more = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_toggle = nullptr;
};

} // namespace porlu::features::seller
