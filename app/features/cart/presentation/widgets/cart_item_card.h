#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/cart_item_response.h"

#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace porlu::core {
class ElidedLabel;
}

namespace porlu::features::cart {

// What the page does when the buyer uses a card.
struct CartItemCardActions {
    std::function<void()> onSelectionToggle;
    std::function<void(qint64 quantity)> onQuantityChanged;
    std::function<void()> onRemove;
};

// What the page says of the whole cart while it draws a card.
struct CartItemCardFlags {
    bool isSelectionMode = false;
    bool isSelected = false;
    bool isUpdating = false; // a quantity change of the cart runs
    bool isRemoving = false; // a single-line removal runs
    friend bool operator==(const CartItemCardFlags &, const CartItemCardFlags &) = default;
};

// One cart line: image, title, description, chosen specification, unit price, the quantity controls, the
// line's checkout reminder, and the selection check box (in selection mode) or the delete button. It keeps
// nothing of its own: the page gives it the line, the flags and the actions.
class CartItemCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    CartItemCard(api::CartItemResponse item, CartItemCardFlags flags, std::optional<QString> checkoutWarning,
                 CartItemCardActions actions, QWidget *parent = nullptr);

    const api::CartItemResponse &item() const { return m_item; }
    const std::optional<QString> &checkoutWarning() const { return m_warning; }
    const CartItemCardFlags &flags() const { return m_flags; }
    // Whether this card shows that line with that reminder, so only its flags may need to change.
    bool shows(const api::CartItemResponse &item, const std::optional<QString> &checkoutWarning) const;
    // The page's new flags, drawn without building the card again.
    void setFlags(CartItemCardFlags flags);

    qint64 quantity() const { return m_item.quantity.value_or(0); }
    QCheckBox *selectionCheckBox() const { return m_check; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *decreaseButton() const { return m_decrease; }
    QToolButton *increaseButton() const { return m_increase; }
    QLabel *quantityLabel() const { return m_quantity; }
    core::ElidedLabel *titleLabel() const { return m_title; }
    QLabel *unitPriceLabel() const { return m_price; }
    QWidget *warningBox() const { return m_warningBox; }
    QWidget *imageView() const { return m_image; }

private:
    QWidget *buildImage(QWidget *parent);
    QWidget *buildQuantityControls(QWidget *parent);
    void applyFlags();

    api::CartItemResponse m_item;
    CartItemCardFlags m_flags;
    std::optional<QString> m_warning;
    CartItemCardActions m_actions;

    QCheckBox *m_check = nullptr;
    QWidget *m_image = nullptr;
    core::ElidedLabel *m_title = nullptr;
    QLabel *m_price = nullptr;
    QToolButton *m_decrease = nullptr;
    QLabel *m_quantity = nullptr;
    QToolButton *m_increase = nullptr;
    QWidget *m_warningBox = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace porlu::features::cart
