#pragma once

#include <QMargins>
#include <QWidget>

namespace porlu::features::wallet {

// The tinted box of the buyer's wallet: the theme's low surface-container colour, a one-pixel border in
// its outline-variant colour at 45 %, corner radius 8, the child inside the padding.
class FrontstageWalletPanel : public QWidget
{
    Q_OBJECT

public:
    FrontstageWalletPanel(QWidget *child, QMargins padding, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    QMargins padding() const { return m_padding; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    QMargins m_padding;
};

} // namespace porlu::features::wallet
