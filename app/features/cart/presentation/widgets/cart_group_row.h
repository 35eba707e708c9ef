#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::features::cart {

class CartItemCard;

// A three-state check box whose click asks its owner what to do instead of stepping through the states.
class CartGroupCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

// What a store's row of the cart shows.
struct CartGroupRowContent {
    QString key;   // the store id, else the seller id, else "unknown"
    QString title; // one line
    qint64 quantity = 0;
    std::optional<QString> checkoutWarning;
    QString subtotal; // formatted amount
    bool hasItems = false;
    bool isSelectionMode = false;
    Qt::CheckState selection = Qt::Unchecked;
};

// One store's lines: the header (the group's check box in selection mode, the store icon, its title and
// quantity), the store's checkout warning, the cards and the footer with the subtotal and "Checkout". The
// border takes the error colour while the store has a warning.
class CartGroupRow : public QFrame
{
    Q_OBJECT

public:
    CartGroupRow(CartGroupRowContent content, const QList<CartItemCard *> &cards, std::function<void()> onToggle,
                 std::function<void()> onCheckout, QWidget *parent = nullptr);

    const CartGroupRowContent &content() const { return m_content; }
    CartGroupCheckBox *checkBox() const { return m_check; }
    QPushButton *checkoutButton() const { return m_checkout; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *warningBox() const { return m_warning; }
    bool drawsErrorBorder() const { return m_content.checkoutWarning.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CartGroupRowContent m_content;
    CartGroupCheckBox *m_check = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_warning = nullptr;
    QPushButton *m_checkout = nullptr;
};

} // namespace porlu::features::cart
