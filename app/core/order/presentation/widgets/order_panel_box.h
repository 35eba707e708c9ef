#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

class QVBoxLayout;

namespace porlu::core {

// A rounded box with a fill and a 1-pixel border around a column of children: the framed panels, hint
// boxes, badges and total boxes of the order detail cards.
class OrderPanelBox : public QWidget
{
    Q_OBJECT

public:
    OrderPanelBox(QColor fill, QColor border, QMargins padding, qreal radius = 8, QWidget *parent = nullptr);
    // The detail cards' framed panel: surface-container-highest and outline-variant at 55 %, padding 8.
    static OrderPanelBox *framedPanel(const QWidget *context, QMargins padding = QMargins(8, 8, 8, 8),
                                      QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
    QVBoxLayout *m_column;
};

// A 1-pixel horizontal rule in a colour.
QWidget *orderDivider(QColor colour, QWidget *parent = nullptr);

// The cards' section title: a 34 by 34 rounded square in the primary colour at 12 % with the icon at 19,
// 8 of space and the text in the small heading style.
QWidget *orderSectionTitle(const QWidget *context, const QString &icon, const QString &text);

} // namespace porlu::core
