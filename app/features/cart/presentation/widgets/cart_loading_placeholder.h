#pragma once

#include <QWidget>

namespace porlu::features::cart {

// What the cart shows while its first lines load: five still placeholder cards, each shaped like a line's
// card (image, four text and price blocks, the quantity controls and the delete button), at most 920 wide.
class CartLoadingPlaceholder : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardCount = 5;
    static constexpr int kMaxWidth = 920;

    explicit CartLoadingPlaceholder(QWidget *parent = nullptr);
};

} // namespace porlu::features::cart
