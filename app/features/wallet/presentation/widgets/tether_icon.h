#pragma once

#include <QWidget>

class QPainter;
class QRectF;

namespace porlu::features::wallet {

// The USDT coin badge drawn by code at any size: a green disc with a white T and the ring around its stem.
class TetherIcon : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kTetherGreen = 0xFF26A17B;

    explicit TetherIcon(qreal size, QWidget *parent = nullptr);
    qreal badgeSize() const { return m_size; }
    // Paints the badge into a square (or any rectangle: the disc takes the shorter side).
    static void paintBadge(QPainter &painter, const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size;
};

} // namespace porlu::features::wallet
