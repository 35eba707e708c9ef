#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace porlu::features::checkout {

// A rounded box of the checkout sections, tinted and bordered in the colours it is given.
class CheckoutTintedBox : public QWidget
{
    Q_OBJECT

public:
    CheckoutTintedBox(QColor fill, QColor border, QWidget *parent = nullptr);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }
    void setColors(QColor fill, QColor border);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
};

// One line of plain text that keeps to its width, cut with an ellipsis at the end.
class CheckoutElidedLine : public QWidget
{
    Q_OBJECT

public:
    CheckoutElidedLine(QString text, Qt::Alignment alignment, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment;
};

} // namespace porlu::features::checkout
