#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace porlu::features::admin {

// A painted on/off switch. It never moves by itself: a press only reports the position asked for, and the
// owner sets the position it should show.
class OperationsSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit OperationsSwitch(QWidget *parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on);
    QSize sizeHint() const override;

Q_SIGNALS:
    void switchRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = false;
};

} // namespace porlu::features::admin
