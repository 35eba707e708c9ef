#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;

namespace porlu::features::rider {

// The colours of the rider's cards.
inline constexpr QRgb kRiderBlue = 0xFF1565C0;      // working status, current task, service area
inline constexpr QRgb kRiderLightBlue = 0xFF0288D1; // available orders, suggestions
inline constexpr QRgb kRiderAmber = 0xFFF59E0B;     // needs attention, pending, delivering
inline constexpr QRgb kRiderGreen = 0xFF10B981;     // earnings, completed

// A block of the rider's lists whose width is capped (and centred) while the reference widget is at least
// `threshold` wide; below that it takes the full width.
class RiderWidthCap : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCapThreshold = 1024;
    static constexpr int kCappedWidth = 980;

    RiderWidthCap(QWidget *child, QWidget *reference, int maxWidth = kCappedWidth, int threshold = kCapThreshold,
                  QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    bool isCapped() const { return m_capped; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void centre();

    QWidget *m_child;
    QPointer<QWidget> m_reference;
    int m_maxWidth;
    int m_threshold;
    bool m_capped = false;
};

// A statistic: its value large and bold in its colour above its label.
class DeliveryStatItem : public QWidget
{
    Q_OBJECT

public:
    DeliveryStatItem(const QString &label, const QString &value, QColor colour, QWidget *parent = nullptr);
    QString value() const;

private:
    QLabel *m_value;
};

// The failure panel of the available orders: with order-taking off it offers to switch it on (and to
// refresh), else only to refresh.
class DeliveryOrderLoadFailureState : public QWidget
{
    Q_OBJECT

public:
    DeliveryOrderLoadFailureState(std::exception_ptr error, std::function<void()> onRetry,
                                  std::function<void()> onEnableWorkingStatus, QWidget *parent = nullptr);
};

// The working-status switch: it shows the value it is given and only asks for the other one; the value
// moves when the change has succeeded.
class DeliveryWorkingSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DeliveryWorkingSwitch(bool on, QWidget *parent = nullptr);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override { return {52, 32}; }

Q_SIGNALS:
    void changeRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    bool m_on;
};

// An icon on a rounded square of its colour at 12 %.
QWidget *makeRiderIconBadge(const QString &icon, QColor colour, int box, int iconSize, int radius);
// A pill of a colour: the text in the colour, its tint behind, a border.
QLabel *makeRiderPill(const QString &text, QColor colour, const QString &objectName);
// A rounded box tinted with a colour (the fill and border opacities given).
QWidget *makeRiderTintedBox(QColor colour, qreal fillOpacity, qreal borderOpacity, int radius);
// An outlined button in a colour: its text in it, background and border of it.
void styleRiderOutlinedButton(QAbstractButton *button, QColor colour, qreal fillOpacity, qreal borderOpacity,
                              int minHeight);

} // namespace porlu::features::rider
