#pragma once

#include "core/utils/decimal_amount.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace porlu::core {
class IconLabel;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::checkout {

// What the bar shows; the page hands it anew on every change of its state.
struct CheckoutBottomBarData {
    core::DecimalAmount total;
    core::DecimalAmount shippingFee;
    bool isLoading = false;
    int itemCount = 0;
    QStringList readinessIssues;
};

// The total, the shipping fee it includes, what still holds back payment, and the confirm button: side by
// side from 420 wide, the total above a full-width button when narrower.
class CheckoutBottomBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowMinWidth = 420;

    CheckoutBottomBar(std::function<void()> onPlaceOrder, QWidget *parent = nullptr);

    void setData(const CheckoutBottomBarData &data);
    const CheckoutBottomBarData &data() const { return m_data; }
    QPushButton *confirmButton() const { return m_button; }
    bool isRowLayout() const { return m_row; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLayout(int width);

    std::function<void()> m_onPlaceOrder;
    CheckoutBottomBarData m_data;
    bool m_row = true;
    QWidget *m_content = nullptr;
    QBoxLayout *m_layout = nullptr;
    QWidget *m_totalSection = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLabel *m_totalAmount = nullptr;
    QLabel *m_shippingFee = nullptr;
    QWidget *m_readiness = nullptr;
    core::IconLabel *m_readinessIcon = nullptr;
    QLabel *m_readinessText = nullptr;
    QPushButton *m_button = nullptr;
    core::ProgressSpinner *m_spinner = nullptr;
};

} // namespace porlu::features::checkout
