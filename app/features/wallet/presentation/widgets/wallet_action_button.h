#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace porlu::features::wallet {

// A wallet action: a flat button tinted with its colour at 10 %, radius 8, the icon (24) over the label,
// both in its colour; announced as a button with its label.
class WalletActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    WalletActionButton(const QString &icon, const QString &label, QColor colour, QWidget *parent = nullptr);
    QColor colour() const { return m_colour; }
    QString iconName() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_colour;
};

} // namespace porlu::features::wallet
