#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace porlu::features::cart {

// What the bottom bar of selection mode shows.
struct CartSelectionBarState {
    bool selectAll = false;
    qint64 selectedQuantity = 0;
    int selectedCount = 0;
    QString selectedTotal; // formatted amount
    QString guidance;
    std::optional<QString> crossStoreWarning;
    std::optional<QString> precheckText; // the pre-check's issues, while something is selected
};

// The bar under the cart in selection mode: "Select All", the selected quantity and subtotal, the guidance,
// the cross-store warning, the pre-check panel, "Delete Selected" and "Checkout Selected".
class CartSelectionBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 920;

    CartSelectionBar(std::function<void()> onToggleAll, std::function<void()> onRemoveSelected,
                     std::function<void()> onCheckoutSelected, QWidget *parent = nullptr);

    void setState(const CartSelectionBarState &state);

    QCheckBox *selectAllBox() const { return m_selectAll; }
    QLabel *selectedQuantityLabel() const { return m_quantity; }
    QLabel *subtotalCaption() const { return m_caption; }
    QLabel *subtotalLabel() const { return m_total; }
    QLabel *guidanceLabel() const { return m_guidance; }
    QLabel *crossStoreWarningLabel() const { return m_crossStore; }
    QWidget *precheckPanel() const { return m_precheck; }
    QLabel *precheckLabel() const { return m_precheckText; }
    QPushButton *removeSelectedButton() const { return m_remove; }
    QPushButton *checkoutSelectedButton() const { return m_checkout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CartSelectionBarState m_state;
    QCheckBox *m_selectAll;
    QLabel *m_quantity;
    QLabel *m_caption;
    QLabel *m_total;
    QLabel *m_guidance;
    QLabel *m_crossStore;
    QWidget *m_precheck;
    QLabel *m_precheckText;
    QPushButton *m_remove;
    QPushButton *m_checkout;
};

} // namespace porlu::features::cart
